/*
 * Builds small save images from hand-written layouts and pins how named blocks map to byte ranges,
 * how integers and list slots are read from them, and the exact text of the errors. Cases that
 * need a working image go through the helper imagem; layouts or sizes that must be refused go
 * straight to ImagemSave::nova. A read gives a value or an error string, so each check looks at
 * one or the other.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <string>

#include "formats/save.hpp"

namespace {

namespace save = engine::formats::save;
using engine::Bytes;
using save::ImagemSave;
using save::LayoutSave;
using save::Lista;

// The bytes are taken by value and moved into the image, while the layout stays with the caller,
// who may alter it and build a second image.
ImagemSave imagem(const LayoutSave& l, Bytes b) {
  auto im = ImagemSave::nova(l, std::move(b));
  EXPECT_TRUE(im) << im.error();
  return std::move(*im);
}

TEST(ImagemSave, BlocosSeguemUmAposOutro) {
  // Offsets are running sums of count times size: A takes 2 bytes at 0, B takes 20 at 2, and C
  // starts at 22 with none, which gives the total of 22.
  const LayoutSave l{22, {{"A", 1, 2, "x"}, {"B", 10, 2, "y"}, {"C", 0, 4, "z"}}};
  Bytes b(22);
  // Each byte holds its own offset, so a first byte of 2 in B proves that B starts at offset 2.
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i);
  const ImagemSave im = imagem(l, b);
  ASSERT_EQ(im.blocos().size(), 3u);
  EXPECT_EQ(im.blocos()[0], (save::EntradaBloco{"A", 0, 2}));
  EXPECT_EQ(im.blocos()[1], (save::EntradaBloco{"B", 2, 20}));
  EXPECT_EQ(im.blocos()[2], (save::EntradaBloco{"C", 22, 0}));
  EXPECT_EQ(im.bloco("B")->front(), 2);
  EXPECT_EQ(im.bloco("B")->size(), 20u);
  // A block of count 0 is found and empty, unlike an unknown name, which is an error. Names are
  // matched by case, so "c" is not C.
  ASSERT_TRUE(im.bloco("C"));
  EXPECT_TRUE(im.bloco("C")->empty());
  EXPECT_FALSE(im.bloco("c"));
  EXPECT_EQ(im.ler_i16("C").error(), "block C has 0 bytes; expected 2");
  EXPECT_EQ(im.ler_i32("B").error(), "block B has 20 bytes; expected 4");
  EXPECT_EQ(im.ler_i16("D").error(), "block D does not exist in the layout");
  EXPECT_FALSE(ImagemSave::nova({}, {}).value().bloco("A"));
}

TEST(ImagemSave, RecusaLayoutETamanho) {
  const LayoutSave l{4, {{"A", 1, 2, ""}, {"B", 1, 2, ""}}};
  EXPECT_EQ(ImagemSave::nova(l, Bytes(3)).error(), "save has 3 bytes; the layout expects 4");
  EXPECT_EQ(ImagemSave::nova(l, Bytes(5)).error(), "save has 5 bytes; the layout expects 4");
  // The sizes add up to 4 here, so the repeated name is the one reason left to refuse.
  const LayoutSave repetido{4, {{"A", 1, 2, ""}, {"A", 1, 2, ""}}};
  EXPECT_EQ(ImagemSave::nova(repetido, Bytes(4)).error(), "symbol A repeated in blocks 0 and 1");
}

TEST(ImagemSave, LeiturasTipadas) {
  const LayoutSave l{8, {{"menos", 1, 2, ""}, {"hex", 1, 2, ""}, {"i32", 1, 4, ""}}};
  // Values are little-endian: 34 12 reads as 0x1234, and 01 00 00 80 as 0x80000001, which is
  // -2147483647 when signed.
  ImagemSave im = imagem(l, {0xFF, 0xFF, 0x34, 0x12, 0x01, 0x00, 0x00, 0x80});
  EXPECT_EQ(im.ler_i16("menos").value(), -1);
  EXPECT_EQ(im.ler_i16("hex").value(), 0x1234);
  EXPECT_EQ(im.ler_i32("i32").value(), -2147483647);
  (*im.bloco_mut("hex"))[1] = 0x56;
  // The write reached the image itself: the high byte of hex is byte 3 of the whole save, 2 for
  // the block before it plus 1.
  EXPECT_EQ(im.ler_i16("hex").value(), 0x5634);
  EXPECT_EQ(im.bytes()[3], 0x56);
}

// List B of 500 slots; slot 3 holds (1, 2, 3, 4, 5).
LayoutSave layout_lista(std::uint64_t m) {
  // The index takes 2 bytes and four columns take 500 each, so the total stays right for any m and
  // a case can shorten BlistM alone.
  return {2 + 4 * 500 + m,
          {{"ListIndexB", 1, 2, ""},
           {"BlistX", 500, 1, ""},
           {"BlistY", 500, 1, ""},
           {"BlistM", m, 1, ""},
           {"BlistT", 500, 1, ""},
           {"BlistS", 500, 1, ""}}};
}

TEST(ImagemSave, Listas) {
  EXPECT_EQ(save::nome_indice_lista(Lista::A), "ListIndexA");
  EXPECT_EQ(save::nome_indice_lista(Lista::R), "ListIndexR");
  EXPECT_EQ(save::nome_coluna_lista(Lista::B, 'S'), "BlistS");

  const LayoutSave l = layout_lista(500);
  ImagemSave im = imagem(l, Bytes(l.total_bytes, 0));
  // The value comes from the letter's place in "XYMTS", not from the loop order: X gets 1, Y 2, M
  // 3, T 4, S 5.
  for (char c : save::COLUNAS) {
    (*im.bloco_mut(save::nome_coluna_lista(Lista::B, c)))[3] =
        static_cast<std::uint8_t>(std::string_view("XYMTS").find(c) + 1);
  }
  EXPECT_EQ(im.capacidade_lista(Lista::B).value(), 500u);
  EXPECT_EQ(im.ler_lista_formigas(Lista::B, 3).value(), (save::EntradaFormiga{1, 2, 3, 4, 5}));
  EXPECT_EQ(im.ler_lista_formigas(Lista::B, 499).value(), save::EntradaFormiga{});
  EXPECT_EQ(im.ler_lista_formigas(Lista::B, 500).error(), "index 500 outside list B (500)");
  EXPECT_EQ(im.ler_indice_lista(Lista::B, 'T', 500, 3).value(), 4);
  EXPECT_EQ(im.ler_indice_lista(Lista::B, 'T', 400, 3).error(),
            "block BlistT has 500 bytes; expected 400");
  EXPECT_EQ(im.ler_indice_lista(Lista::B, 'T', 500, 500).error(), "index 500 outside list B (500)");
  EXPECT_EQ(im.capacidade_lista(Lista::A).error(), "block AlistX does not exist in the layout");
  EXPECT_EQ(im.ler_lista_formigas(Lista::R, 0).error(),
            "block RlistX does not exist in the layout");

  // Slot 0 exists in each column, yet the read fails because BlistM is shorter than the capacity
  // of 500.
  const LayoutSave curta = layout_lista(499);
  const ImagemSave im2 = imagem(curta, Bytes(curta.total_bytes, 0));
  EXPECT_EQ(im2.ler_lista_formigas(Lista::B, 0).error(),
            "block BlistM has 499 bytes; expected 500");
}

TEST(ImagemSave, Amarela) {
  const char* nomes[] = {"MeMode", "MePlane", "MeLocX", "MeLocY",
                         "MeType", "MeDir",   "MeEgg",  "MeBase"};
  LayoutSave l{16, {}};
  // Stored in another order than the reader takes them.
  for (int i = 7; i >= 0; --i) l.blocos.push_back({nomes[i], 1, 2, ""});
  // Name i was stored at position 7 - i, so its low byte lies at 2 * (7 - i): MeMode gets 1 at
  // offset 14 and MeBase gets 8 at offset 0.
  Bytes b(16);
  for (int i = 0; i < 8; ++i)
    b[2 * (7 - static_cast<std::size_t>(i))] = static_cast<std::uint8_t>(i + 1);
  const ImagemSave im = imagem(l, b);
  EXPECT_EQ(im.ler_amarela().value(), (save::ValoresAmarela{1, 2, 3, 4, 5, 6, 7, 8}));

  // Two values of 2 bytes make the block 4 long, and the total must grow from 16 to 18 or the
  // image would be refused before the read.
  l.blocos[0].count = 2;  // MeBase, read last
  l.total_bytes = 18;
  EXPECT_EQ(imagem(l, Bytes(18)).ler_amarela().error(), "block MeBase has 4 bytes; expected 2");
}

}  // namespace
