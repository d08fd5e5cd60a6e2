// The nest ants' moves and fights on small hand-built nests: steering along the exit grid, plain
// and guarded moves, leaving through an entrance (and a full yard list), fights on a cell with
// their counts, the fight clouds, the invaders and the red ants breaking into the black nest.
// Every case also checks how many SRand1 numbers it drew.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/sorteio.hpp"
#include "recursos/recursos.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"
#include "rules/ninho/ninho.hpp"
#include "rules/ninho/tabelas.hpp"
#include "rules/rng.hpp"

namespace {

namespace ninho = engine::rules::ninho;
namespace amarela = engine::rules::amarela;
namespace rng = engine::rules::rng;
using engine::rules::estado::EntradaFormiga;
using engine::rules::estado::Estado;
using engine::rules::estado::grupo;
using ninho::FormigaNinho;
using ninho::TabelasNinho;

// The shipped tables, loaded through a synthetic installation once.
const TabelasNinho& tabelas_distribuidas() {
  // A function-local static, so the installation is written and parsed on the first call only and
  // later calls reuse the result. If carregar_tabelas fails, the running test records the error
  // and default-constructed tables are handed out.
  static const TabelasNinho t = [] {
    fixture::Instalacao inst;
    inst.dado("comum.json", fixture::dado_distribuido("comum.json"));
    inst.dado("ninho.json", fixture::dado_distribuido("ninho.json"));
    auto hub = inst.recursos();
    EXPECT_TRUE(hub.has_value()) << hub.error();
    auto r = ninho::carregar_tabelas(*hub);
    EXPECT_TRUE(r.has_value()) << r.error();
    return r ? *r : TabelasNinho{};
  }();
  return t;
}

using fixture::apos;
using fixture::sorteios;
// The first word whose next eight numbers pass the test.
std::uint16_t palavra_onde(const std::function<bool(const std::vector<std::uint16_t>&)>& teste) {
  // The fixture answers 0 when no word passes, so 0 cannot be a usable result here. The failure is
  // recorded without stopping the test, and 1 is returned so that the case can go on with a
  // generator that moves.
  const std::uint16_t w = fixture::palavra_onde(8, teste);
  if (w == 0) ADD_FAILURE() << "no word passes";
  return w == 0 ? 1 : w;
}

// A few cells of one nest: open ground (terrain 0) unless a case builds walls, no exits known.
struct Cena {
  Estado e = Estado::novo();
  // Held by value, like ta below, so a case may overwrite its chances without touching the shared
  // static tables or the next Cena.
  TabelasNinho t = tabelas_distribuidas();
  amarela::TabelasAmarela ta = amarela::tabelas_embutidas();
  // 0 is the black nest and 1 the red one. The same nest is n + 1 for adicionar_formiga but n + 2
  // for formigas and for the yellow ant's MePlane.
  std::uint8_t n = 0;

  explicit Cena(std::uint8_t qual_ninho, std::uint16_t palavra = 0x1234) : n(qual_ninho) {
    e.semente_srand1 = palavra;
  }

  engine::rules::estado::Ninho& ninho() { return e.ninho(n); }
  std::uint8_t terreno(std::int32_t x, std::int32_t y) { return *ninho().Map.ler(x, y); }
  std::uint8_t ocupante(std::int32_t x, std::int32_t y) { return *ninho().LifeMap.ler(x, y); }
  std::uint8_t saida(std::int32_t x, std::int32_t y) { return *ninho().ExitMap.ler(x, y); }

  // Lists an ant and returns its slot, which is the ListIndex read before the addition. Adding
  // also marks the cell in LifeMap with the type, so a case that needs another occupant there must
  // write LifeMap after this call.
  std::size_t por(std::int32_t x, std::int32_t y, std::uint8_t tipo, std::uint8_t modo,
                  std::uint8_t s = 0) {
    const auto i = static_cast<std::size_t>(ninho().ListIndex);
    // EntradaFormiga takes the mode before the type, the reverse of this helper's own parameters
    // and of FormigaNinho below. Both are bytes, so swapping them would compile.
    EXPECT_TRUE(e.adicionar_formiga(
        n + 1, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), modo, tipo, s}));
    return i;
  }
  // Passes the place, type and mode that the slot has at this moment. Build a new one after the
  // slot changes, as the cloud loop further down does at each step. The cases check results
  // through slot(), not through this object.
  FormigaNinho formiga(std::size_t i) {
    const EntradaFormiga& s = ninho().List[i];
    return FormigaNinho{i, e, t, ta, s.X, s.Y, s.T, s.M, n};
  }
  EntradaFormiga& slot(std::size_t i) { return ninho().List[i]; }
  // 48 lies above 27, the highest terrain that mover still accepts, so the ant in the middle has
  // nowhere to step. The middle cell itself keeps its terrain.
  void paredes_em_volta(std::int32_t x, std::int32_t y) {
    for (std::int32_t dx = -1; dx <= 1; ++dx)
      for (std::int32_t dy = -1; dy <= 1; ++dy)
        if (dx != 0 || dy != 0) ninho().Map.escrever(x + dx, y + dy, 48);
  }
  // Every fight chance set to c (in ten): 10 makes the first ant win, 0 the second.
  void chances(std::uint8_t c) {
    for (auto& linha : t.chance_vitoria) linha.fill(c);
  }
  int vivas_do_tipo(std::uint8_t tipo) {
    int k = 0;
    for (const auto& s : e.formigas(n + 2))
      if (s.T == tipo) ++k;
    return k;
  }
};

// ---------------------------------------------------------------------------------------------
// Steering

TEST(RumoSaida, LinhaUm) {
  // rumo_saida returns the direction plus one and keeps 0 for no direction: up is 0 + 1 = 1, east
  // 2 + 1 = 3, west 6 + 1 = 7. rumo_fundo, tested below, returns the bare direction and -1 for
  // none, so the two results cannot be exchanged.
  const std::uint16_t impar = palavra_onde([](auto& r) { return r[0] % 2 == 1; });
  const std::uint16_t par = palavra_onde([](auto& r) { return r[0] % 2 == 0; });
  struct Caso {
    const char* nome;
    bool entrada;
    std::uint16_t palavra;
    std::int32_t esperado;
    int sorteios;
  } casos[] = {
      {"entrada acima: para cima, sem sorteio", true, impar, 1, 0},
      {"sem entrada, sorteio impar: oeste", false, impar, 7, 1},
      {"sem entrada, sorteio par: leste", false, par, 3, 1},
  };
  for (const auto& c : casos) {
    Cena s(0, c.palavra);
    if (c.entrada) s.ninho().Map.escrever(10, 0, 24);
    s.ninho().ExitMap.escrever(10, 0, 255);  // exit values do not matter on row 1
    const auto i = s.por(10, 1, 0x12, 2);
    auto f = s.formiga(i);
    EXPECT_EQ(ninho::rumo_saida(f, 10, 1, 0), c.esperado) << c.nome;
    EXPECT_EQ(s.e.semente_srand1, apos(c.palavra, c.sorteios)) << c.nome;
  }
}

