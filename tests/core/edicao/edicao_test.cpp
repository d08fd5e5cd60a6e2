/*
 * These tests pin down how a map view moves: its plane, its top-left column and row, and its size
 * in columns and rows. A table runs one operation per row on a copy of a starting view and checks
 * the returned flag and the final state. A sweep then compares centring with a slow step-by-step
 * reference defined here. The last test feeds the limits of a 32-bit integer to the same
 * operations.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/edicao/edicao.hpp"

namespace {

using engine::core::edicao::AreaMapa;
using engine::core::edicao::EIXO_X;
using engine::core::edicao::EIXO_Y;
using engine::core::edicao::PontoVista;
using engine::core::edicao::VistaEdicao;

// Navigation actions by their byte, including values without a name.
engine::navegacao::Acao acao(std::uint8_t codigo) {
  // The table relies on this for bytes 11 and 255, which must return false and leave the view
  // where it was.
  return static_cast<engine::navegacao::Acao>(codigo);
}

// Fills the fields directly, with no clamping, so a case can start from a view outside the limits,
// such as x = -6 with 70 columns on plane 2.
VistaEdicao vista(std::int16_t plano, std::int32_t x, std::int32_t y, std::int32_t colunas,
                  std::int32_t linhas) {
  VistaEdicao v;
  v.plano = plano;
  // Planes 0 and 1 both mean the surface; from plane 2 on the area is the plane less one, so plane
  // 3 gives area value 2.
  v.area = plano <= 1 ? AreaMapa::Superficie : static_cast<AreaMapa>(plano - 1);
  v.x = x;
  v.y = y;
  v.colunas = colunas;
  v.linhas = linhas;
  return v;
}

// The operation changes the view in place, and its return value is compared with resultado. The
// last three fields are the expected state afterwards. Throughout the table, false goes with a
// view whose plane, x and y end as they began.
struct Caso {
  std::string nome;
  VistaEdicao antes;
  std::function<bool(VistaEdicao&)> operacao;
  bool resultado;
  std::int16_t plano;
  std::int32_t x;
  std::int32_t y;
};

TEST(VistaEdicao, TabelaDeCasos) {
  VistaEdicao com_pontos = vista(1, 0, 0, 20, 16);
  // Each point is indexed by its plane: entry 2, {50, 40}, puts a 20 x 16 view at x = 50 - 10 = 40
  // and y = 40 - 8 = 32.
  com_pontos.pontos = {PontoVista{5, 5}, PontoVista{100, 60}, PontoVista{50, 40}, PontoVista{0, 0}};
  VistaEdicao ninho_centrado = com_pontos;
  ninho_centrado.plano = 2;
  ninho_centrado.area = AreaMapa::NinhoPreto;
  // Already centred on the remembered point of plane 2, so switching to that plane again has
  // nothing to move.
  ninho_centrado.x = 40;
  ninho_centrado.y = 32;
  // The right limit of a nest is 64 less the columns, here 64 - 70 = -6, so a view wider than the
  // nest rests at a negative x.
  VistaEdicao larga_no_ninho = vista(2, -6, 0, 70, 16);

  // For a 20 x 16 view the largest x is 128 - 20 = 108 on the surface and 64 - 20 = 44 in a nest;
  // the largest y is 64 - 16 = 48 in both.
  const std::vector<Caso> casos = {
      // Plane switches centre twice on the plane's remembered point.
      {"plano 0 recusado", com_pontos, [](VistaEdicao& v) { return v.mudar_plano(0); }, false, 1, 0,
       0},
      {"plano 4 recusado", com_pontos, [](VistaEdicao& v) { return v.mudar_plano(4); }, false, 1, 0,
       0},
      {"para o ninho preto", com_pontos, [](VistaEdicao& v) { return v.mudar_plano(2); }, true, 2,
       40, 32},
      {"mesmo plano ja centrado", ninho_centrado, [](VistaEdicao& v) { return v.mudar_plano(2); },
       false, 2, 40, 32},
      // 50 x 20 off: the first pass moves y 19, the second the missing row, then the clamp.
      {"acao superficie", ninho_centrado, [](VistaEdicao& v) { return v.executar_acao(acao(8)); },
       true, 1, 90, 48},
      {"acao ninho vermelho", com_pontos, [](VistaEdicao& v) { return v.executar_acao(acao(10)); },
       true, 3, 0, 0},
      {"acao ninho preto", com_pontos, [](VistaEdicao& v) { return v.executar_acao(acao(9)); },
       true, 2, 40, 32},
      // Centring and its clamps.
      {"centro coluna 0", vista(1, 50, 0, 20, 16),
       [](VistaEdicao& v) { return v.centralizar(0, 8); }, true, 1, 0, 0},
      {"centro coluna 127", vista(1, 0, 0, 20, 16),
       [](VistaEdicao& v) { return v.centralizar(127, 8); }, true, 1, 108, 0},
      {"linha curta fica para tras", vista(1, 0, 0, 2, 2),
       [](VistaEdicao& v) { return v.centralizar(4, 2); }, true, 1, 3, 0},
      {"segunda chamada completa", vista(1, 0, 0, 2, 2),
       [](VistaEdicao& v) {
         // Here dx is 3 and dy is 1. The step is 65536 / 3 = 21845, and three of them make 65535,
         // one short of a carry, so y stays at 0.
         v.centralizar(4, 2);
         // Now dx is 0 and dy is 1, so y is the major axis and gets its whole distance.
         return v.centralizar(4, 2);
       },
       true, 1, 3, 1},
      {"ja no centro nao ajusta", vista(2, -6, 0, 70, 16),
       [](VistaEdicao& v) { return v.centralizar(29, 8); }, false, 2, -6, 0},
      {"centro de ninho limita a 64", vista(3, 0, 0, 20, 16),
       [](VistaEdicao& v) { return v.centralizar(100, 100); }, true, 3, 44, 48},
      // Scroll bars: the bounded set.
      {"rolar x alem do ninho", vista(2, 0, 0, 30, 16),
       [](VistaEdicao& v) { return v.rolar_para(EIXO_X, 500); }, true, 2, 34, 0},
      {"rolar y negativo", vista(1, 0, 10, 20, 16),
       [](VistaEdicao& v) { return v.rolar_para(EIXO_Y, -5); }, true, 1, 0, 0},
      {"rolar y com 70 linhas", vista(1, 0, 0, 20, 70),
       [](VistaEdicao& v) { return v.rolar_para(EIXO_Y, 30); }, false, 1, 0, 0},
      {"rolar x sem mudar", vista(1, 7, 0, 20, 16),
       [](VistaEdicao& v) { return v.rolar_para(EIXO_X, 7); }, false, 1, 7, 0},
      // Size changes clamp after the move, with no second correction.
      {"70 colunas no ninho", vista(2, 10, 0, 20, 16),
       [](VistaEdicao& v) { return v.definir_tamanho(70, 16); }, true, 2, -6, 0},
      {"mesmo tamanho", vista(1, 10, 5, 20, 16),
       [](VistaEdicao& v) { return v.definir_tamanho(20, 16); }, false, 1, 10, 5},
      {"altura maior encosta", vista(1, 0, 40, 20, 16),
       [](VistaEdicao& v) { return v.definir_tamanho(20, 30); }, true, 1, 0, 34},
      // Navigation actions.
      {"linha abaixo no fim", vista(1, 0, 48, 20, 16),
       [](VistaEdicao& v) { return v.executar_acao(acao(1)); }, false, 1, 0, 48},
      {"linha abaixo", vista(1, 0, 47, 20, 16),
       [](VistaEdicao& v) { return v.executar_acao(acao(1)); }, true, 1, 0, 48},
      {"linha acima no topo", vista(1, 0, 0, 20, 16),
       [](VistaEdicao& v) { return v.executar_acao(acao(0)); }, false, 1, 0, 0},
      {"linha direita no fim do ninho", vista(2, 44, 0, 20, 16),
       [](VistaEdicao& v) { return v.executar_acao(acao(3)); }, false, 2, 44, 0},
      {"linha direita na superficie", vista(1, 44, 0, 20, 16),
       [](VistaEdicao& v) { return v.executar_acao(acao(3)); }, true, 1, 45, 0},
      {"linha esquerda", vista(1, 44, 0, 20, 16),
       [](VistaEdicao& v) { return v.executar_acao(acao(2)); }, true, 1, 43, 0},
      {"pagina abaixo", vista(1, 0, 40, 20, 20),
       [](VistaEdicao& v) { return v.executar_acao(acao(5)); }, true, 1, 0, 44},
      {"pagina acima", vista(1, 0, 10, 20, 20),
       [](VistaEdicao& v) { return v.executar_acao(acao(4)); }, true, 1, 0, 0},
      {"pagina direita", vista(1, 100, 0, 20, 16),
       [](VistaEdicao& v) { return v.executar_acao(acao(7)); }, true, 1, 108, 0},
      {"pagina esquerda no inicio", vista(1, 0, 0, 20, 16),
       [](VistaEdicao& v) { return v.executar_acao(acao(6)); }, false, 1, 0, 0},
      // A line move never clamps a view that lies outside; a page move does.
      {"linha fora dos limites", larga_no_ninho,
       [](VistaEdicao& v) { return v.executar_acao(acao(2)) || v.executar_acao(acao(3)); }, false,
       2, -6, 0},
      {"pagina fora dos limites", larga_no_ninho,
       [](VistaEdicao& v) { return v.executar_acao(acao(6)); }, true, 2, 0, 0},
      {"acao 11", com_pontos, [](VistaEdicao& v) { return v.executar_acao(acao(11)); }, false, 1, 0,
       0},
      {"acao nenhuma", com_pontos, [](VistaEdicao& v) { return v.executar_acao(acao(255)); }, false,
       1, 0, 0},
      // Showing a point.
      {"ponto no mesmo plano", vista(1, 0, 0, 2, 2),
       [](VistaEdicao& v) { return v.mostrar_ponto(1, 4, 2); }, true, 1, 3, 0},
      {"ponto ja no centro", vista(1, 0, 0, 2, 2),
       [](VistaEdicao& v) { return v.mostrar_ponto(1, 1, 1); }, false, 1, 0, 0},
      {"ponto noutro plano", vista(1, 100, 0, 20, 16),
       [](VistaEdicao& v) { return v.mostrar_ponto(3, 10, 8); }, true, 3, 0, 0},
      {"ponto no plano 0", vista(1, 0, 0, 20, 16),
       [](VistaEdicao& v) { return v.mostrar_ponto(0, 50, 30); }, false, 1, 0, 0},
      {"ponto no plano 4", vista(1, 0, 0, 20, 16),
       [](VistaEdicao& v) { return v.mostrar_ponto(4, 50, 30); }, false, 1, 0, 0},
      {"ponto de plano 0 lido do save", vista(0, 0, 0, 20, 16),
       [](VistaEdicao& v) { return v.mostrar_ponto(1, 50, 30); }, true, 1, 40, 21},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A copy, because the remembered points are compared with the untouched starting view below.
    VistaEdicao v = c.antes;
    EXPECT_EQ(c.operacao(v), c.resultado);
    EXPECT_EQ(v.plano, c.plano);
    // Derived from the expected plane, so an operation that changes the plane but not the area
    // fails.
    EXPECT_EQ(v.area, c.plano <= 1 ? AreaMapa::Superficie : static_cast<AreaMapa>(c.plano - 1));
    EXPECT_EQ(v.estreita(), c.plano >= 2);
    EXPECT_EQ(v.largura(), c.plano >= 2 ? 64 : 128);
    EXPECT_EQ(v.x, c.x);
    EXPECT_EQ(v.y, c.y);
    EXPECT_EQ(v.pontos, c.antes.pontos) << "the remembered points are the state's to move";
  }
}

// The centring line exactly as the game steps it, one major-axis step at a time.
void centralizar_passo_a_passo(VistaEdicao& v, std::int32_t cx, std::int32_t cy) {
  // Halves round down, so 7 columns put the centre 3 columns from the left edge. Plain 32-bit
  // subtraction is enough for the small values of the sweep.
  const std::int32_t dx = cx - v.x - v.colunas / 2;
  const std::int32_t dy = cy - v.y - v.linhas / 2;
  // Leaves before the clamp, so a view outside the limits stays there if already centred. It also
  // keeps the division below from having a zero divisor.
  if (dx == 0 && dy == 0) return;
  const auto ax = static_cast<std::uint32_t>(std::abs(dx));
  const auto ay = static_cast<std::uint32_t>(std::abs(dy));
  // On a tie y is the major axis; the step is then exactly 65536 and x moves on every pass.
  const bool x_maior = ax > ay;
  const std::uint32_t maior = x_maior ? ax : ay;
  // A 16-bit fraction of minor-axis movement per major step, rounded down. For 50 by 20 it is
  // 26214, and 50 of them carry only 19 times, which loses a row.
  const std::uint32_t passo = ((x_maior ? ay : ax) * 65536u) / maior;
  std::uint32_t acumulador = 0;
  for (std::uint32_t i = 0; i < maior; ++i) {
    acumulador += passo;
    // Bit 16 is the carry. The remainder stays below 65536 and the step is at most 65536, so one
    // pass carries at most once.
    if (acumulador & 0x10000u) {
      acumulador &= ~0x10000u;
      if (x_maior) {
        v.y += (dy > 0) - (dy < 0);
      } else {
        v.x += (dx > 0) - (dx < 0);
      }
    }
  }
  // The loop moved only the minor axis; the major one always covers its full distance.
  if (x_maior) {
    v.x += dx;
  } else {
    v.y += dy;
  }
  // Clamping comes last, since doing it during the walk would change where the line ends.
  v.ajustar();
}

TEST(VistaEdicao, CentralizarSegueALinhaPassoAPasso) {
  for (const std::int16_t plano : {std::int16_t{1}, std::int16_t{2}}) {
    // The last start is larger than a nest both ways, and the targets run past the map's edges, so
    // the clamps are compared too.
    for (const auto& [x0, y0, c, l] : {std::array{0, 0, 20, 16}, std::array{30, 20, 7, 5},
                                       std::array{10, 40, 25, 19}, std::array{-6, 0, 70, 70}}) {
      for (std::int32_t cx = -40; cx < 170; cx += 3) {
        for (std::int32_t cy = -30; cy < 100; cy += 2) {
          VistaEdicao v = vista(plano, x0, y0, c, l);
          VistaEdicao esperado = v;
          v.centralizar(cx, cy);
          centralizar_passo_a_passo(esperado, cx, cy);
          // Compares the whole view and stops at the first mismatch, with the inputs needed to
          // repeat it.
          ASSERT_EQ(v, esperado) << "plane " << plano << " from (" << x0 << ", " << y0 << ") size "
                                 << c << "x" << l << " to (" << cx << ", " << cy << ")";
        }
      }
    }
  }
}

TEST(VistaEdicao, ValoresExtremosNaoEstouramNemDemoram) {
  using L = std::numeric_limits<std::int32_t>;
  VistaEdicao v = vista(1, 0, 0, 20, 16);
  // The row distance does not fit in 32 bits, and walking such a line step by step would take
  // about two thousand million passes.
  EXPECT_TRUE(v.centralizar(L::max(), L::min()));
  EXPECT_EQ(v.x, 108);
  EXPECT_EQ(v.y, 0);
  EXPECT_TRUE(v.mostrar_ponto(3, L::min(), L::max()));
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, 48);

  // Absurd window sizes saturate instead of overflowing.
  VistaEdicao w = vista(1, L::max(), L::max(), L::min(), L::min());
  w.ajustar();
  // The limit, 128 - L::min(), is beyond 32 bits; held at the maximum, it leaves x where it was.
  EXPECT_EQ(w.x, L::max());
  w = vista(2, 5, 5, L::max(), L::max());
  EXPECT_TRUE(w.definir_tamanho(L::max(), L::max()));
  EXPECT_EQ(w.x, 64 - L::max());
  EXPECT_TRUE(w.executar_acao(acao(7)));
  // A page move ends at 0 at least, even where the resize had left x negative.
  EXPECT_EQ(w.x, 0);
  EXPECT_FALSE(w.executar_acao(acao(1)));
  w = vista(1, L::max(), 0, L::min(), 16);
  EXPECT_FALSE(w.executar_acao(acao(3)));  // already at the largest column
  // The scroll bar path also stops at 0, whatever the size of the window.
  EXPECT_TRUE(w.rolar_para(EIXO_X, L::min()));
  EXPECT_EQ(w.x, 0);
}

}  // namespace
