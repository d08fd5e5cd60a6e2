// Language files through the hub: mods' copies merged, errors printed and taken as empty, and the
// hub's own messages in the active language.

#include <string>

#include <gtest/gtest.h>

#include "ajuda.hpp"
#include "base/json.hpp"
#include "idiomas/idiomas.hpp"

namespace {

namespace idiomas = engine::idiomas;
using engine::json::Json;
using fixture::Instalacao;
using teste::hub;

// The mod's copy is merged key by key: it replaces a.b and leaves a.c from the data folder. A key
// missing in Portuguese falls back to the English file, and one missing there too to the built-in
// English text.
TEST(IdiomasPeloHub, ArquivoDoIdiomaComOsMods) {
  Instalacao inst;
  inst.dado("idiomas/pt-BR.json", R"({"a.b": "dados", "a.c": "c"})");
  inst.dado("idiomas/en.json", R"({"a.d": "english d"})");
  inst.mod("m").dado("idiomas/pt-BR.json", R"({"a.b": "mod"})");
  const auto r = hub(inst);
  EXPECT_EQ(idiomas::ler_arquivo(r, "pt-BR"), Json::parse(R"({"a.b": "mod", "a.c": "c"})"));
  const auto pt = idiomas::carregar(r, "pt-BR");
  EXPECT_EQ(pt->codigo(), "pt-BR");
  EXPECT_EQ(pt->texto("a.b"), "mod");
  EXPECT_EQ(pt->texto("a.c"), "c");
  // Keeps whatever the fallback lookups print out of the test output. The captured text is not
  // checked.
  testing::internal::CaptureStderr();
  EXPECT_EQ(pt->texto("a.d"), "english d");
  EXPECT_EQ(pt->texto("programa.erro"), "error: {erro}");
  testing::internal::GetCapturedStderr();
}

// With "_substituir" set, the file takes the place of the built-in English instead of adding to
// it, so programa.erro is gone.
TEST(IdiomasPeloHub, InglesDoDadoSubstituiOEmbutido) {
  Instalacao inst;
  inst.dado("idiomas/en.json", R"({"_substituir": true, "so.esta": "x"})");
  const auto r = hub(inst);
  const auto en = idiomas::carregar(r, "en");
  EXPECT_EQ(en->texto("so.esta"), "x");
  EXPECT_FALSE(en->tem_texto("programa.erro"));
}

// A missing file, broken JSON and a code with ".." all give an empty object. The last two must
// also leave a message on stderr, and the one for the broken file names its path.
TEST(IdiomasPeloHub, ArquivoAusenteOuRuimEhVazio) {
  Instalacao inst;
  inst.dado("idiomas/de.json", R"({"a": )");
  const auto r = hub(inst);
  EXPECT_EQ(idiomas::ler_arquivo(r, "fr"), Json::object());
  testing::internal::CaptureStderr();
  EXPECT_EQ(idiomas::ler_arquivo(r, "de"), Json::object());
  EXPECT_EQ(idiomas::ler_arquivo(r, "../de"), Json::object());
  const std::string erro = testing::internal::GetCapturedStderr();
  EXPECT_NE(erro.find((inst.pasta_dados() / "idiomas" / "de.json").string() + ": "),
            std::string::npos)
      << erro;
  EXPECT_NE(erro.find("invalid language code"), std::string::npos) << erro;
}

TEST(IdiomasPeloHub, Indice) {
  Instalacao inst;
  EXPECT_TRUE(idiomas::ler_indice(hub(inst)).idiomas.empty());
  // No index in the data folder: a mod alone can supply it.
  inst.mod("m").dado("idiomas/idiomas.json",
                     R"({"idiomas": {"pt-BR": {"nome": "Português", "contextos": ["jogo"]}}})");
  const auto indice = idiomas::ler_indice(hub(inst));
  ASSERT_EQ(indice.idiomas.size(), 1U);
  EXPECT_EQ(indice.idiomas.at("pt-BR").nome, "Português");

  Instalacao ruim;
  // An entry without nome empties the whole index and prints one line.
  ruim.dado("idiomas/idiomas.json", R"({"idiomas": {"pt-BR": {}}})");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(idiomas::ler_indice(hub(ruim)).idiomas.empty());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "idiomas/idiomas.json: missing field `nome`\n");
}

TEST(IdiomasPeloHub, MensagensDoHubNoIdiomaAtivo) {
  Instalacao inst;
  inst.mod("p", "x");
  inst.mod("q", "x");
  inst.dado("idiomas/pt-BR.json", R"({"mods.duplicado": "mod repetido: {nome}"})");
  // The active language is shared by the whole process.
  const auto anterior = idiomas::atual();
  idiomas::definir_atual(idiomas::carregar(hub(inst, {}, {"x"}), "pt-BR"));
  auto r = engine::recursos::listar_mods(inst.pasta_mods(), {});
  // Restored before the assertions, because a failing ASSERT returns at once and would leave
  // Portuguese active for later tests.
  idiomas::definir_atual(anterior);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "mod repetido: x");
}

}  // namespace
