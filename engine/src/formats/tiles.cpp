/*
 * Expands 4-bit tiles to one byte per pixel and flips them so that the top row comes first. A
 * single tile and whole sets go through the same desempacotar_em, which writes into memory its
 * caller has already sized. Sets are padded to a fixed size so that a tile's offset follows from
 * its part and number alone; one bad part fails the whole call.
 */
#include "formats/tiles.hpp"

namespace engine::formats::tiles {

namespace {

constexpr std::size_t kBytesLinhaEmpacotada = kLadoTile / 2;

void desempacotar_em(std::span<const std::uint8_t, kBytesTileEmpacotado> bytes,
                     std::uint8_t* saida) {
  for (std::size_t r = 0; r < kLadoTile; ++r) {
    const std::uint8_t* linha = bytes.data() + r * kBytesLinhaEmpacotada;
    // Stored row 0 is the bottom one, so it lands at offset 15 * 16 = 240 and stored row 15 at 0.
    std::uint8_t* destino = saida + (kLadoTile - 1 - r) * kLadoTile;
    for (std::size_t j = 0; j < kBytesLinhaEmpacotada; ++j) {
      destino[2 * j] = static_cast<std::uint8_t>(linha[j] >> 4);
      destino[2 * j + 1] = static_cast<std::uint8_t>(linha[j] & 0x0F);
    }
  }
}

}  // namespace

Tile desempacotar_tile(std::span<const std::uint8_t, kBytesTileEmpacotado> bytes) {
  Tile tile{};
  desempacotar_em(bytes, tile.data());
  return tile;
}

Resultado<Bytes> desempacotar_tilesets(std::span<const Bytes> partes) {
  Bytes saida;
  saida.reserve(partes.size() * kBytesTileset);
  for (std::size_t p = 0; p < partes.size(); ++p) {
    const Bytes& parte = partes[p];
    // Emptiness needs its own test, since 0 passes the multiple check.
    if (parte.empty() || parte.size() % kBytesTileEmpacotado != 0) {
      return falha("part {}: tileset has {} bytes, which is not a multiple of {}", p, parte.size(),
                   kBytesTileEmpacotado);
    }
    // Counted before unpacking: an oversized part fails without being written out.
    const std::size_t n = parte.size() / kBytesTileEmpacotado;
    if (n > kTilesPorSet) return falha("part {}: {} tiles, maximum {}", p, n, kTilesPorSet);

    const std::size_t inicio = saida.size();
    // The whole set is filled first, so tiles from n up to 127 keep the padding colour.
    saida.resize(inicio + kBytesTileset, kCorPreenchimento);
    for (std::size_t t = 0; t < n; ++t) {
      const std::span<const std::uint8_t, kBytesTileEmpacotado> peca(
          parte.data() + t * kBytesTileEmpacotado, kBytesTileEmpacotado);
      desempacotar_em(peca, saida.data() + inicio + t * kBytesTile);
    }
  }
  return saida;
}

}  // namespace engine::formats::tiles
