/*
 * Connects native code to a mod's Lua state: it finds the native context, raises and reads errors,
 * runs protected calls and converts arguments. A native function reads an argument through a
 * converter that returns a value or a cause, and a cause is raised as an error object holding a
 * text and a traceback. The raise ends at the protected entry, which copies the text out and
 * empties the stack. Native work is charged to the budget in the context, and an exhausted budget
 * raises an error object prepared beforehand. Error objects are recognised by one metatable kept
 * in the registry.
 */
#include "scripts/lua.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fmt/format.h>

#include "base/base.hpp"
#include "base/utf8.hpp"
#include "scripts/registro_lua.hpp"

namespace engine::scripts {

// The pointer is stored in the extra space Lua keeps before each state and copies into new
// coroutines, so a coroutine reaches the same context as its main thread.
ContextoLua* contexto(lua_State* L) {
  ContextoLua* c = nullptr;
  std::memcpy(&c, lua_getextraspace(L), sizeof c);
  return c;
}

// ---------------------------------------------------------------------------------------------
// Errors

namespace {

// Pushes the error object of `texto`, with the traceback of the script from the caller of the
// raising function.
void empurrar_erro(lua_State* L, std::string_view texto) {
  // A block of no bytes with two user values: 1 holds the text, 2 the traceback.
  lua_newuserdatauv(L, 0, 2);
  lua_pushlstring(L, texto.data(), texto.size());
  lua_setiuservalue(L, -2, 1);
  luaL_traceback(L, L, nullptr, 1);
  lua_setiuservalue(L, -2, 2);
  // This metatable is the mark that eh_erro looks for.
  lua_rawgetp(L, LUA_REGISTRYINDEX, &registro::CHAVE_ERRO);
  lua_setmetatable(L, -2);
}

// Lua's text of a number: integers in decimal, floats as "%.14g" with ".0" when that reads as
// an integer.
std::string texto_numero(lua_State* L, int indice) {
  // Examples: integer 3 gives "3", float 3.0 gives "3.0", and 1e15 gives "1e+15", which has a
  // letter and so gets no ".0".
  if (lua_isinteger(L, indice)) return fmt::format("{}", lua_tointeger(L, indice));
  char b[64];
  const int n = std::snprintf(b, sizeof b, "%.14g", lua_tonumber(L, indice));
  std::string s(b, n > 0 ? static_cast<std::size_t>(n) : 0);
  if (s.find_first_not_of("-0123456789") == std::string::npos) s += ".0";
  return s;
}

}  // namespace

[[noreturn]] void lancar_erro(lua_State* L, std::string_view texto) {
  // Copies the text into Lua before raising, so the caller's temporary string may be destroyed as
  // the stack unwinds.
  empurrar_erro(L, texto);
  lua_error(L);
  std::unreachable();
}

[[noreturn]] void erro_lua(lua_State* L, std::string_view mensagem) {
  lancar_erro(L, fmt::format("runtime error: {}", mensagem));
}

[[noreturn]] void erro_argumento(lua_State* L, int posicao, std::string_view funcao,
                                 std::string_view causa) {
  lancar_erro(L, fmt::format("bad argument #{} to `{}`: {}", posicao, funcao, causa));
}

// Allocates nothing, unlike lancar_erro, which needs memory for the object, its text and the
// traceback.
[[noreturn]] void erro_limite(lua_State* L) {
  lua_rawgetp(L, LUA_REGISTRYINDEX, &registro::CHAVE_LIMITE);
  lua_error(L);
  std::unreachable();
}

bool eh_erro(lua_State* L, int indice) {
  // lua_getmetatable pushes nothing when there is no metatable, so this early return leaves the
  // stack level.
  if (lua_type(L, indice) != LUA_TUSERDATA || !lua_getmetatable(L, indice)) return false;
  lua_rawgetp(L, LUA_REGISTRYINDEX, &registro::CHAVE_ERRO);
  const bool igual = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  return igual;
}

std::string texto_do_erro(lua_State* L, int indice) {
  // Made absolute because user values are pushed while the index is still in use.
  indice = lua_absindex(L, indice);
  std::string texto;
  if (eh_erro(L, indice)) {
    lua_getiuservalue(L, indice, 1);
    std::size_t n = 0;
    const char* s = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &n) : nullptr;
    // Cutting before the copy keeps a huge error string from being duplicated in native memory.
    if (s != nullptr) texto.assign(cortar_caracteres({s, n}, MAXIMO_CARACTERES_ERRO));
    lua_pop(L, 1);
  } else if (lua_type(L, indice) == LUA_TSTRING) {
    std::size_t n = 0;
    const char* s = lua_tolstring(L, indice, &n);
    texto.assign(cortar_caracteres(std::string_view(s, n), MAXIMO_CARACTERES_ERRO));
  } else if (lua_type(L, indice) == LUA_TNUMBER) {
    // Formatted natively because lua_tolstring would turn the number on the stack into a string
    // and could raise for lack of memory.
    texto = texto_numero(L, indice);
  } else {
    texto = fmt::format("(error object is a {} value)", lua_typename(L, lua_type(L, indice)));
  }
  return utf8::corrigir(cortar_caracteres(texto, MAXIMO_CARACTERES_ERRO));
}

