/*
 * Checks a byte grid that is read and written by signed (x, y) coordinates. Cell (x, y) lies at
 * byte x × colunas + y, so x runs below linhas and y below colunas. Reads outside give no value
 * and writes outside change nothing. The tests compare cell access with the raw bytes from dados()
 * to pin down that layout.
 */
#include "rules/grade.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace {

using engine::Bytes;
using engine::rules::grade::Grade;

// With the extreme coordinates, an index worked out in 32 bits before the range check would
// overflow.
constexpr std::int32_t MAXI = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t MINI = std::numeric_limits<std::int32_t>::min();

// A grid whose byte k holds k mod 251, so every cell tells where it lies.
Grade numerada(std::size_t linhas, std::size_t colunas) {
  Bytes b(linhas * colunas);
  // A modulus of 256 would give cells (0, 0) and (4, 0) the same value at 64 columns; with 251
  // they hold 0 and 5.
  for (std::size_t k = 0; k < b.size(); ++k) b[k] = static_cast<std::uint8_t>(k % 251);
  return *Grade::de_bytes(linhas, colunas, b);
}

TEST(Grade, ZeradaTemOTamanhoPedidoEZeros) {
  const Grade g = Grade::zerada(128, 64);
  EXPECT_EQ(g.linhas(), 128u);
  EXPECT_EQ(g.colunas(), 64u);
  ASSERT_EQ(g.dados().size(), 8192u);
  for (std::uint8_t v : g.dados()) ASSERT_EQ(v, 0);
}

TEST(Grade, CelulasEmOrdemDeColunas) {
  const Grade g = numerada(64, 64);
  EXPECT_EQ(g.ler(1, 0), std::optional<std::uint8_t>(64));
  EXPECT_EQ(g.ler(0, 63), std::optional<std::uint8_t>(63));
  // 2 × 64 + 3 = 131.
  EXPECT_EQ(g.ler(2, 3), std::optional<std::uint8_t>(131));
}

struct CasoLeitura {
  std::int32_t x;
  std::int32_t y;
  std::optional<std::uint8_t> esperado;
};

TEST(Grade, LeituraDentroEFora) {
  const Grade g = numerada(128, 64);
  // Each coordinate needs its own check: (0, 64) would land on byte 64, which belongs to cell (1,
  // 0).
  const CasoLeitura casos[] = {
      {127, 63, static_cast<std::uint8_t>(8191 % 251)},
      {0, 0, 0},
      {128, 0, std::nullopt},
      {0, 64, std::nullopt},
      {-1, 5, std::nullopt},
      {5, -1, std::nullopt},
      {MAXI, 0, std::nullopt},
      {0, MAXI, std::nullopt},
      {MINI, MINI, std::nullopt},
  };
  for (const CasoLeitura& c : casos) {
    EXPECT_EQ(g.ler(c.x, c.y), c.esperado) << c.x << "," << c.y;
  }
}

TEST(Grade, EscritaForaEIgnorada) {
  Grade g = Grade::zerada(64, 64);
  const Grade antes = g;
  for (auto [x, y] : {std::pair{64, 10}, {10, 64}, {-1, 0}, {0, -1}, {MAXI, MAXI}, {MINI, 0}}) {
    g.escrever(x, y, 7);
  }
  // Comparing the whole grid also catches a stray write to another cell, such as (10, 64) landing
  // on (11, 0).
  EXPECT_EQ(g, antes);

  g.escrever(63, 63, 7);
  EXPECT_EQ(g.dados().back(), 7);
}

TEST(Grade, EscritaMudaSoOByteDaCelula) {
  Grade g = Grade::zerada(64, 64);
  g.escrever(2, 3, 9);
  for (std::size_t k = 0; k < g.dados().size(); ++k) {
    ASSERT_EQ(g.dados()[k], k == 131 ? 9 : 0) << k;
  }
}

TEST(Grade, DeBytesRecusaTamanhoErrado) {
  // 64 × 64 needs 4096 bytes, so this is one short; the next case is one too many.
  const auto r = Grade::de_bytes(64, 64, Bytes(4095));
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(), "64×64 grid with 4095 bytes");

  EXPECT_EQ(Grade::de_bytes(128, 64, Bytes(8193)).error(), "128×64 grid with 8193 bytes");
  // A product that does not fit in a size is refused, not wrapped into a match.
  const std::size_t enorme = std::numeric_limits<std::size_t>::max() / 2 + 1;
  // Half the size range times 2 wraps to 0, which would match the empty buffer.
  EXPECT_FALSE(Grade::de_bytes(enorme, 2, Bytes()).has_value());
}

TEST(Grade, CopiaEIndependente) {
  Grade a = Grade::zerada(4, 4);
  Grade b = a;
  b.escrever(1, 1, 5);
  EXPECT_EQ(a.ler(1, 1), std::optional<std::uint8_t>(0));
  EXPECT_EQ(b.ler(1, 1), std::optional<std::uint8_t>(5));
}

TEST(Grade, GradeVaziaNaoTemCelulas) {
  Grade g;
  EXPECT_EQ(g.ler(0, 0), std::nullopt);
  // With no cells, even (0, 0) is outside, so the write must not touch the empty storage.
  g.escrever(0, 0, 1);
  EXPECT_TRUE(g.dados().empty());
}

}  // namespace
