#pragma once
// The two text primitives of menus: a text with its mnemonic underlined, and the same text grayed.

#include <cstdint>
#include <string_view>

#include "formats/fonte.hpp"
#include "formats/quadro.hpp"

namespace engine::core::barra_menus {

// Every "&" removed, top-left at (x, y), one font line high; the character after the first "&"
// underlined just under the baseline.
void desenhar_texto_com_atalho(formats::quadro::Quadro& quadro, const formats::fonte::Fonte& fonte,
                               std::string_view texto, std::int16_t x, std::int16_t y,
                               std::uint8_t cor, std::uint8_t cor_fundo);
// The same text as a checkerboard of `cor` (x + y even) and `cor_fundo` (odd). Palette index 254
// is the marker it repaints inside the text's box.
void desenhar_texto_desabilitado(formats::quadro::Quadro& quadro,
                                 const formats::fonte::Fonte& fonte, std::string_view texto,
                                 std::int16_t x, std::int16_t y, std::uint8_t cor,
                                 std::uint8_t cor_fundo);

}  // namespace engine::core::barra_menus
