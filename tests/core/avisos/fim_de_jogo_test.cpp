// The end-of-game window: the rating by the score bands, the game-type, points and rating texts
// in their elements, the offset, the errors in their order with the clip restored, and the
// window of a won full game drawn from the synthetic installation as the head notice.

#include "core/avisos/fim_de_jogo.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "apoio_avisos.hpp"
#include "core/avisos/avisos.hpp"
#include "core/telas/telas.hpp"
#include "fixture/avisos.hpp"

namespace {

using namespace engine::core::avisos;  // NOLINT(google-build-using-namespace)
namespace telas = engine::core::telas;

TEST(Avaliacao, FaixasContadasAteAPrimeiraAcima) {
  struct Caso {
    std::vector<std::int64_t> faixas;
    std::uint16_t tipo;
    bool venceu;
    std::int64_t pontos;
    std::int64_t divisor_full;
    std::uint64_t soma_derrota;
    std::uint64_t indice;
  };
  const Caso casos[] = {
      {{100, 300, 200}, 1, true, 250, 4, 0, 1},  // stops at 300, though 200 is below 250
      {{100, 200}, 1, true, 100, 4, 0, 1},       // a score equal to a band reaches it
      {{100, 200}, 1, true, 0, 4, 3, 0},
      {{100, 200}, 1, false, 0, 4, 3, 3},
      {{100, 200}, 1, false, 500, 4, 3, 5},
      {{150}, 2, true, 1000, 10, 0, 0},  // a full game rated 100
      {{150}, 1, true, 1000, 10, 0, 1},  // other games are not divided
      {{150}, 2, true, 1000, 1, 0, 1},   // below 2: undivided
      {{150}, 2, true, 1000, 0, 0, 1},
      {{150}, 2, true, 1000, -10, 0, 1},
      {{150}, 2, true, -1000, 10, 0, 0},  // -100, truncated toward zero
      {{-150}, 2, true, -1499, 10, 0, 1},
      {{}, 1, true, 5, 1, 0, 0},
      {{0, 1, 2}, 3, true, 9, 1, 0, 3},
      {{0},
       1,
       false,
       9,
       1,
       std::numeric_limits<std::uint64_t>::max(),
       std::numeric_limits<std::uint64_t>::max()},
  };
  for (const auto& k : casos) {
    ConfigFimDeJogo c;
    c.faixas_avaliacao = k.faixas;
    c.divisor_full = k.divisor_full;
    c.soma_derrota = k.soma_derrota;
    EXPECT_EQ(indice_avaliacao(c, k.tipo, k.venceu, k.pontos), k.indice)
        << k.tipo << " " << k.pontos << " " << k.divisor_full;
  }
}

// The shipped window and its texts on the synthetic installation.
struct Fim {
  apoio_avisos::JogoSintetico j;
  ConfigFimDeJogo cfg = j.config.fim_de_jogo;

  engine::Resultado<FimDeJogoDesenhado> desenhar(Quadro& q, std::uint16_t tipo, bool venceu,
                                                 std::int64_t pontos) const {
    return desenhar_fim_de_jogo(q, j.hub(), j.interface, cfg, tipo, venceu, pontos);
  }
  // The screen rectangle of element `nome` as drawn with `cfg`.
  Retangulo elemento(const std::string& nome) const {
    const auto modelo = telas::carregar_modelo(j.hub(), cfg.janela);
    EXPECT_TRUE(modelo);
    const auto r = telas::retangulo_do_objeto(j.interface, cfg.janela, *modelo, nome, cfg.ajuste[0],
                                              cfg.ajuste[1]);
    EXPECT_TRUE(r) << r.error();
    return r->first;
  }
};

// The pixels of a rectangle, row by row.
std::vector<std::uint8_t> recorte_de(const Quadro& q, Retangulo r) {
  std::vector<std::uint8_t> v;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) v.push_back(*q.pixel(x, y));
  return v;
}

// What a text element shows: its rectangle one pixel in on the right and one further down.
Retangulo area_do_texto(Retangulo r) {
  return {r.x0, r.y0, static_cast<std::int16_t>(r.x1 - 1), static_cast<std::int16_t>(r.y1 + 1)};
}

