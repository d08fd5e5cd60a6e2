#pragma once
// The animated pictures (spider, antlion, victory): the background picture in the yellow-ant
// frame, and the timeline's current frame drawn at each of its points, cut at the picture.

#include "base/base.hpp"
#include "core/avisos/animacao.hpp"
#include "core/avisos/avisos.hpp"
#include "formats/quadro.hpp"

namespace engine::core::avisos {

// Draws nothing without the frame style, the animated pictures or the timeline's record.
Resultado<void> desenhar_quadro_animado(formats::quadro::Quadro& quadro,
                                        const recursos::Recursos& recursos, const Avisos& avisos,
                                        const EstadoAnimacao& animacao, bool ativa);

}  // namespace engine::core::avisos
