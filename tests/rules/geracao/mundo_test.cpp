// World and patch generation: determinism, the patch seeds, each game kind's start, the house
// patches painted by the house programs, garden contents, the food drop and the grid operations.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "fixture/senos.hpp"
#include "rules/casa.hpp"
#include "rules/comida.hpp"
#include "rules/geracao/geracao.hpp"
#include "rules/rng.hpp"

namespace {

namespace geracao = engine::rules::geracao;
namespace casa = engine::rules::casa;
using engine::rules::estado::CorColonia;
using geracao::MundoGerado;
using geracao::TabelasGeracao;

// The tables are built once, on the first call, and shared by the tests as a const reference. A
// gtest ASSERT cannot be used in a function that returns a value, so a failed load records an
// EXPECT failure and hands back empty tables. A test that needs altered tables must take a copy.
const TabelasGeracao& tabelas() {
  static const TabelasGeracao t = [] {
    auto r = geracao::tabelas_embutidas(fixture::bytes_senos());
    EXPECT_TRUE(r.has_value()) << r.error();
    return r ? *r : TabelasGeracao{};
  }();
  return t;
}

// FNV-1a over every field of the record, in declaration order.
class Resumo {
 public:
  // The running hash carries over from call to call, so the order of calls is part of the result.
  // No length is mixed in here: data of variable size must have its count hashed first, or two
  // different splits of the same bytes would give one digest.
  void bytes(std::span<const std::uint8_t> b) {
    for (std::uint8_t c : b) h_ = (h_ ^ c) * 0x100000001b3ull;
  }
  // Hashes the value as eight bytes, lowest first, so the digest does not depend on the byte order
  // of the machine. For example, 300 goes in as 44, 1 and six zeros. Narrower signed values are
  // sign-extended by the conversion, so -1 goes in as eight bytes of 255.
  void n(std::int64_t v) {
    for (int i = 0; i < 8; ++i) bytes(std::array{static_cast<std::uint8_t>(v >> (8 * i))});
  }
  // The size goes first so that an ant moved from the end of one list to the start of the next
  // still changes the digest.
  void lista(const std::vector<engine::rules::estado::EntradaFormiga>& l) {
    n(static_cast<std::int64_t>(l.size()));
    for (const auto& e : l) bytes(std::array{e.X, e.Y, e.M, e.T, e.S});
  }
  std::uint64_t valor() const { return h_; }

