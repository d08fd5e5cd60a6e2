#pragma once
// Stand-ins for records and operations of modules not built yet, each block marked pending with
// what it waits for; the running game reaches them only through the names below, so each block
// is swapped for the real module when it lands.

#include <cstdint>

#include "rules/estado/estado.hpp"

namespace engine::core::partida::pendente {

using rules::estado::Estado;

// ---------------------------------------------------------------------------------------------
// pending: avisos::pontuacao, the end-of-game score from the score rules of ConfigPontuacao.
// This stand-in is not the score: it hands on OverallScore as the state holds it.
inline std::int64_t pontuacao(const Estado& e) {
  return e.OverallScore;
}

}  // namespace engine::core::partida::pendente
