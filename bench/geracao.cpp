// Generating a new world (seeds and the start patch) and single garden and house patches; a
// patch must be built well within a frame of the game.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "base/base.hpp"
#include "fixture/senos.hpp"
#include "rules/geracao/geracao.hpp"

namespace {

namespace geracao = engine::rules::geracao;

const geracao::TabelasGeracao& tabelas() {
  static const geracao::TabelasGeracao t = [] {
    auto r = geracao::tabelas_embutidas(fixture::bytes_senos());
    if (!r) engine::erro_interno(r.error());
    return *r;
  }();
  return t;
}

void BM_GerarMundo(benchmark::State& state) {
  std::uint32_t semente = 1;
  for (auto _ : state) {
    std::uint32_t rrand = semente++;
    std::uint16_t srand1 = 0;
    auto m = geracao::gerar_mundo(1, rrand, srand1, tabelas());
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_GerarMundo)->Unit(benchmark::kMicrosecond);

// A patch swap's work: a garden patch with mid-sized colonies (tunnels dug), or a house patch.
void BM_GerarPatch(benchmark::State& state) {
  const auto coluna = static_cast<std::int32_t>(state.range(0));
  const auto linha = static_cast<std::int32_t>(state.range(1));
  std::int16_t semente = 1;
  for (auto _ : state) {
    geracao::MundoGerado m = geracao::novo_mundo(2);
    m.MeNestStarted = 1;
    std::uint16_t srand1 = 0;
    auto r = geracao::gerar_patch(m, srand1, tabelas(), semente++, 20, 20, coluna, linha);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_GerarPatch)->Args({5, 3})->Args({1, 4})->Unit(benchmark::kMicrosecond);

}  // namespace
