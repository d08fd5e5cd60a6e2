// New games' yard start values, the tutorial's generation and tutorial_arquivo.json.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "core/partida/novo.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/passos.hpp"
#include "fixture/senos.hpp"
#include "recursos/recursos.hpp"
#include "rules/estado/estado.hpp"
#include "rules/geracao/geracao.hpp"
#include "rules/quintal/licoes.hpp"
#include "rules/regras.hpp"
#include "rules/simulacao.hpp"
#include "tutorial_arquivo.hpp"

namespace {

namespace c = engine::core::carregar;
namespace es = engine::rules::estado;
namespace ta = engine::tutorial_arquivo;
using engine::json::Json;
using ta::ConfigTutorialArquivo;

// Throws instead of using an ASSERT macro, because those macros need a function that returns void.
// GoogleTest reports the exception as a failure of the calling test, so callers can use the tables
// without a check.
engine::rules::geracao::TabelasGeracao tabelas_geracao() {
  auto t = engine::rules::geracao::tabelas_embutidas(fixture::bytes_senos());
  if (!t) throw std::logic_error(t.error());
  return *t;
}

const engine::rules::simulacao::ConfigSimulacao& simulacao() {
  return engine::rules::simulacao::ConfigSimulacao::padrao();
}

// The yard fields a new game takes from the yard tables, in their declared order.
template <class E, class F>
void campos_iniciais(E& e, F&& f) {
  // The visiting order is part of the contract: confere_quintal expects 101 for the first field,
  // 102 for the second and so on up to 111 for YardCycle. It has to match the order in which
  // quintal_de_teste fills the table. E is a template parameter, so the same list serves to read a
  // const state and to overwrite a mutable one.
  f("BoyX", e.menino.BoyX);
  f("BoyY", e.menino.BoyY);
  f("BoyDir", e.menino.BoyDir);
  f("BoyTurnCnt", e.menino.BoyTurnCnt);
  f("BoyWait", e.menino.BoyWait);
  f("DogX", e.animais.DogX);
  f("DogY", e.animais.DogY);
  f("DogTurnCnt", e.animais.DogTurnCnt);
  f("BirdFrame", e.animais.BirdFrame);
  f("BoyMsgOffset", e.menino.BoyMsgOffset);
  f("YardCycle", e.YardCycle);
}

// The yard fields every new game clears.
template <class E, class F>
void campos_limpos(E& e, F&& f) {
  // Order is free here, since the visitors give or expect one value for all of these fields. The
  // name is passed along only to label a failed check.
  f("RainOn", e.RainOn);
  f("SwarmDelayB", e.colonia_preta.SwarmDelay);
  f("SwarmDelayR", e.colonia_vermelha.SwarmDelay);
  f("BoyMsgCnt", e.menino.BoyMsgCnt);
  f("BoyFrame", e.menino.BoyFrame);
  f("BoyHere", e.menino.BoyHere);
  f("BoyMessOn", e.menino.BoyMessOn);
  f("BoyPx", e.menino.BoyPx);
  f("BoyPy", e.menino.BoyPy);
  f("BoyStandCnt", e.menino.BoyStandCnt);
  f("BoyIsMowing", e.menino.BoyIsMowing);
  f("MowX", e.menino.MowX);
  f("MowY", e.menino.MowY);
  f("FootHere", e.menino.FootHere);
  f("FootX", e.menino.FootX);
  f("FootY", e.menino.FootY);
  f("FootTog", e.menino.FootTog);
  f("NodeCnt", e.menino.NodeCnt);
  f("NodeNum", e.menino.NodeNum);
  f("BirdDelay", e.animais.BirdDelay);
  f("CatDelay", e.animais.CatDelay);
  f("BirdOn", e.animais.BirdOn);
  f("CatCycle", e.animais.CatCycle);
  f("CatFrame", e.animais.CatFrame);
  f("CatOn", e.animais.CatOn);
  f("DogDir", e.animais.DogDir);
  f("DogFrame", e.animais.DogFrame);
}

// Start values 101..111, in declared order.
c::TabelasQuintal quintal_de_teste() {
  // Each field gets a number of its own, so two swapped fields show up as well as a missing one.
  // menino_x is 101, cachorro_x is 106, passaro_quadro is 109 and ciclo_quintal is 111. None of
  // the values is 0, 7 or 9, the other values that these tests put in yard fields or expect there.
  c::TabelasQuintal q;
  auto& v = q.valores_iniciais;
  std::int16_t n = 101;
  for (std::int16_t* campo :
       {&v.menino_x, &v.menino_y, &v.menino_dir, &v.menino_giro, &v.menino_espera, &v.cachorro_x,
        &v.cachorro_y, &v.cachorro_giro, &v.passaro_quadro, &v.menino_msg, &v.ciclo_quintal})
    *campo = n++;
  return q;
}

// Checks a state made with the tables of quintal_de_teste, and with no others, because the
// expected numbers are written in here. The caso text goes into each failure message, since
// several tests and loops share this function.
void confere_quintal(const es::Estado& e, const std::string& caso) {
  SCOPED_TRACE(caso);
  // The counter advances inside the comparison, once for each visited field. A field added in the
  // middle of campos_iniciais therefore shifts what all later ones are compared with.
  std::int64_t esperado = 101;
  campos_iniciais(
      e, [&](const char* nome, const auto& campo) { EXPECT_EQ(campo, esperado++) << nome; });
  campos_limpos(e, [](const char* nome, const auto& campo) { EXPECT_EQ(campo, 0) << nome; });
  EXPECT_EQ(e.ultimo_total_vermelhas, std::optional<std::int16_t>(1));
}

// A running game whose yard fields all differ from a new game's.
es::Estado atual_sujo(const engine::rules::geracao::TabelasGeracao& tg,
                      const c::TabelasQuintal& q) {
  // Starts from a valid generated game and then spoils only the yard. The marks 7 and 9 lie
  // outside 101..111 and are not 0, so any yard value that leaks into a new game fails in
  // confere_quintal.
  auto e = c::novo_jogo_semente(2, 4321, tg, simulacao(), q);
  if (!e) throw std::logic_error(e.error());
  campos_iniciais(*e, [](const char*, auto& campo) { campo = 7; });
  campos_limpos(*e, [](const char*, auto& campo) { campo = 9; });
  // A new game holds 1 here, so an empty optional is the state that differs from it.
  e->ultimo_total_vermelhas.reset();
  return *e;
}

// Sets only the values the tests compare with, and leaves title and patches at their defaults. The
// patch test fills in its own patches.
ConfigTutorialArquivo tutorial_de_teste() {
  ConfigTutorialArquivo t;
  t.nome = "TUT.MYK";
  t.velocidade = 3;
  t.aviso_saude = 44;
  return t;
}

// Index 1 counts the ants whose T has bit 0x80 set and index 0 the rest: T 0x85 goes to 1, T 0x05
// to 0. Only the first ListIndexA entries of ListA are counted.
std::array<std::int32_t, 2> formigas_no_quintal(const es::Estado& e) {
  std::array<std::int32_t, 2> n{};
  for (std::int32_t i = 0; i < e.ListIndexA; ++i) ++n[(e.ListA[i].T & 0x80) != 0 ? 1 : 0];
  return n;
}

// ---------------------------------------------------------------------------------------------
// The yard's start values

TEST(NovoJogo, QuintalComecaDosValoresIniciaisTambemMantendoOJogo) {
  const auto tg = tabelas_geracao();
  const auto q = quintal_de_teste();
  // ASSERT_TRUE stops the test before *e is read, because dereferencing a failed result is not
  // allowed. The same guard stands before each use below.
  for (std::int16_t tipo = 1; tipo <= 3; ++tipo) {
    auto e = c::novo_jogo_semente(tipo, 77, tg, simulacao(), q);
    ASSERT_TRUE(e) << e.error();
    confere_quintal(*e, "semente, tipo " + std::to_string(tipo));
  }
  // Nothing of the running game's yard reaches the new one, whatever it carries over.
  const es::Estado atual = atual_sujo(tg, q);
  // Type 0 is included here, unlike in the loop over seeds. It is the type that a tutorial state
  // carries, and keeping the running game has to accept it too.
  for (std::int16_t tipo = 0; tipo <= 3; ++tipo) {
    auto e = c::novo_jogo_mantendo(tipo, atual, tg, simulacao(), q, 25, 19);
    ASSERT_TRUE(e) << e.error();
    confere_quintal(*e, "mantendo, tipo " + std::to_string(tipo));
  }
  // Passos without a callback is enough here, since only the resulting yard is checked. The test
  // below looks at the calls themselves.
  fixture::Passos passos;
  auto t = c::gerar_tutorial(atual, tg, simulacao(), q, tutorial_de_teste(), passos, 25, 19);
  ASSERT_TRUE(t) << t.error();
  confere_quintal(*t, "tutorial");
}

// ---------------------------------------------------------------------------------------------
// The tutorial

TEST(Tutorial, MundoRapidoFormigasPatchesEValores) {
  const auto tg = tabelas_geracao();
  const auto q = quintal_de_teste();
  // The running game gets values that tell carrying over from resetting. GamePaused 1 and
  // StrategicMode 2 have to survive, while TutLesson 5, TutGiven 3 and CurExpTool 4 have to become
  // 1, 0 and 0.
  es::Estado atual = atual_sujo(tg, q);
  atual.GamePaused = 1;
  atual.colonia_preta.StrategicMode = 2;
  atual.tutorial.TutLesson = 5;
  atual.tutorial.TutGiven = 3;
  atual.CurExpTool = 4;

  // The quick world of the running game's RRand word and SRand1 0, as it stands before the ants.
  std::uint32_t rrand = atual.semente_rrand;
  // gerar_mundo takes both words by reference and leaves them advanced. They are therefore local
  // copies, and estado_do_mundo is given the words as they stand after generation, not the
  // starting ones.
  std::uint16_t srand = 0;
  auto mundo = engine::rules::geracao::gerar_mundo(1, rrand, srand, tg);
  ASSERT_TRUE(mundo) << mundo.error();
  auto base = c::estado_do_mundo(*mundo, srand, rrand, simulacao(), q);
  ASSERT_TRUE(base) << base.error();

  // The advice step runs once, on the world with its new ants.
  std::vector<std::array<std::int32_t, 2>> ao_aconselhar;
  // Records the ant counts at each call in a vector, so a second advice step would show as a
  // second element instead of overwriting the first.
  fixture::Passos passos([&](fixture::Passos&, const fixture::ChamadaPasso&, es::Estado& e) {
    ao_aconselhar.push_back(formigas_no_quintal(e));
  });
  ConfigTutorialArquivo tutorial = tutorial_de_teste();
  // Each patch is x, y, black and red, and its place in YMapPop is x × 16 + y. These four are 12 ×
  // 16 + 0 = 192, then 0, 11 × 16 + 15 = 191 and 2 × 16 + 3 = 35.
  tutorial.patches = {{12, 0, 5, 5}, {0, 0, 9, 1}, {11, 15, 7, 8}, {2, 3, 1, 0}};
  auto t = c::gerar_tutorial(atual, tg, simulacao(), q, tutorial, passos, 25, 19);
  ASSERT_TRUE(t) << t.error();
  EXPECT_EQ(passos.chamadas, (std::vector<std::string>{"conselhos"}));

  // The surface map has to equal the plain generated one: adding ants and setting patch
  // populations leaves its cells alone.
  EXPECT_EQ(t->MapA, base->MapA);
  const auto antes = formigas_no_quintal(*base);
  const auto depois = formigas_no_quintal(*t);
  // Compared as differences, because the generated world may already hold ants of its own. The
  // tutorial adds 32 on each side of the 0x80 bit.
  EXPECT_EQ(depois[0] - antes[0], 32);
  EXPECT_EQ(depois[1] - antes[1], 32);
  // The counts seen by the advice step equal the final ones, so the ants are in place before it
  // runs and none is added or removed afterwards.
  EXPECT_EQ(ao_aconselhar, (std::vector<std::array<std::int32_t, 2>>{depois}));

  // Patch 192 is past the yard and skipped; 191 is its last patch; each value kept in a byte.
  auto pretas = base->colonia_preta.YMapPop;
  auto vermelhas = base->colonia_vermelha.YMapPop;
  pretas[0] = 32;  // 9 × 32 = 288
  vermelhas[0] = 32;
  // 7 × 32 = 224 still fits in a byte, while the red 8 × 32 = 256 wraps round to 0.
  pretas[191] = 224;
  vermelhas[191] = 0;  // 8 × 32 = 256
  pretas[2 * 16 + 3] = 32;
  vermelhas[2 * 16 + 3] = 0;
  // Comparing whole arrays also shows that every patch not named in the file keeps its generated
  // population, and that the skipped one wrote nowhere.
  EXPECT_EQ(t->colonia_preta.YMapPop, pretas);
  EXPECT_EQ(t->colonia_vermelha.YMapPop, vermelhas);

  // The lessons key the tutorial on type 0.
  EXPECT_EQ(t->CurGameType, 0);
  EXPECT_EQ(t->tutorial.TutLesson, 1);
  EXPECT_EQ(t->tutorial.TutGiven, 0);
  // The speed and the health warning come from tutorial_de_teste, not from the running game.
  EXPECT_EQ(t->GameSpeed, 3);
  EXPECT_EQ(t->BlkWarnHealth, 44);
  EXPECT_EQ(t->CurExpTool, 0);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(t->colonia(k).SwarmCnt, 0);
    EXPECT_EQ(t->colonia(k).QueenStorage, 0);
  }
  // Carried over from the running game.
  EXPECT_EQ(t->GamePaused, 1);
  EXPECT_EQ(t->colonia_preta.StrategicMode, 2);
  // The goal column is set to the new position of the yellow ant, so she does not set off towards
  // a target from the old world.
  EXPECT_EQ(t->amarela.MeGoalX, t->amarela.MeLocX);

