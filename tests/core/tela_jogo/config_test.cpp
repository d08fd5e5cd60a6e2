// The map views' data files: tela_jogo.json and its edit window, frame, bars and numbers with
// their value names, mapa.json, mini_mapa.json and the boy balloon's part of quintal_mapa.json,
// read through the hub and by hand, with their errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/janela_mapa/janela_mapa.hpp"
#include "core/mini_mapa/mini_mapa.hpp"
#include "core/quintal_mapa/so_pecas.hpp"
#include "core/tela_jogo/config.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"

namespace {

namespace tj = engine::core::tela_jogo;
namespace qm = engine::core::quintal_mapa;
namespace mm = engine::core::mini_mapa;
using Json = nlohmann::json;

Json distribuido(const char* arquivo) {
  return Json::parse(fixture::dado_distribuido(arquivo));
}

// tela_jogo.json with one value replaced (a JSON pointer), read through the hub.
engine::Resultado<tj::ConfigTelaJogo> carregar_tela(const std::string& ponteiro, const Json& valor,
                                                    std::string* caminho = nullptr) {
  // An empty JSON pointer names the whole document, so without the check an empty ponteiro would
  // replace the entire file by valor. With the check it leaves the file as shipped.
  Json j = distribuido("tela_jogo.json");
  if (!ponteiro.empty()) j[Json::json_pointer(ponteiro)] = valor;
  fixture::Instalacao inst;
  inst.dado("tela_jogo.json", j.dump());
  // Written before the hub is opened and the file is read, so the caller has the path even when
  // the function returns an error.
  if (caminho) *caminho = (inst.pasta_dados() / "tela_jogo.json").string();
  auto hub = inst.recursos();
  // A hub that can't be opened comes back as the same kind of error as a file that can't be read.
  // A test that expects a failure therefore has to look at the text too.
  if (!hub) return engine::falha(std::move(hub.error()));
  return tj::ConfigTelaJogo::carregar(*hub, tj::ARQUIVO_TELA_JOGO);
}

// Each case breaks one value of an otherwise complete file. The error must begin with the file's
// full path and then say what was found there.
TEST(ConfigTelaJogo, ErrosNomeiamOArquivoEOLeitor) {
  struct Caso {
    std::string ponteiro;
    Json valor;
    std::string mensagem;
  };
  // The first three values lie just outside their types: 300 is above 255, 70000 is above 65535
  // and -1 is below zero. The others give three elements where two are read, a name that isn't in
  // the list, and a number as a map value. In the last pointer, 1 is an object key, not an array
  // index.
  const std::vector<Caso> casos = {
      {"/fundo", 300, "invalid value: integer `300`, expected u8"},
      {"/tabela_posicoes", 70000, "invalid value: integer `70000`, expected u16"},
      {"/largura", -1, "invalid value: integer `-1`, expected u32"},
      {"/edicao/area_na_tela", Json::parse("[1, 2, 3]"), "invalid length 3"},
      {"/edicao/posicao", "Salva", "unknown variant `Salva`"},
      {"/botao_do_plano/1", 5, "invalid type: integer `5`, expected a string"},
  };
  for (const Caso& c : casos) {
    std::string caminho;
    auto r = carregar_tela(c.ponteiro, c.valor, &caminho);
    ASSERT_FALSE(r.has_value()) << c.ponteiro;
    EXPECT_TRUE(r.error().starts_with(caminho + ": ")) << r.error();
    EXPECT_NE(r.error().find(c.mensagem), std::string::npos) << r.error();
  }
  // A key given twice in one object is refused.
  fixture::Instalacao inst;
  // Raw text is needed here: a Json object holds one value for each key, so the repeated key would
  // be gone before carregar_tela could write the file.
  inst.dado("tela_jogo.json", R"({"largura": 1, "largura": 2})");
  auto hub = inst.recursos();
  ASSERT_TRUE(hub.has_value());
  auto dupla = tj::ConfigTelaJogo::carregar(*hub, tj::ARQUIVO_TELA_JOGO);
  ASSERT_FALSE(dupla.has_value());
  EXPECT_NE(dupla.error().find("duplicate field `largura`"), std::string::npos) << dupla.error();
}

// The reader takes a record either as an object or as an array of its fields. The shipped file
// read as an object is the reference that the array form is compared with.
TEST(ConfigTelaJogo, FormasEPartesOpcionais) {
  const Json j = distribuido("tela_jogo.json");
  auto cheia = tj::ConfigTelaJogo::ler_json(j);
  ASSERT_TRUE(cheia.has_value()) << cheia.error();
  EXPECT_EQ(cheia->botao_do_plano.at("2"), "NINHO_PRETO");
  EXPECT_FALSE(cheia->barras_faixa.barras.empty());

  // Without barras_faixa: no bars, no numbers, font 0, nothing taken off.
  Json sem = j;
  sem.erase("barras_faixa");
  // An empty button map is accepted. The two keys added below are unknown ones, one at the top
  // level and one inside edicao, and neither may cause an error.
  sem["botao_do_plano"] = Json::object();
  sem["_nota"] = "ignored";
  sem["edicao"]["outra"] = 1;
  auto vazia = tj::ConfigTelaJogo::ler_json(sem);
  ASSERT_TRUE(vazia.has_value()) << vazia.error();
  EXPECT_EQ(vazia->barras_faixa, tj::ConfigBarrasFaixa{});
  EXPECT_TRUE(vazia->botao_do_plano.empty());

  // The whole record and the edit window as arrays of their fields in order; six elements stop
  // before the bars.
  Json edicao = Json::array();
  // Array elements are matched to fields by position alone, so this list has to keep the reader's
  // field order. A swapped pair would give an error or a different edit window.
  for (const char* k :
       {"janela", "area", "ajuste_area_com_faixa", "area_na_tela", "posicao", "moldura"})
    edicao.push_back(j["edicao"][k]);
  // The library turns a braced list into an object only when every element is a pair that starts
  // with a string. The leading numbers make this one an array.
  const Json lista = {j["largura"],         j["altura"],         j["fundo"],
                      j["tabela_posicoes"], j["botao_do_plano"], edicao};
  auto em_lista = tj::ConfigTelaJogo::ler_json(lista);
  ASSERT_TRUE(em_lista.has_value()) << em_lista.error();
  EXPECT_EQ(em_lista->edicao, cheia->edicao);
  EXPECT_TRUE(em_lista->barras_faixa.barras.empty());
}

TEST(MolduraWindows, ListaDeOnzeOuMaisCamposEPadroes) {
  // Eleven is the shortest accepted length. The fields after the eleventh keep their defaults:
  // titulo_inativo is {15, 0}, cor_seta is 0 and fontes_titulo is empty.
  Json onze = Json::parse("[[0, 0, 300, 200], 4, 18, 17, 0, 7, 4, 7, 15, 8, 7]");
  auto m = tj::MolduraWindows::ler_json(onze);
  ASSERT_TRUE(m.has_value()) << m.error();
  EXPECT_EQ(m->titulo_inativo, (std::array<std::uint8_t, 2>{15, 0}));
  EXPECT_EQ(m->cor_seta, 0);
  EXPECT_TRUE(m->fontes_titulo.empty());

  Json dez = onze;
  // Removes the last element by index, which leaves ten. The message gives the length that was
  // found.
  dez.erase(dez.size() - 1);
  auto curta = tj::MolduraWindows::ler_json(dez);
  ASSERT_FALSE(curta.has_value());
  EXPECT_NE(curta.error().find("invalid length 10"), std::string::npos) << curta.error();

  Json doze = onze;
  // A twelfth element is read, not ignored. Its field takes a sequence, so a bare 7 is refused.
  doze.push_back(7);
  auto errada = tj::MolduraWindows::ler_json(doze);
  ASSERT_FALSE(errada.has_value());
  EXPECT_NE(errada.error().find("expected a sequence"), std::string::npos) << errada.error();

  // In the object form, externo is present and the first absent field is named. The whole text can
  // be compared because ler_json knows no file and puts no path in front.
  auto sem_chave = tj::MolduraWindows::ler_json(Json::parse(R"({"externo": [0, 0, 1, 1]})"));
  ASSERT_FALSE(sem_chave.has_value());
  EXPECT_EQ(sem_chave.error(), "missing field `espessura`");
}

// The value and mark names, in both of their forms, and the bar and number lists.
TEST(BarrasFaixa, NomesDosValoresEListas) {
  EXPECT_EQ(tj::ler_valor_faixa("saude_vermelha"), tj::ValorFaixa::saude_vermelha);
  // Pins the enumerator's number, so a new name placed before it in the enum would fail here.
  EXPECT_EQ(static_cast<int>(*tj::ler_valor_faixa("saude_vermelha")), 2);
  // The second form is an object whose single key is the name and whose value is null.
  EXPECT_EQ(tj::ler_valor_faixa(Json::parse(R"({"populacao_preta": null})")),
            tj::ValorFaixa::populacao_preta);
  EXPECT_EQ(tj::ler_marca_faixa("aviso_saude_colonia"), tj::MarcaFaixa::aviso_saude_colonia);
  // Names must match in full and in case: a capital letter or a mere beginning of a name is
  // refused.
  for (const char* nome : {"Saude_preta", "saude"}) {
    auto r = tj::ler_valor_faixa(nome);
    ASSERT_FALSE(r.has_value()) << nome;
    EXPECT_TRUE(r.error().starts_with(std::string("unknown variant `") + nome + "`, expected"))
        << r.error();
  }
  // A number isn't taken as the enumerator's position: 3 fails by its type.
  EXPECT_NE(tj::ler_valor_faixa(3).error().find("invalid type"), std::string::npos);
  // Null is a success that holds no mark, which is different from an error.
  EXPECT_EQ(tj::ler_marca_faixa_opcional(nullptr).value(), std::optional<tj::MarcaFaixa>{});

  // The three entries leave out or give the mark in different ways: null in an object, a
  // two-element array that stops before it, and a full three-element array.
  auto barras = tj::BarraFaixa::ler_sequencia(Json::parse(
      R"([{"objeto": "a", "valor": "saude_amarela", "marca": null},
          ["b", "populacao_vermelha"], ["c", "saude_preta", "aviso_saude_amarela"]])"));
  ASSERT_TRUE(barras.has_value()) << barras.error();
  ASSERT_EQ(barras->size(), 3u);
  EXPECT_FALSE((*barras)[0].marca);
  EXPECT_EQ((*barras)[1].valor, tj::ValorFaixa::populacao_vermelha);
  EXPECT_EQ((*barras)[2].marca, tj::MarcaFaixa::aviso_saude_amarela);
  EXPECT_TRUE(tj::NumeroFaixa::ler_sequencia(Json::array())->empty());
  // One bad entry fails the whole list; the good first entry isn't returned alone.
  auto quebrada = tj::NumeroFaixa::ler_sequencia(
      Json::parse(R"([{"objeto": "a", "valor": "saude_preta"}, {"objeto": "b"}])"));
  ASSERT_FALSE(quebrada.has_value());
  EXPECT_NE(quebrada.error().find("missing field `valor`"), std::string::npos);
}

TEST(SoPecas, SoOBalaoDoMeninoLido) {
  auto pecas = qm::SoPecas::ler_json(distribuido("quintal_mapa.json"));
  ASSERT_TRUE(pecas.has_value()) << pecas.error();
  // The shipped balloon has ten pieces of eight rows each.
  EXPECT_EQ(pecas->balao_menino.pecas.size(), 10u);
  for (const auto& [nome, linhas] : pecas->balao_menino.pecas) EXPECT_EQ(linhas.size(), 8u) << nome;

  Json sem = distribuido("quintal_mapa.json");
  sem["balao_menino"].erase("pecas");
  // A string in place of the sprites must not matter, so the only error left to report is the
  // missing pecas.
  sem["sprites"] = "anything else is not read";
  fixture::Instalacao inst;
  inst.dado("quintal_mapa.json", sem.dump());
  auto hub = inst.recursos();
  ASSERT_TRUE(hub.has_value());
  auto r = qm::so_pecas::carregar(*hub, qm::ARQUIVO_QUINTAL_MAPA);
  ASSERT_FALSE(r.has_value());
  // Only the end is compared because the folder in front depends on the temporary installation.
  EXPECT_TRUE(r.error().ends_with("quintal_mapa.json: missing field `pecas`")) << r.error();
}

TEST(ConfigMiniMapa, FormasENulos) {
  const Json j = distribuido("mini_mapa.json");
  auto c = mm::ConfigMiniMapa::ler_json(j);
  ASSERT_TRUE(c.has_value()) << c.error();
  EXPECT_FALSE(c->moldura.alinhamento_ao_criar);
  // The 8 in third place must arrive in alinhamento_ao_criar, which the shipped file leaves empty.
  // The null must leave ajuste_primeira_abertura without a value instead of failing.
  const Json moldura = Json::parse("[40, 0, 8, null, 4, 7, 0]");
  auto m = mm::MolduraMini::ler_json(moldura);
  ASSERT_TRUE(m.has_value()) << m.error();
  EXPECT_EQ(m->alinhamento_ao_criar, 8);
  EXPECT_FALSE(m->ajuste_primeira_abertura);
  Json nula = j;
  // Null is accepted for optional fields inside the frame, but not for the frame itself.
  nula["moldura"] = nullptr;
  EXPECT_FALSE(mm::ConfigMiniMapa::ler_json(nula).has_value());
  Json area = j;
  area["area"] = Json::parse("[1]");
  EXPECT_NE(mm::ConfigMiniMapa::ler_json(area).error().find("an array of length 2"),
            std::string::npos);
}

TEST(ConfigMapa, ArquivoDistribuidoEChaveRepetida) {
  auto c = engine::core::janela_mapa::ConfigMapa::ler_json(distribuido("mapa.json"));
  ASSERT_TRUE(c.has_value()) << c.error();
  // These are the table sizes of the shipped file. A changed mapa.json that alters one of them has
  // to be matched here.
  EXPECT_EQ(c->ctab.size(), 256u);
  EXPECT_EQ(c->ltab.size(), 32u);
  EXPECT_EQ(c->ctab_r.size(), 64u);
  EXPECT_EQ(c->blocos.size(), 16u);
  EXPECT_EQ(c->botoes_cheiro.size(), 5u);

  fixture::Instalacao inst;
  // The loader below is given no file name, so the fixture must write exactly mapa.json. The text
  // is written by hand because a Json object can't hold the repeated key.
  inst.dado("mapa.json", R"({"janela": 1, "janela": 2})");
  auto hub = inst.recursos();
  ASSERT_TRUE(hub.has_value());
  auto r = engine::core::janela_mapa::JanelaMapa::carregar(*hub);
  ASSERT_FALSE(r.has_value());
  EXPECT_NE(r.error().find("duplicate field `janela`"), std::string::npos) << r.error();
}

}  // namespace
