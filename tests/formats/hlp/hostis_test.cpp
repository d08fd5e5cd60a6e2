// Hostile help files: each would cost work or memory far beyond its size if the reader trusted
// it. Every case is built here, committed as a reproducer of the `hlp` fuzz target
// (tests/fuzz/reproducers/hlp/<name>), and read whole as the help opens a file: a message or a
// result. After a change to a builder, rewrite the reproducers with
//   test_formats --gtest_also_run_disabled_tests --gtest_filter=HlpHostis.DISABLED_Escrever

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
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

std::filesystem::path pasta_reprodutores() {
  return fixture::pasta_testes() / "fuzz" / "reproducers" / "hlp";
}

Bytes com_topicos(const std::vector<RegistroTopico>& registros, Internos mais = {}) {
  Internos internos{{"|SYSTEM", dados_system(15, "Hostile")}, {"|TOPIC", topico(registros)}};
  internos.insert(internos.end(), mais.begin(), mais.end());
  return arquivo_simples(internos);
}

// A text record that shows picture `numero`.
RegistroTopico mostra_figura(std::uint16_t numero) {
  Escrita c;
  c.u8(0x86).u8(3).i32c(4).u16(0).u16(numero);
  return texto(c.b, {});
}

Bytes registros_sobrepostos() {
  // Every record claims the whole chain as its own.
  std::vector<RegistroTopico> r(3000, cabecalho("T"));
  for (auto& x : r) x.bloco = 3000 * 35;
  return com_topicos(r);
}

Bytes bomba_de_frases() {
  // 20,000 codes, each naming a 65,000-byte phrase: 1.3 GB of text from 40 kB.
  RegistroTopico t = texto({0x82}, {});
  t.ld2.clear();
  for (int i = 0; i < 20000; ++i) t.ld2.insert(t.ld2.end(), {0x01, 0x01});
  t.expandido = 0x7FFFFFFF;
  return com_topicos({cabecalho("T"), t}, {{"|Phrases", frases({std::string(65000, 'a')})}});
}

Bytes folhas_em_laco() {
  // Two leaves naming each other, each with 250 keywords that all share 65,535 positions.
  std::vector<EntradaPalavra> entradas;
  for (int i = 0; i < 250; ++i) entradas.push_back({fmt::format("w{:03}", i), 0xFFFF, 0});
  const Arvore a{.paginas = {folha_palavras(entradas, 1), folha_palavras(entradas, 0)}};
  return com_topicos({cabecalho("T")},
                     {{"|KWBTREE", kwbtree(a)}, {"|KWDATA", Bytes(4 * 0xFFFF, 0)}});
}

Bytes entrada_alem_da_pagina() {
  // Pages of 16 bytes: the first entry's fields lie past its page, where 30,000 more entries
  // would follow.
  Bytes pagina = folha_palavras({{"abcdefg", 1, 0}}, -1, 30001);
  for (int i = 0; i < 30000; ++i) {
    const Bytes e = folha_palavras({{"abcdefg", 1, 0}}, -1);
    pagina.insert(pagina.end(), e.begin() + 8, e.end());
  }
  Bytes arvore = kwbtree({.paginas = {pagina}, .tamanho_pagina = 16});
  return com_topicos({cabecalho("T")}, {{"|KWBTREE", arvore}, {"|KWDATA", Bytes(4, 0)}});
}

Bytes figura_enorme() {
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
  const std::size_t o = bm.size() - 4 - 4 - 4 - 4;  // the data offset field
  const std::uint32_t falso = 0xFFFFFFF0;
  for (int k = 0; k < 4; ++k) bm[o + k] = static_cast<std::uint8_t>(falso >> (8 * k));
  return com_topicos({cabecalho("T"), mostra_figura(1)}, {{"bm1", bm}});
}

Bytes bomba_de_desempacotar() {
  // LZ77 whose copies repeat run-length codes of 127 bytes: 60 kB that unpack to 32 MB, for a
  // picture of one pixel.
  Bytes dados = {0x00, 0x7F, 0x01, 0x7F, 0x01, 0x7F, 0x01, 0x7F, 0x01};
  while (dados.size() < 60000) {
    dados.push_back(0xFF);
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
  std::function<Bytes()> montar;
  std::string mensagem;  // empty: read whole
};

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
  auto a = hlp::abrir(bytes);
  if (!a) return a.error();
  auto palavras = hlp::ler_palavras_chave(*a);
  if (!palavras) return palavras.error();
  hlp::OrcamentoImagens orcamento;
  std::set<std::uint16_t> lidas;
  for (const auto& t : a->topicos) {
    for (const auto& p : t.paragrafos) {
      for (const auto& trecho : p.trechos) {
        const auto* f = std::get_if<hlp::TrechoImagem>(&trecho);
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
    EXPECT_TRUE(Bytes(salvo.begin(), salvo.end()) == b) << c.arquivo << " differs from its builder";
  }
}

TEST(HlpHostis, LacoDeFolhasLeCadaPaginaUmaVez) {
  auto a = hlp::abrir(folhas_em_laco());
  ASSERT_TRUE(a) << a.error();
  auto palavras = hlp::ler_palavras_chave(*a);
  ASSERT_TRUE(palavras) << palavras.error();
  ASSERT_EQ(palavras->size(), 500U);
  EXPECT_EQ((*palavras)[499].posicoes.size(), 0xFFFFU);
}

TEST(HlpHostis, DISABLED_Escrever) {
  for (const auto& c : casos()) fixture::gravar(pasta_reprodutores() / c.arquivo, c.montar());
}

}  // namespace
