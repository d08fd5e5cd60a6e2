// Map clicks through the running game: each one writes the view, runs the click rule, logs it
// and delivers its events.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/partida/partida.hpp"
#include "fixture/passos.hpp"
#include "rules/amarela/celulas.hpp"
#include "rules/amarela/comandos.hpp"

namespace {

namespace pt = engine::core::partida;
namespace amarela = engine::rules::amarela;

pt::Partida partida() {
  auto e = engine::rules::estado::Estado::novo();
  auto& a = e.amarela;
  a.MePlane = 1;
  a.MeLocX = a.MeLocY = 10;
  a.MeType = 16;
  a.MeHealth = 100;
  e.CurGameTool = -1;
  e.CurGameType = 2;
  amarela::remarcar_amarela(e, amarela::tabelas_embutidas());
  engine::partida::ConfigPartida c;
  c.espera_clique_simples_tickcount = 3;
  pt::ConfigAvisos av;
  av.ms_por_tickcount = 55;
  pt::VistaEdicao v;
  v.colunas = 25;
  v.linhas = 19;
  return pt::Partida::nova(std::move(e), v, fixture::regras_embutidas(), {}, c, av);
}

// 10,000 single clicks over the yard (orders, and the yellow ant's own cell now and then).
void BM_DezMilCliques(benchmark::State& s) {
  pt::Partida p = partida();
  for (auto _ : s) {
    for (std::int32_t i = 0; i < 10'000; ++i) {
      const auto r = p.clique_mapa(i % 128, (i / 128) % 64, false);
      benchmark::DoNotOptimize(r);
    }
    p.filas.linhas_registro.clear();
    p.tirar_pedidos_interface();
  }
  s.counters["cliques_por_segundo"] =
      benchmark::Counter(static_cast<double>(s.iterations()) * 10'000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DezMilCliques)->Unit(benchmark::kMillisecond);

}  // namespace
