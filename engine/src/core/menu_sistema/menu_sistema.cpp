/*
 * Lays out, drives and draws the system menu of one window from a config of stacked items. `abrir`
 * places the menu under the title bar; from then on the input functions take the caller's optional
 * `MenuAberto`, move its highlight or empty it, and return what the caller must carry out. Hit
 * testing and drawing stack the items alike, from row 1 down with the heights of `altura_de`, so a
 * change to one layout must reach the others. A command is released only through `escolher`, which
 * asks `habilitado` first; nothing is remembered here between calls.
 */
#include "core/menu_sistema/menu_sistema.hpp"

#include <algorithm>
#include <array>
#include <tuple>

#include "core/barra_menus/texto.hpp"
#include "core/menu_sistema/json.hpp"
#include "formats/texto.hpp"

namespace engine::core::menu_sistema {

namespace {

// Keeps the low 16 bits, so a coordinate out of range wraps instead of saturating: 40000 becomes
// -25536.
std::int16_t em_16(std::int64_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v)));
}

// Far edges are exclusive, so an empty rectangle contains no point. The point stays in 64 bits and
// is compared without narrowing.
bool dentro(Retangulo r, std::int64_t x, std::int64_t y) {
  return r.x0 <= x && x < r.x1 && r.y0 <= y && y < r.y1;
}

bool separador(const ItemMenuSistema& item) {
  return item.comando == ComandoSistema::separador;
}

std::int64_t altura_de(const ConfigMenuSistema& config, const ItemMenuSistema& item) {
  return separador(item) ? config.altura_separador : config.altura_item;
}

// Closes the menu and hands the command over when the window allows it; else the menu stays.
RespostaMenu escolher(std::optional<MenuAberto>& menu, const ConfigMenuSistema& config,
                      const std::optional<JanelaMenu>& janela, std::size_t indice) {
  // The index can lie past the end: `abrir` highlights 0 even when the list is empty, and Enter
  // passes that highlight on.
  if (indice >= config.itens.size()) return {};
  const ComandoSistema comando = config.itens[indice].comando;
  // Without its window no command can be judged, so the menu stays open. Separators are refused
  // here too, since `habilitado` answers false for them.
  if (!janela || !habilitado(*janela, comando)) return {};
  // Read before the reset, which destroys the `MenuAberto` holding it. Callers have already
  // checked that `menu` is present.
  const std::int16_t id = menu->janela;
  menu.reset();
  return {RespostaMenu::Tipo::executar, comando, id};
}

}  // namespace

Resultado<ItemMenuSistema> ItemMenuSistema::ler_json(const json::Json& valor) {
  return json::ler<ItemMenuSistema>(valor);
}

Resultado<ConfigMenuSistema> ConfigMenuSistema::ler_json(const json::Json& valor) {
  return json::ler<ConfigMenuSistema>(valor);
}

// Works from the window's flags alone. A maximised window that is not minimised gets `restaurar`
// and loses `mover`, `tamanho` and `maximizar`; a minimised one can still be moved but not
// resized.
bool habilitado(const JanelaMenu& janela, ComandoSistema comando) {
  switch (comando) {
    case ComandoSistema::restaurar:
      return janela.maximizada || janela.minimizada;
    case ComandoSistema::mover:
      return !janela.maximizada;
    case ComandoSistema::tamanho:
      return janela.redimensionavel && !janela.maximizada && !janela.minimizada;
    case ComandoSistema::minimizar:
      return janela.botao_minimizar && !janela.minimizada;
    case ComandoSistema::maximizar:
      return janela.botao_maximizar && !janela.maximizada;
    case ComandoSistema::fechar:
    case ComandoSistema::proxima:
    case ComandoSistema::alternar:
      return true;
    case ComandoSistema::separador:
      return false;
  }
  // Reached only by a value outside the enumeration, which counts as unavailable.
  return false;
}

