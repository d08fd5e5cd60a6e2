/*
 * Builds the global environment a mod's script sees and implements the native functions in it.
 * Setup first removes some standard functions and then installs replacements, so that print and
 * the math random functions lead to the mod's own log and generator. When called, the functions
 * read their arguments, raise a Lua error on bad ones, and otherwise change the data attached to
 * the state or queue an action there. The queues are bounded, and nothing is written to a log or
 * screen from here. Texts for the script come from the session's language, while most error
 * messages use the active one.
 */
#include "scripts/globais.hpp"

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "idiomas/idiomas.hpp"
#include "scripts/argumentos.hpp"
#include "scripts/lua.hpp"
#include "scripts/menus.hpp"

namespace engine::scripts {

namespace {

// Raises instead of returning null, so callers use the reference without a test.
DadosScript& dados(lua_State* L) {
  ContextoLua* c = contexto(L);
  if (c == nullptr) erro_lua(L, "no context");
  return c->dados;
}

std::string traduzir_com(std::string_view chave, std::initializer_list<idiomas::Parametro> p) {
  return idiomas::atual()->traduzir_com(chave, p);
}

// Pushes the global tostring, which a script may have replaced, or raises the conversion error.
void empurrar_tostring(lua_State* L) {
  lua_getglobal(L, "tostring");
  if (!lua_isfunction(L, -1)) {
    lancar_erro(L, fmt::format("error converting Lua {} to function (global 'tostring')",
                               nome_do_tipo(L, -1)));
  }
}

// tostring(value at `indice`) as text, left on the stack while the view is used.
std::string_view com_tostring(lua_State* L, int indice) {
  // Made absolute because the pushes below would shift a negative index.
  indice = lua_absindex(L, indice);
  empurrar_tostring(L);
  lua_pushvalue(L, indice);
  lua_call(L, 1, 1);
  const int tipo = lua_type(L, -1);
  // Other result types are refused; a number is accepted, and lua_tolstring turns it into a string
  // in its own stack slot, which keeps the view valid until the pop.
  if (tipo != LUA_TSTRING && tipo != LUA_TNUMBER) {
    lancar_erro(L, fmt::format("error converting Lua {} to text (the result of tostring)",
                               nome_do_tipo(L, -1)));
  }
  std::size_t n = 0;
  const char* s = lua_tolstring(L, -1, &n);
  return {s, n};
}

// Appends at most `restam` characters of `parte` (an ill-formed byte counts as one), lowering
// `restam`; whether any byte beyond ASCII was appended.
bool anexar_cortado(std::string& texto, std::string_view parte, std::size_t& restam) {
  std::size_t pos = 0;
  bool alem_de_ascii = false;
  while (pos < parte.size() && restam > 0) {
    // ASCII advances one byte and the rest a whole character, so the cut never splits a
    // well-formed sequence: with 2 left, "aéb" keeps "aé", three bytes.
    if (static_cast<unsigned char>(parte[pos]) < 0x80) {
      ++pos;
    } else {
      alem_de_ascii = true;
      utf8::proximo(parte, pos);
    }
    --restam;
  }
  texto.append(parte.substr(0, pos));
  return alem_de_ascii;
}

// registrar and print: the arguments through tostring, joined by tabs, cut to 4096 characters.
int registrar(lua_State* L) {
  DadosScript& d = dados(L);
  const int n = lua_gettop(L);
  std::string texto;
  std::size_t restam = MAXIMO_CARACTERES_TEXTO;
  bool corrigir = false;
  // Arguments past the cut still go through tostring, so its errors and side effects do not depend
  // on the text's length.
  for (int i = 1; i <= n; ++i) {
    const std::string_view parte = com_tostring(L, i);
    if (i > 1) anexar_cortado(texto, "\t", restam);
    corrigir = anexar_cortado(texto, parte, restam) || corrigir;
    lua_pop(L, 1);
  }
  // Pure ASCII is already valid UTF-8, so the repair is skipped for it.
  if (corrigir) texto = utf8::corrigir(texto);
  // A text that would pass either bound is dropped without an error, and a later shorter one may
  // still fit the byte bound.
  if (d.textos.size() < MAXIMO_TEXTOS && d.bytes_textos + texto.size() <= MAXIMO_BYTES_TEXTOS) {
    d.bytes_textos += texto.size();
    d.textos.push_back(std::move(texto));
  }
  return 0;
}

int mostrar_mensagem(lua_State* L) {
  DadosScript& d = dados(L);
  const std::string_view texto = ler_texto(L, 1, "mostrar_mensagem");
  const std::optional<std::int64_t> duracao = ler_inteiro_opcional(L, 2, "mostrar_mensagem");
  // The emptiness test below sees just these 120 characters, so text beyond them does not rescue a
  // message.
  const std::string_view mantido = cortar_caracteres(texto, MAXIMO_CARACTERES_MENSAGEM);
  if (utf8::aparar(mantido).empty()) erro_lua(L, idiomas::atual()->traduzir("lua.mensagem.vazia"));
  // The range also makes the narrowing to 32 bits below exact.
  if (duracao && (*duracao < 1 || *duracao > 10000)) {
    erro_lua(L, traduzir_com("lua.mensagem.duracao", {{"duracao", *duracao}}));
  }
  // The strip shows the last message of a call: the oldest make room.
  if (d.mensagens.size() >= MAXIMO_MENSAGENS) d.mensagens.pop_front();
  d.mensagens.push_back(MensagemMod{
      std::string(mantido),
      duracao ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*duracao)) : std::nullopt});
  return 0;
}

