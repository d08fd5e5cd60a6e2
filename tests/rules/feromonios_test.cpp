// The scent tables (reading, checks, loading through the hub), the scent-map update by phase, the
// strongest-neighbour search, the two steering operations with their draws, and the surface
// rules' working copy and refresh as the tick runs it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/passos.hpp"
#include "recursos/recursos.hpp"
#include "rules/estado/estado.hpp"
#include "rules/feromonios.hpp"
#include "rules/regras.hpp"
#include "rules/rng.hpp"
#include "rules/superficie/cheiro.hpp"

namespace {

namespace fe = engine::rules::feromonios;
namespace sup = engine::rules::superficie;
namespace rng = engine::rules::rng;
using engine::json::Json;
using engine::rules::estado::Estado;
using engine::rules::grade::Grade;
using fe::RegrasFeromonio;
using fe::TabelasFeromonio;
using fixture::ler_texto;
using fixture::pasta_data;

// Rows are the present facing and columns the wished direction; the entry is the facing after one
// turn. Each entry is the row's own direction or one beside it, so an ant turns by at most one
// step at a time: facing 0 and wanting 2 gives 1, then row 1 column 2 gives 2. The diagonal holds
// d at [d][d], so an ant already facing its wish keeps it, which the target tests below rely on.
constexpr std::array<std::array<std::uint8_t, 8>, 8> TURN_TAB{{
    {0, 1, 1, 1, 7, 7, 7, 7},
    {0, 1, 2, 2, 2, 2, 0, 0},
    {1, 1, 2, 3, 3, 3, 3, 1},
    {2, 2, 2, 3, 4, 4, 4, 4},
    {3, 3, 3, 3, 4, 5, 5, 5},
    {6, 6, 4, 4, 4, 5, 6, 6},
    {7, 7, 7, 5, 5, 5, 6, 7},
    {0, 0, 0, 0, 6, 6, 6, 7},
}};

// The shipped tables: comum.json's directions and turns, our own constants.
TabelasFeromonio tabelas_distribuidas() {
  TabelasFeromonio t;
  // Directions run clockwise from north, with y growing downwards: index 0 is (0, -1), 2 is (1,
  // 0), 4 is (0, 1) and 6 is (-1, 0). The odd indexes are the diagonals between them, so 5 is (-1,
  // 1). dx8 and dy8 must be read with the same index.
  t.dx8 = {0, 1, 1, 1, 0, -1, -1, -1};
  t.dy8 = {-1, -1, 0, 1, 1, 1, 0, -1};
  t.turn_tab = TURN_TAB;
  // Field order is limiar_trilha, limiar_alarme, teto_alarme_amarela, valor_buraco,
  // tile_buraco_fechado. The positional initialisers further down depend on it, so reordering the
  // struct would silently swap thresholds and values there.
  t.regras = {4, 10, 200, 255, 81};
  return t;
}

Json analisado(std::string_view texto) {
  // A parse error is recorded as a non-fatal failure and a default Json is handed back, so the
  // calling test goes on and may report further failures that stem from this one.
  auto v = engine::json::analisar(texto);
  EXPECT_TRUE(v.has_value()) << v.error();
  return v ? *v : Json();
}

// Turns a result into text, with "" for success, so a table of cases can hold passing and failing
// rows and compare them in one way.
std::string erro_ou_vazio(const engine::Resultado<void>& r) {
  return r ? "" : r.error();
}

// ---------------------------------------------------------------------------------------------
// Reading and checks

constexpr std::string_view TABELAS_A_MAO = R"({
  "dx8": [0, 1, 1, 1, 0, -1, -1, -1],
  "dy8": [-1, -1, 0, 1, 1, 1, 0, -1],
  "turn_tab": [[0, 1, 1, 1, 7, 7, 7, 7], [0, 1, 2, 2, 2, 2, 0, 0], [1, 1, 2, 3, 3, 3, 3, 1],
               [2, 2, 2, 3, 4, 4, 4, 4], [3, 3, 3, 3, 4, 5, 5, 5], [6, 6, 4, 4, 4, 5, 6, 6],
               [7, 7, 7, 5, 5, 5, 6, 7], [0, 0, 0, 0, 6, 6, 6, 7]],
  "regras": {"limiar_trilha": 1, "limiar_alarme": 2, "teto_alarme_amarela": 3,
             "valor_buraco": 4, "tile_buraco_fechado": 5, "nao_lido": 9},
  "_comentario": "ignored"
})";

// The hand-written text gives the five rule values as 1 to 5, so a reader that swapped two fields
// would be noticed. Its extra keys `nao_lido` and `_comentario` must be passed over without an
// error.
TEST(FeromoniosTabelas, LeObjetoEArrayNaOrdemDosCampos) {
  TabelasFeromonio esperado = tabelas_distribuidas();
  esperado.regras = {1, 2, 3, 4, 5};
  auto t = TabelasFeromonio::ler_json(analisado(TABELAS_A_MAO));
  ASSERT_TRUE(t.has_value()) << t.error();
  EXPECT_EQ(*t, esperado);

  Json v = analisado(TABELAS_A_MAO);
  // The same sub-record as a plain array is matched by position instead of by key. The values
  // include 0 and 255, the two ends of what a byte can hold.
  v["regras"] = analisado("[250, 0, 255, 7, 81]");
  esperado.regras = {250, 0, 255, 7, 81};
  t = TabelasFeromonio::ler_json(v);
  ASSERT_TRUE(t.has_value()) << t.error();
  EXPECT_EQ(*t, esperado);

  // The whole record in array form, too.
  const Json a = Json::array({v["dx8"], v["dy8"], v["turn_tab"], v["regras"]});
  // By position the outer record is dx8, dy8, turn_tab, regras, and here its last element is
  // itself an array, so both levels are read without keys.
  t = TabelasFeromonio::ler_json(a);
  ASSERT_TRUE(t.has_value()) << t.error();
  EXPECT_EQ(*t, esperado);
}

