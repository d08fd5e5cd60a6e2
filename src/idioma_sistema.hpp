#pragma once
// The user's languages, best first, and the program's choice of its UI language.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recursos/recursos.hpp"

namespace programa::idioma_sistema {

// LANGUAGE's colon list, then the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty. Not normalised; may be empty or hold a name twice.
std::vector<std::string> idioma_do_sistema();

}  // namespace programa::idioma_sistema

namespace programa::main {

// Picks the code (asked, else the system's, else "en") among the languages offered for the game
// and makes its table the active one. Never fails.
void escolher_idioma(const engine::recursos::Recursos* recursos,
                     const std::filesystem::path& pasta_dados,
                     std::optional<std::string_view> pedido);

}  // namespace programa::main
