#pragma once
// Hand-built font resources for the tests and benchmarks, written straight from the header tables
// of the two layouts: a Windows .FNT 2.0 resource, a .FON (NE) wrapper around such resources, and
// a big-endian Macintosh FONT resource. Glyphs are pictures of rows: '#' ink, anything else none.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base.hpp"

namespace manual {

inline void u16le(engine::Bytes& b, std::size_t pos, std::uint16_t v) {
  if (b.size() < pos + 2) b.resize(pos + 2);
  b[pos] = static_cast<std::uint8_t>(v);
  b[pos + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void u32le(engine::Bytes& b, std::size_t pos, std::uint32_t v) {
  u16le(b, pos, static_cast<std::uint16_t>(v));
  u16le(b, pos + 2, static_cast<std::uint16_t>(v >> 16));
}

inline void u16be(engine::Bytes& b, std::size_t pos, std::uint16_t v) {
  if (b.size() < pos + 2) b.resize(pos + 2);
  b[pos] = static_cast<std::uint8_t>(v >> 8);
  b[pos + 1] = static_cast<std::uint8_t>(v);
}

// A glyph of a .FNT font: its width and `altura` rows of at least that many characters.
struct GlifoFnt {
  std::uint16_t largura = 0;
  std::vector<std::string> linhas;
};

struct Fnt {
  std::uint16_t versao = 0x0200;
  std::string nome = "Teste";
  std::uint16_t altura = 0;
  std::uint16_t ascendente = 0;
  std::uint8_t primeiro = 0;
  std::uint8_t ultimo = 0;
  std::uint8_t padrao = 0;
  std::vector<GlifoFnt> glifos;  // primeiro..ultimo, then one more (the table's extra entry)
};

// Header (118 bytes), character table, face name, then each glyph as 8-pixel-wide columns of
// `altura` bytes, left column first.
inline engine::Bytes escrever_fnt(const Fnt& f) {
  engine::Bytes b(118, 0);
  u16le(b, 0, f.versao);
  u16le(b, 74, f.ascendente);
  u16le(b, 88, f.altura);
  b[95] = f.primeiro;
  b[96] = f.ultimo;
  b[97] = f.padrao;
  const std::size_t tabela = 118;
  b.resize(tabela + 4 * f.glifos.size());
  const std::size_t nome = b.size();
  u32le(b, 105, static_cast<std::uint32_t>(nome));
  b.insert(b.end(), f.nome.begin(), f.nome.end());
  b.push_back(0);
  for (std::size_t i = 0; i < f.glifos.size(); ++i) {
    const GlifoFnt& g = f.glifos[i];
    u16le(b, tabela + 4 * i, g.largura);
    u16le(b, tabela + 4 * i + 2, static_cast<std::uint16_t>(b.size()));
    for (std::size_t col = 0; col * 8 < g.largura; ++col) {
      for (std::size_t r = 0; r < f.altura; ++r) {
        std::uint8_t byte = 0;
        for (std::size_t k = 0; k < 8 && col * 8 + k < g.largura; ++k) {
          const std::string& linha = g.linhas.at(r);
          if (col * 8 + k < linha.size() && linha[col * 8 + k] == '#')
            byte = static_cast<std::uint8_t>(byte | (0x80u >> k));
        }
        b.push_back(byte);
      }
    }
  }
  u32le(b, 2, static_cast<std::uint32_t>(b.size()));
  return b;
}

// The small face used across the tests: height 4, characters 'A'..'D', default 'B'; 'D' is 10
// pixels wide so that its bits span two byte columns.
inline Fnt fnt_teste() {
  Fnt f;
  f.altura = 4;
  f.ascendente = 3;
  f.primeiro = 'A';
  f.ultimo = 'D';
  f.padrao = 'B';
  f.glifos = {
      {3, {".#.", "#.#", "###", "#.#"}},
      {2, {"##", "#.", "##", "##"}},
      {1, {"#", ".", "#", "."}},
      {10, {"#........#", ".#......#.", "..######..", "#.#....#.#"}},
      {0, {"", "", "", ""}},
  };
  return f;
}

// A .FON file: MZ stub (NE offset as a u16 at 60), NE header at 64, resource table at 128 with
// an optional block of another type, the font block (type 0x8008) and the end mark; resources
// aligned to 1 << shift.
struct Fon {
  std::vector<engine::Bytes> fontes;
  std::uint16_t deslocamento = 4;
  bool bloco_estranho = true;  // a font-directory block (0x8007) before the fonts
};

inline engine::Bytes escrever_fon(const Fon& f) {
  engine::Bytes b(128, 0);
  b[0] = 'M';
  b[1] = 'Z';
  u16le(b, 60, 64);
  b[64] = 'N';
  b[65] = 'E';
  u16le(b, 64 + 36, 64);  // resource table at 64 + 64
  const std::size_t r = 128;
  u16le(b, r, f.deslocamento);
  std::size_t pos = r + 2;
  std::vector<std::size_t> entradas;  // where each font entry sits
  std::size_t estranha = 0;
  if (f.bloco_estranho) {
    u16le(b, pos, 0x8007);
    u16le(b, pos + 2, 1);
    estranha = pos + 8;
    pos += 8 + 12;
  }
  u16le(b, pos, 0x8008);
  u16le(b, pos + 2, static_cast<std::uint16_t>(f.fontes.size()));
  pos += 8;
  for (std::size_t i = 0; i < f.fontes.size(); ++i) {
    entradas.push_back(pos);
    pos += 12;
  }
  u16le(b, pos, 0);
  pos += 2;
  b.resize(pos);
  const std::size_t unidade = std::size_t{1} << f.deslocamento;
  const auto alinhar = [&] { b.resize((b.size() + unidade - 1) / unidade * unidade); };
  if (f.bloco_estranho) {
    alinhar();
    u16le(b, estranha, static_cast<std::uint16_t>(b.size() / unidade));
    u16le(b, estranha + 2, 1);
    b.resize(b.size() + unidade, 0xEE);
  }
  for (std::size_t i = 0; i < f.fontes.size(); ++i) {
    alinhar();
    const std::size_t tam = (f.fontes[i].size() + unidade - 1) / unidade;
    u16le(b, entradas[i], static_cast<std::uint16_t>(b.size() / unidade));
    u16le(b, entradas[i] + 2, static_cast<std::uint16_t>(tam));
    u16le(b, entradas[i] + 6, static_cast<std::uint16_t>(0x8001 + i));
    b.insert(b.end(), f.fontes[i].begin(), f.fontes[i].end());
  }
  alinhar();
  return b;
}

// A glyph of a FONT resource: strike rows (row 0 included), its offset and advance.
struct GlifoMac {
  std::vector<std::string> linhas;
  std::uint8_t deslocamento = 0;
  std::uint8_t avanco = 0;
};

struct Mac {
  std::uint16_t primeiro = 0;
  std::uint16_t ultimo = 0;
  std::int16_t kern_max = 0;
  std::uint16_t altura = 0;
  // Glyphs 0..ultimo + 1 (the last is the missing glyph); none = no glyph (0xFFFF).
  std::vector<std::optional<GlifoMac>> glifos;
};

inline engine::Bytes escrever_mac(const Mac& m) {
  std::vector<std::uint16_t> locais;
  std::vector<std::uint16_t> larguras;
  std::size_t colunas = 0;
  for (const auto& g : m.glifos) {
    locais.push_back(static_cast<std::uint16_t>(colunas));
    if (g) {
      colunas += g->linhas.empty() ? 0 : g->linhas[0].size();
      larguras.push_back(static_cast<std::uint16_t>((g->deslocamento << 8) | g->avanco));
    } else {
      larguras.push_back(0xFFFF);
    }
  }
  locais.push_back(static_cast<std::uint16_t>(colunas));
  larguras.push_back(0xFFFF);
  const std::size_t palavras = (colunas + 15) / 16;
  const std::size_t por_linha = 2 * palavras;
  engine::Bytes strike(por_linha * m.altura, 0);
  for (std::size_t i = 0; i < m.glifos.size(); ++i) {
    if (!m.glifos[i]) continue;
    for (std::size_t r = 0; r < m.altura && r < m.glifos[i]->linhas.size(); ++r) {
      const std::string& linha = m.glifos[i]->linhas[r];
      for (std::size_t k = 0; k < linha.size(); ++k) {
        if (linha[k] != '#') continue;
        const std::size_t col = locais[i] + k;
        strike[r * por_linha + col / 8] |= static_cast<std::uint8_t>(0x80u >> (col % 8));
      }
    }
  }
  engine::Bytes b(26, 0);
  u16be(b, 0, 0x9000);
  u16be(b, 2, m.primeiro);
  u16be(b, 4, m.ultimo);
  u16be(b, 8, static_cast<std::uint16_t>(m.kern_max));
  u16be(b, 14, m.altura);
  u16be(b, 24, static_cast<std::uint16_t>(palavras));
  b.insert(b.end(), strike.begin(), strike.end());
  // The tables hold ultimo + 3 entries whatever glyph list was given.
  locais.resize(std::size_t{m.ultimo} + 3, static_cast<std::uint16_t>(colunas));
  larguras.resize(std::size_t{m.ultimo} + 3, 0xFFFF);
  for (const std::uint16_t v : locais) u16be(b, b.size(), v);
  for (const std::uint16_t v : larguras) u16be(b, b.size(), v);
  return b;
}

// A FONT with characters 0..ultimo where only 'a' (97), 'b' and 142 have glyphs (those up to
// `ultimo`), plus the missing glyph; strike height 4 (3 drawn rows).
inline Mac mac_teste(std::uint16_t ultimo = 150, std::int16_t kern_max = 0) {
  Mac m;
  m.ultimo = ultimo;
  m.kern_max = kern_max;
  m.altura = 4;
  m.glifos.resize(std::size_t{ultimo} + 2);
  if (ultimo >= 98) {
    m.glifos[97] = GlifoMac{{"##", "#.", ".#", "##"}, 0, 3};
    m.glifos[98] = GlifoMac{{"###", "#.#", "###", "#.."}, 1, 4};
  }
  if (ultimo >= 142) m.glifos[142] = GlifoMac{{"#", "#", "#", "#"}, 0, 2};
  m.glifos[std::size_t{ultimo} + 1] = GlifoMac{{"####", "#..#", "#..#", "####"}, 0, 5};
  return m;
}

}  // namespace manual
