// Under a real X server, a seeded experimental game driven through SDL's own event queue: the
// tools menu with its submenu, the icon menu of a user button, the caste pop-up, the yellow
// health bar and the yellow ant's menu, each pop-up captured from the window and compared with
// its golden picture, and each choice's log line.

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "fixture/dourados_png.hpp"
#include "programa/sessao/apoio.hpp"
#include "sessao/comandos.hpp"

namespace {

namespace ps = programa::sessao;
using apoio::Roteiro;
using engine::formats::quadro::Retangulo;
using programa::sessao::Sessao;

constexpr std::uint32_t kSemente = 7;

std::pair<std::int32_t, std::int32_t> meio(const Retangulo& r) {
  return {(std::int32_t{r.x0} + r.x1) / 2, (std::int32_t{r.y0} + r.y1) / 2};
}

// Element k of a template as the menu shows it with element 0 at (ox, oy).
Retangulo na_tela(const engine::formats::janela::LayoutJanela& m, std::size_t k, std::int32_t ox,
                  std::int32_t oy) {
  const auto& e0 = m.elementos.front().retangulo;
  const auto& r = m.elementos.at(k).retangulo;
  const auto dx = ox - e0.x0, dy = oy - e0.y0;
  return {static_cast<std::int16_t>(r.x0 + dx), static_cast<std::int16_t>(r.y0 + dy),
          static_cast<std::int16_t>(r.x1 + dx), static_cast<std::int16_t>(r.y1 + dy)};
}

// One run of the loop over `r` (game screen points, below the menu bar block); the window's
// capture is compared with `dourado` unless none is given. The log is returned.
std::string rodar(Sessao& s, Roteiro& r, const char* dourado, std::uint64_t ms = 200,
                  const apoio::Jogo& jogo = apoio::mundo()) {
  auto o = jogo.opcoes();
  o.sair_apos_ms = ms;
  r.altura_barra = s.barra.altura_bloco();
  return apoio::rodar_capturado(s, r, o, dourado);
}

bool tem_linha(const std::string& saida, const std::string& l) {
  return saida.find(l + "\n") != std::string::npos;
}

// A press held on the tools button, motion onto item 1 opens its submenu; the release on its
// option 2 picks that tool.
TEST(JanelaXPopups, MenuDeFerramentasESubmenu) {
  if (std::getenv("MYRKOL_TESTE_X") == nullptr) GTEST_SKIP() << "not under xvfb-run";
  Sessao s = apoio::sessao(apoio::novo_jogo(3, kSemente));
  const auto [bx, by] = meio(apoio::objeto_da_faixa(s, "FERRAMENTAS"));
  Roteiro abrir;
  abrir.em(0, apoio::apertar(bx, by));
  rodar(s, abrir, nullptr, 50);
  ASSERT_TRUE(s.quintal.ferramentas_aberto);
  const auto& m = *s.quintal.ferramentas;
  const auto [ix, iy] = meio(na_tela(m.modelo, m.config.primeiro_item + 1, m.origem_x, m.origem_y));
  Roteiro sobre;
  sobre.botoes = SDL_BUTTON_LMASK;
  sobre.em(0, apoio::mover(ix, iy, SDL_BUTTON_LMASK));
  rodar(s, sobre, "janela_x_ferramentas_submenu", 100);
  ASSERT_EQ(m.submenu_aberto, 1);
  const auto& sub = *m.submenus[1];
  const auto [ox, oy] = meio(
      na_tela(sub, m.config.primeiro_item_submenu + 2, m.origem_submenu_x, m.origem_submenu_y));
  Roteiro escolher;
  escolher.botoes = SDL_BUTTON_LMASK;
  escolher.em(0, apoio::mover(ox, oy, SDL_BUTTON_LMASK)).em(20, apoio::soltar(ox, oy));
  const auto saida = rodar(s, escolher, nullptr, 100);
  EXPECT_TRUE(tem_linha(saida, "tool Barreira (sub-option 2)")) << saida;
  EXPECT_FALSE(s.quintal.ferramentas_aberto);
}

// Ctrl and a press on a user button open its icon menu; the release on an item sets that
// function.
TEST(JanelaXPopups, MenuDeIconesDeUmBotao) {
  if (std::getenv("MYRKOL_TESTE_X") == nullptr) GTEST_SKIP() << "not under xvfb-run";
  Sessao s = apoio::sessao(apoio::novo_jogo(3, kSemente));
  const auto& nomes = s.partida.config.botoes_usuario.objetos;
  ASSERT_FALSE(nomes.empty());
  const std::string nome = nomes[0];
  const auto b = apoio::objeto_da_faixa(s, nome);
  Roteiro r;
  r.teclas.insert(SDL_SCANCODE_LCTRL);
  r.em(0, apoio::apertar(b.x0 + 2, b.y0 + 2));
  rodar(s, r, "janela_x_menu_icones", 100);
  ASSERT_TRUE(s.popup);
  ASSERT_EQ(s.popup->icone, nome);
  const auto& menu = s.popup->menu;
  ASSERT_GE(menu.itens.retangulos.size(), 2u);
  ASSERT_GE(menu.codigos.size(), 2u);
  const std::uint8_t codigo = menu.codigos[1];
  const auto [x, y] = meio(menu.itens.retangulos[1]);
  Roteiro soltar;
  soltar.botoes = SDL_BUTTON_LMASK;
  soltar.em(0, apoio::soltar(x, y));
  const auto saida = rodar(s, soltar, nullptr, 50);
  EXPECT_TRUE(tem_linha(saida, fmt::format("button {}: function {}", nome, codigo))) << saida;
  EXPECT_FALSE(s.popup);
}

// A press in the strip's caste area shows the seeded census in the caste pop-up while held; in
// the yard a press on the yellow health bar at its middle sets the warning level to 50 %.
TEST(JanelaXPopups, PopupDeCastasEBarraAmarela) {
  if (std::getenv("MYRKOL_TESTE_X") == nullptr) GTEST_SKIP() << "not under xvfb-run";
  {
    Sessao s = apoio::sessao(apoio::novo_jogo(3, kSemente));
    const Retangulo castas = apoio::objeto_da_faixa(s, "CASTAS");
    Roteiro r;
    r.em(0, apoio::apertar(castas.x1 - 2, castas.y1 - 2));
    rodar(s, r, "janela_x_popup_castas", 100);
    EXPECT_TRUE(s.quintal.popup_castas_mostrado);
    Roteiro soltar;
    soltar.botoes = SDL_BUTTON_LMASK;
    soltar.em(0, apoio::soltar(castas.x1 - 2, castas.y1 - 2));
    rodar(s, soltar, nullptr, 50);
    EXPECT_FALSE(s.quintal.popup_castas_mostrado);
  }
  {
    Sessao s = apoio::sessao(apoio::novo_jogo(3, kSemente));
    ps::aplicar_modo(s, engine::AcaoQuintal::ModoQuintal, true);
    ASSERT_TRUE(s.quintal.ativa);
    const auto& escala = s.quintal.castas->config.escala_x;
    const Retangulo amarela = apoio::objeto_da_faixa(s, "QUINTAL_SAUDE_AMARELA");
    const std::int32_t x = (escala[0] + escala[1]) / 2;
    Roteiro r;
    r.em(0, apoio::apertar(x, amarela.y0)).em(20, apoio::soltar(x, amarela.y0));
    const auto saida = rodar(s, r, nullptr, 50);
    EXPECT_TRUE(tem_linha(saida, "_MeWarnHealth = 50")) << saida;
    EXPECT_EQ(s.partida.estado.amarela.MeWarnHealth, 50);
  }
}

// A press held on the yellow ant opens her menu; a release on the item of code 5 runs that
// command, on the item of code 0 the refusal is logged.
TEST(JanelaXPopups, MenuDaFormigaAmarela) {
  if (std::getenv("MYRKOL_TESTE_X") == nullptr) GTEST_SKIP() << "not under xvfb-run";
  const struct {
    std::int16_t ninho;  // her nest started: the ant's menu, else the young queen's
    std::uint8_t codigo;
    const char* linha;
    const char* dourado;
  } casos[] = {
      {1, 5, "yellow ant menu: command 5", "janela_x_menu_amarela"},
      {0, 0, "yellow ant menu: command 0 (error)", "janela_x_menu_rainha"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.linha);
    // The experimental game's press in the view goes to its current tool: the full game's ant.
    Sessao s = apoio::sessao(apoio::novo_jogo(2, kSemente));
    auto& a = s.partida.estado.amarela;
    a.MeNestStarted = c.ninho;
    apoio::vista_em(s, a.MeLocX - 5, a.MeLocY - 5);
    const auto [x, y] = apoio::ponto_da_celula(s, a.MeLocX, a.MeLocY);
    Roteiro r;
    r.em(0, apoio::apertar(x, y));
    const auto aperto = rodar(s, r, c.dourado, 1000);
    ASSERT_TRUE(s.popup) << aperto;
    ASSERT_FALSE(s.popup->icone);
    const auto& menu = s.popup->menu;
    std::optional<std::size_t> item;
    for (std::size_t k = 0; k < menu.codigos.size() && k < menu.itens.retangulos.size() && !item;
         ++k)
      if (menu.codigos[k] == c.codigo) item = k;
    ASSERT_TRUE(item) << "no item of code " << int{c.codigo} << ": "
                      << fmt::format("{}", menu.codigos);
    const auto [ix, iy] = meio(menu.itens.retangulos[*item]);
    Roteiro soltar;
    soltar.botoes = SDL_BUTTON_LMASK;
    soltar.em(0, apoio::mover(ix, iy, SDL_BUTTON_LMASK)).em(20, apoio::soltar(ix, iy));
    const auto saida = rodar(s, soltar, nullptr, 50);
    EXPECT_TRUE(tem_linha(saida, c.linha)) << saida;
    EXPECT_FALSE(s.popup);
  }
}

// A quick game whose tools menu has no window for it turns into the experimental game.
TEST(JanelaXPopups, JogoRapidoViraExperimental) {
  if (std::getenv("MYRKOL_TESTE_X") == nullptr) GTEST_SKIP() << "not under xvfb-run";
  std::ifstream f(fixture::pasta_data() / "menu_ferramentas.json");
  auto json = nlohmann::json::parse(f);
  json["janela_quick"] = 0;
  const apoio::Jogo jogo({{"menu_ferramentas.json", json.dump()}});
  Sessao s = jogo.novo_jogo(1, kSemente);
  const auto [bx, by] = meio(apoio::objeto_da_faixa(s, "FERRAMENTAS"));
  Roteiro r;
  r.em(0, apoio::apertar(bx, by)).em(20, apoio::soltar(bx, by));
  const auto saida = rodar(s, r, nullptr, 50, jogo);
  EXPECT_TRUE(tem_linha(saida, "Quick Game -> Experimental")) << saida;
  EXPECT_EQ(s.partida.estado.CurGameType, 3);
}

}  // namespace
