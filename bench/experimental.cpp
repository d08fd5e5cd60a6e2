// The experimental game's edit tools at their heaviest: insecticide at the repeat cap, and a wall
// dragged across the whole yard.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "fixture/passos.hpp"
#include "rules/estado/estado.hpp"
#include "rules/experimental/ferramentas.hpp"

namespace {

namespace ex = engine::rules::experimental;
using engine::rules::estado::Estado;

ex::TabelasExperimental tabelas() {
  ex::TabelasExperimental t;
  for (std::size_t i = 0; i < t.conexao_muro.size(); ++i)
    t.conexao_muro[i] = static_cast<std::uint8_t>(96 + i);
  auto& r = t.regras;
  r.muro = 96;
  r.muro_ultimo = 111;
  r.barreira_abaixo_de = 16;
  r.espalhar_lado = 7;
  r.inseticida_vezes = ex::VEZES_MAXIMAS;
  r.inseticida_som_sorteio = 8;
  r.leao_de = 48;
  r.leao_ate = 56;
  return t;
}

// One application at the cap: 4096 random targets around the middle of the yard, each removing
// an ant where it finds one.
void BM_InseticidaNoLimite(benchmark::State& s) {
  const auto regras = fixture::regras_embutidas();
  const ex::TabelasExperimental t = tabelas();
  const ex::TabelasFerramentas f{t, regras.amarela_tabelas, regras.inimigos_tabelas};
  Estado base = Estado::novo();
  base.CurGameType = 3;
  base.CurExpTool = static_cast<std::int16_t>(ex::Ferramenta::Inseticida);
  for (std::uint8_t i = 0; i < 200; ++i)
    base.adicionar_formiga(0, {static_cast<std::uint8_t>(60 + i % 8),
                               static_cast<std::uint8_t>(28 + i / 8 % 8), 1, 3, 0});
  std::uint64_t resultados = 0;
  for (auto _ : s) {
    s.PauseTiming();
    Estado e = base;
    ex::ArrasteFerramenta a;
    s.ResumeTiming();
    resultados += ex::aplicar_ferramenta_no_ponto(e, f, a, 1, 64, 32, false).size();
    benchmark::DoNotOptimize(e.ListA.data());
  }
  s.SetItemsProcessed(static_cast<std::int64_t>(resultados));
}
BENCHMARK(BM_InseticidaNoLimite)->Unit(benchmark::kMicrosecond);

// A wall dragged corner to corner: 128 + 63 cells along walk A, each re-joining five cells.
void BM_BarreiraAtravessandoOQuintal(benchmark::State& s) {
  const auto regras = fixture::regras_embutidas();
  const ex::TabelasExperimental t = tabelas();
  const ex::TabelasFerramentas f{t, regras.amarela_tabelas, regras.inimigos_tabelas};
  Estado base = Estado::novo();
  base.CurGameType = 3;
  base.CurExpTool = static_cast<std::int16_t>(ex::Ferramenta::Barreira);
  std::uint64_t resultados = 0;
  for (auto _ : s) {
    s.PauseTiming();
    Estado e = base;
    ex::ArrasteFerramenta a;
    s.ResumeTiming();
    resultados += ex::aplicar_ferramenta_no_ponto(e, f, a, 1, 0, 0, false).size();
    resultados += ex::aplicar_ferramenta_arrastando(e, f, a, 1, 127, 63, false).size();
    benchmark::DoNotOptimize(e.MapA);
  }
  s.SetItemsProcessed(static_cast<std::int64_t>(resultados));
}
BENCHMARK(BM_BarreiraAtravessandoOQuintal)->Unit(benchmark::kMicrosecond);

}  // namespace
