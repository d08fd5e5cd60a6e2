// The edit view's tile renderer: which floor and creature tile each cell takes (nest offset, scent
// strengths, the yellow ant's two cells), the failures with their cells, and views that wrap or
// stand taller than the plane.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mapa.hpp"

namespace {

namespace mp = engine::core::mapa;
using engine::core::edicao::VistaEdicao;
using engine::formats::quadro::Quadro;
using engine::formats::save::ValoresAmarela;
using engine::formats::tiles::Tile;
using engine::rules::area_mapa::AreaMapa;

// Tile t carries its number: pixel (0, 0) its low byte, (1, 0) its high byte; a creature tile
// is transparent (13) elsewhere, a floor tile holds 200 there.
std::vector<Tile> tiles(std::size_t n, bool criatura) {
  std::vector<Tile> v(n);
  for (std::size_t t = 0; t < n; ++t) {
    v[t].fill(criatura ? 13 : 200);
    v[t][0] = static_cast<std::uint8_t>(t);
    v[t][1] = static_cast<std::uint8_t>(t >> 8);
  }
  return v;
}

struct Cena {
  AreaMapa area = AreaMapa::Superficie;
  engine::Bytes plano;
  engine::rules::vida::Vida vida;
  std::optional<engine::Bytes> cheiro;
  std::vector<Tile> chao = tiles(256, false);
  std::vector<Tile> seres = tiles(384, true);
  ValoresAmarela amarela;
  VistaEdicao vista;

