#pragma once
// The session's side of the game windows: presses, drags, releases and keys fed to the window
// manager, the events it hands back applied, windows shown on request.

#include <cstdint>
#include <string_view>
#include <utility>

#include "sessao/sessao.hpp"

namespace programa::sessao {

// Result codes of a press on the windows: a line-scroll code 0..3, done, no window hit, the edit
// window's client area, the yard window's client area.
inline constexpr std::uint8_t JANELA_FEITO = 11;
inline constexpr std::uint8_t JANELA_NENHUMA = 12;
inline constexpr std::uint8_t JANELA_EDICAO = 13;
inline constexpr std::uint8_t JANELA_QUINTAL = 14;

// pending: the window actions below are the mouse issue's; until it lands a press hits no
// window, drags and releases change nothing and no window key is used.
std::uint8_t pressionar_em_janelas(Sessao& sessao, std::int32_t x, std::int32_t y, bool duplo);
bool arrastar_em_janelas(Sessao& sessao, std::int32_t x, std::int32_t y);
bool soltar_em_janelas(Sessao& sessao, std::int32_t x, std::int32_t y);
bool levantar_janela_no_ponto(Sessao& sessao, std::int32_t x, std::int32_t y);
bool tecla_de_janela(Sessao& sessao, std::string_view nome, bool ctrl, bool shift, bool alt);
// (found, index) of a bookmark button under the point.
std::pair<bool, std::uint8_t> marcador_no_ponto(Sessao& sessao, std::int32_t x, std::int32_t y);
void escolher_no_popup(Sessao& sessao, std::int32_t x, std::int32_t y, bool shift);
// The window manager is moving or sizing a window, dragging a thumb, or has a system menu open.
bool gerenciador_ocupado(const Sessao& sessao);

}  // namespace programa::sessao
