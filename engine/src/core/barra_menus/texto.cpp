/*
 * Draws menu text in two layers: the characters without their "&", then a line under the mnemonic.
 * The grayed form runs the same routine in a marker colour and then recolours the marked pixels
 * one by one, using the returned Medida to bound that second pass.
 */
#include "core/barra_menus/texto.hpp"

#include <algorithm>
#include <cstddef>

#include "formats/texto.hpp"

namespace engine::core::barra_menus {

namespace {

using formats::fonte::Fonte;
using formats::quadro::Quadro;
using formats::quadro::Retangulo;

// Keeps the low 16 bits: 32770 becomes -32766.
std::int16_t em_16(std::int64_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v)));
}

// Draws the text and gives its box's width and height.
struct Medida {
  std::int64_t largura = 0;
  std::int64_t altura = 0;
};

// Measuring and drawing use the same stripped bytes, so the returned box matches what was written.
Medida escrever_com_atalho(Quadro& quadro, const Fonte& fonte, std::string_view texto,
                           std::int16_t x, std::int16_t y, std::uint8_t cor,
                           std::uint8_t cor_fundo) {
  const Bytes s = formats::texto::sem_mnemonicos(texto);
  const auto w = static_cast<std::int64_t>(fonte.largura(s));
  const auto h = static_cast<std::int64_t>(fonte.altura());
  quadro.escrever({x, y, em_16(x + w), em_16(y + h)}, fonte, s, 0, cor, cor_fundo);

  const auto e = texto.find('&');
  if (e != std::string_view::npos) {
    // The line starts where the text before the "&" ends. With characters 7 pixels wide, "Ab&rir"
    // gives t = 14 and wu = 7, so the line runs from x + 14 to x + 20.
    const auto t = static_cast<std::int64_t>(
        fonte.largura(formats::texto::sem_mnemonicos(texto.substr(0, e))));
    // The character after the "&" (a space when there is none); "&&" underlines an "&".
    Bytes u{static_cast<std::uint8_t>(' ')};
    if (e + 1 < texto.size()) {
      const std::string_view resto = texto.substr(e + 1);
      // Takes in the UTF-8 continuation bytes, so an accented letter is measured whole.
      std::size_t fim = 1;
      while (fim < resto.size() && (static_cast<unsigned char>(resto[fim]) & 0xC0) == 0x80) ++fim;
      u = resto[0] == '&' ? Bytes{static_cast<std::uint8_t>('&')}
                          : formats::texto::sem_mnemonicos(resto.substr(0, fim));
    }
    const auto wu = static_cast<std::int64_t>(fonte.largura(u));
    // Without an FNT font the ascent is estimated as about three quarters of the pixel height: 16
    // gives (48 - 3) / 4 = 11, and the line falls on y + 12.
    const std::int64_t a = fonte.fnt() != nullptr
                               ? std::int64_t{fonte.fnt()->ascendente}
                               : (3 * static_cast<std::int64_t>(fonte.altura_pixels()) - 3) / 4;
    const std::int64_t linha = y + a + 1;
    // A glyph of no width has nothing to underline.
    if (wu > 0) {
      quadro.linha(static_cast<std::int32_t>(x + t), static_cast<std::int32_t>(linha),
                   static_cast<std::int32_t>(x + t + wu - 1), static_cast<std::int32_t>(linha),
                   cor);
    }
  }
  return {w, h};
}

}  // namespace

void desenhar_texto_com_atalho(Quadro& quadro, const Fonte& fonte, std::string_view texto,
                               std::int16_t x, std::int16_t y, std::uint8_t cor,
                               std::uint8_t cor_fundo) {
  escrever_com_atalho(quadro, fonte, texto, x, y, cor, cor_fundo);
}

void desenhar_texto_desabilitado(Quadro& quadro, const Fonte& fonte, std::string_view texto,
                                 std::int16_t x, std::int16_t y, std::uint8_t cor,
                                 std::uint8_t cor_fundo) {
  // Drawing in one reserved index lets the second pass tell glyph and underline pixels from the
  // background.
  constexpr std::uint8_t marcador = 254;
  const Medida m = escrever_com_atalho(quadro, fonte, texto, x, y, marcador, cor_fundo);
  // Straight to the pixels, within the surface only: the clip does not apply to this pass.
  const auto largura = static_cast<std::int64_t>(quadro.largura);
  const auto altura = static_cast<std::int64_t>(quadro.altura);
  // The two extra rows take in an underline that falls below the font's line, down to y + altura +
  // 1.
  for (std::int64_t lin = std::max<std::int64_t>(y, 0);
       lin < std::min<std::int64_t>(y + m.altura + 2, altura); ++lin) {
    for (std::int64_t col = std::max<std::int64_t>(x, 0);
         col < std::min<std::int64_t>(x + m.largura, largura); ++col) {
      std::uint8_t& p = quadro.pixels[static_cast<std::size_t>(lin * largura + col)];
      // Parity follows surface coordinates, not the text's origin, so separately drawn texts share
      // one pattern. Row 3, column 5 sums to 8 and gets `cor`; column 6 gets `cor_fundo`.
      if (p == marcador) p = (lin + col) % 2 != 0 ? cor_fundo : cor;
    }
  }
}

}  // namespace engine::core::barra_menus
