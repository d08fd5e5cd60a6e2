// The tick: step order, the 32- and 64-tick rhythms, compaction, census and history timing,
// the yard clocks, determinism, and loading the rules bundle.

#include "rules/regras.hpp"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/passos.hpp"
#include "recursos/recursos.hpp"
#include "rules/rng.hpp"
#include "save/apoio.hpp"

namespace {

using fixture::ler_texto;
using fixture::pasta_data;

namespace regras = engine::rules::regras;
namespace es = engine::rules::estado;
using es::EntradaFormiga;
using es::Estado;

using Modos = std::vector<std::tuple<int, int, std::uint16_t>>;

// The shared recording steps, noting what the tick had done to the state by then: the surface
// step notes whether the mode counters were cleared, then writes `modos` ([colony][mode] =
// value); the strategy step leaves counts the tick must clear before the surface step.
fixture::Passos gravador(Modos modos = {}) {
  // The callback runs inside each recorded step, so a note holds the state as the tick had left it
  // at that moment. Checks made after the tick returns could not tell which step came first.
  return fixture::Passos([modos](fixture::Passos& p, const fixture::ChamadaPasso& c, Estado& e) {
    if (c.passo == "superficie") {
      // The counters are read before `modos` is written below. Swapping the two would make the
      // check see the test's own values instead of what the tick left.
      bool zerados = true;
      for (const auto& t : e.contagem_modos)
        for (auto v : t) zerados = zerados && v == 0;
      p.notas.push_back(fmt::format("superficie zerados={} FlyAway={},{}", zerados,
                                    e.colonia_preta.FlyAway, e.colonia_vermelha.FlyAway));
      for (const auto& [colonia, m, v] : modos)
        e.contagem_modos[static_cast<std::size_t>(colonia)][static_cast<std::size_t>(m)] = v;
    } else if (c.passo == "estrategia") {
      // Any nonzero filler works here: if the tick skipped its clearing, the 9s would survive to
      // the surface step and its note would read zerados=false.
      for (auto& t : e.contagem_modos) t.fill(9);
    } else if (c.passo == "atualizar_mapas") {
      // The history position and the three list counts show, at the time of the map update,
      // whether sampling and compaction have already run.
      p.notas.push_back(fmt::format("mapas({}) HistStart={} listas={},{},{}", c.valor,
                                    e.historico.HistStart, e.ListIndexA, e.ninho_preto.ListIndex,
                                    e.ninho_vermelho.ListIndex));
    } else if (c.passo == "conselhos") {
      p.notas.push_back(fmt::format("conselhos PopT={} HistStart={}", e.colonia_preta.PopT,
                                    e.historico.HistStart));
    }
  });
}

// Expected order when the new Cycle is odd. "conselhos" closes every ordinary tick, so on a
// 64-tick boundary it shows up twice: once ahead of these steps and once at their end.
const std::vector<std::string> PASSOS_IMPAR = {
    "quintal",    "agua",     "formigas_leao", "aranha",  "lagarta",        "estrategia",
    "superficie", "ninho(0)", "ninho(1)",      "amarela", "lider_vermelha", "movimento_amarela",
    "conselhos"};

// When the new Cycle is even the sequence is the same without "lagarta". Deriving it from the odd
// list keeps the two from drifting apart.
std::vector<std::string> passos_par() {
  auto v = PASSOS_IMPAR;
  std::erase(v, std::string("lagarta"));
  return v;
}

// `a` is taken by value and extended in place, so the lists passed in by the case tables stay
// unchanged.
std::vector<std::string> junto(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The tick advances Cycle before it picks its work, so a test that wants the work of cycle 64 has
// to start from 63.
Estado estado_com_ciclo(std::int16_t ciclo) {
  Estado e = Estado::novo();
  e.Cycle = ciclo;
  return e;
}

// `t` becomes the entry's T, where 0 marks a free slot. The cast on x + 1 is required: the sum is
// an int, and braces reject a narrowing conversion. An x of 255 therefore gives 0 in the second
// field.
EntradaFormiga formiga(std::uint8_t x, std::uint8_t t) {
  return {x, static_cast<std::uint8_t>(x + 1), 2, t, 7};
}

// ---------------------------------------------------------------------------------------------
// Step order and the rhythm

TEST(Tick, OrdemDosPassosPorCiclo) {
  // `antes` is Cycle before the tick and `depois` after it. The boundary work follows `depois`: 32
  // past a multiple of 128 updates maps(1), 96 past it maps(2), and a multiple of 64 runs the
  // advice and maps(0). All of it comes ahead of the ordinary steps.
  struct Caso {
    std::int16_t antes;
    std::int16_t depois;
    std::vector<std::string> chamadas;
  };
  // FoodA 0 and NextFeed 0: no food is dropped (strictly below only).
  const Caso casos[] = {
      {0, 1, PASSOS_IMPAR},
      {1, 2, passos_par()},
      {31, 32, junto({"atualizar_mapas(1)"}, passos_par())},
      {63, 64, junto({"conselhos", "atualizar_mapas(0)"}, passos_par())},
      {95, 96, junto({"atualizar_mapas(2)"}, passos_par())},
      {127, 128, junto({"conselhos", "atualizar_mapas(0)"}, passos_par())},
      {4095, 4096, junto({"conselhos", "atualizar_mapas(0)"}, passos_par())},
      {4096, 0, junto({"conselhos", "atualizar_mapas(0)"}, passos_par())},
      {-1, 0, junto({"conselhos", "atualizar_mapas(0)"}, passos_par())},
      // 16-bit wrap to -32768, which is below 4097 and a phase-0 boundary.
      {32767, -32768, junto({"conselhos", "atualizar_mapas(0)"}, passos_par())},
      {-100, -99, PASSOS_IMPAR},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.antes);
    Estado e = estado_com_ciclo(c.antes);
    // The recorder is made anew for each case because its call list keeps growing from tick to
    // tick.
    auto g = gravador();
    regras::tick(g, e);
    EXPECT_EQ(e.Cycle, c.depois);
    // Comparing the whole sequence catches a step that is missing, repeated or moved, not just one
    // that is absent.
    EXPECT_EQ(g.chamadas, c.chamadas);
  }
}

// Cycle takes the values 0 to 4096, so 4097 ticks bring it back to 0 while GameTime carries on.
// The multiples of 128 from 128 to 4096 are 32, and the final 0 makes 33.
TEST(Tick, CicloPercorre4097Valores) {
  Estado e = Estado::novo();
  auto g = gravador();
  int fases_0 = 0;
  for (int i = 0; i < 4097; ++i) {
    regras::tick(g, e);
    if (e.Cycle % 128 == 0) ++fases_0;
  }
  EXPECT_EQ(e.Cycle, 0);
  EXPECT_EQ(e.GameTime, 4097u);
  EXPECT_EQ(fases_0, 33);  // 128, 256, ..., 4096 and 0
}

// GameTime is an unsigned 32-bit count, so the tick after 0xFFFFFFFF is 0; code comparing times
// has to expect that.
TEST(Tick, GameTimeDaAVolta) {
  Estado e = Estado::novo();
  e.GameTime = 0xFFFFFFFFu;
  auto g = gravador();
  regras::tick(g, e);
  EXPECT_EQ(e.GameTime, 0u);
}

// Follows one phase-0 tick through its notes. Compaction drops the free slot 0, leaving a count of
// 1; the census then finds one black ant; the advice sees PopT=1 with HistStart still 5; the
// sample goes to position 5 and moves HistStart to 6 before the maps are updated.
TEST(Tick, CensoAntesDosConselhosEHistoricoDepois) {
  Estado e = estado_com_ciclo(127);  // phase 0: compaction, census, advice, history, maps
  e.ListA[0] = formiga(1, 0);
  e.ListA[1] = formiga(2, 1 << 3);  // a black worker of group 1
  e.ListIndexA = 2;
  e.historico.HistStart = 5;
  auto g = gravador();
  regras::tick(g, e);
  // Must be fatal: the next lines index the notes, and reading past the end of the vector would be
  // undefined behaviour.
  ASSERT_GE(g.notas.size(), 2u);
  EXPECT_EQ(g.notas[0], "conselhos PopT=1 HistStart=5");
  EXPECT_EQ(g.notas[1], "mapas(0) HistStart=6 listas=1,0,0");
  EXPECT_EQ(e.historico.H_BPop[5], 1);
}

TEST(Tick, CompactaUmaListaPorFase) {
  // Compaction is spread over the 128-tick round: Cycle 128 takes the yard, 32 the black nest and
  // 96 the red nest. Cycle 64 does its other work but compacts nothing, and neither does an
  // ordinary tick such as 6.
  struct Caso {
    std::int16_t antes;
    int lista;  // 0 yard, 1 black nest, 2 red nest, -1 none
  };
  const Caso casos[] = {{127, 0}, {31, 1}, {63, -1}, {95, 2}, {5, -1}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.antes);
    Estado e = estado_com_ciclo(c.antes);
    // Each list gets a free slot followed by a live one, so compacting it lowers its count from 2
    // to 1 and leaving it alone keeps 2.
    for (auto* l : {&e.ListA, &e.ninho_preto.List, &e.ninho_vermelho.List}) {
      (*l)[0] = {};
      (*l)[1] = formiga(3, 8);
    }
    e.ListIndexA = e.ninho_preto.ListIndex = e.ninho_vermelho.ListIndex = 2;
    auto g = gravador();
    regras::tick(g, e);
    const std::int16_t contagens[] = {e.ListIndexA, e.ninho_preto.ListIndex,
                                      e.ninho_vermelho.ListIndex};
    // All three counts are checked in every case, so compacting an extra list fails just as
    // missing the right one does.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(contagens[i], i == c.lista ? 1 : 2) << i;
  }
}

