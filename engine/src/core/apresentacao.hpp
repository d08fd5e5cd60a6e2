#pragma once
// The presentation of the composed picture inside the emulated frame, as pure functions of the
// sizes the window reports: the geometry (integer or fitted scale, pixel ratio, the usable area of
// a maximized window, letterboxing), the border rectangles in output pixels, the picture's
// destination and the mapping of mouse coordinates to virtual pixels.
//
// The SDL side of the presentation (installing the frame and its hit-test callback,
// reading the window's sizes each turn, filling the rectangles and copying the texture, mapping
// SDL's events) is the program layer's, which measures the window and calls these.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/moldura_principal.hpp"
#include "formats/paleta.hpp"

namespace engine::core::video {

using formats::paleta::Rgb;
using moldura::ConfigMolduraPrincipal;
using moldura::EstadoTesteClique;
using moldura::GeometriaVideo;

struct Tamanho {
  std::int32_t largura = 0;
  std::int32_t altura = 0;
  friend bool operator==(const Tamanho&, const Tamanho&) = default;
};

struct Ponto {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Ponto&, const Ponto&) = default;
};

// A rectangle as SDL takes it: origin and size.
struct RetanguloSaida {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t largura = 0;
  std::int32_t altura = 0;
  friend bool operator==(const RetanguloSaida&, const RetanguloSaida&) = default;
};

struct RetanguloPintado {
  RetanguloSaida retangulo;
  Rgb cor{};
  friend bool operator==(const RetanguloPintado&, const RetanguloPintado&) = default;
};

// What the window reports in one turn.
struct MedidasJanela {
  bool maximizada = false;
  std::optional<Tamanho> saida;  // renderer output size; none when it could not be read
  Tamanho janela;                // window size in window coordinates
  // Read only for a maximized window; none when it could not be read.
  std::optional<Ponto> posicao;
  std::optional<RetanguloSaida> area_util;  // the display's usable bounds
};

// The presentation state of one game window.
struct EstadoVideo {
  std::vector<Rgb> paleta;                        // for the border colours
  std::optional<ConfigMolduraPrincipal> moldura;  // present only with the emulated frame
  EstadoTesteClique* compartilhado = nullptr;     // lives until the process ends
  GeometriaVideo geometria;
  std::uint32_t largura_virtual = 0;
  std::uint32_t altura_virtual = 0;
  bool escala_inteira = true;
};

// The state of a window that just got the emulated frame: its border is -1, so that the first
// computation always sets the minimum size.
EstadoVideo estado_com_moldura(ConfigMolduraPrincipal moldura, EstadoTesteClique& compartilhado,
                               std::uint32_t largura_virtual, std::uint32_t altura_virtual,
                               bool escala_inteira, std::vector<Rgb> paleta);

// The border this turn: 0 while maximized, else `espessura` clamped at 0.
std::int32_t borda_da_vez(const ConfigMolduraPrincipal& moldura, bool maximizada);

// The picture plus the border on each side, saturated to 32 bits.
Tamanho tamanho_minimo(std::uint32_t largura_virtual, std::uint32_t altura_virtual,
                       std::int32_t borda);

// The minimum window size to set before measuring the window: only when the border changed.
// None without the emulated frame.
std::optional<Tamanho> novo_tamanho_minimo(const EstadoVideo& estado, bool maximizada);

// The geometry for a virtual picture in the measured window.
GeometriaVideo calcular_geometria(std::int32_t borda, std::uint32_t largura_virtual,
                                  std::uint32_t altura_virtual, bool escala_inteira,
                                  const MedidasJanela& medidas);

// Computes the geometry and stores it in the state and, under its lock, in the shared state.
// Does nothing without the emulated frame.
void aplicar_geometria(EstadoVideo& estado, const MedidasJanela& medidas);

// The palette entry, or magenta past the palette's end.
Rgb cor_da_paleta(std::span<const Rgb> paleta, std::uint8_t indice);

// The border's filled rectangles in output pixels, in drawing order, each at least one pixel
// wide and high; none without the frame or while the border is 0.
std::vector<RetanguloPintado> borda_apresentada(const EstadoVideo& estado);

// Where the picture goes; none when it would be empty.
std::optional<RetanguloSaida> destino_da_imagem(const GeometriaVideo& geometria);

// A point in window coordinates as virtual pixels. Not clamped: the border and the letterbox map
// outside 0 ... virtual size - 1.
Ponto ponto_virtual(const GeometriaVideo& geometria, std::int32_t x, std::int32_t y);
// A relative motion in window coordinates as virtual pixels.
Ponto movimento_virtual(const GeometriaVideo& geometria, std::int32_t dx, std::int32_t dy);

}  // namespace engine::core::video
