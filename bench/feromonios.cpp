// The scent-map update by phase (0 alarm, 1 black, 2 red) on a block full of scent with a hole on
// every yard row, alone and as the tick's refresh runs it (working copy, update, write-back).

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "fixture/passos.hpp"
#include "rules/estado/estado.hpp"
#include "rules/feromonios.hpp"
#include "rules/rng.hpp"
#include "rules/superficie/cheiro.hpp"

namespace {

namespace es = engine::rules::estado;
namespace fe = engine::rules::feromonios;

es::Estado com_cheiro() {
  es::Estado e = es::Estado::novo();
  std::uint32_t palavra = 2024;
  for (auto* mapa : {&e.PherMapA, &e.PherMapBN, &e.PherMapBT, &e.PherMapRN, &e.PherMapRT})
    for (auto& c : mapa->dados())
      c = static_cast<std::uint8_t>(engine::rules::rng::rand15(palavra));
  for (std::size_t y = 0; y < 64; ++y) {
    e.colonia_preta.HoleMap[y] = static_cast<std::uint8_t>(2 + y % 32);
    e.colonia_vermelha.HoleMap[y] = static_cast<std::uint8_t>(126 - y % 32);
    e.MapA.escrever(e.colonia_preta.HoleMap[y], static_cast<std::int32_t>(y), 80);
  }
  return e;
}

void BM_AtualizarMapasPorFase(benchmark::State& s) {
  const auto fase = static_cast<std::uint8_t>(s.range(0));
  const fe::RegrasFeromonio regras = fixture::regras_embutidas().feromonio_tabelas.regras;
  const es::Estado e = com_cheiro();
  const engine::rules::superficie::MapasCheiro inicial =
      engine::rules::superficie::juntar_mapas_cheiro(e);
  auto bloco = inicial;
  std::int32_t n = 0;
  for (auto _ : s) {
    // Start again now and then, so the maps do not fade to zero.
    if (++n == 16) {
      bloco = inicial;
      n = 0;
    }
    fe::atualizar_mapas_por_fase(bloco, fase, e.colonia_preta.HoleMap, e.colonia_vermelha.HoleMap,
                                 e.MapA, regras);
    benchmark::DoNotOptimize(bloco.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AtualizarMapasPorFase)->Arg(0)->Arg(1)->Arg(2);

void BM_AtualizarMapasCheiro(benchmark::State& s) {
  const auto fase = static_cast<std::uint8_t>(s.range(0));
  const fe::RegrasFeromonio regras = fixture::regras_embutidas().feromonio_tabelas.regras;
  const es::Estado inicial = com_cheiro();
  es::Estado e = inicial;
  std::int32_t n = 0;
  for (auto _ : s) {
    if (++n == 16) {
      s.PauseTiming();
      e = inicial;
      n = 0;
      s.ResumeTiming();
    }
    engine::rules::superficie::atualizar_mapas_cheiro(e, fase, regras);
    benchmark::DoNotOptimize(e.PherMapA.dados().data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AtualizarMapasCheiro)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