// ---------------------------------------------------------------------------------------------
// Health, food and the 64-tick work

TEST(Tick, SaudeDecaiACada64) {
  // Health loses 1 at each 64-tick boundary and stops at 0. Negative values are raised to 0, and
  // -32768 must get there too instead of wrapping to 32767. AlwaysHealthy shields the black colony
  // alone: with 10 and 10 the result is 10 and 9.
  struct Caso {
    std::int16_t sempre_saudavel;
    std::int16_t preta;
    std::int16_t vermelha;
    std::int16_t preta_depois;
    std::int16_t vermelha_depois;
  };
  const Caso casos[] = {
      {0, 10, 10, 9, 9}, {0, 1, 1, 0, 0},    {0, 0, 0, 0, 0},
      {0, -5, -5, 0, 0}, {1, 10, 10, 10, 9}, {0, -32768, -32768, 0, 0},
  };
  for (const auto& c : casos) {
    // Starting at 63 makes this single tick land on 64, where the decay happens.
    Estado e = estado_com_ciclo(63);
    e.AlwaysHealthy = c.sempre_saudavel;
    e.colonia_preta.Health = c.preta;
    e.colonia_vermelha.Health = c.vermelha;
    auto g = gravador();
    regras::tick(g, e);
    EXPECT_EQ(e.colonia_preta.Health, c.preta_depois) << c.preta;
    EXPECT_EQ(e.colonia_vermelha.Health, c.vermelha_depois) << c.vermelha;
  }
  // Off the 64-tick boundary nothing decays.
  Estado e = estado_com_ciclo(31);
  e.colonia_preta.Health = 10;
  auto g = gravador();
  regras::tick(g, e);
  EXPECT_EQ(e.colonia_preta.Health, 10);
}

