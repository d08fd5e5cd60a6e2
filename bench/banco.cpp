// LZSS unpacking throughput on realistic streams, and indexing a large bank.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "formats/banco.hpp"
#include "formats/lzss.hpp"

namespace {

using engine::Bytes;
namespace lzss = engine::formats::lzss;
using engine::formats::banco::BancoObjetos;

// Greedy packer in the banks' format: longest match of 3..18 bytes within the last 4095 output
// bytes (found through hash chains), else a literal.
Bytes empacotar(const Bytes& dados) {
  // The offset has 12 bits, so a distance of 4096 would wrap onto the current position itself;
  // 4095 is the farthest that stays distinct.
  constexpr std::size_t kJanela = 4095;
  constexpr std::size_t kMin = 3;
  // A reference keeps its length minus 3 in four bits, which gives 3 to 18.
  constexpr std::size_t kMax = 18;
  // Caps the candidates tried at each position. A longer match further down the chain may be
  // missed, which costs packed size but not correctness.
  constexpr int kCadeia = 64;
  // Newest position for each hash, -1 for none; the size must cover the 16-bit mask in the hash
  // below.
  std::vector<std::int64_t> cabeca(1 << 16, -1);
  // Links each position to the previous one with the same hash, so a chain runs from newest to
  // oldest.
  std::vector<std::int64_t> anterior(dados.size(), -1);
  const auto hash = [&](std::size_t i) {
    // Reads three bytes, so callers first check that i + kMin stays within the data. Collisions do
    // no harm, since the bytes themselves are compared afterwards.
    return ((dados[i] << 8U) ^ (dados[i + 1] << 4U) ^ dados[i + 2]) & 0xFFFFU;
  };

  Bytes saida;
  std::size_t p = 0;
  while (p < dados.size()) {
    // The flag byte comes before its eight items but is filled in as they are chosen. It is kept
    // as an index because push_back may move the buffer.
    const std::size_t pos_flags = saida.size();
    saida.push_back(0);
    for (int bit = 0; bit < 8 && p < dados.size(); ++bit) {
      std::size_t melhor = 0;
      std::size_t distancia = 0;
      if (p + kMin <= dados.size()) {
        int passos = 0;
        for (std::int64_t c = cabeca[hash(p)]; c >= 0 && passos < kCadeia; c = anterior[c]) {
          const auto q = static_cast<std::size_t>(c);
          // Older candidates are farther still, so the first one out of reach ends the search.
          if (p - q > kJanela) break;
          ++passos;
          std::size_t n = 0;
          // Overlapping matches are fine: the unpacker copies byte by byte.
          while (n < kMax && p + n < dados.size() && dados[q + n] == dados[p + n]) ++n;
          // Strictly greater, so among equal lengths the nearest match stays.
          if (n > melhor) {
            melhor = n;
            distancia = p - q;
          }
        }
      }
      std::size_t avanco = 1;
      if (melhor >= kMin) {
        // Output byte 0 sits at 0xFEE in the 4096-byte ring, so the offset is a ring position and
        // not a distance. With p = 10, distance 4 and length 5 it is 0xFF4, written as F4 F2: the
        // low eight bits, then the high four bits beside length minus 3.
        const std::size_t deslocamento = (0xFEE + p - distancia) & 0xFFF;
        saida.push_back(static_cast<std::uint8_t>(deslocamento & 0xFF));
        saida.push_back(static_cast<std::uint8_t>(((deslocamento >> 4) & 0xF0) | (melhor - kMin)));
        avanco = melhor;
      } else {
        // A set bit marks a literal, lowest bit first; references leave theirs at zero.
        saida[pos_flags] = static_cast<std::uint8_t>(saida[pos_flags] | (1U << bit));
        saida.push_back(dados[p]);
      }
      // Every byte covered is indexed, not just the first, so later matches can start inside this
      // one. This comes after the search, so a position never finds itself.
      for (std::size_t k = 0; k < avanco; ++k, ++p) {
        if (p + kMin <= dados.size()) {
          const auto h = hash(p);
          anterior[p] = cabeca[h];
          cabeca[h] = static_cast<std::int64_t>(p);
        }
      }
    }
  }
  return saida;
}

// Prose-like text from a small vocabulary, with lines and punctuation.
Bytes texto(std::size_t tamanho) {
  static const std::array<const char*, 24> palavras = {
      "the",    "ant",     "colony",  "queen", "nest", "food",  "spider", "yard",
      "worker", "soldier", "breeder", "black", "red",  "trail", "scent",  "egg",
      "larva",  "tunnel",  "house",   "rain",  "lawn", "mower", "of",     "and"};
  // The fixed seed gives the same text on each run, so times and ratios can be compared.
  std::mt19937 g(7);
  std::string s;
  while (s.size() < tamanho) {
    s += palavras[g() % palavras.size()];
    const auto r = g() % 16;
    s += r == 0 ? ".\r\n" : r == 1 ? ", " : " ";
  }
  // The loop can overshoot by part of a word or its punctuation.
  s.resize(tamanho);
  return Bytes(s.begin(), s.end());
}

// A 4-bit picture, two pixels a byte: filled shapes, a dithered sky and rows much like the row
// above, as the game's bitmaps are.
Bytes bitmap(std::size_t largura_bytes, std::size_t linhas) {
  std::mt19937 g(11);
  Bytes v(largura_bytes * linhas);
  for (std::size_t y = 0; y < linhas; ++y) {
    for (std::size_t x = 0; x < largura_bytes; ++x) {
      std::uint8_t cor = 0;
      if (y < linhas / 3) {
        cor = ((x + y) & 1U) != 0 ? 0x9B : 0xB9;  // dither
      } else if (y < linhas / 2) {
        // Stripes 24 bytes wide cycling through 0x22, 0x33 and 0x44: x = 50 falls in the third.
        cor = static_cast<std::uint8_t>(0x22 + 0x11 * ((x / 24) % 3));
      } else {
        cor = 0x66;
      }
      v[y * largura_bytes + x] = cor;
    }
    // A few objects and some noise.
    for (int k = 0; k < 4; ++k) {
      const std::size_t x0 = g() % largura_bytes;
      const std::size_t w = 2 + g() % 20;
      for (std::size_t x = x0; x < x0 + w && x < largura_bytes; ++x) {
        // About one byte in three is random, which breaks up the long matches.
        v[y * largura_bytes + x] = static_cast<std::uint8_t>(g() % 3 == 0 ? g() : 0x44);
      }
    }
  }
  return v;
}

void desempacotar(benchmark::State& estado, const Bytes& original) {
  const Bytes fluxo = empacotar(original);
  // The round trip is checked once, outside the timing, so that the loop measures a stream known
  // to unpack to the original.
  const auto prova = lzss::descomprimir(fluxo, original.size());
  if (!prova || *prova != original) {
    estado.SkipWithError("packer and unpacker disagree");
    return;
  }
  for (auto _ : estado) {
    auto r = lzss::descomprimir(fluxo, original.size());
    benchmark::DoNotOptimize(r);
  }
  // Throughput counts unpacked bytes, not the packed ones read.
  estado.SetBytesProcessed(static_cast<std::int64_t>(estado.iterations()) *
                           static_cast<std::int64_t>(original.size()));
  // Packed size over original: smaller is better, and literals alone would give about 1.125
  // because of the flag bytes.
  estado.counters["ratio"] =
      static_cast<double>(fluxo.size()) / static_cast<double>(original.size());
}

void BM_LzssTexto(benchmark::State& estado) {
  desempacotar(estado, texto(60000));
}
BENCHMARK(BM_LzssTexto);

void BM_LzssBitmap(benchmark::State& estado) {
  // 320 x 190 is 60,800 bytes, close to the size of the text.
  desempacotar(estado, bitmap(320, 190));
}
BENCHMARK(BM_LzssBitmap);

// Worst case for references: nothing but 3-byte references, each at a different distance.
void BM_LzssReferenciasCurtas(benchmark::State& estado) {
  Bytes fluxo;
  std::mt19937 g(3);
  for (int i = 0; i < 8; ++i) {  // some real bytes to copy from
    // All eight items are literals, so the eight groups unpack to 64 bytes.
    fluxo.push_back(0xFF);
    for (int k = 0; k < 8; ++k) fluxo.push_back(static_cast<std::uint8_t>(g()));
  }
  std::size_t tamanho = 64;
  while (tamanho < 60000) {
    fluxo.push_back(0x00);
    for (int k = 0; k < 8; ++k) {
      // The distance is 1 to 60, which the 64 literals cover from the first reference on.
      const std::size_t deslocamento = (0xFEE + tamanho - 1 - g() % 60) & 0xFFF;
      fluxo.push_back(static_cast<std::uint8_t>(deslocamento & 0xFF));
      // The low four bits stay zero, meaning length 3; each group of eight adds 24 bytes.
      fluxo.push_back(static_cast<std::uint8_t>((deslocamento >> 4) & 0xF0));
      tamanho += 3;
    }
  }
  for (auto _ : estado) {
    auto r = lzss::descomprimir(fluxo, tamanho);
    benchmark::DoNotOptimize(r);
  }
  estado.SetBytesProcessed(static_cast<std::int64_t>(estado.iterations()) *
                           static_cast<std::int64_t>(tamanho));
}
BENCHMARK(BM_LzssReferenciasCurtas);

// Appends x with its least significant byte first.
void poe_u32(Bytes& v, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}

// A bank of 10,000 small records of several kinds; `dados` is copied each time, as the reader
// takes ownership of it.
void BM_LerIndice10000(benchmark::State& estado) {
  constexpr std::uint32_t kEntradas = 10000;
  Bytes ndx;
  poe_u32(ndx, kEntradas);
  // The count is followed by zeros up to a 20-byte header; the entries start after it.
  ndx.resize(20, 0);
  Bytes dat(14, 0);
  dat[0] = 0x78;
  dat[1] = 0x56;
  dat[2] = 0x34;
  dat[3] = 0x12;
  for (std::uint32_t i = 0; i < kEntradas; ++i) {
    const auto p = static_cast<std::uint32_t>(dat.size());
    poe_u32(dat, 0x12345678);
    dat.push_back(0);
    dat.push_back(0);
    // Payload sizes cycle from 8 to 31 bytes, so records do not fall at a fixed stride.
    const std::uint32_t s = 8 + i % 24;
    poe_u32(dat, s);
    dat.resize(dat.size() + s, static_cast<std::uint8_t>(i));
    // Positions are counted from the end of the 14-byte header: record 0 is at 0 and record 1 at
    // 18, after ten bytes of record header and eight of payload.
    poe_u32(ndx, p - 14);
    // A 16-bit number, low byte first, then an item from 0 to 19. The pair is unique to each
    // entry: 9999 gives 499 (F3 01) and 19.
    ndx.push_back(static_cast<std::uint8_t>(i / 20));
    ndx.push_back(static_cast<std::uint8_t>((i / 20) >> 8));
    ndx.push_back(static_cast<std::uint8_t>(i % 20));
    ndx.push_back(0);
  }
  for (auto _ : estado) {
    auto banco = BancoObjetos::ler_indice("SHARED", ndx, dat);
    if (!banco) {
      estado.SkipWithError(banco.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(banco);
  }
  estado.counters["entries"] = kEntradas;
  estado.counters["dat_bytes"] = static_cast<double>(dat.size());
}
BENCHMARK(BM_LerIndice10000)->Unit(benchmark::kMicrosecond);

}  // namespace
