/*
 * Moves a caterpillar and three woodlice over the yard by drawing them into the terrain map, so
 * the ground they cover is saved and put back behind them. passo_lagarta moves the woodlice first,
 * then either brings in a caterpillar through chegar or advances the present one. PillarSeg counts
 * one step down in phases, repainting the body from tail to head before the head enters the next
 * cell. An occupied cell ahead halts it, and enough occupied cells round the head turn its body
 * into food.
 */
#include "rules/inimigos/lagarta.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

#include "rules/inimigos/aranha.hpp"

namespace engine::rules::inimigos {

namespace {

using estado::Estado;
using estado::mod_piso;

constexpr std::int64_t ULTIMO_INDICE = 8191;  // last flat cell x·64 + y of the yard
constexpr std::array<std::int32_t, 4> DX4{0, 1, 0, -1};
constexpr std::array<std::int32_t, 4> DY4{-1, 0, 1, 0};

bool no_quintal(std::int64_t x, std::int64_t y) {
  return x >= 0 && x < 128 && y >= 0 && y < 64;
}

// A yard terrain write through the flat index, skipped outside 0..8191.
void escrever_plano(Estado& e, std::int64_t x, std::int64_t y, std::uint8_t v) {
  const std::int64_t i = x * 64 + y;
  if (i >= 0 && i <= ULTIMO_INDICE) e.MapA.dados()[static_cast<std::size_t>(i)] = v;
}

void escrever(Estado& e, std::int64_t x, std::int64_t y, std::uint8_t v) {
  if (no_quintal(x, y))
    e.MapA.escrever(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), v);
}

// The caterpillar's saved ground under a cell: entry (coordinate along the axis) mod 6.
std::int16_t& guardado(Estado& e, std::int32_t d, std::int64_t x, std::int64_t y) {
  // Only one coordinate changes along the body, so it alone picks the entry. Six neighbouring
  // cells never share one: cells 10 to 15 use entries 4, 5, 0, 1, 2 and 3.
  const std::int64_t c = d % 2 == 0 ? y : x;
  return e.lagarta.PillarMap[static_cast<std::size_t>(mod_piso(c, 6))];
}

void chegar(Estado& e, const TabelasInimigos& t) {
  auto& p = e.lagarta;
  const std::int32_t lado = e.SRand1(4);
  const std::uint16_t r = e.avancar_srand1();
  // The side is also the direction, and each start lies on the edge that the DX4 and DY4 step of
  // that index leads away from. Side 1 with r = 200 starts at (0, 8) and moves toward larger x.
  const std::array<std::int32_t, 4> xs{r % 128, 0, r % 128, 127};
  const std::array<std::int32_t, 4> ys{63, r % 64, 0, r % 64};
  const auto s = static_cast<std::size_t>(lado);
  p.PillDir = static_cast<std::int16_t>(lado);
  p.PillarX = static_cast<std::int16_t>(xs[s]);
  p.PillarY = static_cast<std::int16_t>(ys[s]);
  guardado(e, lado, xs[s], ys[s]) = e.MapA.ler(xs[s], ys[s]).value_or(0);
  e.MapA.escrever(xs[s], ys[s], t.regras.tiles_lagarta_cabeca[s]);
  p.PillarState = 1;
  p.PillarSeg = t.regras.lagarta_fase_inicial;
}

}  // namespace

void passo_bichos_chao(Estado& e, const TabelasInimigos& t) {
  auto& p = e.lagarta;
  for (std::size_t b = 0; b < 3; ++b) {
    if (e.SRand1(4) == 0) continue;
    std::int64_t d = mod_piso(p.SowDir[b], 8);
    if (e.SRand1(4) == 0) {
      // The draw of 0, 1 or 2 turns it by -1, 0 or +1: facing 7 with draw 2 gives 8, which wraps
      // to 0.
      d = mod_piso(std::int64_t{p.SowDir[b]} + e.SRand1(3) - 1, 8);
      p.SowDir[b] = static_cast<std::int16_t>(d);
      escrever_plano(e, p.SowX[b], p.SowY[b], t.sow_tab[static_cast<std::size_t>(d)]);
    }
    const std::int32_t x = p.SowX[b] + t.dx8[static_cast<std::size_t>(d)];
    const std::int32_t y = p.SowY[b] + t.dy8[static_cast<std::size_t>(d)];
    if (!no_quintal(x, y) || e.LifeMapA.ler(x, y) != 0) continue;
    const std::uint8_t chao = e.MapA.ler(x, y).value_or(255);
    if (chao >= t.regras.bicho_chao) continue;
    // The covered ground must go back before SowSave and the position are overwritten, because
    // this write needs the old values of both.
    escrever_plano(e, p.SowX[b], p.SowY[b], static_cast<std::uint8_t>(p.SowSave[b]));
    p.SowSave[b] = chao;
    p.SowX[b] = static_cast<std::int16_t>(x);
    p.SowY[b] = static_cast<std::int16_t>(y);
    e.MapA.escrever(x, y, t.sow_tab[static_cast<std::size_t>(d)]);
  }
}

void passo_lagarta(Estado& e, const TabelasInimigos& t) {
  if (e.TERRAINset == 1) return;
  passo_bichos_chao(e, t);
  auto& p = e.lagarta;
  const auto& r = t.regras;
  if (p.PillarState == 0) {
    chegar(e, t);
    return;
  }
  const std::int32_t d = p.PillDir;
  if (d < 0 || d > 3) return;
  const auto k4 = static_cast<std::size_t>(d);
  const std::int32_t dx = DX4[k4];
  const std::int32_t dy = DY4[k4];
  const auto o = static_cast<std::size_t>(d % 2);
  const std::int64_t hx = p.PillarX;
  const std::int64_t hy = p.PillarY;
  const std::int64_t fx = hx + dx;
  const std::int64_t fy = hy + dy;

  // This test comes before the phase is counted down, so a blocked caterpillar keeps its shape and
  // resumes at the same phase.
  if (no_quintal(fx, fy) &&
      e.LifeMapA.ler(static_cast<std::int32_t>(fx), static_cast<std::int32_t>(fy)) != 0) {
    if (contar_ocupados_3x3(e, p.PillarX, p.PillarY) < r.lagarta_cerco) return;
    p.PillarState = 0;
    for (std::int64_t k = 0; k < 6; ++k) {
      const std::int64_t cx = hx - k * dx;
      const std::int64_t cy = hy - k * dy;
      if (!no_quintal(cx, cy)) continue;
      auto v = static_cast<std::uint8_t>(guardado(e, d, cx, cy));
      if (v < r.lagarta_limite_comida) v = r.lagarta_comida;
      escrever(e, cx, cy, v);
    }
    return;
  }

  const std::int16_t s = estado::sub16(p.PillarSeg, 1);
  p.PillarSeg = s;
  // Phase 4 frees the cell five behind the head, whose saved entry the next head cell will reuse.
  // With the head at x = 10 moving toward larger x, cell 5 is restored from entry 5 before cell 11
  // saves its ground there.
  if (s == 4) {
    const std::int64_t cx = hx - 5 * dx;
    const std::int64_t cy = hy - 5 * dy;
    if (no_quintal(cx, cy)) escrever(e, cx, cy, static_cast<std::uint8_t>(guardado(e, d, cx, cy)));
  } else {
    escrever(e, hx - (s + 1) * dx, hy - (s + 1) * dy, r.tiles_lagarta_corpo_1[o]);
  }
  escrever(e, hx - s * dx, hy - s * dy, r.tiles_lagarta_corpo_2[o]);
  if (s != 0) return;

  p.PillarX = estado::soma16(p.PillarX, dx);
  p.PillarY = estado::soma16(p.PillarY, dy);
  const auto& lim = r.lagarta_limites;
  // The head's cell is held to the limits, not to the yard, so the writes test the yard for
  // themselves.
  if (p.PillarX < lim[0] || p.PillarX > lim[1] || p.PillarY < lim[2] || p.PillarY > lim[3]) {
    p.PillarState = 0;
    return;
  }
  if (no_quintal(fx, fy)) {
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::int32_t>(fy);
    guardado(e, d, fx, fy) = *e.MapA.ler(ix, iy);
    e.MapA.escrever(ix, iy, r.tiles_lagarta_cabeca[k4]);
  }
  escrever(e, hx, hy, r.tiles_lagarta_corpo_1[o]);
  p.PillarSeg = r.lagarta_fases;
}

}  // namespace engine::rules::inimigos
