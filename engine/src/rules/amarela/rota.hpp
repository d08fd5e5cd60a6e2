#pragma once
// The yellow ant's route choice toward its goal (a greedy step, and a bounded walk along an
// obstacle's edge kept in MeCrazyCnt, MeCrazyDir and MeCrazyRot), the passability of a cell for
// it, going down a yard hole into a nest, dropping carried earth, and ending an order.

#include <cstdint>

#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"

namespace engine::rules::amarela {

using estado::Estado;

// Whether the route may step on the cell; nest rows 0 and 1 depend on the goal and on digging.
bool celula_passavel(const Estado& estado, std::int32_t plano, std::int32_t x, std::int32_t y,
                     std::int32_t plano_alvo, std::int32_t alvo_x, std::int32_t alvo_y,
                     bool cavando);

// 0..7 toward the passable neighbour closest to the aim (a free one before an occupied one),
// -1 at the aim, -2 when no passable neighbour is closer.
std::int32_t direcao_gulosa(const Estado& estado, const TabelasAmarela& tabelas, std::int32_t plano,
                            std::int32_t x, std::int32_t y, std::int32_t mira_x,
                            std::int32_t mira_y);

// One step along the obstacle's edge, never back onto MeLastX/MeLastY: 0..7, -1 at the aim, -2
// with no passable neighbour.
std::int32_t contornar_obstaculo(Estado& estado, std::int32_t plano, std::int32_t x, std::int32_t y,
                                 std::int32_t mira_x, std::int32_t mira_y,
                                 const TabelasAmarela& tabelas);

// The next direction toward the goal (through the goal nest's last hole, or the current nest's
// last exit, across planes): 0..7, -1 at the aim, -2 stuck. A stuck ant walks the edge for at
// most 18 choices.
std::int32_t escolher_direcao(Estado& estado, const TabelasAmarela& tabelas, std::int32_t plano,
                              std::int32_t x, std::int32_t y, std::int32_t plano_alvo,
                              std::int32_t alvo_x, std::int32_t alvo_y);

// From a yard hole into the nest below: the nest whose HoleMap holds the hole's column for its
// row, else black up to column 64 and red beyond; the yard row becomes the nest column.
void entrar_no_ninho(Estado& estado, const TabelasAmarela& tabelas);

// Drops the carried earth (types 40, 72) next to (x, y), plugging a hole or entrance it lands
// on: 1 dropped, 0 nothing carried or no place.
std::int32_t largar_terra(Estado& estado, const TabelasAmarela& tabelas, std::int32_t plano,
                          std::int32_t x, std::int32_t y, std::int32_t alvo_x, std::int32_t alvo_y);

// Ends the current order: the goal becomes the current cell and the route state is reset.
void terminar_ordem(Estado& estado);

}  // namespace engine::rules::amarela
