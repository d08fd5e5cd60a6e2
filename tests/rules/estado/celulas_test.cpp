// Cells, occupants, ant lists, cell tests and new ants of the state.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "rules/amarela/entrada.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"

namespace {

namespace es = engine::rules::estado;
using es::EntradaFormiga;
using es::Estado;

const engine::rules::amarela::TabelasAmarela& tabelas() {
  return engine::rules::amarela::tabelas_embutidas();
}

// A new state: the yard is open ground 0 and the nests are tunnel 0.
Estado novo() {
  return Estado::novo();
}

void encher_ninho(Estado& e, std::int32_t colonia, std::uint8_t valor) {
  for (auto& b : e.ninho(colonia).Map.dados()) b = valor;
}

// ---------------------------------------------------------------------------------------------
// Free cells

TEST(CelulaLivre, TerrenoOcupanteEPlano) {
  struct Caso {
    int plano, x, y;
    std::uint8_t terreno, ocupante;
    bool livre;
  };
  const Caso casos[] = {
      {0, 5, 5, 15, 255, true}, {0, 5, 5, 15, 254, true}, {1, 5, 5, 15, 0, true},
      {0, 5, 5, 15, 1, false},  {0, 5, 5, 16, 0, false},  {0, 5, 5, 15, 253, false},
      {2, 5, 5, 7, 0, true},    {3, 5, 5, 8, 0, false},   {3, 5, 5, 7, 254, true},
      {2, 5, 5, 0, 9, false},   {0, 127, 63, 0, 0, true}, {0, 128, 5, 0, 0, false},
      {2, 64, 5, 0, 0, false},  {0, 5, 64, 0, 0, false},  {0, -1, 5, 0, 0, false},
      {4, 5, 5, 0, 0, false},   {-1, 5, 5, 0, 0, false},
  };
  for (const Caso& c : casos) {
    Estado e = novo();
    if (auto* t = e.terreno(c.plano)) t->escrever(c.x, c.y, c.terreno);
    if (auto* o = e.ocupantes(c.plano)) o->escrever(c.x, c.y, c.ocupante);
    EXPECT_EQ(e.celula_livre(c.plano, c.x, c.y), c.livre)
        << "plane " << c.plano << " (" << c.x << ", " << c.y << ") terrain " << int(c.terreno)
        << " occupant " << int(c.ocupante);
    // The yard-only test agrees on the yard.
    if (c.plano == 0) {
      EXPECT_EQ(e.celula_livre_quintal(c.x, c.y), c.livre);
    }
  }
}

TEST(CelulaLivre, AreaLivreQuintal) {
  Estado e = novo();
  EXPECT_TRUE(e.area_livre_quintal(tabelas(), 10, 10));
  EXPECT_FALSE(e.area_livre_quintal(tabelas(), 0, 10));  // neighbours at x -1
  EXPECT_FALSE(e.area_livre_quintal(tabelas(), 127, 10));
  EXPECT_FALSE(e.area_livre_quintal(tabelas(), 10, 63));
  e.LifeMapA.escrever(11, 11, 255);  // the yellow ant does not block
  EXPECT_TRUE(e.area_livre_quintal(tabelas(), 10, 10));
  e.LifeMapA.escrever(9, 9, 3);
  EXPECT_FALSE(e.area_livre_quintal(tabelas(), 10, 10));
  e.LifeMapA.escrever(9, 9, 0);
  e.MapA.escrever(10, 11, 16);
  EXPECT_FALSE(e.area_livre_quintal(tabelas(), 10, 10));
}

// ---------------------------------------------------------------------------------------------
// Occupants

TEST(Ocupantes, DefinirNoQuintalENoNinhoSemCavar) {
  Estado e = novo();
  e.definir_ocupante(tabelas(), 1, 3, 4, 17);
  EXPECT_EQ(e.LifeMapA.ler(3, 4), 17);
  e.definir_ocupante(tabelas(), 0, 128, 4, 17);  // outside: nothing
  e.definir_ocupante(tabelas(), 5, 3, 4, 17);

  // Value 0 on diggable earth never digs.
  encher_ninho(e, 1, 30);
  const Estado antes = e;
  e.definir_ocupante(tabelas(), 3, 5, 1, 0);
  EXPECT_EQ(e.ninho_vermelho.Map, antes.ninho_vermelho.Map);
  EXPECT_EQ(e.MapA, antes.MapA);
  EXPECT_TRUE(e.eventos.empty());
  EXPECT_EQ(e.semente_srand1, antes.semente_srand1);
}

TEST(Ocupantes, DefinirEmTerraAbreEntradaEPedeSom) {
  Estado e = novo();
  e.semente_srand1 = 0x1234;
  encher_ninho(e, 1, 30);
  e.definir_ocupante(tabelas(), 3, 5, 1, 0x90);
  EXPECT_EQ(e.ninho_vermelho.LifeMap.ler(5, 1), 0x90);
  EXPECT_EQ(e.ninho_vermelho.Map.ler(5, 0), 24);
  // The red colony's hole for column 5 lies in yard row 5, in its strip.
  const std::uint8_t hx = e.colonia_vermelha.HoleMap[5];
  EXPECT_GE(hx, 95);
  EXPECT_LE(hx, 126);
  EXPECT_EQ(e.MapA.ler(hx, 5), 80);
  ASSERT_EQ(e.eventos.size(), 1u);
  EXPECT_TRUE(e.eventos[0].de_tipo(es::TipoEvento::som));
  EXPECT_EQ(e.eventos[0].valor1, *tabelas().sons.cavar);

  // Other terrain takes the ant without digging or sound.
  Estado f = novo();
  encher_ninho(f, 0, 47);
  f.definir_ocupante(tabelas(), 2, 5, 1, 9);
  EXPECT_EQ(f.ninho_preto.Map.ler(5, 0), 47);
  EXPECT_TRUE(f.eventos.empty());
}

TEST(Ocupantes, LimparSoTocaAsMarcasDaAmarela) {
  Estado e = novo();
  // Type 96 facing east (2): the tail lies west of the head.
  e.LifeMapA.escrever(10, 10, 255);
  e.LifeMapA.escrever(9, 10, 254);
  e.limpar_ocupante(tabelas(), 0, 10, 10, 96, 2 + 8);  // direction taken modulo 8
  EXPECT_EQ(e.LifeMapA.ler(10, 10), 0);
  EXPECT_EQ(e.LifeMapA.ler(9, 10), 0);

  // Another type leaves the tail; a listed ant stays.
  e.LifeMapA.escrever(10, 10, 255);
  e.LifeMapA.escrever(9, 10, 254);
  e.limpar_ocupante(tabelas(), 0, 10, 10, 32, 2);
  EXPECT_EQ(e.LifeMapA.ler(10, 10), 0);
  EXPECT_EQ(e.LifeMapA.ler(9, 10), 254);
  e.LifeMapA.escrever(10, 10, 17);
  e.LifeMapA.escrever(9, 10, 17);
  e.limpar_ocupante(tabelas(), 0, 10, 10, 96, 2);
  EXPECT_EQ(e.LifeMapA.ler(10, 10), 17);
  EXPECT_EQ(e.LifeMapA.ler(9, 10), 17);
  // A tail outside the plane is skipped.
  e.ninho_preto.LifeMap.escrever(0, 5, 255);
  e.limpar_ocupante(tabelas(), 2, 0, 5, 96, 2);
  EXPECT_EQ(e.ninho_preto.LifeMap.ler(0, 5), 0);
}

// ---------------------------------------------------------------------------------------------
// Lists

TEST(Listas, AdicionarNaMarca) {
  Estado e = novo();
  e.ListIndexA = -5;
  EXPECT_TRUE(e.adicionar_formiga(0, {7, 8, 2, 0x11, 3}));
  EXPECT_EQ(e.ListIndexA, 1);
  EXPECT_EQ(e.ListA[0], (EntradaFormiga{7, 8, 2, 0x11, 3}));
  EXPECT_EQ(e.LifeMapA.ler(7, 8), 0x11);

  // A free slot below the mark is not reused.
  e.ninho_vermelho.ListIndex = 4;
  EXPECT_TRUE(e.adicionar_formiga(2, {1, 2, 0, 0x91, 0}));
  EXPECT_EQ(e.ninho_vermelho.ListIndex, 5);
  EXPECT_EQ(e.ninho_vermelho.List[4].T, 0x91);
  EXPECT_EQ(e.ninho_vermelho.LifeMap.ler(1, 2), 0x91);
  // An ant outside its plane is listed without marking anything.
  EXPECT_TRUE(e.adicionar_formiga(1, {70, 2, 0, 0x11, 0}));
  EXPECT_EQ(e.ninho_preto.ListIndex, 1);

  e.ListIndexA = 1000;
  EXPECT_FALSE(e.adicionar_formiga(0, {1, 1, 0, 1, 0}));
  EXPECT_EQ(e.ListIndexA, 1000);
  e.ninho_preto.ListIndex = 32767;
  EXPECT_FALSE(e.adicionar_formiga(1, {1, 1, 0, 1, 0}));
  EXPECT_FALSE(e.adicionar_formiga(3, {1, 1, 0, 1, 0}));
  EXPECT_FALSE(e.adicionar_formiga(-1, {1, 1, 0, 1, 0}));
}

// ---------------------------------------------------------------------------------------------
// Dead-ant marks

TEST(MarcasMortas, AnelDeCem) {
  Estado e = novo();
  e.semente_srand1 = 0xACE1;
  e.LifeMapA.escrever(1, 1, 33);
  e.marcar_morta(1, 1, 1);
  const auto m = e.MapA.ler(1, 1);
  ASSERT_TRUE(m);
  EXPECT_GE(*m, 20);  // red: 16 + 4 + variant
  EXPECT_LE(*m, 23);
  EXPECT_EQ(e.LifeMapA.ler(1, 1), 0);
  EXPECT_EQ(e.DdPtr, 1);
  EXPECT_EQ(e.DeadX[1], 1);

  // 99 more marks elsewhere, then the 101st reuses slot 1 and erases the first.
  for (int i = 0; i < 99; ++i) e.marcar_morta(10 + i % 100, 30 + i / 100, 0);
  EXPECT_EQ(e.DdPtr, 0);
  EXPECT_EQ(e.MapA.ler(1, 1), *m);
  e.marcar_morta(50, 50, 0);
  EXPECT_EQ(e.DdPtr, 1);
  EXPECT_LT(*e.MapA.ler(1, 1), 16);
  const auto n = e.MapA.ler(50, 50);
  EXPECT_GE(*n, 16);
  EXPECT_LE(*n, 19);
}

TEST(MarcasMortas, RemarcaEForaDoQuintal) {
  Estado e = novo();
  e.DdPtr = 99;  // wraps to slot 0
  e.MapA.escrever(5, 6, 30);
  const std::uint16_t palavra = e.semente_srand1;
  e.marcar_morta(-1, 5, 0);
  EXPECT_EQ(e.DdPtr, 0);
  EXPECT_EQ(e.DeadX[0], 255);
  EXPECT_EQ(e.DeadY[0], 5);
  EXPECT_EQ(e.semente_srand1, palavra);  // (0, 0) held no mark; nothing drawn

  // Terrain 24 or above is left unmarked, but the occupant is still cleared.
  e.LifeMapA.escrever(5, 6, 9);
  e.marcar_morta(5, 6, 0);
  EXPECT_EQ(e.MapA.ler(5, 6), 30);
  EXPECT_EQ(e.LifeMapA.ler(5, 6), 0);

  // A slot below 0 from a saved game reads as slot 0.
  e.DdPtr = -40;
  e.marcar_morta(7, 7, 0);
  EXPECT_EQ(e.DdPtr, -39);
  EXPECT_EQ(e.DeadX[0], 7);
}

TEST(MarcasMortas, PatchDaCasa) {
  Estado e = novo();
  e.TERRAINset = 1;
  e.MapA.escrever(3, 3, 2);
  e.marcar_morta(3, 3, 1);
  const auto m = *e.MapA.ler(3, 3);
  EXPECT_TRUE(m == 8 + 8 + 2 || m == 8 + 8 + 3) << int(m);  // floor 2, red, variant 0..1
  e.MapA.escrever(4, 4, 5);                                 // not floor: unmarked
  e.marcar_morta(4, 4, 0);
  EXPECT_EQ(e.MapA.ler(4, 4), 5);
  // Recycling slot 1 restores the floor variant.
  e.DdPtr = 0;
  e.marcar_morta(9, 9, 0);
  EXPECT_EQ(e.MapA.ler(3, 3), 2);
}

// ---------------------------------------------------------------------------------------------
// Food

TEST(Comida, DepositarNoQuintal) {
  const std::tuple<std::uint8_t, std::uint8_t, bool> casos[] = {{0, 72, true},   {70, 72, true},
                                                                {72, 73, true},  {74, 75, true},
                                                                {75, 75, false}, {80, 80, false}};
  for (const auto& [antes, depois, ok] : casos) {
    Estado e = novo();
    e.MapA.escrever(8, 9, antes);
    EXPECT_EQ(e.depositar_comida(8, 9), ok) << int(antes);
    EXPECT_EQ(e.MapA.ler(8, 9), depois) << int(antes);
    EXPECT_EQ(e.FoodA, ok ? 1 : 0);
  }
  Estado e = novo();
  EXPECT_FALSE(e.depositar_comida(-1, 9));
  EXPECT_FALSE(e.depositar_comida(128, 9));
  EXPECT_EQ(e.FoodA, 0);
}

TEST(Comida, DepositarNaCasa) {
  const std::tuple<std::uint8_t, std::uint8_t, bool, int> casos[] = {
      {2, 32, true, 1},  {0, 24, true, 1},  {17, 32, true, 1},  {8, 24, true, 1},
      {24, 25, true, 1}, {38, 39, true, 1}, {64, 64, false, 0}, {200, 200, false, 0},
      {5, 5, true, 0},   {39, 39, true, 0}, {63, 63, true, 0}};
  for (const auto& [antes, depois, ok, comida] : casos) {
    Estado e = novo();
    e.TERRAINset = 1;
    e.MapA.escrever(8, 9, antes);  // the walk step (0, 255) of a new state loses the unit
    EXPECT_EQ(e.depositar_comida(8, 9), ok) << int(antes);
    EXPECT_EQ(e.MapA.ler(8, 9), depois) << int(antes);
    EXPECT_EQ(e.FoodA, comida) << int(antes);
  }
}

TEST(Comida, DepositarAdiante) {
  Estado e = novo();
  e.TERRAINset = 1;
  e.passo_terra = {0, 1};
  e.MapA.escrever(10, 20, 5);
  e.MapA.escrever(10, 21, 40);
  e.MapA.escrever(10, 22, 40);
  e.MapA.escrever(10, 23, 2);
  EXPECT_TRUE(e.depositar_comida(10, 20));
  EXPECT_EQ(e.MapA.ler(10, 23), 32);
  EXPECT_EQ(e.MapA.ler(10, 20), 5);
  EXPECT_EQ(e.FoodA, 1);

  // Diagonal walk, off the bottom, off the right, and a step of (0, 0): each ends.
  Estado d = novo();
  for (auto& b : d.MapA.dados()) b = 50;
  d.passo_terra = {2, 1};
  d.MapA.escrever(14, 22, 1);
  engine::rules::amarela::depositar_comida_adiante(d, 10, 20);
  EXPECT_EQ(d.MapA.ler(14, 22), 28);
  EXPECT_EQ(d.FoodA, 1);
  for (const es::PassoTerra passo :
       {es::PassoTerra{0, 1}, es::PassoTerra{1, 0}, es::PassoTerra{0, 0}, es::PassoTerra{255, 0}}) {
    Estado f = novo();
    for (auto& b : f.MapA.dados()) b = 50;
    f.passo_terra = passo;
    engine::rules::amarela::depositar_comida_adiante(f, 120, 60);
    engine::rules::amarela::depositar_comida_adiante(f, -3, -3);
    EXPECT_EQ(f.FoodA, 0);
  }
}

TEST(Comida, ConsumirCelulaDoNinho) {
  Estado e = novo();
  e.colonia_preta.Food = 2;
  e.ninho_preto.Map.escrever(4, 4, 19);
  e.ninho_preto.Map.escrever(5, 5, 16);
  EXPECT_EQ(e.consumir_celula_ninho(0, 4, 4), 1);
  EXPECT_EQ(e.ninho_preto.Map.ler(4, 4), 18);
  EXPECT_EQ(e.consumir_celula_ninho(0, 5, 5), 0);
  EXPECT_LT(*e.ninho_preto.Map.ler(5, 5), 8);
  EXPECT_EQ(e.consumir_celula_ninho(0, 4, 4), 0);  // never below 0
  EXPECT_EQ(e.colonia_preta.Food, 0);
  // Outside the grid only the food count moves.
  e.colonia_vermelha.Food = 3;
  const auto mapa = e.ninho_vermelho.Map;
  EXPECT_EQ(e.consumir_celula_ninho(7, -1, 4), 2);
  EXPECT_EQ(e.ninho_vermelho.Map, mapa);
}

// ---------------------------------------------------------------------------------------------
// Yard holes opened by the yellow ant

TEST(AbrirQuintal, ForaDosLimites) {
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 5}, {5, 0}, {5, 64}, {128, 5}}) {
    Estado e = novo();
    EXPECT_FALSE(e.abrir_quintal(tabelas(), x, y)) << x << ", " << y;
    EXPECT_EQ(e.MapA, Estado::novo().MapA);
  }
  Estado e = novo();
  e.TERRAINset = 1;
  EXPECT_TRUE(e.abrir_quintal(tabelas(), 127, 5));
  EXPECT_EQ(e.MapA, Estado::novo().MapA);
  EXPECT_EQ(e.colonia_vermelha, Estado::novo().colonia_vermelha);
  e.MapA.escrever(20, 5, 200);
  EXPECT_FALSE(e.abrir_quintal(tabelas(), 20, 5));
  // A normal yard with a listed ant nearby refuses.
  Estado f = novo();
  f.LifeMapA.escrever(21, 6, 4);
  EXPECT_FALSE(f.abrir_quintal(tabelas(), 20, 5));
}

