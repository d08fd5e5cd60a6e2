#pragma once
// The game state as a mod's script sees it: a userdata of the type
// "engine::rules::estado::Estado" made for one hook call over the lent state, whose 56 methods
// (scripts/api/metodos.hpp) run in one frame: the object checked, the arguments converted, the
// object borrowed shared or alone, the errors in one form. The runtime lends the state for a call
// (Emprestimo) and hands the hook a fresh object; ending the loan destroys every object made under
// it: its pointer is cleared and its metatable becomes one whose every metamethod raises.

#include <cstdint>
#include <string_view>

#include <lua.hpp>

#include "base/base.hpp"
#include "rules/estado/estado.hpp"
#include "scripts/lua.hpp"

namespace engine::scripts {

inline constexpr std::string_view NOME_TIPO_ESTADO = "engine::rules::estado::Estado";

// What a script meets when it uses a destroyed object in any way.
inline constexpr std::string_view TEXTO_DESTRUIDO =
    "a destructed callback or destructed userdata method was called";

// Registers the userdata type of the game state with its 56 methods in a state.
void registrar_metodos(lua_State* L);

// Lends `estado` to the state for as long as it lives; its end destroys the objects made meanwhile.
class Emprestimo {
 public:
  Emprestimo(ContextoLua& contexto, rules::estado::Estado& estado);
  ~Emprestimo();
  Emprestimo(const Emprestimo&) = delete;
  Emprestimo& operator=(const Emprestimo&) = delete;

 private:
  ContextoLua& contexto_;
};

// Pushes a new object of the current loan (a destroyed object when there is none). It may raise
// Lua's memory error: call it inside a protected call.
void empurrar_estado(lua_State* L);

// The state behind the object at `indice`, or the cause why there is none: "error converting Lua
// missing argument to userdata", "error converting Lua {type} to userdata (expected userdata of
// type 'Estado')", "userdata is not expected type", "userdata has been destructed".
Resultado<rules::estado::Estado*> estado_do_objeto(lua_State* L, int indice);

}  // namespace engine::scripts
