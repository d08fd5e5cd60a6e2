// The menu bar in the running game: its event stop, the commands, the about box and status
// window, and the session's message boxes answering through it.

#include <SDL.h>

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "menus_ui/jogo.hpp"
#include "programa/sessao/apoio.hpp"
#include "programa/sessao/apoio.hpp"
#include "sessao/acoes_janelas.hpp"
#include "sessao/dialogos.hpp"

namespace {

namespace mu = programa::menus_ui;
namespace bm = engine::core::barra_menus;
namespace jn = engine::core::janelas;
using programa::sessao::Sessao;
using C = bm::ComandoMenu;

SDL_Event tecla(SDL_Keycode k, std::uint16_t mod = 0, bool solta = false) {
  SDL_Event e = apoio::tecla(k, mod);
  if (solta) e.type = SDL_KEYUP;
  return e;
}
SDL_Event botao(int x, int y, Uint8 qual = SDL_BUTTON_LEFT) {
  return apoio::botao(SDL_MOUSEBUTTONDOWN, x, y, qual);
}

// The mnemonic letter of the first title ("&File" gives F).
SDL_Keycode mnemonica(const bm::BarraMenus& bar) {
  const auto& t = bar.titulos.at(0);
  const auto i = t.find('&');
  EXPECT_NE(i, std::string::npos) << t;
  return static_cast<SDL_Keycode>(std::tolower(static_cast<unsigned char>(t.at(i + 1))));
}

bool devolvido(const mu::RespostaMenu& r) {
  return std::holds_alternative<mu::Devolvido>(r);
}

// Every row of the event stop's edge cases, each from a fresh inactive bar.
TEST(BarraNoJogo, PontoDeParada) {
  Sessao s = apoio::sessao();
  const std::int32_t y_bloco = s.barra.altura_bloco();
  ASSERT_GT(y_bloco, 0);
  const SDL_Keycode letra = mnemonica(s.barra);

  // Alt down and up arms the bar on title 0; again closes it.
  EXPECT_EQ(mu::tratar_evento(s, tecla(SDLK_LALT), false), mu::RespostaMenu{mu::Devolvido{}});
  EXPECT_EQ(mu::tratar_evento(s, tecla(SDLK_LALT, 0, true), false),
            mu::RespostaMenu{mu::Tratado{true}});
  EXPECT_EQ(s.barra.estado, bm::kArmada);
  EXPECT_EQ(s.barra.item, 0u);
  mu::tratar_evento(s, tecla(SDLK_LALT), false);
  mu::tratar_evento(s, tecla(SDLK_LALT, 0, true), false);
  EXPECT_EQ(s.barra.estado, bm::kInativa);

  // Alt+letter opens its title; the Alt release then does nothing.
  mu::tratar_evento(s, tecla(SDLK_LALT), false);
  mu::tratar_evento(s, tecla(letra, KMOD_LALT), false);
  mu::tratar_evento(s, tecla(letra, KMOD_LALT, true), false);
  EXPECT_TRUE(s.barra.tem_menu_aberto());
  EXPECT_EQ(s.barra.menu, 0u);
  mu::tratar_evento(s, tecla(SDLK_LALT, 0, true), false);
  EXPECT_TRUE(s.barra.tem_menu_aberto());
  s.barra.fechar();

  // Under a dialog an inactive bar ignores Alt.
  EXPECT_TRUE(devolvido(mu::tratar_evento(s, tecla(SDLK_LALT), true)));
  EXPECT_TRUE(devolvido(mu::tratar_evento(s, tecla(SDLK_LALT, 0, true), true)));
  EXPECT_EQ(s.barra.estado, bm::kInativa);

  // Ctrl+S is the Save accelerator while inactive and nothing is modal; armed, the bar's key.
  EXPECT_EQ(mu::tratar_evento(s, tecla(SDLK_s, KMOD_LCTRL), false),
            mu::RespostaMenu{mu::Comando{C::Salvar}});
  EXPECT_TRUE(devolvido(mu::tratar_evento(s, tecla(SDLK_s, KMOD_LCTRL), true)));
  s.barra.estado = bm::kArmada;
  EXPECT_TRUE(
      std::holds_alternative<mu::Tratado>(mu::tratar_evento(s, tecla(SDLK_s, KMOD_LCTRL), false)));
  s.barra.fechar();
  // Shift+F10 stays the windows' key; plain F10 arms the bar.
  EXPECT_TRUE(devolvido(mu::tratar_evento(s, tecla(SDLK_F10, KMOD_LSHIFT), false)));
  EXPECT_EQ(mu::tratar_evento(s, tecla(SDLK_F10), false), mu::RespostaMenu{mu::Tratado{true}});
  s.barra.fechar();

  // The empty right end of the menu row swallows a click; below the block it reaches the game.
  const std::int32_t largura = s.tela_jogo.configuracao.largura;
  EXPECT_EQ(mu::tratar_evento(s, botao(largura - 2, y_bloco - 3), false),
            mu::RespostaMenu{mu::Tratado{false}});
  EXPECT_TRUE(devolvido(mu::tratar_evento(s, botao(largura - 2, y_bloco), false)));
  EXPECT_TRUE(devolvido(mu::tratar_evento(s, botao(5, y_bloco + 40, SDL_BUTTON_RIGHT), false)));
  EXPECT_EQ(s.barra.estado, bm::kInativa);
}

// While the status window or the about box shows, nothing reaches the game; the acting events
// close the status window, step or close the about box, which gives the game its pause back.
TEST(BarraNoJogo, CaixasDaBarra) {
  Sessao s = apoio::sessao();
  testing::internal::CaptureStdout();
  mu::executar_comando(s, C::Status);
  EXPECT_TRUE(s.barra.status_aberto);
  EXPECT_EQ(s.partida.estado.GamePaused, 0);
  for (const SDL_Event& e : {apoio::mover(100, 100), tecla(SDLK_RETURN),
                             apoio::botao(SDL_MOUSEBUTTONUP, 100, 100)})
    EXPECT_EQ(mu::tratar_evento(s, e, false), mu::RespostaMenu{mu::Tratado{false}});
  SDL_Event sair{};
  sair.type = SDL_QUIT;
  EXPECT_TRUE(devolvido(mu::tratar_evento(s, sair, false)));
  EXPECT_EQ(mu::tratar_evento(s, tecla(SDLK_ESCAPE), false), mu::RespostaMenu{mu::Tratado{true}});
  EXPECT_FALSE(s.barra.status_aberto);

  // About: paused while open; Escape does nothing; below the first threshold a click skips to
  // the text, above it a click closes.
  s.barra.config.sobre.passos_para_fechar = {0, 0};
  s.barra.config.sobre.espera_figura_ms = 1'000'000;
  mu::executar_comando(s, C::Sobre);
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(s.barra.sobre);
  EXPECT_NE(s.partida.estado.GamePaused, 0);
  EXPECT_EQ(mu::tratar_evento(s, tecla(SDLK_ESCAPE), false), mu::RespostaMenu{mu::Tratado{false}});
  EXPECT_EQ(mu::tratar_evento(s, botao(5, 300, SDL_BUTTON_RIGHT), false),
            mu::RespostaMenu{mu::Tratado{true}});
  ASSERT_TRUE(s.barra.sobre);
  EXPECT_TRUE(s.barra.sobre->ativo);
  EXPECT_EQ(s.barra.sobre->passos, 1u);
  EXPECT_EQ(mu::tratar_evento(s, tecla(SDLK_SPACE), false), mu::RespostaMenu{mu::Tratado{true}});
  EXPECT_FALSE(s.barra.sobre);
  EXPECT_EQ(s.partida.estado.GamePaused, 0);

  // The close request closes the box and gives the pause back too.
  s.partida.definir_pausa(true);
  testing::internal::CaptureStdout();
  mu::executar_comando(s, C::Sobre);
  s.partida.definir_pausa(true);
  programa::sessao::pedir_saida(s);
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(s.barra.sobre);
  EXPECT_NE(s.partida.estado.GamePaused, 0);
  EXPECT_EQ(s.dialogo, programa::sessao::PERGUNTA_SAIR);
}

// Each command logs its name; the option commands flip their flag and its mark; the view
// commands open the closed edit window; help pick mode opens the item's help instead.
TEST(BarraNoJogo, Comandos) {
  Sessao s = apoio::sessao();
  testing::internal::CaptureStdout();
  mu::executar_comando(s, C::Musica);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "menu: Musica\n");
  const auto antes = s.partida.estado.OptionStates;
  struct Caso {
    C comando;
    std::size_t indice;
  };
  for (const Caso c : {Caso{C::Musica, 1}, Caso{C::Efeitos, 2}, Caso{C::Eventos, 3},
                       Caso{C::Mensagens, 4}, Caso{C::Silly, 5}}) {
    testing::internal::CaptureStdout();
    mu::executar_comando(s, c.comando);
    testing::internal::GetCapturedStdout();
    auto esperado = antes;
    esperado[c.indice] = antes[c.indice] == 0 ? 1 : 0;
    EXPECT_EQ(s.partida.estado.OptionStates[c.indice], esperado[c.indice]) << c.indice;
    EXPECT_EQ(mu::marcas_da_partida(s).opcoes[c.indice], esperado[c.indice] != 0);
    s.partida.estado.OptionStates = antes;
  }

