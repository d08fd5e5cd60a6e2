#pragma once
// The game's key value of an SDL key event.

#include <cstdint>

#include "atalhos/atalhos.hpp"

namespace programa::ajuda_ui {

// The key's name as SDL names the key code, with the Ctrl, Shift and Alt flags of `modificadores`.
engine::Tecla tecla_do_evento(std::int32_t codigo, std::uint16_t modificadores);

}  // namespace programa::ajuda_ui
