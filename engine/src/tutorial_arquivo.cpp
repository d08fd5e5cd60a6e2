/*
 * Reads the tutorial's settings from JSON through a table that ties each key to a struct member.
 */
#include "tutorial_arquivo.hpp"

#include "base/json.hpp"
#include "recursos/json.hpp"

// The specialization must be declared before anything instantiates the template for this type, so
// it stands ahead of the functions below.
template <>
struct engine::json::Registro<engine::tutorial_arquivo::ConfigTutorialArquivo> {
  using R = engine::tutorial_arquivo::ConfigTutorialArquivo;
  static constexpr std::string_view nome = "ConfigTutorialArquivo";
  // Each key is paired with its member by hand, so a renamed field needs both changed.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("nome", &R::nome), obrigatorio("titulo", &R::titulo),
      obrigatorio("patches", &R::patches), obrigatorio("velocidade", &R::velocidade),
      obrigatorio("aviso_saude", &R::aviso_saude));
};

namespace engine::tutorial_arquivo {

Resultado<ConfigTutorialArquivo> ConfigTutorialArquivo::ler_json(const json::Json& valor) {
  return json::ler<ConfigTutorialArquivo>(valor);
}

Resultado<ConfigTutorialArquivo> carregar_config(const recursos::Recursos& recursos,
                                                 std::string_view nome) {
  return recursos.carregar_config<ConfigTutorialArquivo>(nome);
}

}  // namespace engine::tutorial_arquivo
