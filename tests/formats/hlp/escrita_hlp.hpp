#pragma once
// A small writer of help-file bytes laid out by hand from the format's tables, for the reader's
// tests: the container and directory, the small internal files, |TOPIC records, the maps, the
// keyword tree and pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/hlp/imagens.hpp"
#include "formats/hlp/modelo.hpp"

namespace teste_hlp {

namespace hlp = engine::formats::hlp;
using engine::Bytes;
using engine::Resultado;

struct Escrita {
  Bytes b;
  Escrita& u8(std::uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Escrita& u16(std::uint16_t v) {
    return u8(static_cast<std::uint8_t>(v)).u8(static_cast<std::uint8_t>(v >> 8));
  }
  Escrita& i16(std::int16_t v) { return u16(static_cast<std::uint16_t>(v)); }
  Escrita& u32(std::uint32_t v) {
    return u16(static_cast<std::uint16_t>(v)).u16(static_cast<std::uint16_t>(v >> 16));
  }
  Escrita& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
  Escrita& texto(std::string_view t) {
    b.insert(b.end(), t.begin(), t.end());
    return *this;
  }
  Escrita& bytes(const Bytes& v) {
    b.insert(b.end(), v.begin(), v.end());
    return *this;
  }
  Escrita& zeros(std::size_t n) {
    b.insert(b.end(), n, 0);
    return *this;
  }
  // Compressed values, in the short form where it fits.
  Escrita& u16c(std::uint16_t v) {
    if (v < 0x80) return u8(static_cast<std::uint8_t>(v << 1));
    return u16(static_cast<std::uint16_t>((v << 1) | 1));
  }
  Escrita& i16c(std::int16_t v) {
    if (v >= -0x40 && v < 0x40) return u8(static_cast<std::uint8_t>((v + 0x40) << 1));
    return u16(static_cast<std::uint16_t>(((v + 0x4000) << 1) | 1));
  }
  Escrita& u32c(std::uint32_t v) {
    if (v < 0x8000) return u16(static_cast<std::uint16_t>(v << 1));
    return u32((v << 1) | 1);
  }
  Escrita& i32c(std::int32_t v) {
    if (v >= -0x4000 && v < 0x4000) return u16(static_cast<std::uint16_t>((v + 0x4000) << 1));
    return u32((static_cast<std::uint32_t>(v + 0x40000000) << 1) | 1);
  }
};

struct Entrada {
  std::string nome;
  std::int32_t offset;
};

// A leaf page: u16 unread, entry count, previous page, next page, then name + NUL + i32 offset.
inline Bytes folha(const std::vector<Entrada>& entradas, std::int16_t proxima,
                   std::optional<std::int16_t> contagem = std::nullopt) {
  Escrita e;
  e.u16(0).i16(contagem.value_or(static_cast<std::int16_t>(entradas.size()))).i16(-1).i16(proxima);
  for (const auto& en : entradas) e.texto(en.nome).u8(0).i32(en.offset);
  return e.b;
}

// An index page: u16 unread, entry count, first child, then one index entry that must be ignored.
inline Bytes indice(std::int16_t primeiro_filho) {
  Escrita e;
  e.u16(0).i16(1).i16(primeiro_filho).texto("|ZZZ").u8(0).i16(0x7777);
  return e.b;
}

struct Arvore {
  std::vector<Bytes> paginas;
  std::int16_t raiz = 0;
  std::int16_t niveis = 1;
  std::uint16_t tamanho_pagina = 0;  // 0: the largest page
};

class MontadorHlp {
 public:
  MontadorHlp() { e_.u32(hlp::kMagicHlp).i32(0).u32(0xFFFFFFFF).u32(0); }

  // Appends an internal file (header + data) and returns its offset.
  std::int32_t interno(const Bytes& dados, std::optional<std::int32_t> usado = std::nullopt) {
    const auto o = static_cast<std::int32_t>(e_.b.size());
    e_.u32(static_cast<std::uint32_t>(dados.size()))
        .i32(usado.value_or(static_cast<std::int32_t>(dados.size())))
        .u8(0)
        .bytes(dados);
    return o;
  }