std::string texto_limite(const LimitesScript& limites) {
  // duration_cast drops the fraction of a millisecond: 1500 microseconds show as 1 ms.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(limites.tempo_por_chamada);
  return idiomas::atual()->traduzir_com("lua.limite",
                                        {{"instrucoes", limites.instrucoes_por_chamada},
                                         {"ms", static_cast<std::uint64_t>(ms.count())}});
}

// ---------------------------------------------------------------------------------------------
// Entries from the game

std::optional<std::string> chamar_protegido(lua_State* L, lua_CFunction funcao, void* dados) {
  // Discards whatever is on the stack, so this must not be called on a state whose stack a running
  // native function still needs. The two pushes below allocate nothing, so no error can arise
  // outside lua_pcall.
  lua_settop(L, 0);
  lua_pushcfunction(L, funcao);
  lua_pushlightuserdata(L, dados);
  if (lua_pcall(L, 1, 0, 0) == LUA_OK) {
    lua_settop(L, 0);
    return std::nullopt;
  }
  // Must be read before the stack is cleared, which drops the error value.
  std::string texto = texto_do_erro(L, -1);
  lua_settop(L, 0);
  return texto;
}

void cobrar(lua_State* L, std::uint64_t passos) {
  ContextoLua* c = contexto(L);
  // Without a context or a budget the work goes uncharged.
  if (c == nullptr || !c->orcamento) return;
  OrcamentoChamada& o = *c->orcamento;
  o.instrucoes = soma_saturada(o.instrucoes, passos);
  // Reaching the limit exactly is allowed: with 1000 instructions, a count of 1000 passes and 1001
  // raises. The clock is read on charges that stay within the count.
  if (o.instrucoes > c->limites.instrucoes_por_chamada ||
      std::chrono::steady_clock::now() - o.inicio > c->limites.tempo_por_chamada) {
    // The flag stays set, so a script that catches the error with pcall gets it again at the next
    // charge.
    o.estourou = true;
  }
  if (o.estourou) erro_limite(L);
}

// ---------------------------------------------------------------------------------------------
// Arguments

std::string_view nome_do_tipo(lua_State* L, int indice) {
  // A missing argument is reported as "nil", not under Lua's own name "no value".
  const int tipo = lua_type(L, indice);
  if (tipo == LUA_TNONE) return "nil";
  if (tipo == LUA_TNUMBER) return lua_isinteger(L, indice) ? "integer" : "number";
  return lua_typename(L, tipo);
}

namespace {

constexpr double LIMITE_I64 = 9223372036854775808.0;  // 2^63

std::expected<std::int64_t, std::string> de_float(double f, std::string_view tipo) {
  // Written as a negation so that NaN, which fails both comparisons, is refused too. The upper
  // bound is excluded because 2^63 does not fit, while -2^63 does.
  if (!(f >= -LIMITE_I64 && f < LIMITE_I64)) {
    return std::unexpected(fmt::format(
        "error converting Lua {} to integer (out of range for a 64-bit integer)", tipo));
  }
  // Drops the fraction toward zero: 3.9 gives 3 and -3.9 gives -3.
  return static_cast<std::int64_t>(std::trunc(f));
}

// Pushes the number that the whole string at `indice` reads as; false (nothing pushed) when it
// does not read as one.
bool numero_do_texto(lua_State* L, int indice) {
  std::size_t n = 0;
  const char* s = lua_tolstring(L, indice, &n);
  if (lua_stringtonumber(L, s) == n + 1) return true;
  return false;
}

}  // namespace

