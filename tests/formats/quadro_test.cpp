/*
 * Draws shapes, text and pictures on small one-byte-per-pixel surfaces and checks every pixel that
 * matters. Most tests start from a uniform surface, make one drawing call and turn the result into
 * rows of characters with ver, or count the lit pixels to show that nothing else was touched.
 * Lines and aligned text are also compared with slower reference drawings made here, over random
 * cases from fixed seeds. In those comparisons the expected surface is copied after the clip is
 * set and before anything is drawn, so both sides start equal.
 */
#include "formats/quadro.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "fixture/fontes.hpp"

namespace {

using engine::Bytes;
using engine::formats::bitmap::Bitmap;
using engine::formats::fonte::Fonte;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;
using Imagem = std::vector<std::string>;

// A region of the surface as rows: '.' for 0, a hex digit for 1..15, '+' above.
Imagem ver(const Quadro& q, std::int64_t x0, std::int64_t y0, std::int64_t w, std::int64_t h) {
  Imagem saida;
  for (std::int64_t y = y0; y < y0 + h; ++y) {
    std::string l;
    for (std::int64_t x = x0; x < x0 + w; ++x) {
      // value() throws when the region leaves the surface, so a wrong region fails the test.
      // Values from 16 up all print as '+', which means these pictures tell colours apart only up
      // to 15.
      const std::uint8_t v = q.pixel(x, y).value();
      l += v == 0 ? '.' : v < 16 ? "0123456789abcdef"[v] : '+';
    }
    saida.push_back(l);
  }
  return saida;
}

Imagem ver(const Quadro& q) {
  return ver(q, 0, 0, static_cast<std::int64_t>(q.largura), static_cast<std::int64_t>(q.altura));
}

// Meaningful on surfaces that start at 0. Paired with a picture of one region, the count proves
// that nothing was drawn outside that region.
std::size_t contar_nao_zero(const Quadro& q) {
  std::size_t n = 0;
  for (const std::uint8_t p : q.pixels) n += p != 0 ? 1 : 0;
  return n;
}

TEST(Quadro, Novo) {
  const Quadro q = Quadro::novo(3, 2, 7);
  EXPECT_EQ(q.largura, 3u);
  EXPECT_EQ(q.altura, 2u);
  // Six bytes for 3 x 2: the pixels are stored without padding between rows, which the index y *
  // largura + x used in these tests relies on.
  EXPECT_EQ(q.pixels, Bytes(6, 7));
  EXPECT_FALSE(q.recorte.has_value());
  // The first column past the right edge and a negative row both give an empty result instead of a
  // neighbouring pixel.
  EXPECT_FALSE(q.pixel(3, 0).has_value());
  EXPECT_FALSE(q.pixel(0, -1).has_value());
}

TEST(Quadro, Preencher) {
  Quadro q = Quadro::novo(6, 5, 0);
  // The far sides are exclusive: {1, 1, 5, 4} covers columns 1 to 4 and rows 1 to 3. The first
  // colour goes where x + y is even, so (1, 1) gets 1 and (2, 1) gets 2.
  q.preencher({1, 1, 5, 4}, 1, 2);
  EXPECT_EQ(ver(q), (Imagem{"......", ".1212.", ".2121.", ".1212.", "......"}));

  // Empty and inverted rectangles write nothing.
  for (const Retangulo r : {Retangulo{2, 2, 2, 4}, Retangulo{2, 2, 4, 2}, Retangulo{4, 2, 2, 4},
                            Retangulo{2, 4, 4, 2}}) {
    Quadro v = Quadro::novo(6, 5, 0);
    v.preencher(r, 3, 3);
    EXPECT_EQ(contar_nao_zero(v), 0u) << r.x0 << "," << r.y0 << "," << r.x1 << "," << r.y1;
  }

  // Partly off the surface: the checkerboard keeps the phase of the surface's coordinates.
  Quadro n = Quadro::novo(4, 3, 0);
  n.preencher({-1, -1, 2, 2}, 1, 2);
  EXPECT_EQ(ver(n), (Imagem{"12..", "21..", "...."}));

  // Far outside in every direction.
  Quadro f = Quadro::novo(4, 3, 0);
  // The sides of this rectangle are 65535 long, more than 16 bits of signed width can hold. Two
  // equal colours turn the checkerboard into a plain fill, so all 12 pixels must be 5.
  f.preencher({INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX}, 5, 5);
  EXPECT_EQ(f.pixels, Bytes(12, 5));
}

TEST(Quadro, Recorte) {
  Quadro q = Quadro::novo(8, 7, 0);
  // The clip is half-open like the filled rectangle: columns 2 and 3 of rows 2 and 3, hence four
  // pixels out of the 6 x 5 asked for.
  q.recorte = Retangulo{2, 2, 4, 4};
  q.preencher({1, 1, 7, 6}, 9, 9);
  EXPECT_EQ(contar_nao_zero(q), 4u);
  EXPECT_EQ(ver(q, 2, 2, 2, 2), (Imagem{"99", "99"}));

  // A clip larger than the surface is cut to it; an inverted clip lets nothing through.
  Quadro grande = Quadro::novo(3, 3, 0);
  grande.recorte = Retangulo{-5, -5, 100, 100};
  // All four sides lie at -1 or 3, just outside a 3 x 3 surface. Cutting must drop them; moving
  // them to the nearest edge would light the border.
  grande.contorno({-1, -1, 3, 3}, 1);
  EXPECT_EQ(contar_nao_zero(grande), 0u);
  grande.linha(0, 0, 2, 2, 1);
  EXPECT_EQ(contar_nao_zero(grande), 3u);
  Quadro invertido = Quadro::novo(3, 3, 0);
  invertido.recorte = Retangulo{3, 3, 0, 0};
  invertido.preencher({0, 0, 3, 3}, 1, 1);
  EXPECT_EQ(contar_nao_zero(invertido), 0u);
}

TEST(Quadro, Inverter) {
  Quadro q = Quadro::novo(4, 1, 0);
  q.pixels = {3, 32, 15, 16};
  // Indices 0 to 15 become 15 minus themselves, so 3 turns into 12 and 15 into 0, while 16 and 32
  // stay. That makes a second call undo the first, and an empty rectangle changes nothing.
  q.inverter({0, 0, 4, 1});
  EXPECT_EQ(q.pixels, (Bytes{12, 32, 0, 16}));
  q.inverter({0, 0, 4, 1});
  EXPECT_EQ(q.pixels, (Bytes{3, 32, 15, 16}));
  q.inverter({2, 0, 2, 1});
  EXPECT_EQ(q.pixels, (Bytes{3, 32, 15, 16}));
}

TEST(Quadro, Contorno) {
  struct Caso {
    Retangulo r;
    Imagem esperado;
  };
  // Unlike a fill, the outline includes its far sides: {1, 1, 5, 4} reaches column 5 and row 4.
  // Each pair of sides is drawn only if the other axis is not inverted, so one inverted axis
  // leaves two separate lines, two leave nothing, and equal corners leave one pixel.
  const Caso casos[] = {
      {{1, 1, 5, 4}, {".......", ".11111.", ".1...1.", ".1...1.", ".11111.", "......."}},
      // Inverted horizontally: only the two columns.
      {{5, 1, 1, 4}, {".......", ".1...1.", ".1...1.", ".1...1.", ".1...1.", "......."}},
      // Inverted vertically: only the two rows.
      {{1, 4, 5, 1}, {".......", ".11111.", ".......", ".......", ".11111.", "......."}},
      {{3, 2, 3, 2}, {".......", ".......", "...1...", ".......", ".......", "......."}},
      {{5, 4, 1, 1}, {".......", ".......", ".......", ".......", ".......", "......."}},
  };
  for (const Caso& c : casos) {
    Quadro q = Quadro::novo(7, 6, 0);
    q.contorno(c.r, 1);
    EXPECT_EQ(ver(q), c.esperado) << c.r.x0 << "," << c.r.y0 << "," << c.r.x1 << "," << c.r.y1;
  }
}

TEST(Quadro, ContornoPontilhado) {
  Quadro q = Quadro::novo(9, 7, 0);
  // Here the far sides are exclusive: the last column is 7 and the last row 5. Each side has a dot
  // on every second pixel counted from its start.
  q.contorno_pontilhado({1, 1, 8, 6}, 1);
  EXPECT_EQ(ver(q), (Imagem{".........", ".1.1.1.1.", ".........", ".1.....1.", ".........",
                            ".1.1.1.1.", "........."}));
  // Even sides: the far corner gets a dot only when one of its sides puts one there.
  Quadro p = Quadro::novo(4, 4, 0);
  // The top lights x = 0 and 2, and the right side lights y = 0 and 2 in column 3, which gives
  // "1.11" in the first row. The bottom stops at x = 2 and the right side at y = 2, so (3, 3)
  // stays empty.
  p.contorno_pontilhado({0, 0, 4, 4}, 1);
  EXPECT_EQ(ver(p), (Imagem{"1.11", "....", "1..1", "1.1."}));
  Quadro vazio = Quadro::novo(4, 4, 0);
  vazio.contorno_pontilhado({3, 3, 1, 1}, 1);
  EXPECT_EQ(contar_nao_zero(vazio), 0u);
}

TEST(Quadro, ContornoXor) {
  struct Caso {
    Retangulo r;
    unsigned fase;
    Imagem esperado;
  };
  // A pixel of the outline changes when x + y + fase is odd, in surface coordinates: with phase 0,
  // (1, 0) changes and (0, 0) does not. Far sides are included. A single row or column must not be
  // walked twice, since the second XOR would cancel the first and leave 0.
  const Caso casos[] = {
      {{0, 0, 3, 2}, 0, {".7.7", "7...", ".7.7"}},
      {{0, 0, 3, 2}, 1, {"7.7.", "...7", "7.7."}},
      {{0, 0, 3, 2}, 2, {".7.7", "7...", ".7.7"}},  // only the phase's lowest bit counts
      // One row or one column is visited once, not twice.
      {{0, 0, 3, 0}, 1, {"7.7.", "....", "...."}},
      {{1, 0, 1, 2}, 0, {".7..", "....", ".7.."}},
  };
  for (const Caso& c : casos) {
    Quadro q = Quadro::novo(4, 3, 0);
    // On a 0 pixel the value 0xF7 leaves 7: only its low four bits are used, so a result never
    // leaves the range 0 to 15.
    q.contorno_xor(c.r, 0xF7, c.fase);
    EXPECT_EQ(ver(q), c.esperado) << c.r.x0 << "," << c.r.y1 << " fase " << c.fase;
  }

  // Twice restores; indices above 15 are never touched.
  Quadro q = Quadro::novo(8, 6, 0);
  // Only one pixel can change here: index 37, at (5, 4), holds 259 wrapped to 3, and 3 ^ 5 = 6.
  // The rest of the outline is above 15 or out of phase. Another rectangle or pattern may leave
  // the EXPECT_NE below with nothing to see.
  for (std::size_t i = 0; i < q.pixels.size(); ++i) q.pixels[i] = static_cast<std::uint8_t>(i * 7);
  const Bytes antes = q.pixels;
  q.contorno_xor({1, 1, 6, 4}, 5, 0);
  EXPECT_NE(q.pixels, antes);
  for (std::size_t i = 0; i < q.pixels.size(); ++i) {
    if (antes[i] > 15) {
      EXPECT_EQ(q.pixels[i], antes[i]) << i;
    }
  }
  q.contorno_xor({1, 1, 6, 4}, 5, 0);
  EXPECT_EQ(q.pixels, antes);
}

TEST(Quadro, Relevo) {
  // The light colour 15 takes the top and left sides and 8 the bottom and right ones. At the two
  // shared corners, the top right is dark and the bottom left is light. The rectangle's far sides
  // are exclusive.
  const Imagem elevado{".........", ".ffffff8.", ".f.....8.", ".f.....8.",
                       ".f.....8.", ".f.....8.", ".f888888.", "........."};
  // Zero rings draw the same as one.
  for (const std::uint8_t aneis : {std::uint8_t{0}, std::uint8_t{1}}) {
    Quadro q = Quadro::novo(9, 8, 0);
    q.relevo({1, 1, 8, 7}, aneis, false);
    EXPECT_EQ(ver(q), elevado) << int{aneis};
  }
  Quadro a = Quadro::novo(9, 8, 0);
  // The last argument swaps the two colours, and with them the owner of each shared corner.
  a.relevo({1, 1, 8, 7}, 1, true);
  EXPECT_EQ(ver(a), (Imagem{".........", ".888888f.", ".8.....f.", ".8.....f.", ".8.....f.",
                            ".8.....f.", ".8ffffff.", "........."}));

  Quadro dois = Quadro::novo(6, 6, 0);
  // The second ring is the same drawing on the rectangle shrunk by one on each side, {1, 1, 5, 5},
  // which leaves the middle 2 x 2 untouched.
  dois.relevo({0, 0, 6, 6}, 2, false);
  EXPECT_EQ(ver(dois), (Imagem{"fffff8", "ffff88", "ff..88", "ff..88", "ff8888", "f88888"}));

  // Rings that no longer fit draw nothing.
  Quadro pequeno = Quadro::novo(2, 2, 0);
  // The first ring fills the whole 2 x 2; the next would have the empty rectangle {1, 1, 1, 1}, so
  // rings two and three add nothing.
  pequeno.relevo({0, 0, 2, 2}, 3, false);
  EXPECT_EQ(ver(pequeno), (Imagem{"f8", "f8"}));
}

TEST(Quadro, Linha) {
  Quadro q = Quadro::novo(8, 4, 0);
  // Both end points belong to the line: eight columns over four rows, two pixels in each row.
  q.linha(0, 0, 7, 3, 1);
  EXPECT_EQ(ver(q), (Imagem{"11......", "..11....", "....11..", "......11"}));

  Quadro ponto = Quadro::novo(3, 3, 0);
  ponto.linha(1, 1, 1, 1, 4);
  EXPECT_EQ(ver(ponto), (Imagem{"...", ".4.", "..."}));

  // Backwards and steep: both end points, one pixel per row.
  Quadro ingreme = Quadro::novo(3, 5, 0);
  ingreme.linha(2, 4, 0, 0, 1);
  EXPECT_EQ(ingreme.pixel(2, 4), 1);
  EXPECT_EQ(ingreme.pixel(0, 0), 1);
  EXPECT_EQ(contar_nao_zero(ingreme), 5u);

  // Mostly off the surface: only the part inside is drawn.
  Quadro fora = Quadro::novo(5, 5, 0);
  // The diagonal passes through (0, 0), so cutting must keep it on the pixels x = y and not
  // restart it at a corner of its own.
  fora.linha(-10, -10, 20, 20, 2);
  EXPECT_EQ(ver(fora), (Imagem{"2....", ".2...", "..2..", "...2.", "....2"}));
  Quadro longe = Quadro::novo(5, 5, 0);
  // Only five of the 200001 pixels are on the surface; row 2 and the total count together show
  // that no other row was touched.
  longe.linha(-100000, 2, 100000, 2, 3);
  EXPECT_EQ(ver(longe, 0, 2, 5, 1), (Imagem{"33333"}));
  EXPECT_EQ(contar_nao_zero(longe), 5u);
}

// The error-term walk, pixel by pixel, that the closed form must reproduce.
void linha_passo_a_passo(Quadro& q, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                         std::int32_t y1, std::uint8_t cor) {
  // 64 bits, because two 32-bit ends can be almost 2^32 apart.
  const std::int64_t dx = std::llabs(std::int64_t{x1} - x0);
  const std::int64_t dy = std::llabs(std::int64_t{y1} - y0);
  // Equal ends give a step of -1 that is never taken: with dx = 0 the error stays at -dy, and 2e
  // >= -dy is false as long as dy > 0.
  const std::int64_t sx = x1 > x0 ? 1 : -1;
  const std::int64_t sy = y1 > y0 ? 1 : -1;
  std::int64_t e = dx - dy;
  std::int64_t x = x0;
  std::int64_t y = y0;
  for (;;) {
    // The clip and the surface decide only whether a pixel is written. The walk itself goes on
    // outside them, so cutting cannot shift the pixels that remain.
    const bool dentro = !q.recorte || (x >= q.recorte->x0 && x < q.recorte->x1 &&
                                       y >= q.recorte->y0 && y < q.recorte->y1);
    if (dentro && q.pixel(x, y))
      q.pixels[static_cast<std::size_t>(y) * q.largura + static_cast<std::size_t>(x)] = cor;
    // Tested after drawing, so the last point is lit and a line with equal ends lights one pixel.
    if (x == x1 && y == y1) break;
    // Taken once, before either step, because the first step changes e and both tests need the old
    // value. For (0, 0) to (7, 3), e starts at 4: 8 >= -3 moves x, but 8 <= 7 fails, so y stays
    // and (1, 0) comes next. Then e = 1, both tests hold, and the walk reaches (2, 1).
    const std::int64_t e2 = 2 * e;
    if (e2 >= -dy) {
      e -= dy;
      x += sx;
    }
    if (e2 <= dx) {
      e += dx;
      y += sy;
    }
  }
}

// Every line, clipped or not, in every octant and through every edge, lights the pixels of the
// step-by-step walk; a line millions of pixels long only walks the part on the surface.
TEST(Quadro, LinhaIgualAoPercurso) {
  // The fixed seed gives the same 4000 lines on each run, so a failure can be repeated. The order
  // of the calls to g matters: adding a draw changes all later rounds.
  std::mt19937 g(71);
  const auto entre = [&](int a, int b) {
    return a + static_cast<int>(g() % static_cast<unsigned>(b - a + 1));
  };
  for (int rodada = 0; rodada < 4000; ++rodada) {
    Quadro q = Quadro::novo(24, 18, 0);
    // Half of the rounds have a clip. Its ranges let it stick out of the 24 x 18 surface or come
    // out inverted, for example x0 = 10 with x1 = 5.
    if (g() % 2 == 0)
      q.recorte = Retangulo{
          static_cast<std::int16_t>(entre(-3, 10)), static_cast<std::int16_t>(entre(-3, 8)),
          static_cast<std::int16_t>(entre(5, 30)), static_cast<std::int16_t>(entre(4, 22))};
    // Copied after the clip is set, so the reference walk applies the same one.
    Quadro esperado = q;
    const int x0 = entre(-30, 50), y0 = entre(-30, 50), x1 = entre(-30, 50), y1 = entre(-30, 50);
    q.linha(x0, y0, x1, y1, 5);
    linha_passo_a_passo(esperado, x0, y0, x1, y1, 5);
    ASSERT_EQ(ver(q), ver(esperado)) << x0 << "," << y0 << " " << x1 << "," << y1;
  }
  // Far ends: the same pixels as the walk between the points where the line meets the surface.
  Quadro q = Quadro::novo(40, 30, 0);
  // The line is at x = 6 when y = 0 and moves by far less than a pixel over the 30 rows, so it
  // fills column 6. The diagonal after it spans a difference of 2^32 - 1, which does not fit in 32
  // bits.
  q.linha(3, -2000000000, 9, 2000000000, 7);
  q.linha(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 8);
  EXPECT_EQ(q.pixel(6, 15), 7);
  EXPECT_EQ(q.pixel(10, 10), 8);
  // The diagonal is drawn second, so its colour wins where the two lines meet.
  EXPECT_EQ(q.pixel(6, 6), 8);
  EXPECT_EQ(contar_nao_zero(q), 59u);  // 30 of each, crossing at (6, 6)
}

// Outlines of rectangles far larger than the surface draw the same pixels as small ones cut.
TEST(Quadro, ContornoGrandeRecortado) {
  Quadro q = Quadro::novo(6, 4, 0);
  q.recorte = Retangulo{1, 0, 6, 4};
  // The left and right sides are far off the surface, so only rows 1 and 2 show. Column 0 is on
  // the surface but outside the clip and stays empty.
  q.contorno({-32768, 1, 32767, 2}, 3);
  EXPECT_EQ(ver(q), (Imagem{"......", ".33333", ".33333", "......"}));
  Quadro v = Quadro::novo(4, 4, 0);
  // Equal x ends make both vertical sides the same column, and the two short sides lie off the
  // surface.
  v.contorno({2, -30000, 2, 30000}, 1);
  EXPECT_EQ(ver(v), (Imagem{"..1.", "..1.", "..1.", "..1."}));
}

// Ink alone: the mask's ink in the colour, every other pixel as it was, within the clip.
TEST(Quadro, EscreverTinta) {
  const Fonte f = *engine::formats::fonte::ler_fnt(fixture::escrever_fnt(fixture::fnt_teste()));
  Quadro q = Quadro::novo(8, 5, 0);
  // The background uses only 0, 1 and 2, so ink in colour 9 cannot be mistaken for it, and a pixel
  // overwritten with a paper colour would break the pattern.
  for (std::size_t i = 0; i < q.pixels.size(); ++i) q.pixels[i] = static_cast<std::uint8_t>(i % 3);
  const Quadro antes = q;
  q.recorte = Retangulo{0, 0, 7, 5};
  const Bytes t{'A', 'A', 'A'};
  q.escrever_tinta(f, t, 1, 1, 9);
  const auto m = f.renderizar(t);
  for (std::int64_t y = 0; y < 5; ++y) {
    for (std::int64_t x = 0; x < 8; ++x) {
      // Position within the text's mask, whose top left corner sits at (1, 1). The x < 7 below
      // repeats the clip, which cuts off the surface's last column.
      const std::int64_t c = x - 1;
      const std::int64_t r = y - 1;
      const bool tinta =
          c >= 0 && r >= 0 && c < static_cast<std::int64_t>(m.largura) &&
          r < static_cast<std::int64_t>(m.altura) && x < 7 &&
          m.pixels[static_cast<std::size_t>(r) * m.largura + static_cast<std::size_t>(c)] == 1;
      EXPECT_EQ(q.pixel(x, y), tinta ? 9 : antes.pixel(x, y)) << x << "," << y;
    }
  }
}

// All six values differ and none is 0, so a drawing shows which source pixel landed where: rows 1
// 2 3 and 4 5 6.
Bitmap imagem_3x2() {
  return Bitmap{{1, 2, 3, 4, 5, 6}, 3, 2};
}

TEST(Quadro, Desenhar) {
  Quadro q = Quadro::novo(4, 3, 0);
  // At (-1, -1) the first row and column fall outside, and what is left, 5 and 6, starts at the
  // surface's corner.
  q.desenhar(imagem_3x2(), -1, -1);
  EXPECT_EQ(ver(q), (Imagem{"56..", "....", "...."}));

  Quadro canto = Quadro::novo(4, 3, 0);
  canto.desenhar(imagem_3x2(), 2, 1);
  EXPECT_EQ(ver(canto), (Imagem{"....", "..12", "..45"}));

  Quadro t = Quadro::novo(4, 3, 9);
  // The last argument is the index that is skipped: the picture's 5 would fall on (1, 1), which
  // keeps its 9.
  t.desenhar_transparente(imagem_3x2(), 0, 0, 5);
  EXPECT_EQ(ver(t), (Imagem{"1239", "4969", "9999"}));

  // Extreme positions are cut, never wrapped.
  Quadro extremo = Quadro::novo(4, 3, 0);
  // Near INT32_MAX, adding the picture's width or height no longer fits in 32 bits; a wrapped sum
  // could bring the picture back onto the surface.
  for (const auto& [x, y] : {std::pair{INT32_MIN, INT32_MIN}, std::pair{INT32_MAX, INT32_MAX},
                             std::pair{INT32_MAX, 0}, std::pair{0, INT32_MIN}}) {
    extremo.desenhar(imagem_3x2(), x, y);
    extremo.desenhar_transparente(imagem_3x2(), x, y, 0);
  }
  EXPECT_EQ(contar_nao_zero(extremo), 0u);

  // A picture whose pixel list is short of its size is not drawn.
  Quadro curto = Quadro::novo(4, 3, 0);
  curto.desenhar(Bitmap{{1, 2, 3}, 3, 2}, 0, 0);
  EXPECT_EQ(contar_nao_zero(curto), 0u);
}

TEST(Quadro, DesenharLadrilho) {
  std::array<std::uint8_t, 256> ladrilho{};
  // The tile is 16 x 16, stored row by row. Every third byte is 0, the index that is skipped when
  // transparency is on.
  for (std::size_t i = 0; i < 256; ++i) ladrilho[i] = static_cast<std::uint8_t>(i % 3);
  Quadro opaco = Quadro::novo(20, 20, 7);
  opaco.desenhar_ladrilho(ladrilho, 2, 3, false, 0);
  Quadro transparente = Quadro::novo(20, 20, 7);
  transparente.desenhar_ladrilho(ladrilho, 2, 3, true, 0);
  for (std::int64_t y = 0; y < 20; ++y) {
    for (std::int64_t x = 0; x < 20; ++x) {
      // Placed at (2, 3), the tile covers columns 2 to 17 and rows 3 to 18; everywhere else must
      // keep the 7.
      const bool dentro = x >= 2 && x < 18 && y >= 3 && y < 19;
      const std::uint8_t b =
          dentro ? ladrilho[static_cast<std::size_t>((y - 3) * 16 + (x - 2))] : 7;
      EXPECT_EQ(opaco.pixel(x, y), b) << x << "," << y;
      EXPECT_EQ(transparente.pixel(x, y), b == 0 ? 7 : b) << x << "," << y;
    }
  }
  Quadro canto = Quadro::novo(3, 3, 9);
  // At (-15, -15) only the tile's last pixel is on the surface, at (0, 0).
  canto.desenhar_ladrilho(ladrilho, -15, -15, false, 0);
  EXPECT_EQ(ver(canto), (Imagem{".99", "999", "999"}));  // tile byte 255 is 0
}

Fonte fonte_teste() {
  return *engine::formats::fonte::ler_fnt(fixture::escrever_fnt(fixture::fnt_teste()));
}

Bytes texto(std::string_view s) {
  return Bytes(s.begin(), s.end());
}

TEST(Quadro, Escrever) {
  const Fonte f = fonte_teste();  // "AB" is 5 x 4: .#.## / #.##. / ##### / #.###
  struct Caso {
    std::uint16_t alinhamento;
    Retangulo r;
    Imagem esperado;  // the surface, 20 x 8, filled with 9 first
  };
  // For "AB", 5 wide and 4 high, alignment 1 starts at x0 + 4 = 4 and alignment 2 at x1 - 5 - 4 =
  // 11; both rows start at (0 + 8 - 4) >> 1 = 2. The dots inside the text box are paper, index 0,
  // drawn over the 9. In the last case the shift gives -1 where a division by 2 would give 0.
  const Caso casos[] = {
      {1,
       {0, 0, 20, 8},
       {"99999999999999999999", "99999999999999999999", "9999.1.1199999999999",
        "99991.11.99999999999", "99991111199999999999", "99991.11199999999999",
        "99999999999999999999", "99999999999999999999"}},
      {2,
       {0, 0, 20, 8},
       {"99999999999999999999", "99999999999999999999", "99999999999.1.119999",
        "999999999991.11.9999", "99999999999111119999", "999999999991.1119999",
        "99999999999999999999", "99999999999999999999"}},
      // Centred: (0 + 20 - 5) >> 1 = 7; any alignment other than 1, 2 and 3 does the same.
      {7,
       {0, 0, 20, 8},
       {"99999999999999999999", "99999999999999999999", "9999999.1.1199999999",
        "99999991.11.99999999", "99999991111199999999", "99999991.11199999999",
        "99999999999999999999", "99999999999999999999"}},
      // Alignment 3 also paints the rest of the band.
      {3,
       {1, 0, 19, 8},
       {"99999999999999999999", "99999999999999999999", "9.......1.11.......9",
        "9......1.11........9", "9......11111.......9", "9......1.111.......9",
        "99999999999999999999", "99999999999999999999"}},
      // Odd sums round down; the top may go above the rectangle: (0 + 3 - 4) >> 1 = -1.
      {1,
       {0, 0, 20, 3},
       {"99991.11.99999999999", "99991111199999999999", "99991.11199999999999",
        "99999999999999999999", "99999999999999999999", "99999999999999999999",
        "99999999999999999999", "99999999999999999999"}},
  };
  for (const Caso& c : casos) {
    Quadro q = Quadro::novo(20, 8, 9);
    q.escrever(c.r, f, texto("AB"), c.alinhamento, 1, 0);
    EXPECT_EQ(ver(q), c.esperado) << "alinhamento " << c.alinhamento;
  }
}

TEST(Quadro, EscreverBordas) {
  const Fonte f = fonte_teste();
  // Empty text, alignment 3: only the band of the font's height.
  Quadro vazio = Quadro::novo(12, 10, 9);
  // The band is as high as the font, not the rectangle: it starts at (1 + 9 - 4) >> 1 = 3 and ends
  // before row 7, from column 2 to 9.
  vazio.escrever({2, 1, 10, 9}, f, {}, 3, 1, 0);
  Imagem esperado(10, "999999999999");
  for (std::size_t y = 3; y < 7; ++y) esperado[y] = "99........99";
  EXPECT_EQ(ver(vazio), esperado);
  Quadro nada = Quadro::novo(12, 10, 9);
  nada.escrever({2, 1, 10, 9}, f, {}, 0, 1, 0);
  EXPECT_EQ(nada.pixels, Bytes(120, 9));

  // Right-aligned text wider than its rectangle starts at x0 and spills past x1.
  Quadro largo = Quadro::novo(40, 4, 9);
  // The text is 30 wide, so 12 - 30 - 4 = -22 is raised to x0 = 2, and the box ends at column 31,
  // whose ink is the first character of the second picture.
  largo.escrever({2, 0, 12, 4}, f, texto("DDD"), 2, 1, 0);
  EXPECT_EQ(ver(largo, 0, 0, 3, 4), (Imagem{"991", "99.", "99.", "991"}));
  EXPECT_EQ(ver(largo, 31, 0, 9, 4), (Imagem{"199999999", ".99999999", ".99999999", "199999999"}));
  // A clip keeps it inside.
  Quadro cortado = Quadro::novo(40, 4, 9);
  cortado.recorte = Retangulo{2, 0, 12, 4};
  cortado.escrever({2, 0, 12, 4}, f, texto("DDD"), 2, 1, 0);
  EXPECT_EQ(ver(cortado, 12, 0, 28, 4), Imagem(4, std::string(28, '9')));

  // The mask's colours are exactly the two given, for every pixel of the text box.
  Quadro cores = Quadro::novo(10, 4, 9);
  // The text must be at least as wide as the surface for this check, or some of the original 9s
  // would remain. Both colours are above 15, so they are compared as numbers and not through ver.
  cores.escrever({0, 0, 10, 4}, f, texto("ABCD"), 0, 200, 201);
  std::size_t tinta = 0;
  for (const std::uint8_t p : cores.pixels) {
    EXPECT_TRUE(p == 200 || p == 201) << int{p};
    tinta += p == 200 ? 1 : 0;
  }
  EXPECT_GT(tinta, 0u);
}

// Drawing text straight into the surface matches placing its mask: random texts of a bold and a
// Mac font, every alignment, rectangles half outside, clips, on a patterned surface.
TEST(Quadro, EscreverIgualAMascaraPosta) {
  std::vector<Fonte> fontes;
  fontes.push_back(*engine::formats::fonte::ler_fnt(
      fixture::escrever_fnt(fixture::fonte_fnt_de_teste("R", 9, 5))));
  fontes.back().marcar_negrito();
  fontes.push_back(*engine::formats::fonte::ler_font_mac(
      fixture::escrever_font_mac(fixture::fonte_mac_de_teste(8, 200, 2, 5))));
  std::mt19937 g(35);
  // Both ends are included. The result is narrowed to 16 bits for use in the rectangles, and the
  // ranges asked for below fit easily.
  const auto entre = [&](int a, int b) {
    return static_cast<std::int16_t>(a + static_cast<int>(g() % static_cast<unsigned>(b - a + 1)));
  };
  for (const Fonte& f : fontes) {
    for (int rodada = 0; rodada < 300; ++rodada) {
      // Up to 24 characters of any byte value, so empty texts and codes that the font may not have
      // are drawn too.
      Bytes t(g() % 25);
      for (auto& c : t) c = static_cast<std::uint8_t>(g() % 256);
      const Retangulo r{entre(-40, 60), entre(-10, 20), entre(-20, 200), entre(-5, 30)};
      const auto alinhamento = static_cast<std::uint16_t>(g() % 4);
      const auto tinta = static_cast<std::uint8_t>(g() % 256);
      const auto papel = static_cast<std::uint8_t>(g() % 256);
      Quadro q = Quadro::novo(150, 24, 0);
      for (std::size_t i = 0; i < q.pixels.size(); ++i)
        q.pixels[i] = static_cast<std::uint8_t>(i * 7);
      if (g() % 2 == 0)
        q.recorte = Retangulo{entre(-5, 70), entre(-5, 12), entre(20, 160), entre(5, 30)};
      Quadro esperado = q;
      q.escrever(r, f, t, alinhamento, tinta, papel);

      const auto m = f.renderizar(t);
      const auto w = static_cast<std::int64_t>(m.largura);
      const auto h = static_cast<std::int64_t>(m.altura);
      // The expected start is worked out here on its own, in 64 bits. Alignments 0 and 3 share the
      // centred formula and differ only in the band painted further down.
      std::int64_t xs = alinhamento == 1   ? r.x0 + 4
                        : alinhamento == 2 ? r.x1 - w - 4
                                           : (std::int64_t{r.x0} + r.x1 - w) >> 1;
      // Only the left edge is held inside the rectangle. The top has no such limit, so tall text
      // may start above y0.
      xs = std::max<std::int64_t>(xs, r.x0);
      const std::int64_t ys = (std::int64_t{r.y0} + r.y1 - h) >> 1;
      Bitmap caixa{Bytes(m.pixels.size()), m.largura, m.altura};
      // The mask becomes an ordinary picture in the two colours, so desenhar does the clipping for
      // the expected surface.
      for (std::size_t i = 0; i < m.pixels.size(); ++i)
        caixa.pixels[i] = m.pixels[i] != 0 ? tinta : papel;
      esperado.desenhar(caixa, static_cast<std::int32_t>(xs), static_cast<std::int32_t>(ys));
      if (alinhamento == 3) {
        // Paints paper over columns a to b at the text's height. The guard skips a side with no
        // room, as when the text is wider than its rectangle.
        const auto faixa = [&](std::int64_t a, std::int64_t b) {
          if (a < b)
            esperado.preencher({static_cast<std::int16_t>(a), static_cast<std::int16_t>(ys),
                                static_cast<std::int16_t>(b), static_cast<std::int16_t>(ys + h)},
                               papel, papel);
        };
        faixa(r.x0, xs);
        faixa(xs + w, r.x1);
      }
      ASSERT_EQ(ver(q), ver(esperado)) << "round " << rodada;
    }
  }
}

TEST(Quadro, SetaRolagem) {
  struct Caso {
    std::uint8_t direcao;
    Imagem esperado;  // offsets 4..10 of the button
  };
  const Caso casos[] = {
      {0, {"...#...", "..###..", ".#####.", "#######", "..###..", "..###..", "..###.."}},
      {1, {"..###..", "..###..", "..###..", "#######", ".#####.", "..###..", "...#..."}},
      {2, {"...#...", "..##...", ".######", "#######", ".######", "..##...", "...#..."}},
      {3, {"...#...", "...##..", "######.", "#######", "######.", "...##..", "...#..."}},
  };
  // The far corner {-50, 99} makes no sense on purpose: the arrow depends on the rectangle's top
  // left corner alone, and its 7 x 7 picture starts 4 pixels in, at (6, 7).
  for (const Caso& c : casos) {
    Quadro q = Quadro::novo(20, 20, 0);
    q.seta_rolagem({2, 3, -50, 99}, c.direcao, 1);
    Imagem visto = ver(q, 6, 7, 7, 7);
    for (auto& l : visto)
      for (auto& ch : l) ch = ch == '1' ? '#' : ch;
    EXPECT_EQ(visto, c.esperado) << int{c.direcao};
    std::size_t n = 0;
    for (const auto& l : c.esperado)
      n += static_cast<std::size_t>(std::count(l.begin(), l.end(), '#'));
    // The window holds the right number of pixels, so an equal total means that nothing was drawn
    // around it.
    EXPECT_EQ(contar_nao_zero(q), n) << int{c.direcao};
  }
  Quadro nenhum = Quadro::novo(20, 20, 0);
  // Directions run from 0 to 3; with 4 nothing is drawn.
  nenhum.seta_rolagem({2, 3, 0, 0}, 4, 1);
  EXPECT_EQ(contar_nao_zero(nenhum), 0u);
}

TEST(Quadro, GlifoRestaurar) {
  Quadro q = Quadro::novo(20, 20, 0);
  // The glyph starts 5 columns and 4 rows from the point given, at (6, 6). Each triangle has 1 + 3
  // + 5 + 7 = 16 pixels, which makes the 32 counted below.
  q.glifo_restaurar(1, 2, 3);
  EXPECT_EQ(ver(q, 6, 6, 7, 10), (Imagem{"...3...", "..333..", ".33333.", "3333333", ".......",
                                         ".......", "3333333", ".33333.", "..333..", "...3..."}));
  EXPECT_EQ(contar_nao_zero(q), 32u);
  // Partly off the surface: cut, not wrapped.
  Quadro corte = Quadro::novo(8, 8, 0);
  // The glyph starts at (-3, -2), so its first two rows and three columns are lost: row ".33333."
  // comes out as "333.".
  corte.glifo_restaurar(-8, -6, 3);
  EXPECT_EQ(ver(corte, 0, 0, 4, 8),
            (Imagem{"333.", "3333", "....", "....", "3333", "333.", "33..", "3..."}));
}

}  // namespace
