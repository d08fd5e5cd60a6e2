// The enemy tables: the shipped file over the shared tables, the three records in both forms, the
// checks in their order with their messages, and the place of the file in the rules' loading.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "base/json.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "recursos/recursos.hpp"
#include "rules/inimigos/tabelas.hpp"
#include "rules/regras.hpp"

namespace {

namespace in = engine::rules::inimigos;
using engine::json::Json;
using in::RegrasInimigosDados;
using in::SonsInimigos;
using in::TabelasInimigos;

// A function that returns a value cannot use a fatal assertion, so a text that does not parse is
// reported and a null value is returned. The error is read only when the check fails, here as in
// the other tests that stream it.
Json analisado(std::string_view texto) {
  auto v = engine::json::analisar(texto);
  EXPECT_TRUE(v.has_value()) << v.error();
  return v ? *v : Json();
}

// The text is parsed anew on each call, so a test can change its copy without touching another's.
Json inimigos_distribuido() {
  return analisado(fixture::dado_distribuido("inimigos.json"));
}

// An installation with the shipped comum.json and an inimigos.json (the shipped one by default).
struct ComDados {
  fixture::Instalacao inst;

  // The document is written out as text again, so changes made to it pass through the real parser
  // when the tables load.
  explicit ComDados(const Json& inimigos = inimigos_distribuido()) {
    inst.dado("comum.json", fixture::dado_distribuido("comum.json"));
    inst.dado("inimigos.json", inimigos.dump());
  }

