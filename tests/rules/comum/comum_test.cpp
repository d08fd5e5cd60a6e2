// The shared rule tables: the merge into each part file (warnings, missing tables, non-objects),
// the built-in comum.json, and the balloon subject sightings.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/embutido.hpp"
#include "base/json.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "recursos/json.hpp"
#include "recursos/recursos.hpp"
#include "rules/comum/comum.hpp"
#include "rules/estado/estado.hpp"

namespace {

using fixture::ler_texto;
using fixture::pasta_data;

namespace comum = engine::rules::comum;
namespace estado = engine::rules::estado;
using engine::json::Json;

// A text that does not parse is recorded as a non-fatal failure and comes back as an empty Json,
// so the calling test runs on and its comparisons are made against that empty value.
Json analisado(std::string_view texto) {
  auto v = engine::json::analisar(texto);
  EXPECT_TRUE(v.has_value()) << v.error();
  return v ? *v : Json();
}

// Rebuilds the warning exactly, with its leading tab and closing newline, so tests can join
// several in the expected order and compare them with the whole captured stream. `campo` is the
// name in the part file and `chave` the name in comum.json; they differ for pairs such as
// chance_vitoria and matriz_luta.
std::string aviso(std::string_view arquivo, std::string_view campo, std::string_view chave) {
  return fmt::format(
      "\twarning: {} has \"{}\", which since mod API 0.20 lives in comum.json (\"{}\"); the copy "
      "applies to this part only\n",
      arquivo, campo, chave);
}

// The merge's result and what it wrote to standard error.
struct Mescla {
  engine::Resultado<void> resultado;
  std::string erro_padrao;
};

// Changes `parte` in place, so the caller inspects it afterwards. The capture has to open before
// the merge and close after it; gtest allows one stderr capture at a time, so a test that calls
// this must not hold one of its own.
Mescla mesclar(std::string_view arquivo, Json& parte, const Json& fonte,
               std::span<const comum::ParComum> pares) {
  testing::internal::CaptureStderr();
  auto r = comum::mesclar_tabelas(arquivo, parte, fonte, pares);
  return {std::move(r), testing::internal::GetCapturedStderr()};
}

// ---------------------------------------------------------------------------------------------
// The built-in value

TEST(ValorEmbutido, IgualAoArquivoDistribuido) {
  // The first check compares the raw text, the second the parsed value, so a difference in spacing
  // alone fails only the first.
  EXPECT_EQ(engine::embutido::comum_json, ler_texto(pasta_data() / "comum.json"));
  EXPECT_EQ(comum::valor_embutido(), analisado(ler_texto(pasta_data() / "comum.json")));
}

TEST(ValorEmbutido, TabelasDaDistribuicao) {
  // Every table with the values the program carries, written out once more by hand.
  const Json esperado = analisado(R"({
    "dx8": [0, 1, 1, 1, 0, -1, -1, -1],
    "dy8": [-1, -1, 0, 1, 1, 1, 0, -1],
    "dx9": [0, 0, 1, 1, 1, 0, -1, -1, -1],
    "dy9": [0, -1, -1, 0, 1, 1, 1, 0, -1],
    "turn_tab": [[0,1,1,1,7,7,7,7],[0,1,2,2,2,2,0,0],[1,1,2,3,3,3,3,1],[2,2,2,3,4,4,4,4],
                 [3,3,3,3,4,5,5,5],[6,6,4,4,4,5,6,6],[7,7,7,5,5,5,6,7],[0,0,0,0,6,6,6,7]],
    "grupo_sem_carga": [0, 2, 2, 2, 4, 2, 6, 6, 8, 6, 10, 11, 12, 13, 14, 15],
    "modos_operaria": [[1,2,7,7,7,7,7,7],[4,1,1,1,4,2,2,2],[13,13,13,4,4,4,2,2],
                       [13,13,4,4,4,4,4,2],[1,1,1,2,2,2,2,2],[1,2,2,2,2,2,2,2]],
    "modos_soldado": [[7,7,7,7,7,7,7,7],[1,2,2,2,2,2,2,2],[2,2,2,4,4,2,2,2],
                      [2,4,4,4,4,4,4,2],[2,2,2,2,2,2,2,2],[2,2,2,2,2,2,2,2]],
    "modo_por_grupo": [8, 1, 0, 3, 14, 5, 0, 3, 14, 5, 0, 0, 9, 9, 10, 0],
    "sow_tab": [114, 115, 113, 112, 114, 115, 113, 112],
    "classe_luta": [0, 0, 0, 0, 2, 0, 1, 1, 2, 1, 0, 0, 3, 3, 0, 0],
    "matriz_luta": [[5,2,7,3],[8,5,9,4],[3,1,5,2],[7,6,8,5]],
    "borda_buraco": [25, 26, 28, 31, 30, 29, 27, 24],
    "borda_formiga_leao": [1, 2, 4, 7, 6, 5, 3, 0]
  })");
  const Json& v = comum::valor_embutido();
  Json tabelas;
  // Keys with a leading underscore hold documentation and are left out of the comparison. What
  // remains must equal the expected object as a whole, so an extra table fails the test just as a
  // missing one does.
  for (const auto& [chave, valor] : v.items()) {
    if (chave.starts_with("_")) continue;
    tabelas[chave] = valor;
  }
  EXPECT_EQ(tabelas, esperado);
  // The loop above dropped the documentation keys, so their presence is checked separately here.
  for (const char* doc : {"_comentario", "_enderecos", "_usado_por"})
    EXPECT_TRUE(v.contains(doc)) << doc;
}

