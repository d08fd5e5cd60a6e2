#include "scripts/scripts_mods.hpp"

#include <algorithm>

namespace engine::scripts {

bool tem_gancho_de_passo(const ScriptMod& script) {
  return std::any_of(script.ganchos.begin() + 7, script.ganchos.end(), [](bool b) { return b; });
}

bool ScriptsMods::algum_ativo_com(Gancho g) const {
  return std::any_of(scripts.begin(), scripts.end(),
                     [g](const ScriptMod& s) { return s.ativo && s.tem(g); });
}

std::filesystem::path caminho_estado_mods(const std::filesystem::path& caminho_do_save) {
  std::filesystem::path p = caminho_do_save;
  p += ".mods.json";
  return p;
}

}  // namespace engine::scripts
