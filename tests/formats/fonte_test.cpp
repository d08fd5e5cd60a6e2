/*
 * Checks the reading, measuring and drawing of bitmap fonts in three forms: single .FNT resources,
 * .FON files holding several of them, and Macintosh FONT resources. The fixture builds a font
 * description and writes it to bytes; the reader parses them, and the test compares header fields,
 * widths, error texts, or masks turned into rows of '#' and '.'. Many tests patch the written
 * bytes at fixed offsets, so they depend on the layout the fixture produces. The last tests feed
 * cut and altered files through the same readers and draw whatever still parses.
 */
#include "formats/fonte.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "fixture/bytes.hpp"
#include "fixture/fontes.hpp"

namespace {

using engine::Bytes;
using engine::formats::Span;
using namespace engine::formats::fonte;

// Copies the bytes as they stand, with no folding or UTF-8 decoding, so "\xFF" is the single code
// 255. Text that needs folding goes through `glifos` instead.
Bytes codigos(std::string_view s) {
  return Bytes(s.begin(), s.end());
}

// The mask as rows of '#' and '.'.
std::vector<std::string> linhas(const Mascara& m) {
  // There is one string per row even when the mask is zero pixels wide, so an empty text on a
  // 4-row font would give four empty strings, not an empty vector.
  std::vector<std::string> saida;
  for (std::size_t y = 0; y < m.altura; ++y) {
    std::string l;
    for (std::size_t x = 0; x < m.largura; ++x) l += m.pixels[y * m.largura + x] != 0 ? '#' : '.';
    saida.push_back(l);
  }
  return saida;
}

// Pass only descriptions that should parse, since the result is dereferenced after the check. The
// check is EXPECT_TRUE because a fatal ASSERT can only be used in a function returning void.
// `r.error()` is evaluated only when the check fails, which matters because it may not be called
// on a result that holds a value.
Fonte fnt(const fixture::FonteFntEscrita& f) {
  auto r = ler_fnt(fixture::escrever_fnt(f));
  EXPECT_TRUE(r.has_value()) << r.error();
  return std::move(*r);
}

Fonte mac(const fixture::FonteMacEscrita& m) {
  auto r = ler_font_mac(fixture::escrever_font_mac(m));
  EXPECT_TRUE(r.has_value()) << r.error();
  return std::move(*r);
}

// A view, not a copy: `n` must not exceed `b.size()`, and the bytes must outlive the view. A
// temporary passed straight into a reader call lasts until the end of that full expression, which
// is long enough.
Span prefixo(const Bytes& b, std::size_t n) {
  return Span(b.data(), n);
}

// --- .FNT -------------------------------------------------------------------------------------

TEST(FonteFnt, LeCabecalhoETabela) {
  const Fonte f = fnt(fixture::fnt_teste());
  // Fatal on purpose: the next line dereferences `fnt()`, which needs the font to be of this kind.
  ASSERT_EQ(f.tipo(), TipoFonte::fnt);
  const FonteFnt& d = *f.fnt();
  EXPECT_EQ(d.nome, "Teste");
  EXPECT_EQ(f.nome(), "Teste");
  EXPECT_EQ(d.altura, 4);
  EXPECT_EQ(d.ascendente, 3);
  EXPECT_EQ(d.primeiro, 'A');
  EXPECT_EQ(d.ultimo, 'D');
  EXPECT_EQ(d.padrao, 'B');
  EXPECT_EQ(d.negrito, 0);
  ASSERT_EQ(d.tabela_de_glifos.size(), 5u);  // ('D' - 'A') + 2
  EXPECT_EQ(d.tabela_de_glifos[3].largura, 10);
  // The font keeps the complete resource, byte for byte, not only the fields taken from its
  // header.
  EXPECT_EQ(d.dados, fixture::escrever_fnt(fixture::fnt_teste()));
  EXPECT_EQ(f.altura_pixels(), 4u);
  EXPECT_EQ(f.altura(), 4u);
  EXPECT_EQ(f.primeiro(), std::size_t{'A'});
  EXPECT_EQ(f.ultimo(), std::size_t{'D'});
  // Both ends of the range count as glyphs, while '@' and 'E', the codes just outside 'A'..'D', do
  // not.
  EXPECT_TRUE(f.tem_glifo('A'));
  EXPECT_TRUE(f.tem_glifo('D'));
  EXPECT_FALSE(f.tem_glifo('@'));
  EXPECT_FALSE(f.tem_glifo('E'));
}

// The file stores the default character less the first character; a code outside the range
// measures as that default.
TEST(FonteFnt, PadraoGuardadoRelativoAoPrimeiro) {
  struct Caso {
    std::uint8_t primeiro, ultimo, guardado, padrao;
  };
  // In each case `guardado` is `padrao - primeiro`: 128 - 32 = 96, 'B' - 'A' = 1, 63 - 0 = 63 and
  // 1 - 1 = 0. The last two catch a reader that mishandles a zero first character or a zero stored
  // value.
  const Caso casos[] = {{32, 200, 96, 128}, {'A', 'D', 1, 'B'}, {0, 255, 63, 63}, {1, 100, 0, 1}};
  for (const Caso& c : casos) {
    fixture::FonteFntEscrita escrita = fixture::fonte_fnt_de_teste("F", 5, 3, c.primeiro, c.ultimo);
    escrita.padrao = c.padrao;
    const Bytes b = fixture::escrever_fnt(escrita);
    // Checks the writer's byte as well as the reader's field, so that two opposite mistakes in
    // writer and reader cannot cancel out unnoticed.
    EXPECT_EQ(b[97], c.guardado) << int{c.primeiro};
    const Fonte f = *ler_fnt(b);
    EXPECT_EQ(f.fnt()->padrao, c.padrao) << int{c.primeiro};
    // Code 0 lies outside the range only when the range starts above 0. In the 0..255 case it has
    // a glyph of its own and would not measure as the default.
    if (c.primeiro > 0) {
      EXPECT_EQ(f.largura(Bytes{0}), escrita.glifos[c.padrao - c.primeiro].largura)
          << int{c.primeiro};
    }
  }
}

TEST(FonteFnt, ErrosPorTamanhoEVersao) {
  const Bytes bom = fixture::escrever_fnt(fixture::fnt_teste());
  // The 118-byte header is followed by five 4-byte entries: one for each of 'A' to 'D' and one
  // extra. The table therefore ends at byte 138.
  const std::size_t fim_tabela = 118 + 5 * 4;
  for (std::size_t n = 0; n < fim_tabela; ++n) {
    auto r = ler_fnt(prefixo(bom, n));
    ASSERT_FALSE(r.has_value()) << n;
    // Lengths 90 to 97 are those where the height at offset 88 is complete but the default
    // character at offset 97 is still missing. They have a message of their own; the other short
    // lengths share the general one.
    const char* esperado = n >= 90 && n <= 97 ? "FNT" : "truncated font";
    EXPECT_EQ(r.error(), esperado) << n;
  }
  // A resource cut right after the table still parses, although no glyph bits or name remain.
  // Missing bits matter only when drawing.
  EXPECT_TRUE(ler_fnt(prefixo(bom, fim_tabela)).has_value());

  struct Caso {
    std::uint16_t versao;
    const char* mensagem;
  };
  for (const Caso& c : {Caso{0x0300, ".FNT version 0x300 not supported"},
                        Caso{0x0100, ".FNT version 0x100 not supported"},
                        Caso{0x0002, ".FNT version 0x2 not supported"}}) {
    Bytes b = bom;
    fixture::poe_u16_em(b, 0, c.versao);
    auto r = ler_fnt(b);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), c.mensagem);
  }
  // The version is checked before the size.
  auto curto = ler_fnt(Bytes{0x00, 0x03});
  // The two bytes 0x00, 0x03 are little-endian 0x0300. With the checks in the other order, this
  // input would give the truncation message instead.
  EXPECT_EQ(curto.error(), ".FNT version 0x300 not supported");
}

