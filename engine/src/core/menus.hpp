#pragma once
// The game screen's pop-up menus (menus.json): the yellow ant's, the young queen's and the spider's
// command menus and the icon menu that sets a user button's function. Each menu is a window
// template whose named elements are its items, each with a one-byte code; the open menu keeps the
// items' screen rectangles, the highlight and the codes, and draws the template inside a frame of
// the game windows' border.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "core/interface.hpp"
#include "formats/janela/janela.hpp"
#include "formats/quadro.hpp"
#include "recursos/recursos.hpp"

namespace engine::rules::estado {
struct Estado;
}

namespace engine::core::menus {

using formats::janela::LayoutJanela;
using formats::quadro::Quadro;
using formats::quadro::Retangulo;

inline constexpr std::string_view ARQUIVO_MENUS = "menus.json";

// (dx, dy), or for the icon menu (dx, the screen row of its top).
using Par16 = std::array<std::int16_t, 2>;

// One pop-up menu (not the mods' menus' record of the same name).
struct ConfigMenu {
  std::uint16_t janela = 0;
  std::vector<std::string> itens;     // element names, in item order
  std::vector<std::uint8_t> codigos;  // item i's code; items past the end have none
  std::optional<Par16> deslocamento;  // instead of deslocamento_formiga; never for the icons
  friend bool operator==(const ConfigMenu&, const ConfigMenu&) = default;
};

// menus.json. It has no built-in copy.
struct ConfigMenus {
  ConfigMenu formiga;
  ConfigMenu rainha;
  ConfigMenu aranha;
  ConfigMenu icones;
  Par16 deslocamento_formiga{};
  Par16 deslocamento_icones{};
  std::array<std::uint8_t, 2> codigo_com_shift{};  // (a, b): a chosen with Shift runs b
  friend bool operator==(const ConfigMenus&, const ConfigMenus&) = default;

  // The file through the hub; an error reads "{description}: {message}".
  // sessao::nova loads it once (after the dialogs' configuration) and fails without it.
  static Resultado<ConfigMenus> carregar(const recursos::Recursos& recursos,
                                         std::string_view arquivo = ARQUIVO_MENUS);
  static Resultado<ConfigMenus> ler_json(const json::Json& valor);

  // The ant menu for the yellow ant's state: the spider's while the player is in its body
  // (MeMode 1), the young queen's while she has not settled, else the ant's.
  const ConfigMenu& menu_da_amarela(const rules::estado::Estado& estado) const;
  // The menu's own offset, else deslocamento_formiga.
  Par16 deslocamento_de(const ConfigMenu& menu) const;
  // The code an ant menu carries out: codigo_com_shift's first value becomes its second with
  // Shift held.
  std::uint8_t codigo_da_amarela(std::uint8_t codigo, bool shift) const;
};

// The open pop-up menu.
struct MenuPopup {
  // One screen rectangle per item (`retangulos`) and the highlighted item (`atual`, the menu's
  // `destaque`).
  formats::janela::EstadoRetangulos itens;
  std::vector<std::uint8_t> codigos;
  Retangulo retangulo_externo;
  Retangulo retangulo_interno;  // inset by the border; the template is drawn there
  std::uint16_t janela = 0;     // loaded again for every drawing
  friend bool operator==(const MenuPopup&, const MenuPopup&) = default;

  // Opens `menu` with its top-left at (x, y), moved left of or above the point when it would pass
  // `limite`'s right or bottom edge, never past its left or top edge. Errors: the template's
  // loading, "window {id}: menu item missing".
  static Resultado<MenuPopup> abrir(const recursos::Recursos& recursos,
                                    const interface::Interface& interface, const ConfigMenu& menu,
                                    std::int32_t x, std::int32_t y, Retangulo limite);
  // The same over a template already loaded, with border width `borda`.
  static Resultado<MenuPopup> abrir_no_modelo(const LayoutJanela& modelo, std::int16_t borda,
                                              const ConfigMenu& menu, std::int32_t x,
                                              std::int32_t y, Retangulo limite);

  // The yellow ant's menu for the state at the point plus its offset, within `limite`.
  static Resultado<MenuPopup> abrir_da_amarela(const recursos::Recursos& recursos,
                                               const interface::Interface& interface,
                                               const ConfigMenus& config,
                                               const rules::estado::Estado& estado, std::int32_t x,
                                               std::int32_t y, Retangulo limite);
  // The icon menu of the user button at `botao` (screen rectangle) whose function is `funcao`:
  // at (botao.x0 + dx, y) of deslocamento_icones, the function highlighted when it is an item.
  static Resultado<MenuPopup> abrir_icones(const recursos::Recursos& recursos,
                                           const interface::Interface& interface,
                                           const ConfigMenus& config, Retangulo botao,
                                           std::uint16_t funcao, Retangulo limite);

  // The frame, the template clipped to the inside, the highlighted item inverted (within the
  // inside). The texts not drawn, or the template's loading error. The surface's clip is kept.
  Resultado<std::vector<std::string>> desenhar(Quadro& quadro, const recursos::Recursos& recursos,
                                               const interface::Interface& interface) const;
  std::vector<std::string> desenhar_modelo(Quadro& quadro, const recursos::Recursos& recursos,
                                           const interface::Interface& interface,
                                           const LayoutJanela& modelo) const;

  // The highlight follows the pointer; true when it changed.
  bool realcar(std::int32_t x, std::int32_t y);
  // The code of the first item holding the point; none off the items or past the codes.
  std::optional<std::uint8_t> codigo_no_ponto(std::int32_t x, std::int32_t y) const;
};

}  // namespace engine::core::menus
