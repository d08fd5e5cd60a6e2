// Ticks per second through the running game's per-frame advance.

#include <benchmark/benchmark.h>

#include "core/partida.hpp"

namespace {

namespace pt = engine::core::partida;

void BM_AvancarTicks(benchmark::State& s) {
  engine::partida::ConfigPartida c;
  c.relogio.intervalo_mensagem_ms = 1;
  c.relogio.resolucao_timer_ms = 1;
  c.relogio.voltas_por_periodo = {1};
  c.relogio.max_mensagens_por_avanco = 100;
  c.relogio.redesenho_mapa_a_cada = {1};
  c.relogio.redesenho_sem_foco_a_cada = 1;
  pt::ConfigAvisos a;
  a.ms_por_tickcount = 55;
  pt::Partida p = pt::Partida::nova(engine::rules::estado::Estado::novo(), {},
                                    engine::rules::regras::Regras{}, {}, {}, c, a);
  std::uint64_t ticks = 0;
  for (auto _ : s) {
    ticks += p.avancar(100).second;
    p.tirar_pedidos_interface();
  }
  s.counters["ticks_por_segundo"] =
      benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AvancarTicks);

}  // namespace
