// The game through the program as a player starts it: its window with the offscreen driver for
// no time at all, the lines it prints and its capture; the tutorial's file starting the
// tutorial; the preferences; and under a real X server the opening screens and the game driven by
// xdotool.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/paleta.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/dourados_png.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/processo.hpp"
#include "formats/png.hpp"
#include "formats/save.hpp"
#include "rules/estado/estado.hpp"

namespace {

namespace fs = std::filesystem;
using Linhas = std::vector<std::string>;

class JogoPeloPrograma : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fixture::escrever_pasta_do_jogo(raiz() / "jogo")); }
  fs::path raiz() const { return pasta_.caminho(); }

  fixture::ProcessoFilho processo(const std::vector<std::string>& args,
                                  const std::string& video = "offscreen") const {
    fixture::ProcessoFilho p;
    p.programa = MYRKOL_PROGRAMA;
    p.argumentos = {"--sem-config", "--jogo", (raiz() / "jogo").string(), "--dados",
                    fixture::pasta_data().string()};
    p.argumentos.insert(p.argumentos.end(), args.begin(), args.end());
    p.ambiente["MYRKOL_DIR"] = std::nullopt;
    p.ambiente["SDL_VIDEODRIVER"] = video;
    p.ambiente["SDL_AUDIODRIVER"] = "dummy";
    // The GL library the renderer loads leaves allocations at exit that name no library.
    const char* asan = std::getenv("ASAN_OPTIONS");
    p.ambiente["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":detect_leaks=0";
    p.pasta = raiz();
    return p;
  }
  fixture::Execucao myrkol(const std::vector<std::string>& args) const {
    return fixture::executar(processo(args));
  }

  fixture::PastaTemporaria pasta_;
};

