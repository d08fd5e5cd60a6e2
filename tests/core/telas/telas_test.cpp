// Window templates at their slots with the ring, named elements on the screen, and the title bar.

#include "core/telas/telas.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/paleta.hpp"
#include "fixture/dourados_png.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/tela.hpp"
#include "formats/png.hpp"

namespace {

namespace telas = engine::core::telas;
using engine::core::interface::Interface;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;

constexpr std::uint8_t kFundoDoTeste = 6;

// The synthetic installation with its hub and screen description (position table 1).
struct Tela {
  fixture::Instalacao inst;
  std::optional<engine::recursos::Recursos> recursos;
  Interface itf;

  Tela() {
    fixture::instalar_tela(inst);
    auto r = inst.recursos({"SHARED"});
    if (!r) throw std::runtime_error(r.error());
    recursos.emplace(std::move(*r));
    auto i = Interface::carregar(*recursos, 1);
    if (!i) throw std::runtime_error(i.error());
    itf = std::move(*i);
  }
  const engine::recursos::Recursos& hub() const { return *recursos; }
};

TEST(Telas, JanelaNoSlotComAnelRecorteERelatorio) {
  Tela t;
  const auto modelo = telas::carregar_modelo(t.hub(), fixture::kModeloTeste);
  ASSERT_TRUE(modelo) << modelo.error();
  auto q = Quadro::novo(320, 250, kFundoDoTeste);
  const auto relatorio =
      telas::desenhar_janela(q, t.hub(), t.itf, fixture::kModeloTeste, *modelo, 0, 0);
  ASSERT_TRUE(relatorio) << relatorio.error();
  EXPECT_EQ(*relatorio, (std::vector<std::string>{"valor", "ausente", "janelaTitle",
                                                  "bitmap 37: object not found: type 2 id 37"}));
  EXPECT_FALSE(q.recorte);

  // Slot (100, 60, 205, 155), e = 2, ring 4, strip 20: externo (102, 82, 310, 240), cliente
  // (106, 86, 306, 236), origin (104, 84).
  const struct {
    int x, y;
    std::uint8_t cor;
  } pixels[] = {
      {101, 82, kFundoDoTeste},  // left of the ring
      {102, 82, 0},              // the ring's outline
      {309, 239, 0},             // its far corner, inclusive
      {310, 239, kFundoDoTeste},
      {103, 83, 7},    // the ring's fill
      {104, 84, 7},    // element 0's outline lies outside the clip
      {106, 86, 7},    // the checkered fill: even pixel
      {107, 86, 8},    // odd pixel
      {154, 154, 14},  // missing bitmap 37: its colour's fill
      {110, 225, 8},   // an element without the drawn bit is not drawn
      {111, 225, 7},
  };
  for (const auto& p : pixels) EXPECT_EQ(q.pixel(p.x, p.y), p.cor) << p.x << "," << p.y;
}

TEST(Telas, JanelaDourada) {
  Tela t;
  auto q = Quadro::novo(320, 250, kFundoDoTeste);
  const auto relatorio = telas::desenhar_janela_por_id(q, t.hub(), t.itf, fixture::kModeloTeste);
  ASSERT_TRUE(relatorio) << relatorio.error();
  const auto paleta = engine::core::paleta::carregar(t.hub());
  ASSERT_TRUE(paleta) << paleta.error();
  const auto falta = fixture::diferenca_do_dourado(engine::formats::png::rgb_do_quadro(q, *paleta),
                                                   "janela_modelo");
  EXPECT_FALSE(falta) << *falta;
}

TEST(Telas, FaixaSemAnelNemRecorte) {
  Tela t;
  auto q = Quadro::novo(700, 40, kFundoDoTeste);
  const auto relatorio = telas::desenhar_janela_por_id(q, t.hub(), t.itf, fixture::kSlotFaixa);
  ASSERT_TRUE(relatorio) << relatorio.error();
  EXPECT_EQ(q.pixel(5, 1), 7);     // the band
  EXPECT_EQ(q.pixel(699, 19), 7);  // across the whole surface
  EXPECT_EQ(q.pixel(699, 20), kFundoDoTeste);
  EXPECT_EQ(q.pixel(639, 3), 14);  // the template at (0, 3 - 0), unclipped
  EXPECT_EQ(q.pixel(639, 22), 14);
  EXPECT_EQ(q.pixel(640, 22), kFundoDoTeste);
}

TEST(Telas, SemPosicaoESemNome) {
  Tela t;
  const auto modelo = *telas::carregar_modelo(t.hub(), fixture::kModeloTeste);
  auto q = Quadro::novo(50, 50, kFundoDoTeste);
  const auto antes = q;
  const auto r = telas::desenhar_janela(q, t.hub(), t.itf, 40, modelo, 0, 0);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "window 40 has no position");
  EXPECT_EQ(q.pixels, antes.pixels);

