/*
 * Gives each mod with scripts its own Lua state, runs its scripts there and collects the working
 * mods with their output. carregar_scripts loads the shared tables, then criar_estado_lua goes mod
 * by mod through novo_estado_lua and rodar_script, where a failure costs only that mod. A state's
 * ContextoLua is shared by its allocator and the native functions, and its budget is also held by
 * the ScriptMod, so a restart made there is the one the count hook sees. The setup order matters:
 * libraries and globals first, then the memory ceiling, the hook and the prelude.
 */
#include "scripts/carregar.hpp"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/json.hpp"
#include "idiomas/idiomas.hpp"
#include "scripts/biblioteca.hpp"
#include "scripts/ganchos.hpp"
#include "scripts/globais.hpp"
#include "scripts/objeto_estado.hpp"
#include "scripts/registro_lua.hpp"

namespace engine::scripts {

// ---------------------------------------------------------------------------------------------
// The owned state

EstadoLua::EstadoLua() = default;

EstadoLua::EstadoLua(lua_State* estado, std::unique_ptr<ContextoLua> contexto)
    : contexto_(std::move(contexto)), estado_(estado) {}

// The source's state becomes null, so its destructor closes nothing. The context keeps its heap
// address through the move, so the pointers Lua holds to it stay valid.
EstadoLua::EstadoLua(EstadoLua&& outro) noexcept
    : contexto_(std::move(outro.contexto_)), estado_(std::exchange(outro.estado_, nullptr)) {}

EstadoLua& EstadoLua::operator=(EstadoLua&& outro) noexcept {
  if (this != &outro) {
    // The old state must close before its context is replaced: lua_close frees its blocks through
    // alocar, which still writes to that context.
    fechar();
    contexto_ = std::move(outro.contexto_);
    estado_ = std::exchange(outro.estado_, nullptr);
  }
  return *this;
}

EstadoLua::~EstadoLua() {
  fechar();
}

void EstadoLua::fechar() {
  if (estado_ != nullptr) lua_close(estado_);
  estado_ = nullptr;
}

namespace {

// The state's allocator: counts the bytes of its live blocks (as asked, not as rounded up) and,
// once the ceiling is set, refuses a block or a growth past it. Freeing and shrinking always pass
// the ceiling.
void* alocar(void* ud, void* ptr, std::size_t antigo, std::size_t novo) {
  auto* c = static_cast<ContextoLua*>(ud);
  if (ptr == nullptr) antigo = 0;  // then it names the kind of object, not a size
  if (novo == 0) {
    c->blocos.liberar(ptr, antigo);
    c->memoria -= antigo;
    return nullptr;
  }
  // Testing the growth alone first keeps the sum from wrapping on a huge request. With a limit of
  // 100 and 90 in use, growing a block from 16 to 32 bytes would reach 106 and is refused. Lua
  // answers a null with an emergency collection and one retry before it raises a memory error.
  if (novo > antigo && c->memoria_limite &&
      (novo - antigo > *c->memoria_limite || c->memoria + (novo - antigo) > *c->memoria_limite)) {
    return nullptr;
  }
  void* p = c->blocos.realocar(ptr, antigo, novo);
  if (p == nullptr) return nullptr;
  // The old size is already in the count, so subtracting it first cannot go below zero: 90 in use,
  // shrinking 32 to 16, gives 74.
  c->memoria = c->memoria - antigo + novo;
  return p;
}

// The count hook: every 1000 instructions.
void vigiar_limite(lua_State* L, lua_Debug* /*ar*/) {
  // The amount has to match the count given to lua_sethook, or the charge drifts from the
  // instructions really run.
  cobrar(L, 1000);
}

// Tells the prelude whether the error it just caught came from a spent budget; a state without a
// budget answers false.
int estourou(lua_State* L) {
  const ContextoLua* c = contexto(L);
  lua_pushboolean(L, c != nullptr && c->orcamento && c->orcamento->estourou ? 1 : 0);
  return 1;
}

// tostring of the error object: its text, then a line feed and the traceback when it has one
// (the limit error, made in advance, has none).
int texto_de_erro(lua_State* L) {
  lua_getiuservalue(L, 1, 1);
  // User value 1 is the text and 2 the traceback. The limit error has a single user value, so
  // asking for the second pushes nil, which is popped to leave the text on top.
  if (lua_getiuservalue(L, 1, 2) != LUA_TSTRING) {
    lua_pop(L, 1);
    return 1;
  }
  lua_pushliteral(L, "\n");
  lua_insert(L, -2);
  lua_concat(L, 3);
  return 1;
}

// The error object's metatable and the limit error, made once.
void registrar_erros(lua_State* L, const LimitesScript& limites) {
  lua_createtable(L, 0, 3);
  lua_pushcfunction(L, texto_de_erro);
  lua_setfield(L, -2, "__tostring");
  lua_pushliteral(L, "engine::scripts::Erro");
  lua_setfield(L, -2, "__name");
  // With this field set, a script's getmetatable gets false and its setmetatable on an error
  // raises, so scripts cannot reach __tostring.
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  lua_rawsetp(L, LUA_REGISTRYINDEX, &registro::CHAVE_ERRO);
  const std::string texto = fmt::format("runtime error: {}", texto_limite(limites));
  // Built while no memory ceiling is set and held by the registry, so it exists before a budget
  // can run out and is not collected.
  lua_newuserdatauv(L, 0, 1);
  lua_pushlstring(L, texto.data(), texto.size());
  lua_setiuservalue(L, -2, 1);
  lua_rawgetp(L, LUA_REGISTRYINDEX, &registro::CHAVE_ERRO);
  lua_setmetatable(L, -2);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &registro::CHAVE_LIMITE);
}

// The originals live on as locals, out of reach of later changes to the globals. pack records the
// count in n, so nil results survive: a function returning 1, nil gives n = 3 with the leading
// true. Level 0 makes error pass the value on without adding a position.
constexpr std::string_view PRELUDIO = R"(local _pcall, _xpcall, estourou, pack, unpack, error = ...
local function repassar(r)
  if r[1] == false and estourou() then error(r[2], 0) end
  return unpack(r, 1, r.n)
end
pcall = function(f, ...) return repassar(pack(_pcall(f, ...))) end
xpcall = function(f, h, ...)
  -- A handler run for a spent budget runs with the count hook off: it is skipped.
  local function tratar(...)
    if estourou() then return ... end
    return h(...)
  end
  return repassar(pack(_xpcall(f, tratar, ...)))
end
)";

}  // namespace

