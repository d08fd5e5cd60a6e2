// The launcher's input without a window: editing keys, typed and pasted text, the mouse on
// buttons, options and fields, and dropped files and folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixture/launcher.hpp"
#include "launcher/entrada.hpp"
#include "launcher/janela.hpp"
#include "launcher/linha.hpp"
#include "launcher/widgets.hpp"
#include "programa/launcher/comum.hpp"

namespace {

namespace fs = std::filesystem;
namespace lc = programa::launcher;
using lc::IdCampo;
using lc::TeclaLauncher;
using Tipo = lc::AcaoLauncher::Tipo;

// The centre of the first control whose test holds.
template <class F>
std::pair<std::int32_t, std::int32_t> centro(const lc::EstadoLauncher& e, F&& teste) {
  for (const auto& c : lc::montar_widgets(e)) {
    if (teste(c)) return {c.x + c.largura / 2, c.y + c.altura / 2};
  }
  ADD_FAILURE() << "no such control";
  return {-1, -1};
}

std::pair<std::int32_t, std::int32_t> botao(const lc::EstadoLauncher& e, Tipo t) {
  return centro(e, [&](const lc::ControleLauncher& c) {
    const auto* b = std::get_if<lc::Botao>(&c.tipo);
    return b && b->acao.tipo == t;
  });
}

TEST(Teclas, CursorAcimaAbaixoECantos) {
  launcher_teste::Base base;
  auto e = base.estado();
  e.foco = IdCampo::jogo;
  auto& f = e.campo(IdCampo::jogo);
  f.texto = std::string(100, 'a');
  const struct {
    std::uint64_t antes;
    TeclaLauncher tecla;
    std::uint64_t depois;
  } casos[] = {
      {70, TeclaLauncher::Acima, 8},    {40, TeclaLauncher::Acima, 0},
      {40, TeclaLauncher::Abaixo, 100}, {30, TeclaLauncher::Abaixo, 92},
      {0, TeclaLauncher::Esquerda, 0},  {100, TeclaLauncher::Direita, 100},
      {50, TeclaLauncher::Comeco, 0},   {50, TeclaLauncher::Final, 100},
  };
  for (const auto& c : casos) {
    f.cursor = c.antes;
    lc::tecla(e, c.tecla);
    EXPECT_EQ(f.cursor, c.depois) << c.antes << " " << static_cast<int>(c.tecla);
  }
  // The command line's page is one of its lines.
  e.foco = IdCampo::linha;
  e.campo(IdCampo::linha).texto = std::string(200, 'b');
  e.campo(IdCampo::linha).cursor = 100;
  lc::tecla(e, TeclaLauncher::Acima);
  EXPECT_EQ(e.campo(IdCampo::linha).cursor, 24u);
}

TEST(Teclas, ApagarNasPontasNaoConfirmaNada) {
  launcher_teste::Base base;
  auto e = base.estado();
  e.foco = IdCampo::janela;
  auto& f = e.campo(IdCampo::janela);
  f.texto = "1280x";  // would set the error line if committed
  f.cursor = 0;
  const auto status = e.status;
  lc::tecla(e, TeclaLauncher::Retroceder);
  f.cursor = 5;
  lc::tecla(e, TeclaLauncher::Apagar);
  EXPECT_EQ(f.texto, "1280x");
  EXPECT_EQ(e.status, status);
  lc::tecla(e, TeclaLauncher::Retroceder);
  EXPECT_EQ(f.texto, "1280");
  EXPECT_EQ(f.cursor, 4u);
  EXPECT_EQ(e.status.cor, lc::COR_ERRO);
  f.texto = "\u00e9a\u00e9";
  f.cursor = 1;
  lc::tecla(e, TeclaLauncher::Apagar);
  EXPECT_EQ(f.texto, "\u00e9\u00e9");
}

TEST(Teclas, TabPercorreOsCamposEParaNaLinhaRecusada) {
  launcher_teste::Base base;
  auto e = base.estado();
  lc::tecla(e, TeclaLauncher::Tabulacao);
  EXPECT_EQ(e.foco, IdCampo::jogo);
  for (std::size_t i = 1; i <= 7; ++i) {
    lc::tecla(e, TeclaLauncher::Tabulacao);
    EXPECT_EQ(e.foco, static_cast<IdCampo>(i % 7));
  }
  e.foco = IdCampo::linha;
  e.campo(IdCampo::linha).texto = "\"";
  lc::tecla(e, TeclaLauncher::Tabulacao);
  EXPECT_EQ(e.foco, IdCampo::linha);
  // Enter and Escape in a field only end the editing.
  e.campo(IdCampo::linha).texto = "--sem-som";
  EXPECT_EQ(lc::tecla(e, TeclaLauncher::Cancelar), lc::ResultadoAcao::continuar());
  EXPECT_FALSE(e.foco);
  EXPECT_FALSE(e.config.som);
  // Without a field, Enter plays (refused here: no game folder) and Escape quits.
  EXPECT_EQ(lc::tecla(e, TeclaLauncher::Confirmar), lc::ResultadoAcao::continuar());
  EXPECT_TRUE(e.status.texto.starts_with("Game folder: ")) << e.status.texto;
  EXPECT_EQ(lc::tecla(e, TeclaLauncher::Cancelar), lc::ResultadoAcao::sair());
}

TEST(Texto, InserirColarECopiar) {
  launcher_teste::Base base;
  auto e = base.estado();
  lc::inserir_texto(e, "ignorado");
  EXPECT_EQ(e.config.jogo, std::nullopt);
  e.foco = IdCampo::soundfont;
  lc::inserir_texto(e, "a\tb\u0085c\u00e9");
  EXPECT_EQ(e.campo(IdCampo::soundfont).texto, "abc\u00e9");
  EXPECT_EQ(e.campo(IdCampo::soundfont).cursor, 4u);
  EXPECT_EQ(lc::limpar_colagem("x\r\ny\nz\r"), "x  y z ");
  e.campo(IdCampo::soundfont).cursor = 1;
  lc::inserir_texto(e, lc::limpar_colagem("\r\n"));
  EXPECT_EQ(e.campo(IdCampo::soundfont).texto, "a  bc\u00e9");
  EXPECT_EQ(e.config.soundfont, "a  bc\u00e9");
  EXPECT_EQ(lc::texto_para_copiar(e), "a  bc\u00e9");
  e.foco.reset();
  EXPECT_EQ(lc::texto_para_copiar(e), R"(--soundfont "a  bc)"
                                      "\u00e9\"");
}

