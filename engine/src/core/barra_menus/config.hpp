#pragma once
// barra_menus.json: which bank menu object the bar shows, its sizes, check mark, colours, the
// command on each item, the keyboard accelerators and the about box's and status window's
// sections.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "core/barra_menus/comandos.hpp"
#include "core/sobre/config.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::core::barra_menus {

inline constexpr std::string_view ARQUIVO_BARRA_MENUS = "barra_menus.json";

// Palette indices of the bar and its pull-downs.
struct CoresMenu {
  std::uint8_t fundo = 0;
  std::uint8_t texto = 0;
  std::uint8_t realce = 0;
  std::uint8_t texto_realce = 0;
  std::uint8_t borda = 0;
  std::uint8_t desabilitado = 8;
  std::optional<std::uint8_t> sombra;  // none: no drop shadow

  friend bool operator==(const CoresMenu&, const CoresMenu&) = default;
};

struct AceleradorMenu {
  std::string tecla;  // SDL key name, compared without regard to ASCII case
  bool ctrl = false;
  bool shift = false;
  ComandoMenu comando = ComandoMenu::Sobre;

  friend bool operator==(const AceleradorMenu&, const AceleradorMenu&) = default;
};

struct ConfigBarraMenus {
  std::uint16_t objeto_menu = 0;  // bank object of type 6
  std::vector<std::uint64_t> fontes;
  std::int16_t altura_barra = 0;
  std::int16_t margem_titulo = 0;
  std::int16_t altura_item = 0;
  std::int16_t altura_separador = 0;
  std::int16_t linha_separador = 0;
  std::int16_t margem_texto = 0;
  std::int16_t espaco_atalho = 0;
  std::int16_t margem_direita = 0;
  std::vector<std::string> marca;  // one text per pixel row, "#" a pixel
  std::int16_t marca_x = 0;
  std::int16_t marca_y = 0;
  CoresMenu cores;
  std::array<std::string, 2> texto_pausa;       // while running, while paused
  std::map<std::string, ComandoMenu> comandos;  // item id in hexadecimal -> command
  std::vector<AceleradorMenu> aceleradores;
  std::optional<std::uint16_t> musica_novo;
  sobre::ConfigStatus status;
  sobre::ConfigSobre sobre;

  // The command of an item id; 255 when no key names it. Two keys naming one id: the first in
  // the map's order wins.
  std::uint8_t comando_do_item(std::uint16_t id) const;

  // Also refuses a negative `altura_barra` and more status names than figures.
  static Resultado<ConfigBarraMenus> ler_json(const json::Json& valor);
  // barra_menus.json with the mods' overlays; an error reads "{description}: {message}".
  static Resultado<ConfigBarraMenus> carregar(const recursos::Recursos& recursos);

  friend bool operator==(const ConfigBarraMenus&, const ConfigBarraMenus&) = default;
};

// A `comandos` key as an item id: leading "0x" prefixes, then "0X" prefixes removed, then an
// optional "+" and one or more hexadecimal digits whose value fits in 16 bits; none otherwise.
std::optional<std::uint16_t> id_da_chave(std::string_view chave);

// The id of item `item` of title `menu`: 0xFD01 + 16 × menu + item, modulo 65536.
constexpr std::uint16_t id_do_item(std::size_t menu, std::size_t item) {
  return static_cast<std::uint16_t>(0xFD01u + 16u * menu + item);
}

}  // namespace engine::core::barra_menus
