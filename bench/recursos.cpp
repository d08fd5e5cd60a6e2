// Loading a data file of about 100 KB with three mods merged over it.

#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "fixture/instalacao.hpp"
#include "recursos/json.hpp"
#include "recursos/recursos.hpp"

namespace {

// An object of `n` records, each with numbers, a text and a short list.
std::string arquivo(int n, int valor) {
  nlohmann::json o = nlohmann::json::object();
  for (int i = 0; i < n; ++i) {
    // Keys depend only on `i`, so a shorter file overlaps the first records of a longer one:
    // `registro_5` has `valor` 5 in the base and 1005 in the file made with 1000.
    o["registro_" + std::to_string(i)] = {{"nome", "formiga numero " + std::to_string(i)},
                                          {"valor", valor + i},
                                          {"escala", 1.5 * i},
                                          {"lista", {i, i + 1, i + 2, i + 3}},
                                          {"ativo", i % 2 == 0}};
  }
  return o.dump(2);
}

void BM_CarregarComTresMods(benchmark::State& state) {
  fixture::Instalacao inst;
  const std::string base = arquivo(560, 0);
  inst.dado("tabela.json", base);
  inst.mod("a").dado("tabela.json", arquivo(100, 1000));
  inst.mod("b", "b", {"a"}).dado("tabela.json", arquivo(50, 2000));
  // `extra` matches no `registro_` key, so this small file brings a new key instead of overlapping
  // a record.
  inst.mod("c", "c", {"b"}).dado("tabela.json", R"({"_substituir": false, "extra": [1, 2, 3]})");
  // The hub is built before the loop, so its construction stays out of the measured time.
  auto hub = engine::recursos::Recursos::novo(inst.pasta_jogo(), {}, inst.pasta_dados(),
                                              inst.pasta_mods(), {});
  if (!hub) {
    state.SkipWithError(hub.error().c_str());
    return;
  }
  for (auto _ : state) {
    auto r = hub->carregar_json("tabela.json");
    if (!r) {
      // After an error is reported the loop may be left early; the counters below are then not
      // set.
      state.SkipWithError(r.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(r->valor);
  }
  state.counters["base_bytes"] = static_cast<double>(base.size());
  // Throughput counts the base text alone; the mods' bytes are left out, though their merging is
  // timed.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(base.size()));
}
BENCHMARK(BM_CarregarComTresMods)->Unit(benchmark::kMillisecond);

}  // namespace