TEST(AbrirQuintal, BuracoBordaEColonia) {
  for (const int x : {63, 64}) {
    Estado e = novo();
    const int cor = x >= 64 ? 1 : 0;
    encher_ninho(e, cor, 46);
    ASSERT_TRUE(e.abrir_quintal(tabelas(), x, 10));
    EXPECT_EQ(e.MapA.ler(x, 10), 80);
    for (std::size_t k = 0; k < 8; ++k) {
      const int nx = x + tabelas().dx8[k];
      const int ny = 10 + tabelas().dy8[k];
      EXPECT_EQ(e.MapA.ler(nx, ny), tabelas().borda_buraco[k]);
    }
    const es::BlocoColonia& b = e.colonia(cor);
    EXPECT_EQ(b.HoleMap[10], x);
    EXPECT_EQ(b.LastNewHole, (es::Ponto{static_cast<std::int16_t>(x), 10}));
    EXPECT_EQ(b.LastNewExit, (es::Ponto{10, 0}));
    EXPECT_LT(*e.ninho(cor).Map.ler(10, 1), 8);  // nest column 10, row 1 dug
    EXPECT_EQ(b.TilesDug, 1);
    EXPECT_EQ(e.colonia(1 - cor).TilesDug, 0);
  }
  // House patch: the cell becomes 89, without a rim.
  Estado e = novo();
  e.TERRAINset = 1;
  ASSERT_TRUE(e.abrir_quintal(tabelas(), 30, 7));
  EXPECT_EQ(e.MapA.ler(30, 7), 89);
  EXPECT_EQ(e.MapA.ler(31, 7), 0);
  EXPECT_EQ(e.colonia_preta.HoleMap[7], 30);
}