TEST(ValorEmbutido, UmSoValorEntreThreads) {
  // Sized in advance so that each thread writes its own element: the vector does not reallocate
  // and no lock is needed.
  std::vector<const Json*> vistos(8, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < vistos.size(); ++i)
    threads.emplace_back([&vistos, i] { vistos[i] = &comum::valor_embutido(); });
  // All threads must be joined before the pointers are read. The check is on addresses, not
  // contents: a second copy with equal tables would still fail.
  for (auto& t : threads) t.join();
  for (const Json* p : vistos) EXPECT_EQ(p, &comum::valor_embutido());
}

// Every pair of every part names a table of the built-in comum.json.
TEST(ValorEmbutido, TemTodasAsTabelasDasPartes) {
  for (const auto& parte : comum::PARTES)
    for (const auto& par : parte.pares)
      EXPECT_TRUE(comum::valor_embutido().contains(std::string(par.chave)))
          << parte.arquivo << " " << par.chave;
}

// ---------------------------------------------------------------------------------------------
// The merge, for every part file

class PorParte : public testing::TestWithParam<comum::ParteComum> {};

// gtest accepts only letters, digits and underscores in these names, so everything from the first
// dot is cut: "ninho.json" becomes "ninho".
std::string nome_da_parte(const testing::TestParamInfo<comum::ParteComum>& info) {
  std::string n(info.param.arquivo.substr(0, info.param.arquivo.find('.')));
  return n;
}

INSTANTIATE_TEST_SUITE_P(Partes, PorParte, testing::ValuesIn(comum::PARTES), nome_da_parte);

// The lists as the tables of the shared-tables text give them ("campo<-chave" where they differ).
TEST(Pares, ListasFixas) {
  // Order counts twice here: files are compared by their index in PARTES, and the fields of each
  // file are joined in pair order. The merge tests below rely on pair order for the sequence of
  // warnings and for which missing table is reported first.
  const std::pair<std::string_view, std::string_view> esperadas[] = {
      {"feromonios.json", "dx8 dy8 turn_tab"},
      {"superficie.json",
       "grupo_sem_carga modos_operaria modos_soldado modo_por_grupo classe_luta matriz_luta"},
      {"ninho.json",
       "dx8 dy8 turn_tab modos_operaria modos_soldado modo_por_grupo classe_luta "
       "chance_vitoria<-matriz_luta borda_buraco"},
      {"geracao.json", "dx8 dy8 borda_buraco borda_formiga_leao sow_tab"},
      {"quintal.json", "dx8 dy8"},
      {"inimigos.json", "dx8 dy8 dx9 dy9 turn_tab sow_tab borda_formiga_leao"},
      {"amarela.json",
       "dx8 dy8 dx9 dy9 descarregar_grupo<-grupo_sem_carga classe_luta matriz_luta borda_buraco"},
  };
  // Must stop the test on a mismatch, since the loop below indexes this array by the size of
  // PARTES.
  ASSERT_EQ(std::size(esperadas), comum::PARTES.size());
  for (std::size_t i = 0; i < comum::PARTES.size(); ++i) {
    std::string texto;
    for (const auto& par : comum::PARTES[i].pares) {
      if (!texto.empty()) texto += ' ';
      texto += par.campo;
      // A pair with differing names is spelled with an arrow: campo chance_vitoria and chave
      // matriz_luta give "chance_vitoria<-matriz_luta".
      if (par.campo != par.chave) texto += fmt::format("<-{}", par.chave);
    }
    EXPECT_EQ(comum::PARTES[i].arquivo, esperadas[i].first);
    EXPECT_EQ(texto, esperadas[i].second) << esperadas[i].first;
  }
}

