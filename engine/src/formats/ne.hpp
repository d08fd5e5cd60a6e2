#pragma once
// The New Executable (NE) inside a 16-bit Windows MZ file: its resource table, its cursors (group
// cursors matched to their cursor images) and the bytes of one segment. Everything works on the
// executable's bytes in memory; resources and segments are slices that borrow those bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "base/base.hpp"
#include "formats/bytes.hpp"

namespace engine::formats::ne {

// A resource's name: a number (bit 15 already cleared) or a text.
using IdNe = std::variant<std::uint16_t, std::string>;

struct RecursoNe {
  std::uint16_t tipo = 0;  // type id with bit 15 cleared
  IdNe nome;
  Span dados;  // borrows the executable's bytes
};

struct CursorNe {
  std::uint16_t ponto_quente_x = 0;
  std::uint16_t ponto_quente_y = 0;
  std::size_t largura = 0;
  std::size_t altura = 0;
  Bytes mascara_and;  // largura * altura bytes, rows top first, 0 or 1 each
  Bytes mascara_xor;
};

// The resources in table order.
Resultado<std::vector<RecursoNe>> recursos(Span bytes);

// The cursors keyed by their group's name: its text, or "#" and its number in decimal.
Resultado<std::unordered_map<std::string, CursorNe>> cursores(Span bytes);

// The bytes of segment `n` (counted from 1) as a slice of `bytes`.
Resultado<Span> segmento(Span bytes, std::uint16_t n);

// `largura` * `linhas` bytes (0 or 1), rows top first, from bottom-up rows padded to 4 bytes; a
// byte beyond the end of `bytes` reads as 0.
Bytes mascara_1bpp(Span bytes, std::size_t largura, std::size_t linhas);

// Little-endian reads failing with "NE truncated" when the value does not lie wholly inside.
Resultado<std::uint16_t> ler_u16(Span bytes, std::uint64_t offset);
Resultado<std::uint32_t> ler_u32(Span bytes, std::uint64_t offset);

}  // namespace engine::formats::ne
