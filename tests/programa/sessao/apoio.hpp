#pragma once
// What the session's and the main loop's tests share:
// - the synthetic installation (`Jogo`: the game folder and the shipped data files, with a test's
//   own data files and mods over them), one written once for the tests that need nothing of their
//   own (`mundo`), and sessions on it;
// - SDL events made by hand;
// - the loop's outside world from a script: timed events on a clock the script moves (`Roteiro`),
//   or turn by turn with what is held and the window's flags in each (`RoteiroTurnos`);
// - the screen points of cells and strip objects, and the window points of a menu bar command.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ajuda_ui/laco.hpp"
#include "core/moldura_principal.hpp"
#include "core/paleta.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/dourados_png.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/processo.hpp"
#include "fixture/vistas.hpp"
#include "formats/janela/janela.hpp"
#include "jogo_config.hpp"
#include "menus_ui/jogo.hpp"
#include "opcoes/opcoes.hpp"
#include "programa/video_retido.hpp"
#include "recursos/recursos.hpp"
#include "sessao/cliques.hpp"
#include "sessao/sessao.hpp"

namespace apoio {

namespace fs = std::filesystem;
namespace ps = programa::sessao;
using programa::sessao::Sessao;
using std::chrono::milliseconds;
using namespace std::chrono_literals;

// How a session starts: a new game of `tipo` from `semente`, or a saved game.
inline engine::core::partida::InicioSessao novo_jogo(std::uint8_t tipo = 2,
                                                     std::uint32_t semente = 1) {
  engine::core::partida::InicioSessao i;
  i.tipo = engine::core::partida::TipoInicio::NovoJogo;
  i.tipo_jogo = tipo;
  i.semente = semente;
  return i;
}

inline engine::core::partida::InicioSessao carregar(const fs::path& caminho) {
  engine::core::partida::InicioSessao i;
  i.tipo = engine::core::partida::TipoInicio::Carregar;
  i.caminho = caminho;
  return i;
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
  std::filesystem::path jogo() const { return inst_.pasta_jogo(); }

  engine::Resultado<programa::sessao::Sessao> nova(
      const programa::sessao::InicioSessao& inicio,
      const programa::sessao::Resolucao& resolucao = std::nullopt) const {
    return programa::sessao::nova(*hub_, inst_.pasta_dados(), inicio, paleta_, resolucao);
  }
  // A new game of `tipo` from `semente`.
  programa::sessao::Sessao novo_jogo(std::uint8_t tipo = 2, std::uint32_t semente = 1) const {
    auto s = nova(apoio::novo_jogo(tipo, semente));
    if (!s) throw std::runtime_error(s.error());
    return std::move(*s);
  }
  // The options a run of the loop reads: the folders, no sound, no preferences, no emulated frame.
  programa::Opcoes opcoes() const {
    programa::Opcoes o;
    o.jogo = inst_.pasta_jogo();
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

// The installation of the tests that need no data of their own, written once for the process.
inline const Jogo& mundo() {
  static const Jogo j;
  return j;
}

// A session over the synthetic folder; the test fails when it cannot be built.
inline Sessao sessao(const engine::core::partida::InicioSessao& inicio = novo_jogo()) {
  auto s = mundo().nova(inicio);
  if (!s) {
    ADD_FAILURE() << s.error();
    std::abort();
  }
  return std::move(*s);
}

// The shared installation's options of a run that ends after `ms` of the loop's clock.
inline programa::Opcoes opcoes(std::uint64_t ms) {
  programa::Opcoes o = mundo().opcoes();
  o.sair_apos_ms = ms;
  return o;
}

// The edit view moved so that its top-left cell is (x, y).
inline void vista_em(Sessao& s, std::int32_t x, std::int32_t y) {
  auto& v = s.partida.vista;
  v.rolar_para(engine::core::edicao::EIXO_X, x);
  v.rolar_para(engine::core::edicao::EIXO_Y, y);
  s.partida.escrever_vista_no_estado();
  programa::sessao::sincronizar_janelas(s);
}

// The screen point at the middle of a visible cell of the edit view.
inline std::pair<std::int32_t, std::int32_t> ponto_da_celula(const Sessao& s, std::int32_t cx,
                                                             std::int32_t cy) {
  const auto& a = s.tela_jogo.configuracao.edicao.area_na_tela;
  return {a[0] + (cx - s.partida.vista.x) * 16 + 8, a[1] + (cy - s.partida.vista.y) * 16 + 8};
}

// The screen rectangle of a strip object.
inline engine::formats::quadro::Retangulo objeto_da_faixa(const Sessao& s, std::string_view nome) {
  const auto r =
      engine::formats::janela::LayoutJanela::retangulo(programa::sessao::faixa_na_tela(s), nome);
  if (!r) ADD_FAILURE() << "no strip object " << nome;
  return r.value_or(engine::formats::quadro::Retangulo{});
}

inline SDL_Event botao(Uint32 tipo, std::int32_t x, std::int32_t y, Uint8 b = SDL_BUTTON_LEFT,
                       Uint8 cliques = 1) {
  SDL_Event e{};
  e.type = tipo;
  e.button.button = b;
  e.button.state = tipo == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = cliques;
  e.button.x = x;
  e.button.y = y;
  return e;
}
inline SDL_Event apertar(std::int32_t x, std::int32_t y, Uint8 cliques = 1,
                         Uint8 b = SDL_BUTTON_LEFT) {
  return botao(SDL_MOUSEBUTTONDOWN, x, y, b, cliques);
}
inline SDL_Event soltar(std::int32_t x, std::int32_t y, Uint8 b = SDL_BUTTON_LEFT) {
  return botao(SDL_MOUSEBUTTONUP, x, y, b);
}
inline SDL_Event mover(std::int32_t x, std::int32_t y, Uint32 estado = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.state = estado;
  return e;
}
// A key press (`repetida`: the keyboard's auto-repeat).
inline SDL_Event tecla(SDL_Keycode codigo, Uint16 mod = KMOD_NONE, bool repetida = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = codigo;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(codigo);
  e.key.keysym.mod = mod;
  e.key.repeat = repetida ? 1 : 0;
  return e;
}
inline SDL_Event soltar_tecla(SDL_Keycode codigo) {
  SDL_Event e = tecla(codigo);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  return e;
}
// Typed text (SDL's field holds at most 31 bytes).
inline SDL_Event texto(std::string_view t) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  t.copy(e.text.text, std::min(t.size(), sizeof e.text.text - 1));
  return e;
}
inline SDL_Event de_janela(Uint8 qual) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = qual;
  return e;
}

// Timed events on the loop's own clock: each is handed out once the clock reaches its time. The
// keyboard and mouse states follow the events handed out; `shift` and `ctrl` hold those keys.
struct Roteiro {
  std::chrono::nanoseconds agora{};
  std::deque<std::pair<milliseconds, SDL_Event>> eventos;
  std::set<SDL_Scancode> teclas;
  std::uint32_t botoes = 0;
  std::function<void(SDL_Window*, const Sessao&)> fim_do_turno;
  // Points are the game screen's: the window's lie below the menu bar block.
  std::int32_t altura_barra = 0;

