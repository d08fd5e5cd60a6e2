/*
 * Checks how the environment's locale variables become an ordered list of wanted languages, and
 * how that list, or a code asked for outright, selects the installed language. Locale fixes the
 * variables for one block, since they belong to the whole process, as does the current language
 * that the second test resets at its end.
 */
#include <gtest/gtest.h>

#include "fixture/pasta_temporaria.hpp"
#include "idioma_sistema.hpp"
#include "idiomas/idiomas.hpp"

namespace {

// The locale variables set for one test and cleared after it.
class Locale {
 public:
  // All four names are cleared first, so the machine's own locale can't leak into a case that sets
  // only some.
  Locale(std::initializer_list<std::pair<const char*, const char*>> valores) {
    for (const char* n : NOMES) unsetenv(n);
    for (const auto& [n, v] : valores) setenv(n, v, 1);
  }
  // Clears the variables without restoring the values they had before the test.
  ~Locale() {
    for (const char* n : NOMES) unsetenv(n);
  }
  Locale(const Locale&) = delete;
  Locale& operator=(const Locale&) = delete;

 private:
  static constexpr std::array NOMES{"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
};

TEST(IdiomaSistema, ListaDoAmbiente) {
  using programa::idioma_sistema::idioma_do_sistema;
  using V = std::vector<std::string>;
  {
    Locale l{{"LANGUAGE", "pt_BR:en_US"}, {"LANG", "de_DE.UTF-8"}};
    EXPECT_EQ(idioma_do_sistema(), (V{"pt_BR", "en_US", "de_DE.UTF-8"}));
  }
  {
    // An empty LC_ALL counts as unset, and LC_MESSAGES then hides LANG.
    Locale l{{"LC_ALL", ""}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}};
    EXPECT_EQ(idioma_do_sistema(), (V{"fr_FR"}));
  }
  {
    Locale l{};
    EXPECT_EQ(idioma_do_sistema(), V{});
  }
}

TEST(IdiomaSistema, EscolhaInstalaOIdioma) {
  fixture::PastaTemporaria tmp;
  const auto dados = tmp.caminho();
  fixture::gravar(dados / "idiomas" / "idiomas.json",
                  R"({"idiomas": {"en": {"nome": "English", "contextos": ["jogo"]},
                                  "pt": {"nome": "Português", "contextos": ["jogo"]}}})");
  fixture::gravar(dados / "idiomas" / "pt.json", R"({"programa.erro": "erro: {erro}"})");
  {
    // pt_BR has no entry of its own and is served by pt, ahead of en_US.
    Locale l{{"LANGUAGE", "pt_BR:en_US"}, {"LANG", "de_DE.UTF-8"}};
    programa::main::escolher_idioma(nullptr, dados, std::nullopt);
    EXPECT_EQ(engine::idiomas::atual()->codigo(), "pt");
    EXPECT_EQ(engine::idiomas::atual()->traduzir_com("programa.erro", {{"erro", "x"}}), "erro: x");
    // An asked code that exists wins; one that matches nothing falls through.
    programa::main::escolher_idioma(nullptr, dados, "en");
    EXPECT_EQ(engine::idiomas::atual()->codigo(), "en");
    programa::main::escolher_idioma(nullptr, dados, "xx");
    EXPECT_EQ(engine::idiomas::atual()->codigo(), "pt");
  }
  {
    // C matches neither offered language, and the result is en.
    Locale l{{"LANG", "C"}};
    programa::main::escolher_idioma(nullptr, dados, std::nullopt);
    EXPECT_EQ(engine::idiomas::atual()->codigo(), "en");
  }
  engine::idiomas::definir_atual(nullptr);
}

}  // namespace
