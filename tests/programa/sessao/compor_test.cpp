// The composed screen: a palette shorter than the colours used, the one report a frame of what
// could not be drawn, the status strip kept above a window dragged onto it; the window title's
// situation text; the rules' requests traced in the run log.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/janelas/janelas.hpp"
#include "fixture/janelas.hpp"
#include "fixture/processo.hpp"
#include "programa/sessao/apoio.hpp"
#include "sessao/escolha.hpp"
#include "sessao/pedidos.hpp"
#include "sessao/sessao.hpp"

namespace {

using namespace apoio;
namespace jn = engine::core::janelas;
using Rgb = engine::formats::png::Rgb;

ps::Sessao sessao() {
  static const Jogo jogo;
  return jogo.novo_jogo(2, 1);
}

TEST(SessaoCompor, PaletaCurtaDaMagenta) {
  ps::Sessao s = sessao();
  s.tela_jogo.configuracao.fundo = 200;
  s.paleta.resize(16);
  const auto rgb = ps::compor_tela(s);
  ASSERT_TRUE(rgb) << rgb.error();
  // Below every window, the game screen's background.
  EXPECT_EQ(rgb->pixel(rgb->largura - 1, rgb->altura - 1), (Rgb{255, 0, 255}));
  // A colour of the palette stays itself: the edit window's frame line.
  const auto& e = s.tela_jogo.configuracao.edicao.moldura;
  const auto linha = s.paleta[e.cor_linha];
  EXPECT_EQ(rgb->pixel(static_cast<std::size_t>(e.externo[0]),
                       static_cast<std::size_t>(e.externo[1] + e.externo[3] - 1)),
            (Rgb{linha[0], linha[1], linha[2]}));
}

TEST(SessaoCompor, UmaLinhaPorQuadroDoQueNaoSeDesenhou) {
  ps::Sessao s = sessao();
  s.tela_jogo.nao_desenhado = {"bitmap 7: missing", "font 3"};
  testing::internal::CaptureStderr();
  ASSERT_TRUE(ps::compor_tela(s));
  ASSERT_TRUE(ps::compor_tela(s));
  const auto linhas = fixture::linhas(testing::internal::GetCapturedStderr());
  EXPECT_EQ(linhas,
            (std::vector<std::string>(2, "game screen: not drawn yet: bitmap 7: missing, font 3")));
  s.tela_jogo.nao_desenhado.clear();
  testing::internal::CaptureStderr();
  ASSERT_TRUE(ps::compor_tela(s));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The castes window dragged over the strip and raised: drawn, but the strip's band is put back
// over it; a negative strip height puts nothing back.
TEST(SessaoCompor, FaixaCobreJanelaArrastada) {
  ps::Sessao s = sessao();
  const auto limpa = ps::compor_tela(s);
  ASSERT_TRUE(limpa);
  auto& g = s.janelas.gerenciador;
  const std::int16_t castas = s.janelas.id_do_tipo(jn::kCastas);
  s.janelas.ativar(jn::kCastas);
  auto it = std::ranges::find(g.janelas, castas, &engine::core::gerenciador::EntradaJanela::id);
  ASSERT_NE(it, g.janelas.end());
  const std::int16_t dy = static_cast<std::int16_t>(-it->retangulo.y0);
  it->retangulo.y0 = static_cast<std::int16_t>(it->retangulo.y0 + dy);
  it->retangulo.y1 = static_cast<std::int16_t>(it->retangulo.y1 + dy);
  const std::size_t x = static_cast<std::size_t>(it->retangulo.x0) + 30;
  const auto h = static_cast<std::size_t>(s.interface.moldura.faixa.altura);
  ASSERT_GT(h, 2u);

  const auto arrastada = ps::compor_tela(s);
  ASSERT_TRUE(arrastada);
  for (std::size_t y = 0; y < h; ++y) EXPECT_EQ(arrastada->pixel(x, y), limpa->pixel(x, y)) << y;
  // Just below the strip the window shows.
  bool mudou = false;
  for (std::size_t y = h; y < h + 30; ++y) mudou |= arrastada->pixel(x, y) != limpa->pixel(x, y);
  EXPECT_TRUE(mudou);

  s.interface.moldura.faixa.altura = -1;
  const auto sem_faixa = ps::compor_tela(s);
  ASSERT_TRUE(sem_faixa);
  bool coberta = false;
  for (std::size_t y = 0; y < h; ++y) coberta |= sem_faixa->pixel(x, y) != limpa->pixel(x, y);
  EXPECT_TRUE(coberta);
}

// The open chooser is drawn over everything but the dialogs; closed it leaves no trace.
TEST(SessaoCompor, EscolhedorAbertoPorCima) {
  ps::Sessao s = sessao();
  const auto antes = ps::compor_tela(s);
  ps::abrir_escolha(s);
  const auto aberto = ps::compor_tela(s);
  ASSERT_TRUE(antes && aberto);
  EXPECT_NE(aberto->pixels, antes->pixels);
  s.quintal.escolha_aberta = false;
  const auto fechado = ps::compor_tela(s);
  ASSERT_TRUE(fechado);
  EXPECT_EQ(fechado->pixels, antes->pixels);
}

// The chooser's keys and buttons: a choice closes it and answers the game type, `cancelar` only
// closes it, a key or press on nothing is taken and leaves it open; closed, the new-game key
// opens it and other keys go on.
TEST(SessaoEscolha, TeclasEBotoes) {
  ps::Sessao s = sessao();
  const auto centro = [&](const std::string& nome) {
    const auto& q = s.quintal.escolha;
    const auto e =
        std::ranges::find(q.modelo.elementos, nome, &engine::formats::janela::ElementoJanela::nome);
    EXPECT_NE(e, q.modelo.elementos.end()) << nome;
    return std::pair{(e->retangulo.x0 + e->retangulo.x1) / 2 + q.deslocamento.dx,
                     (e->retangulo.y0 + e->retangulo.y1) / 2 + q.deslocamento.dy};
  };
  using engine::Tecla;
  EXPECT_EQ(ps::tecla_de_escolha_ou_quintal(s, Tecla{"F"}), ps::NAO_TOMADO);
  EXPECT_EQ(ps::clique_escolha_ou_ferramentas(s, 0, 0), ps::NAO_TOMADO);
  EXPECT_EQ(ps::tecla_de_escolha_ou_quintal(s, Tecla{"n", true}), ps::TOMADO);
  EXPECT_TRUE(s.quintal.escolha_aberta);
  EXPECT_EQ(ps::tecla_de_escolha_ou_quintal(s, Tecla{"Z"}), ps::TOMADO);
  EXPECT_EQ(ps::clique_escolha_ou_ferramentas(s, 0, 0), ps::TOMADO);
  const auto [tx, ty] = centro("titulo");  // named, but no button
  EXPECT_EQ(ps::clique_escolha_ou_ferramentas(s, tx, ty), ps::TOMADO);
  EXPECT_TRUE(s.quintal.escolha_aberta);
  EXPECT_EQ(ps::tecla_de_escolha_ou_quintal(s, Tecla{"c"}), ps::TOMADO);
  EXPECT_FALSE(s.quintal.escolha_aberta);
  ps::abrir_escolha(s);
  EXPECT_EQ(ps::tecla_de_escolha_ou_quintal(s, Tecla{"f"}), engine::Escolha::completo);
  EXPECT_FALSE(s.quintal.escolha_aberta);
  for (const auto& [nome, escolha] :
       {std::pair{"tutorial", std::uint8_t{engine::Escolha::tutorial}},
        std::pair{"experimental", std::uint8_t{engine::Escolha::experimental}},
        std::pair{"carregar", std::uint8_t{engine::Escolha::carregar}},
        std::pair{"cancelar", ps::TOMADO}}) {
    ps::abrir_escolha(s);
    const auto [x, y] = centro(nome);
    EXPECT_EQ(ps::clique_escolha_ou_ferramentas(s, x, y), escolha) << nome;
    EXPECT_FALSE(s.quintal.escolha_aberta) << nome;
  }
}

TEST(SessaoTitulo, VelocidadePausaEAutoTrack) {
  ps::Sessao s = sessao();
  struct Caso {
    std::int16_t velocidade, pausa, autotrack;
    std::string texto;
  };
  for (const Caso& c : {
           Caso{1, 0, 1, "normal, AutoTrack"},
           Caso{2, 1, 0, "fast, paused"},
           Caso{0, 3, 5, "slow, paused, AutoTrack"},
           Caso{3, 0, 0, "ultra"},
           Caso{7, 1, 0, "?, paused"},
           Caso{-1, 0, 0, "jogo.titulo.velocidade.-1"},
       }) {
    s.partida.estado.GameSpeed = c.velocidade;
    s.partida.estado.GamePaused = c.pausa;
    s.partida.estado.OptionStates[0] = c.autotrack;
    EXPECT_EQ(ps::titulo_janela(s), c.texto);
  }
}

// The scripts' lines first, then one line per request with the game time of the draining; the
// requests come back in order, those without a line too.
TEST(SessaoPedidos, LinhasDoRegistroComOTempoDoJogo) {
  using Evento = engine::rules::estado::Evento;
  const Jogo jogo({}, [](fixture::Instalacao& inst) {
    const std::vector<std::string> linhas{"Ants", "Two"};
    inst.mod("m").objeto(4, 9990, fixture::objeto_lista_de_textos(9990, linhas).dados);
  });
  ps::Sessao s = jogo.novo_jogo(2, 1);
  s.partida.filas.linhas_mods = {"[m] hi"};
  s.partida.estado.GameTime = 77;
  for (Evento e : {Evento::mensagem(9990), Evento::som(3), Evento::musica(5),
                   Evento::mensagem(9991), Evento::animacao_vitoria(), Evento::fim_de_jogo()})
    s.partida.filas.pedidos.push_back(std::move(e));
  testing::internal::CaptureStdout();
  const auto pedidos = ps::drenar_pedidos(s);
  const std::string texto = testing::internal::GetCapturedStdout();
  // The victory line too ends with its line feed.
  EXPECT_NE(texto.find("[tick 77] victory animation\n[tick 77] game over"), std::string::npos)
      << texto;
  const auto linhas = fixture::linhas(texto);
  EXPECT_EQ(linhas,
            (std::vector<std::string>{"[script] [m] hi", "[tick 77] message 9990: Ants / Two",
                                      "[tick 77] music 5",
                                      "[tick 77] message 9991: ", "[tick 77] victory animation",
                                      "[tick 77] game over (_EndGameDialog)"}));
  ASSERT_EQ(pedidos.size(), 6u);
  EXPECT_TRUE(pedidos[1].de_tipo(engine::rules::estado::TipoEvento::som));
  EXPECT_TRUE(s.partida.filas.pedidos.empty());
  EXPECT_TRUE(s.partida.filas.linhas_mods.empty());
  testing::internal::CaptureStdout();
  EXPECT_TRUE(ps::drenar_pedidos(s).empty());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
