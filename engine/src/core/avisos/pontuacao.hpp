#pragma once
// The score of a game and the eight history averages it is made of, from the game state and the
// score rules. Both are pure and never fail: every sum and product wraps, and a division that
// would trap (a zero divisor, read as 1, or the most negative value by -1) has a defined result.

#include <array>
#include <cstdint>

#include "core/avisos/config.hpp"
#include "rules/estado/estado.hpp"

namespace engine::core::avisos {

// Index 0 the average colony health, 1 the black share of the food, 2 the eggs that survived,
// 3 the black share of the losses, 4 and 5 the colonies started, 6 and 7 the yard and house patches
// held; all but index 0 are percentages. Indexes 4 to 7 are 0 outside the full and experimental
// games.
using MediasHistorico = std::array<std::int64_t, 8>;

MediasHistorico medias_historico(const rules::estado::Estado& estado,
                                 const ConfigPontuacao& config);

std::int64_t pontuacao(const rules::estado::Estado& estado, const ConfigPontuacao& config);

}  // namespace engine::core::avisos
