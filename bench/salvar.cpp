// Saving and pressing in a running game on the synthetic installation: a full game saved through
// the session (its image and its mods' file beside it, both written together and renamed into
// place), goal under 5 ms; and one press (with its release) through the main loop's whole routing
// chain, on the edit view and on a game window's title, goal under 50 µs.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fcntl.h>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "ajuda_ui/rotas.hpp"
#include "core/paleta.hpp"
#include "fixture/mods.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/vistas.hpp"
#include "instalacao_completa.hpp"
#include "scripts/scripts_mods.hpp"
#include "sessao/dialogos.hpp"
#include "sessao/sessao.hpp"
#include "som/som.hpp"

namespace {

namespace ps = programa::sessao;
namespace au = programa::ajuda_ui;
using namespace std::chrono_literals;

using bench_sessao::instalacao;

// A full game run for a while.
ps::Sessao partida_completa() {
  const auto& i = instalacao();
  ps::InicioSessao inicio;
  inicio.tipo_jogo = 2;
  inicio.semente = 1;
  auto s = ps::nova(*i.hub, i.inst.pasta_dados(), inicio, i.paleta, std::nullopt);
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

// Standard output goes to /dev/null while it lives (the routed presses log their lines).
class SaidaMuda {
 public:
  SaidaMuda() {
    std::fflush(stdout);
    copia_ = ::dup(STDOUT_FILENO);
    const int nulo = ::open("/dev/null", O_WRONLY);
    if (nulo >= 0) {
      ::dup2(nulo, STDOUT_FILENO);
      ::close(nulo);
    }
  }
  ~SaidaMuda() {
    std::fflush(stdout);
    if (copia_ >= 0) {
      ::dup2(copia_, STDOUT_FILENO);
      ::close(copia_);
    }
  }
  SaidaMuda(const SaidaMuda&) = delete;
  SaidaMuda& operator=(const SaidaMuda&) = delete;

 private:
  int copia_ = -1;
};

// The save of a full game with a mod's data: the image and `<path>.mods.json`, atomically.
void BM_SalvarPelaSessao(benchmark::State& state) {
  ps::Sessao s = partida_completa();
  auto motor = std::make_shared<fixture::MotorModsFalso>();
  nlohmann::json dados = nlohmann::json::object();
  for (int k = 0; k < 64; ++k) dados[fmt::format("chave{}", k)] = k * 37;
  motor->dados = {{"colonia", dados}};
  s.partida.mods.scripts = engine::scripts::ScriptsMods{
      fixture::lista_scripts(fixture::script_mod("colonia")), {}, {}, {}};
  s.partida.mods.motor = motor;
  const fixture::PastaTemporaria pasta{"myrkol-bench-salvar"};
  const auto caminho = pasta.caminho() / "JOGO.MYK";
  for (auto _ : state) {
    auto r = ps::dados_do_save(s, caminho);
    if (!r) {
      state.SkipWithError(r.error().c_str());
      return;
    }
  }
  state.counters["bytes"] =
      static_cast<double>(std::filesystem::file_size(caminho) +
                          std::filesystem::file_size(caminho.string() + ".mods.json"));
}
BENCHMARK(BM_SalvarPelaSessao)->Unit(benchmark::kMicrosecond);

SDL_Event botao(Uint32 tipo, std::int32_t x, std::int32_t y, Uint8 cliques) {
  SDL_Event e{};
  e.type = tipo;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = tipo == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = cliques;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// One press and its release routed as the main loop routes them, on a running full game; the
// loop's outside world answers without SDL (no keys held, the window focused).
void pressionar(benchmark::State& state, bool na_vista) {
  ps::Sessao s = partida_completa();
  const auto& i = instalacao();
  programa::Opcoes opcoes;
  opcoes.dados = i.inst.pasta_dados();
  opcoes.som.sem_som = true;
  opcoes.sem_preferencias = true;
  opcoes.video.moldura_windows31 = false;
  au::AmbienteLaco ambiente;
  auto agora = std::make_shared<std::chrono::nanoseconds>(1s);
  ambiente.relogio = [agora] { return *agora; };
  ambiente.tecla_abaixo = [](SDL_Scancode) { return false; };
  ambiente.botoes_mouse = [] { return 0u; };
  ambiente.bandeiras_janela = [](SDL_Window*) { return std::uint32_t{SDL_WINDOW_INPUT_FOCUS}; };
  engine::core::video::EstadoVideo video;
  video.largura_virtual = s.tela_jogo.configuracao.largura;
  video.altura_virtual = s.tela_jogo.configuracao.altura;
  au::EstadoLaco estado;
  programa::som::Som som = programa::som::Som::silencioso(*i.hub);
  au::ContextoLaco l{s, estado, opcoes, ambiente, video, nullptr, som};

  std::int32_t x = 0, y = 0;
  if (na_vista) {
    // A cell in the middle of the edit view: a double press commands the yellow ant there.
    const auto& a = s.tela_jogo.configuracao.edicao.area_na_tela;
    x = (a[0] + a[2]) / 2;
    y = (a[1] + a[3]) / 2;
  } else {
    // The map window's title bar: the press raises it and starts a move the release ends.
    s.janelas.ativar(engine::core::janelas::kMapa);
    ps::sincronizar_janelas(s);
    const auto id = s.janelas.id_do_tipo(engine::core::janelas::kMapa);
    const auto* e = s.janelas.gerenciador.entrada(id);
    if (e == nullptr) {
      state.SkipWithError("no map window");
      return;
    }
    x = (e->retangulo.x0 + e->retangulo.x1) / 2;
    y = e->retangulo.y0 + 8;
  }
  const SDL_Event aperto = botao(SDL_MOUSEBUTTONDOWN, x, y, na_vista ? 2 : 1);
  const SDL_Event solto = botao(SDL_MOUSEBUTTONUP, x, y, 1);
  const SaidaMuda muda;
  for (auto _ : state) {
    *agora += 16ms;
    auto r = au::rotear_evento(l, aperto);
    if (r) r = au::rotear_evento(l, solto);
    if (!r) {
      state.SkipWithError(r.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(estado.redesenhar);
  }
}

void BM_ApertoNaVista(benchmark::State& state) {
  pressionar(state, true);
}
BENCHMARK(BM_ApertoNaVista)->Unit(benchmark::kMicrosecond);

void BM_ApertoNoTituloDaJanela(benchmark::State& state) {
  pressionar(state, false);
}
BENCHMARK(BM_ApertoNoTituloDaJanela)->Unit(benchmark::kMicrosecond);

}  // namespace
