// Filling and outlining the yard's four-point polygons.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/quintal_mapa/quintal_mapa.hpp"

namespace engine::core::quintal_mapa {

namespace {

using I64 = std::int64_t;
__extension__ using I128 = __int128;

constexpr I64 MIN32 = std::numeric_limits<std::int32_t>::min();
constexpr I64 MAX32 = std::numeric_limits<std::int32_t>::max();

using Caixa = formats::quadro::AreaGravavel;

I64 teto(double v) {
  return static_cast<I64>(std::clamp(std::ceil(v), -9.0e18, 9.0e18));
}

// f(y, u0, u1) for every row y of [y0, y1) that the polygon covers, with its pixels u0 <= u < u1
// cut to [x0, x1).
template <class F>
void trechos(const QuatroPontos& p, Caixa limite, F&& f) {
  I64 ymin = p[0].y;
  I64 ymax = p[0].y;
  for (const auto& v : p) {
    ymin = std::min(ymin, v.y);
    ymax = std::max(ymax, v.y);
  }
  const I64 ya = std::max(ymin, limite.y0);
  const I64 yb = std::min(ymax, limite.y1);
  for (I64 y = ya; y < yb; ++y) {
    const double h = static_cast<double>(y) + 0.5;
    int n = 0;
    double xa = 0;
    double xb = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const PontoPoligono& a = p[k];
      const PontoPoligono& b = p[(k + 1) % 4];
      const auto ay = static_cast<double>(a.y);
      const auto by = static_cast<double>(b.y);
      if (!((ay <= h && h < by) || (by <= h && h < ay))) continue;
      const auto ax = static_cast<double>(a.x);
      const double x = ax + (static_cast<double>(b.x) - ax) * (h - ay) / (by - ay);
      xa = n == 0 ? x : std::min(xa, x);
      xb = n == 0 ? x : std::max(xb, x);
      ++n;
    }
    if (n < 2) continue;
    // A pixel is inside when its centre lies in [xa, xb).
    const I64 u0 = std::max(teto(xa - 0.5), limite.x0);
    const I64 u1 = std::min(teto(xb - 0.5), limite.x1);
    if (u0 < u1) f(y, u0, u1);
  }
}

// The integer line from (x0, y0) to (x1, y1), end points included, in closed form: along the
// major axis every step moves one pixel and the minor axis has moved floor((2 d i + n) / 2n)
// pixels after step i (n the major extent, d the minor), as the error-term walk gives. Only the
// steps whose major coordinate lies in the box are visited.
void linha(Quadro& q, const Caixa& c, I64 x0, I64 y0, I64 x1, I64 y1, std::uint8_t cor) {
  const I64 dx = std::llabs(x1 - x0);
  const I64 dy = std::llabs(y1 - y0);
  const bool x_maior = dx >= dy;
  const I64 n = x_maior ? dx : dy;
  const I64 d = x_maior ? dy : dx;
  const I64 a0 = x_maior ? x0 : y0;
  const I64 b0 = x_maior ? y0 : x0;
  const I64 sa = (x_maior ? x1 > x0 : y1 > y0) ? 1 : -1;
  const I64 sb = (x_maior ? y1 > y0 : x1 > x0) ? 1 : -1;
  const I64 lo = x_maior ? c.x0 : c.y0;
  const I64 hi = x_maior ? c.x1 : c.y1;
  I64 de = sa > 0 ? lo - a0 : a0 - hi + 1;
  I64 ate = sa > 0 ? hi - 1 - a0 : a0 - lo;
  de = std::max<I64>(de, 0);
  ate = std::min(ate, n);
  const auto pintar = [&](I64 i, I64 m) {
    const I64 a = a0 + sa * i;
    const I64 b = b0 + sb * m;
    const I64 x = x_maior ? a : b;
    const I64 y = x_maior ? b : a;
    if (c.contem(x, y))
      q.pixels[static_cast<std::size_t>(y) * q.largura + static_cast<std::size_t>(x)] = cor;
  };
  if (de > ate) return;
  if (n == 0) {
    pintar(0, 0);
    return;
  }
  if (n >= (I64{1} << 30)) {
    // 2 d i + n would pass 64 bits: each step divides in 128 bits.
    for (I64 i = de; i <= ate; ++i)
      pintar(i, static_cast<I64>((I128{2} * d * i + n) / (I128{2} * n)));
    return;
  }
  // The quotient at the first visited step, then carried: each step adds 2 d, at most 2 n, to
  // the remainder, so the quotient grows by at most one.
  const I64 passo = 2 * n;
  I64 resto = 2 * d * de + n;
  I64 m = resto / passo;
  resto %= passo;
  for (I64 i = de; i <= ate; ++i) {
    pintar(i, m);
    resto += 2 * d;
    if (resto >= passo) {
      resto -= passo;
      ++m;
    }
  }
}

}  // namespace

std::vector<Pixel> pixels_do_poligono(const QuatroPontos& pontos) {
  std::vector<Pixel> r;
  trechos(pontos, {MIN32, MIN32, MAX32 + 1, MAX32 + 1}, [&](I64 y, I64 u0, I64 u1) {
    for (I64 u = u0; u < u1; ++u)
      r.push_back({static_cast<std::int32_t>(u), static_cast<std::int32_t>(y)});
  });
  return r;
}

void preencher_poligono(Quadro& quadro, const QuatroPontos& pontos, std::uint8_t cor) {
  const Caixa c = formats::quadro::area_gravavel(quadro);
  if (c.vazia()) return;
  trechos(pontos, c, [&](I64 y, I64 u0, I64 u1) {
    auto* linha = quadro.pixels.data() + static_cast<std::size_t>(y) * quadro.largura;
    std::fill(linha + u0, linha + u1, cor);
  });
}

void contorno_poligono(Quadro& quadro, const QuatroPontos& pontos, std::uint8_t cor) {
  const Caixa c = formats::quadro::area_gravavel(quadro);
  if (c.vazia()) return;
  for (std::size_t k = 0; k < 4; ++k) {
    const PontoPoligono& a = pontos[k];
    const PontoPoligono& b = pontos[(k + 1) % 4];
    linha(quadro, c, a.x, a.y, b.x, b.y, cor);
  }
}

}  // namespace engine::core::quintal_mapa
