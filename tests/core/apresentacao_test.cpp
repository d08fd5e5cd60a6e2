// The presentation's geometry, border rectangles, picture destination and mouse mapping.

#include "core/apresentacao.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace video = engine::core::video;
using engine::core::moldura::ConfigMolduraPrincipal;
using engine::core::moldura::EstadoTesteClique;
using engine::core::moldura::GeometriaVideo;
using video::MedidasJanela;
using video::Ponto;
using video::RetanguloSaida;
using video::Tamanho;

// Builds measurements whose output size equals the window size, so the pixel ratio is 1. The
// maximized flag, position and usable area keep their defaults, and tests that need them set them
// afterwards.
MedidasJanela janela(int largura, int altura) {
  MedidasJanela m;
  m.janela = {largura, altura};
  m.saida = m.janela;
  return m;
}

// Each row is computed from its own measurements and compared field by field, with its name
// printed on failure. Two more calls after the table cover an output size that is absent and sizes
// of zero.
TEST(Geometria, EscalaPosicaoEAreaUtil) {
  struct Caso {
    std::string nome;
    std::uint32_t vw, vh;
    int borda;
    bool inteira;
    MedidasJanela medidas;
    float escala, imagem_x, imagem_y, inset_x, inset_y, disponivel_x, disponivel_y, razao;
  };
  // An empty position or usable area stands for one that could not be read; the row with no
  // position expects insets of 0 and the whole window available.
  auto maximizada = [](std::optional<Ponto> posicao, std::optional<RetanguloSaida> util,
                       Tamanho tamanho) {
    MedidasJanela m = janela(tamanho.largura, tamanho.altura);
    m.maximizada = true;
    m.posicao = posicao;
    m.area_util = util;
    return m;
  };
  // The window is 650 x 540 units and its output 1300 x 1080 pixels. The scale and offsets
  // expected are those of the first row, so the geometry is in output pixels and only the ratio
  // differs.
  auto razao_2 = [] {
    MedidasJanela m = janela(650, 540);
    m.saida = Tamanho{1300, 1080};
    return m;
  };
  auto sem_saida = [] {
    MedidasJanela m = janela(1300, 1080);
    m.saida.reset();
    return m;
  };
  // The border counts in the fit: 640 + 2 * 4 = 648 and 520 + 2 * 4 = 528. Width is the tighter
  // side here, 1300 / 648 = 2.006 against 1080 / 528 = 2.045.
  const float fitted = 1300.0f / 648.0f;
  // Height is the tighter side here, 400 / 528 = 0.758 against 500 / 648 = 0.772. Integer scaling
  // still gives this fraction, since a whole factor below 1 would be 0.
  const float pequena = 400.0f / 528.0f;
  // Offsets centre the picture and round down: at scale 2, (1300 - 1280) / 2 = 10, and in the
  // small window (500 - 484.85) / 2 = 7.58 gives 7. When maximized, the inset is added first: with
  // the taskbar on top, y is 40 + (1040 - 960) / 2 = 80, and for the window at -8, x is 8 + (1920
  // - 1280) / 2 = 328.
  const std::vector<Caso> casos{
      {"integer", 640, 520, 4, true, janela(1300, 1080), 2, 10, 20, 0, 0, 1300, 1080, 1},
      {"fitted", 640, 520, 4, false, janela(1300, 1080), fitted, 8, 18, 0, 0, 1300, 1080, 1},
      {"smaller than the picture", 640, 520, 4, true, janela(500, 400), pequena, 7, 3, 0, 0, 500,
       400, 1},
      {"maximized, taskbar on top", 640, 480, 0, true,
       maximizada(Ponto{0, 0}, RetanguloSaida{0, 40, 1920, 1040}, {1920, 1080}), 2, 320, 80, 0, 40,
       1920, 1040, 1},
      {"maximized, usable area unknown", 640, 480, 0, true,
       maximizada(std::nullopt, RetanguloSaida{0, 40, 1920, 1040}, {1920, 1080}), 2, 320, 60, 0, 0,
       1920, 1080, 1},
      {"maximized, window past the usable area", 640, 480, 0, true,
       maximizada(Ponto{-8, -8}, RetanguloSaida{0, 0, 1920, 1040}, {1936, 1096}), 2, 328, 48, 8, 8,
       1920, 1040, 1},
      {"pixel ratio 2", 640, 520, 4, true, razao_2(), 2, 10, 20, 0, 0, 1300, 1080, 2},
  };
  for (const auto& c : casos) {
    const auto g = video::calcular_geometria(c.borda, c.vw, c.vh, c.inteira, c.medidas);
    // The scale may be a fraction, so it is compared with a tolerance; the other expected values
    // are whole numbers and compare exactly.
    EXPECT_FLOAT_EQ(g.escala, c.escala) << c.nome;
    EXPECT_EQ(g.imagem_x, c.imagem_x) << c.nome;
    EXPECT_EQ(g.imagem_y, c.imagem_y) << c.nome;
    EXPECT_EQ(g.inset_x, c.inset_x) << c.nome;
    EXPECT_EQ(g.inset_y, c.inset_y) << c.nome;
    EXPECT_EQ(g.disponivel_x, c.disponivel_x) << c.nome;
    EXPECT_EQ(g.disponivel_y, c.disponivel_y) << c.nome;
    EXPECT_EQ(g.razao_x, c.razao) << c.nome;
    EXPECT_EQ(g.razao_y, c.razao) << c.nome;
    EXPECT_EQ(g.borda, c.borda) << c.nome;
    EXPECT_EQ(g.largura_virtual, c.vw) << c.nome;
  }
  // An unreadable output size stands for the minimum size: 648 x 528 at scale 1.
  const auto g = video::calcular_geometria(4, 640, 520, true, sem_saida());
  EXPECT_EQ(g.disponivel_x, 648);
  EXPECT_EQ(g.escala, 1);
  EXPECT_EQ(g.imagem_x, 4);
  // An empty picture and a zero-sized window keep every value finite.
  const auto vazia = video::calcular_geometria(0, 0, 0, true, janela(0, 0));
  EXPECT_TRUE(std::isfinite(vazia.escala));
  EXPECT_TRUE(std::isfinite(vazia.imagem_x));
}

