// Rain, the water table and the flight button on small hand-built states, and one new game's
// nests flooded and drained again.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "fixture/jogos_dourados.hpp"
#include "fixture/passos.hpp"
#include "fixture/sorteio.hpp"
#include "rules/estado/estado.hpp"
#include "rules/mensagem_faixa.hpp"
#include "rules/quintal/quintal.hpp"
#include "rules/rng.hpp"

namespace {

namespace es = engine::rules::estado;
namespace qu = engine::rules::quintal;
namespace mf = engine::rules::mensagem_faixa;
using es::Estado;
using es::Evento;

// The number only has to match between the tables and the expected events.
constexpr std::uint16_t SOM_CHUVA = 31;

qu::TabelasQuintal tabelas_teste() {
  qu::TabelasQuintal t;
  auto& r = t.regras;
  // The rain lasts the minimum plus a draw modulo the second value, so these settings give 100 to
  // 149.
  r.chuva_duracao_min = 100;
  r.chuva_duracao_sorteio = 50;
  r.msg_menino_duracao = 500;
  r.msg_menino_limite = 3;
  t.sons.chuva = SOM_CHUVA;
  return t;
}

// The seed is fixed so that the draws repeat from run to run. A level of 64 means no ground water,
// so a test that wants water must set its own level.
Estado estado_teste(std::uint16_t palavra = 0x1234) {
  Estado e = Estado::novo();
  e.semente_srand1 = palavra;
  e.WaterTable = 64;
  return e;
}

// Counts the draws by finding how many steps lead from one seed to the other. If no count is found
// the result is -1, which matches no expected number.
int sorteios(const Estado& antes, const Estado& depois) {
  return fixture::contar_sorteios(antes.semente_srand1, depois.semente_srand1).value_or(-1);
}

// Everything the water step may touch.
void esperar_igual(const Estado& a, const Estado& b) {
  // Comparing both seeds also proves that no draw was made, even one whose result changed nothing.
  EXPECT_EQ(a.semente_srand1, b.semente_srand1);
  EXPECT_EQ(a.semente_rrand, b.semente_rrand);
  EXPECT_EQ(a.RainOn, b.RainOn);
  EXPECT_EQ(a.RainCnt, b.RainCnt);
  EXPECT_EQ(a.ClearRainFlag, b.ClearRainFlag);
  EXPECT_EQ(a.WaterTable, b.WaterTable);
  EXPECT_EQ(a.RxTab, b.RxTab);
  EXPECT_EQ(a.RyTab, b.RyTab);
  EXPECT_EQ(a.MapA, b.MapA);
  EXPECT_EQ(a.ninho_preto, b.ninho_preto);
  EXPECT_EQ(a.ninho_vermelho, b.ninho_vermelho);
  EXPECT_EQ(a.PherMapA, b.PherMapA);
  EXPECT_EQ(a.PherMapBN, b.PherMapBN);
  EXPECT_EQ(a.eventos, b.eventos);
}

TEST(QuintalAgua, PatchDaCasaNaoMudaNadaNemSorteia) {
  const auto t = tabelas_teste();
  // Rain on and rain off take different paths through the water step, and TERRAINset 1 must stop
  // both.
  for (const int chuva : {0, 1}) {
    Estado e = estado_teste();
    e.TERRAINset = 1;
    e.RainOn = static_cast<std::int16_t>(chuva);
    e.RainCnt = 20;
    // There is work waiting for either path: a pending cleanup, a splash code in the yard and a
    // level below 64. Without the early exit, something compared below could change.
    e.ClearRainFlag = 1;
    e.WaterTable = 30;
    e.RxTab[0] = 3;
    e.MapA.escrever(3, 0, 117);
    const Estado antes = e;
    qu::passo_agua(e, t);
    esperar_igual(e, antes);
  }
}

TEST(QuintalAgua, GotaMolhaSoloSecoELavaOCheiro) {
  struct Caso {
    std::uint8_t codigo;
    bool molha;
  };
  // Codes up to 13 are dry ground and turn into the splash 116. The pairs 13 and 14 stand on
  // either side of that limit, and 116 shows that an existing splash is left alone.
  for (const Caso c : {Caso{0, true}, Caso{13, true}, Caso{14, false}, Caso{116, false}}) {
    SCOPED_TRACE(int{c.codigo});
    Estado e = estado_teste();
    e.semente_rrand = 777;
    // The draws are repeated on a copy of the seed to learn where the drop will land. The column
    // must be drawn before the row, as cair_gota does, or the prediction points at another cell.
    std::uint32_t w = e.semente_rrand;
    const auto x = engine::rules::rng::RRand(w, 128);
    const auto y = engine::rules::rng::RRand(w, 64);
    e.MapA.escrever(x, y, c.codigo);
    // The smell maps have half the yard's resolution, so yard cell (x, y) belongs to smell cell (x
    // / 2, y / 2).
    for (es::Grade* g : {&e.PherMapA, &e.PherMapBT, &e.PherMapRT, &e.PherMapBN})
      g->escrever(x / 2, y / 2, 90);
    e.PherMapRN.escrever(x / 2, y / 2, 15);
    const Estado antes = e;
    qu::cair_gota(e, 42);
    // Placing a drop takes exactly the two steps predicted above from the fight generator and none
    // from the main one.
    EXPECT_EQ(e.semente_rrand, w);
    EXPECT_EQ(e.semente_srand1, antes.semente_srand1);
    EXPECT_EQ(e.RxTab[42], x);
    EXPECT_EQ(e.RyTab[42], y);
    EXPECT_EQ(e.MapA.ler(x, y), c.molha ? 116 : c.codigo);
    const auto cheiro = [&](const es::Grade& g) { return *g.ler(x / 2, y / 2); };
    EXPECT_EQ(cheiro(e.PherMapA), c.molha ? 0 : 90);
    EXPECT_EQ(cheiro(e.PherMapBT), c.molha ? 0 : 90);
    EXPECT_EQ(cheiro(e.PherMapRT), c.molha ? 0 : 90);
    // PherMapBN only loses 20, from 90 to 70, while the maps checked above go straight to 0.
    // PherMapRN starts at 15, below 20, and must end at 0 rather than at a wrapped byte.
    EXPECT_EQ(cheiro(e.PherMapBN), c.molha ? 70 : 90);
    EXPECT_EQ(cheiro(e.PherMapRN), c.molha ? 0 : 15);
  }
}

TEST(QuintalAgua, IniciarChuva) {
  for (const int wi : {0x0001, 0x1234, 0xBEEF, 0x8000}) {
    const auto w = static_cast<std::uint16_t>(wi);
    auto t = tabelas_teste();
    Estado e = estado_teste(w);
    e.semente_rrand = w;
    qu::iniciar_chuva(e, t, 4000);
    EXPECT_EQ(e.RainOn, 1);
    EXPECT_EQ(e.RainCnt, 100 + fixture::sorteios(w, 1)[0] % 50);
    // Only the length of the rain uses the main generator; the hundred drops use the other one.
    EXPECT_EQ(sorteios(estado_teste(w), e), 1);
    EXPECT_TRUE(std::ranges::all_of(e.RxTab, [](auto v) { return v < 128; }));
    EXPECT_TRUE(std::ranges::all_of(e.RyTab, [](auto v) { return v < 64; }));
    // Two drops may share a cell: the second finds 116 there and leaves it, so the check holds for
    // all hundred slots.
    for (std::size_t i = 0; i < 100; ++i) EXPECT_EQ(e.MapA.ler(e.RxTab[i], e.RyTab[i]), 116);
    // The message's end is the given time plus its duration: 4000 + 500 = 4500.
    EXPECT_EQ(e.menino.BoyMsgCnt, 4500);
    EXPECT_EQ(e.menino.BoyMessOn, 1);
    EXPECT_EQ(e.menino.BoyMsgOffset, 0);
  }
  // No boy's messages in use: he says nothing; the 16-bit count wraps.
  auto t = tabelas_teste();
  t.regras.msg_menino_limite = 0;
  // With a modulus of 1 the draw always adds 0, so the count stops exactly at the largest 16-bit
  // value, 32767.
  t.regras.chuva_duracao_min = 32767;
  t.regras.chuva_duracao_sorteio = 1;
  Estado e = estado_teste();
  e.menino.BoyMsgOffset = 2;
  qu::iniciar_chuva(e, t, 4000);
  EXPECT_EQ(e.RainCnt, 32767);
  EXPECT_EQ(e.menino.BoyMessOn, 0);
  EXPECT_EQ(e.menino.BoyMsgOffset, 2);
  t.regras.chuva_duracao_sorteio = 2;
  // Searches for a seed whose first draw is odd. With a modulus of 2 it adds 1, and 32767 + 1
  // wraps to -32768.
  const std::uint16_t impar = fixture::palavra_onde(1, [](const auto& n) { return n[0] % 2; });
  e.semente_srand1 = impar;
  qu::iniciar_chuva(e, t, 4000);
  EXPECT_EQ(e.RainCnt, -32768);
}

// Rain with the drops on plain ground (they are placed anew with the fight generator only).
TEST(QuintalAgua, ChuvaSomSorteiosEInundacao) {
  const auto t = tabelas_teste();
  struct Caso {
    const char* nome;
    std::int16_t nivel;
    bool som, sobe;
    std::int16_t esperado;
  };
  // Rain raises the water by lowering WaterTable. At 5 it can still go to 4, but at 4 or below,
  // negative levels included, a lucky draw changes nothing.
  const Caso casos[] = {
      {"nada", 30, false, false, 30},     {"som", 30, true, false, 30},
      {"inunda", 30, false, true, 29},    {"inunda no 5", 5, true, true, 4},
      {"parada no 4", 4, false, true, 4}, {"negativa", -7, false, true, -7},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // The first draw decides the sound, one chance in 50, and the second the flooding, one in 10.
    // The seed is chosen so that both come out as the case asks.
    const std::uint16_t w = fixture::palavra_onde(2, [&](const std::vector<std::uint16_t>& n) {
      return (n[0] % 50 == 0) == c.som && (n[1] % 10 == 0) == c.sobe;
    });
    Estado e = estado_teste(w);
    e.RainOn = 1;
    e.WaterTable = c.nivel;
    const Estado antes = e;
    qu::passo_agua(e, t);
    // Both draws are made whatever the level, so a level that cannot move still uses up its draw.
    EXPECT_EQ(sorteios(antes, e), 2);
    // The raised flag tells the first step after the rain to clean up the splashes.
    EXPECT_EQ(e.ClearRainFlag, 1);
    EXPECT_EQ(e.WaterTable, c.esperado);
    EXPECT_EQ(e.eventos, c.som ? std::vector{Evento::som(SOM_CHUVA)} : std::vector<Evento>{});
    // The nest map changes exactly when the level does, so a blocked flood must leave the row
    // unwritten too.
    EXPECT_EQ(e.ninho_preto.Map == antes.ninho_preto.Map, c.esperado == c.nivel);
  }
}

TEST(QuintalAgua, InundarLinhaEMarcarAsFormigas) {
  const auto t = tabelas_teste();
  const std::uint16_t w = fixture::palavra_onde(2, [](const auto& n) { return n[1] % 10 == 0; });
  Estado e = estado_teste(w);
  e.RainOn = 1;
  // The level drops from 10 to 9 and the row flooded is the new level, row 9.
  e.WaterTable = 10;
  // Each pair is a code before and after flooding. Codes below 32 all become 78; the others gain
  // 47 in a byte, so 100 becomes 147 and 250 becomes 297 - 256 = 41.
  const std::array<std::pair<std::uint8_t, std::uint8_t>, 5> codigos{
      {{0, 78}, {31, 78}, {32, 79}, {100, 147}, {250, 41}}};
  for (std::int32_t x = 0; x < 5; ++x) {
    e.ninho_preto.Map.escrever(x, 9, codigos[static_cast<std::size_t>(x)].first);
    // The red nest gets the same codes mirrored from the right edge, so mixing up the two maps
    // would be noticed.
    e.ninho_vermelho.Map.escrever(63 - x, 9, codigos[static_cast<std::size_t>(x)].first);
  }
  // The rows above and below the flooded one hold a 5 that must survive.
  e.ninho_preto.Map.escrever(0, 8, 5);
  e.ninho_preto.Map.escrever(0, 10, 5);
  // T: group 1, group 11, group 0, group 12, a free slot, row 8; the last slot is not in use.
  const std::array<es::EntradaFormiga, 7> formigas{{{1, 9, 3, 0x08, 0},
                                                    {2, 9, 3, 0x58 | 0x80, 0},
                                                    {3, 9, 3, 0x00 | 0x05, 0},
                                                    {4, 9, 3, 0x60, 0},
                                                    {5, 9, 3, 0, 0},
                                                    {6, 8, 3, 0x08, 0},
                                                    {7, 9, 3, 0x08, 0}}};
  for (es::Ninho* n : {&e.ninho_preto, &e.ninho_vermelho}) {
    std::ranges::copy(formigas, n->List.begin());
    // ListIndex is the number of slots in use, which leaves the seventh ant outside although its
    // row and group would qualify.
    n->ListIndex = 6;
  }
  qu::passo_agua(e, t);
  EXPECT_EQ(e.WaterTable, 9);
  for (std::int32_t x = 0; x < 5; ++x) {
    EXPECT_EQ(e.ninho_preto.Map.ler(x, 9), codigos[static_cast<std::size_t>(x)].second);
    EXPECT_EQ(e.ninho_vermelho.Map.ler(63 - x, 9), codigos[static_cast<std::size_t>(x)].second);
  }
  for (std::int32_t x = 5; x < 59; ++x) EXPECT_EQ(e.ninho_preto.Map.ler(x, 9), 78);
  EXPECT_EQ(e.ninho_preto.Map.ler(0, 8), 5);
  EXPECT_EQ(e.ninho_preto.Map.ler(0, 10), 5);
  // Only the first two ants get mode 17, as groups 1 to 11 on the flooded row are marked. The
  // group sits in bits 3 to 6 of T, so 0x58 is 11 with or without the top bit 0x80, and 0x60 is
  // 12, one too many.
  const std::array<std::uint8_t, 7> modos{17, 17, 3, 3, 3, 3, 3};
  for (es::Ninho* n : {&e.ninho_preto, &e.ninho_vermelho})
    for (std::size_t i = 0; i < modos.size(); ++i) EXPECT_EQ(n->List[i].M, modos[i]) << i;
}

// Splash frames play on: 116 → 117, 118 → 119 (one cell hit by two drops moves twice), 119 goes
// back to ground (one draw) and its drop falls anew, as do drops on other cells or outside.
TEST(QuintalAgua, GotasDaChuvaAvancam) {
  const auto t = tabelas_teste();
  // No flooding in this step, so the nest rows stay out of it and the third draw belongs to the
  // splash that ends.
  const std::uint16_t w = fixture::palavra_onde(2, [](const auto& n) { return n[1] % 10 != 0; });
  Estado e = estado_teste(w);
  e.RainOn = 1;
  std::ranges::fill(e.MapA.dados(), std::uint8_t{200});  // where a drop makes no splash
  for (std::size_t i = 0; i < 100; ++i) {
    e.RxTab[i] = 200;  // outside the yard
    e.RyTab[i] = 0;
  }
  // Puts the drop of slot i on row 10 with the given code under it. Both parts are needed, because
  // the step finds splashes through the drop tables.
  const auto gota = [&](std::size_t i, std::uint8_t x, std::uint8_t codigo) {
    e.RxTab[i] = x;
    e.RyTab[i] = 10;
    e.MapA.escrever(x, 10, codigo);
  };
  gota(0, 10, 116);
  gota(1, 11, 118);
  gota(2, 12, 119);
  gota(3, 13, 50);
  // Slots 4 and 5 point at the same cell, so it advances once for each: 116, 117, 118.
  gota(4, 14, 116);
  gota(5, 14, 116);
  const Estado antes = e;
  qu::passo_agua(e, t);
  // One draw for the sound, one for the flooding and one for the ground left by the single 119.
  EXPECT_EQ(sorteios(antes, e), 3);
  EXPECT_EQ(e.MapA.ler(10, 10), 117);
  EXPECT_EQ(e.MapA.ler(11, 10), 119);
  EXPECT_EQ(e.MapA.ler(12, 10), fixture::sorteios(w, 3)[2] % 14);
  // A drop over a code that is not a splash leaves the cell as it is and only falls somewhere
  // else.
  EXPECT_EQ(e.MapA.ler(13, 10), 50);
  EXPECT_EQ(e.MapA.ler(14, 10), 118);
  // A drop whose splash is still playing keeps its place, otherwise the next step could not find
  // the cell.
  EXPECT_EQ(e.RxTab[0], 10);
  EXPECT_EQ(e.RxTab[4], 14);
  EXPECT_EQ(e.RxTab[5], 14);
  // 2, 3 and the 94 outside fell anew: 96 drops, two fight-generator steps each.
  std::uint32_t rr = antes.semente_rrand;
  for (int i = 0; i < 96 * 2; ++i) engine::rules::rng::avancar_rrand(rr);
  EXPECT_EQ(e.semente_rrand, rr);
  EXPECT_TRUE(std::ranges::all_of(e.RxTab, [](auto v) { return v < 128; }));
}

TEST(QuintalAgua, DepoisDaChuvaLimpaOsRespingos) {
  const auto t = tabelas_teste();
  Estado e = estado_teste();
  e.ClearRainFlag = 1;
  // The codes 115 and 120 lie just outside the splash range 116 to 119 and must not be cleaned.
  const std::array<std::uint8_t, 6> codigos{115, 116, 117, 118, 119, 120};
  for (std::size_t i = 0; i < 100; ++i) {
    // The first six drops stand on columns 20 to 25. The others are at 130, beyond the yard's 128
    // columns, and must be skipped without a draw.
    e.RxTab[i] = static_cast<std::uint8_t>(i < 6 ? 20 + i : 130);
    e.RyTab[i] = 5;
  }
  for (std::size_t i = 0; i < 6; ++i) e.MapA.escrever(20 + static_cast<int>(i), 5, codigos[i]);
  const Estado antes = e;
  qu::passo_agua(e, t);
  EXPECT_EQ(sorteios(antes, e), 4);  // the four splash cells; the water is at 64
  EXPECT_EQ(e.ClearRainFlag, 0);
  const auto n = fixture::sorteios(antes.semente_srand1, 4);
  EXPECT_EQ(e.MapA.ler(20, 5), 115);
  // Cells are cleaned in slot order, one draw each. Slot 0 holds 115 and draws nothing, so slot i
  // uses draw i - 1.
  for (std::size_t i = 1; i < 5; ++i)
    EXPECT_EQ(e.MapA.ler(20 + static_cast<int>(i), 5), n[i - 1] % 14);
  EXPECT_EQ(e.MapA.ler(25, 5), 120);
  // Cleaning up lets no new drop fall, so the fight generator stands still.
  EXPECT_EQ(e.semente_rrand, antes.semente_rrand);
  // Once only.
  const Estado depois = e;
  qu::passo_agua(e, t);
  esperar_igual(e, depois);
}

TEST(QuintalAgua, AguaBaixaSemChuva) {
  const auto t = tabelas_teste();
  struct Caso {
    const char* nome;
    std::int16_t nivel;
    bool desce;
    int sorteios;
    std::int16_t esperado;
  };
  // At 64 or more there is nothing to drain and no draw is made. Below that one draw decides, one
  // chance in 10. From -3 the level rises to -2 but there is no such row to restore, so it costs
  // one draw; from 9, the three cells holding 78 add three more.
  const Caso casos[] = {
      {"sem agua", 64, true, 0, 64},     {"acima", 70, true, 0, 70},
      {"sorteio falha", 9, false, 1, 9}, {"negativa", -3, true, 1, -2},
      {"escoa", 9, true, 1 + 3, 10},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::uint16_t w = fixture::palavra_onde(
        1, [&](const std::vector<std::uint16_t>& n) { return (n[0] % 10 == 0) == c.desce; });
    Estado e = estado_teste(w);
    e.WaterTable = c.nivel;
    // A flooded open cell holds 78, which no longer tells its old code, so draining must draw a
    // new one. Other codes simply lose the 47 that flooding added.
    e.ninho_preto.Map.escrever(0, 9, 78);
    e.ninho_vermelho.Map.escrever(0, 9, 78);
    e.ninho_preto.Map.escrever(5, 9, 78);
    e.ninho_preto.Map.escrever(6, 9, 79);
    e.ninho_vermelho.Map.escrever(6, 9, 41);
    e.ninho_preto.Map.escrever(7, 9, 200);
    for (std::int32_t x = 8; x < 64; ++x) {
      e.ninho_preto.Map.escrever(x, 9, 100);
      e.ninho_vermelho.Map.escrever(x, 9, 100);
    }
    const Estado antes = e;
    qu::passo_agua(e, t);
    EXPECT_EQ(sorteios(antes, e), c.sorteios);
    EXPECT_EQ(e.WaterTable, c.esperado);
    if (c.esperado == 10) {
      // Row 9, the old level, is the one drained. The columns are walked in order with black
      // before red, and changing that order would hand the draws to other cells.
      const auto n = fixture::sorteios(w, 4);  // the level's draw, then black 0, red 0, black 5
      EXPECT_EQ(e.ninho_preto.Map.ler(0, 9), n[1] % 8);
      EXPECT_EQ(e.ninho_vermelho.Map.ler(0, 9), n[2] % 8);
      EXPECT_EQ(e.ninho_preto.Map.ler(5, 9), n[3] % 8);
      EXPECT_EQ(e.ninho_preto.Map.ler(6, 9), 32);
      // The subtraction wraps in a byte: 41 - 47 = -6, which is 250, the code that flooding had
      // turned into 41.
      EXPECT_EQ(e.ninho_vermelho.Map.ler(6, 9), 250);
      EXPECT_EQ(e.ninho_preto.Map.ler(7, 9), 153);
      EXPECT_EQ(e.ninho_vermelho.Map.ler(5, 9), 209);  // 0 - 47
      EXPECT_EQ(e.ninho_preto.Map.ler(40, 9), 53);
    } else {
      EXPECT_EQ(e.ninho_preto.Map, antes.ninho_preto.Map);
      EXPECT_EQ(e.ninho_vermelho.Map, antes.ninho_vermelho.Map);
    }
  }
}

// A new game's nests: rain until the water stands at its lowest, then dry weather until it is
// gone. The level never leaves 4..64; every cell comes back, open cells (below 32) as 0..7.
TEST(QuintalAgua, JogoNovoInundaESecaDentroDe4a64) {
  // A generated game supplies real nests and the real tables, so the round trip covers the codes
  // that a new game puts there.
  auto jogo = fixture::jogo_novo(2, 12345);
  ASSERT_TRUE(jogo) << jogo.error();
  Estado& e = jogo->estado;
  const auto& t = jogo->regras.quintal_tabelas;
  ASSERT_EQ(e.WaterTable, 64);
  // Any water movement needs this, since with TERRAINset 1 the step returns without doing
  // anything.
  e.TERRAINset = 0;
  // Copies, not references, because the maps are overwritten while the water rises and falls.
  const es::Grade preto = e.ninho_preto.Map;
  const es::Grade vermelho = e.ninho_vermelho.Map;
  qu::iniciar_chuva(e, t, 0);
  int ticks = 0;
  // The water moves on average once in ten steps, so its 60 rows need about 600. The limit only
  // keeps a level that never moves from looping forever; the ASSERT after the loop then reports
  // it.
  for (; e.WaterTable > 4 && ticks < 20000; ++ticks) {
    qu::passo_agua(e, t);
    ASSERT_GE(e.WaterTable, 4);
    ASSERT_LE(e.WaterTable, 64);
  }
  ASSERT_EQ(e.WaterTable, 4);
  // Two hundred more wet steps would move the level about twenty times if the stop at 4 did not
  // hold.
  for (int i = 0; i < 200; ++i) qu::passo_agua(e, t);
  EXPECT_EQ(e.WaterTable, 4);
  // The rain is ended by hand; from here on the steps drain the nests.
  e.RainOn = 0;
  for (ticks = 0; e.WaterTable < 64 && ticks < 20000; ++ticks) {
    qu::passo_agua(e, t);
    ASSERT_GE(e.WaterTable, 4);
    ASSERT_LE(e.WaterTable, 64);
  }
  ASSERT_EQ(e.WaterTable, 64);
  for (const auto& [antes, depois] :
       {std::pair{&preto, &e.ninho_preto.Map}, std::pair{&vermelho, &e.ninho_vermelho.Map}}) {
    for (std::int32_t x = 0; x < 64; ++x) {
      for (std::int32_t y = 0; y < 64; ++y) {
        const std::uint8_t a = *antes->ler(x, y);
        const std::uint8_t d = *depois->ler(x, y);
        // Rows 0 to 3 are never flooded. Elsewhere a code of 32 or more gains and loses 47 and
        // returns exactly; only 31 + 47 would give 78, so such a code is never mistaken for a
        // flooded open cell.
        if (y < 4 || a >= 32) {
          ASSERT_EQ(d, a) << x << "," << y;
        } else {
          ASSERT_LT(d, 8) << x << "," << y;
        }
      }
    }
  }
}

TEST(QuintalAgua, RegrasAguaChamaOPassoDaAgua) {
  auto regras = fixture::regras_embutidas();
  Estado e = estado_teste();
  e.RainOn = 1;
  regras.agua(e);
  EXPECT_EQ(e.ClearRainFlag, 1);
  // At least the sound and flooding draws must have been made. A count that could not be found is
  // -1 and fails here too.
  EXPECT_GE(sorteios(estado_teste(), e), 2);
}

// The flight button.
qu::BotaoRevoada botao() {
  qu::BotaoRevoada b;
  b.contagem = 250;
  // These are indexes into CastePop, which has six entries. The 9 lies past its end and must be
  // skipped rather than read.
  b.castas = {3, 4, 9};
  b.tipos_amarela = {96, -5};
  b.som_erro = 12;
  // The three banners differ in their index, so the event shows which answer the button gave.
  b.faixa_armou = {.lista = 7, .duracao = 100, .indice = 1, .importante = false};
  b.faixa_sem_reprodutores = {.lista = 7, .duracao = 100, .indice = 2, .importante = true};
  b.faixa_so_jogo_completo = {.lista = 7, .duracao = 65534, .indice = 3, .importante = true};
  return b;
}

TEST(QuintalAgua, BotaoDeRevoada) {
  {
    SCOPED_TRACE("sem tabela");
    qu::TabelasQuintal t;
    Estado e = estado_teste();
    e.CurGameType = 2;
    // There are enough breeders and the game type is right, so only the absent button can be the
    // reason for the refusal.
    e.colonia_preta.CastePop[3] = 5;
    EXPECT_FALSE(qu::armar_revoada(e, t));
    EXPECT_TRUE(e.eventos.empty());
    EXPECT_EQ(e.colonia_preta.FlyAway, 0);
  }
  qu::TabelasQuintal t;
  t.botao_revoada = botao();
  const auto& b = *t.botao_revoada;
  // Only game type 2 may arm the flight. Five breeders are present, so the type alone causes the
  // refusal.
  for (const int tipo : {0, 1, 3}) {
    for (const bool com_som : {true, false}) {
      SCOPED_TRACE(testing::Message() << "jogo " << tipo << " som " << com_som);
      // The tables are copied for each round; resetting the sound in t would remove it from the
      // rounds that follow.
      auto tt = t;
      if (!com_som) tt.botao_revoada->som_erro.reset();
      Estado e = estado_teste();
      e.CurGameType = static_cast<std::int16_t>(tipo);
      e.colonia_preta.CastePop[3] = 5;
      EXPECT_FALSE(qu::armar_revoada(e, tt));
      std::vector<Evento> esperado;
      // The error sound comes before the banner. Without a configured sound the banner is sent
      // alone.
      if (com_som) esperado.push_back(Evento::som(12));
      esperado.push_back(mf::evento(b.faixa_so_jogo_completo));
      EXPECT_EQ(e.eventos, esperado);
      EXPECT_EQ(e.colonia_preta.FlyAway, 0);
    }
  }
  struct Caso {
    const char* nome;
    std::array<std::int16_t, 6> castas;
    std::int16_t tipo_amarela;
    bool arma;
  };
  // The counts of castes 3 and 4 are added with their signs, so 3 and -3 make 0. A total of 1 is
  // enough when MeType is not in tipos_amarela but too little when it is; a total of 2 is enough
  // even then.
  const Caso casos[] = {
      {"um reprodutor, amarela listada", {0, 0, 0, 1, 0, 0}, 96, false},
      {"um reprodutor, outra listada", {0, 0, 0, 0, 1, 0}, -5, false},
      {"um reprodutor, amarela nao listada", {0, 0, 0, 1, 0, 0}, 8, true},
      {"dois reprodutores, amarela listada", {0, 0, 0, 1, 1, 0}, 96, true},
      {"castas nao contadas", {9, 9, 9, 0, 0, 9}, 8, false},
      {"contagens negativas", {0, 0, 0, 3, -3, 0}, 8, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Estado e = estado_teste();
    e.CurGameType = 2;
    e.colonia_preta.CastePop = c.castas;
    e.amarela.MeType = c.tipo_amarela;
    // A value other than 0 shows that a refusal leaves a running count alone, while arming
    // replaces it with 250.
    e.colonia_preta.FlyAway = 3;
    EXPECT_EQ(qu::armar_revoada(e, t), c.arma);
    if (c.arma) {
      EXPECT_EQ(e.colonia_preta.FlyAway, 250);
      EXPECT_EQ(e.eventos, std::vector{mf::evento(b.faixa_armou)});
    } else {
      EXPECT_EQ(e.colonia_preta.FlyAway, 3);
      EXPECT_EQ(e.eventos, (std::vector{Evento::som(12), mf::evento(b.faixa_sem_reprodutores)}));
    }
    // Whether it arms or refuses, the button makes no draw, so pressing it does not shift later
    // random results.
    EXPECT_EQ(e.semente_srand1, estado_teste().semente_srand1);
  }
}

}  // namespace
