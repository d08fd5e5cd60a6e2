// The yard's bird, cat and dog and the rain trigger on small hand-built states: when each animal
// comes and leaves, the bird's toll on the swarms, the cat's flight from the dog, the dog's
// directions, edges and barks, and the rain's count-down and its two ways to start. Draws are
// counted on the generators' words.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "fixture/passos.hpp"
#include "fixture/sorteio.hpp"
#include "rules/estado/estado.hpp"
#include "rules/quintal/quintal.hpp"
#include "rules/rng.hpp"

namespace {

namespace es = engine::rules::estado;
namespace qu = engine::rules::quintal;
namespace rng = engine::rules::rng;
using es::Estado;

// Each test builds a small Estado, calls one of the step functions (passo_passaro, passo_gato,
// passo_cachorro, controlar_chuva) once or over several ticks, and then compares the saved fields,
// the emitted sound events and the generator words. Randomness is steered by searching for a
// starting word whose next draws have the wanted remainders or low bits, so a test depends on the
// exact order in which a step draws. Animal draws advance semente_srand1, while the rain's chances
// and drops advance semente_rrand. The last test drops the hand-made tables and runs the four
// steps together on the shipped ones.
constexpr std::uint16_t SOM_LATIDO_0 = 5;
constexpr std::uint16_t SOM_LATIDO_1 = 6;
constexpr std::uint16_t SOM_CORTADOR = 7;
constexpr std::uint16_t SOM_GATO = 11;
constexpr std::uint16_t SOM_PASSARO = 12;
constexpr std::uint16_t SOM_FUGINDO = 18;

// Dog frames 0..53: no bark unless a test moves them to 100.
qu::TabelasQuintal tabelas_teste() {
  qu::TabelasQuintal t;
  // Eight compass directions, starting north and going clockwise. The cat uses 2 (east) and 6
  // (west).
  t.dx8 = {0, 1, 1, 1, 0, -1, -1, -1};
  t.dy8 = {-1, -1, 0, 1, 1, 1, 0, -1};
  // Read with the line below: direction 0 moves (2, -2), 1 moves (3, 0), 2 moves (-2, 2) and 3
  // moves (-3, 0). Directions 4 and 5 are the pauses, so their steps are zero.
  t.cachorro.passo_x = {2, 3, -2, -3, 0, 0};
  t.cachorro.passo_y = {-2, 0, 2, 0, 0, 0};
  // Added to the direction's base frame and indexed by the low two bits of YardCycle: direction 4
  // on cycle 1 gives 40 + 1 = 41.
  t.cachorro.quadro_por_passo = {0, 1, 2, 1};
  t.cachorro.quadro_por_dir = {0, 10, 20, 30, 40, 50};
  t.sons.latidos = {SOM_LATIDO_0, SOM_LATIDO_1};
  t.sons.latido_cortador = SOM_CORTADOR;
  t.sons.gato = SOM_GATO;
  t.sons.passaro = SOM_PASSARO;
  t.sons.gato_fugindo = SOM_FUGINDO;
  auto& r = t.regras;
  // The delays are distinct, so an expected value such as 1601 or 2050 shows which of them was
  // added to the time.
  r.passaro_atraso = 600;
  r.passaro_atraso_saiu = 2000;
  r.gato_atraso = 3300;
  r.gato_atraso_fugiu = 6600;
  r.gato_chance = 4;
  // The tests leave RuleKey at a value other than -1, so no key starts the cat or the rain unless
  // a case sets both sides.
  r.gato_tecla = -1;
  r.latido_atraso = 300;
  r.latido_sorteio = 600;
  r.chuva_tecla = -1;
  r.chuva_chance_1 = 100;
  r.chuva_chance_2 = 50;
  r.chuva_duracao_min = 200;
  r.chuva_duracao_sorteio = 400;
  r.msg_menino_duracao = 220;
  r.msg_menino_limite = 23;
  return t;
}

// A yard on the close view with sounds on (MapMode 0, YardMode 0).
Estado estado_teste(std::uint16_t palavra) {
  Estado e = Estado::novo();
  // The word is the whole state of the animals' generator, so setting it fixes the following
  // draws.
  e.semente_srand1 = palavra;
  return e;
}

// Keeps the order of emission and drops other kinds of event, so comparing with a list checks
// number, order and identity of the sounds at once.
std::vector<std::uint16_t> sons(const Estado& e) {
  std::vector<std::uint16_t> r;
  for (const auto& ev : e.eventos)
    if (ev.tipo == static_cast<std::int16_t>(es::TipoEvento::som)) r.push_back(ev.valor1);
  return r;
}

int sorteios_desde(std::uint16_t antes, const Estado& e) {
  // When the current word cannot be reached from the earlier one the result is -1, which matches
  // no expected count, so the comparison fails rather than passing by chance.
  return fixture::contar_sorteios(antes, e.semente_srand1).value_or(-1);
}

// The first word whose next n draws pass the test.
template <class F>
std::uint16_t palavra(int n, F teste) {
  // The search returns 0 when no word fits. The expectation reports that but does not stop the
  // test, so later failures in the same test may only follow from it.
  const std::uint16_t w = fixture::palavra_onde(n, teste);
  EXPECT_NE(w, 0);
  return w;
}

// ---------------------------------------------------------------------------------------------
// Bird

TEST(QuintalPassaro, SoVemSobreColunasDeCincoEmDianteComEnxame) {
  const auto t = tabelas_teste();
  // Only the first draw is constrained, since it decides whether the bird comes. The second sets
  // its height and is recomputed from the same word in the check below.
  const std::uint16_t par = palavra(2, [](const auto& v) { return v[0] % 2 == 0; });
  struct Caso {
    std::int16_t coluna;
    std::int16_t enxame_b;
    std::int16_t enxame_r;
    std::uint32_t tempo;
    bool vem;
    int sorteios;
    std::int32_t atraso;  // BirdDelay after the tick
  };
  // The order of the checks shows in the draw counts. A time equal to the delay does nothing; past
  // it, the delay is renewed to 1001 + 600 = 1601 even when columns 0 to 4 then stop the bird
  // without a draw. From column 5 on one draw is spent before the swarms matter, and a second only
  // if the bird comes. Negative swarms count as none.
  const Caso casos[] = {
      {0, 5, 5, 1001, false, 0, 1601},   {4, 5, 5, 1001, false, 0, 1601},
      {5, 0, 0, 1001, false, 1, 1601},   {5, 0, 3, 1001, true, 2, 1601},
      {11, 2, 0, 1001, true, 2, 1601},   {5, 5, 5, 1000, false, 0, 1000},
      {5, -4, -1, 1001, false, 1, 1601},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << "column " << c.coluna << " swarms " << c.enxame_b << "/"
                                    << c.enxame_r << " T " << c.tempo);
    Estado e = estado_teste(par);
    e.animais.BirdDelay = 1000;
    e.CurYardPnt = {c.coluna, 3};
    e.colonia_preta.SwarmCnt = c.enxame_b;
    e.colonia_vermelha.SwarmCnt = c.enxame_r;
    qu::passo_passaro(e, t, c.tempo);
    EXPECT_EQ(e.animais.BirdOn, c.vem ? 1 : 0);
    EXPECT_EQ(e.animais.BirdDelay, c.atraso);
    EXPECT_EQ(sorteios_desde(par, e), c.sorteios);
    if (c.vem) {
      // For column 5 this is 140 - 30 + 178 = 288.
      EXPECT_EQ(e.animais.BirdGoalX, 28 * c.coluna - 30 + 178);
      EXPECT_EQ(e.animais.BirdGoalY, 76);
      EXPECT_EQ(e.animais.BirdX, 0);
      // The mask 61 clears bit 1 as well as the high bits, so the starting height lies between 4
      // and 65.
      EXPECT_EQ(e.animais.BirdY, (fixture::sorteios(par, 2)[1] & 61) + 4);
      EXPECT_EQ(e.animais.BirdFrame, 0);
    }
  }
  // An odd draw keeps it away even over a swarm.
  const std::uint16_t impar = palavra(1, [](const auto& v) { return v[0] % 2 == 1; });
  Estado e = estado_teste(impar);
  e.CurYardPnt = {8, 3};
  e.colonia_preta.SwarmCnt = 5;
  qu::passo_passaro(e, t, 1);
  EXPECT_EQ(e.animais.BirdOn, 0);
  EXPECT_EQ(sorteios_desde(impar, e), 1);
}

