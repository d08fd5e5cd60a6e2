#pragma once
// The scent tables (feromonios.json with dx8, dy8 and turn_tab of comum.json copied in) and the
// scent rules: the periodic update of the five scent maps, the strongest-neighbour search and the
// two steering operations of the surface ants.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "rules/grade.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::rules::feromonios {

inline constexpr std::string_view ARQUIVO_FEROMONIOS = "feromonios.json";

// One scent map: 64 columns × 32 rows, cell (u, v) at u × 32 + v.
inline constexpr std::int32_t COLUNAS_MAPA = 64;
inline constexpr std::int32_t LINHAS_MAPA = 32;
inline constexpr std::size_t BYTES_MAPA = 2048;
// The five maps as one block, in the order alarm, black nest, black trail, red nest, red trail.
inline constexpr std::size_t MAPAS = 5;
inline constexpr std::size_t BYTES_BLOCO = MAPAS * BYTES_MAPA;

using Mapa = std::span<const std::uint8_t, BYTES_MAPA>;
using Bloco = std::span<std::uint8_t, BYTES_BLOCO>;
using BlocoLeitura = std::span<const std::uint8_t, BYTES_BLOCO>;
using MapaBuracos = std::span<const std::uint8_t, 64>;  // per yard row, the hole's yard column

// Constants of the map update (key `regras`).
struct RegrasFeromonio {
  std::uint8_t limiar_trilha = 0;        // a trail cell below it is cleared, else halved
  std::uint8_t limiar_alarme = 0;        // an alarm cell below it after spreading is cleared
  std::uint8_t teto_alarme_amarela = 0;  // kept with the tables; no rule reads it
  std::uint8_t valor_buraco = 0;         // nest scent written at an open hole
  std::uint8_t tile_buraco_fechado = 0;  // yard code of a closed hole: its nest scent is 0

  static Resultado<RegrasFeromonio> ler_json(const json::Json& valor);
  friend bool operator==(const RegrasFeromonio&, const RegrasFeromonio&) = default;
};

struct TabelasFeromonio {
  std::array<std::int8_t, 8> dx8{};
  std::array<std::int8_t, 8> dy8{};
  std::array<std::array<std::uint8_t, 8>, 8> turn_tab{};  // [facing][wished]: direction taken
  RegrasFeromonio regras;

  // The record from an object or an array of its fields (no merge, no checks).
  static Resultado<TabelasFeromonio> ler_json(const json::Json& valor);
  friend bool operator==(const TabelasFeromonio&, const TabelasFeromonio&) = default;
};

// Nothing when the tables pass, else "feromonios.json: ..." of the first failing check (the turn
// table first, then the direction steps).
Resultado<void> validar_tabelas(const TabelasFeromonio& tabelas);

// Loads feromonios.json and comum.json through the hub (mods merged into both), copies in the
// three shared tables, reads and checks the record.
Resultado<TabelasFeromonio> carregar_tabelas(const recursos::Recursos& recursos);

// Byte offsets of a colony's (0 black, 1 red) maps in the block.
constexpr std::size_t inicio_ninho(std::int32_t colonia) {
  return BYTES_MAPA + static_cast<std::size_t>(colonia) * 2 * BYTES_MAPA;
}
constexpr std::size_t inicio_trilha(std::int32_t colonia) {
  return inicio_ninho(colonia) + BYTES_MAPA;
}

// One phase of the periodic update, in place: 0 the alarm map spreads and fades; 1 the black
// nest map is re-seeded at the holes and fades by one, the black trail halves; any other value
// the same for the red colony. `terreno` is the yard's terrain grid. No draw.
void atualizar_mapas_por_fase(Bloco bloco, std::uint8_t fase, MapaBuracos buracos_pretos,
                              MapaBuracos buracos_vermelhos, const grade::Grade& terreno,
                              const RegrasFeromonio& regras);

struct VizinhaForte {
  std::uint8_t direcao = 0;  // 0..7; the lowest among equals, 0 when all are 0
  std::uint8_t valor = 0;
};

// The strongest of the eight neighbours of map cell (u, v); the map wraps at its edges.
VizinhaForte vizinha_mais_forte(Mapa mapa, const TabelasFeromonio& tabelas, std::int32_t u,
                                std::int32_t v);

// The inward direction (0..7) of an ant on the yard's border at (x, y), taking one draw from
// `srand1`; nothing, and no draw, for a cell inside the border.
std::optional<std::uint8_t> direcao_na_borda(std::int32_t x, std::int32_t y, std::uint16_t& srand1);

// The new direction (0..7) of a surface ant of `colonia` (0 or 1, else an internal fault) at yard
// (x, y) facing `direcao` that heads home: inward at the yard's border, along its nest scent when
// there is some under it, else toward (alvo_x, alvo_y). Draws from `srand1`.
std::uint8_t seguir_rastro(BlocoLeitura bloco, const TabelasFeromonio& tabelas, std::int32_t x,
                           std::int32_t y, std::int32_t direcao, std::int32_t colonia,
                           std::int32_t alvo_x, std::int32_t alvo_y, std::uint16_t& srand1);

// seguir: true with the new direction in `valor`; false on a peak of the trail, with the
// strongest neighbour's scent in `valor`.
struct PassoTrilha {
  bool seguir = true;
  std::uint8_t valor = 0;
  friend bool operator==(const PassoTrilha&, const PassoTrilha&) = default;
};

// One step of a surface ant of `colonia` (0 or 1, else an internal fault) at yard (x, y) facing
// `direcao` along its colony's trail map. Draws from `srand1` (nothing at the yard's corners).
PassoTrilha seguir_trilha(BlocoLeitura bloco, const TabelasFeromonio& tabelas, std::int32_t x,
                          std::int32_t y, std::int32_t direcao, std::int32_t colonia,
                          std::uint16_t& srand1);

}  // namespace engine::rules::feromonios
