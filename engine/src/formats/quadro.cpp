#include "formats/quadro.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace engine::formats::quadro {

namespace {

// Coordinates are worked out in 64 bits so that no argument can overflow them.
using I64 = std::int64_t;
// One product of two line extents needs more.
__extension__ using U128 = unsigned __int128;

using Caixa = AreaGravavel;

I64 como_i64(std::size_t v) {
  return static_cast<I64>(std::min<std::size_t>(v, std::numeric_limits<I64>::max()));
}

Caixa caixa_de(const Quadro& q) {
  return area_gravavel(q);
}

bool dentro(const Caixa& c, I64 x, I64 y) {
  return c.contem(x, y);
}

std::uint8_t& em(Quadro& q, I64 x, I64 y) {
  return q.pixels[static_cast<std::size_t>(y) * q.largura + static_cast<std::size_t>(x)];
}

void por(Quadro& q, const Caixa& c, I64 x, I64 y, std::uint8_t cor) {
  if (dentro(c, x, y)) em(q, x, y) = cor;
}

// Pixels x0..x1 of row y (inclusive), cut to the box first: a line far wider than the surface
// costs no more than its visible part.
void linha_h(Quadro& q, const Caixa& c, I64 x0, I64 x1, I64 y, std::uint8_t cor) {
  if (y < c.y0 || y >= c.y1) return;
  const I64 a = std::max(x0, c.x0);
  const I64 b = std::min(x1, c.x1 - 1);
  if (a <= b) std::memset(&em(q, a, y), cor, static_cast<std::size_t>(b - a + 1));
}

// Pixels y0..y1 of column x (inclusive), cut to the box.
void linha_v(Quadro& q, const Caixa& c, I64 x, I64 y0, I64 y1, std::uint8_t cor) {
  if (x < c.x0 || x >= c.x1) return;
  const I64 b = std::min(y1, c.y1 - 1);
  for (I64 y = std::max(y0, c.y0); y <= b; ++y) em(q, x, y) = cor;
}

// Calls f(x, y) for every writable pixel of the half-open area.
template <class F>
void varrer(const Quadro& q, I64 x0, I64 y0, I64 x1, I64 y1, F&& f) {
  if (x0 >= x1 || y0 >= y1) return;
  const Caixa c = caixa_de(q);
  const I64 xa = std::max(x0, c.x0);
  const I64 xb = std::min(x1, c.x1);
  const I64 ya = std::max(y0, c.y0);
  const I64 yb = std::min(y1, c.y1);
  for (I64 y = ya; y < yb; ++y)
    for (I64 x = xa; x < xb; ++x) f(x, y);
}

// Row by row: a fill is most of what a window costs to draw.
void preencher_area(Quadro& q, I64 x0, I64 y0, I64 x1, I64 y1, std::uint8_t a, std::uint8_t b) {
  const Caixa c = caixa_de(q);
  const I64 xa = std::max(x0, c.x0);
  const I64 xb = std::min(x1, c.x1);
  const I64 ya = std::max(y0, c.y0);
  const I64 yb = std::min(y1, c.y1);
  if (xa >= xb || ya >= yb) return;
  const auto n = static_cast<std::size_t>(xb - xa);
  for (I64 y = ya; y < yb; ++y) {
    std::uint8_t* p = &em(q, xa, y);
    if (a == b) {
      std::memset(p, a, n);
      continue;
    }
    const bool par = ((xa + y) & 1) == 0;
    const std::uint8_t c0 = par ? a : b;
    const std::uint8_t c1 = par ? b : a;
    for (std::size_t i = 0; i < n; ++i) p[i] = (i & 1) == 0 ? c0 : c1;
  }
}

// Copies a w x h picture whose pixel (c, r) is fonte[r * w + c]; `escrever(cor, valor)` says
// whether and what to write.
template <class F>
void copiar(Quadro& q, I64 x, I64 y, std::size_t w, std::size_t h, const std::uint8_t* fonte,
            F&& escrever) {
  if (w == 0 || h == 0) return;
  const Caixa c = caixa_de(q);
  const I64 ca = std::max<I64>(0, c.x0 - x);
  const I64 cb = std::min<I64>(como_i64(w), c.x1 - x);
  const I64 ra = std::max<I64>(0, c.y0 - y);
  const I64 rb = std::min<I64>(como_i64(h), c.y1 - y);
  if (ca >= cb) return;
  const auto n = static_cast<std::size_t>(cb - ca);
  for (I64 r = ra; r < rb; ++r) {
    const std::uint8_t* de = fonte + static_cast<std::size_t>(r) * w + static_cast<std::size_t>(ca);
    std::uint8_t* para = &em(q, x + ca, y + r);
    for (std::size_t i = 0; i < n; ++i) escrever(para[i], de[i]);
  }
}

// Eight pixels of a bit row as eight bytes in memory order: 0xFF for ink, 0 for paper.
constexpr std::array<std::uint64_t, 256> kBytesDeBits = [] {
  std::array<std::uint64_t, 256> t{};
  for (unsigned b = 0; b < 256; ++b) {
    std::array<std::uint8_t, 8> bytes{};
    for (unsigned k = 0; k < 8; ++k) bytes[k] = ((b >> k) & 1u) != 0 ? 0xFF : 0x00;
    t[b] = std::bit_cast<std::uint64_t>(bytes);
  }
  return t;
}();

// The text's box at (x, y), `largura` x the font's height: ink in one colour, the rest in the
// other (or left as it is when `cor_fundo` is none), within the clip. Only the visible rows are
// written, eight pixels at a time.
void pintar_texto(Quadro& q, I64 x, I64 y, const formats::fonte::Fonte& fonte, formats::Span texto,
                  std::size_t largura, std::uint8_t cor_texto,
                  std::optional<std::uint8_t> cor_fundo) {
  const std::size_t altura = fonte.altura();
  const Caixa c = caixa_de(q);
  const I64 ca = std::max<I64>(0, c.x0 - x);
  const I64 cb = std::min<I64>(como_i64(largura), c.x1 - x);
  const I64 ra = std::max<I64>(0, c.y0 - y);
  const I64 rb = std::min<I64>(como_i64(altura), c.y1 - y);
  if (ca >= cb || ra >= rb) return;

  const formats::fonte::BitsTexto bits(fonte, texto, largura);
  const std::size_t palavras = bits.palavras();

  const std::uint64_t tinta = 0x0101010101010101u * cor_texto;
  const std::uint64_t papel = 0x0101010101010101u * cor_fundo.value_or(0);
  const bool opaco = cor_fundo.has_value();
  const auto n = static_cast<std::size_t>(cb - ca);
  const auto primeira = static_cast<std::size_t>(ca);
  for (I64 r = ra; r < rb; ++r) {
    const std::uint64_t* linha = bits.linha(static_cast<std::size_t>(r));
    std::uint8_t* para = &em(q, x + ca, y + r);
    // Eight pixels from the i-th visible one: ink over paper, or over what `antes` held.
    const auto oito = [&](std::size_t i, std::uint64_t antes) {
      const std::size_t p = primeira + i;
      const std::size_t k = p / 64;
      const unsigned s = p % 64;
      std::uint64_t v = linha[k] >> s;
      if (s > 56 && k + 1 < palavras) v |= linha[k + 1] << (64 - s);
      const std::uint64_t m = kBytesDeBits[v & 0xFF];
      return (m & tinta) | (~m & (opaco ? papel : antes));
    };
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t pixels = 0;
      if (!opaco) std::memcpy(&pixels, para + i, 8);
      pixels = oito(i, pixels);
      std::memcpy(para + i, &pixels, 8);
    }
    if (i < n) {
      std::uint64_t pixels = 0;
      if (!opaco) std::memcpy(&pixels, para + i, n - i);
      pixels = oito(i, pixels);
      std::memcpy(para + i, &pixels, n - i);
    }
  }
}

