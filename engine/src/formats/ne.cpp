#include "formats/ne.hpp"

#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace engine::formats::ne {

namespace {

constexpr std::uint16_t kTipoCursor = 1;
constexpr std::uint16_t kTipoGrupoCursor = 12;

// `valor` << `deslocamento`, or nothing when the result would not fit in 64 bits. A shift of 64
// or more is refused outright: no file is that large, and shifting by the width is undefined.
std::optional<std::uint64_t> desloca(std::uint64_t valor, std::uint64_t deslocamento) {
  if (deslocamento >= 64) return std::nullopt;
  if (valor > (std::numeric_limits<std::uint64_t>::max() >> deslocamento)) return std::nullopt;
  return valor << deslocamento;
}

// Mask rows are ((width + 31) / 8) bytes cut down to a multiple of 4, i.e. whole 32-bit words.
std::uint64_t bytes_por_linha(std::uint64_t largura) {
  return (largura / 32 + (largura % 32 != 0 ? 1 : 0)) * 4;
}

bool continuacao(std::uint8_t b, std::uint8_t min = 0x80, std::uint8_t max = 0xBF) {
  return b >= min && b <= max;
}

// UTF-8 with every maximal invalid subpart replaced by U+FFFD.
std::string texto_com_substituicao(Span b) {
  static constexpr std::string_view kSubstituto = "\xEF\xBF\xBD";
  std::string saida;
  saida.reserve(b.size());
  std::size_t i = 0;
  while (i < b.size()) {
    const std::uint8_t c = b[i];
    std::size_t tamanho = 0;
    std::uint8_t min2 = 0x80;
    std::uint8_t max2 = 0xBF;
    if (c < 0x80) {
      tamanho = 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
      tamanho = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      tamanho = 3;
      if (c == 0xE0) min2 = 0xA0;
      if (c == 0xED) max2 = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      tamanho = 4;
      if (c == 0xF0) min2 = 0x90;
      if (c == 0xF4) max2 = 0x8F;
    }
    if (tamanho == 0) {
      saida += kSubstituto;
      ++i;
      continue;
    }
    std::size_t validos = 1;
    while (validos < tamanho && i + validos < b.size() &&
           (validos == 1 ? continuacao(b[i + validos], min2, max2) : continuacao(b[i + validos]))) {
      ++validos;
    }
    if (validos == tamanho) {
      saida.append(reinterpret_cast<const char*>(b.data() + i), tamanho);
    } else {
      saida += kSubstituto;
    }
    i += validos;
  }
  return saida;
}

std::unexpected<std::string> truncado() {
  return falha("NE truncated");
}

// The header checks shared by every reader; gives H, the NE header's offset.
Resultado<std::uint64_t> cabecalho(Span b) {
  if (b.size() < 2 || b[0] != 'M' || b[1] != 'Z') return falha("not an MZ executable");
  if (b.size() < 64) return truncado();
  auto h = ler_u32(b, 0x3C);
  if (!h) return std::unexpected(h.error());
  if (!cabe(b, *h, 2) || b[*h] != 'N' || b[*h + 1] != 'E') return falha("not an NE executable");
  return std::uint64_t{*h};
}

std::string chave(const IdNe& nome) {
  if (const auto* texto = std::get_if<std::string>(&nome)) return *texto;
  return fmt::format("#{}", std::get<std::uint16_t>(nome));
}

Resultado<CursorNe> ler_cursor(Span d) {
  if (d.size() < 20) return truncado();
  const std::uint16_t bits = *u16le(d, 18);
  if (bits != 1) return falha("cursor with {} bits per pixel", bits);
  if (d.size() < 40) return truncado();
  const std::uint64_t cabecalho_bmp = *u32le(d, 4);
  const std::uint64_t largura = *u32le(d, 8);
  const std::uint64_t altura_dupla = *u32le(d, 12);
  const std::uint64_t cores = *u32le(d, 36);
  // Each term is below 2^35 or 2^61, so none of these sums or products can wrap.
  const std::uint64_t inicio = cabecalho_bmp + (cores == 0 ? 8 : cores * 4);
  const std::uint64_t linhas = altura_dupla / 2;
  const std::uint64_t k = bytes_por_linha(largura) * linhas;
  if (d.size() - 4 < inicio + 2 * k) return falha("cursor truncated");

  CursorNe c;
  c.ponto_quente_x = *u16le(d, 0);
  c.ponto_quente_y = *u16le(d, 2);
  c.largura = static_cast<std::size_t>(largura);
  c.altura = static_cast<std::size_t>(linhas);
  // Each mask has at most 8 pixels per stored byte, so its size is bounded by the file's.
  c.mascara_xor = mascara_1bpp(d.subspan(4 + inicio, k), c.largura, c.altura);
  c.mascara_and = mascara_1bpp(d.subspan(4 + inicio + k, k), c.largura, c.altura);
  return c;
}

}  // namespace

Resultado<std::uint16_t> ler_u16(Span bytes, std::uint64_t offset) {
  auto v = u16le(bytes, offset);
  if (!v) return truncado();
  return *v;
}

Resultado<std::uint32_t> ler_u32(Span bytes, std::uint64_t offset) {
  auto v = u32le(bytes, offset);
  if (!v) return truncado();
  return *v;
}