std::string_view preludio() {
  return PRELUDIO;
}

Resultado<EstadoLua> novo_estado_lua(std::string_view nome,
                                     std::shared_ptr<const TabelasScripts> tabelas,
                                     const LimitesScript& limites,
                                     std::shared_ptr<OrcamentoChamada> orcamento) {
  auto c = std::make_unique<ContextoLua>();
  c->nome = std::string(nome);
  c->limites = limites;
  c->orcamento = std::move(orcamento);
  c->dados.tabelas = std::move(tabelas);
  c->dados.gerador = semente_do_nome(nome);
  // The context moves into the handle below, but the object itself stays put, so this raw pointer
  // remains usable for the rest of the setup.
  ContextoLua* ponteiro = c.get();
  lua_State* L = lua_newstate(alocar, ponteiro);
  if (L == nullptr) return falha("not enough memory");
  // Lua copies the main thread's extra space into each new coroutine, so the context can be found
  // from those too.
  std::memcpy(lua_getextraspace(L), &ponteiro, sizeof ponteiro);
  ponteiro->lua = L;
  // From here the handle owns both halves, so an early return closes the state.
  EstadoLua estado(L, std::move(c));

  auto preparar = [&](lua_State* E) -> int {
    luaL_requiref(E, LUA_GNAME, luaopen_base, 1);
    luaL_requiref(E, LUA_TABLIBNAME, luaopen_table, 1);
    luaL_requiref(E, LUA_STRLIBNAME, luaopen_string, 1);
    luaL_requiref(E, LUA_UTF8LIBNAME, luaopen_utf8, 1);
    luaL_requiref(E, LUA_MATHLIBNAME, luaopen_math, 1);
    lua_settop(E, 0);
    registrar_erros(E, limites);
    // Has to follow the library loading, since it changes the string and table tables and the
    // global setmetatable.
    proteger_biblioteca(E);
    registrar_globais(E, nome);
    registrar_metodos(E);
    return 0;
  };
  if (auto erro = chamar_protegido(L, preparar)) return falha(std::move(*erro));
  // The setup's bytes are already counted and use up part of the ceiling, but none of them could
  // be refused.
  ponteiro->memoria_limite = limites.memoria_maxima;
  // Restarted so that the time spent opening libraries is not charged to the prelude, the first
  // code to run under the hook.
  if (ponteiro->orcamento) ponteiro->orcamento->reiniciar();
  lua_sethook(L, vigiar_limite, LUA_MASKCOUNT, 1000);
  auto rodar_preludio = [](lua_State* E) -> int {
    if (luaL_loadbufferx(E, PRELUDIO.data(), PRELUDIO.size(), "=sandbox", "t") != LUA_OK) {
      lua_error(E);
    }
    lua_getglobal(E, "pcall");
    lua_getglobal(E, "xpcall");
    lua_pushcfunction(E, estourou);
    lua_getglobal(E, "table");
    lua_getfield(E, -1, "pack");
    lua_getfield(E, -2, "unpack");
    // Removes the table library from under pack and unpack, leaving six arguments in the order of
    // the prelude's first line.
    lua_remove(E, -3);
    lua_getglobal(E, "error");
    lua_call(E, 6, 0);
    return 0;
  };
  if (auto erro = chamar_protegido(L, rodar_preludio)) return falha(std::move(*erro));
  return estado;
}

