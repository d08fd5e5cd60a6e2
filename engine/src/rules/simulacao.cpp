#include "rules/simulacao.hpp"

#include <utility>

#include <fmt/format.h>

#include "embutido.hpp"
#include "recursos.hpp"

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

std::int16_t ConfigSimulacao::periodos_por_tick(std::int32_t velocidade) const {
  if (velocidade < 0 || static_cast<std::size_t>(velocidade) >= atrasos_velocidade.size()) return 1;
  const std::int16_t atraso = atrasos_velocidade[static_cast<std::size_t>(velocidade)];
  return atraso < 1 ? std::int16_t{1} : atraso;
}

const ConfigSimulacao& ConfigSimulacao::padrao() {
  static const ConfigSimulacao config = [] {
    auto c = json::ler_texto<ConfigSimulacao>(embutido::simulacao_json);
    if (!c)
      erro_interno(fmt::format("the built-in {} is invalid: {}", ARQUIVO_SIMULACAO, c.error()));
    return std::move(*c);
  }();
  return config;
}

Resultado<ConfigSimulacao> carregar_config(const recursos::Recursos& recursos,
                                           std::string_view nome) {
  return recursos.carregar_config<ConfigSimulacao>(nome);
}

Resultado<std::vector<FaixaTabela>> FaixaTabela::ler_vetor(const json::Json& valor) {
  return json::ler<std::vector<FaixaTabela>>(valor);
}

}  // namespace engine::rules::simulacao