  // The resources are opened on each call, not in the constructor, so mods and files a test adds
  // to inst afterwards are still seen. A failure to open them is passed on as the result's error.
  engine::Resultado<TabelasInimigos> carregar() const {
    auto hub = inst.recursos();
    if (!hub) return engine::falha(std::move(hub.error()));
    return in::carregar_tabelas(*hub);
  }
};

using Som = std::optional<std::uint16_t>;
// The arguments follow the order of the list form, and one left out stays without a value, which
// differs from sound 0.
SonsInimigos sons(Som leao_cospe, Som aranha_corre = {}, Som aranha_mastiga = {},
                  Som aranha_arroto = {}, Som aranha_laser = {}) {
  SonsInimigos s;
  s.leao_cospe = leao_cospe;
  s.aranha_corre = aranha_corre;
  s.aranha_mastiga = aranha_mastiga;
  s.aranha_arroto = aranha_arroto;
  s.aranha_laser = aranha_laser;
  return s;
}

// Tests compare the captured output as a whole, so the tab, the line end and the order of joined
// warnings count. For two tables the texts are simply added, dx8 before turn_tab.
std::string aviso(std::string_view campo) {
  return fmt::format(
      "\twarning: inimigos.json has \"{0}\", which since mod API 0.20 lives in comum.json "
      "(\"{0}\"); the copy applies to this part only\n",
      campo);
}

// Row c is filled with c, so every entry is a valid direction except perhaps the last one, which
// takes canto. With 7 the table is good; with 8 only a check that reaches entry [7][7] refuses it.
Json turn_tab_com(std::uint8_t canto) {
  Json t = Json::array();
  for (int c = 0; c < 8; ++c) t.push_back(Json::array({c, c, c, c, c, c, c, c}));
  t[7][7] = canto;
  return t;
}

// The messages contain a real minus sign and an en dash, written as escapes here; a plain hyphen
// would not compare equal.
constexpr std::string_view DIRECOES = "inimigos.json: dx8/dy8 (and dx9/dy9) must be in \u22121..1";
constexpr std::string_view GIRO = "inimigos.json: turn_tab with direction out of 0\u20137";

TEST(TabelasInimigos, ArquivosDistribuidosCarregam) {
  ComDados d;
  testing::internal::CaptureStderr();
  auto t = d.carregar();
  // The shipped file carries none of the shared tables, so loading it must print no warning. The
  // capture is closed before the assertion that can leave the test.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(t.has_value()) << t.error();

  // The seven shared tables come from comum.json.
  EXPECT_EQ(t->dx8, (std::array<std::int8_t, 8>{0, 1, 1, 1, 0, -1, -1, -1}));
  EXPECT_EQ(t->dy8, (std::array<std::int8_t, 8>{-1, -1, 0, 1, 1, 1, 0, -1}));
  EXPECT_EQ(t->dx9, (std::array<std::int8_t, 9>{0, 0, 1, 1, 1, 0, -1, -1, -1}));
  EXPECT_EQ(t->dy9, (std::array<std::int8_t, 9>{0, -1, -1, 0, 1, 1, 1, 0, -1}));
  EXPECT_EQ(t->turn_tab[5], (std::array<std::uint8_t, 8>{6, 6, 4, 4, 4, 5, 6, 6}));
  EXPECT_EQ(t->sow_tab, (std::array<std::uint8_t, 8>{114, 115, 113, 112, 114, 115, 113, 112}));
  EXPECT_EQ(t->borda_formiga_leao, (std::array<std::uint8_t, 8>{1, 2, 4, 7, 6, 5, 3, 0}));

  // Our own numbers hang together: the spider steps and its mouth follow each facing, the
  // caterpillar's limits lie in the yard, pits match the world generator's codes.
  for (std::size_t f = 0; f < 8; ++f) {
    SCOPED_TRACE(f);
    // Only the sign of a spider step is compared with the direction, since its length may differ
    // by facing: 3 and 4 both give 1. The mouth offsets must match exactly.
    auto sinal = [](int v) { return (v > 0) - (v < 0); };
    EXPECT_EQ(sinal(t->passo_aranha_x[f]), t->dx8[f]);
    EXPECT_EQ(sinal(t->passo_aranha_y[f]), t->dy8[f]);
    EXPECT_EQ(t->boca_aranha_x[f], t->dx8[f]);
    EXPECT_EQ(t->boca_aranha_y[f], t->dy8[f]);
  }
  const RegrasInimigosDados& r = t->regras;
  EXPECT_EQ(r.lagarta_limites, (std::array<std::int32_t, 4>{0, 127, 0, 63}));
  EXPECT_EQ(r.tile_leao_centro, 56);
  EXPECT_EQ(r.tile_leao_borda, 48);
  // A pit needs one of the ten slots in the lion lists, so the maximum may not exceed them.
  EXPECT_LE(r.leao_maximo, 10);
  EXPECT_LT(r.leao_tentativas_3x3, r.leao_tentativas);
  EXPECT_EQ(r.lagarta_fases, 5);  // the body's wave restores the fifth cell only then
  // The second sound has no number in the shipped file and must stay empty rather than become 0.
  EXPECT_EQ(t->sons, (SonsInimigos{29, std::nullopt, 44, 10, 41}));
}

// The checks' order and messages; the mutations apply to the shipped inimigos.json.
TEST(TabelasInimigos, RecusasNaOrdem) {
  struct Caso {
    const char* nome;
    std::function<void(Json&)> mudar;
    std::string avisos;
    std::string_view mensagem;  // empty: loads
  };
  // The inner function captures by value because it runs after this call has returned; that is
  // also why Caso holds a std::function.
  auto regra = [](const char* campo, std::int64_t v) {
    return [=](Json& j) { j["regras"][campo] = v; };
  };
  // Rows with two mistakes fix which one is reported first: reading the values, then directions,
  // then turn_tab, then the divisors in their own order. Warnings are expected even where loading
  // is refused, as they come before the checks. A leao_cerco of 100000 loads, which shows that
  // this field is wider than 16 bits.
  const Caso casos[] = {
      {"dy9 com 2", [](Json& j) { j["dy9"] = {0, -1, -1, 0, 1, 1, 1, 0, 2}; }, aviso("dy9"),
       DIRECOES},
      {"dx8 antes de turn_tab",
       [](Json& j) {
         // Both tables are wrong, and the direction message must win over the one for turn_tab.
         j["dx8"] = {0, 2, 1, 1, 0, -1, -1, -1};
         j["turn_tab"] = turn_tab_com(8);
       },
       aviso("dx8") + aviso("turn_tab"), DIRECOES},
      {"turn_tab 8", [](Json& j) { j["turn_tab"] = turn_tab_com(8); }, aviso("turn_tab"), GIRO},
      {"turn_tab 7", [](Json& j) { j["turn_tab"] = turn_tab_com(7); }, aviso("turn_tab"), ""},
      {"turn_tab 300",
       [](Json& j) {
         // The helper's parameter is a byte and cannot hold 300, so the value is put in
         // afterwards. It fails while being read as a u8, before the 0 to 7 check, and gets the
         // reader's message.
         j["turn_tab"] = turn_tab_com(0);
         j["turn_tab"][2][3] = 300;
       },
       aviso("turn_tab"), "inimigos.json: invalid value: integer `300`, expected u8"},
      {"turn_tab antes dos divisores",
       [](Json& j) {
         j["turn_tab"] = turn_tab_com(8);
         j["regras"]["leao_chance_nova"] = 0;
       },
       aviso("turn_tab"), GIRO},
      {"divisores na ordem",
       [](Json& j) {
         // The later divisor is set to zero first, so the expected message follows the order of
         // the checks and not the order of the changes.
         j["regras"]["aranha_laser_raio"] = 0;
         j["regras"]["aranha_chance_andar"] = 0;
       },
       "", "inimigos.json: regras.aranha_chance_andar must be at least 1"},
      {"sons nulo", [](Json& j) { j["sons"] = nullptr; }, "",
       "inimigos.json: invalid type: null, expected struct SonsInimigos"},
      {"sem bicho_chao", [](Json& j) { j["regras"].erase("bicho_chao"); }, "",
       "inimigos.json: missing field `bicho_chao`"},
      {"sem passo_aranha_y", [](Json& j) { j.erase("passo_aranha_y"); }, "",
       "inimigos.json: missing field `passo_aranha_y`"},
      {"leao_chance_nova 65536", regra("leao_chance_nova", 65536), "",
       "inimigos.json: invalid value: integer `65536`, expected u16"},
      {"leao_cerco fora de 16 bits", regra("leao_cerco", 100000), "", ""},
      {"aranha_agonia 32768", regra("aranha_agonia", 32768), "",
       "inimigos.json: invalid value: integer `32768`, expected i16"},
      {"lagarta_limites curta",
       [](Json& j) {
         j["regras"]["lagarta_limites"] = {0, 127, 0};
       },
       "", "inimigos.json: invalid length 3, expected an array of length 4"},
      {"regras nao e registro", [](Json& j) { j["regras"] = 7; }, "",
       "inimigos.json: invalid type: integer `7`, expected struct RegrasInimigosDados"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case starts from a fresh shipped document, so no change carries over to the next.
    Json j = inimigos_distribuido();
    c.mudar(j);
    ComDados d(j);
    testing::internal::CaptureStderr();
    auto t = d.carregar();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.avisos);
    if (c.mensagem.empty()) {
      EXPECT_TRUE(t.has_value()) << t.error();
    } else {
      ASSERT_FALSE(t.has_value());
      EXPECT_EQ(t.error(), c.mensagem);
    }
  }
}

TEST(TabelasInimigos, CadaDivisorEmZero) {
  // These eight fields are refused at zero. Each is tried alone so that the message has to name
  // it.
  const char* divisores[] = {"leao_chance_nova",           "leao_chance_cuspir",
                             "aranha_chance_aparecer",     "aranha_chance_andar",
                             "aranha_chance_girar_parada", "aranha_chance_girar_andando",
                             "aranha_chance_parar",        "aranha_laser_raio"};
  for (const char* campo : divisores) {
    SCOPED_TRACE(campo);
    Json j = inimigos_distribuido();
    j["regras"][campo] = 0;
    auto t = ComDados(j).carregar();
    ASSERT_FALSE(t.has_value());
    EXPECT_EQ(t.error(), fmt::format("inimigos.json: regras.{} must be at least 1", campo));
    // The same document with 1 must load: 1 is the lowest value accepted, and nothing but the zero
    // was wrong.
    j["regras"][campo] = 1;
    EXPECT_TRUE(ComDados(j).carregar().has_value());
  }
}

// A table a file carries itself stays, with the warning; a mod's comum.json reaches the rest.
TEST(TabelasInimigos, TabelasProprias) {
  Json j = inimigos_distribuido();
  // This table holds 0 in its first entry and 7 in its last, while the mod's is all ones, so one
  // look at either corner tells which was used.
  j["turn_tab"] = turn_tab_com(7);
  ComDados d(j);
  d.inst.mod("m").dado("comum.json", R"({"sow_tab": [1, 2, 3, 4, 5, 6, 7, 8],
      "turn_tab": [[1,1,1,1,1,1,1,1],[1,1,1,1,1,1,1,1],[1,1,1,1,1,1,1,1],[1,1,1,1,1,1,1,1],
                   [1,1,1,1,1,1,1,1],[1,1,1,1,1,1,1,1],[1,1,1,1,1,1,1,1],[1,1,1,1,1,1,1,1]]})");
  testing::internal::CaptureStderr();
  auto t = d.carregar();
  // Only the file's own copy is warned about; the tables a mod changes in comum.json are in their
  // proper place.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), aviso("turn_tab"));
  ASSERT_TRUE(t.has_value()) << t.error();
  EXPECT_EQ(t->turn_tab[0][0], 0);
  EXPECT_EQ(t->turn_tab[7][7], 7);
  // The enemies' file has no sow_tab of its own, so the mod's values get through to it.
  EXPECT_EQ(t->sow_tab, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));

  // A mod's own dy9 in comum.json is checked for the enemies too.
  ComDados m;
  m.inst.mod("m").dado("comum.json", R"({"dy9": [0, -1, -1, 0, 1, 1, 1, 0, 2]})");
  auto r = m.carregar();
  ASSERT_FALSE(r.has_value());
  // The message names inimigos.json although the bad value came from comum.json, because the check
  // runs on the merged tables.
  EXPECT_EQ(r.error(), DIRECOES);

  // Without comum.json the shared tables have no source, and the shipped enemy file alone must
  // fail to load.
  fixture::Instalacao sem_comum;
  sem_comum.dado("inimigos.json", fixture::dado_distribuido("inimigos.json"));
  auto hub = sem_comum.recursos();
  ASSERT_TRUE(hub.has_value()) << hub.error();
  EXPECT_FALSE(in::carregar_tabelas(*hub).has_value());
}

