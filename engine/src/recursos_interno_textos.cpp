/*
 * Looks up a fixed English text by its key and fills the named placeholders in it with the
 * caller's values.
 */
#include "recursos_interno.hpp"

// TEMPORARY: replaced by the language tables once they land.
#include <map>

#include <fmt/format.h>

namespace engine::recursos {

std::string texto_ui(std::string_view chave,
                     std::initializer_list<std::pair<std::string_view, std::string_view>> params) {
  static const std::map<std::string_view, std::string_view> textos{
      {"programa.arquivo_do_jogo", "file of the original game not found: {arquivo}"},
      {"programa.arquivo_de_dados", "{arquivo}: data file not found"},
      {"mods.duplicado", "duplicate mod: {nome}"},
      {"mods.dependencia_desligada", "mod {nome} depends on {dependencia}, which is turned off"},
      {"mods.dependencia_ausente", "mod {nome} depends on {dependencia}, which is not installed"},
      {"mods.dependencia_circular", "circular dependency between mods: {mods}"},
      {"mods.mesclado", "{arquivo} (merged with the mods {mods})"},
  };
  // at() throws std::out_of_range for a key that is not in the table, so a new key needs an entry
  // above before anyone asks for it.
  std::string t(textos.at(chave));
  for (const auto& [n, v] : params) {
    // The doubled braces are fmt escapes: n = "nome" gives "{nome}". The first occurrence is
    // replaced, and a name the text lacks is ignored.
    const std::string p = fmt::format("{{{}}}", n);
    if (auto i = t.find(p); i != std::string::npos) t.replace(i, p.size(), v);
  }
  return t;
}

}  // namespace engine::recursos
