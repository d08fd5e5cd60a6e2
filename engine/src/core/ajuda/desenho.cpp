/*
 * Paints the help windows' shapes, pictures and text straight into the one-byte pixels of a
 * Quadro. The loops here first cut their box to the writable area, because the pointer they then
 * take is not checked. Horizontal and vertical lines become fills, and outlines, raised faces and
 * buttons are layered from those, later strokes covering earlier ones. Text goes through one
 * painter that walks a bit mask of the ink. A clip set here stays in force for the calls that
 * follow until it is replaced.
 */
#include "core/ajuda/desenho.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "core/ajuda/ajuda.hpp"
#include "core/ajuda/interno.hpp"
#include "formats/texto.hpp"

namespace engine::core::ajuda {

using namespace interno;

namespace {

using Caixa = formats::quadro::AreaGravavel;

Caixa caixa_de(const Quadro& q) {
  return formats::quadro::area_gravavel(q);
}

// Checks no bounds: callers choose a row inside the writable area and write just to columns
// already cut to it.
std::uint8_t* em(Quadro& q, I64 x, I64 y) {
  return q.pixels.data() + static_cast<std::size_t>(y) * q.largura + static_cast<std::size_t>(x);
}

// The ink of the text's visible part, one pixel at a time where `cinza` leaves it.
void pintar(Quadro& q, const Fonte& fonte, I64 x, I64 y, formats::Span texto, std::uint8_t cor,
            bool cinza) {
  // Rows ra to rb and columns from ca on are the visible part in the text's own coordinates. A
  // text at x = -10 on an area starting at 0 has ca = 10.
  const Caixa c = caixa_de(q);
  const auto h = static_cast<I64>(fonte.altura());
  const I64 ra = std::max<I64>(0, c.y0 - y);
  const I64 rb = std::min<I64>(h, c.y1 - y);
  const I64 ca = std::max<I64>(0, c.x0 - x);
  // This also returns for a font of height 0, which the division by h below relies on.
  if (ra >= rb || c.x1 - x <= ca) return;
  // Only the pixels up to the area's right edge are rendered.
  const I64 w = std::min<I64>(static_cast<I64>(fonte.largura(texto)), c.x1 - x);
  // A mask of w by h pixels above the limit is not built, and the text is then left out entirely.
  if (w <= ca || w > static_cast<I64>(formats::fonte::MAXIMO_PIXELS_MASCARA / h)) return;
  const formats::fonte::BitsTexto bits(fonte, texto, static_cast<std::size_t>(w));
  const std::size_t palavras = bits.palavras();
  for (I64 r = ra; r < rb; ++r) {
    const std::uint64_t* linha = bits.linha(static_cast<std::size_t>(r));
    std::uint8_t* destino = em(q, x, y + r);
    // Starts at the 64-bit word that holds column ca: for ca = 70 that is word 1, whose bits for
    // columns 64 to 69 are dropped by the test below.
    for (std::size_t k = static_cast<std::size_t>(ca) / 64; k < palavras; ++k) {
      std::uint64_t v = linha[k];
      while (v != 0) {
        const auto col = static_cast<I64>(k * 64 + static_cast<std::size_t>(std::countr_zero(v)));
        // Clears the lowest set bit, the one just located, so the loop runs once per ink pixel. It
        // must come before the continue statements, or a skipped pixel would repeat forever.
        v &= v - 1;
        if (col < ca || col >= w) continue;
        // Parity is taken from surface coordinates, so the grey dots line up with those of the
        // mnemonic's underline.
        if (cinza && ((x + col + y + r) & 1) != 0) continue;
        destino[col] = cor;
      }
    }
  }
}

}  // namespace

// Replaces the current clip instead of intersecting with it; a RecorteSalvo made beforehand brings
// the old one back.
void recortar(Quadro& quadro, I64 x0, I64 y0, I64 x1, I64 y1) {
  quadro.recorte = ret(x0, y0, x1, y1);
}

void preencher(Quadro& quadro, I64 x0, I64 y0, I64 x1, I64 y1, std::uint8_t cor) {
  // One colour: whole clipped rows at a time, the same pixels as a plain fill.
  const Caixa c = caixa_de(quadro);
  const I64 xa = std::max(x0, c.x0);
  const I64 xb = std::min(x1, c.x1);
  // The byte count given to memset is unsigned, so a negative width must not get past here.
  if (xa >= xb) return;
  for (I64 y = std::max(y0, c.y0); y < std::min(y1, c.y1); ++y)
    std::memset(em(quadro, xa, y), cor, static_cast<std::size_t>(xb - xa));
}

void linha(Quadro& quadro, I64 xa, I64 ya, I64 xb, I64 yb, std::uint8_t cor) {
  if (ya == yb || xa == xb) {
    // Both ends belong to the line while the fill excludes its far edges, hence the + 1; the ends
    // may come in either order. From (5, 2) to (3, 2) fills x 3 to 5 on row 2.
    preencher(quadro, std::min(xa, xb), std::min(ya, yb), std::max(xa, xb) + 1,
              std::max(ya, yb) + 1, cor);
    return;
  }
  quadro.linha(em_32(xa), em_32(ya), em_32(xb), em_32(yb), cor);
}

void contorno(Quadro& quadro, I64 x0, I64 y0, I64 x1, I64 y1, std::uint8_t cor) {
  linha(quadro, x0, y0, x1, y0, cor);
  linha(quadro, x0, y1, x1, y1, cor);
  linha(quadro, x0, y0, x0, y1, cor);
  linha(quadro, x1, y0, x1, y1, cor);
}

void xadrez(Quadro& quadro, I64 x0, I64 y0, I64 x1, I64 y1, std::uint8_t cor) {
  const Caixa c = caixa_de(quadro);
  const I64 xa = std::max(x0, c.x0);
  const I64 xb = std::min(x1, c.x1);
  for (I64 y = std::max(y0, c.y0); y < std::min(y1, c.y1); ++y) {
    std::uint8_t* p = em(quadro, 0, y);
    // Moves the start to the first column with an even sum: xa = 3 on row 4 starts at 4. Since the
    // pattern hangs on the surface and not on the box, adjoining boxes join without a seam.
    for (I64 x = xa + ((xa + y) & 1); x < xb; x += 2) p[x] = cor;
  }
}

void face_em_relevo(Quadro& quadro, Retangulo r, std::uint8_t face, std::uint8_t luz,
                    std::uint8_t escuro) {
  const I64 x0 = r.x0;
  const I64 y0 = r.y0;
  const I64 x1 = r.x1;
  const I64 y1 = r.y1;
  // The far edges of r are exclusive and line ends inclusive, hence the - 1. Dark strokes come
  // last and take the corners they share with the light ones. For a 10 by 10 face at the origin,
  // rows and columns 8 and 9 are dark, but (8, 0) and (0, 8) stay light because the inner strokes
  // start one pixel in.
  preencher(quadro, x0, y0, x1, y1, face);
  linha(quadro, x0, y0, x1 - 1, y0, luz);
  linha(quadro, x0, y0, x0, y1 - 1, luz);
  linha(quadro, x0, y1 - 1, x1 - 1, y1 - 1, escuro);
  linha(quadro, x1 - 1, y0, x1 - 1, y1 - 1, escuro);
  linha(quadro, x0 + 1, y1 - 2, x1 - 1, y1 - 2, escuro);
  linha(quadro, x1 - 2, y0 + 1, x1 - 2, y1 - 1, escuro);
}

void desenhar_imagem(Quadro& quadro, const ImagemAjuda& imagem, I64 x, I64 y) {
  const I64 w = imagem.largura;
  const I64 h = imagem.altura;
  // Dividing instead of multiplying w by h avoids overflow; a picture with fewer pixels than its
  // size claims is not drawn.
  if (w == 0 || h == 0 ||
      imagem.pixels.size() / static_cast<std::size_t>(w) < static_cast<std::size_t>(h))
    return;
  const Caixa c = caixa_de(quadro);
  const I64 ca = std::max<I64>(0, c.x0 - x);
  const I64 cb = std::min<I64>(w, c.x1 - x);
  const I64 ra = std::max<I64>(0, c.y0 - y);
  const I64 rb = std::min<I64>(h, c.y1 - y);
  if (ca >= cb) return;
  for (I64 r = ra; r < rb; ++r) {
    std::memcpy(em(quadro, x + ca, y + r),
                imagem.pixels.data() + static_cast<std::size_t>(r * w + ca),
                static_cast<std::size_t>(cb - ca));
  }
}

I64 topo_centrado(I64 topo, I64 altura, const Fonte& fonte) {
  // A 13-high font in a box 20 high from 10 starts at 13. A font taller than the box starts above
  // it.
  return topo + (altura - static_cast<I64>(fonte.altura())) / 2;
}

void desenhar_texto(Quadro& quadro, const Fonte& fonte, I64 x, I64 y, formats::Span texto,
                    std::uint8_t cor) {
  pintar(quadro, fonte, x, y, texto, cor, false);
}

void desenhar_texto_mnemonico(Quadro& quadro, const Fonte& fonte, I64 x, I64 y, formats::Span texto,
                              std::uint8_t cor, bool acinzentado) {
  pintar(quadro, fonte, x, y, formats::texto::sem_mnemonicos_bytes(texto), cor, acinzentado);
  const auto e = std::ranges::find(texto, std::uint8_t{'&'});
  if (e == texto.end()) return;
  // No "&" precedes position k, so the width of the raw prefix is also the letter's offset in the
  // stripped text: in "Ex&it" the line starts after "Ex" and runs under "i". With the "&" at the
  // very end, a space's width is underlined.
  const auto k = static_cast<std::size_t>(e - texto.begin());
  const std::array<std::uint8_t, 1> letra{k + 1 < texto.size() ? texto[k + 1] : std::uint8_t{' '}};
  const I64 comprimento = static_cast<I64>(fonte.largura(letra)) + espaco_extra(fonte);
  if (comprimento < 1) return;
  const I64 ux = x + static_cast<I64>(fonte.largura(texto.first(k)));
  const I64 uy = y + metricas(&fonte).ascendente + 1;
  if (!acinzentado) {
    preencher(quadro, ux, uy, ux + comprimento, uy + 1, cor);
    return;
  }
  const Caixa c = caixa_de(quadro);
  if (uy < c.y0 || uy >= c.y1) return;
  for (I64 px = std::max(ux, c.x0); px < std::min(ux + comprimento, c.x1); ++px)
    if (((px + uy) & 1) == 0) *em(quadro, px, uy) = cor;
}

void desenhar_botao(Quadro& quadro, const Fonte* fonte, const CoresJanelas& cores, Retangulo r,
                    formats::Span rotulo, bool padrao, bool habilitado) {
  const I64 x0 = r.x0;
  const I64 y0 = r.y0;
  const I64 x1 = r.x1;
  const I64 y1 = r.y1;
  preencher(quadro, x0, y0, x1, y1, cores.face);
  for (const auto& [px, py] :
       {std::pair{x0, y0}, std::pair{x1 - 1, y0}, std::pair{x0, y1 - 1}, std::pair{x1 - 1, y1 - 1}})
    preencher(quadro, px, py, px + 1, py + 1, cores.fundo);
  // The border strokes stop one pixel short of each corner, leaving the corners in the background
  // colour and the button looking rounded.
  linha(quadro, x0 + 1, y0, x1 - 2, y0, cores.linha);
  linha(quadro, x0 + 1, y1 - 1, x1 - 2, y1 - 1, cores.linha);
  linha(quadro, x0, y0 + 1, x0, y1 - 2, cores.linha);
  linha(quadro, x1 - 1, y0 + 1, x1 - 1, y1 - 2, cores.linha);
  // The default button's ring takes one pixel on each side, so the bevel moves inwards: for x from
  // 0 to 20, a and c are 1 and 18, or 2 and 17 with the ring.
  const I64 dentro = padrao ? 1 : 0;
  if (padrao) contorno(quadro, x0 + 1, y0 + 1, x1 - 2, y1 - 2, cores.linha);
  const I64 a = x0 + 1 + dentro;
  const I64 b = y0 + 1 + dentro;
  const I64 c = x1 - 2 - dentro;
  const I64 d = y1 - 2 - dentro;
  linha(quadro, a, b, c - 1, b, cores.luz);
  linha(quadro, a, b, a, d - 1, cores.luz);
  linha(quadro, a, d, c, d, cores.sombra);
  linha(quadro, c, b, c, d, cores.sombra);
  linha(quadro, a, b + 1, c - 2, b + 1, cores.luz);
  linha(quadro, a + 1, b, a + 1, d - 2, cores.luz);
  linha(quadro, a + 1, d - 1, c, d - 1, cores.sombra);
  linha(quadro, c - 1, b + 1, c - 1, d, cores.sombra);
  if (fonte == nullptr) return;
  // Measured without the "&" bytes, as the label is painted, or the centring would be off.
  const auto w = static_cast<I64>(fonte->largura(formats::texto::sem_mnemonicos_bytes(rotulo)));
  const I64 extra = espaco_extra(*fonte);
  // The 1 is added before halving, so it lowers the label by a pixel just when the remainder is
  // odd: with y0 + y1 = 40 and a height of 13, the top is 14 instead of 13.
  const I64 k = fonte->fnt() != nullptr ? 0 : 1;
  const auto altura = static_cast<I64>(fonte->altura_pixels());
  desenhar_texto_mnemonico(quadro, *fonte, (x0 + x1 - w - 1 - extra) / 2 - 1,
                           (y0 + y1 + k - altura) / 2, rotulo, cores.texto, !habilitado);
}

}  // namespace engine::core::ajuda
