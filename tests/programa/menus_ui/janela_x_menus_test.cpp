// Under a real X server, the running game in its emulated frame driven through SDL's own event
// queue: the menu bar's About box, the status window and the load and quit questions, each
// captured from the window and compared with its golden picture.

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "core/moldura_principal.hpp"
#include "fixture/dourados_png.hpp"
#include "menus_ui/jogo.hpp"
#include "programa/sessao/apoio.hpp"
#include "sessao/dialogos.hpp"

namespace {

namespace bm = engine::core::barra_menus;
namespace mu = programa::menus_ui;
namespace ps = programa::sessao;
using apoio::Roteiro;
using programa::sessao::Sessao;
using C = bm::ComandoMenu;

// The session in the emulated frame, as the loop installs it; the border's thickness.
std::int32_t emoldurar(Sessao& s) {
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
void pelo_menu(Sessao& s, Roteiro& r, C c, std::int64_t t = 0) {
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
  const auto layout = s.barra.dispor_menu(m, *fonte, mu::marcas_da_partida(s));
  const std::int32_t tx = b + (titulo.x0 + titulo.x1) / 2, ty = b + (titulo.y0 + titulo.y1) / 2;
  const std::int32_t ix = b + layout.retangulo.x0 + 8;
  const std::int32_t iy =
      b + layout.retangulo.y0 + layout.linhas.at(i).first + layout.linhas.at(i).second / 2;
  r.em(t, apoio::apertar(tx, ty))
      .em(t + 20, apoio::mover(ix, iy, SDL_BUTTON_LMASK))
      .em(t + 40, apoio::soltar(ix, iy));
}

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
    pelo_menu(s, r, C::Sobre);
    const auto saida = rodar(s, r, "janela_x_sobre");
    EXPECT_NE(saida.find("menu: Sobre\n"), std::string::npos) << saida;
    EXPECT_TRUE(s.barra.sobre);
    EXPECT_NE(s.partida.estado.GamePaused, 0);
  }
  {
    Sessao s = apoio::sessao();
    s.partida.definir_pausa(true);
    Roteiro r;
    pelo_menu(s, r, C::Status);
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
    pelo_menu(s, r, c.comando);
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
