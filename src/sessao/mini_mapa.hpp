#pragma once
// The mini map in the session: opened by its strip button, fed the events while open, closed.

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "sessao/sessao.hpp"

namespace programa::sessao {

// Answers of `mini_mapa_evento`.
inline constexpr std::uint8_t MINI_TOMADO = 0;
inline constexpr std::uint8_t MINI_REDESENHAR = 1;
inline constexpr std::uint8_t MINI_FECHADO = 2;

// While the mini map is open it takes every event: a press or drag on its map centres the edit
// view, a press outside closes it, the release of the opening press on its map opens the map
// window (or shows the yard window). MINI_FECHADO when it is not open.
std::uint8_t mini_mapa_evento(Sessao& sessao, const SDL_Event& evento);
// A press on the mini map's strip button opens it, pausing the game; true when it did.
bool abrir_mini_mapa_em(Sessao& sessao, std::int32_t x, std::int32_t y);
// Closes it and puts the pause back as it was; logs "mini map closed".
void fechar_mini_mapa(Sessao& sessao);
// The mini-map button's screen rectangle in the status strip.
std::optional<Retangulo> botao_do_mini_mapa(const Sessao& sessao);

}  // namespace programa::sessao
