/*
 * Checks the settings that link an object of the game to a help context, and the keys that ask for
 * help. Most documents are the shipped file with some top-level keys replaced, so each case states
 * only what it tests. A record that reads well is passed to `contexto_do_objeto`, which tries its
 * range rules in order and returns nothing when none applies. The other tests cover exact key
 * matching, the messages for refused values and loading through the hub with a mod.
 */
#include "core/ajuda/contexto.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ajuda/json.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"

namespace {

namespace ajuda = engine::core::ajuda;
using ajuda::ConfigAjudaContexto;
using engine::json::Json;

Json distribuido() {
  return Json::parse(fixture::dado_distribuido("ajuda_contexto.json"));
}

// The shipped file with the given top-level keys replaced.
Json substituido(const char* json) {
  // Whole values are replaced, not merged: a patch with `janelas` drops every shipped window, so
  // no shipped entry can answer in its place.
  Json j = distribuido();
  const Json novos = Json::parse(json);
  for (const auto& [chave, valor] : novos.items()) j[chave] = valor;
  return j;
}

// For patches that must be accepted. A refusal fails the test here and yields a default record, so
// the caller never reads a missing value.
ConfigAjudaContexto com(const char* json) {
  const Json j = substituido(json);
  auto c = ConfigAjudaContexto::ler_json(j);
  EXPECT_TRUE(c) << c.error();
  return c.value_or(ConfigAjudaContexto{});
}

TEST(ConfigAjudaContexto, ArquivoDistribuido) {
  auto c = ConfigAjudaContexto::ler_json(distribuido());
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->cursores.executavel, "DUDORUD.EXE");
  EXPECT_EQ(c->tecla_indice, (engine::core::ajuda_ui::Tecla{"F1", false}));
  EXPECT_EQ(c->janelas.at(12), 3072U);
  // Its contents key opens the contents of ajuda.json.
  EXPECT_EQ(c->contexto_indice,
            Json::parse(fixture::dado_distribuido("ajuda.json"))["contexto_indice"]);
  const std::uint16_t funcoes[] = {5, 0};
  EXPECT_EQ(ConfigAjudaContexto::contexto_do_objeto(*c, 304, funcoes), 768U + 5);
}

TEST(ConfigAjudaContexto, ContextoDoObjeto) {
  // The ranges overlap on purpose. 305 lies in the first two rules: the first returns it
  // unchanged, where the second would give 1305. 600 - 100 gives 500. Both ends count, so 1100 is
  // still a marker and 1101 is not.
  const auto c = com(R"({
    "objetos_proprios": [[256, 511]], "deslocados": [[[300, 310], 1000], [[600, 600], -100],
                                                     [[0, 0], -1]],
    "marcadores": [[1024, 1100]], "contexto_marcadores": 77,
    "botoes_usuario": [[2048, 2055]], "contexto_funcao": [10, 11, 12, 13],
    "janelas": {"5": 900, "8": 800}})");
  // One function code per user button, counted from 2048. Object 2048 takes code 3, and entry 3 of
  // `contexto_funcao` is 13; 2049 takes code 0, hence 10. Code 9 for 2050 is past the four
  // entries, and 2051 has no code at all. Windows go by the high byte: 0x0507 is window 5, so 900,
  // whatever the low byte.
  const std::vector<std::uint16_t> funcoes = {3, 0, 9};
  const struct {
    std::uint16_t objeto;
    std::optional<std::uint32_t> contexto;
  } casos[] = {
      {305, 305},                             // the first rule wins
      {600, 500},           {0, 0xFFFFFFFF},  // 32-bit wrap-around
      {1024, 77},           {1100, 77},
      {1101, std::nullopt}, {2048, 13},
      {2049, 10},           {2050, std::nullopt},  // a function code past contexto_funcao
      {2051, std::nullopt},                        // no such button; window 8 is not tried
      {0x0507, 900},        {0x0607, std::nullopt},
  };
  for (const auto& caso : casos) {
    EXPECT_EQ(ConfigAjudaContexto::contexto_do_objeto(c, caso.objeto, funcoes), caso.contexto)
        << caso.objeto;
  }
  // Empties every rule, so any answer would have to come from outside the tables. 0x0C01 is in the
  // list because its high byte is 12, a window the shipped file does have.
  const auto vazia = com(R"({"objetos_proprios": [], "deslocados": [], "marcadores": [],
                             "botoes_usuario": [], "janelas": {}})");
  for (const int objeto : {0, 305, 0x0C01, 0xFFFF})
    EXPECT_EQ(
        ConfigAjudaContexto::contexto_do_objeto(vazia, static_cast<std::uint16_t>(objeto), funcoes),
        std::nullopt);
}

