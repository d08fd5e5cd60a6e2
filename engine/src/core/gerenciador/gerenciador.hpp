#pragma once
// The window manager of the imitated desktop: the open windows in z-order with their frames and
// scroll numbers, the closed ones remembered for reopening, the system menu and the mouse drag.
// It draws no window and knows no contents; its input operations return what the caller must do.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "core/menu_sistema/menu_sistema.hpp"
#include "core/rolagem.hpp"
#include "formats/fonte.hpp"
#include "formats/quadro.hpp"

namespace engine::core::gerenciador {

using formats::fonte::Fonte;
using formats::quadro::Quadro;
using formats::quadro::Retangulo;
using menu_sistema::ComandoSistema;
using menu_sistema::ConfigMenuSistema;
using menu_sistema::MenuAberto;
using rolagem::ParteBarra;

// `valor` held to [minimo, maximo]; a reversed range gives `minimo`.
template <class T>
constexpr T limitar(T valor, T minimo, T maximo) {
  if (valor > maximo) valor = maximo;
  return valor < minimo ? minimo : valor;
}

// The `gerenciador` record of the windows file.
struct ConfigGerenciador {
  std::array<std::int16_t, 2> tamanho_minimo{};  // width, height
  std::uint8_t cor_contorno_arrasto = 0;
  std::uint8_t cor_seta = 0;
  ConfigMenuSistema menu_sistema;

  static Resultado<ConfigGerenciador> ler_json(const json::Json& valor);
  friend bool operator==(const ConfigGerenciador&, const ConfigGerenciador&) = default;
};

// The seven style flags a window opens with, in their order.
struct EstiloJanela {
  bool tem_titulo = false;
  bool caixa_sistema = false;
  bool botao_minimizar = false;
  bool botao_maximizar = false;
  bool redimensionavel = false;
  bool barras_rolagem = false;
  bool modal = false;

  friend bool operator==(const EstiloJanela&, const EstiloJanela&) = default;
};

// The layout of one window's frame; every rectangle has exclusive far edges.
struct PartesMoldura {
  std::optional<Retangulo> titulo;
  std::optional<Retangulo> caixa;
  std::optional<Retangulo> maximizar;
  std::optional<Retangulo> minimizar;
  std::optional<Retangulo> barra_h;
  std::optional<Retangulo> barra_v;
  Retangulo externo;
  Retangulo interno;
  Retangulo cliente;

  friend bool operator==(const PartesMoldura&, const PartesMoldura&) = default;
};

struct EntradaJanela {
  std::int32_t pos_h = 0;
  std::int32_t max_h = 0;
  std::int32_t pos_v = 0;
  std::int32_t max_v = 0;
  Retangulo retangulo;  // frame included
  std::int16_t id = 0;
  std::uint16_t borda = 0;
  std::uint16_t altura_titulo = 0;  // also the side of the title buttons
  std::uint16_t largura_rolagem = 0;
  std::optional<Retangulo> maximizada;  // the rectangle to restore
  bool tem_titulo = false;
  bool caixa_sistema = false;
  bool botao_minimizar = false;
  bool botao_maximizar = false;
  bool redimensionavel = false;
  bool barras_rolagem = false;
  bool modal = false;
  bool minimizada = false;

  PartesMoldura partes() const;
  friend bool operator==(const EntradaJanela&, const EntradaJanela&) = default;
};

// The edges a resize moves.
struct Bordas {
  bool esquerda = false;
  bool cima = false;
  bool direita = false;
  bool baixo = false;

  friend bool operator==(const Bordas&, const Bordas&) = default;
};

// The part of a window under a point. `bordas` only for `borda`; `vertical` and `parte` only for
// `barra`.
struct Zona {
  enum class Tipo : std::uint8_t {
    borda,
    caixa_sistema,
    titulo,
    maximizar,
    minimizar,
    moldura,
    barra,
    caixa_tamanho,
    cliente,
  };
  Tipo tipo = Tipo::moldura;
  Bordas bordas;
  bool vertical = false;
  ParteBarra parte = ParteBarra::seta_inicio;

  static Zona de(Tipo tipo) { return {tipo, {}, false, ParteBarra::seta_inicio}; }
  static Zona da_borda(Bordas b) { return {Tipo::borda, b, false, ParteBarra::seta_inicio}; }
  static Zona da_barra(bool vertical, ParteBarra parte) {
    return {Tipo::barra, {}, vertical, parte};
  }
  friend bool operator==(const Zona&, const Zona&) = default;
};

enum class ModoArrasto : std::uint8_t {
  nenhum,
  mover,
  redimensionar,
  polegar,
  botao_maximizar,
  botao_minimizar,
};

// The drag in progress; each field matters only to the modes that use it.
struct Arrasto {
  ModoArrasto modo = ModoArrasto::nenhum;
  std::int16_t janela = 0;
  bool por_comando = false;  // begun by the system menu: Enter or a press ends it
  bool vertical = false;
  std::int32_t inicio_x = 0;
  std::int32_t inicio_y = 0;
  Retangulo contorno;
  Retangulo retangulo_inicial;
  Bordas bordas;
  std::int32_t pega = 0;  // pointer minus thumb start when the drag began
  std::int32_t inicio_polegar = 0;
  std::int32_t valor = 0;

