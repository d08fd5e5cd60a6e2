// The generation tables: the sine object, the reader, the checks with their messages and order,
// loading through the hub with mods, and the built-in copy.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/embutido.hpp"
#include "base/json.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/senos.hpp"
#include "recursos/recursos.hpp"
#include "rules/casa.hpp"
#include "rules/comum/comum.hpp"
#include "rules/geracao/geracao.hpp"

namespace {

using fixture::ler_texto;
using fixture::pasta_data;

namespace geracao = engine::rules::geracao;
namespace casa = engine::rules::casa;
using engine::json::Json;
using geracao::TabelasGeracao;

// A failed load is reported with EXPECT, since ASSERT needs a function that returns void. The
// caller then goes on with default tables, so one failure here can bring further ones in the
// calling test.
TabelasGeracao embutidas() {
  auto t = geracao::tabelas_embutidas(fixture::bytes_senos());
  EXPECT_TRUE(t.has_value()) << t.error();
  return t ? *t : TabelasGeracao{};
}

TEST(GeracaoPalavras, PrimeiroByteAlto) {
  const engine::Bytes b{0x12, 0x34, 0xFF, 0x00};
  // Each pair is high byte first: 0x12, 0x34 becomes 0x12 × 256 + 0x34 = 0x1234.
  EXPECT_EQ(geracao::ler_palavras(b, 2), (std::vector<std::uint16_t>{0x1234, 0xFF00}));
  // A one-byte last piece has no low byte.
  const engine::Bytes impar{0x12, 0x34, 0xAB};
  EXPECT_EQ(geracao::ler_palavras(impar, 2), (std::vector<std::uint16_t>{0x1234, 0xAB00}));
  // Pieces of 3: the first two bytes of each make the word.
  const engine::Bytes tres{1, 2, 3, 4, 5, 6, 7};
  // Seven bytes in pieces of 3 leave the single byte 7 at the end, which still gives a word,
  // 0x0700. Bytes 3 and 6 are skipped.
  EXPECT_EQ(geracao::ler_palavras(tres, 3), (std::vector<std::uint16_t>{0x0102, 0x0405, 0x0700}));
  // A piece size of 0 gives no words, so callers get an empty list instead of an endless walk.
  EXPECT_TRUE(geracao::ler_palavras(b, 0).empty());
}

TEST(GeracaoSenos, ObjetoDoJogo) {
  auto s = geracao::senos_do_objeto(fixture::bytes_senos(6));  // longer objects are fine
  ASSERT_TRUE(s.has_value()) << s.error();
  // 64 words of two bytes use 128 bytes; whatever a longer object holds after them does not add
  // entries.
  ASSERT_EQ(s->size(), 64u);
  EXPECT_EQ((*s)[0], 0);
  // The 64 entries cover a quarter turn, so entry 32 is its middle. The product is about 23169.77
  // and the fraction is cut off, not rounded.
  EXPECT_EQ((*s)[32], 23169);  // sin(π/4) × 32767
  EXPECT_EQ((*s)[63], 32757);
  // One byte short of 64 words is already refused; the missing low byte is not filled with zero as
  // ler_palavras would do.
  auto curto = geracao::senos_do_objeto(engine::Bytes(127, 0));
  ASSERT_FALSE(curto.has_value());
  EXPECT_EQ(curto.error(), "object 9/1000 (sine) has 127 bytes, expected 128");
}

TEST(GeracaoEmbutidas, MesmoTextoELidas) {
  // The built-in copy must equal the data file byte for byte, so an edit to geracao.json has to
  // reach the embedded text too.
  EXPECT_EQ(engine::embutido::geracao_json, ler_texto(pasta_data() / "geracao.json"));
  const TabelasGeracao t = embutidas();
  // Entry k of dx8 and dy8 together form one step, and entry k + 4 is the opposite one: 1 is (1,
  // -1) and 5 is (-1, 1).
  EXPECT_EQ(t.dx8, (std::array<std::int8_t, 8>{0, 1, 1, 1, 0, -1, -1, -1}));
  EXPECT_EQ(t.dy8, (std::array<std::int8_t, 8>{-1, -1, 0, 1, 1, 1, 0, -1}));
  // Each value is the one at the same index in borda_formiga_leao plus 24, for example 1 + 24 = 25
  // and 7 + 24 = 31.
  EXPECT_EQ(t.borda_buraco, (std::array<std::uint8_t, 8>{25, 26, 28, 31, 30, 29, 27, 24}));
  EXPECT_EQ(t.borda_formiga_leao, (std::array<std::uint8_t, 8>{1, 2, 4, 7, 6, 5, 3, 0}));
  EXPECT_EQ(t.sow_tab, (std::array<std::uint8_t, 8>{114, 115, 113, 112, 114, 115, 113, 112}));
  EXPECT_EQ(t.casa, casa::TabelasCasa::padrao());
  // Rocks block ants (above 83) or are pebbles (81..83); neither counts as free ground.
  for (const auto* formas : {&t.pedras5, &t.pedras3})
    for (const auto& f : *formas)
      for (std::uint8_t c : f) EXPECT_TRUE(c == 0 || (c >= 81 && c <= 93)) << int{c};
}

TEST(GeracaoLeitura, FormasEErros) {
  const TabelasGeracao t = embutidas();
  // The object form is read by key, and a key the reader does not know, like "_nota", does not
  // make it fail.
  Json obj = {{"dx8", t.dx8},
              {"dy8", t.dy8},
              {"borda_buraco", t.borda_buraco},
              {"borda_formiga_leao", t.borda_formiga_leao},
              {"sow_tab", t.sow_tab},
              {"pedras5", t.pedras5},
              {"pedras3", t.pedras3},
              {"_nota", "ignored"}};
  auto lido = TabelasGeracao::ler_json(obj);
  ASSERT_TRUE(lido.has_value()) << lido.error();
  EXPECT_EQ(lido->pedras5, t.pedras5);
  // The sines come from the game object, so tables fresh from the JSON would still fail
  // validar_tabelas until they are filled in.
  EXPECT_TRUE(lido->senos.empty());  // not part of the file
  // The list form has no keys, so position alone says which table is which. Changing this order
  // would break files written as lists.
  const Json lista = Json::array(
      {t.dx8, t.dy8, t.borda_buraco, t.borda_formiga_leao, t.sow_tab, t.pedras5, t.pedras3});
  auto em_lista = TabelasGeracao::ler_json(lista);
  ASSERT_TRUE(em_lista.has_value()) << em_lista.error();
  EXPECT_EQ(em_lista->pedras3, t.pedras3);

  // Each bad input is a copy of the accepted object with one change, so that change alone explains
  // the refusal.
  Json sem = obj;
  sem.erase("pedras3");
  auto falta = TabelasGeracao::ler_json(sem);
  ASSERT_FALSE(falta.has_value());
  EXPECT_NE(falta.error().find("pedras3"), std::string::npos) << falta.error();
  Json grande = obj;
  // 256 is one above what a byte holds; it must be refused, not wrapped to 0.
  grande["sow_tab"][0] = 256;
  EXPECT_FALSE(TabelasGeracao::ler_json(grande).has_value());
  Json curto = obj;
  curto["dx8"] = {0, 1};
  EXPECT_FALSE(TabelasGeracao::ler_json(curto).has_value());
}

TEST(GeracaoValidacao, MensagensNaOrdem) {
  const TabelasGeracao boas = embutidas();
  // The unchanged tables must pass first, otherwise the failures below would prove nothing about
  // the changes.
  ASSERT_TRUE(geracao::validar_tabelas(boas).has_value());
  const std::string direcoes = "geracao.json: dx8/dy8 (and dx9/dy9) must be in \u22121..1";
  const std::string p5 = "pedras5 must have 6 shapes of 25 bytes";
  const std::string p3 = "pedras3 must have 6 shapes of 9 bytes";
  const std::string senos = "sine table must have 64 values";
  struct Caso {
    const char* nome;
    void (*mudar)(TabelasGeracao&);
    std::string mensagem;
  };
  const Caso casos[] = {
      {"dx8 2", [](TabelasGeracao& t) { t.dx8[3] = 2; }, direcoes},
      {"dy8 -2", [](TabelasGeracao& t) { t.dy8[7] = -2; }, direcoes},
      {"dx8 antes de pedras5",
       [](TabelasGeracao& t) {
         // Two faults at once show the order: the direction message wins, so directions are
         // checked before pedras5.
         t.dx8[0] = 5;
         t.pedras5.clear();
       },
       direcoes},
      {"pedras5 com 5 formas", [](TabelasGeracao& t) { t.pedras5.pop_back(); }, p5},
      {"pedras5 com 7 formas", [](TabelasGeracao& t) { t.pedras5.push_back(t.pedras5[0]); }, p5},
      {"pedras5 com 24 bytes", [](TabelasGeracao& t) { t.pedras5[2].pop_back(); }, p5},
      {"pedras5 antes de pedras3",
       [](TabelasGeracao& t) {
         // The first shape now has 26 bytes and pedras3 is empty; the pedras5 message must come
         // first.
         t.pedras5[0].push_back(1);
         t.pedras3.clear();
       },
       p5},
      {"pedras3 com 8 bytes", [](TabelasGeracao& t) { t.pedras3[5].pop_back(); }, p3},
      {"pedras3 com 5 formas", [](TabelasGeracao& t) { t.pedras3.pop_back(); }, p3},
      {"63 senos", [](TabelasGeracao& t) { t.senos.pop_back(); }, senos},
      {"sem senos", [](TabelasGeracao& t) { t.senos.clear(); }, senos},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TabelasGeracao t = boas;
    c.mudar(t);
    auto v = geracao::validar_tabelas(t);
    ASSERT_FALSE(v.has_value());
    EXPECT_EQ(v.error(), c.mensagem);
  }
}

// An installation with the shipped data files and a SHARED bank holding the sine object.
struct ComDados {
  fixture::Instalacao inst;

