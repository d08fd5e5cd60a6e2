#pragma once
// The message box: a framed box centred below the strip with an optional picture, the message's
// lines and a click label, coloured by the elements of its window template (the template itself
// is not drawn). The drawing of the head notice, Avisos::desenhar_atual, is here too.

#include <cstdint>
#include <string>
#include <vector>

#include "base/base.hpp"
#include "core/avisos/config.hpp"
#include "formats/quadro.hpp"

namespace engine::core::interface {
struct Interface;
}

namespace engine::core::avisos {

struct LayoutCaixa {
  formats::quadro::Retangulo externo;  // with the frame band
  formats::quadro::Retangulo interno;  // a press inside closes the box
  std::int32_t largura_texto = 0;      // the text column, at least `largura_minima`
  std::vector<std::string> alertas;    // a missing text or picture
};

// The box of message `texto` (a string list, one line a string) with bitmap `imagem` when
// `tem_imagem`. Errors: the template's, "font {} missing", "object {} does not exist".
Resultado<LayoutCaixa> desenhar_caixa(formats::quadro::Quadro& tela,
                                      const recursos::Recursos& recursos,
                                      const interface::Interface& interface,
                                      const ConfigQuadro& config, std::uint16_t texto,
                                      bool tem_imagem, std::uint16_t imagem);

}  // namespace engine::core::avisos
