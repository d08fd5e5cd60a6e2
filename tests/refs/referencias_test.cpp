// References into the game's files: recognition and strict reading, numbers, descriptions, 8x8
// pieces, and resolution through the data-file loader against a synthetic installation.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixture/instalacao.hpp"
#include "fixture/janelas.hpp"
#include "fixture/referencias.hpp"
#include "recursos/json.hpp"
#include "recursos/recursos.hpp"

namespace {

using engine::Bytes;
using engine::json::Json;
using engine::recursos::Recursos;
using engine::recursos::Referencia;

// Test cases that need a loader build it here from the fixture's three folders. The failure is
// reported with ADD_FAILURE because the fatal ASSERT macros compile only in functions returning
// void, and this one returns the loader.
Recursos hub(const fixture::Instalacao& inst, const std::vector<std::string>& bancos = {}) {
  auto r = Recursos::novo(inst.pasta_jogo(), bancos, inst.pasta_dados(), inst.pasta_mods(), {});
  if (!r) ADD_FAILURE() << r.error();
  return std::move(r).value();
}

// The reading of one object: "-" not a reference, "!" and the error, or the description.
std::string ler(const char* texto) {
  // de_json answers in two layers: an error outside, and inside it an optional that is empty when
  // the object is no reference. The error has to be tested first, since *r has a meaning only on
  // success.
  auto r = Referencia::de_json(Json::parse(texto));
  if (!r) return "!" + r.error();
  if (!*r) return "-";
  return engine::recursos::descrever_referencia(**r);
}

// Shared by the reading and the resolution tests. In both, esperado uses the prefixes of the
// helper that runs the case, so a leading "!" marks an expected error and not part of a text.
struct CasoLeitura {
  const char* json;
  const char* esperado;
};

TEST(Referencias, ReconhecimentoELeituraEstrita) {
  // Descriptions print the segment in decimal and the offset in hexadecimal with at least four
  // digits: 164 becomes 00a4, while 74565 needs five and becomes 12345. Limits are tested on both
  // sides: 65535 is a good id and 65536 is not; 0xFFFFFFFFFFFFFFFF is read and
  // 18446744073709551616, one more, is refused. Where an object has two faults, the expected
  // message fixes the order of the checks: a bad "tamanho" is reported even though "offset" is
  // missing too.
  const CasoLeitura casos[] = {
      // Not references: they stay in the data.
      {R"({"exe": "X.EXE", "offset": 1})", "-"},
      {R"({"hlp": 3, "x": 1})", "-"},
      {R"({"banco": "SHARED", "id": 1})", "-"},
      {R"({"banco": 1, "tipo": 4, "id": 1})", "-"},
      // The variant goes by the keys present, whatever their kind.
      {R"({"hlp": "A.HLP"})", R"(!missing "campo" (text))"},
      {R"({"hlp": "A.HLP", "campo": "nome"})",
       R"(!"campo" of an "hlp" reference can only be "titulo")"},
      {R"({"hlp": "A.HLP", "campo": "titulo"})", "A.HLP title"},
      {R"({"banco": "S", "tipo": 4, "id": 1, "hlp": 2, "campo": "titulo"})",
       R"(!missing "hlp" (text))"},
      {R"({"banco": "S", "tipo": 4, "id": 1, "exe": 2, "segmento": 1})",
       R"(!missing "exe" (text))"},
      // Numbers.
      {R"({"exe": "DUDORUD.EXE", "segmento": 3, "offset": 164})", "DUDORUD.EXE 3:00a4"},
      {R"({"exe": "X.EXE", "segmento": "0x10", "offset": 0})", "X.EXE 16:0000"},
      {R"({"exe": "X.EXE", "segmento": "0X1f", "offset": "0x+1A0"})", "X.EXE 31:01a0"},
      {R"({"exe": "X.EXE", "segmento": "+7", "offset": 74565})", "X.EXE 7:12345"},
      {R"({"exe": "X.EXE", "segmento": "-1", "offset": 0})", R"(!invalid "segmento": -1)"},
      {R"({"exe": "X.EXE", "segmento": "0x", "offset": 0})", R"(!invalid "segmento": 0x)"},
      {R"({"exe": "X.EXE", "segmento": "", "offset": 0})", R"(!invalid "segmento": )"},
      {R"({"exe": "X.EXE", "segmento": "+", "offset": 0})", R"(!invalid "segmento": +)"},
      {R"({"exe": "X.EXE", "segmento": 1, "offset": "18446744073709551616"})",
       R"(!invalid "offset": 18446744073709551616)"},
      {R"({"exe": "X.EXE", "segmento": 1, "offset": "0xFFFFFFFFFFFFFFFF"})",
       "X.EXE 1:ffffffffffffffff"},
      {R"({"exe": "X.EXE", "segmento": 1, "offset": -2})",
       R"(!"offset" is not a positive integer)"},
      {R"({"exe": "X.EXE", "segmento": 1, "offset": 1.5})",
       R"(!"offset" is not a positive integer)"},
      {R"({"exe": "X.EXE", "segmento": 1, "offset": 1e2})",
       R"(!"offset" is not a positive integer)"},
      {R"({"exe": "X.EXE", "segmento": 1, "offset": true})",
       R"(!"offset" must be a number or a hexadecimal text)"},
      {R"({"exe": "X.EXE", "segmento": 1})", R"(!missing "offset")"},
      {R"({"exe": "X.EXE", "segmento": 65536, "offset": 0})", R"(!"segmento" too large)"},
      // Exe fields in order: pieces, size, then the rest.
      {R"({"exe": "X", "segmento": 1, "pecas_8x8": [1]})",
       R"(!"pecas_8x8" must be a list of names (or null))"},
      {R"({"exe": "X", "segmento": 1, "pecas_8x8": "a"})",
       R"(!"pecas_8x8" must be a list of names (or null))"},
      {R"({"exe": "X", "segmento": 1, "tamanho": "z"})", R"(!invalid "tamanho": z)"},
      {R"({"exe": "X.EXE", "segmento": 1, "offset": 0, "pecas_8x8": ["a", null]})", "X.EXE 1:0000"},
      // Bank references.
      {R"({"banco": "SHARED", "tipo": 4, "id": 65535, "indice": 2})", "SHARED 4/65535[2]"},
      {R"({"banco": "SHARED", "tipo": 4, "id": 65536, "indice": 2})", R"(!"id" too large)"},
      {R"({"banco": "SHARED", "tipo": "0x0", "id": 5, "objeto": 3})", "SHARED 0/5 objeto 3"},
      {R"({"banco": "SHARED", "tipo": 2, "id": 5})",
       "!reference to object type 2: only 4 (string list) and 0 (window layout)"},
      {R"({"banco": "SHARED", "tipo": 4, "id": 5})", R"(!missing "indice")"},
      {R"({"banco": "SHARED", "tipo": 4, "id": 5, "indice": 0, "objeto": 1})",
       R"(!unknown key "objeto" in a text reference)"},
      {R"({"banco": "SHARED", "tipo": 0, "id": 5, "objeto": 0, "": 1})",
       R"(!unknown key "" in a text reference)"},
      {R"({"banco": "SHARED", "tipo": 4, "id": 5, "indice": 0, "_nota": {"x": 1}})",
       "SHARED 4/5[0]"},
      {R"({"hlp": "A.HLP", "campo": "titulo", "offset": 1})",
       R"(!unknown key "offset" in a text reference)"},
      // The stray key is found before the format is looked at.
      {R"({"hlp": "A.HLP", "campo": "titulo", "z": 1, "formato": 3})",
       R"(!unknown key "z" in a text reference)"},
      {R"({"hlp": "A.HLP", "campo": "titulo", "formato": "Title"})",
       R"(!"formato" must be a text with {})"},
      {R"({"hlp": "A.HLP", "campo": "titulo", "formato": 3})",
       R"(!"formato" must be a text with {})"},
  };
  // EXPECT lets the remaining cases run after a mismatch, and the JSON printed with it tells which
  // row failed.
  for (const auto& c : casos) EXPECT_EQ(ler(c.json), c.esperado) << c.json;
}

TEST(Referencias, CamposLidos) {
  // Mixes number forms on purpose: the offset is hexadecimal text and the other two are plain
  // integers, yet all must arrive as numbers.
  auto r = Referencia::de_json(Json::parse(
      R"({"exe": "X.EXE", "segmento": 2, "offset": "0x10", "tamanho": 3, "formato": "a{}b{}"})"));
  // Both layers are checked before use: the reading succeeded, and the object was recognised as a
  // reference.
  ASSERT_TRUE(r && *r);
  // get_if gives null when the variant holds another alternative, so the next assertion also
  // proves that the "exe" form was chosen.
  const auto* exe = std::get_if<Referencia::Exe>(&(*r)->variante);
  ASSERT_NE(exe, nullptr);
  // "0x10" arrives as 16, the absent "pecas_8x8" as nullopt, which differs from an empty list, and
  // the format keeps both of its {} marks because reading does not fill them in.
  EXPECT_EQ(*exe, (Referencia::Exe{"X.EXE", 2, 16, 3, std::nullopt, "a{}b{}"}));
}

TEST(Referencias, Pecas8x8) {
  // Room for exactly three pieces: each takes 16 bytes, two per row, so row r of piece n starts at
  // byte 16n + 2r.
  Bytes bytes(48, 0);
  bytes[0] = 0x80;  // piece a, row 0: b0
  bytes[1] = 0xC0;  //                 b1
  // Piece 2 starts at byte 32 and its row 7 at 32 + 14. The second byte, 0xFF, sets every pixel
  // and the first, 0x01, only the last one, which gives "#######o".
  bytes[32 + 14] = 0x01;
  bytes[32 + 15] = 0xFF;  // piece b, row 7
  // The null in the middle skips a piece without naming it, but its 16 bytes still count: "b" is
  // read from byte 32, not from 16.
  const std::vector<std::optional<std::string>> nomes{"a", std::nullopt, "b"};
  auto r = engine::recursos::pecas_8x8(bytes, nomes);
  ASSERT_TRUE(r) << r.error();
  const Json vazio = "........";
  // In row 0 of "a" the leftmost pixel has its bit in both bytes and prints as "o", the next only
  // in the second byte (0xC0) and prints as "#", and pixels with neither bit print as ".".
  EXPECT_EQ(*r, (Json{{"a", {"o#......", vazio, vazio, vazio, vazio, vazio, vazio, vazio}},
                      {"b", {vazio, vazio, vazio, vazio, vazio, vazio, vazio, "#######o"}}}));

  // A name given twice keeps the later piece; a null past the end is never read.
  const std::vector<std::optional<std::string>> repetido{"a", "a", std::nullopt, std::nullopt};
  // Four names would span 64 bytes of the 48, but the fourth is null, so the call must still
  // succeed.
  auto dois = engine::recursos::pecas_8x8(bytes, repetido);
  ASSERT_TRUE(dois) << dois.error();
  // The first "a" would begin with "o#......"; the second comes from bytes 16 to 31, all zero, so
  // a blank row shows that it replaced the first.
  EXPECT_EQ((*dois)["a"][0], vazio);

  // The named piece has index 3 and would need bytes 48 to 63, just past the end. The nulls before
  // it do not shift it back.
  const std::vector<std::optional<std::string>> longe{std::nullopt, std::nullopt, std::nullopt,
                                                      "d"};
  auto fora = engine::recursos::pecas_8x8(bytes, longe);
  ASSERT_FALSE(fora);
  EXPECT_EQ(fora.error(), "pieces go past the end of the segment");
}

// An installation holding one of every kind of text a reference can name.
struct Jogo {
  fixture::Instalacao inst;
  // The texts are installed in the constructor, so each test that makes a Jogo starts from its own
  // full set and can add files without touching another test.
  Jogo() { fixture::instalar_textos_de_referencias(inst); }
};

// A new loader is made on each call, so whatever the test added to the installation beforehand,
// such as a mod, is in place when the reference is resolved. The "?" prefix keeps a badly written
// case apart from a resolution error, which begins with "!".
std::string resolver(const Jogo& jogo, const char* referencia) {
  auto h = hub(jogo.inst, {"SHARED"});
  auto ref = Referencia::de_json(Json::parse(referencia));
  if (!ref || !*ref) return "?not a reference";
  auto r = h.resolver_referencia(**ref);
  if (!r) return "!" + r.error();
  // Texts come back bare so that cases can compare them directly; pieces are a JSON object and are
  // compared in their compact dump.
  return r->is_string() ? r->get<std::string>() : r->dump();
}

TEST(Referencias, Resolucao) {
  const Jogo jogo;
  // Segment 1 has 7 bytes: a text in bytes 0 to 2, then "xyz" from byte 4 up to the end. Offset 7,
  // equal to the length, is still valid and gives an empty text; 8 is an error. A format fills
  // only its first {}, and a piece reference ignores it. An empty text (object 3) is a result,
  // while an object with no text (object 2) is an error. One case needs the delimiter j because
  // its JSON contains the sequence that would close a plain raw string.
  const CasoLeitura casos[] = {
      {R"({"banco": "SHARED", "tipo": 4, "id": 12, "indice": 1})", "Caf\u00e9"},
      {R"j({"banco": "shared", "tipo": 4, "id": 12, "indice": 0, "formato": "N: {} ({})"})j",
       "N: zero ({})"},
      {R"({"banco": "SHARED", "tipo": 4, "id": 12, "indice": 3})", "!the list has 3 strings"},
      {R"({"banco": "SHARED", "tipo": 0, "id": 7, "objeto": 1})", "T\u00edtulo"},
      {R"({"banco": "SHARED", "tipo": 0, "id": 7, "objeto": 4})", "\u00e0 bient\u00f4t"},
      {R"({"banco": "SHARED", "tipo": 0, "id": 7, "objeto": 3})", ""},
      {R"({"banco": "SHARED", "tipo": 0, "id": 7, "objeto": 3, "formato": "[{}]"})", "[]"},
      {R"({"banco": "SHARED", "tipo": 0, "id": 7, "objeto": 2})", "!object 2 has no text"},
      {R"({"banco": "SHARED", "tipo": 0, "id": 7, "objeto": 0})", "!object 0 has no text"},
      {R"({"banco": "SHARED", "tipo": 0, "id": 7, "objeto": 5})", "!the window has 5 objects"},
      {R"({"banco": "SHARED", "tipo": 4, "id": 13, "indice": 0})",
       "!SHARED does not have object 4/13"},
      {R"({"exe": "DUDORUD.EXE", "segmento": 1, "offset": 0})", "Ol\u00e1"},
      {R"({"exe": "dudorud.exe", "segmento": 1, "offset": 4})", "xyz"},
      {R"({"exe": "DUDORUD.EXE", "segmento": 1, "offset": 1, "tamanho": 2})", "l\u00e1"},
      {R"({"exe": "DUDORUD.EXE", "segmento": 1, "offset": 7})", ""},
      {R"({"exe": "DUDORUD.EXE", "segmento": 1, "offset": 7, "tamanho": 1})",
       "!size goes past the end of the segment"},
      {R"({"exe": "DUDORUD.EXE", "segmento": 1, "offset": 8})",
       "!offset outside the segment (7 bytes)"},
      {R"({"exe": "DUDORUD.EXE", "segmento": 2, "offset": 16, "pecas_8x8": ["p"], "formato": "{}!"})",
       R"({"p":["....oooo","........","........","........","........","........","........","........"]})"},
      {R"({"exe": "DUDORUD.EXE", "segmento": 2, "offset": 17, "pecas_8x8": ["p"]})",
       "!pieces go past the end of the segment"},
      {R"({"hlp": "MYRKOL.HLP", "campo": "titulo", "formato": "Ajuda: {}"})",
       "Ajuda: Myrkol \u00e9 \u00fanico"},
  };
  for (const auto& c : casos) EXPECT_EQ(resolver(jogo, c.json), c.esperado) << c.json;
}

TEST(Referencias, ErrosDeArquivosPassamInalterados) {
  Jogo jogo;
  // The file exists but its content is not a help file, so the error must come from reading it and
  // not from looking it up.
  jogo.inst.arquivo_do_jogo("RUIM.HLP", "nada disso");
  auto h = hub(jogo.inst, {"SHARED"});
  // Returns the bare message of a reference that is well formed but cannot be resolved. EXPECT is
  // used since the lambda returns a string, and a resolution that succeeds gives an empty message,
  // which then fails the comparison too.
  const auto erro = [&](const char* referencia) {
    auto ref = Referencia::de_json(Json::parse(referencia));
    EXPECT_TRUE(ref && *ref) << referencia;
    auto r = h.resolver_referencia(**ref);
    EXPECT_FALSE(r) << referencia;
    return r ? std::string() : r.error();
  };
  EXPECT_EQ(erro(R"({"hlp": "RUIM.HLP", "campo": "titulo"})"), "not a WinHelp help file");
  // Only the file name is looked for, so the test does not depend on how the failure to open is
  // worded.
  EXPECT_NE(erro(R"({"hlp": "FALTA.HLP", "campo": "titulo"})").find("FALTA.HLP"),
            std::string::npos);
  // Names of game files obey the hub's safe-path rule.
  EXPECT_NE(erro(R"({"exe": "../jogo/DUDORUD.EXE", "segmento": 1, "offset": 0})").find(".."),
            std::string::npos);
  EXPECT_NE(erro(R"({"banco": "../jogo/SHARED", "tipo": 4, "id": 12, "indice": 0})").find(".."),
            std::string::npos);
}

TEST(Referencias, ModTrazAListaNoLugarDoBanco) {
  Jogo jogo;
  const std::vector<std::string> textos{"do mod"};
  // Same type and id, 4/12, as the list in the bank, whose entry 0 is "zero". Getting "do mod"
  // shows that the mod's object is found first, although the reference still names the bank.
  jogo.inst.mod("m").objeto(4, 12, fixture::lista_de_textos(textos));
  EXPECT_EQ(resolver(jogo, R"({"banco": "SHARED", "tipo": 4, "id": 12, "indice": 0})"), "do mod");
}

TEST(Referencias, CarregadorSubstituiEmTodoOArquivo) {
  Jogo jogo;
  // Places references in an object, in an array and two levels down, next to values that must
  // survive: the number 1 and {"exe": "X"}, which lacks "segmento" and so is plain data. "objeto"
  // given as the text "1" is read as the number.
  jogo.inst.dado("tela.json", R"({
    "titulo": {"hlp": "MYRKOL.HLP", "campo": "titulo"},
    "itens": [1, {"banco": "SHARED", "tipo": 4, "id": 12, "indice": 2}, {"exe": "X"}],
    "fundo": {"janela": {"banco": "SHARED", "tipo": 0, "id": 7, "objeto": "1"}}
  })");
  auto d = hub(jogo.inst, {"SHARED"}).carregar_json("tela.json");
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(d->valor, Json::parse(R"({
    "titulo": "Myrkol \u00e9 \u00fanico",
    "itens": [1, "dois", {"exe": "X"}],
    "fundo": {"janela": "T\u00edtulo"}
  })"));
}