  // The 25 × 19 view on the yellow ant, its origin kept inside the plane.
  const auto& am = t->amarela;
  // Planes 0 and 1 are 128 cells wide and the others 64. All are 64 high.
  const std::int32_t largura = am.MePlane < 2 ? 128 : 64;
  EXPECT_EQ(t->vista_mapa.MapPlane, am.MePlane);
  EXPECT_EQ(t->vista_mapa.MapMode, am.MePlane);
  // The ant sits in the middle cell, 25 / 2 = 12 columns from the left edge, unless the plane ends
  // first. On a 128-wide plane MeLocX 5 gives -7, kept at 0, and MeLocX 125 gives 113, kept at 128
  // - 25 = 103.
  EXPECT_EQ(t->vista_mapa.MapPnt.x, std::clamp(am.MeLocX - 12, 0, largura - 25));
  // Likewise 19 / 2 = 9 rows from the top, with 64 - 19 = 45 as the last origin: MeLocY 60 gives
  // 51 and becomes 45.
  EXPECT_EQ(t->vista_mapa.MapPnt.y, std::clamp(am.MeLocY - 9, 0, 64 - 19));
}

TEST(Tutorial, ArquivoDistribuidoMesmaEntradaMesmoEstado) {
  auto a = fixture::jogo_tutorial(5);
  ASSERT_TRUE(a) << a.error();
  auto b = fixture::jogo_tutorial(5);
  ASSERT_TRUE(b) << b.error();
  const auto& e = a->jogo.estado;
  EXPECT_EQ(e.CurGameType, 0);
  EXPECT_EQ(e.GameSpeed, a->tutorial.velocidade);
  EXPECT_EQ(e.BlkWarnHealth, a->tutorial.aviso_saude);
  // Needed before front(), which is undefined on an empty list. The shipped file therefore has to
  // name at least one patch.
  ASSERT_FALSE(a->tutorial.patches.empty());
  const auto& [x, y, preta, vermelha] = a->tutorial.patches.front();
  // The cast repeats the byte wrap of the population, so a value of 9 would be expected as 288 -
  // 256 = 32. The check holds only while the first patch lies inside the yard, x below 12, and no
  // later entry sets the same patch to another value.
  EXPECT_EQ(e.colonia_preta.YMapPop[x * 16 + y], static_cast<std::uint8_t>(preta * 32));
  EXPECT_EQ(e.colonia_vermelha.YMapPop[x * 16 + y], static_cast<std::uint8_t>(vermelha * 32));

  // The two games are compared as save images, which covers every saved field at once without
  // listing them.
  auto imagem_a = a->jogo.estado.gravar_save(a->jogo.layout);
  ASSERT_TRUE(imagem_a) << imagem_a.error();
  auto imagem_b = b->jogo.estado.gravar_save(b->jogo.layout);
  ASSERT_TRUE(imagem_b) << imagem_b.error();
  EXPECT_TRUE(std::ranges::equal(imagem_a->bytes(), imagem_b->bytes()));
  // Another running game gives another tutorial.
  auto outro = fixture::jogo_tutorial(6);
  ASSERT_TRUE(outro) << outro.error();
  EXPECT_NE(outro->jogo.estado.MapA, e.MapA);
}

