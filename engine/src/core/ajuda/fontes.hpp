#pragma once
// The game fonts as the help windows use them: the choice of a font by index with its fall-backs,
// and the metrics that lay out and place text (line height, ascent, extra spacing).

#include <cstdint>
#include <optional>
#include <span>

#include "formats/fonte.hpp"

namespace engine::core::ajuda {

using formats::fonte::Fonte;

// The Interface's font list; a slot is empty where its font failed to load.
using FontesJogo = std::span<const formats::fonte::FonteCarregada>;

// The slot `indice` when it holds a font, else the slot `padrao`, else the first font of the
// list; none when the list holds no font.
const Fonte* escolher_fonte(FontesJogo fontes, std::uint64_t indice, std::uint64_t padrao);

struct MetricasFonte {
  std::int32_t altura_linha = 16;
  std::int32_t ascendente = 13;
};

// A .FNT font: its height and ascent. A FONT resource: its strike height less one, and three
// quarters of that. Without a font: 16 and 13.
MetricasFonte metricas(const Fonte* fonte);

// The extra spacing a .FNT font adds to every character; 0 for a FONT resource.
std::int32_t espaco_extra(const Fonte& fonte);

}  // namespace engine::core::ajuda
