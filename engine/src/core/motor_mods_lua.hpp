#pragma once
// The mod runtime behind the running game: hook calls on the mods' Lua states and the actions
// carried out by acoes_mods.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/mods_partida.hpp"

namespace engine::core {

class MotorModsLua final : public partida::MotorMods {
 public:
  void chamar_gancho(scripts::ScriptsMods& scripts, scripts::Gancho gancho,
                     rules::estado::Estado& estado, const rules::estado::Evento* evento) override;
  void descobrir_ganchos(scripts::ScriptMod& script) override;
  void ao_menu(scripts::ScriptsMods& scripts, std::string_view mod, std::uint64_t item,
               rules::estado::Estado& estado) override;
  std::vector<partida::DadosMod> ao_salvar(scripts::ScriptsMods& scripts,
                                           rules::estado::Estado& estado) override;
  void ao_carregar(scripts::ScriptsMods& scripts, const json::Json& mods,
                   rules::estado::Estado& estado) override;
  std::optional<std::string> executar(partida::Partida& partida,
                                      const scripts::AcaoMod& acao) override;
  std::string descrever(const scripts::AcaoMod& acao) const override;
};

}  // namespace engine::core
