// Fonts: the input as a .FNT resource and as a Macintosh FONT resource; a font that loads renders
// every code once, since rendering reads the glyphs in place from the file's bytes.

#include <array>
#include <cstdint>

#include "alvo.hpp"
#include "formats/fonte.hpp"

namespace {

void usar(const engine::formats::fonte::Fonte& fonte) {
  std::array<std::uint8_t, 256> codigos{};
  for (std::size_t i = 0; i < codigos.size(); ++i) codigos[i] = static_cast<std::uint8_t>(i);
  (void)fonte.largura(codigos);
  (void)fonte.renderizar(codigos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using namespace engine::formats;
  const Span entrada(dados, tamanho);
  if (auto f = fonte::ler_fnt(entrada)) {
    usar(*f);
    f->marcar_negrito();
    usar(*f);
  }
  if (auto f = fonte::ler_font_mac(entrada)) usar(*f);
  return 0;
}
