/*
 * Checks how a bank is opened, indexed and fetched from, and which exact error text a damaged one
 * gives. Small helpers build the two files in memory: `Dat::gravar` appends a record and returns
 * its index position, which goes into an `Entrada`, and `ndx_de` turns the entries into an index,
 * so records have to be appended first. The buffers go straight to `ler_indice`, or through a
 * temporary folder to `abrir`, and objects are then fetched by id and kind. The last test takes
 * its files from the fixture's writer instead, then cuts them and flips bytes in them.
 */
#include "formats/banco.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "fixture/banco.hpp"
#include "fixture/pasta_temporaria.hpp"

namespace {

using engine::Bytes;
using engine::formats::banco::BancoObjetos;
using engine::formats::banco::Chave;
namespace banco = engine::formats::banco;
namespace fs = std::filesystem;

// Low byte first, whatever the host's byte order: 0xBEEF is stored as EF BE.
void poe_u16(Bytes& v, std::uint16_t x) {
  v.push_back(static_cast<std::uint8_t>(x));
  v.push_back(static_cast<std::uint8_t>(x >> 8));
}

void poe_u32(Bytes& v, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}

// Copies the string's full length, zero bytes included. A bare literal is cut at its first zero
// when it becomes a `std::string`, so binary content needs an explicit length.
Bytes texto(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// One index entry, 8 bytes once written. `ndx_de` writes it field by field, so padding and host
// byte order have no effect on the file.
struct Entrada {
  std::uint32_t posicao;  // record position in the .DAT minus 14
  std::uint16_t id;
  std::uint8_t tipo;
  std::uint8_t flags;
};

// N, 16 unread bytes, then the entries.
Bytes ndx_de(std::uint32_t n, const std::vector<Entrada>& entradas) {
  // The declared count is separate from the entries actually written, so a test can promise more
  // entries than the file holds.
  Bytes v;
  poe_u32(v, n);
  // The count fills bytes 0 to 3 and the filler runs up to 20, so entry i starts at 20 + 8 * i.
  // With a filler other than zero, a reader that took these bytes for data would see large values.
  v.resize(20, 0xCC);
  for (const auto& e : entradas) {
    poe_u32(v, e.posicao);
    poe_u16(v, e.id);
    v.push_back(e.tipo);
    v.push_back(e.flags);
  }
  return v;
}

// The well-formed case: the count matches the entries.
Bytes ndx_de(const std::vector<Entrada>& entradas) {
  return ndx_de(static_cast<std::uint32_t>(entradas.size()), entradas);
}

// A .DAT that starts with its signature and 10 filler bytes, so that its first record lies at 14
// (index u32 0); `gravar` appends a record and gives the index's u32.
struct Dat {
  // The first four bytes are 0x12345678 in little-endian order. The total has to stay at 14 bytes,
  // since `gravar` subtracts 14 from the record's position and the first record must give 0.
  Bytes bytes{0x78, 0x56, 0x34, 0x12, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};

  std::uint32_t gravar(const Bytes& guardados) {
    return gravar(guardados, static_cast<std::uint32_t>(guardados.size()));
  }
  // Declares `s` as the stored size whatever the length of `guardados`, which lets a test claim
  // data that is not there. The other overload passes the true length.
  std::uint32_t gravar(const Bytes& guardados, std::uint32_t s) {
    const auto p = static_cast<std::uint32_t>(bytes.size());
    // The record header takes 10 bytes: signature at P, two unread bytes at P + 4, size at P + 6.
    // The data therefore starts at P + 10.
    poe_u32(bytes, 0x12345678);
    poe_u16(bytes, 0xBEEF);
    poe_u32(bytes, s);
    bytes.insert(bytes.end(), guardados.begin(), guardados.end());
    return p - 14;
  }
};

// A packed record: u16 unpacked size, then the stream.
Bytes empacotado(std::uint16_t u, const Bytes& fluxo) {
  // `u` is not compared with what the stream unpacks to, so cases can declare a size that is too
  // small or too large.
  Bytes v;
  poe_u16(v, u);
  v.insert(v.end(), fluxo.begin(), fluxo.end());
  return v;
}

// Turns bytes into a string so that a failed comparison prints readable text. Zero bytes are kept.
std::string str(const Bytes& v) {
  return std::string(v.begin(), v.end());
}

// Fetches an object that must exist and unpack.
std::string buscar(const BancoObjetos& b, std::uint16_t id, std::uint8_t tipo) {
  // The result has two layers: the outer one is an error when the object cannot be unpacked, the
  // inner one is empty when the key does not exist. EXPECT is used because ASSERT needs a function
  // returning void, so the early returns are what prevent reading a missing value. Note the
  // argument order, id then kind, while `Chave` is built as kind then id.
  auto r = b.objeto(id, tipo);
  EXPECT_TRUE(r.has_value()) << r.error();
  if (!r) return "<error>";
  EXPECT_TRUE(r->has_value()) << "no object " << int{tipo} << "/" << id;
  return r->has_value() ? str(**r) : "<none>";
}

// Both files are written out by hand, so this test still pins the layout if the helpers above
// share a mistake with the reader.
TEST(Banco, BancoMinimoByteAByte) {
  // One plain record of kind 2, id 5 at P = 14: signature, two unread bytes, S = 2, "hi".
  const Bytes ndx0 = {0x01, 0x00, 0x00, 0x00, 0, 0, 0,    0, 0, 0, 0, 0, 0, 0,
                      0,    0,    0,    0,    0, 0, 0x00, 0, 0, 0, 5, 0, 2, 0};
  Bytes dat = {0x78, 0x56, 0x34, 0x12, 9,    9, 9, 9, 9, 9, 9, 9,   9,
               9,    0x78, 0x56, 0x34, 0x12, 0, 0, 2, 0, 0, 0, 'h', 'i'};
  auto b = BancoObjetos::ler_indice("SHARED", ndx0, dat);
  ASSERT_TRUE(b) << b.error();
  ASSERT_EQ(b->registros.size(), 1U);
  // The record starts at 0 + 14 and its header takes 10 bytes, hence data at 24.
  EXPECT_EQ(b->registros[0].inicio, 24U);  // u32 0 means the record at 14
  EXPECT_EQ(b->registros[0].tamanho, 2U);
  EXPECT_EQ(b->registros[0].chave, (Chave{2, 5}));
  EXPECT_EQ(buscar(*b, 5, 2), "hi");
  // The bank holds the whole .DAT, header included, which is why `inicio` is a file offset.
  EXPECT_EQ(b->dados, dat);
  EXPECT_EQ(b->nome, "SHARED");
}

TEST(Banco, IndiceVazio) {
  Dat dat;
  auto b = BancoObjetos::ler_indice("SOUND", ndx_de({}), dat.bytes);
  ASSERT_TRUE(b) << b.error();
  EXPECT_TRUE(b->registros.empty());
  EXPECT_TRUE(b->indice.empty());
  // The lowest and highest possible keys and an ordinary one: a missing key is a success with no
  // object, not an error.
  for (auto [id, tipo] : {std::pair{0, 0}, {5, 2}, {65535, 255}}) {
    auto r = b->objeto(static_cast<std::uint16_t>(id), static_cast<std::uint8_t>(tipo));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->has_value());
  }
  // N = 0 needs nothing after the count.
  EXPECT_TRUE(BancoObjetos::ler_indice("SOUND", Bytes{0, 0, 0, 0}, dat.bytes));
}

// Repeated keys keep all their records in index order, while the lookup map points to the last
// one. The entry of kind 5 between the two shows that only the same kind and id together count as
// a repeat.
TEST(Banco, ChaveRepetidaValeAUltima) {
  Dat dat;
  const auto a = dat.gravar(texto("first"));
  const auto c = dat.gravar(texto("other"));
  const auto z = dat.gravar(texto("second"));
  auto b = BancoObjetos::ler_indice("TERVOLD", ndx_de({{a, 7, 4, 0}, {c, 7, 5, 0}, {z, 7, 4, 0}}),
                                    dat.bytes);
  ASSERT_TRUE(b) << b.error();
  ASSERT_EQ(b->registros.size(), 3U);
  EXPECT_EQ(b->registros[0].chave, b->registros[2].chave);
  // The map's value is a position in `registros`: the third entry replaced the first.
  EXPECT_EQ(b->indice.at(Chave{4, 7}), 2U);
  EXPECT_EQ(buscar(*b, 7, 4), "second");
  EXPECT_EQ(buscar(*b, 7, 5), "other");
  auto nada = b->objeto(4, 7);  // id and kind are not interchangeable
  ASSERT_TRUE(nada);
  EXPECT_FALSE(nada->has_value());
}

// The end of a record may equal the file size: 24 + 3 = 27 here, and 24 + 0 = 24 for the empty
// one. A strict comparison in the bounds check would refuse both.
TEST(Banco, RegistroAteOFimDoArquivo) {
  Dat dat;
  const auto p = dat.gravar(texto("end"));
  auto b = BancoObjetos::ler_indice("SHARED", ndx_de({{p, 1, 9, 0}}), dat.bytes);
  ASSERT_TRUE(b) << b.error();
  EXPECT_EQ(buscar(*b, 1, 9), "end");
  // An empty record at the very end is fine as well.
  Dat vazio;
  const auto q = vazio.gravar({});
  EXPECT_TRUE(BancoObjetos::ler_indice("SHARED", ndx_de({{q, 1, 9, 0}}), vazio.bytes));
}

TEST(Banco, BitsDeFlagsAlemDoPrimeiroSaoIgnorados) {
  Dat dat;
  // Read as a packed record, these bytes would declare an unpacked size of 1, so taking another
  // flag bit for the packed bit would change the result. The explicit length 4 keeps the zero byte
  // and what follows it.
  const auto simples = dat.gravar(texto(std::string("\x01\x00zz", 4)));
  const auto pacote = dat.gravar(empacotado(3, {0xFF, 'a', 'b', 'c'}));
  // The values leave bit 0 clear: the plain entry uses them as they are and the packed one adds
  // bit 0.
  for (int extras : {0x00, 0x02, 0x80, 0xFE}) {
    auto b =
        BancoObjetos::ler_indice("SHARED",
                                 ndx_de({{simples, 1, 2, static_cast<std::uint8_t>(extras)},
                                         {pacote, 2, 2, static_cast<std::uint8_t>(extras | 1)}}),
                                 dat.bytes);
    ASSERT_TRUE(b) << b.error();
    EXPECT_EQ(buscar(*b, 1, 2), std::string("\x01\x00zz", 4)) << extras;
    EXPECT_EQ(buscar(*b, 2, 2), "abc") << extras;
  }
}

struct CasoObjeto {
  // Becomes part of the test's name, so it must be unique in the suite and made only of letters,
  // digits and underscores. The same holds for `CasoIndice`.
  const char* nome;
  Bytes guardados;
  std::string esperado;  // the bytes, or the error text when `erro`
  bool erro = false;
};

// GoogleTest finds this overload when it prints a parameter, so its output shows the case name
// instead of a dump of the structure.
void PrintTo(const CasoObjeto& c, std::ostream* os) {
  *os << c.nome;
}

class ObjetoEmpacotado : public ::testing::TestWithParam<CasoObjeto> {};

// The bank must open in every case, even with a broken stream: opening checks where records lie,
// and the packed content is only examined when the object is fetched.
TEST_P(ObjetoEmpacotado, Busca) {
  const CasoObjeto& c = GetParam();
  Dat dat;
  // An intact neighbour, fetched again at the end to show that a failure on the other record does
  // not affect it.
  const auto antes = dat.gravar(texto("plain"));
  const auto p = dat.gravar(c.guardados);
  auto b = BancoObjetos::ler_indice("SHARED", ndx_de({{antes, 1, 2, 0}, {p, 5, 2, 1}}), dat.bytes);
  ASSERT_TRUE(b) << b.error();
  auto r = b->objeto(5, 2);
  if (c.erro) {
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), c.esperado);
  } else {
    ASSERT_TRUE(r) << r.error();
    ASSERT_TRUE(r->has_value());
    EXPECT_EQ(str(**r), c.esperado);
  }
  // A failed fetch leaves the bank usable, and a second fetch gives the same answer.
  EXPECT_EQ(buscar(*b, 1, 2), "plain");
  auto de_novo = b->objeto(5, 2);
  EXPECT_EQ(de_novo.has_value(), r.has_value());
}

