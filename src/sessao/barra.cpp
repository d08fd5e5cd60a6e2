#include "sessao/barra.hpp"

#include <utility>

namespace programa::sessao {

menus_ui::RespostaMenu evento_barra(Sessao&, const SDL_Event&, bool) {
  return menus_ui::Devolvido{};
}

bool executar_comando_menu(Sessao&, menus_ui::bm::ComandoMenu) {
  return false;
}

std::int32_t altura_barra(const Sessao&) {
  return 0;
}

engine::Bytes desenhar_barra(const Sessao&, engine::Bytes picture, std::uint32_t, std::uint32_t,
                             bool) {
  return picture;
}

bool caixas_da_barra(Sessao&) {
  return false;
}

bool barra_ativa(const Sessao&) {
  return false;
}

bool caixa_da_barra_mostrada(const Sessao&) {
  return false;
}

void seguir_borda(Sessao&, bool) {}

}  // namespace programa::sessao