TEST_P(PorParte, CopiaCadaTabelaSobONomeDaParte) {
  const auto& p = GetParam();
  // Neither key is the name of a shared table, so both must survive the merge untouched and
  // without a warning.
  Json parte = analisado(R"({"proprio": 7, "_nota": "x"})");
  auto m = mesclar(p.arquivo, parte, comum::valor_embutido(), p.pares);
  ASSERT_TRUE(m.resultado.has_value()) << m.resultado.error();
  EXPECT_EQ(m.erro_padrao, "");
  // The two keys the part started with, plus one per pair. For quintal.json that is 2 + 2 = 4; a
  // higher count would mean that tables or documentation keys outside the pair list were copied
  // too.
  EXPECT_EQ(parte.size(), p.pares.size() + 2);
  EXPECT_EQ(parte["proprio"], 7);
  // Indexing a field the merge failed to write gives an empty value, which differs from the table,
  // so a missing copy fails here as well.
  for (const auto& par : p.pares)
    EXPECT_EQ(parte[std::string(par.campo)], comum::valor_embutido()[std::string(par.chave)])
        << par.campo;
}

TEST_P(PorParte, CopiaPropriaFicaComUmAvisoPorCampoNaOrdemDosPares) {
  const auto& p = GetParam();
  // The part carries its own copy of its first and last tables, written in reverse order.
  const auto& primeiro = p.pares.front();
  const auto& ultimo = p.pares.back();
  Json parte = Json::object();
  // The values are strings although the shared tables are arrays: the merge keeps a part's own
  // field whatever its type.
  parte[std::string(ultimo.campo)] = "minha ultima";
  parte[std::string(primeiro.campo)] = "minha primeira";
  auto m = mesclar(p.arquivo, parte, comum::valor_embutido(), p.pares);
  ASSERT_TRUE(m.resultado.has_value()) << m.resultado.error();
  // The warnings follow the order of the pairs, not the order in which the part gained its fields.
  EXPECT_EQ(m.erro_padrao, aviso(p.arquivo, primeiro.campo, primeiro.chave) +
                               aviso(p.arquivo, ultimo.campo, ultimo.chave));
  EXPECT_EQ(parte[std::string(primeiro.campo)], "minha primeira");
  EXPECT_EQ(parte[std::string(ultimo.campo)], "minha ultima");
  // The part's two own fields are already among the pairs, so the total is the number of pairs.
  // For quintal.json, whose only pairs are dx8 and dy8, nothing is left to copy.
  EXPECT_EQ(parte.size(), p.pares.size());
}

TEST_P(PorParte, TabelaAusenteParaNaPrimeiraQueFalta) {
  const auto& p = GetParam();
  for (std::size_t k = 0; k < p.pares.size(); ++k) {
    // A new copy for each k, so that exactly one table is missing at a time.
    Json fonte = comum::valor_embutido();
    fonte.erase(std::string(p.pares[k].chave));
    Json parte = Json::object();
    auto m = mesclar(p.arquivo, parte, fonte, p.pares);
    ASSERT_FALSE(m.resultado.has_value()) << p.pares[k].chave;
    EXPECT_EQ(m.resultado.error(), fmt::format("comum.json: missing table \"{}\" (used by {})",
                                               p.pares[k].chave, p.arquivo));
    // The pairs before the failing one stay merged, the later ones are not reached.
    for (std::size_t j = 0; j < p.pares.size(); ++j) {
      const bool copiado = parte.contains(std::string(p.pares[j].campo));
      // A field is expected only if its pair comes before the failing one and does not read the
      // erased table. For quintal.json without dy8 (k = 1), dx8 is present and dy8 is not; without
      // dx8 (k = 0), neither is.
      const bool antes = j < k && p.pares[j].chave != p.pares[k].chave;
      EXPECT_EQ(copiado, antes) << p.pares[j].campo;
    }
  }
}

