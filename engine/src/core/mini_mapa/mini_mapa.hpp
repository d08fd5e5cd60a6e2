#pragma once
// The mini map: a small pop-up under its strip button with the whole current plane at a fixed
// scale and the edit view's rectangle inverted over it. Its data file, placement, rendering,
// hit tests and drawing; the session opens it, routes events to it and closes it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "core/edicao/edicao.hpp"
#include "core/janela_mapa/janela_mapa.hpp"
#include "formats/janela/janela.hpp"
#include "formats/quadro.hpp"
#include "recursos/recursos.hpp"
#include "rules/estado/estado.hpp"

namespace engine::core::mini_mapa {

using formats::quadro::Quadro;
using formats::quadro::Retangulo;

inline constexpr std::string_view ARQUIVO_MINI_MAPA = "mini_mapa.json";

struct MolduraMini {
  std::int16_t topo = 0;      // screen y of the top edge
  std::int16_t ajuste_x = 0;  // added to the x centred under the button
  // First opening only: the inner left edge rounded to this grid, or this added instead.
  std::optional<std::int16_t> alinhamento_ao_criar;
  std::optional<std::int16_t> ajuste_primeira_abertura;
  std::int16_t largura_borda = 0;
  std::uint8_t cor_borda = 0;
  std::uint8_t cor_contorno = 0;

  static Resultado<MolduraMini> ler_json(const json::Json& valor);
  friend bool operator==(const MolduraMini&, const MolduraMini&) = default;
};

struct ConfigMiniMapa {
  std::uint16_t janela = 0;  // template whose element 0 gives the size
  std::string botao;         // the strip object that opens it
  MolduraMini moldura;
  std::int32_t escala = 0;  // pixels per cell; below 2 counts as 1
  std::int32_t espessura_cursor = 0;
  std::array<std::int32_t, 2> area{};  // the clickable map area from the inner corner

  static Resultado<ConfigMiniMapa> ler_json(const json::Json& valor);
  friend bool operator==(const ConfigMiniMapa&, const ConfigMiniMapa&) = default;
};

// A press's answer: nada (0), a cell or a point for the view (1), outside (2).
struct RespostaPonto {
  std::uint8_t codigo = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const RespostaPonto&, const RespostaPonto&) = default;
};

inline constexpr std::uint8_t PONTO_NADA = 0;
inline constexpr std::uint8_t PONTO_CELULA = 1;
inline constexpr std::uint8_t PONTO_FORA = 2;
inline constexpr std::uint8_t SOLTOU_NA_AREA = 3;

struct MiniMapa {
  ConfigMiniMapa config;
  std::int16_t largura = 0;  // of the template's element 0
  std::int16_t altura = 0;
  janela_mapa::Imagem imagem{};
  bool aberto = false;
  Retangulo janela;
  std::int16_t plano = 1;
  bool soltura_pendente = false;
  bool arrastando = false;
  bool pausado_antes = false;
  bool posicionado = false;  // carried into a rebuilt session

  // mini_mapa.json and its template's size; closed, never opened.
  static Resultado<MiniMapa> carregar(const recursos::Recursos& recursos);
  // The mini map of a configuration and its template: "mini map: window has no objects" for a
  // template without elements.
  static Resultado<MiniMapa> montar(ConfigMiniMapa config,
                                    const formats::janela::LayoutJanela& modelo);
  // Placed under the button, rendered from the state (or carried on from the map window's image
  // with the trail switch), open.
  static void abrir(MiniMapa& mini, Retangulo botao, const rules::estado::Estado& estado,
                    const janela_mapa::JanelaMapa& janela_mapa, bool rastros, bool soltura_pendente,
                    bool pausado_antes);
  // Clears the open, release-pending and dragging flags.
  static void fechar(MiniMapa& mini);
  // A left press: a cell of the map area (starting a drag), nothing, or outside the window.
  static RespostaPonto ponto(MiniMapa& mini, std::int32_t x, std::int32_t y);
  static std::optional<std::pair<std::int32_t, std::int32_t>> celula_ao_arrastar(
      const MiniMapa& mini, std::int32_t x, std::int32_t y);
  // A left release: SOLTOU_NA_AREA when it ends the opening press on the map area, else 0.
  static std::uint8_t clique_na_area(MiniMapa& mini, std::int32_t x, std::int32_t y);
  // Frame, the cells as solid blocks of the map window's colours, the view's rectangle; nothing
  // when closed. The clip is restored.
  static void desenhar(const MiniMapa& mini, Quadro& quadro,
                       const janela_mapa::JanelaMapa& janela_mapa,
                       const edicao::VistaEdicao& vista);
};

}  // namespace engine::core::mini_mapa
