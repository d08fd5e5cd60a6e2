/*
 * Reads MapaFonte values, single or listed, from JSON through json::ler, and supplies the reader
 * for their Usize numbers, which takes non-negative integers and turns the rest into errors.
 */
#include "core/ajuda_config.hpp"

#include <fmt/format.h>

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
  // The unsigned test comes first because is_number_integer also holds for unsigned values, and
  // those above the signed maximum must not pass through number_integer_t.
  if (valor.is_number_unsigned()) return Usize{valor.get_ref<const Json::number_unsigned_t&>()};
  if (valor.is_number_integer()) {
    const auto n = valor.get_ref<const Json::number_integer_t&>();
    if (n >= 0) return Usize{static_cast<std::uint64_t>(n)};
    return erro_valor(fmt::format("integer `{}`", n), "usize");
  }
  return erro_tipo(valor, "usize");
}
