#pragma once
// The mixer: one song through the synthesizer and one effect, mixed into interleaved stereo
// floats in blocks of 64 frames; the SDL audio callback that runs it; the effects' resampler.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "formats/midi.hpp"
#include "som/sintetizador/sintetizador.hpp"

namespace programa::mixer {

using engine::formats::midi::EventoMidi;
using sintetizador::Sintetizador;

// Nothing here allocates, frees, locks or prints once built, except where a method says so: the
// song and effect are swapped in and the old ones handed back, to be freed outside the device's
// lock; an effect that ends keeps its storage.
class Mixer {
 public:
  static constexpr std::size_t QUADROS_POR_BLOCO = 64;

  static Mixer novo(std::uint32_t taxa, std::unique_ptr<Sintetizador> sintetizador,
                    float ganho_musica, float ganho_efeitos);

  // Fills `saida` (left, right, ...) block by block.
  void renderizar(std::span<float> saida);

  // Resets the synthesizer and starts `eventos` from 0; gives back the song it replaced.
  std::vector<EventoMidi> tocar_musica(std::vector<EventoMidi> eventos);
  // Resets the synthesizer and drops the song (its clock stays); gives it back.
  std::vector<EventoMidi> parar_musica();
  // Plays `amostras` (mono, at the output rate) from the first; gives back the old storage.
  std::vector<float> tocar_efeito(std::vector<float> amostras);
  std::vector<float> parar_efeito();

  bool eventos_pendentes() const { return tem_musica_ && proximo_ < musica_.size(); }

  bool tem_musica() const { return tem_musica_; }
  std::size_t eventos_na_musica() const { return musica_.size(); }
  double relogio() const { return relogio_; }
  bool tem_efeito() const { return tem_efeito_; }
  std::size_t tamanho_efeito() const { return tem_efeito_ ? efeito_.size() : 0; }
  std::uint32_t taxa() const { return taxa_; }
  Sintetizador& sintetizador() { return *sintetizador_; }

 private:
  Mixer() = default;

  std::unique_ptr<Sintetizador> sintetizador_;
  std::uint32_t taxa_ = 0;
  float ganho_musica_ = 0.0F;
  float ganho_efeitos_ = 0.0F;
  std::array<float, QUADROS_POR_BLOCO> esquerda_{};
  std::array<float, QUADROS_POR_BLOCO> direita_{};
  std::vector<EventoMidi> musica_;
  bool tem_musica_ = false;
  std::size_t proximo_ = 0;
  double relogio_ = 0.0;
  std::vector<float> efeito_;
  bool tem_efeito_ = false;
  std::size_t posicao_efeito_ = 0;
};

// The heap cell SDL's callback gets as its userdata; it holds a mixer or none.
struct CelulaAudio {
  std::unique_ptr<Mixer> mixer;
};

// SDL's audio callback: `len` / 4 floats of `stream` rendered by the cell's mixer; nothing touched
// when the cell holds none.
void callback_audio(void* celula, std::uint8_t* stream, int len);

// The frames that `taxa_origem` to `taxa_destino` makes of `n` samples (0 for none or a rate of
// 0, else at least 1), in 64 bits and saturated, so that a caller can refuse a size before asking
// for it.
std::uint64_t tamanho_reamostrado(std::uint64_t n, std::uint32_t taxa_origem,
                                  std::uint32_t taxa_destino);

// Linear interpolation to the destination rate; past the last input sample it repeats.
std::vector<float> reamostrar(std::span<const float> amostras, std::uint32_t taxa_origem,
                              std::uint32_t taxa_destino);

// The frames that rendering `eventos` in calls of `quadros_por_chamada` frames takes until every
// event has been sent, as the export renders; none once that passes `limite`.
std::optional<std::uint64_t> quadros_ate_o_fim(const std::vector<EventoMidi>& eventos,
                                               std::uint32_t taxa,
                                               std::uint64_t quadros_por_chamada,
                                               std::uint64_t limite);

}  // namespace programa::mixer
