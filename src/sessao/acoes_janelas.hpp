#pragma once
// The session's side of the game windows: presses, drags, releases and keys fed to the window
// manager, the events it hands back applied, windows shown on request, the exam window filled,
// the bookmark buttons found and a choice in the open pop-up menu carried out.

#include <cstdint>
#include <string_view>
#include <utility>

#include "core/gerenciador/gerenciador.hpp"
#include "rules/experimental/celulas.hpp"
#include "sessao/sessao.hpp"

namespace programa::sessao {

// Result codes of a press on the windows: a line-scroll code 0..3, done, no window hit, the edit
// window's client area, the yard window's client area.
inline constexpr std::uint8_t JANELA_FEITO = 11;
inline constexpr std::uint8_t JANELA_NENHUMA = 12;
inline constexpr std::uint8_t JANELA_EDICAO = 13;
inline constexpr std::uint8_t JANELA_QUINTAL = 14;

// An event of the window manager applied: the edit window's scrolling, a raise, a press in a
// client area, a close. One of the codes above.
std::uint8_t evento_de_janela(Sessao& sessao, const engine::core::gerenciador::EventoGerenciador& e);
std::uint8_t pressionar_em_janelas(Sessao& sessao, std::int32_t x, std::int32_t y, bool duplo);
// A motion while the manager drags or has a system menu open; true when something changed.
bool arrastar_em_janelas(Sessao& sessao, std::int32_t x, std::int32_t y);
// A release; true when the manager was busy.
bool soltar_em_janelas(Sessao& sessao, std::int32_t x, std::int32_t y);
// A right press: a drag cancelled, else the window under the point raised; true when the point
// is in the edit window's client area.
bool levantar_janela_no_ponto(Sessao& sessao, std::int32_t x, std::int32_t y);
// The manager's own keys, then janelas.json's window keys; true when the key was used.
bool tecla_de_janela(Sessao& sessao, std::string_view nome, bool ctrl, bool shift, bool alt);
// Closes a window; the yard window's place is closed as the map window's, view on the surface.
void fechar_janela(Sessao& sessao, std::int16_t id);
void mostrar_quintal(Sessao& sessao);
void quintal_para_mapa(Sessao& sessao);
void mostrar_info(Sessao& sessao);
void mostrar_mapa(Sessao& sessao);
// The exam window placed beside the cell and filled; "Examine ({x}, {y}): ..." logged.
void examinar_celula(Sessao& sessao, const engine::rules::experimental::ExameCelula& registro);
// (found, index) of a bookmark button under the point.
std::pair<bool, std::uint8_t> marcador_no_ponto(Sessao& sessao, std::int32_t x, std::int32_t y);
// The open pop-up closes; the item under the point runs: a yellow-ant command, or the icon
// menu's function for its button.
void escolher_no_popup(Sessao& sessao, std::int32_t x, std::int32_t y, bool shift);
// The window manager is moving or sizing a window, dragging a thumb, or has a system menu open.
bool gerenciador_ocupado(const Sessao& sessao);

}  // namespace programa::sessao
