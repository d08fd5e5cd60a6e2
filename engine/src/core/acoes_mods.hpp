#pragma once
// Carrying out the actions the mods' scripts queue: each is done on the running game or refused
// with a reason in the active language. Every check comes before any change, so a refused action
// leaves the game as it was (but for the yard-map point a patch change sets first).

#include <cstdint>
#include <optional>
#include <string>

#include "core/partida/partida.hpp"
#include "rules/estado/estado.hpp"
#include "scripts/scripts_mods.hpp"

namespace engine::core::acoes_mods {

// The reason when refused, none when done. AvancarTicks and PararAvanco are the running game's
// own and do nothing here.
std::optional<std::string> executar(partida::Partida& partida, const scripts::AcaoMod& acao);

// The colony's males (kind 4) and new queens (kind 8) over the live slots of the yard and both
// nests.
std::uint32_t contar_reprodutores(const rules::estado::Estado& estado, scripts::Cor cor);

}  // namespace engine::core::acoes_mods
