#pragma once
// LZSS unpacking of the game's banks: a 4096-byte ring primed with spaces, write position 0xFEE,
// flag bytes read from the least significant bit, literals on bit 1, 3..18-byte references on bit
// 0.

#include <cstddef>

#include "base/base.hpp"
#include "formats/bytes.hpp"

namespace engine::formats::lzss {

// Exactly `tamanho` bytes, or "LZSS: ..." when the stream ends early.
Resultado<Bytes> descomprimir(Span entrada, std::size_t tamanho);

}  // namespace engine::formats::lzss