 private:
  // This is the standard 64-bit FNV-1a offset basis, and the multiplier above is its prime.
  // Changing either one invalidates the golden digests below.
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

// The sequence of fields is fixed by the golden digests: adding, dropping or reordering one
// changes the expected numbers in MesmaSementeMesmoMundo. The grids and the hole maps have fixed
// sizes and go in without a length, while the lists and the lions carry their count.
std::uint64_t resumo(const MundoGerado& m) {
  Resumo r;
  for (const auto* g :
       {&m.MapA, &m.LifeMapA, &m.MapB, &m.MapR, &m.ExitMapB, &m.ExitMapR, &m.LifeMapB, &m.LifeMapR})
    r.bytes(g->dados());
  r.lista(m.ListA);
  r.lista(m.ListB);
  r.lista(m.ListR);
  r.n(static_cast<std::int64_t>(m.leoes.size()));
  for (const auto& l : m.leoes) r.bytes(std::array{l.x, l.y});
  r.bytes(m.HoleMapB);
  r.bytes(m.HoleMapR);
  for (const auto* c : {&m.CavaB, &m.CavaR})
    for (std::int64_t v :
         {std::int64_t{c->TileTotX}, std::int64_t{c->TileTotY}, std::int64_t{c->TilesDug},
          std::int64_t{c->TileMassX}, std::int64_t{c->TileMassY}})
      r.n(v);
  for (const auto& s : m.sows)
    for (std::int16_t v : {s.SowX, s.SowY, s.SowDir, s.SowSave}) r.n(v);
  for (std::int16_t v : m.YMapSeeds) r.n(v);
  for (const auto* p : {&m.CurYardPnt, &m.LastNewHoleB, &m.LastNewHoleR, &m.LastBlackEgg,
                        &m.LastRedEgg, &m.LastFoodDrop}) {
    r.n(p->x);
    r.n(p->y);
  }
  r.bytes(m.passo_queda);
  for (std::int16_t v :
       {m.RebornX,       m.RebornY,      m.SpidX,     m.SpidY,     m.SpidDir,      m.SpidBurpCnt,
        m.SpidOn,        m.WaterTable,   m.BlkQueens, m.RedQueens, m.InitialLions, m.FoodA,
        m.FoodB,         m.FoodR,        m.MePlane,   m.MeLocX,    m.MeLocY,       m.MeMode,
        m.MeHealth,      m.MeEggCarried, m.MeType,    m.MeDir,     m.HealthB,      m.HealthR,
        m.MeNestStarted, m.CurGameType,  m.TERRAINset})
    r.n(v);
  r.n(m.queda);
  return r.valor();
}

// Both generator words are taken by value, so the caller's copies stay put and the advanced words
// are lost. Tests that check the final words call gerar_mundo directly. On an error the failure is
// recorded and a default record is returned, so the calling test goes on.
MundoGerado mundo(std::int16_t tipo, std::uint32_t rrand, std::uint16_t srand1 = 0) {
  auto m = geracao::gerar_mundo(tipo, rrand, srand1, tabelas());
  EXPECT_TRUE(m.has_value()) << m.error();
  return m ? std::move(*m) : MundoGerado{};
}

// A patch of a world of kind `tipo`.
MundoGerado patch(std::int16_t tipo, std::int16_t semente, std::int32_t pretas,
                  std::int32_t vermelhas, std::int32_t coluna, std::int32_t linha) {
  // Starts from a fresh record, without the patch seeds or the nest flag that a full world start
  // sets. Tests that depend on those fill them in and call gerar_patch themselves.
  MundoGerado m = geracao::novo_mundo(tipo);
  // The starting value does not matter, because generation takes its word from the seed argument.
  // The final word is dropped here.
  std::uint16_t w = 0;
  auto r = geracao::gerar_patch(m, w, tabelas(), semente, pretas, vermelhas, coluna, linha);
  EXPECT_TRUE(r.has_value()) << r.error();
  return m;
}

// The predicate receives the raw cell code. Cells are visited in storage order, which has no
// effect on a count.
int contar(const engine::rules::grade::Grade& g, auto&& teste) {
  int n = 0;
  for (std::uint8_t c : g.dados()) n += teste(c) ? 1 : 0;
  return n;
}

// ---------------------------------------------------------------------------------------------

TEST(GeracaoMundo, MesmaSementeMesmoMundo) {
  // Golden digests pin the whole world of each kind, bit for bit.
  const std::uint64_t esperados[] = {4538509017199507466ull, 7323889985797448299ull,
                                     9902199224393842921ull, 9895480267783585889ull};
  for (std::int16_t tipo = 0; tipo < 4; ++tipo) {
    SCOPED_TRACE(tipo);
    // The generator advances both words in place, so each of the two runs needs its own pair with
    // equal starting values.
    std::uint32_t r1 = 4242;
    std::uint16_t s1 = 7;
    std::uint32_t r2 = 4242;
    std::uint16_t s2 = 7;
    auto a = geracao::gerar_mundo(tipo, r1, s1, tabelas());
    auto b = geracao::gerar_mundo(tipo, r2, s2, tabelas());
    ASSERT_TRUE(a.has_value()) << a.error();
    ASSERT_TRUE(b.has_value()) << b.error();
    EXPECT_TRUE(*a == *b);
    // Equal worlds are not enough: the words must also end equal, or whatever is drawn after
    // generation would diverge.
    EXPECT_EQ(r1, r2);
    EXPECT_EQ(s1, s2);
    EXPECT_EQ(resumo(*a), esperados[tipo]) << std::hex << resumo(*a);
  }
  // More seeds, with the final RRand and SRand1 words in the digest.
  struct Caso {
    std::uint32_t rrand;
    std::uint16_t srand1;
    std::array<std::uint64_t, 4> esperados;
  };
  const Caso casos[] = {
      {1,
       0,
       {12258667944242287949ull, 9473374899983450348ull, 17139033153562444582ull,
        10443328122033364881ull}},
      {31337,
       65535,
       {12637800500455666942ull, 15423022518751193695ull, 17839193113588729310ull,
        1770826318377010349ull}},
      {0xDEADBEEF,
       12345,
       {24670492613031480ull, 2810207010024872153ull, 16962022330429735457ull,
        1264548606881938800ull}},
  };
  for (const auto& c : casos) {
    for (std::int16_t tipo = 0; tipo < 4; ++tipo) {
      SCOPED_TRACE(testing::Message() << c.rrand << " kind " << tipo);
      std::uint32_t r = c.rrand;
      std::uint16_t s = c.srand1;
      auto m = geracao::gerar_mundo(tipo, r, s, tabelas());
      ASSERT_TRUE(m.has_value()) << m.error();
      // The 32-bit word lands in bits 16 to 47 and the 16-bit word in bits 0 to 15. They do not
      // overlap, so a change in either one always shows. For example, r = 1 and s = 2 flip the
      // bits of 0x10002.
      const std::uint64_t h = resumo(*m) ^ (std::uint64_t{r} << 16) ^ s;
      EXPECT_EQ(h, c.esperados[static_cast<std::size_t>(tipo)]) << h;
    }
  }
}

// Recomputes the seeds with a separate copy of the generator, then rebuilds the start patch by
// hand and compares whole records, so a step added to or left out of the world start shows up as a
// difference.
TEST(GeracaoMundo, SementesDosPatchesEPatchInicial) {
  for (std::uint32_t inicial : {0u, 1u, 123456789u}) {
    SCOPED_TRACE(inicial);
    std::uint32_t r = inicial;
    std::uint16_t s = 99;
    auto m = geracao::gerar_mundo(1, r, s, tabelas());
    ASSERT_TRUE(m.has_value()) << m.error();
    std::uint32_t w = inicial;
    // There are 192 seeds, 16 rows of 12 columns, with the patch at (column, row) stored at row *
    // 12 + column.
    for (std::size_t i = 0; i < 192; ++i) {
      // The unsigned 32-bit product wraps modulo 2^32, which is what the recurrence needs. The
      // draw is then taken from bits 16 to 30, giving 0 to 32767.
      w = w * 214013u + 2531011u;
      const std::int32_t bruto = static_cast<std::int32_t>((w >> 16) & 0x7FFF);
      // The draw is reduced modulo 32767 and then turned half way round the 15-bit range. So 0
      // gives 16384, 16383 gives 32767, 16384 gives 0 and 32766 gives 16382. The value 16383 would
      // need a remainder of 32767, which cannot occur.
      EXPECT_EQ(m->YMapSeeds[i], (bruto % 32767 + 16384) % 32768) << i;
      EXPECT_NE(m->YMapSeeds[i], 16383);
    }
    // The world start takes exactly 192 draws from this word. Building the patch must leave it
    // alone.
    EXPECT_EQ(r, w);
    // The start patch is patch (11, 8) built from seed 107 with one unit of each colony.
    MundoGerado p = geracao::novo_mundo(1);
    // The seeds and the nest flag are set by hand because the comparison below covers the whole
    // record, not just what gerar_patch writes.
    p.YMapSeeds = m->YMapSeeds;
    p.MeNestStarted = 1;
    std::uint16_t w2 = 0;
    // Index 107 is 8 * 12 + 11, the entry for column 11 and row 8.
    ASSERT_TRUE(geracao::gerar_patch(p, w2, tabelas(), m->YMapSeeds[107], 1, 1, 11, 8));
    EXPECT_TRUE(p == *m);
    // One word began at 99 and the other at 0, yet they end equal: patch generation restarts the
    // word from the seed, whatever it held before.
    EXPECT_EQ(w2, s);
  }
  // A raw draw of 32767 gives the seed 16384.
  std::uint32_t w = 0;
  while ((((w * 214013u + 2531011u) >> 16) & 0x7FFF) != 32767) ++w;
  // The loop above stopped at a state whose next draw is 32767, so that draw becomes the first
  // patch seed. It checks the wrap case, where 32767 modulo 32767 is 0.
  std::uint16_t s = 0;
  auto m = geracao::gerar_mundo(1, w, s, tabelas());
  ASSERT_TRUE(m.has_value()) << m.error();
  EXPECT_EQ(m->YMapSeeds[0], 16384);
}

// Checks shared by every start: the yard list mirrors the occupants, food counts its items.
void verificar_listas_e_comida(const MundoGerado& m) {
  // Walks the list in step with the grid, columns outside and rows inside. The order of the
  // entries is therefore checked as well as their content.
  std::size_t i = 0;
  for (std::int32_t x = 0; x < 128; ++x)
    for (std::int32_t y = 0; y < 64; ++y) {
      const int c = *m.LifeMapA.ler(x, y);
      // Code 0 is an empty cell and 255 marks the player's ant, which stands in the grid but has
      // no list entry.
      if (c < 1 || c > 253) continue;
      // Guards the index below. A failed ASSERT leaves only this helper, so the calling test still
      // continues.
      ASSERT_LT(i, m.ListA.size());
      const auto& e = m.ListA[i++];
      EXPECT_EQ(e, (engine::rules::estado::EntradaFormiga{static_cast<std::uint8_t>(x),
                                                          static_cast<std::uint8_t>(y), 2,
                                                          static_cast<std::uint8_t>(c), 0}));
    }
  EXPECT_EQ(i, m.ListA.size());
  int comida = 0;
  // Codes 72 to 75 hold one to four items, so the count is the code less 71: a 74 adds 3.
  for (std::uint8_t c : m.MapA.dados())
    if (c >= 72 && c <= 75) comida += c - 71;
  EXPECT_EQ(m.FoodA, comida);
}

// Checks first what the four kinds share, then the nest start of kinds 0 and 1, the start of kind
// 2 without a black colony, and that of kind 3.
TEST(GeracaoMundo, InicioPorTipo) {
  const auto& t = tabelas();
  for (std::uint32_t semente : {1u, 77u, 31337u}) {
    SCOPED_TRACE(semente);
    for (std::int16_t tipo = 0; tipo < 4; ++tipo) {
      const MundoGerado m = mundo(tipo, semente);
      EXPECT_EQ(m.HealthB, 100) << tipo;
      EXPECT_EQ(m.HealthR, 100) << tipo;
      EXPECT_EQ(m.WaterTable, 64) << tipo;
      EXPECT_EQ(m.CurYardPnt, (engine::rules::estado::Ponto{11, 8})) << tipo;
      EXPECT_EQ(m.CurGameType, tipo);
    }
    for (std::int16_t tipo : {std::int16_t{0}, std::int16_t{1}}) {
      const MundoGerado m = mundo(tipo, semente);
      verificar_listas_e_comida(m);
      EXPECT_EQ(m.MeNestStarted, 1);
      EXPECT_GT(m.FoodA, 0);
      EXPECT_EQ(m.MePlane, 2);
      EXPECT_EQ(m.MeType, 16);
      EXPECT_EQ(m.MeDir, 2);
      EXPECT_EQ(m.MeHealth, 100);
      EXPECT_EQ(m.MeEggCarried, 253);
      // The player starts on the rebirth cell, which is also the black laying cell, and that cell
      // is marked 255 in the nest's occupant grid.
      EXPECT_EQ(m.MeLocX, m.RebornX);
      EXPECT_EQ(m.MeLocY, m.RebornY);
      EXPECT_EQ(m.LastBlackEgg, (engine::rules::estado::Ponto{m.RebornX, m.RebornY}));
      EXPECT_EQ(*m.LifeMapB.ler(m.RebornX, m.RebornY), 255);
      EXPECT_LT(*m.MapB.ler(m.RebornX, m.RebornY), 28);
      // The queen chamber: queen two cells right of the laying cell, her second cell behind.
      ASSERT_EQ(m.ListB.size(), 2u);
      EXPECT_EQ(m.ListB[0].X, m.RebornX + 2);
      EXPECT_EQ(m.ListB[0].Y, m.RebornY);
      EXPECT_EQ(m.ListB[0].T, 98);
      EXPECT_EQ(m.ListB[0].M, 9);
      // The second cell has its own list entry, placed by the direction table. Its code is the
      // queen's plus 8: 98 and 106 here, 226 and 234 for red.
      EXPECT_EQ(m.ListB[1].X, m.ListB[0].X + t.dx8[6]);
      EXPECT_EQ(m.ListB[1].T, 106);
      EXPECT_EQ(*m.LifeMapB.ler(m.ListB[0].X, m.ListB[0].Y), 98);
      ASSERT_EQ(m.ListR.size(), 2u);
      // Red codes are the black ones with bit 7 set: 98 + 128 = 226.
      EXPECT_EQ(m.ListR[0].T, 226);
      EXPECT_EQ(m.ListR[1].T, 234);
      EXPECT_EQ(m.BlkQueens, 1);
      EXPECT_EQ(m.RedQueens, 1);
      // The start patch is a garden: each colony has its entrance in yard row 32.
      EXPECT_EQ(m.TERRAINset, 0);
      EXPECT_EQ(m.LastNewHoleB.y, 32);
      // The hole map is indexed by yard row and holds the yard column of the entrance.
      EXPECT_EQ(m.HoleMapB[32], m.LastNewHoleB.x);
      EXPECT_EQ(*m.MapA.ler(m.LastNewHoleB.x, 32), 80);
      EXPECT_GE(m.LastNewHoleB.x, 2);
      EXPECT_LE(m.LastNewHoleB.x, 33);
      EXPECT_GE(m.LastNewHoleR.x, 95);
      // A yard row becomes a nest column: the entrance in yard row 32 opens at column 32 of the
      // nest's surface row.
      EXPECT_EQ(*m.MapB.ler(32, 0), 24);
      EXPECT_EQ(*m.ExitMapB.ler(32, 0), 255);
    }
    {
      const MundoGerado m = mundo(2, semente);
      verificar_listas_e_comida(m);
      EXPECT_EQ(m.MeNestStarted, 0);
      // Bit 7 marks a red ant. This start has no black colony, so the bit must be set in each
      // listed ant.
      for (const auto& e : m.ListA) EXPECT_NE(e.T & 0x80, 0) << "black ant on the yard";
      EXPECT_EQ(m.HoleMapB, (std::array<std::uint8_t, 64>{}));
      EXPECT_EQ(m.LastNewHoleB, (engine::rules::estado::Ponto{}));
      EXPECT_EQ(m.BlkQueens, 0);
      EXPECT_TRUE(m.ListB.empty());
      EXPECT_EQ(m.RedQueens, 1);
      EXPECT_EQ(m.MePlane, 1);
      EXPECT_EQ(m.MeType, 64);
      EXPECT_EQ(m.MeDir, 2);
      // The player lands within 15 columns and 7 rows of (32, 32) on a tile below 16. If no such
      // place is found, the fixed cell (64, 32) is the fallback, whatever its tile.
      const bool perto = std::abs(m.MeLocX - 32) <= 15 && std::abs(m.MeLocY - 32) <= 7 &&
                         *m.MapA.ler(m.MeLocX, m.MeLocY) < 16;
      EXPECT_TRUE(perto || (m.MeLocX == 64 && m.MeLocY == 32));
      EXPECT_EQ(*m.LifeMapA.ler(m.MeLocX, m.MeLocY), 255);
    }
    {
      const MundoGerado m = mundo(3, semente);
      verificar_listas_e_comida(m);
      EXPECT_EQ(m.FoodA, 0);
      EXPECT_EQ(m.MePlane, 1);
      EXPECT_EQ(m.MeLocX, 64);
      EXPECT_EQ(m.MeLocY, 32);
      EXPECT_EQ(m.MeMode, 2);
      EXPECT_EQ(m.MeType, 16);
      // In this kind the player has a position but is not written into the occupant grid, so no
      // cell may hold 255.
      EXPECT_EQ(contar(m.LifeMapA, [](std::uint8_t c) { return c == 255; }), 0);
    }
  }
}

TEST(GeracaoPatch, CasaPintadaPeloProgramaDaCasa) {
  const auto& t = tabelas();
  for (std::int32_t n : {0, 5, 17, 37}) {
    SCOPED_TRACE(n);
    // Programs are numbered down the columns, 16 to a column: 17 is column 1, row 1, and 37 is
    // column 2, row 5. The four picks include rows below 4 and rows above, so both surface cases
    // at the end are reached.
    const std::int32_t coluna = n / 16;
    const std::int32_t linha = n % 16;
    const std::int16_t semente = static_cast<std::int16_t>(1000 + n);
    const MundoGerado m = patch(3, semente, 1, 1, coluna, linha);

    // Runs the house program alone on an empty grid, with the word started at the patch seed as
    // gerar_patch does. What then differs in the generated patch was added after the painting.
    auto pintada = engine::rules::grade::Grade::zerada(128, 64);
    std::uint8_t queda = 0;
    auto w = static_cast<std::uint16_t>(semente);
    ASSERT_TRUE(casa::executar_programa(t.casa, t.casa.patches[static_cast<std::size_t>(n)],
                                        pintada, queda, w));
    EXPECT_EQ(m.queda, queda);
    EXPECT_EQ(m.passo_queda, casa::passo_de_queda(t.casa.direcoes_queda, queda));
    EXPECT_EQ(m.TERRAINset, 1);
    EXPECT_TRUE(m.leoes.empty());
    EXPECT_EQ(m.InitialLions, 0);
    EXPECT_EQ(m.sows, (std::array<geracao::Sow, 3>{}));
    // Only the colonies' entrances differ from the painted patch, each by its own hole tile.
    int entradas = 0;
    for (std::int32_t x = 0; x < 128; ++x)
      for (std::int32_t y = 0; y < 64; ++y) {
        const int antes = *pintada.ler(x, y);
        const int depois = *m.MapA.ler(x, y);
        if (antes == depois) continue;
        ++entradas;
        EXPECT_EQ(y, 32);
        // Each floor tile has its own hole tile: 94 to 97 move up by 34, so 96 becomes 130. The -1
        // matches no byte, so a hole cut in a tile without a counterpart fails the check.
        const int esperado = antes == 0                   ? 134
                             : antes == 2 || antes == 3   ? 138
                             : antes >= 94 && antes <= 97 ? antes + 34
                             : antes == 102               ? 133
                             : antes == 104               ? 132
                                                          : -1;
        EXPECT_EQ(depois, esperado) << x << "," << y << " was " << antes;
      }
    // Each colony adds at most one entrance, and a row without a suitable tile adds none.
    EXPECT_LE(entradas, 2);
    // The surface rows of both nests: 30 in the house's first four rows, else 28 or 29.
    for (std::int32_t x = 0; x < 64; ++x)
      for (const auto* g : {&m.MapB, &m.MapR}) {
        const int c = *g->ler(x, 0);
        // Code 24 is the nest side of an entrance and replaces the surface tile at that column.
        if (c == 24) continue;
        if (linha < 4) {
          EXPECT_EQ(c, 30);
        } else {
          EXPECT_TRUE(c == 28 || c == 29) << c;
        }
      }
  }
}

// What every generated patch holds, whatever its program or seed.
void verificar_invariantes(const MundoGerado& m, const TabelasGeracao& t) {
  // The sizes are asserted first because the loops below dereference cells without checking each
  // read.
  ASSERT_EQ(m.MapA.dados().size(), 128u * 64u);
  ASSERT_EQ(m.LifeMapA.dados().size(), 128u * 64u);
  for (const auto* g : {&m.MapB, &m.MapR, &m.ExitMapB, &m.ExitMapR, &m.LifeMapB, &m.LifeMapR})
    ASSERT_EQ(g->dados().size(), 64u * 64u);
  // The yard list is the occupant grid in cell order.
  ASSERT_LE(m.ListA.size(), geracao::LIMITE_LISTA_QUINTAL);
  std::size_t i = 0;
  for (std::int32_t x = 0; x < 128; ++x)
    for (std::int32_t y = 0; y < 64; ++y) {
      const int c = *m.LifeMapA.ler(x, y);
      // The mask removes bit 7, the colony, and the low three bits, leaving the group: 18 and 146
      // both give 16. Code 254 gives 120 and is rejected.
      const int tipo = c & 0x78;
      ASSERT_TRUE(c == 0 || c == 255 || tipo == 16 || tipo == 32 || tipo == 48 || tipo == 64)
          << "occupant " << c << " at " << x << "," << y;
      if (c == 0 || c == 255) continue;
      ASSERT_LT(i, m.ListA.size());
      EXPECT_EQ(m.ListA[i++], (engine::rules::estado::EntradaFormiga{
                                  static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 2,
                                  static_cast<std::uint8_t>(c), 0}));
    }
  EXPECT_EQ(i, m.ListA.size());
  // Nest lists: the queen chambers, each ant standing on its own code.
  for (const auto& [lista, vida, rainha, rainhas] :
       {std::tuple{&m.ListB, &m.LifeMapB, 98, m.BlkQueens},
        std::tuple{&m.ListR, &m.LifeMapR, 226, m.RedQueens}}) {
    ASSERT_LE(lista->size(), geracao::LIMITE_LISTA_NINHO);
    // Only the queen's main code is counted. Her second cell is a separate entry with another
    // code, so one queen counts once.
    int n = 0;
    for (const auto& e : *lista) {
      // The list and the grid must agree: an entry whose cell holds another code would be an ant
      // the grid does not know about.
      EXPECT_EQ(*vida->ler(e.X, e.Y), e.T);
      n += e.T == rainha ? 1 : 0;
    }
    EXPECT_EQ(n, rainhas);
  }
  // Nest terrain: surface row, open floor, the deep passage and the two solid families.
  for (const auto* g : {&m.MapB, &m.MapR})
    for (std::int32_t x = 0; x < 64; ++x)
      for (std::int32_t y = 0; y < 64; ++y) {
        const int c = *g->ler(x, y);
        // Row 0 admits only surface codes. Below it, 0 to 7 are open floor, 20 is the deep
        // passage, and 32 to 46 and 78 to 93 are the two solid sets that ajustar_celula chooses
        // from.
        const bool ok = y == 0 ? c == 24 || (c >= 28 && c <= 31)
                               : c <= 7 || c == 20 || (c >= 32 && c <= 46) || (c >= 78 && c <= 93);
        ASSERT_TRUE(ok) << "nest code " << c << " at " << x << "," << y;
      }
  // Entrances: each hole map entry points at an entrance tile of the yard.
  for (const auto* buracos : {&m.HoleMapB, &m.HoleMapR})
    for (std::int32_t y = 0; y < 64; ++y) {
      const int x = (*buracos)[static_cast<std::size_t>(y)];
      // A 0 means that this row has no entrance. Column 0 is free to serve as the marker because
      // the black strip begins at column 2.
      if (x == 0) continue;
      const int c = *m.MapA.ler(x, y);
      // The house codes are the hole tiles listed in the painted-patch test, 128 to 134 and 138. A
      // garden has the single code 80.
      EXPECT_TRUE(m.TERRAINset ? (c >= 128 && c <= 134) || c == 138 : c == 80) << c;
    }
  // Enemies and the player's ant.
  ASSERT_LE(m.leoes.size(), geracao::LIMITE_LEOES);
  for (const auto& l : m.leoes) EXPECT_EQ(*m.MapA.ler(l.x, l.y), 56);
  if (m.TERRAINset == 0) {
    // Slot 0 stays unused, so just slots 1 and 2 are looked up, and the tile must be the one the
    // direction selects.
    for (std::size_t s : {1u, 2u}) {
      EXPECT_EQ(*m.MapA.ler(m.sows[s].SowX, m.sows[s].SowY),
                t.sow_tab[static_cast<std::size_t>(m.sows[s].SowDir)]);
    }
  }
  if (m.MePlane == 2) {
    EXPECT_EQ(*m.LifeMapB.ler(m.MeLocX, m.MeLocY), 255);
  }
  // Kind 3 is left out because its player is not marked on the yard.
  if (m.MePlane == 1 && m.CurGameType != 3) {
    EXPECT_EQ(*m.LifeMapA.ler(m.MeLocX, m.MeLocY), 255);
  }
  // Garden food is counted item by item.
  if (m.TERRAINset == 0) {
    int comida = 0;
    for (std::uint8_t c : m.MapA.dados())
      if (c >= 72 && c <= 75) comida += c - 71;
    EXPECT_EQ(m.FoodA, comida);
  }
}

TEST(GeracaoPatch, TodosOsPatchesGuardamAsInvariantes) {
  const auto& t = tabelas();
  // Every house program, in quick and experimental games.
  for (std::int32_t n = 0; n < geracao::PATCHES_CASA; ++n)
    for (std::int16_t tipo : {std::int16_t{1}, std::int16_t{3}}) {
      SCOPED_TRACE(testing::Message() << "house patch " << n << " kind " << tipo);
      MundoGerado m = geracao::novo_mundo(tipo);
      // Set before generating, as both kinds are treated here as games whose black nest already
      // exists.
      m.MeNestStarted = 1;
      std::uint16_t w = 0;
      auto r = geracao::gerar_patch(m, w, t, static_cast<std::int16_t>(7 * n + 11), 3, 2, n / 16,
                                    n % 16);
      ASSERT_TRUE(r.has_value()) << r.error();
      EXPECT_EQ(m.TERRAINset, 1);
      verificar_invariantes(m, t);
    }
  // Garden patches of several worlds, with the seeds those worlds drew.
  for (std::uint32_t semente : {5u, 999u, 2718281u}) {
    // The world's own start patch is checked first. Its seeds are then used for the other patches.
    const MundoGerado w0 = mundo(2, semente);
    verificar_invariantes(w0, t);
    for (std::int32_t coluna : {3, 7, 11})
      for (std::int32_t linha : {0, 9, 15}) {
        SCOPED_TRACE(testing::Message() << semente << " patch " << coluna << "," << linha);
        MundoGerado m = geracao::novo_mundo(2);
        // Patches from column 3 on are gardens whatever their row, since the 38 house programs end
        // at column 2, row 5.
        m.YMapSeeds = w0.YMapSeeds;
        std::uint16_t w = 0;
        // Even rows get no black units and odd rows get three per column: patch (7, 9) gets 21.
        // Red gets four per row, so row 0 has neither colony.
        const auto pretas = linha % 2 == 0 ? 0 : coluna * 3;
        auto r = geracao::gerar_patch(m, w, t,
                                      w0.YMapSeeds[static_cast<std::size_t>(linha * 12 + coluna)],
                                      pretas, linha * 4, coluna, linha);
        ASSERT_TRUE(r.has_value()) << r.error();
        EXPECT_EQ(m.TERRAINset, 0);
        verificar_invariantes(m, t);
      }
  }
}

TEST(GeracaoPatch, QuedaEErros) {
  // A copy, because the program table is altered below and the shared tables serve the other
  // tests.
  TabelasGeracao t = tabelas();
  t.casa.patches[0] = {casa::Operacao{casa::Operacao::Queda{7}}};
  MundoGerado m = geracao::novo_mundo(1);
  std::uint16_t w = 0;
  ASSERT_TRUE(geracao::gerar_patch(m, w, t, 5, 1, 1, 0, 0));
  EXPECT_EQ(m.queda, 7);
  EXPECT_EQ(m.passo_queda, (std::array<std::uint8_t, 2>{255, 0}));  // entry 3

  // The field programas is how many house programs stay in the table for the case, so a value
  // below 38 produces a patch without its program.
  struct Caso {
    std::int32_t coluna, linha;
    std::size_t programas;
    std::int16_t tipo;
    std::int32_t pretas;
    std::string mensagem;
  };
  const Caso casos[] = {
      {-1, 3, 38, 1, 1, "patch (-1, 3) outside the yard"},
      {0, -1, 38, 1, 1, "patch (0, -1) outside the yard"},
      {0, 5, 5, 1, 1, "house patch 5 out of 0..37"},
      {2, 6, 37, 1, 1, "house patch 38"},  // a garden patch needs no program
      // A carried-over full game whose patch has no black colony: no queen to stand by.
      {5, 3, 38, 2, 0, "yellow ant at (0, 0) would land on dirt: _DigMyTile not implemented"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.mensagem);
    TabelasGeracao tc = tabelas();
    tc.casa.patches.resize(c.programas);
    MundoGerado mc = geracao::novo_mundo(c.tipo);
    mc.MeNestStarted = 1;
    std::uint16_t wc = 0;
    auto r = geracao::gerar_patch(mc, wc, tc, 321, c.pretas, 1, c.coluna, c.linha);
    // This text is a label, not an expected error. Patch (2, 6) is number 2 * 16 + 6 = 38, the
    // first garden, so it must succeed even with the table cut to 37 programs.
    if (c.mensagem == "house patch 38") {
      EXPECT_TRUE(r.has_value()) << r.error();
      continue;
    }
    // The error may be read only when there is one, so the case stops here if generation
    // succeeded.
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), c.mensagem);
  }
  // A broken house program's own error ends generation.
  TabelasGeracao tr = tabelas();
  // Patch (0, 1) runs program 1, whose single operation names a routine that does not exist.
  tr.casa.patches[1] = {casa::Operacao{casa::Operacao::Rotina{"nenhuma"}}};
  MundoGerado mr = geracao::novo_mundo(1);
  std::uint16_t wr = 0;
  auto r = geracao::gerar_patch(mr, wr, tr, 5, 1, 1, 0, 1);
  EXPECT_FALSE(r.has_value());
}

