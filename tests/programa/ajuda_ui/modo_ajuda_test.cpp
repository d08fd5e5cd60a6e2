// Help in the running game: the help keys, pick mode by the right button and its pick, the help
// buttons, a context the file lacks, the help window on screen and its keys; the game's cursors:
// the RGBA conversion, the cursor painted into the frame, the cursor chosen, and SDL refusing
// cursors offscreen (and, under Xvfb, the inverting cursor in the captured window).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ajuda_ui/laco.hpp"
#include "ajuda_ui/modo_ajuda.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "formats/png.hpp"
#include "programa/sessao/apoio.hpp"

namespace {

namespace au = programa::ajuda_ui;
using apoio::apertar;
using apoio::Roteiro;
using apoio::soltar;
using programa::sessao::Sessao;
using engine::formats::ne::CursorNe;
namespace fs = std::filesystem;

// Help keys compare names exactly, Shift must be equal, Ctrl and Alt never match.
TEST(ModoAjuda, TeclasDeAjuda) {
  const Sessao s = apoio::sessao();
  struct Caso {
    engine::Tecla tecla;
    std::uint8_t classe;
  };
  for (const Caso& c : {Caso{{"F1"}, au::TECLA_INDICE},
                        Caso{{"F1", false, true}, au::TECLA_ALTERNAR},
                        Caso{{"Escape"}, au::TECLA_SAIR},
                        Caso{{"f1"}, au::TECLA_NENHUMA},
                        Caso{{"F1", false, false, true}, au::TECLA_NENHUMA},
                        Caso{{"F1", false, true, true}, au::TECLA_NENHUMA},
                        Caso{{"Escape", true}, au::TECLA_NENHUMA},
                        Caso{{"F2"}, au::TECLA_NENHUMA}}) {
    EXPECT_EQ(au::tecla_de_ajuda(s, c.tecla), c.classe)
        << c.tecla.tecla << c.tecla.ctrl << c.tecla.shift << c.tecla.alt;
  }
}

// A single right click toggles pick mode, a double one only raises; the pick on a strip object
// without help says so and ends pick mode; the strip's help button opens its context.
TEST(ModoAjuda, ModoDeEscolhaPeloBotaoDireito) {
  Sessao s = apoio::sessao();
  const auto divisao = apoio::objeto_da_faixa(s, "divisao4");  // object 39: no rule holds it
  const auto ajuda = apoio::objeto_da_faixa(s, "AJUDA");
  Roteiro r;
  r.em(0, apertar(300, 200, 1, SDL_BUTTON_RIGHT))
      .em(5, soltar(300, 200, SDL_BUTTON_RIGHT))
      .em(10, apertar(divisao.x0, divisao.y0 + 4))
      .em(15, soltar(divisao.x0, divisao.y0 + 4))
      .em(20, apertar(300, 200, 2, SDL_BUTTON_RIGHT))
      .em(25, soltar(300, 200, SDL_BUTTON_RIGHT))
      .em(30, apertar(ajuda.x0 + 2, ajuda.y0 + 2))
      .em(35, soltar(ajuda.x0 + 2, ajuda.y0 + 2));
  const auto saida = apoio::rodar(s, r, 60);
  std::vector<std::string> ajuda_linhas;
  for (const auto& l : fixture::linhas(saida))
    if (l.starts_with("help") || l.starts_with("ajuda")) ajuda_linhas.push_back(l);
  ASSERT_EQ(ajuda_linhas.size(), 3u) << saida;
  EXPECT_EQ(ajuda_linhas[0], "help mode on");
  EXPECT_EQ(ajuda_linhas[1], "help: object 0x0127 has no help");
  EXPECT_TRUE(ajuda_linhas[2].starts_with("ajuda: contexto 0x1: ")) << ajuda_linhas[2];
  EXPECT_FALSE(s.ajuda.modo);
  EXPECT_TRUE(s.ajuda.mostrada);
  EXPECT_TRUE(s.ajuda.foco);
}

// A context the help file lacks shows the index topic, and both are logged; a pick in pick mode
// on a user button takes the context of its function.
TEST(ModoAjuda, ContextoQueFaltaEFuncaoDoBotao) {
  Sessao s = apoio::sessao();
  testing::internal::CaptureStdout();
  au::abrir_ajuda(s, 0x1234);
  const auto linhas = fixture::linhas(testing::internal::GetCapturedStdout());
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[0], "help: context 0x1234 is not in the file; index");
  const auto* indice = s.ajuda.ajuda->topico_atual();
  ASSERT_NE(indice, nullptr);
  EXPECT_EQ(linhas[1], "ajuda: contexto 0x1234: " + indice->titulo);

