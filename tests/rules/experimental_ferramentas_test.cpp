// The experimental edit tools: log names, the two drag walks and the joining of wall tiles.

#include "rules/experimental_ferramentas.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "fixture/passos.hpp"
#include "rules/estado.hpp"
#include "rules/experimental_tabelas.hpp"
#include "rules/grade.hpp"

namespace {

namespace ex = engine::rules::experimental;
using engine::rules::grade::Grade;
using Celulas = std::vector<std::pair<std::int32_t, std::int32_t>>;

struct Passos {
  ex::Passos9 dx9 = fixture::regras_embutidas().amarela_tabelas.dx9;
  ex::Passos9 dy9 = fixture::regras_embutidas().amarela_tabelas.dy9;
};

Celulas anda(bool diagonal, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  const Passos p;
  Celulas c;
  auto visitar = [&](std::int32_t x, std::int32_t y) { c.emplace_back(x, y); };
  if (diagonal)
    ex::caminhar_b(p.dx9, p.dy9, x0, y0, x1, y1, visitar);
  else
    ex::caminhar_a(p.dx9, p.dy9, x0, y0, x1, y1, visitar);
  return c;
}

TEST(FerramentasExperimentais, NomesPorNumeroENadaForaDeZeroASete) {
  EXPECT_EQ(ex::nome_ferramenta(0), "Info");
  EXPECT_EQ(ex::nome_ferramenta(1), "Barreira");
  EXPECT_EQ(ex::nome_ferramenta(6), "Inseticida");
  EXPECT_EQ(ex::nome_ferramenta(7), "ComecarJogo");
  EXPECT_TRUE(ex::nome_ferramenta(8).empty());
  EXPECT_TRUE(ex::nome_ferramenta(9).empty());
  EXPECT_TRUE(ex::nome_ferramenta(-1).empty());
}

TEST(FerramentasExperimentais, DirecoesPelosSinais) {
  const std::array<std::array<int, 3>, 9> casos{{{0, 0, 0},
                                                 {0, -1, 1},
                                                 {5, -9, 2},
                                                 {2, 0, 3},
                                                 {1, 1, 4},
                                                 {0, 3, 5},
                                                 {-1, 4, 6},
                                                 {-7, 0, 7},
                                                 {-1, -1, 8}}};
  for (const auto& [dx, dy, k] : casos) EXPECT_EQ(ex::direcao_para(10, 10, 10 + dx, 10 + dy), k);
}

TEST(FerramentasExperimentais, CaminhadaAVaiPelaLinhaDepoisPelaColunaEBPelaDiagonal) {
  EXPECT_EQ(anda(false, 10, 10, 12, 12),
            (Celulas{{10, 10}, {11, 10}, {12, 10}, {12, 11}, {12, 12}}));
  EXPECT_EQ(anda(true, 10, 10, 12, 12), (Celulas{{10, 10}, {11, 11}, {12, 12}}));
  // Both handle the start cell, also when it is the target.
  EXPECT_EQ(anda(false, 5, 5, 5, 5), (Celulas{{5, 5}}));
  EXPECT_EQ(anda(true, 5, 5, 5, 5), (Celulas{{5, 5}}));
}

TEST(FerramentasExperimentais, DeForaParaDentroAParaELogoBAndaTudo) {
  // From a point outside the yard, walk A stops at its first cell; walk B handles every cell.
  EXPECT_TRUE(anda(false, -2, 3, 1, 3).empty());
  EXPECT_EQ(anda(true, -2, 3, 1, 3), (Celulas{{-2, 3}, {-1, 3}, {0, 3}, {1, 3}}));
  // Walk A stops where the line leaves the yard, below row 63 too.
  EXPECT_EQ(anda(false, 126, 62, 129, 62), (Celulas{{126, 62}, {127, 62}}));
  EXPECT_EQ(anda(false, 3, 62, 3, 66), (Celulas{{3, 62}, {3, 63}}));
}

TEST(FerramentasExperimentais, TabelasQueNaoAproximamNaoPrendemACaminhada) {
  const ex::Passos9 zero{};
  Celulas c;
  ex::caminhar_b(zero, zero, 0, 0, 3, 0,
                 [&](std::int32_t x, std::int32_t y) { c.emplace_back(x, y); });
  EXPECT_EQ(c.size(), 4u);
}

constexpr std::uint8_t MURO = 100;
constexpr std::uint8_t MURO_ULTIMO = 115;

std::array<std::uint8_t, 16> conexao_identidade() {
  std::array<std::uint8_t, 16> c{};
  for (std::size_t i = 0; i < 16; ++i) c[i] = static_cast<std::uint8_t>(MURO + i);
  return c;
}

TEST(FerramentasExperimentais, OsDezesseisPadroesDeJuncao) {
  // Bit 8 left, 4 below, 2 right, 1 above; each pattern re-tiled at the middle of a plus.
  for (unsigned p = 0; p < 16; ++p) {
    Grade m = Grade::zerada(128, 64);
    m.escrever(20, 20, MURO);
    if (p & 8) m.escrever(19, 20, MURO);
    if (p & 4) m.escrever(20, 21, MURO);
    if (p & 2) m.escrever(21, 20, MURO);
    if (p & 1) m.escrever(20, 19, MURO);
    ex::ligar_muros(m, MURO, MURO_ULTIMO, conexao_identidade(), 20, 20);
    EXPECT_EQ(m.ler(20, 20), MURO + p) << "pattern " << p;
    // Each arm sees only the middle: above gets "below" (4), right "left" (8), and so on.
    if (p & 1) {
      EXPECT_EQ(m.ler(20, 19), MURO + 4);
    }
    if (p & 2) {
      EXPECT_EQ(m.ler(21, 20), MURO + 8);
    }
    if (p & 4) {
      EXPECT_EQ(m.ler(20, 21), MURO + 1);
    }
    if (p & 8) {
      EXPECT_EQ(m.ler(19, 20), MURO + 2);
    }
  }
}

TEST(FerramentasExperimentais, JuncaoLeOQueAcabouDeEscrever) {
  // A table sending "wall only below" (pattern 4) out of the wall range.
  auto c = conexao_identidade();
  c[4] = 50;
  Grade m = Grade::zerada(128, 64);
  m.escrever(20, 20, MURO);
  m.escrever(20, 21, MURO);
  m.escrever(20, 19, MURO);  // above: joined later in the order
  ex::ligar_muros(m, MURO, MURO_ULTIMO, c, 20, 20);
  EXPECT_EQ(m.ler(20, 20), MURO + 5);  // above and below
  EXPECT_EQ(m.ler(20, 19), 50);        // the middle below it is still a wall
  EXPECT_EQ(m.ler(20, 21), MURO + 1);

  Grade n = Grade::zerada(128, 64);
  n.escrever(20, 20, MURO);
  n.escrever(20, 19, MURO);
  ex::ligar_muros(n, MURO, MURO_ULTIMO, c, 20, 20);
  EXPECT_EQ(n.ler(20, 20), MURO + 1);
  EXPECT_EQ(n.ler(20, 19), 50);
  Grade o = Grade::zerada(128, 64);
  o.escrever(20, 20, MURO);
  o.escrever(20, 21, MURO);
  ex::ligar_muros(o, MURO, MURO_ULTIMO, c, 20, 20);
  EXPECT_EQ(o.ler(20, 20), 50);
  // The middle left the wall range before the cell below was joined: it sees no wall above.
  EXPECT_EQ(o.ler(20, 21), MURO);
}

TEST(FerramentasExperimentais, JuncaoNasBordasETerrenoComum) {
  Grade m = Grade::zerada(128, 64);
  m.escrever(0, 0, MURO);
  m.escrever(1, 0, 7);  // not a wall: never rewritten, never counted
  ex::ligar_muros(m, MURO, MURO_ULTIMO, conexao_identidade(), 0, 0);
  EXPECT_EQ(m.ler(0, 0), MURO);
  EXPECT_EQ(m.ler(1, 0), 7);
  m.escrever(127, 63, MURO_ULTIMO);
  m.escrever(126, 63, MURO);
  ex::ligar_muros(m, MURO, MURO_ULTIMO, conexao_identidade(), 127, 63);
  EXPECT_EQ(m.ler(127, 63), MURO + 8);
  EXPECT_EQ(m.ler(126, 63), MURO + 2);
  // A call outside the yard still looks at the neighbours inside it.
  ex::ligar_muros(m, MURO, MURO_ULTIMO, conexao_identidade(), 128, 63);
  EXPECT_EQ(m.ler(127, 63), MURO + 8);
}

TEST(FerramentasExperimentais, JuncaoNoEstadoUsaAsTabelas) {
  auto e = engine::rules::estado::Estado::novo();
  ex::TabelasExperimental t;
  t.regras.muro = MURO;
  t.regras.muro_ultimo = MURO_ULTIMO;
  t.conexao_muro = conexao_identidade();
  e.MapA.escrever(40, 30, MURO);
  e.MapA.escrever(41, 30, MURO_ULTIMO);
  e.MapA.escrever(40, 31, MURO_ULTIMO + 1);  // just past the range: not a wall
  ex::ligar_muros(e, t, 40, 30);
  EXPECT_EQ(e.MapA.ler(40, 30), MURO + 2);
  EXPECT_EQ(e.MapA.ler(41, 30), MURO + 8);
  EXPECT_EQ(e.MapA.ler(40, 31), MURO_ULTIMO + 1);
}

}  // namespace
