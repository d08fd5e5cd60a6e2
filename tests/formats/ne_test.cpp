/*
 * Builds small NE executables in memory and checks how the ne readers take them apart into
 * resources, cursors and segments. Exe::montar lays out a file from lists of resources and
 * segments and returns a Montado holding the bytes plus the offsets that tests need to cut the
 * file or overwrite single fields. The erro_ helpers reduce a reader's result to "ok" or its
 * message, so a test can state the outcome as one string. Resource and segment slices point into
 * the input buffer, so the buffer has to outlive them. The last tests run the readers over each
 * possible truncation and over random byte changes, accepting a valid value or a known message.
 */
#include "formats/ne.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

using engine::Bytes;
using engine::formats::Span;
namespace ne = engine::formats::ne;

// Stores v low byte first, so 0x1234 becomes 34 12. The buffer grows when pos + 2 lies past its
// end and the gap is filled with zeros; CursorTeste::bytes depends on this to start from an empty
// buffer and skip fields.
void poe16(Bytes& b, std::size_t pos, std::uint16_t v) {
  if (b.size() < pos + 2) b.resize(pos + 2);
  b[pos] = static_cast<std::uint8_t>(v & 0xFF);
  b[pos + 1] = static_cast<std::uint8_t>(v >> 8);
}

// The low half goes first, keeping the whole value little-endian.
void poe32(Bytes& b, std::size_t pos, std::uint32_t v) {
  poe16(b, pos, static_cast<std::uint16_t>(v & 0xFFFF));
  poe16(b, pos + 2, static_cast<std::uint16_t>(v >> 16));
}

// Rounds v up to a multiple of unidade, which must not be 0. With unidade 16, 33 gives 48 / 16 *
// 16 = 48, while 0 and 16 stay as they are.
std::size_t alinha(std::size_t v, std::size_t unidade) {
  return (v + unidade - 1) / unidade * unidade;
}

constexpr std::size_t kH = 0x40;  // where the builder puts the NE header

// A resource as stored: the raw type id (bit 15 set for numbered types) and its name.
struct RecursoTeste {
  std::uint16_t tipo_bruto = 0;
  // Holds either a number, stored in the table with bit 15 set, or a string, stored after the
  // table and referred to by offset.
  ne::IdNe nome;
  Bytes dados;
};

// A segment marked sem_dados still takes a slot in the table, so the numbers of the segments after
// it do not shift.
struct SegmentoTeste {
  Bytes dados;
  bool sem_dados = false;  // position 0 in the table
};

// Offsets are absolute positions in bytes. The two vectors follow the order of the lists in Exe,
// and a segment without data keeps a start of 0.
struct Montado {
  Bytes bytes;
  std::size_t r = 0;           // the resource table
  std::size_t fim_tabela = 0;  // just after the table's final type id of 0
  std::size_t fim_nomes = 0;   // just after the names
  std::vector<std::size_t> inicio_recurso;
  std::vector<std::size_t> inicio_segmento;
};

// Writes an MZ file with an NE header, segment table and resource table laid out as the format
// describes: the header at 0x40, the segment table right after it, then the resource table, its
// names, the resources' data and the segments' data.
struct Exe {
  // Positions and lengths of resources count units of 1 << desloc_rec bytes, 16 by default.
  // Segments use desloc_seg the same way for positions, but store their length in bytes.
  std::uint16_t desloc_rec = 4;
  std::uint16_t desloc_seg = 4;
  std::vector<RecursoTeste> recursos;
  std::vector<SegmentoTeste> segmentos;

