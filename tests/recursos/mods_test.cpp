// The mod list: manifests, switched-off mods, dependencies and the load order.

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ajuda.hpp"
#include "fixture/pasta_temporaria.hpp"

namespace {

using engine::recursos::listar_mods;
using engine::recursos::ModCarregado;
using fixture::Instalacao;

// Keeps the order of the list, since the load order is what the tests compare.
std::vector<std::string> nomes(const std::vector<ModCarregado>& mods) {
  std::vector<std::string> r;
  for (const auto& m : mods) r.push_back(m.nome);
  return r;
}

// The folder and the name are set apart because they may differ: dependencies and the switched-off
// list refer to the name.
struct Mod {
  std::string pasta;
  std::string nome;
  std::vector<std::string> dependencias;
};

// With an empty erro the mods must load in the order given by ordem. Otherwise the whole error
// text is compared and ordem is not used.
struct CasoOrdem {
  const char* titulo;
  std::vector<Mod> mods;
  // Mod names, not folder names: "x" turns off both mods in the folders p and q.
  std::vector<std::string> desligados;
  // The load order, or the error.
  std::vector<std::string> ordem;
  std::string erro;
};

// Names the failing case by its title, as the structure itself has no printer.
void PrintTo(const CasoOrdem& c, std::ostream* os) {
  *os << c.titulo;
}

class Ordem : public testing::TestWithParam<CasoOrdem> {};

// Writes the mods to a new installation, in the order of the table, and reads them back from disk
// through listar_mods.
TEST_P(Ordem, CarregaOuRecusa) {
  const auto& caso = GetParam();
  Instalacao inst;
  for (const auto& m : caso.mods) inst.mod(m.pasta, m.nome, m.dependencias);
  auto r = listar_mods(inst.pasta_mods(), caso.desligados);
  if (caso.erro.empty()) {
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(nomes(*r), caso.ordem);
  } else {
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), caso.erro);
  }
}

// A mod loads after its dependencies, and mods that are free to load go by name. In
// "dependencias_primeiro", b and c need nothing and go in that order, then a, which waited for c.
// Switched-off mods leave before the check for duplicates, so two mods called x are no error once
// x is off. In "ciclo", c could load and is not named, yet the whole list is refused.
INSTANTIATE_TEST_SUITE_P(
    Mods, Ordem,
    testing::Values(
        CasoOrdem{"vazio", {}, {}, {}, ""},
        CasoOrdem{"dependencias_primeiro",
                  {{"b", "b", {}}, {"a", "a", {"c"}}, {"c", "c", {}}},
                  {},
                  {"b", "c", "a"},
                  ""},
        // Names decide, not folders.
        CasoOrdem{"por_nome", {{"z", "a", {}}, {"y", "b", {}}}, {}, {"a", "b"}, ""},
        CasoOrdem{"cadeia",
                  {{"a", "a", {"b"}}, {"b", "b", {"c"}}, {"c", "c", {}}},
                  {},
                  {"c", "b", "a"},
                  ""},
        CasoOrdem{"desligado_some", {{"a", "a", {}}, {"b", "b", {}}}, {"a"}, {"b"}, ""},
        CasoOrdem{"duplicado", {{"p", "x", {}}, {"q", "x", {}}}, {}, {}, "duplicate mod: x"},
        CasoOrdem{"duplicado_desligado", {{"p", "x", {}}, {"q", "x", {}}}, {"x"}, {}, ""},
        CasoOrdem{"dependencia_desligada",
                  {{"a", "a", {"b"}}, {"b", "b", {}}},
                  {"b"},
                  {},
                  "mod a depends on b, which is turned off"},
        CasoOrdem{"dependencia_ausente",
                  {{"a", "a", {"b"}}},
                  {},
                  {},
                  "mod a depends on b, which is not installed"},
        // A name from a manifest never breaks the message's line.
        CasoOrdem{"dependencia_ausente_com_quebra",
                  {{"a", "a", {"b\n[script] c"}}},
                  {},
                  {},
                  "mod a depends on b\\n[script] c, which is not installed"},
        CasoOrdem{"ciclo",
                  {{"a", "a", {"b"}}, {"b", "b", {"a"}}, {"c", "c", {}}},
                  {},
                  {},
                  "circular dependency between mods: [\"a\", \"b\"]"},
        CasoOrdem{"autodependencia",
                  {{"a", "a", {"a"}}},
                  {},
                  {},
                  "circular dependency between mods: [\"a\"]"},
        // A mod waiting on a cycle is listed with it.
        CasoOrdem{"atras_do_ciclo",
                  {{"a", "a", {"b"}}, {"b", "b", {"a"}}, {"d", "d", {"a"}}},
                  {},
                  {},
                  "circular dependency between mods: [\"a\", \"b\", \"d\"]"}),
    [](const auto& i) { return std::string(i.param.titulo); });

