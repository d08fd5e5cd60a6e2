// Ticks per second through the windowless run, the game built as the program builds it on the
// synthetic game folder: a full game's `--ticks` in batches of 1,000, and games of every kind
// ticked on after their end, with the resident memory they end with. The requests are drained
// after every tick as in the program; their log lines are dropped, so the output is figures.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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
    programa::rodar_ticks(jogo->partida, hub, LOTE, nullptr);
    feitos += LOTE;
  }
  s.SetItemsProcessed(static_cast<std::int64_t>(feitos));
}
BENCHMARK(BM_TicksJogoCompletoSemJanela)->Unit(benchmark::kMillisecond);

// Resident memory of the process in MB, from /proc.
double memoria_residente_mb() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t total = 0;
  std::uint64_t residente = 0;
  statm >> total >> residente;
  return static_cast<double>(residente) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// A game of kind `tipo` (the tutorial made from a quick game's state) played 2,000 ticks, then
// ended the way that used to cost the most: no black ant left and the yellow ant starving, so
// that it dies without a body. An experimental game has no end and is only played.
pt::PartidaMontada jogo_acabado(const engine::recursos::Recursos& hub, std::uint8_t tipo) {
  pt::InicioSessao inicio;
  inicio.tipo_jogo = tipo == 0 ? std::uint8_t{1} : tipo;
  inicio.semente = 7;
  std::optional<pt::PartidaMontada> rapido;
  if (tipo == 0) {
    rapido.emplace(ou_termina(pt::montar_partida(hub, fixture::pasta_data(), inicio)));
    inicio.tipo = pt::TipoInicio::Tutorial;
    inicio.palavra16 = 7;
    inicio.existente = &rapido->partida.estado;
  }
  pt::PartidaMontada jogo = ou_termina(pt::montar_partida(hub, fixture::pasta_data(), inicio));
  pt::Partida& p = jogo.partida;
  programa::rodar_ticks(p, hub, 2'000, nullptr);
  if (tipo == 3) return jogo;
  for (const std::int32_t plano : {1, 2, 3})
    for (auto& f : p.estado.formigas(plano))
      if (f.T < 128) f.T = 0;
  p.estado.amarela.MeHealth = 0;
  p.estado.amarela.MeHealthCntDwn = p.tabelas_amarela().regras.tempo_sem_vida;
  for (int i = 0; i < 1'000 && p.estado.IsGameOver == 0; ++i)
    programa::rodar_ticks(p, hub, 1, nullptr);
  if (p.estado.IsGameOver == 0) {
    std::fprintf(stderr, "the game of kind %d did not end\n", tipo);
    std::abort();
  }
  return jogo;
}

// Arguments: the game kind (0 tutorial, 1 quick, 2 full, 3 experimental) and the ticks run after
// the end. Time and memory must grow no faster than the ticks, and memory not at all.
void BM_TicksDepoisDoFim(benchmark::State& s) {
  const fixture::PastaTemporaria pasta;
  if (!fixture::escrever_pasta_do_jogo(pasta.caminho())) std::abort();
  const std::vector<std::string> bancos{"SHARED", "TERVOLD", "SOUND"};
  const auto hub = ou_termina(engine::recursos::Recursos::novo(
      pasta.caminho(), bancos, fixture::pasta_data(), std::nullopt, {}));
  const auto tipo = static_cast<std::uint8_t>(s.range(0));
  const auto ticks = static_cast<std::uint64_t>(s.range(1));
  double antes = 0;
  for (auto _ : s) {
    s.PauseTiming();
    std::optional<pt::PartidaMontada> jogo;
    jogo.emplace(jogo_acabado(hub, tipo));
    antes = memoria_residente_mb();
    s.ResumeTiming();
    programa::rodar_ticks(jogo->partida, hub, ticks, nullptr);
  }
  s.SetItemsProcessed(s.iterations() * s.range(1));
  s.counters["rss_fim_mb"] = antes;
  s.counters["rss_mb"] = memoria_residente_mb();
}
BENCHMARK(BM_TicksDepoisDoFim)
    ->ArgsProduct({{0, 1, 2, 3}, {10'000, 100'000, 1'000'000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