  // Works front to back, except that the resource table is only reserved at first: its entries
  // need the data positions, and those depend on the size of the table and names. Each start
  // shifted right must fit in 16 bits, so a shift of 0 suits files below 64 KiB.
  Montado montar() const {
    Montado m;
    Bytes& b = m.bytes;
    b.assign(kH + 0x40, 0);
    b[0] = 'M';
    b[1] = 'Z';
    // The dword at 0x3C of an MZ file gives the position of the NE header.
    poe32(b, 0x3C, static_cast<std::uint32_t>(kH));
    b[kH] = 'N';
    b[kH + 1] = 'E';
    poe16(b, kH + 0x1C, static_cast<std::uint16_t>(segmentos.size()));
    // The offsets at 0x22 (segment table) and 0x24 (resource table) count from the NE header, not
    // from the start of the file.
    poe16(b, kH + 0x22, 0x40);
    poe16(b, kH + 0x32, desloc_seg);
    const std::size_t tabela_seg = kH + 0x40;
    m.r = tabela_seg + 8 * segmentos.size();
    // Eight zero bytes per segment; an entry for a segment without data is left exactly like this.
    b.resize(m.r, 0);
    poe16(b, kH + 0x24, static_cast<std::uint16_t>(m.r - kH));

    // Types in order of first appearance, each with its resources in list order.
    std::vector<std::pair<std::uint16_t, std::vector<std::size_t>>> tipos;
    for (std::size_t i = 0; i < recursos.size(); ++i) {
      // A linear search keeps the types in order of first appearance. Resources of one type end up
      // together in the table, so table order equals list order only when equal types are adjacent
      // in the list.
      auto it = std::find_if(tipos.begin(), tipos.end(),
                             [&](const auto& t) { return t.first == recursos[i].tipo_bruto; });
      if (it == tipos.end()) {
        tipos.push_back({recursos[i].tipo_bruto, {}});
        it = std::prev(tipos.end());
      }
      it->second.push_back(i);
    }
    // Two bytes for the shift and two for the closing type id. Each type adds an 8-byte header and
    // each resource 12 bytes, so two types with one resource each take 4 + 20 + 20 = 44.
    std::size_t tamanho_tabela = 2 + 2;
    for (const auto& t : tipos) tamanho_tabela += 8 + 12 * t.second.size();
    m.fim_tabela = m.r + tamanho_tabela;

    // Names after the table.
    std::vector<std::size_t> id_nome(recursos.size(), 0);
    Bytes nomes;
    for (std::size_t i = 0; i < recursos.size(); ++i) {
      if (const auto* texto = std::get_if<std::string>(&recursos[i].nome)) {
        // Name offsets count from the start of the resource table, so the first name sits at
        // tamanho_tabela. The offset must stay below 0x8000, since bit 15 marks a number.
        id_nome[i] = tamanho_tabela + nomes.size();
        // One length byte precedes the text, so a name can have at most 255 bytes.
        nomes.push_back(static_cast<std::uint8_t>(texto->size()));
        nomes.insert(nomes.end(), texto->begin(), texto->end());
      } else {
        // A numeric name goes straight into the id field: 5 is stored as 0x8005.
        id_nome[i] = 0x8000u | std::get<std::uint16_t>(recursos[i].nome);
      }
    }
    m.fim_nomes = m.fim_tabela + nomes.size();
    // Reserves the table as zeros before the names are appended; the entries are written once the
    // data positions are known.
    b.resize(m.fim_tabela, 0);
    b.insert(b.end(), nomes.begin(), nomes.end());

    // Resource data, each aligned and padded to whole units.
    const std::size_t unidade_rec = std::size_t{1} << desloc_rec;
    m.inicio_recurso.assign(recursos.size(), 0);
    std::vector<std::pair<std::uint16_t, std::uint16_t>> pos_tam(recursos.size());
    for (std::size_t i = 0; i < recursos.size(); ++i) {
      const std::size_t inicio = alinha(b.size(), unidade_rec);
      // The table stores whole units, so 20 bytes with a shift of 4 count as 2 units and are read
      // back as 32 bytes.
      const std::size_t unidades = alinha(recursos[i].dados.size(), unidade_rec) / unidade_rec;
      b.resize(inicio, 0);
      b.insert(b.end(), recursos[i].dados.begin(), recursos[i].dados.end());
      // Pads the end too, so that the rounded length of the last resource still lies inside the
      // file.
      b.resize(inicio + unidades * unidade_rec, 0);
      m.inicio_recurso[i] = inicio;
      pos_tam[i] = {static_cast<std::uint16_t>(inicio >> desloc_rec),
                    static_cast<std::uint16_t>(unidades)};
    }

    std::size_t pos = m.r;
    poe16(b, pos, desloc_rec);
    pos += 2;
    for (const auto& [tipo, indices] : tipos) {
      poe16(b, pos, tipo);
      poe16(b, pos + 2, static_cast<std::uint16_t>(indices.size()));
      // The header of a type is its id, its count and four more bytes, which stay 0 from the
      // reservation.
      pos += 8;
      for (std::size_t i : indices) {
        poe16(b, pos, pos_tam[i].first);
        poe16(b, pos + 2, pos_tam[i].second);
        poe16(b, pos + 4, 0x1C30);  // flags, not read
        poe16(b, pos + 6, static_cast<std::uint16_t>(id_nome[i]));
        pos += 12;
      }
    }
    // A type id of 0 ends the table, and pos is now at fim_tabela - 2.
    poe16(b, pos, 0);

    // Segment data last.
    const std::size_t unidade_seg = std::size_t{1} << desloc_seg;
    m.inicio_segmento.assign(segmentos.size(), 0);
    for (std::size_t i = 0; i < segmentos.size(); ++i) {
      const std::size_t entrada = tabela_seg + 8 * i;
      // Leaves position 0 in the table entry, which is how the format says that a segment has no
      // data in the file.
      if (segmentos[i].sem_dados) continue;
      const std::size_t inicio = alinha(b.size(), unidade_seg);
      b.resize(inicio, 0);
      // Nothing is padded after the last segment, so the file ends on its last byte. The tests
      // that drop one byte depend on this.
      b.insert(b.end(), segmentos[i].dados.begin(), segmentos[i].dados.end());
      m.inicio_segmento[i] = inicio;
      poe16(b, entrada, static_cast<std::uint16_t>(inicio >> desloc_seg));
      // A length of 65536 does not fit and is stored as 0, which the format reads as 64 KiB.
      poe16(b, entrada + 2, static_cast<std::uint16_t>(segmentos[i].dados.size() & 0xFFFF));
    }
    return m;
  }
};

// Steps of 7 modulo 256 give 256 different values before repeating, so a slice that starts at the
// wrong byte compares unequal.
Bytes sequencia(std::size_t n, std::uint8_t semente) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(semente + i * 7);
  return b;
}

// A group cursor directory with `quantos` entries whose first names cursor image `id`.
Bytes grupo(std::uint16_t quantos, std::uint16_t id) {
  // A 6-byte header (0, type 2 for cursors, count) is followed by 14 bytes per entry. The image
  // number is the last field of an entry, so the first one is at 6 + 12 = 18 and a group of one
  // needs 20 bytes.
  Bytes b(6 + 14 * std::size_t{quantos}, 0);
  poe16(b, 2, 2);
  poe16(b, 4, quantos);
  if (quantos > 0) poe16(b, 18, id);
  return b;
}