TEST(ConfigAjudaContexto, Teclas) {
  using engine::core::ajuda_ui::Tecla;
  // Shift has to agree both ways: plain F1 refuses a press with Shift, and the other key requires
  // it. The second and fourth values of a press stand for other modifiers, and either one prevents
  // the match.
  const Tecla f1{"F1", false};
  const Tecla shift_f1{"F1", true};
  EXPECT_TRUE(f1.corresponde({"F1", false, false, false}));
  EXPECT_FALSE(f1.corresponde({"F1", false, true, false}));
  EXPECT_TRUE(shift_f1.corresponde({"F1", false, true, false}));
  EXPECT_FALSE(f1.corresponde({"f1", false, false, false}));  // exact names
  EXPECT_FALSE(f1.corresponde({"F1", true, false, false}));
  EXPECT_FALSE(shift_f1.corresponde({"F1", false, true, true}));
}

TEST(ConfigAjudaContexto, Recusas) {
  // Each patch breaks one rule of the shipped file. JSON keys are text, so window numbers are
  // parsed and limited to 65535, which rules out 70000; 3000000000 is past the i32 limit of
  // 2147483647.
  const struct {
    const char* patch;
    std::string mensagem;
  } casos[] = {
      {R"({"janelas": {"70000": 1}})", "invalid value: key `70000`, expected a u16 key in decimal"},
      {R"({"janelas": {"x": 1}})", "invalid value: key `x`, expected a u16 key in decimal"},
      {R"({"janelas": {"5": -1}})", "invalid value: integer `-1`, expected u32"},
      {R"({"deslocados": [[[1, 2], 3000000000]]})",
       "invalid value: integer `3000000000`, expected i32"},
      {R"({"marcadores": [[1, 2, 3]]})", "invalid length 3, expected fewer elements in array"},
      {R"({"tecla_indice": {"shift": true}})", "missing field `tecla`"},
      {R"({"botoes_ajuda": [{"objeto": "A"}]})", "missing field `contexto`"},
      {R"({"cursores": 5})", "invalid type: integer `5`, expected struct ConfigCursores"},
  };
  for (const auto& c : casos) {
    auto r = ConfigAjudaContexto::ler_json(substituido(c.patch));
    // An accepted patch gives an empty text here, which equals none of the expected messages.
    EXPECT_EQ(r ? std::string() : r.error(), c.mensagem) << c.patch;
  }
  auto vazio = ConfigAjudaContexto::ler_json(Json::object());
  EXPECT_EQ(vazio.error(), "missing field `faixa_mapa`");
  // The array form, with the defaults of its sub-records.
  auto lista = ConfigAjudaContexto::ler_json(Json::parse(R"([1, 15, ["E.EXE", "#1", []],
      [["AJUDA", 1]], [], {}, [], [], [], 0, [], [], 1, ["F1"], [], []])"));
  ASSERT_TRUE(lista) << lista.error();
  EXPECT_FALSE(lista->botoes_ajuda[0].licao);
  EXPECT_FALSE(lista->tecla_indice.shift);
}

TEST(ConfigAjudaContexto, CarregarPeloHub) {
  fixture::Instalacao inst;
  inst.dado("ajuda_contexto.json", fixture::dado_distribuido("ajuda_contexto.json"));
  // Only the merged table has the bad key, so the check must run after merging; the message then
  // names both the base file and the mod.
  inst.mod("m").dado("ajuda_contexto.json", R"({"janelas": {"99999": 1}})");
  inst.dado("repetida.json", R"({"faixa_mapa": 1, "faixa_mapa": 2})");
  auto hub = inst.recursos();
  ASSERT_TRUE(hub) << hub.error();
  auto r = ConfigAjudaContexto::carregar(*hub, "ajuda_contexto.json");
  // Must stop the test on failure, since `error()` may not be read from a successful result.
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), (inst.pasta_dados() / "ajuda_contexto.json").string() +
                           " (merged with the mods m): invalid value: key `99999`, expected a "
                           "u16 key in decimal");
  auto repetida = ConfigAjudaContexto::carregar(*hub, "repetida.json");
  ASSERT_FALSE(repetida);
  EXPECT_NE(repetida.error().find("duplicate field `faixa_mapa`"), std::string::npos);
}

}  // namespace
