// The sandbox's own globals: the log writer, strip messages, the mod's random generator, the
// language, ticks asked for, and the standard functions taken away.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "apoio_scripts.hpp"
#include "scripts/globais.hpp"

namespace {

using namespace apoio_scripts;

struct Caso {
  std::string fonte;
  std::vector<std::string> linhas;  // the log lines of loading mod "m", without "[m] "
};

// Expected lines are written without the mod's prefix, which is added here. A print of several
// values is one line with tabs, so it counts as one entry.
void conferir(const std::vector<Caso>& casos) {
  for (const Caso& c : casos) {
    std::vector<std::string> esperado;
    for (const std::string& l : c.linhas) esperado.push_back("[m] " + l);
    EXPECT_EQ(sem_rastro(registros(c.fonte)), esperado) << c.fonte;
  }
}

TEST(Globais, GeradorDoModXorshiftSementePeloNome) {
  // Worked by hand from 1: the shift left by 13 gives 8193, the shift right by 17 changes nothing,
  // and the shift left by 5 gives 8193 xor 262176 = 270369.
  EXPECT_EQ(sc::xorshift(1), 270369u);
  EXPECT_EQ(sc::xorshift(270369), 67634689u);
  // Even an empty name gives a nonzero seed. Zero would be useless, since xorshift maps it to
  // itself.
  EXPECT_EQ(sc::semente_do_nome(""), 0x811C9DC5u);
  // Multiplying a draw by 2^32 shows the generator's raw number. Seeds are cut to an integer and
  // reduced to 32 bits: 4294967297.9 becomes 1, and -1 becomes 4294967295. A result of 0 is
  // replaced by 1, which is why seeds 0 and 4294967296 start with the same draw as seed 1, 270369
  // / 2^32 = 6.295e-05.
  conferir({
      {"math.randomseed(0) print(math.random(), math.random())",
       {"6.2950188294053e-05\t0.015747428173199"}},
      {"semear_aleatorio(1) print(aleatorio() * 2^32, aleatorio() * 2^32)",
       {"270369.0\t67634689.0"}},
      {"semear_aleatorio(4294967296) print(aleatorio() * 2^32)", {"270369.0"}},
      {"semear_aleatorio(4294967297.9) print(aleatorio() * 2^32)", {"270369.0"}},
      {"semear_aleatorio(-1) print(aleatorio() * 2^32)",
       {fmt::format("{}.0", sc::xorshift(4294967295u))}},
      {"print(math.random == aleatorio, math.randomseed == semear_aleatorio)", {"true\ttrue"}},
  });
  // Unseeded, a mod draws from its name's hash: the same in every session.
  const auto x = carregar({mod("x", "print(math.random())")}).registros;
  EXPECT_EQ(x, (std::vector<std::string>{"[x] 0.58029044629075"}));
}

TEST(Globais, AleatorioNosIntervalos) {
  // One argument means the range 1..n, so 0 is reported as the empty range (1, 0). A nil first
  // argument gives a float, whatever the second is. Numeric strings and fractions are accepted and
  // cut, so '7' and 7.9 make the range 7..7. Errors name aleatorio even when math.random was
  // called, as both are the same function. In the wide range the result is 10 + 270369 = 270379.
  conferir({
      {"for i = 1, 200 do local v = aleatorio(6) assert(math.type(v) == 'integer' and v >= 1 "
       "and v <= 6) end print('ok')",
       {"ok"}},
      {"print(aleatorio(3, 3), math.type(aleatorio(nil, 5)))", {"3\tfloat"}},
      {"print(select(2, pcall(aleatorio, 0)))", {"runtime error: aleatorio: empty range (1, 0)"}},
      {"print(select(2, pcall(aleatorio, 5, 2)))",
       {"runtime error: aleatorio: empty range (5, 2)"}},
      {"print(select(2, pcall(math.random, 0)))", {"runtime error: aleatorio: empty range (1, 0)"}},
      // The generator moved on all the same.
      {"semear_aleatorio(1) pcall(aleatorio, 0) print(aleatorio() * 2^32)", {"67634689.0"}},
      {"print(select(2, pcall(math.randomseed)))",
       {"bad argument #1 to `semear_aleatorio`: error converting Lua nil to integer (expected a "
        "number, or a string that converts to a number)"}},
      {"print(select(2, pcall(aleatorio, 'sete')))",
       {"bad argument #1 to `aleatorio`: error converting Lua string to integer (expected a "
        "number, or a string that converts to a number)"}},
      {"print(aleatorio('7', 7.9))", {"7"}},
      // Widths above 2^32, and the whole 64-bit range that wraps to 0, take the draw as it is.
      {"semear_aleatorio(1) print(aleatorio(10, 10 + 2^40))", {"270379"}},
      {"semear_aleatorio(1) print(aleatorio(math.mininteger, math.maxinteger) - math.mininteger)",
       {"270369"}},
  });
}

TEST(Globais, MostrarMensagem) {
  const std::string longo(200, 'a');
  // Each é takes two bytes in UTF-8, so the limit of 120 characters leaves 240 bytes. A limit
  // counted in bytes would keep only 60 letters.
  const std::string acentos = [] {
    std::string s;
    for (int i = 0; i < 130; ++i) s += "é";
    return s;
  }();
  // An empty erro means the message must be accepted; otherwise only the log line is compared.
  struct CasoMensagem {
    std::string fonte;
    std::vector<sc::MensagemMod> mensagens;
    std::string erro;
  };
  // Spaces around a text are kept, but a text made only of blanks is refused, including the
  // ideographic space U+3000. A nil duration is the same as none. The values 0 and 10001 lie just
  // outside the accepted range.
  const CasoMensagem casos[] = {
      {"mostrar_mensagem('" + longo + "')", {{std::string(120, 'a'), std::nullopt}}, ""},
      {"mostrar_mensagem('" + acentos + "', 5)", {{acentos.substr(0, 240), 5u}}, ""},
      {"mostrar_mensagem(' x ', nil)", {{" x ", std::nullopt}}, ""},
      {"mostrar_mensagem(42)", {{"42", std::nullopt}}, ""},
      {"mostrar_mensagem('   ')", {}, "runtime error: mostrar_mensagem: empty text"},
      {"mostrar_mensagem('\u3000\t')", {}, "runtime error: mostrar_mensagem: empty text"},
      {"mostrar_mensagem('x', 0)",
       {},
       "runtime error: mostrar_mensagem: duration outside 1..10000: 0"},
      {"mostrar_mensagem('x', 10001)",
       {},
       "runtime error: mostrar_mensagem: duration outside 1..10000: 10001"},
  };
  for (const CasoMensagem& c : casos) {
    const sc::ScriptsMods s = carregar({mod("m", c.fonte)});
    if (c.erro.empty()) {
      EXPECT_EQ(s.mensagens, c.mensagens) << c.fonte;
    } else {
      // No hook is named in this line because the error happens while the mod's main body is
      // loading.
      EXPECT_EQ(s.registros, (std::vector<std::string>{"[m] script turned off: " + c.erro}))
          << c.fonte;
    }
  }
  // A flood keeps the last thousand: the last one is what the strip shows.
  const sc::ScriptsMods s = carregar({mod("m", "for i = 1, 1005 do mostrar_mensagem(i) end")});
  // Of 1005 messages the five oldest are dropped, so the first one left is "6".
  ASSERT_EQ(s.mensagens.size(), 1000u);
  EXPECT_EQ(s.mensagens.front().texto, "6");
  EXPECT_EQ(s.mensagens.back().texto, "1005");
}

TEST(Globais, RegistrarJuntaComTabulacaoECortaOExcesso) {
  // Each value goes through the global tostring as the script has left it, so a replacement shapes
  // the text. If it is nil or returns something other than text, the error switches the mod off.
  conferir({
      {"print()", {""}},
      {"print('a', 1, nil, true, 2.0)", {"a\t1\tnil\ttrue\t2.0"}},
      {"tostring = function(v) return '<' .. type(v) .. '>' end registrar(1, {})",
       {"<number>\t<table>"}},
      {"tostring = nil print(1)",
       {"script turned off: error converting Lua nil to function (global 'tostring')"}},
      {"tostring = function() return {} end print(1)",
       {"script turned off: error converting Lua table to text (the result of tostring)"}},
  });
  // At most 1000 texts of at most 4096 characters wait, and no more than 1 MiB of them.
  const auto mil = registros("for i = 1, 1001 do print(i) end");
  ASSERT_EQ(mil.size(), 1000u);
  // Unlike the strip messages, the log keeps the oldest lines: the 1001st is discarded.
  EXPECT_EQ(mil.back(), "[m] 1000");
  std::string e5000;
  for (int i = 0; i < 5000; ++i) e5000 += "é";
  const auto cortado = registros("print('" + e5000 + "')");
  ASSERT_EQ(cortado.size(), 1u);
  // The cut counts characters, not bytes: 4096 letters of two bytes each are 8192 bytes.
  EXPECT_EQ(cortado[0], "[m] " + e5000.substr(0, 2 * 4096));
  const auto mega = registros("local s = ('x'):rep(4096) for i = 1, 300 do print(s) end");
  // 256 * 4096 is exactly 1 MiB, so the size limit stops the log well before the limit of 1000
  // lines. The "[m] " prefix is not counted, or only 255 lines would fit.
  EXPECT_EQ(mega.size(), 256u);
}

TEST(Globais, IdiomaTraduzirEConstantes) {
  // An unknown key comes back as its own text. Placeholders are filled from the table by name:
  // extra entries such as outro are ignored, and one without a value, like {valor}, stays as
  // written. A list is refused because its keys are numbers. The global tostring is needed even
  // when no parameters are given, as the last case shows.
  conferir({
      {"print(idioma(), API_VERSAO, MOD_NOME)", {"en\t1.0\tm"}},
      {"print(traduzir('nao.existe'))", {"nao.existe"}},
      {"print(traduzir('lua.cor', {cor = 'azul', outro = true}))",
       {"unknown color: azul (use \"preta\" or \"vermelha\")"}},
      {"print(traduzir('lua.fora_da_faixa', {funcao = 'f', nome = true, min = 1, max = 2.5}))",
       {"f: true outside 1..2.5: {valor}"}},
      {"print(traduzir('lua.traduzir.params'))",
       {"traduzir: the parameters must be a table with text keys ({nome = valor})"}},
      {"print(select(2, pcall(traduzir, 'lua.cor', {'x'})))",
       {"runtime error: traduzir: the parameters must be a table with text keys ({nome = "
        "valor})"}},
      {"print(select(2, pcall(traduzir, 'lua.cor', 5)))",
       {"bad argument #2 to `traduzir`: error converting Lua integer to table (expected a table)"}},
      {"tostring = nil traduzir('x')",
       {"script turned off: error converting Lua nil to function (global 'tostring')"}},
  });
}

TEST(Globais, AvancarEPararTicks) {
  // Both ends of 1..10000 are tried from outside, and 10000 itself is accepted.
  conferir({
      {"print(select(2, pcall(avancar_ticks, 0)))",
       {"runtime error: avancar_ticks: n outside 1..10000: 0"}},
      {"print(select(2, pcall(avancar_ticks, 10001)))",
       {"runtime error: avancar_ticks: n outside 1..10000: 10001"}},
      {"print(avancar_ticks(10000), parar_avanco())", {"true\ttrue"}},
  });
  const sc::ScriptsMods s = carregar({mod("m", "avancar_ticks(5) parar_avanco(1, 2)")});
  // Actions queued while loading are kept in call order under the mod's name, and the extra
  // arguments of parar_avanco are ignored.
  EXPECT_EQ(s.acoes,
            (std::vector<sc::AcaoDeMod>{{"m", sc::AvancarTicks{5}}, {"m", sc::PararAvanco{}}}));
}

TEST(Globais, FuncoesPerigosasRemovidas) {
  // The assert carries the name n, so a failure tells which global is still there. string.dump is
  // checked apart because it sits inside a library that stays. The second case guards against
  // removing too much.
  conferir({
      {"for _, n in ipairs({'coroutine', 'io', 'os', 'debug', 'package', 'load', 'loadfile', "
       "'dofile', 'require', 'collectgarbage', 'warn'}) do assert(_G[n] == nil, n) end "
       "assert(string.dump == nil) print('ok')",
       {"ok"}},
      {"print(type(string.format), type(table.concat), type(utf8.char), type(math.floor), "
       "type(pcall), type(setmetatable))",
       {"function\tfunction\tfunction\tfunction\tfunction\tfunction"}},
  });
}

}  // namespace
