/*
 * Reads the notices configuration from JSON and answers lookups in it. Each record's ler_json
 * hands the value to the generic reader; the score rules and the whole configuration also run
 * verificar, so values the score cannot use are refused at load time. ConfigAvisos::carregar is
 * the path from a resource name to a checked record, and each level it passes through adds its own
 * prefix to the error.
 */
#include "core/avisos_config.hpp"

#include <utility>

#include "recursos.hpp"

namespace engine::json {

// Judges the length of an array here and leaves everything else to the generic record reader.
// Arrays from 5 elements up to the full field count go through, so the fields after the fifth may
// be left off the end. A value that is not an array skips the length test.
Leitura<core::avisos::ConfigAvisos> Leitor<core::avisos::ConfigAvisos>::ler(const Json& valor) {
  using core::avisos::ConfigAvisos;
  // The length is judged before any element, and a too long array is told the record's name.
  constexpr std::size_t obrigatorios = 5;
  if (valor.is_array() &&
      (valor.size() < obrigatorios || valor.size() > numero_de_campos<ConfigAvisos>))
    return erro_tamanho(valor.size(), detalhe::com_elementos(Registro<ConfigAvisos>::nome,
                                                             numero_de_campos<ConfigAvisos>));
  return detalhe::ler_registro<ConfigAvisos>(valor);
}

}  // namespace engine::json

