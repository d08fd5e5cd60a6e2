/*
 * Owns the descriptor of one regular file and reads from it at given positions. `abrir` checks the
 * type on the open descriptor and records the size; `ler` is the reading step that `ler_tudo`
 * repeats under a size limit. Moving hands the descriptor over, so one object at a time closes it.
 */
#include "som/sintetizador/arquivo.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace programa::sintetizador {

namespace {

std::string texto_do_erro(int numero) {
  return std::generic_category().message(numero);
}

}  // namespace

engine::Resultado<ArquivoRegular> ArquivoRegular::abrir(const std::string& caminho) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; the type is checked right after.
  const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return engine::falha("{}: {}", caminho, texto_do_erro(errno));
  struct stat info {};
  // Asking the descriptor and not the path ensures that the file checked is the one read.
  if (::fstat(fd, &info) != 0) {
    // Saved because `close` may overwrite `errno`.
    const int e = errno;
    ::close(fd);
    return engine::falha("{}: {}", caminho, texto_do_erro(e));
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return engine::falha("{}: not a regular file", caminho);
  }
  return ArquivoRegular(fd, static_cast<std::uint64_t>(info.st_size), caminho);
}

ArquivoRegular::ArquivoRegular(ArquivoRegular&& outro) noexcept
    : fd_(std::exchange(outro.fd_, -1)),
      tamanho_(outro.tamanho_),
      caminho_(std::move(outro.caminho_)) {}

ArquivoRegular& ArquivoRegular::operator=(ArquivoRegular&& outro) noexcept {
  if (this != &outro) {
    // The file held so far must be closed before its descriptor is replaced, or it would leak.
    fechar();
    fd_ = std::exchange(outro.fd_, -1);
    tamanho_ = outro.tamanho_;
    caminho_ = std::move(outro.caminho_);
  }
  return *this;
}

ArquivoRegular::~ArquivoRegular() {
  fechar();
}

void ArquivoRegular::fechar() {
  // Leaving -1 behind makes a second call harmless; the number may by then belong to another file.
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

std::int64_t ArquivoRegular::ler(std::uint64_t posicao, void* destino, std::uint64_t n) const {
  auto* p = static_cast<char*>(destino);
  std::uint64_t lidos = 0;
  while (lidos < n) {
    // `pread` leaves the file offset alone, so reads do not depend on each other's order.
    const ssize_t r = ::pread(fd_, p + lidos, n - lidos, static_cast<off_t>(posicao + lidos));
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0) break;
    lidos += static_cast<std::uint64_t>(r);
  }
  return static_cast<std::int64_t>(lidos);
}

engine::Resultado<engine::Bytes> ArquivoRegular::ler_tudo(std::uint64_t limite) const {
  if (tamanho_ > limite)
    return engine::falha("{}: {} bytes (at most {})", caminho_, tamanho_, limite);
  // One byte more than the limit shows a file that grew since it was opened.
  engine::Bytes b(static_cast<std::size_t>(tamanho_) + 1);
  std::uint64_t n = 0;
  while (true) {
    const std::int64_t r = ler(n, b.data() + n, b.size() - n);
    if (r < 0) return engine::falha("{}: {}", caminho_, texto_do_erro(errno));
    n += static_cast<std::uint64_t>(r);
    // Room left in the buffer means the end was reached. A file of 100 bytes gets a buffer of 101
    // and is done in one pass; had it grown to 150, the buffer fills, doubles to 202 and takes the
    // other 49.
    if (n < b.size() || r == 0) break;
    if (n > limite) return engine::falha("{}: {} bytes (at most {})", caminho_, n, limite);
    // The cap leaves room for just one byte over the limit, enough for the test above to refuse
    // the file.
    b.resize(std::min<std::uint64_t>(limite + 1, 2 * b.size()));
  }
  b.resize(static_cast<std::size_t>(n));
  return b;
}

}  // namespace programa::sintetizador
