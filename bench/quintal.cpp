// Loading the shipped yard tables as a game start does: quintal.json and comum.json through the
// hub, the merge of the direction tables, the reading of every record and the checks. The hub is
// built once; each round reads both files from the synthetic installation's data folder. And the
// yard window drawn in each of its modes.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "core/interface.hpp"
#include "core/quintal_mapa/quintal_mapa.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/vistas.hpp"
#include "recursos/recursos.hpp"
#include "rules/quintal/tabelas.hpp"

namespace {

namespace qu = engine::rules::quintal;
namespace qm = engine::core::quintal_mapa;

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

// The yard window's box drawn in each mode on the shipped file and the synthetic installation's
// pictures, with everyone about: 16 alates of each colony, 200 rain drops, every patch populated
// by both colonies. Goal: under 0.5 ms a frame.
void BM_DesenharQuintal(benchmark::State& s) {
  auto ambiente = fixture::ambiente_das_vistas(2, 1);
  if (!ambiente) std::abort();
  const auto& hub = *(*ambiente)->hub;
  auto itf = engine::core::interface::Interface::carregar(hub, 1);
  auto config = qm::QuintalMapa::carregar(hub);
  if (!itf || !config) std::abort();
  config->sprites.chuva.gotas = 200;
  auto quintal = qm::QuintalMapa::montar(std::move(*config), hub, *itf);
  if (!quintal) std::abort();
  auto e = (*ambiente)->jogo.estado;
  e.vista_mapa.YardMode = static_cast<std::int16_t>(s.range(0));
  e.vista_mapa.MapMode = 0;
  e.RainOn = 1;
  e.animais.CatOn = 1;
  e.animais.BirdOn = 1;
  e.menino.BoyHere = 3;
  e.menino.BoyFrame = 104;
  e.SwarmCentX = 300;
  e.SwarmCentY = 120;
  for (auto* c : {&e.colonia_preta, &e.colonia_vermelha}) {
    c->SwarmCnt = 20;
    c->QueenStorage = 20;
    for (std::size_t i = 0; i < c->SwarmX.size(); ++i) {
      c->SwarmX[i] = static_cast<std::uint8_t>(i * 7);
      c->SwarmY[i] = static_cast<std::uint8_t>(i * 5);
    }
    c->YMapPop.fill(200);
  }
  auto quadro = engine::formats::quadro::Quadro::novo(640, 442, 7);
  for (auto _ : s) {
    quintal->desenhar(quadro, e, nullptr);
    benchmark::DoNotOptimize(quadro.pixels.data());
    e.GameTime += 1;
  }
}
BENCHMARK(BM_DesenharQuintal)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