TEST(RumoSaida, MaiorVizinhoSemVoltar) {
  // On rows other than 1 the largest exit value decides and no number is drawn, which the word
  // compared at the end confirms. A facing of 8 matches no direction, so it rules out no
  // neighbour.
  Cena s(1);
  auto& ex = s.ninho().ExitMap;
  ex.escrever(5, 4, 10);  // direction 0
  ex.escrever(6, 5, 12);  // 2
  ex.escrever(4, 5, 12);  // 6
  const auto i = s.por(5, 5, 0x92, 2);
  auto f = s.formiga(i);
  const std::uint16_t w = s.e.semente_srand1;
  EXPECT_EQ(ninho::rumo_saida(f, 5, 5, 8), 3);  // the first of the two largest
  // East holds 12 as well but is dropped, leaving north with 10 and west with 12. West wins and
  // comes back as 6 + 1 = 7.
  EXPECT_EQ(ninho::rumo_saida(f, 5, 5, 6), 7);  // facing west: east is behind it
  EXPECT_EQ(ninho::rumo_saida(f, 5, 8, 8), 0);  // nothing known around
  // On column 0 the cells beyond the edge are skipped.
  ex.escrever(1, 20, 3);
  // East of column 0 is column 1, holding 3, so the result is 2 + 1 = 3. The value 3 in the map
  // and the expected 3 are unrelated.
  EXPECT_EQ(ninho::rumo_saida(f, 0, 20, 8), 3);
  EXPECT_EQ(s.e.semente_srand1, w);
}

TEST(RumoFundo, MenorVizinhoEMoedas) {
  // Three neighbours one below the cell's value: the coin flips go in direction order and the
  // last one that came up odd wins.
  struct Caso {
    std::uint16_t palavra;
    std::int32_t esperado;
  };
  const auto moedas = [](int a, int b) {
    return palavra_onde([=](auto& r) { return r[0] % 2 == a && r[1] % 2 == b; });
  };
  // The first candidate, direction 2, costs no flip; r[0] is the flip for direction 4 and r[1] the
  // one for 6. With (1, 0) direction 4 replaces 2 and 6 fails to replace it, giving 4. With (1, 1)
  // both succeed and the later one, 6, stays. Two numbers are drawn in each case.
  const Caso casos[] = {{moedas(0, 0), 2}, {moedas(1, 0), 4}, {moedas(0, 1), 6}, {moedas(1, 1), 6}};
  for (const auto& c : casos) {
    Cena s(0, c.palavra);
    auto& ex = s.ninho().ExitMap;
    // Only the cells written here compete. The diagonals left without an exit value are not
    // chosen, so an unknown cell is not mistaken for the deepest one.
    ex.escrever(5, 5, 10);
    ex.escrever(6, 4, 11);  // higher: ignored
    ex.escrever(6, 5, 9);   // 2: taken first
    ex.escrever(5, 6, 9);   // 4: equal, a flip
    ex.escrever(4, 5, 9);   // 6: equal, a flip
    const auto i = s.por(5, 5, 0x14, 3);
    auto f = s.formiga(i);
    EXPECT_EQ(ninho::rumo_fundo(f, 5, 5, 8), c.esperado);
    EXPECT_EQ(s.e.semente_srand1, apos(c.palavra, 2));
  }
  // A lower value replaces the one to beat; behind the facing is never looked at.
  Cena s(0);
  auto& ex = s.ninho().ExitMap;
  ex.escrever(5, 5, 10);
  ex.escrever(5, 4, 8);  // 0
  ex.escrever(6, 5, 9);  // 2: equal to nothing once 8 is taken
  ex.escrever(5, 6, 7);  // 4
  const auto i = s.por(5, 5, 0x14, 3);
  auto f = s.formiga(i);
  const std::uint16_t w = s.e.semente_srand1;
  // Traced in direction order: 8 beats the cell's 10, 9 does not beat 8, and 7 beats 8, so 4 is
  // returned. No two candidates tie, hence no flip and an unchanged word.
  EXPECT_EQ(ninho::rumo_fundo(f, 5, 5, 8), 4);
  EXPECT_EQ(ninho::rumo_fundo(f, 5, 5, 0), 0);  // facing north: south is behind
  // A cell of value 0 never leads deeper, whatever lies around it.
  ex.escrever(20, 20, 0);
  ex.escrever(21, 20, 3);
  EXPECT_EQ(ninho::rumo_fundo(f, 20, 20, 8), -1);
  // Column 70 is outside the 64 columns of the grid. The answer is the same -1 as for a cell that
  // leads nowhere.
  EXPECT_EQ(ninho::rumo_fundo(f, 70, 20, 8), -1);
  EXPECT_EQ(s.e.semente_srand1, w);
}

// ---------------------------------------------------------------------------------------------
// Plain and guarded moves

