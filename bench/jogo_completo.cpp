// A generated full game's tick with every rule step.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "fixture/jogos_dourados.hpp"
#include "rules/estado.hpp"
#include "rules/regras.hpp"

namespace {

namespace es = engine::rules::estado;
namespace regras = engine::rules::regras;

constexpr std::uint16_t SEMENTE = 7;
// Games are restarted from a copy this often, so that the timed ticks stay in a living game.
constexpr std::int64_t TICKS_POR_JOGO = 4'000;

fixture::JogoNovo jogo() {
  auto j = fixture::jogo_novo(2, SEMENTE);
  if (!j) {
    std::fprintf(stderr, "%s\n", j.error().c_str());
    std::abort();
  }
  return std::move(*j);
}

void BM_TickJogoCompleto(benchmark::State& s) {
  fixture::JogoNovo j = jogo();
  const es::Estado inicio = j.estado;
  es::Estado e = inicio;
  std::int64_t feitos = 0;
  for (auto _ : s) {
    if (feitos++ % TICKS_POR_JOGO == 0) {
      s.PauseTiming();
      e = inicio;
      s.ResumeTiming();
    }
    regras::tick(j.regras, e);
    e.eventos.clear();
  }
  s.SetItemsProcessed(s.iterations());
}
BENCHMARK(BM_TickJogoCompleto);

}  // namespace