TEST(TabelasInimigos, Sons) {
  // A missing key, an empty object and an empty list all mean no sounds. A short list fills the
  // first fields and leaves the rest empty, so [1, null, 3] sets the first and third. This is
  // looser than the rule list, which must be complete.
  const struct {
    const char* nome;
    const char* sons;  // nullptr: the key is absent
    SonsInimigos esperado;
  } casos[] = {
      {"ausente", nullptr, {}},
      {"objeto vazio", "{}", {}},
      {"aranha_corre nulo", R"({"aranha_corre": null, "leao_cospe": 3})", sons(3)},
      {"comentario", R"({"_comentario": "x", "aranha_laser": 65535})",
       sons(std::nullopt, std::nullopt, std::nullopt, std::nullopt, 65535)},
      {"lista vazia", "[]", {}},
      {"lista curta", "[1, null, 3]", sons(1, std::nullopt, 3)},
      {"lista inteira", "[1, 2, 3, 4, 5]", {1, 2, 3, 4, 5}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Json j = inimigos_distribuido();
    // A null pointer removes the key altogether. Writing a JSON null instead would be refused, as
    // the earlier table of refusals shows.
    if (c.sons)
      j["sons"] = analisado(c.sons);
    else
      j.erase("sons");
    auto t = ComDados(j).carregar();
    ASSERT_TRUE(t.has_value()) << t.error();
    EXPECT_EQ(t->sons, c.esperado);
  }

  const struct {
    const char* texto;
    const char* erro;
  } recusas[] = {
      {"[1, 2, 3, 4, 5, 6]", "invalid length 6, expected fewer elements in array"},
      {"[65536]", "invalid value: integer `65536`, expected u16"},
      {R"({"leao_cospe": -1})", "invalid value: integer `-1`, expected u16"},
      {R"({"aranha_arroto": 2.5})", "invalid type: floating point `2.5`, expected u16"},
      {"7", "invalid type: integer `7`, expected struct SonsInimigos"},
  };
  for (const auto& r : recusas) {
    // The record is read directly, so these messages lack the file name that loading puts in
    // front.
    auto s = SonsInimigos::ler_json(analisado(r.texto));
    ASSERT_FALSE(s.has_value()) << r.texto;
    EXPECT_EQ(s.error(), r.erro) << r.texto;
  }
}

// The 45 rule numbers in declared order, written by hand, with comment keys among them.
constexpr std::string_view REGRAS_OBJETO = R"({
  "_comentario": "ignored",
  "leao_chance_nova": 1, "leao_chance_cuspir": 2, "leao_tempo_cuspir": 3, "leao_tempo_comer": 4,
  "leao_cerco": -5, "leao_maximo": 6, "leao_tentativas": 7, "leao_tentativas_3x3": 8,
  "tile_leao_centro": 9, "tile_leao_borda": 10, "tile_leao_morta": 11,
  "mensagem_leao_morta": 65535, "aranha_chance_aparecer": 13, "aranha_cerco_morte": 14,
  "aranha_cerco_fuga": 15, "aranha_agonia": -32768, "aranha_vinganca_maxima": 17,
  "aranha_vinganca_faro": 18, "aranha_vinganca_laser": 19, "mensagem_aranha_morta": 20,
  "aranha_chance_andar": 21, "aranha_chance_girar_parada": 22, "aranha_chance_girar_andando": 23,
  "aranha_chance_parar": 24, "aranha_corrida": 25, "aranha_desiste": 2147483647,
  "aranha_mastigar": 27, "aranha_mastigar_rapido": 28, "aranha_arroto": 29, "aranha_faro": 30,
  "aranha_visao": 31, "aranha_visao_celulas": 32, "aranha_laser_raio": 33,
  "aranha_agonia_lenta": 34, "aranha_teto_casa": 255, "lagarta_cerco": 36, "lagarta_fases": 37,
  "lagarta_fase_inicial": 38, "lagarta_comida": 39, "lagarta_limite_comida": 40,
  "tiles_lagarta_cabeca": [41, 42, 43, 44], "tiles_lagarta_corpo_1": [45, 46],
  "tiles_lagarta_corpo_2": [47, 48], "lagarta_limites": [-1, 128, -2, 64], "bicho_chao": 49
})";