int aleatorio(lua_State* L) {
  DadosScript& d = dados(L);
  const std::optional<std::int64_t> de = ler_inteiro_opcional(L, 1, "aleatorio");
  // An upper bound without a lower one is ignored.
  const std::optional<std::int64_t> ate =
      de ? ler_inteiro_opcional(L, 2, "aleatorio") : std::nullopt;
  // The word advances before the bounds are compared, so a call with an empty range still uses up
  // a draw.
  d.gerador = xorshift(d.gerador);
  const std::uint32_t x = d.gerador;
  if (!de) {
    // Dividing a 32-bit word by 2^32 gives a result below 1.
    lua_pushnumber(L, static_cast<double>(x) / 4294967296.0);
    return 1;
  }
  // A single argument is the upper bound, with 1 as the lower: aleatorio(6) draws from 1 to 6.
  const std::int64_t menor = ate ? *de : 1;
  const std::int64_t maior = ate ? *ate : *de;
  if (maior < menor) {
    erro_lua(L, traduzir_com("lua.aleatorio.vazio", {{"de", menor}, {"ate", maior}}));
  }
  // The width in unsigned 64 bits: the full range wraps to 0 and, like any width above 2^32,
  // takes the draw unreduced.
  const std::uint64_t n = static_cast<std::uint64_t>(maior) - static_cast<std::uint64_t>(menor) + 1;
  const std::uint64_t passo = n == 0 || n > (std::uint64_t{1} << 32) ? x : x % n;
  // For aleatorio(6) n is 6, and a word of 13 gives 13 % 6 = 1, so the result is 2. Adding in
  // unsigned arithmetic also works for a negative lower bound: -3 plus 5 wraps round to 2.
  lua_pushinteger(L, static_cast<lua_Integer>(static_cast<std::uint64_t>(menor) + passo));
  return 1;
}

int semear_aleatorio(lua_State* L) {
  DadosScript& d = dados(L);
  // Keeps the low 32 bits, so 4294967296 becomes 0. Zero is replaced by 1 because xorshift maps 0
  // to itself and would return it forever.
  const auto palavra = static_cast<std::uint32_t>(ler_inteiro(L, 1, "semear_aleatorio"));
  d.gerador = palavra == 0 ? 1 : palavra;
  return 0;
}

// Queues the request and returns true at once; no tick runs inside this call. A refusal by the
// queue becomes a runtime error.
int avancar_ticks(lua_State* L) {
  const std::int64_t n = ler_inteiro(L, 1, "avancar_ticks");
  const auto valido = verificar_faixa("avancar_ticks", "n", n, 1, 10000);
  if (!valido) erro_lua(L, valido.error());
  if (auto r = enfileirar_acao(L, AvancarTicks{static_cast<std::uint32_t>(n)}); !r) {
    erro_lua(L, r.error());
  }
  lua_pushboolean(L, 1);
  return 1;
}

int parar_avanco(lua_State* L) {
  if (auto r = enfileirar_acao(L, PararAvanco{}); !r) erro_lua(L, r.error());
  lua_pushboolean(L, 1);
  return 1;
}

// The language in the session's shared tables, which need not be the active one that words the
// errors.
const idiomas::Idioma& idioma_da_sessao(lua_State* L) {
  const DadosScript& d = dados(L);
  if (!d.tabelas || !d.tabelas->idioma) erro_lua(L, "no context");
  return *d.tabelas->idioma;
}

int idioma(lua_State* L) {
  const std::string& codigo = idioma_da_sessao(L).codigo();
  lua_pushlstring(L, codigo.data(), codigo.size());
  return 1;
}

