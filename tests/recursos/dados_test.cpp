// The data-file loader: mods merged in load order, overrides, markers, descriptions, typed
// loading and the walk that finds references.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ajuda.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "jogo_config.hpp"
#include "recursos/json.hpp"

namespace {

using engine::json::Json;
using engine::recursos::Recursos;
using fixture::Instalacao;
using teste::hub;

// Messages and descriptions from loading start with the full path in the data folder, even when
// the only copy of the file belongs to a mod.
std::string no_dados(const Instalacao& inst, std::string_view arquivo) {
  return (inst.pasta_dados() / arquivo).string();
}

TEST(Dados, ArquivoQueNaoExiste) {
  Instalacao inst;
  // A mod that brings some other data file must not make x.json count as found.
  inst.mod("m").dado("outro.json", "{}");
  auto r = hub(inst).carregar_json("x.json");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), no_dados(inst, "x.json") + ": data file not found");
}

TEST(Dados, SoNoModSemMarcas) {
  Instalacao inst;
  // There is no base copy: a mod's copy is enough for the file to exist. The markers are stripped
  // at both depths, whether true or false.
  inst.mod("m").dado("x.json", R"({"_substituir": true, "a": {"_substituir": false, "b": 1}})");
  auto r = hub(inst).carregar_json("x.json");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->valor, Json::parse(R"({"a": {"b": 1}})"));
  EXPECT_EQ(r->descricao, no_dados(inst, "x.json") + " (merged with the mods m)");
}

TEST(Dados, ModsEmOrdemDeCargaEDepoisAsOpcoes) {
  Instalacao inst;
  // Followed key by key: "ms" goes from 55 to 60 through B, "modo" from 0 to 2 through the option,
  // "v" from 1 to 2 to 3, and "lista" is replaced whole by [9].
  inst.dado("partida.json", R"({"relogio": {"modo": 0, "ms": 55}, "lista": [1, 2, 3], "v": 1})");
  // The marker in "novo" is the number 1, not a boolean, and is still removed, leaving an empty
  // object.
  inst.mod("pa", "A").dado("partida.json", R"({"v": 2, "lista": [9], "novo": {"_substituir": 1}})");
  // The third argument names A, which places B after it in the load order, so B's "v" wins.
  inst.mod("pb", "B", {"A"}).dado("partida.json", R"({"v": 3, "relogio": {"ms": 60}})");
  auto r = hub(inst);
  r.sobrepor_dado("partida.json", Json::parse(R"({"relogio": {"modo": 2}})"));
  // An override for another file is kept but must not leak into this one: "v" stays 3.
  r.sobrepor_dado("outro.json", Json::parse(R"({"v": 99})"));
  auto d = r.carregar_json("partida.json");
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(d->valor,
            Json::parse(R"({"relogio": {"modo": 2, "ms": 60}, "lista": [9], "v": 3, "novo": {}})"));
  EXPECT_EQ(d->descricao, no_dados(inst, "partida.json") +
                              " (merged with the mods A, B) (with command line options)");
  // Each override notes itself; loads read every copy anew.
  r.sobrepor_dado("partida.json", Json::parse(R"({"v": 4})"));
  auto d2 = r.carregar_json("partida.json");
  ASSERT_TRUE(d2) << d2.error();
  EXPECT_EQ(d2->valor["v"], 4);
  EXPECT_EQ(d2->descricao, no_dados(inst, "partida.json") +
                               " (merged with the mods A, B) (with command line options)"
                               " (with command line options)");
  // Overrides are kept one by one and not joined per file: two for partida.json and one for
  // outro.json.
  EXPECT_EQ(r.sobreposicoes().size(), 3U);
}

// A mod's copy can bring a data file into being, but an override cannot. It is applied only on top
// of a file that was found.
TEST(Dados, OpcaoSemArquivoNaoCriaOArquivo) {
  Instalacao inst;
  auto r = hub(inst);
  r.sobrepor_dado("resolucao.json", Json::parse(R"({"perfil_driver": "vga"})"));
  auto d = r.carregar_json("resolucao.json");
  ASSERT_FALSE(d);
  EXPECT_EQ(d.error(), no_dados(inst, "resolucao.json") + ": data file not found");
}

