// The message strip: its element of the strip template on the screen, a timed text drawn up to
// its deadline and dropped after it, the colours and the texts a strip text stands for.

#include "core/avisos/faixa.hpp"

#include <gtest/gtest.h>

#include <string>

#include "apoio_avisos.hpp"
#include "core/telas/telas.hpp"
#include "fixture/tela.hpp"

namespace {

using namespace engine::core::avisos;  // NOLINT(google-build-using-namespace)
namespace telas = engine::core::telas;

constexpr std::uint8_t kTela = 3;

// The strip template at its slot: "faixa" (0, 0, 640, 20) in colour 3 (ink 1 on 14), at (0, 3).
struct Faixa {
  apoio_avisos::JogoSintetico j;
  engine::formats::janela::LayoutJanela modelo;
  std::int16_t x = 0;
  std::int16_t y = 0;

  Faixa() {
    auto m = telas::carregar_modelo(j.hub(), fixture::kSlotFaixa);
    EXPECT_TRUE(m) << m.error();
    modelo = std::move(*m);
    const auto p = engine::core::interface::Interface::posicao_janela(j.interface,
                                                                      fixture::kSlotFaixa, modelo);
    EXPECT_TRUE(p);
    x = p->x;
    y = p->y;
  }

  engine::Resultado<void> desenhar(Quadro& q, Avisos& avisos, std::uint64_t agora) const {
    return desenhar_faixa(modelo, x, y, q, j.hub(), j.interface, avisos, agora);
  }
};

// Pixels of colour `cor` in the rectangle.
int contar(const Quadro& q, Retangulo r, std::uint8_t cor) {
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) n += q.pixel(x, y) == cor ? 1 : 0;
  return n;
}

constexpr Retangulo kFaixa{0, 3, 640, 23};

TEST(Faixa, TextoComPrazoDesenhadoAteElePassar) {
  Faixa f;
  Avisos avisos(f.j.config);
  // 10 units × 10 / 33: deadline 3.
  avisos.definir_texto_faixa(TextoFaixa::Literal{"Fast speed"}, 10, 0);
  ASSERT_EQ(avisos.prazo_faixa, std::optional<std::uint64_t>(3));
  auto q = Quadro::novo(640, 30, kTela);
  ASSERT_TRUE(f.desenhar(q, avisos, 3));
  EXPECT_GT(contar(q, kFaixa, 1), 0);
  EXPECT_EQ(contar(q, kFaixa, 1) + contar(q, kFaixa, 14), 640 * 20);
  EXPECT_EQ(q.pixel(0, 2), kTela);
  EXPECT_EQ(q.pixel(0, 23), kTela);
  EXPECT_TRUE(avisos.texto_faixa_atual);
  f.j.comparar(q, "aviso_faixa");

  ASSERT_TRUE(f.desenhar(q, avisos, 4));
  EXPECT_EQ(contar(q, kFaixa, 14), 640 * 20);
  EXPECT_FALSE(avisos.texto_faixa_atual);
  EXPECT_FALSE(avisos.prazo_faixa);
}

TEST(Faixa, SemElementoNadaMuda) {
  Faixa f;
  // A template without the element "faixa".
  auto outro = telas::carregar_modelo(f.j.hub(), fixture::kModeloTeste);
  ASSERT_TRUE(outro) << outro.error();
  f.modelo = std::move(*outro);
  Avisos avisos(f.j.config);
  avisos.definir_texto_faixa(TextoFaixa::Literal{"x"}, 0, 0);
  auto q = Quadro::novo(640, 30, kTela);
  const auto antes = q.pixels;
  EXPECT_EQ(f.desenhar(q, avisos, 100).error(), "strip has no object faixa");
  EXPECT_EQ(q.pixels, antes);
  EXPECT_TRUE(avisos.texto_faixa_atual);  // expired, yet kept
}

TEST(Faixa, FundoSoEmCadaCaso) {
  Faixa f;
  const auto& cfg = f.j.config.faixa;
  const auto tamanho = f.j.hub().lista_de_textos(cfg.lista).size();
  ASSERT_GT(tamanho, 0u);
  struct Caso {
    const char* nome;
    std::optional<TextoFaixa> texto;
    std::uint64_t fonte;
  };
  const Caso casos[] = {
      {"sem texto", std::nullopt, cfg.fonte},
      {"entrada igual ao tamanho", TextoFaixa::Lista{cfg.lista, tamanho}, cfg.fonte},
      {"lista que falta", TextoFaixa::Lista{4444, 0}, cfg.fonte},
      {"fonte fora da lista", TextoFaixa::Literal{"Fast speed"}, 40},
      {"fonte vazia", TextoFaixa::Literal{"Fast speed"}, 5},  // Courier: not in the installation
  };
  for (const auto& k : casos) {
    auto c = cfg;
    c.fonte = k.fonte;
    auto q = Quadro::novo(640, 30, kTela);
    q.recorte = Retangulo{0, 1, 640, 30};
    escrever_faixa(q, f.j.hub(), f.j.interface, c, kFaixa, 3, k.texto);
    EXPECT_EQ(contar(q, kFaixa, 14), 640 * 20) << k.nome;
    EXPECT_EQ(q.recorte, (Retangulo{0, 1, 640, 30})) << k.nome;
  }

  // A list entry that is there is drawn.
  auto q = Quadro::novo(640, 30, kTela);
  escrever_faixa(q, f.j.hub(), f.j.interface, cfg, kFaixa, 3, TextoFaixa::Lista{cfg.lista, 0});
  EXPECT_GT(contar(q, kFaixa, 1), 0);
}

TEST(Faixa, CorForaDaTabelaPretoNoBranco) {
  Faixa f;
  auto q = Quadro::novo(640, 30, kTela);
  escrever_faixa(q, f.j.hub(), f.j.interface, f.j.config.faixa, kFaixa, 200,
                 TextoFaixa::Literal{"Fast speed"});
  const int tinta = contar(q, kFaixa, 0);
  EXPECT_GT(tinta, 0);
  EXPECT_EQ(tinta + contar(q, kFaixa, 15), 640 * 20);
  // Centred one pixel left of the middle, never left of the strip: the ink is inside it.
  EXPECT_EQ(contar(q, {0, 3, 200, 23}, 0), 0);
}

TEST(TextoDaFaixa, LiteralEmLatin1EEntradaDaLista) {
  Faixa f;
  const auto b = [](std::string s) { return engine::Bytes(s.begin(), s.end()); };
  EXPECT_EQ(texto_da_faixa(f.j.hub(), TextoFaixa::Literal{"A\u0100\u00e9!"}),
            (engine::Bytes{'A', '?', 0xE9, '!'}));
  const auto& cfg = f.j.config.faixa;
  const auto lista = f.j.hub().lista_de_textos(cfg.lista);
  ASSERT_GE(lista.size(), 2u);
  EXPECT_EQ(texto_da_faixa(f.j.hub(), TextoFaixa::Lista{cfg.lista, 1}), lista[1]);
  EXPECT_EQ(texto_da_faixa(f.j.hub(), TextoFaixa::Lista{cfg.lista, lista.size()}), b(""));
  EXPECT_EQ(texto_da_faixa(f.j.hub(), TextoFaixa::Lista{4444, 0}), b(""));
}

}  // namespace