// One run of a glyph: row `linha`, columns `de`..`ate`, offsets from the glyph's origin.
struct Trecho {
  std::uint8_t linha;
  std::uint8_t de;
  std::uint8_t ate;
};

constexpr std::array<Trecho, 7> kSetaCima{
    {{4, 7, 7}, {5, 6, 8}, {6, 5, 9}, {7, 4, 10}, {8, 6, 8}, {9, 6, 8}, {10, 6, 8}}};
constexpr std::array<Trecho, 7> kSetaBaixo{
    {{4, 6, 8}, {5, 6, 8}, {6, 6, 8}, {7, 4, 10}, {8, 5, 9}, {9, 6, 8}, {10, 7, 7}}};
constexpr std::array<Trecho, 8> kRestaurar{{{4, 8, 8},
                                            {5, 7, 9},
                                            {6, 6, 10},
                                            {7, 5, 11},
                                            {10, 5, 11},
                                            {11, 6, 10},
                                            {12, 7, 9},
                                            {13, 8, 8}}};

// Draws runs from (x, y); `transpor` swaps rows and columns (the left and right arrows).
template <std::size_t N>
void trechos(Quadro& q, I64 x, I64 y, const std::array<Trecho, N>& t, bool transpor,
             std::uint8_t cor) {
  const Caixa c = caixa_de(q);
  for (const Trecho& p : t) {
    for (I64 k = p.de; k <= p.ate; ++k) {
      if (transpor) {
        por(q, c, x + p.linha, y + k, cor);
      } else {
        por(q, c, x + k, y + p.linha, cor);
      }
    }
  }
}

}  // namespace

