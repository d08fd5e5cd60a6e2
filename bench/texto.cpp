// Drawing text lines with Quadro::escrever into a 640x480 surface with a hand-built .FNT face.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "fixture/fontes.hpp"
#include "formats/fonte.hpp"
#include "formats/quadro.hpp"
#include "formats/texto.hpp"

namespace {

using engine::formats::fonte::Fonte;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;

// A 16-pixel face for printable ASCII with a deterministic bit pattern.
Fonte face() {
  auto f = fixture::fonte_fnt_de_teste("Banco", 16, 1, 32, 126);
  return *engine::formats::fonte::ler_fnt(fixture::escrever_fnt(f));
}

void BM_EscreverMilLinhas(benchmark::State& estado) {
  const Fonte fonte = face();
  Quadro q = Quadro::novo(640, 480, 7);
  // The text is encoded once for this face, outside the timed loop, so the figures cover drawing
  // only.
  const engine::Bytes linha = engine::formats::texto::codificar_para_fonte(
      "The black colony found food near the house: 1234 ants, 56 queens.", fonte);
  for (auto _ : estado) {
    for (int i = 0; i < 1000; ++i) {
      // The 480-pixel height holds 30 rows of 16: i = 29 gives y = 464 and bottom 480, and i = 30
      // starts again at 0, so the rectangle never leaves the surface.
      const auto y = static_cast<std::int16_t>((i * 16) % 480);
      // As 30 rows is not a multiple of 4, a row meets two values of i % 4: the top row gets 0 at
      // i = 0 and 2 at i = 30.
      q.escrever(Retangulo{0, y, 640, static_cast<std::int16_t>(y + 16)}, fonte, linha,
                 static_cast<std::uint16_t>(i % 4), 0, 15);
    }
    benchmark::DoNotOptimize(q.pixels.data());
    benchmark::ClobberMemory();
  }
  estado.counters["linhas/s"] = benchmark::Counter(
      1000.0 * static_cast<double>(estado.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EscreverMilLinhas)->Unit(benchmark::kMillisecond);

}  // namespace