TEST(Referencias, ErrosDoCarregadorDizemOndeEOQue) {
  Jogo jogo;
  // Errors begin with the full path of the data file, which depends on the fixture's folder and so
  // has to be built at run time.
  const std::string descricao = (jogo.inst.pasta_dados() / "t.json").string();
  jogo.inst.dado("t.json",
                 R"({"itens": [0, 1, {"banco": "SHARED", "tipo": 4, "id": 12, "indice": 9}]})");
  auto r = hub(jogo.inst, {"SHARED"}).carregar_json("t.json");
  ASSERT_FALSE(r);
  // After the file comes the path of the value inside it, .itens[2], then the reference in its
  // described form, then the cause. The reference was well formed, so the hint about mods is
  // added.
  EXPECT_EQ(r.error(), descricao +
                           ": .itens[2]: original text SHARED 4/12[9] not resolved: the list has 3 "
                           "strings (a mod can bring the text in place of the reference)");

  // The worked example: index 25 of a list of 21 strings, in element 2 of "itens" of x.json.
  {
    // A separate installation keeps this list of 21 apart from the texts that Jogo installs.
    fixture::Instalacao inst;
    const std::vector<std::string> vinte_e_uma(21, "texto");
    inst.banco("SHARED", {fixture::objeto_lista_de_textos(1010, vinte_e_uma)});
    inst.dado("x.json",
              R"({"itens": [0, 1, {"banco": "SHARED", "tipo": 4, "id": 1010, "indice": 25}]})");
    auto x = hub(inst, {"SHARED"}).carregar_json("x.json");
    ASSERT_FALSE(x);
    EXPECT_EQ(x.error(), (inst.pasta_dados() / "x.json").string() +
                             ": .itens[2]: original text SHARED 4/1010[25] not resolved: the list "
                             "has 21 strings (a mod can bring the text in place of the reference)");
  }

  // Overwrites the same file. Each load below uses a new loader, so the earlier content cannot be
  // served again.
  jogo.inst.dado("t.json", R"([0, {"hlp": "MYRKOL.HLP", "campo": "x"}])");
  auto malformada = hub(jogo.inst, {"SHARED"}).carregar_json("t.json");
  ASSERT_FALSE(malformada);
  // A reference that cannot even be read gives the reading error directly, without "original text"
  // or the hint about mods. The root is an array, so the path is just [1].
  EXPECT_EQ(malformada.error(),
            descricao + R"(: [1]: "campo" of an "hlp" reference can only be "titulo")");

  // The whole document is one reference, so the path inside the file is empty; that is why the
  // expected message has two colons in a row.
  jogo.inst.dado("t.json", R"({"exe": "DUDORUD.EXE", "segmento": 9, "offset": 0})");
  auto topo = hub(jogo.inst, {"SHARED"}).carregar_json("t.json");
  ASSERT_FALSE(topo);
  // Only the start is compared, which leaves the loader free to word the cause for a segment that
  // cannot be found.
  EXPECT_TRUE(topo.error().starts_with(descricao + ": : original text DUDORUD.EXE 9:0000 not "
                                                   "resolved: "))
      << topo.error();
}

}  // namespace
