// Text lookup, parameter substitution, language files, the index, code matching and the active
// table.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "base/json.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "idiomas/idiomas.hpp"

namespace {

namespace idiomas = engine::idiomas;
using engine::json::Json;
using idiomas::Idioma;
using idiomas::Parametro;
using idiomas::Textos;

// Parses a JSON literal of a test. A bad literal marks the test as failed but does not stop it;
// the caller goes on with a default value, so the message with the text is the thing to look for
// first.
Json analisado(std::string_view texto) {
  auto v = engine::json::analisar(texto);
  EXPECT_TRUE(v.has_value()) << texto;
  return v ? *v : Json();
}

// ---------------------------------------------------------------------------------------------
// Substitution

struct CasoFormatar {
  // A vector of pairs rather than a map, because the order of the parameters and repeated names
  // are part of what is tested.
  const char* texto;
  std::vector<std::pair<const char*, const char*>> parametros;
  const char* esperado;
};

// The table fixes the rules of substitution: doubled braces give one brace, a lone brace stays, an
// unknown name stays with its braces, names are case-sensitive and may be empty, and the first of
// two equal names wins. Inserted values are not scanned again, so {x}{y} with swapped values gives
// {y}{x}.
TEST(Formatar, Casos) {
  // The text is read from left to right. "{{{x}}}" with x = 1 is "{{" giving "{", then "{x}"
  // giving "1", then "}}" giving "}", so "{1}". In "}}}" the first two give one brace and the
  // third stays. In "{a{b}" the name runs up to the first closing brace and is "a{b".
  const CasoFormatar casos[] = {
      {"{n} of {max}", {{"n", "3"}}, "3 of {max}"},
      {"{{x}}", {}, "{x}"},
      {"{{x}}", {{"x", "1"}}, "{x}"},
      {"{{{x}}}", {{"x", "1"}}, "{1}"},
      {"a { b", {}, "a { b"},
      {"{", {}, "{"},
      {"a}b", {}, "a}b"},
      {"}", {}, "}"},
      {"}}}", {}, "}}"},
      {"{x", {{"x", "1"}}, "{x"},
      {"{}", {{"", "vazio"}}, "vazio"},
      {"{a{b}", {{"a{b", "X"}}, "X"},
      {"{a{b}", {}, "{a{b}"},
      {"{n}{n}", {{"n", "1"}, {"n", "2"}}, "11"},
      {"{N}", {{"n", "1"}}, "{N}"},
      {"sem nada", {}, "sem nada"},
      {"", {{"n", "1"}}, ""},
      {"{x}{y}", {{"y", "{x}"}, {"x", "{y}"}}, "{y}{x}"},
  };
  for (const auto& c : casos) {
    std::vector<Parametro> ps;
    // The parameters are added in the order of the case, which the repeated-name case relies on.
    for (const auto& [nome, valor] : c.parametros) ps.emplace_back(nome, valor);
    EXPECT_EQ(idiomas::formatar(c.texto, ps), c.esperado) << c.texto;
  }
}

// One parameter type accepts strings, views, literals and integers. The extremes show that a
// 64-bit unsigned value is not squeezed through a signed type and that a std::uint8_t of 200 is
// printed as a number, not as a character.
TEST(Formatar, ValoresDeVariosTipos) {
  const std::string texto = "{a}|{b}|{c}|{d}|{e}|{f}|{g}";
  const std::string dono = "texto";
  const std::string_view vista = "vista";
  EXPECT_EQ(idiomas::formatar(texto, {{"a", dono},
                                      {"b", vista},
                                      {"c", "literal"},
                                      {"d", -32768},
                                      {"e", std::numeric_limits<std::uint64_t>::max()},
                                      {"f", std::uint8_t{200}},
                                      {"g", std::string("temporario")}}),
            "texto|vista|literal|-32768|18446744073709551615|200|temporario");
  // Rendered numbers and temporary texts belong to the parameter and survive copies.
  std::vector<Parametro> copias{{"n", 42}};
  copias.emplace_back("t", std::string(100, 't'));
  // Growing the capacity moves the elements to new storage. A parameter that kept a view of its
  // old location, or of the temporary string passed above, would now point at dead memory; the
  // result has to come out whole after the move.
  copias.reserve(100);
  EXPECT_EQ(idiomas::formatar("{n}{t}", copias), "42" + std::string(100, 't'));
}

// ---------------------------------------------------------------------------------------------
// Lookup

std::shared_ptr<const Idioma> tabela_pt() {
  // The two maps are the language's own texts and the English ones. "a" is in both and "b" only in
  // English, so one table serves both the direct hit and the fallback.
  return std::make_shared<const Idioma>("pt", Textos{{"a", "A-pt"}},
                                        Textos{{"a", "A"}, {"b", "B {n}"}});
}

// A text is looked up in the language, then in English, and a key found in neither is returned as
// the text. The last two steps each warn, once per key and table: the nine lookups on the first
// table print two lines.
TEST(Texto, FaltaNoIdiomaAvisaUmaVezPorTabela) {
  const auto pt = tabela_pt();
  testing::internal::CaptureStderr();
  EXPECT_EQ(pt->texto("a"), "A-pt");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pt->texto("b"), "B {n}");
  // The substitution also works on a text that came from the English fallback: "B {n}" becomes "B
  // 7". It prints nothing new because the warning for "b" has been given.
  EXPECT_EQ(pt->traduzir_com("b", {{"n", 7}}), "B 7");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pt->texto("zz.nada"), "zz.nada");
  EXPECT_EQ(pt->traduzir("zz.nada"), "zz.nada");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "i18n: 'b' missing in pt; using English\n"
            "i18n: 'zz.nada' missing in pt and in English\n");

  // Another table object warns on its own.
  const auto outra = tabela_pt();
  // The record of given warnings belongs to the table object, not to the process, so a second
  // table with equal contents prints its line again.
  testing::internal::CaptureStderr();
  EXPECT_EQ(outra->texto("b"), "B {n}");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "i18n: 'b' missing in pt; using English\n");
}

