// Surfaces to RGB through the palette table, and PNG encoding and decoding.

#include "formats/png.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace png = engine::formats::png;
using engine::formats::quadro::Quadro;

TEST(Png, QuadroParaRgbForaDaPaletaEmMagenta) {
  auto q = Quadro::novo(3, 2, 1);
  q.pixels[2] = 2;    // (2, 0): the last entry
  q.pixels[3] = 3;    // (0, 1): just past the table
  q.pixels[5] = 255;  // (2, 1)
  const std::vector<png::Rgb> tabela{{0, 0, 0}, {10, 20, 30}, {40, 50, 60}};
  const auto imagem = png::rgb_do_quadro(q, tabela);
  ASSERT_EQ(imagem.largura, 3u);
  ASSERT_EQ(imagem.altura, 2u);
  EXPECT_EQ(imagem.pixel(0, 0), (png::Rgb{10, 20, 30}));
  EXPECT_EQ(imagem.pixel(2, 0), (png::Rgb{40, 50, 60}));
  EXPECT_EQ(imagem.pixel(0, 1), png::kForaDaPaleta);
  // Writing the colour out fixes the value of kForaDaPaleta, which the line above checks only by
  // name.
  EXPECT_EQ(imagem.pixel(2, 1), (png::Rgb{255, 0, 255}));
}

TEST(Png, CodificarEDecodificarDevolvemOsMesmosPixels) {
  png::ImagemRgb imagem{7, 5, {}};
  for (std::size_t i = 0; i < 7 * 5 * 3; ++i) {
    // 37 is odd, so the 105 bytes all differ: i = 6 gives 233 and i = 7 gives 270, stored as 14.
    // With sides of 7 and 5, swapped channels, rows or dimensions change the picture.
    imagem.pixels.push_back(static_cast<std::uint8_t>(i * 37 + 11));
  }
  const auto bytes = png::codificar(imagem);
  ASSERT_TRUE(bytes) << bytes.error();
  EXPECT_EQ((engine::Bytes{bytes->begin(), bytes->begin() + 4}),
            (engine::Bytes{0x89, 'P', 'N', 'G'}));
  const auto lida = png::decodificar(*bytes);
  ASSERT_TRUE(lida) << lida.error();
  EXPECT_EQ(*lida, imagem);
}

TEST(Png, Erros) {
  EXPECT_FALSE(png::codificar({0, 0, {}}));
  EXPECT_FALSE(png::codificar({2, 2, engine::Bytes(11)}));  // one byte short
  EXPECT_FALSE(png::decodificar(engine::Bytes{}));
  const auto bytes = *png::codificar({2, 2, engine::Bytes(12, 9)});
  // 8 bytes hold just the PNG signature, 20 stop inside the header chunk, which ends at byte 33,
  // and 40 stop in what follows it.
  for (const std::size_t corte : {8u, 20u, 40u}) {
    const auto r = png::decodificar(engine::formats::Span(bytes).first(corte));
    ASSERT_FALSE(r) << corte;
    EXPECT_TRUE(r.error().starts_with("png: ")) << r.error();
  }
}

}  // namespace