TEST(QuintalPassaro, TicksAndDelaysMeetIn64Bits) {
  const auto t = tabelas_teste();
  Estado e = estado_teste(1);
  e.CurYardPnt = {2, 0};
  e.animais.BirdDelay = 2'000'000'000;
  // Column 2 keeps the bird away, so only the delay arithmetic is under test.
  qu::passo_passaro(e, t, 3'000'000'000u);  // above the delay, though negative as 32-bit
  // The sum 3,000,000,600 does not fit in 32 signed bits and is stored wrapped, as -1,294,966,696.
  EXPECT_EQ(e.animais.BirdDelay, static_cast<std::int32_t>(3'000'000'600u));
}

TEST(QuintalPassaro, PousoLevaUmOitavoArredondadoParaCima) {
  const auto t = tabelas_teste();
  struct Caso {
    std::int16_t antes;
    std::int16_t depois;
  };
  // The loss is one eighth rounded up: 9 loses 2, while 8 and 1 lose 1. Zero and negative counts
  // stay as they are. For 32767 the loss is 4096; rounding up by adding 7 first gives 32774, which
  // needs more than 16 bits.
  const Caso casos[] = {{9, 7}, {1, 0}, {0, 0}, {8, 7}, {16, 14}, {-3, -3}, {32767, 28671}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.antes);
    Estado e = estado_teste(1);
    e.vista_mapa.MapMode = 1;  // silent: no draw
    auto& a = e.animais;
    a.BirdOn = 1;
    a.BirdGoalX = 300;
    a.BirdGoalY = 80;
    // One step of 16 brings the bird to exactly 300, its goal, and the height already matches, so
    // it lands on this tick.
    a.BirdX = 284;
    a.BirdY = 80;
    // Both colonies get the same numbers, so the test shows the toll falling on the swarm and the
    // queen's storage of each, not only on the first.
    e.colonia_preta.SwarmCnt = c.antes;
    e.colonia_preta.QueenStorage = c.antes;
    e.colonia_vermelha.SwarmCnt = c.antes;
    e.colonia_vermelha.QueenStorage = c.antes;
    qu::passo_passaro(e, t, 5);
    EXPECT_EQ(a.BirdOn, 2);
    EXPECT_EQ(e.colonia_preta.SwarmCnt, c.depois);
    EXPECT_EQ(e.colonia_preta.QueenStorage, c.depois);
    EXPECT_EQ(e.colonia_vermelha.SwarmCnt, c.depois);
    EXPECT_EQ(e.colonia_vermelha.QueenStorage, c.depois);
    EXPECT_EQ(sorteios_desde(1, e), 0);
    EXPECT_TRUE(sons(e).empty());
  }
}

TEST(QuintalPassaro, PousoAudivelCantaNumSorteioPar) {
  const auto t = tabelas_teste();
  for (const bool canta : {true, false}) {
    // The landing spends its draw whether or not the bird sings; only the parity decides the
    // sound.
    const std::uint16_t w = palavra(1, [canta](const auto& v) { return (v[0] % 2 == 0) == canta; });
    Estado e = estado_teste(w);
    auto& a = e.animais;
    a.BirdOn = 1;
    a.BirdGoalX = 300;
    a.BirdGoalY = 80;
    // The step takes it to 306, past the goal's 300, and it still lands.
    a.BirdX = 290;
    a.BirdY = 83;  // within 4 of the goal after a step of 1 toward it
    qu::passo_passaro(e, t, 5);
    EXPECT_EQ(a.BirdY, 82);
    EXPECT_EQ(a.BirdOn, 2);
    EXPECT_EQ(sorteios_desde(w, e), 1);
    EXPECT_EQ(sons(e),
              canta ? std::vector<std::uint16_t>{SOM_PASSARO} : std::vector<std::uint16_t>{});
  }
}

TEST(QuintalPassaro, VooDeChegadaAproximaAAltura) {
  const auto t = tabelas_teste();
  struct Caso {
    std::int16_t y;
    std::int16_t y_depois;
  };
  // Far from its goal's column: four at a time, one when closer than four.
  const Caso casos[] = {{10, 14}, {76, 80}, {77, 78}, {79, 80},
                        {80, 80}, {83, 82}, {84, 80}, {200, 196}};
  // Here the bird has 300 pixels to go, so no landing interferes. A gap of exactly 4 still takes
  // the full step (76 to 80, 84 to 80), while a gap of 3 takes 1 (77 to 78), so the bird never
  // overshoots the goal's height in these cases.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.y);
    Estado e = estado_teste(1);
    auto& a = e.animais;
    a.BirdOn = 1;
    a.BirdGoalX = 400;
    a.BirdGoalY = 80;
    a.BirdX = 100;
    a.BirdY = c.y;
    a.BirdFrame = 0;
    qu::passo_passaro(e, t, 5);
    EXPECT_EQ(a.BirdX, 116);
    EXPECT_EQ(a.BirdY, c.y_depois);
    EXPECT_EQ(a.BirdFrame, 1);
    EXPECT_EQ(a.BirdOn, 1);
  }
}

TEST(QuintalPassaro, SaiDoQuintalQuandoYFicaNegativo) {
  const auto t = tabelas_teste();
  Estado e = estado_teste(1);
  auto& a = e.animais;
  a.BirdOn = 2;
  a.BirdX = 300;
  a.BirdY = 40;
  a.BirdFrame = 1;
  // The bird rises 8 a tick from 40, so the fifth tick puts it at 0, which still counts as inside.
  // Only the sixth, at -8, removes it.
  for (int tick = 1; tick <= 5; ++tick) {
    qu::passo_passaro(e, t, 50);
    ASSERT_EQ(a.BirdOn, 2) << tick;
    EXPECT_EQ(a.BirdY, 40 - 8 * tick);
    EXPECT_EQ(a.BirdFrame, tick % 2 == 1 ? 0 : 1);
  }
  qu::passo_passaro(e, t, 50);
  EXPECT_EQ(a.BirdOn, 0);
  // The time 50 plus passaro_atraso_saiu, 2000. The longer delay applies after a visit, unlike the
  // 600 of an attempt.
  EXPECT_EQ(a.BirdDelay, 2050);
  EXPECT_EQ(sorteios_desde(1, e), 0);
}

TEST(QuintalPassaro, QuemPassaAltoDemaisSegueAteSair) {
  const auto t = tabelas_teste();
  Estado e = estado_teste(1);
  auto& a = e.animais;
  a.BirdOn = 1;
  a.BirdGoalX = 300;
  a.BirdGoalY = 200;  // out of its reach: it climbs only 4 a tick
  a.BirdX = 290;
  a.BirdY = 20;
  int ticks = 0;
  // The bound of 100 keeps a bird that never leaves from hanging the test.
  while (a.BirdOn == 1 && ticks < 100) {
    qu::passo_passaro(e, t, 7);
    ++ticks;
  }
  EXPECT_EQ(a.BirdOn, 0);  // gone past x 511 without landing
  EXPECT_EQ(ticks, 14);    // 290 + 16 × 14 = 514
  EXPECT_EQ(a.BirdDelay, 2007);
}

// ---------------------------------------------------------------------------------------------
// Cat

TEST(QuintalGato, VemNoMaximoUmaVezPorAtrasoComChanceOuTecla) {
  struct Caso {
    std::uint32_t relogio;
    bool zero;  // the draw's low bits are 0
    std::int16_t chave;
    std::int16_t tecla;
    bool vem;
    int sorteios;
  };
  // The clock must be strictly past the delay, so 4000 against 4000 spends nothing. Once past, the
  // draw is taken even when the key alone brings the cat. A RuleKey of 0 means no key pressed and
  // does not match a configured key of 0.
  const Caso casos[] = {
      {5000, true, 0, -1, true, 1},  {5000, false, 0, -1, false, 1}, {5000, false, 9, 9, true, 1},
      {5000, false, 0, 0, false, 1}, {4000, true, 9, 9, false, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.relogio << " " << c.zero << " " << c.chave);
    auto t = tabelas_teste();
    t.regras.gato_tecla = c.tecla;
    const std::uint16_t w = palavra(1, [&c](const auto& v) { return ((v[0] & 3) == 0) == c.zero; });
    Estado e = estado_teste(w);
    e.RuleKey = c.chave;
    e.animais.CatDelay = 4000;
    qu::passo_gato(e, t, c.relogio);
    const auto& a = e.animais;
    EXPECT_EQ(a.CatOn, c.vem ? 1 : 0);
    // A failed attempt renews the delay too: 5000 + 3300 = 8300. That is what limits the cat to
    // one attempt per delay.
    EXPECT_EQ(a.CatDelay, c.sorteios == 1 ? 8300 : 4000);
    EXPECT_EQ(sorteios_desde(w, e), c.sorteios);
    if (c.vem) {
      EXPECT_EQ(a.CatX, 252);
      EXPECT_EQ(a.CatY, 25);
      EXPECT_EQ(a.CatDir, 2);
      EXPECT_EQ(a.CatFrame, 0);
      EXPECT_EQ(a.CatCycle, 0);
    }
  }
}

// A walking cat that steps east from x 300 (draw 1 not a turn) with no rest (draw 3 not a rest).
struct GatoAndando {
  // Kept beside the state because the step overwrites semente_srand1, and counting draws needs the
  // starting word.
  std::uint16_t palavra;
  Estado e;
};
GatoAndando gato_andando(std::int16_t ciclo, bool audivel) {
  // An audible walking tick draws for the turn, the meow and the rest, in that order. A silent one
  // skips the meow, so the rest test becomes the second draw and the word must be searched
  // differently.
  const std::uint16_t w =
      audivel ? palavra(3,
                        [](const auto& v) {
                          return (v[0] & 15) != 0 && (v[1] & 63) != 0 && (v[2] & 15) != 0;
                        })
              : palavra(2, [](const auto& v) { return (v[0] & 15) != 0 && (v[1] & 15) != 0; });
  Estado e = estado_teste(w);
  if (!audivel) e.vista_mapa.MapMode = 1;
  auto& a = e.animais;
  a.CatOn = 1;
  a.CatDir = 2;
  a.CatX = 300;
  a.CatY = 25;
  a.CatFrame = 1;
  a.CatCycle = ciclo;
  return {w, std::move(e)};
}

TEST(QuintalGato, FogeDoCachorroA48NaoA49NuncaAntesDoCiclo51) {
  const auto t = tabelas_teste();
  struct Caso {
    std::int16_t ciclo;  // before the tick's increment
    std::int16_t dx;     // dog minus the cat's new position
    std::int16_t dy;
    bool foge;
  };
  // The distance is measured along the straight line: (28, -40) is about 48.8 away and still
  // counts as 48, while (30, 40) is 50 and too far. The cycle is tested after its increment, so 50
  // becomes 51 and allows flight but 49 becomes 50 and does not. After 4095 and -1 the counter is
  // again too low to flee.
  const Caso casos[] = {
      {50, 0, 48, true},   {50, 0, 49, false},  {50, -48, 0, true},
      {50, 28, -40, true}, {50, 30, 40, false}, {49, 0, 0, false},
      {4095, 0, 0, false}, {-1, 0, 0, false},   {300, 0, -48, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << "cycle " << c.ciclo << " at " << c.dx << "," << c.dy);
    auto [w, e] = gato_andando(c.ciclo, false);
    auto& a = e.animais;
    a.DogDir = 0;
    // The cat steps from 300 to 304 before it looks for the dog, so the offsets start from 304.
    a.DogX = static_cast<std::int16_t>(304 + c.dx);
    a.DogY = static_cast<std::int16_t>(25 + c.dy);
    qu::passo_gato(e, t, 10);
    EXPECT_EQ(a.CatX, 304);
    EXPECT_EQ(a.CatOn, c.foge ? 3 : 1);
    EXPECT_EQ(a.CatFrame, c.foge ? 20 : 2);
    // Fleeing does not shorten the drawing: the turn and rest tests are spent whether or not the
    // cat runs away.
    EXPECT_EQ(sorteios_desde(w, e), 2);
    EXPECT_TRUE(sons(e).empty());
  }
}

TEST(QuintalGato, FugaAudivelMiaEDuraDezTicks) {
  const auto t = tabelas_teste();
  auto [w, e] = gato_andando(60, true);
  auto& a = e.animais;
  // The dog ends up 5 pixels from the cat, and cycle 60 is past the threshold, so this tick starts
  // the flight.
  a.DogX = 304;
  a.DogY = 30;
  qu::passo_gato(e, t, 10);
  ASSERT_EQ(a.CatOn, 3);
  EXPECT_EQ(sons(e), std::vector<std::uint16_t>{SOM_FUGINDO});
  EXPECT_EQ(sorteios_desde(w, e), 3);
  const std::uint16_t antes = e.semente_srand1;
  // The flight runs on frames 21 to 29 without moving the cat or drawing. The tenth tick removes
  // it.
  for (int tick = 1; tick <= 9; ++tick) {
    qu::passo_gato(e, t, 20);
    ASSERT_EQ(a.CatOn, 3);
    EXPECT_EQ(a.CatFrame, 20 + tick);
    EXPECT_EQ(a.CatX, 304);
  }
  qu::passo_gato(e, t, 20);
  EXPECT_EQ(a.CatOn, 0);
  EXPECT_EQ(a.CatFrame, 0);
  // The flight's own delay is added to the clock at its end: 20 + 6600.
  EXPECT_EQ(a.CatDelay, 6620);
  EXPECT_EQ(e.semente_srand1, antes);
}

TEST(QuintalGato, MiadoEncerraOTick) {
  const auto t = tabelas_teste();
  // A shift register cannot give a word with six low zero bits right after one whose four low
  // bits are not all zero, so the cat meows only on a tick that turns it.
  const std::uint16_t w =
      palavra(2, [](const auto& v) { return (v[0] & 15) == 0 && (v[1] & 63) == 0; });
  Estado e = estado_teste(w);
  auto& a = e.animais;
  a.CatOn = 1;
  a.CatDir = 2;
  a.CatX = 300;
  a.CatCycle = 200;
  a.DogX = 300;  // close enough to flee, but the meow ends the tick first
  a.DogY = a.CatY;
  qu::passo_gato(e, t, 10);
  EXPECT_EQ(a.CatOn, 1);
  // The turn from the first draw is kept even though the meow stops the rest of the tick.
  EXPECT_EQ(a.CatDir, 6);
  EXPECT_EQ(sons(e), std::vector<std::uint16_t>{SOM_GATO});
  // Two draws, not three: the rest test is not reached.
  EXPECT_EQ(sorteios_desde(w, e), 2);
}

TEST(QuintalGato, AndaNaFaixaEViraNasBordas) {
  const auto t = tabelas_teste();
  struct Caso {
    std::int16_t dir;
    std::int16_t x;
    std::int16_t quadro;
    bool vira_no_sorteio;
    std::int16_t dir_depois;
    std::int16_t x_depois;
    std::int16_t quadro_depois;
  };
  // A step is 4 pixels, and the edge test uses the position before it. Going east, 491 still steps
  // to 495 but 492 turns; going west, 256 steps to 252 but 255 turns. So a walking cat stays
  // within 252 to 495. A turn takes the whole tick: x does not change, and the frame restarts at 1
  // for east or 4 for west. Otherwise the frame alternates within 1 and 2, or 4 and 5.
  const Caso casos[] = {
      {2, 300, 1, false, 2, 304, 2}, {2, 300, 2, false, 2, 304, 1},   {6, 300, 4, false, 6, 296, 5},
      {6, 300, 5, false, 6, 296, 4}, {2, 492, 2, false, 6, 492, 4},   {2, 491, 2, false, 2, 495, 1},
      {6, 255, 5, false, 2, 255, 1}, {6, 256, 5, false, 6, 252, 4},   {2, 300, 1, true, 6, 300, 4},
      {6, 300, 4, true, 2, 300, 1},  {-6, 300, 4, false, -6, 304, 5},  // -6 AND 7 steps east
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << "dir " << c.dir << " x " << c.x);
    const bool vira = c.vira_no_sorteio;
    const std::uint16_t w = palavra(
        2, [vira](const auto& v) { return ((v[0] & 15) == 0) == vira && (v[1] & 15) != 0; });
    Estado e = estado_teste(w);
    e.vista_mapa.MapMode = 1;
    auto& a = e.animais;
    a.CatOn = 1;
    a.CatDir = c.dir;
    a.CatX = c.x;
    a.CatY = 25;
    a.CatFrame = c.quadro;
    // Far enough away that cycle 101 cannot turn into a flight.
    a.DogX = -5000;
    a.CatCycle = 100;
    qu::passo_gato(e, t, 10);
    EXPECT_EQ(a.CatDir, c.dir_depois);
    EXPECT_EQ(a.CatX, c.x_depois);
    EXPECT_EQ(a.CatY, 25);
    EXPECT_EQ(a.CatFrame, c.quadro_depois);
    EXPECT_EQ(a.CatCycle, 101);
  }
}

