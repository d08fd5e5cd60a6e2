/*
 * Checks how UTF-8 text becomes the one-byte codes that a bitmap font draws, and how ill-formed
 * text is repaired. The first tests cover the plain conversions one by one, then the Mac Roman
 * table, and the last one puts a whole string through the choice of codes for a given font. That
 * choice depends on the font's kind, its last character and its missing glyphs, so small fonts are
 * written by the fixtures and read back with the real readers.
 */
#include "formats/texto.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "fixture/fontes.hpp"

namespace {

using engine::Bytes;
using engine::formats::fonte::Fonte;
namespace texto = engine::formats::texto;

// Copies bytes without decoding, so it suits only expected values in ASCII.
Bytes b(std::string_view s) {
  return Bytes(s.begin(), s.end());
}

TEST(Texto, ConversoesDeTexto) {
  struct Caso {
    const char* entrada;
    Bytes sem_mnemonicos;
    Bytes latin1;
    Bytes para_bytes;
  };
  // The three results differ above U+00FF: the first two give '?', while `para_bytes` keeps the
  // low byte of the code point, so U+20AC gives 0xAC = 172 and U+FFFD gives 0xFD. Both ampersands
  // of "&&" are dropped; a double one is not an escape for a single one.
  const Caso casos[] = {
      {"", {}, {}, {}},
      {"&Abrir", b("Abrir"), b("&Abrir"), b("&Abrir")},
      {"a&&b", b("ab"), b("a&&b"), b("a&&b")},
      {"&", {}, {'&'}, {'&'}},
      {"Olá", {'O', 'l', 0xE1}, {'O', 'l', 0xE1}, {'O', 'l', 0xE1}},
      {"\u00FF\u0100", {0xFF, '?'}, {0xFF, '?'}, {0xFF, 0x00}},
      {"\u20AC", {'?'}, {'?'}, {172}},
      {"\U0001F600x", {'?', 'x'}, {'?', 'x'}, {0x00, 'x'}},
      // Ill-formed UTF-8 reads as U+FFFD, never a failure.
      {"a\xFF"
       "b",
       {'a', '?', 'b'},
       {'a', '?', 'b'},
       {'a', 0xFD, 'b'}},
      {"\xC3", {'?'}, {'?'}, {0xFD}},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(texto::sem_mnemonicos(c.entrada), c.sem_mnemonicos) << c.entrada;
    EXPECT_EQ(texto::para_latin1(c.entrada), c.latin1) << c.entrada;
    EXPECT_EQ(texto::para_bytes(c.entrada), c.para_bytes) << c.entrada;
  }
}

TEST(Texto, ConversoesDeBytes) {
  // The byte version leaves 0xE9 as it is and does not stop at a zero byte.
  EXPECT_EQ(texto::sem_mnemonicos_bytes(Bytes{'&', 'A', 0xE9, '&', '&', 0}), (Bytes{'A', 0xE9, 0}));
  EXPECT_EQ(texto::sem_mnemonicos_bytes(Bytes{}), Bytes{});

  struct Caso {
    Bytes entrada;
    Bytes saida;
  };
  const Caso casos[] = {
      {{65, 66, 0, 67}, {65, 66}},
      {{65, 66, 67}, {65, 66, 67}},
      {{0, 65}, {}},
      {{}, {}},
  };
  for (const Caso& c : casos) EXPECT_EQ(texto::ate_nulo(c.entrada), c.saida);
}

TEST(Texto, Utf8) {
  struct Caso {
    std::string entrada;
    std::string saida;
  };
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  // A sequence that starts well and is cut becomes one U+FFFD. When the second byte can't follow
  // the first, as 0x90 after 0xF4, each byte is replaced alone, hence four.
  const Caso casos[] = {
      {"abc", "abc"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"\xE2\x82", r},                      // a cut sequence is one character
      {"\xE2\x82x", r + "x"},               // and the byte that cut it is kept
      {"\xC0\x80", r + r},                  // overlong
      {"\xED\xA0\x80", r + r + r},          // surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
      {"\x80\xBF", r + r},                  // lone continuation bytes
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Caso& c : casos) EXPECT_EQ(engine::utf8::corrigir(c.entrada), c.saida);
}

TEST(Texto, TabelaMacRoman) {
  // These 15 characters have no Mac Roman code and give 0. The range 160 to 255 has 96 characters,
  // which leaves the 81 codes counted below.
  const std::u32string sem_codigo = U"¦\u00AD²³¹¼½¾Ð×ÝÞðýþ";
  std::set<std::uint8_t> vistos;
  for (char32_t c = 160; c <= 255; ++c) {
    const std::uint8_t m = texto::mac_roman(c);
    if (sem_codigo.find(c) != std::u32string::npos) {
      EXPECT_EQ(m, 0) << static_cast<std::uint32_t>(c);
    } else {
      EXPECT_GE(m, 128) << static_cast<std::uint32_t>(c);
      // The insertion fails on a repeated code, so no two characters may share one.
      EXPECT_TRUE(vistos.insert(m).second) << static_cast<std::uint32_t>(c);
    }
  }
  EXPECT_EQ(vistos.size(), 81u);
  struct Par {
    char32_t c;
    std::uint8_t m;
  };
  for (const Par p : {Par{U'\u00A0', 202}, Par{U'Ä', 128}, Par{U'é', 142}, Par{U'ß', 167},
                      Par{U'ÿ', 216}, Par{U'¤', 0xDB}, Par{U'ç', 0x8D}, Par{U'Ø', 0xAF}}) {
    EXPECT_EQ(texto::mac_roman(p.c), p.m) << static_cast<std::uint32_t>(p.c);
  }
  // The table answers only for 160 to 255; ASCII gives 0 too, so a caller must handle it before
  // looking here.
  EXPECT_EQ(texto::mac_roman(U'~'), 0);
  EXPECT_EQ(texto::mac_roman(0x100), 0);
}

Fonte fnt_faixa(std::uint8_t primeiro, std::uint8_t ultimo) {
  fixture::FonteFntEscrita f;
  f.altura = 1;
  f.primeiro = primeiro;
  f.ultimo = ultimo;
  f.padrao = primeiro;
  // One glyph more than the range has characters: 32 to 255 is 224 characters and 225 glyphs.
  f.glifos.assign(static_cast<std::size_t>(ultimo - primeiro) + 2, fixture::desenho_fnt(1, {"#"}));
  return *engine::formats::fonte::ler_fnt(fixture::escrever_fnt(f));
}

// The result is dereferenced unchecked, so the fixture must describe a font that the reader
// accepts.
Fonte mac(const fixture::FonteMacEscrita& m) {
  return *engine::formats::fonte::ler_font_mac(fixture::escrever_font_mac(m));
}

TEST(Texto, CodificarParaFonte) {
  const Fonte fnt_cheia = fnt_faixa(32, 255);
  const Fonte fnt_curta = fnt_faixa(32, 200);
  const Fonte fnt_letras = fnt_faixa('A', 'D');
  const Fonte mac_142 = mac(fixture::mac_teste(150));
  fixture::FonteMacEscrita sem = fixture::mac_teste(255);
  // Code 142 is é in Mac Roman. It lies within the range here but has no glyph, which must lead to
  // the same fold as a code past the end.
  sem.glifos[142] = fixture::glifo_mac_ausente();
  const Fonte mac_sem_142 = mac(sem);
  fixture::FonteMacEscrita todos = fixture::mac_teste(255);
  // Codes 202 and 216 are the no-break space and ÿ; both get a glyph so that they can be chosen.
  todos.glifos[202] = todos.glifos[216] = fixture::desenho_mac(todos.altura, {"#"}, 0, 1);
  const Fonte mac_todos = mac(todos);
  const Fonte mac_pequena = mac(fixture::mac_teste(50));

  struct Caso {
    const char* texto;
    const Fonte* fonte;
    Bytes codigos;
  };
  // A .FNT is tried with the Latin-1 code and a FONT with the Mac Roman one. If the font lacks it,
  // an accented letter falls back to its base letter: é is 233, past the 200 of `fnt_curta`, so it
  // becomes 'e', while ½ is 189 and still fits. What has no fold becomes '?'.
  const Caso casos[] = {
      {"é", &fnt_cheia, {233}},
      {"é", &fnt_curta, {'e'}},
      {"é", &mac_142, {142}},
      {"é", &mac_sem_142, {'e'}},
      {"½", &fnt_cheia, {189}},
      {"½", &fnt_curta, {189}},
      {"½", &mac_todos, {'?'}},
      {"½", &mac_142, {'?'}},
      {"\u00A0ÿ", &mac_todos, {202, 216}},
      {"\u00A0ÿ", &mac_142, {'?', '?'}},
      {"\u00A0ÿ", &fnt_cheia, {160, 255}},
      {"Ç\u0085\u20AC", &fnt_cheia, {199, '?', '?'}},
      {"Ç", &mac_142, {'C'}},
      // ASCII outside a .FNT range stays itself through the fold.
      {"aZ", &fnt_letras, {'a', 'Z'}},
      {"É", &fnt_letras, {'E'}},
      // A FONT always takes ASCII, even past its last character.
      {"z~", &mac_pequena, {'z', '~'}},
      {"é", &mac_pequena, {'e'}},
      {"", &fnt_cheia, {}},
      {"\xFF", &fnt_cheia, {'?'}},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(texto::codificar_para_fonte(c.texto, *c.fonte), c.codigos)
        << c.texto << " / " << static_cast<int>(c.fonte->tipo()) << " " << c.fonte->ultimo();
  }
}

}  // namespace
