// The yard window, the strip's controls, the tools menu and the experimental tools in a running
// session, driven through the session's handlers.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/janelas/janelas.hpp"
#include "fixture/mods.hpp"
#include "programa/sessao/apoio.hpp"
#include "sessao/comandos.hpp"
#include "sessao/escolha.hpp"
#include "sessao/ferramentas.hpp"
#include "sessao/mods.hpp"

namespace {

namespace ps = programa::sessao;
namespace jn = engine::core::janelas;
using engine::AcaoQuintal;
using engine::formats::quadro::Retangulo;
using programa::sessao::Sessao;

template <typename F>
std::vector<std::string> saida_de(F&& f) {
  testing::internal::CaptureStdout();
  f();
  return fixture::linhas(testing::internal::GetCapturedStdout());
}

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

// Each mode action shows the yard window as the big window and logs the mode now in force;
// ParaMapa puts the map window in the yard window's place with the view on the surface.
TEST(QuintalNaSessao, ModosMostramAJanelaEParaMapaTrocaDeLugar) {
  Sessao s = apoio::sessao();
  if (s.quintal.janela_aberta) ps::aplicar_modo(s, AcaoQuintal::ParaMapa, true);
  ASSERT_FALSE(s.quintal.janela_aberta);
  EXPECT_EQ(saida_de([&] { ps::aplicar_modo(s, AcaoQuintal::ModoCasa, true); }),
            std::vector<std::string>{"yard: ModoCasa (mode 1)"});
  EXPECT_TRUE(s.quintal.janela_aberta);
  EXPECT_TRUE(s.quintal.ativa);
  EXPECT_EQ(saida_de([&] { ps::aplicar_modo(s, AcaoQuintal::ModoGrafico, false); }),
            std::vector<std::string>{"yard: ModoGrafico (mode 3)"});

  const Retangulo lugar = s.quintal.retangulo;
  const bool mapa_aberto = s.janelas.tipo_aberto(jn::kMapa);
  const auto linhas = saida_de([&] { ps::aplicar_modo(s, AcaoQuintal::ParaMapa, false); });
  ASSERT_FALSE(linhas.empty());
  EXPECT_EQ(linhas[0], "Patch: surface map (plane 1)");
  EXPECT_EQ(linhas.back(), "yard: ParaMapa (mode 3)");
  EXPECT_TRUE(s.janelas.tipo_aberto(jn::kMapa));
  EXPECT_FALSE(s.quintal.ativa);
  if (!mapa_aberto) {
    EXPECT_FALSE(s.quintal.janela_aberta);
    const auto* e = s.janelas.gerenciador.entrada(s.janelas.id_do_tipo(jn::kMapa));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->retangulo, lugar);
  }

  const auto mate = saida_de([&] { ps::aplicar_modo(s, AcaoQuintal::Revoada, true); });
  ASSERT_FALSE(mate.empty());
  EXPECT_TRUE(mate[0] == "yard: MATE armed the mating flight" || mate[0] == "yard: MATE refused")
      << mate[0];
}

// Queen placing armed from the yard is mirrored into the running game; once the yard window is
// closed (by its frame, or by the map taking its place) the upkeep ends it and clears the strip.
TEST(QuintalNaSessao, RainhaPendenteEspelhadaNaPartida) {
  for (const bool pelo_gerenciador : {true, false}) {
    SCOPED_TRACE(pelo_gerenciador);
    Sessao s = apoio::sessao();
    s.partida.estado.colonia_preta.QueenStorage = 2;
    saida_de([&] { ps::aplicar_modo(s, AcaoQuintal::ColocarRainha, true); });
    ASSERT_TRUE(s.quintal.janela_aberta);
    EXPECT_TRUE(s.partida.andamento.rainha_pendente);
    EXPECT_TRUE(s.quintal.clique.colocando_rainha);
    ASSERT_TRUE(s.partida.avisos.texto_faixa_atual);
    if (pelo_gerenciador) {
      ASSERT_TRUE(s.janelas.gerenciador.fechar(s.janelas.id_do_tipo(jn::kQuintal)));
      ps::sincronizar_janelas(s);
    } else {
      saida_de([&] { ps::aplicar_modo(s, AcaoQuintal::ParaMapa, true); });
      ASSERT_FALSE(s.quintal.janela_aberta);
    }
    EXPECT_TRUE(s.partida.andamento.rainha_pendente);
    ps::manter_quintal(s);
    EXPECT_FALSE(s.partida.avisos.texto_faixa_atual);
    EXPECT_FALSE(s.partida.andamento.rainha_pendente);
    EXPECT_FALSE(s.quintal.clique.colocando_rainha);
    EXPECT_EQ(s.quintal.registro.rainha_armada, 0);
  }
}