// For the English table a missing key has no other language to fall back on, so the message is the
// one for a text missing on both sides, and it too comes only once.
TEST(Texto, InglesSoAvisaOQueFaltaEmTudo) {
  const auto en = Idioma::ingles();
  testing::internal::CaptureStderr();
  EXPECT_EQ(en->texto("programa.erro"), "error: {erro}");
  EXPECT_EQ(en->texto("nao.existe"), "nao.existe");
  EXPECT_EQ(en->texto("nao.existe"), "nao.existe");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "i18n: 'nao.existe' missing in en and in English\n");
}

TEST(Texto, TemTextoOlhaOsDoisMapas) {
  const auto pt =
      std::make_shared<const Idioma>("pt", Textos{{"so.pt", "x"}}, Textos{{"so.en", "y"}});
  // The question is answered from both maps: a key that exists only in English counts as present,
  // although looking it up would warn.
  EXPECT_TRUE(pt->tem_texto("so.pt"));
  EXPECT_TRUE(pt->tem_texto("so.en"));
  EXPECT_FALSE(pt->tem_texto("nenhum"));
}

// Runs real English texts through the substitution, so a change to the wording or to a
// placeholder's name in the built-in table shows up here. Negative numbers keep their sign.
TEST(Texto, ChamadasComParametros) {
  const auto en = Idioma::ingles();
  const std::string nome = "exemplo";
  EXPECT_EQ(en->traduzir_com("mods.duplicado", {{"nome", nome}}), "duplicate mod: exemplo");
  EXPECT_EQ(en->traduzir_com("launcher.mods.mais", {{"n", 3}}), "... and 3 more (enabled)");
  EXPECT_EQ(en->traduzir_com("mods.recusa.leao_sem_lugar", {{"x", -1}, {"y", 64}}),
            "no free spot at (-1, 64) or too many antlions");
  // Without parameters every placeholder stays.
  EXPECT_EQ(en->traduzir("programa.erro"), "error: {erro}");
}

// ---------------------------------------------------------------------------------------------
// Building tables from JSON

