/*
 * Turns button codes, strip controls and yard clicks into changes of the session's windows, the
 * game state and the yard record. A click on a control is tried on the warning controls, then on
 * the help buttons, then on the active strip's own objects, while the yard's mode changes run
 * through one path that updates the state, mirrors the pending queen and delivers the events. The
 * pending-queen flag lives in three places that must agree, so it is mirrored again after each
 * step here that may change it. Once a turn the upkeep drops a placement whose window was closed
 * and brings the yard up when the rules wait for a colony choice.
 */
#include "sessao/comandos.hpp"

#include <cstdio>
#include <string>
#include <variant>

#include <fmt/format.h>

#include "ajuda_ui/modo_ajuda.hpp"
#include "core/janela_mapa/janela_mapa.hpp"
#include "formats/janela/janela.hpp"
#include "menus_ui/jogo.hpp"
#include "sessao/acoes_janelas.hpp"
#include "sessao/cliques.hpp"
#include "sessao/ferramentas.hpp"

namespace programa::sessao {

namespace {

namespace jn = engine::core::janelas;
namespace mf = engine::core::menu_ferramentas;
namespace tp = engine::core::troca_patch;
using engine::AcaoQuintal;
using engine::formats::janela::LayoutJanela;
using engine::rules::estado::Estado;
using engine::rules::estado::Evento;

void linha(const std::string& texto) {
  fmt::print(stdout, "{}\n", texto);
  std::fflush(stdout);
}

std::int16_t modo_quintal(const Sessao& s) {
  return s.partida.estado.vista_mapa.YardMode;
}

// The mode is read when the line is written, so callers log after the action to show the mode it
// led to.
void registrar_modo(const Sessao& s, AcaoQuintal acao) {
  linha(fmt::format("yard: {} (mode {})", engine::util::texto_log(acao), modo_quintal(s)));
}

// The record's pending queen placement as the running game and the yard clicks see it.
void espelhar_rainha(Sessao& s, bool pendente) {
  // All three copies are written together: a copy left behind would let the yard clicks and the
  // running game disagree on whether a queen is still to be placed.
  s.quintal.registro.rainha_armada = pendente ? 1 : 0;
  s.quintal.clique.colocando_rainha = pendente;
  s.partida.andamento.rainha_pendente = pendente;
}

// The state's side of a yard action, the queen-pending mirror, the events delivered.
void comando_de_menu(Sessao& s, AcaoQuintal acao) {
  auto& q = s.quintal;
  Estado::comando_de_menu(q.registro, acao, s.partida.estado);
  // The flag is read back from the record after the call, since the action may have armed or
  // dropped the queen. The events go out last, when all copies agree.
  espelhar_rainha(s, q.registro.rainha_armada != 0);
  s.partida.entregar_eventos();
}

// Abrir and AlternarCasa also show the yard but are left out on purpose of this test: only these
// four modes move the edit view and mark an activation in aplicar_modo.
bool modo_de_quintal(AcaoQuintal a) {
  return a == AcaoQuintal::ModoQuintal || a == AcaoQuintal::ModoCasa ||
         a == AcaoQuintal::ModoEstrategico || a == AcaoQuintal::ModoGrafico;
}

// The lookup uses the strip of the active big window, so the same name may give another rectangle,
// or none, once the yard becomes active.
std::optional<Retangulo> retangulo_na_faixa(const Sessao& s, std::string_view nome) {
  return LayoutJanela::retangulo(faixa_na_tela(s), nome);
}

// The strip's warning controls of the active big window; true when one was hit.
bool controles_de_saude(Sessao& s, std::int32_t x, std::int32_t y) {
  auto& q = s.quintal;
  if (!q.castas) return false;
  // The lambda lets the hit test ask for the rectangles by name, without knowing which strip is on
  // the screen.
  const auto toque = q.castas->faixa_no_ponto(
      x, y, q.ativa, [&s](std::string_view nome) { return retangulo_na_faixa(s, nome); });
  if (!toque) return false;
  namespace pc = engine::core::popup_castas;
  auto& e = s.partida.estado;
  switch (toque->zona) {
    case pc::ToqueFaixa::kSaudeAmarela:
      // The percentage comes from where the control was hit and goes straight into the state as
      // the new warning level.
      e.amarela.MeWarnHealth = toque->percentual;
      linha(fmt::format("_MeWarnHealth = {}", toque->percentual));
      break;
    case pc::ToqueFaixa::kSaudePreta:
      e.BlkWarnHealth = toque->percentual;
      linha(fmt::format("_BlkWarnHealth = {}", toque->percentual));
      break;
    default:
      // A lesson may wait for the caste pop-up, as for a help button.
      q.popup_castas_mostrado = true;
      e.tutorial.LessonTemp = 1;
      break;
  }
  return true;
}

// The tools button by game type.
void botao_de_ferramentas(Sessao& s, const std::string& nome) {
  auto& q = s.quintal;
  // The caller must have checked that `q.ferramentas` is set, as objetos_da_faixa does; it is
  // dereferenced here without a test.
  auto& menu = *q.ferramentas;
  const auto ancora = retangulo_na_faixa(s, nome);
  // Without a rectangle no menu opens, yet objetos_da_faixa still counts the click as taken.
  if (!ancora) return;
  const std::int16_t alinhamento = s.interface.perfil.alinhamento_x;
  switch (s.partida.estado.CurGameType) {
    case 1:
      // In game type 1, a quick submenu that does not open means a switch to the experimental
      // game. In type 2 a failed submenu changes nothing.
      if (menu.abrir_submenu(mf::MenuFerramentas::kQuick, *ancora, alinhamento)) {
        q.ferramentas_aberto = true;
      } else {
        passar_para_experimental(s);
      }
      break;
    case 2:
      if (menu.abrir_submenu(mf::MenuFerramentas::kCompleto, *ancora, alinhamento))
        q.ferramentas_aberto = true;
      break;
    case 3: {
      const std::int16_t atual = s.partida.estado.CurExpTool;
      // Only tools 0 to 7 can be shown as chosen: 5 is passed on as 5, while -1 or 8 becomes
      // kNenhum and the menu opens with no tool marked. The test comes before the cast, which
      // would turn -1 into 255.
      menu.abrir(*ancora, atual >= 0 && atual < 8 ? static_cast<std::uint8_t>(atual) : mf::kNenhum,
                 alinhamento);
      q.ferramentas_aberto = true;
      break;
    }
    default:
      linha("tools: nothing in this game type");
      break;
  }
}

// The game screen's strip objects under the point, in layout order; true when one was taken.
bool objetos_da_faixa(Sessao& s, std::int32_t x, std::int32_t y) {
  const auto& q = s.quintal;
  // For each name the tools button is tested first, then the yard button, then the table of other
  // buttons. A name that fits none is skipped, so an object below it can still take the click.
  for (const std::string& nome : nomes_no_ponto(s, x, y)) {
    if (q.ferramentas && nome == q.ferramentas->config.botao) {
      botao_de_ferramentas(s, nome);
      return true;
    }
    if (nome == q.mapa.config.botao_abrir) {
      comando_de_menu(s, AcaoQuintal::Abrir);
      mostrar_quintal(s);
      registrar_modo(s, AcaoQuintal::Abrir);
      return true;
    }
    const auto& outros = s.navegacao.botoes_faixa_outros;
    const auto it = outros.find(nome);
    if (it == outros.end()) continue;
    if (it->second == engine::core::navegacao::BotaoFaixa::aranha) {
      // The view moves inside the log's argument, so the call must stay even if the text changes.
      linha(fmt::format("spider button: {}", s.partida.centrar_na_aranha()
                                                 ? "view on the spider"
                                                 : "no spider (error sound)"));
    } else {
      // The status button does what the menu command Status does.
      menus_ui::executar_comando(s, engine::core::barra_menus::ComandoMenu::Status);
    }
    return true;
  }
  return false;
}

}  // namespace

// Codes 0 to 2 raise a window and share the synchronisation at the end; code 3 returns directly.
// Other codes go to the game, whose result is handed on as the return value.
std::uint8_t executar_comando(Sessao& s, std::uint16_t codigo) {
  auto& j = s.janelas;
  switch (codigo) {
    case 0:
      j.ativar(jn::kTarefas);
      break;
    case 1:
      j.ativar(jn::kCastas);
      break;
    case 2:
      j.ativar(jn::kHistorico);
      break;
    case 3:
      mostrar_info(s);
      return 0;
    // The edit window is raised and synchronised before the game runs the command, so the command
    // already finds it in front.
    case 15:
      j.ativar(jn::kNenhuma);
      sincronizar_janelas(s);
      return static_cast<std::uint8_t>(s.partida.executar_comando(codigo));
    default:
      return static_cast<std::uint8_t>(s.partida.executar_comando(codigo));
  }
  sincronizar_janelas(s);
  return 0;
}

void alternar_edicao(Sessao& s) {
  // The test is on the window being open, not active: a yard window hidden behind others is
  // brought up instead of the map.
  if (s.quintal.janela_aberta) {
    comando_de_menu(s, AcaoQuintal::Abrir);
    mostrar_quintal(s);
    registrar_modo(s, AcaoQuintal::Abrir);
    return;
  }
  mostrar_mapa(s);
}

void abrir_mapa_por_tecla(Sessao& s) {
  mostrar_mapa(s);
  linha(fmt::format("map opened (mode {})", s.partida.estado.vista_mapa.MapMode));
}

// `de_menu` separates a menu command from a strip button. Only the menu moves the edit view, shows
// an already open yard again and marks the activation.
void aplicar_modo(Sessao& s, AcaoQuintal acao, bool de_menu) {
  auto& q = s.quintal;
  auto& p = s.partida;
  switch (acao) {
    case AcaoQuintal::Fechar:
      // Closing goes through the window manager's id and does not run comando_de_menu here. With
      // the yard already closed nothing happens but the log line.
      if (q.janela_aberta) fechar_janela(s, s.janelas.id_do_tipo(jn::kQuintal));
      break;
    case AcaoQuintal::ParaMapa:
      quintal_para_mapa(s);
      break;
    case AcaoQuintal::Revoada:
      linha(
          fmt::format("yard: MATE {}", p.armar_revoada() ? "armed the mating flight" : "refused"));
      break;
    default: {
      // Both flags are taken before the command, because showing the yard changes them and the
      // tests below need the earlier values.
      const bool estava_aberta = q.janela_aberta;
      const bool estava_ativa = q.ativa;
      // A mode chosen from the menu while the view is on another plane first brings the view back
      // to the yard's plane 0, before the command acts on the state.
      if (de_menu && modo_de_quintal(acao) && p.vista.plano != 0) p.ajustar_vista_mapa();
      comando_de_menu(s, acao);
      const bool mostra =
          acao == AcaoQuintal::Abrir || acao == AcaoQuintal::AlternarCasa || modo_de_quintal(acao);
      // A strip button on an open yard changes only its mode; the window is not shown a second
      // time.
      if (mostra && (de_menu || !estava_aberta)) mostrar_quintal(s);
      if (de_menu && modo_de_quintal(acao) && q.ativa && !estava_ativa) {
        // The mark carries the game time of the activation. compor_tela clears it once the time
        // has moved on or the yard is no longer active.
        q.ativacao = true;
        q.tempo_ativacao = static_cast<std::int32_t>(p.estado.GameTime);
      }
      break;
    }
  }
  registrar_modo(s, acao);
}

// The order of the tests decides who gets the click: the warning and help controls come before the
// strips of both big windows.
std::uint8_t clique_em_controle_de_janela(Sessao& s, std::int32_t x, std::int32_t y) {
  if (controles_de_saude(s, x, y)) return TOMADO;
  if (programa::ajuda_ui::botao_de_ajuda_no_ponto(s, x, y)) return TOMADO;
  if (!s.quintal.ativa) return objetos_da_faixa(s, x, y) ? TOMADO : NAO_TOMADO;
  // Below the strip's height the click belongs to the yard's picture. With a height of 40, y = 39
  // is still on the strip and y = 40 is not.
  if (y >= s.interface.moldura.faixa.altura) return NAO_TOMADO;
  // User buttons are left untaken, so that the caller can still give the click to their own
  // handling.
  if (funcao_botao_no_ponto(s, x, y)) return NAO_TOMADO;
  const auto& tabela = s.quintal.mapa.config.botoes_faixa;
  for (const std::string& nome : nomes_no_ponto(s, x, y)) {
    const auto it = tabela.find(nome);
    if (it == tabela.end()) continue;
    aplicar_modo(s, it->second, false);
    break;
  }
  // Any other point on the yard's strip is taken, even with no button under it, so the click
  // cannot fall through to something else.
  return TOMADO;
}

void clique_no_quintal(Sessao& s, std::int32_t x, std::int32_t y, bool duplo, bool shift) {
  auto& q = s.quintal;
  auto& p = s.partida;
  // The yard's rectangle is refreshed first; otherwise a click after the window was moved would be
  // measured against its old place.
  posicionar_quintal(s);
  engine::core::quintal_mapa::JanelaTroca janela(q.mapa, p.vista);
  // The view is saved before the swap, which may move it; the drawing needs the old values to keep
  // showing the earlier picture.
  const VistaGuardada antes{p.vista.x, p.vista.y, p.vista.colunas, p.vista.linhas,
                            static_cast<std::uint8_t>(p.vista.area)};
  // A double click swaps; Shift keeps queen placing on while queens are left.
  auto r = tp::executar_troca(q.clique, janela, p, x, y, duplo, shift);
  if (!r) {
    fmt::print(stderr, "yard: {}\n", r.error());
    std::fflush(stderr);
    return;
  }
  // The swap may have begun or ended queen placing in the click's own flag, so the other two
  // copies are brought into line.
  espelhar_rainha(s, q.clique.colocando_rainha);
  std::string texto;
  std::visit(
      [&texto](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, tp::ResultadoClique::Nada>) {
          texto = "Nada";
        } else if constexpr (std::is_same_v<V, tp::ResultadoClique::Escolheu>) {
          texto = fmt::format("Escolheu({}, {})", v.patch.x, v.patch.y);
        } else {
          texto = fmt::format("{}", engine::util::texto_log(v.resultado));
          if constexpr (std::is_same_v<V, tp::ResultadoClique::Troca>)
            texto = "Troca(" + texto + ")";
          if constexpr (std::is_same_v<V, tp::ResultadoClique::Rainha>)
            texto = "Rainha(" + texto + ")";
          if constexpr (std::is_same_v<V, tp::ResultadoClique::Colonia>)
            texto = "Colonia(" + texto + ")";
        }
      },
      r->variante);
  linha(fmt::format("yard: {} click at ({}, {}): {}", duplo ? "double" : "single", x, y, texto));
  // Only a swap that really took place holds the view. The game time and both views are stored,
  // and copiar_para_a_tela ends the hold when the time or the view differs from them.
  if (const auto* t = std::get_if<tp::ResultadoClique::Troca>(&r->variante);
      t != nullptr &&
      std::holds_alternative<engine::ResultadoTroca::Trocou>(t->resultado.variante)) {
    s.vista_retida =
        VistaRetida{static_cast<std::uint32_t>(p.estado.GameTime), antes,
                    VistaGuardada{p.vista.x, p.vista.y, p.vista.colunas, p.vista.linhas,
                                  static_cast<std::uint8_t>(p.vista.area)}};
  }
}

