#pragma once
// The help windows' configuration records: so far the font map, which picks the game font that
// draws each font of the help file.

#include <cstdint>
#include <string>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"

namespace engine::core::ajuda {

// An entry of the help windows' font map.
struct MapaFonte {
  // An unsigned 64-bit number whose messages name the type "usize".
  struct Usize {
    std::uint64_t valor = 0;
    friend bool operator==(const Usize&, const Usize&) = default;
  };

  std::uint8_t meios_pontos = 0;  // font size in half points
  bool negrito = false;
  Usize fonte;

  friend bool operator==(const MapaFonte&, const MapaFonte&) = default;

  static Resultado<MapaFonte> ler_json(const json::Json& valor);
  // An array of entries; the first failing entry ends the reading.
  static Resultado<std::vector<MapaFonte>> ler_lista(const json::Json& valor);
};

}  // namespace engine::core::ajuda