TEST(TextosDeJson, SoTextosDePrimeiroNivel) {
  // Of this object just two entries survive. Nested objects, numbers, booleans, lists and null are
  // skipped, and so are keys that start with an underscore, even with a string value. An empty key
  // is an ordinary key.
  const auto t = idiomas::textos_de_json(analisado(R"({
    "launcher": {"botao": "x"}, "_comentario": "c", "_x": "y", "n": 1, "b": true,
    "l": ["a"], "z": null, "ok": "sim", "": "vazio"
  })"));
  EXPECT_EQ(t, (Textos{{"ok", "sim"}, {"", "vazio"}}));
  // A value that is not an object gives an empty table, not an error.
  EXPECT_TRUE(idiomas::textos_de_json(analisado(R"(["a", "b"])")).empty());
  EXPECT_TRUE(idiomas::textos_de_json(analisado(R"("a")")).empty());
}

// The second argument holds the language's texts, the third the corrections to English. The
// corrections are laid over the built-in texts: "Leave" replaces one, "extra.en" adds one, and
// "programa.erro" still comes from the program.
TEST(DeJson, IdiomaSobreInglesComCorrecoes) {
  const auto pt = Idioma::de_json(
      "pt-BR", analisado(R"({"launcher.botao.jogar": "Jogar", "launcher": {"botao": "x"}})"),
      analisado(R"({"launcher.botao.sair": "Leave", "extra.en": "E"})"));
  // The capture only keeps the expected fallback warnings out of the test's output; its text is
  // dropped at the end without being checked.
  testing::internal::CaptureStderr();
  EXPECT_EQ(pt->codigo(), "pt-BR");
  EXPECT_EQ(pt->texto("launcher.botao.jogar"), "Jogar");
  EXPECT_EQ(pt->texto("launcher.botao.sair"), "Leave");
  EXPECT_EQ(pt->texto("extra.en"), "E");
  EXPECT_EQ(pt->texto("programa.erro"), "error: {erro}");
  // Nested objects are not flattened into dotted keys: {"launcher": {"botao": ...}} does not
  // create "launcher.botao".
  EXPECT_FALSE(pt->tem_texto("launcher.botao"));
  testing::internal::GetCapturedStderr();
}

