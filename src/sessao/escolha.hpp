#pragma once
// The "Select a Game" window in a running game: built with the yard and tools bundle, opened by
// the new-game key (the menu command New) and at a game's end, answering the game type that a
// button or a key of the open window gives; and the bundle's panels drawn over the screen.

#include <cstdint>
#include <string>
#include <vector>

#include "atalhos/atalhos.hpp"
#include "core/interface.hpp"
#include "recursos/recursos.hpp"
#include "sessao/sessao.hpp"

namespace programa::sessao {

// The bundle: modos.json and its window placed at its slot; every window closed, the yard window
// not active.
Resultado<Quintal> preparar_escolha_de_jogo(const engine::recursos::Recursos& recursos,
                                            const engine::core::interface::Interface& interface);

// Opens the chooser (the menu command New, and the end of a game).
void abrir_escolha(Sessao& sessao);

// A key: with the chooser open, its `teclas` (a hit closes it; `cancelar` only closes it); while
// closed, the new-game key opens it; then the yard window's keys. An `Escolha` value, TOMADO or
// NAO_TOMADO.
std::uint8_t tecla_de_escolha_ou_quintal(Sessao& sessao, const engine::Tecla& tecla);

// A left press while the chooser or the tools menu is open: the chooser's button under the point
// closes it and answers its choice (`cancelar` only closes); elsewhere the press is taken and
// nothing changes. An `Escolha` value, TOMADO or NAO_TOMADO.
std::uint8_t clique_escolha_ou_ferramentas(Sessao& sessao, std::int32_t x, std::int32_t y);

// The yard window's own drawing when it is the big window, else the experimental tools button.
std::vector<std::string> desenhar_quintal_ou_ferramentas(Sessao& sessao, Quadro& quadro);
// The open tools menu, the open chooser, the shown caste pop-up; the texts of what they left
// undrawn, or the chooser's drawing error.
Resultado<std::vector<std::string>> paineis_do_quintal(Sessao& sessao, Quadro& quadro);

}  // namespace programa::sessao