TEST(QuintalGato, DescansaSoComCachorroNaDirecao2ESemMenino) {
  const auto t = tabelas_teste();
  const std::uint16_t w =
      palavra(2, [](const auto& v) { return (v[0] & 15) != 0 && (v[1] & 15) == 0; });
  struct Caso {
    std::int16_t ciclo;
    std::int16_t dir_cachorro;
    std::int16_t menino;
    bool descansa;
  };
  // The first row meets the conditions together and the others break one each. The cycle is
  // compared after its increment, so 100 becomes 101 and rests but 99 becomes 100 and walks on.
  const Caso casos[] = {
      {100, 2, 0, true}, {99, 2, 0, false}, {100, 1, 0, false}, {100, 2, 1, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.ciclo << " " << c.dir_cachorro << " " << c.menino);
    Estado e = estado_teste(w);
    e.vista_mapa.MapMode = 1;
    e.menino.BoyHere = c.menino;
    auto& a = e.animais;
    a.CatOn = 1;
    a.CatDir = 2;
    a.CatX = 300;
    a.CatFrame = 1;
    a.CatCycle = c.ciclo;
    a.DogDir = c.dir_cachorro;
    a.DogX = -5000;
    qu::passo_gato(e, t, 10);
    EXPECT_EQ(a.CatOn, c.descansa ? 2 : 1);
    EXPECT_EQ(a.CatFrame, c.descansa ? 10 : 2);
    // Resting clears the cycle because the rest counts its own length in it.
    EXPECT_EQ(a.CatCycle, c.descansa ? 0 : c.ciclo + 1);
  }
}

