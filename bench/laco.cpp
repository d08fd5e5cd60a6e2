// The session's turn on the synthetic installation: the whole screen composed with every map view
// (the edit window maximized over the yard with the spider in view, the map window, the open mini
// map, the control windows) at 640 x 480 and 1024 x 768, goal under 2 ms without the present; the
// main loop's turns composing every frame through SDL's offscreen renderer; a full game at ultra
// speed through the loop on an injected 60 Hz clock, in ticks per second; and the processor time an
// idle loop takes on the real clock, paused and minimized.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "ajuda_ui/laco.hpp"
#include "core/avisos/avisos.hpp"
#include "core/janelas/janelas.hpp"
#include "core/mini_mapa/mini_mapa.hpp"
#include "core/paleta.hpp"
#include "fixture/vistas.hpp"
#include "instalacao_completa.hpp"
#include "sessao/acoes_janelas.hpp"
#include "sessao/comandos.hpp"
#include "sessao/sessao.hpp"

namespace {

namespace ps = programa::sessao;
namespace au = programa::ajuda_ui;
namespace jn = engine::core::janelas;
using namespace std::chrono_literals;

using bench_sessao::instalacao;

// A quick game run for a while, at a virtual resolution of `largura` x `altura`.
ps::Sessao sessao(std::uint32_t largura, std::uint32_t altura) {
  const auto& i = instalacao();
  auto config = engine::core::paleta::ConfigResolucao::carregar(*i.hub);
  if (!config) throw std::runtime_error(config.error());
  const auto validada = engine::core::paleta::ConfigResolucao::validar(*config, largura, altura);
  if (!validada) throw std::runtime_error(validada.error());
  ps::InicioSessao inicio;
  inicio.tipo_jogo = 1;
  inicio.semente = 1;
  auto s = ps::nova(*i.hub, i.inst.pasta_dados(), inicio, i.paleta, *validada);
  if (!s) throw std::runtime_error(s.error());
  s->partida.estado.GamePaused = 0;
  s->partida.sessao.sem_janela = true;
  for (int t = 0; t < 500; ++t) {
    s->partida.tick();
    while (!s->partida.avisos.fila.empty()) s->partida.fechar_aviso();
  }
  s->partida.sessao.sem_janela = false;
  return std::move(*s);
}

// Every map view on screen: the edit window maximized with the spider in its view, the map
// window, the control windows and the mini map open.
void todas_as_vistas(ps::Sessao& s) {
  s.janelas.gerenciador.maximizar(0);
  ps::sincronizar_janelas(s);
  auto& v = s.partida.vista;
  v.mudar_plano(1);
  auto& a = s.partida.estado.aranha;
  a.SpidOn = 1;
  a.SpidX = static_cast<std::int16_t>(16 * (v.x + 5));
  a.SpidY = static_cast<std::int16_t>(16 * (v.y + 4));
  s.janelas.ativar(jn::kMapa);
  s.janelas.ativar(jn::kCastas);
  s.janelas.ativar(jn::kTarefas);
  engine::core::mini_mapa::MiniMapa::abrir(s.mini_mapa, {200, 2, 212, 18}, s.partida.estado,
                                           s.janela_mapa, false, false, false);
}

void BM_ComporTodasAsVistas(benchmark::State& state) {
  ps::Sessao s = sessao(static_cast<std::uint32_t>(state.range(0)),
                        static_cast<std::uint32_t>(state.range(1)));
  todas_as_vistas(s);
  std::uint32_t tempo = s.partida.estado.GameTime;
  for (auto _ : state) {
    // A new tick each time, so that the map window renders as it does in play.
    s.partida.estado.GameTime = ++tempo;
    s.partida.tela.redesenhar_mapa = true;
    auto rgb = ps::compor_tela(s);
    if (!rgb) {
      state.SkipWithError(rgb.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(rgb->pixels.data());
  }
}
BENCHMARK(BM_ComporTodasAsVistas)
    ->Args({640, 480})
    ->Args({1024, 768})
    ->Unit(benchmark::kMillisecond);

// The whole screen with the yard window as the big window in mode `range(0)`, its strip panel
// drawn in place of the status strip's.
void BM_ComporComOQuintal(benchmark::State& state) {
  ps::Sessao s = sessao(640, 480);
  todas_as_vistas(s);
  ps::aplicar_modo(s, static_cast<engine::AcaoQuintal>(4 + state.range(0)), true);
  std::uint32_t tempo = s.partida.estado.GameTime;
  for (auto _ : state) {
    s.partida.estado.GameTime = ++tempo;
    s.partida.tela.redesenhar_mapa = true;
    auto rgb = ps::compor_tela(s);
    if (!rgb) {
      state.SkipWithError(rgb.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(rgb->pixels.data());
  }
}
BENCHMARK(BM_ComporComOQuintal)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void reter_video() {
  static const bool retido = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }();
  (void)retido;
}

programa::Opcoes opcoes() {
  programa::Opcoes o;
  o.dados = instalacao().inst.pasta_dados();
  o.som.sem_som = true;
  o.sem_preferencias = true;
  o.video.moldura_windows31 = false;
  return o;
}

// `turnos` turns of the loop on an injected clock moving `passo` a turn; `evento` is given at
// every turn's start when set.
au::AmbienteLaco roteiro(std::uint64_t turnos, std::chrono::milliseconds passo,
                         std::optional<SDL_Event> evento, std::uint64_t& feitos) {
  auto agora = std::make_shared<std::chrono::nanoseconds>(1s);
  auto lido = std::make_shared<bool>(false);
  au::AmbienteLaco a;
  a.proximo_evento = [=, &feitos](SDL_Event& e) {
    if (*lido) return false;
    *lido = true;
    *agora += passo;
    if (feitos >= turnos) {
      e = SDL_Event{};
      e.type = SDL_QUIT;
      return true;
    }
    if (!evento) return false;
    e = *evento;
    return true;
  };
  a.relogio = [=] { return *agora; };
  a.dormir = [](std::chrono::nanoseconds) {};
  a.apresentar = [](SDL_Renderer*) {};
  a.tecla_abaixo = [](SDL_Scancode) { return false; };
  a.botoes_mouse = [] { return 0u; };
  a.bandeiras_janela = [](SDL_Window*) { return std::uint32_t{SDL_WINDOW_INPUT_FOCUS}; };
  a.fim_do_turno = [=, &feitos](SDL_Window*, const ps::Sessao&) {
    ++feitos;
    *lido = false;
  };
  return a;
}

// Turns that each compose the screen (an expose event asks for it), upload it and draw it; the
// present itself is left out.
void BM_TurnosDoLacoCompondo(benchmark::State& state) {
  reter_video();
  ps::Sessao s = sessao(static_cast<std::uint32_t>(state.range(0)),
                        static_cast<std::uint32_t>(state.range(1)));
  todas_as_vistas(s);
  SDL_Event exposto{};
  exposto.type = SDL_WINDOWEVENT;
  exposto.window.event = SDL_WINDOWEVENT_EXPOSED;
  constexpr std::uint64_t TURNOS = 200;
  std::uint64_t total = 0;
  for (auto _ : state) {
    std::uint64_t feitos = 0;
    const auto r =
        au::laco_principal(s, "Myrkol", opcoes(), false, roteiro(TURNOS, 16ms, exposto, feitos));
    if (!r) {
      state.SkipWithError(r.error().c_str());
      return;
    }
    total += feitos;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(total));
}
BENCHMARK(BM_TurnosDoLacoCompondo)
    ->Args({640, 480})
    ->Args({1024, 768})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A full game at ultra speed through the loop, 60 turns of game time a second, as fast as the
// machine goes: the game's ticks per real second.
void BM_PartidaUltraPeloLaco(benchmark::State& state) {
  reter_video();
  const auto& i = instalacao();
  std::uint64_t ticks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ps::InicioSessao inicio;
    inicio.tipo_jogo = 2;
    inicio.semente = 1;
    auto s = ps::nova(*i.hub, i.inst.pasta_dados(), inicio, i.paleta, std::nullopt);
    if (!s) {
      state.SkipWithError(s.error().c_str());
      return;
    }
    s->partida.estado.GamePaused = 0;
    s->partida.estado.GameSpeed = 3;
    const auto antes = s->partida.ritmo.ticks_totais;
    state.ResumeTiming();
    std::uint64_t feitos = 0;
    const auto r = au::laco_principal(*s, "Myrkol", opcoes(), false,
                                      roteiro(3600, 16ms, std::nullopt, feitos));
    if (!r) {
      state.SkipWithError(r.error().c_str());
      return;
    }
    ticks += s->partida.ritmo.ticks_totais - antes;
  }
  state.counters["ticks"] =
      benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PartidaUltraPeloLaco)->Unit(benchmark::kMillisecond)->Iterations(2);

// Two seconds of an idle loop on the real clock and sleep: the processor time it took, in percent
// of one core. Paused: nothing changes, so nothing is composed or presented. Minimized: each turn
// waits for events.
void BM_LacoOcioso(benchmark::State& state) {
  reter_video();
  const bool minimizada = state.range(0) != 0;
  ps::Sessao s = sessao(640, 480);
  s.partida.definir_pausa(true);
  double cpu = 0;
  for (auto _ : state) {
    au::AmbienteLaco a;
    const auto fim = std::chrono::steady_clock::now() + 2s;
    bool fechada = false;
    a.proximo_evento = [&](SDL_Event& e) {
      if (std::chrono::steady_clock::now() < fim) return SDL_PollEvent(&e) != 0;
      if (std::exchange(fechada, true)) return false;
      e = SDL_Event{};
      e.type = SDL_QUIT;
      return true;
    };
    a.esperar_evento = [&](SDL_Event& e, std::chrono::milliseconds d) {
      if (std::chrono::steady_clock::now() >= fim) return a.proximo_evento(e);
      return SDL_WaitEventTimeout(&e, static_cast<int>(d.count())) != 0;
    };
    a.bandeiras_janela = [&](SDL_Window*) {
      return minimizada ? std::uint32_t{SDL_WINDOW_MINIMIZED}
                        : std::uint32_t{SDL_WINDOW_INPUT_FOCUS};
    };
    // From the end of the first turn (the window made, the first frame composed) on.
    std::optional<std::pair<std::clock_t, std::chrono::steady_clock::time_point>> desde;
    std::uint64_t apresentados = 0, turnos = 0;
    a.fim_do_turno = [&](SDL_Window*, const ps::Sessao&) {
      ++turnos;
      if (!desde) desde = std::pair{std::clock(), std::chrono::steady_clock::now()};
    };
    a.apresentar = [&](SDL_Renderer* renderizador) {
      ++apresentados;
      SDL_RenderPresent(renderizador);
    };
    const auto r = au::laco_principal(s, "Myrkol", opcoes(), false, std::move(a));
    if (!r) state.SkipWithError(r.error().c_str());
    if (desde) {
      const double real =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - desde->second).count();
      cpu = 100.0 * static_cast<double>(std::clock() - desde->first) / CLOCKS_PER_SEC / real;
    }
    state.counters["turns"] = static_cast<double>(turnos);
    state.counters["presents"] = static_cast<double>(apresentados);
  }
  state.counters["cpu_%"] = cpu;
}
BENCHMARK(BM_LacoOcioso)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

namespace {

// One idle turn (paused, nothing to compose or present) on an injected clock without sleeping.
void BM_TurnoOcioso(benchmark::State& state) {
  reter_video();
  ps::Sessao s = sessao(640, 480);
  s.partida.definir_pausa(true);
  constexpr std::uint64_t TURNOS = 2000;
  std::uint64_t total = 0;
  for (auto _ : state) {
    std::uint64_t feitos = 0;
    const auto r = au::laco_principal(s, "Myrkol", opcoes(), false,
                                      roteiro(TURNOS, 16ms, std::nullopt, feitos));
    if (!r) state.SkipWithError(r.error().c_str());
    total += feitos;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(total));
}
BENCHMARK(BM_TurnoOcioso)->Unit(benchmark::kMillisecond)->Iterations(3);

// What shows over the game: the info window with its card, the history with four graphs, the
// message strip and the end-of-game window.
void BM_ComporComAvisoEInfo(benchmark::State& state) {
  ps::Sessao s = sessao(640, 480);
  ps::mostrar_info(s);
  s.janelas.ativar(jn::kHistorico);
  for (std::uint64_t b = 0; b < 4; ++b) s.janelas.historico.alternar_serie(b);
  ps::sincronizar_janelas(s);
  s.partida.avisos.definir_texto_faixa(
      engine::core::avisos::TextoFaixa::Literal{"The queen lays eggs"}, std::nullopt, 0);
  s.partida.avisos.pedir_fim_de_jogo(true, 1, 4237);
  for (auto _ : state) {
    auto rgb = ps::compor_tela(s);
    if (!rgb) {
      state.SkipWithError(rgb.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(rgb->pixels.data());
  }
}
BENCHMARK(BM_ComporComAvisoEInfo)->Unit(benchmark::kMicrosecond);

}  // namespace
