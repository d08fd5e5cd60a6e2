#pragma once
// Stand-ins for records and operations of modules not built yet, each block marked pending with
// what it waits for; the running game reaches them only through the names below, so each block
// is swapped for the real module when it lands.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base.hpp"
#include "rules/estado.hpp"
#include "rules/geracao.hpp"
#include "rules/simulacao.hpp"

namespace engine::core::partida::pendente {

using rules::estado::Estado;

// ---------------------------------------------------------------------------------------------
// pending: avisos::pontuacao, the end-of-game score from the score rules of ConfigPontuacao.
// This stand-in is not the score: it hands on OverallScore as the state holds it.
inline std::int64_t pontuacao(const Estado& e) {
  return e.OverallScore;
}

// ---------------------------------------------------------------------------------------------
// pending: troca_patch, the patch change's request PedidoTrocaPatch and its outcome.

// Only what the replay needs: success carries the transfer's code byte.
struct ResultadoTroca {
  std::uint8_t codigo = 0;
  friend bool operator==(const ResultadoTroca&, const ResultadoTroca&) = default;
};

struct PedidoTrocaPatch {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::vector<std::int16_t> atrasos_velocidade;
  rules::simulacao::ValoresIniciais inicial;
  std::optional<std::variant<std::string, ResultadoTroca>> resultado;
};

}  // namespace engine::core::partida::pendente
