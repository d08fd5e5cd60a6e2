// The yard tables: the shipped file over the shared direction tables, the loader's refusals, the
// checks in their order with their messages, the records' readers in both forms, and the rules
// bundle loading them first.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/passos.hpp"
#include "recursos/recursos.hpp"
#include "rules/quintal/tabelas.hpp"
#include "rules/regras.hpp"

namespace {

namespace qu = engine::rules::quintal;
using engine::json::Json;
using qu::TabelasQuintal;

// A parse failure is recorded without stopping the test, because the fatal ASSERT macros need a
// void function. The caller then goes on with a default Json.
Json analisado(std::string_view texto) {
  auto v = engine::json::analisar(texto);
  EXPECT_TRUE(v.has_value()) << v.error();
  return v ? *v : Json();
}

Json quintal_distribuido() {
  return analisado(fixture::dado_distribuido("quintal.json"));
}

Json comum_distribuido() {
  return analisado(fixture::dado_distribuido("comum.json"));
}

// An installation with the given quintal.json and comum.json.
engine::Resultado<TabelasQuintal> carregar(const Json& quintal, const Json& comum) {
  // Every load goes through a fresh installation holding just these two files, so edits made for
  // one case cannot reach the next. Going through files also exercises the loader's merge and its
  // checks, which a direct call to ler_json would skip.
  fixture::Instalacao inst;
  inst.dado("comum.json", comum.dump());
  inst.dado("quintal.json", quintal.dump());
  auto hub = inst.recursos();
  // A failure to open the resources is handed on as the load's own error, so it shows up in the
  // caller's comparison of t.error().
  if (!hub) return engine::falha(std::move(hub.error()));
  return qu::carregar_tabelas(*hub);
}

// With the shipped comum.json held constant, a refusal seen through this overload can be put down
// to the change made in quintal.json.
engine::Resultado<TabelasQuintal> carregar(const Json& quintal) {
  return carregar(quintal, comum_distribuido());
}

// The tests compare the whole of the captured stderr with this text, so the leading tab, the final
// newline and the absence of any second line all count.
std::string aviso(std::string_view chave) {
  return fmt::format(
      "\twarning: quintal.json has \"{0}\", which since mod API 0.20 lives in comum.json "
      "(\"{0}\"); the copy applies to this part only\n",
      chave);
}

TEST(TabelasQuintal, ArquivoDistribuidoCarregaEPassaNasVerificacoes) {
  // The capture has to start before the load and be closed by GetCapturedStderr before the fatal
  // assertion below. An early return with the capture still open would break the next test that
  // starts one.
  testing::internal::CaptureStderr();
  auto t = carregar(quintal_distribuido());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(t.has_value()) << t.error();
  // The direction tables come from comum.json.
  EXPECT_EQ(t->dx8, (std::array<std::int8_t, 8>{0, 1, 1, 1, 0, -1, -1, -1}));
  // Entry k of dx8 pairs with entry k of dy8. Entry 0 is (0, -1), entry 1 is (1, -1) and entry 2
  // is (1, 0), so opposite directions lie 4 apart: entry 4 is (0, 1). Reordering one table without
  // the other would bend every direction.
  EXPECT_EQ(t->dy8, (std::array<std::int8_t, 8>{-1, -1, 0, 1, 1, 1, 0, -1}));
  // The successor check below uses the literal 30 as the end of the timed nodes, so a change in
  // this count has to be carried over to it.
  EXPECT_EQ(t->casa.duracao.size(), 30u);
  EXPECT_TRUE(t->botao_revoada.has_value());
  // The rule key starts at 0 and nothing sets it: a key of 0 would bring rain and cat at once.
  EXPECT_NE(t->regras.chuva_tecla, 0);
  EXPECT_NE(t->regras.gato_tecla, 0);
  // Every successor of a timed node is a timed node with a script, a fixed node, or the lawn.
  for (const auto& lista : t->casa.proximo)
    for (std::size_t n = 0; n < t->casa.duracao.size(); ++n) {
      // Indexing by the size of duracao stays in range because the load has already refused any
      // successor list shorter than that.
      const std::uint8_t p = lista[n];
      // Numbers from 30 to 37 are valid only if a fixed node carries them. A successor of 12
      // passes at once and 38 passes as the lawn, but 33 needs an entry in nos_fixos whose no is
      // 33.
      bool fixo = false;
      for (const auto& f : t->casa.nos_fixos) fixo = fixo || f.no == p;
      // The braces turn the byte into an int; streamed as a std::uint8_t it would print as a
      // character.
      EXPECT_TRUE(p < 30 || fixo || p >= 38) << "node " << n << " goes to " << int{p};
    }
  // The new game's boy stands where his first route node starts.
  const auto& r0 = t->casa.roteiros.at(0);
  // The script is taken by its place in the list, not by its node number, so the number is
  // confirmed before its first point is compared with the starting position.
  EXPECT_EQ(r0.no, 0);
  EXPECT_EQ(t->valores_iniciais.menino_x, r0.x[0]);
  EXPECT_EQ(t->valores_iniciais.menino_y, r0.y[0]);
}

// The shared tables: an own copy wins with one warning per load; a missing one names both files.
TEST(TabelasQuintal, TabelasComuns) {
  Json proprio = quintal_distribuido();
  // The shared table starts with 0, so an own copy made of ones can be told apart by its first
  // entry alone.
  proprio["dx8"] = {1, 1, 1, 1, 1, 1, 1, 1};
  Json comum_sem_dx8 = comum_distribuido();
  // Taking dx8 out of comum.json as well shows that the own copy is enough by itself and that the
  // shared table is not demanded when it is there.
  comum_sem_dx8.erase("dx8");
  // The second round must give the same warning again. A warning remembered for the life of the
  // process would pass the first round and fail the second.
  for (int carga = 0; carga < 2; ++carga) {
    testing::internal::CaptureStderr();
    auto t = carregar(proprio, comum_sem_dx8);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), aviso("dx8"));
    ASSERT_TRUE(t.has_value()) << t.error();
    EXPECT_EQ(t->dx8[0], 1);
    // Overriding dx8 leaves dy8 alone: it still comes from comum.json, where its first entry is
    // -1.
    EXPECT_EQ(t->dy8[0], -1);
  }

  // This copy is left unchanged, since the shipped quintal.json has no dy8 of its own. Removing it
  // from comum.json is enough to leave the table nowhere.
  Json sem_dy8 = quintal_distribuido();
  Json comum_sem_dy8 = comum_distribuido();
  comum_sem_dy8.erase("dy8");
  auto t = carregar(sem_dy8, comum_sem_dy8);
  ASSERT_FALSE(t.has_value());
  EXPECT_EQ(t.error(), R"(comum.json: missing table "dy8" (used by quintal.json))");
}

