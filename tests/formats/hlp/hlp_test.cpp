/*
 * Tests the reading of help files, from single integers up to the container, its directory tree,
 * internal files and the |SYSTEM, |Phrases and |FONT data. Data flows from ler_conteiner, which
 * yields the directory, through arquivo_interno, which yields a view of one internal file, to the
 * reader of that file's contents; arquivo_de keeps bytes and directory together for the last two
 * steps. When a test builds a container by hand, interno runs first because the leaves need the
 * offsets it returns, and fechar comes last because it appends the directory and returns the
 * finished bytes. Failures are compared by their exact message, which tells apart the check that
 * stopped the reading. The closing tests use ler_tudo on damaged files and expect no particular
 * value from it.
 */
#include "formats/hlp/modelo.hpp"

#include "formats/hlp/escrita_hlp.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace hlp = engine::formats::hlp;
using engine::Bytes;
using engine::Resultado;
using engine::formats::Span;

namespace {

using namespace teste_hlp;

// ---- Value readers ----

enum class Leitor { U16, I16, U32, I32 };

// Runs the reader that `l` names and widens its result to 64 bits, so that one table can hold
// signed and unsigned cases. The cursor goes through by reference, which lets the caller see how
// far it moved, or that it did not.
Resultado<std::int64_t> ler(Leitor l, Span d, std::size_t& c) {
  auto como64 = [](auto r) -> Resultado<std::int64_t> {
    if (!r) return std::unexpected(r.error());
    return static_cast<std::int64_t>(*r);
  };
  switch (l) {
    case Leitor::U16:
      return como64(hlp::ler_u16_comprimido(d, c));
    case Leitor::I16:
      return como64(hlp::ler_i16_comprimido(d, c));
    case Leitor::U32:
      return como64(hlp::ler_u32_comprimido(d, c));
    case Leitor::I32:
      return como64(hlp::ler_i32_comprimido(d, c));
  }
  // Reached only by a value outside the four enumerators; it gives every path a result.
  return std::unexpected(std::string("?"));
}

// The lowest bit of the first byte picks the form: clear for the short one, set for the long one,
// which is twice as wide. The value is what remains after shifting that bit out, and the signed
// kinds then subtract a bias.
TEST(HlpValores, ComprimidosLidosNaFormaCurtaOuLonga) {
  struct Caso {
    Leitor leitor;
    Bytes bytes;
    std::size_t cursor;
    std::int64_t valor;
    std::size_t depois;
  };
  // Worked cases: the U16 bytes 09 01 make 0x0109, odd and so long, and 0x0109 >> 1 is 0x84. The
  // I16 byte FE gives 127 - 0x40 = 63, and the I32 bytes 02 80 give 0x4001 - 0x4000 = 1. The rows
  // with a cursor of 1 start on the second byte, so the form must be chosen from the byte at the
  // cursor, not from the first of the data.
  const std::vector<Caso> casos = {
      {Leitor::U16, {0x08}, 0, 4, 1},
      {Leitor::U16, {0x09, 0x01}, 0, 0x84, 2},
      {Leitor::U16, {0xFF, 0xFF}, 0, 0x7FFF, 2},
      {Leitor::U16, {0x55, 0x10}, 1, 8, 2},
      {Leitor::I16, {0x00}, 0, -64, 1},
      {Leitor::I16, {0xFE}, 0, 63, 1},
      {Leitor::I16, {0x01, 0x00}, 0, -16384, 2},
      {Leitor::I16, {0xFF, 0xFF}, 0, 16383, 2},
      {Leitor::U32, {0x02, 0x80}, 0, 0x4001, 2},
      {Leitor::U32, {0x01, 0x00, 0x00, 0x80}, 0, 0x40000000, 4},
      {Leitor::U32, {0xFF, 0xFF, 0xFF, 0xFF}, 0, 0x7FFFFFFF, 4},
      {Leitor::I32, {0x02, 0x80}, 0, 1, 2},
      {Leitor::I32, {0x00, 0x00}, 0, -0x4000, 2},
      {Leitor::I32, {0x03, 0x00, 0x00, 0x00}, 0, 1 - 0x40000000, 4},
      {Leitor::I32, {0xFF, 0xFF, 0xFF, 0xFF}, 0, 0x3FFFFFFF, 4},
      {Leitor::I32, {0x09, 0x01, 0x00, 0x00, 0x00}, 1, 0 - 0x40000000, 5},
  };
  for (std::size_t i = 0; i < casos.size(); ++i) {
    const auto& c = casos[i];
    std::size_t cursor = c.cursor;
    auto r = ler(c.leitor, c.bytes, cursor);
    ASSERT_TRUE(r.has_value()) << "case " << i << ": " << r.error();
    EXPECT_EQ(*r, c.valor) << "case " << i;
    EXPECT_EQ(cursor, c.depois) << "case " << i;
  }
}

TEST(HlpValores, ComprimidoQueNaoCabeFalhaSemMoverOCursor) {
  struct Caso {
    Leitor leitor;
    Bytes bytes;
    std::size_t cursor;
  };
  // A lone 01 announces the long form without having its second byte, and 03 00 00 from cursor 1
  // has three of the four bytes it needs. With the cursor at the largest size_t, adding the width
  // would wrap to a small number, so the bounds check has to hold without that sum.
  const std::vector<Caso> casos = {
      {Leitor::U16, {}, 0},
      {Leitor::U16, {0x01}, 0},
      {Leitor::U16, {0x02, 0x03}, 2},
      {Leitor::U16, {0x02}, 9},
      {Leitor::I16, {0x00, 0x01}, 1},
      {Leitor::U32, {0x00}, 0},
      {Leitor::U32, {0x01, 0x00, 0x00}, 0},
      {Leitor::I32, {0x00, 0x03, 0x00, 0x00}, 1},
      {Leitor::I32, {0x03, 0x00, 0x00, 0x00}, std::numeric_limits<std::size_t>::max()},
  };
  for (std::size_t i = 0; i < casos.size(); ++i) {
    const auto& c = casos[i];
    std::size_t cursor = c.cursor;
    EXPECT_EQ(erro(ler(c.leitor, c.bytes, cursor)), "HLP truncated") << "case " << i;
    // A failed read leaves the cursor where it was, so the caller can still tell where the value
    // began.
    EXPECT_EQ(cursor, c.cursor) << "case " << i;
  }
}

TEST(HlpValores, SimplesSoDentroDosDados) {
  const Bytes d = {0x11, 0x22, 0x33, 0x44, 0x55};
  EXPECT_EQ(hlp::ler_u16(d, 3).value(), 0x5544);
  EXPECT_EQ(hlp::ler_u32(d, 1).value(), 0x55443322u);
  EXPECT_EQ(erro(hlp::ler_u16(d, 4)), "HLP truncated");
  EXPECT_EQ(erro(hlp::ler_u32(d, 2)), "HLP truncated");
  // 2^64 - 2 plus the four bytes to read wraps to 2, which would look like a position inside the
  // five bytes.
  EXPECT_EQ(erro(hlp::ler_u32(d, std::numeric_limits<std::uint64_t>::max() - 1)), "HLP truncated");
}

// ---- Container and directory ----

TEST(HlpConteiner, CabecalhoCurtoOuErrado) {
  // The magic is judged as soon as its four bytes are there: four wrong bytes are "not a WinHelp
  // help file", while a right magic followed by only two or three bytes of the directory offset is
  // truncated.
  const struct {
    Bytes bytes;
    const char* mensagem;
  } casos[] = {
      {{}, "HLP truncated"},
      {{0x3F, 0x5F, 0x03}, "HLP truncated"},
      {{0x3F, 0x5F, 0x03, 0x01}, "not a WinHelp help file"},
      {{0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00}, "not a WinHelp help file"},
      {{0x3F, 0x5F, 0x03, 0x00, 0x00, 0x00}, "HLP truncated"},
      {{0x3F, 0x5F, 0x03, 0x00, 0x00, 0x00, 0x00}, "HLP truncated"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(erro(hlp::ler_conteiner(c.bytes)), c.mensagem) << c.bytes.size() << " bytes";
    // The title reader goes through the same header checks and must report the same message.
    EXPECT_EQ(erro(hlp::ler_titulo(c.bytes)), c.mensagem) << c.bytes.size() << " bytes";
  }
}

// Overwrites four bytes in place, lowest first; pos + 4 must not exceed the size of `b`. The cast
// to unsigned gives a negative value its two's complement bytes, so -1 is written as FF FF FF FF.
void escrever_i32(Bytes& b, std::size_t pos, std::int32_t v) {
  for (int k = 0; k < 4; ++k)
    b[pos + k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k));
}

TEST(HlpConteiner, DiretorioForaDoArquivoOuComMagicErrado) {
  const Bytes bom = arquivo_simples({{"|SYSTEM", dados_system(15, "T")}});
  // The directory is itself an internal file at `d`: 9 header bytes, then the 38-byte tree header
  // from d + 9, then the pages from d + 47.
  const auto d = static_cast<std::int32_t>(*engine::formats::i32le(bom, 4));
  ASSERT_TRUE(hlp::ler_conteiner(bom).has_value());

  // The directory offset taken from the header.
  for (std::int32_t falso :
       {-1, -9, std::numeric_limits<std::int32_t>::min(), static_cast<std::int32_t>(bom.size()),
        static_cast<std::int32_t>(bom.size()) - 10, std::numeric_limits<std::int32_t>::max()}) {
    // An offset of -9 is the telling one: adding the 9 header bytes gives 0, so a check made only
    // after the sum would read the file's own magic as a tree. At size - 10 just one byte is left
    // for the two-byte tree magic, and the largest i32 overflows 32 bits once 9 is added.
    Bytes b = bom;
    escrever_i32(b, 4, falso);
    EXPECT_EQ(erro(hlp::ler_conteiner(b)), "HLP truncated") << falso;
  }
  // ler_diretorio takes a 64-bit offset, so one beyond the 32-bit range must be refused and not
  // cut down to its low half, which here is 0.
  EXPECT_EQ(erro(hlp::ler_diretorio(bom, std::int64_t{1} << 40)), "HLP truncated");

  Bytes magic = bom;
  // Changes the first byte of the tree magic, just past the 9-byte internal file header.
  magic[d + 9] ^= 1;
  EXPECT_EQ(erro(hlp::ler_conteiner(magic)), "invalid HLP directory");

  // Tree magic present, but the header ends before the level count.
  for (std::size_t fim : {std::size_t(d) + 11, std::size_t(d) + 42}) {
    Bytes b(bom.begin(), bom.begin() + static_cast<std::ptrdiff_t>(fim));
    EXPECT_EQ(erro(hlp::ler_conteiner(b)), "HLP truncated") << fim;
  }
  // The total-entries field after the level count need not be present; the page must.
  Bytes sem_paginas(bom.begin(), bom.begin() + d + 43);
  EXPECT_EQ(erro(hlp::ler_conteiner(sem_paginas)), "HLP truncated");
}

TEST(HlpDiretorio, UmNivelSegueAsProximasFolhas) {
  // Zero and negative level counts behave like one level: the root is already a leaf and nothing
  // is descended.
  for (std::int16_t niveis : {std::int16_t{1}, std::int16_t{0}, std::int16_t{-3}}) {
    MontadorHlp m;
    const auto a = m.interno(em_bytes("aa"));
    const auto b = m.interno(em_bytes("bbb"));
    Arvore arv;
    arv.niveis = niveis;
    arv.raiz = 2;
    // The walk goes from root 2 to page 1 to page 0, whose next page of -1 ends it. |B and bm1
    // share an offset, and |C points at 99 with no internal file there: the directory reader
    // returns offsets as stored, and they are checked only when a file is opened.
    arv.paginas = {folha({{"|C", 99}}, -1), folha({{"bm1", b}}, 0),
                   folha({{"|A", a}, {"|B", b}}, 1)};
    const Bytes arquivo = m.fechar(arv);
    auto dir = hlp::ler_conteiner(arquivo);
    ASSERT_TRUE(dir.has_value()) << dir.error();
    const hlp::Diretorio esperado = {{"|A", a}, {"|B", b}, {"bm1", b}, {"|C", 99}};
    EXPECT_EQ(*dir, esperado) << "levels " << niveis;
  }
}

TEST(HlpDiretorio, DoisNiveisDescemSoPeloPrimeiroFilho) {
  Arvore arv;
  arv.niveis = 2;
  arv.raiz = 3;
  // Root 3 leads to its first child 0, and the next-page link of 0 leads to 2. Page 1 hangs from
  // neither, so its name must be absent, as must the |ZZZ entry that every index page carries.
  arv.paginas = {
      folha({{"|SYSTEM", 100}, {"|TOPIC", 200}}, 2),  // 0: first leaf
      folha({{"|unreached", 1}}, -1),                 // 1: not linked
      folha({{"|FONT", 300}}, -1),                    // 2: last leaf
      indice(0),                                      // 3: root
  };
  MontadorHlp m;
  auto dir = hlp::ler_conteiner(m.fechar(arv));
  ASSERT_TRUE(dir.has_value()) << dir.error();
  const hlp::Diretorio esperado = {{"|SYSTEM", 100}, {"|TOPIC", 200}, {"|FONT", 300}};
  EXPECT_EQ(*dir, esperado);

  // Three levels: root -> index -> leaf.
  arv.niveis = 3;
  // Page 1 becomes the middle index, so the path is 3, 1, 0 and then 2, and the expected directory
  // stays the same.
  arv.paginas[1] = indice(0);
  arv.paginas[3] = indice(1);
  // fechar appends to the builder's own bytes, so a second file starts from a new builder and not
  // on top of the first directory.
  MontadorHlp m3;
  dir = hlp::ler_conteiner(m3.fechar(arv));
  ASSERT_TRUE(dir.has_value()) << dir.error();
  EXPECT_EQ(*dir, esperado);
}

TEST(HlpDiretorio, NomeRepetidoFicaComAUltimaOcorrencia) {
  MontadorHlp m;
  Arvore arv;
  // |X repeats inside one leaf and |Y across two; in both cases the entry read later replaces the
  // earlier offset.
  arv.paginas = {folha({{"|X", 1}, {"|Y", 2}, {"|X", 3}}, 1), folha({{"|Y", 4}}, -1)};
  auto dir = hlp::ler_conteiner(m.fechar(arv));
  ASSERT_TRUE(dir.has_value()) << dir.error();
  EXPECT_EQ(*dir, (hlp::Diretorio{{"|X", 3}, {"|Y", 4}}));
}

TEST(HlpDiretorio, CadeiaEmLacoParaNaFolhaJaLida) {
  // Leaves 0 and 1 point at each other: the walk stops when leaf 0 comes round again, so leaf 1,
  // read last, decides the repeated name.
  MontadorHlp m;
  Arvore arv;
  // The root is page 0 by default, so the order is leaf 0, then leaf 1, and |comum goes from 10 to
  // 20. Reading leaf 0 once more would put 10 back.
  arv.paginas = {folha({{"|A", 1}, {"|comum", 10}}, 1), folha({{"|B", 2}, {"|comum", 20}}, 0)};
  auto dir = hlp::ler_conteiner(m.fechar(arv));
  ASSERT_TRUE(dir.has_value()) << dir.error();
  EXPECT_EQ(*dir, (hlp::Diretorio{{"|A", 1}, {"|B", 2}, {"|comum", 20}}));

  // A leaf pointing at itself, with the damaged leaf it would never reach.
  MontadorHlp m2;
  Arvore arv2;
  arv2.paginas = {folha({{"|A", 1}}, 0)};
  dir = hlp::ler_conteiner(m2.fechar(arv2));
  ASSERT_TRUE(dir.has_value()) << dir.error();
  EXPECT_EQ(*dir, (hlp::Diretorio{{"|A", 1}}));
}

// A loop of three leaves is read once round: the last leaf before the loop closes decides, where
// 10,000 reads would have ended on the first.
TEST(HlpDiretorio, CadeiaDeTresFolhasLidaUmaVez) {
  MontadorHlp m;
  Arvore arv;
  // Without the stop, read k (counting from 0) would land on leaf k mod 3; read 9,999 is on leaf
  // 0, so 10,000 reads would leave 10 where one round leaves 30.
  arv.paginas = {folha({{"|comum", 10}}, 1), folha({{"|comum", 20}}, 2),
                 folha({{"|comum", 30}}, 0)};
  auto dir = hlp::ler_conteiner(m.fechar(arv));
  ASSERT_TRUE(dir.has_value()) << dir.error();
  EXPECT_EQ(*dir, (hlp::Diretorio{{"|comum", 30}}));
}

// A page's entries end with the page: a count running past it does not read the next page's bytes,
// and a self-linked leaf claiming 32,767 entries fails after one page instead of being re-read.
TEST(HlpDiretorio, EntradasNaoPassamDoFimDaPagina) {
  Escrita vizinha;  // page 1: bytes that read as one more entry
  vizinha.texto("|B").u8(0).i32(2);
  MontadorHlp m;
  // Page 0 takes 8 header bytes and 7 for its entry, and with 15 bytes it also sets the page size.
  // The second claimed entry would therefore start exactly on page 1, where "|B" could be read if
  // the limit were the end of the file.
  auto dir = hlp::ler_conteiner(m.fechar({.paginas = {folha({{"|A", 1}}, -1, 2), vizinha.b}}));
  EXPECT_EQ(erro(dir), "unterminated name in the directory");

  // Each entry is an empty name, its NUL and four offset bytes, so 400 of them and the header make
  // a page of 2,008 bytes. The loop below adds the other 32,367 claimed entries after it, which
  // leaves the page's end as the only reason to fail.
  std::vector<Entrada> muitas(400, Entrada{"", 0});
  MontadorHlp m2;
  Bytes b = m2.fechar({.paginas = {folha(muitas, 0, 0x7FFF)}});
  // Every claimed entry is in the file, past the page the tree header sizes.
  for (int i = 400; i < 0x7FFF; ++i) b.insert(b.end(), {0, 0, 0, 0, 0});
  EXPECT_EQ(erro(hlp::ler_conteiner(b)), "unterminated name in the directory");
}

TEST(HlpDiretorio, EntradasQuebradas) {
  // Builds a file whose single page is also its last bytes, so the page and the file end together;
  // `cortar` then removes that many bytes from the end.
  const auto ler_folha = [](const Bytes& pagina, std::optional<std::size_t> cortar = {}) {
    MontadorHlp m;
    Bytes b = m.fechar({.paginas = {pagina}});
    if (cortar) b.resize(b.size() - *cortar);
    return hlp::ler_conteiner(b);
  };
  // A count larger than the entries, the file ending right after the last one: the cursor is at
  // the end.
  Bytes ultima = folha({{"|A", 1}}, -1, 2);
  EXPECT_EQ(erro(ler_folha(ultima)), "unterminated name in the directory");

  // No NUL before the end of the file.
  Escrita sem_nul;
  sem_nul.u16(0).i16(1).i16(-1).i16(-1).texto("|SYSTEM");
  EXPECT_EQ(erro(ler_folha(sem_nul.b)), "unterminated name in the directory");

  // NUL present, but fewer than 4 bytes after it.
  Escrita curto;
  // The name is complete here, so the failure is the offset's and the message differs from that of
  // a missing NUL.
  curto.u16(0).i16(1).i16(-1).i16(-1).texto("|A").u8(0).u8(1).u8(2).u8(3);
  EXPECT_EQ(erro(ler_folha(curto.b)), "HLP truncated");

  // A page header cut short, and a next page far outside the file.
  EXPECT_EQ(erro(ler_folha(folha({}, -1), std::size_t{1})), "HLP truncated");
  EXPECT_EQ(erro(ler_folha(folha({{"|A", 1}}, 0x7FFF))), "HLP truncated");

  // Zero and negative counts read no entries.
  for (std::int16_t contagem : {std::int16_t{0}, std::int16_t{-5}}) {
    // The entry is still on the page, so an empty directory shows that the count decides and not
    // the bytes found.
    auto dir = ler_folha(folha({{"|A", 1}}, -1, contagem));
    ASSERT_TRUE(dir.has_value()) << dir.error();
    EXPECT_TRUE(dir->empty());
  }
}

TEST(HlpDiretorio, DescidaForaDoArquivo) {
  Arvore arv;
  arv.niveis = 2;
  arv.raiz = 9;  // no page 9
  arv.paginas = {folha({{"|A", 1}}, -1)};
  MontadorHlp m;
  EXPECT_EQ(erro(hlp::ler_conteiner(m.fechar(arv))), "HLP truncated");

  // A negative first child at the last level leaves an empty directory.
  arv.raiz = 1;
  // With two levels the first child is the leaf to start from, and a negative leaf number means
  // the end of the chain, not an error.
  arv.paginas.push_back(indice(-1));
  MontadorHlp m2;
  auto dir = hlp::ler_conteiner(m2.fechar(arv));
  ASSERT_TRUE(dir.has_value()) << dir.error();
  EXPECT_TRUE(dir->empty());

  // A negative page number to descend through is not a page.
  arv.niveis = 3;
  // With three levels the same -1 stands where an index page has to be read, so now it is an
  // error: a negative number is accepted only as a leaf.
  MontadorHlp m3;
  EXPECT_EQ(erro(hlp::ler_conteiner(m3.fechar(arv))), "HLP truncated");

  // A root with a negative number and one level: nothing to walk.
  arv.niveis = 1;
  arv.raiz = -1;
  MontadorHlp m4;
  dir = hlp::ler_conteiner(m4.fechar(arv));
  ASSERT_TRUE(dir.has_value()) << dir.error();
  EXPECT_TRUE(dir->empty());
}

TEST(HlpDiretorio, NomesInvalidosEmUtf8SaoSubstituidos) {
  MontadorHlp m;
  // The literal is split because b and c are hexadecimal digits and would be taken into the escape
  // before them.
  const std::string invalido =
      "a\xE9"
      "b\xF0\x9F"
      "c\xE2\x82\xAC\xC3";
  auto dir = hlp::ler_conteiner(m.fechar({.paginas = {folha({{invalido, 7}}, -1)}}));
  ASSERT_TRUE(dir.has_value()) << dir.error();
  ASSERT_EQ(dir->size(), 1u);
  // Each broken sequence becomes one U+FFFD, however many bytes it had: the lone E9, the pair F0
  // 9F and the final C3 give one each. The complete E2 82 AC is kept as it is.
  EXPECT_EQ(dir->begin()->first,
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD"
            "c\xE2\x82\xAC\xEF\xBF\xBD");
}

// ---- Internal files ----

TEST(HlpInterno, DevolveUmaVistaDosDados) {
  hlp::ArquivoHlp a = arquivo_de(arquivo_simples({{"|SYSTEM", em_bytes("abc")}, {"|vazio", {}}}));
  auto s = a.arquivo_interno("|SYSTEM");
  ASSERT_TRUE(s.has_value()) << s.error();
  const auto o = static_cast<std::size_t>(a.diretorio.at("|SYSTEM"));
  // The view points into a.dados, 9 header bytes past the directory's offset, so it lasts only as
  // long as those bytes stay in place.
  EXPECT_EQ(s->data(), a.dados.data() + o + 9);
  EXPECT_EQ(Bytes(s->begin(), s->end()), em_bytes("abc"));
  EXPECT_EQ(a.arquivo_interno("|vazio").value().size(), 0u);

  // Names are compared byte for byte.
  EXPECT_EQ(erro(a.arquivo_interno("|system")), "internal file |system does not exist");
  EXPECT_EQ(erro(a.arquivo_interno("SYSTEM")), "internal file SYSTEM does not exist");
}

TEST(HlpInterno, CabecalhoOuDadosForaDoArquivo) {
  Bytes b(40, 0);
  // Two messages split the failures. The used space is read at offset + 4, and if those four bytes
  // do not fit the error is general: for |fim they would be 37 to 40 in a file of 40. For |cabe
  // they are 36 to 39 and fit, but its data would start at 41, so the error carries the name.
  // |bordo starts at 40, the very end, which is valid for empty data.
  const hlp::Diretorio dir = {{"|neg", -1},
                              {"|min", std::numeric_limits<std::int32_t>::min()},
                              {"|fim", 33},
                              {"|cabe", 32},
                              {"|max", std::numeric_limits<std::int32_t>::max()},
                              {"|TOPIC", 0},
                              {"|U", 21},
                              {"|bordo", 31}};
  escrever_i32(b, 0 + 4, 4);    // |TOPIC: 4 bytes at 9..13
  escrever_i32(b, 21 + 4, 10);  // |U: 10 bytes at 30..40
  escrever_i32(b, 32 + 4, 0);   // |cabe: empty, ends at 41
  escrever_i32(b, 31 + 4, 0);   // |bordo: empty, at 40
  const struct {
    const char* nome;
    const char* mensagem;  // nullptr: succeeds
  } casos[] = {
      {"|neg", "HLP truncated"}, {"|min", "HLP truncated"},    {"|fim", "HLP truncated"},
      {"|max", "HLP truncated"}, {"|cabe", "|cabe truncated"}, {"|TOPIC", nullptr},
      {"|U", nullptr},           {"|bordo", nullptr},
  };
  for (const auto& c : casos) {
    auto r = hlp::ArquivoHlp::arquivo_interno(b, dir, c.nome);
    if (c.mensagem) {
      EXPECT_EQ(erro(r), c.mensagem) << c.nome;
    } else {
      EXPECT_TRUE(r.has_value()) << c.nome << ": " << r.error();
    }
  }
  // Used space past the end, and negative.
  Bytes passa = b;
  // 30 + 11 is 41, one byte past the end of the file.
  escrever_i32(passa, 21 + 4, 11);
  EXPECT_EQ(erro(hlp::ArquivoHlp::arquivo_interno(passa, dir, "|U")), "|U truncated");
  escrever_i32(passa, 4, -1);
  EXPECT_EQ(erro(hlp::ArquivoHlp::arquivo_interno(passa, dir, "|TOPIC")), "|TOPIC truncated");
  // The data starts at 9, so adding the largest i32 to it would overflow 32 bits and could pass
  // for a small end.
  escrever_i32(passa, 4, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(erro(hlp::ArquivoHlp::arquivo_interno(passa, dir, "|TOPIC")), "|TOPIC truncated");
}

// ---- |SYSTEM and the title ----

TEST(HlpSystem, CabecalhoEVersao) {
  const struct {
    Bytes dados;
    const char* mensagem;
  } casos[] = {
      {{}, "HLP truncated"},
      {{0x6C}, "HLP truncated"},
      {{0x6D, 0x03}, "invalid |SYSTEM"},
      {{0x6C, 0x03}, "HLP truncated"},
      {{0x6C, 0x03, 0x10}, "HLP truncated"},
      {{0x6C, 0x03, 21, 0}, "WinHelp 3.1 help (|SYSTEM minor 21) not supported; only HC30"},
      {{0x6C, 0x03, 17, 0}, "WinHelp 3.1 help (|SYSTEM minor 17) not supported; only HC30"},
      {{0x6C, 0x03, 0x00, 0x01}, "WinHelp 3.1 help (|SYSTEM minor 256) not supported; only HC30"},
  };
  for (const auto& c : casos) EXPECT_EQ(erro(hlp::ler_system(c.dados)), c.mensagem);
}

TEST(HlpSystem, TituloEmLatin1) {
  EXPECT_EQ(hlp::ler_system(dados_system(16, "Ajuda de Myrkol")).value(), "Ajuda de Myrkol");
  // Each Latin-1 byte from 0x80 up becomes two UTF-8 bytes, E9 turning into C3 A9. The result also
  // stops at the NUL, without the "ignored" that dados_system writes after it.
  EXPECT_EQ(hlp::ler_system(dados_system(15, "Caf\xE9 \xFF\x80")).value(),
            "Caf\xC3\xA9 \xC3\xBF\xC2\x80");
  // With no NUL the title runs to the end of the data.
  EXPECT_EQ(hlp::ler_system(dados_system(0, "sem fim", false)).value(), "sem fim");
  EXPECT_EQ(hlp::ler_system(dados_system(16, "", false)).value(), "");  // exactly 12 bytes
  Bytes curto = dados_system(16, "", false);
  // The title starts at byte 12, so data ending at 7 has none; that gives an empty title and not
  // an error.
  curto.resize(7);
  EXPECT_EQ(hlp::ler_system(curto).value(), "");
}

TEST(HlpTitulo, LeSoOQueOTituloPrecisa) {
  // A damaged |TOPIC and |FONT do not matter to the title.
  MontadorHlp m;
  const auto s = m.interno(dados_system(16, "Jogo \xE9"));
  const auto t = m.interno(em_bytes("xx"), 1000);
  // |TOPIC claims 1,000 bytes, more than the file holds, and |FONT has a negative offset; opening
  // either would fail, so a title here shows that neither was opened.
  const Bytes bom =
      m.fechar({.paginas = {folha({{"|SYSTEM", s}, {"|TOPIC", t}, {"|FONT", -4}}, -1)}});
  EXPECT_EQ(hlp::ler_titulo(bom).value(), "Jogo \xC3\xA9");

  EXPECT_EQ(erro(hlp::ler_titulo(arquivo_simples({{"|TOPIC", {}}}))),
            "internal file |SYSTEM does not exist");
  EXPECT_EQ(erro(hlp::ler_titulo(arquivo_simples({{"|SYSTEM", dados_system(21, "Novo")}}))),
            "WinHelp 3.1 help (|SYSTEM minor 21) not supported; only HC30");
  EXPECT_EQ(erro(hlp::ler_titulo(arquivo_simples({{"|SYSTEM", em_bytes("XXXX")}}))),
            "invalid |SYSTEM");

  MontadorHlp longo;
  // The title cannot do without |SYSTEM, so a size running past the file is an error here, whereas
  // the phrase and font readers answer it with an empty result.
  const auto o = longo.interno(dados_system(16, "T"), 5000);
  EXPECT_EQ(erro(hlp::ler_titulo(longo.fechar({.paginas = {folha({{"|SYSTEM", o}}, -1)}}))),
            "|SYSTEM truncated");
}

// ---- |Phrases ----

TEST(HlpFrases, ExemploDaTabela) {
  // N = 2 with offsets 6, 9 and 12: phrase 0 is bytes 10..12, phrase 1 bytes 13..15.
  const Bytes dados = {2, 0, 0, 0, 6, 0, 9, 0, 12, 0, 'o', 'n', 'e', 't', 'w', 'o'};
  hlp::ArquivoHlp a = arquivo_de(arquivo_simples({{"|Phrases", dados}}));
  auto f = hlp::ler_frases(a);
  ASSERT_TRUE(f.has_value()) << f.error();
  EXPECT_EQ(*f, (hlp::TabelaFrases{em_bytes("one"), em_bytes("two")}));

  // Bytes are kept raw, and empty phrases are allowed.
  a = arquivo_de(arquivo_simples({{"|Phrases", frases({"", "\xE9t\xE9", ""})}}));
  // The stored offsets are 8, 8, 11 and 11: an empty phrase is a pair of equal offsets. E9 stays
  // one byte, since phrases are not converted to UTF-8 as the title is.
  f = hlp::ler_frases(a);
  ASSERT_TRUE(f.has_value()) << f.error();
  EXPECT_EQ(*f, (hlp::TabelaFrases{{}, em_bytes("\xE9t\xE9"), {}}));
}

TEST(HlpFrases, AusenteOuIlegivelDaTabelaVazia) {
  EXPECT_TRUE(hlp::ler_frases(arquivo_de(arquivo_simples({{"|SYSTEM", dados_system(16, "")}})))
                  .value()
                  .empty());
  MontadorHlp m;
  // The claimed 100 bytes run past the end of the file, so the internal file cannot be opened and
  // counts as absent.
  const auto o = m.interno(frases({"a"}), 100);
  hlp::ArquivoHlp a = arquivo_de(m.fechar({.paginas = {folha({{"|Phrases", o}}, -1)}}));
  EXPECT_TRUE(hlp::ler_frases(a).value().empty());
}

TEST(HlpFrases, Truncadas) {
  // Once |Phrases can be opened, damage inside it is an error and no longer an empty table.
  // Offsets count from byte 4: in the 11-byte rows an end of 7 means byte 11, exactly the end,
  // while 8 means byte 12 and fails.
  const struct {
    Bytes dados;
    const char* mensagem;  // nullptr: an empty table
  } casos[] = {
      {{}, "HLP truncated"},
      {{1}, "HLP truncated"},
      {{0, 0, 0, 0}, "HLP truncated"},  // N = 0 still reads offset 0
      {{0, 0, 0, 0, 2}, "HLP truncated"},
      {{0, 0, 0, 0, 2, 0}, nullptr},
      {{2, 0, 0, 0, 6, 0, 9, 0}, "HLP truncated"},                      // offset table cut short
      {{1, 0, 0, 0, 4, 0, 8, 0, 'a', 'b', 'c'}, "|Phrases truncated"},  // end past the data
      {{1, 0, 0, 0, 4, 0, 7, 0, 'a', 'b', 'c'}, nullptr},
      {{2, 0, 0, 0, 6, 0, 8, 0, 7, 0, 'a', 'b', 'c'}, "|Phrases truncated"},  // end before start
  };
  for (const auto& c : casos) {
    auto r = hlp::ler_frases(arquivo_de(arquivo_simples({{"|Phrases", c.dados}})));
    if (c.mensagem) {
      EXPECT_EQ(erro(r), c.mensagem) << c.dados.size() << " bytes";
    } else {
      EXPECT_TRUE(r.has_value()) << r.error();
    }
  }
  auto um = hlp::ler_frases(
      arquivo_de(arquivo_simples({{"|Phrases", {1, 0, 0, 0, 4, 0, 7, 0, 'a', 'b', 'c'}}})));
  EXPECT_EQ(um.value(), (hlp::TabelaFrases{em_bytes("abc")}));
}

// ---- |FONT ----

TEST(HlpFontes, NomesEDescritores) {
  // Names fill 10-byte records and end at the first NUL. They are read as UTF-8, so C3 A9 is kept
  // and the stray FF becomes U+FFFD, unlike the title's Latin-1.
  const Bytes dados = fonte({"Helv", "Tms Rmn", "Caf\xC3\xA9\xFF"}, 10,
                            {{0x01, 20, 2, 1, {0xFF, 0x00, 0x80}},
                             {0x06, 16, 1, 0, {1, 2, 3}},
                             {0xF8, 24, 3, 2, {0, 0, 0}},
                             {0x07, 0, 0, 3, {9, 9, 9}},
                             {0x00, 0, 0, 0xFFFF, {0, 0, 0}}});
  auto f = hlp::ler_fontes(arquivo_de(arquivo_simples({{"|FONT", dados}})));
  ASSERT_TRUE(f.has_value()) << f.error();
  // The three flags come from bits 0, 1 and 2 of the attributes, so 0x06 sets the last two and
  // 0xF8 none. The name is found by the face number, 1 giving "Tms Rmn"; with three faces, 3 and
  // 0xFFFF match none and leave it empty without failing.
  const std::vector<hlp::FonteHlp> esperado = {
      {"Tms Rmn", true, false, false, 20, 2, {0xFF, 0x00, 0x80}},
      {"Helv", false, true, true, 16, 1, {1, 2, 3}},
      {"Caf\xC3\xA9\xEF\xBF\xBD", false, false, false, 24, 3, {0, 0, 0}},
      {"", true, true, true, 0, 0, {9, 9, 9}},
      {"", false, false, false, 0, 0, {0, 0, 0}},
  };
  EXPECT_EQ(*f, esperado);
}

TEST(HlpFontes, LarguraDosNomes) {
  // F = 0: no names at all.
  Escrita zero;
  // The record width is (B - A) / F, so a count of zero must be handled before the division. The
  // descriptor has only its 8 meaningful bytes, without the three unread ones.
  zero.u16(0).u16(1).u16(8).u16(8).u8(1).u8(20).u8(0).u16(0).u8(1).u8(2).u8(3);
  auto f = hlp::ler_fontes(arquivo_de(arquivo_simples({{"|FONT", zero.b}})));
  ASSERT_TRUE(f.has_value()) << f.error();
  EXPECT_EQ(*f, (std::vector<hlp::FonteHlp>{{"", true, false, false, 20, 0, {1, 2, 3}}}));

  // B < A: width 0, every name empty although name bytes are present.
  Escrita invertido;
  // With F = 16381, a difference wrapped to 16 bits would give W = 4 and the name "Aria".
  invertido.u16(16381).u16(1).u16(19).u16(8);
  invertido.u8(0).u8(10).u8(0).u16(0).zeros(6).texto("Arial");
  f = hlp::ler_fontes(arquivo_de(arquivo_simples({{"|FONT", invertido.b}})));
  ASSERT_TRUE(f.has_value()) << f.error();
  ASSERT_EQ(f->size(), 1u);
  EXPECT_EQ(f->front().nome, "");

  // (B - A) / F rounds down: the names are "Abc" and "Def", not "AbcD" and "ef".
  Escrita arredonda;
  arredonda.u16(2).u16(2).u16(8).u16(15);  // W = 3
  // The extra byte makes the name area 7 bytes long, so 7 / 2 leaves a remainder and the
  // descriptors still begin at B = 15.
  arredonda.texto("AbcDef").u8(0);
  arredonda.u8(0).u8(1).u8(0).u16(1).zeros(6);
  arredonda.u8(0).u8(2).u8(0).u16(0).zeros(6);
  f = hlp::ler_fontes(arquivo_de(arquivo_simples({{"|FONT", arredonda.b}})));
  ASSERT_TRUE(f.has_value()) << f.error();
  ASSERT_EQ(f->size(), 2u);
  EXPECT_EQ((*f)[0].nome, "Def");
  EXPECT_EQ((*f)[1].nome, "Abc");
}

TEST(HlpFontes, DescritoresCortados) {
  const Bytes inteiro = fonte({"Helv"}, 6, {{1, 20, 0, 0, {1, 2, 3}}, {2, 16, 0, 0, {4, 5, 6}}});
  // Without byte 10, 9 or 8 of the last descriptor: read. Cut inside bytes 0 to 7: truncated.
  for (std::size_t cortar = 0; cortar <= 11; ++cortar) {
    Bytes d(inteiro.begin(), inteiro.end() - static_cast<std::ptrdiff_t>(cortar));
    auto f = hlp::ler_fontes(arquivo_de(arquivo_simples({{"|FONT", d}})));
    if (cortar <= 3) {
      ASSERT_TRUE(f.has_value()) << cortar << ": " << f.error();
      ASSERT_EQ(f->size(), 2u);
      EXPECT_EQ((*f)[1].cor, (std::array<std::uint8_t, 3>{4, 5, 6}));
    } else {
      EXPECT_EQ(erro(f), "HLP truncated") << cortar;
    }
  }
  for (std::size_t tamanho = 0; tamanho < 8; ++tamanho) {
    Bytes d(inteiro.begin(), inteiro.begin() + static_cast<std::ptrdiff_t>(tamanho));
    EXPECT_EQ(erro(hlp::ler_fontes(arquivo_de(arquivo_simples({{"|FONT", d}})))), "HLP truncated");
  }
  // No |FONT, or one running past the file: an empty list.
  EXPECT_TRUE(hlp::ler_fontes(arquivo_de(arquivo_simples({}))).value().empty());
  MontadorHlp m;
  // A negative used space makes |FONT impossible to open, which is treated as having no |FONT.
  const auto o = m.interno(inteiro, -1);
  EXPECT_TRUE(hlp::ler_fontes(arquivo_de(m.fechar({.paginas = {folha({{"|FONT", o}}, -1)}})))
                  .value()
                  .empty());
}

TEST(HlpFontes, NomesDeFontesForaDosLimites) {
  // The explicit length keeps the bytes after the embedded NUL, which would otherwise end the
  // literal.
  const Bytes d = em_bytes(std::string_view("AAAA\0BBB", 8));
  // The arguments are the start, the record width and the count. Record 0 is "AAAA", record 1
  // begins with the NUL, and record 2 would begin at byte 8, the end of the data; the last two
  // give empty names, so the list keeps one per face.
  EXPECT_EQ(hlp::ler_nomes_de_fontes(d, 0, 4, 3), (std::vector<std::string>{"AAAA", "", ""}));
  EXPECT_EQ(hlp::ler_nomes_de_fontes(d, 0, 0, 2), (std::vector<std::string>{"", ""}));
  const auto max = std::numeric_limits<std::uint64_t>::max();
  EXPECT_EQ(hlp::ler_nomes_de_fontes(d, max, 4, 2), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(hlp::ler_nomes_de_fontes(d, 4, max, 2), (std::vector<std::string>{"", ""}));
  // From record 3 on, the index times this width no longer fits in 64 bits, so a position must be
  // checked before it is computed; the list still has all 65,535 names.
  EXPECT_EQ(hlp::ler_nomes_de_fontes(d, 1, max / 2, 0xFFFF).size(), 0xFFFFu);
}

// ---- Damaged input: an error or a value, never undefined behaviour ----

Bytes arquivo_completo() {
  // A valid file that takes the directory walk through an index page and two linked leaves and
  // holds data for each reader; the damage tests start from it.
  MontadorHlp m;
  const auto s = m.interno(dados_system(16, "Ajuda \xE9"));
  const auto p = m.interno(frases({"the ", "ant", "colony"}));
  const auto f = m.interno(
      fonte({"Helv", "Tms Rmn"}, 8, {{1, 20, 2, 1, {1, 2, 3}}, {2, 16, 1, 0, {4, 5, 6}}}));
  const auto t = m.interno(em_bytes("topic bytes"));
  Arvore arv;
  arv.niveis = 2;
  arv.raiz = 2;
  arv.paginas = {folha({{"|FONT", f}, {"|Phrases", p}}, 1),
                 folha({{"|SYSTEM", s}, {"|TOPIC", t}}, -1), indice(0)};
  return m.fechar(arv);
}

// Passes the bytes to every reader and drops the results, since an error and a value are equally
// acceptable; what matters is that each call returns. Without a directory there is nothing further
// to open, so it stops there.
void ler_tudo(const Bytes& b) {
  (void)hlp::ler_titulo(b);
  auto dir = hlp::ler_conteiner(b);
  if (!dir) return;
  hlp::ArquivoHlp a;
  a.dados = b;
  a.diretorio = std::move(*dir);
  for (const auto* nome : {"|SYSTEM", "|Phrases", "|FONT", "|TOPIC"}) {
    auto d = a.arquivo_interno(nome);
    if (d) {
      (void)hlp::ler_system(*d);
      std::size_t cursor = 0;
      // Ends because each success moves the cursor by two or four bytes and the first value that
      // does not fit fails.
      while (hlp::ler_i32_comprimido(*d, cursor)) {
      }
    }
  }
  (void)hlp::ler_frases(a);
  (void)hlp::ler_fontes(a);
}

TEST(HlpRobustez, ArquivoCompletoEAsSuasPartes) {
  // Shows that the undamaged file reads fully, without which the tests below might be damaging a
  // file that never got past the first check.
  const Bytes b = arquivo_completo();
  hlp::ArquivoHlp a = arquivo_de(b);
  EXPECT_EQ(hlp::ler_titulo(b).value(), "Ajuda \xC3\xA9");
  EXPECT_EQ(hlp::ler_frases(a).value(),
            (hlp::TabelaFrases{em_bytes("the "), em_bytes("ant"), em_bytes("colony")}));
  auto f = hlp::ler_fontes(a);
  ASSERT_TRUE(f.has_value()) << f.error();
  EXPECT_EQ(*f, (std::vector<hlp::FonteHlp>{{"Tms Rmn", true, false, false, 20, 2, {1, 2, 3}},
                                            {"Helv", false, true, false, 16, 1, {4, 5, 6}}}));
}

TEST(HlpRobustez, CortadoEmQualquerComprimento) {
  const Bytes b = arquivo_completo();
  for (std::size_t n = 0; n < b.size(); ++n) {
    const Bytes cortado(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n));
    ler_tudo(cortado);
  }
  // The directory is at the end of the file, so cutting the whole file damages it first and seldom
  // lets the other readers run. Here each internal file is cut alone and then wrapped in an intact
  // container.
  const struct {
    const char* nome;
    Bytes dados;
  } partes[] = {
      {"|SYSTEM", dados_system(16, "T\xE9tulo")},
      {"|Phrases", frases({"a", "bc", "def"})},
      {"|FONT", fonte({"Helv", "Tms"}, 5, {{1, 2, 3, 1, {4, 5, 6}}, {7, 8, 9, 0, {1, 2, 3}}})}};
  for (const auto& p : partes) {
    for (std::size_t n = 0; n <= p.dados.size(); ++n) {
      const Bytes cortado(p.dados.begin(), p.dados.begin() + static_cast<std::ptrdiff_t>(n));
      ler_tudo(arquivo_simples({{p.nome, cortado}}));
    }
  }
}

TEST(HlpRobustez, BytesTrocadosAoAcaso) {
  const Bytes b = arquivo_completo();
  // A fixed seed makes the generator repeat its sequence on each run, so a failing round can be
  // reproduced.
  std::mt19937 gerador(20240611);
  std::uniform_int_distribution<std::size_t> posicao(0, b.size() - 1);
  std::uniform_int_distribution<int> byte(1, 255);
  std::uniform_int_distribution<int> trocas(1, 4);
  for (int rodada = 0; rodada < 3000; ++rodada) {
    Bytes t = b;
    for (int k = trocas(gerador); k > 0; --k) {
      // The mask starts at 1 because XOR with 0 would leave the byte as it was.
      t[posicao(gerador)] ^= static_cast<std::uint8_t>(byte(gerador));
    }
    ler_tudo(t);
  }
  // Extreme values in every 16- and 32-bit slot.
  for (std::size_t pos = 0; pos + 4 <= b.size(); ++pos) {
    // The four bytes are written at every position, aligned or not, so 16-bit fields are covered
    // as well: 0x7FFF puts that value in the field at `pos` and 0 in the next, while 0x80000000
    // puts 0x8000 in the second.
    for (std::uint32_t v : {0u, 0x7FFFu, 0x8000u, 0xFFFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
      Bytes t = b;
      for (int k = 0; k < 4; ++k) t[pos + k] = static_cast<std::uint8_t>(v >> (8 * k));
      ler_tudo(t);
    }
  }
}

}  // namespace
