// The session's window actions through SDL events: window keys, a raise, a close by the system
// box, and the edit window's thumb with and without AutoTrack.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/janelas/janelas.hpp"
#include "programa/sessao/apoio.hpp"
#include "sessao/acoes_janelas.hpp"

namespace {

using apoio::apertar;
using apoio::Roteiro;
using apoio::tecla;
using programa::sessao::Sessao;
namespace jn = engine::core::janelas;
namespace gr = engine::core::gerenciador;

std::int16_t topo(const Sessao& s) {
  return s.janelas.gerenciador.janelas.back().id;
}

std::vector<std::string> janelas(const std::string& saida) {
  std::vector<std::string> r;
  for (auto& l : fixture::linhas(saida)) {
    if (l.starts_with("window active") || l.starts_with("window: 6")) continue;
    if (l.starts_with("window") || l.starts_with("edit window") || l.starts_with("Patch"))
      r.push_back(l);
  }
  return r;
}

// janelas.json's keys act on the top window and log the action's name; the edit window's
// maximize key does nothing while another window is on top.
TEST(AcoesJanelas, TeclasDeJanela) {
  struct Caso {
    const char* nome;
    bool mapa_no_topo;
    SDL_Event tecla;
    std::vector<std::string> linhas;
    bool maximizada;
  };
  Sessao base = apoio::sessao();
  const std::int16_t mapa = base.janelas.id_do_tipo(jn::kMapa);
  const std::vector<Caso> casos{
      {"close the top window",
       true,
       tecla(SDLK_F4, KMOD_LCTRL),
       {fmt::format("window {} closed", mapa), "window: FecharDeCima"},
       false},
      {"maximize with the map on top", true, tecla(SDLK_F10, KMOD_LSHIFT),
       {"window: MaximizarEdicao"}, false},
      {"maximize the edit window",
       false,
       tecla(SDLK_F10, KMOD_LSHIFT),
       {"window: MaximizarEdicao", "edit window: 39 × 25 view"},
       true},
  };
  for (const Caso& c : casos) {
    Sessao s = apoio::sessao();
    if (c.mapa_no_topo) programa::sessao::mostrar_mapa(s);
    Roteiro r;
    r.em(0, c.tecla);
    const auto saida = apoio::rodar(s, r, 30);
    EXPECT_EQ(janelas(saida), c.linhas) << c.nome << "\n" << saida;
    const auto* edicao = s.janelas.gerenciador.entrada(0);
    ASSERT_NE(edicao, nullptr);
    EXPECT_EQ(edicao->maximizada.has_value(), c.maximizada) << c.nome;
  }
}

// A press on a window below the top one only raises it; the yard window on top becomes the big
// window that takes the strip's clicks.
TEST(AcoesJanelas, ApertoLevantaAJanela) {
  Sessao s = apoio::sessao();
  const std::int16_t castas = s.janelas.id_do_tipo(jn::kQuintal);
  ASSERT_FALSE(s.quintal.ativa);
  const auto& g = s.janelas.gerenciador;
  const auto* e = g.entrada(castas);
  ASSERT_NE(e, nullptr);
  ASSERT_NE(topo(s), castas);
  // A visible point of the yard window, below the edit window.
  std::optional<std::pair<std::int32_t, std::int32_t>> ponto;
  for (std::int32_t y = e->retangulo.y0 + 4; y < e->retangulo.y1 && !ponto; y += 4)
    for (std::int32_t x = e->retangulo.x0 + 4; x < e->retangulo.x1 && !ponto; x += 4)
      if (g.janela_no_ponto(x, y) == castas) ponto = {x, y};
  ASSERT_TRUE(ponto);
  Roteiro r;
  r.em(0, apertar(ponto->first, ponto->second)).em(10, apoio::soltar(0, 300));
  const auto saida = apoio::rodar(s, r, 30);
  EXPECT_EQ(apoio::linhas_com(saida, "window 1"),
            std::vector<std::string>{fmt::format("window {} in front", castas)});
  EXPECT_EQ(topo(s), castas);
  EXPECT_TRUE(s.quintal.ativa);
}

// A double press on the yard window's system box closes it as the map window: the map window
// takes its place in the closed list, and the edit view goes to the surface.
TEST(AcoesJanelas, FecharOQuintalDeixaOMapaFechadoNoLugar) {
  Sessao s = apoio::sessao();
  auto& g = s.janelas.gerenciador;
  const std::int16_t quintal = s.janelas.id_do_tipo(jn::kQuintal);
  const std::int16_t mapa = s.janelas.id_do_tipo(jn::kMapa);
  ASSERT_TRUE(g.aberta(quintal));
  ASSERT_FALSE(g.aberta(mapa));
  s.partida.rolar_mapa(engine::navegacao::Acao::ninho_preto);
  ASSERT_EQ(s.partida.vista.plano, 2);
  g.trazer_para_frente(quintal);
  const auto lugar = g.entrada(quintal)->retangulo;
  const auto caixa = g.entrada(quintal)->partes().caixa;
  ASSERT_TRUE(caixa);
  Roteiro r;
  r.em(0, apertar(caixa->x0 + 2, caixa->y0 + 2, 2)).em(10, apoio::soltar(caixa->x0 + 2, caixa->y0 + 2));
  const auto saida = apoio::rodar(s, r, 30);
  EXPECT_EQ(janelas(saida), (std::vector<std::string>{"Patch: surface map (plane 1)",
                                                      fmt::format("window {} closed", mapa)}));
  EXPECT_FALSE(g.aberta(quintal));
  EXPECT_FALSE(g.aberta(mapa));
  ASSERT_FALSE(g.fechadas.empty());
  EXPECT_EQ(g.fechadas.back().id, mapa);
  EXPECT_EQ(g.fechadas.back().retangulo, lugar);
  EXPECT_EQ(s.partida.vista.plano, 1);
  EXPECT_FALSE(s.quintal.ativa);
}

// Dragging the edit window's thumb moves the view only with AutoTrack on; the release always
// sets it.
TEST(AcoesJanelas, PolegarSoComAutoTrack) {
  for (const std::int16_t auto_track : {std::int16_t{0}, std::int16_t{1}}) {
    Sessao s = apoio::sessao();
    s.partida.estado.OptionStates[0] = auto_track;
    apoio::vista_em(s, 0, 0);
    using T = gr::EventoGerenciador::Tipo;
    const auto movido = gr::EventoGerenciador::de(T::polegar_movido, 0, true, 20);
    EXPECT_EQ(programa::sessao::evento_de_janela(s, movido), programa::sessao::JANELA_FEITO);
    EXPECT_EQ(s.partida.vista.y, auto_track ? 20 : 0);
    const auto solto = gr::EventoGerenciador::de(T::polegar_solto, 0, false, 30);
    programa::sessao::evento_de_janela(s, solto);
    EXPECT_EQ(s.partida.vista.x, 30);
    EXPECT_EQ(s.partida.estado.vista_mapa.MapPnt.x, 30);
  }
}

// Line arrows answer their scroll code, so that a held arrow repeats it; pages answer done.
TEST(AcoesJanelas, RolagemDaJanelaDeEdicao) {
  using T = gr::EventoGerenciador::Tipo;
  struct Caso {
    T tipo;
    bool vertical;
    std::uint8_t codigo;
    std::int32_t dx, dy;
  };
  for (const Caso& c : {Caso{T::linha_antes, true, 0, 0, -1}, Caso{T::linha_depois, true, 1, 0, 1},
                        Caso{T::linha_antes, false, 2, -1, 0}, Caso{T::linha_depois, false, 3, 1, 0},
                        Caso{T::pagina_depois, false, 11, 0, 0}}) {
    Sessao s = apoio::sessao();
    apoio::vista_em(s, 30, 20);
    const auto r = programa::sessao::evento_de_janela(s, gr::EventoGerenciador::de(c.tipo, 0, c.vertical));
    EXPECT_EQ(r, c.codigo);
    if (c.codigo < 4) {
      EXPECT_EQ(s.partida.vista.x, 30 + c.dx);
      EXPECT_EQ(s.partida.vista.y, 20 + c.dy);
    } else {
      EXPECT_GT(s.partida.vista.x, 31);
    }
  }
}

}  // namespace
