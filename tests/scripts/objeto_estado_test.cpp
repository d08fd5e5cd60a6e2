// The game-state object's frame: the method table, the object's checks, the argument conversions,
// the error texts and their traceback, the borrow against a finalizer's call, the object that
// dies with its hook call, and the memory ceiling while a result is built.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "fixture/api_lua.hpp"
#include "scripts/api/metodos.hpp"
#include "scripts/objeto_estado.hpp"

namespace {

namespace sc = engine::scripts;
namespace api = engine::scripts::api;
using sc::Gancho;

// A row is a Lua expression list and the text avaliar gives for it: values joined by ", " with
// strings in quotes, or "error: " and the message.
struct Caso {
  std::string linha;
  std::string resultado;
};

// Each row evaluated on a fresh mod over `preparar`'s state; a failing row leaves the state as
// it was, byte for byte.
template <class F>
void conferir(const std::vector<Caso>& casos, F preparar) {
  // A new mod and state for each row, so a row that changes the game, such as the one starting the
  // rain, cannot affect the rows after it.
  for (const Caso& c : casos) {
    fixture::ModLua m;
    preparar(m.estado);
    // Taken after preparar, so its changes are not mistaken for changes made by the row.
    const engine::Bytes antes = fixture::bytes_do_estado(m.estado);
    EXPECT_EQ(m.avaliar(c.linha), c.resultado) << c.linha;
    // Only failing rows are compared, because a successful call may rightly change the state.
    if (c.resultado.starts_with("error: ")) {
      EXPECT_EQ(fixture::bytes_do_estado(m.estado), antes) << c.linha;
    }
  }
}

TEST(ObjetoEstado, TabelaDosMetodosNaOrdemDeRegistro) {
  // The order is part of what is checked: further down, two methods are looked up by position.
  constexpr std::string_view NOMES[] = {"tempo",
                                        "ciclo",
                                        "tipo_jogo",
                                        "velocidade",
                                        "pausado",
                                        "fim_de_jogo",
                                        "comida_superficie",
                                        "colonia",
                                        "amarela",
                                        "dimensoes",
                                        "celula",
                                        "ocupante",
                                        "formigas",
                                        "colocar_comida",
                                        "colocar_pedra",
                                        "colocar_formiga",
                                        "definir_velocidade",
                                        "sementes",
                                        "chuva",
                                        "revoada",
                                        "menino",
                                        "patch",
                                        "quintal",
                                        "licao",
                                        "comecar_chuva",
                                        "parar_chuva",
                                        "menino_cortar_grama",
                                        "menino_inseticida",
                                        "criar_reprodutores",
                                        "armar_revoada",
                                        "guardar_rainhas",
                                        "povoar_patch",
                                        "trocar_patch",
                                        "trazer_gato",
                                        "latir",
                                        "trazer_aranha",
                                        "por_formiga_leao",
                                        "saude_amarela",
                                        "matar_amarela",
                                        "saude_colonia",
                                        "avancar_licao",
                                        "terminar_jogo",
                                        "misterio",
                                        "cheiro",
                                        "depositar_cheiro",
                                        "tirar_cheiro",
                                        "limpar_cheiro",
                                        "castas",
                                        "comportamento",
                                        "definir_castas",
                                        "definir_comportamento",
                                        "castas_automaticas",
                                        "comportamento_automatico",
                                        "por_formiga",
                                        "remover_formiga",
                                        "tirar_comida"};
  // The sizes must agree before the loop, which reads NOMES with METODOS's index and would
  // otherwise run past its end.
  ASSERT_EQ(std::size(NOMES), api::METODOS.size());
  // Counts the methods by kind, with the kind's number as the index, so a method that moves to
  // another kind shows up even when its name and place stay. 23 + 14 + 19 covers the 56 names.
  std::array<int, 3> por_tipo{};
  for (std::size_t i = 0; i < api::METODOS.size(); ++i) {
    EXPECT_EQ(api::METODOS[i].nome, NOMES[i]) << i;
    ++por_tipo[static_cast<std::size_t>(api::METODOS[i].tipo)];
  }
  EXPECT_EQ(por_tipo, (std::array<int, 3>{23, 14, 19}));
  // One body with a sign flag serves both scent changes.
  EXPECT_EQ(api::METODOS[44].corpo, api::METODOS[45].corpo);
  // As the body is shared, the flag is what tells adding from taking away; swapping the two
  // entries' flags would reverse both methods.
  EXPECT_FALSE(api::METODOS[44].sinal);
  EXPECT_TRUE(api::METODOS[45].sinal);

  // Every name reaches its method through the object, and only those.
  fixture::ModLua m;
  // An unknown field raises an error instead of giving nil, so a name the object lacks turns the
  // answer into an "error: " text. When the chain runs to its end, its value is that of
  // getmetatable(e), which is false.
  std::string todos;
  for (const std::string_view n : NOMES) todos += fmt::format("type(e.{}) == 'function' and ", n);
  EXPECT_EQ(m.avaliar(todos + "getmetatable(e)"), "false");
}

TEST(ObjetoEstado, OObjetoEOsArgumentos) {
  // Calls such as e.tempo(5), with a dot, put something other than the object in the first place,
  // which is how these rows reach the check on self.
  const std::string SELF = "error: bad argument `self` to `Estado.tempo`: ";
  // Positions count the object as the first argument: in e:quintal('preta', 0, y) the colour is
  // #2, x is #3 and y is #4.
  const std::string QUINTAL = "error: bad argument #4 to `Estado.quintal`: ";
  // Here the conversion succeeded and the method's own range check refused the value. For -2.9 the
  // text shows -2, the number after truncation.
  const std::string FORA = "error: runtime error: quintal: patch outside the yard ";
  // The 64-bit limits are tried from both sides: -2^63 still fits an integer and is refused only
  // by the yard's range, while 2^63 does not fit and fails in the conversion. Surplus arguments
  // are ignored, even one of a wrong type, as in e:comecar_chuva(1, 2, {}).
  conferir(
      {
          {"e.tempo()", SELF + "error converting Lua missing argument to userdata"},
          {"e.tempo(5)",
           SELF + "error converting Lua number to userdata (expected userdata of type 'Estado')"},
          {"e.tempo({})",
           SELF + "error converting Lua table to userdata (expected userdata of type 'Estado')"},
          {"e.tempo(nil, 1)",
           SELF + "error converting Lua nil to userdata (expected userdata of type 'Estado')"},
          // The runtime's error object is a userdata of another type.
          {"e.tempo(select(2, pcall(e.revoada, e, 'x')))", SELF + "userdata is not expected type"},
          {"e:tempo(1, 2, 3), e:tempo('x')", "0, 0"},
          {"e:nao_existe()", "error: attempt to get an unknown field 'nao_existe'"},
          {"e[1]", "error: attempt to get an unknown field '1'"},
          {"e.tempo(e), rawequal(e.tempo, e.tempo), type(e), getmetatable(e)",
           "0, true, \"userdata\", false"},
          // Integers: truncated toward zero, strings read as numbers, the rest refused.
          {"e:quintal('preta', 0, 2.9)", "2"},
          {"e:quintal('preta', 0, -2.9)", FORA + "(0, -2); use x 0..11 and y 0..15"},
          {"e:quintal('preta', 0, '7')", "7"},
          {"e:quintal('preta', 0, ' 0x0A ')", "10"},
          {"e:quintal('preta', 0, '7.9')", "7"},
          {"e:quintal('preta', 0, -2^63)",
           FORA + "(0, -9223372036854775808); use x 0..11 and y 0..15"},
          {"e:quintal('preta', 0, 2^63)",
           QUINTAL + "error converting Lua number to integer (out of range for a 64-bit integer)"},
          {"e:quintal('preta', 0, 0/0)",
           QUINTAL + "error converting Lua number to integer (out of range for a 64-bit integer)"},
          {"e:quintal('preta', 0, '1e300')",
           QUINTAL + "error converting Lua string to integer (out of range for a 64-bit integer)"},
          {"e:quintal('preta', 0, true)",
           QUINTAL + "error converting Lua boolean to integer (expected a number, or a string "
                     "that converts to a number)"},
          {"e:quintal('preta', 0)",
           QUINTAL + "error converting Lua nil to integer (expected a number, or a string that "
                     "converts to a number)"},
          {"e:quintal('preta', 0, 'sete')",
           QUINTAL + "error converting Lua string to integer (expected a number, or a string "
                     "that converts to a number)"},
          // Texts: a number in Lua's form, then the method's own check.
          {"e:revoada(1)", R"(error: runtime error: unknown color: 1 (use "preta" or "vermelha"))"},
          {"e:revoada(1.5)",
           R"(error: runtime error: unknown color: 1.5 (use "preta" or "vermelha"))"},
          {"e:revoada({})",
           "error: bad argument #2 to `Estado.revoada`: error converting Lua table to text "
           "(expected a string or a number)"},
          {"e:revoada('pre\\xFFta')",
           "error: bad argument #2 to `Estado.revoada`: error converting Lua string to text "
           "(invalid UTF-8 at byte 3: \\xFF)"},
          // The lowest failing position is reported, after the object's own checks.
          {"e:quintal({}, true, 'x')",
           "error: bad argument #2 to `Estado.quintal`: error converting Lua table to text "
           "(expected a string or a number)"},
          {"e.quintal(5, {}, {}, {})",
           "error: bad argument `self` to `Estado.quintal`: error converting Lua number to "
           "userdata (expected userdata of type 'Estado')"},
          {"e:comecar_chuva(1, 2, {})", "true"},
      },
      [](engine::rules::estado::Estado& e) {
        // Each cell holds its own index, so the value quintal returns tells which cell it read:
        // with x at 0, y = 7 gives 7 and ' 0x0A ' gives 10. A byte holds indexes up to 255
        // unchanged.
        for (std::size_t i = 0; i < e.colonia_preta.YMapPop.size(); ++i) {
          e.colonia_preta.YMapPop[i] = static_cast<std::uint8_t>(i);
        }
      });
}

TEST(ObjetoEstado, ErroPegoTemTextoERastro) {
  // The caught error reaches the script as a userdata, not a string, so the script needs tostring
  // to read it.
  fixture::ModLua m(
      "function antes_do_tick(e) local ok, erro = pcall(e.revoada, e, 'azul') "
      "print(type(erro), tostring(erro)) end");
  const auto linhas = m.chamar();
  ASSERT_EQ(linhas.size(), 1u);
  // Only the beginning is fixed here; the frames that follow in the traceback depend on the call
  // path.
  EXPECT_TRUE(linhas[0].starts_with(
      "userdata\truntime error: unknown color: azul (use \"preta\" or \"vermelha\")\n"
      "stack traceback:\n"))
      << linhas[0];
  // The traceback must lead to the script's own line, which is what a mod's author needs.
  EXPECT_NE(linhas[0].find("m/init.lua:1:"), std::string::npos) << linhas[0];
  // Uncaught, only the text reaches the log.
  fixture::ModLua n("function antes_do_tick(e) e:revoada('azul') end");
  // Compared whole, so a traceback leaking into the log would fail the test.
  EXPECT_EQ(n.chamar(), (std::vector<std::string>{
                            "script turned off in antes_do_tick: runtime error: unknown color: "
                            "azul (use \"preta\" or \"vermelha\")"}));
}

TEST(ObjetoEstado, ObjetoGuardadoMorreComOGancho) {
  // The object is kept in a global, a table and an upvalue, and its method is kept separately. The
  // ten functions in usos reach it through calls, indexing, assignment, arithmetic, concatenation,
  // length, tostring and ordering. Each must fail in the later hook, whichever way the object was
  // kept.
  fixture::ModLua m(R"(
function ao_iniciar(e)
  global, metodo = e, e.tempo
  tabela = {e}
  local u = e
  upvalue = function() return u end
end
local usos = {
  function(v) return v:tempo() end, function(v) return v.tempo end,
  function(v) v.x = 1 end, function(v) return v + 1 end, function(v) return -v end,
  function(v) return v .. 'x' end, function(v) return #v end, function(v) return v() end,
  function(v) return tostring(v) end, function(v) return v < v end,
}
function depois_do_tick(e)
  for _, v in ipairs({global, tabela[1], upvalue()}) do
    for _, uso in ipairs(usos) do print(__mostrar(pcall(uso, v))) end
    print(__mostrar(pcall(function() return v == e end)))
  end
  print(__mostrar(pcall(metodo, global)))
  print(__mostrar(pcall(metodo, e)), rawequal(global, e), type(global))
end
)");
  // A value other than zero, so that the 9 read at the end can come only from the live state.
  m.estado.GameTime = 9;
  // Must run first: this call stores the object that the next hook finds dead.
  EXPECT_TRUE(m.chamar(Gancho::ao_iniciar).empty());
  const auto linhas = m.chamar(Gancho::depois_do_tick);
  // Three kept references with ten uses and one equality test each, then the two lines about the
  // kept method.
  ASSERT_EQ(linhas.size(), 3u * 11 + 2);
  // Comparing the dead object with the live one also raises the error, rather than giving false.
  for (std::size_t i = 0; i < 33; ++i) {
    EXPECT_EQ(linhas[i], "error: " + std::string(sc::TEXTO_DESTRUIDO)) << i;
  }
  // Here the dead object arrives as an argument to a method taken earlier, so the argument check
  // reports it, with its own wording.
  EXPECT_EQ(linhas[33],
            "error: bad argument `self` to `Estado.tempo`: userdata has been destructed");
  // The method itself outlives the hook: given the new object, it reads 9. rawequal is false
  // because the second hook received a different object, and type, which does not use the
  // metatable, still answers for the dead one.
  EXPECT_EQ(linhas[34], "9\tfalse\tuserdata");

  // Uncaught, the use ends the hook call and switches the mod off.
  fixture::ModLua n(
      "function ao_iniciar(e) guardado = e end "
      "function depois_do_tick(e) print(e:tempo()) print(guardado:tempo()) end");
  // Stores the object that the next call uses after its death.
  n.chamar(Gancho::ao_iniciar);
  // The "0" printed through the live object stays in the log; the error ends the call at the
  // second print.
  EXPECT_EQ(n.chamar(Gancho::depois_do_tick),
            (std::vector<std::string>{
                "0", "script turned off in depois_do_tick: " + std::string(sc::TEXTO_DESTRUIDO)}));
  EXPECT_FALSE(n.script().ativo);
}

// A C function for the tests below: N unreachable tables whose finalizer is the global
// `finalizar` (a mod's own setmetatable refuses __gc), with the collector at its most eager.
int criar_lixo(lua_State* L) {
  const lua_Integer n = luaL_checkinteger(L, 1);
  // A single metatable serves all n tables.
  lua_createtable(L, 0, 1);
  lua_getglobal(L, "finalizar");
  // The finalizer has to be in the metatable before lua_setmetatable runs, since Lua marks a table
  // for finalization at that moment and ignores a __gc added later.
  lua_setfield(L, -2, "__gc");
  // Each round leaves the stack as it found it, with the metatable on top, so n can be large
  // without needing more stack.
  for (lua_Integer i = 0; i < n; ++i) {
    lua_newtable(L);
    lua_pushvalue(L, -2);
    lua_setmetatable(L, -2);
    // Drops the only reference to the table, which makes it garbage.
    lua_pop(L, 1);
  }
  lua_gc(L, LUA_GCINC, 0, 1000, 0);
  return 0;
}

TEST(ObjetoEstado, FinalizadorDuranteUmaLeituraNaoMudaOEstado) {
  // The finalizer tries to change the state through the same object that formigas is reading. That
  // write needs an exclusive borrow, so it must be refused while the read is under way. When the
  // collector runs is not fixed, so the script tries up to 50 times with 200 new garbage tables
  // each, and achado keeps the first line of the refusal.
  fixture::ModLua m(R"(
function finalizar()
  local ok, erro = pcall(objeto.colocar_pedra, objeto, 1, 1)
  if not ok and tostring(erro):find('borrowing') then achado = tostring(erro):match('^[^\n]*') end
end
function antes_do_tick(e)
  objeto = e
  local n = 0
  for i = 1, 50 do
    criar_lixo(200)
    n = #e:formigas('superficie')
    if achado then break end
  end
  print(n, achado)
end
)");
  // Registered from C++ before the hook runs, because the script looks the name up as a global
  // when it calls it.
  lua_register(m.L(), "criar_lixo", criar_lixo);
  // With 1000 entries the read allocates a long result, which gives the collector room to start in
  // the middle of it.
  m.estado.ListIndexA = 1000;
  for (auto& f : m.estado.ListA) f.T = 16;
  // The count of 1000 shows that the interrupted read still returned its full list, and the second
  // value that the write was refused by the borrow and not for some other reason.
  EXPECT_EQ(m.chamar(), (std::vector<std::string>{
                            "1000\tbad argument `self` to `Estado.colocar_pedra`: error mutably "
                            "borrowing userdata"}));
  // The refusal was caught inside the finalizer, so it does not turn the mod off.
  EXPECT_TRUE(m.script().ativo);
}

TEST(ObjetoEstado, FinalizadorNoFechamentoDoEstado) {
  // Declared outside the block because the finalizer writes to it while the Lua state closes at
  // the block's end.
  std::vector<std::string> vistos;
  {
    // The finalizer uses an object that died with ao_iniciar. It must get the ordinary error even
    // while the state is being torn down.
    fixture::ModLua m(R"(
function ao_iniciar(e) guardado = e end
function finalizar() anotar(pcall(function() return guardado:tempo() end)) end
)");
    // The vector's address travels as the closure's upvalue, so the C function needs no global
    // variable to find it.
    lua_pushlightuserdata(m.L(), &vistos);
    lua_pushcclosure(
        m.L(),
        [](lua_State* L) {
          auto* v = static_cast<std::vector<std::string>*>(lua_touserdata(L, lua_upvalueindex(1)));
          // Index 2 is pcall's second result, the error object; index 1 is its false.
          v->push_back(sc::texto_do_erro(L, 2));
          return 0;
        },
        1);
    lua_setglobal(m.L(), "anotar");
    // Fills guardado, and the object is dead once this returns.
    m.chamar(Gancho::ao_iniciar);
    // Kept reachable until the state closes.
    lua_getglobal(m.L(), "finalizar");
    lua_newtable(m.L());
    lua_createtable(m.L(), 0, 1);
    // The stack holds finalizar, the new table and the metatable, so -3 is the function.
    lua_pushvalue(m.L(), -3);
    lua_setfield(m.L(), -2, "__gc");
    lua_setmetatable(m.L(), -2);
    // The global keeps the table from being collected earlier, so its finalizer is left for the
    // closing.
    lua_setglobal(m.L(), "lixo");
    // Clears what remains on the stack, the function from the first push.
    lua_settop(m.L(), 0);
  }
  // Exactly one entry: the finalizer ran once, and the use of the dead object ended in an error.
  EXPECT_EQ(vistos, (std::vector<std::string>{std::string(sc::TEXTO_DESTRUIDO)}));
}

TEST(ObjetoEstado, TetoDeMemoriaAoMontarOResultado) {
  // The first call builds a long list and must run out of memory. The second asks for an empty one
  // and shows that the same mod can go on using the object after that failure.
  fixture::ModLua m(
      "function antes_do_tick(e) print(pcall(e.formigas, e, 'superficie')) "
      "print(#e:formigas('ninho_preto')) end");
  // 64 KiB shared among 1000 items leaves about 65 bytes for each, too little for the list of
  // results.
  m.estado.ListIndexA = 1000;
  for (auto& f : m.estado.ListA) f.T = 16;
  // Fills the state to 64 KiB below its ceiling with a block the script cannot free.
  sc::ContextoLua& c = *m.script().estado_lua.contexto();
  // Sized from the present use, so the room left is about the same however much the fixture and
  // the script have already taken.
  lua_newuserdatauv(m.L(), sc::LIMITES_PADRAO.memoria_maxima - c.memoria - 64 * 1024, 0);
  // Stored in the registry, the block stays reachable for the collector but has no name in the
  // script; this also takes it off the stack.
  lua_setfield(m.L(), LUA_REGISTRYINDEX, "lastro");
  // Taken after the ants are set up, as the state the failed read must leave untouched.
  const engine::Bytes antes = fixture::bytes_do_estado(m.estado);
  EXPECT_EQ(m.chamar(), (std::vector<std::string>{"false\tnot enough memory", "0"}));
  // The memory error was caught by the script's pcall, so the mod stays on.
  EXPECT_TRUE(m.script().ativo);
  EXPECT_EQ(fixture::bytes_do_estado(m.estado), antes);
}

}  // namespace
