// The launcher's controls and actions: the language row, the mods boxes, where the buttons and
// the computed labels sit, what each action does to the settings, typed fields, Play and Save.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fixture/dados_do_projeto.hpp"
#include "fixture/launcher.hpp"
#include "launcher/entrada.hpp"
#include "launcher/linha.hpp"
#include "launcher/widgets.hpp"
#include "programa/launcher/comum.hpp"

namespace {

namespace fs = std::filesystem;
namespace lc = programa::launcher;
using lc::AcaoLauncher;
using lc::IdCampo;
using Tipo = AcaoLauncher::Tipo;

// Builds the controls again from the state at each call and copies those holding a T, so a result
// does not follow later changes to e. The order of montar_widgets is kept, and the tests index
// into it.
template <class T>
std::vector<std::pair<lc::ControleLauncher, T>> do_tipo(const lc::EstadoLauncher& e) {
  std::vector<std::pair<lc::ControleLauncher, T>> r;
  for (const auto& c : lc::montar_widgets(e))
    if (const auto* t = std::get_if<T>(&c.tipo)) r.emplace_back(c, *t);
  return r;
}

std::vector<std::string> rotulos(const lc::EstadoLauncher& e) {
  std::vector<std::string> r;
  for (const auto& [c, t] : do_tipo<lc::Rotulo>(e)) r.push_back(t.texto);
  return r;
}

// Compares whole labels, so a shortened text must match with its dots.
bool tem(const std::vector<std::string>& v, const std::string& s) {
  return std::ranges::find(v, s) != v.end();
}

TEST(Controles, LinhaDeIdiomasTerminaEm628ComNomesOuCodigos) {
  launcher_teste::Base base;
  auto e = base.estado();
  auto idiomas = do_tipo<lc::EscolhaIdioma>(e);
  ASSERT_EQ(idiomas.size(), 2u);
  EXPECT_EQ(idiomas[0].second.texto, "English");
  EXPECT_TRUE(idiomas[0].second.marcada);
  EXPECT_EQ(idiomas[1].second.texto, "Portugu\u00eas");
  // Each entry takes 8 pixels a character plus 24: 80 for "English" and 96 for "Português", whose
  // accented letter counts once. The row starts at 638 - 80 - 96 = 462, the second entry at 542,
  // and its width of 86 ends it at 628.
  EXPECT_EQ(idiomas[0].first.x, 638 - (7 * 8 + 24) - (9 * 8 + 24));
  EXPECT_EQ(idiomas[1].first.x + idiomas[1].first.largura, 628);
  EXPECT_EQ(idiomas[1].first.y, 16);

  // Names needing more than 400 pixels give way to the codes.
  for (const char* codigo : {"aa", "bb", "cc", "dd"})
    e.idiomas.emplace_back(codigo, "A rather long language name");
  // Four names of 27 characters need 240 pixels each, far over the limit, so the whole row changes
  // to codes, including the two languages that had short names. Six codes take 6 * 40 = 240
  // pixels, so the row starts at 398.
  idiomas = do_tipo<lc::EscolhaIdioma>(e);
  ASSERT_EQ(idiomas.size(), 6u);
  EXPECT_EQ(idiomas[5].second.texto, "dd");
  EXPECT_EQ(idiomas[1].second.texto, "pt");
  EXPECT_EQ(idiomas[5].first.x + idiomas[5].first.largura, 628);
  EXPECT_EQ(idiomas[0].first.x, 638 - 6 * (16 + 24));
}

TEST(Controles, ModsNoveMostramOitoCaixasENomesLongosEncurtados) {
  launcher_teste::Base base;
  for (int i = 0; i < 9; ++i)
    fixture::escrever_mod(base.base() / "mods", std::to_string(i), "mod" + std::to_string(i));
  // The list follows the mods' names and not their folders: "a_very_long_mod_name" comes first
  // although its folder, longo, sorts after the digits. That puts mod1 at index 2.
  fixture::escrever_mod(base.base() / "mods", "longo", "a_very_long_mod_name", "2.0");
  auto e = base.estado();
  ASSERT_EQ(e.mods.size(), 10u);
  // The settings list only the mods that are off, by name; one that is not listed counts as
  // enabled.
  e.config.mods_desligados = {"mod1"};
  const auto caixas = do_tipo<lc::Caixa>(e);
  std::vector<std::pair<lc::ControleLauncher, lc::Caixa>> de_mods;
  for (const auto& c : caixas)
    if (c.second.acao.tipo == Tipo::AlternarMod) de_mods.push_back(c);
  ASSERT_EQ(de_mods.size(), 8u);
  EXPECT_EQ(de_mods[0].second.texto, "...mod_name 2.0");  // the last 12 characters
  EXPECT_TRUE(de_mods[0].second.marcada);
  EXPECT_EQ(de_mods[2].second.texto, "mod1 1.0");
  EXPECT_FALSE(de_mods[2].second.marcada);
  // Index 5 sits one 150-pixel column and one 14-pixel row past the first box, as in a grid of
  // four boxes to a row.
  EXPECT_EQ(de_mods[5].first.x, 28 + 150);
  EXPECT_EQ(de_mods[5].first.y, 299 + 14 - 1);
  EXPECT_TRUE(tem(rotulos(e), "... and 2 more (enabled)"));

  // Deleting the folder does not touch e.mods; atualizar reads the disk again. Nine mods remain,
  // eight have boxes and one is left to count.
  fs::remove_all(base.base() / "mods" / "longo");
  lc::atualizar(e);
  EXPECT_TRUE(tem(rotulos(e), "... and 1 more (enabled)"));
  fs::remove_all(base.base() / "mods");
  lc::atualizar(e);
  EXPECT_TRUE(tem(rotulos(e), "(no mods in mods)"));
}

TEST(Controles, LugaresDosBotoesESomELinhaDoWinIni) {
  launcher_teste::Base base;
  auto e = base.estado();
  const auto botoes = do_tipo<lc::Botao>(e);
  std::vector<std::tuple<Tipo, std::int32_t, std::int32_t, bool>> finais;
  for (const auto& [c, b] : botoes)
    if (c.y == 434) finais.emplace_back(b.acao.tipo, c.x, c.largura, b.destaque);
  EXPECT_EQ(finais, (std::vector<std::tuple<Tipo, std::int32_t, std::int32_t, bool>>{
                        {Tipo::Sair, 564, 64, false},
                        {Tipo::Salvar, 428, 128, false},
                        {Tipo::Jogar, 348, 72, true}}));
  for (const auto& [c, r] : do_tipo<lc::Rotulo>(e)) {
    if (r.texto == "Synthesizer:") {
      EXPECT_EQ(c.x, 12 + 8 * 8 + 14 + 24);
    }
    if (r.texto.starts_with("Auto: ")) {
      // Adds up to 148 + 152 + 14 + 16 = 330, the left edge used for the width limit further down.
      EXPECT_EQ(c.x, 148 + 19 * 8 + 14 + 16);  // after "Slow when unfocused"
      EXPECT_EQ(r.texto, "Auto: no WIN.INI near the game.");
    }
  }
  // A typed WIN.INI replaces the "Auto:" label by a longer note. It is cut to 37 characters by
  // keeping its last 34 after three dots.
  e.config.win_ini = "x";
  // (628 - 330) / 8 = 37 characters.
  EXPECT_TRUE(tem(rotulos(e), "...ly on the 1st game; never written."));
}

TEST(Acoes, CadaAcaoMudaAConfiguracao) {
  launcher_teste::Base base;
  fixture::escrever_mod(base.base() / "mods", "a", "a");
  auto e = base.estado();
  // Also checks that the action leaves the launcher open. The value is left out for actions that
  // toggle or that return a setting to its default.
  const auto agir = [&](Tipo t, std::optional<std::uint32_t> v = std::nullopt) {
    EXPECT_EQ(lc::executar_acao(e, AcaoLauncher::de(t, v)), lc::ResultadoAcao::continuar());
  };
  // Choosing a game type also moves the start to a new game, since the type has no meaning for the
  // other starts.
  agir(Tipo::Tipo, 1);
  EXPECT_EQ(e.config.tipo, "completo");
  EXPECT_EQ(e.config.inicio, lc::InicioLauncher::novo_jogo);
  agir(Tipo::Inicio, 0);
  EXPECT_EQ(e.config.inicio, lc::InicioLauncher::abertura);
  // The setting alternates between false and no value, so switching it back restores the default
  // and does not store true.
  agir(Tipo::Moldura);
  EXPECT_EQ(e.config.moldura, false);
  agir(Tipo::Moldura);
  EXPECT_EQ(e.config.moldura, std::nullopt);
  agir(Tipo::Velocidades);
  agir(Tipo::SemFoco);
  EXPECT_EQ(e.config.velocidades, "original");
  EXPECT_EQ(e.config.sem_foco, "original");
  // Both settings now hold "original", yet the boxes read in opposite senses: one is ticked for
  // "original" and the other is cleared by it.
  for (const auto& [c, caixa] : do_tipo<lc::Caixa>(e)) {
    if (caixa.acao.tipo == Tipo::Velocidades) {
      EXPECT_TRUE(caixa.marcada);
    }
    if (caixa.acao.tipo == Tipo::SemFoco) {
      EXPECT_FALSE(caixa.marcada);
    }
  }
  agir(Tipo::Velocidades);
  EXPECT_EQ(e.config.velocidades, std::nullopt);
  agir(Tipo::Som);
  agir(Tipo::Sintetizador, 1);  // a greyed option still sets it
  EXPECT_EQ(e.config.som, false);
  EXPECT_EQ(e.config.sintetizador, "fm");
  // Scale 0 is a stored choice, distinct from the empty setting that the same action gives without
  // a value.
  agir(Tipo::Escala, 0);
  EXPECT_EQ(e.config.escala, 0u);
  agir(Tipo::Escala);
  EXPECT_EQ(e.config.escala, std::nullopt);
  agir(Tipo::Resolucao, 1);
  EXPECT_EQ(e.config.resolucao, (programa::Tamanho{800, 600}));
  agir(Tipo::Perfil, 0);
  EXPECT_EQ(e.config.perfil_driver, "s3_dosbox");
  // The value is an index into e.mods, and what goes into the settings is that mod's name. A
  // second toggle takes the name out again.
  agir(Tipo::AlternarMod, 0);
  agir(Tipo::AlternarMod, 5);  // outside the list: ignored
  EXPECT_EQ(e.config.mods_desligados, std::vector<std::string>{"a"});
  agir(Tipo::AlternarMod, 0);
  EXPECT_TRUE(e.config.mods_desligados.empty());
  // With nothing typed, the path "mods" is stored explicitly. That still counts as mode 2, because
  // the default folder is represented by no value at all.
  agir(Tipo::PastaMods, 2);  // "Other:" with an empty field
  EXPECT_EQ(e.config.mods, "mods");
  EXPECT_EQ(lc::modo_mods(e), 2);
  agir(Tipo::PastaMods, 1);
  EXPECT_EQ(e.config.mods, "exemplos/mods");
  agir(Tipo::PastaMods, 0);
  EXPECT_EQ(e.config.mods, std::nullopt);
  agir(Tipo::Preferencias);
  agir(Tipo::MostrarLauncher);
  EXPECT_FALSE(e.config.preferencias);
  EXPECT_FALSE(e.config.mostrar_launcher);
  EXPECT_EQ(lc::executar_acao(e, AcaoLauncher::de(Tipo::Sair)), lc::ResultadoAcao::sair());
}

TEST(Acoes, CamposDigitadosChegamAConfiguracao) {
  launcher_teste::Base base;
  auto e = base.estado();
  // inserir_texto takes no field, so the text goes to the one in focus and each part has to focus
  // its field first.
  lc::executar_acao(e, AcaoLauncher::de_campo(Tipo::Focar, IdCampo::janela));
  // A half-typed size stays in the field and is reported, but does not reach the settings. The
  // next insertion continues it, giving 1280x960.
  lc::inserir_texto(e, "1280x");
  EXPECT_EQ(e.config.janela, std::nullopt);
  EXPECT_EQ(e.status,
            (lc::StatusLauncher{"Window: use WIDTHxHEIGHT (e.g. 1280x960) or leave it empty.",
                                lc::COR_ERRO}));
  lc::inserir_texto(e, "960");
  EXPECT_EQ(e.config.janela, (programa::Tamanho{1280, 960}));
  EXPECT_EQ(e.status.cor, lc::COR_ERRO);  // the error line stays
  // The command line field is rewritten from the settings once the size is valid.
  EXPECT_EQ(e.campo(IdCampo::linha).texto, "--janela 1280x960");

  lc::executar_acao(e, AcaoLauncher::de_campo(Tipo::Focar, IdCampo::save));
  // The spaces are dropped on the way to the settings, and naming a file also selects the saved
  // game start.
  lc::inserir_texto(e, "  jogo.MYK ");
  EXPECT_EQ(e.config.save, "jogo.MYK");
  EXPECT_EQ(e.config.inicio, lc::InicioLauncher::save);
  lc::executar_acao(e, AcaoLauncher::de_campo(Tipo::Focar, IdCampo::mods));
  lc::inserir_texto(e, "meus");
  EXPECT_EQ(e.config.mods, "meus");
  EXPECT_EQ(lc::modo_mods(e), 2);
}

TEST(Acoes, JogarESalvar) {
  launcher_teste::Base base;
  auto e = base.estado();
  // Without a valid game folder Play explains the problem and keeps the launcher open.
  EXPECT_EQ(lc::jogar(e), lc::ResultadoAcao::continuar());
  EXPECT_EQ(e.status,
            (lc::StatusLauncher{"Game folder: Choose the folder where Myrkol is (with SHARED.NDX "
                                "and TERVOLD.NDX).",
                                lc::COR_ERRO}));
  lc::salvar(e);
  EXPECT_EQ(e.status, (lc::StatusLauncher{"No user data folder: the settings cannot be saved.",
                                          lc::COR_ERRO}));

  fixture::escrever_instalacao_vazia(base.base() / "g g");
  // The settings are changed here without an action, so atualizar is called to bring the rest of
  // the state in line.
  e.config.jogo = "g g";
  e.config.inicio = lc::InicioLauncher::save;
  lc::atualizar(e);
  // The game folder is now valid, but a saved game start without a file still stops Play.
  EXPECT_EQ(lc::jogar(e), lc::ResultadoAcao::continuar());
  EXPECT_EQ(e.status.texto, "Choose the saved game file (.MYK).");
  e.config.inicio = lc::InicioLauncher::abertura;
  // Without a settings path Play does not save.
  EXPECT_EQ(lc::jogar(e), lc::ResultadoAcao::jogar({"--jogo", "g g"}));

  const auto cfg = base.base() / "u" / "launcher.json";
  e.caminho_config = cfg;
  // With a settings path, Play writes the file before returning its arguments; reading it back
  // must give equal settings.
  EXPECT_EQ(lc::executar_acao(e, AcaoLauncher::de(Tipo::Jogar)),
            lc::ResultadoAcao::jogar({"--jogo", "g g"}));
  EXPECT_EQ(*lc::ler_config(cfg), e.config);
  EXPECT_EQ(e.status, (lc::StatusLauncher{"Settings saved to " + cfg.string(), lc::COR_SUCESSO}));

  // Quit while the typed line is broken shows its error and stays.
  e.foco = IdCampo::linha;
  // The text is placed straight in the field, so it is first examined when the action runs. Focus
  // stays on the line so that the player can correct it.
  e.campo(IdCampo::linha).texto = "--tipo Quick";
  EXPECT_EQ(lc::executar_acao(e, AcaoLauncher::de(Tipo::Sair)), lc::ResultadoAcao::continuar());
  EXPECT_EQ(e.status.texto,
            "Command line: --tipo: use tutorial, rapido, completo or experimental (not 'Quick')");
  EXPECT_EQ(e.foco, IdCampo::linha);
}

TEST(Textos, EncurtarENomeDoPerfil) {
  EXPECT_EQ(lc::encurtar("abc", 3), "abc");
  // The limit includes the three dots, so 5 leaves room for the last two letters.
  EXPECT_EQ(lc::encurtar("abcdef", 5), "...ef");
  // The limit counts characters, not bytes: each of these letters takes two bytes in UTF-8, and a
  // limit of 4 keeps one of them whole after the dots.
  EXPECT_EQ(lc::encurtar("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 4), "...\u00e9");
  launcher_teste::Base base;
  auto e = base.estado();
  EXPECT_EQ(lc::nome_do_perfil(e.lingua(), "vga"), "VGA 16 colors");
  // A profile without a translated name is shown by its own identifier.
  EXPECT_EQ(lc::nome_do_perfil(e.lingua(), "meu_perfil"), "meu_perfil");
  // The index is the position in the language list, where 1 is Portuguese. The name is then looked
  // up again through e.lingua(), which follows the change.
  lc::trocar_idioma(e, 1);
  ASSERT_EQ(e.idioma->codigo(), "pt");
  EXPECT_EQ(lc::nome_do_perfil(e.lingua(), "s3_dosbox"), "S3 (DOSBox-X)");
}

}  // namespace
