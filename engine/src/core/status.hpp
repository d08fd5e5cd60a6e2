#pragma once
// The status window: a window of the game's banks whose named elements show the colonies' eight
// figures, the title with the game type, the score and a prompt. The texts are built anew for
// every frame from the running game and drawn over the elements that carry their names.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "core/avisos/config.hpp"
#include "core/interface.hpp"
#include "core/sobre/config.hpp"
#include "formats/quadro.hpp"
#include "recursos/recursos.hpp"
#include "rules/estado/estado.hpp"

namespace engine::core::status {

using sobre::ConfigStatus;

// One text of the window: the element it goes over, and its 8-bit text.
struct ItemStatus {
  std::string objeto;
  Bytes texto;
  friend bool operator==(const ItemStatus&, const ItemStatus&) = default;
};
using TextoStatus = ItemStatus;

// The template a layout element gives when it carries none.
inline constexpr std::string_view kFormatoPadrao = "%d";

// Decimal digits, "-" in front of a negative number.
std::string texto_de_numero(std::int64_t valor);
// The format with every directive ("%", any number of "l", one more character; or a "%" with only
// "l" after it at the end) replaced by `valor`, and "%%" by "%"; in one pass: what `valor` holds
// is never read as a format.
std::string substituir_formato(std::string_view formato, std::string_view valor);

struct JanelaStatus {
  // The texts for the running game: its figures and score, its game type.
  static std::vector<ItemStatus> montar(const recursos::Recursos& recursos,
                                        const ConfigStatus& config,
                                        const avisos::ConfigPontuacao& pontuacao,
                                        const rules::estado::Estado& estado);
  // The same from figures already taken; never fails.
  static std::vector<ItemStatus> montar_com(const recursos::Recursos& recursos,
                                            const ConfigStatus& config, std::int16_t tipo_jogo,
                                            const std::array<std::int64_t, 8>& figuras,
                                            std::int64_t pontos);
  // The window at its slot moved by `ajuste`, its rings and margin band, then each text centred
  // over its element. Its warnings ("font {}" when the font slot is missing or empty), or the
  // first error.
  static Resultado<std::vector<std::string>> desenhar(formats::quadro::Quadro& quadro,
                                                      const recursos::Recursos& recursos,
                                                      const interface::Interface& interface,
                                                      const ConfigStatus& config,
                                                      std::span<const ItemStatus> itens);
};

}  // namespace engine::core::status
