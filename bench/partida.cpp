// Ticks per second through the running game's per-frame advance.

#include <benchmark/benchmark.h>

#include "core/partida/novo.hpp"
#include "core/partida/partida.hpp"
#include "fixture/passos.hpp"
#include "fixture/senos.hpp"
#include "rules/geracao/geracao.hpp"
#include "rules/simulacao.hpp"

namespace {

namespace pt = engine::core::partida;

// One tick per millisecond of wall time: the driver's own cost shows.
pt::Partida partida(engine::rules::estado::Estado estado) {
  engine::partida::ConfigPartida c;
  c.relogio.intervalo_mensagem_ms = 1;
  c.relogio.resolucao_timer_ms = 1;
  c.relogio.voltas_por_periodo = {1};
  c.relogio.max_mensagens_por_avanco = 100;
  c.relogio.redesenho_mapa_a_cada = {1};
  c.relogio.redesenho_sem_foco_a_cada = 1;
  pt::ConfigAvisos a;
  a.ms_por_tickcount = 55;
  return pt::Partida::nova(std::move(estado), {}, fixture::regras_embutidas(), {}, c, a);
}

// The yellow ant never starves (NeverHungry): a death without a body would end the game.
void BM_AvancarTicks(benchmark::State& s) {
  auto e = engine::rules::estado::Estado::novo();
  e.NeverHungry = 1;
  pt::Partida p = partida(std::move(e));
  std::uint64_t ticks = 0;
  for (auto _ : s) {
    ticks += p.avancar(100).second;
    p.tirar_pedidos_interface();
  }
  s.counters["ticks_por_segundo"] =
      benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AvancarTicks);

// A full game generated from a seed, with the rule steps built so far, at the ultra speed.
void BM_JogoCompleto(benchmark::State& s) {
  auto tg = engine::rules::geracao::tabelas_embutidas(fixture::bytes_senos());
  if (!tg) {
    s.SkipWithError(tg.error().c_str());
    return;
  }
  const auto& cs = engine::rules::simulacao::ConfigSimulacao::padrao();
  auto e = engine::core::carregar::novo_jogo_semente(2, 4321, *tg, cs, {});
  if (!e) {
    s.SkipWithError(e.error().c_str());
    return;
  }
  e->GamePaused = 0;
  e->GameSpeed = 3;
  e->NeverHungry = 1;  // a starved yellow ant without a body would end the game
  pt::Partida p = partida(std::move(*e));
  std::uint64_t ticks = 0;
  for (auto _ : s) {
    ticks += p.avancar(100).second;
    p.tirar_pedidos_interface();
    while (!p.avisos.fila.empty()) p.fechar_aviso();
  }
  s.counters["ticks_por_segundo"] =
      benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_JogoCompleto);

}  // namespace
