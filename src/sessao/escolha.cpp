#include "sessao/escolha.hpp"

#include <utility>

#include "core/telas/telas.hpp"

namespace programa::sessao {

namespace mo = engine::core::modos;
using engine::Escolha;

namespace {

// A choice closes the chooser; `cancelar` starts nothing.
std::uint8_t escolhida(Sessao& s, Escolha e) {
  s.quintal.escolha_aberta = false;
  if (e == Escolha::cancelar) return TOMADO;
  return static_cast<std::uint8_t>(e.valor);
}

}  // namespace

Resultado<Quintal> preparar_escolha_de_jogo(const engine::recursos::Recursos& recursos,
                                            const engine::core::interface::Interface& interface) {
  // pending: the yard window (QuintalMapa::carregar and montar) is read first, with the yard
  // window issue.
  auto config = mo::ConfigModos::carregar(recursos);
  if (!config) return engine::falha(std::move(config.error()));
  auto janela = mo::JanelaModos::montar(std::move(*config), recursos, interface);
  if (!janela) return engine::falha(std::move(janela.error()));
  // pending: the experimental tables, then the tools menu and the caste pop-up (the yard-window
  // and pop-ups issues).
  Quintal q;
  q.escolha = std::move(*janela);
  return q;
}

void abrir_escolha(Sessao& s) {
  s.quintal.escolha_aberta = true;
}

std::uint8_t tecla_de_escolha_ou_quintal(Sessao& s, const engine::Tecla& tecla) {
  if (s.quintal.escolha_aberta) {
    const auto e = s.quintal.escolha.config.escolha_da_tecla(tecla);
    return e ? escolhida(s, *e) : TOMADO;
  }
  // The menu command New opens the chooser; its key works without the menu bar.
  if (engine::Tecla::igual(tecla, s.quintal.escolha.config.novo_jogo)) {
    abrir_escolha(s);
    return TOMADO;
  }
  // pending: the yard window's keys (the yard-window and commands issue).
  return NAO_TOMADO;
}

std::uint8_t clique_escolha_ou_ferramentas(Sessao& s, std::int32_t x, std::int32_t y) {
  if (s.quintal.escolha_aberta) {
    const auto e = s.quintal.escolha.escolha_no_ponto(x, y);
    return e ? escolhida(s, *e) : TOMADO;
  }
  // pending: the tools menu's items and submenus (the yard-window and pop-ups issues).
  return s.quintal.ferramentas_aberto ? TOMADO : NAO_TOMADO;
}

std::vector<std::string> desenhar_quintal_ou_ferramentas(Sessao& s, Quadro& quadro) {
  // pending: QuintalMapa::construir while the yard window is the big window, the tools button's
  // picture in the experimental game (the yard-window and commands issue).
  (void)s;
  (void)quadro;
  return {};
}

Resultado<std::vector<std::string>> paineis_do_quintal(Sessao& s, Quadro& quadro) {
  std::vector<std::string> textos;
  // pending: the open tools menu first (the pop-ups issue).
  if (s.quintal.escolha_aberta) {
    auto t = engine::core::telas::desenhar_janela_por_id(quadro, s.hub(), s.interface,
                                                         s.quintal.escolha.config.janela);
    if (!t) return engine::falha(std::move(t.error()));
    textos = std::move(*t);
  }
  // pending: the shown caste pop-up last (the pop-ups issue).
  return textos;
}

}  // namespace programa::sessao
