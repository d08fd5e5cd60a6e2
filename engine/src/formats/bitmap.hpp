#pragma once
// The game's bitmaps: plain or LZSS-packed objects in three pixel layouts, decoded to one palette
// index (0..15) per pixel.

#include <cstddef>

#include "base/base.hpp"
#include "formats/bytes.hpp"

namespace engine::formats::bitmap {

struct Bitmap {
  Bytes pixels;  // largura * altura bytes, rows top first
  std::size_t largura = 0;
  std::size_t altura = 0;
};

Resultado<Bitmap> decodificar(Span bytes);
Resultado<Bitmap> decodificar_vec(Bytes bytes);

}  // namespace engine::formats::bitmap
