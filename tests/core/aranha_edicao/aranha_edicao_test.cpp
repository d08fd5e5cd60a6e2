// The spider over the edit view: points turned and mirrored by facing and side, the fixed-point
// line and its clipping, when the spider shows, the agony picture and the legs' phases.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/aranha_edicao/aranha_edicao.hpp"

namespace {

namespace ae = engine::core::aranha_edicao;
using engine::core::edicao::VistaEdicao;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;
using P = ae::PontoTela;

TEST(TransformarPontos, DirecoesELados) {
  struct Caso {
    std::int8_t x, y;
    std::int32_t d;
    bool espelho;
    P esperado;
  };
  const P c{100, 50};
  const std::vector<Caso> casos = {
      {3, -5, 2, false, {105, 53}}, {3, -5, 2, true, {105, 47}}, {4, 2, 3, false, {104, 48}},
      {4, 2, 3, true, {98, 54}},    {5, 0, 0, false, {105, 50}}, {5, 0, 0, true, {95, 50}},
      {5, 0, 2, false, {100, 55}},  {5, 0, 2, true, {100, 45}},  {1, 2, 4, false, {99, 48}},
      {1, 2, 5, false, {99, 48}},   {1, 2, 6, false, {102, 49}}, {1, 2, 7, false, {99, 52}},
      {1, 2, 1, false, {101, 52}},  {1, 2, 10, false, {98, 51}},  // 10 & 7 = 2
  };
  for (const Caso& k : casos) {
    const auto r = ae::transformar_pontos({{{k.x, k.y}, {0, 0}, {0, 0}}}, k.d, k.espelho, c);
    EXPECT_EQ(r[0], k.esperado) << int(k.x) << "," << int(k.y) << " d " << k.d << " " << k.espelho;
    EXPECT_EQ(r[1], c);
  }
}

std::vector<std::pair<int, int>> plotados(const Quadro& q) {
  std::vector<std::pair<int, int>> r;
  for (std::size_t y = 0; y < q.altura; ++y)
    for (std::size_t x = 0; x < q.largura; ++x)
      if (q.pixels[y * q.largura + x] != 0)
        r.emplace_back(static_cast<int>(x), static_cast<int>(y));
  return r;
}

TEST(LinhaAranha, PontosDaLinha) {
  struct Caso {
    int x0, y0, x1, y1;
    std::vector<std::pair<int, int>> esperado;
  };
  const std::vector<Caso> casos = {
      {0, 0, 4, 1, {{0, 0}, {1, 1}, {2, 1}, {3, 1}}},
      {4, 1, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 1}}},  // from the smaller x either way
      {0, 0, 1, 4, {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}},
      {0, 0, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},
      {3, 3, 3, 3, {{3, 3}}},
      {0, 2, 3, 2, {{0, 2}, {1, 2}, {2, 2}}},  // a flat line leaves out its larger x
  };
  for (const Caso& c : casos) {
    Quadro q = Quadro::novo(8, 8, 0);
    ae::linha(q, c.x0, c.y0, c.x1, c.y1, 1);
    auto p = plotados(q);
    std::sort(p.begin(), p.end());
    auto e = c.esperado;
    std::sort(e.begin(), e.end());
    EXPECT_EQ(p, e) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
  }
  // Far endpoints cost no more than the surface: only visible pixels are visited.
  Quadro q = Quadro::novo(8, 8, 0);
  q.recorte = Retangulo{2, 2, 6, 6};
  ae::linha(q, -2'000'000'000, 3, 2'000'000'000, 4, 1);
  for (const auto& [x, y] : plotados(q)) {
    EXPECT_TRUE(x >= 2 && x < 6 && y >= 2 && y < 6) << x << "," << y;
  }
}

TEST(RecortarLinha, RejeitaCortaEAceita) {
  const Retangulo r{10, 10, 20, 20};
  using S = std::optional<ae::Segmento>;
  EXPECT_EQ(ae::recortar_linha(r, 12, 12, 15, 18), S({{12, 12}, {15, 18}}));
  EXPECT_EQ(ae::recortar_linha(r, 0, 12, 5, 18), S());  // wholly left
  EXPECT_EQ(ae::recortar_linha(r, 0, 0, 30, 0), S());   // wholly above
  const auto corte = ae::recortar_linha(r, 0, 15, 15, 15);
  ASSERT_TRUE(corte.has_value());
  EXPECT_EQ(corte->a, (P{10, 15}));  // starts on the clip's left edge
  EXPECT_EQ(corte->b, (P{15, 15}));
  const auto diagonal = ae::recortar_linha(r, 5, 5, 25, 25);
  ASSERT_TRUE(diagonal.has_value());
  EXPECT_GE(diagonal->a.x, 10);
  EXPECT_LE(diagonal->b.x, 19);
  EXPECT_LE(diagonal->b.y, 19);
}

