// Help files written by the fixture writer, read back by the help reader.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixture/ajuda.hpp"
#include "formats/bytes.hpp"
#include "formats/hlp/modelo.hpp"

namespace hlp = engine::formats::hlp;
using engine::Bytes;
using fixture::ArquivoInternoHlp;
using fixture::OpcoesHlp;

namespace {

// Copies byte for byte: a char such as \xE9 becomes 0xE9 even where char is signed, and no
// terminator is added.
Bytes bytes_de(std::string_view s) {
  return {s.begin(), s.end()};
}

// Stores the bytes first and then reads the directory from the stored copy. On failure it records
// the error and returns a file with an empty directory, so the caller's own checks still run.
hlp::ArquivoHlp abrir(const Bytes& arquivo) {
  hlp::ArquivoHlp a;
  a.dados = arquivo;
  auto d = hlp::ler_conteiner(a.dados);
  EXPECT_TRUE(d.has_value()) << d.error();
  if (d) a.diretorio = *d;
  return a;
}

// The smallest file the title tests need: a container whose only internal file is |SYSTEM.
Bytes com_system(const fixture::SystemHlp& system) {
  return fixture::escrever_hlp({{"|SYSTEM", fixture::hlp_system(system)}});
}

TEST(AjudaFixture, TituloLidoComoFoiEscrito) {
  struct Caso {
    std::string titulo;
    std::uint16_t menor;
    bool terminar;
  };
  // Covers an empty title and titles written without their final NUL, where the end of the data
  // has to end the text.
  for (const Caso& c : std::vector<Caso>{{"Myrkol Help", fixture::kMenorHc30, true},
                                         {"Ajuda da colônia é", 16, true},
                                         {"", 0, true},
                                         {"", fixture::kMenorHc30, false},
                                         {"sem fim", fixture::kMenorHc30, false}}) {
    const auto t = hlp::ler_titulo(
        com_system({.menor = c.menor, .titulo = c.titulo, .terminar_titulo = c.terminar}));
    ASSERT_TRUE(t.has_value()) << c.titulo << ": " << t.error();
    EXPECT_EQ(*t, c.titulo);
  }
}

TEST(AjudaFixture, TituloIgnoraOQueVemDepoisDoNulo) {
  auto system = fixture::hlp_system({.titulo = "Ants"});
  // These bytes follow the title's own NUL and contain another one, so the reader must stop at the
  // first.
  system.insert(system.end(), {'X', 'Y', 0, 1, 2});
  const auto t = hlp::ler_titulo(fixture::escrever_hlp({{"|SYSTEM", system}}));
  ASSERT_TRUE(t.has_value()) << t.error();
  EXPECT_EQ(*t, "Ants");
}

TEST(AjudaFixture, VersoesDoHc31Recusadas) {
  // 17 is the first value past 16, which the title test above accepts, so the two tests together
  // fix the limit.
  for (std::uint16_t menor : {std::uint16_t{17}, fixture::kMenorHc31, std::uint16_t{33}}) {
    const auto t = hlp::ler_titulo(com_system({.menor = menor, .titulo = "Novo"}));
    ASSERT_FALSE(t.has_value()) << menor;
    // The whole message is compared, so rewording it in the reader means changing it here too.
    EXPECT_EQ(t.error(),
              fmt::format("WinHelp 3.1 help (|SYSTEM minor {}) not supported; only HC30", menor));
  }
}

// Internal files of several sizes, |SYSTEM among them, so that it lands in a later leaf.
std::vector<ArquivoInternoHlp> muitos_arquivos() {
  std::vector<ArquivoInternoHlp> v;
  for (int i = 0; i < 12; ++i) {
    Bytes dados;
    // Sizes run 1, 4, 7 up to 34 bytes. The largest value is 11 * 17 + 33 = 220, so nothing wraps
    // and the contents differ from file to file.
    for (int j = 0; j < 3 * i + 1; ++j) dados.push_back(static_cast<std::uint8_t>(i * 17 + j));
    v.push_back({fmt::format("|bm{}", i), dados, static_cast<std::size_t>(i % 3) * 5});
  }
  // The names are not added in byte order: |SYSTEM sorts before |bm0, and NOBAR before every name
  // that starts with a bar.
  v.push_back({"|SYSTEM", fixture::hlp_system({.titulo = "Folhas"})});
  v.push_back({"|TOPIC", bytes_de("topic data")});
  v.push_back({"NOBAR", bytes_de("sem barra")});
  return v;
}

TEST(AjudaFixture, DiretorioDeUmEDoisNiveis) {
  struct Caso {
    const char* nome;
    OpcoesHlp opcoes;
  };
  // There are 15 entries. Four to a leaf makes four leaves, which with one level can only be
  // reached by following the chain; two to a leaf makes eight. Whatever the shape, the reader must
  // return the same files.
  const std::vector<Caso> casos{
      {"uma folha", {}},
      {"folhas encadeadas sem indice", {.entradas_por_folha = 4, .niveis = 1}},
      {"indice sobre folhas", {.entradas_por_folha = 4}},
      {"indice sobre folhas invertidas", {.entradas_por_folha = 2, .folhas_invertidas = true}},
      {"folhas cheias pela pagina", {.tamanho_pagina = 64}},
      {"indice sobre uma folha", {.niveis = 2}},
  };
  const auto arquivos = muitos_arquivos();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto bytes = fixture::escrever_hlp(arquivos, c.opcoes);
    const auto diretorio = hlp::ler_conteiner(bytes);
    ASSERT_TRUE(diretorio.has_value()) << diretorio.error();
    // The count catches lost or repeated entries, which looking up each name would not show by
    // itself.
    EXPECT_EQ(diretorio->size(), arquivos.size());
    for (const auto& a : arquivos) {
      const auto dados = hlp::ArquivoHlp::arquivo_interno(bytes, *diretorio, a.nome);
      ASSERT_TRUE(dados.has_value()) << a.nome << ": " << dados.error();
      EXPECT_EQ(Bytes(dados->begin(), dados->end()), a.dados) << a.nome;
    }
    const auto titulo = hlp::ler_titulo(bytes);
    ASSERT_TRUE(titulo.has_value()) << titulo.error();
    EXPECT_EQ(*titulo, "Folhas");
  }
}

