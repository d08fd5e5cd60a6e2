// Hostile mods beside a well-behaved one: each is stopped or refused with its line, the game goes
// on, and the well-behaved mod's lines and the saved game are those of a run without it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apoio_scripts.hpp"
#include "core/motor_mods_lua.hpp"
#include "core/partida/apoio_partida.hpp"
#include "fixture/jogos_dourados.hpp"

namespace {

using namespace apoio_scripts;
namespace pt = engine::core::partida;

// One text names both ceilings, so a row passes whichever of the two trips first. A slow machine
// may reach the 250 ms before the million instructions, and the expected line stays the same.
const std::string LIMITE =
    "runtime error: limit exceeded (1000000 instructions or 250 ms per call)";
// Prefix for a failure inside the hook. A script refused while loading has no hook to name, so the
// binary chunk row spells out its own text, "[h] script turned off: ".
const std::string DESLIGADO = "[h] script turned off in antes_do_tick: ";

// b counts its ticks, draws from its generator, uses its strings and has a step hook, so that
// the ticks run through the mods' steps.
constexpr const char* BEM_COMPORTADO = R"(
segredo_b = 'b'
function antes_do_tick()
  n = (n or 0) + 1
  print('b', n, aleatorio(100), ('x'):upper())
end
function depois_quintal() print('quintal') end
)";

// The starting game is built on the first call and handed out by const reference afterwards. The
// reference run and each hostile run must begin from the same game, or comparing their saves would
// mean nothing.
const fixture::JogoNovo& jogo() {
  static const fixture::JogoNovo j = [] {
    auto r = fixture::jogo_novo(1, 7);
    // ADD_FAILURE is used because this lambda returns a value, and gtest's ASSERT macros work only
    // in functions returning void.
    if (!r) ADD_FAILURE() << r.error();
    return std::move(r).value();
  }();
  return j;
}

// Lines are kept apart by mod so that b's output can be compared whole between runs while h's
// differs from row to row.
struct Resultado {
  std::vector<std::string> linhas_b;
  std::vector<std::string> linhas_h;
  engine::Bytes save;
};

// Plays three ticks with the given mods on a new Partida and collects what they left behind: their
// log lines and the bytes of the saved game.
Resultado jogar(std::vector<sc::ScriptsDoMod> lidos) {
  const fixture::JogoNovo& j = jogo();
  pt::Partida p = pt::Partida::nova(j.estado, apoio_partida::vista(), j.regras, j.simulacao,
                                    j.config, j.avisos);
  p.iniciar_mods(carregar(std::move(lidos)), std::make_shared<engine::core::MotorModsLua>());
  // Three ticks rather than one show what happens after a failure: a mod turned off in the first
  // tick must add no second line in the next two, and b must keep printing.
  for (int i = 0; i < 3; ++i) p.tick();
  Resultado r;
  // Whatever does not start with "[b]" is counted as h's, so a stray line from any other source
  // also breaks the exact comparison of h's lines.
  for (const std::string& l : p.filas.linhas_mods) {
    (l.starts_with("[b]") ? r.linhas_b : r.linhas_h).push_back(l);
  }
  // If saving fails, the test has already failed here and the save stays empty, so two empty saves
  // comparing equal cannot hide it.
  const auto imagem = p.estado.gravar_save(j.layout);
  EXPECT_TRUE(imagem) << imagem.error();
  if (imagem) r.save.assign(imagem->bytes().begin(), imagem->bytes().end());
  return r;
}

struct Caso {
  std::string titulo;
  std::string fonte;
  std::vector<std::string> linhas;  // h's lines over the three ticks
};

