/*
 * Reads the lesson tables from JSON by describing each record once and leaving the work to the
 * shared reader. Each Registro pairs JSON keys with member pointers, and each Enumeracao lists the
 * tag names of a choice. The ler_json calls near the end go through json::ler, from
 * TabelasConselhos down to its licoes, each with one ao_dar and one concluida. The specializations
 * stand before those calls because a template must be specialized before its first use. The lookup
 * by lesson number then works on a list already read.
 */
#include "rules/quintal/licoes.hpp"

#include <algorithm>
#include <utility>

#include "base/json.hpp"

namespace engine::json {

namespace q = rules::quintal;

// The string is the key in the JSON data and the pointer is where its value lands, so renaming the
// member is free but renaming the key breaks existing tables.
template <>
struct Registro<q::ao_dar::MarcoEscavacao> {
  static constexpr std::string_view nome = "MarcoEscavacao";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("soma", &q::ao_dar::MarcoEscavacao::soma));
};
template <>
struct Registro<q::ao_dar::MarcarPosicaoEEsperar> {
  static constexpr std::string_view nome = "MarcarPosicaoEEsperar";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("espera", &q::ao_dar::MarcarPosicaoEEsperar::espera));
};
// Same single key as MarcarPosicaoEEsperar, so the two cannot be told apart by their fields; the
// tag has to do it.
template <>
struct Registro<q::ao_dar::MarcarVistaEEsperar> {
  static constexpr std::string_view nome = "MarcarVistaEEsperar";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("espera", &q::ao_dar::MarcarVistaEEsperar::espera));
};
template <>
struct Registro<q::ao_dar::SaudeAmarela> {
  static constexpr std::string_view nome = "SaudeAmarela";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("valor", &q::ao_dar::SaudeAmarela::valor));
};
template <>
struct Registro<q::ao_dar::FormigasPretas> {
  static constexpr std::string_view nome = "FormigasPretas";
  static constexpr auto campos = std::make_tuple(obrigatorio("n", &q::ao_dar::FormigasPretas::n));
};
// Holds the same lone n as FormigasPretas and differs from it only by its tag.
template <>
struct Registro<q::ao_dar::FormigasPretasELimparAlarme> {
  static constexpr std::string_view nome = "FormigasPretasELimparAlarme";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("n", &q::ao_dar::FormigasPretasELimparAlarme::n));
};

// Eleven tags, of which six have a record above with a field to fill. The other five, such as nada
// and zerar_temp, have none here.
template <>
struct Enumeracao<q::AoDar> {
  static constexpr std::string_view nome = "AoDar";
  static constexpr std::string_view etiqueta = "tipo";
  static constexpr bool lista = true;
  // Nothing beside these names says which alternative each one stands for, so the order matters:
  // put a new name at the position of its alternative, never just anywhere in the list.
  static constexpr std::string_view nomes[] = {"nada",
                                               "marco_escavacao",
                                               "marcar_posicao_e_esperar",
                                               "marcar_vista_e_esperar",
                                               "marcar_posicao",
                                               "marcar_tarefas",
                                               "zerar_temp",
                                               "saude_amarela",
                                               "formigas_pretas",
                                               "formigas_pretas_e_limpar_alarme",
                                               "pular_licao"};
};

// The later PlanoDoMapa uses the same key, plano, so here too the tag alone separates the two
// conditions.
template <>
struct Registro<q::concluida::NoPlano> {
  static constexpr std::string_view nome = "NoPlano";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("plano", &q::concluida::NoPlano::plano));
};
template <>
struct Registro<q::concluida::JanelaNaFrente> {
  static constexpr std::string_view nome = "JanelaNaFrente";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("janela", &q::concluida::JanelaNaFrente::janela));
};
template <>
struct Registro<q::concluida::SuperficieAcimaDe> {
  static constexpr std::string_view nome = "SuperficieAcimaDe";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("tile", &q::concluida::SuperficieAcimaDe::tile));
};
template <>
struct Registro<q::concluida::SaudeAcimaDe> {
  static constexpr std::string_view nome = "SaudeAcimaDe";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("valor", &q::concluida::SaudeAcimaDe::valor));
};
// The key is tipo_formiga and not tipo, a word Concluida already uses as its tag.
template <>
struct Registro<q::concluida::TipoAmarela> {
  static constexpr std::string_view nome = "TipoAmarela";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("tipo_formiga", &q::concluida::TipoAmarela::tipo_formiga));
};
// Shares the key valor with SaudeAcimaDe; swapping the two tags in a table would still read
// without a missing field.
template <>
struct Registro<q::concluida::DefesaAcimaDe> {
  static constexpr std::string_view nome = "DefesaAcimaDe";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("valor", &q::concluida::DefesaAcimaDe::valor));
};
template <>
struct Registro<q::concluida::PlanoDoMapa> {
  static constexpr std::string_view nome = "PlanoDoMapa";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("plano", &q::concluida::PlanoDoMapa::plano));
};
template <>
struct Registro<q::concluida::ModoQuintal> {
  static constexpr std::string_view nome = "ModoQuintal";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("modo", &q::concluida::ModoQuintal::modo));
};

