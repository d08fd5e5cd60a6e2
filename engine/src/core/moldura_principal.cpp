/*
 * Answers which part of the emulated frame lies under a point and lays out the rectangles that
 * draw the border. A point enters through EstadoTesteClique::responder, which copies the geometry
 * under the lock and calls responder_clique. That scales the point to virtual pixels, asks zona
 * about the bordered frame first and then about the picture alone, and turns the zone into an
 * answer. zona and retangulos_borda both take the corner length as thickness plus title height, so
 * the drawn marks meet the resize grips when both work with the same thickness.
 */
#include "core/moldura_principal.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/json.hpp"
#include "recursos/json.hpp"

// ---------------------------------------------------------------------------------------------
// Declarations for the JSON reader

namespace engine::json {

template <>
struct Enumeracao<core::moldura::ComandoPrincipal> {
  // The names stand in the order of the enumerators, restaurar = 0 to alternar = 6, so a new
  // command needs its name at the matching place in both name arrays.
  static constexpr std::array<std::string_view, 7> nomes = core::moldura::NOMES_COMANDOS;
};

template <>
struct Registro<core::moldura::CoresTitulo> {
  using R = core::moldura::CoresTitulo;
  static constexpr std::string_view nome = "CoresTitulo";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("ativo", &R::ativo), obrigatorio("inativo", &R::inativo),
                      obrigatorio("linha", &R::linha), obrigatorio("botao", &R::botao),
                      obrigatorio("claro", &R::claro), obrigatorio("escuro", &R::escuro),
                      obrigatorio("glifo", &R::glifo));
};

template <>
struct Registro<core::moldura::BordaJanela> {
  using R = core::moldura::BordaJanela;
  static constexpr std::string_view nome = "BordaJanela";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("espessura", &R::espessura), obrigatorio("cor", &R::cor),
                      obrigatorio("linha", &R::linha));
};

template <>
struct Registro<core::moldura::ItemPrincipal> {
  using R = core::moldura::ItemPrincipal;
  static constexpr std::string_view nome = "ItemPrincipal";
  // An item without `texto` is accepted here, but selecionavel() then keeps it from being chosen
  // whatever `habilitado` says.
  static constexpr auto campos =
      std::make_tuple(opcional("texto", &R::texto), opcional("comando", &R::comando),
                      padrao("habilitado", &R::habilitado));
};

template <>
struct Registro<core::moldura::ConfigMolduraPrincipal> {
  using R = core::moldura::ConfigMolduraPrincipal;
  static constexpr std::string_view nome = "ConfigMolduraPrincipal";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("texto", &R::texto), obrigatorio("altura", &R::altura),
      obrigatorio("lado_botao", &R::lado_botao), obrigatorio("fontes", &R::fontes),
      obrigatorio("cores", &R::cores), obrigatorio("glifo_apertado", &R::glifo_apertado),
      obrigatorio("itens", &R::itens), padrao("borda", &R::borda));
};

}  // namespace engine::json

namespace engine::core::moldura {

namespace {

constexpr std::int64_t LIMITE_AREA = 32767;

// Clamps before narrowing, so a piece that would start left of or above the frame begins at 0
// instead of wrapping in 16 bits.
std::int16_t coordenada_peca(std::int64_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, 0, LIMITE_AREA));
}

std::int32_t saturar_32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int32_t saturar_inteiro(double v) {
  // Not-a-number must go first: it fails both comparisons below and would reach the cast, which is
  // undefined for a value outside the 32-bit range.
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v);
}

RespostaClique resposta_de_zona(const ZonaMoldura& z) {
  switch (z.tipo) {
    case ZonaMoldura::Tipo::normal:
      return RespostaClique::normal;
    case ZonaMoldura::Tipo::titulo:
      return RespostaClique::arrastavel;
    case ZonaMoldura::Tipo::borda:
      break;
  }
  const Lados& l = z.lados;
  // Left is tested before right and top before bottom, so in a frame so small that opposite grips
  // overlap the left or top one wins. The last return takes bottom for granted when no other side
  // is set, which holds because zona sets at least one side in a border zone.
  if (l.esquerda) {
    if (l.cima) return RespostaClique::redimensionar_cima_esquerda;
    if (l.baixo) return RespostaClique::redimensionar_baixo_esquerda;
    return RespostaClique::redimensionar_esquerda;
  }
  if (l.direita) {
    if (l.cima) return RespostaClique::redimensionar_cima_direita;
    if (l.baixo) return RespostaClique::redimensionar_baixo_direita;
    return RespostaClique::redimensionar_direita;
  }
  return l.cima ? RespostaClique::redimensionar_cima : RespostaClique::redimensionar_baixo;
}