// ---------------------------------------------------------------------------------------------
// Direction choice

TEST(MelhorDirecao, AlvoLivreOcupadoESemSaida) {
  Estado e = novo();
  EXPECT_EQ(e.melhor_direcao(tabelas(), 0, 10, 10, 10, 10), -1);
  EXPECT_EQ(e.melhor_direcao(tabelas(), 0, 10, 10, 10, 5), 0);
  EXPECT_EQ(e.melhor_direcao(tabelas(), 0, 10, 10, 15, 15), 3);
  EXPECT_EQ(e.melhor_direcao(tabelas(), 0, 10, 10, 5, 10), 6);

  // A listed ant north: the free diagonals are no closer than the blocked north, so the
  // occupied direction comes back; the yellow ant's mark counts as occupied here too.
  Estado o = novo();
  o.LifeMapA.escrever(10, 9, 4);
  o.MapA.escrever(9, 9, 90);
  o.MapA.escrever(11, 9, 90);
  EXPECT_EQ(o.melhor_direcao(tabelas(), 0, 10, 10, 10, 5), 0);
  o.LifeMapA.escrever(10, 9, 255);
  EXPECT_EQ(o.melhor_direcao(tabelas(), 0, 10, 10, 10, 5), 0);
  // A free but farther-down-the-table cell wins over an occupied earlier one only when closer.
  o.MapA.escrever(11, 9, 0);
  o.LifeMapA.escrever(10, 9, 4);
  EXPECT_EQ(o.melhor_direcao(tabelas(), 0, 10, 10, 10, 5), 0);
  EXPECT_EQ(o.melhor_direcao(tabelas(), 0, 10, 10, 12, 5), 1);

  // Nothing closer: every neighbour is impassable.
  Estado b = novo();
  for (std::size_t k = 0; k < 8; ++k)
    b.MapA.escrever(10 + tabelas().dx8[k], 10 + tabelas().dy8[k], 84);
  EXPECT_EQ(b.melhor_direcao(tabelas(), 0, 10, 10, 10, 5), -2);
  b.TERRAINset = 1;  // the house set passes below 96
  EXPECT_EQ(b.melhor_direcao(tabelas(), 0, 10, 10, 10, 5), 0);
  // Plane 1 also refuses 81..83; plane 0 does not.
  Estado p = novo();
  for (std::size_t k = 0; k < 8; ++k)
    p.MapA.escrever(10 + tabelas().dx8[k], 10 + tabelas().dy8[k], 82);
  EXPECT_EQ(p.melhor_direcao(tabelas(), 1, 10, 10, 10, 5), -2);
  EXPECT_EQ(p.melhor_direcao(tabelas(), 0, 10, 10, 10, 5), 0);
  // At the edge of the yard and on a plane with no grid.
  EXPECT_EQ(novo().melhor_direcao(tabelas(), 0, 0, 0, -5, -5), -2);
  EXPECT_EQ(novo().melhor_direcao(tabelas(), 7, 10, 10, 10, 5), -2);
}

