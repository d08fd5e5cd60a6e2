// The yellow ant's route: passability near the nest tops, the greedy step, the bounded edge walk,
// going down a hole (column 64 included) and dropping earth on holes and entrances.

#include <gtest/gtest.h>

#include <cstdint>

#include "rules/amarela/celulas.hpp"
#include "rules/amarela/rota.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"

namespace {

namespace amarela = engine::rules::amarela;
namespace es = engine::rules::estado;
using es::Estado;
using es::TipoEvento;

const amarela::TabelasAmarela& tabelas() {
  return amarela::tabelas_embutidas();
}

// A yellow worker on the yard at (x, y) walking toward a goal on the yard, no edge walk on.
Estado no_quintal(int x, int y) {
  Estado e = Estado::novo();
  auto& a = e.amarela;
  a.MePlane = 1;
  a.MeLocX = static_cast<std::int16_t>(x);
  a.MeLocY = static_cast<std::int16_t>(y);
  a.MeType = 16;
  a.MeGoalPlane = 1;
  a.MeCrazyCnt = -2;
  a.MeLastX = a.MeLastY = -10;
  return e;
}

TEST(RotaAmarela, CelulaPassavel) {
  struct Caso {
    int plano, x, y, terreno, abaixo, plano_alvo, alvo_x, alvo_y;
    bool cavando, passavel;
  };
  const Caso casos[] = {
      // Nest floor, entrance and loose earth: free below row 2 or toward another plane.
      {2, 5, 5, 0, 0, 2, 9, 9, false, true},
      {2, 5, 1, 0, 0, 1, 9, 9, false, true},
      {2, 5, 0, 24, 0, 2, 5, 0, false, true},
      {2, 6, 0, 24, 0, 2, 5, 0, false, false},
      {2, 5, 0, 0, 0, 2, 5, 3, false, false},
      {2, 6, 1, 49, 0, 2, 5, 3, false, true},
      {2, 6, 1, 0, 0, 2, 5, 0, false, false},
      {2, 5, 1, 48, 0, 2, 5, 0, false, true},
      {3, 6, 1, 0, 0, 3, 5, 0, true, true},
      {3, 5, 0, 24, 0, 3, 5, 0, true, true},
      {3, 6, 0, 24, 0, 3, 5, 0, true, false},
      // Earth: only when digging 28..46; near the top only in the goal's column.
      {2, 5, 5, 30, 0, 2, 9, 9, false, false},
      {2, 5, 5, 30, 0, 2, 9, 9, true, true},
      {2, 5, 5, 27, 0, 2, 9, 9, true, false},
      {2, 5, 5, 47, 0, 2, 9, 9, true, false},
      {2, 5, 5, 78, 0, 2, 9, 9, true, false},
      {2, 5, 1, 30, 0, 2, 5, 0, true, true},
      {2, 6, 1, 30, 0, 2, 5, 0, true, false},
      {2, 5, 0, 30, 40, 2, 5, 0, true, false},
      {2, 5, 0, 30, 30, 2, 5, 0, true, true},
      // Yard: up to 83; outside or another plane never.
      {1, 5, 5, 83, 0, 1, 0, 0, false, true},
      {0, 5, 5, 84, 0, 1, 0, 0, false, false},
      {1, 128, 5, 0, 0, 1, 0, 0, false, false},
      {5, 5, 5, 0, 0, 5, 0, 0, false, false},
  };
  for (const Caso& c : casos) {
    Estado e = Estado::novo();
    if (auto* t = e.terreno(c.plano)) {
      t->escrever(c.x, c.y, static_cast<std::uint8_t>(c.terreno));
      if (c.y == 0) t->escrever(c.x, 1, static_cast<std::uint8_t>(c.abaixo));
    }
    EXPECT_EQ(
        amarela::celula_passavel(e, c.plano, c.x, c.y, c.plano_alvo, c.alvo_x, c.alvo_y, c.cavando),
        c.passavel)
        << "plane " << c.plano << " (" << c.x << ", " << c.y << ") terrain " << c.terreno;
  }
  // A house patch lets the route use codes up to 144.
  Estado casa = Estado::novo();
  casa.TERRAINset = 1;
  casa.MapA.escrever(5, 5, 144);
  EXPECT_TRUE(amarela::celula_passavel(casa, 1, 5, 5, 1, 0, 0, false));
  casa.MapA.escrever(5, 5, 145);
  EXPECT_FALSE(amarela::celula_passavel(casa, 1, 5, 5, 1, 0, 0, false));
}

TEST(RotaAmarela, GulosaPrefereVizinhaLivre) {
  // East (11, 10) holds an ant and is closest; north-east is free but farther: it wins.
  Estado e = no_quintal(10, 10);
  e.LifeMapA.escrever(11, 10, 20);
  EXPECT_EQ(amarela::direcao_gulosa(e, tabelas(), 1, 10, 10, 20, 10), 1);
  // With north-east blocked, the free south-east comes after the closer occupied east and does
  // not beat its distance: the occupied choice is taken.
  e.MapA.escrever(11, 9, 100);
  EXPECT_EQ(amarela::direcao_gulosa(e, tabelas(), 1, 10, 10, 20, 10), 2);
  EXPECT_EQ(amarela::direcao_gulosa(e, tabelas(), 1, 10, 10, 10, 10), -1);
  // A wall: nothing closer.
  for (int y = 0; y < 64; ++y) e.MapA.escrever(11, y, 100);
  EXPECT_EQ(amarela::direcao_gulosa(e, tabelas(), 1, 10, 10, 20, 10), -2);
}

TEST(RotaAmarela, ContornoDuraDezoitoEscolhas) {
  Estado e = no_quintal(10, 10);
  for (int y = 0; y < 64; ++y) e.MapA.escrever(11, y, 100);
  int escolhas = 0;
  while (amarela::escolher_direcao(e, tabelas(), 1, 10, 10, 1, 20, 10) >= 0) {
    ++escolhas;
    ASSERT_LT(escolhas, 100);
  }
  EXPECT_EQ(escolhas, 18);
  EXPECT_EQ(e.amarela.MeCrazyCnt, -1);
  EXPECT_EQ(amarela::escolher_direcao(e, tabelas(), 1, 10, 10, 1, 20, 10), -2);
}

TEST(RotaAmarela, ContornoTerminaQuandoOCaminhoAbre) {
  Estado e = no_quintal(10, 10);
  e.MapA.escrever(11, 10, 100);
  e.MapA.escrever(11, 9, 100);
  e.MapA.escrever(11, 11, 100);
  e.amarela.MeCrazyCnt = 5;
  // The greedy route from (10, 10) is blocked...
  const int d = amarela::escolher_direcao(e, tabelas(), 1, 10, 10, 1, 20, 10);
  EXPECT_GE(d, 0);
  EXPECT_EQ(e.amarela.MeCrazyCnt, 4);
  // ...from (10, 12) it leads straight to the aim: the walk ends with the greedy direction.
  EXPECT_EQ(amarela::escolher_direcao(e, tabelas(), 1, 10, 12, 1, 20, 10), 2);
  EXPECT_EQ(e.amarela.MeCrazyCnt, -2);
}

TEST(RotaAmarela, ContornoSentidoENuncaVolta) {
  Estado e = no_quintal(10, 10);
  auto& a = e.amarela;
  // Turning clockwise from south moves away from the aim: sense and direction are kept.
  a.MeCrazyRot = 1;
  a.MeCrazyDir = 4;
  EXPECT_EQ(amarela::contornar_obstaculo(e, 1, 10, 10, 20, 10, tabelas()), 4);
  EXPECT_EQ(a.MeCrazyRot, 1);
  EXPECT_EQ(a.MeCrazyDir, 4);
  // A step that gets closer starts over toward the aim.
  a.MeCrazyDir = 10;  // saved values are masked: 2, east
  EXPECT_EQ(amarela::contornar_obstaculo(e, 1, 10, 10, 20, 10, tabelas()), 2);
  EXPECT_EQ(a.MeCrazyRot, 0);
  EXPECT_EQ(a.MeCrazyDir, 2);
  // So does a step that stays as far: (11, 11) and (10, 10) both lie 13 from (13, 8).
  a.MeCrazyRot = 1;
  a.MeCrazyDir = 3;
  EXPECT_EQ(amarela::contornar_obstaculo(e, 1, 10, 10, 13, 8, tabelas()), 3);
  EXPECT_EQ(a.MeCrazyRot, 0);
  EXPECT_EQ(a.MeCrazyDir, 1);
  // A fresh walk east with east and south-east blocked turns counter-clockwise.
  a.MeCrazyDir = 2;
  e.MapA.escrever(11, 10, 100);
  e.MapA.escrever(11, 11, 100);
  EXPECT_EQ(amarela::contornar_obstaculo(e, 1, 10, 10, 20, 10, tabelas()), 1);
  EXPECT_EQ(a.MeCrazyRot, -1);
  // Only the cell just left is open: stuck.
  for (int i = 0; i < 8; ++i) e.MapA.escrever(10 + tabelas().dx8[i], 10 + tabelas().dy8[i], 100);
  e.MapA.escrever(9, 10, 0);
  a.MeLastX = 9;
  a.MeLastY = 10;
  EXPECT_EQ(amarela::contornar_obstaculo(e, 1, 10, 10, 20, 10, tabelas()), -2);
  EXPECT_EQ(amarela::contornar_obstaculo(e, 1, 10, 10, 10, 10, tabelas()), -1);
}

TEST(RotaAmarela, MiraPeloBuracoOuPelaSaida) {
  Estado e = no_quintal(10, 10);
  e.colonia_preta.LastNewHole = {10, 20};
  EXPECT_EQ(amarela::escolher_direcao(e, tabelas(), 1, 10, 10, 2, 10, 0), 4);
  e.colonia_vermelha.LastNewExit = {0, 10};
  EXPECT_EQ(amarela::escolher_direcao(e, tabelas(), 3, 10, 10, 1, 20, 10), 6);
}

TEST(EntrarNoNinho, ColunaDecideONinho) {
  struct Caso {
    int x, buraco_preto, buraco_vermelho, plano;
  };
  const Caso casos[] = {
      {64, 0, 0, 2}, {65, 0, 0, 3}, {64, 0, 64, 3}, {65, 65, 0, 2}, {30, 0, 0, 2}, {100, 0, 0, 3},
  };
  for (const Caso& c : casos) {
    Estado e = no_quintal(c.x, 5);
    e.colonia_preta.HoleMap[5] = static_cast<std::uint8_t>(c.buraco_preto);
    e.colonia_vermelha.HoleMap[5] = static_cast<std::uint8_t>(c.buraco_vermelho);
    amarela::remarcar_amarela(e, tabelas());
    amarela::entrar_no_ninho(e, tabelas());
    EXPECT_EQ(e.amarela.MePlane, c.plano) << "column " << c.x;
    EXPECT_EQ(e.LifeMapA.ler(c.x, 5), 0);
    EXPECT_EQ(e.ocupantes(c.plano)->ler(5, 1), 255);
  }
}

TEST(EntrarNoNinho, RainhaEntradaEAlarme) {
  Estado e = no_quintal(30, 7);
  e.amarela.MeType = 96;
  e.amarela.MeDir = 2;
  e.amarela.MeDropAlarm = 1;
  e.CheiroVisivel = 0;
  e.ninho_preto.Map.escrever(7, 2, 40);
  amarela::remarcar_amarela(e, tabelas());
  amarela::entrar_no_ninho(e, tabelas());
  const auto& a = e.amarela;
  EXPECT_EQ(a.MeLocX, 7);
  EXPECT_EQ(a.MeLocY, 2);
  EXPECT_EQ(a.MeDir, 4);
  EXPECT_EQ(e.ninho_preto.LifeMap.ler(7, 2), 255);
  EXPECT_EQ(e.ninho_preto.LifeMap.ler(7, 1), 254);
  EXPECT_EQ(e.LifeMapA.ler(29, 7), 0);
  EXPECT_LT(*e.ninho_preto.Map.ler(7, 2), 8);  // dug
  EXPECT_EQ(a.MeDropAlarm, 0);
  EXPECT_EQ(e.CheiroVisivel, -1);
  ASSERT_FALSE(e.eventos.empty());
  EXPECT_TRUE(e.eventos[0].de_tipo(TipoEvento::tema_do_ninho));

  // A worker at row 1 under earth opens the entrance above.
  Estado o = no_quintal(30, 7);
  o.ninho_preto.Map.escrever(7, 1, 30);
  amarela::entrar_no_ninho(o, tabelas());
  EXPECT_EQ(o.ninho_preto.Map.ler(7, 0), 24);
}

TEST(LargarTerra, TampaBuracoEEntrada) {
  // On a yard hole: the entrance below becomes 49, the hole a pebble 81.
  for (const int cor : {0, 1}) {
    Estado e = no_quintal(20, 10);
    e.amarela.MeType = cor == 0 ? 40 : 72;
    e.MapA.escrever(21, 10, 80);
    e.colonia(cor).HoleMap[10] = 21;
    e.ninho(cor).Map.escrever(10, 0, 24);
    EXPECT_EQ(amarela::largar_terra(e, tabelas(), 1, 20, 10, 21, 10), 1);
    EXPECT_EQ(e.MapA.ler(21, 10), 81);
    EXPECT_EQ(e.ninho(cor).Map.ler(10, 0), 49);
    EXPECT_EQ(e.ninho(1 - cor).Map.ler(10, 0), 0);
    EXPECT_EQ(e.amarela.MeType, cor == 0 ? 16 : 48);
    EXPECT_EQ(e.amarela.MeDir, 2);
    EXPECT_EQ(e.eventos.back(), es::Evento::som(30));
  }
  // On the entrance from inside: the entrance becomes 49, the yard hole above 81.
  Estado n = no_quintal(0, 0);
  n.amarela.MePlane = 2;
  n.amarela.MeLocX = 10;
  n.amarela.MeLocY = 1;
  n.amarela.MeType = 40;
  n.ninho_preto.Map.escrever(10, 0, 24);
  n.colonia_preta.HoleMap[10] = 21;
  n.MapA.escrever(21, 10, 80);
  EXPECT_EQ(amarela::largar_terra(n, tabelas(), 2, 10, 1, 10, 0), 1);
  EXPECT_EQ(n.ninho_preto.Map.ler(10, 0), 49);
  EXPECT_EQ(n.MapA.ler(21, 10), 81);
  // Elsewhere in a nest: loose earth 48; on the yard: a pebble.
  n.amarela.MeType = 72;
  EXPECT_EQ(amarela::largar_terra(n, tabelas(), 2, 10, 1, 10, 5), 1);
  EXPECT_EQ(n.ninho_preto.Map.ler(10, 2), 48);
  Estado q = no_quintal(20, 10);
  q.amarela.MeType = 40;
  EXPECT_EQ(amarela::largar_terra(q, tabelas(), 1, 20, 10, 20, 0), 1);
  EXPECT_EQ(q.MapA.ler(20, 9), 81);
  // Nothing carried.
  Estado v = no_quintal(20, 10);
  EXPECT_EQ(amarela::largar_terra(v, tabelas(), 1, 20, 10, 20, 0), 0);
  EXPECT_EQ(v.MapA, Estado::novo().MapA);
}

}  // namespace
