/*
 * Checks how the command line becomes options, and how the folders and settings that go with it
 * are worked out. Argument lists go through ler_argumentos, and the tests compare either the exact
 * refusal text, taken by erro_de, or the fields of the result. The game folder lookup also depends
 * on an environment variable and the working folder, which belong to the whole process, so
 * Ambiente and Trabalho change them and put them back at the end of their scope. The remaining
 * tests cover the pace settings as JSON, the seed taken from the clock and the search for the data
 * folder.
 */
#include <cstdlib>
#include <random>

#include <gtest/gtest.h>

#include "fixture/pasta_temporaria.hpp"
#include "opcoes/opcoes.hpp"

namespace {

namespace fs = std::filesystem;
using programa::Opcoes;
using programa::opcoes::ler_argumentos;

using Args = std::vector<std::string>;

// Gives the refusal text, or "<accepted>" when the list was taken, so a case that should have been
// refused fails with a readable difference instead of asking a good result for its error.
std::string erro_de(const Args& args) {
  const auto r = ler_argumentos(args);
  return r ? std::string("<accepted>") : r.error();
}

// MYRKOL_DIR set for one test and restored after it.
class Ambiente {
 public:
  // A null valor removes the variable, while a string sets it. The name is kept as a bare pointer,
  // so it must outlive the object; the tests pass literals.
  Ambiente(const char* nome, const char* valor) : nome_(nome) {
    // The old value is copied before the change, because the pointer from getenv may stop being
    // valid once setenv or unsetenv runs.
    if (const char* v = std::getenv(nome)) antes_ = v;
    if (valor) {
      setenv(nome, valor, 1);
    } else {
      unsetenv(nome);
    }
  }
  ~Ambiente() {
    // An empty antes_ means that the variable did not exist before, so it is removed again rather
    // than left behind with some value.
    if (antes_) {
      setenv(nome_, antes_->c_str(), 1);
    } else {
      unsetenv(nome_);
    }
  }
  // A copy would restore the old value when it dies, while the first object still needs the new
  // one.
  Ambiente(const Ambiente&) = delete;
  Ambiente& operator=(const Ambiente&) = delete;

 private:
  const char* nome_;
  std::optional<std::string> antes_;
};

// The working folder changed for one test.
class Trabalho {
 public:
  // The member is initialised before the body runs, so it holds the folder from before the change.
  explicit Trabalho(const fs::path& p) : antes_(fs::current_path()) { fs::current_path(p); }
  ~Trabalho() { fs::current_path(antes_); }
  Trabalho(const Trabalho&) = delete;
  Trabalho& operator=(const Trabalho&) = delete;