Quadro Quadro::novo(std::size_t largura, std::size_t altura, std::uint8_t cor) {
  Quadro q;
  q.largura = largura;
  q.altura = altura;
  q.pixels.assign(largura * altura, cor);
  return q;
}

std::optional<std::uint8_t> Quadro::pixel(std::int64_t x, std::int64_t y) const {
  if (x < 0 || y < 0 || x >= como_i64(largura) || y >= como_i64(altura)) return std::nullopt;
  const std::size_t i = static_cast<std::size_t>(y) * largura + static_cast<std::size_t>(x);
  if (i >= pixels.size()) return std::nullopt;
  return pixels[i];
}

void Quadro::preencher(Retangulo r, std::uint8_t cor_a, std::uint8_t cor_b) {
  preencher_area(*this, r.x0, r.y0, r.x1, r.y1, cor_a, cor_b);
}

void Quadro::inverter(Retangulo r) {
  varrer(*this, r.x0, r.y0, r.x1, r.y1, [&](I64 x, I64 y) {
    std::uint8_t& p = em(*this, x, y);
    if (p <= 15) p ^= 15;
  });
}

void Quadro::contorno(Retangulo r, std::uint8_t cor) {
  const Caixa c = caixa_de(*this);
  // Each side is walked only where it crosses the writable area.
  if (r.x0 <= r.x1) {
    linha_h(*this, c, r.x0, r.x1, r.y0, cor);
    linha_h(*this, c, r.x0, r.x1, r.y1, cor);
  }
  if (r.y0 <= r.y1) {
    linha_v(*this, c, r.x0, r.y0, r.y1, cor);
    linha_v(*this, c, r.x1, r.y0, r.y1, cor);
  }
}

void Quadro::contorno_pontilhado(Retangulo r, std::uint8_t cor) {
  const Caixa c = caixa_de(*this);
  if (r.x0 < r.x1) {
    for (I64 k = 0; k < I64{r.x1} - r.x0; k += 2) {
      por(*this, c, r.x0 + k, r.y0, cor);
      por(*this, c, r.x0 + k, I64{r.y1} - 1, cor);
    }
  }
  if (r.y0 < r.y1) {
    for (I64 k = 0; k < I64{r.y1} - r.y0; k += 2) {
      por(*this, c, r.x0, r.y0 + k, cor);
      por(*this, c, I64{r.x1} - 1, r.y0 + k, cor);
    }
  }
}

void Quadro::contorno_xor(Retangulo r, std::uint8_t cor, unsigned fase) {
  const Caixa c = caixa_de(*this);
  const auto mascara = static_cast<std::uint8_t>(cor & 15u);
  const I64 f = fase & 1u;
  // Each pixel of the outline is visited once, so drawing twice restores the surface.
  const auto tocar = [&](I64 x, I64 y) {
    if (!dentro(c, x, y) || ((x + y + f) & 1) == 0) return;
    std::uint8_t& p = em(*this, x, y);
    if (p <= 15) p ^= mascara;
  };
  if (r.x0 <= r.x1) {
    for (I64 x = r.x0; x <= r.x1; ++x) {
      tocar(x, r.y0);
      if (r.y1 != r.y0) tocar(x, r.y1);
    }
  }
  for (I64 y = I64{r.y0} + 1; y <= I64{r.y1} - 1; ++y) {
    tocar(r.x0, y);
    if (r.x1 != r.x0) tocar(r.x1, y);
  }
}

void Quadro::relevo(Retangulo r, std::uint8_t aneis, bool afundado) {
  const Caixa c = caixa_de(*this);
  const int n = aneis >= 2 ? aneis : 1;
  const std::uint8_t claro = afundado ? 8 : 15;
  const std::uint8_t escuro = afundado ? 15 : 8;
  for (int i = 0; i < n; ++i) {
    const I64 esq = I64{r.x0} + i;
    const I64 topo = I64{r.y0} + i;
    const I64 dir = I64{r.x1} - 1 - i;
    const I64 base = I64{r.y1} - 1 - i;
    // Each side whole, in the order the pixels were once written one by one: where two sides
    // meet, the dark one still wins.
    if (esq <= dir) {
      linha_h(*this, c, esq, dir, topo, claro);
      linha_h(*this, c, esq, dir, base, escuro);
    }
    if (topo <= base) {
      linha_v(*this, c, esq, topo, base, claro);
      linha_v(*this, c, dir, topo, base, escuro);
    }
  }
}