// Neither a folder without mod.json nor a loose file beside the mod folders is an error: both are
// passed over.
TEST(Mods, PastasSemManifestoEArquivosSaoIgnorados) {
  Instalacao inst;
  inst.pasta_de_mod("sem_manifesto");
  fixture::gravar(inst.pasta_mods() / "solto.json", "{}");
  inst.mod("a").arquivo("X.BIN", "x");
  auto r = listar_mods(inst.pasta_mods(), {});
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(nomes(*r), std::vector<std::string>{"a"});
  // The path kept is that of the mod's own folder, with the mods folder in front.
  EXPECT_EQ((*r)[0].pasta, inst.pasta_mods() / "a");
  EXPECT_EQ((*r)[0].versao, "1.0");
}

// Here a folder that cannot be listed is an error, whereas the hub takes a missing mods folder as
// having no mods. The error starts with the path, and the rest of it is left unchecked.
TEST(Mods, PastaQueNaoSeLista) {
  Instalacao inst;
  const auto falta = inst.raiz() / "nada";
  auto r = listar_mods(falta, {});
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with(falta.string() + ": ")) << r.error();
}

// One manifest, given as raw text so that broken and unusual forms can be tried too.
struct CasoManifesto {
  const char* titulo;
  const char* texto;
  // The error's text after "<path of mod.json>: ", or empty for success.
  std::string erro;
};

// Without this a failure would show the bytes of the structure in place of the case.
void PrintTo(const CasoManifesto& c, std::ostream* os) {
  *os << c.titulo;
}

class Manifestos : public testing::TestWithParam<CasoManifesto> {};

// The manifest goes through the full listing, not just the parser, so the path put in front of the
// parser's error is checked as well.
TEST_P(Manifestos, LidosPelasRegrasDeTexto) {
  const auto& caso = GetParam();
  Instalacao inst;
  inst.pasta_de_mod("m").manifesto_bruto(caso.texto);
  auto r = listar_mods(inst.pasta_mods(), {});
  if (caso.erro.empty()) {
    ASSERT_TRUE(r) << r.error();
    ASSERT_EQ(r->size(), 1U);
  } else {
    ASSERT_FALSE(r);
    const auto caminho = (inst.pasta_mods() / "m" / "mod.json").string();
    // Compares only the start of the message, so anything that follows the expected text does not
    // matter.
    EXPECT_TRUE(r.error().starts_with(caminho + ": " + caso.erro)) << r.error();
  }
}

// A manifest may be an object or a list whose values go by position. The list needs at least the
// name and the version: ["m", "1"] is accepted and ["m"] is refused, although the message speaks
// of 4 elements. Unknown keys are ignored, but a repeated known key is an error.
INSTANTIATE_TEST_SUITE_P(
    Mods, Manifestos,
    testing::Values(
        CasoManifesto{"minimo", R"({"nome": "m", "versao": "1"})", ""},
        CasoManifesto{"chave_extra", R"({"nome": "m", "versao": "1", "descricao": "x"})", ""},
        CasoManifesto{"lista", R"(["m", "1"])", ""},
        CasoManifesto{"sem_versao", R"({"nome": "m"})", "missing field `versao`"},
        CasoManifesto{"sem_nome", R"({"versao": "1"})", "missing field `nome`"},
        CasoManifesto{"repetido", R"({"nome": "m", "nome": "n", "versao": "1"})",
                      "duplicate field `nome`"},
        CasoManifesto{"lista_curta", R"(["m"])",
                      "invalid length 1, expected struct Manifesto with 4 elements"},
        CasoManifesto{"tipo", R"(3)", "invalid type: integer `3`, expected struct Manifesto"}),
    [](const auto& i) { return std::string(i.param.titulo); });

// The first text holds a complete manifest followed by " x", and must be refused rather than read
// up to the closing brace. The lists of dependencies and scripts may be left out and are then
// empty.
TEST(Mods, TextoDepoisDoValorEhErro) {
  EXPECT_FALSE(engine::recursos::ler_manifesto(R"({"nome": "m", "versao": "1"} x)"));
  auto m = engine::recursos::ler_manifesto(
      R"({"nome": "m", "versao": "2", "dependencias": ["a"], "scripts": ["s.lua"]})");
  ASSERT_TRUE(m) << m.error();
  EXPECT_EQ(m->dependencias, std::vector<std::string>{"a"});
  EXPECT_EQ(m->scripts, std::vector<std::string>{"s.lua"});
  auto vazio = engine::recursos::ler_manifesto(R"({"nome": "m", "versao": "2"})");
  ASSERT_TRUE(vazio);
  EXPECT_TRUE(vazio->dependencias.empty());
  EXPECT_TRUE(vazio->scripts.empty());
}

