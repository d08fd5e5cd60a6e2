// The JSON object writer: layout at any level, empty objects and lists, texts that always read
// back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/escrita.hpp"
#include "base/json.hpp"

namespace {

namespace escrita = engine::escrita;

TEST(Escrita, CamposPorNivelEVaziosETextosQueSempreSaoLidos) {
  std::string t;
  escrita::Objeto fora(t);
  fora.chave("dentro");
  {
    escrita::Objeto dentro(t, 1);
    escrita::campo_bool_opcional(dentro, "a", std::nullopt);
    escrita::campo_par_opcional(dentro, "p", std::pair<std::uint32_t, std::uint32_t>{1, 2});
    const std::vector<std::string> lista{"x", "y"};
    escrita::campo_lista_textos(dentro, "l", lista);
    dentro.fechar();
  }
  fora.chave("vazio");
  escrita::Objeto(t, 1).fechar();
  escrita::campo_texto(fora, "t", "\"\\\n\xff");
  escrita::campo_lista_textos(fora, "nada", {});
  fora.fechar();
  EXPECT_EQ(t, R"({
  "dentro": {
    "a": null,
    "p": [
      1,
      2
    ],
    "l": [
      "x",
      "y"
    ]
  },
  "vazio": {},
  "t": "\"\\\n)"
               "\xef\xbf\xbd"
               R"(",
  "nada": []
})");
  const auto lido = engine::json::analisar(t);
  ASSERT_TRUE(lido) << lido.error();
  EXPECT_EQ(lido->at("t"), "\"\\\n\ufffd");
}

}  // namespace