  testing::internal::CaptureStdout();
  const auto pausa = s.partida.estado.GamePaused;
  mu::executar_comando(s, C::Pausa);
  EXPECT_NE(s.partida.estado.GamePaused, pausa);
  mu::executar_comando(s, C::Ultra);
  EXPECT_EQ(mu::marcas_da_partida(s).velocidade, s.partida.estado.GameSpeed);

  programa::sessao::fechar_janela(s, 0);
  ASSERT_FALSE(s.janelas.gerenciador.aberta(0));
  mu::executar_comando(s, C::NinhoPreto);
  EXPECT_EQ(s.partida.vista.plano, 2);
  EXPECT_TRUE(s.janelas.gerenciador.aberta(0));
  testing::internal::GetCapturedStdout();

  // Pick mode: Save opens the help of its item and saves nothing.
  s.ajuda.modo = true;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  mu::executar_comando(s, C::Salvar);
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(s.ajuda.modo);
  EXPECT_EQ(s.dialogo, programa::sessao::SEM_DIALOGO);
  ASSERT_TRUE(s.ajuda.contexto);
  EXPECT_GE(*s.ajuda.contexto, 0xFD01u);
}

// The session's boxes are real: the quit question answers No by its letter, Escape cancels; the
// load question's Yes opens the save dialog, whose Escape brings the question back.
TEST(BarraNoJogo, CaixasDaSessao) {
  namespace ps = programa::sessao;
  Sessao s = apoio::sessao();
  ASSERT_TRUE(ps::pedir_saida(s));
  EXPECT_TRUE(std::holds_alternative<engine::core::dialogos::CaixaMensagem>(s.conteudo_dialogo));
  EXPECT_EQ(ps::dialogo_tecla(s, "Escape", false, false, false).tipo,
            ps::RespostaDialogo::Tipo::Nada);
  EXPECT_EQ(s.dialogo, ps::SEM_DIALOGO);
  ps::perguntar_sair(s);
  EXPECT_EQ(ps::dialogo_tecla(s, "N", false, false, false).tipo, ps::RespostaDialogo::Tipo::Sair);

  s.partida.estado.alterado = true;
  ps::pedir_carregar(s);
  ASSERT_EQ(s.dialogo, ps::PERGUNTA_CARREGAR);
  ps::dialogo_tecla(s, "Y", false, false, false);
  ASSERT_EQ(s.dialogo, ps::SALVAR_E_CARREGAR);
  const auto* arquivo = std::get_if<engine::core::dialogos::DialogoArquivo>(&s.conteudo_dialogo);
  ASSERT_NE(arquivo, nullptr);
  EXPECT_EQ(arquivo->modo, engine::core::dialogos::kModoSalvar);
  ps::dialogo_tecla(s, "Escape", false, false, false);
  EXPECT_EQ(s.dialogo, ps::PERGUNTA_CARREGAR);

  // Drawn last, over the whole screen.
  s.dialogo = ps::SEM_DIALOGO;
  testing::internal::CaptureStderr();
  const auto sem = ps::compor_tela(s);
  ps::perguntar_sair(s);
  const auto com = ps::compor_tela(s);
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(sem && com);
  const auto& caixa = std::get<engine::core::dialogos::CaixaMensagem>(s.conteudo_dialogo);
  const auto* fonte =
      bm::BarraMenus::fonte_de(s.dialogos.caixa_mensagem.fontes, s.interface.fontes);
  const auto layout = caixa.dispor(s.dialogos.caixa_mensagem, fonte, s.interface);
  const std::size_t x = static_cast<std::size_t>(layout.caixa.x0 + 1);
  const std::size_t y = static_cast<std::size_t>(layout.caixa.y0 + 1);
  EXPECT_NE(sem->pixel(x, y), com->pixel(x, y));
}

}  // namespace

