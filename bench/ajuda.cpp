// Loading the help as the first request for help does (ajuda.json, the help file from the game
// folder, every topic, map, keyword and picture, the pictures mapped to the screen palette): the
// synthetic installation's MYRKOL.HLP, and one grown with generated topics and keywords to about
// 1 MiB. Goal: under 50 ms for 1 MiB.

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/ajuda/ajuda.hpp"
#include "fixture/ajuda.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/ids_dos_dados.hpp"
#include "fixture/instalacao.hpp"
#include "recursos/recursos.hpp"

namespace {

using engine::core::ajuda::Ajuda;

void carregar(benchmark::State& state, std::size_t extras) {
  const auto ids = fixture::ids_do_projeto();
  if (!ids) {
    state.SkipWithError(ids.error().c_str());
    return;
  }
  const engine::Bytes hlp = fixture::ajuda_do_jogo({.contextos_indice = ids->contextos_indice,
                                                    .contextos = ids->contextos,
                                                    .topicos_extras = extras,
                                                    .palavras_extras = extras});
  fixture::Instalacao inst;
  inst.dado("ajuda.json", fixture::dado_distribuido("ajuda.json"));
  inst.arquivo_do_jogo("MYRKOL.HLP", hlp);
  auto hub = inst.recursos();
  if (!hub) {
    state.SkipWithError(hub.error().c_str());
    return;
  }
  std::vector<engine::core::ajuda::Rgb> paleta;
  for (int i = 0; i < 256; ++i) {
    const auto c = static_cast<std::uint8_t>(i);
    paleta.push_back({c, static_cast<std::uint8_t>(255 - c), static_cast<std::uint8_t>(c * 7)});
  }
  std::size_t topicos = 0;
  for (auto _ : state) {
    auto a = Ajuda::carregar(*hub, paleta);
    if (!a) {
      state.SkipWithError(a.error().c_str());
      return;
    }
    topicos = a->arquivo_hlp.topicos.size();
    benchmark::DoNotOptimize(a);
  }
  state.counters["bytes"] = static_cast<double>(hlp.size());
  state.counters["topicos"] = static_cast<double>(topicos);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(hlp.size()));
}

void BM_CarregarArquivoDoJogo(benchmark::State& state) {
  carregar(state, 0);
}
BENCHMARK(BM_CarregarArquivoDoJogo)->Unit(benchmark::kMillisecond);

// 3100 generated topics and keywords make the file about 1 MiB.
void BM_CarregarUmMiB(benchmark::State& state) {
  carregar(state, 3100);
}
BENCHMARK(BM_CarregarUmMiB)->Unit(benchmark::kMillisecond);

}  // namespace
