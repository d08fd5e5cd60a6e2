#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <stdexcept>

#include "core/historico_janela.hpp"
#include "core/interface.hpp"
#include "core/janelas/config.hpp"
#include "core/janelas/janelas.hpp"
#include "core/paleta.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/dourados_png.hpp"
#include "fixture/fonte_legivel.hpp"
#include "fixture/fontes.hpp"
#include "fixture/informacao.hpp"
#include "fixture/instalacao.hpp"
#include "formats/png.hpp"
#include "formats/save.hpp"
#include "rules/estado/save.hpp"

namespace {

namespace h = engine::core::historico;
using engine::formats::janela::Deslocamento;
using engine::formats::janela::ElementoJanela;
using engine::formats::quadro::Retangulo;
using Slots = std::array<std::optional<std::uint64_t>, 4>;

h::JanelaHistorico janela() {
  h::ConfigHistorico c;
  c.botoes = {"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8", "b9"};
  return h::JanelaHistorico::novo(c);
}

TEST(Historico, Inicio) {
  const h::JanelaHistorico j = janela();
  EXPECT_EQ(j.graficos, Slots{});
  EXPECT_EQ(j.cores_livres, 0x0F);
  EXPECT_EQ(j.cor_do_botao, (std::array<std::uint8_t, 10>{}));
}

TEST(Historico, MostrarEEsconderDistribuiCores) {
  h::JanelaHistorico j = janela();
  for (std::uint64_t b : {0u, 1u, 2u, 3u}) j.alternar_serie(b);
  EXPECT_EQ(j.graficos, (Slots{3, 2, 1, 0}));
  EXPECT_EQ((std::array<std::uint8_t, 4>{j.cor_do_botao[0], j.cor_do_botao[1], j.cor_do_botao[2],
                                         j.cor_do_botao[3]}),
            (std::array<std::uint8_t, 4>{0, 1, 2, 3}));
  EXPECT_EQ(j.cores_livres, 0);

  // A fifth graph drops the oldest (slot 3) and takes its colour.
  j.alternar_serie(4);
  EXPECT_EQ(j.graficos, (Slots{4, 3, 2, 1}));
  EXPECT_EQ(j.cor_do_botao[4], 0);
  EXPECT_EQ(j.cores_livres, 0);

  // Hiding slot 1 moves slots 2 and 3 up; its colour is the next given out.
  j.alternar_serie(3);
  EXPECT_EQ(j.graficos, (Slots{4, 2, 1, std::nullopt}));
  EXPECT_EQ(j.cores_livres, 1u << 3);
  j.alternar_serie(9);
  EXPECT_EQ(j.graficos, (Slots{9, 4, 2, 1}));
  EXPECT_EQ(j.cor_do_botao[9], 3);

  // Twice on a shown button: hidden, then shown in slot 0 with the lowest free colour.
  j.alternar_serie(2);
  j.alternar_serie(4);
  EXPECT_EQ(j.cores_livres, (1u << 2) | (1u << 0));
  j.alternar_serie(2);
  EXPECT_EQ(j.graficos, (Slots{2, 9, 1, std::nullopt}));
  EXPECT_EQ(j.cor_do_botao[2], 0) << "the lowest free colour, not its old one";

  // Button numbers above 9 change nothing.
  const h::JanelaHistorico antes = j;
  j.alternar_serie(10);
  j.alternar_serie(~std::uint64_t{0});
  EXPECT_EQ(j.graficos, antes.graficos);
  EXPECT_EQ(j.cores_livres, antes.cores_livres);
}

TEST(Historico, CoresSempreDistintas) {
  h::JanelaHistorico j = janela();
  std::uint64_t semente = 1;
  for (int k = 0; k < 2000; ++k) {
    semente = semente * 6364136223846793005ull + 1442695040888963407ull;
    j.alternar_serie((semente >> 33) % 12);
    std::uint8_t usadas = 0;
    for (const auto& g : j.graficos) {
      if (!g) continue;
      const std::uint8_t bit = static_cast<std::uint8_t>(1u << j.cor_do_botao[*g]);
      ASSERT_EQ(usadas & bit, 0);
      usadas |= bit;
    }
    ASSERT_EQ(usadas | j.cores_livres, 0x0F);
    ASSERT_EQ(usadas & j.cores_livres, 0);
  }
}

TEST(Historico, SeriesDosBotoes) {
  const std::pair<std::uint64_t, std::uint64_t> casos[] = {{0, 0}, {1, 5}, {2, 1},
                                                           {7, 8}, {8, 4}, {9, 9}};
  for (const auto& [botao, serie] : casos) {
    EXPECT_EQ(h::JanelaHistorico::serie_do_botao(botao), serie) << botao;
  }
  auto e = std::make_unique<engine::rules::estado::Estado>();
  EXPECT_EQ(h::serie_por_nome(*e, "H_BPop"), &e->historico.H_BPop);
  EXPECT_EQ(h::serie_por_nome(*e, "H_FDead"), &e->historico.H_FDead);
  EXPECT_EQ(h::serie_por_nome(*e, "h_bpop"), nullptr);
  EXPECT_EQ(h::serie_por_nome(*e, "H_BPo"), nullptr);
  EXPECT_EQ(h::serie_por_nome(*e, ""), nullptr);
}

TEST(Historico, CliqueNosBotoes) {
  const auto el = [](std::string nome, Retangulo r) {
    ElementoJanela e;
    e.nome = std::move(nome);
    e.retangulo = r;
    return e;
  };
  // b1's first element is away from the point; b0 has none; the origin moves everything.
  const std::vector<ElementoJanela> elementos = {
      el("", {0, 0, 200, 100}),   el("b1", {100, 50, 110, 60}), el("b1", {10, 10, 20, 20}),
      el("b2", {10, 10, 20, 20}), el("b3", {30, 10, 40, 20}),
  };
  const Deslocamento o{100, 200};
  struct Caso {
    std::int32_t x, y;
    Slots esperado;
  };
  const Caso casos[] = {
      {110, 210, {2, std::nullopt, std::nullopt, std::nullopt}},
      {119, 219, {2, std::nullopt, std::nullopt, std::nullopt}},
      {120, 215, {}},  // right edge
      {115, 220, {}},  // bottom edge
      {135, 215, {3, std::nullopt, std::nullopt, std::nullopt}},
      {15, 15, {}},  // without the origin
      {205, 255, {1, std::nullopt, std::nullopt, std::nullopt}},
  };
  for (const Caso& c : casos) {
    h::JanelaHistorico j = janela();
    j.clique(elementos, o, c.x, c.y);
    EXPECT_EQ(j.graficos, c.esperado) << c.x << ", " << c.y;
  }
}

// ---------------------------------------------------------------------------------------------
// The plot

using engine::formats::quadro::Quadro;
using engine::rules::estado::Estado;
using Anel = engine::rules::estado::BlocoHistorico::Anel;

// The shipped history configuration and series names over the synthetic installation, with a
// readable label font; the plotting element 180 x 116 at (10, 30): R = 100, X = 10, Y = 138,
// step 116/64.
struct Grafico {
  fixture::Instalacao inst;
  std::optional<engine::recursos::Recursos> hub;
  engine::core::interface::Interface itf;
  engine::core::janelas_config::ConfigJanelas janelas;
  std::vector<ElementoJanela> elementos;
  std::unique_ptr<Estado> estado = std::make_unique<Estado>();