TEST(FeromoniosTabelas, ErrosDeLeitura) {
  struct Caso {
    const char* nome;
    std::function<void(Json&)> mudar;
    const char* mensagem;
  };
  // Each case spoils one thing and expects the exact message. The numbers sit just past the type's
  // limits: 256 is one over the largest u8, -1 one under the smallest, and -129 one under the
  // smallest i8. A field must be present even when no rule reads it, and arrays that are too short
  // and too long have different messages.
  const Caso casos[] = {
      {"sem teto_alarme_amarela, que nenhuma regra le",
       [](Json& v) { v["regras"].erase("teto_alarme_amarela"); },
       "missing field `teto_alarme_amarela`"},
      {"regras com quatro", [](Json& v) { v["regras"] = analisado("[1, 2, 3, 4]"); },
       "invalid length 4, expected struct RegrasFeromonio with 5 elements"},
      {"regras com seis", [](Json& v) { v["regras"] = analisado("[1, 2, 3, 4, 5, 6]"); },
       "invalid length 6, expected fewer elements in array"},
      {"valor_buraco 256", [](Json& v) { v["regras"]["valor_buraco"] = 256; },
       "invalid value: integer `256`, expected u8"},
      {"limiar_trilha negativo", [](Json& v) { v["regras"]["limiar_trilha"] = -1; },
       "invalid value: integer `-1`, expected u8"},
      {"dx8 -129", [](Json& v) { v["dx8"][0] = -129; },
       "invalid value: integer `-129`, expected i8"},
      {"turn_tab de sete linhas", [](Json& v) { v["turn_tab"].erase(7); },
       "invalid length 7, expected an array of length 8"},
      {"sem dy8", [](Json& v) { v.erase("dy8"); }, "missing field `dy8`"},
      {"regras texto", [](Json& v) { v["regras"] = "x"; },
       "invalid type: string \"x\", expected struct RegrasFeromonio"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // The text is parsed again for every case, so the change made by one case can't leak into the
    // next.
    Json v = analisado(TABELAS_A_MAO);
    c.mudar(v);
    auto t = TabelasFeromonio::ler_json(v);
    ASSERT_FALSE(t.has_value());
    EXPECT_EQ(t.error(), c.mensagem);
  }
  // The sub-record's own reader: object or array, every field required.
  auto r = RegrasFeromonio::ler_json(analisado("[9, 8, 7, 6, 5]"));
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(*r, (RegrasFeromonio{9, 8, 7, 6, 5}));
  // A sub-record with one of its five keys is refused; the reader does not fill the other fields
  // with defaults.
  EXPECT_FALSE(RegrasFeromonio::ler_json(analisado(R"({"limiar_trilha": 1})")).has_value());
}

TEST(FeromoniosTabelas, ValidacaoNaOrdem) {
  struct Caso {
    const char* nome;
    void (*mudar)(TabelasFeromonio&);
    const char* mensagem;
  };
  // The first faulty row breaks two rules at once, and the turn_tab message must win, which fixes
  // the order of the checks. The next one puts the bad value in the very last cell, so a scan that
  // stops early would be caught. dx8 and dy8 share one message.
  const Caso casos[] = {
      {"distribuidas", [](TabelasFeromonio&) {}, ""},
      {"turn_tab 8 antes de dx8 2",
       [](TabelasFeromonio& t) {
         t.turn_tab[3][5] = 8;
         t.dx8[1] = 2;
       },
       "feromonios.json: turn_tab with direction out of 0\u20137"},
      {"turn_tab 255 no fim", [](TabelasFeromonio& t) { t.turn_tab[7][7] = 255; },
       "feromonios.json: turn_tab with direction out of 0\u20137"},
      {"dx8 2", [](TabelasFeromonio& t) { t.dx8[1] = 2; },
       "feromonios.json: dx8/dy8 (and dx9/dy9) must be in \u22121..1"},
      {"dy8 -2", [](TabelasFeromonio& t) { t.dy8[7] = -2; },
       "feromonios.json: dx8/dy8 (and dx9/dy9) must be in \u22121..1"},
      {"regras nao conferidas",
       [](TabelasFeromonio& t) {
         // Odd thresholds and zero values still validate: only the directions are checked, since
         // turn_tab entries serve as indexes from 0 to 7 and the deltas must stay within one cell.
         t.regras = {255, 255, 0, 0, 0};
       },
       ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TabelasFeromonio t = tabelas_distribuidas();
    c.mudar(t);
    EXPECT_EQ(erro_ou_vazio(fe::validar_tabelas(t)), c.mensagem);
  }
}

// ---------------------------------------------------------------------------------------------
// Loading through the hub

struct ComDados {
  // Holds a test installation with the project's own data files. A test may add mods or overwrite
  // files on `inst` after construction, because nothing is loaded until carregar() is called.
  fixture::Instalacao inst;

  explicit ComDados(bool com_feromonios = true) {
    inst.dado("comum.json", ler_texto(pasta_data() / "comum.json"));
    // Leaving this file out while comum.json stays in place gives the case where the data file
    // isn't found.
    if (com_feromonios) inst.dado("feromonios.json", ler_texto(pasta_data() / "feromonios.json"));
  }

  engine::Resultado<TabelasFeromonio> carregar() const {
    // A hub is built from the installation on every call, so changes made to `inst` beforehand are
    // taken in. If that fails, its error is passed on as the error of the load, and the caller
    // sees a single kind of failure.
    auto hub = inst.recursos();
    if (!hub) return engine::falha(std::move(hub.error()));
    return fe::carregar_tabelas(*hub);
  }
};

TEST(FeromoniosCarregar, ArquivosDistribuidosEMods) {
  struct Caso {
    const char* nome;
    const char* arquivo;  // the mod's data file, none when empty
    const char* texto;
    void (*mudar)(TabelasFeromonio&);
    const char* avisos;
  };
  // `mudar` applies to the shipped tables the same change the mod should cause, so fields the mod
  // does not name are checked too: setting only valor_buraco must leave the other four rules
  // alone. A direction table may come from either file; one in feromonios.json wins over
  // comum.json but costs a warning on stderr.
  const Caso casos[] = {
      {"distribuidos", "", "", [](TabelasFeromonio&) {}, ""},
      {"valor_buraco do mod", "feromonios.json", R"({"regras": {"valor_buraco": 100}})",
       [](TabelasFeromonio& t) { t.regras.valor_buraco = 100; }, ""},
      {"turn_tab do comum do mod", "comum.json",
       R"({"turn_tab": [[0,0,0,0,0,0,0,0],[1,1,1,1,1,1,1,1],[2,2,2,2,2,2,2,2],[3,3,3,3,3,3,3,3],
                        [4,4,4,4,4,4,4,4],[5,5,5,5,5,5,5,5],[6,6,6,6,6,6,6,6],[7,7,7,7,7,7,7,7]]})",
       [](TabelasFeromonio& t) {
         // Row a filled with a means that no wish ever changes the facing, a table that can't be
         // mistaken for the shipped one.
         for (std::uint8_t a = 0; a < 8; ++a) t.turn_tab[a].fill(a);
       },
       ""},
      {"dy8 proprio", "feromonios.json", R"({"dy8": [1, 1, 0, -1, -1, -1, 0, 1]})",
       [](TabelasFeromonio& t) { t.dy8 = {1, 1, 0, -1, -1, -1, 0, 1}; },
       "\twarning: feromonios.json has \"dy8\", which since mod API 0.20 lives in comum.json "
       "(\"dy8\"); the copy applies to this part only\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    ComDados d;
    // An empty file name marks the case without a mod, so the shipped files are loaded alone.
    if (*c.arquivo != '\0') d.inst.mod("m").dado(c.arquivo, c.texto);
    testing::internal::CaptureStderr();
    auto t = d.carregar();
    // The captured text is taken before the ASSERT below, which leaves the test on failure; the
    // capture would otherwise stay open, and googletest allows only one at a time. An empty
    // `avisos` also demands that nothing was written.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.avisos);
    ASSERT_TRUE(t.has_value()) << t.error();
    TabelasFeromonio esperado = tabelas_distribuidas();
    c.mudar(esperado);
    EXPECT_EQ(*t, esperado);
  }
}