  Roteiro& em(std::int64_t ms, const SDL_Event& e) {
    eventos.emplace_back(milliseconds(ms), e);
    return *this;
  }

  programa::ajuda_ui::AmbienteLaco ambiente() {
    programa::ajuda_ui::AmbienteLaco a;
    a.proximo_evento = [this](SDL_Event& e) {
      if (eventos.empty() || eventos.front().first > agora) return false;
      e = eventos.front().second;
      eventos.pop_front();
      if (e.type == SDL_MOUSEMOTION) e.motion.y += altura_barra;
      if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) e.button.y += altura_barra;
      if (e.type == SDL_MOUSEBUTTONDOWN) botoes |= SDL_BUTTON(e.button.button);
      if (e.type == SDL_MOUSEBUTTONUP) botoes &= ~SDL_BUTTON(e.button.button);
      if (e.type == SDL_KEYDOWN) teclas.insert(e.key.keysym.scancode);
      if (e.type == SDL_KEYUP) teclas.erase(e.key.keysym.scancode);
      return true;
    };
    a.esperar_evento = [this](SDL_Event&, milliseconds d) {
      agora += d;
      return false;
    };
    a.relogio = [this] { return agora; };
    a.dormir = [this](std::chrono::nanoseconds d) {
      agora += std::max(d, std::chrono::nanoseconds(1));
    };
    a.apresentar = [](SDL_Renderer*) {};
    a.tecla_abaixo = [this](SDL_Scancode c) { return teclas.contains(c); };
    a.botoes_mouse = [this] { return botoes; };
    a.bandeiras_janela = [](SDL_Window*) -> std::uint32_t { return SDL_WINDOW_INPUT_FOCUS; };
    a.fim_do_turno = fim_do_turno;
    return a;
  }
};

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

// The loop's outside world from a script of turns, one `Turno` a turn; when it runs out, the
// window's close button and "No" to the quit question.
struct RoteiroTurnos {
  std::vector<Turno> turnos;
  std::size_t atual = 0;
  std::size_t lido = 0;
  bool iniciado = false;  // the current turn's clock step was taken
  std::chrono::nanoseconds agora{1s};
  std::vector<std::chrono::nanoseconds> dormidas;
  std::vector<std::chrono::milliseconds> esperas;
  std::vector<std::size_t> apresentados;  // the turns that presented
  std::vector<std::string> titulos;       // the window's title after each turn
  std::function<void(std::size_t, const programa::sessao::Sessao&)> depois_do_turno;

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
    a.fim_do_turno = [this](SDL_Window* janela, const programa::sessao::Sessao& s) {
      titulos.emplace_back(SDL_GetWindowTitle(janela));
      if (depois_do_turno) depois_do_turno(atual, s);
      ++atual;
      lido = 0;
      iniciado = false;
    };
    return a;
  }
};

