// The game's key value of an SDL key event: SDL's key name and the three modifier flags.

#include "ajuda_ui/teclas_sdl.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace {

using engine::Tecla;
using programa::ajuda_ui::tecla_do_evento;

TEST(TeclaDoEvento, NomeDoSdlEModificadores) {
  const struct {
    SDL_Keycode codigo;
    std::uint16_t mod;
    Tecla tecla;
  } casos[] = {
      {SDLK_q, KMOD_NONE, {.tecla = "Q"}},
      {SDLK_r, KMOD_LCTRL, {.tecla = "R", .ctrl = true}},
      {SDLK_r, KMOD_RCTRL, {.tecla = "R", .ctrl = true}},
      {SDLK_RETURN, KMOD_LSHIFT, {.tecla = "Return", .shift = true}},
      {SDLK_LEFT, KMOD_RSHIFT | KMOD_RALT, {.tecla = "Left", .shift = true, .alt = true}},
      {SDLK_F1, KMOD_LALT, {.tecla = "F1", .alt = true}},
      {SDLK_ESCAPE,
       KMOD_LCTRL | KMOD_RSHIFT | KMOD_LALT,
       {.tecla = "Escape", .ctrl = true, .shift = true, .alt = true}},
      // GUI, Num Lock, Caps Lock and Mode are not recorded.
      {SDLK_SPACE, KMOD_GUI | KMOD_NUM | KMOD_CAPS | KMOD_MODE, {.tecla = "Space"}},
      {SDLK_1, 0xFFFF, {.tecla = "1", .ctrl = true, .shift = true, .alt = true}},
  };
  for (const auto& c : casos)
    EXPECT_EQ(tecla_do_evento(c.codigo, c.mod), c.tecla) << c.codigo << " " << c.mod;
}

}  // namespace
