#include "scripts/objeto_estado.hpp"

#include <string>

#include <fmt/format.h>

#include "scripts/registro_lua.hpp"

namespace engine::scripts {

namespace {

// What the userdata holds: the number of the loan it was made under.
struct Objeto {
  std::uint64_t emprestimo = 0;
};

}  // namespace

void registrar_metodos(lua_State* L) {
  const std::string nome(NOME_TIPO_ESTADO);
  luaL_newmetatable(L, nome.c_str());
  // A script must not reach the metatable: a __gc put there would run unbudgeted.
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  lua_newtable(L);
  lua_setfield(L, -2, "__index");
  lua_rawsetp(L, LUA_REGISTRYINDEX, &registro::CHAVE_ESTADO);
}

Emprestimo::Emprestimo(ContextoLua& contexto, rules::estado::Estado& estado)
    : dados_(contexto.dados) {
  dados_.emprestado = &estado;
  ++dados_.emprestimo;
}

Emprestimo::~Emprestimo() {
  dados_.emprestado = nullptr;
}

void empurrar_estado(lua_State* L) {
  const ContextoLua* c = contexto(L);
  auto* o = static_cast<Objeto*>(lua_newuserdatauv(L, sizeof(Objeto), 0));
  o->emprestimo = c != nullptr && c->dados.emprestado != nullptr ? c->dados.emprestimo : 0;
  lua_rawgetp(L, LUA_REGISTRYINDEX, &registro::CHAVE_ESTADO);
  lua_setmetatable(L, -2);
}

Resultado<rules::estado::Estado*> estado_do_objeto(lua_State* L, int indice) {
  const int tipo = lua_type(L, indice);
  if (tipo == LUA_TNONE) return falha("error converting Lua missing argument to userdata");
  if (tipo != LUA_TUSERDATA) {
    return falha("error converting Lua {} to userdata (expected userdata of type 'Estado')",
                 lua_typename(L, tipo));
  }
  bool do_tipo = false;
  if (lua_getmetatable(L, indice)) {
    lua_rawgetp(L, LUA_REGISTRYINDEX, &registro::CHAVE_ESTADO);
    do_tipo = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
  }
  if (!do_tipo) return falha("userdata is not expected type");
  const auto* o = static_cast<const Objeto*>(lua_touserdata(L, indice));
  const ContextoLua* c = contexto(L);
  if (c == nullptr || c->dados.emprestado == nullptr || o->emprestimo != c->dados.emprestimo) {
    return falha("userdata has been destructed");
  }
  return c->dados.emprestado;
}

}  // namespace engine::scripts
