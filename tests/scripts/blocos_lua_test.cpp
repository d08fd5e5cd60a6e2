// The small-block lists under a mod's Lua state: contents kept across every kind of resize, a
// freed block handed out again only to its own size class, and a block on a list poisoned for the
// address sanitizer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "scripts/blocos_lua.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

using engine::scripts::BlocosLua;

void encher(void* p, std::size_t n, std::uint8_t semente) {
  auto* b = static_cast<std::uint8_t*>(p);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(semente + i);
}

bool cheio(const void* p, std::size_t n, std::uint8_t semente) {
  const auto* b = static_cast<const std::uint8_t*>(p);
  for (std::size_t i = 0; i < n; ++i) {
    if (b[i] != static_cast<std::uint8_t>(semente + i)) return false;
  }
  return true;
}

TEST(BlocosLua, RedimensionarGuardaOConteudo) {
  struct Caso {
    std::size_t de, para;
  };
  // Within a class, to a larger and a smaller class, across the largest kept size both ways, and
  // between two heap sizes.
  const std::vector<Caso> casos{{1, 16},    {17, 32},   {20, 200}, {200, 20},  {256, 257},
                                {257, 256}, {16, 4096}, {4096, 8}, {300, 9000}};
  BlocosLua blocos;
  for (const auto& [de, para] : casos) {
    void* p = blocos.realocar(nullptr, 0, de);
    ASSERT_NE(p, nullptr);
    encher(p, de, static_cast<std::uint8_t>(de));
    void* q = blocos.realocar(p, de, para);
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(cheio(q, std::min(de, para), static_cast<std::uint8_t>(de))) << de << "→" << para;
    // The whole new size is usable (the sanitizer would catch a short block).
    encher(q, para, 1);
    blocos.liberar(q, para);
  }
}

TEST(BlocosLua, BlocoLivreServeSoASuaClasse) {
  BlocosLua blocos;
  void* a = blocos.realocar(nullptr, 0, 40);
  void* b = blocos.realocar(nullptr, 0, 40);
  blocos.liberar(a, 40);
  blocos.liberar(b, 33);  // any size of the class 33..48
  // Another class never takes them, and the last one freed comes back first.
  void* outro = blocos.realocar(nullptr, 0, 64);
  EXPECT_NE(outro, a);
  EXPECT_NE(outro, b);
  EXPECT_EQ(blocos.realocar(nullptr, 0, 48), b);
  EXPECT_EQ(blocos.realocar(nullptr, 0, 34), a);
  blocos.liberar(outro, 64);
  blocos.liberar(a, 34);
  blocos.liberar(b, 48);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(BlocosLua, BlocoNaListaEnvenenadoParaOSanitizador) {
  BlocosLua blocos;
  auto* p = static_cast<char*>(blocos.realocar(nullptr, 0, 24));
  blocos.liberar(p, 24);
  // Every byte of the block, the list's own link included, is off limits until handed out again.
  for (std::size_t i = 0; i < 32; ++i) EXPECT_TRUE(__asan_address_is_poisoned(p + i)) << i;
  ASSERT_EQ(blocos.realocar(nullptr, 0, 30), p);
  for (std::size_t i = 0; i < 30; ++i) EXPECT_FALSE(__asan_address_is_poisoned(p + i)) << i;
  blocos.liberar(p, 30);
}

TEST(BlocosLuaMorte, UsoDepoisDeLiberarApanhado) {
  BlocosLua blocos;
  auto* p = static_cast<volatile char*>(blocos.realocar(nullptr, 0, 24));
  blocos.liberar(const_cast<char*>(p), 24);
  EXPECT_DEATH(p[8] = 1, "use-after-poison");
}
#endif

}  // namespace
