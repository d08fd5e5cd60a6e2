#pragma once
// The cheat input of the running game: typed letters into the ring, and a completed code's
// effect applied with its requests run at once.

#include <cstdint>
#include <string_view>

#include "core/partida/partida.hpp"

namespace engine::core::trapacas {

// The key by the platform's name ("A".."Z", "Return", "Keypad Enter", ...) and whether Shift is
// held; the index of the effect applied (0..25), or 255 when none was.
std::uint8_t tecla_trapaca(partida::Partida& partida, std::string_view nome_tecla, bool shift);

}  // namespace engine::core::trapacas
