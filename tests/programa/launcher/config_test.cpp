// launcher.json: the exact text written, reading back, the refusals of hostile files with the key
// they name, the files that read as settings, and the writer that keeps an unreadable file aside.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixture/dados_do_projeto.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "launcher/config.hpp"

namespace {

namespace fs = std::filesystem;
using programa::launcher::ConfigLauncher;
using programa::launcher::InicioLauncher;
namespace lc = programa::launcher;

// The text starts right after the opening delimiter and ends with a newline, so a comparison
// covers the first brace and the final line break too. Its 21 keys and two braces make 23 lines.
// Both the writer's output and a file saved on disk are compared with it, so a new, renamed or
// reordered key must be changed here as well.
constexpr std::string_view kPadrao = R"({
  "jogo": null,
  "inicio": "abertura",
  "tipo": "rapido",
  "save": null,
  "resolucao": null,
  "escala": null,
  "janela": null,
  "moldura": null,
  "perfil_driver": null,
  "velocidades": null,
  "sem_foco": null,
  "som": true,
  "sintetizador": null,
  "soundfont": null,
  "mods": null,
  "mods_desligados": [],
  "preferencias": true,
  "win_ini": null,
  "extras": [],
  "mostrar_launcher": true,
  "idioma": null
}
)";

// Gives each of the 21 fields a value other than its default, so a field dropped in writing or
// reading comes back as the default and breaks the equality check. A new field needs a value here
// to get the same cover.
ConfigLauncher completa() {
  ConfigLauncher c;
  // Backslashes and quotes have to be escaped in the JSON for this path to survive the round trip.
  c.jogo = "C:\\Kelvo \"x\"";
  c.inicio = InicioLauncher::save;
  c.tipo = "completo";
  c.save = "g\u00e9.MYK";
  c.resolucao = {800, 600};
  // Zero is a set value, distinct from the null of an unset scale.
  c.escala = 0;
  // 4294967295 is the largest 32-bit unsigned value, so the round trip also covers the upper
  // limit.
  c.janela = {4294967295u, 1};
  c.moldura = false;
  c.perfil_driver = "vga";
  c.velocidades = "original";
  c.sem_foco = "lenta";
  c.som = false;
  c.sintetizador = "fm";
  c.soundfont = "a.sf2";
  c.mods = "exemplos/mods";
  c.mods_desligados = {"a", "b c"};
  c.preferencias = false;
  c.win_ini = "WIN.INI";
  c.extras = {"--ticks", "100"};
  c.mostrar_launcher = false;
  c.idioma = "pt";
  return c;
}

// Checks the defaults as one whole text, then samples the layout of a full configuration and reads
// that text back to an equal value.
TEST(ConfigLauncher, PadraoEscreveAs23LinhasExatas) {
  EXPECT_EQ(lc::texto_config(ConfigLauncher{}), kPadrao);
  const auto c = completa();
  const std::string t = lc::texto_config(c);
  // A list with elements takes one line per element, indented by four spaces, while an empty one
  // stays as [] on its key's line, as in the default text.
  EXPECT_NE(t.find("  \"resolucao\": [\n    800,\n    600\n  ],\n"), std::string::npos) << t;
  EXPECT_NE(t.find("  \"mods_desligados\": [\n    \"a\",\n    \"b c\"\n  ],\n"), std::string::npos)
      << t;
  EXPECT_NE(t.find("  \"moldura\": false,\n"), std::string::npos);
  EXPECT_NE(t.find("  \"inicio\": \"save\",\n"), std::string::npos);
  EXPECT_TRUE(t.ends_with("  \"idioma\": \"pt\"\n}\n"));
  const auto lida = lc::ler_texto_config(t);
  ASSERT_TRUE(lida) << lida.error();
  EXPECT_EQ(*lida, c);
}

