/*
 * Reads the about box's and the status window's settings from JSON. The generic reader fills the
 * records, and ConfigStatus then also goes through verificar, which limits its two name lists.
 */
#include "core/sobre/config.hpp"

#include "core/sobre/json.hpp"

namespace engine::core::sobre {

Resultado<MolduraDialogo> MolduraDialogo::ler_json(const json::Json& valor) {
  return json::ler<MolduraDialogo>(valor);
}

Resultado<ConfigSobre> ConfigSobre::ler_json(const json::Json& valor) {
  return json::ler<ConfigSobre>(valor);
}

Resultado<void> ConfigStatus::verificar(std::string_view onde) const {
  // No figure is read past the eight (and the four of the universe).
  if (objetos_colonia.size() > kMaxObjetosColonia)
    return falha("{}objetos_colonia: at most {} names", onde, kMaxObjetosColonia);
  if (objetos_universo.size() > kMaxObjetosUniverso)
    return falha("{}objetos_universo: at most {} names", onde, kMaxObjetosUniverso);
  return {};
}

Resultado<ConfigStatus> ConfigStatus::ler_json(const json::Json& valor) {
  // json::ler alone doesn't apply the name limits, so code that reads a ConfigStatus inside a
  // larger record has to call verificar itself, with a prefix such as "status.".
  auto r = json::ler<ConfigStatus>(valor);
  if (!r) return r;
  if (auto v = r->verificar(""); !v) return falha(std::move(v.error()));
  return r;
}

}  // namespace engine::core::sobre
