#pragma once
// The game's terrain and creature tiles: 16x16 pixels of 4 bits, 128 bytes each, rows stored
// bottom first; unpacked to one palette index (0..15) per byte, rows top first.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/base.hpp"
#include "formats/bytes.hpp"

namespace engine::formats::tiles {

inline constexpr std::size_t kLadoTile = 16;
inline constexpr std::size_t kBytesTileEmpacotado = 128;
inline constexpr std::size_t kBytesTile = kLadoTile * kLadoTile;  // 256
inline constexpr std::size_t kTilesPorSet = 128;
inline constexpr std::size_t kBytesTileset = kTilesPorSet * kBytesTile;  // 32,768
// Palette index of the tiles that fill a set holding fewer than 128.
inline constexpr std::uint8_t kCorPreenchimento = 13;

// Pixel (x, y) is at index y * 16 + x.
using Tile = std::array<std::uint8_t, kBytesTile>;

Tile desempacotar_tile(std::span<const std::uint8_t, kBytesTileEmpacotado> bytes);

// One 32,768-byte set of 128 tiles per part, in order; tile t of part s starts at
// (s * 128 + t) * 256. Each part is the bytes of one tile-set object.
Resultado<Bytes> desempacotar_tilesets(std::span<const Bytes> partes);

}  // namespace engine::formats::tiles