TEST(FonteFnt, FaixaInvertidaRecusada) {
  Bytes b = fixture::escrever_fnt(fixture::fnt_teste());
  // Offsets 95 and 96 hold the first and last character. Swapping them gives 68..65, which must be
  // refused because the table size is computed from last minus first.
  b[95] = 'D';
  b[96] = 'A';
  auto r = ler_fnt(b);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(), ".FNT with characters 68..65 not supported");
}

TEST(FonteFnt, NomeForaDoArquivoOuInvalido) {
  Bytes b = fixture::escrever_fnt(fixture::fnt_teste());
  // An offset equal to the size is the smallest one outside the resource, and 0xFFFFFFFF is the
  // largest the field can hold. Both leave the name empty without failing the parse.
  fixture::poe_u32_em(b, 105, static_cast<std::uint32_t>(b.size()));
  EXPECT_EQ(ler_fnt(b)->nome(), "");
  fixture::poe_u32_em(b, 105, 0xFFFFFFFF);
  EXPECT_EQ(ler_fnt(b)->nome(), "");

  fixture::FonteFntEscrita f = fixture::fnt_teste();
  f.nome = "Te\xFFst";
  // 0xFF can never occur in UTF-8, so it becomes U+FFFD, whose encoding is EF BF BD, and the
  // characters around it are kept.
  EXPECT_EQ(fnt(f).nome(), "Te\xEF\xBF\xBDst");
  // A name running to the end of the resource without a zero ends there.
  Bytes sem_zero = fixture::escrever_fnt(fixture::fnt_teste());
  fixture::poe_u32_em(sem_zero, 105, static_cast<std::uint32_t>(sem_zero.size() - 2));
  sem_zero[sem_zero.size() - 2] = 'y';
  sem_zero.back() = 'z';
  // The name offset points two bytes before the end and both bytes are nonzero, so the name must
  // stop at the resource's edge with exactly those two characters.
  EXPECT_EQ(ler_fnt(sem_zero)->nome().size(), 2u);
}