// With the code "en" the language argument is ignored and the merged English serves as the
// language itself. The lookups therefore count as direct hits and must print nothing, which the
// empty capture proves.
TEST(DeJson, EnUsaOInglesMescladoSemAvisos) {
  const auto en =
      Idioma::de_json("en", analisado(R"({"ignorado": "x"})"), analisado(R"({"novo": "N"})"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(en->texto("novo"), "N");
  EXPECT_EQ(en->texto("programa.erro"), "error: {erro}");
  EXPECT_FALSE(en->tem_texto("ignorado"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// With "_substituir" set to true the third argument takes the place of the built-in English
// instead of being added to it. Texts it does not repeat are gone, and the marker itself does not
// become a text.
TEST(DeJson, SubstituirTrocaOInglesEmbutido) {
  const auto en = Idioma::de_json(
      "en", Json::object(), analisado(R"({"_substituir": true, "launcher.botao.jogar": "Go"})"));
  EXPECT_EQ(en->texto("launcher.botao.jogar"), "Go");
  EXPECT_FALSE(en->tem_texto("programa.erro"));
  EXPECT_FALSE(en->tem_texto("_substituir"));
}

TEST(DeJson, ArquivosQueNaoSaoObjetosNaoDaoTextos) {
  // A language value that is not an object: English serves.
  const auto pt = Idioma::de_json("pt", analisado(R"(["Jogar"])"), Json::object());
  testing::internal::CaptureStderr();
  EXPECT_EQ(pt->texto("launcher.botao.jogar"), "Play");
  testing::internal::GetCapturedStderr();
  // An en.json that is not an object leaves the built-in English texts in place.
  for (const char* ruim : {R"(["x"])", R"("x")", "null", "3"}) {
    // Each of these values is valid JSON of the wrong kind: a list, a string, null and a number.
    const auto en = Idioma::de_json("en", Json::object(), analisado(ruim));
    EXPECT_EQ(en->texto("launcher.botao.jogar"), "Play") << ruim;
  }
}

// ---------------------------------------------------------------------------------------------
// Files

class Pastas : public testing::Test {
 protected:
  // The order of these three members matters, since each is initialised from the one before it.
  // googletest builds a new fixture object for each test, so changes to pastas in one test do not
  // reach the next. The data folder is only named here; the first test needs it to be absent.
  fixture::PastaTemporaria pasta{"idiomas"};
  std::filesystem::path dados = pasta.caminho() / "data";
  idiomas::PastasDados pastas{dados, {}};

  void escrever(const std::filesystem::path& arquivo, std::string_view texto) {
    fixture::gravar(arquivo, texto);
  }
  // The base is a data folder, not a mod's root: for a mod the tests pass mod / "data".
  std::filesystem::path idioma(const std::filesystem::path& base, std::string_view codigo) {
    return base / "idiomas" / (std::string(codigo) + ".json");
  }
};

// Without files the program must still work in English and stay quiet. The whole sequence runs
// under one capture, so a complaint about the missing folder, index or language file would break
// the final comparison.
TEST_F(Pastas, SemPastaDeIdiomas) {
  testing::internal::CaptureStderr();
  const auto indice = idiomas::ler_indice_da_pasta(dados);
  EXPECT_TRUE(indice.idiomas.empty());
  using Par = std::pair<std::string, std::string>;
  EXPECT_EQ(idiomas::listar(indice, "launcher"), (std::vector<Par>{{"en", "English"}}));
  const auto disponiveis = idiomas::codigos(indice, "jogo");
  EXPECT_EQ(disponiveis, std::vector<std::string>{"en"});
  const std::vector<std::string> sistema{"pt_BR.UTF-8", "de"};
  // Both the preference and the system ask for Portuguese, but just "en" is available, so the
  // choice falls back to it.
  EXPECT_EQ(idiomas::escolher_codigo("pt-BR", sistema, disponiveis), "en");
  EXPECT_TRUE(idiomas::ler_arquivo_da_pasta(pastas, "pt-BR").empty());
  const auto pt = idiomas::carregar_da_pasta(pastas, "pt-BR");
  // The table keeps the code it was asked for even though its texts come from English; that is why
  // the warning below speaks of pt-BR.
  EXPECT_EQ(pt->codigo(), "pt-BR");
  EXPECT_EQ(pt->texto("launcher.status.inicial"), "Choose the Myrkol folder and click Play.");
  // No file and no index: nothing but the missing-text line.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "i18n: 'launcher.status.inicial' missing in pt-BR; using English\n");
}

// An index entry may be an object with named fields or a list with the fields in order. "fr" has
// no contexts, so it is read without error but offered in neither context checked here.
TEST_F(Pastas, IndiceComPtBrSoNoJogo) {
  escrever(dados / "idiomas" / "idiomas.json", R"j({"idiomas": {
    "pt-BR": {"nome": "Português (Brasil)", "contextos": ["jogo"]},
    "de": ["Deutsch", ["jogo", "launcher"]],
    "fr": {"nome": "Français"}
  }})j");
  const auto indice = idiomas::ler_indice_da_pasta(dados);
  using Par = std::pair<std::string, std::string>;
  // "en" is listed first although the index does not mention it, and the others follow in code
  // order, not in the order of the file.
  EXPECT_EQ(
      idiomas::listar(indice, "jogo"),
      (std::vector<Par>{{"en", "English"}, {"de", "Deutsch"}, {"pt-BR", "Português (Brasil)"}}));
  EXPECT_EQ(idiomas::codigos(indice, "launcher"), (std::vector<std::string>{"en", "de"}));
  // Context names are compared with their case: "Jogo" matches no entry, which leaves only
  // English.
  EXPECT_EQ(idiomas::codigos(indice, "Jogo"), std::vector<std::string>{"en"});
}

// An "en" entry in the index replaces the default name "English" and is listed once. "EN" is a
// different code: it has its own entry, and it comes before "de" because capitals sort before
// small letters.
TEST_F(Pastas, InglesDoIndiceVemPrimeiroSemRepetir) {
  escrever(dados / "idiomas" / "idiomas.json", R"({"idiomas": {
    "zh": {"nome": "Zh", "contextos": ["jogo"]},
    "en": {"nome": "Inglês", "contextos": ["jogo"]},
    "EN": {"nome": "Outro", "contextos": ["jogo"]},
    "de": {"nome": "De", "contextos": ["jogo"]}
  }})");
  using Par = std::pair<std::string, std::string>;
  EXPECT_EQ(idiomas::listar(idiomas::ler_indice_da_pasta(dados), "jogo"),
            (std::vector<Par>{{"en", "Inglês"}, {"EN", "Outro"}, {"de", "De"}, {"zh", "Zh"}}));
  // The comparison puts exactly "en" ahead of the rest, even of "de", which would come first
  // alphabetically; the remaining codes follow plain order.
  EXPECT_TRUE(idiomas::comparar_codigos("en", "EN") < 0);
  EXPECT_TRUE(idiomas::comparar_codigos("en", "de") < 0);
  EXPECT_TRUE(idiomas::comparar_codigos("pt", "de") > 0);
  EXPECT_TRUE(idiomas::comparar_codigos("pt", "pt") == 0);
}

// An index that cannot be used becomes an empty one with one message, and the caller gets no error
// to handle. The message starts with the full path, then the name inside the data folder, then the
// reason. One bad entry discards the whole index.
TEST_F(Pastas, IndiceRuimImprimeEFicaVazio) {
  const auto arquivo = dados / "idiomas" / "idiomas.json";
  const auto nome = arquivo.string();
  const std::pair<const char*, std::string> casos[] = {
      {R"({"idiomas": {"pt": {}}})", nome + ": idiomas/idiomas.json: missing field `nome`\n"},
      {R"({"idiomas": {"pt": []}})", nome + ": idiomas/idiomas.json: invalid length 0, expected "
                                            "struct InfoIdioma with 2 elements\n"},
      {R"({"idiomas": []})",
       nome + ": idiomas/idiomas.json: invalid type: sequence, expected a map\n"},
      {R"([])", ""},  // every field defaulted: an empty index, no message
  };
  for (const auto& [texto, mensagem] : casos) {
    escrever(arquivo, texto);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(idiomas::ler_indice_da_pasta(dados).idiomas.empty()) << texto;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), mensagem) << texto;
  }
  // Here the JSON itself is cut short. Only the path at the start and the position text are
  // checked, so the exact column and the parser's wording may change.
  escrever(arquivo, R"({"idiomas": )");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(idiomas::ler_indice_da_pasta(dados).idiomas.empty());
  const std::string erro = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(erro.starts_with(nome + ": ")) << erro;
  EXPECT_NE(erro.find(" at line 1 column "), std::string::npos) << erro;
}