  Grafico() {
    fixture::instalar_informacao(inst);
    auto h = inst.recursos({"SHARED"});
    if (!h) throw std::runtime_error(h.error());
    hub.emplace(std::move(*h));
    auto i = engine::core::interface::Interface::carregar(*hub, 1);
    if (!i) throw std::runtime_error(i.error());
    itf = std::move(*i);
    itf.fontes = {fixture::fonte_carregada(fixture::fonte_legivel())};
    auto c = engine::core::janelas_config::ConfigJanelas::carregar(*hub);
    if (!c) throw std::runtime_error(c.error());
    janelas = std::move(*c);
    ElementoJanela e;
    e.nome = janelas.historico.objeto_grafico;
    e.retangulo = {10, 30, 190, 146};
    elementos = {ElementoJanela{}, e};
    estado->historico.HistCnt = 63;
  }
  h::JanelaHistorico janela(std::initializer_list<std::uint64_t> botoes) const {
    auto j = h::JanelaHistorico::novo(janelas.historico);
    for (const auto b : botoes) j.alternar_serie(b);
    return j;
  }
  Quadro desenhar(const h::JanelaHistorico& j) const {
    Quadro q = Quadro::novo(220, 170, 7);
    j.desenhar(q, *hub, itf, elementos, Deslocamento{}, *estado);
    return q;
  }
};

Anel constante(std::int16_t v) {
  Anel a{};
  a.fill(v);
  return a;
}

// Ink of colour `cor` in column x of the plot, the topmost row.
std::optional<std::int64_t> linha_na_coluna(const Quadro& q, std::int64_t x, std::uint8_t cor) {
  for (std::int64_t y = 30; y < 146; ++y)
    if (q.pixel(x, y) == cor) return y;
  return std::nullopt;
}

TEST(HistoricoGrafico, Escala) {
  Grafico g;
  const std::uint8_t preto = g.janelas.historico.cores[0];
  const struct {
    std::int16_t serie, parceira;
    std::int64_t y;
  } casos[] = {
      {30, 0, 138 - 90},    // 30 < R: x3
      {100, 0, 138 - 100},  // = R: x1
      {250, 0, 138 - 83},   // > R: /3
      {10, 0, 138 - 90},    // x9
      {30, 60, 138 - 30},   // the partner's larger maximum: x1
      {-5, -9, 138 + 5},    // nothing above 0: unscaled (below the base line)
  };
  for (const auto& c : casos) {
    g.estado->historico.H_BPop = constante(c.serie);
    g.estado->historico.H_RPop = constante(c.parceira);
    const Quadro q = g.desenhar(g.janela({0}));
    EXPECT_EQ(linha_na_coluna(q, 60, preto), c.y <= 145 ? std::optional(c.y) : std::nullopt)
        << c.serie << " with " << c.parceira;
  }
  // No sample taken yet: unscaled whatever the rings hold.
  g.estado->historico.H_BPop = constante(30);
  g.estado->historico.H_RPop = constante(0);
  g.estado->historico.HistCnt = 0;
  EXPECT_EQ(linha_na_coluna(g.desenhar(g.janela({0})), 60, preto), 138 - 30);
}

TEST(HistoricoGrafico, PontosEAmostrasDaEscala) {
  Grafico g;
  g.itf.fontes.clear();  // no labels
  auto& hist = g.estado->historico;
  // Ring in age order from HistStart 40: i, so point i sits i pixels above the base line once
  // scaled (the maximum of the 5 samples before HistStart, 63, sets x1).
  hist.HistStart = 40;
  hist.HistCnt = 5;
  for (int i = 0; i < 64; ++i)
    hist.H_BPop[static_cast<std::size_t>((40 + i) & 63)] = static_cast<std::int16_t>(i);
  hist.H_RPop = constante(0);
  const auto j = g.janela({0});
  const Quadro q = g.desenhar(j);
  const std::uint8_t preto = g.janelas.historico.cores[0];
  EXPECT_EQ(q.pixel(10, 138), preto);                           // point 0 at X, unshifted
  EXPECT_EQ(q.pixel(10 + ((63 * 116) >> 6), 138 - 63), preto);  // the last point
  // The scale reads only the HistCnt samples before HistStart: 59..63 give 63, x1.
  hist.H_BPop[35] = 99;  // sample 59 (position 35) is in the window, age 59 in the line
  EXPECT_EQ(g.desenhar(j).pixel(10 + ((59 * 116) >> 6), 138 - 99), preto);
  hist.H_BPop[35] = 59;
  hist.H_BPop[0] = 20;  // position 0 holds age 24, outside the scale's window: still x1
  EXPECT_EQ(g.desenhar(j).pixel(10 + ((24 * 116) >> 6), 138 - 20), preto);
  hist.H_BPop[0] = 24;

  // A graph in the second slot shifts all its points but the first one pixel right (the first
  // slot's series names no ring here, so it draws nothing).
  const std::int64_t ultimo = 10 + ((63 * 116) >> 6);
  EXPECT_EQ(q.pixel(ultimo + 1, 138 - 63), g.janelas.historico.cor_fundo);
  g.janelas.historico.series[5] = "none";
  const Quadro q2 = g.desenhar(g.janela({0, 1}));
  EXPECT_EQ(q2.pixel(10, 138), preto);
  EXPECT_EQ(q2.pixel(ultimo + 1, 138 - 63), preto);
}

TEST(HistoricoGrafico, ChaveErradaGuardaLugarECor) {
  Grafico g;
  fixture::preencher_historico(*g.estado);
  g.janelas.historico.series[0] = "H_BPOP";
  auto j = g.janela({0, 2});
  EXPECT_EQ(j.graficos[1], 0u);
  EXPECT_EQ(j.cor_do_botao[0], 0);
  EXPECT_EQ(j.cores_livres, 0b1100);
  const Quadro q = g.desenhar(j);
  std::size_t preto = 0;
  std::size_t verde = 0;
  for (std::int64_t y = 30; y < 146; ++y)
    for (std::int64_t x = 10; x < 191; ++x) {
      preto += q.pixel(x, y) == g.janelas.historico.cores[0];
      verde += q.pixel(x, y) == g.janelas.historico.cores[1];
    }
  EXPECT_EQ(preto, 0u);
  EXPECT_GT(verde, 60u);
  // A partner key that names no ring, or a series past the lists: also undrawn.
  g.janelas.historico.series[0] = "H_BPop";
  g.janelas.historico.parceiras[0] = "";
  g.janelas.historico.series.resize(2);
  const Quadro q2 = g.desenhar(g.janela({0, 2, 3}));
  EXPECT_FALSE(linha_na_coluna(q2, 60, g.janelas.historico.cores[0]));
  EXPECT_FALSE(linha_na_coluna(q2, 60, g.janelas.historico.cores[2]));
  EXPECT_TRUE(linha_na_coluna(q2, 60, g.janelas.historico.cores[1]));
}

// Rings from a saved game whatever they hold: HistStart -1 and HistCnt 32767 as saved, samples
// of -32768 scaled by 99; the plot stays in its area and is drawn at once.
TEST(HistoricoGrafico, ValoresHostisDoSave) {
  Grafico g;
  fixture::preencher_historico(*g.estado);
  g.estado->historico.HistStart = -1;
  g.estado->historico.HistCnt = 32767;
  g.estado->historico.H_FoodA = constante(-32768);
  g.estado->historico.H_FoodA[5] = 1;
  g.estado->historico.H_BFood = constante(0);
  auto layout = engine::formats::save::ler_layout(fixture::pasta_data() / "save_layout.json");
  ASSERT_TRUE(layout) << layout.error();
  auto imagem = g.estado->gravar_save(*layout);
  ASSERT_TRUE(imagem) << imagem.error();
  auto relida = engine::formats::save::ImagemSave::nova(
      *layout, engine::Bytes(imagem->bytes().begin(), imagem->bytes().end()));
  ASSERT_TRUE(relida) << relida.error();
  auto carregado = engine::rules::estado::carregar_com_avisos(*relida);
  ASSERT_TRUE(carregado) << carregado.error();
  EXPECT_EQ(carregado->estado.historico.HistStart, -1);
  EXPECT_EQ(carregado->estado.historico.HistCnt, 32767);
  *g.estado = std::move(carregado->estado);

  const auto inicio = std::chrono::steady_clock::now();
  for (const auto& botoes : {std::initializer_list<std::uint64_t>{0, 1, 2, 3},
                             std::initializer_list<std::uint64_t>{6, 7, 8, 9}}) {
    Quadro q = Quadro::novo(220, 170, 7);
    q.recorte = engine::formats::quadro::Retangulo{0, 0, 220, 100};
    g.janela(botoes).desenhar(q, *g.hub, g.itf, g.elementos, Deslocamento{}, *g.estado);
    for (std::int64_t y = 0; y < 170; ++y)
      for (std::int64_t x = 0; x < 220; ++x)
        if (x < 10 || x > 190 || y < 30 || y >= 100) {
          ASSERT_EQ(q.pixel(x, y), 7) << x << "," << y;
        }
  }
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(2));
}

