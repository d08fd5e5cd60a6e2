// The windows file: both record forms, defaults, errors, key lookup, and what the keys do.

#include "core/janelas/config.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixture/dados_do_projeto.hpp"
#include "fixture/gerenciador.hpp"
#include "fixture/instalacao.hpp"
#include "recursos/json.hpp"

namespace {

namespace jc = engine::core::janelas_config;
using engine::Tecla;
using jc::AcaoJanela;
using jc::ConfigJanelas;
using Json = nlohmann::json;

// Parses the shipped file again on each call and returns it by value, so a test can replace or
// erase entries without disturbing the next case.
Json enviado() {
  return Json::parse(fixture::dado_distribuido("janelas.json"));
}

// Goes through the hub and carregar rather than ler_json, so finding the file is covered as well
// as reading it. The counts below pin the shipped content: adding a key or a system menu item to
// janelas.json means changing them here.
TEST(JanelasConfig, ArquivoEnviadoCarregaPeloHub) {
  fixture::Instalacao inst;
  inst.dado("janelas.json", fixture::dado_distribuido("janelas.json"));
  auto hub = inst.recursos();
  ASSERT_TRUE(hub) << hub.error();
  const auto c = ConfigJanelas::carregar(*hub);
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->castas.objetos_niveis[2], "nivel3");
  EXPECT_EQ(c->mapa.ajuste, (jc::Par16{0, 0}));
  EXPECT_EQ(c->historico.ajuste_grafico, (jc::Par16{0, 0}));
  EXPECT_EQ(c->gerenciador.menu_sistema.itens.size(), 10u);
  EXPECT_EQ(c->teclas.size(), 5u);
  const auto t = c->titulo();
  EXPECT_EQ(t.altura_titulo, c->altura_titulo);
  EXPECT_EQ(t.titulo_inativo, c->titulo_inativo);
  EXPECT_EQ(t.cor_sombra, c->cor_sombra);
}

// Every record written as an array of its values reads as the object form; defaulted values
// left off the end read as their defaults.
TEST(JanelasConfig, FormaDeArrayIgualAObjeto) {
  Json j = enviado();
  j["mapa"] = {13, "area", {5, -6}};  // ajuste_area left off
  // Two values short: both adjustment pairs after the area name must come back as (0, 0), while
  // the line above supplies the first pair.
  j["info"] = {14, "area"};
  j["historico"] = {12, "History",      "grafico", {"serie1"}, {"black_ants"}, Json::array(),
                    12, {0, 12, 10, 9}, 15,        0};
  // In array form a key record is the key name, its three modifier flags and the action, in that
  // order. The second record starts with three values and gets its last flag and its action from
  // the two push_back calls.
  j["teclas"] = {{"F4", true, false, false, "fechar_de_cima"}, {"Tab", false, true}};
  j["teclas"][1].push_back(false);
  j["teclas"][1].push_back("proxima");
  const auto c = ConfigJanelas::ler_json(j);
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->mapa, (jc::ConfigJanelaMapa{13, "area", {5, -6}, {0, 0}}));
  EXPECT_EQ(c->info, (jc::ConfigJanelaMapa{14, "area", {0, 0}, {0, 0}}));
  EXPECT_EQ(c->historico.ajuste_grafico, (jc::Par16{0, 0}));
  EXPECT_EQ(c->historico.cores, (std::array<std::uint8_t, 4>{0, 12, 10, 9}));
  EXPECT_EQ(c->teclas[1], (jc::AtalhoJanela{"Tab", false, true, false, AcaoJanela::proxima}));

  // The whole root as an array of its 24 values.
  Json raiz = Json::array();
  // The array form carries no names, so this order is what ties a value to its field. Since j
  // already holds mapa, info, historico and teclas as arrays, array records nested inside an array
  // root are read here too.
  for (const char* chave : {"castas",
                            "tarefas",
                            "ajuste_posicao",
                            "altura_titulo",
                            "fonte_titulo",
                            "titulo_ativo",
                            "titulo_inativo",
                            "cor_linha",
                            "cor_fundo",
                            "cor_caixa_sistema",
                            "cor_traco",
                            "cor_sombra",
                            "bitmap_botao",
                            "cor_transparente",
                            "ajuste_botao",
                            "fonte_niveis",
                            "cor_contorno_barra",
                            "cor_fundo_grafico",
                            "historico",
                            "mapa",
                            "info",
                            "quintal",
                            "gerenciador",
                            "teclas"})
    raiz.push_back(j.at(chave));
  const auto a = ConfigJanelas::ler_json(raiz);
  ASSERT_TRUE(a) << a.error();
  EXPECT_EQ(*a, *c);
}

// Each case replaces one value in a fresh copy of the shipped file, so a single fault is present
// at a time, and looks for a fragment of the reader's message instead of its full wording.
TEST(JanelasConfig, ErrosDoLeitor) {
  const struct {
    const char* ponteiro;
    Json valor;
    const char* trecho;
  } casos[] = {
      {"/teclas/0/acao", "fechar", "unknown variant `fechar`"},
      {"/altura_titulo", 40000, "40000"},
      {"/castas/cores_barras", {1, 2}, "invalid length 2"},
      {"/mapa/ajuste", {1, 2, 3}, "invalid length 3"},
      {"/titulo_ativo", "x", "invalid type"},
  };
  for (const auto& c : casos) {
    Json j = enviado();
    j[Json::json_pointer(c.ponteiro)] = c.valor;
    const auto r = ConfigJanelas::ler_json(j);
    ASSERT_FALSE(r) << c.ponteiro;
    EXPECT_NE(r.error().find(c.trecho), std::string::npos) << c.ponteiro << ": " << r.error();
  }
  // A missing field needs erase, because assigning through a JSON pointer only puts another value
  // in place.
  Json sem = enviado();
  sem.erase("quintal");
  const auto r = ConfigJanelas::ler_json(sem);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("missing field `quintal`"), std::string::npos) << r.error();
}

