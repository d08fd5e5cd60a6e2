/*
 * Checks how the sound and video settings are read from JSON, which may be an object with named
 * keys or a list with values by position. The sound cases on objects start from one complete
 * object and alter a fresh copy of it, so that one change cannot hide another. What may be left
 * out takes its default, and a refused reading gives an error in place of a configuration.
 */
#include <gtest/gtest.h>

#include "base/json.hpp"
#include "som/config.hpp"
#include "video/config.hpp"

namespace {

using engine::json::Json;
using programa::ConfigSom;

// A whole som.json in object form.
Json som_completo() {
  // The fm block and the optional songs are left out on purpose, so that their defaults can be
  // checked; the unknown key _nota must not stop the reading.
  return Json::parse(R"({
    "taxa_efeitos": 11025, "taxa_saida": 44100, "volume_musica": 1, "volume_efeitos": 0.5,
    "fonte_musica": "arquivos", "exigir_cabecalho": false, "pasta_musicas": "MUSICA",
    "canais_midi": [1, 2, 3], "canal_percussao": 10, "cauda_exportacao_s": 2,
    "musicas": {"3": "tema", "12": "fim"}, "_nota": "ignored"})");
}

TEST(ConfigSom, ObjetoComPadroes) {
  const auto som = ConfigSom::ler_json(som_completo());
  ASSERT_TRUE(som.has_value()) << som.error();
  EXPECT_EQ(som->volume_musica, 1.0F);
  EXPECT_EQ(som->fm, programa::ConfigFm{});
  EXPECT_EQ(som->fm.banco, "opl_banco.json");
  EXPECT_FALSE(som->musica_abertura || som->musica_jogo_novo || som->tema_ninho ||
               som->bloco_efeitos || som->sintetizador);
  EXPECT_EQ(som->musicas, (programa::MapaMusicas{{3, "tema"}, {12, "fim"}}));

  auto so_ganho = som_completo();
  // Only the gain is given, so the bank's name still has to come from the defaults.
  so_ganho["fm"] = {{"ganho", 2}};
  EXPECT_EQ(ConfigSom::ler_json(so_ganho)->fm, (programa::ConfigFm{"opl_banco.json", {}, 2.0F}));
}

TEST(ConfigSom, Recusas) {
  // Each entry spoils one value of a good object: 65536 is one past 16 bits, 256 one past 8 bits,
  // and "FM" differs from the accepted "fm" only in case.
  const std::vector<std::pair<std::string, Json>> mudancas{
      {"taxa_saida", 44100.5},           {"sintetizador", "FM"},   {"musicas", Json{{"x", "a"}}},
      {"musicas", Json{{"65536", "a"}}}, {"canal_percussao", 256}, {"fonte_musica", nullptr},
  };
  for (const auto& [chave, valor] : mudancas) {
    auto j = som_completo();
    j[chave] = valor;
    EXPECT_FALSE(ConfigSom::ler_json(j).has_value()) << chave << " " << valor.dump();
  }
}

TEST(ConfigSom, FormaDeLista) {
  Json lista = Json::array({11025, nullptr, 44100, 1.0, 1.0, "banco", true, "M", Json::array({1}),
                            10, nullptr, "fm", Json::object()});
  // Thirteen elements: the opening song's element is required in this form.
  const auto treze = ConfigSom::ler_json(lista);
  ASSERT_FALSE(treze.has_value());
  EXPECT_EQ(treze.error(), "invalid length 13, expected struct ConfigSom with 18 elements");
  // Five more values bring the list from 13 to 18; the 7 lands in the fifteenth place,
  // musica_jogo_novo.
  for (const Json& e : {Json(nullptr), Json(7), Json(1.5), Json(nullptr), Json(Json::object())}) {
    lista.push_back(e);
  }
  const auto dezoito = ConfigSom::ler_json(lista);
  ASSERT_TRUE(dezoito.has_value()) << dezoito.error();
  EXPECT_EQ(dezoito->musica_jogo_novo, 7);
  EXPECT_EQ(dezoito->sintetizador, programa::TipoSintetizador::fm);
  EXPECT_EQ(dezoito->fonte_musica, programa::FonteMusica::banco);
  // A nineteenth value is refused, not ignored.
  lista.push_back(1);
  EXPECT_FALSE(ConfigSom::ler_json(lista).has_value());
}

TEST(ConfigVideo, PadroesEFormaDeLista) {
  EXPECT_EQ(programa::ConfigVideo::ler_json(Json::object()), programa::ConfigVideo{});
  // Unlike the sound list, this one may stop early: the places after the second keep their
  // defaults.
  const auto dois = programa::ConfigVideo::ler_json(Json::parse("[[800, 600], 2]"));
  ASSERT_TRUE(dois.has_value()) << dois.error();
  programa::ConfigVideo esperado;
  esperado.resolucao_virtual = {800, 600};
  esperado.escala = 2;
  EXPECT_EQ(*dois, esperado);
  EXPECT_FALSE(programa::ConfigVideo::ler_json(
                   Json::parse("[[640, 480], 1, null, true, true, true, true, true]"))
                   .has_value());
}

}  // namespace
