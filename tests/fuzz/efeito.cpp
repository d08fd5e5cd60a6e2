// Sound effects: the whole input decoded, and the samples written as the export's WAV image.

#include <cstdint>

#include "alvo.hpp"
#include "formats/som.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  namespace som = engine::formats::som;
  const auto amostras = som::decodificar_efeito(engine::formats::Span(dados, tamanho));
  if (!amostras) return 0;
  (void)som::escrever_wav(*amostras, 11025, 1, 8);
  return 0;
}
