#pragma once
// The mini map in the session: opened by its strip button, fed the events while open, closed.

#include <SDL.h>

#include <cstdint>

#include "sessao/sessao.hpp"

namespace programa::sessao {

// pending: the mini map's handlers are the mouse issue's; until it lands the mini map never
// opens and takes no event.
// 0 taken, 1 taken with a redraw, 2 not taken.
std::uint8_t mini_mapa_evento(Sessao& sessao, const SDL_Event& evento);
// A press on the mini map's strip button opens it; true when it did.
bool abrir_mini_mapa_em(Sessao& sessao, std::int32_t x, std::int32_t y);

}  // namespace programa::sessao