// This error is compared whole and carries no path, unlike the parser's errors in the manifest
// cases.
TEST(Mods, ManifestoQueNaoEhUtf8) {
  Instalacao inst;
  // The byte 0xFF cannot occur anywhere in UTF-8, so the text is refused before its JSON matters.
  fixture::gravar(inst.pasta_de_mod("m").pasta() / "mod.json",
                  engine::Bytes{'{', '"', 'n', 0xFF, '"', '}'});
  auto r = listar_mods(inst.pasta_mods(), {});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "stream did not contain valid UTF-8");
}

// A name holding a control character could write lines of the run log as another mod: that mod
// stays off with one warning line naming its folder, and the others load.
TEST(Mods, NomeComCaractereDeControleFicaDesligado) {
  // Newline, carriage return, DEL, U+0085 and tab. U+0085 takes two bytes in UTF-8, so a check for
  // single bytes below 0x20 would miss it.
  for (const std::string& nome :
       {std::string("b\n[script] [a] a tick 2"), std::string("b\r"), std::string("b\x7f"),
        std::string("b\u0085c"), std::string("\t")}) {
    // Escaped here too, so that the trace of a failure stays on one line.
    SCOPED_TRACE(engine::recursos::nome_para_registro(nome));
    Instalacao inst;
    inst.mod("a", "a");
    // The folder's name holds a control character as well, which means the path in the warning has
    // to be escaped, not just left without the mod's name.
    inst.mod("b\x01x", nome);
    inst.mod("c", "c");
    std::vector<std::string> avisos;
    // The warnings go to the list passed as the last argument, and the call itself still succeeds.
    auto r = listar_mods(inst.pasta_mods(), {}, &avisos);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(nomes(*r), (std::vector<std::string>{"a", "c"}));
    const std::string pasta = engine::recursos::texto_do_caminho(inst.pasta_mods() / "b\x01x");
    EXPECT_EQ(avisos, std::vector<std::string>{"the mod in \"" +
                                               engine::recursos::nome_para_registro(pasta) +
                                               "\" is not loaded: its name holds a control "
                                               "character"});
  }
}

TEST(Mods, NomeParaRegistroEscapaOsControles) {
  EXPECT_EQ(engine::recursos::nome_para_registro("a\"b\\c\nd\te\x01"
                                                 "f\u0085g ok é"),
            "a\"b\\\\c\\nd\\te\\u{1}f\\u{85}g ok é");
}

// The names in the cycle message are quoted, so a quote inside a name must be escaped to keep the
// ends of each name clear.
TEST(Mods, MensagemDeCicloEscapaOsNomes) {
  const std::vector<std::string> nomes{"a\"b", "c\\d", "e\nf", "g\x01h"};
  EXPECT_EQ(engine::recursos::mensagem_dependencia_circular(nomes),
            R"(circular dependency between mods: ["a\"b", "c\\d", "e\nf", "g\u{1}h"])");
}

// The launcher's list reads only a regular mod.json of at most 1 MiB: a FIFO would hold it up.
TEST(Mods, ListaDoLauncherSoLeManifestosComuns) {
  // Five folders, of which two hold a manifest the launcher may read. The others have one that is
  // too big, a folder called mod.json, and a FIFO.
  fixture::PastaTemporaria p;
  namespace fs = std::filesystem;
  const std::string manifesto = R"({"nome": "ok", "versao": "1"})";
  fixture::gravar(p.caminho() / "ok" / "mod.json", manifesto);
  // Padded with blanks to exactly 1 MiB it still reads; one byte more does not.
  fixture::gravar(p.caminho() / "limite" / "mod.json",
                  R"({"nome": "limite", "versao": "1"})" + std::string((1u << 20) - 33, ' '));
  // This manifest is also 33 characters long, so padding with 1048576 - 32 blanks makes 1048577
  // bytes, one above the limit.
  fixture::gravar(p.caminho() / "grande" / "mod.json",
                  R"({"nome": "grande", "versao": "1"})" + std::string((1u << 20) - 32, ' '));
  // A folder in the manifest's place: the name exists but is no regular file.
  fs::create_directories(p.caminho() / "pasta" / "mod.json");
  fs::create_directories(p.caminho() / "fifo");
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here. A listing
  // that opened it before checking the kind of file would hang the test instead of failing it.
  ASSERT_EQ(mkfifo((p.caminho() / "fifo" / "mod.json").c_str(), 0600), 0);
  std::vector<engine::mods::EntradaListada> entradas;
  for (const char* d : {"fifo", "pasta", "grande", "limite", "ok"})
    entradas.emplace_back(p.caminho() / d);
  // The entries that cannot be read are left out without an error, and the rest keep the order in
  // which they were given.
  EXPECT_EQ(engine::mods::listar_pasta(entradas),
            (std::vector<engine::mods::ResumoMod>{{"limite", "1"}, {"ok", "1"}}));
}

}  // namespace
