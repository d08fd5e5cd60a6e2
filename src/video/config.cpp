/*
 * Ties ConfigVideo's seven members to their JSON key strings in a compile-time table, then offers
 * two ways in: one from a parsed value, one by name through Recursos.
 */
#include "video/config.hpp"

#include "base/json.hpp"
#include "recursos/json.hpp"

// Must stay above ler_json: a specialization has to be declared before the first use that would
// instantiate the template for this type.
template <>
struct engine::json::Registro<programa::ConfigVideo> {
  using R = programa::ConfigVideo;
  static constexpr std::string_view nome = "ConfigVideo";
  static constexpr auto campos = std::make_tuple(
      padrao("resolucao_virtual", &R::resolucao_virtual), padrao("escala", &R::escala),
      padrao("janela", &R::janela), padrao("redimensionavel", &R::redimensionavel),
      padrao("escala_inteira", &R::escala_inteira),
      padrao("moldura_windows31", &R::moldura_windows31),
      padrao("substituir_moldura_do_sistema", &R::substituir_moldura_do_sistema));
};

namespace programa {

engine::Resultado<ConfigVideo> ConfigVideo::ler_json(const engine::json::Json& valor) {
  return engine::json::ler<ConfigVideo>(valor);
}

engine::Resultado<ConfigVideo> ConfigVideo::carregar(const engine::recursos::Recursos& recursos,
                                                     std::string_view nome) {
  return recursos.carregar_config<ConfigVideo>(nome);
}

}  // namespace programa
