/*
 * Reads the game's bank list from a JSON value or a named data file. Both ways use the one-field
 * table below, where "bancos" is obrigatorio, so the member's empty vector is no default for the
 * file.
 */
#include "jogo_config.hpp"

#include "base/json.hpp"
#include "recursos/json.hpp"

template <>
struct engine::json::Registro<engine::jogo_config::ConfigJogo> {
  static constexpr std::string_view nome = "ConfigJogo";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("bancos", &engine::jogo_config::ConfigJogo::bancos));
};

namespace engine::jogo_config {

Resultado<ConfigJogo> ConfigJogo::carregar(const recursos::Recursos& recursos,
                                           std::string_view nome) {
  return recursos.carregar_config<ConfigJogo>(nome);
}

Resultado<ConfigJogo> ConfigJogo::ler_json(const json::Json& valor) {
  return json::ler<ConfigJogo>(valor);
}

}  // namespace engine::jogo_config
