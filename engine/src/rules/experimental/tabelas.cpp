/*
 * Binds JSON keys to the members of the experimental tables, then loads and checks the tables as
 * one value. Each struct has a Registro specialization listing its keys, and its ler_json hands
 * the JSON value to json::ler for that type. carregar_tabelas is the checked path: ler_arquivo
 * fetches the document and builds a TabelasExperimental, and validar_tabelas then tests its rules.
 * Failures travel back as Resultado values, and no state is kept between calls.
 */
#include "rules/experimental/tabelas.hpp"

#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "base/json.hpp"
#include "recursos/json.hpp"

// Has to stay above the ler_json definitions, because C++ does not allow a template to be
// specialized after a use has already instantiated it. The same holds for the other
// specializations here.
template <>
struct engine::json::Registro<engine::rules::experimental::RegrasExperimental> {
  using R = engine::rules::experimental::RegrasExperimental;
  static constexpr std::string_view nome = "RegrasExperimental";
  // Each entry pairs the key text used in the file with a member pointer, which also carries the
  // member's type and so its width. The compiler catches a misspelt member but not a misspelt key,
  // and renaming a member leaves the file format alone as long as the string stays.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("muro", &R::muro), obrigatorio("muro_ultimo", &R::muro_ultimo),
      obrigatorio("barreira_abaixo_de", &R::barreira_abaixo_de),
      obrigatorio("pedrinha", &R::pedrinha), obrigatorio("pedrinha_sorteio", &R::pedrinha_sorteio),
      obrigatorio("apagar_acima_de", &R::apagar_acima_de),
      obrigatorio("apagar_abaixo_de", &R::apagar_abaixo_de),
      obrigatorio("apagar_chao_sorteio", &R::apagar_chao_sorteio),
      obrigatorio("som_pedra_sorteio", &R::som_pedra_sorteio),
      obrigatorio("som_pedra_base", &R::som_pedra_base),
      obrigatorio("terra_macica", &R::terra_macica),
      obrigatorio("cavar_formiga_acima_de", &R::cavar_formiga_acima_de),
      obrigatorio("comida_superficie", &R::comida_superficie),
      obrigatorio("comida_ninho", &R::comida_ninho),
      obrigatorio("comida_somar_ate", &R::comida_somar_ate),
      obrigatorio("comida_tirar_ate", &R::comida_tirar_ate),
      obrigatorio("comida_chao_abaixo_de", &R::comida_chao_abaixo_de),
      obrigatorio("comida_tirar_sorteio", &R::comida_tirar_sorteio),
      obrigatorio("comida_espalhar_vezes", &R::comida_espalhar_vezes),
      obrigatorio("espalhar_lado", &R::espalhar_lado),
      obrigatorio("cheiro_somar", &R::cheiro_somar), obrigatorio("cheiro_tirar", &R::cheiro_tirar),
      obrigatorio("inseticida_vezes", &R::inseticida_vezes),
      obrigatorio("inseticida_som_sorteio", &R::inseticida_som_sorteio),
      obrigatorio("inseticida_som_base", &R::inseticida_som_base),
      obrigatorio("leao_de", &R::leao_de), obrigatorio("leao_ate", &R::leao_ate),
      obrigatorio("formiga_tipo", &R::formiga_tipo),
      obrigatorio("formiga_tipo_sorteio", &R::formiga_tipo_sorteio),
      obrigatorio("formiga_vermelha", &R::formiga_vermelha),
      obrigatorio("formiga_modo_superficie", &R::formiga_modo_superficie),
      obrigatorio("formiga_modo_proprio_ninho", &R::formiga_modo_proprio_ninho),
      obrigatorio("formiga_modo_ninho_alheio", &R::formiga_modo_ninho_alheio),
      obrigatorio("amarela_x", &R::amarela_x), obrigatorio("amarela_y", &R::amarela_y),
      obrigatorio("amarela_tipo", &R::amarela_tipo),
      obrigatorio("amarela_tipo_alada", &R::amarela_tipo_alada),
      obrigatorio("amarela_modo_experimental", &R::amarela_modo_experimental),
      obrigatorio("amarela_ovo_carregado", &R::amarela_ovo_carregado),
      obrigatorio("amarela_saude", &R::amarela_saude), obrigatorio("aranha_x", &R::aranha_x),
      obrigatorio("aranha_y", &R::aranha_y), obrigatorio("aranha_arrotos", &R::aranha_arrotos),
      obrigatorio("aranha_destino", &R::aranha_destino));
};

template <>
struct engine::json::Registro<engine::rules::experimental::SonsExperimental> {
  using R = engine::rules::experimental::SonsExperimental;
  static constexpr std::string_view nome = "SonsExperimental";
  // `muro` is also a key of RegrasExperimental. The two do not clash because each record is a
  // separate JSON value: there it is an 8-bit rule value, here a 16-bit sound id.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("erro", &R::erro), obrigatorio("para_experimental", &R::para_experimental),
      obrigatorio("inseticida", &R::inseticida), obrigatorio("pedra", &R::pedra),
      obrigatorio("encher", &R::encher), obrigatorio("cavar", &R::cavar),
      obrigatorio("cheiro", &R::cheiro), obrigatorio("formiga", &R::formiga),
      obrigatorio("comida", &R::comida), obrigatorio("comida_espalhada", &R::comida_espalhada),
      obrigatorio("muro", &R::muro));
};

