// The shared drawing pieces, pixel by pixel.

#include <gtest/gtest.h>

#include "core/dialogos/apoio.hpp"
#include "core/dialogos/pecas.hpp"

namespace {

namespace dg = engine::core::dialogos;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;

dg::Cores cores() {
  dg::Cores c;
  c.linha = 0;
  c.fundo = 15;
  c.titulo = 4;
  c.texto_titulo = 15;
  c.caixa_sistema = 7;
  c.texto = 1;
  c.claro = 14;
  c.escuro = 8;
  c.botao = 7;
  c.selecao = 4;
  c.texto_selecao = 15;
  return c;
}

// A row of the surface as text, one hexadecimal digit a pixel.
std::string linha(const Quadro& q, int y, int x0, int x1) {
  std::string s;
  for (int x = x0; x < x1; ++x) s += "0123456789ABCDEF"[*q.pixel(x, y) & 15];
  return s;
}

TEST(Pecas, MnemonicoSublinhaALetraUmaLinhaAbaixoDoAscendente) {
  // Glyphs 3 wide, 6 high, ascent 4: ink on rows 0..1 only.
  const auto f = teste_janelas::fonte_solida(6, 4, 2, [](char) { return 3; });
  struct Caso {
    const char* texto;
    std::string linha_5;  // y + ascent + 1
  };
  const Caso casos[] = {
      {"a&bc", "9991119999"},  // under b: x 3..5
      {"&abc", "1119999999"},
      {"abc", "9999999999"},
      {"abc&", "9999999999"},
  };
  for (const Caso& c : casos) {
    Quadro q = Quadro::novo(10, 8, 9);
    dg::escrever_mnemonico(q, f, 0, 0, c.texto, 1);
    EXPECT_EQ(linha(q, 5, 0, 10), c.linha_5) << c.texto;
    // The "&" is not drawn, and only the inked rows change.
    EXPECT_EQ(linha(q, 0, 0, 10), "1111111119") << c.texto;
    EXPECT_EQ(linha(q, 2, 0, 10), "9999999999");
  }
}

TEST(Pecas, BotaoGuardaOsCantosEOPadraoTemSegundoAnel) {
  const dg::Cores c = cores();
  for (const bool padrao : {false, true}) {
    Quadro q = Quadro::novo(12, 10, 9);
    dg::desenhar_botao(q, nullptr, c, {1, 1, 11, 9}, "x", padrao);
    EXPECT_EQ(q.pixel(1, 1), 9);
    EXPECT_EQ(q.pixel(10, 1), 9);
    EXPECT_EQ(q.pixel(1, 8), 9);
    EXPECT_EQ(q.pixel(10, 8), 9);
    EXPECT_EQ(q.pixel(2, 1), 0);
    EXPECT_EQ(q.pixel(1, 2), 0);
    EXPECT_EQ(q.pixel(2, 2), padrao ? 0 : 14);
    // The face's dark edges, two pixels, over the light band.
    EXPECT_EQ(q.pixel(padrao ? 8 : 9, 4), 8);
    EXPECT_EQ(q.pixel(padrao ? 7 : 8, 4), 8);
  }
}

TEST(Pecas, BarraDeTituloDeQualquerAltura) {
  const dg::Cores c = cores();
  for (const int altura : {12, 18, 30}) {
    Quadro q = Quadro::novo(60, 40, 9);
    dg::desenhar_barra_titulo(q, nullptr, c, {2, 3, 50, static_cast<std::int16_t>(3 + altura)},
                              "T");
    // The glyph at fixed offsets from the top-left, rows 7 to 10.
    EXPECT_EQ(q.pixel(2 + 2, 3 + 7), 0);
    EXPECT_EQ(q.pixel(2 + 14, 3 + 9), 0);
    EXPECT_EQ(q.pixel(2 + 3, 3 + 8), 14);
    EXPECT_EQ(q.pixel(2 + 13, 3 + 8), 14);
    EXPECT_EQ(q.pixel(2 + 3, 3 + 10), 8);
    EXPECT_EQ(q.pixel(2 + 15, 3 + 8), 8);
    EXPECT_EQ(q.pixel(2 + 16, 3 + 10), altura > 16 ? 7 : 4);
    EXPECT_EQ(q.pixel(2 + altura, 3 + 1), 0);  // the box's right edge
    EXPECT_EQ(q.pixel(2 + altura + 1, 3 + 1), 4);
    EXPECT_EQ(q.pixel(30, 3 + altura), 0);  // the line under the bar
    EXPECT_EQ(q.pixel(50, 3 + altura), 9);
  }
}

TEST(Pecas, BarraDeRolagemSemPolegarENosExtremos) {
  const dg::Cores c = cores();
  // A list of (0, 0, 30, 100), bar 17 wide: x 13..29.
  Quadro parada = Quadro::novo(30, 100, 9);
  dg::desenhar_barra_rolagem(parada, c, {0, 0, 30, 100}, 17, dg::EstadoRolagem{0, 0});
  // Disabled arrows: claro moved by one, then escuro; the track left as it was.
  int claro = 0, escuro = 0;
  for (int y = 0; y < 17; ++y)
    for (int x = 14; x < 29; ++x) {
      claro += parada.pixel(x, y) == 14 && y > 5;
      escuro += parada.pixel(x, y) == 8 && y >= 5 && y <= 11 && x > 15 && x < 27;
    }
  EXPECT_GT(claro, 0);
  EXPECT_EQ(escuro, 1 + 3 + 5 + 7 + 3 + 3 + 3);
  EXPECT_EQ(parada.pixel(20, 50), 9);

  for (const auto& [posicao, linha_esperada] :
       std::vector<std::pair<std::uint64_t, int>>{{0, 16}, {10, 83}}) {
    Quadro q = Quadro::novo(30, 100, 9);
    dg::desenhar_barra_rolagem(q, c, {0, 0, 30, 100}, 17, dg::EstadoRolagem{posicao, 10});
    // Position 0: the thumb's top line is the up button's closing line (y0 + w - 1); at the
    // maximum its bottom line is the down button's (y1 - w).
    EXPECT_EQ(linha(q, linha_esperada, 13, 30), std::string(17, '0')) << posicao;
    const int outra = posicao == 0 ? linha_esperada + 16 : linha_esperada - 16;
    EXPECT_EQ(linha(q, outra, 13, 30), std::string(17, '0')) << posicao;
  }
}

TEST(Pecas, RetanguloDeFocoSobreUmaLinhaRealcada) {
  dg::Cores c = cores();
  c.foco_selecao = 12;
  Quadro q = Quadro::novo(8, 4, 4);  // all `selecao`
  q.pixels[0] = 1;                   // an ink pixel at (0, 0)
  q.pixels[2] = 200;                 // an index above 15 at (2, 0)
  dg::retangulo_foco(q, c, {0, 0, 8, 4});
  EXPECT_EQ(q.pixel(0, 0), 14);   // 1 ^ 15
  EXPECT_EQ(q.pixel(2, 0), 200);  // kept
  EXPECT_EQ(q.pixel(4, 0), 12);   // selecao becomes foco_selecao
  EXPECT_EQ(q.pixel(1, 0), 4);    // odd x + y untouched
  EXPECT_EQ(q.pixel(2, 2), 4);    // inside untouched
  EXPECT_EQ(q.pixel(7, 1), 12);   // the right column
  dg::retangulo_foco(q, c, {0, 0, 8, 4});
  EXPECT_EQ(q.pixel(0, 0), 1);  // flipped back
  EXPECT_EQ(q.pixel(4, 0), 3);  // 12 ^ 15: once selecao, never again
  // Without foco_selecao, selecao becomes 11.
  c.foco_selecao.reset();
  Quadro r = Quadro::novo(2, 1, 4);
  dg::retangulo_foco(r, c, {0, 0, 2, 1});
  EXPECT_EQ(r.pixel(0, 0), 11);
}

TEST(Pecas, SetaComEsemBarra) {
  Quadro q = Quadro::novo(9, 10, 9);
  dg::desenhar_seta(q, 0, 0, 4, 0, true, true);
  EXPECT_EQ(linha(q, 0, 0, 9), "999000999");  // the stem on top when pointing down
  EXPECT_EQ(linha(q, 3, 0, 9), "900000009");
  EXPECT_EQ(linha(q, 6, 0, 9), "999909999");  // the apex at the bottom
  EXPECT_EQ(linha(q, 8, 0, 9), "900000009");  // the bar under it
  Quadro p = Quadro::novo(9, 10, 9);
  dg::desenhar_seta(p, 0, 1, 3, 0, false, false);
  EXPECT_EQ(linha(p, 1, 0, 9), "999909999");  // moved by one both ways
  EXPECT_EQ(linha(p, 9, 0, 9), "999999999");
}

}  // namespace
