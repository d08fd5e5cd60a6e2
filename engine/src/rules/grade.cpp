/*
 * Builds byte grids under one invariant, that the buffer holds exactly linhas × colunas bytes; an
 * impossible size is an internal error for a blank grid but a returned failure for supplied bytes.
 */
#include "rules/grade.hpp"

#include <limits>
#include <utility>

namespace engine::rules::grade {

namespace {

// linhas × colunas, or nothing when the product does not fit in a size.
std::optional<std::size_t> produto(std::size_t linhas, std::size_t colunas) {
  // Dividing the maximum tests for overflow without causing it; the zero check comes first because
  // colunas is the divisor.
  if (colunas != 0 && linhas > std::numeric_limits<std::size_t>::max() / colunas) {
    return std::nullopt;
  }
  return linhas * colunas;
}

}  // namespace

Grade Grade::zerada(std::size_t linhas, std::size_t colunas) {
  const std::optional<std::size_t> n = produto(linhas, colunas);
  if (!n) erro_interno(fmt::format("{}×{} grid is too large", linhas, colunas));
  return Grade(linhas, colunas, Bytes(*n, 0));
}

Resultado<Grade> Grade::de_bytes(std::size_t linhas, std::size_t colunas, Bytes dados) {
  const std::optional<std::size_t> n = produto(linhas, colunas);
  if (!n || *n != dados.size()) {
    return falha("{}×{} grid with {} bytes", linhas, colunas, dados.size());
  }
  return Grade(linhas, colunas, std::move(dados));
}

}  // namespace engine::rules::grade