// The files are merged in the order of pastas.mods, later over earlier. From the base, "um"
// changes b to 2 and adds c = 2, then "dois" sets c to 3, while a stays 1. Objects are merged
// inside too: n keeps x = 1 and takes y = 2.
TEST_F(Pastas, ModsMescladosEmOrdem) {
  const auto mod1 = pasta.caminho() / "mods" / "um";
  const auto mod2 = pasta.caminho() / "mods" / "dois";
  const auto mod3 = pasta.caminho() / "mods" / "tres";
  const auto ruim = pasta.caminho() / "mods" / "ruim";
  escrever(idioma(dados, "pt"), R"({"a": "1", "b": "1", "n": {"x": "1", "y": "1"}})");
  escrever(idioma(mod1 / "data", "pt"), R"({"b": "2", "c": "2", "n": {"y": "2"}})");
  escrever(idioma(ruim / "data", "pt"), R"({"c": )");
  escrever(idioma(mod2 / "data", "pt"), R"({"c": "3"})");
  std::filesystem::create_directories(idioma(mod3 / "data", "pt"));  // a folder: skipped
  // The order is deliberate: the broken mod, the one without a file and the one with a folder in
  // the file's place stand between the two good ones, so reading must go on past them for c to
  // become 3.
  pastas.mods = {mod1, ruim, pasta.caminho() / "mods" / "sem_arquivo", mod3, mod2};
  testing::internal::CaptureStderr();
  const Json r = idiomas::ler_arquivo_da_pasta(pastas, "pt");
  const std::string erro = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r, analisado(R"({"a": "1", "b": "2", "c": "3", "n": {"x": "1", "y": "2"}})"));
  EXPECT_TRUE(erro.starts_with(idioma(ruim / "data", "pt").string() + ": ")) << erro;
  // One line in total: the broken file is reported, while the absent file and the folder are
  // passed over in silence.
  EXPECT_EQ(std::count(erro.begin(), erro.end(), '\n'), 1) << erro;
}