TEST_P(PorParte, ParteQueNaoEObjeto) {
  const auto& p = GetParam();
  // "null" is refused like the others, although indexing an empty Json by key turns it into an
  // object, as the table test above does with `tabelas`.
  for (const char* texto : {"[1, 2]", "null", "\"x\"", "3"}) {
    Json parte = analisado(texto);
    auto m = mesclar(p.arquivo, parte, comum::valor_embutido(), p.pares);
    ASSERT_FALSE(m.resultado.has_value()) << texto;
    EXPECT_EQ(m.resultado.error(), fmt::format("{}: expected a JSON object", p.arquivo));
    // The refused value must be left as it was, so it is compared with a fresh parse of the same
    // text.
    EXPECT_EQ(parte, analisado(texto));
  }
}

TEST(Mesclar, ListaVaziaNaoMudaNada) {
  Json parte = analisado(R"({"a": 1})");
  auto m = mesclar("x.json", parte, Json::object(), {});
  EXPECT_TRUE(m.resultado.has_value());
  EXPECT_EQ(parte, analisado(R"({"a": 1})"));
  Json lista = analisado("[]");
  // The object check does not depend on there being pairs to merge: an array is refused even with
  // an empty list.
  m = mesclar("x.json", lista, Json::object(), {});
  ASSERT_FALSE(m.resultado.has_value());
  EXPECT_EQ(m.resultado.error(), "x.json: expected a JSON object");
}

TEST(Mesclar, CampoProprioNaoPrecisaDaChaveNoComum) {
  // A field the part already has is not looked up in comum.json.
  Json parte = analisado(R"({"chance_vitoria": [[1]]})");
  Json fonte = comum::valor_embutido();
  // matriz_luta is the table behind chance_vitoria, so a lookup for that field would now fail the
  // merge. Success shows that the part's own field is found first.
  fonte.erase("matriz_luta");
  auto m = mesclar("ninho.json", parte, fonte, comum::PARES_NINHO);
  ASSERT_TRUE(m.resultado.has_value()) << m.resultado.error();
  EXPECT_EQ(m.erro_padrao, aviso("ninho.json", "chance_vitoria", "matriz_luta"));
  EXPECT_EQ(parte["chance_vitoria"], analisado("[[1]]"));
}

TEST(Mesclar, ComumQueNaoEObjetoNaoTemTabelas) {
  Json parte = Json::object();
  // A source that is an array gets no message of its own. It counts as having no tables, so the
  // error names the first pair of quintal.json, dx8.
  auto m = mesclar("quintal.json", parte, analisado("[1]"), comum::PARES_QUINTAL);
  ASSERT_FALSE(m.resultado.has_value());
  EXPECT_EQ(m.resultado.error(), "comum.json: missing table \"dx8\" (used by quintal.json)");
}

TEST(Mesclar, NinhoRecebeMatrizLutaComoChanceVitoria) {
  Json parte = Json::object();
  auto m = mesclar("ninho.json", parte, comum::valor_embutido(), comum::PARES_NINHO);
  ASSERT_TRUE(m.resultado.has_value());
  EXPECT_EQ(parte["chance_vitoria"], comum::valor_embutido()["matriz_luta"]);
  // The table arrives under the part's name only; the name used in comum.json must not appear
  // beside it.
  EXPECT_FALSE(parte.contains("matriz_luta"));
}

