#pragma once
// The system menu of a framed window: its records, where it opens and how its items stack, which
// commands a window allows, mouse and key handling while it is open, and its drawing. The window
// manager keeps the `MenuAberto` and hands its input here while the menu is open; a chosen item
// comes back as a command for the manager to carry out.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "formats/fonte.hpp"
#include "formats/quadro.hpp"

namespace engine::core::menu_sistema {

using formats::fonte::Fonte;
using formats::quadro::Quadro;
using formats::quadro::Retangulo;

// Declared order fixes the JSON names' order and the numbering.
enum class ComandoSistema : std::uint8_t {
  restaurar,
  mover,
  tamanho,
  minimizar,
  maximizar,
  fechar,
  proxima,
  alternar,
  separador,
};

struct ItemMenuSistema {
  std::string texto;  // the character after the first "&" is the mnemonic
  std::string atalho;
  ComandoSistema comando = ComandoSistema::separador;

  static Resultado<ItemMenuSistema> ler_json(const json::Json& valor);
  friend bool operator==(const ItemMenuSistema&, const ItemMenuSistema&) = default;
};

struct ConfigMenuSistema {
  std::vector<ItemMenuSistema> itens;
  std::int16_t largura = 0;
  std::int16_t altura_item = 0;
  std::int16_t altura_separador = 0;
  std::int16_t linha_separador = 0;
  std::int16_t folga_base = 0;
  std::int16_t margem_texto = 0;
  std::int16_t topo_texto = 0;
  std::int16_t coluna_atalho = 0;
  std::vector<std::uint64_t> fontes;
  std::uint8_t cor_fundo = 0;
  std::uint8_t cor_texto = 0;
  std::uint8_t cor_desabilitado = 0;
  std::uint8_t cor_realce = 0;
  std::uint8_t cor_texto_realce = 0;
  std::uint8_t cor_borda = 0;
  bool alinhar_na_caixa = false;
  std::optional<std::uint8_t> sombra;

  static Resultado<ConfigMenuSistema> ler_json(const json::Json& valor);
  friend bool operator==(const ConfigMenuSistema&, const ConfigMenuSistema&) = default;
};

// The open menu, kept by the window manager.
struct MenuAberto {
  std::optional<std::size_t> destaque;  // index into `itens`
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int16_t janela = 0;

  friend bool operator==(const MenuAberto&, const MenuAberto&) = default;
};

// What the menu needs of its window; the manager builds it from the window's entry (`vista`).
struct JanelaMenu {
  Retangulo retangulo;
  std::uint16_t borda = 0;
  std::uint16_t altura_titulo = 0;
  bool tem_titulo = false;
  bool caixa_sistema = false;
  bool botao_minimizar = false;
  bool botao_maximizar = false;
  bool redimensionavel = false;
  bool maximizada = false;
  bool minimizada = false;
};

// Any window entry with the manager's field names.
template <class Entrada>
JanelaMenu vista(const Entrada& e) {
  return {e.retangulo,       e.borda,           e.altura_titulo,
          e.tem_titulo,      e.caixa_sistema,   e.botao_minimizar,
          e.botao_maximizar, e.redimensionavel, e.maximizada.has_value(),
          e.minimizada};
}

// The command is available for the window.
bool habilitado(const JanelaMenu& janela, ComandoSistema comando);

// The menu of window `id`, highlighting item 0; none unless it has a title and a system box.
std::optional<MenuAberto> abrir(const ConfigMenuSistema& config, std::int16_t id,
                                const JanelaMenu& janela);

// The system box of the window: (x0 + b, y0 + b, x0 + b + t, y0 + b + t), far edges exclusive.
Retangulo caixa_sistema(const JanelaMenu& janela);

// Item i's top row from the menu's top (row 0 is the border) and its height.
std::int32_t topo_item(const ConfigMenuSistema& config, std::size_t i);
std::int32_t altura_item(const ConfigMenuSistema& config, std::size_t i);

Retangulo retangulo_menu(const ConfigMenuSistema& config, const MenuAberto& menu);

struct ItemNoPonto {
  std::size_t indice = 0;
  bool selecionavel = false;  // not a separator
  friend bool operator==(const ItemNoPonto&, const ItemNoPonto&) = default;
};
std::optional<ItemNoPonto> item_no_ponto(const ConfigMenuSistema& config, const MenuAberto& menu,
                                         std::int32_t x, std::int32_t y);

// Indices in [inicio, fim) whose item is not a separator, in order.
std::vector<std::size_t> itens_selecionaveis(const ConfigMenuSistema& config, std::size_t inicio,
                                             std::size_t fim);

// What an input step of the open menu asks of the manager. `executar` and `fechar` come with the
// menu already closed: `executar` is the manager's `executar_comando` (menu window, `comando`),
// `fechar` the event that closes the menu's window.
struct RespostaMenu {
  enum class Tipo : std::uint8_t { nada, executar, fechar };
  Tipo tipo = Tipo::nada;
  ComandoSistema comando = ComandoSistema::separador;
  std::int16_t janela = 0;
  friend bool operator==(const RespostaMenu&, const RespostaMenu&) = default;
};

// The input operations while `menu` is present; `janela` is the menu's window when it is open
// (absent: closed). They may make `menu` absent.
RespostaMenu clique(std::optional<MenuAberto>& menu, const ConfigMenuSistema& config,
                    const std::optional<JanelaMenu>& janela, std::int32_t x, std::int32_t y,
                    bool duplo);
// Redraw needed: the highlight changed.
bool mover_mouse(std::optional<MenuAberto>& menu, const ConfigMenuSistema& config, std::int32_t x,
                 std::int32_t y);
RespostaMenu soltar(std::optional<MenuAberto>& menu, const ConfigMenuSistema& config,
                    const std::optional<JanelaMenu>& janela, std::int32_t x, std::int32_t y);
// Every key is consumed; the name's ASCII letters are folded to lower case here.
RespostaMenu tecla(std::optional<MenuAberto>& menu, const ConfigMenuSistema& config,
                   const std::optional<JanelaMenu>& janela, std::string_view nome);

// Draws the open menu (and the pressed system box of its window); without a font no texts.
void desenhar(Quadro& quadro, const ConfigMenuSistema& config, const MenuAberto& menu,
              const std::optional<JanelaMenu>& janela, const Fonte* fonte);

}  // namespace engine::core::menu_sistema