// en.json in the data folder matters for another language as well: pt-BR takes "Leave" from it as
// its English fallback, and loading "en" shows the same correction.
TEST_F(Pastas, CarregarDaPastaComCorrecoesDoIngles) {
  escrever(idioma(dados, "pt-BR"), R"({"launcher.botao.jogar": "Jogar"})");
  escrever(idioma(dados, "en"), R"({"launcher.botao.sair": "Leave"})");
  const auto pt = idiomas::carregar_da_pasta(pastas, "pt-BR");
  testing::internal::CaptureStderr();
  EXPECT_EQ(pt->texto("launcher.botao.jogar"), "Jogar");
  EXPECT_EQ(pt->texto("launcher.botao.sair"), "Leave");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(idiomas::carregar_da_pasta(pastas, "en")->texto("launcher.botao.sair"), "Leave");
}

TEST_F(Pastas, SubstituirNoEnJsonDaPasta) {
  // The same mod serves both halves of the test. Its file is rewritten in between, and since each
  // load reads the folders again the second call sees the new contents.
  const auto mod = pasta.caminho() / "mods" / "m";
  pastas.mods = {mod};
  // Without the data folder's copy, a mod's marker is dropped: it adds to the built-in English.
  escrever(idioma(mod / "data", "en"), R"({"_substituir": true, "do.mod": "M"})");
  auto en = idiomas::carregar_da_pasta(pastas, "en");
  EXPECT_TRUE(en->tem_texto("do.mod"));
  EXPECT_TRUE(en->tem_texto("launcher.botao.jogar"));
  // The data folder's en.json with the marker replaces the built-in texts; mods still add.
  escrever(idioma(mod / "data", "en"), R"({"do.mod": "M"})");
  escrever(idioma(dados, "en"), R"({"_substituir": true, "so.isto": "S"})");
  // The data folder's file is the base of the merge and the mod's text is laid on top, so "do.mod"
  // is present beside "so.isto" while the built-in texts are gone.
  en = idiomas::carregar_da_pasta(pastas, "en");
  EXPECT_TRUE(en->tem_texto("so.isto"));
  EXPECT_TRUE(en->tem_texto("do.mod"));
  EXPECT_FALSE(en->tem_texto("launcher.botao.jogar"));
  EXPECT_FALSE(en->tem_texto("_substituir"));
}

// The two files written first really exist at the places that "../segredo" and "x/y" would reach
// from the idiomas folder. If a code were joined to the path unchecked, the load would succeed and
// "vazou" would show up.
TEST_F(Pastas, CodigoInseguroNaoViraCaminho) {
  escrever(dados / "segredo.json", R"({"launcher.botao.jogar": "vazou"})");
  escrever(dados / "idiomas" / "x" / "y.json", R"({"launcher.botao.jogar": "vazou"})");
  // The last code needs the explicit length 4: without it the string would end at the zero byte
  // and become the acceptable "pt".
  const std::string inseguros[] = {
      "", "../segredo", "x/y", "x\\y", "..", "a..b", "c:x", "C:/segredo", std::string("pt\0x", 4)};
  for (const auto& codigo : inseguros) {
    EXPECT_FALSE(idiomas::codigo_seguro(codigo)) << codigo;
    testing::internal::CaptureStderr();
    // The reader checks the code itself and does not rely on its caller; it prints one exact line
    // and returns an empty object.
    EXPECT_TRUE(idiomas::ler_arquivo_da_pasta(pastas, codigo).empty()) << codigo;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "idiomas: invalid language code \"" + codigo + "\"\n");
    testing::internal::CaptureStderr();
    // Building the file name refuses the same codes and also prints something, but the wording is
    // left open here.
    EXPECT_EQ(idiomas::nome_do_arquivo(codigo), std::nullopt);
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  }
  testing::internal::CaptureStderr();
  const auto t = idiomas::carregar_da_pasta(pastas, "../segredo");
  // A refused code still yields a usable table, with the English texts.
  EXPECT_EQ(t->texto("launcher.botao.jogar"), "Play");
  testing::internal::GetCapturedStderr();

  // A single dot is accepted, two in a row are not. "-BR" has to pass because normalising "_BR"
  // produces it.
  for (const char* codigo : {"en", "pt-BR", "zh-HANT", "sr", "x.y", "-BR"}) {
    EXPECT_TRUE(idiomas::codigo_seguro(codigo)) << codigo;
    EXPECT_EQ(idiomas::nome_do_arquivo(codigo), "idiomas/" + std::string(codigo) + ".json");
  }
}

