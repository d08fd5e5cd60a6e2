#pragma once
// The file dialog on the opening screens: opened by the chooser's Load Game, fed the window's
// events and drawn over the screen.

#include <SDL.h>

#include "base/base.hpp"
#include "core/dialogos/arquivo.hpp"
#include "core/interface.hpp"
#include "formats/quadro.hpp"
#include "recursos/recursos.hpp"

namespace programa::arquivos {

namespace dg = engine::core::dialogos;

// dialogos.json, then the dialog in load mode in the working folder.
engine::Resultado<dg::DialogoArquivo> abrir_dialogo_carregar(
    const engine::recursos::Recursos& recursos);

// One event, its points in screen coordinates (the dialog takes its drag offset off itself);
// the wheel acts at `ponteiro`, the pointer's last screen point.
dg::RespostaArquivo evento_dialogo(dg::DialogoArquivo& dialogo, const SDL_Event& evento,
                                   const engine::core::interface::Interface& interface,
                                   dg::Ponto ponteiro);

// The dialog over the whole surface.
void desenhar_dialogo(const dg::DialogoArquivo& dialogo, engine::formats::quadro::Quadro& quadro,
                      const engine::core::interface::Interface& interface);

}  // namespace programa::arquivos
