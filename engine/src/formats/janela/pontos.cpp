// The hit tests over plain rectangle lists and the yard map window's element lookup.

#include "formats/janela/janela.hpp"

namespace engine::formats::janela {

bool indice_no_ponto(EstadoRetangulos& estado, std::int32_t x, std::int32_t y) {
  std::optional<std::size_t> novo;
  for (std::size_t i = 0; i < estado.retangulos.size(); ++i) {
    if (contem(estado.retangulos[i], x, y)) {
      novo = i;
      break;
    }
  }
  // Compared before `atual` is overwritten. Moving from rectangle 2 to empty space counts as a
  // change; staying outside all of them does not.
  const bool mudou = novo != estado.atual;
  estado.atual = novo;
  return mudou;
}

std::optional<std::uint8_t> valor_no_ponto(std::span<const Retangulo> retangulos,
                                           std::span<const std::uint8_t> valores, std::int32_t x,
                                           std::int32_t y) {
  for (std::size_t i = 0; i < retangulos.size(); ++i) {
    if (!contem(retangulos[i], x, y)) continue;
    if (i < valores.size()) return valores[i];
    // The first hit settles the search: with three rectangles and two values, a hit on index 2
    // gives none, and later overlapping rectangles are not tried.
    return std::nullopt;
  }
  return std::nullopt;
}

BuscaDeElementos::BuscaDeElementos(const LayoutJanela& layout, std::int16_t x, std::int16_t y)
    : layout_(&layout), deslocamento_(layout.deslocamento_para(x, y)) {}

std::optional<std::pair<Retangulo, std::uint8_t>> BuscaDeElementos::operator()(
    std::string_view nome) const {
  // The view lasts only for this call. It needs some map to refer to, and the lookup by name never
  // reads it, so the shared empty one serves.
  const auto janela = JanelaNaTela{*layout_, deslocamento_, JanelaNaTela::sem_acoes()};
  return LayoutJanela::retangulo_e_cor(janela, nome);
}

}  // namespace engine::formats::janela
