#pragma once
// The field list of the window manager's record, for every file that reads it inside a larger
// record: one declaration, so the generic reader has one body for it.

#include <string_view>
#include <tuple>

#include "base/json.hpp"
#include "core/gerenciador/gerenciador.hpp"
#include "core/menu_sistema/json.hpp"

template <>
struct engine::json::Registro<engine::core::gerenciador::ConfigGerenciador> {
  using R = engine::core::gerenciador::ConfigGerenciador;
  static constexpr std::string_view nome = "ConfigGerenciador";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("tamanho_minimo", &R::tamanho_minimo),
      obrigatorio("cor_contorno_arrasto", &R::cor_contorno_arrasto),
      obrigatorio("cor_seta", &R::cor_seta), obrigatorio("menu_sistema", &R::menu_sistema));
};
