/*
 * Feeds a song's timed events to a synthesizer, adds one mono effect and writes clamped stereo.
 * The audio callback drives `renderizar`, which works in blocks: due events go out first, then the
 * synthesizer renders, then the clock moves. The play and stop methods change the same song, clock
 * and effect fields that `renderizar` reads, and take no lock themselves, so callers must keep
 * them from overlapping. `quadros_ate_o_fim` repeats the block clock without sound, to learn how
 * long a song takes.
 */
#include "som/mixer.hpp"

#include <algorithm>
#include <limits>
#include <utility>

namespace programa::mixer {

// The synthesizer must not be null, since the other methods dereference it untested. The rate
// given here only drives the song's clock.
Mixer Mixer::novo(std::uint32_t taxa, std::unique_ptr<Sintetizador> sintetizador,
                  float ganho_musica, float ganho_efeitos) {
  Mixer m;
  m.sintetizador_ = std::move(sintetizador);
  m.taxa_ = taxa;
  m.ganho_musica_ = ganho_musica;
  m.ganho_efeitos_ = ganho_efeitos;
  return m;
}

void Mixer::renderizar(std::span<float> saida) {
  std::size_t feito = 0;
  while (feito < saida.size()) {
    if (tem_musica_) {
      // The loop stops at the first event still in the future, so the list must be in time order.
      // An event that falls inside a block waits for the next block's start.
      while (proximo_ < musica_.size() && musica_[proximo_].tempo <= relogio_) {
        const EventoMidi& e = musica_[proximo_++];
        sintetizador_->mensagem(e.status, e.dado1, e.dado2);
      }
    }
    const std::size_t b = std::min<std::size_t>(saida.size() - feito, 2 * QUADROS_POR_BLOCO);
    const std::size_t f = b / 2;
    // A synthesizer may add its voices to what the buffers hold, as the simple one does, so the
    // last block must be cleared first.
    std::fill_n(esquerda_.begin(), f, 0.0F);
    std::fill_n(direita_.begin(), f, 0.0F);
    sintetizador_->renderizar(std::span(esquerda_).first(f), std::span(direita_).first(f));
    if (tem_musica_) relogio_ += static_cast<double>(f) / static_cast<double>(taxa_);

    std::span<const float> efeito;
    if (tem_efeito_) {
      const std::size_t inicio = posicao_efeito_;
      // An effect of 100 samples gives 0..64 to the first block and 64..100 to the second, whose
      // last 28 frames get silence from the loop below.
      const std::size_t fim = std::min(inicio + f, efeito_.size());
      efeito = std::span<const float>(efeito_).subspan(inicio, fim - inicio);
      posicao_efeito_ = fim;
      // With >=, an effect that ends exactly on a block's edge stops there, and an empty one stops
      // at its first block.
      if (inicio + f >= efeito_.size()) tem_efeito_ = false;
    }
    float* bloco = saida.data() + feito;
    for (std::size_t j = 0; j < f; ++j) {
      const float e = j < efeito.size() ? efeito[j] : 0.0F;
      const float esquerda = esquerda_[j] * ganho_musica_ + e * ganho_efeitos_;
      const float direita = e * ganho_efeitos_ + direita_[j] * ganho_musica_;
      bloco[2 * j] = std::clamp(esquerda, -1.0F, 1.0F);
      bloco[2 * j + 1] = std::clamp(direita, -1.0F, 1.0F);
    }
    feito += b;
  }
}

std::vector<EventoMidi> Mixer::tocar_musica(std::vector<EventoMidi> eventos) {
  // Without the reset, notes held by the old song would sound on, as their note-offs will not be
  // sent.
  sintetizador_->reiniciar();
  std::swap(musica_, eventos);
  tem_musica_ = true;
  proximo_ = 0;
  relogio_ = 0.0;
  return eventos;
}

std::vector<EventoMidi> Mixer::parar_musica() {
  sintetizador_->reiniciar();
  std::vector<EventoMidi> velha;
  std::swap(musica_, velha);
  tem_musica_ = false;
  proximo_ = 0;
  return velha;
}

std::vector<float> Mixer::tocar_efeito(std::vector<float> amostras) {
  std::swap(efeito_, amostras);
  tem_efeito_ = true;
  posicao_efeito_ = 0;
  return amostras;
}

std::vector<float> Mixer::parar_efeito() {
  std::vector<float> velho;
  std::swap(efeito_, velho);
  tem_efeito_ = false;
  posicao_efeito_ = 0;
  return velho;
}

void callback_audio(void* celula, std::uint8_t* stream, int len) {
  auto* c = static_cast<CelulaAudio*>(celula);
  if (c == nullptr || !c->mixer || len <= 0) return;
  // `len` counts bytes. It was tested above because a negative value would become a huge size
  // here.
  const auto n = static_cast<std::size_t>(len) / sizeof(float);
  c->mixer->renderizar(std::span(reinterpret_cast<float*>(stream), n));
}

std::uint64_t tamanho_reamostrado(std::uint64_t n, std::uint32_t taxa_origem,
                                  std::uint32_t taxa_destino) {
  if (n == 0 || taxa_origem == 0 || taxa_destino == 0) return 0;
  // n × destino / origem without the product overflowing: whole parts and remainder apart.
  constexpr std::uint64_t MAXIMO = std::numeric_limits<std::uint64_t>::max();
  const std::uint64_t q = n / taxa_origem;
  const std::uint64_t r = n % taxa_origem;
  if (q > MAXIMO / taxa_destino) return MAXIMO;
  const std::uint64_t inteiro = q * taxa_destino;
  // The remainder is below `taxa_origem`, so this product of two 32-bit values fits in 64 bits.
  // For 30000 samples from 11025 to 44100, q is 2 and r is 7950: 88200 + 31800 = 120000.
  const std::uint64_t parte = r * taxa_destino / taxa_origem;
  if (inteiro > MAXIMO - parte) return MAXIMO;
  return std::max<std::uint64_t>(inteiro + parte, 1);
}

std::vector<float> reamostrar(std::span<const float> amostras, std::uint32_t taxa_origem,
                              std::uint32_t taxa_destino) {
  const std::uint64_t n = tamanho_reamostrado(amostras.size(), taxa_origem, taxa_destino);
  if (n == 0) return {};
  const double passo = static_cast<double>(taxa_origem) / static_cast<double>(taxa_destino);
  // A nonzero `n` means there is at least one sample, so this cannot wrap.
  const std::size_t ultimo = amostras.size() - 1;
  std::vector<float> saida(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < saida.size(); ++i) {
    // From 11025 to 44100 the step is 0.25: output 3 falls at 0.75, three quarters of the way from
    // sample 0 to sample 1.
    const double p = static_cast<double>(i) * passo;
    const auto k = static_cast<std::uint64_t>(p);
    const std::size_t i0 = static_cast<std::size_t>(std::min<std::uint64_t>(k, ultimo));
    const std::size_t i1 = static_cast<std::size_t>(std::min<std::uint64_t>(k + 1, ultimo));
    const auto t = static_cast<float>(p - static_cast<double>(k));
    saida[i] = amostras[i0] + (amostras[i1] - amostras[i0]) * t;
  }
  return saida;
}

std::optional<std::uint64_t> quadros_ate_o_fim(const std::vector<EventoMidi>& eventos,
                                               std::uint32_t taxa,
                                               std::uint64_t quadros_por_chamada,
                                               std::uint64_t limite) {
  if (eventos.empty()) return 0;
  if (quadros_por_chamada == 0) return std::nullopt;
  // The clock of `renderizar`, block by block: the last event is sent at the start of the first
  // block whose clock has reached it, and the call it falls in is rendered whole.
  double ultimo = eventos.front().tempo;
  for (const EventoMidi& e : eventos) ultimo = std::max(ultimo, e.tempo);
  double relogio = 0.0;
  std::uint64_t quadros = 0;
  bool pendente = true;
  while (pendente) {
    // Taking the smaller value first keeps the subtraction from wrapping, and comparing with what
    // is left avoids a sum that could overflow.
    if (quadros_por_chamada > limite - std::min(quadros, limite)) return std::nullopt;
    for (std::uint64_t resta = quadros_por_chamada; resta > 0;) {
      // Tested before the clock moves, as `renderizar` sends before it renders. At 44100 with
      // calls of 64 frames, an event at 0.001 s misses the first block, is met at 0.00145 s, and
      // the result is 128.
      if (ultimo <= relogio) pendente = false;
      const std::uint64_t f = std::min<std::uint64_t>(resta, Mixer::QUADROS_POR_BLOCO);
      // These must stay the same additions in the same order as in `renderizar`, or rounding could
      // put the last event in another block.
      relogio += static_cast<double>(f) / static_cast<double>(taxa);
      resta -= f;
    }
    quadros += quadros_por_chamada;
  }
  return quadros;
}

}  // namespace programa::mixer
