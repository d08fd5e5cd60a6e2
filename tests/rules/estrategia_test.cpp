// The colony strategy step: the player's blurred position and the spider chase, both colonies'
// strategic modes with the red attacks, the red fly-away timer, the next caste and task of the
// black colony, and hostile state values.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "rules/estado/estado.hpp"
#include "rules/estrategia.hpp"
#include "rules/mensagem_faixa.hpp"
#include "rules/rng.hpp"

namespace {

namespace es = engine::rules::estado;
namespace regras = engine::rules::regras;
namespace rng = engine::rules::rng;
using es::Estado;
using es::Evento;
using regras::ParametrosEstrategia;

// Caste codes 11 to 14 and task codes 21 to 23 all differ, so the value a test reads back shows
// which index the step chose. The three health limits rise from 20 to 40 to 60, and the cases
// below pick healths between them to reach one mode at a time.
ParametrosEstrategia parametros() {
  ParametrosEstrategia p;
  p.casta_por_escolha = {11, 12, 13, 14};
  p.modo_por_tarefa = {21, 22, 23};
  p.raio_aranha_perseguida = 25;
  p.saude_desespero = 20;
  p.saude_fome = 40;
  p.saude_pouca = 60;
  p.populacao_grande = 100;
  p.revoada_vermelha_reprodutores = 5;
  p.revoada_vermelha_contagem = 300;
  p.malvadeza_minima_populacao = 50;
  p.malvadeza_base = 200;
  p.malvadeza_sorteio = 100;
  p.musica_ataque_vermelho = 11030;
  p.mensagem_ataque_vermelho = {1010, 120, 11, false};
  return p;
}

// Two healthy colonies of 150 with plenty dug and a queen each: black mode 1, red mode 1 after
// one draw.
Estado calmo() {
  Estado e = Estado::novo();
  for (const int c : {0, 1}) {
    es::BlocoColonia& b = e.colonia(c);
    b.Health = 100;
    b.PopT = 150;
    // 400 is above twice the population, 2 * 150 = 300, so at this population neither digging
    // mode, 3 or 2, comes up.
    b.TilesDug = 400;
    b.Queens = 1;
  }
  // A fixed word makes draws countable. The first number after 4711 fails the red colony's attack
  // chance, which is what keeps the calm state at mode 1 after a single draw.
  e.semente_srand1 = 4711;
  return e;
}

// Takes the word by value and advances the copy, so the caller's word stays as it was. Comparing
// the result with semente_srand1 checks how many numbers the step drew, which catches an extra or
// a missing draw even when every other result is right.
std::uint16_t depois_de(std::uint16_t w, int passos) {
  for (int i = 0; i < passos; ++i) rng::avancar_srand1(w);
  return w;
}

TEST(Estrategia, PosicaoBorradaEPerseguicaoDaAranha) {
  struct Caso {
    std::int16_t plano, x, y, aranha_ligada;
    std::int16_t chase;
  };
  // The spider stands at cell (12, 10).
  const Caso casos[] = {
      {1, 15, 10, 1, 1},  // distance² 9
      {1, 17, 10, 1, 0},  // distance² 25 is not below 25
      {1, 12, 14, 1, 1},  // distance² 16
      {1, 15, 10, 0, 0},  // spider away
      {0, 15, 10, 1, 0},  // the player's ant is not on the yard
      {2, 12, 10, 1, 0}, {1, 12, 0, 1, 0}, {1, 12, 63, 1, 0},
  };
  for (const Caso& c : casos) {
    Estado e = calmo();
    e.amarela.MePlane = c.plano;
    e.amarela.MeLocX = c.x;
    e.amarela.MeLocY = c.y;
    // A value the blur can't produce, since its result is clamped to 0..63. Finding -99 afterwards
    // proves that FuzLocY was left alone when the player is off plane 1.
    e.amarela.FuzLocY = -99;
    e.aranha.SpidOn = c.aranha_ligada;
    // Spider positions are in sixteenths of a cell: 12 * 16 + 15 = 207, and 207 / 16 rounds down
    // to 12. Rounding to the nearest cell would give 13, the player at 17 would then be at
    // distance² 16 instead of 25, and the second case would fail.
    e.aranha.SpidX = 12 * 16 + 15;
    e.aranha.SpidY = 10 * 16 + 3;
    // Starts set, so the cases that expect 0 show the step clearing the chase and not merely
    // leaving it off.
    e.aranha.ChaseSpid = 1;
    regras::estrategia(e, parametros());
    EXPECT_EQ(e.aranha.ChaseSpid, c.chase) << c.plano << " " << c.x << "," << c.y;
    EXPECT_EQ(e.amarela.FuzLocX, c.x);
    if (c.plano == 1) {
      // The expected shift comes from the word as it stands after two draws: w % 5 - 2 lies
      // between -2 and 2. The rows with y 0 and y 63 are there for the clamp, which keeps the
      // blurred row on the yard.
      const std::uint16_t w = depois_de(4711, 2);
      EXPECT_EQ(e.amarela.FuzLocY, std::clamp(c.y + w % 5 - 2, 0, 63));
      // Two draws here, one for the red colony's chance.
      EXPECT_EQ(e.semente_srand1, depois_de(4711, 3));
    } else {
      EXPECT_EQ(e.amarela.FuzLocY, -99);
      EXPECT_EQ(e.semente_srand1, depois_de(4711, 1));
    }
  }
}

TEST(Estrategia, ModoPreto) {
  struct Caso {
    const char* nome;
    std::int16_t saude, bp, rp, rainhas_v, cavadas;
    std::int16_t modo;
  };
  // Each row changes only what its mode needs. With black at 150, half is 75, so red at 75 no
  // longer invites the desperate attack. The third is compared without rounding trouble: 49 * 3 =
  // 147 is below 150, while 50 * 3 = 150 is not. Digging 149 is below both 150 and 300 and gives
  // 3, so the stricter test wins.
  const Caso casos[] = {
      {"desperate, small red colony with a queen", 10, 150, 50, 1, 400, 0},
      {"desperate but red has no queen", 10, 150, 50, 0, 400, 5},
      {"hungry, red colony absent", 10, 150, 0, 1, 400, 5},
      {"desperate, red colony not below half", 10, 150, 75, 1, 400, 5},
      {"low health", 50, 150, 150, 1, 400, 4},
      {"little dug", 100, 150, 150, 1, 149, 3},
      {"dug below twice", 100, 150, 150, 1, 299, 2},
      {"small colony", 100, 99, 150, 1, 400, 1},
      {"red a third or more", 100, 150, 50, 1, 400, 1},
      {"red below a third with a queen", 100, 150, 49, 1, 400, 0},
      {"red below a third without queen", 100, 150, 49, 0, 400, 1},
      {"red absent", 100, 150, 0, 1, 400, 1},
  };
  for (const Caso& c : casos) {
    Estado e = calmo();
    e.colonia_preta.Health = c.saude;
    e.colonia_preta.PopT = c.bp;
    e.colonia_preta.TilesDug = c.cavadas;
    e.colonia_vermelha.PopT = c.rp;
    e.colonia_vermelha.Queens = c.rainhas_v;
    regras::estrategia(e, parametros());
    EXPECT_EQ(e.colonia_preta.StrategicMode, c.modo) << c.nome;
  }
}

TEST(Estrategia, ModoVermelhoSemAtaque) {
  struct Caso {
    const char* nome;
    std::int16_t saude, rp, bp, cavadas;
    std::int16_t modo;
    int passos;
  };
  // The red colony draws only once it has got past health and digging, hence 0 draws for modes 5
  // to 2 and 1 draw for mode 1. The counts rely on calmo() leaving the player off plane 1, because
  // blurring the position would add two draws of its own.
  const Caso casos[] = {
      {"hungry", 30, 150, 150, 400, 5, 0},
      {"low health", 50, 150, 150, 400, 4, 0},
      {"little dug", 100, 150, 150, 100, 3, 0},
      {"dug below twice", 100, 150, 150, 200, 2, 0},
      {"calm: one draw", 100, 150, 150, 400, 1, 1},
      {"black absent: one draw", 100, 150, 0, 400, 1, 1},
      {"too few for a random attack", 100, 49, 10, 400, 1, 1},
  };
  for (const Caso& c : casos) {
    Estado e = calmo();
    e.colonia_vermelha.Health = c.saude;
    e.colonia_vermelha.PopT = c.rp;
    e.colonia_vermelha.TilesDug = c.cavadas;
    e.colonia_preta.PopT = c.bp;
    regras::estrategia(e, parametros());
    EXPECT_EQ(e.colonia_vermelha.StrategicMode, c.modo) << c.nome;
    EXPECT_EQ(e.semente_srand1, depois_de(4711, c.passos)) << c.nome;
    EXPECT_EQ(e.lider_vermelha.JustToBeMean, 0) << c.nome;
    EXPECT_TRUE(e.eventos.empty()) << c.nome;
  }
}

// palavra_antes is the word just before the attack's length is drawn, after any chance draws.
// SRand1 advances w, so the same variable then gives the expected final seed. The length is the
// base 200 plus a draw with limit 100. Comparing the whole event list fixes the order, music
// before message, and rules out extra events.
void esperar_ataque(const Estado& e, std::uint16_t palavra_antes) {
  std::uint16_t w = palavra_antes;
  const auto sorteio = rng::SRand1(w, 100);
  EXPECT_EQ(e.semente_srand1, w);
  EXPECT_EQ(e.lider_vermelha.JustToBeMean, sorteio + 200);
  EXPECT_EQ(e.colonia_vermelha.StrategicMode, 0);
  EXPECT_EQ(e.eventos, (std::vector<Evento>{Evento::musica(11030),
                                            Evento::mensagem_faixa(1010, 120, 11, false)}));
}

TEST(Estrategia, AtaquesVermelhos) {
  {
    SCOPED_TRACE("desperate red colony");
    Estado e = calmo();
    e.colonia_vermelha.Health = 10;
    // 74 is just below half of red's 150, and health 10 is below the limit of 20. This attack is
    // certain, so the length is the first number drawn from 4711.
    e.colonia_preta.PopT = 74;
    regras::estrategia(e, parametros());
    esperar_ataque(e, 4711);
  }
  {
    SCOPED_TRACE("large red colony against a small black one");
    Estado e = calmo();
    // 150 reaches populacao_grande, and 49 * 3 = 147 is below 150, so a healthy red colony attacks
    // without drawing for a chance.
    e.colonia_preta.PopT = 49;
    regras::estrategia(e, parametros());
    esperar_ataque(e, 4711);
  }
  {
    SCOPED_TRACE("large red colony, black without queen: only the random chance");
    Estado e = calmo();
    e.colonia_preta.PopT = 49;
    e.colonia_preta.Queens = 0;
    regras::estrategia(e, parametros());
    // The first number of 4711 fails the chance, so the second is not drawn.
    EXPECT_EQ(e.colonia_vermelha.StrategicMode, 1);
    EXPECT_EQ(e.semente_srand1, depois_de(4711, 1));
    EXPECT_TRUE(e.eventos.empty());
  }
}

// The random attack: the second number is drawn only when the first passes.
TEST(Estrategia, AtaqueAoAcaso) {
  int ataques = 0;
  int segundas = 0;
  for (std::uint32_t p = 1; p < 65536 && (ataques < 2 || segundas < 2); ++p) {
    const auto palavra = static_cast<std::uint16_t>(p);
    Estado e = calmo();
    // 140 is far above a third of red's 150, so the certain attacks are ruled out and only the
    // random one is left.
    e.colonia_preta.PopT = 140;
    e.semente_srand1 = palavra;
    regras::estrategia(e, parametros());
    std::uint16_t w = palavra;
    const std::uint16_t t = rng::avancar_srand1(w);
    // The first number passes only when its low five bits are all zero. Otherwise the seed must
    // show exactly one draw.
    if ((t & 31) != 0) {
      ASSERT_EQ(e.semente_srand1, w);
      ASSERT_EQ(e.colonia_vermelha.StrategicMode, 1);
      continue;
    }
    const std::uint16_t u = rng::avancar_srand1(w);
    // 0x75 has bits 0, 2, 4, 5 and 6 set, and all of them must be zero for an attack. For example
    // 0x8A passes, since it shares no bit with the mask, and 0x01 fails.
    if ((u & 0x75) != 0) {
      ++segundas;
      EXPECT_EQ(e.semente_srand1, w);
      EXPECT_EQ(e.colonia_vermelha.StrategicMode, 1);
      EXPECT_TRUE(e.eventos.empty());
    } else {
      ++ataques;
      // w has already taken both chance draws here, so the attack's length is the third number.
      esperar_ataque(e, w);
    }
  }
  EXPECT_EQ(ataques, 2);
  EXPECT_EQ(segundas, 2);
}

// A running attack comes before the health checks. From 3 the counter goes to 2, 1 and 0, and the
// tick that reaches 0 still has mode 0. Only the fourth call finds 0 at its start and falls back
// to health 50, mode 4. Nothing is drawn and no event repeats while it runs.
TEST(Estrategia, AtaqueEmCursoContaSemSortear) {
  Estado e = calmo();
  e.lider_vermelha.JustToBeMean = 3;
  e.colonia_vermelha.Health = 50;  // would give 4 without the attack
  for (int tick = 0; tick < 3; ++tick) {
    regras::estrategia(e, parametros());
    EXPECT_EQ(e.colonia_vermelha.StrategicMode, 0);
    EXPECT_EQ(e.lider_vermelha.JustToBeMean, 2 - tick);
    EXPECT_EQ(e.semente_srand1, 4711);
  }
  EXPECT_TRUE(e.eventos.empty());
  regras::estrategia(e, parametros());
  EXPECT_EQ(e.colonia_vermelha.StrategicMode, 4);
}

TEST(Estrategia, RevoadaVermelha) {
  struct Caso {
    std::int16_t antes, c3, c4, depois;
  };
  // The sum of castes 3 and 4 must exceed 5: 3 + 3 = 6 starts the timer at 300, 5 + 0 does not. A
  // timer already at 7 is neither restarted nor counted down here. In the last row 32767 + 1 wraps
  // to -32768 in 16 bits and so stays under the limit.
  const Caso casos[] = {{0, 3, 3, 300}, {0, 5, 0, 0}, {7, 3, 3, 7}, {0, 32767, 1, 0}};
  for (const Caso& c : casos) {
    Estado e = calmo();
    e.colonia_vermelha.FlyAway = c.antes;
    e.colonia_vermelha.CastePop[3] = c.c3;
    e.colonia_vermelha.CastePop[4] = c.c4;
    regras::estrategia(e, parametros());
    EXPECT_EQ(e.colonia_vermelha.FlyAway, c.depois) << c.c3 << "+" << c.c4;
  }
}

TEST(Estrategia, ProximaCasta) {
  struct Caso {
    const char* nome;
    std::array<std::int16_t, 4> pop, ideal;
    std::int16_t make_me;
  };
  // Counts and ideals are compared as shares of their own totals. In the third row the ants are
  // 20, 30, 30 and 20 of 100 against ideals of 10, 30, 30 and 30 percent, so only the last caste
  // is short. In the tie, castes two and three both lack 15 percent and the earlier one wins.
  const Caso casos[] = {
      {"all at their ideal", {10, 10, 10, 10}, {1, 1, 1, 1}, 11},
      {"all at or above", {34, 33, 33, 0}, {1, 1, 1, 0}, 11},
      {"only the last below", {20, 30, 30, 20}, {1, 3, 3, 3}, 14},
      {"tie goes to the lower", {40, 10, 10, 40}, {1, 1, 1, 1}, 12},
      {"no ants: largest ideal", {0, 0, 0, 0}, {1, 2, 3, 4}, 14},
      {"no ideals", {5, 6, 7, 8}, {0, 0, 0, 0}, 11},
      {"one missing", {10, 0, 0, 0}, {0, 0, 1, 0}, 13},
  };
  for (const Caso& c : casos) {
    Estado e = calmo();
    // The four castes live in CastePop slots 1 to 4, while IdealCaste counts from 0, hence the k +
    // 1.
    for (std::size_t k = 0; k < 4; ++k) e.colonia_preta.CastePop[k + 1] = c.pop[k];
    e.castas.IdealCaste = c.ideal;
    regras::estrategia(e, parametros());
    EXPECT_EQ(e.castas.MakeMe, c.make_me) << c.nome;
  }
}

TEST(Estrategia, ProximaTarefa) {
  struct Caso {
    std::array<std::int16_t, 3> modos;
    std::array<std::uint16_t, 3> niveis;
    std::int16_t mode_me;
  };
  // Each level is a share of 16 bits, here about a half, a quarter and a quarter. For 30 ants that
  // gives 14, 7 and 7 after rounding down, and taking off the present 10 each leaves 4, -3 and -3.
  // In the second row the last two tie at 2 and the earlier task wins.
  const Caso casos[] = {
      {{10, 10, 10}, {32767, 16384, 16384}, 21},  // a0 4, a1 -3, a2 -3
      {{20, 5, 5}, {32767, 16384, 16384}, 22},    // a0 raised to 0, a1 2, a2 2
      {{20, 5, 0}, {32767, 16384, 16384}, 23},    // a2 6 above both
      {{0, 0, 0}, {65535, 65535, 65535}, 21},    {{0, 0, 0}, {0, 0, 0}, 21},
  };
  for (const Caso& c : casos) {
    Estado e = calmo();
    for (std::size_t k = 0; k < 3; ++k) e.colonia_preta.ModePop[k] = c.modos[k];
    e.castas.modeLevels = c.niveis;
    regras::estrategia(e, parametros());
    EXPECT_EQ(e.castas.ModeMe, c.mode_me) << c.modos[0] << "," << c.modos[1] << "," << c.modos[2];
  }
}

// Extreme values from a saved game: the step keeps to 16-bit wrap-around and its results stay
// among the table values.
TEST(Estrategia, ValoresHostis) {
  for (const std::int16_t v : {std::int16_t{-32768}, std::int16_t{32767}, std::int16_t{-1}}) {
    Estado e = Estado::novo();
    e.amarela.MePlane = 1;
    e.amarela.MeLocX = v;
    e.amarela.MeLocY = v;
    e.aranha.SpidOn = 1;
    // Gives the opposite extreme without leaving 16 bits: -32768 becomes 32767, 32767 becomes
    // -32768 and -1 becomes 0.
    e.aranha.SpidX = static_cast<std::int16_t>(-v - 1);
    e.aranha.SpidY = v;
    for (const int c : {0, 1}) {
      es::BlocoColonia& b = e.colonia(c);
      b.Health = v;
      b.PopT = v;
      b.TilesDug = v;
      b.Queens = v;
      b.FlyAway = 0;
      b.CastePop.fill(v);
      b.ModePop.fill(v);
    }
    e.castas.IdealCaste.fill(v);
    e.castas.modeLevels.fill(static_cast<std::uint16_t>(v));
    // Zero here and in FlyAway keeps the step from merely continuing a running timer, so the
    // hostile values reach the decisions that could start one.
    e.lider_vermelha.JustToBeMean = 0;
    regras::estrategia(e, parametros());
    EXPECT_GE(e.amarela.FuzLocY, 0);
    EXPECT_LE(e.amarela.FuzLocY, 63);
    EXPECT_GE(e.castas.MakeMe, 11);
    EXPECT_LE(e.castas.MakeMe, 14);
    EXPECT_GE(e.castas.ModeMe, 21);
    EXPECT_LE(e.castas.ModeMe, 23);
    EXPECT_GE(e.colonia_vermelha.StrategicMode, 0);
    EXPECT_LE(e.colonia_vermelha.StrategicMode, 5);
  }
}

TEST(EstrategiaMorte, SorteioZeroParaOPrograma) {
  Estado e = calmo();
  // Same state as the desperate attack above, because the length is drawn only when an attack
  // starts; a calm state would never use the zero limit.
  e.colonia_vermelha.Health = 10;
  e.colonia_preta.PopT = 74;
  ParametrosEstrategia p = parametros();
  p.malvadeza_sorteio = 0;
  // EXPECT_EXIT runs the step in a child process, so its exit does not end the test run. The
  // parentheses are escaped because the text is a regular expression matched against the error
  // output.
  EXPECT_EXIT(regras::estrategia(e, p), testing::ExitedWithCode(101),
              "SRand1\\(0\\) would divide by zero");
}

// The surface tables convert as they are: any record holding the fields under their names.
TEST(Estrategia, ParametrosDeUmaTabela) {
  struct Regras {
    std::int32_t raio_aranha_perseguida = 9;
    std::int16_t saude_desespero = 1, saude_fome = 2, saude_pouca = 3, populacao_grande = 4;
    std::int16_t revoada_vermelha_reprodutores = 5, revoada_vermelha_contagem = 6;
    std::int16_t malvadeza_minima_populacao = 7, malvadeza_base = 8;
    std::uint16_t malvadeza_sorteio = 10, musica_ataque_vermelho = 11;
    engine::rules::mensagem_faixa::MensagemFaixa mensagem_ataque_vermelho{1, 2, 3, true};
  };
  struct Tabelas {
    std::array<std::int16_t, 4> casta_por_escolha{31, 32, 33, 34};
    std::array<std::int16_t, 3> modo_por_tarefa{41, 42, 43};
    Regras regras;
  };
  // Copy initialization needs an implicit conversion, so this line also checks that a table can be
  // passed straight to the step. Distinct values per field make a mix-up between the checked
  // fields visible.
  const ParametrosEstrategia p = Tabelas{};
  EXPECT_EQ(p.casta_por_escolha, (std::array<std::int16_t, 4>{31, 32, 33, 34}));
  EXPECT_EQ(p.modo_por_tarefa, (std::array<std::int16_t, 3>{41, 42, 43}));
  EXPECT_EQ(p.raio_aranha_perseguida, 9);
  EXPECT_EQ(p.malvadeza_sorteio, 10);
  EXPECT_EQ(p.musica_ataque_vermelho, 11);
  EXPECT_EQ(p.mensagem_ataque_vermelho,
            (engine::rules::mensagem_faixa::MensagemFaixa{1, 2, 3, true}));
}

}  // namespace
