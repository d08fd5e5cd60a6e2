#pragma once
// pending: Partida::rolar_mapa, Partida::usar_marcador and Partida::gravar_estado_mods, with the
// running game's view and mod-state operations; these stand-ins do the least the windowless runs
// need, under the same names, and give way to the members when those land.

#include <cstdint>
#include <filesystem>

#include "base.hpp"
#include "core/partida.hpp"

namespace engine::core::partida::pendente {

// A navigation action 0..10 on the edit view, copied into the state; whether the view changed.
bool rolar_mapa(Partida& partida, std::uint8_t acao);

// With `guardar`, keeps the edit view in bookmark `slot`; without, moves the view to it. Slots
// above 6 and empty bookmarks do nothing.
void usar_marcador(Partida& partida, std::uint64_t slot, bool guardar);

// No mod keeps data yet, so a `<path>.mods.json` beside the save is removed.
Resultado<void> gravar_estado_mods(const Partida& partida, const std::filesystem::path& caminho);

}  // namespace engine::core::partida::pendente
