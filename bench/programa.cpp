// A full game's ticks per second through the windowless run: the game built as the program
// builds it on the synthetic game folder, then `--ticks` in batches of 1,000 with the requests
// drained after each (their lines go to standard output, as in the program).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/partida/inicio.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "programa/jogo.hpp"
#include "recursos/recursos.hpp"

namespace {

namespace pt = engine::core::partida;

constexpr std::uint64_t LOTE = 1'000;
// The game is rebuilt this often, so that the timed ticks stay in a living game.
constexpr std::uint64_t TICKS_POR_JOGO = 100'000;

template <class T>
T ou_termina(engine::Resultado<T> r) {
  if (!r) {
    std::fprintf(stderr, "%s\n", r.error().c_str());
    std::abort();
  }
  return std::move(*r);
}

void BM_TicksJogoCompletoSemJanela(benchmark::State& s) {
  const fixture::PastaTemporaria pasta;
  if (!fixture::escrever_pasta_do_jogo(pasta.caminho())) std::abort();
  const std::vector<std::string> bancos{"SHARED", "TERVOLD", "SOUND"};
  const auto hub = ou_termina(engine::recursos::Recursos::novo(
      pasta.caminho(), bancos, fixture::pasta_data(), std::nullopt, {}));
  pt::InicioSessao inicio;
  inicio.tipo_jogo = 2;
  inicio.semente = 7;
  std::optional<pt::PartidaMontada> jogo;
  std::uint64_t feitos = 0;
  for (auto _ : s) {
    if (feitos % TICKS_POR_JOGO == 0) {
      s.PauseTiming();
      jogo.emplace(ou_termina(pt::montar_partida(hub, fixture::pasta_data(), inicio)));
      s.ResumeTiming();
    }
    programa::rodar_ticks(jogo->partida, hub, LOTE);
    feitos += LOTE;
  }
  s.SetItemsProcessed(static_cast<std::int64_t>(feitos));
}
BENCHMARK(BM_TicksJogoCompletoSemJanela)->Unit(benchmark::kMillisecond);

}  // namespace
