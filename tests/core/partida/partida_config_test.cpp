// partida.json: the shipped file, the forms and defaults of each record, and every error.

#include "partida_config.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/json.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "recursos/recursos.hpp"

namespace {

using fixture::ler_texto;
using fixture::pasta_data;

namespace partida = engine::partida;
using engine::json::Json;
using partida::AcaoPartida;
using partida::ConfigPartida;

// Goes through the resource hub as the game does, so mods and missing files take part. A hub that
// cannot be built returns its own error, and the caller sees one kind of result for both failures.
engine::Resultado<ConfigPartida> carregar(const fixture::Instalacao& inst) {
  auto hub = inst.recursos();
  if (!hub) return engine::falha(std::move(hub.error()));
  return partida::carregar_config(*hub, "partida.json");
}

// A small valid file, every required key present.
Json base() {
  // Leaves out the optional keys ritmo_velocidades, sem_foco_velocidade and
  // botoes_usuario_quintal, so a test that adds nothing sees their defaults. Each call parses a
  // new value, and tests can change theirs freely.
  return Json::parse(R"({
    "relogio": {
      "intervalo_mensagem_ms": 55, "intervalo_sem_foco_ms": 110, "resolucao_timer_ms": 1,
      "voltas_por_periodo": [1, 2], "max_mensagens_por_avanco": 4,
      "redesenho_mapa_a_cada": [1], "redesenho_sem_foco_a_cada": 3
    },
    "teclas": [],
    "teclas_amarela": {"Backspace": 8},
    "teclas_clique": {"Space": "esquerdo", "Return": "direito"},
    "duplo_clique_teclado_ms": 400,
    "espera_clique_simples_tickcount": 6,
    "botoes_usuario": {"objetos": ["a", "b"], "funcoes": [3], "bitmap_selecionado": 1,
                       "bitmap_normal": 2},
    "marcadores": {"objetos": ["m"], "bitmap_posto": [100, 200], "som_vazio": 9}
  })");
}

// Writes the value into an installation of its own, so nothing from an earlier case can be merged
// in or found in its place.
engine::Resultado<ConfigPartida> carregar_valor(const Json& valor) {
  fixture::Instalacao inst;
  inst.dado("partida.json", valor.dump());
  return carregar(inst);
}

// For values that have to load. EXPECT_TRUE is used since the function returns a value, and
// r.error() is evaluated only when the check fails. A failure yields a default config, so the
// caller's remaining checks still run.
ConfigPartida carregar_ok(const Json& valor) {
  auto r = carregar_valor(valor);
  EXPECT_TRUE(r.has_value()) << r.error();
  return r ? *r : ConfigPartida{};
}

TEST(ConfigPartida, ArquivoDistribuido) {
  fixture::Instalacao inst;
  inst.dado("partida.json", ler_texto(pasta_data() / "partida.json"));
  auto r = carregar(inst);
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(r->teclas_amarela.at("Backspace"), 8);
  EXPECT_EQ(r->relogio.ritmo_velocidades.modo, partida::ModoRitmo::original);
  EXPECT_FALSE(r->botoes_usuario_quintal.has_value());
  // Every action has a key.
  for (int a = 0; a < 14; ++a) {
    EXPECT_TRUE(std::ranges::any_of(r->teclas, [a](const partida::AtalhoPartida& t) {
      return static_cast<int>(t.acao) == a;
    })) << a;
  }
}

TEST(ConfigPartida, ModSobreOArquivoENaoHaCopiaEmbutida) {
  fixture::Instalacao inst;
  inst.dado("partida.json", base().dump());
  // The mod names a single nested key. 20 replaces 55 while its neighbour keeps 110, so the merge
  // works key by key and does not replace the whole relogio object.
  inst.mod("m").dado("partida.json", R"({"relogio": {"intervalo_mensagem_ms": 20}})");
  auto r = carregar(inst);
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(r->relogio.intervalo_mensagem_ms, 20u);
  EXPECT_EQ(r->relogio.intervalo_sem_foco_ms, 110u);

  // With no partida.json in any folder the load has to fail. No default settings step in for the
  // missing file.
  fixture::Instalacao vazia;
  auto s = carregar(vazia);
  ASSERT_FALSE(s.has_value());
  EXPECT_TRUE(s.error().ends_with("partida.json: data file not found")) << s.error();
}

