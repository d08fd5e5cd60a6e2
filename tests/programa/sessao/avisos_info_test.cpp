// What the composition draws over the game and keeps for the loop: the message strip at the
// game clock (a timed text dropped once its deadline has passed), the notice box's area, and the
// info window browsed by clicks on its card's hot spots.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/avisos/avisos.hpp"
#include "core/janelas/janelas.hpp"
#include "fixture/informacao.hpp"
#include "fixture/processo.hpp"
#include "programa/sessao/apoio.hpp"
#include "sessao/acoes_janelas.hpp"
#include "sessao/sessao.hpp"

namespace {

using namespace apoio;
namespace jn = engine::core::janelas;
using engine::core::avisos::TextoFaixa;

const Jogo& jogo() { return mundo(); }

// A timed strip text is drawn up to its deadline and dropped after it; while the yard window is
// the active big window the strip is not drawn, so nothing expires.
TEST(SessaoAvisos, FaixaNoRelogioDoJogo) {
  ps::Sessao s = jogo().novo_jogo(2, 1);
  auto& p = s.partida;
  const std::uint64_t ms = std::max<std::uint64_t>(p.avisos.config.ms_por_tickcount, 1);
  p.ritmo.relogio_ms = 40 * ms;
  p.avisos.definir_texto_faixa(TextoFaixa::Literal{"Hello"}, 0, 40);
  ASSERT_EQ(p.avisos.prazo_faixa, 40u);
  ASSERT_TRUE(ps::compor_tela(s));
  EXPECT_TRUE(p.avisos.texto_faixa_atual);
  p.ritmo.relogio_ms = 41 * ms;
  s.quintal.ativa = true;
  ASSERT_TRUE(ps::compor_tela(s));
  EXPECT_TRUE(p.avisos.texto_faixa_atual);
  s.quintal.ativa = false;
  ASSERT_TRUE(ps::compor_tela(s));
  EXPECT_FALSE(p.avisos.texto_faixa_atual);
  EXPECT_FALSE(p.avisos.prazo_faixa);
}

// The drawn box's area is what a press must hit; with no notice there is none.
TEST(SessaoAvisos, AreaDaCaixaDesenhada) {
  ps::Sessao s = jogo().novo_jogo(2, 1);
  s.area_aviso = ps::Retangulo{1, 1, 2, 2};
  ASSERT_TRUE(ps::compor_tela(s));
  EXPECT_FALSE(s.area_aviso);
  s.partida.avisos.pedir_fim_de_jogo(true, 2, 1234);
  ASSERT_TRUE(ps::compor_tela(s));
  ASSERT_TRUE(s.area_aviso);
  const auto a = *s.area_aviso;
  EXPECT_LT(a.x0, a.x1);
  EXPECT_LT(a.y0, a.y1);
  EXPECT_LE(a.x1, 640);
  EXPECT_GE(a.y0, s.interface.moldura.faixa.altura);
}

// While the yellow ant's animation sequence runs no box is drawn, so none can be hit; its last
// frame held on screen after it ended leaves the box drawn.
TEST(SessaoAvisos, SemCaixaDuranteASequencia) {
  ps::Sessao s = jogo().novo_jogo(2, 1);
  auto& p = s.partida;
  ASSERT_TRUE(p.avisos.pedir_mensagem(1020, true, {}));
  p.mapa.animacoes.push_back({});
  ASSERT_TRUE(ps::compor_tela(s));
  EXPECT_FALSE(s.area_aviso);
  p.mapa.animacoes.clear();
  engine::core::partida::QuadroMapa ultimo;
  ultimo.terreno = *p.estado.terreno(1);
  ultimo.ocupantes = *p.estado.ocupantes(1);
  p.mapa.plano_instantaneo = 1;
  p.mapa.quadro_instantaneo = ultimo;
  ASSERT_TRUE(ps::compor_tela(s));
  EXPECT_TRUE(s.area_aviso);
}

// Opened closed, the window shows its first card; a hot spot opens the queen's card and logs it;
// raising the open window keeps the card, opening it again after a close starts over.
TEST(SessaoInfo, CartasPorCliquesEReinicio) {
  ps::Sessao s = jogo().novo_jogo(2, 1);
  ps::mostrar_info(s);
  ASSERT_TRUE(s.janelas.tipo_aberto(jn::kInfo));
  ASSERT_TRUE(ps::compor_tela(s));
  ASSERT_TRUE(s.info.carta);
  EXPECT_EQ(s.info.carta->titulo, "Ant colony");
  const auto area = s.janelas.area_info(s.hub());
  ASSERT_TRUE(area);

  testing::internal::CaptureStdout();
  ps::pressionar_em_janelas(s, area->x0 + 10, area->y0 + 10, false);
  EXPECT_EQ(fixture::linhas(testing::internal::GetCapturedStdout()),
            (std::vector<std::string>{fmt::format("info: card {}", fixture::kCartaRainha)}));
  EXPECT_EQ(s.info.atual, fixture::kCartaRainha);
  ASSERT_TRUE(ps::compor_tela(s));
  ASSERT_TRUE(s.info.carta);

  ps::mostrar_info(s);
  EXPECT_EQ(s.info.atual, fixture::kCartaRainha);
  ASSERT_TRUE(s.janelas.gerenciador.fechar(s.janelas.id_do_tipo(jn::kInfo)));
  ps::sincronizar_janelas(s);
  ps::mostrar_info(s);
  EXPECT_EQ(s.info.atual, fixture::kCartaInicial);
  EXPECT_FALSE(s.info.carta);
}

// A card that cannot be read leaves the window without a card and says so on every frame.
TEST(SessaoInfo, CartaIlegivelACadaQuadro) {
  ps::Sessao s = jogo().novo_jogo(2, 1);
  ps::mostrar_info(s);
  s.info.atual = fixture::kCartaSemCorpo;
  testing::internal::CaptureStdout();
  ASSERT_TRUE(ps::compor_tela(s));
  ASSERT_TRUE(ps::compor_tela(s));
  const auto linhas = fixture::linhas(testing::internal::GetCapturedStdout());
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[0], linhas[1]);
  EXPECT_TRUE(linhas[0].starts_with(fmt::format("info: card {}: ", fixture::kCartaSemCorpo)))
      << linhas[0];
  EXPECT_FALSE(s.info.carta);
}

}  // namespace