TEST(QuintalGato, DescansoDuraDezesseisTicksSemSortear) {
  const auto t = tabelas_teste();
  for (const std::int16_t dir : {std::int16_t{2}, std::int16_t{6}}) {
    Estado e = estado_teste(1);
    auto& a = e.animais;
    a.CatOn = 2;
    a.CatDir = dir;
    a.CatFrame = 10;
    a.CatCycle = 0;
    const std::int16_t quadros[] = {11, 12, 11, 12, 11};
    // The cycle grows by 2 a tick, so fifteen ticks bring it to 30 and the sixteenth, at 32, ends
    // the rest.
    for (int tick = 1; tick <= 15; ++tick) {
      qu::passo_gato(e, t, 10);
      ASSERT_EQ(a.CatOn, 2) << tick;
      EXPECT_EQ(a.CatCycle, 2 * tick);
      if (tick <= 5) {
        EXPECT_EQ(a.CatFrame, quadros[tick - 1]);
      }
    }
    qu::passo_gato(e, t, 10);
    EXPECT_EQ(a.CatOn, 1);
    EXPECT_EQ(a.CatCycle, 0);
    // The walk resumes on the standing frame of its side, one before the pair used for steps.
    // Clearing the cycle also means the cat must walk for a while before it can flee or rest
    // again.
    EXPECT_EQ(a.CatFrame, dir == 2 ? 0 : 3);
    EXPECT_EQ(e.semente_srand1, 1);
  }
}

