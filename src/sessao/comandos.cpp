#include "sessao/comandos.hpp"

#include "ajuda_ui/modo_ajuda.hpp"

namespace programa::sessao {

std::uint8_t executar_comando(Sessao& sessao, std::uint16_t codigo) {
  // pending: the windows of codes 0 to 3 and 15 (the yard-window and commands issue); the rest is
  // the running game's.
  return static_cast<std::uint8_t>(sessao.partida.executar_comando(codigo));
}

void aplicar_modo(Sessao&, engine::AcaoQuintal, bool) {}

std::uint8_t clique_em_controle_de_janela(Sessao& sessao, std::int32_t x, std::int32_t y) {
  // pending: the warning sliders and the caste pop-up first, and after the help buttons the
  // tools, yard, status and spider buttons and the yard window's own controls (the yard-window
  // and commands issue).
  if (programa::ajuda_ui::botao_de_ajuda_no_ponto(sessao, x, y)) return TOMADO;
  return NAO_TOMADO;
}

void clique_no_quintal(Sessao&, std::int32_t, std::int32_t, bool, bool) {}

bool manter_quintal(Sessao&) {
  return false;
}

}  // namespace programa::sessao
