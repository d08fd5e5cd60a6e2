// The surface tables: the shipped file over the shared tables, the three records in both forms,
// the checks in their order with their messages, the sound's absent forms, the rules bundle's
// loading order and the food drop's sound.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/passos.hpp"
#include "recursos/recursos.hpp"
#include "rules/estado/estado.hpp"
#include "rules/regras.hpp"
#include "rules/superficie/tabelas.hpp"

namespace {

namespace su = engine::rules::superficie;
using engine::json::Json;
using engine::rules::estado::Estado;
using engine::rules::estado::Evento;
using su::RegrasSuperficieDados;
using su::SonsSuperficie;
using su::TabelasSuperficie;

// A parse error is recorded as a test failure, yet the caller still gets a null Json and runs on,
// so one bad literal can show up as several failures.
Json analisado(std::string_view texto) {
  auto v = engine::json::analisar(texto);
  // EXPECT and not ASSERT, because ASSERT returns void and would not compile in a function that
  // returns Json.
  EXPECT_TRUE(v.has_value()) << v.error();
  return v ? *v : Json();
}

Json superficie_distribuida() {
  return analisado(fixture::dado_distribuido("superficie.json"));
}

// An installation with the shipped comum.json and the given superficie.json.
engine::Resultado<TabelasSuperficie> carregar(const Json& superficie) {
  // The installation is local to the call, so each load starts from its own files and nothing
  // carries over between cases. The tables are handed back by value and outlive it.
  fixture::Instalacao inst;
  inst.dado("comum.json", fixture::dado_distribuido("comum.json"));
  // The Json is written out as text, so the loader parses the changed file just as it would one on
  // disk.
  inst.dado("superficie.json", superficie.dump());
  auto hub = inst.recursos();
  if (!hub) return engine::falha(std::move(hub.error()));
  return su::carregar_tabelas(*hub);
}

// Builds the exact warning, with its leading tab and closing newline, because the tests compare
// the whole of stderr. Two results can therefore be joined with + when a file repeats two shared
// tables.
std::string aviso(std::string_view chave) {
  return fmt::format(
      "\twarning: superficie.json has \"{0}\", which since mod API 0.20 lives in comum.json "
      "(\"{0}\"); the copy applies to this part only\n",
      chave);
}

TEST(TabelasSuperficie, ArquivosDistribuidosCarregam) {
  // The capture is read back before any ASSERT can leave the test; otherwise stderr would stay
  // redirected for whatever runs next.
  testing::internal::CaptureStderr();
  auto t = carregar(superficie_distribuida());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(t.has_value()) << t.error();
  // The shared tables come from comum.json.
  EXPECT_EQ(t->grupo_sem_carga[9], 6);
  EXPECT_EQ(t->classe_luta[12], 3);
  EXPECT_EQ(t->matriz_luta[1][2], 9);
  const auto m = t->modos();
  // The size is asserted first because the next line indexes operarias[2].
  ASSERT_EQ(m.operarias.size(), 6u);
  EXPECT_EQ(m.operarias[2][0], 13);
  EXPECT_EQ(m.soldados[3][1], 4);
  EXPECT_EQ(m.modo_por_grupo[4], 14);
  // Our own values are usable: an attack's length is drawn, a drop has its sound.
  EXPECT_GE(t->regras.malvadeza_sorteio, 1);
  EXPECT_EQ(t->sons.comida_nova, 29);
  // Every group a load is put down from becomes a group that carries none.
  for (std::size_t g = 0; g < 16; ++g)
    if (t->carrega_carga[g] == 1) {
      // The cast is usable as an index because the loader has already refused values outside 0 to
      // 15; a -1 would wrap to a huge number.
      const auto sem = static_cast<std::size_t>(t->grupo_sem_carga[g]);
      EXPECT_NE(sem, g);
      // This alone implies sem != g, since group g does carry a load. The check before it just
      // gives a plainer failure when a group maps to itself.
      EXPECT_NE(t->carrega_carga[sem], 1) << g;
    }
}

// The issue's table cases on the data folder's superficie.json, in the checks' order.
TEST(TabelasSuperficie, RecusasNaOrdem) {
  // One change to the shipped file, with everything the load should then say: avisos is the
  // complete stderr, mensagem the error. An empty mensagem means the file must load.
  struct Caso {
    const char* nome;
    std::function<void(Json&)> mudar;
    std::string avisos;
    const char* mensagem;
  };
  // The 4 at index 13 is the only value above the limit of 3, so the range check has a single
  // thing to find.
  const Json classe4 = Json::array({0, 0, 0, 0, 2, 0, 1, 1, 2, 1, 0, 0, 3, 4, 0, 0});
  // The -1 at index 15 is one below the lowest allowed group.
  const Json grupo_neg = Json::array({0, 2, 2, 2, 4, 2, 6, 6, 8, 6, 10, 11, 12, 13, 14, -1});
  // Some lambdas hold classe4 and grupo_neg by reference, so both must stay declared before this
  // array and live as long as it does.
  const Caso casos[] = {
      {"classe_luta propria com 4", [&](Json& v) { v["classe_luta"] = classe4; },
       aviso("classe_luta"), "superficie.json: classe_luta out of 0\u20133"},
      {"grupo_sem_carga -1", [&](Json& v) { v["grupo_sem_carga"] = grupo_neg; },
       aviso("grupo_sem_carga"), "superficie.json: grupo_sem_carga out of 0\u201315"},
      {"grupo_sem_carga 16",
       [&](Json& v) {
         v["grupo_sem_carga"] = grupo_neg;
         // Replaces the only bad entry, the -1, so that the upper bound alone is broken, by one.
         v["grupo_sem_carga"][15] = 16;
       },
       aviso("grupo_sem_carga"), "superficie.json: grupo_sem_carga out of 0\u201315"},
      {"ambas: so a classe",
       [&](Json& v) {
         // With both tables bad, the error names the class although the warnings come out group
         // first: the order of the warnings is not the order of the checks.
         v["classe_luta"] = classe4;
         v["grupo_sem_carga"] = grupo_neg;
       },
       aviso("grupo_sem_carga") + aviso("classe_luta"),
       "superficie.json: classe_luta out of 0\u20133"},
      {"malvadeza_sorteio 0", [](Json& v) { v["regras"]["malvadeza_sorteio"] = 0; }, "",
       "superficie.json: regras.malvadeza_sorteio must be at least 1"},
      {"grupo antes de malvadeza",
       [&](Json& v) {
         // Both values are refused on their own, so the message shows that the group range is
         // checked before malvadeza_sorteio.
         v["regras"]["malvadeza_sorteio"] = 0;
         v["grupo_sem_carga"] = grupo_neg;
       },
       aviso("grupo_sem_carga"), "superficie.json: grupo_sem_carga out of 0\u201315"},
      {"malvadeza_sorteio 1", [](Json& v) { v["regras"]["malvadeza_sorteio"] = 1; }, "", ""},
      {"comida_nova 70000", [](Json& v) { v["sons"]["comida_nova"] = 70000; }, "",
       "superficie.json: invalid value: integer `70000`, expected u16"},
      {"casta_por_escolha de 3",
       [](Json& v) {
         // A list that is too short is reported with the length it should have, while one that is
         // too long, as in the next case, only asks for fewer elements.
         v["casta_por_escolha"] = {2, 6, 4};
       },
       "", "superficie.json: invalid length 3, expected an array of length 4"},
      {"casta_por_escolha de 5",
       [](Json& v) {
         v["casta_por_escolha"] = {2, 6, 4, 8, 2};
       },
       "", "superficie.json: invalid length 5, expected fewer elements in array"},
      {"matriz_luta com linha de 5",
       [](Json& v) {
         // There are still four rows; the fifth number in the second row is what fails, so the
         // length in the message is the row's. The warning is expected as well, so it is printed
         // even when the table cannot be read.
         v["matriz_luta"] =
             Json::parse("[[5, 2, 7, 3], [8, 5, 9, 4, 1], [3, 1, 5, 2], [7, 6, 8, 5]]");
       },
       aviso("matriz_luta"), "superficie.json: invalid length 5, expected fewer elements in array"},
      {"sem regras", [](Json& v) { v.erase("regras"); }, "",
       "superficie.json: missing field `regras`"},
      {"regras com 19 campos",
       [](Json& v) {
         v["regras"] = Json::array();
         // Nineteen plain numbers fill every field but the last, the message, so the length is
         // what gets reported.
         for (int k = 0; k < 19; ++k) v["regras"].push_back(1);
       },
       "",
       "superficie.json: invalid length 19, expected struct RegrasSuperficieDados with 20 "
       "elements"},
      {"sons como texto", [](Json& v) { v["sons"] = "x"; }, "",
       "superficie.json: invalid type: string \"x\", expected struct SonsSuperficie"},
      {"sons com 2",
       [](Json& v) {
         // The record has one field, so the second number is already too many.
         v["sons"] = {1, 2};
       },
       "", "superficie.json: invalid length 2, expected fewer elements in array"},
      {"carrega_carga fora de i16", [](Json& v) { v["carrega_carga"][0] = 40000; }, "",
       "superficie.json: invalid value: integer `40000`, expected i16"},
      {"raiz em lista", [](Json& v) { v = Json::array({1}); }, "",
       "superficie.json: expected a JSON object"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case starts from a fresh copy, because mudar edits in place and changes would otherwise
    // pile up.
    Json v = superficie_distribuida();
    c.mudar(v);
    testing::internal::CaptureStderr();
    auto t = carregar(v);
    // Compared before the result is looked at, so the capture is closed on every path, including
    // an ASSERT that ends the test.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.avisos);
    if (std::string_view(c.mensagem).empty()) {
      EXPECT_TRUE(t.has_value()) << t.error();
    } else {
      // Ends the whole test if a bad file loads, since error() may only be read from a failed
      // result. The cases after it are then not run.
      ASSERT_FALSE(t.has_value());
      EXPECT_EQ(t.error(), c.mensagem);
    }
  }
}

// Only an absent sons, an empty sons or a null comida_nova mean silence; a number is the sound.
TEST(TabelasSuperficie, SomDaComida) {
  struct Caso {
    const char* nome;
    std::function<void(Json&)> mudar;
    // Empty stands for silence, which keeps it apart from every number, 0 included.
    std::optional<std::uint16_t> som;
  };
  // Covers both forms of the record; 65535 is the largest value a u16 can hold.
  const Caso casos[] = {
      {"sons ausente", [](Json& v) { v.erase("sons"); }, std::nullopt},
      {"sons {}", [](Json& v) { v["sons"] = Json::object(); }, std::nullopt},
      {"sons []", [](Json& v) { v["sons"] = Json::array(); }, std::nullopt},
      {"comida_nova null", [](Json& v) { v["sons"]["comida_nova"] = nullptr; }, std::nullopt},
      {"sons [null]", [](Json& v) { v["sons"] = Json::array({nullptr}); }, std::nullopt},
      {"sons [7]", [](Json& v) { v["sons"] = Json::array({7}); }, 7},
      {"comida_nova 65535", [](Json& v) { v["sons"]["comida_nova"] = 65535; }, 65535},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Json v = superficie_distribuida();
    c.mudar(v);
    auto t = carregar(v);
    ASSERT_TRUE(t.has_value()) << t.error();
    EXPECT_EQ(t->sons.comida_nova, c.som);
  }
  // Null is a value for comida_nova alone.
  Json v = superficie_distribuida();
  // The same null that silences comida_nova is an error in a number field of regras.
  v["regras"]["tipo_lider"] = nullptr;
  auto t = carregar(v);
  ASSERT_FALSE(t.has_value());
  EXPECT_EQ(t.error(), "superficie.json: invalid type: null, expected u8");
}

// The record readers on hand-written JSON: both forms read alike, undeclared keys are skipped,
// the array form's lengths and the kinds of value each record refuses.
TEST(TabelasSuperficie, LeitoresNasDuasFormas) {
  // Most values equal the field's position, so two swapped fields would show up. The exceptions
  // test width and sign: -5, -100000, which is too wide for 16 bits, and 65535.
  const Json regras_obj = analisado(R"({
    "_comentario": "x", "s_ao_pegar_comida": 1, "alarme_de_luta": 2, "cheiro_defender_ninho": 3,
    "cheiro_decolar": 4, "revoada_pre_voo": -5, "limite_enxame": 6, "populacao_lider": 7,
    "tipo_lider": 8, "raio_aranha_perseguida": -100000, "saude_desespero": 10,
    "saude_fome": 11, "saude_pouca": 12, "populacao_grande": 13,
    "revoada_vermelha_reprodutores": 14, "revoada_vermelha_contagem": 15,
    "malvadeza_minima_populacao": 16, "malvadeza_base": 17, "malvadeza_sorteio": 65535,
    "musica_ataque_vermelho": 19, "mensagem_ataque_vermelho": [1010, 6, 180, true]})");
  // The message is nested in the opposite form each time, a list inside the object and an object
  // inside the list, so its own two forms are compared too.
  const Json regras_lista = analisado(R"([1, 2, 3, 4, -5, 6, 7, 8, -100000, 10, 11, 12, 13, 14,
    15, 16, 17, 65535, 19, {"lista": 1010, "indice": 6, "duracao": 180, "importante": true}])");
  auto ro = RegrasSuperficieDados::ler_json(regras_obj);
  auto rl = RegrasSuperficieDados::ler_json(regras_lista);
  ASSERT_TRUE(ro.has_value()) << ro.error();
  ASSERT_TRUE(rl.has_value()) << rl.error();
  EXPECT_EQ(*ro, *rl);
  // Equality alone would also pass if both forms were misread in the same way, so a few fields are
  // pinned to literal values.
  EXPECT_EQ(ro->raio_aranha_perseguida, -100000);
  EXPECT_EQ(ro->revoada_pre_voo, -5);
  EXPECT_EQ(ro->mensagem_ataque_vermelho.indice, 6);
  EXPECT_TRUE(ro->mensagem_ataque_vermelho.importante);

