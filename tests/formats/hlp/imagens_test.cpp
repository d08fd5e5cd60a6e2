/*
 * Checks how pictures inside a help file become pixels: row order and palettes at each depth, the
 * four packings, the two decompressors alone, the error messages and the pixel budget. Most tests
 * build a picture with imagem and pass it to `ler`, which wraps it as bm3 in a minimal help file
 * and reads it back. The expected pixels are worked out by hand from the bytes. The budget test
 * instead reads two pictures from one file, because the budget object carries what is left from
 * one call to the next.
 */
#include "formats/hlp/imagens.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/hlp/escrita_hlp.hpp"
#include "formats/hlp/modelo.hpp"

namespace {

using namespace teste_hlp;
using hlp::Rgb;

constexpr Rgb kPreto{0, 0, 0};
// The three components differ, so a red and blue swap would show in the comparisons.
constexpr Rgb kA{10, 20, 30};
constexpr Rgb kB{200, 100, 50};

hlp::ArquivoHlp com_imagens(const Internos& imagens) {
  Internos internos{{"|SYSTEM", dados_system(15, "T")}};
  internos.insert(internos.end(), imagens.begin(), imagens.end());
  return arquivo_de(arquivo_simples(internos));
}

Resultado<hlp::ImagemHlp> ler(const Bytes& bm3) {
  // The name and the number must agree: reading picture 3 looks for bm3, and the expected messages
  // begin with that name.
  return hlp::ler_imagem(com_imagens({{"bm3", bm3}}), 3);
}

TEST(HlpImagens, LinhasDeBaixoParaCimaEmUmQuatroEOitoBits) {
  // 1 bit, 10 wide: rows of 4 bytes; the top output row is the last row of the data.
  auto um = ler(imagem({.bits = 1,
                        .largura = 10,
                        .altura = 2,
                        .paleta = {kA, kB},
                        .dados = {0x80, 0x40, 0xEE, 0xEE, 0xFF, 0xC0, 0, 0}}));
  ASSERT_TRUE(um) << um.error();
  std::vector<Rgb> esperado(20, kB);
  // The lower output row comes from 80 40: the highest bit is the leftmost pixel, so x = 0 and x =
  // 9 are set. Ten bits need two bytes, padded to four, and the EE EE padding must not show.
  for (int x = 0; x < 10; ++x) esperado[10 + x] = (x == 0 || x == 9) ? kB : kA;
  EXPECT_EQ(um->pixels, esperado);
  EXPECT_EQ(um->largura, 10U);

  // 4 bits with 5 colours used: values 5 to 15 are black.
  auto quatro = ler(imagem({.bits = 4,
                            .largura = 3,
                            .altura = 1,
                            .cores_usadas = 5,
                            .paleta = {kA, kB, kA, kB, kA},
                            .dados = {0x14, 0xF0, 0, 0}}));
  ASSERT_TRUE(quatro) << quatro.error();
  // The high half of a byte comes first: 0x14 gives values 1 and 4, and 0xF0 gives 15, which lies
  // past the five colours.
  EXPECT_EQ(quatro->pixels, (std::vector<Rgb>{kB, kA, kPreto}));

  // 4 bits with none given: a palette of 16.
  std::vector<std::array<std::uint8_t, 3>> dezesseis(16, kA);
  dezesseis[15] = kB;
  auto todas = ler(imagem(
      {.bits = 4, .largura = 2, .altura = 1, .paleta = dezesseis, .dados = {0xF0, 0, 0, 0}}));
  ASSERT_TRUE(todas) << todas.error();
  // Value 15 finds its colour only if a count of zero is read as all 16 entries.
  EXPECT_EQ(todas->pixels, (std::vector<Rgb>{kB, kA}));

  // 8 bits; a row the data does not hold whole (here the top one) takes value 0.
  const auto oito_bits = [](Bytes dados) {
    return ler(imagem({.bits = 8,
                       .largura = 2,
                       .altura = 2,
                       .cores_usadas = 2,
                       .paleta = {kA, kB},
                       .dados = std::move(dados)}));
  };
  auto oito = oito_bits({1, 0, 0, 0, 0, 1, 0, 0});
  ASSERT_TRUE(oito) << oito.error();
  EXPECT_EQ(oito->pixels, (std::vector<Rgb>{kA, kB, kB, kA}));
  // Only the last padding byte is gone and both pixels of that row are present, yet the row still
  // counts as missing.
  auto curta = oito_bits({1, 0, 0, 0, 0, 1, 0});
  ASSERT_TRUE(curta) << curta.error();
  EXPECT_EQ(curta->pixels, (std::vector<Rgb>{kA, kA, kB, kA}));
  // A zero width is a valid picture without pixels, not an error.
  auto vazia =
      ler(imagem({.bits = 8, .largura = 0, .altura = 5, .cores_usadas = 1, .paleta = {kA}}));
  ASSERT_TRUE(vazia) << vazia.error();
  EXPECT_TRUE(vazia->pixels.empty());
}

TEST(HlpImagens, Empacotamentos) {
  // The fourth byte of each row is padding. The top output row is 0 1 1 and the lower one 1 0 1,
  // as `esperado` lists them.
  const Bytes linhas = {1, 0, 1, 0, 0, 1, 1, 1};  // two rows of 3 pixels, 4 bytes each
  const std::vector<Rgb> esperado = {kA, kB, kB, kB, kA, kB};
  // Run-length: 01 01, then a copy of 02 01 00, then 03 runs of 01.
  const Bytes rle = {0x01, 0x01, 0x83, 0x00, 0x01, 0x00, 0x01, 0x00, 0x03, 0x01};
  // LZ77 of the run-length bytes: all literals, flag bytes of 0.
  Bytes lz;
  for (std::size_t i = 0; i < rle.size(); ++i) {
    // One flag byte covers eight items, so the 10 run-length bytes become 12: a flag, eight
    // literals, a flag, two literals.
    if (i % 8 == 0) lz.push_back(0);
    lz.push_back(rle[i]);
  }
  Bytes lz_linhas = {0x00};
  lz_linhas.insert(lz_linhas.end(), linhas.begin(), linhas.end());
  const struct {
    std::uint8_t empacotamento;
    Bytes dados;
  } casos[] = {{0, linhas}, {1, rle}, {2, lz_linhas}, {3, lz}};
  for (const auto& c : casos) {
    auto r = ler(imagem({.empacotamento = c.empacotamento,
                         .largura = 3,
                         .altura = 2,
                         .cores_usadas = 2,
                         .paleta = {kA, kB},
                         .dados = c.dados}));
    // The braces convert the packing to int, since a std::uint8_t would print as a character.
    ASSERT_TRUE(r) << int{c.empacotamento} << ": " << r.error();
    EXPECT_EQ(r->pixels, esperado) << int{c.empacotamento};
  }
}

TEST(HlpImagens, Descompressao) {
  EXPECT_EQ(hlp::descomprimir_lz77(Bytes{0x00, 0x41, 0x42}), (Bytes{0x41, 0x42}));
  // The first item is a copy, but nothing has been written yet to copy from, so the output stays
  // empty.
  EXPECT_TRUE(hlp::descomprimir_lz77(Bytes{0x01, 0x00, 0x00}).empty());
  // Flag 0x04 marks the third item as a pair. 00 30 means a length of 3 + 3 = 6 and a distance of
  // 0 + 1 = 1, so the copy reads bytes it has just written and repeats 0x42.
  EXPECT_EQ(hlp::descomprimir_lz77(Bytes{0x04, 0x41, 0x42, 0x00, 0x30}),
            (Bytes{0x41, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42}));
  // A pair whose second byte is missing stops there.
  EXPECT_EQ(hlp::descomprimir_lz77(Bytes{0x02, 0x41, 0x00}), (Bytes{0x41}));
  // The last copy is cut at the limit.
  EXPECT_EQ(hlp::descomprimir_lz77(Bytes{0x04, 0x41, 0x42, 0x00, 0x30}, 5),
            (Bytes{0x41, 0x42, 0x42, 0x42, 0x42}));
  // Below 0x80 the code is a run length; with the high bit set, the low seven bits count bytes to
  // copy as they are.
  EXPECT_EQ(hlp::descomprimir_rle(Bytes{0x03, 0x41, 0x82, 0x42, 0x43}),
            (Bytes{0x41, 0x41, 0x41, 0x42, 0x43}));
  // A copy short of bytes, a run without its byte.
  EXPECT_EQ(hlp::descomprimir_rle(Bytes{0x85, 0x41, 0x42}), (Bytes{0x41, 0x42}));
  // Parentheses, not braces: the expected value is 65 bytes of 2, the run that 0x41 asks for. The
  // final 0x03 adds nothing.
  EXPECT_EQ(hlp::descomprimir_rle(Bytes{0x41, 0x02, 0x03}), Bytes(0x41, 0x02));
  // The limit of 130 leaves room for the first run of 127 and three bytes of the second.
  Bytes cortada(127, 1);
  cortada.insert(cortada.end(), 3, 2);
  EXPECT_EQ(hlp::descomprimir_rle(Bytes{0x7F, 0x01, 0x7F, 0x02}, 130), cortada);
}

TEST(HlpImagens, Erros) {
  Bytes magia = imagem({.largura = 1, .altura = 1});
  magia[1] = 0x50;
  const Bytes boa = imagem({.bits = 8,
                            .largura = 1,
                            .altura = 1,
                            .cores_usadas = 1,
                            .paleta = {kA},
                            .dados = {0, 0, 0, 0}});
  // Byte 4 is the low byte of the picture's offset. Set to the file's size, it points just past
  // the end; this works while `boa` is shorter than 256 bytes.
  Bytes q_fora = boa;
  q_fora[4] = static_cast<std::uint8_t>(boa.size());
  struct Caso {
    Bytes dados;
    std::string mensagem;
  };
  // The prefixes of `boa` end inside successive parts of the file, so a layout change in imagem
  // shifts what they test. The picture of 4097 x 1 has few pixels, which shows that each side has
  // a limit; 4096 is accepted in OrcamentoPorArquivo.
  const std::vector<Caso> casos = {
      {Bytes{0x6C}, "HLP truncated"},
      {magia, "bm3: not MRB/SHG"},
      {Bytes(boa.begin(), boa.begin() + 7), "HLP truncated"},
      {q_fora, "HLP truncated"},
      {Bytes(boa.begin(), boa.begin() + 9), "HLP truncated"},
      {imagem({.tipo = 7}), "bm3: picture type 7 not supported"},
      {Bytes(boa.begin(), boa.begin() + 16), "HLP truncated"},
      // The palette's last entry without its red byte.
      {Bytes(boa.begin(), boa.end() - 6), "HLP truncated"},
      {imagem({.bits = 8,
               .largura = 1,
               .altura = 1,
               .cores_usadas = 1,
               .paleta = {kA},
               .dados = {1},
               .empacotado = 2}),
       "bm3: data outside the file"},
      {imagem({.empacotamento = 4, .largura = 1, .altura = 1, .cores_usadas = 1, .paleta = {kA}}),
       "bm3: packing 4"},
      {imagem({.bits = 24, .largura = 1, .altura = 1, .cores_usadas = 2, .paleta = {kA, kB}}),
       "bm3: 24 bits per pixel (type 6) not supported"},
      {imagem({.tipo = 5, .bits = 8, .largura = 1, .altura = 1}),
       "bm3: 8 bits per pixel (type 5) not supported"},
      {imagem({.bits = 1, .largura = 4097, .altura = 1, .paleta = {kA, kB}}),
       "bm3: picture too large"},
      {imagem({.bits = 1, .largura = 30000, .altura = 30000, .paleta = {kA, kB}}),
       "bm3: picture too large"},
  };
  for (const auto& c : casos) EXPECT_EQ(erro(ler(c.dados)), c.mensagem) << c.mensagem;
  EXPECT_EQ(erro(hlp::ler_imagem(com_imagens({}), 9)), "internal file bm9 does not exist");
}

TEST(HlpImagens, OrcamentoPorArquivo) {
  // One data row of ones (512 bytes), the bottom one; the others are missing.
  const Bytes grande =
      imagem({.empacotamento = 1,
              .bits = 1,
              .largura = 4096,
              .altura = 4096,
              .paleta = {kA, kB},
              .dados = {0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x04, 0xFF}});
  const hlp::ArquivoHlp a = com_imagens({{"bm1", grande}, {"bm2", grande}});
  // Enough for one picture of 16,777,216 pixels and 100 more, so the second cannot fit.
  hlp::OrcamentoImagens orcamento{.pixels = 4096 * 4096 + 100};
  auto primeira = hlp::ler_imagem_indexada(a, 1, orcamento);
  ASSERT_TRUE(primeira) << primeira.error();
  // The charge is width x height, even though the data holds a single row.
  EXPECT_EQ(orcamento.pixels, 100U);
  // The first value belongs to the missing top row and reads as 0; the last belongs to the stored
  // bottom row.
  EXPECT_EQ(primeira->valores[0], 0);
  EXPECT_EQ(primeira->valores.back(), 1);
  EXPECT_EQ(erro(hlp::ler_imagem_indexada(a, 2, orcamento)), "bm2: picture too large");
}

}  // namespace
