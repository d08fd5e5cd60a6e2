// The head notice of each kind and the message strip drawn over a 640 × 480 screen from the
// synthetic installation's banks: templates, string lists and bitmaps read and decoded again at
// every drawing, as the drawing does. Goal: under 200 µs each. And the score of a running game.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "core/avisos/avisos.hpp"
#include "core/avisos/caixa.hpp"
#include "core/avisos/faixa.hpp"
#include "core/avisos/pontuacao.hpp"
#include "core/interface.hpp"
#include "core/telas/telas.hpp"
#include "fixture/avisos.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/tela.hpp"

namespace {

namespace av = engine::core::avisos;
using engine::formats::quadro::Quadro;

struct Instalado {
  fixture::Instalacao inst;
  std::optional<engine::recursos::Recursos> hub;
  std::optional<engine::core::interface::Interface> itf;
  std::optional<av::ConfigAvisos> config;
  std::string erro;

  Instalado() {
    auto r = fixture::instalar_avisos(inst);
    if (!r) {
      erro = r.error();
      return;
    }
    hub.emplace(std::move(*r));
    auto i = engine::core::interface::Interface::carregar(*hub, 1);
    auto c = av::ConfigAvisos::carregar(*hub, av::ARQUIVO_MENSAGENS);
    if (!i || !c) {
      erro = !i ? i.error() : c.error();
      return;
    }
    itf.emplace(std::move(*i));
    config.emplace(std::move(*c));
  }
};

// Draws the head of `avisos` once per iteration.
void desenhar_cabeca(benchmark::State& state, const Instalado& d, const av::Avisos& avisos) {
  auto q = Quadro::novo(640, 480, 6);
  for (auto _ : state) {
    auto r = av::Avisos::desenhar_atual(q, *d.hub, *d.itf, avisos);
    if (!r) {
      state.SkipWithError(r.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
}

void BM_Caixa(benchmark::State& state) {
  const Instalado d;
  if (!d.erro.empty()) return state.SkipWithError(d.erro.c_str());
  av::Avisos avisos(*d.config);
  avisos.pedir_mensagem(10030, true, {});  // with its picture
  desenhar_cabeca(state, d, avisos);
}
BENCHMARK(BM_Caixa)->Unit(benchmark::kMicrosecond);

void BM_FimDeJogo(benchmark::State& state) {
  const Instalado d;
  if (!d.erro.empty()) return state.SkipWithError(d.erro.c_str());
  av::Avisos avisos(*d.config);
  avisos.pedir_fim_de_jogo(true, 2, 14500);
  desenhar_cabeca(state, d, avisos);
}
BENCHMARK(BM_FimDeJogo)->Unit(benchmark::kMicrosecond);

void BM_QuadroAmarela(benchmark::State& state) {
  const Instalado d;
  if (!d.erro.empty()) return state.SkipWithError(d.erro.c_str());
  av::Avisos avisos(*d.config);
  avisos.pedir_quadro_amarela(fixture::kFiguraAmarela, 1);
  avisos.avancar(0);
  avisos.avancar(20);  // the overlay shows: two bitmaps and the text
  desenhar_cabeca(state, d, avisos);
}
BENCHMARK(BM_QuadroAmarela)->Unit(benchmark::kMicrosecond);

void BM_Animacao(benchmark::State& state) {
  const Instalado d;
  if (!d.erro.empty()) return state.SkipWithError(d.erro.c_str());
  av::Avisos avisos(*d.config);
  avisos.pedir_animacao(1, false, 0);  // the antlion: a frame at two points
  avisos.avancar(0);
  avisos.avancar(5);
  if (!avisos.animacao || !avisos.animacao->imagem)
    return state.SkipWithError("the antlion shows no frame");
  desenhar_cabeca(state, d, avisos);
}
BENCHMARK(BM_Animacao)->Unit(benchmark::kMicrosecond);

void BM_Faixa(benchmark::State& state) {
  const Instalado d;
  if (!d.erro.empty()) return state.SkipWithError(d.erro.c_str());
  auto modelo = engine::core::telas::carregar_modelo(*d.hub, fixture::kSlotFaixa);
  if (!modelo) return state.SkipWithError(modelo.error().c_str());
  const auto p =
      engine::core::interface::Interface::posicao_janela(*d.itf, fixture::kSlotFaixa, *modelo);
  av::Avisos avisos(*d.config);
  // A rule's message: its string list is read again every time.
  avisos.definir_texto_faixa(av::TextoFaixa::Lista{d.config->faixa.lista, 3}, std::nullopt, 0);
  auto q = Quadro::novo(640, 480, 6);
  for (auto _ : state) {
    auto r = av::desenhar_faixa(*modelo, p->x, p->y, q, *d.hub, *d.itf, avisos, 10);
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Faixa)->Unit(benchmark::kMicrosecond);

// The score of a full game whose history rings are full, every patch examined.
void BM_Pontuacao(benchmark::State& state) {
  auto jogo = fixture::jogo_novo(2, 7);
  if (!jogo) return state.SkipWithError(jogo.error().c_str());
  auto& e = jogo->estado;
  e.historico.HistCnt = 63;
  for (auto _ : state) {
    benchmark::DoNotOptimize(av::pontuacao(e, jogo->avisos.pontuacao));
  }
}
BENCHMARK(BM_Pontuacao)->Unit(benchmark::kNanosecond);

}  // namespace
