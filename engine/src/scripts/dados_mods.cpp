/*
 * Turns Lua values into JSON and back, and runs the two hooks that save and restore a mod's data.
 * On saving, ao_salvar calls the hook and Conversao walks its result, measuring the text while it
 * builds the value; on loading, ao_carregar pushes the mod's member through empurrar and passes it
 * to the hook. Both walks check the call's budget as they go and may raise a Lua error, so they
 * run inside chamar_no_mod.
 */
#include "scripts/dados_mods.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "base/json.hpp"
#include "base/utf8.hpp"
#include "idiomas/idiomas.hpp"
#include "scripts/ganchos.hpp"
#include "scripts/lua.hpp"
#include "scripts/objeto_estado.hpp"

namespace engine::scripts {

namespace es = rules::estado;

namespace {

// Native work between two looks at the call's clock.
constexpr std::uint64_t PASSOS_POR_CONSULTA = 1024;

std::unexpected<std::string> recusa(std::string_view chave,
                                    std::initializer_list<idiomas::Parametro> parametros = {}) {
  return std::unexpected(idiomas::atual()->traduzir_com(chave, parametros));
}

// Bytes of the text as a JSON string: the quotes, two for a short escape, six for \u00XX.
std::uint64_t tamanho_texto(std::string_view s) {
  // Each byte is counted once here and the loop adds only the extra: a"b takes 2 + 3 + 1 = 6
  // bytes, and a lone control byte 0x01 takes 2 + 1 + 5 = 8.
  std::uint64_t n = 2 + s.size();
  for (const char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '"' || b == '\\' || b == '\b' || b == '\f' || b == '\n' || b == '\r' || b == '\t') {
      n += 1;
    } else if (b < 0x20) {
      n += 5;
    }
  }
  return n;
}

// The value must already be a string: lua_tolstring rewrites a number in place, which would
// confuse lua_next if it were a key. The view points into Lua's memory and lasts only while the
// string is reachable.
std::string_view texto_lua(lua_State* L, int indice) {
  std::size_t n = 0;
  const char* s = lua_tolstring(L, indice, &n);
  return {s, n};
}

// One conversion: the running length of the compact text, and the limit past which nothing more
// is built.
struct Conversao {
  lua_State* L;
  std::uint64_t limite;
  std::uint64_t tamanho = 0;
  std::uint64_t passos = 0;

  // A size equal to the limit still builds. The size never shrinks, so once this turns false it
  // stays false for the whole conversion.
  bool construindo() const { return tamanho <= limite; }

  void somar(std::uint64_t n) {
    tamanho += n;
    // Charges no instructions, only has the clock looked at, once in 1024 additions.
    if (++passos % PASSOS_POR_CONSULTA == 0) cobrar(L, 0);
  }