std::optional<MenuAberto> abrir(const ConfigMenuSistema& config, std::int16_t id,
                                const JanelaMenu& janela) {
  if (!janela.tem_titulo || !janela.caixa_sistema) return std::nullopt;
  MenuAberto m;
  // Set without looking at the item: the key and drawing code copes with a highlight on a
  // separator or past the end.
  m.destaque = 0;
  m.x = janela.retangulo.x0 + (config.alinhar_na_caixa ? janela.borda : 0);
  // The first row below the title bar. A window at (100, 50) with border 4 and title height 20
  // opens its menu at y = 74, and at x = 104 when aligned to the box, else 100.
  m.y = janela.retangulo.y0 + janela.borda + janela.altura_titulo;
  m.janela = id;
  return m;
}

// A square with the title's height as its side, just inside the border. For a window at (100, 50),
// border 4 and title 20 it is (104, 54, 124, 74), so its exclusive bottom edge meets the menu's
// top row.
Retangulo caixa_sistema(const JanelaMenu& janela) {
  const std::int64_t b = janela.borda;
  const std::int64_t t = janela.altura_titulo;
  const std::int64_t x = janela.retangulo.x0;
  const std::int64_t y = janela.retangulo.y0;
  return {em_16(x + b), em_16(y + b), em_16(x + b + t), em_16(y + b + t)};
}

// Adds up the heights before item i. With items 18 high and separators 8, the list item,
// separator, item has its tops at 1, 19 and 27; an index past the end gives the row after the last
// item.
std::int32_t topo_item(const ConfigMenuSistema& config, std::size_t i) {
  std::int64_t topo = 1;
  for (std::size_t k = 0; k < i && k < config.itens.size(); ++k) {
    topo += altura_de(config, config.itens[k]);
  }
  return static_cast<std::int32_t>(topo);
}

std::int32_t altura_item(const ConfigMenuSistema& config, std::size_t i) {
  if (i >= config.itens.size()) return 0;
  return static_cast<std::int32_t>(altura_de(config, config.itens[i]));
}

Retangulo retangulo_menu(const ConfigMenuSistema& config, const MenuAberto& menu) {
  std::int64_t s = 0;
  for (const ItemMenuSistema& item : config.itens) s += altura_de(config, item);
  // The 2 counts the top and bottom border rows. Items adding up to 44 with a `folga_base` of 3
  // make a menu 49 rows high.
  return {em_16(menu.x), em_16(menu.y), em_16(std::int64_t{menu.x} + config.largura),
          em_16(std::int64_t{menu.y} + 2 + s + config.folga_base)};
}

// Walks the stack until the row falls inside an item. The top border, the bottom border and the
// spare rows at the base belong to no item and give nothing, while the side border columns count
// as part of the item beside them.
std::optional<ItemNoPonto> item_no_ponto(const ConfigMenuSistema& config, const MenuAberto& menu,
                                         std::int32_t x, std::int32_t y) {
  if (!dentro(retangulo_menu(config, menu), x, y)) return std::nullopt;
  const std::int64_t r = std::int64_t{y} - menu.y;
  std::int64_t topo = 1;
  for (std::size_t i = 0; i < config.itens.size(); ++i) {
    const std::int64_t h = altura_de(config, config.itens[i]);
    // A separator is reported as well, marked not selectable, so callers must test both the
    // presence and the flag.
    if (topo <= r && r < topo + h) return ItemNoPonto{i, !separador(config.itens[i])};
    topo += h;
  }
  return std::nullopt;
}

std::vector<std::size_t> itens_selecionaveis(const ConfigMenuSistema& config, std::size_t inicio,
                                             std::size_t fim) {
  std::vector<std::size_t> l;
  for (std::size_t i = inicio; i < fim && i < config.itens.size(); ++i) {
    if (!separador(config.itens[i])) l.push_back(i);
  }
  return l;
}

