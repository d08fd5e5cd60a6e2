// Loading the shipped yard tables as a game start does: quintal.json and comum.json through the
// hub, the merge of the direction tables, the reading of every record and the checks. The hub is
// built once; each round reads both files from the synthetic installation's data folder.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "recursos/recursos.hpp"
#include "rules/quintal/tabelas.hpp"

namespace {

namespace qu = engine::rules::quintal;

void BM_CarregarQuintal(benchmark::State& s) {
  fixture::Instalacao inst;
  inst.dado("comum.json", fixture::dado_distribuido("comum.json"));
  inst.dado("quintal.json", fixture::dado_distribuido("quintal.json"));
  auto hub = inst.recursos();
  if (!hub) std::abort();
  for (auto _ : s) {
    auto t = qu::carregar_tabelas(*hub);
    if (!t) std::abort();
    benchmark::DoNotOptimize(t->casa.roteiros.data());
  }
}
BENCHMARK(BM_CarregarQuintal);

}  // namespace