// A comum.json without one table fails exactly the parts that take it.
TEST(Mesclar, TabelaAusenteSoFalhaQuemAUsa) {
  struct Caso {
    const char* chave;
    std::vector<std::string_view> falham;
  };
  const Caso casos[] = {
      {"matriz_luta", {"superficie.json", "ninho.json", "amarela.json"}},
      {"sow_tab", {"geracao.json", "inimigos.json"}},
      {"grupo_sem_carga", {"superficie.json", "amarela.json"}},
      {"dx9", {"inimigos.json", "amarela.json"}},
  };
  for (const auto& c : casos) {
    Json fonte = comum::valor_embutido();
    fonte.erase(c.chave);
    // Runs over all the parts and not just the listed ones, so a part that does not take the
    // erased table must still merge without an error.
    for (const auto& p : comum::PARTES) {
      Json parte = Json::object();
      auto m = mesclar(p.arquivo, parte, fonte, p.pares);
      const bool falha = std::find(c.falham.begin(), c.falham.end(), p.arquivo) != c.falham.end();
      EXPECT_EQ(!m.resultado.has_value(), falha) << c.chave << " " << p.arquivo;
      // The second condition keeps error() from being called on a successful result when the
      // expectation above has already failed.
      if (falha && !m.resultado) {
        EXPECT_EQ(m.resultado.error(),
                  fmt::format("comum.json: missing table \"{}\" (used by {})", c.chave, p.arquivo));
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Loading through the hub

struct SoDirecoes {
  // The fixed length matters to the tests: an array of any other size is a read error, which is
  // how they provoke one after a merge that succeeded.
  std::array<std::int8_t, 8> dx8{};
  std::array<std::int8_t, 8> dy8{};
};

}  // namespace

// A specialization has to be declared in a namespace that encloses the template, so the unnamed
// namespace is closed before it and opened again after it. Both fields are required, so a read
// succeeds only if the merge supplied them or the part had them.
template <>
struct engine::json::Registro<SoDirecoes> {
  static constexpr std::string_view nome = "SoDirecoes";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("dx8", &SoDirecoes::dx8), obrigatorio("dy8", &SoDirecoes::dy8));
};

namespace {

// An installation whose data folder holds the shipped comum.json.
struct ComDados {
  fixture::Instalacao inst;

  // Only comum.json is written here; each test adds the part files and mods it needs before it
  // asks for the hub.
  ComDados() { inst.dado("comum.json", ler_texto(pasta_data() / "comum.json")); }

  // Returns a hub by value. A test that adds files later calls this again, as the read error test
  // does after giving the mod a copy of quintal.json.
  engine::recursos::Recursos hub() const {
    auto r = inst.recursos();
    if (!r) ADD_FAILURE() << r.error();
    return std::move(*r);
  }
};

TEST(CarregarComComum, ComumDeModMudaAsTabelasDeCadaParte) {
  ComDados d;
  // Empty objects, so that every table found in the result must have come through the merge.
  for (const auto& p : comum::PARTES) d.inst.dado(p.arquivo, "{}");
  // This part keeps its own dx8 for itself.
  d.inst.dado("geracao.json", R"({"dx8": [0, 0, 0, 0, 0, 0, 0, 0]})");
  // The mod's file holds dx8 alone. The other tables must still come from the data folder's
  // comum.json, which the last loop checks.
  d.inst.mod("m").dado("comum.json", R"({"dx8": [1, 1, 1, 1, 1, 1, 1, 1]})");
  const auto hub = d.hub();
  const Json do_mod = analisado("[1, 1, 1, 1, 1, 1, 1, 1]");
  for (const auto& p : comum::PARTES) {
    SCOPED_TRACE(p.arquivo);
    testing::internal::CaptureStderr();
    auto v = comum::carregar_com_comum<Json>(hub, p.arquivo, p.pares);
    // The capture is closed before the assertion below, because a failed ASSERT leaves the test at
    // once and would keep standard error redirected.
    const std::string avisos = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(v.has_value()) << v.error();
    // Three outcomes are told apart: geracao.json has its own dx8, which wins over the mod's and
    // brings a warning; superficie.json has no dx8 pair and must not gain the field; the remaining
    // parts take the mod's values silently.
    if (p.arquivo == "geracao.json") {
      EXPECT_EQ((*v)["dx8"], analisado("[0, 0, 0, 0, 0, 0, 0, 0]"));
      EXPECT_EQ(avisos, aviso("geracao.json", "dx8", "dx8"));
    } else if (p.arquivo == "superficie.json") {
      EXPECT_FALSE(v->contains("dx8"));
      EXPECT_EQ(avisos, "");
    } else {
      EXPECT_EQ((*v)["dx8"], do_mod);
      EXPECT_EQ(avisos, "");
    }
    // Tables the mod did not touch keep the data folder's values.
    for (const auto& par : p.pares) {
      if (par.chave == "dx8") continue;
      EXPECT_EQ((*v)[std::string(par.campo)], comum::valor_embutido()[std::string(par.chave)]);
    }
  }
}

TEST(CarregarComComum, ErroDeLeituraComADescricaoDaParte) {
  ComDados d;
  d.inst.dado("quintal.json", "{}");
  auto mod = d.inst.mod("m");
  // Five entries against the eight of SoDirecoes. The mod's array replaces the shipped one as a
  // whole instead of being overlaid entry by entry, hence the length 5 in the message.
  mod.dado("comum.json", R"({"dx8": [0, 1, 1, 1, 0]})");
  auto r = comum::carregar_com_comum<SoDirecoes>(d.hub(), "quintal.json", comum::PARES_QUINTAL);
  ASSERT_FALSE(r.has_value());
  // The error names quintal.json even though the short array came from comum.json: the tables are
  // read after the merge, as fields of the part.
  EXPECT_EQ(r.error(), "quintal.json: invalid length 5, expected an array of length 8");
  // A mod's copy of the part file shows in the description.
  mod.dado("quintal.json", R"({"_nota": 1})");
  // The same short array now gives a longer description. The mod is named only once it has a copy
  // of the part file; its comum.json alone did not add it.
  r = comum::carregar_com_comum<SoDirecoes>(d.hub(), "quintal.json", comum::PARES_QUINTAL);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(),
            "quintal.json (merged with the mods m): invalid length 5, expected an array of "
            "length 8");
}

TEST(CarregarComComum, LidaComAsTabelasDoComum) {
  ComDados d;
  // "outra" is neither a pair nor a field of SoDirecoes, and it must not make the read fail.
  d.inst.dado("quintal.json", R"({"outra": 1})");
  auto r = comum::carregar_com_comum<SoDirecoes>(d.hub(), "quintal.json", comum::PARES_QUINTAL);
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(r->dx8, (std::array<std::int8_t, 8>{0, 1, 1, 1, 0, -1, -1, -1}));
  EXPECT_EQ(r->dy8, (std::array<std::int8_t, 8>{-1, -1, 0, 1, 1, 1, 0, -1}));
}

TEST(CarregarComComum, ErrosDoCarregadorEDaMescla) {
  {  // No part file: the loader's own text.
    ComDados d;
    const auto hub = d.hub();
    auto r = comum::carregar_com_comum<Json>(hub, "quintal.json", comum::PARES_QUINTAL);
    ASSERT_FALSE(r.has_value());
    // The expected text is taken from the loader itself, so this checks that the error is passed
    // on unchanged without fixing its wording twice.
    EXPECT_EQ(r.error(), hub.carregar_json("quintal.json").error());
    // Only the end of the message is compared, as the text before the file name is not part of
    // this check.
    EXPECT_TRUE(r.error().ends_with("quintal.json: data file not found")) << r.error();
  }
  {  // No comum.json anywhere.
    // The plain installation is used because ComDados would write a comum.json. With quintal.json
    // present and readable, the failure can only come from the shared file.
    fixture::Instalacao inst;
    inst.dado("quintal.json", "{}");
    auto hub = inst.recursos();
    ASSERT_TRUE(hub.has_value()) << hub.error();
    auto r = comum::carregar_com_comum<Json>(*hub, "quintal.json", comum::PARES_QUINTAL);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), hub->carregar_json("comum.json").error());
  }
  {  // A mod's copy that does not parse.
    ComDados d;
    d.inst.dado("quintal.json", "{}");
    // The data folder's copy is valid, yet the load must fail instead of falling back to it.
    d.inst.mod("m").dado("quintal.json", "{");
    const auto hub = d.hub();
    auto r = comum::carregar_com_comum<Json>(hub, "quintal.json", comum::PARES_QUINTAL);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), hub.carregar_json("quintal.json").error());
  }
  {  // A part in the array form.
    ComDados d;
    // The merge writes its tables by field name, so a part given as an array is refused before its
    // contents are read.
    d.inst.dado("quintal.json", "[[0, 1, 1, 1, 0, -1, -1, -1]]");
    auto r = comum::carregar_com_comum<SoDirecoes>(d.hub(), "quintal.json", comum::PARES_QUINTAL);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), "quintal.json: expected a JSON object");
  }
  {  // A mod's comum.json that replaces the file without dx8.
    ComDados d;
    d.inst.dado("quintal.json", "{}");
    // The "_substituir" flag makes the mod's file stand in for the data folder's. Without it the
    // missing dx8 would be filled from there, as the tables the mod left out are in the first
    // loading test.
    d.inst.mod("m").dado("comum.json", R"({"_substituir": true, "dy8": [0,0,0,0,0,0,0,0]})");
    auto r = comum::carregar_com_comum<SoDirecoes>(d.hub(), "quintal.json", comum::PARES_QUINTAL);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), "comum.json: missing table \"dx8\" (used by quintal.json)");
  }
}

