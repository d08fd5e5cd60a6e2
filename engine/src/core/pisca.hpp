#pragma once
// A two-phase step timer: a pause, then a counted run of equal steps, then the pause again. The
// about box shows its picture during the pause and scrolls its text one pixel per step.

#include <cstdint>

#include "core/sobre/config.hpp"

namespace engine::core::controles {

struct Pisca {
  bool ativo = false;           // false: pause; true: run of steps
  std::uint32_t passo = 0;      // current step of the run
  std::uint64_t inicio_ms = 0;  // start of the current pause or step
  std::uint32_t passos = 0;     // boundaries crossed since the timer was made
  std::uint32_t linhas = 0;     // N = linhas * altura_linha steps a run
  std::uint32_t altura_linha = 0;
  bool pausa_anterior = false;  // the about box's own flag: the game was paused when it opened

  // Catches up to `agora`: true when at least one boundary was crossed.
  bool avancar(const sobre::ConfigSobre& config, std::uint64_t agora);
  // The text begins at once, counting one event.
  void pular_para_texto(std::uint64_t agora);
  // A click, Space or Insert on the about box: true when the box closes (the caller drops it and
  // gives the game back `pausa_anterior`); below the phase's threshold the picture skips to the
  // text and the text does nothing.
  bool acionar(const sobre::ConfigSobre& config, std::uint64_t agora);

  friend bool operator==(const Pisca&, const Pisca&) = default;
};

}  // namespace engine::core::controles
