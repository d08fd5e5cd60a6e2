// The launcher's window and loop: its scale, the events it is given through SDL's queue with the
// clock injected, the automatic Play and its retries, and under a real X server (xvfb-run) the
// window's size, editing, clipboard, mouse, drops, title and the picture read back from it.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "fixture/dourados_png.hpp"
#include "fixture/launcher.hpp"
#include "janela_principal.hpp"
#include "launcher/desenho.hpp"
#include "launcher/janela.hpp"
#include "launcher/widgets.hpp"
#include "programa/launcher/comum.hpp"
#include "programa/video_retido.hpp"

namespace {

namespace lc = programa::launcher;
using lc::IdCampo;
using Tipo = lc::AcaoLauncher::Tipo;
using namespace std::chrono_literals;

using apoio::reter_video;

SDL_Event tecla(SDL_Keycode codigo, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = codigo;
  e.key.keysym.mod = mod;
  return e;
}
SDL_Event texto(const char* t) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, t, sizeof e.text.text);
  return e;
}
SDL_Event mouse(Uint32 tipo, int x, int y) {
  SDL_Event e{};
  e.type = tipo;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event soltar(const std::string& caminho) {
  SDL_Event e{};
  e.type = SDL_DROPFILE;
  e.drop.file = SDL_strdup(caminho.c_str());  // the loop frees it, as SDL's own
  return e;
}
SDL_Event sair() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return e;
}

