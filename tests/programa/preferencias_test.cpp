/*
 * Checks how the player's preferences are written to JSON, read back and laid over the switches
 * and button codes of a game. Each field is optional: an unset one is left out of the text and
 * leaves the game's own value alone, which is why the tests keep "unset" apart from "false" and
 * from an empty list. Reading never fails outright; a bad file gives the defaults, and captured
 * standard error shows whether a warning came with them. The later tests take the same settings
 * from Windows ini text, along with the position of the help window and the place of win.ini.
 */
#include <gtest/gtest.h>

#include "fixture/dados_do_projeto.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "preferencias.hpp"

namespace {

namespace fs = std::filesystem;
namespace p = programa::preferencias;
using p::Preferencias;

TEST(Preferencias, TextoGravado) {
  // AutoTrack off, the rest on, strip codes 3 and 7, no yard buttons: eleven lines.
  const auto nova = Preferencias::nova({0, 1, 1, 1, 1, 1}, {3, 7}, {});
  EXPECT_EQ(p::texto(nova),
            "{\n"
            "  \"auto_track\": false,\n"
            "  \"musica\": true,\n"
            "  \"efeitos\": true,\n"
            "  \"eventos\": true,\n"
            "  \"mensagens\": true,\n"
            "  \"silly\": true,\n"
            "  \"botoes_faixa\": [\n"
            "    3,\n"
            "    7\n"
            "  ]\n"
            "}\n");
  EXPECT_EQ(p::texto(Preferencias{}), "{}\n");
  Preferencias listas;
  // Set but empty, unlike what nova does: this is written as "[]", so a choice of no buttons is
  // not confused with no choice.
  listas.botoes_faixa = p::Codigos{};
  listas.botoes_quintal = p::Codigos{9};
  EXPECT_EQ(p::texto(listas),
            "{\n  \"botoes_faixa\": [],\n  \"botoes_quintal\": [\n    9\n  ]\n}\n");
}

TEST(Preferencias, GravarELerDeVolta) {
  fixture::PastaTemporaria tmp;
  const auto arq = tmp.caminho() / "preferencias.json";
  const auto nova = Preferencias::nova({1, 0, 1, 0, 1, 0}, {3, 7}, {4});
  ASSERT_TRUE(p::gravar(nova, arq).has_value());
  EXPECT_EQ(p::ler(arq), nova);
  EXPECT_EQ(p::ler(tmp.caminho() / "nada.json"), Preferencias{});
  // The folder "sem" does not exist and gravar does not create it; the error starts with the full
  // path of the file.
  const auto erro = p::gravar(nova, tmp.caminho() / "sem" / "pasta.json");
  ASSERT_FALSE(erro.has_value());
  EXPECT_TRUE(erro.error().starts_with((tmp.caminho() / "sem" / "pasta.json").string() + ": "))
      << erro.error();
}

TEST(Preferencias, Leitura) {
  fixture::PastaTemporaria tmp;
  const auto arq = tmp.caminho() / "p.json";
  // When valido is false, the defaults must come back together with a warning; when it is true,
  // nothing may be printed.
  struct Caso {
    std::string texto;
    bool valido;
    Preferencias esperado;
  };
  Preferencias so_faixa;
  so_faixa.botoes_faixa = p::Codigos{1, 2};
  Preferencias musica_off;
  musica_off.musica = false;
  // Null counts as unset and unknown keys are skipped. An array is read by position, so [null,
  // false] sets the second field, musica; nine entries are one more than the eight fields. A code
  // of 70000 does not fit 16 bits, and a repeated key or text after the closing brace makes the
  // whole file invalid, while blanks there are fine.
  const std::vector<Caso> casos{
      {R"({"musica": null, "_nota": 1, "outra": [1]})", true, {}},
      {R"({"musica": false})", true, musica_off},
      {R"([null, false])", true, musica_off},
      {R"({"botoes_faixa": [1, 2]})"
       "\r\n\t ",
       true, so_faixa},
      {R"({"musica": 1})", false, {}},
      {R"({"botoes_faixa": [70000]})", false, {}},
      {R"({"musica": true, "musica": false})", false, {}},
      {R"({"musica": true} x)", false, {}},
      {R"([null, null, null, null, null, null, null, null, null])", false, {}},
  };
  for (const auto& c : casos) {
    fixture::gravar(arq, c.texto);
    testing::internal::CaptureStderr();
    EXPECT_EQ(p::ler(arq), c.esperado) << c.texto;
    const auto err = testing::internal::GetCapturedStderr();
    if (c.valido) {
      EXPECT_EQ(err, "") << c.texto;
    } else {
      // Only the two ends are compared here, as the reason between the brackets differs from case
      // to case.
      EXPECT_TRUE(err.starts_with("preferences: " + arq.string() + " is invalid (")) << err;
      EXPECT_TRUE(err.ends_with("); using the defaults\n")) << err;
    }
  }
  // The reader's message is passed on whole.
  fixture::gravar(arq, R"({"musica": 1})");
  testing::internal::CaptureStderr();
  EXPECT_EQ(p::ler(arq), Preferencias{});
  // Column 12 is the digit itself in {"musica": 1}, counting from 1.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "preferences: " + arq.string() +
                " is invalid (invalid type: integer `1`, expected a boolean at line 1 column 12); "
                "using the defaults\n");
  // Bytes that are not UTF-8: the defaults, silently.
  fixture::gravar(arq, "{\"musica\": \"\xff\"}");
  testing::internal::CaptureStderr();
  EXPECT_EQ(p::ler(arq), Preferencias{});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Preferencias, AplicarNovoECarregado) {
  Preferencias pr;
  pr.musica = false;
  pr.silly = true;
  pr.botoes_faixa = p::Codigos{5, 6, 7};
  pr.botoes_quintal = p::Codigos{8};
  p::Chaves chaves{1, 1, 1, 1, 1, 0};
  p::Codigos faixa{1, 2};
  p::Codigos quintal{3, 4};
  // The switches follow the order auto_track, musica, efeitos, eventos, mensagens, silly. Only the
  // second and the last are set in pr, so those two change and the four others keep their 1.
  p::aplicar(pr, false, chaves, faixa, quintal);
  EXPECT_EQ(chaves, (p::Chaves{1, 0, 1, 1, 1, 1}));
  // The lists of the game keep their length: of 5, 6, 7 the third has no slot and is dropped,
  // while the single yard code replaces 3 and leaves 4 in place.
  EXPECT_EQ(faixa, (p::Codigos{5, 6}));
  EXPECT_EQ(quintal, (p::Codigos{8, 4}));
  // A loaded game keeps its switches; the codes still apply.
  p::Chaves carregadas{1, 1, 1, 1, 1, 0};
  p::Codigos f2{1, 2};
  p::aplicar(pr, true, carregadas, f2, quintal);
  EXPECT_EQ(carregadas, (p::Chaves{1, 1, 1, 1, 1, 0}));
  EXPECT_EQ(f2, (p::Codigos{5, 6}));
}