TEST(GeracaoPatch, JardimLeoesSowsEPedras) {
  const auto& t = tabelas();
  for (std::int16_t semente : {std::int16_t{1}, std::int16_t{2}, std::int16_t{500},
                               std::int16_t{12345}, std::int16_t{32767}}) {
    SCOPED_TRACE(semente);
    // Patch (5, 3) has number 83, far past the house programs, so it is a garden.
    const MundoGerado m = patch(1, semente, 2, 2, 5, 3);
    EXPECT_EQ(m.TERRAINset, 0);
    EXPECT_GE(m.InitialLions, 1);
    EXPECT_LE(m.InitialLions, 4);
    // InitialLions is the number drawn, from 1 to 4. Fewer may be standing, because a lion is not
    // certain to get a place.
    EXPECT_LE(m.leoes.size(), static_cast<std::size_t>(m.InitialLions));
    for (const auto& l : m.leoes) EXPECT_EQ(*m.MapA.ler(l.x, l.y), 56);
    EXPECT_EQ(m.sows[0], geracao::Sow{});
    for (std::size_t s : {1u, 2u}) {
      const auto& sow = m.sows[s];
      EXPECT_EQ(*m.MapA.ler(sow.SowX, sow.SowY), t.sow_tab[static_cast<std::size_t>(sow.SowDir)]);
      EXPECT_LE(sow.SowSave, 15);
    }
    EXPECT_GT(contar(m.MapA, [](std::uint8_t c) { return c >= 84 && c <= 93; }), 0);
    EXPECT_GT(contar(m.MapA, [](std::uint8_t c) { return c >= 32 && c <= 40; }), 0);
    verificar_listas_e_comida(m);
  }
}

