#include "formats/bitmap.hpp"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::Bytes;
using engine::formats::bitmap::Bitmap;
using engine::formats::bitmap::decodificar;
using engine::formats::bitmap::decodificar_vec;

Bytes cabecalho(std::uint8_t codigo, std::uint16_t w, std::uint16_t h) {
  // Bytes 0-1 and 3-7 are not read: filled with noise on purpose.
  return {0x34,
          0x12,
          codigo,
          0xEE,
          0xEE,
          0xEE,
          0xEE,
          0xEE,
          static_cast<std::uint8_t>(w & 0xFF),
          static_cast<std::uint8_t>(w >> 8),
          static_cast<std::uint8_t>(h & 0xFF),
          static_cast<std::uint8_t>(h >> 8)};
}

Bytes plano(std::uint8_t codigo, std::uint16_t w, std::uint16_t h, const Bytes& pixels) {
  Bytes b = cabecalho(codigo, w, h);
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

// An LZSS stream of literals only: a flag byte 0xFF before every eight bytes.
Bytes literais(const Bytes& dados) {
  Bytes fluxo;
  for (std::size_t i = 0; i < dados.size(); ++i) {
    if (i % 8 == 0) fluxo.push_back(0xFF);
    fluxo.push_back(dados[i]);
  }
  return fluxo;
}

Bytes empacotado(std::uint16_t t, const Bytes& fluxo) {
  Bytes b = {0xFF, 0xFF, static_cast<std::uint8_t>(t & 0xFF), static_cast<std::uint8_t>(t >> 8)};
  b.insert(b.end(), fluxo.begin(), fluxo.end());
  return b;
}

// A packed object whose declared size T is the plain bitmap's length plus 4.
Bytes empacotar(const Bytes& plain) {
  return empacotado(static_cast<std::uint16_t>(plain.size() + 4), literais(plain));
}

// Rows of the image, top first, for readable comparisons.
std::vector<Bytes> linhas(const Bitmap& bm) {
  std::vector<Bytes> r;
  for (std::size_t y = 0; y < bm.altura; ++y) {
    const auto inicio = bm.pixels.begin() + static_cast<std::ptrdiff_t>(y * bm.largura);
    r.emplace_back(inicio, inicio + static_cast<std::ptrdiff_t>(bm.largura));
  }
  return r;
}

void verificar_resultado(const engine::Resultado<Bitmap>& r) {
  if (!r) {
    EXPECT_FALSE(r.error().empty());
    return;
  }
  ASSERT_EQ(r->pixels.size(), r->largura * r->altura);
  for (const std::uint8_t p : r->pixels) ASSERT_LE(p, 15);
}

// Planar, width 9: four planes of 2 bytes per row, top row first. The low 7 bits of each plane's
// second byte lie beyond pixel 8 and must be ignored.
const Bytes kPlanar = plano(4, 9, 2,
                            {
                                0xA1, 0xFF, 0x61, 0x00, 0x11, 0x00, 0x09, 0x80,  // top row
                                0x00, 0x00, 0x00, 0x80, 0x00, 0xFF, 0x00, 0x7F,  // bottom row
                            });
const std::vector<Bytes> kPlanarLinhas = {{1, 2, 3, 4, 8, 0, 0, 15, 9},
                                          {0, 0, 0, 0, 0, 0, 0, 0, 6}};

// Four bits, width 3: rows of 4 bytes, bottom row first, high nibble left.
const Bytes kQuatroBits = plano(2, 3, 2,
                                {
                                    0x12, 0x3F, 0xEE, 0xEE,  // bottom row
                                    0x45, 0x6A, 0xEE, 0xEE,  // top row
                                });
const std::vector<Bytes> kQuatroBitsLinhas = {{4, 5, 6}, {1, 2, 3}};

TEST(Bitmap, SmallerThanHeader) {
  for (std::size_t n = 0; n < 12; ++n) {
    const Bytes b(n, 0);
    const auto r = decodificar(b);
    ASSERT_FALSE(r) << n;
    EXPECT_EQ(r.error(), "bitmap smaller than the header");
  }
}

TEST(Bitmap, PlanarTopRowFirst) {
  const auto r = decodificar(kPlanar);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->largura, 9u);
  EXPECT_EQ(r->altura, 2u);
  EXPECT_EQ(linhas(*r), kPlanarLinhas);
}

TEST(Bitmap, FourBitsBottomRowFirstForEveryOtherCode) {
  for (const int codigo : {2, 3, 5, 6, 8, 0x80, 0xFF}) {
    Bytes b = kQuatroBits;
    b[2] = static_cast<std::uint8_t>(codigo);
    const auto r = decodificar(b);
    ASSERT_TRUE(r) << codigo << ": " << r.error();
    EXPECT_EQ(linhas(*r), kQuatroBitsLinhas) << codigo;
  }
}