// Packs top-first 0/1 pixels into bottom-first rows padded to 32-bit words.
Bytes empacota(const Bytes& pixels, std::uint32_t largura, std::uint32_t linhas) {
  // Rows take whole 32-bit words: widths 1 to 32 use 4 bytes, width 33 uses (33 + 31) / 32 * 4 =
  // 8.
  const std::size_t por_linha = (std::size_t{largura} + 31) / 32 * 4;
  Bytes b(por_linha * linhas, 0);
  for (std::uint32_t y = 0; y < linhas; ++y) {
    // The top row, y = 0, is stored last.
    const std::size_t base = por_linha * (linhas - 1 - y);
    for (std::uint32_t x = 0; x < largura; ++x) {
      if (pixels[std::size_t{y} * largura + x] != 0) {
        // The leftmost pixel is the highest bit: x = 9 sets 0x40 in the second byte of the row.
        b[base + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    }
  }
  return b;
}

// Describes a cursor image as stored: hotspot, 40-byte bitmap header, colour table, XOR mask, AND
// mask. The masks are written with 1 bit per pixel whatever bits says, which is enough for the
// 4-bit cases because those are refused for their depth.
struct CursorTeste {
  std::uint16_t hx = 0;
  std::uint16_t hy = 0;
  std::uint32_t largura = 32;
  std::uint32_t altura = 32;
  std::uint16_t bits = 1;
  std::uint32_t cores = 0;
  Bytes xor_px;  // top first; empty = all 0
  Bytes and_px;

  Bytes bytes() const {
    Bytes b;
    poe16(b, 0, hx);
    poe16(b, 2, hy);
    // The bitmap header starts after the 4 hotspot bytes, so each header field is 4 further on
    // than in the bare structure: the depth is at 18 and the colour count at 36.
    poe32(b, 4, 40);
    poe32(b, 8, largura);
    // The height field covers both masks stacked on each other, so a 32-row cursor stores 64.
    poe32(b, 12, altura * 2);
    poe16(b, 16, 1);
    poe16(b, 18, bits);
    poe32(b, 36, cores);
    // A count of 0 means the full table for 1 bit per pixel, two colours of 4 bytes. The 0xEE
    // fill, which also covers the last header field at 40 to 43, makes a reader that starts the
    // masks too early see set pixels.
    b.resize(4 + 40 + (cores == 0 ? 8 : cores * 4), 0xEE);  // colour table
    const Bytes vazio(std::size_t{largura} * altura, 0);
    const Bytes x = empacota(xor_px.empty() ? vazio : xor_px, largura, altura);
    const Bytes a = empacota(and_px.empty() ? vazio : and_px, largura, altura);
    b.insert(b.end(), x.begin(), x.end());
    b.insert(b.end(), a.begin(), a.end());
    return b;
  }
};

CursorTeste cursor(std::uint16_t hx, std::uint16_t hy, std::uint32_t largura, std::uint32_t altura,
                   std::uint16_t bits = 1, std::uint32_t cores = 0) {
  CursorTeste c;
  c.hx = hx;
  c.hy = hy;
  c.largura = largura;
  c.altura = altura;
  c.bits = bits;
  c.cores = cores;
  return c;
}

// Sets pixel (x, y) to 1 where x * a + y * c is a multiple of 5. With a = 1 and c = 2, row 0 has x
// = 0, 5, 10 and row 1 has x = 3, 8, so swapped or shifted rows show up in the comparison.
Bytes padrao(std::uint32_t largura, std::uint32_t altura, int a, int c) {
  Bytes p(std::size_t{largura} * altura);
  for (std::uint32_t y = 0; y < altura; ++y) {
    for (std::uint32_t x = 0; x < largura; ++x) {
      p[std::size_t{y} * largura + x] = static_cast<std::uint8_t>((x * a + y * c) % 5 == 0);
    }
  }
  return p;
}

// The view does not own the bytes. Passing a temporary is fine only while the full expression
// lasts.
Span vista(const Bytes& b) {
  return Span(b.data(), b.size());
}

// Drops the value on success and returns plain text, so it can be called on a temporary file.
std::string erro_recursos(const Bytes& b) {
  auto r = ne::recursos(vista(b));
  return r ? "ok" : r.error();
}

std::string erro_cursores(const Bytes& b) {
  auto r = ne::cursores(vista(b));
  return r ? "ok" : r.error();
}

std::string erro_segmento(const Bytes& b, std::uint16_t n) {
  auto r = ne::segmento(vista(b), n);
  return r ? "ok" : r.error();
}

bool dentro(Span parte, const Bytes& todo) {
  // An empty slice counts as inside whatever its pointer is, since it may not point into the
  // buffer at all.
  if (parte.empty()) return true;
  return parte.data() >= todo.data() && parte.data() + parte.size() <= todo.data() + todo.size();
}

// A small valid executable with cursors, other resources and segments.
Exe exe_completo() {
  // Group 5 leads to image 7, and the group "SETA" has two entries of which the first leads to
  // image 8. The third segment has no data, so the second one is what ends the file.
  Exe e;
  CursorTeste c1 = cursor(3, 4, 32, 32);
  c1.xor_px = padrao(32, 32, 1, 2);
  c1.and_px = padrao(32, 32, 3, 1);
  CursorTeste c2 = cursor(1, 2, 16, 16, 1, 2);
  c2.xor_px = padrao(16, 16, 2, 1);
  e.recursos = {
      {0x800C, std::uint16_t{5}, grupo(1, 7)},      {0x800C, std::string("SETA"), grupo(2, 8)},
      {0x8001, std::uint16_t{7}, c1.bytes()},       {0x8001, std::uint16_t{8}, c2.bytes()},
      {0x8006, std::uint16_t{1}, sequencia(10, 1)},
  };
  e.segmentos = {{sequencia(40, 3)}, {sequencia(0x30, 9)}, {{}, true}};
  return e;
}

// Used with regex_match, which must cover the whole message, so a new or reworded message fails
// the robustness tests until it is listed here.
const std::regex kMensagens(
    "not an MZ executable|not an NE executable|NE truncated|NE: name outside the file|"
    "NE: resource outside the file|cursor truncated|cursor with [0-9]+ bits per pixel|"
    "cursor with size [0-9]+x[0-9]+|"
    "segment [0-9]+ (does not exist \\(the executable has [0-9]+\\)|has no data in the file|"
    "runs past the end of the file)");

// Every reader on `b`: a value whose slices lie inside `b`, or one of the known messages.
void confere_tudo(const Bytes& b) {
  auto rec = ne::recursos(vista(b));
  if (rec) {
    // A failing ASSERT returns from this helper only; callers have to look at HasFatalFailure to
    // stop their own loop.
    for (const auto& r : *rec) ASSERT_TRUE(dentro(r.dados, b));
  } else {
    ASSERT_TRUE(std::regex_match(rec.error(), kMensagens)) << rec.error();
  }
  auto cur = ne::cursores(vista(b));
  if (cur) {
    for (const auto& [nome, c] : *cur) {
      // The masks are unpacked to one byte per pixel, so their size is the area and not the packed
      // size.
      ASSERT_EQ(c.mascara_and.size(), c.largura * c.altura);
      ASSERT_EQ(c.mascara_xor.size(), c.largura * c.altura);
    }
  } else {
    ASSERT_TRUE(std::regex_match(cur.error(), kMensagens)) << cur.error();
  }
  // Covers the three segments of exe_completo, the numbers just outside them, 0 and 4, and the
  // largest possible number.
  for (int n : {0, 1, 2, 3, 4, 0xFFFF}) {
    auto seg = ne::segmento(vista(b), static_cast<std::uint16_t>(n));
    if (seg) {
      ASSERT_TRUE(dentro(*seg, b));
    } else {
      ASSERT_TRUE(std::regex_match(seg.error(), kMensagens)) << seg.error();
    }
  }
}

// ---------------------------------------------------------------------------------------------

TEST(NeLeitura, U16eU32) {
  const Bytes b = {0x34, 0x12, 0x78, 0x56, 0xAB};
  EXPECT_EQ(ne::ler_u16(vista(b), 0).value(), 0x1234);
  // An odd offset is allowed: bytes 56 AB give 0xAB56.
  EXPECT_EQ(ne::ler_u16(vista(b), 3).value(), 0xAB56);
  EXPECT_EQ(ne::ler_u32(vista(b), 0).value(), 0x56781234u);
  EXPECT_EQ(ne::ler_u32(vista(b), 1).value(), 0xAB567812u);
  // Offset 4 leaves one byte of the two needed. The maximum offset would wrap to 1 if 2 were added
  // to it, and so look valid to a plain sum check.
  const std::uint64_t fora[] = {4, 5, 6, std::numeric_limits<std::uint64_t>::max()};
  for (std::uint64_t o : fora) {
    EXPECT_EQ(ne::ler_u16(vista(b), o).error(), "NE truncated") << o;
  }
  for (std::uint64_t o :
       {std::uint64_t{2}, std::uint64_t{5}, std::numeric_limits<std::uint64_t>::max() - 1}) {
    EXPECT_EQ(ne::ler_u32(vista(b), o).error(), "NE truncated") << o;
  }
}

TEST(NeCabecalho, FalhasNaOrdem) {
  // Expects tamanho to be at least 64, or poe32 would enlarge the buffer. The signature is written
  // only when one is given and it fits.
  auto com_h = [](std::size_t tamanho, std::uint32_t h, const char* assinatura) {
    Bytes b(tamanho, 0);
    b[0] = 'M';
    b[1] = 'Z';
    poe32(b, 0x3C, h);
    // The null test matters for h = 0xFFFFFFFF: h + 2 wraps to 1 in 32 bits, and the size
    // comparison alone would let the write through.
    if (assinatura != nullptr && h + 2 <= tamanho) {
      b[h] = static_cast<std::uint8_t>(assinatura[0]);
      b[h + 1] = static_cast<std::uint8_t>(assinatura[1]);
    }
    return b;
  };
  // One byte short of holding the whole header position at 0x3C to 0x3F.
  Bytes mz63(63, 0);
  mz63[0] = 'M';
  mz63[1] = 'Z';
  // Valid apart from the swapped first two letters, so nothing else can cause the refusal.
  Bytes zm = com_h(200, 0x40, "NE");
  zm[0] = 'Z';
  zm[1] = 'M';
  struct Caso {
    const char* nome;
    Bytes bytes;
    std::string mensagem;
  };
  const std::vector<Caso> casos = {
      {"vazio", {}, "not an MZ executable"},
      {"um byte", {'M'}, "not an MZ executable"},
      {"ZM", zm, "not an MZ executable"},
      {"MZ sozinho", {'M', 'Z'}, "NE truncated"},
      {"63 bytes", mz63, "NE truncated"},
      {"H depois do fim", com_h(64, 0x1000, nullptr), "not an NE executable"},
      {"H no ultimo byte", com_h(100, 99, nullptr), "not an NE executable"},
      {"H maximo", com_h(100, 0xFFFFFFFF, nullptr), "not an NE executable"},
      {"assinatura NX", com_h(200, 0x40, "NX"), "not an NE executable"},
      {"assinatura LE", com_h(200, 0x40, "LE"), "not an NE executable"},
  };
  // The three readers must report the same header error, and before looking at anything of their
  // own such as the segment number.
  for (const auto& c : casos) {
    EXPECT_EQ(erro_recursos(c.bytes), c.mensagem) << c.nome;
    EXPECT_EQ(erro_cursores(c.bytes), c.mensagem) << c.nome;
    EXPECT_EQ(erro_segmento(c.bytes, 1), c.mensagem) << c.nome;
  }
}

TEST(NeRecursos, TabelaVaziaDaListaVazia) {
  // The resource table is just the shift and the closing type id. That is a success with nothing
  // in it, not an error.
  const Montado m = Exe{}.montar();
  auto r = ne::recursos(vista(m.bytes));
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(r->empty());
  auto c = ne::cursores(vista(m.bytes));
  ASSERT_TRUE(c) << c.error();
  EXPECT_TRUE(c->empty());
}

TEST(NeRecursos, NomesTiposEDadosNaOrdemDaTabela) {
  Exe e;
  e.desloc_rec = 4;
  // The last name holds bytes that are not valid UTF-8, and its resource is empty. Equal types are
  // adjacent, so the results can be matched to the list by index.
  e.recursos = {
      {0x800C, std::uint16_t{5}, sequencia(20, 1)},
      {0x800C, std::string("SETA"), sequencia(33, 2)},
      {0x8001, std::uint16_t{0x7FFF}, sequencia(1, 3)},
      {0x0123, std::string("caf\xC3\xA9"), sequencia(16, 4)},  // a named type
      {0x8006,
       std::string("a\xFF"
                   "b\xE2\x82"
                   "c\xC0\xAF"),
       {}},
  };
  const Montado m = e.montar();
  auto r = ne::recursos(vista(m.bytes));
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->size(), 5u);
  // Bit 15 is removed from numbered types, 0x800C becoming 12, while a type without it comes back
  // unchanged.
  const std::vector<std::uint16_t> tipos = {12, 12, 1, 0x0123, 6};
  // Each broken piece becomes U+FFFD: one for FF, one for the cut sequence E2 82, and two for C0
  // AF, because C0 cannot begin a sequence and AF cannot stand alone.
  const std::vector<ne::IdNe> nomes = {std::uint16_t{5}, std::string("SETA"), std::uint16_t{0x7FFF},
                                       std::string("caf\xC3\xA9"),
                                       std::string("a\xEF\xBF\xBD"
                                                   "b\xEF\xBF\xBD"
                                                   "c"
                                                   "\xEF\xBF\xBD\xEF\xBF\xBD")};
  // Lengths are whole 16-byte units.
  const std::vector<std::size_t> tamanhos = {32, 48, 16, 16, 0};
  for (std::size_t i = 0; i < r->size(); ++i) {
    const auto& rec = (*r)[i];
    EXPECT_EQ(rec.tipo, tipos[i]) << i;
    EXPECT_EQ(rec.nome, nomes[i]) << i;
    EXPECT_EQ(rec.dados.size(), tamanhos[i]) << i;
    if (!rec.dados.empty()) {
      // Comparing addresses shows that the data is a slice of the file and not a copy.
      EXPECT_EQ(rec.dados.data(), m.bytes.data() + m.inicio_recurso[i]) << i;
      // Compares just the original bytes; the slice also contains the padding up to the next unit.
      EXPECT_TRUE(
          std::equal(e.recursos[i].dados.begin(), e.recursos[i].dados.end(), rec.dados.begin()))
          << i;
    }
  }
}

TEST(NeRecursos, DeslocamentoZeroDaTamanhoExato) {
  Exe e;
  // Units of one byte, so nothing is rounded and the 5 bytes come back as 5.
  e.desloc_rec = 0;
  e.recursos = {{0x800C, std::uint16_t{1}, sequencia(5, 1)}};
  const Montado m = e.montar();
  auto r = ne::recursos(vista(m.bytes));
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)[0].dados.size(), 5u);
}

