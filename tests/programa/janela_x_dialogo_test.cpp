// Under a real X server, the file dialog through the program, the player's events pushed into
// SDL's queue: Load Game on the opening chooser, and Save As from a running game's menu bar with
// the names it refuses. Both work in one fixed absolute folder, so that the dialog's path label
// reads the same on every machine.

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fixture/dialogos.hpp"
#include "fixture/dourados_png.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/pasta_telas.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/processo.hpp"
#include "programa/jogo.hpp"
#include "programa/sessao/apoio.hpp"
#include "sessao/dialogos.hpp"

namespace {

namespace fs = std::filesystem;
namespace dg = engine::core::dialogos;
namespace ps = programa::sessao;
using C = engine::core::barra_menus::ComandoMenu;

// saves/ of the fixed folder: QUICK1.MYK, FULL1.MYK, SOMENTE.MYK of mode 0444 and a subfolder.
struct PastaFixa {
  fs::path raiz{"/tmp/myrkol-dialogo-x"};
  PastaFixa() {
    fs::remove_all(raiz);
    const auto r = fixture::escrever_saves(raiz);
    EXPECT_TRUE(r) << (r ? "" : r.error());
    fs::create_directory(saves() / "partidas");
    fs::copy_file(saves() / "FULL1.MYK", saves() / "SOMENTE.MYK");
    fs::permissions(saves() / "SOMENTE.MYK", fs::perms(0444));
  }
  ~PastaFixa() {
    std::error_code ec;
    fs::remove_all(raiz, ec);
  }
  PastaFixa(const PastaFixa&) = delete;
  PastaFixa& operator=(const PastaFixa&) = delete;
  fs::path saves() const { return raiz / "saves"; }
};

// Every entry under `pasta` with its permissions and, for a file, its bytes.
std::map<std::string, std::string> conteudo(const fs::path& pasta) {
  std::map<std::string, std::string> r;
  for (const auto& e : fs::recursive_directory_iterator(pasta)) {
    auto& v = r[fs::relative(e.path(), pasta).string()];
    v = std::to_string(static_cast<unsigned>(e.status().permissions())) + ":";
    if (e.is_regular_file()) v += fixture::ler_texto(e.path());
  }
  return r;
}

class JanelaXDialogo : public testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("MYRKOL_TESTE_X") == nullptr) GTEST_SKIP() << "not under xvfb-run";
    apoio::reter_video("x11");
    fixa_.emplace();
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // The program's opening run in the fixed folder, the chooser its only screen, over `eventos`;
  // its standard output's lines.
  std::vector<std::string> abertura(const std::vector<SDL_Event>& eventos,
                                    const std::optional<fs::path>& captura) {
    fixture::PastaTemporaria pasta;
    EXPECT_TRUE(fixture::escrever_pasta_do_jogo(pasta.caminho() / "jogo"));
    fixture::dados_com_telas(pasta.caminho() / "dados", fixture::kTelaDeEscolha);
    programa::Opcoes o;
    o.jogo = pasta.caminho() / "jogo";
    o.dados = pasta.caminho() / "dados";
    o.mods = pasta.caminho() / "mods";
    o.sem_preferencias = true;
    o.sair_apos_ms = 400;  // each loop's own time
    o.capturar_janela = captura;
    for (SDL_Event e : eventos) EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    const fs::path antes = fs::current_path();
    fs::current_path(fixa_->saves());
    testing::internal::CaptureStdout();
    const auto r = programa::iniciar_jogo(o, std::chrono::system_clock::now());
    auto linhas = fixture::linhas(testing::internal::GetCapturedStdout());
    fs::current_path(antes);
    EXPECT_TRUE(r) << r.error();
    return linhas;
  }

  std::optional<PastaFixa> fixa_;
};

