// One tick on a state whose three ant lists are full: the average over the 32-tick rhythm and
// the heaviest tick (phase 0: yard compaction, census, history), with the rule steps built so
// far; and the yellow ant's own step.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "fixture/passos.hpp"
#include "rules/amarela/passo.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"
#include "rules/regras.hpp"
#include "rules/rng.hpp"

namespace {

namespace es = engine::rules::estado;
namespace regras = engine::rules::regras;

es::Estado cheio() {
  es::Estado e = es::Estado::novo();
  std::uint32_t palavra = 12345;
  auto encher = [&palavra](std::vector<es::EntradaFormiga>& lista, std::int16_t& marca) {
    for (es::EntradaFormiga& f : lista) {
      const std::uint16_t r = engine::rules::rng::rand15(palavra);
      f.T = static_cast<std::uint8_t>(1 + (r >> 4) % 255);  // every slot live
      f.M = static_cast<std::uint8_t>(r % 20);
    }
    marca = static_cast<std::int16_t>(lista.size());
  };
  encher(e.ListA, e.ListIndexA);
  encher(e.ninho_preto.List, e.ninho_preto.ListIndex);
  encher(e.ninho_vermelho.List, e.ninho_vermelho.ListIndex);
  e.CurGameType = 2;
  // A well-fed yellow ant in the black nest.
  e.NeverHungry = 1;
  e.amarela.MePlane = 2;
  e.amarela.MeLocX = 20;
  e.amarela.MeLocY = 20;
  e.amarela.MeType = 16;
  e.amarela.MeHealth = 100;
  return e;
}

// The built-in yellow-ant tables and the shipped scent tables.
regras::Regras com_tabelas() {
  return fixture::regras_embutidas();
}

void BM_TickMedio(benchmark::State& s) {
  regras::Regras r = com_tabelas();
  es::Estado e = cheio();
  for (auto _ : s) {
    regras::tick(r, e);
    benchmark::DoNotOptimize(e.Cycle);
  }
}
BENCHMARK(BM_TickMedio);

void BM_TickFase0(benchmark::State& s) {
  regras::Regras r = com_tabelas();
  es::Estado e = cheio();
  for (auto _ : s) {
    e.Cycle = 127;
    regras::tick(r, e);
    benchmark::DoNotOptimize(e.ListIndexA);
  }
}
BENCHMARK(BM_TickFase0);

// The yellow ant's step over the 64-tick rhythm, a queen laying in the nest on every 16th tick.
void BM_PassoAmarela(benchmark::State& s) {
  const auto& t = engine::rules::amarela::tabelas_embutidas();
  es::Estado e = cheio();
  e.ninho_preto.ListIndex = 0;  // room for the eggs
  e.amarela.MeType = 96;
  std::int16_t ciclo = 0;
  for (auto _ : s) {
    e.Cycle = ciclo;
    ciclo = static_cast<std::int16_t>((ciclo + 1) & 63);
    if (ciclo == 0) e.ninho_preto.ListIndex = 0;
    engine::rules::amarela::passo_amarela(e, t);
    benchmark::DoNotOptimize(e.amarela.MeHealth);
  }
}
BENCHMARK(BM_PassoAmarela);

// Compaction of a full yard list in which every other slot is free; the list is restored from a
// copy each round (a 5 kB copy, timed with it).
void BM_CompactarMetadeLivre(benchmark::State& s) {
  es::Estado e = cheio();
  for (std::size_t i = 0; i < e.ListA.size(); i += 2) e.ListA[i].T = 0;
  const std::vector<es::EntradaFormiga> original = e.ListA;
  for (auto _ : s) {
    e.ListA = original;
    std::int16_t n = 1000;
    regras::compactar_lista(e.ListA, n);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_CompactarMetadeLivre);

}  // namespace
