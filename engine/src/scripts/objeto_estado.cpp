#include "scripts/objeto_estado.hpp"

#include <array>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "scripts/api/metodos.hpp"
#include "scripts/registro_lua.hpp"

namespace engine::scripts {

namespace es = rules::estado;

namespace {

// What the userdata holds.
struct Objeto {
  es::Estado* estado = nullptr;      // cleared when its loan ends
  std::uint64_t emprestimo = 0;      // the number of the loan it was made under
  std::uint32_t compartilhados = 0;  // shared borrows of the calls under way
  bool exclusivo = false;            // a direct change under way
};

enum class Falha : std::uint8_t { nenhuma, ausente, tipo_lua, outro_tipo, destruido };

struct Busca {
  Objeto* objeto = nullptr;
  Falha falha = Falha::nenhuma;
  int tipo = LUA_TNONE;
};

// The live object at `indice`, or why it is none. Reads only raw metatables: nothing of the
// script runs.
Busca buscar(lua_State* L, int indice) {
  const int tipo = lua_type(L, indice);
  if (tipo == LUA_TNONE) return {nullptr, Falha::ausente, tipo};
  if (tipo != LUA_TUSERDATA) return {nullptr, Falha::tipo_lua, tipo};
  if (lua_getmetatable(L, indice) == 0) return {nullptr, Falha::outro_tipo, tipo};
  lua_rawgetp(L, LUA_REGISTRYINDEX, &registro::CHAVE_ESTADO);
  const bool vivo = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 1);
  bool destruido = false;
  if (!vivo) {
    lua_rawgetp(L, LUA_REGISTRYINDEX, &registro::CHAVE_DESTRUIDO);
    destruido = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  if (!vivo && !destruido) return {nullptr, Falha::outro_tipo, tipo};
  auto* o = static_cast<Objeto*>(lua_touserdata(L, indice));
  const ContextoLua* c = contexto(L);
  if (destruido || o->estado == nullptr || c == nullptr || c->dados.emprestado != o->estado ||
      c->dados.emprestimo != o->emprestimo) {
    return {nullptr, Falha::destruido, tipo};
  }
  return {o, Falha::nenhuma, tipo};
}

std::string causa(lua_State* L, const Busca& b) {
  switch (b.falha) {
    case Falha::ausente:
      return "error converting Lua missing argument to userdata";
    case Falha::tipo_lua:
      return fmt::format("error converting Lua {} to userdata (expected userdata of type 'Estado')",
                         lua_typename(L, b.tipo));
    case Falha::outro_tipo:
      return "userdata is not expected type";
    case Falha::destruido:
      return "userdata has been destructed";
    case Falha::nenhuma:
      break;
  }
  return {};
}

[[noreturn]] void erro_self(lua_State* L, const api::Metodo& m, std::string_view causa) {
  lancar_erro(L, fmt::format("bad argument `self` to `Estado.{}`: {}", m.nome, causa));
}

// The borrow of one call, given back however the call ends (a raised error unwinds through it).
class Emprestado {
 public:
  Emprestado(Objeto& o, bool exclusivo) : o_(o), exclusivo_(exclusivo) {
    if (exclusivo_) {
      o_.exclusivo = true;
    } else {
      ++o_.compartilhados;
    }
  }
  ~Emprestado() {
    if (exclusivo_) {
      o_.exclusivo = false;
    } else {
      --o_.compartilhados;
    }
  }
  Emprestado(const Emprestado&) = delete;
  Emprestado& operator=(const Emprestado&) = delete;

