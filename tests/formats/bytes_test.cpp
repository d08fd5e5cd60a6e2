#include "formats/bytes.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "base/base.hpp"

namespace {

using engine::Bytes;
using engine::formats::Cursor;

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

TEST(Cursor, LeEmLinhaRetaNasDuasOrdens) {
  const Bytes b{0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFE,
                0xFF, 0xFF, 0xFF, 0x12, 0x34, 0x12, 0x34, 0x56, 0x78};
  Cursor c(b);
  EXPECT_EQ(c.u8(), 0x01);
  EXPECT_EQ(c.u16le(), 0x1234);
  EXPECT_EQ(c.u32le(), 0x12345678u);
  EXPECT_EQ(c.i16le(), -2);
  EXPECT_EQ(c.i32le(), -2);
  EXPECT_EQ(c.u16be(), 0x1234);
  EXPECT_EQ(c.u32be(), 0x12345678u);
  EXPECT_TRUE(c.ok());
  EXPECT_EQ(c.pos(), b.size());
  EXPECT_EQ(c.resta(), 0u);

  c.seek(1);
  const auto dois = c.bytes(2);
  ASSERT_EQ(dois.size(), 2u);
  EXPECT_EQ(dois.data(), b.data() + 1);  // a view, not a copy
  c.skip(4);
  EXPECT_EQ(c.pos(), 7u);
  EXPECT_TRUE(c.ok());
}

// The first read past the end fails the cursor; every later read gives 0 or nothing, reads no byte
// and leaves the position where the failure happened.
TEST(Cursor, FalhaPegajosa) {
  const Bytes b{0xAA, 0xBB, 0xCC};
  struct Caso {
    const char* nome;
    void (*falhar)(Cursor&);
  };
  const Caso casos[] = {
      {"u32le", [](Cursor& c) { (void)c.u32le(); }},
      {"u16be past one byte",
       [](Cursor& c) {
         c.skip(2);
         (void)c.u16be();
       }},
      {"bytes", [](Cursor& c) { (void)c.bytes(4); }},
      {"skip", [](Cursor& c) { c.skip(4); }},
      {"seek", [](Cursor& c) { c.seek(4); }},
      {"text without NUL", [](Cursor& c) { (void)c.texto_z(); }},
  };
  for (const Caso& caso : casos) {
    Cursor c(b);
    caso.falhar(c);
    EXPECT_FALSE(c.ok()) << caso.nome;
    const auto onde = c.pos();
    EXPECT_LE(onde, b.size()) << caso.nome;
    c.seek(0);  // no way back once failed
    EXPECT_EQ(c.u8(), 0) << caso.nome;
    EXPECT_EQ(c.u16le(), 0) << caso.nome;
    EXPECT_TRUE(c.bytes(0).empty()) << caso.nome;
    EXPECT_FALSE(c.cabe(0)) << caso.nome;
    EXPECT_FALSE(c.ok()) << caso.nome;
    EXPECT_EQ(c.pos(), onde) << caso.nome;
  }
  // Reading exactly to the end is not a failure.
  Cursor c(b);
  EXPECT_EQ(c.bytes(3).size(), 3u);
  EXPECT_TRUE(c.ok());
  EXPECT_TRUE(c.bytes(0).empty());
  EXPECT_TRUE(c.ok());
}

TEST(Cursor, TextoAteONul) {
  const Bytes b{'a', 'b', 0, 0, 'c'};
  Cursor c(b);
  const auto ab = c.texto_z();
  EXPECT_EQ(ab.size(), 2u);
  EXPECT_EQ(c.pos(), 3u);
  EXPECT_TRUE(c.texto_z().empty());
  EXPECT_TRUE(c.ok());
  (void)c.texto_z();  // "c" has no NUL after it
  EXPECT_FALSE(c.ok());
}

// Sizes and positions near 2^64 never wrap into a read inside the data.
TEST(Cursor, PosicoesDe64BitsNosLimites) {
  const Bytes b{1, 2, 3, 4};
  for (const std::uint64_t pos : {std::uint64_t{5}, kMax - 1, kMax}) {
    Cursor c(b, pos);
    EXPECT_FALSE(c.ok()) << pos;
    EXPECT_EQ(c.u8(), 0) << pos;
  }
  for (const std::uint64_t n : {kMax, kMax - 1, kMax - 2, std::uint64_t{1} << 63}) {
    Cursor c(b, 2);
    c.skip(n);
    EXPECT_FALSE(c.ok()) << n;
    Cursor d(b, 2);
    EXPECT_TRUE(d.bytes(n).empty()) << n;
    EXPECT_FALSE(d.ok()) << n;
  }
  Cursor c(b);
  c.seek(kMax);
  EXPECT_FALSE(c.ok());

  // The free helpers read through the same checks.
  EXPECT_FALSE(engine::formats::u16le(b, kMax).has_value());
  EXPECT_FALSE(engine::formats::u32be(b, kMax - 2).has_value());
  EXPECT_EQ(engine::formats::u32le(b, 0), 0x04030201u);
  EXPECT_FALSE(engine::formats::u32le(b, 1).has_value());
}

}  // namespace
