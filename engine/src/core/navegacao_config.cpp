#include "core/navegacao_config.hpp"

#include <string_view>
#include <tuple>

#include "base/json.hpp"

template <>
struct engine::json::Registro<engine::core::navegacao::ConfigRepeticao> {
  using R = engine::core::navegacao::ConfigRepeticao;
  static constexpr std::string_view nome = "ConfigRepeticao";
  static constexpr auto campos = std::make_tuple(obrigatorio("atraso_ms", &R::atraso_ms),
                                                 obrigatorio("intervalo_ms", &R::intervalo_ms));
};

namespace engine::core::navegacao {

Resultado<ConfigRepeticao> ConfigRepeticao::ler_json(const json::Json& valor) {
  return json::ler<ConfigRepeticao>(valor);
}

}  // namespace engine::core::navegacao
