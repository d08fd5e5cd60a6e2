#pragma once
// Converts between the system's UTF-8 texts and the game's 8-bit strings: the codes that the
// game's fonts index, "&" mnemonic markers stripped, NUL-ended buffers cut, Latin-1 read back.
// Pure functions; none of them fails.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/base.hpp"
#include "formats/bytes.hpp"
#include "formats/fonte.hpp"

namespace engine::formats::texto {

// Every "&" removed; code points up to 255 kept as bytes, the others "?".
Bytes sem_mnemonicos(std::string_view texto);
// Every "&" byte removed.
Bytes sem_mnemonicos_bytes(formats::Span bytes);
// Code points up to 255 kept as bytes, the others "?".
Bytes para_latin1(std::string_view texto);
// The low 8 bits of each code point, for texts that came from 8-bit sources.
Bytes para_bytes(std::string_view texto);
// The bytes before the first zero byte.
Bytes ate_nulo(formats::Span bytes);
// One code per character, in the font's own 8-bit set when the font has that glyph, else folded.
Bytes codificar_para_fonte(std::string_view texto, const formats::fonte::Fonte& fonte);

// The character after the first "&", "A" to "Z" folded to lower case ("&&" gives "&"); none
// without an "&" or when it is the last character.
std::optional<char32_t> letra_mnemonica(std::string_view texto);

// The Mac OS Roman code of a Latin-1 character 160..255; 0 for the fifteen it lacks.
std::uint8_t mac_roman(char32_t c);

// Every byte becomes the character of the same code (Latin-1).
std::string latin1_para_utf8(Span bytes);

}  // namespace engine::formats::texto