// Each turn's events pushed into SDL's queue as the turn starts (SDL_QUIT once the script runs
// out); a clock that only the pacer's sleeps and each turn's cost move; a hook on every frame.
struct Roteiro {
  std::deque<std::vector<SDL_Event>> turnos;
  std::chrono::nanoseconds custo{0};
  std::chrono::nanoseconds agora{5'000'000'000};
  std::vector<std::chrono::nanoseconds> dormidas;
  std::function<void(std::size_t, SDL_Window*, SDL_Renderer*)> quadro;
  std::function<std::optional<SDL_Rect>()> area;
  std::size_t turno = 0;
  bool empurrado = false;

  lc::AmbienteLauncher ambiente() {
    lc::AmbienteLauncher a;
    a.proximo_evento = [this](SDL_Event& e) {
      if (!empurrado) {
        empurrado = true;
        agora += custo;
        std::vector<SDL_Event> eventos{sair()};
        if (!turnos.empty()) {
          eventos = std::move(turnos.front());
          turnos.pop_front();
        }
        for (auto& ev : eventos) EXPECT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
      }
      if (SDL_PollEvent(&e) != 0) return true;
      empurrado = false;
      return false;
    };
    a.relogio = [this] { return agora; };
    a.dormir = [this](std::chrono::nanoseconds d) {
      dormidas.push_back(d);
      agora += d;
    };
    if (area) a.area_util = area;
    a.ao_desenhar = [this](SDL_Window* w, SDL_Renderer* r) {
      if (quadro) quadro(turno, w, r);
      ++turno;
    };
    return a;
  }
};

TEST(JanelaLauncher, EscalaPelaAreaUtil) {
  const struct {
    std::optional<SDL_Rect> area;
    std::uint32_t escala;
    std::pair<int, int> janela;
  } casos[] = {
      {SDL_Rect{0, 0, 1920, 1040}, 2, {1280, 960}},
      {SDL_Rect{0, 0, 1366, 728}, 1, {640, 480}},
      {SDL_Rect{0, 0, 3840, 2080}, 4, {1280, 960}},
      {SDL_Rect{0, 0, 600, 400}, 1, {640, 480}},
      {std::nullopt, 1, {640, 480}},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(lc::escala_da_tela(c.area), c.escala);
    EXPECT_EQ(lc::tamanho_da_janela(c.escala), c.janela);
  }
  EXPECT_EQ(lc::tecla_do_codigo(SDLK_KP_ENTER), lc::TeclaLauncher::Confirmar);
  EXPECT_EQ(lc::tecla_do_codigo(SDLK_a), std::nullopt);
}

TEST(JanelaLauncher, JogarAutomaticoRepeteComPassoESaiNoFechar) {
  reter_video("offscreen");
  launcher_teste::Base base;
  auto e = base.estado();
  Roteiro r;
  r.turnos = std::deque<std::vector<SDL_Event>>(5);
  r.area = [] { return std::optional<SDL_Rect>(SDL_Rect{0, 0, 1366, 728}); };
  std::pair<int, int> tamanho;
  r.quadro = [&](std::size_t, SDL_Window* w, SDL_Renderer*) {
    SDL_GetWindowSize(w, &tamanho.first, &tamanho.second);
  };
  // No game folder: Play is refused at every turn, each paced by a sleep, until the window is
  // closed.
  auto saida = lc::executar(e, std::string("Settings ignored (invalid): x"), 0, r.ambiente());
  ASSERT_TRUE(saida) << saida.error();
  EXPECT_EQ(*saida, lc::ResultadoAcao::sair());
  EXPECT_EQ(r.turno, 5u);
  EXPECT_EQ(r.dormidas.size(), 5u);
  EXPECT_EQ(tamanho, (std::pair{640, 480}));
  EXPECT_TRUE(e.status.texto.starts_with("Game folder: ")) << e.status.texto;

  // With the message and no automatic Play, the status stays the message.
  Roteiro fechar;
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = SDL_WINDOWEVENT_CLOSE;
  fechar.turnos = {{}, {ev}};
  saida = lc::executar(e, std::string("Settings ignored (invalid): x"), std::nullopt,
                       fechar.ambiente());
  ASSERT_TRUE(saida) << saida.error();
  EXPECT_EQ(*saida, lc::ResultadoAcao::sair());
  EXPECT_EQ(e.status, (lc::StatusLauncher{"Settings ignored (invalid): x", lc::COR_ERRO}));

  // A valid folder plays at the first idle turn once the time has come.
  fixture::escrever_instalacao_vazia(base.base() / "jogo");
  e.config.jogo = "jogo";
  lc::atualizar(e);
  Roteiro jogar;
  jogar.custo = 100ms;
  jogar.turnos = std::deque<std::vector<SDL_Event>>(10);
  saida = lc::executar(e, std::nullopt, 250, jogar.ambiente());
  ASSERT_TRUE(saida) << saida.error();
  EXPECT_EQ(*saida, lc::ResultadoAcao::jogar({"--jogo", "jogo"}));
  EXPECT_GE(jogar.turno, 2u);
  EXPECT_LE(jogar.turno, 3u);
}

// Under a real X server (xvfb-run, which sets MYRKOL_TESTE_X): the window at scale 2, the read-back
// picture, and a session of input turn by turn.
TEST(JanelaX, LauncherEditadoPelaFilaDoSdl) {
  if (std::getenv("MYRKOL_TESTE_X") == nullptr) GTEST_SKIP() << "not under xvfb-run";
  reter_video("x11");
  launcher_teste::Base base;
  auto e = base.estado();
  auto copia = e;
  const auto esperado = lc::desenhar(copia, false);
  ASSERT_EQ(fixture::diferenca_do_dourado(esperado, "launcher_inicio"), std::nullopt);

  const auto [jx, jy] = [&] {
    for (const auto& c : lc::montar_widgets(e)) {
      const auto* b = std::get_if<lc::Botao>(&c.tipo);
      if (b && b->acao.tipo == Tipo::Jogar) return std::pair{c.x + 5, c.y + 5};
    }
    return std::pair{-1, -1};
  }();
  const std::string setenta(70, 'g');
  std::string titulo_pt;
  std::vector<std::optional<IdCampo>> focos;
  Roteiro r;
  r.turnos = {
      {},
      // Tab walks the fields and back to the first.
      {tecla(SDLK_TAB), tecla(SDLK_TAB), tecla(SDLK_TAB), tecla(SDLK_TAB), tecla(SDLK_TAB),
       tecla(SDLK_TAB), tecla(SDLK_TAB), tecla(SDLK_TAB)},
      // 70 characters in the game folder, then Up.
      {tecla(SDLK_ESCAPE), tecla(SDLK_TAB), texto(setenta.substr(0, 31).c_str()),
       texto(setenta.substr(31, 31).c_str()), texto(setenta.substr(62).c_str()), tecla(SDLK_UP)},
      // The window size: unfinished, then whole.
      {tecla(SDLK_RETURN), tecla(SDLK_TAB), tecla(SDLK_TAB), tecla(SDLK_TAB), texto("1280x")},
      {texto("960")},
      // Ctrl+V of CR LF into the SoundFont field.
      {tecla(SDLK_TAB), tecla(SDLK_v, KMOD_LCTRL)},
      // Play pressed, released elsewhere.
      {tecla(SDLK_ESCAPE), mouse(SDL_MOUSEBUTTONDOWN, jx, jy), mouse(SDL_MOUSEBUTTONUP, 5, 5)},
      {soltar("/d/GAME.MYK"), soltar("/d/font.SF2")},
      {soltar("/d/notes.txt")},
      // The second language on the title bar.
      {mouse(SDL_MOUSEBUTTONDOWN, 630 - 8 * 9 - 14 + 3, 20), mouse(SDL_MOUSEBUTTONUP, 0, 0)},
      {},
  };
  std::pair<int, int> tamanho;
  std::vector<std::string> titulos;
  r.quadro = [&](std::size_t turno, SDL_Window* w, SDL_Renderer* rend) {
    titulos.emplace_back(SDL_GetWindowTitle(w));
    focos.push_back(e.foco);
    switch (turno) {
      case 0: {
        SDL_GetWindowSize(w, &tamanho.first, &tamanho.second);
        const auto lida = programa::main::ler_janela(rend);
        ASSERT_TRUE(lida) << lida.error();
        ASSERT_EQ(lida->largura, 1280u);
        ASSERT_EQ(lida->altura, 960u);
        for (std::size_t y = 0; y < 960; ++y)
          for (std::size_t x = 0; x < 1280; ++x)
            ASSERT_EQ(lida->pixel(x, y), esperado.pixel(x / 2, y / 2)) << x << ", " << y;
        break;
      }
      case 2:
        EXPECT_EQ(e.campo(IdCampo::jogo).cursor, 8u);
        EXPECT_EQ(e.config.jogo, setenta);
        break;
      case 3:
        EXPECT_EQ(e.foco, IdCampo::janela);
        EXPECT_EQ(e.config.janela, std::nullopt);
        EXPECT_EQ(e.status.texto, "Window: use WIDTHxHEIGHT (e.g. 1280x960) or leave it empty.");
        break;
      case 4:
        EXPECT_EQ(e.config.janela, (programa::Tamanho{1280, 960}));
        EXPECT_EQ(e.status.cor, lc::COR_ERRO);
        SDL_SetClipboardText("a\r\nb");
        break;
      case 5:
        EXPECT_EQ(e.config.soundfont, "a  b");
        break;
      case 6:
        EXPECT_FALSE(e.botao_pressionado);
        EXPECT_EQ(e.status.texto, "Window: use WIDTHxHEIGHT (e.g. 1280x960) or leave it empty.");
        break;
      case 7:
        EXPECT_EQ(e.config.save, "/d/GAME.MYK");
        EXPECT_EQ(e.config.soundfont, "/d/font.SF2");
        break;
      case 8:
        EXPECT_EQ(e.status.texto, "Don't know what to do with /d/notes.txt");
        break;
      default:
        break;
    }
  };
  const auto saida = lc::executar(e, std::nullopt, std::nullopt, r.ambiente());
  ASSERT_TRUE(saida) << saida.error();
  EXPECT_EQ(*saida, lc::ResultadoAcao::sair());
  EXPECT_EQ(tamanho, (std::pair{1280, 960}));
  ASSERT_EQ(focos.size(), 11u);
  EXPECT_EQ(focos[1], IdCampo::jogo);  // eight Tabs: 0, 1, ..., 6, 0
  EXPECT_EQ(e.idioma->codigo(), "pt");
  // The title follows at the idle turn after the click.
  EXPECT_EQ(titulos[8], "Myrkol Vantel - startup options");
  EXPECT_EQ(titulos[9], "Myrkol Vantel - op\u00e7\u00f5es de in\u00edcio");
}

}  // namespace
