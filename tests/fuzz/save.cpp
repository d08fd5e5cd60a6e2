// Saved games through the whole load path: the image taken with the shipped save_layout.json, the
// state built from it as loading a game does (life layers, every mapped block), then saved again.
// An input of another size is first offered as it is (and refused), then cut or padded with zeros
// to the layout's size.

#include <cstdlib>

#include "alvo.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "formats/save.hpp"
#include "rules/estado/save.hpp"

namespace {

const engine::formats::save::LayoutSave& layout() {
  static const engine::formats::save::LayoutSave l = [] {
    auto r = engine::formats::save::ler_layout(fixture::pasta_data() / "save_layout.json");
    if (!r) std::abort();  // the shipped layout must load
    return *r;
  }();
  return l;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using namespace engine;
  namespace save = formats::save;
  const save::LayoutSave& l = layout();
  Bytes bytes(dados, dados + tamanho);
  if (bytes.size() != l.total_bytes) {
    if (save::ImagemSave::nova(l, bytes)) std::abort();  // a wrong size must be refused
    bytes.resize(l.total_bytes, 0);
  }
  auto imagem = save::ImagemSave::nova(l, std::move(bytes));
  if (!imagem) return 0;
  (void)imagem->ler_amarela();
  auto carregado = rules::estado::carregar_com_avisos(*imagem);
  if (!carregado) return 0;
  (void)carregado->estado.gravar_save(l);
  return 0;
}