// The list stops before its last value and has no closing bracket. Each test adds its own ending,
// which gives 44, 45 or 46 elements from one text; an inner array counts as one element.
constexpr std::string_view REGRAS_LISTA =
    "[1, 2, 3, 4, -5, 6, 7, 8, 9, 10, 11, 65535, 13, 14, 15, -32768, 17, 18, 19, 20, 21, 22, 23, "
    "24, 25, 2147483647, 27, 28, 29, 30, 31, 32, 33, 34, 255, 36, 37, 38, 39, 40, [41, 42, 43, "
    "44], [45, 46], [47, 48], [-1, 128, -2, 64]";

TEST(TabelasInimigos, RegrasNasDuasFormas) {
  auto objeto = RegrasInimigosDados::ler_json(analisado(REGRAS_OBJETO));
  ASSERT_TRUE(objeto.has_value()) << objeto.error();
  // The checks pick values at the ends of their types, such as 65535, -32768, 2147483647 and 255,
  // where a narrower field or a wrong sign would show.
  EXPECT_EQ(objeto->leao_cerco, -5);
  EXPECT_EQ(objeto->mensagem_leao_morta, 65535);
  EXPECT_EQ(objeto->aranha_agonia, -32768);
  EXPECT_EQ(objeto->aranha_desiste, 2147483647);
  EXPECT_EQ(objeto->aranha_teto_casa, 255);
  EXPECT_EQ(objeto->tiles_lagarta_corpo_2, (std::array<std::uint8_t, 2>{47, 48}));
  EXPECT_EQ(objeto->lagarta_limites, (std::array<std::int32_t, 4>{-1, 128, -2, 64}));
  EXPECT_EQ(objeto->bicho_chao, 49);

  auto lista = RegrasInimigosDados::ler_json(analisado(std::string(REGRAS_LISTA) + ", 49]"));
  ASSERT_TRUE(lista.has_value()) << lista.error();
  // All the numbers are different, so comparing whole records also finds two fields that were read
  // in swapped order.
  EXPECT_EQ(*lista, *objeto);

  // One value too few and one too many give different messages: the short list is told the full
  // count of 45, the long one only that fewer were expected.
  auto curta = RegrasInimigosDados::ler_json(analisado(std::string(REGRAS_LISTA) + "]"));
  ASSERT_FALSE(curta.has_value());
  EXPECT_EQ(curta.error(),
            "invalid length 44, expected struct RegrasInimigosDados with 45 elements");
  auto longa = RegrasInimigosDados::ler_json(analisado(std::string(REGRAS_LISTA) + ", 49, 50]"));
  ASSERT_FALSE(longa.has_value());
  EXPECT_EQ(longa.error(), "invalid length 46, expected fewer elements in array");
}

