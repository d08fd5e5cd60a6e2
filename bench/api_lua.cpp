// The Lua game API measured from Lua, each figure per method call: `e:celula` (goal below 1 µs)
// and `e:formigas` over 1,000 ants (goal below 300 µs, beside Lua building the same tables), each
// in a hook that calls it many times.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "fixture/api_lua.hpp"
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

}  // namespace
