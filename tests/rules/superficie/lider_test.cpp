// The red leader: its appointment, the task choice with the release and recruitment of
// followers, the destinations, the walk with its 16-bit distance, and what it meets on the way.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fixture/passos.hpp"
#include "fixture/sorteio.hpp"
#include "rules/estado/estado.hpp"
#include "rules/regras.hpp"
#include "rules/superficie/cheiro.hpp"
#include "rules/superficie/superficie.hpp"
#include "rules/superficie/tabelas.hpp"

namespace {

namespace sup = engine::rules::superficie;
namespace es = engine::rules::estado;
using es::EntradaFormiga;
using es::Estado;

constexpr std::uint8_t LIDER = 0xA0;  // red, group 4, facing north
constexpr std::int16_t POPULACAO = 50;

sup::TabelasSuperficie tabelas(std::uint8_t tipo_lider = LIDER) {
  sup::TabelasSuperficie t;
  t.regras.populacao_lider = POPULACAO;
  t.regras.tipo_lider = tipo_lider;
  return t;
}

const engine::rules::regras::Regras& regras() {
  static const auto r = fixture::regras_embutidas();
  return r;
}

// One leader turn on a state, with the shipped scent and yellow-ant tables.
struct Turno {
  sup::TabelasSuperficie t = tabelas();
  sup::MapasCheiro mapas{};
  void operator()(Estado& e, std::size_t i) {
    mapas = sup::juntar_mapas_cheiro(e);
    sup::ContextoSuperficie c{e, t, regras().feromonio_tabelas, regras().amarela_tabelas, mapas};
    sup::mover_lider_vermelha(c, i);
  }
};

void por(Estado& e, std::size_t slot, EntradaFormiga f) {
  e.ListA[slot] = f;
  e.LifeMapA.escrever(f.X, f.Y, f.T);
  if (e.ListIndexA <= static_cast<std::int16_t>(slot))
    e.ListIndexA = static_cast<std::int16_t>(slot + 1);
}

// A yard of open ground with the leader in slot 0 at (x, y) on task `tarefa` toward (dx, dy).
Estado com_lider(std::uint8_t x, std::uint8_t y, std::int16_t dx, std::int16_t dy,
                 std::int16_t tarefa = 1) {
  Estado e = Estado::novo();
  e.semente_srand1 = 0x1234;
  por(e, 0, {x, y, 19, LIDER, 0});
  e.lider_vermelha.RedDestX = dx;
  e.lider_vermelha.RedDestY = dy;
  e.lider_vermelha.RedTask = tarefa;
  return e;
}

int sorteios(std::uint16_t antes, const Estado& e) {
  return fixture::contar_sorteios(antes, e.semente_srand1).value_or(-1);
}

// ---------------------------------------------------------------------------------------------
// Appointment

TEST(LiderVermelha, Nomeacao) {
  struct Caso {
    const char* nome;
    std::int16_t populacao;
    std::int16_t contagem;
    std::uint8_t tipo_lider;
    int lider;  // slot that leads, -1 none
  };
  const Caso casos[] = {
      {"populacao um abaixo", POPULACAO - 1, 8, LIDER, -1},
      {"a vermelha mais alta lidera", POPULACAO, 8, LIDER, 5},
      {"tipo_lider sem o bit vermelho vale como esta", POPULACAO, 8, 0x20, 5},
      {"so as contadas", POPULACAO, 5, LIDER, 2},
      {"contagem acima da lista", POPULACAO, 1500, LIDER, 900},
      {"contagem negativa", POPULACAO, -3, LIDER, -1},
      {"nenhuma vermelha contada", POPULACAO, 2, LIDER, -1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Estado e = Estado::novo();
    e.semente_srand1 = 77;
    e.colonia_preta.PopT = c.populacao;
    e.lider_vermelha.RedInitOn = 1;
    e.lider_vermelha.RedTask = 2;
    e.ListA[0] = {1, 1, 0, 0x10, 3};    // black
    e.ListA[2] = {4, 5, 2, 0x93, 9};    // red worker
    e.ListA[5] = {30, 40, 6, 0xB1, 9};  // red soldier
    e.ListA[6] = {7, 7, 0, 0x12, 0};    // black
    e.ListA[7] = {};                    // free
    e.ListA[900] = {99, 60, 0, 0x81, 1};
    e.ListIndexA = c.contagem;
    const auto antes = e.ListA;
    sup::passo_lider_vermelha(e, tabelas(c.tipo_lider));
    auto esperado = antes;
    if (c.lider >= 0) {
      auto& f = esperado[static_cast<std::size_t>(c.lider)];
      f = {f.X, f.Y, 19, c.tipo_lider, 0};
    }
    EXPECT_EQ(e.ListA, esperado);
    EXPECT_EQ(e.lider_vermelha.RedInitOn, c.lider >= 0 ? 1 : 0);
    EXPECT_EQ(e.lider_vermelha.RedTask, c.lider >= 0 ? 0 : 2);
    EXPECT_EQ(e.semente_srand1, 77);
  }
}

// ---------------------------------------------------------------------------------------------
// The walk

// What stands on (11, 10) when the leader at (10, 10) heads for it, the only closer cell.
TEST(LiderVermelha, OQueEstaNaCelulaMaisProxima) {
  Turno turno;
  const auto& turn = regras().feromonio_tabelas.turn_tab;

  // Open ground: it steps east, no draw.
  {
    Estado e = com_lider(10, 10, 11, 10);
    const std::uint16_t w = e.semente_srand1;
    turno(e, 0);
    EXPECT_EQ(e.ListA[0], (EntradaFormiga{11, 10, 19, LIDER | 2, 0}));
    EXPECT_EQ(e.LifeMapA.ler(11, 10), LIDER | 2);
    EXPECT_EQ(e.LifeMapA.ler(10, 10), 0);
    EXPECT_EQ(sorteios(w, e), 0);
    EXPECT_EQ(e.lider_vermelha.RedLocX, 10);
    EXPECT_EQ(e.lider_vermelha.RedLocY, 10);
    EXPECT_EQ(e.lider_vermelha.RedPlane, 1);
  }
  // A black ant: the leader waits, nothing changes, no draw.
  {
    Estado e = com_lider(10, 10, 11, 10);
    por(e, 1, {11, 10, 0, 0x13, 0});
    e.LifeMapA.escrever(10, 10, 0);  // not refreshed while waiting
    const Estado antes = e;
    turno(e, 0);
    EXPECT_EQ(e.ListA, antes.ListA);
    EXPECT_EQ(e.LifeMapA, antes.LifeMapA);
    EXPECT_EQ(e.semente_srand1, antes.semente_srand1);
    EXPECT_EQ(e.lider_vermelha.RedTask, 1);
  }
  // A red ant: a random turn with one draw, written into the slot and its cell.
  {
    Estado e = com_lider(10, 10, 11, 10);
    por(e, 1, {11, 10, 0, 0x93, 0});
    e.ListA[0].T = LIDER | 3;
    const std::uint16_t w = e.semente_srand1;
    const std::uint16_t r = fixture::sorteios(w, 1)[0];
    turno(e, 0);
    const auto t = static_cast<std::uint8_t>(LIDER | turn[3][r & 7]);
    EXPECT_EQ(e.ListA[0], (EntradaFormiga{10, 10, 19, t, 0}));
    EXPECT_EQ(e.LifeMapA.ler(10, 10), t);
    EXPECT_EQ(sorteios(w, e), 1);
  }
}

TEST(LiderVermelha, EscolhaDaVizinha) {
  struct Caso {
    const char* nome;
    std::int16_t conjunto;                  // TERRAINset
    std::vector<std::uint8_t> terreno_11;   // terrain of (11, 9), (11, 10), (11, 11)
    std::vector<std::uint8_t> ocupante_11;  // occupants of the same cells
    int x;
    int y;  // where the leader ends, or (10, 10) when it stands
  };
  // Heading for (12, 10): (11, 9) and (11, 11) are closer, (11, 10) closest.
  const Caso casos[] = {
      {"o mais proximo livre", 0, {0, 0, 0}, {0, 0, 0}, 11, 10},
      // A black ant on the closest cell: the free candidate (11, 9) wins over it.
      {"uma livre vence uma outra mais proxima", 0, {0, 0, 0}, {0, 0x10, 0}, 11, 9},
      {"terra alta conta como outra", 0, {0, 20, 0}, {0, 0, 0}, 11, 9},
      {"acima de 83 nao entra", 0, {84, 84, 84}, {0, 0, 0}, 10, 10},
      {"83 entra", 0, {83, 83, 83}, {0, 0, 0}, 11, 10},
      {"na casa ate 144", 1, {145, 144, 145}, {0, 0, 0}, 11, 10},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Estado e = com_lider(10, 10, 12, 10);
    e.TERRAINset = c.conjunto;
    for (int k = 0; k < 3; ++k) {
      e.MapA.escrever(11, 9 + k, c.terreno_11[static_cast<std::size_t>(k)]);
      e.LifeMapA.escrever(11, 9 + k, c.ocupante_11[static_cast<std::size_t>(k)]);
    }
    Turno turno;
    turno(e, 0);
    EXPECT_EQ(e.ListA[0].X, c.x);
    EXPECT_EQ(e.ListA[0].Y, c.y);
  }
}

// At the destination: one draw, a new task 1 time in 10, and the cell refreshed.
TEST(LiderVermelha, NoDestinoFicaERenovaACelula) {
  for (const bool larga : {true, false}) {
    SCOPED_TRACE(larga);
    const std::uint16_t w =
        fixture::palavra_onde(1, [&](const auto& r) { return (r[0] % 10 == 0) == larga; });
    Estado e = com_lider(20, 30, 20, 30, 2);
    e.semente_srand1 = w;
    e.LifeMapA.escrever(20, 30, 0);
    Turno turno;
    turno(e, 0);
    EXPECT_EQ(sorteios(w, e), 1);
    EXPECT_EQ(e.lider_vermelha.RedTask, larga ? 0 : 2);
    EXPECT_EQ(e.ListA[0], (EntradaFormiga{20, 30, 19, LIDER, 0}));
    EXPECT_EQ(e.LifeMapA.ler(20, 30), LIDER);
  }
}

// D is the 32-bit squared distance read as signed 16 bits: a wrap to 0 or below is arrival.
TEST(LiderVermelha, DistanciaEmDezesseisBits) {
  struct Caso {
    std::uint8_t x;
    std::uint8_t y;
    std::int16_t dx;
    std::int16_t dy;
    bool chegou;
  };
  const Caso casos[] = {
      {0, 10, 181, 10, false},           // 32,761
      {0, 10, 182, 10, true},            // 33,124 → −32,412
      {0, 10, 256, 10, true},            // 65,536 → 0
      {0, 10, 257, 10, false},           // 66,049 → 513
      {255, 255, -32768, -32768, true},  // beyond 2^31 → −1,022; off the yard, nothing written
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    Estado e = com_lider(c.x, c.y, c.dx, c.dy);
    const std::uint16_t w = e.semente_srand1;
    const auto ocupantes = e.LifeMapA;
    Turno turno;
    turno(e, 0);
    if (c.chegou) {
      EXPECT_EQ(sorteios(w, e), 1);
      EXPECT_EQ(e.ListA[0].X, c.x);
      EXPECT_EQ(e.LifeMapA, ocupantes);
    } else {
      EXPECT_EQ(sorteios(w, e), 0);
      EXPECT_EQ(e.ListA[0].X, c.x + 1);
    }
  }
}

// The yellow ant on the way: a fight (Invincible, so the yellow ant wins without a fight draw).
TEST(LiderVermelha, EncontraAAmarelaELuta) {
  Estado e = com_lider(10, 10, 11, 10);  // the yellow ant on the only closer cell
  auto& a = e.amarela;
  a.MePlane = 1;
  a.MeLocX = 11;
  a.MeLocY = 10;
  a.MeType = 0x10;
  a.MeTargIndex = -1;
  e.LifeMapA.escrever(11, 10, 255);
  e.Invincible = 1;
  Turno turno;
  turno(e, 0);
  EXPECT_EQ(e.ListA[0].T, 0);
  EXPECT_EQ(e.colonia_vermelha.AntsKilled, 1);
  EXPECT_EQ(e.LifeMapA.ler(11, 10), 255);
}

// ---------------------------------------------------------------------------------------------
// The task choice

// The list of the recruitment tests: the leader in slot 0 at (120, 60), eight red workers in
// slots 1..8 (mode 0, S 7), a black worker following the yellow ant in 9, a red carrier in 10, a
// red soldier following in 11.
Estado para_recrutar() {
  Estado e = com_lider(120, 60, 0, 0, 0);
  for (std::uint8_t j = 1; j <= 8; ++j)
    por(e, j, {static_cast<std::uint8_t>(10 + j), 5, 0, 0x92, 7});
  por(e, 9, {30, 5, 6, 0x10, 7});
  por(e, 10, {31, 5, 0, 0x98, 7});
  por(e, 11, {32, 5, 6, 0xB4, 7});
  return e;
}

// Which slots follow (mode 6) after the turn.
std::vector<std::size_t> seguidoras(const Estado& e) {
  std::vector<std::size_t> v;
  for (std::size_t j = 0; j < 12; ++j)
    if (e.ListA[j].M == 6) v.push_back(j);
  return v;
}

TEST(LiderVermelha, TarefaDaComidaRecruta) {
  struct Caso {
    std::int16_t casta1;
    std::int16_t casta2;
    std::vector<std::size_t> seguem;  // the black follower in 9 always stays
  };
  // Released first, the red soldier in 11 is the first recruited again.
  const Caso casos[] = {
      {0, 0, {9}},                                  // 0: the red soldier stays released
      {2, 2, {9, 11}},                              // 4 / 4 = 1
      {10, 9, {6, 7, 8, 9, 11}},                    // 19 / 4 = 4
      {12, 8, {8, 9, 11}},                          // 20 / 8 = 2
      {20, 19, {6, 7, 8, 9, 11}},                   // 39 / 8 = 4
      {30, 10, {5, 6, 7, 8, 9, 11}},                // 40 / 8 = 5
      {-4, -4, {9}},                                // −8 / 4 = −2: nobody
      {400, 400, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11}},  // more than there are
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.casta1 << " + " << c.casta2);
    Estado e = para_recrutar();
    e.colonia_vermelha.CastePop[1] = c.casta1;
    e.colonia_vermelha.CastePop[2] = c.casta2;
    e.LastFoodDrop = {50, 30};
    const std::uint16_t w = e.semente_srand1;
    Turno turno;
    turno(e, 0);
    EXPECT_EQ(seguidoras(e), c.seguem);
    EXPECT_EQ(e.lider_vermelha.RedTask, 1);
    EXPECT_EQ(sorteios(w, e), 0);  // the yellow ant is not on the yard
    for (std::size_t j = 1; j <= 11; ++j) {
      if (j == 9) continue;
      EXPECT_EQ(e.ListA[j].S, e.ListA[j].M == 6 ? 0 : 7) << j;
      if (e.ListA[j].M != 6) {
        EXPECT_EQ(e.ListA[j].M, 0) << j;
      }
    }
    EXPECT_EQ(e.ListA[9].S, 7);
  }
}

