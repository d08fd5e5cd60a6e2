#pragma once
// The graphics libraries that SDL loads keep allocations until they are unloaded, which the leak
// checker would report as lost: a test holds one reference on the video subsystem and on the GL
// library for the rest of the process, so they stay loaded and reachable. Windows still take and
// drop their own. The first driver asked for is the process's.

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace apoio {

inline void reter_video(const char* driver = "offscreen") {
  static const bool retido = [driver] {
    setenv("SDL_VIDEODRIVER", driver, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_LoadLibrary(nullptr);  // counted too: the renderers' GL stays loaded
    return true;
  }();
  ASSERT_TRUE(retido) << SDL_GetError();
}

}  // namespace apoio
