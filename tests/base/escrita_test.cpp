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

// The whole-value writer gives the library's own indented text, whatever the value holds: the
// reckoned size only reserves room, it never cuts or pads.
TEST(Escrita, TextoJsonIgualAoDaBiblioteca) {
  using engine::json::Json;
  const std::vector<Json> valores{
      Json(nullptr),
      Json(false),
      Json(-9223372036854775807LL - 1),
      Json(18446744073709551615ULL),
      Json(-2.2250738585072014e-308),
      Json(0.1),
      Json::object(),
      Json::array(),
      Json::parse(R"({"b": [1, [], {}, [[[]]]], "a": {"z": null, "": "x"}, "n": -0.0})"),
      // Escapes, control characters and a bad byte in a key and a value, one nesting deeper.
      Json{{"\x01\"\\\xff", {"\t\n\x1f", std::string("\xc3\x28\xe9", 3), "é"}}},
  };
  for (const Json& v : valores) {
    EXPECT_EQ(escrita::texto_json(v), v.dump(2, ' ', false, Json::error_handler_t::replace))
        << v.dump(-1, ' ', true, Json::error_handler_t::replace);
  }
}

}  // namespace
