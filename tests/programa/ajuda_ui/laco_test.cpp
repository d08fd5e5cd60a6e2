// The main loop driven by a script of turns (events, held keys and buttons, the window's flags,
// a clock only the script moves): the first turn, the held line key's own repeat, keyboard
// clicks, a game's end through the chooser to a new game, a new game that cannot be built, the
// pacing of an idle or minimized window, the same script giving the same game, random event
// streams, and the preferences written around the loop.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ajuda_ui/ajuda_ui.hpp"
#include "ajuda_ui/laco.hpp"
#include "core/janelas/janelas.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/processo.hpp"
#include "formats/save.hpp"
#include "programa/sessao/apoio.hpp"
#include "sessao/acoes_janelas.hpp"
#include "sessao/dialogos.hpp"
#include "sessao/mini_mapa.hpp"

namespace {

using namespace apoio;
namespace au = programa::ajuda_ui;
namespace jn = engine::core::janelas;
namespace fs = std::filesystem;
using Linhas = std::vector<std::string>;

constexpr const char* kTitulo = "Myrkol - Completo";

// The shipped files with Ctrl+Down also a line key.
std::map<std::string, std::string> dados() {
  auto navegacao = nlohmann::json::parse(fixture::dado_distribuido("navegacao.json"));
  navegacao["teclas"].push_back({{"tecla", "Down"}, {"ctrl", true}, {"acao", "linha_abaixo"}});
  return {{"navegacao.json", navegacao.dump()}};
}

const Jogo& jogo() {
  static const Jogo j(dados());
  return j;
}

struct Rodada {
  engine::Resultado<void> resultado;
  Linhas saida;
  Linhas erro;
};

Rodada rodar(ps::Sessao& s, RoteiroTurnos& r, const programa::Opcoes& o = jogo().opcoes()) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  auto resultado = au::laco_principal(s, kTitulo, o, false, r.ambiente());
  Rodada d{std::move(resultado), fixture::linhas(testing::internal::GetCapturedStdout()),
           fixture::linhas(testing::internal::GetCapturedStderr())};
  return d;
}

Linhas que_casam(const Linhas& linhas, const std::string& padrao) {
  Linhas r;
  const std::regex re(padrao);
  for (const auto& l : linhas)
    if (std::regex_search(l, re)) r.push_back(l);
  return r;
}

class Laco : public testing::Test {
 protected:
  void SetUp() override {
    reter_video();
    s.emplace(jogo().novo_jogo(2, 1));
  }
  std::optional<ps::Sessao> s;
};

TEST_F(Laco, PrimeiroTurnoComponheAtividadeETitulo) {
  RoteiroTurnos r;
  r.turnos = {turno(), turno()};
  const auto d = rodar(*s, r);
  ASSERT_TRUE(d.resultado) << d.resultado.error();
  ASSERT_GE(d.saida.size(), 3u);
  // The game screen below the menu bar block.
  const auto janela = fmt::format("window: 640x{} at scale 1", 442 + s->barra.altura_bloco());
  EXPECT_TRUE(d.saida[0].starts_with(janela)) << d.saida[0];
  EXPECT_EQ(d.saida[1],
            "game: normal, AutoTrack (Shift+0 pause, Shift+1..4 speed, Ctrl+G AutoTrack)");
  EXPECT_EQ(d.saida[2], "window active");
  EXPECT_EQ(que_casam(d.saida, "^window (in)?active").size(), 1u);
  ASSERT_FALSE(r.titulos.empty());
  EXPECT_EQ(r.titulos[0], "Myrkol - Completo [normal, AutoTrack]");
  ASSERT_FALSE(r.apresentados.empty());
  EXPECT_EQ(r.apresentados[0], 0u);
  EXPECT_TRUE(s->partida.sessao.foco);

  // Without the focus: inactive, and the game paces itself so.
  ps::Sessao outra = jogo().novo_jogo(2, 1);
  RoteiroTurnos sem_foco;
  sem_foco.turnos = {turno({}, 16ms, {}, SDL_WINDOW_SHOWN)};
  const auto e = rodar(outra, sem_foco);
  ASSERT_TRUE(e.resultado);
  EXPECT_EQ(que_casam(e.saida, "^window (in)?active"), Linhas{"window inactive: sound off"});
  EXPECT_FALSE(outra.partida.sessao.foco);
}