  // Passing std::nullopt leaves the sine object out, while the SHARED bank itself is still
  // written. A failure is then about the object and not the bank.
  explicit ComDados(std::optional<fixture::ObjetoBanco> senos = fixture::objeto_senos()) {
    // Loading needs all three: comum.json supplies tables that geracao.json uses, and casa.json
    // the house tables.
    for (const char* f : {"comum.json", "geracao.json", "casa.json"})
      inst.dado(f, ler_texto(pasta_data() / f));
    std::vector<fixture::ObjetoBanco> objetos;
    if (senos) objetos.push_back(*senos);
    inst.banco("SHARED", objetos);
  }

  // The hub is built anew on each call, so mods must be added to inst before calling. A hub error
  // is passed on as the result's own error.
  engine::Resultado<TabelasGeracao> carregar() const {
    auto hub = inst.recursos({"SHARED"});
    if (!hub) return engine::falha(std::move(hub.error()));
    return geracao::carregar_tabelas(*hub);
  }
};

TEST(GeracaoCarregar, ArquivosDistribuidosEMods) {
  {
    ComDados d;
    auto t = d.carregar();
    ASSERT_TRUE(t.has_value()) << t.error();
    EXPECT_EQ(*t, embutidas());
  }
  {
    // A mod's own sine object and a comum.json that changes sow_tab reach the tables.
    ComDados d;
    engine::Bytes senos = fixture::bytes_senos();
    // Bytes 2 and 3 form word 1, so 0x7F and 0xFF give senos[1] = 0x7FFF = 32767.
    senos[2] = 0x7F;
    senos[3] = 0xFF;
    d.inst.mod("m").objeto(9, 1000, senos).dado("comum.json", R"({"sow_tab": [1,2,3,4,5,6,7,8]})");
    auto t = d.carregar();
    ASSERT_TRUE(t.has_value()) << t.error();
    EXPECT_EQ(t->senos[1], 32767);
    EXPECT_EQ(t->sow_tab, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  }
}

TEST(GeracaoCarregar, Erros) {
  struct Caso {
    const char* nome;
    const char* arquivo;  // the mod's data file
    const char* texto;
    // A leading "/" means only the end of the error is compared, because the path before it
    // depends on where the installation was made.
    std::string mensagem;
  };
  // A mod file is normally merged over the shipped one, so a table it leaves out would still be
  // there. "_substituir" drops the shipped content, which is how sow_tab and patches come to be
  // missing.
  const Caso casos[] = {
      {"dx8 proprio com 2", "geracao.json", R"({"dx8": [0, 1, 1, 1, 0, -1, -1, 2]})",
       "geracao.json: dx8/dy8 (and dx9/dy9) must be in \u22121..1"},
      {"pedras3 com cinco formas", "geracao.json",
       R"({"pedras3": [[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],
                       [0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0]]})",
       "pedras3 must have 6 shapes of 9 bytes"},
      {"comum sem sow_tab", "comum.json", R"({"_substituir": true, "dx8": [0,0,0,0,0,0,0,0],
         "dy8": [0,0,0,0,0,0,0,0], "borda_buraco": [0,0,0,0,0,0,0,0],
         "borda_formiga_leao": [0,0,0,0,0,0,0,0]})",
       "comum.json: missing table \"sow_tab\" (used by geracao.json)"},
      {"casa sem patches", "casa.json", R"({"_substituir": true, "formas": {}, "rotinas": {}})",
       // casa.json's own message, after the path of the data folder's copy.
       "/casa.json (merged with the mods m): missing field `patches`"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    ComDados d;
    d.inst.mod("m").dado(c.arquivo, c.texto);
    testing::internal::CaptureStderr();
    auto t = d.carregar();
    // The capture has to end before the assertions, since a failed ASSERT leaves the function and
    // the next capture could not start. The text itself is not checked.
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(t.has_value());
    if (c.mensagem.starts_with("/"))
      EXPECT_TRUE(t.error().ends_with(c.mensagem)) << t.error();
    else
      EXPECT_EQ(t.error(), c.mensagem);
  }
}

TEST(GeracaoCarregar, ObjetoDosSenos) {
  {
    // The object is found but too short, so the length message of senos_do_objeto must come
    // through the loader unchanged.
    ComDados d(fixture::ObjetoBanco{.tipo = 9, .id = 1000, .dados = engine::Bytes(100, 1)});
    auto t = d.carregar();
    ASSERT_FALSE(t.has_value());
    EXPECT_EQ(t.error(), "object 9/1000 (sine) has 100 bytes, expected 128");
  }
  {
    ComDados d(std::nullopt);
    auto t = d.carregar();
    ASSERT_FALSE(t.has_value());
    // Only the object's id is required in the text; the rest of the wording is free.
    EXPECT_NE(t.error().find("1000"), std::string::npos) << t.error();
  }
}

}  // namespace
