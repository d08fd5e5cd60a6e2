#pragma once
// The arithmetic of a scroll bar: which part lies under a point, where the thumb stands for a
// position and which position a dragged thumb stands for. Draws nothing, keeps no state.

#include <cstdint>
#include <optional>

#include "formats/quadro.hpp"

namespace engine::core::rolagem {

using formats::quadro::Retangulo;

enum class ParteBarra : std::uint8_t {
  seta_inicio,
  pagina_antes,
  polegar,
  pagina_depois,
  seta_fim
};

// `c` is the arrow size: each arrow covers c + 1 pixels at its end of the bar. `p` is the point's
// coordinate along the bar's axis.
ParteBarra zona_barra(Retangulo barra, bool horizontal, std::int32_t c, std::int32_t posicao,
                      std::int32_t maximo, std::int32_t p);
// The thumb start for the position; none without a maximum or room for a thumb.
std::optional<std::int32_t> posicao_polegar(Retangulo barra, bool horizontal, std::int32_t c,
                                            std::int32_t posicao, std::int32_t maximo);
// The position a thumb starting at `inicio` stands for, in [0, maximo].
std::int32_t valor_do_polegar(Retangulo barra, bool horizontal, std::int32_t c, std::int32_t maximo,
                              std::int32_t inicio);

}  // namespace engine::core::rolagem
