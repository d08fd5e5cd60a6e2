// A template window drawn at its slot, and the caste control window drawn by the window set (frame,
// title, template, marker, figures and bars), from the banks: the template and its bitmaps read
// and decoded again each time as the drawing does. Goal: under 200 µs a window.

#include <benchmark/benchmark.h>

#include "core/interface.hpp"
#include "core/janelas/janelas.hpp"
#include "core/telas/telas.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/janelas_do_jogo.hpp"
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

void BM_JanelaCastas(benchmark::State& state) {
  fixture::Instalacao inst;
  fixture::instalar_janelas(inst);
  auto hub = inst.recursos({"SHARED"});
  if (!hub) {
    state.SkipWithError(hub.error().c_str());
    return;
  }
  const auto itf = engine::core::interface::Interface::carregar(*hub, 1);
  const auto config = engine::core::janelas_config::ConfigJanelas::carregar(*hub);
  if (!itf || !config) {
    state.SkipWithError(!itf ? itf.error().c_str() : config.error().c_str());
    return;
  }
  auto j = engine::core::janelas::Janelas::novo(*config, *itf, *hub, 0, {400, 300, 600, 450}, 2, 20,
                                                16, {0, 20, 640, 460});
  if (!j) {
    state.SkipWithError(j.error().c_str());
    return;
  }
  auto estado = engine::rules::estado::Estado::novo();
  j->abrir_tipo(engine::core::janelas::kCastas);
  (void)j->clique(*hub, estado, 71, 130, false);  // levels inside the triangle
  auto q = engine::formats::quadro::Quadro::novo(640, 480, 6);
  for (auto _ : state) {
    auto r = j->desenhar_janela(q, *hub, *itf, estado, engine::core::janelas::kCastas);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_JanelaCastas)->Unit(benchmark::kMicrosecond);

}  // namespace