engine::formats::png::ImagemRgb png(const fs::path& arquivo) {
  const std::string bytes = fixture::ler_texto(arquivo);
  auto imagem = engine::formats::png::decodificar(
      {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  EXPECT_TRUE(imagem) << arquivo;
  return imagem ? *imagem : engine::formats::png::ImagemRgb{};
}

TEST_F(JogoPeloPrograma, JanelaPorTempoNenhumComCaptura) {
  const auto r = myrkol({"--novo-jogo", "--tipo", "completo", "--semente", "1", "--sair-apos-ms",
                         "0", "--capturar-janela", "out/c.png", "--sem-preferencias"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  // Offscreen SDL makes no cursors: each is logged and the game goes on.
  for (const std::string& l : fixture::linhas(r.erro)) EXPECT_TRUE(l.starts_with("cursor #")) << l;
  const Linhas linhas = fixture::linhas(r.saida);
  const auto em = [&](const std::string& l) { return std::ranges::find(linhas, l); };
  const auto semente = em("Completo with seed 1");
  const auto inicio =
      em("game: normal, AutoTrack (Shift+0 pause, Shift+1..4 speed, Ctrl+G AutoTrack)");
  // The game screen below the menu bar block of 19 rows.
  const auto captura = em("out/c.png (640 \u00d7 461)");
  const auto saida = em("leaving: GameTime = 0, normal, AutoTrack");
  ASSERT_NE(semente, linhas.end()) << r.saida;
  ASSERT_NE(inicio, linhas.end()) << r.saida;
  ASSERT_NE(captura, linhas.end()) << r.saida;
  ASSERT_NE(saida, linhas.end()) << r.saida;
  EXPECT_TRUE(semente < inicio && inicio < captura && captura < saida);
  EXPECT_EQ(std::ranges::count_if(linhas,
                                  [](const std::string& l) {
                                    return l == "window active" ||
                                           l == "window inactive: sound off";
                                  }),
            1);
  EXPECT_EQ(saida + 1, linhas.end());
  // Below the menu bar block the capture is the composed screen the export writes.
  const auto exportada = myrkol(
      {"--novo-jogo", "--tipo", "completo", "--semente", "1", "--exportar-tela-jogo", "tela.png"});
  ASSERT_EQ(exportada.codigo, 0) << exportada.erro;
  const auto captura_png = png(raiz() / "out/c.png");
  const auto tela = png(raiz() / "tela.png");
  ASSERT_EQ(captura_png.altura, tela.altura + 19);
  const std::size_t bloco = 19u * captura_png.largura;
  EXPECT_TRUE(std::equal(tela.pixels.begin(), tela.pixels.end(),
                         captura_png.pixels.begin() + static_cast<std::ptrdiff_t>(bloco * 3),
                         captura_png.pixels.end()));
}

TEST_F(JogoPeloPrograma, ArquivoDoTutorialIniciaOTutorial) {
  const auto r = myrkol({"--save", "TUTORIAL.MYK", "--ticks", "1", "--salvar", "t.MYK"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  const auto layout = engine::formats::save::ler_layout(fixture::pasta_data() / "save_layout.json");
  ASSERT_TRUE(layout);
  const auto imagem = engine::formats::save::ler_arquivo(*layout, raiz() / "t.MYK");
  ASSERT_TRUE(imagem) << imagem.error();
  const auto estado = engine::rules::estado::Estado::carregar(*imagem);
  ASSERT_TRUE(estado) << estado.error();
  EXPECT_EQ(estado->CurGameType, 0);
  EXPECT_EQ(estado->GameSpeed, 1);
  EXPECT_EQ(estado->BlkWarnHealth, 30);
  // In a window too, until its time is up.
  const auto janela =
      myrkol({"--save", "tutorial.myk", "--sair-apos-ms", "0", "--sem-preferencias"});
  ASSERT_EQ(janela.codigo, 0) << janela.erro;
  EXPECT_TRUE(fixture::linhas(janela.saida).back().starts_with("leaving: GameTime = "))
      << janela.saida;
}

// --trilhas sets the trail switch and composes the screen once, before the ticks.
TEST_F(JogoPeloPrograma, TrilhasCompoeATelaUmaVez) {
  const auto r = myrkol({"--novo-jogo", "--semente", "3", "--trilhas", "--ticks", "1"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  EXPECT_EQ(r.erro, "");
  EXPECT_EQ(fixture::linhas(r.saida).back(), "1 ticks: GameTime 0 -> 1");
}

TEST_F(JogoPeloPrograma, PreferenciasDaExecucao) {
  auto r = myrkol({"--novo-jogo", "--sair-apos-ms", "0", "--preferencias", "p.json"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  EXPECT_EQ(fixture::linhas(r.saida).back(), "preferences saved to p.json");
  EXPECT_TRUE(fs::exists(raiz() / "p.json"));
  fs::remove(raiz() / "p.json");
  r = myrkol(
      {"--novo-jogo", "--sair-apos-ms", "0", "--preferencias", "p.json", "--sem-preferencias"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  EXPECT_EQ(r.saida.find("preferences"), std::string::npos) << r.saida;
  EXPECT_FALSE(fs::exists(raiz() / "p.json"));
}

// Under a real X server: the program's opening screens and then the game, driven by xdotool as a
// player would (Space closes the title, Space the credits, F picks the full game), the game
// captured after its time.
class JanelaXJogo : public JogoPeloPrograma {};

TEST_F(JanelaXJogo, AberturaEJogoPorXdotool) {
  if (std::getenv("MYRKOL_TESTE_X") == nullptr) GTEST_SKIP() << "not under xvfb-run";
  fixture::ProcessoFilho p = processo(
      {"--sair-apos-ms", "3000", "--capturar-janela", "jogo.png", "--sem-preferencias"}, "x11");
  std::string comando = "\"$0\"";
  for (std::size_t i = 0; i < p.argumentos.size(); ++i)
    comando += " \"${" + std::to_string(i + 1) + "}\"";
  const std::string roteiro =
      comando +
      " & programa=$!\n"
      "janela=$(xdotool search --sync --limit 1 --name '^Myrkol')\n"
      "xdotool windowfocus --sync \"$janela\" 2>/dev/null || true\n"
      "for tecla in space space f; do sleep 0.3; xdotool key \"$tecla\"; done\n"
      "wait \"$programa\"\n";
  std::vector<std::string> argumentos{"-c", roteiro, p.programa.string()};
  argumentos.insert(argumentos.end(), p.argumentos.begin(), p.argumentos.end());
  p.programa = "/bin/sh";
  p.argumentos = std::move(argumentos);
  const auto r = fixture::executar(p);
  ASSERT_EQ(r.codigo, 0) << r.erro << r.saida;
  const Linhas linhas = fixture::linhas(r.saida);
  const auto escolha = std::ranges::find(linhas, "Select a Game: Completo");
  ASSERT_NE(escolha, linhas.end()) << r.saida;
  EXPECT_TRUE(std::any_of(escolha, linhas.end(), [](const std::string& l) {
    return l.starts_with("game: ") &&
           l.ends_with("(Shift+0 pause, Shift+1..4 speed, Ctrl+G AutoTrack)");
  })) << r.saida;
  EXPECT_TRUE(linhas.back().starts_with("leaving: GameTime = ")) << r.saida;

  // The strip's icons, the edit window's title bar and frame, and the yellow ant on its tiles in
  // the middle of the view.
  const auto imagem = png(raiz() / "jogo.png");
  ASSERT_EQ(imagem.largura, 640u);
  // The game screen lies below the menu row and its bottom line.
  const int yb = nlohmann::json::parse(fixture::dado_distribuido("barra_menus.json"))
                     .at("altura_barra")
                     .get<int>() +
                 1;
  ASSERT_EQ(imagem.altura, 442u + static_cast<unsigned>(yb));
  const auto paleta = [] {
    std::vector<engine::formats::png::Rgb> cores;
    const auto json = nlohmann::json::parse(fixture::dado_distribuido("paleta.json"));
    for (const auto& c : json.at("cores"))
      cores.push_back(*engine::core::paleta::ler_cor(c.get<std::string>()));
    return cores;
  }();
  const auto tela = nlohmann::json::parse(fixture::dado_distribuido("tela_jogo.json"));
  const auto& m = tela.at("edicao").at("moldura");
  const int x0 = m.at("externo")[0], y0 = int{m.at("externo")[1]} + yb;
  const int esp = m.at("espessura"), alto = m.at("altura_titulo");
  EXPECT_EQ(imagem.pixel(static_cast<std::size_t>(x0), static_cast<std::size_t>(y0 + 40)),
            paleta[m.at("cor_linha").get<std::size_t>()]);
  EXPECT_EQ(imagem.pixel(static_cast<std::size_t>(x0 + 60),
                         static_cast<std::size_t>(y0 + esp + alto / 2)),
            paleta[m.at("cor_titulo").get<std::size_t>()]);
  // The strip's first icon is not the screen's background.
  EXPECT_NE(imagem.pixel(5, 5 + static_cast<std::size_t>(yb)),
            paleta[tela.at("fundo").get<std::size_t>()]);
  const auto& area = tela.at("edicao").at("area_na_tela");
  const int ax = area[0], ay = int{area[1]} + yb;
  const auto amarelo = paleta[11];
  bool achou = false;
  for (int y = ay + 7 * 16; y < ay + 11 * 16 && !achou; ++y)
    for (int x = ax + 10 * 16; x < ax + 15 * 16 && !achou; ++x)
      achou = imagem.pixel(static_cast<std::size_t>(x), static_cast<std::size_t>(y)) == amarelo;
  EXPECT_TRUE(achou);
}

}  // namespace

namespace {

// Each dialog the automation opens, over a new game and captured at once, equals its committed
// picture; a scripted Escape closes the questions and leaves the game's own picture.
TEST_F(JogoPeloPrograma, DialogosPorOpcaoCapturados) {
  const std::vector<std::string> jogo{
      "--novo-jogo", "--tipo",         "completo", "--semente",
      "1",           "--sair-apos-ms", "0",        "--sem-preferencias"};
  const auto capturar = [&](const std::vector<std::string>& mais, const std::string& nome) {
    auto args = jogo;
    args.insert(args.end(), mais.begin(), mais.end());
    args.insert(args.end(), {"--capturar-janela", nome + ".png"});
    const auto r = myrkol(args);
    EXPECT_EQ(r.codigo, 0) << r.erro;
    return png(raiz() / (nome + ".png"));
  };
  const auto sem_dialogo = capturar({}, "jogo");
  struct Caso {
    std::vector<std::string> args;
    std::string dourado;
  };
  for (const Caso& c :
       {Caso{{"--dialogo", "salvo"}, "jogo_caixa_salvo"},
        Caso{{"--dialogo", "sair"}, "jogo_caixa_sair"},
        Caso{{"--dialogo", "pergunta"}, "jogo_caixa_carregar"},
        Caso{{"--dialogo", "sobre"}, "jogo_sobre"}, Caso{{"--dialogo", "status"}, "jogo_status"},
        Caso{{"--menu", "barra@0,1"}, "jogo_barra_menu_aberto"}}) {
    const auto imagem = capturar(c.args, c.dourado);
    EXPECT_EQ(fixture::diferenca_do_dourado(imagem, c.dourado), std::nullopt) << c.dourado;
    EXPECT_NE(imagem.pixels, sem_dialogo.pixels) << c.dourado;
  }
  // The file dialog shows the temporary folder's path: no committed picture.
  EXPECT_NE(capturar({"--dialogo", "load"}, "load").pixels, sem_dialogo.pixels);
  for (const char* d : {"sair", "pergunta", "salvo"}) {
    const auto fechada = capturar({"--dialogo", d, "--tecla-dialogo", "Escape"}, "fechada");
    EXPECT_EQ(fechada.pixels, sem_dialogo.pixels) << d;
  }
}

// Save As with a name in a missing folder, over an existing save and over a read-only one: each
// shows its message in the dialog and writes nothing; No leaves the existing save as it was.
TEST_F(JogoPeloPrograma, SalvarComoNaoEscreveSemPerguntar) {
  fs::create_directories(raiz() / "saves");
  const std::string antigo = "old bytes";
  std::ofstream(raiz() / "saves" / "OLD.MYK") << antigo;
  std::ofstream(raiz() / "saves" / "RO.MYK") << antigo;
  fs::permissions(raiz() / "saves" / "RO.MYK",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::vector<std::string> jogo{"--novo-jogo",    "--semente",  "1",
                                      "--sair-apos-ms", "0",          "--sem-preferencias",
                                      "--dialogo",      "salvar_como"};
  const auto salvar_como = [&](const std::string& nome, const std::vector<std::string>& mais) {
    auto args = jogo;
    args.insert(args.end(), {"--digitar-dialogo", nome, "--tecla-dialogo", "Return"});
    args.insert(args.end(), mais.begin(), mais.end());
    args.insert(args.end(), {"--capturar-janela", "c.png"});
    const auto r = myrkol(args);
    EXPECT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(r.saida.find("Saved correctly"), std::string::npos) << r.saida;
    return png(raiz() / "c.png");
  };
  const auto so_dialogo = salvar_como("", {});
  for (const std::string nome : {"nao_ha/NOVO.MYK", "saves/OLD.MYK", "saves/RO.MYK"}) {
    const auto imagem = salvar_como(nome, {});
    EXPECT_NE(imagem.pixels, so_dialogo.pixels) << nome;
  }
  salvar_como("saves/OLD.MYK", {"--tecla-dialogo", "N"});
  EXPECT_FALSE(fs::exists(raiz() / "nao_ha"));
  EXPECT_EQ(fixture::ler_texto(raiz() / "saves" / "OLD.MYK"), antigo);
  EXPECT_EQ(fixture::ler_texto(raiz() / "saves" / "RO.MYK"), antigo);
}

}  // namespace