TEST(AjudaFixture, PaginaPequenaDaVariasFolhasEDoisNiveis) {
  // The shape the split cases above rely on: 15 entries of 9..12 bytes cannot share a 64-byte
  // page, so the directory needs several leaves and, by default, an index page as its root.
  const auto bytes = fixture::escrever_hlp(muitos_arquivos(), {.tamanho_pagina = 64});
  // Byte 4 of the file holds the directory's offset. There a 9-byte file header comes first, then
  // a 38-byte tree header, so the tree's fields start at d + 9 and its pages at d + 47.
  const auto d = static_cast<std::size_t>(*engine::formats::u32le(bytes, 4));
  const auto u16 = [&](std::size_t pos) { return *engine::formats::u16le(bytes, pos); };
  EXPECT_EQ(u16(d + 9), 0x293B);
  EXPECT_EQ(u16(d + 13), 64);
  EXPECT_EQ(u16(d + 41), 2);  // levels
  const std::size_t raiz = u16(d + 35);
  EXPECT_GT(raiz, 0u);                        // the index page follows the leaves
  EXPECT_EQ(u16(d + 39), raiz + 1);           // total pages
  EXPECT_EQ(u16(d + 47 + raiz * 64 + 4), 0);  // first child: leaf 0
}

TEST(AjudaFixture, FrasesLidasComoForamEscritas) {
  // The empty phrase has to survive as an entry of its own, or the phrases after it would change
  // number. The last one carries bytes outside plain ASCII.
  const std::vector<std::string> frases{"the ", "ant", "", "colony\xE9\x01"};
  const auto a = abrir(fixture::escrever_hlp(
      {{"|SYSTEM", fixture::hlp_system({})}, {"|Phrases", fixture::hlp_frases(frases)}}));
  const auto t = hlp::ler_frases(a);
  ASSERT_TRUE(t.has_value()) << t.error();
  ASSERT_EQ(t->size(), frases.size());
  for (std::size_t i = 0; i < frases.size(); ++i) EXPECT_EQ((*t)[i], bytes_de(frases[i])) << i;
}

