// The mini map: its placement under the button (the first opening's grid or extra shift), the
// image it starts with, presses, drags and the release that ends the opening press, and its
// drawing as solid blocks with the inverted view rectangle.

#include <gtest/gtest.h>

#include <string>

#include "core/mini_mapa/mini_mapa.hpp"

namespace {

namespace mm = engine::core::mini_mapa;
namespace jm = engine::core::janela_mapa;
using engine::core::edicao::VistaEdicao;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;
using engine::rules::estado::Estado;

mm::MiniMapa mini(std::int16_t largura, std::int16_t b, std::optional<std::int16_t> grade,
                  std::optional<std::int16_t> ajuste = std::nullopt) {
  mm::ConfigMiniMapa c;
  c.moldura.topo = 40;
  c.moldura.largura_borda = b;
  c.moldura.alinhamento_ao_criar = grade;
  c.moldura.ajuste_primeira_abertura = ajuste;
  c.escala = 2;
  c.espessura_cursor = 1;
  c.area = {250, 128};
  engine::formats::janela::LayoutJanela modelo;
  modelo.elementos.push_back({});
  modelo.elementos[0].retangulo = {0, 0, largura, 131};
  auto m = mm::MiniMapa::montar(c, modelo);
  if (!m) throw std::runtime_error(m.error());
  return std::move(*m);
}

jm::JanelaMapa janela_mapa() {
  jm::JanelaMapa j;
  j.config.ctab.assign(256, 2);
  j.config.ltab.assign(32, 0);
  j.config.ctab_r.assign(64, 1);
  j.config.conv[15] = 0;
  j.config.blocos = {{7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8}};
  return j;
}

TEST(MiniMapa, Posicionamento) {
  const Estado e = Estado::novo();
  const auto j = janela_mapa();
  struct Caso {
    std::string nome;
    std::int16_t largura, b;
    std::optional<std::int16_t> grade, ajuste;
    Retangulo botao;
    std::int16_t primeiro, depois;
  };
  const std::vector<Caso> casos = {
      // Centred x 100 (button 140..160, width 100): inner edge 103 to 104 on a grid of 8.
      {"grade 8", 100, 3, 8, std::nullopt, {140, 0, 160, 20}, 101, 100},
      {"ancora", 100, 4, 8, std::nullopt, {200, 10, 232, 30}, 164, 166},
      {"ajuste", 100, 4, 8, 3, {200, 10, 232, 30}, 169, 166},
      {"sem grade", 100, 4, std::nullopt, std::nullopt, {200, 10, 232, 30}, 166, 166},
      {"grade 1", 100, 4, 1, std::nullopt, {200, 10, 232, 30}, 166, 166},
  };
  for (const Caso& c : casos) {
    auto m = mini(c.largura, c.b, c.grade, c.ajuste);
    mm::MiniMapa::abrir(m, c.botao, e, j, false, true, false);
    EXPECT_EQ(m.janela.x0, c.primeiro) << c.nome;
    EXPECT_EQ(m.janela,
              (Retangulo{c.primeiro, 40, static_cast<std::int16_t>(c.primeiro + 100 + c.b),
                         static_cast<std::int16_t>(40 + 131 + c.b)}))
        << c.nome;
    EXPECT_TRUE(m.aberto && m.posicionado && m.soltura_pendente) << c.nome;
    mm::MiniMapa::fechar(m);
    EXPECT_FALSE(m.aberto || m.soltura_pendente || m.arrastando) << c.nome;
    mm::MiniMapa::abrir(m, c.botao, e, j, false, false, true);
    EXPECT_EQ(m.janela.x0, c.depois) << c.nome;
    EXPECT_TRUE(m.pausado_antes) << c.nome;
  }
  engine::formats::janela::LayoutJanela vazio;
  auto r = mm::MiniMapa::montar({}, vazio);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(), "mini map: window has no objects");
}

TEST(MiniMapa, ImagemDoPlanoOuDaJanelaComRastros) {
  Estado e = Estado::novo();
  auto j = janela_mapa();
  auto m = mini(259, 3, std::nullopt);
  e.vista_mapa.MapPlane = 0;  // the yard plane shows the surface
  mm::MiniMapa::abrir(m, {0, 0, 20, 20}, e, j, false, true, false);
  EXPECT_EQ(m.plano, 1);
  EXPECT_EQ(m.imagem[0], 2);
  e.vista_mapa.MapPlane = 3;
  mm::MiniMapa::abrir(m, {0, 0, 20, 20}, e, j, false, true, false);
  EXPECT_EQ(m.plano, 3);
  EXPECT_EQ(m.imagem[0], 0);   // a band beside the nest
  EXPECT_EQ(m.imagem[32], 1);  // the nest's terrain
  // With the trail switch and the map window's render of the current mode, its image carries on.
  j.imagem.fill(44);
  j.tipo_desenhado = 3;
  e.vista_mapa.MapMode = 3;
  e.ninho_vermelho.LifeMap.escrever(1, 0, 5);
  mm::MiniMapa::abrir(m, {0, 0, 20, 20}, e, j, true, true, false);
  EXPECT_EQ(m.imagem[32], 44);  // an empty cell keeps the map window's code
  EXPECT_EQ(m.imagem[33], 0);   // a black ant
  EXPECT_EQ(m.imagem[0], 0);    // the bands are always written
}

