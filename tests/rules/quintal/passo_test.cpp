// The yard step's cycle and the boy: timed and fixed route nodes, the patches that never get a
// footprint, the mower's kills, turns from any saved direction, crushing under a footprint and
// the insecticide, on small hand-built tables with the draws counted.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "fixture/jogos_dourados.hpp"
#include "fixture/passos.hpp"
#include "fixture/sorteio.hpp"
#include "rules/estado/estado.hpp"
#include "rules/quintal/quintal.hpp"
#include "rules/regras.hpp"

namespace {

namespace es = engine::rules::estado;
namespace qu = engine::rules::quintal;
namespace rg = engine::rules::regras;
using es::EntradaFormiga;
using es::Estado;
using es::Evento;

constexpr std::uint16_t SOM_PISADA = 13;
constexpr std::uint16_t SOM_INSETICIDA = 14;
constexpr std::int16_t AGONIA = 77;
constexpr std::uint16_t SEMENTE = 0x2345;
constexpr std::uint32_t RELOGIO = 5000;

// The boy stands still when he walks (steps of 0), so that his patch stays put.
qu::TabelasQuintal tabelas_teste() {
  qu::TabelasQuintal t;
  auto& m = t.menino;
  m.quadro_por_passo = {0, 1, 2, 1};
  m.quadro_por_dir = {0, 3, 6, 9};
  m.corte_dx = {0, 14, 0, -10};
  m.corte_dy = {-10, 0, 14, 0};
  m.vizinho_dx = {0, 1, 0, -1};
  m.vizinho_dy = {-1, 0, 1, 0};
  m.dir_do_quadro = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
  t.casa.duracao = {3};
  t.casa.proximo = {{1}, {2}, {3}};
  t.regras.msg_menino_duracao = 220;
  t.regras.msg_menino_limite = 23;
  t.regras.inseticida_por_formiga = 2;
  t.sons.pisada = SOM_PISADA;
  t.sons.inseticida = SOM_INSETICIDA;
  return t;
}

const engine::rules::amarela::TabelasAmarela& amarela() {
  static const rg::Regras r = fixture::regras_embutidas();
  return r.amarela_tabelas;
}

// A yard-view point in the middle of patch (c, r): offsets ±14 and 5 inside it (the division
// truncates toward zero).
std::pair<std::int16_t, std::int16_t> meio_do_patch(std::int32_t c, std::int32_t r) {
  const std::int32_t y = 38 + 10 * r + 5;
  return {static_cast<std::int16_t>(200 + 28 * c + (c < 0 ? -14 : 14) - y),
          static_cast<std::int16_t>(y)};
}

Estado estado_teste(std::uint16_t semente = SEMENTE) {
  Estado e = Estado::novo();
  e.semente_srand1 = semente;
  e.CurGameType = 1;
  e.CurYardPnt = {0, 0};
  e.aranha.SpidX = -1;
  e.aranha.SpidY = -1;
  e.aranha.SuserX = -100;
  e.aranha.SuserY = -100;
  return e;
}

void menino(Estado& e, const qu::TabelasQuintal& t, std::uint32_t ciclo = 0) {
  qu::passo_menino(e, t, amarela(), AGONIA, ciclo, RELOGIO);
}

int sorteios_entre(std::uint16_t antes, const Estado& e) {
  return fixture::contar_sorteios(antes, e.semente_srand1).value_or(-1);
}

void por_formiga(Estado& e, std::uint8_t x, std::uint8_t y, std::uint8_t tipo) {
  e.ListA[static_cast<std::size_t>(e.ListIndexA)] = EntradaFormiga{x, y, 1, tipo, 0};
  e.ListIndexA = static_cast<std::int16_t>(e.ListIndexA + 1);
  e.LifeMapA.escrever(x, y, tipo);
}

std::vector<std::uint16_t> sons(const Estado& e) {
  std::vector<std::uint16_t> r;
  for (const Evento& ev : e.eventos)
    if (ev.de_tipo(es::TipoEvento::som)) r.push_back(ev.valor1);
  return r;
}

// ---------------------------------------------------------------------------------------------

TEST(QuintalPasso, CicloDoQuintalDa1023Para0) {
  auto jogo = fixture::jogo_novo(2, 3);
  ASSERT_TRUE(jogo.has_value()) << jogo.error();
  const rg::Regras& r = jogo->regras;
  Estado& e = jogo->estado;
  const std::int32_t inicio = r.quintal_tabelas.valores_iniciais.ciclo_quintal;
  ASSERT_EQ(e.YardCycle, inicio);
  for (std::int32_t n = 1; n <= 2'100; ++n) {
    qu::passo_quintal(e, r.quintal_tabelas, r.amarela_tabelas, AGONIA, e.GameTime, e.GameTime);
    e.eventos.clear();
    ASSERT_EQ(e.YardCycle, (inicio + n) % 1024) << "tick " << n;
  }
  e.YardCycle = 1023;
  qu::passo_quintal(e, r.quintal_tabelas, r.amarela_tabelas, AGONIA, 0, 0);
  EXPECT_EQ(e.YardCycle, 0);
}

// Node 0 lasts 3: held on the tick it is entered and three more, then one draw picks one of the
// three successor lists.
TEST(QuintalPasso, NoComDuracao3DuraQuatroTicks) {
  const qu::TabelasQuintal t = tabelas_teste();
  Estado e = estado_teste();
  e.menino.NodeNum = 0;
  e.menino.NodeCnt = 0;
  for (std::int16_t k = 1; k <= 3; ++k) {
    menino(e, t);
    ASSERT_EQ(e.menino.NodeNum, 0);
    ASSERT_EQ(e.menino.NodeCnt, k);
  }
  EXPECT_EQ(e.semente_srand1, SEMENTE);
  menino(e, t);
  EXPECT_EQ(e.menino.NodeCnt, 0);
  EXPECT_EQ(e.menino.NodeNum, 1 + fixture::sorteios(SEMENTE, 1)[0] % 3);
  EXPECT_EQ(sorteios_entre(SEMENTE, e), 1);
}

// A fixed node reached from a timed node takes its place and is tested on that tick; reached
// from another fixed node, on the next one. Chance 0 keeps him there for ever.
TEST(QuintalPasso, NoFixoSaiPelaChance) {
  struct Caso {
    const char* nome;
    std::uint8_t chance;
    std::uint8_t proximo;
    std::vector<std::int16_t> nos;  // NodeNum after each tick
    std::vector<int> sorteios;      // draws of each tick
  };
  const std::vector<Caso> casos{
      {"chance 1", 1, 2, {2}, {2}},
      {"chance 0", 0, 2, {30, 30, 30, 30}, {1, 0, 0, 0}},
      {"to another fixed node", 1, 31, {31, 2}, {2, 1}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    qu::TabelasQuintal t = tabelas_teste();
    t.casa.duracao = {0, 50, 50};
    t.casa.proximo = {{30, 1, 2}, {30, 1, 2}, {30, 1, 2}};
    t.casa.nos_fixos = {
        {.no = 30, .quadro = 5, .x = 100, .y = 90, .chance = c.chance, .proximo = c.proximo},
        {.no = 31, .quadro = 6, .x = 110, .y = 95, .chance = 1, .proximo = 2}};
    Estado e = estado_teste();
    for (std::size_t k = 0; k < c.nos.size(); ++k) {
      const std::uint16_t antes = e.semente_srand1;
      menino(e, t);
      EXPECT_EQ(e.menino.NodeNum, c.nos[k]) << "tick " << k;
      EXPECT_EQ(sorteios_entre(antes, e), c.sorteios[k]) << "tick " << k;
    }
    // The position is the fixed node's where he was on it.
    EXPECT_EQ(e.menino.BoyX, c.nos.size() == 2 ? 110 : 100);
    EXPECT_EQ(e.menino.BoyFrame, c.nos.size() == 2 ? 6 : 5);
  }
}

// On his house route the boy lays a footprint and sprays wherever the close-up patch lies,
// except on patches 0, 1, 16 and 32 and off the map.
TEST(QuintalPasso, PatchesDaCasaSemPegadaNemInseticida) {
  struct Caso {
    std::int16_t c;
    std::int16_t r;
    bool pisa;
  };
  for (const Caso& c : std::vector<Caso>{{0, 0, false},
                                         {0, 1, false},
                                         {1, 0, false},
                                         {2, 0, false},
                                         {1, 1, true},
                                         {3, 0, true},
                                         {0, 2, true},
                                         // A saved close-up patch off the map names no patch.
                                         {-1, 3, false}}) {
    SCOPED_TRACE(fmt::format("patch ({}, {})", c.c, c.r));
    qu::TabelasQuintal t = tabelas_teste();
    t.casa.duracao = {10};
    const auto [x, y] = meio_do_patch(c.c, c.r);
    t.casa.roteiros = {{.no = 0,
                        .quadro = std::vector<std::int16_t>(11, 7),
                        .x = std::vector<std::uint8_t>(11, static_cast<std::uint8_t>(x)),
                        .y = std::vector<std::uint8_t>(11, static_cast<std::uint8_t>(y))}};
    Estado e = estado_teste();
    e.CurYardPnt = {c.c, c.r};
    e.colonia_preta.PopT = 1;
    e.colonia_vermelha.PopT = 1;
    e.menino.BoyDir = 0;
    menino(e, t);
    ASSERT_EQ(e.menino.BoyPx, c.c);
    ASSERT_EQ(e.menino.BoyPy, c.r);
    EXPECT_EQ(e.menino.FootHere, c.pisa ? 1 : 0);
    // The footprint faces the route frame's direction; (1 + 1) × 2 sprays take two draws each.
    EXPECT_EQ(e.menino.BoyDir, c.pisa ? 2 : 0);
    const std::vector<std::uint16_t> esperados =
        c.pisa ? std::vector<std::uint16_t>{SOM_PISADA, SOM_INSETICIDA}
               : std::vector<std::uint16_t>{};
    EXPECT_EQ(sons(e), esperados);
    EXPECT_EQ(sorteios_entre(SEMENTE, e), c.pisa ? 8 : 0);
  }
}

// Mowing on the close-up patch: each live ant, last slot first, dies on a draw not divisible by
// 4, leaving no corpse; in the tutorial the mower kills nothing.
TEST(QuintalPasso, CortadorMataTresEmQuatroForaDoTutorial) {
  const qu::TabelasQuintal t = tabelas_teste();
  constexpr int N = 64;
  for (const std::int16_t tipo : std::vector<std::int16_t>{1, 2, 0}) {
    SCOPED_TRACE(fmt::format("game type {}", tipo));
    Estado e = estado_teste();
    e.CurGameType = tipo;
    auto& m = e.menino;
    m.NodeNum = 38;
    m.BoyHere = 3;
    m.BoyIsMowing = 1;
    std::tie(m.BoyX, m.BoyY) = meio_do_patch(6, 8);
    m.BoyPx = m.LastMowX = 6;
    m.BoyPy = m.LastMowY = 8;
    m.BoyDir = 2;
    e.CurYardPnt = {6, 8};
    for (int i = 0; i < N; ++i)
      por_formiga(e, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i % 20),
                  static_cast<std::uint8_t>(i % 2 == 0 ? 0x10 : 0x90));
    const Estado antes = e;
    menino(e, t);

    // The mowing state's draws (1 in 100, its remark, 1 in 200) come first.
    const std::vector<std::uint16_t> r = fixture::sorteios(SEMENTE, 3 + N);
    const int o = r[0] % 100 == 0 ? 3 : 2;
    EXPECT_EQ(m.FootHere, 1);
    EXPECT_EQ(m.MowX, 62 + t.menino.corte_dx[2]);
    EXPECT_EQ(m.MowY, 36 + t.menino.corte_dy[2]);
    int mortas = 0;
    for (int i = 0; i < N; ++i) {
      const auto s = static_cast<std::size_t>(i);
      const bool morre = tipo != 0 && r[static_cast<std::size_t>(o + (N - 1 - i))] % 4 != 0;
      mortas += morre ? 1 : 0;
      EXPECT_EQ(e.ListA[s].T, morre ? 0 : antes.ListA[s].T) << "slot " << i;
      EXPECT_EQ(e.LifeMapA.ler(i, i % 20), morre ? 0 : antes.ListA[s].T) << "slot " << i;
    }
    EXPECT_EQ(e.MapA, antes.MapA);
    EXPECT_EQ(e.DdPtr, antes.DdPtr);
    EXPECT_EQ(sorteios_entre(SEMENTE, e), tipo != 0 ? o + N : o);
    if (tipo != 0) {
      EXPECT_GT(mortas, N / 2);
      EXPECT_LT(mortas, N);
    }
  }
}

// Mowing into a new patch takes the first neighbour with grass in the order 3, 2, 1, 0 and
// clears its bit; with none, the map's edges decide, and on row 0 the mowing ends with speech 6
// when the speech limit allows it.
TEST(QuintalPasso, CortadorEscolheAGramaVizinha) {
  struct Caso {
    const char* nome;
    std::int16_t px;
    std::int16_t py;
    std::vector<std::pair<int, int>> grama;
    std::int16_t dir;
    std::int16_t limite = 23;
    std::int16_t fala = -1;  // BoyMsgOffset set, -1 none
  };
  const std::vector<Caso> casos{
      {"all four", 5, 5, {{4, 5}, {5, 6}, {6, 5}, {5, 4}}, 3},
      {"below and right", 5, 5, {{5, 6}, {6, 5}}, 2},
      {"above only", 5, 5, {{5, 4}}, 0},
      {"none, column 11", 11, 5, {}, 0},  // the neighbour in column 12 is off the map
      {"none, row 15", 5, 15, {}, 1},
      {"none, row 7", 5, 7, {}, 2},  // YardCycle 6
      {"none, row 0", 5, 0, {}, 2, 7, 6},
      {"none, row 0, limit 6", 5, 0, {}, 2, 6, -1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    qu::TabelasQuintal t = tabelas_teste();
    t.regras.msg_menino_limite = c.limite;
    Estado e = estado_teste();
    auto& m = e.menino;
    m.NodeNum = 38;
    m.BoyHere = 3;
    m.BoyIsMowing = 1;
    m.BoyPx = c.px;
    m.BoyPy = c.py;
    std::tie(m.BoyX, m.BoyY) = meio_do_patch(c.px, c.py);
    m.LastMowX = 9;
    m.LastMowY = 9;
    m.BoyDir = 1;
    for (const auto& [x, y] : c.grama)
      e.GrassMap[static_cast<std::size_t>(x)] |= static_cast<std::int16_t>(1 << y);
    const auto grama = e.GrassMap;
    menino(e, t, 6);
    EXPECT_EQ(m.BoyDir, c.dir);
    auto esperada = grama;
    if (!c.grama.empty()) {
      const auto [x, y] = c.grama.front();
      esperada[static_cast<std::size_t>(x)] &= static_cast<std::int16_t>(~(1 << y));
    }
    EXPECT_EQ(e.GrassMap, esperada);
    EXPECT_EQ(m.BoyMessOn, c.fala >= 0 ? 1 : 0);
    if (c.fala >= 0) {
      EXPECT_EQ(m.BoyMsgOffset, c.fala);
      EXPECT_EQ(m.BoyMsgCnt, static_cast<std::int32_t>(RELOGIO) + 220);
      EXPECT_EQ(m.BoyHere, 4);
    }
  }
}

// A turn to the left from direction 0 gives 3; saved directions out of range turn and index the
// tables through the floor modulo.
TEST(QuintalPasso, GiroAEsquerdaDe0Da3) {
  const qu::TabelasQuintal t = tabelas_teste();
  const std::uint16_t w = fixture::palavra_onde(1, [](const auto& r) { return r[0] % 3 == 0; });
  struct Caso {
    std::int16_t dir;
    std::int16_t giro;  // BoyTurnCnt
    std::int16_t depois;
  };
  for (const Caso& c : std::vector<Caso>{{0, 0, 3}, {-5, 0, 2}, {9, 0, 0}, {-5, 3, -5}}) {
    SCOPED_TRACE(fmt::format("BoyDir {} BoyTurnCnt {}", c.dir, c.giro));
    Estado e = estado_teste(w);
    auto& m = e.menino;
    m.NodeNum = 38;
    m.BoyDir = c.dir;
    m.BoyTurnCnt = c.giro;
    std::tie(m.BoyX, m.BoyY) = meio_do_patch(6, 8);
    menino(e, t, 1);
    EXPECT_EQ(m.BoyDir, c.depois);
    EXPECT_EQ(m.BoyTurnCnt, c.giro == 0 ? 4 : c.giro - 1);
    const auto d = static_cast<std::size_t>(es::mod_piso(c.depois, 4));
    EXPECT_EQ(m.BoyFrame, t.menino.quadro_por_dir[d] + t.menino.quadro_por_passo[1]);
  }
}

// Crushing: the footprint covers 6 × 16 cells (16 × 6 for an odd direction), skips cells outside
// the yard without running into the next column, kills the highest live slot on a cell with a
// corpse mark, and kills the spider steered on a covered cell.
TEST(QuintalPasso, PisarEsmagaSoDentroDoQuintal) {
  struct Caso {
    const char* nome;
    std::int16_t dir;
    std::int32_t x;
    std::int32_t y;
    std::vector<std::pair<int, int>> mortas;
    std::vector<std::pair<int, int>> vivas;
    std::pair<int, int> aranha;
    bool aranha_morre;
  };
  const std::vector<Caso> casos{
      {"even, bottom edge",
       2,
       10,
       56,
       {{10, 56}, {12, 63}, {15, 63}},
       {{11, 0}, {12, 0}, {16, 60}, {9, 60}},
       {15, 56},
       true},
      {"odd, right edge",
       1,
       120,
       10,
       {{120, 10}, {127, 15}},
       {{0, 10}, {0, 11}, {127, 16}, {119, 12}},
       {119, 12},
       false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Estado e = estado_teste();
    e.menino.BoyDir = c.dir;
    for (const auto& [x, y] : c.vivas)
      por_formiga(e, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0x10);
    for (const auto& [x, y] : c.mortas)
      por_formiga(e, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0x90);
    // Two ants on one cell: only the higher slot dies.
    por_formiga(e, static_cast<std::uint8_t>(c.mortas[0].first),
                static_cast<std::uint8_t>(c.mortas[0].second), 0x90);
    e.aranha.SuserX = static_cast<std::int16_t>(c.aranha.first);
    e.aranha.SuserY = static_cast<std::int16_t>(c.aranha.second);
    qu::pisar(e, amarela(), AGONIA, c.x, c.y);

    const auto lista = es::formigas_em_uso(e.ListA, e.ListIndexA);
    std::size_t k = 0;
    for (std::size_t i = 0; i < c.vivas.size(); ++i, ++k) EXPECT_NE(lista[k].T, 0) << "alive " << i;
    EXPECT_NE(lista[k++].T, 0) << "lower slot on the shared cell";
    for (std::size_t i = 1; i < c.mortas.size(); ++i, ++k) EXPECT_EQ(lista[k].T, 0) << "dead " << i;
    EXPECT_EQ(lista[k].T, 0) << "higher slot on the shared cell";
    EXPECT_EQ(e.DdPtr, static_cast<std::int16_t>(c.mortas.size()));
    EXPECT_EQ(e.DeadX[1], c.mortas[0].first);
    EXPECT_EQ(e.DeadY[1], c.mortas[0].second);
    EXPECT_EQ(e.aranha.SMode, c.aranha_morre ? 5 : 0);
    EXPECT_EQ(e.aranha.DeathCnt, c.aranha_morre ? AGONIA : 0);
  }
}

// The insecticide: (BpopT + RpopT) × inseticida_por_formiga sprays of two draws each; the last
// sprayed cell with an occupant names the slot killed there, or -1; a spider on a sprayed cell
// dies.
TEST(QuintalPasso, InseticidaContaOsBorrifos) {
  qu::TabelasQuintal t = tabelas_teste();
  t.regras.inseticida_por_formiga = 1;
  const std::vector<std::uint16_t> r = fixture::sorteios(SEMENTE, 6);
  auto celula = [&](std::size_t k) {
    return std::pair<int, int>{r[2 * k] & 127, (r[2 * k + 1] & 63)};
  };
  ASSERT_NE(celula(0), celula(1));
  ASSERT_NE(celula(1), celula(2));
  for (int y = 0; y < 3; ++y) ASSERT_NE(celula(0), std::pair(100, y));
  ASSERT_NE(celula(0), celula(2));
  struct Caso {
    std::int16_t pretas;
    std::int16_t vermelhas;
    int borrifos;
    std::int32_t morta;  // KilledSlot after
  };
  for (const Caso& c : std::vector<Caso>{{1, 0, 1, 3}, {2, 1, 3, -1}, {-4, 2, 0, -1}}) {
    SCOPED_TRACE(fmt::format("populations {} and {}", c.pretas, c.vermelhas));
    Estado e = estado_teste();
    std::fill(e.MapA.dados().begin(), e.MapA.dados().end(), std::uint8_t{200});
    e.colonia_preta.PopT = c.pretas;
    e.colonia_vermelha.PopT = c.vermelhas;
    for (int i = 0; i < 3; ++i) por_formiga(e, 100, static_cast<std::uint8_t>(i), 0x10);
    const auto [x0, y0] = celula(0);
    por_formiga(e, static_cast<std::uint8_t>(x0), static_cast<std::uint8_t>(y0), 0x90);
    const auto [x1, y1] = celula(1);
    e.LifeMapA.escrever(x1, y1, 255);
    const auto [x2, y2] = celula(2);
    e.aranha.SpidX = static_cast<std::int16_t>(16 * x2 + 15);
    e.aranha.SpidY = static_cast<std::int16_t>(16 * y2);
    qu::borrifar_inseticida(e, t, amarela(), AGONIA);
    EXPECT_EQ(sorteios_entre(SEMENTE, e), 2 * c.borrifos);
    EXPECT_EQ(e.KilledSlot, c.morta);
    EXPECT_EQ(e.ListA[3].T, c.borrifos > 0 ? 0 : 0x90);
    EXPECT_EQ(e.LifeMapA.ler(x0, y0), c.borrifos > 0 ? 0 : 0x90);
    EXPECT_EQ(e.aranha.SMode, c.borrifos == 3 ? 5 : 0);
  }
}

}  // namespace
