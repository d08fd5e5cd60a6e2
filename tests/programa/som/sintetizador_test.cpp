// The simple synthesizer's voices, channels and sound, and the factory's choice with its lines.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "som/sintetizador/simples.hpp"
#include "som/sintetizador/sintetizador.hpp"

namespace {

using programa::sintetizador::FormaOnda;
using programa::sintetizador::SintetizadorSimples;
using programa::sintetizador::Voz;

constexpr std::uint32_t TAXA = 44100;

// Renders `segundos` in 64-frame blocks; the left and right samples.
struct Som {
  std::vector<float> esquerda, direita;
};
Som tocar(SintetizadorSimples& s, double segundos) {
  Som r;
  const auto n = static_cast<std::size_t>(segundos * TAXA);
  r.esquerda.resize(n);
  r.direita.resize(n);
  for (std::size_t i = 0; i < n; i += 64) {
    const std::size_t f = std::min<std::size_t>(64, n - i);
    s.renderizar(std::span(r.esquerda).subspan(i, f), std::span(r.direita).subspan(i, f));
  }
  return r;
}

// Seconds of 64-frame blocks until no voice is left (at most `limite`).
double ate_silenciar(SintetizadorSimples& s, double limite) {
  std::vector<float> e(64), d(64);
  double t = 0;
  while (!s.vozes().empty() && t < limite) {
    s.renderizar(e, d);
    t += 64.0 / TAXA;
  }
  return t;
}

float pico(const std::vector<float>& v, std::size_t de) {
  float p = 0;
  for (std::size_t i = de; i < v.size(); ++i) p = std::max(p, std::fabs(v[i]));
  return p;
}

double rms(const std::vector<float>& v, std::size_t de) {
  double s = 0;
  for (std::size_t i = de; i < v.size(); ++i) s += double{v[i]} * v[i];
  return std::sqrt(s / static_cast<double>(v.size() - de));
}

TEST(SintetizadorSimples, FamiliasEEnvoltorias) {
  struct Caso {
    std::uint8_t programa;
    FormaOnda forma;
    float decaimento;
    double vida;  // seconds until the voice is dropped without note-off; 0 = never
  };
  // ln(1000) time constants: 1.2 s gives 8.29 s, 0.8 s 5.53 s, 0.9 s 6.22 s, less the drift of
  // the voice's clock, a 32-bit float summed sample by sample (some 0.5% fast at 8 s).
  for (const Caso c :
       {Caso{0, FormaOnda::Triangulo, 1.2F, 8.29}, Caso{8, FormaOnda::Seno, 0.8F, 5.53},
        Caso{16, FormaOnda::Quadrada, 0, 0}, Caso{31, FormaOnda::Triangulo, 0.9F, 6.22},
        Caso{40, FormaOnda::DenteDeSerra, 0, 0}, Caso{87, FormaOnda::Quadrada, 0, 0},
        Caso{100, FormaOnda::Seno, 0, 0}}) {
    SintetizadorSimples s(TAXA, 10);
    s.mensagem(0xC0, c.programa, 0);
    s.mensagem(0x90, 60, 100);
    ASSERT_EQ(s.vozes().size(), 1u);
    EXPECT_EQ(s.vozes()[0].forma, c.forma) << int{c.programa};
    EXPECT_EQ(s.vozes()[0].decaimento, c.decaimento) << int{c.programa};
    const double t = ate_silenciar(s, 12);
    if (c.vida == 0) {
      EXPECT_EQ(s.vozes().size(), 1u) << int{c.programa};
    } else {
      EXPECT_NEAR(t, c.vida, 0.006 * c.vida) << int{c.programa};
    }
  }
}

// A held program-100 note at velocity 127: a sine at 0.8 × 100/127 × 0.25, halved in power by the
// centre pan on each side.
TEST(SintetizadorSimples, SenoSustentadoNoCentro) {
  SintetizadorSimples s(TAXA, 10);
  s.mensagem(0xC0, 100, 0);
  s.mensagem(0x90, 69, 127);
  const auto r = tocar(s, 1.0);
  const std::size_t estavel = TAXA / 10;
  for (const auto* lado : {&r.esquerda, &r.direita}) {
    EXPECT_NEAR(rms(*lado, estavel), 0.0787, 1e-4);
    EXPECT_LE(pico(*lado, 0), 0.1114F);
    EXPECT_GT(pico(*lado, estavel), 0.1110F);
  }
}

TEST(SintetizadorSimples, NotasLiberacaoERoubo) {
  SintetizadorSimples s(TAXA, 10);
  // Velocity 0 releases; the voice is gone 0.12 s later.
  s.mensagem(0x90, 60, 100);
  tocar(s, 0.01);
  s.mensagem(0x90, 60, 0);
  ASSERT_EQ(s.vozes().size(), 1u);
  EXPECT_TRUE(s.vozes()[0].liberada);
  EXPECT_NEAR(ate_silenciar(s, 1), 0.12, 64.0 / TAXA);
  // The same note twice: the first released, a second voice started.
  s.mensagem(0xC0, 16, 0);
  s.mensagem(0x90, 60, 100);
  s.mensagem(0x90, 60, 100);
  ASSERT_EQ(s.vozes().size(), 2u);
  EXPECT_TRUE(s.vozes()[0].liberada);
  EXPECT_FALSE(s.vozes()[1].liberada);
  // 32 held notes, a block apart; the 33rd replaces the first, the last voice moved into its
  // place.
  s.reiniciar();
  s.mensagem(0xC0, 16, 0);
  for (std::uint8_t n = 0; n < 32; ++n) {
    s.mensagem(0x90, static_cast<std::uint8_t>(30 + n), 100);
    tocar(s, 64.0 / TAXA);
  }
  ASSERT_EQ(s.vozes().size(), 32u);
  s.mensagem(0x90, 100, 100);
  ASSERT_EQ(s.vozes().size(), 32u);
  EXPECT_EQ(s.vozes()[0].nota, 61);
  EXPECT_EQ(s.vozes()[30].nota, 60);
  EXPECT_EQ(s.vozes()[31].nota, 100);
  // Controllers 120 and 123 release the channel; reiniciar drops everything at once.
  s.mensagem(0xB0, 123, 0);
  for (const Voz& v : s.vozes()) EXPECT_TRUE(v.liberada);
  s.reiniciar();
  EXPECT_TRUE(s.vozes().empty());
}

TEST(SintetizadorSimples, Percussao) {
  struct Caso {
    std::uint8_t canal_percussao;
    std::uint8_t status;
    std::uint8_t nota;
    bool percussao;
    double vida;
  };
  // Thump and noise below 50 decay with 0.25 s (1.73 s to 0.001), 50 and above with 0.12 s.
  for (const Caso c : {Caso{10, 0x99, 36, true, 1.73}, Caso{10, 0x99, 42, true, 1.73},
                       Caso{10, 0x99, 56, true, 0.83}, Caso{0, 0x99, 36, false, 8.29},
                       Caso{10, 0x98, 36, false, 8.29}}) {
    SintetizadorSimples s(TAXA, c.canal_percussao);
    s.mensagem(c.status, c.nota, 100);
    ASSERT_EQ(s.vozes().size(), 1u);
    EXPECT_EQ(s.vozes()[0].percussao, c.percussao) << int{c.nota};
    if (c.percussao) {
      // A bend does not touch a percussion voice.
      s.mensagem(static_cast<std::uint8_t>(0xE0 | (c.status & 0x0F)), 0, 0);
      EXPECT_FLOAT_EQ(s.vozes()[0].passo_fase, 1.0F / TAXA);
      const auto r = tocar(s, 0.05);
      EXPECT_GT(pico(r.esquerda, 0), 0.01F);
    }
    const double t = (c.percussao ? 0.05 : 0.0) + ate_silenciar(s, 12);
    EXPECT_NEAR(t, c.vida, 0.006 * c.vida) << int{c.nota};
  }
}

TEST(SintetizadorSimples, CanaisBendEControladores) {
  struct Caso {
    std::uint8_t d1, d2;
    float bend;
  };
  for (const Caso c : {Caso{0, 64, 0.0F}, Caso{0, 0, -2.0F}, Caso{127, 127, 8191.0F / 4096}}) {
    SintetizadorSimples s(TAXA, 10);
    s.mensagem(0x92, 69, 100);
    s.mensagem(0xE2, c.d1, c.d2);
    EXPECT_FLOAT_EQ(s.canal(2).bend, c.bend);
    EXPECT_NEAR(s.vozes()[0].passo_fase, 440.0 * std::exp2(c.bend / 12.0) / TAXA, 1e-7);
  }
  SintetizadorSimples s(TAXA, 10);
  s.mensagem(0xC3, 24, 0);
  s.mensagem(0xB3, 7, 0);
  s.mensagem(0xB3, 10, 127);
  s.mensagem(0xB3, 11, 64);
  s.mensagem(0xB3, 64, 127);  // no sustain pedal
  s.mensagem(0xE3, 0, 0);
  EXPECT_FLOAT_EQ(s.canal(3).volume, 0.0F);
  EXPECT_FLOAT_EQ(s.canal(3).pan, 1.0F);
  EXPECT_FLOAT_EQ(s.canal(3).expressao, 64.0F / 127);
  s.mensagem(0xB3, 121, 0);
  EXPECT_FLOAT_EQ(s.canal(3).volume, 100.0F / 127);
  EXPECT_FLOAT_EQ(s.canal(3).pan, 0.5F);
  EXPECT_FLOAT_EQ(s.canal(3).expressao, 1.0F);
  EXPECT_FLOAT_EQ(s.canal(3).bend, 0.0F);
  EXPECT_EQ(s.canal(3).programa, 24);
  // Pan right: nothing on the left.
  s.mensagem(0xB3, 10, 127);
  s.mensagem(0x93, 60, 127);
  const auto r = tocar(s, 0.05);
  EXPECT_EQ(pico(r.esquerda, 0), 0.0F);
  EXPECT_GT(pico(r.direita, 0), 0.05F);
}

TEST(SintetizadorSimples, RenderizarSoma) {
  SintetizadorSimples s(TAXA, 10);
  std::vector<float> e(64, 0.5F), d(64, -0.5F);
  s.renderizar(e, d);
  EXPECT_EQ(e, std::vector<float>(64, 0.5F));
  s.mensagem(0xC0, 100, 0);
  s.mensagem(0x90, 69, 127);
  std::vector<float> e0(64, 0.0F), d0(64, 0.0F);
  SintetizadorSimples gemeo(TAXA, 10);
  gemeo.mensagem(0xC0, 100, 0);
  gemeo.mensagem(0x90, 69, 127);
  gemeo.renderizar(e0, d0);
  s.renderizar(e, d);
  for (std::size_t i = 0; i < 64; ++i) EXPECT_FLOAT_EQ(e[i], 0.5F + e0[i]);
}

}  // namespace
