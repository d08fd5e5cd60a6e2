// Fights with the yellow ant: the seeded odds, Invincible, the occupant byte of the opponent,
// dead-ant marks, counters and the end of an attack order. The death and its animation are
// recorded, not run.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "rules/amarela/celulas.hpp"
#include "rules/amarela/luta.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"
#include "rules/rng.hpp"

namespace {

namespace amarela = engine::rules::amarela;
namespace es = engine::rules::estado;
namespace rng = engine::rules::rng;
using es::Estado;
using es::TipoEvento;

const amarela::TabelasAmarela& tabelas() {
  return amarela::tabelas_embutidas();
}

struct Chamada {
  std::vector<std::int32_t> argumentos;  // animation: plane, x, y, dir, body, kind; death: code
  bool morte = false;
  friend bool operator==(const Chamada&, const Chamada&) = default;
};
std::vector<Chamada> chamadas;

const amarela::DesfechoLuta GRAVADOR{
    [](Estado&, const amarela::TabelasAmarela&, std::int32_t plano, std::int32_t x, std::int32_t y,
       std::int32_t dir, std::int32_t corpo, std::int32_t tipo) {
      chamadas.push_back({{plano, x, y, dir, corpo, tipo}, false});
    },
    [](Estado&, const amarela::TabelasAmarela&, std::int32_t codigo) {
      chamadas.push_back({{codigo}, true});
    },
};

// A black yellow worker at (10, 10) of the plane facing 13 (saved unchecked), an opponent of
// type `tipo` in slot 3 of that plane's list at (11, 10).
Estado luta(int plano, int tipo_amarela, std::uint8_t tipo) {
  chamadas.clear();
  Estado e = Estado::novo();
  auto& a = e.amarela;
  a.MePlane = static_cast<std::int16_t>(plano);
  a.MeLocX = 10;
  a.MeLocY = 10;
  a.MeType = static_cast<std::int16_t>(tipo_amarela);
  a.MeDir = 13;
  a.MeColor = static_cast<std::int16_t>(tipo_amarela & 128);
  a.MeTargIndex = -1;
  amarela::remarcar_amarela(e, tabelas());
  const es::EntradaFormiga f{11, 10, 0, tipo, 0};
  if (plano <= 1) {
    e.ListA[3] = f;
    e.ListIndexA = 4;
  } else {
    e.ninho(plano == 3 ? 1 : 0).List[3] = f;
    e.ninho(plano == 3 ? 1 : 0).ListIndex = 4;
  }
  e.ocupantes(plano)->escrever(11, 10, tipo);
  return e;
}

// A fight-generator word whose next draw is r mod 10 = alvo.
std::uint32_t palavra_com_sorteio(int alvo) {
  for (std::uint32_t w = 1;; ++w) {
    std::uint32_t copia = w;
    if (rng::rand15(copia) % 10 == alvo) return w;
  }
}

TEST(LutaAmarela, ChancesSorteadas) {
  struct Caso {
    std::uint8_t oponente;
    int vitorias;  // the yellow worker wins on draws 0 .. vitorias - 1
  };
  // Against a red worker: 5 in 10; a red soldier: 2 in 10; a red queen: 3 in 10.
  const Caso casos[] = {{145, 5}, {178, 2}, {226, 3}};
  for (const Caso& c : casos) {
    for (int sorteio = 0; sorteio < 10; ++sorteio) {
      Estado e = luta(2, 16, c.oponente);
      e.semente_rrand = palavra_com_sorteio(sorteio);
      amarela::lutar_com_amarela(e, tabelas(), 2, 3, GRAVADOR);
      const bool venceu = sorteio < c.vitorias;
      SCOPED_TRACE(testing::Message() << "opponent " << int(c.oponente) << " draw " << sorteio);
      ASSERT_FALSE(chamadas.empty());
      EXPECT_EQ(chamadas[0], (Chamada{{2, 10, 10, 5, 112, 0}, false}));
      if (venceu) {
        EXPECT_EQ(chamadas.size(), 1u);
        EXPECT_EQ(e.ninho_preto.List[3].T, 0);
        EXPECT_EQ(e.ninho_preto.LifeMap.ler(11, 10), 0);
        EXPECT_EQ(e.ninho_preto.LifeMap.ler(10, 10), 255);
        EXPECT_EQ(e.colonia_vermelha.Lost, 1);
        EXPECT_EQ(e.colonia_vermelha.AntsKilled, 1);
        EXPECT_EQ(e.colonia_preta.Lost, 0);
        EXPECT_TRUE(e.eventos.empty());
      } else {
        EXPECT_EQ(chamadas.size(), 2u);
        EXPECT_EQ(chamadas.back(), (Chamada{{0}, true}));
        EXPECT_EQ(e.ninho_preto.List[3].T, c.oponente);
        EXPECT_EQ(e.ninho_preto.LifeMap.ler(11, 10), c.oponente);
        EXPECT_EQ(e.colonia_preta.Lost, 1);
        EXPECT_EQ(e.colonia_vermelha.Lost, 0);
        EXPECT_EQ(e.tutorial.LessonTemp, 1);
        ASSERT_EQ(e.eventos.size(), 1u);
        EXPECT_TRUE(e.eventos[0].de_tipo(TipoEvento::centralizar_na_amarela));
      }
    }
  }
}

TEST(LutaAmarela, InvencivelSemSorteio) {
  // A black yellow ant always wins; a yellow ant in a red body always loses. Both count a red
  // kill and draw nothing.
  for (const int tipo : {16, 16 + 128}) {
    Estado e = luta(1, tipo, 50);
    e.Invincible = 1;
    const std::uint32_t palavra = e.semente_rrand;
    amarela::lutar_com_amarela(e, tabelas(), 1, 3, GRAVADOR);
    EXPECT_EQ(e.semente_rrand, palavra);
    EXPECT_EQ(e.colonia_vermelha.AntsKilled, 1);
    EXPECT_EQ(e.colonia_preta.Lost + e.colonia_vermelha.Lost, 0);
    EXPECT_EQ(chamadas.back().morte, tipo != 16) << tipo;
  }
}

TEST(LutaAmarela, SlotForaDaListaNadaFaz) {
  for (const int slot : {-1, 1000, 40000}) {
    Estado e = luta(1, 16, 17);
    const Estado antes = e;
    amarela::lutar_com_amarela(e, tabelas(), 1, slot, GRAVADOR);
    EXPECT_EQ(e.semente_rrand, antes.semente_rrand);
    EXPECT_EQ(e.ListA, antes.ListA);
    EXPECT_TRUE(chamadas.empty());
  }
  Estado n = luta(2, 16, 17);
  amarela::lutar_com_amarela(n, tabelas(), 2, 500, GRAVADOR);
  amarela::lutar_com_amarela(n, tabelas(), 6, 3, GRAVADOR);
  EXPECT_TRUE(chamadas.empty());
}

TEST(LutaAmarela, OcupanteDiferenteFicaEMarcasDeMorte) {
  // The grid holds another code at the opponent's cell: a won fight leaves it; on the yard the
  // opponent's cell gets a dead-ant mark of its colony.
  Estado e = luta(1, 16, 130);
  e.LifeMapA.escrever(11, 10, 7);
  e.LifeMapA.escrever(30, 30, 0);
  e.semente_rrand = palavra_com_sorteio(0);
  amarela::lutar_com_amarela(e, tabelas(), 1, 3, GRAVADOR);
  EXPECT_EQ(e.ListA[3].T, 0);
  EXPECT_EQ(e.DdPtr, 1);
  EXPECT_EQ(e.MapA.ler(11, 10).value() / 4, 5);  // 20..23: red dead ant
  EXPECT_EQ(e.colonia_vermelha.Lost, 1);

  // A lost fight writes the opponent back and marks the yellow ant's cell for its colony.
  Estado p = luta(1, 16, 130);
  p.LifeMapA.escrever(11, 10, 7);
  p.semente_rrand = palavra_com_sorteio(9);
  amarela::lutar_com_amarela(p, tabelas(), 1, 3, GRAVADOR);
  EXPECT_EQ(p.LifeMapA.ler(11, 10), 130);
  EXPECT_EQ(p.MapA.ler(10, 10).value() / 4, 4);  // 16..19: black dead ant
  EXPECT_EQ(p.colonia_preta.Lost, 1);

  // A won fight in a nest leaves no mark, and there the other code keeps its byte.
  Estado n = luta(3, 16, 130);
  n.ninho_vermelho.LifeMap.escrever(11, 10, 7);
  n.semente_rrand = palavra_com_sorteio(0);
  amarela::lutar_com_amarela(n, tabelas(), 3, 3, GRAVADOR);
  EXPECT_EQ(n.ninho_vermelho.List[3].T, 0);
  EXPECT_EQ(n.ninho_vermelho.LifeMap.ler(11, 10), 7);
  EXPECT_EQ(n.DdPtr, 0);
  EXPECT_EQ(n.MapA, Estado::novo().MapA);
}

TEST(LutaAmarela, VitoriaTerminaOAtaqueAoAlvo) {
  Estado e = luta(2, 16, 130);
  auto& a = e.amarela;
  a.MeCmd = 3;
  a.MeMoveMe = 1;
  a.MeTargIndex = 3;
  a.MeTargLifePlane = 2;
  a.MeGoalX = 11;
  a.MeCrazyCnt = 4;
  e.semente_rrand = palavra_com_sorteio(0);
  amarela::lutar_com_amarela(e, tabelas(), 2, 3, GRAVADOR);
  EXPECT_EQ(a.MeCmd, 0);
  EXPECT_EQ(a.MeMoveMe, 0);
  EXPECT_EQ(a.MeGoalX, 10);
  EXPECT_EQ(a.MeCrazyCnt, -2);

  // Another slot's fight leaves the order.
  Estado o = luta(2, 16, 130);
  o.amarela.MeCmd = 3;
  o.amarela.MeTargIndex = 4;
  o.semente_rrand = palavra_com_sorteio(0);
  amarela::lutar_com_amarela(o, tabelas(), 2, 3, GRAVADOR);
  EXPECT_EQ(o.amarela.MeCmd, 3);
}

}  // namespace
