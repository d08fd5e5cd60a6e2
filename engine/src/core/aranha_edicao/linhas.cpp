/*
 * Draws one-colour straight lines, stepping a pixel at a time along the longer axis and deriving
 * the other coordinate in 16.16 fixed point. `linha` keeps to the writable area; `linha_dupla`
 * sends two parallel strokes through `segmento`, which first cuts them to `recorte` when one is
 * set. A cut stroke is redrawn from its new integer ends, so its steps may fall differently from
 * the uncut line's.
 */
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/aranha_edicao/aranha_edicao.hpp"

namespace engine::core::aranha_edicao {

namespace {

using I64 = std::int64_t;

using Caixa = formats::quadro::AreaGravavel;

void ponto(Quadro& q, const Caixa& c, I64 x, I64 y, std::uint8_t cor) {
  if (!c.contem(x, y)) return;
  q.pixels[static_cast<std::size_t>(y) * q.largura + static_cast<std::size_t>(x)] = cor;
}

// The minor axis's moves after k additions of `passo` to an accumulator started at 0xFFFF.
I64 voltas(I64 k, I64 passo) {
  // Starting at 0xFFFF makes the shift round up: with `passo` 0x8000, k = 0, 1, 2, 3 gives 0, 1,
  // 1, 2.
  return (0xFFFF + k * passo) >> 16;
}

void segmento(Quadro& q, I64 x0, I64 y0, I64 x1, I64 y1, std::uint8_t cor) {
  if (const auto corte =
          q.recorte ? recortar_linha(*q.recorte, static_cast<std::int32_t>(x0),
                                     static_cast<std::int32_t>(y0), static_cast<std::int32_t>(x1),
                                     static_cast<std::int32_t>(y1))
                    : std::optional<Segmento>(Segmento{
                          {static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0)},
                          {static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y1)}})) {
    linha(q, corte->a.x, corte->a.y, corte->b.x, corte->b.y, cor);
  }
}

