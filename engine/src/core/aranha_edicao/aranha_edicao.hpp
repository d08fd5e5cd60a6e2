#pragma once
// The spider drawn over the edit view: a body picture by facing (or an agony picture while it
// dies), eight legs and two palps as two-pixel lines turned and mirrored from the straight and
// diagonal tables of desenho_aranha.json, clipped to the visible map.

#include <array>
#include <cstdint>
#include <optional>

#include "base/base.hpp"
#include "core/edicao/edicao.hpp"
#include "formats/bitmap.hpp"
#include "formats/quadro.hpp"
#include "recursos/recursos.hpp"
#include "rules/desenho_aranha.hpp"

namespace engine::core::aranha_edicao {

using formats::quadro::Quadro;
using formats::quadro::Retangulo;

// The spider's values as the game screen copies them from the game state.
struct ValoresAranha {
  std::int32_t SpidX = 0;  // yard pixels, 16 to a cell
  std::int32_t SpidY = 0;
  std::int32_t SpidDir = 0;
  std::int32_t SMode = 0;  // 5: dying
  std::int32_t Scycle = 0;
  std::uint8_t passo_palpos = 0;
  bool ligada = false;   // SpidOn not 0
  bool jogador = false;  // MeMode is 1
  friend bool operator==(const ValoresAranha&, const ValoresAranha&) = default;
};

struct PontoTela {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const PontoTela&, const PontoTela&) = default;
};

struct Segmento {
  PontoTela a;
  PontoTela b;
  friend bool operator==(const Segmento&, const Segmento&) = default;
};

struct AranhaEdicao {
  std::array<std::optional<formats::bitmap::Bitmap>, 8> corpos;  // by facing
  std::array<std::optional<formats::bitmap::Bitmap>, 4> agonias;
  rules::desenho::TabelasDesenhoAranha tabelas;

  // desenho_aranha.json, then the body and agony pictures; a picture that cannot be had is left
  // out.
  static Resultado<AranhaEdicao> carregar(const recursos::Recursos& recursos);
  // Nothing unless the spider is on, the view shows the surface and the spider's point lies in
  // the visible cells (edges included); drawn clipped to the visible cells, the clip restored.
  static void desenhar(const AranhaEdicao& aranha, Quadro& quadro, const ValoresAranha& valores,
                       const edicao::VistaEdicao& vista, std::int32_t x0, std::int32_t y0);
};

// A table point (x, y).
using PontoTabela = std::array<std::int8_t, 2>;

// Each point mirrored for side 1 (even facings (-x, y), odd (-y, -x)), turned by the facing
// and moved to the centre.
std::array<PontoTela, 3> transformar_pontos(const std::array<PontoTabela, 3>& pontos,
                                            std::int32_t direcao, bool espelho, PontoTela centro);

// The segment and the same one moved a pixel down (when it is wider than high) or right, each
// clipped to the surface's clip when that is on.
void linha_dupla(Quadro& quadro, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                 std::uint8_t cor);
// The fixed-point line: a flat one leaves out its endpoint of larger x, a steep or diagonal one
// plots both endpoints. Only pixels inside the surface and its clip are written.
void linha(Quadro& quadro, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
           std::uint8_t cor);
// The segment cut to the clip rectangle (far edges exclusive) by halving, or none when it lies
// outside.
std::optional<Segmento> recortar_linha(Retangulo recorte, std::int32_t x0, std::int32_t y0,
                                       std::int32_t x1, std::int32_t y1);

}  // namespace engine::core::aranha_edicao
