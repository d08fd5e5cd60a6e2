#pragma once
// Reader of WinHelp help files made by the Windows 3.0 help compiler: the container (file header,
// internal directory, internal-file headers), the shared value readers, and the small internal
// files read before the topics (|SYSTEM, |Phrases, |FONT). The topics are topicos.hpp's, the
// whole file and its maps modelo.hpp's, the pictures imagens.hpp's. Nothing here trusts a size or
// offset taken from the file: every position is computed in 64 bits and checked before it is read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/base.hpp"
#include "formats/bytes.hpp"

namespace engine::formats::hlp {

inline constexpr std::uint32_t kMagicHlp = 0x00035F3F;
inline constexpr std::uint16_t kMagicArvore = 0x293B;
inline constexpr std::uint16_t kMagicSystem = 0x036C;
// The highest |SYSTEM minor version of the Windows 3.0 help compiler.
inline constexpr std::uint16_t kMenorMaximoHc30 = 16;
// A leaf chain is never followed further than this, so a looping chain still ends.
inline constexpr int kMaximoFolhas = 10000;

// Internal-file name (with its leading "|" where it has one) to the offset of its header.
using Diretorio = std::unordered_map<std::string, std::int32_t>;

// The phrases of |Phrases as raw 8-bit bytes, indexed from 0.
using TabelaFrases = std::vector<Bytes>;

// One font descriptor of |FONT; a text run's font number indexes the list of them.
struct FonteHlp {
  std::string nome;  // face name, empty when its index is out of the table
  bool negrito = false;
  bool italico = false;
  bool sublinhado = false;
  std::uint8_t meios_pontos = 0;      // size in half points
  std::uint8_t familia = 0;           // family code as stored
  std::array<std::uint8_t, 3> cor{};  // foreground red, green, blue

  friend bool operator==(const FonteHlp&, const FonteHlp&) = default;
};

// The parsed help file (modelo.hpp); the readers of the small internal files look theirs up in it.
struct ArquivoHlp;

// Compressed values: the low bit of the first byte chooses the short or the long form. On success
// the cursor moves past the value; on "HLP truncated" it stays where it was.
Resultado<std::uint16_t> ler_u16_comprimido(Span dados, std::size_t& cursor);
Resultado<std::int16_t> ler_i16_comprimido(Span dados, std::size_t& cursor);
Resultado<std::uint32_t> ler_u32_comprimido(Span dados, std::size_t& cursor);
Resultado<std::int32_t> ler_i32_comprimido(Span dados, std::size_t& cursor);

// Plain little-endian values at `indice`; "HLP truncated" when not wholly inside `dados`.
Resultado<std::uint16_t> ler_u16(Span dados, std::uint64_t indice);
Resultado<std::uint32_t> ler_u32(Span dados, std::uint64_t indice);

// The container check shared by the file's readers: the header's magic, then the directory whose
// offset the header gives.
Resultado<Diretorio> ler_conteiner(Span bytes);

// The internal directory, a B+ tree at offset `d`: only the leftmost path is descended, then the
// leaves are walked along their next-page links (at most `kMaximoFolhas` of them), stopping at a
// page already read; a page's entries are read only within the page size the tree header gives.
Resultado<Diretorio> ler_diretorio(Span bytes, std::int64_t d);

// The help title only: container, directory and |SYSTEM; nothing else of the file is read.
Resultado<std::string> ler_titulo(Span bytes);

// |SYSTEM data -> the help title in UTF-8 (stored as Latin-1); refuses files of later compilers.
Resultado<std::string> ler_system(Span dados);

// The phrase table; empty when the file has no readable |Phrases.
Resultado<TabelaFrases> ler_frases(const ArquivoHlp& arquivo);

// The font descriptors; empty when the file has no readable |FONT.
Resultado<std::vector<FonteHlp>> ler_fontes(const ArquivoHlp& arquivo);

// Face names: name i is the record of `largura` bytes at `inicio` + i x `largura`, cut at its
// first NUL and decoded as UTF-8 (invalid sequences replaced); a record not wholly inside `dados`
// gives an empty name.
std::vector<std::string> ler_nomes_de_fontes(Span dados, std::uint64_t inicio,
                                             std::uint64_t largura, std::uint16_t quantidade);

}  // namespace engine::formats::hlp
