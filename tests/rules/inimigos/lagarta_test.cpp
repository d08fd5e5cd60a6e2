// The caterpillar and the woodlice on small hand-built yards: the house patch, the arrival from
// each edge, the crawl that restores the ground behind it, the wait and the beating, leaving the
// limits, and the woodlice's draws, turns and forbidden cells.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "fixture/sorteio.hpp"
#include "rules/estado/estado.hpp"
#include "rules/inimigos/lagarta.hpp"
#include "rules/inimigos/tabelas.hpp"

namespace {

namespace es = engine::rules::estado;
namespace in = engine::rules::inimigos;
using es::Estado;

// Indexed by PillDir: 0 heads north, 1 east, 2 south, 3 west. The body pairs are indexed by
// PillDir % 2, so 0 is the north-south tile and 1 the east-west one.
constexpr std::array<std::uint8_t, 4> CABECA{50, 51, 52, 53};
constexpr std::array<std::uint8_t, 2> CORPO_1{54, 55};
constexpr std::array<std::uint8_t, 2> CORPO_2{56, 57};
// When a caterpillar is beaten, saved ground below LIMITE_COMIDA comes back as this tile; codes
// from 16 up come back as they were.
constexpr std::uint8_t COMIDA = 73;
constexpr std::uint8_t LIMITE_COMIDA = 16;
constexpr std::uint8_t CHAO = 16;  // bicho_chao

in::TabelasInimigos tabelas_teste() {
  in::TabelasInimigos t;
  // Eight facings run clockwise from north: 2 is east (1, 0), 4 south and 6 west. In sow_tab,
  // facings k and k + 4 share a tile.
  t.dx8 = {0, 1, 1, 1, 0, -1, -1, -1};
  t.dy8 = {-1, -1, 0, 1, 1, 1, 0, -1};
  t.sow_tab = {114, 115, 113, 112, 114, 115, 113, 112};
  auto& r = t.regras;
  r.lagarta_cerco = 3;
  r.lagarta_fases = 5;
  r.lagarta_fase_inicial = 2;
  r.lagarta_comida = COMIDA;
  r.lagarta_limite_comida = LIMITE_COMIDA;
  r.tiles_lagarta_cabeca = CABECA;
  r.tiles_lagarta_corpo_1 = CORPO_1;
  r.tiles_lagarta_corpo_2 = CORPO_2;
  r.lagarta_limites = {0, 127, 0, 63};
  r.bicho_chao = CHAO;
  return t;
}

const in::TabelasInimigos& tabelas() {
  // Built on the first call and shared by the tests as const; a test that needs other limits
  // changes its own copy.
  static const in::TabelasInimigos t = tabelas_teste();
  return t;
}

// A state whose woodlice sit in a corner walled by high ground, so that they stay put.
Estado estado_teste() {
  Estado e = Estado::novo();
  // The block covers columns 100 to 104 and rows 50 to 54, so all eight neighbours of (102, 52)
  // hold 200, well above CHAO. The woodlice still draw numbers there, which is why the tests count
  // their draws separately.
  for (std::int32_t x = 0; x < 5; ++x)
    for (std::int32_t y = 0; y < 5; ++y) e.MapA.escrever(100 + x, 50 + y, 200);
  for (std::size_t b = 0; b < 3; ++b) {
    e.lagarta.SowX[b] = 102;
    e.lagarta.SowY[b] = 52;
    e.lagarta.SowSave[b] = 200;
  }
  return e;
}

// Runs one step and returns how many draws lie between the generator word before it and the word
// after. If the fixture gives no count the result is -1, which is no valid number of draws.
int sorteios(Estado& e, void (*passo)(Estado&, const in::TabelasInimigos&)) {
  const std::uint16_t antes = e.semente_srand1;
  passo(e, tabelas());
  return fixture::contar_sorteios(antes, e.semente_srand1).value_or(-1);
}

// The draws the woodlice take from the state's word, stepped on a copy.
int sorteios_bichos(const Estado& e) {
  Estado c = e;
  return sorteios(c, in::passo_bichos_chao);
}

// The woodlice's draws from word w as their rule orders them: rest (1), keep (2) or turn (3).
int sorteios_esperados(std::uint16_t w) {
  // Nine words suffice, since three woodlice take at most three draws each. The index i carries on
  // from one woodlouse to the next. With remainders mod 4 of 0, 2, 1, 3, 0 the first rests (i =
  // 1), the second keeps (i = 3) and the third turns (i = 6), so the result is 6.
  const std::vector<std::uint16_t> n = fixture::sorteios(w, 9);
  std::size_t i = 0;
  for (int b = 0; b < 3; ++b) i += n[i] % 4 == 0 ? 1 : n[i + 1] % 4 != 0 ? 2 : 3;
  return static_cast<int>(i);
}

// A word from which a caterpillar's arrival, after the woodlice's draws, takes side `lado` and
// then a word r with r mod m = resto.
std::uint16_t palavra_chegada(const Estado& e, std::uint16_t lado, std::uint16_t m = 1,
                              std::uint16_t resto = 0) {
  // The counter is 32 bits wide because a 16-bit one would wrap before reaching 65536. Word 0 is
  // left out, since returning 0 means that no word fits. With the default m = 1 and resto = 0, any
  // second draw is accepted.
  for (std::uint32_t w = 1; w < 65536; ++w) {
    Estado c = e;
    c.semente_srand1 = static_cast<std::uint16_t>(w);
    const auto n = fixture::sorteios(fixture::apos(c.semente_srand1, sorteios_bichos(c)), 2);
    if (n[0] % 4 == lado && n[1] % m == resto) return static_cast<std::uint16_t>(w);
  }
  return 0;
}

TEST(Lagarta, NadaSeMexeNumaCasa) {
  Estado e = estado_teste();
  // With this flag set, neither the caterpillar nor the woodlice may move or draw, even the one
  // placed on open ground below.
  e.TERRAINset = 1;
  e.lagarta.SowX[0] = 10;  // a woodlouse on open ground
  e.lagarta.SowY[0] = 10;
  e.semente_srand1 = 0x1234;
  const es::BlocoPilares antes = e.lagarta;
  const auto mapa = e.MapA;
  for (int i = 0; i < 50; ++i) EXPECT_EQ(sorteios(e, in::passo_lagarta), 0);
  EXPECT_EQ(e.lagarta, antes);
  EXPECT_EQ(e.MapA, mapa);
}

TEST(Lagarta, ChegaPorUmaBordaAoAcaso) {
  for (std::int32_t lado = 0; lado < 4; ++lado) {
    SCOPED_TRACE(lado);
    Estado e = estado_teste();
    e.semente_srand1 = palavra_chegada(e, static_cast<std::uint16_t>(lado));
    const int bichos = sorteios_bichos(e);
    // The woodlice draw first, then the side is drawn, then r, so r is the second word after
    // theirs.
    const std::uint16_t r = fixture::sorteios(fixture::apos(e.semente_srand1, bichos), 2)[1];
    // Side 0 enters on the bottom row heading north, 1 at the left edge, 2 on the top row and 3 at
    // the right edge. With r = 200, sides 0 and 2 use column 72, and sides 1 and 3 use row 8.
    const std::array<std::int32_t, 4> xs{r % 128, 0, r % 128, 127};
    const std::array<std::int32_t, 4> ys{63, r % 64, 0, r % 64};
    const auto s = static_cast<std::size_t>(lado);
    e.MapA.escrever(xs[s], ys[s], 9);
    EXPECT_EQ(sorteios(e, in::passo_lagarta), bichos + 2);
    const auto& p = e.lagarta;
    EXPECT_EQ(p.PillarState, 1);
    EXPECT_EQ(p.PillDir, lado);
    EXPECT_EQ(p.PillarX, xs[s]);
    EXPECT_EQ(p.PillarY, ys[s]);
    EXPECT_EQ(p.PillarSeg, 2);
    EXPECT_EQ(e.MapA.ler(xs[s], ys[s]), CABECA[s]);
    // PillarMap is a ring of six slots indexed by the coordinate along the direction of travel.
    // Side 0 enters at y = 63, so the 9 planted there is saved in slot 3; side 3 enters at x = 127
    // and uses slot 1.
    EXPECT_EQ(p.PillarMap[static_cast<std::size_t>((lado % 2 == 0 ? ys[s] : xs[s]) % 6)], 9);
  }
}

TEST(Lagarta, RastejaEDevolveOChao) {
  // Ground codes differ by column; the caterpillar comes in from the left edge.
  Estado e = estado_teste();
  // The codes repeat every seven columns and the ring every six, so two columns that share a slot
  // hold different codes and a stale slot would show.
  for (std::int32_t x = 0; x < 60; ++x)
    for (std::int32_t y = 0; y < 64; ++y) e.MapA.escrever(x, y, static_cast<std::uint8_t>(x % 7));
  const auto chao = e.MapA;
  e.semente_srand1 = palavra_chegada(e, 1);
  in::passo_lagarta(e, tabelas());
  ASSERT_EQ(e.lagarta.PillDir, 1);
  ASSERT_EQ(e.lagarta.PillarX, 0);
  const std::int32_t y = e.lagarta.PillarY;
  // Two steps to the first cell, then five per cell.
  for (int i = 0; i < 2 + 5 * 19; ++i) in::passo_lagarta(e, tabelas());
  ASSERT_EQ(e.lagarta.PillarX, 20);
  EXPECT_EQ(e.MapA.ler(20, y), CABECA[1]);
  // The ring holds the ground of columns 15 to 20, so columns 0 to 14 must already be restored.
  for (std::int32_t x = 0; x < 15; ++x) EXPECT_EQ(e.MapA.ler(x, y), x % 7) << x;
  for (std::int32_t x = 15; x < 20; ++x) EXPECT_EQ(e.MapA.ler(x, y), CORPO_1[1]) << x;
  // Mid-cell the wave runs: the fifth cell behind comes back first.
  in::passo_lagarta(e, tabelas());
  EXPECT_EQ(e.MapA.ler(15, y), 15 % 7);
  EXPECT_EQ(e.MapA.ler(16, y), CORPO_2[1]);
  for (std::int32_t x = 0; x < 60; ++x)
    for (std::int32_t v = 0; v < 64; ++v)
      if (v != y) {
        ASSERT_EQ(e.MapA.ler(x, v), chao.ler(x, v)) << x << "," << v;
      }
}

TEST(Lagarta, EsperaBloqueadaEApanhaCercada) {
  // Heading east with its head at (30, 10); saved ground by column mod 6.
  const std::array<std::int16_t, 6> guardado{5, 20, 15, 16, 0, 200};
  for (const int vizinhas : {0, 1, 2}) {
    SCOPED_TRACE(vizinhas);
    Estado e = estado_teste();
    auto& p = e.lagarta;
    p.PillarState = 1;
    p.PillDir = 1;
    p.PillarX = 30;
    p.PillarY = 10;
    p.PillarSeg = 3;
    p.PillarMap = guardado;
    e.LifeMapA.escrever(31, 10, 255);  // the yellow ant's mark blocks like an ant
    // These marks touch the head from the row below. With the blocker at (31, 10), two of them
    // make three, the value of lagarta_cerco; with fewer, the caterpillar only waits and its phase
    // stays at 3.
    for (int k = 0; k < vizinhas; ++k) e.LifeMapA.escrever(29 + k, 11, 0x10);
    e.semente_srand1 = 0x1234;
    const auto mapa = e.MapA;
    const int bichos = sorteios_bichos(e);
    EXPECT_EQ(sorteios(e, in::passo_lagarta), bichos);
    if (vizinhas < 2) {
      EXPECT_EQ(p.PillarState, 1);
      EXPECT_EQ(p.PillarSeg, 3);
      EXPECT_EQ(e.MapA, mapa);
      continue;
    }
    EXPECT_EQ(p.PillarState, 0);
    for (std::int32_t x = 25; x <= 30; ++x) {
      const std::int16_t v = guardado[static_cast<std::size_t>(x % 6)];
      EXPECT_EQ(e.MapA.ler(x, 10), v < LIMITE_COMIDA ? COMIDA : v) << x;
    }
    // Column 24 shares slot 0 with column 30, so this shows that only the six cells of the body
    // are written.
    EXPECT_EQ(e.MapA.ler(24, 10), 0);
  }
}

TEST(Lagarta, SaiDosLimitesEDeixaOCorpo) {
  struct Caso {
    std::int16_t dir, x, y;
    std::array<std::int32_t, 4> limites;
  };
  const Caso casos[] = {
      {1, 127, 10, {0, 127, 0, 63}},
      {1, 20, 10, {0, 20, 0, 63}},
      {0, 40, 6, {0, 127, 6, 63}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.dir << " " << c.x << "," << c.y);
    in::TabelasInimigos t = tabelas();
    t.regras.lagarta_limites = c.limites;
    Estado e = estado_teste();
    auto& p = e.lagarta;
    p.PillarState = 1;
    p.PillDir = c.dir;
    p.PillarX = c.x;
    p.PillarY = c.y;
    // At phase 1 a single step brings the move to the next cell, which here would cross the limit.
    p.PillarSeg = 1;
    e.semente_srand1 = 0x1234;
    in::passo_lagarta(e, t);
    EXPECT_EQ(p.PillarState, 0);
    const std::int32_t o = c.dir % 2;
    const std::int32_t dx = c.dir == 1 ? 1 : 0;
    const std::int32_t dy = c.dir == 0 ? -1 : 0;
    // On leaving, the saved ground is not put back: the head's cell takes a body tile and the cell
    // behind it the other one.
    EXPECT_EQ(e.MapA.ler(c.x, c.y), CORPO_2[static_cast<std::size_t>(o)]);
    EXPECT_EQ(e.MapA.ler(c.x - dx, c.y - dy), CORPO_1[static_cast<std::size_t>(o)]);
    EXPECT_NE(e.MapA.ler(c.x + dx, c.y + dy), CABECA[static_cast<std::size_t>(c.dir)]);
    // The next one comes at once.
    const int bichos = sorteios_bichos(e);
    EXPECT_EQ(sorteios(e, in::passo_lagarta), bichos + 2);
    EXPECT_EQ(p.PillarState, 1);
  }
}

// Only 0 to 3 select a head tile and a direction. For other values the caterpillar freezes with
// its phase unchanged, while the woodlice still take their draws.
TEST(Lagarta, DirecaoForaDe0A3NadaFaz) {
  for (const std::int16_t dir : {std::int16_t{-1}, std::int16_t{4}, std::int16_t{32767}}) {
    Estado e = estado_teste();
    auto& p = e.lagarta;
    p.PillarState = 1;
    p.PillDir = dir;
    p.PillarX = 30;
    p.PillarY = 10;
    p.PillarSeg = 3;
    e.semente_srand1 = 0x1234;
    const auto mapa = e.MapA;
    const int bichos = sorteios_bichos(e);
    EXPECT_EQ(sorteios(e, in::passo_lagarta), bichos);
    EXPECT_EQ(p.PillarSeg, 3);
    EXPECT_EQ(e.MapA, mapa);
  }
}

TEST(BichosChao, UmDoisOuTresSorteios) {
  struct Caso {
    std::int16_t dir;
    std::vector<std::int32_t> numeros;  // the first woodlouse's draws (mod 4, then mod 3)
    int sorteios;                       // of the first woodlouse
    std::int16_t nova_dir;
  };
  // The third draw mod 3 turns by its remainder minus one: 0 is left, 1 straight on, 2 right. A
  // turn stores the facing wrapped into 0 to 7, but keeping or resting leaves the stored value
  // alone, so -3 stays -3.
  const Caso casos[] = {
      {2, {0}, 1, 2},         // rests
      {2, {1, 3}, 2, 2},      // keeps its facing
      {2, {2, 0, 2}, 3, 3},   // turns right
      {0, {2, 0, 0}, 3, 7},   // turns left from 0: floor modulo
      {-3, {1, 2}, 2, -3},    // a saved facing of -3 walks toward 5
      {-3, {2, 0, 2}, 3, 6},  // and turns to 6
  };
  const auto& t = tabelas();
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.dir << " draws " << c.sorteios);
    Estado e = estado_teste();
    auto& p = e.lagarta;
    p.SowX[0] = 40;
    p.SowY[0] = 30;
    p.SowDir[0] = c.dir;
    p.SowSave[0] = 7;
    e.MapA.escrever(40, 30, 114);
    // Floor modulo makes the facing a valid index: -3 gives 5, so the target is (39, 31). The 3
    // planted there is low enough to walk on and must turn up in SowSave.
    const std::int64_t d = es::mod_piso(c.nova_dir, 8);
    const auto k = static_cast<std::size_t>(d);
    e.MapA.escrever(40 + t.dx8[k], 30 + t.dy8[k], 3);
    e.semente_srand1 = fixture::palavra_onde(3, [&](const auto& n) {
      for (std::size_t i = 0; i < c.numeros.size(); ++i) {
        const std::uint16_t m = i == 2 ? 3 : 4;
        if (n[i] % m != static_cast<std::uint16_t>(c.numeros[i])) return false;
      }
      return true;
    });
    ASSERT_NE(e.semente_srand1, 0);
    // Checks the table row itself: it must list one number per draw.
    EXPECT_EQ(static_cast<int>(c.numeros.size()), c.sorteios);
    EXPECT_EQ(sorteios(e, in::passo_bichos_chao), sorteios_esperados(e.semente_srand1));
    EXPECT_EQ(p.SowDir[0], c.nova_dir);
    if (c.sorteios == 1) {
      EXPECT_EQ(p.SowX[0], 40);
      EXPECT_EQ(e.MapA.ler(40, 30), 114);
      continue;
    }
    EXPECT_EQ(p.SowX[0], 40 + t.dx8[k]);
    EXPECT_EQ(p.SowY[0], 30 + t.dy8[k]);
    EXPECT_EQ(p.SowSave[0], 3);
    EXPECT_EQ(e.MapA.ler(40, 30), 7);
    EXPECT_EQ(e.MapA.ler(p.SowX[0], p.SowY[0]), t.sow_tab[k]);
  }
}

