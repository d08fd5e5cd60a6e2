#pragma once
// Mod menus, mod keys and mod panels in the session.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "atalhos/atalhos.hpp"
#include "sessao/sessao.hpp"

namespace programa::sessao {

// pending: the mod menus and panels are the yard-window and commands issue's; until it lands no
// mod menu opens and nothing is drawn.
// An event for the open mod menu: 0 taken, 1 taken with a redraw, 2 not taken.
std::uint8_t evento_menu_mod(Sessao& sessao, const SDL_Event& evento);
// The mod menu bound to the key; true when it opened.
bool menu_mod_por_tecla(Sessao& sessao, const engine::Tecla& tecla);
// The mods' panels and the open mod menu over the screen.
std::vector<std::string> desenhar_mods(Sessao& sessao, Quadro& quadro);
// Whether a mod menu is open.
bool menu_mod_aberto(const Sessao& sessao);

}  // namespace programa::sessao
