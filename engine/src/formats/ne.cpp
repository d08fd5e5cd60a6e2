/*
 * Reads resources, cursors and segments out of a 16-bit Windows executable held in memory.
 * recursos and segmento first call cabecalho to find the NE header, and the table offsets they
 * read there are relative to it. cursores builds on recursos: it indexes the cursor images by
 * number, then follows each group to its first image and decodes that through ler_cursor and
 * mascara_1bpp. Reads go through a Cursor whose ok() is tested after a run of them, before the
 * values are relied on.
 */
#include "formats/ne.hpp"

#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "base/utf8.hpp"

namespace engine::formats::ne {

namespace {

constexpr std::uint16_t kTipoCursor = 1;
constexpr std::uint16_t kTipoGrupoCursor = 12;

// Mask rows are ((width + 31) / 8) bytes cut down to a multiple of 4, i.e. whole 32-bit words.
std::uint64_t bytes_por_linha(std::uint64_t largura) {
  // Dividing first keeps widths near the top of the range from wrapping. A width of 33 needs two
  // words, so 8 bytes.
  return (largura / 32 + (largura % 32 != 0 ? 1 : 0)) * 4;
}

std::unexpected<std::string> truncado() {
  return falha("NE truncated");
}

// The header checks shared by every reader; gives H, the NE header's offset.
Resultado<std::uint64_t> cabecalho(Span b) {
  if (b.size() < 2 || b[0] != 'M' || b[1] != 'Z') return falha("not an MZ executable");
  if (b.size() < 64) return truncado();
  // The MZ header keeps the NE header's offset at 0x3C; the size test above guarantees that these
  // four bytes exist.
  Cursor c(b, 0x3C);
  const std::uint64_t h = c.u32le();
  c.seek(h);
  if (c.u8() != 'N' || c.u8() != 'E' || !c.ok()) return falha("not an NE executable");
  return h;
}

std::string chave(const IdNe& nome) {
  if (const auto* texto = std::get_if<std::string>(&nome)) return *texto;
  return fmt::format("#{}", std::get<std::uint16_t>(nome));
}

// A cursor's side: Windows 3.x cursors are 32 pixels square; anything above this is damage.
constexpr std::uint64_t kLadoMaximoCursor = 256;

// Decodes one cursor image: a four-byte hot spot, a bitmap header, its colour table, then the XOR
// mask and the AND mask. Only one bit per pixel is accepted.
Resultado<CursorNe> ler_cursor(Span d) {
  Cursor c(d);
  CursorNe cursor;
  cursor.ponto_quente_x = c.u16le();
  cursor.ponto_quente_y = c.u16le();
  const std::uint64_t cabecalho_bmp = c.u32le();
  const std::uint64_t largura = c.u32le();
  const std::uint64_t altura_dupla = c.u32le();
  c.skip(2);
  const std::uint16_t bits = c.u16le();
  if (!c.ok()) return truncado();
  if (bits != 1) return falha("cursor with {} bits per pixel", bits);
  // Byte 32 of the bitmap header, after the four hot spot bytes: the number of colours used, where
  // 0 means the full two.
  c.seek(36);
  const std::uint64_t cores = c.u32le();
  if (!c.ok()) return truncado();
  // The stored height counts both masks, so 64 means a cursor of 32 rows.
  const std::uint64_t linhas = altura_dupla / 2;
  // Each term is below 2^35 or 2^62, so none of these sums or products can wrap.
  const std::uint64_t inicio = cabecalho_bmp + (cores == 0 ? 8 : cores * 4);
  const std::uint64_t k = bytes_por_linha(largura) * linhas;
  // For a 40-byte header and two colours the XOR mask starts at 4 + 40 + 8 = 52; at 32x32 it takes
  // 128 bytes, so the AND mask follows at 180.
  c.seek(4 + inicio);
  const Span xor_ = c.bytes(k);
  const Span and_ = c.bytes(k);
  if (!c.ok()) return falha("cursor truncated");
  // A zero side needs no bytes, so the check above cannot catch it.
  if (largura == 0 || linhas == 0 || largura > kLadoMaximoCursor || linhas > kLadoMaximoCursor) {
    return falha("cursor with size {}x{}", largura, linhas);
  }

  // Both sides are now between 1 and 256, so the casts lose nothing and each unpacked mask stays
  // within 65536 bytes.
  cursor.largura = static_cast<std::size_t>(largura);
  cursor.altura = static_cast<std::size_t>(linhas);
  cursor.mascara_xor = mascara_1bpp(xor_, cursor.largura, cursor.altura);
  cursor.mascara_and = mascara_1bpp(and_, cursor.largura, cursor.altura);
  return cursor;
}

}  // namespace

Resultado<std::uint16_t> ler_u16(Span bytes, std::uint64_t offset) {
  return u16le(bytes, offset, "NE truncated");
}

Resultado<std::uint32_t> ler_u32(Span bytes, std::uint64_t offset) {
  return u32le(bytes, offset, "NE truncated");
}

Resultado<std::vector<RecursoNe>> recursos(Span bytes) {
  auto h = cabecalho(bytes);
  if (!h) return std::unexpected(h.error());
  Cursor c(bytes, *h + 0x24);
  // The resource table's offset counts from the NE header, while text name offsets count from the
  // table itself.
  const std::uint64_t r = *h + c.u16le();
  c.seek(r);
  const std::uint16_t deslocamento = c.u16le();
  if (!c.ok()) return truncado();

  std::vector<RecursoNe> lista;
  // Every block and entry read must lie inside the file, so the walk ends within its size.
  for (;;) {
    const std::uint16_t tipo = c.u16le();
    if (!c.ok()) return truncado();
    // A type of 0 ends the table.
    if (tipo == 0) break;
    const std::uint16_t quantos = c.u16le();
    c.skip(4);
    for (std::uint32_t i = 0; i < quantos; ++i) {
      const std::uint16_t posicao = c.u16le();
      const std::uint16_t tamanho = c.u16le();
      c.skip(2);
      const std::uint16_t id = c.u16le();
      if (!c.ok()) return truncado();

      RecursoNe rec;
      // Bit 15 marks a numeric type: 0x800C is type 12.
      rec.tipo = static_cast<std::uint16_t>(tipo & 0x7FFF);
      if ((id & 0x8000) != 0) {
        rec.nome = static_cast<std::uint16_t>(id & 0x7FFF);
      } else {
        // With bit 15 clear, the id is an offset to a length byte followed by the text. A separate
        // cursor reads it, so the walk keeps its place.
        Cursor nome(bytes, r + id);
        const Span texto = nome.bytes(nome.u8());
        if (!nome.ok()) return falha("NE: name outside the file");
        rec.nome = como_utf8(texto);
      }

      // Position and length are stored in units of two to the power of the shift: with a shift of
      // 4, position 0x20 is byte 0x200.
      auto inicio = deslocado(posicao, deslocamento);
      auto comprimento = deslocado(tamanho, deslocamento);
      if (!inicio || !comprimento || !cabe(bytes, *inicio, *comprimento)) {
        return falha("NE: resource outside the file");
      }
      rec.dados = bytes.subspan(*inicio, *comprimento);
      lista.push_back(std::move(rec));
      c.skip(4);  // unread words; only a later read needs them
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
      // try_emplace keeps the first image when a number repeats.
      imagens.try_emplace(*numero, rec.dados);
    }
  }

  std::unordered_map<std::string, CursorNe> mapa;
  for (const auto& rec : *lista) {
    if (rec.tipo != kTipoGrupoCursor) continue;
    Cursor g(rec.dados, 4);
    // An empty group is passed over; one too short to hold a count falls through to the truncation
    // error below.
    if (g.u16le() == 0 && g.ok()) continue;
    // Six header bytes plus 12 into the first entry: the number of its cursor image. Later entries
    // are not used.
    g.seek(18);
    const std::uint16_t primeira = g.u16le();
    if (!g.ok()) return truncado();
    auto imagem = imagens.find(primeira);
    // A group whose image is absent is skipped, but a damaged image fails the whole call.
    if (imagem == imagens.end()) continue;
    auto cursor = ler_cursor(imagem->second);
    if (!cursor) return std::unexpected(cursor.error());
    // Here the last group with a given key wins, unlike the images above.
    mapa.insert_or_assign(chave(rec.nome), std::move(*cursor));
  }
  return mapa;
}

Resultado<Span> segmento(Span bytes, std::uint16_t n) {
  auto h = cabecalho(bytes);
  if (!h) return std::unexpected(h.error());
  Cursor c(bytes, *h + 0x1C);
  const std::uint16_t quantos = c.u16le();
  if (!c.ok()) return truncado();
  // For n = 0 this wraps to 65535, which no 16-bit count exceeds, so the test below refuses it
  // too.
  const auto indice = static_cast<std::uint16_t>(n - 1);
  if (indice >= quantos) {
    return falha("segment {} does not exist (the executable has {})", n, quantos);
  }
  c.seek(*h + 0x22);
  const std::uint16_t tabela = c.u16le();
  c.seek(*h + 0x32);
  const std::uint16_t deslocamento = c.u16le();
  // Each segment entry takes 8 bytes, of which the position and the length are read.
  c.seek(*h + tabela + 8 * std::uint64_t{indice});
  const std::uint16_t posicao = c.u16le();
  if (!c.ok()) return truncado();
  if (posicao == 0) return falha("segment {} has no data in the file", n);
  const std::uint16_t tamanho = c.u16le();
  if (!c.ok()) return truncado();

  auto inicio = deslocado(posicao, deslocamento);
  // A stored length of 0 stands for 65536, which does not fit in 16 bits.
  const std::uint64_t comprimento = tamanho == 0 ? 65536 : tamanho;
  if (!inicio || !cabe(bytes, *inicio, comprimento)) {
    return falha("segment {} runs past the end of the file", n);
  }
  return bytes.subspan(*inicio, comprimento);
}

Bytes mascara_1bpp(Span bytes, std::size_t largura, std::size_t linhas) {
  // Rows of no pixels are not walked, however many are claimed.
  if (largura == 0 || linhas == 0) return {};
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
      // As the top rows are stored last, short data blanks the top of the picture first.
      if (onde >= bytes.size()) break;  // the rest of the row reads as 0
      // The leftmost pixel is the highest bit: x = 10 reads byte 1 of the row, shifted right by 5.
      destino[x] = static_cast<std::uint8_t>((bytes[onde] >> (7 - x % 8)) & 1);
    }
  }
  return saida;
}

}  // namespace engine::formats::ne
