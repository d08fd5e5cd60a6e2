// The nest tables: the shipped file over the shared tables, both record forms, the four checks in
// their order with their messages, and mods reaching the shared fight chances.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/json.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "recursos/recursos.hpp"
#include "rules/ninho/tabelas.hpp"

namespace {

namespace ninho = engine::rules::ninho;
using engine::json::Json;
using ninho::SonsNinho;
using ninho::TabelasNinho;

// A parse failure is recorded but does not end the test; the caller goes on with an empty Json.
// The error text is streamed only when the check fails, so error() is not touched on a good value.
Json analisado(std::string_view texto) {
  auto v = engine::json::analisar(texto);
  EXPECT_TRUE(v.has_value()) << v.error();
  return v ? *v : Json();
}

// The shipped comum.json and ninho.json, written out by hand.
TabelasNinho tabelas_da_distribuicao() {
  TabelasNinho t;
  // dx8 and dy8 are read as pairs: index 0 is (0, -1), index 2 is (1, 0) and index 5 is (-1, 1).
  // Changing the order of one without the other changes the directions.
  t.dx8 = {0, 1, 1, 1, 0, -1, -1, -1};
  t.dy8 = {-1, -1, 0, 1, 1, 1, 0, -1};
  t.turn_tab = {{{0, 1, 1, 1, 7, 7, 7, 7},
                 {0, 1, 2, 2, 2, 2, 0, 0},
                 {1, 1, 2, 3, 3, 3, 3, 1},
                 {2, 2, 2, 3, 4, 4, 4, 4},
                 {3, 3, 3, 3, 4, 5, 5, 5},
                 {6, 6, 4, 4, 4, 5, 6, 6},
                 {7, 7, 7, 5, 5, 5, 6, 7},
                 {0, 0, 0, 0, 6, 6, 6, 7}}};
  t.modos_operaria = {{1, 2, 7, 7, 7, 7, 7, 7},    {4, 1, 1, 1, 4, 2, 2, 2},
                      {13, 13, 13, 4, 4, 4, 2, 2}, {13, 13, 4, 4, 4, 4, 4, 2},
                      {1, 1, 1, 2, 2, 2, 2, 2},    {1, 2, 2, 2, 2, 2, 2, 2}};
  t.modos_soldado = {{7, 7, 7, 7, 7, 7, 7, 7}, {1, 2, 2, 2, 2, 2, 2, 2}, {2, 2, 2, 4, 4, 2, 2, 2},
                     {2, 4, 4, 4, 4, 4, 4, 2}, {2, 2, 2, 2, 2, 2, 2, 2}, {2, 2, 2, 2, 2, 2, 2, 2}};
  // Sixteen entries, one per group. The load test reads entry 14, which is 10, through modos() as
  // well.
  t.modo_por_grupo = {8, 1, 0, 3, 14, 5, 0, 3, 14, 5, 0, 0, 9, 9, 10, 0};
  t.castas_vermelhas = {{2, 6, 2, 6, 2, 6, 6, 2}, {2, 2, 2, 6, 2, 2, 2, 6},
                        {2, 2, 2, 2, 2, 6, 2, 2}, {2, 2, 2, 2, 2, 2, 2, 6},
                        {2, 2, 2, 2, 2, 2, 2, 2}, {2, 2, 2, 2, 2, 2, 2, 2}};
  t.vitoria_vermelha = {8, 1, 14, 3, 14, 5, 14, 3, 14, 5, 0, 0, 9, 9, 0, 0};
  t.classe_luta = {0, 0, 0, 0, 2, 0, 1, 1, 2, 1, 0, 0, 3, 3, 0, 0};
  t.chance_vitoria = {{{5, 2, 7, 3}, {8, 5, 9, 4}, {3, 1, 5, 2}, {7, 6, 8, 5}}};
  t.borda_buraco = {25, 26, 28, 31, 30, 29, 27, 24};
  // The second sound is absent, not 0; the two compare as different values.
  t.sons = {19, std::nullopt};
  return t;
}

// An installation whose data folder holds the shipped comum.json and ninho.json.
struct ComDados {
  fixture::Instalacao inst;

  // Both shipped files are in place before a test adds anything. A test may then lay a mod over
  // them with inst.mod, or replace a whole file by calling inst.dado again with the same name.
  ComDados() {
    inst.dado("comum.json", fixture::dado_distribuido("comum.json"));
    inst.dado("ninho.json", fixture::dado_distribuido("ninho.json"));
  }