// A colony choice waiting with no notice up brings the yard window forward once, on the
// strategic map with the edit view on the yard patch and the queen list's first text in the strip.
TEST(QuintalNaSessao, ManutencaoDepoisDaTransferencia) {
  Sessao s = apoio::sessao();
  auto& e = s.partida.estado;
  s.partida.andamento.escolha_pendente = true;
  s.partida.avisos.fila.clear();
  e.vista_mapa.MapMode = 5;
  const auto patch = e.CurYardPnt;
  const std::size_t indice =
      static_cast<std::size_t>(patch.x) * 16 + static_cast<std::size_t>(patch.y);
  e.colonia_preta.YMapPop.at(indice) = 9;
  EXPECT_TRUE(ps::manter_quintal(s));
  EXPECT_EQ(e.vista_mapa.YardMode, 2);
  EXPECT_EQ(e.vista_mapa.MapMode, 0);
  EXPECT_EQ(s.partida.vista.plano, 0);
  EXPECT_EQ(e.colonia_preta.YMapPop.at(indice), 0);
  EXPECT_TRUE(s.quintal.ativa);
  EXPECT_TRUE(s.quintal.clique.transferencia_pendente);
  ASSERT_TRUE(s.partida.avisos.texto_faixa_atual);
  EXPECT_EQ(*s.partida.avisos.texto_faixa_atual,
            engine::core::avisos::TextoFaixa(engine::core::avisos::TextoFaixa::Lista{1010, 0}));
  EXPECT_FALSE(ps::manter_quintal(s));
}

// The yard keys: the opening key with the yard closed opens the map window instead.
TEST(QuintalNaSessao, TeclaDeAbrirComOQuintalFechadoAbreOMapa) {
  Sessao s = apoio::sessao();
  if (s.quintal.janela_aberta) ps::aplicar_modo(s, AcaoQuintal::ParaMapa, true);
  std::uint8_t r = 0;
  const auto linhas = saida_de([&] { r = ps::tecla_de_escolha_ou_quintal(s, {"F8"}); });
  EXPECT_EQ(r, ps::TOMADO);
  EXPECT_EQ(linhas, std::vector<std::string>{
                        fmt::format("map opened (mode {})", s.partida.estado.vista_mapa.MapMode)});
  EXPECT_TRUE(s.janelas.tipo_aberto(jn::kMapa));
  EXPECT_EQ(ps::tecla_de_escolha_ou_quintal(s, {"F8", true}), ps::NAO_TOMADO);
}

// A press on the yellow health bar of the big window's strip sets the warning level by its
// column; elsewhere in the strip area the caste pop-up shows; the spider button logs what it did,
// the status button opens the status window.
TEST(QuintalNaSessao, BarrasDeSaudePopupDeCastasEAranha) {
  Sessao s = apoio::sessao();
  ps::aplicar_modo(s, AcaoQuintal::ModoQuintal, true);
  ASSERT_TRUE(s.quintal.ativa);
  const auto& escala = s.quintal.castas->config.escala_x;
  const Retangulo amarela = apoio::objeto_da_faixa(s, "QUINTAL_SAUDE_AMARELA");
  const Retangulo preta = apoio::objeto_da_faixa(s, "QUINTAL_SAUDE_PRETA");
  const auto linhas = saida_de([&] {
    EXPECT_EQ(ps::clique_em_controle_de_janela(s, (escala[0] + escala[1]) / 2, amarela.y0),
              ps::TOMADO);
    EXPECT_EQ(ps::clique_em_controle_de_janela(s, escala[0], preta.y0), ps::TOMADO);
  });
  EXPECT_EQ(linhas, (std::vector<std::string>{"_MeWarnHealth = 50", "_BlkWarnHealth = 0"}));
  EXPECT_EQ(s.partida.estado.amarela.MeWarnHealth, 50);
  EXPECT_EQ(s.partida.estado.BlkWarnHealth, 0);

  ps::aplicar_modo(s, AcaoQuintal::ParaMapa, true);
  if (s.quintal.ativa) s.quintal.ativa = false;
  const Retangulo castas = apoio::objeto_da_faixa(s, "CASTAS");
  s.partida.estado.tutorial.LessonTemp = 0;
  EXPECT_EQ(ps::clique_em_controle_de_janela(s, castas.x1 - 2, castas.y1 - 2), ps::TOMADO);
  EXPECT_TRUE(s.quintal.popup_castas_mostrado);
  // The lesson that waits for the pop-up is told it showed.
  EXPECT_EQ(s.partida.estado.tutorial.LessonTemp, 1);

  const auto [ax, ay] = meio(apoio::objeto_da_faixa(s, "ARANHA"));
  for (const auto& [ligada, texto] : {std::pair{0, "spider button: no spider (error sound)"},
                                      std::pair{1, "spider button: view on the spider"}}) {
    s.partida.estado.aranha.SpidOn = static_cast<std::int16_t>(ligada);
    EXPECT_EQ(saida_de([&] { ps::clique_em_controle_de_janela(s, ax, ay); }),
              std::vector<std::string>{texto});
  }

  // The status button does what the menu command Status does.
  ASSERT_FALSE(s.barra.status_aberto);
  const auto [sx, sy] = meio(apoio::objeto_da_faixa(s, "STATUS"));
  const auto status = saida_de([&] { ps::clique_em_controle_de_janela(s, sx, sy); });
  EXPECT_EQ(status, std::vector<std::string>{"menu: Status"});
  EXPECT_TRUE(s.barra.status_aberto);
}

