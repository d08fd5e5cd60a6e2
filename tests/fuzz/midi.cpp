// Songs: the whole input as a song header record and as a MIDI file, whose events are then put in
// seconds with a transposition and channel 10 for percussion.

#include <cstdint>
#include <vector>

#include "alvo.hpp"
#include "formats/midi.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  namespace midi = engine::formats::midi;
  const engine::formats::Span entrada(dados, tamanho);
  (void)midi::cabecalho_musica(entrada);
  const auto arquivo = midi::ler_smf(entrada);
  if (!arquivo) return 0;
  static const std::vector<std::uint8_t> canais{1, 2,  3,  4,  5,  6,  7,  8,
                                                9, 10, 11, 12, 13, 14, 15, 16};
  (void)midi::tempo_para_segundos(*arquivo, canais, -12, 10);
  return 0;
}
