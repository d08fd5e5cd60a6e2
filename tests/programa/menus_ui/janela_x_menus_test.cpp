// Under a real X server, the running game in its emulated frame driven through SDL's own event
// queue: the menu bar's About box, the status window and the load and quit questions, each
// captured from the window and compared with its golden picture.

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fixture/dourados_png.hpp"
#include "programa/sessao/apoio.hpp"
#include "sessao/dialogos.hpp"

namespace {

namespace bm = engine::core::barra_menus;
namespace ps = programa::sessao;
using apoio::Roteiro;
using programa::sessao::Sessao;
using C = bm::ComandoMenu;

// One run of the loop in the frame over `r`; the window's capture is compared with `dourado`
// unless none is given. The log is returned.
std::string rodar(Sessao& s, Roteiro& r, const char* dourado, std::uint64_t ms = 200) {
  auto o = apoio::opcoes(ms);
  o.video.moldura_windows31 = true;
  return apoio::rodar_capturado(s, r, o, dourado);
}

TEST(JanelaXMenus, SobreEStatusPelaBarra) {
  if (std::getenv("MYRKOL_TESTE_X") == nullptr) GTEST_SKIP() << "not under xvfb-run";
  {
    Sessao s = apoio::sessao();
    Roteiro r;
    apoio::pelo_menu(s, r, C::Sobre);
    const auto saida = rodar(s, r, "janela_x_sobre");
    EXPECT_NE(saida.find("menu: Sobre\n"), std::string::npos) << saida;
    EXPECT_TRUE(s.barra.sobre);
    EXPECT_NE(s.partida.estado.GamePaused, 0);
  }
  {
    Sessao s = apoio::sessao();
    s.partida.definir_pausa(true);
    Roteiro r;
    apoio::pelo_menu(s, r, C::Status);
    const auto saida = rodar(s, r, "janela_x_status");
    EXPECT_NE(saida.find("menu: Status\n"), std::string::npos) << saida;
    EXPECT_TRUE(s.barra.status_aberto);
    // Escape closes the status window.
    Roteiro fechar;
    fechar.em(0, apoio::tecla(SDLK_ESCAPE));
    rodar(s, fechar, nullptr, 50);
    EXPECT_FALSE(s.barra.status_aberto);
  }
}

// Load with unsaved changes and Quit ask their questions in message boxes; Escape closes each
// and the game goes on.
TEST(JanelaXMenus, PerguntasDeCarregarESair) {
  if (std::getenv("MYRKOL_TESTE_X") == nullptr) GTEST_SKIP() << "not under xvfb-run";
  const struct {
    C comando;
    ps::EstadoDialogo pergunta;
    const char* dourado;
  } casos[] = {
      {C::Carregar, ps::PERGUNTA_CARREGAR, "janela_x_pergunta_carregar"},
      {C::Sair, ps::PERGUNTA_SAIR, "janela_x_pergunta_sair"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.dourado);
    Sessao s = apoio::sessao();
    s.partida.definir_pausa(true);
    s.partida.estado.alterado = true;
    Roteiro r;
    apoio::pelo_menu(s, r, c.comando);
    rodar(s, r, c.dourado);
    EXPECT_EQ(s.dialogo, c.pergunta);
    Roteiro escape;
    escape.em(0, apoio::tecla(SDLK_ESCAPE));
    const auto saida = rodar(s, escape, nullptr, 50);
    EXPECT_EQ(s.dialogo, ps::SEM_DIALOGO);
    EXPECT_NE(saida.find("leaving: "), std::string::npos) << saida;
  }
}

}  // namespace
