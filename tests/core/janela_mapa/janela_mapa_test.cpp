// The map window: the image each view kind renders (yard, nests, scent maps) with and without the
// trail switch, when a render is shown, its drawing (patterns, sprites, the inverted view
// rectangle), the title and the cell under a point.

#include <gtest/gtest.h>

#include <string>

#include "core/janela_mapa/janela_mapa.hpp"

namespace {

namespace jm = engine::core::janela_mapa;
using engine::core::edicao::VistaEdicao;
using engine::formats::quadro::Quadro;
using engine::rules::estado::Estado;

// Codes that say which table entry wrote them.
jm::ConfigMapa config() {
  jm::ConfigMapa c;
  c.ctab.assign(256, 0);
  for (std::size_t i = 0; i < 256; ++i) c.ctab[i] = static_cast<std::uint8_t>(i % 8);
  c.htab.assign(256, 9);
  c.ltab.assign(32, 0);
  for (std::size_t i = 0; i < 32; ++i) c.ltab[i] = static_cast<std::uint8_t>(100 + i);
  c.ctab_r.assign(64, 0);
  for (std::size_t i = 0; i < 64; ++i) c.ctab_r[i] = static_cast<std::uint8_t>(200 + i % 50);
  for (std::uint8_t k = 0; k < 16; ++k) c.conv[k] = static_cast<std::uint8_t>(60 + k);
  for (std::uint8_t p = 0; p < 3; ++p) {
    std::array<std::uint8_t, 16> b{};
    for (std::uint8_t i = 0; i < 16; ++i) b[i] = static_cast<std::uint8_t>(p * 16 + i);
    c.blocos.push_back(b);
  }
  c.espessura_cursor = 2;
  return c;
}

std::uint8_t em(const jm::Imagem& img, int x, int y) {
  return img[static_cast<std::size_t>(y * 128 + x)];
}

TEST(RenderizarPlano, ModosDoMapa) {
  const auto c = config();
  Estado e = Estado::novo();
  jm::Imagem img{};
  // Scent maps: mode 8 the alarm map, 4 the black nest map; 0 is conv[11].
  e.PherMapA.escrever(1, 2, 0x35);
  e.PherMapBN.escrever(1, 2, 0x80);
  jm::JanelaMapa::renderizar_plano(c, e, 8, false, img);
  EXPECT_EQ(em(img, 2, 4), 16 + 3);
  EXPECT_EQ(em(img, 3, 5), 16 + 3);
  EXPECT_EQ(em(img, 0, 0), 60 + 11);
  jm::JanelaMapa::renderizar_plano(c, e, 4, false, img);
  EXPECT_EQ(em(img, 2, 4), 16 + 8);

  // A nest: bands of conv[15] beside it, ants by colour, terrain by byte / 4.
  e.ninho_preto.LifeMap.escrever(0, 0, 130);
  e.ninho_preto.LifeMap.escrever(1, 0, 255);
  e.ninho_preto.LifeMap.escrever(2, 0, 7);
  e.ninho_preto.Map.escrever(3, 0, 46);
  jm::JanelaMapa::renderizar_plano(c, e, 2, false, img);
  EXPECT_EQ(em(img, 0, 0), 60 + 15);
  EXPECT_EQ(em(img, 127, 63), 60 + 15);
  EXPECT_EQ(em(img, 32, 0), 60 + 3);
  EXPECT_EQ(em(img, 33, 0), 60 + 1);
  EXPECT_EQ(em(img, 34, 0), 60 + 15);
  EXPECT_EQ(em(img, 35, 0), 200 + 11);

  // The yard: an occupant by byte / 8 when the table reaches it, else the cell keeps its code.
  e.LifeMapA.escrever(5, 6, 200);
  e.MapA.escrever(7, 6, 3);
  jm::JanelaMapa::renderizar_plano(c, e, 1, false, img);
  EXPECT_EQ(em(img, 5, 6), 100 + 25);
  EXPECT_EQ(em(img, 7, 6), 3);
  auto curta = c;
  curta.ltab.resize(20);
  jm::JanelaMapa::renderizar_plano(curta, e, 1, false, img);
  EXPECT_EQ(em(img, 5, 6), 0);  // cleared first, then left alone
  // Mode 9 and a house patch: the yard through htab.
  e.TERRAINset = 1;
  jm::JanelaMapa::renderizar_plano(c, e, 9, false, img);
  EXPECT_EQ(em(img, 7, 6), 9);
}

TEST(RenderizarPlano, RastrosDeixamMarcas) {
  const auto c = config();
  Estado e = Estado::novo();
  jm::Imagem img{};
  e.LifeMapA.escrever(5, 6, 16);
  jm::JanelaMapa::renderizar_plano(c, e, 1, false, img);
  EXPECT_EQ(em(img, 5, 6), 102);
  e.LifeMapA.escrever(5, 6, 0);
  e.LifeMapA.escrever(6, 6, 16);
  e.MapA.escrever(5, 6, 1);
  jm::JanelaMapa::renderizar_plano(c, e, 1, true, img);
  EXPECT_EQ(em(img, 5, 6), 102);  // the creature's old cell keeps its mark
  EXPECT_EQ(em(img, 6, 6), 102);
  jm::JanelaMapa::renderizar_plano(c, e, 1, false, img);
  EXPECT_EQ(em(img, 5, 6), 1);
}

TEST(AtualizarImagem, QuandoRenderizaEQuandoMostra) {
  jm::JanelaMapa j;
  j.config = config();
  Estado e = Estado::novo();
  e.vista_mapa.MapMode = 1;
  e.vista_mapa.MapPlane = 1;
  e.MapA.escrever(0, 0, 5);
  jm::JanelaMapa::atualizar_imagem(j, e, false);
  EXPECT_TRUE(j.valida);
  EXPECT_EQ(j.imagem_mostrada[0], 5);  // the first render is shown

  // A new tick renders but, without the publish request, does not show.
  e.GameTime = 1;
  e.MapA.escrever(0, 0, 6);
  jm::JanelaMapa::atualizar_imagem_para_quadro(j, e, false, false);
  EXPECT_EQ(j.imagem[0], 6);
  EXPECT_EQ(j.imagem_mostrada[0], 5);
  jm::JanelaMapa::atualizar_imagem_para_quadro(j, e, false, true);
  EXPECT_EQ(j.imagem_mostrada[0], 6);

  // A plane change within the tick renders MapPlane and shows it at once.
  e.vista_mapa.MapPlane = 2;
  jm::JanelaMapa::atualizar_imagem(j, e, false);
  EXPECT_EQ(j.tipo_desenhado, 2);
  EXPECT_EQ(j.imagem_mostrada[0], 60 + 15);
  // Nothing new: the image is up to date.
  j.imagem[0] = 1;
  jm::JanelaMapa::atualizar_imagem(j, e, false);
  EXPECT_EQ(j.imagem[0], 1);
}

TEST(DesenharJanelaMapa, PadroesSpritesEVista) {
  jm::JanelaMapa j;
  j.config = config();
  Estado e = Estado::novo();
  j.imagem_mostrada.fill(5);
  j.imagem_mostrada[1] = 16 + 1;  // pattern 1
  j.imagem_mostrada[2] = 16 + 9;  // past the patterns: nothing
  j.config.cor_transparente = 0;
  j.config.bitmap_aranha = 50;
  j.bitmaps.emplace(52, engine::formats::bitmap::Bitmap{{0, 44}, 2, 1});
  e.aranha.SpidOn = 1;
  e.aranha.SpidDir = 2;
  e.aranha.SpidX = 16 * 10;
  e.aranha.SpidY = 16 * 3;
  VistaEdicao v;
  v.plano = 1;
  v.x = 20;
  v.y = 10;
  v.colunas = 1;
  v.linhas = 1;
  Quadro q = Quadro::novo(600, 300, 99);
  const auto antes = engine::formats::quadro::Retangulo{1, 1, 2, 2};
  q.recorte = antes;
  jm::JanelaMapa::desenhar(j, q, {10, 20}, e, v, false);
  EXPECT_EQ(q.recorte, antes);
  EXPECT_EQ(*q.pixel(10, 20), 5);
  EXPECT_EQ(*q.pixel(14 + 1, 20 + 2), 16 + 2 * 4 + 1);
  EXPECT_EQ(*q.pixel(18, 20), 99);
  EXPECT_EQ(*q.pixel(9, 20), 99);
  EXPECT_EQ(*q.pixel(10 + 512, 20), 99);     // clipped to the 512 x 256 area
  EXPECT_EQ(*q.pixel(10 + 40, 20 + 12), 5);  // the sprite's transparent pixel
  EXPECT_EQ(*q.pixel(10 + 41, 20 + 12), 44);
  // The view's 1 x 1 cell with thickness 2: the 4 x 4 square inverted once.
  int invertidos = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) invertidos += *q.pixel(10 + 80 + x, 20 + 40 + y) == (5 ^ 15);
  EXPECT_EQ(invertidos, 16);
  // With the trail switch the sprites are left out; a nest view moves the rectangle 128 right.
  Quadro r = Quadro::novo(600, 300, 99);
  e.vista_mapa.MapMode = 2;
  jm::JanelaMapa::desenhar(j, r, {10, 20}, e, v, true);
  EXPECT_EQ(*r.pixel(10 + 41, 20 + 12), 5);
  EXPECT_EQ(*r.pixel(10 + 80 + 128, 20 + 40), 5 ^ 15);
  EXPECT_EQ(*r.pixel(10 + 80, 20 + 40), 5);
}

