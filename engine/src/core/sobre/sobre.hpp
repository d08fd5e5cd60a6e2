#pragma once
// The about box: a window of the game's banks whose picture alternates with credit lines that
// scroll up through the picture's place. Its state is a `Pisca`, made when the box opens.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/base.hpp"
#include "core/interface.hpp"
#include "core/pisca.hpp"
#include "core/sobre/config.hpp"
#include "formats/janela/janela.hpp"
#include "formats/quadro.hpp"
#include "recursos/recursos.hpp"

namespace engine::core::sobre {

// The line height where the font slot is past the list or empty.
inline constexpr std::uint32_t kAlturaSemFonte = 14;

// The picture phase from `agora_ms`: the credit lines counted, the line height of font `fonte`
// (at least 1), and whether the game was paused.
controles::Pisca preparar(const recursos::Recursos& recursos, const interface::Interface& interface,
                          const ConfigSobre& config, std::uint64_t agora_ms, bool pausado);

struct JanelaSobre {
  // The window at its slot moved by `ajuste`, the extra rings, and in the text phase the lines in
  // the picture's place. The window drawing's warnings, or its error.
  static Resultado<std::vector<std::string>> desenhar(formats::quadro::Quadro& quadro,
                                                      const controles::Pisca& estado,
                                                      const recursos::Recursos& recursos,
                                                      const interface::Interface& interface,
                                                      const ConfigSobre& config);
};

// Rings 1 to `espessura` inside the placed window's outer rectangle moved by `ajuste`, for a
// framed placement; ring 0 is the window's own outline.
void desenhar_aneis(formats::quadro::Quadro& quadro, const interface::Interface& interface,
                    std::uint16_t slot, const formats::janela::LayoutJanela& modelo,
                    std::array<std::int16_t, 2> ajuste, const MolduraDialogo& moldura);

}  // namespace engine::core::sobre
