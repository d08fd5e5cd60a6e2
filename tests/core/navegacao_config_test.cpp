// navegacao.json: the shipped file, the key lookup, the defaults and the hostile values refused
// with the file's path and the reader's message; and that no shipped key table takes a key that
// another one also binds.

#include "core/navegacao_config.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"

namespace {

using engine::Tecla;
using engine::core::navegacao::Acao;
using engine::core::navegacao::BotaoFaixa;
using engine::core::navegacao::ConfigNavegacao;
using engine::navegacao::ACAO_NENHUMA;
using engine::navegacao::PosicaoVista;

// Writes the text as navegacao.json in a fresh installation and loads it through that
// installation's hub, so each call is independent. On a load failure it cuts off the path and
// keeps only the reader's message. A load error that lacks the path is marked instead, which lets
// the hostile cases check that the file was named.
engine::Resultado<ConfigNavegacao> carregar(const std::string& texto) {
  fixture::Instalacao inst;
  inst.dado("navegacao.json", texto);
  auto hub = inst.recursos();
  if (!hub) return std::unexpected(hub.error());
  auto c = ConfigNavegacao::carregar(*hub);
  if (!c) {
    // The path of the installation is the message's first part; keep what follows it.
    const std::string prefixo = (inst.pasta_dados() / "navegacao.json").string() + ": ";
    if (c.error().starts_with(prefixo)) return std::unexpected(c.error().substr(prefixo.size()));
    return std::unexpected("(no path) " + c.error());
  }
  return c;
}

// Also the base of the hostile cases, so it must stay valid: each of them changes one key and
// expects that key to be the cause. "Up" and "up" differ in case on purpose, botoes_faixa_outros
// is left out to exercise its default, and an interval of 0 is accepted.
constexpr const char* kMinimo =
    R"({"posicao_inicial": "ao_carregar", "teclas": [{"tecla": "Up", "acao": "linha_acima"},
        {"tecla": "up", "shift": true, "acao": "pagina_acima"}],
        "botoes_faixa": {"ACIMA": "linha_acima"}, "repeticao": [400, 0]})";

TEST(Navegacao, ArquivoMinimoEPesquisaDeTeclas) {
  const auto c = carregar(kMinimo);
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->posicao_inicial, PosicaoVista::ao_carregar);
  EXPECT_TRUE(c->botoes_faixa_outros.empty());
  EXPECT_EQ(c->repeticao.atraso_ms, 400u);
  EXPECT_EQ(c->repeticao.intervalo_ms, 0u);
  // The fields of Tecla are given by position: name, ctrl, shift, alt.
  const auto acao = [&](Tecla t) { return c->acao_da_tecla(t); };
  EXPECT_EQ(acao({"UP"}), static_cast<std::uint8_t>(Acao::linha_acima));
  EXPECT_EQ(acao({"Up", false, true}), static_cast<std::uint8_t>(Acao::pagina_acima));
  // Modifiers must match exactly: Up is bound plain and with shift, so Up with ctrl finds nothing
  // instead of falling back to the plain entry.
  EXPECT_EQ(acao({"Up", true}), ACAO_NENHUMA);
  EXPECT_EQ(acao({"Down"}), ACAO_NENHUMA);
}

TEST(Navegacao, ValoresHostisRecusadosComCaminhoEMensagem) {
  // Replaces the whole value of one top-level key, or adds the key when kMinimo lacks it, as with
  // botoes_faixa_outros.
  const auto com = [](const std::string& chave, const std::string& valor) {
    auto j = nlohmann::json::parse(kMinimo);
    j[chave] = nlohmann::json::parse(valor);
    return j.dump();
  };
  struct Caso {
    std::string texto;
    std::string erro;  // a part of the reader's message
  };
  for (const Caso& c : {
           // 4294967296 is one past the largest u32, 4294967295.
           Caso{com("repeticao", "[-1, 50]"), "integer `-1`, expected u32"},
           Caso{com("repeticao", "[400, 4294967296]"), "integer `4294967296`, expected u32"},
           Caso{com("repeticao", "{\"atraso_ms\": 1}"), "intervalo_ms"},
           Caso{com("posicao_inicial", "\"centro\""), "unknown variant"},
           Caso{com("botoes_faixa", "{\"X\": \"linha_de_cima\"}"), "ninho_vermelho"},
           Caso{com("teclas", "[{\"tecla\": 5, \"acao\": \"superficie\"}]"), "expected a string"},
           Caso{com("teclas", "[{\"tecla\": \"A\"}]"), "acao"},
           Caso{com("botoes_faixa_outros", "{\"X\": \"mapa\"}"), "status"},
           Caso{R"({"posicao_inicial": "salva", "teclas": [], "botoes_faixa": {}})", "repeticao"},
       }) {
    const auto r = carregar(c.texto);
    // Must stop the test here, because error() may only be read when loading failed.
    ASSERT_FALSE(r) << c.texto;
    EXPECT_NE(r.error().find(c.erro), std::string::npos) << r.error();
    EXPECT_FALSE(r.error().starts_with("(no path)")) << r.error();
  }
}

