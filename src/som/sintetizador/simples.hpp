#pragma once
// The synthesizer that always works: one oscillator per note, its waveform from the channel's
// program family, a short attack, an exponential decay or a steady sustain and a short release;
// percussion as noise bursts or falling thumps.

#include <array>
#include <cstdint>
#include <span>

#include "som/sintetizador/sintetizador.hpp"

namespace programa::sintetizador {

enum class FormaOnda : std::uint8_t { Seno = 0, Triangulo = 1, Quadrada = 2, DenteDeSerra = 3 };

// The waveform at phase 0 <= p < 1.
float onda(FormaOnda forma, float p);

struct CanalSimples {
  float volume = 100.0F / 127.0F;
  float expressao = 1.0F;
  float pan = 0.5F;
  float bend = 0.0F;  // semitones
  std::uint8_t programa = 0;
};

struct Voz {
  bool liberada = false;
  float nivel_liberacao = 0.0F;
  float tempo_desde_liberacao = 0.0F;
  float fase = 0.0F;
  float passo_fase = 0.0F;  // cycles per output sample
  float ganho_velocidade = 0.0F;
  float tempo = 0.0F;       // seconds since note-on
  float decaimento = 0.0F;  // seconds; 0 holds
  std::uint32_t ruido = 1;  // never 0
  bool percussao = false;
  FormaOnda forma = FormaOnda::Seno;
  std::uint8_t canal = 0;
  std::uint8_t nota = 0;
};

class SintetizadorSimples final : public Sintetizador {
 public:
  static constexpr std::size_t MAXIMO_VOZES = 32;

  // `canal_percussao` counts channels from 1 (0 names none). A rate of 0 is taken as 1.
  SintetizadorSimples(std::uint32_t taxa, std::uint8_t canal_percussao);

  void mensagem(std::uint8_t status, std::uint8_t dado1, std::uint8_t dado2) override;
  void renderizar(std::span<float> esquerda, std::span<float> direita) override;
  void reiniciar() override;

  std::span<const Voz> vozes() const { return std::span(vozes_).first(n_vozes_); }
  const CanalSimples& canal(std::size_t c) const { return canais_[c]; }

  // The envelope of an unreleased voice `t` seconds after its note-on.
  static float envelope(const Voz& voz, float t);

 private:
  void liberar(Voz& voz) const;
  float passo_de(std::uint8_t nota, float bend) const;

  std::array<Voz, MAXIMO_VOZES> vozes_{};
  std::size_t n_vozes_ = 0;
  std::array<CanalSimples, 16> canais_{};
  float taxa_;
  std::uint32_t semente_ = 0x12345678;
  std::uint8_t canal_percussao_;
};

}  // namespace programa::sintetizador
