/*
 * Passes the session's menu bar calls on: events, commands and drawing go to menus_ui, while the
 * height, the active state and the border setting go straight to sessao.barra.
 */
#include "sessao/barra.hpp"

#include <utility>

#include "menus_ui/jogo.hpp"

namespace programa::sessao {

menus_ui::RespostaMenu evento_barra(Sessao& sessao, const SDL_Event& evento, bool bloqueado) {
  return menus_ui::tratar_evento(sessao, evento, bloqueado);
}

bool executar_comando_menu(Sessao& sessao, menus_ui::bm::ComandoMenu comando,
                           const std::optional<fs::path>& caminho) {
  return menus_ui::executar_comando(sessao, comando, caminho);
}

std::int32_t altura_barra(const Sessao& sessao) {
  return sessao.barra.altura_bloco();
}

engine::Bytes desenhar_barra(const Sessao& sessao, engine::Bytes picture, std::uint32_t,
                             std::uint32_t, bool ativa) {
  return menus_ui::desenhar_barra_menus(sessao, picture, ativa);
}

bool caixas_da_barra(Sessao& sessao) {
  auto& bar = sessao.barra;
  // While sobre is set, its own advance on the bar's clock decides the result and the status box
  // is not consulted. Without it, an open status box gives true on each call.
  if (bar.sobre) return bar.sobre->avancar(bar.config.sobre, menus_ui::agora_ms(bar));
  // The status figures follow the running game.
  return bar.status_aberto;
}

bool barra_ativa(const Sessao& sessao) {
  return sessao.barra.ativa();
}

bool caixa_da_barra_mostrada(const Sessao& sessao) {
  return menus_ui::caixa_aberta(sessao.barra);
}

void seguir_borda(Sessao& sessao, bool com_borda) {
  sessao.barra.seguir_maximizar(com_borda);
}

}  // namespace programa::sessao
