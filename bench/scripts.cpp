// The mods' runtime: one empty hook call (goal below 2 µs) beside the bare Lua call it wraps, and
// a full game's tick with 26 empty step hooks beside the same tick without mods.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/motor_mods_lua.hpp"
#include "core/regras_com_mods.hpp"
#include "fixture/jogos_dourados.hpp"
#include "rules/regras.hpp"
#include "scripts/carregar.hpp"
#include "scripts/ganchos.hpp"

namespace {

namespace es = engine::rules::estado;
namespace sc = engine::scripts;

constexpr std::uint16_t SEMENTE = 7;
constexpr std::int64_t TICKS_POR_JOGO = 4'000;

template <class T>
T ou_termina(engine::Resultado<T> r) {
  if (!r) {
    std::fprintf(stderr, "%s\n", r.error().c_str());
    std::abort();
  }
  return std::move(*r);
}

sc::ScriptsMods carregar(std::string fonte) {
  auto t = std::make_shared<sc::TabelasScripts>();
  t->idioma = engine::idiomas::Idioma::ingles();
  const std::vector<sc::ScriptsDoMod> lidos{
      {"m", std::vector<sc::Script>{{"init.lua", std::move(fonte)}}}};
  return sc::criar_estado_lua(lidos, t, sc::LIMITES_PADRAO);
}

// The runtime's whole call: budget, loan, protected entry, lookup, state object, call, outputs.
void BM_GanchoVazio(benchmark::State& s) {
  sc::ScriptsMods m = carregar("function antes_do_tick(e) end");
  es::Estado e = es::Estado::novo();
  for (auto _ : s) sc::chamar_gancho(m, sc::Gancho::antes_do_tick, e);
  if (!m.scripts.at(0).ativo) s.SkipWithError("the hook failed");
}
BENCHMARK(BM_GanchoVazio);

// The bare Lua part: the global looked up and called in protected mode.
void BM_ChamadaLuaNua(benchmark::State& s) {
  sc::ScriptsMods m = carregar("function antes_do_tick(e) end");
  lua_State* L = m.scripts.at(0).estado_lua.L();
  for (auto _ : s) {
    m.scripts[0].orcamento->reiniciar();
    lua_getglobal(L, "antes_do_tick");
    lua_pcall(L, 0, 0, 0);
  }
}
BENCHMARK(BM_ChamadaLuaNua);

// Ticks of a full game from its start, restarted every TICKS_POR_JOGO ticks, over `passos`.
void ticks(benchmark::State& s, engine::rules::regras::PassosTick& passos,
           const es::Estado& inicio) {
  es::Estado e = inicio;
  std::int64_t feitos = 0;
  for (auto _ : s) {
    if (feitos++ % TICKS_POR_JOGO == 0) {
      s.PauseTiming();
      e = inicio;
      s.ResumeTiming();
    }
    engine::rules::regras::tick(passos, e);
    e.eventos.clear();
  }
  s.SetItemsProcessed(s.iterations());
}

void BM_TickSemMods(benchmark::State& s) {
  fixture::JogoNovo j = ou_termina(fixture::jogo_novo(2, SEMENTE));
  ticks(s, j.regras, j.estado);
}
BENCHMARK(BM_TickSemMods);

void BM_TickCom26GanchosDePassoVazios(benchmark::State& s) {
  fixture::JogoNovo j = ou_termina(fixture::jogo_novo(2, SEMENTE));
  std::string fonte;
  for (std::size_t i = 7; i < sc::NUMERO_GANCHOS; ++i) {
    fonte += "function " + std::string(sc::NOMES_GANCHOS[i]) + "(e) end\n";
  }
  sc::ScriptsMods m = carregar(fonte);
  engine::core::MotorModsLua motor;
  engine::core::RegrasComMods passos(j.regras, m, motor);
  ticks(s, passos, j.estado);
  if (!m.scripts.at(0).ativo) s.SkipWithError("a hook failed");
}
BENCHMARK(BM_TickCom26GanchosDePassoVazios);

}  // namespace
