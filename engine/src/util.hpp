#pragma once
// Small routines without a module of their own: filling an empty slot, the file dialog's order of
// file names, full Unicode lower-casing, and the text forms with which the run log names tools,
// yard actions and click results.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/json_tipos.hpp"

namespace engine::util {

// Fills the slot only while it is empty.
inline void preencher_se_vazio(std::optional<std::uint16_t>& destino, std::uint16_t valor) {
  if (!destino) destino = valor;
}

// Orders paths by their last components, lower-cased (full Unicode), byte by byte; a path without
// a last component counts as the empty name.
bool nome_de_arquivo_menor(const std::filesystem::path& a, const std::filesystem::path& b);

// A UTF-8 text lower-cased by full Unicode case mapping (the root locale); ill-formed bytes read as
// U+FFFD. An ASCII text is lower-cased byte by byte, which gives the same result.
std::string minusculas(std::string_view texto);

}  // namespace engine::util

namespace engine {

// Text forms of the run log

// Experimental edit tools, one byte.
enum class Ferramenta : std::uint8_t {
  Info,
  Barreira,
  Cavar,
  Formiga,
  Comida,
  Cheiro,
  Inseticida,
  ComecarJogo
};

// Yard-map key actions, one byte.
enum class AcaoQuintal : std::uint8_t {
  Abrir,
  Fechar,
  ParaMapa,
  AlternarCasa,
  ModoQuintal,
  ModoCasa,
  ModoEstrategico,
  ModoGrafico,
  ColocarRainha,
  RainhasAutomatico,
  RainhasManual,
  Revoada
};

// Result of a patch swap.
struct ResultadoTroca {
  struct MesmoPatch {
    friend bool operator==(const MesmoPatch&, const MesmoPatch&) = default;
  };
  struct Recusada {
    std::uint16_t mensagem = 0;  // id of the game text shown
    friend bool operator==(const Recusada&, const Recusada&) = default;
  };
  struct Trocou {
    bool casa = false;
    std::uint16_t mensagem = 0;
    friend bool operator==(const Trocou&, const Trocou&) = default;
  };
  std::variant<MesmoPatch, Recusada, Trocou> variante;
  friend bool operator==(const ResultadoTroca&, const ResultadoTroca&) = default;
};

// Result of placing a queen.
struct ResultadoRainha {
  struct SemRainhas {
    friend bool operator==(const SemRainhas&, const SemRainhas&) = default;
  };
  struct ForaDoAlcance {
    friend bool operator==(const ForaDoAlcance&, const ForaDoAlcance&) = default;
  };
  struct Colocada {
    std::uint16_t restam = 0;
    friend bool operator==(const Colocada&, const Colocada&) = default;
  };
  std::variant<SemRainhas, ForaDoAlcance, Colocada> variante;
  friend bool operator==(const ResultadoRainha&, const ResultadoRainha&) = default;
};

// Result of a click that swaps the yard patch.
struct ResultadoTrocaQuintal {
  struct ForaDoQuintal {
    friend bool operator==(const ForaDoQuintal&, const ForaDoQuintal&) = default;
  };
  struct SemColonia {
    friend bool operator==(const SemColonia&, const SemColonia&) = default;
  };
  std::variant<ResultadoTroca, ForaDoQuintal, SemColonia> variante;
  friend bool operator==(const ResultadoTrocaQuintal&, const ResultadoTrocaQuintal&) = default;
};

namespace util {

// The text of an error value without data.
inline constexpr std::string_view kTextoErro = "Error";

// "Info", "Cavar", ...; "?" for a number without a name.
std::string_view texto_log(Ferramenta f);
std::string_view texto_log(AcaoQuintal a);
// "MesmoPatch", "Recusada(5)", "Trocou { mensagem: 3, casa: true }".
std::string texto_log(const ResultadoTroca& r);
// "SemRainhas", "ForaDoAlcance", "Colocada { restam: 2 }".
std::string texto_log(const ResultadoRainha& r);
// "ForaDoQuintal", "SemColonia", "Trocou(MesmoPatch)".
std::string texto_log(const ResultadoTrocaQuintal& r);

}  // namespace util

}  // namespace engine

// The yard map's key-binding file names its actions by these words.
template <>
struct engine::json::Enumeracao<engine::AcaoQuintal> {
  static constexpr std::array<std::string_view, 12> nomes{
      "abrir",          "fechar",           "para_mapa",    "alternar_casa",  "modo_quintal",
      "modo_casa",      "modo_estrategico", "modo_grafico", "colocar_rainha", "rainhas_automatico",
      "rainhas_manual", "revoada",
  };
};
