// simulacao.json (reading rules, defaults, loading with mods, the speed delays), the bands of
// `tabelas_posicoes`, and the strip message's deadline and acceptance.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "recursos/recursos.hpp"
#include "rules/mensagem_faixa.hpp"
#include "rules/simulacao.hpp"

namespace {

using fixture::ler_texto;

namespace simulacao = engine::rules::simulacao;
namespace faixa = engine::rules::mensagem_faixa;
using engine::json::Json;
using faixa::MensagemFaixa;
using simulacao::ConfigSimulacao;
using simulacao::EstaticosIniciais;
using simulacao::FaixaTabela;
using simulacao::ValoresIniciais;

std::string texto_distribuido() {
  return fixture::dado_distribuido("simulacao.json");
}

// Bad JSON is recorded as a non-fatal failure and an empty Json goes back, so the caller runs on
// and may report a second error. The streamed v.error() is evaluated only when the expectation
// fails, so it is not read from a result that holds a value.
Json analisado(std::string_view texto) {
  auto v = engine::json::analisar(texto);
  EXPECT_TRUE(v.has_value()) << v.error();
  return v ? *v : Json();
}

// `inicial` in array form: its first 16 fields, with distinct values.
constexpr std::string_view INICIAL_16 =
    "[[1, 2, 3], [4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15], [16, 17, 18],"
    " [19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30], [-1, -2, -3, -4], 31, 32, 33, 34, 3, 35,"
    " 36, [1, 0, 1, 0, 1, 0], [1, 2, 3, 4, 5, 6, 7, 8, 9, 10], 79, 140]";

// A test installation whose data folder may hold a simulacao.json. Without an argument it gets the
// shipped text, and with nullopt the file is not written at all, which differs from writing an
// empty one. The installation stays reachable so that a test can add mods or ask for its folder.
struct ComDados {
  fixture::Instalacao inst;

  explicit ComDados(std::optional<std::string> texto = texto_distribuido()) {
    if (texto) inst.dado("simulacao.json", *texto);
  }

