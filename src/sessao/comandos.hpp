#pragma once
// The session's commands: user buttons, the yard window and its modes, the named controls of the
// two big windows, clicks on the yard map and its once-a-turn upkeep.

#include <cstdint>

#include "sessao/sessao.hpp"
#include "util.hpp"

namespace programa::sessao {

// A user button's function code: 0 done, 1 save asked, 2 no action.
std::uint8_t executar_comando(Sessao& sessao, std::uint16_t codigo);
// The menu command Map: the yard window shown when it is open, else the map window.
void alternar_edicao(Sessao& sessao);
// A yard action; "yard: {action} (mode {})" is logged.
void aplicar_modo(Sessao& sessao, engine::AcaoQuintal acao, bool de_menu);
// The yard window's opening key while it is closed: the map window opens ("map opened (mode
// {})").
void abrir_mapa_por_tecla(Sessao& sessao);
// TOMADO or NAO_TOMADO, or an `Escolha` value.
std::uint8_t clique_em_controle_de_janela(Sessao& sessao, std::int32_t x, std::int32_t y);
void clique_no_quintal(Sessao& sessao, std::int32_t x, std::int32_t y, bool duplo, bool shift);
// The pending queen placement and the transfer check; true when the yard window was shown.
bool manter_quintal(Sessao& sessao);
// The yard window drawn where the window manager keeps it.
void posicionar_quintal(Sessao& sessao);

}  // namespace programa::sessao