// The border holds its thickness, the palette index of its bands and the index of its outline,
// fixed at 3.
ConfigMolduraPrincipal moldura(std::int16_t espessura, std::uint8_t cor = 9) {
  ConfigMolduraPrincipal m;
  m.altura = 18;
  m.lado_botao = 18;
  m.borda = {espessura, cor, 3};
  return m;
}

// Every entry has a different red and green, so a matching colour also proves which index was
// looked up. Indices from 16 up lie past the end.
std::vector<video::Rgb> paleta16() {
  std::vector<video::Rgb> p;
  for (int i = 0; i < 16; ++i)
    p.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(10 * i), 7});
  return p;
}

// The minimum size is returned only when it has to be set again, and none means leave the window
// as it is.
TEST(Geometria, TamanhoMinimoSoQuandoABordaMuda) {
  EstadoTesteClique compartilhado(moldura(4), true);
  auto e = video::estado_com_moldura(moldura(4), compartilhado, 640, 520, true, paleta16());
  // The first computation always sets it.
  EXPECT_EQ(video::novo_tamanho_minimo(e, false), (Tamanho{648, 528}));
  video::aplicar_geometria(e, janela(1300, 1080));
  EXPECT_EQ(e.geometria.escala, 2);
  // Applying the geometry also reaches the click-test state the test holds, so clicks and drawing
  // work from the same numbers.
  EXPECT_EQ(compartilhado.geometria(), e.geometria);
  EXPECT_EQ(video::novo_tamanho_minimo(e, false), std::nullopt);
  // With the flag true the border no longer counts, so 648 x 528 shrinks to the bare picture and a
  // new minimum is due.
  EXPECT_EQ(video::novo_tamanho_minimo(e, true), (Tamanho{640, 520}));

  // Without the frame nothing is computed or set.
  video::EstadoVideo sem;
  EXPECT_EQ(video::novo_tamanho_minimo(sem, false), std::nullopt);
  video::aplicar_geometria(sem, janela(1300, 1080));
  EXPECT_EQ(sem.geometria, GeometriaVideo{});
  EXPECT_TRUE(video::borda_apresentada(sem).empty());
}

