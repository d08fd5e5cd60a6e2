/*
 * Checks the unpacking of 4-bit tiles into one byte per pixel and the assembly of several parts
 * into one buffer of fixed-size sets. A single tile settles the orientation first; the set tests
 * then rely on tiles of one colour, where a wrong position or a missing padding shows as a wrong
 * colour. The last tests fix which part lengths are accepted and which error is reported when
 * several parts are bad.
 */
#include "formats/tiles.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::Bytes;
using engine::formats::tiles::desempacotar_tile;
using engine::formats::tiles::desempacotar_tilesets;

// A tile is 16 * 16 pixels of one byte each, and a set is 128 such tiles: 128 * 256 = 32768.
constexpr std::size_t kTile = 256;
constexpr std::size_t kSet = 32768;

// Unpacked rows run from top to bottom, so y = 15 is the bottom one.
std::uint8_t px(const std::uint8_t* tile, std::size_t x, std::size_t y) {
  return tile[y * 16 + x];
}

TEST(Tiles, BottomRowStoredFirstHighNibbleLeft) {
  // 16 rows of 8 bytes, two pixels per byte. Stored row r lands at y = 15 - r, so byte 120, which
  // opens row 15, is the top left corner.
  std::array<std::uint8_t, 128> b{};
  b[0] = 0xAB;    // first stored row: the bottom row
  b[7] = 0xCD;    // its last byte: the two rightmost pixels
  b[120] = 0x12;  // last stored row: the top row
  b[127] = 0xEF;
  const auto t = desempacotar_tile(b);
  EXPECT_EQ(px(t.data(), 0, 15), 10);
  EXPECT_EQ(px(t.data(), 1, 15), 11);
  EXPECT_EQ(px(t.data(), 14, 15), 12);
  EXPECT_EQ(px(t.data(), 15, 15), 13);
  EXPECT_EQ(px(t.data(), 0, 0), 1);
  EXPECT_EQ(px(t.data(), 1, 0), 2);
  EXPECT_EQ(px(t.data(), 14, 0), 14);
  EXPECT_EQ(px(t.data(), 15, 0), 15);
  // The four bytes set hold eight non-zero nibbles; a larger count would mean a pixel written
  // twice or in the wrong place.
  std::size_t nao_zeros = 0;
  for (const std::uint8_t p : t) nao_zeros += p != 0;
  EXPECT_EQ(nao_zeros, 8u);
}

// A part of n tiles, tile t filled with the byte (t % 15 + 1) * 0x11 (every pixel t % 15 + 1).
Bytes parte(std::size_t n) {
  Bytes b(n * 128);
  for (std::size_t i = 0; i < b.size(); ++i) {
    // Colours run from 1 to 15 and start again at tile 15, so 0 never appears and an unwritten
    // pixel can't pass for a tile.
    b[i] = static_cast<std::uint8_t>((i / 128 % 15 + 1) * 0x11);
  }
  return b;
}

// The caller must make sure that 256 bytes follow `inicio`, since the size is not checked here.
bool tile_uniforme(const Bytes& buffer, std::size_t inicio, std::uint8_t cor) {
  for (std::size_t i = 0; i < kTile; ++i) {
    if (buffer[inicio + i] != cor) return false;
  }
  return true;
}

TEST(Tilesets, ShortSetsArePaddedWithThirteen) {
  const std::vector<Bytes> partes = {parte(3), parte(128), parte(1)};
  const auto r = desempacotar_tilesets(partes);
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->size(), 3 * kSet);
  // Set 0 has 3 tiles, so tile 3 onwards must be 13; set 1 is full and gets no padding.
  for (std::size_t t = 0; t < 128; ++t) {
    const auto cor = static_cast<std::uint8_t>(t % 15 + 1);
    EXPECT_TRUE(tile_uniforme(*r, t * kTile, t < 3 ? cor : 13)) << "set 0 tile " << t;
    EXPECT_TRUE(tile_uniforme(*r, kSet + t * kTile, cor)) << "set 1 tile " << t;
    EXPECT_TRUE(tile_uniforme(*r, 2 * kSet + t * kTile, t < 1 ? cor : 13)) << "set 2 tile " << t;
  }
}

TEST(Tilesets, TilesLandInOrderAndUnpacked) {
  // The tile of one part keeps the orientation of `desempacotar_tile`.
  Bytes b(128, 0);
  b[0] = 0xAB;
  // The second part starts at `kSet`, not right after the two tiles of the first.
  const auto r = desempacotar_tilesets(std::vector<Bytes>{parte(2), b});
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(px(r->data() + kSet, 0, 15), 10);
  EXPECT_EQ(px(r->data() + kSet, 1, 15), 11);
  EXPECT_TRUE(tile_uniforme(*r, kTile, 2));
}

TEST(Tilesets, NoPartsGiveAnEmptyBuffer) {
  const auto r = desempacotar_tilesets({});
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(r->empty());
}

TEST(Tilesets, FirstFailingPartEndsTheCall) {
  struct Caso {
    std::vector<Bytes> partes;
    std::string mensagem;
  };
  // An empty part is refused although 0 is a multiple of 128. The length is checked part by part
  // in order: with 200 tiles in part 2, the empty part 3 is never reported.
  const std::vector<Caso> casos = {
      {{Bytes{}}, "part 0: tileset has 0 bytes, which is not a multiple of 128"},
      {{parte(1), Bytes(100, 0)}, "part 1: tileset has 100 bytes, which is not a multiple of 128"},
      {{Bytes(129, 0)}, "part 0: tileset has 129 bytes, which is not a multiple of 128"},
      {{parte(129)}, "part 0: 129 tiles, maximum 128"},
      {{parte(2), parte(128), parte(200), Bytes{}}, "part 2: 200 tiles, maximum 128"},
      {{parte(1), Bytes(127, 0), parte(129)},
       "part 1: tileset has 127 bytes, which is not a multiple of 128"},
  };
  for (const auto& c : casos) {
    const auto r = desempacotar_tilesets(c.partes);
    ASSERT_FALSE(r) << c.mensagem;
    EXPECT_EQ(r.error(), c.mensagem);
  }
}

TEST(Tilesets, EveryPartLength) {
  const Bytes cheio = parte(130);
  // Every prefix of 130 tiles, 0 to 16640 bytes. Only the 128 lengths 128, 256, up to 16384 are
  // valid, and each still gives a whole set.
  for (std::size_t n = 0; n <= cheio.size(); ++n) {
    const std::vector<Bytes> partes = {
        Bytes(cheio.begin(), cheio.begin() + static_cast<std::ptrdiff_t>(n))};
    const auto r = desempacotar_tilesets(partes);
    const bool valido = n > 0 && n % 128 == 0 && n <= std::size_t{128} * 128;
    ASSERT_EQ(r.has_value(), valido) << n;
    if (r) {
      ASSERT_EQ(r->size(), kSet) << n;
    }
  }
}

}  // namespace
