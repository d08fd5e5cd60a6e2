/*
 * Builds small help files in memory from named internal files, opens them, and compares the
 * resulting lookups or the exact error text. Base supplies a valid |SYSTEM and |TOPIC, to which
 * the tests of hlp::abrir add the maps they study. The keyword tests leave |TOPIC out and go
 * through palavras, which pairs a |KWBTREE with |KWDATA and returns plain copies. Expected
 * positions come from the writer itself, so they follow the layout of the records instead of being
 * fixed numbers.
 */
#include "formats/hlp/modelo.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/hlp/escrita_hlp.hpp"

namespace {

using namespace teste_hlp;

// Three topics, their positions kept.
struct Base {
  // One position per record, not per topic: the constructor writes header, text, header, text,
  // header, so the three headers are at indexes 0, 2 and 4. Adding or moving a record there means
  // changing a(), b() and c() too.
  std::vector<std::uint32_t> posicoes;
  Bytes topico_bytes;
  Base() {
    Escrita fim;
    fim.u8(0x82);
    topico_bytes = topico({cabecalho("A"), texto(fim.b, {"a"}), cabecalho("B"),
                           texto(fim.b, std::vector<std::string>(40, "long text")), cabecalho("C")},
                          &posicoes);
  }
  std::uint32_t a() const { return posicoes[0]; }
  std::uint32_t b() const { return posicoes[2]; }
  std::uint32_t c() const { return posicoes[4]; }
  // Appends the extra files after the two required ones, so a test names just what it varies.
  Internos internos(Internos mais) const {
    Internos r{{"|SYSTEM", dados_system(15, "Help \xE9")}, {"|TOPIC", topico_bytes}};
    r.insert(r.end(), mais.begin(), mais.end());
    return r;
  }
};

TEST(HlpModelo, AbrirLeTudoNaOrdem) {
  const Base base;
  auto a = hlp::abrir(arquivo_simples(
      base.internos({{"|CTXOMAP", ctxomap({{1, base.a()}, {0x0A05, base.b()}, {1, base.c()}})},
                     {"|TOMAP", tomap({base.c(), base.a(), base.b() + 30})},
                     {"|FONT", fonte({"Helv"}, 8, {{1, 20, 2, 0, {0, 0, 255}}})}})));
  ASSERT_TRUE(a) << a.error();
  EXPECT_EQ(a->titulo, "Help \xC3\xA9");
  ASSERT_EQ(a->fontes.size(), 1U);
  EXPECT_EQ(a->fontes[0].nome, "Helv");
  ASSERT_EQ(a->topicos.size(), 3U);
  // Three entries give two keys because context 1 appears twice.
  EXPECT_EQ(a->mapa_contextos.size(), 2U);
  EXPECT_EQ(a->topico_do_contexto(1), 2U);  // the later entry of a repeated context wins
  EXPECT_EQ(a->topico_do_contexto(0x0A05), 1U);
  EXPECT_EQ(a->topico_do_contexto(2), std::nullopt);
  // A topic number indexes |TOMAP, and the position found there is then resolved to a topic.
  // Number 0 holds c(), hence topic 2, although C was written last.
  EXPECT_EQ(a->topico_do_numero(0), 2U);
  EXPECT_EQ(a->topico_do_numero(1), 0U);
  // b() + 30 is no topic's start; it lies between the starts of B and C, so the nearest start at
  // or before it gives topic 1.
  EXPECT_EQ(a->topico_do_numero(2), 1U);  // a position inside topic B's text
  EXPECT_EQ(a->topico_do_numero(3), std::nullopt);
  EXPECT_EQ(a->topico_da_posicao(base.a() - 1), std::nullopt);
  // There is no upper bound: a position past the last start belongs to the last topic, while one
  // before the first start has none.
  EXPECT_EQ(a->topico_da_posicao(0xFFFFFFFF), 2U);
}

TEST(HlpModelo, MapasAusentesOuCurtos) {
  const Base base;
  auto sem = hlp::abrir(arquivo_simples(base.internos({})));
  ASSERT_TRUE(sem) << sem.error();
  // A missing map is not an error; it stays empty and its lookups find nothing.
  EXPECT_TRUE(sem->mapa_contextos.empty());
  EXPECT_TRUE(sem->mapa_topicos.empty());
  EXPECT_EQ(sem->topico_do_numero(0), std::nullopt);

  // A |TOMAP of 10 bytes holds two positions.
  Bytes dez = tomap({base.a(), base.b()});
  dez.push_back(1);
  dez.push_back(2);
  auto com_sobra = hlp::abrir(arquivo_simples(base.internos({{"|TOMAP", dez}})));
  ASSERT_TRUE(com_sobra) << com_sobra.error();
  EXPECT_EQ(com_sobra->mapa_topicos, (std::vector<std::uint32_t>{base.a(), base.b()}));

  const std::vector<std::pair<Bytes, std::string>> casos = {
      {ctxomap({{1, base.a()}, {2, base.b()}}, 3), "HLP truncated"},
      {{0x01}, "HLP truncated"},
      {ctxomap({}), ""},
  };
  // An empty message means the file must open, as with a |CTXOMAP that has no entries.
  for (const auto& [dados, mensagem] : casos) {
    auto a = hlp::abrir(arquivo_simples(base.internos({{"|CTXOMAP", dados}})));
    EXPECT_EQ(a ? std::string() : a.error(), mensagem);
  }
}

// Files with several faults show which is met first. A bad |TOPIC is outranked by a missing or
// unsupported |SYSTEM and by a cut |Phrases, yet it is reported ahead of the one-byte |CTXOMAP, so
// topics are read before that map.
TEST(HlpModelo, PrimeiroErroNaOrdemDaLeitura) {
  Escrita ruim;
  ruim.u8(0x85);
  const Bytes topico_ruim = topico({cabecalho("T"), texto(ruim.b, {})});
  const struct {
    Internos internos;
    std::string mensagem;
  } casos[] = {
      {{{"|TOPIC", topico_ruim}}, "internal file |SYSTEM does not exist"},
      {{{"|SYSTEM", dados_system(21, "T")}, {"|TOPIC", topico_ruim}},
       "WinHelp 3.1 help (|SYSTEM minor 21) not supported; only HC30"},
      {{{"|SYSTEM", dados_system(15, "T")}, {"|Phrases", {2, 0, 0}}, {"|TOPIC", topico_ruim}},
       "HLP truncated"},
      {{{"|SYSTEM", dados_system(15, "T")}, {"|CTXOMAP", {5}}, {"|TOPIC", topico_ruim}},
       "topic T: unknown formatting command 0x85"},
      {{{"|SYSTEM", dados_system(15, "T")}}, "internal file |TOPIC does not exist"},
  };
  for (const auto& c : casos) EXPECT_EQ(erro(hlp::abrir(arquivo_simples(c.internos))), c.mensagem);
}

TEST(HlpModelo, IndiceDePosicoes) {
  std::vector<hlp::TopicoHlp> t(3);
  t[0].posicao = 12;
  t[1].posicao = 50;
  t[2].posicao = 50;
  const auto indice = hlp::ArquivoHlp::indexar_posicoes(t);
  EXPECT_EQ(indice.size(), 2U);
  EXPECT_EQ(indice.at(50), 2U);  // the later of equal positions
  // Filled by hand, without abrir, so the index must be set along with the topics it was made
  // from. Position 49 falls between 12 and 50 and gives topic 0; 11 precedes both and gives none.
  hlp::ArquivoHlp a;
  a.topicos = t;
  a.indice_posicoes = indice;
  EXPECT_EQ(a.topico_da_posicao(50), 2U);
  EXPECT_EQ(a.topico_da_posicao(49), 0U);
  EXPECT_EQ(a.topico_da_posicao(11), std::nullopt);
  EXPECT_EQ(hlp::ArquivoHlp().topico_da_posicao(0), std::nullopt);
}

// ---- Keywords ----

Bytes kwdata() {
  return tomap({100, 200, 300, 400});
}

using Pares = std::vector<std::pair<std::string, std::vector<std::uint32_t>>>;

// The keywords with their positions copied while the file they view is still there.
Resultado<Pares> palavras(const Bytes& arvore, std::optional<Bytes> dados = kwdata()) {
  // There is no |TOPIC here, which abrir would refuse, so the file is made with arquivo_de.
  // Passing nullopt for dados leaves |KWDATA out altogether, which differs from an empty one.
  Internos internos{{"|SYSTEM", dados_system(15, "T")}, {"|KWBTREE", arvore}};
  if (dados) internos.emplace_back("|KWDATA", *dados);
  const hlp::ArquivoHlp a = arquivo_de(arquivo_simples(internos));
  auto lidas = hlp::ler_palavras_chave(a);
  if (!lidas) return std::unexpected(lidas.error());
  Pares r;
  for (const auto& p : *lidas) r.emplace_back(p.palavra, p.posicoes.copia());
  return r;
}

TEST(HlpPalavras, UmNivelEDoisNiveis) {
  // Each leaf entry gives a word, a count and a byte offset into |KWDATA, whose positions take 4
  // bytes each. Antlion has count 1 at offset 12, the fourth position, 400; ant has count 3 at
  // offset 0, giving 100, 200, 300. A count of 0 keeps the word with no positions.
  const Pares esperado = {{"ant", {100, 200, 300}},
                          {"Antlion", {400}},
                          {"caf\xC3\xA9", {200}},
                          {"none", {}},
                          {"queen", {100, 200, 300}}};
  // One level: the root is the first leaf, its next page the second.
  Arvore um{.paginas = {folha_palavras({{"ant", 3, 0}, {"Antlion", 1, 12}}, 1),
                        folha_palavras({{"caf\xE9", 1, 4}, {"none", 0, 0}, {"queen", 3, 0}}, -1)}};
  auto r = palavras(kwbtree(um));
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, esperado);
  // Two levels: only the root's first child is followed, then the chain; stored out of order.
  Arvore dois{.paginas = {folha_palavras({{"caf\xE9", 1, 4}, {"none", 0, 0}, {"queen", 3, 0}}, -1),
                          indice(2), folha_palavras({{"ant", 3, 0}, {"Antlion", 1, 12}}, 0)},
              .raiz = 1,
              .niveis = 2};
  // The walk starts at page 1, goes down to page 2 and follows its next link to page 0, so the
  // words come out in chain order, not storage order.
  auto r2 = palavras(kwbtree(dois));
  ASSERT_TRUE(r2) << r2.error();
  EXPECT_EQ(*r2, esperado);
}

