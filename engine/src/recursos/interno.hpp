#pragma once
// Helpers shared by the hub's source files.

#include <expected>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/base.hpp"

namespace engine::recursos {

// The text of a UI key in the active language, its `{name}` parameters filled in.
std::string texto_ui(std::string_view chave,
                     std::initializer_list<std::pair<std::string_view, std::string_view>> params);

// A UTF-8 name as a path.
std::filesystem::path caminho_de(std::string_view utf8);

}  // namespace engine::recursos