RespostaMenu clique(std::optional<MenuAberto>& menu, const ConfigMenuSistema& config,
                    const std::optional<JanelaMenu>& janela, std::int32_t x, std::int32_t y,
                    bool duplo) {
  if (!menu) return {};
  // A press only moves the highlight, even onto a disabled item; the command waits for the release
  // in `soltar`.
  if (auto item = item_no_ponto(config, *menu, x, y); item && item->selecionavel) {
    menu->destaque = item->indice;
    return {};
  }
  // A press on a separator, on the border or outside closes the menu, so the window's id is saved
  // first.
  const std::int16_t id = menu->janela;
  menu.reset();
  // The second press of a double click on the box that opened the menu closes the window.
  if (duplo && janela && janela->tem_titulo && janela->caixa_sistema &&
      dentro(caixa_sistema(*janela), x, y)) {
    return {RespostaMenu::Tipo::fechar, ComandoSistema::fechar, id};
  }
  return {};
}

bool mover_mouse(std::optional<MenuAberto>& menu, const ConfigMenuSistema& config, std::int32_t x,
                 std::int32_t y) {
  if (!menu) return false;
  const std::optional<std::size_t> antes = menu->destaque;
  const auto item = item_no_ponto(config, *menu, x, y);
  if (item && item->selecionavel) {
    menu->destaque = item->indice;
  } else if (!(menu->destaque && !dentro(retangulo_menu(config, *menu), x, y))) {
    menu->destaque.reset();
  }
  return menu->destaque != antes;
}

// Releasing the button off the selectable items changes nothing, so the menu stays open. A
// disabled item leaves it open as well, through `escolher`.
RespostaMenu soltar(std::optional<MenuAberto>& menu, const ConfigMenuSistema& config,
                    const std::optional<JanelaMenu>& janela, std::int32_t x, std::int32_t y) {
  if (!menu) return {};
  const auto item = item_no_ponto(config, *menu, x, y);
  if (item && item->selecionavel) return escolher(menu, config, janela, item->indice);
  return {};
}

RespostaMenu tecla(std::optional<MenuAberto>& menu, const ConfigMenuSistema& config,
                   const std::optional<JanelaMenu>& janela, std::string_view nome) {
  if (!menu) return {};
  std::string n(nome);
  for (char& c : n) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (n == "up" || n == "down") {
    const std::vector<std::size_t> l = itens_selecionaveis(config, 0, config.itens.size());
    // The wrap below divides by the list's size and `front` needs an element, so a menu of
    // separators alone stops here.
    if (l.empty()) return {};
    const auto p = menu->destaque ? std::find(l.begin(), l.end(), *menu->destaque) : l.end();
    // With no highlight, or one on a separator, both arrows start from the first selectable item.
    if (p == l.end()) {
      menu->destaque = l.front();
    } else {
      const std::size_t k = static_cast<std::size_t>(p - l.begin());
      // Adding the size before subtracting 1 keeps the unsigned index from going below zero. With
      // three entries, up from 0 gives (0 + 3 - 1) % 3 = 2, and down from 2 gives 0.
      menu->destaque = n == "up" ? l[(k + l.size() - 1) % l.size()] : l[(k + 1) % l.size()];
    }
    return {};
  }
  if (n == "enter" || n == "return") {
    if (!menu->destaque) return {};
    return escolher(menu, config, janela, *menu->destaque);
  }
  if (n == "escape") {
    menu.reset();
    return {};
  }
  if (n.size() == 1) {
    const auto c = static_cast<char32_t>(static_cast<unsigned char>(n[0]));
    for (std::size_t i = 0; i < config.itens.size(); ++i) {
      const auto m = formats::texto::letra_mnemonica(config.itens[i].texto);
      // Only ASCII mnemonics can match a one-byte key name. The first item with the letter
      // decides: if it is disabled the menu stays open and later items with the same letter are
      // not tried.
      if (m && *m < 128 && *m == c) return escolher(menu, config, janela, i);
    }
  }
  return {};
}