TEST(Tick, ComidaAutomatica) {
  // Food is dropped when FoodA is strictly below NextFeed: 10 against 11 drops, 11 against 11 does
  // not. Game type 3 gets no automatic food, even at 0 against 50.
  struct Caso {
    std::int16_t tipo_jogo;
    std::int16_t comida;
    std::int16_t proxima;
    bool espalha;
  };
  const Caso casos[] = {
      {1, 10, 11, true},  {2, -3, 0, true},   {0, 10, 11, true},
      {1, 11, 11, false}, {1, 12, 11, false}, {3, 0, 50, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(fmt::format("{} {} {}", c.tipo_jogo, c.comida, c.proxima));
    Estado e = estado_com_ciclo(4095);
    e.CurGameType = c.tipo_jogo;
    e.FoodA = c.comida;
    e.NextFeed = c.proxima;
    // A known seed word lets the test repeat the tick's draw and predict the new NextFeed exactly.
    e.semente_srand1 = 0x1234;
    auto g = gravador();
    regras::tick(g, e);
    ASSERT_FALSE(g.chamadas.empty());
    // The drop comes ahead of every other recorded step, so looking at the first call is enough to
    // tell whether it happened.
    EXPECT_EQ(g.chamadas[0] == "espalhar_comida(150,true)", c.espalha);
    // A separate copy of the seed word, advanced by the same draw the tick should make. SRand1
    // changes the word it is given, so the copy moves on when food is dropped and stays 0x1234
    // otherwise.
    std::uint16_t palavra = 0x1234;
    const auto proxima =
        c.espalha ? static_cast<std::int16_t>(engine::rules::rng::SRand1(palavra, 50) + 1)
                  : c.proxima;
    EXPECT_EQ(e.NextFeed, proxima);
    // Checks the number of draws as well as the value. A draw made without a food drop would shift
    // every later random result of the game.
    EXPECT_EQ(e.semente_srand1, palavra);
    if (c.espalha) {
      EXPECT_GE(e.NextFeed, 1);
      EXPECT_LE(e.NextFeed, 50);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Mode counters, flights, leader, game over and the per-tick flags

TEST(Tick, ContadoresDeModoEVoo) {
  // The new Cycle is 3, away from any 32-tick boundary, so what is tested here happens on ordinary
  // ticks too.
  Estado e = estado_com_ciclo(2);
  e.colonia_preta.FlyAway = 3;
  e.colonia_vermelha.FlyAway = 0;
  // Leftovers of 7 prove that the six totals are rewritten each time and not added to.
  e.colonia_preta.ModePop = {7, 7, 7, 7, 7, 7};
  // The expected black totals come from modes 2+3 = 5, 4+5 = 41, 1 = 5, 7 = 8, 12 = 4 and 6 = 6,
  // in that order. Mode 0 is given 99 and must not appear in any of them.
  const Modos modos = {{0, 1, 5}, {0, 2, 2},  {0, 3, 3},  {0, 4, 1},      {0, 5, 40},    {0, 6, 6},
                       {0, 7, 8}, {0, 12, 4}, {0, 0, 99}, {1, 2, 0xFFFF}, {1, 3, 0xFFFF}};
  auto g = gravador(modos);
  regras::tick(g, e);
  ASSERT_FALSE(g.notas.empty());
  // The note was taken in the surface step, so the flight countdown has already run by then: 3
  // became 2, while 0 stayed 0 instead of going negative.
  EXPECT_EQ(g.notas[0], "superficie zerados=true FlyAway=2,0");
  EXPECT_EQ(e.colonia_preta.ModePop, (std::array<std::int16_t, 6>{5, 41, 5, 8, 4, 6}));
  // Counters read as signed 16-bit values: -1 + -1.
  EXPECT_EQ(e.colonia_vermelha.ModePop, (std::array<std::int16_t, 6>{-2, 0, 0, 0, 0, 0}));
}

TEST(Tick, LiderVermelhaSoSemVermelhaNoModo19) {
  // The surface step writes the counters and the leader step depends on them later in the same
  // tick. It runs while the red mode-19 counter is not above zero as a signed value; 0x8000 reads
  // as -32768, so the leader still runs.
  struct Caso {
    std::vector<std::tuple<int, int, std::uint16_t>> modos;
    bool roda;
  };
  const Caso casos[] = {
      {{}, true},
      {{{1, 19, 1}}, false},
      {{{1, 19, 3}}, false},
      {{{0, 19, 1}}, true},       // a black ant in mode 19 does not count
      {{{1, 19, 0x8000}}, true},  // negative as a signed counter
  };
  for (const auto& c : casos) {
    Estado e = estado_com_ciclo(2);
    auto g = gravador(c.modos);
    regras::tick(g, e);
    EXPECT_EQ(std::ranges::count(g.chamadas, std::string("lider_vermelha")), c.roda ? 1 : 0);
  }
}

// The tick appends one event for as long as IsGameOver is set and does not empty the queue itself,
// so after three ticks there are three events. Whoever drives the tick has to drain them.
TEST(Tick, FimDeJogoEmpurraUmEventoPorTick) {
  Estado e = Estado::novo();
  e.IsGameOver = 1;
  auto g = gravador();
  for (int i = 1; i <= 3; ++i) {
    regras::tick(g, e);
    ASSERT_EQ(e.eventos.size(), static_cast<std::size_t>(i));
    EXPECT_TRUE(e.eventos.back().de_tipo(es::TipoEvento::fim_de_jogo));
  }
  // A live game must gain no event, yet its state is still marked as changed by the tick.
  Estado vivo = Estado::novo();
  regras::tick(g, vivo);
  EXPECT_TRUE(vivo.eventos.empty());
  EXPECT_TRUE(vivo.alterado);
}

TEST(Tick, SillyLimpaOsFalantes) {
  // The option works on the exact value 1. A 2 leaves the speakers as they were, so a plain
  // nonzero test would break this case.
  for (const int silly : {0, 1, 2}) {
    Estado e = Estado::novo();
    e.OptionStates[5] = static_cast<std::int16_t>(silly);
    e.baloes.falante_pendente.fill({4, 5});
    e.baloes.estado_falante.fill(1);
    auto g = gravador();
    regras::tick(g, e);
    const bool limpou = silly == 1;
    // Cleared means the point (-1, -1) for a pending speaker and 0 for a speaker's state; the two
    // arrays do not share one empty value.
    EXPECT_EQ(e.baloes.falante_pendente[3], (limpou ? es::Ponto{-1, -1} : es::Ponto{4, 5}));
    EXPECT_EQ(e.baloes.estado_falante[0], limpou ? 0 : 1);
  }
}

TEST(Tick, ContextoDoTick) {
  // Holds a copy taken during the yard step. The context changes again before the tick returns, so
  // looking at it afterwards would miss no_tick being true.
  std::optional<Estado::ContextoTick> visto;
  fixture::Passos s([&visto](fixture::Passos&, const fixture::ChamadaPasso& c, Estado& e) {
    if (c.passo == "quintal") visto = e.contexto_tick;
  });
  Estado e = Estado::novo();
  e.vista_mapa.MapPnt = {12, 34};
  e.vista_mapa.MapPlane = 2;
  regras::tick(s, e);
  EXPECT_FALSE(visto.has_value());  // none attached: none made
  EXPECT_FALSE(e.contexto_tick.has_value());

  e.contexto_tick = Estado::ContextoTick{};
  // A leftover total shows that the tick resets an attached context before its steps run.
  e.contexto_tick->total = 77;
  regras::tick(s, e);
  ASSERT_TRUE(visto.has_value());
  EXPECT_TRUE(visto->no_tick);
  EXPECT_EQ(visto->ponto_mapa, (es::Ponto{12, 34}));
  EXPECT_EQ(visto->plano_mapa, 2);
  EXPECT_EQ(visto->total, 0u);
  ASSERT_TRUE(e.contexto_tick.has_value());
  // The context stays attached after the tick, but its flag is lowered again, so code running
  // between ticks can tell that it is outside one.
  EXPECT_FALSE(e.contexto_tick->no_tick);
}

// ---------------------------------------------------------------------------------------------
// Compaction and history

TEST(Compactar, ExemploESlotsDepoisDaContagem) {
  // Live entries slide down over the free ones and keep their order: x, free, y, free, z with a
  // count of 5 becomes x, y, z with a count of 3.
  std::vector<EntradaFormiga> l(8);
  const EntradaFormiga x = formiga(1, 8), y = formiga(2, 0x90), z = formiga(3, 1);
  l[0] = x;
  l[1] = formiga(9, 0);
  l[2] = y;
  l[3] = formiga(8, 0);
  l[4] = z;
  l[5] = formiga(7, 5);  // past the count: untouched
  const auto antes = l;
  std::int16_t n = 5;
  regras::compactar_lista(l, n);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(l[0], x);
  EXPECT_EQ(l[1], y);
  EXPECT_EQ(l[2], z);
  // Slots from the new count onwards keep their old contents, so z is now in both slot 2 and slot
  // 4. The count alone says where the list ends; readers must not scan beyond it.
  for (std::size_t i = 3; i < l.size(); ++i) EXPECT_EQ(l[i], antes[i]) << i;
}

TEST(Compactar, ContagensForaDaLista) {
  // The new count is the old one minus the free slots found, and the scan stops at the end of the
  // list. A count of 100 over four slots with two free gives 98, not 2, and a negative count is
  // left as it is.
  struct Caso {
    std::int16_t contagem;
    std::int16_t depois;
  };
  // Four slots: live, free, live, free.
  const Caso casos[] = {{-7, -7}, {0, 0}, {1, 1}, {2, 1}, {4, 2}, {100, 98}, {32767, 32765}};
  for (const auto& c : casos) {
    std::vector<EntradaFormiga> l = {formiga(1, 8), {}, formiga(2, 8), {}};
    std::int16_t n = c.contagem;
    regras::compactar_lista(l, n);
    EXPECT_EQ(n, c.depois) << c.contagem;
  }
}

TEST(Historico, AmostraEAnel) {
  Estado e = Estado::novo();
  e.colonia_preta.PopT = 11;
  e.colonia_vermelha.PopT = 12;
  e.colonia_preta.Food = 13;
  e.colonia_vermelha.Food = 14;
  e.colonia_preta.Health = 15;
  e.colonia_vermelha.Health = 16;
  e.FoodA = 17;
  // The three death totals are wider than the 16-bit history and keep their low 16 bits: 0x12345
  // is stored as 0x2345, 0x1FFFF as -1 and 70000 as 4464.
  e.colonia_preta.AntsExpired = 0x12345;
  e.colonia_preta.AntsEaten = 0x1FFFF;
  e.colonia_preta.AntsKilled = 70000;
  e.historico.HistStart = 64 + 63;  // read masked: position 63
  regras::amostrar_historico(e);
  const auto& h = e.historico;
  EXPECT_EQ(h.H_BPop[63], 11);
  EXPECT_EQ(h.H_RPop[63], 12);
  EXPECT_EQ(h.H_BFood[63], 13);
  EXPECT_EQ(h.H_RFood[63], 14);
  EXPECT_EQ(h.H_BHeal[63], 15);
  EXPECT_EQ(h.H_RHeal[63], 16);
  EXPECT_EQ(h.H_FoodA[63], 17);
  EXPECT_EQ(h.H_ADead[63], 0x2345);
  EXPECT_EQ(h.H_PDead[63], -1);
  EXPECT_EQ(h.H_FDead[63], static_cast<std::int16_t>(70000 - 65536));
  // Position 63 is the last of the ring, so the next one is 0; the stored value comes back masked
  // even though it started at 127.
  EXPECT_EQ(h.HistStart, 0);
  EXPECT_EQ(h.HistCnt, 1);

  // With 201 samples taken, HistCnt has stopped at 63 while the position keeps turning: 200
  // further samples from 0 end at 8.
  for (int i = 0; i < 200; ++i) regras::amostrar_historico(e);
  EXPECT_EQ(e.historico.HistCnt, 63);
  EXPECT_EQ(e.historico.HistStart, 200 % 64);

  // Masked with 63, -1 is also position 63, so the sample stays inside the arrays and the position
  // moves on to 0.
  e.historico.HistStart = -1;  // a saved game's odd value
  regras::amostrar_historico(e);
  EXPECT_EQ(e.historico.HistStart, 0);
}

TEST(Historico, UmaAmostraACada64Ticks) {
  Estado e = Estado::novo();
  auto g = gravador();
  // These 4480 ticks cross the wrap of Cycle. The first 4096 give 64 samples, the tick that
  // returns Cycle to 0 gives one more, and the remaining 383 give five, at 64 to 320. That makes
  // 70, which leaves the ring at 6.
  for (int i = 0; i < 64 * 70; ++i) regras::tick(g, e);
  EXPECT_EQ(e.historico.HistCnt, 63);
  EXPECT_EQ(e.historico.HistStart, 70 % 64);
}

// ---------------------------------------------------------------------------------------------
// The yard step's clocks

TEST(Relogios, PreferenciaDosRelogios) {
  // The tick clock is `periodos` when nonzero, else GameTime, and ignores the session clock. The
  // fine clock prefers the session clock, then `periodos`, then GameTime times the factor: 10 × 3
  // = 30. In the last case the product keeps its low 32 bits, which happen to equal the GameTime
  // given.
  struct Caso {
    std::optional<std::uint32_t> sessao;
    std::uint32_t periodos;
    std::uint32_t game_time;
    std::uint32_t tick;
    std::uint32_t fino;
  };
  const Caso casos[] = {
      {std::nullopt, 0, 10, 10, 30},
      {std::nullopt, 7, 10, 7, 7},
      {500, 7, 10, 7, 500},
      {500, 0, 10, 10, 500},
      {std::nullopt, 0, 0x80000000u, 0x80000000u, 0x80000000u},  // × 3 wraps
  };
  for (const auto& c : casos) {
    Estado e = Estado::novo();
    e.relogio = c.sessao;
    e.periodos = c.periodos;
    e.GameTime = c.game_time;
    EXPECT_EQ(regras::relogio_tick(e), c.tick);
    EXPECT_EQ(regras::relogio_fino(e, 3), c.fino);
  }
}

TEST(Relogios, RecuarTemporizadores) {
  // The delays are all different so that each limit can be recognised in the results: 250 + 100
  // gives the 350 used for the dog, and the larger bird delay gives 40.
  const regras::AtrasosQuintal a{.mac_por_tick = 2,
                                 .gato_atraso = 100,
                                 .gato_atraso_fugiu = 300,
                                 .latido_atraso = 250,
                                 .latido_sorteio = 100,
                                 .passaro_atraso = 40,
                                 .passaro_atraso_saiu = 20};
  // A timer too far ahead is pulled back to its own clock; one within reach, or already past, is
  // kept. The dog's 451 exceeds 100 + 350 and becomes 100, while -5 stays. The bird's 90 equals 50
  // + 40 and stays, while 91 becomes 50. The bird uses the tick clock, so it is pulled back even
  // when the cat and dog are not.
  struct Caso {
    std::optional<std::uint32_t> sessao;
    std::uint32_t periodos;
    std::int32_t gato, latido, passaro;
    std::int32_t gato_depois, latido_depois, passaro_depois;
  };
  // GameTime 50: fine clock 100, L = 350, tick clock 50, bird limit 40.
  const Caso casos[] = {
      {std::nullopt, 0, 450, 451, 90, 450, 100, 90},
      {std::nullopt, 0, 100000, -5, 91, 100, -5, 50},
      {std::nullopt, 8, 100000, 100000, 100000, 100000, 100000, 8},  // pacing: cat and dog kept
      {1000, 0, 100000, 100000, 100000, 100000, 100000, 50},         // session clock likewise
  };
  for (const auto& c : casos) {
    Estado e = Estado::novo();
    e.GameTime = 50;
    e.relogio = c.sessao;
    e.periodos = c.periodos;
    e.animais.CatDelay = c.gato;
    e.animais.DogBarkDelay = c.latido;
    e.animais.BirdDelay = c.passaro;
    regras::recuar_temporizadores(e, a);
    EXPECT_EQ(e.animais.CatDelay, c.gato_depois) << c.gato;
    EXPECT_EQ(e.animais.DogBarkDelay, c.latido_depois) << c.latido;
    EXPECT_EQ(e.animais.BirdDelay, c.passaro_depois) << c.passaro;
  }
}

// ---------------------------------------------------------------------------------------------
// Determinism: toy steps that draw from the state's generators and churn the lists.

void mexer(Estado& e, std::uint16_t n) {
  // One draw decides both whether an ant is added and what it looks like, so any change in the
  // random sequence soon shows up in the list.
  const std::uint16_t r = e.SRand1(1000);
  if (r < 5 * n && e.ListIndexA < 1000) {
    // r is below 10 here, as n is at most 2, so the type lies between 1 and 10 and can never be
    // the 0 of a free slot.
    e.ListA[static_cast<std::size_t>(e.ListIndexA)] =
        formiga(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(1 + r % 200));
    ++e.ListIndexA;
  }
  const auto vivos = es::em_uso(e.ListA.size(), e.ListIndexA);
  // The count is tested first: it prevents a modulo by zero, and with an empty list no RRand draw
  // is made. Zeroing T leaves a hole for the tick's compaction to close later.
  if (vivos > 0 && e.RRand(3) == 0) e.ListA[static_cast<std::size_t>(r) % vivos].T = 0;
}

// Steps not named here do nothing. Those that are named change state the tick itself works on,
// such as food, mode counters and list counts, so its own branches vary with the seed.
void brincar(fixture::Passos&, const fixture::ChamadaPasso& c, Estado& e) {
  const std::string_view p = c.passo;
  if (p == "quintal" || p == "lagarta") {
    mexer(e, 1);
  } else if (p == "formigas_leao") {
    mexer(e, 2);
  } else if (p == "agua") {
    // Subtracting 1 lets food fall as well as rise, so it can drop below NextFeed again and
    // trigger further feeding.
    e.FoodA = static_cast<std::int16_t>(e.FoodA + e.RRand(3) - 1);
  } else if (p == "superficie") {
    // The counters have been cleared by the tick just before, so this counts from zero. Holes with
    // T 0 are skipped, and the remainder by 20 keeps the mode index between 0 and 19.
    for (const auto& f : es::formigas_em_uso(e.ListA, e.ListIndexA))
      if (f.T != 0) ++e.contagem_modos[es::e_vermelha(f.T) ? 1 : 0][f.M % 20];
  } else if (p == "espalhar_comida") {
    e.FoodA = static_cast<std::int16_t>(e.FoodA + c.valor / 10);
  } else if (p == "lider_vermelha") {
    e.colonia_vermelha.Food = static_cast<std::int16_t>(e.colonia_vermelha.Food + 1);
  } else if (p == "ninho") {
    const auto colonia = static_cast<std::uint8_t>(c.valor);
    auto& n = e.ninho(colonia);
    // The cap is tested before drawing, so a full nest uses no random number. The postfix
    // increment writes at the old count, which is the first slot past the entries in use.
    if (n.ListIndex < 500 && e.SRand1(4) == 0)
      n.List[static_cast<std::size_t>(n.ListIndex++)] =
          formiga(static_cast<std::uint8_t>(e.GameTime), colonia == 0 ? 8 : 0x88);
    // The draw needs a count above zero, and it picks a slot below that count. The slot may
    // already be free, in which case nothing changes.
    if (n.ListIndex > 0 && e.SRand1(5) == 0)
      n.List[e.SRand1(static_cast<std::uint16_t>(n.ListIndex))].T = 0;
  }
}

TEST(Tick, DeterministaEmMuitosTicks) {
  // Plays a whole game from one seed and returns its save image, so the comparison covers
  // everything the save format stores and not a few chosen fields.
  auto rodar = [](std::uint16_t semente) {
    Estado e = Estado::novo();
    const auto p = engine::rules::rng::semear(semente);
    // Both generator words come from the same seed; leaving one unset would make part of the draws
    // the same for different seeds.
    e.semente_srand1 = p.srand1;
    e.semente_rrand = p.rrand;
    e.CurGameType = 2;
    e.NextFeed = 20;
    fixture::Passos b(brincar);
    b.gravar = false;
    // Ten thousand ticks take Cycle through its 4097 values more than twice, so every phase and
    // the wrap itself are included.
    for (int i = 0; i < 10000; ++i) regras::tick(b, e);
    auto img = e.gravar_save(apoio::layout_padrao());
    EXPECT_TRUE(img.has_value()) << img.error();
    return std::vector<std::uint8_t>(img->bytes().begin(), img->bytes().end());
  };
  const auto a = rodar(1234);
  EXPECT_EQ(a, rodar(1234));
  // Guards against an empty success: if the steps ignored the seed, the equality above would hold
  // without proving anything.
  EXPECT_NE(a, rodar(4321));
}

// A rules bundle built in code, never loaded, is safe to tick: its records' defaults pass the
// checks that loading makes (no zero divisor of a random draw).
TEST(Tick, RegrasPadraoNaoDividemPorZero) {
  for (const std::int16_t tipo : {std::int16_t{1}, std::int16_t{2}, std::int16_t{3}}) {
    SCOPED_TRACE(fmt::format("kind {}", tipo));
    auto jogo = fixture::jogo_novo(tipo, 7);
    ASSERT_TRUE(jogo) << jogo.error();
    // The bundle itself serves as the tick's step object, in the place where the other tests pass
    // a recorder, so the real rules run here with their default values.
    regras::Regras padrao;
    Estado& e = jogo->estado;
    for (int i = 0; i < 2000; ++i) {
      regras::tick(padrao, e);
      // The tick leaves its events queued, so they are emptied each time to keep the queue from
      // growing over 2000 ticks.
      e.eventos.clear();
    }
    EXPECT_EQ(e.GameTime, 2000u);
  }
}

// ---------------------------------------------------------------------------------------------
// The rules bundle

engine::Resultado<regras::Regras> carregar(const fixture::Instalacao& inst) {
  // The resource hub lives for this call alone. A failure to open it is passed on as the same kind
  // of error that loading gives, so the tests read both in one way.
  auto hub = inst.recursos();
  if (!hub) return engine::falha(std::move(hub.error()));
  return regras::carregar(*hub);
}

TEST(Carregar, TabelasDistribuidasComEstadoInicialVazio) {
  fixture::Instalacao inst;
  inst.dado("comum.json", ler_texto(pasta_data() / "comum.json"));
  inst.dado("quintal.json", ler_texto(pasta_data() / "quintal.json"));
  inst.dado("inimigos.json", ler_texto(pasta_data() / "inimigos.json"));
  inst.dado("superficie.json", ler_texto(pasta_data() / "superficie.json"));
  inst.dado("feromonios.json", ler_texto(pasta_data() / "feromonios.json"));
  inst.dado("ninho.json", ler_texto(pasta_data() / "ninho.json"));
  inst.dado("amarela.json", ler_texto(pasta_data() / "amarela.json"));
  inst.dado("baloes.json", ler_texto(pasta_data() / "baloes.json"));
  auto r = carregar(inst);
  ASSERT_TRUE(r.has_value()) << r.error();
  // The loaded tables must equal the built-in ones, so an edit to a data file without the matching
  // change in code, or the reverse, fails here.
  EXPECT_EQ(r->amarela_tabelas, engine::rules::amarela::tabelas_embutidas());
  EXPECT_EQ(r->quintal_tabelas, fixture::regras_embutidas().quintal_tabelas);
  EXPECT_EQ(r->ninho_tabelas, fixture::regras_embutidas().ninho_tabelas);
  EXPECT_EQ(r->inimigos_tabelas, fixture::regras_embutidas().inimigos_tabelas);
  EXPECT_EQ(r->superficie_tabelas, fixture::regras_embutidas().superficie_tabelas);
  EXPECT_EQ(r->marca_licao, regras::MarcaLicao{});
  EXPECT_TRUE(r->janelas_na_frente.empty());

  // Ticking once shows that the loaded bundle can be used directly as the step object.
  Estado e = estado_com_ciclo(2);
  regras::tick(*r, e);
  EXPECT_EQ(e.Cycle, 3);
}

TEST(Carregar, ErroDoCarregadorSemAlteracao) {
  fixture::Instalacao inst;
  inst.dado("comum.json", ler_texto(pasta_data() / "comum.json"));
  inst.dado("quintal.json", ler_texto(pasta_data() / "quintal.json"));
  inst.dado("inimigos.json", ler_texto(pasta_data() / "inimigos.json"));
  inst.dado("superficie.json", ler_texto(pasta_data() / "superficie.json"));
  inst.dado("feromonios.json", ler_texto(pasta_data() / "feromonios.json"));
  inst.dado("ninho.json", ler_texto(pasta_data() / "ninho.json"));
  // Valid JSON of the wrong type. The message must come through word for word with the file name
  // in front. No baloes.json is needed, since loading stops at this file.
  inst.dado("amarela.json", R"({"regras": 1})");
  auto r = carregar(inst);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(),
            "amarela.json: invalid type: integer `1`, expected struct ConstantesAmarela");

  fixture::Instalacao sem;
  sem.dado("comum.json", ler_texto(pasta_data() / "comum.json"));
  sem.dado("quintal.json", ler_texto(pasta_data() / "quintal.json"));
  sem.dado("inimigos.json", ler_texto(pasta_data() / "inimigos.json"));
  sem.dado("superficie.json", ler_texto(pasta_data() / "superficie.json"));
  sem.dado("feromonios.json", ler_texto(pasta_data() / "feromonios.json"));
  sem.dado("ninho.json", ler_texto(pasta_data() / "ninho.json"));
  auto s = carregar(sem);
  ASSERT_FALSE(s.has_value());
  // The comparison is by ending, which leaves whatever stands in front of the file name free.
  EXPECT_TRUE(s.error().ends_with("amarela.json: data file not found")) << s.error();

  // The nest tables load after the scent tables and before the yellow ant's.
  fixture::Instalacao ninho;
  ninho.dado("comum.json", ler_texto(pasta_data() / "comum.json"));
  ninho.dado("quintal.json", ler_texto(pasta_data() / "quintal.json"));
  ninho.dado("inimigos.json", ler_texto(pasta_data() / "inimigos.json"));
  ninho.dado("superficie.json", ler_texto(pasta_data() / "superficie.json"));
  ninho.dado("feromonios.json", ler_texto(pasta_data() / "feromonios.json"));
  ninho.dado("ninho.json",
             R"({"castas_vermelhas": [], "vitoria_vermelha": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})");
  // This file is broken as well, on purpose: with two bad files the error names the one read
  // first, and that proves the order.
  ninho.dado("amarela.json", R"({"regras": 1})");
  auto n = carregar(ninho);
  ASSERT_FALSE(n.has_value());
  EXPECT_EQ(n.error(),
            "ninho.json: modos_operaria, modos_soldado and castas_vermelhas need at least one row");
}

}  // namespace
