#pragma once
// The session's mouse clicks on the edit view, the map window and the window controls.

#include <cstdint>
#include <optional>

#include "sessao/sessao.hpp"

namespace programa::sessao {

// A double press on the edit view or a keyboard click at a screen point: the yellow ant's click
// command on the cell under it, logged; nothing off the cells.
void clique_no_mapa(Sessao& sessao, std::int32_t x, std::int32_t y, bool duplo);
// The pending single press, decided once its wait passed: a held click or a plain one.
void botao_segurado(Sessao& sessao, bool segurando);

// pending: the clicks below are the mouse issue's; until it lands they take nothing.
// The pending clicks on the map window, once a turn.
void clique_em_janela(Sessao& sessao);
// The icon pop-up of a user button under the point; true when it opened.
bool clique_em_controle(Sessao& sessao, std::int32_t x, std::int32_t y);
// The function of the user button under the point.
std::optional<std::uint16_t> funcao_botao_no_ponto(Sessao& sessao, std::int32_t x, std::int32_t y);
// A scent-map button of the strip; true when one was hit.
bool clique_modo_mapa(Sessao& sessao, std::int32_t x, std::int32_t y);
// The navigation action of a frame arrow or strip button under the point; 255 none.
std::uint8_t acao_de_rolagem_no_ponto(Sessao& sessao, std::int32_t x, std::int32_t y);

}  // namespace programa::sessao