  // A template drawn with a clip leaves the surface without one, whatever it had before.
  q.recorte = Retangulo{0, 0, 10, 10};
  telas::desenhar_modelo(q, t.hub(), t.itf, modelo, 0, 0, Retangulo{5, 5, 20, 20});
  EXPECT_FALSE(q.recorte);
  EXPECT_EQ(q.pixel(4, 4), kFundoDoTeste);
  EXPECT_EQ(q.pixel(20, 20), kFundoDoTeste);
  EXPECT_NE(q.pixel(5, 5), kFundoDoTeste);
  EXPECT_EQ(telas::retangulo_do_objeto(t.itf, 40, modelo, "par", 0, 0).error(),
            "window 40 has no position");

  // The named element placed on the screen: origin (104, 84) moved by (3, -2).
  const auto achado =
      telas::retangulo_do_objeto(t.itf, fixture::kModeloTeste, modelo, "sumido", 3, -2);
  ASSERT_TRUE(achado) << achado.error();
  EXPECT_EQ(achado->first, (Retangulo{157, 152, 187, 168}));
  EXPECT_EQ(achado->second, 3);

  // A template without its names object loads; no element then has a name.
  const auto sem_nomes = telas::carregar_modelo(t.hub(), fixture::kModeloSemNomes);
  ASSERT_TRUE(sem_nomes) << sem_nomes.error();
  EXPECT_EQ(
      telas::retangulo_do_objeto(t.itf, fixture::kModeloSemNomes, *sem_nomes, "objeto_area", 0, 0)
          .error(),
      "object objeto_area does not exist");
  EXPECT_EQ(telas::carregar_modelo(t.hub(), 99).error(), "object not found: type 0 id 99");
}

// A 100 x 40 window whose title bar is (1, 1, 99, 19).
struct Titulo {
  Interface itf;
  telas::ConfigTitulo config{.altura_titulo = 18,
                             .fonte_titulo = {7, 0, 1},
                             .titulo_ativo = {4, 15},
                             .titulo_inativo = {8, 11},
                             .cor_linha = 0,
                             .cor_fundo = 3,
                             .cor_caixa_sistema = 7,
                             .cor_traco = 15,
                             .cor_sombra = 8};
  telas::GeometriaJanela geometria{
      .externo = {0, 0, 100, 40}, .barra_titulo = {1, 1, 99, 19}, .cliente = {1, 20, 99, 39}};

  Titulo() {
    Tela t;
    itf.fontes = {nullptr, t.itf.fontes[0]};
  }

  Quadro desenhar(bool ativo) const {
    auto q = Quadro::novo(100, 40, kFundoDoTeste);
    const engine::Bytes texto{'A', 'b', 'c'};
    telas::desenhar_moldura_janela(q, itf, config, geometria, texto, ativo);
    return q;
  }
};

std::size_t tinta_no_texto(const Quadro& q, std::uint8_t tinta) {
  std::size_t n = 0;
  for (int y = 1; y < 19; ++y) {
    for (int x = 20; x < 99; ++x) n += q.pixel(x, y) == tinta;
  }
  return n;
}

TEST(Telas, BarraDeTitulo) {
  Titulo t;
  const auto q = t.desenhar(true);
  const struct {
    int x, y;
    std::uint8_t cor;
  } pixels[] = {
      {0, 0, 0},  {99, 39, 0}, {50, 30, 3},  // the window's outline and fill
      {2, 2, 7},  {18, 18, 7},               // the system box
      {19, 5, 0},                            // the separator at tx0 + 18
      {0, 19, 0}, {99, 19, 0},               // the line under the bar, the whole outer width
      {7, 8, 0},  {13, 10, 0},               // the glyph's outline, inclusive
      {8, 9, 15}, {12, 9, 15},               // its inside
      {8, 11, 8}, {14, 11, 8}, {14, 9, 8},   // its shadows
      {7, 11, 7}, {15, 11, 7}, {98, 18, 4},  // the bar
  };
  for (const auto& p : pixels) EXPECT_EQ(q.pixel(p.x, p.y), p.cor) << p.x << "," << p.y;
  EXPECT_GT(tinta_no_texto(q, 15), 0u);  // font 1, the first present candidate

  // Inactive: the bar and text colours change, the system box and glyph do not.
  const auto inativa = t.desenhar(false);
  EXPECT_EQ(inativa.pixel(98, 18), 8);
  EXPECT_EQ(tinta_no_texto(inativa, 15), 0u);
  EXPECT_GT(tinta_no_texto(inativa, 11), 0u);
  EXPECT_EQ(inativa.pixel(2, 2), 7);
  EXPECT_EQ(inativa.pixel(8, 9), 15);

  // No usable font: no text.
  t.config.fonte_titulo = {7, 0};
  EXPECT_EQ(tinta_no_texto(t.desenhar(true), 15), 0u);

  // altura_titulo 0: no box, the separator on the bar's left edge, the glyph where it was.
  t.config.altura_titulo = 0;
  const auto sem_caixa = t.desenhar(true);
  EXPECT_EQ(sem_caixa.pixel(1, 5), 0);
  EXPECT_EQ(sem_caixa.pixel(2, 2), 4);
  EXPECT_EQ(sem_caixa.pixel(8, 9), 15);
  EXPECT_EQ(sem_caixa.pixel(7, 8), 0);
}

}  // namespace

