/*
 * Lays out, drives and paints a menu declared by a mod, and paints the mods' panels stacked in one
 * corner, with sizes, colours and fonts taken from JSON. Opening a menu copies its items and
 * computes their rectangles once; the mouse handlers and the drawing then share those rectangles,
 * so what is seen is what can be clicked. Items and rectangles go by the same index and must stay
 * the same length. Keys and clicks return an answer and leave closing the menu or running the item
 * to the caller. Drawing should get the configuration and fonts used at opening, because the
 * widths were measured with them.
 */
#include "core/menus_mods.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/json.hpp"
#include "base/utf8.hpp"
#include "recursos/json.hpp"

// ---------------------------------------------------------------------------------------------
// Declarations for the JSON reader

namespace engine::json {

// These specializations must come before ler_config, which instantiates json::ler for the whole
// record; C++ does not allow one to be declared after its first implicit use.
template <>
struct Enumeracao<core::menus_mods::Canto> {
  // The names stand in the order of Canto's enumerators, so the two lists have to change together.
  static constexpr auto nomes = core::menus_mods::NOMES_CANTOS;
};

template <>
struct Registro<core::menus_mods::ConfigMenu> {
  using R = core::menus_mods::ConfigMenu;
  static constexpr std::string_view nome = "ConfigMenu";
  // Each entry ties a JSON key to the member that receives it. A member added to the struct needs
  // an entry here as well, or it keeps its default value.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("fontes", &R::fontes), obrigatorio("fontes_titulo", &R::fontes_titulo),
      obrigatorio("topo", &R::topo), obrigatorio("altura_titulo", &R::altura_titulo),
      obrigatorio("altura_item", &R::altura_item),
      obrigatorio("altura_separador", &R::altura_separador), obrigatorio("margem_x", &R::margem_x),
      obrigatorio("largura_minima", &R::largura_minima), obrigatorio("cor_fundo", &R::cor_fundo),
      obrigatorio("cor_texto", &R::cor_texto), obrigatorio("cor_borda", &R::cor_borda),
      obrigatorio("cor_realce", &R::cor_realce),
      obrigatorio("cor_texto_realce", &R::cor_texto_realce),
      obrigatorio("cor_separador", &R::cor_separador), obrigatorio("cor_titulo", &R::cor_titulo),
      obrigatorio("cor_texto_titulo", &R::cor_texto_titulo), obrigatorio("cor_dica", &R::cor_dica));
};

template <>
struct Registro<core::menus_mods::ConfigPainel> {
  using R = core::menus_mods::ConfigPainel;
  static constexpr std::string_view nome = "ConfigPainel";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("fontes", &R::fontes), obrigatorio("canto", &R::canto),
      obrigatorio("margem", &R::margem), obrigatorio("folga", &R::folga),
      obrigatorio("altura_linha", &R::altura_linha), obrigatorio("cor_fundo", &R::cor_fundo),
      obrigatorio("cor_texto", &R::cor_texto), obrigatorio("cor_titulo", &R::cor_titulo),
      obrigatorio("cor_borda", &R::cor_borda));
};

template <>
struct Registro<core::menus_mods::ConfigMenusMods> {
  using R = core::menus_mods::ConfigMenusMods;
  static constexpr std::string_view nome = "ConfigMenusMods";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("menu", &R::menu), obrigatorio("painel", &R::painel));
};

}  // namespace engine::json

