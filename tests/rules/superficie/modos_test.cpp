// The surface step on small hand-built yards: the walk over the list (one draw per slot, from the
// last down), starvation, the mode counters, and the modes one by one. Every case also checks how
// many SRand1 numbers the step drew, since the order of draws is part of the behaviour.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "fixture/passos.hpp"
#include "fixture/sorteio.hpp"
#include "fixture/superficie.hpp"
#include "rules/estado/estado.hpp"
#include "rules/regras.hpp"
#include "rules/rng.hpp"
#include "rules/superficie/superficie.hpp"
#include "rules/superficie/tabelas.hpp"

namespace {

namespace es = engine::rules::estado;
namespace sup = engine::rules::superficie;
namespace rng = engine::rules::rng;
using es::EntradaFormiga;
using es::Estado;
using Sorteios = std::vector<std::uint16_t>;

constexpr std::array<int, 8> DX{0, 1, 1, 1, 0, -1, -1, -1};
constexpr std::array<int, 8> DY{-1, -1, 0, 1, 1, 1, 0, -1};

const engine::rules::regras::Regras& regras() {
  static const auto r = fixture::regras_embutidas();
  return r;
}

// turn(a, b) of the shipped tables.
std::uint8_t virar(int a, int b) {
  return regras()
      .feromonio_tabelas.turn_tab[static_cast<std::size_t>(a & 7)][static_cast<std::size_t>(b & 7)];
}

// The shared tables with the values of comum.json; the rule numbers as the cases need them.
sup::TabelasSuperficie tabelas() {
  return fixture::tabelas_superficie_de_teste();
}

// No starvation test passes on this first draw of a slot.
bool vive(std::uint16_t r) {
  return (r & 0xFF) != 0;
}

// The first word whose next numbers pass the test.
std::uint16_t palavra(int n, const std::function<bool(const Sorteios&)>& teste) {
  const std::uint16_t w = fixture::palavra_onde(n, teste);
  EXPECT_NE(w, 0) << "no word passes";
  return w;
}

constexpr std::uint8_t PRETA = 0x00;
constexpr std::uint8_t VERMELHA = 0x80;
constexpr std::uint8_t tipo(std::uint8_t cor, int g, int facing) {
  return static_cast<std::uint8_t>(cor | (g << 3) | (facing & 7));
}

// An open yard (terrain 0, Barrier 15), healthy colonies, the player's mode 4 for black workers
// and soldiers, strategic mode 1 for red ones.
struct Cena {
  Estado e = Estado::novo();
  sup::TabelasSuperficie t = tabelas();

  explicit Cena(std::uint16_t w) {
    e.semente_srand1 = w;
    e.Barrier = 15;
    e.colonia_preta.Health = 100;
    e.colonia_vermelha.Health = 100;
    e.castas.ModeAuto = 0;
    e.castas.ModeMe = 4;
    e.colonia_vermelha.StrategicMode = 1;
  }

  std::size_t por(int x, int y, std::uint8_t tp, std::uint8_t m, std::uint8_t s = 0) {
    const auto i = static_cast<std::size_t>(e.ListIndexA);
    EXPECT_TRUE(e.adicionar_formiga(
        0, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), m, tp, s}));
    return i;
  }
  EntradaFormiga& slot(std::size_t i) { return e.ListA[i]; }
  std::uint8_t ocupante(int x, int y) const { return e.LifeMapA.ler(x, y).value_or(0); }
  std::uint8_t terreno(int x, int y) const { return e.MapA.ler(x, y).value_or(255); }
  // The scent cell under yard cell (x, y).
  static std::uint8_t cheiro(const engine::rules::grade::Grade& m, int x, int y) {
    return *m.ler(x / 2, y / 2);
  }
  static void cheirar(engine::rules::grade::Grade& m, int x, int y, std::uint8_t v) {
    m.escrever(x / 2, y / 2, v);
  }
  void paredes_em_volta(int x, int y) {
    for (int k = 0; k < 8; ++k) e.MapA.escrever(x + DX[k], y + DY[k], 50);
  }

  // One surface step; the number of draws it took.
  int passo() {
    const std::uint16_t antes = e.semente_srand1;
    sup::passo_superficie(e, t, regras().feromonio_tabelas, regras().amarela_tabelas);
    return fixture::contar_sorteios(antes, e.semente_srand1).value_or(-1);
  }
};

// ---------------------------------------------------------------------------------------------
// The walk