// In the first case, flags 0x07 give three literals at ring offsets 0xFEE to 0xFF0, then EF F1
// means offset 0xFEF for 1 + 3 = 4 bytes. The copy reads "bc" and then the "bc" it has just
// written, giving "abcbcbc". Decoding stops at the declared size, so leftover bytes do no harm.
// With 9 declared, eight literals use up the flag byte and the next one is absent. Fewer than two
// stored bytes fail on the size itself, with an offset counted from the record's data and no bank
// name.
INSTANTIATE_TEST_SUITE_P(
    Casos, ObjetoEmpacotado,
    ::testing::Values(
        CasoObjeto{"Desempacota", empacotado(7, {0x07, 'a', 'b', 'c', 0xEF, 0xF1}), "abcbcbc"},
        CasoObjeto{"TamanhoZeroNaoLeOFluxo", empacotado(0, {}), ""},
        CasoObjeto{"TamanhoZeroComLixo", empacotado(0, {0x00}), ""},
        CasoObjeto{"TresEspacos", empacotado(3, {0x00, 0x00, 0x00}), "   "},
        CasoObjeto{"SobraIgnorada", empacotado(2, {0xFF, 'o', 'k', 'x', 'y'}), "ok"},
        CasoObjeto{"UmByteGuardado", {0x03}, "read outside the file at 0x0", true},
        CasoObjeto{"NenhumByteGuardado", {}, "read outside the file at 0x0", true},
        CasoObjeto{"LiteralTruncado", empacotado(2, {0x03, 'a'}),
                   "SHARED Chave { tipo: 2, id: 5 }: LZSS: truncated literal", true},
        CasoObjeto{"ReferenciaTruncada", empacotado(4, {0x00, 0x00}),
                   "SHARED Chave { tipo: 2, id: 5 }: LZSS: truncated reference", true},
        CasoObjeto{"EntradaAcaba", empacotado(9, {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}),
                   "SHARED Chave { tipo: 2, id: 5 }: LZSS: input ended before the declared size",
                   true}),
    [](const ::testing::TestParamInfo<CasoObjeto>& i) { return std::string(i.param.nome); });

