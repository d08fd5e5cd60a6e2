#include "formats/lzss.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace engine::formats::lzss {

namespace {

constexpr std::size_t kAnel = 4096;
constexpr std::size_t kMascara = kAnel - 1;
constexpr std::size_t kInicioAnel = 0xFEE;
// Most output one input byte can yield: a 2-byte reference gives 18 bytes.
constexpr std::size_t kExpansaoMaxima = 9;

constexpr const char* kFimDaEntrada = "LZSS: input ended before the declared size";
constexpr const char* kLiteralTruncado = "LZSS: truncated literal";
constexpr const char* kReferenciaTruncada = "LZSS: truncated reference";

// Copies a reference of `comprimento` bytes to `out + p`. The ring is never kept: it always holds
// the last 4096 output bytes, with spaces before the first one, so a reference reads the output at
// a fixed distance behind the write position.
void copiar_referencia(std::uint8_t* out, std::size_t p, std::size_t deslocamento,
                       std::size_t comprimento) {
  // Distance from the write position back to the read position; 0 means the slot about to be
  // overwritten, written 4096 bytes ago.
  std::size_t distancia = (kInicioAnel + p - deslocamento) & kMascara;
  if (distancia == 0) distancia = kAnel;
  if (distancia <= p) {
    const std::uint8_t* origem = out + (p - distancia);
    if (distancia >= comprimento) {
      std::memcpy(out + p, origem, comprimento);
    } else {
      // Overlapping: each byte copied is read again further on, which makes runs.
      for (std::size_t k = 0; k < comprimento; ++k) out[p + k] = origem[k];
    }
  } else {
    // Starts in the part of the ring still holding its initial spaces.
    for (std::size_t k = 0; k < comprimento; ++k) {
      const std::size_t q = p + k;
      out[q] = q < distancia ? std::uint8_t{0x20} : out[q - distancia];
    }
  }
}

// Unpacks `tamanho` bytes into `out`; without `Escrever` it only walks the stream, for a declared
// size the input cannot reach: the same error as unpacking, without reserving the declared size.
template <bool Escrever>
Resultado<void> percorrer(Span entrada, std::size_t tamanho, std::uint8_t* out) {
  const std::uint8_t* in = entrada.data();
  const std::size_t n = entrada.size();
  std::size_t p = 0;
  std::size_t i = 0;
  while (p < tamanho) {
    if (i >= n) return falha(kFimDaEntrada);
    unsigned flags = in[i++];
    for (int bit = 0; bit < 8 && p < tamanho; ++bit, flags >>= 1U) {
      if ((flags & 1U) != 0) {
        if (i >= n) return falha(kLiteralTruncado);
        if constexpr (Escrever) out[p] = in[i];
        ++p;
        ++i;
        continue;
      }
      if (n - i < 2) return falha(kReferenciaTruncada);
      const std::size_t b0 = in[i];
      const std::size_t b1 = in[i + 1];
      i += 2;
      // Bytes past the declared size would only reach the ring, which nothing reads afterwards.
      const std::size_t comprimento = std::min<std::size_t>((b1 & 0x0FU) + 3U, tamanho - p);
      if constexpr (Escrever) copiar_referencia(out, p, b0 | ((b1 & 0xF0U) << 4U), comprimento);
      p += comprimento;
    }
  }
  // Without output the walk cannot finish: tamanho exceeds what the input can produce.
  if constexpr (!Escrever) return falha(kFimDaEntrada);
  return {};
}

}  // namespace

Resultado<Bytes> descomprimir(Span entrada, std::size_t tamanho) {
  const std::size_t n = entrada.size();
  const std::size_t alcance = n > std::numeric_limits<std::size_t>::max() / kExpansaoMaxima
                                  ? std::numeric_limits<std::size_t>::max()
                                  : n * kExpansaoMaxima;
  if (tamanho > alcance) {
    auto r = percorrer<false>(entrada, tamanho, nullptr);
    return std::unexpected(std::move(r.error()));
  }
  Bytes saida(tamanho);
  auto r = percorrer<true>(entrada, tamanho, saida.data());
  if (!r) return std::unexpected(std::move(r.error()));
  return saida;
}

}  // namespace engine::formats::lzss
