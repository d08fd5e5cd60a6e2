// The launcher's drawing: the built-in glyphs, the primitives, the fields' scrolling and caret,
// a pressed button, and three whole screens against their golden pictures.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixture/dourados_png.hpp"
#include "fixture/launcher.hpp"
#include "launcher/desenho.hpp"
#include "launcher/linha.hpp"
#include "launcher/widgets.hpp"
#include "programa/launcher/comum.hpp"

namespace {

namespace lc = programa::launcher;
namespace d = programa::launcher::desenho;
using lc::IdCampo;
using Rgb = engine::formats::png::Rgb;

constexpr Rgb FUNDO{192, 192, 192};
constexpr Rgb BRANCO{255, 255, 255};
constexpr Rgb PRETO{0, 0, 0};
constexpr Rgb CINZA{128, 128, 128};
constexpr Rgb MARINHO{0, 0, 128};

lc::ImagemRgb vazia(Rgb cor = FUNDO) {
  lc::ImagemRgb i{640, 480, {}};
  for (int k = 0; k < 640 * 480; ++k) i.pixels.insert(i.pixels.end(), cor.begin(), cor.end());
  return i;
}

TEST(Fonte, GlifosDaTabelaEInterrogacaoParaOResto) {
  EXPECT_EQ(d::glifo(U'A'), (d::Glifo{0x0C, 0x1E, 0x33, 0x33, 0x3F, 0x33, 0x33, 0x00}));
  EXPECT_EQ(d::glifo(U'?'), (d::Glifo{0x1E, 0x33, 0x30, 0x18, 0x0C, 0x00, 0x0C, 0x00}));
  EXPECT_EQ(d::glifo(U'\u00e9'), (d::Glifo{0x38, 0x00, 0x1E, 0x33, 0x3F, 0x03, 0x1E, 0x00}));
  EXPECT_EQ(d::glifo(U'\u00a0'), d::Glifo{});
  for (const char32_t c : {U'\u20ac', U'\u0085', U'\u0100', U'\U0001F600'})
    EXPECT_EQ(&d::glifo(c), &d::glifo(U'?'));

  auto a = vazia();
  auto b = vazia();
  EXPECT_EQ(d::texto(a, 10, 10, "\u20ac\u0085", PRETO), 16);
  EXPECT_EQ(d::texto(b, 10, 10, "??", PRETO), 16);
  EXPECT_EQ(a, b);
  // Set bits only, bit 0 leftmost; scale 2 paints 2 x 2 blocks.
  auto c = vazia();
  EXPECT_EQ(d::texto(c, 0, 0, "A", BRANCO, 2), 16);
  EXPECT_EQ(c.pixel(4, 0), BRANCO);
  EXPECT_EQ(c.pixel(5, 1), BRANCO);
  EXPECT_EQ(c.pixel(3, 0), FUNDO);
  EXPECT_EQ(c.pixel(0, 14), FUNDO);
  // Cut at the picture's edges.
  EXPECT_EQ(d::texto(c, 636, 476, "AA", PRETO), 16);
  EXPECT_EQ(d::texto(c, -8, -8, "", PRETO), 0);
}

TEST(Primitivas, CaixaOpcaoEBotao) {
  auto i = vazia();
  d::caixa_marcar(i, 100, 100, true, false);
  EXPECT_EQ(i.pixel(100, 100), CINZA);
  EXPECT_EQ(i.pixel(101, 101), BRANCO);
  EXPECT_EQ(i.pixel(102, 102), CINZA);
  EXPECT_EQ(i.pixel(107, 102), CINZA);
  EXPECT_EQ(i.pixel(107, 107), CINZA);
  d::forma(i, 200, 200, true, true);
  EXPECT_EQ(i.pixel(203, 200), PRETO);
  EXPECT_EQ(i.pixel(202, 200), FUNDO);
  EXPECT_EQ(i.pixel(202, 202), BRANCO);
  EXPECT_EQ(i.pixel(204, 204), PRETO);
  d::forma(i, 300, 200, false, true);
  EXPECT_EQ(i.pixel(304, 204), BRANCO);

  // A pressed default button: grey top and left inside the inner outline, label moved by one.
  auto solto = vazia();
  auto pressionado = vazia();
  d::botao(solto, 10, 10, 72, 22, "Play", true, false);
  d::botao(pressionado, 10, 10, 72, 22, "Play", true, true);
  EXPECT_EQ(solto.pixel(10, 10), FUNDO);  // corners cut off
  EXPECT_EQ(solto.pixel(11, 10), PRETO);
  EXPECT_EQ(solto.pixel(11, 11), PRETO);  // the default button's outline
  EXPECT_EQ(solto.pixel(12, 12), BRANCO);
  EXPECT_EQ(solto.pixel(13, 13), BRANCO);
  EXPECT_EQ(solto.pixel(79, 29), CINZA);
  EXPECT_EQ(pressionado.pixel(12, 12), CINZA);
  EXPECT_EQ(pressionado.pixel(13, 13), FUNDO);
  EXPECT_EQ(pressionado.pixel(79, 29), FUNDO);
  // "P" starts at 10 + (72 - 32) / 2 = 30, row 10 + 7 = 17; its first row is 0x3F.
  EXPECT_EQ(solto.pixel(30, 17), PRETO);
  EXPECT_EQ(pressionado.pixel(30, 17), FUNDO);
  EXPECT_EQ(pressionado.pixel(31, 18), PRETO);
  EXPECT_EQ(d::trecho("\u00e9abc", 1, 2), "ab");
  EXPECT_EQ(d::trecho("abc", 5, 2), "");
}

TEST(Tela, BarraDeTituloECampos) {
  launcher_teste::Base base;
  auto e = base.estado();
  auto i = lc::desenhar(e, true);
  ASSERT_EQ(i.largura, 640u);
  ASSERT_EQ(i.pixels.size(), 640u * 480 * 3);
  EXPECT_EQ(i.pixel(0, 0), MARINHO);
  EXPECT_EQ(i.pixel(639, 27), MARINHO);
  EXPECT_EQ(i.pixel(300, 28), PRETO);
  EXPECT_EQ(i.pixel(5, 200), FUNDO);
  // The empty game-folder field shows its hint in grey; the field being edited a navy double
  // frame and no hint.
  bool cinza = false;
  for (std::size_t x = 15; x < 80; ++x) cinza = cinza || i.pixel(x, 57) == CINZA;
  EXPECT_TRUE(cinza);
  EXPECT_EQ(i.pixel(12, 50), PRETO);
  e.foco = IdCampo::jogo;
  i = lc::desenhar(e, true);
  EXPECT_EQ(i.pixel(12, 50), MARINHO);
  EXPECT_EQ(i.pixel(11, 49), MARINHO);
  for (std::size_t x = 16; x < 80; ++x) EXPECT_NE(i.pixel(x, 57), CINZA) << x;
  EXPECT_EQ(i.pixel(14, 52), PRETO);  // the caret at x + 2
  EXPECT_EQ(lc::desenhar(e, false).pixel(14, 52), BRANCO);

  // 70 characters with the caret at the end show characters 9 to 69; back to 5, from 5.
  auto& f = e.campo(IdCampo::jogo);
  f.texto = std::string(70, 'a');
  f.cursor = 70;
  lc::desenhar(e, true);
  EXPECT_EQ(f.primeiro_visivel, 9u);
  f.cursor = 5;
  lc::desenhar(e, true);
  EXPECT_EQ(f.primeiro_visivel, 5u);

  // The command line: 76 at the start of the second row; 152 scrolls one line.
  e.foco = IdCampo::linha;
  auto& l = e.campo(IdCampo::linha);
  l.texto = std::string(152, 'b');
  l.cursor = 76;
  i = lc::desenhar(e, true);
  EXPECT_EQ(l.primeiro_visivel, 0u);
  EXPECT_EQ(i.pixel(14, 402 + 2 + 11), PRETO);
  EXPECT_EQ(i.pixel(12 + 2 + 8 * 76, 402 + 2), BRANCO);
  l.cursor = 152;
  i = lc::desenhar(e, true);
  EXPECT_EQ(l.primeiro_visivel, 1u);
  EXPECT_EQ(i.pixel(14, 402 + 2 + 11), PRETO);
}

// The three screens of the golden pictures: the first start; a valid folder with nine mods and
// the sound off; a command line with an error being edited (caret shown).
TEST(Tela, DouradosDeTresEstados) {
  launcher_teste::Base base;
  auto primeira = base.estado();
  EXPECT_EQ(fixture::diferenca_do_dourado(lc::desenhar(primeira, false), "launcher_inicio"),
            std::nullopt);

  fixture::escrever_instalacao_vazia(base.base() / "jogo");
  for (int k = 1; k <= 9; ++k)
    fixture::escrever_mod(base.base() / "mods", std::to_string(k), "mod" + std::to_string(k),
                          fmt::format("{}.0", k));
  lc::ConfigLauncher c;
  c.jogo = "jogo";
  c.som = false;
  c.mods_desligados = {"mod3"};
  auto valida = base.estado(c);
  ASSERT_TRUE(valida.verificacao.valida);
  EXPECT_EQ(fixture::diferenca_do_dourado(lc::desenhar(valida, false), "launcher_pasta_valida"),
            std::nullopt);

  valida.foco = IdCampo::linha;
  auto& linha = valida.campo(IdCampo::linha);
  linha.texto += " --tipo Rapido";
  linha.cursor = lc::caracteres(linha.texto);
  ASSERT_FALSE(lc::terminar_edicao(valida));
  EXPECT_EQ(fixture::diferenca_do_dourado(lc::desenhar(valida, true), "launcher_linha_errada"),
            std::nullopt);
}

}  // namespace