TEST(ConfigPartida, AtalhosEmObjetoEEmLista) {
  Json v = base();
  // Three ways to write a shortcut: an object with the flags left out, a full list of five
  // elements whose first flag is ctrl, and an object with only some flags. A flag that is left out
  // counts as false. The same key P appears twice with different ctrl values, and both entries are
  // kept in file order.
  v["teclas"] = Json::parse(R"([{"tecla": "P", "acao": "pausa"},
                                ["P", true, false, false, "salvar"],
                                {"tecla": "x", "alt": true, "shift": true, "acao": "janela_info"}])");
  const ConfigPartida c = carregar_ok(v);
  ASSERT_EQ(c.teclas.size(), 3u);
  EXPECT_EQ(c.teclas[0], (partida::AtalhoPartida{"P", false, false, false, AcaoPartida::pausa}));
  EXPECT_EQ(c.teclas[1], (partida::AtalhoPartida{"P", true, false, false, AcaoPartida::salvar}));
  EXPECT_EQ(c.teclas[2],
            (partida::AtalhoPartida{"x", false, true, true, AcaoPartida::janela_info}));
}

TEST(ConfigPartida, RelogioEPadroes) {
  {
    // None of the optional keys is present: the rhythm takes its default record, and the other two
    // stay empty instead of getting a value.
    const ConfigPartida c = carregar_ok(base());
    EXPECT_EQ(c.relogio.ritmo_velocidades, partida::RitmoVelocidades{});
    EXPECT_FALSE(c.relogio.sem_foco_velocidade.has_value());
    EXPECT_FALSE(c.botoes_usuario_quintal.has_value());
    EXPECT_EQ(c.marcadores.bitmap_posto, (std::array<std::uint16_t, 2>{100, 200}));
    EXPECT_EQ(c.botoes_usuario.funcoes, std::vector<std::uint16_t>{3});
  }
  // An empty object and an empty list are both valid and mean the same as leaving the key out.
  // RitmoVelocidades therefore has a default for each of its fields in either form.
  for (const char* vazio : {"{}", "[]"}) {
    Json v = base();
    v["relogio"]["ritmo_velocidades"] = Json::parse(vazio);
    EXPECT_EQ(carregar_ok(v).relogio.ritmo_velocidades, partida::RitmoVelocidades{}) << vazio;
  }
  {
    Json v = base();
    // A null multiplier is kept in place as an empty optional, so the positions after it do not
    // shift: 2.5 remains the third entry. The whole numbers 30 and 1 are accepted where a double
    // is wanted.
    v["relogio"]["ritmo_velocidades"] =
        Json::parse(R"({"modo": "proporcional", "ticks_por_segundo_normal": 30,
                        "multiplicadores": [1, null, 2.5]})");
    v["relogio"]["sem_foco_velocidade"] = -2;
    // An explicit null counts as absent for this key, the same as not writing it.
    v["botoes_usuario_quintal"] = nullptr;
    const ConfigPartida c = carregar_ok(v);
    const auto& r = c.relogio.ritmo_velocidades;
    EXPECT_EQ(r.modo, partida::ModoRitmo::proporcional);
    EXPECT_EQ(r.ticks_por_segundo_normal, 30.0);
    EXPECT_EQ(r.multiplicadores, (std::vector<std::optional<double>>{1.0, std::nullopt, 2.5}));
    EXPECT_EQ(c.relogio.sem_foco_velocidade, std::optional<std::int16_t>(-2));
    EXPECT_FALSE(c.botoes_usuario_quintal.has_value());
  }
  {
    // Array forms: ConfigRelogio without its two last fields; RitmoVelocidades cut short.
    Json v = base();
    // The eighth element is ritmo_velocidades, itself a list holding only modo, so its later
    // fields take their defaults. sem_foco_velocidade would be the ninth element and stays empty.
    // Lists may end early only where the fields that follow are optional.
    v["relogio"] = Json::parse(R"([55, 110, 1, [1], 4, [1], 3, ["proporcional"]])");
    // As a list the button record starts with objetos. An empty funcoes list is accepted.
    v["botoes_usuario_quintal"] = Json::parse(R"([["q"], [], 5, 6])");
    const ConfigPartida c = carregar_ok(v);
    EXPECT_EQ(c.relogio.ritmo_velocidades.modo, partida::ModoRitmo::proporcional);
    EXPECT_TRUE(c.relogio.ritmo_velocidades.multiplicadores.empty());
    EXPECT_FALSE(c.relogio.sem_foco_velocidade.has_value());
    ASSERT_TRUE(c.botoes_usuario_quintal.has_value());
    EXPECT_EQ(c.botoes_usuario_quintal->objetos, std::vector<std::string>{"q"});
  }
  {
    // Odd but readable values are kept for their users.
    Json v = base();
    // The loader checks types and number ranges, not sense. A zero interval, no laps at all, eight
    // markers and four functions for two buttons all load, so the code that uses them has to cope
    // with such values.
    v["relogio"]["intervalo_mensagem_ms"] = std::uint32_t{0};
    v["relogio"]["voltas_por_periodo"] = Json::array();
    v["marcadores"]["objetos"] = Json::parse(R"(["1","2","3","4","5","6","7","8"])");
    v["botoes_usuario"]["funcoes"] = Json::parse("[1, 2, 3, 4]");
    const ConfigPartida c = carregar_ok(v);
    EXPECT_EQ(c.relogio.intervalo_mensagem_ms, 0u);
    EXPECT_EQ(c.marcadores.objetos.size(), 8u);
  }
}

