#pragma once
// The game screen: one surface holding the status strip (a window of the game's banks at the
// interface's strip slot, with its bars and numbers) and the edit window (the close-up view of one
// plane in 16 x 16 tiles inside its own Windows 3.1 style frame, with the spider and a speech
// balloon). It draws only from its own copy of the game values, which the session keeps current;
// apart from the edit view handed to each call it never reads the running game.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/base.hpp"
#include "core/aranha_edicao/aranha_edicao.hpp"
#include "core/edicao/edicao.hpp"
#include "core/interface.hpp"
#include "core/mapa.hpp"
#include "core/paleta.hpp"
#include "core/quintal_mapa/so_pecas.hpp"
#include "core/tela_jogo/barras.hpp"
#include "core/tela_jogo/config.hpp"
#include "core/tela_jogo/moldura.hpp"
#include "formats/janela/janela.hpp"
#include "formats/quadro.hpp"
#include "formats/save.hpp"
#include "formats/tiles.hpp"
#include "recursos/recursos.hpp"
#include "rules/baloes.hpp"
#include "rules/estado/estado.hpp"
#include "rules/vida.hpp"

namespace engine::core::tela_jogo {

using aranha_edicao::AranhaEdicao;
using aranha_edicao::ValoresAranha;
using formats::janela::LayoutJanela;
using formats::quadro::Quadro;
using formats::tiles::Tile;
using rules::area_mapa::AreaMapa;

// A strip object's two bitmap numbers as a picture object keeps them: the second look's, then
// the first look's.
struct FiguraTrocada {
  std::string objeto;
  std::uint16_t segunda_aparencia = 0;
  std::uint16_t primeira_aparencia = 0;
  friend bool operator==(const FiguraTrocada&, const FiguraTrocada&) = default;
};

struct SegundoAspecto {
  std::string objeto;
  bool ligado = false;
  friend bool operator==(const SegundoAspecto&, const SegundoAspecto&) = default;
};

// Pixels within the plane (cell x 16 plus an offset), the plane 1..3 and a phrase index.
struct AncoraBalao {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t plano = 0;
  std::int16_t frase = 0;
  friend bool operator==(const AncoraBalao&, const AncoraBalao&) = default;
};

// The balloon tables, the boy balloon's pieces and the speakers' phrases.
struct PartesBalao {
  rules::baloes::TabelasBaloes tabelas;
  quintal_mapa::SoPecas pecas;
  rules::baloes::Baloes baloes;
};

struct PontoFaixa {
  std::int16_t x = 0;
  std::int16_t y = 0;
  friend bool operator==(const PontoFaixa&, const PontoFaixa&) = default;
};

// The session's strip step: called once per frame after the strip and its bars; it may draw
// into the surface and returns what it left undrawn.
using PassoFaixa = std::function<Resultado<std::vector<std::string>>(Quadro&)>;

// A drawn game screen and what it could not draw, in the order the steps met it.
struct TelaDesenhada {
  Quadro quadro;
  std::vector<std::string> faltas;
};

struct TelaJogo {
  // Its own copy; the frame's `externo` and `area_na_tela` are live geometry.
  ConfigTelaJogo configuracao;
  std::vector<FiguraTrocada> figuras_trocadas;
  std::string titulo;
  std::vector<SegundoAspecto> segundo_aspecto;
  LayoutJanela modelo_faixa;
  LayoutJanela modelo_edicao;
  std::array<std::vector<Tile>, 2> tiles_terreno;  // objects 10 and 9
  std::vector<Tile> tiles_vida_superficie;         // objects 15, 16, 17: 384 tiles
  std::vector<Tile> tiles_vida_ninhos;             // objects 18, 19, 20
  std::array<Bytes, 3> planos;                     // by AreaMapa
  rules::vida::Vida vida;
  std::vector<std::string> nao_desenhado;  // construction warnings, added to every frame
  std::optional<Bytes> cheiro;             // 64 x 32 scent image of the surface
  std::optional<AranhaEdicao> aranha;
  ValoresAranha valores_aranha;
  formats::save::ValoresAmarela amarela;
  std::optional<PartesBalao> baloes;
  EstadoMoldura estado_moldura;
  PontoFaixa origem_faixa;
  std::int32_t colunas = 0;
  std::int32_t linhas = 0;
  ValoresFaixa valores_faixa;
  AncoraBalao ancora_balao;
  std::uint8_t falante = 255;  // 255: nobody speaks
  std::uint8_t falante_extra = 0;
  std::int16_t TERRAINset = 0;