  // The hub is built on each call, so files and mods added to inst after construction still count.
  // A failure to build it and a failure to load the tables come back through the same result.
  engine::Resultado<TabelasNinho> carregar() const {
    auto hub = inst.recursos();
    if (!hub) return engine::falha(std::move(hub.error()));
    return ninho::carregar_tabelas(*hub);
  }
};

// These warnings are compared with the whole captured stderr, so the leading tab and the final
// newline are part of the expected text.
constexpr std::string_view AVISO_DX8 =
    "\twarning: ninho.json has \"dx8\", which since mod API 0.20 lives in comum.json (\"dx8\"); "
    "the copy applies to this part only\n";
constexpr std::string_view AVISO_TURN_TAB =
    "\twarning: ninho.json has \"turn_tab\", which since mod API 0.20 lives in comum.json "
    "(\"turn_tab\"); the copy applies to this part only\n";
constexpr std::string_view AVISO_CLASSE =
    "\twarning: ninho.json has \"classe_luta\", which since mod API 0.20 lives in comum.json "
    "(\"classe_luta\"); the copy applies to this part only\n";
// The shared field has another name here: the nest's chance_vitoria corresponds to matriz_luta in
// comum.json, while the three other warnings name the same field twice.
constexpr std::string_view AVISO_CHANCE =
    "\twarning: ninho.json has \"chance_vitoria\", which since mod API 0.20 lives in comum.json "
    "(\"matriz_luta\"); the copy applies to this part only\n";

TEST(TabelasNinho, ArquivosDistribuidosCarregam) {
  ComDados d;
  // Capture starts before loading because the warnings are written while the files are read. It is
  // collected before any ASSERT, which would otherwise leave the test with the capture still open.
  testing::internal::CaptureStderr();
  auto t = d.carregar();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(t.has_value()) << t.error();
  // The whole struct is compared, so a change to the shipped data must also be made in the
  // handwritten copy.
  EXPECT_EQ(*t, tabelas_da_distribuicao());
  // The shared mode choice reads the same rows.
  const auto m = t->modos();
  EXPECT_EQ(m.operarias.size(), 6u);
  EXPECT_EQ(m.soldados[3][1], 4);
  EXPECT_EQ(m.modo_por_grupo[14], 10);
}

// The issue's refusals and the checks' order, as mod overlays of ninho.json or comum.json.
TEST(TabelasNinho, RecusasNaOrdem) {
  struct Caso {
    const char* nome;
    const char* arquivo;
    const char* texto;
    std::string_view avisos;
    const char* mensagem;  // empty: loads
  };
  // Warnings come out in field order, dx8 before turn_tab, and both are printed even though the
  // load is then refused for dx8 alone.
  const std::string dx8_e_turn = std::string(AVISO_DX8) + std::string(AVISO_TURN_TAB);
  // Values on both sides of a limit are covered: a turn_tab of 7 loads and 8 is refused. A bad dy8
  // from comum.json is still reported under ninho.json, because the check runs on the joined
  // tables, and it gives no warning since the field is in its proper place. A chance of 200 loads
  // with only the warning, as the chances have no such range check.
  const Caso casos[] = {
      {"dx8 com 2", "ninho.json", R"({"dx8": [0, 2, 1, 1, 0, -1, -1, -1]})", AVISO_DX8,
       "ninho.json: dx8/dy8 (and dx9/dy9) must be in \u22121..1"},
      {"dy8 do comum com -2", "comum.json", R"({"dy8": [-1, -1, 0, 1, 1, 1, 0, -2]})", "",
       "ninho.json: dx8/dy8 (and dx9/dy9) must be in \u22121..1"},
      {"dx8 antes de turn_tab", "ninho.json",
       R"({"dx8": [0, 2, 1, 1, 0, -1, -1, -1], "turn_tab": [[8, 0, 0, 0, 0, 0, 0, 0],
           [0, 0, 0, 0, 0, 0, 0, 0], [0, 0, 0, 0, 0, 0, 0, 0], [0, 0, 0, 0, 0, 0, 0, 0],
           [0, 0, 0, 0, 0, 0, 0, 0], [0, 0, 0, 0, 0, 0, 0, 0], [0, 0, 0, 0, 0, 0, 0, 0],
           [0, 0, 0, 0, 0, 0, 0, 0]]})",
       dx8_e_turn, "ninho.json: dx8/dy8 (and dx9/dy9) must be in \u22121..1"},
      {"turn_tab 8", "ninho.json",
       R"({"turn_tab": [[0, 0, 0, 0, 0, 0, 0, 0], [0, 0, 0, 0, 0, 0, 0, 0],
           [0, 0, 0, 0, 0, 0, 0, 0], [0, 0, 0, 0, 0, 0, 0, 0], [0, 0, 0, 0, 0, 0, 0, 0],
           [0, 0, 0, 0, 0, 0, 0, 0], [0, 0, 0, 0, 0, 0, 0, 0], [0, 0, 0, 0, 0, 0, 0, 8]]})",
       AVISO_TURN_TAB, "ninho.json: turn_tab with direction out of 0..7"},
      {"turn_tab 7", "ninho.json",
       R"({"turn_tab": [[7, 7, 7, 7, 7, 7, 7, 7], [7, 7, 7, 7, 7, 7, 7, 7],
           [7, 7, 7, 7, 7, 7, 7, 7], [7, 7, 7, 7, 7, 7, 7, 7], [7, 7, 7, 7, 7, 7, 7, 7],
           [7, 7, 7, 7, 7, 7, 7, 7], [7, 7, 7, 7, 7, 7, 7, 7], [7, 7, 7, 7, 7, 7, 7, 7]]})",
       AVISO_TURN_TAB, ""},
      {"castas_vermelhas vazia", "ninho.json", R"({"castas_vermelhas": []})", "",
       "ninho.json: modos_operaria, modos_soldado and castas_vermelhas need at least one row"},
      {"classe_luta 4", "ninho.json",
       R"({"classe_luta": [0, 0, 0, 0, 2, 0, 1, 1, 2, 1, 0, 0, 3, 4, 0, 0]})", AVISO_CLASSE,
       "ninho.json: classe_luta out of 0..3"},
      {"chance_vitoria 200", "ninho.json",
       R"({"chance_vitoria": [[200, 2, 7, 3], [8, 5, 9, 4], [3, 1, 5, 2], [7, 6, 8, 5]]})",
       AVISO_CHANCE, ""},
  };
  // Each case gets its own installation, so the mod of one case cannot reach the next.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    ComDados d;
    // The overlay replaces only the fields it names; the rest of the shipped file stays and passes
    // the checks, which leaves the changed field as the sole cause of a refusal.
    d.inst.mod("m").dado(c.arquivo, c.texto);
    testing::internal::CaptureStderr();
    auto t = d.carregar();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.avisos);
    if (std::string_view(c.mensagem).empty()) {
      EXPECT_TRUE(t.has_value()) << t.error();
    } else {
      // ASSERT rather than EXPECT, since error() may not be read when the load succeeded.
      ASSERT_FALSE(t.has_value());
      EXPECT_EQ(t.error(), c.mensagem);
    }
  }
}