TEST(Mouse, BotaoSoAgeSoltoSobreEleEOpcoesNaHora) {
  launcher_teste::Base base;
  auto e = base.estado();
  const auto [jx, jy] = botao(e, Tipo::Jogar);
  const auto [sx, sy] = botao(e, Tipo::Salvar);
  const auto status = e.status;
  lc::pressionar_mouse(e, jx, jy);
  EXPECT_EQ(e.botao_pressionado, lc::AcaoLauncher::de(Tipo::Jogar));
  EXPECT_EQ(lc::soltar_mouse(e, 5, 5), lc::ResultadoAcao::continuar());
  EXPECT_FALSE(e.botao_pressionado);
  lc::pressionar_mouse(e, jx, jy);
  lc::soltar_mouse(e, sx, sy);
  EXPECT_EQ(e.status, status);  // neither played nor saved
  lc::pressionar_mouse(e, jx, jy);
  lc::soltar_mouse(e, jx + 20, jy);
  EXPECT_TRUE(e.status.texto.starts_with("Game folder: "));

  // Any button toggles a check box at once.
  const auto [cx, cy] = centro(e, [](const lc::ControleLauncher& c) {
    const auto* x = std::get_if<lc::Caixa>(&c.tipo);
    return x && x->acao.tipo == Tipo::Som;
  });
  SDL_Event direito{};
  direito.type = SDL_MOUSEBUTTONDOWN;
  direito.button.button = SDL_BUTTON_RIGHT;
  direito.button.x = cx;
  direito.button.y = cy;
  lc::tratar_evento(e, direito);
  EXPECT_FALSE(e.config.som);
}

