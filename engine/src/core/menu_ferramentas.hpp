#pragma once
// The tools menu under the game screen's tools button (menu_ferramentas.json): in the experimental
// game the eight edit tools, some with a submenu of sub-options that opens beside the tool's item;
// in a quick game the window that turns it into the experimental game; in a full game a window
// that only informs. Placed against the button, framed or not, tracked by the pointer and drawn
// over the screen from the game's window templates.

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

namespace engine::core::menu_ferramentas {

using formats::janela::LayoutJanela;
using formats::quadro::Quadro;
using formats::quadro::Retangulo;

inline constexpr std::string_view ARQUIVO_MENU_FERRAMENTAS = "menu_ferramentas.json";
inline constexpr std::size_t kItens = 8;  // one per experimental tool
inline constexpr std::uint8_t kNenhum = 255;

// The frame around the menu and the placement that goes with it.
struct MolduraMenu {
  std::int16_t topo = 0;  // the frame's top row on the screen
  std::int16_t ajuste_x = 0;
  std::int16_t largura_borda = 0;
  std::uint8_t cor_borda = 0;
  std::uint8_t cor_contorno = 0;
  std::array<std::int16_t, 2> ajuste_conteudo{};
  friend bool operator==(const MolduraMenu&, const MolduraMenu&) = default;
};

// menu_ferramentas.json. It has no built-in copy.
struct ConfigMenuFerramentas {
  std::string botao;  // the tools button's element name
  // The second is drawn over the button in an experimental game; the first is kept only.
  std::array<std::uint16_t, 2> bitmaps_botao_experimental{};
  std::uint16_t janela = 0;
  std::uint64_t primeiro_item = 0;               // also the quick-game window's one item
  std::array<std::uint16_t, kItens> submenus{};  // template per item; 0 none
  std::uint64_t primeiro_item_submenu = 0;
  std::array<std::int16_t, 2> deslocamento{};  // from the anchor's (x0, y1), without a frame
  std::uint8_t cor_item_atual = 0;             // kept; the drawing inverts instead
  std::optional<MolduraMenu> moldura;
  std::uint16_t janela_quick = 0;     // 0: a quick game's button turns it experimental at once
  std::uint16_t janela_completo = 0;  // 0: a full game has no tools window
  friend bool operator==(const ConfigMenuFerramentas&, const ConfigMenuFerramentas&) = default;

  static Resultado<ConfigMenuFerramentas> ler_json(const json::Json& valor);
};

// What lies under the pointer: `tipo` kNenhum nothing; kItem the item `indice` of the experimental
// menu; 0..7 the option `indice` of that item's submenu; kItemQuick the quick-game window's item.
struct ItemNoPonto {
  static constexpr std::uint8_t kItem = 8;
  static constexpr std::uint8_t kItemQuick = 10;
  std::uint8_t tipo = kNenhum;
  std::uint8_t indice = 0;
  friend bool operator==(const ItemNoPonto&, const ItemNoPonto&) = default;
};

struct MenuFerramentas {
  // The forms: which template is shown.
  static constexpr std::uint8_t kExperimental = 0;
  static constexpr std::uint8_t kQuick = 1;
  static constexpr std::uint8_t kCompleto = 2;

  ConfigMenuFerramentas config;
  LayoutJanela modelo;
  std::array<std::optional<LayoutJanela>, kItens> submenus;
  std::optional<LayoutJanela> modelo_quick;
  std::optional<LayoutJanela> modelo_completo;

  std::int16_t origem_x = 0;  // element 0 of the shown template lands here
  std::int16_t origem_y = 0;
  bool moldura_posta = false;
  Retangulo retangulo_moldura;
  std::uint8_t submenu_aberto = kNenhum;
  std::int16_t origem_submenu_x = 0;
  std::int16_t origem_submenu_y = 0;
  bool item_quick_no_ponteiro = false;
  std::uint8_t forma = kExperimental;
  std::uint8_t item_atual = kNenhum;

  // The file through the hub (an error reads "{description}: {message}"), then the templates.
  // The session's bundle builds it once and fails without it.
  static Resultado<MenuFerramentas> carregar(const recursos::Recursos& recursos);
  // Over templates already loaded, in the state after loading.
  static MenuFerramentas novo(ConfigMenuFerramentas config, LayoutJanela modelo,
                              std::array<std::optional<LayoutJanela>, kItens> submenus,
                              std::optional<LayoutJanela> modelo_quick,
                              std::optional<LayoutJanela> modelo_completo);

  // The experimental menu with `item_atual` current (kNenhum none), next to the button `ancora`.
  void abrir(Retangulo ancora, std::uint8_t item_atual, std::int16_t alinhamento_x);
  // The quick-game (kQuick) or full-game (any other but kExperimental) window; false, and nothing
  // changes, for kExperimental or a form without its template.
  bool abrir_submenu(std::uint8_t forma, Retangulo ancora, std::int16_t alinhamento_x);
  // Places the shown template, and its frame when there is one, against the anchor.
  void posicionar(Retangulo ancora, std::int16_t alinhamento_x);

  // The point lies on the frame, the shown window or the open submenu.
  bool parte_no_ponto(std::int32_t x, std::int32_t y) const;
  // What lies under the point; an item opens its submenu (or closes the open one) and becomes
  // current. Off everything nothing changes.
  ItemNoPonto item_no_ponto(std::int32_t x, std::int32_t y);

  // The frame, the shown template with its current item inverted, then the open submenu. The
  // texts not drawn, the shown template's first. The surface's clip is kept.
  std::vector<std::string> desenhar(Quadro& quadro, const recursos::Recursos& recursos,
                                    const interface::Interface& interface) const;

  // The template shown by the form.
  const LayoutJanela& modelo_mostrado() const;
};

}  // namespace engine::core::menu_ferramentas
