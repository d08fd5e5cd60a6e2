#include "base.hpp"

#include <cstdio>
#include <cstdlib>

namespace engine {

void erro_interno(std::string_view mensagem) {
  std::fprintf(stderr, "internal error: %.*s\n", static_cast<int>(mensagem.size()), mensagem.data());
  std::fflush(stderr);
  std::_Exit(101);
}

}  // namespace engine
