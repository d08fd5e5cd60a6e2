// The yellow-ant tables: the built-in copy, the reading rules of the file and its sub-records,
// every check with its message, and the strip message record.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/embutido.hpp"
#include "base/json.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "recursos/recursos.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/amarela/tabelas_json.hpp"
#include "rules/comum/comum.hpp"
#include "rules/mensagem_faixa.hpp"

namespace {

using fixture::ler_texto;
using fixture::pasta_data;

namespace amarela = engine::rules::amarela;
namespace comum = engine::rules::comum;
namespace estado = engine::rules::estado;
using amarela::TabelasAmarela;
using engine::json::Json;
using engine::rules::mensagem_faixa::MensagemFaixa;

// A parse failure is recorded without stopping the test, and the caller gets a default-built Json.
// The streamed v.error() is evaluated only when the expectation fails, so it is not read on a
// successful result.
Json analisado(std::string_view texto) {
  auto v = engine::json::analisar(texto);
  EXPECT_TRUE(v.has_value()) << v.error();
  return v ? *v : Json();
}

// The built-in column of the yellow-ant tables, written out by hand.
TabelasAmarela tabelas_da_distribuicao() {
  TabelasAmarela t;
  // dx8 and dy8 are read in pairs by index: index 0 is (0, -1), index 1 is (1, -1), index 3 is (1,
  // 1) and index 7 is (-1, -1). Reordering one without the other changes the directions.
  t.dx8 = {0, 1, 1, 1, 0, -1, -1, -1};
  t.dy8 = {-1, -1, 0, 1, 1, 1, 0, -1};
  // The nine-entry pair starts with (0, 0), no move, and then repeats the eight steps above
  // shifted by one, so index 4 here equals index 3 of dx8 and dy8.
  t.dx9 = {0, 0, 1, 1, 1, 0, -1, -1, -1};
  t.dy9 = {0, -1, -1, 0, 1, 1, 1, 0, -1};
  t.desvios_busca = {0, 1, -1, 2, -2, 3, -3, 4};
  t.descarregar_grupo = {0, 2, 2, 2, 4, 2, 6, 6, 8, 6, 10, 11, 12, 13, 14, 15};
  t.classe_luta = {0, 0, 0, 0, 2, 0, 1, 1, 2, 1, 0, 0, 3, 3, 0, 0};
  // Four rows of four, the same span as the classes 0 to 3 that the check accepts in classe_luta.
  t.matriz_luta = {{{5, 2, 7, 3}, {8, 5, 9, 4}, {3, 1, 5, 2}, {7, 6, 8, 5}}};
  t.borda_buraco = {25, 26, 28, 31, 30, 29, 27, 24};
  // Filled by position, so the numbers follow the declaration order of the record. The list-form
  // case in CamposComPadrao feeds these same eleven numbers as a JSON array and expects an equal
  // record.
  t.regras = {200, 10, 50, 200, 5, 100, 9, 10, 99, 512, 10};
  // The first eight values are required by the reader. The last four, 165, 110, 220 and true, are
  // also the defaults it supplies when they are left out.
  t.animacao = {true, 6, 32, 8, 32, 64, 32, 8, 165, 110, 220, true};
  t.musicas = {11013, 11014, 11015, 11016, 11017, 20007, 5, 11005, 20000, 20001, 11006};
  auto& m = t.mensagens;
  m.luta_atacou = 10030;
  m.luta_atacada = 10032;
  m.cercada = 10026;
  m.fugiu = 10028;
  m.pisada = 10034;
  m.cortador = 10036;
  m.afogada = 10038;
  m.fome = 10040;
  m.inseticida = 10042;
  m.choque = 10045;
  m.sem_corpo = 10056;
  m.outra_colonia = 10058;
  m.transferida = 10059;
  // Designated initialisers must follow the declaration order, which puts duracao before indice.
  // The JSON list form has them the other way round: lista, indice, duracao, importante.
  m.faixa_comida_recebida = {.lista = 1010, .duracao = 120, .indice = 11, .importante = false};
  m.faixa_doacao = {.lista = 1010, .duracao = 120, .indice = 12, .importante = false};
  m.faixa_canibalismo = {.lista = 1010, .duracao = 180, .indice = 13, .importante = false};
  m.faixa_ninho_vermelho = {.lista = 1010, .duracao = 360, .indice = 4, .importante = false};
  m.aranha_comeu = {10047, 10048};
  // By position again: erro is 1, ok is 15, passagem is 1, cavar is 19, and the last one,
  // aranha_laser, is 41. A field without a value means a mute sound, which differs from any number
  // here.
  t.sons = {1, 15, 1, 19, 28, 29, 30, 44, 10, 37, 49, 28, 49, 2, 41};
  t.imagem_trofalaxia = 9110;
  // The shipped text has no `quadros`, so comparing equal to this pair depends on the reader's
  // defaults.
  t.quadros = {9100, 9101};
  return t;
}

// The built-in amarela.json with the built-in shared tables merged in, as a JSON value.
Json mesclado() {
  // The shipped text alone lacks the shared tables, so the merge must come before ler_json. The
  // merge writes into v, and a new value is built on each call, so a case may damage its copy
  // without touching the next one.
  Json v = analisado(engine::embutido::amarela_json);
  EXPECT_TRUE(
      comum::mesclar_tabelas("amarela.json", v, comum::valor_embutido(), comum::PARES_AMARELA));
  return v;
}

// "ok" or the reader's message.
std::string ler(const Json& v) {
  // Success and failure become one string, so a case that should fail but reads well shows up as
  // "ok" against the expected message.
  auto t = TabelasAmarela::ler_json(v);
  return t ? "ok" : t.error();
}

// ---------------------------------------------------------------------------------------------
// The built-in copy

TEST(Embutidas, LidasSemErroComOsValoresDaDistribuicao) {
  // The cached copy is compared with the hand-written values. The next line compares addresses:
  // the overload without arguments must return a reference to one lasting object, not a table
  // rebuilt for each call.
  EXPECT_EQ(amarela::tabelas_embutidas(), tabelas_da_distribuicao());
  EXPECT_EQ(&amarela::tabelas_embutidas(), &amarela::tabelas_embutidas());
  // The overload that takes a text reads it again and returns its own result, which must agree
  // with the cached one.
  auto de_novo = amarela::tabelas_embutidas(engine::embutido::amarela_json);
  ASSERT_TRUE(de_novo.has_value()) << de_novo.error();
  EXPECT_EQ(*de_novo, tabelas_da_distribuicao());
}

TEST(Embutidas, MesmoTextoQueOArquivoDistribuido) {
  // Compared as whole text, not as parsed values, so even a change of spacing in the data file
  // requires the embedded copy to be renewed.
  EXPECT_EQ(engine::embutido::amarela_json, ler_texto(pasta_data() / "amarela.json"));
  // The shipped text leaves the shared tables and `quadros` to comum.json and the defaults.
  const Json v = analisado(engine::embutido::amarela_json);
  // If a shared table came back into the shipped text, it would act as a copy for this part only,
  // the situation that the loader warns about in ModsSobreOsArquivos.
  for (const auto& par : comum::PARES_AMARELA) EXPECT_FALSE(v.contains(std::string(par.campo)));
  EXPECT_FALSE(v.contains("quadros"));
}

TEST(Embutidas, ErrosDoTexto) {
  // Only the beginning of the message is fixed, because the rest may hold the JSON parser's own
  // wording or a column that depends on the length of the text.
  struct Caso {
    const char* texto;
    const char* inicio;  // the message starts with it
  };
  // The third text gets as far as `regras` although it has no dx8 or other shared table: the
  // built-in shared tables are merged in before the fields are read. The last one shows that a
  // repeated key is an error and not a silent overwrite.
  const Caso casos[] = {
      {"{", "amarela.json: "},
      {"[]", "amarela.json: expected a JSON object"},
      {R"({"desvios_busca": [0,0,0,0,0,0,0,0]})",
       "amarela.json: missing field `regras` at line 1 column "},
      {R"({"a": 1, "a": 2})", "amarela.json: duplicate field `a`"},
  };
  for (const auto& c : casos) {
    auto t = amarela::tabelas_embutidas(c.texto);
    // Stops the test here on an unexpected success, since error() may only be read from a failed
    // result.
    ASSERT_FALSE(t.has_value()) << c.texto;
    EXPECT_TRUE(t.error().starts_with(c.inicio)) << c.texto << " -> " << t.error();
  }
}

TEST(Embutidas, TextoQueFalhaNaValidacao) {
  // An owned copy is needed because the embedded text is shared and must not be edited.
  std::string texto(engine::embutido::amarela_json);
  const auto p = texto.find("\"morte_variacoes\": 5");
  // Guards the replace below: if the shipped value or its spacing changes, the test fails here and
  // does not call replace with npos, which would throw.
  ASSERT_NE(p, std::string::npos);
  // 20 is the length of the searched text: 17 characters for the quoted name, then the colon, the
  // space and the digit. The result is still valid JSON, so the failure comes from the check and
  // not from the reader.
  texto.replace(p, 20, "\"morte_variacoes\": 0");
  auto t = amarela::tabelas_embutidas(texto);
  ASSERT_FALSE(t.has_value());
  EXPECT_EQ(t.error(), "amarela.json: morte_variacoes must be > 0");
}

// ---------------------------------------------------------------------------------------------
// Reading

TEST(Leitura, CamposComPadrao) {
  // Both members are plain function pointers, so the lambdas below cannot capture anything. mudar
  // edits the merged JSON before reading and conferir looks at the tables that came out.
  struct Caso {
    const char* nome;
    void (*mudar)(Json&);
    void (*conferir)(const TabelasAmarela&);
  };
  const Caso casos[] = {
      {"sem sons: todos mudos", [](Json& v) { v.erase("sons"); },
       [](const TabelasAmarela& t) { EXPECT_EQ(t.sons, amarela::SonsAmarela{}); }},
      {"erro nulo: so ele mudo", [](Json& v) { v["sons"]["erro"] = nullptr; },
       [](const TabelasAmarela& t) {
         // A null mutes one sound only. The neighbour ok keeps its 15, so the null does not reset
         // the rest of the record.
         EXPECT_FALSE(t.sons.erro);
         EXPECT_EQ(t.sons.ok, 15);
       }},
      {"sem ok: so ele mudo", [](Json& v) { v["sons"].erase("ok"); },
       [](const TabelasAmarela& t) {
         // A missing key counts the same as a null, and both the first and the last field of the
         // record keep their numbers.
         EXPECT_FALSE(t.sons.ok);
         EXPECT_EQ(t.sons.erro, 1);
         EXPECT_EQ(t.sons.aranha_laser, 41);
       }},
      {"sons em lista curta", [](Json& v) { v["sons"] = analisado("[3, null, 5]"); },
       [](const TabelasAmarela& t) {
         // In list form the position picks the field: 3 goes to erro, null mutes ok, 5 goes to
         // passagem. Everything past the end of the list, cavar onwards, is mute and does not fall
         // back to the shipped number.
         EXPECT_EQ(t.sons.erro, 3);
         EXPECT_FALSE(t.sons.ok);
         EXPECT_EQ(t.sons.passagem, 5);
         EXPECT_FALSE(t.sons.cavar);
       }},
      {"sem quadros", [](Json& v) { v.erase("quadros"); },
       [](const TabelasAmarela& t) {
         EXPECT_EQ(t.quadros, (amarela::QuadrosAmarela{9100, 9101}));
       }},
      {"quadros so com morte", [](Json& v) { v["quadros"] = analisado(R"({"morte": 5})"); },
       [](const TabelasAmarela& t) {
         // Defaults work field by field: the given 5 is kept and the second frame still gets 9101.
         EXPECT_EQ(t.quadros, (amarela::QuadrosAmarela{5, 9101}));
       }},
      {"sem imagem_trofalaxia", [](Json& v) { v.erase("imagem_trofalaxia"); },
       [](const TabelasAmarela& t) { EXPECT_EQ(t.imagem_trofalaxia, 9110); }},
      {"sem aranha_comeu", [](Json& v) { v["mensagens"].erase("aranha_comeu"); },
       [](const TabelasAmarela& t) {
         EXPECT_EQ(t.mensagens.aranha_comeu, (std::array<std::uint16_t, 2>{10047, 10048}));
       }},
      {"animacao sem esperas",
       [](Json& v) {
         // Four optional fields are removed and one is put back as 7. The checks then show three
         // defaults beside one read value, so defaults are not applied to the record as a whole.
         for (const char* k :
              {"espera_quadro_ms", "espera_loucura_ms", "espera_ovo_ms", "morte_para_com_musica"})
           v["animacao"].erase(k);
         v["animacao"]["espera_ovo_ms"] = 7;
       },
       [](const TabelasAmarela& t) {
         EXPECT_EQ(t.animacao.espera_quadro_ms, 165);
         EXPECT_EQ(t.animacao.espera_loucura_ms, 110);
         EXPECT_EQ(t.animacao.espera_ovo_ms, 7);
         EXPECT_TRUE(t.animacao.morte_para_com_musica);
       }},
      {"regras em lista",
       [](Json& v) { v["regras"] = analisado("[200, 10, 50, 200, 5, 100, 9, 10, 99, 512, 10]"); },
       [](const TabelasAmarela& t) { EXPECT_EQ(t.regras, tabelas_da_distribuicao().regras); }},
      {"animacao em lista de oito",
       [](Json& v) { v["animacao"] = analisado("[false, 1, 2, 3, 4, 5, 6, 7]"); },
       [](const TabelasAmarela& t) {
         // Eight entries are just enough, as the four after them have defaults. With seven, the
         // reader reports a wrong length; ErrosDoLeitor has that case.
         EXPECT_EQ(t.animacao,
                   (amarela::AnimacaoAmarela{false, 1, 2, 3, 4, 5, 6, 7, 165, 110, 220, true}));
       }},
      {"faixa em lista",
       [](Json& v) { v["mensagens"]["faixa_doacao"] = analisado("[7, 255, 65534, true]"); },
       [](const TabelasAmarela& t) {
         // The list [7, 255, 65534, true] is read in JSON order, so 255 is indice and 65534 is
         // duracao. 255 is the largest value an 8-bit index can hold.
         EXPECT_EQ(
             t.mensagens.faixa_doacao,
             (MensagemFaixa{.lista = 7, .duracao = 65534, .indice = 255, .importante = true}));
       }},
      {"chaves nao declaradas",
       [](Json& v) {
         // Unknown keys are skipped both at the root and inside a nested record, whatever the type
         // of their value.
         v["_nota"] = analisado("[1, {}]");
         v["regras"]["outra"] = "x";
       },
       [](const TabelasAmarela& t) { EXPECT_EQ(t, tabelas_da_distribuicao()); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case starts from a new merged value. Because the assertion below leaves the test body,
    // a reading failure also ends the cases after it; SCOPED_TRACE names the one that failed.
    Json v = mesclado();
    c.mudar(v);
    auto t = TabelasAmarela::ler_json(v);
    ASSERT_TRUE(t.has_value()) << t.error();
    c.conferir(*t);
  }
}

TEST(Leitura, ErrosDoLeitor) {
  struct Caso {
    const char* nome;
    void (*mudar)(Json&);
    const char* mensagem;
  };
  // The messages have no file name in front because ler_json is called directly; that prefix is
  // added by the callers that know the source. Limits are tested one step outside the type, such
  // as 128 for i8, and 1.0 is refused for an integer although it has no fraction. An optional
  // field that is present must still have the right type, as with the text "15" in sons.ok.
  const Caso casos[] = {
      {"animacao sem janela_edicao_na_frente",
       [](Json& v) { v["animacao"].erase("janela_edicao_na_frente"); },
       "missing field `janela_edicao_na_frente`"},
      {"animacao em lista de sete",
       [](Json& v) { v["animacao"] = analisado("[true,1,2,3,4,5,6]"); },
       "invalid length 7, expected struct AnimacaoAmarela with 12 elements"},
      {"teto_alarme 300", [](Json& v) { v["regras"]["teto_alarme"] = 300; },
       "invalid value: integer `300`, expected u8"},
      {"desvios_busca de dois", [](Json& v) { v["desvios_busca"] = analisado("[1, 2]"); },
       "invalid length 2, expected an array of length 8"},
      {"fracao", [](Json& v) { v["regras"]["custo_ovo"] = 1.0; },
       "invalid type: floating point `1.0`, expected i16"},
      {"sem sons mas ok texto", [](Json& v) { v["sons"]["ok"] = "15"; },
       "invalid type: string \"15\", expected u16"},
      {"faixa com tres", [](Json& v) { v["mensagens"]["faixa_doacao"] = analisado("[1, 2, 3]"); },
       "invalid length 3, expected struct MensagemFaixa with 4 elements"},
      {"sem mensagens", [](Json& v) { v.erase("mensagens"); }, "missing field `mensagens`"},
      {"dx8 de um mod com cinco", [](Json& v) { v["dx8"] = analisado("[0, 1, 1, 1, 0]"); },
       "invalid length 5, expected an array of length 8"},
      {"dx8 fora de i8", [](Json& v) { v["dx8"][0] = 128; },
       "invalid value: integer `128`, expected i8"},
      {"lista na raiz curta", [](Json& v) { v = analisado("[[0,1,1,1,0,-1,-1,-1]]"); },
       "invalid length 1, expected struct TabelasAmarela with 16 elements"},
      {"texto na raiz", [](Json& v) { v = "x"; },
       "invalid type: string \"x\", expected struct TabelasAmarela"},
  };
  for (const auto& c : casos) {
    Json v = mesclado();
    // The last two cases replace the whole root, so mudar must receive the value by reference.
    c.mudar(v);
    EXPECT_EQ(ler(v), c.mensagem) << c.nome;
  }
}

TEST(Leitura, RaizEmListaDeCamposNaOrdem) {
  // Binding the returned value to a const reference keeps it alive until the end of the test.
  const auto& t = tabelas_da_distribuicao();
  const Json v = mesclado();
  Json lista = Json::array();
  // The order of these thirteen names is the order of the struct's fields, and a list has no names
  // to correct a mistake. The three fields left out of the sixteen are optional.
  for (const char* k :
       {"dx8", "dy8", "dx9", "dy9", "desvios_busca", "descarregar_grupo", "classe_luta",
        "matriz_luta", "borda_buraco", "regras", "animacao", "musicas", "mensagens"})
    lista.push_back(v[k]);
  auto r = TabelasAmarela::ler_json(lista);
  ASSERT_TRUE(r.has_value()) << r.error();
  TabelasAmarela sem_sons = t;
  // Of the omitted fields, only sons differs from the shipped tables, since a missing sons is all
  // mute. The defaults of imagem_trofalaxia and quadros equal the shipped values.
  sem_sons.sons = {};
  EXPECT_EQ(*r, sem_sons);
}

TEST(Leitura, NomesDosCampos) {
  namespace json = engine::json;
  // These counts appear in the length messages and set how long a list form can be, so a new field
  // in a record has to be matched here.
  EXPECT_EQ(json::numero_de_campos<TabelasAmarela>, 16u);
  EXPECT_EQ(json::numero_de_campos<amarela::ConstantesAmarela>, 11u);
  EXPECT_EQ(json::numero_de_campos<amarela::MusicasAmarela>, 11u);
  EXPECT_EQ(json::numero_de_campos<amarela::MensagensAmarela>, 18u);
  EXPECT_EQ(json::numero_de_campos<amarela::SonsAmarela>, 15u);
  EXPECT_EQ(json::numero_de_campos<amarela::AnimacaoAmarela>, 12u);
  // Positions count from zero: `quadros` is the last of 16 fields and gives 15. Names are
  // case-sensitive, and an unknown one gives no position.
  EXPECT_EQ(json::campo_de_nome<TabelasAmarela>("quadros"), 15u);
  EXPECT_EQ(json::campo_de_nome<amarela::SonsAmarela>("aranha_laser"), 14u);
  EXPECT_FALSE(json::campo_de_nome<TabelasAmarela>("Quadros"));
  EXPECT_FALSE(json::campo_de_nome<TabelasAmarela>("_comentario"));
}

// ---------------------------------------------------------------------------------------------
// Checks

TEST(Validacao, MensagensEOrdem) {
  // Here the tables are changed after reading, so values the JSON reader would accept reach the
  // checks directly.
  struct Caso {
    const char* nome;
    void (*mudar)(TabelasAmarela&);
    const char* mensagem;  // "" when the tables pass
  };
  // The messages contain a real minus sign (U+2212) and an en dash (U+2013), not the ASCII hyphen.
  // The comparison is exact, so the source of the checks has to use the same characters.
  const Caso casos[] = {
      {"distribuicao", [](TabelasAmarela&) {}, ""},
      {"dx8 2", [](TabelasAmarela& t) { t.dx8[3] = 2; },
       "amarela.json: dx8/dy8 (and dx9/dy9) must be in \u22121..1"},
      {"dy8 -2", [](TabelasAmarela& t) { t.dy8[0] = -2; },
       "amarela.json: dx8/dy8 (and dx9/dy9) must be in \u22121..1"},
      {"dx9 2 com dx8 e dy8 bons", [](TabelasAmarela& t) { t.dx9[8] = 2; },
       "amarela.json: dx8/dy8 (and dx9/dy9) must be in \u22121..1"},
      {"dy9 -2 antes de classe_luta",
       [](TabelasAmarela& t) {
         // Two tables are broken at once and only one message comes back, which fixes the order:
         // the direction steps are tested before classe_luta.
         t.dy9[0] = -2;
         t.classe_luta[0] = 9;
       },
       "amarela.json: dx8/dy8 (and dx9/dy9) must be in \u22121..1"},
      {"classe_luta 4 antes de descarregar_grupo",
       [](TabelasAmarela& t) {
         // The same method for the next pair: classe_luta is reported before descarregar_grupo.
         t.classe_luta[15] = 4;
         t.descarregar_grupo[0] = 16;
       },
       "amarela.json: classe_luta out of 0\u20133"},
      {"classe_luta 3", [](TabelasAmarela& t) { t.classe_luta[15] = 3; }, ""},
      {"descarregar_grupo 16", [](TabelasAmarela& t) { t.descarregar_grupo[7] = 16; },
       "amarela.json: descarregar_grupo out of 0\u201315"},
      {"descarregar_grupo 15", [](TabelasAmarela& t) { t.descarregar_grupo[7] = 15; }, ""},
      {"morte_variacoes 0", [](TabelasAmarela& t) { t.musicas.morte_variacoes = 0; },
       "amarela.json: morte_variacoes must be > 0"},
      {"outros valores nao testados",
       [](TabelasAmarela& t) {
         // Values far from the shipped ones pass because these tables have no range check. Code
         // that uses them cannot rely on validar_tabelas for their limits.
         t.desvios_busca = {100, -100, 9, -9, 0, 0, 0, 0};
         t.matriz_luta[0][0] = 255;
         t.borda_buraco[0] = 255;
         t.regras.raio_aranha = -1;
       },
       ""},
      // Checks beyond the four of the file's own rules.
      {"vida_maxima -1", [](TabelasAmarela& t) { t.regras.vida_maxima = -1; },
       "amarela.json: vida_maxima must be >= 0 (found -1)"},
      {"vida_maxima 0", [](TabelasAmarela& t) { t.regras.vida_maxima = 0; }, ""},
      {"quadros_luta -1", [](TabelasAmarela& t) { t.animacao.quadros_luta = -1; },
       "amarela.json: animacao.quadros_luta must be in 0..1000 (found -1)"},
      {"quadros_loucura_atras enorme",
       [](TabelasAmarela& t) { t.animacao.quadros_loucura_atras = 2147483647; },
       "amarela.json: animacao.quadros_loucura_atras must be in 0..1000 (found 2147483647)"},
      {"quadros 0 e 1000",
       [](TabelasAmarela& t) {
         // Both ends of 0..1000 are allowed, so code that uses these frame counts must cope with
         // zero.
         t.animacao.quadros_choque = 0;
         t.animacao.quadros_morte_frente_musica = 1000;
       },
       ""},
      {"morte_variacoes antes das verificacoes novas",
       [](TabelasAmarela& t) {
         // With both wrong, morte_variacoes wins, so the vida_maxima check runs after it.
         t.musicas.morte_variacoes = 0;
         t.regras.vida_maxima = -5;
       },
       "amarela.json: morte_variacoes must be > 0"},
  };
  for (const auto& c : casos) {
    TabelasAmarela t = tabelas_da_distribuicao();
    c.mudar(t);
    auto r = amarela::validar_tabelas(t);
    EXPECT_EQ(r ? "" : r.error(), c.mensagem) << c.nome;
  }
}

// ---------------------------------------------------------------------------------------------
// Loading through the hub

// An installation whose data folder holds the shipped comum.json and amarela.json.
struct ComDados {
  // Owns the temporary installation. A mod can be added through it after construction, as long as
  // that happens before carregar is called.
  fixture::Instalacao inst;

  explicit ComDados(bool com_amarela = true) {
    inst.dado("comum.json", ler_texto(pasta_data() / "comum.json"));
    if (com_amarela) inst.dado("amarela.json", ler_texto(pasta_data() / "amarela.json"));
  }

  engine::Resultado<TabelasAmarela> carregar() const {
    // The hub is opened anew on each call and lasts only for the call. A failure to open it is
    // returned as it is, so tests see hub errors and table errors through the same result.
    auto hub = inst.recursos();
    if (!hub) return engine::falha(std::move(hub.error()));
    return amarela::carregar_tabelas(*hub);
  }
};

TEST(Carregar, ArquivosDistribuidos) {
  ComDados d;
  auto t = d.carregar();
  ASSERT_TRUE(t.has_value()) << t.error();
  EXPECT_EQ(*t, tabelas_da_distribuicao());
}

TEST(Carregar, ModsSobreOsArquivos) {
  struct Caso {
    const char* nome;
    const char* arquivo;  // the mod's data file
    const char* texto;
    void (*mudar)(TabelasAmarela&);
    const char* avisos;
  };
  // The first case shows that objects are merged key by key: only vida_maxima becomes 150 and the
  // other rules stay. In the second, grupo_sem_carga from comum.json arrives in the field
  // descarregar_grupo, so the shared name and the field name differ.
  const Caso casos[] = {
      {"so vida_maxima", "amarela.json", R"({"regras": {"vida_maxima": 150}})",
       [](TabelasAmarela& t) { t.regras.vida_maxima = 150; }, ""},
      {"grupo_sem_carga do comum", "comum.json",
       R"({"grupo_sem_carga": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15]})",
       [](TabelasAmarela& t) {
         t.descarregar_grupo = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
       },
       ""},
      {"dx8 proprio", "amarela.json", R"({"dx8": [0, -1, -1, -1, 0, 1, 1, 1]})",
       [](TabelasAmarela& t) { t.dx8 = {0, -1, -1, -1, 0, 1, 1, 1}; },
       "\twarning: amarela.json has \"dx8\", which since mod API 0.20 lives in comum.json "
       "(\"dx8\"); the copy applies to this part only\n"},
      {"sons nulo", "amarela.json", R"({"sons": {"erro": null}})",
       [](TabelasAmarela& t) { t.sons.erro.reset(); }, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    ComDados d;
    d.inst.mod("m").dado(c.arquivo, c.texto);
    // The warning goes to stderr, so the capture starts just before loading. It is closed before
    // the assertion on t, because an early return with the capture still open would disturb the
    // next one.
    testing::internal::CaptureStderr();
    auto t = d.carregar();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.avisos);
    ASSERT_TRUE(t.has_value()) << t.error();
    // The expected tables are the shipped ones with one edit, so an unintended change in another
    // field also fails the case.
    TabelasAmarela esperado = tabelas_da_distribuicao();
    c.mudar(esperado);
    EXPECT_EQ(*t, esperado);
  }
}

TEST(Carregar, Erros) {
  struct Caso {
    const char* nome;
    const char* arquivo;  // the mod's data file
    const char* texto;
    const char* mensagem;
  };
  // Reader errors name the mods that took part, while errors from the checks carry only the file
  // name. The key `_substituir` replaces the object instead of merging into it, which is how a
  // shared table or a required field can vanish.
  const Caso casos[] = {
      {"desvios_busca de dois", "amarela.json", R"({"desvios_busca": [1, 2]})",
       "amarela.json (merged with the mods m): invalid length 2, expected an array of length 8"},
      {"dx9 do comum com 2", "comum.json", R"({"dx9": [0, 0, 1, 1, 1, 0, -1, -1, 2]})",
       "amarela.json: dx8/dy8 (and dx9/dy9) must be in \u22121..1"},
      {"morte_variacoes 0 com a descricao do mod", "amarela.json",
       R"({"musicas": {"morte_variacoes": 0}})", "amarela.json: morte_variacoes must be > 0"},
      {"comum vazio", "comum.json", R"({"_substituir": true})",
       "comum.json: missing table \"dx8\" (used by amarela.json)"},
      {"amarela em lista", "amarela.json", R"([1])", "amarela.json: expected a JSON object"},
      {"animacao sem janela", "amarela.json",
       R"({"animacao": {"_substituir": true, "quadros_luta": 1}})",
       "amarela.json (merged with the mods m): missing field `janela_edicao_na_frente`"},
  };
  for (const auto& c : casos) {
    ComDados d;
    d.inst.mod("m").dado(c.arquivo, c.texto);
    testing::internal::CaptureStderr();
    auto t = d.carregar();
    // The text is thrown away, but the call is needed to end the capture before the next case
    // starts one.
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(t.has_value()) << c.nome;
    EXPECT_EQ(t.error(), c.mensagem) << c.nome;
  }
}

TEST(Carregar, SemArquivoNaoUsaACopiaEmbutida) {
  // comum.json is present, so the only thing lacking is amarela.json. The embedded copy must not
  // hide that, and only the end of the message is compared.
  ComDados d(false);
  auto t = d.carregar();
  ASSERT_FALSE(t.has_value());
  EXPECT_TRUE(t.error().ends_with("amarela.json: data file not found")) << t.error();
}

// ---------------------------------------------------------------------------------------------
// Strip messages

TEST(MensagemFaixa, FormasEErros) {
  struct Caso {
    const char* texto;
    const char* mensagem;  // "ok" when it reads as 1010, 11, 120, false
  };
  // Keys may come in any order and extra keys are ignored, but a list must have exactly four
  // entries. Too short and too long give different messages. The number 0 is not taken as false.
  const Caso casos[] = {
      {R"({"lista": 1010, "indice": 11, "duracao": 120, "importante": false})", "ok"},
      {"[1010, 11, 120, false]", "ok"},
      {R"({"importante": false, "duracao": 120, "indice": 11, "lista": 1010, "x": 1})", "ok"},
      {"[1010, 11, 120]", "invalid length 3, expected struct MensagemFaixa with 4 elements"},
      {"[1010, 11, 120, false, 1]", "invalid length 5, expected fewer elements in array"},
      {R"({"lista": 70000, "indice": 11, "duracao": 120, "importante": false})",
       "invalid value: integer `70000`, expected u16"},
      {R"({"lista": 1, "indice": 256, "duracao": 120, "importante": false})",
       "invalid value: integer `256`, expected u8"},
      {R"({"lista": 1, "indice": 1, "duracao": 120, "importante": 0})",
       "invalid type: integer `0`, expected a boolean"},
      {R"({"lista": 1, "indice": 1, "duracao": 120})", "missing field `importante`"},
      {"7", "invalid type: integer `7`, expected struct MensagemFaixa"},
  };
  for (const auto& c : casos) {
    auto m = MensagemFaixa::ler_json(analisado(c.texto));
    // Both sides are compared as text through string_view; comparing the const char pointer with a
    // literal would compare addresses.
    if (std::string_view(c.mensagem) == "ok") {
      ASSERT_TRUE(m.has_value()) << c.texto << ": " << m.error();
      EXPECT_EQ(*m,
                (MensagemFaixa{.lista = 1010, .duracao = 120, .indice = 11, .importante = false}));
    } else {
      ASSERT_FALSE(m.has_value()) << c.texto;
      EXPECT_EQ(m.error(), c.mensagem) << c.texto;
    }
  }
}

TEST(MensagemFaixa, EventoDeTipo11) {
  // 65534 would not fit in 8 bits and differs from 200, so swapped or narrowed duracao and indice
  // would show in the comparison below.
  const MensagemFaixa m{.lista = 1010, .duracao = 65534, .indice = 200, .importante = true};
  const auto e = engine::rules::mensagem_faixa::evento(m);
  EXPECT_TRUE(e.de_tipo(estado::TipoEvento::mensagem_faixa));
  EXPECT_EQ(e, estado::Evento::mensagem_faixa(1010, 65534, 200, true));
}

}  // namespace
