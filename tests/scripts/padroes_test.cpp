// The pattern functions on the charging matcher give what the stock ones give, results and errors
// alike, and stop at the call's budget.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apoio_scripts.hpp"
#include "scripts/padroes.hpp"

namespace {

using namespace apoio_scripts;

constexpr const char* SERIALIZAR = R"(
function ser(...)
  local t = {}
  for i = 1, select('#', ...) do
    local v = select(i, ...)
    t[i] = type(v) .. ':' .. tostring(v)
  end
  return table.concat(t, ' ')
end
function tenta(f, ...)
  local r = table.pack(pcall(f, ...))
  return ser(table.unpack(r, 1, r.n))
end
function todos(s, p, i)
  local r = {}
  for a, b in string.gmatch(s, p, i) do r[#r + 1] = ser(a, b) end
  return table.concat(r, ',')
end
)";

// A plain state with the standard libraries, with or without the charging matcher.
struct Estado {
  lua_State* L = luaL_newstate();
  explicit Estado(bool nosso) {
    luaL_openlibs(L);
    // Both kinds of state store a null context pointer here before any script runs. The bytes are
    // copied into the extra space Lua keeps beside each state, which by default has room for
    // exactly one pointer.
    sc::ContextoLua* nenhum = nullptr;
    std::memcpy(lua_getextraspace(L), &nenhum, sizeof nenhum);
    if (nosso) {
      lua_getglobal(L, "string");
      // Index -1 is the string table just pushed. String methods look up the same table, so the
      // case calling ('x'):gsub exercises the method route as well.
      sc::instalar_padroes(L, -1);
      lua_pop(L, 1);
    }
    // Defines the helpers as globals, so this must run before avaliar evaluates an expression that
    // names them.
    EXPECT_EQ(luaL_dostring(L, SERIALIZAR), LUA_OK);
  }
  ~Estado() { lua_close(L); }
  Estado(const Estado&) = delete;
  Estado& operator=(const Estado&) = delete;

