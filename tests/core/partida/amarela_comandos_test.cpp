// The running game's yellow-ant inputs: menu commands, keys and map clicks reach the rules with
// the game's kept pause slot, deliver the events, log, and a single click waits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "apoio_partida.hpp"
#include "rules/amarela/celulas.hpp"
#include "rules/amarela/comandos.hpp"

namespace {

using namespace apoio_partida;
using engine::rules::amarela::ResultadoClique;
using es::Evento;
namespace amarela = engine::rules::amarela;

// A game with the yellow ant at (10, 10) of the yard, the view on the yard.
pt::Partida com_amarela() {
  es::Estado e = es::Estado::novo();
  auto& a = e.amarela;
  a.MePlane = 1;
  a.MeLocX = a.MeLocY = 10;
  a.MeType = 16;
  a.MeHealth = 100;
  e.CurGameTool = -1;
  e.CurGameType = 2;
  amarela::remarcar_amarela(e, amarela::tabelas_embutidas());
  auto c = config();
  c.espera_clique_simples_tickcount = 3;
  pt::Partida p = partida(std::move(e), std::move(c));
  p.vista.plano = 1;
  return p;
}

bool pediu(pt::Partida& p, const Evento& ev) {
  const auto pedidos = p.tirar_pedidos_interface();
  return std::ranges::find(pedidos, ev) != pedidos.end();
}

TEST(PartidaAmarela, ComandosDoMenu) {
  {
    pt::Partida p = com_amarela();
    p.tela.redesenhar = false;
    EXPECT_FALSE(p.comando_amarela(0));
    EXPECT_FALSE(p.tela.redesenhar);
    EXPECT_TRUE(p.filas.linhas_registro.empty());
  }
  {
    // Founding in the yard is refused: the erro sound (1) reaches the session.
    pt::Partida p = com_amarela();
    EXPECT_FALSE(p.comando_amarela(9));
    EXPECT_TRUE(pediu(p, Evento::som(1)));
    EXPECT_EQ(p.filas.linhas_registro.back(), "yellow ant menu: command 9 (error)");
  }
  {
    // Tools keep the pause in the game's slot across calls: taking the second tool keeps the
    // pause the first one set.
    pt::Partida p = com_amarela();
    EXPECT_TRUE(p.comando_amarela(6));
    EXPECT_EQ(p.estado.GamePaused, 1);
    EXPECT_TRUE(p.comando_amarela(10));
    EXPECT_TRUE(p.comando_amarela(10));
    EXPECT_EQ(p.estado.CurGameTool, -1);
    EXPECT_EQ(p.estado.GamePaused, 1);
    EXPECT_EQ(p.comandos.estado_comando_amarela, 1);
    EXPECT_EQ(p.filas.linhas_registro.back(), "yellow ant menu: command 10");
  }
}

TEST(PartidaAmarela, Teclas) {
  pt::Partida p = com_amarela();
  p.tela.redesenhar = false;
  EXPECT_EQ(p.tecla_amarela(0x4A, 0), pt::ResultadoTecla::Ignorada);  // J without Tab
  EXPECT_FALSE(p.tela.redesenhar);
  EXPECT_EQ(p.tecla_amarela(0x58, 0), pt::ResultadoTecla::Tratada);
  EXPECT_TRUE(p.tela.redesenhar);
  EXPECT_EQ(p.estado.CurGameTool, amarela::FERRAMENTA_TROCA);
}

TEST(PartidaAmarela, CliquesEsperaESegurar) {
  pt::Partida p = com_amarela();
  EXPECT_EQ(p.clique_mapa(20, 20, false), ResultadoClique::Ordem);
  EXPECT_EQ(p.ritmo.espera_ms, 3u * p.avisos.config.ms_por_tickcount);
  EXPECT_EQ(p.estado.amarela.MeGoalX, 20);
  // The session logs the click; the game adds no line of its own.
  EXPECT_TRUE(p.filas.linhas_registro.empty());
  // No tick runs during the wait; a double click does not wait.
  EXPECT_EQ(p.avancar(100).second, 0u);
  {
    pt::Partida q = com_amarela();
    q.clique_mapa(20, 20, true);
    EXPECT_GT(q.avancar(100).second, 0u);
  }

  p.ritmo.espera_ms = 0;
  p.clique_mapa(30, 30, true);
  EXPECT_EQ(p.ritmo.espera_ms, 0u);
  EXPECT_EQ(p.segurar_clique_mapa(10, 10, true), ResultadoClique::MenuAmarela);
  EXPECT_EQ(p.ritmo.espera_ms, 0u);
  EXPECT_TRUE(p.filas.linhas_registro.empty());
}

}  // namespace
