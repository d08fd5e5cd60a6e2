// Cell inspection, ant removal, scent smoothing, food edits and the switches between the quick
// and the experimental game.

#include "rules/experimental/celulas.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fixture/passos.hpp"
#include "rules/estado/estado.hpp"
#include "rules/grade.hpp"
#include "rules/rng.hpp"
#include "save/apoio.hpp"

namespace {

namespace ex = engine::rules::experimental;
namespace es = engine::rules::estado;
using es::EntradaFormiga;
using es::Estado;

// The bench shared by these tests. f refers to t and the rule tables instead of holding copies, as
// the queen test shows when it changes t after construction and sees the effect through f. So t
// and regras must stay declared before f, and a copied Mesa would still use the tables of the
// original.
struct Mesa {
  Estado e = Estado::novo();
  engine::rules::regras::Regras regras = fixture::regras_embutidas();
  ex::TabelasExperimental t = tabelas();
  ex::TabelasFerramentas f{t, regras.amarela_tabelas, regras.inimigos_tabelas};

  static ex::TabelasExperimental tabelas() {
    ex::TabelasExperimental t;
    auto& r = t.regras;
    r.comida_superficie = 72;
    r.comida_ninho = 16;
    // Food can be added up to two codes above the base: 72 to 74 in the yard, while 75 is refused.
    r.comida_somar_ate = 2;
    // Removal reaches one code further than adding: 16 + 3 = 19 still works in a nest, and 72 + 4
    // = 76 is refused in the yard.
    r.comida_tirar_ate = 3;
    // Codes below 8 count as bare ground. The draw limit below is also 8, so a yard cell emptied
    // of food becomes ground that can take food again.
    r.comida_chao_abaixo_de = 8;
    r.comida_tirar_sorteio = 8;
    r.amarela_x = 40;
    r.amarela_y = 30;
    r.amarela_tipo = 64;
    r.amarela_tipo_alada = 72;
    r.amarela_modo_experimental = 5;
    r.amarela_ovo_carregado = 0;
    r.amarela_saude = 100;
    r.aranha_x = 1000;
    r.aranha_y = 500;
    r.aranha_arrotos = 3;
    r.aranha_destino = 77;
    t.sons.para_experimental = 41;
    t.musicas.comecar_jogo = 9;
    return t;
  }
};

TEST(ExaminarCelula, CodigoGrupoEstagioEModo) {
  Mesa m;
  m.e.LifeMapA.escrever(5, 6, 255);
  auto x = ex::examinar_celula(m.e, 1, 5, 6);
  ASSERT_TRUE(x);
  // The mode is 0 because no ant is listed at the cell yet; the life map alone is enough for the
  // rest of the result.
  EXPECT_EQ(*x, (ex::ExameCelula{1, 5, 6, 255, 15, 7, 0}));

  // A live yard ant listed there gives its mode; the last slot in use wins.
  m.e.ListA[0] = EntradaFormiga{5, 6, 3, 17, 0};
  m.e.ListA[1] = EntradaFormiga{5, 6, 4, 18, 0};
  m.e.ListA[2] = EntradaFormiga{5, 6, 9, 0, 0};  // a dead slot does not count
  m.e.ListIndexA = 3;
  // Slot 2 is skipped for its zero type, so slot 1 gives mode 4 ahead of slot 0 with mode 3. The
  // listed types 17 and 18 differ from the 255 on the map, which the yard accepts. Plane 0 reads
  // the same yard as plane 1.
  EXPECT_EQ(ex::examinar_celula(m.e, 0, 5, 6)->modo, 4);

  // Nothing on an empty cell, outside the plane, or on a plane above 3.
  EXPECT_FALSE(ex::examinar_celula(m.e, 1, 6, 6));
  // The limits depend on the plane: column 64 is already outside a nest, while the yard runs on
  // until column 128.
  EXPECT_FALSE(ex::examinar_celula(m.e, 2, 64, 0));
  EXPECT_FALSE(ex::examinar_celula(m.e, 1, 128, 0));
  EXPECT_FALSE(ex::examinar_celula(m.e, 0, 0, 64));
  EXPECT_FALSE(ex::examinar_celula(m.e, 1, -1, 6));
  EXPECT_FALSE(ex::examinar_celula(m.e, 4, 5, 6));
}

TEST(ExaminarCelula, NinhoExigeOTipoDoOcupante) {
  Mesa m;
  auto& n = m.e.ninho_vermelho;
  n.LifeMap.escrever(3, 4, 140);
  // The listed type 141 differs from the 140 on the map, so the nest search finds no match: the
  // cell can be examined, with mode 0, but its ant can't be removed.
  n.List[0] = EntradaFormiga{3, 4, 6, 141, 0};
  n.ListIndex = 1;
  m.e.formiga_atual = 7;
  EXPECT_EQ(ex::examinar_celula(m.e, 3, 3, 4)->modo, 0);
  EXPECT_FALSE(ex::remover_formiga(m.e, 3, 3, 4));
  // A failed search overwrites formiga_atual with -1, even though the map and the list stay
  // unchanged.
  EXPECT_EQ(m.e.formiga_atual, -1);
  EXPECT_EQ(n.LifeMap.ler(3, 4), 140);
  EXPECT_EQ(n.List[0].T, 141);

  n.List[0].T = 140;
  EXPECT_EQ(ex::examinar_celula(m.e, 3, 3, 4)->modo, 6);
  EXPECT_TRUE(ex::remover_formiga(m.e, 3, 3, 4));
  // On success formiga_atual holds the slot of the removed ant, here 0. The slot is freed by
  // zeroing its type and is not taken out of the list.
  EXPECT_EQ(m.e.formiga_atual, 0);
  EXPECT_EQ(n.LifeMap.ler(3, 4), 0);
  EXPECT_EQ(n.List[0].T, 0);
  EXPECT_EQ(m.e.DdPtr, Estado::novo().DdPtr);  // no dead-ant mark from a nest
}

TEST(RemoverFormiga, QuintalTiraSoAUltimaEMarcaMorta) {
  Mesa m;
  m.e.LifeMapA.escrever(10, 11, 20);
  m.e.ListA[0] = EntradaFormiga{10, 11, 1, 20, 0};
  m.e.ListA[1] = EntradaFormiga{10, 11, 2, 150, 0};  // red, later slot
  m.e.ListIndexA = 2;
  // Both slots sit on the same cell, and the search keeps the last one in use. Slot 1 goes
  // although its type 150 differs from the 20 on the map, and slot 0 stays listed while the cell
  // itself is cleared.
  ASSERT_TRUE(ex::remover_formiga(m.e, 1, 10, 11));
  EXPECT_EQ(m.e.formiga_atual, 1);
  EXPECT_EQ(m.e.ListA[1].T, 0);
  EXPECT_EQ(m.e.ListA[0].T, 20);
  EXPECT_EQ(m.e.LifeMapA.ler(10, 11), 0);
  // DdPtr is read after the removal and points at the mark just written, not at the next free
  // place.
  const auto ptr = static_cast<std::size_t>(m.e.DdPtr);
  EXPECT_EQ(m.e.DeadX[ptr], 10);
  EXPECT_EQ(m.e.DeadY[ptr], 11);

  // The cell is empty now: false, formiga_atual untouched.
  EXPECT_FALSE(ex::remover_formiga(m.e, 1, 10, 11));
  EXPECT_EQ(m.e.formiga_atual, 1);
  // Occupied but no slot in use: -1.
  m.e.LifeMapA.escrever(3, 3, 20);
  // A negative count must behave as an empty list. The search then ends with -1, unlike the empty
  // cell above, which is refused before any search.
  m.e.ListIndexA = -5;
  EXPECT_FALSE(ex::remover_formiga(m.e, 0, 3, 3));
  EXPECT_EQ(m.e.formiga_atual, -1);
  EXPECT_EQ(m.e.LifeMapA.ler(3, 3), 20);
  EXPECT_FALSE(ex::remover_formiga(m.e, 5, 3, 3));
  EXPECT_FALSE(ex::remover_formiga(m.e, 0, -1, 3));
}

// A lone 200 becomes 56 with 12 on each of its four neighbours, 56 + 4 * 12 = 104 in total, so
// smoothing also weakens the scent. At a corner only the two neighbours inside the grid change,
// and the diagonal cell keeps its 255.
TEST(SuavizarCheiro, Exemplos) {
  using engine::rules::grade::Grade;
  Grade zeros = Grade::zerada(64, 32);
  ex::suavizar_cheiro(zeros, 0, 0);
  ex::suavizar_cheiro(zeros, 20, 10);
  EXPECT_EQ(zeros, Grade::zerada(64, 32));

  Grade um = Grade::zerada(64, 32);
  um.escrever(20, 10, 200);
  ex::suavizar_cheiro(um, 20, 10);
  EXPECT_EQ(um.ler(20, 10), 56);
  for (auto [x, y] : {std::pair{20, 9}, {21, 10}, {20, 11}, {19, 10}}) EXPECT_EQ(um.ler(x, y), 12);

  Grade cheio = Grade::zerada(64, 32);
  for (auto& b : cheio.dados()) b = 255;
  ex::suavizar_cheiro(cheio, 0, 0);
  EXPECT_EQ(cheio.ler(0, 0), 149);
  EXPECT_EQ(cheio.ler(1, 0), 215);
  EXPECT_EQ(cheio.ler(0, 1), 215);
  EXPECT_EQ(cheio.ler(1, 1), 255);
}

TEST(EditarCelula, RemoverTiraDoQuintalOuDaVermelhaENadaNoNinho) {
  struct Caso {
    std::int32_t plano;
    std::uint8_t codigo;
    bool remover;
    bool ok;
    std::int16_t food_a, preta, vermelha;  // counters afterwards, from 1, 1, 1
  };
  // Adding raises the counter of the plane edited, with planes 0 and 1 both meaning the yard.
  // Removing lowers only the yard's counter; in a nest the edit succeeds and leaves the count at
  // 1. Refused edits change no counter.
  const std::vector<Caso> casos = {
      {1, 72, false, true, 2, 1, 1}, {0, 74, false, true, 2, 1, 1}, {1, 75, false, false, 1, 1, 1},
      {2, 16, false, true, 1, 2, 1}, {3, 17, false, true, 1, 1, 2}, {1, 73, true, true, 0, 1, 1},
      {2, 19, true, true, 1, 1, 1},  {3, 16, true, true, 1, 1, 1},  {1, 76, true, false, 1, 1, 1},
      {1, 71, true, false, 1, 1, 1},
  };
  for (const Caso& c : casos) {
    Mesa m;
    m.e.FoodA = m.e.colonia_preta.Food = m.e.colonia_vermelha.Food = 1;
    m.e.terreno(c.plano)->escrever(4, 5, c.codigo);
    EXPECT_EQ(ex::editar_celula(m.e, m.t, c.plano, 4, 5, c.remover), c.ok)
        << c.plano << " " << int{c.codigo};
    EXPECT_EQ(m.e.FoodA, c.food_a);
    EXPECT_EQ(m.e.colonia_preta.Food, c.preta);
    EXPECT_EQ(m.e.colonia_vermelha.Food, c.vermelha);
  }
  // With FoodA at 0 the red Food pays for the yard; at 0 nothing goes below.
  Mesa m;
  m.e.semente_srand1 = 1234;
  m.e.colonia_vermelha.Food = 5;
  m.e.MapA.escrever(4, 5, 72);
  ASSERT_TRUE(ex::editar_celula(m.e, m.t, 1, 4, 5, true));
  EXPECT_EQ(m.e.FoodA, 0);
  EXPECT_EQ(m.e.colonia_vermelha.Food, 4);
  // Repeats the draw from the same starting word to find which ground code the emptied cell must
  // hold.
  std::uint16_t palavra = 1234;
  EXPECT_EQ(m.e.MapA.ler(4, 5), engine::rules::rng::SRand1(palavra, 8));
  m.e.colonia_vermelha.Food = 0;
  m.e.MapA.escrever(4, 5, 72);
  ASSERT_TRUE(ex::editar_celula(m.e, m.t, 1, 4, 5, true));
  EXPECT_EQ(m.e.FoodA, 0);
  EXPECT_EQ(m.e.colonia_vermelha.Food, 0);
  m.e.ninho_preto.Map.escrever(4, 5, 16);
  ASSERT_TRUE(ex::editar_celula(m.e, m.t, 2, 4, 5, true));
  EXPECT_EQ(m.e.colonia_preta.Food, 0);
  // Adding below the base: a code at or above comida_chao_abaixo_de stays, lower becomes base.
  m.e.MapA.escrever(1, 1, 9);
  m.e.MapA.escrever(2, 1, 3);
  // Both calls succeed, but only the 3 on the second cell is below 8 and turns into the base 72.
  // Success therefore does not mean that the cell changed.
  ASSERT_TRUE(ex::editar_celula(m.e, m.t, 1, 1, 1, false));
  ASSERT_TRUE(ex::editar_celula(m.e, m.t, 1, 2, 1, false));
  EXPECT_EQ(m.e.MapA.ler(1, 1), 9);
  EXPECT_EQ(m.e.MapA.ler(2, 1), 72);
}

TEST(PassarParaExperimental, RapidoViraExperimental) {
  Mesa m;
  m.e.CurGameType = 1;
  auto& a = m.e.amarela;
  a.MePlane = 1;
  a.MeLocX = 50;
  a.MeLocY = 20;
  a.MeType = 64;
  m.e.LifeMapA.escrever(50, 20, 255);
  // The death count and ChaseSpid must survive the switch, and they return as the 9 and the final
  // 4 in the expected block. SMode and Scycle get values that must be gone afterwards.
  m.e.aranha.DeathCnt = 9;
  m.e.aranha.ChaseSpid = 4;
  m.e.aranha.SMode = 5;
  m.e.aranha.Scycle = 8;

  const auto r = ex::passar_para_experimental(m.e, m.f);
  EXPECT_EQ(r, (ex::Resultados{ex::Som{41, 0}}));
  EXPECT_EQ(m.e.CurGameType, 3);
  // The mark at the old cell has to go, or the map would show the player where it no longer is.
  EXPECT_EQ(m.e.LifeMapA.ler(50, 20), 0);
  EXPECT_EQ(a.MePlane, 1);
  EXPECT_EQ(a.MeLocX, 40);
  EXPECT_EQ(a.MeLocY, 30);
  EXPECT_EQ(a.MeType, 64);
  EXPECT_EQ(a.MeMode, 5);
  EXPECT_EQ(a.MeSMode, 0);
  EXPECT_EQ(a.MeGoalX, 40);
  EXPECT_EQ(a.MeCrazyCnt, -2);
  EXPECT_EQ(m.e.LifeMapA.ler(40, 30), 0);  // unmarked
  es::BlocoAranha s = m.e.aranha;
  EXPECT_EQ(s, (es::BlocoAranha{1000, 500, 0, 1, 0, -2, -1, 0, 0, 0, 0, 3, 9, 0, 0, 77, 77, 4}));

  // Tutorial, full or experimental: nothing.
  for (std::int16_t tipo : {std::int16_t{0}, std::int16_t{2}, std::int16_t{3}}) {
    Mesa n;
    n.e.CurGameType = tipo;
    n.e.amarela.MeLocX = 50;
    n.e.aranha.SMode = 5;
    // A full copy taken before the call, so that whole blocks can be compared and not just the two
    // fields set above.
    const Estado antes = n.e;
    EXPECT_TRUE(ex::passar_para_experimental(n.e, n.f).empty());
    EXPECT_EQ(n.e.amarela, antes.amarela);
    EXPECT_EQ(n.e.aranha, antes.aranha);
    EXPECT_EQ(n.e.CurGameType, tipo);
  }
}

TEST(ComecarJogo, VoltaAoJogoRapido) {
  Mesa m;
  m.e.CurGameType = 3;
  m.e.CurExpTool = 1;
  m.e.amarela.RebornX = 12;
  m.e.amarela.RebornY = 7;
  // Going back places the player at the Reborn cell of the black nest and marks it with 255. The
  // switch the other way uses the yard position from the tables and leaves that cell unmarked.
  const auto r = ex::comecar_jogo(m.e, m.f, 2);
  EXPECT_EQ(r, (ex::Resultados{ex::Musica{9}}));
  EXPECT_EQ(m.e.CurGameType, 1);
  EXPECT_EQ(m.e.CurExpTool, 7);
  EXPECT_EQ(m.e.amarela.MePlane, 2);
  EXPECT_EQ(m.e.amarela.MeLocX, 12);
  EXPECT_EQ(m.e.amarela.MeLocY, 7);
  EXPECT_EQ(m.e.amarela.MeDir, 2);
  EXPECT_EQ(m.e.amarela.MeMode, 0);
  EXPECT_EQ(m.e.ninho_preto.LifeMap.ler(12, 7), 255);
}

TEST(ComecarJogo, VistaDoQuintalRemarcaARainha) {
  Mesa m;
  m.t.regras.amarela_tipo = 96;
  m.e.CurGameType = 3;
  m.e.amarela.RebornX = 12;
  m.e.amarela.RebornY = 7;
  // Asking for the yard view still puts the player in nest plane 2.
  ex::comecar_jogo(m.e, m.f, 1);
  const auto& a = m.e.amarela;
  EXPECT_EQ(a.MePlane, 2);
  EXPECT_EQ(a.MeLocX, 12);
  EXPECT_EQ(a.MeLocY, 7);
  EXPECT_EQ(a.MeType, 96);
  EXPECT_EQ(a.MeDir, 2);
  const auto& tab = m.regras.amarela_tabelas;
  EXPECT_EQ(m.e.ninho_preto.LifeMap.ler(12, 7), 255);
  // With type 96 the player takes up a second cell, marked 254. It lies in direction 6 of the
  // eight-way table, four steps on from the player's direction 2.
  EXPECT_EQ(m.e.ninho_preto.LifeMap.ler(12 + tab.dx8[6], 7 + tab.dy8[6]), 254);
}

TEST(ComecarJogo, FerramentaEJogoFicamNoSave) {
  Mesa m;
  m.e.CurGameType = 3;
  m.e.CurExpTool = 1;  // Barreira
  // Both values must survive a full write and read. Each result is asserted before it is
  // dereferenced, so a failure prints its error instead of using a missing value.
  auto img = m.e.gravar_save(apoio::layout_padrao());
  ASSERT_TRUE(img) << img.error();
  auto lido = Estado::carregar(*img);
  ASSERT_TRUE(lido) << lido.error();
  EXPECT_EQ(lido->CurGameType, 3);
  EXPECT_EQ(lido->CurExpTool, 1);
}

// With game type 2 and a fresh state the player comes back in the yard with the winged type 72,
// and its cell is marked. The fixed position 40, 30 from the tables is not used.
TEST(ReiniciarAmarela, JogoCompletoSemNinhoSorteiaNoQuintal) {
  Mesa m;
  m.e.CurGameType = 2;
  m.e.semente_srand1 = 99;
  ex::TabelasExperimental t = m.t;
  engine::rules::amarela::reiniciar_amarela(m.e, t, m.regras.amarela_tabelas);
  const auto& a = m.e.amarela;
  EXPECT_EQ(a.MePlane, 1);
  EXPECT_EQ(a.MeType, 72);
  EXPECT_EQ(a.MeDir, 2);
  EXPECT_EQ(m.e.LifeMapA.ler(a.MeLocX, a.MeLocY), 255);
  // The four draws of the first try.
  std::uint16_t w = 99;
  namespace rng = engine::rules::rng;
  // The declarations are evaluated from left to right, so pa is drawn before pb, and the order
  // matters because the two are subtracted. The column falls between 32 - 15 = 17 and 32 + 15 =
  // 47, the row between 25 and 39.
  const int pa = rng::avancar_srand1(w), pb = rng::avancar_srand1(w);
  const int pc = rng::avancar_srand1(w), pd = rng::avancar_srand1(w);
  EXPECT_EQ(a.MeLocX, pa % 16 - pb % 16 + 32);
  EXPECT_EQ(a.MeLocY, pc % 8 - pd % 8 + 32);
}

}  // namespace