  Resultado<json::Json> valor(int indice, int profundidade);
  Resultado<json::Json> tabela(int indice, int profundidade);
};

Resultado<json::Json> Conversao::valor(int indice, int profundidade) {
  // This also ends a table that contains itself. From a start at 0, depth 32 is accepted and
  // anything at 33 is refused, plain values included.
  if (profundidade > MAXIMO_PROFUNDIDADE_DADOS) {
    return recusa("lua.salvar.profundidade", {{"maximo", MAXIMO_PROFUNDIDADE_DADOS}});
  }
  switch (lua_type(L, indice)) {
    case LUA_TNIL:
      somar(4);
      return json::Json(nullptr);
    case LUA_TBOOLEAN: {
      const bool b = lua_toboolean(L, indice) != 0;
      somar(b ? 4 : 5);
      return json::Json(b);
    }
    case LUA_TNUMBER: {
      // Lua's two number kinds stay apart: integer 3 is written as 3, one byte, and float 3.0 as
      // 3.0, three bytes, so each comes back as the kind it was.
      if (lua_isinteger(L, indice)) {
        const std::int64_t i = lua_tointeger(L, indice);
        somar(fmt::formatted_size("{}", i));
        return json::Json(i);
      }
      const double x = lua_tonumber(L, indice);
      // JSON has no form for NaN or the infinities, so they are refused rather than altered.
      if (std::isnan(x)) return recusa("lua.salvar.numero", {{"numero", "NaN"}});
      if (std::isinf(x)) return recusa("lua.salvar.numero", {{"numero", x > 0 ? "inf" : "-inf"}});
      // The writer's own form of the float (the library's shortest round-trip digits, as its
      // dump writes them), so that the measure is the file's.
      std::array<char, 64> digitos;
      const char* fim =
          nlohmann::detail::to_chars(digitos.data(), digitos.data() + digitos.size(), x);
      somar(static_cast<std::uint64_t>(fim - digitos.data()));
      return json::Json(x);
    }
    case LUA_TSTRING: {
      const std::string_view s = texto_lua(L, indice);
      if (!utf8::valido(s)) return recusa("lua.salvar.texto_utf8");
      somar(tamanho_texto(s));
      // Past the limit a null stands in for the text, which is measured but not copied.
      return construindo() ? json::Json(std::string(s)) : json::Json();
    }
    case LUA_TTABLE:
      return tabela(indice, profundidade);
    case LUA_TFUNCTION:
      return recusa("lua.salvar.valor", {{"tipo", "function"}});
    case LUA_TTHREAD:
      return recusa("lua.salvar.valor", {{"tipo", "thread"}});
    case LUA_TLIGHTUSERDATA:
      return recusa("lua.salvar.valor", {{"tipo", "lightuserdata"}});
    case LUA_TUSERDATA:
      return recusa("lua.salvar.valor", {{"tipo", eh_erro(L, indice) ? "error" : "userdata"}});
    default:
      return recusa("lua.salvar.valor", {{"tipo", "other"}});
  }
}

Resultado<json::Json> Conversao::tabela(int indice, int profundidade) {
  // The pushes below would shift a relative index such as -1, so it is made absolute first.
  indice = lua_absindex(L, indice);
  luaL_checkstack(L, 4, "ao_salvar");
  const lua_Unsigned borda = lua_rawlen(L, indice);
  // A table without a border is never a list: only then are its entries counted.
  lua_Unsigned entradas = 0;
  if (borda != 0) {
    lua_pushnil(L);
    while (lua_next(L, indice) != 0) {
      lua_pop(L, 1);
      ++entradas;
      if (entradas % PASSOS_POR_CONSULTA == 0) cobrar(L, 0);
    }
  }

  // {10, 20} has border 2 and two entries, so it is a list. {10, 20, x = 1} has three entries, is
  // taken as an object and is refused at its integer keys. An empty table becomes an empty object.
  if (borda != 0 && borda == entradas) {
    json::Json lista = json::Json::array();
    somar(1);
    for (lua_Unsigned i = 1; i <= borda; ++i) {
      // The comma before every element but the first; with the brackets, [10,20] adds up to 1 + 2
      // + 1 + 2 + 1 = 7.
      if (i > 1) somar(1);
      lua_rawgeti(L, indice, static_cast<lua_Integer>(i));
      auto elemento = valor(-1, profundidade + 1);
      lua_pop(L, 1);
      if (!elemento) return elemento;
      if (construindo()) lista.push_back(std::move(*elemento));
    }
    somar(1);
    return lista;
  }

  json::Json objeto = json::Json::object();
  somar(1);
  bool primeiro = true;
  lua_pushnil(L);
  while (lua_next(L, indice) != 0) {
    // The key stays on the stack for lua_next: it is only read when it is a string.
    if (lua_type(L, -2) != LUA_TSTRING) {
      // Drops the value and the key, so a refusal leaves the stack as it was found.
      lua_pop(L, 2);
      return recusa("lua.salvar.tabela");
    }
    const std::string_view chave = texto_lua(L, -2);
    if (!utf8::valido(chave)) {
      lua_pop(L, 2);
      return recusa("lua.salvar.chave_utf8");
    }
    // Adds the colon and, after the first member, a comma: {"a":1,"b":2} is 1 + 4 + 1 + 5 + 1 + 1
    // = 13 bytes.
    somar(tamanho_texto(chave) + (primeiro ? 1 : 2));
    primeiro = false;
    auto membro = valor(-1, profundidade + 1);
    if (!membro) {
      lua_pop(L, 2);
      return membro;
    }
    if (construindo()) objeto[std::string(chave)] = std::move(*membro);
    lua_pop(L, 1);
  }
  somar(1);
  return objeto;
}

// Leaves exactly one new value on the stack, recursing into containers; each level reserves its
// own stack room, so deep data raises an error instead of overrunning the stack.
void empurrar(lua_State* L, const json::Json& v, std::uint64_t& passos) {
  if (++passos % PASSOS_POR_CONSULTA == 0) cobrar(L, 0);
  switch (v.type()) {
    case json::Json::value_t::boolean:
      lua_pushboolean(L, v.get<bool>() ? 1 : 0);
      return;
    case json::Json::value_t::number_integer:
      lua_pushinteger(L, v.get<std::int64_t>());
      return;
    case json::Json::value_t::number_unsigned: {
      const std::uint64_t u = v.get<std::uint64_t>();
      // Values up to 2^63 - 1 fit a Lua integer. Larger ones become floats, which may round them,
      // where a cast to integer would turn them negative.
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        lua_pushinteger(L, static_cast<lua_Integer>(u));
      } else {
        lua_pushnumber(L, static_cast<lua_Number>(u));
      }
      return;
    }
    case json::Json::value_t::number_float:
      lua_pushnumber(L, v.get<double>());
      return;
    case json::Json::value_t::string: {
      const auto& s = v.get_ref<const std::string&>();
      lua_pushlstring(L, s.data(), s.size());
      return;
    }
    case json::Json::value_t::array: {
      luaL_checkstack(L, 3, "ao_carregar");
      // The size is only a hint for preallocation, capped to fit an int; a longer array still
      // loads, with the table growing as it fills.
      lua_createtable(L, static_cast<int>(std::min<std::size_t>(v.size(), 1 << 20)), 0);
      lua_Integer k = 0;
      for (const json::Json& e : v) {
        // Counted before the null check so that later elements keep their positions: [1,null,3]
        // gives t[1] = 1 and t[3] = 3.
        ++k;
        if (e.is_null()) continue;
        empurrar(L, e, passos);
        lua_rawseti(L, -2, k);
      }
      return;
    }
    case json::Json::value_t::object: {
      luaL_checkstack(L, 3, "ao_carregar");
      lua_createtable(L, 0, static_cast<int>(std::min<std::size_t>(v.size(), 1 << 20)));
      for (const auto& [chave, e] : v.items()) {
        if (e.is_null()) continue;
        lua_pushlstring(L, chave.data(), chave.size());
        empurrar(L, e, passos);
        lua_rawset(L, -3);
      }
      return;
    }
    default:
      lua_pushnil(L);
      return;
  }
}

}  // namespace

