// The yellow ant's marker and cell operations: placing and re-marking (with unchecked saved
// directions and planes), holes, brood search, putting down eggs and food, new queens, followers.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "rules/amarela/celulas.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"

namespace {

namespace amarela = engine::rules::amarela;
namespace es = engine::rules::estado;
using es::EntradaFormiga;
using es::Estado;
using es::TipoEvento;

const amarela::TabelasAmarela& tabelas() {
  return amarela::tabelas_embutidas();
}

std::uint8_t ocupante(const Estado& e, int plano, int x, int y) {
  return e.ocupantes(plano)->ler(x, y).value_or(0xEE);
}

// A yellow ant standing on the given cell with its marks written.
Estado com_amarela(int plano, int x, int y, int tipo, int dir) {
  Estado e = Estado::novo();
  auto& a = e.amarela;
  a.MePlane = static_cast<std::int16_t>(plano);
  a.MeLocX = static_cast<std::int16_t>(x);
  a.MeLocY = static_cast<std::int16_t>(y);
  a.MeType = static_cast<std::int16_t>(tipo);
  a.MeDir = static_cast<std::int16_t>(dir);
  amarela::remarcar_amarela(e, tabelas());
  return e;
}

// ---------------------------------------------------------------------------------------------
// Marker

TEST(MarcadorAmarela, PosicionarMoveAsMarcasEGuardaAPosicao) {
  // A queen whose saved facing is 13 (5): her tail lies toward 1, one step north-east.
  Estado e = com_amarela(1, 10, 10, 96, 13);
  EXPECT_EQ(ocupante(e, 1, 10, 10), 255);
  EXPECT_EQ(ocupante(e, 1, 11, 9), 254);

  amarela::posicionar_amarela(e, tabelas(), 0, 30, 20, 96, 2);
  EXPECT_EQ(ocupante(e, 1, 10, 10), 0);
  EXPECT_EQ(ocupante(e, 1, 11, 9), 0);
  EXPECT_EQ(ocupante(e, 1, 30, 20), 255);
  EXPECT_EQ(ocupante(e, 1, 29, 20), 254);
  EXPECT_EQ(e.amarela.MePlane, 1);  // plane 0 is the yard's plane 1
  EXPECT_EQ(e.amarela.MeLocX, 30);
  EXPECT_EQ(e.amarela.MeDir, 2);
}

TEST(MarcadorAmarela, ForaDoPlanoApagaSemMover) {
  // y = 64: the old marker goes, the position stays.
  Estado e = com_amarela(1, 10, 10, 16, 0);
  amarela::posicionar_amarela(e, tabelas(), 1, 10, 64, 16, 0);
  EXPECT_EQ(ocupante(e, 1, 10, 10), 0);
  EXPECT_EQ(e.amarela.MeLocY, 10);

  // A queen at x = 127 facing west: her tail would be at x = 128.
  Estado q = Estado::novo();
  amarela::posicionar_amarela(q, tabelas(), 1, 127, 5, 96, 6);
  EXPECT_EQ(ocupante(q, 1, 127, 5), 255);
  EXPECT_EQ(q.amarela.MeLocX, 127);
  int caudas = 0;
  for (auto b : q.LifeMapA.dados()) caudas += b == 254;
  EXPECT_EQ(caudas, 0);

  // Nest width is 64.
  amarela::posicionar_amarela(q, tabelas(), 2, 64, 5, 16, 0);
  EXPECT_EQ(q.amarela.MePlane, 1);
}

TEST(MarcadorAmarela, RemarcarIgnoraPlanosEPosicoesInvalidos) {
  for (const int plano : {-1, 4, 7}) {
    Estado e = com_amarela(plano, 3, 3, 96, 0);
    EXPECT_EQ(e.LifeMapA, Estado::novo().LifeMapA);
    EXPECT_EQ(e.ninho_preto.LifeMap, Estado::novo().ninho_preto.LifeMap);
  }
  Estado e = com_amarela(2, 64, 3, 16, 0);
  EXPECT_EQ(e.ninho_preto.LifeMap, Estado::novo().ninho_preto.LifeMap);
}

TEST(MarcadorAmarela, AnunciarEMoverParaQuemAlimenta) {
  Estado e = com_amarela(1, 40, 40, 16, 0);
  e.amarela.MeHealth = 3;
  // The ant at (10, 10) faces east: the yellow ant comes to (11, 10) and faces west.
  amarela::mover_amarela_para(e, tabelas(), 10, 10, 2);
  EXPECT_EQ(ocupante(e, 1, 40, 40), 0);
  EXPECT_EQ(ocupante(e, 1, 11, 10), 255);
  EXPECT_EQ(e.amarela.MeDir, 6);
  EXPECT_EQ(e.amarela.MeHealth, 100);
  EXPECT_EQ(e.amarela.MeWantFood, 0);
  ASSERT_EQ(e.eventos.size(), 2u);
  EXPECT_TRUE(e.eventos[0].de_tipo(TipoEvento::mensagem_faixa));
  EXPECT_EQ(e.eventos[0].valor1, 1010);
  EXPECT_TRUE(e.eventos[1].de_tipo(TipoEvento::quadro_amarela));
  EXPECT_EQ(e.eventos[1].valor1, 9110);

  e.eventos.clear();
  amarela::anunciar_posicao(e);
  EXPECT_EQ(e.tutorial.LessonTemp, 1);
  ASSERT_EQ(e.eventos.size(), 1u);
  EXPECT_EQ(e.eventos[0], es::Evento::centralizar_na_amarela(1, 11, 10));
}

// ---------------------------------------------------------------------------------------------
// Cell tests

TEST(CelulasAmarela, BuracoETerreno) {
  struct Caso {
    int plano, x, y, terreno, casa;
    bool buraco;
  };
  const Caso casos[] = {
      {2, 5, 0, 24, 0, true},   {3, 5, 0, 24, 0, true},  {2, 5, 1, 24, 0, false},
      {2, 5, 0, 25, 0, false},  {1, 5, 5, 80, 0, true},  {0, 5, 5, 80, 0, true},
      {1, 5, 5, 81, 0, false},  {1, 5, 5, 130, 1, true}, {1, 5, 5, 80, 1, false},
      {1, 5, 5, 144, 1, false}, {4, 5, 0, 24, 0, false}, {1, 128, 5, 80, 0, false},
  };
  for (const Caso& c : casos) {
    Estado e = Estado::novo();
    e.TERRAINset = static_cast<std::int16_t>(c.casa);
    if (auto* t = e.terreno(c.plano)) t->escrever(c.x, c.y, static_cast<std::uint8_t>(c.terreno));
    EXPECT_EQ(amarela::celula_e_buraco(e, c.plano, c.x, c.y), c.buraco)
        << "plane " << c.plano << " (" << c.x << ", " << c.y << ") terrain " << c.terreno;
  }
  Estado e = Estado::novo();
  e.ninho_vermelho.Map.escrever(63, 63, 78);
  EXPECT_EQ(amarela::terreno_em(e, 3, 63, 63), 78);
  EXPECT_EQ(amarela::terreno_em(e, 3, 64, 0), -1);
  EXPECT_EQ(amarela::terreno_em(e, 1, 5, -1), -1);
  EXPECT_EQ(amarela::terreno_em(e, 5, 0, 0), -1);
}

TEST(CelulasAmarela, AcharItemDeNinhada) {
  Estado e = Estado::novo();
  auto& n = e.ninho_vermelho;
  n.List[0] = {4, 4, 8, 131, 0};
  n.List[1] = {4, 4, 8, 2, 0};
  n.List[2] = {4, 4, 8, 131, 0};
  n.List[3] = {6, 6, 8, 5, 0};
  n.ListIndex = 4;
  // A red egg on the occupant grid is found like a black one, from the highest slot.
  n.LifeMap.escrever(4, 4, 131);
  EXPECT_EQ(amarela::achar_item(e, 3, 4, 4), (amarela::ItemAchado{2, 131}));
  // An occupant brood code the list does not hold: slot -1 with that code.
  n.LifeMap.escrever(4, 4, 7);
  EXPECT_EQ(amarela::achar_item(e, 3, 4, 4), (amarela::ItemAchado{-1, 7}));
  // Another occupant: any listed brood item there, highest slot first.
  n.LifeMap.escrever(4, 4, 16);
  EXPECT_EQ(amarela::achar_item(e, 3, 4, 4), (amarela::ItemAchado{2, 131}));
  // No brood: nothing (8 and 136 are not brood).
  n.List[3].T = 8;
  n.LifeMap.escrever(6, 6, 136);
  EXPECT_EQ(amarela::achar_item(e, 3, 6, 6), std::nullopt);
  EXPECT_EQ(amarela::achar_item(e, 6, 4, 4), std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Putting things down

TEST(LargarAmarela, OvoNaVizinhaLivreEmDireccaoAoAlvo) {
  Estado e = com_amarela(2, 10, 10, 8, 0);
  e.amarela.MeEggCarried = 3;
  e.ninho_preto.ListIndex = 7;
  // The cell toward the target (east) holds an ant: the next in desvios_busca order (south-east).
  e.ninho_preto.LifeMap.escrever(11, 10, 20);
  ASSERT_TRUE(amarela::largar_ovo(e, tabelas(), 2, 10, 10, 20, 10));
  EXPECT_EQ(e.ninho_preto.List[7], (EntradaFormiga{11, 11, 8, 3, 0}));
  EXPECT_EQ(e.ninho_preto.ListIndex, 8);
  EXPECT_EQ(ocupante(e, 2, 11, 11), 3);
  EXPECT_EQ(ocupante(e, 2, 10, 10), 255);
  EXPECT_EQ(e.amarela.MeType, 16);
  EXPECT_EQ(e.amarela.MeDir, 3);
  EXPECT_EQ(e.amarela.MeEggCarried, 253);
  ASSERT_EQ(e.eventos.size(), 1u);
  EXPECT_EQ(e.eventos[0], es::Evento::som(28));
}

TEST(LargarAmarela, OvoRecusado) {
  // A full nest list: false, and the egg stays carried.
  Estado cheia = com_amarela(2, 10, 10, 8, 0);
  cheia.ninho_preto.ListIndex = 500;
  const Estado antes = cheia;
  EXPECT_FALSE(amarela::largar_ovo(cheia, tabelas(), 2, 10, 10, 20, 10));
  EXPECT_EQ(cheia.amarela, antes.amarela);
  EXPECT_EQ(cheia.ninho_preto, antes.ninho_preto);
  // Not carrying an egg.
  Estado operaria = com_amarela(2, 10, 10, 16, 0);
  EXPECT_FALSE(amarela::largar_ovo(operaria, tabelas(), 2, 10, 10, 20, 10));
  // Walled in by earth and standing on earth: no cell takes it.
  Estado presa = com_amarela(2, 10, 10, 8, 0);
  for (auto& b : presa.ninho_preto.Map.dados()) b = 40;
  EXPECT_FALSE(amarela::largar_ovo(presa, tabelas(), 2, 10, 10, 20, 10));
}

TEST(LargarAmarela, ComidaNoNinhoENoQuintal) {
  Estado e = com_amarela(3, 10, 10, 56, 0);
  e.ninho_vermelho.Map.escrever(10, 9, 17);
  ASSERT_TRUE(amarela::largar_comida(e, tabelas(), 3, 10, 10, 10, 0));
  EXPECT_EQ(e.ninho_vermelho.Map.ler(10, 9), 18);
  EXPECT_EQ(e.colonia_vermelha.Food, 1);
  EXPECT_EQ(e.amarela.MeType, 48);
  EXPECT_EQ(e.eventos.back(), es::Evento::som(29));

  Estado q = com_amarela(1, 10, 10, 24, 0);
  ASSERT_TRUE(amarela::largar_comida(q, tabelas(), 1, 10, 10, 10, 0));
  EXPECT_EQ(q.MapA.ler(10, 9), 72);
  EXPECT_EQ(q.FoodA, 1);
  EXPECT_EQ(q.amarela.MeType, 16);

  Estado nada = com_amarela(1, 10, 10, 16, 0);
  EXPECT_FALSE(amarela::largar_comida(nada, tabelas(), 1, 10, 10, 10, 0));
}

// ---------------------------------------------------------------------------------------------
// New queens

TEST(InstalarRainha, CavaListaEConta) {
  Estado e = Estado::novo();
  for (auto& b : e.ninho_preto.Map.dados()) b = 40;
  // Facing 13 (5, south-west): the body lies toward north-east.
  amarela::instalar_rainha(e, tabelas(), 0, 10, 10, 13);
  EXPECT_EQ(e.ninho_preto.ListIndex, 2);
  EXPECT_EQ(e.ninho_preto.List[0], (EntradaFormiga{10, 10, 9, 101, 0}));
  EXPECT_EQ(e.ninho_preto.List[1], (EntradaFormiga{11, 9, 9, 109, 0}));
  EXPECT_EQ(e.colonia_preta.Queens, 1);
  for (const auto& [x, y] : {std::pair{10, 10}, {11, 9}, {12, 8}})
    EXPECT_LT(*e.ninho_preto.Map.ler(x, y), 8) << x << ", " << y;

  // One slot left: the head only, and she still counts.
  Estado v = Estado::novo();
  v.ninho_vermelho.ListIndex = 499;
  amarela::instalar_rainha(v, tabelas(), 1, 30, 30, 0);
  EXPECT_EQ(v.ninho_vermelho.ListIndex, 500);
  EXPECT_EQ(v.ninho_vermelho.List[499].T, 96);
  EXPECT_EQ(v.colonia_vermelha.Queens, 1);
}

TEST(InstalarRainha, ForaDoNinhoNadaMuda) {
  struct Caso {
    int x, y, dir;
  };
  // Head outside, or the tail on row 0 or beyond a side.
  const Caso casos[] = {{64, 10, 0}, {-1, 10, 0}, {10, 0, 0}, {10, 64, 0},
                        {10, 1, 4},  {63, 10, 6}, {0, 10, 2}, {10, 63, 0}};
  for (const Caso& c : casos) {
    Estado e = Estado::novo();
    for (auto& b : e.ninho_preto.Map.dados()) b = 40;
    const Estado antes = e;
    amarela::instalar_rainha(e, tabelas(), 0, c.x, c.y, c.dir);
    EXPECT_EQ(e.ninho_preto, antes.ninho_preto) << c.x << ", " << c.y << " facing " << c.dir;
    EXPECT_EQ(e.colonia_preta, antes.colonia_preta);
    EXPECT_EQ(e.semente_srand1, antes.semente_srand1);
  }
}

// ---------------------------------------------------------------------------------------------
// Followers

TEST(Seguidoras, RecrutarELiberar) {
  Estado e = Estado::novo();
  e.ListA[0] = {1, 1, 0, 16, 9};   // worker
  e.ListA[1] = {1, 1, 0, 130, 9};  // red: never
  e.ListA[2] = {1, 1, 0, 64, 9};   // breeder: never
  e.ListIndexA = 3;
  e.ninho_preto.List[0] = {1, 1, 0, 50, 9};  // soldier
  e.ninho_preto.List[1] = {1, 1, 6, 16, 9};  // already following
  e.ninho_preto.ListIndex = 2;
  amarela::recrutar(e, 5);
  EXPECT_EQ(e.ListA[0].M, 6);
  EXPECT_EQ(e.ListA[0].S, 0);
  EXPECT_EQ(e.ListA[1].M, 0);
  EXPECT_EQ(e.ListA[2].M, 0);
  EXPECT_EQ(e.ninho_preto.List[0].M, 6);
  EXPECT_EQ(e.ninho_preto.List[1].S, 9);

  // n used up from the last slot down.
  Estado u = Estado::novo();
  for (std::size_t i = 0; i < 3; ++i) u.ListA[i] = {1, 1, 0, 16, 0};
  u.ListIndexA = 3;
  amarela::recrutar(u, 2);
  EXPECT_EQ(u.ListA[0].M, 0);
  EXPECT_EQ(u.ListA[2].M, 6);

  // Releasing: none with no followers; all = the black nest's mode-6 count + 100.
  Estado l = Estado::novo();
  amarela::liberar(l, true);
  EXPECT_EQ(l.ListA, Estado::novo().ListA);
  for (std::size_t i = 0; i < 150; ++i) l.ListA[i] = {1, 1, 6, 16, 0};
  l.ListIndexA = 150;
  for (std::size_t i = 0; i < 10; ++i) l.ninho_vermelho.List[i] = {1, 1, 6, 16, 0};
  l.ninho_vermelho.ListIndex = 10;
  l.contagem_modos[0][6] = 1;
  amarela::liberar(l, true);
  int soltas = 0;
  for (std::size_t i = 0; i < 150; ++i) soltas += l.ListA[i].M == 0;
  EXPECT_EQ(soltas, 101);
  EXPECT_EQ(l.ListA[149].M, 0);
  EXPECT_EQ(l.ListA[48].M, 6);
  EXPECT_EQ(l.ninho_vermelho.List[0].M, 6);

  Estado m = Estado::novo();
  for (std::size_t i = 0; i < 4; ++i) m.ninho_vermelho.List[i] = {1, 1, 6, 16, 0};
  m.ninho_vermelho.ListIndex = 4;
  m.contagem_modos[0][6] = 5;  // half of 5 is 2
  amarela::liberar(m, false);
  EXPECT_EQ(m.ninho_vermelho.List[3].M, 7);
  EXPECT_EQ(m.ninho_vermelho.List[2].M, 7);
  EXPECT_EQ(m.ninho_vermelho.List[1].M, 6);
}

}  // namespace
