#pragma once
// The game run's share of the player's preferences: read at the start of a run and put into the
// new game.

#include "core/partida/partida.hpp"
#include "opcoes/opcoes.hpp"

namespace programa::ajuda_ui {

// Reads the preferences of `opcoes` (the preferences file, else the WIN.INI import) and puts them
// into the game: the six option states unless `carregado`, the user buttons always.
// pending: takes the session (and fills its help window placement) once the session exists.
void carregar_preferencias(engine::core::partida::Partida& partida, const Opcoes& opcoes,
                           bool carregado);

}  // namespace programa::ajuda_ui
