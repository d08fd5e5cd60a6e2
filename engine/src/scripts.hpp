#pragma once
// Gathering the mods' scripts: each entry of a mod's `scripts` list read from its folder.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/base.hpp"
#include "recursos/recursos.hpp"

namespace engine::scripts {

// An entry of a mod's `scripts` list and the script's text.
using Script = std::pair<std::string, std::string>;

// One entry of `ModCarregado::scripts`: a relative ".lua" path of plain names, read as UTF-8.
Resultado<Script> ler_script(const recursos::ModCarregado& mod, std::string_view entrada);

struct ScriptsDoMod {
  std::string nome;
  Resultado<std::vector<Script>> scripts;
};

// Every mod's scripts in the order given; a mod's first failing entry becomes its result.
std::vector<ScriptsDoMod> ler_scripts_dos_mods(std::span<const recursos::ModCarregado> mods);

}  // namespace engine::scripts
