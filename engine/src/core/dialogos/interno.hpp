#pragma once
// Helpers shared by the dialog files: 16-bit wrapping, corner rectangles and clipped pixels.

#include <algorithm>
#include <cstdint>

#include "formats/quadro.hpp"

namespace engine::core::dialogos::interno {

using formats::quadro::Quadro;
using formats::quadro::Retangulo;

// Dialog coordinates are 16-bit: sums wrap.
inline std::int16_t s16(std::int64_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v)));
}

inline Retangulo ret(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  return {s16(x0), s16(y0), s16(x1), s16(y1)};
}

inline void encher(Quadro& q, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                   std::uint8_t cor) {
  q.preencher(ret(x0, y0, x1, y1), cor, cor);
}

// Corners inclusive.
inline void contorno(Quadro& q, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                     std::uint8_t cor) {
  q.contorno(ret(x0, y0, x1, y1), cor);
}

inline void linha(Quadro& q, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                  std::uint8_t cor) {
  q.linha(s16(x0), s16(y0), s16(x1), s16(y1), cor);
}

// The part of the surface that drawing may touch: its size and the clip.
using Alcance = formats::quadro::AreaGravavel;

inline Alcance alcance(const Quadro& q) {
  return formats::quadro::area_gravavel(q);
}

inline std::uint8_t& pixel(Quadro& q, std::int64_t x, std::int64_t y) {
  return q.pixels[static_cast<std::size_t>(y) * q.largura + static_cast<std::size_t>(x)];
}

}  // namespace engine::core::dialogos::interno