std::optional<std::string> rodar_script(ScriptMod& mod, std::string_view entrada,
                                        std::string_view fonte) {
  if (!mod.estado_lua) return std::string("no context");
  // Restarting here gives every script of a mod a whole budget, however much the one before it
  // used.
  if (mod.orcamento) mod.orcamento->reiniciar();
  const std::string nome_trecho = fmt::format("@{}/{}", mod.nome, entrada);
  auto rodar = [&](lua_State* L) -> int {
    // Exactly as read: a byte-order mark or a first line starting with "#" is not skipped.
    if (luaL_loadbufferx(L, fonte.data(), fonte.size(), nome_trecho.c_str(), "t") != LUA_OK) {
      lua_error(L);
    }
    lua_call(L, 0, 0);
    return 0;
  };
  return chamar_protegido(mod.estado_lua.L(), rodar);
}

void desligar_script(ScriptsMods& saidas, std::string_view nome, std::string_view erro) {
  const auto idioma = idiomas::atual();
  saidas.registros.push_back(fmt::format(
      "[{}] {}", nome, idioma->traduzir_com("mods.script_desligado_log", {{"erro", erro}})));
  saidas.mensagens.push_back(
      {idioma->traduzir_com("mods.script_desligado", {{"nome", nome}}), std::nullopt});
}

ScriptsMods criar_estado_lua(std::span<const ScriptsDoMod> lidos,
                             std::shared_ptr<const TabelasScripts> tabelas,
                             const LimitesScript& limites) {
  ScriptsMods saidas;
  for (const ScriptsDoMod& lido : lidos) {
    if (!lido.scripts) {
      desligar_script(saidas, lido.nome, lido.scripts.error());
      continue;
    }
    auto orcamento = std::make_shared<OrcamentoChamada>();
    auto estado = novo_estado_lua(lido.nome, tabelas, limites, orcamento);
    if (!estado) {
      desligar_script(saidas, lido.nome, estado.error());
      continue;
    }
    ScriptMod mod{lido.nome, std::move(*estado), std::move(orcamento), true, {}};
    std::optional<std::string> erro;
    for (const auto& [entrada, fonte] : *lido.scripts) {
      erro = rodar_script(mod, entrada, fonte);
      // Later scripts may rely on what earlier ones defined, so the first failure ends the mod's
      // loading; its state closes when mod goes out of scope.
      if (erro) break;
    }
    if (erro) {
      // What the scripts queued before the failure still reaches the game.
      recolher_saidas(mod, saidas);
      desligar_script(saidas, lido.nome, *erro);
      continue;
    }
    // Looked up once all the scripts have run, so a hook defined or replaced by a later script
    // counts.
    mod.ganchos = descobrir_ganchos(mod.estado_lua);
    saidas.scripts.push_back(std::move(mod));
    // Reads the element in the vector because mod was emptied by the move.
    recolher_saidas(saidas.scripts.back(), saidas);
  }
  return saidas;
}

Resultado<TabelasScripts> carregar_tabelas(const recursos::Recursos& recursos) {
  TabelasScripts t;
  auto experimental = rules::experimental::carregar_tabelas(recursos);
  if (!experimental) return falha(std::move(experimental.error()));
  t.experimental = std::move(*experimental);
  auto amarela = rules::amarela::carregar_tabelas(recursos);
  if (!amarela) return falha(std::move(amarela.error()));
  t.amarela = std::move(*amarela);
  auto inimigos = rules::inimigos::carregar_tabelas(recursos);
  if (!inimigos) return falha(std::move(inimigos.error()));
  t.inimigos = std::move(*inimigos);
  const std::string codigo = idiomas::atual()->codigo();
  t.idioma = idiomas::Idioma::de_json(codigo, idiomas::ler_arquivo(recursos, codigo),
                                      idiomas::ler_arquivo(recursos, "en"));
  return t;
}

Resultado<std::optional<ScriptsMods>> carregar_scripts(const recursos::Recursos& recursos,
                                                       const LimitesScript& limites) {
  std::vector<recursos::ModCarregado> com_scripts;
  for (const recursos::ModCarregado& m : recursos.mods()) {
    if (!m.scripts.empty()) com_scripts.push_back(m);
  }
  if (com_scripts.empty()) return std::optional<ScriptsMods>();
  auto tabelas = carregar_tabelas(recursos);
  if (!tabelas) return falha(std::move(tabelas.error()));
  const std::vector<ScriptsDoMod> lidos = ler_scripts_dos_mods(com_scripts);
  // All the states share this one constant copy of the tables, which lives as long as any context
  // still holds it.
  return std::optional<ScriptsMods>(criar_estado_lua(
      lidos, std::make_shared<const TabelasScripts>(std::move(*tabelas)), limites));
}

}  // namespace engine::scripts
