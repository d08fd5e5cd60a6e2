// The experimental game's tables: the shipped file, the readers on hand-written JSON, the checks
// in their order with their messages, and the strict loader.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "recursos/json.hpp"
#include "rules/experimental/tabelas.hpp"

namespace {

namespace ex = engine::rules::experimental;
using engine::json::Json;

// A text that fails to parse marks the test as failed but does not stop it: the caller gets a
// default Json and goes on. The error is streamed only when the check fails, so a good result is
// never asked for one.
Json analisado(std::string_view texto) {
  auto v = engine::json::analisar(texto);
  EXPECT_TRUE(v.has_value()) << v.error();
  return v ? *v : Json();
}

// Parses the text anew on each call, so a case can change its own tree without touching another's.
Json distribuido() {
  return analisado(fixture::dado_distribuido("experimental.json"));
}

// The shipped file with the given members of `regras` replaced.
Json regras_com(std::vector<std::pair<std::string, Json>> campos) {
  Json j = distribuido();
  // The list is taken by value, so each replacement can be moved into the tree instead of copied.
  for (auto& [nome, valor] : campos) j["regras"][nome] = std::move(valor);
  return j;
}

// Takes text through the whole path: it is stored as experimental.json in a fresh installation,
// the hub is built over it and the strict loader reads it. Text instead of a tree lets a caller
// pass a repeated key.
engine::Resultado<ex::TabelasExperimental> carregado(std::string_view texto) {
  fixture::Instalacao inst;
  inst.dado("experimental.json", texto);
  auto hub = inst.recursos();
  // ASSERT_ macros need a function returning void, so this check only records the failure and the
  // next line returns early.
  EXPECT_TRUE(hub.has_value()) << hub.error();
  if (!hub) return engine::falha("no hub");
  return ex::carregar_tabelas(*hub);
}

// These three messages are compared whole, so a change of wording in the loader must be repeated
// here. The seven draw counts share this one.
constexpr std::string_view SORTEIO_ZERO =
    "experimental.json: sorteio with n = 0 (SRand1(0) divides by zero)";
constexpr std::string_view MURO = "experimental.json: muro > muro_ultimo";
constexpr std::string_view TETO =
    "experimental.json: inseticida_vezes and comida_espalhar_vezes must be at most 4096";

TEST(TabelasExperimental, ArquivoDistribuidoCarregaComOsCodigosEmUso) {
  auto t = carregado(fixture::dado_distribuido("experimental.json"));
  ASSERT_TRUE(t.has_value()) << t.error();
  const ex::RegrasExperimental& r = t->regras;
  EXPECT_EQ(r.pedrinha, 81);
  // With the base at 81 this holds only for a draw count of 3, which makes 83 the highest pebble
  // code.
  EXPECT_EQ(r.pedrinha + r.pedrinha_sorteio - 1, 83);
  EXPECT_EQ(r.comida_superficie, 72);
  EXPECT_EQ(r.comida_ninho, 16);
  EXPECT_EQ(r.comida_somar_ate, 3);
  // A joined tile outside the wall range would no longer count as a wall for its neighbours, as
  // the joining test that maps a pattern to 50 shows.
  for (const std::uint8_t tile : t->conexao_muro) {
    EXPECT_GE(tile, r.muro);
    EXPECT_LE(tile, r.muro_ultimo);
  }
}

// Each row changes only the members it names, so the outcome comes from them. Rows with two faults
// fix the order of the checks: zero draws first, then the wall range, then the cap of 4096.
TEST(TabelasExperimental, ChecagensNaOrdemEComSuasMensagens) {
  struct Caso {
    const char* nome;
    Json arquivo;
    std::string_view erro;  // empty: loads; "read": a reading error
  };
  // Values sit on both sides of each limit. 4096 loads and 4097 meets the cap; 4294967295 still
  // fits 32 bits and so reaches the cap check, while 4294967296 already fails in reading. Equal
  // wall bounds load, since only a first code above the last is refused.
  const Caso casos[] = {
      {"espalhar_lado 0", regras_com({{"espalhar_lado", 0}}), SORTEIO_ZERO},
      {"espalhar_lado 1", regras_com({{"espalhar_lado", 1}}), ""},
      {"pedrinha_sorteio 0", regras_com({{"pedrinha_sorteio", 0}}), SORTEIO_ZERO},
      {"apagar_chao_sorteio 0", regras_com({{"apagar_chao_sorteio", 0}}), SORTEIO_ZERO},
      {"som_pedra_sorteio 0", regras_com({{"som_pedra_sorteio", 0}}), SORTEIO_ZERO},
      {"comida_tirar_sorteio 0", regras_com({{"comida_tirar_sorteio", 0}}), SORTEIO_ZERO},
      {"inseticida_som_sorteio 0", regras_com({{"inseticida_som_sorteio", 0}}), SORTEIO_ZERO},
      {"formiga_tipo_sorteio 0", regras_com({{"formiga_tipo_sorteio", 0}}), SORTEIO_ZERO},
      {"muro 10 > 9", regras_com({{"muro", 10}, {"muro_ultimo", 9}}), MURO},
      {"muro = muro_ultimo", regras_com({{"muro", 10}, {"muro_ultimo", 10}}), ""},
      {"both: only the first", regras_com({{"muro", 10}, {"muro_ultimo", 9}, {"espalhar_lado", 0}}),
       SORTEIO_ZERO},
      {"inseticida_vezes 4096", regras_com({{"inseticida_vezes", 4096}}), ""},
      {"inseticida_vezes 4097", regras_com({{"inseticida_vezes", 4097}}), TETO},
      {"comida_espalhar_vezes 4097", regras_com({{"comida_espalhar_vezes", 4097}}), TETO},
      {"comida_espalhar_vezes u32 max", regras_com({{"comida_espalhar_vezes", 4294967295u}}), TETO},
      {"cap after muro", regras_com({{"inseticida_vezes", 4097}, {"muro", 10}, {"muro_ultimo", 9}}),
       MURO},
      {"inseticida_vezes above u32", regras_com({{"inseticida_vezes", 4294967296u}}), "read"},
      {"espalhar_lado -1", regras_com({{"espalhar_lado", -1}}), "read"},
      {"muro fraction", regras_com({{"muro", 9.5}}), "read"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    auto t = carregado(c.arquivo.dump());
    if (c.erro.empty()) {
      EXPECT_TRUE(t.has_value()) << t.error();
    } else if (c.erro == "read") {
      // Stops the whole test, later rows included, because asking a successful result for its
      // error is not valid.
      ASSERT_FALSE(t.has_value());
      EXPECT_NE(t.error().find("experimental.json: "), std::string::npos) << t.error();
      // The checks' messages carry the same file prefix, so the prefix alone would not prove a
      // reading error. Ruling out all three does.
      EXPECT_NE(t.error(), SORTEIO_ZERO);
      EXPECT_NE(t.error(), MURO);
      EXPECT_NE(t.error(), TETO);
    } else {
      ASSERT_FALSE(t.has_value());
      EXPECT_EQ(t.error(), c.erro);
    }
  }
}

TEST(TabelasExperimental, ErrosDeLeituraPeloCarregador) {
  struct Caso {
    const char* nome;
    Json arquivo;
    std::string_view trecho;  // part of the message
  };
  // One element short of the 44 that the array form of `regras` needs.
  Json regras43 = Json::array();
  for (int i = 0; i < 43; ++i) regras43.push_back(1);
  Json sem_exame = distribuido();
  sem_exame.erase("exame");
  Json exame_curto = distribuido();
  exame_curto["exame"] = Json::array({1, 2, 3});
  Json conexao15 = distribuido();
  // Index 15 is the last of the 16 join tiles, so this leaves 15; the next case appends a
  // seventeenth.
  conexao15["conexao_muro"].erase(15);
  Json conexao17 = distribuido();
  conexao17["conexao_muro"].push_back(1);
  Json subopcoes9 = distribuido();
  // The shipped list has 8 entries, one for each tool from 0 to 7.
  subopcoes9["subopcoes_iniciais"].push_back(0);
  Json sons_fora = distribuido();
  // One above 65535, the largest 16-bit value.
  sons_fora["sons"]["muro"] = 65536;
  const Caso casos[] = {
      {"no exame", sem_exame, "exame"},
      {"exame of 3", exame_curto, "struct ListasExame with 4 elements"},
      {"conexao_muro of 15", conexao15, "invalid length 15"},
      {"conexao_muro of 17", conexao17, "invalid length 17"},
      {"subopcoes_iniciais of 9", subopcoes9, "invalid length 9"},
      {"a sound above u16", sons_fora, "65536"},
  };
  {
    Json j = distribuido();
    j["regras"] = regras43;
    auto t = carregado(j.dump());
    ASSERT_FALSE(t.has_value());
    EXPECT_NE(t.error().find("experimental.json: "), std::string::npos) << t.error();
    EXPECT_NE(t.error().find("struct RegrasExperimental with 44 elements"), std::string::npos)
        << t.error();
  }
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    auto t = carregado(c.arquivo.dump());
    ASSERT_FALSE(t.has_value());
    EXPECT_NE(t.error().find("experimental.json: "), std::string::npos) << t.error();
    EXPECT_NE(t.error().find(c.trecho), std::string::npos) << t.error();
  }
}

TEST(TabelasExperimental, ChaveRepetidaRecusadaMasModMescla) {
  std::string texto = fixture::dado_distribuido("experimental.json");
  // Must match the shipped text exactly, spacing and value included. If either changes, the
  // assertion below stops the test before the insertion.
  const std::string alvo = "\"muro_ultimo\": 111,";
  const auto p = texto.find(alvo);
  ASSERT_NE(p, std::string::npos);
  // The repeat is made in the text because assigning to a parsed tree would replace the member.
  // Going in after the comma keeps the JSON well formed.
  texto.insert(p + alvo.size(), " \"muro_ultimo\": 110,");
  auto t = carregado(texto);
  ASSERT_FALSE(t.has_value());
  EXPECT_NE(t.error().find("experimental.json: duplicate field `muro_ultimo`"), std::string::npos)
      << t.error();

  // A mod's copy over the base is a merge, not a repeat.
  fixture::Instalacao inst;
  inst.dado("experimental.json", fixture::dado_distribuido("experimental.json"));
  // Alone, this file would fail for its missing members, such as `exame`, so loading at all shows
  // that the base was kept beneath it.
  inst.mod("m").dado("experimental.json", R"({"regras": {"espalhar_lado": 1}})");
  auto hub = inst.recursos();
  ASSERT_TRUE(hub.has_value()) << hub.error();
  auto m = ex::carregar_tabelas(*hub);
  ASSERT_TRUE(m.has_value()) << m.error();
  EXPECT_EQ(m->regras.espalhar_lado, 1);
}

TEST(TabelasExperimental, SemArquivoOErroDoCarregador) {
  fixture::Instalacao inst;
  auto hub = inst.recursos();
  ASSERT_TRUE(hub.has_value()) << hub.error();
  auto t = ex::carregar_tabelas(*hub);
  ASSERT_FALSE(t.has_value());
  // The expected text comes from the hub itself, so the test requires the error to be passed on
  // unchanged without fixing its wording.
  EXPECT_EQ(t.error(), hub->carregar_json("experimental.json").error());
}

TEST(TabelasExperimental, LeitoresDosRegistros) {
  // The array form of the root reads like the object form.
  const Json objeto = distribuido();
  Json lista = Json::array();
  // The array form is read by position, so these names must stay in the order the reader expects.
  for (const char* k :
       {"conexao_muro", "subopcoes_iniciais", "regras", "sons", "musicas", "mensagens", "exame"})
    lista.push_back(objeto[k]);
  auto a = ex::TabelasExperimental::ler_json(lista);
  auto o = ex::TabelasExperimental::ler_json(objeto);
  ASSERT_TRUE(a.has_value()) << a.error();
  ASSERT_TRUE(o.has_value()) << o.error();
  EXPECT_EQ(*a, *o);

  // Eleven different values let each number tell its position: the second is 2 and the last is 11.
  auto s = ex::SonsExperimental::ler_json(analisado("[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]"));
  ASSERT_TRUE(s.has_value()) << s.error();
  EXPECT_EQ(s->para_experimental, 2);
  EXPECT_EQ(s->muro, 11);
  // The members come in reverse order with an unknown key added. The result is still 1, 2, 3, 4,
  // so the object form goes by name and ignores `_x`.
  auto l = ex::ListasExame::ler_json(
      analisado(R"({"cargas": 4, "modos": 3, "grupos": 2, "estagios": 1, "_x": 9})"));
  ASSERT_TRUE(l.has_value()) << l.error();
  EXPECT_EQ(*l, (ex::ListasExame{1, 2, 3, 4}));
  auto m = ex::MensagensExperimental::ler_json(analisado("[7, 0, 1]"));
  ASSERT_TRUE(m.has_value()) << m.error();
  EXPECT_EQ(m->sem_lugar_para_buraco, 1);

  struct Erro {
    engine::Resultado<void> resultado;
    std::string_view trecho;
  };
  // The readers return different types, so the value is dropped to let one table hold them all. A
  // success stays a success and fails the loop's first assertion. The message is passed as an
  // argument, so braces in it are not taken as a format.
  auto so_erro = [](const auto& r) -> engine::Resultado<void> {
    if (r) return {};
    return engine::falha("{}", r.error());
  };
  // An array of the wrong length is reported by the expected element count, whereas an empty
  // object names the missing member.
  const Erro erros[] = {
      {so_erro(ex::TabelasExperimental::ler_json(analisado("[]"))),
       "struct TabelasExperimental with 7 elements"},
      {so_erro(ex::TabelasExperimental::ler_json(analisado("7"))), "struct TabelasExperimental"},
      {so_erro(ex::SonsExperimental::ler_json(analisado("[1, 2, 3]"))),
       "struct SonsExperimental with 11 elements"},
      {so_erro(ex::MusicasExperimental::ler_json(analisado("[]"))),
       "struct MusicasExperimental with 1 element"},
      {so_erro(ex::MensagensExperimental::ler_json(analisado("[1]"))),
       "struct MensagensExperimental with 3 elements"},
      {so_erro(ex::ListasExame::ler_json(analisado("\"x\""))), "struct ListasExame"},
      {so_erro(ex::RegrasExperimental::ler_json(analisado("[]"))),
       "struct RegrasExperimental with 44 elements"},
      {so_erro(ex::MusicasExperimental::ler_json(analisado("{}"))), "comecar_jogo"},
  };
  for (const auto& e : erros) {
    SCOPED_TRACE(e.trecho);
    ASSERT_FALSE(e.resultado.has_value());
    EXPECT_NE(e.resultado.error().find(e.trecho), std::string::npos) << e.resultado.error();
  }
}

}  // namespace