Resultado<std::vector<RecursoNe>> recursos(Span bytes) {
  auto h = cabecalho(bytes);
  if (!h) return std::unexpected(h.error());
  auto tabela = ler_u16(bytes, *h + 0x24);
  if (!tabela) return std::unexpected(tabela.error());
  const std::uint64_t r = *h + *tabela;
  auto deslocamento = ler_u16(bytes, r);
  if (!deslocamento) return std::unexpected(deslocamento.error());

  std::vector<RecursoNe> lista;
  // Every block and entry read must lie inside the file, so the walk ends within its size.
  std::uint64_t pos = r + 2;
  for (;;) {
    auto tipo = ler_u16(bytes, pos);
    if (!tipo) return std::unexpected(tipo.error());
    if (*tipo == 0) break;
    auto quantos = ler_u16(bytes, pos + 2);
    if (!quantos) return std::unexpected(quantos.error());
    pos += 8;
    for (std::uint32_t i = 0; i < *quantos; ++i, pos += 12) {
      auto posicao = ler_u16(bytes, pos);
      if (!posicao) return std::unexpected(posicao.error());
      auto tamanho = ler_u16(bytes, pos + 2);
      if (!tamanho) return std::unexpected(tamanho.error());
      auto id = ler_u16(bytes, pos + 6);
      if (!id) return std::unexpected(id.error());

      RecursoNe rec;
      rec.tipo = static_cast<std::uint16_t>(*tipo & 0x7FFF);
      if ((*id & 0x8000) != 0) {
        rec.nome = static_cast<std::uint16_t>(*id & 0x7FFF);
      } else {
        const std::uint64_t onde = r + *id;
        auto n = u8(bytes, onde);
        if (!n || !cabe(bytes, onde + 1, *n)) return falha("NE: name outside the file");
        rec.nome = texto_com_substituicao(bytes.subspan(onde + 1, *n));
      }

      auto inicio = desloca(*posicao, *deslocamento);
      auto comprimento = desloca(*tamanho, *deslocamento);
      if (!inicio || !comprimento || !cabe(bytes, *inicio, *comprimento)) {
        return falha("NE: resource outside the file");
      }
      rec.dados = bytes.subspan(*inicio, *comprimento);
      lista.push_back(std::move(rec));
    }
  }
  return lista;
}

Resultado<std::unordered_map<std::string, CursorNe>> cursores(Span bytes) {
  auto lista = recursos(bytes);
  if (!lista) return std::unexpected(lista.error());

  // The first cursor image of each number, so that matching groups stays linear.
  std::unordered_map<std::uint16_t, Span> imagens;
  for (const auto& rec : *lista) {
    if (rec.tipo != kTipoCursor) continue;
    if (const auto* numero = std::get_if<std::uint16_t>(&rec.nome)) {
      imagens.try_emplace(*numero, rec.dados);
    }
  }

  std::unordered_map<std::string, CursorNe> mapa;
  for (const auto& rec : *lista) {
    if (rec.tipo != kTipoGrupoCursor) continue;
    const Span g = rec.dados;
    if (g.size() < 6) return truncado();
    if (*u16le(g, 4) == 0) continue;
    if (g.size() < 20) return truncado();
    auto imagem = imagens.find(*u16le(g, 18));
    if (imagem == imagens.end()) continue;
    auto cursor = ler_cursor(imagem->second);
    if (!cursor) return std::unexpected(cursor.error());
    mapa.insert_or_assign(chave(rec.nome), std::move(*cursor));
  }
  return mapa;
}

Resultado<Span> segmento(Span bytes, std::uint16_t n) {
  auto h = cabecalho(bytes);
  if (!h) return std::unexpected(h.error());
  auto quantos = ler_u16(bytes, *h + 0x1C);
  if (!quantos) return std::unexpected(quantos.error());
  const auto indice = static_cast<std::uint16_t>(n - 1);
  if (indice >= *quantos) {
    return falha("segment {} does not exist (the executable has {})", n, *quantos);
  }
  auto tabela = ler_u16(bytes, *h + 0x22);
  if (!tabela) return std::unexpected(tabela.error());
  auto deslocamento = ler_u16(bytes, *h + 0x32);
  if (!deslocamento) return std::unexpected(deslocamento.error());

  const std::uint64_t entrada = *h + *tabela + 8 * std::uint64_t{indice};
  auto posicao = ler_u16(bytes, entrada);
  if (!posicao) return std::unexpected(posicao.error());
  if (*posicao == 0) return falha("segment {} has no data in the file", n);
  auto tamanho = ler_u16(bytes, entrada + 2);
  if (!tamanho) return std::unexpected(tamanho.error());

  auto inicio = desloca(*posicao, *deslocamento);
  const std::uint64_t comprimento = *tamanho == 0 ? 65536 : *tamanho;
  if (!inicio || !cabe(bytes, *inicio, comprimento)) {
    return falha("segment {} runs past the end of the file", n);
  }
  return bytes.subspan(*inicio, comprimento);
}

Bytes mascara_1bpp(Span bytes, std::size_t largura, std::size_t linhas) {
  if (linhas != 0 && largura > std::numeric_limits<std::size_t>::max() / linhas) {
    erro_interno("ne::mascara_1bpp: mask size overflows");
  }
  Bytes saida(largura * linhas);
  const std::uint64_t por_linha = bytes_por_linha(largura);
  for (std::size_t y = 0; y < linhas; ++y) {
    // Rows are stored bottom first.
    const std::uint64_t base = por_linha * (linhas - 1 - y);
    std::uint8_t* destino = saida.data() + y * largura;
    for (std::size_t x = 0; x < largura; ++x) {
      const std::uint64_t onde = base + x / 8;
      if (onde >= bytes.size()) break;  // the rest of the row reads as 0
      destino[x] = static_cast<std::uint8_t>((bytes[onde] >> (7 - x % 8)) & 1);
    }
  }
  return saida;
}

}  // namespace engine::formats::ne