// The tools button by game type: the full game's window opens, the experimental game's menu
// opens with its submenu on hover, and a release on an option picks that tool.
TEST(FerramentasNaSessao, MenuSubmenuEEscolha) {
  Sessao s = apoio::sessao(apoio::novo_jogo(3));
  const auto [bx, by] = meio(apoio::objeto_da_faixa(s, "FERRAMENTAS"));
  EXPECT_EQ(ps::clique_em_controle_de_janela(s, bx, by), ps::TOMADO);
  ASSERT_TRUE(s.quintal.ferramentas_aberto);
  auto& m = *s.quintal.ferramentas;
  const std::size_t primeiro = m.config.primeiro_item;
  const auto [ix, iy] = meio(na_tela(m.modelo, primeiro + 1, m.origem_x, m.origem_y));
  EXPECT_TRUE(ps::realcar_ferramentas(s, ix, iy));
  ASSERT_EQ(m.submenu_aberto, 1);
  const auto& sub = *m.submenus[1];
  const auto [ox, oy] = meio(
      na_tela(sub, m.config.primeiro_item_submenu + 2, m.origem_submenu_x, m.origem_submenu_y));
  const auto linhas = saida_de([&] { EXPECT_TRUE(ps::soltar_menu_ferramentas(s, ox, oy)); });
  EXPECT_EQ(linhas, std::vector<std::string>{"tool Barreira (sub-option 2)"});
  EXPECT_FALSE(s.quintal.ferramentas_aberto);
  EXPECT_EQ(s.partida.estado.CurExpTool, 1);

  // A release off the open menu closes it without picking.
  ps::clique_em_controle_de_janela(s, bx, by);
  ASSERT_TRUE(s.quintal.ferramentas_aberto);
  EXPECT_TRUE(saida_de([&] { ps::soltar_menu_ferramentas(s, 2, 400); }).empty());
  EXPECT_FALSE(s.quintal.ferramentas_aberto);
}

TEST(FerramentasNaSessao, JogoRapidoSemJanelaViraExperimental) {
  std::ifstream f(fixture::pasta_data() / "menu_ferramentas.json");
  auto menu = nlohmann::json::parse(f);
  menu["janela_quick"] = 0;
  const apoio::Jogo jogo({{"menu_ferramentas.json", menu.dump()}});
  Sessao s = jogo.novo_jogo(1);
  const auto [bx, by] = meio(apoio::objeto_da_faixa(s, "FERRAMENTAS"));
  const auto linhas = saida_de([&] { ps::clique_em_controle_de_janela(s, bx, by); });
  EXPECT_EQ(linhas.at(0), "Quick Game -> Experimental");
  EXPECT_EQ(s.partida.estado.CurGameType, 3);
  EXPECT_FALSE(s.quintal.ferramentas_aberto);
}

