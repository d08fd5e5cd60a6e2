#pragma once
// Bounds-checked reads of little- and big-endian integers from a byte span. Positions are 64-bit so
// that offsets taken from a file can be checked before any narrowing.

#include <cstdint>
#include <optional>
#include <span>

namespace engine::formats {

using Span = std::span<const std::uint8_t>;

// True when `tamanho` bytes starting at `pos` lie inside `b`.
inline bool cabe(Span b, std::uint64_t pos, std::uint64_t tamanho) {
  return pos <= b.size() && tamanho <= b.size() - pos;
}

inline std::optional<std::uint8_t> u8(Span b, std::uint64_t pos) {
  if (!cabe(b, pos, 1)) return std::nullopt;
  return b[pos];
}

inline std::optional<std::uint16_t> u16le(Span b, std::uint64_t pos) {
  if (!cabe(b, pos, 2)) return std::nullopt;
  return static_cast<std::uint16_t>(b[pos] | (b[pos + 1] << 8));
}

inline std::optional<std::uint32_t> u32le(Span b, std::uint64_t pos) {
  if (!cabe(b, pos, 4)) return std::nullopt;
  return static_cast<std::uint32_t>(b[pos]) | (static_cast<std::uint32_t>(b[pos + 1]) << 8) |
         (static_cast<std::uint32_t>(b[pos + 2]) << 16) |
         (static_cast<std::uint32_t>(b[pos + 3]) << 24);
}

inline std::optional<std::int16_t> i16le(Span b, std::uint64_t pos) {
  auto v = u16le(b, pos);
  if (!v) return std::nullopt;
  return static_cast<std::int16_t>(*v);
}

inline std::optional<std::int32_t> i32le(Span b, std::uint64_t pos) {
  auto v = u32le(b, pos);
  if (!v) return std::nullopt;
  return static_cast<std::int32_t>(*v);
}

inline std::optional<std::uint16_t> u16be(Span b, std::uint64_t pos) {
  if (!cabe(b, pos, 2)) return std::nullopt;
  return static_cast<std::uint16_t>((b[pos] << 8) | b[pos + 1]);
}

inline std::optional<std::uint32_t> u32be(Span b, std::uint64_t pos) {
  if (!cabe(b, pos, 4)) return std::nullopt;
  return (static_cast<std::uint32_t>(b[pos]) << 24) | (static_cast<std::uint32_t>(b[pos + 1]) << 16) |
         (static_cast<std::uint32_t>(b[pos + 2]) << 8) | static_cast<std::uint32_t>(b[pos + 3]);
}

}  // namespace engine::formats
