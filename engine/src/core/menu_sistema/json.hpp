#pragma once
// The field lists of the system menu's records, for every file that reads them inside a larger
// record: one declaration, so the generic reader has one body for them.

#include <array>
#include <string_view>
#include <tuple>

#include "base/json.hpp"
#include "core/menu_sistema/menu_sistema.hpp"

template <>
struct engine::json::Enumeracao<engine::core::menu_sistema::ComandoSistema> {
  static constexpr std::array<std::string_view, 9> nomes{
      "restaurar", "mover",   "tamanho",  "minimizar", "maximizar",
      "fechar",    "proxima", "alternar", "separador",
  };
};

template <>
struct engine::json::Registro<engine::core::menu_sistema::ItemMenuSistema> {
  using R = engine::core::menu_sistema::ItemMenuSistema;
  static constexpr std::string_view nome = "ItemMenuSistema";
  static constexpr auto campos =
      std::make_tuple(padrao("texto", &R::texto), padrao("atalho", &R::atalho),
                      obrigatorio("comando", &R::comando));
};

template <>
struct engine::json::Registro<engine::core::menu_sistema::ConfigMenuSistema> {
  using R = engine::core::menu_sistema::ConfigMenuSistema;
  static constexpr std::string_view nome = "ConfigMenuSistema";
  // `sombra` is defaulted rather than optional so that the array form may leave it off too.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("itens", &R::itens), obrigatorio("largura", &R::largura),
      obrigatorio("altura_item", &R::altura_item),
      obrigatorio("altura_separador", &R::altura_separador),
      obrigatorio("linha_separador", &R::linha_separador),
      obrigatorio("folga_base", &R::folga_base), obrigatorio("margem_texto", &R::margem_texto),
      padrao("topo_texto", &R::topo_texto), obrigatorio("coluna_atalho", &R::coluna_atalho),
      obrigatorio("fontes", &R::fontes), obrigatorio("cor_fundo", &R::cor_fundo),
      obrigatorio("cor_texto", &R::cor_texto),
      obrigatorio("cor_desabilitado", &R::cor_desabilitado),
      obrigatorio("cor_realce", &R::cor_realce),
      obrigatorio("cor_texto_realce", &R::cor_texto_realce),
      obrigatorio("cor_borda", &R::cor_borda), padrao("alinhar_na_caixa", &R::alinhar_na_caixa),
      padrao("sombra", &R::sombra));
};