 private:
  Objeto& o_;
  bool exclusivo_;
};

// The first failed conversion: its position and cause.
struct FalhaConversao {
  int posicao = 0;
  std::string causa;
};

// Converts argument `posicao` as `param` into `a`; the cause when it cannot.
std::optional<std::string> converter(lua_State* L, int posicao, api::Param param,
                                     api::Argumento& a) {
  using api::Param;
  const bool opcional = param == Param::texto_opcional || param == Param::inteiro_opcional;
  if (opcional && lua_isnoneornil(L, posicao)) return std::nullopt;
  a.presente = true;
  switch (param) {
    case Param::texto:
    case Param::texto_opcional: {
      auto v = converter_texto(L, posicao);
      if (!v) return std::move(v.error());
      a.texto = *v;
      return std::nullopt;
    }
    case Param::inteiro:
    case Param::inteiro_opcional: {
      auto v = converter_inteiro(L, posicao);
      if (!v) return std::move(v.error());
      a.inteiro = *v;
      return std::nullopt;
    }
    case Param::numero: {
      auto v = converter_numero(L, posicao);
      if (!v) return std::move(v.error());
      a.numero = *v;
      return std::nullopt;
    }
    case Param::verdade:
      a.presente = lua_toboolean(L, posicao) != 0;
      return std::nullopt;
  }
  return std::nullopt;
}

// The frame of every method call.
int despachar(lua_State* L, const api::Metodo& m) {
  // 1. The object itself is missing.
  if (lua_gettop(L) == 0) erro_self(L, m, causa(L, Busca{nullptr, Falha::ausente}));
  // 2. The arguments, in order; a failure waits for the object's checks.
  std::array<api::Argumento, api::MAXIMO_PARAMETROS> args{};
  std::optional<FalhaConversao> falha;
  for (std::size_t i = 0; i < m.num_params; ++i) {
    const int posicao = static_cast<int>(i) + 2;
    auto erro = converter(L, posicao, m.params[i], args[i]);
    if (erro && !falha) falha = FalhaConversao{posicao, std::move(*erro)};
  }
  // 3. The object, live.
  const Busca b = buscar(L, 1);
  if (b.falha != Falha::nenhuma) erro_self(L, m, causa(L, b));
  Objeto& o = *b.objeto;
  // 4. The borrow.
  const bool exclusivo = m.tipo == api::Tipo::mudanca;
  if (o.exclusivo || (exclusivo && o.compartilhados > 0)) {
    erro_self(L, m, exclusivo ? "error mutably borrowing userdata" : "error borrowing userdata");
  }
  Emprestado emprestado(o, exclusivo);
  // 5. The first failed conversion.
  if (falha) erro_argumento(L, falha->posicao, fmt::format("Estado.{}", m.nome), falha->causa);
  // 6. The body; 7. the borrow ends as the frame is left.
  api::Chamada chamada{L, m, *o.estado, args};
  return m.corpo(chamada);
}

template <std::size_t I>
int chamar(lua_State* L) {
  return despachar(L, api::METODOS[I]);
}

template <std::size_t... I>
constexpr std::array<lua_CFunction, sizeof...(I)> funcoes(std::index_sequence<I...> /*indices*/) {
  return {&chamar<I>...};
}

constexpr auto FUNCOES = funcoes(std::make_index_sequence<api::METODOS.size()>());

// A key's text for the unknown-field error, without running any metamethod.
std::string texto_da_chave(lua_State* L, int indice) {
  switch (lua_type(L, indice)) {
    case LUA_TSTRING: {
      std::size_t n = 0;
      const char* s = lua_tolstring(L, indice, &n);
      return std::string(cortar_caracteres({s, n}, 100));
    }
    case LUA_TNUMBER:
      return lua_isinteger(L, indice) ? fmt::format("{}", lua_tointeger(L, indice))
                                      : fmt::format("{}", lua_tonumber(L, indice));
    case LUA_TBOOLEAN:
      return lua_toboolean(L, indice) != 0 ? "true" : "false";
    default:
      return lua_typename(L, lua_type(L, indice));
  }
}

// __index of the method table: any key that is not a method.
int campo_desconhecido(lua_State* L) {
  lancar_erro(L, fmt::format("attempt to get an unknown field '{}'", texto_da_chave(L, 2)));
}

// Every metamethod of a destroyed object.
int usar_destruido(lua_State* L) {
  lancar_erro(L, TEXTO_DESTRUIDO);
}

constexpr std::array<const char*, 24> EVENTOS{
    "__index", "__newindex", "__call", "__add",  "__sub", "__mul",  "__div",   "__mod",
    "__pow",   "__unm",      "__idiv", "__band", "__bor", "__bxor", "__shl",   "__shr",
    "__bnot",  "__concat",   "__len",  "__eq",   "__lt",  "__le",   "__close", "__tostring"};

}  // namespace

void registrar_metodos(lua_State* L) {
  const std::string nome(NOME_TIPO_ESTADO);
  luaL_newmetatable(L, nome.c_str());
  // A script must not reach the metatable: a __gc put there would run unbudgeted.
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  // The methods by name; any other key raises.
  lua_createtable(L, 0, static_cast<int>(api::METODOS.size()));
  for (std::size_t i = 0; i < api::METODOS.size(); ++i) {
    lua_pushlstring(L, api::METODOS[i].nome.data(), api::METODOS[i].nome.size());
    lua_pushcfunction(L, FUNCOES[i]);
    lua_rawset(L, -3);
  }
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, campo_desconhecido);
  lua_setfield(L, -2, "__index");
  lua_setmetatable(L, -2);
  lua_setfield(L, -2, "__index");
  lua_rawsetp(L, LUA_REGISTRYINDEX, &registro::CHAVE_ESTADO);