TEST(TabelasQuintal, RecusasDoCarregador) {
  struct Caso {
    const char* nome;
    // Each case builds its own document from the shipped one when it is called, so the cases do
    // not depend on their order.
    std::function<Json()> quintal;
    std::string mensagem;
  };
  const Caso casos[] = {
      {"array root",
       [] {
         // Even the valid record in its array form.
         Json a = Json::array();
         const Json o = quintal_distribuido();
         for (const char* k :
              {"menino", "cachorro", "casa", "colonias", "regras", "valores_iniciais", "mensagens",
               "sons", "botao_revoada", "conselhos"})
           a.push_back(o[k]);
         // The record reader accepts a root in list form, as RaizEmListaNoLeitor shows. The
         // refusal here is therefore the loader's own rule that the file must be an object.
         return a;
       },
       "quintal.json: expected a JSON object"},
      {"no conselhos",
       [] {
         Json o = quintal_distribuido();
         o.erase("conselhos");
         return o;
       },
       "quintal.json: missing field `conselhos`"},
      {"botao_revoada false",
       [] {
         Json o = quintal_distribuido();
         // The button may be null or left out, but false is neither, so it is read as a record and
         // refused for its type.
         o["botao_revoada"] = false;
         return o;
       },
       "quintal.json: invalid type: boolean `false`, expected struct BotaoRevoada"},
      {"sons null",
       [] {
         Json o = quintal_distribuido();
         // A default for a missing key does not extend to null: leaving sons out loads, as
         // BotaoESonsAusentes shows, while an explicit null is a type error.
         o["sons"] = nullptr;
         return o;
       },
       "quintal.json: invalid type: null, expected struct SonsQuintal"},
  };
  for (const auto& c : casos) {
    auto t = carregar(c.quintal());
    ASSERT_FALSE(t.has_value()) << c.nome;
    EXPECT_EQ(t.error(), c.mensagem) << c.nome;
  }

  // Here quintal.json is missing altogether. The resources must still open, so that the failure
  // comes from carregar_tabelas.
  fixture::Instalacao sem;
  sem.dado("comum.json", fixture::dado_distribuido("comum.json"));
  auto hub = sem.recursos();
  ASSERT_TRUE(hub.has_value()) << hub.error();
  auto t = qu::carregar_tabelas(*hub);
  ASSERT_FALSE(t.has_value());
  // Comparing just the end of the message leaves open whatever text stands before the file name.
  EXPECT_TRUE(t.error().ends_with("quintal.json: data file not found")) << t.error();
}

