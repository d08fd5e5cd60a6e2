// Fights, mode choice, list searches and eating in the nest.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "rules/comum/regras.hpp"
#include "rules/estado/estado.hpp"
#include "rules/rng.hpp"

namespace {

namespace es = engine::rules::estado;
namespace co = engine::rules::comum;
using es::EntradaFormiga;
using es::Estado;

// Group 2 (worker) is class 0, group 6 (soldier) class 3, group 8 class 1.
constexpr std::array<std::uint8_t, 16> CLASSES{0, 0, 0, 0, 0, 0, 3, 0, 1, 0, 0, 0, 2, 2, 0, 0};
// The row is the class of the first ant, the column that of the second, and the value is the first
// ant's chance in ten. Opposite entries need not add up to ten: class 3 against 1 wins 6, class 1
// against 3 wins 2, so the order of the arguments matters.
constexpr std::array<std::array<std::uint8_t, 4>, 4> CHANCES{{
    {5, 3, 2, 1},
    {7, 5, 4, 2},
    {8, 6, 5, 3},
    {9, 6, 7, 5},
}};

// Bit 7 marks red, and the group sits in the four bits above the low three: 2 << 3 is a black ant
// of group 2.
constexpr std::uint8_t OPERARIA_PRETA = 2 << 3;
constexpr std::uint8_t OPERARIA_VERMELHA = 0x80 | (2 << 3);
constexpr std::uint8_t SOLDADO_PRETO = 6 << 3;
// The low bits are set to 5 to show that they do not disturb the class: 0xC5 >> 3 is 24, and 24 &
// 15 is group 8. The winner's byte must come back with these bits intact.
constexpr std::uint8_t ALADO_VERMELHO = 0x80 | (8 << 3) | 5;

TEST(VencedorLuta, Invencivel) {
  Estado e = Estado::novo();
  e.Invincible = 1;
  // Kept to show that a fight decided by Invincible draws no random number.
  const std::uint32_t palavra = e.semente_rrand;
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(co::vencedor_luta(e, CLASSES, CHANCES, ALADO_VERMELHO, OPERARIA_PRETA),
              OPERARIA_PRETA);
    EXPECT_EQ(co::vencedor_luta(e, CLASSES, CHANCES, SOLDADO_PRETO, OPERARIA_VERMELHA),
              SOLDADO_PRETO);
  }
  // Twenty rounds of two fights. AntsKilled is counted on the losing colony; here Lost stays at 0,
  // unlike in the drawn fights of the next test.
  EXPECT_EQ(e.colonia_vermelha.AntsKilled, 40);
  EXPECT_EQ(e.colonia_vermelha.Lost, 0);
  EXPECT_EQ(e.colonia_preta.AntsKilled, 0);
  EXPECT_EQ(e.colonia_preta.Lost, 0);
  EXPECT_EQ(e.semente_rrand, palavra);
}

TEST(VencedorLuta, SorteiaPelaMatriz) {
  struct Caso {
    std::uint8_t a, b;
    int chance;
  };
  const Caso casos[] = {
      {OPERARIA_PRETA, OPERARIA_VERMELHA, 5},  // classes 0, 0
      {SOLDADO_PRETO, ALADO_VERMELHO, 6},      // classes 3, 1
      {ALADO_VERMELHO, SOLDADO_PRETO, 2},      // classes 1, 3
  };
  for (const Caso& c : casos) {
    Estado e = Estado::novo();
    e.semente_rrand = 12345;
    // A copy of the word, advanced in step with the state's own, predicts each draw. An extra or
    // missing draw in a fight would put the two out of step.
    std::uint32_t espelho = e.semente_rrand;
    int vitorias_a = 0;
    int perdas_pretas = 0;
    for (int i = 0; i < 1000; ++i) {
      const bool esperado_a = engine::rules::rng::RRand(espelho, 10) < c.chance;
      const std::uint8_t w = co::vencedor_luta(e, CLASSES, CHANCES, c.a, c.b);
      ASSERT_EQ(w, esperado_a ? c.a : c.b);
      vitorias_a += w == c.a;
      // Every case sets a black ant against a red one, so a red winner means one black loss.
      perdas_pretas += es::e_vermelha(w);
    }
    // A chance of 5 in ten gives about 500 wins in 1000 fights. The margin of 60 is nearly four
    // standard deviations, and the fixed seed makes the outcome repeatable.
    EXPECT_NEAR(vitorias_a, c.chance * 100, 60);
    EXPECT_EQ(e.colonia_preta.Lost, perdas_pretas);
    EXPECT_EQ(e.colonia_preta.AntsKilled, perdas_pretas);
    EXPECT_EQ(e.colonia_vermelha.Lost, 1000 - perdas_pretas);
    EXPECT_EQ(e.colonia_vermelha.AntsKilled, 1000 - perdas_pretas);
  }
}

