#pragma once
// Files named by the player or a mod's som.json for the synthesizers (.op2 banks, SoundFonts):
// only regular files are opened, without blocking on a FIFO or device, and read in pieces.

#include <cstdint>
#include <string>

#include "base/base.hpp"

namespace programa::sintetizador {

class ArquivoRegular {
 public:
  // "{caminho}: not a regular file", or "{caminho}: " and the system's text.
  static engine::Resultado<ArquivoRegular> abrir(const std::string& caminho);

  ArquivoRegular(ArquivoRegular&& outro) noexcept;
  ArquivoRegular& operator=(ArquivoRegular&& outro) noexcept;
  ArquivoRegular(const ArquivoRegular&) = delete;
  ArquivoRegular& operator=(const ArquivoRegular&) = delete;
  ~ArquivoRegular();

  std::uint64_t tamanho() const { return tamanho_; }
  // Up to `n` bytes from `posicao`; fewer only at the end of the file; -1 on a read error.
  std::int64_t ler(std::uint64_t posicao, void* destino, std::uint64_t n) const;
  // The whole file when it holds at most `limite` bytes, else "{caminho}: {n} bytes (at most
  // {limite})".
  engine::Resultado<engine::Bytes> ler_tudo(std::uint64_t limite) const;
  void fechar();

 private:
  ArquivoRegular(int fd, std::uint64_t tamanho, std::string caminho)
      : fd_(fd), tamanho_(tamanho), caminho_(std::move(caminho)) {}
  int fd_ = -1;
  std::uint64_t tamanho_ = 0;
  std::string caminho_;
};

}  // namespace programa::sintetizador
