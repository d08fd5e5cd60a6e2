#include "formats/lzss.hpp"

#include <gtest/gtest.h>

#include "fixture/banco.hpp"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::Bytes;
using engine::Resultado;
namespace lzss = engine::formats::lzss;

Bytes b(std::initializer_list<int> v) {
  Bytes r;
  for (int x : v) r.push_back(static_cast<std::uint8_t>(x));
  return r;
}

Bytes texto(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

Bytes operator+(Bytes a, const Bytes& c) {
  a.insert(a.end(), c.begin(), c.end());
  return a;
}

struct CasoLzss {
  const char* nome;
  Bytes entrada;
  std::size_t tamanho;
  std::string esperado;  // the output, or the error text when `erro`
  bool erro = false;
};

void PrintTo(const CasoLzss& c, std::ostream* os) {
  *os << c.nome;
}

class Lzss : public ::testing::TestWithParam<CasoLzss> {};

TEST_P(Lzss, Descomprime) {
  const CasoLzss& c = GetParam();
  const Resultado<Bytes> r = lzss::descomprimir(c.entrada, c.tamanho);
  if (c.erro) {
    ASSERT_FALSE(r.has_value()) << std::string(r->begin(), r->end());
    EXPECT_EQ(r.error(), c.esperado);
  } else {
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_EQ(std::string(r->begin(), r->end()), c.esperado);
  }
}

// A reference is (b0, b1): ring offset b0 + 256 * (b1 >> 4), length (b1 & 0x0F) + 3.
INSTANTIATE_TEST_SUITE_P(
    Casos, Lzss,
    ::testing::Values(
        CasoLzss{"TamanhoZeroNaoLeNada", {}, 0, ""},
        CasoLzss{"Literais", b({0xFF}) + texto("ABCDEFGH") + b({0x03}) + texto("IJ"), 10,
                 "ABCDEFGHIJ"},
        CasoLzss{"AnelComecaComEspacos", b({0x00, 0x00, 0x00}), 3, "   "},
        // After 'A' at 0xFEE, r = 0xFEF; offset 0xFEE is r - 1, length 10.
        CasoLzss{"ReferenciaDeRMenos1FazCorrida", b({0x01, 'A', 0xEE, 0xF7}), 11,
                 std::string(11, 'A')},
        CasoLzss{"ReferenciaCortadaNoTamanho", b({0x01, 'A', 0xEE, 0xFF}), 5, "AAAAA"},
        // Offset r itself is the slot about to be written: still a space this early.
        CasoLzss{"ReferenciaAoProprioR", b({0x01, 'A', 0xEF, 0xF0}), 4, "A   "},
        CasoLzss{"ReferenciaAoJaEscrito", b({0x0F}) + texto("ABCD") + b({0xEF, 0xF0}), 7,
                 "ABCDBCD"},
        // Two spaces from before 0xFEE, then the two bytes just written.
        CasoLzss{"ReferenciaDosEspacosAoEscrito", b({0x03, 'A', 'B', 0xEC, 0xF1}), 6, "AB  AB"},
        // Q, R and S sit in slots 0xFFE, 0xFFF and 0x000: the reference wraps round the ring.
        CasoLzss{"ReferenciaDaVoltaDoAnel",
                 b({0xFF}) + texto("ABCDEFGH") + b({0xFF}) + texto("IJKLMNOP") + b({0x07}) +
                     texto("QRS") + b({0xFE, 0xF0}),
                 22, "ABCDEFGHIJKLMNOPQRSQRS"},
        CasoLzss{"SobraNoMesmoByteDeFlags", b({0xFF}) + texto("ABCDE"), 3, "ABC"},
        CasoLzss{"SobraDepoisDoTamanho", b({0xFF}) + texto("ABCDEFGH") + b({0x00, 0x12}), 8,
                 "ABCDEFGH"},
        CasoLzss{"EntradaVazia", {}, 1, "LZSS: input ended before the declared size", true},
        CasoLzss{"EntradaAcabaAntes", b({0xFF}) + texto("ABCDEFGH"), 9,
                 "LZSS: input ended before the declared size", true},
        CasoLzss{"LiteralTruncado", b({0x01}), 1, "LZSS: truncated literal", true},
        CasoLzss{"LiteralTruncadoNoMeio", b({0xFF, 'A', 'B'}), 5, "LZSS: truncated literal", true},
        CasoLzss{"ReferenciaSemBytes", b({0x00}), 3, "LZSS: truncated reference", true},
        CasoLzss{"ReferenciaComUmByte", b({0x00, 0x00}), 3, "LZSS: truncated reference", true},
        // Sizes the input cannot possibly reach still give the error of the stream's end.
        CasoLzss{"TamanhoEnormeLiteral", b({0xFF, 'A'}), std::size_t{1} << 40,
                 "LZSS: truncated literal", true},
        CasoLzss{"TamanhoEnormeReferencia", b({0x00, 0x00, 0x0F, 0x00}), std::size_t{1} << 40,
                 "LZSS: truncated reference", true},
        CasoLzss{"TamanhoEnormeFim", b({0xFF}) + texto("ABCDEFGH"), std::size_t{1} << 40,
                 "LZSS: input ended before the declared size", true},
        CasoLzss{"TamanhoMaximo", b({0x01, 'A'}), SIZE_MAX, "LZSS: truncated reference", true}),
    [](const ::testing::TestParamInfo<CasoLzss>& i) { return std::string(i.param.nome); });

// The algorithm as written, with its ring, to check the unpacker on long streams where the ring
// wraps many times and references reach every distance.
Resultado<Bytes> com_anel(const Bytes& entrada, std::size_t tamanho) {
  std::vector<std::uint8_t> anel(4096, 0x20);
  std::size_t r = 0xFEE;
  std::size_t i = 0;
  Bytes saida;
  while (saida.size() < tamanho) {
    if (i >= entrada.size()) return engine::falha("LZSS: input ended before the declared size");
    const unsigned flags = entrada[i++];
    for (int bit = 0; bit < 8 && saida.size() < tamanho; ++bit) {
      if ((flags >> bit) & 1U) {
        if (i >= entrada.size()) return engine::falha("LZSS: truncated literal");
        const std::uint8_t c = entrada[i++];
        saida.push_back(c);
        anel[r] = c;
        r = (r + 1) % 4096;
      } else {
        if (entrada.size() - i < 2) return engine::falha("LZSS: truncated reference");
        const std::size_t b0 = entrada[i];
        const std::size_t b1 = entrada[i + 1];
        i += 2;
        const std::size_t off = b0 + 256 * (b1 >> 4);
        for (std::size_t k = 0; k < (b1 & 0x0F) + 3; ++k) {
          const std::uint8_t c = anel[(off + k) % 4096];
          saida.push_back(c);
          anel[r] = c;
          r = (r + 1) % 4096;
        }
      }
    }
  }
  saida.resize(tamanho);
  return saida;
}

TEST(LzssLongo, IgualAoAnelEmFluxosAleatorios) {
  std::mt19937 gerador(12345);
  int completos = 0;
  for (int rodada = 0; rodada < 200; ++rodada) {
    Bytes entrada(static_cast<std::size_t>(gerador() % 6000));
    for (auto& x : entrada) x = static_cast<std::uint8_t>(gerador());
    // Streams short of, exactly at and beyond what the input gives.
    const std::size_t tamanho = gerador() % 30000;
    const auto esperado = com_anel(entrada, tamanho);
    const auto obtido = lzss::descomprimir(entrada, tamanho);
    ASSERT_EQ(obtido.has_value(), esperado.has_value()) << "rodada " << rodada;
    if (esperado) {
      ++completos;
      ASSERT_EQ(*obtido, *esperado) << "rodada " << rodada;
    } else {
      ASSERT_EQ(obtido.error(), esperado.error()) << "rodada " << rodada;
    }
  }
  // Both outcomes must be well represented for the comparison to mean anything.
  EXPECT_GT(completos, 40);
  EXPECT_LT(completos, 160);
}

// A real packed stream cut at every length fails (the declared size is out of reach), and one with
// flipped bytes gives exactly the declared size or an error.
TEST(LzssLongo, SobreviveACortesEBytesTrocados) {
  std::string base;
  for (int i = 0; i < 60; ++i)
    base += "the queen ant digs the nest " + std::to_string(i % 7) + "\r\n";
  const Bytes original = texto(base);
  const Bytes fluxo = fixture::comprimir_lzss(original);
  ASSERT_LT(fluxo.size(), original.size());
  ASSERT_EQ(lzss::descomprimir(fluxo, original.size()).value(), original);

  for (std::size_t n = 0; n < fluxo.size(); ++n) {
    const Bytes cortado(fluxo.begin(), fluxo.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(lzss::descomprimir(cortado, original.size())) << "cut to " << n;
  }

  std::mt19937 g(202);
  for (int rodada = 0; rodada < 2000; ++rodada) {
    Bytes danificado = fluxo;
    for (int k = 1 + static_cast<int>(g() % 4); k > 0; --k) {
      danificado[g() % danificado.size()] ^= static_cast<std::uint8_t>(1 + g() % 255);
    }
    const auto r = lzss::descomprimir(danificado, original.size());
    if (r) {
      EXPECT_EQ(r->size(), original.size()) << "rodada " << rodada;
    }
  }
}

}  // namespace
