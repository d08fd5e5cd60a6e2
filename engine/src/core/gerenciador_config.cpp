// The `gerenciador` record of the windows file.

#include <string>
#include <tuple>

#include "core/gerenciador.hpp"
#include "json.hpp"

namespace gr = engine::core::gerenciador;

namespace engine::json {

// The system menu reads itself (its declarations live with it); its message comes through as it
// is, placed at the menu's value.
template <>
struct Leitor<core::menu_sistema::ConfigMenuSistema> {
  static Leitura<core::menu_sistema::ConfigMenuSistema> ler(const Json& valor) {
    auto r = core::menu_sistema::ConfigMenuSistema::ler_json(valor);
    if (!r) return std::unexpected(ErroLeitura(std::move(r).error()));
    return std::move(*r);
  }
  static std::string esperado() { return "struct ConfigMenuSistema"; }
};

template <>
struct Registro<gr::ConfigGerenciador> {
  using R = gr::ConfigGerenciador;
  static constexpr std::string_view nome = "ConfigGerenciador";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("tamanho_minimo", &R::tamanho_minimo),
      obrigatorio("cor_contorno_arrasto", &R::cor_contorno_arrasto),
      obrigatorio("cor_seta", &R::cor_seta), obrigatorio("menu_sistema", &R::menu_sistema));
};

}  // namespace engine::json

namespace engine::core::gerenciador {

Resultado<ConfigGerenciador> ConfigGerenciador::ler_json(const json::Json& valor) {
  return json::ler<ConfigGerenciador>(valor);
}

}  // namespace engine::core::gerenciador
