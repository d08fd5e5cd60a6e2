#include "core/repeticao_botao.hpp"

#include <algorithm>
#include <limits>

namespace engine::core::controles {

namespace {

// Repeat instants crossed from the press up to t.
std::uint64_t repeticoes_ate(std::uint64_t t, const navegacao::ConfigRepeticao& config) {
  if (t < config.atraso_ms) return 0;
  return (t - config.atraso_ms) / std::max<std::uint64_t>(config.intervalo_ms, 1) + 1;
}

}  // namespace

RepeticaoBotao::Repeticoes RepeticaoBotao::avancar(std::uint64_t decorrido,
                                                   const navegacao::ConfigRepeticao& config) {
  if (botao == NENHUM) return {};
  const std::uint64_t antes = decorrido_ms;
  // Held for longer than the clock can count: the sum stops at the top rather than wrapping.
  const std::uint64_t depois = decorrido > std::numeric_limits<std::uint64_t>::max() - antes
                                   ? std::numeric_limits<std::uint64_t>::max()
                                   : antes + decorrido;
  decorrido_ms = depois;
  const std::uint64_t n = repeticoes_ate(depois, config) - repeticoes_ate(antes, config);
  if (n == 0) return {};
  return {botao, static_cast<std::uint32_t>(
                     std::min<std::uint64_t>(n, std::numeric_limits<std::uint32_t>::max()))};
}

}  // namespace engine::core::controles
