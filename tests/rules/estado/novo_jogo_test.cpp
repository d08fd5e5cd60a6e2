// A new game's state from a generated world built by hand and the initial values.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "rules/estado/estado.hpp"
#include "rules/geracao/geracao.hpp"
#include "rules/simulacao.hpp"

namespace {

namespace estado = engine::rules::estado;
namespace simulacao = engine::rules::simulacao;
using engine::rules::geracao::MundoGerado;
using estado::EntradaFormiga;
using estado::Estado;
using estado::Ponto;

// Initial values with a distinct number in every field.
simulacao::ValoresIniciais valores() {
  simulacao::ValoresIniciais v;
  v.castas = {100, 200, 300};
  v.castas_memorizadas = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  v.tarefas = {400, 500, 600};
  v.tarefas_memorizadas = {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
  v.castas_ideais = {60, 30, 0, 10};
  v.modo_automatico = 1;
  v.casta_automatica = 1;
  // One setting feeds two fields of the state: both the caste and the mode button states become 3.
  // The percentage switch below is doubled in the same way.
  v.botao_controles = 3;
  v.mostrar_porcentagem = 1;
  v.velocidade = 2;
  // Ends up both in BlkWarnHealth and in the yellow ant's MeWarnHealth.
  v.aviso_saude = 45;
  v.proxima_comida = 25;
  v.opcoes = {1, 0, 1, 0, 1, 1};
  v.botoes_historico = {1, 0, 1, 0, 0, 1, 0, 0, 0, 1};
  // The two barriers are alternatives: terrain 0 takes 79, while terrains 1 and 2 take 140.
  v.barreira_quintal = 79;
  v.barreira_casa = 140;
  // These supply MakeMe 5, ModeMe 6, ColonyUpdateFlag 0, MeFoodInType 9 and TutLesson 4, values
  // that differ from the defaults seen in the last test of this group.
  v.estaticos = {5, 6, 0, 9, 4};
  // Indexed by the yellow ant's plane: plane 2 selects 13.
  v.modo_edicao_por_plano = {11, 12, 13, 14};
  return v;
}

// A quick game's world: a yard with one black and one red ant, a black queen in her nest and the
// yellow ant in the black nest.
MundoGerado mundo() {
  MundoGerado m;
  m.CurGameType = 1;
  // A repeating pattern instead of one fill value, so a copy displaced by a cell does not compare
  // equal.
  for (std::size_t i = 0; i < m.MapA.dados().size(); ++i)
    m.MapA.dados()[i] = static_cast<std::uint8_t>(i % 16);
  std::ranges::fill(m.MapB.dados(), 46);
  std::ranges::fill(m.MapR.dados(), 47);
  m.ExitMapB.dados()[0] = 255;
  m.ExitMapR.dados()[64] = 254;
  // Cells are addressed as X * 64 + Y. This one, 3 * 64 + 4 = 196, holds the same 16 as the first
  // entry of ListA; the map and the lists have to be kept in step by hand.
  m.LifeMapA.dados()[3 * 64 + 4] = 16;
  m.LifeMapA.dados()[100 * 64 + 5] = 48 + 128;
  m.LifeMapB.dados()[34 * 64 + 9] = 98;
  // The yellow ant's cell, matching MePlane 2 and position (30, 9) below. She has no entry in
  // ListB.
  m.LifeMapB.dados()[30 * 64 + 9] = 255;
  m.ListA = {{3, 4, 2, 16, 0}, {100, 5, 2, 48 + 128, 0}};
  m.ListB = {{34, 9, 9, 98, 0}};
  m.ListR = {};
  m.leoes = {{10, 20}, {30, 40}};
  m.InitialLions = 3;
  m.HoleMapB[32] = 7;
  m.HoleMapR[32] = 120;
  // Two totals, the number of dug tiles, then the two averages: 1000 / 40 = 25 and 200 / 40 = 5.
  // The red values agree as well: 64 / 2 = 32 and 32 / 2 = 16.
  m.CavaB = {1000, 200, 40, 25, 5};
  m.CavaR = {64, 32, 2, 32, 16};
  // Each entry is x, y, direction and saved tile; the state keeps them as four separate arrays
  // instead.
  m.sows = {{{0, 0, 0, 0}, {50, 51, 3, 12}, {60, 61, 7, 13}}};
  for (std::size_t i = 0; i < m.YMapSeeds.size(); ++i)
    m.YMapSeeds[i] = static_cast<std::int16_t>(16384 + i);
  m.LastNewHoleB = {7, 32};
  m.LastNewHoleR = {120, 32};
  m.LastBlackEgg = {32, 9};
  m.LastRedEgg = {-1, -1};
  m.RebornX = 32;
  m.RebornY = 9;
  m.LastFoodDrop = {64, 20};
  m.SpidX = 160;
  m.SpidY = 320;
  m.SpidDir = 3;
  m.SpidBurpCnt = 2;
  m.SpidOn = 1;
  // Reaches the state only when TERRAINset is 1; with the terrain left at 0 here, the state gets
  // {0, 255}.
  m.passo_queda = {1, 2};
  m.WaterTable = 50;
  m.BlkQueens = 1;
  m.RedQueens = 0;
  m.FoodA = 200;
  m.FoodB = 8;
  m.FoodR = 9;
  m.MePlane = 2;
  m.MeLocX = 30;
  m.MeLocY = 9;
  m.MeMode = 0;
  m.MeHealth = 100;
  m.MeEggCarried = 253;
  m.MeType = 16;
  m.MeDir = 2;
  m.HealthB = 90;
  m.HealthR = 80;
  m.MeNestStarted = 1;
  return m;
}

// A non-void function cannot use ASSERT, so a failure is recorded with EXPECT and a blank state is
// returned, which avoids dereferencing an empty result. The calling test then carries on and may
// report further mismatches.
Estado construir(const MundoGerado& m, const simulacao::ValoresIniciais& v = valores()) {
  auto e = Estado::novo_jogo(m, 0xBEEF, 0xDEADBEEF, v);
  EXPECT_TRUE(e.has_value()) << e.error();
  return e ? std::move(*e) : Estado::novo();
}

// The main field-by-field check. Values fall into three groups: copied from the world, copied from
// the initial values, and fixed starting values that neither fixture supplies.
TEST(NovoJogo, CopiaOMundoEOsValoresIniciais) {
  const MundoGerado m = mundo();
  const Estado e = construir(m);

  EXPECT_EQ(e.semente_srand1, 0xBEEF);
  EXPECT_EQ(e.semente_rrand, 0xDEADBEEFu);
  EXPECT_EQ(e.CurGameType, 1);
  EXPECT_EQ(e.JustXfered, 0);  // the census cleared it
  EXPECT_EQ(e.CurGameTool, -1);
  EXPECT_EQ(e.GameSpeed, 2);
  EXPECT_EQ(e.BlkWarnHealth, 45);
  EXPECT_EQ(e.OptionStates, (std::array<std::int16_t, 6>{1, 0, 1, 0, 1, 1}));

  const auto& c = e.castas;
  EXPECT_EQ(c.casteLevels, (std::array<std::uint16_t, 3>{100, 200, 300}));
  EXPECT_EQ(c.modeLevels, (std::array<std::uint16_t, 3>{400, 500, 600}));
  EXPECT_EQ(c.casteSetLevels[11], 12);
  EXPECT_EQ(c.modeSetLevels[0], 13);
  EXPECT_EQ(c.IdealCaste, (std::array<std::int16_t, 4>{60, 30, 0, 10}));
  EXPECT_EQ(c.MakeMe, 5);
  EXPECT_EQ(c.ModeMe, 6);
  EXPECT_EQ(c.ModeAuto, 1);
  EXPECT_EQ(c.CasteAuto, 1);
  EXPECT_EQ(c.casteButtonState, 3);
  EXPECT_EQ(c.modeButtonState, 3);
  EXPECT_EQ(c.ShowPercentCaste, 1);
  EXPECT_EQ(c.ShowPercentMode, 1);
  EXPECT_EQ(c.LayDownQueenMode, 1);
  EXPECT_EQ(e.tutorial.TutLesson, 4);
  EXPECT_EQ(e.ColonyUpdateFlag, 0);

  // The history begins empty; of these three fields only the button states come from the initial
  // values.
  EXPECT_EQ(e.historico.HistStart, 63);
  EXPECT_EQ(e.historico.HistCnt, 0);
  EXPECT_EQ(e.historico.HistButtStates, valores().botoes_historico);

  const auto& v = e.vista_mapa;
  EXPECT_EQ(e.CurYardPnt, (Ponto{11, 8}));
  EXPECT_EQ(v.YMapPnt, (Ponto{11, 8}));
  EXPECT_EQ(e.YardCycle, -1);
  EXPECT_EQ(v.MapMode, 2);
  EXPECT_EQ(v.MapPlane, 2);
  EXPECT_EQ(e.YMapSeeds[0], 16384);
  EXPECT_EQ(e.YMapSeeds[191], 16384 + 191);

  EXPECT_EQ(e.TERRAINset, 0);
  EXPECT_EQ(e.Barrier, 79);
  // The world's {1, 2} is not used here because the terrain is 0.
  EXPECT_EQ(e.passo_terra, (estado::PassoTerra{0, 255}));

  EXPECT_TRUE(std::ranges::equal(e.MapA.dados(), m.MapA.dados()));
  EXPECT_TRUE(std::ranges::equal(e.LifeMapA.dados(), m.LifeMapA.dados()));
  EXPECT_EQ(e.MapA.linhas(), 128u);
  EXPECT_TRUE(std::ranges::equal(e.ninho_preto.Map.dados(), m.MapB.dados()));
  EXPECT_TRUE(std::ranges::equal(e.ninho_preto.ExitMap.dados(), m.ExitMapB.dados()));
  EXPECT_TRUE(std::ranges::equal(e.ninho_preto.LifeMap.dados(), m.LifeMapB.dados()));
  EXPECT_TRUE(std::ranges::equal(e.ninho_vermelho.Map.dados(), m.MapR.dados()));
  EXPECT_TRUE(std::ranges::equal(e.ninho_vermelho.ExitMap.dados(), m.ExitMapR.dados()));
  EXPECT_TRUE(std::ranges::equal(e.ninho_vermelho.LifeMap.dados(), m.LifeMapR.dados()));
  EXPECT_EQ(e.ninho_preto.Map.linhas(), 64u);

  // The index is the number of ants in use, while the list itself is always as long as its
  // capacity. Code that walks the list must stop at the index, not at size().
  EXPECT_EQ(e.ListIndexA, 2);
  EXPECT_EQ(e.ListA[1], (EntradaFormiga{100, 5, 2, 48 + 128, 0}));
  EXPECT_EQ(e.ListA.size(), estado::CAPACIDADE_QUINTAL);
  EXPECT_EQ(e.ninho_preto.ListIndex, 1);
  EXPECT_EQ(e.ninho_vermelho.ListIndex, 0);

  const auto& b = e.colonia_preta;
  const auto& r = e.colonia_vermelha;
  // Both colonies count as started, although the red one has no queen and an empty list.
  EXPECT_EQ(b.ColoniesStarted, 1);
  EXPECT_EQ(r.ColoniesStarted, 1);
  EXPECT_EQ(b.HoleMap[32], 7);
  EXPECT_EQ(r.HoleMap[32], 120);
  EXPECT_EQ(b.TileTotX, 1000);
  EXPECT_EQ(b.TileTotY, 200);
  EXPECT_EQ(b.TilesDug, 40);
  EXPECT_EQ(b.TileMassX, 25);
  EXPECT_EQ(b.TileMassY, 5);
  EXPECT_EQ(r.TilesDug, 2);
  EXPECT_EQ(b.Queens, 1);
  EXPECT_EQ(r.Queens, 0);
  EXPECT_EQ(b.LastEgg, (Ponto{32, 9}));
  EXPECT_EQ(r.LastEgg, (Ponto{-1, -1}));
  EXPECT_EQ(b.Food, 8);
  EXPECT_EQ(r.Food, 9);
  EXPECT_EQ(b.Health, 90);
  EXPECT_EQ(r.Health, 80);
  EXPECT_EQ(b.LastNewHole, (Ponto{7, 32}));
  EXPECT_EQ(b.LastNewExit, (Ponto{32, 0}));
  EXPECT_EQ(r.LastNewExit, (Ponto{32, 0}));
  EXPECT_EQ(r.MapPnt, (Ponto{32, 1}));

  EXPECT_EQ(e.WaterTable, 50);
  EXPECT_EQ(e.FoodA, 200);
  EXPECT_EQ(e.LastFoodDrop, (Ponto{64, 20}));
  EXPECT_EQ(e.NextFeed, 25);
  EXPECT_EQ(v.MapPnt, (Ponto{64, 32}));

  // The expected block is built whole and compared at once, so fields not set here are checked
  // against their defaults too. The target and user values do not come from the generated world.
  estado::BlocoAranha aranha;
  aranha.SpidX = 160;
  aranha.SpidY = 320;
  aranha.SpidDir = 3;
  aranha.SpidOn = 1;
  aranha.SpidBurpCnt = 2;
  aranha.Starg = -2;
  aranha.StargLife = -1;
  aranha.SuserX = 64;
  aranha.SuserY = 64;
  EXPECT_EQ(e.aranha, aranha);

  // The number of listed lions and InitialLions are independent: two positions were given, but the
  // initial count stays 3.
  EXPECT_EQ(e.leoes.LionIndex, 2);
  EXPECT_EQ(e.leoes.LionListX[1], 30);
  EXPECT_EQ(e.leoes.LionListY[1], 40);
  EXPECT_EQ(e.leoes.InitialLions, 3);
  // The three entries are transposed: SowX gathers the first number of each, SowY the second, and
  // so on, keeping their order.
  EXPECT_EQ(e.lagarta.SowX, (std::array<std::int16_t, 3>{0, 50, 60}));
  EXPECT_EQ(e.lagarta.SowY, (std::array<std::int16_t, 3>{0, 51, 61}));
  EXPECT_EQ(e.lagarta.SowDir, (std::array<std::int16_t, 3>{0, 3, 7}));
  EXPECT_EQ(e.lagarta.SowSave, (std::array<std::int16_t, 3>{0, 12, 13}));

  // The goal and the last position both start at the ant's own place, (30, 9) on plane 2, so she
  // begins with nowhere to go.
  estado::BlocoAmarela eu;
  eu.MePlane = 2;
  eu.MeLocX = 30;
  eu.MeLocY = 9;
  eu.MeType = 16;
  eu.MeDir = 2;
  eu.MeHealth = 100;
  eu.MeEggCarried = 253;
  eu.MeNestStarted = 1;
  eu.RebornX = 32;
  eu.RebornY = 9;
  eu.MeWarnHealth = 45;
  eu.MeFoodInType = 9;
  eu.MeGoalPlane = 2;
  eu.MeGoalX = 30;
  eu.MeLastX = 30;
  eu.MeGoalY = 9;
  eu.MeLastY = 9;
  eu.MeCrazyCnt = -2;
  EXPECT_EQ(e.amarela, eu);
  EXPECT_EQ(e.CurEditMode, 13);
  // She is in the black nest, so that nest's view is placed on her, while the yard view below
  // keeps its default of (64, 32).
  EXPECT_EQ(b.MapPnt, (Ponto{30, 9}));
  EXPECT_EQ(v.AMapPnt, (Ponto{64, 32}));

  // The census ran: a black worker and a red soldier on the yard, the black queen in her nest and
  // the steered yellow ant; no queen loss is reported for the new game.
  EXPECT_EQ(b.CastePop[5], 1);
  EXPECT_EQ(r.CastePop[5], 0);
  EXPECT_EQ(e.censo[2], 2u);  // the yard worker and the yellow ant
  // The census index agrees with the ant's type byte divided by 8: the red soldier's 48 + 128 =
  // 176 gives 22, and the worker's 16 gives 2.
  EXPECT_EQ(e.censo[16 + 6], 1u);
  EXPECT_TRUE(e.eventos.empty());
}

TEST(NovoJogo, TipoDeJogoDecideTutorialEMapa) {
  struct Caso {
    std::uint8_t tipo;
    std::int16_t licao;
    std::int16_t modo_mapa;
  };
  // Type 0 forces lesson 1, whatever the initial values say; the other types take the configured
  // 4. Types 0 and 1 open the map in mode 2, types 2 and 3 in mode 1, and MapPlane follows the
  // mode.
  const Caso casos[] = {{0, 1, 2}, {1, 4, 2}, {2, 4, 1}, {3, 4, 1}};
  for (const auto& c : casos) {
    MundoGerado m = mundo();
    m.CurGameType = c.tipo;
    const Estado e = construir(m);
    EXPECT_EQ(e.CurGameType, c.tipo);
    EXPECT_EQ(e.tutorial.TutLesson, c.licao) << int{c.tipo};
    EXPECT_EQ(e.tutorial.TutGiven, 0);
    EXPECT_EQ(e.vista_mapa.MapMode, c.modo_mapa) << int{c.tipo};
    EXPECT_EQ(e.vista_mapa.MapPlane, c.modo_mapa) << int{c.tipo};
  }
}

TEST(NovoJogo, PlanoDaAmarelaDecideVistaEModoDeEdicao) {
  struct Caso {
    std::int16_t plano;
    std::int16_t modo;
    Ponto AMapPnt;
    Ponto preta;
    Ponto vermelha;
  };
  const Ponto eu{12, 13};
  const Ponto padrao{64, 32};
  const Ponto ninho{32, 1};
  // Only the view of the ant's own plane moves to her: the black nest for 2, the red nest for 3,
  // the yard for anything else. Planes outside 0 to 3, such as 4 and -1, have no entry in the edit
  // mode table and give 0.
  const Caso casos[] = {
      {0, 11, eu, ninho, ninho},  {1, 12, eu, ninho, ninho}, {2, 13, padrao, eu, ninho},
      {3, 14, padrao, ninho, eu}, {4, 0, eu, ninho, ninho},  {-1, 0, eu, ninho, ninho},
  };
  for (const auto& c : casos) {
    MundoGerado m = mundo();
    m.MePlane = c.plano;
    m.MeLocX = eu.x;
    m.MeLocY = eu.y;
    const Estado e = construir(m);
    EXPECT_EQ(e.CurEditMode, c.modo) << c.plano;
    EXPECT_EQ(e.vista_mapa.AMapPnt, c.AMapPnt) << c.plano;
    EXPECT_EQ(e.colonia_preta.MapPnt, c.preta) << c.plano;
    EXPECT_EQ(e.colonia_vermelha.MapPnt, c.vermelha) << c.plano;
    // The plane is copied unchanged, even when it is out of range.
    EXPECT_EQ(e.amarela.MeGoalPlane, c.plano);
  }
}

TEST(NovoJogo, PatchDaCasa) {
  struct Caso {
    std::uint8_t casa;
    std::int16_t barreira;
    estado::PassoTerra passo;
  };
  // The barrier and the step follow different conditions: any nonzero terrain here takes the 140
  // barrier, but only terrain 1 takes the world's {1, 2}. Terrain 2 shows the two apart.
  const Caso casos[] = {{0, 79, {0, 255}}, {1, 140, {1, 2}}, {2, 140, {0, 255}}};
  for (const auto& c : casos) {
    MundoGerado m = mundo();
    m.TERRAINset = c.casa;
    const Estado e = construir(m);
    EXPECT_EQ(e.TERRAINset, c.casa);
    EXPECT_EQ(e.Barrier, c.barreira) << int{c.casa};
    EXPECT_EQ(e.passo_terra, c.passo) << int{c.casa};
  }
}

// Oversized lists are shortened without an error. The limits are 1000 ants on the yard, 500 in
// each nest and 10 lions.
TEST(NovoJogo, ListasCortadasNaCapacidade) {
  MundoGerado m = mundo();
  m.ListA.assign(1200, EntradaFormiga{1, 1, 2, 16, 0});
  // Markers on both sides of the cut: index 999 is the last entry kept and 1000 the first one
  // dropped, so keeping the tail instead of the head would be noticed.
  m.ListA[999].X = 99;
  m.ListA[1000].X = 100;
  m.ListB.assign(600, EntradaFormiga{2, 2, 2, 16, 0});
  // Exactly at capacity, so nothing may be lost.
  m.ListR.assign(500, EntradaFormiga{3, 3, 2, 16 + 128, 0});
  m.leoes.assign(12, {5, 6});
  // The tenth lion, the last that fits, differs from the others so that its survival can be
  // checked.
  m.leoes[9] = {7, 8};
  const Estado e = construir(m);
  EXPECT_EQ(e.ListIndexA, 1000);
  EXPECT_EQ(e.ListA.size(), 1000u);
  EXPECT_EQ(e.ListA[999].X, 99);
  EXPECT_EQ(e.ninho_preto.ListIndex, 500);
  EXPECT_EQ(e.ninho_preto.List.size(), 500u);
  EXPECT_EQ(e.ninho_vermelho.ListIndex, 500);
  EXPECT_EQ(e.leoes.LionIndex, 10);
  EXPECT_EQ(e.leoes.LionListX[9], 7);
  EXPECT_EQ(e.leoes.LionListY[9], 8);
  // The kept yard and black-nest workers and the yellow ant.
  EXPECT_EQ(e.censo[2], 1000u + 500u + 1u);
}

// Unlike the lists, a grid of the wrong size is refused, and the whole game is not built.
TEST(NovoJogo, GradeDeTamanhoErrado) {
  struct Caso {
    // A pointer to member lets one loop spoil a different grid in each row while the other seven
    // stay valid.
    engine::rules::grade::Grade MundoGerado::*grade;
    std::size_t tamanho;
    const char* mensagem;
  };
  // The right sizes are 128 * 64 = 8192 and 64 * 64 = 4096 bytes. The rows try one byte too few,
  // one too many, an empty grid, and a yard-sized grid in a nest's place.
  const Caso casos[] = {
      {&MundoGerado::MapA, 8191, "128×64 grid with 8191 bytes"},
      {&MundoGerado::LifeMapA, 8193, "128×64 grid with 8193 bytes"},
      {&MundoGerado::MapB, 0, "64×64 grid with 0 bytes"},
      {&MundoGerado::ExitMapB, 8192, "64×64 grid with 8192 bytes"},
      {&MundoGerado::LifeMapB, 4095, "64×64 grid with 4095 bytes"},
      {&MundoGerado::MapR, 1, "64×64 grid with 1 bytes"},
      {&MundoGerado::ExitMapR, 4097, "64×64 grid with 4097 bytes"},
      {&MundoGerado::LifeMapR, 2, "64×64 grid with 2 bytes"},
  };
  for (const auto& c : casos) {
    MundoGerado m = mundo();
    // A grid of the wrong shape holds exactly `tamanho` bytes.
    m.*c.grade = engine::rules::grade::Grade::zerada(1, c.tamanho);
    auto e = Estado::novo_jogo(m, 1, 2, valores());
    // The error may only be read when there is no value, so the test stops here if the world was
    // accepted.
    ASSERT_FALSE(e.has_value()) << c.mensagem;
    EXPECT_EQ(e.error(), c.mensagem);
  }
}

// In list form the fields are matched by position, in the order valores() sets them. The list ends
// after the two barriers, 80 and 140, so the last two groups, the static values and the edit
// modes, are left to their defaults.
TEST(NovoJogo, ValoresDoArquivoEmFormaDeLista) {
  // `inicial` of 16 fields: the switches take their defaults.
  auto v = simulacao::ValoresIniciais::ler_json(*engine::json::analisar(
      "[[1, 2, 3], [0,0,0,0,0,0,0,0,0,0,0,0], [4, 5, 6], [0,0,0,0,0,0,0,0,0,0,0,0],"
      " [0, 0, 0, 0], 0, 0, 0, 0, 1, 30, 20, [1, 1, 1, 1, 1, 0], [0,0,0,0,0,0,0,0,0,0], 80, 140]"));
  ASSERT_TRUE(v.has_value()) << v.error();
  MundoGerado m = mundo();
  // Picks the red nest's entry of the default edit mode table, checked at the end as 2.
  m.MePlane = 3;
  simulacao::ConfigSimulacao config;
  config.inicial = *v;
  // Passes the whole configuration instead of the initial values alone; the results below show
  // that its `inicial` part is the one used.
  auto e = Estado::novo_jogo(m, 1, 2, config);
  ASSERT_TRUE(e.has_value()) << e.error();
  EXPECT_EQ(e->castas.MakeMe, 2);
  EXPECT_EQ(e->castas.ModeMe, 2);
  EXPECT_EQ(e->ColonyUpdateFlag, 1);
  EXPECT_EQ(e->amarela.MeFoodInType, -1);
  // The game type is still 1, so this 1 is the default lesson, not the one forced for type 0.
  EXPECT_EQ(e->tutorial.TutLesson, 1);
  EXPECT_EQ(e->CurEditMode, 2);
}

}  // namespace