TEST(Mover, AlvosERecusas) {
  // 27 and 28 sit on the two sides of the passable limit: terrain below 28 can be entered, 28 and
  // above cannot. The last three rows step off the grid at column 64, column -1 and row 64.
  struct Caso {
    const char* nome;
    std::int32_t x, y, d;
    std::uint8_t terreno_alvo;
    bool move;
  } casos[] = {
      {"leste em chao aberto", 5, 5, 2, 0, true}, {"terreno 27", 5, 5, 3, 27, true},
      {"terreno 28", 5, 5, 3, 28, false},         {"direcao 8", 5, 5, 8, 0, false},
      {"direcao -1", 5, 5, -1, 0, false},         {"coluna 64", 63, 5, 2, 0, false},
      {"coluna -1", 0, 5, 6, 0, false},           {"linha 64", 5, 63, 4, 0, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Cena s(0);
    // Masking with 7 turns the invalid directions 8 and -1 into 0 and 7, so the cell opened for
    // them is a real neighbour. The refusal then comes from the direction itself and not from a
    // wall.
    const std::int32_t tx = c.x + s.t.dx8[static_cast<std::size_t>(c.d & 7)];
    const std::int32_t ty = c.y + s.t.dy8[static_cast<std::size_t>(c.d & 7)];
    s.ninho().Map.escrever(tx, ty, c.terreno_alvo);
    // A type byte holds the colour in bit 7, the group in bits 3 to 6 and the facing in bits 0 to
    // 2. So 0x35 is black, 0x35 >> 3 = 6, and 0x35 & 7 = 5.
    const auto i = s.por(c.x, c.y, 0x35, 2);  // group 6, facing 5
    auto f = s.formiga(i);
    const std::uint16_t w = s.e.semente_srand1;
    ASSERT_EQ(ninho::mover(f, c.x, c.y, c.d), c.move);
    EXPECT_EQ(s.e.semente_srand1, w);
    if (!c.move) {
      EXPECT_EQ(s.slot(i).X, c.x);
      EXPECT_EQ(s.ocupante(c.x, c.y), 0x35);
      continue;
    }
    // The move replaces the facing and keeps colour and group. Going east turns 0x35 into 0x30 | 2
    // = 0x32, and the slot and LifeMap must both show it.
    const auto novo = static_cast<std::uint8_t>(0x30 | c.d);
    EXPECT_EQ(s.slot(i), (EntradaFormiga{static_cast<std::uint8_t>(tx),
                                         static_cast<std::uint8_t>(ty), 2, novo, 0}));
    EXPECT_EQ(s.ocupante(tx, ty), novo);
    EXPECT_EQ(s.ocupante(c.x, c.y), 0);
  }
}

// mover does not ask whether the target is taken. LifeMap has room for one type per cell, so the
// last arrival covers the other ant while both stay in the list. Code that needs everyone on a
// cell has to go through the list.
TEST(Mover, DivideCelulaSemOlhar) {
  Cena s(1);
  const auto outra = s.por(6, 5, 0xB0, 13);
  const auto i = s.por(5, 5, 0x92, 2);
  auto f = s.formiga(i);
  ASSERT_TRUE(ninho::mover(f, 5, 5, 2));
  EXPECT_EQ(s.ocupante(6, 5), 0x92);
  EXPECT_EQ(s.slot(outra).T, 0xB0);  // still listed there
}

TEST(Mover, AlimentaAAmarela) {
  struct Caso {
    const char* nome;
    std::uint8_t ninho;
    std::int16_t quer_comida;
    bool alimenta;
  } casos[] = {
      {"ninho preto com fome", 0, 1, true},
      {"sem fome", 0, 0, false},
      {"ninho vermelho", 1, 1, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Cena s(c.ninho);
    auto& a = s.e.amarela;
    // Plane 2 is the black nest and plane 3 the red one, so the yellow ant is put in the same nest
    // as the feeder.
    a.MePlane = static_cast<std::int16_t>(c.ninho + 2);
    a.MeLocX = 6;
    a.MeLocY = 5;
    a.MeDir = 0;
    a.MeType = 16;
    a.MeHealth = 10;
    a.MeWantFood = c.quer_comida;
    // 255 is the yellow ant's mark in LifeMap. Stepping onto it is what can trigger the feeding,
    // and afterwards the cell shows the feeder's type although the yellow ant has not moved.
    s.ninho().LifeMap.escrever(6, 5, 255);
    const auto i = s.por(5, 5, 0x10 | (c.ninho != 0 ? 0x80 : 0), 2);
    auto f = s.formiga(i);
    ASSERT_TRUE(ninho::mover(f, 5, 5, 2));
    EXPECT_EQ(s.slot(i).X, 6);
    EXPECT_EQ(s.ocupante(6, 5), s.slot(i).T);
    if (c.alimenta) {
      // One feeding lifts the health from 10 straight to the maximum. The feeder came in moving
      // east (2), so the yellow ant turns to the opposite direction, (2 + 4) & 7 = 6.
      EXPECT_EQ(a.MeHealth, s.ta.regras.vida_maxima);
      EXPECT_EQ(a.MeDir, 6);  // facing back toward the feeder
      EXPECT_EQ(a.MeLocX, 6);
      EXPECT_FALSE(s.e.eventos.empty());
    } else {
      EXPECT_EQ(a.MeHealth, 10);
      EXPECT_TRUE(s.e.eventos.empty());
    }
  }
}

TEST(Mover, OuSortearTentaUmaVezMais) {
  // The retry takes its direction from the drawn number modulo 8. A 3 is south-east, from (5, 5)
  // to (6, 6), and gives the type 0x13. Direction 0 fails on the wall and -1 fails as invalid, so
  // both loops reach the same retry.
  const std::uint16_t w = palavra_onde([](auto& r) { return r[0] % 8 == 3; });
  for (const std::int32_t d : {0, -1}) {
    Cena s(0, w);
    s.ninho().Map.escrever(5, 4, 48);  // north is a wall
    const auto i = s.por(5, 5, 0x10, 2);
    auto f = s.formiga(i);
    ASSERT_TRUE(ninho::mover_ou_sortear(f, d)) << d;
    EXPECT_EQ(s.slot(i).X, 6);
    EXPECT_EQ(s.slot(i).Y, 6);
    EXPECT_EQ(s.slot(i).T, 0x13);
    EXPECT_EQ(s.e.semente_srand1, apos(w, 1));
  }
  // Walled in: both tries fail, one number drawn.
  Cena s(0, w);
  s.paredes_em_volta(5, 5);
  const auto i = s.por(5, 5, 0x10, 2);
  auto f = s.formiga(i);
  EXPECT_FALSE(ninho::mover_ou_sortear(f, 2));
  EXPECT_EQ(s.e.semente_srand1, apos(w, 1));
  // A free first try draws nothing.
  Cena livre(0, w);
  const auto j = livre.por(5, 5, 0x10, 2);
  auto g = livre.formiga(j);
  EXPECT_TRUE(ninho::mover_ou_sortear(g, 2));
  EXPECT_EQ(livre.e.semente_srand1, w);
}

TEST(Avancar, MoveOuLuta) {
  // No enemy: the facing changes to d and the slot moves.
  {
    Cena s(0);
    const auto i = s.por(5, 5, 0x10, 4);
    auto f = s.formiga(i);
    // The arguments are the target cell, the direction and the type the ant will have there. The
    // result is true for a move and false when the step turned into a fight.
    EXPECT_TRUE(ninho::avancar(f, 6, 6, 3, 0x13));
    EXPECT_EQ(s.slot(i), (EntradaFormiga{6, 6, 4, 0x13, 0}));
    EXPECT_EQ(s.ocupante(6, 6), 0x13);
    EXPECT_EQ(s.ocupante(5, 5), 0);
  }
  // An enemy there: a fight, the ant stays listed where it was, its old cell empty.
  {
    Cena s(0);
    s.chances(0);
    const auto inimigo = s.por(6, 6, 0x92, 7);
    const auto i = s.por(5, 5, 0x10, 4);
    auto f = s.formiga(i);
    EXPECT_FALSE(ninho::avancar(f, 6, 6, 3, 0x13));
    // The slot keeps its old place and facing because the ant never arrived. It is now listed on a
    // cell that LifeMap shows as empty, and a caller must not take that empty cell for a free
    // slot.
    EXPECT_EQ(s.slot(i), (EntradaFormiga{5, 5, 4, 0x10, 0}));
    EXPECT_EQ(s.ocupante(5, 5), 0);
    // Mode 10 is the fight cloud. It takes over the enemy's slot, so the fight goes on there
    // without a new list entry.
    EXPECT_EQ(s.slot(inimigo).M, 10);
  }
}

// ---------------------------------------------------------------------------------------------
// Leaving the nest

// A nest with an entrance above column c and a yard hole at (buraco, c).
struct Saida : Cena {
  explicit Saida(std::int32_t c, std::uint8_t buraco, std::uint16_t palavra = 0x1234)
      : Cena(0, palavra) {
    ninho().Map.escrever(c, 0, 24);
    // HoleMap is indexed by the nest column and gives the yard X of its hole, with 0 meaning that
    // the column has none. The yard Y equals the column, which is why 80 is written at (buraco,
    // c).
    e.colonia_preta.HoleMap[static_cast<std::size_t>(c)] = buraco;
    if (buraco != 0) e.MapA.escrever(buraco, c, 80);
  }
};

TEST(Sair, PelaColunaPresente) {
  const std::uint16_t w = palavra_onde([](auto& r) { return r[0] % 8 == 5; });
  Saida s(10, 30, w);
  s.ninho().Map.escrever(11, 0, 24);
  // A second entrance with a hole at 50 sits over column 11, the cell the north-east step points
  // at. An exit that used the target column instead of the ant's own would put the ant beside this
  // hole.
  s.e.colonia_preta.HoleMap[11] = 50;
  const auto i = s.por(10, 1, 0x11, 5, 9);  // facing north-east
  auto f = s.formiga(i);
  ASSERT_TRUE(ninho::mover(f, 10, 1, 1));
  // The nest slot is freed by setting its type to 0; the entry itself is not removed here.
  EXPECT_EQ(s.slot(i).T, 0);
  EXPECT_EQ(s.ocupante(10, 1), 0);
  ASSERT_EQ(s.e.ListIndexA, 1);
  // Beside the hole of column 10 (the first open neighbour, north of it), not of column 11.
  EXPECT_EQ(s.e.ListA[0].X, 30);
  EXPECT_EQ(s.e.ListA[0].Y, 9);
  // The facing outside is the drawn number modulo 8, here 5, placed on the old group: 0x10 | 5 =
  // 0x15. The mode 5 is carried over unchanged.
  EXPECT_EQ(s.e.ListA[0].T, 0x15);
  EXPECT_EQ(s.e.ListA[0].M, 5);
  EXPECT_EQ(s.e.semente_srand1, apos(w, 1));
}

TEST(Sair, ColunaSemBuracoAbreUm) {
  Saida s(10, 0);
  const auto i = s.por(10, 1, 0x10, 2);
  auto f = s.formiga(i);
  ASSERT_TRUE(ninho::sair_pela_entrada(f, 10));
  // The column of the new hole is read back rather than fixed in the test. What must hold is that
  // HoleMap, the 80 in the yard map and the place of the ant agree with one another.
  const std::uint8_t x = s.e.colonia_preta.HoleMap[10];
  ASSERT_NE(x, 0);
  EXPECT_EQ(*s.e.MapA.ler(x, 10), 80);
  ASSERT_EQ(s.e.ListIndexA, 1);
  EXPECT_EQ(s.e.ListA[0].Y, 9);
  EXPECT_EQ(s.e.ListA[0].X, x);
}

TEST(Sair, ListaDoQuintalCheiaGuardaAFormiga) {
  struct Caso {
    const char* nome;
    bool uma_vaga;  // one dead slot among the thousand
    bool sai;
  } casos[] = {{"cheia", false, false}, {"uma vaga depois de compactar", true, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Saida s(10, 30);
    // Fills the thousand slots with living red ants, so compacting the list frees nothing unless
    // the case kills one of them.
    for (auto& a : s.e.ListA) a = {100, 50, 2, 0x92, 0};
    if (c.uma_vaga) s.e.ListA[500].T = 0;
    s.e.ListIndexA = 1000;
    const auto i = s.por(10, 1, 0x10, 2, 4);
    auto f = s.formiga(i);
    EXPECT_EQ(ninho::sair_pela_entrada(f, 10), c.sai);
    if (c.sai) {
      EXPECT_EQ(s.slot(i).T, 0);
      // Compacting drops the dead slot and leaves 999 ants. The leaving ant then goes into index
      // 999 and the count is back at 1000.
      EXPECT_EQ(s.e.ListIndexA, 1000);
      EXPECT_EQ(s.e.ListA[999].X, 30);
      EXPECT_EQ(s.ocupante(10, 1), 0);
    } else {
      // The refused ant keeps its cell, type and last field but not its mode, which goes from 2 to
      // 0.
      EXPECT_EQ(s.slot(i), (EntradaFormiga{10, 1, 0, 0x10, 4}));
      EXPECT_EQ(s.ocupante(10, 1), 0x10);
    }
  }
}

TEST(Sair, SemEntradaAndaPelaLinhaUm) {
  // r1 odd: the side is the west column (open here); r2 % 8 = 2: a step east.
  const std::uint16_t w = palavra_onde([](auto& r) { return r[0] % 2 == 1 && r[1] % 8 == 2; });
  Cena s(0, w);
  s.ninho().ExitMap.escrever(10, 0, 7);
  const auto i = s.por(10, 1, 0x10, 2);
  auto f = s.formiga(i);
  EXPECT_TRUE(ninho::mover(f, 10, 1, 0));  // up, under no entrance
  // Row 0 held an exit value with no entrance under it. The failed exit lowers that value by one,
  // 7 to 6, so the false exit pulls less on ants that steer toward the largest value.
  EXPECT_EQ(s.saida(10, 0), 6);
  // The drawn 2 is a step east, from column 10 to 11 on row 1. The ant stays in the nest, so the
  // call is true although the yard list is still empty.
  EXPECT_EQ(s.slot(i).X, 11);
  EXPECT_EQ(s.slot(i).Y, 1);
  EXPECT_EQ(s.slot(i).T, 0x12);
  EXPECT_EQ(s.e.ListIndexA, 0);
  EXPECT_EQ(s.e.semente_srand1, apos(w, 2));
}

TEST(Sair, SemEntradaCavaOLado) {
  struct Caso {
    std::int32_t c;
    int impar;          // r1 % 2
    std::int32_t lado;  // -1: none
  } casos[] = {{10, 1, 9}, {10, 0, 11}, {0, 1, -1}, {63, 0, -1}};
  // An odd first number picks the west column and an even one the east: 10 gives 9 or 11. At
  // column 0 the west side would be -1 and at column 63 the east side would be 64, so neither has
  // a cell to dig.
  for (const auto& c : casos) {
    // Without a side to dig the second number is the step: not upward, so no second exit.
    const std::uint16_t w = palavra_onde([&](auto& r) {
      return r[0] % 2 == static_cast<unsigned>(c.impar) && r[1] % 8 >= 2 && r[1] % 8 <= 6;
    });
    Cena s(0, w);
    // Fills rows 1 to 3 outside the ant's own column with solid terrain, since an open side cell
    // would leave nothing to dig.
    for (std::int32_t x = 0; x < 64; ++x)
      for (std::int32_t y = 1; y < 4; ++y)
        if (x != c.c) s.ninho().Map.escrever(x, y, 40);
    const auto i = s.por(c.c, 1, 0x10, 2);
    auto f = s.formiga(i);
    ninho::sair_pela_entrada(f, c.c);
    SCOPED_TRACE(c.c);
    if (c.lado >= 0) {
      EXPECT_LT(s.terreno(c.lado, 1), 28);
      EXPECT_GE(s.e.colonia_preta.TilesDug, 1);
    } else {
      EXPECT_EQ(s.e.colonia_preta.TilesDug, 0);
      // One number chose the side and one the step. The draw count is checked only here, where no
      // digging takes place.
      EXPECT_EQ(s.e.semente_srand1, apos(w, 2));
    }
  }
}

TEST(Sair, PalavraParadaNaoPrendeOPasso) {
  // SRand1 word 0 draws 0 forever: every retry points up again. The chain ends, nothing leaves.
  Cena s(0, 0);
  s.ninho().ExitMap.escrever(10, 0, 200);
  const auto i = s.por(10, 1, 0x10, 2);
  auto f = s.formiga(i);
  // A draw of 0 modulo 8 is north, which leads from row 1 back into the exit path. The retries
  // therefore need a limit of their own, and reaching it returns false with the ant still in its
  // slot.
  EXPECT_FALSE(ninho::mover(f, 10, 1, 0));
  EXPECT_EQ(s.slot(i).T, 0x10);
  EXPECT_EQ(s.slot(i).X, 10);
}

// ---------------------------------------------------------------------------------------------
// Fights on a cell

TEST(Defender, QuemEInimigo) {
  struct Caso {
    const char* nome;
    std::uint8_t ninho;
    std::uint8_t ocupante;
    bool listado;  // a slot of that type stands on the cell
    std::int16_t cor_amarela;
    bool luta;
  } casos[] = {
      {"vermelho: ovo preto", 1, 3, true, 0, false},
      {"vermelho: operaria preta", 1, 0x10, true, 0, true},
      {"vermelho: rainha preta", 1, 103, true, 0, true},
      {"vermelho: nuvem preta", 1, 0x70, true, 0, false},
      {"vermelho: operaria preta fora da lista", 1, 0x10, false, 0, false},
      {"vermelho: vermelha", 1, 0x92, true, 0, false},
      {"preto: operaria vermelha", 0, 0x92, true, 0, true},
      {"preto: ovo vermelho", 0, 0x81, true, 0, false},
      {"preto: nuvem vermelha", 0, 0xF0, true, 0, false},
      {"preto: preta", 0, 0x12, true, 0, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Cena s(c.ninho);
    s.e.amarela.MeColor = c.cor_amarela;
    std::size_t j = 0;
    // The unlisted case writes the mark alone. The fight is stored in the enemy's slot, so without
    // a slot there is nowhere to put it and the call answers false.
    if (c.listado)
      j = s.por(6, 6, c.ocupante, 2);
    else
      s.ninho().LifeMap.escrever(6, 6, c.ocupante);
    const std::uint8_t meu = c.ninho != 0 ? 0x92 : 0x12;
    const auto i = s.por(5, 5, meu, 2);
    auto f = s.formiga(i);
    EXPECT_EQ(ninho::defender_celula(f, 6, 6, meu), c.luta);
    if (c.listado) {
      EXPECT_EQ(s.slot(j).M == 10, c.luta);
    }
  }
}

TEST(Defender, AmarelaSoDaOutraCor) {
  struct Caso {
    std::uint8_t ninho;
    std::int16_t cor;
    bool luta;
  } casos[] = {{1, 0, true}, {1, 1, false}, {0, 1, true}, {0, 0, false}};
  // The 255 in LifeMap does not tell the yellow ant's colour, so MeColor has to decide whether she
  // is an enemy. In a fight that she wins, the defender's slot is freed at once and no cloud is
  // left in it.
  for (const auto& c : casos) {
    Cena s(c.ninho);
    for (auto& linha : s.ta.matriz_luta) linha.fill(10);  // the yellow ant wins
    auto& a = s.e.amarela;
    a.MeColor = c.cor;
    a.MeType = static_cast<std::int16_t>(c.cor != 0 ? 0x90 : 0x10);
    a.MePlane = static_cast<std::int16_t>(c.ninho + 2);
    a.MeLocX = 6;
    a.MeLocY = 6;
    s.ninho().LifeMap.escrever(6, 6, 255);
    const std::uint8_t meu = c.ninho != 0 ? 0x92 : 0x12;
    const auto i = s.por(5, 5, meu, 2);
    auto f = s.formiga(i);
    EXPECT_EQ(ninho::defender_celula(f, 6, 6, meu), c.luta) << int(c.ninho) << c.cor;
    EXPECT_EQ(s.slot(i).T, c.luta ? 0 : meu);  // the ant lost to the yellow ant
  }
}

// Outcomes and counts: the enemy's slot becomes a cloud holding the winner.
TEST(Defender, DesfechoEContas) {
  struct Caso {
    const char* nome;
    std::uint8_t ninho;
    std::int16_t invencivel;
    std::uint8_t chance;  // of the enemy on the cell
    bool inimigo_vence;
  } casos[] = {
      {"vermelho, defensora vence", 1, 0, 0, false},
      {"vermelho, invasora vence", 1, 0, 10, true},
      {"vermelho, invencivel: a preta vence", 1, 1, 0, true},
      {"preto, invencivel: a preta vence", 0, 1, 10, false},
      {"preto, invasora vence", 0, 0, 10, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Cena s(c.ninho);
    // The chances in the invincible rows are set against the black ant: 0 for her as the invader
    // in the red nest, 10 for the red invader in the black nest. She still wins both, so the
    // chance table is not consulted.
    s.e.Invincible = c.invencivel;
    s.chances(c.chance);
    const std::uint8_t inimigo = c.ninho != 0 ? 0x12 : 0x92;
    const std::uint8_t meu = c.ninho != 0 ? 0x92 : 0x12;
    const auto j = s.por(6, 5, inimigo, 7);
    const auto i = s.por(5, 5, meu, 14);
    auto f = s.formiga(i);
    const std::uint32_t rr = s.e.semente_rrand;
    ASSERT_TRUE(ninho::defender_celula(f, 6, 5, meu));
    const std::uint8_t vencedor = c.inimigo_vence ? inimigo : meu;
    // The cloud takes the winner's colour bit and group 14. A red winner gives 0x80 | 0x70 = 0xF0
    // and a black one 0x70, while the full type of the winner waits in the last field until the
    // cloud ends.
    const auto nuvem = static_cast<std::uint8_t>((vencedor & 0x80) | 0x70);
    EXPECT_EQ(s.slot(j), (EntradaFormiga{6, 5, 10, nuvem, vencedor}));
    EXPECT_EQ(s.ocupante(6, 5), nuvem);
    // defender_celula does not touch the defender's own slot, even when she loses. Taking her off
    // her old cell in LifeMap is the work of avancar.
    EXPECT_EQ(s.slot(i), (EntradaFormiga{5, 5, 14, meu, 0}));
    const auto& preta = s.e.colonia_preta;
    const auto& vermelha = s.e.colonia_vermelha;
    if (c.invencivel != 0) {
      // Fights are decided with the rrand generator, separate from the SRand1 word that steers the
      // ants. An invincible win draws nothing from it and raises only the red AntsKilled, leaving
      // both Lost counts at 0.
      EXPECT_EQ(s.e.semente_rrand, rr);
      EXPECT_EQ(vermelha.AntsKilled, 1);
      EXPECT_EQ(preta.AntsKilled, 0);
      EXPECT_EQ(preta.Lost + vermelha.Lost, 0);
    } else {
      EXPECT_NE(s.e.semente_rrand, rr);
      // Bit 7 of the winner tells the colour, and the loser is the other side. Lost and AntsKilled
      // both rise on the losing colony, not on the one that did the killing.
      const bool preta_perdeu = (vencedor & 0x80) != 0;
      EXPECT_EQ(preta.Lost, preta_perdeu ? 1 : 0);
      EXPECT_EQ(preta.AntsKilled, preta_perdeu ? 1 : 0);
      EXPECT_EQ(vermelha.Lost, preta_perdeu ? 0 : 1);
      EXPECT_EQ(vermelha.AntsKilled, preta_perdeu ? 0 : 1);
    }
  }
}

// Runs the cloud in slot j until it ends (at most 2000 steps).
void ate_a_nuvem_acabar(Cena& s, std::size_t j) {
  // A cloud ends when a number modulo 16 is 0, so 2000 steps leave ample room. The ant is rebuilt
  // from the slot on each round because the step changes the type.
  for (int k = 0; k < 2000 && s.slot(j).M == 10 && grupo(s.slot(j).T) == 14; ++k) {
    auto f = s.formiga(j);
    ninho::passo_nuvem_luta(f);
  }
  // A failed ASSERT returns from this helper only, so the calling case continues with its own
  // checks.
  ASSERT_NE(s.slot(j).M, 10);
}

TEST(Defender, DefensoraVencedoraGanhaUmaFormiga) {
  Cena s(1);
  s.chances(0);
  const auto j = s.por(6, 5, 0x12, 7);
  const auto i = s.por(5, 5, 0x92, 14);
  auto f = s.formiga(i);
  ASSERT_FALSE(ninho::avancar(f, 6, 5, 2, 0x92));
  ate_a_nuvem_acabar(s, j);
  EXPECT_EQ(s.slot(j).T, 0x92);
  EXPECT_EQ(s.slot(j).M, s.t.vitoria_vermelha[2]);
  // The cloud turns into the winning 0x92 in the enemy's slot while the defender is still listed
  // at (5, 5). Two live ants come out of a fight that one entered, and the later counts depend on
  // it.
  EXPECT_EQ(s.vivas_do_tipo(0x92), 2);
  EXPECT_EQ(s.ocupante(6, 5), 0x92);
}

// ---------------------------------------------------------------------------------------------
// Fight clouds

TEST(Nuvem, GiraEnquantoDura) {
  // A cloud step draws twice: modulo 7 for the new facing, then modulo 16 for the end, where 0
  // finishes it. Here 4 turns 0x70 into 0x74 and the second number keeps the cloud alive.
  const std::uint16_t w = palavra_onde([](auto& r) { return r[0] % 7 == 4 && r[1] % 16 != 0; });
  Cena s(0, w);
  const auto j = s.por(8, 8, 0x70, 10, 0x12);
  auto f = s.formiga(j);
  ninho::passo_nuvem_luta(f);
  EXPECT_EQ(s.slot(j), (EntradaFormiga{8, 8, 10, 0x74, 0x12}));
  EXPECT_EQ(s.ocupante(8, 8), 0x74);
  EXPECT_EQ(s.e.semente_srand1, apos(w, 2));
}

TEST(Nuvem, VencedorEModo) {
  const std::uint16_t fim = palavra_onde([](auto& r) { return r[1] % 16 == 0; });
  struct Caso {
    const char* nome;
    std::uint8_t ninho;
    std::uint8_t vencedor;
    std::uint8_t modo;  // 255: vitoria_vermelha of its group
  } casos[] = {
      {"vermelha no ninho vermelho", 1, 0xB2, 255},
      {"preta no ninho vermelho", 1, 0x12, 7},
      {"vermelha no ninho preto", 0, 0x92, 7},
      {"preta no ninho preto: o modo do jogador", 0, 0x12, 13},
      {"preta no ninho preto: grupo 3", 0, 0x1A, 3},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Cena s(c.ninho, fim);
    // With ModeAuto at 0 a black worker of group 2 that wins at home takes ModeMe, here 13. The
    // group 3 winner (0x1A) gets mode 3 instead, and a winner in the other colour's nest gets 7.
    s.e.castas.ModeAuto = 0;
    s.e.castas.ModeMe = 13;
    const auto j = s.por(8, 8, 0x70 | (c.vencedor & 0x80), 10, c.vencedor);
    auto f = s.formiga(j);
    ninho::passo_nuvem_luta(f);
    EXPECT_EQ(s.slot(j).T, c.vencedor);
    EXPECT_EQ(s.ocupante(8, 8), c.vencedor);
    const std::uint8_t modo =
        c.modo == 255 ? s.t.vitoria_vermelha[static_cast<std::size_t>(grupo(c.vencedor))] : c.modo;
    EXPECT_EQ(s.slot(j).M, modo);
    // The winner reuses the slot of the cloud, so the list does not grow.
    EXPECT_EQ(s.e.ninho(c.ninho).ListIndex, 1);
  }
  // A winner of 0 leaves a free slot.
  Cena s(1, fim);
  // A winner of 0 arises when a queen was removed before the fight was decided. Nobody is put back
  // and the cell is cleared.
  const auto j = s.por(8, 8, 0x70, 10, 0);
  auto f = s.formiga(j);
  ninho::passo_nuvem_luta(f);
  EXPECT_EQ(s.slot(j).T, 0);
  EXPECT_EQ(s.ocupante(8, 8), 0);
}

TEST(Nuvem, RainhaRecuperaATraseira) {
  const std::uint16_t fim = palavra_onde([](auto& r) { return r[1] % 16 == 0; });
  struct Caso {
    std::uint8_t ninho;
    std::uint8_t rainha;  // facing east: the rear goes west
  } casos[] = {{0, 98}, {1, 226}};
  for (const auto& c : casos) {
    Cena s(c.ninho, fim);
    const auto j = s.por(10, 10, 0x70 | (c.rainha & 0x80), 10, c.rainha);
    auto f = s.formiga(j);
    ninho::passo_nuvem_luta(f);
    EXPECT_EQ(s.slot(j).T, c.rainha);
    EXPECT_EQ(s.slot(j).M, 9);
    ASSERT_EQ(s.ninho().ListIndex, 2);
    // A queen covers two cells, and her rear has its own slot with a type 8 higher, the next group
    // at the same facing: 98 + 8 = 106. Facing east from (10, 10) puts it at (9, 10), with mode 9
    // like the front.
    EXPECT_EQ(s.slot(1), (EntradaFormiga{9, 10, 9, static_cast<std::uint8_t>(c.rainha + 8), 0}));
    EXPECT_EQ(s.ocupante(9, 10), c.rainha + 8);
  }
}

// ---------------------------------------------------------------------------------------------
// Invaders

TEST(Atacar, Desfechos) {
  struct Caso {
    const char* nome;
    std::uint8_t ninho;
    std::uint8_t alvo;
    std::uint8_t chance;   // of the code left in the found slot
    std::uint8_t nuvem_s;  // 255: no cloud (the egg was taken)
    std::int16_t invencivel = 0;
  } casos[] = {
      {"ovo preto levado", 0, 3, 0, 255},
      {"ovo vermelho levado", 1, 0x81, 0, 255},
      {"operaria preta perde", 0, 0x12, 0, 0x92},
      {"operaria preta vence", 0, 0x12, 10, 0x12},
      {"rainha preta removida, o lado vazio vence", 0, 98, 10, 0},
      {"rainha preta removida, a invasora vence", 0, 98, 0, 0x92},
      {"rainha vermelha removida", 1, 230, 0, 0x12},
      {"invencivel: a invasora preta vence", 1, 0x92, 10, 0x12, 1},
      {"invencivel: a defensora preta vence", 0, 0x12, 0, 0x12, 1},
      {"invencivel: a rainha preta some, o vazio vence", 0, 98, 0, 0, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Cena s(c.ninho);
    s.chances(c.chance);
    s.e.Invincible = c.invencivel;
    const std::uint8_t invasor = c.ninho == 0 ? 0x92 : 0x12;
    const auto alvo = s.por(5, 5, c.alvo, c.alvo < 8 || c.alvo == 0x81 ? 8 : 13);
    const auto i = s.por(5, 5, invasor, 2);
    auto f = s.formiga(i);
    const std::uint16_t w = s.e.semente_srand1;
    // 96 and 224 are the queens' group 12 of each colour with facing 0. 7 and 135 are the highest
    // codes of group 0, the group of the eggs 3 and 0x81.
    ASSERT_TRUE(ninho::atacar_celula(f, c.alvo, c.ninho == 0 ? 96 : 224, c.ninho == 0 ? 7 : 135));
    EXPECT_EQ(s.e.semente_srand1, w);
    if (c.nuvem_s == 255) {
      EXPECT_EQ(s.slot(alvo).T, 0);
      // Taking an egg sets bit 3, which raises the group by one: 0x92 | 8 = 0x9A, group 2 to 3.
      // The invader keeps her slot, changes to mode 3 and needs no fight.
      EXPECT_EQ(s.slot(i), (EntradaFormiga{5, 5, 3, static_cast<std::uint8_t>(invasor | 8), 0}));
      EXPECT_EQ(s.ocupante(5, 5), invasor | 8);
      EXPECT_EQ(s.e.TotalEggsDiedB, c.ninho == 0 ? 1 : 0);
      continue;
    }
    const auto nuvem = static_cast<std::uint8_t>((c.nuvem_s & 0x80) | 0x70);
    // Unlike defender_celula, the attacker's own slot is freed and only the target's slot lives on
    // as the cloud. An attacker is thus not doubled when she wins.
    EXPECT_EQ(s.slot(i).T, 0);
    // A queen is removed before the winner is chosen, so her side fights as code 0. If that side
    // wins, the cloud holds 0 and ends with neither ant; if the invader wins, it holds 0x92.
    EXPECT_EQ(s.slot(alvo), (EntradaFormiga{5, 5, 10, nuvem, c.nuvem_s}));
    EXPECT_EQ(s.ocupante(5, 5), nuvem);
    if (c.invencivel != 0) {
      EXPECT_EQ(s.e.colonia_vermelha.AntsKilled, 1);
      EXPECT_EQ(s.e.colonia_preta.AntsKilled, 0);
      EXPECT_EQ(s.e.semente_rrand, 1u);
    }
  }
}

TEST(Atacar, NadaListadoNaCelula) {
  Cena s(0);
  s.ninho().LifeMap.escrever(5, 5, 0x12);
  const auto i = s.por(5, 5, 0x92, 2);
  auto f = s.formiga(i);
  // The occupant code is passed in, but no slot of type 0x12 stands on the cell. The search fails
  // before any chance is drawn, and the invader is left as she was.
  EXPECT_FALSE(ninho::atacar_celula(f, 0x12, 96, 7));
  EXPECT_EQ(s.slot(i).T, 0x92);
  EXPECT_EQ(s.e.semente_rrand, 1u);
}

TEST(Atacar, RainhaMortaENuvemVazia) {
  // An invader steps onto a queen: she goes at once, the class-0 side wins and the cloud ends
  // empty, taking the invader with it.
  Cena s(0);
  s.chances(10);
  const auto rainha = s.por(5, 5, 98, 9);
  const auto i = s.por(5, 5, 0x92, 6);
  // por marked the cell with the invader when she was added. passo_invasor needs to see the queen
  // there, so her code is written back.
  s.ninho().LifeMap.escrever(5, 5, 98);  // she is the one seen there
  auto f = s.formiga(i);
  ninho::passo_invasor(f);
  EXPECT_EQ(s.slot(i).T, 0);
  ate_a_nuvem_acabar(s, rainha);
  EXPECT_EQ(s.slot(rainha).T, 0);
  EXPECT_EQ(s.ocupante(5, 5), 0);
  EXPECT_EQ(s.e.colonia_vermelha.Lost, 1);
}

TEST(Invasor, Contagem) {
  struct Caso {
    std::uint8_t ninho;
    std::uint8_t tipo;
    std::uint8_t modo;
    std::size_t cor;
    bool contada;
  } casos[] = {
      {0, 0x92, 5, 1, true}, {0, 0x92, 19, 1, true}, {0, 0x92, 20, 1, false},
      {1, 0x12, 5, 0, true}, {1, 0x03, 8, 0, true},
  };
  for (const auto& c : casos) {
    Cena s(c.ninho);
    const auto i = s.por(5, 5, c.tipo, c.modo);
    auto f = s.formiga(i);
    ninho::passo_invasor(f);
    // Mode 20 is one past the last counted mode. Clamping it to 19 keeps the lookup inside the row
    // and checks that such an ant is not added to the last counter.
    const auto m = std::min<std::size_t>(c.modo, 19);
    EXPECT_EQ(s.e.contagem_modos[c.cor][m], c.contada ? 1 : 0) << int(c.tipo) << ' ' << int(c.modo);
    EXPECT_EQ(s.e.contagem_modos[1 - c.cor][m], 0);
  }
}

TEST(Invasor, OvoPretoSomeNoNinhoVermelho) {
  Cena s(1);
  const auto i = s.por(5, 5, 0x05, 8);
  auto f = s.formiga(i);
  const std::uint16_t w = s.e.semente_srand1;
  // A black egg cannot stay in the red nest: the step frees the slot and clears the cell without
  // drawing. The count case above shows that it is still counted under mode 8.
  ninho::passo_invasor(f);
  EXPECT_EQ(s.slot(i).T, 0);
  EXPECT_EQ(s.ocupante(5, 5), 0);
  EXPECT_EQ(s.e.semente_srand1, w);
}

TEST(Invasor, NuvensDaOutraCor) {
  struct Caso {
    std::uint8_t ninho;
    std::uint8_t tipo;
  } casos[] = {{0, 0xF0}, {1, 0x70}};
  for (const auto& c : casos) {
    Cena s(c.ninho);
    const auto i = s.por(5, 5, c.tipo, 10, c.tipo == 0xF0 ? 0x92 : 0x12);
    auto f = s.formiga(i);
    const std::uint16_t w = s.e.semente_srand1;
    ninho::passo_invasor(f);
    EXPECT_EQ(s.e.semente_srand1, apos(w, 2));
    // The word is not chosen for a result. The second number is worked out from the same word, and
    // the cloud must be gone exactly when that number modulo 16 is 0.
    const bool acabou = sorteios(w, 2)[1] % 16 == 0;
    EXPECT_EQ(grupo(s.slot(i).T) == 14, !acabou);
  }
}

TEST(Invasor, LutaComAAmarelaNoNinhoPreto) {
  Cena s(0);
  for (auto& linha : s.ta.matriz_luta) linha.fill(10);
  auto& a = s.e.amarela;
  a.MePlane = 2;
  a.MeType = 0x10;
  a.MeLocX = 5;
  a.MeLocY = 5;
  s.ninho().LifeMap.escrever(5, 5, 255);
  const auto i = s.por(5, 5, 0x92, 7);
  // Written again because por has just replaced the yellow ant's mark with the invader's type.
  s.ninho().LifeMap.escrever(5, 5, 255);
  auto f = s.formiga(i);
  ninho::passo_invasor(f);
  EXPECT_EQ(s.slot(i).T, 0);  // the yellow ant won
  EXPECT_EQ(s.e.colonia_vermelha.AntsKilled, 1);
}

TEST(Invasor, SaqueiaComida) {
  struct Caso {
    std::uint8_t ninho;
    std::uint8_t tipo;
    std::uint8_t modo;
    std::int16_t plano_amarela;
  } casos[] = {{0, 0x92, 7, 0}, {1, 0x12, 7, 0}, {1, 0x32, 6, 3}};
  for (const auto& c : casos) {
    Cena s(c.ninho);
    s.e.amarela.MePlane = c.plano_amarela;
    s.e.colonia(c.ninho).Food = 5;
    s.ninho().Map.escrever(5, 5, 18);
    const auto i = s.por(5, 5, c.tipo, c.modo);
    auto f = s.formiga(i);
    ninho::passo_invasor(f);
    // Terrain 18 loses one step and the colony one unit of food, so the map and the Food count
    // stay in line. The looter gets bit 3 and mode 3, the same marks as one carrying an egg.
    EXPECT_EQ(s.terreno(5, 5), 17);
    EXPECT_EQ(s.e.colonia(c.ninho).Food, 4);
    EXPECT_EQ(s.slot(i), (EntradaFormiga{5, 5, 3, static_cast<std::uint8_t>(c.tipo | 8), 0}));
    EXPECT_EQ(s.ocupante(5, 5), c.tipo | 8);
  }
}

TEST(Invasor, SaqueadoraPresaPassaAoModoUm) {
  const std::uint16_t w = palavra_onde([](auto&) { return true; });
  Cena s(0, w);
  s.paredes_em_volta(5, 5);
  const auto i = s.por(5, 5, 0x92, 7);
  // Cleared so that the check below can only pass if the trapped looter writes her type back.
  s.ninho().LifeMap.escrever(5, 5, 0);
  auto f = s.formiga(i);
  ninho::invasor_saquear(f);
  EXPECT_EQ(s.slot(i).M, 1);
  EXPECT_EQ(s.ocupante(5, 5), 0x92);
  // One for the turn, one for the direction when nothing lies deeper.
  EXPECT_EQ(s.e.semente_srand1, apos(w, 2));
}

TEST(Invasor, SaqueadoraViraParaAEsquerda) {
  // Straight on, or one or two steps to the left: (T + r % 3 + 6) AND 7.
  for (int k = 0; k < 3; ++k) {
    const std::uint16_t w = palavra_onde([k](auto& r) { return r[0] % 3 == k; });
    Cena s(0, w);
    const auto i = s.por(5, 5, 0x92, 7);  // facing east
    auto f = s.formiga(i);
    ninho::invasor_saquear(f);
    // From facing 2, a remainder of 0 gives (2 + 0 + 6) & 7 = 0, two steps to the left; 1 gives 1,
    // one step; 2 gives 2, straight on.
    const int d = (2 + k + 6) & 7;
    EXPECT_EQ(s.slot(i).T & 7, d);
    EXPECT_EQ(s.slot(i).X, 5 + s.t.dx8[static_cast<std::size_t>(d)]);
    EXPECT_EQ(s.slot(i).Y, 5 + s.t.dy8[static_cast<std::size_t>(d)]);
    EXPECT_EQ(s.slot(i).M, 7);
  }
}

TEST(Invasor, ModoSeisComAAmarelaNoNinhoVermelho) {
  const std::uint16_t w = palavra_onde([](auto& r) { return r[0] % 3 == 1; });
  Cena s(1, w);
  // With the yellow ant in the red nest, a mode 6 invader walks by the looting turn and draws one
  // number for it.
  s.e.amarela.MePlane = 3;
  const auto i = s.por(5, 5, 0x12, 6);  // black worker facing east
  auto f = s.formiga(i);
  ninho::passo_invasor(f);
  EXPECT_EQ(s.slot(i).T, 0x11);  // (2 + 1 + 6) AND 7 = 1: north-east
  EXPECT_EQ(s.slot(i).X, 6);
  EXPECT_EQ(s.slot(i).Y, 4);
  EXPECT_EQ(s.slot(i).M, 6);
  EXPECT_EQ(s.e.semente_srand1, apos(w, 1));
}

TEST(Invasor, VagaParaAsSaidas) {
  Cena s(0);
  s.ninho().ExitMap.escrever(5, 4, 40);
  const auto i = s.por(5, 5, 0x92, 2);
  auto f = s.formiga(i);
  const std::uint16_t w = s.e.semente_srand1;
  ninho::passo_invasor(f);
  EXPECT_EQ(s.slot(i).X, 5);
  EXPECT_EQ(s.slot(i).Y, 4);
  // The only known exit value lies to the north, so the facing becomes 0 and the type 0x90. A step
  // found on the exit grid draws nothing.
  EXPECT_EQ(s.slot(i).T, 0x90);
  EXPECT_EQ(s.e.semente_srand1, w);
  // Walled in: two tries, then its type written back.
  Cena p(0, w);
  p.paredes_em_volta(5, 5);
  const auto j = p.por(5, 5, 0x92, 2);
  p.ninho().LifeMap.escrever(5, 5, 0);
  auto g = p.formiga(j);
  ninho::invasor_vagar(g);
  EXPECT_EQ(p.ocupante(5, 5), 0x92);
  EXPECT_EQ(p.e.semente_srand1, apos(w, 2));
}

// ---------------------------------------------------------------------------------------------
// Breaking into the black nest, and the small accessors

TEST(Passagem, VermelhaEntraNoNinhoPreto) {
  const std::uint16_t w = palavra_onde([](auto& r) { return r[0] % 8 == 5; });
  struct Caso {
    std::uint8_t tipo;
    std::uint8_t novo;
    bool lista_cheia;
  } casos[] = {{0x92, 0x95, false}, {0xB1, 0xB5, false}, {0xDA, 0xB5, false}, {0x92, 0x95, true}};
  // The new type keeps one of two groups and takes the drawn 5 as facing. 0x92 becomes 0x95 and
  // 0xB1 becomes 0xB5, while 0xDA, of group 11, is turned into group 6 and also ends as 0xB5.
  for (const auto& c : casos) {
    Cena s(1, w);
    if (c.lista_cheia) s.e.ninho_preto.ListIndex = 500;
    const auto i = s.por(20, 60, c.tipo, 4);
    auto f = s.formiga(i);
    ninho::passar_ao_ninho_preto(f, 20, 60);
    EXPECT_EQ(s.slot(i).T, 0);
    EXPECT_EQ(s.ocupante(20, 60), 0);
    // With the list full at 500 the mark is still written in the black nest and the red slot is
    // still freed. The cell then shows an ant that no slot stands for, so a mark alone does not
    // prove a listed ant.
    EXPECT_EQ(*s.e.ninho_preto.LifeMap.ler(20, 60), c.novo);
    if (c.lista_cheia) {
      EXPECT_EQ(s.e.ninho_preto.ListIndex, 500);
    } else {
      ASSERT_EQ(s.e.ninho_preto.ListIndex, 1);
      EXPECT_EQ(s.e.ninho_preto.List[0], (EntradaFormiga{20, 60, 3, c.novo, 0}));
    }
    EXPECT_EQ(s.e.semente_srand1, apos(w, 1));
  }
}

TEST(Passagem, AcessoresForaDaGrade) {
  Cena s(1);
  s.e.ninho_vermelho.Map.escrever(3, 3, 20);
  const auto i = s.por(3, 3, 0x92, 4);
  auto f = s.formiga(i);
  EXPECT_EQ(ninho::terreno_vermelho(f, 3, 3), 20);
  // Column 64 is one past the last. The 255 returned is far above the passable limit of 27, so a
  // caller comparing terrain treats the outside as closed.
  EXPECT_EQ(ninho::terreno_vermelho(f, 64, 3), 255);
  EXPECT_EQ(ninho::terreno_vermelho(f, 3, -1), 255);
  ninho::marcar_ocupante_preto(f, 7, 7, 0x95);
  // A write outside the grid is dropped, and the mark made just before at (7, 7) must survive it.
  ninho::marcar_ocupante_preto(f, -1, 70, 0x95);
  EXPECT_EQ(*s.e.ninho_preto.LifeMap.ler(7, 7), 0x95);
}

}  // namespace