// A held line key (400 ms, then every 50 ms): the press scrolls once; 400 ms later a second
// time, 500 ms later four in all; the system's repeated presses do nothing; the game's clock
// stands meanwhile. Released, the repeat ends; with Ctrl at its press, releasing Ctrl ends it.
TEST_F(Laco, TeclaDeLinhaSeguradaRepeteSozinha) {
  const std::set<SDL_Scancode> baixo{SDL_SCANCODE_DOWN};
  const std::set<SDL_Scancode> ctrl_baixo{SDL_SCANCODE_DOWN, SDL_SCANCODE_LCTRL};
  struct Caso {
    std::uint16_t mod;
    std::set<SDL_Scancode> seguradas;
    std::set<SDL_Scancode> depois;  // held in the last turn
  };
  for (const Caso& c : {Caso{0, baixo, {}}, Caso{KMOD_LCTRL, ctrl_baixo, baixo}}) {
    ps::Sessao sessao = jogo().novo_jogo(2, 1);
    sessao.partida.vista.y = 10;
    RoteiroTurnos r;
    r.turnos = {
        turno({tecla(SDLK_DOWN, c.mod)}, 0ms, c.seguradas),
        turno({tecla(SDLK_DOWN, c.mod, true)}, 399ms, c.seguradas),
        turno({}, 1ms, c.seguradas),
        turno({}, 100ms, c.seguradas),
        turno({}, 200ms, c.depois),
        turno({}, 200ms, c.depois),
    };
    std::vector<std::int32_t> ys;
    std::vector<std::uint64_t> relogios;
    r.depois_do_turno = [&](std::size_t, const ps::Sessao& x) {
      ys.push_back(x.partida.vista.y);
      relogios.push_back(x.partida.ritmo.relogio_ms);
    };
    const auto d = rodar(sessao, r);
    ASSERT_TRUE(d.resultado) << d.resultado.error();
    EXPECT_EQ(ys, (std::vector<std::int32_t>{11, 11, 12, 14, 14, 14})) << c.mod;
    ASSERT_EQ(relogios.size(), 6u);
    EXPECT_EQ(relogios[3], relogios[0]) << c.mod;
    EXPECT_GT(relogios[5], relogios[3]) << c.mod;
  }
}

// The click key pressed three times, 100 ms apart: a single, a double, then a single click at the
// pointer.
TEST_F(Laco, CliquesDeTecladoSimplesDuploSimples) {
  RoteiroTurnos r;
  r.turnos = {
      turno({mover(200, 190), tecla(SDLK_SPACE)}),
      turno({tecla(SDLK_SPACE)}, 100ms),
      turno({tecla(SDLK_SPACE)}, 100ms),
  };
  const auto d = rodar(*s, r);
  ASSERT_TRUE(d.resultado) << d.resultado.error();
  const auto cliques = que_casam(d.saida, "^(single|double) click at");
  ASSERT_EQ(cliques.size(), 3u) << testing::PrintToString(d.saida);
  EXPECT_TRUE(cliques[0].starts_with("single")) << cliques[0];
  EXPECT_TRUE(cliques[1].starts_with("double")) << cliques[1];
  EXPECT_TRUE(cliques[2].starts_with("single")) << cliques[2];
}

