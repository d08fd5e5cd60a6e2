#pragma once
// The antlions: their pits on the yard, the catch of an ant or of the yellow ant, food thrown
// out, the death of a busy antlion among crowding ants, new pits, and the two list operations of
// the editing tools (remove one antlion, take out the oldest and hold it).

#include <cstdint>
#include <optional>

#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"
#include "rules/inimigos/tabelas.hpp"

namespace engine::rules::inimigos {

// One tick of every antlion (slots 0..9 whatever LionIndex holds).
void passo_formigas_leao(estado::Estado& estado, const TabelasInimigos& tabelas,
                         const amarela::TabelasAmarela& tabelas_amarela);

// Digs a pit centred on (x, y), writes the antlion into slot LionIndex (kept in 0..9) and counts
// it while fewer than leao_maximo are counted; returns LionIndex.
std::int16_t cavar_cova_leao(estado::Estado& estado, const TabelasInimigos& tabelas, std::int32_t x,
                             std::int32_t y);

// A random place for a new pit, or nothing after leao_tentativas attempts (four draws each).
std::optional<estado::Ponto> sortear_lugar_cova(estado::Estado& estado,
                                                const TabelasInimigos& tabelas);

// Writes `codigo` on the centre of antlion i and removes it from the list; an i outside the ten
// slots does nothing.
void remover_formiga_leao(estado::Estado& estado, std::uint8_t codigo, std::int32_t i);

// Puts terrain 63 on the centre of the antlion held so far, then takes the oldest antlion out of
// the list and holds it (leao_preso with its row and type).
void retirar_primeira_formiga_leao(estado::Estado& estado);

}  // namespace engine::rules::inimigos
