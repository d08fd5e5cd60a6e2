/*
 * Turns the notices JSON into typed records and refuses values that the score or the end window
 * could not work with. The Registro specialisations tie each JSON key to a member and say whether
 * it may be left out; json::ler follows them and yields a filled record or an error. Reading
 * settles the shape only, so ConfigPontuacao and ConfigAvisos run verificar afterwards for limits
 * on values. ConfigAvisos::carregar joins the steps: fetch the document, read it, check it, and
 * put the document's description before any error. A specialisation must stand ahead of the first
 * json::ler of its type, or the primary template would be chosen.
 */
#include "core/avisos/config.hpp"

#include <utility>

#include "base/json.hpp"
#include "formats/janela/janela.hpp"
#include "recursos/json.hpp"

// ---------------------------------------------------------------------------------------------
// Declarations for the JSON reader

namespace engine::json {

// The order of the entries is also the order of the array form, so moving one changes what an
// array means. A new entry that old arrays may lack belongs at the end, as a defaulted one.
template <>
struct Registro<core::avisos::ConfigQuadro> {
  using R = core::avisos::ConfigQuadro;
  static constexpr std::string_view nome = "ConfigQuadro";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("janela", &R::janela), obrigatorio("fonte", &R::fonte),
      obrigatorio("objeto_texto", &R::objeto_texto),
      obrigatorio("objeto_clique", &R::objeto_clique),
      obrigatorio("largura_minima", &R::largura_minima),
      obrigatorio("folga_largura", &R::folga_largura),
      obrigatorio("folga_altura", &R::folga_altura),
      obrigatorio("espaco_imagem", &R::espaco_imagem),
      obrigatorio("recuo_interior", &R::recuo_interior),
      obrigatorio("acrescimo_interior", &R::acrescimo_interior),
      obrigatorio("clique_acima_da_base", &R::clique_acima_da_base),
      obrigatorio("espera_tickcount", &R::espera_tickcount),
      obrigatorio("tecla_continuar", &R::tecla_continuar),
      obrigatorio("nao_forcadas", &R::nao_forcadas), obrigatorio("imagens", &R::imagens),
      // Defaulted, so the array form may stop before it; null is none as well.
      padrao("cor_borda", &R::cor_borda));
};

// Every entry is required: a strip record lacking any of them is refused, and the zeros in the
// struct never stand in for a missing key.
template <>
struct Registro<core::avisos::ConfigFaixa> {
  using R = core::avisos::ConfigFaixa;
  static constexpr std::string_view nome = "ConfigFaixa";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("objeto", &R::objeto), obrigatorio("fonte", &R::fonte),
      obrigatorio("lista", &R::lista), obrigatorio("pausado", &R::pausado),
      obrigatorio("ferramenta_troca", &R::ferramenta_troca),
      obrigatorio("ferramenta_alvo", &R::ferramenta_alvo),
      obrigatorio("duracao_conselho", &R::duracao_conselho),
      obrigatorio("duracao_botao", &R::duracao_botao),
      obrigatorio("fator_duracao", &R::fator_duracao), obrigatorio("velocidade", &R::velocidade),
      obrigatorio("marcador_posto", &R::marcador_posto),
      obrigatorio("marcador_ausente", &R::marcador_ausente));
};

// Only `ajuste` may be left out, and it then stays at {0, 0}.
template <>
struct Registro<core::avisos::ConfigFimDeJogo> {
  using R = core::avisos::ConfigFimDeJogo;
  static constexpr std::string_view nome = "ConfigFimDeJogo";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("janela", &R::janela), obrigatorio("fonte", &R::fonte),
      obrigatorio("objeto_clique", &R::objeto_clique), obrigatorio("objeto_tipo", &R::objeto_tipo),
      obrigatorio("objeto_pontos", &R::objeto_pontos),
      obrigatorio("objeto_avaliacao", &R::objeto_avaliacao),
      obrigatorio("lista_tipos", &R::lista_tipos), obrigatorio("tipo_padrao", &R::tipo_padrao),
      obrigatorio("lista_avaliacoes", &R::lista_avaliacoes),
      obrigatorio("faixas_avaliacao", &R::faixas_avaliacao),
      obrigatorio("divisor_full", &R::divisor_full), obrigatorio("soma_derrota", &R::soma_derrota),
      obrigatorio("musica_vitoria", &R::musica_vitoria),
      obrigatorio("musica_derrota", &R::musica_derrota), padrao("ajuste", &R::ajuste));
};

