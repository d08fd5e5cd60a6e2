#pragma once
// RGB pictures: a surface turned into colours through a palette table, and their PNG encoding
// and decoding (8-bit RGB, no alpha).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/base.hpp"
#include "formats/bytes.hpp"
#include "formats/quadro.hpp"

namespace engine::formats::png {

using Rgb = std::array<std::uint8_t, 3>;

// An index past the palette table shows in this colour.
inline constexpr Rgb kForaDaPaleta{255, 0, 255};

struct ImagemRgb {
  std::size_t largura = 0;
  std::size_t altura = 0;
  Bytes pixels;  // three bytes per pixel, row-major

  Rgb pixel(std::size_t x, std::size_t y) const {
    const auto i = 3 * (y * largura + x);
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  friend bool operator==(const ImagemRgb&, const ImagemRgb&) = default;
};

// Every pixel of the surface through the table.
ImagemRgb rgb_do_quadro(const quadro::Quadro& quadro, std::span<const Rgb> tabela);

Resultado<Bytes> codificar(const ImagemRgb& imagem);
// Any PNG, converted to 8-bit RGB (alpha dropped over black).
Resultado<ImagemRgb> decodificar(Span bytes);

}  // namespace engine::formats::png