// ---------------------------------------------------------------------------------------------
// Balloon subject sightings

struct Vista {
  std::int16_t x, y, plano, largura, altura;
};

// Builds a state whose view is `v` and whose four speaker slots are empty. The point (-1, -1)
// stands for "none", and the tests recognise an untouched slot by it.
estado::Estado com_vista(const Vista& v) {
  auto e = estado::Estado::novo();
  e.vista_mapa.MapPnt = {v.x, v.y};
  e.vista_mapa.MapPlane = v.plano;
  e.baloes.largura_vista = v.largura;
  e.baloes.altura_vista = v.altura;
  for (std::size_t s = 0; s < 4; ++s) {
    e.baloes.falante_pendente[s] = {-1, -1};
    e.baloes.falante_ativo[s] = {-1, -1};
  }
  return e;
}

struct CasoVisto {
  const char* nome;
  // Wider than the 16-bit coordinates of a Ponto, so that the extreme case reaches the function
  // without being cut down first.
  std::int32_t x, y, plano;
  bool registra;  // becomes the candidate
};

TEST(MarcarVisto, DentroEForaDaJanela) {
  // View at (10, 20) on plane 2, 8 columns by 6 rows: rows 23..25 count, columns 10..17.
  const Vista vista{10, 20, 2, 8, 6};
  // Each accepted corner has a neighbour that misses by one: column 9 against 10, column 18
  // against 17, row 22 against 23, and row 26 against 25, the last being 20 + 6 - 1. The extreme
  // case is out of range on both axes and must be refused without being narrowed into the window.
  const CasoVisto casos[] = {
      {"canto de cima", 10, 23, 2, true},
      {"canto de baixo", 17, 25, 2, true},
      {"menos de 3 linhas abaixo do topo", 12, 22, 2, false},
      {"na linha do topo", 12, 20, 2, false},
      {"a esquerda", 9, 24, 2, false},
      {"a direita", 18, 24, 2, false},
      {"abaixo", 12, 26, 2, false},
      {"outro plano", 12, 24, 3, false},
      {"valores extremos", INT32_MAX, INT32_MIN, 2, false},
  };
  for (const auto& c : casos) {
    // A new state per case, since a sighting that was registered would otherwise carry over into
    // the next one.
    auto e = com_vista(vista);
    comum::marcar_visto_no_mapa(e, 1, c.x, c.y, c.plano);
    const estado::Ponto esperado =
        c.registra ? estado::Ponto{static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y)}
                   : estado::Ponto{-1, -1};
    EXPECT_EQ(e.baloes.falante_pendente[1], esperado) << c.nome;
    // A refused sighting must leave the plane at its initial 0 as well, not only the point.
    EXPECT_EQ(e.baloes.plano_pendente[1], c.registra ? c.plano : 0) << c.nome;
    EXPECT_EQ(e.baloes.estado_falante[1], 0) << c.nome;
    for (std::size_t s : {0u, 2u, 3u})
      EXPECT_EQ(e.baloes.falante_pendente[s], (estado::Ponto{-1, -1}));
  }
}