TEST(NeRecursos, CortadoEmCadaComprimento) {
  Exe e;
  e.recursos = {
      {0x800C, std::uint16_t{5}, sequencia(20, 1)},
      {0x8001, std::uint16_t{7}, sequencia(40, 2)},
      {0x8001, std::uint16_t{8}, sequencia(3, 2)},
  };
  const Montado m = e.montar();
  ASSERT_EQ(erro_recursos(m.bytes), "ok");
  for (std::size_t n = 0; n < m.bytes.size(); ++n) {
    const Bytes b(m.bytes.begin(), m.bytes.begin() + static_cast<std::ptrdiff_t>(n));
    std::string esperado;
    if (n < 2) {
      esperado = "not an MZ executable";
    } else if (n < 64) {
      esperado = "NE truncated";
    } else if (n < kH + 2) {
      esperado = "not an NE executable";
    } else if (n < m.r + 2 + 8 + 8) {
      // The shift (2 bytes), the type header (8) and the first 8 bytes of the first entry must be
      // readable before that entry's range can be judged.
      esperado = "NE truncated";
    } else {
      // Each entry's data is checked before the next entry is read.
      esperado = "NE: resource outside the file";
    }
    EXPECT_EQ(erro_recursos(b), esperado) << n;
  }
}

TEST(NeRecursos, NomeForaDoArquivo) {
  Exe e;
  // The data starts after the names, so the shortened files also lack it. Expecting the name
  // message fixes the order: the name is checked before the data range.
  e.recursos = {{0x800C, std::string("UMNOMELONGO"), {}}};
  const Montado m = e.montar();
  ASSERT_EQ(erro_recursos(m.bytes), "ok");
  // The file ends inside the name, at its length byte, and before it.
  for (std::size_t n : {m.fim_nomes - 1, m.fim_tabela + 1, m.fim_tabela}) {
    const Bytes b(m.bytes.begin(), m.bytes.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_EQ(erro_recursos(b), "NE: name outside the file") << n;
  }
  // An id pointing far beyond the file.
  Bytes b = m.bytes;
  // Past the shift and the type header, 6 is the offset of the id inside the entry. 0x7FFF is the
  // largest value that still means an offset.
  poe16(b, m.r + 2 + 8 + 6, 0x7FFF);
  EXPECT_EQ(erro_recursos(b), "NE: name outside the file");
}

TEST(NeRecursos, DeslocamentoGrandeDemaisFicaForaDoArquivo) {
  Exe e;
  e.recursos = {{0x8001, std::uint16_t{1}, sequencia(16, 1)}};
  const Montado m = e.montar();
  const std::size_t entrada = m.r + 2 + 8;
  struct Caso {
    std::uint16_t desloc;
    std::uint16_t posicao;
    std::uint16_t tamanho;
  };
  // Shifts at or past 64 bits, values pushed beyond 64 bits, and sums that would wrap.
  const Caso casos[] = {{64, 0, 0},     {64, 1, 1},     {0xFFFF, 1, 1},       {63, 2, 0},
                        {63, 0, 2},     {62, 3, 0},     {49, 0xFFFF, 0xFFFF}, {63, 1, 1},
                        {33, 0x1, 0x1}, {0, 0xFFFF, 0}, {4, 0, 0xFFFF}};
  // With shift 63, position 2 is 2^64 and drops out of 64 bits, while position 1 with length 1 is
  // 2^63 twice, a sum that wraps to 0. Shift 64 is refused even with zeros, and an empty resource
  // is refused when its start is past the end.
  for (const auto& c : casos) {
    Bytes b = m.bytes;
    poe16(b, m.r, c.desloc);
    poe16(b, entrada, c.posicao);
    poe16(b, entrada + 2, c.tamanho);
    EXPECT_EQ(erro_recursos(b), "NE: resource outside the file")
        << c.desloc << " " << c.posicao << " " << c.tamanho;
  }
  // An empty resource at the very end of the file is inside it.
  Bytes b = m.bytes;
  // The position equals the file size: 176 bytes are 11 units of 16. The check on the remainder
  // matters because the shift would otherwise drop the low bits and point before the end.
  poe16(b, entrada, static_cast<std::uint16_t>(b.size() >> 4));
  poe16(b, entrada + 2, 0);
  ASSERT_EQ(b.size() % 16, 0u);
  EXPECT_EQ(erro_recursos(b), "ok");
}

TEST(NeRecursos, TabelaComecaDepoisDoFim) {
  Bytes b = Exe{}.montar().bytes;
  poe16(b, kH + 0x24, 0xFFF0);
  EXPECT_EQ(erro_recursos(b), "NE truncated");
  // The offset field itself beyond the end.
  Bytes curto(kH + 2, 0);
  curto[0] = 'M';
  curto[1] = 'Z';
  // The file holds the signature and nothing more, so the header is accepted and the read at 0x24
  // fails.
  poe32(curto, 0x3C, kH);
  curto[kH] = 'N';
  curto[kH + 1] = 'E';
  EXPECT_EQ(erro_recursos(curto), "NE truncated");
  EXPECT_EQ(erro_cursores(curto), "NE truncated");
}

// ---------------------------------------------------------------------------------------------

TEST(NeCursores, Cursor32x64SobChaveNumerada) {
  CursorTeste c = cursor(9, 17, 32, 32);
  c.xor_px = padrao(32, 32, 1, 2);
  c.and_px = padrao(32, 32, 3, 1);
  Bytes dados = c.bytes();
  // Mark the first pixel of the last stored XOR row: it must become row 0.
  const std::size_t ultima_linha = 4 + 40 + 8 + std::size_t{31} * 4;
  for (std::size_t i = 0; i < 4; ++i) dados[ultima_linha + i] = 0;
  dados[ultima_linha] = 0x80;
  Exe e;
  e.recursos = {{0x800C, std::uint16_t{5}, grupo(1, 3)}, {0x8001, std::uint16_t{3}, dados}};
  // The group's id as stored is 0x8005.
  const Montado m = e.montar();
  ASSERT_EQ(m.bytes[m.r + 2 + 8 + 6], 0x05);
  ASSERT_EQ(m.bytes[m.r + 2 + 8 + 7], 0x80);

  auto r = ne::cursores(vista(m.bytes));
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->size(), 1u);
  // A numbered group gets the key "#" followed by its number without bit 15.
  ASSERT_TRUE(r->contains("#5"));
  const ne::CursorNe& cur = r->at("#5");
  EXPECT_EQ(cur.ponto_quente_x, 9);
  EXPECT_EQ(cur.ponto_quente_y, 17);
  EXPECT_EQ(cur.largura, 32u);
  EXPECT_EQ(cur.altura, 32u);
  ASSERT_EQ(cur.mascara_xor.size(), 1024u);
  ASSERT_EQ(cur.mascara_and.size(), 1024u);
  EXPECT_EQ(cur.mascara_xor[0], 1);
  for (std::size_t x = 1; x < 32; ++x) EXPECT_EQ(cur.mascara_xor[x], 0) << x;
  // The input pattern with row 0 replaced, since the last stored row is the top one.
  Bytes esperado_xor = c.xor_px;
  for (std::size_t x = 0; x < 32; ++x) esperado_xor[x] = x == 0 ? 1 : 0;
  EXPECT_EQ(cur.mascara_xor, esperado_xor);
  EXPECT_EQ(cur.mascara_and, c.and_px);
}