template <>
struct engine::json::Registro<engine::rules::experimental::MusicasExperimental> {
  using R = engine::rules::experimental::MusicasExperimental;
  static constexpr std::string_view nome = "MusicasExperimental";
  // Still a tuple, though it has one entry, so that `campos` has the same shape in every record.
  static constexpr auto campos = std::make_tuple(obrigatorio("comecar_jogo", &R::comecar_jogo));
};

template <>
struct engine::json::Registro<engine::rules::experimental::MensagensExperimental> {
  using R = engine::rules::experimental::MensagensExperimental;
  static constexpr std::string_view nome = "MensagensExperimental";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("lista", &R::lista),
                      obrigatorio("encher_na_superficie", &R::encher_na_superficie),
                      obrigatorio("sem_lugar_para_buraco", &R::sem_lugar_para_buraco));
};

template <>
struct engine::json::Registro<engine::rules::experimental::ListasExame> {
  using R = engine::rules::experimental::ListasExame;
  static constexpr std::string_view nome = "ListasExame";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("estagios", &R::estagios), obrigatorio("grupos", &R::grupos),
                      obrigatorio("modos", &R::modos), obrigatorio("cargas", &R::cargas));
};

template <>
struct engine::json::Registro<engine::rules::experimental::TabelasExperimental> {
  using R = engine::rules::experimental::TabelasExperimental;
  static constexpr std::string_view nome = "TabelasExperimental";
  // The first two entries are fixed-size arrays of 16 and 8 bytes; the other five are records with
  // their own specializations above. A new nested record needs its specialization placed before
  // this type is read.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("conexao_muro", &R::conexao_muro),
      obrigatorio("subopcoes_iniciais", &R::subopcoes_iniciais), obrigatorio("regras", &R::regras),
      obrigatorio("sons", &R::sons), obrigatorio("musicas", &R::musicas),
      obrigatorio("mensagens", &R::mensagens), obrigatorio("exame", &R::exame));
};

namespace engine::rules::experimental {

Resultado<RegrasExperimental> RegrasExperimental::ler_json(const json::Json& valor) {
  return json::ler<RegrasExperimental>(valor);
}

Resultado<SonsExperimental> SonsExperimental::ler_json(const json::Json& valor) {
  return json::ler<SonsExperimental>(valor);
}

Resultado<MusicasExperimental> MusicasExperimental::ler_json(const json::Json& valor) {
  return json::ler<MusicasExperimental>(valor);
}

Resultado<MensagensExperimental> MensagensExperimental::ler_json(const json::Json& valor) {
  return json::ler<MensagensExperimental>(valor);
}

Resultado<ListasExame> ListasExame::ler_json(const json::Json& valor) {
  return json::ler<ListasExame>(valor);
}

// Builds the nested records too, but tests no ranges. Tables obtained this way need
// validar_tabelas before a tool draws from them.
Resultado<TabelasExperimental> TabelasExperimental::ler_json(const json::Json& valor) {
  return json::ler<TabelasExperimental>(valor);
}

// Looks only at `regras` and stops at the first failure. A default-constructed table passes, since
// the draw sizes start at 1 and the wall values and repeat counts at 0.
Resultado<void> validar_tabelas(const TabelasExperimental& t) {
  const RegrasExperimental& r = t.regras;
  // The tools draw SRand1 of each of these without checking again.
  for (const std::uint16_t n :
       {r.pedrinha_sorteio, r.apagar_chao_sorteio, r.som_pedra_sorteio, r.comida_tirar_sorteio,
        r.espalhar_lado, r.inseticida_som_sorteio, r.formiga_tipo_sorteio})
    if (n == 0)
      return falha("{}: sorteio with n = 0 (SRand1(0) divides by zero)", ARQUIVO_EXPERIMENTAL);
  // Equal values pass: 5 and 5 is accepted, 6 and 5 is refused.
  if (r.muro > r.muro_ultimo) return falha("{}: muro > muro_ultimo", ARQUIVO_EXPERIMENTAL);
  // The limit is inclusive, so 4096 passes and 4097 does not. Both counts are 32-bit, so without
  // this test a file could make one click repeat billions of times.
  if (r.inseticida_vezes > VEZES_MAXIMAS || r.comida_espalhar_vezes > VEZES_MAXIMAS)
    return falha("{}: inseticida_vezes and comida_espalhar_vezes must be at most {}",
                 ARQUIVO_EXPERIMENTAL, VEZES_MAXIMAS);
  return {};
}

// Applies no range checks; carregar_tabelas adds them.
Resultado<TabelasExperimental> ler_arquivo(const recursos::Recursos& recursos,
                                           std::string_view nome) {
  auto dado = recursos.carregar_json(nome, recursos::Rigor::chaves_unicas);
  // Passed on as it came, unlike the reader's error below, which gets the document's description
  // in front because ler_json sees only a JSON value and not its source.
  if (!dado) return falha(std::move(dado.error()));
  auto tabelas = TabelasExperimental::ler_json(dado->valor);
  if (!tabelas) return falha("{}: {}", dado->descricao, tabelas.error());
  // `*tabelas` is an lvalue, so without the move the whole record would be copied into the
  // returned Resultado.
  return std::move(*tabelas);
}

Resultado<TabelasExperimental> carregar_tabelas(const recursos::Recursos& recursos) {
  auto tabelas = ler_arquivo(recursos, ARQUIVO_EXPERIMENTAL);
  if (!tabelas) return falha(std::move(tabelas.error()));
  // The validator's text already begins with the file name, so no prefix is added here.
  if (auto v = validar_tabelas(*tabelas); !v) return falha(std::move(v.error()));
  return std::move(*tabelas);
}

}  // namespace engine::rules::experimental