  explicit Cena(AreaMapa a) : area(a), plano(engine::rules::area_mapa::tamanho_plano(a), 0) {
    vista.area = a;
    vista.plano = static_cast<std::int16_t>(static_cast<int>(a) + 1);
    vista.colunas = 4;
    vista.linhas = 2;
  }
  engine::Bytes& camada() {
    return area == AreaMapa::Superficie   ? vida.superficie
           : area == AreaMapa::NinhoPreto ? vida.ninho_preto
                                          : vida.ninho_vermelho;
  }
  void por(std::int32_t x, std::int32_t y, std::uint8_t terreno, std::uint8_t ser = 0) {
    plano[static_cast<std::size_t>(x * 64 + y)] = terreno;
    camada()[static_cast<std::size_t>(x * 64 + y)] = ser;
  }
  engine::Resultado<Quadro> desenhar() {
    Quadro q = Quadro::novo(64, 32, 0);
    mp::VistaPlano p{area, plano, std::nullopt};
    if (cheiro) p.cheiro = *cheiro;
    auto r = mp::desenhar_plano(q, vista, p, vida, chao, seres, amarela, 0, 0);
    if (!r) return engine::falha(std::move(r.error()));
    return q;
  }
};

// The number a tile carries in cell (k, m): floor or creature, whichever was drawn last there.
int numero_em(const Quadro& q, int k, int m) {
  return *q.pixel(k * 16, m * 16) + 256 * *q.pixel(k * 16 + 1, m * 16);
}

TEST(DesenharPlano, ChaoPorArea) {
  Cena ninho(AreaMapa::NinhoPreto);
  ninho.por(0, 0, 112);
  ninho.por(1, 0, 113);
  ninho.por(2, 0, 0);  // 0 - 112 modulo 256
  auto q = ninho.desenhar();
  ASSERT_TRUE(q.has_value()) << q.error();
  EXPECT_EQ(numero_em(*q, 0, 0), 0);
  EXPECT_EQ(numero_em(*q, 1, 0), 1);
  EXPECT_EQ(numero_em(*q, 2, 0), 144);

  Cena sup(AreaMapa::Superficie);
  sup.por(0, 0, 112);
  auto s = sup.desenhar();
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(numero_em(*s, 0, 0), 112);
}

TEST(DesenharPlano, CheiroSobreOChao) {
  Cena c(AreaMapa::Superficie);
  for (int x = 0; x < 4; ++x) c.por(x, 0, 5);
  c.cheiro = engine::Bytes(2048, 0);
  // Cells (0, 0) and (1, 0) share scent cell (0, 0), (2, 0) and (3, 0) scent cell (1, 0).
  (*c.cheiro)[0] = 16;
  (*c.cheiro)[32] = 17;
  auto q = c.desenhar();
  ASSERT_TRUE(q.has_value());
  EXPECT_EQ(numero_em(*q, 0, 0), 5);
  EXPECT_EQ(numero_em(*q, 2, 0), 241);
  (*c.cheiro)[32] = 255;
  q = c.desenhar();
  EXPECT_EQ(numero_em(*q, 3, 0), 255);
  c.chao = tiles(200, false);
  (*c.cheiro)[32] = 17;
  auto curto = c.desenhar();
  ASSERT_FALSE(curto.has_value());
  EXPECT_EQ(curto.error(), "floor tile 241 missing at (2, 0)");
}

TEST(DesenharPlano, CriaturasEAFormigaAmarela) {
  Cena c(AreaMapa::Superficie);
  c.amarela = {.MeType = 3, .MeDir = 5, .MeEgg = 2, .MeBase = 0};
  c.por(0, 0, 1, 254);
  c.por(1, 0, 1, 255);
  c.por(2, 0, 1, 200);
  c.por(3, 0, 1, 0);
  auto q = c.desenhar();
  ASSERT_TRUE(q.has_value()) << q.error();
  EXPECT_EQ(numero_em(*q, 0, 0), 272);
  EXPECT_EQ(numero_em(*q, 1, 0), 261);
  EXPECT_EQ(numero_em(*q, 2, 0), 200);
  EXPECT_EQ(numero_em(*q, 3, 0), 1);
  EXPECT_EQ(*q->pixel(3 * 16 + 5, 5), 200);  // the creature's transparent pixels keep the floor
  EXPECT_EQ(*q->pixel(2 * 16 + 5, 5), 200);
  c.amarela.MeType = 9;
  q = c.desenhar();
  EXPECT_EQ(numero_em(*q, 1, 0), 270);  // from MeType 8 on the facing, not the egg
  c.amarela.MeBase = -300;
  q = c.desenhar();
  EXPECT_EQ(numero_em(*q, 0, 0), 1);  // a negative tile number leaves the floor alone
  c.seres = tiles(128, true);
  auto curto = c.desenhar();
  ASSERT_FALSE(curto.has_value());
  EXPECT_EQ(curto.error(), "life tile 200 (byte 200) missing at (2, 0)");
}

TEST(DesenharPlano, FalhasNadaDesenhamAntes) {
  Cena c(AreaMapa::Superficie);
  c.vista.area = AreaMapa::NinhoPreto;
  Quadro q = Quadro::novo(64, 32, 7);
  const mp::VistaPlano p{AreaMapa::Superficie, c.plano, std::nullopt};
  auto r = mp::desenhar_plano(q, c.vista, p, c.vida, c.chao, c.seres, c.amarela, 0, 0);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(), "map of plane Superficie for the view of plane NinhoPreto");
  EXPECT_EQ(q.pixels, Quadro::novo(64, 32, 7).pixels);
  c.vista.area = AreaMapa::Superficie;
  c.vista.colunas = 0;
  EXPECT_TRUE(mp::desenhar_plano(q, c.vista, p, c.vida, c.chao, c.seres, c.amarela, 0, 0));
  EXPECT_EQ(q.pixels, Quadro::novo(64, 32, 7).pixels);
}

TEST(DesenharPlano, LinhasForaDoPlano) {
  // A short view past row 63 reads row & 63 of the column 64 further on.
  Cena c(AreaMapa::Superficie);
  c.vista.y = 63;
  c.por(0, 63, 10);
  c.por(64, 0, 11);
  auto q = c.desenhar();
  ASSERT_TRUE(q.has_value());
  EXPECT_EQ(numero_em(*q, 0, 0), 10);
  EXPECT_EQ(numero_em(*q, 0, 1), 11);
  // A view taller than the plane draws nothing outside rows 0..63.
  c.vista.y = -1;
  c.vista.linhas = 66;
  c.por(0, 0, 12);
  Quadro alto = Quadro::novo(16, 16 * 66, 0);
  const mp::VistaPlano p{AreaMapa::Superficie, c.plano, std::nullopt};
  ASSERT_TRUE(mp::desenhar_plano(alto, c.vista, p, c.vida, c.chao, c.seres, c.amarela, 0, 0));
  EXPECT_EQ(*alto.pixel(0, 0), 0);
  EXPECT_EQ(*alto.pixel(0, 16), 12);
  EXPECT_EQ(*alto.pixel(0, 16 * 65), 0);
}

}  // namespace
