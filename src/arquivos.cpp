/*
 * Translates SDL events into calls on the file dialog and keeps nothing between calls: the dialog
 * object carries the state. Only a key press or a left button press can yield the dialog's own
 * answer. Text, pointer, release and wheel events just change the dialog and give back a default
 * answer.
 */
#include "arquivos.hpp"

#include <utility>

#include "core/dialogos/config.hpp"

namespace programa::arquivos {

engine::Resultado<dg::DialogoArquivo> abrir_dialogo_carregar(
    const engine::recursos::Recursos& recursos) {
  auto config = dg::carregar_config(recursos);
  if (!config) return engine::falha(std::move(config.error()));
  return dg::DialogoArquivo::abrir(".", dg::kModoAbrir, std::move(*config));
}

dg::RespostaArquivo evento_dialogo(dg::DialogoArquivo& d, const SDL_Event& e,
                                   const engine::core::interface::Interface& interface,
                                   dg::Ponto ponteiro) {
  switch (e.type) {
    case SDL_KEYDOWN: {
      if (e.key.keysym.sym == SDLK_UNKNOWN) return {};
      const auto m = e.key.keysym.mod;
      return d.tecla(SDL_GetKeyName(e.key.keysym.sym), (m & KMOD_SHIFT) != 0, (m & KMOD_CTRL) != 0,
                     (m & KMOD_ALT) != 0);
    }
    case SDL_TEXTINPUT:
      d.texto(e.text.text);
      return {};
    case SDL_MOUSEMOTION:
      // `state` is the mask of buttons held during the motion, so moves without the left button
      // never reach the dialog.
      if ((e.motion.state & SDL_BUTTON_LMASK) != 0)
        d.mover_mouse(interface, e.motion.x, e.motion.y);
      return {};
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT) return {};
      // SDL counts quick presses in a row: the second press of a double click arrives with
      // `clicks` 2 and passes true.
      return d.botao_pressionado(interface, e.button.x, e.button.y, e.button.clicks > 1, false);
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) d.botao_solto(interface);
      return {};
    case SDL_MOUSEWHEEL:
      d.roda(ponteiro.x, ponteiro.y, e.wheel.y);
      return {};
    default:
      return {};
  }
}

void desenhar_dialogo(const dg::DialogoArquivo& d, engine::formats::quadro::Quadro& q,
                      const engine::core::interface::Interface& interface) {
  d.desenhar(q, interface);
}

}  // namespace programa::arquivos
