// Ticks per second through the windowless run, the game built as the program builds it on the
// synthetic game folder: a full game's `--ticks` in batches of 1,000, and games of every kind
// ticked on after their end, with the resident memory they end with. The requests are drained
// after every tick as in the program; their log lines are dropped, so the output is figures. And
// the start-up's way to the first screens with a mod laying one of the committed inputs of the
// data-file target over its data file.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/paleta.hpp"
#include "core/partida/inicio.hpp"
#include "exportar.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/mods_de_dados.hpp"
#include "fixture/pasta_telas.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "janela_principal.hpp"
#include "programa/jogo.hpp"
#include "recursos/recursos.hpp"
#include "video/config.hpp"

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

// The inputs, in the order of the benchmark's argument; the first byte of each names its file.
constexpr const char* REPRODUTORES[] = {
    "resolucao-listed-8000x8038",     "resolucao-listed-4294967295-square",
    "video-window-16384-square",      "video-scale-25",
    "interface-one-font-20000-times", "telas-one-bitmap-20000-times",
    "telas-one-window-20000-times"};

// The hub with the mod, the palette, the video settings and the window size for a 1920 x 1080
// display, the resolution checked, the screen description and every screen drawn and turned into
// colours: all the export does but encode and write the PNGs. A refused file ends the pass early,
// as it ends the start.
void BM_TelasComDadoDeMod(benchmark::State& s) {
  namespace pl = engine::core::paleta;
  const std::map<char, std::string> arquivos{
      {19, "resolucao.json"}, {20, "interface.json"}, {27, "video.json"}, {28, "telas.json"}};
  const fixture::PastaTemporaria pasta;
  if (auto r = fixture::escrever_pasta_com_telas(pasta.caminho() / "jogo"); !r) {
    std::fprintf(stderr, "%s\n", r.error().c_str());
    std::abort();
  }
  const std::string nome = REPRODUTORES[s.range(0)];
  const std::string bytes =
      fixture::ler_texto(fixture::pasta_testes() / "fuzz" / "reproducers" / "dados" / nome);
  if (bytes.empty()) std::abort();
  fixture::escrever_mod_de_dado(pasta.caminho() / "mods", "x", arquivos.at(bytes[0]),
                                bytes.substr(1));
  const std::vector<std::string> bancos{"SHARED"};
  std::size_t telas = 0;
  for (auto _ : s) {
    const auto hub = ou_termina(engine::recursos::Recursos::novo(
        pasta.caminho() / "jogo", bancos, fixture::pasta_data(), pasta.caminho() / "mods", {}));
    const auto paleta = pl::carregar(hub);
    if (!paleta) continue;
    programa::ConfigVideo video;
    if (hub.existe_dado(programa::ARQUIVO_VIDEO))
      video = ou_termina(programa::ConfigVideo::carregar(hub, programa::ARQUIVO_VIDEO));
    const auto [w, h] = video.resolucao_virtual;
    benchmark::DoNotOptimize(
        programa::main::tamanho_da_janela(video, video.escala, w, h, SDL_Rect{0, 0, 1920, 1080}));
    const auto config = pl::ConfigResolucao::carregar(hub);
    if (!config) continue;
    const auto validada = ou_termina(pl::ConfigResolucao::validar(*config, w, h));
    const auto inicio = ou_termina(programa::main::carregar_telas_do_inicio(validada, hub));
    for (const auto& tela : inicio.sequencia.telas) {
      const auto rgb =
          ou_termina(programa::main::tela_em_rgb(tela, hub, inicio.interface, *paleta));
      benchmark::DoNotOptimize(rgb.pixels.data());
    }
    telas = inicio.sequencia.telas.size();
  }
  s.SetLabel(nome);
  s.counters["telas"] = static_cast<double>(telas);
  s.counters["rss_mb"] = memoria_residente_mb();
}
BENCHMARK(BM_TelasComDadoDeMod)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace
