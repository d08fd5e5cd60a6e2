// Bitmaps and tiles written by the fixture decode to the pictures they were written from.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixture/imagens.hpp"
#include "formats/bitmap.hpp"
#include "formats/tiles.hpp"

namespace {

namespace bitmap = engine::formats::bitmap;
namespace tiles = engine::formats::tiles;
using fixture::Imagem;

// A picture of indices 0 and 15 only, for the one-bit layout.
Imagem preto_e_branco(std::size_t w, std::size_t h, std::uint32_t semente) {
  auto img = fixture::imagem_de_teste(w, h, semente, 2);
  // With a last argument of 2 the generator is asked for indices 0 and 1, and multiplying by 15
  // turns them into 0 and 15.
  for (auto& p : img.pixels) p = static_cast<std::uint8_t>(p * 15);
  return img;
}

// Ties a writer to a generator of pictures that its format can hold, so a test can loop over the
// formats without knowing their limits. The name only labels failures.
struct Layout {
  std::string nome;
  std::function<Imagem(std::size_t, std::size_t, std::uint32_t)> imagem;
  std::function<engine::Bytes(const Imagem&, const fixture::OpcoesBitmap&)> escrever;
  // Unpadded one-bit rows are told apart by the data's length alone, so they take no extra bytes.
  bool aceita_cauda = true;
};

// An entry that leaves out the last member keeps aceita_cauda at true; only the unpadded one-bit
// entry passes false. A format added here joins the loops over layouts() in the tests below.
std::vector<Layout> layouts() {
  auto colorida = [](std::size_t w, std::size_t h, std::uint32_t s) {
    return fixture::imagem_de_teste(w, h, s);
  };
  return {
      {"planar", colorida,
       [](const Imagem& i, const fixture::OpcoesBitmap& o) {
         return fixture::bitmap_planar(i, o);
       }},
      {"um bit 0", preto_e_branco,
       [](const Imagem& i, const fixture::OpcoesBitmap& o) {
         return fixture::bitmap_um_bit(i, 0, true, o);
       }},
      {"um bit 1", preto_e_branco,
       [](const Imagem& i, const fixture::OpcoesBitmap& o) {
         return fixture::bitmap_um_bit(i, 1, true, o);
       }},
      {"um bit sem preenchimento", preto_e_branco,
       [](const Imagem& i, const fixture::OpcoesBitmap& o) {
         return fixture::bitmap_um_bit(i, 0, false, o);
       },
       false},
      {"quatro bits 2", colorida,
       [](const Imagem& i, const fixture::OpcoesBitmap& o) {
         return fixture::bitmap_quatro_bits(i, 2, o);
       }},
      {"quatro bits 3", colorida,
       [](const Imagem& i, const fixture::OpcoesBitmap& o) {
         return fixture::bitmap_quatro_bits(i, 3, o);
       }},
      {"quatro bits 255", colorida,
       [](const Imagem& i, const fixture::OpcoesBitmap& o) {
         return fixture::bitmap_quatro_bits(i, 255, o);
       }},
  };
}

void espera_imagem(const engine::Resultado<bitmap::Bitmap>& r, const Imagem& esperada,
                   const std::string& caso) {
  // A failed ASSERT leaves only this helper, so the caller goes on with its next case. It has to
  // come first because the lines below dereference r.
  ASSERT_TRUE(r.has_value()) << caso << ": " << r.error();
  EXPECT_EQ(r->largura, esperada.largura) << caso;
  EXPECT_EQ(r->altura, esperada.altura) << caso;
  EXPECT_EQ(r->pixels, esperada.pixels) << caso;
}

// Widths around the byte and 4-byte row boundaries, with padding bits set to 1 and bytes after the
// last row, so that a reader which reads past a row's pixels or mixes up the row order shows it.
TEST(ImagensFixture, CadaLayoutDecodificaParaOsPixelsEscritos) {
  // At one bit a pixel, 32 pixels fill 4 bytes and 33 start a fifth; at four bits the same step
  // falls between 8 and 9.
  const std::size_t larguras[] = {1, 2, 3, 7, 8, 9, 15, 16, 17, 31, 32, 33, 40, 63};
  const std::size_t alturas[] = {1, 2, 5};
  for (const auto& layout : layouts()) {
    for (auto w : larguras) {
      for (auto h : alturas) {
        // The height stays below 31, so each size gets its own seed: 8x2 gives 8 * 31 + 2 = 250.
        // Both padding values reuse the picture, so the padding must not change the result.
        auto img = layout.imagem(w, h, static_cast<std::uint32_t>(w * 31 + h));
        for (std::uint8_t enchimento : {std::uint8_t{0x00}, std::uint8_t{0xFF}}) {
          fixture::OpcoesBitmap opcoes;
          opcoes.marca = 0x1234;
          opcoes.preenchimento = enchimento;
          if (layout.aceita_cauda) opcoes.cauda = {0xEE, 0xDD, 0xCC};
          auto caso = fmt::format("{} {}x{} pad {:#x}", layout.nome, w, h, enchimento);
          // Each entry point is compared with the picture itself, not with the other one, so a
          // mistake common to both still shows.
          espera_imagem(bitmap::decodificar(layout.escrever(img, opcoes)), img, caso);
          espera_imagem(bitmap::decodificar_vec(layout.escrever(img, opcoes)), img, caso + " vec");
        }
      }
    }
  }
}

TEST(ImagensFixture, FormaEmpacotadaDecodificaParaOsPixelsEscritos) {
  for (const auto& layout : layouts()) {
    // The first pair spells out its type so that the element type of the list can be deduced; a
    // bare {9, 4} could not give it.
    for (auto [w, h] : {std::pair<std::size_t, std::size_t>{1, 1}, {9, 4}, {33, 7}, {64, 40}}) {
      auto img = layout.imagem(w, h, static_cast<std::uint32_t>(w + 7 * h));
      auto plano = layout.escrever(img, {});
      auto caso = fmt::format("{} {}x{} packed", layout.nome, w, h);
      // The packed bytes go to the same decodificar as the plain ones, so the reader has to
      // recognise the form by itself.
      espera_imagem(bitmap::decodificar(fixture::empacotar_bitmap(plano)), img, caso);
    }
  }
  // Long runs, which a packer turns into back-references.
  Imagem listras{48, 30, engine::Bytes(std::size_t{48} * 30)};
  for (std::size_t i = 0; i < listras.pixels.size(); ++i) {
    // i / 48 is the row, and dividing by 3 groups rows into bands: pixel 143 lies in row 2 and
    // gets 0, pixel 144 starts row 3 and gets 1. Thirty rows use indices 0 to 9.
    listras.pixels[i] = static_cast<std::uint8_t>((i / 48 / 3) % 16);
  }
  auto plano = fixture::bitmap_planar(listras);
  auto empacotado = fixture::empacotar_bitmap(plano);
  ASSERT_LT(empacotado.size(), plano.size() / 2) << "the stream should hold back-references";
  espera_imagem(bitmap::decodificar(empacotado), listras, "stripes packed");
}

TEST(ImagensFixture, ImagensVaziasDecodificam) {
  // Having no pixels does not mean having no size: 0x5 and 7x0 must come back with their own width
  // and height.
  for (auto [w, h] : {std::pair<std::size_t, std::size_t>{0, 0}, {0, 5}, {7, 0}}) {
    Imagem vazia{w, h, {}};
    for (const auto& layout : layouts()) {
      auto caso = fmt::format("{} {}x{}", layout.nome, w, h);
      espera_imagem(bitmap::decodificar(layout.escrever(vazia, {})), vazia, caso);
    }
  }
}

TEST(ImagensFixture, TileDesempacotaParaOsPixelsEscritos) {
  for (std::uint32_t semente = 0; semente < 8; ++semente) {
    auto img = fixture::imagem_de_teste(16, 16, semente);
    auto bytes = fixture::tile(img);
    // 16 * 16 pixels at four bits each take 128 bytes. The test must stop here on any other size,
    // because the fixed-size span below does not check the length it is given.
    ASSERT_EQ(bytes.size(), 128u);
    auto t = tiles::desempacotar_tile(std::span<const std::uint8_t, 128>(bytes.data(), 128));
    // Passing both end iterators makes std::equal fail on a different length too.
    EXPECT_TRUE(std::equal(t.begin(), t.end(), img.pixels.begin(), img.pixels.end()))
        << "seed " << semente;
  }
}

TEST(ImagensFixture, TilesetsDesempacotamEmOrdemEComPreenchimento) {
  std::vector<Imagem> cheio;
  for (std::uint32_t i = 0; i < 128; ++i)
    cheio.push_back(fixture::imagem_de_teste(16, 16, 100 + i));
  std::vector<Imagem> curto;
  for (std::uint32_t i = 0; i < 3; ++i) curto.push_back(fixture::imagem_de_teste(16, 16, 900 + i));

  // A short set comes first, so the second set is found in its place only if the 3 tiles before it
  // were filled up to 128.
  std::vector<engine::Bytes> partes = {fixture::tileset(curto), fixture::tileset(cheio),
                                       fixture::tileset(std::span(cheio).first(1))};
  auto r = tiles::desempacotar_tilesets(partes);
  ASSERT_TRUE(r.has_value()) << r.error();
  // Each set unpacks to 128 tiles of 256 pixels, 32768 bytes. tile_em does unchecked iterator
  // arithmetic and relies on this size.
  ASSERT_EQ(r->size(), 3u * 32768u);
  // Copies tile t of set s out of the joined pixels: tile 2 of set 1 starts at (128 + 2) * 256 =
  // 33280.
  auto tile_em = [&](std::size_t s, std::size_t t) {
    return engine::Bytes(r->begin() + static_cast<std::ptrdiff_t>((s * 128 + t) * 256),
                         r->begin() + static_cast<std::ptrdiff_t>((s * 128 + t + 1) * 256));
  };
  // The tiles that a short set lacks are expected to be filled with index 13.
  const engine::Bytes treze(256, 13);
  for (std::size_t t = 0; t < 128; ++t) {
    EXPECT_EQ(tile_em(0, t), t < 3 ? curto[t].pixels : treze) << "set 0 tile " << t;
    EXPECT_EQ(tile_em(1, t), cheio[t].pixels) << "set 1 tile " << t;
    EXPECT_EQ(tile_em(2, t), t < 1 ? cheio[0].pixels : treze) << "set 2 tile " << t;
  }
}

// Cut at every length and with random bytes changed, every written object goes through its reader
// with a value or an error; a value is always a whole picture of palette indices.
TEST(ImagensFixture, BytesCortadosOuAlteradosNaoQuebramOLeitor) {
  std::vector<engine::Bytes> amostras;
  for (const auto& layout : layouts()) {
    // A width of 19 ends one-bit rows in the middle of a byte: 19 bits take 3 bytes and leave 5
    // bits over.
    auto img = layout.imagem(19, 6, 5);
    amostras.push_back(layout.escrever(img, {}));
    amostras.push_back(fixture::empacotar_bitmap(layout.escrever(img, {})));
  }
  auto confere = [](const engine::Bytes& b) {
    auto r = bitmap::decodificar(b);
    if (!r) return;
    ASSERT_EQ(r->pixels.size(), r->largura * r->altura);
    for (auto p : r->pixels) ASSERT_LE(p, 15);
  };
  // A fixed seed makes a failing round repeat.
  std::mt19937 gerador(42);
  for (const auto& amostra : amostras) {
    // Both ends count: n = 0 is the empty input and n = size() is the whole sample.
    for (std::size_t n = 0; n <= amostra.size(); ++n) {
      confere(engine::Bytes(amostra.begin(), amostra.begin() + static_cast<std::ptrdiff_t>(n)));
    }
    for (int i = 0; i < 300; ++i) {
      auto b = amostra;
      // Makes 1 to 4 writes. Two can hit the same byte, or write the value already there, so a
      // round may change less.
      auto trocas = 1 + gerador() % 4;
      for (unsigned k = 0; k < trocas; ++k) {
        b[gerador() % b.size()] = static_cast<std::uint8_t>(gerador());
      }
      confere(b);
    }
  }

  std::vector<Imagem> ts;
  for (std::uint32_t i = 0; i < 4; ++i) ts.push_back(fixture::imagem_de_teste(16, 16, i));
  auto set = fixture::tileset(ts);
  for (std::size_t n = 0; n <= set.size(); ++n) {
    std::vector<engine::Bytes> partes = {
        engine::Bytes(set.begin(), set.begin() + static_cast<std::ptrdiff_t>(n))};
    auto r = tiles::desempacotar_tilesets(partes);
    // Four tiles make 512 bytes, so the cuts at 128, 256, 384 and 512 succeed: a part must hold
    // whole tiles, and at least one.
    EXPECT_EQ(r.has_value(), n > 0 && n % 128 == 0) << n;
    if (r) {
      // However many tiles the cut leaves, the set is still filled up to 128.
      EXPECT_EQ(r->size(), 32768u);
    }
  }
}

}  // namespace
