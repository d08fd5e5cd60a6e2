/*
 * Reads a file to its end in 64 KiB blocks, returning its bytes or an errno-based error, and ends
 * the process on a broken invariant.
 */
#include "base.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace engine {

void erro_interno(std::string_view mensagem) {
  std::fprintf(stderr, "internal error: %.*s\n", static_cast<int>(mensagem.size()),
               mensagem.data());
  std::fflush(stderr);
  // Skips destructors and atexit handlers.
  std::_Exit(101);
}

std::expected<Bytes, std::error_code> ler_arquivo_inteiro(const std::filesystem::path& caminho) {
  const auto erro = [](int codigo) {
    return std::unexpected(std::error_code(codigo, std::generic_category()));
  };
#ifdef _WIN32
  std::FILE* f = _wfopen(caminho.c_str(), L"rb");
#else
  std::FILE* f = std::fopen(caminho.c_str(), "rb");
#endif
  if (!f) return erro(errno);
  Bytes dados;
  std::error_code ec;
  const auto tamanho = std::filesystem::file_size(caminho, ec);
  // Only a hint: with an unknown size, or one from 4 GiB up, the loop still reads to the end.
  if (!ec && tamanho < (std::uint64_t{1} << 32)) dados.reserve(static_cast<std::size_t>(tamanho));
  unsigned char bloco[1 << 16];
  for (;;) {
    const std::size_t lidos = std::fread(bloco, 1, sizeof bloco, f);
    dados.insert(dados.end(), bloco, bloco + lidos);
    if (lidos < sizeof bloco) break;
  }
  const int falhou = std::ferror(f);
  // Saved first, since fclose may overwrite errno.
  const int codigo = errno;
  std::fclose(f);
  if (falhou) return erro(codigo != 0 ? codigo : EIO);
  return dados;
}

}  // namespace engine
