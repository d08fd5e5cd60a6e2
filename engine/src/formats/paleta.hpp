#pragma once
// Colour matching against a palette of RGB triples.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace engine::formats::paleta {

using Rgb = std::array<std::uint8_t, 3>;

struct CorProxima {
  std::size_t indice = 0;
  std::uint32_t distancia = 0;  // dr² + dg² + db²
  friend bool operator==(const CorProxima&, const CorProxima&) = default;
};

// The entry nearest to `cor`, the first of equal distances; none for an empty palette.
std::optional<CorProxima> cor_mais_proxima(std::span<const Rgb> paleta, Rgb cor);

}  // namespace engine::formats::paleta
