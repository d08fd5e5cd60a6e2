#pragma once
// Mod menus, mod keys and mod panels in the session.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "atalhos/atalhos.hpp"
#include "sessao/sessao.hpp"

namespace programa::sessao {

// Each registered menu's key: a key the game already uses goes to stderr as a conflict, any
// other to stdout as "[script] [{mod}] menu ... on the key ...". Nothing without scripts.
void listar_teclas_de_menus(const Sessao& sessao);
// An event for the open mod menu: 0 taken, 1 taken with a redraw, 2 no mod menu open.
std::uint8_t evento_menu_mod(Sessao& sessao, const SDL_Event& evento);
// The first registered menu bound to the key opens; true when one did.
bool menu_mod_por_tecla(Sessao& sessao, const engine::Tecla& tecla);
// The automation request "KEY" or "KEY#ITEM" (the text after "mod@").
Resultado<void> menu_mod_por_opcao(Sessao& sessao, std::string_view texto);
// The mods' panels and the open mod menu over the screen.
std::vector<std::string> desenhar_mods(Sessao& sessao, Quadro& quadro);
// Whether a mod menu is open.
bool menu_mod_aberto(const Sessao& sessao);

}  // namespace programa::sessao
