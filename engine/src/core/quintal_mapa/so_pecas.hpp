#pragma once
// The boy's speech balloon of quintal_mapa.json (its string list, font, offsets, colours and
// 8-pixel pieces), and the small record through which the edit window reads only that balloon
// from the same file.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "recursos/recursos.hpp"

namespace engine::core::quintal_mapa {

inline constexpr std::string_view ARQUIVO_QUINTAL_MAPA = "quintal_mapa.json";

struct BalaoMenino {
  std::uint16_t lista = 0;  // string list of the boy's sentences
  std::uint64_t fonte = 0;  // index into the interface's fonts
  std::int16_t dx = 0;      // from the boy's anchor
  std::int16_t dy = 0;      // of the balloon's lower edge from the anchor
  std::uint8_t cor_tinta = 0;
  std::uint8_t cor_fundo = 0;
  // Piece name to its pixel rows: "#" ink, "o" paper, anything else left as it is.
  std::map<std::string, std::vector<std::string>> pecas;

  friend bool operator==(const BalaoMenino&, const BalaoMenino&) = default;
};

// The whole of quintal_mapa.json read for its balloon alone; every other key is ignored.
struct SoPecas {
  BalaoMenino balao_menino;

  static Resultado<SoPecas> ler_json(const json::Json& valor);
  friend bool operator==(const SoPecas&, const SoPecas&) = default;
};

namespace so_pecas {

// The data file through the hub (a key written twice keeps its last value); a reading error
// reads "{description}: {message}".
Resultado<SoPecas> carregar(const recursos::Recursos& recursos, std::string_view arquivo);

}  // namespace so_pecas

}  // namespace engine::core::quintal_mapa

// Read inside the yard window's sprites too; the field list is declared once, in so_pecas.cpp.
template <>
struct engine::json::Leitor<engine::core::quintal_mapa::BalaoMenino> {
  static Leitura<engine::core::quintal_mapa::BalaoMenino> ler(const Json& valor);
  static std::string esperado() { return "struct BalaoMenino"; }
};
