// The argument readers of the game API and the conversions of the binding.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "apoio_scripts.hpp"
#include "scripts/argumentos.hpp"

namespace {

using namespace apoio_scripts;

// Names are matched byte for byte: a capital, a trailing space or an empty name is refused, and
// the message repeats the name as given next to the accepted ones.
TEST(Argumentos, NomesExatos) {
  EXPECT_EQ(sc::ler_plano("superficie"), 0);
  EXPECT_EQ(sc::ler_plano("ninho_vermelho"), 2);
  for (const char* ruim : {"Superficie", "superficie ", ""}) {
    const auto r = sc::ler_plano(ruim);
    // Stops the test here if the name was accepted, since the next check reads the error, which a
    // success does not have.
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), fmt::format("unknown plane: {} (use \"superficie\", \"ninho_preto\" or "
                                     "\"ninho_vermelho\")",
                                     ruim));
  }
  EXPECT_EQ(sc::ler_cor("vermelha"), sc::Cor::Vermelha);
  EXPECT_EQ(sc::ler_cor("Preta").error(), "unknown color: Preta (use \"preta\" or \"vermelha\")");
  // A missing caste is not an error but a default. The two readers number castes differently:
  // without a name this one gives 2 and ler_casta_adulta gives 0.
  EXPECT_EQ(sc::ler_casta(std::nullopt), 2);
  EXPECT_EQ(sc::ler_casta("rainha_nova"), 8);
  EXPECT_EQ(sc::ler_casta_adulta(std::nullopt), 0);
  EXPECT_EQ(sc::ler_casta_adulta("soldado"), 1);
  // 'macho' is among the names ler_casta offers, but the adult reader takes only two.
  EXPECT_EQ(sc::ler_casta_adulta("macho").error(),
            "unknown caste: macho (use \"operaria\" or \"soldado\")");
  EXPECT_EQ(sc::ler_casta("rei").error(),
            "unknown caste: rei (use \"operaria\", \"soldado\", \"macho\" or \"rainha_nova\")");
  EXPECT_EQ(sc::ler_cheiro("alarme"), 4);
  EXPECT_FALSE(sc::ler_cheiro("ALARME"));
}

