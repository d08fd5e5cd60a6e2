// A starvation death with its crazy walk (32 frames) and a rebirth from brood (7 frames) on a
// state whose black nest list is full, the worst case of the body search being a brood item in
// slot 0. Each iteration starts from a copy of the state; BM_CopiaDoEstado times that copy alone.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "rules/amarela/morte.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"

namespace {

namespace amarela = engine::rules::amarela;
namespace es = engine::rules::estado;

es::Estado moribunda() {
  es::Estado e = es::Estado::novo();
  e.CurGameType = 2;
  e.OptionStates[3] = 1;
  auto& lista = e.ninho_preto.List;
  for (std::size_t i = 0; i < lista.size(); ++i)
    lista[i] = {static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>(1 + i / 64), 0,
                static_cast<std::uint8_t>(i == 0 ? 2 : 136), 0};
  e.ninho_preto.ListIndex = static_cast<std::int16_t>(lista.size());
  auto& a = e.amarela;
  a.MePlane = 2;
  a.MeLocX = 30;
  a.MeLocY = 30;
  a.MeType = 16;
  return e;
}

void BM_MorteDeFomeComRenascimento(benchmark::State& s) {
  const amarela::TabelasAmarela& t = amarela::tabelas_embutidas();
  const es::Estado modelo = moribunda();
  for (auto _ : s) {
    es::Estado e = modelo;
    amarela::matar_amarela(e, t, 8);
    benchmark::DoNotOptimize(e.eventos.data());
  }
}
BENCHMARK(BM_MorteDeFomeComRenascimento);

void BM_CopiaDoEstado(benchmark::State& s) {
  const es::Estado modelo = moribunda();
  for (auto _ : s) {
    es::Estado e = modelo;
    benchmark::DoNotOptimize(e.eventos.data());
  }
}
BENCHMARK(BM_CopiaDoEstado);

}  // namespace
