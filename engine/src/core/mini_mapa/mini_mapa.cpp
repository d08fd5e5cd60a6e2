/*
 * Loads a small map window from its configuration, places it, renders a plane into its image and
 * turns screen points into cells. carregar hands the configuration and its window template to
 * montar; abrir then sets the rectangle, plane and image that the hit tests and desenhar read.
 * ponto starts a drag, celula_ao_arrastar answers while it lasts, and clique_na_area or fechar
 * ends it. Hit tests and drawing measure from the same inner corner, janela plus the border, with
 * the same scale and 32-cell margin, so a change to one side must be matched in the other.
 */
#include "core/mini_mapa/mini_mapa.hpp"

#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>

#include "base/json.hpp"
#include "core/telas/telas.hpp"
#include "recursos/json.hpp"

namespace mm = engine::core::mini_mapa;

// Both first-opening fields are opcional; with neither present, abrir places the first opening
// just like later ones.
template <>
struct engine::json::Registro<mm::MolduraMini> {
  using R = mm::MolduraMini;
  static constexpr std::string_view nome = "MolduraMini";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("topo", &R::topo), obrigatorio("ajuste_x", &R::ajuste_x),
      opcional("alinhamento_ao_criar", &R::alinhamento_ao_criar),
      opcional("ajuste_primeira_abertura", &R::ajuste_primeira_abertura),
      obrigatorio("largura_borda", &R::largura_borda), obrigatorio("cor_borda", &R::cor_borda),
      obrigatorio("cor_contorno", &R::cor_contorno));
};

template <>
struct engine::json::Registro<mm::ConfigMiniMapa> {
  using R = mm::ConfigMiniMapa;
  static constexpr std::string_view nome = "ConfigMiniMapa";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("janela", &R::janela), obrigatorio("botao", &R::botao),
      obrigatorio("moldura", &R::moldura), obrigatorio("escala", &R::escala),
      obrigatorio("espessura_cursor", &R::espessura_cursor), obrigatorio("area", &R::area));
};

