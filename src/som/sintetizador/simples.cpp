/*
 * Plays MIDI messages with up to 32 simple oscillator voices. `mensagem` updates the channel
 * settings and starts or releases voices; `renderizar` then adds each voice to both outputs and
 * drops the finished ones. Live voices fill the front of `vozes_`, and the first `n_vozes_`
 * entries are the only ones in use. Waveform and decay are copied into a voice at its note-on,
 * while volume, expression and pan are read from the channel at each render.
 */
#include "som/sintetizador/simples.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace programa::sintetizador {

namespace {

constexpr float ATAQUE = 0.005F;
constexpr float LIBERACAO = 0.12F;
constexpr float SUSTENTACAO = 0.8F;
// Level at which an unreleased decaying voice counts as finished.
constexpr float AUDIVEL = 0.001F;
constexpr float ESCALA = 0.25F;
constexpr float DOIS_PI = 2.0F * std::numbers::pi_v<float>;

struct Familia {
  FormaOnda forma;
  float decaimento;
};

// Programs 0..87 by eight; the rest are held sines.
constexpr std::array<Familia, 11> FAMILIAS{{
    {FormaOnda::Triangulo, 1.2F},
    {FormaOnda::Seno, 0.8F},
    {FormaOnda::Quadrada, 0.0F},
    {FormaOnda::Triangulo, 0.9F},
    {FormaOnda::Triangulo, 0.0F},
    {FormaOnda::DenteDeSerra, 0.0F},
    {FormaOnda::DenteDeSerra, 0.0F},
    {FormaOnda::Quadrada, 0.0F},
    {FormaOnda::Quadrada, 0.0F},
    {FormaOnda::Seno, 0.0F},
    {FormaOnda::Quadrada, 0.0F},
}};

float decaimento_percussao(std::uint8_t nota) {
  return nota < 50 ? 0.25F : 0.12F;
}

// The phases never go below 0; most steps leave them below 1, and the test keeps the phase's
// chain of dependent operations short.
inline float frac(float p) {
  // A step can exceed 1 when a note's frequency is above the output rate, hence `floor` and not a
  // subtraction of 1.
  return p < 1.0F ? p : p - std::floor(p);
}

// Sine and triangle swing between -1 and 1, square and sawtooth only between -0.5 and 0.5. The
// triangle gives -1 at phase 0, 0 at 0.25 and 1 at 0.5.
inline float onda_em(FormaOnda forma, float p) {
  switch (forma) {
    case FormaOnda::Seno:
      return std::sin(DOIS_PI * p);
    case FormaOnda::Triangulo:
      return 1.0F - 4.0F * std::fabs(p - 0.5F);
    case FormaOnda::Quadrada:
      return p < 0.5F ? 0.5F : -0.5F;
    case FormaOnda::DenteDeSerra:
      return p - 0.5F;
  }
  return 0.0F;
}

inline float envelope_em(const Voz& voz, float t) {
  // The attack rises in a straight line: 0.0025 s after the note-on the factor is 0.5.
  const float ataque = std::min(t / ATAQUE, 1.0F);
  if (voz.percussao) return ataque * std::exp(-t / decaimento_percussao(voz.nota));
  if (voz.decaimento > 0.0F) return ataque * std::max(0.0F, std::exp(-t / voz.decaimento));
  return ataque * SUSTENTACAO;
}

}  // namespace

float onda(FormaOnda forma, float p) {
  return onda_em(forma, p);
}

SintetizadorSimples::SintetizadorSimples(std::uint32_t taxa, std::uint8_t canal_percussao)
    : taxa_(static_cast<float>(std::max<std::uint32_t>(taxa, 1))),
      canal_percussao_(canal_percussao) {}

float SintetizadorSimples::envelope(const Voz& voz, float t) {
  return envelope_em(voz, t);
}

void SintetizadorSimples::liberar(Voz& voz) const {
  // A second release must not restart the fade.
  if (voz.liberada) return;
  // The fade starts from the level reached, so a note released during its attack does not jump.
  voz.nivel_liberacao = envelope(voz, voz.tempo);
  voz.tempo_desde_liberacao = 0.0F;
  voz.liberada = true;
}

float SintetizadorSimples::passo_de(std::uint8_t nota, float bend) const {
  // Note 69 without bend is 440 Hz, about 0.00998 cycles per sample at 44100; every 12 semitones
  // double it.
  return 440.0F * std::exp2((bend + static_cast<float>(nota) - 69.0F) / 12.0F) / taxa_;
}