TEST(MelhorDirecao, EntradaDoNinhoNuncaLivre) {
  Estado e = novo();
  encher_ninho(e, 0, 30);
  e.ninho_preto.Map.escrever(5, 0, 24);
  EXPECT_EQ(e.melhor_direcao(tabelas(), 2, 5, 1, 5, 0), 0);
  EXPECT_FALSE(e.celula_livre(2, 5, 0));
  // A free tunnel that is no closer does not replace it; a closer one does.
  e.ninho_preto.Map.escrever(6, 0, 3);
  EXPECT_EQ(e.melhor_direcao(tabelas(), 2, 5, 1, 5, 0), 0);
  EXPECT_EQ(e.melhor_direcao(tabelas(), 2, 5, 1, 7, 0), 1);
  // Extreme coordinates wrap instead of overflowing.
  EXPECT_EQ(e.melhor_direcao(tabelas(), 2, INT32_MAX, INT32_MIN, 5, 0), -2);
}

// ---------------------------------------------------------------------------------------------
// New ants

TEST(NovasFormigas, NoNinho) {
  Estado e = novo();
  encher_ninho(e, 1, 46);
  e.ninho_vermelho.ListIndex = 3;
  e.inserir_formiga_ninho(tabelas(), 1, 10, 20, 0x82);
  EXPECT_EQ(e.ninho_vermelho.ListIndex, 4);
  EXPECT_EQ(e.ninho_vermelho.List[3], (EntradaFormiga{10, 20, 8, 0x82, 0}));
  EXPECT_EQ(e.ninho_vermelho.LifeMap.ler(10, 20), 0x82);
  EXPECT_LT(*e.ninho_vermelho.Map.ler(10, 20), 8);
  EXPECT_EQ(e.colonia_vermelha.TilesDug, 1);

  // Row 0, a full list or a cell outside: nothing at all, not even the dig.
  Estado r = novo();
  encher_ninho(r, 0, 46);
  r.ninho_preto.ListIndex = 500;
  const Estado antes = r;
  r.inserir_formiga_ninho(tabelas(), 0, 10, 20, 2);
  r.ninho_preto.ListIndex = 0;
  r.inserir_formiga_ninho(tabelas(), 0, 10, 0, 2);
  r.inserir_formiga_ninho(tabelas(), 0, 64, 5, 2);
  r.inserir_formiga_ninho(tabelas(), 0, 5, 64, 2);
  r.ninho_preto.ListIndex = 500;
  EXPECT_EQ(r.ninho_preto, antes.ninho_preto);
  EXPECT_EQ(r.semente_srand1, antes.semente_srand1);

  // A negative mark from a saved game starts at slot 0.
  Estado n = novo();
  n.ninho_preto.ListIndex = -3;
  n.inserir_formiga_ninho(tabelas(), 0, 1, 1, 2);
  EXPECT_EQ(n.ninho_preto.ListIndex, 1);
  EXPECT_EQ(n.ninho_preto.List[0].T, 2);
}