TEST(FonteFnt, LarguraComPadraoENegrito) {
  struct Caso {
    std::uint8_t padrao;
    const char* texto;
    std::size_t largura;
  };
  // 'A' to 'D' are 3, 2, 1 and 10 pixels wide, giving 16 for "ABCD". The codes in "a@\xFF" are all
  // out of range and each measures as 'B', so 3 * 2 = 6.
  const Caso casos[] = {
      {'B', "", 0},       {'B', "ABCD", 16}, {'B', "Z", 2},
      {'B', "a@\xFF", 6}, {'@', "Z", 3},  // the default below the range is pulled to 'A'
      {'Z', "Z", 10},                     // and above it to 'D'
  };
  for (const Caso& c : casos) {
    fixture::FonteFntEscrita m = fixture::fnt_teste();
    m.padrao = c.padrao;
    const Fonte f = fnt(m);
    EXPECT_EQ(f.largura(codigos(c.texto)), c.largura) << c.texto;
    // Measuring and drawing must agree on the width, including for the empty text and for defaults
    // that were pulled into the range.
    EXPECT_EQ(f.renderizar(codigos(c.texto)).largura, c.largura) << c.texto;
  }
  Fonte f = fnt(fixture::fnt_teste());
  f.marcar_negrito();
  EXPECT_EQ(f.negrito(), 1);
  EXPECT_EQ(f.largura(codigos("ABCD")), 20u);  // 4 characters, 4 pixels wider
}

TEST(FonteFnt, Renderiza) {
  Fonte f = fnt(fixture::fnt_teste());
  const std::vector<std::string> ab{".#.##", "#.##.", "#####", "#.###"};
  EXPECT_EQ(linhas(f.renderizar(codigos("AB"))), ab);
  // A code outside the range draws the default character.
  EXPECT_EQ(linhas(f.renderizar(codigos("Ax"))), ab);
  // 10 pixels wide: the last two columns come from the second byte column.
  const std::vector<std::string> d{"#........#", ".#......#.", "..######..", "#.#....#.#"};
  EXPECT_EQ(linhas(f.renderizar(codigos("D"))), d);

  // An empty text keeps the font's height and loses only its width, unlike a text too large to
  // draw, which gives a mask of 0 by 0.
  const Mascara vazia = f.renderizar({});
  EXPECT_EQ(vazia.largura, 0u);
  EXPECT_EQ(vazia.altura, 4u);
  EXPECT_TRUE(vazia.pixels.empty());

  // Bold repeats each ink pixel one column to the right and widens each glyph by one. In the top
  // row 'A' goes from ".#." to ".##." and 'B' from "##" to "###", so the 5 columns become 7.
  f.marcar_negrito();
  const std::vector<std::string> ab_negrito{".##.###", "######.", "#######", "#######"};
  EXPECT_EQ(linhas(f.renderizar(codigos("AB"))), ab_negrito);
}

TEST(FonteFnt, BitsAlemDoRecursoLeemZero) {
  fixture::FonteFntEscrita m = fixture::fnt_teste();
  m.glifos[0].largura = 3;
  Bytes b = fixture::escrever_fnt(m);
  // Glyph 'A' points at the last byte: one row read, three past the end.
  fixture::poe_u16_em(b, 118 + 2, static_cast<std::uint16_t>(b.size() - 1));
  // 0xE0 is 1110 0000 in binary. The high bit is the leftmost pixel, so these three bits fill the
  // one row that is still inside the resource.
  b.back() = 0xE0;
  const Fonte f = *ler_fnt(b);
  const std::vector<std::string> esperado{"###", "...", "...", "..."};
  EXPECT_EQ(linhas(f.renderizar(codigos("A"))), esperado);
}

TEST(FonteFnt, TextoGrandeDemaisNaoRenderiza) {
  Bytes b = fixture::escrever_fnt(fixture::fnt_teste());
  fixture::poe_u16_em(b, 88, 60000);   // height
  fixture::poe_u16_em(b, 118, 60000);  // width of 'A', with no bits behind it
  const Fonte f = *ler_fnt(b);
  // This mask would need 240,000 by 60,000 pixels, 14.4 billion in all. The renderer returns an
  // empty one instead of trying to allocate it.
  const Mascara grande = f.renderizar(codigos("AAAA"));
  EXPECT_EQ(grande.largura, 0u);
  EXPECT_EQ(grande.altura, 0u);
  EXPECT_TRUE(grande.pixels.empty());
  EXPECT_EQ(f.largura(codigos("AAAA")), 240000u);  // measuring still works
}

// --- Macintosh FONT ---------------------------------------------------------------------------

