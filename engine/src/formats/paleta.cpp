/*
 * Finds the palette entry closest to a colour by scanning every entry for the smallest squared
 * distance.
 */
#include "formats/paleta.hpp"

namespace engine::formats::paleta {

std::optional<CorProxima> cor_mais_proxima(std::span<const Rgb> paleta, Rgb cor) {
  std::optional<CorProxima> melhor;
  for (std::size_t i = 0; i < paleta.size(); ++i) {
    std::uint32_t d = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      // Signed, as differences may be negative; the sum peaks at 195075.
      const int diferenca = int{paleta[i][c]} - int{cor[c]};
      d += static_cast<std::uint32_t>(diferenca * diferenca);
    }
    if (!melhor || d < melhor->distancia) melhor = CorProxima{i, d};
  }
  return melhor;
}

}  // namespace engine::formats::paleta
