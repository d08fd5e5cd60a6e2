#pragma once
// Help in the running game: the help contexts and the game's cursors read with the session, the
// help window opened at a context in a window manager of its own, its mouse and keys, the help
// keys, pick mode (the next press opens the help of what it hits), the help buttons of the big
// windows and of the game windows, and the SDL cursors made from the executable's cursors.

#include <SDL.h>

#include <cstdint>

#include "atalhos/atalhos.hpp"
#include "base/base.hpp"
#include "core/gerenciador/gerenciador.hpp"
#include "formats/ne.hpp"
#include "recursos/recursos.hpp"
#include "sessao/sessao.hpp"

namespace programa::ajuda_ui {

using sessao::Sessao;

// Answers of `tecla_de_ajuda`.
inline constexpr std::uint8_t TECLA_INDICE = 0;
inline constexpr std::uint8_t TECLA_ALTERNAR = 1;
inline constexpr std::uint8_t TECLA_SAIR = 2;
inline constexpr std::uint8_t TECLA_NENHUMA = 255;

// ajuda_contexto.json (its error fails the session) and the cursors of the executable it names;
// cursors that cannot be read log "cursores: {}" and leave the map empty.
engine::Resultado<sessao::EstadoAjuda> carregar_contexto_ajuda(
    const engine::recursos::Recursos& recursos);

// Loads the help on first use ("help: {}" on standard error when it cannot), shows the topic of
// `contexto` (the index topic when the file lacks it) and gives the help the focus.
void abrir_ajuda(Sessao& sessao, std::uint32_t contexto);
// Flips pick mode; logs "help mode on" or "help mode off".
void alternar_modo_ajuda(Sessao& sessao);
// A press in pick mode; true when pick mode was on (the press is taken).
bool clique_modo_ajuda(Sessao& sessao, std::int32_t x, std::int32_t y);
// A help button of the big window's strip; true when one was hit.
bool botao_de_ajuda_no_ponto(Sessao& sessao, std::int32_t x, std::int32_t y);
// A help object of the top game window; true when one was hit.
bool botao_de_janela_no_ponto(Sessao& sessao, std::int32_t x, std::int32_t y);
// A press on the shown help window or what floats over it; true when it was the help's.
bool clique_na_ajuda(Sessao& sessao, std::int32_t x, std::int32_t y, bool duplo);
// A release for the help's window manager while it moves, sizes or has a button down.
bool soltar_na_ajuda(Sessao& sessao, std::int32_t x, std::int32_t y);
// The wheel over the shown help scrolls it; true when it did.
bool roda_na_ajuda(Sessao& sessao, std::int32_t x, std::int32_t y, std::int32_t passos);
// The point belongs to the shown, unminimized help.
bool ponto_na_ajuda(const Sessao& sessao, std::int32_t x, std::int32_t y);
// An event of the help's window manager: closed, minimized; then the help follows its window.
void tratar_evento_janela_ajuda(Sessao& sessao,
                                engine::core::gerenciador::EventoGerenciador::Tipo tipo);
// TECLA_INDICE, TECLA_ALTERNAR, TECLA_SAIR or TECLA_NENHUMA; Ctrl or Alt never match.
std::uint8_t tecla_de_ajuda(const Sessao& sessao, const engine::Tecla& tecla);

// The help is shown, has the focus and its window is not minimized.
bool ajuda_com_foco(const Sessao& sessao);
// The help is shown and its window not minimized.
bool ajuda_visivel(const Sessao& sessao);
// A key for the shown, focused help; true when it took the key.
bool tecla_na_ajuda(Sessao& sessao, const engine::Tecla& tecla);
// The help keys (index, pick-mode toggle, leave); true when one took the key.
bool teclas_de_ajuda(Sessao& sessao, const engine::Tecla& tecla);
// The help's window manager is busy and took the motion.
bool mover_na_ajuda(Sessao& sessao, std::int32_t x, std::int32_t y);
// The shown help and its manager's overlays over the screen.
void desenhar_ajuda(const Sessao& sessao, engine::formats::quadro::Quadro& quadro);

// One cursor of the executable as an SDL colour cursor, or SDL's error text.
engine::Resultado<SDL_Cursor*> criar_cursor(const engine::formats::ne::CursorNe& cursor);
// The RGBA pixels `criar_cursor` builds: AND 1 XOR 0 transparent, AND 0 XOR 1 white, the other
// two (the inverting pixel too) opaque black.
engine::Bytes pixels_do_cursor(const engine::formats::ne::CursorNe& cursor);

}  // namespace programa::ajuda_ui
