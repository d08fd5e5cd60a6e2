#pragma once
// ajuda.json: the help window's configuration. Which help file to open, the window's rectangle,
// frame, title, menu bar and button row, the game fonts that draw the help file's fonts, the
// colours, the contents context, and optionally the secondary windows (drop-down menus, search
// dialog, history window, pop-up topics) and the help window's system menu.
//
// Rectangles of the secondary windows are inclusive on all four sides and measured from the
// top-left corner of the help window's outer rectangle; `externo` of the root is a screen
// rectangle with exclusive far edges.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "core/ajuda/acoes.hpp"
#include "core/gerenciador/gerenciador.hpp"
#include "core/menu_sistema/menu_sistema.hpp"
#include "formats/quadro.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::core::ajuda {

using formats::quadro::Retangulo;
using menu_sistema::ItemMenuSistema;

inline constexpr std::string_view kArquivoConfig = "ajuda.json";

// An unsigned 64-bit number whose messages name the type "usize": font indices and counts.
struct Usize {
  std::uint64_t valor = 0;
  friend bool operator==(const Usize&, const Usize&) = default;
};

// Two signed 16-bit values: a point [x, y], a size [width, height] or a span [first x, last x].
using Par = std::array<std::int16_t, 2>;
// Four signed 16-bit values: a rectangle [left, top, right, bottom] or margins.
using Quarteto = std::array<std::int16_t, 4>;

inline Retangulo retangulo(const Quarteto& q) {
  return {q[0], q[1], q[2], q[3]};
}

struct PosicaoAjuda {
  std::int16_t divisor_x = 0;  // below 2 counts as 1
  std::int16_t margem_direita = 0;
  friend bool operator==(const PosicaoAjuda&, const PosicaoAjuda&) = default;
};

struct ItemMenuAjuda {
  std::string texto;  // "&" marks the mnemonic
  std::int16_t x = 0;
  friend bool operator==(const ItemMenuAjuda&, const ItemMenuAjuda&) = default;
};

struct BotaoAjuda {
  std::string texto;
  AcaoBotao acao = AcaoBotao::conteudo;
  friend bool operator==(const BotaoAjuda&, const BotaoAjuda&) = default;
};

// An entry of the font map: the game font that draws help-file fonts of a size and weight.
struct MapaFonte {
  using Usize = ajuda::Usize;

  std::uint8_t meios_pontos = 0;  // font size in half points
  bool negrito = false;
  Usize fonte;

  friend bool operator==(const MapaFonte&, const MapaFonte&) = default;

  static Resultado<MapaFonte> ler_json(const json::Json& valor);
  // An array of entries; the first failing entry ends the reading.
  static Resultado<std::vector<MapaFonte>> ler_lista(const json::Json& valor);
};

struct CoresAjuda {
  std::uint8_t linha = 0;
  std::uint8_t moldura = 0;
  std::uint8_t titulo = 0;
  std::uint8_t texto_titulo = 0;
  std::uint8_t menu = 0;
  std::uint8_t texto_menu = 0;
  std::uint8_t botao = 0;
  std::uint8_t relevo_claro = 0;
  std::uint8_t relevo_escuro = 0;
  std::uint8_t fundo_botoes = 0;
  std::uint8_t fundo = 0;
  std::uint8_t texto = 0;
  std::uint8_t salto = 0;
  std::uint8_t trilho = 0;
  friend bool operator==(const CoresAjuda&, const CoresAjuda&) = default;
};

struct MenuAjuda {
  Par destaque{};  // the title's highlight, [first x, last x] inclusive
  std::int16_t largura = 0;
  std::vector<ItemMenu> itens;
  friend bool operator==(const MenuAjuda&, const MenuAjuda&) = default;
};

struct GeometriaBusca {
  Quarteto externo{};
  std::string titulo;
  std::vector<std::string> rotulo_palavra;
  Par rotulo_palavra_em{};
  std::int16_t altura_rotulo = 0;
  Quarteto caixa_texto{};
  Quarteto lista_palavras{};
  Quarteto botao_cancelar{};
  Quarteto botao_mostrar{};
  Quarteto botao_ir{};
  Quarteto separador{};
  std::string rotulo_topicos;
  Par rotulo_topicos_em{};
  Quarteto lista_topicos{};
  std::string cancelar;
  std::string fechar;
  std::string mostrar;
  std::string ir;
  friend bool operator==(const GeometriaBusca&, const GeometriaBusca&) = default;
};