struct CasoIndice {
  const char* nome;
  // Both files are given as functions, so their bytes are built when the case runs.
  std::function<Bytes()> ndx;
  std::function<Bytes()> dat;
  std::string erro;
};

void PrintTo(const CasoIndice& c, std::ostream* os) {
  *os << c.nome;
}

class IndiceDanificado : public ::testing::TestWithParam<CasoIndice> {};

TEST_P(IndiceDanificado, Falha) {
  const CasoIndice& c = GetParam();
  auto b = BancoObjetos::ler_indice("SHARED", c.ndx(), c.dat());
  // The message reads the opened bank, which is valid because it is evaluated only when the
  // assertion fails, that is, when `b` holds a value.
  ASSERT_FALSE(b) << "opened with " << b->registros.size() << " entries";
  EXPECT_EQ(b.error(), c.erro);
}

// A .DAT of 27 bytes holding one record "abc" at P = 14 (index u32 0).
Bytes dat_um() {
  Dat d;
  d.gravar(texto("abc"));
  return d.bytes;
}

// Drops bytes from the end. `quantos` must not exceed the size, or the unsigned subtraction wraps
// around to a huge length.
Bytes sem(Bytes v, std::size_t quantos) {
  v.resize(v.size() - quantos);
  return v;
}

// Each expected text shows which check stops the reading, so the order of checks is part of what
// is tested. Offsets in the messages are hexadecimal and belong to the file being read at that
// moment: an index with one entry has 28 bytes, and the .DAT from `dat_um` has 27.
INSTANTIATE_TEST_SUITE_P(
    Casos, IndiceDanificado,
    ::testing::Values(CasoIndice{"DatVazio", [] { return ndx_de({}); }, [] { return Bytes{}; },
                                 "read outside the file at 0x0"},
                      CasoIndice{"DatCurto", [] { return ndx_de({}); },
                                 [] {
                                   // One byte short of a signature, so the read itself fails
                                   // before any comparison.
                                   return Bytes{0x78, 0x56, 0x34};
                                 },
                                 "read outside the file at 0x0"},
                      CasoIndice{"AssinaturaDoDat", [] { return Bytes{}; },
                                 [] {
                                   // The signature in the wrong byte order. The index is empty
                                   // here and would fail too, so the error proves that the .DAT
                                   // signature is checked first.
                                   return Bytes{0x12, 0x34, 0x56, 0x78};
                                 },
                                 "SHARED.DAT: invalid signature"},
                      CasoIndice{"NdxCurto",
                                 [] {
                                   return Bytes{1, 0, 0};
                                 },
                                 dat_um, "read outside the file at 0x0"},
                      CasoIndice{"NMaiorQueOArquivo",
                                 [] {
                                   // Three entries declared and one present: the second would
                                   // start at 20 + 8 = 28, or 0x1c, exactly where the file ends.
                                   return ndx_de(3, {{0, 1, 1, 0}});
                                 },
                                 dat_um, "read outside the file at 0x1c"},
                      CasoIndice{"NEnorme", [] { return ndx_de(0xFFFFFFFF, {}); }, dat_um,
                                 "read outside the file at 0x14"},
                      CasoIndice{"PosicaoPelaMetade",
                                 [] {
                                   // 28 - 6 = 22 bytes: the position at 20 needs four and finds
                                   // two.
                                   return sem(ndx_de({{0, 1, 1, 0}}), 6);
                                 },
                                 dat_um, "read outside the file at 0x14"},
                      CasoIndice{"IdPelaMetade",
                                 [] {
                                   // 25 bytes: the position is complete, but the id at 24 (0x18)
                                   // needs two bytes and finds one.
                                   return sem(ndx_de({{0, 1, 1, 0}}), 3);
                                 },
                                 dat_um, "read outside the file at 0x18"},
                      CasoIndice{"NdxTruncadoUmByte",
                                 [] {
                                   // 27 bytes: only the flags byte at 27 is gone. Losing the kind
                                   // or the flags gives its own message, without an offset.
                                   return sem(ndx_de({{0, 1, 1, 0}}), 1);
                                 },
                                 dat_um, "NDX truncated"},
                      CasoIndice{"NdxTruncadoDoisBytes",
                                 [] {
                                   // 36 - 2 = 34 bytes: the second entry keeps its position and id
                                   // but loses its kind and flags.
                                   return sem(ndx_de({{0, 1, 1, 0}, {0, 2, 1, 0}}), 2);
                                 },
                                 dat_um, "NDX truncated"},
                      // Entry 1 is checked after entry 0 passed: its position error names 0x1c.
                      CasoIndice{"SegundaEntradaFaltando",
                                 [] {
                                   return sem(ndx_de({{0, 1, 1, 0}, {0, 2, 1, 0}}), 8);
                                 },
                                 dat_um, "read outside the file at 0x1c"},
                      CasoIndice{"SemAssinatura",
                                 [] {
                                   // 1 + 14 = 15, or 0xf: four bytes can be read there, but they
                                   // start one byte into the real signature.
                                   return ndx_de({{1, 1, 1, 0}});
                                 },
                                 dat_um, "SHARED: record without signature at 0xf"},
                      CasoIndice{"AssinaturaForaDoDat",
                                 [] {
                                   // 0x20 + 14 = 46, or 0x2e, entirely beyond the 27 bytes.
                                   return ndx_de({{0x20, 1, 1, 0}});
                                 },
                                 dat_um, "read outside the file at 0x2e"},
                      CasoIndice{"AssinaturaCortada",
                                 [] {
                                   // 10 + 14 = 24, or 0x18: three bytes remain where the signature
                                   // needs four.
                                   return ndx_de({{10, 1, 1, 0}});
                                 },
                                 dat_um, "read outside the file at 0x18"},
                      CasoIndice{"PosicaoMaxima",
                                 [] {
                                   // Adding 14 must be done in more than 32 bits. A wrapped sum
                                   // would be 13, inside the file, and the message would name
                                   // another place.
                                   return ndx_de({{0xFFFFFFFF, 1, 1, 0}});
                                 },
                                 dat_um, "read outside the file at 0x10000000d"},
                      CasoIndice{"TamanhoCortado",
                                 [] {
                                   // With the .DAT cut to 21 bytes, the signature at 14 is intact
                                   // but the size field at 20 (0x14) has one byte left.
                                   return ndx_de({{0, 1, 1, 0}});
                                 },
                                 [] { return sem(dat_um(), 6); }, "read outside the file at 0x14"},
                      CasoIndice{"UmByteAlemDoFim",
                                 [] {
                                   // 26 bytes: the header is complete up to 24, but 24 + 3 = 27
                                   // exceeds the file by one.
                                   return ndx_de({{0, 1, 1, 0}});
                                 },
                                 [] { return sem(dat_um(), 1); },
                                 "SHARED: record at 0xe runs past the end of the file"},
                      CasoIndice{"TamanhoEnorme",
                                 [] {
                                   return ndx_de({{0, 1, 1, 0}});
                                 },
                                 [] {
                                   Dat d;
                                   // In 32 bits, 24 + 0xFFFFFFFF would wrap to 23 and look as if
                                   // it fitted, so the bounds check has to survive this size.
                                   d.gravar(texto("abc"), 0xFFFFFFFF);
                                   return d.bytes;
                                 },
                                 "SHARED: record at 0xe runs past the end of the file"},
                      // A good first entry does not save a bad second one.
                      CasoIndice{"SegundaEntradaRuim",
                                 [] {
                                   return ndx_de({{0, 1, 1, 0}, {1, 2, 1, 0}});
                                 },
                                 dat_um, "SHARED: record without signature at 0xf"}),
    [](const ::testing::TestParamInfo<CasoIndice>& i) { return std::string(i.param.nome); });

