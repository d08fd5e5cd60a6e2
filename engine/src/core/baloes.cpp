/*
 * Measures a speech balloon's text and paints the balloon in one-byte pixels. medir_texto cuts the
 * text into lines and derives the sizes that desenhar later uses to place frame pieces on an
 * 8-pixel grid. desenhar looks up each piece once as a Peca, then lets a Pintor clip and copy it,
 * and writes the text last so that it lies over the frame. Coordinates are held in 64 bits, so
 * adding offsets to extreme 32-bit positions does not overflow.
 */
#include "core/baloes.hpp"

#include <algorithm>
#include <limits>
#include <string_view>

namespace engine::core::baloes {

namespace {

using I64 = std::int64_t;
using formats::quadro::Quadro;

constexpr I64 kColuna = 8;

std::int32_t saturar32(I64 v) {
  return static_cast<std::int32_t>(std::clamp<I64>(v, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

using Caixa = formats::quadro::AreaGravavel;

// One piece with its extent, looked up once per balloon.
struct Peca {
  const std::vector<std::string>* linhas = nullptr;
  I64 largura = 0;

  // linhas points into the map, so pecas must outlive this object. An unknown name leaves it null
  // with zero width and height, which the painter skips. Rows may differ in length; largura is the
  // longest.
  Peca(const Pecas& pecas, std::string_view nome) {
    const auto it = pecas.find(std::string(nome));
    if (it == pecas.end()) return;
    linhas = &it->second;
    for (const auto& l : it->second) largura = std::max<I64>(largura, static_cast<I64>(l.size()));
  }
  I64 altura() const { return linhas == nullptr ? 0 : static_cast<I64>(linhas->size()); }
};

struct Pintor {
  Quadro& q;
  Caixa c;
  std::uint8_t tinta;
  std::uint8_t fundo;

  void peca(const Peca& p, I64 px, I64 py) const {
    if (p.linhas == nullptr) return;
    // Clipping happens before the loops: with c.y0 = 10 and py = 7, drawing starts at piece row 3.
    // The far edges c.x1 and c.y1 are exclusive.
    const I64 ra = std::max<I64>(0, c.y0 - py);
    const I64 rb = std::min<I64>(p.altura(), c.y1 - py);
    for (I64 r = ra; r < rb; ++r) {
      const std::string& linha = (*p.linhas)[static_cast<std::size_t>(r)];
      const I64 ia = std::max<I64>(0, c.x0 - px);
      const I64 ib = std::min<I64>(static_cast<I64>(linha.size()), c.x1 - px);
      const I64 base = (py + r) * static_cast<I64>(q.largura) + px;
      for (I64 i = ia; i < ib; ++i) {
        const char ch = linha[static_cast<std::size_t>(i)];
        std::uint8_t& destino = q.pixels[static_cast<std::size_t>(base + i)];
        if (ch == '#') destino = tinta;
        if (ch == 'o') destino = fundo;
      }
    }
  }

  // Piece p at columns a..b (inclusive) of the row at offset `o`, visiting only the columns
  // whose pixels can reach the writable area.
  void colunas(const Peca& p, I64 a, I64 b, I64 x, I64 y) const {
    if (p.linhas == nullptr || a > b) return;
    if (y >= c.y1 || y + p.altura() <= c.y0) return;
    // Column k covers x + 8k .. x + 8k + largura - 1.
    const I64 primeira = std::max(a, divisao_teto(c.x0 - x - p.largura + 1, kColuna));
    // With x = 0, a piece 8 wide and a writable area from 20 to 39, only columns 2 to 4 are
    // visited.
    const I64 ultima = std::min(b, divisao_piso(c.x1 - 1 - x, kColuna));
    for (I64 k = primeira; k <= ultima; ++k) peca(p, x + kColuna * k, y);
  }

  // C++ division truncates toward zero, which is wrong for positions left of or above the origin:
  // -9 / 8 gives -1, while the floor is -2.
  static I64 divisao_piso(I64 a, I64 b) {
    const I64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
  }
  static I64 divisao_teto(I64 a, I64 b) { return -divisao_piso(-a, b); }
};

}  // namespace

TextoBalao medir_texto(formats::Span texto, const formats::fonte::Fonte& fonte) {
  TextoBalao b;
  std::size_t inicio = 0;
  for (std::size_t i = 0; i + 1 < texto.size(); ++i) {
    if (texto[i] == 0x5C && texto[i + 1] == 0x6E) {
      b.linhas.emplace_back(texto.begin() + static_cast<std::ptrdiff_t>(inicio),
                            texto.begin() + static_cast<std::ptrdiff_t>(i));
      inicio = i + 2;
      ++i;
    }
  }
  // The tail is appended even when empty, so there is at least one line, and a text ending in the
  // separator gets a blank last line.
  b.linhas.emplace_back(texto.begin() + static_cast<std::ptrdiff_t>(inicio), texto.end());
  I64 w = 0;
  for (const Bytes& l : b.linhas) w = std::max<I64>(w, static_cast<I64>(fonte.largura(l)));
  // Rounds the widest line up to whole columns and adds one for each side: w = 17 gives 40 / 8 =
  // 5.
  b.largura = saturar32(std::max<I64>(3, (w + 23) / 8));
  const I64 lh = static_cast<I64>(fonte.altura());
  const auto n = static_cast<I64>(b.linhas.size());
  b.altura_linha = saturar32(lh);
  b.altura = saturar32(n * lh + 6);
  b.altura_total = saturar32(n * lh + (n == 1 ? 14 : 15));
  return b;
}

std::size_t desenhar(Quadro& quadro, const TextoBalao& balao, const formats::fonte::Fonte& fonte,
                     const Pecas& pecas, std::uint8_t cor_tinta, std::uint8_t cor_fundo,
                     std::int32_t x, std::int32_t y) {
  const Pintor p{quadro, formats::quadro::area_gravavel(quadro), cor_tinta, cor_fundo};
  const I64 n = balao.largura;
  const I64 h = balao.altura;
  const I64 bx = x;
  const I64 by = y;
  const Peca sup_esq(pecas, "canto_sup_esq"), cima(pecas, "borda_cima"),
      sup_dir(pecas, "canto_sup_dir"), esq(pecas, "borda_esq"), centro(pecas, "centro"),
      dir(pecas, "borda_dir"), inf_esq(pecas, "canto_inf_esq"), baixo(pecas, "borda_baixo"),
      inf_dir(pecas, "canto_inf_dir"), cunha(pecas, "cunha_esq");
  const auto fileira = [&](const Peca& a, const Peca& meio, const Peca& b, I64 o) {
    p.colunas(a, 0, 0, bx, by + o);
    p.colunas(meio, 1, n - 2, bx, by + o);
    p.colunas(b, n - 1, n - 1, bx, by + o);
  };
  fileira(sup_esq, cima, sup_dir, 0);
  // Only the middle rows that can reach the writable area are visited.
  const I64 altura_meio = std::max({esq.altura(), centro.altura(), dir.altura()});
  const I64 primeira = std::max<I64>(1, Pintor::divisao_teto(p.c.y0 - by - altura_meio + 1, 8));
  const I64 ultima =
      std::min(Pintor::divisao_teto(h, 8) - 1, Pintor::divisao_piso(p.c.y1 - 1 - by, 8));
  // Middle rows stop short of h: with h = 26 they start at 8, 16 and 24. The bottom row at 26
  // overlaps the last of them, so it must be drawn afterwards.
  for (I64 k = primeira; k <= ultima; ++k) fileira(esq, centro, dir, 8 * k);
  fileira(inf_esq, baixo, inf_dir, h);
  p.colunas(cunha, 1, 1, bx, by + h);
  const I64 lh = balao.altura_linha;
  for (std::size_t k = 0; k < balao.linhas.size(); ++k) {
    const Bytes& linha = balao.linhas[k];
    const auto w = static_cast<I64>(fonte.largura(linha));
    // Pixels missing to the next multiple of 8, half of which indents the line: w = 13 leaves 3
    // and shifts the text by 1.
    const I64 folga = ((-w) % 8 + 8) % 8;
    quadro.escrever_tinta(fonte, linha, bx + 8 + folga / 2, by + 6 + static_cast<I64>(k) * lh,
                          cor_tinta);
  }
  return balao.linhas.size();
}

}  // namespace engine::core::baloes