TEST(Tutorial, PrimeiraVezDoConselhoDaALicao1) {
  auto j = fixture::jogo_tutorial(3);
  ASSERT_TRUE(j) << j.error();
  auto& regras = j->jogo.regras;
  es::Estado& e = j->jogo.estado;
  // The expected text is looked up in the rules the game itself runs with, so editing the wording
  // or number of lesson 1 in the data does not break this test.
  const auto* licao =
      engine::rules::quintal::procurar_licao(regras.quintal_tabelas.conselhos.licoes, 1);
  ASSERT_NE(licao, nullptr);
  ASSERT_EQ(e.tutorial.TutGiven, 0);
  // The advice step acts on every eighth call: tick until it first gives a lesson.
  for (int t = 0; t < 64 && e.tutorial.TutGiven == 0; ++t) {
    // Clearing before each tick leaves only the events of the last one, the tick that raised
    // TutGiven. The message found below therefore belongs to the lesson.
    e.eventos.clear();
    engine::rules::regras::tick(regras, e);
  }
  ASSERT_EQ(e.tutorial.TutGiven, 1);
  EXPECT_EQ(e.tutorial.TutLesson, 1);
  // Evento::mensagem(0) is built only to read the type code of a message. Its text number 0 plays
  // no part in the search.
  const auto dada = std::ranges::find_if(
      e.eventos, [](const es::Evento& v) { return v.tipo == es::Evento::mensagem(0).tipo; });
  ASSERT_NE(dada, e.eventos.end());
  EXPECT_EQ(dada->valor1, licao->texto);
}

