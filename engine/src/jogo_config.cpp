#include "jogo_config.hpp"

namespace engine::jogo_config {

Resultado<ConfigJogo> ConfigJogo::carregar(const recursos::Recursos& recursos,
                                           std::string_view nome) {
  return recursos.carregar_config<ConfigJogo>(nome);
}

Resultado<ConfigJogo> ConfigJogo::ler_json(const json::Json& valor) {
  return json::ler<ConfigJogo>(valor);
}

}  // namespace engine::jogo_config