// The shipped file: every key, strip button and repeat there, and no key it binds is bound by
// partida.json, janelas.json or modos.json with the same modifiers, nor is one of the yellow ant's
// or the click keys (which compare the name alone).
TEST(Navegacao, ArquivoDistribuidoNaoSombreiaOutrasTabelas) {
  const auto c = carregar(fixture::dado_distribuido("navegacao.json"));
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->teclas.size(), 11u);
  EXPECT_EQ(c->botoes_faixa.at("NINHO_PRETO"), Acao::ninho_preto);
  EXPECT_EQ(c->botoes_faixa_outros.at("ARANHA"), BotaoFaixa::aranha);
  EXPECT_EQ(c->botoes_faixa_outros.at("STATUS"), BotaoFaixa::status);
  EXPECT_EQ(c->repeticao.atraso_ms, 400u);
  EXPECT_EQ(c->repeticao.intervalo_ms, 50u);

  using Chave = std::tuple<std::string, bool, bool, bool>;
  // Key names are looked up without regard to case, so "Up" and "up" have to collide here too. The
  // cast to unsigned char is needed because tolower is undefined for negative values.
  const auto minusculas = [](std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
  };
  // Maps each key with its modifiers to the file that bound it first.
  std::map<Chave, std::string> donos;
  // An absent modifier counts as false. emplace leaves an existing entry alone, so on a clash
  // it->second still names the first owner; a key repeated within one file fails as well.
  const auto juntar = [&](const nlohmann::json& lista, const std::string& dono) {
    for (const auto& t : lista) {
      const Chave k{minusculas(t.at("tecla").get<std::string>()), t.value("ctrl", false),
                    t.value("shift", false), t.value("alt", false)};
      const auto [it, nova] = donos.emplace(k, dono);
      EXPECT_TRUE(nova) << std::get<0>(k) << " in " << dono << " and " << it->second;
    }
  };
  const auto partida = nlohmann::json::parse(fixture::dado_distribuido("partida.json"));
  // Has to be joined first: the names gathered below are picked by owner, and a shared key belongs
  // to whichever file came first.
  juntar(nlohmann::json::parse(fixture::dado_distribuido("navegacao.json")).at("teclas"),
         "navegacao.json");
  juntar(partida.at("teclas"), "partida.json");
  juntar(nlohmann::json::parse(fixture::dado_distribuido("janelas.json")).at("teclas"),
         "janelas.json");
  // novo_jogo is a single key object, so it is wrapped in an array to suit juntar.
  juntar(nlohmann::json::array(
             {nlohmann::json::parse(fixture::dado_distribuido("modos.json")).at("novo_jogo")}),
         "modos.json");
  // Modifiers are dropped here: a navigation key bound only with shift still conflicts with a
  // plain name in the two maps below.
  std::set<std::string> nomes;
  for (const auto& [k, dono] : donos)
    if (dono == "navegacao.json") nomes.insert(std::get<0>(k));
  for (const char* mapa : {"teclas_amarela", "teclas_clique"})
    for (const auto& [nome, valor] : partida.at(mapa).items())
      EXPECT_FALSE(nomes.contains(minusculas(nome))) << nome << " of " << mapa;
  // The start line's keys.
  EXPECT_EQ(donos.at(Chave{"0", false, true, false}), "partida.json");
  // Names must be given in lower case, as stored; at() throws, failing the test, if no table binds
  // the key.
  EXPECT_EQ(donos.at(Chave{"4", false, true, false}), "partida.json");
  EXPECT_EQ(donos.at(Chave{"g", true, false, false}), "partida.json");
}

}  // namespace
