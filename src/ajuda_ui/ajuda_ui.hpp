#pragma once
// The game run: the player's preferences read into the new game, the main loop, and the
// preferences written back from the game in use when the loop ended, whatever ended it.

#include <string>

#include "ajuda_ui/laco.hpp"
#include "base/base.hpp"
#include "opcoes/opcoes.hpp"
#include "sessao/sessao.hpp"

namespace programa::ajuda_ui {

// Reads the preferences of `opcoes` (the preferences file, else the WIN.INI import) and puts them
// into the session's game: the six option states unless `carregado`, the user buttons always.
void carregar_preferencias(sessao::Sessao& sessao, const Opcoes& opcoes, bool carregado);

// The preferences read, the main loop run, the preferences written (also after an error, which is
// then returned); with --sem-preferencias nothing is read or written.
engine::Resultado<void> jogar(sessao::Sessao sessao, const std::string& titulo_base,
                              const Opcoes& opcoes, bool primeira_musica, bool carregado,
                              AmbienteLaco ambiente = {});

}  // namespace programa::ajuda_ui
