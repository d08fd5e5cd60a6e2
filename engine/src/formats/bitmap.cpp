/*
 * Turns a stored bitmap object into one palette index per byte, rows top first. The entry point
 * tells packed data from plain by its first 16-bit word and unpacks it when needed. A single
 * routine then reads the size, works out the bytes per row and checks that all the pixels are
 * there before the filler for that layout writes them. The fillers do no checks of their own, so
 * they rely on that order.
 */
#include "formats/bitmap.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "formats/lzss.hpp"

namespace engine::formats::bitmap {

namespace {

constexpr std::size_t kCabecalho = 12;
constexpr std::uint16_t kMarcaEmpacotado = 0xFFFF;

enum class Leiaute { planar, um_bit, quatro_bits };

// A code without a case of its own is read as four bits per pixel, so it is not refused here.
Leiaute leiaute_do_codigo(std::uint8_t codigo) {
  if (codigo == 4) return Leiaute::planar;
  if (codigo == 0 || codigo == 1) return Leiaute::um_bit;
  return Leiaute::quatro_bits;
}

// Each row holds its four planes one after another, `b` bytes each, so `passo` is 4 * b. Plane 0
// gives bit 0 of the index: plane bits 1, 0, 1, 0 make 1 + 4 = 5.
void preencher_planar(const std::uint8_t* d, std::uint64_t passo, std::uint64_t b, std::size_t w,
                      std::size_t h, std::uint8_t* saida) {
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint8_t* linha = d + y * passo;
    std::uint8_t* destino = saida + y * w;
    // Eight pixels per byte of each plane; the last byte may hold bits beyond the width.
    for (std::size_t x0 = 0; x0 < w; x0 += 8) {
      const std::size_t byte = x0 / 8;
      const unsigned p0 = linha[byte];
      const unsigned p1 = linha[b + byte];
      const unsigned p2 = linha[2 * b + byte];
      const unsigned p3 = linha[3 * b + byte];
      const std::size_t n = std::min<std::size_t>(8, w - x0);
      for (std::size_t i = 0; i < n; ++i) {
        const unsigned s = 7U - static_cast<unsigned>(i);
        destino[x0 + i] =
            static_cast<std::uint8_t>(((p0 >> s) & 1U) | (((p1 >> s) & 1U) << 1) |
                                      (((p2 >> s) & 1U) << 2) | (((p3 >> s) & 1U) << 3));
      }
    }
  }
}

void preencher_um_bit(const std::uint8_t* d, std::uint64_t passo, std::size_t w, std::size_t h,
                      std::uint8_t* saida) {
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint8_t* linha = d + y * passo;
    std::uint8_t* destino = saida + y * w;
    for (std::size_t x0 = 0; x0 < w; x0 += 8) {
      const unsigned bits = linha[x0 / 8];
      const std::size_t n = std::min<std::size_t>(8, w - x0);
      for (std::size_t i = 0; i < n; ++i) {
        const bool aceso = ((bits >> (7U - static_cast<unsigned>(i))) & 1U) != 0;
        destino[x0 + i] = aceso ? std::uint8_t{15} : std::uint8_t{0};
      }
    }
  }
}

// The first stored row is the bottom row of the image.
void preencher_quatro_bits(const std::uint8_t* d, std::uint64_t passo, std::size_t w, std::size_t h,
                           std::uint8_t* saida) {
  for (std::size_t r = 0; r < h; ++r) {
    const std::uint8_t* linha = d + r * passo;
    std::uint8_t* destino = saida + (h - 1 - r) * w;
    std::size_t x = 0;
    for (; x + 1 < w; x += 2) {
      const std::uint8_t par = linha[x / 2];
      destino[x] = static_cast<std::uint8_t>(par >> 4);
      destino[x + 1] = static_cast<std::uint8_t>(par & 0x0F);
    }
    // An odd width leaves one pixel in the high half of its byte: at width 5, pixel 4 comes from
    // byte 2.
    if (x < w) destino[x] = static_cast<std::uint8_t>(linha[x / 2] >> 4);
  }
}

// `bytes` must hold at least the 12-byte header, since the cursor is never checked here; both
// calls in `decodificar` see to that.
Resultado<Bitmap> decodificar_plano(Span bytes) {
  Cursor c(bytes, 2);
  const Leiaute leiaute = leiaute_do_codigo(c.u8());
  c.seek(8);
  // Widths and heights are u16, so every product below stays far inside 64 bits.
  const std::uint64_t w = c.u16le();
  const std::uint64_t h = c.u16le();
  const Span d = c.bytes(c.resta());
  const std::uint64_t b = (w + 7) / 8;

  std::uint64_t passo = 0;
  switch (leiaute) {
    case Leiaute::planar:
      passo = 4 * b;
      break;
    case Leiaute::um_bit:
      passo = (w + 31) / 32 * 4;
      // Rows are padded to 32 bits unless the data only suffices for byte-aligned ones: 10x3 needs
      // 12 bytes padded and 6 unpadded, so 6 to 11 bytes select a step of 2.
      if (d.size() < passo * h && d.size() >= b * h) passo = b;
      break;
    case Leiaute::quatro_bits:
      passo = (4 * w + 31) / 32 * 4;
      break;
  }
  // Checked before allocating: W * H is at most eight times the pixel data, never a claimed size.
  if (d.size() < passo * h) {
    return falha("bitmap {}x{}: expected {} bytes of pixels, got {}", w, h, passo * h, d.size());
  }

  Bitmap resultado;
  resultado.largura = static_cast<std::size_t>(w);
  resultado.altura = static_cast<std::size_t>(h);
  resultado.pixels.assign(resultado.largura * resultado.altura, 0);
  // A zero width or height passes the size check and gives an empty image that keeps its stated
  // dimensions.
  if (resultado.pixels.empty()) return resultado;

  std::uint8_t* saida = resultado.pixels.data();
  switch (leiaute) {
    case Leiaute::planar:
      preencher_planar(d.data(), passo, b, resultado.largura, resultado.altura, saida);
      break;
    case Leiaute::um_bit:
      preencher_um_bit(d.data(), passo, resultado.largura, resultado.altura, saida);
      break;
    case Leiaute::quatro_bits:
      preencher_quatro_bits(d.data(), passo, resultado.largura, resultado.altura, saida);
      break;
  }
  return resultado;
}

}  // namespace

Resultado<Bitmap> decodificar(Span bytes) {
  if (bytes.size() < kCabecalho) return falha("bitmap smaller than the header");
  Cursor c(bytes);
  if (c.u16le() != kMarcaEmpacotado) return decodificar_plano(bytes);

  const std::size_t t = c.u16le();
  // `t` is 4 more than the size asked of the unpacker; the guard keeps a smaller `t` from wrapping
  // around.
  auto desempacotado = lzss::descomprimir(c.bytes(c.resta()), t < 4 ? 0 : t - 4);
  if (!desempacotado) return std::unexpected(std::move(desempacotado.error()));
  Bytes& interno = *desempacotado;
  // The zero padding guarantees a whole header, which the dereference below and
  // `decodificar_plano` depend on.
  interno.resize(std::max(t, kCabecalho), 0);
  if (*u16le(interno, 0) == kMarcaEmpacotado) return falha("packed bitmap inside another");
  return decodificar_plano(interno);
}

// Takes the bytes by value so that they are released as soon as decoding ends.
Resultado<Bitmap> decodificar_vec(Bytes bytes) {  // NOLINT(performance-unnecessary-value-param)
  return decodificar(bytes);
}

}  // namespace engine::formats::bitmap
