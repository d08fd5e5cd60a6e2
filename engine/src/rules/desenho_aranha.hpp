#pragma once
// The spider's figure tables (desenho_aranha.json): body and death-throes sprites with their
// offsets, and the line geometry of its legs and palps, which the map view turns and mirrors by
// facing and side.

#include <array>
#include <cstdint>
#include <string_view>

#include "base/base.hpp"
#include "base/json_tipos.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::rules::desenho {

inline constexpr std::string_view ARQUIVO_DESENHO_ARANHA = "desenho_aranha.json";

// Four legs k per side, each two lines (start to knee, knee to foot), by walking phase p 0..7.
struct Pernas {
  std::array<std::int8_t, 4> inicio_x{};
  std::array<std::int8_t, 4> inicio_y{};
  std::array<std::array<std::int8_t, 8>, 4> joelho_x{};  // [k][p]
  std::array<std::array<std::int8_t, 8>, 4> joelho_y{};
  std::array<std::array<std::int8_t, 8>, 4> pe_x{};
  std::array<std::array<std::int8_t, 8>, 4> pe_y{};

  static Resultado<Pernas> ler_json(const json::Json& valor);
  friend bool operator==(const Pernas&, const Pernas&) = default;
};

// One palp per side, two lines (start to knee, knee to tip), by palp frame f 0..3.
struct Palpos {
  std::array<std::int8_t, 2> inicio{};  // column, row
  std::array<std::int8_t, 4> joelho_x{};
  std::array<std::int8_t, 4> joelho_y{};
  std::array<std::int8_t, 4> ponta_x{};
  std::array<std::int8_t, 4> ponta_y{};

  static Resultado<Palpos> ler_json(const json::Json& valor);
  friend bool operator==(const Palpos&, const Palpos&) = default;
};

struct TabelasDesenhoAranha {
  std::uint16_t sprite_corpo = 0;   // first of 8, by facing
  std::uint16_t sprite_agonia = 0;  // first of 4, by frame
  std::uint8_t cor_transparente = 0;
  std::uint8_t cor_pernas = 0;
  std::uint8_t cor_palpos = 0;
  std::uint8_t cor_palpos_jogador = 0;
  std::array<std::int8_t, 8> corpo_x{};
  std::array<std::int8_t, 8> corpo_y{};
  std::array<std::int8_t, 4> agonia_x{};
  std::array<std::int8_t, 4> agonia_y{};
  Pernas pernas_reto;  // even facings
  Pernas pernas_diagonal;
  Palpos palpos_reto;
  Palpos palpos_diagonal;

  static Resultado<TabelasDesenhoAranha> ler_json(const json::Json& valor);
  friend bool operator==(const TabelasDesenhoAranha&, const TabelasDesenhoAranha&) = default;
};

// desenho_aranha.json through the hub (mods merged); a reading error is "<description>: <message>".
Resultado<TabelasDesenhoAranha> carregar_tabelas_aranha(const recursos::Recursos& recursos);

}  // namespace engine::rules::desenho
