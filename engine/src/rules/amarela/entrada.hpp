#pragma once
// Two small yellow-ant operations that the state's cell operations call from below: opening a
// nest entrance (and its yard hole) where an ant steps onto earth near the surface, and finding
// floor for a food unit that a house-patch cell refused.

#include <cstdint>

#include "rules/estado/estado.hpp"

namespace engine::rules::amarela {

// On nest plane 2 (black) or 3 (red), at a cell of diggable earth 28..46: rows 0 and 1 make
// (x, 0) the entrance 24 and open the colony's yard hole for column x; rows 1 and deeper dig the
// cell. Nothing for x above 63, another plane, a cell outside the grid or other terrain.
void abrir_entrada(estado::Estado& estado, const estado::Estado::Vizinhanca& tabelas,
                   std::int32_t plano, std::int32_t x, std::int32_t y);

// Walks from (x, y) by the state's passo_terra (unsigned bytes, so only right and down) to the
// first house-patch floor cell (0..3) and puts the food unit there (FoodA + 1). A walk that
// leaves the yard, a step of (0, 0) or a start outside the yard places nothing.
void depositar_comida_adiante(estado::Estado& estado, std::int32_t x, std::int32_t y);

}  // namespace engine::rules::amarela
