#include "acao.hpp"

#include "json.hpp"

template <>
struct engine::json::Enumeracao<programa::Acao> {
  static constexpr auto nomes = programa::NOMES_ACAO;
};

namespace programa {

engine::Resultado<Acao> ler_acao_json(const engine::json::Json& valor) {
  return engine::json::ler<Acao>(valor);
}

}  // namespace programa