struct CasoMescla {
  const char* titulo;
  const char* base;
  const char* mod;
  // Compared after parsing, so spacing and key order in these texts do not matter.
  const char* esperado;
};

void PrintTo(const CasoMescla& c, std::ostream* os) {
  *os << c.titulo;
}

class Mescla : public testing::TestWithParam<CasoMescla> {};

TEST_P(Mescla, CopiaDoModSobreABase) {
  const auto& caso = GetParam();
  Instalacao inst;
  inst.dado("x.json", caso.base);
  inst.mod("m").dado("x.json", caso.mod);
  auto d = hub(inst).carregar_json("x.json");
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(d->valor, Json::parse(caso.esperado));
}

// Objects merge key by key; lists, null and plain values replace what was there. An object
// carrying the marker as boolean true replaces the base object whole: {"a": 0, "b": 2} under
// {"_substituir": true, "a": 1} becomes {"a": 1}, while false or "sim" keeps "b". Markers are
// stripped from the mod's copy at every depth, even inside lists, but one written in the base file
// stays as ordinary data.
INSTANTIATE_TEST_SUITE_P(
    Dados, Mescla,
    testing::Values(
        CasoMescla{"substitui_aninhado", R"({"x": {"a": 0, "b": 2}})",
                   R"({"x": {"_substituir": true, "a": 1}})", R"({"x": {"a": 1}})"},
        CasoMescla{"marca_falsa_mescla", R"({"x": {"a": 0, "b": 2}})",
                   R"({"x": {"_substituir": false, "a": 1}})", R"({"x": {"a": 1, "b": 2}})"},
        CasoMescla{"marca_nao_booleana_mescla", R"({"x": {"a": 0, "b": 2}})",
                   R"({"x": {"_substituir": "sim", "a": 1}})", R"({"x": {"a": 1, "b": 2}})"},
        CasoMescla{"substitui_no_topo", R"({"x": 1, "y": 2})", R"({"_substituir": true, "y": 3})",
                   R"({"y": 3})"},
        CasoMescla{"marca_falsa_no_topo", R"({"x": 1, "y": 2})",
                   R"({"_substituir": false, "y": 3})", R"({"x": 1, "y": 3})"},
        CasoMescla{"lista_inteira", R"({"l": [1, 2, 3, 4]})", R"({"l": [5]})", R"({"l": [5]})"},
        CasoMescla{"lista_sobre_objeto", R"({"x": 1})", R"([{"_substituir": true}, 2])",
                   R"([{}, 2])"},
        CasoMescla{"nulo_substitui", R"({"x": {"a": 1}})", R"({"x": null})", R"({"x": null})"},
        CasoMescla{"chave_nova_sem_marcas", R"({"x": 1})",
                   R"({"y": {"_substituir": true, "z": [{"_substituir": false}]}})",
                   R"({"x": 1, "y": {"z": [{}]}})"},
        CasoMescla{"marca_da_base_fica", R"({"x": {"_substituir": true, "a": 1}})", R"({"y": 2})",
                   R"({"x": {"_substituir": true, "a": 1}, "y": 2})"}),
    [](const auto& i) { return std::string(i.param.titulo); });

TEST(Dados, CopiaQueNaoSeLeEncerraACarga) {
  Instalacao inst;
  inst.dado("x.json", R"({"a": 1})");
  // Cut off after the colon. The mod is kept in a variable because its folder is needed for the
  // expected path.
  auto quebrado = inst.mod("m").dado("x.json", R"({"a": )");
  auto r = hub(inst).carregar_json("x.json");
  ASSERT_FALSE(r);
  const auto caminho = (quebrado.pasta() / "data" / "x.json").string();
  // One unreadable copy fails the whole load instead of being skipped, and the error gives the
  // path of that copy, not of the good base file.
  EXPECT_TRUE(r.error().starts_with(caminho + ": ")) << r.error();
  EXPECT_NE(r.error().find("line 1"), std::string::npos) << r.error();

  Instalacao outra;
  // Written as raw bytes because the content is not valid text: 0xC3 opens a two-byte UTF-8
  // sequence and a quote cannot finish it.
  fixture::gravar(outra.pasta_dados() / "x.json", engine::Bytes{'"', 0xC3, '"'});
  auto utf8 = hub(outra).carregar_json("x.json");
  ASSERT_FALSE(utf8);
  EXPECT_EQ(utf8.error(), no_dados(outra, "x.json") + ": stream did not contain valid UTF-8");
}