TEST(Banco, NomeVazioNaMensagem) {
  // Four bytes are enough for the signature to be read, so the failure comes from the comparison.
  // The name is put before ".DAT" as it is, even when it has no characters.
  auto b = BancoObjetos::ler_indice("", Bytes{}, Bytes{0, 0, 0, 0});
  ASSERT_FALSE(b);
  EXPECT_EQ(b.error(), ".DAT: invalid signature");
}

class ArquivosDoBanco : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so each one gets its own `pasta`.
  fixture::PastaTemporaria pasta{"banco"};

  // A bank whose only object (kind 4, id 1) holds `conteudo`.
  static void gravar_banco(const fs::path& ndx, const fs::path& dat, const std::string& conteudo) {
    // The .DAT comes first because the index entry needs the position that `gravar` returns.
    Dat d;
    const auto p = d.gravar(texto(conteudo));
    fixture::gravar(ndx, ndx_de({{p, 1, 4, 0}}));
    fixture::gravar(dat, d.bytes);
  }
};

TEST_F(ArquivosDoBanco, AbreComExtensoesMaiusculas) {
  gravar_banco(pasta.caminho() / "SHARED.NDX", pasta.caminho() / "SHARED.DAT", "upper");
  auto b = BancoObjetos::abrir(pasta.caminho() / "SHARED");
  ASSERT_TRUE(b) << b.error();
  EXPECT_EQ(b->nome, "SHARED");
  EXPECT_EQ(buscar(*b, 1, 4), "upper");
}

