#pragma once
// The binding between the game and a mod's Lua state: the native side every state carries (its
// data, limits, budget and memory count), the one error object of the runtime and of the game API,
// protected entries, argument conversions and the charge of native work to the call's budget.
//
// Lua is linked as its C++ build: a raised error unwinds native frames, running their
// destructors. No native code here catches everything around a call into Lua.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>

#include "idiomas/idiomas.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"
#include "rules/experimental/tabelas.hpp"
#include "rules/inimigos/tabelas.hpp"
#include "scripts/blocos_lua.hpp"
#include "scripts/estado_lua.hpp"
#include "scripts/menus.hpp"
#include "scripts/scripts_mods.hpp"

namespace engine::scripts {

// Read-only tables shared by every state of a session; the game API reads the rules tables,
// `idioma` and `traduzir` the language.
struct TabelasScripts {
  rules::experimental::TabelasExperimental experimental;
  rules::amarela::TabelasAmarela amarela;
  rules::inimigos::TabelasInimigos inimigos;
  std::shared_ptr<const idiomas::Idioma> idioma;
};

// Bounds on what a state may queue in one call, beyond the Lua memory ceiling: the host's own
// memory must not grow without end either.
inline constexpr std::size_t MAXIMO_TEXTOS = 1000;
inline constexpr std::size_t MAXIMO_BYTES_TEXTOS = 1 << 20;
inline constexpr std::size_t MAXIMO_CARACTERES_TEXTO = 4096;
inline constexpr std::size_t MAXIMO_MENSAGENS = 1000;
inline constexpr std::size_t MAXIMO_CARACTERES_MENSAGEM = 120;
inline constexpr std::size_t MAXIMO_ACOES = 200;
inline constexpr std::size_t MAXIMO_CARACTERES_ERRO = 4096;

// Data attached to a state, reached from every native function registered in it.
struct DadosScript {
  std::vector<std::string> textos;  // pending log texts
  std::size_t bytes_textos = 0;
  std::deque<MensagemMod> mensagens;               // pending strip messages, oldest first
  std::vector<AcaoMod> acoes;                      // pending actions
  std::optional<MenuDeclarado> menu;               // definir_menu's last declaration
  std::optional<std::vector<std::string>> painel;  // definir_painel's, possibly without lines
  std::shared_ptr<const TabelasScripts> tabelas;
  std::uint32_t gerador = 1;  // the mod's xorshift word

  // The game state lent for the running hook call, and the number of that loan: a state object
  // made under an earlier loan no longer reaches it.
  rules::estado::Estado* emprestado = nullptr;
  std::uint64_t emprestimo = 0;
};

// The native side of a state.
struct ContextoLua {
  lua_State* lua = nullptr;  // the state this is the native side of
  std::string nome;          // the mod's name
  LimitesScript limites;
  std::shared_ptr<OrcamentoChamada> orcamento;
  DadosScript dados;
  std::uint64_t memoria = 0;                    // bytes in the state's live blocks
  std::optional<std::uint64_t> memoria_limite;  // none until the state is set up
  BlocosLua blocos;                             // where the state's blocks come from
};

// The native side of `L`; null for a state the runtime did not make.
ContextoLua* contexto(lua_State* L);

// ---------------------------------------------------------------------------------------------
// Errors

// Raises the runtime's error object with the text "runtime error: " followed by `mensagem`: the
// program's own Lua errors (`lua.*` texts) are made this way.
[[noreturn]] void erro_lua(lua_State* L, std::string_view mensagem);
// Raises the error object with exactly this text.
[[noreturn]] void lancar_erro(lua_State* L, std::string_view texto);
// "bad argument #{posicao} to `{funcao}`: {causa}", as the error object.
[[noreturn]] void erro_argumento(lua_State* L, int posicao, std::string_view funcao,
                                 std::string_view causa);
// Raises the limit error ("lua.limite"), made once when the state was set up so that it
// can be raised with the memory full.
[[noreturn]] void erro_limite(lua_State* L);

// Whether the value at `indice` is the runtime's error object (read without metamethods).
bool eh_erro(lua_State* L, int indice);
// The text of an error value, without running any of its metamethods: the error object's text, a
// string, a number in Lua's form, else "(error object is a {type} value)"; at most 4096
// characters. Never raises.
std::string texto_do_erro(lua_State* L, int indice);

// "limit exceeded ({instrucoes} instructions or {ms} ms per call)" in the active language.
std::string texto_limite(const LimitesScript& limites);

// ---------------------------------------------------------------------------------------------
// Entries from the game

// Runs `funcao` with `dados` as its only argument in protected mode on an empty stack; the text
// of the error when it failed (the stack is left empty either way).
std::optional<std::string> chamar_protegido(lua_State* L, lua_CFunction funcao, void* dados);

template <class F>
std::optional<std::string> chamar_protegido(lua_State* L, F& corpo) {
  return chamar_protegido(
      L,
      [](lua_State* E) -> int {
        F& f = *static_cast<F*>(lua_touserdata(E, 1));
        lua_settop(E, 0);
        return f(E);
      },
      static_cast<void*>(&corpo));
}

// Adds `passos` units of native work to the running call's budget and raises the limit error
// when the count or the time is over, or the budget was already spent.
void cobrar(lua_State* L, std::uint64_t passos);

// ---------------------------------------------------------------------------------------------
// Arguments

// Lua's name of the value's type, with integers named "integer" and floats "number".
std::string_view nome_do_tipo(lua_State* L, int indice);

// The conversions of the game API, each giving the value or the cause of its failure:
// an integer from an integer, a float in [-2^63, 2^63) truncated toward zero, or a string Lua
// reads as a number; a number from a number or such a string; a text from a valid UTF-8 string
// or a number in Lua's own form (the string stays on the stack at `indice`).
std::expected<std::int64_t, std::string> converter_inteiro(lua_State* L, int indice);
std::expected<double, std::string> converter_numero(lua_State* L, int indice);
std::expected<std::string_view, std::string> converter_texto(lua_State* L, int indice);

// The same for argument `indice` of the native function `funcao`, raising the argument error;
// the optional forms read nil and a missing value as absent.
std::int64_t ler_inteiro(lua_State* L, int indice, std::string_view funcao);
std::optional<std::int64_t> ler_inteiro_opcional(lua_State* L, int indice, std::string_view funcao);
std::string_view ler_texto(lua_State* L, int indice, std::string_view funcao);

// The first `maximo` characters of `texto` (code points; an ill-formed byte counts as one).
std::string_view cortar_caracteres(std::string_view texto, std::size_t maximo);

}  // namespace engine::scripts
