#pragma once
// The menu bar in the running game: the first stop of every input event, its about box and
// status window, the 32 menu commands and the bar block drawn above the composed screen.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/base.hpp"
#include "formats/quadro.hpp"
#include "menus_ui/menus_ui.hpp"
#include "sessao/sessao.hpp"

namespace programa::menus_ui {

// Milliseconds since the bar was built.
std::uint64_t agora_ms(const bm::BarraMenus& bar);

// The about box or the status window is shown.
bool caixa_aberta(const bm::BarraMenus& bar);

// The event stop; `modal`: a dialog or another element of the session holds the input. Mouse
// events handed back have the bar block's height taken off their y.
RespostaMenu tratar_evento(sessao::Sessao& sessao, const SDL_Event& evento, bool modal);

// Logs "menu: {name}" and carries the command out (in help pick mode: the help of its first
// item instead). `caminho`: where Save and Save As write without asking. Always false.
bool executar_comando(sessao::Sessao& sessao, bm::ComandoMenu comando,
                      const std::optional<std::filesystem::path>& caminho = std::nullopt);

// The bar's marks from the game.
bm::MarcasMenu marcas_da_partida(const sessao::Sessao& sessao);

// The frame: the bar block over `fundo` (the composed screen's RGB).
engine::Bytes desenhar_barra_menus(const sessao::Sessao& sessao,
                                   std::span<const std::uint8_t> fundo, bool janela_ativa);

// The about box or status window over the screen; the drawing's warnings (its error as one).
std::vector<std::string> desenhar_sobre_ou_status(const sessao::Sessao& sessao,
                                                  engine::formats::quadro::Quadro& quadro);

// Closes the about box (the game's pause given back) and hides the status window.
void fechar_caixas(sessao::Sessao& sessao);

}  // namespace programa::menus_ui
