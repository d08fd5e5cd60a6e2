#pragma once
// The yard window's moving pictures in quintal_mapa.json: the boy, the dog, the cat and the bird
// as animated actors, the lawn mower, the for-sale sign, the rain drops and the alates of the
// mating flight; and the placed picture that the sign and the window's backdrops share.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "base/base.hpp"
#include "base/json_tipos.hpp"

namespace engine::core::quintal_mapa {

// (x, y) or (dx, dy).
using Par16 = std::array<std::int16_t, 2>;

// A bank picture with its top-left corner.
struct BitmapPosto {
  std::uint16_t id = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  friend bool operator==(const BitmapPosto&, const BitmapPosto&) = default;
};

// An animated actor: frame f is picture `base` + f; the offsets are keyed by the frame in
// decimal ("0", "12", "-1").
struct SpriteQuadros {
  std::uint16_t base = 0;
  std::uint16_t ultimo_quadro = 199;  // pictures base .. base + ultimo_quadro are loaded
  std::map<std::string, Par16> deslocamentos;
  std::map<std::string, Par16> ajuste_medido;  // added to the first offset
  friend bool operator==(const SpriteQuadros&, const SpriteQuadros&) = default;
};

// The mower: `base` parked, `base` + 1 mowing to the right, `base` + 2 to the left.
struct Cortador {
  std::uint16_t base = 0;
  Par16 parado{};    // from the map origin
  Par16 direita{};   // from the boy's position
  Par16 esquerda{};  // from the boy's position
  friend bool operator==(const Cortador&, const Cortador&) = default;
};

struct Chuva {
  std::uint16_t id = 0;
  std::uint16_t gotas = 0;  // drops a frame
  std::int16_t x_min = 0;
  std::int16_t x_faixa = 0;  // below 2 counts as 1
  std::int16_t y_faixa = 0;  // from the map origin; below 2 counts as 1
  friend bool operator==(const Chuva&, const Chuva&) = default;
};

struct Enxame {
  std::uint16_t preta = 0;
  std::uint16_t vermelha = 0;
  friend bool operator==(const Enxame&, const Enxame&) = default;
};

struct Sprites {
  SpriteQuadros menino;
  SpriteQuadros cachorro;
  SpriteQuadros gato;
  SpriteQuadros passaro;
  Cortador cortador;
  BitmapPosto placa;  // from the map origin
  Chuva chuva;
  std::optional<Enxame> enxame;  // none: no swarm is drawn

  static Resultado<Sprites> ler_json(const json::Json& valor);
  friend bool operator==(const Sprites&, const Sprites&) = default;
};

}  // namespace engine::core::quintal_mapa

// Read inside quintal_mapa.json's root record; the field lists are declared once, in sprites.cpp.
template <>
struct engine::json::Leitor<engine::core::quintal_mapa::BitmapPosto> {
  static Leitura<engine::core::quintal_mapa::BitmapPosto> ler(const Json& valor);
  static std::string esperado() { return "struct BitmapPosto"; }
};

template <>
struct engine::json::Leitor<engine::core::quintal_mapa::Sprites> {
  static Leitura<engine::core::quintal_mapa::Sprites> ler(const Json& valor);
  static std::string esperado() { return "struct Sprites"; }
};