namespace {

// Through the main loop: a press on the title holding About, the release on its item opens the
// about box and pauses the game.
TEST(BarraNoJogo, PressionarTituloESoltarEmSobre) {
  Sessao s = apoio::sessao();
  const auto* fonte = bm::BarraMenus::fonte_de(s.barra.config.fontes, s.interface.fontes);
  ASSERT_NE(fonte, nullptr);
  std::optional<std::pair<std::size_t, std::size_t>> sobre;
  for (std::size_t m = 0; m < s.barra.titulos.size() && !sobre; ++m)
    for (std::size_t i = 0; i < s.barra.textos_do_menu(m).size() && !sobre; ++i)
      if (s.barra.comando(m, i) == static_cast<std::uint8_t>(C::Sobre)) sobre = std::pair{m, i};
  ASSERT_TRUE(sobre);
  const auto [m, i] = *sobre;
  const auto titulo = s.barra.retangulos_titulos(*fonte).at(m);
  const auto layout = s.barra.dispor_menu(m, *fonte, mu::marcas_da_partida(s));
  const std::int32_t tx = (titulo.x0 + titulo.x1) / 2, ty = (titulo.y0 + titulo.y1) / 2;
  const std::int32_t ix = layout.retangulo.x0 + 8;
  const std::int32_t iy =
      layout.retangulo.y0 + layout.linhas.at(i).first + layout.linhas.at(i).second / 2;
  apoio::Roteiro r;  // window points: the bar's own surface
  r.em(0, apoio::apertar(tx, ty))
      .em(20, apoio::mover(ix, iy, SDL_BUTTON_LMASK))
      .em(40, apoio::soltar(ix, iy));
  auto o = apoio::opcoes(200);
  testing::internal::CaptureStdout();
  const auto feito =
      programa::ajuda_ui::laco_principal(s, "Myrkol - teste", o, false, r.ambiente());
  const std::string saida = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(feito) << feito.error();
  EXPECT_NE(saida.find("menu: Sobre\n"), std::string::npos) << saida;
  EXPECT_TRUE(s.barra.sobre);
  EXPECT_NE(s.partida.estado.GamePaused, 0);
  EXPECT_EQ(s.barra.estado, bm::kInativa);
}

}  // namespace
