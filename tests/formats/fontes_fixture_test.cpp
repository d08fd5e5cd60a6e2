// Fonts written by the fixture read back: .FNT resources, .FON files with several faces, and
// Macintosh FONT resources, down to the pixels they render and write into a surface.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixture/fontes.hpp"
#include "formats/fonte.hpp"
#include "formats/quadro.hpp"

namespace {

namespace fonte = engine::formats::fonte;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;
using fixture::FonteFntEscrita;
using fixture::FonteMacEscrita;

// A coverage mask as the written glyphs say it should come out.
struct Esperada {
  std::size_t largura = 0;
  std::size_t altura = 0;
  engine::Bytes pixels;

  void acende(std::size_t x, std::size_t y) {
    if (x < largura) pixels[y * largura + x] = 1;
  }
};

const fixture::GlifoFnt& glifo_fnt(const FonteFntEscrita& f, std::uint8_t codigo) {
  if (codigo < f.primeiro || codigo > f.ultimo) {
    codigo = std::clamp(f.padrao, f.primeiro, f.ultimo);
  }
  return f.glifos[codigo - f.primeiro];
}

Esperada esperada_fnt(const FonteFntEscrita& f, const engine::Bytes& codigos) {
  Esperada m;
  m.altura = f.altura;
  for (auto c : codigos) m.largura += glifo_fnt(f, c).largura;
  m.pixels.assign(m.largura * m.altura, 0);
  std::size_t pena = 0;
  for (auto c : codigos) {
    const auto& g = glifo_fnt(f, c);
    for (std::size_t y = 0; y < f.altura; ++y) {
      for (std::size_t x = 0; x < g.largura; ++x) {
        if (g.aceso(x, y)) m.acende(pena + x, y);
      }
    }
    pena += g.largura;
  }
  return m;
}

const fixture::GlifoMac& glifo_mac(const FonteMacEscrita& f, std::uint8_t codigo) {
  if (codigo < f.glifos.size() && !f.glifos[codigo].ausente) return f.glifos[codigo];
  return f.glifo_ausente;
}

// Strike row 0 is never drawn; a glyph starts at kernMax plus its offset, or at 0 when kernMax is
// negative, in which case every advance gains a pixel.
Esperada esperada_mac(const FonteMacEscrita& f, const engine::Bytes& codigos) {
  auto extra = f.kern_max < 0 ? 1u : 0u;
  Esperada m;
  m.altura = f.altura - 1u;
  for (auto c : codigos) m.largura += glifo_mac(f, c).avanco + extra;
  m.pixels.assign(m.largura * m.altura, 0);
  std::size_t pena = 0;
  for (auto c : codigos) {
    const auto& g = glifo_mac(f, c);
    std::size_t x0 = f.kern_max < 0 ? 0 : static_cast<std::size_t>(f.kern_max) + g.deslocamento;
    for (std::size_t y = 1; y < f.altura; ++y) {
      for (std::size_t x = 0; x < g.colunas; ++x) {
        if (g.aceso(x, y)) m.acende(pena + x0 + x, y - 1);
      }
    }
    pena += g.avanco + extra;
  }
  return m;
}

void espera_mascara(const fonte::Mascara& lida, const Esperada& esperada, const std::string& caso) {
  EXPECT_EQ(lida.largura, esperada.largura) << caso;
  EXPECT_EQ(lida.altura, esperada.altura) << caso;
  EXPECT_EQ(lida.pixels, esperada.pixels) << caso;
}

engine::Bytes todos_os_codigos() {
  engine::Bytes b(256);
  for (std::size_t i = 0; i < 256; ++i) b[i] = static_cast<std::uint8_t>(i);
  return b;
}

// Each glyph, and a text of every code (those outside the range drawing as the default character),
// renders as written; bits past a glyph's width in its last byte column are not drawn.
TEST(FontesFixture, FntRenderizaOsGlifosEscritos) {
  struct Caso {
    std::uint16_t altura;
    std::uint8_t primeiro, ultimo, padrao;
    bool bits_extras;
  };
  const Caso casos[] = {{13, 0x20, 0x7E, '?', false},
                        {8, 0x20, 0xFF, 0x80, true},
                        {16, 0x41, 0x5A, 0x20, true},
                        {1, 0x00, 0x00, 0x00, false}};
  for (const auto& c : casos) {
    auto escrita = fixture::fonte_fnt_de_teste("Face", c.altura, c.altura, c.primeiro, c.ultimo);
    escrita.padrao = c.padrao;
    escrita.bits_extras = c.bits_extras;
    auto lida = fonte::ler_fnt(fixture::escrever_fnt(escrita));
    auto caso = fmt::format("height {} chars {:#x}..{:#x}", c.altura, c.primeiro, c.ultimo);
    ASSERT_TRUE(lida.has_value()) << caso << ": " << lida.error();
    const auto* fnt = lida->fnt();
    ASSERT_NE(fnt, nullptr);
    EXPECT_EQ(fnt->nome, "Face") << caso;
    EXPECT_EQ(fnt->altura, escrita.altura) << caso;
    EXPECT_EQ(fnt->ascendente, escrita.ascendente) << caso;
    EXPECT_EQ(fnt->primeiro, c.primeiro) << caso;
    EXPECT_EQ(fnt->ultimo, c.ultimo) << caso;
    EXPECT_EQ(fnt->padrao, c.padrao) << caso;
    for (unsigned codigo = c.primeiro; codigo <= c.ultimo; ++codigo) {
      engine::Bytes um = {static_cast<std::uint8_t>(codigo)};
      EXPECT_EQ(lida->largura(um), glifo_fnt(escrita, um[0]).largura) << caso << " code " << codigo;
      espera_mascara(lida->renderizar(um), esperada_fnt(escrita, um),
                     fmt::format("{} code {}", caso, codigo));
    }
    auto texto = todos_os_codigos();
    EXPECT_EQ(lida->largura(texto), esperada_fnt(escrita, texto).largura) << caso;
    espera_mascara(lida->renderizar(texto), esperada_fnt(escrita, texto), caso + " all codes");
  }
}

// Several faces and heights in one .FON, beside a font directory and a resource of another type
// whose id differs from 0x8008 only in bit 15.
TEST(FontesFixture, FonListaAsFacesEEscolhePorNomeEAltura) {
  struct Face {
    std::string nome;
    std::uint16_t altura;
  };
  const std::vector<Face> faces = {{"Helv", 8},     {"Helv", 10}, {"Tms Rmn", 10}, {"Helv", 13},
                                   {"Tms Rmn", 12}, {"Helv", 10}, {"System", 16}};
  std::vector<FonteFntEscrita> escritas;
  std::vector<engine::Bytes> fnts;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    escritas.push_back(fixture::fonte_fnt_de_teste(faces[i].nome, faces[i].altura,
                                                   static_cast<std::uint32_t>(50 + i)));
    fnts.push_back(fixture::escrever_fnt(escritas.back()));
  }
  auto exe = fixture::executavel_fon(fnts);
  exe.recursos.push_back({0x0008, std::uint16_t{1}, engine::Bytes(40, 0xEE)});
  auto fon = fixture::escrever_ne(exe);

