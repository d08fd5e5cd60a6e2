#pragma once
// The string library's pattern functions (find, match, gmatch, gsub) on a matcher of Lua 5.4's
// patterns that charges its steps to the running call's budget (scripts::cobrar): a pattern that
// backtracks without end, or a plain search over a long text, stops at the limit like a script's
// own loop instead of running on inside one native call. Results and errors are Lua's own.

#include <lua.hpp>

namespace engine::scripts {

// Replaces find, match, gmatch and gsub in the table at `indice_string` (the `string` table).
void instalar_padroes(lua_State* L, int indice_string);

}  // namespace engine::scripts
