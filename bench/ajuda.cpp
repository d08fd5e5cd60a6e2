// Loading the help as the first request for help does (ajuda.json, the help file from the game
// folder, every topic, map, keyword and picture, the pictures mapped to the screen palette): the
// synthetic installation's MYRKOL.HLP, and one grown with generated topics and keywords to about
// 1 MiB. Goal: under 50 ms for 1 MiB. Then the help windows (below): drawing and searching, under
// 1 ms each.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/ajuda/ajuda.hpp"
#include "core/interface.hpp"
#include "core/paleta.hpp"
#include "fixture/ajuda.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/ids_dos_dados.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/tela.hpp"
#include "recursos/recursos.hpp"

namespace {

using engine::core::ajuda::Ajuda;

void carregar(benchmark::State& state, std::size_t extras) {
  const auto ids = fixture::ids_do_projeto();
  if (!ids) {
    state.SkipWithError(ids.error().c_str());
    return;
  }
  const engine::Bytes hlp = fixture::ajuda_do_jogo({.contextos_indice = ids->contextos_indice,
                                                    .contextos = ids->contextos,
                                                    .topicos_extras = extras,
                                                    .palavras_extras = extras});
  fixture::Instalacao inst;
  inst.dado("ajuda.json", fixture::dado_distribuido("ajuda.json"));
  inst.arquivo_do_jogo("MYRKOL.HLP", hlp);
  auto hub = inst.recursos();
  if (!hub) {
    state.SkipWithError(hub.error().c_str());
    return;
  }
  std::vector<engine::core::ajuda::Rgb> paleta;
  for (int i = 0; i < 256; ++i) {
    const auto c = static_cast<std::uint8_t>(i);
    paleta.push_back({c, static_cast<std::uint8_t>(255 - c), static_cast<std::uint8_t>(c * 7)});
  }
  std::size_t topicos = 0;
  for (auto _ : state) {
    auto a = Ajuda::carregar(*hub, paleta);
    if (!a) {
      state.SkipWithError(a.error().c_str());
      return;
    }
    topicos = a->arquivo_hlp.topicos.size();
    benchmark::DoNotOptimize(a);
  }
  state.counters["bytes"] = static_cast<double>(hlp.size());
  state.counters["topicos"] = static_cast<double>(topicos);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(hlp.size()));
}

void BM_CarregarArquivoDoJogo(benchmark::State& state) {
  carregar(state, 0);
}
BENCHMARK(BM_CarregarArquivoDoJogo)->Unit(benchmark::kMillisecond);

// 3100 generated topics and keywords make the file about 1 MiB.
void BM_CarregarUmMiB(benchmark::State& state) {
  carregar(state, 3100);
}
BENCHMARK(BM_CarregarUmMiB)->Unit(benchmark::kMillisecond);

// --- The help windows ------------------------------------------------------------------------
// Ajuda::desenhar of the contents page and of the scrolling topic with its scroll bar, each laid
// out anew as every frame does; a three-letter search then Show over the synthetic file's keywords
// and over 2,000 more, per key. Goal: under 1 ms each.

// The synthetic screen's fonts and palette, and the help on a 640 x 442 screen.
struct AjudaNaTela {
  fixture::Instalacao inst;
  std::optional<engine::recursos::Recursos> hub;
  engine::core::interface::Interface itf;
  std::optional<Ajuda> ajuda;
  std::string erro;

  explicit AjudaNaTela(std::size_t palavras_extras = 0) {
    fixture::instalar_tela(inst);
    inst.dado("ajuda.json", fixture::dado_distribuido("ajuda.json"));
    inst.arquivo_do_jogo("MYRKOL.HLP",
                         fixture::ajuda_do_jogo({.palavras_extras = palavras_extras}));
    auto r = inst.recursos({"SHARED"});
    if (!r) {
      erro = r.error();
      return;
    }
    hub.emplace(std::move(*r));
    auto i = engine::core::interface::Interface::carregar(*hub, 1);
    auto p = engine::core::paleta::carregar(*hub);
    if (!i || !p) {
      erro = !i ? i.error() : p.error();
      return;
    }
    itf = std::move(*i);
    auto a = Ajuda::carregar(*hub, *p);
    if (!a) {
      erro = a.error();
      return;
    }
    ajuda.emplace(std::move(*a));
    ajuda->definir_area(640, 442);
  }
};

void desenhar(benchmark::State& state, std::size_t topico, std::int32_t rolagem) {
  AjudaNaTela t;
  if (!t.ajuda) {
    state.SkipWithError(t.erro.c_str());
    return;
  }
  t.ajuda->saltar_para(topico);
  t.ajuda->rolagem = rolagem;
  auto q = engine::formats::quadro::Quadro::novo(640, 480, 3);
  const bool barra = t.ajuda->linhas_do_topico(t.itf.fontes).com_barra;
  for (auto _ : state) {
    t.ajuda->desenhar(q, t.itf.fontes);
    benchmark::DoNotOptimize(q.pixels.data());
  }
  state.counters["com_barra"] = barra ? 1 : 0;
}

void BM_DesenharConteudo(benchmark::State& state) {
  desenhar(state, fixture::kTopicoConteudo, 0);
}
BENCHMARK(BM_DesenharConteudo)->Unit(benchmark::kMicrosecond);

void BM_DesenharTopicoRolado(benchmark::State& state) {
  desenhar(state, fixture::kTopicoRolagem, 300);
}
BENCHMARK(BM_DesenharTopicoRolado)->Unit(benchmark::kMicrosecond);

// Arguments: the generated keywords, and 0 for "ant" (found at once) or 1 for "zzz" (no keyword:
// each key walks them all). Items are keys, Show counted as one.
void BM_BuscaTresLetrasEMostrar(benchmark::State& state) {
  AjudaNaTela t(static_cast<std::size_t>(state.range(0)));
  if (!t.ajuda) {
    state.SkipWithError(t.erro.c_str());
    return;
  }
  const auto teclas = state.range(1) == 0 ? std::array<const char*, 3>{"A", "N", "T"}
                                          : std::array<const char*, 3>{"Z", "Z", "Z"};
  for (auto _ : state) {
    t.ajuda->executar_botao(engine::core::ajuda::AcaoBotao::busca);
    for (const char* tecla : teclas) t.ajuda->tecla(t.itf.fontes, tecla, false, false);
    t.ajuda->busca_mostrar();
    benchmark::DoNotOptimize(t.ajuda->aberto);
  }
  state.counters["palavras"] = static_cast<double>(t.ajuda->palavras.size());
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_BuscaTresLetrasEMostrar)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