// The optional and defaulted records: null or absent flight button, absent sounds.
TEST(TabelasQuintal, BotaoESonsAusentes) {
  for (const bool nulo : {true, false}) {
    Json o = quintal_distribuido();
    if (nulo)
      o["botao_revoada"] = nullptr;
    else
      o.erase("botao_revoada");
    o.erase("sons");
    auto t = carregar(o);
    ASSERT_TRUE(t.has_value()) << t.error();
    EXPECT_FALSE(t->botao_revoada.has_value());
    EXPECT_EQ(t->sons, qu::SonsQuintal{});
  }
}

// The array form of the root reads like the object (after the merge has put dx8 and dy8 in).
TEST(TabelasQuintal, RaizEmListaNoLeitor) {
  Json o = quintal_distribuido();
  // Calling the reader directly bypasses the loader's merge, so the two shared tables have to be
  // put in by hand or the record would lack them.
  o["dx8"] = comum_distribuido()["dx8"];
  o["dy8"] = comum_distribuido()["dy8"];
  auto por_chave = TabelasQuintal::ler_json(o);
  ASSERT_TRUE(por_chave.has_value()) << por_chave.error();
  Json a = Json::array();
  // A list carries no names, so this order has to follow the reader's field order exactly. Adding
  // a field to the record means adding its key here at the same position.
  for (const char* k : {"dx8", "dy8", "menino", "cachorro", "casa", "colonias", "regras",
                        "valores_iniciais", "mensagens", "sons", "botao_revoada", "conselhos"})
    a.push_back(o[k]);
  auto por_lista = TabelasQuintal::ler_json(a);
  ASSERT_TRUE(por_lista.has_value()) << por_lista.error();
  EXPECT_EQ(*por_lista, *por_chave);

  // Counting from dx8 at 0, position 10 is botao_revoada. In list form null is the way to say
  // there is no button, because dropping the element would shift conselhos into its place.
  a[10] = nullptr;
  auto sem_botao = TabelasQuintal::ler_json(a);
  ASSERT_TRUE(sem_botao.has_value()) << sem_botao.error();
  EXPECT_FALSE(sem_botao->botao_revoada.has_value());
  // Removing conselhos leaves 11 elements, and the reader refuses the short list by its length.
  // The message has no "quintal.json: " in front, since that prefix appears only when the file
  // goes through the loader.
  a.erase(a.size() - 1);
  auto curta = TabelasQuintal::ler_json(a);
  ASSERT_FALSE(curta.has_value());
  EXPECT_EQ(curta.error(), "invalid length 11, expected struct TabelasQuintal with 12 elements");
}

