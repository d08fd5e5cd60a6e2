// The information windows drawn as a frame draws them, from the banks: the info window's first
// card with its pop-up open (body, texts, style tables and picture read again each time, the texts
// cleaned and laid out), the exam box (template drawn, three lines), the history plot of four
// graphs with their labels over filled rings, and a two-line speech balloon. Goal: under 200 µs
// each.

#include <benchmark/benchmark.h>

#include <optional>
#include <stdexcept>

#include "core/baloes.hpp"
#include "core/exame.hpp"
#include "core/historico_janela.hpp"
#include "core/info/janela.hpp"
#include "core/interface.hpp"
#include "core/janelas/config.hpp"
#include "fixture/fonte_legivel.hpp"
#include "fixture/fontes.hpp"
#include "fixture/informacao.hpp"
#include "fixture/instalacao.hpp"

namespace {

using engine::formats::quadro::Quadro;

struct Instalada {
  fixture::Instalacao inst;
  std::optional<engine::recursos::Recursos> hub;
  engine::core::interface::Interface itf;

  Instalada() {
    fixture::instalar_informacao(inst);
    auto h = inst.recursos({"SHARED"});
    if (!h) throw std::runtime_error(h.error());
    hub.emplace(std::move(*h));
    auto i = engine::core::interface::Interface::carregar(*hub, 1);
    if (!i) throw std::runtime_error(i.error());
    itf = std::move(*i);
    itf.fontes = {fixture::fonte_carregada(fixture::fonte_legivel()),
                  fixture::fonte_carregada(fixture::fonte_legivel()),
                  fixture::fonte_carregada(fixture::fonte_legivel_negrito())};
  }
};

void BM_InfoCartaComPopup(benchmark::State& state) {
  Instalada g;
  const auto c = engine::core::info::ConfigInfo::carregar(*g.hub);
  if (!c) {
    state.SkipWithError(c.error().c_str());
    return;
  }
  auto j = engine::core::info::JanelaInfo::nova(*c);
  if (j.carregar_carta(*g.hub) || !j.clique(40, 30)) {
    state.SkipWithError("the first card does not open its pop-up");
    return;
  }
  auto q = Quadro::novo(640, 480, 7);
  for (auto _ : state) {
    // The card is read again as a frame whose window was just opened reads it.
    j.carta.reset();
    (void)j.carregar_carta(*g.hub);
    j.desenhar(q, *g.hub, g.itf, {8, 8, 248, 168});
    benchmark::DoNotOptimize(q.pixels.data());
  }
}
BENCHMARK(BM_InfoCartaComPopup)->Unit(benchmark::kMicrosecond);

void BM_CaixaDeExame(benchmark::State& state) {
  Instalada g;
  const auto e = engine::core::exame::JanelaExame::carregar(*g.hub);
  if (!e) {
    state.SkipWithError(e.error().c_str());
    return;
  }
  const engine::rules::experimental::ExameCelula celula{
      .plano = 2, .x = 12, .y = 7, .codigo = 0x2B, .grupo = 5, .estagio = 3, .modo = 3};
  auto q = Quadro::novo(640, 480, 7);
  for (auto _ : state) {
    auto textos = e->desenhar(q, *g.hub, g.itf, celula, 100, 100);
    benchmark::DoNotOptimize(textos);
  }
}
BENCHMARK(BM_CaixaDeExame)->Unit(benchmark::kMicrosecond);

void BM_HistoricoQuatroGraficos(benchmark::State& state) {
  Instalada g;
  const auto c = engine::core::janelas_config::ConfigJanelas::carregar(*g.hub);
  if (!c) {
    state.SkipWithError(c.error().c_str());
    return;
  }
  auto j = engine::core::historico::JanelaHistorico::novo(c->historico);
  for (const std::uint64_t b : {0u, 1u, 2u, 3u}) j.alternar_serie(b);
  auto estado = std::make_unique<engine::rules::estado::Estado>();
  fixture::preencher_historico(*estado);
  engine::formats::janela::ElementoJanela e;
  e.nome = c->historico.objeto_grafico;
  e.retangulo = {10, 30, 190, 146};
  const std::vector<engine::formats::janela::ElementoJanela> elementos{{}, e};
  auto q = Quadro::novo(640, 480, 7);
  for (auto _ : state) {
    j.desenhar(q, *g.hub, g.itf, elementos, {20, 240}, *estado);
    benchmark::DoNotOptimize(q.pixels.data());
  }
}
BENCHMARK(BM_HistoricoQuatroGraficos)->Unit(benchmark::kMicrosecond);

void BM_Balao(benchmark::State& state) {
  const auto fonte = fixture::fonte_legivel();
  const auto pecas = fixture::pecas_de_balao();
  const std::string_view texto = "Hello, I am an ant!\\nFood is near.";
  const engine::formats::Span bytes(reinterpret_cast<const std::uint8_t*>(texto.data()),
                                    texto.size());
  auto q = Quadro::novo(640, 480, 10);
  for (auto _ : state) {
    const auto b = engine::core::baloes::medir_texto(bytes, fonte);
    benchmark::DoNotOptimize(engine::core::baloes::desenhar(q, b, fonte, pecas, 0, 15, 300, 200));
  }
}
BENCHMARK(BM_Balao)->Unit(benchmark::kMicrosecond);

}  // namespace
