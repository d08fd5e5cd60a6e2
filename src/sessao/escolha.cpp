/*
 * Loads the chooser, yard map, tools menu and caste pop-up into one Quintal, then routes input and
 * drawing by which of them is open. An open chooser comes first for both keys and presses; what it
 * does not claim goes on to the yard's keys or the tools menu. Choices pass through escolhida,
 * which closes the chooser and answers the game type as a byte. Drawing has two steps: the yard or
 * the tools button, and the panels.
 */
#include "sessao/escolha.hpp"

#include <utility>

#include "core/telas/telas.hpp"
#include "sessao/cliques.hpp"
#include "sessao/comandos.hpp"
#include "sessao/ferramentas.hpp"

namespace programa::sessao {

namespace mo = engine::core::modos;
namespace qm = engine::core::quintal_mapa;
using engine::Escolha;

namespace {

// A choice closes the chooser; `cancelar` starts nothing.
std::uint8_t escolhida(Sessao& s, Escolha e) {
  // One byte carries both choices and the codes TOMADO and NAO_TOMADO, so cancelar is answered as
  // TOMADO: the input is used up and no game type is given.
  s.quintal.escolha_aberta = false;
  if (e == Escolha::cancelar) return TOMADO;
  return static_cast<std::uint8_t>(e.valor);
}

}  // namespace

// Each load returns its own error at once, and the Quintal is filled only after all of them have
// succeeded, so a caller never gets a partly built bundle.
Resultado<Quintal> preparar_escolha_de_jogo(const engine::recursos::Recursos& recursos,
                                            const engine::core::interface::Interface& interface) {
  auto config_mapa = qm::QuintalMapa::carregar(recursos);
  if (!config_mapa) return engine::falha(std::move(config_mapa.error()));
  auto mapa = qm::QuintalMapa::montar(std::move(*config_mapa), recursos, interface);
  if (!mapa) return engine::falha(std::move(mapa.error()));
  auto config = mo::ConfigModos::carregar(recursos);
  if (!config) return engine::falha(std::move(config.error()));
  auto janela = mo::JanelaModos::montar(std::move(*config), recursos, interface);
  if (!janela) return engine::falha(std::move(janela.error()));
  auto experimental = engine::rules::experimental::carregar_tabelas(recursos);
  if (!experimental) return engine::falha(std::move(experimental.error()));
  auto ferramentas = engine::core::menu_ferramentas::MenuFerramentas::carregar(recursos);
  if (!ferramentas) return engine::falha(std::move(ferramentas.error()));
  auto castas = engine::core::popup_castas::PopupCastas::carregar(recursos);
  if (!castas) return engine::falha(std::move(castas.error()));
  Quintal q;
  q.escolha = std::move(*janela);
  q.mapa = std::move(*mapa);
  // Must come before the next line, which moves the tables out of experimental; in the other order
  // the initial sub-options would be read from a moved-from object.
  q.arraste.subopcoes = experimental->subopcoes_iniciais;
  q.experimental = std::move(*experimental);
  q.ferramentas = std::move(*ferramentas);
  q.castas = std::move(*castas);
  return q;
}

void abrir_escolha(Sessao& s) {
  s.quintal.escolha_aberta = true;
}

std::uint8_t tecla_de_escolha_ou_quintal(Sessao& s, const engine::Tecla& tecla) {
  if (s.quintal.escolha_aberta) {
    const auto e = s.quintal.escolha.config.escolha_da_tecla(tecla);
    // A key that matches no choice is still taken, so nothing behind the open chooser reacts to
    // it.
    return e ? escolhida(s, *e) : TOMADO;
  }
  // The menu command New opens the chooser; its key works without the menu bar.
  if (engine::Tecla::igual(tecla, s.quintal.escolha.config.novo_jogo)) {
    abrir_escolha(s);
    return TOMADO;
  }
  const auto acao = s.quintal.mapa.config.procurar_tecla(tecla);
  if (!acao) return NAO_TOMADO;
  // Abrir goes through abrir_mapa_por_tecla only while the window is closed; once it is open,
  // Abrir is applied by aplicar_modo like the other actions.
  if (*acao == engine::AcaoQuintal::Abrir && !s.quintal.janela_aberta) {
    abrir_mapa_por_tecla(s);
    return TOMADO;
  }
  aplicar_modo(s, *acao, true);
  return TOMADO;
}

std::uint8_t clique_escolha_ou_ferramentas(Sessao& s, std::int32_t x, std::int32_t y) {
  if (s.quintal.escolha_aberta) {
    const auto e = s.quintal.escolha.escolha_no_ponto(x, y);
    return e ? escolhida(s, *e) : TOMADO;
  }
  // Reached only with the chooser closed. While the tools menu is open the press is taken even
  // when it merely closes the menu, so it does not also act on the game.
  if (!s.quintal.ferramentas_aberto) return NAO_TOMADO;
  escolher_ferramenta_no_ponto(s, x, y);
  return TOMADO;
}

std::vector<std::string> desenhar_quintal_ou_ferramentas(Sessao& s, Quadro& quadro) {
  auto& q = s.quintal;
  const auto& p = s.partida;
  if (q.ativa) {
    std::vector<qm::BotaoUsuarioFaixa> botoes;
    for (const auto& b : p.estados_botoes_usuario())
      botoes.push_back(qm::BotaoUsuarioFaixa::da_partida(b));
    // The turn that made it active draws the strip without its values.
    const bool com_valores =
        !(q.ativacao && q.tempo_ativacao == static_cast<std::int32_t>(p.estado.GameTime));
    // With ativacao set and tempo_ativacao 120, the values are left out while GameTime is 120 and
    // drawn from 121 on.
    return q.mapa.construir(quadro, s.hub(), s.interface, p.estado, botoes, com_valores);
  }
  // Type 3 is the experimental game, the same test the tool functions make before applying a tool.
  if (p.estado.CurGameType == 3) desenhar_botao_ferramentas(s, quadro);
  return {};
}

// Drawn in order, so the chooser covers the tools menu and the caste pop-up covers both. Only the
// chooser reports an error: it ends the call, the pop-up is not drawn and the texts gathered so
// far are dropped.
Resultado<std::vector<std::string>> paineis_do_quintal(Sessao& s, Quadro& quadro) {
  std::vector<std::string> textos;
  const auto juntar = [&textos](std::vector<std::string> mais) {
    for (auto& t : mais) textos.push_back(std::move(t));
  };
  if (s.quintal.ferramentas_aberto && s.quintal.ferramentas)
    juntar(s.quintal.ferramentas->desenhar(quadro, s.hub(), s.interface));
  if (s.quintal.escolha_aberta) {
    auto t = engine::core::telas::desenhar_janela_por_id(quadro, s.hub(), s.interface,
                                                         s.quintal.escolha.config.janela);
    if (!t) return engine::falha(std::move(t.error()));
    juntar(std::move(*t));
  }
  if (s.quintal.popup_castas_mostrado && s.quintal.castas)
    juntar(s.quintal.castas->desenhar(quadro, s.hub(), s.interface, s.partida.estado,
                                      static_cast<std::int32_t>(s.tela_jogo.configuracao.largura)));
  return textos;
}

}  // namespace programa::sessao
