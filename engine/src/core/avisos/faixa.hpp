#pragma once
// The message strip of the game window: its element of the strip template, the text of the
// notices state (a timed one dropped after its deadline), and the bytes a strip text stands for.

#include <cstdint>
#include <optional>

#include "base/base.hpp"
#include "core/avisos/avisos.hpp"
#include "formats/janela/janela.hpp"
#include "formats/quadro.hpp"

namespace engine::core::interface {
struct Interface;
}
namespace engine::core::tela_jogo {
struct TelaJogo;
}

namespace engine::core::avisos {

// The strip in the element `objeto` of the strip template whose element 0 lies at (x, y), with
// the text held at `agora` (an expired one is dropped from `avisos` first). The error "strip has
// no object {objeto}" draws nothing and leaves the text alone.
Resultado<void> desenhar_faixa(const formats::janela::LayoutJanela& modelo_faixa, std::int16_t x,
                               std::int16_t y, formats::quadro::Quadro& quadro,
                               const recursos::Recursos& recursos,
                               const interface::Interface& interface, Avisos& avisos,
                               std::uint64_t agora);
// The same in the game window's strip template at its screen origin.
Resultado<void> desenhar_faixa(const tela_jogo::TelaJogo& tela, formats::quadro::Quadro& quadro,
                               const recursos::Recursos& recursos,
                               const interface::Interface& interface, Avisos& avisos,
                               std::uint64_t agora);

// The strip's background in colour entry `cor` (15 behind 0 past the table), and the text centred
// on it, cut at the strip, when the strip font is loaded.
void escrever_faixa(formats::quadro::Quadro& quadro, const recursos::Recursos& recursos,
                    const interface::Interface& interface, const ConfigFaixa& config,
                    formats::quadro::Retangulo retangulo, std::uint8_t cor,
                    const std::optional<TextoFaixa>& texto);

// A literal's characters as Latin-1 ("?" past U+00FF); a list's entry read anew, empty past it.
Bytes texto_da_faixa(const recursos::Recursos& recursos, const TextoFaixa& texto);

}  // namespace engine::core::avisos