Resultado<DadosMedidos> lua_para_dados(lua_State* L, int indice, int profundidade,
                                       std::uint64_t limite) {
  Conversao c{L, limite};
  auto v = c.valor(lua_absindex(L, indice), profundidade);
  if (!v) return falha(std::move(v.error()));
  // Going over the limit is not an error here: the result has null data and the full measured
  // size, so the caller must compare tamanho before using dados.
  return DadosMedidos{c.construindo() ? std::move(*v) : json::Json(), c.tamanho};
}

void dados_para_lua(lua_State* L, const json::Json& dados) {
  std::uint64_t passos = 0;
  empurrar(L, dados, passos);
}

std::vector<std::pair<std::string, json::Json>> ao_salvar(ScriptsMods& scripts,
                                                          es::Estado& estado) {
  std::vector<std::pair<std::string, json::Json>> r;
  for (ScriptMod& mod : scripts.scripts) {
    if (!mod.ativo || !mod.tem(Gancho::ao_salvar)) continue;
    // Marks the end of the queue before the hook runs. With 3 actions waiting and 2 added by the
    // hook, the erase below cuts back to the first 3.
    const std::size_t acoes = scripts.acoes.size();
    std::optional<json::Json> dados;
    const bool ativo = chamar_no_mod(scripts, mod, Gancho::ao_salvar, estado, [&](lua_State* L) {
      empurrar_funcao_gancho(L, Gancho::ao_salvar);
      empurrar_estado(L);
      lua_call(L, 1, 1);
      // A nil result leaves dados empty: the mod stays on but gets no entry. Returning false is
      // different, and is saved as data.
      if (lua_isnil(L, -1)) return;
      auto medidos = lua_para_dados(L, -1);
      // Raising inside the protected call makes refused data count as a failure of the hook
      // itself.
      if (!medidos) erro_lua(L, medidos.error());
      // Exactly the maximum is accepted. Measuring went on past it, so the message can give the
      // real size.
      if (medidos->tamanho > MAXIMO_BYTES_DADOS) {
        erro_lua(L, idiomas::atual()->traduzir_com(
                        "lua.salvar.grande",
                        {{"tamanho", medidos->tamanho}, {"maximo", MAXIMO_BYTES_DADOS}}));
      }
      dados = std::move(medidos->dados);
    });
    // Nothing queued while saving is ever carried out.
    scripts.acoes.erase(scripts.acoes.begin() + static_cast<std::ptrdiff_t>(acoes),
                        scripts.acoes.end());
    if (ativo && mod.ativo && dados) r.emplace_back(mod.nome, std::move(*dados));
  }
  return r;
}

void ao_carregar(ScriptsMods& scripts, const json::Json& mods, es::Estado& estado) {
  if (!mods.is_object()) return;
  for (ScriptMod& mod : scripts.scripts) {
    if (!mod.ativo || !mod.tem(Gancho::ao_carregar)) continue;
    const auto membro = mods.find(mod.nome);
    // A mod with nothing saved is not called at all, so its hook cannot count on running at every
    // load.
    if (membro == mods.end()) continue;
    chamar_no_mod(scripts, mod, Gancho::ao_carregar, estado, [&](lua_State* L) {
      empurrar_funcao_gancho(L, Gancho::ao_carregar);
      // Done inside the protected call because building the tables can hit the memory ceiling. The
      // order matters: the data is the hook's first argument and the state its second.
      dados_para_lua(L, *membro);
      empurrar_estado(L);
      lua_call(L, 2, 0);
    });
  }
}

}  // namespace engine::scripts