TEST(JanelaMapa, CelulaNoPontoETitulo) {
  jm::JanelaMapa j;
  Estado e = Estado::novo();
  using C = std::optional<std::pair<std::uint32_t, std::uint32_t>>;
  e.vista_mapa.MapMode = 2;
  EXPECT_EQ(jm::JanelaMapa::celula_no_ponto(j, {0, 0}, e, 130, 9), C({0, 2}));
  EXPECT_EQ(jm::JanelaMapa::celula_no_ponto(j, {0, 0}, e, 127, 9), C());
  EXPECT_EQ(jm::JanelaMapa::celula_no_ponto(j, {0, 0}, e, 130 + 256, 9), C());
  e.vista_mapa.MapMode = 1;
  EXPECT_EQ(jm::JanelaMapa::celula_no_ponto(j, {5, 5}, e, 5 + 511, 5 + 255), C({127, 63}));
  EXPECT_EQ(jm::JanelaMapa::celula_no_ponto(j, {5, 5}, e, 5 + 100, 5 + 256), C());
  EXPECT_EQ(jm::JanelaMapa::celula_no_ponto(j, {5, 5}, e, 4, 5), C());

  j.titulos = {"a", "b", "c"};
  e.vista_mapa.MapMode = 3;
  EXPECT_EQ(jm::JanelaMapa::titulo(j, e), "");
  e.vista_mapa.MapMode = -1;
  EXPECT_EQ(jm::JanelaMapa::titulo(j, e), "");
  e.vista_mapa.MapMode = 2;
  EXPECT_EQ(jm::JanelaMapa::titulo(j, e), "c");
}

}  // namespace
