// The animated picture timeline: its start, the phase changes at their due ticks, the frame shown
// at each tick (rounding of the fine clock), the requests on the way, the end of the frames and
// skipping.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "core/avisos/animacao.hpp"

namespace {

using engine::core::avisos::ConfigAnimado;
using engine::core::avisos::EstadoAnimacao;
using engine::core::avisos::Evento;
using engine::core::avisos::FaseAnimacao;

constexpr std::uint64_t MS = 10;   // ms per tick
constexpr std::uint64_t MAC = 3;   // fine units per tick
constexpr std::uint64_t T0 = 100;  // the head's first advance

// Three frames every 6 fine units (2 ticks), starting at once, with no end.
ConfigAnimado tres_quadros() {
  ConfigAnimado c;
  c.bitmap = 900;
  c.quadros = {10, 11, 12};
  c.posicoes = {{0, 0}};
  c.intervalo_mac = 6;
  return c;
}

EstadoAnimacao iniciado(const ConfigAnimado& c, std::vector<Evento>* pedidos = nullptr) {
  auto r = EstadoAnimacao::iniciar(2, c, MAC, T0, MS);
  if (pedidos) *pedidos = r.pedidos;
  return r.estado;
}

TEST(Timeline, InicioSemEsperasPedeOSomEMostraOPrimeiroQuadroUmIntervaloDepois) {
  auto c = tres_quadros();
  c.som_inicio = 5;
  std::vector<Evento> pedidos;
  auto e = iniciado(c, &pedidos);
  EXPECT_EQ(pedidos, std::vector<Evento>{Evento::som(5)});
  EXPECT_EQ(e.fase, FaseAnimacao::quadros);
  EXPECT_EQ(e.animacao, 2);
  EXPECT_EQ(e.inicio_fase, T0);
  EXPECT_EQ(e.mac_inicio, 300u);
  EXPECT_EQ(e.mac_proximo, 306u);
  EXPECT_TRUE(e.avancar(c, MAC, 101, MS).empty());
  EXPECT_EQ(e.imagem, std::nullopt);
  e.avancar(c, MAC, 102, MS);
  EXPECT_EQ(e.imagem, 10);
}

TEST(Timeline, QuadroDeCadaTickNasFronteiras) {
  struct Caso {
    std::uint64_t intervalo;
    std::uint64_t primeiro;
    std::uint64_t volta_para;
    // The frame on show after advancing to ticks 100, 101, ... in order.
    std::vector<std::optional<std::uint16_t>> imagens;
  };
  const std::optional<std::uint16_t> nada;
  const Caso casos[] = {
      // 6 units = 2 ticks exactly; after the last frame back to index 0.
      {6, 0, 0, {nada, nada, 10, 10, 11, 11, 12, 12, 10, 10}},
      // 4 units: each frame is due on a rounded-up tick and the next is timed from that tick,
      // so the frames still come 2 ticks apart.
      {4, 0, 0, {nada, nada, 10, 10, 11, 11, 12, 12, 10}},
      // 3 units = 1 tick.
      {3, 0, 2, {nada, 10, 11, 12, 12, 12}},
      // `primeiro` past the end shows the last frame first; `volta_para` past the end is clamped.
      {3, 7, 9, {nada, 12, 12, 12}},
      {3, 1, 1, {nada, 11, 12, 11, 12}},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(::testing::Message() << "intervalo " << k.intervalo << " primeiro " << k.primeiro);
    auto c = tres_quadros();
    c.intervalo_mac = k.intervalo;
    c.primeiro = k.primeiro;
    c.volta_para = k.volta_para;
    auto e = iniciado(c);
    for (std::size_t i = 0; i < k.imagens.size(); ++i) {
      e.avancar(c, MAC, T0 + i, MS);
      EXPECT_EQ(e.imagem, k.imagens[i]) << "tick " << T0 + i;
    }
  }
}

TEST(Timeline, DepoisDeUmaPausaLongaMostraTodosOsQuadrosDevidosNumaChamada) {
  auto c = tres_quadros();
  c.sons_quadro = {{"1", 77}, {"2", 78}};
  auto e = iniciado(c);
  // Frames due at 102 (10), 104 (11), 106 (12), 108 (10), 110 (11).
  const auto pedidos = e.avancar(c, MAC, 111, MS);
  EXPECT_EQ(pedidos, (std::vector<Evento>{Evento::som(77), Evento::som(78), Evento::som(77)}));
  EXPECT_EQ(e.imagem, 11);
  EXPECT_EQ(e.quadro, 2u);
  EXPECT_EQ(e.mac_proximo, 110u * MAC + 6);
}

TEST(Timeline, EsperasAntesEDoSomComecamNaHoraDevida) {
  auto c = tres_quadros();
  c.espera_antes_tickcount = 4;
  c.som_inicio = 5;
  c.espera_som_ms = 25;  // 3 ticks of 10 ms, rounded up
  c.musicas = {40, 41};
  std::vector<Evento> pedidos;
  auto e = iniciado(c, &pedidos);
  EXPECT_TRUE(pedidos.empty());
  EXPECT_EQ(e.fase, FaseAnimacao::espera_antes);
  EXPECT_TRUE(e.avancar(c, MAC, 103, MS).empty());
  EXPECT_EQ(e.fase, FaseAnimacao::espera_antes);
  // Called late: the phase still begins at the due tick 104.
  EXPECT_EQ(e.avancar(c, MAC, 106, MS), std::vector<Evento>{Evento::som(5)});
  EXPECT_EQ(e.fase, FaseAnimacao::espera_som);
  EXPECT_EQ(e.inicio_fase, 104u);
  EXPECT_EQ(e.avancar(c, MAC, 107, MS),
            (std::vector<Evento>{Evento::musica(40), Evento::musica(41)}));
  EXPECT_EQ(e.fase, FaseAnimacao::quadros);
  EXPECT_EQ(e.inicio_fase, 107u);
  EXPECT_EQ(e.mac_inicio, 107u * MAC);
  EXPECT_EQ(e.musica, 2u);
  // The songs are asked for once.
  EXPECT_TRUE(e.avancar(c, MAC, 108, MS).empty());
}

TEST(Timeline, EsperaDoSomAbaixoDeUmTickEsperaUmTickInteiro) {
  auto c = tres_quadros();
  c.espera_som_ms = 1;
  auto e = iniciado(c);
  EXPECT_EQ(e.fase, FaseAnimacao::espera_som);
  e.avancar(c, MAC, T0, MS);
  EXPECT_EQ(e.fase, FaseAnimacao::espera_som);
  e.avancar(c, MAC, T0 + 1, MS);
  EXPECT_EQ(e.fase, FaseAnimacao::quadros);
  EXPECT_EQ(e.inicio_fase, T0 + 1);
}

TEST(Timeline, OFimMaisCedoVenceEAEsperaFinalComecaNoTickDoFim) {
  auto c = tres_quadros();
  c.duracao_mac = 20;      // fine end 320: tick 107
  c.limite_tickcount = 5;  // fine end 315: tick 105
  c.espera_final_tickcount = 3;
  auto e = iniciado(c);
  e.avancar(c, MAC, 104, MS);
  EXPECT_EQ(e.fase, FaseAnimacao::quadros);
  EXPECT_EQ(e.imagem, 11);
  e.avancar(c, MAC, 106, MS);
  EXPECT_EQ(e.fase, FaseAnimacao::espera_final);
  EXPECT_EQ(e.inicio_fase, 105u);
  EXPECT_EQ(e.imagem, 11);  // the frame due at 106 comes after the end
  e.avancar(c, MAC, 107, MS);
  EXPECT_EQ(e.fase, FaseAnimacao::espera_final);
  e.avancar(c, MAC, 108, MS);
  EXPECT_EQ(e.fase, FaseAnimacao::terminada);

  // One call from the start goes through every phase.
  auto f = iniciado(c);
  f.avancar(c, MAC, 500, MS);
  EXPECT_EQ(f.fase, FaseAnimacao::terminada);
  EXPECT_EQ(f.imagem, 11);
}

TEST(Timeline, SemQuadrosParaPassar) {
  // No frames and an end: the phase ends at the end tick; with no end it never ends by itself.
  auto c = tres_quadros();
  c.intervalo_mac = 0;
  c.limite_tickcount = 2;
  auto e = iniciado(c);
  e.avancar(c, MAC, 101, MS);
  EXPECT_EQ(e.fase, FaseAnimacao::quadros);
  e.avancar(c, MAC, 102, MS);
  EXPECT_EQ(e.fase, FaseAnimacao::terminada);
  EXPECT_EQ(e.imagem, std::nullopt);

  c.limite_tickcount.reset();
  auto f = iniciado(c);
  f.avancar(c, MAC, 100000, MS);
  EXPECT_EQ(f.fase, FaseAnimacao::quadros);
}

TEST(Timeline, MacPorTickZeroMultiplicaPorZeroSoNoInicioDosQuadros) {
  // The phase start multiplies by 0, so the first frame is due at fine time `intervalo_mac`,
  // read in ticks of one unit: long past, shown at the first advance.
  auto c = tres_quadros();
  auto r = EstadoAnimacao::iniciar(0, c, 0, T0, MS);
  EXPECT_EQ(r.estado.mac_inicio, 0u);
  r.estado.avancar(c, 0, T0, MS);
  // Frames due at 6, 12, ..., 96 all show in this call: the 16th is index 0.
  EXPECT_EQ(r.estado.imagem, 10);
}

TEST(Timeline, TemposNoTopoDoIntervaloNaoPrendemAChamada) {
  auto c = tres_quadros();
  c.intervalo_mac = 1;
  const std::uint64_t enorme = std::uint64_t{1} << 62;
  auto r = EstadoAnimacao::iniciar(0, c, enorme, 1000, MS);
  EXPECT_EQ(r.estado.mac_inicio, std::numeric_limits<std::uint64_t>::max());
  r.estado.avancar(c, enorme, std::numeric_limits<std::uint64_t>::max(), MS);
  EXPECT_EQ(r.estado.fase, FaseAnimacao::quadros);
}

TEST(Timeline, Pular) {
  auto c = tres_quadros();
  c.espera_antes_tickcount = 50;
  c.som_inicio = 5;
  c.musicas = {40};
  c.espera_final_tickcount = 3;

  // espera_antes -> espera_som at the press, with the start sound; no wait for the sound
  // enters the frames at once.
  auto e = iniciado(c);
  EXPECT_EQ(e.pular(c, MAC, 103, MS), std::vector<Evento>{Evento::som(5)});
  EXPECT_EQ(e.fase, FaseAnimacao::quadros);
  EXPECT_EQ(e.inicio_fase, 103u);

  // quadros -> espera_final at the press; songs not yet asked for are dropped.
  EXPECT_TRUE(e.pular(c, MAC, 104, MS).empty());
  EXPECT_EQ(e.fase, FaseAnimacao::espera_final);
  EXPECT_EQ(e.inicio_fase, 104u);
  EXPECT_TRUE(e.avancar(c, MAC, 104, MS).empty());
  EXPECT_EQ(e.musica, 0u);

  // espera_final -> terminada; terminada stays.
  e.pular(c, MAC, 105, MS);
  EXPECT_EQ(e.fase, FaseAnimacao::terminada);
  e.pular(c, MAC, 106, MS);
  EXPECT_EQ(e.fase, FaseAnimacao::terminada);

  // espera_som is never cut short.
  c.espera_som_ms = 1000;
  auto f = iniciado(c);
  f.pular(c, MAC, 101, MS);
  EXPECT_EQ(f.fase, FaseAnimacao::espera_som);
  const auto antes = f;
  EXPECT_TRUE(f.pular(c, MAC, 102, MS).empty());
  EXPECT_EQ(f, antes);

  // quadros with no final wait finishes at once.
  c.espera_final_tickcount = 0;
  auto g = iniciado(c);
  g.pular(c, MAC, 101, MS);
  g.pular(c, MAC, 300, MS);  // still waiting for the sound
  g.avancar(c, MAC, 300, MS);
  ASSERT_EQ(g.fase, FaseAnimacao::quadros);
  g.pular(c, MAC, 301, MS);
  EXPECT_EQ(g.fase, FaseAnimacao::terminada);
}

}  // namespace
