#pragma once
// The FM synthesizer: two-operator voices modelled on the operator registers of an OPL2-style FM
// chip (with the eight waveforms of its successor), computed in 64-bit floats at the chip's own
// rate of 49,716 Hz and interpolated to the output rate. Every sound comes from the bank.

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "som/banco_fm/banco_fm.hpp"
#include "som/sintetizador/sintetizador.hpp"

namespace programa::fm {

inline constexpr double TAXA_CHIP = 49716.0;
inline constexpr std::size_t MAXIMO_VOZES = 18;

enum class EtapaEnvelope : std::uint8_t {
  Ataque = 0,
  Decaimento = 1,
  Sustentacao = 2,
  Liberacao = 3
};

// The running state of one operator; attenuations in units of 0.1875 dB, 511 silent.
struct EstadoOperador {
  double saida = 0;
  double saida_anterior = 0;
  double fase = 0;        // cycles, 0 <= fase < 1
  double passo_fase = 0;  // cycles per chip sample
  double envelope = 511;
  double atenuacao_base = 0;
  double coef_ataque = 0;
  double passo_decaimento = 0;
  double passo_liberacao = 0;
  double nivel_sustentacao = 0;  // from `sl`, kept beside the rates
  EtapaEnvelope etapa = EtapaEnvelope::Liberacao;
  banco_fm::Operador registros;

  // The phase step, base attenuation and envelope rates anew; nothing else changes.
  void preparar(double frequencia, int bloco, int f_numero, double atenuacao_extra);
};

struct CanalFm {
  double bend = 0;  // semitones
  std::uint8_t programa = 0;
  std::uint8_t volume = 100;
  std::uint8_t expressao = 127;
  std::uint8_t pan = 64;
  bool pedal = false;
  friend bool operator==(const CanalFm&, const CanalFm&) = default;
};

struct VozFm {
  double nota = 0;
  double atenuacao_volume = 0;
  std::uint64_t serial = 0;
  EstadoOperador modulador;
  EstadoOperador portadora;
  std::uint8_t canal = 0;
  std::uint8_t tecla = 0;
  std::uint8_t velocidade = 0;
  std::uint8_t realimentacao = 0;
  bool aditivo = false;
  bool presa = false;
  bool liberada = false;
};

// How chip samples are computed: the voices side by side with the waveforms and levels from
// interpolated tables (fast), or one voice after another with every formula by the library's
// functions as written (the reference the fast path is held to).
enum class Calculo : std::uint8_t { tabelas, exato };

struct Afinacao {
  int bloco = 0;
  int f_numero = 0;
};
// Block and F-number of a frequency: the first block whose F-number fits 10 bits.
Afinacao afinacao(double frequencia);
// Key-scale level in units for a block, F-number and `ksl` register.
int nivel_de_escala(int bloco, int f_numero, std::uint8_t ksl);
// The volume attenuation of velocity, channel volume and expression under a curve in dB.
double atenuacao_de_volume(float curva_db, std::uint8_t volume, std::uint8_t velocidade,
                           std::uint8_t expressao);

class SintetizadorFm final : public sintetizador::Sintetizador {
 public:
  // `banco` must have passed validation. A rate of 0 is taken as 1.
  SintetizadorFm(const banco_fm::Banco& banco, std::uint32_t taxa, float ganho_config,
                 std::uint8_t canal_percussao, Calculo calculo = Calculo::tabelas);

  void mensagem(std::uint8_t status, std::uint8_t dado1, std::uint8_t dado2) override;
  void renderizar(std::span<float> esquerda, std::span<float> direita) override;
  void reiniciar() override;

  std::span<const VozFm> vozes() const { return std::span(vozes_).first(n_vozes_); }
  const CanalFm& canal(std::size_t c) const { return canais_[c]; }
  std::uint64_t contador_lfo() const { return contador_lfo_; }

 private:
  void nota_off(std::uint8_t c, std::uint8_t tecla);
  void nota_on(std::uint8_t c, std::uint8_t tecla, std::uint8_t velocidade);
  void controlador(std::uint8_t c, std::uint8_t numero, std::uint8_t valor);
  void afinar_voz(VozFm& voz) const;
  void atualizar_canal(std::uint8_t c);
  void atualizar_pan(std::uint8_t c);
  static void liberar(VozFm& voz);
  std::size_t vitima() const;
  struct Lfo {
    double tremolo;  // units
    double vibrato;  // factor of the phase step
  };
  Lfo lfo();
  std::array<double, 2> amostra_chip_exata();
  bool cabe_no_caminho_rapido() const;
  void retirar_terminadas();
  template <class Amostra>
  void percorrer(std::span<float> esquerda, std::span<float> direita, std::size_t n,
                 Amostra&& amostra);

  std::vector<banco_fm::Timbre> melodicos_;
  std::map<std::uint8_t, banco_fm::Timbre> percussao_;
  float curva_volume_;
  double ganho_;  // the bank's gain times the settings' gain, times the output scale 0.125
  bool tremolo_profundo_;
  bool vibrato_profundo_;
  std::array<VozFm, MAXIMO_VOZES> vozes_{};
  std::size_t n_vozes_ = 0;
  std::array<CanalFm, 16> canais_{};
  std::array<std::array<double, 2>, 16> pan_{};  // each channel's left and right factors
  double taxa_;
  std::uint64_t contador_notas_ = 0;
  std::uint64_t contador_lfo_ = 0;
  double posicao_chip_ = 0;
  std::array<double, 2> anterior_{};
  std::array<double, 2> atual_{};
  std::uint8_t canal_percussao_;
  Calculo calculo_;
};

}  // namespace programa::fm