// The row check needs rows in all three lists, the red castes included.
TEST(TabelasNinho, ListasDeLinhasVazias) {
  struct Caso {
    const char* nome;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*mudar)(TabelasNinho&);
    const char* mensagem;
  };
  // The last two cases break two rules at once, and the message shows which check runs first:
  // turn_tab comes before the rows, and the rows before classe_luta. Together with the dx8 case in
  // RecusasNaOrdem this fixes the full order.
  const Caso casos[] = {
      {"castas_vermelhas", [](TabelasNinho& t) { t.castas_vermelhas.clear(); },
       "ninho.json: modos_operaria, modos_soldado and castas_vermelhas need at least one row"},
      {"modos_soldado", [](TabelasNinho& t) { t.modos_soldado.clear(); },
       "ninho.json: modos_operaria, modos_soldado and castas_vermelhas need at least one row"},
      {"linhas antes de classe",
       [](TabelasNinho& t) {
         t.modos_operaria.clear();
         t.classe_luta[0] = 9;
       },
       "ninho.json: modos_operaria, modos_soldado and castas_vermelhas need at least one row"},
      {"turn_tab antes de linhas",
       [](TabelasNinho& t) {
         t.modos_operaria.clear();
         t.turn_tab[3][3] = 200;
       },
       "ninho.json: turn_tab with direction out of 0..7"},
  };
  for (const auto& c : casos) {
    TabelasNinho t = tabelas_da_distribuicao();
    c.mudar(t);
    // validar is called directly on the altered struct, so neither files nor the merging of mods
    // play a part.
    auto r = TabelasNinho::validar(t);
    ASSERT_FALSE(r.has_value()) << c.nome;
    EXPECT_EQ(r.error(), c.mensagem) << c.nome;
  }
  // The empty list as a whole ninho.json, as the issue states it.
  ComDados d;
  // This call replaces the shipped ninho.json instead of overlaying it. The two mode lists are
  // left out, but the Sons test loads files without them, so the empty castas_vermelhas is what
  // causes the refusal.
  d.inst.dado("ninho.json", R"({"castas_vermelhas": [], "vitoria_vermelha": [0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0]})");
  auto t = d.carregar();
  ASSERT_FALSE(t.has_value());
  EXPECT_EQ(t.error(),
            "ninho.json: modos_operaria, modos_soldado and castas_vermelhas need at least one row");
}

