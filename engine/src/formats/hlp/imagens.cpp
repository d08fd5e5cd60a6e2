/*
 * Decodes the numbered pictures of a help file, stored as internal files named "bm" plus the
 * number. ler_imagem_indexada reads the header and palette, checks sizes, charges the pixels to
 * the caller's budget, unpacks the data and spreads the rows into one palette index per pixel.
 * ler_imagem does the same with a budget of its own and turns the indices into colours through
 * como_rgb. The unpackers report no errors: they return what they could decode, and rows that are
 * missing from it stay at index 0.
 */
#include "formats/hlp/imagens.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "formats/hlp/modelo.hpp"

namespace engine::formats::hlp {

namespace {

std::unexpected<std::string> truncado() {
  return falha("HLP truncated");
}

// One row of `largura` values from stored bits of the given depth (1, 4 or 8).
void ler_linha(const std::uint8_t* linha, std::uint32_t largura, std::uint16_t bits,
               std::uint8_t* saida) {
  // The leftmost pixel is in the highest bits: at depth 1, A0 gives 1, 0, 1 and five zeros; at
  // depth 4, 3C gives 3 and then 12.
  switch (bits) {
    case 1:
      for (std::uint32_t x = 0; x < largura; ++x)
        saida[x] = static_cast<std::uint8_t>((linha[x / 8] >> (7 - (x % 8))) & 1);
      break;
    case 4:
      for (std::uint32_t x = 0; x < largura; ++x)
        saida[x] = static_cast<std::uint8_t>(x % 2 == 0 ? linha[x / 2] >> 4 : linha[x / 2] & 0x0F);
      break;
    // Depth 8, already one byte per pixel; the caller refuses other depths beforehand.
    default:
      std::memcpy(saida, linha, largura);
      break;
  }
}

}  // namespace

// The lookup has no bounds test, so `cores` needs an entry for each index held in `valores`.
ImagemHlp ImagemIndexadaHlp::como_rgb() const {
  ImagemHlp r{largura, altura, {}};
  r.pixels.reserve(valores.size());
  for (const std::uint8_t v : valores) r.pixels.push_back(cores[v]);
  return r;
}

// The budget is charged after the last check that can fail, so a refused picture leaves it
// unchanged.
Resultado<ImagemIndexadaHlp> ler_imagem_indexada(const ArquivoHlp& arquivo, std::uint16_t numero,
                                                 OrcamentoImagens& orcamento) {
  auto interno = arquivo.arquivo_interno(fmt::format("bm{}", numero));
  if (!interno) return std::unexpected(std::move(interno.error()));
  const Span d = *interno;
  const auto magic = u16le(d, 0);
  if (!magic) return truncado();
  if (*magic != kMagicImagem) return falha("bm{}: not MRB/SHG", numero);
  const auto q = u32le(d, 4);
  if (!q || *q >= d.size()) return truncado();

  std::size_t c = *q;
  if (!cabe(d, c, 2)) return truncado();
  const std::uint8_t tipo = d[c];
  const std::uint8_t empacotamento = d[c + 1];
  if (tipo != 5 && tipo != 6) return falha("bm{}: picture type {} not supported", numero, tipo);
  c += 2;
  // Fields in file order; the first that does not fit makes the rest read as 0.
  bool ok = true;
  const auto u32c = [&]() -> std::uint32_t {
    // After a failure this builds another error instead of reading, so `ok` stays false and one
    // test after the last field is enough.
    auto v = ok ? ler_u32_comprimido(d, c) : Resultado<std::uint32_t>(truncado());
    ok = v.has_value();
    return v.value_or(0);
  };
  const auto u16c = [&]() -> std::uint16_t {
    auto v = ok ? ler_u16_comprimido(d, c) : Resultado<std::uint16_t>(truncado());
    ok = v.has_value();
    return v.value_or(0);
  };
  // Unused fields must still be read, because their length varies and the next field starts where
  // they end.
  u32c();  // horizontal and vertical resolution, planes: not used
  u32c();
  u16c();
  const std::uint16_t bits = u16c();
  const std::uint32_t largura = u32c();
  const std::uint32_t altura = u32c();
  const std::uint32_t cores_usadas = u32c();
  u32c();  // important colours
  const std::uint32_t empacotado = u32c();
  u32c();  // hotspot data size
  if (!ok) return truncado();
  // The two offsets are plain 32-bit values, so reading goes on with an ordinary cursor from where
  // the compressed fields stopped.
  Cursor resto(d, c);
  const std::uint32_t offset_dados = resto.u32le();
  resto.skip(4);  // offset of the hotspot data
  if (!resto.ok()) return truncado();

  ImagemIndexadaHlp imagem;
  imagem.largura = largura;
  imagem.altura = altura;
  if (tipo == 6) {
    // A count of 0 stands for the full palette of the depth, such as 16 colours at 4 bits. The
    // test for more than 8 bits keeps the shift in range; such depths are refused below.
    const std::uint64_t k =
        (cores_usadas != 0 || bits > 8) ? cores_usadas : (std::uint64_t{1} << bits);
    const std::uint64_t paleta = resto.pos();
    // The last entry needs its blue, green and red bytes only.
    if (k > 0 && !cabe(d, paleta, 4 * (k - 1) + 3)) return truncado();
    // Entries beyond the size of `cores` must be present in the file but are not kept.
    for (std::uint64_t i = 0; i < std::min<std::uint64_t>(k, imagem.cores.size()); ++i) {
      const std::size_t e = static_cast<std::size_t>(paleta + 4 * i);
      imagem.cores[static_cast<std::size_t>(i)] = {d[e + 2], d[e + 1], d[e]};
    }
  }
  // The data offset counts from the start of the picture, not of the internal file.
  const std::uint64_t inicio_dados = std::uint64_t{*q} + offset_dados;
  if (!cabe(d, inicio_dados, empacotado)) return falha("bm{}: data outside the file", numero);
  if (empacotamento > 3) return falha("bm{}: packing {}", numero, empacotamento);
  if (tipo == 5 || (bits != 1 && bits != 4 && bits != 8)) {
    return falha("bm{}: {} bits per pixel (type {}) not supported", numero, bits, tipo);
  }
  // The product of two 32-bit values fits in 64 bits, so the size test below sees the true count.
  const std::uint64_t pixels = std::uint64_t{largura} * altura;
  if (largura > kLadoMaximoImagem || altura > kLadoMaximoImagem || pixels > orcamento.pixels) {
    return falha("bm{}: picture too large", numero);
  }
  orcamento.pixels -= pixels;

  // Rows are padded to a multiple of 4 bytes: 10 pixels at 4 bits need 5 bytes and take (40 + 31)
  // >> 3 = 8.
  const std::uint64_t bytes_linha = ((std::uint64_t{largura} * bits + 31) >> 3) & ~std::uint64_t{3};
  const std::uint64_t necessario = bytes_linha * altura;
  const Span empacotados =
      d.subspan(static_cast<std::size_t>(inicio_dados), static_cast<std::size_t>(empacotado));
  // Owns the unpacked bytes that `linhas` views, so it has to live until the rows are copied.
  Bytes desempacotados;
  Span linhas = empacotados;
  switch (empacotamento) {
    case 1:
      desempacotados = descomprimir_rle(empacotados, necessario);
      linhas = desempacotados;
      break;
    case 2:
      desempacotados = descomprimir_lz77(empacotados, necessario);
      linhas = desempacotados;
      break;
    case 3:
      // LZ77 is undone first, and its output is the RLE input. `necessario` counts row bytes, so
      // it can limit the second step alone.
      desempacotados = descomprimir_rle(descomprimir_lz77(empacotados), necessario);
      linhas = desempacotados;
      break;
    default:
      break;
  }

  imagem.valores.assign(static_cast<std::size_t>(pixels), 0);
  // An empty picture has no rows to copy (nor anywhere to copy them).
  for (std::uint32_t y = 0; pixels > 0 && y < altura; ++y) {
    // Rows are stored bottom first: with 3 rows of 8 bytes, the top one starts at 16.
    const std::uint64_t inicio = (std::uint64_t{altura} - 1 - y) * bytes_linha;
    // A row that is not wholly there is skipped, so cut data loses the top of the picture first.
    if (!cabe(linhas, inicio, bytes_linha)) continue;
    ler_linha(linhas.data() + inicio, largura, bits,
              imagem.valores.data() + std::size_t{y} * largura);
  }
  return imagem;
}

Resultado<ImagemHlp> ler_imagem(const ArquivoHlp& arquivo, std::uint16_t numero) {
  // A new budget for each call, so one picture does not reduce what the next may use.
  OrcamentoImagens orcamento;
  auto imagem = ler_imagem_indexada(arquivo, numero, orcamento);
  if (!imagem) return std::unexpected(std::move(imagem.error()));
  return imagem->como_rgb();
}

Bytes descomprimir_lz77(Span dados, std::uint64_t limite) {
  Bytes saida;
  std::size_t i = 0;
  while (i < dados.size() && saida.size() < limite) {
    // Each flag byte governs up to eight items, lowest bit first: 0 is a literal byte, 1 a
    // two-byte copy.
    const std::uint8_t bandeiras = dados[i++];
    for (int bit = 0; bit < 8 && i < dados.size() && saida.size() < limite; ++bit) {
      if ((bandeiras & (1 << bit)) == 0) {
        saida.push_back(dados[i++]);
        continue;
      }
      if (i + 1 >= dados.size()) return saida;
      const std::uint8_t lo = dados[i];
      const std::uint8_t hi = dados[i + 1];
      i += 2;
      // Twelve bits of distance and four of length: 04 21 gives distance 260 and 5 bytes, copied
      // from 261 positions back.
      const std::size_t distancia = static_cast<std::size_t>(hi & 0x0F) * 256 + lo;
      const int quantidade = (hi >> 4) + 3;
      for (int k = 0; k < quantidade; ++k) {
        // A copy from before the start of the output ends the decoding with what there is so far.
        if (distancia >= saida.size()) return saida;
        // Copied byte by byte because source and destination may overlap: distance 0 repeats the
        // last byte.
        saida.push_back(saida[saida.size() - distancia - 1]);
      }
    }
  }
  // A copy is not cut at the limit while it runs, so up to 17 extra bytes are dropped here.
  if (saida.size() > limite) saida.resize(static_cast<std::size_t>(limite));
  return saida;
}

Bytes descomprimir_rle(Span dados, std::uint64_t limite) {
  Bytes saida;
  std::size_t i = 0;
  while (i < dados.size() && saida.size() < limite) {
    const std::uint8_t n = dados[i++];
    // With the high bit set, the low 7 bits count literal bytes; otherwise the next byte is
    // repeated n times. 83 01 02 03 05 FF gives 01 02 03 and five FF.
    if ((n & 0x80) != 0) {
      // A literal block longer than the remaining input is shortened to it.
      const std::size_t k = std::min<std::size_t>(n & 0x7F, dados.size() - i);
      saida.insert(saida.end(), dados.begin() + static_cast<std::ptrdiff_t>(i),
                   dados.begin() + static_cast<std::ptrdiff_t>(i + k));
      i += k;
    } else {
      if (i >= dados.size()) break;
      saida.insert(saida.end(), n, dados[i++]);
    }
  }
  // The last block or run may have passed the limit.
  if (saida.size() > limite) saida.resize(static_cast<std::size_t>(limite));
  return saida;
}

}  // namespace engine::formats::hlp
