#pragma once
// Calling the mods' hooks: which hooks a mod defines, one hook in every mod that defines it (a
// fresh budget, the state lent for the call, the arguments, a failing mod switched off), ao_menu,
// and the collection of a mod's outputs after every call.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>

#include "rules/estado/estado.hpp"
#include "scripts/scripts_mods.hpp"

namespace engine::scripts {

// The hook flags of the mod's state: a flag is set when the global of that name, read raw, is a
// function. A state that cannot be read has none.
std::array<bool, NUMERO_GANCHOS> descobrir_ganchos(const EstadoLua& estado);

// Calls the hook in every enabled mod that defines it, in mod order, each with a fresh budget;
// `evento` only for ao_evento. A failing call drops the actions it queued, and its mod is switched
// off with a log line and a strip message; the other mods go on.
void chamar_gancho(ScriptsMods& scripts, Gancho gancho, rules::estado::Estado& estado,
                   const rules::estado::Evento* evento = nullptr);

// One hook call in one mod, as every pass makes it: a fresh budget, `estado` lent while `corpo`
// runs in protected mode (it pushes and calls the hook), a failing call's actions dropped, the
// outputs collected, and a failing mod switched off with a log line naming `gancho` and a strip
// message. False when the mod was switched off.
bool chamar_no_mod(ScriptsMods& scripts, ScriptMod& mod, Gancho gancho,
                   rules::estado::Estado& estado, const std::function<void(lua_State*)>& corpo);

// Pushes the hook's function, the global of its name as it is now; raises a runtime error when
// that is not a function.
void empurrar_funcao_gancho(lua_State* L, Gancho gancho);

// ao_menu of the first enabled mod named `nome` that defines it, with item `item` (from 1).
void ao_menu(ScriptsMods& scripts, std::string_view nome, std::uint64_t item,
             rules::estado::Estado& estado);

// Moves the mod's pending texts (tagged "[nome] "), messages and actions (with its name) into the
// three lists; nothing for a script without a state.
void recolher_saidas(ScriptMod& script, std::vector<std::string>& registros,
                     std::vector<MensagemMod>& mensagens, std::vector<AcaoDeMod>& acoes);
void recolher_saidas(ScriptMod& script, ScriptsMods& scripts);

// The texts, each as "[nome] " + text, onto the end of `registros`; `textos` is left empty.
void etiquetar_mensagens(std::vector<std::string>& textos, std::string_view nome,
                         std::vector<std::string>& registros);
// The actions, each with the mod's name, onto the end of `acoes`; `pendentes` is left empty.
void etiquetar_acoes(std::vector<AcaoMod>& pendentes, std::string_view nome,
                     std::vector<AcaoDeMod>& acoes);

// The table ao_evento receives for a request, pushed onto the state's stack.
void empurrar_evento(lua_State* L, const rules::estado::Evento& evento);

}  // namespace engine::scripts
