// The history averages and the score: the sample window over the rings, the defaults of the
// empty shares, the patches of the house and the yard, the time scaling of each game type, and
// arithmetic that wraps instead of trapping on hostile states and settings.

#include "core/avisos/pontuacao.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using namespace engine::core::avisos;  // NOLINT(google-build-using-namespace)
using engine::rules::estado::Estado;

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// The shipped house: 4 columns for rows 0..7, 2 for rows 8..15, 12 columns examined
// (48 house patches, 144 yard patches).
ConfigPontuacao config() {
  ConfigPontuacao c;
  c.colunas_casa = {4, 2};
  c.linhas_casa_larga = 8;
  c.colunas_quintal = 12;
  c.full = {.limite_tempo = 60000, .divisor_tempo = 6000, .divisor = 4, .multiplicador = 3};
  c.outros = {.multiplicador = 3,
              .divisor_multiplicador = 2,
              .limite_tempo = 30000,
              .divisor_tempo = 3000,
              .divisor = 4};
  return c;
}

TEST(MediasHistorico, JanelaDasUltimasAmostras) {
  Estado e;
  auto& h = e.historico;
  h.H_BHeal.fill(1000);  // outside the window
  // HistStart 2, HistCnt 5: positions 61, 62, 63, 0, 1.
  h.HistStart = 2;
  h.HistCnt = 5;
  const int janela[] = {61, 62, 63, 0, 1};
  const std::int16_t saude[] = {10, 20, 30, 40, 52};
  for (int j = 0; j < 5; ++j) {
    h.H_BHeal[janela[j]] = saude[j];
    h.H_BFood[janela[j]] = 6;
    h.H_RFood[janela[j]] = 2;
  }
  const auto m = medias_historico(e, config());
  EXPECT_EQ(m[0], 30);  // 152 / 5
  EXPECT_EQ(m[1], 75);  // 30 × 100 / 40

  h.HistCnt = 0;  // a game that ends before its first sample
  EXPECT_EQ(medias_historico(e, config())[0], 0);
  EXPECT_EQ(medias_historico(e, config())[1], 0);
  h.HistCnt = -4;
  EXPECT_EQ(medias_historico(e, config())[0], 0);
}

TEST(MediasHistorico, PartesVaziasEOvosPerdidos) {
  struct Caso {
    std::int32_t postos, mortos;
    std::int16_t perdidas_pretas, perdidas_vermelhas;
    std::int64_t ovos, perdas;
  };
  for (const auto& k : {Caso{0, 0, 0, 0, 100, 100}, Caso{0, 7, 3, 1, 100, 75},
                        Caso{40, 10, 0, 5, 75, 0}, Caso{10, 25, 1, 2, -150, 33}}) {
    Estado e;
    e.TotalEggsLaidB = k.postos;
    e.TotalEggsDiedB = k.mortos;
    e.colonia_preta.Lost = k.perdidas_pretas;
    e.colonia_vermelha.Lost = k.perdidas_vermelhas;
    const auto m = medias_historico(e, config());
    EXPECT_EQ(m[2], k.ovos) << k.postos << " " << k.mortos;
    EXPECT_EQ(m[3], k.perdas) << k.perdidas_pretas << " " << k.perdidas_vermelhas;
  }
}

TEST(MediasHistorico, ColoniasEPatchesSoNoCompletoENoExperimental) {
  Estado e;
  e.colonia_preta.ColoniesStarted = 3;
  e.colonia_vermelha.ColoniesStarted = 1;
  e.colonia_preta.ColoniesKilled = 9;
  auto& pop = e.colonia_preta.YMapPop;
  for (int r = 0; r < 16; ++r) pop[r + 16 * 5] = 1;  // column 5: 16 yard patches
  for (int r = 0; r < 8; ++r) pop[r + 16 * 1] = 2;   // 8 house patches of the wide rows
  for (int r = 8; r < 12; ++r) pop[r + 16 * 0] = 1;  // 4 of the narrow ones
  pop[15 + 16 * 11] = 1;                             // index 191, yard: the last held
  struct Caso {
    std::int16_t tipo;
    MediasHistorico parte_alta;  // indexes 4..7 in 0..3
  };
  for (const auto& k : {Caso{0, {}}, Caso{1, {}}, Caso{2, {75, 25, 11, 25}},
                        Caso{3, {75, 25, 11, 25}}, Caso{-2, {}}, Caso{6, {}}}) {
    e.CurGameType = k.tipo;
    const auto m = medias_historico(e, config());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m[4 + i], k.parte_alta[i]) << k.tipo << " " << 4 + i;
  }

  e.CurGameType = 2;
  auto c = config();
  c.colunas_quintal = 13;  // 16 more yard patches (indexes 192..207), counted, never held
  EXPECT_EQ(medias_historico(e, c)[6], 10);  // 17 × 100 / 160
  EXPECT_EQ(medias_historico(e, c)[7], 25);
  c.colunas_quintal = 0;
  EXPECT_EQ(medias_historico(e, c)[6], 0);
  EXPECT_EQ(medias_historico(e, c)[7], 0);
  c.colunas_quintal = 4096;  // a house wider than the table: columns past it count as house
  c.colunas_casa = {20, 20};
  EXPECT_EQ(medias_historico(e, c)[7], 9);  // 29 held of 320 house patches
  EXPECT_EQ(medias_historico(e, c)[6], 0);  // none of the yard's held

  // No colony started or killed on either side: 100.
  Estado vazio;
  vazio.CurGameType = 2;
  EXPECT_EQ(medias_historico(vazio, config())[4], 100);
  EXPECT_EQ(medias_historico(vazio, config())[5], 100);
  EXPECT_EQ(medias_historico(vazio, config())[6], 0);  // none held
  EXPECT_EQ(medias_historico(vazio, config())[7], 0);
}

