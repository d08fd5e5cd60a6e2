#pragma once
// Records of the navigation configuration (navegacao.json) that the window controls read.
// pending: the rest of the navigation record (keys, strip buttons, start position) lands with the
// session's key handling.

#include <cstdint>

#include "base/base.hpp"
#include "base/json_tipos.hpp"

namespace engine::core::navegacao {

// The timing of a held line-scroll key or button.
struct ConfigRepeticao {
  std::uint32_t atraso_ms = 0;     // from the press to the first repeat
  std::uint32_t intervalo_ms = 0;  // between later repeats; 0 counts as 1

  static Resultado<ConfigRepeticao> ler_json(const json::Json& valor);
  friend bool operator==(const ConfigRepeticao&, const ConfigRepeticao&) = default;
};

}  // namespace engine::core::navegacao