TEST(SuperficieCaminhada, UmSorteioPorSlotContado) {
  struct Caso {
    const char* nome;
    std::int16_t contagem;
    int sorteios;
  };
  const Caso casos[] = {
      {"vazia", 0, 0},
      {"negativa", -5, 0},
      {"uma livre", 1, 1},
      {"tres livres", 3, 3},
      {"acima da lista", 1500, 1000},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Cena s(0x1234);
    s.e.ListIndexA = c.contagem;
    s.e.PherMapA.escrever(3, 4, 9);
    s.e.PherMapBT.escrever(60, 30, 200);
    s.e.PherMapRN.escrever(0, 0, 1);
    const Estado antes = s.e;
    EXPECT_EQ(s.passo(), c.sorteios);
    // Free slots change nothing, and the maps go out and come back unchanged.
    EXPECT_EQ(s.e.ListA, antes.ListA);
    EXPECT_EQ(s.e.ListIndexA, antes.ListIndexA);
    EXPECT_EQ(s.e.LifeMapA, antes.LifeMapA);
    EXPECT_EQ(s.e.MapA, antes.MapA);
    EXPECT_EQ(s.e.PherMapA, antes.PherMapA);
    EXPECT_EQ(s.e.PherMapBN, antes.PherMapBN);
    EXPECT_EQ(s.e.PherMapBT, antes.PherMapBT);
    EXPECT_EQ(s.e.PherMapRN, antes.PherMapRN);
    EXPECT_EQ(s.e.PherMapRT, antes.PherMapRT);
    EXPECT_EQ(s.e.colonia_preta, antes.colonia_preta);
    EXPECT_EQ(s.e.colonia_vermelha, antes.colonia_vermelha);
    EXPECT_EQ(s.e.contagem_modos, antes.contagem_modos);
  }
}

// Slot 1 moves before slot 0: the second draw of the step removes slot 1's stander, and slot 0's
// own draw (the fourth) keeps it, marking its cell again.
TEST(SuperficieCaminhada, DoUltimoSlotParaOPrimeiro) {
  const std::uint16_t w = palavra(4, [](const Sorteios& r) {
    return vive(r[0]) && r[1] % 200 == 0 && vive(r[2]) && r[3] % 200 != 0;
  });
  Cena s(w);
  const std::uint8_t t0 = tipo(PRETA, 0, 3);
  const std::uint8_t t1 = tipo(VERMELHA, 0, 5);
  s.por(5, 5, t0, 8);
  s.por(7, 7, t1, 8);
  s.e.LifeMapA.escrever(5, 5, 0);
  EXPECT_EQ(s.passo(), 4);
  EXPECT_EQ(s.slot(1).T, 0);
  EXPECT_EQ(s.ocupante(7, 7), 0);
  EXPECT_EQ(s.slot(0).T, t0);
  EXPECT_EQ(s.ocupante(5, 5), t0);
  EXPECT_EQ(s.e.formiga_atual, 0);
}

TEST(SuperficieCaminhada, ContaModosAteDezenove) {
  const std::uint16_t w = palavra(5, [](const Sorteios& r) {
    for (const auto x : r)
      if (!vive(x)) return false;
    return true;
  });
  Cena s(w);
  s.por(10, 10, tipo(PRETA, 2, 0), 17);
  s.por(12, 10, tipo(VERMELHA, 2, 0), 18);
  s.por(14, 10, tipo(VERMELHA, 6, 0), 17);
  s.por(16, 10, tipo(PRETA, 2, 1), 20);
  s.por(18, 10, tipo(VERMELHA, 2, 1), 255);
  s.e.contagem_modos[0][17] = 5;  // the driver zeroes them; the step only adds
  s.e.LifeMapA.escrever(16, 10, 0);
  const auto lista = s.e.ListA;
  EXPECT_EQ(s.passo(), 5);
  EXPECT_EQ(s.e.ListA, lista);
  EXPECT_EQ(s.ocupante(16, 10), 0);  // a mode above 19 is left alone
  std::array<std::array<std::uint16_t, 20>, 2> esperado{};
  esperado[0][17] = 6;
  esperado[1][18] = 1;
  esperado[1][17] = 1;
  EXPECT_EQ(s.e.contagem_modos, esperado);
}

