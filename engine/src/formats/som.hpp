#pragma once
// The game's sound effects (bank type 5: a table of 16 signed steps, then two 4-bit indexes per
// byte, the high nibble first) and the WAV file images of the export.

#include <cstdint>
#include <span>

#include "base/base.hpp"
#include "formats/bytes.hpp"

namespace engine::formats::som {

// Unsigned 8-bit samples, two per packed byte; "effect has {n} bytes, smaller than the delta
// table" below 16 bytes.
Resultado<Bytes> decodificar_efeito(Span bytes);

// The 44-byte header of a PCM WAV image whose sample data has `n` bytes.
Bytes cabecalho_wav(std::uint64_t n, std::uint32_t taxa, std::uint16_t canais, std::uint16_t bits);

// A PCM WAV image holding `dados` unchanged (a pad byte after an odd length). The data must leave
// the RIFF size inside 32 bits; callers bound what they render.
Bytes escrever_wav(Span dados, std::uint32_t taxa, std::uint16_t canais, std::uint16_t bits);

// One float as a 16-bit sample: clamped to -1..1, times 32767, halves away from zero.
std::int16_t amostra_16(float x);

// Interleaved stereo floats as a 2-channel 16-bit WAV image.
Bytes escrever_wav_estereo(std::span<const float> amostras, std::uint32_t taxa);

}  // namespace engine::formats::som
