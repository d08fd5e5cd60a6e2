// The opening screens' loop with its events and clock scripted: what ends it, what the chooser
// answers, the system commands of the bars, the pacing; and the program's opening run.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "abertura.hpp"
#include "base/json.hpp"
#include "core/interface.hpp"
#include "core/modos.hpp"
#include "core/paleta.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/dourados_png.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/menu.hpp"
#include "fixture/modos.hpp"
#include "fixture/pasta_telas.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/processo.hpp"
#include "fixture/tela.hpp"
#include "formats/png.hpp"
#include "programa/jogo.hpp"
#include "programa/video_retido.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Escolha;
using engine::core::interface::Interface;
using engine::core::moldura::ComandoPrincipal;
using engine::core::telas::Gatilho;
using engine::core::telas::Sequencia;
using engine::core::telas::Tela;
using fixture::dados_com_telas;
using programa::main::AberturaTerminada;
using programa::main::AmbienteAbertura;
using programa::main::RespostaBarras;
using programa::main::SaidaAbertura;
using namespace std::chrono_literals;

using apoio::reter_video;

SDL_Event tecla(SDL_Keycode codigo) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = codigo;
  return e;
}
SDL_Event clique(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The events of each turn, in order; a fake clock that only a sleep or a turn's own cost moves.
struct Roteiro {
  std::deque<std::vector<SDL_Event>> turnos;
  std::vector<std::chrono::nanoseconds> custo;  // added to the clock when turn i starts
  std::chrono::nanoseconds agora{1'000'000'000};
  std::vector<std::chrono::nanoseconds> dormidas;
  std::size_t turno = 0;
  bool esgotado = false;  // the script ran out and the loop was closed
  std::size_t lido = 0;
  std::function<RespostaBarras(const SDL_Event&, std::uint32_t)> barras;

  AmbienteAbertura ambiente() {
    AmbienteAbertura a;
    a.proximo_evento = [this](SDL_Event& e) {
      if (lido == 0 && turno < custo.size()) agora += custo[turno];
      if (turnos.empty()) {
        esgotado = true;
        e = SDL_Event{};
        e.type = SDL_QUIT;
        return true;
      }
      if (lido < turnos.front().size()) {
        e = turnos.front()[lido++];
        return true;
      }
      turnos.pop_front();
      lido = 0;
      ++turno;
      return false;
    };
    a.relogio = [this] { return agora; };
    a.dormir = [this](std::chrono::nanoseconds d) {
      dormidas.push_back(d);
      agora += d;
    };
    a.barras = barras;
    return a;
  }
};

Tela tela(std::string nome, std::vector<Gatilho> fechar_com) {
  Tela t;
  t.nome = std::move(nome);
  t.largura = 640;
  t.altura = 442;
  t.fundo = 2;
  t.duracao_ticks = 1000;
  t.fechar_com = std::move(fechar_com);
  return t;
}

// The synthetic screen installation with the shipped chooser and frame files; the sequence is a
// title screen closed by the space bar, then the chooser.
class Abertura : public testing::Test {
 protected:
  void SetUp() override {
    reter_video("offscreen");
    fixture::instalar_tela(inst_);
    for (const char* nome :
         {"modos.json", "moldura_principal.json", "barra_menus.json", "dialogos.json"})
      inst_.dado(nome, fixture::dado_distribuido(nome));
    // The screen description's bank holds no menu: the installation's one comes through a mod.
    inst_.mod("menu").objeto(6, 1, fixture::objeto_menu_do_jogo().dados);
    auto r = inst_.recursos({"SHARED"});
    ASSERT_TRUE(r) << r.error();
    hub_.emplace(std::move(*r));
    auto itf = Interface::carregar(*hub_, 1);
    ASSERT_TRUE(itf) << itf.error();
    interface_.emplace(std::move(*itf));
    sequencia_.ms_por_tick = 50;
    sequencia_.telas = {tela("titulo", {Gatilho::espaco}), tela("escolha", {Gatilho::clique})};
    paleta_.assign(256, {10, 20, 30});
    opcoes_.video.moldura_windows31 = false;
  }

  engine::Resultado<SaidaAbertura> rodar(Roteiro& roteiro) {
    testing::internal::CaptureStdout();
    auto saida = programa::main::telas_de_abertura(sequencia_, *hub_, *interface_, paleta_, opcoes_,
                                                   roteiro.ambiente());
    saida_ = testing::internal::GetCapturedStdout();
    return saida;
  }

  // A screen point inside the chooser's button of `rapido` (template point (231, 55); the
  // template's element 0 sits at (8, 6)).
  std::pair<int, int> ponto_rapido() const {
    auto modelo = engine::core::telas::carregar_modelo(*hub_, fixture::kModeloEscolha);
    EXPECT_TRUE(modelo);
    const auto pos = Interface::posicao_janela(*interface_, fixture::kModeloEscolha, *modelo);
    EXPECT_TRUE(pos);
    return {pos->x + 231 - 8, pos->y + 55 - 6};
  }

  fixture::Instalacao inst_;
  std::optional<engine::recursos::Recursos> hub_;
  std::optional<Interface> interface_;
  Sequencia sequencia_;
  engine::core::paleta::TabelaRgb paleta_;
  programa::Opcoes opcoes_;
  std::string saida_;
};

TEST_F(Abertura, EscapeTerminaEmQualquerTela) {
  for (const auto& turnos :
       {std::deque<std::vector<SDL_Event>>{{tecla(SDLK_ESCAPE)}},
        std::deque<std::vector<SDL_Event>>{{tecla(SDLK_SPACE)}, {tecla(SDLK_ESCAPE)}}}) {
    Roteiro r;
    r.turnos = turnos;
    const auto saida = rodar(r);
    ASSERT_TRUE(saida) << saida.error();
    EXPECT_EQ(*saida, SaidaAbertura{AberturaTerminada{}});
    EXPECT_FALSE(r.esgotado) << "Escape did not end the loop";
  }
}

// The space bar closes the title screen but not the chooser, whose button then answers; the
// chooser's keys answer likewise; `carregar` opens the file dialog, which Escape closes and which
// answers a typed save's path.
TEST_F(Abertura, EspacoFechaTituloNaoOEscolhedorQueRespondeABotaoETecla) {
  const auto [x, y] = ponto_rapido();
  Roteiro r;
  // Events arrive in window coordinates, the screen below the menu bar's 19 rows (no frame); a
  // click on the menu row never reaches the chooser.
  r.turnos = {{tecla(SDLK_SPACE)}, {tecla(SDLK_SPACE)}, {clique(x, 10)}, {clique(x, y + 19)}};
  const auto saida = rodar(r);
  ASSERT_TRUE(saida) << saida.error();
  EXPECT_EQ(*saida, SaidaAbertura{Escolha{Escolha::rapido}});
  EXPECT_EQ(saida_, "window: 640x461 at scale 1 (640x461 pixels)\n");

  const struct {
    SDL_Keycode tecla;
    engine::Resultado<SaidaAbertura> esperado;
  } casos[] = {
      {SDLK_q, SaidaAbertura{Escolha{Escolha::rapido}}},
      {SDLK_c, SaidaAbertura{Escolha{Escolha::cancelar}}},
  };
  for (const auto& c : casos) {
    Roteiro k;
    k.turnos = {{tecla(SDLK_SPACE)}, {tecla(SDLK_z), tecla(c.tecla)}};
    EXPECT_EQ(rodar(k), c.esperado) << SDL_GetKeyName(c.tecla);
  }

  // The dialog takes Q as its own input; Escape gives the chooser back, whose Q then answers.
  Roteiro d;
  d.turnos = {{tecla(SDLK_SPACE)},  {tecla(SDLK_l)}, {tecla(SDLK_q)},
              {tecla(SDLK_ESCAPE)}, {tecla(SDLK_q)}, {tecla(SDLK_q)}};
  EXPECT_EQ(rodar(d), SaidaAbertura{Escolha{Escolha::rapido}});
  EXPECT_EQ(d.turno, 4u);

  // In a folder holding QUICK1.MYK, "quick1" and Return choose it.
  fixture::PastaTemporaria pasta;
  std::ofstream(pasta.caminho() / "QUICK1.MYK") << "x";
  const auto antes = std::filesystem::current_path();
  std::filesystem::current_path(pasta.caminho());
  SDL_Event digitado{};
  digitado.type = SDL_TEXTINPUT;
  std::snprintf(digitado.text.text, sizeof digitado.text.text, "%s", "quick1");
  Roteiro q;
  q.turnos = {{tecla(SDLK_SPACE)}, {tecla(SDLK_l)}, {digitado, tecla(SDLK_RETURN)}};
  const auto escolhido = rodar(q);
  std::filesystem::current_path(antes);
  ASSERT_TRUE(escolhido) << escolhido.error();
  const auto* caminho = std::get_if<std::filesystem::path>(&*escolhido);
  ASSERT_NE(caminho, nullptr);
  EXPECT_EQ(caminho->filename(), "QUICK1.MYK");
}

TEST_F(Abertura, SequenciaVaziaTerminaDepoisDaJanela640x480) {
  sequencia_.telas.clear();
  Roteiro r;
  const auto saida = rodar(r);
  ASSERT_TRUE(saida) << saida.error();
  EXPECT_EQ(*saida, SaidaAbertura{AberturaTerminada{}});
  EXPECT_EQ(saida_, "window: 640x499 at scale 1 (640x499 pixels)\n");
  EXPECT_FALSE(r.esgotado);
}

// A system command the bars hand back is printed; `fechar` ends the loop.
TEST_F(Abertura, ComandoDoSistemaDasBarras) {
  Roteiro r;
  r.turnos = {{tecla(SDLK_F1)}, {tecla(SDLK_F2)}};
  r.barras = [](const SDL_Event& e, std::uint32_t largura) {
    EXPECT_EQ(largura, 640u);
    RespostaBarras b;
    b.tratado = true;
    if (e.key.keysym.sym == SDLK_F1) b.comando = ComandoPrincipal::restaurar;
    if (e.key.keysym.sym == SDLK_F2) b.comando = ComandoPrincipal::fechar;
    return b;
  };
  const auto saida = rodar(r);
  ASSERT_TRUE(saida) << saida.error();
  EXPECT_EQ(*saida, SaidaAbertura{AberturaTerminada{}});
  EXPECT_FALSE(r.esgotado);
  EXPECT_EQ(saida_,
            "window: 640x461 at scale 1 (640x461 pixels)\nsystem menu: Restaurar\n"
            "system menu: Fechar\n");
}

// After an instant turn the loop sleeps to the frame's deadline; after a turn longer than a frame
// it does not sleep at all.
TEST_F(Abertura, MarcapassoDormeAposTurnoInstantaneoNaoAposLongo) {
  Roteiro r;
  r.turnos = {{}, {}, {tecla(SDLK_ESCAPE)}};
  r.custo = {0ms, 100ms};
  const auto saida = rodar(r);
  ASSERT_TRUE(saida) << saida.error();
  ASSERT_EQ(r.dormidas.size(), 1u);
  EXPECT_GT(r.dormidas[0], 10ms);
  EXPECT_LE(r.dormidas[0], 17ms);
}

// --sair-apos-ms ends the loop once that much time has passed, whatever the screens do.
TEST_F(Abertura, SairAposMsTermina) {
  opcoes_.sair_apos_ms = 300;
  Roteiro r;
  r.turnos = std::deque<std::vector<SDL_Event>>(40);
  const auto saida = rodar(r);
  ASSERT_TRUE(saida) << saida.error();
  EXPECT_EQ(*saida, SaidaAbertura{AberturaTerminada{}});
  EXPECT_FALSE(r.esgotado);
}

// The program as the player starts it, with the synthetic installation.
class ProgramaAbertura : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture::escrever_pasta_com_telas(pasta_.caminho() / "jogo"));
  }
  fixture::Execucao myrkol(const std::vector<std::string>& args) const {
    fixture::ProcessoFilho p;
    p.programa = MYRKOL_PROGRAMA;
    p.argumentos = {"--sem-config", "--jogo", (pasta_.caminho() / "jogo").string()};
    p.argumentos.insert(p.argumentos.end(), args.begin(), args.end());
    p.ambiente["MYRKOL_DIR"] = std::nullopt;
    p.ambiente["SDL_VIDEODRIVER"] = "offscreen";
    p.ambiente["SDL_AUDIODRIVER"] = "dummy";
    // Under the sanitizer build: the GL library the renderer loads is unloaded at exit with
    // allocations of its own that no longer name their library, so no suppression can single
    // them out; the program's leaks are checked in process by the tests above.
    const char* asan = std::getenv("ASAN_OPTIONS");
    p.ambiente["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":detect_leaks=0";
    p.pasta = pasta_.caminho();
    return fixture::executar(p);
  }
  fixture::PastaTemporaria pasta_;
};