namespace engine::core::menus_mods {

namespace {

// Text height without a font.
constexpr std::int64_t ALTURA_SEM_FONTE = 12;
constexpr std::int64_t LARGURA_SEM_FONTE = 8;

// A value of the layout read as the signed 16-bit value it is kept in.
std::int16_t i16(std::int64_t v) {
  // Values outside the 16-bit range wrap instead of saturating: 40000 is kept as -25536.
  return static_cast<std::int16_t>(v);
}

Retangulo retangulo(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  return Retangulo{i16(x0), i16(y0), i16(x1), i16(y1)};
}

std::int64_t altura_texto(const Fonte* fonte) {
  return fonte != nullptr ? static_cast<std::int64_t>(fonte->altura()) : ALTURA_SEM_FONTE;
}

// Left and top edges belong to the rectangle, right and bottom ones do not. Neighbouring items
// therefore never both hold a point, and a collapsed separator (y0 == y1) holds none.
bool contem(const Retangulo& r, std::int32_t x, std::int32_t y) {
  return r.x0 <= x && x < r.x1 && r.y0 <= y && y < r.y1;
}

// A horizontal or vertical line, cut to the surface first: a restyled menu may reach far past
// it, and the pixels walked stay within the surface's size.
void linha_reta(Quadro& q, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                std::uint8_t cor) {
  const auto largura = static_cast<std::int64_t>(q.largura);
  const auto altura = static_cast<std::int64_t>(q.altura);
  // Equal rows mean a horizontal line, which also covers a single point. In every other case the
  // line is taken as vertical and x1 is ignored, so callers must pass the same x twice.
  if (y0 == y1) {
    if (y0 < 0 || y0 >= altura) return;
    // The ends are cut to one pixel beyond each edge: on a surface 320 wide, -5000..9000 becomes
    // -1..320. A line wholly to one side ends up with a > b, as 400..500 gives 400 and 320, and is
    // dropped.
    const std::int64_t a = std::max<std::int64_t>(std::min(x0, x1), -1);
    const std::int64_t b = std::min<std::int64_t>(std::max(x0, x1), largura);
    if (a > b) return;
    q.linha(static_cast<std::int32_t>(a), static_cast<std::int32_t>(y0),
            static_cast<std::int32_t>(b), static_cast<std::int32_t>(y0), cor);
    return;
  }
  if (x0 < 0 || x0 >= largura) return;
  const std::int64_t a = std::max<std::int64_t>(std::min(y0, y1), -1);
  const std::int64_t b = std::min<std::int64_t>(std::max(y0, y1), altura);
  if (a > b) return;
  q.linha(static_cast<std::int32_t>(x0), static_cast<std::int32_t>(a),
          static_cast<std::int32_t>(x0), static_cast<std::int32_t>(b), cor);
}

// "titulo (Ctrl+M)"; an empty title leaves the blank in front.
std::string texto_do_titulo(std::string_view titulo, const Tecla& tecla) {
  return std::string(titulo) + " (" + scripts::texto_da_tecla(tecla) + ")";
}

}  // namespace

Resultado<ConfigMenusMods> ler_config(const json::Json& valor) {
  return json::ler<ConfigMenusMods>(valor);
}

Resultado<ConfigMenusMods> ConfigMenusMods::carregar(const recursos::Recursos& recursos) {
  return recursos.carregar_config<ConfigMenusMods>(ARQUIVO_MENUS_MODS);
}

// The pointer leads into the font held by `fontes`, so it must not be kept longer than that list.
const Fonte* fonte_da_lista(std::span<const std::uint64_t> lista, Fontes fontes) {
  for (const std::uint64_t f : lista)
    if (f < fontes.size() && fontes[f]) return &*fontes[f];
  return nullptr;
}

// Without a font it counts code points, not bytes: "ação" is 4 characters in 6 bytes and measures
// 32. Menus and panels thus still get a usable size although their text is not drawn.
std::int64_t largura_texto(const Fonte* fonte, std::string_view texto) {
  if (fonte == nullptr) {
    std::int64_t n = 0;
    utf8::para_cada(texto, [&n](char32_t) { ++n; });
    return n * LARGURA_SEM_FONTE;
  }
  return static_cast<std::int64_t>(fonte->largura(fonte->glifos(texto)));
}

void escrever_texto(Quadro& quadro, const Fonte* fonte, std::int64_t x, std::int64_t y,
                    std::string_view texto, std::uint8_t cor) {
  if (fonte == nullptr) return;
  const formats::fonte::Mascara m = fonte->renderizar(fonte->glifos(texto));
  std::int64_t x0 = 0;
  std::int64_t y0 = 0;
  std::int64_t x1 = static_cast<std::int64_t>(quadro.largura);
  std::int64_t y1 = static_cast<std::int64_t>(quadro.altura);
  // The clip rectangle can only shrink the surface's bounds, so one larger than the surface cannot
  // let the loop write outside the pixels.
  if (quadro.recorte) {
    x0 = std::max<std::int64_t>(x0, quadro.recorte->x0);
    y0 = std::max<std::int64_t>(y0, quadro.recorte->y0);
    x1 = std::min<std::int64_t>(x1, quadro.recorte->x1);
    y1 = std::min<std::int64_t>(y1, quadro.recorte->y1);
  }
  // Only the rows and columns of the mask that land inside are walked.
  const auto largura = static_cast<std::int64_t>(m.largura);
  const auto altura = static_cast<std::int64_t>(m.altura);
  // Bounds in the mask's own coordinates. With x = -3, a mask 10 wide and a left bound of 0, c0 is
  // 3 and c1 stays 10, so the first three columns are skipped and writing starts at surface column
  // 0.
  const std::int64_t c0 = std::max<std::int64_t>(0, x0 - x);
  const std::int64_t c1 = std::min<std::int64_t>(largura, x1 - x);
  const std::int64_t l0 = std::max<std::int64_t>(0, y0 - y);
  const std::int64_t l1 = std::min<std::int64_t>(altura, y1 - y);
  for (std::int64_t l = l0; l < l1; ++l) {
    // `__restrict` promises that mask and surface do not overlap. A mask value of 1 is ink; for
    // other values the destination pixel is written back unchanged.
    const std::uint8_t* __restrict tinta = m.pixels.data() + l * largura + c0;
    std::uint8_t* __restrict destino =
        quadro.pixels.data() + (y + l) * static_cast<std::int64_t>(quadro.largura) + x + c0;
    // A select rather than a branch, so that a row goes a vector at a time.
    for (std::int64_t c = 0; c < c1 - c0; ++c) destino[c] = tinta[c] == 1 ? cor : destino[c];
  }
}

// ---------------------------------------------------------------------------------------------
// The open menu

MenuMod MenuMod::abrir(const ConfigMenu& config, Fontes fontes, const scripts::MenuRegistrado& menu,
                       Retangulo area) {
  // The highlight is left empty: a new menu has no item selected until a key or the pointer picks
  // one.
  MenuMod m;
  m.nome_mod = menu.nome_mod;
  m.titulo = menu.titulo;
  m.tecla_do_menu = menu.tecla;
  m.itens = menu.itens;
  const Fonte* fi = fonte_da_lista(config.fontes, fontes);
  const Fonte* ft = fonte_da_lista(config.fontes_titulo, fontes);

  // Computed in 64 bits; the Part's signed 16-bit values are read where they are kept.
  std::int64_t disponivel = std::int64_t{i16(std::int64_t{area.y1} - area.y0)} -
                            config.altura_titulo - 2 * std::int64_t{config.topo} - 3;
  // There is room for at least one item even when the area is too short, in which case each column
  // takes very few items.
  disponivel = std::max<std::int64_t>(disponivel, config.altura_item);

  struct Lugar {
    std::size_t coluna;
    std::int64_t y;
    std::int64_t h;
  };
  // First pass: each item gets a column and a y relative to the top of the items. The x positions
  // have to wait until all the column widths are known.
  std::vector<Lugar> lugares;
  lugares.reserve(m.itens.size());
  std::size_t coluna = 0;
  std::int64_t y = 0;
  std::int64_t base = 0;  // B: the items' bottom
  for (const std::string& item : m.itens) {
    const bool separador = scripts::eh_separador(item);
    std::int64_t h = separador ? config.altura_separador : config.altura_item;
    // A column breaks only when it already has height, so an item too tall for the room is still
    // placed. With room 50, items of 20 and separators of 6, two items and a separator reach 46;
    // the next item would reach 66 and starts column 1 at y 0, leaving base at 46.
    if (y > 0 && y + h > disponivel) {
      ++coluna;
      y = 0;
    }
    // A separator at the top of a column would divide nothing, so it takes no height and y stays 0
    // for the next item. It keeps its entry, since `lugares` must match the items by index.
    if (y == 0 && separador) h = 0;
    lugares.push_back({coluna, y, h});
    base = lugares.size() == 1 ? y + h : std::max(base, y + h);
    y += h;
  }

  const std::size_t colunas = m.itens.empty() ? 1 : coluna + 1;
  // The lowest value marks a column with nothing measured yet. A new column is opened only to
  // receive an item, so the mark survives only for an empty menu, whose one column becomes 0 wide.
  std::vector<std::int64_t> larguras(colunas, std::numeric_limits<std::int64_t>::min());
  for (std::size_t i = 0; i < m.itens.size(); ++i) {
    const std::int64_t w = largura_texto(fi, m.itens[i]) + 2 * std::int64_t{config.margem_x};
    larguras[lugares[i].coluna] = std::max(larguras[lugares[i].coluna], w);
  }
  for (std::int64_t& w : larguras)
    if (w == std::numeric_limits<std::int64_t>::min()) w = 0;

  // Starts with one pixel for each line between columns.
  std::int64_t soma = static_cast<std::int64_t>(colunas) - 1;
  for (const std::int64_t w : larguras) soma += w;
  const std::int64_t largura_interna =
      std::max({soma,
                largura_texto(ft, texto_do_titulo(m.titulo, m.tecla_do_menu)) +
                    2 * std::int64_t{config.margem_x},
                std::int64_t{config.largura_minima}});
  // The last column takes up the slack when the title or the minimum width is wider than the
  // columns. Columns of 60 and 40 sum to 101 with their divider; with an inner width of 120 the
  // last becomes 59, and 60 + 1 + 59 = 120.
  larguras.back() += largura_interna - soma;

  // The 3 are the top border, the line under the title and the bottom border; the available height
  // above subtracts the same 3 rows.
  const std::int64_t altura = std::int64_t{config.altura_titulo} + base + 3;
  // Uses the configured offset, but moves the box up when its bottom would pass the area, and not
  // above the area's top. In an area of rows 0 to 200 with offset 10, a box 195 high starts at 5.
  const std::int16_t topo =
      std::min(std::max(area.y0, i16(area.y1 - altura)), i16(std::int64_t{area.y0} + config.topo));
  // Centres the box, counting its two border columns: an inner width of 120 in an area 320 wide
  // gives 99. A box wider than the area starts at the left edge instead.
  const std::int64_t d = i16(std::int64_t{area.x1} - area.x0 - largura_interna - 2) / 2;
  const std::int64_t esquerda = std::int64_t{area.x0} + std::max<std::int64_t>(0, d);

  m.caixa = retangulo(esquerda, topo, esquerda + largura_interna + 2, std::int64_t{topo} + altura);
  m.area_titulo = retangulo(esquerda + 1, std::int64_t{topo} + 1, esquerda + largura_interna + 1,
                            std::int64_t{topo} + config.altura_titulo + 1);
  const std::int64_t y_itens = std::int64_t{topo} + config.altura_titulo + 2;

  std::vector<std::int64_t> bordas(colunas);
  bordas[0] = esquerda + 1;
  for (std::size_t c = 1; c < colunas; ++c) {
    // The extra pixel is the divider's, which lies just before the new column. If column 0 starts
    // at 1 and is 60 wide, the divider is at x 61 and column 1 starts at 62.
    bordas[c] = bordas[c - 1] + larguras[c - 1] + 1;
    m.divisorias.push_back(i16(bordas[c] - 1));
  }
  m.retangulos.reserve(m.itens.size());
  for (const Lugar& l : lugares) {
    const std::int64_t x = bordas[l.coluna];
    m.retangulos.push_back(
        retangulo(x, y_itens + l.y, x + larguras[l.coluna], y_itens + l.y + l.h));
  }
  return m;
}

// Over a separator or off the items the earlier highlight stays, so Return can still choose it
// after the pointer has left.
bool MenuMod::realcar_em(std::int32_t x, std::int32_t y) {
  for (std::size_t i = 0; i < retangulos.size(); ++i) {
    if (!contem(retangulos[i], x, y)) continue;
    if (scripts::eh_separador(itens[i])) return false;
    const bool mudou = realce != i;
    realce = i;
    return mudou;
  }
  return false;
}

RespostaMenuMod MenuMod::tecla(std::string_view nome) {
  const std::size_t n = itens.size();
  // Steps through the items in a ring and stops at the first that is not a separator. k goes up to
  // n, which comes back to the start, so a menu of nothing but separators ends the loop with the
  // highlight unchanged.
  const auto passar = [&](std::size_t inicio, std::size_t passo) {
    for (std::size_t k = 1; k <= n; ++k) {
      const std::size_t candidato = (inicio + k * passo) % n;
      if (!scripts::eh_separador(itens[candidato])) {
        realce = candidato;
        return;
      }
    }
  };
  if (nome == "Down") {
    // With no highlight, starting from the last item makes the first step land on item 0.
    if (n > 0) passar(realce.value_or(n - 1), 1);
    return RespostaMenuMod::nada();
  }
  if (nome == "Up") {
    // A step of n - 1 modulo n goes back by one without going below zero in unsigned arithmetic:
    // with 4 items, from 1 it gives (1 + 3) % 4 = 0. With no highlight the first step lands on the
    // last item.
    if (n > 0) passar(realce.value_or(0), n - 1);
    return RespostaMenuMod::nada();
  }
  if (nome == "Escape") return RespostaMenuMod::fechar();
  if (nome == "Return" || nome == "Keypad Enter") {
    if (realce) return RespostaMenuMod::escolher(*realce + 1);
    return RespostaMenuMod::nada();
  }
  return RespostaMenuMod::nada();
}

// Only a click outside the whole box closes the menu. The title, the borders, the dividers and the
// separators lie inside it and answer nothing.
RespostaMenuMod MenuMod::clique(std::int32_t x, std::int32_t y) const {
  for (std::size_t i = 0; i < retangulos.size(); ++i) {
    if (!contem(retangulos[i], x, y)) continue;
    if (scripts::eh_separador(itens[i])) return RespostaMenuMod::nada();
    return RespostaMenuMod::escolher(i + 1);
  }
  if (x < caixa.x0 || x >= caixa.x1 || y < caixa.y0 || y >= caixa.y1) {
    return RespostaMenuMod::fechar();
  }
  return RespostaMenuMod::nada();
}

void MenuMod::desenhar(Quadro& quadro, Fontes fontes, const ConfigMenu& config) const {
  const Fonte* fi = fonte_da_lista(config.fontes, fontes);
  const Fonte* ft = fonte_da_lista(config.fontes_titulo, fontes);
  const Retangulo& c = caixa;
  quadro.preencher(c, config.cor_fundo, config.cor_fundo);
  // The box's right and bottom edges are exclusive, so the outline is given the last column and
  // row inside them.
  quadro.contorno(retangulo(c.x0, c.y0, std::int64_t{c.x1} - 1, std::int64_t{c.y1} - 1),
                  config.cor_borda);
  quadro.preencher(area_titulo, config.cor_titulo, config.cor_titulo);
  const std::int32_t ty = area_titulo.y1;
  linha_reta(quadro, c.x0, ty, std::int64_t{c.x1} - 1, ty, config.cor_borda);
  const std::int64_t meio_titulo =
      (std::int64_t{i16(std::int64_t{ty} - area_titulo.y0)} - altura_texto(ft)) / 2;
  // The title area starts one pixel inside the box, hence the -1: the text begins `margem_x` from
  // the box's outer edge, in line with the first column's items.
  escrever_texto(quadro, ft, std::int64_t{area_titulo.x0} + config.margem_x - 1,
                 std::int64_t{area_titulo.y0} + meio_titulo, texto_do_titulo(titulo, tecla_do_menu),
                 config.cor_texto_titulo);
  for (const std::int16_t x : divisorias) {
    // Runs from the row below the title line to the row above the bottom border, without touching
    // either.
    linha_reta(quadro, x, std::int64_t{ty} + 1, x, std::int64_t{c.y1} - 2, config.cor_separador);
  }
  const std::int64_t h = altura_texto(fi);
  for (std::size_t i = 0; i < retangulos.size() && i < itens.size(); ++i) {
    const Retangulo& r = retangulos[i];
    // Separators collapsed at the top of a column are skipped; otherwise their line would be drawn
    // across the first row of the item below.
    if (r.y0 == r.y1) continue;
    if (scripts::eh_separador(itens[i])) {
      const std::int64_t m = (std::int64_t{r.y0} + r.y1) / 2;
      linha_reta(quadro, std::int64_t{r.x0} + 1, m, std::int64_t{r.x1} - 2, m,
                 config.cor_separador);
      continue;
    }
    const bool realcado = realce == i;
    // The highlight is filled before the text, which would otherwise be covered.
    if (realcado) quadro.preencher(r, config.cor_realce, config.cor_realce);
    escrever_texto(quadro, fi, std::int64_t{r.x0} + config.margem_x - 1,
                   std::int64_t{r.y0} + (std::int64_t{r.y1} - r.y0 - h) / 2, itens[i],
                   realcado ? config.cor_texto_realce : config.cor_texto);
  }
}

// ---------------------------------------------------------------------------------------------
// Panels

void desenhar_paineis(Quadro& quadro, Fontes fontes, const ConfigMenusMods& config,
                      std::span<const scripts::PainelRegistrado> paineis, Retangulo area) {
  const ConfigPainel& p = config.painel;
  const Fonte* fonte = fonte_da_lista(p.fontes, fontes);
  // The corner is split into two independent choices, side and vertical direction, used separately
  // for x and y.
  const bool esquerda = p.canto == Canto::cima_esquerda || p.canto == Canto::baixo_esquerda;
  const bool cima = p.canto == Canto::cima_direita || p.canto == Canto::cima_esquerda;
  const std::int64_t margem = p.margem;
  const std::int64_t folga = p.folga;
  const std::int64_t passo = p.altura_linha;
  // Height already taken by earlier panels, with one margin for each.
  std::int64_t deslocamento = 0;
  for (const scripts::PainelRegistrado& painel : paineis) {
    const std::string titulo = "[" + painel.nome_mod + "]";
    std::int64_t w = largura_texto(fonte, titulo);
    for (const std::string& linha : painel.linhas) w = std::max(w, largura_texto(fonte, linha));
    const std::int64_t largura = w + 2 * folga;
    // The additional row is the title's, so a panel without lines still shows its mod's name.
    const std::int64_t altura =
        2 * folga + (static_cast<std::int64_t>(painel.linhas.size()) + 1) * passo;
    const std::int64_t x = esquerda ? area.x0 + margem : area.x1 - largura - margem;
    // From a bottom corner the first panel is the lowest and later ones go above it. With the area
    // ending at 200 and a margin of 4, a panel 30 high covers 166 to 196; the next, 20 high, has
    // offset 34 and covers 142 to 162, 4 rows clear of the first.
    const std::int64_t y =
        cima ? area.y0 + margem + deslocamento : area.y1 - (margem + deslocamento + altura);
    quadro.preencher(retangulo(x, y, x + largura, y + altura), p.cor_fundo, p.cor_fundo);
    quadro.contorno(retangulo(x, y, x + largura - 1, y + altura - 1), p.cor_borda);
    escrever_texto(quadro, fonte, x + folga, y + folga, titulo, p.cor_titulo);
    for (std::size_t k = 0; k < painel.linhas.size(); ++k) {
      escrever_texto(quadro, fonte, x + folga, y + folga + static_cast<std::int64_t>(k + 1) * passo,
                     painel.linhas[k], p.cor_texto);
    }
    deslocamento += margem + altura;
  }
}

}  // namespace engine::core::menus_mods
