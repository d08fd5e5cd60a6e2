/*
 * Unpacks delta-coded effects into unsigned 8-bit samples and builds little-endian PCM WAV images
 * in memory. The decoder and the writers share no state, so a caller joins them by passing the
 * samples on. Both writers end in cabecalho_wav, which is where an oversized length is refused;
 * stereo floats first pass through amostra_16.
 */
#include "formats/som.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::formats::som {

namespace {

constexpr std::size_t TABELA = 16;
constexpr std::uint64_t CABECALHO_WAV = 44;

void u16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void u32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void marca(Bytes& b, const char (&texto)[5]) {
  b.insert(b.end(), texto, texto + 4);
}

}  // namespace

Resultado<Bytes> decodificar_efeito(Span bytes) {
  if (bytes.size() < TABELA)
    return falha("effect has {} bytes, smaller than the delta table", bytes.size());
  Cursor c(bytes);
  const Span tabela = c.bytes(TABELA);
  // The accumulator starts at 128, the midpoint of unsigned samples, and is not output itself:
  // with a first step of 3 the first sample is 131.
  std::uint8_t a = 128;
  Bytes saida;
  saida.reserve(2 * c.resta());
  while (c.resta() > 0) {
    const std::uint8_t b = c.u8();
    for (const unsigned indice : {unsigned{b} >> 4u, unsigned{b} & 0x0Fu}) {
      // The steps are signed bytes; the sum wraps around.
      a = static_cast<std::uint8_t>(a + tabela[indice]);
      saida.push_back(a);
    }
  }
  return saida;
}

Bytes cabecalho_wav(std::uint64_t n, std::uint32_t taxa, std::uint16_t canais, std::uint16_t bits) {
  // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36, and counts the pad
  // byte, which the data size below does not. For n = 5 it is 42, the data size stays 5 and the
  // file takes 50 bytes.
  const std::uint64_t riff = 36 + n + (n % 2);
  if (riff > std::numeric_limits<std::uint32_t>::max())
    erro_interno("WAV data past the 32-bit sizes");
  const std::uint32_t bloco = std::uint32_t{canais} * bits / 8;
  Bytes b;
  b.reserve(CABECALHO_WAV);
  marca(b, "RIFF");
  u32(b, static_cast<std::uint32_t>(riff));
  marca(b, "WAVE");
  marca(b, "fmt ");
  u32(b, 16);
  u16(b, 1);
  u16(b, canais);
  u32(b, taxa);
  // Multiplied in 64 bits, then cut to the field's 32.
  u32(b, static_cast<std::uint32_t>(std::uint64_t{taxa} * bloco));
  u16(b, static_cast<std::uint16_t>(bloco));
  u16(b, bits);
  marca(b, "data");
  u32(b, static_cast<std::uint32_t>(n));
  return b;
}

Bytes escrever_wav(Span dados, std::uint32_t taxa, std::uint16_t canais, std::uint16_t bits) {
  Bytes b = cabecalho_wav(dados.size(), taxa, canais, bits);
  // The extra byte leaves room for the pad, so appending does not reallocate.
  b.reserve(static_cast<std::size_t>(CABECALHO_WAV + dados.size() + 1));
  b.insert(b.end(), dados.begin(), dados.end());
  if (dados.size() % 2 != 0) b.push_back(0);
  return b;
}

std::int16_t amostra_16(float x) {
  if (std::isnan(x)) return 0;
  // The product is exact in a double; lround takes halves away from zero.
  const double v = static_cast<double>(std::clamp(x, -1.0F, 1.0F)) * 32767.0;
  return static_cast<std::int16_t>(std::lround(v));
}

Bytes escrever_wav_estereo(std::span<const float> amostras, std::uint32_t taxa) {
  Bytes dados;
  dados.reserve(amostras.size() * 2);
  for (const float x : amostras) {
    // Going through unsigned keeps the two's complement bits for the byte split: -2 becomes
    // 0xFFFE, stored as FE FF.
    const auto v = static_cast<std::uint16_t>(amostra_16(x));
    dados.push_back(static_cast<std::uint8_t>(v));
    dados.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  return escrever_wav(dados, taxa, 2, 16);
}

}  // namespace engine::formats::som
