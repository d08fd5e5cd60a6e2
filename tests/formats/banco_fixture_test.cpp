// The bank writer and LZSS packer of the fixture, read back through the engine's bank reader.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fixture/banco.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "formats/banco.hpp"
#include "formats/bytes.hpp"
#include "formats/lzss.hpp"

namespace {

using engine::Bytes;
using engine::formats::banco::BancoObjetos;
using engine::formats::banco::Chave;
namespace lzss = engine::formats::lzss;

Bytes texto(std::string_view s) {
  return Bytes(s.begin(), s.end());
}

Bytes concatenar(std::initializer_list<Bytes> partes) {
  Bytes r;
  for (const auto& p : partes) r.insert(r.end(), p.begin(), p.end());
  return r;
}

Bytes aleatorios(std::mt19937& g, std::size_t n) {
  Bytes b(n);
  for (auto& c : b) c = static_cast<std::uint8_t>(g());
  return b;
}

// Words from a small vocabulary: repeats at many distances, like the game's texts.
Bytes frases(std::mt19937& g, std::size_t n) {
  static constexpr std::string_view kPalavras[] = {"ant ",    "colony ",  "queen ", "the ",
                                                   "nest ",   "yard\r\n", "red ",   "black ",
                                                   "spider ", "food "};
  Bytes b;
  while (b.size() < n) {
    const auto p = kPalavras[g() % std::size(kPalavras)];
    b.insert(b.end(), p.begin(), p.end());
  }
  b.resize(n);
  return b;
}

// Runs of one byte with random lengths, some longer than a reference can carry.
Bytes sequencias(std::mt19937& g, std::size_t n) {
  Bytes b;
  while (b.size() < n) b.insert(b.end(), 1 + g() % 60, static_cast<std::uint8_t>(g() % 4));
  b.resize(n);
  return b;
}

// Random bytes, each repeated from `periodo` bytes back with high probability.
Bytes periodicos(std::mt19937& g, std::size_t n, std::size_t periodo) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) {
    b[i] = (i >= periodo && g() % 64 != 0) ? b[i - periodo] : static_cast<std::uint8_t>(g());
  }
  return b;
}

// The packer's stream for inputs simple enough to work out by hand. The decoder's ring starts at
// 0xFEE full of spaces; a reference is b0 = ring offset low byte, b1 = offset high nibble << 4 |
// length - 3; flag bits run from bit 0, 1 = literal.
TEST(FixtureLzss, FluxosSimplesTemAFormaEsperada) {
  struct Caso {
    const char* nome;
    Bytes entrada;
    Bytes fluxo;
  };
  const std::vector<Caso> casos = {
      {"empty", {}, {}},
      {"three literals", texto("abc"), {0x07, 'a', 'b', 'c'}},
      {"two flag bytes",
       texto("abcdefghij"),
       {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x03, 'i', 'j'}},
      // A literal, then offset 0xFEE = r - 1 for 7 bytes: the copy overlaps what it writes.
      {"overlapping run", texto("aaaaaaaa"), {0x01, 'a', 0xEE, 0xF4}},
      // 20 bytes: a literal, an 18-byte reference, and a last byte too short for a reference.
      {"run longer than a reference", Bytes(20, 'a'), {0x05, 'a', 0xEE, 0xFF, 'a'}},
      {"repeated pattern", texto("abcabcabc"), {0x07, 'a', 'b', 'c', 0xEE, 0xF3}},
      // Nothing written yet: offset 0xFED reads the ring's initial spaces.
      {"leading spaces", texto("     "), {0x00, 0xED, 0xF2}},
      {"spaces then text", texto("   x"), {0x02, 0xED, 0xF0, 'x'}},
      // 20 literals wrap the write position to 2; "st" sits at ring offsets 0 and 1.
      {"reference after the ring wraps", texto("abcdefghijklmnopqrststst"),
       concatenar({{0xFF},
                   texto("abcdefgh"),
                   {0xFF},
                   texto("ijklmnop"),
                   {0x0F},
                   texto("qrst"),
                   {0x00, 0x01}})},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto fluxo = fixture::comprimir_lzss(c.entrada);
    EXPECT_EQ(fluxo, c.fluxo);
    const auto lido = lzss::descomprimir(fluxo, c.entrada.size());
    ASSERT_TRUE(lido.has_value()) << lido.error();
    EXPECT_EQ(*lido, c.entrada);
  }
}

