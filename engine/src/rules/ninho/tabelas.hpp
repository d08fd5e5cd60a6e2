#pragma once
// The underground ants' tables (ninho.json with nine shared tables of comum.json copied in):
// directions, turns, the mode and caste draws, fight classes and chances, hole rims and the
// digging sounds.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "rules/comum/regras.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::rules::ninho {

inline constexpr std::string_view ARQUIVO_NINHO = "ninho.json";

// Digging sounds by colony; absent means silent.
struct SonsNinho {
  std::optional<std::uint16_t> cavar_preta;
  std::optional<std::uint16_t> cavar_vermelha;

  static Resultado<SonsNinho> ler_json(const json::Json& valor);
  friend bool operator==(const SonsNinho&, const SonsNinho&) = default;
};

struct TabelasNinho {
  std::array<std::int8_t, 8> dx8{};
  std::array<std::int8_t, 8> dy8{};
  std::array<std::array<std::uint8_t, 8>, 8> turn_tab{};  // [facing][random 0..7]
  std::vector<comum::LinhaModos> modos_operaria;          // row: strategic mode
  std::vector<comum::LinhaModos> modos_soldado;
  std::array<std::uint8_t, 16> modo_por_grupo{};
  std::vector<comum::LinhaModos> castas_vermelhas;  // group of a hatching red egg
  std::array<std::uint8_t, 16> vitoria_vermelha{};  // mode of a red winner, by group
  std::array<std::uint8_t, 16> classe_luta{};
  std::array<std::array<std::uint8_t, 4>, 4> chance_vitoria{};  // [class a][class b], in ten
  std::array<std::uint8_t, 8> borda_buraco{};
  SonsNinho sons;

  // The record from an object or an array of its fields (no merge, no checks).
  static Resultado<TabelasNinho> ler_json(const json::Json& valor);
  // Nothing when the tables pass, else "ninho.json: ..." of the first failing check.
  static Resultado<void> validar(const TabelasNinho& tabelas);

  // The mode tables as the shared mode choice reads them.
  comum::TabelaModos modos() const;

  friend bool operator==(const TabelasNinho&, const TabelasNinho&) = default;
};

// Loads ninho.json and comum.json through the hub (mods merged into both), copies in the nine
// shared tables, reads and checks the record.
Resultado<TabelasNinho> carregar_tabelas(const recursos::Recursos& recursos);

}  // namespace engine::rules::ninho
