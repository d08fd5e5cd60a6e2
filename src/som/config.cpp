/*
 * Binds the sound settings to their JSON form. The tables give each struct's keys and say which
 * may be left out, and the reading functions at the end hand those tables to the generic reader.
 * ConfigSom's table pulls in the others through its fm, tema_ninho and enum fields, so one read
 * fills the whole tree or fails.
 */
#include "som/config.hpp"

#include "base/json.hpp"
#include "recursos/json.hpp"

template <>
struct engine::json::Enumeracao<programa::TipoSintetizador> {
  // The names stand in the order of the enumerators, so "fm" at position 2 pairs with
  // TipoSintetizador::fm; reorder both together.
  static constexpr std::array<std::string_view, 3> nomes{"simples", "soundfont", "fm"};
};

template <>
struct engine::json::Enumeracao<programa::FonteMusica> {
  static constexpr std::array<std::string_view, 2> nomes{"arquivos", "banco"};
};

template <>
struct engine::json::Registro<programa::ConfigFm> {
  using R = programa::ConfigFm;
  static constexpr std::string_view nome = "ConfigFm";
  static constexpr auto campos = std::make_tuple(
      padrao("banco", &R::banco), padrao("banco_op2", &R::banco_op2), padrao("ganho", &R::ganho));
};

template <>
struct engine::json::Registro<programa::TemaNinho> {
  using R = programa::TemaNinho;
  static constexpr std::string_view nome = "TemaNinho";
  // The theme as a whole may be absent from ConfigSom, but once given it needs both keys.
  static constexpr auto campos = std::make_tuple(obrigatorio("musicas", &R::musicas),
                                                 obrigatorio("intervalo_ms", &R::intervalo_ms));
};

// The two opening songs are `opcional`: in the array form their elements must be there (null
// allowed); the other optional keys are defaulted and may be left out at the end.
template <>
struct engine::json::Registro<programa::ConfigSom> {
  using R = programa::ConfigSom;
  static constexpr std::string_view nome = "ConfigSom";
  // The order of this tuple is also the order of the array form, so a field put in the middle
  // shifts the position of those after it.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("taxa_efeitos", &R::taxa_efeitos), padrao("bloco_efeitos", &R::bloco_efeitos),
      obrigatorio("taxa_saida", &R::taxa_saida), obrigatorio("volume_musica", &R::volume_musica),
      obrigatorio("volume_efeitos", &R::volume_efeitos),
      obrigatorio("fonte_musica", &R::fonte_musica),
      obrigatorio("exigir_cabecalho", &R::exigir_cabecalho),
      obrigatorio("pasta_musicas", &R::pasta_musicas), obrigatorio("canais_midi", &R::canais_midi),
      obrigatorio("canal_percussao", &R::canal_percussao), padrao("soundfont", &R::soundfont),
      padrao("sintetizador", &R::sintetizador), padrao("fm", &R::fm),
      opcional("musica_abertura", &R::musica_abertura),
      opcional("musica_jogo_novo", &R::musica_jogo_novo),
      obrigatorio("cauda_exportacao_s", &R::cauda_exportacao_s),
      padrao("tema_ninho", &R::tema_ninho), obrigatorio("musicas", &R::musicas));
};

namespace programa {

engine::Resultado<ConfigFm> ConfigFm::ler_json(const engine::json::Json& valor) {
  return engine::json::ler<ConfigFm>(valor);
}

engine::Resultado<TemaNinho> TemaNinho::ler_json(const engine::json::Json& valor) {
  return engine::json::ler<TemaNinho>(valor);
}

engine::Resultado<ConfigSom> ConfigSom::ler_json(const engine::json::Json& valor) {
  return engine::json::ler<ConfigSom>(valor);
}

// Checks the form of the data, not whether the numbers make sense together; exportar_sons calls
// verificar_taxa_saida on the result before it uses the output rate.
engine::Resultado<ConfigSom> ConfigSom::carregar(const engine::recursos::Recursos& recursos,
                                                 std::string_view nome) {
  return recursos.carregar_config<ConfigSom>(nome);
}

engine::Resultado<TipoSintetizador> ler_tipo_sintetizador(const engine::json::Json& valor) {
  return engine::json::ler<TipoSintetizador>(valor);
}

engine::Resultado<FonteMusica> ler_fonte_musica(const engine::json::Json& valor) {
  return engine::json::ler<FonteMusica>(valor);
}

}  // namespace programa
