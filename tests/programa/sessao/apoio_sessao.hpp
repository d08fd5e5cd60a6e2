#pragma once
// What the session's and the main loop's tests share: a whole synthetic installation (the game
// folder and every shipped data file, with a test's own data files over them) and its sessions;
// a scripted outside world for the main loop (the events of each turn, the keys and buttons held,
// the window's flags and a clock that only the script moves); SDL's video kept up.

#include <SDL.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ajuda_ui/laco.hpp"
#include "core/paleta.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/vistas.hpp"
#include "sessao/sessao.hpp"

namespace apoio_sessao {

namespace ps = programa::sessao;
using namespace std::chrono_literals;

// SDL's video stays up for the process, so that the graphics libraries it loads stay reachable.
inline void reter_video() {
  static const bool retido = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_LoadLibrary(nullptr);
    return true;
  }();
  ASSERT_TRUE(retido) << SDL_GetError();
}

// The installation with `dados` (file name to text) over the shipped data files.
class Jogo {
 public:
  // `preparar` adds what else the test needs (mods) before the hub is opened.
  explicit Jogo(const std::map<std::string, std::string>& dados = {},
                const std::function<void(fixture::Instalacao&)>& preparar = {}) {
    if (auto r = fixture::instalar_jogo_completo(inst_); !r) throw std::runtime_error(r.error());
    for (const auto& [nome, texto] : dados) inst_.dado(nome, texto);
    if (preparar) preparar(inst_);
    auto hub = inst_.recursos({"SHARED", "TERVOLD", "SOUND"});
    if (!hub) throw std::runtime_error(hub.error());
    hub_.emplace(std::move(*hub));
    auto paleta = engine::core::paleta::carregar(*hub_);
    if (!paleta) throw std::runtime_error(paleta.error());
    paleta_ = std::move(*paleta);
  }

  const engine::recursos::Recursos& hub() const { return *hub_; }
  const engine::core::paleta::TabelaRgb& paleta() const { return paleta_; }
  std::filesystem::path dados() const { return inst_.pasta_dados(); }

  engine::Resultado<ps::Sessao> nova(const ps::InicioSessao& inicio,
                                     const ps::Resolucao& resolucao = std::nullopt) const {
    return ps::nova(*hub_, inst_.pasta_dados(), inicio, paleta_, resolucao);
  }
  // A new game of `tipo` from `semente`.
  ps::Sessao novo_jogo(std::uint8_t tipo = 2, std::uint32_t semente = 1) const {
    ps::InicioSessao inicio;
    inicio.tipo = ps::TipoInicio::NovoJogo;
    inicio.tipo_jogo = tipo;
    inicio.semente = semente;
    auto s = nova(inicio);
    if (!s) throw std::runtime_error(s.error());
    return std::move(*s);
  }
  // The options a run of the loop reads: the data folder, no sound, no preferences.
  programa::Opcoes opcoes() const {
    programa::Opcoes o;
    o.dados = inst_.pasta_dados();
    o.som.sem_som = true;
    o.sem_preferencias = true;
    o.video.moldura_windows31 = false;
    return o;
  }

 private:
  fixture::Instalacao inst_;
  std::optional<engine::recursos::Recursos> hub_;
  engine::core::paleta::TabelaRgb paleta_;
};

inline SDL_Event tecla(SDL_Keycode codigo, std::uint16_t mod = 0, bool repetida = false);

// One turn of the script: its events, what is held during it and the window's flags.
struct Turno {
  std::vector<SDL_Event> eventos;
  std::chrono::milliseconds passo{16};  // the clock moves by this when the turn starts
  std::set<SDL_Scancode> teclas;
  std::uint32_t botoes = 0;
  std::uint32_t bandeiras = SDL_WINDOW_INPUT_FOCUS | SDL_WINDOW_SHOWN;
};

inline Turno turno(std::vector<SDL_Event> eventos = {}, std::chrono::milliseconds passo = 16ms,
                   std::set<SDL_Scancode> teclas = {},
                   std::uint32_t bandeiras = SDL_WINDOW_INPUT_FOCUS | SDL_WINDOW_SHOWN) {
  Turno t;
  t.eventos = std::move(eventos);
  t.passo = passo;
  t.teclas = std::move(teclas);
  t.bandeiras = bandeiras;
  return t;
}