// Eighteen tags, eight of them with a record above. Conditions such as sempre, nunca and
// temp_marcado have no record here.
template <>
struct Enumeracao<q::Concluida> {
  static constexpr std::string_view nome = "Concluida";
  static constexpr std::string_view etiqueta = "tipo";
  static constexpr bool lista = true;
  // The same ordering rule as for AoDar holds. Close names such as temp_marcado and
  // temp_marcado_desliga_alarme, or no_plano and plano_do_mapa, are separate entries and easy to
  // swap by mistake.
  static constexpr std::string_view nomes[] = {"sempre",
                                               "nunca",
                                               "escavou_alem_do_marco",
                                               "no_plano",
                                               "andou_e_esperou",
                                               "vista_mudou_ou_esperou",
                                               "janela_na_frente",
                                               "superficie_acima_de",
                                               "saude_acima_de",
                                               "tipo_amarela",
                                               "defesa_acima_de",
                                               "andou_soltando_alarme",
                                               "temp_marcado_desliga_alarme",
                                               "temp_marcado",
                                               "plano_do_mapa",
                                               "modo_quintal",
                                               "tarefas_mudaram",
                                               "entrou_num_ninho"};
};

template <>
struct Registro<q::Licao> {
  using T = q::Licao;
  static constexpr std::string_view nome = "Licao";
  // The order of the fields is also their order in the array form: n at 0, texto at 1,
  // texto_se_temp at 2, imagem at 3. Moving one changes how such arrays are read and makes the
  // fixed 3 in the reader below wrong.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("n", &T::n), obrigatorio("texto", &T::texto),
      opcional("texto_se_temp", &T::texto_se_temp), obrigatorio("imagem", &T::imagem),
      obrigatorio("ao_dar", &T::ao_dar), obrigatorio("concluida", &T::concluida));
};

// The generic record reader, except that a short array names the position of the first missing
// required field, past the optional `texto_se_temp`.
template <>
struct Leitor<q::Licao> {
  static Leitura<q::Licao> ler(const Json& valor) {
    auto r = detalhe::ler_registro<q::Licao>(valor);
    // Only an array of exactly two items needs this: n and texto are there, position 2 is the
    // optional text, and the first required gap is imagem at 3. The empty path limits it to errors
    // of the lesson itself, so one found inside a field passes through unchanged.
    if (!r && valor.is_array() && r.error().caminho.empty() && valor.size() == 2)
      return erro_tamanho(
          3, detalhe::com_elementos(Registro<q::Licao>::nome, numero_de_campos<q::Licao>));
    return r;
  }
  static std::string esperado() { return "struct Licao"; }
};

// All four fields are required, so a table without one of them fails instead of running on a
// default.
template <>
struct Registro<q::TabelasConselhos> {
  using T = q::TabelasConselhos;
  static constexpr std::string_view nome = "TabelasConselhos";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("lista", &T::lista), obrigatorio("saude_critica", &T::saude_critica),
      obrigatorio("licao_minima_ticks", &T::licao_minima_ticks), obrigatorio("licoes", &T::licoes));
};

// The specialization itself is declared in an included header; only the body lives here, next to
// the field list it needs.
Leitura<q::TabelasConselhos> Leitor<q::TabelasConselhos>::ler(const Json& valor) {
  return detalhe::ler_registro<q::TabelasConselhos>(valor);
}

}  // namespace engine::json

namespace engine::rules::quintal {

Resultado<AoDar> AoDar::ler_json(const json::Json& valor) {
  return json::ler<AoDar>(valor);
}

Resultado<Concluida> Concluida::ler_json(const json::Json& valor) {
  return json::ler<Concluida>(valor);
}

Resultado<Licao> Licao::ler_json(const json::Json& valor) {
  return json::ler<Licao>(valor);
}

// The entry point for the whole set: reading licoes passes each lesson through the special Licao
// reader above.
Resultado<TabelasConselhos> TabelasConselhos::ler_json(const json::Json& valor) {
  return json::ler<TabelasConselhos>(valor);
}

// A linear search that returns the first match when a number is repeated, and null when there is
// none. The pointer leads into the caller's own storage, so it must not outlive that list or a
// change that moves its elements.
const Licao* procurar_licao(std::span<const Licao> licoes, std::int16_t n) {
  const auto i = std::ranges::find(licoes, n, &Licao::n);
  return i == licoes.end() ? nullptr : &*i;
}

}  // namespace engine::rules::quintal
