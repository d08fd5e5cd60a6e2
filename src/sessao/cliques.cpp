// The session's clicks on the edit view: a double press or a keyboard click at once, a single
// press once its wait has passed; the map window's pending clicks; the strip's controls.

#include "sessao/cliques.hpp"

#include <cstdio>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "rules/amarela/comandos.hpp"
#include "rules/experimental/celulas.hpp"
#include "sessao/acoes_janelas.hpp"
#include "sessao/ferramentas.hpp"

namespace programa::sessao {

namespace {

namespace amarela = engine::rules::amarela;
namespace tj = engine::core::tela_jogo;
namespace jn = engine::core::janelas;
using engine::core::menus::MenuPopup;
using engine::formats::janela::JanelaNaTela;
using engine::formats::janela::LayoutJanela;

// The flush puts the line out at once even when stdout goes to a file or pipe, which the C library
// would otherwise buffer.
void linha(const std::string& texto) {
  fmt::print(stdout, "{}\n", texto);
  std::fflush(stdout);
}

void erro(std::string_view prefixo, const std::string& texto) {
  fmt::print(stderr, "{}{}\n", prefixo, texto);
  std::fflush(stderr);
}

// The narrowing casts need a configured width and height of at most 32767. The pop-ups opened here
// get this rectangle as the screen they must fit.
Retangulo tela_inteira(const Sessao& s) {
  const auto& c = s.tela_jogo.configuracao;
  return {0, 0, static_cast<std::int16_t>(c.largura), static_cast<std::int16_t>(c.altura)};
}

}  // namespace

// The placement is built anew on each call from the current position of the yard window or the
// strip, so hit tests and drawing anchors follow a change of the active big window at once.
JanelaNaTela faixa_na_tela(const Sessao& s) {
  if (s.quintal.ativa) {
    const auto& m = s.quintal.mapa;
    return JanelaNaTela::na_posicao(m.modelo, m.posicao[0], m.posicao[1],
                                    JanelaNaTela::sem_acoes());
  }
  const auto& t = s.tela_jogo;
  return JanelaNaTela::na_posicao(t.modelo_faixa, t.origem_faixa.x, t.origem_faixa.y,
                                  JanelaNaTela::sem_acoes());
}

std::vector<std::string> nomes_no_ponto(const Sessao& s, std::int32_t x, std::int32_t y) {
  return LayoutJanela::elemento_no_ponto(faixa_na_tela(s), x, y);
}

// When the view did not move, nothing is written or delivered. Otherwise the state gets the new
// view first, so that the events go out against a state that already agrees with it.
void centrar_vista(Sessao& s, std::int32_t cx, std::int32_t cy) {
  auto& p = s.partida;
  if (!p.vista.centralizar(cx, cy)) return;
  p.escrever_vista_no_estado();
  p.entregar_eventos();
}

// Only the log sees the result here. Unlike botao_segurado, this path opens neither the ant's menu
// nor the exam window.
void clique_no_mapa(Sessao& s, std::int32_t x, std::int32_t y, bool duplo) {
  const auto celula = tj::TelaJogo::celula_no_ponto(s.tela_jogo, x, y, s.partida.vista);
  if (!celula) return;
  const auto r = s.partida.clique_mapa(celula->first, celula->second, duplo);
  linha(fmt::format("{} click at ({}, {}), plane {}: {}", duplo ? "double" : "single",
                    celula->first, celula->second, s.partida.vista.plano,
                    amarela::nome_resultado(r)));
}

// The pending press is copied and cleared before it is carried out, so one press is decided once;
// a second call returns at the first test.
void botao_segurado(Sessao& s, bool segurando) {
  if (!s.clique_segurado) return;
  const CliqueSegurado c = *s.clique_segurado;
  s.clique_segurado.reset();
  const auto r = s.partida.segurar_clique_mapa(c.celula_x, c.celula_y, segurando);
  const std::int16_t plano = s.partida.vista.plano;
  linha(fmt::format("single click at ({}, {}), plane {}{}: {}", c.celula_x, c.celula_y, plano,
                    segurando ? " holding" : "", amarela::nome_resultado(r)));
  // The menu opens at the screen point of the press (`c.x`, `c.y`), while the click itself went to
  // the cell stored with it.
  if (r == amarela::ResultadoClique::MenuAmarela) {
    abrir_popup_em(s, c.x, c.y);
  } else if (r == amarela::ResultadoClique::Examinar) {
    if (const auto exame = engine::rules::experimental::examinar_celula(s.partida.estado, plano,
                                                                        c.celula_x, c.celula_y))
      examinar_celula(s, *exame);
  }
}

// The pop-up is replaced only after the new menu was built, which is why a failure leaves the open
// one as it was.
void abrir_popup_em(Sessao& s, std::int32_t x, std::int32_t y) {
  auto menu = MenuPopup::abrir_da_amarela(s.hub(), s.interface, s.menus, s.partida.estado, x, y,
                                          tela_inteira(s));
  if (!menu) return erro("yellow ant menu: ", menu.error());
  // No button name and function 0: this pop-up belongs to no strip button, unlike those of
  // clique_em_controle.
  s.popup = PopupAberto{std::move(*menu), std::nullopt, 0};
}

// Both pending clicks are taken out with std::exchange before the map window is known to be open.
// A click left over from a closed map is thus dropped and cannot take effect when the map opens
// again.
void clique_em_janela(Sessao& s) {
  auto& j = s.janelas;
  auto& p = s.partida;
  const bool aberta = j.tipo_aberto(jn::kMapa);
  if (const auto shift = std::exchange(j.clique_mapa, std::nullopt); shift && aberta) {
    if (const auto area = j.area_mapa(s.hub())) {
      const auto celula = engine::core::janela_mapa::JanelaMapa::celula_no_ponto(
          s.janela_mapa, {area->x0, area->y0}, p.estado, shift->x, shift->y);
      if (celula) {
        const auto cx = static_cast<std::int32_t>(celula->first);
        const auto cy = static_cast<std::int32_t>(celula->second);
        // In game type 3 a Shift click applies the current tool to the cell, with the Ctrl state
        // saved at the click; in the other types it commands the yellow ant.
        if (p.estado.CurGameType == 3) {
          aplicar_ferramenta_no_mapa(s, cx, cy, j.ctrl_no_clique);
        } else {
          // A single Shift click goes through the same call as a plain, not held press on the edit
          // view, so both follow the same rules.
          const auto r =
              shift->duplo ? p.clique_mapa(cx, cy, true) : p.segurar_clique_mapa(cx, cy, false);
          linha(fmt::format("Shift+{} click on the map at ({}, {}), plane {}: {}",
                            shift->duplo ? "double" : "single", cx, cy, p.vista.plano,
                            amarela::nome_resultado(r)));
        }
      }
    }
  }
  if (const auto ponto = std::exchange(j.arrasto_mapa, std::nullopt); ponto && aberta) {
    if (const auto area = j.area_mapa(s.hub())) {
      const auto celula = engine::core::janela_mapa::JanelaMapa::celula_no_ponto(
          s.janela_mapa, {area->x0, area->y0}, p.estado, ponto->x, ponto->y);
      if (celula)
        centrar_vista(s, static_cast<std::int32_t>(celula->first),
                      static_cast<std::int32_t>(celula->second));
    }
    // For a double click the view is centred first; activating kNenhuma then raises the edit
    // window, and the session is synchronised with the new window order.
    if (std::exchange(j.duplo_no_arrasto, false)) {
      j.ativar(jn::kNenhuma);
      sincronizar_janelas(s);
    }
  }
}

// The first name with a user function decides. Names without one are skipped, but a missing
// rectangle or a failed menu ends the search with false instead of trying the next object.
bool clique_em_controle(Sessao& s, std::int32_t x, std::int32_t y) {
  for (const std::string& nome : nomes_no_ponto(s, x, y)) {
    const auto funcao = s.partida.funcao_botao_usuario(nome);
    if (!funcao) continue;
    const auto botao = LayoutJanela::retangulo(faixa_na_tela(s), nome);
    if (!botao) return false;
    auto menu =
        MenuPopup::abrir_icones(s.hub(), s.interface, s.menus, *botao, *funcao, tela_inteira(s));
    if (!menu) {
      erro("icon menu: ", menu.error());
      return false;
    }
    // The button's name and function stay with the pop-up, so that it can be traced back to the
    // button that opened it.
    s.popup = PopupAberto{std::move(*menu), nome, *funcao};
    return true;
  }
  return false;
}

std::optional<std::uint16_t> funcao_botao_no_ponto(Sessao& s, std::int32_t x, std::int32_t y) {
  for (const std::string& nome : nomes_no_ponto(s, x, y))
    if (const auto funcao = s.partida.funcao_botao_usuario(nome)) return funcao;
  return std::nullopt;
}

// With no scent buttons configured the strip is not even placed. Names that are not in the table
// are skipped, so a button lying under another object is still found.
bool clique_modo_mapa(Sessao& s, std::int32_t x, std::int32_t y) {
  const auto& botoes = s.janela_mapa.config.botoes_cheiro;
  if (botoes.empty()) return false;
  for (const std::string& nome : LayoutJanela::elemento_no_ponto(faixa_na_tela(s), x, y)) {
    const auto it = botoes.find(nome);
    if (it == botoes.end()) continue;
    // The mode change happens inside the log's argument: removing this line would also remove the
    // change.
    linha(fmt::format("map: mode {}", s.partida.mudar_modo_mapa(it->second)));
    return true;
  }
  return false;
}

// The frame arrows win over the strip buttons. Only when neither is hit does the caller get
// ACAO_NENHUMA.
std::uint8_t acao_de_rolagem_no_ponto(Sessao& s, std::int32_t x, std::int32_t y) {
  if (const std::uint8_t seta = tj::TelaJogo::seta_no_ponto(s.tela_jogo, x, y);
      seta != tj::SEM_SETA)
    return seta;
  const auto& botoes = s.navegacao.botoes_faixa;
  for (const std::string& nome : LayoutJanela::elemento_no_ponto(faixa_na_tela(s), x, y)) {
    const auto it = botoes.find(nome);
    if (it != botoes.end()) return static_cast<std::uint8_t>(it->second);
  }
  return engine::navegacao::ACAO_NENHUMA;
}

}  // namespace programa::sessao