namespace engine::core::avisos {

namespace {

// Shared by the ler_opcional functions, so that an optional record is read by the same rules
// everywhere.
template <class T>
Resultado<std::optional<T>> ler_talvez(const json::Json& valor) {
  return json::ler<std::optional<T>>(valor);
}

// "<campo> is 0 (it divides the score)" when `valor` is 0.
Resultado<void> divisor(std::string_view campo, std::int64_t valor) {
  if (valor == 0) return falha("{} is 0 (it divides the score)", campo);
  return {};
}

}  // namespace

// Plain decimal without padding: 7 gives "7", so a map key written "07" is not found.
std::string chave_decimal(std::uint64_t n) {
  return fmt::format("{}", n);
}

Resultado<ConfigQuadro> ConfigQuadro::ler_json(const json::Json& valor) {
  return json::ler<ConfigQuadro>(valor);
}

Resultado<ConfigFaixa> ConfigFaixa::ler_json(const json::Json& valor) {
  return json::ler<ConfigFaixa>(valor);
}

Resultado<ConfigFimDeJogo> ConfigFimDeJogo::ler_json(const json::Json& valor) {
  return json::ler<ConfigFimDeJogo>(valor);
}

Resultado<EscalaFull> EscalaFull::ler_json(const json::Json& valor) {
  return json::ler<EscalaFull>(valor);
}

Resultado<EscalaOutros> EscalaOutros::ler_json(const json::Json& valor) {
  return json::ler<EscalaOutros>(valor);
}

Resultado<ConfigPontuacao> ConfigPontuacao::ler_json(const json::Json& valor) {
  auto r = json::ler<ConfigPontuacao>(valor);
  if (!r) return r;
  // Checked on the finished record, because a zero divisor is well-formed JSON that the reader has
  // no reason to refuse.
  if (auto ok = r->verificar(); !ok) return falha(std::move(ok.error()));
  return r;
}

// Stops at the first bad field in the order listed, so one error is reported even when several
// fields are wrong. Negative divisors pass, and so do zero multipliers and weights, since only a
// zero divisor is refused.
Resultado<void> ConfigPontuacao::verificar() const {
  for (const auto& [campo, valor] :
       {std::pair<std::string_view, std::int64_t>{"full.divisor_tempo", full.divisor_tempo},
        {"full.divisor", full.divisor},
        {"outros.divisor_multiplicador", outros.divisor_multiplicador},
        {"outros.divisor_tempo", outros.divisor_tempo},
        {"outros.divisor", outros.divisor}})
    if (auto ok = divisor(campo, valor); !ok) return ok;
  // The limit itself is accepted. The bound matters because the patch count scales with this
  // number over 16 rows.
  if (colunas_quintal > COLUNAS_QUINTAL_MAXIMO)
    return falha("colunas_quintal {} is above {}", colunas_quintal, COLUNAS_QUINTAL_MAXIMO);
  return {};
}

Resultado<TextoQuadroAmarela> TextoQuadroAmarela::ler_json(const json::Json& valor) {
  return json::ler<TextoQuadroAmarela>(valor);
}

Resultado<SequenciaAmarela> SequenciaAmarela::ler_json(const json::Json& valor) {
  return json::ler<SequenciaAmarela>(valor);
}

// The pointer refers to an entry inside `sequencias`, so it holds only while this configuration
// lives and that entry stays in the map. An unknown key gives null.
const SequenciaAmarela* ConfigQuadroAmarela::sequencia(std::uint16_t chave) const {
  const auto i = sequencias.find(chave_decimal(chave));
  return i == sequencias.end() ? nullptr : &i->second;
}

Resultado<ConfigQuadroAmarela> ConfigQuadroAmarela::ler_json(const json::Json& valor) {
  return json::ler<ConfigQuadroAmarela>(valor);
}

Resultado<std::optional<ConfigQuadroAmarela>> ConfigQuadroAmarela::ler_opcional(
    const json::Json& valor) {
  return ler_talvez<ConfigQuadroAmarela>(valor);
}

Resultado<ConfigAnimado> ConfigAnimado::ler_json(const json::Json& valor) {
  return json::ler<ConfigAnimado>(valor);
}

Resultado<std::optional<ConfigAnimado>> ConfigAnimado::ler_opcional(const json::Json& valor) {
  return ler_talvez<ConfigAnimado>(valor);
}

// Null covers both an unknown number and a known animation whose record is absent;
// desenhar_quadro_animado draws nothing in either case. Otherwise the pointer leads into this
// object and must not outlive it.
const ConfigAnimado* ConfigQuadrosAnimados::animado(std::uint8_t animacao) const {
  const std::optional<ConfigAnimado>* r = nullptr;
  switch (animacao) {
    case 0:
      r = &aranha;
      break;
    case 1:
      r = &formiga_leao;
      break;
    case 2:
      r = &vitoria;
      break;
    default:
      return nullptr;
  }
  // The first dereference reaches the optional, whose truth says whether it holds a record; the
  // second reaches the record itself.
  return *r ? &**r : nullptr;
}

Resultado<ConfigQuadrosAnimados> ConfigQuadrosAnimados::ler_json(const json::Json& valor) {
  return json::ler<ConfigQuadrosAnimados>(valor);
}

Resultado<std::optional<ConfigQuadrosAnimados>> ConfigQuadrosAnimados::ler_opcional(
    const json::Json& valor) {
  return ler_talvez<ConfigQuadrosAnimados>(valor);
}

// Use this instead of calling json::ler directly: the score rules are verified here once the whole
// record is read.
Resultado<ConfigAvisos> ConfigAvisos::ler_json(const json::Json& valor) {
  auto r = json::ler<ConfigAvisos>(valor);
  if (!r) return r;
  if (auto ok = r->verificar(); !ok) return falha(std::move(ok.error()));
  return r;
}

Resultado<void> ConfigAvisos::verificar() const {
  // The prefix completes the field's path, as in "pontuacao.full.divisor is 0 (it divides the
  // score)".
  if (auto ok = pontuacao.verificar(); !ok) return falha("pontuacao.{}", ok.error());
  return {};
}

Resultado<ConfigAvisos> ConfigAvisos::carregar(const recursos::Recursos& recursos,
                                               std::string_view arquivo) {
  auto dado = recursos.carregar_json(arquivo);
  if (!dado) return falha(std::move(dado.error()));
  // Goes through ler_json so that the score checks also apply to a loaded file.
  auto r = ler_json(dado->valor);
  // Puts the resource's description ahead of the message, since a field path alone does not tell
  // which file is wrong.
  if (!r) return falha("{}: {}", dado->descricao, r.error());
  return r;
}

}  // namespace engine::core::avisos
