#pragma once
// The seam between the running game and the mod runtime: what the running game asks of the
// scripts (hook calls, the save and load passes, carrying out an action and describing it). The
// mod runtime implements it over its Lua states; tests use a fake.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json_tipos.hpp"
#include "rules/estado/estado.hpp"
#include "scripts/scripts_mods.hpp"

namespace engine::core::partida {

struct Partida;

using scripts::AcaoMod;
using scripts::Gancho;
using scripts::ScriptMod;
using scripts::ScriptsMods;

// One mod's saved data, as the save pass returns it.
using DadosMod = std::pair<std::string, json::Json>;

class MotorMods {
 public:
  virtual ~MotorMods() = default;

  // Calls the hook in every enabled script that defines it, in order (`evento` only for
  // ao_evento); a failing script is switched off. Outputs go to the lists of `scripts`.
  virtual void chamar_gancho(ScriptsMods& scripts, Gancho gancho, rules::estado::Estado& estado,
                             const rules::estado::Evento* evento) = 0;
  // Sets the script's hook flags again from the functions it defines now.
  virtual void descobrir_ganchos(ScriptMod& script) = 0;
  // The ao_menu hook of the mod named `mod` with item `item` (from 1).
  virtual void ao_menu(ScriptsMods& scripts, std::string_view mod, std::uint64_t item,
                       rules::estado::Estado& estado) = 0;
  // The ao_salvar pass: (mod name, data) for every mod that returned data, in mod order.
  virtual std::vector<DadosMod> ao_salvar(ScriptsMods& scripts, rules::estado::Estado& estado) = 0;
  // The ao_carregar pass with the state file's "mods" object.
  virtual void ao_carregar(ScriptsMods& scripts, const json::Json& mods,
                           rules::estado::Estado& estado) = 0;
  // Carries out one action other than AvancarTicks and PararAvanco; the refusal's reason, or none.
  virtual std::optional<std::string> executar(Partida& partida, const AcaoMod& acao) = 0;
  // The action's text in refusal lines.
  virtual std::string descrever(const AcaoMod& acao) const = 0;
};

// "[mods] {arquivo}: {motivo}; mod state ignored" in the active language.
std::string texto_estado_ignorado(std::string_view arquivo, std::string_view motivo);

}  // namespace engine::core::partida
