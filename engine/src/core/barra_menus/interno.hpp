#pragma once
// Arithmetic the bar's files share: 16-bit wrapping and the point-in-rectangle test.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/fonte.hpp"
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

// Fills (x0, y0)-(x1, y1), far edges exclusive, in one colour, within the surface and the clip.
// Row by row: the bar fills wide areas every frame.
inline void encher(formats::quadro::Quadro& q, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                   std::int64_t y1, std::uint8_t cor) {
  x0 = std::max<std::int64_t>(x0, 0);
  y0 = std::max<std::int64_t>(y0, 0);
  x1 = std::min(x1, static_cast<std::int64_t>(q.largura));
  y1 = std::min(y1, static_cast<std::int64_t>(q.altura));
  if (q.recorte) {
    x0 = std::max<std::int64_t>(x0, q.recorte->x0);
    y0 = std::max<std::int64_t>(y0, q.recorte->y0);
    x1 = std::min<std::int64_t>(x1, q.recorte->x1);
    y1 = std::min<std::int64_t>(y1, q.recorte->y1);
  }
  if (x0 >= x1) return;
  for (std::int64_t y = y0; y < y1; ++y) {
    std::fill_n(
        q.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * q.largura +
                                                       static_cast<std::size_t>(x0)),
        x1 - x0, cor);
  }
}

// The width of a text with every "&" removed, as `texto::sem_mnemonicos` would give it to the
// font; short texts are converted on the stack.
std::int64_t largura_sem_mnemonicos(const formats::fonte::Fonte& fonte, std::string_view texto);

}  // namespace engine::core::barra_menus
