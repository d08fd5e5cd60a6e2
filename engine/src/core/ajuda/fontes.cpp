/*
 * Picks a usable font from the game's list and reduces it to the few numbers the layout needs; the
 * font returned still belongs to the caller's list.
 */
#include "core/ajuda/fontes.hpp"

#include <algorithm>
#include <limits>

namespace engine::core::ajuda {

const Fonte* escolher_fonte(FontesJogo fontes, std::uint64_t indice, std::uint64_t padrao) {
  if (indice < fontes.size() && fontes[indice]) return &*fontes[indice];
  if (padrao < fontes.size() && fontes[padrao]) return &*fontes[padrao];
  for (const auto& f : fontes)
    if (f) return &*f;
  return nullptr;
}

MetricasFonte metricas(const Fonte* fonte) {
  if (fonte == nullptr) return {};
  constexpr std::size_t kMaximo = std::numeric_limits<std::uint16_t>::max();
  // The cap keeps 3 * h below within 32 bits.
  const auto h = static_cast<std::int32_t>(std::min(fonte->altura_pixels(), kMaximo));
  if (const auto* fnt = fonte->fnt()) return {h, fnt->ascendente};
  // A strike 17 pixels high gives a line of 16 and an ascent of 48 / 4 = 12.
  return {std::max(h - 1, 0), std::max((3 * h - 3) / 4, 0)};
}

std::int32_t espaco_extra(const Fonte& fonte) {
  return fonte.negrito();
}

}  // namespace engine::core::ajuda