namespace engine::core::mini_mapa {

namespace {

using I64 = std::int64_t;

// Wraps modulo 65536, so 40000 becomes -25536. Placement uses this one; para16 saturates instead.
std::int16_t s16(I64 v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

// Saturates, so 40000 becomes 32767 and a far-off drawing rectangle cannot wrap round to the
// opposite side.
std::int16_t para16(I64 v) {
  return static_cast<std::int16_t>(std::clamp<I64>(v, std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
}

Retangulo ret(I64 x0, I64 y0, I64 x1, I64 y1) {
  return {para16(x0), para16(y0), para16(x1), para16(y1)};
}

// The floor of 1 also keeps the divisions in celula and desenhar from dividing by zero.
I64 escala(const ConfigMiniMapa& c) {
  return std::max<I64>(1, c.escala);
}

// Planes 2 and 3 are 64 cells wide and sit centred in the 128-cell image, hence the 32-cell margin
// used with this test.
bool ninho(std::int16_t plano) {
  return plano == 2 || plano == 3;
}

// Rounds towards minus infinity where plain division would go towards zero: floor_div(-5, 8) is
// -1. Needs b > 0.
I64 floor_div(I64 a, I64 b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The cell under a point of the map area, counting from its corner; none past the plane's
// width.
std::optional<std::pair<std::int32_t, std::int32_t>> celula(const MiniMapa& m, std::int32_t x,
                                                            std::int32_t y) {
  const I64 b = m.config.moldura.largura_borda;
  const I64 s = escala(m.config);
  I64 cx = (I64{x} - (I64{m.janela.x0} + b)) / s;
  // Columns of the left margin turn negative here. At scale 2, a point 70 pixels in is column 35,
  // so cell 3; one 20 pixels in gives -22.
  if (ninho(m.plano)) cx -= 32;
  const std::uint64_t largura = ninho(m.plano) ? 64 : 128;
  // As unsigned, a negative column becomes huge, so this one comparison rejects both sides.
  if (static_cast<std::uint64_t>(cx) >= largura) return std::nullopt;
  const I64 cy = (I64{y} - (I64{m.janela.y0} + b)) / s;
  // The row is not checked against the plane's height, just fitted to 32 bits; callers can receive
  // a negative row or one past 63.
  return std::pair{static_cast<std::int32_t>(cx), static_cast<std::int32_t>(std::clamp<I64>(
                                                      cy, std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max()))};
}

// The area is in pixels and independent of the scale; its right and bottom edges are exclusive.
bool na_area(const MiniMapa& m, std::int32_t x, std::int32_t y) {
  const I64 b = m.config.moldura.largura_borda;
  const I64 ix = I64{m.janela.x0} + b;
  const I64 iy = I64{m.janela.y0} + b;
  return ix <= x && x < ix + m.config.area[0] && iy <= y && y < iy + m.config.area[1];
}

}  // namespace

Resultado<MolduraMini> MolduraMini::ler_json(const json::Json& valor) {
  return json::ler<MolduraMini>(valor);
}

Resultado<ConfigMiniMapa> ConfigMiniMapa::ler_json(const json::Json& valor) {
  return json::ler<ConfigMiniMapa>(valor);
}

Resultado<MiniMapa> MiniMapa::carregar(const recursos::Recursos& recursos) {
  auto config = recursos.carregar_config<ConfigMiniMapa>(ARQUIVO_MINI_MAPA);
  if (!config) return falha(std::move(config.error()));
  auto modelo = telas::carregar_modelo(recursos, config->janela);
  if (!modelo) return falha(std::move(modelo.error()));
  return montar(std::move(*config), *modelo);
}

// Takes the size from the first element alone and leaves the map closed and unplaced; abrir must
// run before the rectangle means anything.
Resultado<MiniMapa> MiniMapa::montar(ConfigMiniMapa config,
                                     const formats::janela::LayoutJanela& modelo) {
  if (modelo.elementos.empty()) return falha("mini map: window has no objects");
  MiniMapa m;
  const auto& r = modelo.elementos.front().retangulo;
  m.largura = s16(I64{r.x1} - r.x0);
  m.altura = s16(I64{r.y1} - r.y0);
  m.config = std::move(config);
  return m;
}

void MiniMapa::abrir(MiniMapa& m, Retangulo botao, const rules::estado::Estado& estado,
                     const janela_mapa::JanelaMapa& janela_mapa, bool rastros,
                     bool soltura_pendente, bool pausado_antes) {
  const auto& moldura = m.config.moldura;
  const I64 b = moldura.largura_borda;
  // Centres the window under the button: a button from 100 to 140 and a width of 128 give 100 + 20
  // - 64 = 56, before ajuste_x.
  I64 x = s16(I64{botao.x0} + (I64{botao.x1} - botao.x0) / 2 - m.largura / 2 + moldura.ajuste_x);
  if (!m.posicionado) {
    // The fixed adjustment takes precedence over the grid; a grid below 2 changes nothing.
    if (moldura.ajuste_primeira_abertura) {
      x = s16(x + *moldura.ajuste_primeira_abertura);
    } else if (const I64 g = moldura.alinhamento_ao_criar.value_or(1); g >= 2) {
      const I64 t = s16(x + b);
      // Snaps the inner edge, not the outer one. With x 56, border 3 and grid 8, t is 59,
      // floor_div(63, 8) is 7, and x becomes 56 - 3 = 53.
      x = s16(g * floor_div(t + g / 2, g) - b);
    }
    // Set even when neither adjustment applied. fechar leaves it alone, so reopening goes back to
    // the plain centred position.
    m.posicionado = true;
  }
  m.janela = {s16(x), moldura.topo, s16(x + m.largura + b), s16(I64{moldura.topo} + m.altura + b)};
  m.aberto = true;
  const std::int16_t plano_mapa = estado.vista_mapa.MapPlane;
  m.plano = plano_mapa < 2 ? std::int16_t{1} : plano_mapa;
  // Any plane other than 2 or 3 is rendered as type 1, though m.plano keeps its own number.
  const std::int16_t tipo = ninho(m.plano) ? m.plano : std::int16_t{1};
  // Continuing needs the switch on and the map window's last drawn type equal to the state's
  // MapMode. Its image must be copied before rendering, which receives m.imagem along with the
  // flag.
  const bool continuar = rastros && janela_mapa.tipo_desenhado &&
                         *janela_mapa.tipo_desenhado == estado.vista_mapa.MapMode;
  if (continuar) m.imagem = janela_mapa.imagem;
  janela_mapa::JanelaMapa::renderizar_plano(janela_mapa.config, estado, tipo, continuar, m.imagem);
  m.soltura_pendente = soltura_pendente;
  m.arrastando = false;
  m.pausado_antes = pausado_antes;
}

void MiniMapa::fechar(MiniMapa& m) {
  m.aberto = false;
  m.soltura_pendente = false;
  m.arrastando = false;
}

RespostaPonto MiniMapa::ponto(MiniMapa& m, std::int32_t x, std::int32_t y) {
  if (na_area(m, x, y)) {
    // The drag starts even where no cell lies under the press, such as the side margins of planes
    // 2 and 3, so it can still move onto a cell.
    m.arrastando = true;
    if (const auto c = celula(m, x, y)) return {PONTO_CELULA, c->first, c->second};
    return {PONTO_NADA, 0, 0};
  }
  const I64 b = m.config.moldura.largura_borda;
  // The border itself is excluded, so a press on it answers PONTO_FORA like one beyond the window.
  const bool dentro = I64{m.janela.x0} + b <= x && x < I64{m.janela.x1} - b &&
                      I64{m.janela.y0} + b <= y && y < I64{m.janela.y1} - b;
  // Inside the frame but off the map: taken, and nothing moves.
  if (dentro) return {PONTO_NADA, 0, 0};
  return {PONTO_FORA, 0, 0};
}

std::optional<std::pair<std::int32_t, std::int32_t>> MiniMapa::celula_ao_arrastar(const MiniMapa& m,
                                                                                  std::int32_t x,
                                                                                  std::int32_t y) {
  // Being in a drag is the sole gate: the point is not tested against the area, so the row may run
  // off the map.
  if (!m.arrastando) return std::nullopt;
  return celula(m, x, y);
}

std::uint8_t MiniMapa::clique_na_area(MiniMapa& m, std::int32_t x, std::int32_t y) {
  // Read before it is cleared: the first release after opening uses up the flag wherever it lands,
  // and later ones return 0.
  const bool pendente = m.soltura_pendente;
  m.soltura_pendente = false;
  m.arrastando = false;
  return pendente && na_area(m, x, y) ? SOLTOU_NA_AREA : 0;
}

void MiniMapa::desenhar(const MiniMapa& m, Quadro& q, const janela_mapa::JanelaMapa& janela_mapa,
                        const edicao::VistaEdicao& vista) {
  if (!m.aberto) return;
  const auto& moldura = m.config.moldura;
  const Retangulo& j = m.janela;
  q.preencher(j, moldura.cor_borda, moldura.cor_borda);
  q.contorno(ret(j.x0, j.y0, I64{j.x1} - 1, I64{j.y1} - 1), moldura.cor_contorno);
  const auto antes = q.recorte;
  const I64 b = moldura.largura_borda;
  // The inner rectangle, kept inside the window (a negative border would reach past it) and
  // inside the clip the caller had.
  I64 cx0 = std::max<I64>(I64{j.x0} + b, j.x0);
  I64 cy0 = std::max<I64>(I64{j.y0} + b, j.y0);
  I64 cx1 = std::min<I64>(I64{j.x1} - b, j.x1);
  I64 cy1 = std::min<I64>(I64{j.y1} - b, j.y1);
  if (antes) {
    cx0 = std::max<I64>(cx0, antes->x0);
    cy0 = std::max<I64>(cy0, antes->y0);
    cx1 = std::min<I64>(cx1, antes->x1);
    cy1 = std::min<I64>(cy1, antes->y1);
  }
  // When the rectangles do not meet, the far edge is pulled up to the near one, leaving an empty
  // clip rather than an inverted one.
  q.recorte = ret(cx0, cy0, std::max(cx0, cx1), std::max(cy0, cy1));
  const I64 s = escala(m.config);
  const I64 ix = I64{j.x0} + b;
  const I64 iy = I64{j.y0} + b;
  // Only the cells that meet the clip are filled, whatever the scale.
  const auto& r = *q.recorte;
  // The extra cell on each side covers partly visible cells and the truncating division. At scale
  // 2, a clip from 37 to 41 pixels in gives columns 17 to 20; the clamps keep the image index in
  // range.
  const I64 c0 = std::clamp<I64>((I64{r.x0} - ix) / s - 1, 0, 128);
  const I64 c1 = std::clamp<I64>((I64{r.x1} - ix) / s + 1, 0, 128);
  const I64 l0 = std::clamp<I64>((I64{r.y0} - iy) / s - 1, 0, 64);
  const I64 l1 = std::clamp<I64>((I64{r.y1} - iy) / s + 1, 0, 64);
  for (I64 l = l0; l < l1; ++l) {
    for (I64 c = c0; c < c1; ++c) {
      // Rows are 128 cells apart for every plane, so row 2, column 5 is index 261.
      const std::uint8_t cor = janela_mapa::cor_do_codigo(
          janela_mapa.config, m.imagem[static_cast<std::size_t>(l * 128 + c)]);
      q.preencher(ret(ix + c * s, iy + l * s, ix + (c + 1) * s, iy + (l + 1) * s), cor, cor);
    }
  }
  const I64 e = m.config.espessura_cursor;
  // Mirrors the margin celula subtracts: at scale 2 on plane 2, view column 3 starts 6 + 64 = 70
  // pixels in.
  const I64 esq = ix + s * vista.x + (ninho(m.plano) ? 32 * s : 0);
  const I64 topo = iy + s * vista.y;
  const I64 dir = esq + s * vista.colunas;
  const I64 base = topo + s * vista.linhas;
  q.inverter(ret(esq, topo, dir, topo + e));
  q.inverter(ret(esq, base - e, dir, base));
  // The side strips stop short of the top and bottom ones; inverting a corner twice would restore
  // its original colours.
  q.inverter(ret(esq, topo + e, esq + e, base - e));
  q.inverter(ret(dir - e, topo + e, dir, base - e));
  q.recorte = antes;
}

}  // namespace engine::core::mini_mapa