// The whole record as an array: 12 fields without the sounds, 13 with them.
TEST(TabelasInimigos, FormaDeLista) {
  // Eleven tables come first, then the rule list as the twelfth element. The sounds are left out
  // so that each case can add its own thirteenth.
  const std::string campos =
      "[0, 1, 1, 1, 0, -1, -1, -1], [-1, -1, 0, 1, 1, 1, 0, -1], "
      "[0, 0, 1, 1, 1, 0, -1, -1, -1], [0, -1, -1, 0, 1, 1, 1, 0, -1], "
      "[[0,1,2,3,4,5,6,7],[0,1,2,3,4,5,6,7],[0,1,2,3,4,5,6,7],[0,1,2,3,4,5,6,7],"
      " [0,1,2,3,4,5,6,7],[0,1,2,3,4,5,6,7],[0,1,2,3,4,5,6,7],[0,1,2,3,4,5,6,7]], "
      "[0, 3, 4, 3, 0, -3, -4, -3], [-4, -3, 0, 3, 4, 3, 0, -3], "
      "[0, 1, 1, 1, 0, -1, -1, -1], [-1, -1, 0, 1, 1, 1, 0, -1], "
      "[114, 115, 113, 112, 114, 115, 113, 112], [1, 2, 4, 7, 6, 5, 3, 0], " +
      std::string(REGRAS_LISTA) + ", 49]";

  auto doze = TabelasInimigos::ler_json(analisado("[" + campos + "]"));
  ASSERT_TRUE(doze.has_value()) << doze.error();
  // A missing last element gives the same record as one with no sounds set.
  EXPECT_EQ(doze->sons, SonsInimigos{});
  EXPECT_EQ(doze->passo_aranha_y[0], -4);
  EXPECT_EQ(doze->regras.bicho_chao, 49);
  // Reading checks only types and lengths; the ranges are checked by this separate call, which the
  // list form must pass too.
  EXPECT_TRUE(in::validar_tabelas(*doze).has_value());

  auto treze = TabelasInimigos::ler_json(analisado("[" + campos + ", [7]]"));
  ASSERT_TRUE(treze.has_value()) << treze.error();
  EXPECT_EQ(treze->sons, sons(7));

  // Eleven: the rules are missing.
  const std::string onze = campos.substr(0, campos.find(", [1, 2, 3, 4, -5"));
  auto r = TabelasInimigos::ler_json(analisado("[" + onze + "]"));
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(), "invalid length 11, expected struct TabelasInimigos with 13 elements");
  // Twelve and thirteen elements are accepted, so fourteen is the first length that is too long.
  auto catorze = TabelasInimigos::ler_json(analisado("[" + campos + ", [7], 0]"));
  ASSERT_FALSE(catorze.has_value());
  EXPECT_EQ(catorze.error(), "invalid length 14, expected fewer elements in array");
  auto texto = TabelasInimigos::ler_json(analisado(R"("tabelas")"));
  ASSERT_FALSE(texto.has_value());
  EXPECT_EQ(texto.error(), "invalid type: string \"tabelas\", expected struct TabelasInimigos");

  // The shared tables merge into an object only, so the file itself cannot be an array.
  auto pelo_hub = ComDados(analisado("[" + campos + "]")).carregar();
  ASSERT_FALSE(pelo_hub.has_value());
  EXPECT_EQ(pelo_hub.error(), "inimigos.json: expected a JSON object");
}