// A small valid record, changed one way per case.
TabelasQuintal valido() {
  TabelasQuintal t;
  t.casa.duracao = std::vector<std::uint8_t>(30, 2);
  // The middle list has 31 entries for 30 durations and still counts as valid, so the size check
  // is a minimum and not an equality.
  t.casa.proximo = {std::vector<std::uint8_t>(30, 0), std::vector<std::uint8_t>(31, 0),
                    std::vector<std::uint8_t>(30, 0)};
  // A duration of 2 needs three entries, 0 to 2, because a node is held for one tick more than its
  // duration. Removing any one entry makes the script too short, and node 29 is the last timed
  // one.
  t.casa.roteiros = {{.no = 29, .quadro = {0, 0, 0}, .x = {1, 2, 3}, .y = {1, 2, 3}}};
  t.casa.nos_fixos = {{.no = 30}, {.no = 38}};
  auto& r = t.regras;
  r.gato_chance = 4;
  r.chuva_chance_1 = r.chuva_chance_2 = 1;
  // The divisors sit at 1, their lowest accepted value, and inseticida_por_formiga at 100, its
  // highest, so the valid case also tests those limits.
  r.chuva_duracao_sorteio = r.latido_sorteio = r.colonia_chance_reproduzir = r.colonia_espalhar = 1;
  r.inseticida_por_formiga = 100;
  return t;
}

