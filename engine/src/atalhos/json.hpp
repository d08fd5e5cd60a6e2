#pragma once
// How the data files write a key and a game choice, for every reader of a record that holds one:
// one declaration, so the generic reader has one body for each.

#include <string>
#include <string_view>
#include <tuple>

#include "atalhos/atalhos.hpp"
#include "base/json.hpp"
#include "escolha.hpp"

// Variants by name (or a one-member object), as every enumeration.
template <>
struct engine::json::Enumeracao<engine::Escolha::Valor> {
  static constexpr auto nomes = engine::Escolha::nomes;
};

template <>
struct engine::json::Leitor<engine::Escolha> {
  static Leitura<Escolha> ler(const Json& valor) {
    auto v = ler_com_caminho<Escolha::Valor>(valor);
    if (!v) return std::unexpected(std::move(v).error());
    return Escolha(*v);
  }
  static std::string esperado() { return "string or map"; }
};

// The key record: a key name and its modifiers, which default to none.
template <>
struct engine::json::Registro<engine::Tecla> {
  using R = engine::Tecla;
  static constexpr std::string_view nome = "Tecla";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("tecla", &R::tecla), padrao("ctrl", &R::ctrl),
                      padrao("shift", &R::shift), padrao("alt", &R::alt));
};
