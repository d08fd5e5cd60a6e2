// The Lua game API measured from Lua, each figure per method call: `e:celula` (goal below 1 µs),
// `e:formigas` over 1,000 ants (goal below 300 µs, beside Lua building the same tables) and
// `e:depositar_cheiro` (goal below 1 µs), each in a hook that calls it many times; 10,000
// `saude_colonia` queued over 50 hooks and carried out by the running game (goal below 5 ms),
// 10,000 refused `parar_chuva`, and a tick of a mod that answers every event with 200 barks.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/motor_mods_lua.hpp"
#include "core/partida/partida.hpp"
#include "fixture/api_lua.hpp"
#include "fixture/passos.hpp"
#include "scripts/carregar.hpp"
#include "scripts/ganchos.hpp"

namespace {

namespace sc = engine::scripts;

// Runs the hook `antes_do_tick`, which makes `por_gancho` calls, once per iteration.
void por_chamada(benchmark::State& s, fixture::ModLua& m, std::int64_t por_gancho) {
  for (auto _ : s) sc::chamar_gancho(m.scripts, sc::Gancho::antes_do_tick, m.estado);
  if (!m.script().ativo) s.SkipWithError("the hook failed");
  s.SetItemsProcessed(s.iterations() * por_gancho);
}

void BM_Celula(benchmark::State& s) {
  constexpr std::int64_t N = 10'000;
  fixture::ModLua m(
      fmt::format("function antes_do_tick(e) local c = 0 for i = 1, {} do "
                  "c = c + e:celula('superficie', i % 128, 5) end end",
                  N));
  por_chamada(s, m, N);
}
BENCHMARK(BM_Celula);

void BM_Formigas1000(benchmark::State& s) {
  constexpr std::int64_t N = 20;
  fixture::ModLua m(fmt::format(
      "function antes_do_tick(e) for i = 1, {} do local l = e:formigas('superficie') end end", N));
  m.estado.ListIndexA = 1000;
  for (std::size_t i = 0; i < m.estado.ListA.size(); ++i) {
    m.estado.ListA[i] = {static_cast<std::uint8_t>(i % 128), static_cast<std::uint8_t>(i % 64), 2,
                         static_cast<std::uint8_t>(16 + i % 8), 0};
  }
  por_chamada(s, m, N);
}
BENCHMARK(BM_Formigas1000)->Unit(benchmark::kMicrosecond);

// The reference for the one above: the same 1,000 tables built by Lua itself.
void BM_MilTabelasEmLua(benchmark::State& s) {
  constexpr std::int64_t N = 20;
  fixture::ModLua m(fmt::format(
      "function antes_do_tick(e) for k = 1, {} do local t = {{}} for i = 1, 1000 do "
      "t[i] = {{x = i, y = 2, tipo = 3, modo = 4, cor = 'preta', grupo = 5, direcao = 6}} "
      "end end end",
      N));
  por_chamada(s, m, N);
}
BENCHMARK(BM_MilTabelasEmLua)->Unit(benchmark::kMicrosecond);

void BM_DepositarCheiro(benchmark::State& s) {
  constexpr std::int64_t N = 10'000;
  fixture::ModLua m(
      fmt::format("function antes_do_tick(e) for i = 1, {} do "
                  "e:depositar_cheiro('alarme', i % 128, 5) end end",
                  N));
  por_chamada(s, m, N);
}
BENCHMARK(BM_DepositarCheiro);

namespace pt = engine::core::partida;
namespace es = engine::rules::estado;

// A running game whose one mod "m" runs `fonte`, started as the session starts it.
pt::Partida com_mod(const std::string& fonte) {
  engine::partida::ConfigPartida c;
  c.relogio.intervalo_mensagem_ms = 55;
  c.relogio.resolucao_timer_ms = 1;
  c.relogio.voltas_por_periodo = {1};
  c.relogio.max_mensagens_por_avanco = 4;
  c.relogio.redesenho_mapa_a_cada = {1};
  c.relogio.redesenho_sem_foco_a_cada = 1;
  pt::ConfigAvisos a;
  a.ms_por_tickcount = 55;
  a.faixa.fator_duracao = {2, 1};
  pt::Partida p = pt::Partida::nova(es::Estado::novo(), {}, fixture::regras_embutidas(), {}, c, a);
  const std::vector<sc::ScriptsDoMod> lidos{{"m", std::vector<sc::Script>{{"init.lua", fonte}}}};
  p.iniciar_mods(sc::criar_estado_lua(lidos, fixture::tabelas_scripts(), sc::LIMITES_PADRAO),
                 std::make_shared<engine::core::MotorModsLua>());
  return p;
}

// 50 calls of a hook that queues 200 actions, then the game carries the 10,000 out.
void acoes_em_50_ganchos(benchmark::State& s, const std::string& metodo) {
  pt::Partida p = com_mod("function antes_do_tick(e) for i = 1, 200 do e:" + metodo + " end end");
  for (auto _ : s) {
    p.mods.scripts->abrir_janela_de_acoes();
    for (int i = 0; i < 50; ++i) {
      sc::chamar_gancho(*p.mods.scripts, sc::Gancho::antes_do_tick, p.estado);
    }
    p.aplicar_acoes_mods();
    s.PauseTiming();
    p.filas.linhas_mods.clear();
    s.ResumeTiming();
  }
  if (!p.mods.scripts->scripts.at(0).ativo) s.SkipWithError("the hook failed");
  s.SetItemsProcessed(s.iterations() * 10'000);
}

void BM_SaudeColonia10000(benchmark::State& s) {
  acoes_em_50_ganchos(s, "saude_colonia('preta', 50)");
}
BENCHMARK(BM_SaudeColonia10000)->Unit(benchmark::kMillisecond);

// Every one refused: a log line and the strip each.
void BM_PararChuvaRecusada10000(benchmark::State& s) {
  acoes_em_50_ganchos(s, "parar_chuva()");
}
BENCHMARK(BM_PararChuvaRecusada10000)->Unit(benchmark::kMillisecond);

// One tick in the steady state of a mod that answers every event with 200 barks: 10,000 events
// each tick, 10,000 of their 2,000,000 barks carried out.
void BM_TickDeLatidosEmCascata(benchmark::State& s) {
  pt::Partida p = com_mod("function ao_evento(evento, e) for i = 1, 200 do e:latir() end end");
  p.estado.empurrar_evento(es::Evento::som(1));
  for (int i = 0; i < 3; ++i) {
    p.tick();
    p.tirar_pedidos_interface();
  }
  for (auto _ : s) {
    p.tick();
    p.tirar_pedidos_interface();
    p.filas.linhas_registro.clear();
  }
  if (!p.mods.scripts->scripts.at(0).ativo) s.SkipWithError("the hook failed");
}
BENCHMARK(BM_TickDeLatidosEmCascata)->Unit(benchmark::kMillisecond);

}  // namespace