void SintetizadorSimples::mensagem(std::uint8_t status, std::uint8_t dado1, std::uint8_t dado2) {
  const std::uint8_t c = status & 0x0F;
  const float v = static_cast<float>(dado2) / 127.0F;
  CanalSimples& canal = canais_[c];
  const auto soltar_nota = [&] {
    for (Voz& voz : std::span(vozes_).first(n_vozes_))
      if (voz.canal == c && voz.nota == dado1) liberar(voz);
  };
  switch (status & 0xF0) {
    case 0x90:
      if (dado2 > 0) {
        // A repeated note releases the one already sounding, which fades while the new voice
        // starts.
        soltar_nota();
        Voz voz;
        // `c` counts from 0 and the setting from 1, so `c` = 9 matches 10, and a setting of 0
        // matches no channel.
        voz.percussao = c + 1 == canal_percussao_;
        if (voz.percussao || canal.programa > 87) {
          voz.forma = FormaOnda::Seno;
          voz.decaimento = 0.0F;
        } else {
          // Program 24 gives index 3, a triangle with a decay of 0.9 s. The test above keeps the
          // index within the table's 11 entries.
          const Familia& f = FAMILIAS[canal.programa / 8];
          voz.forma = f.forma;
          voz.decaimento = f.decaimento;
        }
        if (n_vozes_ == MAXIMO_VOZES) {
          // The voice sounding longest goes; of equal ones the last in the list.
          std::size_t mais_velha = 0;
          for (std::size_t i = 1; i < n_vozes_; ++i)
            if (vozes_[i].tempo >= vozes_[mais_velha].tempo) mais_velha = i;
          // The last voice fills the gap, which keeps the live ones together at the front.
          vozes_[mais_velha] = vozes_[n_vozes_ - 1];
          --n_vozes_;
        }
        semente_ = semente_ * 1664525u + 1013904223u;
        // The low bit is forced on because the shift-and-xor generator in `renderizar` would stay
        // at 0 forever.
        voz.ruido = semente_ | 1u;
        // For percussion this is the step of 1 Hz, multiplied by the falling frequency while
        // rendering.
        voz.passo_fase = voz.percussao ? 1.0F / taxa_ : passo_de(dado1, canal.bend);
        voz.ganho_velocidade = v * v;
        voz.canal = c;
        voz.nota = dado1;
        vozes_[n_vozes_++] = voz;
        break;
      }
      // A note-on with velocity 0 is a note-off in MIDI.
      soltar_nota();
      break;
    case 0x80:
      soltar_nota();
      break;
    case 0xB0:
      switch (dado1) {
        case 7:
          canal.volume = v;
          break;
        case 10:
          canal.pan = v;
          break;
        case 11:
          canal.expressao = v;
          break;
        case 120:
        case 123:
          for (Voz& voz : std::span(vozes_).first(n_vozes_))
            if (voz.canal == c) liberar(voz);
          break;
        case 121:
          // Volume, expression, pan and bend return to their defaults; the program survives.
          canal = CanalSimples{.programa = canal.programa};
          break;
        default:
          break;
      }
      break;
    case 0xC0:
      canal.programa = dado1;
      break;
    case 0xE0:
      // The two 7-bit halves make 0..16383 with the centre at 8192, so the range is about two
      // semitones each way: 64 and 0 give 0, 0 and 0 give -2.
      canal.bend = static_cast<float>(dado2 * 128 + dado1 - 8192) / 4096.0F;
      for (Voz& voz : std::span(vozes_).first(n_vozes_))
        if (voz.canal == c && !voz.percussao) voz.passo_fase = passo_de(voz.nota, canal.bend);
      break;
    default:
      break;
  }
}

void SintetizadorSimples::renderizar(std::span<float> esquerda, std::span<float> direita) {
  const std::size_t n = std::min(esquerda.size(), direita.size());
  const float dt = 1.0F / taxa_;
  float* const e_out = esquerda.data();
  float* const d_out = direita.data();
  for (Voz& voz : std::span(vozes_).first(n_vozes_)) {
    const CanalSimples& canal = canais_[voz.canal];
    const float ganho = canal.volume * voz.ganho_velocidade * canal.expressao * ESCALA;
    // The squares of the two gains add up to 1, which keeps the power even across the pan; the
    // centre gives about 0.707 on each side.
    const float fe = std::sqrt(1.0F - canal.pan);
    const float fd = std::sqrt(canal.pan);
    // The voice's changing fields live in locals through the loop: the output buffers are floats
    // too, and the compiler could not keep them in registers otherwise.
    Voz v = voz;
    for (std::size_t i = 0; i < n; ++i) {
      float e;
      if (v.liberada) {
        v.tempo_desde_liberacao += dt;
        // A straight fade to 0: 0.06 s after the release, half of the saved level is left.
        e = std::max(0.0F, 1.0F - v.tempo_desde_liberacao / LIBERACAO) * v.nivel_liberacao;
      } else {
        e = envelope_em(v, v.tempo);
      }
      float o;
      if (v.percussao && v.nota >= 41) {
        std::uint32_t x = v.ruido;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        v.ruido = x;
        o = static_cast<float>(x) / 4294967296.0F * 2.0F - 1.0F;
      } else if (v.percussao) {
        // The frequency falls from 140 Hz towards 60 Hz and is near 89 Hz after 0.04 s.
        v.fase = frac(v.fase + (60.0F + 80.0F * std::exp(-v.tempo / 0.04F)) * v.passo_fase);
        o = std::sin(DOIS_PI * v.fase);
      } else {
        v.fase = frac(v.fase + v.passo_fase);
        o = onda_em(v.forma, v.fase);
      }
      const float s = e * o * ganho;
      v.tempo += dt;
      e_out[i] += fe * s;
      d_out[i] += fd * s;
    }
    voz = v;
  }
  std::size_t vivas = 0;
  for (std::size_t i = 0; i < n_vozes_; ++i) {
    const Voz& voz = vozes_[i];
    bool cai;
    if (voz.liberada) {
      cai = voz.tempo_desde_liberacao >= LIBERACAO;
    } else if (voz.percussao || voz.decaimento > 0.0F) {
      // The level is compared only once the block is done, when the attack has normally passed.
      // With a decay of 0.9 s the voice goes after about 6.2 s.
      cai = !(envelope(voz, voz.tempo) > AUDIVEL);
    } else {
      cai = false;
    }
    // `vivas` never passes `i`, so copying down in place overwrites no voice still to be looked
    // at.
    if (!cai) vozes_[vivas++] = voz;
  }
  n_vozes_ = vivas;
}

void SintetizadorSimples::reiniciar() {
  // Voices are cut at once, without a release; entries past the count are overwritten by later
  // note-ons.
  n_vozes_ = 0;
  canais_.fill(CanalSimples{});
}

}  // namespace programa::sintetizador
