// The notices configuration: the shipped mensagens.json, the object and array forms of each
// record with their optional and defaulted members, bad files with their exact messages, and
// loading through the hub with a mod's copy merged over the file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "core/avisos/config.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "recursos/json.hpp"
#include "recursos/recursos.hpp"

namespace {

namespace avisos = engine::core::avisos;
using avisos::ConfigAvisos;
using engine::json::Json;

std::string texto_distribuido() {
  return fixture::dado_distribuido("mensagens.json");
}

// Parses the text again on each call, so a test can erase or overwrite members of its copy without
// touching another's. If the parse fails, the failure is recorded and a null value is returned,
// which lets the caller go on without dereferencing an error.
Json distribuido() {
  auto v = engine::json::analisar(texto_distribuido());
  EXPECT_TRUE(v.has_value()) << v.error();
  return v ? *v : Json();
}

// The same parse for a literal written in the test. The error text is only read when the check
// fails, since gtest evaluates the streamed part on failure alone.
Json analisado(std::string_view texto) {
  auto v = engine::json::analisar(texto);
  EXPECT_TRUE(v.has_value()) << v.error();
  return v ? *v : Json();
}

// Pins a few values of the shipped file, so editing mensagens.json can break this test even when
// the reader is unchanged.
TEST(Config, ArquivoDistribuido) {
  auto c = ConfigAvisos::ler_json(distribuido());
  ASSERT_TRUE(c.has_value()) << c.error();
  EXPECT_EQ(c->ms_por_tickcount, 55u);
  // The shipped file gives no border colour. The reader must keep that as an empty optional and
  // not turn it into colour 0, which is a colour like the others.
  EXPECT_EQ(c->quadro.cor_borda, std::nullopt);
  EXPECT_EQ(c->faixa.velocidade.size(), 4u);
  // Fatal, because the next checks dereference the optional.
  ASSERT_TRUE(c->quadro_amarela);
  // The yellow ant's food picture of amarela.json has a sequence.
  ASSERT_NE(c->quadro_amarela->sequencia(9110), nullptr);
  EXPECT_TRUE(c->quadro_amarela->sequencia(9110)->texto);
  ASSERT_TRUE(c->quadros_animados);
  // Indexes 0 to 2 are the three animations; 3 is the first one past them and must give a null
  // pointer rather than read out of range.
  for (std::uint8_t a = 0; a < 3; ++a) EXPECT_NE(c->quadros_animados->animado(a), nullptr);
  EXPECT_EQ(c->quadros_animados->animado(3), nullptr);
  EXPECT_TRUE(c->quadros_animados->vitoria->fica_aberta);
  EXPECT_EQ(c->quadros_animados->formiga_leao->espera_antes_tickcount, 0u);
}

// An optional member can be missing or be null, and both must read as nullopt. One member is
// tested each way here: quadro_amarela is erased and quadros_animados is set to null.
TEST(Config, MembrosOpcionais) {
  auto sem = distribuido();
  sem.erase("quadro_amarela");
  sem["quadros_animados"] = nullptr;
  auto c = ConfigAvisos::ler_json(sem);
  ASSERT_TRUE(c.has_value()) << c.error();
  EXPECT_EQ(c->quadro_amarela, std::nullopt);
  EXPECT_EQ(c->quadros_animados, std::nullopt);

  // The array form: five elements leave both out, seven carry them.
  const auto d = distribuido();
  // The array form has no keys, so the position alone says which member an element is. The five
  // required ones come first, in this order.
  Json lista = Json::array(
      {d["ms_por_tickcount"], d["quadro"], d["faixa"], d["fim_de_jogo"], d["pontuacao"]});
  auto cinco = ConfigAvisos::ler_json(lista);
  ASSERT_TRUE(cinco.has_value()) << cinco.error();
  EXPECT_EQ(cinco->quadro_amarela, std::nullopt);
  // The optional members go on the end, quadro_amarela before quadros_animados; swapping the two
  // lines would hand each reader the other's record.
  lista.push_back(d["quadro_amarela"]);
  lista.push_back(d["quadros_animados"]);
  auto sete = ConfigAvisos::ler_json(lista);
  ASSERT_TRUE(sete.has_value()) << sete.error();
  // The object form of the same data is the reference: both forms must give equal configurations,
  // member by member.
  EXPECT_EQ(*sete, *ConfigAvisos::ler_json(d));
}

// Each literal uses different numbers, so a reader that takes elements in the wrong order gives a
// wrong value instead of passing by luck. Changing the order of a record's elements means changing
// these lists too.
TEST(Config, FormasDeListaDosRegistros) {
  // ConfigQuadro may stop before cor_borda.
  auto q = avisos::ConfigQuadro::ler_json(analisado(
      R"([1, 2, "t", "c", 3, 4, 5, 6, [7, 8], [9, 10], 11, 12, "Return", [13], {"14": 15}])"));
  // Fifteen elements are enough here. The last one is the picture map, whose key stays the string
  // "14" while its value becomes the number 15.
  ASSERT_TRUE(q.has_value()) << q.error();
  EXPECT_EQ(q->cor_borda, std::nullopt);
  EXPECT_EQ(q->imagens.at("14"), 15);

  // EscalaOutros keeps an order of its own.
  auto o = avisos::EscalaOutros::ler_json(analisado("[1, 2, 3, 4, 5]"));
  ASSERT_TRUE(o.has_value()) << o.error();
  // Each divisor follows the value it goes with: 1 and 2 are multiplicador and its divisor, 3 and
  // 4 the time limit and its divisor, and 5 the last divisor.
  EXPECT_EQ(*o, (avisos::EscalaOutros{.multiplicador = 1,
                                      .divisor_multiplicador = 2,
                                      .limite_tempo = 3,
                                      .divisor_tempo = 4,
                                      .divisor = 5}));

  // SequenciaAmarela may leave texto and ajuste off; null is none.
  auto s = avisos::SequenciaAmarela::ler_json(analisado("[null, 3, 9, [1, 2], null, 4]"));
  ASSERT_TRUE(s.has_value()) << s.error();
  // The null in first place is som_inicio, the third element, 9, is sobreposta, and the null in
  // fifth place is texto. The list stops at six elements, so ajuste takes its default of two
  // zeros.
  EXPECT_EQ(s->som_inicio, std::nullopt);
  EXPECT_EQ(s->sobreposta, 9);
  EXPECT_EQ(s->texto, std::nullopt);
  EXPECT_EQ(s->ajuste, (std::array<std::int16_t, 2>{0, 0}));

  // ConfigAnimado may stop after intervalo_mac.
  auto a = avisos::ConfigAnimado::ler_json(
      analisado("[5, 0, null, [], 0, [6, 7], 9, 0, [[1, 2]], {}, 10]"));
  ASSERT_TRUE(a.has_value()) << a.error();
  // The seventh of the eleven elements. The list ends with intervalo_mac, so duracao_mac stays
  // empty and fica_aberta is false.
  EXPECT_EQ(a->primeiro, 9u);
  EXPECT_EQ(a->duracao_mac, std::nullopt);
  EXPECT_FALSE(a->fica_aberta);

  // ConfigQuadrosAnimados: every element in the array form, null for none.
  auto qa = avisos::ConfigQuadrosAnimados::ler_json(analisado("[2, null, null, null]"));
  ASSERT_TRUE(qa.has_value()) << qa.error();
  EXPECT_EQ(qa->animado(0), nullptr);
  // The star opens the result, not the optional: null is a successful read that yields no record,
  // and is no error.
  EXPECT_EQ(*avisos::ConfigQuadrosAnimados::ler_opcional(Json()), std::nullopt);
  EXPECT_EQ(*avisos::ConfigQuadroAmarela::ler_opcional(Json()), std::nullopt);
  EXPECT_EQ(*avisos::ConfigAnimado::ler_opcional(Json()), std::nullopt);
}

// Every case spoils one thing in a fresh copy of the shipped file and expects the whole message.
// The cases rely on members of that file, such as sequence 9110 and the aranha animation, so
// removing those from the file breaks them.
TEST(Config, ArquivosRuins) {
  struct Caso {
    const char* nome;
    std::function<void(Json&)> mudar;
    const char* mensagem;
  };
  // An empty pointer means the whole document, which is how the ms_por_tickcount case erases a
  // top-level key.
  const auto ponteiro = [](const char* p) { return Json::json_pointer(p); };
  // The returned function runs later, in the loop, so it captures by copy. The two char pointers
  // stay valid because the cases pass string literals.
  const auto tirar = [&](const char* pai, const char* chave) {
    return [=](Json& j) { j[ponteiro(pai)].erase(chave); };
  };
  // v is often a temporary that dies once the table entry is built. The copy capture stores the
  // value itself; a reference capture would dangle by the time the loop calls it.
  const auto por = [&](const char* p, const Json& v) {
    return [=](Json& j) { j[ponteiro(p)] = v; };
  };
  const Caso casos[] = {
      {"texto", [](Json& j) { j = "x"; },
       R"(invalid type: string "x", expected struct ConfigAvisos)"},
      {"lista curta",
       [](Json& j) {
         // The elements are plain numbers where records belong, yet the expected message speaks of
         // the length, so the length has to be checked before any element is read. It names 7
         // elements although five are accepted too.
         j = Json::array({1, 2, 3, 4});
       },
       "invalid length 4, expected struct ConfigAvisos with 7 elements"},
      {"lista longa",
       [](Json& j) {
         // One element more than the full form; extra elements are refused, not ignored.
         j = Json::array({1, 2, 3, 4, 5, 6, 7, 8});
       },
       "invalid length 8, expected struct ConfigAvisos with 7 elements"},
      {"sem ms_por_tickcount", tirar("", "ms_por_tickcount"), "missing field `ms_por_tickcount`"},
      {"ms negativo", por("/ms_por_tickcount", -1), "invalid value: integer `-1`, expected u64"},
      {"sem espera do quadro", tirar("/quadro", "espera_tickcount"),
       "missing field `espera_tickcount`"},
      {"cor_borda grande", por("/quadro/cor_borda", 256),
       "invalid value: integer `256`, expected u8"},
      {"imagem nao numero", por("/quadro/imagens/10030", "a"),
       R"(invalid type: string "a", expected u16)"},
      {"sem marcador_ausente", tirar("/faixa", "marcador_ausente"),
       "missing field `marcador_ausente`"},
      {"fator de um numero", por("/faixa/fator_duracao", Json::array({1})),
       "invalid length 1, expected an array of length 2"},
      {"ajuste de tres", por("/fim_de_jogo/ajuste", Json::array({1, 2, 3})),
       "invalid length 3, expected fewer elements in array"},
      {"sem musica_derrota", tirar("/fim_de_jogo", "musica_derrota"),
       "missing field `musica_derrota`"},
      {"sete pesos", por("/pontuacao/pesos", Json::array({1, 1, 1, 1, 1, 1, 1})),
       "invalid length 7, expected an array of length 8"},
      {"fator fracionario", por("/pontuacao/fator_peso", 1.5),
       "invalid type: floating point `1.5`, expected i64"},
      {"sem outros.divisor", tirar("/pontuacao/outros", "divisor"), "missing field `divisor`"},
      {"full.divisor_tempo 0", por("/pontuacao/full/divisor_tempo", Json(std::int64_t{0})),
       "pontuacao.full.divisor_tempo is 0 (it divides the score)"},
      {"full.divisor 0", por("/pontuacao/full/divisor", Json(std::int64_t{0})),
       "pontuacao.full.divisor is 0 (it divides the score)"},
      {"outros.divisor_multiplicador 0",
       por("/pontuacao/outros/divisor_multiplicador", Json(std::int64_t{0})),
       "pontuacao.outros.divisor_multiplicador is 0 (it divides the score)"},
      {"outros.divisor_tempo 0", por("/pontuacao/outros/divisor_tempo", Json(std::int64_t{0})),
       "pontuacao.outros.divisor_tempo is 0 (it divides the score)"},
      {"outros.divisor 0", por("/pontuacao/outros/divisor", Json(std::int64_t{0})),
       "pontuacao.outros.divisor is 0 (it divides the score)"},
      {"colunas_quintal demais", por("/pontuacao/colunas_quintal", 4097),
       "pontuacao.colunas_quintal 4097 is above 4096"},
      {"janela fora da tabela", por("/fim_de_jogo/janela", 1600),
       "fim_de_jogo.janela 1600 is not a slot of the position table (0 to 39)"},
      {"janela 40", por("/fim_de_jogo/janela", 40),
       "fim_de_jogo.janela 40 is not a slot of the position table (0 to 39)"},
      {"sem deslocamento", tirar("/quadro_amarela/sequencias/9110", "deslocamento"),
       "missing field `deslocamento`"},
      {"texto sem cor", tirar("/quadro_amarela/sequencias/9110/texto", "cor"),
       "missing field `cor`"},
      {"sem imagem_em", tirar("/quadro_amarela", "imagem_em"), "missing field `imagem_em`"},
      {"alinhar nulo", por("/quadro_amarela/alinhar_ao_criar", nullptr),
       "invalid type: null, expected a boolean"},
      {"sem mac_por_tickcount", tirar("/quadros_animados", "mac_por_tickcount"),
       "missing field `mac_por_tickcount`"},
      {"animados de tres", por("/quadros_animados", Json::array({1, nullptr, nullptr})),
       "invalid length 3, expected struct ConfigQuadrosAnimados with 4 elements"},
      {"sem intervalo_mac", tirar("/quadros_animados/aranha", "intervalo_mac"),
       "missing field `intervalo_mac`"},
      {"posicao de um numero",
       por("/quadros_animados/aranha/posicoes", Json::array({Json::array({1})})),
       "invalid length 1, expected an array of length 2"},
      {"som de quadro negativo", por("/quadros_animados/aranha/sons_quadro/0", -2),
       "invalid value: integer `-2`, expected u16"},
  };
  for (const auto& k : casos) {
    // Parsed anew for each case, so that one case's damage cannot hide or cause the next one's
    // error.
    auto j = distribuido();
    k.mudar(j);
    auto r = ConfigAvisos::ler_json(j);
    // A file that loads by mistake compares as "(loaded)", so the failure shows that text beside
    // the expected message and the case's name.
    EXPECT_EQ(r ? std::string("(loaded)") : r.error(), k.mensagem) << k.nome;
  }
}

// An installation whose data folder holds the shipped mensagens.json.
struct Instalado {
  // The tests write mensagens.json into it themselves. ErrosComOrigem opens the hub before doing
  // so, to see the error for a missing file.
  fixture::Instalacao inst;

