#include "rules/desenho.hpp"

#include <algorithm>
#include <cstdlib>

namespace engine::rules::desenho {

namespace {

std::int64_t sinal(std::int64_t v) {
  return (v > 0) - (v < 0);
}

std::int32_t limitar(std::int64_t v, std::int64_t maximo) {
  if (v < 0 || maximo < 0) return 0;
  return static_cast<std::int32_t>(std::min(v, maximo));
}

}  // namespace

Origem passo_em_linha(std::int16_t x, std::int16_t y, std::int32_t alvo_x, std::int32_t alvo_y,
                      std::int32_t plano, std::int32_t largura, std::int32_t altura) {
  // 64-bit throughout: the sizes and targets are any 32-bit values.
  std::int64_t ox = x;
  std::int64_t oy = y;
  const std::int64_t dx = std::int64_t{alvo_x} - ox - std::int64_t{largura} / 2;
  const std::int64_t dy = std::int64_t{alvo_y} - oy - std::int64_t{altura} / 2;
  const std::int64_t ax = std::llabs(dx);
  const std::int64_t ay = std::llabs(dy);
  const std::int64_t n = std::max(ax, ay);
  if (n != 0) {
    const auto f =
        static_cast<std::uint64_t>(std::min(ax, ay)) * 65536u / static_cast<std::uint64_t>(n);
    // n additions of f below 2^16 + 1, each carry out of bit 16 cleared: the carries number
    // exactly floor(n × f / 2^16).
    const auto carries = static_cast<std::int64_t>(static_cast<std::uint64_t>(n) * f >> 16);
    if (ax < ay) {
      ox += carries * sinal(dx);
      oy += n * sinal(dy);
    } else {
      oy += carries * sinal(dy);
      ox += n * sinal(dx);
    }
  }
  const std::int64_t largura_plano = plano == 0 || plano == 1 ? 128 : 64;
  return {limitar(ox, largura_plano - largura), limitar(oy, 64 - std::int64_t{altura})};
}

}  // namespace engine::rules::desenho
