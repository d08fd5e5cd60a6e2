// The yard's four-point polygons and the patch under a point: filled pixels by the centre rule in
// either winding, flat polygons, outlines against the plain error-term walk (also far outside the
// surface), the hit test on the shipped grid with its edges, a negative shear and a box past the
// 16-bit range, and the swap's view of the window.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "apoio_quintal.hpp"

namespace {

using namespace apoio_quintal;
using qm::PontoPoligono;
using qm::QuatroPontos;

QuatroPontos pontos(std::initializer_list<std::pair<std::int64_t, std::int64_t>> p) {
  QuatroPontos r;
  std::size_t i = 0;
  for (const auto& [x, y] : p) r[i++] = {x, y};
  return r;
}

TEST(PoligonoQuintal, PixelsPelosCentros) {
  // A 4 x 3 rectangle: its 12 pixels, row by row.
  const auto ret = qm::pixels_do_poligono(pontos({{0, 0}, {4, 0}, {4, 3}, {0, 3}}));
  ASSERT_EQ(ret.size(), 12u);
  EXPECT_EQ(ret.front(), (qm::Pixel{0, 0}));
  EXPECT_EQ(ret[4], (qm::Pixel{0, 1}));
  EXPECT_EQ(ret.back(), (qm::Pixel{3, 2}));
  // The shipped cursor: 10 rows of 28, each one pixel left of the row above; the first row's
  // centres lie half a pixel below the corner, where the left edge has moved half a pixel left.
  const auto cursor = qm::pixels_do_poligono(pontos({{162, 38}, {190, 38}, {180, 48}, {152, 48}}));
  ASSERT_EQ(cursor.size(), 280u);
  EXPECT_EQ(cursor.front(), (qm::Pixel{161, 38}));
  EXPECT_EQ(cursor[28], (qm::Pixel{160, 39}));
  EXPECT_EQ(cursor.back(), (qm::Pixel{179, 47}));

  const std::vector<QuatroPontos> casos = {pontos({{0, 0}, {4, 0}, {4, 3}, {0, 3}}),
                                           pontos({{162, 38}, {190, 38}, {180, 48}, {152, 48}}),
                                           pontos({{0, 0}, {9, 2}, {3, 11}, {-4, 5}}),
                                           pontos({{5, 0}, {10, 10}, {0, 10}, {5, 0}}),
                                           pontos({{0, 0}, {10, 10}, {10, 0}, {0, 10}}),
                                           pontos({{-7, -3}, {-1, -9}, {6, 4}, {-2, 8}})};
  for (const QuatroPontos& p : casos) {
    const auto a = qm::pixels_do_poligono(p);
    EXPECT_FALSE(a.empty());
    QuatroPontos invertido{p[3], p[2], p[1], p[0]};
    EXPECT_EQ(qm::pixels_do_poligono(invertido), a);
    QuatroPontos girado{p[1], p[2], p[3], p[0]};
    EXPECT_EQ(qm::pixels_do_poligono(girado), a);
  }
  // All on one row: nothing to fill; the outline is a run.
  const auto chato = pontos({{2, 5}, {9, 5}, {6, 5}, {3, 5}});
  EXPECT_TRUE(qm::pixels_do_poligono(chato).empty());
  Quadro q = Quadro::novo(12, 8, 0);
  qm::preencher_poligono(q, chato, 1);
  EXPECT_EQ(contar(q, 1), 0u);
  qm::contorno_poligono(q, chato, 1);
  EXPECT_EQ(contar(q, 1), 8u);
  for (int x = 2; x <= 9; ++x) EXPECT_EQ(q.pixels[5 * 12 + x], 1);
}

// The error-term walk as written: plot, stop at the end, step.
void linha_ingenua(Quadro& q, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                   std::uint8_t cor) {
  const std::int64_t dx = std::llabs(x1 - x0);
  const std::int64_t dy = std::llabs(y1 - y0);
  const std::int64_t sx = x1 > x0 ? 1 : -1;
  const std::int64_t sy = y1 > y0 ? 1 : -1;
  std::int64_t err = dx - dy;
  for (;;) {
    const bool dentro = x0 >= 0 && y0 >= 0 && x0 < static_cast<std::int64_t>(q.largura) &&
                        y0 < static_cast<std::int64_t>(q.altura) &&
                        (!q.recorte || (x0 >= q.recorte->x0 && x0 < q.recorte->x1 &&
                                        y0 >= q.recorte->y0 && y0 < q.recorte->y1));
    if (dentro)
      q.pixels[static_cast<std::size_t>(y0) * q.largura + static_cast<std::size_t>(x0)] = cor;
    if (x0 == x1 && y0 == y1) break;
    const std::int64_t e2 = 2 * err;
    if (e2 >= -dy) {
      err -= dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

TEST(PoligonoQuintal, ContornoComoOPercursoDoErro) {
  std::mt19937 sorteio(112);
  const auto u = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(sorteio); };
  for (int rodada = 0; rodada < 400; ++rodada) {
    const int alcance = rodada % 4 == 0 ? 3000 : 60;
    QuatroPontos p;
    for (auto& v : p) v = {u(-alcance, alcance), u(-alcance, alcance)};
    Quadro feito = Quadro::novo(50, 40, 0);
    if (rodada % 3 == 0) feito.recorte = Retangulo{5, 3, 44, 30};
    Quadro esperado = feito;
    qm::contorno_poligono(feito, p, 1);
    for (std::size_t k = 0; k < 4; ++k)
      linha_ingenua(esperado, p[k].x, p[k].y, p[(k + 1) % 4].x, p[(k + 1) % 4].y, 1);
    ASSERT_EQ(feito.pixels, esperado.pixels) << "round " << rodada;
    // The fill writes the pixels the list names, cut to the surface and its clip.
    Quadro cheio = Quadro::novo(50, 40, 0);
    cheio.recorte = feito.recorte;
    qm::preencher_poligono(cheio, p, 1);
    Quadro lista = Quadro::novo(50, 40, 0);
    if (alcance < 100) {
      for (const auto& [x, y] : qm::pixels_do_poligono(p))
        if (x >= 0 && y >= 0 && x < 50 && y < 40 &&
            (!cheio.recorte || (x >= 5 && x < 44 && y >= 3 && y < 30)))
          lista.pixels[static_cast<std::size_t>(y) * 50 + static_cast<std::size_t>(x)] = 1;
      ASSERT_EQ(cheio.pixels, lista.pixels) << "round " << rodada;
    }
  }
  // Far outside the 32-bit range of the old points: only the surface's pixels are walked.
  Quadro q = Quadro::novo(20, 20, 0);
  const std::int64_t longe = std::int64_t{1} << 40;
  qm::contorno_poligono(q, {PontoPoligono{-longe, 10}, {longe, 10}, {longe, 11}, {-longe, 11}}, 1);
  qm::preencher_poligono(
      q, {PontoPoligono{-longe, -longe}, {longe, -longe}, {longe, 5}, {-longe, 5}}, 2);
  EXPECT_EQ(contar(q, 1), 40u);
  EXPECT_EQ(contar(q, 2), 100u);
}

TEST(PatchNoPonto, GradeDistribuida) {
  const qm::QuintalMapa q = quintal_de_teste();
  // Every patch's cursor polygon: a point a little inside its reference corner.
  for (int c = 0; c < 12; ++c)
    for (int r = 0; r < 16; ++r) {
      const auto p = q.no_patch(q.config.poligono_cursor, c, r);
      const auto achado = q.patch_no_ponto(static_cast<std::int32_t>(p[0].x + 14),
                                           static_cast<std::int32_t>(p[0].y + 2));
      ASSERT_TRUE(achado) << c << ", " << r;
      EXPECT_EQ(*achado, (engine::rules::estado::Ponto{static_cast<std::int16_t>(c),
                                                       static_cast<std::int16_t>(r)}));
    }
  // Map origin (101, 78); patch (0, 0)'s reference corner at (263, 116).
  struct Caso {
    const char* nome;
    std::int32_t x, y;
    std::optional<std::pair<int, int>> patch;
  };
  const Caso casos[] = {
      {"corner", 263, 116, std::pair{0, 0}},
      {"less than a step left", 263 - 27, 117, std::pair{0, 0}},
      {"a full step left", 263 - 28, 117, std::nullopt},
      {"less than a step above", 270, 116 - 9, std::pair{0, 0}},
      {"a full step above", 270, 116 - 10, std::nullopt},
      {"past the last column", 263 + 28 * 12, 117, std::nullopt},
      {"last row", 263 - 150 + 3, 116 + 150 + 2, std::pair{0, 15}},
      {"below the last row", 263 - 160 + 3, 116 + 160 + 2, std::nullopt},
      {"title bar", 300, 70, std::nullopt},
      {"the frame's left line", 100, 200, std::nullopt},
      {"the frame's bottom line", 300, 334, std::nullopt},
      {"the client below the grid", 120, 333, std::nullopt},
  };
  for (const Caso& k : casos) {
    const auto r = q.patch_no_ponto(k.x, k.y);
    ASSERT_EQ(r.has_value(), k.patch.has_value()) << k.nome;
    if (r) {
      EXPECT_EQ((std::pair<int, int>{r->x, r->y}), *k.patch) << k.nome;
    }
  }
}

TEST(PatchNoPonto, InclinacaoEBordas) {
  qm::QuintalMapa q = quintal_de_teste();
  // A point of patch (5, 6) with the shipped shear (-10 a row), and the same point under a shear
  // of +10: the rows lean the other way, so the column found moves with them.
  const auto p = q.no_patch(q.config.poligono_cursor, 5, 6);
  const auto x = static_cast<std::int32_t>(p[0].x + 5);
  const auto y = static_cast<std::int32_t>(p[0].y + 5);
  EXPECT_EQ(q.patch_no_ponto(x, y), (engine::rules::estado::Ponto{5, 6}));
  q.config.patch.inclinacao = 10;
  EXPECT_EQ(q.patch_no_ponto(x, y), (engine::rules::estado::Ponto{0, 6}));
  // The adjustment of modes 0 and 1 is never applied.
  q.config.patch.inclinacao = -10;
  q.config.ajuste_cursor_modos_0_1 = 100;
  EXPECT_EQ(q.patch_no_ponto(x, y), (engine::rules::estado::Ponto{5, 6}));
  // A box whose far edge wraps past the 16-bit range has no client area.
  q.config.externo = {32700, 0, 200, 300};
  EXPECT_FALSE(q.patch_no_ponto(32750, 100));
  // Steps a record built by hand never reached the checks with.
  q.config.externo = {100, 58, 514, 277};
  q.config.patch.passo_y = 0;
  EXPECT_FALSE(q.patch_no_ponto(x, y));
}

TEST(PatchNoPonto, JanelaDaTroca) {
  const qm::QuintalMapa q = quintal_de_teste();
  engine::core::edicao::VistaEdicao vista;
  qm::JanelaTroca janela(q, vista);
  engine::core::troca_patch::JanelaQuintal& j = janela;
  EXPECT_EQ(j.patch_no_ponto(263, 116), (engine::rules::estado::Ponto{0, 0}));
  EXPECT_FALSE(j.patch_no_ponto(0, 0));
  j.selecionar_patch({7, 9});
  EXPECT_EQ(vista.pontos[0], (engine::core::edicao::PontoVista{7, 9}));
}

}  // namespace
