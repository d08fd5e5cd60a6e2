#pragma once
// The SoundFont synthesizer: a thin adapter over FluidSynth, which holds the loaded SoundFont
// and every voice. The file is read through our own buffered reader and closed after loading.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/base.hpp"
#include "som/sintetizador/sintetizador.hpp"

namespace programa::sintetizador {

class SintetizadorSoundFont final : public Sintetizador {
 public:
  // Opens `caminho`, builds FluidSynth's synthesizer at `taxa` (64 voices, reverb and chorus,
  // the samples in memory) and loads the SoundFont. Errors: "{caminho}: ..." for the file and
  // the loading, "FluidSynth: ..." for a synthesizer that refuses its settings.
  static engine::Resultado<std::unique_ptr<SintetizadorSoundFont>> criar(const std::string& caminho,
                                                                         std::uint32_t taxa);

  ~SintetizadorSoundFont() override;
  SintetizadorSoundFont(const SintetizadorSoundFont&) = delete;
  SintetizadorSoundFont& operator=(const SintetizadorSoundFont&) = delete;

  void mensagem(std::uint8_t status, std::uint8_t dado1, std::uint8_t dado2) override;
  void renderizar(std::span<float> esquerda, std::span<float> direita) override;
  void reiniciar() override;

  struct Componente;  // FluidSynth's settings and synthesizer

 private:
  explicit SintetizadorSoundFont(std::unique_ptr<Componente> componente);

  std::unique_ptr<Componente> componente_;
  std::vector<float> esquerda_;
  std::vector<float> direita_;
};

}  // namespace programa::sintetizador
