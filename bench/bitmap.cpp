// Decoding the game's bitmaps: a full 640x480 screen in four bits and in planes, and the largest
// four-bit picture a packed object can hold (its declared size is a u16, so 640x200).

#include <cstdint>
#include <random>

#include <benchmark/benchmark.h>

#include "formats/bitmap.hpp"

namespace {

using engine::Bytes;
using engine::formats::bitmap::decodificar;

// Twelve bytes: the code at byte 2, then width and height at 8 and 10, low byte first. A width of
// 640 becomes 80 02.
Bytes cabecalho(std::uint8_t codigo, std::uint16_t w, std::uint16_t h) {
  return {0,
          0,
          codigo,
          0,
          0,
          0,
          0,
          0,
          static_cast<std::uint8_t>(w & 0xFF),
          static_cast<std::uint8_t>(w >> 8),
          static_cast<std::uint8_t>(h & 0xFF),
          static_cast<std::uint8_t>(h >> 8)};
}

// Bands of colour with some noise, so that a packer finds runs but not only runs.
Bytes pixels(std::size_t n, std::size_t passo) {
  std::mt19937 gerador(7);
  Bytes d(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t x = i % passo;
    const std::size_t y = i / passo;
    // Bands 12 bytes wide and 20 rows high; multiplying by 0x11 puts the same value in both halves
    // of the byte. At x = 30, y = 45 it is 2 + 2 = 4, so 0x44.
    d[i] = static_cast<std::uint8_t>(((x / 12 + y / 20) % 16) * 0x11);
    if (gerador() % 10 == 0) d[i] = static_cast<std::uint8_t>(gerador());
  }
  return d;
}

Bytes plano(std::uint8_t codigo, std::uint16_t w, std::uint16_t h, std::size_t passo) {
  Bytes b = cabecalho(codigo, w, h);
  // Here passo is the bytes in a row, which the caller must match to the width and code.
  const Bytes d = pixels(passo * h, passo);
  b.insert(b.end(), d.begin(), d.end());
  return b;
}

// A valid LZSS stream with references to distances 1, 2 and one row back, literals otherwise.
Bytes comprimir(const Bytes& dados, std::size_t linha) {
  Bytes saida;
  std::size_t i = 0;
  while (i < dados.size()) {
    const std::size_t pos_flag = saida.size();
    saida.push_back(0);
    std::uint8_t flag = 0;
    for (unsigned bit = 0; bit < 8 && i < dados.size(); ++bit) {
      std::size_t melhor = 0;
      std::size_t distancia = 0;
      // Three fixed distances replace a full search: runs, alternating bytes and the row above.
      for (const std::size_t d : {std::size_t{1}, std::size_t{2}, linha}) {
        // Skips sources before the start of the data or beyond the 4096-byte ring.
        if (d > i || d >= 4096) continue;
        std::size_t n = 0;
        while (n < 18 && i + n < dados.size() && dados[i + n] == dados[i + n - d]) ++n;
        if (n > melhor) {
          melhor = n;
          distancia = d;
        }
      }
      if (melhor >= 3) {
        // The reference stores a ring position, with output byte 0 at 0xFEE. At i = 320 and one
        // row of 320 back it is 0xFEE, and a length of 18 gives the bytes EE FF.
        const std::size_t anel = (0xFEE + i - distancia) % 4096;
        saida.push_back(static_cast<std::uint8_t>(anel & 0xFF));
        saida.push_back(static_cast<std::uint8_t>(((anel >> 8) << 4) | (melhor - 3)));
        i += melhor;
      } else {
        flag = static_cast<std::uint8_t>(flag | (1U << bit));
        saida.push_back(dados[i++]);
      }
    }
    // The flag is complete only once its group has been chosen.
    saida[pos_flag] = flag;
  }
  return saida;
}

void decodificar_em_laco(benchmark::State& estado, const Bytes& b) {
  // A first decoding outside the timing reports a bad picture and supplies the pixel count for the
  // rate.
  const auto teste = decodificar(b);
  if (!teste) {
    estado.SkipWithError(teste.error().c_str());
    return;
  }
  for (auto _ : estado) {
    auto r = decodificar(b);
    benchmark::DoNotOptimize(r);
  }
  estado.SetItemsProcessed(static_cast<std::int64_t>(estado.iterations()) *
                           static_cast<std::int64_t>(teste->pixels.size()));
}

void BM_QuatroBits640x480(benchmark::State& estado) {
  decodificar_em_laco(estado, plano(2, 640, 480, 320));
}
BENCHMARK(BM_QuatroBits640x480);

void BM_Planar640x480(benchmark::State& estado) {
  // The body has the same bytes as the four-bit benchmark; only the code in the header differs.
  decodificar_em_laco(estado, plano(4, 640, 480, 320));
}
BENCHMARK(BM_Planar640x480);

void BM_QuatroBitsEmpacotado640x200(benchmark::State& estado) {
  const Bytes interno = plano(2, 640, 200, 320);
  // The size is a u16 that counts these four bytes too: 64,012 + 4 = 64,016, written 10 FA. A
  // 480-row picture would not fit.
  Bytes b = {0xFF, 0xFF, static_cast<std::uint8_t>((interno.size() + 4) & 0xFF),
             static_cast<std::uint8_t>((interno.size() + 4) >> 8)};
  const Bytes fluxo = comprimir(interno, 320);
  b.insert(b.end(), fluxo.begin(), fluxo.end());
  const auto esperado = decodificar(interno);
  const auto obtido = decodificar(b);
  // The packed picture must decode to the same pixels as the plain one before it is timed.
  if (!esperado || !obtido || esperado->pixels != obtido->pixels) {
    estado.SkipWithError("packed bitmap does not round-trip");
    return;
  }
  estado.counters["razao"] = static_cast<double>(b.size()) / static_cast<double>(interno.size());
  decodificar_em_laco(estado, b);
}
BENCHMARK(BM_QuatroBitsEmpacotado640x200);

}  // namespace
