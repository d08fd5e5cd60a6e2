/*
 * Sends an SDL event down a chain of early returns, so the order of the tests decides who gets it
 * when several things are open at once. The shared stops come first; keys, motion, presses and
 * releases then go to a helper for each kind. The helpers change the session directly and report
 * to the loop through l.estado: redesenhar asks for a frame, ponteiro keeps the last position for
 * events that carry none, and repeticao arms a scroll that goes on while held. The return value
 * says only whether the loop goes on; a failed load, new game or window drag is printed and the
 * running game stays.
 */
#include "ajuda_ui/rotas.hpp"

#include <cstdio>
#include <string>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "ajuda_ui/carregar.hpp"
#include "ajuda_ui/modo_ajuda.hpp"
#include "ajuda_ui/teclado.hpp"
#include "core/ajuda_ui_teclas.hpp"
#include "core/moldura_principal.hpp"
#include "idiomas/idiomas.hpp"
#include "recursos/recursos.hpp"
#include "sessao/acoes_janelas.hpp"
#include "sessao/barra.hpp"
#include "sessao/cliques.hpp"
#include "sessao/comandos.hpp"
#include "sessao/dialogos.hpp"
#include "sessao/escolha.hpp"
#include "sessao/ferramentas.hpp"
#include "sessao/mini_mapa.hpp"
#include "sessao/mods.hpp"
#include "video/video.hpp"

