#pragma once
// One input event of a turn routed through the fixed chain of stops: the coordinates, the menu
// bar, quitting, the held pop-ups, the mini map, the mod menu, the dialog, the notices, then by
// its kind the help, the windows, the map views and the keys. The first stop that takes it ends
// its journey.

#include <SDL.h>

#include <cstdint>

#include "ajuda_ui/laco.hpp"
#include "base/base.hpp"
#include "core/apresentacao.hpp"
#include "opcoes/opcoes.hpp"
#include "som/som.hpp"

namespace programa::ajuda_ui {

// What the routing works on during a turn.
struct ContextoLaco {
  Sessao& sessao;
  EstadoLaco& estado;
  const Opcoes& opcoes;
  const AmbienteLaco& ambiente;
  const engine::core::video::EstadoVideo& video;
  SDL_Window* janela = nullptr;
  som::Som& som;
};

enum class SaidaRota : std::uint8_t { seguir, sair };

// Routes one event; `sair` ends the loop without an error (the rest of the turn's events are
// dropped), an error ends it with that error.
engine::Resultado<SaidaRota> rotear_evento(ContextoLaco& laco, const SDL_Event& evento);

// Something modal is up: a dialog, a notice, a pop-up or mod menu, the chooser, the tools menu,
// a held exam point, the mini map or the caste pop-up.
bool algo_modal(const Sessao& sessao);

}  // namespace programa::ajuda_ui
