/*
 * Loads, places, hit-tests and draws a tool menu that has three forms: the experimental list with
 * its submenus, the quick form and the complete one. Loading gathers the configuration and
 * templates; opening picks a form and works out its origin, which hit-testing and drawing then
 * share. Looking up the item under the pointer also changes state, since it moves the highlight
 * and opens or closes submenus, and the next drawing shows the result. The menu must therefore be
 * opened before it is tested or drawn.
 */
#include "core/menu_ferramentas.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/json.hpp"
#include "core/paleta.hpp"
#include "core/telas/telas.hpp"
#include "recursos/json.hpp"

namespace engine::json {

template <>
struct Registro<core::menu_ferramentas::MolduraMenu> {
  using R = core::menu_ferramentas::MolduraMenu;
  static constexpr std::string_view nome = "MolduraMenu";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("topo", &R::topo), obrigatorio("ajuste_x", &R::ajuste_x),
      obrigatorio("largura_borda", &R::largura_borda), obrigatorio("cor_borda", &R::cor_borda),
      obrigatorio("cor_contorno", &R::cor_contorno),
      obrigatorio("ajuste_conteudo", &R::ajuste_conteudo));
};

template <>
struct Registro<core::menu_ferramentas::ConfigMenuFerramentas> {
  using R = core::menu_ferramentas::ConfigMenuFerramentas;
  static constexpr std::string_view nome = "ConfigMenuFerramentas";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("botao", &R::botao),
      obrigatorio("bitmaps_botao_experimental", &R::bitmaps_botao_experimental),
      obrigatorio("janela", &R::janela), obrigatorio("primeiro_item", &R::primeiro_item),
      obrigatorio("submenus", &R::submenus),
      obrigatorio("primeiro_item_submenu", &R::primeiro_item_submenu),
      obrigatorio("deslocamento", &R::deslocamento), padrao("cor_item_atual", &R::cor_item_atual),
      padrao("moldura", &R::moldura), padrao("janela_quick", &R::janela_quick),
      padrao("janela_completo", &R::janela_completo));
};

}  // namespace engine::json