TEST(BichosChao, SorteiosNaOrdemDaRegraEmCampoAberto) {
  for (std::uint32_t w = 1; w < 2000; w += 7) {
    Estado e = Estado::novo();
    for (std::size_t b = 0; b < 3; ++b) {
      // Starting 30 columns apart, the woodlice cannot meet in one step, so the draw order is
      // tested without them blocking each other.
      e.lagarta.SowX[b] = static_cast<std::int16_t>(20 + 30 * b);
      e.lagarta.SowY[b] = 30;
      e.lagarta.SowDir[b] = static_cast<std::int16_t>(b * 3);
    }
    e.semente_srand1 = static_cast<std::uint16_t>(w);
    ASSERT_EQ(sorteios(e, in::passo_bichos_chao), sorteios_esperados(static_cast<std::uint16_t>(w)))
        << w;
  }
}

TEST(BichosChao, NuncaPisaOcupanteNemChaoAlto) {
  struct Caso {
    std::uint8_t ocupante, chao;
    std::int16_t x;
    bool anda;
  };
  // CHAO - 1 can be walked on and CHAO cannot, so the bound is strict. Any of the listed occupants
  // blocks, even on ground of 0.
  const Caso casos[] = {
      {0, CHAO - 1, 40, true}, {255, 0, 40, false}, {254, 0, 40, false}, {0x10, 0, 40, false},
      {0, CHAO, 40, false},    {0, 255, 40, false}, {0, 0, 127, false},  // east of the last column
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << int{c.ocupante} << " " << int{c.chao} << " " << c.x);
    Estado e = estado_teste();
    auto& p = e.lagarta;
    p.SowX[1] = c.x;
    p.SowY[1] = 30;
    p.SowDir[1] = 2;
    p.SowSave[1] = 7;
    e.MapA.escrever(c.x, 30, 113);
    e.MapA.escrever(c.x + 1, 30, c.chao);
    e.LifeMapA.escrever(c.x + 1, 30, c.ocupante);
    // The first rests, the second keeps east.
    e.semente_srand1 = fixture::palavra_onde(
        3, [](const auto& n) { return n[0] % 4 == 0 && n[1] % 4 != 0 && n[2] % 4 != 0; });
    // A blocked woodlouse takes the same draws as one that walks.
    EXPECT_EQ(sorteios(e, in::passo_bichos_chao), sorteios_esperados(e.semente_srand1));
    EXPECT_EQ(p.SowX[1], c.anda ? c.x + 1 : c.x);
    EXPECT_EQ(e.MapA.ler(c.x, 30), c.anda ? 7 : 113);
  }
}

TEST(BichosChao, CelulaForaDoQuintalNaoEscreve) {
  // A saved woodlouse west of column 0 turning and walking back in.
  Estado e = estado_teste();
  auto& p = e.lagarta;
  p.SowX[0] = -1;
  p.SowY[0] = 5;
  p.SowDir[0] = 2;
  p.SowSave[0] = 7;
  e.semente_srand1 = fixture::palavra_onde(
      3, [](const auto& n) { return n[0] % 4 != 0 && n[1] % 4 == 0 && n[2] % 3 == 1; });
  EXPECT_EQ(sorteios(e, in::passo_bichos_chao), sorteios_esperados(e.semente_srand1));
  EXPECT_EQ(p.SowX[0], 0);
  EXPECT_EQ(e.MapA.ler(0, 5), tabelas().sow_tab[2]);
  // The expected yard differs only at (0, 5). If the saved 7 were put back for the cell at column
  // -1, it would show up as a stray write in this comparison.
  Estado f = estado_teste();
  f.MapA.escrever(0, 5, tabelas().sow_tab[2]);
  EXPECT_EQ(e.MapA, f.MapA);
}

}  // namespace
