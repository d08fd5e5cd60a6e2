#pragma once
// The areas a plane name of the game API chooses, as the game numbers them, with their grids and
// ant list; and the coordinates a script passes, brought to the grids' range.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "base/base.hpp"
#include "rules/estado/estado.hpp"

namespace engine::scripts::api {

// One area, by the code of scripts::ler_plano (0 the yard, 1 the black nest, 2 the red nest).
struct Area {
  std::int32_t plano;    // the game's plane: 1 the yard, 2 the black nest, 3 the red nest
  std::int32_t lista;    // the ant list's number for Estado::adicionar_formiga
  std::int32_t colonia;  // the nest's own colony (0 black, 1 red); -1 on the yard
};

inline constexpr std::array<Area, 3> AREAS{{{1, 0, -1}, {2, 1, 0}, {3, 2, 1}}};

// The area of a plane name, or the `lua.plano` text.
Resultado<Area> ler_area(std::string_view nome);

// The area's terrain and occupant grids and the ant slots in use (the count bounded to
// 0..capacity).
const rules::grade::Grade& terreno(const rules::estado::Estado& estado, Area area);
rules::grade::Grade& terreno(rules::estado::Estado& estado, Area area);
const rules::grade::Grade& ocupantes(const rules::estado::Estado& estado, Area area);
rules::grade::Grade& ocupantes(rules::estado::Estado& estado, Area area);
std::span<const rules::estado::EntradaFormiga> formigas(const rules::estado::Estado& estado,
                                                        Area area);

// A coordinate limited to the signed 32-bit range: a value beyond it stays beyond every grid.
constexpr std::int32_t saturar32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace engine::scripts::api