namespace engine::core::menu_ferramentas {

namespace {

using I64 = std::int64_t;

// Holds values at the 16-bit limits, so 40000 becomes 32767 instead of wrapping to a negative
// coordinate.
std::int16_t s16(I64 v) {
  return static_cast<std::int16_t>(std::clamp<I64>(v, std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
}

// Placements are worked out in 64 bits and kept in the rectangles' 16 bits by saturation.
Retangulo retangulo(I64 x0, I64 y0, I64 x1, I64 y1) {
  return {s16(x0), s16(y0), s16(x1), s16(y1)};
}

Retangulo intersecao(const Retangulo& a, const Retangulo& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Element 0's rectangle; a hand-made template without it counts as empty.
Retangulo janela_de(const LayoutJanela& modelo) {
  return modelo.elementos.empty() ? Retangulo{} : modelo.elementos.front().retangulo;
}

// The size of element 0.
std::pair<I64, I64> tamanho(const LayoutJanela& modelo) {
  const Retangulo e0 = janela_de(modelo);
  return {I64{e0.x1} - e0.x0, I64{e0.y1} - e0.y0};
}

// The window drawn with element 0 at (x, y).
Retangulo na_tela(const LayoutJanela& modelo, std::int16_t x, std::int16_t y) {
  const auto [w, h] = tamanho(modelo);
  return retangulo(x, y, x + w, y + h);
}

// Element i of the template drawn with element 0 at (x, y).
Retangulo elemento_na_tela(const LayoutJanela& modelo, std::size_t i, std::int16_t x,
                           std::int16_t y) {
  const Retangulo e0 = janela_de(modelo);
  // The index is not checked here; callers test it with `tem_elemento` or bound their loop by the
  // element count.
  const Retangulo& r = modelo.elementos[i].retangulo;
  // Shifts by the distance that brings element 0 to (x, y). With element 0 at (10, 20) and the
  // menu at (100, 50), an element at (14, 30) lands at (104, 60).
  const I64 dx = I64{x} - e0.x0;
  const I64 dy = I64{y} - e0.y0;
  return retangulo(r.x0 + dx, r.y0 + dy, r.x1 + dx, r.y1 + dy);
}

bool tem_elemento(const LayoutJanela& modelo, std::uint64_t i) {
  return i < modelo.elementos.size();
}

}  // namespace

Resultado<ConfigMenuFerramentas> ConfigMenuFerramentas::ler_json(const json::Json& valor) {
  return json::ler<ConfigMenuFerramentas>(valor);
}

// Stops at the first template or configuration that fails and hands its error on, so no
// half-loaded menu is returned.
Resultado<MenuFerramentas> MenuFerramentas::carregar(const recursos::Recursos& recursos) {
  auto config = recursos.carregar_config<ConfigMenuFerramentas>(ARQUIVO_MENU_FERRAMENTAS);
  if (!config) return std::unexpected(std::move(config).error());
  // The main template is required: id 0 gets no exemption here, unlike the submenus and the other
  // two forms.
  auto modelo = telas::carregar_modelo(recursos, config->janela);
  if (!modelo) return std::unexpected(std::move(modelo).error());
  // Id 0 is no template.
  const auto opcional = [&](std::uint16_t id) -> Resultado<std::optional<LayoutJanela>> {
    if (id == 0) return std::nullopt;
    auto m = telas::carregar_modelo(recursos, id);
    if (!m) return std::unexpected(std::move(m).error());
    return std::move(*m);
  };
  std::array<std::optional<LayoutJanela>, kItens> submenus;
  for (std::size_t i = 0; i < kItens; ++i) {
    auto s = opcional(config->submenus[i]);
    if (!s) return std::unexpected(std::move(s).error());
    submenus[i] = std::move(*s);
  }
  auto quick = opcional(config->janela_quick);
  if (!quick) return std::unexpected(std::move(quick).error());
  auto completo = opcional(config->janela_completo);
  if (!completo) return std::unexpected(std::move(completo).error());
  // The configuration is moved only now, after the template ids have been read from it.
  return novo(std::move(*config), std::move(*modelo), std::move(submenus), std::move(*quick),
              std::move(*completo));
}

// Assembles parts that are already loaded. Form, origin and highlight keep their defaults until
// the menu is opened.
MenuFerramentas MenuFerramentas::novo(ConfigMenuFerramentas config, LayoutJanela modelo,
                                      std::array<std::optional<LayoutJanela>, kItens> submenus,
                                      std::optional<LayoutJanela> modelo_quick,
                                      std::optional<LayoutJanela> modelo_completo) {
  MenuFerramentas m;
  m.config = std::move(config);
  m.modelo = std::move(modelo);
  m.submenus = std::move(submenus);
  m.modelo_quick = std::move(modelo_quick);
  m.modelo_completo = std::move(modelo_completo);
  return m;
}

// A form whose template is absent falls back to the main one, so there is a template to measure
// and draw in every case.
const LayoutJanela& MenuFerramentas::modelo_mostrado() const {
  if (forma == kExperimental) return modelo;
  if (forma == kQuick) return modelo_quick ? *modelo_quick : modelo;
  return modelo_completo ? *modelo_completo : modelo;
}

void MenuFerramentas::abrir(Retangulo ancora, std::uint8_t atual, std::int16_t alinhamento_x) {
  forma = kExperimental;
  submenu_aberto = kNenhum;
  item_atual = atual;
  // Must follow the choice of form, because placing with a frame measures the template of the
  // current form.
  posicionar(ancora, alinhamento_x);
}

// Returns false with the state untouched when the form is the experimental one or has no template,
// so the menu on screen stays as it was. A value other than the experimental and quick ones is
// handled as the complete form.
bool MenuFerramentas::abrir_submenu(std::uint8_t nova_forma, Retangulo ancora,
                                    std::int16_t alinhamento_x) {
  if (nova_forma == kExperimental) return false;
  const auto& modelo_da_forma = nova_forma == kQuick ? modelo_quick : modelo_completo;
  if (!modelo_da_forma) return false;
  forma = nova_forma;
  submenu_aberto = kNenhum;
  item_atual = kNenhum;
  item_quick_no_ponteiro = false;
  posicionar(ancora, alinhamento_x);
  return true;
}

void MenuFerramentas::posicionar(Retangulo ancora, std::int16_t alinhamento_x) {
  if (!config.moldura) {
    // Without a frame the menu hangs from the anchor's lower left corner plus the offset. Clearing
    // the flag keeps an earlier frame rectangle out of hit tests and drawing.
    moldura_posta = false;
    origem_x = s16(I64{ancora.x0} + config.deslocamento[0]);
    origem_y = s16(I64{ancora.y1} + config.deslocamento[1]);
    return;
  }
  const MolduraMenu& m = *config.moldura;
  const auto [w, h] = tamanho(modelo_mostrado());
  const I64 b = m.largura_borda;
  // Centred on the anchor, then snapped to the driver's grid; the height is fixed.
  I64 x = (I64{ancora.x0} + ancora.x1 - w) / 2 + b;
  paleta::PerfilDriver grade;
  grade.alinhamento_x = alinhamento_x;
  // The border was added before the snap, so it is the content's left edge that is aligned, not
  // the frame's. `ajuste_x` comes after it and moves both.
  x = grade.alinhar_x(static_cast<std::int32_t>(x));
  const I64 esquerda = x - b + m.ajuste_x;
  // With an anchor at x 100..140, content 80 wide, a border of 2 and no adjustments, x is 82; if
  // the grid leaves it there, the frame runs from 80 to 164.
  retangulo_moldura = retangulo(esquerda, m.topo, esquerda + w + 2 * b, m.topo + h + 2 * b);
  moldura_posta = true;
  origem_x = s16(x + m.ajuste_x + m.ajuste_conteudo[0]);
  origem_y = s16(m.topo + b + m.ajuste_conteudo[1]);
}

// Tells whether the point lies on the frame, the shown window or the open submenu. Unlike
// `item_no_ponto` it changes nothing, and it also accepts points that are on no item.
bool MenuFerramentas::parte_no_ponto(std::int32_t x, std::int32_t y) const {
  using formats::janela::contem;
  if (moldura_posta && contem(retangulo_moldura, x, y)) return true;
  if (contem(na_tela(modelo_mostrado(), origem_x, origem_y), x, y)) return true;
  // The range test has to come first, as `submenu_aberto` is also the array index.
  if (submenu_aberto < kItens && submenus[submenu_aberto])
    return contem(na_tela(*submenus[submenu_aberto], origem_submenu_x, origem_submenu_y), x, y);
  return false;
}

ItemNoPonto MenuFerramentas::item_no_ponto(std::int32_t x, std::int32_t y) {
  using formats::janela::contem;
  const std::uint64_t primeiro = config.primeiro_item;
  if (forma == kQuick) {
    // The quick form has a single item, and its highlight goes out as soon as a lookup misses it.
    item_quick_no_ponteiro =
        modelo_quick && tem_elemento(*modelo_quick, primeiro) &&
        contem(elemento_na_tela(*modelo_quick, primeiro, origem_x, origem_y), x, y);
    return item_quick_no_ponteiro ? ItemNoPonto{ItemNoPonto::kItemQuick, 0} : ItemNoPonto{};
  }
  if (forma != kExperimental) return {};

  // The open submenu is tested before the main items, so it wins where they overlap. A hit in it
  // leaves the submenu open and its parent highlighted.
  if (submenu_aberto < kItens && submenus[submenu_aberto]) {
    const LayoutJanela& s = *submenus[submenu_aberto];
    for (std::uint64_t k = config.primeiro_item_submenu; k < s.elementos.size(); ++k) {
      // The answer counts from the first submenu item: with that at element 2, a hit on element 5
      // gives 3.
      if (contem(elemento_na_tela(s, k, origem_submenu_x, origem_submenu_y), x, y))
        return {submenu_aberto, static_cast<std::uint8_t>(k - config.primeiro_item_submenu)};
    }
  }
  // Testing `primeiro` alone as well guards against a huge configured index, where adding p could
  // wrap round to a small one that exists.
  for (std::size_t p = 0;
       p < kItens && tem_elemento(modelo, primeiro) && tem_elemento(modelo, primeiro + p); ++p) {
    const Retangulo r = elemento_na_tela(modelo, primeiro + p, origem_x, origem_y);
    if (!contem(r, x, y)) continue;
    // Reaching an item without a submenu closes the one that was open; otherwise the new one is
    // placed at the item's upper right corner.
    submenu_aberto = config.submenus[p] != 0 ? static_cast<std::uint8_t>(p) : kNenhum;
    origem_submenu_x = r.x1;
    origem_submenu_y = r.y0;
    item_atual = static_cast<std::uint8_t>(p);
    return {ItemNoPonto::kItem, static_cast<std::uint8_t>(p)};
  }
  // A miss leaves the highlight and the open submenu as they were, so the pointer can leave the
  // items without closing anything.
  return {};
}

// Paints from back to front: frame, window, highlight, submenu. The caller's clip is saved first
// and put back at the end, and the texts of both templates are returned together.
std::vector<std::string> MenuFerramentas::desenhar(Quadro& quadro,
                                                   const recursos::Recursos& recursos,
                                                   const interface::Interface& interface) const {
  const std::optional<Retangulo> recorte = quadro.recorte;
  std::optional<Retangulo> dentro = recorte;
  if (config.moldura && moldura_posta) {
    const MolduraMenu& m = *config.moldura;
    const Retangulo& f = retangulo_moldura;
    const I64 b = m.largura_borda;
    // A frame of no size, or a negative border, draws nothing outside the frame.
    const Retangulo fora = recorte ? intersecao(f, *recorte) : f;
    quadro.recorte = fora;
    quadro.preencher(f, m.cor_borda, m.cor_borda);
    quadro.contorno(retangulo(f.x0, f.y0, I64{f.x1} - 1, I64{f.y1} - 1), m.cor_contorno);
    // Content is kept off the border: a frame at x 80..164 with a border of 2 leaves 82..162, cut
    // further by the caller's clip.
    dentro = intersecao(retangulo(f.x0 + b, f.y0 + b, f.x1 - b, f.y1 - b), fora);
  }
  auto textos = telas::desenhar_modelo(quadro, recursos, interface, modelo_mostrado(), origem_x,
                                       origem_y, dentro);

  const std::uint64_t primeiro = config.primeiro_item;
  std::optional<Retangulo> realce;
  // An `item_atual` outside the item range, or one the template has no element for, simply gives
  // no highlight.
  if (forma == kExperimental && item_atual < kItens && tem_elemento(modelo, primeiro) &&
      tem_elemento(modelo, primeiro + item_atual)) {
    realce = elemento_na_tela(modelo, primeiro + item_atual, origem_x, origem_y);
  } else if (forma == kQuick && item_quick_no_ponteiro && modelo_quick &&
             tem_elemento(*modelo_quick, primeiro)) {
    realce = elemento_na_tela(*modelo_quick, primeiro, origem_x, origem_y);
  }
  if (realce) {
    quadro.recorte = dentro;
    // Inverts pixels already on the surface, so the window has to be drawn before this.
    quadro.inverter(*realce);
  }

  if (submenu_aberto < kItens && submenus[submenu_aberto]) {
    // Uses the caller's clip instead of the frame's inside, because the submenu starts at the
    // item's right edge and may extend beyond the frame.
    auto mais = telas::desenhar_modelo(quadro, recursos, interface, *submenus[submenu_aberto],
                                       origem_submenu_x, origem_submenu_y, recorte);
    for (auto& t : mais) textos.push_back(std::move(t));
  }
  quadro.recorte = recorte;
  return textos;
}

}  // namespace engine::core::menu_ferramentas