  // Evaluates one Lua expression and returns its value as text. Clearing the stack first drops the
  // previous result, so calls don't pile up values. The "load error" prefix covers failures while
  // running as well as while compiling, since luaL_dostring does both.
  std::string avaliar(const std::string& expressao) {
    lua_settop(L, 0);
    if (luaL_dostring(L, ("return " + expressao).c_str()) != LUA_OK) {
      return std::string("load error: ") + lua_tostring(L, -1);
    }
    // The pointer belongs to Lua and holds only while the value stays on the stack; building the
    // returned std::string copies it before the next call clears it.
    const char* s = lua_tostring(L, -1);
    return s != nullptr ? s : "(not a string)";
  }
};

TEST(Padroes, IguaisAosDaBibliotecaPadrao) {
  // No expected values are written down: the stock library's answer is the reference. A new case
  // must not print a table or function, because its address would differ between the states even
  // when the matchers agree. Backslashes are doubled so that Lua, not C++, reads the escape. Some
  // cases sit past stock limits: 33 open captures against 32, and 250 optional items against a
  // matching depth of 200.
  const std::vector<std::string> casos = {
      // find, plain and with patterns, positions and captures
      "tenta(string.find, 'hello world', 'o w')",
      "tenta(string.find, 'hello', 'l+')",
      "tenta(string.find, 'hello', 'l', -2)",
      "tenta(string.find, 'hello', 'l', 4)",
      "tenta(string.find, 'hello', '', 6)",
      "tenta(string.find, 'hello', '', 7)",
      "tenta(string.find, 'hello', '', -100)",
      "tenta(string.find, 'a+b', '+', 1, true)",
      "tenta(string.find, 'a.b', '.', 2, true)",
      "tenta(string.find, 'a\\0b', '\\0b')",
      "tenta(string.find, 'hello', '(h)(e)')",
      "tenta(string.find, 'hello', '()ll()')",
      "tenta(string.find, 'THE (quick) fox', '%((%a+)%)')",
      "tenta(string.find, 'f(a(b)c)d', '%b()')",
      "tenta(string.find, 'f(a(b c', '%b()')",
      "tenta(string.find, 'THE quick', '%f[%a]%a+', 4)",
      "tenta(string.find, 'x]y', '[]]')",
      "tenta(string.find, 'x-y', '[a%-]')",
      "tenta(string.find, 'aXb', '[^%l]')",
      "tenta(string.find, 'abcabc', '(abc)%1')",
      "tenta(string.find, 'abc', '^b')",
      "tenta(string.find, 'abc', 'c$')",
      "tenta(string.find, 'a$c', 'a$c')",
      "tenta(string.find, 'aaab', 'a-b')",
      "tenta(string.find, 'ab', 'a?b?c?')",
      "tenta(string.find, '\\t 1.5e3x', '%s*[%d%.e]+%a')",
      "tenta(string.find, 'éa', '%a')",
      // errors
      "tenta(string.find, 'x', '%')",
      "tenta(string.find, 'x', '[a')",
      "tenta(string.find, 'x', '(()')",
      "tenta(string.find, 'x', 'x)')",
      "tenta(string.find, 'x', '%1')",
      "tenta(string.find, 'x', '%b')",
      "tenta(string.find, 'x', '%fx')",
      "tenta(string.find, 'x', string.rep('(', 33))",
      "tenta(string.find, string.rep('a', 300), string.rep('a?', 250))",
      "tenta(string.find, nil, 'x')",
      "tenta(string.find, 'x', 'x', 'y')",
      // match
      "tenta(string.match, '  x y  ', '^%s*(.-)%s*$')",
      "tenta(string.match, 'key=val', '(%w+)=(%w+)')",
      "tenta(string.match, 'hello', '()ll')",
      "tenta(string.match, 'hello', 'z')",
      "tenta(string.match, '', '.*')",
      // gmatch, with and without captures, empty matches, a start
      "todos('one two  three', '%a+')",
      "todos('abc', '')",
      "todos('a,b,,c', '([^,]*)')",
      "todos('k1=v1, k2=v2', '(%w+)=(%w+)')",
      "todos('hello', 'l', 4)",
      "todos('hello', 'l', 10)",
      "todos('^a^a', '^a')",
      "tenta(todos, 'x', '(')",
      // gsub with texts, tables, functions, limits and anchors
      "tenta(string.gsub, 'hello world', 'o', '0')",
      "tenta(string.gsub, 'hello', '', '-')",
      "tenta(string.gsub, 'abc', '%w', '%0%0')",
      "tenta(string.gsub, 'abc', '(%w)', '%1-%%')",
      "tenta(string.gsub, 'hello', '()l', '%1')",
      "tenta(string.gsub, 'abc', '%w', {a = '1', b = false})",
      "tenta(string.gsub, 'abc', '%w', function(c) if c == 'b' then return nil end "
      "return c:upper() end)",
      "tenta(string.gsub, 'abc', '.', 'x', 2)",
      "tenta(string.gsub, 'abc', '^.', 'X')",
      "tenta(string.gsub, 'abc', 'b', 5)",
      "tenta(string.gsub, 'abc', 'x', 'y')",
      "tenta(string.gsub, 'abc', 'b', '%2')",
      "tenta(string.gsub, 'abc', 'b', '%x')",
      "tenta(string.gsub, 'abc', 'b', {b = {}})",
      "tenta(string.gsub, 'abc', 'b', true)",
      "tenta(string.gsub, 'abc', 'b', 'x', 'n')",
      "tenta(function() return ('x'):gsub('x', 'y') end)",
  };
  Estado padrao(false);
  Estado nosso(true);
  for (const std::string& c : casos) EXPECT_EQ(nosso.avaliar(c), padrao.avaliar(c)) << c;
}

// Each source would run far too long without a budget. With 60 'a's and no 'b', six lazy items can
// be split in C(66,6), about 90 million, ways from the first position alone. The plain search has
// no pattern to backtrack, but a naive scan compares about 50000 characters at each of 50000
// starts.
TEST(Padroes, BuscasSemFimParamNoLimite) {
  const std::string limite =
      "runtime error: limit exceeded (1000000 instructions or 250 ms per call)";
  for (const char* fonte : {
           "string.find(string.rep('a', 60), '.-.-.-.-.-.-b')",
           "string.match(string.rep('a', 60), '.-.-.-.-.-.-b')",
           "string.gsub(string.rep('a', 60), '.-.-.-.-.-.-b', '')",
           "for _ in string.gmatch(string.rep('a', 60), '.-.-.-.-.-.-b') do end",
           "local s = ('a'):rep(100000) string.find(s, s:sub(1, 50000) .. 'b', 1, true)",
       }) {
    // Comparing the whole vector requires exactly one entry, so a missing stop, a different
    // message or an extra line all fail.
    EXPECT_EQ(registros(fonte), (std::vector<std::string>{"[m] script turned off: " + limite}))
        << fonte;
  }
}

}  // namespace