  auto lidas = fonte::ler_fon(fon);
  ASSERT_TRUE(lidas.has_value()) << lidas.error();
  ASSERT_EQ(lidas->size(), faces.size());
  for (std::size_t i = 0; i < faces.size(); ++i) {
    EXPECT_EQ((*lidas)[i].nome(), faces[i].nome) << i;
    EXPECT_EQ((*lidas)[i].altura_pixels(), faces[i].altura) << i;
  }

  // The chosen font is identified by the widths of its glyphs, which differ from font to font.
  auto escolhida = [&](std::string_view nome,
                       std::optional<std::uint64_t> altura) -> std::optional<std::size_t> {
    auto f = fonte::escolher(*fonte::ler_fon(fon), nome, altura);
    if (!f) return std::nullopt;
    auto texto = todos_os_codigos();
    auto mascara = f->renderizar(texto);
    for (std::size_t i = 0; i < escritas.size(); ++i) {
      auto e = esperada_fnt(escritas[i], texto);
      if (mascara.largura == e.largura && mascara.altura == e.altura &&
          mascara.pixels == e.pixels) {
        return i;
      }
    }
    ADD_FAILURE() << nome << " renders as none of the fonts written";
    return std::nullopt;
  };
  EXPECT_EQ(escolhida("Tms Rmn", 12), 4u);
  EXPECT_EQ(escolhida("Tms Rmn", std::nullopt), 2u);
  EXPECT_EQ(escolhida("Helv", 10), 1u);
  EXPECT_EQ(escolhida("Helv", 13), 3u);
  EXPECT_EQ(escolhida("Helv", std::nullopt), 0u);
  EXPECT_EQ(escolhida("System", 16), 6u);
  EXPECT_EQ(escolhida("Helv", 11), std::nullopt);
  EXPECT_EQ(escolhida("helv", 10), std::nullopt);
  EXPECT_EQ(escolhida("Courier", std::nullopt), std::nullopt);
}