// A drag step with no cell under the pointer does nothing and keeps the last drag cell; an exam
// result opens the exam window.
TEST(FerramentasNaSessao, ArrastoSemCelulaEExame) {
  Sessao s = apoio::sessao(apoio::novo_jogo(3));
  apoio::vista_em(s, 0, 0);
  const auto [px, py] = apoio::ponto_da_celula(s, 3, 3);
  EXPECT_TRUE(ps::ferramenta_no_ponto(s, px, py, false));
  const auto antes = s.quintal.arraste;
  EXPECT_FALSE(ps::arrastar_ferramenta(s, -50, -50, false));
  EXPECT_EQ(s.quintal.arraste.ultimo_x, antes.ultimo_x);
  EXPECT_EQ(s.quintal.arraste.ultimo_y, antes.ultimo_y);

  engine::rules::experimental::ExameCelula exame;
  exame.x = 3;
  exame.y = 3;
  saida_de(
      [&] { ps::aplicar_resultado_ferramenta(s, {engine::rules::experimental::Exame{exame}}); });
  EXPECT_TRUE(s.marca_exame.has_value());

  // Outside the experimental game nothing is applied.
  Sessao completo = apoio::sessao(apoio::novo_jogo(2));
  EXPECT_FALSE(ps::ferramenta_no_ponto(completo, px, py, false));
}

// A yard-map click is logged with its point and result.
TEST(QuintalNaSessao, CliqueNoMapaDoQuintalERegistrado) {
  Sessao s = apoio::sessao();
  ps::aplicar_modo(s, AcaoQuintal::ModoEstrategico, true);
  ps::posicionar_quintal(s);
  const auto c = s.quintal.mapa.canto_do_patch(3, 3);
  const auto& ref = s.quintal.mapa.config.poligono_cursor[0];
  const auto x = static_cast<std::int32_t>(c.x + ref[0] + 2);
  const auto y = static_cast<std::int32_t>(c.y + ref[1] + 2);
  const auto linhas = saida_de([&] { ps::clique_no_quintal(s, x, y, false, false); });
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_TRUE(linhas[0].starts_with("yard: single click at (" + std::to_string(x) + ", " +
                                    std::to_string(y) + "): "))
      << linhas[0];
}

// Without scripts no mod menu opens and the request reports it.
TEST(ModsNaSessao, SemScriptsNenhumMenu) {
  Sessao s = apoio::sessao();
  EXPECT_FALSE(ps::menu_mod_por_tecla(s, {"F5"}));
  const auto r = ps::menu_mod_por_opcao(s, "F5#2");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "--menu mod@F5#2: no mod menu on that key");
}

// A mod's menu opened by its key takes the keys: the arrows skip the separator, Return logs the
// chosen item's text and runs it in the mod; Escape drops the menu.
TEST(ModsNaSessao, MenuAbertoPelaTeclaEscolheOItem) {
  const apoio::Jogo jogo({}, [](fixture::Instalacao& inst) {
    fixture::escrever_mod(inst.pasta_mods(), "a",
                          "definir_menu{titulo = 'Clima', tecla = 'F12', itens = {'Chuva', '-', "
                          "'Sol'}} function ao_menu(n, texto) print(n, texto) end");
  });
  testing::internal::CaptureStdout();
  Sessao s = jogo.novo_jogo();
  EXPECT_EQ(fixture::linhas(testing::internal::GetCapturedStdout()).back(),
            "[script] [a] menu \"Clima\" on the key F12");
  EXPECT_FALSE(ps::menu_mod_por_tecla(s, {"F11"}));
  ASSERT_TRUE(ps::menu_mod_por_tecla(s, {"f12"}));
  ASSERT_TRUE(s.menu_mod);
  EXPECT_EQ(s.menu_mod->nome_mod, "a");
  const auto linhas = saida_de([&] {
    for (const SDL_Keycode k : {SDLK_DOWN, SDLK_DOWN, SDLK_RETURN})
      EXPECT_EQ(ps::evento_menu_mod(s, apoio::tecla(k)), 1);
  });
  EXPECT_EQ(linhas, std::vector<std::string>{"[script] [a] menu: Sol"});
  EXPECT_FALSE(s.menu_mod);
  EXPECT_EQ(s.partida.filas.linhas_mods, std::vector<std::string>{"[a] 3\tSol"});
  EXPECT_EQ(ps::evento_menu_mod(s, apoio::tecla(SDLK_RETURN)), 2);

  ASSERT_TRUE(ps::menu_mod_por_tecla(s, {"F12"}));
  EXPECT_EQ(ps::evento_menu_mod(s, apoio::tecla(SDLK_ESCAPE)), 1);
  EXPECT_FALSE(s.menu_mod);
}

}  // namespace
