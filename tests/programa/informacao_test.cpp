// The history graph and the exam box through the program: a saved game with filled history
// rings plotted for the buttons asked, and an examined nest ant named in the log and boxed on
// the exported game screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/exame.hpp"
#include "fixture/banco.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/dourados_png.hpp"
#include "fixture/informacao.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/processo.hpp"
#include "formats/save.hpp"
#include "recursos/recursos.hpp"
#include "rules/estado/estado.hpp"
#include "rules/experimental/celulas.hpp"

namespace {

namespace fs = std::filesystem;

class Informacao : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture::escrever_pasta_do_jogo(raiz() / "jogo"));
    auto save = fixture::save_com_historico();
    ASSERT_TRUE(save) << save.error();
    fixture::gravar(raiz() / "H.MYK", std::string(save->begin(), save->end()));
  }
  fs::path raiz() const { return pasta_.caminho(); }

  fixture::Execucao myrkol(const std::vector<std::string>& args) const {
    fixture::ProcessoFilho p;
    p.programa = MYRKOL_PROGRAMA;
    p.argumentos = {"--sem-config", "--jogo", (raiz() / "jogo").string(), "--dados",
                    fixture::pasta_data().string()};
    p.argumentos.insert(p.argumentos.end(), args.begin(), args.end());
    p.ambiente["MYRKOL_DIR"] = std::nullopt;
    p.pasta = raiz();
    return fixture::executar(p);
  }

  // The game screen of the saved game with the history buttons `botoes` switched.
  engine::formats::png::ImagemRgb historico(const std::string& botoes, const std::string& png) {
    const auto r = myrkol({"--save", "H.MYK", "--historico", botoes, "--exportar-tela-jogo", png});
    EXPECT_EQ(r.codigo, 0) << r.erro;
    auto imagem = fixture::png_do_arquivo(raiz() / png);
    EXPECT_TRUE(imagem) << imagem.error();
    return imagem ? std::move(*imagem) : engine::formats::png::ImagemRgb{};
  }

  fixture::PastaTemporaria pasta_;
};

// Buttons 1 to 3 take the colours after the first, 4 the first again once 0 gave it back; a
// button switched twice, or one past the ten, plots nothing.
TEST_F(Informacao, HistoricoPlotaOsBotoesPedidos) {
  const auto plotado = historico("0,1,2,3,4", "h.png");
  const auto d = fixture::diferenca_do_dourado(plotado, "tela_jogo_historico");
  EXPECT_FALSE(d.has_value()) << *d;
  const auto duas_vezes = historico("3,3", "h33.png");
  EXPECT_EQ(historico("10", "h10.png").pixels, duas_vezes.pixels);
  EXPECT_NE(duas_vezes.pixels, plotado.pixels);
}

// Ring positions of a hostile save are reduced into the rings: the graphs are drawn, nothing
// breaks.
TEST_F(Informacao, HistoricoDeUmSaveHostil) {
  auto jogo = fixture::jogo_novo(1, 7);
  ASSERT_TRUE(jogo) << jogo.error();
  fixture::preencher_historico(jogo->estado);
  jogo->estado.historico.HistStart = -1;
  jogo->estado.historico.HistCnt = 32767;
  const auto imagem = jogo->estado.gravar_save(jogo->layout);
  ASSERT_TRUE(imagem) << imagem.error();
  fixture::gravar(raiz() / "H.MYK", engine::Bytes(imagem->bytes().begin(), imagem->bytes().end()));
  EXPECT_NE(historico("0,1,2,3", "hh.png").pixels, historico("10", "hh10.png").pixels);
}

// An ant of a game's red nest examined: its three lines in the log, and the box over the game
// screen.
TEST_F(Informacao, ExaminarUmaFormiga) {
  ASSERT_EQ(myrkol({"--novo-jogo", "--tipo", "completo", "--semente", "9", "--ticks", "400",
                    "--salvar", "A.MYK"})
                .codigo,
            0);
  const auto layout = engine::formats::save::ler_layout(fixture::pasta_data() / "save_layout.json");
  ASSERT_TRUE(layout) << layout.error();
  const auto imagem_save = engine::formats::save::ler_arquivo(*layout, raiz() / "A.MYK");
  ASSERT_TRUE(imagem_save) << imagem_save.error();
  const auto estado = engine::rules::estado::Estado::carregar(*imagem_save);
  ASSERT_TRUE(estado) << estado.error();
  // The first ant there but the yellow one.
  std::optional<engine::rules::experimental::ExameCelula> celula;
  for (int y = 0; y < 64 && !celula; ++y)
    for (int x = 0; x < 64 && !celula; ++x)
      if (const auto e = engine::rules::experimental::examinar_celula(*estado, 3, x, y);
          e && e->codigo >= 8 && e->codigo < 254)
        celula = e;
  ASSERT_TRUE(celula);
  const auto x = celula->x, y = celula->y;
  const std::vector<std::string> bancos{"SHARED", "TERVOLD", "SOUND"};
  auto hub = engine::recursos::Recursos::novo(raiz() / "jogo", bancos, fixture::pasta_data(),
                                              std::nullopt, {});
  ASSERT_TRUE(hub) << hub.error();
  const auto janela = engine::core::exame::JanelaExame::carregar(*hub);
  ASSERT_TRUE(janela) << janela.error();
  const auto r = myrkol({"--save", "A.MYK", "--acoes", "ninho_vermelho", "--examinar",
                         fmt::format("{},{}", x, y), "--exportar-tela-jogo", "e.png"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  const auto linhas = fixture::linhas(r.saida);
  ASSERT_GE(linhas.size(), 2u);
  EXPECT_EQ(linhas[linhas.size() - 2], janela->linha_de_registro(*celula)) << r.saida;
  EXPECT_TRUE(linhas[linhas.size() - 2].starts_with(fmt::format("Examine ({}, {}): ", x, y)));
  const auto imagem = fixture::png_do_arquivo(raiz() / "e.png");
  ASSERT_TRUE(imagem) << imagem.error();
  const auto d = fixture::diferenca_do_dourado(*imagem, "tela_jogo_exame");
  EXPECT_FALSE(d.has_value()) << *d;
}

}  // namespace
