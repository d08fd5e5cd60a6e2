#pragma once
// The menu bar in the running game: its event stop, the bar block drawn above the composed
// picture, and its modal boxes' timers.

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "base/base.hpp"
#include "menus_ui/menus_ui.hpp"
#include "sessao/sessao.hpp"

namespace programa::sessao {

// The event stop of the menu bar, before everything else of the main loop.
menus_ui::RespostaMenu evento_barra(Sessao& sessao, const SDL_Event& evento, bool bloqueado);
// Runs a menu command (Save and Save As write to `caminho` when given); true ends the game.
bool executar_comando_menu(Sessao& sessao, menus_ui::bm::ComandoMenu comando,
                           const std::optional<fs::path>& caminho = std::nullopt);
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