// A frame pixel along one axis, counted from the nearer edge of the usable area so that the far
// band stays flush with the window's edge when the area is not a multiple of the scale.
std::int32_t pixel_da_moldura(double p, double inset, double disponivel, double escala,
                              std::int32_t extensao) {
  // The near half counts from the start, the far half back from the last pixel. With inset 0, 1001
  // pixels available, scale 2 and extensao 500, p = 1000 gives 500 - 1 - floor(0 / 2) = 499, the
  // last column; counting from the start would give 500, one past the frame.
  if (disponivel >= 2 * (p - inset)) return piso_saturado((p - inset) / escala);
  return saturar_32(std::int64_t{extensao} - 1 -
                    piso_saturado((inset + disponivel - 1 - p) / escala));
}

}  // namespace

std::int32_t piso_saturado(double v) {
  return saturar_inteiro(std::floor(v));
}

std::int32_t mais_proximo_saturado(double v) {
  return saturar_inteiro(std::round(v));
}

Resultado<ConfigMolduraPrincipal> ConfigMolduraPrincipal::ler_json(const json::Json& valor) {
  return json::ler<ConfigMolduraPrincipal>(valor);
}

Resultado<ConfigMolduraPrincipal> ConfigMolduraPrincipal::carregar(
    const recursos::Recursos& recursos) {
  return recursos.carregar_config<ConfigMolduraPrincipal>(ARQUIVO_MOLDURA);
}

ZonaMoldura ConfigMolduraPrincipal::zona(std::int32_t largura, std::int32_t altura_area,
                                         std::int32_t espessura, bool redimensionavel,
                                         std::int32_t px, std::int32_t py) const {
  // 64-bit throughout: every sum of two 32-bit inputs fits.
  const std::int64_t w = largura, h = altura_area, b = espessura, x = px, y = py;
  // Length of a corner grip along the border. With b = 4 and altura = 18 it is 22, so the point
  // (10, 2) lies in the top band within 22 columns of the left edge and resizes both up and left,
  // while (30, 2) resizes up only.
  const std::int64_t c = b + altura;
  if (b > 0 && (x < b || x >= w - b || y < b || y >= h - b)) {
    // A border point of a fixed-size window is plain `normal`; responder_clique tests for the
    // border again because this answer alone does not tell it from an inside point.
    if (!redimensionavel) return {};
    const bool faixa_horizontal = y < b || y >= h - b;
    const bool faixa_vertical = x < b || x >= w - b;
    ZonaMoldura z{ZonaMoldura::Tipo::borda, {}};
    // A side is set by its own band, or by the perpendicular band within the corner length; that
    // second case makes the corners L-shaped.
    z.lados.esquerda = x < b || (x < c && faixa_horizontal);
    z.lados.direita = x >= w - b || (x >= w - c && faixa_horizontal);
    z.lados.cima = y < b || (y < c && faixa_vertical);
    z.lados.baixo = y >= h - b || (y >= h - c && faixa_vertical);
    return z;
  }
  const std::int64_t xi = x - b, yi = y - b;
  // A frame narrower than its two borders gives width 0 here, and the next test then rejects every
  // column.
  const std::int64_t wi = std::clamp<std::int64_t>(w - 2 * b, 0, LIMITE_AREA);
  if (yi < 0 || xi < 0 || xi >= wi || yi >= altura) return {};
  if (xi < lado_botao) return {};  // the system box
  // These bounds are 16-bit values, as the title bar's layout keeps them.
  const auto minimizar = static_cast<std::int16_t>(wi - 2 * std::int64_t{lado_botao} - 1);
  const auto entre = static_cast<std::int16_t>(wi - lado_botao - 1);
  const auto maximizar = static_cast<std::int16_t>(wi - lado_botao);
  // With wi = 640 and lado_botao = 18 the bounds are 603, 621 and 622. Columns 603 to 620 and 622
  // to 639 belong to the buttons and answer `normal`, so the clicks are not taken as a drag;
  // column 621 between them still counts as title.
  if (minimizar <= xi && xi < entre) return {};
  if (xi < maximizar) return {ZonaMoldura::Tipo::titulo, {}};
  return {};
}

