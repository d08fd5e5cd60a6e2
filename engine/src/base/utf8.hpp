#pragma once
// UTF-8 decoding that never fails: each ill-formed sequence (its maximal valid prefix, or a lone
// byte) reads as U+FFFD, so text taken from files and mods can always be drawn.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::utf8 {

inline constexpr char32_t substituto = 0xFFFD;

// The character starting at `pos` (which must be below `texto.size()`); advances `pos` past it.
char32_t proximo(std::string_view texto, std::size_t& pos);

// Calls `f(c)` for every character of `texto`, in order.
template <class F>
void para_cada(std::string_view texto, F&& f) {
  std::size_t pos = 0;
  while (pos < texto.size()) f(proximo(texto, pos));
}

// The bytes as UTF-8 text, every ill-formed sequence replaced by U+FFFD.
std::string corrigir(std::string_view bytes);

// The byte where the first ill-formed sequence starts (a stored U+FFFD is well formed), if any.
std::optional<std::size_t> primeiro_invalido(std::string_view texto);
inline bool valido(std::string_view texto) {
  return !primeiro_invalido(texto);
}

// A path as UTF-8 text for messages, ill-formed pieces (bytes, lone surrogates) as U+FFFD.
std::string do_caminho(const std::filesystem::path& caminho);

// Whether `c` has the Unicode White_Space property.
constexpr bool eh_espaco(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// `texto` without the Unicode white space at both ends.
std::string_view aparar(std::string_view texto);

// Appends the UTF-8 form of `c` (U+FFFD for surrogates and values above U+10FFFF).
void anexar(std::string& saida, char32_t c);

}  // namespace engine::utf8
