#pragma once
// The end-of-game window: a template at its slot naming the game type, showing the points and
// rating them in words by the score bands.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/base.hpp"
#include "core/avisos/config.hpp"
#include "formats/quadro.hpp"

namespace engine::core::interface {
struct Interface;
}

namespace engine::core::avisos {

// The rating's index: the leading bands at or below the rated value (a full game's score divided
// by `divisor_full` when that is 2 or more), counting stopped at the first band above it, plus
// `soma_derrota` after a defeat.
std::uint64_t indice_avaliacao(const ConfigFimDeJogo& config, std::uint16_t tipo_jogo, bool venceu,
                               std::int64_t pontos);

struct FimDeJogoDesenhado {
  formats::quadro::Retangulo clique;  // where a press closes the window, screen coordinates
  std::vector<std::string> alertas;   // the template drawing's
};

// Draws the window; the first failure ends the drawing with what was drawn left in place.
Resultado<FimDeJogoDesenhado> desenhar_fim_de_jogo(formats::quadro::Quadro& quadro,
                                                   const recursos::Recursos& recursos,
                                                   const interface::Interface& interface,
                                                   const ConfigFimDeJogo& config,
                                                   std::uint16_t tipo_jogo, bool venceu,
                                                   std::int64_t pontos);

}  // namespace engine::core::avisos