void Quadro::linha(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                   std::uint8_t cor) {
  const Caixa c = caixa_de(*this);
  if (c.x0 >= c.x1 || c.y0 >= c.y1) return;
  // The walk of the error-term line, in closed form: pixel t (0 to n = the larger extent) is t
  // steps along the major axis and floor((2 * minor extent * t + n) / (2 * n)) along the other.
  // Only the pixels whose major coordinate lies in the writable area are visited, so a line
  // reaching far off the surface costs no more than one crossing it.
  const I64 dx = std::llabs(I64{x1} - x0);
  const I64 dy = std::llabs(I64{y1} - y0);
  const bool x_maior = dx >= dy;
  const I64 maior = x_maior ? dx : dy;
  const I64 menor = x_maior ? dy : dx;
  const I64 m0 = x_maior ? x0 : y0;
  const I64 n0 = x_maior ? y0 : x0;
  const I64 sm = (x_maior ? x1 > x0 : y1 > y0) ? 1 : -1;
  const I64 sn = (x_maior ? y1 > y0 : x1 > x0) ? 1 : -1;
  const I64 lo = x_maior ? c.x0 : c.y0;
  const I64 hi = x_maior ? c.x1 : c.y1;
  I64 ta = sm > 0 ? lo - m0 : m0 - (hi - 1);
  I64 tb = sm > 0 ? hi - 1 - m0 : m0 - lo;
  ta = std::max<I64>(ta, 0);
  tb = std::min<I64>(tb, maior);
  if (ta > tb) return;
  if (maior == 0) {
    por(*this, c, x0, y0, cor);
    return;
  }
  const I64 passo = 2 * menor;
  const I64 divisor = 2 * maior;
  // Extents reach 2^32, so the first product needs 128 bits; the walk then stays in 64.
  const auto inicio =
      static_cast<U128>(passo) * static_cast<std::uint64_t>(ta) + static_cast<std::uint64_t>(maior);
  auto q = static_cast<I64>(inicio / static_cast<std::uint64_t>(divisor));
  auto r = static_cast<I64>(inicio % static_cast<std::uint64_t>(divisor));
  for (I64 t = ta; t <= tb; ++t) {
    const I64 m = m0 + sm * t;
    const I64 n = n0 + sn * q;
    if (x_maior) {
      por(*this, c, m, n, cor);
    } else {
      por(*this, c, n, m, cor);
    }
    r += passo;
    if (r >= divisor) {
      r -= divisor;
      ++q;
    }
  }
}

void Quadro::desenhar(const formats::bitmap::Bitmap& imagem, std::int32_t x, std::int32_t y) {
  if (imagem.pixels.size() / std::max<std::size_t>(imagem.largura, 1) < imagem.altura) return;
  copiar(*this, x, y, imagem.largura, imagem.altura, imagem.pixels.data(),
         [](std::uint8_t& d, std::uint8_t v) { d = v; });
}

void Quadro::desenhar_transparente(const formats::bitmap::Bitmap& imagem, std::int32_t x,
                                   std::int32_t y, std::uint8_t transparente) {
  if (imagem.pixels.size() / std::max<std::size_t>(imagem.largura, 1) < imagem.altura) return;
  copiar(*this, x, y, imagem.largura, imagem.altura, imagem.pixels.data(),
         [transparente](std::uint8_t& d, std::uint8_t v) {
           if (v != transparente) d = v;
         });
}

void Quadro::desenhar_ladrilho(std::span<const std::uint8_t, 256> ladrilho, std::int32_t x,
                               std::int32_t y, bool transparente, std::uint8_t cor_transparente) {
  if (!transparente) {
    copiar(*this, x, y, 16, 16, ladrilho.data(), [](std::uint8_t& d, std::uint8_t v) { d = v; });
    return;
  }
  copiar(*this, x, y, 16, 16, ladrilho.data(), [&](std::uint8_t& d, std::uint8_t v) {
    if (v != cor_transparente) d = v;
  });
}

