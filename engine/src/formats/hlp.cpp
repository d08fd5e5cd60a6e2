/*
 * Opens a WinHelp help file and decodes its small internal files. ler_conteiner checks the header
 * and passes the directory offset to ler_diretorio, which builds a map from internal file names to
 * offsets. arquivo_interno uses that map to cut out the data of one internal file, which
 * ler_system, ler_frases and ler_fontes then decode. Failures come back as error values, so a
 * caller tests each result before using it. The readers of compressed values share nothing but the
 * caller's cursor, which moves only once a value has been read whole.
 */
#include "formats/hlp.hpp"

#include <cstring>

namespace engine::formats::hlp {

namespace {

constexpr std::string_view kTruncado = "HLP truncated";

std::unexpected<std::string> truncado() {
  return falha(std::string(kTruncado));
}

// Writes at most three bytes, so the code must be below 0x10000; the callers pass single bytes and
// U+FFFD. For example, 0xE9 becomes C3 A9 and 0xFFFD becomes EF BF BD.
void acrescentar_utf8(std::string& saida, std::uint32_t codigo) {
  if (codigo < 0x80) {
    saida.push_back(static_cast<char>(codigo));
  } else if (codigo < 0x800) {
    saida.push_back(static_cast<char>(0xC0 | (codigo >> 6)));
    saida.push_back(static_cast<char>(0x80 | (codigo & 0x3F)));
  } else {
    saida.push_back(static_cast<char>(0xE0 | (codigo >> 12)));
    saida.push_back(static_cast<char>(0x80 | ((codigo >> 6) & 0x3F)));
    saida.push_back(static_cast<char>(0x80 | (codigo & 0x3F)));
  }
}

// Each byte is the Latin-1 character of the same code.
std::string latin1_para_utf8(Span bytes) {
  std::string saida;
  // A lower bound: bytes from 0x80 up take two bytes each in the result, so the string may still
  // grow.
  saida.reserve(bytes.size());
  for (std::uint8_t b : bytes) acrescentar_utf8(saida, b);
  return saida;
}

// Valid UTF-8 is kept; each maximal invalid subpart becomes one U+FFFD, as the Unicode standard
// recommends, so that a stray byte never swallows the valid text after it.
std::string utf8_com_substituicao(Span bytes) {
  std::string saida;
  saida.reserve(bytes.size());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t b = bytes[i];
    if (b < 0x80) {
      saida.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    // The lead byte sets how many continuation bytes must follow and the range of the first of
    // them; later ones may be anything from 0x80 to 0xBF.
    std::size_t seguintes = 0;
    std::uint8_t minimo = 0x80;
    std::uint8_t maximo = 0xBF;
    // C0 and C1 could only begin overlong forms, so they are left to the final branch.
    if (b >= 0xC2 && b <= 0xDF) {
      seguintes = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      seguintes = 2;
      // After E0 a byte below A0 would be an overlong form; after ED, on the next line, one above
      // 9F would be a surrogate.
      if (b == 0xE0) minimo = 0xA0;
      if (b == 0xED) maximo = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      seguintes = 3;
      // After F0 a byte below 90 would be an overlong form; after F4 one above 8F would pass
      // U+10FFFF.
      if (b == 0xF0) minimo = 0x90;
      if (b == 0xF4) maximo = 0x8F;
    } else {
      // A byte that cannot start a sequence is replaced alone, and the scan resumes at the next
      // one.
      acrescentar_utf8(saida, 0xFFFD);
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    std::size_t validos = 0;
    while (validos < seguintes && j < n) {
      const std::uint8_t c = bytes[j];
      const std::uint8_t lo = validos == 0 ? minimo : std::uint8_t{0x80};
      const std::uint8_t hi = validos == 0 ? maximo : std::uint8_t{0xBF};
      // j stays on the byte that did not fit, which is then examined as a new start. E2 82 41
      // gives one U+FFFD for the first two bytes and then keeps the "A".
      if (c < lo || c > hi) break;
      ++validos;
      ++j;
    }
    if (validos == seguintes) {
      saida.append(reinterpret_cast<const char*>(bytes.data() + i), j - i);
    } else {
      acrescentar_utf8(saida, 0xFFFD);
    }
    // j is at least i + 1 here, so the loop always advances.
    i = j;
  }
  return saida;
}

// The bytes from `inicio` up to the first NUL or the end.
Span ate_nul(Span bytes, std::size_t inicio) {
  // A start at or past the end gives an empty span, so the search below has at least one byte to
  // look at.
  if (inicio >= bytes.size()) return {};
  Span resto = bytes.subspan(inicio);
  const void* nul = std::memchr(resto.data(), 0, resto.size());
  if (nul == nullptr) return resto;
  return resto.first(
      static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - resto.data()));
}

}  // namespace

Resultado<std::uint16_t> ler_u16(Span dados, std::uint64_t indice) {
  auto v = u16le(dados, indice);
  if (!v) return truncado();
  return *v;
}

Resultado<std::uint32_t> ler_u32(Span dados, std::uint64_t indice) {
  auto v = u32le(dados, indice);
  if (!v) return truncado();
  return *v;
}

// The short form is one byte and holds 0 to 127; the long one is two bytes and holds 0 to 32767.
// For example, 0A gives 5 and moves the cursor by 1, while 0B 01 is 0x010B, gives 133 and moves it
// by 2.
Resultado<std::uint16_t> ler_u16_comprimido(Span dados, std::size_t& cursor) {
  auto primeiro = u8(dados, cursor);
  if (!primeiro) return truncado();
  if ((*primeiro & 1) == 0) {
    cursor += 1;
    return static_cast<std::uint16_t>(*primeiro >> 1);
  }
  auto v = u16le(dados, cursor);
  if (!v) return truncado();
  cursor += 2;
  return static_cast<std::uint16_t>(*v >> 1);
}

// The signed forms are the unsigned ones less half of the range of the size read.
Resultado<std::int16_t> ler_i16_comprimido(Span dados, std::size_t& cursor) {
  // The distance the cursor moves is what tells which form was read, and so which bias to take
  // away.
  const std::size_t antes = cursor;
  auto v = ler_u16_comprimido(dados, cursor);
  if (!v) return std::unexpected(std::move(v.error()));
  // The short form covers -64 to 63 and the long one -16384 to 16383; the single byte 80 is 64 -
  // 64 = 0.
  return static_cast<std::int16_t>(*v - (cursor - antes == 1 ? 0x40 : 0x4000));
}

// Same scheme with doubled sizes: two bytes for 0 to 32767, four for values up to 2^31 - 1. The
// values are little-endian, so the flag in the first byte is also the low bit of the whole value
// and the shift removes it.
Resultado<std::uint32_t> ler_u32_comprimido(Span dados, std::size_t& cursor) {
  auto primeiro = u8(dados, cursor);
  if (!primeiro) return truncado();
  if ((*primeiro & 1) == 0) {
    auto v = u16le(dados, cursor);
    if (!v) return truncado();
    cursor += 2;
    return static_cast<std::uint32_t>(*v >> 1);
  }
  auto v = u32le(dados, cursor);
  if (!v) return truncado();
  cursor += 4;
  return *v >> 1;
}

Resultado<std::int32_t> ler_i32_comprimido(Span dados, std::size_t& cursor) {
  const std::size_t antes = cursor;
  auto v = ler_u32_comprimido(dados, cursor);
  if (!v) return std::unexpected(std::move(v.error()));
  // The unsigned value is below 2^31, so neither the conversion nor the subtraction can overflow.
  return static_cast<std::int32_t>(*v) - (cursor - antes == 2 ? 0x4000 : 0x40000000);
}

Resultado<Diretorio> ler_conteiner(Span bytes) {
  // This size test is what allows the magic to be dereferenced without a check of its own.
  if (bytes.size() < 4) return truncado();
  if (*u32le(bytes, 0) != kMagicHlp) return falha("not a WinHelp help file");
  auto d = i32le(bytes, 4);
  if (!d) return truncado();
  return ler_diretorio(bytes, *d);
}

Resultado<Diretorio> ler_diretorio(Span bytes, std::int64_t d) {
  // Every position below stays far inside 64 bits: d is checked against the size first, and page
  // numbers and page sizes are 16-bit.
  const auto n = static_cast<std::int64_t>(bytes.size());
  const auto em = [](std::int64_t pos) { return static_cast<std::uint64_t>(pos); };
  // The tree header starts at d + 9, after the same 9-byte header that arquivo_interno skips; 11
  // bytes reach just past its magic.
  if (d < 0 || d > n || d + 11 > n) return truncado();
  if (*u16le(bytes, em(d + 9)) != kMagicArvore) return falha("invalid HLP directory");
  // The last field read below is the two bytes at d + 41, so this one test covers all the
  // dereferences that follow.
  if (d + 43 > n) return truncado();
  const std::int64_t tamanho_pagina = *u16le(bytes, em(d + 13));
  // Signed, because a negative page number means that there is no page. Page p starts at d + 47 +
  // p x page size: with d = 16 and pages of 1024 bytes, page 2 starts at 2111.
  std::int64_t pagina = *i16le(bytes, em(d + 35));
  const std::int16_t niveis = *i16le(bytes, em(d + 41));
  const std::int64_t primeira = d + 47;

  // Only the leftmost path: the first child of each index page.
  for (int nivel = 1; nivel < niveis; ++nivel) {
    const std::int64_t inicio = primeira + pagina * tamanho_pagina;
    // Six bytes reach past the first child's number, at offset 4 of an index page. With a single
    // level the root is already a leaf and this loop does not run.
    if (pagina < 0 || inicio + 6 > n) return truncado();
    pagina = *i16le(bytes, em(inicio + 4));
  }

  Diretorio diretorio;
  for (int lidas = 0; pagina >= 0 && lidas < kMaximoFolhas; ++lidas) {
    const std::int64_t inicio = primeira + pagina * tamanho_pagina;
    // A leaf's header takes 8 bytes, with the entry count at 2 and the next page at 6; the entries
    // follow it. A count of zero or less reads no entry.
    if (inicio + 8 > n) return truncado();
    const std::int16_t entradas = *i16le(bytes, em(inicio + 2));
    const std::int16_t proxima = *i16le(bytes, em(inicio + 6));
    std::int64_t cursor = inicio + 8;
    for (int e = 0; e < entradas; ++e) {
      if (cursor >= n) return falha("unterminated name in the directory");
      Span resto = bytes.subspan(em(cursor));
      const void* nul = std::memchr(resto.data(), 0, resto.size());
      if (nul == nullptr) return falha("unterminated name in the directory");
      const auto comprimento =
          static_cast<std::int64_t>(static_cast<const std::uint8_t*>(nul) - resto.data());
      // An entry is a name, its NUL and a 4-byte offset. For "|FONT" at position 100 the offset is
      // at 106 and the next entry at 110.
      const std::int64_t pos_offset = cursor + comprimento + 1;
      auto offset = i32le(bytes, em(pos_offset));
      if (!offset) return truncado();
      // When a name appears twice, the later entry wins.
      diretorio.insert_or_assign(
          utf8_com_substituicao(resto.first(static_cast<std::size_t>(comprimento))), *offset);
      cursor = pos_offset + 4;
    }
    pagina = proxima;
  }
  return diretorio;
}

// The directory's offset leads to a 9-byte header with the used size at byte 4. With offset 100
// and size 20, the data is bytes 109 to 128. The result is a view into `bytes`, so it must not
// outlive them.
Resultado<Span> ArquivoHlp::arquivo_interno(Span bytes, const Diretorio& diretorio,
                                            std::string_view nome) {
  auto it = diretorio.find(std::string(nome));
  if (it == diretorio.end()) return falha("internal file {} does not exist", nome);
  const auto n = static_cast<std::int64_t>(bytes.size());
  const std::int64_t o = it->second;
  if (o < 0 || o + 8 > n) return truncado();
  const std::int64_t usado = *i32le(bytes, static_cast<std::uint64_t>(o + 4));
  // A negative size is refused before it can turn into a huge unsigned length; the sum is made in
  // 64 bits, so it cannot wrap.
  if (usado < 0 || o + 9 + usado > n) return falha("{} truncated", nome);
  return bytes.subspan(static_cast<std::size_t>(o + 9), static_cast<std::size_t>(usado));
}

Resultado<Span> ArquivoHlp::arquivo_interno(std::string_view nome) const {
  return arquivo_interno(Span(dados), diretorio, nome);
}

Resultado<std::string> ler_titulo(Span bytes) {
  auto diretorio = ler_conteiner(bytes);
  if (!diretorio) return std::unexpected(std::move(diretorio.error()));
  // There is no ArquivoHlp at this point, so the static overload works from the raw bytes and the
  // directory just read.
  auto system = ArquivoHlp::arquivo_interno(bytes, *diretorio, "|SYSTEM");
  if (!system) return std::unexpected(std::move(system.error()));
  return ler_system(*system);
}

Resultado<std::string> ler_system(Span dados) {
  auto magic = u16le(dados, 0);
  if (!magic) return truncado();
  if (*magic != kMagicSystem) return falha("invalid |SYSTEM");
  auto menor = u16le(dados, 2);
  if (!menor) return truncado();
  // Checked before the title, which is taken from a fixed position that is relied on just for the
  // accepted versions.
  if (*menor > kMenorMaximoHc30) {
    return falha("WinHelp 3.1 help (|SYSTEM minor {}) not supported; only HC30", *menor);
  }
  // Data that ends at or before byte 12 gives an empty title, not an error.
  return latin1_para_utf8(ate_nul(dados, 12));
}

Resultado<TabelaFrases> ler_frases(const ArquivoHlp& arquivo) {
  auto interno = arquivo.arquivo_interno("|Phrases");
  // Any failure to get the internal file counts as having no phrases; a table that is there but
  // malformed is an error further down.
  if (!interno) return TabelaFrases{};
  const Span dados = *interno;
  auto quantidade = ler_u16(dados, 0);
  if (!quantidade) return std::unexpected(std::move(quantidade.error()));
  const std::size_t n = *quantidade;

  std::vector<std::uint16_t> offsets;
  // One offset more than there are phrases, since a phrase ends where the next one starts.
  offsets.reserve(n + 1);
  for (std::size_t i = 0; i <= n; ++i) {
    auto offset = ler_u16(dados, 4 + 2 * static_cast<std::uint64_t>(i));
    if (!offset) return std::unexpected(std::move(offset.error()));
    offsets.push_back(*offset);
  }

  // Offsets must not decrease, so the copies together never exceed the data's size.
  TabelaFrases frases;
  frases.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Offsets count from byte 4, where the offset table itself begins. With two phrases and
    // offsets 6, 9 and 14, the phrases are bytes 10 to 12 and 13 to 17. Two equal offsets give an
    // empty phrase.
    const std::size_t inicio = std::size_t{offsets[i]} + 4;
    const std::size_t fim = std::size_t{offsets[i + 1]} + 4;
    if (fim < inicio || fim > dados.size()) return falha("|Phrases truncated");
    frases.emplace_back(dados.begin() + static_cast<std::ptrdiff_t>(inicio),
                        dados.begin() + static_cast<std::ptrdiff_t>(fim));
  }
  return frases;
}