TEST(NovasFormigas, NoQuintalByteS) {
  struct Caso {
    int x;
    std::uint8_t tipo, modo, s, esperado;
  };
  const Caso casos[] = {
      {10, 0x10, 2, 9, 120},  {100, 0x10, 2, 9, 0}, {64, 0x10, 2, 9, 0},
      {100, 0x90, 2, 9, 120}, {64, 0x90, 2, 9, 0},  {10, 0x90, 2, 9, 0},
      {10, 0x10, 6, 9, 9},    {10, 0x10, 3, 9, 0},  {10, 0x10, 7, 9, 0},
  };
  for (const Caso& c : casos) {
    Estado e = novo();
    e.ListIndexA = 2;
    ASSERT_TRUE(e.inserir_formiga_quintal(tabelas(), c.x, 10, c.tipo, c.modo, c.s));
    EXPECT_EQ(e.ListIndexA, 3);
    // The first open neighbour is north.
    EXPECT_EQ(e.ListA[2],
              (EntradaFormiga{static_cast<std::uint8_t>(c.x), 9, c.modo, c.tipo, c.esperado}))
        << c.x << " " << int(c.tipo) << " " << int(c.modo);
  }
}

TEST(NovasFormigas, NoQuintalVizinhaFechadaECompactacao) {
  Estado e = novo();
  for (std::size_t k = 0; k < 8; ++k)
    e.MapA.escrever(10 + tabelas().dx8[k], 10 + tabelas().dy8[k], 80);
  EXPECT_FALSE(e.inserir_formiga_quintal(tabelas(), 10, 10, 0x10, 2, 0));
  EXPECT_EQ(e.ListIndexA, 0);
  e.MapA.escrever(9, 10, 79);  // west, direction 6
  EXPECT_TRUE(e.inserir_formiga_quintal(tabelas(), 10, 10, 0x10, 2, 0));
  EXPECT_EQ(e.ListA[0].X, 9);
  EXPECT_EQ(e.ListA[0].Y, 10);

  // 1000 slots, three free: compacted to 997 in order, the new ant at 997.
  Estado c = novo();
  for (std::size_t i = 0; i < 1000; ++i)
    c.ListA[i] = EntradaFormiga{
        static_cast<std::uint8_t>(i % 128), 1, 2,
        static_cast<std::uint8_t>(i == 5 || i == 500 || i == 999 ? 0 : 1 + i % 200), 0};
  c.ListIndexA = 1000;
  std::vector<EntradaFormiga> vivas;
  for (const auto& f : c.ListA)
    if (f.T != 0) vivas.push_back(f);
  EXPECT_TRUE(c.inserir_formiga_quintal(tabelas(), 20, 20, 0x10, 2, 0));
  EXPECT_EQ(c.ListIndexA, 998);
  EXPECT_TRUE(std::equal(vivas.begin(), vivas.end(), c.ListA.begin()));
  EXPECT_EQ(c.ListA[997], (EntradaFormiga{20, 19, 2, 0x10, 120}));

  // A full list with no free slot keeps its ants and loses the new one, answering true.
  Estado f = novo();
  for (auto& s : f.ListA) s.T = 1;
  f.ListIndexA = 1000;
  const auto lista = f.ListA;
  EXPECT_TRUE(f.inserir_formiga_quintal(tabelas(), 20, 20, 0x10, 2, 0));
  EXPECT_EQ(f.ListIndexA, 1000);
  EXPECT_EQ(f.ListA, lista);
  // A mark far above the capacity from a saved game stays within the list.
  f.ListIndexA = 30000;
  EXPECT_TRUE(f.inserir_formiga_quintal(tabelas(), 20, 20, 0x10, 2, 0));
  EXPECT_EQ(f.ListA, lista);
}

