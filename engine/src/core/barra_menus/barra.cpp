/*
 * Runs the menu bar as a small state machine driven by mouse and keyboard. nova fills in titles,
 * items and commands, and montar_menu_sistema can add a pseudo-menu indexed just past the titles.
 * The input methods then move estado, menu and item, and tell the caller whether to redraw or
 * which command to run. item changes meaning with the state: a title index while armed, a row of
 * the open menu while highlighted. A mouse gesture is a press, moves and a release, tied together
 * by arrastando and fechar_ao_soltar.
 */
#include "core/barra_menus/barra.hpp"

#include <algorithm>

#include "core/barra_menus/interno.hpp"
#include "formats/texto.hpp"

namespace engine::core::barra_menus {

namespace {

// A key name with A-Z folded to a-z.
std::string minusculas(std::string_view nome) {
  // Only ASCII letters are folded; other bytes pass unchanged.
  std::string r(nome);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// The mnemonic of a text equals a one-byte key name (already folded); only codes up to 127.
bool mnemonica_igual(std::string_view texto, std::string_view nome) {
  if (nome.size() != 1) return false;
  const auto letra = formats::texto::letra_mnemonica(texto);
  return letra && *letra <= 127 && *letra == static_cast<unsigned char>(nome[0]);
}

}  // namespace

BarraMenus BarraMenus::nova(ConfigBarraMenus config, ObjetoMenu objeto,
                            std::chrono::steady_clock::time_point relogio) {
  BarraMenus b;
  b.config = std::move(config);
  b.titulos = std::move(objeto.titulos);
  b.itens = std::move(objeto.itens);
  // One item list per title: surplus lists are dropped and missing ones become empty menus. This
  // must precede the sizing of comandos_itens, which mirrors itens index by index.
  b.itens.resize(b.titulos.size());
  b.relogio = relogio;
  b.comandos_itens.resize(b.itens.size());
  for (std::size_t m = 0; m < b.itens.size(); ++m) {
    b.comandos_itens[m].reserve(b.itens[m].size());
    for (std::size_t i = 0; i < b.itens[m].size(); ++i)
      b.comandos_itens[m].push_back(b.config.comando_do_item(id_do_item(m, i)));
  }
  return b;
}

std::uint8_t BarraMenus::comando(std::size_t m, std::size_t i) const {
  if (m < comandos_itens.size() && i < comandos_itens[m].size()) return comandos_itens[m][i];
  // Indices outside the cached table still get an answer, straight from the configuration.
  return config.comando_do_item(id_do_item(m, i));
}

std::int32_t BarraMenus::altura_bloco() const {
  const std::int64_t y = std::int64_t{topo} + config.altura_barra + 1;
  return static_cast<std::int32_t>(std::max<std::int64_t>(y, 0));
}

std::span<const std::string> BarraMenus::textos_do_menu(std::size_t m) const {
  if (m < titulos.size()) {
    if (m < itens.size()) return itens[m];
    return {};
  }
  if (eh_sistema(m)) return menu_sistema->textos;
  return {};
}

const Fonte* BarraMenus::fonte_de(std::span<const std::uint64_t> fontes,
                                  std::span<const FonteCarregada> carregadas) {
  for (const std::uint64_t f : fontes)
    if (f < carregadas.size() && carregadas[f]) return &*carregadas[f];
  return nullptr;
}

// Returns row indices, not texts: A, separator, B gives 0 and 2. Disabled system entries are
// included, so they can be highlighted; escolher_item is what refuses them.
std::vector<std::size_t> BarraMenus::itens_selecionaveis(std::size_t m) const {
  std::vector<std::size_t> r;
  const auto textos = textos_do_menu(m);
  for (std::size_t i = 0; i < textos.size(); ++i)
    if (textos[i] != kSeparador) r.push_back(i);
  return r;
}

// The three lists of the pseudo-menu are filled in step, one entry per frame item, because later
// code reads them by the same index. An item without text becomes a disabled separator.
void BarraMenus::montar_menu_sistema(const moldura::ConfigMolduraPrincipal& moldura) {
  PseudoMenu p;
  for (const auto& i : moldura.itens) {
    p.textos.push_back(i.texto ? *i.texto : std::string(kSeparador));
    p.comandos.push_back(i.comando ? static_cast<std::uint8_t>(*i.comando) : kSemComando);
    p.habilitados.push_back(i.texto.has_value() && i.habilitado);
  }
  menu_sistema = std::move(p);
  caixa_sistema = {0, 0, moldura.lado_botao, moldura.altura};
  topo = em_16(std::int64_t{moldura.altura} + 1);
  // Kept because seguir_maximizar consults its items to tell which entries have text.
  barra_titulo = moldura;
}

void BarraMenus::seguir_maximizar(bool pode) {
  // Stored before the early return, so the flag is up to date even when there is no pseudo-menu.
  pode_maximizar = pode;
  if (!menu_sistema || !barra_titulo) return;
  auto& p = *menu_sistema;
  for (std::size_t i = 0; i < p.comandos.size() && i < p.habilitados.size(); ++i) {
    // A separator (no text) is never enabled.
    const bool tem_texto = i < barra_titulo->itens.size() && barra_titulo->itens[i].texto;
    if (p.comandos[i] == static_cast<std::uint8_t>(moldura::ComandoPrincipal::maximizar))
      p.habilitados[i] = tem_texto && pode;
    if (p.comandos[i] == static_cast<std::uint8_t>(moldura::ComandoPrincipal::restaurar))
      p.habilitados[i] = tem_texto && !pode;
  }
}

// Highlights the first row that is not a separator. A menu without such a row opens with nothing
// highlighted, and item keeps its old value, which has no meaning in that state.
void BarraMenus::abrir_menu(std::size_t m) {
  menu = m;
  const auto textos = textos_do_menu(m);
  for (std::size_t i = 0; i < textos.size(); ++i) {
    if (textos[i] != kSeparador) {
      estado = kRealcado;
      item = i;
      return;
    }
  }
  estado = kAberto;
}

void BarraMenus::fechar() {
  estado = kInativa;
  arrastando = false;
}

Saida BarraMenus::abrir_com_alt() {
  if (estado == kInativa) {
    estado = kArmada;
    item = 0;
  } else {
    fechar();
  }
  return {1, true};
}

// Walks a ring of the titles followed by the system menu. With three titles and a system menu,
// stepping left from 0 gives 3 and stepping right from 3 gives 0. An index not in the ring counts
// as its first position.
std::size_t BarraMenus::titulo_vizinho(std::size_t atual, int passo) const {
  const std::size_t n = titulos.size();
  std::vector<std::size_t> ordem;
  if (menu_sistema && so_menu_sistema) {
    ordem.push_back(n);
  } else {
    for (std::size_t i = 0; i < n; ++i) ordem.push_back(i);
    if (menu_sistema) ordem.push_back(n);
  }
  if (ordem.empty()) return atual;
  const auto achado = std::ranges::find(ordem, atual);
  const auto pos = achado == ordem.end() ? std::int64_t{0} : std::int64_t{achado - ordem.begin()};
  const auto tamanho = static_cast<std::int64_t>(ordem.size());
  // The second modulo is needed because the remainder of a negative number is negative: -1 % 4 is
  // -1, then 3 after adding 4.
  const std::int64_t k = ((pos + passo) % tamanho + tamanho) % tamanho;
  return ordem[static_cast<std::size_t>(k)];
}

std::optional<std::size_t> BarraMenus::titulo_no_ponto(const Fonte& fonte, std::int32_t x,
                                                       std::int32_t y) const {
  if (menu_sistema && dentro(caixa_sistema, x, y)) return indice_sistema();
  if (so_menu_sistema) return std::nullopt;
  const auto rets = retangulos_titulos(fonte);
  for (std::size_t i = 0; i < rets.size(); ++i)
    if (dentro(rets[i], x, y)) return i;
  return std::nullopt;
}

ItemNoPonto BarraMenus::item_no_ponto(const Fonte& fonte, const MarcasMenu& marcas, std::int32_t x,
                                      std::int32_t y) const {
  if (!tem_menu_aberto()) return {};
  // The layout is computed anew for each query, and its rows are relative to the top of the
  // pull-down, hence dy.
  const LayoutMenu l = dispor_menu(menu, fonte, marcas);
  if (!dentro(l.retangulo, x, y)) return {};
  const std::int64_t dy = std::int64_t{y} - l.retangulo.y0;
  const auto textos = textos_do_menu(menu);
  for (std::size_t j = 0; j < l.linhas.size(); ++j) {
    const auto [ry, h] = l.linhas[j];
    if (ry <= dy && dy < std::int64_t{ry} + h) {
      const bool sep = j < textos.size() && textos[j] == kSeparador;
      return {static_cast<std::uint8_t>(sep ? 0 : 1), j};
    }
  }
  return {0, 0};
}

Saida BarraMenus::botao_pressionado(const Fonte& fonte, const MarcasMenu& marcas, std::int32_t x,
                                    std::int32_t y) {
  if (const auto t = titulo_no_ponto(fonte, x, y)) {
    // Must be read before estado and menu are overwritten: pressing the title of the menu already
    // open means that releasing there closes it.
    fechar_ao_soltar = tem_menu_aberto() && menu == *t;
    estado = kAberto;
    menu = *t;
    arrastando = true;
    return {1, true};
  }
  if (estado == kInativa) return {};
  const ItemNoPonto hit = item_no_ponto(fonte, marcas, x, y);
  // An armed bar has no pull-down, so a press away from the titles also yields type 2 and closes
  // it.
  if (hit.tipo == 2) {
    fechar();
  } else if (tem_menu_aberto()) {
    // Types 0 and 1 have the same values as kAberto and kRealcado, so the hit becomes the state
    // directly.
    estado = hit.tipo;
    item = hit.indice;
    arrastando = true;
    fechar_ao_soltar = false;
  }
  return {1, true};
}

bool BarraMenus::mover_mouse(const Fonte& fonte, const MarcasMenu& marcas, std::int32_t x,
                             std::int32_t y) {
  if (!arrastando) return false;
  const auto visto = [this] {
    // item counts only while highlighted and menu only while open, so moving from the frame to a
    // separator changes item without asking for a redraw.
    return std::make_tuple(estado, estado == kRealcado ? item : SIZE_MAX,
                           tem_menu_aberto() ? menu : SIZE_MAX);
  };
  const auto antes = visto();
  if (const auto t = titulo_no_ponto(fonte, x, y)) {
    if (!(tem_menu_aberto() && menu == *t)) {
      // Dragging to another title cancels the pending close, even if the pointer later returns to
      // the first one.
      fechar_ao_soltar = false;
      estado = kAberto;
      menu = *t;
    }
  } else if (tem_menu_aberto()) {
    const ItemNoPonto hit = item_no_ponto(fonte, marcas, x, y);
    // Leaving the pull-down during a drag only removes the highlight; closing waits for the
    // release.
    estado = hit.tipo == 2 ? kAberto : hit.tipo;
    item = hit.indice;
  }
  return visto() != antes;
}

Saida BarraMenus::botao_solto(const Fonte& fonte, const MarcasMenu& marcas, std::int32_t x,
                              std::int32_t y) {
  if (!arrastando) return {};
  arrastando = false;
  if (const auto t = titulo_no_ponto(fonte, x, y)) {
    if (fechar_ao_soltar) {
      fechar();
    } else {
      abrir_menu(*t);
    }
    return {1, true};
  }
  const ItemNoPonto hit = item_no_ponto(fonte, marcas, x, y);
  // A release on the frame or a separator leaves the menu open.
  if (hit.tipo == 0) return {1, false};
  if (hit.tipo == 1) return tem_menu_aberto() ? escolher_item(hit.indice) : Saida{1, false};
  fechar();
  return {1, true};
}

Saida BarraMenus::escolher_item(std::size_t indice) {
  if (!tem_menu_aberto()) return {1, false};
  if (eh_sistema(menu)) {
    const auto& p = *menu_sistema;
    // A disabled system entry is refused without closing the menu.
    if (indice >= p.textos.size() || indice >= p.habilitados.size() || !p.habilitados[indice])
      return {1, false};
    const std::uint8_t c = indice < p.comandos.size() ? p.comandos[indice] : kSemComando;
    fechar();
    if (c == kSemComando) return {1, true};
    return {3, true, c};
  }
  // Code 2 carries a ComandoMenu value and code 3 above a ComandoPrincipal value; the two enums
  // share numbers, so callers must check the code first. An item without a command just closes the
  // menu.
  const std::uint8_t c = comando(menu, indice);
  fechar();
  if (c == kSemComando) return {1, true};
  return {2, true, c};
}

std::optional<std::size_t> BarraMenus::titulo_por_mnemonica(std::string_view nome) const {
  if (so_menu_sistema) return std::nullopt;
  const std::string n = minusculas(nome);
  if (n.size() != 1) return std::nullopt;
  for (std::size_t i = 0; i < titulos.size(); ++i)
    if (mnemonica_igual(titulos[i], n)) return i;
  return std::nullopt;
}

Saida BarraMenus::tecla(std::string_view nome_sdl, bool alt) {
  if (titulos.empty()) return {};
  const std::string nome = minusculas(nome_sdl);
  // The Alt keys themselves are excluded, so pressing one is not taken for an unmatched Alt
  // combination, which would close an active bar.
  if (alt && nome != "left alt" && nome != "right alt") {
    if (nome == "space" && menu_sistema) {
      abrir_menu(indice_sistema());
      return {1, true};
    }
    if (const auto t = titulo_por_mnemonica(nome)) {
      abrir_menu(*t);
      return {1, true};
    }
    if (!ativa()) return {};
    fechar();
    return {1, true};
  }
  if (estado == kInativa) {
    if (nome != "f10") return {};
    estado = kArmada;
    item = 0;
    return {1, true};
  }
  const bool escolher = nome == "return" || nome == "keypad enter";
  if (estado == kArmada) {
    if (nome == "left" || nome == "right") {
      // Here item is a title index, and abrir_menu below turns it into the open menu.
      item = titulo_vizinho(item, nome == "left" ? -1 : 1);
    } else if (nome == "up" || nome == "down" || escolher) {
      abrir_menu(item);
    } else if (nome == "f10" || nome == "escape") {
      fechar();
    } else if (const auto t = titulo_por_mnemonica(nome)) {
      abrir_menu(*t);
    }
    return {1, true};
  }
  // A pull-down is open.
  if (nome == "up" || nome == "down") {
    const auto sel = itens_selecionaveis(menu);
    if (sel.empty()) return {1, true};
    const std::size_t k = sel.size();
    const auto p = std::ranges::find(sel, item);
    const bool realcado = estado == kRealcado && p != sel.end();
    // pos equals k when item is not in the list, but it is used only if realcado holds. Otherwise
    // up starts from the last row and down from the first. With rows 0, 2, 3, up from 0 wraps to
    // 3.
    const auto pos = static_cast<std::size_t>(p - sel.begin());
    if (nome == "up") {
      item = realcado ? sel[(pos + k - 1) % k] : sel[k - 1];
    } else {
      item = realcado ? sel[(pos + 1) % k] : sel[0];
    }
    estado = kRealcado;
    return {1, true};
  }
  if (nome == "left" || nome == "right") {
    abrir_menu(titulo_vizinho(menu, nome == "left" ? -1 : 1));
    return {1, true};
  }
  if (escolher) {
    if (estado == kRealcado) return escolher_item(item);
    return {1, true};
  }
  if (nome == "escape") {
    // Escape goes back one level: the pull-down closes but its title stays highlighted, so item
    // must take the menu's index.
    estado = kArmada;
    item = menu;
    return {1, true};
  }
  if (nome == "f10") {
    fechar();
    return {1, true};
  }
  const auto textos = textos_do_menu(menu);
  for (std::size_t j = 0; j < textos.size(); ++j)
    if (textos[j] != kSeparador && mnemonica_igual(textos[j], nome)) return escolher_item(j);
  // An open menu consumes unrecognised keys too, so they do not reach the rest of the program as
  // unhandled.
  return {1, true};
}

std::string_view texto_do_item(const BarraMenus& bar, std::size_t menu, std::size_t item,
                               const MarcasMenu& marcas) {
  const auto textos = bar.textos_do_menu(menu);
  if (item >= textos.size()) erro_interno("menu item out of range");
  // The title check keeps the pseudo-menu out, as its entries are not ComandoMenu items. The
  // returned view refers to text held by bar and must not outlive it.
  if (menu < bar.titulos.size() &&
      bar.comando(menu, item) == static_cast<std::uint8_t>(ComandoMenu::Pausa)) {
    return bar.config.texto_pausa[marcas.pausado ? 1 : 0];
  }
  return textos[item];
}

}  // namespace engine::core::barra_menus