TEST(ConfigPartida, Erros) {
  struct Caso {
    const char* nome;
    // Receives the whole document by reference, which lets a case change one nested key or, as in
    // "raiz texto", replace the root itself.
    std::function<void(Json&)> mudar;
    std::string mensagem;  // after "partida.json: "
  };
  // The message lists the accepted names in their declared order. Adding, renaming or moving an
  // action means editing this text as well.
  const std::string acoes =
      "unknown variant `pause`, expected one of `pausa`, `velocidade_lenta`, "
      "`velocidade_normal`, `velocidade_rapida`, `velocidade_ultra`, `auto_track`, `salvar`, "
      "`salvar_como`, `carregar`, `janela_edicao`, `janela_comportamento`, `janela_castas`, "
      "`janela_historico`, `janela_info`";
  // Each case makes one change to a valid document, so the reported error can only come from that
  // change. The numbers lie just outside their types or have the wrong kind: 65536 is one above
  // the largest u16, -1 does not fit a u32, and 10.0 is refused for an integer field although it
  // is a whole number.
  const Caso casos[] = {
      {"sem botoes_usuario", [](Json& v) { v.erase("botoes_usuario"); },
       "missing field `botoes_usuario`"},
      {"sem relogio", [](Json& v) { v.erase("relogio"); }, "missing field `relogio`"},
      {"sem marcadores", [](Json& v) { v.erase("marcadores"); }, "missing field `marcadores`"},
      {"sem resolucao", [](Json& v) { v["relogio"].erase("resolucao_timer_ms"); },
       "missing field `resolucao_timer_ms`"},
      {"teclas_amarela 70000", [](Json& v) { v["teclas_amarela"]["J"] = 70000; },
       "invalid value: integer `70000`, expected u16"},
      {"bitmap u16 65536", [](Json& v) { v["botoes_usuario"]["bitmap_normal"] = 65536; },
       "invalid value: integer `65536`, expected u16"},
      {"u32 negativo", [](Json& v) { v["relogio"]["intervalo_sem_foco_ms"] = -1; },
       "invalid value: integer `-1`, expected u32"},
      {"u64 negativo", [](Json& v) { v["duplo_clique_teclado_ms"] = -5; },
       "invalid value: integer `-5`, expected u64"},
      {"resolucao 10.0", [](Json& v) { v["relogio"]["resolucao_timer_ms"] = 10.0; },
       "invalid type: floating point `10.0`, expected u32"},
      {"acao em ingles",
       [](Json& v) { v["teclas"] = Json::parse(R"([{"tecla": "P", "acao": "pause"}])"); }, acoes},
      {"atalho em lista sem acao", [](Json& v) { v["teclas"] = Json::parse(R"([["P"]])"); },
       "invalid length 1, expected struct AtalhoPartida with 5 elements"},
      {"atalho sem tecla", [](Json& v) { v["teclas"] = Json::parse(R"([{"acao": "pausa"}])"); },
       "missing field `tecla`"},
      {"botao de teclado", [](Json& v) { v["teclas_clique"]["Space"] = "meio"; },
       "unknown variant `meio`, expected `esquerdo` or `direito`"},
      {"modo de ritmo",
       [](Json& v) { v["relogio"]["ritmo_velocidades"] = Json::parse(R"({"modo": "rapido"})"); },
       "unknown variant `rapido`, expected `original` or `proporcional`"},
      {"bitmap_posto de tres",
       [](Json& v) {
         // Too many and too few elements give different messages: three say that fewer were
         // expected, while one, in the next case, names the needed length of 2.
         v["marcadores"]["bitmap_posto"] = {1, 2, 3};
       },
       "invalid length 3, expected fewer elements in array"},
      {"bitmap_posto de um", [](Json& v) { v["marcadores"]["bitmap_posto"] = {1}; },
       "invalid length 1, expected an array of length 2"},
      {"multiplicador texto",
       [](Json& v) {
         // Null is the only entry other than a number that the valid cases use in this list; text
         // is refused and not converted.
         v["relogio"]["ritmo_velocidades"] = Json::parse(R"({"multiplicadores": ["x"]})");
       },
       "invalid type: string \"x\", expected f64"},
      {"sem_foco_velocidade fora de i16",
       [](Json& v) { v["relogio"]["sem_foco_velocidade"] = 40000; },
       "invalid value: integer `40000`, expected i16"},
      {"ctrl texto",
       [](Json& v) {
         // A flag has to be a JSON boolean. Text is not read as one, whatever it says.
         v["teclas"] = Json::parse(R"([{"tecla": "P", "ctrl": "sim", "acao": "pausa"}])");
       },
       "invalid type: string \"sim\", expected a boolean"},
      {"teclas nao lista", [](Json& v) { v["teclas"] = 3; },
       "invalid type: integer `3`, expected a sequence"},
      {"raiz texto", [](Json& v) { v = "x"; },
       "invalid type: string \"x\", expected struct ConfigPartida"},
      {"relogio em lista longa",
       [](Json& v) { v["relogio"] = Json::parse(R"([55, 110, 1, [1], 4, [1], 3, [], null, 0])"); },
       "invalid length 10, expected fewer elements in array"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Starts again from the valid document for each case, so changes do not add up.
    Json v = base();
    c.mudar(v);
    fixture::Instalacao inst;
    inst.dado("partida.json", v.dump());
    auto r = carregar(inst);
    // Stops the test at the first case that loads by mistake, since r.error() may not be read on a
    // success.
    ASSERT_FALSE(r.has_value());
    // The loader describes the file by its path in the data folder.
    EXPECT_EQ(r.error(), (inst.pasta_dados() / "partida.json").string() + ": " + c.mensagem);
  }
}

}  // namespace