// With both spellings present, the upper-case extension wins. This needs a file system that
// distinguishes case; elsewhere the two pairs would be the same files.
TEST_F(ArquivosDoBanco, MaiusculaAntesDeMinuscula) {
  gravar_banco(pasta.caminho() / "b.NDX", pasta.caminho() / "b.DAT", "upper");
  gravar_banco(pasta.caminho() / "b.ndx", pasta.caminho() / "b.dat", "lower");
  auto b = BancoObjetos::abrir(pasta.caminho() / "b");
  ASSERT_TRUE(b) << b.error();
  EXPECT_EQ(buscar(*b, 1, 4), "upper");
  EXPECT_EQ(b->nome, "B");
}

TEST_F(ArquivosDoBanco, MinusculaQuandoNaoHaMaiuscula) {
  gravar_banco(pasta.caminho() / "tervold.ndx", pasta.caminho() / "tervold.dat", "lower");
  // A folder of the upper-case name cannot be read and is passed over.
  fs::create_directory(pasta.caminho() / "tervold.NDX");
  auto b = BancoObjetos::abrir(pasta.caminho() / "tervold");
  ASSERT_TRUE(b) << b.error();
  EXPECT_EQ(b->nome, "TERVOLD");
  EXPECT_EQ(buscar(*b, 1, 4), "lower");
}