TEST(GeracaoPatch, SementeZeroTermina) {
  // The word 0 never changes: no sow bug finds a free cell, and generation still ends.
  const MundoGerado a = patch(1, 0, 1, 1, 5, 3);
  const MundoGerado b = patch(1, 0, 1, 1, 5, 3);
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.sows, (std::array<geracao::Sow, 3>{}));
}

TEST(GeracaoPatch, TamanhoDasColonias) {
  // Black ants have codes 1 to 127. This leaves out red ants, with bit 7 set, and the player's
  // 255.
  const auto pretas_no_quintal = [](const MundoGerado& m) {
    return contar(m.LifeMapA, [](std::uint8_t c) { return c >= 1 && c <= 127; });
  };
  // One unit: one yard ant and no tunnels (only the queen chamber is dug).
  const MundoGerado um = patch(3, 4321, 1, 0, 5, 3);
  EXPECT_EQ(pretas_no_quintal(um), 1);
  EXPECT_LE(um.CavaB.TilesDug, 15);
  // A colony of zero units gets neither a queen nor an entrance.
  EXPECT_TRUE(um.ListR.empty());
  EXPECT_EQ(um.HoleMapR, (std::array<std::uint8_t, 64>{}));
  // Four units count as five.
  EXPECT_EQ(pretas_no_quintal(patch(3, 4321, 4, 0, 5, 3)), 5);
  // Crowded colonies: the draws reach a few hundred cells each, and every ant is listed.
  const MundoGerado muitas = patch(3, 4321, 900, 900, 5, 3);
  EXPECT_GT(muitas.ListA.size(), 700u);
  verificar_listas_e_comida(muitas);
}