TEST(NeCursores, TabelaDeCoresLarguraImparENomes) {
  const Montado m = exe_completo().montar();
  auto r = ne::cursores(vista(m.bytes));
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->size(), 2u);
  // Its group has two entries; the hotspot and size checked here are those of image 8, so the
  // first entry decides.
  const auto& seta = r->at("SETA");  // a named group keeps its text
  EXPECT_EQ(seta.ponto_quente_x, 1);
  EXPECT_EQ(seta.largura, 16u);
  EXPECT_EQ(seta.altura, 16u);
  EXPECT_EQ(seta.mascara_xor, padrao(16, 16, 2, 1));  // two colours: an 8-byte table
  EXPECT_EQ(seta.mascara_and, Bytes(256, 0));

  // A width that is not a multiple of 32, and a colour count of 3.
  CursorTeste c = cursor(0, 0, 37, 5, 1, 3);
  c.xor_px = padrao(37, 5, 1, 1);
  c.and_px = padrao(37, 5, 2, 3);
  Exe e;
  e.recursos = {{0x800C, std::uint16_t{2}, grupo(1, 1)}, {0x8001, std::uint16_t{1}, c.bytes()}};
  // The built file is gone after this statement, so the result must hold nothing that points into
  // it.
  auto r2 = ne::cursores(vista(e.montar().bytes));
  ASSERT_TRUE(r2) << r2.error();
  const auto& cur = r2->at("#2");
  EXPECT_EQ(cur.largura, 37u);
  EXPECT_EQ(cur.altura, 5u);
  EXPECT_EQ(cur.mascara_xor, c.xor_px);
  EXPECT_EQ(cur.mascara_and, c.and_px);
}

