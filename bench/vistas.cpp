// The map views of a quick game in play on the synthetic installation: the whole game screen (the
// strip with its icons, bars and numbers, and the edit window maximized over the yard with the
// spider in view) at 640 x 442 and 1024 x 730, goal under 1 ms; and the map window's refresh of
// a new tick plus its drawing, goal under 0.5 ms.

#include <benchmark/benchmark.h>

#include "core/janela_mapa/janela_mapa.hpp"
#include "core/tela_jogo/montagem.hpp"
#include "fixture/vistas.hpp"

namespace {

namespace tj = engine::core::tela_jogo;
namespace jm = engine::core::janela_mapa;

const fixture::AmbienteDasVistas* ambiente() {
  static const auto a = fixture::ambiente_das_vistas(1, 1, 500);
  return a ? a->get() : nullptr;
}

void BM_TelaJogoMaximizada(benchmark::State& state) {
  const auto* a = ambiente();
  if (a == nullptr) {
    state.SkipWithError("no installation");
    return;
  }
  const auto largura = static_cast<std::uint32_t>(state.range(0));
  const auto altura = static_cast<std::uint32_t>(state.range(1));
  const engine::core::paleta::ResolucaoValidada resolucao{
      {largura, altura + 38}, {largura, altura}, static_cast<std::uint16_t>(largura > 640 ? 3 : 1)};
  auto m = tj::montar(*a->hub, resolucao, a->imagem);
  if (!m) {
    state.SkipWithError(m.error().c_str());
    return;
  }
  auto& t = m->tela;
  tj::TelaJogo::copiar_estado(t, a->jogo.estado);
  // Maximized: the desktop below the strip grown by the border on every side.
  const auto e = t.configuracao.edicao.moldura.espessura;
  const auto faixa = m->interface.moldura.faixa.altura;
  const auto [colunas, linhas] = tj::TelaJogo::definir_retangulo(
      t, {static_cast<std::int16_t>(-e), static_cast<std::int16_t>(faixa - e),
          static_cast<std::int16_t>(largura + e), static_cast<std::int16_t>(altura + e)});
  engine::core::edicao::VistaEdicao v;
  v.plano = 1;
  v.x = 10;
  v.y = 5;
  v.definir_tamanho(colunas, linhas);
  t.valores_aranha = {
      .SpidX = 16 * (v.x + 5), .SpidY = 16 * (v.y + 4), .SpidDir = 3, .Scycle = 5, .ligada = true};
  for (auto _ : state) {
    auto d = tj::TelaJogo::desenhar(t, *a->hub, m->interface, v, {});
    benchmark::DoNotOptimize(d);
  }
  state.counters["cells"] = colunas * linhas;
}
BENCHMARK(BM_TelaJogoMaximizada)
    ->Args({640, 442})
    ->Args({1024, 730})
    ->Unit(benchmark::kMicrosecond);

void BM_JanelaMapaTick(benchmark::State& state) {
  const auto* a = ambiente();
  if (a == nullptr) {
    state.SkipWithError("no installation");
    return;
  }
  auto j = jm::JanelaMapa::carregar(*a->hub);
  if (!j) {
    state.SkipWithError(j.error().c_str());
    return;
  }
  auto estado = a->jogo.estado;
  estado.vista_mapa.MapMode = 1;
  estado.vista_mapa.MapPlane = 1;
  engine::core::edicao::VistaEdicao v;
  v.plano = 1;
  v.colunas = 25;
  v.linhas = 18;
  auto q = engine::formats::quadro::Quadro::novo(640, 442, 7);
  for (auto _ : state) {
    estado.GameTime += 1;  // a new tick: the image is rendered again
    jm::JanelaMapa::atualizar_imagem_para_quadro(*j, estado, false, true);
    jm::JanelaMapa::desenhar(*j, q, {60, 100}, estado, v, false);
    benchmark::DoNotOptimize(q.pixels.data());
  }
}
BENCHMARK(BM_JanelaMapaTick)->Unit(benchmark::kMicrosecond);

}  // namespace
