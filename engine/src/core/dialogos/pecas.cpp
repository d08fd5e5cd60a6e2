/*
 * Paints the dialog controls into a `Quadro` from filled rectangles, lines and the set bits of
 * rendered text. Coordinates are worked out in wide integers and wrapped to 16 bits when handed to
 * the drawing helpers. Rectangles filled by `encher` stop before their far edges while the corners
 * of `contorno` are inclusive, which explains many of the -1 and -2 terms. Buttons and the scroll
 * bar share `face_botao`, and captions go through `escrever_mnemonico`. Later strokes cover
 * earlier ones, so the order of the calls is part of the picture.
 */
#include "core/dialogos/pecas.hpp"

#include <algorithm>
#include <array>

#include "core/dialogos/interno.hpp"
#include "formats/texto.hpp"

namespace engine::core::dialogos {

using namespace interno;

namespace {

// The thumb formula multiplies a 64-bit list position by the travel in pixels, which can exceed 64
// bits.
__extension__ using I128 = __int128;

// The inked pixels of a row of font codes, with the top-left at (x, y).
void pintar_codigos(Quadro& q, const Fonte& fonte, std::int64_t x, std::int64_t y,
                    formats::Span codigos, std::uint8_t cor) {
  const std::size_t largura = fonte.largura(codigos);
  const std::size_t altura = fonte.altura();
  // The limit is divided by the height instead of multiplying the two sizes, so the test itself
  // cannot overflow; the zero test before it protects the division.
  if (largura == 0 || altura == 0 || largura > formats::fonte::MAXIMO_PIXELS_MASCARA / altura)
    return;
  const Alcance a = alcance(q);
  // Columns c0 to c1 and rows l0 to l1 are counted from the text's own top-left. With x = -5, a
  // width of 20 and a clip from 0 to 100, columns 5 to 19 are drawn. `pixel` does no bounds check,
  // so this clipping is what keeps the writes inside the surface.
  const std::int64_t c0 = std::max<std::int64_t>(0, a.x0 - x);
  const std::int64_t c1 = std::min<std::int64_t>(static_cast<std::int64_t>(largura), a.x1 - x);
  const std::int64_t l0 = std::max<std::int64_t>(0, a.y0 - y);
  const std::int64_t l1 = std::min<std::int64_t>(static_cast<std::int64_t>(altura), a.y1 - y);
  if (c0 >= c1 || l0 >= l1) return;
  const formats::fonte::BitsTexto bits(fonte, codigos, largura);
  for (std::int64_t l = l0; l < l1; ++l) {
    const std::uint64_t* linha = bits.linha(static_cast<std::size_t>(l));
    std::uint8_t* destino = &pixel(q, x + c0, y + l);
    for (std::int64_t c = c0; c < c1; ++c, ++destino) {
      const auto k = static_cast<std::size_t>(c);
      // Each word holds 64 columns, the lowest bit leftmost: column 70 is bit 6 of word 1.
      if ((linha[k / 64] >> (k % 64)) & 1u) *destino = cor;
    }
  }
}

}  // namespace

const Fonte* fonte_da_lista(std::span<const std::uint64_t> lista,
                            std::span<const formats::fonte::FonteCarregada> fontes) {
  // The range test must come before the lookup. The returned pointer owns nothing, so the caller
  // has to keep the fonts of `fontes` loaded while it is used.
  for (const std::uint64_t f : lista)
    if (f < fontes.size() && fontes[f]) return &*fontes[f];
  return nullptr;
}

std::int64_t altura_texto(const Fonte& fonte) {
  return static_cast<std::int64_t>(fonte.altura());
}

std::int64_t ajuste_mac(const Fonte& fonte) {
  return fonte.tipo() == formats::fonte::TipoFonte::mac ? 1 : 0;
}

std::int64_t largura_sem_mnemonicos(const Fonte& fonte, std::string_view texto) {
  return static_cast<std::int64_t>(fonte.largura(formats::texto::sem_mnemonicos(texto)));
}

void escrever_mnemonico(Quadro& quadro, const Fonte& fonte, std::int32_t x, std::int32_t y,
                        std::string_view texto, std::uint8_t cor) {
  pintar_codigos(quadro, fonte, x, y, formats::texto::sem_mnemonicos(texto), cor);
  const std::size_t e = texto.find('&');
  // Without "&", or with one that ends the text, there is nothing to underline.
  if (e == std::string_view::npos || e + 1 >= texto.size()) return;
  // The character after it, whole (a UTF-8 sequence is one character).
  std::size_t fim = e + 2;
  while (fim < texto.size() && (static_cast<unsigned char>(texto[fim]) & 0xC0) == 0x80) ++fim;
  // g is the width before the mnemonic and c that of the mnemonic itself. With g = 10, c = 6 and
  // extra = 1 the line runs from x + 10 to x + 16.
  const std::int64_t g = largura_sem_mnemonicos(fonte, texto.substr(0, e));
  const std::int64_t c = largura_sem_mnemonicos(fonte, texto.substr(e + 1, fim - e - 1));
  const std::int64_t extra = fonte.tipo() == formats::fonte::TipoFonte::fnt ? fonte.negrito() : 0;
  // Fonts without FNT data have their ascent estimated from the pixel height: 16 gives (48 - 3) /
  // 4 = 11, which puts the line at y + 12.
  const std::int64_t a = fonte.fnt()
                             ? fonte.fnt()->ascendente
                             : (3 * static_cast<std::int64_t>(fonte.altura_pixels()) - 3) / 4;
  const std::int64_t yu = std::int64_t{y} + a + 1;
  linha(quadro, x + g, yu, x + g + c + extra - 1, yu, cor);
}

void desenhar_barra_titulo(Quadro& quadro, const Fonte* fonte, const Cores& cores, Retangulo r,
                           std::string_view titulo) {
  const std::int64_t x0 = r.x0, y0 = r.y0, x1 = r.x1, y1 = r.y1;
  encher(quadro, x0, y0, x1, y1, cores.titulo);
  // The system box is as wide as the bar is high, so a bar 18 rows high puts b at x0 + 18.
  const std::int64_t b = s16(x0 + (y1 - y0));
  encher(quadro, x0, y0, b, y1, cores.caixa_sistema);
  // The box's symbol is an outline with a light core and a dark shadow one pixel down and right.
  // Its offsets are fixed and do not scale with the bar.
  contorno(quadro, x0 + 2, y0 + 7, x0 + 14, y0 + 9, cores.linha);
  encher(quadro, x0 + 3, y0 + 8, x0 + 14, y0 + 9, cores.claro);
  encher(quadro, x0 + 3, y0 + 10, x0 + 16, y0 + 11, cores.escuro);
  encher(quadro, x0 + 15, y0 + 8, x0 + 16, y0 + 11, cores.escuro);
  encher(quadro, b, y0, b + 1, y1, cores.linha);
  encher(quadro, x0, y1, x1, y1 + 1, cores.linha);
  if (fonte == nullptr) return;
  const std::int64_t w = largura_sem_mnemonicos(*fonte, titulo);
  const std::int64_t h = static_cast<std::int64_t>(fonte->altura_pixels());
  // The caption is centred between b + 1 and x1: b = 20, x1 = 201 and w = 60 give x = 81, with 60
  // columns free on both sides.
  escrever_mnemonico(quadro, *fonte, s16((x1 + b + 1 - w) / 2),
                     s16((ajuste_mac(*fonte) + y0 + y1 - h) / 2), titulo, cores.texto_titulo);
}

void face_botao(Quadro& quadro, const Cores& cores, Retangulo r, std::int64_t d) {
  const std::int64_t x0 = r.x0, y0 = r.y0, x1 = r.x1, y1 = r.y1;
  encher(quadro, x0, y0, x1, y1, cores.botao);
  encher(quadro, x0, y0, x1, y0 + d, cores.claro);
  encher(quadro, x0, y0, x0 + d, y1, cores.claro);
  // The dark edges come after the light ones and win where they cross. The inner dark row and
  // column start one pixel in, which gives the bevel its diagonal corners.
  encher(quadro, x0, y1 - 1, x1, y1, cores.escuro);
  encher(quadro, x0 + 1, y1 - 2, x1, y1 - 1, cores.escuro);
  encher(quadro, x1 - 1, y0, x1, y1, cores.escuro);
  encher(quadro, x1 - 2, y0 + 1, x1 - 1, y1, cores.escuro);
}

void desenhar_botao(Quadro& quadro, const Fonte* fonte, const Cores& cores, Retangulo r,
                    std::string_view rotulo, bool padrao) {
  const std::int64_t x0 = r.x0, y0 = r.y0, x1 = r.x1, y1 = r.y1;
  encher(quadro, x0 + 1, y0, x1 - 1, y0 + 1, cores.linha);
  encher(quadro, x0 + 1, y1 - 1, x1 - 1, y1, cores.linha);
  encher(quadro, x0, y0 + 1, x0 + 1, y1 - 1, cores.linha);
  encher(quadro, x1 - 1, y0 + 1, x1, y1 - 1, cores.linha);
  std::int64_t k = 1;
  if (padrao) {
    contorno(quadro, x0 + 1, y0 + 1, x1 - 2, y1 - 2, cores.linha);
    k = 2;
  }
  // The face starts inside the rings: a 40 by 20 button at the origin gets a face from (1, 1) to
  // (39, 19), or from (2, 2) to (38, 18) when it is the default.
  face_botao(quadro, cores, ret(x0 + k, y0 + k, x1 - k, y1 - k), 2);
  if (fonte == nullptr) return;
  const std::int64_t w = largura_sem_mnemonicos(*fonte, rotulo);
  const std::int64_t h = static_cast<std::int64_t>(fonte->altura_pixels());
  // The extra -1 shifts the label left when the free space is even: x0 = 0, x1 = 60 and w = 20
  // give 19, not 20.
  escrever_mnemonico(quadro, *fonte, s16((x0 + x1 - w - 1) / 2),
                     s16((ajuste_mac(*fonte) + y0 + y1 - h) / 2), rotulo, cores.texto);
}

void desenhar_seta(Quadro& quadro, std::uint8_t cor, std::int16_t o, std::int16_t cx,
                   std::int16_t topo, bool para_baixo, bool com_barra) {
  // Reach of each row to either side of `cx`, starting at the tip: four rows of widening head,
  // then three of shaft. A downward arrow places the same rows from the bottom up.
  static constexpr std::array<std::int64_t, 7> meia{0, 1, 2, 3, 1, 1, 1};
  for (std::int64_t l = 0; l < 7; ++l) {
    const std::int64_t y = para_baixo ? topo + 6 - l + o : topo + l + o;
    linha(quadro, cx - meia[l] + o, y, cx + meia[l] + o, y, cor);
  }
  if (com_barra) linha(quadro, cx - 3 + o, topo + 8 + o, cx + 3 + o, topo + 8 + o, cor);
}

void desenhar_barra_rolagem(Quadro& quadro, const Cores& cores, Retangulo lista,
                            std::int16_t largura, std::optional<EstadoRolagem> estado) {
  const std::int64_t y0 = lista.y0, x1 = lista.x1, y1 = lista.y1, w = largura;
  // A maximum of 0 counts as not scrolling, which also keeps the division by 2 * m below from
  // dividing by zero.
  const bool rola = estado && estado->maximo > 0;
  encher(quadro, x1 - w, y0, x1 - w + 1, y1, cores.linha);
  const auto cx = s16(((x1 - 1) + (x1 - w + 1)) / 2);
  face_botao(quadro, cores, ret(x1 - w + 1, y0 + 1, x1 - 1, y0 + w - 1), 1);
  face_botao(quadro, cores, ret(x1 - w + 1, y1 - w + 1, x1 - 1, y1 - 1), 1);
  const auto setas = [&](std::uint8_t cor, std::int16_t o) {
    desenhar_seta(quadro, cor, o, cx, s16(y0 + 5), false, false);
    desenhar_seta(quadro, cor, o, cx, s16(y1 - w + 5), true, false);
  };
  if (rola) {
    setas(cores.linha, 0);
  } else {
    // The light copy, one pixel down and right, must go first so that the dark arrow covers it and
    // looks engraved.
    setas(cores.claro, 1);
    setas(cores.escuro, 0);
  }
  linha(quadro, x1 - w, y0 + w - 1, x1 - 1, y0 + w - 1, cores.linha);
  linha(quadro, x1 - w, y1 - w, x1 - 1, y1 - w, cores.linha);
  if (!rola) return;
  encher(quadro, x1 - w + 1, y0 + w, x1 - 1, y1 - w, cores.botao);
  // The travel makes the thumb's lower line meet the lower arrow's line at the end. With y0 = 0,
  // y1 = 100 and w = 17 it is 51, so t runs from 16 to 67 and the lower line ends at 83 = y1 - w.
  const I128 t_viagem = y1 - y0 - 3 * w + 2;
  const I128 m = estado->maximo;
  const I128 p = std::min(estado->posicao, estado->maximo);
  // Rounded to nearest: with that travel, position 5 of 10 gives (10 + 510) / 20 = 26, so t = 42.
  // A position past the maximum was already cut to it.
  const auto t = static_cast<std::int64_t>((y0 + w - 1) + (m + t_viagem * 2 * p) / (2 * m));
  linha(quadro, x1 - w, t, x1 - 1, t, cores.linha);
  linha(quadro, x1 - w, t + w - 1, x1 - 1, t + w - 1, cores.linha);
  face_botao(quadro, cores, ret(x1 - w + 1, t + 1, x1 - 1, t + w - 1), 1);
}

void retangulo_foco(Quadro& quadro, const Cores& cores, Retangulo r) {
  const Alcance a = alcance(quadro);
  const std::uint8_t novo = cores.foco_selecao.value_or(11);
  const auto tocar = [&](std::int64_t x, std::int64_t y) {
    // The dots follow the parity of the surface coordinates, not of the ring's corner, so moving
    // the ring by one pixel does not move the pattern.
    if (((x + y) & 1) != 0 || !a.contem(x, y)) return;
    std::uint8_t& p = pixel(quadro, x, y);
    if (p == cores.selecao)
      p = novo;
    else if (p <= 15)
      p ^= 15;
  };
  const std::int64_t x0 = r.x0, y0 = r.y0, x1 = r.x1, y1 = r.y1;
  for (std::int64_t x = std::max(x0, a.x0); x < std::min(x1, a.x1); ++x) {
    tocar(x, y0);
    // A ring one row high must not touch its pixels twice, since a second XOR would undo the first
    // (7 becomes 8, then 7 again).
    if (y1 - 1 != y0) tocar(x, y1 - 1);
  }
  // The sides leave out the top and bottom rows because the loop above has already touched the
  // corners.
  for (std::int64_t y = std::max(y0 + 1, a.y0); y <= std::min(y1 - 2, a.y1 - 1); ++y) {
    tocar(x0, y);
    if (x1 - 1 != x0) tocar(x1 - 1, y);
  }
}

}  // namespace engine::core::dialogos
