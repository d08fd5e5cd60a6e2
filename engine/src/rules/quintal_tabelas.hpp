#pragma once
// The yard tables (quintal.json). So far only the two advice fields that the running game's
// yellow-ant warnings read.
// pending: the rest of quintal.json, its reader and checks, with the yard and advice steps.

#include <cstdint>

namespace engine::rules::quintal {

// The advice texts of the status strip (key `conselhos`).
struct ConselhosQuintal {
  std::uint16_t lista = 0;         // string list of the warnings
  std::int16_t saude_critica = 0;  // yellow-ant health below which warning 0 shows over any text
  friend bool operator==(const ConselhosQuintal&, const ConselhosQuintal&) = default;
};

struct TabelasQuintal {
  ConselhosQuintal conselhos;
  friend bool operator==(const TabelasQuintal&, const TabelasQuintal&) = default;
};

}  // namespace engine::rules::quintal