TEST(Bitmap, OneBitPaddedAndUnpaddedRows) {
  // Width 10: unpadded rows of 2 bytes, padded rows of 4. Set bits become index 15.
  const std::vector<Bytes> esperado = {{15, 0, 0, 0, 0, 0, 0, 0, 0, 15},
                                       {0, 0, 0, 0, 0, 0, 0, 15, 15, 0}};
  struct Caso {
    Bytes pixels;
    const char* nome;
  };
  const std::vector<Caso> casos = {
      {{0x80, 0x40, 0x01, 0xBF}, "4 bytes: unpadded"},
      {{0x80, 0x40, 0x01, 0xBF, 0xFF, 0xFF, 0xFF}, "7 bytes: still unpadded"},
      {{0x80, 0x40, 0xFF, 0xFF, 0x01, 0xBF, 0xFF, 0xFF}, "8 bytes: padded"},
  };
  for (const std::uint8_t codigo : {std::uint8_t{0}, std::uint8_t{1}}) {
    for (const auto& c : casos) {
      const auto r = decodificar(plano(codigo, 10, 2, c.pixels));
      ASSERT_TRUE(r) << c.nome << ": " << r.error();
      EXPECT_EQ(linhas(*r), esperado) << "code " << codigo << ", " << c.nome;
    }
  }
}

TEST(Bitmap, ShortPixelDataNamesTheExpectedSize) {
  struct Caso {
    Bytes bytes;
    std::string mensagem;
  };
  const std::vector<Caso> casos = {
      {plano(4, 9, 2, Bytes(15, 0)), "bitmap 9x2: expected 16 bytes of pixels, got 15"},
      {plano(2, 3, 2, Bytes(7, 0)), "bitmap 3x2: expected 8 bytes of pixels, got 7"},
      // One bit: too short even for unpadded rows, so the padded size is shown.
      {plano(1, 10, 2, Bytes(3, 0)), "bitmap 10x2: expected 8 bytes of pixels, got 3"},
      {plano(0, 10, 2, {}), "bitmap 10x2: expected 8 bytes of pixels, got 0"},
      // Claimed sizes far beyond the data fail before any pixel buffer is made.
      {plano(4, 65535, 65535, Bytes(100, 0)),
       "bitmap 65535x65535: expected 2147450880 bytes of pixels, got 100"},
      {plano(1, 65535, 65535, Bytes(100, 0)),
       "bitmap 65535x65535: expected 536862720 bytes of pixels, got 100"},
      {plano(7, 65535, 65535, Bytes(100, 0)),
       "bitmap 65535x65535: expected 2147450880 bytes of pixels, got 100"},
  };
  for (const auto& c : casos) {
    const auto r = decodificar(c.bytes);
    ASSERT_FALSE(r) << c.mensagem;
    EXPECT_EQ(r.error(), c.mensagem);
  }
}

TEST(Bitmap, EmptyImages) {
  for (const std::uint8_t codigo : {std::uint8_t{0}, std::uint8_t{2}, std::uint8_t{4}}) {
    for (const auto& [w, h] : {std::pair{0, 0}, std::pair{0, 5}, std::pair{7, 0}}) {
      const auto r = decodificar(
          cabecalho(codigo, static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h)));
      ASSERT_TRUE(r) << r.error();
      EXPECT_EQ(r->largura, static_cast<std::size_t>(w));
      EXPECT_EQ(r->altura, static_cast<std::size_t>(h));
      EXPECT_TRUE(r->pixels.empty());
    }
  }
}

TEST(Bitmap, TrailingBytesAreIgnored) {
  for (const Bytes& base :
       {kPlanar, kQuatroBits, plano(1, 10, 2, {0x80, 0x40, 0xFF, 0xFF, 0x01, 0xBF, 0xFF, 0xFF})}) {
    Bytes longo = base;
    longo.insert(longo.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    const auto a = decodificar(base);
    const auto b = decodificar(longo);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->pixels, b->pixels);
  }
}

TEST(Bitmap, WidestRows) {
  // Width 65535: the last pixel lives in bit 1 of each plane's 8192nd byte.
  constexpr std::size_t kPlano = 8192;
  Bytes pixels(4 * kPlano, 0);
  for (std::size_t i = 0; i < kPlano; ++i) {
    pixels[i] = 0xFF;               // plane 0
    pixels[3 * kPlano + i] = 0xFF;  // plane 3
  }
  const auto r = decodificar(plano(4, 65535, 1, pixels));
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->pixels.size(), 65535u);
  EXPECT_EQ(r->pixels.front(), 9);
  EXPECT_EQ(r->pixels.back(), 9);
}

TEST(BitmapPacked, UnpacksToThePlainForm) {
  for (const Bytes& plain : {kPlanar, kQuatroBits}) {
    const auto r = decodificar(empacotar(plain));
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->pixels, decodificar(plain)->pixels);
  }
}

TEST(BitmapPacked, SmallDeclaredSizesGiveABareHeader) {
  // The stream would give a 5x5 header, but only T - 4 bytes of it are unpacked (none when T is
  // below 4), and the rest up to 12 bytes are zeros: an empty 0x0 image.
  const Bytes fluxo = literais({0, 0, 2, 0, 0, 0, 0, 0, 5, 0, 5, 0});
  for (const int t : {0, 3, 4, 10, 11}) {
    const auto r = decodificar(empacotado(static_cast<std::uint16_t>(t), fluxo));
    ASSERT_TRUE(r) << t << ": " << r.error();
    EXPECT_EQ(r->largura, 0u) << t;
    EXPECT_EQ(r->altura, 0u) << t;
  }
  // T below 4 reads no stream at all.
  const auto r = decodificar(empacotado(3, Bytes(8, 0x00)));
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(r->pixels.empty());
}