  // Appends the directory and points the header at it.
  Bytes fechar(const Arvore& a) {
    std::uint16_t p = a.tamanho_pagina;
    for (const auto& pg : a.paginas) p = std::max(p, static_cast<std::uint16_t>(pg.size()));
    const auto d = static_cast<std::uint32_t>(e_.b.size());
    const auto usado = static_cast<std::int32_t>(38 + a.paginas.size() * p);
    e_.u32(static_cast<std::uint32_t>(usado)).i32(usado).u8(4);
    e_.u16(hlp::kMagicArvore).u16(0x0402).u16(p).texto("z4").zeros(14);
    e_.i16(0).i16(0).i16(a.raiz).i16(-1).i16(static_cast<std::int16_t>(a.paginas.size()));
    e_.i16(a.niveis).i32(0);
    for (const auto& pg : a.paginas) e_.bytes(pg).zeros(p - pg.size());
    Bytes saida = e_.b;
    for (int k = 0; k < 4; ++k) saida[4 + k] = static_cast<std::uint8_t>(d >> (8 * k));
    return saida;
  }

 private:
  Escrita e_;
};

using Internos = std::vector<std::pair<std::string, Bytes>>;

// A file whose directory is one leaf listing every internal file.
inline Bytes arquivo_simples(const Internos& internos) {
  MontadorHlp m;
  std::vector<Entrada> entradas;
  for (const auto& [nome, dados] : internos) entradas.push_back({nome, m.interno(dados)});
  return m.fechar({.paginas = {folha(entradas, -1)}});
}

inline Bytes dados_system(std::uint16_t menor, std::string_view titulo, bool nul = true) {
  Escrita e;
  e.u16(hlp::kMagicSystem).u16(menor).u16(1).i32(0x2A2A2A2A).u16(0).texto(titulo);
  if (nul) e.u8(0).texto("ignored");
  return e.b;
}

// |Phrases: N, an unread u16, N + 1 offsets counted from byte 4, then the texts back to back.
inline Bytes frases(const std::vector<std::string>& textos) {
  Escrita e;
  e.u16(static_cast<std::uint16_t>(textos.size())).u16(0);
  std::uint16_t pos = static_cast<std::uint16_t>(2 * (textos.size() + 1));
  e.u16(pos);
  for (const auto& t : textos) e.u16(pos = static_cast<std::uint16_t>(pos + t.size()));
  for (const auto& t : textos) e.texto(t);
  return e.b;
}

struct Descritor {
  std::uint8_t atributos;
  std::uint8_t meios_pontos;
  std::uint8_t familia;
  std::uint16_t face;
  std::array<std::uint8_t, 3> cor;
};

// |FONT with the face names as records of `largura` bytes right after the 8-byte header.
inline Bytes fonte(const std::vector<std::string>& faces, std::size_t largura,
                   const std::vector<Descritor>& descritores) {
  Escrita e;
  const auto a = std::uint16_t{8};
  const auto b = static_cast<std::uint16_t>(a + faces.size() * largura);
  e.u16(static_cast<std::uint16_t>(faces.size()))
      .u16(static_cast<std::uint16_t>(descritores.size()));
  e.u16(a).u16(b);
  for (const auto& f : faces) e.texto(f).zeros(largura - f.size());
  for (const auto& d : descritores) {
    e.u8(d.atributos).u8(d.meios_pontos).u8(d.familia).u16(d.face);
    e.u8(d.cor[0]).u8(d.cor[1]).u8(d.cor[2]).u8(0xAA).u8(0xBB).u8(0xCC);
  }
  return e.b;
}

inline hlp::ArquivoHlp arquivo_de(Bytes bytes) {
  hlp::ArquivoHlp a;
  a.dados = std::move(bytes);
  auto d = hlp::ler_conteiner(a.dados);
  EXPECT_TRUE(d.has_value()) << d.error();
  if (d) a.diretorio = std::move(*d);
  return a;
}

template <class T>
inline std::string erro(const Resultado<T>& r) {
  return r ? std::string("<no error>") : r.error();
}

inline Bytes em_bytes(std::string_view s) {
  return Bytes(s.begin(), s.end());
}

// ---- |TOPIC ----

struct RegistroTopico {
  std::uint8_t tipo = 1;
  Bytes ld1{};
  Bytes ld2{};
  std::optional<std::uint32_t> expandido{};  // the length at 4; default the stored LinkData2's
  std::optional<std::uint32_t> bloco{};      // the block size; default the record's length
  std::optional<std::int32_t> distancia{};   // default: to the next record, 0 for the last
};

inline constexpr std::uint64_t kBloco = 2048;
inline constexpr std::uint8_t kCabecalhoBloco = 0xEE;  // block headers are never read

// The raw position after `n` record bytes written from `p`, block headers skipped.
inline std::uint64_t avancar_no_topico(std::uint64_t p, std::uint64_t n) {
  while (n > 0) {
    if (p % kBloco < 12) p += 12 - p % kBloco;
    const std::uint64_t k = std::min(n, kBloco - p % kBloco);
    p += k;
    n -= k;
  }
  return p;
}

// |TOPIC: 2048-byte blocks with 12-byte headers, the records one after the other from position
// 12, running on across block headers. `posicoes` receives each record's position.
inline Bytes topico(const std::vector<RegistroTopico>& registros,
                    std::vector<std::uint32_t>* posicoes = nullptr) {
  std::vector<std::uint64_t> inicio{12};
  for (const auto& r : registros)
    inicio.push_back(avancar_no_topico(inicio.back(), 21 + r.ld1.size() + r.ld2.size()));
  Bytes d(static_cast<std::size_t>(inicio.back()), 0);
  for (std::size_t p = 0; p < d.size(); ++p)
    if (p % kBloco < 12) d[p] = kCabecalhoBloco;
  for (std::size_t i = 0; i < registros.size(); ++i) {
    const auto& r = registros[i];
    const auto n = static_cast<std::uint32_t>(21 + r.ld1.size() + r.ld2.size());
    const bool ultimo = i + 1 == registros.size();
    Escrita e;
    e.u32(r.bloco.value_or(n))
        .u32(r.expandido.value_or(static_cast<std::uint32_t>(r.ld2.size())))
        .i32(-1)
        .i32(
            r.distancia.value_or(ultimo ? 0 : static_cast<std::int32_t>(inicio[i + 1] - inicio[i])))
        .u32(static_cast<std::uint32_t>(21 + r.ld1.size()))
        .u8(r.tipo)
        .bytes(r.ld1)
        .bytes(r.ld2);
    std::uint64_t p = inicio[i];
    for (const std::uint8_t byte : e.b) {
      if (p % kBloco < 12) p += 12 - p % kBloco;
      d[static_cast<std::size_t>(p++)] = byte;
    }
    if (posicoes) posicoes->push_back(static_cast<std::uint32_t>(inicio[i]));
  }
  return d;
}

// A topic header: browse numbers (negative: none) and the title with its NUL.
inline RegistroTopico cabecalho(std::string_view titulo, std::int32_t anterior = -1,
                                std::int32_t seguinte = -1) {
  Escrita ld1;
  ld1.i32(0).i32(anterior).i32(seguinte);
  Escrita ld2;
  ld2.texto(titulo).u8(0);
  return {.tipo = 2, .ld1 = ld1.b, .ld2 = ld2.b};
}

// A text record: topic size 0, four unread bytes, the flags, the attribute fields as given, the
// formatting commands; the pieces joined by NUL bytes.
inline RegistroTopico texto(const Bytes& comandos, const std::vector<std::string>& pecas,
                            std::uint16_t flags = 0, const Bytes& campos = {}) {
  Escrita ld1;
  ld1.i32c(0).u32(0).u16(flags).bytes(campos).bytes(comandos);
  Escrita ld2;
  for (std::size_t i = 0; i < pecas.size(); ++i) {
    if (i > 0) ld2.u8(0);
    ld2.texto(pecas[i]);
  }
  return {.tipo = 1, .ld1 = ld1.b, .ld2 = ld2.b};
}

// ---- Maps and keywords ----

inline Bytes ctxomap(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& entradas,
                     std::optional<std::uint16_t> declaradas = std::nullopt) {
  Escrita e;
  e.u16(declaradas.value_or(static_cast<std::uint16_t>(entradas.size())));
  for (const auto& [contexto, posicao] : entradas) e.u32(contexto).u32(posicao);
  return e.b;
}

inline Bytes tomap(const std::vector<std::uint32_t>& posicoes) {
  Escrita e;
  for (const auto p : posicoes) e.u32(p);
  return e.b;
}

struct EntradaPalavra {
  std::string palavra{};  // bytes as stored
  std::uint16_t m = 0;
  std::uint32_t offset = 0;
};

// A keyword leaf page: u16 unread, entry count, previous page, next page, the entries.
inline Bytes folha_palavras(const std::vector<EntradaPalavra>& entradas, std::int16_t proxima,
                            std::optional<std::int16_t> contagem = std::nullopt) {
  Escrita e;
  e.u16(0).i16(contagem.value_or(static_cast<std::int16_t>(entradas.size()))).i16(-1).i16(proxima);
  for (const auto& en : entradas) e.texto(en.palavra).u8(0).u16(en.m).u32(en.offset);
  return e.b;
}

// |KWBTREE: the 38-byte tree header at offset 0, then the pages, each padded to the page size.
inline Bytes kwbtree(const Arvore& a) {
  std::uint16_t p = a.tamanho_pagina;
  if (p == 0)
    for (const auto& pg : a.paginas) p = std::max(p, static_cast<std::uint16_t>(pg.size()));
  Escrita e;
  e.u16(hlp::kMagicArvore).u16(0x0402).u16(p).texto("z4").zeros(14);
  e.i16(0).i16(0).i16(a.raiz).i16(-1).i16(static_cast<std::int16_t>(a.paginas.size()));
  e.i16(a.niveis).i32(0);
  for (const auto& pg : a.paginas) e.bytes(pg).zeros(pg.size() < p ? p - pg.size() : 0);
  return e.b;
}

// ---- Pictures ----

struct Imagem {
  std::uint8_t tipo = 6;
  std::uint8_t empacotamento = 0;
  std::uint16_t bits = 8;
  std::uint32_t largura = 0;
  std::uint32_t altura = 0;
  std::uint32_t cores_usadas = 0;
  std::vector<std::array<std::uint8_t, 3>> paleta{};  // red, green, blue; stored blue first
  Bytes dados{};                                      // as packed
  std::optional<std::uint32_t> empacotado{};          // the packed size; default the data's
};

// A picture file: magic, one picture, its first-picture offset 8, then the picture.
inline Bytes imagem(const Imagem& im) {
  Escrita cab;
  cab.u8(im.tipo).u8(im.empacotamento).u32c(96).u32c(96).u16c(1).u16c(im.bits);
  cab.u32c(im.largura).u32c(im.altura).u32c(im.cores_usadas).u32c(0);
  cab.u32c(im.empacotado.value_or(static_cast<std::uint32_t>(im.dados.size()))).u32c(0);
  const auto offset = static_cast<std::uint32_t>(cab.b.size() + 8 + 4 * im.paleta.size());
  cab.u32(offset).u32(0);
  for (const auto& c : im.paleta) cab.u8(c[2]).u8(c[1]).u8(c[0]).u8(0);
  Escrita e;
  e.u16(hlp::kMagicImagem).u16(1).u32(8).bytes(cab.b).bytes(im.dados);
  return e.b;
}

}  // namespace teste_hlp