// Cases with two faults fix which check speaks first: proximo before gato_chance, scripts before
// fixed nodes, gato_chance before fixed nodes, fixed nodes before the divisors, and
// colonia_espalhar before inseticida_por_formiga. Moving a check changes the message a user sees
// and fails one of these cases.
TEST(TabelasQuintal, VerificacoesNaOrdem) {
  constexpr std::string_view PROXIMO =
      "quintal.json: casa.proximo must have 3 tables the size of casa.duracao";
  constexpr std::string_view GATO =
      "quintal.json: regras.gato_chance must be a power of 2 between 2 and 256";
  struct Caso {
    const char* nome;
    std::function<void(TabelasQuintal&)> mudar;
    std::string_view mensagem;  // empty: passes
  };
  const Caso casos[] = {
      {"valid", [](TabelasQuintal&) {}, ""},
      {"empty scripts and fixed nodes",
       [](TabelasQuintal& t) {
         t.casa.roteiros.clear();
         t.casa.nos_fixos.clear();
       },
       ""},
      {"two proximo lists, gato_chance bad too",
       [](TabelasQuintal& t) {
         t.casa.proximo.pop_back();
         t.regras.gato_chance = 3;
       },
       PROXIMO},
      {"four proximo lists", [](TabelasQuintal& t) { t.casa.proximo.push_back(t.casa.proximo[0]); },
       PROXIMO},
      {"one proximo list short", [](TabelasQuintal& t) { t.casa.proximo[2].pop_back(); }, PROXIMO},
      {"script of node 40 of 30",
       [](TabelasQuintal& t) {
         // Node 40 has no entry among the 30 durations, so there is no length to measure its
         // script against. It must be refused with the short-script message, without reading past
         // the end of duracao.
         t.casa.roteiros.push_back({.no = 40, .quadro = {0, 0, 0}, .x = {}, .y = {}});
       },
       "quintal.json: script of node 40 shorter than the duration"},
      {"x exactly the duration", [](TabelasQuintal& t) { t.casa.roteiros[0].x.pop_back(); },
       "quintal.json: script of node 29 shorter than the duration"},
      {"quadro short", [](TabelasQuintal& t) { t.casa.roteiros[0].quadro = {0}; },
       "quintal.json: script of node 29 shorter than the duration"},
      {"y short, a bad fixed node too",
       [](TabelasQuintal& t) {
         // This leaves two y values for a duration of 2, one fewer than needed, while quadro and x
         // keep their three. Each of the three lists is thus measured by itself.
         t.casa.roteiros[0].y.pop_back();
         t.casa.nos_fixos[0].no = 29;
       },
       "quintal.json: script of node 29 shorter than the duration"},
      {"gato_chance 2", [](TabelasQuintal& t) { t.regras.gato_chance = 2; }, ""},
      {"gato_chance 256", [](TabelasQuintal& t) { t.regras.gato_chance = 256; }, ""},
      {"gato_chance 0", [](TabelasQuintal& t) { t.regras.gato_chance = 0; }, GATO},
      {"gato_chance 1", [](TabelasQuintal& t) { t.regras.gato_chance = 1; }, GATO},
      {"gato_chance 3", [](TabelasQuintal& t) { t.regras.gato_chance = 3; }, GATO},
      {"gato_chance 100", [](TabelasQuintal& t) { t.regras.gato_chance = 100; }, GATO},
      {"gato_chance 512", [](TabelasQuintal& t) { t.regras.gato_chance = 512; }, GATO},
      {"gato_chance bad, fixed node 29 too",
       [](TabelasQuintal& t) {
         // 6 is even and within 2 to 256 but not a power of 2, so neither a parity test nor a
         // range test would be enough.
         t.regras.gato_chance = 6;
         t.casa.nos_fixos[0].no = 29;
       },
       GATO},
      {"fixed node 29", [](TabelasQuintal& t) { t.casa.nos_fixos[1].no = 29; },
       "quintal.json: fixed nodes start at 30"},
      {"fixed node 29, a divisor 0 too",
       [](TabelasQuintal& t) {
         t.casa.nos_fixos[1].no = 29;
         t.regras.chuva_chance_1 = 0;
       },
       "quintal.json: fixed nodes start at 30"},
      {"chuva_chance_1 0", [](TabelasQuintal& t) { t.regras.chuva_chance_1 = 0; },
       "quintal.json: regras.chuva_chance_1 must be at least 1"},
      {"chuva_chance_1 -1", [](TabelasQuintal& t) { t.regras.chuva_chance_1 = -1; },
       "quintal.json: regras.chuva_chance_1 must be at least 1"},
      {"chuva_chance_2 0", [](TabelasQuintal& t) { t.regras.chuva_chance_2 = 0; },
       "quintal.json: regras.chuva_chance_2 must be at least 1"},
      {"chuva_chance_2 -32768", [](TabelasQuintal& t) { t.regras.chuva_chance_2 = -32768; },
       "quintal.json: regras.chuva_chance_2 must be at least 1"},
      {"chuva_duracao_sorteio 0", [](TabelasQuintal& t) { t.regras.chuva_duracao_sorteio = 0; },
       "quintal.json: regras.chuva_duracao_sorteio must be at least 1"},
      {"latido_sorteio 0", [](TabelasQuintal& t) { t.regras.latido_sorteio = 0; },
       "quintal.json: regras.latido_sorteio must be at least 1"},
      {"colonia_chance_reproduzir 0",
       [](TabelasQuintal& t) { t.regras.colonia_chance_reproduzir = 0; },
       "quintal.json: regras.colonia_chance_reproduzir must be at least 1"},
      {"colonia_espalhar 0, inseticida too",
       [](TabelasQuintal& t) {
         t.regras.colonia_espalhar = 0;
         t.regras.inseticida_por_formiga = 101;
       },
       "quintal.json: regras.colonia_espalhar must be at least 1"},
      {"inseticida_por_formiga 101",
       [](TabelasQuintal& t) { t.regras.inseticida_por_formiga = 101; },
       "quintal.json: regras.inseticida_por_formiga must be at most 100"},
      {"inseticida_por_formiga negative",
       [](TabelasQuintal& t) { t.regras.inseticida_por_formiga = -5; }, ""},
  };
  for (const auto& c : casos) {
    TabelasQuintal t = valido();
    c.mudar(t);
    auto v = qu::validar_tabelas(t);
    if (c.mensagem.empty()) {
      // The error text is evaluated only when the expectation fails, so v.error() is not called on
      // a result that holds a value.
      EXPECT_TRUE(v.has_value()) << c.nome << ": " << v.error();
    } else {
      ASSERT_FALSE(v.has_value()) << c.nome;
      EXPECT_EQ(v.error(), c.mensagem) << c.nome;
    }
  }
}

