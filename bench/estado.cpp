// The census on a state whose three ant lists are full, and long runs of SRand1 draws.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "rules/estado/estado.hpp"
#include "rules/rng.hpp"

namespace {

namespace es = engine::rules::estado;

es::Estado povoado() {
  es::Estado e = es::Estado::novo();
  std::uint32_t palavra = 12345;
  auto encher = [&palavra](std::vector<es::EntradaFormiga>& lista, std::int16_t& marca) {
    for (es::EntradaFormiga& f : lista) {
      // One slot in eight free, the rest of any group and colony.
      const std::uint16_t r = engine::rules::rng::rand15(palavra);
      f.T = (r & 7) == 0 ? 0 : static_cast<std::uint8_t>(r >> 4);
    }
    marca = static_cast<std::int16_t>(lista.size());
  };
  encher(e.ListA, e.ListIndexA);
  encher(e.ninho_preto.List, e.ninho_preto.ListIndex);
  encher(e.ninho_vermelho.List, e.ninho_vermelho.ListIndex);
  e.CurGameType = 2;
  return e;
}

void BM_CensoCompleto(benchmark::State& s) {
  es::Estado e = povoado();
  for (auto _ : s) {
    benchmark::DoNotOptimize(es::censo(e));
    e.eventos.clear();
  }
  s.SetItemsProcessed(s.iterations() * 2000);  // list slots visited
}
BENCHMARK(BM_CensoCompleto);

void BM_SRand1MilhaoDeSorteios(benchmark::State& s) {
  for (auto _ : s) {
    std::uint16_t palavra = 0x6EA2;
    std::uint32_t soma = 0;
    for (int i = 0; i < 1'000'000; ++i) soma += engine::rules::rng::SRand1(palavra, 50);
    benchmark::DoNotOptimize(soma);
  }
  s.SetItemsProcessed(s.iterations() * 1'000'000);
}
BENCHMARK(BM_SRand1MilhaoDeSorteios)->Unit(benchmark::kMillisecond);

}  // namespace