// ---------------------------------------------------------------------------------------------
// Drop sites

TEST(LocaisDeCarga, ComidaECarga) {
  struct Caso {
    int plano, x, y;
    std::uint8_t terreno;
    std::int16_t conjunto;
    bool comida, carga;
  };
  const Caso casos[] = {
      {2, 5, 5, 18, 0, true, false},  {3, 5, 5, 19, 0, false, false},
      {2, 5, 5, 16, 0, true, false},  {2, 5, 5, 48, 0, false, false},
      {2, 5, 0, 24, 0, false, true},  {2, 5, 1, 24, 0, false, false},
      {2, 5, 5, 56, 0, true, true},   {2, 5, 5, 3, 0, true, true},
      {2, 5, 5, 30, 0, false, false}, {0, 5, 5, 74, 0, true, false},
      {0, 5, 5, 75, 0, false, false}, {0, 5, 5, 80, 0, false, true},
      {1, 5, 5, 82, 0, false, false}, {0, 5, 5, 82, 0, false, false},
      {0, 5, 5, 26, 1, true, false},  {0, 5, 5, 27, 1, false, false},
      {0, 5, 5, 130, 1, false, true}, {0, 5, 5, 80, 1, false, false},
      {0, 5, 5, 72, 1, false, false}, {0, 5, 5, 12, 0, true, true},
      {0, 5, 5, 16, 0, false, false},
  };
  for (const Caso& c : casos) {
    Estado e = novo();
    e.TERRAINset = c.conjunto;
    e.terreno(c.plano)->escrever(c.x, c.y, c.terreno);
    EXPECT_EQ(e.celula_para_comida(c.plano, c.x, c.y), c.comida)
        << "plane " << c.plano << " terrain " << int(c.terreno) << " set " << c.conjunto;
    EXPECT_EQ(e.celula_para_carga(c.plano, c.x, c.y), c.carga)
        << "plane " << c.plano << " terrain " << int(c.terreno) << " set " << c.conjunto;
  }
  Estado e = novo();
  EXPECT_FALSE(e.celula_para_comida(0, 128, 5));
  EXPECT_FALSE(e.celula_para_carga(2, 64, 0));
  EXPECT_FALSE(e.celula_para_carga(4, 1, 1));
  // A listed ant on open ground makes it no drop site.
  e.LifeMapA.escrever(5, 5, 3);
  EXPECT_FALSE(e.celula_para_comida(0, 5, 5));
  EXPECT_FALSE(e.celula_para_carga(0, 5, 5));
}

}  // namespace