// The same record validated directly: dx9/dy9 share the direction message, turn_tab follows.
TEST(TabelasInimigos, ValidarDireto) {
  // Starting from tables that load means the one change made to each copy is the only thing left
  // to refuse.
  auto t = ComDados().carregar();
  ASSERT_TRUE(t.has_value()) << t.error();
  const struct {
    const char* nome;
    void (*mudar)(TabelasInimigos&);
    std::string_view mensagem;
  } casos[] = {
      {"dx9 -2", [](TabelasInimigos& x) { x.dx9[8] = -2; }, DIRECOES},
      {"dy8 2 e turn_tab 9",
       [](TabelasInimigos& x) {
         // With both tables wrong the direction message is expected, the same order as when a file
         // is loaded.
         x.dy8[0] = 2;
         x.turn_tab[0][0] = 9;
       },
       DIRECOES},
      {"turn_tab 255", [](TabelasInimigos& x) { x.turn_tab[4][6] = 255; }, GIRO},
      {"aranha_chance_parar 0", [](TabelasInimigos& x) { x.regras.aranha_chance_parar = 0; },
       "inimigos.json: regras.aranha_chance_parar must be at least 1"},
  };
  for (const auto& c : casos) {
    TabelasInimigos x = *t;
    c.mudar(x);
    // The call takes a finished record, so values such as 255 that fit the field's type still have
    // to pass the range check.
    auto v = in::validar_tabelas(x);
    ASSERT_FALSE(v.has_value()) << c.nome;
    EXPECT_EQ(v.error(), c.mensagem) << c.nome;
  }
}