namespace {

bool dentro(const std::optional<Retangulo>& r, int x, int y) {
  return r && x >= r->x0 && x < r->x1 && y >= r->y0 && y < r->y1;
}

// Inside the outer rectangle's outline (x0, y0, x1 - 1, y1 - 1), corners in either order: an
// inverted ring is outlined all the same.
bool no_contorno(const std::optional<Retangulo>& r, int x, int y) {
  if (!r) return false;
  const int x0 = r->x0, x1 = r->x1 - 1, y0 = r->y0, y1 = r->y1 - 1;
  return x >= std::min(x0, x1) && x <= std::max(x0, x1) && y >= std::min(y0, y1) &&
         y <= std::max(y0, y1);
}

// Random in-range frame, profile and slot values, odd template rectangles and offsets: the
// template's pixels stay inside the client rectangle, and only the ring colours reach the rest of
// the outer one.
TEST(Telas, ValoresAoAcasoFicamNoCliente) {
  Tela t;
  const auto original = *telas::carregar_modelo(t.hub(), fixture::kModeloTeste);
  std::uint32_t semente = 12345;
  const auto sorteio = [&](int min, int max) {
    semente = semente * 1664525u + 1013904223u;
    return min + static_cast<int>((semente >> 8) % static_cast<std::uint32_t>(max - min + 1));
  };
  constexpr std::uint8_t kSentinela = 250;
  for (int i = 0; i < 120; ++i) {
    auto itf = t.itf;
    itf.moldura.borda = {.largura = static_cast<std::int16_t>(sorteio(-6, 30)),
                         .cor_externa = 200,
                         .cor = 201,
                         .ajuste_x_contorno = 0};
    itf.moldura.faixa.altura = static_cast<std::int16_t>(sorteio(-40, 60));
    itf.perfil.alinhamento_x = static_cast<std::int16_t>(sorteio(-3, 16));
    itf.perfil.ajuste_x_contorno = static_cast<std::int16_t>(sorteio(-5, 5));
    auto& p = itf.posicoes[fixture::kModeloTeste];
    p = {static_cast<std::uint16_t>(sorteio(0, 65535)), static_cast<std::uint16_t>(sorteio(0, 500)),
         static_cast<std::uint16_t>(sorteio(0, 400)), static_cast<std::uint16_t>(sorteio(0, 400))};
    if (i % 2 == 0) p.x = static_cast<std::uint16_t>(sorteio(0, 640));
    auto modelo = original;
    for (auto& e : modelo.elementos) {
      e.retangulo = {static_cast<std::int16_t>(sorteio(-300, 300)),
                     static_cast<std::int16_t>(sorteio(-300, 300)),
                     static_cast<std::int16_t>(sorteio(-300, 300)),
                     static_cast<std::int16_t>(sorteio(-300, 300))};
    }
    modelo.elementos[0].extra = static_cast<std::uint8_t>(sorteio(0, 4));
    const auto dx = static_cast<std::int16_t>(sorteio(-50, 50));
    const auto dy = static_cast<std::int16_t>(sorteio(-50, 50));

    auto q = Quadro::novo(640, 480, kSentinela);
    ASSERT_TRUE(telas::desenhar_janela(q, t.hub(), itf, fixture::kModeloTeste, modelo, dx, dy));
    auto pos = *Interface::posicao_janela(itf, fixture::kModeloTeste, modelo);
    const auto mover = [&](std::optional<Retangulo>& r) {
      r = Retangulo{static_cast<std::int16_t>(r->x0 + dx), static_cast<std::int16_t>(r->y0 + dy),
                    static_cast<std::int16_t>(r->x1 + dx), static_cast<std::int16_t>(r->y1 + dy)};
    };
    mover(pos.externo);
    mover(pos.cliente);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const auto cor = *q.pixel(x, y);
        if (cor == kSentinela || dentro(pos.cliente, x, y)) continue;
        ASSERT_TRUE(no_contorno(pos.externo, x, y))
            << "case " << i << " pixel " << x << "," << y << " colour " << int(cor) << " outer "
            << pos.externo->x0 << "," << pos.externo->y0 << "," << pos.externo->x1 << ","
            << pos.externo->y1;
        ASSERT_TRUE(cor == 200 || cor == 201) << "case " << i << " pixel " << x << "," << y;
      }
    }
  }
}

}  // namespace
