#pragma once
// The menu bar of the main window: the titles and items of the game's menu object, the system
// pseudo-menu of the imitated frame, the bar's states and the operations that move it through them
// by mouse and keyboard, the pull-down layout and the drawing of the bar.
//
// States: 0 a pull-down open with nothing highlighted, 1 a pull-down open with `item`
// highlighted, 2 inactive, 3 armed (no pull-down, title `item` highlighted). A menu index equal
// to the number of titles is the system pseudo-menu.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/barra_menus/config.hpp"
#include "core/barra_menus/objeto.hpp"
#include "core/moldura_principal.hpp"
#include "core/pisca.hpp"
#include "formats/fonte.hpp"
#include "formats/quadro.hpp"

namespace engine::core::barra_menus {

using formats::fonte::Fonte;
using formats::fonte::FonteCarregada;
using formats::quadro::Quadro;
using formats::quadro::Retangulo;

inline constexpr std::uint8_t kAberto = 0;
inline constexpr std::uint8_t kRealcado = 1;
inline constexpr std::uint8_t kInativa = 2;
inline constexpr std::uint8_t kArmada = 3;

inline constexpr std::string_view kSeparador = "---";

// What the drawing and the item texts need of the game, gathered afresh for each use.
struct MarcasMenu {
  std::array<bool, 6> opcoes{};  // OptionStates 0..5 non-zero
  std::int16_t velocidade = 0;   // GameSpeed
  bool pausado = false;
  friend bool operator==(const MarcasMenu&, const MarcasMenu&) = default;
};

// The main window's system menu, drawn as a pull-down of the bar.
struct PseudoMenu {
  std::vector<std::string> textos;
  std::vector<std::uint8_t> comandos;  // ComandoPrincipal codes, 255 none
  std::vector<bool> habilitados;
  friend bool operator==(const PseudoMenu&, const PseudoMenu&) = default;
};

// An operation's outcome: 0 not the bar's, 1 handled, 2 a menu command, 3 a system command.
struct Saida {
  std::uint8_t codigo = 0;
  bool redesenhar = false;
  std::uint8_t comando = kSemComando;  // codes 2 and 3
  friend bool operator==(const Saida&, const Saida&) = default;
};

// Where a point lies against the open pull-down: 0 inside but on no selectable item (the frame,
// a separator, with its row), 1 on item `indice`, 2 outside or no pull-down open.
struct ItemNoPonto {
  std::uint8_t tipo = 2;
  std::size_t indice = 0;
  friend bool operator==(const ItemNoPonto&, const ItemNoPonto&) = default;
};

// A pull-down on the bar's surface: rows (y from its top, height), the accelerator column.
struct LayoutMenu {
  Retangulo retangulo;  // far edges exclusive
  std::int16_t coluna = 0;
  std::vector<std::pair<std::int16_t, std::int16_t>> linhas;
  friend bool operator==(const LayoutMenu&, const LayoutMenu&) = default;
};

struct BarraMenus {
  std::uint8_t estado = kInativa;
  std::size_t item = 0;
  std::size_t menu = 0;
  ConfigBarraMenus config;
  std::vector<std::string> titulos;
  std::vector<std::vector<std::string>> itens;
  std::optional<PseudoMenu> menu_sistema;
  Retangulo caixa_sistema;
  std::int16_t topo = 0;
  bool arrastando = false;
  bool fechar_ao_soltar = false;
  bool so_menu_sistema = false;
  std::optional<moldura::ConfigMolduraPrincipal> barra_titulo;
  // The about box; absent means closed. Opened by the Sobre command, stepped each main-loop turn
  // and closed by its input.
  std::optional<controles::Pisca> sobre;
  std::chrono::steady_clock::time_point relogio;
  std::uint8_t zona_pressionada = 0;
  std::uint8_t estado_pressao = 2;
  bool alt_sozinho = false;
  bool status_aberto = false;
  bool pode_maximizar = false;
  // The command of every title item, looked up once from `config` when the bar is built.
  std::vector<std::vector<std::uint8_t>> comandos_itens;

  // A new bar: inactive, no pseudo-menu, no title bar.
  static BarraMenus nova(ConfigBarraMenus config, ObjetoMenu objeto,
                         std::chrono::steady_clock::time_point relogio);

  // Rows of the title bar (when present), the menu row and its bottom line; never below 0.
  std::int32_t altura_bloco() const;
  bool ativa() const { return estado != kInativa; }
  bool tem_menu_aberto() const { return estado == kAberto || estado == kRealcado; }
  // The pseudo-menu's index, the number of titles.
  std::size_t indice_sistema() const { return titulos.size(); }
  bool eh_sistema(std::size_t m) const { return menu_sistema && m == indice_sistema(); }
  // The stored texts of a menu; none for an index that names no menu.
  std::span<const std::string> textos_do_menu(std::size_t m) const;
  // The first interface font that `fontes` names (past the list or absent: skipped).
  static const Fonte* fonte_de(std::span<const std::uint64_t> fontes,
                               std::span<const FonteCarregada> carregadas);

  // The command of item `i` of title `m` (255 none).
  std::uint8_t comando(std::size_t m, std::size_t i) const;
  std::vector<std::size_t> itens_selecionaveis(std::size_t m) const;
  std::vector<Retangulo> retangulos_titulos(const Fonte& fonte) const;
  void montar_menu_sistema(const moldura::ConfigMolduraPrincipal& moldura);
  // Enables the pseudo-menu's `restaurar` items exactly when the window cannot grow and its
  // `maximizar` items exactly when it can.
  void seguir_maximizar(bool pode);
  void abrir_menu(std::size_t m);
  Saida abrir_com_alt();
  std::size_t titulo_vizinho(std::size_t atual, int passo) const;
  void fechar();

  // Input; points in the bar surface's coordinates.
  std::optional<std::size_t> titulo_no_ponto(const Fonte& fonte, std::int32_t x,
                                             std::int32_t y) const;
  ItemNoPonto item_no_ponto(const Fonte& fonte, const MarcasMenu& marcas, std::int32_t x,
                            std::int32_t y) const;
  Saida botao_pressionado(const Fonte& fonte, const MarcasMenu& marcas, std::int32_t x,
                          std::int32_t y);
  // Only whether a redraw is needed.
  bool mover_mouse(const Fonte& fonte, const MarcasMenu& marcas, std::int32_t x, std::int32_t y);
  Saida botao_solto(const Fonte& fonte, const MarcasMenu& marcas, std::int32_t x, std::int32_t y);
  Saida escolher_item(std::size_t indice);
  std::optional<std::size_t> titulo_por_mnemonica(std::string_view nome) const;
  // A key went down (SDL's name); `alt`: either Alt key held.
  Saida tecla(std::string_view nome, bool alt);

  LayoutMenu dispor_menu(std::size_t m, const Fonte& fonte, const MarcasMenu& marcas) const;
};

// The text shown for an item: the stored one, except the pause item of a title's menu, which
// shows `texto_pausa` by the pause state.
std::string_view texto_do_item(const BarraMenus& bar, std::size_t menu, std::size_t item,
                               const MarcasMenu& marcas);

// The title row and, in states 0 and 1, the open pull-down; without a font only the row and its
// bottom line.
void desenhar_pull_down(const BarraMenus& bar, Quadro& quadro, const Fonte* fonte,
                        const MarcasMenu& marcas);

}  // namespace engine::core::barra_menus
