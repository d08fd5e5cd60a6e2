/*
 * Decodes and encodes UTF-8, turning whatever is malformed into U+FFFD instead of reporting an
 * error. Every walk over UTF-8 bytes goes through one decoder, proximo, whose cursor belongs to
 * the caller, and text is built by one encoder, anexar. Repairing text is simply the first feeding
 * the second; Windows paths skip the decoder, because they arrive as UTF-16.
 */
#include "base/utf8.hpp"

#include <cstdint>

namespace engine::utf8 {

// The lead byte fixes how many bytes follow and gives the top bits; each later byte adds six. E2
// 82 AC goes 0x2, 0x82, 0x20AC. At least one byte is consumed on every path, which is what ends
// the callers' loops.
char32_t proximo(std::string_view texto, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(texto[i]); };
  const std::uint8_t b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  std::size_t falta = 0;
  char32_t c = 0;
  // Bounds of the second byte exclude overlong forms, surrogates and values above U+10FFFF.
  std::uint8_t min2 = 0x80;
  std::uint8_t max2 = 0xBF;
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    falta = 1;
    c = b0 & 0x1Fu;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    falta = 2;
    c = b0 & 0x0Fu;
    if (b0 == 0xE0) min2 = 0xA0;
    if (b0 == 0xED) max2 = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    falta = 3;
    c = b0 & 0x07u;
    if (b0 == 0xF0) min2 = 0x90;
    if (b0 == 0xF4) max2 = 0x8F;
  } else {
    ++pos;
    return substituto;
  }
  ++pos;
  for (std::size_t k = 0; k < falta; ++k) {
    // A sequence cut off by the end of the text gives a single U+FFFD.
    if (pos >= texto.size()) return substituto;
    const std::uint8_t b = byte(pos);
    const std::uint8_t lo = k == 0 ? min2 : std::uint8_t{0x80};
    const std::uint8_t hi = k == 0 ? max2 : std::uint8_t{0xBF};
    if (b < lo || b > hi) return substituto;  // this byte starts the next character
    c = (c << 6) | (b & 0x3Fu);
    ++pos;
  }
  return c;
}

void anexar(std::string& saida, char32_t c) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = substituto;
  const auto por = [&](std::uint32_t v) { saida.push_back(static_cast<char>(v)); };
  const auto v = static_cast<std::uint32_t>(c);
  if (v < 0x80) {
    por(v);
  } else if (v < 0x800) {
    por(0xC0 | (v >> 6));
    por(0x80 | (v & 0x3F));
  } else if (v < 0x10000) {
    por(0xE0 | (v >> 12));
    por(0x80 | ((v >> 6) & 0x3F));
    por(0x80 | (v & 0x3F));
  } else {
    por(0xF0 | (v >> 18));
    por(0x80 | ((v >> 12) & 0x3F));
    por(0x80 | ((v >> 6) & 0x3F));
    por(0x80 | (v & 0x3F));
  }
}

std::string corrigir(std::string_view bytes) {
  std::string saida;
  // Only a first guess: a lone bad byte grows to three in the output.
  saida.reserve(bytes.size());
  para_cada(bytes, [&](char32_t c) { anexar(saida, c); });
  return saida;
}

std::optional<std::size_t> primeiro_invalido(std::string_view texto) {
  std::size_t pos = 0;
  while (pos < texto.size()) {
    if (static_cast<unsigned char>(texto[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const std::size_t inicio = pos;
    const char32_t c = proximo(texto, pos);
    // A decoded U+FFFD may be genuine, so the source bytes decide.
    if (c == substituto && texto.substr(inicio, 3) != "\xEF\xBF\xBD") return inicio;
  }
  return std::nullopt;
}

std::string do_caminho(const std::filesystem::path& caminho) {
#ifdef _WIN32
  const std::wstring& w = caminho.native();
  std::string saida;
  for (std::size_t i = 0; i < w.size(); ++i) {
    char32_t c = static_cast<char16_t>(w[i]);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < w.size()) {
      const char32_t d = static_cast<char16_t>(w[i + 1]);
      if (d >= 0xDC00 && d <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. An unpaired surrogate is passed on
        // as it is, and anexar replaces it.
        c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
        ++i;
      }
    }
    anexar(saida, c);
  }
  return saida;
#else
  return corrigir(caminho.native());
#endif
}

std::string_view aparar(std::string_view texto) {
  std::size_t inicio = 0;
  while (inicio < texto.size()) {
    std::size_t pos = inicio;
    if (!eh_espaco(proximo(texto, pos))) break;
    inicio = pos;
  }
  // UTF-8 is only decoded forwards, so `fim` follows the end of the last non-space character; text
  // of nothing but spaces gives an empty view.
  std::size_t fim = inicio;
  std::size_t pos = inicio;
  while (pos < texto.size()) {
    if (!eh_espaco(proximo(texto, pos))) fim = pos;
  }
  return texto.substr(inicio, fim - inicio);
}

}  // namespace engine::utf8