TEST(MiniMapa, PressoesArrastoESoltura) {
  Estado e = Estado::novo();
  const auto j = janela_mapa();
  auto m = mini(259, 3, std::nullopt);
  e.vista_mapa.MapPlane = 1;
  mm::MiniMapa::abrir(m, {0, 0, 20, 20}, e, j, false, true, false);
  const Retangulo w = m.janela;  // (x0, 40, x0 + 262, 174)
  const int ix = w.x0 + 3;
  const int iy = w.y0 + 3;
  // Outside the drag, motion gives no cell.
  EXPECT_FALSE(mm::MiniMapa::celula_ao_arrastar(m, ix + 10, iy + 10));
  EXPECT_EQ(mm::MiniMapa::ponto(m, ix + 11, iy + 5), (mm::RespostaPonto{mm::PONTO_CELULA, 5, 2}));
  EXPECT_TRUE(m.arrastando);
  EXPECT_EQ(mm::MiniMapa::celula_ao_arrastar(m, ix + 40, iy + 20), std::pair(20, 10));
  // A release on the map area while the opening press is pending: 3, once.
  EXPECT_EQ(mm::MiniMapa::clique_na_area(m, ix + 40, iy + 20), mm::SOLTOU_NA_AREA);
  EXPECT_FALSE(m.arrastando);
  EXPECT_EQ(mm::MiniMapa::clique_na_area(m, ix + 40, iy + 20), 0);
  // Inside the frame but off the map area: taken, nothing; outside: 2.
  EXPECT_EQ(mm::MiniMapa::ponto(m, ix + 252, iy + 5).codigo, mm::PONTO_NADA);
  EXPECT_EQ(mm::MiniMapa::ponto(m, w.x0 - 1, iy).codigo, mm::PONTO_FORA);
  EXPECT_EQ(mm::MiniMapa::ponto(m, w.x0 + 1, iy).codigo, mm::PONTO_FORA);  // the border

  // On a nest the 32 columns on each side answer nothing.
  e.vista_mapa.MapPlane = 2;
  mm::MiniMapa::abrir(m, {0, 0, 20, 20}, e, j, false, true, false);
  EXPECT_EQ(mm::MiniMapa::ponto(m, ix + 63, iy).codigo, mm::PONTO_NADA);
  EXPECT_EQ(mm::MiniMapa::ponto(m, ix + 64, iy), (mm::RespostaPonto{mm::PONTO_CELULA, 0, 0}));
  EXPECT_EQ(mm::MiniMapa::ponto(m, ix + 64 + 128, iy).codigo, mm::PONTO_NADA);
}

TEST(MiniMapa, DesenhoEmBlocosEVista) {
  const Estado e = Estado::novo();
  const auto j = janela_mapa();
  auto m = mini(259, 3, std::nullopt);
  Quadro q = Quadro::novo(400, 200, 99);
  VistaEdicao v;
  v.x = 10;
  v.y = 5;
  v.colunas = 4;
  v.linhas = 3;
  mm::MiniMapa::desenhar(m, q, j, v);  // closed: nothing
  EXPECT_EQ(q.pixels, Quadro::novo(400, 200, 99).pixels);
  m.config.moldura.cor_borda = 7;
  m.config.moldura.cor_contorno = 0;
  mm::MiniMapa::abrir(m, {200, 0, 220, 20}, e, j, false, true, false);
  m.imagem.fill(16);  // pattern 0: its first pixel, 7, as a solid block
  m.imagem[1] = 30;   // past the patterns: index 0
  mm::MiniMapa::desenhar(m, q, j, v);
  const Retangulo& w = m.janela;
  EXPECT_FALSE(q.recorte);
  EXPECT_EQ(*q.pixel(w.x0, w.y0), 0);          // the outline
  EXPECT_EQ(*q.pixel(w.x0 + 1, w.y0 + 1), 7);  // the border's fill
  const int ix = w.x0 + 3;
  const int iy = w.y0 + 3;
  EXPECT_EQ(*q.pixel(ix, iy), 7);
  EXPECT_EQ(*q.pixel(ix + 3, iy + 1), 0);
  // The view's outline: left 20, top 10, 8 x 6 pixels, one pixel thick.
  EXPECT_EQ(*q.pixel(ix + 20, iy + 10), 7 ^ 15);
  EXPECT_EQ(*q.pixel(ix + 27, iy + 15), 7 ^ 15);
  EXPECT_EQ(*q.pixel(ix + 21, iy + 11), 7);
  EXPECT_EQ(*q.pixel(w.x1, w.y0), 99);
}

}  // namespace
