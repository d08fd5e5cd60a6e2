#pragma once
// The launcher's own window: SDL brought up for it alone, a 640 x 480 logical screen scaled to
// the display, SDL events turned into edits and actions, the screen drawn at every idle turn, and
// SDL let go again before it returns.

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "base/base.hpp"
#include "launcher/acao.hpp"
#include "launcher/entrada.hpp"
#include "launcher/estado.hpp"

namespace programa::launcher {

// The loop's outside world; an empty member takes SDL's event queue, the steady clock, the
// thread's sleep and the display's usable area.
struct AmbienteLauncher {
  std::function<bool(SDL_Event&)> proximo_evento;
  std::function<std::chrono::nanoseconds()> relogio;
  std::function<void(std::chrono::nanoseconds)> dormir;
  std::function<std::optional<SDL_Rect>()> area_util;
  // Called with each frame drawn, before it is presented.
  std::function<void(SDL_Window*, SDL_Renderer*)> ao_desenhar;
};

// The integer scale of the window for a usable display area (1 without one).
std::uint32_t escala_da_tela(const std::optional<SDL_Rect>& area_util);
// The window's size at that scale, at most 1280 x 960.
std::pair<int, int> tamanho_da_janela(std::uint32_t escala);

// The editing key of an SDL key code, if it is one.
std::optional<TeclaLauncher> tecla_do_codigo(SDL_Keycode codigo);
// One SDL event: its edit of the state or its action.
ResultadoAcao tratar_evento(EstadoLauncher& estado, const SDL_Event& evento);

// Runs the window until Play or Quit (never `Continuar`), or SDL's error text. With
// `mensagem_inicial` the status line starts as that error; with `jogar_apos_ms` Play is pressed
// once that many milliseconds have passed, and again at every turn while it is refused.
engine::Resultado<ResultadoAcao> executar(EstadoLauncher& estado,
                                          const std::optional<std::string>& mensagem_inicial,
                                          std::optional<std::uint64_t> jogar_apos_ms,
                                          AmbienteLauncher ambiente = {});

}  // namespace programa::launcher
