#pragma once
// Loading the mods' scripts when a game session is built: the session's tables, every enabled mod
// that lists scripts read whole, then one sandboxed Lua state per mod in which its scripts run in
// manifest order. A mod whose scripts cannot be read, or whose state or scripts fail, is switched
// off with a log line and a strip message; the others go on.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/base.hpp"
#include "recursos/recursos.hpp"
#include "scripts.hpp"
#include "scripts/lua.hpp"
#include "scripts/scripts_mods.hpp"

namespace engine::scripts {

// The experimental, yellow-ant and enemy tables, and the language active now (with the mods'
// copies of its file merged); the first loader's error unchanged.
Resultado<TabelasScripts> carregar_tabelas(const recursos::Recursos& recursos);

// None when no enabled mod lists a script (nothing is loaded then), else the loaded set; an error
// only when the tables cannot be loaded.
Resultado<std::optional<ScriptsMods>> carregar_scripts(const recursos::Recursos& recursos,
                                                       const LimitesScript& limites);

// The states of the mods read, in order, with their outputs of loading.
ScriptsMods criar_estado_lua(std::span<const ScriptsDoMod> lidos,
                             std::shared_ptr<const TabelasScripts> tabelas,
                             const LimitesScript& limites);

// A new state for mod `nome`, set up up to the prelude (libraries, globals, the game-state type,
// the memory ceiling, the count hook); the setup's error text otherwise.
Resultado<EstadoLua> novo_estado_lua(std::string_view nome,
                                     std::shared_ptr<const TabelasScripts> tabelas,
                                     const LimitesScript& limites,
                                     std::shared_ptr<OrcamentoChamada> orcamento);

// Compiles one script under the chunk name "@<mod>/<entrada>" (text only) and runs it with a
// fresh budget; the error's text when it failed.
std::optional<std::string> rodar_script(ScriptMod& mod, std::string_view entrada,
                                        std::string_view fonte);

// The prelude chunk ("=sandbox"): it makes pcall and xpcall pass a spent budget's error on.
std::string_view preludio();

// The log line and the strip message of a mod switched off while loading.
void desligar_script(ScriptsMods& saidas, std::string_view nome, std::string_view erro);

}  // namespace engine::scripts
