/*
 * Draws an open animation in two layers: the framed background, then the current image at each
 * configured point, clipped to the picture area that the frame drawing reports.
 * Avisos::desenhar_animacao is the entry that draws only while an animation is open.
 */
#include "core/avisos/quadro_animado.hpp"

#include <utility>

#include "core/avisos/amarela.hpp"

namespace engine::core::avisos {

namespace {

std::int16_t s16(std::int64_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

}  // namespace

Resultado<void> desenhar_quadro_animado(Quadro& quadro, const recursos::Recursos& recursos,
                                        const Avisos& avisos, const EstadoAnimacao& animacao,
                                        bool ativa) {
  const auto& config = avisos.config;
  if (!config.quadros_animados || !config.quadro_amarela) return {};
  const ConfigAnimado* c = config.quadros_animados->animado(animacao.animacao);
  if (c == nullptr) return {};
  auto fundo = desenhar_figura(quadro, recursos, *config.quadro_amarela, c->bitmap, 0, 0, ativa);
  if (!fundo) return falha(std::move(fundo).error());
  if (!animacao.imagem) return {};
  // Read after the background is drawn, so a failure here leaves the frame on screen without its
  // image.
  auto imagem = ler_bitmap(recursos, *animacao.imagem);
  if (!imagem) return falha(std::move(imagem).error());
  const Retangulo area = fundo->imagem;
  const auto recorte = quadro.recorte;
  quadro.recorte = area;
  // Points are offsets from the picture's top-left corner, and a later one paints over an earlier
  // one where they overlap.
  for (const auto& [x, y] : c->posicoes)
    quadro.desenhar(*imagem, s16(std::int64_t{area.x0} + x), s16(std::int64_t{area.y0} + y));
  quadro.recorte = recorte;
  return {};
}

Resultado<void> Avisos::desenhar_animacao(Quadro& quadro, const recursos::Recursos& recursos,
                                          const Avisos& avisos) {
  if (!avisos.animacao_aberta) return {};
  // The frame is drawn as active only while no notice is queued.
  return desenhar_quadro_animado(quadro, recursos, avisos, *avisos.animacao_aberta,
                                 avisos.fila.empty());
}

}  // namespace engine::core::avisos
