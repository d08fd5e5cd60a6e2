/*
 * Defines two text-drawing functions for the menu bar, both with empty bodies, so calling either
 * one leaves the surface as it was and uses none of the arguments.
 */
#include "core/barra_menus.hpp"

namespace engine::core::barra_menus {

// pending: drawing lands with the next commit.
void desenhar_texto_com_atalho(formats::quadro::Quadro&, const formats::fonte::Fonte&,
                               std::string_view, std::int16_t, std::int16_t, std::uint8_t,
                               std::uint8_t) {}
void desenhar_texto_desabilitado(formats::quadro::Quadro&, const formats::fonte::Fonte&,
                                 std::string_view, std::int16_t, std::int16_t, std::uint8_t,
                                 std::uint8_t) {}

}  // namespace engine::core::barra_menus
