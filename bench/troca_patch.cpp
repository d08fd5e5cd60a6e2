// One patch swap of a generated full game, into a garden patch and into a house patch (goal: under
// 2 ms each). The state is restored from a copy outside the timed part.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "fixture/jogos_dourados.hpp"
#include "rules/estado/estado.hpp"
#include "rules/troca_patch.hpp"

namespace {

namespace es = engine::rules::estado;
namespace tp = engine::rules::troca_patch;

constexpr std::uint16_t SEMENTE = 7;

fixture::JogoNovo jogo() {
  auto j = fixture::jogo_novo(2, SEMENTE);
  if (!j) {
    std::fprintf(stderr, "%s\n", j.error().c_str());
    std::abort();
  }
  return std::move(*j);
}

void trocar(benchmark::State& s, std::int16_t c, std::int16_t r) {
  const fixture::JogoNovo j = jogo();
  es::Estado inicio = j.estado;
  inicio.colonia_preta.ColonyTotal = 2;
  inicio.colonia_preta.YMapPop[static_cast<std::size_t>(c * 16 + r)] = 4;
  inicio.colonia_vermelha.YMapPop[static_cast<std::size_t>(c * 16 + r)] = 2;
  inicio.vista_mapa.YMapPnt = es::Ponto{c, r};
  es::Estado e = inicio;
  for (auto _ : s) {
    s.PauseTiming();
    e = inicio;
    s.ResumeTiming();
    auto t = tp::trocar_patch(e, *j.regras.geracao, j.simulacao.inicial);
    if (!t) {
      s.SkipWithError(t.error().c_str());
      break;
    }
    benchmark::DoNotOptimize(e);
  }
  s.SetItemsProcessed(s.iterations());
}

void BM_TrocaParaJardim(benchmark::State& s) {
  trocar(s, 6, 9);
}
BENCHMARK(BM_TrocaParaJardim)->Unit(benchmark::kMicrosecond);

void BM_TrocaParaCasa(benchmark::State& s) {
  trocar(s, 2, 4);
}
BENCHMARK(BM_TrocaParaCasa)->Unit(benchmark::kMicrosecond);

}  // namespace
