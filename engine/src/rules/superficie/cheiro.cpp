/*
 * Moves the five scent maps between the state's separate grids and one contiguous block. A refresh
 * joins them, runs one phase on the copy and writes the whole block back, so a change made to the
 * state's maps in between would be overwritten. Both directions walk the same member list, which
 * keeps each slice matched to its map.
 */
#include "rules/superficie/cheiro.hpp"

#include <algorithm>
#include <cstddef>

#include <fmt/format.h>

namespace engine::rules::superficie {

namespace {

using estado::Estado;
using grade::Grade;

// The maps in block order.
constexpr std::array<Grade Estado::*, feromonios::MAPAS> MAPAS{
    &Estado::PherMapA,  &Estado::PherMapBN, &Estado::PherMapBT,
    &Estado::PherMapRN, &Estado::PherMapRT,
};

void conferir(const Grade& mapa) {
  // A grid's size only changes by assignment, e.g. from a saved game; the rules rely on it.
  if (mapa.dados().size() != feromonios::BYTES_MAPA)
    erro_interno(fmt::format("scent map 64 × 32 has {} bytes", mapa.dados().size()));
}

}  // namespace

MapasCheiro juntar_mapas_cheiro(const Estado& estado) {
  MapasCheiro copia;
  auto destino = copia.begin();
  for (const auto membro : MAPAS) {
    const Grade& mapa = estado.*membro;
    conferir(mapa);
    // std::copy returns the end of what it wrote, so the second map starts at byte 2,048.
    destino = std::copy(mapa.dados().begin(), mapa.dados().end(), destino);
  }
  return copia;
}

void devolver_mapas_cheiro(Estado& estado, const MapasCheiro& mapas) {
  auto origem = mapas.begin();
  for (const auto membro : MAPAS) {
    Grade& mapa = estado.*membro;
    // Must precede the copy, which would write past the end of a smaller grid.
    conferir(mapa);
    std::copy_n(origem, feromonios::BYTES_MAPA, mapa.dados().begin());
    origem += static_cast<std::ptrdiff_t>(feromonios::BYTES_MAPA);
  }
}

void atualizar_mapas_cheiro(Estado& estado, std::uint8_t fase,
                            const feromonios::RegrasFeromonio& regras) {
  MapasCheiro copia = juntar_mapas_cheiro(estado);
  feromonios::atualizar_mapas_por_fase(copia, fase, estado.colonia_preta.HoleMap,
                                       estado.colonia_vermelha.HoleMap, estado.MapA, regras);
  devolver_mapas_cheiro(estado, copia);
}

}  // namespace engine::rules::superficie
