// Window layouts and their tables. The first byte picks the reader, the rest is its input:
// 0 a layout and its name table (split by the leading length; an empty name part is no table),
//   which when it loads is also drawn, hit-tested and searched as the windows do;
// 1 the colour table (header and table split by the leading length);
// 2 the screen position table; 3 a string list.

#include <optional>
#include <string>
#include <vector>

#include "alvo.hpp"
#include "formats/janela/janela.hpp"
#include "formats/quadro.hpp"
#include "recursos/recursos.hpp"

namespace {

using namespace engine::formats;

void layout(Span entrada) {
  const auto [bytes, nomes] = alvo::dividir(entrada);
  auto l = janela::LayoutJanela::ler(bytes, nomes.empty() ? std::nullopt : std::optional(nomes));
  if (!l) return;
  auto quadro = engine::formats::quadro::Quadro::novo(640, 480, 0);
  const std::vector<janela::CorElemento> cores(16);
  const std::vector<fonte::FonteCarregada> fontes(4);
  const janela::ProvedorDeBitmaps bitmaps = [](std::uint16_t) {
    return std::optional<bitmap::Bitmap>();
  };
  (void)janela::LayoutJanela::desenhar(quadro, *l, 10, 20, cores, bitmaps, fontes);
  const auto tela = janela::JanelaNaTela::na_posicao(*l, 10, 20, janela::JanelaNaTela::sem_acoes());
  for (const std::int32_t p : {0, 15, 100, 300}) {
    (void)janela::LayoutJanela::elemento_no_ponto(tela, p, p);
    (void)janela::LayoutJanela::topo_no_ponto(tela, p, p);
    (void)janela::LayoutJanela::acao_no_ponto_todos(tela, p, p);
  }
  for (const janela::ElementoJanela& e : l->elementos)
    (void)janela::LayoutJanela::retangulo(tela, e.nome);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  if (tamanho == 0) return 0;
  const Span entrada(dados + 1, tamanho - 1);
  switch (dados[0] % 4) {
    case 0:
      layout(entrada);
      break;
    case 1: {
      const auto [cabecalho, tabela] = alvo::dividir(entrada);
      (void)janela::verificar_tabela_de_cores(cabecalho, tabela);
      break;
    }
    case 2:
      (void)janela::ler_tabela_de_posicoes(entrada);
      break;
    default:
      (void)engine::recursos::ler_lista_de_textos(entrada);
      break;
  }
  return 0;
}
