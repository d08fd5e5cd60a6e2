#include "ajuda_ui/teclas_sdl.hpp"

#include <SDL.h>

#include "core/ajuda_ui_teclas.hpp"

namespace programa::ajuda_ui {

engine::Tecla tecla_do_evento(std::int32_t codigo, std::uint16_t modificadores) {
  // SDL_GetKeyName needs no initialised subsystem; it never returns a null pointer.
  return engine::core::ajuda_ui::tecla_com_modificadores(
      SDL_GetKeyName(static_cast<SDL_Keycode>(codigo)), modificadores);
}

}  // namespace programa::ajuda_ui
