#pragma once
// Shared by the help window's geometry, drawing and input: coordinates worked out in 64 bits and
// kept within the 16 or 32 bits they are stored in, rectangles built from them, and the 8-bit
// form of the configuration's texts.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "base/base.hpp"
#include "formats/quadro.hpp"
#include "formats/texto.hpp"

namespace engine::core::ajuda::interno {

using I64 = std::int64_t;
using formats::quadro::Retangulo;

inline std::int16_t em_16(I64 v) {
  return static_cast<std::int16_t>(std::clamp<I64>(v, std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
}

inline std::int32_t em_32(I64 v) {
  return static_cast<std::int32_t>(std::clamp<I64>(v, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

inline Retangulo ret(I64 x0, I64 y0, I64 x1, I64 y1) {
  return {em_16(x0), em_16(y0), em_16(x1), em_16(y1)};
}

// A configured rectangle whose far edges are inclusive, moved by (dx, dy).
inline Retangulo ret_inclusivo(const std::array<std::int16_t, 4>& r, I64 dx, I64 dy) {
  return ret(dx + r[0], dy + r[1], dx + r[2] + 1, dy + r[3] + 1);
}

inline bool dentro(const Retangulo& r, I64 x, I64 y) {
  return r.x0 <= x && x < r.x1 && r.y0 <= y && y < r.y1;
}

// A configuration text (UTF-8) as the 8-bit codes the game's fonts draw.
inline Bytes bytes(std::string_view texto) {
  return formats::texto::para_latin1(texto);
}

// Wraps a sum to the signed 16 bits the window system computes it in.
inline std::int16_t soma_16(I64 v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v)));
}

}  // namespace engine::core::ajuda::interno