// A divisor of 0 is well formed here; ConfigPontuacao::verificar is what refuses it.
template <>
struct Registro<core::avisos::EscalaFull> {
  using R = core::avisos::EscalaFull;
  static constexpr std::string_view nome = "EscalaFull";
  static constexpr auto campos = std::make_tuple(obrigatorio("limite_tempo", &R::limite_tempo),
                                                 obrigatorio("divisor_tempo", &R::divisor_tempo),
                                                 obrigatorio("divisor", &R::divisor),
                                                 obrigatorio("multiplicador", &R::multiplicador));
};

// The order differs from EscalaFull, with the multiplier first here and last there, so the array
// form of one scale cannot be reused for the other.
template <>
struct Registro<core::avisos::EscalaOutros> {
  using R = core::avisos::EscalaOutros;
  static constexpr std::string_view nome = "EscalaOutros";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("multiplicador", &R::multiplicador),
      obrigatorio("divisor_multiplicador", &R::divisor_multiplicador),
      obrigatorio("limite_tempo", &R::limite_tempo),
      obrigatorio("divisor_tempo", &R::divisor_tempo), obrigatorio("divisor", &R::divisor));
};

// `full` and `outros` are records of their own, read through the two declarations above. `pesos`
// is a fixed array of eight in the struct.
template <>
struct Registro<core::avisos::ConfigPontuacao> {
  using R = core::avisos::ConfigPontuacao;
  static constexpr std::string_view nome = "ConfigPontuacao";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("pesos", &R::pesos), obrigatorio("fator_peso", &R::fator_peso),
                      obrigatorio("colunas_casa", &R::colunas_casa),
                      obrigatorio("linhas_casa_larga", &R::linhas_casa_larga),
                      obrigatorio("colunas_quintal", &R::colunas_quintal),
                      obrigatorio("full", &R::full), obrigatorio("outros", &R::outros));
};

// All five entries are required once the record is present; leaving out the text altogether is
// decided by `texto` in SequenciaAmarela.
template <>
struct Registro<core::avisos::TextoQuadroAmarela> {
  using R = core::avisos::TextoQuadroAmarela;
  static constexpr std::string_view nome = "TextoQuadroAmarela";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("lista", &R::lista), obrigatorio("primeiro", &R::primeiro),
                      obrigatorio("fonte", &R::fonte), obrigatorio("retangulo", &R::retangulo),
                      obrigatorio("cor", &R::cor));
};

// The overlay and its sound are optional, but `deslocamento` and the overlay's wait are required
// even when there is no overlay. `texto` and `ajuste` come last, so the array form can end before
// them.
template <>
struct Registro<core::avisos::SequenciaAmarela> {
  using R = core::avisos::SequenciaAmarela;
  static constexpr std::string_view nome = "SequenciaAmarela";
  static constexpr auto campos = std::make_tuple(
      opcional("som_inicio", &R::som_inicio), obrigatorio("espera_tickcount", &R::espera_tickcount),
      opcional("sobreposta", &R::sobreposta), obrigatorio("deslocamento", &R::deslocamento),
      opcional("som_sobreposta", &R::som_sobreposta),
      obrigatorio("espera_sobreposta_tickcount", &R::espera_sobreposta_tickcount),
      padrao("texto", &R::texto), padrao("ajuste", &R::ajuste));
};

// `sequencias` is required, and its keys are the decimal text that ConfigQuadroAmarela::sequencia
// looks up. Without `alinhar_ao_criar` the flag stays false.
template <>
struct Registro<core::avisos::ConfigQuadroAmarela> {
  using R = core::avisos::ConfigQuadroAmarela;
  static constexpr std::string_view nome = "ConfigQuadroAmarela";
  static constexpr auto campos = std::make_tuple(
      opcional("externo", &R::externo), obrigatorio("borda", &R::borda),
      obrigatorio("cor_borda", &R::cor_borda), opcional("cor_externa", &R::cor_externa),
      opcional("cor_borda_inativa", &R::cor_borda_inativa), obrigatorio("imagem_em", &R::imagem_em),
      padrao("alinhar_ao_criar", &R::alinhar_ao_criar), opcional("area", &R::area),
      obrigatorio("espera_final_tickcount", &R::espera_final_tickcount),
      obrigatorio("sequencias", &R::sequencias));
};

// Defaulted entries that stand before `intervalo_mac` can be left out of an object, but they keep
// their place in an array, because required ones follow them.
template <>
struct Registro<core::avisos::ConfigAnimado> {
  using R = core::avisos::ConfigAnimado;
  static constexpr std::string_view nome = "ConfigAnimado";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("bitmap", &R::bitmap),
      padrao("espera_antes_tickcount", &R::espera_antes_tickcount),
      opcional("som_inicio", &R::som_inicio), padrao("musicas", &R::musicas),
      padrao("espera_som_ms", &R::espera_som_ms), obrigatorio("quadros", &R::quadros),
      padrao("primeiro", &R::primeiro), padrao("volta_para", &R::volta_para),
      obrigatorio("posicoes", &R::posicoes), padrao("sons_quadro", &R::sons_quadro),
      obrigatorio("intervalo_mac", &R::intervalo_mac),
      // Defaulted optionals: the array form may stop after `intervalo_mac`.
      padrao("duracao_mac", &R::duracao_mac), padrao("limite_tickcount", &R::limite_tickcount),
      padrao("espera_final_tickcount", &R::espera_final_tickcount),
      padrao("fica_aberta", &R::fica_aberta));
};

