// The straight-line step of a following view and its limits, and the spider's figure tables.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "recursos/recursos.hpp"
#include "rules/desenho.hpp"
#include "rules/desenho_aranha.hpp"

namespace {

namespace desenho = engine::rules::desenho;
using engine::json::Json;

// Parses JSON text for the tests. ASSERT cannot be used in a function that returns a value, so a
// parse error is recorded with EXPECT and a default Json is returned, which avoids dereferencing
// the empty result.
Json analisado(std::string_view texto) {
  auto v = engine::json::analisar(texto);
  EXPECT_TRUE(v.has_value()) << v.error();
  return v ? *v : Json();
}

// The view heads for the target minus half its size: target (70, 40) with a 20 by 10 view means
// (60, 35). The longer axis goes the whole way and the shorter one moves by the carries of a
// 16-bit fraction. Limits come last: the plane's size minus the view's, at least 0, with 128
// columns on the yard, 64 in a nest and 64 rows in both.
TEST(PassoEmLinha, LinhaRetaELimitesDoPlano) {
  struct Caso {
    std::int16_t x, y;
    std::int32_t alvo_x, alvo_y, plano, largura, altura;
    desenho::Origem esperada;
  };
  // The fraction is cut to a whole number: 35 × 65536 / 60 is 38229.33, kept as 38229, so 60
  // additions fall just short of the 35th carry. In the yard case from column 90 the goal is (111,
  // 8), and the 7 rows are counted over all 21 columns before the column is cut to 96.
  const Caso casos[] = {
      // 34 carries in 60 additions of 38229, inside the limits 108 and 54.
      {0, 0, 70, 40, 1, 20, 10, {60, 34}},
      // Distances 7 and 3: the minor axis moves only 2.
      {0, 0, 7, 3, 0, 0, 0, {7, 2}},
      // Already centred: unchanged.
      {10, 5, 20, 10, 1, 20, 10, {10, 5}},
      // Negative coordinates become 0.
      {0, 0, 2, 2, 1, 20, 10, {0, 0}},
      // Beyond the limit: 128 - 32 on the yard.
      {90, 0, 127, 16, 1, 32, 16, {96, 7}},
      // A nest's columns end at 64 - largura; the same move on the yard is not cut.
      {0, 0, 60, 10, 2, 10, 10, {54, 4}},
      {0, 0, 60, 10, 1, 10, 10, {55, 4}},
      // A view wider than its plane stays at 0.
      {5, 0, 40, 20, 3, 70, 10, {0, 15}},
      // A view taller than 64 rows likewise (5 columns in 55 rows carry only 4 times).
      {0, 5, 10, 100, 1, 10, 80, {4, 0}},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(desenho::passo_em_linha(c.x, c.y, c.alvo_x, c.alvo_y, c.plano, c.largura, c.altura),
              c.esperada)
        << "from (" << c.x << ", " << c.y << ") to (" << c.alvo_x << ", " << c.alvo_y << ") plane "
        << c.plano;
  }
}

// The one carry count that every following view uses: the minor axis moves by the carries, the
// signs follow each axis, a tie moves both axes the whole way.
TEST(PassoEmLinha, DesvioEmLinha) {
  struct Caso {
    std::int64_t dx, dy;
    desenho::Desvio esperado;
  };
  // 3 × 65536 / 7 is 28086.86, cut to 28086, and seven additions carry twice. For 1 against
  // 1'000'000'000 the fraction is 0, so the short axis does not move at all.
  const Caso casos[] = {
      {7, 3, {7, 2}}, {-7, -3, {-7, -2}}, {3, -7, {2, -7}}, {-5, 5, {-5, 5}},
      {0, 0, {0, 0}}, {60, 35, {60, 34}}, {0, -9, {0, -9}}, {1'000'000'000, 1, {1'000'000'000, 0}},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(desenho::desvio_em_linha(c.dx, c.dy), c.esperado) << c.dx << ", " << c.dy;
}

// ---------------------------------------------------------------------------------------------
// The spider's figure tables

engine::Resultado<desenho::TabelasDesenhoAranha> carregar_aranha(const Json* texto) {
  // Each call makes its own installation, so no data file remains from an earlier case. A null
  // texto leaves the file out, which is how the missing-file message is reached.
  fixture::Instalacao inst;
  if (texto) inst.dado("desenho_aranha.json", texto->dump());
  auto hub = inst.recursos();
  // A failure to open the resources comes back through the same result type, so the calling test
  // can print its text like a loading error.
  if (!hub) return engine::falha(std::move(hub.error()));
  return desenho::carregar_tabelas_aranha(*hub);
}

// Checks the distributed figures by range and not value by value, so the drawing can be adjusted
// within those bounds without changing the test.
TEST(DesenhoAranha, ArquivoDistribuido) {
  const Json v = analisado(fixture::dado_distribuido("desenho_aranha.json"));
  auto t = carregar_aranha(&v);
  // Has to stop the test on an error, because the loops below dereference t.
  ASSERT_TRUE(t.has_value()) << t.error();
  // A spider of about 16 to 24 pixels: every leg and palp point within 12 of its centre.
  for (const desenho::Pernas* p : {&t->pernas_reto, &t->pernas_diagonal})
    for (std::size_t k = 0; k < 4; ++k)
      for (std::size_t f = 0; f < 8; ++f)
        for (const std::int8_t c :
             {p->joelho_x[k][f], p->joelho_y[k][f], p->pe_x[k][f], p->pe_y[k][f]})
          EXPECT_LE(std::abs(c), 12);
  // Two identical tables would both pass the range check; this catches one set of legs repeated in
  // place of the other.
  EXPECT_NE(t->pernas_reto, t->pernas_diagonal);

  auto ausente = carregar_aranha(nullptr);
  ASSERT_FALSE(ausente.has_value());
  // Just the end of the message is compared, so whatever precedes the file name does not matter.
  EXPECT_TRUE(ausente.error().ends_with("desenho_aranha.json: data file not found"))
      << ausente.error();
}

// Both forms of the three records read alike; lengths, kinds and missing keys are refused.
TEST(DesenhoAranha, LeitoresNasDuasFormas) {
  // The key _comentario is not a field of Pernas and is ignored. The last pe_y value, -128, is the
  // lowest an i8 can hold.
  const Json pernas_obj = analisado(R"({"_comentario": 0, "inicio_x": [3, 4, 4, 3],
    "inicio_y": [-3, -1, 1, 3],
    "joelho_x": [[6,6,6,6,6,6,6,6],[7,7,7,7,7,7,7,7],[7,7,7,7,7,7,7,7],[6,6,6,6,6,6,6,6]],
    "joelho_y": [[-6,-5,-5,-5,-6,-7,-7,-7],[-2,-3,-3,-3,-2,-1,-1,-1],[2,3,3,3,2,1,1,1],
                 [6,5,5,5,6,7,7,7]],
    "pe_x": [[8,8,8,8,8,8,8,8],[10,10,10,10,10,10,10,10],[10,10,10,10,10,10,10,10],
             [8,8,8,8,8,8,8,8]],
    "pe_y": [[-10,-9,-8,-9,-10,-11,-12,-11],[-4,-5,-6,-5,-4,-3,-2,-3],[4,5,6,5,4,3,2,3],
             [10,9,8,9,10,11,12,-128]]})");
  // The list form has no keys, so this order is the field order the reader expects. Swapping
  // inicio_x and inicio_y would raise no length error, just fill the wrong fields.
  Json pernas_lista = Json::array();
  for (const char* k : {"inicio_x", "inicio_y", "joelho_x", "joelho_y", "pe_x", "pe_y"})
    pernas_lista.push_back(pernas_obj[k]);
  auto po = desenho::Pernas::ler_json(pernas_obj);
  auto pl = desenho::Pernas::ler_json(pernas_lista);
  ASSERT_TRUE(po.has_value()) << po.error();
  ASSERT_TRUE(pl.has_value()) << pl.error();
  EXPECT_EQ(*po, *pl);
  EXPECT_EQ(po->pe_y[3][7], -128);
  EXPECT_EQ(po->joelho_y[0][5], -7);