  lua_createtable(L, 0, static_cast<int>(EVENTOS.size()) + 2);
  for (const char* evento : EVENTOS) {
    lua_pushcfunction(L, usar_destruido);
    lua_setfield(L, -2, evento);
  }
  lua_pushlstring(L, nome.data(), nome.size());
  lua_setfield(L, -2, "__name");
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  lua_rawsetp(L, LUA_REGISTRYINDEX, &registro::CHAVE_DESTRUIDO);

  lua_newtable(L);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &registro::CHAVE_OBJETOS);
}

Emprestimo::Emprestimo(ContextoLua& contexto, es::Estado& estado) : contexto_(contexto) {
  contexto_.dados.emprestado = &estado;
  ++contexto_.dados.emprestimo;
}

Emprestimo::~Emprestimo() {
  contexto_.dados.emprestado = nullptr;
  lua_State* L = contexto_.lua;
  if (L == nullptr) return;
  // Destroys the loan's objects: nothing here allocates, so nothing can raise.
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &registro::CHAVE_OBJETOS) != LUA_TTABLE) {
    lua_pop(L, 1);
    return;
  }
  for (lua_Integer i = static_cast<lua_Integer>(lua_rawlen(L, -1)); i > 0; --i) {
    if (lua_rawgeti(L, -1, i) == LUA_TUSERDATA) {
      static_cast<Objeto*>(lua_touserdata(L, -1))->estado = nullptr;
      lua_rawgetp(L, LUA_REGISTRYINDEX, &registro::CHAVE_DESTRUIDO);
      lua_setmetatable(L, -2);
    }
    lua_pop(L, 1);
    lua_pushnil(L);
    lua_rawseti(L, -2, i);
  }
  lua_pop(L, 1);
}

void empurrar_estado(lua_State* L) {
  const ContextoLua* c = contexto(L);
  auto* o = new (lua_newuserdatauv(L, sizeof(Objeto), 0)) Objeto{};
  const bool vivo = c != nullptr && c->dados.emprestado != nullptr;
  if (vivo) {
    o->estado = c->dados.emprestado;
    o->emprestimo = c->dados.emprestimo;
  }
  lua_rawgetp(L, LUA_REGISTRYINDEX, vivo ? &registro::CHAVE_ESTADO : &registro::CHAVE_DESTRUIDO);
  lua_setmetatable(L, -2);
  if (!vivo) return;
  // The loan keeps its objects, so that its end reaches every one.
  lua_rawgetp(L, LUA_REGISTRYINDEX, &registro::CHAVE_OBJETOS);
  lua_pushvalue(L, -2);
  lua_rawseti(L, -2, static_cast<lua_Integer>(lua_rawlen(L, -2)) + 1);
  lua_pop(L, 1);
}

Resultado<es::Estado*> estado_do_objeto(lua_State* L, int indice) {
  const Busca b = buscar(L, indice);
  if (b.falha != Falha::nenhuma) return falha(causa(L, b));
  return b.objeto->estado;
}

}  // namespace engine::scripts
