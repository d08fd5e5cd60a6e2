/*
 * Tests the window manager `Gerenciador` by calling it directly and comparing the events,
 * rectangles and z-order it gives back. The first tests try single operations, the `Zona` tests
 * fix the frame layout to the pixel and ask which part a point hits, and the scenarios at the end
 * play lists of mouse, key and command steps through `rodar`. Windows, menu, drag and closed
 * entries all live in the one manager a test or scenario creates, so the order of calls inside it
 * matters. Z-order is listed bottom first, and rectangles exclude their far edges.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/gerenciador/gerenciador.hpp"
#include "fixture/gerenciador.hpp"

namespace {

using namespace teste_janelas;
using gr::Bordas;
using gr::EventoGerenciador;
using gr::Gerenciador;
using gr::ModoArrasto;
using gr::Retangulo;
using gr::Zona;
using C = ms::ComandoSistema;
using T = EventoGerenciador::Tipo;
using P = gr::ParteBarra;

// The defaults fill what a test does not name: `ev(T::trazida, 2)` stands for window 2 with
// `vertical` false and `valor` 0.
EventoGerenciador ev(T tipo, std::int16_t janela = 0, bool vertical = false,
                     std::int32_t valor = 0) {
  return EventoGerenciador::de(tipo, janela, vertical, valor);
}

// ---------------------------------------------------------------------------------------------
// Z-order, closing and geometry

TEST(Gerenciador, OpeningAnOpenIdOnlyRaisesIt) {
  Gerenciador g = gerenciador();
  g.abrir(1, {10, 30, 110, 130}, SIMPLES, 3, 18, 0);
  g.abrir(2, {20, 40, 120, 140}, SIMPLES, 3, 18, 0);
  // This call brings another rectangle, style and border, and none of them may take effect. Only
  // the place of window 1 changes, from under 2 to the top.
  g.abrir(1, {0, 0, 500, 400}, COMPLETA, 9, 9, 9);
  EXPECT_EQ(g.ids_em_ordem(), (std::vector<std::int16_t>{2, 1}));
  const gr::EntradaJanela& e = *g.entrada(1);
  EXPECT_EQ(e.retangulo, (Retangulo{10, 30, 110, 130}));
  EXPECT_EQ(e.borda, 3);
  EXPECT_FALSE(e.redimensionavel);
}

// Closing keeps the whole entry in `fechadas`, scroll values and maximized state included. Opening
// the id again takes it out of there and ignores the arguments of the call.
TEST(Gerenciador, AClosedWindowReopensAsItWas) {
  Gerenciador g = gerenciador();
  abrir_completa(g, 1);
  g.definir_rolagem(1, 3, 30, 4, 40);
  ASSERT_TRUE(g.maximizar(1));
  // A copy, so that it still holds the old values once the entry has been closed and opened again.
  const gr::EntradaJanela antes = *g.entrada(1);
  EXPECT_TRUE(g.fechar(1));
  EXPECT_FALSE(g.aberta(1));
  EXPECT_FALSE(g.fechar(1));  // twice: nothing
  g.abrir(1, {0, 0, 50, 50}, SIMPLES, 1, 1, 1);
  EXPECT_EQ(*g.entrada(1), antes);
  EXPECT_TRUE(g.fechadas.empty());
  // Closed again after a reopening, the id is remembered once.
  g.fechar(1);
  // From here the closed list goes from {1, 2} to {2} when 1 reopens, and then to {2, 1}: the
  // latest closed comes last and no id appears twice.
  g.abrir(2, {0, 0, 50, 50}, SIMPLES, 1, 1, 1);
  g.fechar(2);
  g.abrir(1, {}, SIMPLES, 0, 0, 0);
  g.fechar(1);
  ASSERT_EQ(g.fechadas.size(), 2u);
  EXPECT_EQ(g.fechadas[0].id, 2);
  EXPECT_EQ(g.fechadas[1].id, 1);
}

// The bottom window goes to the top, so repeated calls go round the open ones: {7, 8, 9} becomes
// {8, 9, 7} and then {9, 7, 8}.
TEST(Gerenciador, ProximaRaisesTheBottomWindow) {
  Gerenciador g = gerenciador();
  EXPECT_EQ(g.proxima(), std::nullopt);
  // With no window open, the command answers with a `nada` event where the direct call gives an
  // empty optional.
  EXPECT_EQ(g.executar_comando(5, C::proxima), ev(T::nada));
  g.abrir(7, {}, SIMPLES, 0, 0, 0);
  // A lone window is still returned, although the order cannot change.
  EXPECT_EQ(g.proxima(), 7);
  EXPECT_EQ(g.ids_em_ordem(), (std::vector<std::int16_t>{7}));
  g.abrir(8, {}, SIMPLES, 0, 0, 0);
  g.abrir(9, {}, SIMPLES, 0, 0, 0);
  EXPECT_EQ(g.proxima(), 7);
  EXPECT_EQ(g.ids_em_ordem(), (std::vector<std::int16_t>{8, 9, 7}));
  // The command's id argument plays no part.
  EXPECT_EQ(g.executar_comando(9, C::proxima), ev(T::trazida, 8));
  EXPECT_EQ(g.ids_em_ordem(), (std::vector<std::int16_t>{9, 7, 8}));
}

TEST(Gerenciador, MaximizeMinimizeRestore) {
  Gerenciador g = gerenciador();
  abrir_completa(g, 1);
  const Retangulo normal{100, 100, 300, 250};
  // The maximized frame hangs its 4-pixel border outside the desktop, which spans x 0 to 640 and y
  // 20 to 460: 0 - 4 = -4 and 460 + 4 = 464.
  const Retangulo cheia{-4, 16, 644, 464};
  EXPECT_TRUE(g.maximizar(1));
  EXPECT_EQ(g.entrada(1)->retangulo, cheia);
  // A second maximize must not store the full rectangle as the one to go back to; the later return
  // to `normal` shows that it did not.
  EXPECT_FALSE(g.maximizar(1));
  EXPECT_EQ(g.executar_comando(1, C::minimizar), ev(T::minimizada, 1));
  EXPECT_FALSE(g.minimizar(1));
  // The rectangle still covers this point, but a minimized window takes no hits.
  EXPECT_EQ(g.janela_no_ponto(200, 200), std::nullopt);
  // First restore shows it maximized again, the second gives the stored rectangle back.
  EXPECT_EQ(g.executar_comando(1, C::restaurar), ev(T::geometria, 1));
  EXPECT_EQ(g.entrada(1)->retangulo, cheia);
  EXPECT_FALSE(g.entrada(1)->minimizada);
  EXPECT_TRUE(g.restaurar(1));
  EXPECT_EQ(g.entrada(1)->retangulo, normal);
  EXPECT_FALSE(g.entrada(1)->maximizada);
  EXPECT_FALSE(g.restaurar(1));
  EXPECT_EQ(g.executar_comando(1, C::restaurar), ev(T::nada));
  EXPECT_TRUE(g.alternar_maximizar(1));
  EXPECT_TRUE(g.alternar_maximizar(1));
  EXPECT_EQ(g.entrada(1)->retangulo, normal);

  // Without the buttons' flags neither happens; an id that is not open changes nothing.
  g.abrir(2, normal, SIMPLES, 4, 18, 0);
  EXPECT_FALSE(g.minimizar(2));
  EXPECT_EQ(g.executar_comando(2, C::minimizar), ev(T::nada));
  EXPECT_EQ(g.executar_comando(2, C::maximizar), ev(T::nada));
  EXPECT_FALSE(g.maximizar(3));
  EXPECT_FALSE(g.restaurar(3));
}

TEST(Gerenciador, JanelaNoPontoSkipsMinimizedAndExcludesFarEdges) {
  Gerenciador g = gerenciador();
  g.abrir(1, {0, 0, 100, 100}, SIMPLES, 0, 0, 0);
  abrir_completa(g, 2);
  // Window 2 is already open, so this only raises it and the empty rectangle is ignored. That is
  // why (120, 120) still hits it at the end.
  g.abrir(2, {}, SIMPLES, 0, 0, 0);
  g.abrir(3, {50, 50, 150, 150}, COMPLETA, 0, 0, 0);
  EXPECT_EQ(g.janela_no_ponto(60, 60), 3);
  g.minimizar(3);
  EXPECT_EQ(g.janela_no_ponto(60, 60), 1);
  // Column 100 is the first one past window 1, and window 2 only starts at row 100, so nothing
  // lies here. (99, 99) is the last pixel of window 1.
  EXPECT_EQ(g.janela_no_ponto(100, 60), std::nullopt);
  EXPECT_EQ(g.janela_no_ponto(99, 99), 1);
  EXPECT_EQ(g.janela_no_ponto(120, 120), 2);
}

// The menu and the drag each belong to one window. They must end when that window closes or is
// minimized, or they would refer to one that is gone or hidden; closing a different window leaves
// them alone.
TEST(Gerenciador, ClosingOrMinimizingEndsItsMenuAndDrag) {
  Gerenciador g = gerenciador();
  abrir_completa(g, 1);
  abrir_completa(g, 2);
  ASSERT_TRUE(g.abrir_menu_sistema(2));
  g.fechar(1);
  EXPECT_TRUE(g.menu.has_value());
  g.fechar(2);
  EXPECT_FALSE(g.menu.has_value());

  abrir_completa(g, 1);
  abrir_completa(g, 2);
  g.executar_comando(1, C::tamanho);
  g.fechar(2);
  EXPECT_EQ(g.arrasto.modo, ModoArrasto::redimensionar);
  g.fechar(1);
  EXPECT_EQ(g.arrasto.modo, ModoArrasto::nenhum);

  abrir_completa(g, 1);
  g.abrir_menu_sistema(1);
  g.minimizar(1);
  EXPECT_FALSE(g.menu.has_value());
  // Needed before the next part: minimizing a window that is already minimized does nothing, so
  // the drag would not be put to the test.
  g.restaurar(1);
  g.executar_comando(1, C::mover);
  g.minimizar(1);
  EXPECT_EQ(g.arrasto.modo, ModoArrasto::nenhum);
}

// A drag started by command has no press to start from, so the manager picks the point itself.
// With border 3 and title height 18, the title of window 1 spans x 103 to 298 and y 53 to 71,
// which gives 401 / 2 = 200 and 124 / 2 = 62.
TEST(Gerenciador, CommandDragsStartAtTheTitleCentreOrTheCorner) {
  Gerenciador g = gerenciador();
  g.abrir(1, {100, 50, 301, 200}, SIMPLES, 3, 18, 0);
  // The answer is `nada` although a drag has begun; its result is reported only when the drag is
  // committed.
  EXPECT_EQ(g.executar_comando(1, C::mover), ev(T::nada));
  EXPECT_EQ(g.arrasto.modo, ModoArrasto::mover);
  EXPECT_TRUE(g.arrasto.por_comando);
  EXPECT_EQ(g.arrasto.inicio_x, 200);
  EXPECT_EQ(g.arrasto.inicio_y, 62);
  // Without a title bar, the centre of the rectangle; truncated toward zero.
  g.abrir(2, {-101, -50, 0, 0}, gr::EstiloJanela{}, 3, 18, 0);
  g.executar_comando(2, C::mover);
  EXPECT_EQ(g.arrasto.inicio_x, -50);
  EXPECT_EQ(g.arrasto.inicio_y, -25);

  // Replaces the move of window 2 that is still running. The start is the last pixel inside the
  // corner, `x1 - 1` and `y1 - 1`.
  EXPECT_EQ(g.executar_comando(1, C::tamanho), ev(T::nada));
  EXPECT_EQ(g.arrasto.modo, ModoArrasto::redimensionar);
  EXPECT_EQ(g.arrasto.inicio_x, 300);
  EXPECT_EQ(g.arrasto.inicio_y, 199);
  EXPECT_EQ(g.arrasto.bordas, (Bordas{false, false, true, true}));

  // The command only reports the wish to close; the window stays open until `fechar` is called.
  EXPECT_EQ(g.executar_comando(1, C::fechar), ev(T::fechar, 1));
  EXPECT_TRUE(g.aberta(1));
  EXPECT_EQ(g.executar_comando(1, C::alternar), ev(T::nada));
  EXPECT_EQ(g.executar_comando(1, C::separador), ev(T::nada));
  EXPECT_EQ(g.arrasto.modo, ModoArrasto::redimensionar);
}

// The arguments are the value, the lower bound and the upper bound, and both bounds are possible
// results.
TEST(Gerenciador, Limitar) {
  EXPECT_EQ(gr::limitar(5, 0, 3), 3);
  EXPECT_EQ(gr::limitar(-5, 0, 3), 0);
  EXPECT_EQ(gr::limitar(2, 0, 3), 2);
}

// ---------------------------------------------------------------------------------------------
// Frame layout and hit test

TEST(Zona, FrameLayout) {
  // Border 4, title 18 and scroll bars 17 explain the figures. The box and the buttons are
  // 18-pixel squares, with column 277 free between the two buttons. A scroll bar keeps 16 of its
  // 17 pixels and leaves the first as a dividing line: 296 - 17 = 279 is the line, and the
  // vertical bar starts at 280.
  Gerenciador g = gerenciador();
  abrir_completa(g, 1);
  const gr::PartesMoldura p = g.entrada(1)->partes();
  EXPECT_EQ(p.interno, (Retangulo{104, 104, 296, 246}));
  EXPECT_EQ(p.titulo, (Retangulo{104, 104, 296, 122}));
  EXPECT_EQ(p.caixa, (Retangulo{104, 104, 122, 122}));
  EXPECT_EQ(p.maximizar, (Retangulo{278, 104, 296, 122}));
  EXPECT_EQ(p.minimizar, (Retangulo{259, 104, 277, 122}));
  EXPECT_EQ(p.barra_v, (Retangulo{280, 123, 296, 229}));
  EXPECT_EQ(p.barra_h, (Retangulo{104, 230, 279, 246}));
  EXPECT_EQ(p.cliente, (Retangulo{104, 123, 279, 229}));

  // Without a title bar the button flags give nothing and the client starts at the top.
  gr::EntradaJanela sem = *g.entrada(1);
  sem.tem_titulo = false;
  sem.barras_rolagem = false;
  const gr::PartesMoldura q = sem.partes();
  EXPECT_FALSE(q.titulo || q.caixa || q.maximizar || q.minimizar || q.barra_h || q.barra_v);
  EXPECT_EQ(q.cliente, (Retangulo{104, 104, 296, 246}));
  // Minimize alone sits at the right end.
  sem.tem_titulo = true;
  sem.botao_maximizar = false;
  EXPECT_EQ(sem.partes().minimizar, (Retangulo{278, 104, 296, 122}));
}

TEST(Zona, PointsOfAResizableWindow) {
  Gerenciador g = gerenciador();
  abrir_completa(g, 1);
  // Gives the vertical bar a maximum of 10 and the horizontal one none, so that the points below
  // meet both a thumb with pages and a bar that is all thumb.
  g.definir_rolagem(1, 0, 0, 0, 10);
  const gr::EntradaJanela e = *g.entrada(1);
  gr::EntradaJanela maxi = e;
  // Even an empty rectangle here marks the window as maximized; its border then counts as plain
  // frame and offers no resizing.
  maxi.maximizada = Retangulo{};
  gr::EntradaJanela fixa = e;
  fixa.redimensionavel = false;
  const auto borda = [](bool esq, bool cima, bool dir, bool baixo) {
    return Zona::da_borda({esq, cima, dir, baixo});
  };
  // Holds a reference to the window, so `e`, `maxi` and `fixa` must outlive the table.
  struct Caso {
    const gr::EntradaJanela& janela;
    int x, y;
    std::optional<Zona> zona;
  };
  // The vertical bar covers y 123 to 228. Its first arrow takes 17 pixels, up to 139, and the last
  // one starts at 229 - 17 = 212. At position 0 the thumb fills 140 to 156, so 157 already pages.
  // Corners reach along the border beyond its own width: (101, 115) and (110, 101) resize two
  // sides, while (250, 248) moves only the bottom one.
  const Caso casos[] = {
      {e, 99, 150, std::nullopt},
      {e, 300, 150, std::nullopt},
      {e, 150, 250, std::nullopt},
      {e, 101, 150, borda(true, false, false, false)},
      {e, 101, 115, borda(true, true, false, false)},
      {e, 150, 101, borda(false, true, false, false)},
      {e, 110, 101, borda(true, true, false, false)},
      {e, 298, 240, borda(false, false, true, true)},
      {e, 290, 248, borda(false, false, true, true)},
      {e, 250, 248, borda(false, false, false, true)},
      {maxi, 101, 150, Zona::de(Zona::Tipo::moldura)},
      {fixa, 101, 115, Zona::de(Zona::Tipo::moldura)},
      {e, 110, 110, Zona::de(Zona::Tipo::caixa_sistema)},
      {e, 200, 110, Zona::de(Zona::Tipo::titulo)},
      {e, 290, 104, Zona::de(Zona::Tipo::maximizar)},
      {e, 277, 110, Zona::de(Zona::Tipo::titulo)},  // the pixel between the buttons
      {e, 259, 121, Zona::de(Zona::Tipo::minimizar)},
      {e, 200, 122, Zona::de(Zona::Tipo::moldura)},  // the row under the title
      {e, 200, 123, Zona::de(Zona::Tipo::cliente)},
      {e, 278, 228, Zona::de(Zona::Tipo::cliente)},
      {e, 279, 150, Zona::de(Zona::Tipo::moldura)},  // IX1 - 17
      {e, 200, 229, Zona::de(Zona::Tipo::moldura)},
      {e, 279, 229, Zona::de(Zona::Tipo::caixa_tamanho)},
      {e, 290, 240, Zona::de(Zona::Tipo::caixa_tamanho)},
      {e, 285, 139, Zona::da_barra(true, P::seta_inicio)},
      {e, 285, 140, Zona::da_barra(true, P::polegar)},
      {e, 285, 157, Zona::da_barra(true, P::pagina_depois)},
      {e, 285, 212, Zona::da_barra(true, P::seta_fim)},
      {e, 120, 240, Zona::da_barra(false, P::seta_inicio)},
      {e, 200, 240, Zona::da_barra(false, P::polegar)},  // no maximum: all thumb
      {e, 262, 240, Zona::da_barra(false, P::seta_fim)},
  };
  // All cases fail at the same source position, so the point is added to the message to tell them
  // apart.
  for (const Caso& c : casos)
    EXPECT_EQ(Gerenciador::zona(c.janela, c.x, c.y), c.zona) << c.x << ", " << c.y;
}

// ---------------------------------------------------------------------------------------------
// Input scenarios: windows, then steps with the events they must give, then the windows' state.

struct Janela {
  std::int16_t id;
  Retangulo retangulo;
  gr::EstiloJanela estilo;
  std::int32_t max_v = 0;
  std::int32_t pos_v = 0;
};

// Same rectangle as in `FrameLayout`, and `rodar` gives it the same frame, so the press points can
// be read from there: (110, 110) is the system box, (200, 110) the title, (270, 110) minimize and
// (285, 110) maximize.
const Retangulo A{100, 100, 300, 250};

// One input and the answer it must get. The helpers below fill the fields by position, so adding
// or moving a field means changing them too.
struct Passo {
  enum Op { prensa, duplo, move, solta, tecla, comando } op;
  int x = 0;
  int y = 0;
  std::optional<EventoGerenciador> evento;  // none: a move without event, or a key not taken
  bool redesenha = false;                   // moves only
  std::string nome = {};                    // keys
  C cmd = C::separador;                     // commands, on the top window
};

Passo prensa(int x, int y, EventoGerenciador e) {
  return {Passo::prensa, x, y, e};
}
Passo duplo(int x, int y, EventoGerenciador e) {
  return {Passo::duplo, x, y, e};
}
// A move with nothing to report gives an empty optional, whereas a press or release gives
// `ev(T::nada)`.
Passo move(int x, int y, bool redesenha, std::optional<EventoGerenciador> e = std::nullopt) {
  return {Passo::move, x, y, e, redesenha};
}
Passo solta(int x, int y, EventoGerenciador e) {
  return {Passo::solta, x, y, e};
}
// `std::nullopt` expects the manager to refuse the key; `ev(T::nada)` expects it to take the key
// with nothing to report.
Passo tecla(std::string nome, std::optional<EventoGerenciador> e) {
  return {Passo::tecla, 0, 0, e, false, std::move(nome)};
}
Passo comando(C c, EventoGerenciador e) {
  return {Passo::comando, 0, 0, e, false, "", c};
}

struct Cenario {
  std::string nome;
  std::vector<Janela> janelas;  // opened in order, 4/18/17 frames
  std::vector<Passo> passos;
  std::vector<std::pair<std::int16_t, Retangulo>> fim;  // z-order bottom first, rectangles
  // The defaults demand that no menu is open and no drag is running at the end; a scenario that
  // stops midway has to say so.
  bool menu_aberto = false;
  ModoArrasto modo = ModoArrasto::nenhum;
};

// Plays one scenario on a manager of its own, checking the answer to each step and then the final
// state. The two traces name the scenario and the step index in a failure message.
void rodar(const Cenario& c) {
  SCOPED_TRACE(c.nome);
  Gerenciador g = gerenciador();
  for (const Janela& j : c.janelas) {
    g.abrir(j.id, j.retangulo, j.estilo, 4, 18, 17);
    // The vertical values are the last pair; the horizontal bar gets no maximum in any scenario.
    g.definir_rolagem(j.id, 0, 0, j.pos_v, j.max_v);
  }
  for (std::size_t i = 0; i < c.passos.size(); ++i) {
    SCOPED_TRACE(i);
    const Passo& p = c.passos[i];
    switch (p.op) {
      case Passo::prensa:
      case Passo::duplo:
        EXPECT_EQ(g.clique(p.x, p.y, p.op == Passo::duplo), p.evento);
        break;
      case Passo::move: {
        const gr::MovimentoMouse m = g.mover_mouse(p.x, p.y);
        EXPECT_EQ(m.redesenhar, p.redesenha);
        EXPECT_EQ(m.evento, p.evento);
        break;
      }
      case Passo::solta:
        EXPECT_EQ(g.soltar(p.x, p.y), p.evento);
        break;
      case Passo::tecla:
        EXPECT_EQ(g.tecla(p.nome), p.evento);
        break;
      case Passo::comando:
        // The target is looked up at this very step, so an earlier press that raised another
        // window changes it. There must be at least one window open.
        EXPECT_EQ(g.executar_comando(g.janelas.back().id, p.cmd), p.evento);
        break;
    }
  }
  std::vector<std::pair<std::int16_t, Retangulo>> fim;
  for (const gr::EntradaJanela& e : g.janelas) fim.emplace_back(e.id, e.retangulo);
  EXPECT_EQ(fim, c.fim);
  EXPECT_EQ(g.menu.has_value(), c.menu_aberto);
  EXPECT_EQ(g.arrasto.modo, c.modo);
  // The manager never scrolls by itself.
  for (const Janela& j : c.janelas)
    if (const auto* e = g.entrada(j.id)) {
      // A thumb dragged to 10 leaves `pos_v` at its starting 0: the new value goes out only as an
      // event.
      EXPECT_EQ(e->pos_v, j.pos_v);
    }
}

// In the thumb scenarios the track has 212 - 140 = 72 pixels and the thumb takes 17, which leaves
// 55 for 10 values. Dragging 28 pixels gives 280 / 55, so 5; one pixel more is still 5 and brings
// no event. The release at (0, 0) still reports 10, the last value dragged to, not one taken from
// the release point.
TEST(GerenciadorEntrada, Scenarios) {
  // A modal window on top answers a press on another window with `nada` and keeps the order, but a
  // press outside all windows still gives `fora`.
  gr::EstiloJanela modal = SIMPLES;
  modal.modal = true;
  // Without this button a double click on the title has nothing to maximize and acts as a plain
  // press, which starts a move.
  gr::EstiloJanela sem_maximizar = COMPLETA;
  sem_maximizar.botao_maximizar = false;
  // A resize by command starts from the corner pixel (149, 149), so moving to (319, 259) adds 170
  // and 110 and ends at {50, 50, 320, 260}.
  const Retangulo B{50, 50, 150, 150};
  const Retangulo M{200, 200, 400, 400};
  // While maximized, neither a press on the title at (300, 25) nor one on the border at (-2, 200)
  // may start a drag.
  const Retangulo cheia{-4, 16, 644, 464};
  // Limits traced: a move from (200, 110) to (-500, 1000) counts as one to (0, 459), so the window
  // shifts by -200 and 349. Dragging the left edge by 299 would put it at 399, but the minimum
  // width of 100 stops it at 300 - 100 = 200. The 700-wide window is already wider than the
  // desktop with borders, 640 + 8, so it cannot grow, and a release without change gives `nada`.
  const Cenario cenarios[] = {
      {"a modal top window swallows a press on another",
       {{2, B, SIMPLES}, {1, M, modal}},
       {prensa(60, 60, ev(T::nada)), solta(60, 60, ev(T::nada)), prensa(500, 50, ev(T::fora))},
       {{2, B}, {1, M}}},
      {"a press on a lower window raises it and starts nothing",
       {{2, B, SIMPLES}, {1, M, SIMPLES}},
       {prensa(60, 60, ev(T::trazida, 2)), move(70, 70, false), solta(70, 70, ev(T::nada))},
       {{1, M}, {2, B}}},
      {"the system box opens the menu; the second press of a double click closes the window",
       {{1, A, COMPLETA}},
       {prensa(110, 110, ev(T::nada)), solta(110, 110, ev(T::nada)),
        duplo(110, 110, ev(T::fechar, 1))},
       {{1, A}}},
      {"a double click on the title of a window without maximize starts a move",
       {{1, A, sem_maximizar}},
       {duplo(200, 110, ev(T::nada)), move(210, 120, true), solta(210, 120, ev(T::movida, 1))},
       {{1, {110, 110, 310, 260}}}},
      {"a double click on the title maximizes, then restores",
       {{1, A, COMPLETA}},
       {duplo(200, 110, ev(T::geometria, 1)), prensa(300, 25, ev(T::nada)), move(310, 30, false),
        prensa(-2, 200, ev(T::nada)), duplo(300, 25, ev(T::geometria, 1))},
       {{1, A}}},
      {"a move is held to the desktop",
       {{1, A, COMPLETA}},
       {prensa(200, 110, ev(T::nada)), move(-500, 1000, true), solta(-500, 1000, ev(T::movida, 1))},
       {{1, {-100, 449, 100, 599}}}},
      {"a move that ends where it began changes nothing",
       {{1, A, COMPLETA}},
       {prensa(200, 110, ev(T::nada)), move(250, 150, true), move(200, 110, true),
        solta(200, 110, ev(T::nada))},
       {{1, A}}},
      {"resizing from the left past the right keeps the minimum width",
       {{1, A, COMPLETA}},
       {prensa(101, 150, ev(T::nada)), move(400, 150, true), solta(400, 150, ev(T::geometria, 1))},
       {{1, {200, 100, 300, 250}}}},
      {"the bottom-right corner follows the pointer held to the desktop",
       {{1, A, COMPLETA}},
       {prensa(299, 249, ev(T::nada)), move(5000, 5000, true),
        solta(5000, 5000, ev(T::geometria, 1))},
       {{1, {100, 100, 640, 460}}}},
      {"a resize grows no wider than the larger of the window and the desktop with borders",
       {{1, {-100, 100, 600, 250}, COMPLETA}},
       {prensa(598, 150, ev(T::nada)), move(639, 150, true), solta(639, 150, ev(T::nada))},
       {{1, {-100, 100, 600, 250}}}},
      {"the maximize button acts on release inside it only",
       {{1, A, COMPLETA}},
       {prensa(285, 110, ev(T::nada)), move(200, 200, false), solta(200, 200, ev(T::nada)),
        prensa(285, 110, ev(T::nada)), solta(290, 120, ev(T::geometria, 1))},
       {{1, cheia}}},
      {"the minimize button hides the window from presses",
       {{1, A, COMPLETA}},
       {prensa(270, 110, ev(T::nada)), solta(270, 110, ev(T::minimizada, 1)),
        prensa(200, 200, ev(T::fora))},
       {{1, A}}},
      {"scroll arrows, pages, size box and client",
       {{1, A, COMPLETA, 10, 0}},
       {prensa(285, 130, ev(T::linha_antes, 1, true)),
        prensa(285, 220, ev(T::linha_depois, 1, true)),
        prensa(285, 180, ev(T::pagina_depois, 1, true)),
        prensa(110, 235, ev(T::linha_antes, 1, false)),
        prensa(270, 235, ev(T::linha_depois, 1, false)),
        prensa(200, 235, ev(T::nada)),  // no maximum: no thumb to drag
        prensa(285, 235, ev(T::nada)), prensa(200, 200, ev(T::cliente, 1)),
        solta(200, 200, ev(T::nada))},
       {{1, A}}},
      {"a thumb drag that keeps its value reports only the release",
       {{1, A, COMPLETA, 10, 0}},
       {prensa(285, 145, ev(T::nada)), move(285, 147, true), move(285, 146, true),
        solta(285, 146, ev(T::polegar_solto, 1, true, 0))},
       {{1, A}}},
      {"a thumb drag reports new values and stops at the track's end",
       {{1, A, COMPLETA, 10, 0}},
       {prensa(285, 145, ev(T::nada)), move(285, 173, true, ev(T::polegar_movido, 1, true, 5)),
        move(285, 174, true), move(285, 1000, true, ev(T::polegar_movido, 1, true, 10)),
        solta(0, 0, ev(T::polegar_solto, 1, true, 10))},
       {{1, A}}},
      {"keys during a mouse move are not the manager's",
       {{1, A, COMPLETA}},
       {prensa(200, 110, ev(T::nada)), tecla("escape", std::nullopt), tecla("enter", std::nullopt),
        move(210, 110, true)},
       {{1, A}},
       false,
       ModoArrasto::mover},
      {"a move by command follows the pointer; Escape drops it, Return commits it",
       {{1, A, COMPLETA}},
       {comando(C::mover, ev(T::nada)), move(210, 123, true), tecla("ESCAPE", ev(T::nada)),
        comando(C::mover, ev(T::nada)), move(210, 123, true), tecla("a", std::nullopt),
        tecla("Return", ev(T::movida, 1))},
       {{1, {110, 110, 310, 260}}}},
      {"a resize by command ends with the next press",
       {{1, A, COMPLETA}, {2, B, SIMPLES}},
       {comando(C::tamanho, ev(T::nada)), move(319, 259, true), prensa(5, 5, ev(T::geometria, 2)),
        prensa(600, 400, ev(T::fora))},
       {{1, A}, {2, {50, 50, 320, 260}}}},
      {"a resize by command ends with Enter",
       {{1, A, COMPLETA}},
       {comando(C::tamanho, ev(T::nada)), move(319, 259, true),
        tecla("Enter", ev(T::geometria, 1))},
       {{1, {100, 100, 320, 260}}}},
      {"the menu by keys: down to Mover, Enter starts the move, an unavailable letter keeps it",
       {{1, A, COMPLETA}},
       {prensa(110, 110, ev(T::nada)), tecla("r", ev(T::nada)), tecla("down", ev(T::nada)),
        tecla("enter", ev(T::nada)), move(0, 0, true)},
       {{1, A}},
       false,
       ModoArrasto::mover},
      {"the menu by mnemonic closes; a press outside the menu only closes it",
       {{1, A, COMPLETA}},
       {prensa(110, 110, ev(T::nada)), tecla("F", ev(T::fechar, 1)), prensa(110, 110, ev(T::nada)),
        prensa(600, 400, ev(T::nada)), prensa(600, 400, ev(T::fora))},
       {{1, A}}},
      {"the menu by mouse: release on Minimizar",
       {{1, A, COMPLETA}},
       {prensa(110, 110, ev(T::nada)), move(150, 122 + 63 + 5, true),
        solta(150, 122 + 63 + 5, ev(T::minimizada, 1))},
       {{1, A}}},
  };
  // `rodar` uses only non-fatal checks, so one failing scenario does not keep the others from
  // running.
  for (const Cenario& c : cenarios) rodar(c);
}

}  // namespace
