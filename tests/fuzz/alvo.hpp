#pragma once
// What every fuzz target shares: the libFuzzer entry point and the splitting of one input into
// the several byte strings that some readers take.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

#include "formats/bytes.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho);

namespace alvo {

using engine::formats::Span;

// The input as two parts: a little-endian u32 length of the first part, then its bytes, then the
// second part. A length past the end takes everything that is left.
inline std::pair<Span, Span> dividir(Span entrada) {
  if (entrada.size() < 4) return {Span(), entrada};
  std::uint32_t n = 0;
  for (std::size_t i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(entrada[i]) << (8 * i);
  const Span resto = entrada.subspan(4);
  const std::size_t primeiro = n < resto.size() ? n : resto.size();
  return {resto.first(primeiro), resto.subspan(primeiro)};
}

}  // namespace alvo
