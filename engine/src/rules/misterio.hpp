#pragma once
// The Mystery: one of fifteen random events drawn from the RRand generator and carried out on
// the game (new ants, dead ants, food, holes, health, invincibility ...), and the batch of new
// yard ants it shares with the tutorial and the lessons.

#include <cstdint>

#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"
#include "rules/regras.hpp"

namespace engine::rules::misterio {

// The result of a draw, by event.
enum class Sorteado : std::uint8_t {
  formigas_vermelhas = 0,
  formigas_pretas = 1,
  vermelhas_morrem = 2,
  pretas_morrem = 3,
  comida = 4,
  comida_some = 5,
  nada = 6,
  entradas_vermelhas = 7,
  entradas_pretas = 8,
  saude_zero = 9,
  invencibilidade = 10,
  aranha_invertida = 11,
  duas_mensagens = 12,
  modo_amarela = 13,
};

// Game texts and sound effects the events show.
inline constexpr std::uint16_t TEXTO_MISTERIO_1 = 10022;
inline constexpr std::uint16_t TEXTO_MISTERIO_2 = 10024;
inline constexpr std::uint16_t SOM_COMIDA_SOME = 32;
inline constexpr std::uint16_t SOM_LIGADO = 2;
inline constexpr std::uint16_t SOM_DESLIGADO = 1;

// Ants of one batch and kills of one call.
inline constexpr std::int32_t FORMIGAS_POR_LOTE = 32;
inline constexpr std::int32_t MORTES_POR_VEZ = 51;
inline constexpr std::int32_t COMIDA_MISTERIO = 150;

// Draws k = rand15 % 15 from the state's RRand word and carries out event k; the steps of
// `passos` supply the advice step and the food drop, `amarela` the hole opening's tables.
Sorteado sortear(estado::Estado& estado, regras::PassosTick& passos,
                 const amarela::TabelasAmarela& amarela);

// Up to 51 yard ants of the colony (true red, false black) die, the last listed first; a red
// ant under the player's ant on the yard is spared unless the player's ant is in mode 1. The
// list is compacted and counted before and after.
void matar_formigas(estado::Estado& estado, regras::PassosTick& passos, bool vermelha);

}  // namespace engine::rules::misterio

namespace engine::rules::regras {

// Puts up to n new ants of the colony (true red, false black) on free yard cells of rows 16..47,
// column by column from the colony's edge of the yard inward. Stops when the yard list is full.
void criar_formigas(estado::Estado& estado, bool vermelha, std::int32_t n);

}  // namespace engine::rules::regras