TEST(NeCursores, GruposIgnoradosESubstituidos) {
  CursorTeste a = cursor(1, 0, 32, 32);
  CursorTeste b = cursor(2, 0, 32, 32);
  // Its 4 bits per pixel would make the whole call fail if it were chosen, so success proves that
  // the first image 11 is used.
  CursorTeste d = cursor(4, 0, 32, 32, 4);  // never reached: a later image of the same number
  Exe e;
  e.recursos = {
      {0x800C, std::uint16_t{1}, grupo(1, 99)},             // no cursor 99: skipped
      {0x800C, std::uint16_t{2}, grupo(0, 0)},              // no cursors: skipped
      {0x800C, std::uint16_t{3}, Bytes{0, 0, 2, 0, 0, 0}},  // count 0 in 6 bytes: skipped
      {0x800C, std::string("X"), grupo(1, 10)},
      {0x800C, std::string("X"), grupo(1, 11)},      // replaces the first "X"
      {0x800C, std::uint16_t{4}, grupo(1, 0x800A)},  // bit 15 never matches a cursor name
      {0x8001, std::uint16_t{10}, a.bytes()},
      {0x8001, std::uint16_t{11}, b.bytes()},
      {0x8001, std::uint16_t{11}, d.bytes()},
      {0x8001, std::string("11"), d.bytes()},  // a named image never matches a number
  };
  // With units of 16 bytes the 6-byte group would be padded and no longer test the shortest one.
  e.desloc_rec = 0;
  auto r = ne::cursores(vista(e.montar().bytes));
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->size(), 1u);
  // The hotspot identifies the image: 2 belongs to number 11, from the second "X".
  EXPECT_EQ(r->at("X").ponto_quente_x, 2);
}

