#pragma once
// The game state as a mod's script sees it: a userdata of the type
// "engine::rules::estado::Estado" made for one hook call over the lent state. The runtime lends
// the state for the call (Emprestimo) and hands the hook a fresh object; once the loan ends, that
// object and every earlier one no longer reach the state.

#include <cstdint>
#include <string_view>

#include <lua.hpp>

#include "base/base.hpp"
#include "rules/estado/estado.hpp"
#include "scripts/lua.hpp"

namespace engine::scripts {

inline constexpr std::string_view NOME_TIPO_ESTADO = "engine::rules::estado::Estado";

// Registers the userdata type of the game state in a state.
// pending: its 56 methods and their call protocol, with the Lua game API; the method table is
// empty until then.
void registrar_metodos(lua_State* L);

// Lends `estado` to the state for as long as it lives.
class Emprestimo {
 public:
  Emprestimo(ContextoLua& contexto, rules::estado::Estado& estado);
  ~Emprestimo();
  Emprestimo(const Emprestimo&) = delete;
  Emprestimo& operator=(const Emprestimo&) = delete;

 private:
  DadosScript& dados_;
};

// Pushes a new object of the current loan (an object that reaches nothing when there is none).
void empurrar_estado(lua_State* L);

// The state behind the object at `indice`, or the cause why there is none: "error converting Lua
// missing argument to userdata", "error converting Lua {type} to userdata (expected userdata of
// type 'Estado')", "userdata is not expected type", "userdata has been destructed".
Resultado<rules::estado::Estado*> estado_do_objeto(lua_State* L, int indice);

}  // namespace engine::scripts