// ---------------------------------------------------------------------------------------------
// Mode choice

const std::vector<co::LinhaModos> OPERARIAS{
    {1, 1, 1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2, 2, 2}, {3, 4, 3, 4, 3, 4, 3, 4}};
// Each row repeats one value, so the result shows which row was used whatever column the draw
// picks.
const std::vector<co::LinhaModos> SOLDADOS{{7, 7, 7, 7, 7, 7, 7, 7}, {9, 9, 9, 9, 9, 9, 9, 9}};
// Maps each group to itself, so a result read from this table is the group number.
constexpr std::array<std::uint8_t, 16> POR_GRUPO{0, 1, 2,  3,  4,  5,  6,  7,
                                                 8, 9, 10, 11, 12, 13, 14, 15};

co::TabelaModos modos() {
  return {OPERARIAS, SOLDADOS, POR_GRUPO};
}

TEST(EscolherModo, GruposFixosEModoManual) {
  Estado e = Estado::novo();
  e.semente_srand1 = 0x1111;
  e.castas.ModeAuto = 0;
  e.castas.ModeMe = 0x0104;  // only the low byte counts
  // With ModeAuto at 0, black groups 2 and 6 take the hand-set mode: 0x0104 & 0xFF is 4. The other
  // groups still read the per-group table.
  EXPECT_EQ(co::escolher_da_tabela(e, modos(), 2, OPERARIA_PRETA), 4);
  EXPECT_EQ(co::escolher_da_tabela_preta(e, modos(), 6), 4);
  EXPECT_EQ(co::escolher_da_tabela(e, modos(), 1, OPERARIA_PRETA), 1);
  EXPECT_EQ(co::escolher_da_tabela_vermelha(e, modos(), 1), 1);
  EXPECT_EQ(co::escolher_da_tabela(e, modos(), 17, 0), 1);  // group taken modulo 16
  EXPECT_EQ(co::escolher_da_tabela(e, modos(), 12, 0x80), 12);
  // Neither the hand-set mode nor the per-group table advances the word; only a row lookup does.
  EXPECT_EQ(e.semente_srand1, 0x1111);
}

TEST(EscolherModo, LinhaDaEstrategia) {
  Estado e = Estado::novo();
  e.semente_srand1 = 0x7777;
  e.castas.ModeAuto = 1;
  e.colonia_preta.StrategicMode = 1;
  e.colonia_vermelha.StrategicMode = 9;  // beyond the rows: the last one
  EXPECT_EQ(co::escolher_da_tabela_preta(e, modos(), 2), 2);
  // The soldiers have two rows, so strategy 9 is held to index 1, whose entries are all 9.
  EXPECT_EQ(co::escolher_da_tabela_vermelha(e, modos(), 6), 9);
  e.colonia_preta.StrategicMode = -4;  // below: the first one
  EXPECT_EQ(co::escolher_da_tabela(e, modos(), 6, SOLDADO_PRETO), 7);
  // The red colony ignores the hand-set mode.
  e.castas.ModeAuto = 0;
  e.castas.ModeMe = 4;
  EXPECT_EQ(co::escolher_da_tabela(e, modos(), 6, OPERARIA_VERMELHA), 9);

  // The entry is the new word's low three bits.
  e.colonia_vermelha.StrategicMode = 2;
  std::uint16_t espelho = e.semente_srand1;
  for (int i = 0; i < 16; ++i) {
    const auto w = engine::rules::rng::avancar_srand1(espelho);
    // Row 2 alternates 3 and 4, so the parity of the column decides, and the lowest bit of the
    // word is enough to predict it.
    EXPECT_EQ(co::escolher_da_tabela_vermelha(e, modos(), 2), (w & 1) ? 4 : 3);
  }
  EXPECT_EQ(e.semente_srand1, espelho);
}

// ---------------------------------------------------------------------------------------------
// Searches