TEST(FimDeJogo, TextosNosSeusElementos) {
  Fim f;
  const Retangulo tipo = area_do_texto(f.elemento("tipo"));
  const Retangulo pontos = area_do_texto(f.elemento("pontos"));
  const Retangulo avaliacao = area_do_texto(f.elemento("avaliacao"));

  // The points as the score's decimal digits, with a leading minus; written centred in the
  // element's colour 0 (black on white) with the window's font.
  auto q = f.j.tela();
  q.recorte = Retangulo{0, 0, 640, 480};
  const auto r = f.desenhar(q, 1, true, -5);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(q.recorte, (Retangulo{0, 0, 640, 480}));
  auto esperado = q;
  esperado.recorte = pontos;
  const engine::Bytes menos_cinco{'-', '5'};
  esperado.escrever(pontos, *f.j.interface.fontes[f.cfg.fonte], menos_cinco, 3, 0, 15);
  EXPECT_EQ(esperado.pixels, q.pixels);
  EXPECT_GT(std::ranges::count(recorte_de(q, pontos), 0), 0);

  // A game kind past the four takes the text at tipo_padrao (1, the quick game's).
  auto rapido = f.j.tela();
  ASSERT_TRUE(f.desenhar(rapido, 1, true, 700));
  auto setimo = f.j.tela();
  ASSERT_TRUE(f.desenhar(setimo, 7, true, 700));
  EXPECT_EQ(setimo.pixels, rapido.pixels);
  auto completo = f.j.tela();
  ASSERT_TRUE(f.desenhar(completo, 2, true, 700));
  EXPECT_NE(recorte_de(completo, tipo), recorte_de(rapido, tipo));

  // A full game of 10000 points is rated as 2500 (divisor_full 4) but shows 10000.
  auto cheio = f.j.tela();
  ASSERT_TRUE(f.desenhar(cheio, 2, true, 10000));
  auto rapido_dez_mil = f.j.tela();
  ASSERT_TRUE(f.desenhar(rapido_dez_mil, 1, true, 10000));
  auto rapido_2500 = f.j.tela();
  ASSERT_TRUE(f.desenhar(rapido_2500, 1, true, 2500));
  EXPECT_EQ(recorte_de(cheio, pontos), recorte_de(rapido_dez_mil, pontos));
  EXPECT_EQ(recorte_de(cheio, avaliacao), recorte_de(rapido_2500, avaliacao));
  EXPECT_NE(recorte_de(cheio, avaliacao), recorte_de(rapido_dez_mil, avaliacao));
}

TEST(FimDeJogo, AjusteMoveJanelaTextosEClique) {
  Fim f;
  auto q = f.j.tela();
  const auto r = f.desenhar(q, 2, true, 14500);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->clique, f.elemento("ok"));
  f.cfg.ajuste = {5, -3};
  auto movido = f.j.tela();
  const auto m = f.desenhar(movido, 2, true, 14500);
  ASSERT_TRUE(m) << m.error();
  EXPECT_EQ(m->clique, (Retangulo{static_cast<std::int16_t>(r->clique.x0 + 5),
                                  static_cast<std::int16_t>(r->clique.y0 - 3),
                                  static_cast<std::int16_t>(r->clique.x1 + 5),
                                  static_cast<std::int16_t>(r->clique.y1 - 3)}));
  int diferentes = 0;
  for (int y = 3; y < 480; ++y)
    for (int x = 0; x + 5 < 640; ++x) diferentes += q.pixel(x, y) != movido.pixel(x + 5, y - 3);
  EXPECT_EQ(diferentes, 0);
  EXPECT_NE(q.pixels, movido.pixels);
}

TEST(FimDeJogo, ErrosNaOrdemComORecorteDeVolta) {
  struct Caso {
    const char* nome;
    void (*mudar)(ConfigFimDeJogo&);
    const char* erro;
  };
  const Caso casos[] = {
      {"modelo", [](ConfigFimDeJogo& c) { c.janela = 39; }, "object not found: type 0 id 39"},
      {"posicao", [](ConfigFimDeJogo& c) { c.janela = fixture::kModeloCaixa; },
       "window 1500 has no position"},
      {"fonte", [](ConfigFimDeJogo& c) { c.fonte = 9; }, "font 9 missing"},
      {"fonte vazia", [](ConfigFimDeJogo& c) { c.fonte = 5; }, "font 5 missing"},
      {"tipo", [](ConfigFimDeJogo& c) { c.objeto_tipo = "genero"; },
       "object genero does not exist"},
      {"avaliacao", [](ConfigFimDeJogo& c) { c.objeto_avaliacao = "nota"; },
       "object nota does not exist"},
      {"clique", [](ConfigFimDeJogo& c) { c.objeto_clique = "clique"; },
       "object clique does not exist"},
  };
  for (const auto& k : casos) {
    Fim f;
    k.mudar(f.cfg);
    auto q = f.j.tela();
    q.recorte = Retangulo{1, 1, 600, 400};
    const auto r = f.desenhar(q, 1, true, 3);
    ASSERT_FALSE(r) << k.nome;
    EXPECT_EQ(r.error(), k.erro) << k.nome;
    EXPECT_EQ(q.recorte, (Retangulo{1, 1, 600, 400})) << k.nome;
  }
}

TEST(FimDeJogoDourado, JogoCompletoVencido) {
  apoio_avisos::JogoSintetico j;
  Avisos avisos(j.config);
  avisos.definir_texto_faixa(TextoFaixa::Literal{"gone"}, std::nullopt, 0);
  avisos.pedir_fim_de_jogo(true, 2, 14500);
  EXPECT_FALSE(avisos.texto_faixa_atual);
  auto q = j.tela();
  const auto r = Avisos::desenhar_atual(q, j.hub(), j.interface, avisos);
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(r->clique);
  j.comparar(q, "aviso_fim_de_jogo");
  // It never closes by time.
  EXPECT_EQ(tipo(avisos.avancar(0)), TIPO_NENHUM);
  EXPECT_EQ(tipo(avisos.avancar(1u << 30)), TIPO_NENHUM);
}

}  // namespace
