/*
 * Checks the way from JSON text to a usable save layout: analisar_layout parses and validates
 * text, ler_layout does so for a file and puts the path before the error, and validar_layout
 * checks a layout built in code. The cases pin exact messages and which check reports first. The
 * last ones tie layouts to their users: the shipped file must match the blocks of the state, and
 * damaged text must end in an error or in a layout that can carry an image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <string>
#include <vector>

#include "apoio.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "formats/save.hpp"
#include "rules/estado/save.hpp"

namespace {

namespace save = engine::formats::save;
namespace es = engine::rules::estado;
using save::BlocoLayout;
using save::LayoutSave;

// Each block is named B0, B1 and so on, with the given size as its count and an item size of 1.
// The total is passed apart from the sizes, so a case can make the two disagree.
LayoutSave de_tamanhos(std::uint64_t total, std::initializer_list<std::uint64_t> tamanhos) {
  LayoutSave l{total, {}};
  int i = 0;
  for (std::uint64_t t : tamanhos) l.blocos.push_back({"B" + std::to_string(i++), t, 1, "0"});
  return l;
}

TEST(ValidarLayout, SimboloRepetidoAntesDaSoma) {
  // The sizes do not add up either; the repetition is reported and the sum is not.
  LayoutSave l = de_tamanhos(999, {2, 2, 2, 2, 2, 2, 2, 2});
  // The eight blocks add up to 16 against a declared 999, so both faults are present at once and
  // the message shows which check runs first.
  l.blocos[3].simbolo = "MeHealth";
  l.blocos[7].simbolo = "MeHealth";
  EXPECT_EQ(save::validar_layout(l).error(), "symbol MeHealth repeated in blocks 3 and 7");
}

TEST(ValidarLayout, Soma) {
  const LayoutSave um_a_menos = apoio::redimensionar(apoio::layout_padrao(), "MeHealth", 1, 1);
  LayoutSave l = um_a_menos;
  // MeHealth went from two bytes to one, so the blocks add up to 48385; putting back the full
  // total leaves the sum one short.
  l.total_bytes = 48386;
  EXPECT_EQ(save::validar_layout(l).error(),
            "sum of the blocks (48385) differs from total_bytes (48386)");

  // Symbols differing only in case are distinct; an empty layout is valid.
  EXPECT_TRUE(
      save::validar_layout({4, {{"casteLevels", 1, 2, "a"}, {"CasteLevels", 2, 1, std::nullopt}}}));
  EXPECT_TRUE(save::validar_layout({}));
}

TEST(ValidarLayout, TamanhosEnormesNaoDaoVolta) {
  // 2^62 × 4 wraps to 0 in 64 bits: it must not pass as a layout of 0 bytes.
  LayoutSave l{0, {{"A", std::uint64_t{1} << 62, 4, std::nullopt}}};
  EXPECT_EQ(save::validar_layout(l).error(),
            "sum of the blocks (more than 18446744073709551615) differs from total_bytes (0)");
  // Here each product fits and the addition overflows: 2^64 - 1 plus 3 wraps to 2, which is
  // exactly the declared total, so a wrapping sum would pass.
  l = {2, {{"A", ~std::uint64_t{0}, 1, std::nullopt}, {"B", 3, 1, std::nullopt}}};
  EXPECT_EQ(save::validar_layout(l).error(),
            "sum of the blocks (more than 18446744073709551615) differs from total_bytes (2)");

  // Sum and total agree at one byte over the limit, so the limit itself has to refuse the layout.
  const std::uint64_t grande = save::LIMITE_TOTAL_BYTES + 1;
  l = {grande, {{"A", grande, 1, std::nullopt}}};
  EXPECT_EQ(save::validar_layout(l).error(),
            "total_bytes (16777217) exceeds the limit of 16777216 bytes");
}

TEST(AnalisarLayout, FormasAceitas) {
  // Object and array forms, undeclared keys ignored, endereco absent or null.
  const auto l = save::analisar_layout(R"({
    "_comentario": "x", "total_bytes": 6, "extra": [1],
    "blocos": [{"simbolo": "A", "count": 1, "tamanho": 2, "endereco": "0x10", "outra": 1},
               ["B", 2, 2, null],
               {"simbolo": "C", "count": 0, "tamanho": 9}]
  })");
  ASSERT_TRUE(l) << l.error();
  EXPECT_EQ(
      *l,
      (LayoutSave{6, {{"A", 1, 2, "0x10"}, {"B", 2, 2, std::nullopt}, {"C", 0, 9, std::nullopt}}}));
  // In array form the position decides the field: first total_bytes, then the blocks.
  EXPECT_TRUE(save::analisar_layout(R"([0, []])"));
}

TEST(AnalisarLayout, Mensagens) {
  struct Caso {
    const char* texto;
    const char* mensagem;
  };
  const Caso casos[] = {
      {R"({"total_bytes": 2, "blocos": [{"simbolo": "A", "count": -1, "tamanho": 2, "endereco": ""}]})",
       "save layout: invalid value: integer `-1`, expected u64"},
      {R"({"total_bytes": 2})", "save layout: missing field `blocos`"},
      {R"(5)", "save layout: invalid type: integer `5`, expected struct LayoutSave"},
      {R"({"total_bytes": 0, "blocos": ["A"]})",
       "save layout: invalid type: string \"A\", expected struct BlocoLayout"},
      {R"({"total_bytes": 1.0, "blocos": []})",
       "save layout: invalid type: floating point `1.0`, expected u64"},
      {R"({"total_bytes": 0, "blocos": [{"simbolo": 7, "count": 1, "tamanho": 1}]})",
       "save layout: invalid type: integer `7`, expected a string"},
      // A check failure comes without the prefix.
      {R"({"total_bytes": 3, "blocos": [["A", 1, 2, ""]]})",
       "sum of the blocks (2) differs from total_bytes (3)"},
  };
  // The assertion stops at the first text that is accepted, since error() has meaning only for a
  // failed parse.
  for (const Caso& c : casos) {
    const auto l = save::analisar_layout(c.texto);
    ASSERT_FALSE(l) << c.texto;
    EXPECT_EQ(l.error(), c.mensagem) << c.texto;
  }
  const auto sintaxe = save::analisar_layout("{\"total_bytes\": 0,\n \"blocos\": [}");
  ASSERT_FALSE(sintaxe);
  EXPECT_TRUE(sintaxe.error().starts_with("save layout: ")) << sintaxe.error();
  EXPECT_NE(sintaxe.error().find("at line 2 column"), std::string::npos) << sintaxe.error();
}

TEST(LerLayout, ErrosLevamOCaminho) {
  fixture::PastaTemporaria pasta;
  const auto ausente = pasta.caminho() / "nada.json";
  EXPECT_EQ(save::ler_layout(ausente).error(), ausente.string() + ": No such file or directory");

  const auto latin1 = pasta.caminho() / "latin1.json";
  // In UTF-8 the byte E9 opens a three-byte sequence, and the quote after it cannot continue one.
  // The bad byte sits at offset 2, behind the brace and the first quote.
  fixture::gravar(latin1, engine::Bytes{'{', '"', 0xE9, '"', ':', '1', '}'});
  EXPECT_EQ(save::ler_layout(latin1).error(), latin1.string() + ": invalid UTF-8 at byte 2");

  const auto repetido = pasta.caminho() / "repetido.json";
  // This text parses and fails validation, so the path is followed directly by the check's
  // message, without the "save layout: " prefix that the parse error below carries.
  fixture::gravar(
      repetido,
      std::string_view(R"({"total_bytes": 2, "blocos": [["A", 1, 1, ""], ["A", 1, 1, ""]]})"));
  EXPECT_EQ(save::ler_layout(repetido).error(),
            repetido.string() + ": symbol A repeated in blocks 0 and 1");

  const auto ruim = pasta.caminho() / "ruim.json";
  fixture::gravar(ruim, std::string_view("[1]"));
  EXPECT_EQ(save::ler_layout(ruim).error(),
            ruim.string() +
                ": save layout: invalid length 1, expected struct LayoutSave with 2 elements");

  // The folder exists but cannot be read as a file, so the message must differ from the one for a
  // missing path.
  EXPECT_EQ(save::ler_layout(pasta.caminho()).error(),
            pasta.caminho().string() + ": Is a directory");
}

// The shipped layout holds exactly the blocks the state maps, each at its size, in save order.
TEST(LerLayout, ArquivoEnviadoEODoEstado) {
  const auto l = save::ler_layout(apoio::layout_enviado());
  ASSERT_TRUE(l) << l.error();
  EXPECT_EQ(l->blocos.size(), 307u);
  EXPECT_EQ(l->total_bytes, 48386u);
  const LayoutSave esperado = apoio::layout_padrao();
  ASSERT_EQ(l->blocos.size(), esperado.blocos.size());
  // Names are compared by position because block order fixes the offsets in the save. Sizes are
  // compared as products, so 1 x 2 and 2 x 1 count as equal.
  for (std::size_t i = 0; i < esperado.blocos.size(); ++i) {
    EXPECT_EQ(l->blocos[i].simbolo, esperado.blocos[i].simbolo) << i;
    EXPECT_EQ(l->blocos[i].count * l->blocos[i].tamanho,
              esperado.blocos[i].count * esperado.blocos[i].tamanho)
        << l->blocos[i].simbolo;
  }
  // The state saves into it and loads from it.
  const auto im = es::Estado::novo().gravar_save(*l);
  ASSERT_TRUE(im) << im.error();
  EXPECT_TRUE(es::Estado::carregar(*im));
}

// The layout reader on damaged text: every cut of a small layout in both forms, and random byte
// changes with a fixed seed, give an error or a layout that passes the checks and builds an image.
TEST(AnalisarLayout, TextoCortadoOuDanificado) {
  // The blocks take 2, 10 and 4 bytes, which matches the total of 16.
  const std::string texto = R"({"_comentario": "x", "total_bytes": 16, "blocos": [
    {"simbolo": "MeHealth", "count": 1, "tamanho": 2, "endereco": "0x10"},
    ["AlistX", 10, 1, null], {"simbolo": "GameTime", "count": 1, "tamanho": 4}]})";
  // The undamaged text must be accepted first, or the refusals of its cuts would prove nothing.
  ASSERT_TRUE(save::analisar_layout(texto));
  // An assertion that fails in here leaves the lambda alone, so the remaining rounds still run.
  auto verificar = [](std::string_view t) {
    const auto l = save::analisar_layout(t);
    if (!l) {
      EXPECT_FALSE(l.error().empty());
      return;
    }
    ASSERT_TRUE(save::validar_layout(*l)) << t;
    // The damaged total decides this allocation. Validation has already held it to 16777216 bytes,
    // so a changed digit cannot ask for a huge buffer.
    const auto im = save::ImagemSave::nova(*l, engine::Bytes(l->total_bytes, 0));
    ASSERT_TRUE(im) << im.error();
    for (const save::BlocoLayout& b : l->blocos) EXPECT_TRUE(im->bloco(b.simbolo)) << t;
  };
  // The loop ends one short of the full text, so each cut lacks at least the closing brace; n = 0
  // covers empty input.
  for (std::size_t n = 0; n < texto.size(); ++n) {
    ASSERT_FALSE(save::analisar_layout(std::string_view(texto).substr(0, n))) << n;
  }
  // The standard fixes the output of mt19937 for a seed, so a failing round can be repeated.
  std::mt19937 g(7);
  for (int rodada = 0; rodada < 2000; ++rodada) {
    std::string t = texto;
    // One to four bytes are drawn, but a draw may hit the same place twice or write the byte
    // already there. The text can therefore stay valid, which is why verificar accepts both
    // outcomes.
    const int trocas = 1 + static_cast<int>(g() % 4);
    // The right side of an assignment is evaluated first since C++17, so the new byte is drawn
    // before its position. Splitting this statement in the other order would change the texts the
    // seed yields.
    for (int k = 0; k < trocas; ++k) t[g() % t.size()] = static_cast<char>(g() % 256);
    verificar(t);
  }
}

}  // namespace
