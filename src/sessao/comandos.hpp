#pragma once
// The session's commands: user buttons, the yard window and its modes, the named controls of the
// two big windows, clicks on the yard map and its once-a-turn upkeep.

#include <cstdint>

#include "sessao/sessao.hpp"
#include "util.hpp"

namespace programa::sessao {

// pending: the commands below are the yard-window and commands issue's; until it lands a
// control click is not taken and the yard window's modes and upkeep do nothing.
// A user button's function code: 0 done, 1 save asked, 2 no action.
std::uint8_t executar_comando(Sessao& sessao, std::uint16_t codigo);
void aplicar_modo(Sessao& sessao, engine::AcaoQuintal acao, bool de_menu);
// TOMADO or NAO_TOMADO, or an `Escolha` value.
std::uint8_t clique_em_controle_de_janela(Sessao& sessao, std::int32_t x, std::int32_t y);
void clique_no_quintal(Sessao& sessao, std::int32_t x, std::int32_t y, bool duplo, bool shift);
// The transfer check and the pending queen placement; true when the yard window was shown.
bool manter_quintal(Sessao& sessao);

}  // namespace programa::sessao
