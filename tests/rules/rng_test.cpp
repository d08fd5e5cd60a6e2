/*
 * Pins the exact output of a 16-bit shift register and a 32-bit generator, and of the seeding that
 * prepares both. Each call advances the word it is given, so the tests compare the returned number
 * and also the word left behind. Seeding ties the two together: the low 7 bits of the first seeded
 * word set how many steps the second one takes from the seed.
 */
#include "rules/rng.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

namespace rng = engine::rules::rng;

struct CasoSRand1 {
  std::uint16_t palavra;
  std::uint16_t n;
  std::uint16_t nova;
  std::uint16_t resultado;
};

TEST(SRand1, PassoEResto) {
  const CasoSRand1 casos[] = {
      {0x8000, 0xFFFF, 0x1BF5, 0x1BF5},  // 0x0000 XOR 0x1BF5
      {0x0000, 7, 0x0000, 0},            // the register never leaves 0
      {0x1BF5, 1000, 0x37EA, 0x37EA % 1000},
      {0xDFA8, 1, 0xA4A5, 0},  // bit 15 set: shifted then XOR
      {0x6EA2, 50, 0xDD44, 0xDD44 % 50},
      {0xFFFF, 0xFFFF, static_cast<std::uint16_t>(0xFFFE ^ 0x1BF5),
       static_cast<std::uint16_t>((0xFFFE ^ 0x1BF5) % 0xFFFF)},
  };
  for (const CasoSRand1& c : casos) {
    std::uint16_t w = c.palavra;
    // The word advances first and the result is the new word modulo n: 0x1BF5 steps to 0x37EA,
    // which is 14314, and n = 1000 gives 314.
    EXPECT_EQ(rng::SRand1(w, c.n), c.resultado) << std::hex << c.palavra;
    EXPECT_EQ(w, c.nova) << std::hex << c.palavra;
  }
}

TEST(SRand1, SequenciaDePassos) {
  std::uint16_t w = 0x8000;
  for (int esperado : {0x1BF5, 0x37EA, 0x6FD4, 0xDFA8, 0xA4A5}) {
    EXPECT_EQ(rng::avancar_srand1(w), esperado);
  }
  std::uint16_t zero = 0;
  for (int i = 0; i < 100; ++i) rng::avancar_srand1(zero);
  EXPECT_EQ(zero, 0);
}

TEST(RRand, PrimeirosPassosDaPalavraUm) {
  std::uint32_t w = 1;
  EXPECT_EQ(rng::rand15(w), 41);
  EXPECT_EQ(w, 0x0029E2C0u);

  struct Passo {
    std::uint32_t palavra;
    std::int32_t n;
    std::int32_t resultado;
  };
  // rand15 of the next steps: 18467, 6334, 26500 (wrapping multiplication).
  w = 0x0029E2C0u;
  // The word carries over from row to row, so the rows hold only in this order. The number is bits
  // 16 to 30 of the new word modulo n: 0xC823F683 gives 0x4823 = 18467, and 18467 % 10 = 7.
  for (const Passo& p :
       {Passo{0xC823F683u, 10, 7}, Passo{0x18BE873Au, 10, 4}, Passo{0xE7847115u, 32768, 26500}}) {
    EXPECT_EQ(rng::RRand(w, p.n), p.resultado);
    EXPECT_EQ(w, p.palavra);
  }
}

struct CasoSemente {
  std::uint16_t semente;
  std::uint16_t srand1;
  std::uint32_t rrand;
};

TEST(Semear, PalavrasIniciais) {
  // In these rows srand1 equals the seed after one register step, XOR 0x6EA2: 0x1234 steps to
  // 0x2468 and ends as 0x4ACA.
  const CasoSemente casos[] = {
      {0x0000, 0x6EA2, 0x489B709Au},  // k = 0x22 = 34 steps from 0
      {0x8000, 0x7557, 0x454F09B9u},  // bit 15 shifted out, k = 0x57 = 87
      {0xFFFF, 0x8AA9, 0u},           // rrand checked below by stepping
      {0x1234, 0x4ACA, 0u},
  };
  for (const CasoSemente& c : casos) {
    const rng::Palavras p = rng::semear(c.semente);
    EXPECT_EQ(p.srand1, c.srand1) << std::hex << c.semente;
    std::uint32_t esperado = c.semente;
    for (unsigned k = 0; k < (c.srand1 & 0x7Fu); ++k) rng::avancar_rrand(esperado);
    EXPECT_EQ(p.rrand, esperado) << std::hex << c.semente;
    // A 0 in the table means that no literal is given, not that the word should be 0.
    if (c.rrand != 0) {
      EXPECT_EQ(p.rrand, c.rrand) << std::hex << c.semente;
    }
  }
}

TEST(RngDeathTest, LimiteZeroEncerra) {
  std::uint16_t w = 1;
  // The call runs in a child process that must exit with code 101. The message is a regular
  // expression, hence the escaped parentheses.
  EXPECT_EXIT(rng::SRand1(w, 0), testing::ExitedWithCode(101),
              "SRand1\\(0\\) would divide by zero");
  std::uint32_t r = 1;
  EXPECT_EXIT(rng::RRand(r, 0), testing::ExitedWithCode(101), "RRand with n");
  EXPECT_EXIT(rng::RRand(r, -5), testing::ExitedWithCode(101), "RRand with n");
}

}  // namespace