// Each animation may be missing on its own; ConfigQuadrosAnimados::animado then answers null for
// its number.
template <>
struct Registro<core::avisos::ConfigQuadrosAnimados> {
  using R = core::avisos::ConfigQuadrosAnimados;
  static constexpr std::string_view nome = "ConfigQuadrosAnimados";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("mac_por_tickcount", &R::mac_por_tickcount), opcional("aranha", &R::aranha),
      opcional("formiga_leao", &R::formiga_leao), opcional("vitoria", &R::vitoria));
};

// The first five entries are required and the last two defaulted. The array length check in
// Leitor<ConfigAvisos>::ler relies on this split.
template <>
struct Registro<core::avisos::ConfigAvisos> {
  using R = core::avisos::ConfigAvisos;
  static constexpr std::string_view nome = "ConfigAvisos";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("ms_por_tickcount", &R::ms_por_tickcount), obrigatorio("quadro", &R::quadro),
      obrigatorio("faixa", &R::faixa), obrigatorio("fim_de_jogo", &R::fim_de_jogo),
      obrigatorio("pontuacao", &R::pontuacao),
      // Defaulted optionals: absent, null or left off the array's end is none.
      padrao("quadro_amarela", &R::quadro_amarela),
      padrao("quadros_animados", &R::quadros_animados));
};

// The generic record reader, except that an array of fewer than five or more than seven
// elements is refused by its length first.
template <>
struct Leitor<core::avisos::ConfigAvisos> {
  // Only declared here. The definition follows below and takes no `template <>`, being a member of
  // a full specialisation.
  static Leitura<core::avisos::ConfigAvisos> ler(const Json& valor);
  static std::string esperado() { return "struct ConfigAvisos"; }
};

}  // namespace engine::json

namespace engine::json {

Leitura<core::avisos::ConfigAvisos> Leitor<core::avisos::ConfigAvisos>::ler(const Json& valor) {
  using core::avisos::ConfigAvisos;
  // The length is judged before any element, and a too long array is told the record's name.
  constexpr std::size_t obrigatorios = 5;
  // The lower bound is written by hand while the upper one follows the declaration, so a new
  // required entry means raising `obrigatorios` too. As it stands, arrays of 5, 6 and 7 elements
  // pass and those of 4 or 8 are refused.
  if (valor.is_array() &&
      (valor.size() < obrigatorios || valor.size() > numero_de_campos<ConfigAvisos>))
    return erro_tamanho(valor.size(), detalhe::com_elementos(Registro<ConfigAvisos>::nome,
                                                             numero_de_campos<ConfigAvisos>));
  // Objects, and values that are not arrays, arrive here without a length check and are judged by
  // the generic reader.
  return detalhe::ler_registro<ConfigAvisos>(valor);
}

}  // namespace engine::json

