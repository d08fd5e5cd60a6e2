/*
 * Ties the game screen's JSON keys to its settings structs and loads them from a resource file.
 * carregar fetches the JSON through the resources and passes its value to ler_json, which fills
 * ConfigTelaJogo with the nested `edicao` and `barras_faixa` records.
 */
#include "core/tela_jogo/config.hpp"

#include <tuple>
#include <utility>

#include "base/json.hpp"
#include "recursos/json.hpp"

namespace tj = engine::core::tela_jogo;

template <>
struct engine::json::Registro<tj::ConfigEdicao> {
  using R = tj::ConfigEdicao;
  static constexpr std::string_view nome = "ConfigEdicao";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("janela", &R::janela), obrigatorio("area", &R::area),
                      obrigatorio("ajuste_area_com_faixa", &R::ajuste_area_com_faixa),
                      obrigatorio("area_na_tela", &R::area_na_tela),
                      obrigatorio("posicao", &R::posicao), obrigatorio("moldura", &R::moldura));
};

template <>
struct engine::json::Registro<tj::ConfigTelaJogo> {
  using R = tj::ConfigTelaJogo;
  static constexpr std::string_view nome = "ConfigTelaJogo";
  // `barras_faixa` is read by the Leitor declared in barras.hpp, so its own field list is not
  // repeated here.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("largura", &R::largura), obrigatorio("altura", &R::altura),
      obrigatorio("fundo", &R::fundo), obrigatorio("tabela_posicoes", &R::tabela_posicoes),
      obrigatorio("botao_do_plano", &R::botao_do_plano), obrigatorio("edicao", &R::edicao),
      padrao("barras_faixa", &R::barras_faixa));
};

namespace engine::core::tela_jogo {

Resultado<ConfigTelaJogo> ConfigTelaJogo::ler_json(const json::Json& valor) {
  return json::ler<ConfigTelaJogo>(valor);
}

// Either step can fail: a load error is passed on with its own text, while a reading error gets
// the resource's description in front, so the message tells which data was wrong.
Resultado<ConfigTelaJogo> ConfigTelaJogo::carregar(const recursos::Recursos& recursos,
                                                   std::string_view arquivo) {
  auto dado = recursos.carregar_json(arquivo, recursos::Rigor::chaves_unicas);
  if (!dado) return falha(std::move(dado.error()));
  auto config = ler_json(dado->valor);
  if (!config) return falha("{}: {}", dado->descricao, config.error());
  return config;
}

}  // namespace engine::core::tela_jogo
