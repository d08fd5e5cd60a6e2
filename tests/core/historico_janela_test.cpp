#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/historico_janela.hpp"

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

}  // namespace