  const Json palpos_obj = analisado(R"({"inicio": [1, -5], "joelho_x": [2, 2, 3, 2],
    "joelho_y": [-7, -8, -7, -6], "ponta_x": [1, 2, 2, 1], "ponta_y": [-9, -10, -9, 127]})");
  auto ao = desenho::Palpos::ler_json(palpos_obj);
  auto al = desenho::Palpos::ler_json(
      analisado(R"([[1, -5], [2, 2, 3, 2], [-7, -8, -7, -6], [1, 2, 2, 1], [-9, -10, -9, 127]])"));
  ASSERT_TRUE(ao.has_value()) << ao.error();
  ASSERT_TRUE(al.has_value()) << al.error();
  EXPECT_EQ(*ao, *al);
  // 127 is the top of the i8 range, the counterpart of the -128 read in pe_y.
  EXPECT_EQ(ao->ponta_y[3], 127);

  // pernas_reto is given as an object and pernas_diagonal as a list, so one table shows that
  // nested records choose their form independently of the outer one. The 255 is the highest colour
  // accepted.
  Json tabela_obj = {{"sprite_corpo", 65535},
                     {"sprite_agonia", 9220},
                     {"cor_transparente", 255},
                     {"cor_pernas", 0},
                     {"cor_palpos", 8},
                     {"cor_palpos_jogador", 12},
                     {"corpo_x", {-6, -7, -6, -7, -6, -7, -6, -7}},
                     {"corpo_y", {-6, -7, -6, -7, -6, -7, -6, -5}},
                     {"agonia_x", {-8, -8, -8, -8}},
                     {"agonia_y", {-8, -8, -7, -6}},
                     {"pernas_reto", pernas_obj},
                     {"pernas_diagonal", pernas_lista},
                     {"palpos_reto", palpos_obj},
                     {"palpos_diagonal", palpos_obj}};
  // The same fourteen fields without their names; position alone identifies them.
  Json tabela_lista = Json::array();
  for (const char* k :
       {"sprite_corpo", "sprite_agonia", "cor_transparente", "cor_pernas", "cor_palpos",
        "cor_palpos_jogador", "corpo_x", "corpo_y", "agonia_x", "agonia_y", "pernas_reto",
        "pernas_diagonal", "palpos_reto", "palpos_diagonal"})
    tabela_lista.push_back(tabela_obj[k]);
  auto to = desenho::TabelasDesenhoAranha::ler_json(tabela_obj);
  auto tl = desenho::TabelasDesenhoAranha::ler_json(tabela_lista);
  ASSERT_TRUE(to.has_value()) << to.error();
  ASSERT_TRUE(tl.has_value()) << tl.error();
  EXPECT_EQ(*to, *tl);
  EXPECT_EQ(to->sprite_corpo, 65535);
  EXPECT_EQ(to->corpo_y[7], -5);
  // This record was read from the list form and still equals the one read from the object.
  EXPECT_EQ(to->pernas_diagonal, *po);

  // Through the loader, with the data file's name before the reader's message.
  struct Caso {
    const char* nome;
    Json valor;
    const char* mensagem;
  };
  // The malformed tables below start as copies of a valid one and change a single thing, so the
  // reported message can be traced to that change.
  Json corpo7 = tabela_obj;
  corpo7["corpo_x"] = {-6, -7, -6, -7, -6, -7, -6};
  Json joelho9 = tabela_obj;
  // Spoils an inner row, not the outer array. Arrays that are too long are reported as expecting
  // fewer elements, while short ones name the length wanted.
  joelho9["pernas_reto"]["joelho_x"][2] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
  Json sem_palpos = tabela_obj;
  // In the object form the error can name the missing field. In the list form, where index 13 is
  // the last of 14, the same loss shows only as a wrong length.
  sem_palpos.erase("palpos_diagonal");
  Json treze = tabela_lista;
  treze.erase(13);
  Json quinze = tabela_lista;
  quinze.push_back(0);
  Json pernas5 = tabela_obj;
  // pernas_diagonal is in list form here, so index 5 removes pe_y and leaves five elements.
  pernas5["pernas_diagonal"].erase(5);
  Json palpos_numero = tabela_obj;
  palpos_numero["palpos_reto"] = 1;
  Json pernas_texto = tabela_obj;
  pernas_texto["pernas_reto"] = "x";
  Json cor256 = tabela_obj;
  // One above the u8 range; the 128 put into agonia_x below is likewise one above the i8 range.
  cor256["cor_pernas"] = 256;
  Json agonia_128 = tabela_obj;
  agonia_128["agonia_x"][0] = 128;
  const Caso casos[] = {
      {"corpo_x de 7", corpo7,
       "desenho_aranha.json: invalid length 7, expected an array of length 8"},
      {"joelho_x com linha de 9", joelho9,
       "desenho_aranha.json: invalid length 9, expected fewer elements in array"},
      {"sem palpos_diagonal", sem_palpos, "desenho_aranha.json: missing field `palpos_diagonal`"},
      {"13 elementos", treze,
       "desenho_aranha.json: invalid length 13, expected struct TabelasDesenhoAranha with 14 "
       "elements"},
      {"15 elementos", quinze,
       "desenho_aranha.json: invalid length 15, expected fewer elements in array"},
      {"Pernas de 5", pernas5,
       "desenho_aranha.json: invalid length 5, expected struct Pernas with 6 elements"},
      {"Palpos numero", palpos_numero,
       "desenho_aranha.json: invalid type: integer `1`, expected struct Palpos"},
      {"Pernas texto", pernas_texto,
       "desenho_aranha.json: invalid type: string \"x\", expected struct Pernas"},
      {"cor 256", cor256, "desenho_aranha.json: invalid value: integer `256`, expected u8"},
      {"agonia 128", agonia_128, "desenho_aranha.json: invalid value: integer `128`, expected i8"},
      {"numero", Json(3),
       "desenho_aranha.json: invalid type: integer `3`, expected struct TabelasDesenhoAranha"},
  };
  for (const auto& c : casos) {
    auto r = carregar_aranha(&c.valor);
    // Stops at the first malformed value that was accepted, because the next line reads the error,
    // which exists only on failure.
    ASSERT_FALSE(r.has_value()) << c.nome;
    EXPECT_EQ(r.error(), c.mensagem) << c.nome;
  }
}

}  // namespace
