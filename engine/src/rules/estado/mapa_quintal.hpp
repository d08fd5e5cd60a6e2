#pragma once
// The yard map window's small record that its actions change beside the game state. The screens
// own it; it lives with the rules so that the state's operations can take it.

#include <cstdint>

#include "rules/estado/estado.hpp"
#include "util.hpp"

namespace engine::rules::estado {

struct EstadoMapaQuintal {
  std::uint32_t modo_trocado = 0;  // 1 when a mode action brought the map to the front this tick
  std::uint32_t tempo_troca = 0;   // game time of that change
  std::uint8_t aberto = 0;
  std::uint8_t na_frente = 0;
  std::uint8_t rainha_armada = 0;  // result of the last ColocarRainha
  friend bool operator==(const EstadoMapaQuintal&, const EstadoMapaQuintal&) = default;
};

// The strip list of the queen texts and its entries.
inline constexpr std::uint16_t LISTA_RAINHA = 1010;
inline constexpr std::uint8_t RAINHA_PRONTA = 8;
inline constexpr std::uint8_t SEM_RAINHA_JOGO_COMPLETO = 7;
inline constexpr std::uint8_t SEM_RAINHA_OUTROS = 16;
inline constexpr std::uint16_t DURACAO_SEM_RAINHA = 180;
inline constexpr std::uint16_t SOM_SEM_RAINHA = 1;

}  // namespace engine::rules::estado