// L opens the dialog in the working folder over the screen, with no chooser under it (window
// points: no frame, the picture at scale 1); a typed name and Return load that save; Escape gives
// the chooser back as it was.
TEST_F(JanelaXDialogo, CarregarPeloEscolhedor) {
  fixture::PastaTemporaria capturas;
  const auto l = apoio::tecla(SDLK_l);
  // Dragged down by its title bar, the dialog no longer covers where the chooser stands.
  (void)abertura({l, apoio::apertar(320, 112), apoio::mover(320, 222, SDL_BUTTON_LMASK),
                  apoio::soltar(320, 222)},
                 capturas.caminho() / "dialogo.png");
  const auto dialogo = fixture::png_do_arquivo(capturas.caminho() / "dialogo.png");
  ASSERT_TRUE(dialogo) << dialogo.error();
  EXPECT_EQ(fixture::diferenca_do_dourado(*dialogo, "janela_x_dialogo_carregar"), std::nullopt);

  const auto linhas = abertura({l, apoio::texto("quick1"), apoio::tecla(SDLK_RETURN)}, {});
  EXPECT_NE(std::ranges::find(linhas, "Select a Game: Load Game ./QUICK1.MYK"), linhas.end())
      << testing::PrintToString(linhas);

  (void)abertura({}, capturas.caminho() / "escolha.png");
  (void)abertura({l, apoio::tecla(SDLK_ESCAPE)}, capturas.caminho() / "escape.png");
  const auto escolha = fixture::png_do_arquivo(capturas.caminho() / "escolha.png");
  const auto escape = fixture::png_do_arquivo(capturas.caminho() / "escape.png");
  ASSERT_TRUE(escolha && escape);
  EXPECT_EQ(escape->pixels, escolha->pixels);
  EXPECT_NE(escape->pixels, dialogo->pixels);
}

// Save As from the menu bar in the fixed folder: a name in a missing folder, an existing save and
// a read-only one each get their message over the dialog; Escape goes back to the dialog, and
// nothing in the folder is written or changed.
TEST_F(JanelaXDialogo, SalvarComoRecusaSemGravar) {
  const std::string pasta = fixa_->saves().string();
  const struct {
    const char* nome;
    std::string aviso;
    const char* dourado;
  } casos[] = {
      {"nada/x", pasta + "/nada: folder not found", nullptr},
      {"QUICK1", "QUICK1.MYK already exists. Replace it?", "janela_x_dialogo_substituir"},
      {"SOMENTE", "SOMENTE.MYK: the file is read-only", nullptr},
  };
  const auto antes = conteudo(fixa_->saves());
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    ps::Sessao s = apoio::sessao();
    s.partida.definir_pausa(true);
    s.caminho_save = fixa_->saves() / "FULL1.MYK";
    apoio::Roteiro r;
    apoio::pelo_menu(s, r, C::SalvarComo);
    r.em(60, apoio::texto(c.nome)).em(80, apoio::tecla(SDLK_RETURN));
    auto o = apoio::opcoes(200);
    o.video.moldura_windows31 = true;
    (void)apoio::rodar_capturado(s, r, o, c.dourado);
    ASSERT_EQ(s.dialogo, ps::SALVAR_COMO);
    const auto* d = std::get_if<dg::DialogoArquivo>(&s.conteudo_dialogo);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->pasta_atual, fixa_->saves());
    ASSERT_TRUE(d->aviso);
    EXPECT_EQ(d->aviso->caixa.linhas, std::vector<std::string>{c.aviso});

    // Escape answers the box's last button: "No" to the question, OK to the others.
    apoio::Roteiro nao;
    nao.em(0, apoio::tecla(SDLK_ESCAPE));
    (void)apoio::rodar_capturado(s, nao, o, nullptr);
    EXPECT_EQ(s.dialogo, ps::SALVAR_COMO);
    ASSERT_NE(d = std::get_if<dg::DialogoArquivo>(&s.conteudo_dialogo), nullptr);
    EXPECT_FALSE(d->aviso);
    EXPECT_EQ(conteudo(fixa_->saves()), antes);
  }
}

}  // namespace
