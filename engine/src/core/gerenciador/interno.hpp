#pragma once
// Arithmetic shared by the window manager's files.

#include <cstdint>

#include "formats/quadro.hpp"

namespace engine::core::gerenciador {

// Coordinates are 16-bit and wrap: sums are taken wide, then narrowed.
constexpr std::int16_t w16(std::int64_t v) {
  return static_cast<std::int16_t>(v);
}

// x0 <= x < x1 and y0 <= y < y1.
constexpr bool contem(const formats::quadro::Retangulo& r, std::int64_t x, std::int64_t y) {
  return r.x0 <= x && x < r.x1 && r.y0 <= y && y < r.y1;
}

}  // namespace engine::core::gerenciador