TEST(FonteMac, LeCabecalho) {
  const Bytes b = fixture::escrever_font_mac(fixture::mac_teste());
  const Fonte f = *ler_font_mac(b);
  ASSERT_EQ(f.tipo(), TipoFonte::mac);
  const FonteMac& m = *f.mac();
  EXPECT_EQ(m.ultimo, 150u);
  EXPECT_EQ(m.altura, 4u);
  EXPECT_EQ(m.bytes_por_linha, 2u);  // 2 + 3 + 1 + 4 columns in one word
  EXPECT_EQ(m.kern_max, 0);
  // 153 is `ultimo` + 3: characters 0 to 150 make 151 entries, followed by the missing glyph at
  // 151 and a closing entry.
  EXPECT_EQ(m.locais.size(), 153u);
  EXPECT_EQ(m.larguras.size(), 153u);
  // The high byte is the glyph's offset and the low byte its advance, so 0x0104 means offset 1,
  // advance 4. 0xFFFF marks a character without a glyph.
  EXPECT_EQ(m.larguras[97], 0x0003);
  EXPECT_EQ(m.larguras[98], 0x0104);
  EXPECT_EQ(m.larguras[99], 0xFFFF);
  EXPECT_EQ(m.bits.size(), 8u);
  EXPECT_EQ(f.nome(), "");
  EXPECT_EQ(f.altura_pixels(), 4u);
  // One less than `altura_pixels()`, because the strike's first row is not drawn. Code that sizes
  // a buffer for drawing needs this value, not the stored height.
  EXPECT_EQ(f.altura(), 3u);
  EXPECT_EQ(f.primeiro(), 0u);
  EXPECT_EQ(f.ultimo(), 150u);
  EXPECT_TRUE(f.tem_glifo(142));
  EXPECT_FALSE(f.tem_glifo(99));
  EXPECT_FALSE(f.tem_glifo(151));  // the missing glyph is not a character
  EXPECT_EQ(f.negrito(), 0);
}

TEST(FonteMac, Erros) {
  const Bytes bom = fixture::escrever_font_mac(fixture::mac_teste());
  for (std::size_t n = 0; n < bom.size(); ++n) {
    auto r = ler_font_mac(prefixo(bom, n));
    ASSERT_FALSE(r.has_value()) << n;
    // Below 26 bytes the header itself is incomplete. From 26 on it is readable, and what is
    // missing belongs to the bits or tables that it announces.
    EXPECT_EQ(r.error(), n < 26 ? "truncated font" : "FONT truncated") << n;
  }
  fixture::FonteMacEscrita m = fixture::mac_teste(127);
  m.primeiro = 32;
  // The glyph list starts at `primeiro`, so its first 32 entries must go when the range starts at
  // 32; otherwise the glyphs would no longer match the characters 32..127.
  m.glifos.erase(m.glifos.begin(), m.glifos.begin() + 32);  // characters 32..127
  auto r = ler_font_mac(fixture::escrever_font_mac(m));
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(), "FONT with characters 32..127 not supported");
  // The range is checked as soon as 6 bytes are there.
  auto curto = ler_font_mac(prefixo(fixture::escrever_font_mac(m), 6));
  EXPECT_EQ(curto.error(), "FONT with characters 32..127 not supported");
}

TEST(FonteMac, LarguraERenderizacao) {
  const Fonte f = mac(fixture::mac_teste());
  EXPECT_EQ(f.largura(codigos("")), 0u);
  EXPECT_EQ(f.largura(codigos("ab")), 7u);
  // 'c' has no glyph and 200 lies past `ultimo`: both measure as the missing glyph.
  EXPECT_EQ(f.largura(codigos("c")), 5u);
  EXPECT_EQ(f.largura(Bytes{200}), 5u);
  // Strike row 0 is never drawn; 'b' sits one pixel right of its pen (offset 1).
  const std::vector<std::string> ab{"#...#.#", ".#..###", "##..#.."};
  EXPECT_EQ(linhas(f.renderizar(codigos("ab"))), ab);
  const std::vector<std::string> falta{"#..#.", "#..#.", "####."};
  EXPECT_EQ(linhas(f.renderizar(codigos("c"))), falta);

  // With a negative kernMax every glyph is one pixel wider and drawn without its offset.
  const Fonte k = mac(fixture::mac_teste(150, -1));
  // The two extra pixels are one per character, 7 + 2 = 9. 'b' still starts at column 4: its pen
  // moves from 3 to 4 while its offset of 1 is dropped.
  EXPECT_EQ(k.largura(codigos("ab")), 9u);
  const std::vector<std::string> ab_k{"#...#.#..", ".#..###..", "##..#...."};
  EXPECT_EQ(linhas(k.renderizar(codigos("ab"))), ab_k);

  // A positive kernMax shifts every glyph right; pixels past the mask are cut.
  const Fonte p = mac(fixture::mac_teste(150, 2));
  const std::vector<std::string> ab_p{"..#...#", "...#..#", "..##..#"};
  // 'a' starts at column 2. 'b' starts at pen 3 + kernMax 2 + offset 1 = 6, so only its first
  // column fits into the 7-pixel mask; the advances do not grow with a positive kernMax.
  EXPECT_EQ(linhas(p.renderizar(codigos("ab"))), ab_p);
}