// Larger inputs round-trip through the engine's decoder, and compressible ones really shrink.
TEST(FixtureLzss, IdaEVoltaPeloDescompressor) {
  std::mt19937 g(20240611);
  struct Caso {
    std::string nome;
    Bytes entrada;
    std::size_t maximo;  // largest acceptable stream, 0 for no limit
  };
  const auto metade = aleatorios(g, 4096);
  std::vector<Caso> casos = {
      {"text", frases(g, 9000), 4500},
      {"runs", sequencias(g, 7000), 3500},
      {"random", aleatorios(g, 5000), 0},
      {"spaces", Bytes(10000, ' '), 5000},
      {"zeros", Bytes(10000, 0), 5000},
      // The second half lies exactly 4096 bytes back: references with offset = write position.
      // 4096 literals cost 4608 bytes; the repeated half must cost far less than another 4608.
      {"period 4096", concatenar({metade, metade}), 4608 + 800},
      // One byte further than the ring reaches: nothing usable there.
      {"period 4097", periodicos(g, 12000, 4097), 0},
      {"period 4095", periodicos(g, 12000, 4095), 6000},
      {"largest packed object", concatenar({frases(g, 30000), aleatorios(g, 35535)}), 0},
  };
  for (std::size_t n = 0; n < 40; ++n) casos.push_back({std::to_string(n), frases(g, n), 0});

  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto fluxo = fixture::comprimir_lzss(c.entrada);
    const auto lido = lzss::descomprimir(fluxo, c.entrada.size());
    ASSERT_TRUE(lido.has_value()) << lido.error();
    EXPECT_EQ(*lido, c.entrada);
    if (c.maximo != 0) {
      EXPECT_LT(fluxo.size(), c.maximo);
    }
  }
}

TEST(FixtureBanco, ObjetoComprimidoGrandeDemaisRecusado) {
  const std::vector<fixture::ObjetoBanco> objetos = {
      {.tipo = 2, .id = 1, .dados = Bytes(65536, 'x'), .comprimido = true}};
  EXPECT_THROW(fixture::escrever_banco(objetos), std::length_error);
}

// The two files byte by byte against the layout: index entries hold record position - 14.
TEST(FixtureBanco, LayoutDosArquivos) {
  const std::vector<fixture::ObjetoBanco> objetos = {
      {.tipo = 2, .id = 5, .dados = texto("AB"), .flags_extras = 0x81},
      {.tipo = 4, .id = 0x0102, .dados = texto("aaaa"), .comprimido = true},
      {.tipo = 2, .id = 5, .dados = {}},
  };
  const auto a = fixture::escrever_banco(objetos);
  const engine::formats::Span ndx(a.ndx);
  const engine::formats::Span dat(a.dat);

  ASSERT_EQ(a.ndx.size(), 20u + 3 * 8);
  EXPECT_EQ(engine::formats::u32le(ndx, 0), 3u);
  struct Entrada {
    std::uint32_t posicao;
    std::uint16_t id;
    std::uint8_t tipo;
    std::uint8_t flags;
  };
  // Records at 14, 14 + 10 + 2 = 26 and 26 + 10 + 6 = 42; bit 0 of flags_extras is not kept.
  const Entrada esperadas[] = {{0, 5, 2, 0x80}, {12, 0x0102, 4, 0x01}, {28, 5, 2, 0x00}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(engine::formats::u32le(ndx, 20 + 8 * i), esperadas[i].posicao);
    EXPECT_EQ(engine::formats::u16le(ndx, 24 + 8 * i), esperadas[i].id);
    EXPECT_EQ(a.ndx[26 + 8 * i], esperadas[i].tipo);
    EXPECT_EQ(a.ndx[27 + 8 * i], esperadas[i].flags);
  }

  ASSERT_EQ(a.dat.size(), 42u + 10);
  EXPECT_EQ(engine::formats::u32le(dat, 0), 0x12345678u);
  const std::pair<std::size_t, Bytes> registros[] = {
      {14, texto("AB")},
      {26, {0x04, 0x00, 0x01, 'a', 0xEE, 0xF0}},  // U = 4, then a literal and a 3-byte run
      {42, {}},
  };
  for (const auto& [p, armazenado] : registros) {
    SCOPED_TRACE(p);
    EXPECT_EQ(engine::formats::u32le(dat, p), 0x12345678u);
    EXPECT_EQ(engine::formats::u32le(dat, p + 6), armazenado.size());
    EXPECT_EQ(Bytes(a.dat.begin() + static_cast<std::ptrdiff_t>(p + 10),
                    a.dat.begin() + static_cast<std::ptrdiff_t>(p + 10 + armazenado.size())),
              armazenado);
  }
}