// ---------------------------------------------------------------------------------------------
// Dog

// A dog in the middle of patch (7, 7) whose step keeps it there.
Estado cachorro_no_meio(std::uint16_t w) {
  Estado e = estado_teste(w);
  auto& a = e.animais;
  // Patch 7 in both axes: x + y = 410 gives (410 - 200) / 28 = 7.5 for the column, and (113 - 38)
  // / 10 = 7.5 for the row. No step in the test tables leaves that patch, so the edge rule cannot
  // replace the direction being tested.
  a.DogX = 297;
  a.DogY = 113;
  a.DogPx = 7;
  a.DogPy = 7;
  // Far above the clocks used, so the bark rules stay quiet until a test lowers it.
  a.DogBarkDelay = 1'000'000;
  return e;
}

TEST(QuintalCachorro, EscolheADirecaoPeloGatoOuPeloMenino) {
  const auto t = tabelas_teste();
  // Neither draw below is a pause when the direction comes out 1.
  const std::uint16_t w =
      palavra(2, [](const auto& v) { return v[0] % 10 != 0 && v[1] % 10 != 0; });
  struct Caso {
    const char* nome;
    std::int16_t gato;
    std::int16_t no;
    std::int16_t px;
    std::int16_t py;
    std::int16_t bpx;
    std::int16_t bpy;
    std::int16_t ciclo;
    std::int16_t dir;
  };
  // With the cat about, the dog heads right from column 4 and left from column 9. Between them it
  // goes up, except in row 0 or above, where the cycle's lowest bit picks 2 or 3. In the boy's own
  // patch the low two bits of the cycle are the direction, so 7 and -1 both give 3, where a plain
  // C++ remainder of -1 would be negative. More than one row apart, the row decides before the
  // column.
  const Caso casos[] = {
      {"cat, left", 1, 0, 4, 7, 0, 0, 5, 1},
      {"cat, right", 3, 0, 9, 7, 0, 0, 5, 3},
      {"cat, middle, top row", 1, 0, 5, 0, 0, 0, 6, 2},
      {"cat, middle, above the map", 2, 0, 8, -3, 0, 0, 7, 3},
      {"cat, middle", 1, 0, 6, 3, 0, 0, 7, 0},
      {"boy's patch", 0, 38, 6, 6, 6, 6, 7, 3},
      {"boy's neighbour", 0, 40, 6, 6, 7, 5, 5, 1},
      {"boy below", 0, 38, 6, 6, 6, 8, 5, 2},
      {"boy far above", 0, 38, 6, 6, 6, 4, 5, 0},
      {"boy a row above, left", 0, 38, 6, 6, 8, 5, 5, 1},
      {"boy same row, right", 0, 38, 6, 6, 4, 6, 5, 3},
      {"negative cycle", 0, 38, 6, 6, 6, 6, -1, 3},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Estado e = cachorro_no_meio(w);
    auto& a = e.animais;
    a.CatOn = c.gato;
    e.menino.NodeNum = c.no;
    // The choice reads this saved patch, not DogX and DogY. The step then recomputes the patch
    // from the pixels, which are still mid-yard.
    a.DogPx = c.px;
    a.DogPy = c.py;
    e.menino.BoyPx = c.bpx;
    e.menino.BoyPy = c.bpy;
    e.YardCycle = c.ciclo;
    qu::passo_cachorro(e, t, 10);
    EXPECT_EQ(a.DogDir, c.dir);
    EXPECT_EQ(a.DogTurnCnt, 4);
    // Only direction 1 can turn into a pause, so only it spends a draw on that test.
    EXPECT_EQ(sorteios_desde(w, e), c.dir == 1 ? 1 : 0);
    EXPECT_TRUE(sons(e).empty());
  }
}

TEST(QuintalCachorro, MeninoDentroDeCasaViraAoAcaso) {
  const auto t = tabelas_teste();
  struct Caso {
    std::int16_t dir;
    std::uint16_t giro;  // draw mod 3: 0 left, 1 on, 2 right
    std::int16_t dir_depois;
  };
  // The turn adds -1, 0 or 1 and keeps the low two bits, which also brings odd saved directions
  // into 0 to 3: 9 going on gives 1, and -5 turning left gives -6, whose low bits are 2.
  const Caso casos[] = {{0, 0, 3}, {0, 1, 0}, {0, 2, 1},  {3, 2, 0},
                        {2, 0, 1}, {9, 1, 1}, {-5, 0, 2}, {5, 2, 2}};
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.dir << " turn " << c.giro);
    const std::uint16_t giro = c.giro;
    const std::uint16_t w =
        palavra(2, [giro](const auto& v) { return v[0] % 3 == giro && v[1] % 10 != 0; });
    Estado e = cachorro_no_meio(w);
    e.animais.DogDir = c.dir;
    qu::passo_cachorro(e, t, 10);
    EXPECT_EQ(e.animais.DogDir, c.dir_depois);
    // A turn that comes out as 1 is followed at once by the pause test, hence the second draw.
    EXPECT_EQ(sorteios_desde(w, e), c.dir_depois == 1 ? 2 : 1);
  }
}

