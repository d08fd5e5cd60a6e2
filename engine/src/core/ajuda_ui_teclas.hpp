#pragma once
// A key event as the game's key value, without the window system: the key's name and the
// modifier word give the name with the Ctrl, Shift and Alt flags.

#include <cstdint>
#include <string>

#include "atalhos/atalhos.hpp"

namespace engine::core::ajuda_ui {

// Modifier bits of the event's word (left and right of each key); no other modifier counts.
inline constexpr std::uint16_t kModShift = 0x0003;
inline constexpr std::uint16_t kModCtrl = 0x00C0;
inline constexpr std::uint16_t kModAlt = 0x0300;

// The game's key record (not the help keys' record of the same name in this namespace).
engine::Tecla tecla_com_modificadores(std::string nome, std::uint16_t modificadores);

}  // namespace engine::core::ajuda_ui