video::EstadoVideo estado(ConfigMolduraPrincipal m, MedidasJanela medidas, bool inteira = true) {
  video::EstadoVideo e;
  e.paleta = paleta16();
  e.moldura = m;
  e.largura_virtual = 640;
  e.altura_virtual = 520;
  e.escala_inteira = inteira;
  // This must come last: the geometry is computed from the frame, sizes and scale mode set above,
  // and without a frame it stays at its default.
  video::aplicar_geometria(e, medidas);
  return e;
}

// The test relies on the order of the pieces: 0 to 3 are the top, bottom, left and right bands, 4
// begins the outlines and 12 the notches. Piece 4 overlaps piece 0, so the outline shows only if
// painted after the band.
TEST(Apresentacao, BordaEImagem) {
  const auto e = estado(moldura(4), janela(1300, 1080));
  const auto pecas = video::borda_apresentada(e);
  ASSERT_EQ(pecas.size(), 20u);
  // A border of 4 at scale 2 is 8 pixels thick. The bands follow the window's edge, not the
  // picture, which starts only at y 20.
  EXPECT_EQ(pecas[0].retangulo, (RetanguloSaida{0, 0, 1300, 8}));  // the top band
  EXPECT_EQ(pecas[0].cor, paleta16()[9]);
  EXPECT_EQ(pecas[1].retangulo, (RetanguloSaida{0, 1072, 1300, 8}));
  EXPECT_EQ(pecas[4].retangulo, (RetanguloSaida{0, 0, 1300, 2}));  // the outer outline
  EXPECT_EQ(pecas[4].cor, paleta16()[3]);
  EXPECT_EQ(pecas[12].retangulo, (RetanguloSaida{44, 0, 2, 8}));  // the notch at x 22
  EXPECT_EQ(video::destino_da_imagem(e.geometria), (RetanguloSaida{10, 20, 1280, 1040}));

  // A colour past the palette is magenta.
  const auto fora = video::borda_apresentada(estado(moldura(4, 200), janela(1300, 1080)));
  ASSERT_FALSE(fora.empty());
  EXPECT_EQ(fora[0].cor, (video::Rgb{255, 0, 255}));

  // Maximized, or a border below 1: nothing drawn.
  MedidasJanela max = janela(1300, 1080);
  max.maximizada = true;
  EXPECT_TRUE(video::borda_apresentada(estado(moldura(4), max)).empty());
  EXPECT_TRUE(video::borda_apresentada(estado(moldura(0), janela(1300, 1080))).empty());
  EXPECT_TRUE(video::borda_apresentada(estado(moldura(-2), janela(1300, 1080))).empty());
}

TEST(Apresentacao, EscalaAjustadaPreencheALargura) {
  // Fitted scale: the left band ends where the picture begins and the right band begins where
  // it ends, and the right band reaches the window's edge.
  const auto e = estado(moldura(4), janela(1300, 1080), false);
  const auto pecas = video::borda_apresentada(e);
  const auto destino = video::destino_da_imagem(e.geometria);
  ASSERT_EQ(pecas.size(), 20u);
  ASSERT_TRUE(destino);
  EXPECT_EQ(destino->x, 8);
  // The picture is 640 * 2.006 = 1283.95 pixels wide, not a whole number. Comparing the edges with
  // each other catches a gap or overlap that rounding them separately could leave.
  EXPECT_EQ(pecas[2].retangulo.x + pecas[2].retangulo.largura, destino->x);
  EXPECT_EQ(pecas[3].retangulo.x, destino->x + destino->largura);
  EXPECT_EQ(pecas[3].retangulo.x + pecas[3].retangulo.largura, 1300);
}

