// An ended game that goes on ticking (a windowless run does): the yellow ant without a body is not
// killed again, a living one neither moves, fights nor starves, no map animation is queued and the
// outcome stays; the frame queue holds a bounded number of frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "apoio_partida.hpp"
#include "fixture/jogos_dourados.hpp"

namespace {

using namespace apoio_partida;
using es::Evento;

// A quick game from the shipped data files, ticked `ticks` times with each notice closed as it
// opens and the requests taken out.
pt::Partida jogo_rapido(std::uint16_t semente) {
  auto j = fixture::jogo_novo(1, semente);
  EXPECT_TRUE(j) << j.error();
  if (!j) return partida();
  return pt::Partida::nova(std::move(j->estado), vista(), std::move(j->regras),
                           std::move(j->simulacao), std::move(j->config), std::move(j->avisos));
}

// One tick with no player: each notice closed as it opens and a map animation played out in
// frame periods; the requests it raised.
std::vector<Evento> tick(pt::Partida& p) {
  p.tick();
  while (!p.mapa.animacoes.empty() || p.avisos.atual() != nullptr) {
    if (p.avisos.atual() != nullptr)
      p.fechar_aviso();
    else
      p.avancar(55);
  }
  return p.tirar_pedidos_interface();
}

struct Fim {
  const char* nome;
  // Brings the running game to its end (or to the tick before it).
  std::function<void(pt::Partida&)> acabar;
};

TEST(JogoAcabado, TicksNaoMexemNaAmarelaNemNaFilaDeQuadros) {
  const Fim fins[] = {
      // The yellow ant starves with no black ant left to take over: the rules end the game and
      // leave it without a body, still at health 0.
      {"amarela sem corpo",
       [](pt::Partida& p) {
         for (const std::int32_t plano : {1, 2, 3})
           for (auto& f : p.estado.formigas(plano))
             if (f.T != 0 && !es::e_vermelha(f.T)) f.T = 0;
         p.estado.amarela.MeHealth = 0;
         p.estado.amarela.MeHealthCntDwn = p.tabelas_amarela().regras.tempo_sem_vida;
       }},
      // The colony fell (as the census ends a quick game) while the yellow ant lives, on its way
      // somewhere and starving: it would move on, then die within a hundred ticks.
      {"colonia caida com a amarela viva",
       [](pt::Partida& p) {
         auto& a = p.estado.amarela;
         a.MeHealth = 0;
         a.MeHealthCntDwn = 0;
         a.MeMoveMe = 1;
         a.MeGoalPlane = a.MePlane;
         a.MeGoalX = static_cast<std::int16_t>(a.MeLocX > 10 ? 1 : 20);
         a.MeGoalY = a.MeLocY;
         p.estado.IsGameOver = 1;
         p.estado.BlackWon = 0;
       }},
  };
  for (const Fim& fim : fins) {
    SCOPED_TRACE(fim.nome);
    pt::Partida p = jogo_rapido(7);
    for (int i = 0; i < 300; ++i) tick(p);
    fim.acabar(p);
    for (int i = 0; i < 200 && p.estado.IsGameOver == 0; ++i) tick(p);
    ASSERT_EQ(p.estado.IsGameOver, 1);
    tick(p);
    // The red strategy's guess of where the yellow ant is lives in its block and goes on.
    const auto da_amarela = [](es::BlocoAmarela a) {
      a.FuzLocX = 0;
      a.FuzLocY = 0;
      return a;
    };
    const es::BlocoAmarela amarela = da_amarela(p.estado.amarela);
    const std::int16_t venceu = p.estado.BlackWon;
    const auto& mensagens = p.tabelas_amarela().mensagens;
    const std::vector<std::uint16_t> mortes{
        mensagens.luta_atacou, mensagens.luta_atacada, mensagens.cercada,  mensagens.fugiu,
        mensagens.pisada,      mensagens.cortador,     mensagens.afogada,  mensagens.fome,
        mensagens.inseticida,  mensagens.choque,       mensagens.sem_corpo};
    for (int i = 0; i < 3000; ++i) {
      for (const Evento& e : tick(p)) {
        ASSERT_FALSE(e.de_tipo(es::TipoEvento::mensagem) &&
                     std::ranges::find(mortes, e.valor1) != mortes.end())
            << "tick " << i << ": the yellow ant died again (message " << e.valor1 << ")";
      }
      ASSERT_EQ(da_amarela(p.estado.amarela), amarela) << "tick " << i;
      ASSERT_TRUE(p.mapa.animacoes.empty() && !p.mapa.quadro_instantaneo) << "tick " << i;
      ASSERT_EQ(p.estado.BlackWon, venceu) << "tick " << i;
      ASSERT_EQ(p.estado.IsGameOver, 1) << "tick " << i;
    }
  }
}

// Frames pile up no further than the queue's limit when nothing plays them; an empty queue takes
// a sequence of the longest the tables allow, and a windowless run drops every sequence.
TEST(JogoAcabado, FilaDeQuadrosLimitada) {
  const auto animacao = [](std::size_t quadros) {
    es::AnimacaoMapa a;
    a.quadros.resize(quadros, es::Instantaneo{});
    a.plano = 1;
    a.espera_ms = 100;
    return Evento::animacao(std::move(a));
  };
  const auto quadros_na_fila = [](const pt::Partida& p) {
    std::size_t n = 0;
    for (const auto& a : p.mapa.animacoes) n += a.quadros.size();
    return n;
  };
  pt::Partida p = partida();
  p.executar_pendencia(animacao(1000));
  EXPECT_EQ(quadros_na_fila(p), 1000u);
  p.executar_pendencia(animacao(1));
  EXPECT_EQ(quadros_na_fila(p), 1000u);

  pt::Partida q = partida();
  for (int i = 0; i < 200; ++i) q.executar_pendencia(animacao(32));
  EXPECT_EQ(quadros_na_fila(q), 992u);  // 31 sequences

  pt::Partida sem_janela = partida();
  sem_janela.sessao.sem_janela = true;
  sem_janela.executar_pendencia(animacao(32));
  EXPECT_TRUE(sem_janela.mapa.animacoes.empty());
}

}  // namespace
