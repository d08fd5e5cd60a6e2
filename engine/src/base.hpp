#pragma once
// Types every layer shares: the result of an operation that can fail, and byte vectors.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace engine {

// An expected failure carries an English message with the offending numbers.
template <class T>
using Resultado = std::expected<T, std::string>;

using Bytes = std::vector<std::uint8_t>;

inline std::unexpected<std::string> falha(std::string mensagem) {
  return std::unexpected(std::move(mensagem));
}

template <class... A>
std::unexpected<std::string> falha(fmt::format_string<A...> forma, A&&... args) {
  return std::unexpected(fmt::format(forma, std::forward<A>(args)...));
}

// Times and counts from data files: a sum past the range stays at the top instead of wrapping.
constexpr std::uint64_t soma_saturada(std::uint64_t a, std::uint64_t b) {
  return a > std::numeric_limits<std::uint64_t>::max() - b
             ? std::numeric_limits<std::uint64_t>::max()
             : a + b;
}

// A whole file, or the system's error.
std::expected<Bytes, std::error_code> ler_arquivo_inteiro(const std::filesystem::path& caminho);

// A broken internal invariant: reports on standard error and ends the process with exit code 101.
[[noreturn]] void erro_interno(std::string_view mensagem);

}  // namespace engine
