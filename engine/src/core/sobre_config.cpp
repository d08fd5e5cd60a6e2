/*
 * Ties the JSON keys of the about box's settings to the members of its two structs and reads them
 * through json::ler. ConfigSobre holds a MolduraDialogo under `moldura`, so reading the outer
 * record takes in the inner one.
 */
#include "core/sobre_config.hpp"

#include <string_view>
#include <tuple>

#include "base/json.hpp"

namespace so = engine::core::sobre;

template <>
struct engine::json::Registro<so::MolduraDialogo> {
  using R = so::MolduraDialogo;
  static constexpr std::string_view nome = "MolduraDialogo";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("cor", &R::cor), obrigatorio("espessura", &R::espessura));
};

template <>
struct engine::json::Registro<so::ConfigSobre> {
  using R = so::ConfigSobre;
  static constexpr std::string_view nome = "ConfigSobre";
  // Each key is spelled like its member but is a separate string: renaming a member leaves the
  // JSON format as it is, while changing the string changes what the data must contain.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("janela", &R::janela), obrigatorio("objeto_figura", &R::objeto_figura),
      obrigatorio("lista", &R::lista), obrigatorio("fonte", &R::fonte),
      obrigatorio("espera_figura_ms", &R::espera_figura_ms),
      obrigatorio("ms_por_passo", &R::ms_por_passo),
      obrigatorio("passos_para_fechar", &R::passos_para_fechar), obrigatorio("ajuste", &R::ajuste),
      obrigatorio("moldura", &R::moldura));
};

namespace engine::core::sobre {

Resultado<MolduraDialogo> MolduraDialogo::ler_json(const json::Json& valor) {
  return json::ler<MolduraDialogo>(valor);
}

Resultado<ConfigSobre> ConfigSobre::ler_json(const json::Json& valor) {
  return json::ler<ConfigSobre>(valor);
}

}  // namespace engine::core::sobre