// The lookup replaces ".bin" with the extension sought, while the bank's name keeps it. The index
// is upper-case and the data lower-case here, so the spelling is settled separately for each file.
TEST_F(ArquivosDoBanco, ExtensaoDoCaminhoESubstituida) {
  gravar_banco(pasta.caminho() / "sound.NDX", pasta.caminho() / "sound.dat", "sound");
  auto b = BancoObjetos::abrir(pasta.caminho() / "sound.bin");
  ASSERT_TRUE(b) << b.error();
  EXPECT_EQ(b->nome, "SOUND.BIN");
  EXPECT_EQ(buscar(*b, 1, 4), "sound");
}

// The index is looked for before the data, so with both absent the message names .ndx. The
// extension is shown in lower case even when it was asked for as "NdX".
TEST_F(ArquivosDoBanco, ArquivoQueFalta) {
  const fs::path caminho = pasta.caminho() / "SHARED";
  auto sem_nada = BancoObjetos::abrir(caminho);
  ASSERT_FALSE(sem_nada);
  EXPECT_EQ(sem_nada.error(), "could not find " + caminho.string() + ".ndx");

  // With an index now in place, the search gets as far as the .DAT.
  fixture::gravar(pasta.caminho() / "SHARED.NDX", ndx_de({}));
  auto sem_dat = BancoObjetos::abrir(caminho);
  ASSERT_FALSE(sem_dat);
  EXPECT_EQ(sem_dat.error(), "could not find " + caminho.string() + ".dat");

  // The path as passed in, even with an extension that the lookup replaced.
  auto com_ext = banco::ler_arquivo_com_extensao(pasta.caminho() / "x.bin", "NdX");
  ASSERT_FALSE(com_ext);
  EXPECT_EQ(com_ext.error(), "could not find " + (pasta.caminho() / "x.bin").string() + ".ndx");
}