TEST(Hostis, ParadosOuRecusadosEOJogoSegueIgual) {
  // One expected line means h was turned off in the first tick; three mean it survived them.
  // 'fugiu' is never expected, so the limit passes through pcall and xpcall, while a memory error
  // can be caught. Doubling 'x' 25 times would give 33,554,432 bytes, and the 24th doubling
  // already needs the full 16 MiB for the text alone. An error text of 100000 characters is logged
  // as its first 4096.
  const std::vector<Caso> casos = {
      {"loop", "function antes_do_tick() while true do end end", {DESLIGADO + LIMITE}},
      {"loop in pcall",
       "function antes_do_tick() pcall(function() while true do end end) print('fugiu') end",
       {DESLIGADO + LIMITE}},
      {"loop in xpcall",
       "function antes_do_tick() xpcall(function() while true do end end, function(m) "
       "return 'tratado' end) print('fugiu') end",
       {DESLIGADO + LIMITE}},
      {"loop in xpcall's handler of the limit",
       "function antes_do_tick() xpcall(function() while true do end end, function() "
       "while true do end end) end",
       {DESLIGADO + LIMITE}},
      {"loop in xpcall's handler of an error",
       "function antes_do_tick() xpcall(function() error('x') end, function() "
       "while true do end end) print('fugiu') end",
       {DESLIGADO + LIMITE}},
      {"__index",
       "local t = setmetatable({}, {__index = function() while true do end end}) "
       "function antes_do_tick() return t.x end",
       {DESLIGADO + LIMITE}},
      {"__close",
       "function antes_do_tick() local x <close> = setmetatable({}, {__close = function() "
       "while true do end end}) end",
       {DESLIGADO + LIMITE}},
      {"__tostring",
       "function antes_do_tick() print(setmetatable({}, {__tostring = function() "
       "while true do end end})) end",
       {DESLIGADO + LIMITE}},
      {"a string past 16 MiB",
       "function antes_do_tick() local s = 'x' for i = 1, 25 do s = s .. s end end",
       {DESLIGADO + "not enough memory"}},
      {"a table past 16 MiB",
       "function antes_do_tick() local t, s = {}, ('y'):rep(1000) "
       "for i = 1, 100000 do t[i] = s .. i end end",
       {DESLIGADO + "not enough memory"}},
      {"memory error caught",
       "function antes_do_tick() print(pcall(function() local s = 'x' "
       "for i = 1, 25 do s = s .. s end end)) end",
       {"[h] false\tnot enough memory", "[h] false\tnot enough memory",
        "[h] false\tnot enough memory"}},
      {"deep recursion",
       "local function f() return f() + 1 end function antes_do_tick() f() end",
       {DESLIGADO + "not enough memory"}},
      {"C stack overflow",
       "local t = setmetatable({}, {__index = function(t, k) return t[k] end}) "
       "function antes_do_tick() return t.x end",
       {DESLIGADO + "h/init.lua:1: C stack overflow"}},
      {"__gc",
       "function antes_do_tick() setmetatable({}, {__gc = function() while true do end end}) end",
       {DESLIGADO + "runtime error: setmetatable: __gc is not allowed in mods"}},
      {"__gc on the runtime's metatables",
       "function antes_do_tick(e) local ok, erro = pcall(aleatorio, 0) "
       "print(getmetatable(erro), getmetatable(e)) getmetatable(e).__gc = print end",
       {"[h] false\tfalse", DESLIGADO + "h/init.lua:1: attempt to index a boolean value"}},
      {"backtracking pattern",
       "function antes_do_tick() string.find(string.rep('a', 60), '.-.-.-.-.-.-b') end",
       {DESLIGADO + LIMITE}},
      {"empty string repeated",
       "function antes_do_tick() string.rep('', 1e9) end",
       {DESLIGADO + LIMITE}},
      {"table.move",
       "function antes_do_tick() table.move({}, 1, 1e8, 2) end",
       {DESLIGADO + LIMITE}},
      {"table.insert with __len",
       "function antes_do_tick() table.insert(setmetatable({}, {__len = function() "
       "return math.maxinteger - 1 end}), 1, 0) end",
       {DESLIGADO + LIMITE}},
      {"table.remove with __len",
       "function antes_do_tick() table.remove(setmetatable({}, {__len = function() "
       "return 1e9 end}), 1) end",
       {DESLIGADO + LIMITE}},
      {"table.sort with native __index",
       "function antes_do_tick() table.sort(setmetatable({}, {__len = function() return 1e8 end, "
       "__index = tostring})) end",
       {DESLIGADO + LIMITE}},
      {"table.concat with native __index",
       "function antes_do_tick() table.concat(setmetatable({}, {__len = function() return 1e9 "
       "end, __index = rawlen})) end",
       {DESLIGADO + LIMITE}},
      {"string metatable tampered",
       "getmetatable('').__index = function() error('mexido', 0) end "
       "getmetatable('').__tostring = function() while true do end end "
       "function antes_do_tick() print(('x'):upper()) end",
       {DESLIGADO + "mexido"}},
      {"huge error object",
       "function antes_do_tick() error(('x'):rep(100000), 0) end",
       {DESLIGADO + std::string(4096, 'x')}},
      {"error object with an endless __tostring",
       "function antes_do_tick() error(setmetatable({}, {__tostring = function() "
       "while true do end end})) end",
       {DESLIGADO + "(error object is a table value)"}},
      {"another mod's globals",
       "function antes_do_tick() print(segredo_b, b) end",
       {"[h] nil\tnil", "[h] nil\tnil", "[h] nil\tnil"}},
      {"binary chunk",
       "\x1bLuaT\x00",
       {"[h] script turned off: attempt to load a binary chunk "
        "(mode is 't')"}},
  };
  // The reference: b playing alone. Each row below is held against these lines and this save.
  const Resultado base = jogar({mod("b", BEM_COMPORTADO)});
  // Two lines a tick, one from antes_do_tick and one from depois_quintal, over three ticks.
  // Without this check, a b that printed nothing would match in each row and prove nothing.
  ASSERT_EQ(base.linhas_b.size(), 6u);
  ASSERT_TRUE(base.linhas_h.empty());
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.titulo);
    const Resultado r = jogar({mod("h", c.fonte), mod("b", BEM_COMPORTADO)});
    EXPECT_EQ(r.linhas_h, c.linhas);
    // b's lines carry its tick count and numbers from aleatorio, so they match only if h neither
    // stops b nor shifts its draws.
    EXPECT_EQ(r.linhas_b, base.linhas_b);
    // Compared as a plain truth value, so a mismatch does not print the save's bytes.
    EXPECT_TRUE(r.save == base.save);
  }
}

// Going over the text limit is no error, unlike the instruction limit: the surplus is dropped and
// the hook keeps being called.
TEST(Hostis, EnxurradaDeTextosFicaNosLimites) {
  const Resultado r = jogar({mod("h",
                                 "function antes_do_tick() for i = 1, 5000 do print(i) end "
                                 "for i = 1, 1500 do mostrar_mensagem(i) end end"),
                             mod("b", BEM_COMPORTADO)});
  // A thousand texts a call, the rest dropped; the mod goes on.
  ASSERT_EQ(r.linhas_h.size(), 3000u);
  // Index 999 is the last text kept from the first tick, and index 1000 is the first of the second
  // tick. The allowance therefore starts again at each call, which gives 3 x 1000 lines.
  EXPECT_EQ(r.linhas_h[999], "[h] 1000");
  EXPECT_EQ(r.linhas_h[1000], "[h] 1");
  EXPECT_EQ(r.linhas_b, jogar({mod("b", BEM_COMPORTADO)}).linhas_b);
}

}  // namespace
