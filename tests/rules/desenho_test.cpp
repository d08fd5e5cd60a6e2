// The straight-line step of a following view and its limits.

#include <gtest/gtest.h>

#include <cstdint>

#include "rules/desenho.hpp"

namespace {

namespace desenho = engine::rules::desenho;

TEST(PassoEmLinha, LinhaRetaELimitesDoPlano) {
  struct Caso {
    std::int16_t x, y;
    std::int32_t alvo_x, alvo_y, plano, largura, altura;
    desenho::Origem esperada;
  };
  const Caso casos[] = {
      // 34 carries in 60 additions of 38229, inside the limits 108 and 54.
      {0, 0, 70, 40, 1, 20, 10, {60, 34}},
      // Distances 7 and 3: the minor axis moves only 2.
      {0, 0, 7, 3, 0, 0, 0, {7, 2}},
      // Already centred: unchanged.
      {10, 5, 20, 10, 1, 20, 10, {10, 5}},
      // Negative coordinates become 0.
      {0, 0, 2, 2, 1, 20, 10, {0, 0}},
      // Beyond the limit: 128 - 32 on the yard.
      {90, 0, 127, 16, 1, 32, 16, {96, 7}},
      // A nest's columns end at 64 - largura; the same move on the yard is not cut.
      {0, 0, 60, 10, 2, 10, 10, {54, 4}},
      {0, 0, 60, 10, 1, 10, 10, {55, 4}},
      // A view wider than its plane stays at 0.
      {5, 0, 40, 20, 3, 70, 10, {0, 15}},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(desenho::passo_em_linha(c.x, c.y, c.alvo_x, c.alvo_y, c.plano, c.largura, c.altura),
              c.esperada)
        << "from (" << c.x << ", " << c.y << ") to (" << c.alvo_x << ", " << c.alvo_y << ") plane "
        << c.plano;
  }
}

}  // namespace
