#pragma once
// The declarations of the help windows' actions and menu items, for every file that reads them
// inside a larger record: one declaration, so the generic reader has one body for them.

#include <string_view>
#include <tuple>

#include "base/json.hpp"
#include "core/ajuda/acoes.hpp"

template <>
struct engine::json::Enumeracao<engine::core::ajuda::AcaoBotao> {
  static constexpr auto nomes = engine::core::ajuda::NOMES_ACAO_BOTAO;
};

template <>
struct engine::json::Enumeracao<engine::core::ajuda::AcaoMenu> {
  static constexpr auto nomes = engine::core::ajuda::NOMES_ACAO_MENU;
};

template <>
struct engine::json::Registro<engine::core::ajuda::ItemMenu> {
  using R = engine::core::ajuda::ItemMenu;
  static constexpr std::string_view nome = "ItemMenu";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("texto", &R::texto), padrao("acao", &R::acao));
};
