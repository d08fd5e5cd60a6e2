#include "core/ajuda/config.hpp"

#include <string>
#include <string_view>
#include <tuple>

#include <fmt/format.h>

#include "base/json.hpp"

template <>
struct engine::json::Leitor<engine::core::ajuda::MapaFonte::Usize> {
  static Leitura<engine::core::ajuda::MapaFonte::Usize> ler(const Json& valor);
  static std::string esperado() { return "usize"; }
};

template <>
struct engine::json::Registro<engine::core::ajuda::MapaFonte> {
  using R = engine::core::ajuda::MapaFonte;
  static constexpr std::string_view nome = "MapaFonte";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("meios_pontos", &R::meios_pontos),
                      obrigatorio("negrito", &R::negrito), obrigatorio("fonte", &R::fonte));
};

namespace engine::core::ajuda {

Resultado<MapaFonte> MapaFonte::ler_json(const json::Json& valor) {
  return json::ler<MapaFonte>(valor);
}

Resultado<std::vector<MapaFonte>> MapaFonte::ler_lista(const json::Json& valor) {
  return json::ler<std::vector<MapaFonte>>(valor);
}

}  // namespace engine::core::ajuda

auto engine::json::Leitor<engine::core::ajuda::MapaFonte::Usize>::ler(const Json& valor)
    -> Leitura<engine::core::ajuda::MapaFonte::Usize> {
  using Usize = engine::core::ajuda::MapaFonte::Usize;
  if (valor.is_number_unsigned()) return Usize{valor.get_ref<const Json::number_unsigned_t&>()};
  if (valor.is_number_integer()) {
    const auto n = valor.get_ref<const Json::number_integer_t&>();
    if (n >= 0) return Usize{static_cast<std::uint64_t>(n)};
    return erro_valor(fmt::format("integer `{}`", n), "usize");
  }
  return erro_tipo(valor, "usize");
}
