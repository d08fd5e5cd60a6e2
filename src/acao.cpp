/*
 * Reads a navigation action from JSON, passing on the generic reader's result.
 */
#include "acao.hpp"

#include "base/json.hpp"

namespace programa {

engine::Resultado<Acao> ler_acao_json(const engine::json::Json& valor) {
  return engine::json::ler<Acao>(valor);
}

}  // namespace programa
