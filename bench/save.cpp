// One save of a busy state into an image and one load of that image back into a state, with the
// layout the program ships.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <random>

#include "fixture/dados_do_projeto.hpp"
#include "formats/save.hpp"
#include "rules/estado/estado.hpp"
#include "rules/estado/save.hpp"

namespace {

namespace es = engine::rules::estado;
namespace save = engine::formats::save;

const save::LayoutSave& layout() {
  static const save::LayoutSave l = [] {
    // The source tree's data folder, wherever the benchmark is started from.
    auto r = save::ler_layout(fixture::pasta_data() / "save_layout.json");
    if (!r) engine::erro_interno(r.error());
    return std::move(*r);
  }();
  return l;
}

// Any image of the right size loads; random bytes give full lists and every field in use.
const save::ImagemSave& imagem() {
  static const save::ImagemSave im = [] {
    std::mt19937 g(1);
    engine::Bytes b(layout().total_bytes);
    for (auto& x : b) x = static_cast<std::uint8_t>(g());
    return save::ImagemSave::nova(layout(), std::move(b)).value();
  }();
  return im;
}

void BM_Salvar(benchmark::State& s) {
  const es::Estado e = es::Estado::carregar(imagem()).value();
  for (auto _ : s) {
    auto im = e.gravar_save(layout());
    benchmark::DoNotOptimize(im);
  }
  s.SetBytesProcessed(s.iterations() * static_cast<std::int64_t>(layout().total_bytes));
}
BENCHMARK(BM_Salvar);

void BM_Carregar(benchmark::State& s) {
  for (auto _ : s) {
    auto e = es::Estado::carregar(imagem());
    benchmark::DoNotOptimize(e);
  }
  s.SetBytesProcessed(s.iterations() * static_cast<std::int64_t>(layout().total_bytes));
}
BENCHMARK(BM_Carregar);

}  // namespace
