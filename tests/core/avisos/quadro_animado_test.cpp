// The animated pictures: the background alone until the first frame, the frame at every point
// cut at the picture, the kept-open picture's frame colour, and the spider's first frame drawn
// from the synthetic installation as the head notice.

#include "core/avisos/quadro_animado.hpp"

#include <gtest/gtest.h>

#include "apoio_avisos.hpp"
#include "core/avisos/amarela.hpp"
#include "fixture/avisos.hpp"

namespace {

using namespace engine::core::avisos;  // NOLINT(google-build-using-namespace)

// The background alone, as the frame drawing leaves it.
Quadro so_o_fundo(const apoio_avisos::JogoSintetico& j, std::uint16_t bitmap, bool ativa = true) {
  auto q = j.tela();
  EXPECT_TRUE(desenhar_figura(q, j.hub(), *j.config.quadro_amarela, bitmap, 0, 0, ativa));
  return q;
}

EstadoAnimacao linha_do_tempo(std::uint8_t animacao, std::optional<std::uint16_t> imagem) {
  EstadoAnimacao e;
  e.animacao = animacao;
  e.imagem = imagem;
  e.fase = FaseAnimacao::quadros;
  return e;
}

TEST(QuadroAnimado, FundoSoAteOPrimeiroQuadro) {
  apoio_avisos::JogoSintetico j;
  Avisos avisos(j.config);
  ASSERT_TRUE(avisos.pedir_animacao(0, false, 0));
  avisos.avancar(0);
  avisos.avancar(9);  // the start sound: 500 ms (10 ticks) to wait
  ASSERT_EQ(avisos.animacao->fase, FaseAnimacao::espera_som);
  auto q = j.tela();
  const auto r = Avisos::desenhar_atual(q, j.hub(), j.interface, avisos);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->clique, (Retangulo{0, 0, 640, 480}));
  EXPECT_EQ(q.pixels, so_o_fundo(j, fixture::kFundoAranha).pixels);

  // The frames begin at tick 19 and the first is due one interval (10 / 3 ticks) later.
  avisos.avancar(23);
  ASSERT_EQ(avisos.animacao->imagem, std::optional<std::uint16_t>(9201));
  q = j.tela();
  ASSERT_TRUE(Avisos::desenhar_atual(q, j.hub(), j.interface, avisos));
  j.comparar(q, "aviso_animacao");
}

TEST(QuadroAnimado, CadaPontoCortadoNaImagem) {
  apoio_avisos::JogoSintetico j;
  Avisos avisos(j.config);
  const auto& qa = *j.config.quadro_amarela;
  const int x = qa.imagem_em[0];
  const int y = qa.imagem_em[1];
  // The antlion's frame at its two points (32, 40) and (96, 40): its dark red body at (16, 20).
  auto q = j.tela();
  ASSERT_TRUE(desenhar_quadro_animado(q, j.hub(), avisos, linha_do_tempo(1, 9211), true));
  EXPECT_EQ(q.pixel(x + 32 + 16, y + 40 + 20), 1);
  EXPECT_EQ(q.pixel(x + 96 + 16, y + 40 + 20), 1);
  EXPECT_EQ(q.pixel(x + 64 + 16, y + 40 + 20), 11);  // the sand between them

  // No points: the background only; a point near the corner: cut at the picture's last
  // visible column and row.
  auto& leao = *avisos.config.quadros_animados->formiga_leao;
  leao.posicoes.clear();
  q = j.tela();
  ASSERT_TRUE(desenhar_quadro_animado(q, j.hub(), avisos, linha_do_tempo(1, 9211), true));
  EXPECT_EQ(q.pixels, so_o_fundo(j, fixture::kFundoFormigaLeao).pixels);
  leao.posicoes = {{150, 110}};
  q = j.tela();
  ASSERT_TRUE(desenhar_quadro_animado(q, j.hub(), avisos, linha_do_tempo(1, 9211), true));
  EXPECT_EQ(q.pixel(x + 158, y + 118), 3);  // the frame's olive sand
  EXPECT_EQ(q.pixel(x + 159, y + 118), qa.cor_borda);
  EXPECT_EQ(q.pixel(x + 158, y + 119), qa.cor_borda);

  // A missing frame bitmap is the error; a missing record draws nothing.
  EXPECT_EQ(desenhar_quadro_animado(q, j.hub(), avisos, linha_do_tempo(1, 4444), true).error(),
            "object not found: type 2 id 4444");
  avisos.config.quadros_animados->formiga_leao.reset();
  q = j.tela();
  const auto antes = q.pixels;
  ASSERT_TRUE(desenhar_quadro_animado(q, j.hub(), avisos, linha_do_tempo(1, 9211), true));
  ASSERT_TRUE(desenhar_quadro_animado(q, j.hub(), avisos, linha_do_tempo(7, 9211), true));
  EXPECT_EQ(q.pixels, antes);
}

TEST(QuadroAnimado, AbertaInativaSobUmaCaixa) {
  apoio_avisos::JogoSintetico j;
  const auto& qa = *j.config.quadro_amarela;
  const int x = qa.imagem_em[0] - qa.borda;
  const int y = qa.imagem_em[1] - qa.borda;
  struct Caso {
    std::optional<std::uint8_t> inativa;
    bool com_caixa;
    std::uint8_t cor;
  };
  for (const auto& k :
       {Caso{5, true, 5}, Caso{5, false, qa.cor_borda}, Caso{std::nullopt, true, qa.cor_borda}}) {
    auto config = j.config;
    config.quadro_amarela->cor_borda_inativa = k.inativa;
    Avisos avisos(config);
    avisos.animacao_aberta = linha_do_tempo(2, 9224);
    if (k.com_caixa) {
      ASSERT_TRUE(avisos.pedir_mensagem(10030, true, {}));
    }
    auto q = j.tela();
    ASSERT_TRUE(Avisos::desenhar_animacao(q, j.hub(), avisos));
    EXPECT_EQ(q.pixel(x, y), k.cor);
    // The head notice draws it first, in the same colour.
    auto atual = j.tela();
    ASSERT_TRUE(Avisos::desenhar_atual(atual, j.hub(), j.interface, avisos));
    EXPECT_EQ(atual.pixel(x, y), k.cor);
  }
  // Nothing kept open: nothing drawn.
  Avisos vazio(j.config);
  auto q = j.tela();
  const auto antes = q.pixels;
  ASSERT_TRUE(Avisos::desenhar_animacao(q, j.hub(), vazio));
  EXPECT_EQ(q.pixels, antes);
  EXPECT_EQ(q.pixel(0, 0), apoio_avisos::kFundo);
}

}  // namespace
