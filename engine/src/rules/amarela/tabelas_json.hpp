/*
 * Ties each yellow-ant table struct to the JSON names of its members, so that one generic reader
 * can fill them all without hand-written parsing. Each specialisation pairs a record name with a
 * compile-time tuple of entries, and an entry joins a JSON name to a member pointer and marks it
 * as required or defaulted. The list of the top record names the smaller records as fields, so
 * reading it leads into their lists in turn. Ranges are not checked here; that is left to
 * validar_tabelas, after the read.
 */
#pragma once
// The field lists of the yellow ant's tables, for tabelas.cpp and the tests that check
// them; everything else names tabelas.hpp only.

#include <string_view>
#include <tuple>

#include "base/json.hpp"
#include "rules/amarela/tabelas.hpp"

// All entries are required, so the zeros in the struct are never a fallback for a key left out of
// the file. The entries follow the order of the struct's members; keep it so, because a record may
// also be given as an array of its fields.
template <>
struct engine::json::Registro<engine::rules::amarela::ConstantesAmarela> {
  using R = engine::rules::amarela::ConstantesAmarela;
  static constexpr std::string_view nome = "ConstantesAmarela";
  // The member pointer decides the integer width that is read. raio_aranha is a squared distance
  // and so has 64 bits: a radius of 182 pixels already gives 33124, more than a 16-bit member
  // could hold.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("rastro_inicial", &R::rastro_inicial),
      obrigatorio("rastro_minimo", &R::rastro_minimo),
      obrigatorio("alarme_por_passo", &R::alarme_por_passo),
      obrigatorio("teto_alarme", &R::teto_alarme), obrigatorio("custo_ovo", &R::custo_ovo),
      obrigatorio("vida_maxima", &R::vida_maxima), obrigatorio("fome_minima", &R::fome_minima),
      obrigatorio("vida_canibal", &R::vida_canibal),
      obrigatorio("tempo_sem_vida", &R::tempo_sem_vida),
      obrigatorio("raio_aranha", &R::raio_aranha), obrigatorio("custo_doar", &R::custo_doar));
};

// Mixes both kinds of entry: the flag and the frame counts must be present, while the three delays
// and the music flag fall back to the struct's values (165, 110 and 220 ms, and true).
template <>
struct engine::json::Registro<engine::rules::amarela::AnimacaoAmarela> {
  using R = engine::rules::amarela::AnimacaoAmarela;
  static constexpr std::string_view nome = "AnimacaoAmarela";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("janela_edicao_na_frente", &R::janela_edicao_na_frente),
                      obrigatorio("quadros_luta", &R::quadros_luta),
                      obrigatorio("quadros_choque", &R::quadros_choque),
                      obrigatorio("quadros_morte_atras", &R::quadros_morte_atras),
                      obrigatorio("quadros_morte_frente", &R::quadros_morte_frente),
                      obrigatorio("quadros_morte_frente_musica", &R::quadros_morte_frente_musica),
                      obrigatorio("quadros_loucura_frente", &R::quadros_loucura_frente),
                      obrigatorio("quadros_loucura_atras", &R::quadros_loucura_atras),
                      padrao("espera_quadro_ms", &R::espera_quadro_ms),
                      padrao("espera_loucura_ms", &R::espera_loucura_ms),
                      padrao("espera_ovo_ms", &R::espera_ovo_ms),
                      padrao("morte_para_com_musica", &R::morte_para_com_musica));
};

// morte_variacoes is required like the rest, so the struct's own starting value does not stand in
// for a missing key. With morte_base 40 and morte_variacoes 3, the death songs are 40, 41 and 42.
template <>
struct engine::json::Registro<engine::rules::amarela::MusicasAmarela> {
  using R = engine::rules::amarela::MusicasAmarela;
  static constexpr std::string_view nome = "MusicasAmarela";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("recrutar_5", &R::recrutar_5), obrigatorio("recrutar_10", &R::recrutar_10),
      obrigatorio("recrutar_todas", &R::recrutar_todas),
      obrigatorio("liberar_metade", &R::liberar_metade),
      obrigatorio("liberar_todas", &R::liberar_todas), obrigatorio("morte_base", &R::morte_base),
      obrigatorio("morte_variacoes", &R::morte_variacoes), obrigatorio("renascer", &R::renascer),
      obrigatorio("fundar_inicio", &R::fundar_inicio), obrigatorio("fundar_fim", &R::fundar_fim),
      obrigatorio("virou_rainha", &R::virou_rainha));
};

