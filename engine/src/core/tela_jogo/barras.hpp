#pragma once
// The status strip's bars and numbers: which named template objects show the yellow ant's and the
// colonies' health and the colonies' populations, with warning marks. The game screen and the
// yard window read the same record (`barras_faixa` of their data files) and draw it alike.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "formats/quadro.hpp"

namespace engine::core::tela_jogo {

using formats::quadro::Retangulo;

// The value a bar or a number shows; written in JSON by name.
enum class ValorFaixa : std::uint8_t {
  saude_amarela = 0,
  saude_preta = 1,
  saude_vermelha = 2,
  populacao_preta = 3,
  populacao_vermelha = 4,
};

// The warning level a bar marks; written in JSON by name.
enum class MarcaFaixa : std::uint8_t { aviso_saude_amarela = 0, aviso_saude_colonia = 1 };

// A name, or a one-member object of a name and null; other names give "unknown variant".
Resultado<ValorFaixa> ler_valor_faixa(const json::Json& valor);
Resultado<MarcaFaixa> ler_marca_faixa(const json::Json& valor);
// Null is no mark.
Resultado<std::optional<MarcaFaixa>> ler_marca_faixa_opcional(const json::Json& valor);

struct BarraFaixa {
  std::string objeto;
  ValorFaixa valor = ValorFaixa::saude_amarela;
  std::optional<MarcaFaixa> marca;

  static Resultado<BarraFaixa> ler_json(const json::Json& valor);
  // The `barras` list: every element read in order; the first that fails ends the reading.
  static Resultado<std::vector<BarraFaixa>> ler_sequencia(const json::Json& valor);
  friend bool operator==(const BarraFaixa&, const BarraFaixa&) = default;
};

struct NumeroFaixa {
  std::string objeto;
  ValorFaixa valor = ValorFaixa::saude_amarela;

  static Resultado<NumeroFaixa> ler_json(const json::Json& valor);
  static Resultado<std::vector<NumeroFaixa>> ler_sequencia(const json::Json& valor);
  friend bool operator==(const NumeroFaixa&, const NumeroFaixa&) = default;
};

struct ConfigBarrasFaixa {
  std::vector<BarraFaixa> barras;    // drawn in order
  std::vector<NumeroFaixa> numeros;  // drawn after every bar
  std::uint64_t fonte_numeros = 0;   // index into the interface's fonts
  std::int16_t encolher = 0;         // pixels off the right end of every bar

  static Resultado<ConfigBarrasFaixa> ler_json(const json::Json& valor);
  friend bool operator==(const ConfigBarrasFaixa&, const ConfigBarrasFaixa&) = default;
};

// The seven game values the bars and numbers read, in this order.
struct ValoresFaixa {
  std::int32_t MeHealth = 0;
  std::int32_t MeWarnHealth = 0;
  std::int32_t HealthB = 0;
  std::int32_t BlkWarnHealth = 0;
  std::int32_t HealthR = 0;
  std::int32_t BpopT = 0;
  std::int32_t RpopT = 0;
  friend bool operator==(const ValoresFaixa&, const ValoresFaixa&) = default;
};

// A template object placed on the screen, with its first colour index.
struct ObjetoFaixa {
  Retangulo retangulo;
  std::uint8_t cor = 0;
};

// The object of that name, or none.
using ProcurarObjetoFaixa = std::function<std::optional<ObjetoFaixa>(std::string_view)>;

// The bar's fill fraction: the value and its divisor (100 for a health, the larger population,
// at least 1 below 2, for a population); a red health counts 0 while the red colony is empty.
struct FracaoFaixa {
  std::int64_t valor = 0;
  std::int64_t divisor = 1;
};
FracaoFaixa fracao(ValorFaixa valor, const ValoresFaixa& valores);
// The raw number a number object shows.
std::int32_t numero(ValorFaixa valor, const ValoresFaixa& valores);

}  // namespace engine::core::tela_jogo

template <>
struct engine::json::Enumeracao<engine::core::tela_jogo::ValorFaixa> {
  static constexpr std::array<std::string_view, 5> nomes{
      "saude_amarela", "saude_preta", "saude_vermelha", "populacao_preta", "populacao_vermelha"};
};

template <>
struct engine::json::Enumeracao<engine::core::tela_jogo::MarcaFaixa> {
  static constexpr std::array<std::string_view, 2> nomes{"aviso_saude_amarela",
                                                         "aviso_saude_colonia"};
};

// Read inside tela_jogo.json and quintal_mapa.json; the field list is declared once, in
// barras.cpp.
template <>
struct engine::json::Leitor<engine::core::tela_jogo::ConfigBarrasFaixa> {
  static Leitura<engine::core::tela_jogo::ConfigBarrasFaixa> ler(const Json& valor);
  static std::string esperado() { return "struct ConfigBarrasFaixa"; }
};