namespace programa::ajuda_ui {

namespace {

using engine::Resultado;
using engine::core::moldura::ComandoPrincipal;
using sessao::RespostaDialogo;
using Saida = Resultado<SaidaRota>;
namespace tj = engine::core::tela_jogo;

constexpr SaidaRota SEGUIR = SaidaRota::seguir;

// Flushes after each line, since standard output is usually buffered when it goes to a file or a
// pipe.
void linha(const std::string& texto) {
  fmt::print(stdout, "{}\n", texto);
  std::fflush(stdout);
}

// Asks the environment for the held keys because SDL's mouse events carry no modifier state;
// either Ctrl key counts.
bool ctrl(const ContextoLaco& l) {
  return l.ambiente.tecla_abaixo(SDL_SCANCODE_LCTRL) || l.ambiente.tecla_abaixo(SDL_SCANCODE_RCTRL);
}

bool shift(const ContextoLaco& l) {
  return l.ambiente.tecla_abaixo(SDL_SCANCODE_LSHIFT) ||
         l.ambiente.tecla_abaixo(SDL_SCANCODE_RSHIFT);
}

SaidaRota redesenhar(ContextoLaco& l) {
  l.estado.redesenhar = true;
  return SEGUIR;
}

// Carries out what a dialog answered. The redraw is set before the switch so that it holds for
// each answer, a failed load included; only Sair ends the loop.
Saida resposta_dialogo(ContextoLaco& l, const RespostaDialogo& r) {
  l.estado.redesenhar = true;
  switch (r.tipo) {
    case RespostaDialogo::Tipo::Nada:
      return SEGUIR;
    case RespostaDialogo::Tipo::Sair:
      return SaidaRota::sair;
    case RespostaDialogo::Tipo::Carregar: {
      auto nova = carregar_jogo(l.sessao, engine::recursos::texto_do_caminho(r.caminho), l.opcoes);
      if (!nova) {
        fmt::print(
            stderr, "{}\n",
            engine::idiomas::atual()->traduzir_com("jogo.erro.load", {{"erro", nova.error()}}));
        std::fflush(stderr);
        return SEGUIR;
      }
      // Assigns into the object that l.sessao refers to, so that reference stays good, but
      // pointers and references into the old session's contents must not be used after this.
      l.sessao = std::move(*nova);
      return SEGUIR;
    }
  }
  return SEGUIR;
}

// An answer of the chooser or of a control: a new game, the load command, taken.
Saida resposta_escolha(ContextoLaco& l, std::uint8_t r) {
  l.estado.redesenhar = true;
  // Codes up to experimental are the game types and are passed on unchanged as the type of the new
  // game; of the rest only carregar acts, and the others just redraw.
  if (r <= engine::Escolha::experimental) {
    auto nova = novo_jogo_do_tipo(l.sessao, r, l.opcoes);
    if (!nova) {
      // The running game goes on: losing it to a data file that broke meanwhile helps nobody.
      fmt::print(stderr, "new game: {}\n", nova.error());
      std::fflush(stderr);
      return SEGUIR;
    }
    l.sessao = std::move(*nova);
    // The new game paces itself by the window's activity as the loop last saw it.
    l.sessao.partida.sessao.foco = l.estado.ativa.value_or(true);
    l.som.repetir_musica(false);
  } else if (r == engine::Escolha::carregar) {
    l.sessao.quintal.escolha_aberta = false;
    sessao::pedir_carregar(l.sessao);
  }
  return SEGUIR;
}

// Runs a system menu command on the SDL window. Closing is taken out by rotear_evento before it
// gets here, so a command that reaches the default is only logged.
void comando_principal(ContextoLaco& l, ComandoPrincipal c) {
  linha(fmt::format("system menu: {}", engine::core::moldura::nome_exibicao(c)));
  const bool maximizada = (l.ambiente.bandeiras_janela(l.janela) & SDL_WINDOW_MAXIMIZED) != 0;
  // Maximizing needs the game's own frame with a border wider than zero. Restoring a window that
  // is already maximized does not depend on it.
  const bool pode_maximizar = l.video.moldura && l.video.geometria.borda > 0;
  switch (c) {
    case ComandoPrincipal::restaurar:
      if (maximizada) {
        SDL_RestoreWindow(l.janela);
        break;
      }
      // Restoring a window that is not maximized maximizes it, so the same command switches
      // between the two sizes.
      [[fallthrough]];
    case ComandoPrincipal::maximizar:
      if (pode_maximizar) SDL_MaximizeWindow(l.janela);
      break;
    case ComandoPrincipal::minimizar:
      SDL_MinimizeWindow(l.janela);
      break;
    default:
      break;
  }
}

// Step 8: the open dialog takes every event but the window's.
Saida evento_do_dialogo(ContextoLaco& l, const SDL_Event& ev) {
  auto& s = l.sessao;
  switch (ev.type) {
    case SDL_KEYDOWN: {
      // SDL has no name for an unknown key, and the dialog works with names.
      if (ev.key.keysym.sym == SDLK_UNKNOWN) return SEGUIR;
      const auto t = engine::core::ajuda_ui::tecla_com_modificadores(
          SDL_GetKeyName(ev.key.keysym.sym), ev.key.keysym.mod);
      return resposta_dialogo(l, sessao::dialogo_tecla(s, t.tecla, t.shift, t.ctrl, t.alt));
    }
    case SDL_TEXTINPUT:
      // Typed text goes only to the dialogs numbered 1, 2, 3 and 6; with another one open it is
      // dropped without a redraw.
      if (s.dialogo == 1 || s.dialogo == 2 || s.dialogo == 3 || s.dialogo == 6) {
        sessao::dialogo_texto(s, ev.text.text);
        return redesenhar(l);
      }
      return SEGUIR;
    case SDL_MOUSEMOTION:
      // Kept up to date under the dialog too, because the wheel cases take their position from it.
      l.estado.ponteiro = {ev.motion.x, ev.motion.y};
      if ((ev.motion.state & SDL_BUTTON_LMASK) != 0 &&
          sessao::dialogo_mover(s, ev.motion.x, ev.motion.y))
        l.estado.redesenhar = true;
      return SEGUIR;
    case SDL_MOUSEBUTTONDOWN:
      if (ev.button.button != SDL_BUTTON_LEFT) return SEGUIR;
      // SDL counts quick presses in a row, so clicks is 1, 2, 3 and so on; a third press is passed
      // as a double one as well.
      return resposta_dialogo(
          l, sessao::dialogo_clique(s, ev.button.x, ev.button.y, ev.button.clicks >= 2, shift(l)));
    case SDL_MOUSEBUTTONUP:
      if (ev.button.button == SDL_BUTTON_LEFT && sessao::soltar_botao_dialogo(s))
        l.estado.redesenhar = true;
      return SEGUIR;
    case SDL_MOUSEWHEEL:
      if (sessao::dialogo_roda(s, l.estado.ponteiro.x, l.estado.ponteiro.y, ev.wheel.y))
        l.estado.redesenhar = true;
      return SEGUIR;
    default:
      return SEGUIR;
  }
}

// Step 9: a notice on screen stops everything but the window's events and Escape.
Saida evento_do_aviso(ContextoLaco& l, const SDL_Event& ev) {
  auto& s = l.sessao;
  // Set for whatever event comes, even one that leaves the notice as it is.
  l.estado.redesenhar = true;
  if (ev.type == SDL_MOUSEMOTION) l.estado.ponteiro = {ev.motion.x, ev.motion.y};
  // Without an area there is nothing to aim at yet: the event is swallowed and the notice stays.
  if (!s.area_aviso) return SEGUIR;
  // Relies on the caller's check that the notice queue is not empty, since aviso is used without a
  // null test.
  const auto* aviso = s.partida.avisos.atual();
  std::uint8_t fechou = engine::core::avisos::TIPO_NENHUM;
  const bool tecla = ev.type == SDL_KEYDOWN;
  const bool botao = ev.type == SDL_MOUSEBUTTONDOWN;
  if (aviso->como<engine::core::avisos::Aviso::Animacao>() != nullptr) {
    // An animation moves on with any key and any mouse button, wherever the pointer is.
    if (tecla || botao) fechou = s.partida.avancar_avisos();
  } else if (tecla) {
    // For the other notices the key must be the one named in the notice configuration, and it
    // closes only a Caixa. A left press inside the area closes whichever of them is up.
    const bool continuar = engine::Tecla::mesmo_nome(
        SDL_GetKeyName(ev.key.keysym.sym), s.partida.avisos.config.quadro.tecla_continuar);
    if (continuar && aviso->como<engine::core::avisos::Aviso::Caixa>() != nullptr)
      fechou = s.partida.fechar_aviso();
  } else if (botao && ev.button.button == SDL_BUTTON_LEFT) {
    const auto& a = *s.area_aviso;
    const std::int32_t x = ev.button.x, y = ev.button.y;
    // The left and top edges belong to the area, the right and bottom ones do not: with x0 = 10
    // and x1 = 20, a press at x = 10 closes the notice and one at x = 20 only prints the beep.
    if (a.x0 <= x && x < a.x1 && a.y0 <= y && y < a.y1) {
      fechou = s.partida.fechar_aviso();
    } else {
      linha("(bip)");
    }
  }
  // fechou keeps TIPO_NENHUM unless a branch above closed or advanced a notice; the value 1 is the
  // one that ends the game and brings up the chooser.
  if (fechou == 1) {
    linha("game over: Select a Game");
    sessao::abrir_escolha(s);
  }
  return SEGUIR;
}

// Offers a key to the help, then Escape, the held scroll, the windows, the chooser, and last the
// game's own tables in ajuda_ui::tecla. A key that none of them wants still ends in a redraw.
Saida tecla_abaixo(ContextoLaco& l, const SDL_Event& ev) {
  auto& s = l.sessao;
  auto& e = l.estado;
  const SDL_Keycode codigo = ev.key.keysym.sym;
  if (codigo == SDLK_UNKNOWN) return SEGUIR;
  const engine::Tecla t =
      engine::core::ajuda_ui::tecla_com_modificadores(SDL_GetKeyName(codigo), ev.key.keysym.mod);
  if (tecla_na_ajuda(s, t) || teclas_de_ajuda(s, t)) return redesenhar(l);
  if (codigo == SDLK_ESCAPE) {
    // Escape asks about quitting only when the window manager is idle. When it is busy the key
    // goes to the windows, and if they refuse it the manager's open menu is dropped.
    if (!sessao::gerenciador_ocupado(s)) {
      sessao::perguntar_sair(s);
      return redesenhar(l);
    }
    if (!sessao::tecla_de_janela(s, "Escape", false, false, false))
      s.janelas.gerenciador.menu.reset();
    return redesenhar(l);
  }
  const std::uint8_t acao = s.navegacao.acao_da_tecla(t);
  const SDL_Scancode sc = ev.key.keysym.scancode;
  // Only actions up to linha_direita are held scrolls. A higher action falls through, and
  // ajuda_ui::tecla looks it up again and runs it once if nothing took the key before.
  if (acao <= static_cast<std::uint8_t>(engine::navegacao::Acao::linha_direita) &&
      sc != SDL_SCANCODE_UNKNOWN) {
    // The repeat is the loop's own: the system's repeated presses do nothing.
    if (ev.key.repeat != 0) return SEGUIR;
    // With the chooser open the scroll key is still taken, but it neither scrolls nor arms the
    // repeat.
    if (!s.quintal.escolha_aberta) {
      s.partida.rolar_mapa(static_cast<engine::navegacao::Acao>(acao));
      e.repeticao = {acao, 0};
      // Remembers the physical key and whether Ctrl was down. botao_solto also reads this, to
      // leave a key's scroll running when a mouse button is released.
      e.tecla_repetida = std::pair{sc, t.ctrl};
    }
    return redesenhar(l);
  }
  if (sessao::tecla_de_janela(s, t.tecla, t.ctrl, t.shift, t.alt)) return redesenhar(l);
  if (const std::uint8_t r = sessao::tecla_de_escolha_ou_quintal(s, t); r != sessao::NAO_TOMADO)
    return resposta_escolha(l, r);
  const std::uint8_t botao =
      ajuda_ui::tecla(s, t, l.ambiente.tecla_abaixo(SDL_SCANCODE_TAB), l.opcoes);
  // The key stands for a mouse button, so it clicks the map at the last known pointer position.
  if (botao != SEM_BOTAO) {
    const auto agora = l.ambiente.relogio();
    const auto limite = std::chrono::milliseconds(s.partida.config.duplo_clique_teclado_ms);
    const auto& ultimo = e.ultimo_clique_teclado;
    // Both presses must give the same button, and a gap equal to the limit still counts. The
    // stored press is cleared after a double: with a limit of 500 ms, presses at 0, 300 and 600 ms
    // give single, double, single.
    const bool duplo = ultimo && ultimo->first == botao && agora - ultimo->second <= limite;
    if (duplo) {
      e.ultimo_clique_teclado.reset();
    } else {
      e.ultimo_clique_teclado = std::pair{botao, agora};
    }
    sessao::clique_no_mapa(s, e.ponteiro.x, e.ponteiro.y, duplo);
  }
  return redesenhar(l);
}

Saida movimento(ContextoLaco& l, const SDL_Event& ev) {
  auto& s = l.sessao;
  const std::int32_t x = ev.motion.x, y = ev.motion.y;
  l.estado.ponteiro = {x, y};
  // A cursor drawn into the frame moves with the pointer.
  if (l.estado.cursor_atual && l.estado.cursores_desenhados.contains(*l.estado.cursor_atual))
    l.estado.redesenhar = true;
  if (mover_na_ajuda(s, x, y)) return redesenhar(l);
  // From here on whatever is open swallows the motion even if nothing in it changed, so that the
  // windows and the map underneath do not start a drag.
  if (s.popup) {
    if (s.popup->menu.realcar(x, y)) l.estado.redesenhar = true;
    return SEGUIR;
  }
  if (sessao::gerenciador_ocupado(s)) {
    if (sessao::arrastar_em_janelas(s, x, y)) l.estado.redesenhar = true;
    return SEGUIR;
  }
  if (s.quintal.ferramentas_aberto) {
    if (sessao::realcar_ferramentas(s, x, y)) l.estado.redesenhar = true;
    return SEGUIR;
  }
  // What follows is dragging, which needs the left button held.
  if ((ev.motion.state & SDL_BUTTON_LMASK) == 0) return SEGUIR;
  const auto arrasto = s.janelas.mover_mouse(s.hub(), s.partida.estado, x, y);
  // An error in the drag is printed and this motion dropped; it is not returned, because that
  // would end the loop.
  if (!arrasto) {
    fmt::print(stderr, "windows: {}\n", arrasto.error());
    std::fflush(stderr);
    return SEGUIR;
  }
  if (*arrasto) {
    sessao::clique_em_janela(s);
    return redesenhar(l);
  }
  if (sessao::arrastar_ferramenta(s, x, y, ctrl(l))) l.estado.redesenhar = true;
  return SEGUIR;
}

// Step 6 of a left press: the icon pop-up, the user buttons, the scroll controls.
Saida controles_da_faixa(ContextoLaco& l, std::int32_t x, std::int32_t y, bool com_ctrl) {
  auto& s = l.sessao;
  // Needs Ctrl; a plain press at the same point goes on to the buttons and scroll controls.
  if (com_ctrl && sessao::clique_em_controle(s, x, y)) return redesenhar(l);
  if (const auto funcao = sessao::funcao_botao_no_ponto(s, x, y)) {
    // An answer of 1 leaves the saving to this function and 2 means there is no window to show;
    // any other command has already run and is just logged with the title.
    switch (sessao::executar_comando(s, *funcao)) {
      case 1:
        sessao::salvar(s, false, l.opcoes.salvar);
        break;
      case 2:
        linha(fmt::format("button {}: window not implemented yet", *funcao));
        break;
      default:
        linha(fmt::format("button {}: {}", *funcao, sessao::titulo_janela(s)));
        break;
    }
    return redesenhar(l);
  }
  const std::uint8_t acao = sessao::acao_de_rolagem_no_ponto(s, x, y);
  if (acao == engine::navegacao::ACAO_NENHUMA) return SEGUIR;
  s.partida.rolar_mapa(static_cast<engine::navegacao::Acao>(acao));
  // Actions 0 to 3 repeat while the button is held. A higher one scrolls once and clears a repeat
  // that was still armed.
  l.estado.repeticao = acao <= 3 ? engine::core::controles::RepeticaoBotao{acao, 0}
                                 : engine::core::controles::RepeticaoBotao{};
  return redesenhar(l);
}

// Offers a left press to one taker after another. The help comes first, and the windows are asked
// before the map views, the mini map and the strip.
Saida botao_esquerdo(ContextoLaco& l, const SDL_Event& ev) {
  auto& s = l.sessao;
  const std::int32_t x = ev.button.x, y = ev.button.y;
  const bool duplo = ev.button.clicks >= 2;
  const bool painel = s.quintal.escolha_aberta || s.quintal.ferramentas_aberto;
  // Each call acts on the press when it takes it, so the short-circuit order matters. The help
  // buttons of the game windows are left out while the chooser or the tools are open.
  if (clique_na_ajuda(s, x, y, duplo) || clique_modo_ajuda(s, x, y) ||
      (!painel && botao_de_janela_no_ponto(s, x, y))) {
    l.estado.ponteiro = {x, y};
    return redesenhar(l);
  }
  l.estado.ponteiro = {x, y};
  const bool com_ctrl = ctrl(l);
  // Stored before pressionar_em_janelas runs, as that call is given no modifiers.
  s.janelas.ctrl_no_clique = com_ctrl;
  s.janelas.shift_no_clique = shift(l);
  // An open chooser or tools menu keeps the press from the windows and the map; what it does not
  // take can reach only the strip's controls.
  if (painel) {
    const std::uint8_t r = sessao::clique_escolha_ou_ferramentas(s, x, y);
    if (r != sessao::NAO_TOMADO) return resposta_escolha(l, r);
    return controles_da_faixa(l, x, y, com_ctrl);
  }
  const std::uint8_t codigo = sessao::pressionar_em_janelas(s, x, y, duplo);
  switch (codigo) {
    case sessao::JANELA_FEITO:
      return redesenhar(l);
    case sessao::JANELA_EDICAO: {
      if (sessao::ferramenta_no_ponto(s, x, y, com_ctrl)) return redesenhar(l);
      // A single press on a map cell is not carried out here but held with its time and cell, so
      // that a second press can discard it and act as a double click instead. A press outside the
      // cells holds nothing.
      if (duplo) {
        s.clique_segurado.reset();
        sessao::clique_no_mapa(s, x, y, true);
      } else if (const auto c = tj::TelaJogo::celula_no_ponto(s.tela_jogo, x, y, s.partida.vista)) {
        s.clique_segurado = sessao::CliqueSegurado{l.ambiente.relogio(), x, y, c->first, c->second};
        // The wait is the length of a tick times the configured number of ticks: 10 ticks of 50 ms
        // would give 500 ms.
        s.partida.ritmo.espera_ms = s.partida.avisos.config.ms_por_tickcount *
                                    s.partida.config.espera_clique_simples_tickcount;
      }
      return redesenhar(l);
    }
    case sessao::JANELA_QUINTAL:
      sessao::clique_no_quintal(s, x, y, duplo, shift(l));
      return redesenhar(l);
    case sessao::JANELA_NENHUMA:
      break;
    default:
      // A scroll arrow of the edit window has scrolled one line already; it repeats while held.
      l.estado.repeticao = codigo <= 3 ? engine::core::controles::RepeticaoBotao{codigo, 0}
                                       : engine::core::controles::RepeticaoBotao{};
      return redesenhar(l);
  }
  // Reached only when no window took the press. Map mode and markers are skipped while
  // quintal.ativa is set; the mini map and the window controls are still asked.
  if (!s.quintal.ativa && sessao::clique_modo_mapa(s, x, y)) return redesenhar(l);
  if (sessao::abrir_mini_mapa_em(s, x, y)) return redesenhar(l);
  if (!s.quintal.ativa) {
    if (const auto [achou, indice] = sessao::marcador_no_ponto(s, x, y); achou) {
      s.partida.usar_marcador(indice, com_ctrl);
      return redesenhar(l);
    }
  }
  if (const std::uint8_t r = sessao::clique_em_controle_de_janela(s, x, y); r != sessao::NAO_TOMADO)
    return resposta_escolha(l, r);
  return controles_da_faixa(l, x, y, com_ctrl);
}

// After the help has declined it, a left release goes to every holder of a drag or pop-up and not
// just the first, so that none of them stays in its pressed state.
Saida botao_solto(ContextoLaco& l, const SDL_Event& ev) {
  auto& s = l.sessao;
  if (ev.button.button == SDL_BUTTON_RIGHT) {
    sessao::encerrar_arrasto_ferramenta(s);
    return SEGUIR;
  }
  if (ev.button.button != SDL_BUTTON_LEFT) return SEGUIR;
  const std::int32_t x = ev.button.x, y = ev.button.y;
  if (soltar_na_ajuda(s, x, y)) return redesenhar(l);
  // Called whether or not a pop-up is open, so the tools menu gets its release even when the
  // pop-up then uses the same point.
  const bool ferramentas = sessao::soltar_menu_ferramentas(s, x, y);
  if (s.popup) {
    sessao::escolher_no_popup(s, x, y, shift(l));
    l.estado.redesenhar = true;
  } else if (ferramentas) {
    l.estado.redesenhar = true;
  }
  if (sessao::soltar_em_janelas(s, x, y)) l.estado.redesenhar = true;
  // A scroll begun with the mouse stops here; one begun with a key is left armed.
  if (!l.estado.tecla_repetida) l.estado.repeticao = {};
  s.janelas.arrasto_atual = engine::core::janelas::TipoArrasto::nenhum;
  // This pop-up lives only while the button is held.
  if (s.info.popup) {
    s.info.popup.reset();
    l.estado.redesenhar = true;
  }
  sessao::encerrar_arrasto_ferramenta(s);
  return SEGUIR;
}

}  // namespace

bool algo_modal(const Sessao& s) {
  return s.dialogo != sessao::SEM_DIALOGO || !s.partida.avisos.fila.empty() ||
         sessao::menu_mod_aberto(s) || s.quintal.escolha_aberta || s.quintal.ferramentas_aberto ||
         s.marca_exame || s.mini_mapa.aberto || s.quintal.popup_castas_mostrado;
}

Saida rotear_evento(ContextoLaco& l, const SDL_Event& bruto) {
  auto& s = l.sessao;
  // Works on a converted copy; the raw event is not used again after this.
  SDL_Event ev = video::coordenadas_do_evento(l.video, bruto);

  // Set ahead of all the stops, so that a press taken by the bar or a dialog counts too.
  if (ev.type == SDL_MOUSEBUTTONDOWN && ev.button.button == SDL_BUTTON_LEFT)
    s.partida.sessao.mensagem_chegou = true;
  if (ev.type == SDL_MOUSEBUTTONUP) {
    // An open bar, dialog, notice or similar may take the release before botao_solto sees it, so
    // the tool drag is ended here. Otherwise it is left for botao_solto to end.
    const bool livre = s.dialogo == sessao::SEM_DIALOGO && s.partida.avisos.fila.empty() &&
                       !sessao::caixa_da_barra_mostrada(s) && !sessao::barra_ativa(s) &&
                       !s.quintal.escolha_aberta && !s.mini_mapa.aberto &&
                       !sessao::menu_mod_aberto(s);
    if (!livre) sessao::encerrar_arrasto_ferramenta(s);
  }

  const bool de_teclado = ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP;
  // Keys go past the bar while the help has the focus, so that the bar cannot take them from it.
  // They also miss the shift below, which does not matter because they have no coordinates.
  if (!(ajuda_com_foco(s) && de_teclado)) {
    const auto r = sessao::evento_barra(s, ev, algo_modal(s));
    if (const auto* t = std::get_if<menus_ui::Tratado>(&r)) {
      if (t->redesenhar) l.estado.redesenhar = true;
      return SEGUIR;
    }
    if (const auto* c = std::get_if<menus_ui::Comando>(&r)) {
      l.estado.redesenhar = true;
      return sessao::executar_comando_menu(s, c->comando, l.opcoes.salvar) ? SaidaRota::sair
                                                                           : SEGUIR;
    }
    if (const auto* a = std::get_if<menus_ui::AcaoPrincipal>(&r)) {
      l.estado.redesenhar = true;
      // Closing from the system menu goes through pedir_saida just as SDL_QUIT does, and this
      // event does not end the loop itself.
      if (a->comando == ComandoPrincipal::fechar) {
        sessao::pedir_saida(s);
        return SEGUIR;
      }
      comando_principal(l, a->comando);
      return SEGUIR;
    }
    // The bar has to see the event before it is shifted by the bar's height, and the stops below
    // have to see it after.
    ev = menus_ui::transladar_evento(ev, sessao::altura_barra(s));
  }

  // Stands before the modal stops, so an open dialog or notice cannot swallow a request to quit.
  if (ev.type == SDL_QUIT) {
    sessao::pedir_saida(s);
    return redesenhar(l);
  }

  const bool de_janela = ev.type == SDL_WINDOWEVENT;
  // These two stay up while something is held: the first release of any key or mouse button clears
  // both, and until then everything but window events is swallowed.
  if (!de_janela && (s.marca_exame || s.quintal.popup_castas_mostrado)) {
    if (ev.type == SDL_KEYUP || ev.type == SDL_MOUSEBUTTONUP) {
      s.marca_exame.reset();
      s.quintal.popup_castas_mostrado = false;
      l.estado.redesenhar = true;
    }
    return SEGUIR;
  }
  if (!de_janela) {
    // An answer of 2 means not taken, 1 taken with a redraw, and any other value taken without
    // one. evento_menu_mod answers the same way.
    if (const std::uint8_t r = sessao::mini_mapa_evento(s, ev); r != 2) {
      if (ev.type == SDL_MOUSEMOTION) l.estado.ponteiro = {ev.motion.x, ev.motion.y};
      if (r == 1) l.estado.redesenhar = true;
      return SEGUIR;
    }
    if (const std::uint8_t r = sessao::evento_menu_mod(s, ev); r != 2) {
      if (r == 1) l.estado.redesenhar = true;
      return SEGUIR;
    }
    if (s.dialogo != sessao::SEM_DIALOGO) return evento_do_dialogo(l, ev);
    // Escape passes by the notices and reaches tecla_abaixo, so quitting can be asked while one is
    // up. An open dialog has already taken its own Escape above.
    const bool escape = ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_ESCAPE;
    if (!s.partida.avisos.fila.empty() && !escape) return evento_do_aviso(l, ev);
  }

  switch (ev.type) {
    case SDL_WINDOWEVENT:
      l.estado.evento_janela = true;
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
          l.estado.minimizada = false;
          return redesenhar(l);
        case SDL_WINDOWEVENT_MINIMIZED:
          l.estado.minimizada = true;
          return SEGUIR;
        case SDL_WINDOWEVENT_EXPOSED:
          return redesenhar(l);
        default:
          return SEGUIR;
      }
    case SDL_KEYDOWN:
      return tecla_abaixo(l, ev);
    case SDL_MOUSEMOTION:
      return movimento(l, ev);
    case SDL_MOUSEBUTTONDOWN:
      if (ev.button.button == SDL_BUTTON_RIGHT) {
        if (s.quintal.escolha_aberta || s.quintal.ferramentas_aberto) return SEGUIR;
        if (ponto_na_ajuda(s, ev.button.x, ev.button.y)) return SEGUIR;
        sessao::levantar_janela_no_ponto(s, ev.button.x, ev.button.y);
        l.estado.redesenhar = true;
        // Only the first press of a quick series counts: a double right click arrives with clicks
        // 1 and then 2 and flips pick mode once, not on and off again.
        if (ev.button.clicks == 1) alternar_modo_ajuda(s);
        return SEGUIR;
      }
      if (ev.button.button != SDL_BUTTON_LEFT) return SEGUIR;
      return botao_esquerdo(l, ev);
    case SDL_MOUSEBUTTONUP:
      return botao_solto(l, ev);
    case SDL_MOUSEWHEEL:
      // The position is the last one stored in ponteiro. Away from the help the wheel does nothing
      // here.
      if (roda_na_ajuda(s, l.estado.ponteiro.x, l.estado.ponteiro.y, ev.wheel.y))
        l.estado.redesenhar = true;
      return SEGUIR;
    default:
      return SEGUIR;
  }
}

}  // namespace programa::ajuda_ui
