#pragma once
// The small blocks of a mod's Lua state. Tables, their key parts, strings and closures are mostly
// a few dozen bytes and die young: a freed one is kept on a list of its size class, up to a
// bounded total, and handed out again while it is still in cache instead of going back to the
// heap. Under the address sanitizer a block on a list is poisoned, so a use after Lua freed it is
// still caught.

#include <array>
#include <cstddef>
#include <cstdlib>

#include <sanitizer/asan_interface.h>

namespace engine::scripts {

class BlocosLua {
 public:
  // Blocks up to this size are kept, larger ones go straight to the heap ...
  static constexpr std::size_t MAXIMO = 256;
  // ... and the lists hold at most this many bytes at once.
  static constexpr std::size_t MAXIMO_GUARDADO = 1 << 20;

  BlocosLua() = default;
  BlocosLua(const BlocosLua&) = delete;
  BlocosLua& operator=(const BlocosLua&) = delete;
  ~BlocosLua();

  // As a Lua allocator without its count: `antigo` is the block's size (0 when `p` is null) and
  // `novo` is above 0. Null when the system has no memory; the block is then left as it was.
  void* realocar(void* p, std::size_t antigo, std::size_t novo) {
    if (p == nullptr && novo <= MAXIMO) {
      const std::size_t k = classe(novo);
      if (Livre* l = livres_[k]; l != nullptr) {
        ASAN_UNPOISON_MEMORY_REGION(l, bytes(k));
        livres_[k] = l->proximo;
        guardado_ -= bytes(k);
        return l;
      }
    }
    return realocar_devagar(p, antigo, novo);
  }

  // Gives back a block of `tamanho` bytes (nothing when `p` is null).
  void liberar(void* p, std::size_t tamanho) {
    if (p == nullptr) return;
    if (tamanho > MAXIMO || guardado_ + bytes(classe(tamanho)) > MAXIMO_GUARDADO) {
      std::free(p);
      return;
    }
    const std::size_t k = classe(tamanho);
    auto* l = static_cast<Livre*>(p);
    l->proximo = livres_[k];
    livres_[k] = l;
    guardado_ += bytes(k);
    ASAN_POISON_MEMORY_REGION(p, bytes(k));
  }

 private:
  static constexpr std::size_t GRAO = 16;  // class step
  static constexpr std::size_t CLASSES = MAXIMO / GRAO;

  struct Livre {
    Livre* proximo;
  };

  static std::size_t classe(std::size_t tamanho) { return (tamanho - 1) / GRAO; }
  static std::size_t bytes(std::size_t classe) { return (classe + 1) * GRAO; }
  void* realocar_devagar(void* p, std::size_t antigo, std::size_t novo);

  std::array<Livre*, CLASSES> livres_{};
  std::size_t guardado_ = 0;  // bytes on the lists
};

}  // namespace engine::scripts
