/*
 * Pins down how house-drawing programs are read from JSON, checked and run on a 128 × 64 grid,
 * down to the exact text of the error messages. The tests follow the data's own path: single
 * operations first, then whole tables, then the check, then the interpreter, and last the shipped
 * casa.json and its loading with mods. Small builders make valid tables that a test then spoils in
 * one place, so a failure points to one rule. Interpreter tests carry a grid, a fall selector and
 * a random word from run to run, and the word's final value shows how many draws were made. The
 * check and the interpreter are tested apart as well as together, because the interpreter must
 * also cope with programs that were never checked.
 */
#include "rules/casa.hpp"
#include "base/embutido.hpp"
#include "fixture/dados_do_projeto.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "fixture/instalacao.hpp"
#include "recursos/recursos.hpp"
#include "rules/grade.hpp"
#include "rules/rng.hpp"

namespace {

using engine::Bytes;
using engine::json::Json;
using engine::rules::casa::DirecoesQueda;
using engine::rules::casa::Forma;
using engine::rules::casa::Operacao;
using engine::rules::casa::TabelasCasa;
using engine::rules::grade::Grade;
namespace casa = engine::rules::casa;

// Parses text that is expected to be valid JSON. Bad text marks the test as failed but does not
// stop it; the caller then goes on with a default Json.
Json js(std::string_view texto) {
  auto v = engine::json::analisar(texto);
  EXPECT_TRUE(v.has_value()) << texto;
  return v.value_or(Json());
}

// Builds an operation from its JSON text, going through the same reader that the first tests
// cover. Text the reader refuses is reported with its message, and a default Operacao stands in so
// the test can go on.
Operacao op(std::string_view texto) {
  auto o = Operacao::ler_json(js(texto));
  EXPECT_TRUE(o.has_value()) << texto << ": " << (o ? "" : o.error());
  return o.value_or(Operacao{});
}

// Turns a result into a string that can be compared with an expected message. A success becomes
// "(no error)", so a case that should have failed shows up as an ordinary text mismatch instead of
// reading the error of a result that has none.
std::string erro_de(const auto& resultado) {
  return resultado ? std::string("(no error)") : resultado.error();
}

// Makes a grid of the full map size with the same value in all cells. A nonzero v lets a test tell
// a cell that was written with 0 from one that was left alone.
Grade grade_nova(std::uint8_t v = 0) {
  Grade g = Grade::zerada(128, 64);
  for (auto& c : g.dados()) c = v;
  return g;
}

// Reads a cell, giving 0xEE when the grid has no value at that position. Expected values in these
// tests stay away from 0xEE, so a coordinate off the grid cannot pass for a painted cell.
std::uint8_t em(const Grade& g, std::int32_t x, std::int32_t y) {
  return g.ler(x, y).value_or(0xEE);
}

// ---------------------------------------------------------------------------------------------
// The operation reader

struct CasoOperacao {
  // Text given to the reader, which may be the object form with a tag in `op` or the list form
  // with the tag first.
  const char* json;
  const char* erro;  // nullptr: reads
};

// Fixes the reader's message for malformed input. In the list form the lengths leave out the tag:
// ["queda", 1, 2] is reported as length 2, not 3. Range and type errors name the type of the
// field, so 256 fails for a u8 and 2147483648 for an i32, and a float is refused even when it is a
// whole number such as 2.0.
TEST(CasaOperacao, TabelaDeMensagens) {
  const CasoOperacao casos[] = {
      {R"({"op": "Queda", "valor": 1})",
       "unknown variant `Queda`, expected one of `preencher`, `celula`, `sortear`, `moldura`, "
       "`trocar`, `forma`, `ladrilhos`, `queda`, `rotina`"},
      {R"({"op": 1, "valor": 1})", "invalid type: integer `1`, expected variant identifier"},
      {R"([2, 1])", "invalid type: integer `2`, expected variant identifier"},
      {R"({"op": "queda"})", "missing field `valor`"},
      {R"({"op": "preencher"})", "missing field `x`"},
      {R"({"op": "preencher", "x": [0, 300], "y": [0, 5]})", "missing field `v`"},
      {R"({"valor": 1})", "missing field `op`"},
      {R"([])", "missing field `op`"},
      {R"(["queda"])", "invalid length 0, expected struct variant Operacao::Queda with 1 element"},
      {R"(["queda", 1, 2])", "invalid length 2, expected 1 element in sequence"},
      {R"(["celula", 1])",
       "invalid length 1, expected struct variant Operacao::Celula with 3 elements"},
      {R"(["moldura", [0, 1], [0, 1], 1, 2, 3, 4, [1, 2, 3, 4], 9])",
       "invalid length 8, expected 7 elements in sequence"},
      {R"(["rotina", "a", "b"])", "invalid length 2, expected 1 element in sequence"},
      {R"({"op": "celula", "x": 1, "y": 2, "v": 256})",
       "invalid value: integer `256`, expected u8"},
      {R"({"op": "celula", "x": 1, "y": 2, "v": -1})", "invalid value: integer `-1`, expected u8"},
      {R"({"op": "celula", "x": 1, "y": 2, "v": 2.0})",
       "invalid type: floating point `2.0`, expected u8"},
      {R"({"op": "celula", "x": 1e0, "y": 2, "v": 2})",
       "invalid type: floating point `1.0`, expected i32"},
      {R"({"op": "sortear", "x": [0, 1], "y": [0, 1], "chance": 65536, "base": 0, "variantes": 1})",
       "invalid value: integer `65536`, expected u16"},
      {R"({"op": "trocar", "x": [0, 1], "y": [0, 1], "passo_x": 2147483648, "se": 0, "entao": 0, "senao": 0})",
       "invalid value: integer `2147483648`, expected i32"},
      {R"({"op": "preencher", "x": [5], "y": [0, 1], "v": 0})",
       "invalid length 1, expected an array of length 2"},
      {R"({"op": "preencher", "x": [1, 2, 3], "y": [0, 1], "v": 0})",
       "invalid length 3, expected 2 elements in sequence"},
      {R"({"op": "preencher", "x": 5, "y": [0, 1], "v": 0})",
       "invalid type: integer `5`, expected an array of length 2"},
      {R"({"op": "preencher", "x": [0, "1"], "y": [0, 1], "v": 0})",
       "invalid type: string \"1\", expected i32"},
      {R"({"op": "moldura", "x": [0, 1], "y": [0, 1], "y1": 1, "y2": 2, "x1": 3, "x2": 4, "cantos": [1, 2, 3]})",
       "invalid length 3, expected an array of length 4"},
      {R"({"op": "moldura", "x": [0, 1], "y": [0, 1], "y1": 1, "y2": 2, "x1": 3, "x2": 4, "cantos": [1, 2, 3, 4, 5]})",
       "invalid length 5, expected 4 elements in sequence"},
      {R"({"op": "ladrilhos", "lado": 4, "par": 1, "impar": 0, "junta_y": [1, 256], "junta_x": [1, 2], "cruzamento": [1, 2]})",
       "invalid value: integer `256`, expected u8"},
      {R"({"op": "forma", "nome": 3, "x": 0, "y": 0})",
       "invalid type: integer `3`, expected a string"},
      {R"({"op": "rotina", "nome": 3})", "invalid type: integer `3`, expected a string"},
      {R"("preencher")",
       "invalid type: string \"preencher\", expected internally tagged enum Operacao"},
      {R"(null)", "invalid type: null, expected internally tagged enum Operacao"},
      // A wrong value in a present field comes before a missing field.
      {R"({"op": "celula", "x": "a"})", "invalid type: string \"a\", expected i32"},
      // Values the check refuses later read without error.
      {R"({"op": "sortear", "x": [0, 1], "y": [0, 1], "chance": 0, "base": 0, "variantes": 0})",
       nullptr},
      {R"({"op": "trocar", "x": [10, 5], "y": [0, 1], "passo_x": 0, "se": 0, "entao": 0, "senao": 0})",
       nullptr},
      {R"({"op": "ladrilhos", "lado": 3, "par": 1, "impar": 0, "junta_y": [1, 2], "junta_x": [1, 2], "cruzamento": [1, 2]})",
       nullptr},
      {R"({"op": "forma", "nome": "nenhuma", "x": -5, "y": 900})", nullptr},
  };
  for (const CasoOperacao& c : casos) {
    auto r = Operacao::ler_json(js(c.json));
    // A case with a null message must read cleanly; for the others the whole message has to match,
    // not just part of it.
    if (c.erro)
      EXPECT_EQ(erro_de(r), c.erro) << c.json;
    else
      EXPECT_TRUE(r.has_value()) << c.json << ": " << erro_de(r);
  }
}

// The array form's length messages for every variant: too short, and one value too many.
TEST(CasaOperacao, ComprimentoDaListaPorVariante) {
  struct Caso {
    const char* nome;
    const char* variante;
    // Number of values after the tag; it has to agree with the count of values in `valores`, since
    // the expected messages are built from it.
    int campos;
    const char* valores;  // a full, valid value list
  };
  const Caso casos[] = {
      {"preencher", "Preencher", 3, "[0, 1], [0, 1], 0"},
      {"celula", "Celula", 3, "1, 2, 3"},
      {"sortear", "Sortear", 5, "[0, 1], [0, 1], 1, 0, 1"},
      {"moldura", "Moldura", 7, "[0, 1], [0, 1], 1, 2, 3, 4, [1, 2, 3, 4]"},
      {"trocar", "Trocar", 6, "[0, 1], [0, 1], 1, 0, 0, 0"},
      {"forma", "Forma", 3, R"("a", 0, 0)"},
      {"ladrilhos", "Ladrilhos", 6, "4, 1, 0, [1, 2], [1, 2], [1, 2]"},
      {"queda", "Queda", 1, "2"},
      {"rotina", "Rotina", 1, R"("a")"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The message uses the singular for one field, as with queda and rotina, and the plural
    // otherwise.
    const char* plural = c.campos == 1 ? "element" : "elements";
    // A list holding just the tag has length 0, and the message then names the variant and the
    // number of fields it wants.
    EXPECT_EQ(erro_de(Operacao::ler_json(js(fmt::format(R"(["{}"])", c.nome)))),
              fmt::format("invalid length 0, expected struct variant Operacao::{} with {} {}",
                          c.variante, c.campos, plural));
    // The complete list must read, which also shows that the next failure comes from the extra
    // value and not from a bad one.
    EXPECT_TRUE(Operacao::ler_json(js(fmt::format(R"(["{}", {}])", c.nome, c.valores))));
    // One surplus value gives length campos + 1 and a different wording, without the variant's
    // name. For celula, four values give "invalid length 4, expected 3 elements in sequence".
    EXPECT_EQ(erro_de(Operacao::ler_json(js(fmt::format(R"(["{}", {}, 0])", c.nome, c.valores)))),
              fmt::format("invalid length {}, expected {} {} in sequence", c.campos + 1, c.campos,
                          plural));
  }
}

// One operation has several spellings that must compare equal: the tag may come first or later,
// the fields may be in any order, and unknown members are ignored. The extra "X" in the second
// queda also stands for a key with no meaning to the reader.
TEST(CasaOperacao, FormasEquivalentes) {
  const Operacao queda{Operacao::Queda{2}};
  EXPECT_EQ(op(R"({"op": "queda", "valor": 2})"), queda);
  EXPECT_EQ(op(R"({"valor": 2, "op": "queda", "_comentario": {"x": [1]}, "X": 9})"), queda);
  EXPECT_EQ(op(R"(["queda", 2])"), queda);

  const Operacao celula{Operacao::Celula{8, 29, 101}};
  EXPECT_EQ(op(R"({"op": "celula", "x": 8, "y": 29, "v": 101})"), celula);
  EXPECT_EQ(op(R"({"v": 101, "y": 29, "x": 8, "op": "celula"})"), celula);
  EXPECT_EQ(op(R"(["celula", 8, 29, 101])"), celula);
}

// Every variant in the form the shipped file writes it, with its fields in place.
TEST(CasaOperacao, UmaDeCadaVariante) {
  using O = Operacao;
  // Field order matters here, since the expected values are aggregates filled by position. Using
  // different numbers in neighbouring fields means that two swapped fields would be noticed.
  const std::pair<const char*, Operacao> casos[] = {
      {R"({"op": "preencher", "x": [0, 20], "y": [0, 63], "v": 100})",
       {O::Preencher{{0, 20}, {0, 63}, 100}}},
      {R"({"op": "celula", "x": 8, "y": 29, "v": 101})", {O::Celula{8, 29, 101}}},
      {R"({"op": "sortear", "x": [23, 127], "y": [0, 63], "chance": 200, "base": 62, "variantes": 2})",
       {O::Sortear{{23, 127}, {0, 63}, 200, 62, 2}}},
      {R"({"op": "moldura", "x": [2, 14], "y": [25, 33], "y1": 84, "y2": 81, "x1": 90, "x2": 91, "cantos": [83, 85, 80, 82]})",
       {O::Moldura{{2, 14}, {25, 33}, 84, 81, 90, 91, {83, 85, 80, 82}}}},
      {R"({"op": "trocar", "x": [0, 127], "y": [0, 23], "passo_x": 8, "se": 98, "entao": 102, "senao": 103})",
       {O::Trocar{{0, 127}, {0, 23}, 8, 98, 102, 103}}},
      {R"({"op": "forma", "nome": "tomada_h", "x": 4, "y": 27})", {O::Forma{"tomada_h", 4, 27}}},
      {R"({"op": "ladrilhos", "lado": 16, "par": 1, "impar": 0, "junta_y": [97, 96], "junta_x": [95, 94], "cruzamento": [92, 93]})",
       {O::Ladrilhos{16, 1, 0, {97, 96}, {95, 94}, {92, 93}}}},
      {R"({"op": "queda", "valor": 1})", {O::Queda{1}}},
      {R"({"op": "rotina", "nome": "parede_cozinha"})", {O::Rotina{"parede_cozinha"}}},
      {R"(["moldura", [2, 14], [25, 33], 84, 81, 90, 91, [83, 85, 80, 82]])",
       {O::Moldura{{2, 14}, {25, 33}, 84, 81, 90, 91, {83, 85, 80, 82}}}},
  };
  // The comparison covers the whole operation, so both the chosen variant and its fields must
  // agree.
  for (const auto& [texto, esperado] : casos) EXPECT_EQ(op(texto), esperado) << texto;
}

// Reading from raw text adds a line and column to the same messages. The column counts from 1 and
// marks the last character of the offending token: the second "op" in the first case fills columns
// 17 to 20, so the error is at column 20. A duplicate key can be caught here because the reader
// still sees both copies.
TEST(CasaOperacao, TextoDizOndeParou) {
  EXPECT_EQ(erro_de(Operacao::ler_texto(R"({"op": "queda", "op": "queda", "valor": 1})")),
            "duplicate field `op` at line 1 column 20");
  // The line break starts a new count, and 256 takes columns 23 to 25 of the second line.
  EXPECT_EQ(erro_de(Operacao::ler_texto("{\"op\": \"celula\",\n \"x\": 1, \"y\": 2, \"v\": 256}")),
            "invalid value: integer `256`, expected u8 at line 2 column 25");
  EXPECT_EQ(erro_de(Operacao::ler_texto(R"(["celula", 1, 2, 300])")),
            "invalid value: integer `300`, expected u8 at line 1 column 20");
  EXPECT_EQ(erro_de(Operacao::ler_texto(R"({"op": "Celula"})")),
            "unknown variant `Celula`, expected one of `preencher`, `celula`, `sortear`, "
            "`moldura`, `trocar`, `forma`, `ladrilhos`, `queda`, `rotina` at line 1 column 15");
  // The position is added to failures and does not change what a good text gives: the list form
  // reads here too.
  auto ok = Operacao::ler_texto(R"(["queda", 3])");
  ASSERT_TRUE(ok.has_value()) << ok.error();
  EXPECT_EQ(*ok, Operacao{Operacao::Queda{3}});
}

// ---------------------------------------------------------------------------------------------
// Reading the tables

constexpr const char* patches_vazios =
    "[[],[],[],[],[],[],[],[],[],[],[],[],[],[],[],[],[],[],[],[],[],[],[],[],[],[],[],[],[],[],["
    "],[],[],[],[],[],[],[]]";

// Checks that the object and list forms of the tables agree and that optional members get their
// defaults. Keys such as `_comentario` and `_n` are skipped at both levels, a shape without
// `transparente` is opaque, and missing fall directions take the built-in ones.
TEST(CasaTabelas, LeituraEPadroes) {
  // Doubled braces are how fmt writes a literal brace; the single pair at the end takes the list
  // of empty patches.
  const std::string obj = fmt::format(
      R"({{"_comentario": "x", "formas": {{"s": {{"largura": 3, "altura": 1, "celulas": [1, 2, 3], "_n": 0}}}}, "rotinas": {{"r": [["queda", 1]]}}, "patches": {}}})",
      patches_vazios);
  auto t = TabelasCasa::ler_json(js(obj));
  ASSERT_TRUE(t.has_value()) << t.error();
  EXPECT_EQ(t->direcoes_queda, DirecoesQueda{});
  // The two arrays are read by the same index, and 255 is -1 modulo 256. The pairs are then (0,
  // -1), (1, 0), (0, 1) and (-1, 0): up, right, down and left when y grows downward.
  EXPECT_EQ(t->direcoes_queda.dx, (std::array<std::uint8_t, 4>{0, 1, 0, 255}));
  EXPECT_EQ(t->direcoes_queda.dy, (std::array<std::uint8_t, 4>{255, 0, 1, 0}));
  ASSERT_EQ(t->formas.count("s"), 1u);
  EXPECT_FALSE(t->formas.at("s").transparente);
  EXPECT_EQ(t->patches.size(), 38u);
  // The routine holds its operation in list form here and in object form in the text below, so the
  // equality further down also covers mixing the two.
  ASSERT_EQ(t->rotinas.at("r").size(), 1u);

  // The array form with three values is the object without `direcoes_queda`.
  const std::string arr = fmt::format(
      R"([{{"s": [3, 1, false, [1, 2, 3]]}}, {{"r": [{{"op": "queda", "valor": 1}}]}}, {}])",
      patches_vazios);
  auto a = TabelasCasa::ler_json(js(arr));
  ASSERT_TRUE(a.has_value()) << a.error();
  // Compares the complete tables, so the shape read by position, with `transparente` in third
  // place, must equal the one that left it out.
  EXPECT_EQ(*a, *t);

  // An empty list of patches is read without complaint; the count of 38 belongs to the check and
  // not to the reader.
  auto d = TabelasCasa::ler_json(js(fmt::format(
      R"({{"formas": {{}}, "rotinas": {{}}, "patches": [], "direcoes_queda": {{"dx": [1, 2, 3, 4], "dy": [5, 6, 7, 255]}}}})")));
  ASSERT_TRUE(d.has_value()) << d.error();
  EXPECT_EQ(d->direcoes_queda.dy[3], 255);
}

// Reader errors for whole tables, fall directions and shapes, without text positions because the
// JSON is already parsed. An error deep inside, such as an unknown operation in a routine, comes
// out with its own message and no path to where it stood.
TEST(CasaTabelas, MensagensDoLeitor) {
  const std::pair<const char*, const char*> tabelas[] = {
      {R"(5)", "invalid type: integer `5`, expected struct TabelasCasa"},
      {R"({})", "missing field `formas`"},
      {R"({"formas": {}, "patches": []})", "missing field `rotinas`"},
      {R"({"formas": {}, "rotinas": {}})", "missing field `patches`"},
      {R"([{}, {}])", "invalid length 2, expected struct TabelasCasa with 4 elements"},
      {R"([{}, {}, [], {"dx": [0, 0, 0, 0], "dy": [0, 0, 0, 0]}, 1])",
       "invalid length 5, expected fewer elements in array"},
      {R"({"formas": [], "rotinas": {}, "patches": []})", "invalid type: sequence, expected a map"},
      {R"({"formas": {}, "rotinas": {}, "patches": {}})", "invalid type: map, expected a sequence"},
      {R"({"formas": {}, "rotinas": {}, "patches": [5]})",
       "invalid type: integer `5`, expected a sequence"},
      {R"({"formas": {}, "rotinas": {"r": [{"op": "nada"}]}, "patches": []})",
       "unknown variant `nada`, expected one of `preencher`, `celula`, `sortear`, `moldura`, "
       "`trocar`, `forma`, `ladrilhos`, `queda`, `rotina`"},
      {R"({"formas": {}, "rotinas": {}, "patches": [], "direcoes_queda": {"dx": [0, 1, 0, 255, 0], "dy": [0, 0, 0, 0]}})",
       "invalid length 5, expected fewer elements in array"},
      {R"({"formas": {}, "rotinas": {}, "patches": [], "direcoes_queda": {"dx": [0, 1, 0], "dy": [0, 0, 0, 0]}})",
       "invalid length 3, expected an array of length 4"},
      {R"({"formas": {}, "rotinas": {}, "patches": [], "direcoes_queda": {"dx": [0, 1, 0, 256], "dy": [0, 0, 0, 0]}})",
       "invalid value: integer `256`, expected u8"},
      {R"({"formas": {}, "rotinas": {}, "patches": [], "direcoes_queda": {"dx": [0, 1, 0, 0]}})",
       "missing field `dy`"},
      {R"({"formas": {}, "rotinas": {}, "patches": [], "direcoes_queda": [[0, 1, 0, 0]]})",
       "invalid length 1, expected struct DirecoesQueda with 2 elements"},
      {R"({"formas": {}, "rotinas": {}, "patches": [], "direcoes_queda": 7})",
       "invalid type: integer `7`, expected struct DirecoesQueda"},
  };
  for (const auto& [texto, erro] : tabelas)
    EXPECT_EQ(erro_de(TabelasCasa::ler_json(js(texto))), erro) << texto;

  // For a list that is too short, the length given is the index of the missing required value. [3]
  // lacks index 1 and says 1, while [3, 3] says 3: index 2, `transparente`, has a default, so the
  // first real gap is the cells at index 3.
  const std::pair<const char*, const char*> formas[] = {
      {R"([3, 3])", "invalid length 3, expected struct Forma with 4 elements"},
      {R"([3])", "invalid length 1, expected struct Forma with 4 elements"},
      {R"([3, 3, true])", "invalid length 3, expected struct Forma with 4 elements"},
      {R"([3, 3, true, [], 1])", "invalid length 5, expected fewer elements in array"},
      {R"(["3", 3])", "invalid type: string \"3\", expected i32"},
      {R"({"largura": 3, "altura": 3})", "missing field `celulas`"},
      {R"({"altura": 3, "celulas": []})", "missing field `largura`"},
      {R"({"largura": 1, "altura": 1, "transparente": 1, "celulas": [0]})",
       "invalid type: integer `1`, expected a boolean"},
      {R"({"largura": 1, "altura": 1, "celulas": [-1]})",
       "invalid value: integer `-1`, expected u8"},
      {R"({"largura": 2147483648, "altura": 1, "celulas": []})",
       "invalid value: integer `2147483648`, expected i32"},
      {R"("forma")", "invalid type: string \"forma\", expected struct Forma"},
  };
  for (const auto& [texto, erro] : formas)
    EXPECT_EQ(erro_de(Forma::ler_json(js(texto))), erro) << texto;

  // The default helps only when the list ends early. With three values the third is still read as
  // `transparente`, so cells put in that place fail as a sequence where a boolean was wanted.
  auto f = Forma::ler_json(js(R"([2, 1, [1, 2]])"));
  EXPECT_EQ(erro_de(f), "invalid type: sequence, expected a boolean");
  auto g = Forma::ler_json(js(R"([2, 1, true, [0, 2]])"));
  ASSERT_TRUE(g.has_value()) << g.error();
  EXPECT_TRUE(g->transparente);
}

// Compares the plain text reader with the one for the built-in copy. The latter puts "casa.json: "
// in front of the message and also runs the check, which is why tables that read well can still
// fail on the number of patches.
TEST(CasaTabelas, TextoDaCopiaEmbutida) {
  EXPECT_EQ(erro_de(TabelasCasa::ler_texto(
                R"({"formas": {}, "formas": {}, "rotinas": {}, "patches": []})")),
            "duplicate field `formas` at line 1 column 23");
  // A missing field is known only when the object closes, so the position is that of the last
  // brace, column 14 of the second line.
  EXPECT_EQ(erro_de(TabelasCasa::ler_texto("{\"formas\": {},\n\"rotinas\": {}}")),
            "missing field `patches` at line 2 column 14");
  EXPECT_EQ(erro_de(casa::ler_padrao("{\"formas\": {},\n\"rotinas\": {}}")),
            "casa.json: missing field `patches` at line 2 column 14");
  EXPECT_EQ(erro_de(casa::ler_padrao(R"({"formas": {}, "rotinas": {}, "patches": []})")),
            "casa.json: expected 38 patches, got 0");
  // A list that is too short is reported at its closing bracket, here column 33.
  EXPECT_EQ(erro_de(DirecoesQueda::ler_texto(R"({"dx": [0, 0, 0, 0], "dy": [0, 0]})")),
            "invalid length 2, expected an array of length 4 at line 1 column 33");
  EXPECT_EQ(erro_de(Forma::ler_texto(R"({"largura": 1, "altura": 1, "celulas": [300]})")),
            "invalid value: integer `300`, expected u8 at line 1 column 43");
}

// ---------------------------------------------------------------------------------------------
// The check

// 38 empty programs, a 5 × 4 shape "s" and a routine "r" that does nothing.
TabelasCasa base() {
  // The result must pass the check as it is, because the cases below blame their error on the
  // single thing they change. The shape has 5 × 4 = 20 cells to match its size.
  TabelasCasa t;
  t.patches.resize(38);
  t.formas["s"] = Forma{5, 4, false, std::vector<std::uint8_t>(20, 7)};
  t.rotinas["r"] = {};
  return t;
}

// Adds one operation to an otherwise valid set of tables. The index is used as given, so it must
// be below 38; it comes back as the patch number in the error.
TabelasCasa com_op(std::size_t patch, std::string_view texto) {
  TabelasCasa t = base();
  t.patches[patch].push_back(op(texto));
  return t;
}

// Routines c1 → c2 → ... → cN, called from patch 0.
TabelasCasa cadeia(int n) {
  // Patch 0 runs at level 0, so routine cK runs at level K. Two-digit numbers keep the names in
  // numeric order when sorted, for the lengths used here.
  TabelasCasa t = base();
  for (int i = 1; i <= n; ++i) {
    auto& r = t.rotinas[fmt::format("c{:02}", i)];
    if (i < n)
      r.push_back(Operacao{Operacao::Rotina{fmt::format("c{:02}", i + 1)}});
    else
      r.push_back(Operacao{Operacao::Queda{5}});
  }
  t.patches[0].push_back(Operacao{Operacao::Rotina{"c01"}});
  return t;
}

// One changed detail per case, with the full message expected. The place comes first in the
// message, a patch by number or a routine by name, except for faults in the tables as a whole and
// in shapes.
TEST(CasaValidar, TabelaDeChecagens) {
  struct Caso {
    const char* nome;
    TabelasCasa tabelas;
    const char* erro;  // nullptr: passes
  };
  // Applies a change to a fresh copy of the valid tables, so no case sees what another one did.
  auto muda = [](auto f) {
    TabelasCasa t = base();
    f(t);
    return t;
  };
  std::vector<Caso> casos;
  casos.push_back({"base", base(), nullptr});
  casos.push_back({"37", muda([](TabelasCasa& t) { t.patches.resize(37); }),
                   "casa.json: expected 38 patches, got 37"});
  casos.push_back({"39", muda([](TabelasCasa& t) { t.patches.resize(39); }),
                   "casa.json: expected 38 patches, got 39"});
  // The size asks for 3 × 3 = 9 cells and the list has 8.
  casos.push_back({"3x3 com 8", muda([](TabelasCasa& t) {
                     t.formas["q"] = Forma{3, 3, false, Bytes(8, 1)};
                   }),
                   "casa.json: shape q: 8 cells for 3 × 3"});
  // Here the cell count does agree, 0 for 0 × 3, and the shape is still refused: a matching
  // product is not enough, the sides must be positive.
  casos.push_back({"largura 0", muda([](TabelasCasa& t) {
                     t.formas["z"] = Forma{0, 3, false, {}};
                   }),
                   "casa.json: shape z: 0 cells for 0 × 3"});
  // The product of two negative sides is 6 and matches the six cells, so this case fails only if
  // the signs are looked at separately.
  casos.push_back({"negativa", muda([](TabelasCasa& t) {
                     t.formas["n"] = Forma{-2, -3, false, Bytes(6, 1)};
                   }),
                   "casa.json: shape n: 6 cells for -2 × -3"});
  casos.push_back({"celula -1", com_op(5, R"(["celula", -1, 7, 1])"),
                   "casa.json: patch 5: cell (-1, 7) outside the map"});
  casos.push_back({"celula 64", com_op(2, R"(["celula", 0, 64, 1])"),
                   "casa.json: patch 2: cell (0, 64) outside the map"});
  // The last column and row, 127 and 63, are on the map; together with the cases just above this
  // fixes the limits.
  casos.push_back({"celula canto", com_op(5, R"(["celula", 127, 63, 1])"), nullptr});
  casos.push_back({"preencher tudo", com_op(0, R"(["preencher", [0, 127], [0, 63], 1])"), nullptr});
  casos.push_back({"preencher 128", com_op(0, R"(["preencher", [0, 128], [0, 63], 1])"),
                   "casa.json: patch 0: rectangle x [0, 128], y [0, 63] outside the 128 × 64 map"});
  // Ranges include both ends, so [5, 4] is empty. The check treats an empty range as an error with
  // the same message as one that leaves the map.
  casos.push_back({"preencher invertido", com_op(0, R"(["preencher", [0, 127], [5, 4], 1])"),
                   "casa.json: patch 0: rectangle x [0, 127], y [5, 4] outside the 128 × 64 map"});
  casos.push_back({"moldura -1",
                   com_op(37, R"(["moldura", [-1, 3], [0, 3], 1, 2, 3, 4, [5, 6, 7, 8]])"),
                   "casa.json: patch 37: rectangle x [-1, 3], y [0, 3] outside the 128 × 64 map"});
  // A 5 × 4 shape at (123, 60) ends at 123 + 4 = 127 and 60 + 3 = 63, the last cell of the map.
  casos.push_back({"forma cabe", com_op(0, R"(["forma", "s", 123, 60])"), nullptr});
  // One column further the shape ends at 128, and the message gives the rectangle it would cover,
  // not the position written in the operation.
  casos.push_back(
      {"forma sai", com_op(0, R"(["forma", "s", 124, 60])"),
       "casa.json: patch 0: rectangle x [124, 128], y [60, 63] outside the 128 × 64 map"});
  // The right edge is 2147483647 + 4 = 2147483651, beyond an i32. The sum has to be made in a
  // wider type, or it would wrap to a negative number and the message would be wrong.
  casos.push_back({"forma longe", com_op(0, R"(["forma", "s", 2147483647, 0])"),
                   "casa.json: patch 0: rectangle x [2147483647, 2147483651], y [0, 3] outside the "
                   "128 × 64 map"});
  casos.push_back({"forma nada", com_op(1, R"(["forma", "nada", 0, 0])"),
                   "casa.json: patch 1: shape nada does not exist"});
  // Shape names are matched by exact case: "s" exists and "S" does not.
  casos.push_back({"forma maiuscula", com_op(1, R"(["forma", "S", 0, 0])"),
                   "casa.json: patch 1: shape S does not exist"});
  casos.push_back(
      {"sortear chance 0", com_op(3, R"(["sortear", [0, 1], [0, 1], 0, 5, 2])"),
       "casa.json: patch 3: sortear with chance or variantes 0 (S(0) divides by zero in "
       "the original)"});
  casos.push_back(
      {"sortear variantes 0", com_op(3, R"(["sortear", [0, 1], [0, 1], 5, 5, 0])"),
       "casa.json: patch 3: sortear with chance or variantes 0 (S(0) divides by zero in "
       "the original)"});
  casos.push_back({"sortear fora", com_op(3, R"(["sortear", [0, 1], [0, 64], 5, 5, 1])"),
                   "casa.json: patch 3: rectangle x [0, 1], y [0, 64] outside the 128 × 64 map"});
  casos.push_back({"trocar 0", com_op(4, R"(["trocar", [0, 1], [0, 1], 0, 1, 2, 3])"),
                   "casa.json: patch 4: trocar with passo_x ≤ 0"});
  casos.push_back({"trocar -3", com_op(4, R"(["trocar", [0, 1], [0, 1], -3, 1, 2, 3])"),
                   "casa.json: patch 4: trocar with passo_x ≤ 0"});
  // A step as wide as the map is the largest accepted. From column 0 the next one would be 128, so
  // it changes a single column.
  casos.push_back(
      {"trocar 128", com_op(4, R"(["trocar", [0, 127], [0, 1], 128, 1, 2, 3])"), nullptr});
  casos.push_back(
      {"trocar 129", com_op(4, R"(["trocar", [0, 127], [0, 1], 129, 1, 2, 3])"),
       "casa.json: patch 4: trocar with passo_x 129 (at most 128, the width of the map)"});
  casos.push_back({"trocar invertido", com_op(4, R"(["trocar", [9, 1], [0, 1], 1, 1, 2, 3])"),
                   "casa.json: patch 4: rectangle x [9, 1], y [0, 1] outside the 128 × 64 map"});
  // Powers of two from 1 up to the width of the map are accepted; 1 and 128 are the two ends of
  // that range.
  for (const int lado : {1, 2, 64, 128})
    casos.push_back(
        {"lado bom",
         com_op(6, fmt::format(R"(["ladrilhos", {}, 1, 0, [1, 2], [3, 4], [5, 6]])", lado)),
         nullptr});
  // Two separate rules are at work: 256 is a power of 2 and fails on size alone. The lowest i32
  // has a single bit set, so a bit test alone would take it for a power of 2 unless the sign is
  // looked at as well.
  const std::pair<int, const char*> lados_ruins[] = {
      {0, "casa.json: patch 6: ladrilhos with side 0 (must be a power of 2)"},
      {3, "casa.json: patch 6: ladrilhos with side 3 (must be a power of 2)"},
      {6, "casa.json: patch 6: ladrilhos with side 6 (must be a power of 2)"},
      {-4, "casa.json: patch 6: ladrilhos with side -4 (must be a power of 2)"},
      {-2147483647 - 1,
       "casa.json: patch 6: ladrilhos with side -2147483648 (must be a power of 2)"},
      {256, "casa.json: patch 6: ladrilhos with side 256 (at most 128, the width of the map)"},
  };
  for (const auto& [lado, erro] : lados_ruins)
    casos.push_back(
        {"lado ruim",
         com_op(6, fmt::format(R"(["ladrilhos", {}, 1, 0, [1, 2], [3, 4], [5, 6]])", lado)), erro});
  // The selector is not limited by the check, although the direction table has four entries; the
  // interpreter tests show what a large value leads to.
  casos.push_back({"queda 255", com_op(7, R"(["queda", 255])"), nullptr});
  casos.push_back({"rotina nada", com_op(8, R"(["rotina", "nada"])"),
                   "casa.json: patch 8: routine nada does not exist"});
  // A routine that nobody calls is checked all the same. Its first operation is fine, so the error
  // also shows that the check goes past the first one.
  casos.push_back({"na rotina", muda([](TabelasCasa& t) {
                     t.rotinas["nunca_chamada"] = {op(R"(["celula", 0, 0, 1])"),
                                                   op(R"(["celula", 128, 0, 1])")};
                   }),
                   "casa.json: routine nunca_chamada: cell (128, 0) outside the map"});
  // Routines are checked before patches.
  casos.push_back({"rotina antes", muda([](TabelasCasa& t) {
                     // Both the patch and the routine are wrong here, and the message must be the
                     // routine's.
                     t.patches[0].push_back(op(R"(["celula", -5, 0, 1])"));
                     t.rotinas["r"].push_back(op(R"(["forma", "x", 0, 0])"));
                   }),
                   "casa.json: routine r: shape x does not exist"});
  casos.push_back({"laco",
                   muda([](TabelasCasa& t) { t.rotinas["a"] = {op(R"(["rotina", "a"])")}; }),
                   "casa.json: routine a: routines nested too deep (loop?)"});
  // The two names alternate from level 1 on: p at 1, q at 2, p again at 3. Level 9, the first one
  // refused, falls on p.
  casos.push_back({"laco de dois", muda([](TabelasCasa& t) {
                     t.rotinas["p"] = {op(R"(["rotina", "q"])")};
                     t.rotinas["q"] = {op(R"(["queda", 1])"), op(R"(["rotina", "p"])")};
                   }),
                   "casa.json: routine p: routines nested too deep (loop?)"});
  // The last routine, c08, stands at level 8, the deepest one allowed.
  casos.push_back({"cadeia de 8", cadeia(8), nullptr});
  // The routine named is the first one past the limit, c09 at level 9. A longer chain therefore
  // gives the same name, as the case of 10 shows.
  casos.push_back(
      {"cadeia de 9", cadeia(9), "casa.json: routine c09: routines nested too deep (loop?)"});
  casos.push_back(
      {"cadeia de 10", cadeia(10), "casa.json: routine c09: routines nested too deep (loop?)"});

  // The name of the case is added to the failure text because many cases share the same loop.
  for (const Caso& c : casos) {
    auto r = casa::validar_programa(c.tabelas);
    if (c.erro)
      EXPECT_EQ(erro_de(r), c.erro) << c.nome;
    else
      EXPECT_TRUE(r.has_value()) << c.nome << ": " << erro_de(r);
  }
}

// Follows the level as it is passed in. A start at level L puts c10 at L plus its distance from
// the start, and the call fails once that exceeds 8. From c01 at -1, c10 lands on 8 and passes;
// from c01 at 0 it lands on 9 and fails.
TEST(CasaValidar, AninhamentoPorNivel) {
  const TabelasCasa t = cadeia(10);
  EXPECT_TRUE(casa::verificar_aninhamento(t, "c01", -1).has_value());
  EXPECT_EQ(erro_de(casa::verificar_aninhamento(t, "c01", 0)),
            "routine c10: routines nested too deep (loop?)");
  EXPECT_EQ(erro_de(casa::verificar_aninhamento(t, "c03", 2)),
            "routine c10: routines nested too deep (loop?)");
  // From c04 at level 2, c10 is six calls further, at level 8; starting one routine earlier, as
  // above, makes it 9.
  EXPECT_TRUE(casa::verificar_aninhamento(t, "c04", 2).has_value());
  // A missing routine is not an error for this function, which looks at depth alone. The level is
  // still tested for the name itself, so 9 is refused.
  EXPECT_TRUE(casa::verificar_aninhamento(t, "nenhuma", 8).has_value());
  EXPECT_EQ(erro_de(casa::verificar_aninhamento(t, "nenhuma", 9)),
            "routine nenhuma: routines nested too deep (loop?)");
}

// The check and the interpreter hold routines to one limit: what the check accepts runs.
TEST(CasaValidar, ChecagemEInterpretadorConcordam) {
  // Goes from below the limit to well past it, so a limit moved by one on either side breaks the
  // agreement at 8 or 9.
  for (int n = 1; n <= 11; ++n) {
    const TabelasCasa t = cadeia(n);
    Grade g = grade_nova();
    std::uint8_t queda = 0;
    std::uint16_t palavra = 1;
    const bool aceita = casa::validar_programa(t).has_value();
    // Runs the program even when the check has refused it; that is the point of the comparison.
    const auto roda = casa::executar_programa(t, t.patches[0], g, queda, palavra);
    EXPECT_EQ(aceita, roda.has_value()) << n;
    EXPECT_EQ(aceita, n <= 8) << n;
    if (!roda) {
      // The interpreter's text is shorter than the check's: it names no routine.
      EXPECT_EQ(roda.error(), "routines nested too deep") << n;
    }
    // The last routine sets 5. When the chain is cut short that operation is never reached and the
    // selector keeps its starting 0.
    EXPECT_EQ(queda, roda ? 5 : 0) << n;
  }
}

// Wide fans and long chains of routines neither hang nor overflow the check, and a program that
// would take too long is refused before it runs.
TEST(CasaValidar, RotinasEmLeque) {
  // Eight routines of 1000 entries each, with every entry but those of the last calling the next.
  // Expanded in full, l0 would paint 1000 to the 8th power cells, which no walk could finish and
  // no 64-bit sum could hold. The check has to work out the cost once per routine and stop the sum
  // at a limit.
  TabelasCasa t = base();
  for (int i = 0; i < 8; ++i) {
    auto& r = t.rotinas[fmt::format("l{}", i)];
    for (int k = 0; k < 1000; ++k)
      r.push_back(i < 7 ? Operacao{Operacao::Rotina{fmt::format("l{}", i + 1)}}
                        : Operacao{Operacao::Celula{0, 0, 1}});
  }
  EXPECT_TRUE(casa::validar_programa(t).has_value());  // called by no program
  // l6 calls l7 1000 times and l7 paints 1000 cells, so this patch costs 1,000,000 cell steps,
  // just under the bound of 1,048,576.
  t.patches[9].push_back(Operacao{Operacao::Rotina{"l6"}});
  EXPECT_TRUE(casa::validar_programa(t).has_value()) << "1000 × 1000 cells";
  // Calling l5 as well adds 1000 times as much. The cost belongs to the patch that makes the
  // calls; the same routines were accepted while no patch reached them.
  t.patches[9].push_back(Operacao{Operacao::Rotina{"l5"}});
  EXPECT_EQ(erro_de(casa::validar_programa(t)),
            "casa.json: patch 9: program too long (more than 1048576 cell steps)");

  // A chain of 100,000 links would use up the stack if it were followed to its end by recursion.
  // The walk starts with f000000 at level 1, so it must give up at f000008, on level 9.
  TabelasCasa fundo = base();
  for (int i = 0; i < 100000; ++i)
    fundo.rotinas[fmt::format("f{:06}", i)] = {
        i + 1 < 100000 ? Operacao{Operacao::Rotina{fmt::format("f{:06}", i + 1)}}
                       : Operacao{Operacao::Queda{1}}};
  EXPECT_EQ(erro_de(casa::validar_programa(fundo)),
            "casa.json: routine f000008: routines nested too deep (loop?)");
}

TEST(CasaValidar, OrcamentoDeUmaOperacao) {
  // 130 full-grid tilings in one patch: over the bound although each operation is fine.
  TabelasCasa t = base();
  // One tiling covers 128 × 64 = 8192 cells, so 130 of them cost 1,064,960 steps against a bound
  // of 1,048,576.
  for (int i = 0; i < 130; ++i)
    t.patches[0].push_back(op(R"(["ladrilhos", 16, 1, 0, [1, 2], [3, 4], [5, 6]])"));
  EXPECT_EQ(erro_de(casa::validar_programa(t)),
            "casa.json: patch 0: program too long (more than 1048576 cell steps)");
  // With 100 tilings the cost falls to 819,200 and the same patch passes.
  t.patches[0].resize(100);
  EXPECT_TRUE(casa::validar_programa(t).has_value());
}

// ---------------------------------------------------------------------------------------------
// The interpreter

struct Execucao {
  // What a program reads and changes while it runs. It stays with the test between runs, so a
  // second program continues from the grid, selector and word the first one left.
  Grade grade = grade_nova();
  std::uint8_t queda = 0;
  // State of the random generator. Tests compare it with this starting value to show that an
  // operation made no draw.
  std::uint16_t palavra = 0x1234;
};

// Runs a list of operations as if it were a patch, with the state taken from e and changed in
// place. The level can be set to start the program as though it were already nested.
engine::Resultado<void> rodar(Execucao& e, const TabelasCasa& t, std::vector<Operacao> programa,
                              std::int32_t nivel = 0) {
  return casa::executar_programa(t, programa, e.grade, e.queda, e.palavra, nivel);
}

// Gives the word after n draws. The parameter is a copy, so the caller's word does not move;
// comparing the result with the word after a run counts the draws without looking at the values.
std::uint16_t passos(std::uint16_t palavra, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) engine::rules::rng::avancar_srand1(palavra);
  return palavra;
}

TEST(CasaExecutar, ProgramaVazioNaoMudaNada) {
  Execucao e;
  e.grade = grade_nova(9);
  e.queda = 3;
  ASSERT_TRUE(rodar(e, base(), {}).has_value());
  EXPECT_EQ(e.grade, grade_nova(9));
  EXPECT_EQ(e.queda, 3);
  EXPECT_EQ(e.palavra, 0x1234);
  // The level is tested before the program is looked at: even an empty one is refused at 9.
  EXPECT_EQ(erro_de(rodar(e, base(), {}, 9)), "routines nested too deep");
}

// The number and order of draws are part of the result, since later operations use the same word.
// One draw decides whether a cell is set, and a set cell takes a second one for its value.
TEST(CasaExecutar, SortearContaOsSorteios) {
  {  // chance 1: every cell set, two draws per cell
    Execucao e;
    ASSERT_TRUE(rodar(e, base(), {op(R"(["sortear", [3, 12], [5, 9], 1, 200, 7])")}).has_value());
    // The rectangle has 10 columns and 5 rows, so 50 cells and 100 draws.
    EXPECT_EQ(e.palavra, passos(0x1234, 2 * 50));
    for (std::int32_t x = 0; x < 128; ++x)
      for (std::int32_t y = 0; y < 64; ++y) {
        const bool dentro = x >= 3 && x <= 12 && y >= 5 && y <= 9;
        // The value is base plus a draw below variantes, here 200 to 206, and cells outside the
        // rectangle must still be 0.
        if (dentro)
          EXPECT_TRUE(em(e.grade, x, y) >= 200 && em(e.grade, x, y) < 207) << x << "," << y;
        else
          ASSERT_EQ(em(e.grade, x, y), 0) << x << "," << y;
      }
  }
  {  // chance 2, variantes 1: a draw per cell and one more per cell set, which becomes base
    Execucao e;
    // With one variant the second draw can only give 0, but it is still made. Leaving it out would
    // not change these cells, yet it would shift the sequence for what follows.
    ASSERT_TRUE(rodar(e, base(), {op(R"(["sortear", [0, 127], [0, 63], 2, 77, 1])")}).has_value());
    std::size_t postas = 0;
    for (std::uint8_t c : e.grade.dados()) {
      ASSERT_TRUE(c == 0 || c == 77);
      postas += c == 77;
    }
    // Half of the 8192 cells would be 4096. The bounds are wide enough for an uneven sequence but
    // rule out a chance that is ignored or inverted.
    EXPECT_GT(postas, 3000u);
    EXPECT_LT(postas, 5200u);
    // One draw for each of the 8192 cells, plus one for each cell that was set.
    EXPECT_EQ(e.palavra, passos(0x1234, 8192 + postas));
  }
  {  // draws in order: x outer, y inner; r = 0 picks the cell, then t
    Execucao e;
    // A small model of the operation using its own copy of the word. If the loops were swapped, or
    // the value drawn before the decision, the grids or the words would differ.
    std::uint16_t w = e.palavra;
    Grade esperada = grade_nova();
    for (std::int32_t x = 10; x <= 20; ++x)
      for (std::int32_t y = 30; y <= 33; ++y)
        if (engine::rules::rng::SRand1(w, 3) == 0)
          esperada.escrever(x, y, static_cast<std::uint8_t>(50 + engine::rules::rng::SRand1(w, 4)));
    ASSERT_TRUE(rodar(e, base(), {op(R"(["sortear", [10, 20], [30, 33], 3, 50, 4])")}).has_value());
    EXPECT_EQ(e.grade, esperada);
    EXPECT_EQ(e.palavra, w);
  }
}

TEST(CasaExecutar, SortearDaVoltaEContinua) {
  Execucao e;
  e.grade = grade_nova(100);
  // Values 250 to 259 do not fit in a u8, so they wrap: 256 becomes 0 and 259 becomes 3. The old
  // value 100 must be gone, because a chance of 1 sets each cell.
  ASSERT_TRUE(rodar(e, base(), {op(R"(["sortear", [0, 127], [0, 63], 1, 250, 10])")}).has_value());
  std::set<int> vistos(e.grade.dados().begin(), e.grade.dados().end());
  EXPECT_EQ(vistos, (std::set<int>{250, 251, 252, 253, 254, 255, 0, 1, 2, 3}));

  // Two in a row continue one sequence; the cells depend only on the word at the start.
  const Operacao a = op(R"(["sortear", [0, 50], [0, 40], 7, 10, 3])");
  const Operacao b = op(R"(["sortear", [60, 100], [10, 50], 5, 20, 6])");
  Execucao juntas;
  ASSERT_TRUE(rodar(juntas, base(), {a, b}).has_value());
  Execucao separadas;
  ASSERT_TRUE(rodar(separadas, base(), {a}).has_value());
  // Runs the second operation alone on an empty grid, with the word the first one left. It must
  // finish with the same word, which shows that the number of draws does not depend on what is on
  // the grid.
  Execucao so_b;
  so_b.palavra = separadas.palavra;
  ASSERT_TRUE(rodar(separadas, base(), {b}).has_value());
  ASSERT_TRUE(rodar(so_b, base(), {b}).has_value());
  // Running both in one program or in two gives the same grid and word, so nothing is reset
  // between programs.
  EXPECT_EQ(juntas.grade, separadas.grade);
  EXPECT_EQ(juntas.palavra, separadas.palavra);
  EXPECT_EQ(so_b.palavra, separadas.palavra);

  // An empty rectangle draws nothing.
  Execucao vazia;
  // The check would refuse this range, but the interpreter accepts it and finds no cell to visit.
  ASSERT_TRUE(rodar(vazia, base(), {op(R"(["sortear", [5, 4], [0, 63], 1, 1, 1])")}).has_value());
  EXPECT_EQ(vazia.palavra, 0x1234);
  EXPECT_EQ(vazia.grade, grade_nova());
}

// The frame is drawn so that later writes win: the top and bottom rows, then the columns, then the
// corners. Narrow frames show that order, because there several parts fall on the same cell.
TEST(CasaExecutar, Moldura) {
  struct Caso {
    const char* op;
    // Chosen cells and the values they must hold; a 0 marks a cell inside or beyond the frame that
    // was not painted.
    std::vector<std::tuple<int, int, int>> celulas;  // x, y, value
  };
  const Caso casos[] = {
      {R"(["moldura", [2, 6], [3, 8], 11, 12, 13, 14, [21, 22, 23, 24]])",
       {{4, 3, 11},
        {4, 8, 12},
        {2, 5, 13},
        {6, 5, 14},
        {2, 3, 21},
        {6, 3, 22},
        {2, 8, 23},
        {6, 8, 24},
        {4, 5, 0},
        {7, 5, 0},
        {4, 9, 0}}},
      // One column: x2 between the corners, then cantos[1] on top and cantos[3] at the bottom.
      {R"(["moldura", [5, 5], [3, 8], 11, 12, 13, 14, [21, 22, 23, 24]])",
       {{5, 3, 22}, {5, 4, 14}, {5, 7, 14}, {5, 8, 24}, {4, 5, 0}, {6, 5, 0}}},
      // One row: y2 between the corners, cantos[2] on the left and cantos[3] on the right.
      {R"(["moldura", [2, 6], [7, 7], 11, 12, 13, 14, [21, 22, 23, 24]])",
       {{2, 7, 23}, {3, 7, 12}, {5, 7, 12}, {6, 7, 24}, {4, 6, 0}, {4, 8, 0}}},
  };
  for (const Caso& c : casos) {
    Execucao e;
    ASSERT_TRUE(rodar(e, base(), {op(c.op)}).has_value()) << c.op;
    // In the first case the corners come out as 21 top left, 22 top right, 23 bottom left and 24
    // bottom right, which gives the order of `cantos`.
    for (const auto& [x, y, v] : c.celulas)
      EXPECT_EQ(em(e.grade, x, y), v) << c.op << " " << x << "," << y;
    EXPECT_EQ(e.palavra, 0x1234);
  }
}

// On each column it visits the operation compares the cell with `se`, then writes `entao` on a
// match and `senao` otherwise. No visited cell keeps its value unless the new one is equal.
TEST(CasaExecutar, Trocar) {
  Execucao e;
  e.grade = grade_nova(98);
  // One cell on a visited column that does not match 98, so that the other branch is used too.
  e.grade.escrever(8, 3, 40);
  ASSERT_TRUE(
      rodar(e, base(), {op(R"(["trocar", [0, 20], [2, 4], 8, 98, 102, 103])")}).has_value());
  for (std::int32_t x = 0; x <= 21; ++x)
    for (std::int32_t y = 0; y <= 6; ++y) {
      std::uint8_t esperado = 98;
      // Starting at 0 with a step of 8, the columns up to 20 are 0, 8 and 16; the next one, 24, is
      // past the end.
      if ((x == 0 || x == 8 || x == 16) && y >= 2 && y <= 4) esperado = 102;
      if (x == 8 && y == 3) esperado = 103;
      EXPECT_EQ(em(e.grade, x, y), esperado) << x << "," << y;
    }

  // A step wider than the range changes x[0] only; a `se` that matches nothing writes senao.
  Execucao f;
  f.grade = grade_nova(5);
  // The step starts from the first column of the range, not from a multiple of itself: 10 is
  // visited, and 60 is already beyond 20.
  ASSERT_TRUE(rodar(f, base(), {op(R"(["trocar", [10, 20], [0, 63], 50, 99, 1, 2])")}).has_value());
  for (std::int32_t x = 0; x < 128; ++x)
    for (std::int32_t y = 0; y < 64; ++y) ASSERT_EQ(em(f.grade, x, y), x == 10 ? 2 : 5);
}

TEST(CasaExecutar, FormaTransparenteOuNao) {
  TabelasCasa t = base();
  // The cells go row by row from the top: 0 4 5, then 6 0 7. Each row has one 0, in a different
  // column, so a mix-up of rows and columns would show.
  t.formas["c"] = Forma{3, 2, true, {0, 4, 5, 6, 0, 7}};
  Execucao e;
  e.grade = grade_nova(9);
  ASSERT_TRUE(rodar(e, t, {op(R"(["forma", "c", 10, 20])")}).has_value());
  // In a transparent shape a 0 leaves the grid as it was, so the two such positions keep the
  // background 9.
  EXPECT_EQ(em(e.grade, 10, 20), 9);
  EXPECT_EQ(em(e.grade, 11, 20), 4);
  EXPECT_EQ(em(e.grade, 12, 20), 5);
  EXPECT_EQ(em(e.grade, 10, 21), 6);
  EXPECT_EQ(em(e.grade, 11, 21), 9);
  EXPECT_EQ(em(e.grade, 12, 21), 7);
  EXPECT_EQ(em(e.grade, 13, 20), 9);

  // The same shape drawn again in the same place, now opaque, writes its zeros over the cells that
  // were spared before.
  t.formas["c"].transparente = false;
  ASSERT_TRUE(rodar(e, t, {op(R"(["forma", "c", 10, 20])")}).has_value());
  EXPECT_EQ(em(e.grade, 10, 20), 0);
  EXPECT_EQ(em(e.grade, 11, 21), 0);
  EXPECT_EQ(em(e.grade, 12, 21), 7);
}

// The grid is divided into squares of the given side, and a square is even or odd by the sum of
// its column and row numbers. The first row and first column of a square are the joints, and where
// they meet is the crossing. Each pair in the operation gives the even square's value first.
TEST(CasaExecutar, Ladrilhos) {
  Execucao e;
  ASSERT_TRUE(rodar(e, base(), {op(R"(["ladrilhos", 16, 1, 0, [97, 96], [95, 94], [92, 93]])")})
                  .has_value());
  // Cell (17, 17) is in square (1, 1), whose sum is even, and it lies off the joints, so it takes
  // `par`, 1. Cell (112, 48) starts square (7, 3), with the even sum 10, and takes the first
  // crossing value, 92.
  const std::tuple<int, int, int> casos[] = {{0, 0, 92},  {16, 0, 93},  {1, 0, 97},    {17, 0, 96},
                                             {16, 1, 94}, {0, 1, 95},   {1, 1, 1},     {17, 1, 0},
                                             {17, 17, 1}, {127, 63, 1}, {112, 48, 92}, {32, 0, 92}};
  for (const auto& [x, y, v] : casos) EXPECT_EQ(em(e.grade, x, y), v) << x << "," << y;

  Execucao um;
  // With a side of 1 each cell is a square of its own and also its crossing. The tile and joint
  // values never appear, and what remains is a chessboard of 92 and 93.
  ASSERT_TRUE(rodar(um, base(), {op(R"(["ladrilhos", 1, 1, 0, [97, 96], [95, 94], [92, 93]])")})
                  .has_value());
  for (std::int32_t x = 0; x < 128; ++x)
    for (std::int32_t y = 0; y < 64; ++y) ASSERT_EQ(em(um.grade, x, y), (x + y) % 2 ? 93 : 92);
}

TEST(CasaExecutar, QuedaERotinas) {
  TabelasCasa t = base();
  t.rotinas["dois"] = {op(R"(["celula", 1, 1, 8])"), op(R"(["queda", 2])")};
  Execucao e;
  // The selector set inside the routine replaces the one set before the call: routines share the
  // state of their caller and the last value stays.
  ASSERT_TRUE(rodar(e, t, {op(R"(["queda", 1])"), op(R"(["rotina", "dois"])")}).has_value());
  EXPECT_EQ(e.queda, 2);
  EXPECT_EQ(em(e.grade, 1, 1), 8);

  // The value is kept as it was written, 200, with no limit applied when it is stored.
  ASSERT_TRUE(rodar(e, t, {op(R"(["queda", 200])")}).has_value());
  EXPECT_EQ(e.queda, 200);
  const DirecoesQueda d;
  // Selector 200 lies past the four entries and gives the last pair, (255, 0). The limit is
  // applied when the direction is looked up.
  EXPECT_EQ(casa::passo_de_queda(d, e.queda), (std::array<std::uint8_t, 2>{255, 0}));
  EXPECT_EQ(casa::passo_de_queda(d, 0), (std::array<std::uint8_t, 2>{0, 255}));
  EXPECT_EQ(casa::passo_de_queda(d, 2), (std::array<std::uint8_t, 2>{0, 1}));

  // A missing name stops the program where it stands, without a context.
  Execucao f;
  const auto r = rodar(
      f, t,
      {op(R"(["celula", 0, 0, 4])"), op(R"(["rotina", "nada"])"), op(R"(["celula", 0, 1, 4])")});
  // The message has no patch number or file name, since those are added by the check and the
  // interpreter knows neither.
  EXPECT_EQ(erro_de(r), "routine nada does not exist");
  // What was painted before the error stays, and the operation after it is not run. A failed
  // program therefore leaves its state half changed.
  EXPECT_EQ(em(f.grade, 0, 0), 4);
  EXPECT_EQ(em(f.grade, 0, 1), 0);
  EXPECT_EQ(erro_de(rodar(f, t, {op(R"(["forma", "nada", 0, 0])")})), "shape nada does not exist");
}

// Programs that skipped the check: writes off the grid are dropped and nothing divides by zero.
TEST(CasaExecutar, SemChecagemNadaQuebra) {
  TabelasCasa t = base();
  t.formas["s"] = Forma{2, 2, false, {1, 2, 3, 4}};
  // A shape with 2 cells where its size needs 9; it is used further down to show that drawing it
  // is refused.
  t.formas["torta"] = Forma{3, 3, false, {1, 2}};
  Execucao e;
  // The ranges reach both ends of an i32, where adding a width or a step in 32 bits would
  // overflow. Each operation must clip to the grid and still paint the part that lies on it.
  ASSERT_TRUE(rodar(e, t,
                    {op(R"(["celula", 200, 5, 1])"), op(R"(["celula", -1, 0, 1])"),
                     op(R"(["celula", 0, 64, 1])"), op(R"(["forma", "s", 127, 63])"),
                     op(R"(["forma", "s", -2147483648, 2147483647])"),
                     op(R"(["preencher", [120, 2147483647], [-2147483648, 1], 6])"),
                     op(R"(["moldura", [-5, 130], [62, 70], 1, 2, 3, 4, [5, 6, 7, 8]])"),
                     op(R"(["trocar", [-2147483648, 2147483647], [60, 63], 100, 0, 9, 9])")})
                  .has_value());
  // Just the top left cell of this 2 × 2 shape is on the map; the other three fall outside and are
  // dropped.
  EXPECT_EQ(em(e.grade, 127, 63), 1);
  // The fill is cut to columns 120 to 127 and rows 0 and 1, and column 119 stays empty.
  EXPECT_EQ(em(e.grade, 120, 0), 6);
  EXPECT_EQ(em(e.grade, 127, 1), 6);
  EXPECT_EQ(em(e.grade, 119, 0), 0);
  EXPECT_EQ(em(e.grade, 0, 62), 1);  // row y[0] of the frame
  EXPECT_EQ(em(e.grade, 64, 62), 1);
  EXPECT_EQ(em(e.grade, 0, 63), 0);  // untouched
  // Columns -2147483648 + 100k on the map: the first is 52.
  EXPECT_EQ(em(e.grade, 52, 60), 9);
  EXPECT_EQ(em(e.grade, 51, 60), 0);
  EXPECT_EQ(em(e.grade, 52, 59), 0);

  // Some faults cannot be handled by clipping and stop the operation with the check's wording, but
  // without the file and patch in front. A sortear that leaves the map is among them, although the
  // fills and frames above are clipped.
  const std::pair<const char*, const char*> recusas[] = {
      {R"(["sortear", [0, 1], [0, 1], 0, 0, 1])",
       "sortear with chance or variantes 0 (S(0) divides by zero in the original)"},
      {R"(["sortear", [0, 1], [0, 1], 1, 0, 0])",
       "sortear with chance or variantes 0 (S(0) divides by zero in the original)"},
      {R"(["sortear", [0, 2147483647], [0, 1], 1, 0, 1])",
       "rectangle x [0, 2147483647], y [0, 1] outside the 128 × 64 map"},
      {R"(["trocar", [0, 1], [0, 1], 0, 1, 2, 3])", "trocar with passo_x ≤ 0"},
      {R"(["ladrilhos", 0, 1, 0, [1, 2], [3, 4], [5, 6]])",
       "ladrilhos with side 0 (must be a power of 2)"},
      {R"(["forma", "torta", 0, 0])", "shape torta: 2 cells for 3 × 3"},
  };
  for (const auto& [texto, erro] : recusas) {
    Execucao f;
    EXPECT_EQ(erro_de(rodar(f, t, {op(texto)})), erro) << texto;
    // The refusal comes before the first draw, so the random sequence is not moved by an operation
    // that did nothing.
    EXPECT_EQ(f.palavra, 0x1234) << texto;
  }
}

// ---------------------------------------------------------------------------------------------
// The shipped file and its built-in copy

std::string arquivo_casa() {
  // Reads the file as it is shipped with the program. An empty text marks the test as failed and
  // is still returned, so the caller's own checks will fail as well.
  std::string texto = fixture::dado_distribuido("casa.json");
  EXPECT_FALSE(texto.empty());
  return texto;
}

// The built-in copy and the shipped file must be equal byte for byte, so changing one means
// updating the other. Three ways of reading them must then give the same tables: through parsed
// JSON, through the built-in default and straight from the text.
TEST(CasaPadrao, CopiaEmbutidaEhOArquivo) {
  const std::string texto = arquivo_casa();
  EXPECT_EQ(engine::embutido::casa_json, texto);
  auto lido = TabelasCasa::ler_json(js(texto));
  ASSERT_TRUE(lido.has_value()) << lido.error();
  EXPECT_TRUE(casa::validar_programa(*lido).has_value());
  const TabelasCasa padrao = TabelasCasa::padrao();
  EXPECT_EQ(padrao, *lido);
  auto direto = casa::ler_padrao(texto);
  ASSERT_TRUE(direto.has_value()) << direto.error();
  EXPECT_EQ(*direto, padrao);
}

// Keeps the shipped names, shape sizes and routine lengths fixed, so a shape or routine that is
// lost, renamed or cut short is noticed here before the drawings are compared.
TEST(CasaPadrao, Conteudo) {
  const TabelasCasa t = TabelasCasa::padrao();
  EXPECT_EQ(t.direcoes_queda, DirecoesQueda{});
  const std::tuple<const char*, int, int, bool> formas[] = {{"tomada_v", 5, 4, false},
                                                            {"tomada_h", 4, 5, false},
                                                            {"botao", 5, 5, false},
                                                            {"moeda", 3, 3, false},
                                                            {"clipe", 3, 3, true}};
  ASSERT_EQ(t.formas.size(), 5u);
  // A missing name makes `at` throw, which ends the test at that point.
  for (const auto& [nome, l, a, transparente] : formas) {
    const Forma& f = t.formas.at(nome);
    EXPECT_EQ(f.largura, l) << nome;
    EXPECT_EQ(f.altura, a) << nome;
    EXPECT_EQ(f.transparente, transparente) << nome;
  }
  // The clip is the one transparent shape, and its first and last cells are 0, so these two
  // corners show the background.
  EXPECT_EQ(t.formas.at("clipe").celulas.front(), 0);
  EXPECT_EQ(t.formas.at("clipe").celulas.back(), 0);
  const std::pair<const char*, std::size_t> rotinas[] = {{"ladrilhos", 2},
                                                         {"carpete_esq", 11},
                                                         {"carpete_dir", 11},
                                                         {"parede_cozinha", 18},
                                                         {"pia", 20}};
  ASSERT_EQ(t.rotinas.size(), 5u);
  for (const auto& [nome, n] : rotinas) EXPECT_EQ(t.rotinas.at(nome).size(), n) << nome;
  ASSERT_EQ(t.patches.size(), 38u);
}

// Every house patch paints all of its cells, the same seed gives the same bytes, and each leaves
// the fall selector of its room.
TEST(CasaPadrao, OsTrintaEOitoProgramas) {
  const TabelasCasa t = TabelasCasa::padrao();
  // The expected selector for each patch. The default branch gives 3 to patches 20 to 31 and 2 to
  // the rest not listed: 0, 1, 9, 16, 32, 36 and 37.
  auto queda_de = [](std::size_t n) -> int {
    switch (n) {
      case 2:
      case 3:
      case 17:
      case 18:
      case 19:
      case 33:
      case 34:
      case 35:
        return 0;
      case 4:
      case 5:
      case 6:
      case 7:
      case 8:
      case 10:
      case 11:
      case 12:
      case 13:
      case 14:
      case 15:
        return 1;
      default:
        return n >= 20 && n <= 31 ? 3 : 2;
    }
  };
  for (std::size_t n = 0; n < 38; ++n) {
    // Two different seeds, so that full coverage does not depend on one lucky sequence of draws.
    for (const std::uint16_t semente : {std::uint16_t{0x1234}, std::uint16_t{0xBEEF}}) {
      Execucao a;
      // 0xEE marks cells that were not painted. This works as long as no shipped program uses that
      // value itself.
      a.grade = grade_nova(0xEE);
      a.palavra = semente;
      // The copy has to be taken before either run, so that both start from the same grid,
      // selector and word.
      Execucao b = a;
      ASSERT_TRUE(rodar(a, t, t.patches[n]).has_value()) << n;
      ASSERT_TRUE(rodar(b, t, t.patches[n]).has_value()) << n;
      EXPECT_EQ(a.grade, b.grade) << n;
      EXPECT_EQ(a.palavra, b.palavra) << n;
      EXPECT_EQ(a.queda, queda_de(n)) << n;
      for (std::uint8_t c : a.grade.dados()) ASSERT_NE(c, 0xEE) << "patch " << n << " left a cell";
    }
  }
  // The kitchen: wall on top, floor below, the sink's basins and the outlets' live slots.
  Execucao cozinha;
  // Spot checks on patch 0, run on a grid of zeros. They pin real positions in the drawing, so
  // they must be updated when the kitchen in casa.json changes.
  ASSERT_TRUE(rodar(cozinha, t, t.patches[0]).has_value());
  EXPECT_EQ(cozinha.queda, 2);
  EXPECT_EQ(em(cozinha.grade, 1, 1), 98);
  EXPECT_EQ(em(cozinha.grade, 8, 1), 102);
  EXPECT_EQ(em(cozinha.grade, 8, 8), 103);
  EXPECT_EQ(em(cozinha.grade, 1, 23), 104);
  EXPECT_EQ(em(cozinha.grade, 1, 30), 0);
  EXPECT_EQ(em(cozinha.grade, 50, 45), 193);
  EXPECT_EQ(em(cozinha.grade, 39, 5), 118);
  // Carpets draw their specks from the word, so two seeds differ there.
  Execucao c1;
  Execucao c2;
  c2.palavra = 0xBEEF;
  ASSERT_TRUE(rodar(c1, t, t.patches[4]).has_value());
  ASSERT_TRUE(rodar(c2, t, t.patches[4]).has_value());
  EXPECT_NE(c1.grade, c2.grade);
  // The grids could differ for other reasons, but a word that has moved shows that draws were
  // really made.
  EXPECT_NE(c1.palavra, 0x1234);
}

// ---------------------------------------------------------------------------------------------
// Loading through the data-file loader

engine::recursos::Recursos hub(const fixture::Instalacao& inst) {
  // Opens the data-file loader on the folders of a temporary installation. The mods must already
  // be written there, which is why the tests below call this last.
  auto r = engine::recursos::Recursos::novo(inst.pasta_jogo(), {}, inst.pasta_dados(),
                                            inst.pasta_mods(), {});
  EXPECT_TRUE(r.has_value()) << (r ? "" : r.error());
  return std::move(*r);
}

TEST(CasaCarregar, ArquivoEModsMesclados) {
  {
    fixture::Instalacao inst;
    inst.dado("casa.json", arquivo_casa());
    // Without mods the loaded file must give the same tables as the built-in copy.
    auto t = casa::carregar_tabelas(hub(inst));
    ASSERT_TRUE(t.has_value()) << t.error();
    EXPECT_EQ(*t, TabelasCasa::padrao());
  }
  {  // a mod adds a shape: objects merge member by member
    fixture::Instalacao inst;
    inst.dado("casa.json", arquivo_casa());
    // The mod writes just the one new shape. The five shipped shapes stay, making six, and the
    // patches are not touched.
    inst.mod("m").dado("casa.json",
                       R"({"formas": {"nova": {"largura": 1, "altura": 1, "celulas": [7]}}})");
    auto t = casa::carregar_tabelas(hub(inst));
    ASSERT_TRUE(t.has_value()) << t.error();
    EXPECT_EQ(t->formas.size(), 6u);
    EXPECT_EQ(t->patches, TabelasCasa::padrao().patches);
  }
  {  // arrays are replaced whole, and the check refuses the result
    fixture::Instalacao inst;
    inst.dado("casa.json", arquivo_casa());
    // A list is not merged by position: three patches from a mod take the place of all 38, and the
    // result fails on the count. A mod that changes one patch has to supply the complete list.
    inst.mod("m").dado("casa.json", R"({"patches": [[], [], []]})");
    EXPECT_EQ(erro_de(casa::carregar_tabelas(hub(inst))), "casa.json: expected 38 patches, got 3");
  }
  {  // a reader error names the file and the mods merged into it
    fixture::Instalacao inst;
    inst.dado("casa.json", arquivo_casa());
    // Here the merge itself succeeds, with a number taking the place of the object, and the reader
    // is the one to refuse it.
    inst.mod("m").dado("casa.json", R"({"formas": 5})");
    const std::string erro = erro_de(casa::carregar_tabelas(hub(inst)));
    // Reader errors begin with the full path of the base file, unlike the check's errors, which
    // begin with the bare name casa.json.
    EXPECT_TRUE(erro.starts_with((inst.pasta_dados() / "casa.json").string())) << erro;
    EXPECT_TRUE(
        erro.ends_with(" (merged with the mods m): invalid type: integer `5`, expected a map"))
        << erro;
  }
  {
    fixture::Instalacao inst;
    // An installation without the file is an error; loading does not fall back on the built-in
    // copy.
    const std::string erro = erro_de(casa::carregar_tabelas(hub(inst)));
    EXPECT_TRUE(erro.ends_with("casa.json: data file not found")) << erro;
  }
}

}  // namespace
