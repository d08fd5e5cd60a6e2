// The mini map in the session: opened from its strip button (pausing), closed by a press outside
// (the pause put back), the release of the opening press on its map opening the map window; and
// the automation's --mini-mapa with its two errors.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "core/janelas/janelas.hpp"
#include "programa/sessao/apoio.hpp"
#include "sessao/acoes_janelas.hpp"
#include "sessao/mini_mapa.hpp"

namespace {

using apoio::apertar;
using apoio::Roteiro;
using apoio::soltar;
using programa::sessao::Sessao;
namespace jn = engine::core::janelas;
namespace fs = std::filesystem;

std::pair<std::int32_t, std::int32_t> centro_do_botao(const Sessao& s) {
  const auto b = programa::sessao::botao_do_mini_mapa(s);
  EXPECT_TRUE(b);
  return {(std::int32_t{b->x0} + b->x1) / 2, (std::int32_t{b->y0} + b->y1) / 2};
}

// Pausing while open: a press outside closes it and puts back the pause it found.
TEST(MiniMapaNaSessao, AbreComPausaEFechaComAPausaDeAntes) {
  for (const std::int16_t pausado : {std::int16_t{0}, std::int16_t{1}}) {
    Sessao s = apoio::sessao();
    s.partida.definir_pausa(pausado != 0);
    const auto [x, y] = centro_do_botao(s);
    Roteiro r;
    r.em(0, apertar(x, y)).em(10, soltar(x, y));
    auto saida = apoio::rodar(s, r, 30);
    EXPECT_EQ(apoio::linhas_com(saida, "mini map"),
              std::vector<std::string>{"mini map opened (plane 1)"});
    ASSERT_TRUE(s.mini_mapa.aberto);
    EXPECT_NE(s.partida.estado.GamePaused, 0);
    // Keys and presses elsewhere do not reach the game while it is open.
    Roteiro fora;
    fora.em(0, apoio::tecla(SDLK_F4, KMOD_LCTRL)).em(5, apertar(2, 430)).em(10, soltar(2, 430));
    saida = apoio::rodar(s, fora, 30);
    EXPECT_EQ(apoio::linhas_com(saida, "mini map"), std::vector<std::string>{"mini map closed"});
    EXPECT_TRUE(apoio::linhas_com(saida, "window 1").empty());
    EXPECT_FALSE(s.mini_mapa.aberto);
    EXPECT_EQ(s.partida.estado.GamePaused != 0, pausado != 0);
  }
}

// The release of the opening press on the mini map's map opens the map window; a nest view
// goes to the surface first. A press on its map centres the edit view.
TEST(MiniMapaNaSessao, SoltarNoMapaAbreAJanelaDoMapa) {
  Sessao s = apoio::sessao();
  s.partida.estado.OptionStates[0] = 0;
  // Without the yard window, which the release would show instead.
  programa::sessao::fechar_janela(s, s.janelas.id_do_tipo(jn::kQuintal));
  s.partida.rolar_mapa(engine::navegacao::Acao::ninho_preto);
  ASSERT_EQ(s.partida.vista.plano, 2);
  ASSERT_FALSE(s.janelas.tipo_aberto(jn::kMapa));
  const auto [x, y] = centro_do_botao(s);
  Roteiro r;
  r.em(0, apertar(x, y));
  apoio::rodar(s, r, 20);
  ASSERT_TRUE(s.mini_mapa.aberto);
  EXPECT_EQ(s.mini_mapa.plano, 2);
  const auto& j = s.mini_mapa.janela;
  const std::int32_t b = s.mini_mapa.config.moldura.largura_borda;
  const std::int32_t escala = std::max(1, s.mini_mapa.config.escala);
  // A cell in the nest's columns (32 blank ones first).
  const std::int32_t mx = j.x0 + b + (32 + 10) * escala, my = j.y0 + b + 20 * escala;
  Roteiro solta;
  solta.em(0, soltar(mx, my));
  const auto saida = apoio::rodar(s, solta, 20);
  EXPECT_EQ(apoio::linhas_com(saida, "mini map"), std::vector<std::string>{"mini map closed"});
  EXPECT_FALSE(s.mini_mapa.aberto);
  EXPECT_EQ(s.partida.vista.plano, 1);
  EXPECT_TRUE(s.janelas.tipo_aberto(jn::kMapa));
  EXPECT_EQ(s.janelas.gerenciador.janelas.back().id, s.janelas.id_do_tipo(jn::kMapa));

  // Open again (not pending this time), then a press on its map: the view centres there.
  Roteiro outra;
  outra.em(0, apertar(x, y)).em(5, soltar(x, y));
  apoio::rodar(s, outra, 20);
  ASSERT_TRUE(s.mini_mapa.aberto);
  const auto& k = s.mini_mapa.janela;
  Roteiro centro;
  centro.em(0, apertar(k.x0 + b + 100 * escala, k.y0 + b + 40 * escala));
  apoio::rodar(s, centro, 20);
  EXPECT_TRUE(s.mini_mapa.aberto);
  const auto& v = s.partida.vista;
  EXPECT_TRUE(v.x <= 100 && 100 < v.x + v.colunas && v.y <= 40 && 40 < v.y + v.linhas)
      << v.x << ", " << v.y;
}

class MiniMapaPeloPrograma : public testing::Test {
 protected:
  fixture::Execucao myrkol(const std::vector<std::string>& mais,
                           const fs::path& dados = fixture::pasta_data()) const {
    fixture::ProcessoFilho p;
    p.programa = MYRKOL_PROGRAMA;
    p.argumentos = {"--sem-config", "--jogo",   apoio::mundo().jogo().string(),
                    "--dados",      dados.string(), "--novo-jogo", "--tipo", "completo", "--semente", "1",
                    "--ticks",      "0"};
    p.argumentos.insert(p.argumentos.end(), mais.begin(), mais.end());
    p.ambiente["MYRKOL_DIR"] = std::nullopt;
    p.pasta = pasta_.caminho();
    return fixture::executar(p);
  }
  fixture::PastaTemporaria pasta_;
};

TEST_F(MiniMapaPeloPrograma, DuasVezesEOsDoisErros) {
  auto r = myrkol({"--mini-mapa", "2"});
  EXPECT_EQ(r.codigo, 0) << r.erro;
  EXPECT_EQ(apoio::linhas_com(r.saida, "mini map"),
            (std::vector<std::string>{"mini map opened (plane 1)", "mini map closed",
                                      "mini map opened (plane 1)"}));

  // A button the strip does not have; the strip window itself (it has a rectangle but is no
  // object under a point).
  const Sessao s = apoio::sessao();
  const std::string janela = s.tela_jogo.modelo_faixa.elementos.at(0).nome;
  struct Caso {
    std::string botao;
    std::string erro;
  };
  for (const Caso& c : {Caso{"nao_ha", "error: --mini-mapa: button without a rectangle"},
                        Caso{janela, "error: --mini-mapa: the button did not open the mini map"}}) {
    const fs::path dados = pasta_.caminho() / ("dados_" + c.botao);
    fs::copy(fixture::pasta_data(), dados, fs::copy_options::recursive);
    auto mini = engine::json::Json::parse(fixture::dado_distribuido("mini_mapa.json"));
    mini["botao"] = c.botao;
    fixture::gravar(dados / "mini_mapa.json", mini.dump());
    r = myrkol({"--mini-mapa", "1"}, dados);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(fixture::linhas(r.erro).back(), c.erro) << r.erro;
  }
}

}  // namespace
