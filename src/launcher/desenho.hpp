#pragma once
// The launcher's screen drawn pixel by pixel into a 640 x 480 RGB picture with the built-in 8x8
// font: the title bar and every control of the control list.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/png.hpp"
#include "launcher/estado.hpp"

namespace programa::launcher {

// 640 x 480, three bytes a pixel (red, green, blue), rows top to bottom without gaps: the layout
// the window uploads as RGB24.
using ImagemRgb = engine::formats::png::ImagemRgb;
inline constexpr std::int32_t LARGURA_TELA = 640;
inline constexpr std::int32_t ALTURA_TELA = 480;

// The whole screen; keeps every field's caret in view (so it writes `primeiro_visivel`).
ImagemRgb desenhar(EstadoLauncher& estado, bool cursor_visivel);

}  // namespace programa::launcher

namespace programa::launcher::desenho {

// One glyph: eight rows from the top, bit j of a row being column j from the left.
using Glifo = std::array<std::uint8_t, 8>;
extern const std::array<Glifo, 128> FONTE_BASICA;  // U+0000 to U+007F
extern const std::array<Glifo, 96> FONTE_LATINA;   // U+00A0 to U+00FF

// One pixel; every drawing goes through here, so pixels outside the picture are skipped.
void ponto(ImagemRgb& imagem, std::int32_t x, std::int32_t y, Rgb cor);

// The glyph of a character; "?" for every character without one.
const Glifo& glifo(char32_t c);

// The text with its top-left corner at (x, y), each glyph pixel a block of escala x escala; only
// set bits paint. Returns the advance (8 x escala per character).
std::int32_t texto(ImagemRgb& imagem, std::int32_t x, std::int32_t y, std::string_view texto,
                   Rgb cor, std::int32_t escala = 1);
// A one-pixel outline, corners included.
void contorno(ImagemRgb& imagem, std::int32_t x, std::int32_t y, std::int32_t largura,
              std::int32_t altura, Rgb cor);
void botao(ImagemRgb& imagem, std::int32_t x, std::int32_t y, std::int32_t largura,
           std::int32_t altura, std::string_view texto, bool destaque, bool pressionado);
void caixa_marcar(ImagemRgb& imagem, std::int32_t x, std::int32_t y, bool marcada, bool ativa);
// The option circle.
void forma(ImagemRgb& imagem, std::int32_t x, std::int32_t y, bool marcada, bool ativa);
// At most `quantidade` characters from character `primeiro` on (empty past the end).
std::string trecho(std::string_view caracteres, std::uint64_t primeiro, std::uint64_t quantidade);

}  // namespace programa::launcher::desenho
