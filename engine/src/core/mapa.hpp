#pragma once
// The edit view's tile renderer: every visible cell of the shown plane as a 16 x 16 floor tile
// (a scent tile over the surface where the scent is strong) with its creature tile over it.

#include <cstdint>
#include <optional>
#include <span>

#include "base/base.hpp"
#include "core/edicao/edicao.hpp"
#include "formats/quadro.hpp"
#include "formats/save.hpp"
#include "formats/tiles.hpp"
#include "rules/vida.hpp"

namespace engine::core::mapa {

using formats::quadro::Quadro;
using formats::tiles::Tile;
using rules::area_mapa::AreaMapa;

// What the renderer draws from: the area, its plane's bytes (W x 64, cell (x, y) at x x 64 + y)
// and, on the surface, the optional 64 x 32 scent image.
struct VistaPlano {
  AreaMapa area = AreaMapa::Superficie;
  std::span<const std::uint8_t> plano;
  std::optional<std::span<const std::uint8_t>> cheiro;
};

// Floor tiles opaque, creature tiles skipping colour 13, the top-left visible cell at (x0, y0).
// Fails on a plane of another area than the view's, a floor or creature tile past its set, or
// layers of the wrong size; cells drawn before a failure stay drawn. Only cells whose tile can
// reach the surface's writable area are visited. A view taller than 64 rows draws nothing on
// rows outside 0..63; in a shorter one a row of 64 or more reads row & 63 of column + 64.
Resultado<void> desenhar_plano(Quadro& quadro, const edicao::VistaEdicao& vista,
                               const VistaPlano& plano, const rules::vida::Vida& vida,
                               std::span<const Tile> tiles_chao, std::span<const Tile> tiles_vida,
                               const formats::save::ValoresAmarela& amarela, std::int32_t x0,
                               std::int32_t y0);

}  // namespace engine::core::mapa
