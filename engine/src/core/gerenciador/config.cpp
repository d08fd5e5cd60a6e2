// The `gerenciador` record of the windows file.

#include <string_view>
#include <tuple>

#include "core/gerenciador/gerenciador.hpp"
#include "core/gerenciador/json.hpp"

namespace engine::core::gerenciador {

Resultado<ConfigGerenciador> ConfigGerenciador::ler_json(const json::Json& valor) {
  return json::ler<ConfigGerenciador>(valor);
}

}  // namespace engine::core::gerenciador