TEST(FeromoniosCarregar, Erros) {
  struct Caso {
    const char* nome;
    const char* arquivo;  // the mod's data file
    const char* texto;
    const char* mensagem;
  };
  // Mod objects are merged key by key, so a missing field needs `_substituir`, which replaces the
  // whole object instead: without it the shipped teto_alarme_amarela would fill the gap. A bad dx8
  // that comes from comum.json is still reported under feromonios.json, whose check finds it. The
  // first case has two faults, and turn_tab is again named first.
  const Caso casos[] = {
      {"turn_tab 8 e dx8 2 proprios", "feromonios.json",
       R"({"turn_tab": [[8,1,1,1,7,7,7,7],[0,1,2,2,2,2,0,0],[1,1,2,3,3,3,3,1],[2,2,2,3,4,4,4,4],
                        [3,3,3,3,4,5,5,5],[6,6,4,4,4,5,6,6],[7,7,7,5,5,5,6,7],[0,0,0,0,6,6,6,7]],
           "dx8": [0, 2, 1, 1, 0, -1, -1, -1]})",
       "feromonios.json: turn_tab with direction out of 0\u20137"},
      {"dx8 do comum com 2", "comum.json", R"({"dx8": [0, 2, 1, 1, 0, -1, -1, -1]})",
       "feromonios.json: dx8/dy8 (and dx9/dy9) must be in \u22121..1"},
      {"regras sem teto_alarme_amarela", "feromonios.json",
       R"({"regras": {"_substituir": true, "limiar_trilha": 4, "limiar_alarme": 10,
                      "valor_buraco": 255, "tile_buraco_fechado": 81}})",
       "feromonios.json (merged with the mods m): missing field `teto_alarme_amarela`"},
      {"comum sem turn_tab", "comum.json",
       R"({"_substituir": true, "dx8": [0, 1, 1, 1, 0, -1, -1, -1],
           "dy8": [-1, -1, 0, 1, 1, 1, 0, -1]})",
       "comum.json: missing table \"turn_tab\" (used by feromonios.json)"},
      {"feromonios em lista", "feromonios.json", R"([1])",
       "feromonios.json: expected a JSON object"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    ComDados d;
    d.inst.mod("m").dado(c.arquivo, c.texto);
    // Capturing keeps the warnings about tables in the wrong file out of the test log. The text is
    // dropped, as only the returned error matters here.
    testing::internal::CaptureStderr();
    auto t = d.carregar();
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(t.has_value());
    EXPECT_EQ(t.error(), c.mensagem);
  }

  ComDados sem(false);
  auto t = sem.carregar();
  ASSERT_FALSE(t.has_value());
  // Only the end of the message is compared; whatever comes before the file name is left open.
  EXPECT_TRUE(t.error().ends_with("feromonios.json: data file not found")) << t.error();
}

// The rules bundle takes the scent tables before the yellow ant's: their error comes first.
TEST(FeromoniosCarregar, RegrasCarregaAsTabelasPrimeiro) {
  // The bundle needs more data than the scent tables, so the other shipped files are added before
  // the load that must succeed. That first load shows the set is complete and that the failure
  // further down comes from the two rewritten files.
  ComDados d;
  d.inst.dado("quintal.json", ler_texto(pasta_data() / "quintal.json"));
  d.inst.dado("inimigos.json", ler_texto(pasta_data() / "inimigos.json"));
  d.inst.dado("superficie.json", ler_texto(pasta_data() / "superficie.json"));
  d.inst.dado("ninho.json", ler_texto(pasta_data() / "ninho.json"));
  d.inst.dado("amarela.json", ler_texto(pasta_data() / "amarela.json"));
  d.inst.dado("baloes.json", ler_texto(pasta_data() / "baloes.json"));
  auto hub = d.inst.recursos();
  ASSERT_TRUE(hub.has_value()) << hub.error();
  auto r = engine::rules::regras::carregar(*hub);
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(r->feromonio_tabelas, tabelas_distribuidas());

  // Both files now get unfit `regras` values, so the single error returned tells which tables are
  // read first. The rule array has four elements where five are needed.
  d.inst.dado("feromonios.json", R"({"regras": [1, 2, 3, 4]})");
  d.inst.dado("amarela.json", R"({"regras": 1})");
  // The second hub is built after the files were rewritten, so it does not depend on what the
  // first one had already read.
  auto hub2 = d.inst.recursos();
  ASSERT_TRUE(hub2.has_value()) << hub2.error();
  auto r2 = engine::rules::regras::carregar(*hub2);
  ASSERT_FALSE(r2.has_value());
  EXPECT_EQ(r2.error(),
            "feromonios.json: invalid length 4, expected struct RegrasFeromonio with 5 elements");
}

// ---------------------------------------------------------------------------------------------
// The map update

using Bloco = std::array<std::uint8_t, fe::BYTES_BLOCO>;
using Buracos = std::array<std::uint8_t, 64>;

// Offsets into one block that holds the maps back to back: alarm, then nest and trail of colony 0,
// then nest and trail of colony 1. The B names belong to colony 0, the black one, and the R names
// to colony 1, the red one.
constexpr std::size_t A = 0;  // the alarm map's offset
constexpr std::size_t BN = fe::inicio_ninho(0);
constexpr std::size_t BT = fe::inicio_trilha(0);
constexpr std::size_t RN = fe::inicio_ninho(1);
constexpr std::size_t RT = fe::inicio_trilha(1);