// The loader's error is the file's description, a colon, a blank and the reader's message.
TEST(JanelasConfig, AcaoInvalidaNomeiaOArquivo) {
  // The text is still valid JSON, so hub->carregar_json succeeds and supplies the description;
  // only the record reader rejects it. Reading the same value with ler_json gives the second half
  // of the expected message.
  Json j = enviado();
  j["teclas"][0]["acao"] = "fechar_tudo";
  fixture::Instalacao inst;
  inst.dado("janelas.json", j.dump());
  auto hub = inst.recursos();
  ASSERT_TRUE(hub) << hub.error();
  const auto r = ConfigJanelas::carregar(*hub);
  ASSERT_FALSE(r);
  const auto leitor = ConfigJanelas::ler_json(j);
  ASSERT_FALSE(leitor);
  const auto dado = hub->carregar_json("janelas.json");
  ASSERT_TRUE(dado) << dado.error();
  EXPECT_EQ(r.error(), dado->descricao + ": " + leitor.error());
  EXPECT_NE(r.error().find("fechar_tudo"), std::string::npos);
}

// The first matching entry wins, and the three modifier flags must agree exactly: F4 with the
// first flag set finds fechar_de_cima, while F4 with none, or with the first two, finds nothing.
TEST(JanelasConfig, ProcurarTecla) {
  ConfigJanelas c;
  c.teclas = {{"F4", true, false, false, AcaoJanela::fechar_de_cima},
              {"f4", true, false, false, AcaoJanela::proxima},  // duplicate: never acts
              {"Tab"},                                          // no modifiers allowed
              {"é", false, false, true, AcaoJanela::mover}};
  c.teclas[2].acao = AcaoJanela::menu_sistema;
  const struct {
    Tecla tecla;
    std::optional<AcaoJanela> acao;
  } casos[] = {
      {{"F4", true}, AcaoJanela::fechar_de_cima},
      {{"f4", true}, AcaoJanela::fechar_de_cima},
      {{"F4"}, std::nullopt},
      {{"F4", true, true}, std::nullopt},
      {{"TAB"}, AcaoJanela::menu_sistema},
      {{"Tab", false, false, true}, std::nullopt},
      {{"é", false, false, true}, AcaoJanela::mover},
      {{"É", false, false, true}, std::nullopt},  // only ASCII letters fold
  };
  for (const auto& caso : casos) EXPECT_EQ(c.procurar(caso.tecla), caso.acao) << caso.tecla.tecla;
}

// The last id in ids_em_ordem is the window on top, the one these actions work on. Window 0 is the
// edit window and starts below 7. An action adds its own log line even when it changes nothing.
TEST(JanelasConfig, AcoesSobreAJanelaDeCima) {
  using V = std::vector<std::string>;
  auto g = teste_janelas::gerenciador();
  g.abrir(0, {10, 30, 300, 200}, {.tem_titulo = true, .botao_maximizar = true}, 1, 18, 16);
  g.abrir(7, {50, 60, 250, 220}, {.tem_titulo = true, .caixa_sistema = true}, 1, 18, 16);

  // The edit window is not on top: only the log line.
  EXPECT_EQ(jc::executar(g, AcaoJanela::maximizar_edicao), (V{"window: MaximizarEdicao"}));
  EXPECT_FALSE(g.entrada(0)->maximizada);

  EXPECT_EQ(jc::executar(g, AcaoJanela::proxima), (V{"window: Proxima"}));
  EXPECT_EQ(g.ids_em_ordem(), (std::vector<std::int16_t>{7, 0}));
  EXPECT_EQ(jc::executar(g, AcaoJanela::maximizar_edicao), (V{"window: MaximizarEdicao"}));
  EXPECT_TRUE(g.entrada(0)->maximizada);
  // Brings 7 back to the top, so the menu and the close that follow apply to it and leave the edit
  // window open.
  EXPECT_EQ(jc::executar(g, AcaoJanela::proxima), (V{"window: Proxima"}));

  EXPECT_EQ(jc::executar(g, AcaoJanela::menu_sistema), (V{"window: MenuSistema"}));
  ASSERT_TRUE(g.menu);
  EXPECT_EQ(g.menu->janela, 7);

  EXPECT_EQ(jc::executar(g, AcaoJanela::fechar_de_cima),
            (V{"window 7 closed", "window: FecharDeCima"}));
  EXPECT_EQ(g.ids_em_ordem(), (std::vector<std::int16_t>{0}));
  ASSERT_EQ(g.fechadas.size(), 1u);
  EXPECT_EQ(g.fechadas[0].id, 7);

  EXPECT_EQ(jc::executar(g, AcaoJanela::mover), (V{"window: Mover"}));
  EXPECT_EQ(g.arrasto.modo, engine::core::gerenciador::ModoArrasto::mover);

  // With no window left, each action must do no more than return its own log line.
  g.fechar(0);
  for (const auto acao : {AcaoJanela::fechar_de_cima, AcaoJanela::menu_sistema, AcaoJanela::proxima,
                          AcaoJanela::mover, AcaoJanela::maximizar_edicao})
    EXPECT_EQ(jc::executar(g, acao).size(), 1u);
  EXPECT_EQ(jc::executar(g, AcaoJanela::fechar_de_cima), (V{"window: FecharDeCima"}));
}

}  // namespace