TEST_F(ProgramaAbertura, MolduraRecusadaESaidaAposMs) {
  const auto r = myrkol({"--moldura", "--sair-apos-ms", "300"});
  EXPECT_EQ(r.codigo, 0) << r.erro;
  const auto tem = [](const std::string& texto, const std::string& linha) {
    const auto l = fixture::linhas(texto);
    return std::find(l.begin(), l.end(), linha) != l.end();
  };
  EXPECT_TRUE(tem(r.erro,
                  "frame: the system does not accept the hit test (That operation is not "
                  "supported); the window keeps the system border"))
      << r.erro;
  EXPECT_TRUE(tem(r.saida, "window: 640x480 at scale 1 (648x488 pixels)")) << r.saida;
}

// The shipped palette's colours, entry k for index k.
std::vector<engine::formats::png::Rgb> paleta_distribuida() {
  const auto json = engine::json::Json::parse(fixture::dado_distribuido("paleta.json"));
  std::vector<engine::formats::png::Rgb> cores;
  for (const auto& c : json.at("cores"))
    cores.push_back(*engine::core::paleta::ler_cor(c.get<std::string>()));
  return cores;
}

// The program under a real X server with the frame, asked for a window of 1300 x 1080 and its
// capture: the shipped border at the edges, the picture (the bars' 38 rows above the 442 of the
// screen) at scale 2 from (10, 60), the screen from (10, 136), with black
// around it.
TEST(JanelaX, ProgramaComMolduraCapturaAJanela) {
  if (std::getenv("MYRKOL_TESTE_X") == nullptr) GTEST_SKIP() << "not under xvfb-run";
  fixture::PastaTemporaria pasta;
  ASSERT_TRUE(fixture::escrever_pasta_com_telas(pasta.caminho() / "jogo"));
  // One screen of background 12 with the eight-colour bitmap at its top-left corner.
  dados_com_telas(pasta.caminho() / "dados",
                  R"({"nome": "um", "largura": 1, "altura": 1, "fundo": 12, "bitmaps": [{"id": )" +
                      std::to_string(fixture::kBitmapOitoCores) +
                      R"(, "x": 0, "y": 0}], "janelas": [], "duracao_ticks": 4294967295,)"
                      R"( "fechar_com": []})");
  fixture::ProcessoFilho p;
  p.programa = MYRKOL_PROGRAMA;
  p.argumentos = {"--sem-config",
                  "--jogo",
                  (pasta.caminho() / "jogo").string(),
                  "--dados",
                  (pasta.caminho() / "dados").string(),
                  "--moldura",
                  "--janela",
                  "1300x1080",
                  "--sair-apos-ms",
                  "300",
                  "--capturar-janela",
                  "cap.png"};
  p.ambiente["MYRKOL_DIR"] = std::nullopt;
  p.ambiente["SDL_VIDEODRIVER"] = "x11";
  p.ambiente["SDL_AUDIODRIVER"] = "dummy";
  const char* asan = std::getenv("ASAN_OPTIONS");
  p.ambiente["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":detect_leaks=0";
  p.pasta = pasta.caminho();
  const auto r = fixture::executar(p);
  ASSERT_EQ(r.codigo, 0) << r.erro;
  const auto linhas = fixture::linhas(r.saida);
  const auto janela =
      std::ranges::find_if(linhas, [](const std::string& l) { return l.starts_with("window: "); });
  ASSERT_NE(janela, linhas.end()) << r.saida;
  EXPECT_TRUE(janela->ends_with(", Windows 3.1 frame instead of the system's)")) << *janela;
  EXPECT_NE(std::ranges::find(linhas, "cap.png (1300 \u00d7 1080)"), linhas.end()) << r.saida;

  const std::string bytes = fixture::ler_texto(pasta.caminho() / "cap.png");
  const auto png = engine::formats::png::decodificar(
      {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  ASSERT_TRUE(png) << png.error();
  ASSERT_EQ(png->largura, 1300u);
  ASSERT_EQ(png->altura, 1080u);
  const auto paleta = paleta_distribuida();
  const auto json = engine::json::Json::parse(fixture::dado_distribuido("moldura_principal.json"));
  const auto linha = paleta[json.at("borda").at("linha").get<std::size_t>()];
  const auto cor = paleta[json.at("borda").at("cor").get<std::size_t>()];
  using Ponto = std::pair<std::size_t, std::size_t>;
  for (const auto& [x, y] : {Ponto{0, 540}, Ponto{1299, 540}, Ponto{650, 0}, Ponto{650, 1079}})
    EXPECT_EQ(png->pixel(x, y), linha) << x << ", " << y;
  EXPECT_EQ(png->pixel(4, 540), cor);
  EXPECT_EQ(png->pixel(1295, 540), cor);
  const engine::formats::png::Rgb preto{0, 0, 0};
  EXPECT_EQ(png->pixel(9, 540), preto);
  EXPECT_EQ(png->pixel(9, 136), preto);
  EXPECT_EQ(png->pixel(10, 59), preto);
  // The bitmap's pixels, each a 2 x 2 block, then the background.
  const auto imagem = fixture::imagem_oito_cores();
  for (std::size_t y = 0; y < 2; ++y)
    for (std::size_t x = 0; x < 4; ++x)
      for (const std::size_t d : {0u, 1u})
        EXPECT_EQ(png->pixel(10 + 2 * x + d, 136 + 2 * y + d), paleta[imagem.em(x, y)])
            << x << ", " << y;
  EXPECT_EQ(png->pixel(18, 136), paleta[12]);
  EXPECT_EQ(png->pixel(10, 140), paleta[12]);
  EXPECT_EQ(png->pixel(1289, 136 + 2 * 442 - 1), paleta[12]);
  EXPECT_EQ(png->pixel(1290, 136 + 2 * 442 - 1), preto);
  EXPECT_EQ(png->pixel(1289, 136 + 2 * 442), preto);
}

// The program's start with the opening screens: Q on the chooser picks `rapido`, which is printed,
// and the game starts and runs in its own window until --sair-apos-ms ends it.
TEST_F(ProgramaAbertura, RapidoPelaTeclaIniciaOJogo) {
  reter_video("offscreen");
  // The whole synthetic game folder, which plays the opening and the game.
  ASSERT_TRUE(fixture::escrever_pasta_do_jogo(pasta_.caminho() / "inteiro"));
  dados_com_telas(pasta_.caminho() / "dados", fixture::kTelaDeEscolha);
  programa::Opcoes o;
  o.jogo = pasta_.caminho() / "inteiro";
  o.dados = pasta_.caminho() / "dados";
  o.mods = pasta_.caminho() / "mods";
  o.semente = 5;
  o.sair_apos_ms = 300;  // each loop's own time
  o.sem_preferencias = true;
  SDL_Event q = tecla(SDLK_q);
  ASSERT_EQ(SDL_PushEvent(&q), 1) << SDL_GetError();
  testing::internal::CaptureStdout();
  const auto r = programa::iniciar_jogo(o, std::chrono::system_clock::now());
  const auto linhas = fixture::linhas(testing::internal::GetCapturedStdout());
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(linhas.back().starts_with("leaving: GameTime = ")) << linhas.back();
  const auto escolhido = std::ranges::find(linhas, "Select a Game: Rapido");
  ASSERT_NE(escolhido, linhas.end()) << testing::PrintToString(linhas);
  // The new game's line follows the choice.
  ASSERT_NE(escolhido + 1, linhas.end());
  EXPECT_TRUE(escolhido[1].ends_with(" with seed 5")) << escolhido[1];
}

// Under a real X server (xvfb-run, which sets MYRKOL_TESTE_X): the frame is installed, and the
// system menu's `restaurar` on a window that is not maximized maximizes it.
TEST(JanelaX, AberturaRestaurarMaximizaJanelaComMoldura) {
  if (std::getenv("MYRKOL_TESTE_X") == nullptr) GTEST_SKIP() << "not under xvfb-run";
  reter_video("x11");
  fixture::Instalacao inst;
  fixture::instalar_tela(inst);
  for (const char* nome : {"modos.json", "moldura_principal.json", "barra_menus.json"})
    inst.dado(nome, fixture::dado_distribuido(nome));
  inst.mod("menu").objeto(6, 1, fixture::objeto_menu_do_jogo().dados);
  auto hub = inst.recursos({"SHARED"});
  ASSERT_TRUE(hub) << hub.error();
  auto itf = Interface::carregar(*hub, 1);
  ASSERT_TRUE(itf) << itf.error();
  Sequencia sequencia;
  sequencia.ms_por_tick = 50;
  sequencia.telas = {tela("titulo", {Gatilho::espaco})};
  programa::Opcoes opcoes;
  opcoes.video.moldura_windows31 = true;
  const engine::core::paleta::TabelaRgb paleta(256, {10, 20, 30});

  std::optional<Uint32> antes, depois;
  Roteiro r;
  r.turnos = {{tecla(SDLK_F3)}, {tecla(SDLK_F1)}, {}, {}, {}, {},
              {tecla(SDLK_F3)}, {tecla(SDLK_F2)}};
  r.barras = [&](const SDL_Event& e, std::uint32_t) {
    RespostaBarras b;
    b.tratado = true;
    if (e.key.keysym.sym == SDLK_F1) b.comando = ComandoPrincipal::restaurar;
    if (e.key.keysym.sym == SDLK_F2) b.comando = ComandoPrincipal::fechar;
    if (e.key.keysym.sym == SDLK_F3) {
      SDL_PumpEvents();
      SDL_Window* janela = SDL_GetKeyboardFocus();
      for (Uint32 id = 1; id < 1000 && janela == nullptr; ++id) janela = SDL_GetWindowFromID(id);
      (antes ? depois : antes) = janela ? SDL_GetWindowFlags(janela) : 0;
    }
    return b;
  };
  testing::internal::CaptureStdout();
  const auto saida =
      programa::main::telas_de_abertura(sequencia, *hub, *itf, paleta, opcoes, r.ambiente());
  const std::string texto = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(saida) << saida.error();
  EXPECT_NE(texto.find("Windows 3.1 frame instead of the system's"), std::string::npos) << texto;
  EXPECT_NE(texto.find("system menu: Restaurar\n"), std::string::npos) << texto;
  ASSERT_TRUE(antes && depois);
  EXPECT_EQ(*antes & SDL_WINDOW_MAXIMIZED, 0u);
  EXPECT_NE(*depois & SDL_WINDOW_MAXIMIZED, 0u);
}

// Under a real X server, the program's opening screens with the frame, the player's events pushed
// into SDL's queue at window coordinates (the picture at (4, 4), scale 1).
class JanelaXBarras : public testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("MYRKOL_TESTE_X") == nullptr) GTEST_SKIP() << "not under xvfb-run";
    reter_video("x11");
    ASSERT_TRUE(fixture::escrever_pasta_com_telas(pasta_.caminho() / "jogo"));
    dados_com_telas(pasta_.caminho() / "dados",
                    R"({"nome": "um", "largura": 1, "altura": 1, "fundo": 12, "bitmaps": [],)"
                    R"( "janelas": [], "duracao_ticks": 4294967295, "fechar_com": []})");
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  static void empurrar(Uint32 tipo, int x, int y, Uint8 cliques = 1) {
    SDL_Event e{};
    e.type = tipo;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = tipo == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = cliques;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  static void empurrar_tecla(SDL_Keycode k) {
    SDL_Event e = tecla(k);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  // The opening run; its standard output's lines.
  std::vector<std::string> rodar(std::optional<std::uint64_t> sair_apos_ms,
                                 std::optional<fs::path> captura = {}) {
    programa::Opcoes o;
    o.jogo = pasta_.caminho() / "jogo";
    o.dados = pasta_.caminho() / "dados";
    o.mods = pasta_.caminho() / "mods";
    o.moldura = true;
    o.sair_apos_ms = sair_apos_ms;
    o.capturar_janela = captura;
    testing::internal::CaptureStdout();
    const auto r = programa::iniciar_jogo(o, std::chrono::system_clock::now());
    auto linhas = fixture::linhas(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(r) << r.error();
    return linhas;
  }

  fixture::PastaTemporaria pasta_;
};

// Press and release on the system box, then Down: the system menu open with its second item
// highlighted.
TEST_F(JanelaXBarras, MenuDoSistemaAbertoComOSegundoItem) {
  empurrar(SDL_MOUSEBUTTONDOWN, 10, 10);
  empurrar(SDL_MOUSEBUTTONUP, 10, 10);
  empurrar_tecla(SDLK_DOWN);
  const auto captura = pasta_.caminho() / "cap.png";
  (void)rodar(400, captura);
  const std::string bytes = fixture::ler_texto(captura);
  const auto png = engine::formats::png::decodificar(
      {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  ASSERT_TRUE(png) << png.error();
  EXPECT_EQ(fixture::diferenca_do_dourado(*png, "abertura_menu_do_sistema"), std::nullopt);
}

// The minimize button pressed and released prints its command; a double click on the system box
// ends the run.
TEST_F(JanelaXBarras, MinimizarEDuploCliqueNaCaixa) {
  empurrar(SDL_MOUSEBUTTONDOWN, 4 + 610, 4 + 5);
  empurrar(SDL_MOUSEBUTTONUP, 4 + 612, 4 + 9);
  empurrar(SDL_MOUSEBUTTONDOWN, 10, 10, 2);
  const auto linhas = rodar(10'000);  // only if the double click is lost
  EXPECT_NE(std::ranges::find(linhas, "system menu: Minimizar"), linhas.end())
      << testing::PrintToString(linhas);
  const auto fechar = std::ranges::find(linhas, "system menu: Fechar");
  ASSERT_NE(fechar, linhas.end()) << testing::PrintToString(linhas);
}

}  // namespace
