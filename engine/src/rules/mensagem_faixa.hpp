#pragma once
// A message for the status strip, as the rule tables hold it and as the rules send it to the
// running game (event kind 11).

#include <cstdint>
#include <string_view>
#include <tuple>

#include "json.hpp"
#include "rules/estado.hpp"

namespace engine::rules::mensagem_faixa {

// In memory the fields keep the order of the event's payload; the JSON order is that of the
// declaration below.
struct MensagemFaixa {
  std::uint16_t lista = 0;    // string list of the game; 0 clears the strip
  std::uint16_t duracao = 0;  // 65534: no time limit
  std::uint8_t indice = 0;    // text inside the list
  bool importante = false;

  // The record from an object or an array of its four fields.
  static Resultado<MensagemFaixa> ler_json(const json::Json& valor);

  friend bool operator==(const MensagemFaixa&, const MensagemFaixa&) = default;
};

// The request that puts the message on the strip.
inline estado::Evento evento(const MensagemFaixa& m) {
  return estado::Evento::mensagem_faixa(m.lista, m.duracao, m.indice, m.importante);
}

}  // namespace engine::rules::mensagem_faixa

template <>
struct engine::json::Registro<engine::rules::mensagem_faixa::MensagemFaixa> {
  using M = engine::rules::mensagem_faixa::MensagemFaixa;
  static constexpr std::string_view nome = "MensagemFaixa";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("lista", &M::lista), obrigatorio("indice", &M::indice),
      obrigatorio("duracao", &M::duracao), obrigatorio("importante", &M::importante));
};

inline engine::Resultado<engine::rules::mensagem_faixa::MensagemFaixa>
engine::rules::mensagem_faixa::MensagemFaixa::ler_json(const json::Json& valor) {
  return json::ler<MensagemFaixa>(valor);
}