// Under a real X server: the script's events go through SDL's queue, as the window's own would;
// the server's own pointer, key and window events stay out.
inline programa::ajuda_ui::AmbienteLaco pela_fila(Roteiro& r) {
  auto a = r.ambiente();
  a.proximo_evento = [roteiro = a.proximo_evento](SDL_Event& e) {
    SDL_Event vindo;
    while (roteiro(vindo)) SDL_PushEvent(&vindo);
    while (SDL_PollEvent(&e) != 0) {
      switch (e.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (e.motion.windowID == 0) return true;
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          if (e.key.windowID == 0) return true;
          break;
        case SDL_TEXTINPUT:
          if (e.text.windowID == 0) return true;
          break;
        default:
          break;
      }
    }
    return false;
  };
  return a;
}

// The session in the emulated frame, as the loop installs it; the border's thickness.
inline std::int32_t emoldurar(Sessao& s) {
  if (!s.moldura_principal) {
    auto m = engine::core::moldura::ConfigMolduraPrincipal::carregar(s.hub());
    EXPECT_TRUE(m) << (m ? "" : m.error());
    if (!m) return 0;
    s.barra.montar_menu_sistema(*m);
    s.moldura_principal = std::move(*m);
  }
  return std::max<std::int32_t>(s.moldura_principal->borda.espessura, 0);
}

// A press on the title of the menu holding `c`, the pointer dragged onto its item, the release
// there: window points, the bar's surface inside the frame's border.
inline void pelo_menu(Sessao& s, Roteiro& r, engine::core::barra_menus::ComandoMenu c,
                      std::int64_t t = 0) {
  namespace bm = engine::core::barra_menus;
  const std::int32_t b = emoldurar(s);
  const auto* fonte = bm::BarraMenus::fonte_de(s.barra.config.fontes, s.interface.fontes);
  ASSERT_NE(fonte, nullptr);
  std::optional<std::pair<std::size_t, std::size_t>> achado;
  for (std::size_t m = 0; m < s.barra.titulos.size() && !achado; ++m)
    for (std::size_t i = 0; i < s.barra.textos_do_menu(m).size() && !achado; ++i)
      if (s.barra.comando(m, i) == static_cast<std::uint8_t>(c)) achado = std::pair{m, i};
  ASSERT_TRUE(achado);
  const auto [m, i] = *achado;
  const auto titulo = s.barra.retangulos_titulos(*fonte).at(m);
  const auto layout = s.barra.dispor_menu(m, *fonte, programa::menus_ui::marcas_da_partida(s));
  const std::int32_t tx = b + (titulo.x0 + titulo.x1) / 2, ty = b + (titulo.y0 + titulo.y1) / 2;
  const std::int32_t ix = b + layout.retangulo.x0 + 8;
  const std::int32_t iy =
      b + layout.retangulo.y0 + layout.linhas.at(i).first + layout.linhas.at(i).second / 2;
  r.em(t, apertar(tx, ty)).em(t + 20, mover(ix, iy, SDL_BUTTON_LMASK)).em(t + 40, soltar(ix, iy));
}

// One run of the loop with `o` over `r` through SDL's queue; the window's capture is compared
// with `dourado` unless none is given. The log is returned.
inline std::string rodar_capturado(Sessao& s, Roteiro& r, programa::Opcoes o, const char* dourado) {
  fixture::PastaTemporaria pasta;
  o.capturar_janela = pasta.caminho() / "janela.png";
  testing::internal::CaptureStdout();
  const auto feito =
      programa::ajuda_ui::laco_principal(s, "Myrkol - teste", o, false, pela_fila(r));
  std::string saida = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(feito) << (feito ? "" : feito.error());
  if (!feito || dourado == nullptr) return saida;
  const auto png = fixture::png_do_arquivo(*o.capturar_janela);
  EXPECT_TRUE(png) << (png ? "" : png.error());
  if (!png) return saida;
  const auto falta = fixture::diferenca_do_dourado(*png, dourado);
  EXPECT_FALSE(falta) << *falta;
  return saida;
}

// The loop run on the session until `ms` of its clock; its standard output.
inline std::string rodar(Sessao& s, Roteiro& r, std::uint64_t ms) {
  r.altura_barra = s.barra.altura_bloco();
  testing::internal::CaptureStdout();
  const auto feito =
      programa::ajuda_ui::laco_principal(s, "Myrkol - teste", opcoes(ms), false, r.ambiente());
  std::string saida = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(feito) << (feito ? "" : feito.error());
  return saida;
}

// The lines of `saida` that start with `prefixo`.
inline std::vector<std::string> linhas_com(const std::string& saida, std::string_view prefixo) {
  std::vector<std::string> r;
  for (auto& l : fixture::linhas(saida))
    if (l.starts_with(prefixo)) r.push_back(std::move(l));
  return r;
}

}  // namespace apoio
