/*
 * Opens popup menus from window templates and answers which code lies under the pointer. The
 * config picks a menu and its offset from the game state, the opening functions all end in
 * `abrir_no_modelo`, and that one fits the framed menu within a limit and moves the template's
 * named items to their screen places. The resulting `MenuPopup` holds item rectangles and codes
 * matched by index, which drawing and pointer lookup then use. It keeps the template's number, not
 * the template, so `desenhar` loads it again.
 */
#include "core/menus.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/json.hpp"
#include "core/telas/telas.hpp"
#include "recursos/json.hpp"
#include "rules/estado/estado.hpp"

namespace engine::json {

// Only `deslocamento` may be left out; `deslocamento_de` then falls back on the shared
// `deslocamento_formiga`.
template <>
struct Registro<core::menus::ConfigMenu> {
  using R = core::menus::ConfigMenu;
  static constexpr std::string_view nome = "ConfigMenu";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("janela", &R::janela), obrigatorio("itens", &R::itens),
      obrigatorio("codigos", &R::codigos), padrao("deslocamento", &R::deslocamento));
};

template <>
struct Registro<core::menus::ConfigMenus> {
  using R = core::menus::ConfigMenus;
  static constexpr std::string_view nome = "ConfigMenus";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("formiga", &R::formiga), obrigatorio("rainha", &R::rainha),
                      obrigatorio("aranha", &R::aranha), obrigatorio("icones", &R::icones),
                      obrigatorio("deslocamento_formiga", &R::deslocamento_formiga),
                      obrigatorio("deslocamento_icones", &R::deslocamento_icones),
                      obrigatorio("codigo_com_shift", &R::codigo_com_shift));
};

}  // namespace engine::json

