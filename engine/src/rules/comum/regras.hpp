#pragma once
// Play-time operations that several rule parts share: the fight between two ants, the choice of
// an ant's mode from the colony's mode tables, two searches of the ant lists and an ant eating in
// its nest. The callers hand in their own copies of the shared tables.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "rules/estado/estado.hpp"

namespace engine::rules::comum {

using LinhaModos = std::array<std::uint8_t, 8>;

// The mode tables of a rules table: worker rows, soldier rows and the mode of every other group.
// Their loaders refuse empty row lists.
struct TabelaModos {
  std::span<const LinhaModos> operarias;
  std::span<const LinhaModos> soldados;
  std::span<const std::uint8_t, 16> modo_por_grupo;
};

// The winner (a or b) of a fight between two ants of type codes a and b: classes maps a group to
// its class 0..3, chances[ca][cb] is a's chance in ten. Counts the loss in the loser's colony.
// With Invincible 1 the black ant always wins and only the red AntsKilled grows.
std::uint8_t vencedor_luta(estado::Estado& estado, std::span<const std::uint8_t, 16> classes,
                           const std::array<std::array<std::uint8_t, 4>, 4>& chances,
                           std::uint8_t a, std::uint8_t b);

// The mode for a new ant of group `grupo` whose type code is `codigo` (only its colony bit
// counts): workers and soldiers draw from the row of the colony's strategy (or take the player's
// hand-set mode for black), other groups take modo_por_grupo.
std::uint8_t escolher_da_tabela(estado::Estado& estado, const TabelaModos& modos,
                                std::int32_t grupo, std::uint8_t codigo);
std::uint8_t escolher_da_tabela_preta(estado::Estado& estado, const TabelaModos& modos,
                                      std::int32_t grupo);
std::uint8_t escolher_da_tabela_vermelha(estado::Estado& estado, const TabelaModos& modos,
                                         std::int32_t grupo);

// The highest listed yard slot holding an ant at (x, y).
std::optional<std::size_t> procurar_formiga_quintal(const estado::Estado& estado, std::int32_t x,
                                                    std::int32_t y);
// The highest listed slot of list 0 (yard), 1 (black nest) or 2 (red nest) at (x, y) whose type
// is exactly `tipo` (0 finds a free slot).
std::optional<std::size_t> procurar_formiga_ninho(const estado::Estado& estado, std::int32_t lista,
                                                  std::int32_t x, std::int32_t y,
                                                  std::uint8_t tipo);

// An ant of colony 0 (black) or 1 (red) eats from the nest food pile at (x, y); enough meals for
// the colony's size raise its Health.
void comer_no_ninho(estado::Estado& estado, std::int32_t colonia, std::int32_t x, std::int32_t y);

}  // namespace engine::rules::comum
