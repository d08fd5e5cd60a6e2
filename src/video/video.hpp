#pragma once
// The SDL side of the picture's presentation: the emulated frame's installation and hit-test
// callback, the per-turn geometry read from the window, the border and picture drawing, the mouse
// mapping, and the upload of a palette surface into the picture texture.

#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

#include "base/base.hpp"
#include "core/apresentacao.hpp"
#include "core/moldura_principal.hpp"
#include "formats/quadro.hpp"

namespace programa::video {

using engine::core::moldura::ConfigMolduraPrincipal;
using engine::core::moldura::EstadoTesteClique;
using engine::core::moldura::RespostaClique;
using engine::core::video::EstadoVideo;
using engine::core::video::Rgb;

// The hit test's answer as SDL's value.
SDL_HitTestResult resultado_sdl(RespostaClique resposta);

// The callback registered with SDL_SetWindowHitTest; `dados` is the window's EstadoTesteClique.
// Takes a plain lock only to copy the geometry; allocates nothing and never throws.
SDL_HitTestResult SDLCALL teste_de_clique(SDL_Window* janela, const SDL_Point* ponto, void* dados);

// Gives the window the emulated frame. When the system refuses the hit test: one line on standard
// error, the system border back, the logical size set to the virtual size, and a state without
// frame. Otherwise the logical size is switched off and the geometry computed once.
EstadoVideo instalar_moldura(SDL_Window* janela, SDL_Renderer* renderizador,
                             const ConfigMolduraPrincipal& moldura, std::uint32_t largura_virtual,
                             std::uint32_t altura_virtual, bool redimensionavel,
                             bool escala_inteira, std::vector<Rgb> paleta);

// Once per turn, after the events and before drawing; nothing without the emulated frame.
void atualizar_geometria(EstadoVideo& estado, SDL_Window* janela, SDL_Renderer* renderizador);

// The border and the picture; after SDL_RenderClear, before SDL_RenderPresent.
engine::Resultado<void> apresentar(const EstadoVideo& estado, SDL_Renderer* renderizador,
                                   SDL_Texture* textura);

// The event with its mouse coordinates in virtual pixels; unchanged without the emulated frame.
SDL_Event coordenadas_do_evento(const EstadoVideo& estado, const SDL_Event& evento);

// Converts the surface through the palette (an index past its end is magenta) and uploads it into
// an RGB24 texture of the surface's size.
engine::Resultado<void> enviar_quadro(SDL_Texture* textura,
                                      const engine::formats::quadro::Quadro& quadro,
                                      std::span<const Rgb> paleta);

}  // namespace programa::video
