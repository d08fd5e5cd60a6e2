// The FM synthesizer: the tuning and level worked values, the messages' edge cases, the chip's
// timing against the output, the tables held to the plain formulas on song 10010, every shipped
// timbre heard, and random banks and messages rendering finite samples.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "apoio_fm.hpp"
#include "som/fm/fm.hpp"
#include "som/mixer.hpp"

namespace {

using programa::fm::Calculo;
using programa::fm::EtapaEnvelope;
using programa::fm::SintetizadorFm;
using programa::fm::VozFm;

constexpr std::uint32_t TAXA = 44100;

struct Som {
  std::vector<float> esquerda, direita;
};
Som tocar(SintetizadorFm& s, double segundos, std::uint32_t taxa = TAXA) {
  Som r;
  const auto n = static_cast<std::size_t>(segundos * taxa);
  r.esquerda.resize(n);
  r.direita.resize(n);
  for (std::size_t i = 0; i < n; i += 64) {
    const std::size_t f = std::min<std::size_t>(64, n - i);
    s.renderizar(std::span(r.esquerda).subspan(i, f), std::span(r.direita).subspan(i, f));
  }
  return r;
}

double rms(const std::vector<float>& v, std::size_t de = 0) {
  double s = 0;
  for (std::size_t i = de; i < v.size(); ++i) s += double{v[i]} * v[i];
  return v.size() > de ? std::sqrt(s / static_cast<double>(v.size() - de)) : 0.0;
}

TEST(SintetizadorFm, AfinacaoENiveis) {
  const auto a = programa::fm::afinacao(440.0);
  EXPECT_EQ(a.bloco, 4);
  EXPECT_EQ(a.f_numero, 580);
  EXPECT_EQ(programa::fm::nivel_de_escala(4, 580, 0), 0);
  EXPECT_EQ(programa::fm::nivel_de_escala(4, 580, 1), 52);
  EXPECT_EQ(programa::fm::nivel_de_escala(4, 580, 2), 26);
  EXPECT_EQ(programa::fm::nivel_de_escala(4, 580, 3), 104);
  // Low notes fit block 0; the top of the range saturates at block 7.
  EXPECT_EQ(programa::fm::afinacao(20.0).bloco, 0);
  EXPECT_EQ(programa::fm::afinacao(1e6).bloco, 7);
  EXPECT_EQ(programa::fm::afinacao(1e6).f_numero, 1023);
  EXPECT_EQ(programa::fm::nivel_de_escala(0, 100, 3), 0);
  EXPECT_NEAR(programa::fm::atenuacao_de_volume(40, 100, 127, 127), 22.14, 0.005);
  EXPECT_NEAR(programa::fm::atenuacao_de_volume(40, 100, 64, 127), 85.64, 0.005);
  EXPECT_EQ(programa::fm::atenuacao_de_volume(40, 0, 64, 127), 511.0);
  EXPECT_EQ(programa::fm::atenuacao_de_volume(40, 1, 1, 1), 511.0);

  // Through a voice: note 69 steps 440 / 49,716 cycles per chip sample; the volume share lands
  // on the carrier only in an FM voice.
  auto banco = apoio_fm::banco_de_teste();
  banco.melodicos[0].portadora.ksl = 3;
  SintetizadorFm s(banco, TAXA, 1.0F, 10);
  s.mensagem(0x90, 69, 127);
  ASSERT_EQ(s.vozes().size(), 1u);
  const VozFm& v = s.vozes()[0];
  EXPECT_DOUBLE_EQ(v.portadora.passo_fase, 440.0 / 49716);
  EXPECT_DOUBLE_EQ(v.modulador.passo_fase, 440.0 / 49716);
  EXPECT_NEAR(v.portadora.atenuacao_base, 22.14 + 104, 0.005);
  EXPECT_EQ(v.modulador.atenuacao_base, 0.0);
  EXPECT_EQ(v.portadora.etapa, EtapaEnvelope::Decaimento);  // instant attack
  EXPECT_EQ(v.portadora.envelope, 0.0);
  EXPECT_EQ(v.modulador.etapa, EtapaEnvelope::Ataque);
}

// A pure sine at full level: 0.125 × √2 × √(1 − 64/127) on the left, RMS over √2.
TEST(SintetizadorFm, SenoPuroNoCentro) {
  for (const float ganho : {1.0F, 2.0F}) {
    SintetizadorFm s(apoio_fm::banco_de_teste(), TAXA, ganho, 10);
    s.mensagem(0xB0, 7, 127);
    s.mensagem(0x90, 69, 127);
    const auto r = tocar(s, 0.5);
    const double esperado =
        ganho * 0.125 * std::sqrt(2.0) * std::sqrt(1 - 64.0 / 127) / std::sqrt(2.0);
    EXPECT_NEAR(rms(r.esquerda, 441), esperado, 1e-4);
    EXPECT_NEAR(rms(r.direita, 441), esperado * std::sqrt(64.0 / 63), 1e-4);
  }
  // Full right: nothing on the left.
  SintetizadorFm s(apoio_fm::banco_de_teste(), TAXA, 1.0F, 10);
  s.mensagem(0xB0, 10, 127);
  s.mensagem(0x90, 60, 100);
  const auto r = tocar(s, 0.1);
  EXPECT_EQ(rms(r.esquerda), 0.0);
  EXPECT_GT(rms(r.direita), 0.01);
}

TEST(SintetizadorFm, NotasPedalEControladores) {
  SintetizadorFm s(apoio_fm::banco_de_teste(), TAXA, 1.0F, 10);
  // Velocity 0 is a note-off; a second note-on of a sounding key releases the first voice.
  s.mensagem(0x90, 60, 100);
  s.mensagem(0x90, 60, 0);
  ASSERT_EQ(s.vozes().size(), 1u);
  EXPECT_TRUE(s.vozes()[0].liberada);
  EXPECT_EQ(s.vozes()[0].portadora.etapa, EtapaEnvelope::Liberacao);
  s.reiniciar();
  s.mensagem(0x90, 60, 100);
  s.mensagem(0x90, 60, 90);
  ASSERT_EQ(s.vozes().size(), 2u);
  EXPECT_TRUE(s.vozes()[0].liberada);
  EXPECT_FALSE(s.vozes()[1].liberada);

  // Pedal: note-offs (velocity 0 too) hold; pedal up releases the held voices only.
  s.reiniciar();
  s.mensagem(0xB0, 64, 127);
  s.mensagem(0x90, 60, 100);
  s.mensagem(0x90, 62, 100);
  s.mensagem(0x90, 64, 100);
  s.mensagem(0x80, 60, 0);
  s.mensagem(0x90, 62, 0);
  EXPECT_TRUE(s.vozes()[0].presa);
  EXPECT_TRUE(s.vozes()[1].presa);
  EXPECT_FALSE(s.vozes()[0].liberada);
  tocar(s, 0.05);
  ASSERT_EQ(s.vozes().size(), 3u);
  // 121 takes the pedal up but the held voices stay held until a controller 64 below 64.
  s.mensagem(0xB0, 121, 0);
  EXPECT_FALSE(s.canal(0).pedal);
  EXPECT_TRUE(s.vozes()[0].presa);
  EXPECT_FALSE(s.vozes()[0].liberada);
  s.mensagem(0xB0, 64, 10);
  EXPECT_TRUE(s.vozes()[0].liberada);
  EXPECT_TRUE(s.vozes()[1].liberada);
  EXPECT_FALSE(s.vozes()[2].liberada);
  EXPECT_FALSE(s.vozes()[0].presa);
  // 123 releases the channel; the tails sound out, then the voices leave.
  s.mensagem(0xB0, 123, 0);
  EXPECT_TRUE(s.vozes()[2].liberada);
  tocar(s, 3.0);
  EXPECT_TRUE(s.vozes().empty());

  // Channel values; 121 keeps the program and the voices' pitch follows the reset bend.
  s.mensagem(0xC3, 200, 0);
  EXPECT_EQ(s.canal(3).programa, 200 & 0x7F);
  s.mensagem(0xC3, 5, 0);
  s.mensagem(0xB3, 7, 30);
  s.mensagem(0xB3, 11, 40);
  s.mensagem(0xB3, 10, 0);
  s.mensagem(0xE3, 0, 0);
  EXPECT_EQ(s.canal(3).bend, -2.0);
  s.mensagem(0x93, 69, 127);
  EXPECT_DOUBLE_EQ(s.vozes()[0].portadora.passo_fase, 440.0 * std::exp2(-2.0 / 12) / 49716);
  EXPECT_NEAR(s.vozes()[0].portadora.atenuacao_base,
              programa::fm::atenuacao_de_volume(40, 30, 127, 40), 1e-12);
  s.mensagem(0xE3, 127, 127);
  EXPECT_DOUBLE_EQ(s.canal(3).bend, 8191.0 / 4096);
  s.mensagem(0xB3, 121, 0);
  EXPECT_EQ(s.canal(3), (programa::fm::CanalFm{0, 5, 100, 127, 64, false}));
  EXPECT_DOUBLE_EQ(s.vozes()[0].portadora.passo_fase, 440.0 / 49716);
  EXPECT_NEAR(s.vozes()[0].portadora.atenuacao_base, 22.14, 0.005);
  // Pressures and system messages change nothing.
  for (const int st : {0xA3, 0xD3, 0xF0, 0xFF, 0x45})
    s.mensagem(static_cast<std::uint8_t>(st), 1, 2);
  EXPECT_EQ(s.canal(3), (programa::fm::CanalFm{0, 5, 100, 127, 64, false}));
}

TEST(SintetizadorFm, PercussaoEVozesSilenciosas) {
  SintetizadorFm s(apoio_fm::banco_de_teste(), TAXA, 1.0F, 10);
  // No timbre for key 37: nothing sounds. Key 36 plays its fixed note 40, deaf to the bend.
  s.mensagem(0x99, 37, 100);
  EXPECT_TRUE(s.vozes().empty());
  s.mensagem(0x99, 36, 100);
  ASSERT_EQ(s.vozes().size(), 1u);
  const double passo = 440.0 * std::exp2((40.0 - 69) / 12) / 49716;
  EXPECT_DOUBLE_EQ(s.vozes()[0].portadora.passo_fase, passo);
  s.mensagem(0xE9, 0, 0);
  EXPECT_EQ(s.canal(9).bend, -2.0);
  EXPECT_DOUBLE_EQ(s.vozes()[0].portadora.passo_fase, passo);
  // Without a percussion channel, channel 10 plays its program.
  SintetizadorFm sem(apoio_fm::banco_de_teste(), TAXA, 1.0F, 0);
  sem.mensagem(0x99, 37, 100);
  EXPECT_EQ(sem.vozes().size(), 1u);

  // Volume 0: a silent voice that holds a place until released; a carrier with attack rate 0
  // (program 2) never sounds and leaves at the first chip sample after its release.
  s.reiniciar();
  s.mensagem(0xB0, 7, 0);
  s.mensagem(0x90, 60, 100);
  ASSERT_EQ(s.vozes().size(), 1u);
  EXPECT_EQ(s.vozes()[0].portadora.atenuacao_base, 511.0);
  EXPECT_EQ(rms(tocar(s, 0.1).esquerda), 0.0);
  EXPECT_EQ(s.vozes().size(), 1u);
  s.mensagem(0xC1, 2, 0);
  s.mensagem(0x91, 60, 100);
  EXPECT_EQ(rms(tocar(s, 0.1).esquerda), 0.0);
  EXPECT_EQ(s.vozes().size(), 2u);
  s.mensagem(0x81, 60, 0);
  std::vector<float> e(1), d(1);
  s.renderizar(e, d);
  s.renderizar(e, d);
  ASSERT_EQ(s.vozes().size(), 1u);
  EXPECT_EQ(s.vozes()[0].canal, 0);
}

TEST(SintetizadorFm, Roubo) {
  struct Caso {
    const char* nome;
    std::vector<std::uint8_t> liberar;  // notes released before the 19th
    std::uint8_t programa_lento;        // a note of this index gets program 1 (slow attack)
    std::uint8_t vitima;                // the note removed
  };
  // Notes 40..57 struck in order on channel 0, then note 100.
  for (const Caso& c :
       {Caso{"oldest of equals", {}, 255, 40},
        Caso{"released first, the oldest of those", {50, 45}, 255, 45},
        Caso{"quieter first", {}, 7, 47}, Caso{"released before quieter", {52}, 7, 52}}) {
    SintetizadorFm s(apoio_fm::banco_de_teste(), TAXA, 1.0F, 10);
    for (std::uint8_t i = 0; i < 18; ++i) {
      const auto canal = static_cast<std::uint8_t>(i == c.programa_lento ? 1 : 0);
      s.mensagem(static_cast<std::uint8_t>(0xC0 | canal), canal, 0);
      s.mensagem(static_cast<std::uint8_t>(0x90 | canal), static_cast<std::uint8_t>(40 + i), 100);
    }
    tocar(s, 0.01);
    for (const std::uint8_t n : c.liberar) s.mensagem(0x80, n, 0);
    tocar(s, 0.01);
    ASSERT_EQ(s.vozes().size(), 18u) << c.nome;
    std::size_t lugar = 18;
    for (std::size_t i = 0; i < 18; ++i)
      if (s.vozes()[i].tecla == c.vitima) lugar = i;
    const std::uint8_t ultima = s.vozes()[17].tecla;
    s.mensagem(0x90, 100, 100);
    ASSERT_EQ(s.vozes().size(), 18u) << c.nome;
    for (const VozFm& v : s.vozes()) EXPECT_NE(v.tecla, c.vitima) << c.nome;
    // The last voice moved into the victim's place; the new one at the end.
    if (lugar < 17) {
      EXPECT_EQ(s.vozes()[lugar].tecla, ultima) << c.nome;
    }
    EXPECT_EQ(s.vozes()[17].tecla, 100) << c.nome;
  }
}

TEST(SintetizadorFm, RelogioDoChip) {
  // At 49,716 Hz frame i is chip sample i (frame 0 the silence before); at twice that rate the
  // odd frames repeat them and the even ones fall halfway.
  SintetizadorFm a(apoio_fm::banco_de_teste(), 49716, 1.0F, 10);
  SintetizadorFm b(apoio_fm::banco_de_teste(), 2 * 49716, 1.0F, 10);
  for (auto* s : {&a, &b}) s->mensagem(0x90, 81, 127);
  const auto ra = tocar(a, 0.01, 49716);
  const auto rb = tocar(b, 0.01, 2 * 49716);
  EXPECT_EQ(ra.esquerda[0], 0.0F);
  EXPECT_NE(ra.esquerda[2], 0.0F);
  for (std::size_t j = 1; j + 1 < ra.esquerda.size(); ++j) {
    ASSERT_EQ(rb.esquerda[2 * j + 1], ra.esquerda[j]) << j;
    ASSERT_NEAR(rb.esquerda[2 * j + 2], (ra.esquerda[j] + ra.esquerda[j + 1]) / 2, 1e-7) << j;
  }
  // Empty or one-sided buffers render nothing and move no clock.
  const auto lfo = a.contador_lfo();
  std::vector<float> um(1, 0.25F);
  a.renderizar({}, {});
  a.renderizar(um, {});
  EXPECT_EQ(a.contador_lfo(), lfo);
  EXPECT_EQ(um[0], 0.25F);
  // Adding, not replacing.
  SintetizadorFm c(apoio_fm::banco_de_teste(), 49716, 1.0F, 10);
  c.mensagem(0x90, 81, 127);
  auto rc = tocar(c, 0.01, 49716);
  std::vector<float> e(ra.esquerda.size(), 0.5F), d(e.size(), 0.5F);
  SintetizadorFm c2(apoio_fm::banco_de_teste(), 49716, 1.0F, 10);
  c2.mensagem(0x90, 81, 127);
  for (std::size_t i = 0; i < e.size(); i += 64) {
    const std::size_t f = std::min<std::size_t>(64, e.size() - i);
    c2.renderizar(std::span(e).subspan(i, f), std::span(d).subspan(i, f));
  }
  for (std::size_t i = 0; i < e.size(); ++i) ASSERT_EQ(e[i], 0.5F + rc.esquerda[i]) << i;

  // reiniciar: one late chip sample, then silence; the channels back to their defaults.
  a.mensagem(0xB0, 7, 0);
  a.reiniciar();
  EXPECT_TRUE(a.vozes().empty());
  EXPECT_EQ(a.canal(0).volume, 100);
  const auto depois = tocar(a, 0.01, 49716);
  EXPECT_NE(depois.esquerda[0], 0.0F);
  for (std::size_t i = 1; i < depois.esquerda.size(); ++i) ASSERT_EQ(depois.esquerda[i], 0.0F);
}

// The fast tables against the formulas as written, over the whole of song 10010 with the shipped
// bank: the largest sample difference stays below 1e-4.
TEST(SintetizadorFm, TabelasContraFormulas) {
  const auto banco = apoio_fm::banco_distribuido();
  ASSERT_EQ(banco.melodicos.size(), 128u);
  const auto eventos = apoio_fm::eventos_10010();
  ASSERT_FALSE(eventos.empty());
  auto rapido = programa::mixer::Mixer::novo(
      TAXA, std::make_unique<SintetizadorFm>(banco, TAXA, 1.0F, 10, Calculo::tabelas), 1, 0);
  auto exato = programa::mixer::Mixer::novo(
      TAXA, std::make_unique<SintetizadorFm>(banco, TAXA, 1.0F, 10, Calculo::exato), 1, 0);
  rapido.tocar_musica(eventos);
  exato.tocar_musica(eventos);
  std::vector<float> a(2048), b(2048);
  double maior = 0;
  double energia = 0;
  for (int bloco = 0; bloco < 44100 * 12 / 1024; ++bloco) {
    rapido.renderizar(a);
    exato.renderizar(b);
    for (std::size_t i = 0; i < a.size(); ++i) {
      maior = std::max(maior, double{std::fabs(a[i] - b[i])});
      energia += double{b[i]} * b[i];
    }
  }
  EXPECT_LT(maior, 1e-4);
  EXPECT_GT(energia, 1.0);  // the song was heard
}

// The fast path against the formulas, voice by voice: after every call each voice's phase,
// envelope and stage are those of the plain loop bit for bit and the output is within 1e-4, for
// each waveform in either operator, FM and additive voices with feedback, tremolo and vibrato,
// attacks, decays to the sustain level or into the release, a decay already at its level, a
// carrier that never starts, releases that end inside a call, odd numbers of voices, and a volume
// byte above 127 (a negative attenuation, left to the formulas).
TEST(SintetizadorFm, CaminhoRapidoComoAsFormulas) {
  using programa::banco_fm::Operador;
  struct Caso {
    std::string nome;
    Operador modulador, portadora;
    std::uint8_t realimentacao;
    bool aditivo;
    std::uint8_t volume;
  };
  std::vector<Caso> casos;
  for (std::uint8_t w = 0; w < 8; ++w) {
    casos.push_back(
        {"waveforms " + std::to_string(w) + " and " + std::to_string(7 - w),
         {false, false, true, false, 1, 0, 20, 12, 4, 3, 10, w},
         {false, false, true, true, 2, 1, 0, 14, 3, 2, 11, static_cast<std::uint8_t>(7 - w)},
         3,
         false,
         100});
  }
  casos.push_back({"additive, tremolo and vibrato",
                   {true, true, true, false, 3, 2, 10, 13, 5, 4, 8, 1},
                   {true, true, true, false, 1, 0, 4, 11, 2, 1, 9, 2},
                   5,
                   true,
                   100});
  casos.push_back({"decays into the release",
                   {false, false, false, false, 1, 0, 24, 15, 9, 6, 12, 0},
                   {false, false, false, false, 1, 0, 0, 15, 9, 5, 12, 0},
                   4,
                   false,
                   100});
  casos.push_back({"decay already at its level",
                   {false, false, true, false, 1, 0, 30, 15, 0, 0, 11, 0},
                   {false, false, false, false, 1, 0, 0, 15, 0, 0, 11, 0},
                   2,
                   false,
                   100});
  casos.push_back({"carrier never starts",
                   {false, false, true, false, 1, 0, 20, 12, 4, 3, 10, 0},
                   {false, false, true, false, 1, 0, 0, 0, 3, 2, 11, 0},
                   1,
                   true,
                   100});
  casos.push_back({"volume above 127",
                   {false, true, true, false, 1, 0, 20, 12, 4, 3, 10, 0},
                   {true, false, true, false, 1, 0, 0, 14, 3, 2, 11, 0},
                   3,
                   true,
                   200});
  for (const Caso& c : casos) {
    auto banco = apoio_fm::banco_de_teste();
    banco.melodicos[0].modulador = c.modulador;
    banco.melodicos[0].portadora = c.portadora;
    banco.melodicos[0].realimentacao = c.realimentacao;
    banco.melodicos[0].aditivo = c.aditivo;
    SintetizadorFm rapido(banco, TAXA, 1.0F, 10, Calculo::tabelas);
    SintetizadorFm exato(banco, TAXA, 1.0F, 10, Calculo::exato);
    const auto enviar = [&](std::uint8_t st, std::uint8_t a, std::uint8_t b) {
      rapido.mensagem(st, a, b);
      exato.mensagem(st, a, b);
    };
    enviar(0xB0, 7, c.volume);
    for (const int n : {60, 64, 67}) enviar(0x90, static_cast<std::uint8_t>(n), 100);
    double maior = 0;
    double energia = 0;
    for (int chamada = 0; chamada < 200; ++chamada) {
      if (chamada == 40) enviar(0x80, 64, 0);
      if (chamada == 90) enviar(0xB0, 123, 0);
      const std::size_t quadros = 37 + chamada % 5 * 40;  // calls of uneven lengths
      std::vector<float> e1(quadros), d1(quadros), e2(quadros), d2(quadros);
      rapido.renderizar(e1, d1);
      exato.renderizar(e2, d2);
      for (std::size_t i = 0; i < quadros; ++i) {
        maior =
            std::max({maior, double{std::fabs(e1[i] - e2[i])}, double{std::fabs(d1[i] - d2[i])}});
        energia += double{e2[i]} * e2[i];
      }
      ASSERT_EQ(rapido.vozes().size(), exato.vozes().size()) << c.nome << " call " << chamada;
      for (std::size_t v = 0; v < exato.vozes().size(); ++v) {
        const VozFm& a = rapido.vozes()[v];
        const VozFm& b = exato.vozes()[v];
        ASSERT_EQ(a.tecla, b.tecla) << c.nome;
        for (const auto& [x, y] :
             {std::pair{&a.modulador, &b.modulador}, {&a.portadora, &b.portadora}}) {
          ASSERT_EQ(x->etapa, y->etapa) << c.nome << " call " << chamada;
          ASSERT_EQ(x->envelope, y->envelope) << c.nome << " call " << chamada;
          ASSERT_EQ(x->fase, y->fase) << c.nome << " call " << chamada;
        }
      }
    }
    EXPECT_LT(maior, 1e-4) << c.nome;
    EXPECT_GT(energia, 0.01) << c.nome;
    EXPECT_TRUE(exato.vozes().empty()) << c.nome;  // every release ended within the calls
  }
}

// Every shipped timbre sounds: half a second of its note is audible and finite.
TEST(SintetizadorFm, CadaTimbreDistribuidoSoa) {
  const auto banco = apoio_fm::banco_distribuido();
  ASSERT_EQ(banco.melodicos.size(), 128u);
  const auto ouvir = [&](std::uint8_t status, std::uint8_t programa, std::uint8_t tecla) {
    SintetizadorFm s(banco, TAXA, 1.0F, 10);
    s.mensagem(static_cast<std::uint8_t>(0xC0 | (status & 0x0F)), programa, 0);
    s.mensagem(status, tecla, 100);
    const auto r = tocar(s, 0.5);
    for (const float x : r.esquerda) EXPECT_TRUE(std::isfinite(x));
    return std::min(rms(r.esquerda), rms(r.direita));
  };
  for (std::uint8_t p = 0; p < 128; ++p)
    EXPECT_GT(ouvir(0x90, p, 60), 0.001) << banco.melodicos[p].nome;
  for (const auto& [tecla, t] : banco.percussao) EXPECT_GT(ouvir(0x99, 0, tecla), 0.001) << t.nome;
}

// Random valid banks (with extreme curves and gains) under random messages with unmasked data
// bytes: every sample finite.
TEST(SintetizadorFm, BancosEMensagensAleatorias) {
  std::mt19937 g(46);
  const auto u = [&](int n) { return static_cast<std::uint8_t>(g() % static_cast<unsigned>(n)); };
  for (int rodada = 0; rodada < 12; ++rodada) {
    programa::banco_fm::Banco b;
    const auto operador = [&] {
      return programa::banco_fm::Operador{u(2) == 1, u(2) == 1, u(2) == 1, u(2) == 1, u(16), u(4),
                                          u(64),     u(16),     u(16),     u(16),     u(16), u(8)};
    };
    const auto timbre = [&] {
      programa::banco_fm::Timbre t{"r",         operador(), operador(),
                                   u(8),        u(2) == 1,  static_cast<std::int8_t>(u(255) - 128),
                                   std::nullopt};
      if (u(3) == 0) t.nota_fixa = u(255);
      return t;
    };
    for (int i = 0; i < 128; ++i) b.melodicos.push_back(timbre());
    for (int i = 0; i < 20; ++i) b.percussao.emplace(u(255), timbre());
    b.curva_volume_db = static_cast<float>(g() % 121);
    b.ganho = static_cast<float>(g() % 500) / 100.0F;
    b.tremolo_profundo = u(2) == 1;
    b.vibrato_profundo = u(2) == 1;
    ASSERT_TRUE(programa::banco_fm::validar_banco(b));
    SintetizadorFm s(b, static_cast<std::uint32_t>(8000 + g() % 90000), 1.0F, u(17));
    std::vector<float> e(64), d(64);
    for (int passo = 0; passo < 400; ++passo) {
      for (int m = u(6); m > 0; --m)
        s.mensagem(static_cast<std::uint8_t>(0x80 + u(0x80)), u(255), u(255));
      s.renderizar(e, d);
      for (std::size_t i = 0; i < e.size(); ++i)
        ASSERT_TRUE(std::isfinite(e[i]) && std::isfinite(d[i])) << rodada << " " << passo;
    }
  }
}

}  // namespace
