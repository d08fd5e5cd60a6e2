/*
 * Reads the user's language wishes from the environment and uses them to activate one of the
 * game's language tables. The environment is turned into an ordered list, blank names are dropped,
 * and the list goes with the explicit request and the offered codes to the chooser. The code it
 * returns decides which table is loaded.
 */
#include "idioma_sistema.hpp"

#include <cstdlib>

#include "base/utf8.hpp"
#include "idiomas/idiomas.hpp"

namespace programa::idioma_sistema {

std::vector<std::string> idioma_do_sistema() {
  std::vector<std::string> lista;
  if (const char* language = std::getenv("LANGUAGE")) {
    std::string_view resto(language);
    while (true) {
      // With "pt_BR::en" the pieces are "pt_BR", an empty one that is skipped, and "en"; the last
      // piece has no colon after it and ends the loop.
      const auto dois_pontos = resto.find(':');
      const auto peca = resto.substr(0, dois_pontos);
      if (!peca.empty()) lista.emplace_back(peca);
      if (dois_pontos == std::string_view::npos) break;
      resto.remove_prefix(dois_pontos + 1);
    }
  }
  for (const char* nome : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* valor = std::getenv(nome);
    // A variable set to an empty string counts as unset, so the search moves on to the next one.
    if (valor && *valor) {
      lista.emplace_back(valor);
      break;
    }
  }
  return lista;
}

}  // namespace programa::idioma_sistema

namespace programa::main {

void escolher_idioma(const engine::recursos::Recursos* recursos,
                     const std::filesystem::path& pasta_dados,
                     std::optional<std::string_view> pedido) {
  namespace idiomas = engine::idiomas;
  // Index and table come from the same source, the resources when given and the plain data folder
  // otherwise, so the chosen code is looked up where it was offered.
  const auto indice =
      recursos ? idiomas::ler_indice(*recursos) : idiomas::ler_indice_da_pasta(pasta_dados);
  std::vector<std::string> sistema;
  for (auto& nome : idioma_sistema::idioma_do_sistema()) {
    if (!engine::utf8::aparar(nome).empty()) sistema.push_back(std::move(nome));
  }
  const auto oferecidos = idiomas::codigos(indice, "jogo");
  const auto codigo = idiomas::escolher_codigo(pedido, sistema, oferecidos);
  idiomas::definir_atual(recursos ? idiomas::carregar(*recursos, codigo)
                                  : idiomas::carregar_da_pasta({pasta_dados, {}}, codigo));
}

}  // namespace programa::main
