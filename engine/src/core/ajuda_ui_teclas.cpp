/*
 * Builds a key value from a name and a modifier word; one bit of a pair is enough, so 0x0041 sets
 * both Ctrl and Shift.
 */
#include "core/ajuda_ui_teclas.hpp"

#include <utility>

namespace engine::core::ajuda_ui {

engine::Tecla tecla_com_modificadores(std::string nome, std::uint16_t modificadores) {
  return engine::Tecla{.tecla = std::move(nome),
               .ctrl = (modificadores & kModCtrl) != 0,
               .shift = (modificadores & kModShift) != 0,
               .alt = (modificadores & kModAlt) != 0};
}

}  // namespace engine::core::ajuda_ui
