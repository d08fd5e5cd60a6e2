#pragma once
// The Windows 3.1 controls that the message boxes and the file dialog share: text with an
// underlined mnemonic, the dialog title bar, push buttons and their raised face, the vertical
// scroll bar, the arrow glyph and the dotted focus ring. Each draws into a `Quadro` in the dialog
// colours; coordinates are 16-bit and every pixel outside the surface or its clip is skipped.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/dialogos/config.hpp"
#include "formats/fonte.hpp"
#include "formats/quadro.hpp"

namespace engine::core::dialogos {

using formats::fonte::Fonte;
using formats::quadro::Quadro;
using formats::quadro::Retangulo;

// The first entry of `lista` that names a loaded font of `fontes`; none when no entry does.
const Fonte* fonte_da_lista(std::span<const std::uint64_t> lista,
                            std::span<const formats::fonte::FonteCarregada> fontes);

// The font's text height: its pixel height, one less for a FONT/NFNT font.
std::int64_t altura_texto(const Fonte& fonte);
// 1 for a FONT/NFNT font, else 0: the extra row the centring formulas add.
std::int64_t ajuste_mac(const Fonte& fonte);
// The width of the text with every "&" removed (characters above 255 as "?").
std::int64_t largura_sem_mnemonicos(const Fonte& fonte, std::string_view texto);

// The text without its "&" at (x, y), only its inked pixels in `cor`, and the line under the
// character after the first "&".
void escrever_mnemonico(Quadro& quadro, const Fonte& fonte, std::int32_t x, std::int32_t y,
                        std::string_view texto, std::uint8_t cor);

// The bar in `r` (far edges exclusive): the system-menu box at its left, the caption centred in
// the rest (none without a font) and the line just under it.
void desenhar_barra_titulo(Quadro& quadro, const Fonte* fonte, const Cores& cores, Retangulo r,
                           std::string_view titulo);

// A push button without its corner pixels; the default one has a second ring.
void desenhar_botao(Quadro& quadro, const Fonte* fonte, const Cores& cores, Retangulo r,
                    std::string_view rotulo, bool padrao);

// A raised face: light bands `profundidade` wide at the top and left, dark edges two pixels wide.
void face_botao(Quadro& quadro, const Cores& cores, Retangulo r, std::int64_t profundidade);

// Position and maximum of a list that scrolls.
struct EstadoRolagem {
  std::uint64_t posicao = 0;
  std::uint64_t maximo = 0;
};

// The bar inside the right edge of the list rectangle: arrows, and while it can scroll the track
// and the thumb (the geometry the file dialog hit-tests).
void desenhar_barra_rolagem(Quadro& quadro, const Cores& cores, Retangulo lista,
                            std::int16_t largura, std::optional<EstadoRolagem> estado);

// The seven-row arrow centred on `cx` from row `topo`, moved by `deslocamento` both ways; with
// `com_barra` the bar under it.
void desenhar_seta(Quadro& quadro, std::uint8_t cor, std::int16_t deslocamento, std::int16_t cx,
                   std::int16_t topo, bool para_baixo, bool com_barra);

// The dotted ring of a focused list row: `selecao` pixels become `foco_selecao` (11 without it),
// the other indices up to 15 are flipped by XOR 15.
void retangulo_foco(Quadro& quadro, const Cores& cores, Retangulo r);

}  // namespace engine::core::dialogos
