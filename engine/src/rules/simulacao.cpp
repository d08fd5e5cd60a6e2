/*
 * Ties the simulation settings to their JSON form and hands them out. A field table per struct
 * pairs each key with the member it fills, and the reading functions pass a parsed value to the
 * generic reader that works from these tables. Settings arrive by two separate routes:
 * carregar_config reads them through Recursos, while padrao parses the text built into the
 * program. periodos_por_tick then looks up the delay list of whichever object it is called on.
 */
#include "rules/simulacao.hpp"

#include <utility>

#include <fmt/format.h>

#include "base/embutido.hpp"
#include "base/json.hpp"
#include "recursos/json.hpp"
#include "recursos/recursos.hpp"

// These specialisations must stay above the functions that call json::ler, since a template has to
// be specialised before its first use instantiates it.
template <>
struct engine::json::Registro<engine::rules::simulacao::EstaticosIniciais> {
  using E = engine::rules::simulacao::EstaticosIniciais;
  static constexpr std::string_view nome = "EstaticosIniciais";
  static constexpr auto campos = std::make_tuple(
      padrao("proxima_casta", &E::proxima_casta), padrao("proximo_modo", &E::proximo_modo),
      padrao("atualizar_colonias", &E::atualizar_colonias), padrao("comeu_tipo", &E::comeu_tipo),
      padrao("licao", &E::licao));
};

template <>
struct engine::json::Registro<engine::rules::simulacao::ValoresIniciais> {
  using V = engine::rules::simulacao::ValoresIniciais;
  static constexpr std::string_view nome = "ValoresIniciais";
  // The obrigatorio members start as plain zeros in the struct; the two padrao ones carry usable
  // values there, such as {0, 0, 1, 2} for the edit modes.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("castas", &V::castas), obrigatorio("castas_memorizadas", &V::castas_memorizadas),
      obrigatorio("tarefas", &V::tarefas),
      obrigatorio("tarefas_memorizadas", &V::tarefas_memorizadas),
      obrigatorio("castas_ideais", &V::castas_ideais),
      obrigatorio("modo_automatico", &V::modo_automatico),
      obrigatorio("casta_automatica", &V::casta_automatica),
      obrigatorio("botao_controles", &V::botao_controles),
      obrigatorio("mostrar_porcentagem", &V::mostrar_porcentagem),
      obrigatorio("velocidade", &V::velocidade), obrigatorio("aviso_saude", &V::aviso_saude),
      obrigatorio("proxima_comida", &V::proxima_comida), obrigatorio("opcoes", &V::opcoes),
      obrigatorio("botoes_historico", &V::botoes_historico),
      obrigatorio("barreira_quintal", &V::barreira_quintal),
      obrigatorio("barreira_casa", &V::barreira_casa), padrao("estaticos", &V::estaticos),
      padrao("modo_edicao_por_plano", &V::modo_edicao_por_plano));
};

template <>
struct engine::json::Registro<engine::rules::simulacao::ConfigSimulacao> {
  using C = engine::rules::simulacao::ConfigSimulacao;
  static constexpr std::string_view nome = "ConfigSimulacao";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("atrasos_velocidade", &C::atrasos_velocidade),
                      obrigatorio("inicial", &C::inicial));
};

template <>
struct engine::json::Registro<engine::rules::simulacao::FaixaTabela> {
  using F = engine::rules::simulacao::FaixaTabela;
  static constexpr std::string_view nome = "FaixaTabela";
  static constexpr auto campos =
      std::make_tuple(opcional("ate_altura", &F::ate_altura), obrigatorio("tabela", &F::tabela));
};

namespace engine::rules::simulacao {

Resultado<EstaticosIniciais> EstaticosIniciais::ler_json(const json::Json& valor) {
  return json::ler<EstaticosIniciais>(valor);
}

Resultado<ValoresIniciais> ValoresIniciais::ler_json(const json::Json& valor) {
  return json::ler<ValoresIniciais>(valor);
}

Resultado<ConfigSimulacao> ConfigSimulacao::ler_json(const json::Json& valor) {
  return json::ler<ConfigSimulacao>(valor);
}

// With delays {0, 4}, speed 0 gives 1 because its entry is too small, speed 1 gives 4, and speeds
// -1 and 2 give 1 without touching the list. The result is at least 1 for any input.
std::int16_t ConfigSimulacao::periodos_por_tick(std::int32_t velocidade) const {
  if (velocidade < 0 || static_cast<std::size_t>(velocidade) >= atrasos_velocidade.size()) return 1;
  const std::int16_t atraso = atrasos_velocidade[static_cast<std::size_t>(velocidade)];
  return atraso < 1 ? std::int16_t{1} : atraso;
}

const ConfigSimulacao& ConfigSimulacao::padrao() {
  // Parsed on the first call only; the returned reference stays valid for later callers.
  static const ConfigSimulacao config = [] {
    auto c = json::ler_texto<ConfigSimulacao>(embutido::simulacao_json);
    if (!c)
      erro_interno(fmt::format("the built-in {} is invalid: {}", ARQUIVO_SIMULACAO, c.error()));
    // *c is an lvalue, so without the move the delay list would be copied.
    return std::move(*c);
  }();
  return config;
}

Resultado<ConfigSimulacao> carregar_config(const recursos::Recursos& recursos,
                                           std::string_view nome) {
  return recursos.carregar_config<ConfigSimulacao>(nome);
}

// Belongs in this source file because the field table of FaixaTabela is specialised here.
Resultado<std::vector<FaixaTabela>> FaixaTabela::ler_vetor(const json::Json& valor) {
  return json::ler<std::vector<FaixaTabela>>(valor);
}

}  // namespace engine::rules::simulacao