TEST(QuintalCachorro, PausaSeteTicksNaDirecao1) {
  const auto t = tabelas_teste();
  for (const std::uint16_t lado : {std::uint16_t{0}, std::uint16_t{1}}) {
    // The first draw starts the pause when it divides by 10. The second picks standing direction 4
    // or 5.
    const std::uint16_t w =
        palavra(2, [lado](const auto& v) { return v[0] % 10 == 0 && (v[1] & 1) == lado; });
    Estado e = cachorro_no_meio(w);
    auto& a = e.animais;
    a.DogDir = 1;
    // Not yet run out, which shows that the pause test also happens between choices of direction.
    a.DogTurnCnt = 3;
    e.YardCycle = 1;
    qu::passo_cachorro(e, t, 10);
    EXPECT_EQ(a.DogDir, 4 + lado);
    // The pause replaces the remaining count. This tick is the first of the seven, so six are
    // left.
    EXPECT_EQ(a.DogTurnCnt, 6);
    EXPECT_EQ(a.DogFrame, 40 + 10 * lado + 1);
    EXPECT_EQ(sorteios_desde(w, e), 2);
    const std::uint16_t antes = e.semente_srand1;
    for (int tick = 2; tick <= 7; ++tick) {
      qu::passo_cachorro(e, t, 10);
      ASSERT_EQ(a.DogDir, 4 + lado) << tick;
      // The pause takes effect before the step, so even the first tick leaves the dog in place.
      EXPECT_EQ(a.DogX, 297);
      EXPECT_EQ(a.DogY, 113);
    }
    EXPECT_EQ(e.semente_srand1, antes);
    a.CatOn = 1;  // the eighth tick chooses again: toward the cat's side
    qu::passo_cachorro(e, t, 10);
    EXPECT_EQ(a.DogDir, 0);
    EXPECT_EQ(a.DogTurnCnt, 4);
  }
}

TEST(QuintalCachorro, BordasDoQuintalViramOCachorro) {
  const auto t = tabelas_teste();
  struct Caso {
    std::int16_t x;
    std::int16_t y;  // before the step east (+3, 0)
    std::int16_t px;
    std::int16_t py;
    std::int16_t dir;
  };
  // Patch (c, r) holds y = 38 + 10r .. and x + y = 200 + 28c ..
  const Caso casos[] = {
      {297, 40, 5, 0, 2},   {297, 190, 10, 15, 0}, {400, 113, 11, 7, 3},
      {150, 113, 2, 7, 1},  {460, 40, 10, 0, 2},   {500, 40, 11, 0, 3},
      {100, 190, 3, 15, 1}, {-400, -400, 0, 0, 1}, {20000, 20000, 11, 15, 3},
  };
  for (const auto& c : casos) {
    // The patch is taken after the step and clamped to columns 0 to 11 and rows 0 to 15. For (500,
    // 40), 503 + 40 gives (543 - 200) / 28 = 12, clamped to 11. Columns win over rows: columns 11
    // and 3 send the dog to 3 and 1 even in rows 0 and 15, and otherwise row 0 gives 2 and row 15
    // gives 0. In the last case x + y is 40003, too large for 16 bits.
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Estado e = cachorro_no_meio(1);
    auto& a = e.animais;
    a.DogDir = 1;
    a.DogTurnCnt = 10;
    a.DogX = c.x;
    a.DogY = c.y;
    // Direction 1 runs the pause test before the step. This word fails it, so the dog really moves
    // 3 to the east.
    const std::uint16_t w = palavra(1, [](const auto& v) { return v[0] % 10 != 0; });
    e.semente_srand1 = w;
    qu::passo_cachorro(e, t, 10);
    EXPECT_EQ(a.DogX, c.x + 3);
    EXPECT_EQ(a.DogPx, c.px);
    EXPECT_EQ(a.DogPy, c.py);
    EXPECT_EQ(a.DogDir, c.dir);
  }
}

TEST(QuintalCachorro, DirecaoSalvaForaDaFaixaNaoSaiDasTabelas) {
  const auto t = tabelas_teste();
  struct Caso {
    std::int16_t dir;
    std::int16_t quadro;
    std::int16_t dx;
  };
  // The table index is clamped to 0 to 5, so 9 reads entry 5 (frame 51, no movement) and -5 reads
  // entry 0 (frame 1, 2 to the right). The saved direction itself is not rewritten.
  const Caso casos[] = {{9, 50 + 1, 0}, {32767, 51, 0}, {-5, 0 + 1, 2}, {-32768, 1, 2}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.dir);
    Estado e = cachorro_no_meio(1);
    auto& a = e.animais;
    a.DogDir = c.dir;
    // A count still running prevents a new choice, which would otherwise replace the odd
    // direction.
    a.DogTurnCnt = 10;
    e.YardCycle = 1;
    qu::passo_cachorro(e, t, 10);
    EXPECT_EQ(a.DogFrame, c.quadro);
    EXPECT_EQ(a.DogX, 297 + c.dx);
    EXPECT_EQ(a.DogDir, c.dir);
  }
}

TEST(QuintalCachorro, AVendaNaoAndaNemLate) {
  auto t = tabelas_teste();
  t.cachorro.quadro_por_dir = {100, 100, 100, 100, 100, 100};
  Estado e = cachorro_no_meio(1);
  e.ForSaleState = 2;
  // With barking frames and an expired delay, the dog would be free to draw for a bark if the sale
  // did not stop the step first.
  e.animais.DogBarkDelay = 0;
  // Comparing the whole animals record catches a change to any field, not only to the dog's.
  const auto antes = e.animais;
  qu::passo_cachorro(e, t, 10);
  EXPECT_EQ(e.animais, antes);
  EXPECT_EQ(e.semente_srand1, 1);
  EXPECT_TRUE(e.eventos.empty());
}