// A spider with one picture per facing and agony frame, each a single pixel of its own colour.
ae::AranhaEdicao aranha_de_teste() {
  ae::AranhaEdicao a;
  for (std::size_t i = 0; i < 8; ++i)
    a.corpos[i] = engine::formats::bitmap::Bitmap{{static_cast<std::uint8_t>(20 + i)}, 1, 1};
  for (std::size_t i = 0; i < 4; ++i)
    a.agonias[i] = engine::formats::bitmap::Bitmap{{static_cast<std::uint8_t>(40 + i)}, 1, 1};
  a.tabelas.cor_transparente = 255;
  a.tabelas.corpo_x.fill(-1);
  a.tabelas.cor_pernas = 1;
  a.tabelas.cor_palpos = 2;
  a.tabelas.cor_palpos_jogador = 3;
  a.tabelas.pernas_reto.inicio_x = {5, 0, 0, 0};
  for (std::size_t p = 0; p < 8; ++p) {
    a.tabelas.pernas_reto.joelho_x[0][p] = static_cast<std::int8_t>(6 + p % 2);
    a.tabelas.pernas_reto.pe_x[0][p] = 7;
  }
  return a;
}

VistaEdicao vista() {
  VistaEdicao v;
  v.x = 2;
  v.y = 1;
  v.colunas = 4;
  v.linhas = 3;
  return v;
}

std::set<std::uint8_t> cores(const Quadro& q) {
  return {q.pixels.begin(), q.pixels.end()};
}

TEST(DesenharAranha, QuandoAparece) {
  const auto a = aranha_de_teste();
  const auto desenhar = [&](std::int32_t sx, std::int32_t sy, bool ligada,
                            engine::rules::area_mapa::AreaMapa area =
                                engine::rules::area_mapa::AreaMapa::Superficie) {
    Quadro q = Quadro::novo(100, 80, 0);
    VistaEdicao v = vista();
    v.area = area;
    ae::AranhaEdicao::desenhar(a, q, {.SpidX = sx, .SpidY = sy, .ligada = ligada}, v, 10, 10);
    EXPECT_FALSE(q.recorte);
    return q;
  };
  // Exactly on the right edge of the view it is drawn (clipped); a pixel further it is not.
  EXPECT_TRUE(cores(desenhar(16 * 6, 16 * 2, true)).contains(20));
  EXPECT_EQ(cores(desenhar(16 * 6 + 1, 16 * 2, true)), std::set<std::uint8_t>{0});
  EXPECT_EQ(cores(desenhar(16 * 3, 16 * 2, false)), std::set<std::uint8_t>{0});
  EXPECT_EQ(cores(desenhar(16 * 3, 16 * 2, true, engine::rules::area_mapa::AreaMapa::NinhoPreto)),
            std::set<std::uint8_t>{0});
  // Nothing lands outside the view's cells.
  const Quadro q = desenhar(16 * 2, 16 * 1, true);
  for (std::size_t y = 0; y < q.altura; ++y)
    for (std::size_t x = 0; x < q.largura; ++x)
      if (q.pixels[y * q.largura + x] != 0) {
        EXPECT_TRUE(x >= 10 && x < 10 + 64 && y >= 10 && y < 10 + 48) << x << "," << y;
      }
}

TEST(DesenharAranha, AgoniaEFases) {
  const auto a = aranha_de_teste();
  const VistaEdicao v = vista();
  Quadro agonia = Quadro::novo(100, 80, 0);
  ae::AranhaEdicao::desenhar(
      a, agonia, {.SpidX = 64, .SpidY = 32, .SMode = 5, .Scycle = 6, .ligada = true}, v, 10, 10);
  EXPECT_EQ(cores(agonia), (std::set<std::uint8_t>{0, 42}));

  // Leg 0 of side 0 facing up: root at +5, knee at +6 or +7 by the phase; side 1 mirrored, half
  // a cycle apart. Scycle 9: step 1 (knee 7) for side 0, step 5 (knee 7) for side 1.
  const auto perna = [&](std::int32_t ciclo) {
    Quadro q = Quadro::novo(100, 80, 0);
    ae::AranhaEdicao::desenhar(a, q, {.SpidX = 64, .SpidY = 32, .Scycle = ciclo, .ligada = true}, v,
                               10, 10);
    // The spider's point: (10 + 64 - 32, 10 + 32 - 16) = (42, 26).
    return std::pair(*q.pixel(42 + 7, 26), *q.pixel(42 - 7, 26));
  };
  EXPECT_EQ(perna(9), std::pair(std::uint8_t{1}, std::uint8_t{1}));
  // Step 0 (knee 6, foot 7): the flat line 6 -> 7 leaves out 7; side 1 at step 4 reaches it.
  EXPECT_EQ(perna(0), std::pair(std::uint8_t{0}, std::uint8_t{1}));
  // The player's palps take their own colour.
  Quadro jogador = Quadro::novo(100, 80, 0);
  ae::AranhaEdicao::desenhar(
      a, jogador, {.SpidX = 64, .SpidY = 32, .ligada = true, .jogador = true}, v, 10, 10);
  EXPECT_TRUE(cores(jogador).contains(3));
  EXPECT_FALSE(cores(jogador).contains(2));
}

}  // namespace
