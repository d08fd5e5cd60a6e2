#pragma once
// The mods' saved data: the ao_salvar pass that turns what each mod returns into JSON (its mod
// data, bounded in size and depth), the ao_carregar pass that hands each mod its own member of the
// mod state file, and the two conversions between Lua values and mod data.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <lua.hpp>
#include <nlohmann/json.hpp>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "rules/estado/estado.hpp"
#include "scripts/scripts_mods.hpp"

namespace engine::scripts {

// A mod's data may take this many bytes of compact JSON ...
inline constexpr std::uint64_t MAXIMO_BYTES_DADOS = 1'048'576;
// ... and nest tables this deep below the hook's result.
inline constexpr int MAXIMO_PROFUNDIDADE_DADOS = 32;

// Mod data with the length of its compact JSON text (no space, indentation or line break).
struct DadosMedidos {
  json::Json dados;  // complete only when tamanho <= the limit asked for
  std::uint64_t tamanho = 0;
};

// The Lua value at `indice`, read raw (no metamethod runs), as mod data at depth `profundidade`
// (0 for a hook's result); the refusal is the translated lua.salvar text. Past `limite` bytes the
// value is only measured, not built, so a table shared many times over costs no memory; the
// walk is charged to the running call's time budget, so it raises the limit error when that is
// spent: call it in protected mode.
Resultado<DadosMedidos> lua_para_dados(lua_State* L, int indice, int profundidade = 0,
                                       std::uint64_t limite = MAXIMO_BYTES_DADOS);

// Pushes mod data as a new Lua value: null members and elements leave their keys absent. The
// values count against the state's memory ceiling; a failure raises the state's error: call it in
// protected mode.
void dados_para_lua(lua_State* L, const json::Json& dados);

// ao_salvar in every enabled mod that defines it, in mod order: (mod name, data) for each that
// returned data. A mod whose call fails, or whose data is refused, is switched off. No action
// queued during the pass is kept.
std::vector<std::pair<std::string, json::Json>> ao_salvar(ScriptsMods& scripts,
                                                          rules::estado::Estado& estado);

// ao_carregar in every enabled mod that defines it and has a member of that name in `mods` (the
// state file's "mods" object), with its data and the state. The actions queued stay queued.
void ao_carregar(ScriptsMods& scripts, const json::Json& mods, rules::estado::Estado& estado);

}  // namespace engine::scripts
