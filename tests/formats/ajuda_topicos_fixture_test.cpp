// The help writer's topics, maps, keywords and pictures, checked on their bytes as the help file
// format lays them out, and the synthetic installation's help file.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fixture/ajuda.hpp"
#include "fixture/menu.hpp"
#include "formats/hlp/modelo.hpp"

namespace {

using engine::Bytes;
namespace fx = fixture;

std::uint32_t u32_em(std::span<const std::uint8_t> b, std::size_t p) {
  return b[p] | (b[p + 1] << 8) | (b[p + 2] << 16) | (static_cast<std::uint32_t>(b[p + 3]) << 24);
}
std::uint16_t u16_em(std::span<const std::uint8_t> b, std::size_t p) {
  return static_cast<std::uint16_t>(b[p] | (b[p + 1] << 8));
}
Bytes pedaco(std::span<const std::uint8_t> b, std::size_t p, std::size_t n) {
  return Bytes(b.begin() + static_cast<std::ptrdiff_t>(p),
               b.begin() + static_cast<std::ptrdiff_t>(p + n));
}

TEST(AjudaTopicosFixture, ValoresComprimidos) {
  struct Caso {
    Bytes esperado;
    Bytes escrito;
  };
  const auto u16 = [](std::uint16_t v, bool longo = false) {
    Bytes b;
    fx::poe_u16_comprimido(b, v, longo);
    return b;
  };
  const auto i16 = [](std::int16_t v) {
    Bytes b;
    fx::poe_i16_comprimido(b, v);
    return b;
  };
  const auto u32 = [](std::uint32_t v) {
    Bytes b;
    fx::poe_u32_comprimido(b, v);
    return b;
  };
  const auto i32 = [](std::int32_t v, bool longo = false) {
    Bytes b;
    fx::poe_i32_comprimido(b, v, longo);
    return b;
  };
  const std::vector<Caso> casos{
      {{0xFE}, u16(0x7F)},
      {{0x01, 0x01}, u16(0x80)},
      {{0x0B, 0x00}, u16(5, true)},
      {{0x00}, i16(-0x40)},
      {{0xFE}, i16(0x3F)},
      {{0x81, 0x80}, i16(0x40)},
      {{0xFE, 0xFF}, u32(0x7FFF)},
      {{0x01, 0x00, 0x01, 0x00}, u32(0x8000)},
      {{0x02, 0x80}, i32(1)},  // 0x4001 - 0x4000
      {{0x00, 0x00}, i32(-0x4000)},
      {{0xFF, 0x7F, 0xFF, 0x7F}, i32(-0x4001)},
      {{0x03, 0x00, 0x00, 0x80}, i32(1, true)},
  };
  for (std::size_t i = 0; i < casos.size(); ++i)
    EXPECT_EQ(casos[i].escrito, casos[i].esperado) << i;
}

TEST(AjudaTopicosFixture, FrasesComprimidas) {
  std::vector<std::string> frases(131);
  for (std::size_t i = 0; i < frases.size(); ++i) frases[i] = "p" + std::to_string(i) + "#";
  frases[2] = "cc";
  frases[3] = "ccc";
  frases[130] = "zz";
  // Phrase 2 and the space after it; phrase 130 without one; the longest phrase wins.
  EXPECT_EQ(fx::comprimir_frases("cc x", frases), (Bytes{0x01, 0x05, 'x'}));
  EXPECT_EQ(fx::comprimir_frases("zzq", frases), (Bytes{0x02, 0x04, 'q'}));
  EXPECT_EQ(fx::comprimir_frases("cccc", frases), (Bytes{0x01, 0x06, 'c'}));
  EXPECT_EQ(fx::comprimir_frases("a", {}), (Bytes{'a'}));
}

TEST(AjudaTopicosFixture, RegistrosDoTopico) {
  fx::RegistroTextoHlp texto{
      .espaco_acima = 3,
      .tabulacoes = std::vector<fx::TabHlp>{{100}, {200, 1}},
      .alinhamento = fx::AlinhamentoEscritoHlp::centro,
      .pecas = {fx::TextoHlp{"Hi"}, fx::MudaFonteHlp{3}, fx::TextoHlp{"x"}, fx::salto_hlp(7),
                fx::FimHotspotHlp{}, fx::FimParagrafoHlp{}, fx::FimComandosHlp{}}};
  const auto t = fx::hlp_topico({fx::CabecalhoTopicoHlp{"Ants (id=a)", 4, 9}, texto});
  ASSERT_EQ(t.registros.size(), 2u);
  ASSERT_EQ(t.topicos, std::vector<std::uint32_t>{12});
  const Bytes& d = t.dados;

  // The topic header: block size, expanded LinkData2, previous, distance, head + LinkData1, type.
  const std::size_t h = 12;
  EXPECT_EQ(u32_em(d, h), 21u + 12 + 12);
  EXPECT_EQ(u32_em(d, h + 4), 12u);
  EXPECT_EQ(u32_em(d, h + 8), 0xFFFFFFFFu);
  EXPECT_EQ(u32_em(d, h + 12), t.registros[1] - 12);
  EXPECT_EQ(u32_em(d, h + 16), 33u);
  EXPECT_EQ(d[h + 20], 2);
  EXPECT_EQ(pedaco(d, h + 21, 12), (Bytes{0, 0, 0, 0, 4, 0, 0, 0, 9, 0, 0, 0}));
  EXPECT_EQ(pedaco(d, h + 33, 12),
            (Bytes{'A', 'n', 't', 's', ' ', '(', 'i', 'd', '=', 'a', ')', 0}));

  const std::size_t r = t.registros[1];
  EXPECT_EQ(r, 12u + 45);
  const Bytes ld1{0x00, 0x80,                    // topic size 0
                  0,    0,    0,    0,           // not read
                  0x02, 0x0A,                    // flags: space above, tabs, centred
                  0x86,                          // space above 3
                  0x84, 0xC8, 0x91, 0x81, 0x02,  // two tabs: 100, then 200 with kind 1
                  0x80, 3,    0,                 // font 3
                  0xE3, 7,    0,    0,    0,     // jump to topic 7
                  0x89, 0x82, 0xFF};
  const Bytes ld2{'H', 'i', 0, 'x', 0, 0, 0, 0};
  EXPECT_EQ(u32_em(d, r), 21 + ld1.size() + ld2.size());
  EXPECT_EQ(u32_em(d, r + 4), ld2.size());
  EXPECT_EQ(u32_em(d, r + 8), 12u);
  EXPECT_EQ(u32_em(d, r + 12), 0xFFFFFFFFu);  // the last record
  EXPECT_EQ(u32_em(d, r + 16), 21 + ld1.size());
  EXPECT_EQ(d[r + 20], 1);
  EXPECT_EQ(pedaco(d, r + 21, ld1.size()), ld1);
  EXPECT_EQ(pedaco(d, r + 21 + ld1.size(), ld2.size()), ld2);
  EXPECT_EQ(d.size(), r + 21 + ld1.size() + ld2.size());
}

// The texts of a record compressed with the phrases, the expanded length kept at offset 4; a
// text the phrases do not shorten is stored plain.
TEST(AjudaTopicosFixture, LinkData2Comprimido) {
  const std::vector<std::string> frases{"the ", "ant"};
  const auto t = fx::hlp_topico(
      {fx::CabecalhoTopicoHlp{"x"}, fx::RegistroTextoHlp{.pecas = {fx::TextoHlp{"the ant"}}}},
      frases);
  const std::size_t r = t.registros[1];
  EXPECT_EQ(u32_em(t.dados, r + 4), 7u);
  const std::size_t ld1 = u32_em(t.dados, r + 16);
  EXPECT_EQ(u32_em(t.dados, r), ld1 + 4);
  EXPECT_EQ(pedaco(t.dados, r + ld1, 4), (Bytes{0x01, 0x00, 0x01, 0x02}));
  // The title "x\0" is not shortened.
  EXPECT_EQ(u32_em(t.dados, 12 + 4), 2u);
  EXPECT_EQ(u32_em(t.dados, 12), 21u + 12 + 2);
}

// Records run on across 2048-byte blocks, each block opening with 12 bytes of header; a record
// that would start at a block's first byte starts after its header.
TEST(AjudaTopicosFixture, RegistrosAtravessamBlocos) {
  // 12 + 21 + 12 + 2003 = 2048: the first record ends at the block's end.
  const std::string longo(2002, 'a');
  std::vector<fx::RegistroHlp> registros{fx::CabecalhoTopicoHlp{longo}};
  fx::RegistroTextoHlp texto;
  for (int i = 0; i < 300; ++i) texto.pecas.emplace_back(fx::TextoHlp{"0123456789"});
  registros.emplace_back(texto);
  registros.emplace_back(fx::CabecalhoTopicoHlp{"B"});
  const auto t = fx::hlp_topico(registros);
  ASSERT_EQ(t.registros.size(), 3u);
  EXPECT_EQ(t.registros[1], 2048u + 12);
  EXPECT_EQ(u32_em(t.dados, 12 + 12), 2048u);  // the distance leads past the header
  // The block header: last record before, first record in the block, last topic header before.
  EXPECT_EQ(pedaco(t.dados, 2048, 12), (Bytes{12, 0, 0, 0, 12, 8, 0, 0, 12, 0, 0, 0}));
  EXPECT_EQ(pedaco(t.dados, 0, 12),
            (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 12, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));

  // The text record is 3000 + bytes long: it crosses the next block's header unbroken.
  const std::size_t r = t.registros[1];
  const std::size_t tamanho = u32_em(t.dados, r);
  ASSERT_GT(r + tamanho, 4096u);
  Bytes seguido = pedaco(t.dados, r, 4096 - r);
  const Bytes resto = pedaco(t.dados, 4096 + 12, r + tamanho - 4096);
  seguido.insert(seguido.end(), resto.begin(), resto.end());
  const std::size_t ld1 = u32_em(seguido, 16);
  EXPECT_EQ(pedaco(seguido, ld1, 10), (Bytes{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
  EXPECT_EQ(seguido.back(), '9');
  EXPECT_EQ(t.registros[2], r + tamanho + 12);
  EXPECT_EQ(pedaco(t.dados, 4096, 12), (Bytes{12, 8, 0, 0, 0xED, 0x13, 0, 0, 12, 0, 0, 0}));
  EXPECT_EQ(t.dados.size(), t.registros[2] + 21 + 12 + 2);
}

TEST(AjudaTopicosFixture, ComandosEImagensPorReferencia) {
  const auto t = fx::hlp_topico(
      {fx::CabecalhoTopicoHlp{"x"},
       fx::RegistroTextoHlp{
           .pecas = {fx::ImagemRefHlp{.numero = 7}, fx::ImagemRefHlp{7, 0x88, 0x22, 2},
                     fx::ImagemEmbutidaHlp{0x87, 5, {9, 9, 9}}, fx::popup_hlp(0x01020304),
                     fx::NadaHlp{0x8C}, fx::PularHlp{0xEB, {1, 2}}, fx::QuebraLinhaHlp{},
                     fx::TabulacaoHlp{}, fx::ComandoBrutoHlp{{0x85}}}}});
  const std::size_t r = t.registros[1];
  const std::size_t fim_ld1 = u32_em(t.dados, r + 16);
  const Bytes comandos = pedaco(t.dados, r + 21 + 8, fim_ld1 - 21 - 8);
  EXPECT_EQ(comandos, (Bytes{0x86, 3,    0x08, 0x80, 0,    0, 7,    0,        // size 4
                             0x88, 0x22, 0x08, 0x80, 0x04, 0, 0,    7,    0,  // two hotspots
                             0x87, 5,    0x06, 0x80, 9,    9, 9,              // embedded
                             0xE2, 4,    3,    2,    1,                       // pop-up
                             0x8C, 0xEB, 2,    0,    1,    2, 0x81, 0x83, 0x85}));
}

TEST(AjudaTopicosFixture, Mapas) {
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> ctx{{0xFD01, 12}, {5, 0x10203}};
  EXPECT_EQ(fx::hlp_ctxomap(ctx),
            (Bytes{2, 0, 0x01, 0xFD, 0, 0, 12, 0, 0, 0, 5, 0, 0, 0, 3, 2, 1, 0}));
  const std::vector<std::uint32_t> pos{12, 300};
  EXPECT_EQ(fx::hlp_tomap(pos), (Bytes{12, 0, 0, 0, 0x2C, 1, 0, 0}));
}

TEST(AjudaTopicosFixture, PalavrasChaveNumNivel) {
  const std::vector<fx::PalavraChaveEscritaHlp> palavras{
      {"ant", {12, 12, 90, 12}}, {"g\u00e9ant", {90}}, {"mushroom", {}}};
  const auto k = fx::hlp_palavras_chave(palavras, {.tamanho_pagina = 256});
  const Bytes& t = k.kwbtree;
  EXPECT_EQ(u16_em(t, 0), 0x293B);
  EXPECT_EQ(u16_em(t, 4), 256);
  EXPECT_EQ(u16_em(t, 26), 0);  // root
  EXPECT_EQ(u16_em(t, 32), 1);  // levels
  ASSERT_EQ(t.size(), 38u + 256);
  EXPECT_EQ(u16_em(t, 38 + 2), 3);
  EXPECT_EQ(u16_em(t, 38 + 6), 0xFFFF);
  const Bytes entradas{'a', 'n',  't', 0,   4,   0,   0,   0,   0,  0,                   // ant
                       'g', 0xE9, 'a', 'n', 't', 0,   1,   0,   16, 0, 0, 0,             // géant
                       'm', 'u',  's', 'h', 'r', 'o', 'o', 'm', 0,  0, 0, 20, 0, 0, 0};  // none
  EXPECT_EQ(pedaco(t, 38 + 8, entradas.size()), entradas);
  EXPECT_EQ(k.kwdata, (Bytes{12, 0, 0, 0, 12, 0, 0, 0, 90, 0, 0, 0, 12, 0, 0, 0, 90, 0, 0, 0}));
}

TEST(AjudaTopicosFixture, PalavrasChaveEmDoisNiveis) {
  const std::vector<fx::PalavraChaveEscritaHlp> palavras{{"a", {1}}, {"b", {2}}, {"c", {3}}};
  const auto k = fx::hlp_palavras_chave(palavras, {.tamanho_pagina = 64, .entradas_por_folha = 1});
  const Bytes& t = k.kwbtree;
  EXPECT_EQ(u16_em(t, 26), 3);  // the index page, after the three leaves
  EXPECT_EQ(u16_em(t, 32), 2);
  ASSERT_EQ(t.size(), 38u + 4 * 64);
  EXPECT_EQ(u16_em(t, 38 + 3 * 64 + 4), 0);  // its first child
  for (int folha = 0; folha < 3; ++folha) {
    const std::size_t s = 38 + 64 * static_cast<std::size_t>(folha);
    EXPECT_EQ(u16_em(t, s + 2), 1);
    EXPECT_EQ(static_cast<std::int16_t>(u16_em(t, s + 6)), folha == 2 ? -1 : folha + 1);
    EXPECT_EQ(t[s + 8], 'a' + folha);
    EXPECT_EQ(u32_em(t, s + 12), 4u * static_cast<std::uint32_t>(folha));
  }
}

// The picture file: magic, count, offset 8, the header fields (compressed), the offset of the
// packed data from the picture, the palette as blue, green, red, 0, then the rows bottom first.
TEST(AjudaTopicosFixture, ImagemDeUmBit) {
  fx::ImagemEscritaHlp im{.tipo = 6, .empacotamento = 0, .bits = 1, .largura = 10, .altura = 2};
  im.paleta = {{0, 0, 0}, {255, 128, 1}};
  im.indices = {1, 0, 0, 0, 0, 0, 0, 0, 1, 1,   // top row
                0, 1, 1, 1, 1, 1, 1, 1, 0, 0};  // bottom row
  const Bytes esperado{
      0x6C, 0x70, 1,    0, 8, 0,   0,   0,  // magic, one picture at 8
      6,    0,                              // type, packing
      0xC0, 0,    0xC0, 0, 2, 2,            // resolution 96 x 96, 1 plane, 1 bit
      20,   0,    4,    0, 4, 0,   0,   0,  // 10 x 2, 2 colours, 0 important
      16,   0,    0,    0,                  // 8 packed bytes, no hotspots
      36,   0,    0,    0, 0, 0,   0,   0,  // packed data 36 bytes into the picture
      0,    0,    0,    0, 1, 128, 255, 0,  // palette
      0x7F, 0x00, 0,    0,                  // bottom row
      0x80, 0xC0, 0,    0};                 // top row
  EXPECT_EQ(fx::hlp_imagem(im), esperado);
}

TEST(AjudaTopicosFixture, LinhasDeQuatroEOitoBits) {
  fx::ImagemEscritaHlp quatro{.bits = 4, .largura = 3, .altura = 2, .indices = {1, 2, 3, 4, 5, 6}};
  EXPECT_EQ(fx::linhas_hlp(quatro), (Bytes{0x45, 0x60, 0, 0, 0x12, 0x30, 0, 0}));
  fx::ImagemEscritaHlp oito{.bits = 8, .largura = 5, .altura = 1, .indices = {9, 8, 7, 6, 5}};
  EXPECT_EQ(fx::linhas_hlp(oito), (Bytes{9, 8, 7, 6, 5, 0, 0, 0}));
  fx::ImagemEscritaHlp vinte_e_quatro{.bits = 24, .largura = 1, .altura = 3};
  EXPECT_EQ(fx::linhas_hlp(vinte_e_quatro), Bytes(12, 0));
}

// The palette written has C entries, or 2^B when C is 0; a type 5 picture has none.
TEST(AjudaTopicosFixture, TamanhoDaPaleta) {
  struct Caso {
    std::uint8_t tipo;
    std::uint16_t bits;
    std::optional<std::uint32_t> cores;
    std::size_t entradas;
  };
  for (const Caso& c : {Caso{6, 4, 0, 16}, Caso{6, 4, 5, 5}, Caso{6, 8, std::nullopt, 2},
                        Caso{6, 24, 3, 3}, Caso{5, 4, 16, 0}}) {
    fx::ImagemEscritaHlp im{.tipo = c.tipo, .bits = c.bits, .largura = 0, .altura = 0};
    im.paleta = {{1, 2, 3}, {4, 5, 6}};
    im.cores_usadas = c.cores;
    const Bytes b = fx::hlp_imagem(im);
    // No pixels: the packed data start right after the palette, at the file's end.
    EXPECT_EQ(8 + u32_em(b, b.size() - 4 * c.entradas - 8), b.size())
        << int{c.tipo} << " " << c.bits;
  }
}

// A test-local unpacking, as the format defines it, to show the packers' output is sound.
Bytes rle(std::span<const std::uint8_t> d) {
  Bytes s;
  for (std::size_t i = 0; i < d.size();) {
    const std::uint8_t n = d[i++];
    if (n & 0x80) {
      for (std::size_t k = 0; k < (n & 0x7Fu) && i < d.size(); ++k) s.push_back(d[i++]);
    } else if (i < d.size()) {
      s.insert(s.end(), n, d[i++]);
    }
  }
  return s;
}

Bytes lz77(std::span<const std::uint8_t> d) {
  Bytes s;
  for (std::size_t i = 0; i < d.size();) {
    const std::uint8_t flag = d[i++];
    for (int bit = 0; bit < 8 && i < d.size(); ++bit) {
      if ((flag & (1 << bit)) == 0) {
        s.push_back(d[i++]);
        continue;
      }
      const std::size_t distancia = (d[i + 1] & 0x0Fu) * 256 + d[i];
      const std::size_t n = (d[i + 1] >> 4) + 3u;
      i += 2;
      for (std::size_t k = 0; k < n; ++k) s.push_back(s.at(s.size() - distancia - 1));
    }
  }
  return s;
}

TEST(AjudaTopicosFixture, Empacotamentos) {
  EXPECT_EQ(fx::comprimir_rle_hlp(Bytes{0x41, 0x41, 0x41, 0x42, 0x43}),
            (Bytes{0x03, 0x41, 0x82, 0x42, 0x43}));
  EXPECT_EQ(fx::comprimir_lz77_hlp(Bytes{0x41, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42}),
            (Bytes{0x04, 0x41, 0x42, 0x00, 0x30}));
  EXPECT_EQ(fx::comprimir_lz77_hlp(Bytes{0x41, 0x42}), (Bytes{0x00, 0x41, 0x42}));

  Bytes dados(300, 7);  // a run longer than one count
  for (int i = 0; i < 5000; ++i) dados.push_back(static_cast<std::uint8_t>((i * i / 7) % 23));
  for (int i = 0; i < 200; ++i) dados.push_back(static_cast<std::uint8_t>(i));
  EXPECT_EQ(rle(fx::comprimir_rle_hlp(dados)), dados);
  EXPECT_EQ(lz77(fx::comprimir_lz77_hlp(dados)), dados);
  EXPECT_LT(fx::comprimir_lz77_hlp(dados).size(), dados.size() / 2);
  EXPECT_EQ(rle(lz77(fx::comprimir_lz77_hlp(fx::comprimir_rle_hlp(dados)))), dados);
}

// The synthetic file, opened with the container reader: its internal files, the contents at
// every contents context, a topic for each menu item, keywords in two levels.
TEST(AjudaTopicosFixture, ArquivoDoJogo) {
  namespace hlp = engine::formats::hlp;
  hlp::ArquivoHlp a;
  a.dados = fx::ajuda_do_jogo({.contextos_indice = {0x20}, .contextos = {0x0507, 0x20}});
  auto d = hlp::ler_conteiner(a.dados);
  ASSERT_TRUE(d.has_value()) << d.error();
  a.diretorio = std::move(*d);
  for (const char* nome : {"|SYSTEM", "|Phrases", "|FONT", "|TOPIC", "|CTXOMAP", "|TOMAP",
                           "|KWBTREE", "|KWDATA", "bm0", "bm1", "bm2", "bm3"})
    EXPECT_TRUE(a.arquivo_interno(nome).has_value()) << nome;

  const auto topico = a.arquivo_interno("|TOPIC").value();
  EXPECT_GT(topico.size(), 3 * fx::kBlocoTopico);  // the scrolling topic spans blocks
  const auto tomap = a.arquivo_interno("|TOMAP").value();
  std::size_t menu = 0;
  for (const auto& t : fx::menu_do_jogo())
    for (const auto& i : t.itens) menu += i.comando.empty() ? 0 : 1;
  EXPECT_EQ(tomap.size(), 4 * (fx::kPrimeiroTopicoDeContexto + menu + 1));
  EXPECT_EQ(u32_em(tomap, 0), 12u);

  const auto ctx = a.arquivo_interno("|CTXOMAP").value();
  const std::size_t n = u16_em(ctx, 0);
  std::map<std::uint32_t, std::uint32_t> mapa;
  for (std::size_t i = 0; i < n; ++i) mapa[u32_em(ctx, 2 + 8 * i)] = u32_em(ctx, 6 + 8 * i);
  EXPECT_EQ(mapa.at(fx::kContextoConteudo), 12u);
  EXPECT_EQ(mapa.at(0x20), 12u);
  EXPECT_NE(mapa.at(0x0507), 12u);
  EXPECT_NE(mapa.at(fx::id_item_menu(0, 0)), 12u);
  EXPECT_EQ(n, menu + 3);

  const auto kw = a.arquivo_interno("|KWBTREE").value();
  EXPECT_EQ(u16_em(kw, 32), 2);

  // Generated topics and keywords make the file grow.
  const auto maior = fx::ajuda_do_jogo({.topicos_extras = 200, .palavras_extras = 100});
  EXPECT_GT(maior.size(), a.dados.size() + 200 * 100);
}

}  // namespace
