/*
 * Checks the geometry of a scroll bar: which part lies under a point, where the thumb starts for a
 * position, and which position a thumb start stands for. The last two are inverses up to rounding,
 * since a bar with more positions than pixels of travel cannot tell them all apart. The cases pin
 * the edges between parts, the clamping at both ends, bars too short for a thumb, and the largest
 * 32-bit maximum.
 */
#include <cstdint>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "core/rolagem.hpp"

namespace {

using engine::core::rolagem::ParteBarra;
using engine::core::rolagem::posicao_polegar;
using engine::core::rolagem::Retangulo;
using engine::core::rolagem::valor_do_polegar;
using engine::core::rolagem::zona_barra;

// A vertical bar from y 0 to 100 with arrows of c = 16: A = 16, R = 50.
constexpr Retangulo kBarra{200, 0, 217, 100};
constexpr std::int32_t kC = 16;

TEST(Rolagem, PartsUnderThePoint) {
  struct Caso {
    std::int32_t posicao;
    std::int32_t maximo;
    std::int32_t p;
    ParteBarra esperada;
  };
  // Each pair of neighbouring points pins one edge. At position 5 of 10 the thumb starts at 16 + 5
  // * 50 / 10 = 41 and holds 18 pixels, 41 to 58. At position 0 it starts at 16, yet point 16
  // still belongs to the arrow, so the arrows win where they meet the thumb. Points outside the
  // bar count as the nearer arrow.
  const Caso casos[] = {
      {0, 10, 16, ParteBarra::seta_inicio},
      {0, 10, -5, ParteBarra::seta_inicio},
      {0, 10, 17, ParteBarra::polegar},
      {0, 10, 33, ParteBarra::polegar},
      {0, 10, 34, ParteBarra::pagina_depois},
      {0, 10, 82, ParteBarra::pagina_depois},
      {0, 10, 83, ParteBarra::seta_fim},
      {0, 10, 500, ParteBarra::seta_fim},
      {5, 10, 40, ParteBarra::pagina_antes},
      {5, 10, 41, ParteBarra::polegar},
      {5, 10, 58, ParteBarra::polegar},
      {5, 10, 59, ParteBarra::pagina_depois},
      // Without a maximum the whole track counts as thumb.
      {0, 0, 17, ParteBarra::polegar},
      {3, 0, 82, ParteBarra::polegar},
      {3, -7, 50, ParteBarra::polegar},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(zona_barra(kBarra, false, kC, c.posicao, c.maximo, c.p), c.esperada)
        << c.posicao << "/" << c.maximo << " at " << c.p;
  }
  // The same bar laid horizontally reads x.
  const Retangulo horizontal{0, 300, 100, 317};
  EXPECT_EQ(zona_barra(horizontal, true, kC, 5, 10, 41), ParteBarra::polegar);
  EXPECT_EQ(zona_barra(horizontal, true, kC, 5, 10, 40), ParteBarra::pagina_antes);
}

TEST(Rolagem, ThumbStartAndItsValue) {
  struct Caso {
    std::int32_t posicao;
    std::int32_t inicio;
  };
  // Positions outside 0 to 10 take the nearest end, 16 or 66.
  for (const Caso c : {Caso{0, 16}, Caso{3, 31}, Caso{5, 41}, Caso{10, 66}, Caso{-3, 16},
                       Caso{11, 66}, Caso{std::numeric_limits<std::int32_t>::min(), 16}}) {
    EXPECT_EQ(posicao_polegar(kBarra, false, kC, c.posicao, 10), c.inicio) << c.posicao;
  }
  struct Volta {
    std::int32_t inicio;
    std::int32_t valor;
  };
  // The value is rounded to the nearest: start 28 gives 12 * 10 / 50 = 2.4, so 2, and 29 gives
  // 2.6, so 3. Starts off the track clamp to 0 or 10.
  for (const Volta v : {Volta{41, 5}, Volta{66, 10}, Volta{28, 2}, Volta{29, 3}, Volta{31, 3},
                        Volta{33, 3}, Volta{34, 4}, Volta{0, 0}, Volta{16, 0}, Volta{90, 10}}) {
    EXPECT_EQ(valor_do_polegar(kBarra, false, kC, 10, v.inicio), v.valor) << v.inicio;
  }
}

TEST(Rolagem, NoThumbWithoutMaximumOrRoom) {
  EXPECT_EQ(posicao_polegar(kBarra, false, kC, 0, 0), std::nullopt);
  EXPECT_EQ(posicao_polegar(kBarra, false, kC, 4, -1), std::nullopt);
  EXPECT_EQ(valor_do_polegar(kBarra, false, kC, 0, 41), 0);
  // 3c + 2 = 50 pixels: a thumb with no travel, whose every place reads 0.
  const Retangulo justa{0, 0, 17, 50};
  EXPECT_EQ(posicao_polegar(justa, false, kC, 7, 10), 16);
  EXPECT_EQ(valor_do_polegar(justa, false, kC, 10, 16), 0);
  // One pixel shorter: no thumb, and the track between the arrows counts as thumb.
  const Retangulo curta{0, 0, 17, 49};
  EXPECT_EQ(posicao_polegar(curta, false, kC, 7, 10), std::nullopt);
  EXPECT_EQ(valor_do_polegar(curta, false, kC, 10, 20), 0);
  EXPECT_EQ(zona_barra(curta, false, kC, 7, 10, 20), ParteBarra::polegar);
}

// The travel is 50 pixels, so up to maximum 50 each position has its own pixel and rounding cannot
// merge two. The bars begin at -30, which shows that the result follows the bar's origin even when
// it is negative.
TEST(Rolagem, EveryPositionRoundTripsWhileTheMaximumFitsTheTravel) {
  for (const bool horizontal : {false, true}) {
    const Retangulo barra = horizontal ? Retangulo{-30, 5, 70, 22} : Retangulo{5, -30, 22, 70};
    for (std::int32_t maximo = 1; maximo <= 50; ++maximo) {
      for (std::int32_t p = 0; p <= maximo; ++p) {
        const auto t = posicao_polegar(barra, horizontal, kC, p, maximo);
        // Stops here on an empty result, because the next line dereferences it.
        ASSERT_TRUE(t.has_value());
        ASSERT_EQ(valor_do_polegar(barra, horizontal, kC, maximo, *t), p)
            << horizontal << " " << maximo << " " << p;
      }
    }
  }
}

TEST(Rolagem, LargestMaximumStaysInRangeWithoutOverflow) {
  // R = 29950: 2 * p * R overflows 32 bits for this maximum.
  const Retangulo barra{0, 0, 17, 30000};
  constexpr std::int32_t m = std::numeric_limits<std::int32_t>::max();
  struct Caso {
    std::int32_t posicao;
    std::int32_t inicio;
  };
  // Near the middle, m / 2 scales to just under 14975 and rounds up to it, giving 16 + 14975 =
  // 14991. One step from either end is far less than a pixel, so 1 and m - 1 share the ends'
  // places.
  for (const Caso c :
       {Caso{0, 16}, Caso{1, 16}, Caso{m / 2, 14991}, Caso{m - 1, 29966}, Caso{m, 29966}}) {
    EXPECT_EQ(posicao_polegar(barra, false, kC, c.posicao, m), c.inicio) << c.posicao;
  }
  EXPECT_EQ(valor_do_polegar(barra, false, kC, m, 16), 0);
  // Exactly half the travel is 1073741823.5, and the half rounds up. Going back from m / 2
  // therefore lands one higher.
  EXPECT_EQ(valor_do_polegar(barra, false, kC, m, 14991), 1073741824);
  EXPECT_EQ(valor_do_polegar(barra, false, kC, m, 29966), m);
  EXPECT_EQ(valor_do_polegar(barra, false, kC, m, 40000), m);
  // The sweep starts before the first thumb place, 16, and runs past the last, 29966, so it covers
  // both clamped ends too.
  for (std::int32_t f = 0; f < 30000; f += 7) {
    const std::int32_t v = valor_do_polegar(barra, false, kC, m, f);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, m);
  }
}

}  // namespace
