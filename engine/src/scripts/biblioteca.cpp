#include "scripts/biblioteca.hpp"

#include <cstdint>
#include <limits>

#include "scripts/lua.hpp"
#include "scripts/padroes.hpp"

namespace engine::scripts {

namespace {

// The argument as an integer when Lua reads it as one; the stock function reports anything else.
std::optional<lua_Integer> inteiro(lua_State* L, int indice) {
  int ok = 0;
  const lua_Integer v = lua_tointegerx(L, indice, &ok);
  if (ok == 0) return std::nullopt;
  return v;
}

// b - a + 1 as a count of steps, 0 when b < a.
std::uint64_t contagem(lua_Integer a, lua_Integer b) {
  if (b < a) return 0;
  return static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a) + 1;
}

// The length of the table argument (its __len counted as the script's own code), 0 for anything
// else, which the stock function refuses.
std::uint64_t comprimento(lua_State* L, int indice) {
  if (lua_type(L, indice) != LUA_TTABLE) return 0;
  const lua_Integer n = luaL_len(L, indice);
  return n > 0 ? static_cast<std::uint64_t>(n) : 0;
}

// Runs the stock function (upvalue 1) in this very frame, so that its argument errors name the
// function as the script called it.
int repassar(lua_State* L) {
  return lua_tocfunction(L, lua_upvalueindex(1))(L);
}

int rep(lua_State* L) {
  if (const auto n = inteiro(L, 2); n && *n > 0) cobrar(L, static_cast<std::uint64_t>(*n));
  return repassar(L);
}

int move(lua_State* L) {
  const auto f = inteiro(L, 2);
  const auto e = inteiro(L, 3);
  if (f && e) cobrar(L, contagem(*f, *e));
  return repassar(L);
}

int insert(lua_State* L) {
  // Only the form with a position shifts elements.
  if (lua_gettop(L) == 3) cobrar(L, comprimento(L, 1));
  return repassar(L);
}

int remove(lua_State* L) {
  if (lua_gettop(L) >= 2) cobrar(L, comprimento(L, 1));
  return repassar(L);
}

int sort(lua_State* L) {
  cobrar(L, comprimento(L, 1));
  return repassar(L);
}

int concat(lua_State* L) {
  if (lua_isnoneornil(L, 4)) {
    cobrar(L, comprimento(L, 1));
  } else {
    const auto i = lua_isnoneornil(L, 3) ? std::optional<lua_Integer>(1) : inteiro(L, 3);
    const auto j = inteiro(L, 4);
    if (i && j) cobrar(L, contagem(*i, *j));
  }
  return repassar(L);
}

int setmetatable_sem_gc(lua_State* L) {
  if (lua_type(L, 2) == LUA_TTABLE) {
    lua_pushliteral(L, "__gc");
    if (lua_rawget(L, 2) != LUA_TNIL) erro_lua(L, "setmetatable: __gc is not allowed in mods");
    lua_pop(L, 1);
  }
  return repassar(L);
}

// Replaces field `nome` of the table at `tabela` by `funcao` closing over the stock one (a
// native function).
void envolver(lua_State* L, int tabela, const char* nome, lua_CFunction funcao) {
  lua_getfield(L, tabela, nome);
  if (lua_tocfunction(L, -1) == nullptr) luaL_error(L, "%s is not a native function", nome);
  lua_pushcclosure(L, funcao, 1);
  lua_setfield(L, tabela, nome);
}

}  // namespace

void proteger_biblioteca(lua_State* L) {
  lua_getglobal(L, "string");
  const int s = lua_gettop(L);
  instalar_padroes(L, s);
  envolver(L, s, "rep", rep);
  lua_getglobal(L, "table");
  const int t = lua_gettop(L);
  envolver(L, t, "move", move);
  envolver(L, t, "insert", insert);
  envolver(L, t, "remove", remove);
  envolver(L, t, "sort", sort);
  envolver(L, t, "concat", concat);
  lua_pushglobaltable(L);
  envolver(L, lua_gettop(L), "setmetatable", setmetatable_sem_gc);
  lua_pop(L, 3);
}

}  // namespace engine::scripts
