#pragma once
// The about box's and the status window's settings, the `sobre` and `status` sections of
// barra_menus.json.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The status window: a layout whose named elements show the colonies' figures, the title and the
// score.
struct ConfigStatus {
  std::uint16_t janela = 0;
  std::uint64_t fonte = 0;
  std::vector<std::string> objetos_colonia;   // at most 8: figure k on name k
  std::vector<std::string> objetos_universo;  // at most 4: figure 4 + k on name k
  std::string formato_universo;
  std::int16_t tipo_com_universo = 0;
  std::uint16_t lista = 0;
  std::uint64_t indice_na = 0;
  std::array<std::uint64_t, 2> indices_titulo{};
  std::int16_t tipo_experimental = 0;
  std::array<std::uint64_t, 2> indices_experimental{};
  std::uint16_t lista_tipos = 0;
  std::string objeto_titulo;
  std::string objeto_pontos;
  std::string formato_pontos;
  std::string objeto_continuar;
  std::uint16_t lista_continuar = 0;
  std::uint64_t indice_continuar = 0;
  std::array<std::int16_t, 2> ajuste{};
  MolduraDialogo moldura;
  std::optional<std::uint8_t> cor_fundo_janela;

  // Also refuses more names than there are figures ("status.objetos_colonia: at most 8 names").
  static Resultado<ConfigStatus> ler_json(const json::Json& valor);
  // The checks `ler_json` adds to the declared reading; `onde` prefixes the field's name.
  Resultado<void> verificar(std::string_view onde) const;
  friend bool operator==(const ConfigStatus&, const ConfigStatus&) = default;
};

inline constexpr std::size_t kMaxObjetosColonia = 8;
inline constexpr std::size_t kMaxObjetosUniverso = 4;

}  // namespace engine::core::sobre
