#pragma once
// The food drop: food scattered on the yard round a centre, on the running game's state. The
// same rules drive the world record's first food (geracao::espalhar_comida); both forms go
// through `espalhar_comida_em`, which works on the grids and values alone.

#include <cstdint>
#include <span>

#include "rules/estado/estado.hpp"
#include "rules/grade.hpp"

namespace engine::rules::geracao {
struct TabelasGeracao;
}

namespace engine::rules::regras {

// Number of items of a drop round the fixed centre.
inline constexpr std::int32_t ITENS_CENTRO_FIXO = 200;

// sine(i) of the drop for i = 0..64: entry i of `senos` when it holds one, else
// sin(i × π/128) × 32767 truncated toward zero; 32767 from 64 on, 0 below 0.
std::int32_t seno_comida(std::span<const std::int16_t> senos, std::int32_t i);

// Everything a drop reads and writes, taken from a state or a world record.
struct CampoComida {
  grade::Grade& MapA;
  const grade::Grade& ocupantes;
  std::int16_t TERRAINset;
  std::int16_t& FoodA;
  estado::Ponto& LastFoodDrop;
  std::uint16_t& srand1;
};

// The drop: n ≥ 0 with `centro_aleatorio`, n items round a random centre; otherwise 200 items
// round (64, 8..55). Items off the yard, on an occupied cell or on a code that takes no food are
// skipped; FoodA counts only the items placed.
void espalhar_comida_em(CampoComida campo, std::span<const std::int16_t> senos,
                        bool centro_aleatorio, std::int32_t n);

// The state form: n ≥ 0, n items round a random centre; n < 0, 200 items round a centre in the
// middle column. Without generation tables the sine is computed.
void espalhar_comida(estado::Estado& estado, const geracao::TabelasGeracao* tabelas,
                     std::int32_t n);

}  // namespace engine::rules::regras
