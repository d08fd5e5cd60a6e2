// The "Select a Game" window: modos.json, placing its template, and the game type of a button
// under a point or of a key.

#include "core/modos.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/modos.hpp"
#include "fixture/tela.hpp"

namespace {

using engine::Escolha;
using engine::Tecla;
using engine::core::interface::Interface;
using engine::core::modos::ConfigModos;
using engine::core::modos::JanelaModos;
using engine::core::modos::nome_de_log;

// The synthetic screen installation with the shipped modos.json.
struct Escolhas {
  fixture::Instalacao inst;

  Escolhas() {
    fixture::instalar_tela(inst);
    inst.dado("modos.json", fixture::dado_distribuido("modos.json"));
  }
  engine::recursos::Recursos hub() const {
    auto r = inst.recursos({"SHARED"});
    if (!r) throw std::runtime_error(r.error());
    return std::move(*r);
  }
  engine::Resultado<JanelaModos> montar(engine::Resultado<ConfigModos> config) const {
    if (!config) return std::unexpected(config.error());
    const auto recursos = hub();
    auto itf = Interface::carregar(recursos, 1);
    if (!itf) throw std::runtime_error(itf.error());
    return JanelaModos::montar(std::move(*config), recursos, *itf);
  }
  engine::Resultado<JanelaModos> montar_json(const std::string& texto) const {
    return montar(ConfigModos::ler_json(nlohmann::json::parse(texto)));
  }
};

// The shipped file loads, and every button it names is an object of the synthetic template.
TEST(Modos, ArquivoDistribuidoMontaNaInstalacao) {
  Escolhas e;
  const auto config = ConfigModos::carregar(e.hub());
  ASSERT_TRUE(config) << config.error();
  EXPECT_EQ(config->janela, fixture::kModeloEscolha);
  EXPECT_EQ(config->botoes.size(), Escolha::nomes.size());
  const auto janela = e.montar(config);
  ASSERT_TRUE(janela) << janela.error();
  EXPECT_EQ(janela->config, *config);
}

// Points are taken from the slot's origin (where element 0 lands) and the template's own
// coordinates, so the offset of element 0 from the template origin is part of every row.
TEST(Modos, BotaoNoPontoETecla) {
  Escolhas e;
  const auto janela = e.montar(ConfigModos::carregar(e.hub()));
  ASSERT_TRUE(janela) << janela.error();
  const auto recursos = e.hub();
  const auto itf = Interface::carregar(recursos, 1);
  ASSERT_TRUE(itf);
  const auto pos = Interface::posicao_janela(*itf, fixture::kModeloEscolha, janela->modelo);
  ASSERT_TRUE(pos);
  // Template coordinates to the screen; element 0 sits at (8, 6) in the template.
  const auto tela = [&](int x, int y) { return std::pair{pos->x + x - 8, pos->y + y - 6}; };

  const struct {
    int x, y;  // template coordinates
    std::optional<Escolha> escolha;
  } pontos[] = {
      {231, 55, Escolha::rapido}, {166, 40, Escolha::rapido},   {295, 69, Escolha::rapido},
      {165, 40, std::nullopt},    {166, 39, std::nullopt},      {296, 55, std::nullopt},
      {231, 70, std::nullopt},    {20, 140, Escolha::carregar}, {200, 160, Escolha::cancelar},
      {100, 20, std::nullopt},  // "titulo": named, but not a button
      {10, 200, std::nullopt},  // element 0 only
      {-50, -50, std::nullopt},
  };
  for (const auto& p : pontos) {
    const auto [x, y] = tela(p.x, p.y);
    EXPECT_EQ(janela->escolha_no_ponto(x, y), p.escolha) << p.x << ", " << p.y;
  }

  const struct {
    Tecla tecla;
    std::optional<Escolha> escolha;
  } teclas[] = {
      {{.tecla = "Q"}, Escolha::rapido},
      {{.tecla = "q"}, Escolha::rapido},
      {{.tecla = "Q", .ctrl = true}, std::nullopt},
      {{.tecla = "C"}, Escolha::cancelar},
      {{.tecla = "L"}, Escolha::carregar},
      {{.tecla = "Z"}, std::nullopt},
      {{.tecla = "Escape"}, std::nullopt},
  };
  for (const auto& t : teclas)
    EXPECT_EQ(janela->config.escolha_da_tecla(t.tecla), t.escolha) << t.tecla.tecla;

  // What the opening screens print for a choice.
  const auto [rx, ry] = tela(231, 55);
  EXPECT_EQ(nome_de_log(*janela->escolha_no_ponto(rx, ry)), "Rapido");
  EXPECT_EQ(nome_de_log(*janela->config.escolha_da_tecla({.tecla = "c"})), "Cancelar");
}

// The first entry in list order answers; a later entry of the same key is never reached.
TEST(Modos, TeclaPrimeiraDaLista) {
  const auto config = ConfigModos::ler_json(nlohmann::json::parse(R"({
    "tela": "t", "janela": 7, "botoes": {}, "novo_jogo": {"tecla": "N"},
    "teclas": [[{"tecla": "r", "shift": true}, "tutorial"], [{"tecla": "R"}, "rapido"],
               [{"tecla": "R"}, "completo"], [["Return", false, false, true], {"cancelar": null}]]
  })"));
  ASSERT_TRUE(config) << config.error();
  EXPECT_EQ(config->escolha_da_tecla({.tecla = "R"}), Escolha::rapido);
  EXPECT_EQ(config->escolha_da_tecla({.tecla = "R", .shift = true}), Escolha::tutorial);
  EXPECT_EQ(config->escolha_da_tecla({.tecla = "return", .alt = true}), Escolha::cancelar);
  EXPECT_EQ(config->novo_jogo, (Tecla{.tecla = "N"}));
}

TEST(Modos, Erros) {
  Escolhas e;
  const std::string base =
      R"("tela": "escolha", "teclas": [], "novo_jogo": {"tecla": "N", "ctrl": true})";
  const struct {
    std::string json;
    std::string erro;
  } casos[] = {
      // The first missing name in key order.
      {R"({"janela": 7, "botoes": {"rapido": "rapido", "zz": "tutorial", "sumido": "cancelar"}, )" +
           base + "}",
       "modos.json: window 7 does not have object sumido"},
      // Element 0 may be a button; names are matched exactly.
      {R"({"janela": 7, "botoes": {"escolha": "rapido", "Rapido": "rapido"}, )" + base + "}",
       "modos.json: window 7 does not have object Rapido"},
      {R"({"janela": 40, "botoes": {}, )" + base + "}", "object not found: type 0 id 40"},
  };
  for (const auto& c : casos) {
    const auto r = e.montar_json(c.json);
    ASSERT_FALSE(r) << c.json;
    EXPECT_EQ(r.error(), c.erro);
  }

  // A template past the position table.
  auto objetos = fixture::objetos_da_tela();
  for (auto& o : fixture::objetos_janela(41, fixture::modelo_de_escolha())) objetos.push_back(o);
  e.inst.banco("SHARED", objetos);
  const auto sem_posicao = e.montar_json(R"({"janela": 41, "botoes": {}, )" + base + "}");
  ASSERT_FALSE(sem_posicao);
  EXPECT_EQ(sem_posicao.error(), "window 41 has no position");

  // Reader errors name the file.
  const struct {
    std::string json;
    std::string erro;
  } leituras[] = {
      {R"({"janela": 7, "botoes": {"rapido": "rapidissimo"}, )" + base + "}",
       "unknown variant `rapidissimo`, expected one of `tutorial`, "
       "`rapido`, `completo`, `experimental`, `carregar`, `cancelar`"},
      {R"({"janela": 7, "botoes": {}, "tela": "x", "novo_jogo": {"tecla": "N"}})",
       "missing field `teclas`"},
      {R"({"janela": 7, "botoes": {}, "tela": "x", "teclas": [[{"ctrl": true}, "rapido"]],
          "novo_jogo": {"tecla": "N"}})",
       "missing field `tecla`"},
  };
  for (const auto& c : leituras) {
    e.inst.dado("modos.json", c.json);
    const auto r = ConfigModos::carregar(e.hub());
    ASSERT_FALSE(r) << c.json;
    EXPECT_EQ(r.error(), (e.inst.pasta_dados() / "modos.json").string() + ": " + c.erro);
  }
}

}  // namespace