TEST(ConfigLauncher, ArquivosQueSaoConfiguracao) {
  // Builds an expected value from the defaults plus one change, so each case also checks that the
  // other fields were left alone.
  const auto com = [](auto f) {
    ConfigLauncher c;
    f(c);
    return c;
  };
  // An object is read by key and an array by position. In [null, "save"] the first element is jogo
  // and the second inicio, and the fields past the end keep their defaults, which is why [] equals
  // {}. This makes the order of the fields part of the accepted format.
  const struct {
    std::string_view texto;
    ConfigLauncher esperado;
  } casos[] = {
      {"{}", {}},
      {"[]", {}},
      {" \t{}\r\n\n", {}},
      {R"({"som": false})", com([](ConfigLauncher& c) { c.som = false; })},
      {R"({"jogo": null})", {}},
      // Letter case matters; "_" keys are comments.
      {R"({"Jogo": "x", "_comentario": [1, 2]})", {}},
      {R"({"inicio": "novo_jogo"})",
       com([](ConfigLauncher& c) { c.inicio = InicioLauncher::novo_jogo; })},
      {R"({"inicio": {"novo_jogo": null}})",
       com([](ConfigLauncher& c) { c.inicio = InicioLauncher::novo_jogo; })},
      {R"({"escala": 0})", com([](ConfigLauncher& c) { c.escala = 0; })},
      {R"({"resolucao": [800, 600]})", com([](ConfigLauncher& c) {
         c.resolucao = {{800, 600}};
       })},
      {R"([null, "save"])", com([](ConfigLauncher& c) { c.inicio = InicioLauncher::save; })},
      {R"({"jogo": "../nowhere"})", com([](ConfigLauncher& c) { c.jogo = "../nowhere"; })},
  };
  for (const auto& c : casos) {
    // The assertion must come before the dereference below; a failure ends the whole test, so
    // later cases do not run.
    const auto r = lc::ler_texto_config(c.texto);
    ASSERT_TRUE(r) << c.texto << ": " << r.error();
    EXPECT_EQ(*r, c.esperado) << c.texto;
  }
}

// The 21 fields' default values in order, and one more.
std::string vinte_e_dois_elementos() {
  return R"([null, "abertura", "rapido", null, null, null, null, null, null, null, null, true,)"
         R"( null, null, null, [], true, null, [], true, null, null])";
}

// Every refusal is the whole read's: the message names the key where there is one.
TEST(ConfigLauncher, ArquivosHostisRecusadosNomeandoAChave) {
  const struct {
    // Owns its text because one case comes from a function returning a temporary string, which a
    // view would outlive.
    std::string texto;
    std::string erro;
  } casos[] = {
      {R"({"jogo": 5})", "jogo: invalid type: integer `5`, expected a string at line 1 column 10"},
      {R"({"escala": 4294967296})", "escala: invalid value: integer `4294967296`, expected u32"},
      {R"({"escala": -1})", "escala: invalid value: integer `-1`, expected u32"},
      {R"({"escala": 1.5})", "escala: invalid type: floating point `1.5`, expected u32"},
      {R"({"som": null})", "som: invalid type: null, expected a boolean"},
      {R"({"mods_desligados": null})", "mods_desligados: invalid type: null, expected a sequence"},
      {R"({"jogo": "a",)"
       "\n"
       R"( "jogo": "b"})",
       "duplicate field `jogo` at line 2"},
      {R"({"inicio": "Novo_jogo"})",
       "inicio: unknown variant `Novo_jogo`, expected one of `abertura`, `novo_jogo`, `save`"},
      {R"({"resolucao": [800]})", "resolucao: invalid length 1"},
      {R"({"resolucao": [800, 600, 2]})", "resolucao: invalid length 3"},
      {vinte_e_dois_elementos(), "invalid length 22, expected fewer elements in array"},
      {"{} x", "syntax error"},
      {"", "syntax error"},
      {"5", "invalid type: integer `5`, expected struct ConfigLauncher"},
      {"null", "invalid type: null, expected struct ConfigLauncher"},
  };
  for (const auto& c : casos) {
    const auto r = lc::ler_texto_config(c.texto);
    ASSERT_FALSE(r) << c.texto;
    // Looks for a fragment, so text around it, such as a position, is free to vary except where
    // the case spells it out. In the first case column 10 is the 5 itself: {"jogo": fills columns
    // 1 to 8 and the space column 9.
    EXPECT_NE(r.error().find(c.erro), std::string::npos) << c.texto << "\n -> " << r.error();
  }
}