// A picture without a whole pixel to fill yields no destination: first a virtual width of 0, then
// 640 * 0.0001 = 0.064 pixels.
TEST(Apresentacao, DestinoVazio) {
  GeometriaVideo g;
  g.largura_virtual = 0;
  g.altura_virtual = 480;
  EXPECT_EQ(video::destino_da_imagem(g), std::nullopt);
  g.largura_virtual = 640;
  g.escala = 0.0001f;  // under one output pixel wide
  EXPECT_EQ(video::destino_da_imagem(g), std::nullopt);
}

TEST(Apresentacao, CoordenadasDoMouse) {
  GeometriaVideo g;
  g.razao_x = g.razao_y = 2;
  g.imagem_x = 20;
  g.imagem_y = 40;
  g.escala = 2;
  // The point goes to output pixels, loses the picture's offset and is divided by the scale: (100
  // * 2 - 20) / 2 = 90 and (50 * 2 - 40) / 2 = 30.
  EXPECT_EQ(video::ponto_virtual(g, 100, 50), (Ponto{90, 30}));
  EXPECT_EQ(video::ponto_virtual(g, 5, 10), (Ponto{-5, -10}));
  g.escala = 4;
  // Relative motion rounds halves away from zero.
  EXPECT_EQ(video::movimento_virtual(g, 3, -3), (Ponto{2, -2}));
  EXPECT_EQ(video::movimento_virtual(g, 1, 0), (Ponto{1, 0}));

  // The letterbox maps outside the picture, unclamped.
  const auto e = estado(moldura(4), janela(1300, 1080));
  // Positions round down, not towards zero: (5 - 10) / 2 = -2.5 gives -3.
  EXPECT_EQ(video::ponto_virtual(e.geometria, 5, 500), (Ponto{-3, 240}));
  EXPECT_EQ(video::ponto_virtual(e.geometria, 1295, 1070), (Ponto{642, 525}));
}

// Converting a double outside the 32-bit range to an integer is undefined in C++, so both
// conversions must clamp first. NaN becomes 0, and halves tell the two apart: 2.5 gives 2 by floor
// and 3 by nearest.
TEST(Apresentacao, ConversoesSaturam) {
  using engine::core::moldura::mais_proximo_saturado;
  using engine::core::moldura::piso_saturado;
  constexpr auto MIN = std::numeric_limits<std::int32_t>::min();
  constexpr auto MAX = std::numeric_limits<std::int32_t>::max();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Caso {
    double v;
    std::int32_t piso, proximo;
  };
  for (const auto& c : std::vector<Caso>{{nan, 0, 0},
                                         {inf, MAX, MAX},
                                         {-inf, MIN, MIN},
                                         {1e20, MAX, MAX},
                                         {-1e20, MIN, MIN},
                                         {-0.5, -1, -1},
                                         {2.5, 2, 3},
                                         {-2.5, -3, -3},
                                         {0.49, 0, 0}}) {
    EXPECT_EQ(piso_saturado(c.v), c.piso) << c.v;
    EXPECT_EQ(mais_proximo_saturado(c.v), c.proximo) << c.v;
  }
  // A degenerate scale saturates instead of overflowing.
  GeometriaVideo g;
  g.escala = 1e-30f;
  // Dividing by so small a scale goes far past the 32-bit range, and each axis stops at the limit
  // of its own sign.
  EXPECT_EQ(video::ponto_virtual(g, 5, -5), (Ponto{MAX, MIN}));
}

}  // namespace
