// The Browse buttons: what each field asks the chooser for (title, mode, filter, starting folder)
// and what its answer does; the Linux chooser's argument vectors, and a fake zenity and kdialog on
// PATH that must get their arguments literally, without a shell.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixture/dados_do_projeto.hpp"
#include "fixture/launcher.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "launcher/seletor.hpp"
#include "launcher/widgets.hpp"
#include "programa/launcher/comum.hpp"

namespace {

namespace fs = std::filesystem;
namespace lc = programa::launcher;
using lc::IdCampo;

// The mode has no member of its own here: it shows in filtro, since a folder request carries no
// filter and a file request carries one. The defaulted comparison lets a test check a whole list
// of requests, order included, in one go.
struct Pedido {
  std::string titulo;
  std::optional<fs::path> inicial;
  std::optional<lc::FiltroSeletor> filtro;
  friend bool operator==(const Pedido&, const Pedido&) = default;
};

// A chooser that records what it was asked and answers as told.
struct SeletorFalso {
  std::vector<Pedido> pedidos;
  // The default answer is a cancel, so a test that only looks at the requests leaves the fields as
  // they were.
  lc::ResultadoSeletor resposta = lc::Cancelado{};

  lc::Seletor seletor() {
    // The lambda keeps a pointer to this object, so the object must outlive the state that holds
    // the chooser. In return, a resposta changed later takes effect without installing the chooser
    // again.
    return [this](const std::string& t, const std::optional<fs::path>& i,
                  const std::optional<lc::FiltroSeletor>& f) {
      pedidos.push_back({t, i, f});
      return resposta;
    };
  }
};

TEST(Procurar, CadaCampoPedeOSeuSeletor) {
  launcher_teste::Base base;
  auto e = base.estado();
  SeletorFalso falso;
  e.seletor = falso.seletor();
  // Builds the expected filter with a single pattern and the English label of the catch-all entry,
  // already wrapped in an optional to fit Pedido.
  const auto filtro = [](std::string nome, std::string padrao) {
    return std::optional(lc::FiltroSeletor{std::move(nome), {std::move(padrao)}, "All files"});
  };
  // Seven fields are tried but five requests are expected: janela and linha have nothing to browse
  // for and must not reach the chooser. The requests are compared in the order of this list.
  for (const auto c : {IdCampo::jogo, IdCampo::save, IdCampo::janela, IdCampo::soundfont,
                       IdCampo::mods, IdCampo::win_ini, IdCampo::linha})
    lc::escolher_arquivo(e, c);
  // Before a path is typed, the saved game dialog starts in this folder under the base, the game
  // and mods dialogs start in the base itself, and the other two get no starting folder.
  const auto padrao = base.base() / "Myrkol-T" / "Kelvo" / "BRESKO";
  EXPECT_EQ(falso.pedidos,
            (std::vector<Pedido>{
                {"Myrkol installation folder (with SHARED.NDX)", base.base(), std::nullopt},
                {"Myrkol saved game", padrao, filtro("Myrkol games (*.MYK)", "*.MYK")},
                {"General MIDI SoundFont", std::nullopt, filtro("SoundFont (*.sf2)", "*.sf2")},
                {"Mods folder", base.base(), std::nullopt},
                {"Windows 3.1 WIN.INI", std::nullopt, filtro("WIN.INI", "*.INI")},
            }));

  // A typed path is where the dialog starts: relative ones under the base folder, and the saved
  // game's default is the settings' game folder.
  fixture::escrever_nomes(base.base() / "sub", {"x.MYK"});
  // The working directory is moved away from the base folder, so a relative path resolved against
  // the process's directory instead of the base would give another result below.
  fixture::PastaTemporaria outra;
  launcher_teste::PastaDeTrabalho trabalho(outra.caminho());
  falso.pedidos.clear();
  // The spaces around the text must be dropped before the path is joined to the base.
  e.campo(IdCampo::jogo).texto = " sub ";
  lc::escolher_arquivo(e, IdCampo::jogo);
  // The saved game's default reads e.config, not the text of the game field, so the setting is
  // assigned here.
  e.config.jogo = "sub";
  lc::escolher_arquivo(e, IdCampo::save);
  e.campo(IdCampo::save).texto = "sub/x.MYK";
  lc::escolher_arquivo(e, IdCampo::save);
  // Stops the test before the indexing below if a request is missing.
  ASSERT_EQ(falso.pedidos.size(), 3u);
  EXPECT_EQ(falso.pedidos[0].inicial, base.base() / "sub");
  EXPECT_EQ(falso.pedidos[1].inicial, base.base() / "sub");
  EXPECT_EQ(falso.pedidos[2].inicial, base.base() / "sub" / "x.MYK");
  // pasta_inicial reduces a starting path to a folder that exists: a file gives its parent and a
  // folder gives itself. When the parent is missing the result is empty; it does not climb further
  // up, even though the base exists.
  EXPECT_EQ(lc::pasta_inicial(base.base() / "sub" / "x.MYK"), base.base() / "sub");
  EXPECT_EQ(lc::pasta_inicial(base.base() / "sub"), base.base() / "sub");
  EXPECT_EQ(lc::pasta_inicial(base.base() / "nada" / "x.MYK"), std::nullopt);
  EXPECT_EQ(lc::pasta_inicial(std::nullopt), std::nullopt);
}

TEST(Procurar, RespostaEnchaOCampoOuVaiAoStatus) {
  launcher_teste::Base base;
  auto e = base.estado();
  SeletorFalso falso;
  e.seletor = falso.seletor();
  const auto status = e.status;
  e.campo(IdCampo::soundfont).texto = "antes";
  // The chooser still gives its default answer, a cancel, which must leave both the typed text and
  // the status line alone.
  lc::escolher_arquivo(e, IdCampo::soundfont);
  EXPECT_EQ(e.campo(IdCampo::soundfont).texto, "antes");
  EXPECT_EQ(e.status, status);

  // The chosen folder needs the installation's files, because the choice is examined at once and
  // the status line reports the result.
  fixture::escrever_instalacao_vazia(base.base() / "jogo escolhido");
  falso.resposta = lc::Escolhido{base.base() / "jogo escolhido"};
  // Goes through executar_acao, the route of the Browse button, where the other cases call
  // escolher_arquivo directly.
  lc::executar_acao(e, lc::AcaoLauncher::de_campo(lc::AcaoLauncher::Tipo::Procurar, IdCampo::jogo));
  EXPECT_EQ(e.config.jogo, (base.base() / "jogo escolhido").string());
  EXPECT_EQ(e.status, (lc::StatusLauncher{"OK: Myrkol files found.", lc::COR_SUCESSO}));
  falso.resposta = lc::Escolhido{base.base() / "meus mods"};
  lc::escolher_arquivo(e, IdCampo::mods);
  EXPECT_EQ(e.config.mods, (base.base() / "meus mods").string());
  // Mode 2 is the "Other:" choice, so picking a folder also moves the mods option there.
  EXPECT_EQ(lc::modo_mods(e), 2);

  // This exact text is what seletor_nativo gives when it finds no program. It is replaced by a
  // hint on what to install, so the two sides must keep the same wording.
  falso.resposta = lc::ErroSeletor{"no file chooser"};
  lc::escolher_arquivo(e, IdCampo::win_ini);
  EXPECT_EQ(e.status, (lc::StatusLauncher{"No file chooser (install zenity or kdialog); type the "
                                          "path in the field.",
                                          lc::COR_ERRO}));
  // Other errors are shown as they come, after a prefix.
  falso.resposta = lc::ErroSeletor{"zenity: exit code 5"};
  lc::escolher_arquivo(e, IdCampo::win_ini);
  EXPECT_EQ(e.status.texto, "File chooser: zenity: exit code 5");
}

TEST(SeletorLinux, VetoresDeArgumentos) {
  // The presence of a filter selects file mode; without one both programs are asked for a folder.
  // The two write filters in opposite order: zenity takes the label first, kdialog the pattern
  // first with a newline between entries.
  const lc::FiltroSeletor f{"Myrkol games (*.MYK)", {"*.MYK"}, "All files"};
  // The slash added to /j makes zenity open inside that folder instead of preselecting an entry
  // named j.
  EXPECT_EQ(lc::argumentos_do_seletor("zenity", "T", fs::path("/j"), f),
            (std::vector<std::string>{"zenity", "--file-selection", "--title=T",
                                      "--file-filter=Myrkol games (*.MYK) | *.MYK",
                                      "--file-filter=All files | *", "--filename=/j/"}));
  EXPECT_EQ(lc::argumentos_do_seletor("zenity", "T", std::nullopt, std::nullopt),
            (std::vector<std::string>{"zenity", "--file-selection", "--title=T", "--directory"}));
  EXPECT_EQ(lc::argumentos_do_seletor("kdialog", "T", fs::path("/j"), f),
            (std::vector<std::string>{"kdialog", "--title", "T", "--getopenfilename", "/j",
                                      "*.MYK|Myrkol games (*.MYK)\n*|All files"}));
  // kdialog takes the start as a positional argument, so "." fills the place when there is none.
  EXPECT_EQ(lc::argumentos_do_seletor("kdialog", "T", std::nullopt, std::nullopt),
            (std::vector<std::string>{"kdialog", "--title", "T", "--getexistingdirectory", "."}));
}

// A fake chooser: writes each argument on a line of $MYRKOL_ARGS, prints a path, exits with
// $MYRKOL_SAIDA.
void escrever_falso(const fs::path& pasta, const std::string& nome) {
  const auto arquivo = pasta / nome;
  // The quoted "$@" keeps an argument with spaces on one line, and the program's own name is not
  // part of it. The exit code is 0 unless MYRKOL_SAIDA is set.
  fixture::gravar(arquivo, std::string_view("#!/bin/sh\n"
                                            "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
                                            "\"$MYRKOL_ARGS\"\n"
                                            "printf '%s\\n' \"/escolhido/com espa\u00e7o\"\n"
                                            "exit \"${MYRKOL_SAIDA:-0}\"\n"));
  // Without the execute permission the script could not be started from PATH.
  fs::permissions(arquivo, fs::perms::owner_all, fs::perm_options::add);
}

TEST(SeletorLinux, ProgramaNoPathRecebeOsArgumentosLiteralmente) {
  fixture::PastaTemporaria p;
  launcher_teste::Ambiente ambiente;
  launcher_teste::PastaDeTrabalho trabalho(p.caminho());  // where a shell would touch x
  const auto args = p.caminho() / "args.txt";
  ambiente.por("MYRKOL_ARGS", args.string());
  // PATH holds only this folder, so a zenity or kdialog installed on the machine cannot be picked
  // up. The folder is still empty at the first call, which gives the "no file chooser" error.
  ambiente.por("PATH", (p.caminho() / "bin").string());
  fs::create_directories(p.caminho() / "bin");
  EXPECT_EQ(lc::seletor_nativo("t", std::nullopt, std::nullopt),
            lc::ResultadoSeletor(lc::ErroSeletor{"no file chooser"}));

  escrever_falso(p.caminho() / "bin", "kdialog");
  // Quotes, command substitution, backticks and a semicolon: a shell would change or run parts of
  // this title, so it must arrive in args.txt unchanged.
  const std::string titulo = R"(He said "hi" $(touch x) `y` ; 'z')";
  // The newline that ends the printed line is removed, while the space and the accented letter of
  // the path are kept.
  EXPECT_EQ(lc::seletor_nativo(titulo, p.caminho(), std::nullopt),
            lc::ResultadoSeletor(lc::Escolhido{"/escolhido/com espa\u00e7o"}));
  EXPECT_EQ(fixture::ler_texto(args),
            "--title\n" + titulo + "\n--getexistingdirectory\n" + p.caminho().string() + "\n");

  escrever_falso(p.caminho() / "bin", "zenity");  // preferred to kdialog
  EXPECT_EQ(lc::seletor_nativo(titulo, std::nullopt, std::nullopt),
            lc::ResultadoSeletor(lc::Escolhido{"/escolhido/com espa\u00e7o"}));
  EXPECT_EQ(fixture::ler_texto(args), "--file-selection\n--title=" + titulo + "\n--directory\n");
  EXPECT_FALSE(fs::exists(p.caminho() / "x"));

  // Exit code 1 means a cancel, even though the script has printed a path. Other nonzero codes
  // become an error naming the program and the code.
  ambiente.por("MYRKOL_SAIDA", "1");
  EXPECT_EQ(lc::seletor_nativo("t", std::nullopt, std::nullopt),
            lc::ResultadoSeletor(lc::Cancelado{}));
  ambiente.por("MYRKOL_SAIDA", "3");
  EXPECT_EQ(lc::seletor_nativo("t", std::nullopt, std::nullopt),
            lc::ResultadoSeletor(lc::ErroSeletor{"zenity: exit code 3"}));
}

}  // namespace