TEST(TabelasNinho, Sons) {
  struct Caso {
    const char* nome;
    const char* texto;  // the whole ninho.json
    SonsNinho esperado;
  };
  // These two fields are enough for a ninho.json to load next to the shipped comum.json. Keeping
  // them fixed means the cases differ only in their sounds.
  const char* base = R"("castas_vermelhas": [[2, 2, 2, 2, 2, 2, 2, 2]],
      "vitoria_vermelha": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0])";
  const std::string sem = std::string("{") + base + "}";
  const std::string nulo = std::string("{") + base + R"(, "sons": {"cavar_preta": null}})";
  // The object form names each sound, so the second can be given alone. The list form below fills
  // them by position, and a short list leaves the later ones absent.
  const std::string so_vermelha = std::string("{") + base + R"(, "sons": {"cavar_vermelha": 7}})";
  const std::string em_lista = std::string("{") + base + R"(, "sons": [5]})";
  const struct {
    const char* nome;
    std::string texto;
    SonsNinho esperado;
  } casos[] = {
      {"sem sons", sem, {}},
      {"preta nula", nulo, {}},
      {"so vermelha", so_vermelha, {std::nullopt, 7}},
      {"lista curta", em_lista, {5, std::nullopt}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    ComDados d;
    // Replacing the file matters here: with an overlay, the shipped first sound of 19 would
    // survive in the case without sounds and the result would not be empty.
    d.inst.dado("ninho.json", c.texto);
    auto t = d.carregar();
    ASSERT_TRUE(t.has_value()) << t.error();
    EXPECT_EQ(t->sons, c.esperado);
  }
}

// ler_json is called without the loader, so nothing is taken from comum.json and the list has to
// carry the shared tables too.
TEST(TabelasNinho, FormaDeLista) {
  // The twelve fields in order; the sounds may be left off the end.
  const std::string campos = R"([0, 1, 1, 1, 0, -1, -1, -1], [-1, -1, 0, 1, 1, 1, 0, -1],
      [[0,1,2,3,4,5,6,7],[0,1,2,3,4,5,6,7],[0,1,2,3,4,5,6,7],[0,1,2,3,4,5,6,7],
       [0,1,2,3,4,5,6,7],[0,1,2,3,4,5,6,7],[0,1,2,3,4,5,6,7],[0,1,2,3,4,5,6,7]],
      [[1,1,1,1,1,1,1,1]], [[2,2,2,2,2,2,2,2]],
      [8, 1, 0, 3, 14, 5, 0, 3, 14, 5, 0, 0, 9, 9, 10, 0], [[6,6,6,6,6,6,6,6]],
      [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1], [0, 0, 0, 0, 2, 0, 1, 1, 2, 1, 0, 0, 3,
      3, 0, 0], [[5, 2, 7, 3], [8, 5, 9, 4], [3, 1, 5, 2], [7, 6, 8, 5]],
      [25, 26, 28, 31, 30, 29, 27, 24])";
  auto sem_sons = TabelasNinho::ler_json(analisado("[" + campos + "]"));
  ASSERT_TRUE(sem_sons.has_value()) << sem_sons.error();
  EXPECT_EQ(sem_sons->sons, SonsNinho{});
  EXPECT_EQ(sem_sons->castas_vermelhas.size(), 1u);
  // The neighbouring lists hold other values in the same places: the mode rows are filled with 1
  // and 2, and the last entry of modo_por_grupo is 0. Reading a field from the wrong position
  // would therefore show in this check or the next.
  EXPECT_EQ(sem_sons->castas_vermelhas[0][7], 6);
  EXPECT_EQ(sem_sons->vitoria_vermelha[15], 1);

  auto com_sons = TabelasNinho::ler_json(analisado("[" + campos + ", [3, 4]]"));
  ASSERT_TRUE(com_sons.has_value()) << com_sons.error();
  EXPECT_EQ(com_sons->sons, (SonsNinho{3, 4}));

  // A thirteenth element is refused, not ignored.
  EXPECT_FALSE(TabelasNinho::ler_json(analisado("[" + campos + ", [3, 4], 0]")).has_value());
  // Without borda_buraco a required field is missing.
  EXPECT_FALSE(TabelasNinho::ler_json(analisado(R"([[0, 1, 1, 1, 0, -1, -1, -1]])")).has_value());

  // A sound is null or an unsigned 16-bit number, so 65535 is accepted while 65536 and -1 are not.
  // The list may hold from zero to two elements.
  const struct {
    const char* texto;
    bool aceito;
  } sons[] = {
      {"[]", true},       {"[null, 2]", true}, {"[1, 2, 3]", false},
      {"[65536]", false}, {"[-1]", false},     {R"({"cavar_preta": 65535})", true},
  };
  for (const auto& s : sons)
    EXPECT_EQ(SonsNinho::ler_json(analisado(s.texto)).has_value(), s.aceito) << s.texto;
}

