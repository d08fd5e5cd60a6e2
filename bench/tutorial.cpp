// A generated tutorial's tick (from the shipped tutorial_arquivo.json) with every rule step built
// so far.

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

fixture::JogoTutorial jogo() {
  auto j = fixture::jogo_tutorial(SEMENTE);
  if (!j) {
    std::fprintf(stderr, "%s\n", j.error().c_str());
    std::abort();
  }
  return std::move(*j);
}

void BM_TickTutorial(benchmark::State& s) {
  fixture::JogoTutorial j = jogo();
  const es::Estado inicio = j.jogo.estado;
  es::Estado e = inicio;
  std::int64_t feitos = 0;
  for (auto _ : s) {
    if (feitos++ % TICKS_POR_JOGO == 0) {
      s.PauseTiming();
      e = inicio;
      s.ResumeTiming();
    }
    regras::tick(j.jogo.regras, e);
    e.eventos.clear();
  }
  s.SetItemsProcessed(s.iterations());
}
BENCHMARK(BM_TickTutorial);

}  // namespace