TEST(FonteMac, AlturaDozeDaOnzeLinhas) {
  fixture::FonteMacEscrita m = fixture::mac_teste();
  m.altura = 12;
  // The pixel lists hold `colunas * altura` cells row by row, so they have to grow along with the
  // height. The added rows are blank.
  for (auto& g : m.glifos) g.pixels.resize(g.colunas * m.altura, 0);
  m.glifo_ausente.pixels.resize(m.glifo_ausente.colunas * m.altura, 0);
  const Fonte f = mac(m);
  EXPECT_EQ(f.renderizar(codigos("ab")).altura, 11u);
  EXPECT_EQ(f.renderizar({}).altura, 11u);
}

TEST(FonteMac, GlifoAusenteDesenhadoModulo256) {
  // With `ultimo` 255 the missing glyph is entry 256: it is measured there but drawn as glyph 0.
  fixture::FonteMacEscrita m = fixture::mac_teste(255);
  m.glifos[0] = fixture::desenho_mac(4, {"#", "#", "#", "#"}, 0, 1);
  const Fonte f = mac(m);
  // The width 5 comes from the missing glyph's entry, while the picture is that of glyph 0, since
  // 256 modulo 256 is 0. Glyph 0 is a plain bar here so that the two sources can be told apart.
  EXPECT_EQ(f.largura(codigos("c")), 5u);
  const std::vector<std::string> esperado{"#....", "#....", "#...."};
  EXPECT_EQ(linhas(f.renderizar(codigos("c"))), esperado);
}

// A long line (several 64-pixel words, bold smears across their edges, Mac images past their
// advance) is its glyphs drawn one by one at their pens and cut at the line's width.
TEST(Fonte, LinhaLongaEhSeusGlifosLadoALado) {
  std::vector<Fonte> fontes;
  for (const std::uint32_t semente : {1u, 2u}) {
    fontes.push_back(fnt(fixture::fonte_fnt_de_teste("R", 11, semente)));
    fontes.push_back(fnt(fixture::fonte_fnt_de_teste("R", 9, semente)));
    // Affects only the 9-pixel font just added; the 11-pixel one stays regular. The kernMax values
    // that follow take in the negative, zero and positive cases.
    fontes.back().marcar_negrito();
    for (const int kern : {-1, 0, 3})
      fontes.push_back(
          mac(fixture::fonte_mac_de_teste(10, 200, static_cast<std::int16_t>(kern), semente)));
  }
  std::mt19937 g(35);
  for (const Fonte& f : fontes) {
    const std::size_t h = f.altura();
    for (int rodada = 0; rodada < 20; ++rodada) {
      Bytes texto(1 + g() % 60);
      for (auto& c : texto) c = static_cast<std::uint8_t>(g() % 256);
      const std::size_t total = f.largura(texto);
      // Even rounds use the full measured width. Odd ones use a random width from 0 to `total`
      // inclusive, so cuts can fall inside a glyph or leave no columns at all.
      const std::size_t w = rodada % 2 == 0 ? total : g() % (total + 1);  // or a cut line
      const std::size_t palavras = palavras_por_linha(w);
      std::vector<std::uint64_t> bits(palavras * h);
      f.renderizar_bits(texto, w, bits);

      // Each glyph is drawn alone on a line much wider than itself, so that its image is not cut.
      // Ink lost here would be missing from the expected picture and blamed on the long line.
      constexpr std::size_t kLargo = 400;
      std::vector<std::string> esperado(h, std::string(w, '.'));
      std::size_t pen = 0;
      for (const std::uint8_t c : texto) {
        std::vector<std::uint64_t> so(palavras_por_linha(kLargo) * h);
        f.renderizar_bits(Span(&c, 1), kLargo, so);
        // Pixel x is bit x % 64 of word x / 64, lowest bit leftmost: pixel 70 is bit 6 of the
        // second word. Ink is added and never cleared, so overlapping Mac images combine.
        for (std::size_t y = 0; y < h; ++y)
          for (std::size_t x = 0; x < kLargo && pen + x < w; ++x)
            if ((so[y * palavras_por_linha(kLargo) + x / 64] >> (x % 64)) & 1u)
              esperado[y][pen + x] = '#';
        pen += f.largura(Span(&c, 1));
      }
      std::vector<std::string> obtido(h, std::string(w, '.'));
      for (std::size_t y = 0; y < h; ++y) {
        // Goes through whole words, not just `w` columns, to look at the padding as well. A
        // 70-pixel line needs at least two words, so columns 70 to 127 are scanned and must hold
        // no ink.
        for (std::size_t x = 0; x < palavras * 64; ++x) {
          if (((bits[y * palavras + x / 64] >> (x % 64)) & 1u) == 0) continue;
          ASSERT_LT(x, w) << "ink past the line";
          obtido[y][x] = '#';
        }
      }
      ASSERT_EQ(obtido, esperado) << "round " << rodada;
      // `renderizar` takes no width and always draws the full line, so its mask can be compared
      // only in rounds that were not cut.
      if (w == total) {
        ASSERT_EQ(linhas(f.renderizar(texto)), esperado);
      }
    }
  }
  // Too short a buffer draws nothing.
  std::vector<std::uint64_t> curto(3, 0);
  // The font is 11 rows high and each row needs at least one word, so 3 words cannot hold the
  // line. The call must leave the buffer untouched rather than fill the rows that fit.
  fontes[0].renderizar_bits(codigos("ABC"), 20, curto);
  EXPECT_EQ(curto, std::vector<std::uint64_t>(3, 0));
}