// The base B = W × fator_peso + MeHealth with no average weighed: B = MeHealth.
Estado com_base(std::int16_t tipo, std::int16_t base, std::uint32_t tempo) {
  Estado e;
  e.CurGameType = tipo;
  e.amarela.MeHealth = base;
  e.GameTime = tempo;
  return e;
}

TEST(Pontuacao, EscalasDeTempoPorTipoDeJogo) {
  struct Caso {
    std::int16_t tipo;
    std::int16_t base;
    std::uint32_t tempo;
    std::int64_t pontos;
  };
  const Caso casos[] = {
      {2, 1001, 13000, 14500},  // ((2 × 1001) / 4) × 3 + 13000, not 2 × 1001 × 3 / 4
      {2, 1001, 60000, 63003},  // at the limit: B × 3, no divisor
      {2, 1001, 11999, 12749},  // quotient 1: factor 1, (1001 / 4) × 3
      {2, 1001, 0, 750},        // quotient 0: factor 1
      {2, -40, 13000, 12940},   // a negative health lowers the base
      {1, 1001, 9000, 10125},   // (3 × (1001 × 3 / 2)) / 4 + 9000
      {1, 1001, 30000, 31501},  // at the limit: 1001 × 3 / 2 only
      {0, 1001, 5999, 6374},    // tutorial: the same scale, factor 1
      {3, 1001, 9000, 10125},   // experimental: scored like a quick game
  };
  for (const auto& k : casos) {
    EXPECT_EQ(pontuacao(com_base(k.tipo, k.base, k.tempo), config()), k.pontos)
        << k.tipo << " " << k.base << " " << k.tempo;
  }
  // A negative time quotient gives the factor 1; GameTime is a signed count.
  EXPECT_EQ(pontuacao(com_base(1, 1001, 0xFFFFF000u), config()), 1501 / 4 - 4096);
}

TEST(Pontuacao, MediasPesadas) {
  Estado e = com_base(1, 7, 40000);
  e.TotalEggsLaidB = 4;
  e.TotalEggsDiedB = 1;  // average 2: 75; average 3: 100
  auto c = config();
  c.pesos = {0, 0, 2, 1, 0, 0, 0, 0};
  c.fator_peso = 10;
  c.outros = {.multiplicador = 1,
              .divisor_multiplicador = 1,
              .limite_tempo = 0,
              .divisor_tempo = 1,
              .divisor = 1};
  EXPECT_EQ(pontuacao(e, c), (75 * 2 + 100) * 10 + 7 + 40000);
}

// Settings and states no game reaches: the results wrap, and sanitizers see no overflow.
TEST(Pontuacao, AritmeticaQueDaAVolta) {
  auto c = config();
  c.pesos = {0, 0, 1, 0, 0, 0, 0, 0};
  c.outros = {.multiplicador = 1,
              .divisor_multiplicador = -1,
              .limite_tempo = 0,
              .divisor_tempo = 1,
              .divisor = 1};
  struct Caso {
    std::int32_t mortos;  // of 100 eggs: average 2 is 100 - mortos
    std::int64_t fator_peso;
    std::uint32_t tempo;
    std::int64_t pontos;
  };
  const Caso casos[] = {
      {98, kMax, 0, 2},         // 2 × INT64_MAX wraps to -2, negated by the divisor -1
      {99, kMin, 5, kMin + 5},  // INT64_MIN / -1 is INT64_MIN, then the time wraps it on
      {99, kMax, 0, -kMax},
      {0, kMin, 0, 0},  // 100 × INT64_MIN wraps to 0
  };
  for (const auto& k : casos) {
    Estado e = com_base(1, 0, k.tempo);
    e.TotalEggsLaidB = 100;
    e.TotalEggsDiedB = k.mortos;
    c.fator_peso = k.fator_peso;
    EXPECT_EQ(pontuacao(e, c), k.pontos) << k.mortos << " " << k.fator_peso;
  }

  // A divisor of 0, which no loaded file holds, counts as 1.
  c.outros.divisor_multiplicador = 0;
  c.fator_peso = 1;
  EXPECT_EQ(pontuacao(com_base(1, 9, 0), c), 100 + 9);

  // Hostile history counters: every sum stays in range.
  Estado e;
  e.CurGameType = 2;
  e.historico.HistStart = std::numeric_limits<std::int16_t>::min();
  e.historico.HistCnt = std::numeric_limits<std::int16_t>::max();
  e.historico.H_BHeal.fill(std::numeric_limits<std::int16_t>::max());
  e.historico.H_BFood.fill(std::numeric_limits<std::int16_t>::min());
  e.TotalEggsLaidB = std::numeric_limits<std::int32_t>::max();
  e.TotalEggsDiedB = std::numeric_limits<std::int32_t>::min();
  e.colonia_preta.Lost = std::numeric_limits<std::int16_t>::max();
  e.colonia_vermelha.Lost = std::numeric_limits<std::int16_t>::max();
  e.GameTime = 0x7FFFFFFFu;
  const auto m = medias_historico(e, config());
  EXPECT_EQ(m[0], 32767);
  EXPECT_EQ(m[1], 0);    // a negative food sum
  EXPECT_EQ(m[2], 200);  // (L - D) × 100 / L, D far below 0
  EXPECT_EQ(m[3], 50);
  c = config();
  c.pesos.fill(kMax);
  c.fator_peso = kMax;
  c.full.multiplicador = kMin;
  c.full.divisor = -1;
  (void)pontuacao(e, c);
  e.GameTime = 0;
  (void)pontuacao(e, c);
}

}  // namespace
