// The antlions on small hand-built yards: new pits, the catch at the centre and around it, the
// yellow ant's death, thrown food, a pit's cycle, death among crowding ants, the sixteenth meal,
// the list operations of the editing tools and saved values out of range.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "fixture/jogos_dourados.hpp"
#include "fixture/passos.hpp"
#include "fixture/sorteio.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"
#include "rules/inimigos/leao.hpp"
#include "rules/inimigos/tabelas.hpp"
#include "rules/regras.hpp"

namespace {

namespace es = engine::rules::estado;
namespace in = engine::rules::inimigos;
using es::EntradaFormiga;
using es::Estado;
using es::TipoEvento;

// A pit's cell holds the centre code plus its frame, 100 to 106 in these tests, and a rim cell
// holds 90 to 97. Both stay below the dead pit's 120, so a single map read tells the part and the
// frame.
constexpr std::uint8_t CENTRO = 100;
constexpr std::uint8_t BORDA = 90;
constexpr std::uint8_t MORTA = 120;
constexpr std::uint16_t MSG_MORTA = 777;
constexpr std::uint16_t SOM_COSPE = 42;
constexpr std::uint8_t TEMPO_CUSPIR = 5;
constexpr std::uint8_t TEMPO_COMER = 6;

// Directions 0 to 7 start at north and go clockwise, so 2 is (1, 0) and 6 is (-1, 0); the
// nine-entry tables put the centre first. The rim offsets number the neighbours in reading order,
// from north-west 0 and north 1 to south-east 7. A chance of 1 always comes up, which leaves cells
// and directions as what the tests have to steer by the seed.
in::TabelasInimigos tabelas_teste() {
  in::TabelasInimigos t;
  t.dx8 = {0, 1, 1, 1, 0, -1, -1, -1};
  t.dy8 = {-1, -1, 0, 1, 1, 1, 0, -1};
  t.dx9 = {0, 0, 1, 1, 1, 0, -1, -1, -1};
  t.dy9 = {0, -1, -1, 0, 1, 1, 1, 0, -1};
  t.borda_formiga_leao = {1, 2, 4, 7, 6, 5, 3, 0};
  auto& r = t.regras;
  r.leao_chance_nova = 1;
  r.leao_chance_cuspir = 1;
  r.leao_tempo_cuspir = TEMPO_CUSPIR;
  r.leao_tempo_comer = TEMPO_COMER;
  r.leao_cerco = 3;
  r.leao_maximo = 10;
  r.leao_tentativas = 30;
  r.leao_tentativas_3x3 = 20;
  r.tile_leao_centro = CENTRO;
  r.tile_leao_borda = BORDA;
  r.tile_leao_morta = MORTA;
  r.mensagem_leao_morta = MSG_MORTA;
  t.sons.leao_cospe = SOM_COSPE;
  return t;
}

// One record is built on first use and shared as const. A test that needs another number copies it
// and passes the copy to the step itself.
const in::TabelasInimigos& tabelas() {
  static const in::TabelasInimigos t = tabelas_teste();
  return t;
}

// The whole rules bundle stays in the static because the function returns a reference to one of
// its members; with a local bundle that reference would dangle.
const engine::rules::amarela::TabelasAmarela& amarela() {
  static const auto r = fixture::regras_embutidas();
  return r.amarela_tabelas;
}

// An antlion in slot i, its centre drawn.
void por_leao(Estado& e, std::size_t i, std::uint8_t x, std::uint8_t y, std::uint8_t m = 0,
              std::uint8_t s = 0, std::uint8_t t = 0) {
  auto& l = e.leoes;
  l.LionListX[i] = x;
  l.LionListY[i] = y;
  l.LionListM[i] = m;
  l.LionListS[i] = s;
  l.LionListT[i] = t;
  // The count is one past the highest slot filled so far: slot 2 makes it 3, and filling slot 0
  // afterwards keeps 3. Slots skipped below would be counted as well, so the tests fill them from
  // 0 upwards.
  l.LionIndex = std::max<std::int16_t>(l.LionIndex, static_cast<std::int16_t>(i + 1));
  // The frame is added to the code, so frame 2 gives 102. The eight rim cells are left as they
  // were.
  e.MapA.escrever(x, y, static_cast<std::uint8_t>(CENTRO + t));
}

void por_formiga(Estado& e, std::uint8_t x, std::uint8_t y, std::uint8_t tipo) {
  // A fatal assertion leaves this helper only; the calling test goes on without the ant.
  ASSERT_TRUE(e.adicionar_formiga(0, EntradaFormiga{x, y, 3, tipo, 0}));
}

// The number of draws is recovered from the seed before and after one step, so an extra or a lost
// draw shows even when the pits end up the same. When no count is found the result is -1, which no
// expectation accepts.
int sorteios_do_passo(Estado& e) {
  const std::uint16_t antes = e.semente_srand1;
  in::passo_formigas_leao(e, tabelas(), amarela());
  return fixture::contar_sorteios(antes, e.semente_srand1).value_or(-1);
}

// The word whose first SRand1(8) after it is k.
std::uint16_t palavra_oito(std::uint16_t k) {
  // The search looks at one draw after the candidate word, so the neighbour draw must be the first
  // one the step makes. For k = 2 the step then looks at the east neighbour.
  return fixture::palavra_onde(1, [k](const auto& n) { return n[0] % 8 == k; });
}

// Both the kind and the first value must match, since one step can leave several events in the
// list.
bool tem_evento(const Estado& e, TipoEvento tipo, std::uint16_t valor) {
  return std::any_of(e.eventos.begin(), e.eventos.end(),
                     [&](const es::Evento& v) { return v.de_tipo(tipo) && v.valor1 == valor; });
}

TEST(FormigasLeao, SemLeoesIniciaisNuncaCavaPorAcaso) {
  Estado e = Estado::novo();
  e.semente_srand1 = 0x4321;
  // The chance of a new pit is one in 1 here, so a single draw would already dig; zero draws show
  // that the step stops before the chance.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(sorteios_do_passo(e), 0);
  EXPECT_EQ(e.leoes.LionIndex, 0);

  // With InitialLions the first pit comes at once (chance one in 1): one draw, four per attempt.
  e.leoes.InitialLions = 1;
  const int n = sorteios_do_passo(e);
  ASSERT_EQ(e.leoes.LionIndex, 1);
  // Totals of 5, 9 or 13 mean one, two or three attempts; any other remainder is a draw too many
  // or too few. A count of -1 fails here as well.
  EXPECT_EQ((n - 1) % 4, 0) << n;
  const std::int32_t x = e.leoes.LionListX[0];
  const std::int32_t y = e.leoes.LionListY[0];
  EXPECT_EQ(e.MapA.ler(x, y), CENTRO);
  // Each neighbour must carry the rim code of its own direction: north is 90 + 1 = 91 and
  // south-east 90 + 7 = 97.
  for (std::size_t d = 0; d < 8; ++d)
    EXPECT_EQ(e.MapA.ler(x + tabelas().dx8[d], y + tabelas().dy8[d]),
              BORDA + tabelas().borda_formiga_leao[d]);
}

TEST(FormigasLeao, UmaCovaPostaSemLeoesIniciaisFunciona) {
  Estado e = Estado::novo();
  // The call returns the new number of pits. InitialLions stays 0, so that value holds back pits
  // dug by chance but not one placed by hand, which goes on to catch ants.
  EXPECT_EQ(in::cavar_cova_leao(e, tabelas(), 30, 30), 1);
  por_formiga(e, 30, 30, 0x10);
  e.semente_srand1 = 0x1234;
  EXPECT_EQ(sorteios_do_passo(e), 1);
  EXPECT_EQ(e.leoes.LionListM[0], 1);
  EXPECT_EQ(e.colonia_preta.AntsEaten, 1);
}

TEST(FormigasLeao, OCentroSempreApanhaUmVizinhoSoQuandoSorteado) {
  // dx9/dy9 entry k + 1 is the neighbour in direction k.
  struct Caso {
    std::int32_t dx, dy;  // the ant, from the centre
    int k;                // SRand1(8) after the word (-1: no neighbour draw)
    bool apanhada;
    int sorteios;
  };
  // The east ant is caught with k = 2, whose offset is (1, 0), and missed with k = 3, which looks
  // at (1, 1). An ant on the centre needs no matching direction and costs one draw instead of two.
  const Caso casos[] = {
      {0, 0, -1, true, 1},  {1, 0, 2, true, 2}, {1, 0, 3, false, 2},
      {-1, -1, 7, true, 2}, {0, 1, 4, true, 2}, {0, 1, 0, false, 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " k " << c.k);
    Estado e = Estado::novo();
    por_leao(e, 0, 20, 20);
    // The ant at stake is added between two distant ones, so that its removal leaves a gap in the
    // middle of the list and the order of the others can be checked.
    por_formiga(e, 40, 40, 0x11);
    por_formiga(e, static_cast<std::uint8_t>(20 + c.dx), static_cast<std::uint8_t>(20 + c.dy),
                0x90);
    por_formiga(e, 50, 50, 0x12);
    e.semente_srand1 = c.k >= 0 ? palavra_oito(static_cast<std::uint16_t>(c.k)) : 0x1234;
    EXPECT_EQ(sorteios_do_passo(e), c.sorteios);
    if (c.apanhada) {
      // The list closes up behind the caught (red) ant.
      ASSERT_EQ(e.ListIndexA, 2);
      EXPECT_EQ(e.ListA[0].X, 40);
      EXPECT_EQ(e.ListA[1].X, 50);
      EXPECT_EQ(e.LifeMapA.ler(20 + c.dx, 20 + c.dy), 0);
      EXPECT_EQ(e.colonia_vermelha.AntsEaten, 1);
      EXPECT_EQ(e.colonia_preta.AntsEaten, 0);
      // A catch starts the closing at once: state 1, the eating time loaded, and frame 1 both in
      // the list and on the map.
      EXPECT_EQ(e.leoes.LionListM[0], 1);
      EXPECT_EQ(e.leoes.LionListS[0], TEMPO_COMER);
      EXPECT_EQ(e.leoes.LionListT[0], 1);
      EXPECT_EQ(e.MapA.ler(20, 20), CENTRO + 1);
    } else {
      EXPECT_EQ(e.ListIndexA, 3);
      EXPECT_EQ(e.colonia_vermelha.AntsEaten, 0);
      EXPECT_EQ(e.leoes.LionListM[0], 0);
      EXPECT_EQ(e.MapA.ler(20, 20), CENTRO);
    }
  }
}

TEST(FormigasLeao, IndicePlanoForaDe0A8191NaoLeNada) {
  // A pit at column 0: the west neighbours have negative flat indexes and hold nothing.
  Estado e = Estado::novo();
  por_leao(e, 0, 0, 5);
  // The flat index is x * 64 + y, so the west neighbour (-1, 5) gives -59. The occupied cell is
  // the very last one, 127 * 64 + 63 = 8191, and must not be taken for it.
  e.LifeMapA.escrever(127, 63, 0x10);
  e.semente_srand1 = palavra_oito(6);
  EXPECT_EQ(sorteios_do_passo(e), 2);
  EXPECT_EQ(e.leoes.LionListM[0], 0);

  // At row 0 the north neighbour's flat index is the last cell of the previous column.
  Estado f = Estado::novo();
  // The north neighbour (5, -1) gives 5 * 64 - 1 = 319, which is also 4 * 64 + 63, the cell (4,
  // 63). That index is in range, so the ant there is eaten although it stands far from the pit.
  por_leao(f, 0, 5, 0);
  por_formiga(f, 4, 63, 0x10);
  f.semente_srand1 = palavra_oito(0);
  EXPECT_EQ(sorteios_do_passo(f), 2);
  EXPECT_EQ(f.leoes.LionListM[0], 1);
  EXPECT_EQ(f.colonia_preta.AntsEaten, 1);
  EXPECT_EQ(f.ListIndexA, 1);  // no listed ant stands at (5, -1)
}

TEST(FormigasLeao, AAmarelaVaiAoCentroEMorreDeCausa2) {
  struct Caso {
    std::int16_t tipo, dir;
    std::int32_t x, y;  // its cell
    int k;
  };
  // A worker on the east neighbour, drawn; a queen facing east whose tail lies on the centre.
  const Caso casos[] = {{16, 0, 21, 20, 2}, {96, 2, 21, 20, -1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    Estado e = Estado::novo();
    e.OptionStates[3] = 1;
    por_leao(e, 0, 20, 20);
    auto& a = e.amarela;
    a.MePlane = 1;
    a.MeLocX = static_cast<std::int16_t>(c.x);
    a.MeLocY = static_cast<std::int16_t>(c.y);
    a.MeType = c.tipo;
    a.MeDir = c.dir;
    // The life map carries 255 for her own cell and 254 for the queen's tail; the step has to
    // recognise her by either mark.
    e.LifeMapA.escrever(c.x, c.y, 255);
    if (c.tipo == 96) e.LifeMapA.escrever(c.x - 1, c.y, 254);
    // The queen's row can use any word, as the centre is tested without a direction.
    e.semente_srand1 = c.k >= 0 ? palavra_oito(static_cast<std::uint16_t>(c.k)) : 0x1234;
    in::passo_formigas_leao(e, tabelas(), amarela());
    EXPECT_EQ(a.MePlane, 1);
    EXPECT_EQ(a.MeLocX, 20);
    EXPECT_EQ(a.MeLocY, 20);
    EXPECT_TRUE(tem_evento(e, TipoEvento::quadro_formiga_leao, 0));
    EXPECT_EQ(e.colonia_preta.AntsEaten, 1);
    EXPECT_EQ(e.LifeMapA.ler(21, 20), 0);  // the old mark is gone
    EXPECT_EQ(e.leoes.LionListM[0], 1);
    EXPECT_EQ(e.leoes.LionListS[0], TEMPO_COMER);
    EXPECT_EQ(e.MapA.ler(20, 20), CENTRO + 1);
  }
}

TEST(FormigasLeao, ComidaAtiradaCaiADuasCelulasOuSePerde) {
  const auto& t = tabelas();
  struct Caso {
    std::int16_t casa;
    std::uint8_t codigo;
    bool atira;
    int bloqueadas;  // directions k, k + 1, ... blocked (8: all)
  };
  // Which codes count as food depends on TERRAINset: 73 is thrown with 0 but not with 1, and 30
  // the other way round.
  const Caso casos[] = {
      {0, 73, true, 0},  {0, 82, true, 1},  {1, 30, true, 3},
      {0, 30, false, 0}, {1, 73, false, 0}, {0, 74, true, 8},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << "code " << int{c.codigo} << " blocked " << c.bloqueadas);
    Estado e = Estado::novo();
    e.TERRAINset = c.casa;
    por_leao(e, 0, 30, 30);
    // This replaces the centre code that por_leao has just drawn, so it must come after that call.
    // The pit stays open in the lists while food lies on its cell.
    e.MapA.escrever(30, 30, c.codigo);
    e.semente_srand1 = 0x2468;
    // The second of the two draws the step is about to make picks the first direction to try.
    // Reading it beforehand tells which landing cells to block.
    const auto k = static_cast<std::size_t>(fixture::sorteios(e.semente_srand1, 2)[1] % 8);
    for (int j = 0; j < c.bloqueadas; ++j) {
      const std::size_t d = (k + static_cast<std::size_t>(j)) % 8;
      // Alternately an ant and high ground.
      if (j % 2 == 0)
        e.LifeMapA.escrever(30 + 2 * t.dx8[d], 30 + 2 * t.dy8[d], 0x10);
      else
        e.MapA.escrever(30 + 2 * t.dx8[d], 30 + 2 * t.dy8[d], 16);
    }
    const int n = sorteios_do_passo(e);
    if (!c.atira) {
      EXPECT_EQ(e.leoes.LionListM[0], 0);
      continue;
    }
    EXPECT_EQ(n, 2);
    EXPECT_EQ(e.leoes.LionListM[0], 1);
    EXPECT_EQ(e.leoes.LionListS[0], TEMPO_CUSPIR);
    EXPECT_EQ(e.MapA.ler(30, 30), CENTRO + 1);
    // Food lands two cells from the centre, beyond the rim, so this reads the terrain at twice the
    // direction's offset.
    const auto onde = [&](std::size_t d) {
      return e.MapA.ler(30 + 2 * t.dx8[d], 30 + 2 * t.dy8[d]);
    };
    // With every landing cell blocked the food vanishes without a sound, yet the pit still closes
    // and its busy time is set, as after a real throw.
    if (c.bloqueadas == 8) {
      for (std::size_t d = 0; d < 8; ++d) EXPECT_NE(onde(d), c.codigo);
      EXPECT_FALSE(tem_evento(e, TipoEvento::som, SOM_COSPE));
    } else {
      // The search goes on clockwise past blocked cells: with k = 6 and three blocked, 6, 7 and 0
      // are skipped and the food lands in direction (6 + 3) % 8 = 1.
      const std::size_t d = (k + static_cast<std::size_t>(c.bloqueadas)) % 8;
      EXPECT_EQ(onde(d), c.codigo);
      EXPECT_TRUE(tem_evento(e, TipoEvento::som, SOM_COSPE));
    }
  }
}

TEST(FormigasLeao, UmCicloFechaMastigaEReabre) {
  Estado e = Estado::novo();
  por_leao(e, 0, 20, 20, 1, TEMPO_COMER, 1);
  // Chewing frames 4..6 only: a frame 3 would close one step more before the countdown goes on.
  e.semente_srand1 = fixture::palavra_onde(3, [](const auto& n) {
    return std::all_of(n.begin(), n.end(), [](std::uint16_t v) { return v % 4 != 0; });
  });
  std::vector<int> quadros;
  std::vector<int> sorteios;
  for (int i = 0; i < 12; ++i) {
    sorteios.push_back(sorteios_do_passo(e));
    quadros.push_back(*e.MapA.ler(20, 20) - CENTRO);
    EXPECT_EQ(quadros.back(), e.leoes.LionListT[0]);
  }
  // Closing 2, 3, 4; chewing with busy time 5..0 (a draw at each odd one); then reopening.
  EXPECT_EQ(sorteios, (std::vector<int>{0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0}));
  for (int i = 3; i < 9; ++i) EXPECT_TRUE(quadros[i] >= 4 && quadros[i] <= 6) << i;
  EXPECT_EQ(quadros[0], 2);
  EXPECT_EQ(quadros[2], 4);
  EXPECT_EQ(e.leoes.LionListM[0], 2);
  EXPECT_EQ(quadros[9], 4);
  // Four more steps bring the frame back to 0. The meal is counted at the end of the reopening,
  // not at the catch.
  for (int i = 0; i < 4; ++i) sorteios_do_passo(e);
  EXPECT_EQ(*e.MapA.ler(20, 20), CENTRO);
  EXPECT_EQ(e.leoes.LionListM[0], 0);
  EXPECT_EQ(e.AntsEatenByLions, 1);
}

TEST(FormigasLeao, CercadaMorreEAProximaEsperaOTick) {
  Estado e = Estado::novo();
  por_leao(e, 0, 20, 20, 1, 3, 2);
  por_leao(e, 1, 40, 20, 1, 3, 2);
  por_leao(e, 2, 60, 20, 1, 3, 2);
  // These are the cells (19, 19), (20, 19) and (21, 19), the whole row north of the first pit.
  // Three ants equal leao_cerco, so reaching the limit is enough to kill.
  for (std::int32_t d = 0; d < 3; ++d) e.LifeMapA.escrever(19 + d, 19, 0x10);
  in::passo_formigas_leao(e, tabelas(), amarela());
  EXPECT_TRUE(tem_evento(e, TipoEvento::mensagem, MSG_MORTA));
  EXPECT_EQ(e.MapA.ler(20, 20), MORTA);
  ASSERT_EQ(e.leoes.LionIndex, 2);
  EXPECT_EQ(e.leoes.LionListX[0], 40);
  // The removal shifts the list down while the loop moves on to slot 1. The pit from slot 1 is now
  // in slot 0 and waits, and the one from slot 2 is stepped from frame 2 to 3.
  EXPECT_EQ(e.leoes.LionListT[0], 2);  // moved into the dead one's slot: not stepped
  EXPECT_EQ(e.leoes.LionListX[1], 60);
  EXPECT_EQ(e.leoes.LionListT[1], 3);
}

TEST(FormigasLeao, ADecimaSextaRefeicaoCavaSoAbaixoDoMaximo) {
  struct Caso {
    std::uint16_t antes;
    std::int16_t maximo;
    bool cava;
  };
  // A pit is dug when the new total ends in four set bits: 14 becomes 15, 30 becomes 31, while 15
  // becomes 16 and digs nothing. At 0xFFFE the total becomes -1 as a signed number and still
  // qualifies; 0xFFFF wraps to 0 and does not. With a maximum of 1 the existing pit already fills
  // the quota.
  const Caso casos[] = {
      {14, 2, true}, {30, 2, true},     {46, 2, true},     {15, 2, false},     {14, 1, false},
      {62, 9, true}, {0xFFFE, 2, true}, {0x7FFE, 2, true}, {0xFFFF, 2, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.antes << " max " << c.maximo);
    in::TabelasInimigos t = tabelas();
    t.regras.leao_maximo = c.maximo;
    Estado e = Estado::novo();
    e.AntsEatenByLions = static_cast<std::int16_t>(c.antes);
    // State 2 at frame 1 is one step from open, so a single step completes the meal.
    por_leao(e, 0, 20, 20, 2, 0, 1);
    e.semente_srand1 = 0x1357;
    const std::uint16_t antes = e.semente_srand1;
    in::passo_formigas_leao(e, t, amarela());
    // Both sides are compared as 16-bit unsigned values, because 0xFFFF + 1 is 65536 as an int and
    // the stored counter has wrapped to 0.
    EXPECT_EQ(static_cast<std::uint16_t>(e.AntsEatenByLions),
              static_cast<std::uint16_t>(c.antes + 1));
    EXPECT_EQ(e.leoes.LionIndex, c.cava ? 2 : 1);
    if (!c.cava) {
      // A meal that digs nothing must leave the random sequence untouched.
      EXPECT_EQ(e.semente_srand1, antes);
    }
  }
}

TEST(FormigasLeao, RetirarERemoverDaLista) {
  Estado e = Estado::novo();
  por_leao(e, 0, 10, 11, 0, 0, 0);
  por_leao(e, 1, 20, 21, 1, 4, 3);
  por_leao(e, 2, 30, 31, 2, 0, 5);
  // The second argument is the code left on the centre cell and the third the slot. Later slots
  // move down by one with all their values.
  in::remover_formiga_leao(e, 9, 1);
  EXPECT_EQ(e.MapA.ler(20, 21), 9);
  ASSERT_EQ(e.leoes.LionIndex, 2);
  EXPECT_EQ(e.leoes.LionListX[1], 30);
  EXPECT_EQ(e.leoes.LionListT[1], 5);

  // The first pit leaves the list and is held with its column, row and frame. Its cell keeps the
  // centre code for as long as it is held.
  in::retirar_primeira_formiga_leao(e);
  ASSERT_TRUE(e.leao_preso);
  EXPECT_EQ(*e.leao_preso, 10);
  EXPECT_EQ(e.linha_leao_preso(), 11);
  EXPECT_EQ(e.tipo_leao_preso(), 0);
  EXPECT_EQ(e.leoes.LionIndex, 1);
  EXPECT_EQ(e.MapA.ler(10, 11), CENTRO);

  in::retirar_primeira_formiga_leao(e);
  EXPECT_EQ(e.MapA.ler(10, 11), 63);  // the one held before is let go
  EXPECT_EQ(*e.leao_preso, 30);
  EXPECT_EQ(e.linha_leao_preso(), 31);
  EXPECT_EQ(e.tipo_leao_preso(), 5);
  EXPECT_EQ(e.leoes.LionIndex, 0);

  // With an empty list the call still lets the held pit go from the map, but the held values stay
  // as they were.
  in::retirar_primeira_formiga_leao(e);
  EXPECT_EQ(e.MapA.ler(30, 31), 63);
  EXPECT_EQ(e.leoes.LionIndex, 0);
  EXPECT_EQ(*e.leao_preso, 30);
}

TEST(FormigasLeao, LionIndexForaDe0A10FicaNasVagas) {
  const auto& t = tabelas();
  // The counts lie above the ten slots, below zero and at the top of the 16-bit range, as a saved
  // game could carry them.
  for (const std::int16_t indice : {std::int16_t{50}, std::int16_t{-3}, std::int16_t{32767}}) {
    SCOPED_TRACE(indice);
    Estado e = Estado::novo();
    for (std::size_t i = 0; i < 10; ++i)
      por_leao(e, i, static_cast<std::uint8_t>(10 + 10 * i),
               static_cast<std::uint8_t>(30 + (i % 2) * 10), 1, 1, 2);
    e.leoes.LionIndex = indice;
    in::passo_formigas_leao(e, t, amarela());
    // Only the ten slots are stepped; a negative count steps none.
    EXPECT_EQ(e.leoes.LionListT[9], indice > 0 ? 3 : 2);
    // Slots 10 and -1 do not exist, so neither call may change the count.
    in::remover_formiga_leao(e, 7, 10);
    in::remover_formiga_leao(e, 7, -1);
    EXPECT_EQ(e.leoes.LionIndex, indice);
    in::remover_formiga_leao(e, 7, 0);
    EXPECT_EQ(e.leoes.LionIndex, indice > 0 ? indice - 1 : indice);
    // With a count past ten the new pit overwrites slot 9 and the count stays, 49 after the
    // removal from 50. From -3 the count rises to -2 and the pit goes into slot 0.
    EXPECT_EQ(in::cavar_cova_leao(e, t, 64, 60), indice > 0 ? indice - 1 : indice + 1);
    EXPECT_EQ(e.leoes.LionListX[indice > 0 ? 9 : 0], 64);
    in::retirar_primeira_formiga_leao(e);
  }
}

TEST(FormigasLeao, SemLeoesUmJogoFicaSemLeoesPorDezMilTicks) {
  auto jogo = fixture::jogo_novo(1, 4321);
  ASSERT_TRUE(jogo) << jogo.error();
  // The tables must be replaced before the rules are moved into passos below. With a chance of one
  // in 1 a single draw for a new pit would end the test on the first tick.
  jogo->regras.inimigos_tabelas = tabelas();
  Estado& e = jogo->estado;
  e.leoes.InitialLions = 0;
  e.leoes.LionIndex = 0;
  fixture::Passos passos;
  passos.regras.emplace(std::move(jogo->regras));
  passos.gravar = false;
  for (int i = 0; i < 10'000; ++i) {
    engine::rules::regras::tick(passos, e);
    ASSERT_EQ(e.leoes.LionIndex, 0) << "tick " << i;
  }
}

}  // namespace