void desenhar(Quadro& quadro, const ConfigMenuSistema& config, const MenuAberto& menu,
              const std::optional<JanelaMenu>& janela, const Fonte* fonte) {
  if (janela && janela->tem_titulo && janela->caixa_sistema) {
    Retangulo caixa = caixa_sistema(*janela);
    // Left and top stop at 0, so a window partly off the screen has only the remaining part of its
    // box inverted.
    caixa.x0 = std::max<std::int16_t>(caixa.x0, 0);
    caixa.y0 = std::max<std::int16_t>(caixa.y0, 0);
    quadro.inverter(caixa);
  }
  const Retangulo r = retangulo_menu(config, menu);
  quadro.preencher(r, config.cor_fundo, config.cor_fundo);
  // The rectangle's far edges are exclusive while the outline takes its last column and row, hence
  // the 1 taken off.
  quadro.contorno({r.x0, r.y0, em_16(r.x1 - 1), em_16(r.y1 - 1)}, config.cor_borda);
  if (config.sombra) {
    // The shadow lies just outside the menu, on column x1 and row y1, and starts one pixel in from
    // the corner.
    quadro.linha(r.x1, r.y0 + 1, r.x1, r.y1, *config.sombra);
    quadro.linha(r.x0 + 1, r.y1, r.x1, r.y1, *config.sombra);
  }
  std::int64_t topo = std::int64_t{r.y0} + 1;
  for (std::size_t i = 0; i < config.itens.size(); ++i) {
    const ItemMenuSistema& item = config.itens[i];
    const std::int64_t h = altura_de(config, item);
    const std::int64_t t = topo;
    // Advanced before the separator branch leaves the loop body, so separators push the following
    // items down too.
    topo += h;
    if (separador(item)) {
      const std::int64_t l = t + config.linha_separador;
      quadro.preencher({r.x0, em_16(l), r.x1, em_16(l + 1)}, config.cor_borda, config.cor_borda);
      continue;
    }
    // One column is left out on each side so that the highlight does not cover the border.
    const Retangulo faixa{em_16(r.x0 + 1), em_16(t), em_16(r.x1 - 1), em_16(t + h)};
    const bool realcado = menu.destaque == i;
    if (realcado) quadro.preencher(faixa, config.cor_realce, config.cor_realce);
    // Without a font the highlight and the separators are still drawn.
    if (fonte == nullptr) continue;

    // When the window is absent every text is drawn as unavailable.
    const bool disponivel = janela && habilitado(*janela, item.comando);
    const std::optional<Retangulo> recorte = quadro.recorte;
    // Confines the texts to the item's own band; the previous clip is put back after each item.
    quadro.recorte = faixa;
    auto escrever = [&](std::string_view texto, std::int64_t x) {
      const std::int16_t px = em_16(x);
      const std::int16_t py = em_16(t + config.topo_texto);
      // The colour behind the text follows the band: `cor_realce` on the highlighted item,
      // `cor_fundo` elsewhere. An unavailable item under the highlight has its own drawing routine
      // instead of `cor_desabilitado`.
      if (realcado && disponivel) {
        barra_menus::desenhar_texto_com_atalho(quadro, *fonte, texto, px, py,
                                               config.cor_texto_realce, config.cor_realce);
      } else if (realcado) {
        barra_menus::desenhar_texto_desabilitado(quadro, *fonte, texto, px, py,
                                                 config.cor_texto_realce, config.cor_realce);
      } else {
        barra_menus::desenhar_texto_com_atalho(
            quadro, *fonte, texto, px, py, disponivel ? config.cor_texto : config.cor_desabilitado,
            config.cor_fundo);
      }
    };
    escrever(item.texto, std::int64_t{r.x0} + config.margem_texto);
    if (!item.atalho.empty()) escrever(item.atalho, std::int64_t{r.x0} + config.coluna_atalho);
    quadro.recorte = recorte;
  }
}

}  // namespace engine::core::menu_sistema
