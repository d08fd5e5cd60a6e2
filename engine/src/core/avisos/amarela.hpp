#pragma once
// The yellow ant's framed pictures: a bank bitmap inside a frame of `borda` pixels with an
// optional ring around it, the overlay drawn over it once its time has come, and the line of text
// from one of the game's string lists. The animated pictures use the same frame.

#include <array>
#include <cstdint>
#include <optional>

#include "base/base.hpp"
#include "core/avisos/config.hpp"
#include "formats/bitmap.hpp"
#include "formats/quadro.hpp"

namespace engine::core::interface {
struct Interface;
}

namespace engine::core::avisos {

using formats::quadro::Quadro;
using formats::quadro::Retangulo;

// Bank bitmap `id` (kind 2) decoded, or the hub's or the decoder's error.
Resultado<formats::bitmap::Bitmap> ler_bitmap(const recursos::Recursos& recursos, std::uint16_t id);

// The frame (picture grown by `borda`) and the picture rectangle; both exclude their right and
// bottom edges, so the bitmap's last column and row stay hidden.
struct FiguraDesenhada {
  Retangulo moldura;
  Retangulo imagem;
  friend bool operator==(const FiguraDesenhada&, const FiguraDesenhada&) = default;
};

// Bitmap `bitmap` at `imagem_em` + (dx, dy) in its frame: `cor_borda` when `ativa` or without
// `cor_borda_inativa`. Coordinates are 16-bit and wrap. Nothing is drawn when the bitmap fails.
Resultado<FiguraDesenhada> desenhar_figura(Quadro& quadro, const recursos::Recursos& recursos,
                                           const ConfigQuadroAmarela& config, std::uint16_t bitmap,
                                           std::int16_t dx, std::int16_t dy, bool ativa);

// An overlay: its bitmap and its place relative to the picture's top-left corner.
struct Sobreposta {
  std::uint16_t bitmap = 0;
  std::array<std::int16_t, 2> deslocamento{};
};

// Picture `imagem` framed and active, then the overlay cut at the picture; the frame rectangle.
Resultado<Retangulo> desenhar_quadro_amarela(Quadro& quadro, const recursos::Recursos& recursos,
                                             const ConfigQuadroAmarela& config,
                                             std::uint16_t imagem, std::int16_t dx, std::int16_t dy,
                                             std::optional<Sobreposta> sobreposta);

// Entry `primeiro` + `valor` of the text's list in its box, relative to (x + dx, y + dy) and cut
// at that point's left and top. A value of 0x8000 or more, a missing entry or font draw nothing.
void escrever_texto_amarela(Quadro& quadro, const recursos::Recursos& recursos,
                            const interface::Interface& interface, std::int16_t x, std::int16_t y,
                            std::int16_t dx, std::int16_t dy, const TextoQuadroAmarela& texto,
                            std::uint16_t valor);

}  // namespace engine::core::avisos
