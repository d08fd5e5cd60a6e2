// The session's clicks on the edit view: a double press or a keyboard click at once, a single
// press once its wait has passed.

#include <cstdio>

#include <fmt/format.h>

#include "rules/amarela/comandos.hpp"
#include "sessao/cliques.hpp"

namespace programa::sessao {

namespace amarela = engine::rules::amarela;
namespace tj = engine::core::tela_jogo;

void clique_no_mapa(Sessao& s, std::int32_t x, std::int32_t y, bool duplo) {
  const auto celula = tj::TelaJogo::celula_no_ponto(s.tela_jogo, x, y, s.partida.vista);
  if (!celula) return;
  const auto r = s.partida.clique_mapa(celula->first, celula->second, duplo);
  fmt::print(stdout, "{} click at ({}, {}), plane {}: {}\n", duplo ? "double" : "single",
             celula->first, celula->second, s.partida.vista.plano, amarela::nome_resultado(r));
  std::fflush(stdout);
}

void botao_segurado(Sessao& s, bool segurando) {
  if (!s.clique_segurado) return;
  const CliqueSegurado c = *s.clique_segurado;
  s.clique_segurado.reset();
  const auto r = s.partida.segurar_clique_mapa(c.celula_x, c.celula_y, segurando);
  fmt::print(stdout, "single click at ({}, {}), plane {}{}: {}\n", c.celula_x, c.celula_y,
             s.partida.vista.plano, segurando ? " holding" : "", amarela::nome_resultado(r));
  std::fflush(stdout);
  // pending: MenuAmarela opens the yellow ant's pop-up at the press point (the pop-ups issue);
  // Examinar fills the exam window (the info-windows issue).
}

// pending: the map window's pending clicks, the icon pop-up, the user buttons, the scent-map
// buttons and the scroll arrows and navigation buttons (the mouse issue).
void clique_em_janela(Sessao&) {}

bool clique_em_controle(Sessao&, std::int32_t, std::int32_t) {
  return false;
}

std::optional<std::uint16_t> funcao_botao_no_ponto(Sessao&, std::int32_t, std::int32_t) {
  return std::nullopt;
}

bool clique_modo_mapa(Sessao&, std::int32_t, std::int32_t) {
  return false;
}

std::uint8_t acao_de_rolagem_no_ponto(Sessao&, std::int32_t, std::int32_t) {
  return engine::navegacao::ACAO_NENHUMA;
}

}  // namespace programa::sessao