// The checks run on load too, after a successful read.
TEST(TabelasQuintal, CarregarVerifica) {
  Json o = quintal_distribuido();
  // A zero is a well-formed number for this field, so the reader accepts it and only the later
  // check can refuse it.
  o["regras"]["latido_sorteio"] = 0;
  auto t = carregar(o);
  ASSERT_FALSE(t.has_value());
  EXPECT_EQ(t.error(), "quintal.json: regras.latido_sorteio must be at least 1");
}

// The records' readers, through the whole file: both forms, widths and lengths.
TEST(TabelasQuintal, Leitores) {
  struct Caso {
    const char* nome;
    std::function<void(Json&)> mudar;
    std::string mensagem;  // empty: loads
  };
  // A list that is too short is told the expected record and count, while one that is too long
  // gets "expected fewer elements in array". Whole-valued floats such as 7.0 are still refused as
  // integers. A number outside its field's width is refused instead of wrapped: 256 does not
  // become 0 in a u8.
  const Caso casos[] = {
      {"valores_iniciais of 10",
       [](Json& o) { o["valores_iniciais"] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}; },
       "quintal.json: invalid length 10, expected struct ValoresIniciais with 11 elements"},
      {"valores_iniciais of 12",
       [](Json& o) { o["valores_iniciais"] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}; },
       "quintal.json: invalid length 12, expected fewer elements in array"},
      {"derrota 7.0", [](Json& o) { o["mensagens"]["derrota"] = 7.0; },
       "quintal.json: invalid type: floating point `7.0`, expected u16"},
      {"vitoria -1", [](Json& o) { o["mensagens"]["vitoria"] = -1; },
       "quintal.json: invalid value: integer `-1`, expected u16"},
      {"menino_x 40000", [](Json& o) { o["valores_iniciais"]["menino_x"] = 40000; },
       "quintal.json: invalid value: integer `40000`, expected i16"},
      {"nova_vermelha 256", [](Json& o) { o["regras"]["nova_vermelha"] = 256; },
       "quintal.json: invalid value: integer `256`, expected u8"},
      {"mac_por_tick 2.0", [](Json& o) { o["regras"]["mac_por_tick"] = 2.0; },
       "quintal.json: invalid type: floating point `2.0`, expected i64"},
      {"chuva_tecla -1", [](Json& o) { o["regras"]["chuva_tecla"] = -1; }, ""},
      {"regras without casa_limite", [](Json& o) { o["regras"].erase("casa_limite"); },
       "quintal.json: missing field `casa_limite`"},
      {"regras of 23", [](Json& o) { o["regras"] = Json(std::vector<int>(23, 1)); },
       "quintal.json: invalid length 23, expected struct RegrasDados with 24 elements"},
      {"colonias vizinho_dx of 7",
       [](Json& o) { o["colonias"]["vizinho_dx"] = {0, 0, 0, 0, 0, 0, 0}; },
       "quintal.json: invalid length 7, expected fewer elements in array"},
      {"colonias a string", [](Json& o) { o["colonias"] = "x"; },
       R"(quintal.json: invalid type: string "x", expected struct TabColonias)"},
      {"menino passo_x of 3",
       [](Json& o) {
         o["menino"]["passo_x"] = {1, 1, 1};
       },
       "quintal.json: invalid length 3, expected an array of length 4"},
      {"dir_do_quadro 256", [](Json& o) { o["menino"]["dir_do_quadro"][0] = 256; },
       "quintal.json: invalid value: integer `256`, expected u8"},
      {"menino as 8 values",
       [](Json& o) {
         // Eight keys are copied and dir_do_quadro, the ninth field, is left out, so the list form
         // fails on its length before any default could matter.
         Json a = Json::array();
         for (const char* k : {"passo_x", "passo_y", "quadro_por_passo", "quadro_por_dir",
                               "corte_dx", "corte_dy", "vizinho_dx", "vizinho_dy"})
           a.push_back(o["menino"][k]);
         o["menino"] = a;
       },
       "quintal.json: invalid length 8, expected struct TabMenino with 9 elements"},
      {"cachorro passo_y of 4",
       [](Json& o) {
         o["cachorro"]["passo_y"] = {0, 0, 0, 0};
       },
       "quintal.json: invalid length 4, expected an array of length 6"},
      {"roteiro as 3 values",
       [](Json& o) { o["casa"]["roteiros"][1] = analisado("[1, [0], [0]]"); },
       "quintal.json: invalid length 3, expected struct Roteiro with 4 elements"},
      {"no_fixo chance -1", [](Json& o) { o["casa"]["nos_fixos"][0]["chance"] = -1; },
       "quintal.json: invalid value: integer `-1`, expected u8"},
      {"casa proximo a map", [](Json& o) { o["casa"]["proximo"] = Json::object(); },
       "quintal.json: invalid type: map, expected a sequence"},
      {"menino_casa_quando of two",
       [](Json& o) { o["sons"]["menino_casa_quando"] = analisado("[[0, 21]]"); },
       "quintal.json: invalid length 2, expected an array of length 3"},
      {"sons only [5, 6]", [](Json& o) { o["sons"] = analisado("[[5, 6]]"); }, ""},
      {"botao without som_erro", [](Json& o) { o["botao_revoada"].erase("som_erro"); }, ""},
      {"botao as 6 values",
       [](Json& o) {
         // Without its key som_erro may be missing, as the case above shows, but the list form has
         // to fill all 7 positions; six values are refused.
         Json a = Json::array();
         for (const char* k : {"contagem", "castas", "tipos_amarela", "som_erro", "faixa_armou",
                               "faixa_sem_reprodutores"})
           a.push_back(o["botao_revoada"][k]);
         o["botao_revoada"] = a;
       },
       "quintal.json: invalid length 6, expected struct BotaoRevoada with 7 elements"},
      {"castas 3, 4, 9",
       [](Json& o) {
         o["botao_revoada"]["castas"] = {3, 4, 9};
       },
       ""},
      {"underscore keys",
       [](Json& o) {
         // Keys that begin with an underscore are accepted both in a plain record and in a record
         // inside a list, which lets the data files carry notes.
         o["regras"]["_comentario"] = "x";
         o["casa"]["roteiros"][0]["_x"] = 1;
       },
       ""},
  };
  for (const auto& c : casos) {
    Json o = quintal_distribuido();
    c.mudar(o);
    auto t = carregar(o);
    if (c.mensagem.empty()) {
      EXPECT_TRUE(t.has_value()) << c.nome << ": " << t.error();
    } else {
      ASSERT_FALSE(t.has_value()) << c.nome;
      EXPECT_EQ(t.error(), c.mensagem) << c.nome;
    }
  }
}

