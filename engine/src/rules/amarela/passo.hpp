#pragma once
// The yellow ant's per-tick step and the health rules that the movement and eating share: the
// health loss, eating and giving food away (receiving food is amarela::receber_comida).

#include <cstdint>

#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"

namespace engine::rules::amarela {

// Loses k health (none with NeverHungry: the health is refilled instead), kept in
// 0..vida_maxima; a result above 0 resets the count of ticks at health 0.
void perder_vida(estado::Estado& estado, const TabelasAmarela& tabelas, std::int32_t k);

// Eating at the end of an action: kind 0 food, 1 food received, 2 food given away, 3 an egg; any
// other kind eats like 0 without its sound.
void comer(estado::Estado& estado, const TabelasAmarela& tabelas, std::int16_t tipo);

// Once a tick: re-marks the yellow ant, makes it hungrier every 64 ticks and on nest water, lets
// a queen lay, and kills it after tempo_sem_vida ticks at health 0. Nothing while the player
// steers the spider.
void passo_amarela(estado::Estado& estado, const TabelasAmarela& tabelas);

}  // namespace engine::rules::amarela
