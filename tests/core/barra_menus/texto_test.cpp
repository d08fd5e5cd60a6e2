#include <cstdint>
#include <string_view>

#include <gtest/gtest.h>

#include "core/barra_menus/texto.hpp"
#include "fixture/fonte_de_teste.hpp"
#include "fixture/fontes.hpp"
#include "formats/bytes.hpp"

namespace {

namespace bm = engine::core::barra_menus;
using engine::formats::fonte::Fonte;
using engine::formats::quadro::Quadro;

constexpr std::uint8_t kCor = 2, kFundo = 1;

// Height 6, ascent 4, ink on the top 4 rows; "W" is 5 wide, everything else 3.
Fonte fonte_fnt() {
  return teste_janelas::fonte_solida(6, 4, 4,
                                     [](char c) -> std::size_t { return c == 'W' ? 5 : 3; });
}

TEST(BarraMenus, TextWithMnemonicUnderlinesOneCharacter) {
  const Fonte f = fonte_fnt();
  struct Caso {
    std::string_view texto;
    std::int32_t largura;        // of the drawn box
    std::int32_t sublinhado_x0;  // -1: no underline
    std::int32_t sublinhado_x1;  // inclusive
  };
  const Caso casos[] = {
      {"a&Wb", 11, 13, 17},  // "aWb": under the W, 3 pixels in
      {"&ab", 6, 10, 12},   {"abc", 9, -1, -1},
      {"ab&", 6, 16, 18},    // a final "&" underlines a space
      {"&&x", 3, 10, 12},    // every "&" is removed from the drawing; the underline is the "&"'s
      {"a&b&c", 9, 13, 15},  // only the first "&" places one
  };
  for (const Caso& c : casos) {
    Quadro q = Quadro::novo(40, 40, 0);
    bm::desenhar_texto_com_atalho(q, f, c.texto, 10, 20, kCor, kFundo);
    // The box (10, 20) to (10 + w, 26): ink rows 20 to 23, blank rows 24 and 25.
    EXPECT_EQ(*q.pixel(10, 20), kCor) << c.texto;
    EXPECT_EQ(*q.pixel(10 + c.largura - 1, 23), kCor) << c.texto;
    EXPECT_EQ(*q.pixel(10 + c.largura, 20), 0) << c.texto;
    EXPECT_EQ(*q.pixel(10, 24), kFundo) << c.texto;
    EXPECT_EQ(*q.pixel(10, 26), 0) << c.texto;
    // The underline lies on row y + ascent + 1 = 25.
    for (std::int32_t x = 9; x < 30; ++x) {
      const bool sob = x >= c.sublinhado_x0 && x <= c.sublinhado_x1;
      const std::uint8_t fora = x >= 10 && x < 10 + c.largura ? kFundo : 0;
      EXPECT_EQ(*q.pixel(x, 25), sob ? kCor : fora) << c.texto << " x " << x;
    }
  }
}

TEST(BarraMenus, MacFontUnderlineRowFromItsHeight) {
  // Strike height 4: line height 3, underline row y + (3 * 4 - 3) / 4 + 1 = y + 3.
  const Fonte f =
      *engine::formats::fonte::ler_font_mac(fixture::escrever_font_mac(fixture::mac_teste()));
  const auto a = static_cast<std::int32_t>(f.largura(engine::Bytes{'a'}));
  ASSERT_GT(a, 0);
  Quadro q = Quadro::novo(40, 40, 0);
  bm::desenhar_texto_com_atalho(q, f, "&ab", 10, 20, kCor, kFundo);
  EXPECT_EQ(*q.pixel(10, 23), kCor);
  EXPECT_EQ(*q.pixel(10 + a - 1, 23), kCor);
  EXPECT_EQ(*q.pixel(10 + a, 23), 0);
  EXPECT_EQ(*q.pixel(10, 24), 0);
}

TEST(BarraMenus, GrayedTextIsACheckerboardOfTheTwoColours) {
  const Fonte f = fonte_fnt();
  Quadro q = Quadro::novo(40, 40, 0);
  // Marker pixels left from earlier drawing: inside the box's rows y .. y + H + 1 they are
  // recoloured, outside they stay.
  q.pixels[27 * 40 + 11] = 254;
  q.pixels[28 * 40 + 11] = 254;
  q.pixels[20 * 40 + 16] = 254;
  bm::desenhar_texto_desabilitado(q, f, "a&b", 10, 20, kCor, kFundo);
  for (std::int32_t y = 20; y < 24; ++y) {
    for (std::int32_t x = 10; x < 16; ++x) {
      EXPECT_EQ(*q.pixel(x, y), (x + y) % 2 == 0 ? kCor : kFundo) << x << "," << y;
    }
  }
  EXPECT_EQ(*q.pixel(13, 25), (13 + 25) % 2 == 0 ? kCor : kFundo);
  EXPECT_EQ(*q.pixel(14, 25), (14 + 25) % 2 == 0 ? kCor : kFundo);
  EXPECT_EQ(*q.pixel(10, 24), kFundo);
  EXPECT_EQ(*q.pixel(11, 27), kCor);
  EXPECT_EQ(*q.pixel(11, 28), 254);
  EXPECT_EQ(*q.pixel(16, 20), 254);
  // Off the surface's edges nothing breaks.
  bm::desenhar_texto_desabilitado(q, f, "abcdefghijklmnop", -5, 36, kCor, kFundo);
  bm::desenhar_texto_com_atalho(q, f, "&abc", 32760, -32768, kCor, kFundo);
}

}  // namespace