std::expected<std::int64_t, std::string> converter_inteiro(lua_State* L, int indice) {
  // Needed because reading a string pushes a number, which would shift a relative index.
  indice = lua_absindex(L, indice);
  switch (lua_type(L, indice)) {
    case LUA_TNUMBER:
      if (lua_isinteger(L, indice)) return lua_tointeger(L, indice);
      return de_float(lua_tonumber(L, indice), "number");
    case LUA_TSTRING:
      if (numero_do_texto(L, indice)) {
        // The string "10" reads as an integer and is returned directly, while "1e2" reads as a
        // float and goes through de_float to give 100. All three reads come before the pop.
        const bool inteiro = lua_isinteger(L, -1) != 0;
        const lua_Integer i = lua_tointeger(L, -1);
        const lua_Number f = lua_tonumber(L, -1);
        lua_pop(L, 1);
        if (inteiro) return i;
        return de_float(f, "string");
      }
      break;
    default:
      break;
  }
  return std::unexpected(fmt::format(
      "error converting Lua {} to integer (expected a number, or a string that converts to a "
      "number)",
      nome_do_tipo(L, indice)));
}

std::expected<double, std::string> converter_numero(lua_State* L, int indice) {
  indice = lua_absindex(L, indice);
  // An integer beyond 2^53 in magnitude may be rounded, since the result is a double.
  if (lua_type(L, indice) == LUA_TNUMBER) return lua_tonumber(L, indice);
  if (lua_type(L, indice) == LUA_TSTRING && numero_do_texto(L, indice)) {
    const double f = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return f;
  }
  return std::unexpected(fmt::format(
      "error converting Lua {} to number (expected a number, or a string that converts to a "
      "number)",
      nome_do_tipo(L, indice)));
}

// A number is turned into a string in its stack slot, so the value at `indice` changes type, and
// this must not be used on a key during lua_next. The view lasts while that string stays alive.
std::expected<std::string_view, std::string> converter_texto(lua_State* L, int indice) {
  const int tipo = lua_type(L, indice);
  if (tipo != LUA_TSTRING && tipo != LUA_TNUMBER) {
    return std::unexpected(
        fmt::format("error converting Lua {} to text (expected a string or a number)",
                    nome_do_tipo(L, indice)));
  }
  std::size_t n = 0;
  const char* s = lua_tolstring(L, indice, &n);
  const std::string_view texto(s, n);
  if (const auto i = utf8::primeiro_invalido(texto)) {
    // Just the first ill-formed part is reported, with its offset counted from 0: "ab" followed by
    // the byte FF gives "invalid UTF-8 at byte 2: \xFF".
    std::size_t fim = *i;
    utf8::proximo(texto, fim);
    std::string bytes;
    for (std::size_t k = *i; k < fim; ++k) {
      bytes += fmt::format("\\x{:02X}", static_cast<unsigned char>(texto[k]));
    }
    return std::unexpected(fmt::format(
        "error converting Lua string to text (invalid UTF-8 at byte {}: {})", *i, bytes));
  }
  return texto;
}

std::int64_t ler_inteiro(lua_State* L, int indice, std::string_view funcao) {
  auto v = converter_inteiro(L, indice);
  // `indice` doubles as the argument number in the message, so it must be a positive index.
  if (!v) erro_argumento(L, indice, funcao, v.error());
  return *v;
}

std::optional<std::int64_t> ler_inteiro_opcional(lua_State* L, int indice,
                                                 std::string_view funcao) {
  // Nothing but nil or a missing value counts as absent; false goes on to the conversion and
  // raises.
  if (lua_isnoneornil(L, indice)) return std::nullopt;
  return ler_inteiro(L, indice, funcao);
}

std::string_view ler_texto(lua_State* L, int indice, std::string_view funcao) {
  auto v = converter_texto(L, indice);
  if (!v) erro_argumento(L, indice, funcao, v.error());
  return *v;
}

// Returns a view into the same bytes, without a copy. With a maximum of 2, "aéb" gives "aé", three
// bytes long; a maximum of 0 gives an empty view.
std::string_view cortar_caracteres(std::string_view texto, std::size_t maximo) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < maximo && pos < texto.size(); ++n) {
    if (static_cast<unsigned char>(texto[pos]) < 0x80) {
      ++pos;
    } else {
      utf8::proximo(texto, pos);
    }
  }
  return texto.substr(0, pos);
}

}  // namespace engine::scripts
