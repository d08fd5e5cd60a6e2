#pragma once
// The session's mouse clicks on the edit view, the map window and the window controls.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/janela/janela.hpp"
#include "sessao/sessao.hpp"

namespace programa::sessao {

// The status strip's template placed on the screen.
engine::formats::janela::JanelaNaTela faixa_na_tela(const Sessao& sessao);
// The names of the big window's strip objects under the point, in template order: the yard
// window's while it is the active big window, else the status strip's.
std::vector<std::string> nomes_no_ponto(const Sessao& sessao, std::int32_t x, std::int32_t y);

// The edit view centred on a cell; the rules hear of it when it moved.
void centrar_vista(Sessao& sessao, std::int32_t cx, std::int32_t cy);

// A double press on the edit view or a keyboard click at a screen point: the yellow ant's click
// command on the cell under it, logged; nothing off the cells.
void clique_no_mapa(Sessao& sessao, std::int32_t x, std::int32_t y, bool duplo);
// The pending single press, decided once its wait passed: a held click or a plain one; the
// yellow ant's menu opens at the press point, the exam window shows the cell.
void botao_segurado(Sessao& sessao, bool segurando);
// The yellow ant's pop-up for its state at the point plus the menu's offset; a failure logs
// "yellow ant menu: {}" and keeps the open pop-up.
void abrir_popup_em(Sessao& sessao, std::int32_t x, std::int32_t y);
// The pending clicks on the map window, once a turn: a Shift click commands the yellow ant, a
// plain one centres the edit view (a double one also raises the edit window).
void clique_em_janela(Sessao& sessao);
// The icon pop-up of a user button under the point; true when it opened ("icon menu: {}" on a
// failure).
bool clique_em_controle(Sessao& sessao, std::int32_t x, std::int32_t y);
// The function of the user button under the point.
std::optional<std::uint16_t> funcao_botao_no_ponto(Sessao& sessao, std::int32_t x, std::int32_t y);
// A scent-map button of the strip; true when one was hit ("map: mode {}").
bool clique_modo_mapa(Sessao& sessao, std::int32_t x, std::int32_t y);
// The navigation action of a frame arrow or strip button under the point; 255 none.
std::uint8_t acao_de_rolagem_no_ponto(Sessao& sessao, std::int32_t x, std::int32_t y);

}  // namespace programa::sessao
