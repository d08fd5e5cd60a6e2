#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/gerenciador/gerenciador.hpp"
#include "fixture/gerenciador.hpp"

namespace {

using namespace teste_janelas;
using gr::Gerenciador;
using gr::Quadro;
using gr::Retangulo;

// Every pixel a low palette index, so every XOR shows.
Quadro fundo() {
  Quadro q = Quadro::novo(700, 500, 0);
  for (std::size_t y = 0; y < q.altura; ++y)
    for (std::size_t x = 0; x < q.largura; ++x)
      q.pixels[y * q.largura + x] = static_cast<std::uint8_t>((x * 3 + y * 5) % 16);
  return q;
}

// The surface with the given inclusive rings XORed in the manager's colour and phase.
Quadro com_aneis(const Gerenciador& g, const std::vector<Retangulo>& aneis) {
  Quadro q = fundo();
  for (const Retangulo& r : aneis) q.contorno_xor(r, g.cor_contorno_arrasto, g.fase_contorno);
  return q;
}

// Draws the overlays, compares, draws them again and finds the surface as it was.
void conferir(const Gerenciador& g, bool esconder, const Quadro& esperado) {
  Quadro q = fundo();
  g.desenhar(q, nullptr, esconder);
  EXPECT_EQ(q.pixels, esperado.pixels);
  g.desenhar(q, nullptr, esconder);
  EXPECT_EQ(q.pixels, fundo().pixels);
}

TEST(GerenciadorDesenho, MoveOutlineRings) {
  struct Caso {
    bool redimensionavel;
    std::uint16_t borda;
    std::uint32_t fase;
    int aneis;
  };
  const Caso casos[] = {{true, 4, 0, 3}, {true, 3, 1, 2}, {true, 2, 0, 1}, {false, 4, 1, 1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.borda);
    Gerenciador g = gr::Gerenciador::novo(menu_dez_itens(), {100, 60}, 9, 1, DESKTOP, c.fase);
    gr::EstiloJanela estilo = COMPLETA;
    estilo.redimensionavel = c.redimensionavel;
    g.abrir(1, {100, 100, 300, 250}, estilo, c.borda, 18, 17);
    ASSERT_EQ(g.clique(200, 100 + c.borda + 2, false).tipo, gr::EventoGerenciador::Tipo::nada);
    g.mover_mouse(207, 100 + c.borda + 2 + 5);
    std::vector<Retangulo> aneis;
    for (int j = 0; j < c.aneis; ++j)
      aneis.push_back({static_cast<std::int16_t>(107 + j), static_cast<std::int16_t>(105 + j),
                       static_cast<std::int16_t>(306 - j), static_cast<std::int16_t>(254 - j)});
    conferir(g, false, com_aneis(g, aneis));
    // The hide flag is for the thumb only.
    conferir(g, true, com_aneis(g, aneis));
  }
}

TEST(GerenciadorDesenho, ThumbOutline) {
  Gerenciador g = gerenciador();
  abrir_completa(g, 1);
  g.definir_rolagem(1, 0, 10, 0, 10);
  // Vertical: VX 279, IX1 296; the thumb starts at 139 and is dragged to 167.
  g.clique(285, 145, false);
  g.mover_mouse(285, 173);
  conferir(g, false, com_aneis(g, {{279, 167, 296, 184}}));
  conferir(g, true, fundo());
  g.soltar(285, 173);
  // Horizontal: HY 229, IY1 246; the thumb starts at 120.
  g.clique(125, 240, false);
  conferir(g, false, com_aneis(g, {{120, 229, 137, 246}}));
}

TEST(GerenciadorDesenho, MenuIsDrawnOverTheOutlines) {
  Gerenciador g = gerenciador();
  abrir_completa(g, 1);
  g.clique(110, 110, false);
  ASSERT_TRUE(g.menu.has_value());
  const Retangulo r = g.retangulo_menu(*g.menu);
  EXPECT_EQ(r, (Retangulo{100, 122, 250, 276}));
  Quadro q = fundo();
  g.desenhar(q, nullptr, false);
  EXPECT_EQ(q.pixel(r.x0, r.y0), g.menu_sistema.cor_borda);
  EXPECT_EQ(q.pixel(r.x0 + 5, r.y0 + 5), g.menu_sistema.cor_realce);  // item 0 highlighted
  EXPECT_EQ(q.pixel(r.x0 + 5, r.y0 + 25), g.menu_sistema.cor_fundo);
  EXPECT_EQ(q.pixel(r.x1, r.y0), fundo().pixel(r.x1, r.y0));
}

}  // namespace