// Text written into a surface with a face of a synthetic .FON: every pixel of the surface is the
// glyph bit the fixture wrote (text colour or background), or the untouched fill outside the text.
TEST(FontesFixture, EscreverNoQuadroMostraOsBitsDosGlifos) {
  std::vector<engine::Bytes> fnts = {
      fixture::escrever_fnt(fixture::fonte_fnt_de_teste("Sans", 12, 1)),
      fixture::escrever_fnt(fixture::fonte_fnt_de_teste("Serif", 11, 2)),
  };
  auto escrita = fixture::fonte_fnt_de_teste("Serif", 11, 2);
  auto lidas = fonte::ler_fon(fixture::escrever_fon(fnts));
  ASSERT_TRUE(lidas.has_value()) << lidas.error();
  auto fonte_lida = fonte::escolher(std::move(*lidas), "Serif", 11);
  ASSERT_TRUE(fonte_lida.has_value());

  auto codigos = fonte_lida->glifos("Olá, Ção~\x7F!");
  ASSERT_EQ(codigos, (engine::Bytes{'O', 'l', 'a', ',', ' ', 'C', 'a', 'o', '~', 0x7F, '!'}));
  auto mascara = esperada_fnt(escrita, codigos);

  const std::uint8_t fundo_quadro = 3;
  const std::uint8_t tinta = 9;
  const std::uint8_t papel = 14;
  const Retangulo r{10, 5, 170, 30};
  for (std::uint16_t alinhamento : std::vector<std::uint16_t>{0, 1, 2, 3, 7}) {
    auto q = Quadro::novo(200, 40, fundo_quadro);
    q.escrever(r, *fonte_lida, codigos, alinhamento, tinta, papel);

    auto w = static_cast<int>(mascara.largura);
    auto h = static_cast<int>(mascara.altura);
    int xs = alinhamento == 1 ? r.x0 + 4 : alinhamento == 2 ? r.x1 - w - 4 : (r.x0 + r.x1 - w) >> 1;
    xs = std::max<int>(xs, r.x0);
    int ys = (r.y0 + r.y1 - h) >> 1;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 200; ++x) {
        std::uint8_t esperado = fundo_quadro;
        if (x >= xs && x < xs + w && y >= ys && y < ys + h) {
          esperado =
              mascara.pixels[static_cast<std::size_t>((y - ys) * w + (x - xs))] ? tinta : papel;
        } else if (alinhamento == 3 && y >= ys && y < ys + h && x >= r.x0 && x < r.x1) {
          esperado = papel;
        }
        ASSERT_EQ(q.pixels[static_cast<std::size_t>(y * 200 + x)], esperado)
            << "alignment " << alinhamento << " at (" << x << ", " << y << ")";
      }
    }
  }
}

