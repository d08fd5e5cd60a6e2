// The `gerenciador` record of the windows file.

#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "core/gerenciador.hpp"
#include "json.hpp"

namespace {

namespace gr = engine::core::gerenciador;
namespace ms = engine::core::menu_sistema;

// The system menu's declarations live with it, out of sight here; instantiating the generic
// reader over its record in this file would give that template a second, different body. The
// record is read here through types of this file only, the menu by its own reader.
struct MenuLido {
  ms::ConfigMenuSistema valor;
};

struct GerenciadorLido {
  std::array<std::int16_t, 2> tamanho_minimo{};
  std::uint8_t cor_contorno_arrasto = 0;
  std::uint8_t cor_seta = 0;
  MenuLido menu_sistema;
};

}  // namespace

namespace engine::json {

template <>
struct Leitor<MenuLido> {
  // Its reader gives the plain message, as the generic reader's callers see every message.
  static Leitura<MenuLido> ler(const Json& valor) {
    auto r = ms::ConfigMenuSistema::ler_json(valor);
    if (!r) return std::unexpected(ErroLeitura(std::move(r).error()));
    return MenuLido{std::move(*r)};
  }
  static std::string esperado() { return "struct ConfigMenuSistema"; }
};

template <>
struct Registro<GerenciadorLido> {
  using R = GerenciadorLido;
  static constexpr std::string_view nome = "ConfigGerenciador";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("tamanho_minimo", &R::tamanho_minimo),
      obrigatorio("cor_contorno_arrasto", &R::cor_contorno_arrasto),
      obrigatorio("cor_seta", &R::cor_seta), obrigatorio("menu_sistema", &R::menu_sistema));
};

}  // namespace engine::json

namespace engine::core::gerenciador {

Resultado<ConfigGerenciador> ConfigGerenciador::ler_json(const json::Json& valor) {
  auto r = json::ler<GerenciadorLido>(valor);
  if (!r) return falha(std::move(r).error());
  return ConfigGerenciador{r->tamanho_minimo, r->cor_contorno_arrasto, r->cor_seta,
                           std::move(r->menu_sistema.valor)};
}

}  // namespace engine::core::gerenciador