  engine::Resultado<engine::recursos::Recursos> hub() const { return inst.recursos(); }
};

TEST(Carregar, ComModQueMudaUmaChave) {
  Instalado d;
  d.inst.dado("mensagens.json", texto_distribuido());
  // The mod gives a single nested key. The merge must go down into quadro: replacing the whole
  // object would lose its other required members and the load would fail.
  d.inst.mod("m").dado("mensagens.json", R"({"quadro": {"espera_tickcount": 7}})");
  auto hub = d.hub();
  ASSERT_TRUE(hub.has_value()) << hub.error();
  auto c = ConfigAvisos::carregar(*hub, avisos::ARQUIVO_MENSAGENS);
  ASSERT_TRUE(c.has_value()) << c.error();
  // Built from the shipped file with that one value changed, so the comparison also proves that
  // every other member came through the merge untouched.
  auto esperado = *ConfigAvisos::ler_json(distribuido());
  esperado.quadro.espera_tickcount = 7;
  EXPECT_EQ(*c, esperado);
}

TEST(Carregar, ErrosComOrigem) {
  Instalado d;
  auto hub = d.hub();
  ASSERT_TRUE(hub.has_value()) << hub.error();
  // Missing: the hub's error unchanged, as there is no built-in copy.
  auto ausente = ConfigAvisos::carregar(*hub, avisos::ARQUIVO_MENSAGENS);
  ASSERT_FALSE(ausente.has_value());
  // Compared with what the hub itself reports, so the test does not depend on the wording of that
  // error.
  EXPECT_EQ(ausente.error(), hub->carregar_json(avisos::ARQUIVO_MENSAGENS).error());

  auto j = distribuido();
  j["pontuacao"]["full"]["divisor"] = Json(std::int64_t{0});
  // The hub opened above is kept while the file is written and rewritten. The checks below hold
  // only if each load reads the file again.
  d.inst.dado("mensagens.json", j.dump());
  auto ruim = ConfigAvisos::carregar(*hub, avisos::ARQUIVO_MENSAGENS);
  ASSERT_FALSE(ruim.has_value());
  // The hub's own description of where the JSON came from. A bad value is reported with this in
  // front, then a colon and the reader's message. It is used again below, since the rewritten file
  // has the same name and place.
  const auto origem = hub->carregar_json(avisos::ARQUIVO_MENSAGENS)->descricao;
  EXPECT_EQ(ruim.error(), origem + ": pontuacao.full.divisor is 0 (it divides the score)");

  // Refused at load, not at the first game's end.
  j = distribuido();
  j["fim_de_jogo"]["janela"] = 1600;
  d.inst.dado("mensagens.json", j.dump());
  EXPECT_EQ(ConfigAvisos::carregar(*hub, avisos::ARQUIVO_MENSAGENS).error(),
            origem + ": fim_de_jogo.janela 1600 is not a slot of the position table (0 to 39)");
  // 39 is the last valid slot, so the same file loads again with only this number changed. With
  // the case of 40 in ArquivosRuins it fixes both sides of the limit.
  j["fim_de_jogo"]["janela"] = 39;
  d.inst.dado("mensagens.json", j.dump());
  EXPECT_TRUE(ConfigAvisos::carregar(*hub, avisos::ARQUIVO_MENSAGENS));
}

}  // namespace