namespace {

TEST(FormigasLeao, ValoresSalvosForaDeFaixaRodamMilTicks) {
  auto jogo = fixture::jogo_novo(2, 27182);
  ASSERT_TRUE(jogo) << jogo.error();
  in::TabelasInimigos t = tabelas();
  // tabelas() sets only what the antlions need, so the caterpillar's numbers are filled in here
  // before whole ticks run.
  t.sow_tab = {114, 115, 113, 112, 114, 115, 113, 112};
  t.regras.bicho_chao = 16;
  t.regras.lagarta_fases = 5;
  t.regras.lagarta_limites = {0, 127, 0, 63};
  jogo->regras.inimigos_tabelas = t;
  Estado& e = jogo->estado;
  // None of these is a direction from 0 to 7, so using one as a table index would read outside the
  // eight entries.
  e.lagarta.SowDir = {-3, 9, -32768};
  e.lagarta.PillDir = -1;
  e.lagarta.PillarState = 1;
  e.leoes.LionIndex = 50;
  fixture::Passos passos;
  passos.regras.emplace(std::move(jogo->regras));
  passos.gravar = false;
  const auto inicio = e.GameTime;
  for (int i = 0; i < 1000; ++i) engine::rules::regras::tick(passos, e);
  // The clock must have advanced once per tick, which shows that the odd values did not stop the
  // game.
  EXPECT_EQ(e.GameTime - inicio, 1000);
  EXPECT_EQ(e.lagarta.PillDir, -1);  // a caterpillar with no direction stays
  EXPECT_LE(e.leoes.LionIndex, 50);
}

}  // namespace