  auto so = SonsSuperficie::ler_json(analisado(R"({"_comentario": 1, "comida_nova": 3})"));
  ASSERT_TRUE(so.has_value()) << so.error();
  EXPECT_EQ(so->comida_nova, 3);

  // The top record: 10 elements leave the sound off, 11 carry it.
  const std::string campos =
      R"([0,1,0,1,0,1,0,1,0,1,0,0,0,0,0,0], [0,2,2,2,4,2,6,6,8,6,10,11,12,13,14,15], [2,6,4,8],
      [2,4,1], [[1,2,7,7,7,7,7,7],[4,1,1,1,4,2,2,2],[13,13,13,4,4,4,2,2],[13,13,4,4,4,4,4,2],
      [1,1,1,2,2,2,2,2],[1,2,2,2,2,2,2,2]], [[7,7,7,7,7,7,7,7],[1,2,2,2,2,2,2,2],
      [2,2,2,4,4,2,2,2],[2,4,4,4,4,4,4,2],[2,2,2,2,2,2,2,2],[2,2,2,2,2,2,2,2]],
      [8,1,0,3,14,5,0,3,14,5,0,0,9,9,10,0], [0,0,0,0,2,0,1,1,2,1,0,0,3,3,0,0],
      [[5,2,7,3],[8,5,9,4],[3,1,5,2],[7,6,8,5]], )" +
      regras_lista.dump();
  // campos holds ten elements without the outer brackets, so that the cases below can add to it or
  // cut it.
  auto dez = TabelasSuperficie::ler_json(analisado("[" + campos + "]"));
  ASSERT_TRUE(dez.has_value()) << dez.error();
  EXPECT_EQ(dez->sons.comida_nova, std::nullopt);
  EXPECT_EQ(dez->regras, *ro);
  EXPECT_EQ(dez->modos_operaria[2][0], 13);
  auto onze = TabelasSuperficie::ler_json(analisado("[" + campos + ", [9]]"));
  ASSERT_TRUE(onze.has_value()) << onze.error();
  EXPECT_EQ(onze->sons.comida_nova, 9);

  // The object form of the same record, with a comment key, reads alike.
  Json obj = analisado(R"({"_comentario": "x", "carrega_carga": [0,1,0,1,0,1,0,1,0,1,0,0,0,0,0,0],
    "grupo_sem_carga": [0,2,2,2,4,2,6,6,8,6,10,11,12,13,14,15], "casta_por_escolha": [2,6,4,8],
    "modo_por_tarefa": [2,4,1], "modo_por_grupo": [8,1,0,3,14,5,0,3,14,5,0,0,9,9,10,0],
    "classe_luta": [0,0,0,0,2,0,1,1,2,1,0,0,3,3,0,0],
    "matriz_luta": [[5,2,7,3],[8,5,9,4],[3,1,5,2],[7,6,8,5]], "sons": [9]})");
  // Positions 4 and 5 of the list form are the worker and soldier modes; taking them from campos
  // keeps the two forms from drifting apart.
  obj["modos_operaria"] = analisado("[" + campos + "]")[4];
  obj["modos_soldado"] = analisado("[" + campos + "]")[5];
  // The object form goes in here while campos carries the list form, so the comparison below also
  // crosses the nested forms.
  obj["regras"] = regras_obj;
  auto o = TabelasSuperficie::ler_json(obj);
  ASSERT_TRUE(o.has_value()) << o.error();
  EXPECT_EQ(*o, *onze);

  struct Erro {
    const char* texto;
    // A plain function pointer, so the three lambdas below must stay without captures to convert
    // to it.
    engine::Resultado<void> (*ler)(const Json&);
    const char* mensagem;
  };
  // Drops the value and keeps only the error, which gives the three readers one signature despite
  // their different result types.
  auto tabelas = [](const Json& v) -> engine::Resultado<void> {
    auto t = TabelasSuperficie::ler_json(v);
    if (!t) return engine::falha(t.error());
    return {};
  };
  auto regras = [](const Json& v) -> engine::Resultado<void> {
    auto t = RegrasSuperficieDados::ler_json(v);
    if (!t) return engine::falha(t.error());
    return {};
  };
  auto sons = [](const Json& v) -> engine::Resultado<void> {
    auto t = SonsSuperficie::ler_json(v);
    if (!t) return engine::falha(t.error());
    return {};
  };
  // The last ", [" in campos is the one before regras, because dump() writes no spaces. Cutting
  // there leaves nine elements.
  const std::string nove = "[" + campos.substr(0, campos.rfind(", [")) + "]";
  // The empty list is a valid sons, so only the twelfth element is wrong.
  const std::string doze = "[" + campos + ", [], 1]";
  // nove and doze must outlive this array, which keeps only their character pointers.
  const Erro erros[] = {
      {"5", tabelas, "invalid type: integer `5`, expected struct TabelasSuperficie"},
      {nove.c_str(), tabelas,
       "invalid length 9, expected struct TabelasSuperficie with 11 elements"},
      {doze.c_str(), tabelas, "invalid length 12, expected fewer elements in array"},
      {"\"x\"", regras, "invalid type: string \"x\", expected struct RegrasSuperficieDados"},
      {"[]", regras, "invalid length 0, expected struct RegrasSuperficieDados with 20 elements"},
      {"true", sons, "invalid type: boolean `true`, expected struct SonsSuperficie"},
      {"null", sons, "invalid type: null, expected struct SonsSuperficie"},
      {"[1.5]", sons, "invalid type: floating point `1.5`, expected u16"},
  };
  for (const auto& e : erros) {
    auto r = e.ler(analisado(e.texto));
    ASSERT_FALSE(r.has_value()) << e.texto;
    // These messages lack the "superficie.json: " prefix seen above, because the readers are
    // called directly and not through the loader.
    EXPECT_EQ(r.error(), e.mensagem) << e.texto;
  }
}

