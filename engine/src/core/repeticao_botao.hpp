#pragma once
// Auto-repeat of a held button, driven by elapsed milliseconds.

#include <cstdint>

#include "core/navegacao_config.hpp"

namespace engine::core::controles {

struct RepeticaoBotao {
  static constexpr std::uint8_t NENHUM = 255;

  std::uint8_t botao = NENHUM;     // the held button's code
  std::uint64_t decorrido_ms = 0;  // held so far

  struct Repeticoes {
    std::uint8_t botao = NENHUM;
    std::uint32_t quantidade = 0;
    friend bool operator==(const Repeticoes&, const Repeticoes&) = default;
  };

  // The repeats due after `decorrido` more milliseconds: (button, count), or (255, 0) for none.
  Repeticoes avancar(std::uint64_t decorrido, const navegacao::ConfigRepeticao& config);
};

}  // namespace engine::core::controles
