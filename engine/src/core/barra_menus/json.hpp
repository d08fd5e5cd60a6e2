/*
 * Binds the menu bar's JSON to its structs. Each Registro lists a struct's fields in the order in
 * which the array form supplies them, with the required ones told apart from the defaulted ones.
 * AceleradorMenu and ConfigBarraMenus are read through `ler_com_posicao`, which runs the generic
 * record reader and replaces only the error of an array that is too short. CoresMenu has a field
 * list but no reader of its own here.
 */
#pragma once
// The declarations of the menu bar's records and commands, for every file that reads them inside
// a larger record: one declaration, so the generic reader has one body for them.

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "base/json.hpp"
#include "core/barra_menus/config.hpp"
#include "core/sobre/json.hpp"

template <>
struct engine::json::Enumeracao<engine::core::barra_menus::ComandoMenu> {
  // The names come from the commands' own table, so a new command needs no second list here.
  static constexpr auto nomes = engine::core::barra_menus::NOMES_COMANDOS;
};

// `sombra` is defaulted rather than optional so that the array form may stop before it.
template <>
struct engine::json::Registro<engine::core::barra_menus::CoresMenu> {
  using R = engine::core::barra_menus::CoresMenu;
  static constexpr std::string_view nome = "CoresMenu";
  // Tuple order is array order: inserting or moving a field changes the meaning of existing
  // arrays.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("fundo", &R::fundo), obrigatorio("texto", &R::texto),
      obrigatorio("realce", &R::realce), obrigatorio("texto_realce", &R::texto_realce),
      obrigatorio("borda", &R::borda), padrao("desabilitado", &R::desabilitado),
      padrao("sombra", &R::sombra));
};

namespace engine::core::barra_menus {

// The declared reading, except that an array too short names the position (from 0) of the first
// required field it lacks: defaulted fields before it count as given.
template <class T>
json::Leitura<T> ler_com_posicao(const json::Json& valor) {
  // The generic reader always runs first; the rest only refines its error.
  auto r = json::detalhe::ler_registro<T>(valor);
  // A non-empty path means that the failure lies inside some field, and that more precise error is
  // kept.
  if (r || !valor.is_array() || !r.error().caminho.empty()) return r;
  constexpr std::size_t n = json::numero_de_campos<T>;
  // With enough elements the failure has another cause, so its error stays as it is.
  if (valor.size() >= n) return r;
  std::size_t i = 0;
  std::size_t primeiro = n;
  std::apply(
      [&](const auto&... campo) {
        // The comma fold calls this from left to right, so `i` is the field's position. For an
        // accelerator given as ["F2"], the size is 1: `tecla` is present, `ctrl` and `shift` are
        // skipped as defaulted, and `comando` sets `primeiro` to 3. Later fields cannot overwrite
        // it, because `primeiro` no longer equals `n`.
        const auto um = [&](const auto& c) {
          using C = std::remove_cvref_t<decltype(c)>;
          if (primeiro == n && i >= valor.size() && C::presenca != json::Presenca::padrao)
            primeiro = i;
          ++i;
        };
        (um(campo), ...);
      },
      json::Registro<T>::campos);
  // Only defaulted fields were lacking, so there is no required position to name.
  if (primeiro == n) return r;
  return json::erro_tamanho(primeiro, json::detalhe::com_elementos(json::Registro<T>::nome, n));
}

}  // namespace engine::core::barra_menus

template <>
struct engine::json::Leitor<engine::core::barra_menus::AceleradorMenu> {
  static Leitura<engine::core::barra_menus::AceleradorMenu> ler(const Json& valor) {
    return engine::core::barra_menus::ler_com_posicao<engine::core::barra_menus::AceleradorMenu>(
        valor);
  }
  static std::string esperado() { return "struct AceleradorMenu"; }
};

template <>
struct engine::json::Leitor<engine::core::barra_menus::ConfigBarraMenus> {
  static Leitura<engine::core::barra_menus::ConfigBarraMenus> ler(const Json& valor) {
    return engine::core::barra_menus::ler_com_posicao<engine::core::barra_menus::ConfigBarraMenus>(
        valor);
  }
  static std::string esperado() { return "struct ConfigBarraMenus"; }
};

template <>
struct engine::json::Registro<engine::core::barra_menus::AceleradorMenu> {
  using R = engine::core::barra_menus::AceleradorMenu;
  static constexpr std::string_view nome = "AceleradorMenu";
  // `comando` is required and comes last, so the array form must spell out `ctrl` and `shift` too.
  static constexpr auto campos =
      std::make_tuple(obrigatorio("tecla", &R::tecla), padrao("ctrl", &R::ctrl),
                      padrao("shift", &R::shift), obrigatorio("comando", &R::comando));
};

template <>
struct engine::json::Registro<engine::core::barra_menus::ConfigBarraMenus> {
  using R = engine::core::barra_menus::ConfigBarraMenus;
  static constexpr std::string_view nome = "ConfigBarraMenus";
  // Twenty fields. `aceleradores` and `musica_novo`, at positions 16 and 17, are defaulted but
  // stand before two required ones: an array of 16 elements is reported as lacking position 18,
  // `status`.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("objeto_menu", &R::objeto_menu), obrigatorio("fontes", &R::fontes),
      obrigatorio("altura_barra", &R::altura_barra),
      obrigatorio("margem_titulo", &R::margem_titulo), obrigatorio("altura_item", &R::altura_item),
      obrigatorio("altura_separador", &R::altura_separador),
      obrigatorio("linha_separador", &R::linha_separador),
      obrigatorio("margem_texto", &R::margem_texto),
      obrigatorio("espaco_atalho", &R::espaco_atalho),
      obrigatorio("margem_direita", &R::margem_direita), obrigatorio("marca", &R::marca),
      obrigatorio("marca_x", &R::marca_x), obrigatorio("marca_y", &R::marca_y),
      obrigatorio("cores", &R::cores), obrigatorio("texto_pausa", &R::texto_pausa),
      obrigatorio("comandos", &R::comandos), padrao("aceleradores", &R::aceleradores),
      padrao("musica_novo", &R::musica_novo), obrigatorio("status", &R::status),
      obrigatorio("sobre", &R::sobre));
};
