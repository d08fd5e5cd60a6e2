/*
 * Forwards each call of the MotorMods interface to a free function or to the action itself and
 * keeps no state of its own: the Lua states and hook flags live in the script objects the caller
 * passes in.
 */
#include "core/motor_mods_lua.hpp"

#include "base/json.hpp"
#include "core/acoes_mods.hpp"
#include "scripts/dados_mods.hpp"
#include "scripts/ganchos.hpp"

namespace engine::core {

void MotorModsLua::chamar_gancho(scripts::ScriptsMods& scripts, scripts::Gancho gancho,
                                 rules::estado::Estado& estado,
                                 const rules::estado::Evento* evento) {
  // The qualifier is required: a bare chamar_gancho would find this method and call itself. The
  // parameter also named `scripts` does not interfere, since only namespaces and types are looked
  // up before `::`.
  scripts::chamar_gancho(scripts, gancho, estado, evento);
}

void MotorModsLua::descobrir_ganchos(scripts::ScriptMod& script) {
  // Replaces the whole set of flags, so a hook the script no longer defines loses its flag too.
  script.ganchos = scripts::descobrir_ganchos(script.estado_lua);
}

void MotorModsLua::ao_menu(scripts::ScriptsMods& scripts, std::string_view mod, std::uint64_t item,
                           rules::estado::Estado& estado) {
  scripts::ao_menu(scripts, mod, item, estado);
}

std::vector<partida::DadosMod> MotorModsLua::ao_salvar(scripts::ScriptsMods& scripts,
                                                       rules::estado::Estado& estado) {
  return scripts::ao_salvar(scripts, estado);
}

void MotorModsLua::ao_carregar(scripts::ScriptsMods& scripts, const json::Json& mods,
                               rules::estado::Estado& estado) {
  scripts::ao_carregar(scripts, mods, estado);
}

std::optional<std::string> MotorModsLua::executar(partida::Partida& partida,
                                                  const scripts::AcaoMod& acao) {
  return acoes_mods::executar(partida, acao);
}

std::string MotorModsLua::descrever(const scripts::AcaoMod& acao) const {
  return acao.descrever();
}

}  // namespace engine::core