TEST(Dados, DescreverDado) {
  Instalacao inst;
  inst.dado("x.json", "{}");
  // B is created first, yet A is listed first below: the order comes from what B names, not from
  // creation.
  inst.mod("pb", "B", {"A"}).dado("x.json", "{}").dado("y.json", "{}");
  inst.mod("pa", "A").dado("x.json", "{}");
  const auto r = hub(inst);
  // The description starts with the name as given, while the one from carregar_json starts with
  // the full path.
  EXPECT_EQ(r.descrever_dado("x.json"), "x.json (merged with the mods A, B)");
  // y.json exists only in the mod and is still described as merged.
  EXPECT_EQ(r.descrever_dado("y.json"), "y.json (merged with the mods B)");
  EXPECT_EQ(r.descrever_dado("z.json"), "z.json");
}

TEST(Dados, CarregarConfig) {
  Instalacao inst;
  inst.jogo_json({"SHARED", "TERVOLD", "SOUND"});
  inst.dado("ruim.json", R"({"outros": 1})");
  // Adds a key without supplying "bancos", so the file loads and merges well and the error comes
  // from reading the typed config.
  inst.mod("m").dado("ruim.json", R"({"_comentario": "x"})");
  const auto r = hub(inst);
  using engine::jogo_config::ConfigJogo;
  auto jogo = ConfigJogo::carregar(r, "jogo.json");
  ASSERT_TRUE(jogo) << jogo.error();
  EXPECT_EQ(jogo->bancos, (std::vector<std::string>{"SHARED", "TERVOLD", "SOUND"}));
  auto ruim = ConfigJogo::carregar(r, "ruim.json");
  ASSERT_FALSE(ruim);
  // The message carries the full description, mods included, since a missing field may be the
  // doing of any merged copy.
  EXPECT_EQ(ruim.error(),
            no_dados(inst, "ruim.json") + " (merged with the mods m): missing field `bancos`");
  auto falta = ConfigJogo::carregar(r, "falta.json");
  ASSERT_FALSE(falta);
  EXPECT_EQ(falta.error(), no_dados(inst, "falta.json") + ": data file not found");
  // With Json as the type, the merged value comes back as it is. "_comentario" survives because
  // only "_substituir" is treated as a marker.
  auto plano = r.carregar_config<Json>("ruim.json");
  ASSERT_TRUE(plano) << plano.error();
  EXPECT_EQ(*plano, Json::parse(R"({"outros": 1, "_comentario": "x"})"));
  // A config may also be written as a list with its fields by position: the first element, ["A"],
  // becomes `bancos`.
  EXPECT_EQ(ConfigJogo::ler_json(Json::parse(R"([["A"]])")).value().bancos,
            std::vector<std::string>{"A"});
}

TEST(Dados, JogoJsonDistribuido) {
  const std::vector<std::string> esperado{"SHARED", "TERVOLD", "SOUND"};
  // Reads the project's own jogo.json directly, without a hub, so no mod or override can change
  // what is checked.
  auto valor = engine::recursos::ler_json(fixture::pasta_data() / "jogo.json");
  ASSERT_TRUE(valor) << valor.error();
  auto jogo = engine::jogo_config::ConfigJogo::ler_json(*valor);
  ASSERT_TRUE(jogo) << jogo.error();
  EXPECT_EQ(jogo->bancos, esperado);
}

// A reference for the walk's tests: an object with the member "ref".
struct Ref {
  // Chooses how `resolver` behaves: "falha" fails, "aninhado" returns another reference, and other
  // texts give the path.
  std::string alvo;
};

// Has three outcomes: an empty optional for an ordinary object, a Ref when "ref" is a text, and an
// error when "ref" has another type. The walk puts the path in front of that error, as in "[2]:
// ...".
engine::Resultado<std::optional<Ref>> reconhecer(const Json& objeto) {
  const auto it = objeto.find("ref");
  if (it == objeto.end()) return std::optional<Ref>();
  if (!it->is_string()) return engine::falha("\"ref\" must be a text");
  return std::optional<Ref>(Ref{it->get<std::string>()});
}

struct Contexto {
  // The paths the resolver was called with, in order.
  std::vector<std::string> caminhos;
};

