// The game's sound effects decoded on hand-made bytes, and the WAV images of the export.

#include "formats/som.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using engine::Bytes;
namespace som = engine::formats::som;

// The delta table with entry i = passos[i] (the rest 0), then the packed bytes.
Bytes efeito(std::initializer_list<std::pair<int, std::int8_t>> passos,
             std::initializer_list<std::uint8_t> empacotados) {
  // The table fills the first 16 bytes, one entry per nibble value, and the packed bytes follow at
  // offset 16.
  Bytes b(16, 0);
  // A negative step is stored in two's complement, so -1 becomes 0xFF.
  for (const auto& [i, p] : passos) b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(p);
  b.insert(b.end(), empacotados);
  return b;
}

// Little-endian read. The top byte is widened to unsigned first, because shifting an int left by
// 24 could reach its sign bit.
std::uint32_t u32(const Bytes& b, std::size_t pos) {
  return b[pos] | (b[pos + 1] << 8) | (b[pos + 2] << 16) | (std::uint32_t{b[pos + 3]} << 24);
}

// Each packed byte gives two samples, high nibble first. Read low nibble first, 0x12 would end the
// first case in 0x81, 0x82 instead of 0x83, 0x82.
TEST(DecodificarEfeito, NibbleAltoPrimeiroSomaCircular) {
  // From 128: +1, +1, +1, -1.
  EXPECT_EQ(som::decodificar_efeito(efeito({{1, 1}, {2, -1}}, {0x11, 0x12})).value(),
            (Bytes{0x81, 0x82, 0x83, 0x82}));
  // 128 + 72 = 200, then + 0x7F wraps to 71.
  EXPECT_EQ(som::decodificar_efeito(efeito({{3, 72}, {4, 0x7F}}, {0x34})).value(),
            (Bytes{200, 71}));
  // A table with no packed bytes is valid and gives no samples; one byte less is an error.
  EXPECT_TRUE(som::decodificar_efeito(Bytes(16, 9)).value().empty());
  EXPECT_EQ(som::decodificar_efeito(Bytes(15, 0)).error(),
            "effect has 15 bytes, smaller than the delta table");
}

TEST(EscreverWav, CabecalhoEByteDePreenchimento) {
  const Bytes w = som::escrever_wav(Bytes{1, 2, 3}, 11025, 1, 8);
  // 44 header bytes, 3 samples and 1 padding byte that makes the data length even.
  ASSERT_EQ(w.size(), 48u);
  EXPECT_EQ(Bytes(w.begin(), w.begin() + 4), (Bytes{'R', 'I', 'F', 'F'}));
  // The RIFF size is 48 - 8 = 40 and counts the padding byte, while the data size at offset 40
  // stays 3.
  EXPECT_EQ(u32(w, 4), 40u);
  EXPECT_EQ(Bytes(w.begin() + 8, w.begin() + 16), (Bytes{'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}));
  EXPECT_EQ(u32(w, 16), 16u);
  EXPECT_EQ(w[20] | (w[21] << 8), 1);  // PCM
  EXPECT_EQ(w[22] | (w[23] << 8), 1);  // channels
  EXPECT_EQ(u32(w, 24), 11025u);
  EXPECT_EQ(u32(w, 28), 11025u);
  EXPECT_EQ(w[32] | (w[33] << 8), 1);  // block
  EXPECT_EQ(w[34] | (w[35] << 8), 8);  // bits
  EXPECT_EQ(u32(w, 40), 3u);
  EXPECT_EQ(Bytes(w.begin() + 44, w.end()), (Bytes{1, 2, 3, 0}));

  // Two floats make one stereo frame of 2 * 2 = 4 bytes, so no padding is needed.
  const Bytes e = som::escrever_wav_estereo(std::vector<float>{0.25F, -0.25F}, 44100);
  ASSERT_EQ(e.size(), 48u);
  EXPECT_EQ(u32(e, 4), 40u);
  EXPECT_EQ(u32(e, 28), 44100u * 4);
  EXPECT_EQ(e[32], 4);
  EXPECT_EQ(e[34], 16);
}

TEST(EscreverWav, AmostrasDe16Bits) {
  struct Caso {
    float x;
    std::int16_t v;
  };
  // The scale is 32767 on both sides: 0.5 gives 16383.5, which rounds away from zero to 16384.
  // Values beyond 1 are clamped and NaN becomes silence.
  for (const Caso c : {Caso{1.0F, 32767}, Caso{-1.0F, -32767}, Caso{0.5F, 16384},
                       Caso{-0.5F, -16384}, Caso{2.0F, 32767}, Caso{-7.0F, -32767},
                       Caso{std::numeric_limits<float>::quiet_NaN(), 0}, Caso{0.0F, 0}}) {
    EXPECT_EQ(som::amostra_16(c.x), c.v) << c.x;
  }
}

}  // namespace