// The first and third shares are rounded down and the middle one takes the rest, so the three
// always add up to 65535. For 1, 2, 1 the outer shares are 65535 / 4 = 16383.75, cut to 16383, and
// the middle is 65535 - 2 * 16383 = 32769.
TEST(Argumentos, Triangulo) {
  using T = std::array<std::uint16_t, 3>;
  EXPECT_EQ(sc::ler_triangulo("f", 1, 1, 1), (T{21845, 21845, 21845}));
  EXPECT_EQ(sc::ler_triangulo("f", 1, 2, 1), (T{16383, 32769, 16383}));
  // Negative zero counts as zero and must pass the check for values ≥ 0.
  EXPECT_EQ(sc::ler_triangulo("f", -0.0, 0, 3), (T{0, 0, 65535}));
  EXPECT_EQ(sc::ler_triangulo("f", 3, 5, 2), (T{19660, 32768, 13107}));
  // Weights whose sum or products overflow give the shares of their proportions.
  constexpr double MAXIMO = std::numeric_limits<double>::max();
  // 1e308 + 1e308 is already infinite in a double, so a plain sum would turn the shares into 0.
  EXPECT_EQ(sc::ler_triangulo("f", 1e308, 1e308, 0), (T{32767, 32768, 0}));
  EXPECT_EQ(sc::ler_triangulo("f", MAXIMO, MAXIMO, MAXIMO), (T{21845, 21845, 21845}));
  EXPECT_EQ(sc::ler_triangulo("f", 1e300, 0, 1e-300), (T{65535, 0, 0}));
  EXPECT_EQ(sc::ler_triangulo("f", 5e-324, 0, 0), (T{65535, 0, 0}));
  // With a zero sum there are no proportions to take, so this has its own error, apart from the
  // one for bad values.
  EXPECT_EQ(sc::ler_triangulo("definir_castas", 0, 0, 0).error(),
            "definir_castas: the sum of the three values must be > 0");
  // NaN is in the list because it compares false with everything: a check written as "less than 0"
  // would let it through.
  for (const double ruim : {-1.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
    EXPECT_EQ(sc::ler_triangulo("f", ruim, 1, 1).error(),
              "f: the three values must be numbers ≥ 0");
  }
}

// Both ends of the range are accepted, and the value itself comes back. The caller's name opens
// the error, so a script's author sees which method refused.
TEST(Argumentos, FaixaEPatch) {
  EXPECT_EQ(sc::verificar_faixa("criar_reprodutores", "n", 200, 1, 200), 200);
  EXPECT_EQ(sc::verificar_faixa("criar_reprodutores", "n", 1, 1, 200), 1);
  EXPECT_EQ(sc::verificar_faixa("criar_reprodutores", "n", 201, 1, 200).error(),
            "criar_reprodutores: n outside 1..200: 201");
  EXPECT_EQ(sc::ler_patch("f", 11, 15), (sc::Patch{11, 15}));
  EXPECT_EQ(sc::ler_patch("trocar_patch", 12, 0).error(),
            "trocar_patch: patch outside the yard (12, 0); use x 0..11 and y 0..15");
  EXPECT_FALSE(sc::ler_patch("f", -1, 3));
}

// Converts the value the Lua expression gives, in a state of the runtime.
struct EstadoTeste {
  // Declared before L, which is initialized from it. The empty script loads without error, so
  // there is an entry 0 to take the state from; that state belongs to s and is not closed here.
  sc::ScriptsMods s = carregar({mod("m", "")});
  lua_State* L = s.scripts.at(0).estado_lua.L();

  void avaliar(const std::string& expressao) {
    // Gives each expression a fresh allowance, so a test with many rows does not run out because
    // of the earlier ones.
    s.scripts[0].orcamento->reiniciar();
    // Drops the previous value, so the new result is at index 1, where the tests read it.
    lua_settop(L, 0);
    // A fatal failure here leaves only this method; the calling test goes on.
    ASSERT_EQ(luaL_dostring(L, ("return " + expressao).c_str()), LUA_OK) << expressao;
  }
};

// Fractions are cut toward zero (-2.9 gives -2), and numeric strings are read as Lua reads them,
// with spaces and hexadecimal. -2^63 fits exactly and 2^63 is the first power too large. The
// string with a zero byte after the 7 must be refused, not read up to that byte.
TEST(Argumentos, ConversaoParaInteiro) {
  EstadoTeste e;
  struct Caso {
    std::string lua;
    std::optional<std::int64_t> valor;
    std::string erro;
  };
  const std::string fora =
      "error converting Lua number to integer (out of range for a 64-bit "
      "integer)";
  const Caso casos[] = {
      {"7", 7, ""},
      {"2.9", 2, ""},
      {"-2.9", -2, ""},
      {"'7'", 7, ""},
      {"' 0x10 '", 16, ""},
      {"'2.5'", 2, ""},
      {"-2^63", std::numeric_limits<std::int64_t>::min(), ""},
      {"2^63", std::nullopt, fora},
      {"0/0", std::nullopt, fora},
      {"'1e300'", std::nullopt,
       "error converting Lua string to integer (out of range for a 64-bit integer)"},
      {"true", std::nullopt,
       "error converting Lua boolean to integer (expected a number, or a string that converts "
       "to a number)"},
      {"'7\\0'", std::nullopt,
       "error converting Lua string to integer (expected a number, or a string that converts "
       "to a number)"},
      {"nil", std::nullopt,
       "error converting Lua nil to integer (expected a number, or a string that converts to "
       "a number)"},
  };
  for (const Caso& c : casos) {
    e.avaliar(c.lua);
    const auto r = sc::converter_inteiro(e.L, 1);
    if (c.valor) {
      EXPECT_EQ(r, *c.valor) << c.lua;
    } else {
      ASSERT_FALSE(r) << c.lua;
      EXPECT_EQ(r.error(), c.erro) << c.lua;
    }
  }
}

TEST(Argumentos, ConversaoParaTexto) {
  EstadoTeste e;
  e.avaliar("2.0");
  EXPECT_EQ(sc::converter_texto(e.L, 1), "2.0");
  // The doubled backslash leaves the escape to Lua, which makes the single byte 0xFF. The position
  // in the message counts from 0: 'a' is byte 0, the bad one is byte 1.
  e.avaliar("'a\\xFFb'");
  EXPECT_EQ(sc::converter_texto(e.L, 1).error(),
            "error converting Lua string to text (invalid UTF-8 at byte 1: \\xFF)");
  e.avaliar("{}");
  EXPECT_EQ(sc::converter_texto(e.L, 1).error(),
            "error converting Lua table to text (expected a string or a number)");
}

TEST(Argumentos, FilaDeAcoesDeUmaChamada) {
  EstadoTeste e;
  // Fills the queue exactly to its limit, so the next action is the first one refused.
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(sc::enfileirar_acao(e.L, sc::Latir{}));
  const auto r = sc::enfileirar_acao(e.L, sc::Latir{});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "more than 200 actions in a single call");
  // The refused action was not added, and the earlier 200 are still queued.
  EXPECT_EQ(sc::contexto(e.L)->dados.acoes.size(), 200u);

  // A state the runtime did not make has no context.
  lua_State* nu = luaL_newstate();
  sc::ContextoLua* nenhum = nullptr;
  // The context pointer is looked up in the state's extra space, which Lua does not clear in a new
  // main state. Without this null the readers would follow whatever bytes lie there.
  std::memcpy(lua_getextraspace(nu), &nenhum, sizeof nenhum);
  EXPECT_EQ(sc::enfileirar_acao(nu, sc::Latir{}).error(), "no context");
  EXPECT_EQ(sc::tabelas_do_script(nu).error(), "no context");
  EXPECT_TRUE(sc::estado_da_chamada(e.L));
  // Nothing owns this bare state, unlike e.L, so it is closed by hand.
  lua_close(nu);
}

}  // namespace
