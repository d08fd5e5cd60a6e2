// Speech balloons: the text's lines and the balloon's size, the pieces placed by column and row,
// the text's place, clipping, and the picture of a balloon.

#include "core/baloes.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/paleta.hpp"
#include "fixture/dourados_png.hpp"
#include "fixture/fonte_de_teste.hpp"
#include "fixture/fonte_legivel.hpp"
#include "fixture/informacao.hpp"
#include "formats/png.hpp"

namespace {

namespace bl = engine::core::baloes;
using engine::Bytes;
using engine::formats::fonte::Fonte;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;

constexpr std::uint8_t kTinta = 1;
constexpr std::uint8_t kFundo = 2;
constexpr std::uint8_t kSuperficie = 9;

// 'H' 5 and 'i' 4 pixels wide ("Hi" is 9), every other character 3; solid ink.
Fonte fonte(std::uint16_t altura) {
  return teste_janelas::fonte_solida(altura, altura, altura, [](char c) -> std::size_t {
    return c == 'H' ? 5 : c == 'i' ? 4 : 3;
  });
}

Bytes b(std::string_view t) {
  return Bytes(t.begin(), t.end());
}

TEST(Baloes, Medir) {
  const Fonte f = fonte(7);
  const struct {
    std::string_view texto;
    std::vector<Bytes> linhas;
    std::int32_t largura, altura, altura_total;
  } casos[] = {
      {"Hi", {b("Hi")}, 4, 13, 21},  // max(3, (9 + 23) / 8)
      {"A\\nB", {b("A"), b("B")}, 3, 20, 29},
      {"A\nB", {b("A\nB")}, 4, 13, 21},  // a line-feed byte does not split (3 glyphs)
      {"Hi\\n", {b("Hi"), b("")}, 4, 20, 29},
      {"", {b("")}, 3, 13, 21},
      {"\\n\\n", {b(""), b(""), b("")}, 3, 27, 36},
      {"\\\\n", {b("\\"), b("")}, 3, 20, 29},
      {"HiHiHiHi", {b("HiHiHiHi")}, 7, 13, 21},  // (36 + 23) / 8
  };
  for (const auto& c : casos) {
    const auto m = bl::medir_texto(b(c.texto), f);
    EXPECT_EQ(m.linhas, c.linhas) << c.texto;
    EXPECT_EQ(m.largura, c.largura) << c.texto;
    EXPECT_EQ(m.altura_linha, 7) << c.texto;
    EXPECT_EQ(m.altura, c.altura) << c.texto;
    EXPECT_EQ(m.altura_total, c.altura_total) << c.texto;
  }
}

// Pieces that show where each one went: an ink pixel at column i of row 0 for piece i, and a
// middle piece whose second and third rows are ink at their left.
bl::Pecas pecas_marcadas() {
  const char* nomes[] = {"canto_sup_esq", "borda_cima", "canto_sup_dir", "borda_esq",
                         "centro",        "borda_dir",  "canto_inf_esq", "borda_baixo",
                         "canto_inf_dir", "cunha_esq"};
  bl::Pecas p;
  for (int i = 0; i < 10; ++i) {
    std::string linha(8, 'o');
    linha[static_cast<std::size_t>(i % 8)] = '#';
    p[nomes[i]] = {linha};
  }
  p["borda_esq"].push_back("#.......");
  p["borda_esq"].push_back("#.......");
  return p;
}

TEST(Baloes, Desenhar) {
  const Fonte f = fonte(7);
  const auto m = bl::medir_texto(b("Hi"), f);
  Quadro q = Quadro::novo(60, 40, kSuperficie);
  EXPECT_EQ(bl::desenhar(q, m, f, pecas_marcadas(), kTinta, kFundo, 10, 5), 1u);
  // Top row: corner at column 0, edge at 1 and 2, corner at 3 (four columns).
  EXPECT_EQ(q.pixel(10, 5), kTinta);
  EXPECT_EQ(q.pixel(18 + 1, 5), kTinta);
  EXPECT_EQ(q.pixel(26 + 1, 5), kTinta);
  EXPECT_EQ(q.pixel(34 + 2, 5), kTinta);
  EXPECT_EQ(q.pixel(42, 5), kSuperficie);
  // Middle row at 8 (13 = lh + 6 > 8), bottom row at 13, the tail over column 1 there.
  EXPECT_EQ(q.pixel(10 + 3, 13), kTinta);
  EXPECT_EQ(q.pixel(10, 14), kTinta);  // the middle piece's second row
  EXPECT_EQ(q.pixel(10 + 6, 18), kTinta);
  EXPECT_EQ(q.pixel(18 + 7, 18), kFundo) << "the tail's 'o' over the bottom edge's ink";
  EXPECT_EQ(q.pixel(18 + 1, 18), kTinta) << "the tail's ink";
  // The text at x + 8 + 3 (9 pixels, 7 short of 16), y + 6, in ink alone.
  EXPECT_EQ(q.pixel(20, 11), kSuperficie);
  EXPECT_EQ(q.pixel(21, 11), kTinta);
  EXPECT_EQ(q.pixel(29, 17), kTinta);
  EXPECT_EQ(q.pixel(30, 11), kSuperficie);
  const Quadro marcado = q;

  // lh + 6 <= 8: no middle row.
  const Fonte baixa = fonte(2);
  Quadro sem_meio = Quadro::novo(60, 40, kSuperficie);
  bl::desenhar(sem_meio, bl::medir_texto(b("Hi"), baixa), baixa, pecas_marcadas(), kTinta, kFundo,
               10, 5);
  EXPECT_EQ(sem_meio.pixel(10, 5 + 10), kSuperficie);
  const Fonte tres = fonte(3);
  Quadro com_meio = Quadro::novo(60, 40, kSuperficie);
  bl::desenhar(com_meio, bl::medir_texto(b("Hi"), tres), tres, pecas_marcadas(), kTinta, kFundo, 10,
               5);
  EXPECT_EQ(com_meio.pixel(10, 5 + 10), kTinta);

  // A missing piece is simply not drawn.
  auto faltando = pecas_marcadas();
  faltando.erase("borda_cima");
  Quadro q2 = Quadro::novo(60, 40, kSuperficie);
  bl::desenhar(q2, m, f, faltando, kTinta, kFundo, 10, 5);
  EXPECT_EQ(q2.pixel(19, 5), kSuperficie);
  EXPECT_EQ(q2.pixel(10, 5), kTinta);

  // Drawn again under a clip and half off the surface: the same pixels inside, none outside.
  for (const auto& [x, y] : {std::pair{10, 5}, {-20, -9}, {45, 30}}) {
    Quadro livre = Quadro::novo(60, 40, kSuperficie);
    bl::desenhar(livre, m, f, pecas_marcadas(), kTinta, kFundo, x, y);
    Quadro cortado = Quadro::novo(60, 40, kSuperficie);
    const Retangulo r{12, 7, 40, 20};
    cortado.recorte = r;
    bl::desenhar(cortado, m, f, pecas_marcadas(), kTinta, kFundo, x, y);
    for (std::int64_t yy = 0; yy < 40; ++yy) {
      for (std::int64_t xx = 0; xx < 60; ++xx) {
        const bool dentro = xx >= r.x0 && xx < r.x1 && yy >= r.y0 && yy < r.y1;
        ASSERT_EQ(cortado.pixel(xx, yy), dentro ? livre.pixel(xx, yy) : kSuperficie)
            << x << "," << y << " at " << xx << "," << yy;
      }
    }
  }
  EXPECT_EQ(q.pixels, marcado.pixels);
}

// Three columns: exactly one column of top edge, middle and bottom edge.
TEST(Baloes, TresColunas) {
  const Fonte f = fonte(7);
  const auto m = bl::medir_texto(b("A"), f);
  ASSERT_EQ(m.largura, 3);
  Quadro q = Quadro::novo(40, 30, kSuperficie);
  bl::desenhar(q, m, f, pecas_marcadas(), kTinta, kFundo, 0, 0);
  EXPECT_EQ(q.pixel(8 + 1, 0), kTinta);   // borda_cima in column 1
  EXPECT_EQ(q.pixel(16 + 2, 0), kTinta);  // canto_sup_dir in column 2
  EXPECT_EQ(q.pixel(16 + 1, 0), kFundo);
  EXPECT_EQ(q.pixel(24, 0), kSuperficie);
  EXPECT_EQ(q.pixel(8 + 4, 8), kTinta);  // centro in column 1
  EXPECT_EQ(q.pixel(16, 13), kTinta);    // canto_inf_dir in column 2
  // Absurd sizes are only walked where they can be seen.
  bl::TextoBalao enorme = m;
  enorme.largura = INT32_MAX;
  enorme.altura = INT32_MAX;
  Quadro grande = Quadro::novo(40, 30, kSuperficie);
  EXPECT_EQ(bl::desenhar(grande, enorme, f, pecas_marcadas(), kTinta, kFundo, -1000000, -1000000),
            1u);
  EXPECT_EQ(grande.pixel(0, 0), kFundo) << "a middle piece covers the corner";
}

TEST(Baloes, BalaoDourado) {
  const Fonte f = fixture::fonte_legivel();
  const auto m = bl::medir_texto(b("Hello, I am an ant!\\nFood is near."), f);
  EXPECT_EQ(m.linhas.size(), 2u);
  Quadro q = Quadro::novo(104, 48, 10);
  EXPECT_EQ(bl::desenhar(q, m, f, fixture::pecas_de_balao(), 0, 15, 4, 4), 2u);
  static constexpr std::array<std::array<std::uint8_t, 3>, 16> cores{{{0, 0, 0},
                                                                      {128, 0, 0},
                                                                      {0, 128, 0},
                                                                      {128, 128, 0},
                                                                      {0, 0, 128},
                                                                      {128, 0, 128},
                                                                      {0, 128, 128},
                                                                      {192, 192, 192},
                                                                      {128, 128, 128},
                                                                      {255, 0, 0},
                                                                      {0, 255, 0},
                                                                      {255, 255, 0},
                                                                      {0, 0, 255},
                                                                      {255, 0, 255},
                                                                      {0, 255, 255},
                                                                      {255, 255, 255}}};
  const engine::core::paleta::TabelaRgb paleta(cores.begin(), cores.end());
  const auto falta =
      fixture::diferenca_do_dourado(engine::formats::png::rgb_do_quadro(q, paleta), "balao");
  EXPECT_FALSE(falta) << *falta;
}

}  // namespace
