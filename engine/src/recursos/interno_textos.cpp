/*
 * Copies the name and value pairs into a vector, because traduzir_com takes a span of Parametro,
 * and has the active language fill in the text.
 */
#include "idiomas/idiomas.hpp"
#include "recursos/interno.hpp"

namespace engine::recursos {

std::string texto_ui(std::string_view chave,
                     std::initializer_list<std::pair<std::string_view, std::string_view>> params) {
  std::vector<idiomas::Parametro> parametros;
  parametros.reserve(params.size());
  for (const auto& [nome, valor] : params) parametros.emplace_back(nome, valor);
  return idiomas::atual()->traduzir_com(chave, std::span<const idiomas::Parametro>(parametros));
}

}  // namespace engine::recursos