TEST(QuintalCachorro, LatidosSoNosQuadros100A103EIndiceSemEntradaRenovaOAtraso) {
  auto t = tabelas_teste();
  t.cachorro.quadro_por_dir = {100, 10, 20, 30, 40, 50};
  // The index is the low two bits of the word after one divisible by 6: a shift register then
  // gives only 0 or 1, so a list of one entry shows a drawn index without an entry.
  EXPECT_EQ(fixture::palavra_onde(2, [](const auto& v) { return v[0] % 6 == 0 && (v[1] & 2); }), 0);
  struct Latido {
    std::vector<std::uint16_t> latidos;
    int indice;
    std::vector<std::uint16_t> sons;
  };
  // The index is drawn from the low two bits whatever the list's length. An index past the end
  // gives no sound but still costs the third draw and renews the delay, so a short or empty list
  // does not make the dog try again at once.
  const Latido latidos[] = {
      {{SOM_LATIDO_0, SOM_LATIDO_1}, 0, {SOM_LATIDO_0}},
      {{SOM_LATIDO_0, SOM_LATIDO_1}, 1, {SOM_LATIDO_1}},
      {{SOM_LATIDO_0}, 1, {}},
      {{}, 0, {}},
  };
  for (const auto& l : latidos) {
    SCOPED_TRACE(testing::Message() << l.latidos.size() << " entries, index " << l.indice);
    t.sons.latidos = l.latidos;
    const int indice = l.indice;
    const std::uint16_t w = palavra(3, [indice](const auto& v) {
      return v[0] % 6 == 0 && static_cast<int>(v[1] & 3) == indice;
    });
    Estado e = cachorro_no_meio(w);
    auto& a = e.animais;
    a.DogTurnCnt = 10;
    a.DogBarkDelay = 500;
    e.YardCycle = 2;  // frame 102
    qu::passo_cachorro(e, t, 501);
    EXPECT_EQ(a.DogFrame, 102);
    EXPECT_EQ(sons(e), l.sons);
    EXPECT_EQ(sorteios_desde(w, e), 3);
    // The clock plus the fixed 300 plus the third draw reduced to 0 to 599.
    EXPECT_EQ(a.DogBarkDelay, 501 + 300 + fixture::sorteios(w, 3)[2] % 600);
  }

  // Outside 100..103, or before the delay, or with the sounds off: no bark.
  struct Caso {
    std::int8_t quadro_dir;
    std::uint32_t relogio;
    std::int16_t modo_mapa;
    std::int16_t modo_quintal;
    int sorteios;
  };
  // Frames are checked before drawing, so 104 and 96 cost nothing. On a barking frame the chance
  // and the index are drawn before the clock and the view modes are looked at, hence 2 draws with
  // no bark. A clock equal to the delay is still too early, and YardMode 1 is audible while 2 is
  // not.
  const Caso casos[] = {{104, 501, 0, 0, 0}, {96, 501, 0, 0, 0},  {100, 500, 0, 0, 2},
                        {100, 501, 1, 0, 2}, {100, 501, 0, 2, 2}, {100, 501, 0, 1, 3}};
  t.sons.latidos = {SOM_LATIDO_0, SOM_LATIDO_1};
  const std::uint16_t w = palavra(3, [](const auto& v) { return v[0] % 6 == 0; });
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.quadro_dir << " C " << c.relogio << " modes "
                                    << c.modo_mapa << c.modo_quintal);
    t.cachorro.quadro_por_dir[0] = c.quadro_dir;
    Estado e = cachorro_no_meio(w);
    auto& a = e.animais;
    a.DogTurnCnt = 10;
    a.DogBarkDelay = 500;
    e.YardCycle = 0;
    e.vista_mapa.MapMode = c.modo_mapa;
    e.vista_mapa.YardMode = c.modo_quintal;
    qu::passo_cachorro(e, t, c.relogio);
    EXPECT_EQ(sorteios_desde(w, e), c.sorteios);
    // The third draw exists only to renew the delay, so fewer than three draws must leave it
    // untouched.
    EXPECT_EQ(a.DogBarkDelay == 500, c.sorteios < 3);
    EXPECT_EQ(sons(e).empty(), c.sorteios < 3);
  }
}