std::vector<std::string> ler_nomes_de_fontes(Span dados, std::uint64_t inicio,
                                             std::uint64_t largura, std::uint16_t quantidade) {
  // Sized in advance so that a skipped record keeps its empty name and the others keep their
  // index, which the font descriptors refer to.
  std::vector<std::string> nomes(quantidade);
  // Past these bounds no record fits; within them start + i x width (i < 2^16) cannot wrap.
  if (largura == 0 || largura > dados.size() || inicio > dados.size()) return nomes;
  for (std::uint64_t i = 0; i < quantidade; ++i) {
    const std::uint64_t pos = inicio + i * largura;
    if (!cabe(dados, pos, largura)) continue;
    Span registro = dados.subspan(static_cast<std::size_t>(pos), static_cast<std::size_t>(largura));
    nomes[static_cast<std::size_t>(i)] = utf8_com_substituicao(ate_nul(registro, 0));
  }
  return nomes;
}

Resultado<std::vector<FonteHlp>> ler_fontes(const ArquivoHlp& arquivo) {
  auto interno = arquivo.arquivo_interno("|FONT");
  if (!interno) return std::vector<FonteHlp>{};
  const Span dados = *interno;
  // Covers the four header fields dereferenced below.
  if (dados.size() < 8) return truncado();
  const std::uint16_t quantidade_nomes = *u16le(dados, 0);
  const std::uint16_t quantidade = *u16le(dados, 2);
  const std::uint16_t a = *u16le(dados, 4);
  const std::uint16_t b = *u16le(dados, 6);
  // The names fill the space between a and b in equal records: with a = 8, b = 72 and two names,
  // each takes 32 bytes. A width of 0 makes ler_nomes_de_fontes return empty names only.
  const std::uint64_t largura =
      (b < a || quantidade_nomes == 0)
          ? 0
          : std::uint64_t{static_cast<std::uint16_t>(b - a)} / quantidade_nomes;
  const std::vector<std::string> nomes = ler_nomes_de_fontes(dados, a, largura, quantidade_nomes);

  std::vector<FonteHlp> fontes;
  fontes.reserve(quantidade);
  for (std::uint64_t i = 0; i < quantidade; ++i) {
    // Descriptors are 11 bytes apart: with b = 72, number 2 starts at 94.
    const std::uint64_t pos = b + 11 * i;
    // Bytes 8 to 10, the background colour, are not read and may be missing.
    if (!cabe(dados, pos, 8)) return truncado();
    const std::uint8_t atributos = dados[pos];
    const std::uint16_t face = *u16le(dados, pos + 3);
    FonteHlp fonte;
    // An index outside the table is accepted and leaves the name empty.
    if (face < nomes.size()) fonte.nome = nomes[face];
    fonte.negrito = (atributos & 0x01) != 0;
    fonte.italico = (atributos & 0x02) != 0;
    fonte.sublinhado = (atributos & 0x04) != 0;
    fonte.meios_pontos = dados[pos + 1];
    fonte.familia = dados[pos + 2];
    fonte.cor = {dados[pos + 5], dados[pos + 6], dados[pos + 7]};
    fontes.push_back(std::move(fonte));
  }
  return fontes;
}

}  // namespace engine::formats::hlp