// ---------------------------------------------------------------------------------------------
// Food drop

TEST(GeracaoComida, CodigosQueRecebemComida) {
  struct Caso {
    const char* nome;
    bool casa;
    std::uint8_t chao;
    // Counts the items added to a cell, not those it started with: in a garden, 73 ending as 75
    // means 2 were added. Tiles that take food climb through four codes, so a cell at the last one
    // (75 or 31) is full. House tiles 2 and 13 use different ranges, 32 to 35 and 28 to 31.
    int (*itens)(int codigo);  // items a final code stands for; -1 = impossible
    bool recebe;
  };
  const Caso casos[] = {
      {"jardim 5", false, 5, [](int v) { return v == 5               ? 0
                                                : v >= 72 && v <= 75 ? v - 71
                                                                     : -1; },
       true},
      {"jardim 73", false, 73, [](int v) { return v >= 73 && v <= 75 ? v - 73 : -1; }, true},
      {"jardim 75", false, 75, [](int v) { return v == 75 ? 0 : -1; }, false},
      {"jardim 30", false, 30, [](int v) { return v == 30 ? 0 : -1; }, false},
      {"casa 2", true, 2, [](int v) { return v == 2               ? 0
                                             : v >= 32 && v <= 35 ? v - 31
                                                                  : -1; },
       true},
      {"casa 13", true, 13, [](int v) { return v == 13              ? 0
                                               : v >= 28 && v <= 31 ? v - 27
                                                                    : -1; },
       true},
      {"casa 30", true, 30, [](int v) { return v == 30 || v == 31 ? v - 30 : -1; }, true},
      {"casa 31", true, 31, [](int v) { return v == 31 ? 0 : -1; }, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Only the centre column is free; every item lands there or is skipped.
    MundoGerado m = geracao::novo_mundo(1);
    m.TERRAINset = c.casa ? 1 : 0;
    // Marking each cell as occupied and then freeing column 64 limits the drop to that column, so
    // the items can be counted there.
    std::ranges::fill(m.LifeMapA.dados(), std::uint8_t{1});
    for (std::int32_t y = 0; y < 64; ++y) {
      m.LifeMapA.escrever(64, y, 0);
      m.MapA.escrever(64, y, c.chao);
    }
    std::uint16_t w = 4711;
    // With the flag false the centre is column 64 and a row from 8 to 55. With it true, the next
    // test shows a centre drawn from the whole yard.
    geracao::espalhar_comida(m, w, tabelas(), false, 5);
    EXPECT_EQ(m.LastFoodDrop.x, 64);
    EXPECT_GE(m.LastFoodDrop.y, 8);
    EXPECT_LE(m.LastFoodDrop.y, 55);
    int itens = 0;
    for (std::int32_t y = 0; y < 64; ++y) {
      const int i = c.itens(*m.MapA.ler(64, y));
      ASSERT_GE(i, 0) << "code " << int{*m.MapA.ler(64, y)} << " at row " << y;
      itens += i;
    }
    // The counter must rise by the items that landed, not by the five requested: those that miss
    // the column or find a full cell are skipped.
    EXPECT_EQ(m.FoodA, itens);
    // A code that takes food gets some: items with no offset land on the column.
    EXPECT_EQ(m.FoodA > 0, c.recebe);
    // Nothing outside the column changed.
    for (std::int32_t x = 0; x < 128; ++x)
      if (x != 64) {
        EXPECT_EQ(*m.MapA.ler(x, 10), 0);
      }
  }
}

TEST(GeracaoComida, ZeroItensAindaMoveAPalavra) {
  MundoGerado m = geracao::novo_mundo(1);
  std::uint16_t w = 999;
  std::uint16_t esperado = 999;
  const std::uint16_t a = engine::rules::rng::avancar_srand1(esperado);
  const std::uint16_t b = engine::rules::rng::avancar_srand1(esperado);
  // Three steps are expected: the first gives the column, the second the row, and the third moves
  // the word without affecting the centre.
  engine::rules::rng::avancar_srand1(esperado);
  const MundoGerado antes = m;
  geracao::espalhar_comida(m, w, tabelas(), true, 0);
  EXPECT_EQ(w, esperado);
  // The masks 127 and 63 fit the draws to the 128 by 64 yard.
  EXPECT_EQ(m.LastFoodDrop, (engine::rules::estado::Ponto{static_cast<std::int16_t>(a & 127),
                                                          static_cast<std::int16_t>(b & 63)}));
  // The drop point is the one field allowed to change. Putting it back lets the whole record be
  // compared with the copy.
  m.LastFoodDrop = antes.LastFoodDrop;
  EXPECT_TRUE(m == antes);
}

TEST(GeracaoComida, SemTabelaDeSenosCalculaOsMesmosValores) {
  // The state's form without generation tables computes the wave the game's object stores.
  for (bool aleatorio : {true, false}) {
    MundoGerado a = geracao::novo_mundo(1);
    MundoGerado b = geracao::novo_mundo(1);
    std::uint16_t wa = 2024;
    std::uint16_t wb = 2024;
    // The fields are bound by reference, so the drop writes straight into record a. The empty
    // second argument stands for the absent wave table.
    engine::rules::regras::espalhar_comida_em(
        {a.MapA, a.LifeMapA, a.TERRAINset, a.FoodA, a.LastFoodDrop, wa}, {}, aleatorio, 500);
    geracao::espalhar_comida(b, wb, tabelas(), aleatorio, 500);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(wa, wb);
    // Without this, two drops that both did nothing would pass as equal.
    EXPECT_GT(a.FoodA, 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Grid operations

TEST(GeracaoGrade, AjustarCelula) {
  struct Caso {
    const char* nome;
    std::int32_t y;
    std::uint8_t valor;
    std::array<std::uint8_t, 4> vizinhos;  // up, right, down, left
    int minimo, maximo;                    // the result lies in [minimo, maximo]
  };
  // The expected codes follow a neighbour mask with up 1, right 2, down 4 and left 8. The first
  // set is 31 plus the mask: up and left give 31 + 9 = 40, and all four give 46. With mask 0 the
  // cell becomes open, 0 to 7. The second set is 78 plus the mask, so right alone gives 80. In row
  // 1 the surface above counts as solid, giving 32.
  const Caso casos[] = {
      {"vizinhos abertos", 10, 40, {0, 0, 0, 0}, 0, 7},
      {"vizinhos solidos", 10, 40, {46, 46, 46, 46}, 46, 46},
      {"acima e esquerda", 10, 35, {46, 0, 0, 46}, 40, 40},
      {"segundo conjunto, direita", 10, 100, {0, 46, 0, 0}, 80, 80},
      {"segundo conjunto sem vizinhos", 10, 100, {0, 0, 0, 0}, 78, 78},
      {"aberta fica", 10, 60, {46, 46, 46, 46}, 60, 60},
      {"linha 1 conta o alto", 1, 40, {0, 0, 0, 0}, 32, 32},
      {"linha 0 com 47", 0, 47, {0, 0, 0, 0}, 24, 24},
      {"linha 0 com 48", 0, 48, {0, 0, 0, 0}, 48, 48},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    MundoGerado m = geracao::novo_mundo(1);
    m.MapB.escrever(10, c.y, c.valor);
    m.MapB.escrever(10, c.y - 1, c.vizinhos[0]);
    m.MapB.escrever(11, c.y, c.vizinhos[1]);
    m.MapB.escrever(10, c.y + 1, c.vizinhos[2]);
    m.MapB.escrever(9, c.y, c.vizinhos[3]);
    // The word matters only where the result is a range, since the open floor code is drawn.
    // Elsewhere the minimum and maximum are equal.
    std::uint16_t w = 77;
    geracao::ajustar_celula(m, w, CorColonia::Preta, 10, c.y);
    const int v = *m.MapB.ler(10, c.y);
    EXPECT_GE(v, c.minimo);
    EXPECT_LE(v, c.maximo);
  }
}

TEST(GeracaoGrade, EstatisticasDaCava) {
  MundoGerado m = geracao::novo_mundo(1);
  // Filled with solid ground so that the first dig of a cell counts.
  std::ranges::fill(m.MapB.dados(), std::uint8_t{46});
  std::uint16_t w = 5;
  geracao::cavar_celula(m, w, tabelas(), CorColonia::Preta, 10, 10);
  geracao::cavar_celula(m, w, tabelas(), CorColonia::Preta, 20, 13);
  geracao::cavar_celula(m, w, tabelas(), CorColonia::Preta, 20, 13);  // open now: not counted
  // The sums are 10 + 20 = 30 and 10 + 13 = 23 over 2 cells. The means are integer divisions, 15
  // and 11, with the half dropped.
  EXPECT_EQ(m.CavaB, (geracao::EstatisticasCava{30, 23, 2, 15, 11}));
  // From 32,767 dug cells on the means stay.
  m.CavaB.TilesDug = 32767;
  // The count still grows, to 32768, so it must be wider than 16 bits. The means keep the 15 and
  // 11 from before, although this cell lies far from them.
  geracao::cavar_celula(m, w, tabelas(), CorColonia::Preta, 40, 40);
  EXPECT_EQ(m.CavaB.TilesDug, 32768);
  EXPECT_EQ(m.CavaB.TileMassX, 15);
  EXPECT_EQ(m.CavaB.TileMassY, 11);
  // Cells outside the nest are nothing to dig.
  const MundoGerado antes = m;
  // Columns 64 and -1 are the first ones past either edge. Neither the grid nor the statistics may
  // change.
  geracao::cavar_celula(m, w, tabelas(), CorColonia::Preta, 64, 3);
  geracao::cavar_celula(m, w, tabelas(), CorColonia::Preta, -1, 3);
  EXPECT_TRUE(m == antes);
}

TEST(GeracaoGrade, PassagemFundaNosDoisNinhos) {
  MundoGerado m = geracao::novo_mundo(1);
  std::ranges::fill(m.MapB.dados(), std::uint8_t{46});
  std::ranges::fill(m.MapR.dados(), std::uint8_t{46});
  std::uint16_t w = 1;
  // Digs a wide block in the black nest alone, so whatever appears in the red nest came through a
  // passage.
  for (std::int32_t x = 1; x < 63; ++x)
    for (std::int32_t y = 50; y < 63; ++y)
      geracao::cavar_celula(m, w, tabelas(), CorColonia::Preta, x, y);
  int passagens = 0;
  for (std::int32_t x = 0; x < 64; ++x)
    for (std::int32_t y = 0; y < 64; ++y) {
      const bool preta = *m.MapB.ler(x, y) == 20;
      // A passage must be in the same cell of both nests, or an ant could cross one way and find
      // no way back.
      EXPECT_EQ(preta, *m.MapR.ler(x, y) == 20) << x << "," << y;
      if (preta) {
        EXPECT_GT(y, 53);
      }
      passagens += preta ? 1 : 0;
    }
  EXPECT_GT(passagens, 0);
  // Each passage also counts as one dug cell of the red nest, and nothing else was dug there.
  EXPECT_EQ(m.CavaR.TilesDug, passagens);
}

TEST(GeracaoGrade, AbrirBuraco) {
  const auto& t = tabelas();
  {
    // Garden: the first free 3 × 3 place in the colony's strip, with its ring.
    MundoGerado m = geracao::novo_mundo(1);
    std::uint16_t w = 3;
    geracao::abrir_buraco(m, w, t, CorColonia::Preta, 10);
    const auto x = m.LastNewHoleB.x;
    EXPECT_EQ(m.LastNewHoleB.y, 10);
    EXPECT_GE(x, 2);
    EXPECT_LE(x, 33);
    EXPECT_EQ(m.HoleMapB[10], x);
    EXPECT_EQ(*m.MapA.ler(x, 10), 80);
    // The eight cells around the hole take the border tile of their direction. This is why a
    // garden hole needs a whole 3 × 3 place, not one cell.
    for (std::size_t d = 0; d < 8; ++d)
      EXPECT_EQ(*m.MapA.ler(x + t.dx8[d], 10 + t.dy8[d]), t.borda_buraco[d]);
    // Yard row 10 opens nest column 10: the surface tile becomes 24, and the exit map is marked in
    // the row below it.
    EXPECT_EQ(*m.MapB.ler(10, 0), 24);
    EXPECT_EQ(*m.ExitMapB.ler(10, 1), 254);
  }
  {
    // House: tiles become their hole tiles; the red strip runs from 126 down.
    MundoGerado m = geracao::novo_mundo(1);
    m.TERRAINset = 1;
    std::ranges::fill(m.MapA.dados(), std::uint8_t{96});
    std::uint16_t w = 3;
    geracao::abrir_buraco(m, w, t, CorColonia::Vermelha, 7);
    EXPECT_GE(m.LastNewHoleR.x, 95);
    // 96 + 34 = 130, the same mapping as in the painted-patch test.
    EXPECT_EQ(*m.MapA.ler(m.LastNewHoleR.x, 7), 130);
    EXPECT_EQ(m.HoleMapR[7], m.LastNewHoleR.x);
    // A house hole replaces a single tile and draws no ring around it.
    EXPECT_EQ(contar(m.MapA, [](std::uint8_t c) { return c != 96; }), 1);
  }
  for (std::int16_t terreno : {std::int16_t{0}, std::int16_t{1}}) {
    // No place: only the word moves, by one step.
    SCOPED_TRACE(terreno);
    MundoGerado m = geracao::novo_mundo(1);
    m.TERRAINset = terreno;
    // Code 200 is neither free garden ground nor a house tile with a hole version, so the search
    // fails on both terrains.
    std::ranges::fill(m.MapA.dados(), std::uint8_t{200});
    const MundoGerado antes = m;
    std::uint16_t w = 3;
    std::uint16_t esperado = 3;
    engine::rules::rng::avancar_srand1(esperado);
    geracao::abrir_buraco(m, w, t, CorColonia::Preta, 10);
    EXPECT_TRUE(m == antes);
    EXPECT_EQ(w, esperado);
  }
}

TEST(GeracaoGrade, ListaDoNinhoCheiaRecusaARainha) {
  MundoGerado m = geracao::novo_mundo(1);
  std::ranges::fill(m.MapB.dados(), std::uint8_t{46});
  // Fills the list to its limit with blank entries, leaving no room for the queen's two.
  m.ListB.resize(500);
  std::uint16_t w = 9;
  geracao::criar_rainha(m, w, tabelas(), CorColonia::Preta);
  EXPECT_EQ(m.ListB.size(), 500u);
  // The queen is still counted although she was refused a place: the counter does not depend on
  // the list having room.
  EXPECT_EQ(m.BlkQueens, 1);
  // A refused ant must not be left in the occupant grid, where no list entry would ever move or
  // remove it.
  EXPECT_EQ(contar(m.LifeMapB, [](std::uint8_t c) { return c != 0; }), 0);
}

}  // namespace