  // USER2 is object 49, the second user button: the context of the function on it.
  s.partida.comandos.funcoes_botoes.at(1) = 5;
  s.ajuda.modo = true;
  const auto user2 = apoio::objeto_da_faixa(s, "USER2");
  testing::internal::CaptureStdout();
  EXPECT_TRUE(au::clique_modo_ajuda(s, user2.x0 + 1, user2.y0 + 1));
  const std::string pick = testing::internal::GetCapturedStdout();
  EXPECT_NE(pick.find(fmt::format("0x{:X}", s.ajuda.config.contexto_funcao.at(5))),
            std::string::npos)
      << pick;
  // A function past the table has no help.
  s.partida.comandos.funcoes_botoes.at(1) = 99;
  s.ajuda.modo = true;
  testing::internal::CaptureStdout();
  au::clique_modo_ajuda(s, user2.x0 + 1, user2.y0 + 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "help: object 0x0131 has no help\n");
}

// The shown help is composed over the game and keeps the keys while it has the focus: Ctrl+F4
// closes the help, not the top game window.
TEST(ModoAjuda, JanelaDaAjudaNaTelaESuasTeclas) {
  Sessao s = apoio::sessao();
  const auto sem = programa::sessao::compor_tela(s);
  ASSERT_TRUE(sem);
  Roteiro r;
  r.em(0, apoio::tecla(SDLK_F1));
  auto saida = apoio::rodar(s, r, 20);
  ASSERT_TRUE(s.ajuda.mostrada) << saida;
  const auto com = programa::sessao::compor_tela(s);
  ASSERT_TRUE(com);
  const auto& q = s.ajuda.ajuda->config.externo;
  const std::size_t x = static_cast<std::size_t>(q[0] + q[2]) / 2;
  const std::size_t y = static_cast<std::size_t>(q[1] + q[3]) / 2;
  const std::size_t o = (y * com->largura + x) * 3;
  EXPECT_NE(std::vector(com->pixels.begin() + o, com->pixels.begin() + o + 3),
            std::vector(sem->pixels.begin() + o, sem->pixels.begin() + o + 3));

  const auto abertas = s.janelas.gerenciador.ids_em_ordem();
  Roteiro fechar;
  fechar.em(0, apoio::tecla(SDLK_F4, KMOD_LCTRL));
  saida = apoio::rodar(s, fechar, 20);
  EXPECT_FALSE(s.ajuda.mostrada);
  EXPECT_EQ(s.janelas.gerenciador.ids_em_ordem(), abertas);
  EXPECT_TRUE(apoio::linhas_com(saida, "window: ").size() == 1) << saida;  // the SDL window's
}

CursorNe cursor(std::size_t l, std::size_t a, engine::Bytes e, engine::Bytes x,
                std::uint16_t hx = 0, std::uint16_t hy = 0) {
  return {hx, hy, l, a, std::move(e), std::move(x)};
}

TEST(Cursores, ConversaoRgba) {
  // AND 1 XOR 0, AND 1 XOR 1, AND 0 XOR 1, AND 0 XOR 0.
  const auto c = cursor(4, 1, {1, 1, 0, 0}, {0, 1, 1, 0});
  EXPECT_EQ(au::pixels_do_cursor(c), (engine::Bytes{0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255,
                                                    0, 0, 0, 255}));
  EXPECT_TRUE(au::cursor_inversor(c));
  EXPECT_FALSE(au::cursor_inversor(cursor(2, 1, {1, 0}, {0, 1})));
}

// Painted into the frame at the pointer minus the hot spot: black, white, untouched, inverted
// (light and dark grey swap, other colours complemented), nothing past the picture's edges.
TEST(Cursores, PintadoNoQuadro) {
  const auto c = cursor(3, 2, {0, 0, 1, 1, 1, 1}, {0, 1, 0, 1, 1, 1}, 1, 1);
  engine::Bytes rgb{10, 10, 10, 10, 10, 10, 10, 10, 10,  // row 0
                    192, 192, 192, 128, 128, 128, 10, 20, 30};  // row 1
  au::pintar_cursor(rgb, 3, 2, c, {1, 1});
  EXPECT_EQ(rgb, (engine::Bytes{0, 0, 0, 255, 255, 255, 10, 10, 10, 128, 128, 128, 192, 192, 192,
                                245, 235, 225}));
  engine::Bytes borda(3 * 2 * 3, 10);
  // The cursor's top row and left column fall outside; its (1, 1) and (2, 1) invert (0, 0) and
  // (1, 0).
  au::pintar_cursor(borda, 3, 2, c, {0, 0});
  engine::Bytes esperado(3 * 2 * 3, 10);
  for (std::size_t i = 0; i < 6; ++i) esperado[i] = 245;
  EXPECT_EQ(borda, esperado);
}