TEST(BitmapPacked, ExtendedWithZerosUpToT) {
  // Four bits 8x2 needs 8 bytes of pixels; only the bottom row is in the stream, and the 4 zero
  // bytes that bring the unpacked size from T - 4 up to T become the top row.
  const Bytes interno = plano(2, 8, 2, {0x12, 0x34, 0x56, 0x78});
  const auto r = decodificar(empacotado(20, literais(interno)));
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(linhas(*r), (std::vector<Bytes>{{0, 0, 0, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8}}));

  // With 3 bytes of pixels the zeros give 7: one short of two 4-byte rows.
  const Bytes curto = plano(2, 3, 2, {0x12, 0x34, 0x56});
  const auto e = decodificar(empacotado(19, literais(curto)));
  ASSERT_FALSE(e);
  EXPECT_EQ(e.error(), "bitmap 3x2: expected 8 bytes of pixels, got 7");
}

TEST(BitmapPacked, PackedInsideAnother) {
  const Bytes interno = empacotar(kQuatroBits);
  const auto r =
      decodificar(empacotado(static_cast<std::uint16_t>(interno.size() + 4), literais(interno)));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "packed bitmap inside another");
}

TEST(BitmapPacked, LzssErrorPassedUnchanged) {
  struct Caso {
    Bytes bytes;
    std::string mensagem;
  };
  const std::vector<Caso> casos = {
      // One group of 8 literals where 40 bytes are declared.
      {empacotado(44, literais(Bytes(8, 0))), "LZSS: input ended before the declared size"},
      // A flag byte announcing literals, and only 7 of them.
      {empacotado(44, {0xFF, 1, 2, 3, 4, 5, 6, 7}), "LZSS: truncated literal"},
      // Seven literals, then a reference with one of its two bytes.
      {empacotado(44, {0x7F, 1, 2, 3, 4, 5, 6, 7, 0x00}), "LZSS: truncated reference"},
  };
  for (const auto& c : casos) {
    const auto r = decodificar(c.bytes);
    ASSERT_FALSE(r) << c.mensagem;
    EXPECT_EQ(r.error(), c.mensagem);
  }
}

TEST(BitmapPacked, BackReferencesFromTheRing) {
  // A one-bit 32x1 header as literals, then its 4 pixel bytes as a reference to ring offset 0,
  // which still holds the spaces (0x20) the ring starts with.
  const Bytes fluxo = {0xFF, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,  // 8 literals
                       0x0F, 0x20, 0x00, 0x01, 0x00,                          // 4 literals
                       0x00, 0x01};  // reference: offset 0, length 4
  const auto r = decodificar(empacotado(20, fluxo));
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->largura, 32u);
  ASSERT_EQ(r->altura, 1u);
  for (std::size_t x = 0; x < 32; ++x) EXPECT_EQ(r->pixels[x], x % 8 == 2 ? 15 : 0) << x;
}

TEST(Bitmap, DecodeVecMatchesDecode) {
  for (const Bytes& b : {kPlanar, kQuatroBits, empacotar(kPlanar), Bytes(5, 0)}) {
    const auto a = decodificar(b);
    const auto v = decodificar_vec(b);
    ASSERT_EQ(a.has_value(), v.has_value());
    if (a) {
      EXPECT_EQ(a->pixels, v->pixels);
      EXPECT_EQ(a->largura, v->largura);
    } else {
      EXPECT_EQ(a.error(), v.error());
    }
  }
}

std::vector<Bytes> amostras() {
  return {kPlanar,
          kQuatroBits,
          plano(0, 10, 2, {0x80, 0x40, 0xFF, 0xFF, 0x01, 0xBF, 0xFF, 0xFF}),
          plano(1, 10, 2, {0x80, 0x40, 0x01, 0xBF}),
          empacotar(kPlanar),
          empacotar(kQuatroBits)};
}

TEST(BitmapRobustness, TruncatedAtEveryLength) {
  for (const Bytes& b : amostras()) {
    for (std::size_t n = 0; n <= b.size(); ++n) {
      // A fresh vector of exactly n bytes, so that ASan sees any read past it.
      const Bytes cortado(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n));
      verificar_resultado(decodificar(cortado));
    }
  }
}

TEST(BitmapRobustness, RandomByteFlips) {
  std::mt19937 gerador(12345);
  for (const Bytes& b : amostras()) {
    for (int i = 0; i < 3000; ++i) {
      Bytes m = b;
      const int trocas = 1 + static_cast<int>(gerador() % 4);
      for (int k = 0; k < trocas; ++k) {
        m[gerador() % m.size()] = static_cast<std::uint8_t>(gerador());
      }
      verificar_resultado(decodificar(m));
    }
  }
}

}  // namespace