TEST(NeCursores, Falhas) {
  CursorTeste bom;
  CursorTeste quatro_bits = cursor(0, 0, 32, 32, 4);
  Bytes curto = bom.bytes();
  curto.resize(curto.size() - 1);
  Bytes so_cabeca = bom.bytes();
  // The colour count occupies bytes 36 to 39, so 39 bytes cut it.
  so_cabeca.resize(39);
  Bytes dezenove = bom.bytes();
  // The depth occupies bytes 18 and 19. With 20 bytes it can be read, and a wrong depth is then
  // reported before the missing rest.
  dezenove.resize(19);
  Bytes vinte_4bits = quatro_bits.bytes();
  vinte_4bits.resize(20);
  // Masks present but the colour count claims a large table.
  CursorTeste muitas_cores = cursor(0, 0, 32, 32, 1, 1000);
  Bytes sem_mascaras = muitas_cores.bytes();
  sem_mascaras.resize(4 + 40 + 16);
  // A height and width whose masks would be enormous.
  Bytes enorme = bom.bytes();
  poe32(enorme, 8, 0xFFFFFFFF);
  // Half of this height is 2^31 - 1 rows. The message is about truncation and not size, so the
  // byte count is checked before the limits on the sides.
  poe32(enorme, 12, 0xFFFFFFFF);
  Bytes grupo19 = grupo(1, 1);
  grupo19.resize(19);
  Bytes cabecalho_enorme = bom.bytes();
  // The colour table follows the header at the size it declares, so a huge size puts the masks
  // past the end.
  poe32(cabecalho_enorme, 4, 0xFFFFFFFF);

  struct Caso {
    const char* nome;
    Bytes grupo;
    Bytes cursor;
    std::string mensagem;
  };
  const std::vector<Caso> casos = {
      {"grupo de 5 bytes", Bytes{0, 0, 2, 0, 1}, bom.bytes(), "NE truncated"},
      {"grupo de 19 bytes", grupo19, bom.bytes(), "NE truncated"},
      {"4 bits", grupo(1, 1), quatro_bits.bytes(), "cursor with 4 bits per pixel"},
      {"4 bits em 20 bytes", grupo(1, 1), vinte_4bits, "cursor with 4 bits per pixel"},
      {"cursor de 19 bytes", grupo(1, 1), dezenove, "NE truncated"},
      {"cursor de 39 bytes", grupo(1, 1), so_cabeca, "NE truncated"},
      {"mascara curta", grupo(1, 1), curto, "cursor truncated"},
      {"tabela de cores grande", grupo(1, 1), sem_mascaras, "cursor truncated"},
      {"mascaras enormes", grupo(1, 1), enorme, "cursor truncated"},
      {"cabecalho enorme", grupo(1, 1), cabecalho_enorme, "cursor truncated"},
  };
  for (const auto& c : casos) {
    Exe e;
    e.desloc_rec = 0;  // exact sizes
    // A good group first: no partial map comes back.
    e.recursos = {{0x800C, std::uint16_t{1}, grupo(1, 2)},
                  {0x800C, std::uint16_t{9}, c.grupo},
                  {0x8001, std::uint16_t{2}, bom.bytes()},
                  {0x8001, std::uint16_t{1}, c.cursor}};
    // The faulty group or image sits next to a good pair, and the call must still return the error
    // alone.
    EXPECT_EQ(erro_cursores(e.montar().bytes), c.mensagem) << c.nome;
  }
  // The resource table's own errors come through.
  Exe e = exe_completo();
  const Montado m = e.montar();
  // Keeps the table and names whole and drops the data, so the first resource range fails.
  const Bytes cortado(m.bytes.begin(), m.bytes.begin() + static_cast<std::ptrdiff_t>(m.fim_nomes));
  EXPECT_EQ(erro_cursores(cortado), "NE: resource outside the file");
}

// A side of 0 or above 256 is refused even with every byte there; a zero side needs no bytes, so
// a claimed 2^31 rows must not be walked.
TEST(NeCursores, LadoZeroOuGrandeDemaisRecusado) {
  Bytes sem_largura = cursor(0, 0, 32, 32).bytes();
  // A width of 0 makes the rows 0 bytes long, so the truncation check passes and the size check
  // has to refuse it. The height is 0xFFFFFFFE / 2 = 2147483647.
  poe32(sem_largura, 8, 0);
  poe32(sem_largura, 12, 0xFFFFFFFE);
  Bytes meia_linha = cursor(0, 0, 32, 32).bytes();
  poe32(meia_linha, 12, 1);  // one mask row split in two: no rows

  struct Caso {
    const char* nome;
    Bytes cursor;
    std::string mensagem;
  };
  const std::vector<Caso> casos = {
      {"width 0, height 2^31 - 1", sem_largura, "cursor with size 0x2147483647"},
      {"height 0", cursor(0, 0, 32, 0).bytes(), "cursor with size 32x0"},
      {"height field 1", meia_linha, "cursor with size 32x0"},
      {"width 257", cursor(0, 0, 257, 2).bytes(), "cursor with size 257x2"},
      {"height 300", cursor(0, 0, 8, 300).bytes(), "cursor with size 8x300"},
      {"256 x 256", cursor(0, 0, 256, 256).bytes(), "ok"},
      {"1 x 1", cursor(0, 0, 1, 1).bytes(), "ok"},
  };
  for (const auto& c : casos) {
    Exe e;
    // Without rounding, the image has exactly the bytes its header asks for.
    e.desloc_rec = 0;
    e.recursos = {{0x800C, std::uint16_t{1}, grupo(1, 1)}, {0x8001, std::uint16_t{1}, c.cursor}};
    EXPECT_EQ(erro_cursores(e.montar().bytes), c.mensagem) << c.nome;
  }
  // The mask reader itself walks no rows of no pixels.
  EXPECT_TRUE(ne::mascara_1bpp({}, 0, std::size_t{1} << 62).empty());
}

// ---------------------------------------------------------------------------------------------

TEST(NeSegmento, FatiasDoArquivo) {
  Exe e = exe_completo();
  const Montado m = e.montar();
  for (std::uint16_t n = 1; n <= 2; ++n) {
    auto s = ne::segmento(vista(m.bytes), n);
    ASSERT_TRUE(s) << s.error();
    // Segment numbers start at 1 and the vectors at 0.
    EXPECT_EQ(s->data(), m.bytes.data() + m.inicio_segmento[n - 1]);
    EXPECT_TRUE(std::equal(s->begin(), s->end(), e.segmentos[n - 1].dados.begin(),
                           e.segmentos[n - 1].dados.end()));
  }
  EXPECT_EQ(erro_segmento(m.bytes, 3), "segment 3 has no data in the file");
  EXPECT_EQ(erro_segmento(m.bytes, 9), "segment 9 does not exist (the executable has 3)");
  EXPECT_EQ(erro_segmento(m.bytes, 4), "segment 4 does not exist (the executable has 3)");
  EXPECT_EQ(erro_segmento(m.bytes, 0), "segment 0 does not exist (the executable has 3)");
  EXPECT_EQ(erro_segmento(m.bytes, 0xFFFF), "segment 65535 does not exist (the executable has 3)");
  // The last segment ends exactly at the end of the file; one byte less runs past it.
  const Bytes b(m.bytes.begin(), m.bytes.end() - 1);
  EXPECT_EQ(erro_segmento(b, 2), "segment 2 runs past the end of the file");
  // Segment 1 lies before the cut, so damage to one segment does not affect reading another.
  EXPECT_EQ(erro_segmento(b, 1), "ok");
}