TEST_F(ArquivosDoBanco, LeituraInteira) {
  Bytes grande(200000);
  // Since 7 is odd, i * 7 goes through all 256 byte values, line ends and zeros among them, so a
  // read that translated text or stopped at a zero would be noticed. Asking for "dat" also finds
  // the upper-case "g.DAT".
  for (std::size_t i = 0; i < grande.size(); ++i) grande[i] = static_cast<std::uint8_t>(i * 7);
  fixture::gravar(pasta.caminho() / "g.DAT", grande);
  auto r = banco::ler_arquivo_com_extensao(pasta.caminho() / "g", "dat");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, grande);
}

// An error from `ler_indice` comes out of `abrir` unchanged, with the name taken from the path.
TEST_F(ArquivosDoBanco, ErroDoIndiceAoAbrir) {
  fixture::gravar(pasta.caminho() / "SHARED.NDX", ndx_de({}));
  fixture::gravar(pasta.caminho() / "SHARED.DAT", Bytes{1, 2, 3, 4});
  auto b = BancoObjetos::abrir(pasta.caminho() / "SHARED");
  ASSERT_FALSE(b);
  EXPECT_EQ(b.error(), "SHARED.DAT: invalid signature");
}

TEST_F(ArquivosDoBanco, NomeEmMaiusculasDaUltimaParte) {
  struct Caso {
    std::string parte;
    std::string nome;
  };
  // Upper-casing works on Unicode characters, not bytes, and may change the length: ß becomes SS,
  // and ÿ moves to another block. The literal for "straße" is split in two because a hex escape
  // takes every hex digit that follows, so an adjoining "e" would be read as part of \x9f.
  const std::vector<Caso> casos = {
      {"Shared", "SHARED"},
      {"t\xc3\xa9rvold", "T\xc3\x89RVOLD"},  // é -> É
      {"x\xffy", "X\xef\xbf\xbdY"},          // an invalid byte becomes U+FFFD
      {"a\xe2\x82z", "A\xef\xbf\xbdZ"},      // a cut sequence is one U+FFFD
      {"stra\xc3\x9f"
       "e",
       "STRASSE"},
      {"\xd0\xb1\xd0\xb0\xd0\xbd\xd0\xba", "\xd0\x91\xd0\x90\xd0\x9d\xd0\x9a"},  // банк
      {"\xce\xbc\xcf\x81\xce\xb3", "\xce\x9c\xce\xa1\xce\x93"},  // Greek: μργ -> ΜΡΓ
      {"\xc5\x82\xc3\xbf", "\xc5\x81\xc5\xb8"},                  // łÿ -> ŁŸ
  };
  for (const auto& c : casos) {
    // Files are created under the original bytes, invalid ones included: only the bank's name is
    // converted, and the lookup still uses the path as given.
    gravar_banco(pasta.caminho() / (c.parte + ".NDX"), pasta.caminho() / (c.parte + ".DAT"), "n");
    auto b = BancoObjetos::abrir(pasta.caminho() / c.parte);
    ASSERT_TRUE(b) << b.error();
    EXPECT_EQ(b->nome, c.nome) << c.parte;
  }
}

