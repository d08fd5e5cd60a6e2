#pragma once
// Turns the system's UTF-8 texts into the 8-bit strings that the game's fonts index, strips "&"
// mnemonic markers and cuts NUL-ended buffers. Pure functions; none of them fails.

#include <cstdint>
#include <string_view>

#include "base.hpp"
#include "formats/bytes.hpp"
#include "formats/fonte.hpp"

namespace engine::core::texto {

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

// The Mac OS Roman code of a Latin-1 character 160..255; 0 for the fifteen it lacks.
std::uint8_t mac_roman(char32_t c);

}  // namespace engine::core::texto