// The end-of-game notice: a press outside the drawn window beeps, a key does nothing, a press
// inside closes it and opens the chooser; F there starts a full game with the windows, options
// and buttons.
TEST_F(Laco, FimDeJogoEscolhedorENovoJogo) {
  ps::Sessao sessao = jogo().novo_jogo(1, 6);
  sessao.partida.avisos.pedir_fim_de_jogo(false, 1, 0);
  ASSERT_TRUE(ps::compor_tela(sessao));
  ASSERT_TRUE(sessao.area_aviso);
  const auto area = *sessao.area_aviso;
  const int dentro_x = (area.x0 + area.x1) / 2, dentro_y = (area.y0 + area.y1) / 2;
  ASSERT_FALSE(area.x0 <= 2 && 2 < area.x1 && area.y0 <= 2 && 2 < area.y1);
  auto& g = sessao.janelas.gerenciador;
  ASSERT_TRUE(g.fechar(sessao.janelas.id_do_tipo(jn::kTarefas)));
  sessao.partida.estado.OptionStates[3] = 0;
  sessao.partida.comandos.funcoes_botoes[0] = 12;
  // The windows of the new game: these, with the initial windows opened again over them.
  auto janelas = sessao.janelas;
  janelas.abrir_iniciais(sessao.partida.sessao.quintal_ou_mapa);
  const auto opcoes_jogo = sessao.partida.estado.OptionStates;
  const auto rrand = sessao.partida.estado.semente_rrand;

  // Window points: the game screen lies below the menu bar block.
  const int b = sessao.barra.altura_bloco();
  RoteiroTurnos r;
  r.turnos = {
      turno({botao(SDL_MOUSEBUTTONDOWN, 2, 2 + b), tecla(SDLK_x)}),
      turno({botao(SDL_MOUSEBUTTONDOWN, dentro_x, dentro_y + b)}),
      turno({tecla(SDLK_f)}),
      turno(),
  };
  std::vector<std::int16_t> tipos;
  std::vector<bool> escolha;
  r.depois_do_turno = [&](std::size_t, const ps::Sessao& x) {
    tipos.push_back(x.partida.estado.CurGameType);
    escolha.push_back(x.quintal.escolha_aberta);
  };
  const auto d = rodar(sessao, r);
  ASSERT_TRUE(d.resultado) << d.resultado.error();
  EXPECT_EQ(que_casam(d.saida, "^\\(bip\\)$").size(), 1u);
  EXPECT_TRUE(que_casam(d.saida, "^key X").empty());
  const auto fim = std::ranges::find(d.saida, "game over: Select a Game");
  ASSERT_NE(fim, d.saida.end()) << testing::PrintToString(d.saida);
  EXPECT_NE(
      std::find(fim, d.saida.end(), fmt::format("new game Completo with R = {:#010x}", rrand)),
      d.saida.end())
      << testing::PrintToString(d.saida);
  EXPECT_EQ(tipos, (std::vector<std::int16_t>{1, 1, 2, 2}));
  EXPECT_EQ(escolha, (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(sessao.partida.estado.CurGameType, 2);
  const auto retangulos = [](const engine::core::gerenciador::Gerenciador& x) {
    std::vector<std::pair<std::int16_t, ps::Retangulo>> v;
    for (const auto& e : x.janelas) v.emplace_back(e.id, e.retangulo);
    return v;
  };
  EXPECT_EQ(retangulos(sessao.janelas.gerenciador), retangulos(janelas.gerenciador));
  EXPECT_EQ(sessao.partida.estado.OptionStates, opcoes_jogo);
  EXPECT_EQ(sessao.partida.comandos.funcoes_botoes[0], 12);
}

// A message box takes every key and press: another key does nothing, a press outside the drawn
// box beeps, the continue key closes it.
TEST_F(Laco, CaixaDeMensagemFechaComATeclaDeContinuar) {
  ps::Sessao sessao = jogo().novo_jogo(2, 1);
  ASSERT_TRUE(sessao.partida.avisos.pedir_mensagem(1020, true, {}));
  const int b = sessao.barra.altura_bloco();  // window points lie below the menu bar block
  RoteiroTurnos r;
  // The first turn's events come before its box was ever drawn: they only redraw.
  r.turnos = {turno({botao(SDL_MOUSEBUTTONDOWN, 2, 2 + b)}),
              turno({tecla(SDLK_x), botao(SDL_MOUSEBUTTONDOWN, 2, 2 + b)}),
              turno({tecla(SDLK_RETURN)}), turno()};
  std::vector<std::size_t> fila;
  r.depois_do_turno = [&](std::size_t, const ps::Sessao& t) {
    fila.push_back(t.partida.avisos.fila.size());
  };
  const auto d = rodar(sessao, r);
  ASSERT_TRUE(d.resultado) << d.resultado.error();
  EXPECT_EQ(fila, (std::vector<std::size_t>{1, 1, 0, 0}));
  EXPECT_EQ(que_casam(d.saida, "^\\(bip\\)$").size(), 1u) << testing::PrintToString(d.saida);
  EXPECT_TRUE(que_casam(d.saida, "^key X").empty());
}

// A press on the info card's pop-up hot spot shows the pop-up while the button is down; its
// release hides it.
TEST_F(Laco, PopupDaInfoAteSoltarOBotao) {
  // The synthetic info template's area is its element 1, which the shipped help table makes the
  // window's help button: without that entry the press reaches the card.
  auto ajuda = nlohmann::json::parse(fixture::dado_distribuido("ajuda_contexto.json"));
  ajuda["botoes_janela"] = nlohmann::json::array();
  const Jogo local({{"ajuda_contexto.json", ajuda.dump()}});
  ps::Sessao sessao = local.novo_jogo(2, 1);
  ps::mostrar_info(sessao);
  ASSERT_TRUE(ps::compor_tela(sessao));
  const auto area = sessao.janelas.area_info(sessao.hub());
  ASSERT_TRUE(area);
  // Window points lie below the menu bar block.
  const int x = area->x0 + 40, y = area->y0 + 30 + sessao.barra.altura_bloco();
  RoteiroTurnos r;
  r.turnos = {turno({botao(SDL_MOUSEBUTTONDOWN, x, y)}), turno({botao(SDL_MOUSEBUTTONUP, x, y)})};
  std::vector<bool> popup;
  r.depois_do_turno = [&](std::size_t, const ps::Sessao& t) {
    popup.push_back(t.info.popup.has_value());
  };
  const auto d = rodar(sessao, r, local.opcoes());
  ASSERT_TRUE(d.resultado) << d.resultado.error();
  EXPECT_EQ(popup, (std::vector<bool>{true, false})) << testing::PrintToString(d.saida);
}

// A chosen game whose data went missing is reported and the running game goes on.
TEST_F(Laco, NovoJogoQueNaoSeMontaNaoParaOJogo) {
  const Jogo local;
  ps::Sessao sessao = local.novo_jogo(1, 2);
  fs::remove(local.dados() / "mapa.json");
  RoteiroTurnos r;
  r.turnos = {turno({tecla(SDLK_n, KMOD_LCTRL)}), turno({tecla(SDLK_f)}), turno(), turno()};
  std::size_t turnos = 0;
  r.depois_do_turno = [&](std::size_t, const ps::Sessao&) { ++turnos; };
  const auto d = rodar(sessao, r, local.opcoes());
  ASSERT_TRUE(d.resultado) << d.resultado.error();
  EXPECT_EQ(turnos, 4u);
  EXPECT_EQ(sessao.partida.estado.CurGameType, 1);
  ASSERT_EQ(que_casam(d.erro, "^new game: ").size(), 1u) << testing::PrintToString(d.erro);
  EXPECT_NE(que_casam(d.erro, "^new game: ")[0].find("mapa.json"), std::string::npos);
}

// A paused game that nothing changes presents its first frame only and sleeps to each deadline;
// a minimized window waits for its events instead.
TEST_F(Laco, RitmoOciosoEMinimizado) {
  s->partida.definir_pausa(true);
  RoteiroTurnos r;
  r.turnos.assign(40, turno());
  auto d = rodar(*s, r);
  ASSERT_TRUE(d.resultado);
  EXPECT_EQ(r.apresentados, (std::vector<std::size_t>{0}));
  EXPECT_GE(r.dormidas.size(), 39u);
  EXPECT_TRUE(r.esperas.empty());

  ps::Sessao outra = jogo().novo_jogo(2, 1);
  RoteiroTurnos m;
  m.turnos = {turno()};
  for (int i = 0; i < 10; ++i) m.turnos.push_back(turno({}, 16ms, {}, SDL_WINDOW_MINIMIZED));
  m.turnos[1].eventos = {de_janela(SDL_WINDOWEVENT_MINIMIZED)};
  d = rodar(outra, m);
  ASSERT_TRUE(d.resultado);
  // Turns 1 to 10, and the closing turn, all still minimized.
  EXPECT_EQ(m.esperas, (std::vector<std::chrono::milliseconds>(11, 100ms)));
  EXPECT_NE(std::ranges::find(d.saida, "window inactive: sound off"), d.saida.end());
}

// The game advances by the real time between turns, however long: a 5 s turn is not cut short.
TEST_F(Laco, PassoDoJogoEOTempoRealSemLimite) {
  s->partida.definir_pausa(false);
  RoteiroTurnos r;
  r.turnos = {turno({}, 16ms), turno({}, 5000ms), turno({}, 16ms)};
  std::vector<std::uint64_t> relogios;
  r.depois_do_turno = [&](std::size_t, const ps::Sessao& x) {
    relogios.push_back(x.partida.ritmo.relogio_ms);
  };
  const auto d = rodar(*s, r);
  ASSERT_TRUE(d.resultado);
  ASSERT_EQ(relogios.size(), 3u);
  EXPECT_EQ(relogios[1] - relogios[0], 5000u);
  EXPECT_EQ(relogios[2] - relogios[1], 16u);
}

// The window's minimize and restore reach the loop past what holds the other events: a held exam
// point, the open mini map, an open dialog. Minimized by the event alone (the window's flags say
// nothing), turns 2 to 5 wait for events; the restore ends the waiting.
TEST_F(Laco, MinimizarPassaPeloQueSeguraOsEventos) {
  const std::vector<std::pair<const char*, std::function<void(ps::Sessao&)>>> casos{
      {"exam point", [](ps::Sessao& x) { x.marca_exame = ps::MarcaExame{}; }},
      {"mini map",
       [](ps::Sessao& x) {
         const auto b = ps::botao_do_mini_mapa(x);
         ASSERT_TRUE(b);
         testing::internal::CaptureStdout();
         ps::abrir_mini_mapa_em(x, (b->x0 + b->x1) / 2, (b->y0 + b->y1) / 2);
         testing::internal::GetCapturedStdout();
         ASSERT_TRUE(x.mini_mapa.aberto);
       }},
      {"dialog", [](ps::Sessao& x) { x.dialogo = ps::SALVO; }},
  };
  for (const auto& [nome, preparar] : casos) {
    ps::Sessao sessao = jogo().novo_jogo(2, 1);
    preparar(sessao);
    RoteiroTurnos r;
    r.turnos.assign(8, turno());
    r.turnos[1].eventos = {de_janela(SDL_WINDOWEVENT_MINIMIZED)};
    r.turnos[5].eventos = {de_janela(SDL_WINDOWEVENT_RESTORED)};
    const auto d = rodar(sessao, r);
    ASSERT_TRUE(d.resultado) << nome;
    EXPECT_EQ(r.esperas, (std::vector<std::chrono::milliseconds>(4, 100ms))) << nome;
  }
}

// The same timed keys from the same seed give the same saved game and the same log.
TEST_F(Laco, MesmoRoteiroMesmoJogo) {
  const auto roteiro = [] {
    RoteiroTurnos r;
    r.turnos.assign(400, turno({}, 33ms));
    r.turnos[5].eventos = {tecla(SDLK_4, KMOD_LCTRL)};
    r.turnos[30].eventos = {mover(220, 200), tecla(SDLK_SPACE)};
    r.turnos[60].eventos = {tecla(SDLK_x)};
    r.turnos[61].eventos = {tecla(SDLK_SPACE)};
    r.turnos[90].eventos = {tecla(SDLK_2, KMOD_LCTRL), tecla(SDLK_DOWN)};
    r.turnos[90].teclas = {SDL_SCANCODE_DOWN};
    r.turnos[200].eventos = {tecla(SDLK_0, KMOD_LSHIFT)};
    r.turnos[260].eventos = {tecla(SDLK_0, KMOD_LSHIFT)};
    return r;
  };
  const auto uma_vez = [&] {
    ps::Sessao sessao = jogo().novo_jogo(2, 1);
    RoteiroTurnos r = roteiro();
    const auto d = rodar(sessao, r);
    EXPECT_TRUE(d.resultado);
    auto imagem = sessao.partida.estado.gravar_save(sessao.layout_save);
    EXPECT_TRUE(imagem);
    return std::pair{engine::Bytes(imagem->bytes().begin(), imagem->bytes().end()), d.saida};
  };
  const auto a = uma_vez();
  const auto b = uma_vez();
  EXPECT_GT(que_casam(a.second, "^\\[tick ").size() + que_casam(a.second, "click").size(), 0u);
  EXPECT_EQ(a.second, b.second);
  EXPECT_TRUE(a.first == b.first);
}

// Thousands of turns of random input: the loop ends when the script does, and the game stays
// whole (a view inside its plane, a speed in range, windows listed once, a state that saves and
// loads).
TEST_F(Laco, EventosAleatorios) {
  std::mt19937 gerador(1234);
  const auto sorteio = [&](int a, int b) {
    return std::uniform_int_distribution<int>(a, b)(gerador);
  };
  const std::vector<SDL_Keycode> teclas{
      SDLK_UP, SDLK_DOWN,    SDLK_LEFT, SDLK_RIGHT, SDLK_PAGEUP, SDLK_HOME, SDLK_END,   SDLK_0,
      SDLK_1,  SDLK_2,       SDLK_3,    SDLK_4,     SDLK_x,      SDLK_j,    SDLK_SPACE, SDLK_RETURN,
      SDLK_F2, SDLK_F4,      SDLK_F5,   SDLK_F8,    SDLK_F11,    SDLK_t,    SDLK_q,     SDLK_w,
      SDLK_a,  SDLK_UNKNOWN, SDLK_TAB,  SDLK_n,     SDLK_PAUSE,  SDLK_g};
  const std::vector<std::uint16_t> mods{0, KMOD_LCTRL, KMOD_LSHIFT, KMOD_LALT, KMOD_RCTRL};
  RoteiroTurnos r;
  for (int t = 0; t < 2000; ++t) {
    Turno um = turno({}, std::chrono::milliseconds(sorteio(0, 80)));
    const int n = sorteio(-2, 3);
    for (int i = 0; i < n; ++i) {
      const int x = sorteio(-40, 700), y = sorteio(-40, 500);
      switch (sorteio(0, 8)) {
        case 0:
        case 1:
          um.eventos.push_back(tecla(teclas[static_cast<std::size_t>(sorteio(0, 29))],
                                     mods[static_cast<std::size_t>(sorteio(0, 4))],
                                     sorteio(0, 5) == 0));
          break;
        case 2:
          um.eventos.push_back(soltar_tecla(teclas[static_cast<std::size_t>(sorteio(0, 29))]));
          break;
        case 3:
          um.eventos.push_back(mover(x, y, sorteio(0, 1) ? SDL_BUTTON_LMASK : 0));
          break;
        case 4:
          um.eventos.push_back(botao(SDL_MOUSEBUTTONDOWN, x, y,
                                     sorteio(0, 1) ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT,
                                     static_cast<Uint8>(sorteio(1, 2))));
          break;
        case 5:
          um.eventos.push_back(botao(SDL_MOUSEBUTTONUP, x, y));
          break;
        case 6: {
          SDL_Event e{};
          e.type = SDL_MOUSEWHEEL;
          e.wheel.y = sorteio(-3, 3);
          um.eventos.push_back(e);
          break;
        }
        case 7:
          um.eventos.push_back(de_janela(static_cast<Uint8>(
              sorteio(0, 1) ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED)));
          break;
        default: {
          SDL_Event e{};
          e.type = SDL_TEXTINPUT;
          e.text.text[0] = static_cast<char>(sorteio('a', 'z'));
          um.eventos.push_back(e);
          break;
        }
      }
    }
    if (sorteio(0, 3) == 0) um.teclas = {SDL_SCANCODE_DOWN, SDL_SCANCODE_LCTRL};
    um.botoes = sorteio(0, 2) == 0 ? SDL_BUTTON_LMASK : 0;
    um.bandeiras = sorteio(0, 20) == 0 ? SDL_WINDOW_MINIMIZED : SDL_WINDOW_INPUT_FOCUS;
    r.turnos.push_back(std::move(um));
  }
  // Plane 0 is the yard patch the yard window's modes show.
  std::optional<std::string> quebrada;
  r.depois_do_turno = [&](std::size_t t, const ps::Sessao& x) {
    if (quebrada || t % 250 != 0) return;
    const auto& v = x.partida.vista;
    const std::int32_t w = v.largura();
    if (v.x < std::min(0, w - v.colunas) || v.x > std::max(0, w - v.colunas) || v.y < 0 ||
        v.y > std::max(0, 64 - v.linhas) || v.plano < 0 || v.plano > 3)
      quebrada = fmt::format("turn {}: view ({}, {}) {} x {} plane {}", t, v.x, v.y, v.colunas,
                             v.linhas, v.plano);
    if (x.partida.estado.GameSpeed < 0 || x.partida.estado.GameSpeed > 3)
      quebrada = fmt::format("turn {}: speed {}", t, x.partida.estado.GameSpeed);
    std::set<std::int16_t> ids;
    for (const auto& e : x.janelas.gerenciador.janelas)
      if (!ids.insert(e.id).second) quebrada = fmt::format("turn {}: window {} twice", t, e.id);
    auto imagem = x.partida.estado.gravar_save(x.layout_save);
    if (!imagem || !engine::rules::estado::Estado::carregar(*imagem))
      quebrada = fmt::format("turn {}: the state does not save and load", t);
  };
  const auto d = rodar(*s, r);
  ASSERT_TRUE(d.resultado) << d.resultado.error();
  EXPECT_FALSE(quebrada) << *quebrada;
  EXPECT_EQ(r.atual, r.turnos.size());
}

TEST_F(Laco, PreferenciasGravadasTambemDepoisDeUmErro) {
  fixture::PastaTemporaria pasta;
  programa::Opcoes o = jogo().opcoes();
  o.sem_preferencias = false;
  o.preferencias = pasta.caminho() / "p.json";
  const std::string linha = "preferences saved to " + o.preferencias->string();

  RoteiroTurnos r;
  r.turnos = {turno()};
  s->partida.estado.OptionStates[1] = 0;
  testing::internal::CaptureStdout();
  auto j = au::jogar(std::move(*s), kTitulo, o, false, false, r.ambiente());
  auto saida = fixture::linhas(testing::internal::GetCapturedStdout());
  ASSERT_TRUE(j) << j.error();
  EXPECT_EQ(saida.back(), linha);
  const auto gravadas = nlohmann::json::parse(fixture::ler_texto(*o.preferencias));
  EXPECT_EQ(gravadas.at("musica"), false);
  EXPECT_TRUE(gravadas.contains("botoes_faixa"));

  // The loop stops at its first composition; the preferences are written all the same.
  fs::remove(*o.preferencias);
  ps::Sessao quebrada = jogo().novo_jogo(2, 1);
  quebrada.tela_jogo.configuracao.edicao.area = "nao_ha";
  RoteiroTurnos r2;
  r2.turnos = {turno()};
  testing::internal::CaptureStdout();
  j = au::jogar(std::move(quebrada), kTitulo, o, false, false, r2.ambiente());
  saida = fixture::linhas(testing::internal::GetCapturedStdout());
  ASSERT_FALSE(j);
  EXPECT_NE(j.error().find("nao_ha"), std::string::npos) << j.error();
  EXPECT_EQ(saida.back(), linha);
  EXPECT_TRUE(fs::exists(*o.preferencias));

  // Without preferences nothing is read or written.
  fs::remove(*o.preferencias);
  o.preferencias.reset();
  RoteiroTurnos r3;
  r3.turnos = {turno()};
  testing::internal::CaptureStdout();
  j = au::jogar(jogo().novo_jogo(2, 1), kTitulo, o, false, false, r3.ambiente());
  saida = fixture::linhas(testing::internal::GetCapturedStdout());
  ASSERT_TRUE(j);
  EXPECT_TRUE(que_casam(saida, "^preferences").empty());
  EXPECT_TRUE(fs::is_empty(pasta.caminho()));
}

// Escape and the window's close button ask the quit question: Escape again cancels it, "No"
// ends the game; a second close while it is open only beeps.
TEST_F(Laco, FecharEEscapePerguntamAntesDeSair) {
  RoteiroTurnos r;
  r.turnos = {turno(),
              turno({tecla(SDLK_ESCAPE)}),
              turno({tecla(SDLK_ESCAPE)}),
              turno({tecla(SDLK_ESCAPE)}),
              turno({tecla(SDLK_n)}),
              turno()};
  std::vector<int> dialogos;
  r.depois_do_turno = [&](std::size_t, const ps::Sessao& x) { dialogos.push_back(x.dialogo); };
  auto d = rodar(*s, r);
  ASSERT_TRUE(d.resultado);
  EXPECT_EQ(r.atual, 4u);
  EXPECT_EQ(dialogos, (std::vector<int>{255, 5, 255, 5}));

  SDL_Event fechar{};
  fechar.type = SDL_QUIT;
  ps::Sessao outra = jogo().novo_jogo(2, 1);
  RoteiroTurnos c;
  c.turnos = {turno({fechar}), turno({fechar}), turno({tecla(SDLK_n)}), turno()};
  d = rodar(outra, c);
  ASSERT_TRUE(d.resultado);
  EXPECT_EQ(c.atual, 2u);
  EXPECT_EQ(que_casam(d.saida, "^\\(bip\\)$").size(), 1u);
}

}  // namespace
