/*
 * Does the geometry of a scroll bar along one axis. eixo reduces the rectangle to start, end,
 * thumb origin and travel, and the public functions work from those: posicao_polegar turns a
 * position into a thumb start, valor_do_polegar goes the other way, and zona_barra uses the first
 * to tell what a point hits.
 */
#include "core/rolagem.hpp"

#include <algorithm>

namespace engine::core::rolagem {

namespace {

// Coordinate sums wrap as 16-bit values; computed wide first so nothing overflows.
std::int16_t em_16(std::int64_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v)));
}

struct Eixo {
  std::int16_t s;  // start along the axis
  std::int16_t e;  // end, exclusive
  std::int16_t a;  // last pixel of the first arrow, thumb start for position 0
  std::int16_t r;  // thumb travel
};

Eixo eixo(Retangulo barra, bool horizontal, std::int32_t c) {
  const std::int16_t s = horizontal ? barra.x0 : barra.y0;
  const std::int16_t e = horizontal ? barra.x1 : barra.y1;
  const std::int64_t c64 = c;
  // A bar from 0 to 100 with c = 15 gives a = 15 and r = 100 - 45 - 2 = 53, so the thumb starts
  // between 15 and 68. A bar too short for a thumb gives a negative r.
  return {s, e, em_16(s + c64), em_16(std::int64_t{e} - s - 3 * c64 - 2)};
}

}  // namespace

std::optional<std::int32_t> posicao_polegar(Retangulo barra, bool horizontal, std::int32_t c,
                                            std::int32_t posicao, std::int32_t maximo) {
  const Eixo x = eixo(barra, horizontal, c);
  if (maximo <= 0 || x.r < 0) return std::nullopt;
  // 64-bit: 2 * p * R overflows 32 bits for large maxima.
  const std::int64_t p = std::clamp(posicao, 0, maximo);
  const std::int64_t m = maximo;
  // Adding m before dividing by 2 * m rounds to nearest, halves upward: position 5 of 10 with r =
  // 53 gives 540 / 20 = 27, a thumb at 15 + 27 = 42.
  return static_cast<std::int32_t>(x.a + (2 * p * x.r + m) / (2 * m));
}

ParteBarra zona_barra(Retangulo barra, bool horizontal, std::int32_t c, std::int32_t posicao,
                      std::int32_t maximo, std::int32_t p) {
  const Eixo x = eixo(barra, horizontal, c);
  // The arrows are tested first, so they keep the pixel the thumb shares with them at either end
  // of its travel.
  if (p <= x.a) return ParteBarra::seta_inicio;
  if (p >= em_16(std::int64_t{x.e} - c - 1)) return ParteBarra::seta_fim;
  const auto t = posicao_polegar(barra, horizontal, c, posicao, maximo);
  if (!t) return ParteBarra::polegar;
  if (p < *t) return ParteBarra::pagina_antes;
  if (std::int64_t{p} > std::int64_t{*t} + c + 1) return ParteBarra::pagina_depois;
  return ParteBarra::polegar;
}

std::int32_t valor_do_polegar(Retangulo barra, bool horizontal, std::int32_t c, std::int32_t maximo,
                              std::int32_t inicio) {
  const Eixo x = eixo(barra, horizontal, c);
  // A travel of 0 is fine in posicao_polegar, where the thumb just stays at a, but here r is the
  // divisor.
  if (maximo <= 0 || x.r < 1) return 0;
  const std::int64_t r = x.r;
  const std::int64_t d = std::clamp<std::int64_t>(std::int64_t{inicio} - x.a, 0, r);
  const std::int64_t v = (2 * d * maximo + r) / (2 * r);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, maximo));
}

}  // namespace engine::core::rolagem