TEST(SuperficieCaminhada, FomeSoComByteBaixoZeroEMascara21) {
  struct Caso {
    const char* nome;
    std::uint8_t cor;
    std::int16_t saude_preta;
    std::int16_t saude_vermelha;
    std::function<bool(const Sorteios&)> palavra;
    bool morre;
    int sorteios;
  };
  // After a first number whose low byte is 0 the next one masks to 0 or 21 only: one shift, and
  // the generator's constant has bits 0, 2 and 4 set in its low byte.
  const auto fome = [](int mascara) {
    return [mascara](const Sorteios& r) { return (r[0] & 0xFF) == 0 && (r[1] & 21) == mascara; };
  };
  const Caso casos[] = {
      {"saude 21 nunca", PRETA, 21, 100, fome(21), false, 2},
      {"saude 16 com a mascara 21", PRETA, 16, 100, fome(21), true, 3},
      {"saude 0 com a mascara 0", PRETA, 0, 100, fome(0), false, 2},
      {"saude -1 com a mascara 0", PRETA, -1, 100, fome(0), true, 3},
      {"byte baixo nao zero", PRETA, 0, 0, [](const Sorteios& r) { return vive(r[0]); }, false, 1},
      {"vermelha le HealthR", VERMELHA, 0, 21, fome(21), false, 2},
      {"vermelha morre", VERMELHA, 100, 20, fome(21), true, 3},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Cena s(palavra(2, c.palavra));
    s.e.colonia_preta.Health = c.saude_preta;
    s.e.colonia_vermelha.Health = c.saude_vermelha;
    const std::uint8_t t = tipo(c.cor, 2, 1);
    s.por(30, 20, t, 17);
    EXPECT_EQ(s.passo(), c.sorteios);
    const int k = c.cor == VERMELHA ? 1 : 0;
    const int outra = 1 - k;
    EXPECT_EQ(s.slot(0).T, c.morre ? 0 : t);
    EXPECT_EQ(s.e.colonia(k).AntsExpired, c.morre ? 1 : 0);
    EXPECT_EQ(s.e.colonia(outra).AntsExpired, 0);
    EXPECT_EQ(s.e.contagem_modos[static_cast<std::size_t>(k)][17], c.morre ? 0 : 1);
    if (c.morre) {
      EXPECT_EQ(s.ocupante(30, 20), 0);
      EXPECT_EQ(s.terreno(30, 20) & 0xFC, 16 + 4 * k);  // the colony's dead-ant codes
    } else {
      EXPECT_EQ(s.ocupante(30, 20), t);
      EXPECT_EQ(s.terreno(30, 20), 0);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Roaming, trails and carrying

// A red worker roaming east: against a nestmate it turns and takes a mode from its colony's row
// (strategic mode 1, column 0: mode 4); against a wall it only turns.
TEST(SuperficieModos, PasseioEsbarraNaIrmaOuNaParede) {
  const std::uint16_t w = palavra(5, [](const Sorteios& r) {
    return vive(r[0]) && (r[1] & 7) == 2 && vive(r[3]) && (r[3] & 7) == 0 && vive(r[4]);
  });
  const auto r = fixture::sorteios(w, 3);
  for (const bool parede : {false, true}) {
    SCOPED_TRACE(parede ? "parede" : "irma");
    Cena s(w);
    if (parede)
      s.e.MapA.escrever(11, 10, 50);
    else
      s.por(11, 10, tipo(VERMELHA, 2, 0), 17);
    if (parede) s.por(30, 30, tipo(VERMELHA, 2, 0), 17);
    const std::size_t i = s.por(10, 10, tipo(VERMELHA, 2, 2), 0);
    EXPECT_EQ(s.passo(), parede ? 4 : 5);
    const std::uint8_t t = tipo(VERMELHA, 2, virar(2, r[2]));
    EXPECT_EQ(s.slot(i), (EntradaFormiga{10, 10, static_cast<std::uint8_t>(parede ? 0 : 4), t, 0}));
    EXPECT_EQ(s.ocupante(10, 10), t);
  }
}

// A worker at a trail's peak (its own cell 9, the strongest neighbour 5) leaves it 7 times in 8
// for roaming and once for its table's mode, lowering the peak by 1; one time in 32 it idles
// instead, and alarm under it calls it to mode 11.
TEST(SuperficieModos, TrilhaQueAcaba) {
  struct Caso {
    const char* nome;
    std::uint8_t cor;
    int grupo;
    std::function<bool(const Sorteios&)> palavra;
    std::uint8_t alarme;
    std::uint8_t modo;
    std::uint8_t s;
    std::uint8_t trilha;
    int sorteios;
  };
  const auto fim = [](bool tabela) {
    return [tabela](const Sorteios& r) {
      return vive(r[0]) && (r[1] & 31) != 0 && ((r[3] & 7) == 0) == tabela;
    };
  };
  const auto ociosa = [](const Sorteios& r) { return vive(r[0]) && (r[1] & 31) == 0; };
  const auto segue = [](const Sorteios& r) { return vive(r[0]) && (r[1] & 31) != 0; };
  const Caso casos[] = {
      {"fim: passeio", PRETA, 2, fim(false), 0, 0, 0, 8, 4},
      {"fim: tabela (ModeMe)", PRETA, 2, fim(true), 0, 4, 0, 8, 4},
      {"fim: vermelha", VERMELHA, 6, fim(false), 0, 0, 0, 8, 4},
      {"ociosa", PRETA, 2, ociosa, 0, 13, 7, 9, 2},
      {"alarme", PRETA, 2, segue, 3, 11, 7, 9, 2},
      {"outro grupo", PRETA, 4, segue, 0, 14, 0, 9, 2},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Cena s(palavra(4, c.palavra));
    auto& mapa = c.cor == VERMELHA ? s.e.PherMapRT : s.e.PherMapBT;
    Cena::cheirar(mapa, 20, 20, 9);
    Cena::cheirar(mapa, 22, 20, 5);
    Cena::cheirar(mapa, 18, 18, 2);
    Cena::cheirar(s.e.PherMapA, 20, 20, c.alarme);
    const std::uint8_t t = tipo(c.cor, c.grupo, 0);
    s.por(20, 20, t, 2, 7);
    EXPECT_EQ(s.passo(), c.sorteios);
    EXPECT_EQ(s.slot(0), (EntradaFormiga{20, 20, c.modo, t, c.s}));
    EXPECT_EQ(Cena::cheiro(mapa, 20, 20), c.trilha);
    EXPECT_EQ(Cena::cheiro(mapa, 22, 20), 5);
  }
}

// A carrier heading south for its hole steps onto a cell another ant holds and lays its trail
// there; a wall, or a cell off the yard whatever Barrier says, only turns it.
TEST(SuperficieModos, CarregadoraAndaSobreFormigas) {
  struct Caso {
    const char* nome;
    int x;
    int alvo_x;
    int alvo_y;
    std::int16_t barreira;
    bool parede;
    std::uint8_t trilha_antes;
    bool anda;
    std::uint8_t trilha_depois;
  };
  const Caso casos[] = {
      {"sobre a irma", 30, 30, 45, 15, false, 3, true, 9},
      {"trilha mais forte fica", 30, 30, 45, 15, false, 12, true, 12},
      {"parede", 30, 30, 45, 15, true, 3, false, 3},
      {"fora do quintal com Barrier 300", 130, 140, 30, 300, false, 0, false, 0},
  };
  // First draw of the slot, then the steering's draw toward the target (3 in 4), then the
  // turn when blocked.
  const std::uint16_t w = palavra(
      4, [](const Sorteios& r) { return vive(r[0]) && r[1] % 4 != 0 && vive(r[2]) && vive(r[3]); });
  const auto r = fixture::sorteios(w, 3);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Cena s(w);
    s.e.Barrier = c.barreira;
    s.e.colonia_preta.LastNewHole = {static_cast<std::int16_t>(c.alvo_x),
                                     static_cast<std::int16_t>(c.alvo_y)};
    const int facing = c.x == 30 ? 4 : 2;
    const int nx = c.x + DX[static_cast<std::size_t>(facing)];
    const int ny = 30 + DY[static_cast<std::size_t>(facing)];
    const std::uint8_t irma = tipo(PRETA, 2, 0);
    if (c.parede)
      s.e.MapA.escrever(nx, ny, 50);
    else
      s.por(nx, ny, irma, 17);
    Cena::cheirar(s.e.PherMapBT, 30, 31, c.trilha_antes);
    const std::uint8_t t = tipo(PRETA, 3, facing);
    s.e.ListA[1] = {static_cast<std::uint8_t>(c.x), 30, 3, t, 10};
    s.e.LifeMapA.escrever(c.x, 30, t);
    s.e.ListIndexA = 2;
    EXPECT_EQ(s.passo(), c.anda ? 3 : 4);
    if (c.anda) {
      EXPECT_EQ(s.slot(1), (EntradaFormiga{static_cast<std::uint8_t>(nx),
                                           static_cast<std::uint8_t>(ny), 3, t, 9}));
      EXPECT_EQ(s.ocupante(nx, ny), t);
      EXPECT_EQ(s.ocupante(c.x, 30), 0);
      EXPECT_EQ(s.slot(0).T, irma);  // the ant walked over keeps its slot
    } else {
      const std::uint8_t virada = tipo(PRETA, 3, virar(facing, r[2]));
      EXPECT_EQ(s.slot(1), (EntradaFormiga{static_cast<std::uint8_t>(c.x), 30, 3, virada, 10}));
      if (c.x <= 127) {
        EXPECT_EQ(s.ocupante(c.x, 30), virada);
      }
    }
    EXPECT_EQ(Cena::cheiro(s.e.PherMapBT, 30, 31), c.trilha_depois);
  }
}

// Groups 5 and 9 roam in mode 5 and turn back into workers and soldiers 1 time in 8, taking the
// mode of their old group's entry; other groups leave the mode after its draws.
TEST(SuperficieModos, ForaDoNinho) {
  struct Caso {
    const char* nome;
    int x;
    int grupo;
    std::function<bool(const Sorteios&)> palavra;
    bool bloqueada;
    EntradaFormiga depois;
    int sorteios;
  };
  const auto volta = [](const Sorteios& r) { return vive(r[0]) && (r[2] & 7) == 0; };
  // Turn 2 from facing 0 is north-east.
  const auto anda = [](const Sorteios& r) {
    return vive(r[0]) && (r[1] & 7) == 2 && (r[2] & 7) != 0;
  };
  const auto qualquer = [](const Sorteios& r) { return vive(r[0]); };
  const Caso casos[] = {
      {"grupo 5 volta a operaria", 40, 5, volta, false, {40, 20, 5, tipo(PRETA, 2, 0), 0}, 3},
      {"grupo 9 volta a soldado", 40, 9, volta, false, {40, 20, 5, tipo(PRETA, 6, 0), 0}, 3},
      {"anda e deixa cheiro", 40, 5, anda, false, {41, 19, 5, tipo(PRETA, 5, 1), 4}, 3},
      {"bloqueada", 40, 5, anda, true, {}, 4},
      {"operaria sai do modo", 40, 2, qualquer, false, {40, 20, 4, tipo(PRETA, 2, 0), 0}, 2},
      {"operaria sai do modo na borda", 0, 2, qualquer, false, {0, 20, 4, tipo(PRETA, 2, 0), 0}, 3},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::uint16_t w = palavra(4, c.palavra);
    Cena s(w);
    if (c.bloqueada) s.e.LifeMapA.escrever(41, 19, tipo(VERMELHA, 2, 0));
    s.por(c.x, 20, tipo(PRETA, c.grupo, 0), 5, 5);
    EXPECT_EQ(s.passo(), c.sorteios);
    EntradaFormiga depois = c.depois;
    if (c.bloqueada) depois = {40, 20, 5, tipo(PRETA, 5, virar(0, fixture::sorteios(w, 4)[3])), 5};
    EXPECT_EQ(s.slot(0), depois);
    EXPECT_EQ(s.ocupante(depois.X, depois.Y), depois.T);
    EXPECT_EQ(Cena::cheiro(s.e.PherMapBN, 41, 19), c.depois.S == 4 ? 4 : 0);
  }
}

// Mode 7 puts the load down (carrega_carga) and heads for the other colony's hole.
TEST(SuperficieModos, AtaqueLargaACarga) {
  const std::uint16_t w = palavra(2, [](const Sorteios& r) { return vive(r[0]) && r[1] % 4 != 0; });
  struct Caso {
    std::uint8_t cor;
    int grupo;
    int grupo_depois;
  };
  for (const auto& c : {Caso{PRETA, 3, 2}, Caso{PRETA, 6, 6}, Caso{VERMELHA, 7, 6}}) {
    SCOPED_TRACE(c.grupo);
    Cena s(w);
    // Only the other colony's hole lies east.
    s.e.colonia(c.cor == PRETA ? 1 : 0).LastNewHole = {80, 20};
    s.e.colonia(c.cor == PRETA ? 0 : 1).LastNewHole = {40, 60};
    s.por(40, 20, tipo(c.cor, c.grupo, 2), 7, 3);
    EXPECT_EQ(s.passo(), 2);
    EXPECT_EQ(s.slot(0), (EntradaFormiga{41, 20, 7, tipo(c.cor, c.grupo_depois, 2), 3}));
  }
}

// ---------------------------------------------------------------------------------------------
// Following

// An ant facing east at (40, 20) follows: the new cell shows the direction taken.
TEST(SuperficieModos, SeguirPorPlano) {
  struct Caso {
    const char* nome;
    std::uint8_t cor;
    std::function<void(Estado&)> montar;
    std::function<bool(const Sorteios&)> palavra;
    int direcao;  // -1: turn(2, second draw)
    int sorteios;
  };
  const auto qualquer = [](const Sorteios& r) { return vive(r[0]); };
  const auto par = [](const Sorteios& r) { return vive(r[0]) && r[1] % 2 == 0; };
  const auto lider = [](std::int16_t x, std::int16_t y, std::int16_t seguidoras) {
    return [=](Estado& e) {
      e.lider_vermelha.RedPlane = 1;
      e.lider_vermelha.RedLocX = x;
      e.lider_vermelha.RedLocY = y;
      e.colonia_vermelha.ModePop[5] = seguidoras;
    };
  };
  // Red nest scent leads east, black nest scent south.
  const auto cheiros = [](Estado& e) {
    Cena::cheirar(e.PherMapRN, 40, 20, 10);
    Cena::cheirar(e.PherMapRN, 42, 20, 50);
    Cena::cheirar(e.PherMapBN, 40, 20, 10);
    Cena::cheirar(e.PherMapBN, 40, 22, 90);
  };
  const Caso casos[] = {
      {"vermelha: lider longe", VERMELHA, lider(60, 20, 0), qualquer, 2, 1},
      {"vermelha: lider perto", VERMELHA, lider(60, 20, 1000), qualquer, -1, 2},
      // 200² wraps to a negative 16-bit number: as close as can be.
      {"vermelha: distancia em 16 bits", VERMELHA, lider(240, 20, 0), qualquer, -1, 2},
      {"vermelha: plano 3, cheiro vermelho", VERMELHA,
       [&](Estado& e) {
         cheiros(e);
         e.lider_vermelha.RedPlane = 3;
       },
       qualquer, 2, 2},
      {"vermelha: plano 2, cheiro preto", VERMELHA,
       [&](Estado& e) {
         cheiros(e);
         e.lider_vermelha.RedPlane = 2;
       },
       par, 3, 2},
      {"vermelha: outro plano", VERMELHA,
       [](Estado& e) {
         e.lider_vermelha.RedLocX = 40;
         e.lider_vermelha.RedLocY = 50;
       },
       qualquer, 2, 1},
      {"preta: aranha", PRETA,
       [](Estado& e) {
         e.amarela.MePlane = 1;
         e.aranha.ChaseSpid = 1;
         e.aranha.SpidX = 16 * 40 + 15;
         e.aranha.SpidY = 16 * 10 + 3;
         e.amarela.FuzLocX = 80;
         e.amarela.FuzLocY = 20;
       },
       qualquer, 1, 1},
      {"preta: na celula da aranha", PRETA,
       [](Estado& e) {
         e.amarela.MePlane = 1;
         e.aranha.ChaseSpid = 1;
         e.aranha.SpidX = 16 * 40;
         e.aranha.SpidY = 16 * 20 + 8;
         e.amarela.FuzLocX = 40;
         e.amarela.FuzLocY = 60;
       },
       qualquer, 2, 1},
      {"preta: amarela", PRETA,
       [](Estado& e) {
         e.amarela.MePlane = 1;
         e.amarela.FuzLocX = 40;
         e.amarela.FuzLocY = 40;
       },
       qualquer, 3, 1},
      {"preta: amarela perto", PRETA,
       [](Estado& e) {
         e.amarela.MePlane = 1;
         e.amarela.FuzLocX = 40;
         e.amarela.FuzLocY = 40;
         e.colonia_preta.ModePop[5] = 800;
       },
       qualquer, -1, 2},
      {"preta: plano 3, cheiro vermelho", PRETA,
       [&](Estado& e) {
         cheiros(e);
         e.amarela.MePlane = 3;
       },
       qualquer, 2, 2},
      {"alarme antes do lider", VERMELHA,
       [&](Estado& e) {
         lider(60, 20, 0)(e);
         Cena::cheirar(e.PherMapA, 40, 20, 5);
         Cena::cheirar(e.PherMapA, 40, 18, 60);
       },
       qualquer, 1, 1},
      {"alarme sem vizinhas", VERMELHA,
       [&](Estado& e) {
         lider(60, 20, 0)(e);
         Cena::cheirar(e.PherMapA, 40, 20, 5);
       },
       qualquer, -1, 2},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::uint16_t w = palavra(2, [&](const Sorteios& r) {
      // The random turns must show: away from east.
      return c.palavra(r) && virar(2, r[1]) != 2;
    });
    Cena s(w);
    c.montar(s.e);
    s.por(40, 20, tipo(c.cor, 2, 2), 6);
    EXPECT_EQ(s.passo(), c.sorteios);
    const int d = c.direcao >= 0 ? c.direcao : virar(2, fixture::sorteios(w, 2)[1]);
    EXPECT_EQ(s.slot(0),
              (EntradaFormiga{static_cast<std::uint8_t>(40 + DX[d]),
                              static_cast<std::uint8_t>(20 + DY[d]), 6, tipo(c.cor, 2, d), 0}));
  }
}

// ---------------------------------------------------------------------------------------------
// Standing, fights and speech

// The rear half of a figure (groups 13..15) stays while its front half (T − 8) or any listed ant
// is on the cell it faces.
TEST(SuperficieModos, FiguraDeDuasCelulas) {
  struct Caso {
    const char* nome;
    int grupo;
    std::uint8_t frente_no_grid;
    bool frente_na_lista;
    bool fica;
  };
  const Caso casos[] = {
      {"frente no grid", 13, tipo(PRETA, 12, 2), false, true},
      {"frente na lista", 14, 0, true, true},
      {"sem frente", 15, 0, false, false},
      {"outra formiga no grid", 13, tipo(PRETA, 2, 2), false, false},
      {"grupo 12 nunca some", 12, 0, false, true},
  };
  const std::uint16_t w = palavra(2, [](const Sorteios& r) { return vive(r[0]) && vive(r[1]); });
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Cena s(w);
    if (c.frente_na_lista) s.por(51, 30, tipo(VERMELHA, 0, 0), 17);
    s.e.LifeMapA.escrever(51, 30, c.frente_no_grid);
    const std::uint8_t t = tipo(PRETA, c.grupo, 2);
    const std::size_t i = s.por(50, 30, t, 9);
    s.e.LifeMapA.escrever(50, 30, 0);
    EXPECT_EQ(s.passo(), c.frente_na_lista ? 2 : 1);
    EXPECT_EQ(s.slot(i).T, c.fica ? t : 0);
    EXPECT_EQ(s.ocupante(50, 30), c.fica ? t : 0);
  }
}

// The fight figure shows a frame each tick and ends 1 time in 16: the winner comes back from S,
// takes its table's mode, and the loser's colour is marked dead on the cell (which clears the
// occupant cell after the winner was written there).
TEST(SuperficieModos, FiguraDeLuta) {
  struct Caso {
    const char* nome;
    std::uint8_t vencedor;
    bool acaba;
    std::uint8_t modo;
    int sorteios;
  };
  const Caso casos[] = {
      {"continua", tipo(PRETA, 2, 2), false, 10, 3},
      {"preta vence", tipo(PRETA, 2, 2), true, 4, 4},
      {"vermelha vence", tipo(VERMELHA, 6, 1), true, 255, 5},  // 255: the soldiers' row
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::uint16_t w =
        palavra(4, [&](const Sorteios& r) { return vive(r[0]) && ((r[2] & 15) == 0) == c.acaba; });
    const auto r = fixture::sorteios(w, 4);
    Cena s(w);
    const auto figura = static_cast<std::uint8_t>((c.vencedor & 0x80) | 0x70);
    s.por(20, 20, figura, 10, c.vencedor);
    EXPECT_EQ(s.passo(), c.sorteios);
    if (!c.acaba) {
      const auto quadro = static_cast<std::uint8_t>(figura | (r[1] % 7));
      EXPECT_EQ(s.slot(0), (EntradaFormiga{20, 20, 10, quadro, c.vencedor}));
      EXPECT_EQ(s.ocupante(20, 20), quadro);
      EXPECT_EQ(s.terreno(20, 20), 0);
      continue;
    }
    // A red soldier draws its mode from strategic row 1 of its colony's table.
    const std::uint8_t modo = c.modo == 255 ? s.t.modos_soldado[1][r[3] & 7] : c.modo;
    EXPECT_EQ(s.slot(0), (EntradaFormiga{20, 20, modo, c.vencedor, 0}));
    EXPECT_EQ(s.ocupante(20, 20), 0);
    const int perdedora = es::e_vermelha(c.vencedor) ? 0 : 1;
    EXPECT_EQ(s.terreno(20, 20) & 0xFC, 16 + 4 * perdedora);
  }
}

// Modes 10 and 13 ask for balloon slots 0 and 1 only with the silly option on; an idle ant goes
// back to the trail 1 time in 4.
TEST(SuperficieModos, FalasSoComOpcaoBoba) {
  // Slot 1 (idle) first: its draw keeps it idle; then slot 0's fight frame and its going on.
  const std::uint16_t w = palavra(5, [](const Sorteios& r) {
    return vive(r[0]) && (r[1] & 3) != 0 && vive(r[2]) && (r[4] & 15) != 0;
  });
  for (const int boba : {0, 2, 1}) {
    SCOPED_TRACE(boba);
    Cena s(w);
    s.e.OptionStates[5] = static_cast<std::int16_t>(boba);
    s.e.vista_mapa.MapPlane = 1;
    s.e.vista_mapa.MapPnt = {0, 0};
    s.e.baloes.largura_vista = 40;
    s.e.baloes.altura_vista = 30;
    s.e.baloes.falante_pendente.fill({-1, -1});
    s.por(10, 10, 0x70, 10, tipo(PRETA, 2, 0));
    s.por(12, 12, tipo(PRETA, 2, 0), 13);
    const auto baloes = s.e.baloes;
    EXPECT_EQ(s.passo(), 5);
    EXPECT_EQ(s.slot(1).M, 13);
    EXPECT_EQ(s.slot(0).M, 10);
    if (boba != 1) {
      EXPECT_EQ(s.e.baloes, baloes);
      continue;
    }
    EXPECT_EQ(s.e.baloes.falante_pendente[0], (es::Ponto{10, 10}));
    EXPECT_EQ(s.e.baloes.falante_pendente[1], (es::Ponto{12, 12}));
    EXPECT_EQ(s.e.baloes.plano_pendente[0], 1);
    EXPECT_EQ(s.e.baloes.plano_pendente[1], 1);
  }
  const std::uint16_t volta =
      palavra(2, [](const Sorteios& r) { return vive(r[0]) && (r[1] & 3) == 0; });
  Cena s(volta);
  s.por(12, 12, tipo(PRETA, 2, 0), 13);
  EXPECT_EQ(s.passo(), 2);
  EXPECT_EQ(s.slot(0).M, 2);
}

// ---------------------------------------------------------------------------------------------
// The mating flight

// An ant walled in: its steps home or at random take two draws each and go nowhere.
TEST(SuperficieModos, EsperaEProntaParaARevoada) {
  struct Caso {
    const char* nome;
    std::uint8_t cor;
    std::uint8_t modo;
    std::int16_t revoada_preta;
    std::int16_t revoada_vermelha;
    std::function<bool(const Sorteios&)> palavra;
    std::uint8_t modo_depois;
    int sorteios;
  };
  const auto qualquer = [](const Sorteios& r) { return vive(r[0]); };
  const auto divide = [](bool sim) {
    return [sim](const Sorteios& r) { return vive(r[0]) && (r[3] % 3 == 0) == sim; };
  };
  const Caso casos[] = {
      {"14: acima do pre-voo", PRETA, 14, 11, 0, qualquer, 15, 4},
      {"14: no pre-voo", PRETA, 14, 10, 0, qualquer, 14, 4},
      {"14: vermelha le FlyAwayR", VERMELHA, 14, 0, 11, qualquer, 15, 4},
      {"15: sem revoada", PRETA, 15, 0, 0, qualquer, 15, 3},
      {"15: revoada 1", PRETA, 15, 1, 0, qualquer, 16, 3},
      {"15: sorteio divide", PRETA, 15, 3, 0, divide(true), 16, 4},
      {"15: sorteio nao divide", PRETA, 15, 3, 0, divide(false), 15, 4},
      // -1 read unsigned is 65535, which no number below it is a multiple of.
      {"15: revoada -1", VERMELHA, 15, 0, -1,
       [](const Sorteios& r) { return vive(r[0]) && r[3] != 65535; }, 15, 4},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Cena s(palavra(4, c.palavra));
    s.e.colonia_preta.FlyAway = c.revoada_preta;
    s.e.colonia_vermelha.FlyAway = c.revoada_vermelha;
    s.paredes_em_volta(60, 30);
    Cena::cheirar(c.cor == PRETA ? s.e.PherMapBN : s.e.PherMapRN, 60, 30, 45);
    s.por(60, 30, tipo(c.cor, 4, 0), c.modo);
    EXPECT_EQ(s.passo(), c.sorteios);
    EXPECT_EQ(s.slot(0).M, c.modo_depois);
    EXPECT_EQ(s.slot(0).X, 60);
    EXPECT_EQ(s.slot(0).Y, 30);
  }
}

TEST(SuperficieModos, Decolagem) {
  struct Caso {
    const char* nome;
    std::uint8_t cor;
    std::int16_t jogo;
    std::int16_t enxame;
    std::function<bool(const Sorteios&)> palavra;
    bool parte;
    std::int16_t enxame_depois;
    std::int16_t rainhas;
    int sorteios;
  };
  const auto parte = [](const Sorteios& r) { return vive(r[0]) && (r[1] & 31) == 0; };
  const auto rainha = [](bool sim) {
    return [sim](const Sorteios& r) {
      return vive(r[0]) && (r[1] & 31) == 0 && ((r[2] & 15) == 0) == sim;
    };
  };
  const Caso casos[] = {
      {"fica", PRETA, 2, 0, [](const Sorteios& r) { return vive(r[0]) && (r[1] & 31) != 0; }, false,
       0, 0, 2},
      {"parte no jogo rapido", PRETA, 1, 0, parte, true, 0, 0, 2},
      {"parte no jogo completo com rainha", PRETA, 2, 0, rainha(true), true, 1, 1, 3},
      {"parte no jogo completo sem rainha", PRETA, 2, 4, rainha(false), true, 5, 0, 3},
      {"enxame no limite", PRETA, 2, 5, parte, false, 5, 0, 2},
      {"vermelha conta o seu enxame", VERMELHA, 2, 2, rainha(true), true, 3, 1, 3},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Cena s(palavra(3, c.palavra));
    s.e.CurGameType = c.jogo;
    const int k = c.cor == VERMELHA ? 1 : 0;
    s.e.colonia(k).SwarmCnt = c.enxame;
    s.e.colonia(1 - k).SwarmCnt = 5;  // the other colony's full swarm stops nothing here
    const std::uint8_t t = tipo(c.cor, 4, 3);
    s.por(60, 30, t, 16);
    EXPECT_EQ(s.passo(), c.sorteios);
    EXPECT_EQ(s.slot(0).T, c.parte ? 0 : t);
    EXPECT_EQ(s.ocupante(60, 30), c.parte ? 0 : t);
    EXPECT_EQ(s.e.colonia(k).SwarmCnt, c.enxame_depois);
    EXPECT_EQ(s.e.colonia(k).QueenStorage, c.rainhas);
    EXPECT_EQ(s.e.colonia(1 - k).QueenStorage, 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Whole lists

// The leader's slot takes its turn through the leader's own rule.
TEST(SuperficieModos, LiderNoModo19) {
  Cena s(palavra(1, [](const Sorteios& r) { return vive(r[0]); }));
  s.por(33, 22, 0xB0, 19);
  s.passo();
  EXPECT_EQ(s.e.lider_vermelha.RedPlane, 1);
  EXPECT_EQ(s.e.lider_vermelha.RedLocX, 33);
  EXPECT_EQ(s.e.lider_vermelha.RedLocY, 22);
  EXPECT_EQ(s.e.contagem_modos[1][19], 1);
}

// A hostile yard: every slot of random bytes (cells off the yard, modes above 19), a count
// above the list, Barrier 300, random terrain with entrances and food, random scent. The step
// never indexes out of bounds and never walks an ant off the yard.
TEST(SuperficieModos, QuintalHostil) {
  Cena s(0xBEEF);
  std::uint32_t w = 99;
  const auto byte = [&w] { return static_cast<std::uint8_t>(rng::rand15(w) >> 4); };
  for (auto& c : s.e.MapA.dados()) {
    const std::uint8_t b = byte();
    c = b % 16 == 0 ? 80 : b % 16 == 1 ? static_cast<std::uint8_t>(72 + b % 4) : b % 40;
  }
  for (auto* m : {&s.e.PherMapA, &s.e.PherMapBN, &s.e.PherMapBT, &s.e.PherMapRN, &s.e.PherMapRT})
    for (auto& c : m->dados()) c = byte();
  for (auto& f : s.e.ListA) {
    f = {byte(), byte(), byte(), byte(), byte()};
    if (f.M % 3 == 0) f.M = static_cast<std::uint8_t>(f.M % 20);
    s.e.LifeMapA.escrever(f.X, f.Y, f.T);
  }
  s.e.ListIndexA = 1500;
  s.e.Barrier = 300;
  s.e.CurGameType = 2;
  s.e.OptionStates[5] = 1;
  s.e.amarela.MePlane = 1;
  s.e.aranha.ChaseSpid = 1;
  s.e.aranha.SpidX = -300;
  s.e.colonia_preta.ModePop[5] = -7;
  s.e.colonia_vermelha.FlyAway = -1;
  s.e.colonia_preta.FlyAway = 3;
  for (int tick = 0; tick < 300; ++tick) {
    const auto antes = s.e.ListA;
    s.passo();
    for (std::size_t i = 0; i < antes.size(); ++i) {
      const auto& a = antes[i];
      const auto& d = s.e.ListA[i];
      if (d.T == 0 || (a.X == d.X && a.Y == d.Y)) continue;
      ASSERT_LE(d.X, 127) << tick << " slot " << i;
      ASSERT_LE(d.Y, 63) << tick << " slot " << i;
    }
  }
}

}  // namespace