// Macintosh FONT resources render each glyph as written, for kernMax zero, positive and negative,
// with missing characters drawn as the missing glyph.
TEST(FontesFixture, FontMacRenderizaOsGlifosEscritos) {
  struct Caso {
    std::uint16_t altura;
    std::uint16_t ultimo;
    std::int16_t kern_max;
  };
  const Caso casos[] = {{12, 127, 0}, {9, 40, 2}, {14, 200, -1}, {2, 3, 0}};
  for (const auto& c : casos) {
    auto escrita = fixture::fonte_mac_de_teste(c.altura, c.ultimo, c.kern_max, c.altura);
    auto lida = fonte::ler_font_mac(fixture::escrever_font_mac(escrita));
    auto caso = fmt::format("height {} last {} kernMax {}", c.altura, c.ultimo, c.kern_max);
    ASSERT_TRUE(lida.has_value()) << caso << ": " << lida.error();
    ASSERT_NE(lida->mac(), nullptr);
    EXPECT_EQ(lida->mac()->ultimo, c.ultimo) << caso;
    EXPECT_EQ(lida->mac()->altura, c.altura) << caso;
    EXPECT_EQ(lida->mac()->kern_max, c.kern_max) << caso;
    for (unsigned codigo = 0; codigo < 256; ++codigo) {
      engine::Bytes um = {static_cast<std::uint8_t>(codigo)};
      espera_mascara(lida->renderizar(um), esperada_mac(escrita, um),
                     fmt::format("{} code {}", caso, codigo));
    }
    auto texto = todos_os_codigos();
    EXPECT_EQ(lida->largura(texto), esperada_mac(escrita, texto).largura) << caso;
    espera_mascara(lida->renderizar(texto), esperada_mac(escrita, texto), caso + " all codes");
  }
}

// Cut at every length and with random bytes changed, each font file goes through its reader with a
// value or an error; a font read that way still measures and renders every code.
TEST(FontesFixture, BytesCortadosOuAlteradosNaoQuebramOLeitor) {
  auto usa = [](const fonte::Fonte& f) {
    auto texto = todos_os_codigos();
    auto largura = f.largura(texto);
    // A changed height or width can ask for a mask of gigabytes, which is not what this checks.
    if (largura * f.altura() > (std::size_t{1} << 24)) return;
    auto m = f.renderizar(texto);
    ASSERT_EQ(m.largura, largura);
    ASSERT_EQ(m.pixels.size(), m.largura * m.altura);
  };
  auto fnt = fixture::escrever_fnt(fixture::fonte_fnt_de_teste("Curta", 9, 3, 0x41, 0x5A));
  std::vector<engine::Bytes> dois = {
      fnt, fixture::escrever_fnt(fixture::fonte_fnt_de_teste("Outra", 7, 4, 0x30, 0x39))};
  auto fon = fixture::escrever_fon(dois);
  auto mac = fixture::escrever_font_mac(fixture::fonte_mac_de_teste(10, 60, 1, 5));

  struct Amostra {
    const engine::Bytes* bytes;
    std::function<void(const engine::Bytes&)> ler;
  };
  const Amostra amostras[] = {
      {&fnt,
       [&](const engine::Bytes& b) {
         if (auto f = fonte::ler_fnt(b)) usa(*f);
       }},
      {&fon,
       [&](const engine::Bytes& b) {
         if (auto fs = fonte::ler_fon(b)) {
           for (const auto& f : *fs) usa(f);
         }
       }},
      {&mac,
       [&](const engine::Bytes& b) {
         if (auto f = fonte::ler_font_mac(b)) usa(*f);
       }},
  };
  std::mt19937 gerador(11);
  for (const auto& amostra : amostras) {
    const auto& original = *amostra.bytes;
    for (std::size_t n = 0; n <= original.size(); ++n) {
      amostra.ler(
          engine::Bytes(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(n)));
    }
    for (int i = 0; i < 1500; ++i) {
      auto b = original;
      auto trocas = 1 + gerador() % 4;
      for (unsigned k = 0; k < trocas; ++k) {
        auto limite = gerador() % 2 == 0 ? std::min<std::size_t>(b.size(), 0x180) : b.size();
        b[gerador() % limite] = static_cast<std::uint8_t>(gerador());
      }
      amostra.ler(b);
    }
  }
}

}  // namespace