// A line's own bits hold the same ink as its mask, both when they fit on the stack and when a
// line thousands of pixels long takes the heap.
TEST(Fonte, BitsDoTextoSaoAMascara) {
  const Fonte f = fnt(fixture::fonte_fnt_de_teste("R", 11, 1));
  for (const std::size_t repeticoes : {1u, 400u}) {
    Bytes texto;
    for (std::size_t k = 0; k < repeticoes; ++k)
      for (const char c : std::string_view("AbW?")) texto.push_back(static_cast<std::uint8_t>(c));
    const Mascara m = f.renderizar(texto);
    ASSERT_GT(m.largura, 0u);
    // Makes sure the long case really needs more than 512 words. If the font or text shrank, the
    // loop would otherwise still pass without reaching the large-buffer case.
    if (repeticoes > 1) {
      ASSERT_GT(palavras_por_linha(m.largura) * m.altura, 512u);
    }
    const BitsTexto bits(f, texto, m.largura);
    ASSERT_EQ(bits.palavras(), palavras_por_linha(m.largura));
    for (std::size_t y = 0; y < m.altura; ++y)
      for (std::size_t x = 0; x < m.largura; ++x)
        ASSERT_EQ((bits.linha(y)[x / 64] >> (x % 64)) & 1u, m.pixels[y * m.largura + x])
            << repeticoes << " at " << x << "," << y;
  }
}

// --- .FON -------------------------------------------------------------------------------------

fixture::FonteFntEscrita face(std::string nome, std::uint16_t altura, std::uint16_t ascendente) {
  // Each glyph's pixel list must be resized together with the height. The ascent has no effect on
  // the drawing checked here, so callers use it as a tag to recognise a face.
  fixture::FonteFntEscrita f = fixture::fnt_teste();
  f.nome = std::move(nome);
  f.altura = altura;
  f.ascendente = ascendente;
  for (auto& g : f.glifos) g.pixels.resize(g.largura * altura, 1);  // new rows all ink
  return f;
}

// Two faces share the name "Teste" and two share the height 6, so neither property alone
// identifies a font. The ascents 1, 2 and 3 do. The parameter is the shift count by which the
// resource table's offsets and lengths are scaled.
Bytes fon_teste(std::uint16_t deslocamento = 4) {
  const Bytes fnts[] = {fixture::escrever_fnt(face("Teste", 4, 1)),
                        fixture::escrever_fnt(face("Outra", 6, 2)),
                        fixture::escrever_fnt(face("Teste", 6, 3))};
  fixture::ExecutavelNe exe = fixture::executavel_fon(fnts);
  exe.alinhamento_recursos = deslocamento;
  return fixture::escrever_ne(exe);
}

// Where the NE header and its resource table start in a written .FON.
struct PosicoesFon {
  std::size_t h;
  std::size_t r;
};

PosicoesFon posicoes(const Bytes& b) {
  // The word at offset 60 locates the NE header. The table offset stored at header + 36 counts
  // from that header, not from the start of the file, so `h` has to be added. Both reads are
  // dereferenced directly, so `b` must be a complete file.
  const std::size_t h = *engine::formats::u16le(b, 60);
  return {h, h + *engine::formats::u16le(b, h + 36)};
}

TEST(FonteFon, LeFontesEmOrdemPulandoOutrosTipos) {
  Bytes alto = fon_teste(4);
  // 0x44 is 68, and 68 & 63 = 4, the shift the file was written with. The three fonts must
  // therefore be found at the same places.
  alto[posicoes(alto).r] = 0x44;  // only the low six bits of the shift count are used
  for (const Bytes& b : {fon_teste(0), fon_teste(4), alto}) {
    auto r = ler_fon(b);
    ASSERT_TRUE(r.has_value()) << r.error();
    ASSERT_EQ(r->size(), 3u);
    EXPECT_EQ((*r)[0].nome(), "Teste");
    EXPECT_EQ((*r)[1].nome(), "Outra");
    EXPECT_EQ((*r)[2].fnt()->ascendente, 3);
    EXPECT_EQ((*r)[2].largura(codigos("AD")), 13u);
  }
  // An executable without font resources is a valid file with an empty list, not an error.
  EXPECT_TRUE(ler_fon(fixture::escrever_ne(fixture::ExecutavelNe{}))->empty());
}