TEST(Preferencias, SecaoEInteiroIni) {
  const std::string ini =
      "[Outra]\nautotrack=0\n"
      "  [myrkol]  \r\n"
      "AutoTrack = 1\r\n"
      "; comment=5\n"
      "music=1 ; on\n"
      "effects=; 1\n"
      "events\n"
      "# messages=0\n"
      "AUTOTRACK=0\n"
      "mapuserbutton0=99999\n"
      "mapuserbutton1=\n"
      "[Myrkol]\nsilly=1\n";
  // The section is found although its case differs and blanks surround it, and reading stops at
  // the next header, so the "silly" of the second [Myrkol] is not in the list.
  const auto secao = p::secao_ini(ini, "Myrkol");
  // A line starting with ";" and one without "=" are dropped, but "#" starts no comment. Values
  // keep what follows a ";", and repeated keys all stay, in file order, so the choice between them
  // is left to whoever looks a key up.
  const p::SecaoIni esperada{
      {"AutoTrack", "1"}, {"music", "1 ; on"},         {"effects", "; 1"},    {"# messages", "0"},
      {"AUTOTRACK", "0"}, {"mapuserbutton0", "99999"}, {"mapuserbutton1", ""}};
  EXPECT_EQ(secao, esperada);
  // Blanks in front are skipped, then leading digits count, so "12abc" is 12. A sign of either
  // kind gives 0. 99999 is capped at 65535, while the number of 23 digits gives 0.
  const std::vector<std::pair<std::string, std::uint16_t>> inteiros{
      {"12abc", 12}, {"-1", 0},        {"+3", 0}, {"abc", 0},
      {" 7 ", 7},    {"99999", 65535}, {"", 0},   {"99999999999999999999999", 0}};
  for (const auto& [t, n] : inteiros) EXPECT_EQ(p::inteiro_ini(t), n) << t;

  // Defaults: switches of the running game, two strip buttons, no yard buttons.
  const auto pr = p::ler_win_ini(ini, {0, 0, 1, 1, 0, 1}, {40, 41}, {});
  EXPECT_EQ(pr.auto_track, true);  // first key wins, case ignored
  EXPECT_EQ(pr.musica, true);      // leading digits
  EXPECT_EQ(pr.efeitos, false);    // no digits: 0
  EXPECT_EQ(pr.eventos, true);     // the line without "=" is skipped: default
  EXPECT_EQ(pr.mensagens, false);  // "# messages" is a key of its own: default
  EXPECT_EQ(pr.silly, true);       // only the first [Myrkol] is read: default
  // The key mapuserbutton1 is present with no value, which reads as 0 and does not fall back to
  // the default 41.
  EXPECT_EQ(pr.botoes_faixa, (p::Codigos{65535, 0}));
  EXPECT_FALSE(pr.botoes_quintal.has_value());
  const auto com_quintal = p::ler_win_ini("", {0, 0, 0, 0, 0, 0}, {}, {5});
  // No strip buttons gives a list that is set but empty, whereas no yard buttons, just above,
  // leaves that field unset.
  EXPECT_EQ(com_quintal.botoes_faixa, p::Codigos{});
  EXPECT_EQ(com_quintal.botoes_quintal, p::Codigos{5});
}

