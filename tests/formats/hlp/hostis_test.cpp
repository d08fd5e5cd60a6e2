// Hostile help files: each would cost work or memory far beyond its size if the reader trusted
// it. Every case is built here, committed as a reproducer of the `hlp` fuzz target
// (tests/fuzz/reproducers/hlp/<name>), and read whole as the help opens a file: a message or a
// result. After a change to a builder, rewrite the reproducers with
//   test_formats --gtest_also_run_disabled_tests --gtest_filter=HlpHostis.DISABLED_Escrever

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "fixture/dados_do_projeto.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "formats/hlp/escrita_hlp.hpp"
#include "formats/hlp/imagens.hpp"
#include "formats/hlp/modelo.hpp"

namespace {

using namespace teste_hlp;

// The comparison in CadaCasoDaUmaMensagemOuUmResultado and the writer DISABLED_Escrever both take
// the folder from here, so what one writes is what the other reads.
std::filesystem::path pasta_reprodutores() {
  return fixture::pasta_testes() / "fuzz" / "reproducers" / "hlp";
}

// Puts a |SYSTEM and a |TOPIC holding `registros` first, then appends the internal files of
// `mais`. The hostile builders supply only the records and files their case is about.
Bytes com_topicos(const std::vector<RegistroTopico>& registros, Internos mais = {}) {
  Internos internos{{"|SYSTEM", dados_system(15, "Hostile")}, {"|TOPIC", topico(registros)}};
  internos.insert(internos.end(), mais.begin(), mais.end());
  return arquivo_simples(internos);
}

// A text record that shows picture `numero`.
RegistroTopico mostra_figura(std::uint16_t numero) {
  Escrita c;
  // The size 4 counts the two 16-bit values after it. The second is the picture's number, so 1
  // shows bm1. ler_tudo reads only pictures that a topic shows, so a picture case needs this
  // record as well as its bm file.
  c.u8(0x86).u8(3).i32c(4).u16(0).u16(numero);
  return texto(c.b, {});
}

Bytes registros_sobrepostos() {
  // Every record claims the whole chain as its own.
  std::vector<RegistroTopico> r(3000, cabecalho("T"));
  // Each record gets a size of 105,000 bytes. Believing all of them would mean going over 3000 x
  // 105,000 bytes, or 315 MB, so the case expects a refusal.
  for (auto& x : r) x.bloco = 3000 * 35;
  return com_topicos(r);
}

Bytes bomba_de_frases() {
  // 20,000 codes, each naming a 65,000-byte phrase: 1.3 GB of text from 40 kB.
  RegistroTopico t = texto({0x82}, {});
  // The text that texto stored is thrown away, since the record must hold raw two-byte phrase
  // codes instead: 20,000 x 2 = 40,000 bytes.
  t.ld2.clear();
  for (int i = 0; i < 20000; ++i) t.ld2.insert(t.ld2.end(), {0x01, 0x01});
  // The declared size, 2,147,483,647, stays above the 1.3 billion bytes the codes stand for. The
  // declaration therefore cannot be what stops the expansion; the reader needs a limit of its own.
  t.expandido = 0x7FFFFFFF;
  return com_topicos({cabecalho("T"), t}, {{"|Phrases", frases({std::string(65000, 'a')})}});
}

Bytes folhas_em_laco() {
  // Two leaves naming each other, each with 250 keywords that all share 65,535 positions.
  std::vector<EntradaPalavra> entradas;
  // All the entries start at position 0 of |KWDATA, so its 262,140 bytes serve every keyword.
  // Copied out for each of the 500 keywords in the two leaves, they would take about 131 MB.
  for (int i = 0; i < 250; ++i) entradas.push_back({fmt::format("w{:03}", i), 0xFFFF, 0});
  // The second argument is the page that follows: page 0 goes to 1 and page 1 back to 0. In
  // completo, -1 ends the chain.
  const Arvore a{.paginas = {folha_palavras(entradas, 1), folha_palavras(entradas, 0)}};
  return com_topicos({cabecalho("T")},
                     {{"|KWBTREE", kwbtree(a)}, {"|KWDATA", Bytes(4 * 0xFFFF, 0)}});
}

Bytes entrada_alem_da_pagina() {
  // Pages of 16 bytes: the first entry's fields lie past its page, where 30,000 more entries
  // would follow.
  Bytes pagina = folha_palavras({{"abcdefg", 1, 0}}, -1, 30001);
  // Skipping the first 8 bytes of `e` drops its leaf header and keeps only the entry. The result
  // is one leaf whose declared count, 30,001, matches the first entry plus these 30,000.
  for (int i = 0; i < 30000; ++i) {
    const Bytes e = folha_palavras({{"abcdefg", 1, 0}}, -1);
    pagina.insert(pagina.end(), e.begin() + 8, e.end());
  }
  // A page of 16 bytes is filled by the 8-byte header and `abcdefg` with its final zero. The
  // entry's count and offset would start at byte 16, already outside, hence the expected `HLP
  // truncated`.
  Bytes arvore = kwbtree({.paginas = {pagina}, .tamanho_pagina = 16});
  return com_topicos({cabecalho("T")}, {{"|KWBTREE", arvore}, {"|KWDATA", Bytes(4, 0)}});
}

Bytes figura_enorme() {
  // Two bytes of run-length data, 127 times 0xFF, stand against 900 million declared pixels. The
  // refusal has to come from the declared sides, as the data itself is tiny.
  return com_topicos({cabecalho("T"), mostra_figura(1)},
                     {{"bm1", imagem({.empacotamento = 1,
                                      .bits = 1,
                                      .largura = 30000,
                                      .altura = 30000,
                                      .paleta = {{0, 0, 0}, {255, 255, 255}},
                                      .dados = {0x7F, 0xFF}})}});
}

Bytes figuras_alem_do_orcamento() {
  // 64 pictures of 4096 x 4096 pixels in 3 kB.
  Escrita c;
  Internos figuras;
  // The numbers differ because ler_tudo reads a repeated picture once. Each picture is 16,777,216
  // pixels and passes alone. Four fit the default budget and the fifth does not, which is why
  // casos() expects the message for bm5; a new default budget can move that number.
  for (std::uint16_t n = 1; n <= 64; ++n) {
    c.u8(0x86).u8(3).i32c(4).u16(0).u16(n);
    figuras.emplace_back(fmt::format("bm{}", n), imagem({.empacotamento = 1,
                                                         .bits = 1,
                                                         .largura = 4096,
                                                         .altura = 4096,
                                                         .paleta = {{0, 0, 0}, {255, 255, 255}},
                                                         .dados = {0x7F, 0xFF}}));
  }
  return com_topicos({cabecalho("T"), texto(c.b, {})}, figuras);
}

Bytes offsets_de_figura_de_32_bits() {
  // The picture's offset and packed size add up past 2^32, back inside the file in 32 bits.
  Bytes bm = imagem({.bits = 8,
                     .largura = 1,
                     .altura = 1,
                     .cores_usadas = 1,
                     .paleta = {{1, 2, 3}},
                     .dados = {0, 0, 0, 0},
                     .empacotado = 0x20});
  // Counted back from the end: four data bytes, one palette entry of four bytes, the four-byte
  // field before the palette, and this field itself. Changing `.dados` or the number of colours
  // here means changing this sum.
  const std::size_t o = bm.size() - 4 - 4 - 4 - 4;  // the data offset field
  const std::uint32_t falso = 0xFFFFFFF0;
  // Written low byte first. With the packed size, 0xFFFFFFF0 + 0x20 = 0x100000010, which 32 bits
  // would cut to 16, a place inside the file. The bounds check must therefore add in a wider type
  // or compare without adding.
  for (int k = 0; k < 4; ++k) bm[o + k] = static_cast<std::uint8_t>(falso >> (8 * k));
  return com_topicos({cabecalho("T"), mostra_figura(1)}, {{"bm1", bm}});
}

Bytes bomba_de_desempacotar() {
  // LZ77 whose copies repeat run-length codes of 127 bytes: 60 kB that unpack to 32 MB, for a
  // picture of one pixel.
  Bytes dados = {0x00, 0x7F, 0x01, 0x7F, 0x01, 0x7F, 0x01, 0x7F, 0x01};
  while (dados.size() < 60000) {
    dados.push_back(0xFF);
    // The pair 01 F0 copies 15 + 3 = 18 bytes from 2 bytes back, and the even distance keeps the
    // 7F 01 pairs in step. Each group of 17 bytes adds 8 x 18 = 144 bytes, or 72 runs, which the
    // second stage turns into 9,144 bytes.
    for (int i = 0; i < 8; ++i) dados.insert(dados.end(), {0x01, 0xF0});
  }
  return com_topicos({cabecalho("T"), mostra_figura(1)},
                     {{"bm1", imagem({.empacotamento = 3,
                                      .bits = 8,
                                      .largura = 1,
                                      .altura = 1,
                                      .cores_usadas = 2,
                                      .paleta = {{0, 0, 0}, {9, 9, 9}},
                                      .dados = dados})}});
}

Bytes figura_alem_do_registro() {
  // A picture command whose size runs far past its record ends the commands.
  Escrita c;
  // The size claims 1,073,741,823 bytes where only a few follow. The expected result is a file
  // read without a message, so the reader has to drop the rest of the commands, not fail.
  c.u8(0x86).u8(3).i32c(0x3FFFFFFF).u16(0).u16(1).u8(0x85);
  return com_topicos({cabecalho("T"), texto(c.b, {"a"})},
                     {{"bm1", imagem({.bits = 8,
                                      .largura = 1,
                                      .altura = 1,
                                      .cores_usadas = 1,
                                      .paleta = {{1, 2, 3}},
                                      .dados = {0, 0, 0, 0}})}});
}

struct Caso {
  const char* arquivo;
  // Called by the tests, not when the list is built, so a case costs memory only while it is in
  // use. It must give the same bytes on every call, because they are compared with the committed
  // file.
  std::function<Bytes()> montar;
  std::string mensagem;  // empty: read whole
};

// Built at the first call and kept until the program ends, so the reference stays valid. The check
// and the writer share it: a case added here also needs its reproducer written, or the check
// fails.
const std::vector<Caso>& casos() {
  static const std::vector<Caso> c = {
      {"topiclink-overlapping-records.hlp", registros_sobrepostos, "invalid TOPICLINK at 12"},
      {"phrase-expansion-bomb.hlp", bomba_de_frases, "help text too large"},
      {"kwbtree-leaf-loop-shared-positions.hlp", folhas_em_laco, ""},
      {"kwbtree-entry-past-page.hlp", entrada_alem_da_pagina, "HLP truncated"},
      {"picture-30000-square.hlp", figura_enorme, "bm1: picture too large"},
      {"pictures-past-budget.hlp", figuras_alem_do_orcamento, "bm5: picture too large"},
      {"picture-offsets-wrap-32-bits.hlp", offsets_de_figura_de_32_bits,
       "bm1: data outside the file"},
      {"picture-unpacking-bomb.hlp", bomba_de_desempacotar, ""},
      {"picture-size-past-record.hlp", figura_alem_do_registro, ""},
  };
  return c;
}

// The file read as the help opens it: the file, its keywords, every picture a topic shows.
std::string ler_tudo(const Bytes& bytes) {
  // The stages run in a fixed order and the first error is returned, so a bad keyword tree hides
  // any picture error. An expected message in casos() relies on this order.
  auto a = hlp::abrir(bytes);
  if (!a) return a.error();
  auto palavras = hlp::ler_palavras_chave(*a);
  if (!palavras) return palavras.error();
  // One budget serves the whole file. Created inside the loops, it would start full for each
  // picture and bm5 in figuras_alem_do_orcamento would be read.
  hlp::OrcamentoImagens orcamento;
  std::set<std::uint16_t> lidas;
  for (const auto& t : a->topicos) {
    for (const auto& p : t.paragrafos) {
      for (const auto& trecho : p.trechos) {
        const auto* f = std::get_if<hlp::TrechoImagem>(&trecho);
        // The insertion fails for a number already seen, so a picture shown many times is decoded
        // and charged to the budget once.
        if (f == nullptr || !lidas.insert(f->numero).second) continue;
        if (auto r = hlp::ler_imagem_indexada(*a, f->numero, orcamento); !r) return r.error();
      }
    }
  }
  return "";
}

TEST(HlpHostis, CadaCasoDaUmaMensagemOuUmResultado) {
  for (const auto& c : casos()) {
    const Bytes b = c.montar();
    EXPECT_EQ(ler_tudo(b), c.mensagem) << c.arquivo;
    // The committed reproducer is this very file.
    const std::string salvo = fixture::ler_texto(pasta_reprodutores() / c.arquivo);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both byte vectors, which can be
    // hundreds of kilobytes long.
    EXPECT_TRUE(Bytes(salvo.begin(), salvo.end()) == b) << c.arquivo << " differs from its builder";
  }
}

TEST(HlpHostis, LacoDeFolhasLeCadaPaginaUmaVez) {
  auto a = hlp::abrir(folhas_em_laco());
  ASSERT_TRUE(a) << a.error();
  auto palavras = hlp::ler_palavras_chave(*a);
  ASSERT_TRUE(palavras) << palavras.error();
  // Two leaves of 250 keywords. More than 500 would mean the loop was followed again; 250 would
  // mean equal names were merged, since both leaves hold w000 to w249.
  ASSERT_EQ(palavras->size(), 500U);
  EXPECT_EQ((*palavras)[499].posicoes.size(), 0xFFFFU);
}

// A file with something of every part: phrases, fonts, topics with every command, both maps,
// a two-level keyword tree and pictures of every packing and depth.
Bytes completo() {
  Escrita c;
  c.u8(0x80).u16(1).u8(0x81).u8(0xE3).u32(1).u8(0x89).u8(0xE2).u32(2).u8(0x83).u8(0x89);
  c.u8(0x8B).u8(0xC8).u16(2).u16(7).u8(0xEA).u16(1).u8(0);
  for (std::uint16_t n = 1; n <= 4; ++n) c.u8(0x86).u8(3).i32c(4).u16(0).u16(n);
  c.u8(0x87).u8(0x22).i32c(5).u16c(1).u16(0).u16(1).u8(9).u8(0x82).u8(0xFF);
  Escrita campos;
  campos.i16c(3).u16c(40).u16c(0x4000 | 80).u16c(1).u16c(120);
  RegistroTopico comprimido = texto(c.b, {});
  // These raw bytes mix letters, zeros and phrase codes, so `expandido` is set by hand: it can no
  // longer follow from what texto was given.
  comprimido.ld2 = {'a', 0x01, 0x03, 0, 0x02, 0x00, 'b', 0, 'c', 0, 0, 'd', 0, 'e', 0, 'f'};
  comprimido.expandido = 200;
  // topico fills this with the position of each record: 0, 2 and 4 are the headings, 1 and 3 the
  // texts. The maps and |KWDATA below use those positions, so `t` has to be built before
  // `internos`.
  std::vector<std::uint32_t> p;
  const Bytes t =
      topico({cabecalho("Contents (id=main)", -1, 1), comprimido, cabecalho("Ant", 0, 2),
              texto({0x82, 0x82}, {"x", "y"}, 0x0A7E,
                    Escrita().i16c(1).i16c(2).i16c(3).i16c(4).i16c(5).i16c(6).bytes(campos.b).b),
              cabecalho("Queen", 1, -1)},
             &p);
  // Shared by the four pictures. In bm3 the pair 03 30 copies 6 bytes from 4 back, giving 1 2 0 0
  // 1 2 and so on; bm4 unpacks to 04 03 84 1 2 3 0, then to 3 3 3 3 1 2 3 0.
  const std::vector<std::array<std::uint8_t, 3>> quatro = {
      {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  // The tree's root is page 1, which leads to leaf 2 and then leaf 0, giving 3 + 1 = 4 keywords.
  // Their offsets into |KWDATA count bytes: `queen` has 8, so its one position is entry 8 / 4 = 2,
  // the heading `Ant`.
  Internos internos{
      {"|SYSTEM", dados_system(15, "Complete \xE9")},
      {"|Phrases", frases({"the ", "ant ", "colony"})},
      {"|FONT",
       fonte({"Helv", "Tms Rmn"}, 10, {{1, 20, 2, 0, {0, 0, 0}}, {0, 16, 1, 1, {1, 2, 3}}})},
      {"|TOPIC", t},
      {"|CTXOMAP", ctxomap({{1, p[0]}, {2, p[2]}, {0x0A05, p[4]}})},
      {"|TOMAP", tomap({p[0], p[2], p[4]})},
      {"|KWBTREE",
       kwbtree({.paginas = {folha_palavras({{"queen", 1, 8}}, -1), indice(2),
                            folha_palavras({{"ant", 4, 0}, {"Antlion", 0, 0}, {"\xE9", 1, 4}}, 0)},
                .raiz = 1,
                .niveis = 2})},
      {"|KWDATA", tomap({p[0], p[0], p[2], p[0]})},
      {"bm1", imagem({.bits = 1,
                      .largura = 9,
                      .altura = 2,
                      .paleta = {quatro[1], quatro[2]},
                      .dados = {0xAA, 0x80, 0, 0, 0x55, 0x00, 0, 0}})},
      {"bm2", imagem({.empacotamento = 1,
                      .bits = 4,
                      .largura = 3,
                      .altura = 2,
                      .cores_usadas = 4,
                      .paleta = quatro,
                      .dados = {0x84, 0x12, 0x30, 0, 0, 0x02, 0x20}})},
      {"bm3", imagem({.empacotamento = 2,
                      .largura = 2,
                      .altura = 2,
                      .cores_usadas = 4,
                      .paleta = quatro,
                      .dados = {0x10, 1, 2, 0, 0, 0x03, 0x30}})},
      {"bm4", imagem({.empacotamento = 3,
                      .largura = 2,
                      .altura = 2,
                      .cores_usadas = 4,
                      .paleta = quatro,
                      .dados = {0x00, 0x04, 0x03, 0x84, 1, 2, 3, 0}})},
  };
  return arquivo_simples(internos);
}

TEST(HlpHostis, ArquivoCompletoLidoInteiro) {
  const Bytes b = completo();
  ASSERT_EQ(ler_tudo(b), "");
  // Used without a check because ler_tudo has just opened the same bytes.
  auto a = hlp::abrir(b);
  ASSERT_EQ(a->topicos.size(), 3U);
  EXPECT_EQ(a->topico_do_contexto(0x0A05), 2U);
  EXPECT_EQ(hlp::ler_palavras_chave(*a)->size(), 4U);
}

// The results are ignored: damaged input may give a message or a file, and the test fails only if
// the reader crashes or hangs. It relies on completo being readable to the end, or the damage
// would never reach the later parts.
TEST(HlpHostis, CadaPrefixoEBytesTrocados) {
  const Bytes b = completo();
  for (std::size_t n = 0; n < b.size(); ++n) (void)ler_tudo(Bytes(b.begin(), b.begin() + n));
  // The fixed seed repeats the same damage on each run with a given standard library, so a failure
  // can be reproduced.
  std::mt19937 gerador(4301);
  std::uniform_int_distribution<std::size_t> posicao(0, b.size() - 1);
  // Zero is left out because XOR with it would change nothing.
  std::uniform_int_distribution<int> byte(1, 255);
  for (int rodada = 0; rodada < 2000; ++rodada) {
    Bytes t = b;
    for (int k = 0; k < 3; ++k) t[posicao(gerador)] ^= static_cast<std::uint8_t>(byte(gerador));
    (void)ler_tudo(t);
  }
  // Steps one byte at a time, so fields are hit at any alignment. Writing `pos + 4 <= size` avoids
  // an unsigned subtraction that would wrap on a very short file.
  for (std::size_t pos = 0; pos + 4 <= b.size(); ++pos) {
    for (const std::uint32_t v : {0u, 0x7FFFu, 0xFFFFu, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
      Bytes t = b;
      // Low byte first, so one value also tests narrower fields: 0x7FFF writes FF 7F 00 00, the
      // largest signed 16-bit number followed by a zero.
      for (int k = 0; k < 4; ++k) t[pos + k] = static_cast<std::uint8_t>(v >> (8 * k));
      (void)ler_tudo(t);
    }
  }
}

// The prefix keeps this out of normal runs, which matters because it overwrites committed files.
// After a rewrite the byte comparison agrees by construction, so only the messages in casos()
// still judge the builders.
TEST(HlpHostis, DISABLED_Escrever) {
  for (const auto& c : casos()) fixture::gravar(pasta_reprodutores() / c.arquivo, c.montar());
}

}  // namespace