template <>
struct engine::json::Registro<engine::rules::amarela::MensagensAmarela> {
  using R = engine::rules::amarela::MensagensAmarela;
  static constexpr std::string_view nome = "MensagensAmarela";
  // The four faixa entries are nested MensagemFaixa records, read through that type's own reader.
  // Only aranha_comeu may be left out, and it then keeps its pair of ids, 10047 and 10048.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("luta_atacou", &R::luta_atacou), obrigatorio("luta_atacada", &R::luta_atacada),
      obrigatorio("cercada", &R::cercada), obrigatorio("fugiu", &R::fugiu),
      obrigatorio("pisada", &R::pisada), obrigatorio("cortador", &R::cortador),
      obrigatorio("afogada", &R::afogada), obrigatorio("fome", &R::fome),
      obrigatorio("inseticida", &R::inseticida), obrigatorio("choque", &R::choque),
      obrigatorio("sem_corpo", &R::sem_corpo), obrigatorio("outra_colonia", &R::outra_colonia),
      obrigatorio("transferida", &R::transferida),
      obrigatorio("faixa_comida_recebida", &R::faixa_comida_recebida),
      obrigatorio("faixa_doacao", &R::faixa_doacao),
      obrigatorio("faixa_canibalismo", &R::faixa_canibalismo),
      obrigatorio("faixa_ninho_vermelho", &R::faixa_ninho_vermelho),
      padrao("aranha_comeu", &R::aranha_comeu));
};

// Wholly defaulted: every sound may be left out, in either form.
template <>
struct engine::json::Registro<engine::rules::amarela::SonsAmarela> {
  using R = engine::rules::amarela::SonsAmarela;
  static constexpr std::string_view nome = "SonsAmarela";
  // A key that is left out leaves its optional empty, which means silence, so a misspelt name here
  // would mute a sound instead of failing as a missing field.
  static constexpr auto campos = std::make_tuple(
      padrao("erro", &R::erro), padrao("ok", &R::ok), padrao("passagem", &R::passagem),
      padrao("cavar", &R::cavar), padrao("ovo", &R::ovo), padrao("comida", &R::comida),
      padrao("pedrinha", &R::pedrinha), padrao("comer", &R::comer), padrao("arroto", &R::arroto),
      padrao("luta", &R::luta), padrao("choque", &R::choque),
      padrao("nascimento_ovo", &R::nascimento_ovo), padrao("nascimento", &R::nascimento),
      padrao("aranha_faro", &R::aranha_faro), padrao("aranha_laser", &R::aranha_laser));
};

template <>
struct engine::json::Registro<engine::rules::amarela::QuadrosAmarela> {
  using R = engine::rules::amarela::QuadrosAmarela;
  static constexpr std::string_view nome = "QuadrosAmarela";
  // Keeps 9100 and 9101 for the keys that are absent.
  static constexpr auto campos =
      std::make_tuple(padrao("morte", &R::morte), padrao("renascer", &R::renascer));
};

template <>
struct engine::json::Registro<engine::rules::amarela::TabelasAmarela> {
  using R = engine::rules::amarela::TabelasAmarela;
  static constexpr std::string_view nome = "TabelasAmarela";
  // The direction and fight tables are required, so the shared ones must be copied in from
  // comum.json before this record is read. Only the last three entries may be missing: the sounds
  // are then silent, the picture key is 9110 and the sequences keep their own defaults.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("dx8", &R::dx8), obrigatorio("dy8", &R::dy8), obrigatorio("dx9", &R::dx9),
      obrigatorio("dy9", &R::dy9), obrigatorio("desvios_busca", &R::desvios_busca),
      obrigatorio("descarregar_grupo", &R::descarregar_grupo),
      obrigatorio("classe_luta", &R::classe_luta), obrigatorio("matriz_luta", &R::matriz_luta),
      obrigatorio("borda_buraco", &R::borda_buraco), obrigatorio("regras", &R::regras),
      obrigatorio("animacao", &R::animacao), obrigatorio("musicas", &R::musicas),
      obrigatorio("mensagens", &R::mensagens), padrao("sons", &R::sons),
      padrao("imagem_trofalaxia", &R::imagem_trofalaxia), padrao("quadros", &R::quadros));
};
