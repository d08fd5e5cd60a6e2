#pragma once
// The yellow ant's orders and its movement: a click of the walk tool becomes an order, and the
// tick's movement step carries it out one cell at a time (changing planes through holes, nest
// tops and passages, laying its food trail and alarm scent), acts on the goal cell, fights or
// asks for food at a target ant, and ends the order.

#include <cstdint>

#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"

namespace engine::rules::amarela {

// Results of alvo_do_clique.
inline constexpr std::int32_t CLIQUE_NADA = 2;
inline constexpr std::int32_t CLIQUE_ORDEM = 3;

// Turns a click of the walk tool on (plane, x, y) into an order: attack (3) or feeding (4) for a
// listed ant, aiming the spider while the player steers it, walk (1) or dig (2) otherwise.
// CLIQUE_ORDEM when an order was given, CLIQUE_NADA else (also for a plane other than 0..3).
std::int32_t alvo_do_clique(estado::Estado& estado, std::int32_t plano, std::int32_t x,
                            std::int32_t y);

// Aims the spider at the yard ant on (x, y) (taking a target: CurGameTool 11), else at the cell;
// true when an ant became its target.
bool mirar_aranha(estado::Estado& estado, std::int32_t x, std::int32_t y, std::int32_t valor);

// The action on the goal cell (plane, x, y) from the yellow ant's cell: putting its load down,
// picking up brood, earth or food, eating, or founding a nest. 1 done, 0 nothing to do,
// -1 refused.
std::int32_t agir_no_alvo(estado::Estado& estado, const TabelasAmarela& tabelas, std::int32_t plano,
                          std::int32_t x, std::int32_t y);

// The tick's movement step: nothing without an active order (MeMoveMe).
void passo_movimento_amarela(estado::Estado& estado, const TabelasAmarela& tabelas);

}  // namespace engine::rules::amarela
