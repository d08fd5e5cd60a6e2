#pragma once
// Drawing helpers of the rules: the straight-line step that lets a view follow a cell.

#include <cstdint>

namespace engine::rules::desenho {

// A view origin in cells.
struct Origem {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Origem&, const Origem&) = default;
};

// The move of a straight line toward (dx, dy) in 16.16 fixed point: the major axis moves the whole
// distance, the minor one by the carries out of bit 16 of max(|dx|, |dy|) additions of the
// fraction min/max (rounded down), which can be one less than its distance. Shared by every view
// that follows a cell.
struct Desvio {
  std::int64_t x = 0;
  std::int64_t y = 0;
  friend bool operator==(const Desvio&, const Desvio&) = default;
};
Desvio desvio_em_linha(std::int64_t dx, std::int64_t dy);

// The origin that centres a largura × altura view on (alvo_x, alvo_y), reached from (x, y) along
// a straight line in 16.16 fixed point (the minor axis moves by the carries out of bit 16), then
// kept inside the plane: 0..(128 on planes 0 and 1, else 64) - largura and 0..64 - altura. A
// view larger than its plane has no room to move: that coordinate becomes 0.
Origem passo_em_linha(std::int16_t x, std::int16_t y, std::int32_t alvo_x, std::int32_t alvo_y,
                      std::int32_t plano, std::int32_t largura, std::int32_t altura);

}  // namespace engine::rules::desenho
