// Mouse clicks on the edit view, the map window and the strip's controls, through SDL events
// routed by the main loop on an injected clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/janelas/janelas.hpp"
#include "sessao/acoes_janelas.hpp"
#include "programa/sessao/apoio.hpp"

namespace {

using apoio::apertar;
using apoio::linhas_com;
using apoio::Roteiro;
using apoio::soltar;
using programa::sessao::Sessao;
namespace jn = engine::core::janelas;

// The single-click wait: 55 ms a tickcount, 6 tickcounts.
constexpr std::int64_t ESPERA = 330;

struct Cena {
  Sessao s = apoio::sessao();
  Roteiro r;
  std::pair<std::int32_t, std::int32_t> p;
  Cena() {
    apoio::vista_em(s, 0, 0);
    p = apoio::ponto_da_celula(s, 12, 4);
  }
  std::vector<std::string> cliques(std::uint64_t ms = 600) {
    return linhas_com(apoio::rodar(s, r, ms), "");
  }
};

std::vector<std::string> so_cliques(const std::vector<std::string>& linhas) {
  std::vector<std::string> r;
  for (const auto& l : linhas)
    if (l.find(" click at ") != std::string::npos) r.push_back(l);
  return r;
}

// One line a click: a double press at once, a single press once its wait has passed, held or
// released or with Shift; a double press drops the pending single one.
TEST(CliquesNoMapa, DuploSimplesSeguradoEComShift) {
  struct Caso {
    const char* nome;
    std::function<void(Cena&)> montar;
    std::vector<std::string> esperado;
  };
  const std::vector<Caso> casos{
      {"double",
       [](Cena& c) { c.r.em(0, apertar(c.p.first, c.p.second, 2)).em(10, soltar(c.p.first, c.p.second)); },
       {"double click at (12, 4), plane 1: Ordem"}},
      {"held",
       [](Cena& c) { c.r.em(0, apertar(c.p.first, c.p.second)); },
       {"single click at (12, 4), plane 1 holding: Ordem"}},
      {"released",
       [](Cena& c) { c.r.em(0, apertar(c.p.first, c.p.second)).em(50, soltar(c.p.first, c.p.second)); },
       {"single click at (12, 4), plane 1: Ordem"}},
      {"shift",
       [](Cena& c) {
         c.r.teclas.insert(SDL_SCANCODE_LSHIFT);
         c.r.em(0, apertar(c.p.first, c.p.second));
       },
       {"single click at (12, 4), plane 1: Ordem"}},
      {"double drops the single",
       [](Cena& c) {
         c.r.em(0, apertar(c.p.first, c.p.second))
             .em(20, soltar(c.p.first, c.p.second))
             .em(60, apertar(c.p.first, c.p.second, 2))
             .em(70, soltar(c.p.first, c.p.second));
       },
       {"double click at (12, 4), plane 1: Ordem"}},
  };
  for (const Caso& caso : casos) {
    Cena c;
    caso.montar(c);
    EXPECT_EQ(so_cliques(c.cliques(ESPERA + 200)), caso.esperado) << caso.nome;
    EXPECT_FALSE(c.s.clique_segurado) << caso.nome;
  }
}

// A held press on the yellow ant gives MenuAmarela: the young queen's menu opens where the button
// went down, plus its offset; once her nest is started, the ant's menu.
TEST(CliquesNoMapa, MenuDaAmarelaNoPontoDoAperto) {
  for (const std::int16_t ninho : {std::int16_t{0}, std::int16_t{1}}) {
    Cena c;
    auto& a = c.s.partida.estado.amarela;
    ASSERT_EQ(a.MeType, 64);
    a.MeNestStarted = ninho;
    apoio::vista_em(c.s, a.MeLocX - 5, a.MeLocY - 5);
    const auto [x, y] = apoio::ponto_da_celula(c.s, a.MeLocX, a.MeLocY);
    c.r.em(0, apertar(x, y));
    const auto linhas = so_cliques(c.cliques());
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_TRUE(linhas[0].ends_with("holding: MenuAmarela")) << linhas[0];
    ASSERT_TRUE(c.s.popup);
    const auto& menus = c.s.menus;
    const auto& menu = ninho == 0 ? menus.rainha : menus.formiga;
    EXPECT_EQ(c.s.popup->menu.janela, menu.janela);
    EXPECT_FALSE(c.s.popup->icone);
    const auto d = menus.deslocamento_de(menu);
    EXPECT_EQ(c.s.popup->menu.retangulo_externo.x0, x + d[0]);
    EXPECT_EQ(c.s.popup->menu.retangulo_externo.y0, y + d[1]);
  }
}

// Ctrl and a press on a user button open the icon menu at the button's x and the configured y,
// whatever the button.
TEST(CliquesNoMapa, MenuDeIconesNaAlturaConfigurada) {
  for (const std::size_t i : {std::size_t{0}, std::size_t{2}}) {
    Cena c;
    const auto& nomes = c.s.partida.config.botoes_usuario.objetos;
    ASSERT_GT(nomes.size(), i);
    const auto b = apoio::objeto_da_faixa(c.s, nomes[i]);
    c.r.teclas.insert(SDL_SCANCODE_LCTRL);
    c.r.em(0, apertar(b.x0 + 2, b.y0 + 2)).em(20, soltar(-50, -50));
    c.cliques(100);
    // The release far away chose nothing, and closed it; open it again to look at it.
    EXPECT_FALSE(c.s.popup);
    ASSERT_TRUE(programa::sessao::clique_em_controle(c.s, b.x0 + 2, b.y0 + 2));
    const auto& d = c.s.menus.deslocamento_icones;
    EXPECT_EQ(c.s.popup->menu.retangulo_externo.y0, d[1]);
    EXPECT_EQ(c.s.popup->menu.retangulo_externo.x0, b.x0 + d[0]);
    EXPECT_EQ(c.s.popup->icone, nomes[i]);
  }
}

// On the map window: a Shift double click commands the yellow ant in a quick game; a plain double
// click centres the edit view on the cell and raises the edit window, a single one only centres.
TEST(CliquesNoMapa, JanelaDoMapa) {
  for (const Uint8 cliques : {Uint8{1}, Uint8{2}}) {
    Sessao s = apoio::sessao(apoio::novo_jogo(1, 3));
    // AutoTrack would bring the view back to the yellow ant at the next tick.
    s.partida.estado.OptionStates[0] = 0;
    programa::sessao::mostrar_mapa(s);
    const auto area = s.janelas.area_mapa(s.hub());
    ASSERT_TRUE(area);
    // Cell (40, 30) of the surface, 4 pixels a cell.
    const std::int32_t x = area->x0 + 40 * 4 + 1, y = area->y0 + 30 * 4 + 1;
    Roteiro r;
    r.em(0, apertar(x, y, cliques)).em(10, soltar(x, y));
    r.teclas.insert(SDL_SCANCODE_LSHIFT);
    const auto shift = linhas_com(apoio::rodar(s, r, 60), "Shift+");
    if (cliques == 2) {
      ASSERT_EQ(shift.size(), 1u);
      EXPECT_TRUE(shift[0].starts_with("Shift+double click on the map at (40, 30), plane 1: "))
          << shift[0];
    }
    ASSERT_EQ(s.janelas.gerenciador.janelas.back().id, s.janelas.id_do_tipo(jn::kMapa));

    Roteiro sem;
    sem.em(0, apertar(x, y, cliques)).em(10, soltar(x, y));
    const auto saida = apoio::rodar(s, sem, 60);
    EXPECT_TRUE(linhas_com(saida, "Shift+").empty());
    // Centred along a line, the shorter axis a cell short.
    EXPECT_EQ(s.partida.vista.x, 40 - 25 / 2);
    EXPECT_EQ(s.partida.vista.y, 22);
    EXPECT_EQ(s.janelas.gerenciador.janelas.back().id == 0, cliques == 2);
  }
}

}  // namespace
