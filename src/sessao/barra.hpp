#pragma once
// The menu bar in the running game: its event stop, the bar block drawn above the composed
// picture, and its modal boxes' timers.

#include <SDL.h>

#include <cstdint>

#include "base/base.hpp"
#include "menus_ui/menus_ui.hpp"
#include "sessao/sessao.hpp"

namespace programa::sessao {

// pending: the running game's menu bar (menus_ui::tratar_evento, desenhar_barra_menus,
// executar_comando, desenhar_sobre_ou_status, the about box's Pisca) is the running-game menu
// issue's. Until it lands the bar block has no rows: every event is handed back unchanged, the
// frame is the picture itself, no box is shown and the bar is never in use.
menus_ui::RespostaMenu evento_barra(Sessao& sessao, const SDL_Event& evento, bool bloqueado);
// Runs a menu command; true ends the game.
bool executar_comando_menu(Sessao& sessao, menus_ui::bm::ComandoMenu comando);
// The rows of the bar block above the picture.
std::int32_t altura_barra(const Sessao& sessao);
// The frame: the bar block above the picture (`largura` × `altura` RGB).
engine::Bytes desenhar_barra(const Sessao& sessao, engine::Bytes picture, std::uint32_t largura,
                             std::uint32_t altura, bool ativa);
// The about box's or status window's turn: true when it must be composed again.
bool caixas_da_barra(Sessao& sessao);
// The bar is in use, or one of its boxes is shown.
bool barra_ativa(const Sessao& sessao);
bool caixa_da_barra_mostrada(const Sessao& sessao);
// The main window's frame became bordered or not: the system pseudo-menu's Restore and Maximize
// items follow it.
void seguir_borda(Sessao& sessao, bool com_borda);

}  // namespace programa::sessao