// Hundreds of records of every shape, plain and packed, read back through the bank reader.
TEST(FixtureBanco, IdaEVoltaPeloLeitor) {
  std::mt19937 g(7);
  static constexpr std::uint8_t kTipos[] = {0, 1, 2, 4, 5, 6, 9, 18, 20};
  std::vector<fixture::ObjetoBanco> objetos;
  for (std::uint16_t i = 0; i < 400; ++i) {
    fixture::ObjetoBanco o;
    o.tipo = kTipos[g() % std::size(kTipos)];
    o.id = static_cast<std::uint16_t>(i * 163);  // spread over the whole u16 range
    if (i % 41 == 40) {                          // the same key again, later in the index
      o.tipo = objetos[i - 40].tipo;
      o.id = objetos[i - 40].id;
    }
    switch (i % 6) {
      case 0:
        o.dados = frases(g, g() % 3000);
        break;
      case 1:
        o.dados = sequencias(g, g() % 2000);
        break;
      case 2:
        o.dados = aleatorios(g, g() % 1500);
        break;
      case 3:
        o.dados = frases(g, 4097 + g() % 20000);
        break;
      case 4:
        o.dados = {};
        break;
      default:
        o.dados = periodicos(g, 5000 + g() % 5000, 1 + g() % 4096);
        break;
    }
    o.comprimido = (i / 6) % 2 == 0;
    o.flags_extras = static_cast<std::uint8_t>(g() & 0xFE);
    objetos.push_back(std::move(o));
  }

  const auto arquivos = fixture::escrever_banco(objetos);
  auto banco = BancoObjetos::ler_indice("SHARED", arquivos.ndx, arquivos.dat);
  ASSERT_TRUE(banco.has_value()) << banco.error();

  // Every record, duplicates included, holds its object at the place the index says.
  ASSERT_EQ(banco->registros.size(), objetos.size());
  for (std::size_t i = 0; i < objetos.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& r = banco->registros[i];
    const auto& o = objetos[i];
    EXPECT_EQ(r.chave, (Chave{o.tipo, o.id}));
    EXPECT_EQ(r.flags, o.flags_extras | (o.comprimido ? 1 : 0));
    ASSERT_LE(r.inicio + r.tamanho, banco->dados.size());
    const engine::formats::Span armazenado(banco->dados.data() + r.inicio, r.tamanho);
    if (!o.comprimido) {
      EXPECT_EQ(Bytes(armazenado.begin(), armazenado.end()), o.dados);
      continue;
    }
    ASSERT_GE(armazenado.size(), 2u);
    EXPECT_EQ(engine::formats::u16le(armazenado, 0), o.dados.size());
    const auto lido = lzss::descomprimir(armazenado.subspan(2), o.dados.size());
    ASSERT_TRUE(lido.has_value()) << lido.error();
    EXPECT_EQ(*lido, o.dados);
  }

  // Fetching by key gives the last object written under it.
  std::map<std::pair<std::uint8_t, std::uint16_t>, const Bytes*> ultimos;
  for (const auto& o : objetos) ultimos[{o.tipo, o.id}] = &o.dados;
  ASSERT_LT(ultimos.size(), objetos.size());
  for (const auto& [chave, dados] : ultimos) {
    SCOPED_TRACE((Chave{chave.first, chave.second}.texto()));
    const auto lido = banco->objeto(chave.second, chave.first);
    ASSERT_TRUE(lido.has_value()) << lido.error();
    ASSERT_TRUE(lido->has_value());
    EXPECT_EQ(**lido, *dados);
  }
}

// Written to a folder with upper-case extensions and opened by path; hand-made stored bytes are
// kept as given (the stream 00 00 00 is one reference to offset 0: three of the ring's spaces).
TEST(FixtureBanco, GravadoEmPastaEAbertoPeloCaminho) {
  fixture::PastaTemporaria pasta;
  std::mt19937 g(3);
  const std::vector<fixture::ObjetoBanco> objetos = {
      {.tipo = 4, .id = 1, .dados = frases(g, 6000), .comprimido = true},
      {.tipo = 9, .id = 2, .comprimido = true, .armazenados = Bytes{0x03, 0x00, 0x00, 0x00, 0x00}},
      {.tipo = 2, .id = 3, .dados = texto("plain")},
  };
  fixture::gravar_banco(pasta.caminho(), "TERVOLD", objetos);
  EXPECT_TRUE(std::filesystem::is_regular_file(pasta.caminho() / "TERVOLD.NDX"));
  EXPECT_TRUE(std::filesystem::is_regular_file(pasta.caminho() / "TERVOLD.DAT"));

  auto banco = BancoObjetos::abrir(pasta.caminho() / "TERVOLD");
  ASSERT_TRUE(banco.has_value()) << banco.error();
  EXPECT_EQ(banco->nome, "TERVOLD");
  const std::pair<Chave, Bytes> esperados[] = {
      {{4, 1}, objetos[0].dados}, {{9, 2}, texto("   ")}, {{2, 3}, texto("plain")}};
  for (const auto& [chave, dados] : esperados) {
    SCOPED_TRACE(chave.texto());
    const auto lido = banco->objeto(chave.id, chave.tipo);
    ASSERT_TRUE(lido.has_value()) << lido.error();
    ASSERT_TRUE(lido->has_value());
    EXPECT_EQ(**lido, dados);
  }
  const auto nenhum = banco->objeto(1, 2);
  ASSERT_TRUE(nenhum.has_value());
  EXPECT_FALSE(nenhum->has_value());
}

}  // namespace