// ---------------------------------------------------------------------------------------------
// Codes

TEST(Codigos, Normalizar) {
  // The cases outline the steps: blanks at the ends go, the text is cut at a dot or an at sign, an
  // underscore becomes a hyphen, the language is lowered and the second part raised. " pt_br "
  // becomes "pt-BR"; "zh_Hant_TW" loses its third part and becomes "zh-HANT". An empty result, "C"
  // and "POSIX" give no code.
  const std::pair<std::string_view, std::optional<std::string>> casos[] = {
      {"pt_BR.UTF-8", "pt-BR"},
      {"EN", "en"},
      {"de-de@euro", "de-DE"},
      {"en_", "en"},
      {"C", std::nullopt},
      {"c", std::nullopt},
      {"POSIX", std::nullopt},
      {"posix.UTF-8", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {".UTF-8", std::nullopt},
      {" pt_br ", "pt-BR"},
      {"zh_Hant_TW", "zh-HANT"},
      {"sr@latin", "sr"},
      {"en-US", "en-US"},
      {"C.UTF-8", std::nullopt},
      {"_BR", "-BR"},
  };
  for (const auto& [texto, esperado] : casos)
    EXPECT_EQ(idiomas::normalizar_codigo(texto), esperado) << "'" << texto << "'";
}

// Matching goes over the list twice: first for the whole code, then for the language part alone.
// The result is the spelling of the available entry, not of the request, so "PT-br" returns
// "pt-BR".
TEST(Codigos, Casar) {
  const std::vector<std::string> en_pt{"en", "pt-BR"};
  const std::vector<std::string> pt_e_br{"pt", "pt-BR"};
  const std::vector<std::string> nenhum;
  struct Caso {
    // A pointer, so that the cases can share the lists above; those must therefore be declared
    // first and outlive the table.
    const std::vector<std::string>* disponiveis;
    std::string_view codigo;
    std::optional<std::string> esperado;
  };
  const Caso casos[] = {
      {&en_pt, "pt-PT", "pt-BR"},  // second pass: the language part
      {&en_pt, "PT-br", "pt-BR"},  // first pass, case ignored
      {&en_pt, "fr", std::nullopt},
      {&en_pt, "pt", "pt-BR"},
      {&en_pt, "en_US.UTF-8", "en"},
      {&en_pt, "C", std::nullopt},
      {&en_pt, "", std::nullopt},
      {&pt_e_br, "pt_BR", "pt-BR"},  // the exact code beats an earlier language match
      {&pt_e_br, "pt-PT", "pt"},
      {&nenhum, "en", std::nullopt},
  };
  for (const auto& c : casos)
    EXPECT_EQ(idiomas::casar_codigo(*c.disponiveis, c.codigo), c.esperado) << c.codigo;
}

// The order of choice is the preference, then the system's codes one by one, then "en". With "fr"
// preferred, neither it nor de_DE matches, pt_PT matches pt-BR by language, and en_US is not
// reached even though it would match exactly once normalised to its language.
TEST(Codigos, Escolher) {
  const std::vector<std::string> disponiveis{"en", "pt-BR"};
  const std::vector<std::string> sistema{"de_DE.UTF-8", "pt_PT.UTF-8", "en_US"};
  EXPECT_EQ(idiomas::escolher_codigo("EN", sistema, disponiveis), "en");
  EXPECT_EQ(idiomas::escolher_codigo("fr", sistema, disponiveis), "pt-BR");
  EXPECT_EQ(idiomas::escolher_codigo(std::nullopt, sistema, disponiveis), "pt-BR");
  EXPECT_EQ(idiomas::escolher_codigo(std::nullopt, {}, disponiveis), "en");
  const std::vector<std::string> so_de{"de_AT"};
  EXPECT_EQ(idiomas::escolher_codigo("fr", so_de, disponiveis), "en");
  // The language-only match works in this direction too: the system's "de_AT" finds an available
  // plain "de".
  EXPECT_EQ(idiomas::escolher_codigo(std::nullopt, so_de, std::vector<std::string>{"de"}), "de");
}

// ---------------------------------------------------------------------------------------------
// The active table

TEST(Atual, InstalaInglesETrocaSemInvalidarHandles) {
  // The active table is shared by the whole process, so the test first clears what an earlier test
  // may have left. Setting null means that the next atual() gives English.
  idiomas::definir_atual(nullptr);
  const auto primeiro = idiomas::atual();
  ASSERT_NE(primeiro, nullptr);
  EXPECT_EQ(primeiro->codigo(), "en");
  // Asking twice returns the same object, so the English table is kept and not built for each
  // call.
  EXPECT_EQ(idiomas::atual(), primeiro);

  const auto pt = tabela_pt();
  idiomas::definir_atual(pt);
  EXPECT_EQ(idiomas::atual(), pt);
  // The caller's handle shares ownership: replacing the active table does not end the life of one
  // that is still held, and the same is checked for pt below.
  EXPECT_EQ(primeiro->texto("programa.erro"), "error: {erro}");  // still usable
  idiomas::definir_atual(nullptr);
  EXPECT_EQ(idiomas::atual()->codigo(), "en");
  EXPECT_EQ(pt->texto("a"), "A-pt");
  // Leaves the process in the English state for the tests that follow.
  idiomas::definir_atual(nullptr);
}

// Readers translate while the main thread swaps tables. Each result must come entirely from one
// table: "A 1", "B 1", or "k" itself while the English table, which lacks that key, is still
// active.
TEST(Atual, LeiturasConcorrentesComTrocas) {
  const auto a = std::make_shared<const Idioma>("a", Textos{{"k", "A {n}"}}, Textos{});
  const auto b = std::make_shared<const Idioma>("b", Textos{{"k", "B {n}"}}, Textos{});
  idiomas::definir_atual(nullptr);
  std::atomic<bool> fim{false};
  std::atomic<int> ruins{0};
  testing::internal::CaptureStderr();
  std::vector<std::thread> leitores;
  for (int t = 0; t < 4; ++t)
    leitores.emplace_back([&] {
      while (!fim.load()) {
        // The handle is taken once per turn and used for the whole translation, so a swap in
        // between cannot take the table away.
        const auto idioma = idiomas::atual();
        const auto texto = idioma->traduzir_com("k", {{"n", 1}});
        // The threads only count bad results; the check is made by the main thread after the
        // joins, when the counter can no longer change.
        if (texto != "A 1" && texto != "B 1" && texto != "k") ++ruins;
      }
    });
  // Even turns install b and odd turns a, so the active table changes on each of the 2000 turns.
  for (int i = 0; i < 2000; ++i) idiomas::definir_atual(i % 2 ? a : b);
  // The flag has to be set before the joins, since the readers loop until they see it.
  fim = true;
  for (auto& t : leitores) t.join();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(ruins.load(), 0);
  idiomas::definir_atual(nullptr);
}

// Eight threads make 1600 lookups of the same missing text on one table. The comparison with a
// single full line covers both the once-only rule and a line broken up by another thread's output.
TEST(Atual, AvisoConcorrenteSaiUmaVez) {
  const auto pt = tabela_pt();
  testing::internal::CaptureStderr();
  std::vector<std::thread> ts;
  for (int t = 0; t < 8; ++t)
    ts.emplace_back([&] {
      for (int i = 0; i < 200; ++i) (void)pt->texto("b");
    });
  for (auto& t : ts) t.join();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "i18n: 'b' missing in pt; using English\n");
}

}  // namespace
