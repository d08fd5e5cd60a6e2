/*
 * Reads Windows and Macintosh bitmap fonts into one `Fonte`, then measures and draws text with it.
 * Text is folded to 8-bit codes, the codes' advances are summed to a width, and that width fixes
 * the row size of the bit buffer the glyphs are ORed into. Measuring and drawing share the glyph
 * lookup helpers of each format. The byte mask and the bit rows of a text line both come from one
 * drawing routine, which clears nothing beforehand, so its callers here hand it zeroed words.
 */
#include "formats/fonte.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "base/utf8.hpp"

namespace engine::formats::fonte {

namespace {

constexpr char kTruncada[] = "truncated font";

// Accented Latin letters and the plain letter they fold to; every other character gives "?".
struct Dobra {
  std::u32string_view letras;
  char alvo;
};
constexpr std::array<Dobra, 12> kDobras{{
    {U"ÀÁÂÃÄÅ", 'A'},
    {U"àáâãäå", 'a'},
    {U"ÈÉÊË", 'E'},
    {U"èéêë", 'e'},
    {U"ÌÍÎÏ", 'I'},
    {U"ìíîï", 'i'},
    {U"ÒÓÔÕÖ", 'O'},
    {U"òóôõö", 'o'},
    {U"ÙÚÛÜ", 'U'},
    {U"ùúûü", 'u'},
    {U"Ç", 'C'},
    {U"ç", 'c'},
}};

// Index into the glyph table of a .FNT font: codes outside the range draw the default character,
// itself pulled into the range.
std::size_t indice_fnt(const FonteFnt& f, std::uint8_t c) {
  // With a range of 32..126 and a default of 200, code 10 becomes 126 and index 94. The
  // subtraction below cannot go negative for a font from `ler_fnt`, which refuses a reversed
  // range.
  if (c < f.primeiro || c > f.ultimo) c = std::max(f.primeiro, std::min(f.padrao, f.ultimo));
  return static_cast<std::size_t>(c - f.primeiro);
}

EntradaGlifo glifo_fnt(const FonteFnt& f, std::uint8_t c) {
  const std::size_t i = indice_fnt(f, c);
  return i < f.tabela_de_glifos.size() ? f.tabela_de_glifos[i] : EntradaGlifo{};
}

// Index into the tables of a FONT resource: the missing glyph is the one after the last.
std::size_t indice_mac(const FonteMac& f, std::uint8_t c) {
  if (c < f.larguras.size() && f.larguras[c] != 0xFFFF && c <= f.ultimo) return c;
  return f.ultimo + 1;
}

std::uint16_t entrada_mac(const FonteMac& f, std::size_t i) {
  return i < f.larguras.size() ? f.larguras[i] : std::uint16_t{0};
}

// The low byte is the advance, and a negative `kern_max` adds one pixel: entry 0x0207 advances 7,
// or 8 when `kern_max` is -1.
std::size_t avanco_mac(const FonteMac& f, std::uint16_t entrada) {
  return static_cast<std::size_t>(entrada & 0xFFu) + (f.kern_max < 0 ? 1u : 0u);
}

// Bit b of a glyph byte (0x80 >> b) is pixel b; the bit rows keep pixel x at bit x.
constexpr std::array<std::uint8_t, 256> kInvertido = [] {
  std::array<std::uint8_t, 256> t{};
  for (unsigned b = 0; b < 256; ++b) {
    unsigned r = 0;
    for (unsigned k = 0; k < 8; ++k) r |= ((b >> k) & 1u) << (7 - k);
    t[b] = static_cast<std::uint8_t>(r);
  }
  return t;
}();

// ORs up to 16 pixels `v` (pixel x at bit 0) into a bit row; words past the row are dropped.
inline void tingir(std::uint64_t* linha, std::size_t palavras, std::size_t x, std::uint64_t v) {
  const std::size_t w = x / 64;
  const unsigned s = x % 64;
  if (w >= palavras) return;
  linha[w] |= v << s;
  // From bit 49 on, 16 pixels no longer fit in the word: at s = 60 the low 4 stay and the rest go
  // to the next word. The test also keeps s = 0 from shifting by 64, which is undefined.
  if (s > 48 && w + 1 < palavras) linha[w + 1] |= v >> (64 - s);
}

void renderizar_fnt(const FonteFnt& f, Span codigos, std::size_t largura, std::uint64_t* bits,
                    std::size_t palavras) {
  const std::size_t altura = f.altura;
  const bool espalhar = (f.negrito & 1u) != 0;
  std::size_t pen = 0;
  for (const std::uint8_t c : codigos) {
    if (pen >= largura) break;
    const EntradaGlifo g = glifo_fnt(f, c);
    // Glyph bits are stored in 8-pixel-wide columns, each `altura` bytes tall.
    for (std::size_t k0 = 0; k0 < g.largura && pen + k0 < largura; k0 += 8) {
      // For a glyph 12 pixels wide and 16 tall at offset 1000, the second column starts at 1016.
      const std::uint64_t coluna = std::uint64_t{g.deslocamento} + (k0 / 8) * altura;
      const std::size_t n = std::min<std::size_t>(8, g.largura - k0);
      // Keeps the top n bits, so stray bits beyond the glyph's width are not drawn: n = 4 gives
      // 0xF0 and n = 8 gives 0xFF.
      const auto usados = static_cast<std::uint8_t>(0xFF00u >> n);
      const std::size_t linhas =
          coluna < f.dados.size() ? std::min<std::uint64_t>(altura, f.dados.size() - coluna) : 0;
      for (std::size_t r = 0; r < linhas; ++r) {
        const auto byte = static_cast<std::uint8_t>(f.dados[coluna + r] & usados);
        if (byte == 0) continue;
        std::uint64_t v = kInvertido[byte];
        if (espalhar) v |= v << 1;  // bold: each pixel also inks its right neighbour
        tingir(bits + r * palavras, palavras, pen + k0, v);
      }
    }
    // Must stay equal to the advance summed in `Fonte::largura`, or text would be cut off or leave
    // a gap at the right edge.
    pen += std::size_t{g.largura} + f.negrito;
  }
}

void renderizar_mac(const FonteMac& f, Span codigos, std::size_t largura, std::uint64_t* bits,
                    std::size_t palavras) {
  const std::size_t bpl = f.bytes_por_linha;
  std::size_t pen = 0;
  for (const std::uint8_t c : codigos) {
    if (pen >= largura) break;
    std::size_t i = indice_mac(f, c);
    if (i == f.ultimo + 1) i %= 256;
    const std::uint16_t entrada = entrada_mac(f, i);
    const std::size_t x_glifo =
        f.kern_max < 0 ? 0 : static_cast<std::size_t>(f.kern_max) + (entrada >> 8);
    // A glyph spans the strike columns from its own start to the next glyph's start; an index past
    // the table reads as 0, which makes the span empty.
    const std::size_t inicio = i < f.locais.size() ? f.locais[i] : 0;
    const std::size_t fim = i + 1 < f.locais.size() ? f.locais[i + 1] : 0;
    const std::size_t base = pen + x_glifo;
    pen += avanco_mac(f, entrada);
    // The pen has already moved, so a glyph without ink still takes its room.
    if (base >= largura || inicio >= fim) continue;
    // The glyph's columns stop at the mask's right edge and at the end of the strike's row.
    const std::size_t ate_linha = std::min(fim, std::min(inicio + (largura - base), 8 * bpl));
    // The strike's first row is skipped and row 1 lands in mask row 0, which is why `altura()` is
    // one less than the stored height.
    for (std::size_t linha = 1; linha < f.altura; ++linha) {
      const std::uint64_t comeco = std::uint64_t{linha} * bpl;
      if (comeco >= f.bits.size()) break;
      // ... and at the end of the strike itself.
      const std::uint64_t ate_dados = 8 * (f.bits.size() - comeco);
      const std::size_t ate =
          static_cast<std::size_t>(std::min<std::uint64_t>(ate_linha, ate_dados));
      std::uint64_t* destino = bits + (linha - 1) * palavras;
      // Takes the pixels up to the next byte boundary at each turn: columns 13 to 23 go as 3
      // pixels, then 8. Shifting by `b` drops the pixels before `col` in its byte, and the mask
      // drops those after the run.
      for (std::size_t col = inicio; col < ate;) {
        const unsigned b = col % 8;
        const std::size_t n = std::min<std::size_t>(8 - b, ate - col);
        const std::uint64_t v =
            (kInvertido[f.bits[comeco + col / 8]] >> b) & ((std::uint64_t{1} << n) - 1);
        if (v != 0) tingir(destino, palavras, base + (col - inicio), v);
        col += n;
      }
    }
  }
}

}  // namespace

std::string_view Fonte::nome() const {
  const FonteFnt* f = fnt();
  return f != nullptr ? std::string_view{f->nome} : std::string_view{};
}

std::size_t Fonte::altura_pixels() const {
  if (const FonteFnt* f = fnt()) return f->altura;
  return mac()->altura;
}

std::size_t Fonte::altura() const {
  if (const FonteFnt* f = fnt()) return f->altura;
  const std::size_t a = mac()->altura;
  // The guard keeps a stored height of 0 from wrapping around to a huge number.
  return a > 0 ? a - 1 : 0;
}

std::size_t Fonte::primeiro() const {
  const FonteFnt* f = fnt();
  return f != nullptr ? f->primeiro : 0;
}

std::size_t Fonte::ultimo() const {
  if (const FonteFnt* f = fnt()) return f->ultimo;
  return mac()->ultimo;
}

bool Fonte::tem_glifo(std::uint32_t codigo) const {
  if (const FonteFnt* f = fnt()) return codigo >= f->primeiro && codigo <= f->ultimo;
  const FonteMac& m = *mac();
  return codigo <= m.ultimo && codigo < m.larguras.size() && m.larguras[codigo] != 0xFFFF;
}

std::uint8_t Fonte::negrito() const {
  const FonteFnt* f = fnt();
  return f != nullptr ? f->negrito : std::uint8_t{0};
}

// Call it before measuring: it raises each advance of an unmarked font by one pixel, so a width
// taken earlier would be too small.
void Fonte::marcar_negrito() {
  if (FonteFnt* f = fnt()) f->negrito = 1;
}

Bytes Fonte::glifos(std::string_view texto) const {
  Bytes saida;
  saida.reserve(texto.size());
  utf8::para_cada(texto, [&](char32_t c) { saida.push_back(codigo_do_caractere(c)); });
  return saida;
}

std::size_t Fonte::largura(Span codigos) const {
  std::size_t soma = 0;
  if (const FonteFnt* f = fnt()) {
    for (const std::uint8_t c : codigos) soma += std::size_t{glifo_fnt(*f, c).largura} + f->negrito;
  } else {
    const FonteMac& m = *mac();
    for (const std::uint8_t c : codigos) soma += avanco_mac(m, entrada_mac(m, indice_mac(m, c)));
  }
  return soma;
}

// Draws into bit rows first, then spreads each bit to a byte. The limit is tested by division so
// that no product can overflow: at height 16 the widest mask is 4,194,304 pixels. Empty text gives
// no pixels but keeps the line height.
Mascara Fonte::renderizar(Span codigos) const {
  Mascara m;
  m.largura = largura(codigos);
  m.altura = altura();
  // Widths and heights of up to 65,535 need no bits behind them; a text that large would ask for
  // terabytes, so it renders as nothing rather than ending the program.
  if (m.altura != 0 && m.largura > MAXIMO_PIXELS_MASCARA / m.altura) return Mascara{};
  m.pixels.assign(m.largura * m.altura, 0);
  if (m.pixels.empty()) return m;
  const std::size_t palavras = palavras_por_linha(m.largura);
  std::vector<std::uint64_t> bits(palavras * m.altura, 0);
  renderizar_bits(codigos, m.largura, bits);
  for (std::size_t r = 0; r < m.altura; ++r) {
    const std::uint64_t* linha = bits.data() + r * palavras;
    std::uint8_t* saida = m.pixels.data() + r * m.largura;
    for (std::size_t x = 0; x < m.largura; ++x)
      saida[x] = static_cast<std::uint8_t>((linha[x / 64] >> (x % 64)) & 1u);
  }
  return m;
}

BitsTexto::BitsTexto(const Fonte& fonte, Span codigos, std::size_t largura)
    : palavras_(palavras_por_linha(largura)) {
  const std::size_t total = palavras_ * fonte.altura();
  if (total > pilha_.size()) {
    monte_.resize(total);
    bits_ = monte_.data();
  } else {
    bits_ = pilha_.data();
    // The array starts uninitialised and drawing only ORs, so the words in use must be cleared;
    // the vector's `resize` has already zeroed its own.
    std::fill_n(bits_, total, std::uint64_t{0});
  }
  fonte.renderizar_bits(codigos, largura, std::span(bits_, total));
}

void Fonte::renderizar_bits(Span codigos, std::size_t largura,
                            std::span<std::uint64_t> bits) const {
  const std::size_t palavras = palavras_por_linha(largura);
  const std::size_t linhas = altura();
  if (linhas == 0 || largura == 0 || bits.size() / palavras < linhas) return;
  if (const FonteFnt* f = fnt()) {
    renderizar_fnt(*f, codigos, largura, bits.data(), palavras);
  } else {
    renderizar_mac(*mac(), codigos, largura, bits.data(), palavras);
  }
  // A bold smear may reach one pixel past the last; nothing past `largura` stays inked.
  const std::uint64_t resto = (std::uint64_t{1} << (largura % 64)) - 1;
  // At width 70 the last word keeps its low 6 bits. At width 64 the mask is 0 and clears the extra
  // word that `palavras_por_linha` adds, where a smear from pixel 63 would land.
  for (std::size_t r = 0; r < linhas; ++r) bits[r * palavras + largura / 64] &= resto;
}

Resultado<Fonte> ler_fnt(Span b) {
  if (b.size() < 2) return falha(kTruncada);
  const std::uint16_t versao = *u16le(b, 0);
  if (versao != 0x0200) return falha(".FNT version 0x{:x} not supported", versao);
  if (b.size() < 90) return falha(kTruncada);
  if (b.size() < 98) return falha("FNT");
  // The fixed fields read below end at byte 108, so the cursor can first fail at the glyph table,
  // where it is checked.
  if (b.size() < 109) return falha(kTruncada);

  FonteFnt f;
  Cursor c(b, 74);
  f.ascendente = c.u16le();
  c.seek(88);
  f.altura = c.u16le();
  c.seek(95);
  f.primeiro = c.u8();
  f.ultimo = c.u8();
  // The default character is stored relative to the first one (kept as a byte; a code outside
  // the range is clamped into it when used).
  f.padrao = static_cast<std::uint8_t>(f.primeiro + c.u8());
  c.seek(105);
  const std::uint32_t nome_em = c.u32le();
  // A reversed range has no defined glyph table.
  if (f.ultimo < f.primeiro)
    return falha(".FNT with characters {}..{} not supported", f.primeiro, f.ultimo);

  f.nome = como_utf8(ate_nul(b, nome_em));

  // The table has one entry beyond the last character: 32..255 gives 225 entries, 900 bytes from
  // offset 118.
  const std::size_t entradas = static_cast<std::size_t>(f.ultimo - f.primeiro) + 2;
  c.seek(118);
  Cursor tabela(c.bytes(std::uint64_t{entradas} * 4));
  if (!c.ok()) return falha(kTruncada);
  f.tabela_de_glifos.resize(entradas);
  for (EntradaGlifo& g : f.tabela_de_glifos) {
    g.largura = tabela.u16le();
    g.deslocamento = tabela.u16le();
  }
  // Glyph offsets count from the start of the resource, so all of it is kept, and the copy lets
  // the font outlive `b`.
  f.dados.assign(b.begin(), b.end());
  return Fonte{std::move(f)};
}

Resultado<Fonte> ler_font_mac(Span b) {
  Cursor c(b, 2);
  const std::uint16_t primeiro = c.u16be();
  const std::uint16_t ultimo = c.u16be();
  if (!c.ok()) return falha(kTruncada);
  if (primeiro != 0) return falha("FONT with characters {}..{} not supported", primeiro, ultimo);
  if (b.size() < 26) return falha(kTruncada);

  FonteMac f;
  f.ultimo = ultimo;
  c.skip(2);
  f.kern_max = static_cast<std::int16_t>(c.u16be());
  c.seek(14);
  f.altura = c.u16be();
  c.seek(24);
  f.bytes_por_linha = std::size_t{c.u16be()} * 2;

  const std::uint64_t strike = std::uint64_t{f.bytes_por_linha} * f.altura;
  // Characters 0..ultimo, the missing glyph, and one more so that the missing glyph's end column
  // can be read too.
  const std::uint64_t entradas = std::uint64_t{ultimo} + 3;
  // 26 header bytes, the strike, and two tables of ultimo + 3 two-byte entries add up to strike +
  // 4 * ultimo + 38. Past this check none of the reads below can fail, and the sizes allocated are
  // backed by real data.
  if (b.size() < strike + 4 * std::uint64_t{ultimo} + 38) return falha("FONT truncated");

  const Span bits = c.bytes(strike);
  f.bits.assign(bits.begin(), bits.end());
  Cursor locais(c.bytes(2 * entradas));
  Cursor larguras(c.bytes(2 * entradas));
  f.locais.resize(entradas);
  f.larguras.resize(entradas);
  for (std::uint64_t i = 0; i < entradas; ++i) {
    f.locais[i] = locais.u16be();
    f.larguras[i] = larguras.u16be();
  }
  return Fonte{std::move(f)};
}

// Follows the offset at byte 60 to the NE header, then the one at that header's byte 36, relative
// to the header, to the resource table. A file without fonts gives an empty list; one font that
// cannot be read fails the whole file.
Resultado<std::vector<Fonte>> ler_fon(Span b) {
  Cursor c(b, 60);
  const std::uint64_t h = c.u16le();
  if (!c.ok()) return falha(kTruncada);
  c.seek(h);
  if (c.u8() != 'N' || c.u8() != 'E' || !c.ok()) return falha(".FON file is not NE");
  c.seek(h + 36);
  const std::uint64_t r = h + c.u16le();
  c.seek(r);
  const unsigned deslocamento = c.u16le() & 0x3Fu;
  if (!c.ok()) return falha(kTruncada);

  std::vector<Fonte> fontes;
  for (;;) {
    const std::uint16_t tipo = c.u16le();
    if (!c.ok()) return falha(kTruncada);
    if (tipo == 0) break;
    const std::uint16_t contagem = c.u16le();
    if (!c.ok()) return falha(kTruncada);
    c.skip(4);
    if (tipo != 0x8008) {
      // A skip past the end marks the cursor failed, which the check after the next read reports.
      c.skip(12 * std::uint64_t{contagem});
      continue;
    }
    for (std::uint64_t i = 0; i < contagem; ++i) {
      const std::uint16_t pos = c.u16le();
      const std::uint16_t tam = c.u16le();
      if (!c.ok()) return falha(kTruncada);
      c.skip(8);
      // Position and size are stored in units of 1 << deslocamento bytes: position 3 with a shift
      // of 4 is byte 48. Both are checked against the file before `subspan`, which needs a range
      // inside it.
      const auto inicio = deslocado(pos, deslocamento);
      const auto tamanho = deslocado(tam, deslocamento);
      if (!inicio || !tamanho || !cabe(b, *inicio, *tamanho))
        return falha("FONT resource outside the file");
      auto fonte = ler_fnt(b.subspan(*inicio, *tamanho));
      if (!fonte) return std::unexpected(std::move(fonte.error()));
      fontes.push_back(std::move(*fonte));
    }
  }
  return fontes;
}

std::optional<Fonte> escolher(std::vector<Fonte> fontes, std::string_view nome,
                              std::optional<std::uint64_t> altura) {
  for (Fonte& f : fontes) {
    if (f.nome() == nome && (!altura || f.altura_pixels() == *altura)) return std::move(f);
  }
  return std::nullopt;
}

// An accent stored as a separate combining character is not in the table, so it becomes a "?"
// after its plain letter.
std::uint8_t codigo_do_caractere(char32_t c) {
  if (c < 128) return static_cast<std::uint8_t>(c);
  for (const Dobra& d : kDobras) {
    if (d.letras.find(c) != std::u32string_view::npos) return static_cast<std::uint8_t>(d.alvo);
  }
  return '?';
}

}  // namespace engine::formats::fonte