bool manter_quintal(Sessao& s) {
  auto& q = s.quintal;
  auto& p = s.partida;
  // A queen cannot be placed without the yard window, so closing it cancels the pending placement
  // in all three copies.
  if (p.andamento.rainha_pendente && !q.janela_aberta) {
    espelhar_rainha(s, false);
    p.estado.empurrar_evento(Evento::mensagem_faixa(0, 0, 0, true));
    p.entregar_eventos();
  }
  // The colony choice the rules asked for: the yard window comes up on the strategic map.
  if (!p.andamento.escolha_pendente) {
    // With no choice pending the latch is released, so that the next choice can bring the yard up
    // again.
    q.entrou_no_quintal = false;
    return false;
  }
  // The yard waits until the queued notices are gone and comes up once per choice;
  // `entrou_no_quintal` blocks the following turns.
  if (!p.avisos.fila.empty() || q.entrou_no_quintal) return false;
  auto& e = p.estado;
  const auto patch = e.CurYardPnt;
  // Each x spans 16 entries: patch (3, 5) gives 3 * 16 + 5 = 53. The casts make a negative
  // coordinate a large positive one, and the remainder keeps the index inside the array.
  const std::size_t indice = (static_cast<std::size_t>(static_cast<std::uint16_t>(patch.x)) * 16 +
                              static_cast<std::uint16_t>(patch.y)) %
                             e.colonia_preta.YMapPop.size();
  e.colonia_preta.YMapPop[indice] = 0;
  // The modes are set before the view is adjusted and the window shown, so both already work with
  // the new mode.
  e.vista_mapa.YardMode = 2;
  e.vista_mapa.MapMode = 0;
  // The edit view goes to the yard patch (plane 0).
  p.ajustar_vista_mapa();
  q.clique.transferencia_pendente = true;
  mostrar_quintal(s);
  q.ativacao = true;
  q.tempo_ativacao = static_cast<std::int32_t>(e.GameTime);
  q.entrou_no_quintal = true;
  // The queue holds its events while the choice waits; this text asks for that choice, so it
  // is carried out at once.
  p.executar_pendencia(Evento::mensagem_faixa(engine::rules::estado::LISTA_RAINHA, 20, 0, true));
  return true;
}

// Corners become a position and a size: x0 = 10 and x1 = 110 give a width of 100. The yard's
// drawing and hit tests read this copy, so call it before either of them.
void posicionar_quintal(Sessao& s) {
  auto& c = s.quintal.mapa.config;
  const auto& r = s.quintal.retangulo;
  c.externo = {r.x0, r.y0, static_cast<std::int16_t>(std::int32_t{r.x1} - r.x0),
               static_cast<std::int16_t>(std::int32_t{r.y1} - r.y0)};
}

}  // namespace programa::sessao