// ---------------------------------------------------------------------------------------------
// tutorial_arquivo.json

TEST(TutorialArquivo, FormasEErros) {
  // The braces follow the field order nome, titulo, patches, velocidade, aviso_saude, which is
  // also the order the JSON list form has to use.
  const ConfigTutorialArquivo esperado{"TUT.MYK", "Lições", {{1, 2, 3, 4}, {255, 0, 0, 7}}, -2, 30};
  struct Caso {
    const char* json;
    // Empty means that the text has to parse into esperado. Otherwise it is the whole error
    // message, compared exactly.
    std::optional<std::string> erro;
  };
  // The first case also carries an unknown key, which is ignored. The limits tried are those of
  // the field types: 255 is accepted as a patch value and 256 is not, and 40000 is above the 32767
  // of an i16. The list form may not leave out its last field, unlike some lists in partida.json.
  const Caso casos[] = {
      {R"({"nome": "TUT.MYK", "titulo": "Lições", "patches": [[1, 2, 3, 4], [255, 0, 0, 7]],
           "velocidade": -2, "aviso_saude": 30, "outra": [1]})",
       std::nullopt},
      {R"(["TUT.MYK", "Lições", [[1, 2, 3, 4], [255, 0, 0, 7]], -2, 30])", std::nullopt},
      {R"({"nome": "TUT.MYK", "titulo": "Lições", "patches": [], "velocidade": 1})",
       "missing field `aviso_saude`"},
      {R"(["TUT.MYK", "Lições", [], 1])",
       "invalid length 4, expected struct ConfigTutorialArquivo with 5 elements"},
      {R"({"nome": "T", "titulo": "", "patches": [[1, 2, 256, 0]], "velocidade": 1,
           "aviso_saude": 0})",
       "invalid value: integer `256`, expected u8"},
      {R"({"nome": "T", "titulo": "", "patches": [[1, 2, 3]], "velocidade": 1,
           "aviso_saude": 0})",
       "invalid length 3, expected an array of length 4"},
      {R"({"nome": "T", "titulo": "", "patches": [], "velocidade": 40000, "aviso_saude": 0})",
       "invalid value: integer `40000`, expected i16"},
      {"7", "invalid type: integer `7`, expected struct ConfigTutorialArquivo"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.json);
    auto t = ConfigTutorialArquivo::ler_json(Json::parse(caso.json));
    if (caso.erro) {
      ASSERT_FALSE(t);
      EXPECT_EQ(t.error(), *caso.erro);
    } else {
      ASSERT_TRUE(t) << t.error();
      EXPECT_EQ(*t, esperado);
    }
  }
}

TEST(TutorialArquivo, CarregadoPeloHubComOCaminhoNoErro) {
  fixture::Instalacao inst;
  // Only nome is present, so the error has to name titulo, the first missing field in declared
  // order.
  inst.dado("tutorial_arquivo.json", R"({"nome": "T"})");
  auto hub = inst.recursos();
  ASSERT_TRUE(hub) << hub.error();
  auto t = ta::carregar_config(*hub, ta::ARQUIVO_TUTORIAL);
  ASSERT_FALSE(t);
  // The loader puts the full path of the data file before the parser's message, which a direct
  // ler_json call does not do.
  EXPECT_EQ(t.error(),
            (inst.pasta_dados() / ta::ARQUIVO_TUTORIAL).string() + ": missing field `titulo`");

  // The file in the source tree has to load through the same fixture, with a name that is not
  // empty.
  auto distribuido = fixture::jogo_tutorial(1);
  ASSERT_TRUE(distribuido) << distribuido.error();
  EXPECT_FALSE(distribuido->tutorial.nome.empty());
}

}  // namespace
