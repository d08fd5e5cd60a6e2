// Letters per second through the cheat input of the running game.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "core/partida/partida.hpp"
#include "core/trapacas.hpp"
#include "fixture/passos.hpp"

namespace {

namespace pt = engine::core::partida;

constexpr std::size_t LETRAS = 100'000;

pt::Partida partida() {
  return pt::Partida::nova(engine::rules::estado::Estado::novo(), {}, fixture::regras_embutidas(),
                           {}, {}, {});
}

// Key names "A".."Z", each a view into one static string.
constexpr std::string_view ALFABETO = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// 100,000 letters, each a miss: every one after the third walks the whole table.
void BM_LetrasSemAcerto(benchmark::State& s) {
  pt::Partida p = partida();
  std::uint64_t acertos = 0;
  for (auto _ : s) {
    for (std::size_t i = 0; i < LETRAS; ++i)
      acertos +=
          engine::core::trapacas::tecla_trapaca(p, ALFABETO.substr(16, 1), i % 2 != 0) != 255;
  }
  benchmark::DoNotOptimize(acertos);
  s.SetItemsProcessed(static_cast<std::int64_t>(s.iterations() * LETRAS));
}
BENCHMARK(BM_LetrasSemAcerto)->Unit(benchmark::kMillisecond);

// 100,000 pseudo-random letters with Shift now and then; the rare hits apply their effects.
void BM_LetrasAleatorias(benchmark::State& s) {
  pt::Partida p = partida();
  std::uint32_t palavra = 12345;
  std::uint64_t acertos = 0;
  for (auto _ : s) {
    for (std::size_t i = 0; i < LETRAS; ++i) {
      palavra = palavra * 214013u + 2531011u;
      const std::uint32_t r = palavra >> 16;
      const auto nome = ALFABETO.substr(r % 26, 1);
      acertos += engine::core::trapacas::tecla_trapaca(p, nome, (r >> 8) % 8 == 0) != 255;
    }
    p.tirar_pedidos_interface();
    p.avisos.fila.clear();
  }
  benchmark::DoNotOptimize(acertos);
  s.SetItemsProcessed(static_cast<std::int64_t>(s.iterations() * LETRAS));
  s.counters["acertos"] = static_cast<double>(acertos);
}
BENCHMARK(BM_LetrasAleatorias)->Unit(benchmark::kMillisecond);

}  // namespace
