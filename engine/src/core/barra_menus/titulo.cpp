/*
 * Draws the main window's title bar and tells which of its zones a point falls in. Both jobs
 * derive the positions from the same width, height and button side, so a change to the drawn
 * geometry must be repeated in the zone test. Painting goes from back to front: background, system
 * box and its optional inversion, the two buttons, then the caption, clipped to the space between
 * them.
 */
#include "core/barra_menus/titulo.hpp"

#include "core/barra_menus/interno.hpp"
#include "core/barra_menus/texto.hpp"
#include "formats/texto.hpp"

namespace engine::core::barra_menus {

namespace {

using formats::quadro::Quadro;

// A run of a row, both ends included; nothing when x1 < x0.
void trecho(Quadro& q, std::int64_t x0, std::int64_t x1, std::int64_t y, std::uint8_t cor) {
  if (x1 >= x0) encher(q, x0, y, x1 + 1, y + 1, cor);
}
// A run of a column, both ends included; nothing when y1 < y0.
void coluna(Quadro& q, std::int64_t x, std::int64_t y0, std::int64_t y1, std::uint8_t cor) {
  if (y1 >= y0) encher(q, x, y0, x + 1, y1 + 1, cor);
}

// Fills columns x0 to x1 - 1 and puts the separator line at x0 - 1. A pressed button has dark top
// and left edges only and shifts its glyph by `glifo_apertado`; a raised one has light top and
// left edges and a dark edge two pixels thick at the bottom and right.
void botao(Quadro& q, const moldura::ConfigMolduraPrincipal& m, std::uint8_t tipo, std::int64_t x0,
           std::int64_t x1, const MarcasTitulo& marcas) {
  const auto& c = m.cores;
  const std::int64_t h = m.altura;
  encher(q, x0 - 1, 0, x0, h, c.linha);
  encher(q, x0, 0, x1, h, c.botao);
  std::int64_t dx = 0;
  std::int64_t dy = 0;
  if (marcas.botao_pressionado == tipo) {
    trecho(q, x0, x1 - 1, 0, c.escuro);
    coluna(q, x0, 0, h - 1, c.escuro);
    dx = m.glifo_apertado[0];
    dy = m.glifo_apertado[1];
  } else {
    // The light edges stop one pixel short, leaving the far corners to the dark ones.
    trecho(q, x0, x1 - 2, 0, c.claro);
    coluna(q, x0, 0, h - 2, c.claro);
    trecho(q, x0, x1 - 1, h - 1, c.escuro);
    coluna(q, x1 - 1, 0, h - 1, c.escuro);
    trecho(q, x0 + 1, x1 - 1, h - 2, c.escuro);
    coluna(q, x1 - 2, 1, h - 1, c.escuro);
  }
  const std::int64_t gx = x0 + dx;
  const std::int64_t gy = dy;
  const std::uint8_t g = c.glifo;
  // A triangle pointing down, in rows of 7, 5, 3 and 1 pixels.
  if (tipo == kZonaMinimizar) {
    trecho(q, gx + 5, gx + 11, gy + 7, g);
    trecho(q, gx + 6, gx + 10, gy + 8, g);
    trecho(q, gx + 7, gx + 9, gy + 9, g);
    trecho(q, gx + 8, gx + 8, gy + 10, g);
  } else if (marcas.pode_maximizar == 1) {
    // The same triangle pointing up, from 1 to 7 pixels.
    trecho(q, gx + 8, gx + 8, gy + 6, g);
    trecho(q, gx + 7, gx + 9, gy + 7, g);
    trecho(q, gx + 6, gx + 10, gy + 8, g);
    trecho(q, gx + 5, gx + 11, gy + 9, g);
  } else {
    q.glifo_restaurar(limitado_16(gx), limitado_16(gy), g);
  }
}

}  // namespace

// For width 640 and button side 18, x below 18 is the system box, 603 to 620 minimizes and 622 to
// 639 maximizes. The separator column 621 counts as caption. The system box is tested first, so it
// wins where a narrow bar makes zones overlap.
std::uint8_t zona_titulo(const moldura::ConfigMolduraPrincipal& moldura, std::int64_t largura,
                         std::int64_t x, std::int64_t y) {
  const std::int16_t w = em_16(largura);
  const std::int16_t h = moldura.altura;
  const std::int16_t b = moldura.lado_botao;
  if (y < 0 || x < 0 || x >= w || y >= h) return kZonaFora;
  if (x < b) return kZonaCaixa;
  const std::int16_t min0 = em_16(std::int64_t{w} - 2 * std::int64_t{b} - 1);
  const std::int16_t min1 = em_16(std::int64_t{w} - b - 1);
  if (min0 <= x && x < min1) return kZonaMinimizar;
  return x >= em_16(std::int64_t{w} - b) ? kZonaMaximizar : kZonaLegenda;
}

void desenhar_barra_titulo(const moldura::ConfigMolduraPrincipal& m, Quadro& q,
                           const formats::fonte::Fonte* fonte, const MarcasTitulo& marcas) {
  const auto& c = m.cores;
  const auto w = static_cast<std::int64_t>(q.largura);
  const std::int64_t h = m.altura;
  const std::int64_t b = m.lado_botao;
  // The pair holds the background at 0 and the text colour at 1.
  const auto& par = marcas.ativa == 1 ? c.ativo : c.inativo;

  encher(q, 0, 0, w, h, par[0]);
  encher(q, 0, h, w, h + 1, c.linha);
  encher(q, 0, 0, b, h, c.botao);
  encher(q, b, 0, b + 1, h, c.linha);
  // The system-box bar sits at fixed coordinates whatever the sizes are.
  encher(q, 3, 10, 16, 11, c.escuro);
  encher(q, 15, 8, 16, 11, c.escuro);
  q.contorno({2, 7, 14, 9}, c.linha);
  encher(q, 3, 8, 14, 9, c.claro);

  if (marcas.caixa_realcada == 1 && h > 0 && b > 0) {
    // Straight to the pixels: only the surface's bounds count here.
    const std::int64_t xf = std::min<std::int64_t>(b, w);
    const std::int64_t yf = std::min<std::int64_t>(h, static_cast<std::int64_t>(q.altura));
    for (std::int64_t y = 0; y < yf; ++y) {
      for (std::int64_t x = 0; x < xf; ++x) {
        std::uint8_t& p =
            q.pixels[static_cast<std::size_t>(y) * q.largura + static_cast<std::size_t>(x)];
        // XOR with 15 pairs the first 16 indices (3 becomes 12, 0 becomes 15), and higher ones
        // stay as they are. It must follow the box's drawing, so that the symbol is inverted along
        // with its background.
        if (p < 16) p ^= 15;
      }
    }
  }

  botao(q, m, kZonaMinimizar, w - 2 * b - 1, w - b - 1, marcas);
  botao(q, m, kZonaMaximizar, w - b, w, marcas);

  if (fonte == nullptr) return;
  // `s` is the width free between the system box and the minimize button's separator. For width
  // 640 and side 18 it is 583; a text 83 wide then starts at 19 + 250 = 269. A wider text gets a
  // negative offset and loses both ends to the clip.
  const std::int16_t s = em_16(w - 3 * b - 3);
  const auto t = static_cast<std::int64_t>(fonte->largura(formats::texto::para_latin1(m.texto)));
  const auto f = static_cast<std::int64_t>(fonte->altura());
  const std::int16_t x = em_16(b + 1 + em_16(s - t) / 2);
  const std::int16_t y = em_16(em_16(h - f) / 2);
  // Saved because the narrower caption clip must not outlast this call.
  const auto recorte = q.recorte;
  q.recorte = formats::quadro::Retangulo{em_16(b + 1), 0, em_16(w - 2 * b - 2), em_16(h)};
  desenhar_texto_com_atalho(q, *fonte, m.texto, x, y, par[1], par[0]);
  q.recorte = recorte;
}

}  // namespace engine::core::barra_menus
