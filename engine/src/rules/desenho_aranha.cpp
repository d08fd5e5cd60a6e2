/*
 * Loads the spider's drawing tables by tying JSON keys to struct members. Each Registro
 * specialisation lists the pairs for json::ler, the ler_json members forward to it, and
 * carregar_tabelas_aranha fetches the file and reads it as a whole. The specialisations have to
 * stand ahead of those functions, because C++ requires an explicit specialisation to be declared
 * before the use that would instantiate it.
 */
#include "rules/desenho_aranha.hpp"

#include <tuple>
#include <utility>

#include "base/json.hpp"
#include "recursos/json.hpp"
#include "recursos/recursos.hpp"

template <>
struct engine::json::Registro<engine::rules::desenho::Pernas> {
  using R = engine::rules::desenho::Pernas;
  static constexpr std::string_view nome = "Pernas";
  // The key strings are the data file's format, so renaming one breaks existing files. inicio
  // takes 4 numbers per axis, one per leg; joelho and pe take 4 rows of 8, leg first and walking
  // phase second.
  static constexpr auto campos =
      std::make_tuple(obrigatorio("inicio_x", &R::inicio_x), obrigatorio("inicio_y", &R::inicio_y),
                      obrigatorio("joelho_x", &R::joelho_x), obrigatorio("joelho_y", &R::joelho_y),
                      obrigatorio("pe_x", &R::pe_x), obrigatorio("pe_y", &R::pe_y));
};

template <>
struct engine::json::Registro<engine::rules::desenho::Palpos> {
  using R = engine::rules::desenho::Palpos;
  static constexpr std::string_view nome = "Palpos";
  // inicio is a single pair, while the knee and the tip split x and y into separate lists of 4
  // frames.
  static constexpr auto campos =
      std::make_tuple(obrigatorio("inicio", &R::inicio), obrigatorio("joelho_x", &R::joelho_x),
                      obrigatorio("joelho_y", &R::joelho_y), obrigatorio("ponta_x", &R::ponta_x),
                      obrigatorio("ponta_y", &R::ponta_y));
};

template <>
struct engine::json::Registro<engine::rules::desenho::TabelasDesenhoAranha> {
  using R = engine::rules::desenho::TabelasDesenhoAranha;
  static constexpr std::string_view nome = "TabelasDesenhoAranha";
  // The reto and diagonal sets share one shape, so a swapped pair would read without an error and
  // show only in the drawing.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("sprite_corpo", &R::sprite_corpo),
      obrigatorio("sprite_agonia", &R::sprite_agonia),
      obrigatorio("cor_transparente", &R::cor_transparente),
      obrigatorio("cor_pernas", &R::cor_pernas), obrigatorio("cor_palpos", &R::cor_palpos),
      obrigatorio("cor_palpos_jogador", &R::cor_palpos_jogador),
      obrigatorio("corpo_x", &R::corpo_x), obrigatorio("corpo_y", &R::corpo_y),
      obrigatorio("agonia_x", &R::agonia_x), obrigatorio("agonia_y", &R::agonia_y),
      obrigatorio("pernas_reto", &R::pernas_reto),
      obrigatorio("pernas_diagonal", &R::pernas_diagonal),
      obrigatorio("palpos_reto", &R::palpos_reto),
      obrigatorio("palpos_diagonal", &R::palpos_diagonal));
};

namespace engine::rules::desenho {

Resultado<Pernas> Pernas::ler_json(const json::Json& valor) {
  return json::ler<Pernas>(valor);
}

Resultado<Palpos> Palpos::ler_json(const json::Json& valor) {
  return json::ler<Palpos>(valor);
}

Resultado<TabelasDesenhoAranha> TabelasDesenhoAranha::ler_json(const json::Json& valor) {
  return json::ler<TabelasDesenhoAranha>(valor);
}

Resultado<TabelasDesenhoAranha> carregar_tabelas_aranha(const recursos::Recursos& recursos) {
  auto dado = recursos.carregar_json(ARQUIVO_DESENHO_ARANHA, recursos::Rigor::chaves_unicas);
  if (!dado) return falha(std::move(dado.error()));
  auto tabelas = json::ler<TabelasDesenhoAranha>(dado->valor);
  // The description goes in front here because json::ler is given only the value and not the file
  // it came from.
  if (!tabelas)
    return falha("{}: {}", recursos.descrever_dado(ARQUIVO_DESENHO_ARANHA), tabelas.error());
  return *tabelas;
}

}  // namespace engine::rules::desenho
