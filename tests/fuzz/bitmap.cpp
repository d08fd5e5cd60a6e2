// Bitmaps and tiles: the whole input as one bitmap object; then as tile-set objects, the first
// byte giving how many parts (1 to 4) the rest is cut into.

#include <vector>

#include "alvo.hpp"
#include "formats/bitmap.hpp"
#include "formats/tiles.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using namespace engine::formats;
  const Span entrada(dados, tamanho);
  (void)bitmap::decodificar(entrada);

  if (entrada.empty()) return 0;
  const std::size_t partes = entrada[0] % 4 + 1;
  const Span resto = entrada.subspan(1);
  const std::size_t passo = resto.size() / partes;
  std::vector<engine::Bytes> objetos;
  for (std::size_t i = 0; i < partes; ++i) {
    const Span parte = i + 1 < partes ? resto.subspan(i * passo, passo) : resto.subspan(i * passo);
    objetos.emplace_back(parte.begin(), parte.end());
  }
  (void)tiles::desempacotar_tilesets(objetos);
  return 0;
}
