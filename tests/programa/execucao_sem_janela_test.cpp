// The program as the player starts it: its own options, windowless runs on the synthetic game
// folder, their exact lines, saved files and errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/json.hpp"
#include "core/partida/inicio.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/processo.hpp"
#include "formats/save.hpp"
#include "idiomas/idiomas.hpp"
#include "opcoes/opcoes.hpp"
#include "programa/jogo.hpp"
#include "recursos/recursos.hpp"
#include "rules/estado/estado.hpp"
#include "rules/experimental/celulas.hpp"

namespace {

namespace fs = std::filesystem;
namespace pt = engine::core::partida;

// Reads raw bytes, because saved games are compared byte for byte. A file that cannot be opened
// gives an empty string and no error, so the tests that compare two saves also check an exit code
// or a size.
std::string ler(const fs::path& arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A temporary folder holding the synthetic game folder `jogo`; the program runs inside it.
class Instalacao : public testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test's body, so no test runs on a half-written game
  // folder.
  void SetUp() override { ASSERT_TRUE(fixture::escrever_pasta_do_jogo(jogo())); }

  fs::path raiz() const { return pasta_.caminho(); }
  fs::path jogo() const { return raiz() / "jogo"; }

  // myrkol --sem-config --jogo <jogo> --dados <dados> ARGS, in the folder.
  fixture::Execucao myrkol(const std::vector<std::string>& args,
                           const fs::path& dados = fixture::pasta_data()) const {
    fixture::ProcessoFilho p;
    p.programa = MYRKOL_PROGRAMA;
    p.argumentos = {"--sem-config", "--jogo", jogo().string(), "--dados", dados.string()};
    p.argumentos.insert(p.argumentos.end(), args.begin(), args.end());
    p.ambiente["MYRKOL_DIR"] = std::nullopt;
    // Relative names in the options, such as out.MYK after --salvar, are resolved from here, which
    // is why the tests look for them under raiz().
    p.pasta = raiz();
    return fixture::executar(p);
  }

  // gtest builds a new fixture object for each test, so the files one test saves are not seen by
  // the next.
  fixture::PastaTemporaria pasta_;
};

// The 16-bit word is the seed after one replacement step, and the 32-bit word is the seed advanced
// by a number of steps taken from that word. 0x10000 has its low 16 bits clear and must therefore
// give the same pair as 0.
TEST(PalavrasDaSemente, SoOsDezesseisBitsBaixosContam) {
  struct Caso {
    std::uint32_t semente;
    std::uint16_t palavra16;
    std::uint32_t palavra32;
  };
  // 0: 0x6EA2, then 0 advanced 34 (0x6EA2 & 0x7F) times; bit 15 set takes 0x7557.
  const std::uint16_t p8000 = 0x7557;
  // Starts at the seed itself. 0x7557 & 0x7F is 0x57, so the loop below takes 87 steps; the
  // unsigned product wraps at 32 bits, and the sequence depends on that.
  std::uint32_t x8000 = 0x8000;
  for (int i = 0; i < (p8000 & 0x7F); ++i) x8000 = x8000 * 214013u + 2531011u;
  for (const Caso& c : {Caso{0, 0x6EA2, 0x489B709A}, Caso{0x10000, 0x6EA2, 0x489B709A},
                        Caso{0x8000, p8000, x8000}}) {
    EXPECT_EQ(programa::palavras_da_semente(c.semente), std::pair(c.palavra16, c.palavra32))
        << c.semente;
  }
}

TEST(OpcoesDoPrograma, AjudaEErrosDasOpcoesProprias) {
  struct Caso {
    std::vector<std::string> args;
    int codigo;
    std::string erro;
  };
  // Built from the same English text the program prints, so rewording the help needs no change
  // here; only the version and the closing line are fixed by this test.
  const std::string ajuda =
      engine::idiomas::Idioma::ingles()->traduzir_com("cli.ajuda", {{"versao", "1.0.0"}}) + "\n";
  // The help sends the reader only where there is something to read.
  EXPECT_TRUE(ajuda.ends_with("\nLanguages and mods: see README.md.\n"));
  EXPECT_TRUE(fs::is_regular_file(fixture::pasta_data().parent_path() / "README.md"));
  for (const std::string a : {"--help", "-h", "/?"}) {
    fixture::ProcessoFilho p;
    p.programa = MYRKOL_PROGRAMA;
    p.argumentos = {a};
    const auto r = fixture::executar(p);
    EXPECT_EQ(r.codigo, 0) << a;
    EXPECT_EQ(r.saida, ajuda) << a;
    EXPECT_EQ(r.erro, "") << a;
  }
  // An error wins over the help: -h followed by an incomplete --config fails and prints no help.
  // 18446744073709551616 is 2 to the 64th, one more than an unsigned 64-bit number can hold.
  for (const Caso& c : {
           Caso{{"--novo-jogo", "--idioma"}, 1, "error: missing value for --idioma\n"},
           Caso{{"-h", "--config"}, 1, "error: missing value for --config\n"},
           Caso{{"--launcher-jogar-apos-ms", "-5"},
                1,
                "error: --launcher-jogar-apos-ms: invalid number\n"},
           Caso{{"--launcher-jogar-apos-ms", "18446744073709551616"},
                1,
                "error: --launcher-jogar-apos-ms: invalid number\n"},
       }) {
    fixture::ProcessoFilho p;
    p.programa = MYRKOL_PROGRAMA;
    p.argumentos = c.args;
    // These runs do not pass --sem-config, so HOME is pointed away from the folder of whoever runs
    // the tests.
    p.ambiente["HOME"] = fs::temp_directory_path().string();
    const auto r = fixture::executar(p);
    EXPECT_EQ(r.codigo, c.codigo) << c.args[0];
    EXPECT_EQ(r.erro, c.erro) << c.args[0];
    EXPECT_EQ(r.saida, "") << c.args[0];
  }
  // The launcher opens (asked for, or with only --idioma): without a usable video driver its
  // failure is a fatal error.
  using V = std::vector<std::string>;
  for (const V& args : {V{"--launcher-jogar-apos-ms", "+250"}, V{"--idioma", "en"}}) {
    // A new user folder for each run, so nothing the first may leave there can affect the second.
    const fixture::PastaTemporaria usuario;
    fixture::ProcessoFilho p;
    p.programa = MYRKOL_PROGRAMA;
    p.argumentos = args;
    p.ambiente["HOME"] = usuario.caminho().string();
    p.ambiente["XDG_DATA_HOME"] = usuario.caminho().string();
    // SDL has no video driver of this name, so the window fails to open on a machine with a
    // display as well as on one without.
    p.ambiente["SDL_VIDEODRIVER"] = "nenhum";
    const auto r = fixture::executar(p);
    EXPECT_EQ(r.codigo, 1) << args[0];
    EXPECT_TRUE(r.erro.starts_with("error: ")) << r.erro;
    EXPECT_EQ(r.saida, "") << args[0];
  }
}

TEST_F(Instalacao, NovoJogoComTicksImprimeSuasLinhasESempreAsMesmas) {
  const auto r = myrkol({"--novo-jogo", "--tipo", "completo", "--semente", "7", "--ticks", "100"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  const auto ls = fixture::linhas(r.saida);
  ASSERT_GE(ls.size(), 2u) << r.saida;
  EXPECT_EQ(ls.front(), "Completo with seed 7");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(ls.back(), m, std::regex("100 ticks: GameTime (\\d+) -> (\\d+)")))
      << ls.back();
  // The starting time is taken from the line itself and not assumed; the rule is that 100 ticks
  // move GameTime by exactly 100.
  EXPECT_EQ(std::stoull(m[2]), std::stoull(m[1]) + 100);
  EXPECT_EQ(r.erro, "");
  const auto outra =
      myrkol({"--novo-jogo", "--tipo", "completo", "--semente", "7", "--ticks", "100"});
  // The same seed, type and ticks must give the same text to the last byte, so nothing printed may
  // depend on the clock or on the run.
  EXPECT_EQ(outra.saida, r.saida);
}

// A long run keeps none of its requests: each line leaves with the tick that raised it, and a
// message line carries its text.
TEST_F(Instalacao, PedidosSaemACadaTick) {
  const auto r = myrkol({"--novo-jogo", "--tipo", "rapido", "--semente", "7", "--ticks", "5000"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  std::vector<std::uint64_t> ticks;
  // One line can match both patterns: "[tick 12] message 3: text" adds 12 to the list and has its
  // text checked as well.
  for (const auto& l : fixture::linhas(r.saida)) {
    std::smatch m;
    if (std::regex_search(l, m, std::regex("^\\[tick (\\d+)\\] ")))
      ticks.push_back(std::stoull(m[1]));
    // The synthetic installation has a text for every message the data files name.
    if (std::regex_search(l, m, std::regex("\\] message \\d+: (.*)$"))) {
      EXPECT_FALSE(m[1].str().empty()) << l;
    }
  }
  // The order check alone would also pass if every line carried the final tick, so at least two
  // lines are required and the first tick must be below the last. Equal neighbours are allowed, as
  // one tick may raise several lines.
  ASSERT_GE(ticks.size(), 2u) << r.saida;
  EXPECT_TRUE(std::ranges::is_sorted(ticks)) << r.saida;
  EXPECT_LT(ticks.front(), ticks.back()) << r.saida;
  EXPECT_LE(ticks.back(), 5000u);
}

// A mod's name cannot write a line of the run log: such a mod stays off with one warning line,
// and the other mods' lines come out with their names and versions escaped.
TEST_F(Instalacao, NomeDeModNaoForjaLinhasDoRegistro) {
  const auto mod = [&](const std::string& pasta, const std::string& manifesto) {
    fs::create_directories(raiz() / "mods" / pasta);
    std::ofstream(raiz() / "mods" / pasta / "mod.json") << manifesto;
  };
  // In a raw string the \n stays as two characters and becomes a line break only when the JSON is
  // parsed. Here the break is in the version, which leaves the mod loaded; in the next one it is
  // in the name, which keeps the mod off.
  mod("a", R"({"nome": "a", "versao": "1\n[script] [b] b tick 2"})");
  mod("b", R"({"nome": "b\n[script] [controle] controle tick 2", "versao": "1"})");
  const auto r = myrkol(
      {"--mods", (raiz() / "mods").string(), "--novo-jogo", "--semente", "3", "--ticks", "1"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  const auto ls = fixture::linhas(r.saida);
  ASSERT_GE(ls.size(), 2u) << r.saida;
  // The doubled backslash stands for a printed backslash followed by n: the break comes out
  // escaped and the whole version stays on one line.
  EXPECT_EQ(ls[0], "mod loaded: a 1\\n[script] [b] b tick 2");
  EXPECT_TRUE(std::ranges::none_of(ls, [](const std::string& l) {
    return l.starts_with("[script]");
  })) << r.saida;
  EXPECT_EQ(r.erro, fmt::format("\twarning: the mod in \"{}\" is not loaded: its name holds a "
                                "control character\n",
                                engine::recursos::nome_para_registro(
                                    engine::recursos::texto_do_caminho(raiz() / "mods" / "b"))));
}

TEST_F(Instalacao, SementeInteiraImpressaSoOsDezesseisBitsBaixosGeramOJogo) {
  const auto com = [&](const std::string& semente, const std::string& saida) {
    return myrkol({"--novo-jogo", "--tipo", "completo", "--semente", semente, "--ticks", "100",
                   "--salvar", saida});
  };
  const auto sete = com("7", "a.MYK");
  ASSERT_EQ(sete.codigo, 0) << sete.erro;
  EXPECT_EQ(fixture::linhas(sete.saida).back(), "a.MYK Saved correctly");
  // The same size is expected of the other saves measured in these tests, whatever their seed,
  // type or number of ticks.
  EXPECT_EQ(fs::file_size(raiz() / "a.MYK"), 48'386u);
  // 65543 = 0x10007: the same game as 7, its seed printed whole.
  const auto alta = com("65543", "b.MYK");
  ASSERT_EQ(alta.codigo, 0) << alta.erro;
  EXPECT_EQ(fixture::linhas(alta.saida).front(), "Completo with seed 65543");
  // Equal bytes also mean that the whole seed must not be stored in the save, since 7 and 65543
  // differ only above the low 16 bits.
  EXPECT_EQ(ler(raiz() / "b.MYK"), ler(raiz() / "a.MYK"));
}

TEST_F(Instalacao, SalvarGravaOJogoInteiroEDuasExecucoesGravamOMesmo) {
  // Whole games: a tenth of the ticks under the sanitizers, which run some ten times slower.
#if defined(__SANITIZE_ADDRESS__)
  const std::string ticks = "10000";
#else
  const std::string ticks = "100000";
#endif
  const std::vector<std::string> args{"--novo-jogo", "--tipo", "rapido",   "--semente", "4321",
                                      "--ticks",     ticks,    "--salvar", "out.MYK"};
  const auto r = myrkol(args);
  ASSERT_EQ(r.codigo, 0) << r.erro;
  EXPECT_EQ(fixture::linhas(r.saida).back(), "out.MYK Saved correctly");
  EXPECT_EQ(fs::file_size(raiz() / "out.MYK"), 48'386u);
  // No mods folder is given and none exists in the working folder, so no companion file may appear
  // beside the save.
  EXPECT_FALSE(fs::exists(raiz() / "out.MYK.mods.json"));
  // Kept in memory because the second run writes to the same out.MYK; an existing save does not
  // stop it.
  const std::string primeiro = ler(raiz() / "out.MYK");
  ASSERT_EQ(myrkol(args).codigo, 0);
  EXPECT_EQ(ler(raiz() / "out.MYK"), primeiro);

  // The saved game loads and runs on.
  const auto carregado = myrkol({"--save", "out.MYK", "--ticks", "10", "--salvar", "b.MYK"});
  ASSERT_EQ(carregado.codigo, 0) << carregado.erro;
  const auto ls = fixture::linhas(carregado.saida);
  ASSERT_GE(ls.size(), 2u);
  EXPECT_EQ(ls.back(), "b.MYK Saved correctly");
  // A game that ended says so after the ticks' line.
  EXPECT_TRUE(std::ranges::any_of(ls, [](const std::string& l) {
    return std::regex_match(l, std::regex("10 ticks: GameTime \\d+ -> \\d+"));
  })) << carregado.saida;
}

// The save is made by the child program, but it is loaded by calling iniciar_jogo in this process,
// because that call lets the test choose the current time. With the same instant, both loads must
// write the same bytes.
TEST_F(Instalacao, CarregarComORelogioFixoEDeterminista) {
  ASSERT_EQ(myrkol({"--novo-jogo", "--semente", "3", "--ticks", "50", "--salvar", "a.MYK"}).codigo,
            0);
  const auto agora = std::chrono::system_clock::time_point(std::chrono::milliseconds(123456789));
  const auto rodar = [&](const std::string& saida) {
    programa::Opcoes o;
    o.jogo = jogo();
    o.dados = fixture::pasta_data();
    o.mods = raiz() / "mods";
    o.save = raiz() / "a.MYK";
    o.ticks = 10;
    o.salvar = raiz() / saida;
    // Only one capture of stdout can be active in gtest, so each run has to end its own with
    // GetCapturedStdout before the next one begins.
    testing::internal::CaptureStdout();
    const auto r = programa::iniciar_jogo(o, agora);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(r) << r.error();
    return ler(raiz() / saida);
  };
  const std::string b1 = rodar("b1.MYK");
  // Without the size, two runs that wrote nothing would compare equal as empty strings.
  EXPECT_EQ(b1.size(), 48'386u);
  EXPECT_EQ(rodar("b2.MYK"), b1);
}

// The music switch (OptionStates entry 1) of a saved game.
std::int16_t musica_salva(const fs::path& arquivo) {
  // Each step needs the one before it: the layout from the data folder tells how to read the file,
  // and the image read with it is loaded into a state.
  const auto layout = engine::formats::save::ler_layout(fixture::pasta_data() / "save_layout.json");
  // EXPECT and not ASSERT, because a failing ASSERT returns without a value and so cannot be used
  // in a function that returns one.
  EXPECT_TRUE(layout);
  const auto imagem = engine::formats::save::ler_arquivo(*layout, arquivo);
  EXPECT_TRUE(imagem) << imagem.error();
  const auto estado = engine::rules::estado::Estado::carregar(*imagem);
  EXPECT_TRUE(estado) << estado.error();
  return estado->OptionStates[1];
}

TEST_F(Instalacao, PreferenciasValemParaUmJogoNovoNaoParaUmCarregadoENadaEGravado) {
  ASSERT_EQ(myrkol({"--novo-jogo", "--semente", "2", "--ticks", "0", "--salvar", "a.MYK"}).codigo,
            0);
  // The starting point: with no preferences the switch is on, so the 0 found in b.MYK has to come
  // from p.json.
  ASSERT_EQ(musica_salva(raiz() / "a.MYK"), 1);
  const std::string prefs = "{\"musica\": false}";
  fixture::gravar(raiz() / "p.json", prefs);
  // The time is compared as well as the text, because rewriting the file with the same content
  // would pass a check of the text alone.
  const auto antes = fs::last_write_time(raiz() / "p.json");

  ASSERT_EQ(myrkol({"--novo-jogo", "--semente", "2", "--ticks", "0", "--preferencias", "p.json",
                    "--salvar", "b.MYK"})
                .codigo,
            0);
  EXPECT_EQ(musica_salva(raiz() / "b.MYK"), 0);
  ASSERT_EQ(
      myrkol({"--save", "a.MYK", "--ticks", "0", "--preferencias", "p.json", "--salvar", "c.MYK"})
          .codigo,
      0);
  // p.json says false, yet the loaded game keeps the 1 it was saved with.
  EXPECT_EQ(musica_salva(raiz() / "c.MYK"), 1);
  EXPECT_EQ(ler(raiz() / "p.json"), prefs);
  EXPECT_EQ(fs::last_write_time(raiz() / "p.json"), antes);
}

TEST_F(Instalacao, ExaminarUmaCelulaVazia) {
  // The same game the run makes, to find an empty cell on the plane it shows.
  const std::vector<std::string> bancos{"SHARED", "TERVOLD", "SOUND"};
  auto hub =
      engine::recursos::Recursos::novo(jogo(), bancos, fixture::pasta_data(), std::nullopt, {});
  ASSERT_TRUE(hub) << hub.error();
  pt::InicioSessao inicio;
  // Type and seed have to match the --tipo completo and --semente 9 given to the program below;
  // otherwise the cell found here could hold life there.
  inicio.tipo_jogo = 2;
  inicio.semente = 9;
  auto m = pt::montar_partida(*hub, fixture::pasta_data(), inicio);
  ASSERT_TRUE(m) << m.error();
  std::optional<std::pair<int, int>> vazia;
  // Goes row by row; both loops also test vazia, so the search ends at the first cell for which
  // examinar_celula finds nothing.
  for (int y = 0; y < 64 && !vazia; ++y)
    for (int x = 0; x < 64 && !vazia; ++x)
      if (!engine::rules::experimental::examinar_celula(m->partida.estado, m->partida.vista.plano,
                                                        x, y))
        vazia = std::pair(x, y);
  // Guards the dereference below: a plane with life in all its 64 x 64 cells would leave no value.
  ASSERT_TRUE(vazia);
  const auto [x, y] = *vazia;
  // Zero ticks, so that nothing can move into the cell between the start of the game and the
  // examination.
  const auto r = myrkol({"--novo-jogo", "--tipo", "completo", "--semente", "9", "--ticks", "0",
                         "--examinar", fmt::format("{},{}", x, y)});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  EXPECT_EQ(fixture::linhas(r.saida).back(),
            fmt::format("Examine ({}, {}): cell without life", x, y));
}

TEST_F(Instalacao, ErrosDaPartidaEPartesAindaNaoConstruidas) {
  struct Caso {
    std::vector<std::string> args;
    std::string erro;
  };
  const std::vector<std::string> jogo_novo{"--novo-jogo", "--semente", "1"};
  const auto com = [&](std::vector<std::string> mais) {
    auto a = jogo_novo;
    a.insert(a.end(), mais.begin(), mais.end());
    return a;
  };
  // The first case breaks two rules, --ticks without a game and --semente without --novo-jogo, and
  // only the first is reported. Among the menu requests, a badly written one (barra@x, mod@F5#+)
  // gets a different message from a well-written one that names nothing (barra@99, mod@F7).
  for (const Caso& c : {
           Caso{{"--ticks", "10", "--semente", "5"},
                "error: --exportar-tela-jogo, --acoes, --ticks and --salvar need --save or "
                "--novo-jogo"},
           Caso{{"--semente", "5"}, "error: --semente needs --novo-jogo"},
           Caso{{"--jogo=x"}, "error: unknown option: --jogo=x (see myrkol --help)"},
           Caso{com({"--ticks", "1", "--quintal", "4"}), "error: --quintal: mode 0 to 3"},
           Caso{com({"--ticks", "1", "--quintal", "-1"}), "error: --quintal: mode 0 to 3"},
           Caso{com({"--ticks", "1", "--menu", "mod@F5#"}), "error: --menu mod@F5#: invalid item"},
           Caso{com({"--ticks", "1", "--menu", "mod@F5#-1"}),
                "error: --menu mod@F5#-1: invalid item"},
           Caso{com({"--ticks", "1", "--menu", "mod@F5#+"}),
                "error: --menu mod@F5#+: invalid item"},
           Caso{com({"--ticks", "1", "--menu", "mod@F7"}),
                "error: --menu mod@F7: no mod menu on that key"},
           Caso{com({"--ticks", "1", "--menu", "barra@x"}), "error: --menu barra@M[,ITEM]"},
           Caso{com({"--ticks", "1", "--menu", "barra@99"}),
                "error: --menu barra@99: no such menu"},
           Caso{com({"--ticks", "1", "--dialogo", "x"}),
                "error: --dialogo x: load, pergunta, salvar_como, salvo, sair, sobre or status"},
       }) {
    const auto r = myrkol(c.args);
    EXPECT_EQ(r.codigo, 1) << c.erro;
    // Comparing the whole list of lines also requires that nothing else is written to the error
    // output.
    EXPECT_EQ(fixture::linhas(r.erro), std::vector<std::string>{c.erro}) << r.erro;
  }
  // A menu request without "@" does nothing; --exportar-telas gives way to a game.
  const auto r = myrkol(com({"--ticks", "1", "--menu", "foo", "--exportar-telas", "telas"}));
  EXPECT_EQ(r.codigo, 0) << r.erro;
  EXPECT_EQ(r.erro, "warning: --exportar-telas ignored with --novo-jogo or --save\n");
  EXPECT_FALSE(fs::exists(raiz() / "telas"));
}

// The menu requests' errors, each ending the run; the yellow ant's pop-up and a system menu
// opened; the map window's nest modes move the view to the nest's plane.
TEST_F(Instalacao, PedidosDeMenuEJanelaDoMapa) {
  const std::vector<std::string> jogo_novo{"--novo-jogo", "--tipo",  "completo", "--semente",
                                           "1",           "--ticks", "0"};
  const auto com = [&](std::vector<std::string> mais) {
    auto a = jogo_novo;
    a.insert(a.end(), mais.begin(), mais.end());
    return a;
  };
  // The message shows how far the reading got: amarela@3 has no second coordinate and gets the
  // expected form, a,3 fails at x and 3,+b at y. 99999999999 does not fit in 32 bits. 65536 is one
  // past 16 bits and is refused as an ID, while 999 is a valid ID that opens no window.
  const std::pair<const char*, const char*> erros[] = {
      {"amarela@3", "--menu amarela@X,Y"},
      {"amarela@a,3", "--menu: x"},
      {"amarela@3,+b", "--menu: y"},
      {"amarela@3,99999999999", "--menu: y"},
      {"icones@NAO_HA", "--menu: unknown button"},
      {"sistema@-1", "--menu sistema@ID"},
      {"sistema@65536", "--menu sistema@ID"},
      {"sistema@999", "--menu sistema@999: window closed"},
      {"outro@1",
       "--menu amarela@X,Y, icones@OBJECT, mod@KEY[#ITEM], sistema@ID or barra@M[,ITEM]"},
  };
  for (const auto& [pedido, erro] : erros) {
    const auto r = myrkol(com({"--menu", pedido}));
    EXPECT_EQ(r.codigo, 1) << pedido;
    EXPECT_EQ(fixture::linhas(r.erro), std::vector<std::string>{fmt::format("error: {}", erro)})
        << pedido;
  }
  // Both signs are accepted in a coordinate, so +200,-3 is read as 200 and -3.
  for (const char* pedido : {"amarela@+200,-3", "sistema@0"}) {
    const auto r = myrkol(com({"--menu", pedido}));
    EXPECT_EQ(r.codigo, 0) << pedido << r.erro;
  }
  for (const auto& [modo, plano] : {std::pair{"2", 2}, std::pair{"3", 3}}) {
    const auto r = myrkol(com({"--janela-mapa", modo, "--exportar-tela-jogo", "f.png"}));
    ASSERT_EQ(r.codigo, 0) << r.erro;
    // The plane is read from the line printed for the exported image, which begins "f.png (plane
    // 2," for mode 2.
    EXPECT_TRUE(fixture::linhas(r.saida).back().starts_with(fmt::format("f.png (plane {},", plano)))
        << r.saida;
  }
}

// The command buttons in order, each answered by what it did.
TEST_F(Instalacao, BotoesDeComandoRespondemCadaUm) {
  // 99 is a button the program does not handle: it is answered with its number, and the run still
  // ends with code 0.
  const auto r = myrkol({"--novo-jogo", "--semente", "1", "--ticks", "1", "--botoes", "5,14,99"});
  EXPECT_EQ(r.codigo, 0) << r.erro;
  const auto linhas = fixture::linhas(r.saida);
  std::vector<std::string> botoes;
  // Other lines may come between the answers; the filter drops them and keeps the order in which
  // the buttons were pressed.
  for (const auto& l : linhas)
    if (l.starts_with("button ")) botoes.push_back(l);
  EXPECT_EQ(botoes, (std::vector<std::string>{"button 5: Feito", "button 14: Salvar",
                                              "button 99: NaoImplementado(99)"}));
}

TEST_F(Instalacao, PastaDoJogoQueFaltaOuBancoEstragado) {
  // Removes the folder that SetUp wrote, so the first bank's index is already missing. It has to
  // be written again before the second half.
  fs::remove_all(jogo());
  auto r = myrkol({"--novo-jogo", "--ticks", "1"});
  EXPECT_EQ(r.codigo, 1);
  EXPECT_EQ(r.erro, fmt::format("error: could not find {}/SHARED.ndx\n", jogo().string()));

  ASSERT_TRUE(fixture::escrever_pasta_do_jogo(jogo()));
  // Only this file is replaced, by sixteen bytes with no valid signature, so the run gets past the
  // missing-file check and fails on the content.
  std::ofstream(jogo() / "SHARED.DAT", std::ios::binary | std::ios::trunc) << "XXXXXXXXXXXXXXXX";
  r = myrkol({"--novo-jogo", "--ticks", "1"});
  EXPECT_EQ(r.codigo, 1);
  EXPECT_EQ(r.erro, "error: SHARED.DAT: invalid signature\n");
}

// A copy of the project's data folder with `arquivo` replaced by `texto`, or removed without it.
fs::path dados_com(const fs::path& pasta, const std::string& arquivo,
                   const std::optional<std::string>& texto) {
  // Everything is copied because the program reads other data files too; working on a copy leaves
  // the project's own folder unchanged.
  fs::copy(fixture::pasta_data(), pasta, fs::copy_options::recursive);
  fs::remove(pasta / arquivo);
  if (texto) fixture::gravar(pasta / arquivo, *texto);
  return pasta;
}

TEST_F(Instalacao, DadosDoProjetoRecusados) {
  // Fifteen colors, one short of the least accepted number, each of them valid, so that only the
  // count can be refused.
  engine::json::Json quinze{{"cores", engine::json::Json::array()}};
  for (int i = 0; i < 15; ++i) quinze["cores"].push_back("#102030");
  // Starts from the shipped file and changes just the list, so the other keys stay valid and
  // 1024x768 is the only thing refused.
  auto sem_1024 = engine::json::Json::parse(fixture::dado_distribuido("resolucao.json"));
  sem_1024["resolucoes"] = engine::json::Json::parse("[[640, 480], [800, 600]]");
  struct Caso {
    std::string arquivo;
    std::optional<std::string> texto;
    std::vector<std::string> args;
    std::string erro;
  };
  const std::vector<std::string> novo{"--novo-jogo", "--ticks", "1"};
  const auto mais = [&](std::vector<std::string> a) {
    a.insert(a.begin(), novo.begin(), novo.end());
    return a;
  };
  for (const Caso& c : {
           Caso{"paleta.json", quinze.dump(), novo,
                "error: palette must have 16 to 256 colors, has 15"},
           Caso{"resolucao.json", sem_1024.dump(), mais({"--resolucao", "1024x768"}),
                "error: virtual resolution 1024x768 not supported (accepted: 640x480, 800x600)"},
           // Required even when the palette would do without it.
           Caso{"resolucao.json", std::nullopt, novo,
                "error: {dados}/resolucao.json: data file not found"},
       }) {
    // A new folder for each case: fs::copy is called without an overwrite option and would fail on
    // files left by the case before.
    const fixture::PastaTemporaria pasta;
    const auto dados = dados_com(pasta.caminho() / "data", c.arquivo, c.texto);
    const auto r = myrkol(c.args, dados);
    EXPECT_EQ(r.codigo, 1) << c.erro;
    // The data folder's path is known only inside the loop, so the expected text holds {dados}
    // until here. The braces are escaped because a regular expression would read them as a repeat
    // count.
    EXPECT_EQ(r.erro, std::regex_replace(c.erro, std::regex("\\{dados\\}"), dados.string()) + "\n");
    // The refusal comes before the game prints its first line.
    EXPECT_EQ(r.saida, "") << c.erro;
  }
  // The accepted list as shipped takes 1024x768.
  EXPECT_EQ(myrkol(mais({"--resolucao", "1024x768"})).codigo, 0);
}

}  // namespace
