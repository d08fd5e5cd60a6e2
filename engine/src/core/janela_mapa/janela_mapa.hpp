#pragma once
// The map window: a whole plane at 4 x 4 pixels per cell (the yard, a nest centred in the same
// 512-pixel width, or a scent map of the yard) rendered from the game state into a 128 x 64 image
// of colour codes, with the spider, the boy's foot and the mower as small pictures and the edit
// view's rectangle inverted over it.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "core/edicao/edicao.hpp"
#include "formats/bitmap.hpp"
#include "formats/quadro.hpp"
#include "recursos/recursos.hpp"
#include "rules/estado/estado.hpp"

namespace engine::core::janela_mapa {

using formats::quadro::Quadro;

inline constexpr std::string_view ARQUIVO_MAPA = "mapa.json";
inline constexpr std::size_t COLUNAS_IMAGEM = 128;
inline constexpr std::size_t LINHAS_IMAGEM = 64;
inline constexpr std::size_t BYTES_IMAGEM = COLUNAS_IMAGEM * LINHAS_IMAGEM;

// Colour codes: below 16 a palette index, c of 16 or more pattern c - 16 of `blocos`.
struct ConfigMapa {
  std::uint16_t janela = 0;                          // kept; the window system places the window
  std::string objeto_area;                           // kept; the window system finds the area
  std::uint16_t lista_titulos = 0;                   // one title per map mode
  std::vector<std::uint8_t> ctab;                    // surface terrain byte, TERRAINset 0
  std::vector<std::uint8_t> htab;                    // the same, TERRAINset not 0
  std::vector<std::uint8_t> ltab;                    // surface occupant byte / 8
  std::vector<std::uint8_t> ctab_r;                  // nest terrain byte / 4
  std::vector<std::array<std::uint8_t, 16>> blocos;  // 4 x 4 patterns, row by row
  // 1 the yellow ant in a nest, 3 a red ant there, 11 an empty scent cell, 15 a black ant in a
  // nest and the bands beside a nest.
  std::array<std::uint8_t, 16> conv{};
  std::uint16_t bitmap_aranha = 0;    // first of 8, by SpidDir
  std::uint16_t bitmap_pe = 0;        // first of 4
  std::uint16_t bitmap_cortador = 0;  // first of 2
  std::uint8_t cor_transparente = 0;
  std::int16_t espessura_cursor = 0;
  std::map<std::string, std::int16_t> botoes_cheiro;  // strip object to the map mode it selects

  static Resultado<ConfigMapa> ler_json(const json::Json& valor);
  friend bool operator==(const ConfigMapa&, const ConfigMapa&) = default;
};

using Imagem = std::array<std::uint8_t, BYTES_IMAGEM>;  // index y x 128 + x

struct Ponto16 {
  std::int16_t x = 0;
  std::int16_t y = 0;
};

struct JanelaMapa {
  ConfigMapa config;
  std::vector<std::string> titulos;
  std::map<std::int64_t, formats::bitmap::Bitmap> bitmaps;  // by id, those that could be had
  Imagem imagem{};
  Imagem imagem_mostrada{};
  bool valida = false;
  std::uint32_t tempo_desenhado = 0;
  std::optional<std::int16_t> tipo_desenhado;
  std::optional<std::int16_t> plano_visto;

  // mapa.json (a repeated key refused), its 14 pictures and its titles.
  static Resultado<JanelaMapa> carregar(const recursos::Recursos& recursos);
  // The title of the state's MapMode; empty when there is none.
  static std::string titulo(const JanelaMapa& janela, const rules::estado::Estado& estado);
  // One view kind into the image: 2 and 3 the nests, 4..8 the scent maps, anything else the yard.
  // With `acumular` the image keeps what was there where nothing new is written.
  static void renderizar_plano(const ConfigMapa& config, const rules::estado::Estado& estado,
                               std::int16_t tipo, bool acumular, std::span<std::uint8_t> imagem);
  // Renders what changed since the last render and shows it when the image was not valid or the
  // tick is the same.
  static void atualizar_imagem(JanelaMapa& janela, const rules::estado::Estado& estado,
                               bool acumular);
  // The same, also showing it when `publicar`.
  static void atualizar_imagem_para_quadro(JanelaMapa& janela, const rules::estado::Estado& estado,
                                           bool acumular, bool publicar);
  // The shown image, the sprites (trails off, the edit view on the surface) and the edit view's
  // rectangle, clipped to the 512 x 256 area at (ox, oy); the clip is restored.
  static void desenhar(const JanelaMapa& janela, Quadro& quadro, Ponto16 origem,
                       const rules::estado::Estado& estado, const edicao::VistaEdicao& vista,
                       bool rastros);
  static std::optional<std::pair<std::uint32_t, std::uint32_t>> celula_no_ponto(
      const JanelaMapa& janela, Ponto16 origem, const rules::estado::Estado& estado,
      std::int32_t px, std::int32_t py);
};

// The palette index a colour code stands for in one solid block: the pattern's first pixel,
// 0 past the patterns.
std::uint8_t cor_do_codigo(const ConfigMapa& config, std::uint8_t codigo);

}  // namespace engine::core::janela_mapa