 private:
  fs::path antes_;
};

// Refusals are compared word for word, so changing a message means changing its case here. Several
// cases sit right at a limit: seed 4294967296 is one more than 32 bits hold, music id 65536 one
// more than 16 bits, and map window modes 0 and 9 lie just outside 1 to 8. "--save" with "--tipo"
// is refused as both because --tipo by itself already asks for a new game.
TEST(Opcoes, RecusasDaoATextoExato) {
  const std::vector<std::pair<Args, std::string>> casos{
      {{"--idioma"}, "missing value for --idioma"},
      {{"--jogo"}, "missing value for --jogo"},
      {{"--soundfont"}, "missing value for --soundfont"},
      {{""}, "unknown option:  (see myrkol --help)"},
      {{"--jogo=x"}, "unknown option: --jogo=x (see myrkol --help)"},
      {{"save.MYK"}, "unknown option: save.MYK (see myrkol --help)"},
      {{"--ticks", "10", "--semente", "5"},
       "--exportar-tela-jogo, --acoes, --ticks and --salvar need --save or --novo-jogo"},
      {{"--ticks", "10"},
       "--exportar-tela-jogo, --acoes, --ticks and --salvar need --save or --novo-jogo"},
      {{"--semente", "5"}, "--semente needs --novo-jogo"},
      {{"--save", "a.MYK", "--semente", "5"}, "--semente needs --novo-jogo"},
      {{"--save", "a.MYK", "--tipo", "completo"}, "use --save or --novo-jogo, not both"},
      {{"--tipo", "carregar"},
       "--tipo: use tutorial, rapido, completo or experimental (not 'carregar')"},
      {{"--tipo", "cancelar"},
       "--tipo: use tutorial, rapido, completo or experimental (not 'cancelar')"},
      {{"--tipo", "Rapido"},
       "--tipo: use tutorial, rapido, completo or experimental (not 'Rapido')"},
      {{"--semente", "4294967296"}, "--semente: invalid number"},
      {{"--semente", "-1"}, "--semente: invalid number"},
      {{"--semente", "+"}, "--semente: invalid number"},
      {{"--semente", " 7"}, "--semente: invalid number"},
      {{"--botoes", "1,,2"}, "--botoes: invalid number"},
      {{"--botoes", ""}, "--botoes: invalid number"},
      {{"--historico", "1,x"}, "--historico: invalid number"},
      {{"--sem-foco", "Lenta"}, "--sem-foco: 'Lenta' (use lenta, original)"},
      {{"--velocidades", "rapida"}, "--velocidades: 'rapida' (use proporcional, original)"},
      {{"--sintetizador", "FM"}, "--sintetizador: 'FM' (use simples, soundfont, fm)"},
      {{"--escala", "-1"}, "--escala: an integer (0 = the largest that fits)"},
      {{"--resolucao", "800x0"},
       "--resolucao: use WIDTHxHEIGHT with positive numbers (e.g. 800x600)"},
      {{"--janela", "x600"}, "--janela: use WIDTHxHEIGHT with positive numbers (e.g. 800x600)"},
      {{"--resolucao", "800"},
       "--resolucao: use WIDTHxHEIGHT with positive numbers (e.g. 800x600)"},
      {{"--resolucao", "800x600x2"},
       "--resolucao: use WIDTHxHEIGHT with positive numbers (e.g. 800x600)"},
      {{"--resolucao", "-800x600"},
       "--resolucao: use WIDTHxHEIGHT with positive numbers (e.g. 800x600)"},
      {{"--acoes", "superficie,voar"}, "unknown action: voar"},
      {{"--janela-mapa", "0"}, "--janela-mapa: mode 1 to 8"},
      {{"--janela-mapa", "9"}, "--janela-mapa: mode 1 to 8"},
      {{"--janela-mapa", "-1"}, "--janela-mapa: mode 1 to 8"},
      {{"--quintal", "x"}, "--quintal: mode 0 to 3"},
      {{"--mini-mapa", "-2"}, "--mini-mapa: number of openings"},
      {{"--examinar", "3"}, "--examinar X,Y"},
      {{"--examinar", "a,3"}, "--examinar: x"},
      {{"--examinar", "3, 4"}, "--examinar: y"},
      {{"--exportar-musica", "65536"}, "--exportar-musica: '65536' is not an id"},
      {{"--exportar-musica", "-1"}, "--exportar-musica: '-1' is not an id"},
      {{"--clique-dialogo", "10"}, "--clique-dialogo: X,Y[,duplo]"},
      {{"--clique-dialogo", " 10,20"}, "--clique-dialogo: X,Y[,duplo]"},
      {{"--arrastar-dialogo", "1,2,3"}, "--arrastar-dialogo: X0,Y0,X1,Y1[,solto]"},
      // The first failure wins: what follows is never read.
      {{"--semente", "x", "--nada"}, "--semente: invalid number"},
  };
  // Expectations here are not fatal, so one run reports all the wrong cases, each with its
  // arguments joined by spaces.
  for (const auto& [args, esperado] : casos) {
    EXPECT_EQ(erro_de(args), esperado) << fmt::format("{}", fmt::join(args, " "));
  }
}

TEST(Opcoes, SemArgumentosDaOsPadroes) {
  const auto o = ler_argumentos({});
  ASSERT_TRUE(o.has_value()) << o.error();
  EXPECT_FALSE(o->novo_jogo);
  // The kind has a default even though no new game was asked for; novo_jogo is what tells the two
  // situations apart.
  EXPECT_EQ(o->tipo, engine::Escolha::rapido);
  EXPECT_FALSE(o->semente || o->save || o->ticks || o->salvar || o->idioma || o->resolucao);
  EXPECT_TRUE(o->acoes.empty() && o->botoes.empty() && o->acoes_dialogo.empty());
  EXPECT_EQ(o->fechar_avisos, 0u);
  EXPECT_EQ(o->mini_mapa, 0u);
  EXPECT_FALSE(o->som.sem_som);
  EXPECT_EQ(o->video, programa::ConfigVideo{});
  // Only the last part is compared, since the folder before it depends on where the program and
  // the working folder are.
  EXPECT_EQ(o->dados.filename(), "data");
  EXPECT_EQ(o->mods.filename(), "mods");
}

// One long list covers the lenient side of the parser. Numbers in a size may have blanks and a
// plus sign, and the X may be a capital, so " 800 X +600 " is 800 by 600. Blank entries between
// commas in --acoes are dropped, leaving two actions.
TEST(Opcoes, ValoresLidos) {
  const auto o = ler_argumentos(
      {"--tipo",          "experimental", "--semente",       "4294967295",
       "--jogo",          "--dados",      "--resolucao",     " 800 X +600 ",
       "--janela",        "+800x+600",    "--escala",        "0",
       "--botoes",        "1, 2",         "--acoes",         "superficie,  ,ninho_preto",
       "--janela-mapa",   "+3",           "--quintal",       "-5",
       "--examinar",      "-3,4",         "--moldura",       "--sem-moldura",
       "--sem-som",       "--com-som",    "--sintetizador",  "fm",
       "--desligar-mods", " a ,,b",       "--desligar-mods", "c"});
  ASSERT_TRUE(o.has_value()) << o.error();
  // The list has no --novo-jogo: --tipo alone turned this on.
  EXPECT_TRUE(o->novo_jogo);
  EXPECT_EQ(o->tipo, engine::Escolha::experimental);
  // The largest seed that 32 bits hold; one more is refused in the test above.
  EXPECT_EQ(o->semente, 4294967295u);
  // A value is taken whatever it looks like.
  EXPECT_EQ(o->jogo, fs::path("--dados"));
  EXPECT_EQ(o->resolucao, (programa::Tamanho{800, 600}));
  EXPECT_EQ(o->janela, (programa::Tamanho{800, 600}));
  EXPECT_EQ(o->escala, 0u);
  EXPECT_EQ(o->botoes, (std::vector<std::uint16_t>{1, 2}));
  EXPECT_EQ(o->acoes,
            (std::vector<programa::Acao>{programa::Acao::superficie, programa::Acao::ninho_preto}));
  EXPECT_EQ(o->janela_mapa, 3);
  EXPECT_EQ(o->quintal, -5);
  EXPECT_EQ(o->examinar, (std::pair<std::int32_t, std::int32_t>{-3, 4}));
  // Of two opposite switches the later one wins: --sem-moldura comes after --moldura, and
  // --com-som after --sem-som.
  EXPECT_EQ(o->moldura, false);
  EXPECT_FALSE(o->som.sem_som);
  EXPECT_EQ(o->som.sintetizador, programa::TipoSintetizador::fm);
  // A repeated --desligar-mods replaces the earlier list instead of adding to it, so "a" and "b"
  // are gone.
  EXPECT_EQ(o->mods_desligados, (std::vector<std::string>{"c"}));

  const auto n = ler_argumentos({"--novo-jogo", "--acoes", ""});
  ASSERT_TRUE(n.has_value());
  EXPECT_EQ(n->tipo, engine::Escolha::rapido);
  EXPECT_TRUE(n->acoes.empty());
  // An empty action list needs no game.
  EXPECT_TRUE(ler_argumentos({"--acoes", " "}).has_value());
}

// The four kinds of dialog input share one list, so clicks, drags, text and keys can be mixed and
// keep the order of the command line.
TEST(Opcoes, EntradasDeDialogoEmOrdem) {
  const auto o =
      ler_argumentos({"--digitar-dialogo", "a b", "--clique-dialogo", "10,20,triplo",
                      "--clique-dialogo", "10,20,duplo,x", "--arrastar-dialogo", "1,2,3,4,solto",
                      "--arrastar-dialogo", "1,2,3,4", "--tecla-dialogo", "a+ctrl+shift",
                      "--tecla-dialogo", "ctrl+a", "--tecla-dialogo", "tab+meta"});
  ASSERT_TRUE(o.has_value()) << o.error();
  using namespace programa;
  // For a click, only "duplo" as the third part makes it double: "triplo" gives a single click,
  // and the "x" after "duplo" is ignored. For a key, the first part is the key itself and the rest
  // are modifiers, so "a+ctrl+shift" sets two flags, while "ctrl+a" is the key "ctrl" with none,
  // as "a" is no modifier. The unknown "meta" is dropped in the same way.
  const std::vector<AcaoDialogo> esperadas{
      DigitarDialogo{"a b"},
      CliqueDialogo{10, 20, false},
      CliqueDialogo{10, 20, true},
      ArrastarDialogo{1, 2, 3, 4, true},
      ArrastarDialogo{1, 2, 3, 4, false},
      TeclaDialogo{"a", true, true, false},
      TeclaDialogo{"ctrl", false, false, false},
      TeclaDialogo{"tab", false, false, false},
  };
  EXPECT_EQ(o->acoes_dialogo, esperadas);
}

TEST(Opcoes, ArgumentosAleatoriosNuncaQuebram) {
  // The words mix options with values that fit them and values that do not, among them a number
  // too large for 64 bits and bytes that are not UTF-8. Since they are drawn freely, an option
  // often gets another option as its value or stands last with none.
  const std::vector<std::string> palavras{"--jogo",
                                          "--tipo",
                                          "--semente",
                                          "--save",
                                          "--ticks",
                                          "--salvar",
                                          "--acoes",
                                          "--botoes",
                                          "--resolucao",
                                          "--examinar",
                                          "--clique-dialogo",
                                          "--arrastar-dialogo",
                                          "--tecla-dialogo",
                                          "--sintetizador",
                                          "--exportar-musica",
                                          "--janela-mapa",
                                          "--quintal",
                                          "--sem-som",
                                          "--novo-jogo",
                                          "",
                                          "1",
                                          "-1",
                                          "+",
                                          "800x600",
                                          "1,2",
                                          "a+ctrl",
                                          "completo",
                                          ",,",
                                          "99999999999999999999",
                                          "x",
                                          "1,2,3,4,solto",
                                          "\xff\xfe",
                                          "--",
                                          "-5,7"};
  // The fixed seed makes a failure repeatable. The standard fixes the output of mt19937, and
  // taking a remainder instead of using a library distribution keeps the lists the same with
  // another standard library.
  std::mt19937 gerador(12345);
  for (int i = 0; i < 3000; ++i) {
    // From 0 to 6 arguments.
    Args args(gerador() % 7);
    for (auto& a : args) a = palavras[gerador() % palavras.size()];
    const auto r = ler_argumentos(args);
    // Both outcomes are fine; a refusal must only say why. What the loop mainly shows is that the
    // parser returns at all for each list.
    if (!r) {
      EXPECT_FALSE(r.error().empty());
    }
  }
}

TEST(Opcoes, Ritmo) {
  // With neither option given there is nothing to override, so no JSON comes back, not even an
  // empty object.
  EXPECT_FALSE(programa::opcoes::ler_ritmo(std::nullopt, std::nullopt));
  EXPECT_EQ(programa::opcoes::ler_ritmo("original", std::nullopt),
            engine::json::Json::parse(R"({"relogio":{"ritmo_velocidades":{"modo":"original"}}})"));
  // "original" becomes an explicit null here, which is different from leaving the key out, as the
  // case above does when the option is absent.
  EXPECT_EQ(programa::opcoes::ler_ritmo(std::nullopt, "original"),
            engine::json::Json::parse(R"({"relogio":{"sem_foco_velocidade":null}})"));
  // "lenta" becomes the number 0, and both settings share a single "relogio" object.
  EXPECT_EQ(
      programa::opcoes::ler_ritmo("proporcional", "lenta"),
      engine::json::Json::parse(
          R"({"relogio":{"ritmo_velocidades":{"modo":"proporcional"},"sem_foco_velocidade":0}})"));
}

TEST(Opcoes, SementeDaPartida) {
  using std::chrono::milliseconds;
  using std::chrono::system_clock;
  Opcoes o;
  // The time in milliseconds needs more than 32 bits. The seed keeps the low 32, so the leading 1
  // falls away and 0x23456789 remains.
  const system_clock::time_point t(milliseconds(0x1'2345'6789LL));
  EXPECT_EQ(Opcoes::semente_da_partida(o, t), 0x2345'6789u);
  // A clock set before 1970 gives 0; plain wrapping would have turned -5 into 4294967291.
  EXPECT_EQ(Opcoes::semente_da_partida(o, system_clock::time_point(milliseconds(-5))), 0u);
  o.semente = 7;
  // A seed from the command line wins over the clock.
  EXPECT_EQ(Opcoes::semente_da_partida(o, t), 7u);
}

// The function returns the folder that holds "data", not "data" itself. The folders are created
// step by step, each adding a candidate, so the order of the steps is part of the test. It shows
// the ranking: beside the program, then the working folder, then above the program.
TEST(Opcoes, PastaDeDados) {
  fixture::PastaTemporaria tmp;
  const auto& r = tmp.caminho();
  const auto prog = r / "a" / "b" / "bin";
  const auto trab = r / "trab";
  fs::create_directories(prog);
  fs::create_directories(trab / "data");
  using programa::opcoes::pasta_de_dados_de;
  // Only the working folder has it.
  EXPECT_EQ(pasta_de_dados_de(prog, trab), trab);
  // Two levels above the program is found, but the working folder comes first.
  fs::create_directories(r / "a" / "data");
  EXPECT_EQ(pasta_de_dados_de(prog, trab), trab);
  // The folder "nada" does not exist, so the search goes on to a/data, which lies two levels above
  // a/b/bin.
  EXPECT_EQ(pasta_de_dados_de(prog, r / "nada"), r / "a");
  // Beside the program beats everything.
  fs::create_directories(prog / "data");
  EXPECT_EQ(pasta_de_dados_de(prog, trab), prog);
  // None anywhere: the working folder; unknown too: ".".
  EXPECT_EQ(pasta_de_dados_de(r / "x", r / "y"), r / "y");
  EXPECT_EQ(pasta_de_dados_de(std::nullopt, std::nullopt), fs::path("."));
}

TEST(Opcoes, PastaDoJogoEMyrkolDir) {
  fixture::PastaTemporaria tmp;
  const auto base = tmp.caminho() / "base";
  const auto trab = tmp.caminho() / "trab";
  fs::create_directories(base / "jogo");
  fs::create_directories(trab);
  // Declared after tmp and therefore destroyed first, so the process has left the temporary folder
  // by the time it is removed.
  Trabalho em(trab);
  using programa::opcoes::pasta_do_jogo_padrao;
  using programa::opcoes::resolver_caminho;
  {
    // The variable is removed for this block, so a value set on the machine cannot hide the
    // built-in default.
    Ambiente sem("MYRKOL_DIR", nullptr);
    EXPECT_EQ(pasta_do_jogo_padrao(base), base / "Myrkol-T" / "Kelvo" / "BRESKO");
  }
  {
    // Missing from the working folder, present under the base.
    Ambiente rel("MYRKOL_DIR", "jogo");
    // The variable holds a relative name. It is looked for in the working folder first and, as
    // trab has no "jogo" yet, taken from the base.
    EXPECT_EQ(resolver_caminho(pasta_do_jogo_padrao(base), base), base / "jogo");
    // Present in the working folder: kept as given.
    fs::create_directories(trab / "jogo");
    // The result stays relative; it is not joined to the working folder.
    EXPECT_EQ(resolver_caminho(pasta_do_jogo_padrao(base), base), fs::path("jogo"));
  }
  {
    Ambiente vazio("MYRKOL_DIR", "");
    const auto p = resolver_caminho(pasta_do_jogo_padrao(base), base);
    // Compares the folders on disk and not their spelling, so a trailing separator makes no
    // difference.
    EXPECT_TRUE(fs::equivalent(p, base)) << p;
  }
  // An absolute path is returned as given even though it does not exist, and so is a relative one
  // found in neither place; the caller has to notice that the folder is missing.
  EXPECT_EQ(resolver_caminho("/abs/nada", base), fs::path("/abs/nada"));
  EXPECT_EQ(resolver_caminho("nada", base), fs::path("nada"));
}

}  // namespace
