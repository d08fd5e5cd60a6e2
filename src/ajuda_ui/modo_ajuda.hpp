#pragma once
// Help mode in the running game: the help window's own input, the help keys, pick mode and the
// help and window buttons.

#include <cstdint>

#include "atalhos/atalhos.hpp"
#include "sessao/sessao.hpp"

namespace programa::ajuda_ui {

using sessao::Sessao;

// pending: help mode and the help windows are the mouse and help issues'; until they land the
// help is never shown and none of these takes anything.
// The help is shown, has the focus and its window is not minimized.
bool ajuda_com_foco(const Sessao& sessao);
// A key for the shown, focused help; true when it took the key.
bool tecla_na_ajuda(Sessao& sessao, const engine::Tecla& tecla);
// The help keys (index, pick-mode toggle, leave); true when one took the key.
bool teclas_de_ajuda(Sessao& sessao, const engine::Tecla& tecla);
// The help's window manager is busy and took the motion.
bool mover_na_ajuda(Sessao& sessao, std::int32_t x, std::int32_t y);
bool ponto_na_ajuda(Sessao& sessao, std::int32_t x, std::int32_t y);
void alternar_modo_ajuda(Sessao& sessao);
bool clique_na_ajuda(Sessao& sessao, std::int32_t x, std::int32_t y, bool duplo);
bool clique_modo_ajuda(Sessao& sessao, std::int32_t x, std::int32_t y);
bool botao_de_janela_no_ponto(Sessao& sessao, std::int32_t x, std::int32_t y);
bool soltar_na_ajuda(Sessao& sessao, std::int32_t x, std::int32_t y);
bool roda_na_ajuda(Sessao& sessao, std::int32_t x, std::int32_t y, std::int32_t passos);

}  // namespace programa::ajuda_ui
