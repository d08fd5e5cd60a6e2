// The running game's menu bar: one event through its stop (goal under 5 us), and the about box
// and status window drawn over the screen (goal under 1 ms each), on the synthetic installation.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/paleta.hpp"
#include "core/sobre/sobre.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/vistas.hpp"
#include "instalacao_completa.hpp"
#include "menus_ui/jogo.hpp"
#include "sessao/sessao.hpp"

namespace {

namespace ps = programa::sessao;
namespace mu = programa::menus_ui;

using bench_sessao::instalacao;

// Starts a new game with a fixed seed. There is no benchmark state here to report an error to, so
// a failure is thrown.
ps::Sessao sessao() {
  const auto& i = instalacao();
  ps::InicioSessao inicio;
  inicio.tipo = ps::TipoInicio::NovoJogo;
  inicio.tipo_jogo = 2;
  inicio.semente = 1;
  auto s = ps::nova(*i.hub, i.inst.pasta_dados(), inicio, i.paleta, std::nullopt);
  if (!s) throw std::runtime_error(s.error());
  return std::move(*s);
}

void BM_EventoNaBarra(benchmark::State& state) {
  ps::Sessao s = sessao();
  // Zeroed first, so that the fields not set here hold no stray values.
  SDL_Event movimento{};
  movimento.type = SDL_MOUSEMOTION;
  movimento.motion.x = 300;
  movimento.motion.y = 200;
  SDL_Event tecla{};
  tecla.type = SDL_KEYDOWN;
  tecla.key.keysym.sym = SDLK_z;
  for (auto _ : state) {
    benchmark::DoNotOptimize(mu::tratar_evento(s, movimento, false));
    benchmark::DoNotOptimize(mu::tratar_evento(s, tecla, false));
  }
  // Each iteration handles two events, the motion and the key, so the rate is per event.
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_EventoNaBarra);

void BM_SobreOuStatus(benchmark::State& state) {
  ps::Sessao s = sessao();
  // Argument 0 prepares the about box and 1 opens the status window. Both happen before the loop,
  // which therefore times the drawing alone.
  if (state.range(0) == 0) {
    s.barra.sobre =
        engine::core::sobre::preparar(s.hub(), s.interface, s.barra.config.sobre, 0, false);
  } else {
    s.barra.status_aberto = true;
  }
  // One frame serves all iterations; each drawing goes over the last, and allocating the frame is
  // not timed.
  auto q = engine::formats::quadro::Quadro::novo(640, 442, 0);
  for (auto _ : state) benchmark::DoNotOptimize(mu::desenhar_sobre_ou_status(s, q));
}
BENCHMARK(BM_SobreOuStatus)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