// The loop's outside world from a script of turns; when it runs out, the window's close button
// and "No" to the quit question.
struct Roteiro {
  std::vector<Turno> turnos;
  std::size_t atual = 0;
  std::size_t lido = 0;
  bool iniciado = false;  // the current turn's clock step was taken
  std::chrono::nanoseconds agora{1s};
  std::vector<std::chrono::nanoseconds> dormidas;
  std::vector<std::chrono::milliseconds> esperas;
  std::vector<std::size_t> apresentados;  // the turns that presented
  std::vector<std::string> titulos;       // the window's title after each turn
  std::function<void(std::size_t, const ps::Sessao&)> depois_do_turno;

  const Turno* turno() const { return atual < turnos.size() ? &turnos[atual] : nullptr; }
  void iniciar() {
    if (iniciado) return;
    iniciado = true;
    if (const Turno* t = turno()) agora += t->passo;
  }
  bool proximo(SDL_Event& e) {
    iniciar();
    const Turno* t = turno();
    if (t == nullptr) {
      // Past the script: the close button, then "No" to the quit question; a loop still running
      // after that fails the test instead of hanging it.
      if (atual > turnos.size()) throw std::runtime_error("the loop did not end on \"No\"");
      if (lido > 1) return false;
      e = lido++ == 0 ? SDL_Event{} : tecla(SDLK_n);
      if (lido == 1) e.type = SDL_QUIT;
      return true;
    }
    if (lido < t->eventos.size()) {
      e = t->eventos[lido++];
      return true;
    }
    return false;
  }

  programa::ajuda_ui::AmbienteLaco ambiente() {
    programa::ajuda_ui::AmbienteLaco a;
    a.proximo_evento = [this](SDL_Event& e) { return proximo(e); };
    a.esperar_evento = [this](SDL_Event& e, std::chrono::milliseconds d) {
      esperas.push_back(d);
      return proximo(e);
    };
    a.relogio = [this] { return agora; };
    a.dormir = [this](std::chrono::nanoseconds d) { dormidas.push_back(d); };
    a.apresentar = [this](SDL_Renderer*) { apresentados.push_back(atual); };
    a.tecla_abaixo = [this](SDL_Scancode c) {
      const Turno* t = turno();
      return t != nullptr && t->teclas.contains(c);
    };
    a.botoes_mouse = [this] { return turno() != nullptr ? turno()->botoes : 0u; };
    a.bandeiras_janela = [this](SDL_Window*) {
      return turno() != nullptr ? turno()->bandeiras
                                : std::uint32_t{SDL_WINDOW_INPUT_FOCUS | SDL_WINDOW_SHOWN};
    };
    a.fim_do_turno = [this](SDL_Window* janela, const ps::Sessao& s) {
      titulos.emplace_back(SDL_GetWindowTitle(janela));
      if (depois_do_turno) depois_do_turno(atual, s);
      ++atual;
      lido = 0;
      iniciado = false;
    };
    return a;
  }
};

inline SDL_Event tecla(SDL_Keycode codigo, std::uint16_t mod, bool repetida) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = codigo;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(codigo);
  e.key.keysym.mod = mod;
  e.key.repeat = repetida ? 1 : 0;
  return e;
}
inline SDL_Event soltar_tecla(SDL_Keycode codigo) {
  SDL_Event e = tecla(codigo);
  e.type = SDL_KEYUP;
  return e;
}
inline SDL_Event movimento(int x, int y, std::uint32_t botoes = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.state = botoes;
  return e;
}
inline SDL_Event botao(Uint32 tipo, int x, int y, Uint8 qual = SDL_BUTTON_LEFT, Uint8 cliques = 1) {
  SDL_Event e{};
  e.type = tipo;
  e.button.button = qual;
  e.button.clicks = cliques;
  e.button.x = x;
  e.button.y = y;
  return e;
}
inline SDL_Event de_janela(Uint8 qual) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = qual;
  return e;
}

}  // namespace apoio_sessao