namespace engine::core::avisos {

namespace {

template <class T>
Resultado<std::optional<T>> ler_talvez(const json::Json& valor) {
  // Reading as an optional lets a JSON null come back as a successful empty result, distinct from
  // a reading error.
  return json::ler<std::optional<T>>(valor);
}

// "<campo> is 0 (it divides the score)" when `valor` is 0.
Resultado<void> divisor(std::string_view campo, std::int64_t valor) {
  // Only zero is refused; a negative divisor passes.
  if (valor == 0) return falha("{} is 0 (it divides the score)", campo);
  return {};
}

}  // namespace

// Map lookups depend on this exact form: 7 gives "7", so an entry written as "07" in the file is
// never found.
std::string chave_decimal(std::uint64_t n) {
  return fmt::format("{}", n);
}

// Reads the shape alone; no limits on the values are checked for this record.
Resultado<ConfigQuadro> ConfigQuadro::ler_json(const json::Json& valor) {
  return json::ler<ConfigQuadro>(valor);
}

Resultado<ConfigFaixa> ConfigFaixa::ler_json(const json::Json& valor) {
  return json::ler<ConfigFaixa>(valor);
}

Resultado<ConfigFimDeJogo> ConfigFimDeJogo::ler_json(const json::Json& valor) {
  return json::ler<ConfigFimDeJogo>(valor);
}

// Read by itself, a scale is not checked for zero divisors. That happens when it is part of a
// ConfigPontuacao.
Resultado<EscalaFull> EscalaFull::ler_json(const json::Json& valor) {
  return json::ler<EscalaFull>(valor);
}

Resultado<EscalaOutros> EscalaOutros::ler_json(const json::Json& valor) {
  return json::ler<EscalaOutros>(valor);
}

// json::ler does not run verificar, so the check is made here before the record is handed out. A
// caller gets a checked record or an error, never an unchecked one.
Resultado<ConfigPontuacao> ConfigPontuacao::ler_json(const json::Json& valor) {
  auto r = json::ler<ConfigPontuacao>(valor);
  if (!r) return r;
  if (auto ok = r->verificar(); !ok) return falha(std::move(ok.error()));
  return r;
}

Resultado<void> ConfigPontuacao::verificar() const {
  // Tested in the order listed, and the first zero ends the check: with both full.divisor and
  // outros.divisor at 0, only full.divisor is reported. The first entry spells out the pair type,
  // from which the element type of the list is deduced.
  for (const auto& [campo, valor] :
       {std::pair<std::string_view, std::int64_t>{"full.divisor_tempo", full.divisor_tempo},
        {"full.divisor", full.divisor},
        {"outros.divisor_multiplicador", outros.divisor_multiplicador},
        {"outros.divisor_tempo", outros.divisor_tempo},
        {"outros.divisor", outros.divisor}})
    if (auto ok = divisor(campo, valor); !ok) return ok;
  // The limit itself is allowed: 4096 passes and 4097 is refused.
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

// The pointer leads into `sequencias`, so it holds only while this configuration lives and the
// entry is not removed.
const SequenciaAmarela* ConfigQuadroAmarela::sequencia(std::uint16_t chave) const {
  const auto i = sequencias.find(chave_decimal(chave));
  return i == sequencias.end() ? nullptr : &i->second;
}

Resultado<ConfigQuadroAmarela> ConfigQuadroAmarela::ler_json(const json::Json& valor) {
  return json::ler<ConfigQuadroAmarela>(valor);
}

// For a value that may be null: an empty optional is success, while a malformed record is still an
// error.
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

// The order of the array is the numbering of the animations, so it must stay aranha, formiga_leao,
// vitoria. The pointers avoid copying the records.
const ConfigAnimado* ConfigQuadrosAnimados::animado(std::uint8_t animacao) const {
  const std::array<const std::optional<ConfigAnimado>*, 3> registros{&aranha, &formiga_leao,
                                                                     &vitoria};
  // The range test comes first and guards the index: 3 stops there, while 0 to 2 go on to ask
  // whether that record is present.
  if (animacao >= registros.size() || !*registros[animacao]) return nullptr;
  return &**registros[animacao];
}

Resultado<ConfigQuadrosAnimados> ConfigQuadrosAnimados::ler_json(const json::Json& valor) {
  return json::ler<ConfigQuadrosAnimados>(valor);
}

Resultado<std::optional<ConfigQuadrosAnimados>> ConfigQuadrosAnimados::ler_opcional(
    const json::Json& valor) {
  return ler_talvez<ConfigQuadrosAnimados>(valor);
}

// Reading pontuacao as a nested record skips ConfigPontuacao::ler_json and its check, which is why
// verificar has to cover the score rules again.
Resultado<ConfigAvisos> ConfigAvisos::ler_json(const json::Json& valor) {
  auto r = json::ler<ConfigAvisos>(valor);
  if (!r) return r;
  if (auto ok = r->verificar(); !ok) return falha(std::move(ok.error()));
  return r;
}

Resultado<void> ConfigAvisos::verificar() const {
  // The prefix makes the name complete from the top: "full.divisor is 0 (it divides the score)"
  // becomes "pontuacao.full.divisor is 0 (it divides the score)".
  if (auto ok = pontuacao.verificar(); !ok) return falha("pontuacao.{}", ok.error());
  // The window is placed by its slot: one past the table would fail at every game's end.
  if (fim_de_jogo.janela >= formats::janela::kSlotsPosicao)
    return falha("fim_de_jogo.janela {} is not a slot of the position table (0 to {})",
                 fim_de_jogo.janela, formats::janela::kSlotsPosicao - 1);
  return {};
}

Resultado<ConfigAvisos> ConfigAvisos::carregar(const recursos::Recursos& recursos,
                                               std::string_view arquivo) {
  auto dado = recursos.carregar_json(arquivo);
  // Passed on without a prefix, as there is no description to name when the fetch itself fails.
  if (!dado) return falha(std::move(dado.error()));
  auto r = ler_json(dado->valor);
  // Reading and check errors both come through here, so either kind tells which document it came
  // from.
  if (!r) return falha("{}: {}", dado->descricao, r.error());
  return r;
}

}  // namespace engine::core::avisos