TEST_F(ArquivosDoBanco, CaminhoSemUltimaParte) {
  // "d/" ends in no component: the bank is nameless, and its files are "d/.NDX" and "d/.DAT".
  fs::create_directory(pasta.caminho() / "d");
  gravar_banco(pasta.caminho() / "d" / ".NDX", pasta.caminho() / "d" / ".DAT", "anon");
  // Appending an empty path adds a trailing separator, which leaves the last component empty.
  auto b = BancoObjetos::abrir(pasta.caminho() / "d" / "");
  ASSERT_TRUE(b) << b.error();
  EXPECT_EQ(b->nome, "");
  EXPECT_EQ(buscar(*b, 1, 4), "anon");
}

// A damaged bank gives an error or a bank whose every object fetches without reading outside the
// buffer: both files cut at every length, and bytes flipped with a fixed seed.
TEST(Banco, SobreviveACortesEBytesTrocados) {
  // Covers plain, packed and empty records and one repeated key. A fetch by key 2/5 gives the last
  // object, yet `tentar` compares it with the first record's size as well, so "later" must not be
  // longer than "plain record".
  const std::vector<fixture::ObjetoBanco> objetos = {
      {.tipo = 2, .id = 5, .dados = texto("plain record"), .comprimido = false},
      {.tipo = 2, .id = 6, .dados = texto("abcabcabcabc packed packed packed"), .comprimido = true},
      {.tipo = 4, .id = 1, .dados = Bytes(40, ' '), .comprimido = true},
      {.tipo = 9, .id = 7, .dados = {}, .comprimido = true},
      {.tipo = 9, .id = 8, .dados = {}},
      {.tipo = 2, .id = 5, .dados = texto("later"), .comprimido = true},
  };
  const auto arquivos = fixture::escrever_banco(objetos);

  // Every fetch of an opened bank answers; a fetched object is never longer than its u16 size.
  const auto tentar = [](const Bytes& ndx, const Bytes& dat) {
    auto b = BancoObjetos::ler_indice("SHARED", ndx, dat);
    // A refused bank is an acceptable outcome. The return value only tells whether it opened, and
    // a failed fetch further down is tolerated too.
    if (!b) return false;
    for (const auto& r : b->registros) {
      EXPECT_LE(r.inicio + r.tamanho, b->dados.size());
      auto o = b->objeto(r.chave.id, r.chave.tipo);
      if (o && o->has_value()) {
        // A plain object cannot exceed its stored size. A packed one is limited by its u16 size
        // field, since the stored size says nothing about the unpacked length.
        EXPECT_LE((*o)->size(), (r.flags & 1) ? 0xFFFFU : r.tamanho);
      }
    }
    return true;
  };

  // The undamaged pair has to open, otherwise the refusals below would prove nothing.
  ASSERT_TRUE(tentar(arquivos.ndx, arquivos.dat));
  // Every shorter length must be refused, because the last entry always loses at least its flags
  // byte.
  for (std::size_t n = 0; n < arquivos.ndx.size(); ++n) {
    const Bytes cortado(arquivos.ndx.begin(),
                        arquivos.ndx.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(tentar(cortado, arquivos.dat)) << "NDX cut to " << n;
  }
  // The last record ends where the file ends, so any cut takes away part of it or of something
  // before it.
  for (std::size_t n = 0; n < arquivos.dat.size(); ++n) {
    const Bytes cortado(arquivos.dat.begin(),
                        arquivos.dat.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(tentar(arquivos.ndx, cortado)) << "DAT cut to " << n;
  }

  // The seed is fixed and the raw generator output is used, without a library distribution, so the
  // same flips are made on each platform.
  std::mt19937 g(101);
  int abertos = 0;
  for (int rodada = 0; rodada < 3000; ++rodada) {
    // Fresh copies each round, so damage does not pile up.
    Bytes ndx = arquivos.ndx;
    Bytes dat = arquivos.dat;
    for (int k = 1 + static_cast<int>(g() % 4); k > 0; --k) {
      Bytes& alvo = g() % 2 ? ndx : dat;
      // The XOR value lies between 1 and 255, never 0, so each flip really changes the byte,
      // though a later flip in the round may hit the same one.
      alvo[g() % alvo.size()] ^= static_cast<std::uint8_t>(1 + g() % 255);
    }
    abertos += tentar(ndx, dat) ? 1 : 0;
  }
  // Flips in unread bytes and stored data keep the bank readable: both outcomes are exercised.
  EXPECT_GT(abertos, 100);
  // Of 3000 rounds, some must open and some must fail. The limits are wide, so a change to the
  // objects above can shift the count without breaking the test.
  EXPECT_LT(abertos, 2900);
}

}  // namespace