TEST(ProcurarFormiga, MaisNovaGanhaEMarcaLimitada) {
  Estado e = Estado::novo();
  e.ListA[0] = {5, 6, 0, 0x11, 0};
  e.ListA[1] = {5, 6, 0, 0, 0};  // free slot
  e.ListA[2] = {5, 6, 0, 0x12, 0};
  e.ListA[3] = {5, 7, 0, 0x13, 0};
  e.ListA[4] = {5, 6, 0, 0x14, 0};  // beyond the mark
  e.ListIndexA = 4;
  // The mark of 4 limits the search to slots 0 to 3. Slots 0 and 2 both match and the higher one
  // wins; slot 1 is free and is skipped.
  EXPECT_EQ(co::procurar_formiga_quintal(e, 5, 6), 2u);
  EXPECT_EQ(co::procurar_formiga_quintal(e, 5, 8), std::nullopt);
  // 261 is 256 + 5, which would match column 5 if it were cut to a byte.
  EXPECT_EQ(co::procurar_formiga_quintal(e, 261, 6), std::nullopt);  // no byte wrap
  EXPECT_EQ(co::procurar_formiga_ninho(e, 0, 5, 6, 0x11), 0u);
  // The nest search compares the ant byte exactly, so asking for 0 finds the free slot that the
  // yard search passes over.
  EXPECT_EQ(co::procurar_formiga_ninho(e, 0, 5, 6, 0), 1u);
  EXPECT_EQ(co::procurar_formiga_ninho(e, 0, 5, 6, 0x14), std::nullopt);
  e.ListIndexA = 0;
  EXPECT_EQ(co::procurar_formiga_quintal(e, 5, 6), std::nullopt);
  e.ListIndexA = -7;
  EXPECT_EQ(co::procurar_formiga_quintal(e, 5, 6), std::nullopt);
  e.ListIndexA = 32767;  // bounded by the list's slots
  EXPECT_EQ(co::procurar_formiga_quintal(e, 5, 6), 4u);

  e.ninho_vermelho.List[7] = {1, 2, 8, 0x90, 0};
  e.ninho_vermelho.ListIndex = 8;
  // Place 2 is the red nest. Place 1 finds nothing there, and the values outside 0 to 2 return no
  // match.
  EXPECT_EQ(co::procurar_formiga_ninho(e, 2, 1, 2, 0x90), 7u);
  EXPECT_EQ(co::procurar_formiga_ninho(e, 1, 1, 2, 0x90), std::nullopt);
  EXPECT_EQ(co::procurar_formiga_ninho(e, 3, 1, 2, 0x90), std::nullopt);
  EXPECT_EQ(co::procurar_formiga_ninho(e, -1, 1, 2, 0x90), std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Eating

TEST(ComerNoNinho, SaudeSobeComARefeicao) {
  Estado e = Estado::novo();
  auto& b = e.colonia_vermelha;
  b.Food = 3;
  b.Health = 50;
  e.ninho_vermelho.Map.escrever(4, 4, 18);
  // One meal takes a unit from the cell and from Food and adds 5 to EatCount. As 5 exceeds the
  // limit of 0, the count returns to 0 and Health rises by one.
  co::comer_no_ninho(e, 1, 4, 4);
  EXPECT_EQ(e.ninho_vermelho.Map.ler(4, 4), 17);
  EXPECT_EQ(b.Food, 2);
  EXPECT_EQ(b.EatCount, 0);  // 5 > (0 + 0) >> 4
  EXPECT_EQ(b.Health, 51);

  // A larger colony needs more meals: limit (150 + 10) >> 4 = 10.
  b.CastePop[2] = 150;
  b.PopT = 10;
  // The count must exceed the limit: two meals bring it to 10, which is not enough, and the third
  // reaches 15 and resets it.
  co::comer_no_ninho(e, 1, 4, 4);
  co::comer_no_ninho(e, 1, 4, 4);
  EXPECT_EQ(b.EatCount, 10);
  EXPECT_EQ(b.Health, 51);
  co::comer_no_ninho(e, 1, 4, 4);
  EXPECT_EQ(b.EatCount, 0);
  EXPECT_EQ(b.Health, 52);
  // Food ran out with the second of these three meals. The third still counted towards Health and
  // left Food at 0 instead of taking it below.
  EXPECT_EQ(b.Food, 0);

  // Health stops at 100; a negative wrapped limit lets every meal count.
  auto& p = e.colonia_preta;
  p.Health = 100;
  p.CastePop[2] = 32767;
  p.PopT = 1;  // wraps to -32768, >> 4 = -2048
  // -3000 + 5 is -2995, still under the limit of -2048, so the count is kept.
  p.EatCount = -3000;
  co::comer_no_ninho(e, 0, 9, 9);
  EXPECT_EQ(p.EatCount, -2995);
  co::comer_no_ninho(e, 0, 9, 9);
  // -2050 + 5 is -2045, which is above -2048: the count resets, but Health is already at its
  // ceiling.
  p.EatCount = -2050;
  co::comer_no_ninho(e, 0, 9, 9);
  EXPECT_EQ(p.EatCount, 0);
  EXPECT_EQ(p.Health, 100);
}

}  // namespace
