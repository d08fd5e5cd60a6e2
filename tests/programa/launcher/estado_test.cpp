// The launcher's state: the game-folder check and its messages, the state as first built (default
// folder, language, driver profiles, status), the mods list and its order, the mods-folder
// choice, and the language switch recorded in launcher.json.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fixture/dados_do_projeto.hpp"
#include "fixture/launcher.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "launcher/estado.hpp"
#include "launcher/widgets.hpp"
#include "programa/launcher/comum.hpp"
#include "recursos/recursos.hpp"

namespace {

namespace fs = std::filesystem;
namespace lc = programa::launcher;
using Tag = lc::VerificacaoPasta::Tag;
using V = std::vector<std::string>;

// Each row's files go into a fresh folder, partes_da_pasta sorts that folder into a tag plus a
// list of names, and validar_pasta turns the result into the sentence shown to the player. Of the
// nine names only SHARED and TERVOLD, .NDX and .DAT, are required: with three of them present the
// fourth is named as missing, with none of them the folder is not taken for the game's, and any
// other absence still gives an OK.
TEST(PastaDoJogo, ArquivosProcuradosSemCaixaEMensagens) {
  const struct {
    std::vector<std::string_view> nomes;
    // The list holds file names under Faltam but part identifiers under OkSem, such as "sons",
    // which the message words as "sounds". The last member is true in the rows where all four
    // required files are present.
    lc::VerificacaoPasta esperado;
    std::string mensagem;
  } casos[] = {
      {{"shared.ndx", "Shared.Dat", "tervold.ndx", "TERVOLD.dat", "sound.ndx", "sound.dat",
        "dudorud.exe", "myrkol.hlp", "fontres.fon"},
       {Tag::Ok, {}, true},
       "OK: Myrkol files found."},
      {{"SHARED.NDX", "SHARED.DAT", "TERVOLD.NDX"},
       {Tag::Faltam, {"TERVOLD.DAT"}, false},
       "Required files missing: TERVOLD.DAT."},
      {{"SHARED.NDX", "TERVOLD.DAT"},
       {Tag::Faltam, {"SHARED.DAT", "TERVOLD.NDX"}, false},
       "Required files missing: SHARED.DAT, TERVOLD.NDX."},
      {{"SOUND.NDX", "README.TXT"},
       {Tag::NaoEPasta, {}, false},
       "Not the Myrkol folder: SHARED.NDX/.DAT and TERVOLD.NDX/.DAT are missing."},
      {{"SHARED.NDX", "SHARED.DAT", "TERVOLD.NDX", "TERVOLD.DAT", "DUDORUD.EXE", "FONTRES.FON"},
       {Tag::OkSem, {"sons", "ajuda"}, true},
       "OK, but without: sounds, help (the game runs without them)."},
      // U+017F (long s) upper-cases to S.
      {{"\u017fHARED.NDX", "SHARED.DAT", "TERVOLD.NDX", "TERVOLD.DAT", "SOUND.NDX", "SOUND.DAT",
        "DUDORUD.EXE", "MYRKOL.HLP"},
       {Tag::OkSem, {"fontes"}, true},
       "OK, but without: fonts (the game runs without them)."},
  };
  launcher_teste::Base base;
  auto e = base.estado();
  for (const auto& c : casos) {
    // A new folder per row, so that files left by the row before cannot complete this one.
    fixture::PastaTemporaria p;
    for (const auto nome : c.nomes) fixture::escrever_nomes(p.caminho(), {nome});
    // The state is shared by the rows; replacing its check before each message keeps one row's
    // result out of the next.
    e.verificacao = lc::partes_da_pasta(p.caminho());
    EXPECT_EQ(e.verificacao, c.esperado) << c.mensagem;
    EXPECT_EQ(lc::validar_pasta(e, e.lingua()), c.mensagem);
  }
  fixture::PastaTemporaria p;
  fixture::escrever_instalacao_vazia(p.caminho());
  // A path that exists but is a file gets the same answer as a path that does not exist.
  for (const fs::path& nao : {p.caminho() / "SHARED.NDX", p.caminho() / "nada"}) {
    e.verificacao = lc::partes_da_pasta(nao);
    EXPECT_EQ(e.verificacao.tag, Tag::NaoEncontrada);
    EXPECT_EQ(lc::validar_pasta(e, e.lingua()), "Folder not found.");
  }
  // An empty check is the case of no folder chosen yet, and it asks for one instead of reporting
  // an error.
  e.verificacao = {};
  EXPECT_EQ(lc::validar_pasta(e, e.lingua()),
            "Choose the folder where Myrkol is (with SHARED.NDX and TERVOLD.NDX).");
}

TEST(EstadoInicial, PrimeiraVezSemPastaEComPastaPadrao) {
  launcher_teste::Base base;
  auto e = base.estado();
  EXPECT_EQ(e.config, lc::ConfigLauncher{});
  EXPECT_EQ(e.verificacao.tag, Tag::SemPasta);
  EXPECT_EQ(e.status,
            (lc::StatusLauncher{"Choose the Myrkol folder and click Play.", lc::COR_INFORMACAO}));
  EXPECT_EQ(e.idioma->codigo(), "en");
  EXPECT_EQ(e.idiomas.size(), 2u);
  EXPECT_EQ(e.perfis, (V{"s3_dosbox", "svga256", "vga"}));
  // Default settings produce no words, so the equivalent command line is empty and not a list of
  // defaults.
  EXPECT_EQ(e.campo(lc::IdCampo::linha).texto, "");
  EXPECT_FALSE(e.win_ini_auto);

  // An installation at the default place (MYRKOL_DIR) fills the folder in, with its WIN.INI.
  launcher_teste::Ambiente ambiente;
  // The game folder and the windows folder are siblings under "inst"; the WIN.INI expected further
  // down is the one found beside the game folder, not inside it.
  const auto jogo = base.base() / "inst" / "jogo";
  fixture::escrever_instalacao_vazia(jogo);
  fixture::escrever_nomes(base.base() / "inst" / "windows", {"win.ini"});
  // The variable has to be set before the state is built again, since the folder is filled in
  // while building.
  ambiente.por("MYRKOL_DIR", jogo.string());
  e = base.estado();
  EXPECT_EQ(e.config.jogo, jogo.string());
  EXPECT_EQ(e.campo(lc::IdCampo::jogo).texto, jogo.string());
  EXPECT_EQ(e.verificacao.tag, Tag::Ok);
  EXPECT_EQ(e.win_ini_auto, base.base() / "inst" / "windows" / "win.ini");
  // The WIN.INI that was found stays in win_ini_auto and adds no word here: the line holds the
  // folder alone.
  EXPECT_EQ(e.campo(lc::IdCampo::linha).texto, "--jogo " + jogo.string());
}

TEST(EstadoInicial, IdiomaPedidoPerfisEStatus) {
  launcher_teste::Base base;
  const auto cfg = base.base() / "cfg" / "launcher.json";
  fixture::gravar(cfg, std::string_view("{}"));
  lc::ConfigLauncher c;
  c.jogo = "../nowhere";
  // The requested code is matched without regard to case or region, so "PT-br" selects "pt", while
  // the settings keep the text exactly as it was asked for.
  auto e = base.estado(c, cfg, "PT-br");
  EXPECT_EQ(e.idioma->codigo(), "pt");
  EXPECT_EQ(e.config.idioma, "PT-br");
  EXPECT_EQ(e.status.texto, "Settings: " + cfg.string());
  EXPECT_EQ(e.verificacao.tag, Tag::NaoEncontrada);
  EXPECT_EQ(lc::validar_pasta(e, e.lingua()), "Folder not found.");

  // The settings' own language when none is asked; the system's otherwise.
  c.idioma = "pt";
  EXPECT_EQ(base.estado(c).idioma->codigo(), "pt");
  launcher_teste::Ambiente ambiente;
  ambiente.por("LANG", "pt_BR.UTF-8");
  EXPECT_EQ(base.estado().idioma->codigo(), "pt");
  // LANGUAGE outranks LANG: "de:en" gives English although LANG still says pt_BR.
  ambiente.por("LANGUAGE", "de:en");
  EXPECT_EQ(base.estado().idioma->codigo(), "en");

  // The profile names are the keys of perfis_driver in sorted order, so z and a come out as a, z.
  // A list in place of the object, or text that is not JSON, falls back to the three usual names;
  // an empty object is valid and leaves no profiles.
  const auto resolucao = base.base() / "data" / "resolucao.json";
  const struct {
    std::string_view texto;
    V perfis;
  } casos[] = {
      {R"({"perfis_driver": ["vga"]})", {"s3_dosbox", "svga256", "vga"}},
      {R"({"perfis_driver": {"z": 1, "a": 2}})", {"a", "z"}},
      {R"({"perfis_driver": {}})", {}},
      {"{", {"s3_dosbox", "svga256", "vga"}},
  };
  for (const auto& caso : casos) {
    fixture::gravar(resolucao, caso.texto);
    // The state is built anew for each text because the profiles are read at that moment.
    EXPECT_EQ(base.estado().perfis, caso.perfis) << caso.texto;
  }
}

TEST(EstadoInicial, ModoDosModsPelaPastaEscrita) {
  launcher_teste::Base base;
  auto e = base.estado();
  // Mode 0 is no folder set, 1 the examples folder written with either slash, 2 any other text. An
  // empty string counts as a written folder and gives 2, unlike an absent value.
  const struct {
    std::optional<std::string> mods;
    int modo;
  } casos[] = {{std::nullopt, 0}, {"exemplos/mods", 1}, {"exemplos\\mods", 1}, {"mods", 2},
               {"", 2},           {"/meus/mods", 2}};
  for (const auto& c : casos) {
    e.config.mods = c.mods;
    EXPECT_EQ(lc::modo_mods(e), c.modo) << c.mods.value_or("(none)");
  }
  e.config.mods = "exemplos/mods";
  e.config.janela = {{1280, 960}};
  // The settings were changed directly, so the text boxes have to be refilled from them. The
  // examples folder is expressed by its mode and leaves the mods box empty; the cursor lands at
  // the end of the text, 8 for "1280x960".
  lc::preencher_campos(e);
  EXPECT_EQ(e.campo(lc::IdCampo::mods).texto, "");
  EXPECT_EQ(e.campo(lc::IdCampo::janela).texto, "1280x960");
  EXPECT_EQ(e.campo(lc::IdCampo::janela).cursor, 8u);
}

TEST(ListaDeMods, ManifestosLidosOrdemPorBytesEstavel) {
  fixture::PastaTemporaria p;
  const auto mods = p.caminho() / "mods";
  EXPECT_TRUE(lc::listar_mods(mods).empty());  // no folder
  fs::create_directories(mods);
  fixture::gravar(mods / "solto.json", std::string_view("{}"));
  EXPECT_TRUE(lc::listar_mods(mods).empty());  // only files
  fixture::escrever_mod(mods, "1", "alfa", "1");
  fixture::escrever_mod(mods, "2", "Zeta", "2");
  fixture::escrever_mod(mods, "3", "Alfa", "3");
  fixture::escrever_mod(mods, "4", "Zeta", "4");
  // Three folders that must not be listed: one without a manifest, one whose manifest has no
  // version, and one whose name is not valid UTF-8. Only the four written by escrever_mod remain.
  fs::create_directories(mods / "sem_manifesto");
  fixture::gravar(mods / "invalido" / "mod.json", std::string_view(R"({"nome": "x"})"));
  fixture::gravar(mods / "bytes" / "mod.json",
                  std::string_view("{\"nome\": \"\xff\", \"versao\": \"1\"}"));

  // Listed in the listing's order, then sorted by name, equal names in listing order.
  std::vector<engine::mods::EntradaListada> entradas;
  // Directory iteration has no specified order, so the order expected of the two Zeta entries is
  // taken from a real pass over the folder instead of being fixed as 2, 4.
  for (const auto& d : fs::directory_iterator(mods)) entradas.emplace_back(d.path());
  // An entry that could not be read is passed over and does not end the listing: the count is
  // still four.
  entradas.emplace_back(std::unexpected(std::make_error_code(std::errc::permission_denied)));
  const auto brutos = engine::mods::listar_pasta(entradas);
  ASSERT_EQ(brutos.size(), 4u);
  std::vector<std::string> versoes_zeta;
  for (const auto& m : brutos)
    if (m.nome == "Zeta") versoes_zeta.push_back(m.versao);

  const auto lista = lc::listar_mods(mods);
  ASSERT_EQ(lista.size(), 4u);
  // Comparing bytes puts A (0x41) before Z (0x5A) and Z before a (0x61), so "alfa" comes last and
  // not next to "Alfa".
  EXPECT_EQ(lista[0], (engine::mods::ResumoMod{"Alfa", "3"}));
  EXPECT_EQ(lista[1].nome, "Zeta");
  EXPECT_EQ(lista[2].nome, "Zeta");
  EXPECT_EQ((V{lista[1].versao, lista[2].versao}), versoes_zeta);
  EXPECT_EQ(lista[3], (engine::mods::ResumoMod{"alfa", "1"}));
}

// The switch rewrites launcher.json with only the language changed; a file that does not read as
// settings is kept aside as launcher.json.invalido first.
TEST(TrocarIdioma, GravaSoOIdiomaEGuardaOArquivoInvalido) {
  launcher_teste::Base base;
  const auto cfg = base.base() / "u" / "launcher.json";
  lc::ConfigLauncher gravada;
  gravada.som = false;
  ASSERT_TRUE(lc::gravar_config(gravada, cfg));
  auto e = base.estado(gravada, cfg);
  // This change exists only in memory. The file read back below must not contain it, which shows
  // that the switch starts from the file's settings and not from those of the state.
  e.config.jogo = "nao gravado";
  const auto pt = std::ranges::find_if(e.idiomas, [](const auto& i) { return i.first == "pt"; });
  ASSERT_NE(pt, e.idiomas.end());
  const auto i_pt = static_cast<std::size_t>(pt - e.idiomas.begin());
  lc::trocar_idioma(e, i_pt);
  EXPECT_EQ(e.idioma->codigo(), "pt");
  EXPECT_EQ(e.config.idioma, "pt");
  EXPECT_EQ(e.status, (lc::StatusLauncher{"Idioma: Portugu\u00eas", lc::COR_INFORMACAO}));
  gravada.idioma = "pt";
  EXPECT_EQ(*lc::ler_config(cfg), gravada);

  // A null where a boolean belongs makes the whole file unreadable as settings, although it is
  // valid JSON.
  const std::string estragado = "{\"som\": null}";
  fixture::gravar(cfg, estragado);
  testing::internal::CaptureStdout();
  lc::trocar_idioma(e, 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(fixture::ler_texto(cfg.string() + ".invalido"), estragado);
  // Nothing is salvaged from the unreadable file: the new one holds the defaults plus the
  // language.
  lc::ConfigLauncher so_idioma;
  so_idioma.idioma = "en";
  EXPECT_EQ(*lc::ler_config(cfg), so_idioma);

  lc::trocar_idioma(e, 99);  // outside the list: nothing
  EXPECT_EQ(e.idioma->codigo(), "en");

  // A file that cannot be written: the language stays, the status says why.
  fs::remove(cfg);
  // A folder with something in it now stands at the file's path, so the settings cannot be written
  // there.
  fs::create_directories(cfg / "x");
  lc::trocar_idioma(e, i_pt);
  // The switch from en to pt holds in memory even though saving failed; only the status tells the
  // difference.
  EXPECT_EQ(e.idioma->codigo(), "pt");
  EXPECT_TRUE(e.status.texto.starts_with("Could not save: ")) << e.status.texto;
  EXPECT_EQ(e.status.cor, lc::COR_ERRO);
}

}  // namespace
