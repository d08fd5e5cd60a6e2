/*
 * Draws the visible part of one map plane, 16 by 16 pixels a cell: a floor or scent tile first,
 * then the creature tile on top. The area and the layer sizes are checked before the first tile is
 * drawn, so the loop indexes the layers directly; tile numbers depend on the data and are checked
 * cell by cell. The walk is first cut to the frame's clip rectangle, and each step then turns a
 * view position into a plane column and row.
 */
#include "core/mapa.hpp"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

namespace engine::core::mapa {

namespace {

using I64 = std::int64_t;
namespace am = rules::area_mapa;

constexpr std::uint8_t COR_TRANSPARENTE = 13;
constexpr std::size_t BYTES_CHEIRO = std::size_t{64} * 32;

std::span<const std::uint8_t> camada(const rules::vida::Vida& vida, AreaMapa area) {
  switch (area) {
    case AreaMapa::Superficie:
      return vida.superficie;
    case AreaMapa::NinhoPreto:
      return vida.ninho_preto;
    case AreaMapa::NinhoVermelho:
      return vida.ninho_vermelho;
  }
  return {};
}

// The first and last index i of 16-pixel steps from `origem` whose tile meets [de, ate).
std::pair<I64, I64> faixa_visivel(I64 origem, I64 quantos, I64 de, I64 ate) {
  // Tile i covers origem + 16i .. origem + 16i + 15.
  I64 primeiro = de - origem - 15;
  // Rounds up to the first tile that reaches `de`: with origem 0 and de 20, 5 becomes (5 + 15) /
  // 16 = 1, and tile 1 covers 16 to 31.
  primeiro = primeiro <= 0 ? 0 : (primeiro + 15) / 16;
  I64 ultimo = ate - 1 - origem;
  // The -1 makes the range empty. Plain division would truncate a small negative to 0 and visit a
  // tile that lies past the end.
  ultimo = ultimo < 0 ? -1 : ultimo / 16;
  return {primeiro, std::min(ultimo, quantos - 1)};
}

std::int32_t para32(I64 v) {
  return static_cast<std::int32_t>(std::clamp<I64>(v, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

Resultado<void> desenhar_plano(Quadro& q, const edicao::VistaEdicao& vista, const VistaPlano& p,
                               const rules::vida::Vida& vida, std::span<const Tile> tiles_chao,
                               std::span<const Tile> tiles_vida,
                               const formats::save::ValoresAmarela& amarela, std::int32_t x0,
                               std::int32_t y0) {
  if (p.area != vista.area) {
    return falha("map of plane {} for the view of plane {}", am::texto(p.area),
                 am::texto(vista.area));
  }
  // An empty view succeeds before the layer sizes are looked at.
  if (vista.linhas <= 0 || vista.colunas <= 0) return {};
  const std::size_t tamanho = am::tamanho_plano(p.area);
  const auto seres = camada(vida, p.area);
  if (p.plano.size() != tamanho) {
    return falha("map {} has {} bytes, expected {}", am::texto(p.area), p.plano.size(), tamanho);
  }
  if (seres.size() != tamanho) {
    return falha("life layer {} has {} bytes, expected {}", am::texto(p.area), seres.size(),
                 tamanho);
  }
  const bool com_cheiro = p.area == AreaMapa::Superficie && p.cheiro;
  if (com_cheiro && p.cheiro->size() != BYTES_CHEIRO) {
    return falha("the pheromone layer only exists on the surface, with 2048 bytes");
  }

  const bool ninho = p.area != AreaMapa::Superficie;
  const I64 mascara = ninho ? 63 : 127;
  const bool alta = vista.linhas > 64;
  const I64 soma = I64{amarela.MeBase} + amarela.MeType;
  // Bytes 254 and 255 take their tile from the save's values: with MeBase 0, MeType 8 and MeDir 3
  // they give 275 and 267. With MeType 4 and MeEgg 2, byte 255 gives 262.
  const I64 tile_254 = 264 + soma + amarela.MeDir;
  const I64 tile_255 = 256 + soma + (amarela.MeType >= 8 ? amarela.MeDir : amarela.MeEgg);

  // The writable area, so that no view size makes the walk longer than the surface.
  I64 bx0 = 0;
  I64 by0 = 0;
  I64 bx1 = static_cast<I64>(std::min<std::size_t>(q.largura, 1u << 30));
  I64 by1 = static_cast<I64>(std::min<std::size_t>(q.altura, 1u << 30));
  if (q.recorte) {
    bx0 = std::max<I64>(bx0, q.recorte->x0);
    by0 = std::max<I64>(by0, q.recorte->y0);
    bx1 = std::min<I64>(bx1, q.recorte->x1);
    by1 = std::min<I64>(by1, q.recorte->y1);
  }
  const auto [k0, k1] = faixa_visivel(x0, vista.colunas, bx0, bx1);
  const auto [m0, m1] = faixa_visivel(y0, vista.linhas, by0, by1);

  for (I64 m = m0; m <= m1; ++m) {
    I64 r = I64{vista.y} + m;
    if (r < 0 || (alta && r >= 64)) continue;
    const bool dobra = r >= 64;
    r &= 63;
    for (I64 k = k0; k <= k1; ++k) {
      I64 c = I64{vista.x} + k + (dobra ? 64 : 0);
      // The mask wraps columns round the plane, so -1 reads the last one. On the surface, row 70
      // of column 10 reads row 6 of column 74; in a nest the mask drops the added 64 and column 10
      // is read.
      c &= mascara;
      const auto indice = static_cast<std::size_t>(c * 64 + r);
      const std::int32_t sx = para32(I64{x0} + 16 * k);
      const std::int32_t sy = para32(I64{y0} + 16 * m);

      I64 chao = 0;
      const std::uint8_t s =
          com_cheiro ? (*p.cheiro)[static_cast<std::size_t>((c / 2) * 32 + r / 2)] : 0;
      if (s > 16) {
        // One scent byte covers 2 x 2 cells. Strengths 17 to 255 select tiles 241 to 255; 16 and
        // below show the floor.
        chao = 0xF0 | (s >> 4);
      } else {
        const std::uint8_t b = p.plano[indice];
        // The subtraction wraps in 8 bits: byte 120 gives tile 8, byte 100 gives 244.
        chao = ninho ? static_cast<std::uint8_t>(b - 112) : b;
      }
      if (static_cast<std::size_t>(chao) >= tiles_chao.size())
        return falha("floor tile {} missing at ({}, {})", chao, c, r);
      q.desenhar_ladrilho(tiles_chao[static_cast<std::size_t>(chao)], sx, sy, false, 0);

      const std::uint8_t b = seres[indice];
      if (b == 0) continue;
      const I64 t = b == 254 ? tile_254 : b == 255 ? tile_255 : b;
      // A negative sum draws no creature, whereas a number past the set is an error.
      if (t < 0) continue;
      if (static_cast<std::uint64_t>(t) >= tiles_vida.size())
        return falha("life tile {} (byte {}) missing at ({}, {})", t, b, c, r);
      q.desenhar_ladrilho(tiles_vida[static_cast<std::size_t>(t)], sx, sy, true, COR_TRANSPARENTE);
    }
  }
  return {};
}

}  // namespace engine::core::mapa
