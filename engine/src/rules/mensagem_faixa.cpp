/*
 * Gives the JSON reader the one field list of the message record and sends both ler_json and reads
 * nested in other tables through it.
 */
#include "rules/mensagem_faixa.hpp"

#include "base/json.hpp"

template <>
struct engine::json::Registro<engine::rules::mensagem_faixa::MensagemFaixa> {
  using M = engine::rules::mensagem_faixa::MensagemFaixa;
  static constexpr std::string_view nome = "MensagemFaixa";
  // The order matters for a record written as an array: indice comes second here, although duracao
  // is second in memory.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("lista", &M::lista), obrigatorio("indice", &M::indice),
      obrigatorio("duracao", &M::duracao), obrigatorio("importante", &M::importante));
};

engine::json::Leitura<engine::rules::mensagem_faixa::MensagemFaixa>
engine::json::Leitor<engine::rules::mensagem_faixa::MensagemFaixa>::ler(const Json& valor) {
  return detalhe::ler_registro<rules::mensagem_faixa::MensagemFaixa>(valor);
}

namespace engine::rules::mensagem_faixa {

Resultado<MensagemFaixa> MensagemFaixa::ler_json(const json::Json& valor) {
  return json::ler<MensagemFaixa>(valor);
}

}  // namespace engine::rules::mensagem_faixa