TEST(Mouse, CliqueNoCampoEditaEPoeOCursor) {
  launcher_teste::Base base;
  auto e = base.estado();
  e.campo(IdCampo::jogo).texto = "abcdefgh";
  lc::pressionar_mouse(e, 12 + 3 + 8 * 5 + 2, 55);
  EXPECT_EQ(e.foco, IdCampo::jogo);
  EXPECT_EQ(e.campo(IdCampo::jogo).cursor, 5u);
  lc::pressionar_mouse(e, 500, 55);  // past the text's end
  EXPECT_EQ(e.campo(IdCampo::jogo).cursor, 8u);

  // The command line: its second row, the caret kept within the row.
  auto& linha = e.campo(IdCampo::linha);
  lc::pressionar_mouse(e, 600, 420);
  EXPECT_EQ(e.foco, IdCampo::linha);
  linha.texto = std::string(300, 'x') + " --sem-som";
  linha.primeiro_visivel = 1;
  lc::pressionar_mouse(e, 627, 402 + 3 + 11);
  EXPECT_EQ(linha.cursor, 2u * 76 + 75);
  EXPECT_EQ(linha.texto, std::string(300, 'x') + " --sem-som");  // the typed line is kept
  // A label ends the editing, which applies the line.
  lc::pressionar_mouse(e, 14, 465);
  EXPECT_FALSE(e.foco);
  EXPECT_EQ(e.config.extras, std::vector<std::string>{std::string(300, 'x')});
  EXPECT_FALSE(e.config.som);
}

TEST(Arrastar, ArquivosEPastasVaoAoCampoCerto) {
  launcher_teste::Base base;
  auto e = base.estado();
  lc::soltar_arquivo(e, "/x/GAME.MYK");
  EXPECT_EQ(e.config.save, "/x/GAME.MYK");
  EXPECT_EQ(e.config.inicio, lc::InicioLauncher::save);
  lc::soltar_arquivo(e, "/x/font.SF2");
  EXPECT_EQ(e.config.soundfont, "/x/font.SF2");
  lc::soltar_arquivo(e, "/x/w.Ini");
  EXPECT_EQ(e.config.win_ini, "/x/w.Ini");
  const auto antes = e.config;
  for (const char* nome : {"/x/notes.txt", "/x/.myk", "/x/semponto"}) {
    lc::soltar_arquivo(e, nome);
    EXPECT_EQ(e.status, (lc::StatusLauncher{std::string("Don't know what to do with ") + nome,
                                            lc::COR_ERRO}));
    EXPECT_EQ(e.config, antes);
  }

  // A game folder wins over the mods it also holds; a folder of mods alone fills the mods field.
  const auto jogo = base.base() / "jogo";
  fixture::escrever_instalacao_vazia(jogo);
  fixture::escrever_mod(jogo, "m", "m");
  lc::soltar_arquivo(e, jogo.string());
  EXPECT_EQ(e.config.jogo, jogo.string());
  EXPECT_EQ(e.status, (lc::StatusLauncher{"OK: Myrkol files found.", lc::COR_SUCESSO}));
  const auto mods = base.base() / "meus_mods";
  fixture::escrever_mod(mods, "m", "m");
  lc::soltar_arquivo(e, mods.string());
  EXPECT_EQ(e.config.mods, mods.string());
  EXPECT_EQ(e.campo(IdCampo::mods).texto, mods.string());
  EXPECT_EQ(lc::modo_mods(e), 2);
  ASSERT_EQ(e.mods.size(), 1u);
  // An empty folder is taken as the game folder, whose check then says why it is not one.
  fs::create_directories(base.base() / "vazia");
  lc::soltar_arquivo(e, (base.base() / "vazia").string());
  EXPECT_EQ(e.status.texto,
            "Not the Myrkol folder: SHARED.NDX/.DAT and TERVOLD.NDX/.DAT are missing.");

  // While the typed line is refused, a drop is ignored.
  e.foco = IdCampo::linha;
  e.campo(IdCampo::linha).texto = "\"";
  lc::soltar_arquivo(e, "/y/OUTRO.MYK");
  EXPECT_EQ(e.config.save, "/x/GAME.MYK");
  EXPECT_EQ(e.status.texto, "Command line: unclosed quotes in the command line");
}

}  // namespace
