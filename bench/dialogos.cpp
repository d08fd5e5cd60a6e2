// The dialogs and the menu bar's boxes, from the synthetic installation's banks and the shipped
// dialogos.json at 640 x 480: each message box built and drawn, the about box in both phases,
// the status window built and drawn, the file dialog opened and drawn on 100 saves and 20 folders
// (also with its drive list open), and the listing of a folder of 10,000 files. Goal: under 1 ms
// each drawing.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/barra_menus/config.hpp"
#include "core/dialogos/arquivo.hpp"
#include "core/dialogos/caixa.hpp"
#include "core/dialogos/listagem.hpp"
#include "core/interface.hpp"
#include "core/sobre/sobre.hpp"
#include "core/status.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/dialogos.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/tela.hpp"

namespace {

namespace dg = engine::core::dialogos;
namespace fs = std::filesystem;
using engine::formats::quadro::Quadro;

// The installation's screen with the boxes' objects and the shipped dialogs and menu bar.
struct Ambiente {
  fixture::Instalacao inst;
  std::optional<engine::recursos::Recursos> hub;
  std::optional<engine::core::interface::Interface> itf;
  std::optional<dg::ConfigDialogos> config;
  std::string erro;

  Ambiente() {
    fixture::instalar_tela(inst);
    auto objetos = fixture::objetos_da_tela();
    for (auto& o : fixture::textos_sobre_status()) objetos.push_back(std::move(o));
    inst.banco("SHARED", objetos);
    for (const char* n : {"dialogos.json", "barra_menus.json"})
      inst.dado(n, fixture::dado_distribuido(n));
    auto r = inst.recursos({"SHARED"});
    if (!r) {
      erro = r.error();
      return;
    }
    hub.emplace(std::move(*r));
    auto i = engine::core::interface::Interface::carregar(*hub, 1);
    auto c = dg::carregar_config(*hub);
    if (!i || !c) {
      erro = !i ? i.error() : c.error();
      return;
    }
    itf = std::move(*i);
    config = std::move(*c);
  }
};

void BM_CaixaMensagem(benchmark::State& state) {
  const Ambiente a;
  if (!a.erro.empty()) return state.SkipWithError(a.erro.c_str());
  auto q = Quadro::novo(640, 480, 7);
  for (auto _ : state) {
    const dg::CaixaMensagem b =
        state.range(0) == 0 ? dg::CaixaMensagem::pergunta_carregar(*a.config)
        : state.range(0) == 1
            ? dg::CaixaMensagem::pergunta_sair(*a.config)
            : dg::CaixaMensagem::salvo(*a.config, "C:\\Kelvo\\BRESKO\\QUICK1.MYK");
    b.desenhar(q, *a.itf, *a.config);
    benchmark::DoNotOptimize(q.pixels.data());
  }
}
// 0 the question before loading, 1 before quitting, 2 the saved-game notice.
BENCHMARK(BM_CaixaMensagem)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_Sobre(benchmark::State& state) {
  const Ambiente a;
  if (!a.erro.empty()) return state.SkipWithError(a.erro.c_str());
  auto barra = engine::core::barra_menus::ConfigBarraMenus::carregar(*a.hub);
  if (!barra) return state.SkipWithError(barra.error().c_str());
  auto p = engine::core::sobre::preparar(*a.hub, *a.itf, barra->sobre, 0, false);
  p.ativo = state.range(0) == 1;
  p.passo = 7;
  auto q = Quadro::novo(640, 480, 7);
  for (auto _ : state) {
    auto r = engine::core::sobre::JanelaSobre::desenhar(q, p, *a.hub, *a.itf, barra->sobre);
    benchmark::DoNotOptimize(r);
  }
}
// 0 the picture, 1 the scrolling text.
BENCHMARK(BM_Sobre)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

void BM_Status(benchmark::State& state) {
  const Ambiente a;
  if (!a.erro.empty()) return state.SkipWithError(a.erro.c_str());
  auto barra = engine::core::barra_menus::ConfigBarraMenus::carregar(*a.hub);
  auto jogo = fixture::jogo_novo(2, 7);
  if (!barra || !jogo) return state.SkipWithError("no menu bar configuration or game");
  auto q = Quadro::novo(640, 480, 7);
  for (auto _ : state) {
    const auto itens = engine::core::status::JanelaStatus::montar(
        *a.hub, barra->status, jogo->avisos.pontuacao, jogo->estado);
    auto r = engine::core::status::JanelaStatus::desenhar(q, *a.hub, *a.itf, barra->status, itens);
    benchmark::DoNotOptimize(r);
  }
}
// The texts built from a full game's state, then drawn.
BENCHMARK(BM_Status)->Unit(benchmark::kMicrosecond);

void BM_DialogoArquivo(benchmark::State& state) {
  const Ambiente a;
  if (!a.erro.empty()) return state.SkipWithError(a.erro.c_str());
  fixture::PastaTemporaria pasta;
  for (int i = 0; i < 100; ++i)
    fixture::gravar(pasta.caminho() / ("jogo" + std::to_string(i) + ".myk"), "x");
  for (int i = 0; i < 20; ++i)
    fs::create_directories(pasta.caminho() / ("pasta" + std::to_string(i)));
  auto q = Quadro::novo(640, 480, 7);
  for (auto _ : state) {
    auto d = dg::DialogoArquivo::abrir(pasta.caminho(), dg::kModoAbrir, *a.config);
    if (state.range(0) == 1) {
      d.foco = 4;
      (void)d.tecla("F4", false, false, false);
    }
    d.desenhar(q, *a.itf);
    benchmark::DoNotOptimize(q.pixels.data());
  }
}
// abrir and desenhar; 1 with the drive list open.
BENCHMARK(BM_DialogoArquivo)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

void BM_ListarArquivosSave(benchmark::State& state) {
  fixture::PastaTemporaria pasta;
  for (int i = 0; i < 10000; ++i)
    fixture::gravar(pasta.caminho() / ("Jogo" + std::to_string(i) + ".MYK"), "");
  for (auto _ : state) {
    auto saves = dg::listar_arquivos_save(pasta.caminho());
    benchmark::DoNotOptimize(saves);
  }
}
BENCHMARK(BM_ListarArquivosSave)->Unit(benchmark::kMillisecond);

}  // namespace