engine::Resultado<Json> resolver(Contexto& ctx, const Ref& ref, std::string_view caminho) {
  // Noted before the failure check, so a failing reference also appears among the visited paths.
  ctx.caminhos.emplace_back(caminho);
  if (ref.alvo == "falha") return engine::falha("{}: not resolved", caminho);
  // Returning the path as the value lets a test see from the result which place each replacement
  // was made for.
  return Json(ref.alvo == "aninhado" ? Json::parse(R"({"ref": "x"})") : Json(caminho));
}

struct CasoCaminho {
  const char* titulo;
  const char* valor;
  const char* esperado;  // the value after the walk, or "!" and the error
  std::vector<std::string> visitados;
};

void PrintTo(const CasoCaminho& c, std::ostream* os) {
  *os << c.titulo;
}

class Referencias : public testing::TestWithParam<CasoCaminho> {};

TEST_P(Referencias, CaminhosDoPercurso) {
  const auto& caso = GetParam();
  Json valor = Json::parse(caso.valor);
  std::string caminho;
  Contexto ctx;
  auto rec = reconhecer;
  auto res = resolver;
  auto r = engine::recursos::resolver_referencias(valor, caminho, ctx, rec, res);
  // The walk lengthens this string as it descends and must restore it on the way out, also when it
  // stops on an error.
  EXPECT_EQ(caminho, "");
  EXPECT_EQ(ctx.caminhos, caso.visitados);
  const std::string_view esperado = caso.esperado;
  // The mark is cut off before comparing, so "!.a: not resolved" expects the error ".a: not
  // resolved".
  if (esperado.starts_with("!")) {
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), esperado.substr(1));
  } else {
    ASSERT_TRUE(r) << r.error();
    // The walk replaces references inside `valor` itself; its result only tells success or
    // failure.
    EXPECT_EQ(valor, Json::parse(esperado));
  }
}

// A key adds ".name" to the path and a list position adds "[n]", so the top of the document has
// the empty path. Keys are visited in sorted order, not as written: "a" comes before "b". That is
// why the resolver's error at ".a" ends the walk with ".b" unvisited. A malformed reference never
// reaches the resolver, which leaves its visited list empty.
INSTANTIATE_TEST_SUITE_P(
    Dados, Referencias,
    testing::Values(
        CasoCaminho{"aninhado",
                    R"({"janela": {"textos": [0, 1, {"ref": "x"}]}, "n": 1})",
                    R"({"janela": {"textos": [0, 1, ".janela.textos[2]"]}, "n": 1})",
                    {".janela.textos[2]"}},
        CasoCaminho{"lista_no_topo", R"([0, 1, {"ref": "x"}])", R"([0, 1, "[2]"])", {"[2]"}},
        CasoCaminho{"no_topo", R"({"ref": "x"})", R"("")", {""}},
        CasoCaminho{"ordem_das_chaves",
                    R"({"b": {"ref": "x"}, "a": [{"ref": "x"}]})",
                    R"({"a": [".a[0]"], "b": ".b"})",
                    {".a[0]", ".b"}},
        // The replacement is not walked again.
        CasoCaminho{"nao_desce_na_troca",
                    R"({"x": {"ref": "aninhado"}})",
                    R"({"x": {"ref": "x"}})",
                    {".x"}},
        CasoCaminho{"malformada", R"([0, 1, {"ref": 3}])", "![2]: \"ref\" must be a text", {}},
        CasoCaminho{"erro_do_resolvedor",
                    R"({"b": {"ref": "x"}, "a": {"ref": "falha"}})",
                    "!.a: not resolved",
                    {".a"}}),
    [](const auto& i) { return std::string(i.param.titulo); });

TEST(Dados, ObjetosComunsNaoSaoReferencias) {
  Instalacao inst;
  // No "segmento" beside "exe", a "banco" that is not a text, no "hlp": an ordinary object.
  inst.dado("x.json", R"({"exe": "DUDORUD.EXE", "banco": 3, "tipo": 4, "id": 1})");
  auto d = hub(inst).carregar_json("x.json");
  ASSERT_TRUE(d) << d.error();
  // The object comes through loading as plain data, with its members still in place.
  EXPECT_EQ(d->valor["tipo"], 4);
}

}  // namespace
