#pragma once
// The rules' requests taken out of the running game after every advance, each traced by one run
// log line on standard output.

#include <cstdio>
#include <vector>

#include "core/partida/partida.hpp"
#include "recursos/recursos.hpp"
#include "rules/estado/estado.hpp"

namespace programa::sessao {

// The game's own log lines as they are, the mods' log lines, each as "[script] {line}", then the
// requests in the order they were raised, each logged with the game time of the draining; the
// lines go to `registro` (nowhere when null).
// pending: takes the session once it exists.
std::vector<engine::rules::estado::Evento> drenar_pedidos(
    engine::core::partida::Partida& partida, const engine::recursos::Recursos& recursos,
    std::FILE* registro = stdout);

}  // namespace programa::sessao
