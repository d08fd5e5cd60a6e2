// A window dragged across a 1024 x 768 screen: each of 1,000 pointer moves is hit-tested, erases
// the XOR outline, moves it and draws it again (three rings: resizable, border 4). Goal: under
// 20 µs a move.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "core/gerenciador/gerenciador.hpp"

namespace {

namespace gr = engine::core::gerenciador;

constexpr int MOVES = 1000;

gr::Gerenciador montar() {
  gr::Gerenciador g = gr::Gerenciador::novo({}, {100, 60}, 9, 1, {0, 0, 1024, 768}, 0);
  g.abrir(1, {100, 100, 400, 350}, {true, true, true, true, true, true, false}, 4, 18, 17);
  g.abrir(2, {300, 200, 700, 600}, {true, true, true, true, true, true, false}, 4, 18, 17);
  return g;
}

// kind 0: move by the title bar; kind 1: resize by the bottom-right corner.
void arrastar(benchmark::State& s, int tipo) {
  gr::Gerenciador g = montar();
  gr::Quadro tela = gr::Quadro::novo(1024, 768, 7);
  const std::int32_t x0 = tipo == 0 ? 500 : 699;
  const std::int32_t y0 = tipo == 0 ? 210 : 599;
  for (auto _ : s) {
    if (g.clique(x0, y0, false).tipo != gr::EventoGerenciador::Tipo::nada) std::abort();
    g.desenhar(tela, nullptr, false);
    for (int i = 0; i < MOVES; ++i) {
      const std::int32_t x = x0 + (i * 7) % 301 - 150;
      const std::int32_t y = y0 + (i * 5) % 201 - 100;
      benchmark::DoNotOptimize(g.janela_no_ponto(x, y));
      g.desenhar(tela, nullptr, false);  // erase
      g.mover_mouse(x, y);
      g.desenhar(tela, nullptr, false);
    }
    g.desenhar(tela, nullptr, false);
    g.arrasto = {};  // the window stays where it was, for the next round
    benchmark::DoNotOptimize(tela.pixels.data());
  }
  s.counters["por_movimento"] =
      benchmark::Counter(static_cast<double>(s.iterations()) * MOVES,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ArrastarMover(benchmark::State& s) {
  arrastar(s, 0);
}
void BM_ArrastarRedimensionar(benchmark::State& s) {
  arrastar(s, 1);
}

BENCHMARK(BM_ArrastarMover)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArrastarRedimensionar)->Unit(benchmark::kMicrosecond);

}  // namespace
