#pragma once
// The surface rules' side of the scent maps: the working copy of the five maps that the surface
// step and the scent refresh work on, its write-back, and the periodic scent refresh.

#include <array>
#include <cstdint>

#include "rules/estado/estado.hpp"
#include "rules/feromonios.hpp"

namespace engine::rules::superficie {

// PherMapA, PherMapBN, PherMapBT, PherMapRN, PherMapRT, each 2,048 bytes, in that order.
using MapasCheiro = std::array<std::uint8_t, feromonios::BYTES_BLOCO>;

// The working copy of the state's five scent maps. A map of any other size than 64 × 32 is an
// internal fault.
MapasCheiro juntar_mapas_cheiro(const estado::Estado& estado);

// Writes the five slices of `mapas` back into the state's maps, with the same check.
void devolver_mapas_cheiro(estado::Estado& estado, const MapasCheiro& mapas);

// One scent-map phase of the tick (0 alarm, 1 black colony, any other red colony) over a working
// copy, written back afterwards.
void atualizar_mapas_cheiro(estado::Estado& estado, std::uint8_t fase,
                            const feromonios::RegrasFeromonio& regras);

}  // namespace engine::rules::superficie