TEST(Preferencias, PosicaoDaAjuda) {
  // The brackets are required and four numbers are needed; a fifth is ignored. The first two may
  // be negative, a third of 0 is refused, and so is 40000, which is more than a signed 16-bit
  // number holds. One sign is accepted, "+-1" is not.
  const std::vector<std::pair<std::string, std::optional<p::PosicaoAjuda>>> casos{
      {"[10,20,300,200,0]", p::PosicaoAjuda{10, 20, 300, 200}},
      {"[10, 20, 300, 200]", p::PosicaoAjuda{10, 20, 300, 200}},
      {"[-10,+20,300,200]", p::PosicaoAjuda{-10, 20, 300, 200}},
      {"[10,20,0,200]", std::nullopt},
      {"[10,20,300]", std::nullopt},
      {"[10,,300,200]", std::nullopt},
      {"[10,20,300,40000]", std::nullopt},
      {"[+-1,20,300,200]", std::nullopt},
      {"10,20,300,200", std::nullopt},
  };
  for (const auto& [valor, esperado] : casos) {
    EXPECT_EQ(p::posicao_ajuda("[windows help]\nH_WindowPosition=" + valor + "\n"), esperado)
        << valor;
  }
  // A failing first key is not retried with a later one.
  EXPECT_EQ(p::posicao_ajuda("[Windows Help]\nh_windowposition=x\nh_windowposition=[1,2,3,4]\n"),
            std::nullopt);
}

TEST(Preferencias, AcharWinIni) {
  fixture::PastaTemporaria tmp;
  // The file is later placed beside "a", two levels above this folder, so the search has to climb
  // to find it.
  const auto jogo = tmp.caminho() / "a" / "b";
  fs::create_directories(jogo);
  EXPECT_EQ(p::achar_win_ini(jogo), std::nullopt);
  fixture::gravar(tmp.caminho() / "windows" / "win.ini", "[Myrkol]\n");
  EXPECT_EQ(p::achar_win_ini(jogo), tmp.caminho() / "windows" / "win.ini");
  // A folder named like the file does not count.
  fs::create_directories(jogo / "WINDOWS" / "WIN.INI");
  EXPECT_EQ(p::achar_win_ini(jogo), tmp.caminho() / "windows" / "win.ini");
}

}  // namespace
