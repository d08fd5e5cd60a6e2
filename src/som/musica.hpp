#pragma once
// A song id turned into its timed MIDI events: from the sound bank through the song header, or
// from the MIDI files that som.json names.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "formats/midi.hpp"
#include "recursos/recursos.hpp"
#include "som/config.hpp"

namespace programa::som {

using engine::formats::midi::EventoMidi;

// The game does not play this song: why.
struct Ausente {
  std::string texto;
  friend bool operator==(const Ausente&, const Ausente&) = default;
};
// The song should play but cannot be read.
struct Falha {
  std::string texto;
  friend bool operator==(const Falha&, const Falha&) = default;
};
using MusicaCarregada = std::variant<std::vector<EventoMidi>, Ausente, Falha>;

MusicaCarregada musica_para_eventos(const engine::recursos::Recursos& recursos,
                                    const ConfigSom& config, std::uint16_t id);

// The ids from `de` to `ate` whose song header (bank type 18) the hub has, ascending.
std::vector<std::uint16_t> musicas_existentes(const engine::recursos::Recursos& recursos,
                                              std::uint16_t de, std::uint16_t ate);

}  // namespace programa::som
