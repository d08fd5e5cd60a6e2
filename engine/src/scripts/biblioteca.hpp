#pragma once
// The standard functions a mod's state keeps, made safe where the stock ones escape the sandbox:
// native loops whose length a script chooses are charged to the call's budget before they run
// (string.rep, table.move, and table.insert, remove, sort and concat, whose length a __len or
// __index metamethod can make anything), the pattern functions run on the charging matcher, and
// setmetatable refuses a __gc field, whose finalizer would run unbudgeted.

#include <lua.hpp>

namespace engine::scripts {

// Applies the above to the `string` and `table` tables and the global setmetatable.
void proteger_biblioteca(lua_State* L);

}  // namespace engine::scripts
