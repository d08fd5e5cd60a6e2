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

Desvio desvio_em_linha(std::int64_t dx, std::int64_t dy) {
  const auto ax = static_cast<std::uint64_t>(std::llabs(dx));
  const auto ay = static_cast<std::uint64_t>(std::llabs(dy));
  const std::uint64_t n = std::max(ax, ay);
  if (n == 0) return {};
  const std::uint64_t f = (std::min(ax, ay) << 16) / n;
  // n additions of f below 2^16 + 1, each carry out of bit 16 cleared: the carries number
  // exactly floor(n × f / 2^16), counted at once so that a far cell costs no loop.
  const auto carries = static_cast<std::int64_t>((n * f) >> 16);
  const auto todo = static_cast<std::int64_t>(n);
  if (ax < ay) return {carries * sinal(dx), todo * sinal(dy)};
  return {todo * sinal(dx), carries * sinal(dy)};
}

Origem passo_em_linha(std::int16_t x, std::int16_t y, std::int32_t alvo_x, std::int32_t alvo_y,
                      std::int32_t plano, std::int32_t largura, std::int32_t altura) {
  // 64-bit throughout: the sizes and targets are any 32-bit values.
  const std::int64_t dx = std::int64_t{alvo_x} - x - std::int64_t{largura} / 2;
  const std::int64_t dy = std::int64_t{alvo_y} - y - std::int64_t{altura} / 2;
  const Desvio d = desvio_em_linha(dx, dy);
  const std::int64_t largura_plano = plano == 0 || plano == 1 ? 128 : 64;
  return {limitar(x + d.x, largura_plano - largura), limitar(y + d.y, 64 - std::int64_t{altura})};
}

}  // namespace engine::rules::desenho
