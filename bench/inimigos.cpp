// The enemy steps on a yard holding 1,000 ants: a keen-nosed spider whose prey is the last entry
// its scan reaches, a spider chasing across the yard, a laser sweep that hits nothing (128 draws)
// and ten open antlion pits with nothing on them.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "fixture/passos.hpp"
#include "rules/estado/estado.hpp"
#include "rules/inimigos/aranha.hpp"
#include "rules/inimigos/leao.hpp"
#include "rules/regras.hpp"

namespace {

namespace es = engine::rules::estado;
namespace in = engine::rules::inimigos;

constexpr std::size_t FORMIGAS = 1000;

// 1,000 black workers on the yard, ten rows of 100 columns from row 40 down, their occupant
// codes on the grid; entry 0 stands alone near the spider at (64, 10).
es::Estado quintal_cheio() {
  es::Estado e = es::Estado::novo();
  e.CurGameType = 1;
  for (std::size_t i = 0; i < FORMIGAS; ++i) {
    const auto x = static_cast<std::uint8_t>(i == 0 ? 66 : 14 + i % 100);
    const auto y = static_cast<std::uint8_t>(i == 0 ? 12 : 40 + (i / 100) % 24);
    const std::uint8_t tipo = (2 << 3) | 4;
    e.ListA[i] = {x, y, 1, tipo, 0};
    e.LifeMapA.escrever(x, y, tipo);
  }
  e.ListIndexA = static_cast<std::int16_t>(FORMIGAS);
  e.amarela.MePlane = 2;  // underground: never the prey
  return e;
}

void aranha_em(es::Estado& e, std::int16_t modo, std::int16_t x, std::int16_t y) {
  e.aranha = {};
  e.aranha.SpidOn = 1;
  e.aranha.SMode = modo;
  e.aranha.SpidX = static_cast<std::int16_t>(x * 16 + 8);
  e.aranha.SpidY = static_cast<std::int16_t>(y * 16 + 8);
  e.aranha.SpidDir = 4;
  e.aranha.Starg = in::SEM_PRESA;
  e.aranha.SpidBurpCnt = 3;
}

// Standing with the keen nose: the scan runs from entry 999 down and finds entry 0 only.
void BM_AranhaFaroEntreMilFormigas(benchmark::State& s) {
  const auto regras = fixture::regras_embutidas();
  es::Estado e = quintal_cheio();
  e.amarela.MeSMode = 7;
  for (auto _ : s) {
    aranha_em(e, 0, 64, 10);
    in::passo_aranha(e, regras.inimigos_tabelas, regras.amarela_tabelas, {});
    benchmark::DoNotOptimize(e.aranha.Starg);
  }
  s.SetItemsProcessed(s.iterations());
}
BENCHMARK(BM_AranhaFaroEntreMilFormigas);

// Chasing entry 999 from the other side of the yard: one running step per tick.
void BM_AranhaPerseguindo(benchmark::State& s) {
  const auto regras = fixture::regras_embutidas();
  es::Estado e = quintal_cheio();
  const es::EntradaFormiga& presa = e.ListA[FORMIGAS - 1];
  for (auto _ : s) {
    aranha_em(e, 2, 100, 30);
    e.aranha.Starg = static_cast<std::int16_t>(FORMIGAS - 1);
    e.aranha.StargLife = presa.T;
    e.aranha.Scycle2 = 1;  // off the crowd test's ticks
    in::passo_aranha(e, regras.inimigos_tabelas, regras.amarela_tabelas, {});
    benchmark::DoNotOptimize(e.aranha.SpidX);
  }
  s.SetItemsProcessed(s.iterations());
}
BENCHMARK(BM_AranhaPerseguindo);

// Both sweeps of 64 rays end on empty cells: 128 draws and no hit.
void BM_LaserSemAcerto(benchmark::State& s) {
  const auto regras = fixture::regras_embutidas();
  es::Estado e = quintal_cheio();
  aranha_em(e, 0, 64, 10);
  e.aranha.SpidDir = 0;  // facing the empty top rows
  e.LifeMapA.escrever(66, 12, 0);
  for (auto _ : s) {
    in::disparar_laser(e, regras.inimigos_tabelas, {});
    benchmark::DoNotOptimize(e.semente_srand1);
  }
  s.SetItemsProcessed(s.iterations());
}
BENCHMARK(BM_LaserSemAcerto);

// Ten open pits along row 30, each testing its centre and one drawn neighbour per tick.
void BM_DezFormigasLeao(benchmark::State& s) {
  const auto regras = fixture::regras_embutidas();
  es::Estado e = quintal_cheio();
  for (std::uint8_t i = 0; i < 10; ++i)
    in::cavar_cova_leao(e, regras.inimigos_tabelas, 10 + 10 * i, 30);
  for (auto _ : s) {
    in::passo_formigas_leao(e, regras.inimigos_tabelas, regras.amarela_tabelas);
    benchmark::DoNotOptimize(e.leoes.LionIndex);
  }
  s.SetItemsProcessed(s.iterations());
}
BENCHMARK(BM_DezFormigasLeao);

}  // namespace