  // The resources are requested here and not in the constructor, so a mod added between
  // construction and this call takes part in the load. A failure to open them is passed on as the
  // result's own error.
  engine::Resultado<ConfigSimulacao> carregar() const {
    auto hub = inst.recursos();
    if (!hub) return engine::falha(std::move(hub.error()));
    return simulacao::carregar_config(*hub);
  }
};

// ---------------------------------------------------------------------------------------------
// simulacao.json

TEST(ConfigSimulacao, ArquivoDistribuidoIgualACopiaEmbutida) {
  auto c = ComDados().carregar();
  ASSERT_TRUE(c.has_value()) << c.error();
  // Ties the shipped file to the embedded defaults: a value changed in one must be changed in the
  // other too, or this comparison fails.
  EXPECT_EQ(*c, ConfigSimulacao::padrao());
  EXPECT_EQ(c->atrasos_velocidade.size(), 4u);
  EXPECT_EQ(c->inicial.estaticos, EstaticosIniciais{});
  // Caste and task levels are shares of 65535.
  for (const auto& niveis : {c->inicial.castas, c->inicial.tarefas}) {
    // The 16-bit levels are promoted to int before the addition, so a sum above 65535 shows up as
    // a mismatch instead of wrapping round.
    EXPECT_EQ(niveis[0] + niveis[1] + niveis[2], 65535u);
  }
  // The starting speed is an index into the four delays checked above, so it has to lie in 0 to 3.
  EXPECT_GE(c->inicial.velocidade, 0);
  EXPECT_LT(c->inicial.velocidade, 4);
  EXPECT_LT(c->inicial.barreira_quintal, 255);
  EXPECT_LT(c->inicial.barreira_casa, 255);
}

TEST(ConfigSimulacao, ArquivoAusenteNaoUsaACopiaEmbutida) {
  auto c = ComDados(std::nullopt).carregar();
  ASSERT_FALSE(c.has_value());
  // Only the end of the message is compared, because the folder in front of the file name depends
  // on the installation.
  EXPECT_TRUE(c.error().ends_with("simulacao.json: data file not found")) << c.error();
}

TEST(ConfigSimulacao, ModMesclado) {
  ComDados d;
  d.inst.mod("m").dado("simulacao.json",
                       R"({"atrasos_velocidade": [9], "inicial": {"estaticos": {"licao": 4}}})");
  auto c = d.carregar();
  ASSERT_TRUE(c.has_value()) << c.error();
  // The merge goes key by key through nested objects but replaces arrays whole. The four shipped
  // delays become the single 9, while the other fields of `estaticos` and of `inicial` keep their
  // shipped values.
  ConfigSimulacao esperado = ConfigSimulacao::padrao();
  esperado.atrasos_velocidade = {9};
  esperado.inicial.estaticos.licao = 4;
  EXPECT_EQ(*c, esperado);
}

TEST(ConfigSimulacao, ErrosDeLeitura) {
  struct Caso {
    std::string inicial;  // the `inicial` value, or the whole file when `atrasos` is empty
    const char* atrasos;
    const char* mensagem;  // after the file's description
  };
  const std::string a16(INICIAL_16);
  // Drops the closing bracket of the 16-field array so that the cases can append the 17th field,
  // `estaticos`, the 18th, `modo_edicao_por_plano`, or one too many, and close it themselves.
  const std::string sem_fim = a16.substr(0, a16.size() - 1);
  // The first 10 characters of INICIAL_16 are "[[1, 2, 3]", so substr(10) keeps everything after
  // the first inner array and a case can put a faulty one in its place. Changing the start of that
  // constant breaks these cases.
  const Caso casos[] = {
      {R"({"atrasos_velocidade": []})", "", "missing field `inicial`"},
      {R"({"inicial": )" + a16 + "}", "", "missing field `atrasos_velocidade`"},
      {"7", "", "invalid type: integer `7`, expected struct ConfigSimulacao"},
      {a16, "[1.5]", "invalid type: floating point `1.5`, expected i16"},
      {a16, "[40000]", "invalid value: integer `40000`, expected i16"},
      {"[[1, 2]" + a16.substr(10), "[]", "invalid length 2, expected an array of length 3"},
      {"[[-1, 2, 3]" + a16.substr(10), "[]", "invalid value: integer `-1`, expected u16"},
      {sem_fim + ", [70000]]", "[]", "invalid value: integer `70000`, expected i16"},
      {"[[1, 2, 3]]", "[]", "invalid length 1, expected struct ValoresIniciais with 18 elements"},
      {sem_fim + ", [], [0, 0, 1, 2], 1]", "[]",
       "invalid length 19, expected fewer elements in array"},
      {sem_fim + R"(, "x"])", "[]",
       "invalid type: string \"x\", expected struct EstaticosIniciais"},
      {sem_fim + ", [1, 2, 3, 4, 5, 6]]", "[]",
       "invalid length 6, expected fewer elements in array"},
      {sem_fim + ", [], [0, 1, 2]]", "[]", "invalid length 3, expected an array of length 4"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.inicial);
    // With `atrasos` empty the case text is the whole file, which allows missing fields and a bare
    // 7 at the top level. Otherwise both parts go into an object; the doubled braces are literal
    // ones for fmt.
    const std::string texto =
        std::string_view(c.atrasos).empty()
            ? c.inicial
            : fmt::format(R"({{"atrasos_velocidade": {}, "inicial": {}}})", c.atrasos, c.inicial);
    const ComDados d(texto);
    auto r = d.carregar();
    ASSERT_FALSE(r.has_value());
    // Loading puts the file's full path before the reader's message, so the installation is kept
    // in `d` to rebuild that path.
    EXPECT_EQ(r.error(), fmt::format("{}: {}", (d.inst.pasta_dados() / "simulacao.json").string(),
                                     c.mensagem));
  }
}

TEST(ConfigSimulacao, FormasEPadroes) {
  // The array form may leave out the last two fields.
  auto v = ValoresIniciais::ler_json(analisado(INICIAL_16));
  ASSERT_TRUE(v.has_value()) << v.error();
  EXPECT_EQ(v->castas, (std::array<std::uint16_t, 3>{1, 2, 3}));
  EXPECT_EQ(v->castas_ideais, (std::array<std::int16_t, 4>{-1, -2, -3, -4}));
  EXPECT_EQ(v->barreira_casa, 140);
  // INICIAL_16 stops after 16 fields, so these two come wholly from the defaults.
  EXPECT_EQ(v->estaticos, (EstaticosIniciais{2, 2, 1, -1, 1}));
  EXPECT_EQ(v->modo_edicao_por_plano, (std::array<std::int16_t, 4>{0, 0, 1, 2}));

  struct Caso {
    const char* texto;
    EstaticosIniciais esperado;
  };
  // A field left out keeps its default from {2, 2, 1, -1, 1}. Arrays fill from the front, so [5,
  // 6] changes only the first two, while an object sets fields by name and ignores unknown keys
  // such as `_nota`.
  const Caso estaticos[] = {
      {R"({"licao": 7})", {2, 2, 1, -1, 7}},
      {R"({"comeu_tipo": 3, "_nota": "x"})", {2, 2, 1, 3, 1}},
      {"[]", {2, 2, 1, -1, 1}},
      {"[5, 6]", {5, 6, 1, -1, 1}},
      {"[5, 6, 0, 9, 4]", {5, 6, 0, 9, 4}},
  };
  for (const auto& c : estaticos) {
    auto e = EstaticosIniciais::ler_json(analisado(c.texto));
    ASSERT_TRUE(e.has_value()) << c.texto << ": " << e.error();
    EXPECT_EQ(*e, c.esperado) << c.texto;
  }
  auto erro = EstaticosIniciais::ler_json(analisado("7"));
  ASSERT_FALSE(erro.has_value());
  // Read straight from a Json value, the error carries no file path, unlike the ones that come
  // through carregar_config.
  EXPECT_EQ(erro.error(), "invalid type: integer `7`, expected struct EstaticosIniciais");

  // Object and array forms read alike; an empty speed list is valid.
  auto obj = ConfigSimulacao::ler_json(
      analisado(fmt::format(R"({{"atrasos_velocidade": [], "inicial": {}}})", INICIAL_16)));
  auto arr = ConfigSimulacao::ler_json(analisado(fmt::format("[[], {}]", INICIAL_16)));
  ASSERT_TRUE(obj.has_value()) << obj.error();
  ASSERT_TRUE(arr.has_value()) << arr.error();
  EXPECT_EQ(*obj, *arr);
  EXPECT_TRUE(obj->atrasos_velocidade.empty());
}

TEST(ConfigSimulacao, PeriodosPorTick) {
  struct Caso {
    std::vector<std::int16_t> atrasos;
    std::int32_t velocidade;
    std::int16_t periodos;
  };
  // The speed picks an entry of the list, and the result is at least 1. Speed 3 in {3, 0, 2, 7}
  // gives 7; an entry of 0 or -5 gives 1, and so does a speed of -1, a speed of 4 in a list of
  // four, or an empty list.
  const Caso casos[] = {
      {{3, 0, 0, 0}, 0, 3}, {{3, 0, 0, 0}, 1, 1}, {{3, -5, 2, 7}, 1, 1},
      {{3, 0, 2, 7}, 3, 7}, {{3, 0, 2, 7}, 4, 1}, {{3, 0, 2, 7}, -1, 1},
      {{}, 0, 1},           {{1}, 0, 1},
  };
  for (const auto& c : casos) {
    ConfigSimulacao cfg;
    cfg.atrasos_velocidade = c.atrasos;
    EXPECT_EQ(cfg.periodos_por_tick(c.velocidade), c.periodos) << c.velocidade;
  }
}

// ---------------------------------------------------------------------------------------------
// Position-table bands

TEST(FaixaTabela, FormasEErros) {
  using Faixas = std::vector<FaixaTabela>;
  struct Caso {
    const char* texto;
    // An empty vector is a valid result, read from "[]", so failure needs the separate nullopt.
    std::optional<Faixas> esperado;  // none: the message below
    const char* mensagem;
  };
  // A missing `ate_altura` and a null one both read as nullopt, but `tabela` is required, and the
  // array form needs both elements. The accepted rows reach the upper ends of the ranges,
  // 4294967295 and 65535. One list may mix the two forms, and its order is kept.
  const Caso casos[] = {
      {R"([{"tabela": 3}])", Faixas{{std::nullopt, 3}}, ""},
      {R"([{"ate_altura": null, "tabela": 3}])", Faixas{{std::nullopt, 3}}, ""},
      {"[[null, 3]]", Faixas{{std::nullopt, 3}}, ""},
      {R"([[480, 1], {"ate_altura": 4294967295, "tabela": 65535, "x": 0}, {"tabela": 2}])",
       Faixas{{480, 1}, {4294967295u, 65535}, {std::nullopt, 2}}, ""},
      {"[]", Faixas{}, ""},
      {"[[3]]", std::nullopt, "invalid length 1, expected struct FaixaTabela with 2 elements"},
      {R"([{"ate_altura": 600}])", std::nullopt, "missing field `tabela`"},
      {R"([{"tabela": -1}])", std::nullopt, "invalid value: integer `-1`, expected u16"},
      {R"([{"ate_altura": 1.5, "tabela": 1}])", std::nullopt,
       "invalid type: floating point `1.5`, expected u32"},
      {R"([{"ate_altura": -1, "tabela": 1}])", std::nullopt,
       "invalid value: integer `-1`, expected u32"},
      // The first failing element ends the reading.
      {R"([{"tabela": 1}, {"tabela": 70000}, {"tabela": "x"}])", std::nullopt,
       "invalid value: integer `70000`, expected u16"},
      {R"({"tabela": 1})", std::nullopt, "invalid type: map, expected a sequence"},
  };
  for (const auto& c : casos) {
    auto r = FaixaTabela::ler_vetor(analisado(c.texto));
    if (c.esperado) {
      // The fatal form stops the test before `*r` is read from a result that holds only an error.
      ASSERT_TRUE(r.has_value()) << c.texto << ": " << r.error();
      EXPECT_EQ(*r, *c.esperado) << c.texto;
    } else {
      ASSERT_FALSE(r.has_value()) << c.texto;
      EXPECT_EQ(r.error(), c.mensagem) << c.texto;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Strip messages: deadline and acceptance

TEST(MensagemFaixa, Prazo) {
  constexpr auto MAX = std::numeric_limits<std::uint64_t>::max();
  struct Caso {
    std::uint16_t lista;
    std::uint16_t duracao;
    std::uint64_t agora;
    // Multiplier first, then divisor, both applied to the duration before it is added to `agora`.
    std::pair<std::uint64_t, std::uint64_t> fator;
    std::optional<std::uint64_t> prazo;
  };
  // The deadline is agora + duracao * first / second, multiplied before dividing: 120 * 3 / 2 =
  // 180 gives 1180, and 7 * 1 / 2 gives 3 where dividing first would give 0. Duration 65534 means
  // no deadline, as does list 0. In the last row 2 * (MAX / 4) is just below MAX / 2, so the
  // quotient is 0 and the deadline equals `agora`.
  const Caso casos[] = {
      {1010, 120, 1000, {1, 1}, 1120},
      {1010, 120, 1000, {3, 2}, 1180},
      {1010, 7, 0, {1, 2}, 3},          // integer division
      {1010, 120, 1000, {5, 0}, 1600},  // divisor 0 read as 1
      {1010, 65534, 1000, {1, 1}, std::nullopt},
      {1010, 65535, 1000, {1, 1}, 66535},    // an ordinary long duration
      {0, 120, 1000, {1, 1}, std::nullopt},  // clearing request
      {1010, 65535, 5, {MAX, 1}, MAX},       // held at the largest value
      {1010, 2, MAX - 10, {MAX / 4, MAX / 2}, MAX - 10},
  };
  for (const auto& c : casos) {
    const MensagemFaixa m{.lista = c.lista, .duracao = c.duracao, .indice = 0, .importante = false};
    EXPECT_EQ(faixa::prazo(m, c.agora, c.fator), c.prazo) << c.lista << " " << c.duracao;
  }
}

TEST(MensagemFaixa, ExecutarOuIgnorar) {
  struct Caso {
    const char* nome;
    bool importante;
    std::uint16_t lista;
    bool mensagens;
    bool com_texto;
    bool com_prazo;
    bool executa;
  };
  // An important message runs even with messages off or a text showing. A clearing request, list
  // 0, depends only on the deadline: it runs when there is none, whatever the messages setting. An
  // ordinary message needs messages on and no text on the strip.
  const Caso casos[] = {
      {"strip free", false, 5, true, false, false, true},
      {"strip busy", false, 5, true, true, false, false},
      {"messages off", false, 5, false, false, false, false},
      {"important over a text", true, 5, true, true, true, true},
      {"important, messages off", true, 5, false, false, false, true},
      {"clear a text without deadline", false, 0, true, true, false, true},
      {"clear a text with deadline", false, 0, true, true, true, false},
      {"clear without deadline, messages off", false, 0, false, true, false, true},
      {"clear with deadline, messages off", false, 0, false, true, true, false},
  };
  for (const auto& c : casos) {
    // Duration and index are the same in every case, so only the importance, the list and the
    // three flags can account for a different answer.
    const MensagemFaixa m{.lista = c.lista, .duracao = 10, .indice = 1, .importante = c.importante};
    EXPECT_EQ(faixa::executar(m, c.mensagens, c.com_texto, c.com_prazo), c.executa) << c.nome;
  }
}

}  // namespace
