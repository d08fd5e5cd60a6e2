/*
 * Turns a game type's name into its `Escolha` by exact match. The text and data-file readers all
 * go through `variante_de_texto`, so they share one name list and one unknown-name error.
 */
#include "escolha.hpp"

#include <algorithm>

namespace engine {

json::Leitura<std::pair<Escolha, std::optional<json::Json>>> Escolha::variante_de_texto(
    std::string nome, std::optional<json::Json> valor) {
  const auto it = std::ranges::find(nomes, std::string_view(nome));
  if (it == nomes.end()) return json::erro_variante(nome, nomes);
  // The position in `nomes` is the enum value, so both lists must keep the same order: "completo"
  // is found at 2 and becomes `completo`, 2.
  const auto v = static_cast<Valor>(it - nomes.begin());
  return std::pair{Escolha(v), std::move(valor)};
}

Resultado<Escolha> Escolha::ler(std::string nome, std::optional<json::Json> valor) {
  auto variante = variante_de_texto(std::move(nome), std::move(valor));
  if (!variante) return falha(std::move(variante.error().mensagem));
  const auto& membro = variante->second;
  if (membro && !membro->is_null())
    return falha(json::erro_tipo(*membro, "unit variant").error().mensagem);
  return variante->first;
}

Resultado<Escolha> Escolha::de_texto(std::string_view nome) {
  return ler(std::string(nome), std::nullopt);
}

}  // namespace engine
