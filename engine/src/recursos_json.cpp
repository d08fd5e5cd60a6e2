/*
 * Merges one JSON value over another, recursing through objects, and strips the replacement marker
 * from the result's overlaid parts.
 */
#include "recursos.hpp"

#include <utility>

namespace engine::recursos {

namespace {
constexpr const char* marca = "_substituir";
}

void tirar_marcas(json::Json& valor) {
  if (valor.is_array()) {
    for (auto& e : valor) tirar_marcas(e);
  } else if (valor.is_object()) {
    valor.erase(marca);
    for (auto& [chave, v] : valor.items()) tirar_marcas(v);
  }
}

void mesclar_json(json::Json& base, json::Json sobre) {
  if (base.is_object() && sobre.is_object()) {
    const auto m = sobre.find(marca);
    // A marker that is boolean true swaps in the whole object instead of merging: {"a":1} under
    // {"_substituir":true,"b":2} becomes {"b":2}.
    if (m != sobre.end() && m->is_boolean() && m->get<bool>()) {
      tirar_marcas(sobre);
      base = std::move(sobre);
      return;
    }
    sobre.erase(marca);
    for (auto& [chave, valor] : sobre.items()) {
      const auto b = base.find(chave);
      if (b != base.end()) {
        mesclar_json(*b, std::move(valor));
      } else {
        tirar_marcas(valor);
        base[chave] = std::move(valor);
      }
    }
    return;
  }
  // Arrays, scalars and mismatched types replace the base value whole.
  tirar_marcas(sobre);
  base = std::move(sobre);
}

}  // namespace engine::recursos
