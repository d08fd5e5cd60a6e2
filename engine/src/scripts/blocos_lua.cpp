#include "scripts/blocos_lua.hpp"

namespace engine::scripts {

BlocosLua::~BlocosLua() {
  for (std::size_t k = 0; k < CLASSES; ++k) {
    while (Livre* l = livres_[k]) {
      ASAN_UNPOISON_MEMORY_REGION(l, bytes(k));
      livres_[k] = l->proximo;
      std::free(l);
    }
  }
}

// A small block is taken from the heap at its class's full size, so that it can serve any size
// of that class; every block is the heap's, which resizes it between classes and sizes.
void* BlocosLua::realocar_devagar(void* p, std::size_t antigo, std::size_t novo) {
  const bool pequeno = novo <= MAXIMO;
  if (p != nullptr && pequeno && antigo <= MAXIMO && classe(antigo) == classe(novo)) return p;
  return std::realloc(p, pequeno ? bytes(classe(novo)) : novo);
}

}  // namespace engine::scripts