// The record forms give the same values: the array of 24 rule numbers, the sounds' short array.
TEST(TabelasQuintal, FormasDosRegistros) {
  const Json o = quintal_distribuido();
  auto regras = qu::RegrasDados::ler_json(o["regras"]);
  ASSERT_TRUE(regras.has_value()) << regras.error();
  Json lista = Json::array();
  // The 24 keys stand in the reader's field order. Two swapped keys would make the comparison
  // below fail only if their shipped values differ, so a new rule must be placed here with care.
  for (const char* k : {"mac_por_tick",       "chuva_tecla",         "chuva_chance_1",
                        "chuva_chance_2",     "chuva_duracao_min",   "chuva_duracao_sorteio",
                        "msg_menino_duracao", "msg_menino_limite",   "gato_atraso",
                        "gato_atraso_fugiu",  "gato_chance",         "gato_tecla",
                        "passaro_atraso",     "passaro_atraso_saiu", "latido_atraso",
                        "latido_sorteio",     "colonia_teto",        "colonia_chance_reproduzir",
                        "colonia_espalhar",   "casa_limite",         "nova_vermelha",
                        "enxame_atraso_min",  "enxame_teto",         "inseticida_por_formiga"})
    lista.push_back(o["regras"][k]);
  auto em_lista = qu::RegrasDados::ler_json(lista);
  ASSERT_TRUE(em_lista.has_value()) << em_lista.error();
  EXPECT_EQ(*em_lista, *regras);

  // The outer list is the record and its first element is latidos. The positions left out take
  // their defaults, unlike RegrasDados, which refuses a list of 23.
  auto sons = qu::SonsQuintal::ler_json(analisado("[[5, 6]]"));
  ASSERT_TRUE(sons.has_value()) << sons.error();
  EXPECT_EQ(sons->latidos, (std::vector<std::uint16_t>{5, 6}));
  EXPECT_FALSE(sons->gato.has_value());
  // Inside the record a null gato means the same as no gato, and the other missing keys take their
  // defaults, so the result equals an empty SonsQuintal.
  auto nulo = qu::SonsQuintal::ler_json(analisado(R"({"gato": null})"));
  ASSERT_TRUE(nulo.has_value()) << nulo.error();
  EXPECT_EQ(*nulo, qu::SonsQuintal{});

  // List and object forms may be mixed in one sequence. The first script is complete and the
  // second has only its number, so the whole read fails and names quadro, the first field missing
  // after no.
  auto roteiros = qu::TabCasa::ler_roteiros(analisado(R"([[1, [2], [3], [4]], {"no": 5}])"));
  ASSERT_FALSE(roteiros.has_value());
  EXPECT_EQ(roteiros.error(), "missing field `quadro`");
  // The values are no, quadro, x, y, chance and proximo in that order. The frame is signed and
  // keeps -1, whereas a chance of -1 is refused in Leitores.
  auto fixos = qu::TabCasa::ler_nos_fixos(analisado("[[38, -1, 2, 3, 0, 38]]"));
  ASSERT_TRUE(fixos.has_value()) << fixos.error();
  EXPECT_EQ(fixos->at(0).quadro, -1);
}

// The rules bundle loads the yard tables before every other table, and checks them at once.
TEST(TabelasQuintal, RegrasCarregamPrimeiro) {
  fixture::Instalacao inst;
  inst.dado("comum.json", fixture::dado_distribuido("comum.json"));
  Json o = quintal_distribuido();
  // The value 3 reads well but fails the check, so this error can appear only if the checks run as
  // part of loading the yard tables.
  o["regras"]["gato_chance"] = 3;
  inst.dado("quintal.json", o.dump());
  // This file stands ready to be read too, with a bare number where regras is. Getting the error
  // about quintal.json shows that the yard tables are read and checked before it.
  inst.dado("superficie.json", R"({"regras": 1})");
  auto hub = inst.recursos();
  ASSERT_TRUE(hub.has_value()) << hub.error();
  auto r = engine::rules::regras::carregar(*hub);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(), "quintal.json: regras.gato_chance must be a power of 2 between 2 and 256");
}

}  // namespace
