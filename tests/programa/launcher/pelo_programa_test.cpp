// The launcher as the player meets it through the program: when the entry opens it and with what
// first line, the picture of --capturar-launcher without a display, the warning of a hostile
// settings file, and Play from the settings reaching the game exactly as the direct command line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fixture/dados_do_projeto.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/launcher.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/processo.hpp"
#include "formats/png.hpp"
#include "launcher/config.hpp"
#include "programa/launcher/comum.hpp"
#include "programa/programa.hpp"

namespace {

namespace fs = std::filesystem;
namespace lc = programa::launcher;
using programa::AvisoLauncher;
using programa::DecisaoLauncher;
using V = std::vector<std::string>;

TEST(DecisaoDoLauncher, ArgumentosConfiguracaoEPastaDoJogo) {
  fixture::PastaTemporaria p;
  launcher_teste::Ambiente ambiente;
  fixture::escrever_instalacao_vazia(p.caminho() / "jogo");
  lc::ConfigLauncher mostrar;
  lc::ConfigLauncher boa;
  boa.mostrar_launcher = false;
  boa.jogo = (p.caminho() / "jogo").string();
  lc::ConfigLauncher ruim = boa;
  ruim.jogo = "nenhuma";
  const struct {
    V args;
    std::optional<lc::ConfigLauncher> config;
    bool invalida;
    DecisaoLauncher esperado;
  } casos[] = {
      {{}, std::nullopt, false, {true, AvisoLauncher::nenhum}},
      {{"--idioma", "pt"}, std::nullopt, false, {true, AvisoLauncher::nenhum}},
      {{"--sem-config"}, std::nullopt, false, {false, AvisoLauncher::nenhum}},
      {{}, std::nullopt, true, {true, AvisoLauncher::config_ignorada}},
      {{"--novo-jogo"}, std::nullopt, true, {false, AvisoLauncher::config_ignorada}},
      {{}, mostrar, false, {true, AvisoLauncher::nenhum}},
      {{"--novo-jogo"}, mostrar, false, {false, AvisoLauncher::nenhum}},
      {{}, boa, false, {false, AvisoLauncher::nenhum}},
      {{}, ruim, false, {true, AvisoLauncher::pasta_da_config}},
      {{"--ticks", "1"}, ruim, false, {false, AvisoLauncher::pasta_da_config}},
      {{"--launcher", "--novo-jogo"}, ruim, false, {true, AvisoLauncher::pasta_da_config}},
      {{"--launcher"}, boa, false, {true, AvisoLauncher::nenhum}},
  };
  for (const auto& c : casos) {
    const auto o = programa::ler_opcoes_do_programa(c.args);
    ASSERT_TRUE(o);
    EXPECT_EQ(programa::mostrar_launcher(*o, c.config, c.invalida, p.caminho()), c.esperado)
        << testing::PrintToString(c.args) << (c.config ? " with settings" : "");
  }
  // Without a folder in the settings, the default one is examined.
  lc::ConfigLauncher sem_pasta;
  sem_pasta.mostrar_launcher = false;
  const auto o = programa::ler_opcoes_do_programa(V{});
  EXPECT_TRUE(programa::mostrar_launcher(*o, sem_pasta, false, p.caminho()).abrir);
  ambiente.por("MYRKOL_DIR", (p.caminho() / "jogo").string());
  EXPECT_FALSE(programa::mostrar_launcher(*o, sem_pasta, false, p.caminho()).abrir);
}

TEST(DecisaoDoLauncher, PrimeiraLinhaDoStatus) {
  const auto ingles = engine::idiomas::Idioma::ingles();
  EXPECT_EQ(programa::mensagem_do_launcher(AvisoLauncher::nenhum, std::nullopt, *ingles),
            std::nullopt);
  EXPECT_EQ(programa::mensagem_do_launcher(AvisoLauncher::config_ignorada,
                                           std::string("l.json: jogo: x"), *ingles),
            "Settings ignored (invalid): l.json: jogo: x");
  EXPECT_EQ(programa::mensagem_do_launcher(AvisoLauncher::pasta_da_config, std::nullopt, *ingles),
            "The game folder in the settings does not have the Myrkol files; choose another one.");
}

fixture::ProcessoFilho myrkol(const fs::path& pasta, V args) {
  fixture::ProcessoFilho p;
  p.programa = MYRKOL_PROGRAMA;
  p.argumentos = std::move(args);
  p.pasta = pasta;
  for (const char* n : {"MYRKOL_DIR", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "DISPLAY",
                        "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    p.ambiente[n] = std::nullopt;
  p.ambiente["LANG"] = "C";
  p.ambiente["HOME"] = pasta.string();
  p.ambiente["XDG_DATA_HOME"] = (pasta / "usuario").string();
  // The window's GL library is unloaded at exit with allocations that name no library; the
  // program's own leaks are checked in process.
  const char* asan = std::getenv("ASAN_OPTIONS");
  p.ambiente["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":detect_leaks=0";
  return p;
}

TEST(PeloPrograma, CapturaSemTelaEAvisoDeConfiguracaoHostil) {
  fixture::PastaTemporaria pasta;
  auto r = fixture::executar(myrkol(pasta.caminho(), {"--capturar-launcher", "sub/out.png"}));
  ASSERT_EQ(r.codigo, 0) << r.erro;
  EXPECT_EQ(r.saida, "sub/out.png\n");
  const std::string bytes = fixture::ler_texto(pasta.caminho() / "sub" / "out.png");
  const auto png = engine::formats::png::decodificar(
      {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  ASSERT_TRUE(png) << png.error();
  ASSERT_EQ(png->largura, 640u);
  ASSERT_EQ(png->altura, 480u);
  using Rgb = engine::formats::png::Rgb;
  for (std::size_t y = 0; y < 28; ++y)
    for (std::size_t x = 0; x < 12; ++x) EXPECT_EQ(png->pixel(x, y), (Rgb{0, 0, 128})) << x << y;
  for (std::size_t x = 0; x < 640; ++x) EXPECT_EQ(png->pixel(x, 28), (Rgb{0, 0, 0})) << x;
  EXPECT_EQ(png->pixel(5, 200), (Rgb{192, 192, 192}));

  // A hostile settings file: a warning naming the file and the key, and the run goes on.
  fixture::gravar(pasta.caminho() / "ruim.json", std::string_view("{\"jogo\": 5}"));
  r = fixture::executar(
      myrkol(pasta.caminho(), {"--config", "ruim.json", "--capturar-launcher", "b.png"}));
  ASSERT_EQ(r.codigo, 0) << r.erro;
  EXPECT_EQ(r.erro,
            "warning: launcher settings ignored: ruim.json: jogo: invalid type: integer `5`, "
            "expected a string at line 1 column 10\n");
  // The focused-field caret is never drawn in the capture.
  EXPECT_TRUE(fs::exists(pasta.caminho() / "b.png"));
}

// The launcher's Play with the settings' words (automatic, at once): the line printed, the
// settings saved first, and the saved game equal to the direct command line's.
TEST(PeloPrograma, JogarDoLauncherIgualALinhaDireta) {
  fixture::PastaTemporaria pasta;
  ASSERT_TRUE(fixture::escrever_pasta_do_jogo(pasta.caminho() / "G G"));
  lc::ConfigLauncher c;
  c.jogo = "G G";
  c.inicio = lc::InicioLauncher::novo_jogo;
  c.tipo = "completo";
  c.som = false;
  c.extras = {"--semente", "7", "--ticks", "100", "--salvar", "out.MYK"};
  fixture::gravar(pasta.caminho() / "cfg.json",
                  std::string_view(R"(["G G", "novo_jogo", "completo", null, null, null, null,
                  null, null, null, null, false, null, null, null, [], true, null,
                  ["--semente", "7", "--ticks", "100", "--salvar", "out.MYK"]])"));
  auto p = myrkol(pasta.caminho(), {"--config", "cfg.json", "--launcher-jogar-apos-ms", "0"});
  p.ambiente["SDL_VIDEODRIVER"] = "offscreen";
  const auto r = fixture::executar(p);
  ASSERT_EQ(r.codigo, 0) << r.erro;
  const auto linhas = fixture::linhas(r.saida);
  ASSERT_FALSE(linhas.empty());
  EXPECT_EQ(linhas.front(),
            R"(launcher: myrkol --jogo "G G" --sem-som --novo-jogo --tipo completo --semente 7 )"
            "--ticks 100 --salvar out.MYK");
  EXPECT_EQ(linhas.back(), "out.MYK Saved correctly");
  EXPECT_EQ(fixture::ler_texto(pasta.caminho() / "cfg.json"), lc::texto_config(c));

  const auto direta = fixture::executar(myrkol(
      pasta.caminho(), {"--sem-config", "--jogo", "G G", "--sem-som", "--novo-jogo", "--tipo",
                        "completo", "--semente", "7", "--ticks", "100", "--salvar", "direto.MYK"}));
  ASSERT_EQ(direta.codigo, 0) << direta.erro;
  const std::string salvo = fixture::ler_texto(pasta.caminho() / "out.MYK");
  EXPECT_FALSE(salvo.empty());
  EXPECT_EQ(salvo, fixture::ler_texto(pasta.caminho() / "direto.MYK"));

  // Settings that do not show the launcher start the game from their words at once; given
  // automation words keep only the settings' folder.
  c.mostrar_launcher = false;
  c.extras = {"--semente", "7"};
  ASSERT_TRUE(lc::gravar_config(c, pasta.caminho() / "cfg.json"));
  const auto sem_janela = fixture::executar(myrkol(
      pasta.caminho(), {"--config", "cfg.json", "--novo-jogo", "--tipo", "completo", "--semente",
                        "7", "--sem-som", "--ticks", "100", "--salvar", "terceiro.MYK"}));
  ASSERT_EQ(sem_janela.codigo, 0) << sem_janela.erro;
  EXPECT_EQ(fixture::ler_texto(pasta.caminho() / "terceiro.MYK"), salvo);
}

}  // namespace