  friend bool operator==(const Arrasto&, const Arrasto&) = default;
};

// What an input step or a system command asks the caller to do.
struct EventoGerenciador {
  enum class Tipo : std::uint8_t {
    linha_antes,
    linha_depois,
    pagina_antes,
    pagina_depois,
    polegar_solto,
    polegar_movido,
    fora,
    nada,
    trazida,
    cliente,
    fechar,
    geometria,
    movida,
    minimizada,
  };
  Tipo tipo = Tipo::nada;
  std::int16_t janela = 0;
  bool vertical = false;
  std::int32_t valor = 0;

  static EventoGerenciador de(Tipo tipo, std::int16_t janela = 0, bool vertical = false,
                              std::int32_t valor = 0) {
    return {tipo, janela, vertical, valor};
  }
  friend bool operator==(const EventoGerenciador&, const EventoGerenciador&) = default;
};

// A pointer move: whether the overlays must be redrawn, and an event when there is one.
struct MovimentoMouse {
  bool redesenhar = false;
  std::optional<EventoGerenciador> evento;

  friend bool operator==(const MovimentoMouse&, const MovimentoMouse&) = default;
};

struct Gerenciador {
  std::optional<MenuAberto> menu;
  ConfigMenuSistema menu_sistema;
  std::array<std::int16_t, 2> tamanho_minimo{};  // width, height
  std::uint8_t cor_contorno_arrasto = 0;
  std::uint8_t cor_seta = 0;            // for the frame drawers only
  std::vector<EntradaJanela> janelas;   // bottom first; the last has the focus
  std::vector<EntradaJanela> fechadas;  // in order of closing, one per id
  Arrasto arrasto;
  Retangulo area_de_trabalho;  // far edges exclusive
  std::uint32_t fase_contorno = 0;

  static Gerenciador novo(ConfigMenuSistema menu_sistema,
                          std::array<std::int16_t, 2> tamanho_minimo,
                          std::uint8_t cor_contorno_arrasto, std::uint8_t cor_seta,
                          Retangulo area_de_trabalho, std::uint32_t fase_contorno);
  static Gerenciador novo(const ConfigGerenciador& config, Retangulo area_de_trabalho,
                          std::uint32_t fase_contorno);

  // z-order and geometry
  void abrir(std::int16_t id, Retangulo retangulo, EstiloJanela estilo, std::uint16_t borda,
             std::uint16_t altura_titulo, std::uint16_t largura_rolagem);
  bool fechar(std::int16_t id);
  bool trazer_para_frente(std::int16_t id);
  std::optional<std::int16_t> proxima();
  const EntradaJanela* entrada(std::int16_t id) const;
  bool aberta(std::int16_t id) const;
  std::vector<std::int16_t> ids_em_ordem() const;
  std::optional<std::int16_t> janela_no_ponto(std::int32_t x, std::int32_t y) const;
  void definir_rolagem(std::int16_t id, std::int32_t pos_h, std::int32_t max_h, std::int32_t pos_v,
                       std::int32_t max_v);
  bool maximizar(std::int16_t id);
  bool restaurar(std::int16_t id);
  bool alternar_maximizar(std::int16_t id);
  bool minimizar(std::int16_t id);
  EventoGerenciador executar_comando(std::int16_t id, ComandoSistema comando);

  // The part of the window under the point; none outside it.
  static std::optional<Zona> zona(const EntradaJanela& janela, std::int32_t x, std::int32_t y);

  // input
  EventoGerenciador clique(std::int32_t x, std::int32_t y, bool duplo);
  MovimentoMouse mover_mouse(std::int32_t x, std::int32_t y);
  EventoGerenciador soltar(std::int32_t x, std::int32_t y);
  // None: the key is not the manager's.
  std::optional<EventoGerenciador> tecla(std::string_view nome);

  // The overlays over the composed screen: drag outlines, then the open menu (no font: no texts).
  void desenhar(Quadro& quadro, const Fonte* fonte, bool esconder_polegar) const;

  // system menu
  bool abrir_menu_sistema(std::int16_t id);
  Retangulo retangulo_menu(const MenuAberto& aberto) const;
  std::optional<menu_sistema::ItemNoPonto> item_no_ponto(std::int32_t x, std::int32_t y) const;
  std::vector<std::size_t> itens_selecionaveis(std::size_t inicio, std::size_t fim) const;

 private:
  EntradaJanela* procurar(std::int16_t id);
  std::optional<menu_sistema::JanelaMenu> janela_do_menu() const;
  EventoGerenciador resposta_do_menu(const menu_sistema::RespostaMenu& resposta);
};

}  // namespace engine::core::gerenciador
