#pragma once
// Arithmetic the bar's files share: 16-bit wrapping and the point-in-rectangle test.

#include <algorithm>
#include <cstdint>

#include "formats/quadro.hpp"

namespace engine::core::barra_menus {

// Computed wide, narrowed to 16 bits with wrap-around, as the layout's sums are.
inline std::int16_t em_16(std::int64_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v)));
}

// Clamped into the 16-bit range, for fill rectangles whose ends lie past it.
inline std::int16_t limitado_16(std::int64_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -32768, 32767));
}

// Far edges exclusive.
inline bool dentro(formats::quadro::Retangulo r, std::int64_t x, std::int64_t y) {
  return r.x0 <= x && x < r.x1 && r.y0 <= y && y < r.y1;
}

// Fills (x0, y0)-(x1, y1), far edges exclusive, in one colour.
inline void encher(formats::quadro::Quadro& q, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                   std::int64_t y1, std::uint8_t cor) {
  q.preencher({limitado_16(x0), limitado_16(y0), limitado_16(x1), limitado_16(y1)}, cor, cor);
}

}  // namespace engine::core::barra_menus