// The result has two layers: the outer one says whether reading worked, the inner one whether
// there was a file. A missing file is therefore a success with an empty value, and a caller must
// test both before using the settings.
TEST(ConfigLauncher, LerArquivoAusenteIlegivelOuInvalido) {
  fixture::PastaTemporaria p;
  const auto caminho = p.caminho() / "launcher.json";
  const auto ausente = lc::ler_config(caminho);
  ASSERT_TRUE(ausente);
  EXPECT_FALSE(ausente->has_value());

  // The byte 0xFF cannot occur in UTF-8, so the file is refused for its encoding although its JSON
  // structure is complete.
  fixture::gravar(caminho, std::string_view("{\"jogo\": \"\xff\"}"));
  auto r = lc::ler_config(caminho);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), caminho.string() + ": stream did not contain valid UTF-8");

  fixture::gravar(caminho, std::string_view("{\"jogo\": 5}"));
  r = lc::ler_config(caminho);
  ASSERT_FALSE(r);
  // Only the start is compared: the file's path comes first, then the key that the text reader
  // names.
  EXPECT_TRUE(r.error().starts_with(caminho.string() + ": jogo: invalid type")) << r.error();

  // A folder in the file's place is an error, not "no settings".
  fs::create_directories(p.caminho() / "pasta.json");
  r = lc::ler_config(p.caminho() / "pasta.json");
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with((p.caminho() / "pasta.json").string() + ": ")) << r.error();
}

TEST(ConfigLauncher, GravarCriaAPastaEGuardaOArquivoInvalido) {
  fixture::PastaTemporaria p;
  const auto caminho = p.caminho() / "a" / "b" / "launcher.json";
  ASSERT_TRUE(lc::gravar_config(completa(), caminho));
  EXPECT_EQ(fixture::ler_texto(caminho), lc::texto_config(completa()));
  auto lida = lc::ler_config(caminho);
  // Both layers are checked, since the next line dereferences twice.
  ASSERT_TRUE(lida && *lida);
  EXPECT_EQ(**lida, completa());

  // Valid settings are simply replaced; an unreadable file is kept aside first, with a log line.
  testing::internal::CaptureStdout();
  ASSERT_TRUE(lc::gravar_config(ConfigLauncher{}, caminho));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(fs::exists(caminho.string() + ".invalido"));
  // Well-formed JSON with one bad field. The good idioma is not carried over: the new file holds
  // plain defaults, and "pt" survives only in the copy kept aside.
  const std::string estragado = "{\"jogo\": 5, \"idioma\": \"pt\"}";
  fixture::gravar(caminho, estragado);
  testing::internal::CaptureStdout();
  ASSERT_TRUE(lc::gravar_config(ConfigLauncher{}, caminho));
  EXPECT_EQ(
      testing::internal::GetCapturedStdout(),
      "launcher settings that could not be read were kept as " + caminho.string() + ".invalido\n");
  // The copy must match the old file byte for byte, so the user's text can still be recovered by
  // hand.
  EXPECT_EQ(fixture::ler_texto(caminho.string() + ".invalido"), estragado);
  EXPECT_EQ(fixture::ler_texto(caminho), kPadrao);

  // A folder that cannot be made names the folder.
  fixture::gravar(p.caminho() / "arquivo", std::string_view("x"));
  // The parent is a regular file, so no folder can be made there. The colon straight after
  // "arquivo" in the expected start tells the folder's path from that of launcher.json inside it.
  const auto r = lc::gravar_config(ConfigLauncher{}, p.caminho() / "arquivo" / "launcher.json");
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with((p.caminho() / "arquivo").string() + ": ")) << r.error();
}

}  // namespace
