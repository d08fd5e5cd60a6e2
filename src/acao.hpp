#pragma once
// The navigation actions as the command line names them: the map views' own `Acao`.

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "navegacao.hpp"

namespace programa {

using Acao = engine::navegacao::Acao;

// A JSON value holding an action's exact name.
engine::Resultado<Acao> ler_acao_json(const engine::json::Json& valor);

}  // namespace programa