// Saturates, so a one-pixel shift at the end of the range stays there instead of wrapping.
std::int32_t para32(I64 v) {
  return static_cast<std::int32_t>(std::clamp<I64>(v, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void linha(Quadro& q, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
           std::uint8_t cor) {
  const Caixa c = formats::quadro::area_gravavel(q);
  if (c.vazia()) return;
  const I64 dx = std::llabs(I64{x1} - x0);
  const I64 dy = std::llabs(I64{y1} - y0);
  // Each pixel has a closed form, so only the ones that can land in the box are visited.
  if (dx >= dy) {
    // With dx > dy the right end's column is left out: (0,0) to (4,2) gives rows 0, 1, 1, 2 in
    // columns 0 to 3. An exact diagonal reaches both ends, and a single point gets n = 1, which
    // avoids dividing by zero.
    const I64 n = dx == dy ? dx + 1 : dx;
    const bool primeiro = x0 <= x1;
    const I64 xs = primeiro ? x0 : x1;
    const I64 ys = primeiro ? y0 : y1;
    const I64 yt = primeiro ? y1 : y0;
    const I64 sy = yt >= ys ? 1 : -1;
    const I64 passo = dy * 65536 / n;
    // The box's x1 is exclusive: for columns 0 to 9, xs = -5 and n = 20, i runs from 5 to 14. A
    // line wholly to one side gives de > ate.
    const I64 de = std::max<I64>(0, c.x0 - xs);
    const I64 ate = std::min<I64>(n - 1, c.x1 - 1 - xs);
    for (I64 i = de; i <= ate; ++i) ponto(q, c, xs + i, ys + sy * voltas(i, passo), cor);
  } else {
    const bool primeiro = y0 <= y1;
    const I64 xs = primeiro ? x0 : x1;
    const I64 ys = primeiro ? y0 : y1;
    const I64 xt = primeiro ? x1 : x0;
    const I64 sx = xt >= xs ? 1 : -1;
    const I64 passo = dx * 65536 / dy;
    const I64 de = std::max<I64>(0, c.y0 - ys);
    const I64 ate = std::min<I64>(dy, c.y1 - 1 - ys);
    for (I64 i = de; i <= ate; ++i) ponto(q, c, xs + sx * voltas(i, passo), ys + i, cor);
  }
}

void linha_dupla(Quadro& q, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                 std::uint8_t cor) {
  segmento(q, x0, y0, x1, y1, cor);
  // The second stroke is shifted across the longer axis; an exact diagonal shifts in x.
  const bool deitada = std::llabs(I64{y1} - y0) < std::llabs(I64{x1} - x0);
  if (deitada) {
    segmento(q, x0, para32(I64{y0} + 1), x1, para32(I64{y1} + 1), cor);
  } else {
    segmento(q, para32(I64{x0} + 1), y0, para32(I64{x1} + 1), y1, cor);
  }
}

std::optional<Segmento> recortar_linha(Retangulo r, std::int32_t x0, std::int32_t y0,
                                       std::int32_t x1, std::int32_t y1) {
  struct P {
    I64 x, y;
  };
  // Last column and row inside r, relative to its corner. An empty r makes one of them negative,
  // so no point gets code 0 and no segment results.
  const I64 w = I64{r.x1} - r.x0 - 1;
  const I64 h = I64{r.y1} - r.y0 - 1;
  P a{I64{x0} - r.x0, I64{y0} - r.y0};
  P b{I64{x1} - r.x0, I64{y1} - r.y0};
  const auto codigo = [&](const P& p) {
    int c = 0;
    if (p.x < 0)
      c |= 8;
    else if (p.x > w)
      c |= 4;
    if (p.y < 0)
      c |= 1;
    else if (p.y > h)
      c |= 2;
    return c;
  };
  for (int passe = 0; passe < 8; ++passe) {
    const int ca = codigo(a);
    const int cb = codigo(b);
    if (ca == 0 && cb == 0) {
      return Segmento{{para32(a.x + r.x0), para32(a.y + r.y0)},
                      {para32(b.x + r.x0), para32(b.y + r.y0)}};
    }
    if ((ca & cb) != 0) return std::nullopt;
    const bool p_em_a = ca != 0;
    P p = p_em_a ? a : b;
    // The codes share no bit, so qq is not past p's edge and the crossing lies between them. Both
    // are copies; moving qq leaves the real other end alone.
    P qq = p_em_a ? b : a;
    const int cp = p_em_a ? ca : cb;
    // The edge, its axis and which endpoint lies below it.
    bool eixo_y = true;
    I64 borda = 0;
    bool p_abaixo = true;
    if ((cp & 1) != 0) {
      borda = 0;
    } else if ((cp & 2) != 0) {
      borda = h;
      p_abaixo = false;
    } else if ((cp & 8) != 0) {
      eixo_y = false;
      borda = 0;
    } else {
      eixo_y = false;
      borda = w;
      p_abaixo = false;
    }
    const auto coord = [&](P& v) -> I64& { return eixo_y ? v.y : v.x; };
    // Bisects towards the edge: in a 10 by 10 r at the origin, (-4,0) to (4,8) meets x = 0 at
    // (0,4) in the first round.
    for (int i = 0; i < 64; ++i) {
      P m{(p.x + qq.x) >> 1, (p.y + qq.y) >> 1};
      const I64 v = coord(m);
      if (v == borda) {
        p = m;
        break;
      }
      if (v < borda) {
        // The midpoint rounds down and can equal the lower end, as between -1 and 0; the extra
        // step keeps the span shrinking.
        coord(m) += 1;
        (p_abaixo ? p : qq) = m;
      } else {
        (p_abaixo ? qq : p) = m;
      }
    }
    (p_em_a ? a : b) = p;
  }
  return std::nullopt;
}

}  // namespace engine::core::aranha_edicao