// The cursor wanted: pick mode's, the tool's over the edit window's client area in the
// experimental game (none for a tool past the list), none while a dialog is open.
TEST(Cursores, CursorDesejado) {
  Sessao s = apoio::sessao(apoio::novo_jogo(3, 1));
  const auto* e = s.janelas.gerenciador.entrada(0);
  ASSERT_NE(e, nullptr);
  const auto cliente = e->partes().cliente;
  const au::Ponteiro dentro{(cliente.x0 + cliente.x1) / 2, (cliente.y0 + cliente.y1) / 2};
  s.partida.estado.CurExpTool = 1;
  EXPECT_EQ(au::cursor_desejado(s, dentro), "#211");
  EXPECT_EQ(au::cursor_desejado(s, {dentro.x, 5}), std::nullopt);
  s.partida.estado.CurExpTool = 99;
  EXPECT_EQ(au::cursor_desejado(s, dentro), std::nullopt);
  s.partida.estado.CurExpTool = -1;
  EXPECT_EQ(au::cursor_desejado(s, dentro), std::nullopt);
  s.ajuda.modo = true;
  EXPECT_EQ(au::cursor_desejado(s, {dentro.x, 5}), "#200");
  s.dialogo = 3;
  EXPECT_EQ(au::cursor_desejado(s, {dentro.x, 5}), std::nullopt);
  EXPECT_EQ(s.ajuda.cursores.size(), 9u);
}

// Offscreen SDL takes no cursor: each is named on standard error and the game goes on.
TEST(Cursores, ForaDaTelaSemCursores) {
  if (std::getenv("MYRKOL_TESTE_X") != nullptr) GTEST_SKIP() << "under a real X server";
  Sessao s = apoio::sessao();
  Roteiro r;
  testing::internal::CaptureStderr();
  apoio::rodar(s, r, 10);
  const auto erro = fixture::linhas(testing::internal::GetCapturedStderr());
  EXPECT_TRUE(std::ranges::any_of(erro, [](const std::string& l) { return l.starts_with("cursor #200: "); }));
  EXPECT_EQ(std::ranges::count_if(erro, [](const std::string& l) { return l.starts_with("cursor #"); }), 9);
}

// Under a real X server the inverting tool cursor is drawn into the frame: the captured window
// shows the screen under its ring inverted.
TEST(JanelaX, CursorInversorNaCaptura) {
  if (std::getenv("MYRKOL_TESTE_X") == nullptr) GTEST_SKIP() << "not under xvfb-run";
  fixture::PastaTemporaria pasta;
  std::vector<engine::formats::png::ImagemRgb> capturas;
  for (const std::int16_t ferramenta : {std::int16_t{99}, std::int16_t{1}}) {
    Sessao s = apoio::sessao(apoio::novo_jogo(3, 1));
    s.partida.estado.CurExpTool = ferramenta;
    s.partida.definir_pausa(true);
    const auto cliente = s.janelas.gerenciador.entrada(0)->partes().cliente;
    const std::int32_t x = (cliente.x0 + cliente.x1) / 2, y = (cliente.y0 + cliente.y1) / 2;
    Roteiro r;
    r.em(0, apoio::mover(x, y));
    auto o = apoio::opcoes(100);
    o.capturar_janela = pasta.caminho() / fmt::format("c{}.png", ferramenta);
    testing::internal::CaptureStdout();
    const auto feito = au::laco_principal(s, "Myrkol - teste", o, false, r.ambiente());
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(feito) << feito.error();
    const std::string bytes = fixture::ler_texto(*o.capturar_janela);
    auto png = engine::formats::png::decodificar(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(png) << png.error();
    capturas.push_back(std::move(*png));
    if (capturas.size() == 2) {
      const auto antes = capturas[0].pixel(static_cast<std::size_t>(x), static_cast<std::size_t>(y));
      const auto depois = capturas[1].pixel(static_cast<std::size_t>(x), static_cast<std::size_t>(y));
      engine::formats::png::Rgb esperado{};
      const bool cinza = antes[0] == antes[1] && antes[1] == antes[2];
      for (std::size_t k = 0; k < 3; ++k) {
        esperado[k] = cinza && (antes[k] == 192 || antes[k] == 128)
                          ? static_cast<std::uint8_t>(320 - antes[k])
                          : static_cast<std::uint8_t>(255 - antes[k]);
      }
      EXPECT_EQ(depois, esperado);
    }
  }
}

}  // namespace
