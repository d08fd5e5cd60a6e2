// The game window's per-frame work on a 1024 x 768 picture: the palette surface turned into RGB,
// and the whole present (upload, clear, border and picture, present) under SDL's offscreen driver.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "formats/png.hpp"
#include "formats/quadro.hpp"
#include "janela_principal.hpp"
#include "video/video.hpp"

namespace {

using engine::formats::png::Rgb;

std::vector<Rgb> paleta() {
  std::vector<Rgb> p(256);
  for (std::size_t i = 0; i < p.size(); ++i) {
    const auto v = static_cast<std::uint8_t>(i);
    // Index 200 becomes {200, 55, 100}; the 256 entries cover every value a pixel byte can hold.
    p[i] = {v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(v / 2)};
  }
  return p;
}

engine::formats::quadro::Quadro quadro_variado() {
  auto q = engine::formats::quadro::Quadro::novo(1024, 768, 0);
  for (std::size_t i = 0; i < q.pixels.size(); ++i) {
    // With a width of 1024, i >> 10 is the row. The cast keeps the low byte, and 1024 * 7 is a
    // multiple of 256, so without the row term all rows would be identical.
    q.pixels[i] = static_cast<std::uint8_t>((i * 7) ^ (i >> 10));
  }
  return q;
}

void BM_ComporQuadroRgb(benchmark::State& state) {
  const auto q = quadro_variado();
  const auto p = paleta();
  for (auto _ : state) {
    auto imagem = engine::formats::png::rgb_do_quadro(q, p);
    benchmark::DoNotOptimize(imagem.pixels.data());
  }
}
BENCHMARK(BM_ComporQuadroRgb)->Unit(benchmark::kMicrosecond);

// The window's "window: ..." line goes to /dev/null: a benchmark prints figures only.
auto sem_saida(auto&& f) {
  // Text already buffered must reach the real output before descriptor 1 is switched. The second
  // flush, before the restore, sends what f printed to /dev/null. If /dev/null cannot be opened, f
  // still runs with its output visible.
  std::fflush(stdout);
  const int salvo = dup(STDOUT_FILENO);
  const int nulo = open("/dev/null", O_WRONLY);
  if (nulo >= 0) dup2(nulo, STDOUT_FILENO);
  auto r = f();
  std::fflush(stdout);
  if (salvo >= 0) dup2(salvo, STDOUT_FILENO);
  if (nulo >= 0) close(nulo);
  if (salvo >= 0) close(salvo);
  return r;
}

void BM_ApresentarOffscreen(benchmark::State& state) {
  // Must come before the window is created, since SDL reads the variable when its video subsystem
  // starts; the last argument overwrites a value already set.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  programa::ConfigVideo video;
  const auto p = paleta();
  auto criada = sem_saida(
      [&] { return programa::main::criar_janela("bench", 1024, 768, video, std::nullopt, p); });
  if (!criada) {
    state.SkipWithError(criada.error().c_str());
    return;
  }
  SDL_Renderer* r = criada->janela.renderizador();
  auto textura = programa::main::criar_textura(r, 1024, 768);
  if (!textura) {
    state.SkipWithError(textura.error().c_str());
    return;
  }
  // The picture is built once and stays the same, so each round times the upload and presentation,
  // not the making of the pixels.
  const auto q = quadro_variado();
  for (auto _ : state) {
    programa::video::atualizar_geometria(criada->estado, criada->janela.janela(), r);
    if (!programa::video::enviar_quadro(*textura, q, p)) state.SkipWithError("upload");
    SDL_RenderClear(r);
    if (!programa::video::apresentar(criada->estado, r, *textura)) state.SkipWithError("present");
    SDL_RenderPresent(r);
  }
  // Released here while `criada` is still in scope, because an SDL texture must not be used after
  // its renderer is gone.
  SDL_DestroyTexture(*textura);
}
BENCHMARK(BM_ApresentarOffscreen)->Unit(benchmark::kMicrosecond);

}  // namespace
