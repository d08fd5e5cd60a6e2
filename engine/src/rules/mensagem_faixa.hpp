#pragma once
// A message for the status strip, as the rule tables hold it and as the rules send it to the
// running game (event kind 11).

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "rules/estado/estado.hpp"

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

// The `duracao` of a text that stays until another text replaces it.
inline constexpr std::uint16_t SEM_LIMITE = 65534;

// agora + duracao × fator.first / fator.second in integer arithmetic (a divisor 0 read as 1),
// held at the clock's largest value rather than wrapping: 128 bits hold every product and sum.
inline std::uint64_t prazo_texto(std::uint64_t agora, std::uint64_t duracao,
                                 std::pair<std::uint64_t, std::uint64_t> fator_duracao) {
  __extension__ using U128 = unsigned __int128;
  const std::uint64_t divisor = fator_duracao.second == 0 ? 1 : fator_duracao.second;
  const U128 p = U128{agora} + U128{duracao} * fator_duracao.first / divisor;
  constexpr std::uint64_t maximo = std::numeric_limits<std::uint64_t>::max();
  return p > maximo ? maximo : static_cast<std::uint64_t>(p);
}

// The deadline of the message's text on the notices clock; none for a text without limit and for
// a clearing request (`lista` 0).
inline std::optional<std::uint64_t> prazo(const MensagemFaixa& m, std::uint64_t agora,
                                          std::pair<std::uint64_t, std::uint64_t> fator_duracao) {
  if (m.lista == 0 || m.duracao == SEM_LIMITE) return std::nullopt;
  return prazo_texto(agora, m.duracao, fator_duracao);
}

// Whether the running game carries the request out. An important one always is; another one is
// ignored while the messages option is off or the strip holds a text, except a clearing request
// when the current text has no deadline.
constexpr bool executar(const MensagemFaixa& m, bool mensagens_ligadas, bool faixa_com_texto,
                        bool texto_com_prazo) {
  if (m.importante) return true;
  if (m.lista == 0 && !texto_com_prazo) return true;
  return mensagens_ligadas && !faixa_com_texto;
}

// The request that puts the message on the strip.
inline estado::Evento evento(const MensagemFaixa& m) {
  return estado::Evento::mensagem_faixa(m.lista, m.duracao, m.indice, m.importante);
}

}  // namespace engine::rules::mensagem_faixa

// Read inside other tables too; the field list is declared once, in mensagem_faixa.cpp.
template <>
struct engine::json::Leitor<engine::rules::mensagem_faixa::MensagemFaixa> {
  static Leitura<engine::rules::mensagem_faixa::MensagemFaixa> ler(const Json& valor);
  static std::string esperado() { return "struct MensagemFaixa"; }
};