TEST(HlpPalavras, SemArvoreOuSemDadosNaoHaPalavras) {
  const Bytes arvore = kwbtree({.paginas = {folha_palavras({{"ant", 1, 0}}, -1)}});
  // Either file missing gives a successful empty list; value() would throw if it were an error.
  EXPECT_TRUE(palavras(arvore, std::nullopt).value().empty());
  const hlp::ArquivoHlp a = arquivo_de(arquivo_simples({{"|SYSTEM", {}}, {"|KWDATA", kwdata()}}));
  EXPECT_TRUE(hlp::ler_palavras_chave(a).value().empty());
}

TEST(HlpPalavras, CadeiaEmLacoParaNaFolhaJaLida) {
  // Page 0 leads to 1 and 1 back to 0. The repeated page ends the walk without an error, and each
  // word appears once.
  Arvore laco{.paginas = {folha_palavras({{"a", 1, 0}}, 1), folha_palavras({{"b", 1, 4}}, 0)}};
  auto r = palavras(kwbtree(laco));
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, (Pares{{"a", {100}}, {"b", {200}}}));
}

TEST(HlpPalavras, Erros) {
  Bytes magia = kwbtree({.paginas = {folha_palavras({}, -1)}});
  // One flipped bit spoils the signature but keeps the length, which separates an invalid tree
  // from a truncated one.
  magia[0] ^= 1;
  Bytes curta = kwbtree({.paginas = {folha_palavras({}, -1)}});
  curta.resize(33);
  // The entry's word runs past its page into the next one, which holds a NUL.
  Arvore passa{.paginas = {folha_palavras({{"abcdefgh", 1, 0}}, -1), Bytes(8, 0)},
               .tamanho_pagina = 12};
  Bytes sem_campos = kwbtree({.paginas = {folha_palavras({{"ab", 1, 0}}, -1)}});
  sem_campos.resize(sem_campos.size() - 3);
  struct Caso {
    Bytes arvore;
    std::string mensagem;
  };
  // The last cases probe the 16 bytes of |KWDATA. Two positions at offset 12 would need 20 bytes
  // and fail, while one ends exactly at 16 and is accepted. Offset 0xFFFFFFFF plus 4 would wrap to
  // 3 in 32 bits, so it checks that the bound survives overflow.
  const std::vector<Caso> casos = {
      {Bytes{0x3B}, "HLP truncated"},
      {magia, "invalid |KWBTREE"},
      {curta, "HLP truncated"},
      {kwbtree({.paginas = {folha_palavras({}, -1)}, .raiz = 5}), "HLP truncated"},
      {kwbtree({.paginas = {indice(7)}, .niveis = 2}), "HLP truncated"},
      {kwbtree({.paginas = {folha_palavras({{"x", 1, 0}}, -1, 2)}}),
       "unterminated word in |KWBTREE"},
      {kwbtree(passa), "unterminated word in |KWBTREE"},
      {sem_campos, "HLP truncated"},
      {kwbtree({.paginas = {folha_palavras({{"x", 2, 12}}, -1)}}), "HLP truncated"},
      {kwbtree({.paginas = {folha_palavras({{"x", 1, 0xFFFFFFFF}}, -1)}}), "HLP truncated"},
      {kwbtree({.paginas = {folha_palavras({{"x", 1, 12}}, -1)}}), ""},
  };
  for (const auto& c : casos) {
    auto r = palavras(c.arvore);
    EXPECT_EQ(r ? std::string() : r.error(), c.mensagem) << c.mensagem;
  }
}

}  // namespace
