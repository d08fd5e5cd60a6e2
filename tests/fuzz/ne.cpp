// NE executables: the resource table, the cursors, the first segments and the font listing of a
// .FON file, all over the same bytes; each font listed renders every code once.

#include <array>
#include <cstdint>

#include "alvo.hpp"
#include "formats/fonte.hpp"
#include "formats/ne.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using namespace engine::formats;
  const Span entrada(dados, tamanho);
  (void)ne::recursos(entrada);
  (void)ne::cursores(entrada);
  for (std::uint16_t n = 0; n <= 4; ++n) (void)ne::segmento(entrada, n);
  (void)ne::segmento(entrada, 0xFFFF);
  if (auto fontes = fonte::ler_fon(entrada)) {
    std::array<std::uint8_t, 256> codigos{};
    for (std::size_t i = 0; i < codigos.size(); ++i) codigos[i] = static_cast<std::uint8_t>(i);
    for (const fonte::Fonte& f : *fontes) (void)f.renderizar(codigos);
  }
  return 0;
}
