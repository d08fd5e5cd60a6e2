/*
 * Checks which JSON values `ler_acao_json` maps to an `Acao`.
 */
#include <gtest/gtest.h>

#include "acao.hpp"
#include "base/json.hpp"

namespace {

TEST(Acao, LeNomeExatoERecusaOutros) {
  EXPECT_EQ(programa::ler_acao_json("ninho_vermelho"), programa::Acao::ninho_vermelho);
  EXPECT_EQ(programa::ler_acao_json("linha_acima"), programa::Acao::linha_acima);
  EXPECT_FALSE(programa::ler_acao_json("Superficie").has_value());
  // A JSON value that is no string must give an empty result, not throw.
  EXPECT_FALSE(programa::ler_acao_json(3).has_value());
}

}  // namespace
