#pragma once
// Speech balloons of the map views: a text split into lines at the two characters backslash and
// n and measured in 8-pixel columns, and the balloon drawn from small pixel-art pieces with the
// lines inside.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/base.hpp"
#include "formats/bytes.hpp"
#include "formats/fonte.hpp"
#include "formats/quadro.hpp"

namespace engine::core::baloes {

// Piece name to its rows, left to right: "#" ink, "o" background, anything else transparent.
using Pecas = std::map<std::string, std::vector<std::string>>;

struct TextoBalao {
  std::vector<Bytes> linhas;  // copies of the text's lines (Latin-1), so no view can dangle
  std::int32_t largura = 3;   // in 8-pixel columns, at least 3
  std::int32_t altura_linha = 0;
  std::int32_t altura = 0;        // offset of the bottom row of pieces
  std::int32_t altura_total = 0;  // how far above the speaker the balloon's top goes
  friend bool operator==(const TextoBalao&, const TextoBalao&) = default;
};

TextoBalao medir_texto(formats::Span texto, const formats::fonte::Fonte& fonte);

// The balloon with its top-left at (x, y), clipped to the surface and its clip; a piece missing
// from `pecas` is not drawn. The number of lines drawn.
std::size_t desenhar(formats::quadro::Quadro& quadro, const TextoBalao& balao,
                     const formats::fonte::Fonte& fonte, const Pecas& pecas, std::uint8_t cor_tinta,
                     std::uint8_t cor_fundo, std::int32_t x, std::int32_t y);

}  // namespace engine::core::baloes