int traduzir(lua_State* L) {
  const idiomas::Idioma& tabela = idioma_da_sessao(L);
  const std::string chave(ler_texto(L, 1, "traduzir"));
  const int tipo = lua_type(L, 2);
  if (tipo != LUA_TNONE && tipo != LUA_TNIL && tipo != LUA_TTABLE) {
    erro_argumento(
        L, 2, "traduzir",
        fmt::format("error converting Lua {} to table (expected a table)", nome_do_tipo(L, 2)));
  }
  // Pushed and popped just for its check: a tostring that is no function raises even when no
  // parameters are given.
  empurrar_tostring(L);
  lua_pop(L, 1);
  const std::string_view modelo = tabela.texto(chave);
  // Only parameters the text names are kept; every value still goes through tostring.
  std::vector<std::pair<std::string, std::string>> valores;
  if (tipo == LUA_TTABLE) {
    lua_pushnil(L);
    while (lua_next(L, 2) != 0) {
      // Must come before lua_tolstring, which would convert a numeric key in place and confuse
      // lua_next.
      if (lua_type(L, -2) != LUA_TSTRING) {
        erro_lua(L, idiomas::atual()->traduzir("lua.traduzir.params"));
      }
      std::size_t n = 0;
      const char* k = lua_tolstring(L, -2, &n);
      std::string nome(k, n);
      const std::string_view valor = com_tostring(L, -1);
      // The parameter x is looked for as "{x}", braces included.
      if (modelo.find(fmt::format("{{{}}}", nome)) != std::string_view::npos) {
        valores.emplace_back(std::move(nome), std::string(valor));
      }
      // Drops the tostring result and the value; the key stays for the next lua_next.
      lua_pop(L, 2);
    }
  }
  std::vector<idiomas::Parametro> parametros;
  parametros.reserve(valores.size());
  for (const auto& [nome, valor] : valores) parametros.emplace_back(nome, valor);
  const std::string texto = idiomas::formatar(modelo, parametros);
  lua_pushlstring(L, texto.data(), texto.size());
  return 1;
}

// `tabela` must be an absolute index, since the push would shift a relative one.
void definir(lua_State* L, int tabela, const char* nome, lua_CFunction f) {
  lua_pushcfunction(L, f);
  lua_setfield(L, tabela, nome);
}

}  // namespace

void registrar_funcoes_ui(lua_State* L, int globais) {
  globais = lua_absindex(L, globais);
  definir(L, globais, "definir_menu", definir_menu);
  definir(L, globais, "definir_painel", definir_painel);
  definir(L, globais, "avancar_ticks", avancar_ticks);
  definir(L, globais, "parar_avanco", parar_avanco);
}

// The string and math libraries must already be open, because their tables are changed here.
void registrar_globais(lua_State* L, std::string_view nome_mod) {
  lua_pushglobaltable(L);
  const int g = lua_gettop(L);
  // Runs before the definitions below, since print is cleared here and then set again.
  for (const char* nome :
       {"dofile", "loadfile", "load", "require", "collectgarbage", "print", "warn"}) {
    lua_pushnil(L);
    lua_setfield(L, g, nome);
  }
  lua_getfield(L, g, "string");
  lua_pushnil(L);
  lua_setfield(L, -2, "dump");
  lua_pop(L, 1);

  // One function under two names.
  lua_pushcfunction(L, registrar);
  // Each lua_setfield pops one value, so two names need two copies.
  lua_pushvalue(L, -1);
  lua_setfield(L, g, "registrar");
  lua_setfield(L, g, "print");
  definir(L, g, "mostrar_mensagem", mostrar_mensagem);
  lua_pushcfunction(L, aleatorio);
  lua_setfield(L, g, "aleatorio");
  lua_pushcfunction(L, semear_aleatorio);
  lua_setfield(L, g, "semear_aleatorio");
  // Scripts that call math.random thus draw from the mod's word, and math.randomseed reseeds it.
  lua_getfield(L, g, "math");
  lua_getfield(L, g, "aleatorio");
  lua_setfield(L, -2, "random");
  lua_getfield(L, g, "semear_aleatorio");
  lua_setfield(L, -2, "randomseed");
  lua_pop(L, 1);
  registrar_funcoes_ui(L, g);
  definir(L, g, "idioma", idioma);
  definir(L, g, "traduzir", traduzir);
  lua_pushliteral(L, "1.0");
  lua_setfield(L, g, "API_VERSAO");
  lua_pushlstring(L, nome_mod.data(), nome_mod.size());
  lua_setfield(L, g, "MOD_NOME");
  // Pops the globals table, leaving the stack as it was found.
  lua_pop(L, 1);
}

}  // namespace engine::scripts
