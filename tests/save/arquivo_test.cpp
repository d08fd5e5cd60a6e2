/*
 * Checks reading a save image from disk and writing one back, with real files in a fresh temporary
 * folder for each test. A write is judged by the bytes at the target path and mostly also by the
 * number of entries in the folder, so a leftover temporary file shows up. Failures are staged by
 * handing gravar_arquivo a function with the shape of the system's write; two of these share the
 * counter chamadas, which must be zero before a run that uses them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "apoio.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "formats/save.hpp"

namespace {

namespace save = engine::formats::save;
namespace fs = std::filesystem;
using engine::Bytes;

Bytes conteudo(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

save::ImagemSave imagem_com(const save::LayoutSave& l, std::uint8_t valor) {
  return save::ImagemSave::nova(l, Bytes(l.total_bytes, valor)).value();
}

TEST(LerArquivo, TamanhoErradoLevaOCaminho) {
  fixture::PastaTemporaria pasta;
  const save::LayoutSave l = apoio::layout_padrao();
  const fs::path p = pasta.caminho() / "JOGO.MYK";
  // One byte short, one byte over and empty: the size must match exactly, and the message carries
  // the path and the size found.
  for (std::size_t n : {48385u, 48387u, 0u}) {
    fixture::gravar(p, Bytes(n, 1));
    EXPECT_EQ(save::ler_arquivo(l, p).error(),
              fmt::format("{}: save has {} bytes; the layout expects 48386", p.string(), n));
  }
  // With the right size any content is accepted, so a file full of 7s loads and the first byte of
  // MeHealth is 7.
  fixture::gravar(p, Bytes(48386, 7));
  const auto im = save::ler_arquivo(l, p);
  ASSERT_TRUE(im) << im.error();
  EXPECT_EQ(im->bytes().size(), 48386u);
  EXPECT_EQ(im->bloco("MeHealth")->front(), 7);

  EXPECT_EQ(save::ler_arquivo(l, pasta.caminho() / "nada.MYK").error(),
            (pasta.caminho() / "nada.MYK").string() + ": No such file or directory");
  // A folder must come back with the system's own text, not as a save of the wrong size.
  EXPECT_EQ(save::ler_arquivo(l, pasta.caminho()).error(),
            pasta.caminho().string() + ": Is a directory");
}

TEST(GravarArquivo, SubstituiOArquivoInteiro) {
  fixture::PastaTemporaria pasta;
  const save::LayoutSave l{6, {{"A", 3, 2, ""}}};
  const fs::path p = pasta.caminho() / "jogo.myk";
  // The old file is longer than the new save: writing over it without cutting it would leave 94
  // bytes of 9 after the 6 new ones.
  fixture::gravar(p, Bytes(100, 9));
  ASSERT_TRUE(save::gravar_arquivo(imagem_com(l, 5), p));
  EXPECT_EQ(conteudo(p), Bytes(6, 5));
  // Only the save is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(pasta.caminho()), fs::directory_iterator()), 1);

  // Files of the player's that bear the temporary names are left alone.
  fixture::gravar(pasta.caminho() / "jogo.myk.tmp", Bytes(3, 1));
  fixture::gravar(pasta.caminho() / "jogo.myk.tmp1", Bytes(4, 2));
  ASSERT_TRUE(save::gravar_arquivo(imagem_com(l, 6), p));
  EXPECT_EQ(conteudo(p), Bytes(6, 6));
  EXPECT_EQ(conteudo(pasta.caminho() / "jogo.myk.tmp"), Bytes(3, 1));
  EXPECT_EQ(conteudo(pasta.caminho() / "jogo.myk.tmp1"), Bytes(4, 2));
  EXPECT_EQ(std::distance(fs::directory_iterator(pasta.caminho()), fs::directory_iterator()), 3);
}

// Calls of the staged writes since the test last reset it.
int chamadas = 0;

// A write that stops half way with a full disk.
std::ptrdiff_t metade_e_disco_cheio(int, const void*, std::size_t n) {
  // Reports a short count on the first call, so the caller has to come back for the rest and only
  // then meets the full disk.
  if (chamadas++ == 0) return static_cast<std::ptrdiff_t>(n / 2);
  errno = ENOSPC;
  return -1;
}

// Interrupted once before anything went out, then a real write.
std::ptrdiff_t interrompida_uma_vez(int fd, const void* p, std::size_t n) {
  // EINTR means that nothing was written, so the caller must offer the same bytes again instead of
  // giving up.
  if (chamadas++ == 0) {
    errno = EINTR;
    return -1;
  }
  return ::write(fd, p, n);
}

// Zero is no error to the system and sets no errno; the caller must turn it into a failure of its
// own or it would retry forever.
std::ptrdiff_t nada_escrito(int, const void*, std::size_t) {
  return 0;
}

TEST(GravarArquivo, FalhaNaoDestroiOSaveAnterior) {
  fixture::PastaTemporaria pasta;
  const save::LayoutSave l{6, {{"A", 3, 2, ""}}};
  const fs::path p = pasta.caminho() / "jogo.myk";
  fixture::gravar(p, Bytes(6, 1));

  chamadas = 0;
  EXPECT_EQ(save::gravar_arquivo(imagem_com(l, 2), p, &metade_e_disco_cheio).error(),
            p.string() + ": No space left on device");
  EXPECT_EQ(conteudo(p), Bytes(6, 1));
  EXPECT_EQ(save::gravar_arquivo(imagem_com(l, 2), p, &nada_escrito).error(),
            p.string() + ": Input/output error");
  EXPECT_EQ(conteudo(p), Bytes(6, 1));
  EXPECT_EQ(std::distance(fs::directory_iterator(pasta.caminho()), fs::directory_iterator()), 1);

  chamadas = 0;
  ASSERT_TRUE(save::gravar_arquivo(imagem_com(l, 3), p, &interrompida_uma_vez));
  // One interrupted call and one retry that takes all 6 bytes.
  EXPECT_EQ(chamadas, 2);
  EXPECT_EQ(conteudo(p), Bytes(6, 3));
}

TEST(GravarArquivo, PastaImpossivel) {
  fixture::PastaTemporaria pasta;
  const save::LayoutSave l{2, {{"A", 1, 2, ""}}};
  // The parent is a regular file: nothing can be created under it, root or not.
  const fs::path arquivo = pasta.caminho() / "arquivo";
  fixture::gravar(arquivo, Bytes{1, 2, 3});
  const fs::path p = arquivo / "jogo.myk";
  EXPECT_EQ(save::gravar_arquivo(imagem_com(l, 0), p).error(), p.string() + ": Not a directory");
  EXPECT_EQ(conteudo(arquivo), (Bytes{1, 2, 3}));

  // The target is a folder: the rename is refused and the temporary file goes away.
  const fs::path dir = pasta.caminho() / "dir";
  fs::create_directory(dir);
  const auto r = save::gravar_arquivo(imagem_com(l, 0), dir);
  ASSERT_FALSE(r);
  // Only the path prefix is pinned; the system's reason after it is left open.
  EXPECT_TRUE(r.error().starts_with(dir.string() + ": ")) << r.error();
  EXPECT_FALSE(fs::exists(pasta.caminho() / "dir.tmp"));
  EXPECT_TRUE(fs::is_directory(dir));
}

}  // namespace
