#pragma once
// The pictures of a help file: the internal files "bm<n>" in the picture container format (magic
// 0x706C), of which the first picture is read, unpacked (run-length, LZ77 or both) and coloured.
// A hostile picture cannot cost more than a fixed budget: no side above 4096 pixels, and at most
// 64 Mi pixels over all the pictures read from one file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/base.hpp"
#include "formats/bytes.hpp"
#include "formats/paleta.hpp"

namespace engine::formats::hlp {

struct ArquivoHlp;

using paleta::Rgb;

inline constexpr std::uint16_t kMagicImagem = 0x706C;
inline constexpr std::uint32_t kLadoMaximoImagem = 4096;
inline constexpr std::uint64_t kPixelsPorArquivo = std::uint64_t{64} << 20;

struct ImagemHlp {
  std::uint32_t largura = 0;
  std::uint32_t altura = 0;
  std::vector<Rgb> pixels;  // row after row from the top

  friend bool operator==(const ImagemHlp&, const ImagemHlp&) = default;
};

// The same picture as one byte per pixel into its colour table, so that a caller maps each
// colour once rather than each pixel.
struct ImagemIndexadaHlp {
  std::uint32_t largura = 0;
  std::uint32_t altura = 0;
  std::array<Rgb, 256> cores{};  // value -> colour; values past the palette are black
  Bytes valores;                 // row after row from the top

  ImagemHlp como_rgb() const;
};

// The pixels still allowed to the pictures of one file.
struct OrcamentoImagens {
  std::uint64_t pixels = kPixelsPorArquivo;
};

// Picture `numero` within `orcamento`, which it takes its pixels from.
Resultado<ImagemIndexadaHlp> ler_imagem_indexada(const ArquivoHlp& arquivo, std::uint16_t numero,
                                                 OrcamentoImagens& orcamento);
// Picture `numero` with a whole budget of its own.
Resultado<ImagemHlp> ler_imagem(const ArquivoHlp& arquivo, std::uint16_t numero);

inline constexpr std::uint64_t kSemLimite = std::numeric_limits<std::uint64_t>::max();

// LZ77 with a 4096-byte window, flag bits least significant first; never fails. Output past
// `limite` is cut off.
Bytes descomprimir_lz77(Span dados, std::uint64_t limite = kSemLimite);
// Run-length: a count byte with bit 0x80 copies that many bytes, without it repeats the next byte;
// never fails. Stops once `limite` bytes are out (the rows of a picture need no more).
Bytes descomprimir_rle(Span dados, std::uint64_t limite = kSemLimite);

}  // namespace engine::formats::hlp
