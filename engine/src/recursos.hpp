#pragma once
// The resource hub: the game's installation, the data folder and the enabled mods, through which
// every game file, bank object and data file is found.

#include "json.hpp"

namespace engine::recursos {

// Merges `sobre` into `base`: objects member by member, recursively; a member "_substituir" set to
// true in `sobre` replaces instead; anything else (arrays and null included) replaces.
void mesclar_json(json::Json& base, json::Json sobre);

// Removes every "_substituir" member from every object in `valor`, at any depth.
void tirar_marcas(json::Json& valor);

}  // namespace engine::recursos
