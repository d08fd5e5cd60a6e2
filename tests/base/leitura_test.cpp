// The typed reader: the message of every rule, values read, defaults, enumerations and paths.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/json.hpp"
#include "base/valor.hpp"
#include "registros.hpp"

namespace {

using engine::json::Json;
namespace json = engine::json;
namespace valor = engine::valor;
using namespace teste;

// Parses first, so that a case which is itself bad JSON shows up as such and not as a wrong reader
// message. It uses EXPECT because ASSERT can only return from a void function; after a parse
// failure the caller goes on with a null Json. The error is streamed only when the check fails.
Json analisado(std::string_view texto) {
  auto v = json::analisar(texto);
  EXPECT_TRUE(v.has_value()) << texto << ": " << v.error();
  return v ? *v : Json();
}

// "ok" or the reader's message for `texto` read as a T.
template <class T>
std::string ler_como(std::string_view texto) {
  // json::ler's error is already the bare text, so it is returned as it is. The value read is
  // dropped: the table checks outcomes, and the Leitura tests further down check values.
  auto r = json::ler<T>(analisado(texto));
  return r ? "ok" : r.error();
}

// Does the same for the readers of engine::valor. The reader is a template argument, not a
// parameter, so each instantiation is a plain function with the signature Caso::ler needs. These
// readers fail with an error object, hence the mensagem member where ler_como takes the error
// itself.
template <auto Leitor>
std::string com_valor(std::string_view texto) {
  auto r = Leitor(analisado(texto));
  return r ? "ok" : r.error().mensagem;
}

// One row of the table below. The target type is hidden behind a function pointer, so rows for
// integers, records and enumerations sit in one array. nome also becomes the test's name suffix,
// so it must be unique and made of letters, digits and underscores.
struct Caso {
  const char* nome;
  std::string (*ler)(std::string_view);
  const char* texto;
  const char* esperado;  // "ok" or the exact message
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Caso's namespace.
// Without it a failing row would be shown as the raw bytes of its pointers.
void PrintTo(const Caso& c, std::ostream* os) {
  *os << c.nome << ": " << c.texto;
}

class Mensagens : public testing::TestWithParam<Caso> {};

TEST_P(Mensagens, TextoExato) {
  const Caso& c = GetParam();
  // c.ler returns a std::string, so this compares characters with the expected literal, not two
  // pointers. The whole wording counts: a changed backtick or article fails the row.
  EXPECT_EQ(c.ler(c.texto), c.esperado);
}

// clang-format off
const Caso tabela[] = {
    // T1: records from other kinds.
    {"registro_texto", ler_como<InfoIdioma>, R"("abc")", R"(invalid type: string "abc", expected struct InfoIdioma)"},
    {"registro_inteiro", ler_como<InfoIdioma>, "5", "invalid type: integer `5`, expected struct InfoIdioma"},
    {"registro_nulo", ler_como<InfoIdioma>, "null", "invalid type: null, expected struct InfoIdioma"},
    {"registro_booleano", ler_como<InfoIdioma>, "true", "invalid type: boolean `true`, expected struct InfoIdioma"},
    {"registro_flutuante", ler_como<InfoIdioma>, "1.5", "invalid type: floating point `1.5`, expected struct InfoIdioma"},
    // T2: undeclared members are ignored without being looked at; names match with case.
    {"membro_ignorado", ler_como<InfoIdioma>, R"({"nome": "pt", "x": {"y": [1, null]}})", "ok"},
    {"nome_com_caixa", ler_como<InfoIdioma>, R"({"Nome": "pt"})", "missing field `nome`"},
    {"nome_por_membro", ler_como<InfoIdioma>, R"({"nome": 1})", "invalid type: integer `1`, expected a string"},
    // T3: the array form.
    {"array_so_nome", ler_como<InfoIdioma>, R"(["pt"])", "ok"},
    {"array_vazio", ler_como<InfoIdioma>, "[]", "invalid length 0, expected struct InfoIdioma with 2 elements"},
    {"array_completo", ler_como<InfoIdioma>, R"(["pt", ["jogo"]])", "ok"},
    {"array_longo", ler_como<InfoIdioma>, R"(["pt", [], 3])", "invalid length 3, expected fewer elements in array"},
    {"array_indice_vazio", ler_como<Indice>, "[]", "ok"},
    {"array_um_elemento", ler_como<Um>, "[]", "invalid length 0, expected struct Um with 1 element"},
    {"array_obrigatorio_depois", ler_como<Misto>, "[1]", "invalid length 1, expected struct Misto with 3 elements"},
    {"array_opcional_falta", ler_como<Misto>, R"([1, "b"])", "invalid length 2, expected struct Misto with 3 elements"},
    {"array_opcional_nulo", ler_como<Misto>, R"([1, "b", null])", "ok"},
    {"array_elemento_errado", ler_como<Misto>, R"([1, 2, null])", "invalid type: integer `2`, expected a string"},
    // T4: absent fields.
    {"falta_obrigatorio", ler_como<InfoIdioma>, "{}", "missing field `nome`"},
    {"falta_segundo", ler_como<Misto>, R"({"a": 1})", "missing field `b`"},
    {"todos_padrao", ler_como<Padroes>, R"({"x": 1})", "ok"},
    {"padrao_nulo", ler_como<Padroes>, R"({"a": null})", "invalid type: null, expected u8"},
    // T5: integers.
    {"u8_255", ler_como<std::uint8_t>, "255", "ok"},
    {"u8_256", ler_como<std::uint8_t>, "256", "invalid value: integer `256`, expected u8"},
    {"u8_300", ler_como<std::uint8_t>, "300", "invalid value: integer `300`, expected u8"},
    {"u16_negativo", ler_como<std::uint16_t>, "-1", "invalid value: integer `-1`, expected u16"},
    {"u32_fracao", ler_como<std::uint32_t>, "1.5", "invalid type: floating point `1.5`, expected u32"},
    {"u32_um_ponto_zero", ler_como<std::uint32_t>, "1.0", "invalid type: floating point `1.0`, expected u32"},
    {"u32_expoente", ler_como<std::uint32_t>, "2e3", "invalid type: floating point `2000.0`, expected u32"},
    {"u8_texto", ler_como<std::uint8_t>, R"("12")", R"(invalid type: string "12", expected u8)"},
    {"i16_booleano", ler_como<std::int16_t>, "false", "invalid type: boolean `false`, expected i16"},
    {"i32_lista", ler_como<std::int32_t>, "[1]", "invalid type: sequence, expected i32"},
    {"i32_mapa", ler_como<std::int32_t>, "{}", "invalid type: map, expected i32"},
    {"i8_menos_128", ler_como<std::int8_t>, "-128", "ok"},
    {"i8_menos_129", ler_como<std::int8_t>, "-129", "invalid value: integer `-129`, expected i8"},
    {"i8_128", ler_como<std::int8_t>, "128", "invalid value: integer `128`, expected i8"},
    {"i16_fora", ler_como<std::int16_t>, "32768", "invalid value: integer `32768`, expected i16"},
    {"u32_fora", ler_como<std::uint32_t>, "4294967296", "invalid value: integer `4294967296`, expected u32"},
    {"i32_fora", ler_como<std::int32_t>, "-2147483649", "invalid value: integer `-2147483649`, expected i32"},
    {"u64_maximo", ler_como<std::uint64_t>, "18446744073709551615", "ok"},
    {"u64_grande_demais", ler_como<std::uint64_t>, "18446744073709551616", "invalid type: floating point `1.8446744073709552e19`, expected u64"},
    {"i64_minimo", ler_como<std::int64_t>, "-9223372036854775808", "ok"},
    {"i64_maximo_mais_um", ler_como<std::int64_t>, "9223372036854775808", "invalid value: integer `9223372036854775808`, expected i64"},
    {"i64_abaixo", ler_como<std::int64_t>, "-9223372036854775809", "invalid type: floating point `-9.223372036854776e18`, expected i64"},
    {"u8_menos_zero", ler_como<std::uint8_t>, "-0", "ok"},
    // T6: floating point.
    {"f32_inteiro", ler_como<float>, "1", "ok"},
    {"f32_negativo", ler_como<float>, "-3", "ok"},
    {"f32_texto", ler_como<float>, R"("1.5")", R"(invalid type: string "1.5", expected f32)"},
    {"f64_nulo", ler_como<double>, "null", "invalid type: null, expected f64"},
    // T7: booleans and text, no conversion.
    {"booleano_texto", ler_como<bool>, R"("true")", R"(invalid type: string "true", expected a boolean)"},
    {"booleano_inteiro", ler_como<bool>, "1", "invalid type: integer `1`, expected a boolean"},
    {"texto_inteiro", ler_como<std::string>, "5", "invalid type: integer `5`, expected a string"},
    {"texto_escapado", ler_como<bool>, R"("a\"b\\c\n\u0001")", R"(invalid type: string "a\"b\\c\n\u{1}", expected a boolean)"},
    // T8: lists, fixed arrays and tuples.
    {"lista_mapa", ler_como<std::vector<std::uint8_t>>, "{}", "invalid type: map, expected a sequence"},
    {"lista_elemento", ler_como<std::vector<std::uint8_t>>, "[1, 2, 300]", "invalid value: integer `300`, expected u8"},
    {"lista_vazia", ler_como<std::vector<std::uint8_t>>, "[]", "ok"},
    {"par_curto", ler_como<std::array<std::uint8_t, 2>>, "[1]", "invalid length 1, expected an array of length 2"},
    {"par_longo", ler_como<std::array<std::uint8_t, 2>>, "[1, 2, 3]", "invalid length 3, expected fewer elements in array"},
    {"par_elemento_antes_do_tamanho", ler_como<std::array<std::uint8_t, 2>>, "[300, 1, 2]", "invalid value: integer `300`, expected u8"},
    {"par_texto", ler_como<std::array<std::uint8_t, 2>>, R"("ab")", R"(invalid type: string "ab", expected an array of length 2)"},
    {"tupla_curta", ler_como<std::pair<std::uint8_t, std::string>>, "[1]", "invalid length 1, expected a tuple of size 2"},
    {"tupla_tres", ler_como<std::tuple<std::uint8_t, std::string, bool>>, R"([1, "a", true])", "ok"},
    {"tupla_tres_longa", ler_como<std::tuple<std::uint8_t, std::string, bool>>, R"([1, "a", true, 4])", "invalid length 4, expected fewer elements in array"},
    {"tupla_tipo", ler_como<std::pair<std::uint8_t, std::string>>, "[1, 2]", "invalid type: integer `2`, expected a string"},
    {"tupla_mapa", ler_como<std::pair<std::uint8_t, std::string>>, "{}", "invalid type: map, expected a tuple of size 2"},
    // T8: the shared value readers.
    {"valor_booleano", com_valor<valor::booleano>, "0", "invalid type: integer `0`, expected a boolean"},
    {"valor_texto", com_valor<valor::texto>, "[]", "invalid type: sequence, expected a string"},
    {"valor_opcional_texto_nulo", com_valor<valor::opcional_texto>, "null", "ok"},
    {"valor_opcional_texto", com_valor<valor::opcional_texto>, "1", "invalid type: integer `1`, expected a string"},
    {"valor_opcional_u8", com_valor<valor::opcional_u8>, "256", "invalid value: integer `256`, expected u8"},
    {"valor_opcional_u16", com_valor<valor::opcional_u16>, "-1", "invalid value: integer `-1`, expected u16"},
    {"valor_opcional_u32", com_valor<valor::opcional_u32>, "1.0", "invalid type: floating point `1.0`, expected u32"},
    {"valor_opcional_i16", com_valor<valor::opcional_i16>, "-32769", "invalid value: integer `-32769`, expected i16"},
    {"valor_par_u8", com_valor<valor::par_u8>, "[1, 2, 3]", "invalid length 3, expected fewer elements in array"},
    {"valor_par_i16", com_valor<valor::par_i16>, "[1]", "invalid length 1, expected an array of length 2"},
    {"valor_opcional_par_nulo", com_valor<valor::opcional_par_i16>, "null", "ok"},
    {"valor_opcional_par_texto", com_valor<valor::opcional_par_i16>, R"("x")", R"(invalid type: string "x", expected an array of length 2)"},
    {"valor_opcional_par_mapa", com_valor<valor::opcional_par_i16>, "{}", "invalid type: map, expected an array of length 2"},
    {"valor_trio", com_valor<valor::trio_de_textos>, R"(["a", "b"])", "invalid length 2, expected an array of length 3"},
    {"valor_lista", com_valor<valor::lista<std::int16_t>>, "true", "invalid type: boolean `true`, expected a sequence"},
    {"valor_opcional_enum_nulo", com_valor<valor::opcional_enum<ValorFaixa>>, "null", "ok"},
    {"valor_opcional_enum", com_valor<valor::opcional_enum<ValorFaixa>>, R"("saude")", "unknown variant `saude`, expected one of `saude_amarela`, `saude_preta`, `saude_vermelha`, `populacao_preta`, `populacao_vermelha`"},
    {"valor_mapa", com_valor<valor::mapa<std::uint8_t>>, "[]", "invalid type: sequence, expected a map"},
    // T9: maps.
    {"mapa_lista", ler_como<std::map<std::string, std::uint8_t>>, "[]", "invalid type: sequence, expected a map"},
    {"mapa_valor", ler_como<std::map<std::string, std::uint8_t>>, R"({"a": 1, "b": -1})", "invalid value: integer `-1`, expected u8"},
    {"mapa_hash_valor", ler_como<std::unordered_map<std::string, bool>>, R"({"a": 1})", "invalid type: integer `1`, expected a boolean"},
    // T10: enumerations by name.
    {"enum_nome", ler_como<ValorFaixa>, R"("saude_preta")", "ok"},
    {"enum_objeto_nulo", ler_como<ValorFaixa>, R"({"saude_preta": null})", "ok"},
    {"enum_objeto_valor", ler_como<ValorFaixa>, R"({"saude_preta": 1})", "invalid type: integer `1`, expected unit variant"},
    {"enum_objeto_vazio", ler_como<ValorFaixa>, "{}", "invalid value: map, expected map with a single key"},
    {"enum_objeto_dois", ler_como<ValorFaixa>, R"({"saude_preta": null, "saude_vermelha": null})", "invalid value: map, expected map with a single key"},
    {"enum_inteiro", ler_como<ValorFaixa>, "1", "invalid type: integer `1`, expected string or map"},
    {"enum_lista", ler_como<ValorFaixa>, R"(["saude_preta"])", "invalid type: sequence, expected string or map"},
    {"enum_desconhecido", ler_como<ValorFaixa>, R"("Saude_preta")", "unknown variant `Saude_preta`, expected one of `saude_amarela`, `saude_preta`, `saude_vermelha`, `populacao_preta`, `populacao_vermelha`"},
    {"enum_desconhecido_objeto", ler_como<ValorFaixa>, R"({"x": null})", "unknown variant `x`, expected one of `saude_amarela`, `saude_preta`, `saude_vermelha`, `populacao_preta`, `populacao_vermelha`"},
    {"enum_um_nome", ler_como<Sozinho>, R"("outro")", "unknown variant `outro`, expected `unico`"},
    {"enum_dois_nomes", ler_como<Dupla>, R"("outro")", "unknown variant `outro`, expected `primeiro` or `segundo`"},
    {"dados_unitario", ler_como<Acao>, R"("parar")", "ok"},
    {"dados_unitario_objeto", ler_como<Acao>, R"({"parar": null})", "ok"},
    {"dados_unitario_valor", ler_como<Acao>, R"({"parar": []})", "invalid type: sequence, expected unit variant"},
    {"dados_registro", ler_como<Acao>, R"({"mover": {"x": 1, "y": -2}})", "ok"},
    {"dados_registro_array", ler_como<Acao>, R"({"mover": [1, -2]})", "ok"},
    {"dados_sem_dados", ler_como<Acao>, R"("mover")", "invalid type: unit value, expected struct Mover"},
    {"dados_registro_falta", ler_como<Acao>, R"({"mover": {"x": 1}})", "missing field `y`"},
    {"dados_numero", ler_como<Acao>, R"({"esperar": 256})", "invalid value: integer `256`, expected u8"},
    {"dados_numero_nome", ler_como<Acao>, R"("esperar")", "invalid type: unit value, expected u8"},
    // T11: tagged enumerations.
    {"etiqueta", ler_como<Efeito>, R"({"tipo": "dano", "valor": 3})", "ok"},
    {"etiqueta_depois", ler_como<Efeito>, R"({"valor": 3, "alvo": "a", "tipo": "cura"})", "ok"},
    {"etiqueta_unitaria", ler_como<Efeito>, R"({"tipo": "nada", "x": 1})", "ok"},
    {"etiqueta_ausente", ler_como<Efeito>, R"({"valor": 3})", "missing field `tipo`"},
    {"etiqueta_desconhecida", ler_como<Efeito>, R"({"tipo": "fogo"})", "unknown variant `fogo`, expected one of `dano`, `cura`, `nada`"},
    {"etiqueta_numero", ler_como<Efeito>, R"({"tipo": 3})", "invalid type: integer `3`, expected a string"},
    {"etiqueta_campo_ausente", ler_como<Efeito>, R"({"tipo": "dano"})", "missing field `valor`"},
    {"etiqueta_campo_errado", ler_como<Efeito>, R"({"tipo": "cura", "valor": 1, "alvo": 2})", "invalid type: integer `2`, expected a string"},
    {"etiqueta_texto", ler_como<Efeito>, R"("dano")", R"(invalid type: string "dano", expected internally tagged enum Efeito)"},
    // T12: plain values.
    {"json_qualquer", ler_como<Json>, R"([null, {"a": 1.5}])", "ok"},
    // Readers plugged in by hand.
    {"leitor_texto", ler_como<Cor>, R"("#ff8000")", "ok"},
    {"leitor_array", ler_como<Cor>, "[1, 2, 3]", "ok"},
    {"leitor_texto_mau", ler_como<Cor>, R"("#ff80")", R"(invalid value: string "#ff80", expected a colour)"},
    {"leitor_tipo", ler_como<Cor>, "1", "invalid type: integer `1`, expected a colour"},
    {"leitor_elemento", ler_como<std::vector<Cor>>, "[[1, 2, 256]]", "invalid value: integer `256`, expected u8"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Regras, Mensagens, testing::ValuesIn(tabela),
                         [](const testing::TestParamInfo<Caso>& i) { return i.param.nome; });

TEST(Leitura, RegistroPorObjetoEArray) {
  // contextos comes before nome here, although the array form takes nome first: object members are
  // matched by name, so their order in the text is free.
  auto obj = json::ler<InfoIdioma>(analisado(R"({"contextos": ["jogo"], "nome": "Português"})"));
  ASSERT_TRUE(obj) << obj.error();
  EXPECT_EQ(obj->nome, "Português");
  EXPECT_EQ(obj->contextos, std::vector<std::string>{"jogo"});

  // Position 0 fills nome. The text ends before contextos, which may be left out and so stays
  // empty; an empty array would fail, since nome has no default (the array_vazio row).
  auto arr = json::ler<InfoIdioma>(analisado(R"(["pt"])"));
  ASSERT_TRUE(arr) << arr.error();
  EXPECT_EQ(arr->nome, "pt");
  EXPECT_TRUE(arr->contextos.empty());
}

TEST(Leitura, PadroesDoStruct) {
  // Only b is both given and declared. x belongs to no field and is ignored, while a and c are
  // absent and keep the values of the struct, 7 and {1, 2}.
  auto p = json::ler<Padroes>(analisado(R"({"x": 1, "b": "novo"})"));
  ASSERT_TRUE(p) << p.error();
  EXPECT_EQ(p->a, 7);
  EXPECT_EQ(p->b, "novo");
  EXPECT_EQ(p->c, (std::vector<std::int16_t>{1, 2}));

  // Array form: defaulted fields after the end keep their defaults.
  auto q = json::ler<Padroes>(analisado("[1]"));
  // By position the single 1 lands in a and replaces its 7, the same number that the object form
  // above ignored under the name x.
  ASSERT_TRUE(q) << q.error();
  EXPECT_EQ(q->a, 1);
  EXPECT_EQ(q->b, "b");
}

TEST(Leitura, OpcionalAusenteOuNuloENenhum) {
  // The declared default of `c` is 5; absent and null both mean none.
  for (const char* texto : {R"({"b": "x"})", R"({"b": "x", "c": null})", R"([3, "x", null])"}) {
    // The first text leaves c out and the second gives null. The third is the array form, where
    // the null must be written: the row array_opcional_falta shows that stopping before c is an
    // error. a is not checked here because it differs, absent in two texts and 3 in the last.
    auto m = json::ler<Misto>(analisado(texto));
    ASSERT_TRUE(m) << texto << ": " << m.error();
    EXPECT_EQ(m->c, std::nullopt) << texto;
    EXPECT_EQ(m->b, "x");
  }
  auto m = json::ler<Misto>(analisado(R"({"b": "x", "c": 65535})"));
  ASSERT_TRUE(m) << m.error();
  EXPECT_EQ(m->c, 65535);
  EXPECT_EQ(m->a, 9);
}

TEST(Leitura, ValoresNumericos) {
  // The results are compared with plain values without unwrapping: a failed read never equals a
  // value, so it fails the check by itself. This maximum does not fit a signed 64-bit integer, so
  // it reads correctly only if the number is kept unsigned all the way.
  EXPECT_EQ(json::ler<std::uint64_t>(analisado("18446744073709551615")),
            std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(json::ler<std::int64_t>(analisado("-9223372036854775808")),
            std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(json::ler<std::int8_t>(analisado("-128")), -128);
  EXPECT_EQ(json::ler<float>(analisado("1")), 1.0f);
  EXPECT_EQ(json::ler<double>(analisado("-9223372036854775808")), -9223372036854775808.0);
  EXPECT_EQ(json::ler<float>(analisado("0.1")), 0.1f);
  // Too large for f32: IEEE conversion gives an infinity, never undefined behaviour.
  auto inf = json::ler<float>(analisado("1e300"));
  // 1e300 is far above the largest f32, about 3.4e38, yet it counts as a successful read. An
  // integer out of range is an error instead, as in the row u8_300.
  ASSERT_TRUE(inf);
  EXPECT_TRUE(std::isinf(*inf));
  // Values built in code are signed integers even when not negative.
  EXPECT_EQ(json::ler<std::uint8_t>(Json(std::int64_t{200})), 200);
  // The parser stores 200 as unsigned, but a Json built from std::int64_t is signed, so the range
  // check has to work from either kind: 200 lies within 0 to 255, -5 below it.
  EXPECT_EQ(json::ler<std::uint8_t>(Json(std::int64_t{-5})).error(),
            "invalid value: integer `-5`, expected u8");
}

TEST(Leitura, FlutuanteNasMensagens) {
  // The message text of a double keeps a point or an exponent, so `1.0` cannot be confused with
  // the integer `1`. The pairs pin both ends of the plain notation: 1e-5 is written out and 1e-6
  // is not, 1e15 is written out and 1e16 is not. Negative zero keeps its sign, and the digits are
  // the fewest that read back as the same double.
  const std::pair<double, const char*> casos[] = {
      {1.0, "1.0"},
      {1.5, "1.5"},
      {2e3, "2000.0"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {1e-5, "0.00001"},
      {1e-6, "1e-6"},
      {1.25e-7, "1.25e-7"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e16"},
      {1.5e16, "1.5e16"},
      {123456.789, "123456.789"},
      {1.8446744073709552e19, "1.8446744073709552e19"},
  };
  for (const auto& [x, texto] : casos) EXPECT_EQ(json::texto_flutuante(x), texto) << x;
}

TEST(Leitura, RegistrosAninhadosEContainers) {
  // One value goes through several kinds of container: a list of records, a fixed pair, a mixed
  // tuple, a map and an untyped member. The records in itens switch between object and array form,
  // since the form is decided for each record and not for the whole text.
  auto l = json::ler<Lista>(analisado(R"({
    "itens": [{"nome": "a", "peso": 1}, ["b", null], {"nome": "c", "peso": null}],
    "par": [1, 2],
    "trio": [-1, "t", true],
    "contagem": {"x": 3},
    "extra": {"z": [1, "dois"], "a": null}
  })"));
  ASSERT_TRUE(l) << l.error();
  // Has to stop the test on a mismatch, because the lines below index the first three elements
  // unchecked.
  ASSERT_EQ(l->itens.size(), 3u);
  EXPECT_EQ(l->itens[0].peso, 1.0);
  // Item 1 is ["b", null]: position 0 is nome, position 1 is peso, and the null there means none
  // just as the named null does in item 2.
  EXPECT_EQ(l->itens[1].nome, "b");
  EXPECT_EQ(l->itens[1].peso, std::nullopt);
  EXPECT_EQ(l->itens[2].peso, std::nullopt);
  EXPECT_EQ(l->par, (std::array<std::uint8_t, 2>{1, 2}));
  EXPECT_EQ(l->trio, std::make_tuple(std::int8_t{-1}, std::string("t"), true));
  EXPECT_EQ(l->contagem.at("x"), 3);
  // The plain value is kept unchanged; its members are held in key order.
  EXPECT_EQ(l->extra.dump(), R"({"a":null,"z":[1,"dois"]})");
}

TEST(Leitura, MapaOrdenadoPorBytes) {
  auto m = json::ler<std::map<std::string, int>>(
      analisado(R"({"b": 1, "á": 2, "B": 3, "a": 4, "": 5, "ab": 6})"));
  ASSERT_TRUE(m) << m.error();
  std::vector<std::string> chaves;
  for (const auto& [k, v] : *m) chaves.push_back(k);
  // std::map orders std::string keys by unsigned byte values. The empty key comes first, B (0x42)
  // precedes a (0x61), a precedes the longer ab, and á comes last because its UTF-8 form starts
  // with 0xC3, above every ASCII letter. A dictionary's order would put á beside a.
  EXPECT_EQ(chaves, (std::vector<std::string>{"", "B", "a", "ab", "b", "á"}));

  auto indice = json::ler<Indice>(
      analisado(R"({"idiomas": {"pt-BR": ["Português", ["jogo"]], "de": {"nome": "Deutsch"}}})"));
  ASSERT_TRUE(indice) << indice.error();
  ASSERT_EQ(indice->idiomas.size(), 2u);
  EXPECT_EQ(indice->idiomas.begin()->first, "de");
  EXPECT_EQ(indice->idiomas.at("pt-BR").contextos, std::vector<std::string>{"jogo"});
}

TEST(Leitura, EnumeracoesPorNome) {
  // A name alone, and an object with a name as its single key and null as its value, are two
  // spellings of a unit variant.
  EXPECT_EQ(json::ler<ValorFaixa>(analisado(R"("populacao_vermelha")")),
            ValorFaixa::populacao_vermelha);
  EXPECT_EQ(json::ler<ValorFaixa>(analisado(R"({"saude_amarela": null})")),
            ValorFaixa::saude_amarela);

  // An enumeration with data reads into a std::variant whose index follows the order of its
  // variants: parar 0, mover 1.
  auto mover = json::ler<Acao>(analisado(R"({"mover": {"x": 3, "y": -4}})"));
  ASSERT_TRUE(mover) << mover.error();
  // Checked with ASSERT because std::get throws when another alternative is held.
  ASSERT_EQ(mover->index(), 1u);
  EXPECT_EQ(std::get<Mover>(*mover).y, -4);
  auto esperar = json::ler<Acao>(analisado(R"({"esperar": 9})"));
  ASSERT_TRUE(esperar) << esperar.error();
  // esperar carries a bare number, not a record, so the alternative is picked by the type
  // std::uint8_t, which compiles only while no other alternative has that type.
  EXPECT_EQ(std::get<std::uint8_t>(*esperar), 9);
  EXPECT_EQ(json::ler<Acao>(analisado(R"("parar")"))->index(), 0u);

  // Here the data lies beside the tag in one object, where Acao nests it under the variant's name.
  // The tag stands between two fields, so the reader has to find it by name before it knows which
  // fields to expect.
  auto cura = json::ler<Efeito>(analisado(R"({"alvo": "rainha", "tipo": "cura", "valor": 7})"));
  ASSERT_TRUE(cura) << cura.error();
  ASSERT_EQ(cura->index(), 1u);
  EXPECT_EQ(std::get<Cura>(*cura).valor, 7);
  EXPECT_EQ(std::get<Cura>(*cura).alvo, "rainha");
  EXPECT_EQ(json::ler<Efeito>(analisado(R"({"tipo": "nada"})"))->index(), 2u);
}

TEST(Leitura, CasadoresDeNomes) {
  // The result is a position in the record's field list, the order the array form uses too: "b" is
  // 1 in Misto, so in [1, 2, null] it is the 2 that fails as a string.
  EXPECT_EQ(json::campo_de_nome<Misto>("a"), 0u);
  EXPECT_EQ(json::campo_de_nome<Misto>("b"), 1u);
  EXPECT_EQ(json::campo_de_nome<Misto>("c"), 2u);
  // An unknown name gives none and not an error, which suits undeclared members, since a record
  // ignores them.
  EXPECT_EQ(json::campo_de_nome<Misto>("d"), std::nullopt);
  EXPECT_EQ(json::campo_de_nome<Misto>(""), std::nullopt);
  EXPECT_EQ(json::campo_de_nome<InfoIdioma>("contextos"), 1u);
  // One letter short of contextos: the whole name has to match, not a prefix.
  EXPECT_EQ(json::campo_de_nome<InfoIdioma>("contexto"), std::nullopt);
  static_assert(json::campo_de_nome<InfoIdioma>("nome") == 0u);

  EXPECT_EQ(json::variante_de_nome<ValorFaixa>("saude_vermelha"), 2u);
  // saude begins three of the names and still matches none. Unlike an unknown field, an unknown
  // variant is an error, and its message lists the choices in the order their indices count them.
  EXPECT_EQ(json::variante_de_nome<ValorFaixa>("saude").error().mensagem,
            "unknown variant `saude`, expected one of `saude_amarela`, `saude_preta`, "
            "`saude_vermelha`, `populacao_preta`, `populacao_vermelha`");

  const Json nulo;
  const Json um = 1;
  // Index 1 is saude_preta. The pointer is the data that came with the name, nullptr when there is
  // none. A unit variant accepts no data or null, as the rows enum_nome and enum_objeto_nulo show
  // from text, and refuses the 1.
  EXPECT_EQ(json::de_variante<ValorFaixa>(1, nullptr), ValorFaixa::saude_preta);
  EXPECT_EQ(json::de_variante<ValorFaixa>(1, &nulo), ValorFaixa::saude_preta);
  EXPECT_EQ(json::de_variante<ValorFaixa>(1, &um).error().mensagem,
            "invalid type: integer `1`, expected unit variant");
}

TEST(Leitura, CaminhoDoValorQueFalha) {
  struct ComCaminho {
    const char* texto;
    const char* caminho;
  };
  // Members add .name and elements add [i] counted from 0, so the third item's nome is
  // .itens[2].nome. A record in array form shows the position, .itens[0][1], and not the field
  // name. A missing field is reported at the record that lacks it: .itens[0] for {} in the list,
  // an empty path for {} at the top. Keys are not quoted, so a.b in contagem gives .contagem.a.b,
  // which looks like two levels.
  const ComCaminho casos[] = {
      {R"({"itens": [{"nome": "a"}, {"nome": "b"}, {"nome": 3}]})", ".itens[2].nome"},
      {R"({"itens": [], "par": [1, 256]})", ".par[1]"},
      {R"({"itens": [], "trio": [1, 2, true]})", ".trio[1]"},
      {R"({"itens": [], "contagem": {"a.b": -1}})", ".contagem.a.b"},
      {R"({"itens": [["x", "pesado"]]})", ".itens[0][1]"},
      {R"({"itens": [{}]})", ".itens[0]"},
      {R"({"itens": 1})", ".itens"},
      {R"({})", ""},
      {R"(["a"])", "[0]"},
  };
  for (const auto& c : casos) {
    auto r = json::ler_com_caminho<Lista>(analisado(c.texto));
    ASSERT_FALSE(r) << c.texto;
    EXPECT_EQ(r.error().caminho_texto(), c.caminho) << c.texto;
    // The plain reader keeps the message alone.
    EXPECT_EQ(json::ler<Lista>(analisado(c.texto)).error(), r.error().mensagem);
  }
  auto r = json::ler_com_caminho<Lista>(analisado(R"({"itens": [{"nome": 3}]})"));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().com_caminho(),
            ".itens[0].nome: invalid type: integer `3`, expected a string");

  // The variant's name counts as a member on the way down, so the path runs through mover between
  // the list index and the field. y fails because it holds text where a number is expected.
  auto e =
      json::ler_com_caminho<std::vector<Acao>>(analisado(R"([{"mover": {"x": 1, "y": "2"}}])"));
  ASSERT_FALSE(e);
  EXPECT_EQ(e.error().caminho_texto(), "[0].mover.y");
  // An unknown variant is blamed on the tag member, not on the object around it.
  auto t = json::ler_com_caminho<Efeito>(analisado(R"({"tipo": "x"})"));
  ASSERT_FALSE(t);
  EXPECT_EQ(t.error().caminho_texto(), ".tipo");
}

}  // namespace
