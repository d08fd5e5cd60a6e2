// The state's food drop: agreement with the world record's drop, the computed sine, the centre
// forms, the codes that take food and the cells that are skipped, and the rules bundle's hook.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <optional>

#include "fixture/senos.hpp"
#include "rules/comida.hpp"
#include "rules/geracao/geracao.hpp"
#include "rules/regras.hpp"
#include "rules/rng.hpp"

namespace {

namespace es = engine::rules::estado;
namespace geracao = engine::rules::geracao;
namespace regras = engine::rules::regras;
namespace rng = engine::rules::rng;
using es::Estado;

const geracao::TabelasGeracao& tabelas() {
  static const geracao::TabelasGeracao t = [] {
    auto r = geracao::tabelas_embutidas(fixture::bytes_senos());
    EXPECT_TRUE(r.has_value()) << r.error();
    return r ? *r : geracao::TabelasGeracao{};
  }();
  return t;
}

std::uint16_t depois_de(std::uint16_t w, int passos) {
  for (int i = 0; i < passos; ++i) rng::avancar_srand1(w);
  return w;
}

// A yard with a mix of codes and a few occupied cells, the same in a state and a world record.
template <class Alvo>
void pintar(Alvo& a, std::uint16_t semente) {
  std::uint16_t w = semente;
  for (std::int32_t x = 0; x < 128; ++x)
    for (std::int32_t y = 0; y < 64; ++y) {
      const std::uint16_t v = rng::avancar_srand1(w);
      a.MapA.escrever(x, y, static_cast<std::uint8_t>(v % 100));
      if (v % 13 == 0) a.LifeMapA.escrever(x, y, 7);
    }
}

TEST(QuedaComida, SenoCalculadoIgualATabelaDoJogo) {
  const auto& t = tabelas();
  ASSERT_EQ(t.senos.size(), 64u);
  for (std::int32_t i = 0; i < 64; ++i)
    EXPECT_EQ(regras::seno_comida({}, i), t.senos[static_cast<std::size_t>(i)]) << "i " << i;
  EXPECT_EQ(regras::seno_comida({}, 64), 32767);
  EXPECT_EQ(regras::seno_comida(t.senos, 64), 32767);
  EXPECT_EQ(regras::seno_comida({}, 0), 0);
}

// The state's form and the world record's form follow the same rules: with the same word, the
// same yard and the same n, they write the same cells, the same FoodA, the same centre and leave
// the same word; the state without tables computes the same sine.
TEST(QuedaComida, FormaDoEstadoIgualAFormaDoMundo) {
  for (std::int16_t terreno : {std::int16_t{0}, std::int16_t{1}}) {
    for (std::int32_t n : {0, 1, 37, 150, -1, -200}) {
      for (std::uint16_t semente : std::initializer_list<std::uint16_t>{1, 4711, 0xBEEF}) {
        Estado e = Estado::novo();
        geracao::MundoGerado m = geracao::novo_mundo(1);
        pintar(e, semente);
        pintar(m, semente);
        e.TERRAINset = m.TERRAINset = terreno;
        e.FoodA = m.FoodA = 5;
        e.semente_srand1 = semente;
        std::uint16_t w = semente;
        geracao::espalhar_comida(m, w, tabelas(), true, n);

        Estado sem_tabelas = e;
        regras::espalhar_comida(e, &tabelas(), n);
        regras::espalhar_comida(sem_tabelas, nullptr, n);
        for (const Estado* x : {&e, &sem_tabelas}) {
          SCOPED_TRACE(testing::Message() << "terrain " << terreno << " n " << n << " seed "
                                          << semente << (x == &e ? " tables" : " computed"));
          EXPECT_EQ(x->semente_srand1, w);
          EXPECT_EQ(x->MapA, m.MapA);
          EXPECT_EQ(x->FoodA, m.FoodA);
          EXPECT_EQ(x->LastFoodDrop, m.LastFoodDrop);
          EXPECT_EQ(x->LifeMapA, m.LifeMapA);
        }
      }
    }
  }
}

TEST(QuedaComida, ZeroItensMoveAPalavraEMarcaOCentro) {
  Estado e = Estado::novo();
  e.semente_srand1 = 999;
  std::uint16_t w = 999;
  const std::uint16_t a = rng::avancar_srand1(w);
  const std::uint16_t b = rng::avancar_srand1(w);
  rng::avancar_srand1(w);
  const auto mapa = e.MapA;
  regras::espalhar_comida(e, nullptr, 0);
  EXPECT_EQ(e.semente_srand1, w);
  EXPECT_EQ(e.LastFoodDrop,
            (es::Ponto{static_cast<std::int16_t>(a & 127), static_cast<std::int16_t>(b & 63)}));
  EXPECT_EQ(e.MapA, mapa);
  EXPECT_EQ(e.FoodA, 0);
}

TEST(QuedaComida, NegativoDeixaDuzentosItensNaColunaDoMeio) {
  for (std::uint16_t semente : std::initializer_list<std::uint16_t>{3, 777, 0x8001, 0xFFFF}) {
    Estado e = Estado::novo();
    e.semente_srand1 = semente;
    const std::uint16_t a = depois_de(semente, 1);
    regras::espalhar_comida(e, nullptr, -1);
    EXPECT_EQ(e.semente_srand1, depois_de(semente, 2 + 2 * 200));
    EXPECT_EQ(e.LastFoodDrop, (es::Ponto{64, static_cast<std::int16_t>(a % 48 + 8)}));
    // Every item lands within 11 cells of the centre on open garden ground.
    int itens = 0;
    for (std::int32_t x = 0; x < 128; ++x)
      for (std::int32_t y = 0; y < 64; ++y) {
        const std::uint8_t c = *e.MapA.ler(x, y);
        if (c == 0) continue;
        ASSERT_GE(c, 72);
        ASSERT_LE(c, 75);
        EXPECT_LE(std::abs(x - 64), 11);
        EXPECT_LE(std::abs(y - e.LastFoodDrop.y), 11);
        itens += c - 71;
      }
    EXPECT_EQ(e.FoodA, itens);
    EXPECT_GT(itens, 0);
  }
}

// A yard filled with one code: each cell may only hold codes of that code's food chain, and
// FoodA counts the items the chain positions stand for.
TEST(QuedaComida, CodigosQueRecebemComida) {
  struct Caso {
    const char* nome;
    std::int16_t casa;
    std::uint8_t chao;
    std::map<std::uint8_t, int> cadeia;  // code → items placed on a cell of `chao`
  };
  const Caso casos[] = {
      {"garden ground", 0, 5, {{72, 1}, {73, 2}, {74, 3}, {75, 4}}},
      {"garden 73", 0, 73, {{74, 1}, {75, 2}}},
      {"garden 75 full", 0, 75, {}},
      {"garden 30", 0, 30, {}},
      {"garden 80", 0, 80, {}},
      {"house floor 2", 1, 2, {{32, 1}, {33, 2}, {34, 3}, {35, 4}}},
      {"house 13", 1, 13, {{28, 1}, {29, 2}, {30, 3}, {31, 4}}},
      {"house 30", 1, 30, {{31, 1}}},
      {"house 31 full", 1, 31, {}},
      {"house 39 full", 1, 39, {}},
      {"house 40", 1, 40, {}},
  };
  for (const Caso& c : casos) {
    Estado e = Estado::novo();
    e.TERRAINset = c.casa;
    for (auto& b : e.MapA.dados()) b = c.chao;
    e.semente_srand1 = 12345;
    regras::espalhar_comida(e, nullptr, -1);
    int itens = 0;
    bool mudou = false;
    for (std::int32_t x = 0; x < 128; ++x)
      for (std::int32_t y = 0; y < 64; ++y) {
        const std::uint8_t v = *e.MapA.ler(x, y);
        if (v == c.chao) continue;
        mudou = true;
        const auto it = c.cadeia.find(v);
        ASSERT_NE(it, c.cadeia.end()) << c.nome << ": code " << int{v};
        itens += it->second;
      }
    EXPECT_EQ(e.FoodA, itens) << c.nome;
    EXPECT_EQ(mudou, !c.cadeia.empty()) << c.nome;
  }
}

TEST(QuedaComida, CelulasOcupadasFicamSemComida) {
  Estado e = Estado::novo();
  for (auto& b : e.LifeMapA.dados()) b = 255;
  e.semente_srand1 = 42;
  regras::espalhar_comida(e, nullptr, 500);
  EXPECT_EQ(e.FoodA, 0);
  EXPECT_EQ(e.semente_srand1, depois_de(42, 3 + 2 * 500));
  for (std::uint8_t b : e.MapA.dados()) ASSERT_EQ(b, 0);
}

TEST(QuedaComida, RegrasEspalhamComTabelasOuSemElas) {
  Estado base = Estado::novo();
  base.semente_srand1 = 2024;

  regras::Regras sem;
  Estado a = base;
  sem.espalhar_comida(a, -1, true);
  EXPECT_EQ(a.LastFoodDrop.x, 64);
  EXPECT_GT(a.FoodA, 0);

  regras::Regras com;
  com.geracao = tabelas();
  Estado b = base;
  com.espalhar_comida(b, 150, false);
  Estado c = base;
  regras::espalhar_comida(c, &tabelas(), 150);
  EXPECT_EQ(b.MapA, c.MapA);
  EXPECT_EQ(b.FoodA, c.FoodA);
  EXPECT_EQ(b.semente_srand1, c.semente_srand1);
}

}  // namespace