  // Construction from the record and the saved-game image of the game just loaded or made; the
  // first failing step ends it. A missing balloon part or spider, or a yellow ant's plane out of
  // range, only adds a text to `nao_desenhado`.
  static Resultado<TelaJogo> nova(const ConfigTelaJogo& config, const recursos::Recursos& recursos,
                                  const interface::Interface& interface,
                                  const formats::save::ImagemSave& imagem);
  // Moves the frame's outer x and the map area's x onto the edit window's position-table slot
  // (its border, the frame's thickness and the driver's placement grid counted); nothing for a
  // slot past the table.
  static void ajustar_posicao(ConfigTelaJogo& config, const LayoutJanela& modelo_edicao,
                              const interface::Interface& interface);
  // The edit window's outer rectangle as the window manager placed it; the visible columns and
  // rows, at least 1 each.
  static std::pair<std::int32_t, std::int32_t> definir_retangulo(TelaJogo& tela,
                                                                 formats::quadro::Retangulo r);
  // The plane cell under a screen point of the client area, with the view's counts.
  static std::optional<std::pair<std::int32_t, std::int32_t>> celula_no_ponto(
      const TelaJogo& tela, std::int32_t px, std::int32_t py, const edicao::VistaEdicao& vista);

  static Resultado<std::vector<Tile>> carregar_tiles_terreno(const recursos::Recursos& recursos,
                                                             std::uint16_t id);
  static Resultado<std::vector<Tile>> carregar_tiles_vida(const recursos::Recursos& recursos,
                                                          std::array<std::uint16_t, 3> ids);
  static Resultado<PartesBalao> carregar_baloes(const recursos::Recursos& recursos);

  // The game values the screen draws, taken from the state before each frame.
  static void copiar_estado(TelaJogo& tela, const rules::estado::Estado& estado);
  // A frame of the running animation in place of its area's plane, life layer and yellow ant
  // (area 2 the black nest, 3 the red nest, anything else the surface).
  static void aplicar_quadro_animacao(TelaJogo& tela, std::int32_t area,
                                      const rules::estado::Instantaneo& quadro);

  // The whole game screen on a new surface; see the steps in desenho.cpp.
  static Resultado<TelaDesenhada> desenhar(const TelaJogo& tela, const recursos::Recursos& recursos,
                                           const interface::Interface& interface,
                                           const edicao::VistaEdicao& vista,
                                           const PassoFaixa& passo_da_faixa);
  // The plane's bytes as a plane view: 8,192 for the surface, 4,096 for a nest.
  static Resultado<mapa::VistaPlano> validar_plano(AreaMapa area,
                                                   std::span<const std::uint8_t> bytes);
  // The surface's view with its 2,048-byte scent image.
  static Resultado<mapa::VistaPlano> validar_cheiro(const mapa::VistaPlano& plano,
                                                    std::span<const std::uint8_t> bytes);
  // The current speaker's phrase when its balloon shows in the view, or none.
  static const Bytes* frase_do_balao(const TelaJogo& tela, const edicao::VistaEdicao& vista);
  // At most one balloon, the current speaker's, with the map area's origin at (ox, oy).
  static void desenhar_baloes(const TelaJogo& tela, Quadro& quadro,
                              std::span<const formats::fonte::FonteCarregada> fontes,
                              const edicao::VistaEdicao& vista, std::int32_t ox, std::int32_t oy);

  // The bars in list order, then the numbers; the names of what could not be drawn.
  static std::vector<std::string> desenhar_barras_faixa(Quadro& quadro,
                                                        const interface::Interface& interface,
                                                        const ConfigBarrasFaixa& config,
                                                        const ValoresFaixa& valores,
                                                        const ProcurarObjetoFaixa& procurar);
  // Border, title bar with system box and maximize button, scroll bars, size box.
  static RetangulosMoldura desenhar_moldura(Quadro& quadro, const MolduraWindows& moldura,
                                            const EstadoMoldura& estado);
  // SETA_CIMA .. SETA_DIREITA for a point on a scroll arrow of the frame, else SEM_SETA.
  static std::uint8_t seta_no_ponto(const TelaJogo& tela, std::int32_t px, std::int32_t py);
};

}  // namespace engine::core::tela_jogo
