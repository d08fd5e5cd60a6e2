// Parsing data files and built-in tables: repeated members, syntax errors, nesting limit and the
// line and column of reader errors.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/json.hpp"
#include "registros.hpp"

namespace {

using engine::json::Json;
namespace json = engine::json;
using namespace teste;

std::string aninhado(std::size_t profundidade) {
  return std::string(profundidade, '[') + std::string(profundidade, ']');
}

// An object with `n` members m0..m(n-1) and, when `repetir` is set, m1 again with the value -1.
std::string objeto_grande(int n, bool repetir) {
  std::string t = "{";
  for (int i = 0; i < n; ++i) t += fmt::format(R"({}"m{}": {})", i ? ", " : "", i, i);
  if (repetir) t += R"(, "m1": -1)";
  return t + "}";
}

TEST(Analisar, MembroRepetidoGuardaOUltimo) {
  auto v = json::analisar(R"({"a": 1, "b": {"c": 1, "c": [2]}, "a": 3})");
  ASSERT_TRUE(v) << v.error();
  EXPECT_EQ(v->dump(), R"({"a":3,"b":{"c":[2]}})");

  // Past the linear search, repeated members are found by the index.
  auto g = json::analisar(objeto_grande(40, true));
  ASSERT_TRUE(g) << g.error();
  EXPECT_EQ(g->size(), 40u);
  EXPECT_EQ((*g)["m1"], -1);
  EXPECT_EQ((*g)["m39"], 39);
}

TEST(Analisar, NumerosGuardamOTipo) {
  auto v = json::analisar("[1, -1, 1.0, 18446744073709551615, 18446744073709551616, -0]");
  ASSERT_TRUE(v) << v.error();
  const auto& a = *v;
  EXPECT_TRUE(a[0].is_number_unsigned());
  EXPECT_TRUE(a[1].is_number_integer() && !a[1].is_number_unsigned());
  EXPECT_TRUE(a[2].is_number_float());
  EXPECT_TRUE(a[3].is_number_unsigned());
  EXPECT_TRUE(a[4].is_number_float());
  EXPECT_TRUE(a[5].is_number_integer());
}

struct CasoSintaxe {
  const char* nome;
  std::string texto;
  const char* esperado;  // "ok" or the exact error
};

void PrintTo(const CasoSintaxe& c, std::ostream* os) {
  *os << c.nome;
}

class Sintaxe : public testing::TestWithParam<CasoSintaxe> {};

// Data files and built-in tables share the syntax rules.
TEST_P(Sintaxe, DadosETabelas) {
  const auto& c = GetParam();
  auto v = json::analisar(c.texto);
  EXPECT_EQ(v ? std::string("ok") : v.error(), c.esperado);
  auto t = json::ler_texto<Json>(c.texto);
  EXPECT_EQ(t ? std::string("ok") : t.error(), c.esperado);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Textos, Sintaxe,
    testing::Values(
        CasoSintaxe{"profundidade_128", aninhado(128), "ok"},
        CasoSintaxe{"profundidade_129", aninhado(129), "recursion limit exceeded at line 1 column 129"},
        CasoSintaxe{"profundidade_mista", std::string(64, '[') + R"({"a": )" + std::string(64, '['), "recursion limit exceeded at line 1 column 134"},
        CasoSintaxe{"espaco_no_fim", "{} \r\n\t ", "ok"},
        CasoSintaxe{"lixo_no_fim", "{} x", "syntax error while parsing value - invalid literal; last read: '{} x'; expected end of input at line 1 column 4"},
        CasoSintaxe{"segundo_valor", "1 2", "syntax error while parsing value - unexpected number literal; expected end of input at line 1 column 3"},
        CasoSintaxe{"virgula_final", "[1,]", "syntax error while parsing value - unexpected ']'; expected '[', '{', or a literal at line 1 column 4"},
        CasoSintaxe{"vazio", "", "syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal at line 1 column 0"},
        CasoSintaxe{"fim_cedo", "{\n  \"a\": [1,\n", "syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal at line 2 column 11"},
        CasoSintaxe{"segunda_linha", "{\r\n  \"a\" 1\r\n}", "syntax error while parsing object separator - unexpected number literal; expected ':' at line 2 column 7"},
        CasoSintaxe{"numero_enorme", "[1e400]", "number overflow parsing '1e400' at line 1 column 6"},
        CasoSintaxe{"comentario", "// x\n{}", "syntax error while parsing value - invalid literal; last read: '/' at line 1 column 1"}),
    [](const testing::TestParamInfo<CasoSintaxe>& i) { return i.param.nome; });
// clang-format on

TEST(LerTexto, MembroRepetidoEErro) {
  struct Caso {
    std::string texto;
    const char* esperado;
  };
  const Caso casos[] = {
      {R"({"a":1,"a":2})", "duplicate field `a` at line 1 column 10"},
      {"{\n  \"x\": {\"b\": 1,\n         \"b\": 1}\n}", "duplicate field `b` at line 3 column 12"},
      {R"({"a": {"k": 1}, "b": {"k": 2}})", "ok"},
      {objeto_grande(40, false), "ok"},
      {objeto_grande(40, true), "duplicate field `m1` at line 1 column 425"},
  };
  for (const auto& c : casos) {
    auto r = json::ler_texto<Json>(c.texto);
    EXPECT_EQ(r ? std::string("ok") : r.error(), c.esperado) << c.texto;
  }
  // Repeated even inside a member the record ignores.
  EXPECT_EQ(json::ler_texto<InfoIdioma>(R"({"nome": "a", "x": {"y": 1, "y": 1}})").error(),
            "duplicate field `y` at line 1 column 31");
}

// Reader errors are placed at the last byte of the failing value.
TEST(LerTexto, LinhaEColunaDosErrosDoLeitor) {
  EXPECT_EQ(json::ler_texto<std::uint8_t>("300").error(),
            "invalid value: integer `300`, expected u8 at line 1 column 3");
  EXPECT_EQ(json::ler_texto<std::vector<std::uint8_t>>("[1,300]").error(),
            "invalid value: integer `300`, expected u8 at line 1 column 6");
  EXPECT_EQ(json::ler_texto<std::vector<std::uint8_t>>("[\n  1,\n  300\n]").error(),
            "invalid value: integer `300`, expected u8 at line 3 column 5");
  EXPECT_EQ(json::ler_texto<std::vector<std::uint8_t>>("[\r\n  1.5\r\n]").error(),
            "invalid type: floating point `1.5`, expected u8 at line 2 column 5");
  EXPECT_EQ(json::ler_texto<InfoIdioma>("{\n  \"nome\": 300\n}").error(),
            "invalid type: integer `300`, expected a string at line 2 column 13");
  EXPECT_EQ(json::ler_texto<InfoIdioma>("{\n  \"contextos\": []\n}").error(),
            "missing field `nome` at line 3 column 1");
  EXPECT_EQ(json::ler_texto<InfoIdioma>("[\n]").error(),
            "invalid length 0, expected struct InfoIdioma with 2 elements at line 2 column 1");
  EXPECT_EQ(
      json::ler_texto<Indice>(R"({"idiomas": {"pt": {"nome": "Português", "contextos": "jogo"}}})")
          .error(),
      R"(invalid type: string "jogo", expected a sequence at line 1 column 61)");
  EXPECT_EQ(json::ler_texto<ValorFaixa>(R"(  "saude")").error(),
            "unknown variant `saude`, expected one of `saude_amarela`, `saude_preta`, "
            "`saude_vermelha`, `populacao_preta`, `populacao_vermelha` at line 1 column 9");
  EXPECT_EQ(
      json::ler_texto<std::vector<ValorFaixa>>(R"(["saude_preta", {"saude_preta": true}])").error(),
      "invalid type: boolean `true`, expected unit variant at line 1 column 36");
  EXPECT_EQ(json::ler_texto<Efeito>("{\"tipo\": \"cura\",\n \"valor\": -40000}").error(),
            "invalid value: integer `-40000`, expected i16 at line 2 column 16");

  // A member name holding "." is not confused with a nested member of the same spelling.
  using Mapas = std::map<std::string, std::map<std::string, std::uint8_t>>;
  EXPECT_EQ(json::ler_texto<Mapas>(R"({"a.b": "x", "a": {"b": 1}})").error(),
            R"(invalid type: string "x", expected a map at line 1 column 11)");
}

// One long member name over many values: the place of every value is kept without repeating the
// name for each, so the memory follows the text's size.
TEST(LerTexto, PosicoesCrescemComOTextoNaoComNomesVezesValores) {
  const auto bomba = [](std::size_t nome, std::size_t zeros) {
    std::string t = "{\"" + std::string(nome, 'n') + "\": [";
    for (std::size_t i = 0; i < zeros; ++i) t += i ? ",0" : "0";
    return t + "]}";
  };
  const std::string curta = bomba(1, 4096);
  const std::string longa = bomba(32768, 4096);
  const auto a = json::analisar_texto(curta);
  const auto b = json::analisar_texto(longa);
  ASSERT_TRUE(a && b);
  // The long name is held once: a path per value would hold it 4097 times, some 128 MiB.
  EXPECT_LE(b->bytes_de_posicoes(), a->bytes_de_posicoes() + 2 * 32768);
  EXPECT_LE(b->bytes_de_posicoes(), 8 * longa.size());

  // Errors deep in such a text are still placed.
  using Mapa = std::map<std::string, std::vector<std::uint8_t>>;
  std::string ruim = bomba(5000, 3000);
  ruim.replace(ruim.size() - 3, 1, "300");
  EXPECT_EQ(json::ler_texto<Mapa>(ruim).error(),
            fmt::format("invalid value: integer `300`, expected u8 at line 1 column {}",
                        ruim.size() - 2));
  // Later siblings are found past the whole subtree of the earlier ones.
  EXPECT_EQ((json::ler_texto<std::tuple<Json, Json, std::uint8_t>>(R"([[1,[2,[3]]],{"x":[4]},300])")
                 .error()),
            "invalid value: integer `300`, expected u8 at line 1 column 26");
}

TEST(LerTexto, LeOsValores) {
  auto t = json::ler_texto<std::vector<Efeito>>(R"([
    {"tipo": "dano", "valor": 3},
    {"tipo": "nada"}
  ])");
  ASSERT_TRUE(t) << t.error();
  ASSERT_EQ(t->size(), 2u);
  EXPECT_EQ(std::get<Dano>((*t)[0]).valor, 3);
  EXPECT_EQ((*t)[1].index(), 2u);

