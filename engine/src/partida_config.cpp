#include "partida_config.hpp"

#include "recursos.hpp"

namespace engine::partida {

Resultado<ConfigPartida> carregar_config(const recursos::Recursos& recursos,
                                         std::string_view nome) {
  return recursos.carregar_config<ConfigPartida>(nome);
}

}  // namespace engine::partida