struct GeometriaHistorico {
  Quarteto externo{};
  std::optional<std::int16_t> divisor_tela;
  std::int16_t topo_do_visor_na_tela = 0;
  std::string titulo;
  Usize maximo;  // 0 counts as 1
  friend bool operator==(const GeometriaHistorico&, const GeometriaHistorico&) = default;
};

struct GeometriaPopup {
  std::int16_t largura = 0;
  std::int16_t borda = 0;
  std::int16_t sombra = 0;
  Quarteto margem{};  // left, top, right, bottom
  std::int16_t abaixo_do_ponto = 0;
  Par tela{};  // width, height
  friend bool operator==(const GeometriaPopup&, const GeometriaPopup&) = default;
};

struct CoresJanelas {
  std::uint8_t linha = 0;
  std::uint8_t selecao = 0;
  std::uint8_t texto_selecao = 0;
  std::uint8_t sombra_menu = 0;
  std::uint8_t face = 0;
  std::uint8_t luz = 0;
  std::uint8_t sombra = 0;
  std::uint8_t fundo = 0;
  std::uint8_t texto = 0;
  std::uint8_t borda_dialogo = 0;
  std::uint8_t titulo_inativo = 0;
  std::uint8_t texto_titulo_inativo = 0;
  std::uint8_t foco = 0;
  friend bool operator==(const CoresJanelas&, const CoresJanelas&) = default;
};

struct ConfigJanelasAjuda {
  Usize fonte_menu;
  Usize fonte_dialogo;
  std::int16_t altura_item_menu = 0;
  std::int16_t altura_separador = 0;
  std::int16_t x_texto_menu = 0;
  std::vector<MenuAjuda> menus;  // by menu-bar title
  GeometriaBusca busca;
  GeometriaHistorico historico;
  GeometriaPopup popup;
  std::int16_t altura_item_lista = 0;  // at least 1: checked when the file is read
  std::int16_t recuo_texto_lista = 0;
  std::int16_t largura_barra_lista = 0;
  CoresJanelas cores;
  friend bool operator==(const ConfigJanelasAjuda&, const ConfigJanelasAjuda&) = default;
};

struct ConfigJanelaAjuda {
  Par tamanho_minimo{};
  std::vector<ItemMenuSistema> itens;
  std::int16_t largura_menu = 0;
  std::int16_t coluna_atalho = 0;
  std::optional<std::uint8_t> sombra_menu;
  std::int32_t fase_pontilhado = 0;  // handed to the help window's manager when it opens
  friend bool operator==(const ConfigJanelaAjuda&, const ConfigJanelaAjuda&) = default;

  // Puts the help window's minimum size and system menu into the window manager's configuration
  // that the help window gets: a fresh copy of the items, the menu's width, shortcut column and
  // shadow, the menu aligned on the system box.
  static void aplicar_na_janela(const ConfigJanelaAjuda& janela,
                                gerenciador::ConfigGerenciador& gerenciador);
};

struct ConfigAjuda {
  std::string arquivo;  // the help file in the installation (a mod's copy first)
  std::string titulo;
  Quarteto externo{};  // the help window's screen rectangle; changed at run time
  std::optional<PosicaoAjuda> posicao_padrao;
  std::int16_t espessura_moldura = 0;
  std::int16_t altura_titulo = 0;
  std::int16_t altura_menu = 0;
  std::int16_t altura_botoes = 0;
  std::int16_t largura_botao = 0;
  std::int16_t topo_texto_botao = 0;
  std::vector<ItemMenuAjuda> menu;
  std::vector<BotaoAjuda> botoes;
  std::int16_t margem_texto = 0;
  std::int32_t passo_tab = 0;
  std::int16_t largura_barra = 0;
  std::int32_t passo_rolagem = 0;
  Usize fonte_sistema;
  Usize fonte_botoes;
  Usize fonte_padrao;
  std::vector<MapaFonte> fontes;
  std::uint32_t contexto_indice = 0;
  CoresAjuda cores;
  std::optional<ConfigJanelasAjuda> janelas;
  std::optional<ConfigJanelaAjuda> janela;
  friend bool operator==(const ConfigAjuda&, const ConfigAjuda&) = default;

  // The record alone: an object by keys or an array by position, then the checks of the values
  // ("janelas.altura_item_lista must be at least 1").
  static Resultado<ConfigAjuda> ler_json(const json::Json& valor);
  // The data file `nome` through the hub (mods merged, a key repeated within a copy refused),
  // read as a ConfigAjuda; a reading error reads "{description}: {message}".
  static Resultado<ConfigAjuda> carregar(const recursos::Recursos& recursos, std::string_view nome);
};

}  // namespace engine::core::ajuda
