/*
 * Turns UTF-8 text into 8-bit strings by walking its code points and emitting one byte for each
 * one kept, and widens Latin-1 bytes back to UTF-8. The conversions differ in what they do with a
 * code point that has no byte: a question mark, its low 8 bits, or the font module's fold. Only
 * codificar_para_fonte depends on a font, because the same letter has different codes in different
 * font types. No state is kept between calls.
 */
#include "formats/texto.hpp"

#include <algorithm>
#include <array>
#include <iterator>

#include "base/utf8.hpp"

namespace engine::formats::texto {

namespace {

// Latin-1 160..255 to Mac OS Roman; 0 = no code.
constexpr std::array<std::uint8_t, 96> kMacRoman{
    0xCA, 0xC1, 0xA2, 0xA3, 0xDB, 0xB4, 0x00, 0xA4,  // A0..A7
    0xAC, 0xA9, 0xBB, 0xC7, 0xC2, 0x00, 0xA8, 0xF8,  // A8..AF
    0xA1, 0xB1, 0x00, 0x00, 0xAB, 0xB5, 0xA6, 0xE1,  // B0..B7
    0xFC, 0x00, 0xBC, 0xC8, 0x00, 0x00, 0x00, 0xC0,  // B8..BF
    0xCB, 0xE7, 0xE5, 0xCC, 0x80, 0x81, 0xAE, 0x82,  // C0..C7
    0xE9, 0x83, 0xE6, 0xE8, 0xED, 0xEA, 0xEB, 0xEC,  // C8..CF
    0x00, 0x84, 0xF1, 0xEE, 0xEF, 0xCD, 0x85, 0x00,  // D0..D7
    0xAF, 0xF4, 0xF2, 0xF3, 0x86, 0x00, 0x00, 0xA7,  // D8..DF
    0x88, 0x87, 0x89, 0x8B, 0x8A, 0x8C, 0xBE, 0x8D,  // E0..E7
    0x8F, 0x8E, 0x90, 0x91, 0x93, 0x92, 0x94, 0x95,  // E8..EF
    0x00, 0x96, 0x98, 0x97, 0x99, 0x9B, 0x9A, 0xD6,  // F0..F7
    0xBF, 0x9D, 0x9C, 0x9E, 0x9F, 0x00, 0x00, 0xD8,  // F8..FF
};

std::uint8_t latin1_ou_interrogacao(char32_t c) {
  return c <= 0xFF ? static_cast<std::uint8_t>(c) : std::uint8_t{'?'};
}

}  // namespace

std::uint8_t mac_roman(char32_t c) {
  // The range test also guards the index. 0xE9 reads entry 73, which is 0x8E; characters outside
  // the range give 0, just like the gaps in the table.
  return c >= 160 && c <= 255 ? kMacRoman[c - 160] : 0;
}

Bytes sem_mnemonicos(std::string_view texto) {
  Bytes saida;
  saida.reserve(texto.size());
  utf8::para_cada(texto, [&](char32_t c) {
    if (c != U'&') saida.push_back(latin1_ou_interrogacao(c));
  });
  return saida;
}

std::optional<char32_t> letra_mnemonica(std::string_view texto) {
  const auto e = texto.find('&');
  // Requiring a byte after the marker guarantees that the decoder below has something to read.
  if (e == std::string_view::npos || e + 1 >= texto.size()) return std::nullopt;
  std::size_t pos = e + 1;
  const char32_t c = utf8::proximo(texto, pos);
  if (c >= U'A' && c <= U'Z') return c - U'A' + U'a';
  return c;
}

Bytes sem_mnemonicos_bytes(formats::Span bytes) {
  Bytes saida;
  saida.reserve(bytes.size());
  std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(saida),
               [](std::uint8_t b) { return b != '&'; });
  return saida;
}

Bytes para_latin1(std::string_view texto) {
  Bytes saida;
  saida.reserve(texto.size());
  utf8::para_cada(texto, [&](char32_t c) { saida.push_back(latin1_ou_interrogacao(c)); });
  return saida;
}

Bytes para_bytes(std::string_view texto) {
  Bytes saida;
  saida.reserve(texto.size());
  // Unlike para_latin1 there is no question mark here: U+0141 becomes 0x41.
  utf8::para_cada(texto, [&](char32_t c) { saida.push_back(static_cast<std::uint8_t>(c & 0xFF)); });
  return saida;
}

Bytes ate_nulo(formats::Span bytes) {
  const auto fim = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  return Bytes(bytes.begin(), fim);
}

Bytes codificar_para_fonte(std::string_view texto, const formats::fonte::Fonte& fonte) {
  const bool fnt = fonte.tipo() == formats::fonte::TipoFonte::fnt;
  Bytes saida;
  saida.reserve(texto.size());
  utf8::para_cada(texto, [&](char32_t c) {
    std::uint32_t candidato = 0;
    // Kept apart from the candidate's value because code 0 is a valid ASCII candidate, while 0
    // from mac_roman means there is none. Code points 128..159 and those above 255 leave it false
    // and go to the fold.
    bool tem = false;
    if (c < 128) {
      candidato = c;
      tem = true;
    } else if (c >= 160 && c <= 255) {
      // An fnt font is indexed by Latin-1 code and the other type by Mac OS Roman, so 0xE9 stays
      // 0xE9 in the first and becomes 0x8E in the second.
      candidato = fnt ? static_cast<std::uint32_t>(c) : mac_roman(c);
      tem = candidato != 0;
    }
    // A FONT resource always has its ASCII half; above it the glyph must exist.
    const bool aceito = tem && ((!fnt && candidato < 128) || fonte.tem_glifo(candidato));
    saida.push_back(aceito ? static_cast<std::uint8_t>(candidato)
                           : formats::fonte::codigo_do_caractere(c));
  });
  return saida;
}

std::string latin1_para_utf8(Span bytes) {
  std::string r;
  r.reserve(bytes.size());
  // Bytes from 128 up take two bytes in UTF-8, so the result can outgrow the reserve.
  for (const std::uint8_t b : bytes) utf8::anexar(r, b);
  return r;
}

}  // namespace engine::formats::texto