std::vector<PecaBorda> ConfigMolduraPrincipal::retangulos_borda(std::int32_t largura,
                                                                std::int32_t altura_area) const {
  const std::int64_t b = borda.espessura;
  if (b < 1) return {};
  const std::int64_t w = std::clamp<std::int64_t>(largura, 0, LIMITE_AREA);
  const std::int64_t h = std::clamp<std::int64_t>(altura_area, 0, LIMITE_AREA);
  const std::int64_t c = b + altura;
  std::vector<PecaBorda> pecas;
  pecas.reserve(20);
  auto peca = [&](std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                  std::uint8_t cor) {
    pecas.push_back(
        {{coordenada_peca(x0), coordenada_peca(y0), coordenada_peca(x1), coordenada_peca(y1)},
         cor});
  };
  // The four filled bands come first because the lines below are painted over them. The side bands
  // stop short of the top and bottom ones, so no corner is filled twice.
  peca(0, 0, w, b, borda.cor);
  peca(0, h - b, w, h, borda.cor);
  peca(0, b, b, h - b, borda.cor);
  peca(w - b, b, w, h - b, borda.cor);
  // One outline on the outer edge and one on the innermost pixel of the border. At thickness 1
  // both values are 0 and the same outline is listed twice, which keeps the count at twenty.
  for (const std::int64_t v : {std::int64_t{0}, b - 1}) {
    peca(v, v, w - v, v + 1, borda.linha);
    peca(v, h - v - 1, w - v, h - v, borda.linha);
    peca(v, v, v + 1, h - v, borda.linha);
    peca(w - v - 1, v, w - v, h - v, borda.linha);
  }
  // Marks across the bands where the corner grips end. With w = 640 and c = 22 they stand at
  // columns 22 and 617, the first pixels outside the grips that zona gives to columns 0 to 21 and
  // 618 to 639.
  for (const std::int64_t v : {c, w - c - 1}) {
    peca(v, 0, v + 1, b, borda.linha);
    peca(v, h - b, v + 1, h, borda.linha);
  }
  for (const std::int64_t v : {c, h - c - 1}) {
    peca(0, v, b, v + 1, borda.linha);
    peca(w - b, v, w, v + 1, borda.linha);
  }
  return pecas;
}

RespostaClique responder_clique(const ConfigMolduraPrincipal& moldura, bool redimensionavel,
                                const GeometriaVideo& g, float x, float y) {
  const double px = double{x} * g.razao_x;
  const double py = double{y} * g.razao_y;
  const double s = g.escala;
  if (g.borda > 0) {
    const std::int32_t w = piso_saturado(g.disponivel_x / s);
    const std::int32_t h = piso_saturado(g.disponivel_y / s);
    const std::int32_t fx = pixel_da_moldura(px, g.inset_x, g.disponivel_x, s, w);
    const std::int32_t fy = pixel_da_moldura(py, g.inset_y, g.disponivel_y, s, h);
    const ZonaMoldura z = moldura.zona(w, h, g.borda, redimensionavel, fx, fy);
    if (z.tipo == ZonaMoldura::Tipo::borda) return resposta_de_zona(z);
    const std::int64_t b = g.borda;
    // Stops the border points that zona called `normal` in a fixed-size window; without this they
    // would go on to the title test below, which knows nothing of the border.
    if (fy < b || fx >= w - b || fx < b || fy >= h - b) return RespostaClique::normal;
  }
  // Flooring matters left of and above the picture: -0.5 becomes -1, which zona rejects, where
  // truncation would give 0 and count as the first title pixel.
  const std::int32_t vx = piso_saturado((px - g.imagem_x) / s);
  const std::int32_t vy = piso_saturado((py - g.imagem_y) / s);
  const auto vw = static_cast<std::int32_t>(
      std::min<std::uint32_t>(g.largura_virtual, std::numeric_limits<std::int32_t>::max()));
  const auto vh = static_cast<std::int32_t>(
      std::min<std::uint32_t>(g.altura_virtual, std::numeric_limits<std::int32_t>::max()));
  // The picture's origin is already subtracted, so the border passed is 0 and only the title bar
  // can give an answer other than `normal`.
  return resposta_de_zona(moldura.zona(vw, vh, 0, redimensionavel, vx, vy));
}

RespostaClique EstadoTesteClique::responder(float x, float y) const noexcept {
  GeometriaVideo g;
  try {
    // Locking a mutex may throw, and an exception leaving a noexcept function ends the process.
    // The frame and the flag are const, so the calculation below reads them without the lock.
    // Until the first atualizar the virtual width is 0, which makes the answer `normal`.
    const std::lock_guard trava(trava_);
    g = geometria_;
  } catch (...) {
    return RespostaClique::normal;
  }
  return responder_clique(moldura_, redimensionavel_, g, x, y);
}

void EstadoTesteClique::atualizar(const GeometriaVideo& geometria) noexcept {
  try {
    const std::lock_guard trava(trava_);
    geometria_ = geometria;
  } catch (...) {
  }
}

GeometriaVideo EstadoTesteClique::geometria() const noexcept {
  try {
    const std::lock_guard trava(trava_);
    return geometria_;
  } catch (...) {
    return {};
  }
}

}  // namespace engine::core::moldura
