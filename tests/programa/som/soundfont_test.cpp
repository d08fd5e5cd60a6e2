// The SoundFont synthesizer over the fixture's tiny SoundFont: it sounds, adds into the buffers,
// stops its voices at once on reiniciar, plays on after its file is gone, and prints nothing for
// a program the SoundFont lacks.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "fixture/pasta_temporaria.hpp"
#include "fixture/soundfont.hpp"
#include "som/sintetizador/soundfont.hpp"

namespace {

using programa::sintetizador::SintetizadorSoundFont;

constexpr std::uint32_t TAXA = 44100;

double rms(const std::vector<float>& v) {
  double s = 0;
  for (const float x : v) s += double{x} * x;
  return v.empty() ? 0.0 : std::sqrt(s / static_cast<double>(v.size()));
}

struct Som {
  std::vector<float> esquerda, direita;
};
Som tocar(SintetizadorSoundFont& s, std::size_t quadros, float inicial = 0.0F) {
  Som r{std::vector<float>(quadros, inicial), std::vector<float>(quadros, inicial)};
  for (std::size_t i = 0; i < quadros; i += 64) {
    const std::size_t f = std::min<std::size_t>(64, quadros - i);
    s.renderizar(std::span(r.esquerda).subspan(i, f), std::span(r.direita).subspan(i, f));
  }
  return r;
}

class SoundFont : public testing::Test {
 protected:
  void SetUp() override {
    caminho_ = (pasta_.caminho() / "gm.sf2").string();
    fixture::gravar(caminho_, fixture::escrever_soundfont());
  }
  std::unique_ptr<SintetizadorSoundFont> criar() {
    auto s = SintetizadorSoundFont::criar(caminho_, TAXA);
    EXPECT_TRUE(s) << s.error();
    return s ? std::move(*s) : nullptr;
  }

  fixture::PastaTemporaria pasta_;
  std::string caminho_;
};

TEST_F(SoundFont, SoaSomaEReinicia) {
  auto a = criar();
  auto b = criar();
  ASSERT_TRUE(a && b);
  // Silence before any note (FluidSynth keeps a tiny offset against denormals); a held note
  // sounds on both sides.
  EXPECT_LT(rms(tocar(*a, 4096).esquerda), 1e-6);
  EXPECT_LT(rms(tocar(*b, 4096).esquerda), 1e-6);
  for (auto* s : {a.get(), b.get()}) s->mensagem(0x90, 65, 120);
  const auto limpo = tocar(*a, 8192);
  EXPECT_GT(rms(limpo.esquerda), 0.01);
  EXPECT_GT(rms(limpo.direita), 0.01);
  // The twin renders into buffers already holding 0.25: the same samples added.
  const auto somado = tocar(*b, 8192, 0.25F);
  for (std::size_t i = 0; i < limpo.esquerda.size(); ++i) {
    ASSERT_FLOAT_EQ(somado.esquerda[i], 0.25F + limpo.esquerda[i]) << i;
    ASSERT_FLOAT_EQ(somado.direita[i], 0.25F + limpo.direita[i]) << i;
  }
  // reiniciar stops every voice at once; only the reverb and chorus ring out, within 1,024
  // frames.
  a->reiniciar();
  const auto depois = tocar(*a, 8192);
  const auto trecho = [&](std::size_t de, std::size_t n) {
    return rms(std::vector<float>(depois.esquerda.begin() + static_cast<std::ptrdiff_t>(de),
                                  depois.esquerda.begin() + static_cast<std::ptrdiff_t>(de + n)));
  };
  EXPECT_LT(trecho(0, 64), rms(limpo.esquerda));
  EXPECT_LT(trecho(1024, 7168), 1e-6);
  // Percussion: channel 10 plays the bank-128 preset.
  a->mensagem(0x99, 40, 120);
  EXPECT_GT(rms(tocar(*a, 4096).esquerda), 0.01);
}

TEST_F(SoundFont, ArquivoApagadoEProgramaAusente) {
  auto s = criar();
  ASSERT_TRUE(s);
  std::filesystem::remove(caminho_);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // No such preset: FluidSynth substitutes one and prints nothing; the samples were in memory.
  s->mensagem(0xC0, 50, 0);
  s->mensagem(0x90, 60, 100);
  const double tocado = rms(tocar(*s, 4096).esquerda);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_GT(tocado, 0.01);
}

}  // namespace