// The rules bundle reads the surface tables after the enemy tables, before the scent tables.
TEST(TabelasSuperficie, RegrasCarregamAntesDosFeromonios) {
  fixture::Instalacao inst;
  inst.dado("comum.json", fixture::dado_distribuido("comum.json"));
  inst.dado("quintal.json", fixture::dado_distribuido("quintal.json"));
  inst.dado("inimigos.json", fixture::dado_distribuido("inimigos.json"));
  Json v = superficie_distribuida();
  // The files read earlier are the shipped ones, so this zero is the first thing that can stop the
  // load, and the error shows that superficie.json was reached before feromonios.json.
  v["regras"]["malvadeza_sorteio"] = 0;
  inst.dado("superficie.json", v.dump());
  inst.dado("feromonios.json", R"({"regras": [1, 2, 3, 4]})");
  auto hub = inst.recursos();
  ASSERT_TRUE(hub.has_value()) << hub.error();
  auto r = engine::rules::regras::carregar(*hub);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(), "superficie.json: regras.malvadeza_sorteio must be at least 1");
}

// A drop with notice asks for comida_nova before the food lands; without notice, or without the
// sound, nothing is heard.
TEST(TabelasSuperficie, QuedaDeComidaComAviso) {
  auto regras = fixture::regras_embutidas();
  // Pins the sound the rest of the test relies on, so a changed table fails here and not in the
  // event comparison.
  ASSERT_EQ(regras.superficie_tabelas.sons.comida_nova, 29);
  // Captures regras by reference, so the reset further down is seen by the last call.
  const auto eventos = [&](bool avisar) {
    Estado e = Estado::novo();
    // Every call gets a new state with the same seed, so runs differ only in avisar and in the
    // sound.
    e.semente_srand1 = 77;
    regras.espalhar_comida(e, 10, avisar);
    return std::move(e.eventos);
  };
  auto com = eventos(true);
  // Exactly one event is expected, and the ASSERT guards com[0] against an empty list.
  ASSERT_EQ(com.size(), 1u);
  EXPECT_EQ(com[0], Evento::som(29));
  EXPECT_TRUE(eventos(false).empty());
  // The notice stays on in the last call, so its silence can come only from the missing sound.
  regras.superficie_tabelas.sons.comida_nova.reset();
  EXPECT_TRUE(eventos(true).empty());
}

}  // namespace
