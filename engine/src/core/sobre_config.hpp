#pragma once
// The about box's settings, the `sobre` section of barra_menus.json.

#include <array>
#include <cstdint>
#include <string>

#include "base/base.hpp"
#include "base/json_tipos.hpp"

namespace engine::core::sobre {

// Extra one-pixel rings inside a box's outline.
struct MolduraDialogo {
  std::uint8_t cor = 0;
  std::int16_t espessura = 0;  // 0 or less: none

  static Resultado<MolduraDialogo> ler_json(const json::Json& valor);
  friend bool operator==(const MolduraDialogo&, const MolduraDialogo&) = default;
};

struct ConfigSobre {
  std::uint16_t janela = 0;  // window template id and position slot
  std::string objeto_figura;
  std::uint16_t lista = 0;  // string list of the text lines
  std::uint64_t fonte = 0;  // index into the screen description's fonts
  std::uint64_t espera_figura_ms = 0;
  std::uint64_t ms_por_passo = 0;  // 0 counts as 1
  std::array<std::uint32_t, 2> passos_para_fechar{};
  std::array<std::int16_t, 2> ajuste{};
  MolduraDialogo moldura;

  static Resultado<ConfigSobre> ler_json(const json::Json& valor);
  friend bool operator==(const ConfigSobre&, const ConfigSobre&) = default;
};

}  // namespace engine::core::sobre
