#pragma once
// The synthesizer interface that turns MIDI channel messages into stereo samples, and the factory
// that picks one from the command line, MYRKOL_SOUNDFONT and som.json.

#include <cstdint>
#include <memory>
#include <span>

#include "opcoes/opcoes.hpp"
#include "recursos/recursos.hpp"
#include "som/config.hpp"

namespace programa::sintetizador {

// Built on the main thread; afterwards driven only by its mixer (on the audio thread while a
// device plays it, its lock serialising every call). The output rate never changes.
class Sintetizador {
 public:
  virtual ~Sintetizador() = default;
  // One channel message: the channel in the status's low 4 bits.
  virtual void mensagem(std::uint8_t status, std::uint8_t dado1, std::uint8_t dado2) = 0;
  // Adds the next frames to both buffers (the shorter length counts); allocates nothing.
  virtual void renderizar(std::span<float> esquerda, std::span<float> direita) = 0;
  // Every voice silenced and every channel as built.
  virtual void reiniciar() = 0;
};

// Never fails: a synthesizer that cannot be built is explained on standard error and the simple
// one built instead. `taxa` is the device's rate, or taxa_saida for the export.
std::unique_ptr<Sintetizador> criar_sintetizador(const engine::recursos::Recursos& recursos,
                                                 const ConfigSom& config, const OpcoesSom& opcoes,
                                                 std::uint32_t taxa);

}  // namespace programa::sintetizador
