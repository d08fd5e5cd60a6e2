#pragma once
// The globals a mod's state gets of its own: the log writer that is also `print`, strip
// messages, the mod's own random generator that is also math.random and math.randomseed, the
// language and its texts, the two constants, and the requests to advance or stop ticks.

#include <cstdint>
#include <string_view>

#include <lua.hpp>

namespace engine::scripts {

// One step of the mods' xorshift generator (shifts 13 left, 17 right, 5 left).
constexpr std::uint32_t xorshift(std::uint32_t x) {
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return x;
}

// The first word of a mod's generator: the 32-bit FNV-1a hash of its name, 0 read as 1.
constexpr std::uint32_t semente_do_nome(std::string_view nome) {
  std::uint32_t h = 0x811C9DC5u;
  for (const char c : nome) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h == 0 ? 1 : h;
}

// Removes the loaders and the other unsafe standard globals, then sets the runtime's own, in
// their fixed order (the game API's methods apart).
void registrar_globais(lua_State* L, std::string_view nome_mod);

// definir_menu, definir_painel, avancar_ticks and parar_avanco into the table at `globais`.
void registrar_funcoes_ui(lua_State* L, int globais);

}  // namespace engine::scripts
