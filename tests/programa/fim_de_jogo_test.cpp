// The end of a windowless game through the program: the score it prints is the score rules'
// over the state the game ended in, recomputed here from that state's save.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "core/avisos/config.hpp"
#include "core/avisos/pontuacao.hpp"
#include "fixture/banco.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/dourados_png.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/processo.hpp"
#include "formats/save.hpp"
#include "rules/estado/estado.hpp"

namespace {

namespace fs = std::filesystem;
using engine::rules::estado::Estado;

// The synthetic game folder `jogo` and a mods folder in a temporary folder; the program runs
// inside it.
class FimDeJogo : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture::escrever_pasta_do_jogo(raiz() / "jogo"));
    fs::create_directories(raiz() / "mods");
  }

  fs::path raiz() const { return pasta_.caminho(); }

  fixture::Execucao myrkol(const std::vector<std::string>& args) const {
    fixture::ProcessoFilho p;
    p.programa = MYRKOL_PROGRAMA;
    p.argumentos = {"--sem-config",
                    "--jogo",
                    (raiz() / "jogo").string(),
                    "--dados",
                    fixture::pasta_data().string(),
                    "--mods",
                    (raiz() / "mods").string()};
    p.argumentos.insert(p.argumentos.end(), args.begin(), args.end());
    p.ambiente["MYRKOL_DIR"] = std::nullopt;
    p.pasta = raiz();
    return fixture::executar(p);
  }

  // The state of a saved game.
  Estado carregado(const std::string& arquivo) const {
    const auto layout =
        engine::formats::save::ler_layout(fixture::pasta_data() / "save_layout.json");
    EXPECT_TRUE(layout) << layout.error();
    const auto imagem = engine::formats::save::ler_arquivo(*layout, raiz() / arquivo);
    EXPECT_TRUE(imagem) << imagem.error();
    auto estado = Estado::carregar(*imagem);
    EXPECT_TRUE(estado) << estado.error();
    return estado ? std::move(*estado) : Estado{};
  }

  fixture::PastaTemporaria pasta_;
};

// The number in the run's "game over: {} points" line and the tick of its end; none without one.
struct Fim {
  std::int64_t pontos = 0;
  std::uint64_t tick = 0;
};
std::optional<Fim> fim_da_saida(const std::string& saida) {
  std::optional<std::int64_t> pontos;
  std::optional<std::uint64_t> tick;
  for (const auto& l : fixture::linhas(saida)) {
    std::smatch m;
    if (std::regex_match(l, m, std::regex(R"(game over: (-?\d+) points)")))
      pontos = std::stoll(m[1]);
    if (std::regex_match(l, m, std::regex(R"(\[tick (\d+)\] game over \(_EndGameDialog\))")))
      tick = std::stoull(m[1]);
  }
  if (!pontos || !tick) return std::nullopt;
  return Fim{*pontos, *tick};
}

// The run of scripts/run's windowless demo ends its game and prints the score of the state the
// game ended in.
TEST_F(FimDeJogo, ODemoImprimeAPontuacaoDoSeuFim) {
  const std::vector<std::string> demo{"--novo-jogo", "--tipo", "rapido", "--semente", "7"};
  auto args = demo;
  args.insert(args.end(), {"--ticks", "10000"});
  const auto r = myrkol(args);
  ASSERT_EQ(r.codigo, 0) << r.erro;
  const auto fim = fim_da_saida(r.saida);
  ASSERT_TRUE(fim) << r.saida;
  EXPECT_NE(fim->pontos, 0);

  // The same game stopped at the tick of its end, saved, and scored here.
  args = demo;
  args.insert(args.end(), {"--ticks", std::to_string(fim->tick), "--salvar", "fim.MYK"});
  const auto ate_o_fim = myrkol(args);
  ASSERT_EQ(ate_o_fim.codigo, 0) << ate_o_fim.erro;
  ASSERT_TRUE(fim_da_saida(ate_o_fim.saida)) << ate_o_fim.saida;
  EXPECT_EQ(fim_da_saida(ate_o_fim.saida)->pontos, fim->pontos);
  const Estado e = carregado("fim.MYK");
  EXPECT_EQ(e.GameTime, fim->tick);
  EXPECT_NE(e.IsGameOver, 0);
  const auto config = engine::core::avisos::ConfigAvisos::ler_json(
      *engine::json::analisar(fixture::dado_distribuido("mensagens.json")));
  ASSERT_TRUE(config) << config.error();
  EXPECT_EQ(engine::core::avisos::pontuacao(e, config->pontuacao), fim->pontos);
}

// A save one tick before its end, scored by a mod's rules that leave only the yellow ant's
// health and the time: MeHealth + GameTime.
TEST_F(FimDeJogo, UmTickAteOFimComPesosZero) {
  const std::vector<std::string> demo{"--novo-jogo", "--tipo", "rapido", "--semente", "7"};
  auto args = demo;
  args.insert(args.end(), {"--ticks", "10000"});
  const auto corrida = fim_da_saida(myrkol(args).saida);
  ASSERT_TRUE(corrida);
  args = demo;
  args.insert(args.end(), {"--ticks", std::to_string(corrida->tick - 1), "--salvar", "S.MYK"});
  ASSERT_EQ(myrkol(args).codigo, 0);

  fixture::gravar(raiz() / "mods" / "pontos" / "mod.json",
                  R"({"nome": "pontos", "versao": "1.0"})");
  fixture::gravar(raiz() / "mods" / "pontos" / "data" / "mensagens.json", R"({"pontuacao": {
    "pesos": [0, 0, 0, 0, 0, 0, 0, 0], "fator_peso": 0,
    "outros": {"multiplicador": 1, "divisor_multiplicador": 1, "limite_tempo": 0,
               "divisor_tempo": 1, "divisor": 1}}})");
  const auto r = myrkol(
      {"--save", "S.MYK", "--ticks", "1", "--salvar", "T.MYK", "--exportar-tela-jogo", "fim.png"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  const auto fim = fim_da_saida(r.saida);
  ASSERT_TRUE(fim) << r.saida;
  EXPECT_EQ(fim->tick, corrida->tick);
  const Estado e = carregado("T.MYK");
  EXPECT_EQ(fim->pontos, std::int64_t{e.amarela.MeHealth} + e.GameTime);
  EXPECT_GT(e.amarela.MeHealth, 0);
  // The end-of-game window over the game, with the score just printed.
  const auto imagem = fixture::png_do_arquivo(raiz() / "fim.png");
  ASSERT_TRUE(imagem) << imagem.error();
  const auto d = fixture::diferenca_do_dourado(*imagem, "tela_jogo_fim_de_jogo");
  EXPECT_FALSE(d.has_value()) << *d;
}

}  // namespace
