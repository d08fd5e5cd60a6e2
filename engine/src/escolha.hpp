#pragma once
// The game type chosen at start: on the command line, in the game-type chooser and in the
// data files that bind keys and buttons to it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/base.hpp"
#include "base/json.hpp"

namespace engine {

// The game type chosen at start.
struct Escolha {
  enum Valor : std::uint8_t { tutorial, rapido, completo, experimental, carregar, cancelar };
  static constexpr std::array<std::string_view, 6> nomes{"tutorial",     "rapido",   "completo",
                                                         "experimental", "carregar", "cancelar"};

  Valor valor = tutorial;

  constexpr Escolha() = default;
  constexpr Escolha(Valor v) : valor(v) {}  // NOLINT(google-explicit-constructor)
  friend bool operator==(const Escolha&, const Escolha&) = default;

  // The variant named exactly `nome`, with the member value handed back unchanged.
  static json::Leitura<std::pair<Escolha, std::optional<json::Json>>> variante_de_texto(
      std::string nome, std::optional<json::Json> valor);
  // The variant named `nome`; a member value other than null is refused.
  static Resultado<Escolha> ler(std::string nome, std::optional<json::Json> valor);
  // The game type of the command line.
  static Resultado<Escolha> de_texto(std::string_view nome);
};

}  // namespace engine