TEST(LiderVermelha, DestinoPelaUltimaComida) {
  struct Caso {
    std::int16_t x, y, dx, dy;
  };
  const Caso casos[] = {
      {10, 5, 10, 10},  {10, 19, 10, 24}, {10, 20, 10, 20}, {10, 40, 10, 40},
      {10, 41, 10, 36}, {30, 50, 30, 45}, {31, 5, 26, 5},   {100, 60, 95, 60},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    Estado e = com_lider(120, 62, 0, 0, 0);
    e.LastFoodDrop = {c.x, c.y};
    Turno turno;
    turno(e, 0);
    EXPECT_EQ(e.lider_vermelha.RedDestX, c.dx);
    EXPECT_EQ(e.lider_vermelha.RedDestY, c.dy);
    EXPECT_EQ(e.lider_vermelha.RedTask, 1);
  }
}

// The hunt: the yellow ant on the yard's right side (64 + (r1 AND 31) below MeLocX) and r2 mod
// 10 below the black ants following it.
TEST(LiderVermelha, TarefaDaCaca) {
  const std::uint16_t w =
      fixture::palavra_onde(2, [](const auto& r) { return (r[0] & 31) == 10 && r[1] % 10 == 3; });
  struct Caso {
    const char* nome;
    std::int16_t plano;
    std::int16_t coluna;
    std::int16_t seguindo_amarela;
    int sorteios;
    std::int16_t tarefa;
  };
  const Caso casos[] = {
      {"caca", 1, 75, 4, 2, 2},
      {"poucas pretas seguem", 1, 75, 3, 2, 1},
      {"do lado esquerdo", 1, 74, 4, 1, 1},
      {"fora do quintal", 2, 75, 4, 0, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Estado e = para_recrutar();
    e.semente_srand1 = w;
    e.amarela.MePlane = c.plano;
    e.amarela.MeLocX = c.coluna;
    e.amarela.MeLocY = 3;
    e.colonia_preta.ModePop[5] = c.seguindo_amarela;
    e.colonia_vermelha.CastePop[1] = 8;  // 8 / 4 = 2 for the food task
    e.LastFoodDrop = {50, 30};
    e.lider_vermelha.RedDestX = 7;
    e.lider_vermelha.RedDestY = 9;
    Turno turno;
    turno(e, 0);
    EXPECT_EQ(sorteios(w, e), c.sorteios);
    EXPECT_EQ(e.lider_vermelha.RedTask, c.tarefa);
    if (c.tarefa == 2) {
      // k = the followers of the yellow ant; the destination stays for this turn.
      EXPECT_EQ(seguidoras(e), (std::vector<std::size_t>{6, 7, 8, 9, 11}));
      EXPECT_EQ(e.lider_vermelha.RedDestX, 7);
      EXPECT_EQ(e.lider_vermelha.RedDestY, 9);
    } else {
      EXPECT_EQ(seguidoras(e), (std::vector<std::size_t>{8, 9, 11}));
      EXPECT_EQ(e.lider_vermelha.RedDestX, 45);
    }
  }
}

// While hunting, the destination follows the blurred yellow ant when it is on the yard.
TEST(LiderVermelha, CacaSegueAPosicaoBorrada) {
  for (const std::int16_t plano : {std::int16_t{1}, std::int16_t{2}}) {
    SCOPED_TRACE(plano);
    Estado e = com_lider(100, 50, 7, 9, 2);
    e.amarela.MePlane = plano;
    e.amarela.FuzLocX = 40;
    e.amarela.FuzLocY = 41;
    por(e, 1, {3, 3, 6, 0x92, 0});
    Turno turno;
    turno(e, 0);
    EXPECT_EQ(e.lider_vermelha.RedDestX, plano == 1 ? 40 : 7);
    EXPECT_EQ(e.lider_vermelha.RedDestY, plano == 1 ? 41 : 9);
    EXPECT_EQ(e.lider_vermelha.RedTask, 2);
    EXPECT_EQ(e.ListA[1].M, 6);  // followers stay while a task runs
  }
}

}  // namespace