TEST(FonteFon, Erros) {
  const Bytes bom = fon_teste();
  // The font directory block (one entry) comes first, then the font block.
  const auto [h, r] = posicoes(bom);
  // Skips the 2-byte shift count, the first block's 8-byte header, its single 12-byte entry and
  // the second block's 8-byte header. The result, `r` + 30, is the first font's entry, whose
  // length field lies 2 bytes further on.
  const std::size_t primeira_fonte = r + 2 + 8 + 12 + 8;
  struct Caso {
    const char* nome;
    std::function<void(Bytes&)> mudar;
    const char* mensagem;
  };
  // The message shows which check stopped the reader. 61 bytes is one short of what the word at
  // offset 60 needs, and a block claiming 65,535 entries of 12 bytes skips 786,420 bytes. A shift
  // of 63 pushes offsets beyond 64 bits, which must be caught rather than wrap to a small number.
  const Caso casos[] = {
      {"61 bytes", [](Bytes& b) { b.resize(61); }, "truncated font"},
      {"no NE", [h](Bytes& b) { b[h + 1] = 'X'; }, ".FON file is not NE"},
      {"NE past the end", [](Bytes& b) { fixture::poe_u16_em(b, 60, 0xFFFF); },
       ".FON file is not NE"},
      {"NE on the last byte",
       [](Bytes& b) { fixture::poe_u16_em(b, 60, static_cast<std::uint16_t>(b.size() - 1)); },
       ".FON file is not NE"},
      {"header cut before the table offset", [h](Bytes& b) { b.resize(h + 26); }, "truncated font"},
      {"table past the end", [h](Bytes& b) { fixture::poe_u16_em(b, h + 36, 0xFF00); },
       "truncated font"},
      {"block past the end",
       [r](Bytes& b) { fixture::poe_u16_em(b, r + 4, 0xFFFF); },  // the first block skips 65,535
       "truncated font"},
      {"font past the end",
       [primeira_fonte](Bytes& b) { fixture::poe_u16_em(b, primeira_fonte + 2, 0xFFFF); },
       "FONT resource outside the file"},
      {"shift overflow", [r](Bytes& b) { fixture::poe_u16_em(b, r, 63); },
       "FONT resource outside the file"},
  };
  for (const Caso& c : casos) {
    // Every case starts from a fresh copy, so the changes do not add up.
    Bytes b = bom;
    c.mudar(b);
    auto res = ler_fon(b);
    ASSERT_FALSE(res.has_value()) << c.nome;
    EXPECT_EQ(res.error(), c.mensagem) << c.nome;
  }
}

TEST(FonteFon, UmaFonteRuimAnulaTodas) {
  fixture::FonteFntEscrita velha = fixture::fnt_teste();
  velha.versao = 0x0300;
  // The good font comes first, so the reader has already parsed one when it meets the unsupported
  // version. It must still return the error and not a partial list.
  const Bytes fnts[] = {fixture::escrever_fnt(fixture::fnt_teste()), fixture::escrever_fnt(velha)};
  auto r = ler_fon(fixture::escrever_fon(fnts));
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(), ".FNT version 0x300 not supported");
}

TEST(FonteFon, Escolher) {
  struct Caso {
    const char* nome;
    std::optional<std::uint64_t> altura;
    int ascendente;  // identifies the chosen font; -1 = none
  };
  // Without a height the first face of that name wins; with one, the height must match exactly, so
  // 5 finds nothing although 4 and 6 exist. Names are compared with case.
  const Caso casos[] = {
      {"Teste", std::nullopt, 1},
      {"Teste", 6, 3},
      {"Teste", 4, 1},
      {"Outra", 6, 2},
      {"Teste", 5, -1},
      {"teste", std::nullopt, -1},
      {"", std::nullopt, -1},
  };
  for (const Caso& c : casos) {
    auto escolhida = escolher(*ler_fon(fon_teste()), c.nome, c.altura);
    if (c.ascendente < 0) {
      EXPECT_FALSE(escolhida.has_value()) << c.nome;
    } else {
      ASSERT_TRUE(escolhida.has_value()) << c.nome;
      EXPECT_EQ(escolhida->fnt()->ascendente, c.ascendente) << c.nome;
    }
  }
  // A FONT resource has no face name, so only the empty name can match it.
  std::vector<Fonte> macs;
  macs.push_back(mac(fixture::mac_teste()));
  // The height compared is the stored one, 4, and not the 3 rows that are drawn, which is why
  // asking for 3 fails.
  EXPECT_TRUE(escolher(macs, "", 4).has_value());
  EXPECT_FALSE(escolher(macs, "", 3).has_value());
}

// --- Character folding ------------------------------------------------------------------------

