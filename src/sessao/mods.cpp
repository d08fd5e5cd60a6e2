#include "sessao/mods.hpp"

namespace programa::sessao {

std::uint8_t evento_menu_mod(Sessao&, const SDL_Event&) {
  return 2;
}

bool menu_mod_por_tecla(Sessao&, const engine::Tecla&) {
  return false;
}

std::vector<std::string> desenhar_mods(Sessao&, Quadro&) {
  return {};
}

bool menu_mod_aberto(const Sessao&) {
  return false;
}

}  // namespace programa::sessao
