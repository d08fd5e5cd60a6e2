#pragma once
// The spider: its tick (coming in, wandering, the prey search, the chase, eating, fleeing, the
// death throes and the revenge that brings back a keener spider), the player's spider that walks
// to the clicked cell, the laser, and the 3 × 3 crowd count the caterpillar shares.

#include <cstdint>
#include <span>

#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"
#include "rules/inimigos/tabelas.hpp"

namespace engine::rules::inimigos {

// SMode values.
enum class ModoAranha : std::int16_t {
  parada = 0,
  andando = 1,
  perseguindo = 2,
  comendo = 3,
  fugindo = 4,
  agonia = 5,
};

// Starg values other than a yard slot.
inline constexpr std::int16_t SEM_PRESA = -2;
inline constexpr std::int16_t PRESA_AMARELA = -1;

// One tick of the spider. `senos` is the generation tables' sine (empty when they are absent:
// the values are computed then).
void passo_aranha(estado::Estado& estado, const TabelasInimigos& tabelas,
                  const amarela::TabelasAmarela& tabelas_amarela,
                  std::span<const std::int16_t> senos);

// Places a walking spider at the top or bottom edge at once, whatever SpidOn holds.
void chegar_aranha(estado::Estado& estado);

// Occupied yard cells (occupant not 0) of the 3 × 3 block centred on (x, y), centre included.
std::int32_t contar_ocupados_3x3(const estado::Estado& estado, std::int32_t x, std::int32_t y);

// The spider's prey from its cell: a yard slot, PRESA_AMARELA or SEM_PRESA. By scent within
// aranha_faro with MeSMode 7, else by sight along its facing.
std::int32_t procurar_presa_aranha(const estado::Estado& estado, const TabelasInimigos& tabelas);

// One tick of eating, (x, y) being the spider's cell.
void comer_aranha(estado::Estado& estado, const TabelasInimigos& tabelas,
                  const amarela::TabelasAmarela& tabelas_amarela, std::int32_t x, std::int32_t y);

// One firing of the laser: up to 128 rays in two sweeps round the facing; the first ray that
// finds a listed ant stops it.
void disparar_laser(estado::Estado& estado, const TabelasInimigos& tabelas,
                    std::span<const std::int16_t> senos);

// The laser's sine of angle a (256ths of a turn, taken mod 256), scaled to 32767, built on the
// food drop's quarter wave.
std::int32_t seno_laser(std::span<const std::int16_t> senos, std::int32_t a);

}  // namespace engine::rules::inimigos