TEST(MarcarVisto, PontoConfirmadoLigaOFalante) {
  auto e = com_vista({0, 0, 0, 40, 30});
  e.baloes.falante_ativo[2] = {5, 7};
  e.baloes.plano_ativo[2] = 0;
  // Row 7 is at least 3 below the top, so the point is inside the window. It equals the active
  // point on the same plane, so the slot's state goes to 1 and no candidate is written.
  comum::marcar_visto_no_mapa(e, 2, 5, 7, 0);
  EXPECT_EQ(e.baloes.estado_falante[2], 1);
  EXPECT_EQ(e.baloes.falante_pendente[2], (estado::Ponto{-1, -1}));
  // Set: further sightings change nothing.
  comum::marcar_visto_no_mapa(e, 2, 6, 8, 0);
  EXPECT_EQ(e.baloes.falante_pendente[2], (estado::Ponto{-1, -1}));
  EXPECT_EQ(e.baloes.estado_falante[2], 1);
}

// The view is on plane 1 while the active point was confirmed on plane 0. Equal coordinates are
// not enough to confirm, so the sighting is stored as pending.
TEST(MarcarVisto, MesmoPontoNoutroPlanoSoViraCandidato) {
  auto e = com_vista({0, 0, 1, 40, 30});
  e.baloes.falante_ativo[0] = {5, 7};
  e.baloes.plano_ativo[0] = 0;
  comum::marcar_visto_no_mapa(e, 0, 5, 7, 1);
  EXPECT_EQ(e.baloes.estado_falante[0], 0);
  EXPECT_EQ(e.baloes.falante_pendente[0], (estado::Ponto{5, 7}));
  EXPECT_EQ(e.baloes.plano_pendente[0], 1);
}