// Cells are stored column by column, 32 bytes to a column: (10, 3) is at 10 * 32 + 3 = 323 and the
// last cell (63, 31) at 2047. Nothing is range-checked, so v must stay below 32 or the access
// lands in the next column. The reference returned serves for both reading and writing.
std::uint8_t& em(Bloco& b, std::size_t mapa, std::int32_t u, std::int32_t v) {
  return b[mapa + static_cast<std::size_t>(u) * 32 + static_cast<std::size_t>(v)];
}

struct Celula {
  std::int32_t u;
  std::int32_t v;
  std::uint8_t valor;
};

TEST(FeromoniosMapas, AlarmeEspalhaEApaga) {
  struct Caso {
    const char* nome;
    // Goes into limiar_alarme; a new value below it becomes 0, while one equal to it stays.
    std::uint8_t limiar;
    std::vector<Celula> antes;
    std::vector<Celula> depois;  // every other alarm cell is 0
  };
  // A cell's new value is half its old one plus an eighth of the sum of its four side neighbours:
  // 200 alone leaves 100 and gives 25 to each side. All shares come from the values before the
  // update, so changing the map in place would give other numbers. Cells past the edge count as
  // nothing. In the last case the middle needs 127.5 + 127.5 = 255; cutting each share to 127
  // first would give 254 and clear it.
  const Caso casos[] = {
      {"200 sozinho",
       0,
       {{10, 10, 200}},
       {{10, 10, 100}, {9, 10, 25}, {11, 10, 25}, {10, 9, 25}, {10, 11, 25}}},
      {"0 entre quatro de 200",
       0,
       {{5, 6, 200}, {7, 6, 200}, {6, 5, 200}, {6, 7, 200}},
       // Each 200 also keeps half of itself and feeds its other neighbours.
       {{6, 6, 100},
        {5, 6, 100},
        {7, 6, 100},
        {6, 5, 100},
        {6, 7, 100},
        {4, 6, 25},
        {8, 6, 25},
        {6, 4, 25},
        {6, 8, 25},
        {5, 5, 50},
        {7, 5, 50},
        {5, 7, 50},
        {7, 7, 50}}},
      {"canto soma dois vizinhos e nao da a volta",
       0,
       {{1, 0, 200}, {0, 1, 200}, {63, 0, 200}, {0, 31, 200}},
       {{0, 0, 50},
        {1, 0, 100},
        {0, 1, 100},
        {63, 0, 100},
        {0, 31, 100},
        {1, 1, 50},
        {2, 0, 25},
        {0, 2, 25},
        {62, 0, 25},
        {63, 1, 25},
        {1, 31, 25},
        {0, 30, 25}}},
      {"100 com limiar 10",
       10,
       {{30, 15, 100}},
       {{30, 15, 50}, {29, 15, 12}, {31, 15, 12}, {30, 14, 12}, {30, 16, 12}}},
      {"9 abaixo de 10 apaga", 10, {{30, 15, 18}}, {}},
      {"9 com limiar 9 fica", 9, {{30, 15, 18}}, {{30, 15, 9}}},
      {"limiar 255 so deixa 255",
       255,
       {{20, 20, 255}, {19, 20, 255}, {21, 20, 255}, {20, 19, 255}, {20, 21, 255}},
       {{20, 20, 255}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Bloco b{};
    for (const auto& x : c.antes) em(b, A, x.u, x.v) = x.valor;
    // The other maps must not move.
    for (std::size_t i = fe::BYTES_MAPA; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i);
    // The copy keeps the pattern written into the other four maps, then only the alarm part is
    // cleared and filled from `depois`. Comparing whole blocks thus checks the listed cells, the
    // zeros between them and the untouched maps together.
    Bloco esperado = b;
    std::fill_n(esperado.begin(), fe::BYTES_MAPA, 0);
    for (const auto& x : c.depois) em(esperado, A, x.u, x.v) = x.valor;
    RegrasFeromonio r{0, c.limiar, 0, 0, 0};
    // Phase 0 handles the alarm map alone. The hole maps are all 0, which means no holes.
    fe::atualizar_mapas_por_fase(b, 0, Buracos{}, Buracos{}, Grade::zerada(128, 64), r);
    EXPECT_EQ(b, esperado);
  }
}

TEST(FeromoniosMapas, BuracosSemeiamONinhoQueDesce) {
  constexpr std::uint8_t FECHADO = 81;
  struct Caso {
    const char* nome;
    std::uint8_t fase;
    std::size_t mapa;  // the nest map the holes go to
    bool preto;        // holes in the black (else the red) hole map
    std::vector<std::pair<std::int32_t, std::int32_t>> buracos;  // yard (x, y)
    std::uint8_t terreno;                                        // at every hole
    std::vector<Celula> depois;                                  // besides 5 → 4 at (40, 20)
  };
  // A hole at yard (x, y) belongs to map cell (x / 2, y / 2), rounded down: (20, 7) gives (10, 3)
  // and (101, 62) gives (50, 31). An open hole sets 250 there and the same update then takes off
  // one, hence 249. Phase 1 works on the black maps and holes, phases 2 and 7 on the red ones.
  // Columns from 1 to 127 count as holes; 0 marks a row without one.
  const Caso casos[] = {
      {"buraco preto aberto em (20, 7)", 1, BN, true, {{20, 7}}, 80, {{10, 3, 249}}},
      {"buraco preto fechado", 1, BN, true, {{20, 7}}, FECHADO, {}},
      {"buraco vermelho aberto", 2, RN, false, {{101, 62}}, 80, {{50, 31, 249}}},
      {"fase 7 age como vermelha", 7, RN, false, {{101, 62}}, 80, {{50, 31, 249}}},
      {"fase 1 ignora os buracos vermelhos", 1, BN, false, {{20, 7}}, 80, {}},
      {"fase 2 ignora os buracos pretos", 2, RN, true, {{20, 7}}, 80, {}},
      {"coluna 0 nao e buraco", 1, BN, true, {{0, 9}}, 80, {}},
      {"coluna 127 e a ultima", 1, BN, true, {{127, 9}}, 80, {{63, 4, 249}}},
      {"coluna 128 ou mais e ignorada", 1, BN, true, {{128, 9}, {255, 63}}, 80, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Bloco b{};
    // Nest scent away from any hole loses one per update of its own colony, so this 5 must become
    // 4 in every case, whether or not a hole is seeded.
    em(b, c.mapa, 40, 20) = 5;
    em(b, BT, 1, 1) = 7;  // the trail halves with the black phase only
    em(b, RT, 1, 1) = 7;
    Buracos preto{};
    Buracos vermelho{};
    // Wider than the yard, so that only the column limit keeps 128 and more out.
    Grade terreno = Grade::zerada(256, 64);
    // A hole map is indexed by row and stores the column, so each colony can have at most one hole
    // in a row. The terrain at the same cell decides whether that hole is open.
    for (const auto& [x, y] : c.buracos) {
      (c.preto ? preto : vermelho)[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(x);
      terreno.escrever(x, y, c.terreno);
    }
    Bloco esperado = b;
    em(esperado, c.mapa, 40, 20) = 4;
    // Only the trail of the colony whose phase it is changes, from 7 to 4 because halving rounds
    // up. The other colony's 7 stays as copied from the block.
    em(esperado, c.mapa == BN ? BT : RT, 1, 1) = 4;
    for (const auto& x : c.depois) em(esperado, c.mapa, x.u, x.v) = x.valor;
    RegrasFeromonio r{0, 0, 0, 250, FECHADO};
    fe::atualizar_mapas_por_fase(b, c.fase, preto, vermelho, terreno, r);
    EXPECT_EQ(b, esperado);
  }

  // A terrain grid that does not hold the hole's cell writes nothing there.
  Bloco b{};
  Buracos preto{};
  // Row 7, column 20 names a hole, but the empty grid has no such cell to read, so nothing is
  // seeded. The block staying all 0 also shows that empty nest cells do not wrap round to 255 when
  // one is taken off.
  preto[7] = 20;
  fe::atualizar_mapas_por_fase(b, 1, preto, Buracos{}, Grade{}, RegrasFeromonio{0, 0, 0, 250, 81});
  EXPECT_EQ(b, Bloco{});
}

TEST(FeromoniosMapas, TrilhaCaiPelaMetade) {
  struct Caso {
    std::uint8_t antes;
    std::uint8_t limiar;
    std::uint8_t depois;
  };
  // The threshold is compared with the old value, not the halved one: with threshold 4, 5 becomes
  // 3 and 4 becomes 2, but 3 becomes 0. Halves round up, so 255 gives 128 and a lone 1 stays 1 for
  // as long as the threshold is 0 or 1.
  const Caso casos[] = {
      {5, 0, 3}, {5, 4, 3}, {1, 0, 1}, {1, 1, 1},     {1, 2, 0},     {0, 0, 0},
      {9, 4, 5}, {3, 4, 0}, {4, 4, 2}, {255, 0, 128}, {254, 255, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << int{c.antes} << " limiar " << int{c.limiar});
    for (const std::uint8_t fase : {std::uint8_t{1}, std::uint8_t{2}}) {
      Bloco b{};
      const std::size_t trilha = fase == 1 ? BT : RT;
      // The last and first cells of the trail map are used, so a loop that is off by one at either
      // end would show.
      em(b, trilha, 63, 31) = c.antes;
      em(b, trilha, 0, 0) = c.antes;
      fe::atualizar_mapas_por_fase(b, fase, Buracos{}, Buracos{}, Grade::zerada(128, 64),
                                   RegrasFeromonio{c.limiar, 0, 0, 0, 0});
      EXPECT_EQ(em(b, trilha, 63, 31), c.depois);
      EXPECT_EQ(em(b, trilha, 0, 0), c.depois);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Strongest neighbour

TEST(FeromoniosVizinha, MaisForteDaAVoltaEEmpataNaMenorDirecao) {
  struct Caso {
    const char* nome;
    std::int32_t u;
    std::int32_t v;
    std::vector<Celula> mapa;
    fe::VizinhaForte esperado;
  };
  // Unlike the spreading alarm, this search wraps around: west of column 0 is column 63 and north
  // of row 0 is row 31. Directions are tried so that a tie keeps the lowest one; with 7 to the
  // south-west (5) and to the east (2) the answer is 2. A map without scent gives direction 0 with
  // value 0, so callers must look at the value before trusting the direction.
  const Caso casos[] = {
      {"tudo 0", 10, 10, {}, {0, 0}},
      {"oeste de (0, 0) e a coluna 63", 0, 0, {{63, 0, 9}, {1, 1, 8}}, {6, 9}},
      {"norte de (0, 0) e a linha 31", 0, 0, {{0, 31, 9}, {1, 1, 8}}, {0, 9}},
      {"noroeste de (0, 0)", 0, 0, {{63, 31, 9}, {1, 0, 8}}, {7, 9}},
      {"leste de (63, 31) e a coluna 0", 63, 31, {{0, 31, 3}}, {2, 3}},
      {"empate fica com a menor", 10, 10, {{9, 11, 7}, {11, 10, 7}, {10, 10, 200}}, {2, 7}},
      {"a propria celula nao conta", 10, 10, {{10, 10, 200}, {10, 11, 1}}, {4, 1}},
  };
  const TabelasFeromonio t = tabelas_distribuidas();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Bloco b{};
    for (const auto& x : c.mapa) em(b, A, x.u, x.v) = x.valor;
    // The view covers just the first map of the block, so offsets inside it start at 0.
    const auto r = fe::vizinha_mais_forte(fe::Mapa(b.data(), fe::BYTES_MAPA), t, c.u, c.v);
    EXPECT_EQ(r.direcao, c.esperado.direcao);
    EXPECT_EQ(r.valor, c.esperado.valor);
  }
}

// ---------------------------------------------------------------------------------------------
// Steering

// The word after one SRand1 step.
std::uint16_t sorteio(std::uint16_t w) {
  // Expected words come from the same generator the steering code draws from. The tests therefore
  // check how many draws are made and how each is used, not the generator's own sequence.
  return rng::avancar_srand1(w);
}
// The first word from 1 up whose next draw passes `aceita`.
std::uint16_t semente_com(const std::function<bool(std::uint16_t)>& aceita) {
  // The loop has no end of its own: w wraps at 65535, so a condition that no draw can meet would
  // hang the test. The callers ask only for remainders by 2 or by 4.
  for (std::uint16_t w = 1;; ++w)
    if (aceita(sorteio(w))) return w;
}

TEST(FeromoniosTrilha, BordaDaQuintal) {
  struct Caso {
    std::int32_t x;
    std::int32_t y;
    std::set<int> direcoes;  // over many words; corners draw nothing
    std::uint8_t base;       // the result is (base + r % 3) & 7 on an edge
  };
  // Corners have one way in, the diagonal, and leave the random word alone. Edges draw once and
  // pick one of three directions pointing inwards: the left column gives 1, 2 or 3, and the bottom
  // row starts at 7 and wraps to 0 and 1.
  const Caso casos[] = {
      {0, 0, {3}, 0},        {0, 63, {1}, 0},       {127, 0, {5}, 0},       {127, 63, {7}, 0},
      {0, 30, {1, 2, 3}, 1}, {64, 0, {3, 4, 5}, 3}, {127, 1, {5, 6, 7}, 5}, {1, 63, {7, 0, 1}, 7},
  };
  const TabelasFeromonio t = tabelas_distribuidas();
  Bloco b{};
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    // A case with a single direction is a corner, which decides below whether the word must stay
    // as it was or move on by one step.
    const bool canto = c.direcoes.size() == 1;
    std::set<int> vistas;
    for (std::uint16_t w0 = 1; w0 < 300; ++w0) {
      std::uint16_t w = w0;
      const auto r = fe::seguir_trilha(b, t, c.x, c.y, 2, 0, w);
      ASSERT_TRUE(r.seguir);
      vistas.insert(r.valor);
      if (canto) {
        EXPECT_EQ(w, w0);
      } else {
        ASSERT_EQ(w, sorteio(w0));
        // The mask brings sums past 7 back to the start: base 7 with remainder 2 is 9, and 9 & 7
        // is 1.
        EXPECT_EQ(r.valor, (c.base + w % 3) & 7);
      }
    }
    // Equal sets mean that no other direction turned up and that each listed one can really be
    // reached within these 299 starting words.
    EXPECT_EQ(vistas, c.direcoes);
  }
}

TEST(FeromoniosTrilha, DentroSorteiaUmaVezQuandoOsVizinhosDecidem) {
  const TabelasFeromonio t = tabelas_distribuidas();
  struct Caso {
    const char* nome;
    std::int32_t colonia;
    std::uint8_t aqui;         // trail under the ant, yard (41, 21) = map (20, 10)
    std::uint8_t leste;        // at map (21, 10)
    std::uint8_t noutra;       // the same cells on the other colony's trail map
    fe::PassoTrilha esperado;  // with facing 0: turn_tab[0][2] = 1
  };
  // A neighbour at least as strong as the cell under the ant is followed, so 10 against 10 still
  // goes on. When the ant's own cell is stronger, `seguir` is false and `valor` carries the
  // strongest neighbour's scent, 10, instead of a direction.
  const Caso casos[] = {
      {"vizinho mais forte", 0, 5, 10, 0, {true, 1}},
      {"vizinho igual", 0, 10, 10, 0, {true, 1}},
      {"pico da trilha", 0, 20, 10, 0, {false, 10}},
      {"vermelha le a sua", 1, 5, 10, 0, {true, 1}},
      {"vermelha em pico", 1, 20, 10, 0, {false, 10}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Bloco b{};
    const std::size_t sua = fe::inicio_trilha(c.colonia);
    const std::size_t outra = fe::inicio_trilha(1 - c.colonia);
    em(b, sua, 20, 10) = c.aqui;
    em(b, sua, 21, 10) = c.leste;
    em(b, outra, 20, 11) = 250;  // another colony's trail and every nest map are not read
    em(b, BN, 20, 9) = 250;
    em(b, RN, 20, 9) = 250;
    std::uint16_t w = 77;
    EXPECT_EQ(fe::seguir_trilha(b, t, 41, 21, 0, c.colonia, w), c.esperado);
    // One draw is used up in every case, even though its value does not affect the result.
    // Skipping it would shift all later random choices.
    EXPECT_EQ(w, sorteio(77));
  }

  // No trail around: a second draw picks a random turn.
  Bloco b{};
  // This 9 is stronger than its surroundings, yet it does not count as a peak, because the best
  // neighbour is 0. The ant turns at random instead and keeps following.
  em(b, BT, 20, 10) = 9;  // under the ant only
  std::uint16_t w = 77;
  const std::uint16_t r1 = sorteio(77);
  const std::uint16_t r2 = sorteio(r1);
  // The second draw chooses the wished direction and the table then limits the turn: facing 5, the
  // result can only be 4, 5 or 6.
  EXPECT_EQ(fe::seguir_trilha(b, t, 41, 21, 5, 0, w), (fe::PassoTrilha{true, TURN_TAB[5][r2 % 8]}));
  EXPECT_EQ(w, r2);
}

TEST(FeromoniosTrilha, ColoniaForaDe0e1EFalhaInterna) {
  const TabelasFeromonio t = tabelas_distribuidas();
  Bloco b{};
  std::uint16_t w = 1;
  // The call runs in a child process, which must exit with code 101 and name the colony on stderr.
  // Changes it makes to `w` don't reach this process. A number just above and one just below the
  // valid 0 and 1 are tried.
  EXPECT_EXIT(fe::seguir_trilha(b, t, 40, 20, 0, 2, w), testing::ExitedWithCode(101), "colony 2");
  EXPECT_EXIT(fe::seguir_rastro(b, t, 40, 20, 0, -1, 0, 0, w), testing::ExitedWithCode(101),
              "colony -1");
}

TEST(FeromoniosRastro, BordaDaUmaDirecaoParaDentro) {
  struct Caso {
    std::int32_t x;
    std::int32_t y;
    std::uint8_t g;
    std::uint16_t h;
    std::set<int> direcoes;
  };
  // The result is (g + r % h) & 7. Corners span three directions and edges five, which here
  // include the two that run along the border: the left column gives 0 to 4, north through south.
  // At (64, 63) g is 6, so a remainder of 4 makes 10, which wraps to 2.
  const Caso casos[] = {
      {0, 0, 2, 3, {2, 3, 4}},          {0, 63, 0, 3, {0, 1, 2}},
      {0, 30, 0, 5, {0, 1, 2, 3, 4}},   {127, 0, 4, 3, {4, 5, 6}},
      {64, 0, 2, 5, {2, 3, 4, 5, 6}},   {127, 63, 6, 3, {6, 7, 0}},
      {127, 30, 4, 5, {4, 5, 6, 7, 0}}, {64, 63, 6, 5, {6, 7, 0, 1, 2}},
  };
  const TabelasFeromonio t = tabelas_distribuidas();
  Bloco b{};
  em(b, BN, 0, 0) = 200;  // scent under the corner does not matter on the border
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    std::set<int> vistas;
    for (std::uint16_t w0 = 1; w0 < 300; ++w0) {
      std::uint16_t w = w0;
      const std::uint8_t d = fe::seguir_rastro(b, t, c.x, c.y, 0, 0, 64, 32, w);
      // There is one draw at every border cell, corners included, whereas seguir_trilha draws
      // nothing in a corner.
      ASSERT_EQ(w, sorteio(w0));
      EXPECT_EQ(d, (c.g + w % c.h) & 7);
      vistas.insert(d);
    }
    EXPECT_EQ(vistas, c.direcoes);
  }
}

TEST(FeromoniosRastro, CheiroDoNinhoViraUmaOuDuasVezes) {
  const TabelasFeromonio t = tabelas_distribuidas();
  for (const std::int32_t colonia : {0, 1}) {
    SCOPED_TRACE(colonia);
    Bloco b{};
    // The whole setup is repeated for both colonies with the maps swapped, so reading a fixed map
    // instead of the colony's own would fail in one of the two rounds.
    const std::size_t ninho = fe::inicio_ninho(colonia);
    em(b, ninho, 20, 10) = 1;                            // under yard (40, 20)
    em(b, ninho, 19, 11) = 90;                           // south-west, direction 5
    em(b, fe::inicio_ninho(1 - colonia), 21, 10) = 250;  // the other colony's scent
    em(b, fe::inicio_trilha(colonia), 21, 10) = 250;
    // Facing 1: one turn gives turn_tab[1][5] = 2, two give turn_tab[2][5] = 3.
    const std::uint16_t par = semente_com([](std::uint16_t r) { return r % 2 == 0; });
    const std::uint16_t impar = semente_com([](std::uint16_t r) { return r % 2 == 1; });
    std::uint16_t w = par;
    // The target (5, 5) lies to the north-west, direction 7, which from facing 1 would turn to 0.
    // Getting 2 shows that nest scent comes before the target whenever a neighbour has some.
    EXPECT_EQ(fe::seguir_rastro(b, t, 40, 20, 1, colonia, 5, 5, w), 2);
    EXPECT_EQ(w, sorteio(par));
    w = impar;
    EXPECT_EQ(fe::seguir_rastro(b, t, 40, 20, 1, colonia, 5, 5, w), 3);
    // The parity of a single draw settles the number of turns; the second turn costs no draw of
    // its own.
    EXPECT_EQ(w, sorteio(impar));
  }
}

TEST(FeromoniosRastro, SemCheiroVaiAoAlvo) {
  const TabelasFeromonio t = tabelas_distribuidas();
  Bloco b{};
  em(b, BT, 20, 10) = 250;  // trail is not nest scent
  struct Caso {
    std::int32_t alvo_x;
    std::int32_t alvo_y;
    std::size_t desejada;
  };
  // Only the signs of the differences from (40, 20) count, not the distance: (90, 3) is 50 right
  // and 17 up, which is simply direction 1. The target may also lie outside the yard, as -5 does.
  const Caso casos[] = {
      {40, 3, 0},  {90, 3, 1}, {41, 20, 2}, {126, 62, 3},
      {40, 63, 4}, {1, 21, 5}, {-5, 20, 6}, {39, 19, 7},
  };
  // Two starting words are picked ahead, one whose next draw isn't a multiple of 4 and one whose
  // next draw is, so each branch is reached on purpose instead of by luck.
  const std::uint16_t vai = semente_com([](std::uint16_t r) { return r % 4 != 0; });
  const std::uint16_t sorteia = semente_com([](std::uint16_t r) { return r % 4 == 0; });
  for (const auto& c : casos) {
    SCOPED_TRACE(c.desejada);
    // turn_tab[d][d] is d: facing the wished direction keeps it.
    const auto f = static_cast<std::int32_t>(c.desejada);
    std::uint16_t w = vai;
    EXPECT_EQ(fe::seguir_rastro(b, t, 40, 20, f, 0, c.alvo_x, c.alvo_y, w), c.desejada);
    EXPECT_EQ(w, sorteio(vai));
    // One draw in four gives a random turn from a second draw.
    w = sorteia;
    // The first step decides to wander and the second picks the wished column, so the word has
    // moved two steps when the call returns.
    const std::uint16_t r2 = sorteio(sorteio(sorteia));
    EXPECT_EQ(fe::seguir_rastro(b, t, 40, 20, f, 0, c.alvo_x, c.alvo_y, w),
              TURN_TAB[c.desejada][r2 % 8]);
    EXPECT_EQ(w, r2);
  }

  // On the target: a random turn of turn_tab from one draw.
  std::set<int> vistas;
  for (std::uint16_t w0 = 1; w0 < 300; ++w0) {
    std::uint16_t w = w0;
    const std::uint8_t d = fe::seguir_rastro(b, t, 40, 20, 0, 0, 40, 20, w);
    ASSERT_EQ(w, sorteio(w0));
    EXPECT_EQ(d, TURN_TAB[0][w % 8]);
    vistas.insert(d);
  }
  // Row 0 of the turn table holds only 0, 1 and 7, so even a random turn on the target leaves the
  // ant within one step of its facing.
  EXPECT_EQ(vistas, (std::set<int>{0, 1, 7}));
}

// ---------------------------------------------------------------------------------------------
// The surface rules' working copy and the refresh of the tick

TEST(SuperficieCheiro, CopiaNaOrdemEDevolve) {
  Estado e = Estado::novo();
  // This order is the layout of the working copy. Map k starts at k * 2048, which has to agree
  // with the offsets used by the scent functions, or one colony would read the other's maps.
  Grade Estado::*mapas[] = {&Estado::PherMapA, &Estado::PherMapBN, &Estado::PherMapBT,
                            &Estado::PherMapRN, &Estado::PherMapRT};
  // Each map gets its own values in its first and last cell, so swapped maps, a wrong size or a
  // wrong offset all show up.
  for (std::size_t k = 0; k < 5; ++k) {
    (e.*mapas[k]).escrever(0, 0, static_cast<std::uint8_t>(k + 1));
    (e.*mapas[k]).escrever(63, 31, static_cast<std::uint8_t>(k + 10));
  }
  sup::MapasCheiro c = sup::juntar_mapas_cheiro(e);
  for (std::size_t k = 0; k < 5; ++k) {
    const auto n = static_cast<std::uint8_t>(k);
    EXPECT_EQ(c[k * 2048], n + 1);
    EXPECT_EQ(c[k * 2048 + 2047], n + 10);
    c[k * 2048 + 33] = static_cast<std::uint8_t>(n + 20);  // map cell (1, 1)
  }
  sup::devolver_mapas_cheiro(e, c);
  for (std::size_t k = 0; k < 5; ++k) {
    const auto n = static_cast<std::uint8_t>(k);
    // The changed cell must reach the state and the first cell must come back as it was, since
    // whole maps are written back and not just the differences.
    EXPECT_EQ((e.*mapas[k]).ler(1, 1), n + 20);
    EXPECT_EQ((e.*mapas[k]).ler(0, 0), n + 1);
  }
}

TEST(SuperficieCheiro, MapaDeOutroTamanhoEFalhaInterna) {
  Estado e = Estado::novo();
  // A 64 × 64 grid has 4096 bytes where a scent map has 2048. The size is checked when copying,
  // because a wrong one would push data over the neighbouring map.
  e.PherMapRT = Grade::zerada(64, 64);
  EXPECT_EXIT(sup::juntar_mapas_cheiro(e), testing::ExitedWithCode(101),
              "scent map 64 × 32 has 4096 bytes");
  Estado f = Estado::novo();
  // The copy is made while the state still has maps of the right size, so only the way back can
  // fail.
  const sup::MapasCheiro c = sup::juntar_mapas_cheiro(f);
  f.PherMapA = Grade{};
  EXPECT_EXIT(sup::devolver_mapas_cheiro(f, c), testing::ExitedWithCode(101),
              "scent map 64 × 32 has 0 bytes");
}

// The refresh on the state's maps: the alarm spreads, holes re-seed their nest scent, a trail
// halves until it falls below its threshold.
TEST(SuperficieCheiro, RefrescoNosMapasDoEstado) {
  // Trail threshold 4, alarm threshold 10 and hole value 250; tile 81 marks a closed hole.
  const RegrasFeromonio r{4, 10, 0, 250, 81};
  Estado e = Estado::novo();
  e.PherMapA.escrever(30, 15, 100);
  e.colonia_preta.HoleMap[7] = 20;  // open: valor_buraco − 1
  e.MapA.escrever(20, 7, 80);
  // Row 21, column 60 is map cell (30, 10), where a scent of 200 is placed below. A closed hole
  // wipes that to 0 at once instead of letting it fade to 199.
  e.colonia_preta.HoleMap[21] = 60;  // closed: 0, not below
  e.MapA.escrever(60, 21, 81);
  e.PherMapBN.escrever(30, 10, 200);
  e.PherMapBT.escrever(5, 5, 9);

  sup::atualizar_mapas_cheiro(e, 0, r);
  // The expected grid starts empty, so the comparison also demands 0 everywhere else. 100 leaves
  // 50 and gives 12 to each side; 12 is kept because it isn't below 10.
  Grade alarme = Grade::zerada(64, 32);
  alarme.escrever(30, 15, 50);
  for (const auto& [u, v] : {std::pair{29, 15}, {31, 15}, {30, 14}, {30, 16}})
    alarme.escrever(u, v, 12);
  EXPECT_EQ(e.PherMapA, alarme);

  std::vector<int> trilha;
  for (int k = 0; k < 3; ++k) {
    sup::atualizar_mapas_cheiro(e, 1, r);
    trilha.push_back(*e.PherMapBT.ler(5, 5));
  }
  // 9 halves to 5 and 5 to 3, both having been at least 4 beforehand; 3 is below the threshold, so
  // the third pass clears it.
  EXPECT_EQ(trilha, (std::vector<int>{5, 3, 0}));
  // It is still 249 after three passes, not 247: the open hole puts 250 back each time before one
  // is taken off.
  EXPECT_EQ(e.PherMapBN.ler(10, 3), 249);
  EXPECT_EQ(e.PherMapBN.ler(30, 10), 0);
  EXPECT_EQ(e.PherMapA, alarme);  // phase 1 leaves the alarm alone
}

// The tick's phase schedule reaches the maps through the rules bundle.
TEST(SuperficieCheiro, TickAtualizaPorFase) {
  // The shipped tables, as the shared test rules read them.
  engine::rules::regras::Regras regras = fixture::regras_embutidas();
  // The numbers below rest on these tables, above all on hole value 255 and trail threshold 4, so
  // the test stops here if the shared rules differ.
  ASSERT_EQ(regras.feromonio_tabelas, tabelas_distribuidas());
  Estado e = Estado::novo();
  e.colonia_preta.HoleMap[7] = 20;
  e.MapA.escrever(20, 7, 80);
  // Row 10, column 100 is map cell (50, 5), the very cell that gets a red nest scent of 9 below.
  e.colonia_vermelha.HoleMap[10] = 100;
  e.MapA.escrever(100, 10, 81);  // plugged
  e.PherMapRN.escrever(50, 5, 9);
  e.PherMapBT.escrever(3, 3, 5);
  e.PherMapA.escrever(30, 30, 200);

  // Cycle is set directly before each tick, so a single call reaches the wanted phase. The three
  // values are 32 apart.
  e.Cycle = 31;  // phase 1: black
  engine::rules::regras::tick(regras, e);
  EXPECT_EQ(e.PherMapBN.ler(10, 3), 254);
  EXPECT_EQ(e.PherMapBT.ler(3, 3), 3);
  // The red nest and the alarm keep their values, as neither belongs to this phase.
  EXPECT_EQ(e.PherMapRN.ler(50, 5), 9);
  EXPECT_EQ(e.PherMapA.ler(30, 30), 200);

  e.Cycle = 63;  // phase 0: alarm
  engine::rules::regras::tick(regras, e);
  EXPECT_EQ(e.PherMapA.ler(30, 30), 100);
  // Nest scent does not fade during the alarm phase; it loses one only when its own colony's turn
  // comes.
  EXPECT_EQ(e.PherMapBN.ler(10, 3), 254);

  e.Cycle = 95;  // phase 2: red, its hole plugged
  engine::rules::regras::tick(regras, e);
  // The plugged hole sets the cell to 0; plain fading would have left 8.
  EXPECT_EQ(e.PherMapRN.ler(50, 5), 0);
  EXPECT_EQ(e.PherMapBN.ler(10, 3), 254);
  // A trail of 3 is already below the threshold and would vanish in another black phase, so its
  // survival shows that the red phase leaves it alone.
  EXPECT_EQ(e.PherMapBT.ler(3, 3), 3);
}

}  // namespace