// Hostile history settings and rings (any plotting element, origin, offset, font and colours):
// nothing lands outside the caller's clip, and the plot is quick.
TEST(HistoricoGrafico, ConfiguracaoHostilLimitada) {
  Grafico g;
  std::mt19937 sorteio(9);
  const auto i16 = [&] { return static_cast<std::int16_t>(sorteio()); };
  const auto perto = [&] {
    return static_cast<std::int16_t>(static_cast<int>(sorteio() % 300) - 100);
  };
  const auto inicio = std::chrono::steady_clock::now();
  for (int rodada = 0; rodada < 200; ++rodada) {
    const bool longe = rodada % 2 == 0;
    auto& c = g.janelas.historico;
    c.ajuste_grafico = {longe ? i16() : perto(), longe ? i16() : perto()};
    c.fonte = sorteio() % 3;
    c.cores = {static_cast<std::uint8_t>(sorteio()), 1, 2, 3};
    g.elementos[1].retangulo =
        longe ? engine::formats::quadro::Retangulo{i16(), i16(), i16(), i16()}
              : engine::formats::quadro::Retangulo{perto(), perto(), perto(), perto()};
    auto& h = g.estado->historico;
    h.HistStart = i16();
    h.HistCnt = i16();
    for (auto* anel : {&h.H_BPop, &h.H_RPop, &h.H_BFood, &h.H_RFood, &h.H_BHeal, &h.H_RHeal})
      for (auto& v : *anel) v = longe ? i16() : perto();
    auto j = g.janela({sorteio() % 10, sorteio() % 10, sorteio() % 10, sorteio() % 10});
    Quadro q = Quadro::novo(200, 120, 7);
    q.recorte = engine::formats::quadro::Retangulo{20, 10, 180, 110};
    j.desenhar(q, *g.hub, g.itf, g.elementos, Deslocamento{perto(), perto()}, *g.estado);
    for (std::int64_t y = 0; y < 120; ++y)
      for (std::int64_t x = 0; x < 200; ++x)
        if (x < 20 || y < 10 || x >= 180 || y >= 110) {
          ASSERT_EQ(q.pixel(x, y), 7) << rodada << ": " << x << "," << y;
        }
  }
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(10));
}

