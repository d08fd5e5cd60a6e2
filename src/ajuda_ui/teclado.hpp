#pragma once
// The game's keys: a key press that no earlier stop took is tried, in order, as a game shortcut,
// a navigation key, a mod menu's key, a yellow-ant command, a cheat letter and a key standing for
// a mouse button. Shortcuts that change the pace, yellow-ant commands and cheats are traced.

#include <cstdint>

#include "atalhos/atalhos.hpp"
#include "opcoes/opcoes.hpp"
#include "sessao/sessao.hpp"

namespace programa::ajuda_ui {

// The answer when the key stands for no mouse button.
inline constexpr std::uint8_t SEM_BOTAO = 2;

// 0 or 1: the mouse button (`BotaoTeclado`) the key stands for; SEM_BOTAO otherwise. `tab`: the
// Tab key is held; of `opcoes` only the --salvar file is read.
std::uint8_t tecla(sessao::Sessao& sessao, const engine::Tecla& tecla, bool tab,
                   const Opcoes& opcoes);

}  // namespace programa::ajuda_ui
