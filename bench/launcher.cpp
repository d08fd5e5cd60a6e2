// The launcher's per-frame drawing (goal: under 3 ms a frame) and one keystroke in the game-folder
// field, whose commit lists the game folder and reads 100 mod manifests again (goal: under 10 ms).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "fixture/launcher.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "launcher/desenho.hpp"
#include "launcher/entrada.hpp"
#include "launcher/estado.hpp"

namespace {

namespace lc = programa::launcher;

// A base folder with the shipped data, a game folder and `mods` mods; the state edits its folder.
struct Cenario {
  fixture::PastaTemporaria pasta{"bench-launcher"};
  lc::EstadoLauncher estado;

  explicit Cenario(int mods) {
    unsetenv("MYRKOL_DIR");
    fixture::escrever_base_do_launcher(pasta.caminho());
    fixture::escrever_instalacao_vazia(pasta.caminho() / "jogo");
    for (int i = 0; i < mods; ++i) {
      fixture::escrever_mod(pasta.caminho() / "mods", "m" + std::to_string(i),
                            "mod" + std::to_string(i), "1.0");
    }
    lc::ConfigLauncher c;
    c.jogo = (pasta.caminho() / "jogo").string();
    c.mods = (pasta.caminho() / "mods").string();
    estado = lc::estado_inicial(c, std::nullopt, pasta.caminho(), "en");
  }
};

void BM_DesenharQuadro(benchmark::State& state) {
  Cenario c(9);
  c.estado.foco = lc::IdCampo::linha;
  for (auto _ : state) {
    auto imagem = lc::desenhar(c.estado, true);
    benchmark::DoNotOptimize(imagem.pixels.data());
  }
}
BENCHMARK(BM_DesenharQuadro)->Unit(benchmark::kMillisecond);

void BM_TeclaComCemMods(benchmark::State& state) {
  Cenario c(100);
  c.estado.foco = lc::IdCampo::jogo;
  bool inserir = true;
  for (auto _ : state) {
    // Typing and erasing alternately: each is one keystroke committed and refreshed.
    if (inserir)
      lc::inserir_texto(c.estado, "/");
    else
      lc::tecla(c.estado, lc::TeclaLauncher::Retroceder);
    inserir = !inserir;
    benchmark::DoNotOptimize(c.estado.mods.data());
  }
  if (c.estado.mods.size() != 100) state.SkipWithError("the mods were not listed");
}
BENCHMARK(BM_TeclaComCemMods)->Unit(benchmark::kMillisecond);

}  // namespace
