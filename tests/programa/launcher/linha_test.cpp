// The equivalent command line: settings to words and back, quoting and splitting, the edited
// line's refusals, the game's argument list, and round trips through the game's own parser.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "idiomas/idiomas.hpp"
#include "launcher/estado.hpp"
#include "launcher/linha.hpp"
#include "opcoes/opcoes.hpp"
#include "programa/launcher/comum.hpp"
#include "som/config.hpp"

namespace {

namespace lc = programa::launcher;
using lc::ConfigLauncher;
using lc::InicioLauncher;
using V = std::vector<std::string>;
using programa::Tamanho;
namespace fs = std::filesystem;

// The static keeps the language alive until the program ends, so the returned reference stays
// valid in every test.
const engine::idiomas::Idioma& ingles() {
  static const auto i = engine::idiomas::Idioma::ingles();
  return *i;
}

// Starts from the default settings and lets f change fields by name, so a row states only what
// differs from the defaults and does not depend on the order of the fields.
ConfigLauncher com(auto f) {
  ConfigLauncher c;
  f(c);
  return c;
}

// config_para_argumentos writes a word only for what departs from the defaults, in an order of its
// own, and juntar_linha_de_comando quotes the words that need it.
TEST(LinhaDeComando, ConfigParaPalavrasNaOrdemDaLinha) {
  const struct {
    ConfigLauncher config;
    V palavras;
    std::string linha;
  } casos[] = {
      {{}, {}, ""},
      {com([](ConfigLauncher& c) {
         c.jogo = "/g g";
         c.som = false;
         c.inicio = InicioLauncher::novo_jogo;
         c.tipo = "completo";
       }),
       {"--jogo", "/g g", "--sem-som", "--novo-jogo", "--tipo", "completo"},
       R"(--jogo "/g g" --sem-som --novo-jogo --tipo completo)"},
      // The language comes right after the folder although it is the record's last field.
      {com([](ConfigLauncher& c) {
         c.resolucao = {{800, 600}};
         c.idioma = "pt";
         c.jogo = "j";
       }),
       {"--jogo", "j", "--idioma", "pt", "--resolucao", "800x600"},
       "--jogo j --idioma pt --resolucao 800x600"},
      {com([](ConfigLauncher& c) {
         // The names are joined by commas into a single word, and the space inside "b c" then
         // forces quotes around the whole list.
         c.mods_desligados = {"a", "b c"};
       }),
       {"--desligar-mods", "a,b c"},
       R"(--desligar-mods "a,b c")"},
      // No start words for a saved game without its file; no frame word while it is absent.
      {com([](ConfigLauncher& c) { c.inicio = InicioLauncher::save; }), {}, ""},
      {com([](ConfigLauncher& c) {
         // The fields are set out of order on purpose: the words follow the line's order, with the
         // extras last. A scale of 0 is a value and gets written; only an absent scale is left
         // out.
         c.moldura = true;
         c.preferencias = false;
         c.inicio = InicioLauncher::save;
         c.save = "s.MYK";
         c.extras = {"--ticks", "1"};
         c.escala = 0;
         c.janela = {{1, 2}};
       }),
       {"--escala", "0", "--janela", "1x2", "--moldura", "--sem-preferencias", "--save", "s.MYK",
        "--ticks", "1"},
       "--escala 0 --janela 1x2 --moldura --sem-preferencias --save s.MYK --ticks 1"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(lc::config_para_argumentos(c.config), c.palavras) << c.linha;
    // Joining starts from the expected words, not from the result above, so a failure in one step
    // does not hide behind the other.
    EXPECT_EQ(lc::juntar_linha_de_comando(c.palavras), c.linha);
  }
}

TEST(LinhaDeComando, CitarEDividir) {
  // Only an empty word or one with white space is quoted; without the quotes an empty word would
  // vanish from the line. Double quotes and backslashes are left as they are, with no escaping.
  EXPECT_EQ(lc::citar_argumento(""), "\"\"");
  EXPECT_EQ(lc::citar_argumento("a\"b"), "a\"b");
  EXPECT_EQ(lc::citar_argumento("a\\b"), "a\\b");
  EXPECT_EQ(lc::citar_argumento("a\u00a0b"), "\"a\u00a0b\"");
  // Quotes may open and close in the middle of a word and are dropped, so a"b"c reads as abc. A
  // backslash is an ordinary character and does not protect the space after it, and white space
  // beyond ASCII, such as U+00A0 and U+3000, separates words too.
  const struct {
    std::string_view linha;
    V palavras;
  } casos[] = {
      {"", {}},
      {"\"\"", {""}},
      {"a\"b\"c", {"abc"}},
      {"a\" \"b", {"a b"}},
      {"a\\ b", {"a\\", "b"}},
      {"  a \t b\r\n", {"a", "b"}},
      {"a\u00a0b\u3000c", {"a", "b", "c"}},
      {"x \"\" y", {"x", "", "y"}},
  };
  for (const auto& c : casos) {
    const auto r = lc::dividir_linha(c.linha, ingles());
    ASSERT_TRUE(r) << c.linha;
    EXPECT_EQ(*r, c.palavras) << c.linha;
  }
  // A word written with one double quote and no white space opens quotes that never close.
  for (const char* linha : {"--jogo \"x y", "a\"b"}) {
    const auto aberta = lc::dividir_linha(linha, ingles());
    ASSERT_FALSE(aberta) << linha;
    EXPECT_EQ(aberta.error(), "unclosed quotes in the command line");
  }
}

TEST(LinhaDeComando, LinhaEditadaLidaDeVolta) {
  // The settings before the edit. Each field differs from its default, so the cases below show
  // which ones outlive a line that does not mention them.
  ConfigLauncher atual;
  atual.tipo = "tutorial";
  atual.mostrar_launcher = false;
  atual.jogo = "antigo";
  const auto ler = [&](const std::string& linha) {
    auto p = lc::dividir_linha(linha, ingles());
    // An EXPECT because the fatal ASSERT forms work only in functions that return void, and this
    // lambda returns the result.
    EXPECT_TRUE(p) << linha;
    return lc::ler_linha_de_comando(atual, *p, ingles());
  };
  const struct {
    std::string linha;
    ConfigLauncher esperado;
  } aceitas[] = {
      {R"(--jogo "/g g" --sem-som --novo-jogo --tipo completo)", com([](ConfigLauncher& c) {
         c.jogo = "/g g";
         c.som = false;
         c.inicio = InicioLauncher::novo_jogo;
         c.tipo = "completo";
         c.mostrar_launcher = false;
       })},
      // Only tipo and mostrar_launcher survive from the settings: the folder is gone.
      {"", com([](ConfigLauncher& c) {
         c.tipo = "tutorial";
         c.mostrar_launcher = false;
       })},
      {"--ticks 100 --jogo d", com([](ConfigLauncher& c) {
         // A game option that the settings have no field for is kept in the extras, together with
         // its value.
         c.jogo = "d";
         c.extras = {"--ticks", "100"};
         c.tipo = "tutorial";
         c.mostrar_launcher = false;
       })},
      {"--tipo tutorial", com([](ConfigLauncher& c) {
         // The game type alone is enough to choose a new game, even without --novo-jogo.
         c.inicio = InicioLauncher::novo_jogo;
         c.tipo = "tutorial";
         c.mostrar_launcher = false;
       })},
      {"--escala +3 --jogo --sem-som --desligar-mods \" , a ,, b \" --com-som",
       com([](ConfigLauncher& c) {
         // A plus sign is accepted in the scale. --jogo takes the next word as its value even when
         // it looks like an option, so "--sem-som" becomes the folder and the sound stays on. The
         // pieces of the list are trimmed and the empty ones dropped: " , a ,, b " leaves a and b.
         c.escala = 3;
         c.jogo = "--sem-som";
         c.mods_desligados = {"a", "b"};
         c.tipo = "tutorial";
         c.mostrar_launcher = false;
       })},
      {"--desligar-mods \"\" --escala 0 --save s --janela 800X600", com([](ConfigLauncher& c) {
         // An empty list turns no mod off, and the X between width and height may be a capital.
         c.escala = 0;
         c.inicio = InicioLauncher::save;
         c.save = "s";
         c.janela = {{800, 600}};
         c.tipo = "tutorial";
         c.mostrar_launcher = false;
       })},
  };
  for (const auto& c : aceitas) {
    const auto r = ler(c.linha);
    ASSERT_TRUE(r) << c.linha << ": " << r.error();
    EXPECT_EQ(*r, c.esperado) << c.linha;
  }
  // The line built again puts the options first and the extras last.
  EXPECT_EQ(lc::juntar_linha_de_comando(lc::config_para_argumentos(*ler("--ticks 100 --jogo d"))),
            "--jogo d --ticks 100");

  // --tipo implies a new game, so it clashes with --save in either order. The scale has to fit in
  // 32 bits: 4294967296 is one more than the largest value. Type names are matched with their
  // letter case.
  const struct {
    std::string linha;
    std::string erro;
  } recusadas[] = {
      {"--tipo Rapido", "--tipo: use tutorial, rapido, completo or experimental (not 'Rapido')"},
      {"--save x --tipo rapido", "use --save or --novo-jogo, not both"},
      {"--tipo rapido --save x", "use --save or --novo-jogo, not both"},
      {"--novo-jogo --save x", "use --save or --novo-jogo, not both"},
      {"--escala -1", "--escala: an integer (0 = the largest that fits)"},
      {"--escala \"\"", "--escala: an integer (0 = the largest that fits)"},
      {"--escala 4294967296", "--escala: an integer (0 = the largest that fits)"},
      {"--resolucao 800", "--resolucao: use WIDTHxHEIGHT with positive numbers (e.g. 800x600)"},
      {"--jogo", "missing value for --jogo"},
      // The first error wins.
      {"--tipo x --jogo", "--tipo: use tutorial, rapido, completo or experimental (not 'x')"},
  };
  for (const auto& c : recusadas) {
    const auto r = ler(c.linha);
    ASSERT_FALSE(r) << c.linha;
    EXPECT_EQ(r.error(), c.erro) << c.linha;
  }
}

TEST(LinhaDeComando, ArgumentosDoJogoNosQuatroCasos) {
  ConfigLauncher c;
  c.jogo = "/j";
  c.som = false;
  c.inicio = InicioLauncher::novo_jogo;
  c.extras = {"--trilhas"};
  // Without settings the given words pass through unchanged.
  EXPECT_EQ(lc::argumentos_do_jogo(std::nullopt, V{"--menu", "x"}), (V{"--menu", "x"}));
  // With no words given, everything comes from the settings, start words and extras included.
  EXPECT_EQ(lc::argumentos_do_jogo(c, V{}),
            (V{"--jogo", "/j", "--sem-som", "--novo-jogo", "--tipo", "rapido", "--trilhas"}));
  // An automation option keeps only the folder from the settings; even --sem-som is dropped.
  EXPECT_EQ(lc::argumentos_do_jogo(c, V{"--ticks", "10"}), (V{"--jogo", "/j", "--ticks", "10"}));
  // Other words keep the settings' options but replace the start words and the extras:
  // --novo-jogo, --tipo and --trilhas give way to --menu.
  EXPECT_EQ(lc::argumentos_do_jogo(c, V{"--menu"}), (V{"--jogo", "/j", "--sem-som", "--menu"}));
  // Only the whole word, letter case included, is an automation option.
  EXPECT_EQ(lc::argumentos_do_jogo(c, V{"--Ticks"}), (V{"--jogo", "/j", "--sem-som", "--Ticks"}));
}

// Random settings that the game accepts: every text valid UTF-8 without double quotes, paths
// absolute, the words the game judges among the ones it takes.
class Sorteio {
 public:
  // The standard fixes what mt19937 yields for a seed, and the draws below use plain remainders
  // instead of the library's distributions, whose results vary between implementations. A failing
  // case therefore keeps its number.
  explicit Sorteio(unsigned semente) : g_(semente) {}

  ConfigLauncher config() {
    ConfigLauncher c;
    if (sim()) c.jogo = caminho();
    c.inicio = static_cast<InicioLauncher>(ate(3));
    // Drawn for every start, although the line carries it only for a new game; in the other cases
    // the round trip has to keep it from the previous settings.
    c.tipo = std::string(um_de<4>({"rapido", "completo", "tutorial", "experimental"}));
    // The path is drawn only with the start that uses it, since with another start it could not
    // come back from the line and the settings would differ.
    if (c.inicio == InicioLauncher::save) c.save = caminho();
    if (sim()) c.resolucao = tamanho();
    if (sim()) c.escala = static_cast<std::uint32_t>(g_());
    if (sim()) c.janela = tamanho();
    if (sim()) c.moldura = sim();
    if (sim()) c.perfil_driver = texto(true);
    if (sim()) c.velocidades = std::string(um_de<2>({"proporcional", "original"}));
    if (sim()) c.sem_foco = std::string(um_de<2>({"lenta", "original"}));
    c.som = sim();
    if (sim()) c.sintetizador = std::string(um_de<3>({"simples", "soundfont", "fm"}));
    if (sim()) c.soundfont = caminho();
    if (sim()) c.mods = caminho();
    for (auto n = ate(3); n > 0; --n) c.mods_desligados.push_back(nome_de_mod());
    c.preferencias = sim();
    if (sim()) c.win_ini = caminho();
    // comparar_com_o_jogo checks these same lists with their values 3 and 2, so a new entry here
    // needs its check there.
    const V extras[] = {{}, {"--trilhas"}, {"--marcar", "3"}, {"--fechar-avisos", "2"}};
    c.extras = extras[ate(4)];
    c.mostrar_launcher = sim();
    if (sim()) c.idioma = texto(true);
    return c;
  }

 private:
  bool sim() { return (g_() & 1) != 0; }
  // Gives 0 to n - 1; n must not be zero.
  std::size_t ate(std::size_t n) { return g_() % n; }
  template <std::size_t N>
  std::string_view um_de(std::array<std::string_view, N> a) {
    return a[ate(N)];
  }
  // Both sides start at 1 because the parser refuses zero. The largest remainder in the height is
  // 4294967294, so adding 1 reaches the 32-bit limit without wrapping.
  Tamanho tamanho() { return {1 + static_cast<std::uint32_t>(ate(5000)), 1 + g_() % 4294967295u}; }
  std::string texto(bool pode_vazio) {
    // Spaces of several kinds, a backslash, options' look-alikes, letters beyond ASCII.
    static const std::array<std::string_view, 12> pecas{
        "a", "Z", " ", "\t", "\\", "--sem-som", "\u00e9", "\u00a0", "\u0085", "x y", "-", "9"};
    std::string t;
    // Zero to five pieces when the text may be empty, one to six otherwise.
    for (auto n = ate(6) + (pode_vazio ? 0 : 1); n > 0; --n) t += pecas[ate(pecas.size())];
    return t;
  }
  std::string caminho() { return "/" + texto(false); }
  // The letters at both ends keep any drawn white space inside the name: a lone space gives "m z",
  // which trimming leaves whole.
  std::string nome_de_mod() {
    // Trimmed, without commas: the game reads the list back piece by piece.
    return "m" + texto(true) + "z";
  }

  std::mt19937 g_;
};

// Hands the words straight to the game's parser, without joining or quoting, and compares each
// option with the setting it came from.
void comparar_com_o_jogo(const ConfigLauncher& c) {
  const auto o = programa::opcoes::ler_argumentos(lc::config_para_argumentos(c));
  ASSERT_TRUE(o) << lc::juntar_linha_de_comando(lc::config_para_argumentos(c)) << ": " << o.error();
  // The folder is compared only when the settings have one, as its absence says nothing about what
  // the game puts there; the same goes for the mods folder.
  if (c.jogo) {
    EXPECT_EQ(o->jogo, fs::path(*c.jogo));
  }
  if (c.mods) {
    EXPECT_EQ(o->mods, fs::path(*c.mods));
  }
  EXPECT_EQ(o->idioma, c.idioma);
  EXPECT_EQ(o->resolucao, c.resolucao);
  EXPECT_EQ(o->escala, c.escala);
  EXPECT_EQ(o->janela, c.janela);
  EXPECT_EQ(o->moldura, c.moldura);
  EXPECT_EQ(o->perfil_driver, c.perfil_driver);
  EXPECT_EQ(o->velocidades, c.velocidades);
  EXPECT_EQ(o->sem_foco, c.sem_foco);
  EXPECT_EQ(o->som.sem_som, !c.som);
  // By name: the synthesizer and game-type enumerations are ordered differently.
  std::optional<std::string> sintetizador;
  if (o->som.sintetizador) {
    // Indexed by the game's enumeration, so the names must stay in that enumeration's order.
    constexpr std::array<std::string_view, 3> nomes{"simples", "soundfont", "fm"};
    sintetizador = std::string(nomes[static_cast<std::size_t>(*o->som.sintetizador)]);
  }
  EXPECT_EQ(sintetizador, c.sintetizador);
  EXPECT_EQ(o->som.soundfont, c.soundfont ? std::optional(fs::path(*c.soundfont)) : std::nullopt);
  EXPECT_EQ(o->mods_desligados, c.mods_desligados);
  EXPECT_EQ(o->win_ini, c.win_ini ? std::optional(fs::path(*c.win_ini)) : std::nullopt);
  EXPECT_EQ(o->sem_preferencias, !c.preferencias);
  EXPECT_EQ(o->novo_jogo, c.inicio == InicioLauncher::novo_jogo);
  // The type is on the line only for a new game, so there is nothing to compare otherwise.
  if (o->novo_jogo) {
    EXPECT_EQ(engine::Escolha::nomes[o->tipo.valor], c.tipo);
  }
  EXPECT_EQ(o->save,
            c.inicio == InicioLauncher::save ? std::optional(fs::path(*c.save)) : std::nullopt);
  const bool trilhas = c.extras == V{"--trilhas"};
  EXPECT_EQ(o->trilhas, trilhas);
  const bool marcar = c.extras == V{"--marcar", "3"};
  const bool fechar = c.extras == V{"--fechar-avisos", "2"};
  EXPECT_EQ(o->marcar, marcar ? std::optional<std::uint64_t>(3) : std::nullopt);
  EXPECT_EQ(o->fechar_avisos, fechar ? 2u : 0u);
}

// Takes the settings through the text of the line and back. The words are compared first, so that
// a fault in quoting shows up apart from one in reading the options.
void ida_e_volta(const ConfigLauncher& c) {
  const std::string linha = lc::juntar_linha_de_comando(lc::config_para_argumentos(c));
  const auto palavras = lc::dividir_linha(linha, ingles());
  ASSERT_TRUE(palavras) << linha;
  EXPECT_EQ(*palavras, lc::config_para_argumentos(c)) << linha;
  // The settings themselves serve as the previous ones, because tipo, outside a new game, and
  // mostrar_launcher are not on the line and can only come from there.
  const auto lida = lc::ler_linha_de_comando(c, *palavras, ingles());
  ASSERT_TRUE(lida) << linha << ": " << lida.error();
  EXPECT_EQ(*lida, c) << linha;
}

TEST(LinhaDeComando, IdaEVoltaPeloJogoEPelaLinha) {
  launcher_teste::Ambiente ambiente;
  std::vector<ConfigLauncher> casos{
      {},
      com([](ConfigLauncher& c) {
        c.jogo = "/g g";
        c.som = false;
        c.inicio = InicioLauncher::novo_jogo;
        c.tipo = "completo";
        c.moldura = false;
        c.sintetizador = "fm";
        c.mods_desligados = {"a", "b c"};
        // Present but empty, which must come back as an empty text and not as an absent language;
        // the line needs a quoted empty word for it.
        c.idioma = "";
      }),
      com([](ConfigLauncher& c) {
        c.inicio = InicioLauncher::save;
        c.save = "/s \u00e9.MYK";
        // The largest scale that 32 bits hold, followed by a profile name that looks like an
        // option and must still be read as a value.
        c.escala = 4294967295u;
        c.perfil_driver = "--moldura";
      }),
  };
  Sorteio s(20240501);
  for (int i = 0; i < 1000; ++i) casos.push_back(s.config());
  for (std::size_t i = 0; i < casos.size(); ++i) {
    // Names the case in a failure's report: 0 to 2 are the fixed ones above, the rest are drawn.
    SCOPED_TRACE(i);
    comparar_com_o_jogo(casos[i]);
    ida_e_volta(casos[i]);
    // An ASSERT in the helpers ends only the helper, so the loop itself has to stop at the first
    // case that fails.
    if (HasFailure()) break;
  }
}

TEST(LinhaDeComando, TerminarEdicaoAplicaOuRecusaALinha) {
  launcher_teste::Base base;
  auto e = base.estado();
  const ConfigLauncher antes = e.config;
  e.foco = lc::IdCampo::linha;
  e.campo(lc::IdCampo::linha).texto = "--jogo \"aberto";
  // A refused line leaves everything as it was: the focus and the text stay for correction and the
  // settings are untouched, while the status gives the reason.
  EXPECT_FALSE(lc::terminar_edicao(e));
  EXPECT_EQ(e.foco, lc::IdCampo::linha);
  EXPECT_EQ(e.status.texto, "Command line: unclosed quotes in the command line");
  EXPECT_EQ(e.status.cor, lc::COR_ERRO);
  EXPECT_EQ(e.campo(lc::IdCampo::linha).texto, "--jogo \"aberto");
  EXPECT_EQ(e.config, antes);

  // With --jogo given twice the last one wins, and the quoted "g  g" leaves no trace.
  e.campo(lc::IdCampo::linha).texto = "--ticks 100 --jogo \"g  g\" --jogo d --sem-som";
  EXPECT_TRUE(lc::terminar_edicao(e));
  EXPECT_FALSE(e.foco);
  EXPECT_EQ(e.config.jogo, "d");
  EXPECT_EQ(e.campo(lc::IdCampo::jogo).texto, "d");
  // The accepted line is written again from the settings, which moves --ticks to the end. The
  // cursor goes to the end of the new text, 30 characters long, not to that of the typed one.
  EXPECT_EQ(e.campo(lc::IdCampo::linha).texto, "--jogo d --sem-som --ticks 100");
  EXPECT_EQ(e.campo(lc::IdCampo::linha).cursor, 30u);
}

}  // namespace
