/*
 * Reads the boy's speech balloon out of the yard window's data. carregar takes the JSON value from
 * the hub and hands it to SoPecas::ler_json, where the generic reader follows the two field lists
 * below, SoPecas holding a BalaoMenino. The balloon's own reader is defined here so that other
 * files can use it through the header without seeing its field list.
 */
#include "core/quintal_mapa/so_pecas.hpp"

#include <tuple>
#include <utility>

#include "base/json.hpp"
#include "recursos/json.hpp"

namespace qm = engine::core::quintal_mapa;

template <>
struct engine::json::Registro<qm::BalaoMenino> {
  using R = qm::BalaoMenino;
  static constexpr std::string_view nome = "BalaoMenino";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("lista", &R::lista), obrigatorio("fonte", &R::fonte), obrigatorio("dx", &R::dx),
      obrigatorio("dy", &R::dy), obrigatorio("cor_tinta", &R::cor_tinta),
      obrigatorio("cor_fundo", &R::cor_fundo), obrigatorio("pecas", &R::pecas));
};

template <>
struct engine::json::Registro<qm::SoPecas> {
  using R = qm::SoPecas;
  static constexpr std::string_view nome = "SoPecas";
  static constexpr auto campos = std::make_tuple(obrigatorio("balao_menino", &R::balao_menino));
};

auto engine::json::Leitor<qm::BalaoMenino>::ler(const Json& valor) -> Leitura<qm::BalaoMenino> {
  return detalhe::ler_registro<qm::BalaoMenino>(valor);
}

namespace engine::core::quintal_mapa {

Resultado<SoPecas> SoPecas::ler_json(const json::Json& valor) {
  return json::ler<SoPecas>(valor);
}

Resultado<SoPecas> so_pecas::carregar(const recursos::Recursos& recursos,
                                      std::string_view arquivo) {
  auto dado = recursos.carregar_json(arquivo);
  if (!dado) return falha(std::move(dado.error()));
  auto pecas = SoPecas::ler_json(dado->valor);
  // ler_json sees only the value, so the hub's description goes in front of its message. That
  // description comes only with a successful load, which is why the error above goes on as it
  // came.
  if (!pecas) return falha("{}: {}", dado->descricao, pecas.error());
  return pecas;
}

}  // namespace engine::core::quintal_mapa
