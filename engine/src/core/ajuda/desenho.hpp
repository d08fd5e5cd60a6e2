#pragma once
// The help windows' drawing primitives on a Quadro: text in one colour, text with a keyboard
// mnemonic (optionally greyed), a push button, a raised face, and fills, lines, outlines and
// pictures cut to the surface and its clip before they are walked, so that hostile geometry costs
// at most the surface's pixels.

#include <cstdint>
#include <optional>

#include "base/base.hpp"
#include "core/ajuda/config.hpp"
#include "core/ajuda/fontes.hpp"
#include "formats/bytes.hpp"
#include "formats/quadro.hpp"

namespace engine::core::ajuda {

using formats::quadro::Quadro;

struct ImagemAjuda;

// Keeps the surface's clip and puts it back when it goes.
class RecorteSalvo {
 public:
  explicit RecorteSalvo(Quadro& quadro) : quadro_(quadro), salvo_(quadro.recorte) {}
  RecorteSalvo(const RecorteSalvo&) = delete;
  RecorteSalvo& operator=(const RecorteSalvo&) = delete;
  ~RecorteSalvo() { quadro_.recorte = salvo_; }

 private:
  Quadro& quadro_;
  std::optional<Retangulo> salvo_;
};

// Sets the clip to [x0, x1) x [y0, y1).
void recortar(Quadro& quadro, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);

// [x0, x1) x [y0, y1) in one colour.
void preencher(Quadro& quadro, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
               std::uint8_t cor);
// A line with both ends drawn; a horizontal or vertical one is cut to the surface first.
void linha(Quadro& quadro, std::int64_t xa, std::int64_t ya, std::int64_t xb, std::int64_t yb,
           std::uint8_t cor);
// The outline through both corners.
void contorno(Quadro& quadro, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
              std::uint8_t cor);
// The pixels of [x0, x1) x [y0, y1) whose x + y is even; the others stay.
void xadrez(Quadro& quadro, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
            std::uint8_t cor);
// Filled with `face`, lit on the top and left, a double shade on the bottom and right.
void face_em_relevo(Quadro& quadro, Retangulo r, std::uint8_t face, std::uint8_t luz,
                    std::uint8_t escuro);
// A help picture copied opaquely with its top-left corner at (x, y).
void desenhar_imagem(Quadro& quadro, const ImagemAjuda& imagem, std::int64_t x, std::int64_t y);

// The top at which a text of `fonte` stands centred in a box from `topo`, `altura` high.
std::int64_t topo_centrado(std::int64_t topo, std::int64_t altura, const Fonte& fonte);

// The text's ink in `cor`, its top-left corner at (x, y).
void desenhar_texto(Quadro& quadro, const Fonte& fonte, std::int64_t x, std::int64_t y,
                    formats::Span texto, std::uint8_t cor);
// The text without its "&" bytes, the character after the first "&" underlined one row below
// the baseline; greyed, only the pixels whose x + y is even.
void desenhar_texto_mnemonico(Quadro& quadro, const Fonte& fonte, std::int64_t x, std::int64_t y,
                              formats::Span texto, std::uint8_t cor, bool acinzentado);
// A push button filling `r`, its corners in `fundo`; `padrao` adds the default button's inner
// ring; the label greyed when not `habilitado`, left out without a font.
void desenhar_botao(Quadro& quadro, const Fonte* fonte, const CoresJanelas& cores, Retangulo r,
                    formats::Span rotulo, bool padrao, bool habilitado);

}  // namespace engine::core::ajuda