// A mod's shared fight matrix reaches the nest's chances; a nest file's own copy stays.
TEST(TabelasNinho, MatrizDeLutaDoComum) {
  {
    // The shared matrix is changed in its proper file, and no copy in ninho.json hides it, so the
    // nest's chances must equal it row by row.
    ComDados d;
    d.inst.mod("m").dado("comum.json",
                         R"({"matriz_luta": [[9, 9, 9, 9], [0, 0, 0, 0], [1, 1, 1, 1],
                             [2, 2, 2, 2]]})");
    auto t = d.carregar();
    ASSERT_TRUE(t.has_value()) << t.error();
    const std::array<std::array<std::uint8_t, 4>, 4> esperado{
        {{9, 9, 9, 9}, {0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}}};
    EXPECT_EQ(t->chance_vitoria, esperado);
  }
  {
    ComDados d;
    // Two mods disagree here. Mod a changes the shared matrix and mod b gives the nest its own
    // copy, which wins for this part and brings the warning.
    d.inst.mod("a").dado("comum.json", R"({"matriz_luta": [[9, 9, 9, 9], [0, 0, 0, 0],
                             [1, 1, 1, 1], [2, 2, 2, 2]]})");
    d.inst.mod("b").dado("ninho.json", R"({"chance_vitoria": [[4, 4, 4, 4], [4, 4, 4, 4],
                             [4, 4, 4, 4], [4, 4, 4, 4]]})");
    testing::internal::CaptureStderr();
    auto t = d.carregar();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), AVISO_CHANCE);
    ASSERT_TRUE(t.has_value()) << t.error();
    // Mod a's matrix has 1 in this cell, so a 4 can only come from mod b's copy.
    EXPECT_EQ(t->chance_vitoria[2][1], 4);
  }
}

TEST(TabelasNinho, ErrosDeLeitura) {
  {
    ComDados d;
    // The mod's array takes the place of the shipped one instead of being filled up from it, so
    // two elements arrive where 16 are needed.
    d.inst.mod("m").dado("ninho.json", R"({"vitoria_vermelha": [1, 2]})");
    auto t = d.carregar();
    ASSERT_FALSE(t.has_value());
    // When mods took part, the message names them after the file; the next case has no mod and its
    // message gives the file name alone.
    EXPECT_EQ(t.error(),
              "ninho.json (merged with the mods m): invalid length 2, expected an array of length "
              "16");
  }
  {
    ComDados d;
    d.inst.dado("ninho.json", R"({"vitoria_vermelha": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0]})");
    auto t = d.carregar();
    ASSERT_FALSE(t.has_value());
    EXPECT_EQ(t.error(), "ninho.json: missing field `castas_vermelhas`");
  }
  {
    // ComDados would write comum.json too, so a bare installation is used. The hub itself still
    // builds without that file, and the failure appears only when the tables are loaded.
    fixture::Instalacao inst;
    inst.dado("ninho.json", fixture::dado_distribuido("ninho.json"));
    auto hub = inst.recursos();
    ASSERT_TRUE(hub.has_value()) << hub.error();
    EXPECT_FALSE(ninho::carregar_tabelas(*hub).has_value());  // no comum.json
  }
}

}  // namespace
