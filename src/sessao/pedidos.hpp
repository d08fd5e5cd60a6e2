#pragma once
// The rules' requests taken out of the running game after every advance, each traced by one run
// log line on standard output.

#include <cstdio>
#include <vector>

#include "core/partida/partida.hpp"
#include "recursos/recursos.hpp"
#include "rules/estado/estado.hpp"
#include "sessao/sessao.hpp"

namespace programa::sessao {

// The game's own log lines as they are, the mods' log lines, each as "[script] {line}", then the
// requests in the order they were raised, each logged with the game time of the draining; the
// lines go to `registro` (nowhere when null).
std::vector<engine::rules::estado::Evento> drenar_pedidos(
    engine::core::partida::Partida& partida, const engine::recursos::Recursos& recursos,
    std::FILE* registro = stdout);
// The same for the session's game, on standard output.
std::vector<engine::rules::estado::Evento> drenar_pedidos(Sessao& sessao);

}  // namespace programa::sessao
