#pragma once
// The caterpillar that crawls straight across the yard drawn into the terrain, is beaten into
// food by crowding ants, and comes back from a random edge; and the three woodlice.

#include "rules/estado/estado.hpp"
#include "rules/inimigos/tabelas.hpp"

namespace engine::rules::inimigos {

// One caterpillar step, the woodlice first; nothing on a house patch.
void passo_lagarta(estado::Estado& estado, const TabelasInimigos& tabelas);

// One step of the three woodlice: each rests, keeps its facing or turns (1, 2 or 3 draws), then
// steps onto a free cell of low ground.
void passo_bichos_chao(estado::Estado& estado, const TabelasInimigos& tabelas);

}  // namespace engine::rules::inimigos