TEST(QuintalCachorro, LateParaOCortadorNoPatchDoMenino) {
  const auto t = tabelas_teste();
  struct Caso {
    std::int16_t cortando;
    std::uint32_t relogio;
    std::int16_t bpx;
    bool late;
  };
  // The base case barks; each of the others removes one condition: the mowing, the expired delay,
  // and the shared patch.
  const Caso casos[] = {
      {1, 2000, 7, true}, {0, 2000, 7, false}, {1, 1000, 7, false}, {1, 2000, 8, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.cortando << " " << c.relogio << " " << c.bpx);
    // The pause test is the last draw either way.
    const std::uint16_t w =
        palavra(2, [](const auto& v) { return v[0] % 10 != 0 && v[1] % 10 != 0; });
    Estado e = cachorro_no_meio(w);
    auto& a = e.animais;
    a.DogBarkDelay = 1000;
    e.menino.NodeNum = 38;
    e.menino.BoyIsMowing = c.cortando;
    e.menino.BoyPx = c.bpx;
    e.menino.BoyPy = 7;
    e.YardCycle = 1;  // Y mod 4 = 1: a pause test follows
    qu::passo_cachorro(e, t, c.relogio);
    // In the last case the boy stands to the right, so the direction is 1 there as well, and the
    // draw counts stay comparable.
    EXPECT_EQ(a.DogDir, 1);
    if (c.late) {
      EXPECT_EQ(sons(e), std::vector<std::uint16_t>{SOM_CORTADOR});
      // The delay takes the first draw and the pause test the second. Swapping the two would
      // change both this value and the word left behind.
      EXPECT_EQ(a.DogBarkDelay, 2000 + 300 + fixture::sorteios(w, 1)[0] % 600);
      EXPECT_EQ(sorteios_desde(w, e), 2);
    } else {
      EXPECT_TRUE(sons(e).empty());
      EXPECT_EQ(a.DogBarkDelay, 1000);
      EXPECT_EQ(sorteios_desde(w, e), 1);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Rain trigger

// The number of fight-generator steps from one word to another, up to a bound.
int passos_rrand(std::uint32_t de, std::uint32_t ate) {
  // The starting word is a copy, so the caller's is not advanced. The bound is well above the 202
  // steps of the longest case, and -1 matches no expected count.
  for (int n = 0; n <= 1000; ++n) {
    if (de == ate) return n;
    rng::avancar_rrand(de);
  }
  return -1;
}

// A fight-generator word whose next values pass the test.
template <class F>
std::uint32_t palavra_luta(F teste) {
  for (std::uint32_t w = 1; w < 1'000'000; ++w) {
    // The values come from a copy because the test must start from the word before them. They
    // appear in the order in which the rain would draw its two chances.
    std::uint32_t copia = w;
    const std::uint16_t v1 = rng::rand15(copia);
    const std::uint16_t v2 = rng::rand15(copia);
    if (teste(v1, v2)) return w;
  }
  ADD_FAILURE() << "no fight word";
  return 0;
}

TEST(QuintalChuva, ContaATerminarSemSortear) {
  const auto t = tabelas_teste();
  struct Caso {
    std::int16_t cnt;
    std::int16_t cnt_depois;
    std::int16_t on_depois;
  };
  // Only positive counts go down, so -3 stays -3, but a count at or below zero still switches the
  // rain off.
  const Caso casos[] = {{5, 4, 1}, {1, 0, 0}, {0, 0, 0}, {-3, -3, 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cnt);
    Estado e = estado_teste(1);
    e.RainOn = 1;
    e.RainCnt = c.cnt;
    qu::controlar_chuva(e, t, 10);
    EXPECT_EQ(e.RainCnt, c.cnt_depois);
    EXPECT_EQ(e.RainOn, c.on_depois);
    EXPECT_EQ(e.semente_srand1, 1);
    EXPECT_EQ(e.semente_rrand, 1u);
  }
}

TEST(QuintalChuva, NaCasaNemComecaNemPara) {
  auto t = tabelas_teste();
  // Every number divides by 1, so a start attempt would succeed. The unchanged state therefore
  // shows that TERRAINset 1 stops the step before its chances.
  t.regras.chuva_chance_1 = 1;
  t.regras.chuva_chance_2 = 1;
  for (const std::int16_t on : {std::int16_t{0}, std::int16_t{1}}) {
    Estado e = estado_teste(1);
    e.TERRAINset = 1;
    e.RainOn = on;
    e.RainCnt = 1;
    qu::controlar_chuva(e, t, 10);
    EXPECT_EQ(e.RainOn, on);
    EXPECT_EQ(e.RainCnt, 1);
    EXPECT_EQ(e.semente_srand1, 1);
    EXPECT_EQ(e.semente_rrand, 1u);
  }
}

TEST(QuintalChuva, GeradorDeLutaOuTeclaComecamAChuva) {
  // The rain's start places 100 drops with two fight-generator steps each.
  constexpr int GOTAS = 200;
  struct Caso {
    const char* nome;
    std::int16_t chave;
    std::int16_t tecla;
    bool primeira_zero;  // first value mod chuva_chance_1 is 0
    bool segunda_zero;
    bool chove;
    int passos_luta;
  };
  // The key starts the rain without drawing the chances, so only the drops advance the generator.
  // A failed first chance ends the attempt after one value; the second is drawn only when the
  // first passed. As with the cat, a key of 0 matches nothing.
  const Caso casos[] = {
      {"key", 7, 7, false, false, true, GOTAS},
      {"both chances", 0, -1, true, true, true, 2 + GOTAS},
      {"first chance fails", 0, -1, false, true, false, 1},
      {"second chance fails", 0, -1, true, false, false, 2},
      {"key 0 matches no key", 0, 0, false, false, false, 1},
      {"other key", 3, 7, false, false, false, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    auto t = tabelas_teste();
    t.regras.chuva_tecla = c.tecla;
    t.regras.chuva_chance_1 = 3;
    t.regras.chuva_chance_2 = 5;
    const std::uint32_t luta = palavra_luta([&c](std::uint16_t v1, std::uint16_t v2) {
      return (v1 % 3 == 0) == c.primeira_zero && (v2 % 5 == 0) == c.segunda_zero;
    });
    const std::uint16_t w = 0x1234;
    Estado e = estado_teste(w);
    e.semente_rrand = luta;
    e.RuleKey = c.chave;
    qu::controlar_chuva(e, t, 1000);
    EXPECT_EQ(e.RainOn, c.chove ? 1 : 0);
    EXPECT_EQ(passos_rrand(luta, e.semente_rrand), c.passos_luta);
    // The rain's length is the one draw taken from the animals' generator, and only when it
    // starts.
    EXPECT_EQ(sorteios_desde(w, e), c.chove ? 1 : 0);
    if (c.chove) {
      EXPECT_EQ(e.RainCnt, 200 + fixture::sorteios(w, 1)[0] % 400);
      // The clock 1000 plus msg_menino_duracao, 220.
      EXPECT_EQ(e.menino.BoyMsgCnt, 1220);
      EXPECT_EQ(e.menino.BoyMessOn, 1);
      EXPECT_EQ(e.menino.BoyMsgOffset, 0);
    }
  }
}

TEST(QuintalChuva, ChuvaDeUmTickParaNoSeguinteSemRecomecar) {
  auto t = tabelas_teste();
  // With both chances at 1 the rain starts whenever a start is attempted, so a dry state after the
  // first call means none was made.
  t.regras.chuva_chance_1 = 1;
  t.regras.chuva_chance_2 = 1;
  Estado e = estado_teste(1);
  e.RainOn = 1;
  e.RainCnt = 1;
  qu::controlar_chuva(e, t, 10);
  EXPECT_EQ(e.RainOn, 0);
  EXPECT_EQ(e.semente_rrand, 1u);  // the stop does not try to start again in the same tick
  qu::controlar_chuva(e, t, 10);
  EXPECT_EQ(e.RainOn, 1);
}

// ---------------------------------------------------------------------------------------------
// Shipped tables

TEST(QuintalAnimaisEmbutidos, GatoNaFaixaECachorroNoQuintal) {
  const auto regras = fixture::regras_embutidas();
  const auto& t = regras.quintal_tabelas;
  // Fixed words for both generators make this long run repeatable.
  Estado e = estado_teste(0xBEEF);
  e.semente_rrand = 12345;
  // Column 7 and the black swarm below meet the bird's conditions, so it can visit during the run.
  e.CurYardPnt = {7, 5};
  e.colonia_preta.SwarmCnt = 30;
  e.animais.DogX = t.valores_iniciais.cachorro_x;
  e.animais.DogY = t.valores_iniciais.cachorro_y;
  e.animais.DogTurnCnt = t.valores_iniciais.cachorro_giro;
  bool gato = false;
  bool passaro = false;
  bool chuva = false;
  for (std::uint32_t tick = 1; tick <= 20000; ++tick) {
    // The cycle wraps at 1024, as a long run would otherwise not pass through its low values
    // again.
    e.YardCycle = static_cast<std::int16_t>(tick % 1024);
    const std::uint32_t c = tick * 4;
    // The bird is given the tick count, while the other three get a clock running four times as
    // fast.
    qu::passo_passaro(e, t, tick);
    qu::passo_gato(e, t, c);
    qu::passo_cachorro(e, t, c);
    qu::controlar_chuva(e, t, c);
    const auto& a = e.animais;
    // The limits are those of the walking steps and hold in the resting and fleeing states too,
    // since neither moves the cat.
    if (a.CatOn != 0) {
      gato = true;
      ASSERT_GE(a.CatX, 252);
      ASSERT_LE(a.CatX, 495);
      ASSERT_TRUE(a.CatDir == 2 || a.CatDir == 6);
    }
    passaro = passaro || a.BirdOn != 0;
    chuva = chuva || e.RainOn != 0;
    // Patch and direction are checked after the steps on each tick, so a value that strays for a
    // single tick stops the test there.
    ASSERT_GE(a.DogPx, 0);
    ASSERT_LE(a.DogPx, 11);
    ASSERT_GE(a.DogPy, 0);
    ASSERT_LE(a.DogPy, 15);
    ASSERT_GE(a.DogDir, 0);
    ASSERT_LE(a.DogDir, 5);
    ASSERT_TRUE(a.BirdFrame == 0 || a.BirdFrame == 1);
    // Emptied each tick so that the list does not grow over the 20,000 ticks.
    e.eventos.clear();
  }
  EXPECT_TRUE(gato);
  EXPECT_TRUE(passaro);
  EXPECT_TRUE(chuva);
  // Seeing the bird only proves that it came. A smaller swarm proves that it also landed and took
  // its toll.
  EXPECT_LT(e.colonia_preta.SwarmCnt, 30);
}

}  // namespace