TEST(MarcarVisto, DuasVezesNoMesmoPontoComConfirmadoNoutroLugar) {
  auto e = com_vista({0, 0, 2, 64, 64});
  e.baloes.falante_ativo[3] = {1, 10};
  e.baloes.plano_ativo[3] = 2;
  comum::marcar_visto_no_mapa(e, 3, 4, 9, 2);
  // Repeating a sighting does not confirm it: the comparison is with the active point (1, 10), not
  // with the candidate stored by the first call.
  comum::marcar_visto_no_mapa(e, 3, 4, 9, 2);
  EXPECT_EQ(e.baloes.falante_pendente[3], (estado::Ponto{4, 9}));
  EXPECT_EQ(e.baloes.estado_falante[3], 0);
}

TEST(MarcarVisto, FalanteJaAtivoOuSlotForaDaFaixa) {
  auto e = com_vista({0, 0, 2, 64, 64});
  e.baloes.estado_falante[1] = 2;
  // The whole balloon block is copied, so a write to any of its fields is noticed. The point (4,
  // 9) on plane 2 is inside the view, which leaves the slot as the only reason to refuse it.
  const auto antes = e.baloes;
  comum::marcar_visto_no_mapa(e, 1, 4, 9, 2);
  // -1 and 4 lie just outside the four slots, so they must be turned away before the arrays are
  // indexed.
  comum::marcar_visto_no_mapa(e, -1, 4, 9, 2);
  comum::marcar_visto_no_mapa(e, 4, 4, 9, 2);
  EXPECT_EQ(e.baloes, antes);
}

TEST(MarcarVisto, JanelaDadaEmVezDaVistaDoEstado) {
  auto e = com_vista({0, 0, 0, 10, 10});
  // Origin (30, 40) on plane 3. Row 45 is five below its top and so counts, while the state's
  // view, at the origin on plane 0, would refuse the same sighting.
  const comum::JanelaVista janela{30, 40, 3};
  comum::marcar_visto_no_mapa(e, janela, 0, 31, 45, 3);
  EXPECT_EQ(e.baloes.falante_pendente[0], (estado::Ponto{31, 45}));
  comum::marcar_visto_no_mapa(e, janela, 1, 1, 5, 0);  // inside the state's view only
  EXPECT_EQ(e.baloes.falante_pendente[1], (estado::Ponto{-1, -1}));
}

// A script tick holding its own view is the window; the live view without that flag is not.
TEST(MarcarVisto, VistaDoScriptQuandoEleTemUma) {
  auto e = com_vista({0, 0, 0, 10, 10});
  // Value-initialised, so vista_script starts at 0: a tick context exists but does not yet supply
  // the window.
  e.contexto_tick = estado::Estado::VistaViva{};
  auto& v = *e.contexto_tick;
  v.origem_x = 30;
  v.origem_y = 40;
  v.plano = 3;
  comum::marcar_visto_no_mapa(e, 0, 31, 45, 3);  // inside the script's view only
  EXPECT_EQ(e.baloes.falante_pendente[0], (estado::Ponto{-1, -1}));
  // With the flag set, the very sighting refused above is accepted, and the state's own view stops
  // counting.
  v.vista_script = 1;
  comum::marcar_visto_no_mapa(e, 0, 31, 45, 3);
  EXPECT_EQ(e.baloes.falante_pendente[0], (estado::Ponto{31, 45}));
  comum::marcar_visto_no_mapa(e, 1, 1, 5, 0);  // inside the state's view only
  EXPECT_EQ(e.baloes.falante_pendente[1], (estado::Ponto{-1, -1}));
}

}  // namespace
