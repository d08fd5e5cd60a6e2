#pragma once
// The interactive game: the game window with its renderer and frame texture and the sound, and
// the turns run until the player quits. Each turn routes every pending event, notes whether the
// window is active, runs the timers, advances the game by the real time that passed, takes the
// rules' requests for the log and the sound, composes the screen when something asked for it,
// keeps the window title in step and presents. A turn ends at the pacer's deadline; a turn that
// composed nothing and met no window event presents nothing, and a minimized or hidden window
// waits for its events instead of spinning.

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "base/base.hpp"
#include "core/avisos/avisos.hpp"
#include "core/repeticao_botao.hpp"
#include "formats/ne.hpp"
#include "opcoes/opcoes.hpp"
#include "sessao/sessao.hpp"

namespace programa::ajuda_ui {

using sessao::Sessao;

// The loop's outside world; an empty member takes SDL's (event queue, keyboard, mouse and window
// state, presenting), the steady clock and the thread's sleep.
struct AmbienteLaco {
  // The next pending event; false when none is left.
  std::function<bool(SDL_Event&)> proximo_evento;
  // The next event, waiting at most the time given; false when none came.
  std::function<bool(SDL_Event&, std::chrono::milliseconds)> esperar_evento;
  std::function<std::chrono::nanoseconds()> relogio;
  std::function<void(std::chrono::nanoseconds)> dormir;
  std::function<void(SDL_Renderer*)> apresentar;
  std::function<bool(SDL_Scancode)> tecla_abaixo;
  std::function<std::uint32_t()> botoes_mouse;  // SDL_BUTTON masks
  std::function<std::uint32_t(SDL_Window*)> bandeiras_janela;
  // Told at the end of every turn, for a test to look at the window.
  std::function<void(SDL_Window*, const Sessao&)> fim_do_turno;
};

struct Ponteiro {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// The loop's own state, for one run of the loop.
struct EstadoLaco {
  Ponteiro ponteiro;
  bool redesenhar = true;      // the first turn always composes
  bool evento_janela = false;  // this turn met a window event: it presents
  std::optional<bool> ativa;
  bool minimizada = false;
  engine::core::controles::RepeticaoBotao repeticao;
  // The held line-scroll key's scancode, and whether Ctrl was held at its press.
  std::optional<std::pair<SDL_Scancode, bool>> tecla_repetida;
  // The last keyboard click's button and instant.
  std::optional<std::pair<std::uint8_t, std::chrono::nanoseconds>> ultimo_clique_teclado;
  std::chrono::nanoseconds inicio{};
  std::chrono::nanoseconds instante_anterior{};
  std::optional<engine::core::avisos::TextoFaixa> faixa_anterior;
  std::string titulo_anterior;
  bool vitoria_visivel = false;
  std::optional<bool> com_borda;  // the emulated frame's border, as last seen
  // The game cursor in use; none is the system arrow.
  std::optional<std::string> cursor_atual;
  // The cursors with a screen-inverting pixel, which the loop paints into the frame itself.
  std::map<std::string, engine::formats::ne::CursorNe> cursores_desenhados;
};

// The cursor that should show: none (the arrow) over the help, while something modal is up or
// over the screen's overlays; else the help's pick-mode cursor, else the experimental tool's over
// the edit window's client area.
std::optional<std::string> cursor_desejado(const Sessao& sessao, Ponteiro ponteiro);
// A cursor with a pixel whose AND and XOR bits are both set (one SDL cannot show).
bool cursor_inversor(const engine::formats::ne::CursorNe& cursor);
// The cursor painted into an RGB picture of `largura` × `altura` with its hot spot at the
// pointer: AND 0 black or white, AND 1 XOR 1 inverted (light and dark grey swap).
void pintar_cursor(engine::Bytes& rgb, std::uint32_t largura, std::uint32_t altura,
                   const engine::formats::ne::CursorNe& cursor, Ponteiro ponteiro);

// Runs the game on `sessao`, which the loop may replace (a new game); it returns when the player
// quits or the automation time ran out, or with the first error that stopped it.
engine::Resultado<void> laco_principal(Sessao& sessao, const std::string& titulo_base,
                                       const Opcoes& opcoes, bool primeira_musica,
                                       AmbienteLaco ambiente = {});

// A new game of type `tipo` (0 tutorial .. 3 experimental) generated from the running game's
// random words, with the running session's windows, options and buttons carried over; logs
// "new game {type} with R = {word}".
engine::Resultado<Sessao> novo_jogo_do_tipo(Sessao& sessao, std::uint8_t tipo,
                                            const Opcoes& opcoes);

}  // namespace programa::ajuda_ui
