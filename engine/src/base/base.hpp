#pragma once
// Types every layer shares: the result of an operation that can fail, and byte vectors.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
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

// The system call that writes to an open file: the number of bytes written, or -1 with errno set.
// A parameter so that a failing write can be staged.
using FuncaoEscrita = std::ptrdiff_t (*)(int descritor, const void* dados, std::size_t tamanho);

// Every file the program writes goes through here. The bytes go to a fresh temporary file beside
// the target, `.<name>.<pid>.<16 hex digits>.tmp` (a name past 200 bytes is shortened to its start
// and a hash), which is flushed to the disk and renamed over the target, so that a crash or a kill
// at any moment leaves the whole old file or the whole new one. A target that exists keeps its
// permission bits; a new one gets the usual mode. A symbolic link is written through: the file it
// leads to (existing or not) is replaced, the link stays. Temporaries of the same target left by a
// writer that died are removed first. A failure removes the temporary file, leaves the target as
// it was and reads "<path>: <system error text>".
Resultado<void> gravar_atomico(const std::filesystem::path& caminho,
                               std::span<const std::uint8_t> bytes,
                               FuncaoEscrita escrever = nullptr);

// One file of a joint write: its new bytes, or none when the file is to go.
struct ArquivoConjunto {
  std::filesystem::path caminho;
  std::optional<std::span<const std::uint8_t>> bytes;
};

// Files that belong together (a saved game and the mods' file beside it), written as
// gravar_atomico writes one: every temporary is written and flushed first, and only when all are
// complete are they renamed over their targets (a file without bytes is then removed, when it is
// a regular file), in list order. A failure while writing leaves every target as it was; one
// while renaming puts back the files already replaced (as far as the file system keeps a second
// name for them). No temporary stays. The error reads "<path>: <system error text>".
Resultado<void> gravar_atomico_juntos(std::span<const ArquivoConjunto> arquivos,
                                      FuncaoEscrita escrever = nullptr);

// A broken internal invariant: reports on standard error, runs the installed hook (the program's
// message box) and ends the process with exit code 101.
[[noreturn]] void erro_interno(std::string_view mensagem);

// What an internal error does after its line on standard error; none by default. The hook gets
// the description that was printed.
using GanchoErroInterno = void (*)(std::string_view descricao);
void definir_gancho_erro_interno(GanchoErroInterno gancho);

}  // namespace engine