  auto j = json::ler_texto<Json>(R"({"b": 1, "a": [true, null]})");
  ASSERT_TRUE(j) << j.error();
  EXPECT_EQ(j->dump(), R"({"a":[true,null],"b":1})");
}

// Both parsers on a record text cut at every length and with bytes flipped (fixed seed): a value or
// an error, never a crash. Every proper cut of this text is incomplete, so it must fail.
TEST(LerTexto, SobreviveACortesEBytesTrocados) {
  const std::string texto = R"({
  "itens": [{"nome": "a\u00e9\"", "peso": 1.5e2}, ["b", null]],
  "par": [1, 255], "trio": [-128, "t\\n", false],
  "contagem": {"x": 3, "y": 65535},
  "extra": {"z": [[[{}]]], "n": -0.0, "t": true}
})";
  ASSERT_TRUE(json::ler_texto<Lista>(texto)) << json::ler_texto<Lista>(texto).error();
  for (std::size_t n = 0; n < texto.size(); ++n) {
    const std::string_view cortado(texto.data(), n);
    EXPECT_FALSE(json::ler_texto<Lista>(cortado)) << "cut to " << n;
    EXPECT_FALSE(json::analisar(cortado)) << "cut to " << n;
  }
  std::mt19937 g(303);
  int lidos = 0;
  for (int rodada = 0; rodada < 3000; ++rodada) {
    std::string danificado = texto;
    for (int k = 1 + static_cast<int>(g() % 3); k > 0; --k) {
      danificado[g() % danificado.size()] = static_cast<char>(g());
    }
    lidos += json::ler_texto<Lista>(danificado) ? 1 : 0;
    (void)json::analisar(danificado);
  }
  EXPECT_GT(lidos, 0);
  EXPECT_LT(lidos, 3000);
}

}  // namespace
