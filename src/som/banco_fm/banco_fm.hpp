#pragma once
// The FM instrument bank: 128 melodic timbres by MIDI program and percussion timbres by key, each
// two operators with the register fields of a two-operator FM chip. Read from a JSON data file
// (with the mods' copies merged) or from an .op2 file, and checked against the register ranges.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "recursos/recursos.hpp"

namespace programa::banco_fm {

// One operator's registers, as read: validation keeps them within the chip's ranges.
struct Operador {
  bool am = false;
  bool vib = false;
  bool sustenta = false;
  bool ksr = false;
  std::uint8_t mult = 0;  // 0..15
  std::uint8_t ksl = 0;   // 0..3
  std::uint8_t tl = 0;    // 0..63
  std::uint8_t ar = 0;    // 0..15
  std::uint8_t dr = 0;    // 0..15
  std::uint8_t sl = 0;    // 0..15
  std::uint8_t rr = 0;    // 0..15
  std::uint8_t onda = 0;  // 0..7
  friend bool operator==(const Operador&, const Operador&) = default;
};

struct Timbre {
  std::string nome;
  Operador modulador;
  Operador portadora;
  std::uint8_t realimentacao = 0;  // 0..7
  bool aditivo = false;
  std::int8_t transposicao = 0;
  std::optional<std::uint8_t> nota_fixa;
  friend bool operator==(const Timbre&, const Timbre&) = default;
};

struct Banco {
  bool tremolo_profundo = true;
  bool vibrato_profundo = true;
  float curva_volume_db = 40.0F;
  float ganho = 1.0F;
  std::vector<Timbre> melodicos;
  std::map<std::uint8_t, Timbre> percussao;
  friend bool operator==(const Banco&, const Banco&) = default;
};

inline constexpr std::string_view ASSINATURA_OP2 = "#OPL_II#";
inline constexpr std::size_t INSTRUMENTOS_OP2 = 175;
inline constexpr std::size_t REGISTRO_OP2 = 36;
inline constexpr std::size_t NOME_OP2 = 32;
// Header and records; the names after them are optional.
inline constexpr std::size_t MINIMO_OP2 = 8 + INSTRUMENTOS_OP2 * REGISTRO_OP2;

// The data file read through the hub (mods merged); not validated.
engine::Resultado<Banco> carregar_banco_json(const engine::recursos::Recursos& recursos,
                                             std::string_view arquivo);
// A bank from a JSON value by the reading rules (the plain reader message on failure).
engine::Resultado<Banco> ler_banco_json(const engine::json::Json& valor);

// An .op2 image as a validated bank.
engine::Resultado<Banco> ler_op2(std::span<const std::uint8_t> bytes);
// Instrument record `indice` (below 175) of an image at least MINIMO_OP2 bytes long.
Timbre timbre_op2(std::span<const std::uint8_t> bytes, std::size_t indice);
// (35 + i, instrument 128 + i) for i in [inicio, fim).
std::vector<std::pair<std::uint8_t, Timbre>> percussao_op2(std::span<const std::uint8_t> bytes,
                                                           std::size_t inicio, std::size_t fim);

// Nothing for a valid bank, else the first fault's text.
engine::Resultado<void> validar_banco(const Banco& banco);

// "Operador { am: false, ..., onda: 9 }"
std::string descrever(const Operador& operador);

}  // namespace programa::banco_fm
