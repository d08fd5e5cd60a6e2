#pragma once
// The one byte cursor every reader reads through. Fields are read in a straight line; the first
// read that would pass the end marks the cursor failed, and from then on every read gives 0 (or an
// empty span) without touching the bytes, so a record is checked once, with `ok()`, at its end.
// Positions and sizes are 64-bit so that offsets taken from a file are checked before narrowing.

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/base.hpp"
#include "base/utf8.hpp"

namespace engine::formats {

using Span = std::span<const std::uint8_t>;

// True when `tamanho` bytes starting at `pos` lie inside `b`.
inline bool cabe(Span b, std::uint64_t pos, std::uint64_t tamanho) {
  return pos <= b.size() && tamanho <= b.size() - pos;
}

class Cursor {
 public:
  // A position past the end gives a cursor that has already failed.
  explicit Cursor(Span dados, std::uint64_t pos = 0)
      : dados_(dados), pos_(pos <= dados.size() ? pos : dados.size()), ok_(pos <= dados.size()) {}

  std::uint8_t u8() {
    const std::uint8_t* p = tomar(1);
    return p != nullptr ? p[0] : std::uint8_t{0};
  }
  std::uint16_t u16le() {
    const std::uint8_t* p = tomar(2);
    return p != nullptr ? static_cast<std::uint16_t>(p[0] | (p[1] << 8)) : std::uint16_t{0};
  }
  std::uint32_t u32le() {
    const std::uint8_t* p = tomar(4);
    if (p == nullptr) return 0;
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }
  std::int16_t i16le() { return static_cast<std::int16_t>(u16le()); }
  std::int32_t i32le() { return static_cast<std::int32_t>(u32le()); }
  std::uint16_t u16be() {
    const std::uint8_t* p = tomar(2);
    return p != nullptr ? static_cast<std::uint16_t>((p[0] << 8) | p[1]) : std::uint16_t{0};
  }
  std::uint32_t u32be() {
    const std::uint8_t* p = tomar(4);
    if (p == nullptr) return 0;
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
  }

  // The next `n` bytes as a view into the data (nothing is copied or allocated).
  Span bytes(std::uint64_t n) {
    const std::uint8_t* p = tomar(n);
    return p != nullptr ? Span(p, static_cast<std::size_t>(n)) : Span{};
  }
  // The bytes up to the next NUL, moving past the NUL; fails when there is none.
  Span texto_z() {
    const Span resto = ok_ ? dados_.subspan(static_cast<std::size_t>(pos_)) : Span{};
    // memchr is never handed the null pointer of an empty span.
    const void* nul = resto.empty() ? nullptr : std::memchr(resto.data(), 0, resto.size());
    if (nul == nullptr) {
      ok_ = false;
      return {};
    }
    const auto n = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - resto.data());
    pos_ += n + 1;
    return resto.first(n);
  }
  void skip(std::uint64_t n) { tomar(n); }
  void seek(std::uint64_t pos) {
    if (!ok_) return;
    if (pos > dados_.size()) {
      ok_ = false;
      return;
    }
    pos_ = pos;
  }

  bool ok() const { return ok_; }
  std::uint64_t pos() const { return pos_; }
  std::uint64_t resta() const { return dados_.size() - pos_; }
  // True when `n` more bytes can be read; reads nothing and never fails the cursor.
  bool cabe(std::uint64_t n) const { return ok_ && n <= resta(); }

 private:
  // The next `n` bytes, or null (and the cursor failed) when they are not all there.
  const std::uint8_t* tomar(std::uint64_t n) {
    if (!ok_ || n > dados_.size() - pos_) {
      ok_ = false;
      return nullptr;
    }
    const std::uint8_t* p = dados_.data() + pos_;
    pos_ += n;
    return p;
  }

  Span dados_;
  std::uint64_t pos_;
  bool ok_;
};

// One value at a position: nothing when it does not lie wholly inside the bytes, or, given a
// message, that message as the error.
template <auto Ler>
struct LeituraEm {
  using Valor = decltype((std::declval<Cursor&>().*Ler)());

  std::optional<Valor> operator()(Span b, std::uint64_t pos) const {
    Cursor c(b, pos);
    const Valor v = (c.*Ler)();
    if (!c.ok()) return std::nullopt;
    return v;
  }
  Resultado<Valor> operator()(Span b, std::uint64_t pos, std::string_view mensagem) const {
    auto v = (*this)(b, pos);
    if (!v) return falha(std::string(mensagem));
    return *v;
  }
};

inline constexpr LeituraEm<&Cursor::u8> u8{};
inline constexpr LeituraEm<&Cursor::u16le> u16le{};
inline constexpr LeituraEm<&Cursor::u32le> u32le{};
inline constexpr LeituraEm<&Cursor::i16le> i16le{};
inline constexpr LeituraEm<&Cursor::i32le> i32le{};
inline constexpr LeituraEm<&Cursor::u16be> u16be{};
inline constexpr LeituraEm<&Cursor::u32be> u32be{};

// `valor` << `deslocamento` (a position or size in alignment units), or nothing when the result
// would not fit in 64 bits. A shift of 64 or more is refused outright: no file is that large, and
// shifting by the width is undefined.
inline std::optional<std::uint64_t> deslocado(std::uint64_t valor, std::uint64_t deslocamento) {
  if (deslocamento >= 64) return std::nullopt;
  if (valor > (std::numeric_limits<std::uint64_t>::max() >> deslocamento)) return std::nullopt;
  return valor << deslocamento;
}

// The bytes from `inicio` up to the first NUL, or to the end when there is none.
inline Span ate_nul(Span b, std::uint64_t inicio) {
  if (inicio >= b.size()) return {};
  const Span resto = b.subspan(static_cast<std::size_t>(inicio));
  const void* nul = std::memchr(resto.data(), 0, resto.size());
  if (nul == nullptr) return resto;
  return resto.first(
      static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - resto.data()));
}

// Stored text as UTF-8: kept where valid, each ill-formed sequence replaced by U+FFFD.
inline std::string como_utf8(Span b) {
  return utf8::corrigir(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

// Stored Latin-1 text as UTF-8: each byte is the character of the same code.
inline std::string como_latin1(Span b) {
  std::string s;
  s.reserve(b.size());
  for (const std::uint8_t c : b) utf8::anexar(s, c);
  return s;
}

}  // namespace engine::formats
