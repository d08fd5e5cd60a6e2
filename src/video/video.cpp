/*
 * Puts the emulated frame on an SDL window and translates between the core's plain geometry types
 * and SDL's calls. instalar_moldura registers the hit test and builds the EstadoVideo;
 * atualizar_geometria then feeds it fresh window measurements. Drawing and mouse mapping both read
 * the geometry left there, so they agree as long as it is refreshed before them. One
 * EstadoTesteClique is shared by that state and the callback SDL invokes. A state without moldura
 * skips all of this: the texture fills the target and events pass through unchanged.
 */
#include "video/video.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

#include "formats/png.hpp"
#include "idiomas/idiomas.hpp"

namespace programa::video {

namespace {

namespace core_video = engine::core::video;

// The shared states live until the process ends (SDL may call the callback until the window is
// gone); held here so that they stay reachable.
EstadoTesteClique& novo_estado_compartilhado(const ConfigMolduraPrincipal& moldura,
                                             bool redimensionavel) {
  static std::mutex trava;
  // The vector holds pointers so that growing it never moves a state: references returned earlier,
  // and the address SDL was given, stay valid. The lock covers both push_back and back(), or two
  // callers could receive the same element.
  static auto* estados = new std::vector<std::unique_ptr<EstadoTesteClique>>;
  const std::lock_guard guarda(trava);
  estados->push_back(std::make_unique<EstadoTesteClique>(moldura, redimensionavel));
  return *estados->back();
}

SDL_Rect para_sdl(const core_video::RetanguloSaida& r) {
  return {r.x, r.y, r.largura, r.altura};
}

std::string erro_sdl() {
  return SDL_GetError();
}

}  // namespace

SDL_HitTestResult resultado_sdl(RespostaClique resposta) {
  switch (resposta) {
    case RespostaClique::normal:
      return SDL_HITTEST_NORMAL;
    case RespostaClique::arrastavel:
      return SDL_HITTEST_DRAGGABLE;
    case RespostaClique::redimensionar_cima_esquerda:
      return SDL_HITTEST_RESIZE_TOPLEFT;
    case RespostaClique::redimensionar_cima:
      return SDL_HITTEST_RESIZE_TOP;
    case RespostaClique::redimensionar_cima_direita:
      return SDL_HITTEST_RESIZE_TOPRIGHT;
    case RespostaClique::redimensionar_direita:
      return SDL_HITTEST_RESIZE_RIGHT;
    case RespostaClique::redimensionar_baixo_direita:
      return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
    case RespostaClique::redimensionar_baixo:
      return SDL_HITTEST_RESIZE_BOTTOM;
    case RespostaClique::redimensionar_baixo_esquerda:
      return SDL_HITTEST_RESIZE_BOTTOMLEFT;
    case RespostaClique::redimensionar_esquerda:
      return SDL_HITTEST_RESIZE_LEFT;
  }
  // The switch has no default, so a compiler can warn about an enumerator without a case. A value
  // outside the enumerators ends here and acts as ordinary window area.
  return SDL_HITTEST_NORMAL;
}

SDL_HitTestResult SDLCALL teste_de_clique(SDL_Window*, const SDL_Point* ponto, void* dados) {
  if (ponto == nullptr || dados == nullptr) return SDL_HITTEST_NORMAL;
  const auto* estado = static_cast<const EstadoTesteClique*>(dados);
  return resultado_sdl(
      estado->responder(static_cast<float>(ponto->x), static_cast<float>(ponto->y)));
}

EstadoVideo instalar_moldura(SDL_Window* janela, SDL_Renderer* renderizador,
                             const ConfigMolduraPrincipal& moldura, std::uint32_t largura_virtual,
                             std::uint32_t altura_virtual, bool redimensionavel,
                             bool escala_inteira, std::vector<Rgb> paleta) {
  // Made before the registration because SDL keeps the raw pointer and may use it from then on.
  EstadoTesteClique& compartilhado = novo_estado_compartilhado(moldura, redimensionavel);
  if (SDL_SetWindowHitTest(janela, teste_de_clique, &compartilhado) != 0) {
    // The SDL error is read before the SDL calls below, which could replace it.
    const std::string linha = engine::idiomas::atual()->traduzir_com(
        "jogo.moldura.sem_teste_de_clique", {{"erro", erro_sdl()}});
    fmt::print(stderr, "{}\n", linha);
    std::fflush(stderr);
    SDL_SetWindowBordered(janela, SDL_TRUE);
    SDL_RenderSetLogicalSize(renderizador, static_cast<int>(largura_virtual),
                             static_cast<int>(altura_virtual));
    return EstadoVideo{};
  }
  // Size 0, 0 also stops SDL from rescaling mouse events, so coordenadas_do_evento receives window
  // coordinates and maps them exactly once.
  SDL_RenderSetLogicalSize(renderizador, 0, 0);  // a failure leaves SDL's scaling: harmless
  EstadoVideo estado = core_video::estado_com_moldura(
      moldura, compartilhado, largura_virtual, altura_virtual, escala_inteira, std::move(paleta));
  atualizar_geometria(estado, janela, renderizador);
  return estado;
}

void atualizar_geometria(EstadoVideo& estado, SDL_Window* janela, SDL_Renderer* renderizador) {
  if (!estado.moldura) return;
  core_video::MedidasJanela medidas;
  medidas.maximizada = (SDL_GetWindowFlags(janela) & SDL_WINDOW_MAXIMIZED) != 0;
  // The minimum is set before measuring: SDL enlarges a window that is smaller than its new
  // minimum, and the sizes below should be read after that.
  if (const auto minimo = core_video::novo_tamanho_minimo(estado, medidas.maximizada)) {
    SDL_SetWindowMinimumSize(janela, minimo->largura, minimo->altura);
  }
  int w = 0, h = 0;
  // Output size is in pixels and window size in screen units. On a high-density display an 800x600
  // window may have a 1600x1200 output, so both are measured. If the output size cannot be read,
  // saida keeps its default.
  if (SDL_GetRendererOutputSize(renderizador, &w, &h) == 0) medidas.saida = {{w, h}};
  SDL_GetWindowSize(janela, &w, &h);
  medidas.janela = {w, h};
  if (medidas.maximizada) {
    int x = 0, y = 0;
    SDL_GetWindowPosition(janela, &x, &y);
    medidas.posicao = core_video::Ponto{x, y};
    const int tela = SDL_GetWindowDisplayIndex(janela);
    SDL_Rect util;
    // The display index is negative on failure, and then the bounds are not asked for; either
    // failure leaves area_util at its default.
    if (tela >= 0 && SDL_GetDisplayUsableBounds(tela, &util) == 0) {
      medidas.area_util = core_video::RetanguloSaida{util.x, util.y, util.w, util.h};
    }
  }
  core_video::aplicar_geometria(estado, medidas);
}

engine::Resultado<void> apresentar(const EstadoVideo& estado, SDL_Renderer* renderizador,
                                   SDL_Texture* textura) {
  if (!estado.moldura) {
    if (SDL_RenderCopy(renderizador, textura, nullptr, nullptr) != 0) {
      return engine::falha(erro_sdl());
    }
    return {};
  }
  for (const auto& peca : core_video::borda_apresentada(estado)) {
    if (SDL_SetRenderDrawColor(renderizador, peca.cor[0], peca.cor[1], peca.cor[2], 255) != 0) {
      return engine::falha(erro_sdl());
    }
    const SDL_Rect r = para_sdl(peca.retangulo);
    if (SDL_RenderFillRect(renderizador, &r) != 0) return engine::falha(erro_sdl());
  }
  // Back to opaque black after the border: SDL_RenderClear fills with the current draw colour, so
  // the next frame would otherwise be cleared with the last piece's colour.
  if (SDL_SetRenderDrawColor(renderizador, 0, 0, 0, 255) != 0) return engine::falha(erro_sdl());
  // Without a destination the picture is left out and the call still succeeds.
  if (const auto destino = core_video::destino_da_imagem(estado.geometria)) {
    const SDL_Rect r = para_sdl(*destino);
    if (SDL_RenderCopy(renderizador, textura, nullptr, &r) != 0) return engine::falha(erro_sdl());
  }
  return {};
}

SDL_Event coordenadas_do_evento(const EstadoVideo& estado, const SDL_Event& evento) {
  if (!estado.moldura) return evento;
  SDL_Event e = evento;
  const auto& g = estado.geometria;
  switch (evento.type) {
    case SDL_MOUSEMOTION: {
      const auto p = core_video::ponto_virtual(g, e.motion.x, e.motion.y);
      // xrel and yrel are differences, not positions, so they have their own mapping.
      const auto d = core_video::movimento_virtual(g, e.motion.xrel, e.motion.yrel);
      e.motion.x = p.x;
      e.motion.y = p.y;
      e.motion.xrel = d.x;
      e.motion.yrel = d.y;
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const auto p = core_video::ponto_virtual(g, e.button.x, e.button.y);
      e.button.x = p.x;
      e.button.y = p.y;
      break;
    }
    default:
      break;
  }
  return e;
}

engine::Resultado<void> enviar_quadro(SDL_Texture* textura,
                                      const engine::formats::quadro::Quadro& quadro,
                                      std::span<const Rgb> paleta) {
  // Checked before the conversion walks the pixels: 640x480 needs 307200 entries. A larger buffer
  // is accepted.
  if (quadro.pixels.size() < quadro.largura * quadro.altura) {
    return engine::falha("surface smaller than its size");
  }
  const auto imagem = engine::formats::png::rgb_do_quadro(quadro, paleta);
  // The null rectangle updates the whole texture. The pitch is the bytes in one row, three per
  // pixel: 1920 for a width of 640.
  if (SDL_UpdateTexture(textura, nullptr, imagem.pixels.data(),
                        static_cast<int>(3 * imagem.largura)) != 0) {
    return engine::falha(erro_sdl());
  }
  return {};
}

}  // namespace programa::video