TEST(Fonte, CodigoDoCaractere) {
  struct Caso {
    std::u32string_view letras;
    char codigo;
  };
  // Only the listed vowels and the cedilla lose their accents. Other characters beyond ASCII
  // become '?', including Ñ and U+0080, the first code past the ASCII range.
  const Caso casos[] = {
      {U"ÀÁÂÃÄÅ", 'A'},   {U"àáâãäå", 'a'},
      {U"ÈÉÊË", 'E'},     {U"èéêë", 'e'},
      {U"ÌÍÎÏ", 'I'},     {U"ìíîï", 'i'},
      {U"ÒÓÔÕÖ", 'O'},    {U"òóôõö", 'o'},
      {U"ÙÚÛÜ", 'U'},     {U"ùúûü", 'u'},
      {U"Ç", 'C'},        {U"ç", 'c'},
      {U"ÑñÿÆæßØø", '?'}, {U"\u20AC\u00A0\u0080\U0001F600\uFFFD", '?'},
  };
  for (const Caso& c : casos) {
    for (const char32_t l : c.letras) {
      EXPECT_EQ(codigo_do_caractere(l), static_cast<std::uint8_t>(c.codigo))
          << static_cast<std::uint32_t>(l);
    }
  }
  // ASCII passes through unchanged, control characters included.
  for (char32_t c = 0; c < 128; ++c) EXPECT_EQ(codigo_do_caractere(c), c);
}

TEST(Fonte, Glifos) {
  const Fonte f = fnt(fixture::fnt_teste());
  EXPECT_EQ(f.glifos("Olá Ñ, ç!"), codigos("Ola ?, c!"));
  EXPECT_EQ(f.glifos(""), Bytes{});
  // Ill-formed UTF-8 reads as one replacement character per bad sequence.
  EXPECT_EQ(f.glifos("a\xC3"
                     "b\xE2\x82"),
            codigos("a?b?"));
}

// --- Hostile input ----------------------------------------------------------------------------

// Parses the bytes and, when that works, measures and draws every code.
template <class Ler>
void exercitar(Ler&& ler, Span b) {
  auto r = ler(b);
  if (!r) {
    EXPECT_FALSE(r.error().empty());
    return;
  }
  std::vector<Fonte> fontes;
  // The .FNT and FONT readers return one font and the .FON reader a vector. The choice has to be
  // made at compile time, since each branch is valid for only one of the two types.
  if constexpr (std::is_same_v<std::decay_t<decltype(*r)>, Fonte>) {
    fontes.push_back(std::move(*r));
  } else {
    fontes = std::move(*r);
  }
  Bytes todos(256);
  for (std::size_t i = 0; i < 256; ++i) todos[i] = static_cast<std::uint8_t>(i);
  for (const Fonte& f : fontes) {
    const std::size_t w = f.largura(todos);
    // Altered bytes can claim sizes of tens of thousands of pixels. Above 4,194,304 pixels the
    // font is only measured, which keeps time and memory within bounds.
    if (w * f.altura() <= (std::size_t{1} << 22)) {
      const Mascara m = f.renderizar(todos);
      EXPECT_EQ(m.pixels.size(), m.largura * m.altura);
    }
  }
}

// Hides the differing result types behind one function signature, so that the samples of every
// format fit in one table.
struct Leitor {
  const char* nome;
  Bytes bytes;
  std::function<void(Span)> exercitar;
};

std::vector<Leitor> leitores() {
  // With `ultimo` 255 the missing glyph is drawn as glyph 0, so glyph 0 is given an image.
  // Together with the negative kernMax, this takes the altered files through those special cases
  // too.
  fixture::FonteMacEscrita kern = fixture::mac_teste(255, -2);
  kern.glifos[0] = fixture::desenho_mac(4, {"#", "#", "#", "#"}, 0, 1);
  return {
      {"fnt", fixture::escrever_fnt(fixture::fnt_teste()), [](Span b) { exercitar(ler_fnt, b); }},
      {"mac", fixture::escrever_font_mac(fixture::mac_teste()),
       [](Span b) { exercitar(ler_font_mac, b); }},
      {"mac 255", fixture::escrever_font_mac(kern), [](Span b) { exercitar(ler_font_mac, b); }},
      {"fon", fon_teste(), [](Span b) { exercitar(ler_fon, b); }},
  };
}

TEST(FonteHostil, CortadaEmCadaTamanho) {
  for (const Leitor& l : leitores()) {
    // The upper bound is inclusive, so the uncut file is run as well.
    for (std::size_t n = 0; n <= l.bytes.size(); ++n) {
      // A copy of exactly n bytes, so that the sanitizers see any read past it.
      const Bytes b(l.bytes.begin(), l.bytes.begin() + static_cast<std::ptrdiff_t>(n));
      l.exercitar(b);
    }
  }
}

TEST(FonteHostil, BytesTrocados) {
  // The fixed seed makes a failing input reproducible. Adding or reordering samples changes the
  // bytes that later ones receive, as all of them draw from this generator.
  std::mt19937 gerador(12345);
  for (const Leitor& l : leitores()) {
    for (int i = 0; i < 3000; ++i) {
      // Starts from the original each time, so an input differs in at most four bytes and often
      // gets past the first header checks. Accumulated damage would soon stop the reader at the
      // start.
      Bytes b = l.bytes;
      const int trocas = 1 + static_cast<int>(gerador() % 4);
      for (int t = 0; t < trocas; ++t) {
        b[gerador() % b.size()] = static_cast<std::uint8_t>(gerador());
      }
      l.exercitar(b);
    }
  }
}

}  // namespace