void Quadro::escrever(Retangulo r, const formats::fonte::Fonte& fonte, formats::Span texto,
                      std::uint16_t alinhamento, std::uint8_t cor_texto, std::uint8_t cor_fundo) {
  std::size_t largura_texto = fonte.largura(texto);
  std::size_t altura_texto = fonte.altura();
  // A text too large for a mask draws nothing, and is placed as if it had no size.
  if (altura_texto != 0 && largura_texto > formats::fonte::MAXIMO_PIXELS_MASCARA / altura_texto)
    largura_texto = altura_texto = 0;
  const I64 w = como_i64(largura_texto);
  const I64 h = como_i64(altura_texto);
  I64 xs = 0;
  if (alinhamento == 1) {
    xs = I64{r.x0} + 4;
  } else if (alinhamento == 2) {
    xs = I64{r.x1} - w - 4;
  } else {
    xs = (I64{r.x0} + r.x1 - w) >> 1;  // arithmetic shift: odd sums round down
  }
  xs = std::max<I64>(xs, r.x0);
  const I64 ys = (I64{r.y0} + r.y1 - h) >> 1;
  if (w > 0 && h > 0)
    pintar_texto(*this, xs, ys, fonte, texto, largura_texto, cor_texto, cor_fundo);
  if (alinhamento == 3) {
    preencher_area(*this, r.x0, ys, xs, ys + h, cor_fundo, cor_fundo);
    preencher_area(*this, xs + w, ys, r.x1, ys + h, cor_fundo, cor_fundo);
  }
}

void Quadro::escrever_tinta(const formats::fonte::Fonte& fonte, formats::Span texto, std::int64_t x,
                            std::int64_t y, std::uint8_t cor) {
  const std::size_t w = fonte.largura(texto);
  const std::size_t h = fonte.altura();
  if (w == 0 || h == 0 || w > formats::fonte::MAXIMO_PIXELS_MASCARA / h) return;
  pintar_texto(*this, x, y, fonte, texto, w, cor, std::nullopt);
}

void Quadro::seta_rolagem(Retangulo r, std::uint8_t direcao, std::uint8_t cor) {
  switch (direcao) {
    case 0:
      trechos(*this, r.x0, r.y0, kSetaCima, false, cor);
      break;
    case 1:
      trechos(*this, r.x0, r.y0, kSetaBaixo, false, cor);
      break;
    case 2:
      trechos(*this, r.x0, r.y0, kSetaCima, true, cor);
      break;
    case 3:
      trechos(*this, r.x0, r.y0, kSetaBaixo, true, cor);
      break;
    default:
      break;
  }
}

void Quadro::glifo_restaurar(std::int16_t x, std::int16_t y, std::uint8_t cor) {
  trechos(*this, x, y, kRestaurar, false, cor);
}

void Quadro::botao(Retangulo r, std::uint8_t cor_face, std::uint8_t cor_claro,
                   std::uint8_t cor_escuro) {
  preencher_area(*this, r.x0, r.y0, r.x1, r.y1, cor_face, cor_face);
  const Caixa c = caixa_de(*this);
  const I64 x0 = r.x0;
  const I64 y0 = r.y0;
  const I64 x1 = r.x1;
  const I64 y1 = r.y1;
  // Spans are inclusive; an inverted one draws nothing.
  const auto linha_h = [&](I64 y, I64 de, I64 ate, std::uint8_t cor) {
    for (I64 x = std::max(de, c.x0); x <= std::min(ate, c.x1 - 1); ++x) por(*this, c, x, y, cor);
  };
  const auto linha_v = [&](I64 x, I64 de, I64 ate, std::uint8_t cor) {
    for (I64 y = std::max(de, c.y0); y <= std::min(ate, c.y1 - 1); ++y) por(*this, c, x, y, cor);
  };
  linha_h(y0, x0, x1 - 2, cor_claro);
  linha_v(x0, y0, y1 - 2, cor_claro);
  linha_h(y1 - 1, x0, x1 - 1, cor_escuro);
  linha_v(x1 - 1, y0, y1 - 1, cor_escuro);
  linha_h(y1 - 2, x0 + 1, x1 - 1, cor_escuro);
  linha_v(x1 - 2, y0 + 1, y1 - 1, cor_escuro);
}

AreaGravavel area_gravavel(const Quadro& q) {
  AreaGravavel c{0, 0, como_i64(q.largura), como_i64(q.altura)};
  c.y1 = q.largura > 0 ? std::min(c.y1, como_i64(q.pixels.size() / q.largura)) : 0;
  if (q.recorte) {
    c.x0 = std::max<I64>(c.x0, q.recorte->x0);
    c.y0 = std::max<I64>(c.y0, q.recorte->y0);
    c.x1 = std::min<I64>(c.x1, q.recorte->x1);
    c.y1 = std::min<I64>(c.y1, q.recorte->y1);
  }
  return c;
}

}  // namespace engine::formats::quadro