TEST(NeSegmento, ComprimentoZeroValeSessentaECincoMil) {
  Exe e;
  e.desloc_seg = 9;
  e.segmentos = {{sequencia(65536, 5)}};
  const Montado m = e.montar();
  // Confirms that the builder stored 0 in the length field, 2 bytes into the first entry, before
  // the reader is tested on it.
  ASSERT_EQ(ne::ler_u16(vista(m.bytes), kH + 0x40 + 2).value(), 0);
  auto s = ne::segmento(vista(m.bytes), 1);
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->size(), 65536u);
  const Bytes b(m.bytes.begin(), m.bytes.end() - 1);
  EXPECT_EQ(erro_segmento(b, 1), "segment 1 runs past the end of the file");
}

TEST(NeSegmento, DeslocamentoGrandeDemais) {
  Exe e;
  e.segmentos = {{sequencia(16, 5)}};
  const Montado m = e.montar();
  const std::size_t entrada = kH + 0x40;
  struct Caso {
    std::uint16_t desloc;
    std::uint16_t posicao;
  };
  // Position 0 is absent because it means no data. 2 << 63 leaves 64 bits, 0xFFFF << 48 still fits
  // just below 2^64, and with shift 0 the plain position 65535 is past this small file.
  const Caso casos[] = {{64, 1}, {0xFFFF, 1}, {63, 2}, {60, 0xFFFF}, {48, 0xFFFF}, {0, 0xFFFF}};
  for (const auto& c : casos) {
    Bytes b = m.bytes;
    poe16(b, kH + 0x32, c.desloc);
    poe16(b, entrada, c.posicao);
    EXPECT_EQ(erro_segmento(b, 1), "segment 1 runs past the end of the file")
        << c.desloc << " " << c.posicao;
  }
}

TEST(NeSegmento, LeiturasForaDoArquivo) {
  Exe e = exe_completo();
  Bytes b = e.montar().bytes;
  // The segment table beyond the end of the file.
  poe16(b, kH + 0x22, 0xFFF0);
  EXPECT_EQ(erro_segmento(b, 1), "NE truncated");
  // The header fields beyond the end: count, table offset, shift.
  for (std::size_t n : {kH + 2, kH + 0x1D, kH + 0x1E, kH + 0x23, kH + 0x33}) {
    // The lengths end after the signature, inside the count at 0x1C, right after it, inside the
    // table offset at 0x22 and inside the shift at 0x32.
    const Bytes c(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_EQ(erro_segmento(c, 1), "NE truncated") << n;
  }
}

// ---------------------------------------------------------------------------------------------

TEST(NeMascara, LinhasDeBaixoParaCimaEBytesAusentes) {
  // Width 33: 8 bytes per stored row; two rows, stored bottom first.
  const Bytes b = {0x80, 0, 0, 0, 0x80, 0, 0, 0,   // bottom row: pixels 0 and 32
                   0x41, 0, 0, 0, 0x00, 0, 0, 0};  // top row: pixels 1 and 7
  const Bytes m = ne::mascara_1bpp(vista(b), 33, 2);
  ASSERT_EQ(m.size(), 66u);
  Bytes esperado(66, 0);
  // The output is top first, so the second stored row fills indexes 0 to 32 and the first stored
  // row starts at 33.
  esperado[1] = 1;
  esperado[7] = 1;
  esperado[33 + 0] = 1;
  esperado[33 + 32] = 1;
  EXPECT_EQ(m, esperado);

  // Short input: the missing bytes read as 0.
  const Bytes curto = {0xFF, 0xFF};
  const Bytes m2 = ne::mascara_1bpp(vista(curto), 24, 2);
  Bytes esperado2(48, 0);
  // Width 24 takes 4 bytes per row, and the two bytes present belong to the bottom row. They set
  // its first 16 pixels, at 24 to 39 of the output; the top row has no bytes and stays 0.
  for (std::size_t x = 0; x < 16; ++x) esperado2[24 + x] = 1;
  EXPECT_EQ(m2, esperado2);

  EXPECT_TRUE(ne::mascara_1bpp(vista(b), 0, 5).empty());
  EXPECT_TRUE(ne::mascara_1bpp(vista(b), 5, 0).empty());
  // With no input the size still follows the requested sides: 3 * 2 pixels, each 0.
  EXPECT_EQ(ne::mascara_1bpp(Span{}, 3, 2), Bytes(6, 0));
}

// ---------------------------------------------------------------------------------------------

TEST(NeRobustez, CortadoEmCadaComprimento) {
  const Montado m = exe_completo().montar();
  ASSERT_EQ(erro_cursores(m.bytes), "ok");
  // Includes the full length, so the intact file goes through the same checks.
  for (std::size_t n = 0; n <= m.bytes.size(); ++n) {
    const Bytes b(m.bytes.begin(), m.bytes.begin() + static_cast<std::ptrdiff_t>(n));
    confere_tudo(b);
    // Stops at the first bad length and reports it, since the ASSERT inside the helper does not
    // end this loop.
    if (::testing::Test::HasFatalFailure()) FAIL() << "cut at " << n;
  }
}

TEST(NeRobustez, BytesTrocadosAoAcaso) {
  const Montado m = exe_completo().montar();
  // The fixed seed and the sequence defined by the standard make a reported round reproducible.
  std::mt19937 gerador(20240601);
  for (int volta = 0; volta < 4000; ++volta) {
    Bytes b = m.bytes;
    // One to four changes per round, each to a fresh copy of the valid file, so damage does not
    // build up across rounds.
    const int trocas = 1 + static_cast<int>(gerador() % 4);
    for (int t = 0; t < trocas; ++t) {
      // Half the flips land in the headers and tables, where the structure lives.
      const std::size_t limite = (gerador() % 2 == 0) ? m.fim_nomes : b.size();
      const std::size_t onde = gerador() % limite;
      b[onde] = static_cast<std::uint8_t>(gerador() & 0xFF);
    }
    confere_tudo(b);
    if (::testing::Test::HasFatalFailure()) FAIL() << "round " << volta;
  }
}

}  // namespace