// The whole history window, four graphs of the filled rings with their boxed labels.
TEST(HistoricoGrafico, JanelaDourada) {
  Grafico g;
  auto save = fixture::save_com_historico();
  ASSERT_TRUE(save) << save.error();
  auto layout = engine::formats::save::ler_layout(fixture::pasta_data() / "save_layout.json");
  ASSERT_TRUE(layout) << layout.error();
  auto imagem = engine::formats::save::ImagemSave::nova(*layout, std::move(*save));
  ASSERT_TRUE(imagem) << imagem.error();
  auto carregado = engine::rules::estado::carregar_com_avisos(*imagem);
  ASSERT_TRUE(carregado) << carregado.error();
  EXPECT_EQ(carregado->estado.historico.H_BPop[10], 20);

  namespace jn = engine::core::janelas;
  auto janelas = jn::Janelas::novo(g.janelas, g.itf, *g.hub, 0, {400, 300, 600, 450}, 2, 20, 16,
                                   {0, 20, 640, 460});
  ASSERT_TRUE(janelas) << janelas.error();
  janelas->abrir_tipo(jn::kHistorico);
  for (const std::uint64_t b : {0u, 1u, 2u, 3u}) janelas->historico.alternar_serie(b);
  Quadro q = Quadro::novo(240, 420, 7);
  const auto r = janelas->desenhar_janela(q, *g.hub, g.itf, carregado->estado, jn::kHistorico);
  ASSERT_TRUE(r) << r.error();
  EXPECT_FALSE(q.recorte);
  auto p = engine::core::paleta::carregar(*g.hub);
  ASSERT_TRUE(p) << p.error();
  // Only the window: rows 240 and below.
  Quadro janela = Quadro::novo(240, 180, 7);
  std::copy(q.pixels.begin() + 240 * 240, q.pixels.end(), janela.pixels.begin());
  const auto falta = fixture::diferenca_do_dourado(engine::formats::png::rgb_do_quadro(janela, *p),
                                                   "historico_grafico");
  EXPECT_FALSE(falta) << *falta;
}

}  // namespace
