/*
 * Feeds presses, motions, releases and keys to the window manager and carries the events that come
 * back into the session. Presses, releases and the manager's own keys go through evento_de_janela,
 * which scrolls, closes or hands back a code for the caller. Code that may change the stacking
 * order notes the top id first, then runs regra_do_topo and last sincronizar_janelas. That order
 * lets quintal.ativa settle before the windows are synchronised. Window 0 is the edit window
 * throughout.
 */
#include "sessao/acoes_janelas.hpp"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/janela_mapa/janela_mapa.hpp"
#include "core/janelas/config.hpp"
#include "formats/janela/janela.hpp"
#include "sessao/cliques.hpp"

namespace programa::sessao {

namespace {

namespace gr = engine::core::gerenciador;
namespace jn = engine::core::janelas;
using T = gr::EventoGerenciador::Tipo;
using engine::core::janela_mapa::JanelaMapa;
using engine::navegacao::Acao;

void linha(const std::string& texto) {
  fmt::print(stdout, "{}\n", texto);
  std::fflush(stdout);
}

// The last entry of the manager's list is the front window. The id is copied out, so it can still
// be compared after the list has been reordered.
std::optional<std::int16_t> topo(const Sessao& s) {
  const auto& z = s.janelas.gerenciador.janelas;
  if (z.empty()) return std::nullopt;
  return z.back().id;
}

// After an operation that may change the top window: the yard window on top becomes the big
// window that takes control clicks, the edit window on top takes that back.
void regra_do_topo(Sessao& s, std::optional<std::int16_t> antes) {
  // An unchanged top leaves quintal.ativa alone, and so does a third window coming to the front:
  // with the info window raised over the yard, the yard keeps its state.
  const auto agora = topo(s);
  if (!agora || agora == antes) return;
  if (*agora == s.janelas.id_do_tipo(jn::kQuintal)) {
    s.quintal.ativa = true;
  } else if (*agora == 0) {
    s.quintal.ativa = false;
  }
}

// The edit window's scroll events: a line or page step, a thumb set.
std::uint8_t rolar_edicao(Sessao& s, const gr::EventoGerenciador& e) {
  auto& p = s.partida;
  // Axis 1 the horizontal bar, 0 the vertical one: axis × 2 + step, plus 4 for a page.
  const std::uint8_t base = e.vertical ? 0 : 2;
  const auto rolar = [&](int passo) {
    // A line step forward on the horizontal bar gives 2 + 1 = 3, a page forward on it 2 + 5 = 7.
    const auto codigo = static_cast<std::uint8_t>(base + passo);
    p.rolar_mapa(static_cast<Acao>(codigo));
    return codigo;
  };
  switch (e.tipo) {
    case T::linha_antes:
      return rolar(0);
    case T::linha_depois:
      return rolar(1);
    case T::pagina_antes:
      // Page codes run from 4 to 7, outside the 0..3 that callers may receive as line scrolls, so
      // the scroll is done here and JANELA_FEITO goes back.
      rolar(4);
      return JANELA_FEITO;
    case T::pagina_depois:
      rolar(5);
      return JANELA_FEITO;
    case T::polegar_movido:
      // Without AutoTrack only the thumb's outline follows; the view waits for the release.
      if (p.estado.OptionStates[0] == 0) return JANELA_FEITO;
      [[fallthrough]];
    case T::polegar_solto:
      // The state is written and a redraw asked for only when rolar_para reports true.
      if (p.vista.rolar_para(e.vertical ? engine::core::edicao::EIXO_Y : engine::core::edicao::EIXO_X,
                             e.valor)) {
        p.escrever_vista_no_estado();
        p.tela.redesenhar = true;
      }
      return JANELA_FEITO;
    default:
      return JANELA_FEITO;
  }
}

bool rolagem(T tipo) {
  return tipo == T::linha_antes || tipo == T::linha_depois || tipo == T::pagina_antes ||
         tipo == T::pagina_depois || tipo == T::polegar_solto || tipo == T::polegar_movido;
}

}  // namespace

bool gerenciador_ocupado(const Sessao& s) {
  const auto& g = s.janelas.gerenciador;
  return g.menu.has_value() || g.arrasto.modo != gr::ModoArrasto::nenhum;
}

std::uint8_t evento_de_janela(Sessao& s, const gr::EventoGerenciador& e) {
  // Scroll events of windows other than the edit window count as done and move nothing.
  if (rolagem(e.tipo)) return e.janela == 0 ? rolar_edicao(s, e) : JANELA_FEITO;
  switch (e.tipo) {
    case T::fora:
      return JANELA_NENHUMA;
    case T::trazida:
      linha(fmt::format("window {} in front", e.janela));
      return JANELA_FEITO;
    case T::cliente:
      // Client presses in the edit and yard windows are only reported, as the caller acts on them;
      // those in other windows are dealt with here.
      if (e.janela == 0) return JANELA_EDICAO;
      if (e.janela == s.janelas.id_do_tipo(jn::kQuintal)) return JANELA_QUINTAL;
      clique_em_janela(s);
      // Taking the point out empties clique_info, so one press cannot be applied twice. The card
      // test wants coordinates relative to the area: a press at x 130 with x0 at 100 is passed as
      // 30.
      if (const auto ponto = std::exchange(s.janelas.clique_info, std::nullopt)) {
        if (const auto area = s.janelas.area_info(s.hub());
            area && s.info.clique(ponto->x - area->x0, ponto->y - area->y0))
          linha(fmt::format("info: card {}", s.info.atual));
      }
      return JANELA_FEITO;
    case T::fechar:
      fechar_janela(s, e.janela);
      return JANELA_FEITO;
    default:
      return JANELA_FEITO;
  }
}

std::uint8_t pressionar_em_janelas(Sessao& s, std::int32_t x, std::int32_t y, bool duplo) {
  sincronizar_janelas(s);
  const auto antes = topo(s);
  // This value stands when the manager fails: the error is printed, the press still counts as
  // used, and the top rule and synchronisation run as usual.
  std::uint8_t codigo = JANELA_FEITO;
  auto e = s.janelas.clique(s.hub(), s.partida.estado, x, y, duplo);
  if (!e) {
    fmt::print(stderr, "windows: {}\n", e.error());
    std::fflush(stderr);
  } else {
    codigo = evento_de_janela(s, *e);
  }
  regra_do_topo(s, antes);
  sincronizar_janelas(s);
  return codigo;
}

bool arrastar_em_janelas(Sessao& s, std::int32_t x, std::int32_t y) {
  if (!gerenciador_ocupado(s)) return false;
  const auto m = s.janelas.gerenciador.mover_mouse(x, y);
  // Only scroll events of the edit window are applied during a motion; another event still makes
  // the result true.
  if (m.evento && m.evento->janela == 0 && rolagem(m.evento->tipo)) rolar_edicao(s, *m.evento);
  sincronizar_janelas(s);
  return m.redesenhar || m.evento.has_value();
}

bool soltar_em_janelas(Sessao& s, std::int32_t x, std::int32_t y) {
  if (!gerenciador_ocupado(s)) return false;
  const auto antes = topo(s);
  // The event's code is dropped, since the result tells only that the manager was busy.
  evento_de_janela(s, s.janelas.gerenciador.soltar(x, y));
  regra_do_topo(s, antes);
  sincronizar_janelas(s);
  return true;
}

bool levantar_janela_no_ponto(Sessao& s, std::int32_t x, std::int32_t y) {
  sincronizar_janelas(s);
  auto& g = s.janelas.gerenciador;
  const auto antes = topo(s);
  // Cancelling a drag uses up the press: nothing is raised, and false keeps the caller from
  // treating it as a press in the edit window.
  if (g.arrasto.modo != gr::ModoArrasto::nenhum) {
    g.arrasto = {};
    regra_do_topo(s, antes);
    sincronizar_janelas(s);
    return false;
  }
  const auto id = g.janela_no_ponto(x, y);
  if (!id) return false;
  g.trazer_para_frente(*id);
  bool cliente = false;
  if (*id == 0) {
    // Raising happens wherever the window was hit, but only the client zone of window 0 gives
    // true; its other zones, or a missing entry, give false.
    if (const auto* e = g.entrada(0)) {
      const auto z = gr::Gerenciador::zona(*e, x, y);
      cliente = z && z->tipo == gr::Zona::Tipo::cliente;
    }
  }
  regra_do_topo(s, antes);
  sincronizar_janelas(s);
  return cliente;
}

bool tecla_de_janela(Sessao& s, std::string_view nome, bool ctrl, bool shift, bool alt) {
  auto& g = s.janelas.gerenciador;
  const auto antes = topo(s);
  // The manager's keys come first and ignore the modifiers; a key it takes never reaches the
  // configured bindings, which do compare ctrl, shift and alt.
  if (const auto e = g.tecla(nome)) {
    evento_de_janela(s, *e);
    regra_do_topo(s, antes);
    sincronizar_janelas(s);
    return true;
  }
  const auto acao = s.janelas.config.procurar(engine::Tecla{std::string(nome), ctrl, shift, alt});
  if (!acao) return false;
  for (const std::string& l : engine::core::janelas_config::executar(g, *acao)) linha(l);
  regra_do_topo(s, antes);
  sincronizar_janelas(s);
  return true;
}

void fechar_janela(Sessao& s, std::int16_t id) {
  auto& j = s.janelas;
  // With the yard open and no map window, the yard is first swapped for the map, so the id must
  // change too: the close and the log line then name the map window.
  if (id == j.id_do_tipo(jn::kQuintal)) {
    quintal_para_mapa(s);
    id = j.id_do_tipo(jn::kMapa);
  }
  const auto antes = topo(s);
  j.gerenciador.fechar(id);
  linha(fmt::format("window {} closed", id));
  regra_do_topo(s, antes);
  sincronizar_janelas(s);
}

void mostrar_quintal(Sessao& s) {
  auto& j = s.janelas;
  const auto antes = topo(s);
  // An open map window gives its place to the yard, after its view is adjusted; otherwise
  // abrir_tipo alone does the work.
  if (!j.tipo_aberto(jn::kQuintal) && j.tipo_aberto(jn::kMapa)) {
    s.partida.ajustar_vista_mapa();
    j.trocar(jn::kMapa, jn::kQuintal);
  }
  j.abrir_tipo(jn::kQuintal);
  // Set directly because regra_do_topo does nothing when the yard was already on top.
  s.quintal.ativa = true;
  regra_do_topo(s, antes);
  sincronizar_janelas(s);
}

void quintal_para_mapa(Sessao& s) {
  auto& j = s.janelas;
  auto& p = s.partida;
  const auto antes = topo(s);
  const bool quintal = j.tipo_aberto(jn::kQuintal);
  const bool mapa = j.tipo_aberto(jn::kMapa);
  if (quintal && !mapa) {
    j.trocar(jn::kQuintal, jn::kMapa);
    p.rolar_mapa(Acao::superficie);
    s.quintal.ativa = false;
  } else {
    // Open or raised: with both open the map window comes up, with the yard closed it opens.
    j.abrir_tipo(jn::kMapa);
  }
  // Done after the branch above, so the image and the logged plane follow any scroll to the
  // surface.
  JanelaMapa::atualizar_imagem(s.janela_mapa, p.estado, p.sessao.mini_mapa);
  linha(fmt::format("Patch: surface map (plane {})", p.vista.plano));
  regra_do_topo(s, antes);
  sincronizar_janelas(s);
}

void mostrar_info(Sessao& s) {
  // Only a closed window starts over; one already open keeps its current card.
  if (!s.janelas.tipo_aberto(jn::kInfo)) s.info.reiniciar();
  s.janelas.ativar(jn::kInfo);
  sincronizar_janelas(s);
}

void mostrar_mapa(Sessao& s) {
  auto& p = s.partida;
  // A map window already open keeps the plane in view; opening it from another plane goes to the
  // surface first.
  if (!s.janelas.tipo_aberto(jn::kMapa) && p.vista.plano != 1) p.rolar_mapa(Acao::superficie);
  s.janelas.ativar(jn::kMapa);
  JanelaMapa::atualizar_imagem(s.janela_mapa, p.estado, p.sessao.mini_mapa);
  sincronizar_janelas(s);
}

// Does nothing without an exam window. With the view at column 120, a cell in column 5 lies at (5
// - 120) & 127 = 13 columns from the left.
void examinar_celula(Sessao& s, const engine::rules::experimental::ExameCelula& r) {
  if (!s.exame) return;
  const auto& v = s.partida.vista;
  const auto& c = s.tela_jogo.configuracao;
  // The column wraps around the surface's 128 columns.
  const std::int32_t coluna = static_cast<std::int32_t>((std::int64_t{r.x} - v.x) & 127);
  // Rows do not wrap, so a cell above the view gives a negative row: 3 - 10 = -7.
  const std::int32_t linha_vista = static_cast<std::int32_t>(std::int64_t{r.y} - v.y);
  const auto [x, y] = s.exame->posicao(coluna, linha_vista, c.edicao.area_na_tela[0],
                                       c.edicao.area_na_tela[1], static_cast<std::int32_t>(c.largura),
                                       static_cast<std::int32_t>(c.altura));
  linha(s.exame->linha_de_registro(r));
  s.marca_exame = MarcaExame{r, x, y};
}

// The first name under the point that matches one of the first seven bookmarks wins. Index 0 is a
// valid bookmark, so the flag must be tested before the index.
std::pair<bool, std::uint8_t> marcador_no_ponto(Sessao& s, std::int32_t x, std::int32_t y) {
  const auto nomes =
      engine::formats::janela::LayoutJanela::elemento_no_ponto(faixa_na_tela(s), x, y);
  const auto& marcadores = s.partida.config.marcadores.objetos;
  for (const std::string& nome : nomes) {
    for (std::size_t i = 0; i < marcadores.size() && i < 7; ++i)
      if (marcadores[i] == nome) return {true, static_cast<std::uint8_t>(i)};
  }
  return {false, 0};
}

void escolher_no_popup(Sessao& s, std::int32_t x, std::int32_t y, bool shift) {
  if (!s.popup) return;
  // Moved out and reset before the choice runs, so the menu closes even when the point is on no
  // item. The reset is needed because a moved-from optional still holds a value.
  const PopupAberto popup = std::move(*s.popup);
  s.popup.reset();
  const auto codigo = popup.menu.codigo_no_ponto(x, y);
  if (!codigo) return;
  // No icon means the yellow ant menu, whose item code is first translated together with shift.
  if (!popup.icone) {
    const std::uint8_t c = s.menus.codigo_da_amarela(*codigo, shift);
    // The game logs the command it ran; a code of nothing is refused without a word of its own.
    if (!s.partida.comando_amarela(c)) {
      if (c == 0) linha(fmt::format("yellow ant menu: command {} (error)", c));
    }
    return;
  }
  s.partida.marcar_botao_usuario(*popup.icone, *codigo, shift);
  linha(fmt::format("button {}: function {}", *popup.icone, *codigo));
}

}  // namespace programa::sessao