// Comment keys anywhere in the three records are skipped.
TEST(TabelasInimigos, ComentariosIgnorados) {
  Json j = inimigos_distribuido();
  // The keys have different names and hold an array, a null and a string, so it is the leading
  // underscore that counts, not the name or the value's type.
  j["_outro"] = {1, 2};
  j["regras"]["_comentario"] = nullptr;
  j["sons"]["_comentario"] = "x";
  auto t = ComDados(j).carregar();
  ASSERT_TRUE(t.has_value()) << t.error();
  // Equality with an unchanged load shows that the extra keys were not only accepted but had no
  // effect on any field.
  EXPECT_EQ(*t, *ComDados().carregar());
}

// The rules bundle reads the enemy tables before the scent tables.
TEST(TabelasInimigos, RegrasCarregaAntesDosFeromonios) {
  Json j = inimigos_distribuido();
  // Both files are wrong: a zero divisor here and a number in place of the scent rules below. The
  // message that comes back tells which was read first.
  j["regras"]["aranha_laser_raio"] = 0;
  ComDados d(j);
  // The shipped quintal.json is added as it is, so that a missing yard file is not what stops the
  // loading.
  d.inst.dado("quintal.json", fixture::dado_distribuido("quintal.json"));
  d.inst.dado("feromonios.json", R"({"regras": 1})");
  auto hub = d.inst.recursos();
  ASSERT_TRUE(hub.has_value()) << hub.error();
  auto r = engine::rules::regras::carregar(*hub);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(), "inimigos.json: regras.aranha_laser_raio must be at least 1");
}

}  // namespace
