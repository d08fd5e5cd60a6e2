// Whole games' ticks with every rule step built so far: a generated full game and the tutorial.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "fixture/jogos_dourados.hpp"
#include "rules/estado/estado.hpp"
#include "rules/regras.hpp"

namespace {

namespace es = engine::rules::estado;
namespace regras = engine::rules::regras;

constexpr std::uint16_t SEMENTE = 7;
// Games are restarted from a copy this often, so that the timed ticks stay in a living game.
constexpr std::int64_t TICKS_POR_JOGO = 4'000;

template <class T>
T ou_termina(engine::Resultado<T> r) {
  if (!r) {
    std::fprintf(stderr, "%s\n", r.error().c_str());
    std::abort();
  }
  return std::move(*r);
}

// Ticks of the game `j` from its start, restarted every TICKS_POR_JOGO ticks.
void ticks(benchmark::State& s, fixture::JogoNovo& j) {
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

void BM_TickJogoCompleto(benchmark::State& s) {
  fixture::JogoNovo j = ou_termina(fixture::jogo_novo(2, SEMENTE));
  ticks(s, j);
}
BENCHMARK(BM_TickJogoCompleto);

void BM_TickTutorial(benchmark::State& s) {
  fixture::JogoTutorial t = ou_termina(fixture::jogo_tutorial(SEMENTE));
  ticks(s, t.jogo);
}
BENCHMARK(BM_TickTutorial);

}  // namespace
