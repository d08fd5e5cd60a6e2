// Nest digging, colony holes, exit grids and nest entrances.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "rules/amarela/entrada.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"
#include "rules/rng.hpp"

namespace {

namespace es = engine::rules::estado;
using es::Estado;

const engine::rules::amarela::TabelasAmarela& tabelas() {
  return engine::rules::amarela::tabelas_embutidas();
}
// Ring codes for the yard cells around a new hole, indexed clockwise from the cell above:
// BordaSoAbaixoDe80 finds 0 above, 2 to the right, 3 at the lower right, 4 below and 7 at the
// upper left.
const es::Estado::Borda& borda() {
  return tabelas().borda_buraco;
}

// Overwrites only the Map grid, so ExitMap, the colony's counters and the random word keep what
// Estado::novo gave them. A fill of 46 is earth with all four sides solid.
void encher_ninho(Estado& e, std::int32_t colonia, std::uint8_t valor) {
  for (auto& b : e.ninho(colonia).Map.dados()) b = valor;
}

// Fills a 3 × 3 block around (x, y) of the black nest: the centre and its four sides.
void cruz(Estado& e, int x, int y, std::uint8_t centro, std::uint8_t acima, std::uint8_t direita,
          std::uint8_t abaixo, std::uint8_t esquerda) {
  // Works on the black nest alone, so callers must reshape colony 0. The diagonal cells keep their
  // values. With x = 0 the last write goes to x = -1, which relies on escrever accepting a
  // coordinate outside the grid.
  auto& m = e.ninho_preto.Map;
  m.escrever(x, y, centro);
  m.escrever(x, y - 1, acima);
  m.escrever(x + 1, y, direita);
  m.escrever(x, y + 1, abaixo);
  m.escrever(x - 1, y, esquerda);
}

// ---------------------------------------------------------------------------------------------
// Reshaping

TEST(MoldarCelula, MascaraDosLadosSolidos) {
  // The solid sides form a mask: above 1, right 2, below 4, left 8. Earth becomes 31 + mask, so
  // {33, 32, 0, 0, 47} gives 31 + 1 + 8 = 40, and a zero mask turns it into a tunnel. Centres from
  // 78 up use 78 + mask and count only neighbours from 79: 90 on the right gives 80, while 78 on
  // the right adds nothing. Centres 5, 31 and 48 stay as they are.
  struct Caso {
    std::uint8_t centro, acima, direita, abaixo, esquerda;
    int esperado;  // -1: a tunnel 0..7
  };
  const Caso casos[] = {
      {40, 0, 0, 0, 0, -1},     {40, 46, 46, 46, 46, 46}, {33, 32, 0, 0, 47, 40},
      {100, 0, 90, 0, 0, 80},   {100, 0, 0, 0, 0, 78},    {78, 46, 0, 0, 0, 78},
      {79, 0, 0, 79, 0, 82},    {47, 0, 0, 0, 0, -1},     {48, 46, 46, 46, 46, 48},
      {31, 46, 46, 46, 46, 31}, {5, 46, 46, 46, 46, 5},   {200, 77, 78, 48, 20, 78},
  };
  for (const Caso& c : casos) {
    Estado e = Estado::novo();
    e.semente_srand1 = 0x2468;
    cruz(e, 10, 10, c.centro, c.acima, c.direita, c.abaixo, c.esquerda);
    // The random word may move only when a tunnel code is drawn. A step taken for any other result
    // would shift every later draw in the game.
    const std::uint16_t palavra = e.semente_srand1;
    e.moldar_celula_ninho(0, 10, 10);
    const int v = *e.ninho_preto.Map.ler(10, 10);
    if (c.esperado < 0) {
      EXPECT_LT(v, 8) << int(c.centro);
      EXPECT_NE(e.semente_srand1, palavra);
    } else {
      EXPECT_EQ(v, c.esperado) << int(c.centro);
      EXPECT_EQ(e.semente_srand1, palavra);
    }
  }
}

TEST(MoldarCelula, BordasELinhaZero) {
  Estado e = Estado::novo();
  // Row 1 counts the surface as solid above; the nest's sides count as solid too.
  cruz(e, 0, 1, 40, 0, 0, 0, 0);
  // The cell above and the cell to the left are not earth here; bits 1 and 8 come only from the
  // surface and the edge of the nest.
  e.moldar_celula_ninho(0, 0, 1);
  EXPECT_EQ(e.ninho_preto.Map.ler(0, 1), 31 + 1 + 8);
  e.ninho_preto.Map.escrever(63, 63, 40);
  // In the bottom right corner the missing right and lower neighbours supply bits 2 and 4, giving
  // 37.
  e.moldar_celula_ninho(0, 63, 63);
  EXPECT_EQ(e.ninho_preto.Map.ler(63, 63), 31 + 2 + 4);
  // Row 0: below 48 becomes the entrance, 48 stays.
  e.ninho_preto.Map.escrever(5, 0, 47);
  e.ninho_preto.Map.escrever(6, 0, 48);
  // Row 0 skips the side mask altogether: the cell's own code decides, with 47 the last one that
  // turns into 24.
  e.moldar_celula_ninho(0, 5, 0);
  e.moldar_celula_ninho(0, 6, 0);
  EXPECT_EQ(e.ninho_preto.Map.ler(5, 0), 24);
  EXPECT_EQ(e.ninho_preto.Map.ler(6, 0), 48);
  // Outside the nest and on the red colony's own grid.
  const auto antes = e.ninho_preto.Map;
  e.moldar_celula_ninho(0, 64, 5);
  e.moldar_celula_ninho(0, 5, -1);
  EXPECT_EQ(e.ninho_preto.Map, antes);
  e.ninho_vermelho.Map.escrever(7, 0, 10);
  e.moldar_celula_ninho(9, 7, 0);  // any colony other than 0 is red
  EXPECT_EQ(e.ninho_vermelho.Map.ler(7, 0), 24);
}

// ---------------------------------------------------------------------------------------------
// Exit grid

TEST(SaidaNinho, Gradiente) {
  Estado e = Estado::novo();
  auto& n = e.ninho_preto;
  n.Map.escrever(4, 1, 24);
  // Each call recomputes one cell from its present neighbours, so the order matters: the entrance
  // (code 24) must get its 255 before the cells around it can take 254 from it.
  e.atualizar_saida_ninho(tabelas(), 0, 4, 1);
  e.atualizar_saida_ninho(tabelas(), 0, 5, 1);
  // The diagonal counts: (4, 1) holds 255 and gives 254. From its sides alone this cell would see
  // 254 at (5, 1) and get 253.
  e.atualizar_saida_ninho(tabelas(), 0, 5, 0);
  EXPECT_EQ(n.ExitMap.ler(4, 1), 255);
  EXPECT_EQ(n.ExitMap.ler(5, 1), 254);
  EXPECT_EQ(n.ExitMap.ler(5, 0), 254);
  e.atualizar_saida_ninho(tabelas(), 0, 5, 2);
  EXPECT_EQ(n.ExitMap.ler(5, 2), 254);  // largest neighbour 255 at (4, 1)
  e.atualizar_saida_ninho(tabelas(), 0, 20, 2);
  EXPECT_EQ(n.ExitMap.ler(20, 2), 0);  // no exit known around: stays 0
  n.ExitMap.escrever(30, 30, 1);
  e.atualizar_saida_ninho(tabelas(), 0, 31, 31);
  EXPECT_EQ(n.ExitMap.ler(31, 31), 0);  // never below 0
  n.ExitMap.escrever(0, 40, 77);
  n.ExitMap.escrever(1, 40, 254);
  // The larger neighbour wins: 254 at (1, 40) beats 77 at (0, 40), so the result is 254 - 1 = 253.
  e.atualizar_saida_ninho(tabelas(), 0, 0, 41);  // neighbours outside the grid are skipped
  EXPECT_EQ(n.ExitMap.ler(0, 41), 253);
  const auto antes = n.ExitMap;
  e.atualizar_saida_ninho(tabelas(), 0, 64, 41);
  EXPECT_EQ(n.ExitMap, antes);
}

// ---------------------------------------------------------------------------------------------
// Digging

TEST(CavarNinho, TerraViraTunelEConta) {
  Estado e = Estado::novo();
  encher_ninho(e, 1, 46);
  e.cavar_ninho(tabelas(), 1, 10, 10);
  EXPECT_LT(*e.ninho_vermelho.Map.ler(10, 10), 8);
  // Its four sides now have an open side.
  EXPECT_EQ(e.ninho_vermelho.Map.ler(10, 9), 31 + 15 - 4);
  EXPECT_EQ(e.ninho_vermelho.Map.ler(11, 10), 31 + 15 - 8);
  EXPECT_EQ(e.ninho_vermelho.Map.ler(10, 11), 31 + 15 - 1);
  EXPECT_EQ(e.ninho_vermelho.Map.ler(9, 10), 31 + 15 - 2);
  EXPECT_EQ(e.ninho_vermelho.Map.ler(11, 11), 46);  // diagonals untouched
  const auto& b = e.colonia_vermelha;
  EXPECT_EQ(b.TilesDug, 1);
  EXPECT_EQ(b.TileTotX, 10);
  EXPECT_EQ(b.TileMassY, 10);
  // The means are the running totals divided by the count: x is (10 + 20) / 2 = 15 and y is (10 +
  // 30) / 2 = 20.
  e.cavar_ninho(tabelas(), 1, 20, 30);
  EXPECT_EQ(b.TilesDug, 2);
  EXPECT_EQ(b.TileTotY, 40);
  EXPECT_EQ(b.TileMassX, 15);
  EXPECT_EQ(b.TileMassY, 20);
  EXPECT_EQ(e.colonia_preta.TilesDug, 0);
}

TEST(CavarNinho, CelulaQueNaoETerra) {
  Estado e = Estado::novo();
  encher_ninho(e, 0, 46);
  e.ninho_preto.Map.escrever(10, 0, 24);
  e.ninho_preto.Map.escrever(10, 1, 24);
  e.ninho_preto.ExitMap.escrever(10, 1, 9);
  e.ninho_preto.Map.escrever(11, 1, 40);
  // Code 24 is not earth, so the cell is neither dug nor counted, but its neighbours are still
  // reshaped and its exit value is still worked out, replacing the stale 9.
  e.cavar_ninho(tabelas(), 0, 10, 1);
  EXPECT_EQ(e.ninho_preto.Map.ler(10, 1), 24);
  EXPECT_EQ(e.colonia_preta.TilesDug, 0);
  EXPECT_EQ(e.ninho_preto.Map.ler(11, 1), 31 + 1 + 2 + 4);  // reshaped: left side open
  EXPECT_EQ(e.ninho_preto.ExitMap.ler(10, 1), 255);         // exit cell updated
  const Estado antes = e;
  e.cavar_ninho(tabelas(), 0, -1, 5);
  e.cavar_ninho(tabelas(), 0, 5, 64);
  EXPECT_EQ(e.ninho_preto, antes.ninho_preto);
}

TEST(CavarNinho, PassagemParaONinhoVermelho) {
  Estado e = Estado::novo();
  // A fixed word makes the number of passages the same on every run, so the loose bounds below
  // cannot fail by chance.
  e.semente_srand1 = 0x5A5A;
  encher_ninho(e, 0, 46);
  encher_ninho(e, 1, 46);
  int passagens = 0;
  int cavadas = 0;
  for (int y = 54; y <= 63; ++y) {
    // Odd columns 1 to 61 over ten rows make 31 * 10 = 310 digs. The even columns stay earth, so
    // each cell is still earth when its turn comes and is counted once.
    for (int x = 1; x < 63; x += 2) {
      e.cavar_ninho(tabelas(), 0, x, y);
      ++cavadas;
      if (e.ninho_preto.Map.ler(x, y) == 20) {
        ++passagens;
        EXPECT_EQ(e.ninho_vermelho.Map.ler(x, y), 20);
      } else {
        EXPECT_LT(*e.ninho_preto.Map.ler(x, y), 8);
      }
    }
  }
  // About one in 64: 310 digs give a handful.
  EXPECT_GE(passagens, 1);
  EXPECT_LE(passagens, 15);
  // A passage puts code 20 at the same place in both nests and counts as a dug tile for both
  // colonies; an ordinary dig counts for black alone.
  EXPECT_EQ(e.colonia_vermelha.TilesDug, passagens);
  EXPECT_EQ(e.colonia_preta.TilesDug, cavadas);

  // Above row 54 and for the red colony no passage is ever made.
  Estado f = Estado::novo();
  encher_ninho(f, 0, 46);
  encher_ninho(f, 1, 46);
  for (int x = 1; x < 63; ++x) {
    f.cavar_ninho(tabelas(), 0, x, 53);
    f.cavar_ninho(tabelas(), 1, x, 60);
  }
  // These are the 62 digs of the red colony itself; a passage from the black digs in row 53 would
  // have raised the count.
  EXPECT_EQ(f.colonia_vermelha.TilesDug, 62);
  for (int x = 1; x < 63; ++x) EXPECT_NE(f.ninho_preto.Map.ler(x, 60), 20);
}

TEST(CavarNinho, EstatisticasParamEm32767) {
  Estado e = Estado::novo();
  auto& b = e.colonia_preta;
  b.TilesDug = 32766;
  // The totals are wider than the 16-bit count. Adding 3 gives 98301, and 98301 / 32767 is exactly
  // 3.
  b.TileTotX = 32766 * 3;
  b.TileTotY = 0;
  e.ninho_preto.Map.escrever(3, 5, 40);
  e.cavar_ninho(tabelas(), 0, 3, 5);
  EXPECT_EQ(b.TilesDug, 32767);
  EXPECT_EQ(b.TileMassX, 3);
  EXPECT_EQ(b.TileMassY, 0);
  // A marker value: the next dig wraps the count to -32768, and the mean must stay at 99 because
  // it is not recomputed while the count is negative.
  b.TileMassX = 99;
  e.ninho_preto.Map.escrever(3, 7, 40);
  e.cavar_ninho(tabelas(), 0, 3, 7);
  EXPECT_EQ(b.TilesDug, -32768);
  EXPECT_EQ(b.TileMassX, 99);
  // Wrapping past 65,535 to 0 starts the means again.
  b.TilesDug = -1;
  // The totals keep growing while the means stand still: this dig makes 503 with a count of 0,
  // which cannot be a divisor, and the next makes 506 with a count of 1, so the mean jumps to 506.
  b.TileTotX = 500;
  e.ninho_preto.Map.escrever(3, 9, 40);
  e.cavar_ninho(tabelas(), 0, 3, 9);
  EXPECT_EQ(b.TilesDug, 0);
  EXPECT_EQ(b.TileMassX, 99);
  e.ninho_preto.Map.escrever(3, 11, 40);
  e.cavar_ninho(tabelas(), 0, 3, 11);
  EXPECT_EQ(b.TilesDug, 1);
  EXPECT_EQ(b.TileMassX, 506);
}

// ---------------------------------------------------------------------------------------------
// The nest ants' digging step

TEST(CavarNinhoColonia, Admissao) {
  Estado e = Estado::novo();
  encher_ninho(e, 0, 46);
  const Estado antes = e;
  // Columns 0 and 63 are refused even in row 0, and a refusal must leave the nest, the colony
  // block and the yard untouched.
  for (const auto& [x, y] : {std::pair{0, 5}, {63, 5}, {0, 0}, {63, 0}, {5, -1}, {5, 64}})
    EXPECT_FALSE(e.cavar_ninho_colonia(tabelas(), borda(), 0, x, y)) << x << ", " << y;
  EXPECT_EQ(e.ninho_preto, antes.ninho_preto);
  EXPECT_EQ(e.colonia_preta, antes.colonia_preta);
  EXPECT_EQ(e.MapA, antes.MapA);

  // Below must be earth; from row 3 down, above too.
  e.ninho_preto.Map.escrever(10, 6, 3);
  // The open cell at (10, 6) lies right below the one asked for, so the dig would break through
  // into it.
  EXPECT_FALSE(e.cavar_ninho_colonia(tabelas(), borda(), 0, 10, 5));
  e.ninho_preto.Map.escrever(12, 4, 3);
  EXPECT_FALSE(e.cavar_ninho_colonia(tabelas(), borda(), 0, 12, 5));
  // Rows 1 and 2 ignore the cell above; row 63 needs nothing below.
  e.ninho_preto.Map.escrever(14, 1, 3);
  EXPECT_TRUE(e.cavar_ninho_colonia(tabelas(), borda(), 0, 14, 2));
  EXPECT_TRUE(e.cavar_ninho_colonia(tabelas(), borda(), 0, 20, 63));
  // The cell is dug whatever it held.
  e.ninho_preto.Map.escrever(30, 30, 60);
  // Unlike cavar_ninho, which leaves a cell of code 24 alone, this step digs and counts a cell
  // that is not earth.
  EXPECT_TRUE(e.cavar_ninho_colonia(tabelas(), borda(), 0, 30, 30));
  EXPECT_LT(*e.ninho_preto.Map.ler(30, 30), 8);
  // The three accepted digs are (14, 2), (20, 63) and (30, 30); the refused ones add nothing.
  EXPECT_EQ(e.colonia_preta.TilesDug, 3);
  EXPECT_EQ(e.ninho_preto.ExitMap.ler(30, 30), 0);
}

TEST(CavarNinhoColonia, LinhaZeroAbreOBuraco) {
  for (const int cor : {0, 1}) {
    Estado e = Estado::novo();
    encher_ninho(e, cor, 46);
    ASSERT_TRUE(e.cavar_ninho_colonia(tabelas(), borda(), cor, 12, 0));
    const auto& n = e.ninho(cor);
    EXPECT_EQ(n.Map.ler(12, 0), 24);
    // The side cells become entrances too, because reshaping in row 0 turns any code below 48 into
    // 24.
    EXPECT_EQ(n.Map.ler(11, 0), 24);
    EXPECT_EQ(n.Map.ler(13, 0), 24);
    EXPECT_LT(*n.Map.ler(12, 1), 8);  // dug by the hole
    EXPECT_EQ(n.ExitMap.ler(12, 0), 255);
    const auto& b = e.colonia(cor);
    // HoleMap is indexed by nest column and holds the yard x of the hole. The nest column is also
    // the yard row, so the hole for column 12 lies at (hx, 12).
    const int hx = b.HoleMap[12];
    if (cor == 0) {
      EXPECT_GE(hx, 2);
      EXPECT_LE(hx, 33);
    } else {
      EXPECT_GE(hx, 95);
      EXPECT_LE(hx, 126);
    }
    EXPECT_EQ(e.MapA.ler(hx, 12), 80);
    EXPECT_EQ(b.LastNewHole, (es::Ponto{static_cast<std::int16_t>(hx), 12}));
    EXPECT_EQ(b.LastNewExit, (es::Ponto{12, 0}));
    EXPECT_EQ(b.TilesDug, 2);  // (12, 1) and (12, 0)
  }
}

TEST(CavarNinhoColonia, SemLugarNoQuintal) {
  Estado e = Estado::novo();
  encher_ninho(e, 0, 46);
  // Covers more than the black strip, columns 2 to 33, so every try fails whatever column the
  // random word picks.
  for (int x = 0; x < 40; ++x) e.MapA.escrever(x, 12, 20);  // the black strip is taken
  e.MapA.escrever(70, 12, 0);
  const Estado antes = e;
  // The dig still succeeds without a yard hole: the entrance is made and counted, while the yard
  // and the hole records stay as they were.
  ASSERT_TRUE(e.cavar_ninho_colonia(tabelas(), borda(), 0, 12, 0));
  EXPECT_EQ(e.MapA, antes.MapA);
  EXPECT_EQ(e.colonia_preta.HoleMap, antes.colonia_preta.HoleMap);
  EXPECT_EQ(e.colonia_preta.LastNewHole, antes.colonia_preta.LastNewHole);
  EXPECT_EQ(e.ninho_preto.Map.ler(12, 0), 24);
  EXPECT_EQ(e.ninho_preto.Map.ler(12, 1), 46);  // not dug: still solid on all four sides
  EXPECT_EQ(e.colonia_preta.TilesDug, 1);
}

// ---------------------------------------------------------------------------------------------
// Holes

TEST(AbrirBuraco, SemLugarSoMudaAPalavra) {
  Estado e = Estado::novo();
  e.semente_srand1 = 0x1357;
  encher_ninho(e, 1, 46);
  for (int x = 90; x < 128; ++x) e.LifeMapA.escrever(x, 30, 7);  // ants on the red strip
  Estado antes = e;
  e.abrir_buraco(tabelas(), borda(), 1, 30);
  // One step for the starting column, none for the 34 tries.
  std::uint16_t um_passo = antes.semente_srand1;
  // The word must advance exactly once even when all tries fail, or later draws would depend on
  // how crowded the strip was.
  engine::rules::rng::avancar_srand1(um_passo);
  EXPECT_EQ(e.semente_srand1, um_passo);
  antes.semente_srand1 = e.semente_srand1;
  EXPECT_EQ(e.MapA, antes.MapA);
  EXPECT_EQ(e.ninho_vermelho, antes.ninho_vermelho);
  EXPECT_EQ(e.colonia_vermelha, antes.colonia_vermelha);
  // A row outside the yard makes every try fail.
  e.abrir_buraco(tabelas(), borda(), 1, 64);
  e.abrir_buraco(tabelas(), borda(), 0, -1);
  EXPECT_EQ(e.MapA, antes.MapA);
  EXPECT_EQ(e.colonia_preta, antes.colonia_preta);
}

TEST(AbrirBuraco, ColunaDeterminadaPelaPalavra) {
  Estado e = Estado::novo();
  e.semente_srand1 = 0x4321;
  std::uint16_t copia = e.semente_srand1;
  // The start is 0 to 30. Later tries add 1 and wrap with & 31, so black can reach columns 2 to 33
  // and red 126 down to 95.
  const int r = engine::rules::rng::avancar_srand1(copia) % 31;
  e.abrir_buraco(tabelas(), borda(), 0, 40);
  EXPECT_EQ(e.colonia_preta.HoleMap[40], (r & 31) + 2);
  // The red strip from the right; the first tries blocked move it on.
  Estado f = Estado::novo();
  f.semente_srand1 = 0x4321;
  // The ant stands in the row below the hole's, right under try r and diagonally under try r + 1.
  // Try r + 2 is two columns away from it and is the one taken; with r = 30 it wraps to 0, which
  // is column 126.
  f.LifeMapA.escrever(126 - r, 41, 3);
  f.abrir_buraco(tabelas(), borda(), 1, 40);
  // Tries r, r + 1 and r + 2 all touch the ant at (126 - r, 41).
  EXPECT_EQ(f.colonia_vermelha.HoleMap[40], 126 - ((r + 2) & 31));
}

TEST(AbrirBuraco, ConjuntoAlternativo) {
  // Pairs of the yard code before and the hole code after, -1 meaning that no hole opens. Codes 94
  // and 97 both gain 34; 0, 2, 3, 102 and 104 have hole codes of their own.
  const std::pair<std::uint8_t, int> casos[] = {{0, 134},   {2, 138},  {3, 138},  {102, 133},
                                                {104, 132}, {94, 128}, {97, 131}, {1, -1},
                                                {98, -1},   {93, -1}};
  for (const auto& [antes, depois] : casos) {
    Estado e = Estado::novo();
    e.TERRAINset = 1;
    for (auto& b : e.MapA.dados()) b = 1;  // 1 never takes a hole
    // Only row 8 of the strip gets the tested code. The rows above and below keep 1, so a hole
    // that opens shows that the cell's own code decides, not its neighbours'.
    for (int x = 2; x <= 33; ++x) e.MapA.escrever(x, 8, antes);
    e.abrir_buraco(tabelas(), borda(), 0, 8);
    const int hx = e.colonia_preta.HoleMap[8];
    if (depois < 0) {
      EXPECT_EQ(hx, 0) << int(antes);
      continue;
    }
    EXPECT_EQ(e.MapA.ler(hx, 8), depois) << int(antes);
    // Column 34 lies beyond the filled strip and still holds 1, hence the special case for a hole
    // at 33.
    EXPECT_EQ(e.MapA.ler(hx + 1, 8), hx == 33 ? 1 : antes);  // no ring
  }
}

TEST(AbrirBuraco, BordaSoAbaixoDe80) {
  Estado e = Estado::novo();
  // The two values sit on either side of the limit: 80 must survive the stamp, 79 must be
  // replaced. The centre is not part of the ring and keeps its 0.
  e.MapA.escrever(11, 10, 80);
  e.MapA.escrever(9, 9, 79);
  e.carimbar_borda_buraco(tabelas(), borda(), 10, 10);
  EXPECT_EQ(e.MapA.ler(11, 10), 80);
  EXPECT_EQ(e.MapA.ler(9, 9), borda()[7]);
  EXPECT_EQ(e.MapA.ler(10, 9), borda()[0]);
  EXPECT_EQ(e.MapA.ler(10, 10), 0);
  // At the corner only the neighbours inside are written.
  Estado c = Estado::novo();
  c.carimbar_borda_buraco(tabelas(), borda(), 0, 0);
  EXPECT_EQ(c.MapA.ler(1, 0), borda()[2]);
  EXPECT_EQ(c.MapA.ler(1, 1), borda()[3]);
  EXPECT_EQ(c.MapA.ler(0, 1), borda()[4]);
}

// ---------------------------------------------------------------------------------------------
// Nest entrances opened by the yellow ant

TEST(AbrirEntrada, LinhasZeroEUm) {
  namespace am = engine::rules::amarela;
  // Row 1 of the red nest: the entrance above, a red hole for column 5, the cell dug.
  Estado e = Estado::novo();
  encher_ninho(e, 1, 35);
  // Plane 3 is the red nest and plane 2 the black one. The nest column picks the yard row of the
  // hole, so column 5 fills HoleMap[5] of the red colony only.
  am::abrir_entrada(e, tabelas(), 3, 5, 1);
  EXPECT_EQ(e.ninho_vermelho.Map.ler(5, 0), 24);
  EXPECT_GE(e.colonia_vermelha.HoleMap[5], 95);
  EXPECT_LT(*e.ninho_vermelho.Map.ler(5, 1), 8);
  EXPECT_EQ(e.colonia_preta.HoleMap[5], 0);

  // Row 0: only the entrance and the hole.
  Estado z = Estado::novo();
  // Code 30 is accepted for an entrance but lies below the earth codes, so the cell under the
  // entrance keeps it.
  encher_ninho(z, 1, 30);
  am::abrir_entrada(z, tabelas(), 3, 5, 0);
  EXPECT_EQ(z.ninho_vermelho.Map.ler(5, 0), 24);
  EXPECT_EQ(z.ninho_vermelho.Map.ler(5, 1), 30);
  EXPECT_GE(z.colonia_vermelha.HoleMap[5], 95);

  // Deeper rows dig without a hole.
  Estado d = Estado::novo();
  encher_ninho(d, 0, 40);
  am::abrir_entrada(d, tabelas(), 2, 7, 9);
  EXPECT_LT(*d.ninho_preto.Map.ler(7, 9), 8);
  EXPECT_EQ(d.ninho_preto.Map.ler(7, 0), 40);
  EXPECT_EQ(d.colonia_preta.HoleMap[7], 0);
}

TEST(AbrirEntrada, NadaForaDoNinhoOuDaTerra) {
  namespace am = engine::rules::amarela;
  // Planes other than 2 and 3 are no nest; the remaining cases use a nest plane with a coordinate
  // just outside the grid.
  const std::pair<int, std::pair<int, int>> casos[] = {{3, {64, 1}}, {1, {5, 1}},  {0, {5, 1}},
                                                       {4, {5, 1}},  {2, {-1, 1}}, {2, {5, 64}}};
  for (const auto& [plano, xy] : casos) {
    Estado e = Estado::novo();
    encher_ninho(e, 0, 30);
    encher_ninho(e, 1, 30);
    const Estado antes = e;
    am::abrir_entrada(e, tabelas(), plano, xy.first, xy.second);
    EXPECT_EQ(e.ninho_preto, antes.ninho_preto);
    EXPECT_EQ(e.ninho_vermelho, antes.ninho_vermelho);
    EXPECT_EQ(e.MapA, antes.MapA);
  }
  // Codes on which no entrance opens, although 30, 35 and 40 are accepted above. 47 is refused
  // here even though moldar_celula_ninho reshapes it as earth.
  for (const int t : {27, 47, 24}) {
    Estado e = Estado::novo();
    encher_ninho(e, 0, static_cast<std::uint8_t>(t));
    am::abrir_entrada(e, tabelas(), 2, 5, 1);
    EXPECT_EQ(e.ninho_preto.Map.ler(5, 0), t);
    EXPECT_EQ(e.MapA, Estado::novo().MapA);
  }
}

}  // namespace