TEST(AjudaFixture, FrasesComoNoExemplo) {
  // Three-byte phrases give the stored offsets 6, 9 and 12.
  const std::vector<std::string> frases{"abc", "def"};
  // Two phrases need three 2-byte offsets, so the text starts 6 bytes from the start of the offset
  // table. The last offset, 12, marks the end of the second phrase.
  const Bytes esperado{2, 0, 0x00, 0x01, 6, 0, 9, 0, 12, 0, 'a', 'b', 'c', 'd', 'e', 'f'};
  EXPECT_EQ(fixture::hlp_frases(frases), esperado);
}

TEST(AjudaFixture, SemFrasesNemFontesAsTabelasFicamVazias) {
  // The first pass has no |Phrases file at all and the second has one phrase; neither has |FONT. A
  // missing table must read as empty, not as an error.
  for (const auto& frases : {std::vector<std::string>{}, std::vector<std::string>{"x"}}) {
    std::vector<ArquivoInternoHlp> arquivos{{"|SYSTEM", fixture::hlp_system({})}};
    if (!frases.empty()) arquivos.push_back({"|Phrases", fixture::hlp_frases(frases)});
    const auto a = abrir(fixture::escrever_hlp(arquivos));
    const auto f = hlp::ler_frases(a);
    ASSERT_TRUE(f.has_value()) << f.error();
    EXPECT_EQ(f->size(), frases.size());
    const auto fontes = hlp::ler_fontes(a);
    ASSERT_TRUE(fontes.has_value()) << fontes.error();
    EXPECT_TRUE(fontes->empty());
  }
}

TEST(AjudaFixture, FontesLidasComoForamEscritas) {
  // The face name record comes in two widths, and the reader has to work out which one the file
  // uses.
  for (std::uint16_t largura : {std::uint16_t{20}, std::uint16_t{32}}) {
    SCOPED_TRACE(largura);
    const std::string cheio(largura, 'W');  // fills its record: no NUL
    // The second descriptor sets extra attribute bits, 0xF8, which must not show in the result.
    // Face 3 is past the three names 0..2, so that font keeps its size but gets an empty name.
    const fixture::FontesHlp fontes{
        .faces = {"Helv", "Tms Rmn", cheio},
        .descritores = {{.atributos = fixture::kNegrito, .meios_pontos = 20, .familia = 2},
                        {.atributos = fixture::kItalico | fixture::kSublinhado | 0xF8,
                         .meios_pontos = 16,
                         .familia = 1,
                         .face = 1,
                         .cor = {0x80, 0, 0xFF}},
                        {.meios_pontos = 24, .face = 2, .cor = {1, 2, 3}},
                        {.meios_pontos = 12, .face = 3}},  // past the face table
        .largura_face = largura};
    const auto a = abrir(fixture::escrever_hlp(
        {{"|FONT", fixture::hlp_fontes(fontes)}, {"|SYSTEM", fixture::hlp_system({})}}));
    const auto lidas = hlp::ler_fontes(a);
    ASSERT_TRUE(lidas.has_value()) << lidas.error();
    // Fields left out here keep their defaults, so the comparison also fails if the reader sets a
    // style or colour that was not written.
    const std::vector<hlp::FonteHlp> esperadas{
        {.nome = "Helv", .negrito = true, .meios_pontos = 20, .familia = 2},
        {.nome = "Tms Rmn",
         .italico = true,
         .sublinhado = true,
         .meios_pontos = 16,
         .familia = 1,
         .cor = {0x80, 0, 0xFF}},
        {.nome = cheio, .meios_pontos = 24, .cor = {1, 2, 3}},
        {.nome = "", .meios_pontos = 12},
    };
    EXPECT_EQ(*lidas, esperadas);
  }
}

}  // namespace
