// A template window drawn at its slot from the banks, the template and its bitmaps read and
// decoded again each time as the drawing does. Goal: under 200 µs a window.

#include <benchmark/benchmark.h>

#include "core/interface.hpp"
#include "core/telas.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/tela.hpp"

namespace {

void BM_JanelaModelo(benchmark::State& state) {
  fixture::Instalacao inst;
  fixture::instalar_tela(inst);
  auto hub = inst.recursos({"SHARED"});
  if (!hub) {
    state.SkipWithError(hub.error().c_str());
    return;
  }
  const auto itf = engine::core::interface::Interface::carregar(*hub, 1);
  if (!itf) {
    state.SkipWithError(itf.error().c_str());
    return;
  }
  auto q = engine::formats::quadro::Quadro::novo(640, 480, 6);
  for (auto _ : state) {
    auto r = engine::core::telas::desenhar_janela_por_id(q, *hub, *itf, fixture::kModeloTeste);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_JanelaModelo)->Unit(benchmark::kMicrosecond);

}  // namespace