namespace engine::core::menus {

namespace {

using I64 = std::int64_t;

constexpr std::int16_t kTipoRainhaNova = 64;

// Saturates where a plain cast would wrap: 40000 becomes 32767.
std::int16_t s16(I64 v) {
  return static_cast<std::int16_t>(std::clamp<I64>(v, std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
}

// Brings a point plus its offset, summed in 64 bits, back to the 32 bits that `abrir` takes.
std::int32_t s32(I64 v) {
  return static_cast<std::int32_t>(std::clamp<I64>(v, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

// Placements are worked out in 64 bits and kept in the rectangles' 16 bits by saturation, so a
// far-off point never folds a menu back onto the screen.
Retangulo retangulo(I64 x0, I64 y0, I64 x1, I64 y1) {
  return {s16(x0), s16(y0), s16(x1), s16(y1)};
}

// Rectangles that do not meet give a left edge at or past the right one, or a top at or past the
// bottom, which stands for an empty area.
Retangulo intersecao(const Retangulo& a, const Retangulo& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

}  // namespace

Resultado<ConfigMenus> ConfigMenus::carregar(const recursos::Recursos& recursos,
                                             std::string_view arquivo) {
  return recursos.carregar_config<ConfigMenus>(arquivo);
}

Resultado<ConfigMenus> ConfigMenus::ler_json(const json::Json& valor) {
  return json::ler<ConfigMenus>(valor);
}

// The order matters: `MeMode` 1 gives the `aranha` menu whatever the type. The `rainha` menu needs
// both the type and a nest not yet started; once it is started the same ant gets the `formiga`
// menu.
const ConfigMenu& ConfigMenus::menu_da_amarela(const rules::estado::Estado& estado) const {
  const auto& a = estado.amarela;
  if (a.MeMode == 1) return aranha;
  if (a.MeType == kTipoRainhaNova && a.MeNestStarted == 0) return rainha;
  return formiga;
}

Par16 ConfigMenus::deslocamento_de(const ConfigMenu& menu) const {
  return menu.deslocamento.value_or(deslocamento_formiga);
}

// Swaps a single code, and only with shift held. With the pair {5, 9}, shift turns 5 into 9, while
// 7 stays 7 and 5 without shift stays 5.
std::uint8_t ConfigMenus::codigo_da_amarela(std::uint8_t codigo, bool shift) const {
  return shift && codigo == codigo_com_shift[0] ? codigo_com_shift[1] : codigo;
}

Resultado<MenuPopup> MenuPopup::abrir(const recursos::Recursos& recursos,
                                      const interface::Interface& interface, const ConfigMenu& menu,
                                      std::int32_t x, std::int32_t y, Retangulo limite) {
  auto modelo = telas::carregar_modelo(recursos, menu.janela);
  if (!modelo) return std::unexpected(std::move(modelo).error());
  return abrir_no_modelo(*modelo, interface.moldura.borda.largura, menu, x, y, limite);
}

Resultado<MenuPopup> MenuPopup::abrir_no_modelo(const LayoutJanela& modelo, std::int16_t borda,
                                                const ConfigMenu& menu, std::int32_t x,
                                                std::int32_t y, Retangulo limite) {
  // A read template always has element 0; a hand-made one without it counts as empty.
  const Retangulo e0 = modelo.elementos.empty() ? Retangulo{} : modelo.elementos.front().retangulo;
  const I64 b = borda;
  // Element 0 gives the inner size and the border is added on both sides: 100 by 60 with a border
  // of 3 makes 106 by 66.
  const I64 w = I64{e0.x1} - e0.x0 + 2 * b;
  const I64 h = I64{e0.y1} - e0.y0 + 2 * b;
  I64 px = x;
  I64 py = y;
  // A menu that would cross the right edge flips to the left of the point instead of sliding. With
  // a width of 106 and a limit of 640, x = 600 moves to 494; if the flip passes the limit's left
  // edge, the menu starts at that edge.
  if (px + w > limite.x1) px = std::max<I64>(px - w, limite.x0);
  if (py + h > limite.y1) py = std::max<I64>(py - h, limite.y0);

  MenuPopup m;
  m.janela = menu.janela;
  // The shift that brings element 0's corner to the inside corner of the border; the items move by
  // the same amount and keep their places within the template.
  const I64 dx = px + b - e0.x0;
  const I64 dy = py + b - e0.y0;
  m.itens.retangulos.reserve(menu.itens.size());
  for (const std::string& nome : menu.itens) {
    const auto e =
        std::ranges::find(modelo.elementos, nome, &formats::janela::ElementoJanela::nome);
    // One missing name fails the whole menu. Skipping it would shift the later rectangles against
    // `codigos`, which is matched by index.
    if (e == modelo.elementos.end()) return falha("window {}: menu item missing", menu.janela);
    const Retangulo& r = e->retangulo;
    m.itens.retangulos.push_back(retangulo(r.x0 + dx, r.y0 + dy, r.x1 + dx, r.y1 + dy));
  }
  // Copied in the config's order, so code i belongs to the item named at position i.
  m.codigos = menu.codigos;
  m.retangulo_externo = retangulo(px, py, px + w, py + h);
  m.retangulo_interno = retangulo(px + b, py + b, px + w - b, py + h - b);
  return m;
}

Resultado<MenuPopup> MenuPopup::abrir_da_amarela(const recursos::Recursos& recursos,
                                                 const interface::Interface& interface,
                                                 const ConfigMenus& config,
                                                 const rules::estado::Estado& estado,
                                                 std::int32_t x, std::int32_t y, Retangulo limite) {
  const ConfigMenu& menu = config.menu_da_amarela(estado);
  const Par16 d = config.deslocamento_de(menu);
  // Added in 64 bits because a point near the 32-bit limit would overflow with the offset.
  return abrir(recursos, interface, menu, s32(I64{x} + d[0]), s32(I64{y} + d[1]), limite);
}

Resultado<MenuPopup> MenuPopup::abrir_icones(const recursos::Recursos& recursos,
                                             const interface::Interface& interface,
                                             const ConfigMenus& config, Retangulo botao,
                                             std::uint16_t funcao, Retangulo limite) {
  // The x offset counts from the button's left edge, while the y value is used as a screen row and
  // ignores the button's own.
  auto m =
      abrir(recursos, interface, config.icones, s32(I64{botao.x0} + config.deslocamento_icones[0]),
            config.deslocamento_icones[1], limite);
  // A `funcao` past the last item opens the menu with none current. A failed opening is returned
  // untouched.
  if (m && funcao < m->itens.retangulos.size()) m->itens.atual = funcao;
  return m;
}

Resultado<std::vector<std::string>> MenuPopup::desenhar(
    Quadro& quadro, const recursos::Recursos& recursos,
    const interface::Interface& interface) const {
  auto modelo = telas::carregar_modelo(recursos, janela);
  if (!modelo) return std::unexpected(std::move(modelo).error());
  return desenhar_modelo(quadro, recursos, interface, *modelo);
}

std::vector<std::string> MenuPopup::desenhar_modelo(Quadro& quadro,
                                                    const recursos::Recursos& recursos,
                                                    const interface::Interface& interface,
                                                    const LayoutJanela& modelo) const {
  // Saved because the clip is narrowed below for the inversion; the caller gets its own back at
  // the end.
  const std::optional<Retangulo> recorte = quadro.recorte;
  const auto& borda = interface.moldura.borda;
  const Retangulo& e = retangulo_externo;
  // The whole frame is filled with the border's colour first; the template then covers the inside
  // and leaves the border showing.
  quadro.preencher(e, borda.cor, borda.cor);
  quadro.contorno(retangulo(e.x0, e.y0, I64{e.x1} - 1, I64{e.y1} - 1), borda.cor_externa);
  // A negative border would put the inside around the frame: nothing leaves the frame.
  Retangulo dentro = intersecao(retangulo_interno, e);
  // The caller's clip still holds, so a partial redraw does not spill out of its area.
  if (recorte) dentro = intersecao(dentro, *recorte);
  auto textos = telas::desenhar_modelo(quadro, recursos, interface, modelo, retangulo_interno.x0,
                                       retangulo_interno.y0, dentro);
  // An index past the items, possible when `atual` is set from outside, inverts nothing.
  if (itens.atual && *itens.atual < itens.retangulos.size()) {
    quadro.recorte = dentro;
    quadro.inverter(itens.retangulos[*itens.atual]);
  }
  quadro.recorte = recorte;
  return textos;
}

// Hands over `itens` whole, rectangles and current index together, and passes on the helper's
// answer.
bool MenuPopup::realcar(std::int32_t x, std::int32_t y) {
  return formats::janela::indice_no_ponto(itens, x, y);
}

// Looks up rectangles and codes as parallel lists and leaves the current item as it is, so it can
// be asked without changing the highlight.
std::optional<std::uint8_t> MenuPopup::codigo_no_ponto(std::int32_t x, std::int32_t y) const {
  return formats::janela::valor_no_ponto(itens.retangulos, codigos, x, y);
}

}  // namespace engine::core::menus
