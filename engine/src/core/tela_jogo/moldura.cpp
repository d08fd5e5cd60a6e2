/*
 * Reads the edit window's frame record, paints the frame and tells which scroll arrow lies under a
 * point. Painting and hit test both take their lines from geometria, so an arrow answers exactly
 * where its button is drawn. The painting works from the border inward, later parts covering
 * earlier ones, and returns the title and client rectangles that the rest of the edit window is
 * drawn into.
 */
#include "core/tela_jogo/moldura.hpp"

#include <algorithm>
#include <tuple>

#include "base/json.hpp"
#include "core/tela_jogo/tela_jogo.hpp"

namespace tj = engine::core::tela_jogo;

template <>
struct engine::json::Registro<tj::MolduraWindows> {
  using R = tj::MolduraWindows;
  static constexpr std::string_view nome = "MolduraWindows";
  // The quoted keys are the data file's format: renaming one changes what tela_jogo.json must
  // contain, while renaming a member alone does not.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("externo", &R::externo), obrigatorio("espessura", &R::espessura),
      obrigatorio("altura_titulo", &R::altura_titulo),
      obrigatorio("barra_rolagem", &R::barra_rolagem), obrigatorio("cor_linha", &R::cor_linha),
      obrigatorio("cor_moldura", &R::cor_moldura), obrigatorio("cor_titulo", &R::cor_titulo),
      obrigatorio("cor_botao", &R::cor_botao),
      obrigatorio("cor_relevo_claro", &R::cor_relevo_claro),
      obrigatorio("cor_relevo_escuro", &R::cor_relevo_escuro),
      obrigatorio("cor_trilho", &R::cor_trilho), padrao("fontes_titulo", &R::fontes_titulo),
      padrao("cor_texto_titulo", &R::cor_texto_titulo),
      padrao("titulo_inativo", &R::titulo_inativo), padrao("cor_seta", &R::cor_seta));
};

// Must stay below the Registro specialization, which has to be declared before ler_registro is
// instantiated with it.
auto engine::json::Leitor<tj::MolduraWindows>::ler(const Json& valor)
    -> Leitura<tj::MolduraWindows> {
  return detalhe::ler_registro<tj::MolduraWindows>(valor);
}

namespace engine::core::tela_jogo {

namespace {

using I64 = std::int64_t;

std::int16_t s16(I64 v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

// Each edge wraps on its own, after the arithmetic has been done in 64 bits.
Retangulo r16(I64 x0, I64 y0, I64 x1, I64 y1) {
  return {s16(x0), s16(y0), s16(x1), s16(y1)};
}

// The frame's lines, every one a signed 16-bit value as the frame's record gives them.
struct Geometria {
  // X0 to Y1 are the outer edges and ix0 to iy1 the edges inside the border; ty is the title's
  // lower edge, vx and hy the first lines of the two scroll bars, b the title height and d the
  // scroll bar thickness.
  I64 X0, Y0, X1, Y1, ix0, iy0, ix1, iy1, ty, vx, hy, b, d;
};

// Each sum is wrapped before the next one uses it. With x 10, width 200, border 4 and bar 17: X1
// is 210, ix0 14, ix1 206 and vx 189.
Geometria geometria(const MolduraWindows& m) {
  Geometria g{};
  g.X0 = m.externo[0];
  g.Y0 = m.externo[1];
  g.X1 = s16(g.X0 + m.externo[2]);
  g.Y1 = s16(g.Y0 + m.externo[3]);
  g.ix0 = s16(g.X0 + m.espessura);
  g.iy0 = s16(g.Y0 + m.espessura);
  g.ix1 = s16(g.X1 - m.espessura);
  g.iy1 = s16(g.Y1 - m.espessura);
  g.ty = s16(g.iy0 + m.altura_titulo);
  g.vx = s16(g.ix1 - m.barra_rolagem);
  g.hy = s16(g.iy1 - m.barra_rolagem);
  g.b = m.altura_titulo;
  g.d = m.barra_rolagem;
  return g;
}

// The thumb's first line: the position held to 0..maximo, rounded to the nearest pixel of the
// free length.
I64 polegar(I64 inicio, I64 rolagem, I64 maximo, I64 livre) {
  // maximo must be above zero, which both callers check, or this divides by zero. Adding maximo
  // before dividing by twice maximo rounds halves up: position 3 of 10 over 25 free pixels is 160
  // / 20 = 8.
  const I64 p = std::clamp<I64>(rolagem, 0, maximo);
  return inicio + (maximo + 2 * p * livre) / (2 * maximo);
}

}  // namespace

Resultado<MolduraWindows> MolduraWindows::ler_json(const json::Json& valor) {
  return json::ler<MolduraWindows>(valor);
}

RetangulosMoldura TelaJogo::desenhar_moldura(Quadro& q, const MolduraWindows& m,
                                             const EstadoMoldura& e) {
  const Geometria g = geometria(m);
  const auto encher = [&](I64 x0, I64 y0, I64 x1, I64 y1, std::uint8_t cor) {
    q.preencher(r16(x0, y0, x1, y1), cor, cor);
  };
  const auto botao = [&](I64 x0, I64 y0, I64 x1, I64 y1) {
    q.botao(r16(x0, y0, x1, y1), m.cor_botao, m.cor_relevo_claro, m.cor_relevo_escuro);
  };
  const auto seta = [&](I64 x0, I64 y0, std::uint8_t direcao) {
    q.seta_rolagem(r16(x0, y0, x0, y0), direcao, m.cor_seta);
  };
  const I64 b = g.b;
  const I64 d = g.d;

  // 1. Border and its two outlines.
  encher(g.X0, g.Y0, g.X1, g.Y1, m.cor_moldura);
  // contorno is given the last pixel itself, hence the - 1, where encher takes the edge after it.
  // The second outline lies on the border's innermost pixels, just outside ix0 to iy1.
  q.contorno(r16(g.X0, g.Y0, g.X1 - 1, g.Y1 - 1), m.cor_linha);
  q.contorno(r16(g.ix0 - 1, g.iy0 - 1, g.ix1, g.iy1), m.cor_linha);
  // 2. Corner marks across the border.
  const I64 ax = g.ix0 + b;
  // The marks continue inner lines across the border: ax meets the line beside the system box, bx
  // the one left of the maximize button and ay the one under the title. by mirrors that distance
  // from the bottom.
  const I64 bx = g.ix1 - b - 1;
  const I64 ay = g.ty;
  const I64 by = g.iy1 - b - 1;
  encher(ax, g.Y0, ax + 1, g.iy0, m.cor_linha);
  encher(ax, g.iy1, ax + 1, g.Y1, m.cor_linha);
  encher(bx, g.Y0, bx + 1, g.iy0, m.cor_linha);
  encher(bx, g.iy1, bx + 1, g.Y1, m.cor_linha);
  encher(g.X0, ay, g.ix0, ay + 1, m.cor_linha);
  encher(g.ix1, ay, g.X1, ay + 1, m.cor_linha);
  encher(g.X0, by, g.ix0, by + 1, m.cor_linha);
  encher(g.ix1, by, g.X1, by + 1, m.cor_linha);
  // 3. Title bar.
  encher(g.ix0, g.iy0, g.ix1, g.ty, e.ativa ? m.cor_titulo : m.titulo_inativo[0]);
  // 4. System box.
  encher(g.ix0, g.iy0, g.ix0 + b, g.ty, m.cor_botao);
  encher(g.ix0 + b, g.iy0, g.ix0 + b + 1, g.ty, m.cor_linha);
  // 5. Maximize button and its glyph.
  botao(g.ix1 - b, g.iy0, g.ix1, g.ty);
  if (e.maximizada) {
    q.glifo_restaurar(s16(g.ix1 - b), s16(g.iy0), m.cor_seta);
  } else {
    // Four rows 1, 3, 5 and 7 pixels wide form an upward triangle. Its offsets are fixed and do
    // not follow altura_titulo.
    for (I64 i = 0; i < 4; ++i) {
      const I64 cx = g.ix1 - b + 8;
      encher(cx - i, g.iy0 + 6 + i, cx + i + 1, g.iy0 + 7 + i, m.cor_seta);
    }
  }
  // 6. System-menu glyph.
  encher(g.ix0 + 7, g.iy0 + 10, g.ix0 + 14, g.iy0 + 11, m.cor_relevo_escuro);
  encher(g.ix0 + 13, g.iy0 + 8, g.ix0 + 14, g.iy0 + 11, m.cor_relevo_escuro);
  q.contorno(r16(g.ix0 + 6, g.iy0 + 7, g.ix0 + 12, g.iy0 + 9), m.cor_linha);
  encher(g.ix0 + 7, g.iy0 + 8, g.ix0 + 12, g.iy0 + 9, m.cor_relevo_claro);
  // 7. The maximize button's left edge and the line under the title.
  encher(g.ix1 - b - 1, g.iy0, g.ix1 - b, g.ty, m.cor_linha);
  encher(g.ix0, g.ty, g.ix1, g.ty + 1, m.cor_linha);
  // 8. Vertical scroll bar.
  const I64 n = g.ty + d;
  encher(g.vx + 1, g.ty + 1, g.ix1, g.hy, m.cor_trilho);
  encher(g.vx, g.ty + 1, g.vx + 1, g.hy, m.cor_linha);
  // The button is d - 1 pixels long and the line at n completes the arrow's d pixels.
  botao(g.vx + 1, g.ty + 1, g.ix1, n);
  seta(g.vx + 1, g.ty + 1, SETA_CIMA);
  encher(g.vx + 1, n, g.ix1, n + 1, m.cor_linha);
  botao(g.vx + 1, g.hy - d + 1, g.ix1, g.hy);
  seta(g.vx + 1, g.hy - d + 1, SETA_BAIXO);
  encher(g.vx + 1, g.hy - d, g.ix1, g.hy - d + 1, m.cor_linha);
  // Free travel is what remains after the lower arrow and the thumb, d each: n 40, hy 200 and d 17
  // leave 126. At full scroll the thumb's closing line falls on the lower arrow's separator.
  // Without a scroll range or enough room no thumb is drawn.
  if (const I64 livre = g.hy - n - 2 * d; e.maximo_v > 0 && livre >= 0) {
    const I64 s = polegar(n, e.rolagem_v, e.maximo_v, livre);
    encher(g.vx + 1, s, g.ix1, s + 1, m.cor_linha);
    botao(g.vx + 1, s + 1, g.ix1, s + d);
    encher(g.vx + 1, s + d, g.ix1, s + d + 1, m.cor_linha);
  }
  // 9. Horizontal scroll bar.
  const I64 v = g.ix0 + d - 1;
  // v and fim are the separator lines on the inner sides of the left and right arrows.
  const I64 fim = g.vx - d;
  encher(g.ix0, g.hy + 1, g.vx, g.iy1, m.cor_trilho);
  encher(g.ix0, g.hy, g.vx, g.hy + 1, m.cor_linha);
  botao(g.ix0, g.hy + 1, v, g.iy1);
  seta(g.ix0, g.hy + 1, SETA_ESQUERDA);
  encher(v, g.hy + 1, v + 1, g.iy1, m.cor_linha);
  botao(fim + 1, g.hy + 1, g.vx, g.iy1);
  seta(fim + 1, g.hy + 1, SETA_DIREITA);
  encher(fim, g.hy + 1, fim + 1, g.iy1, m.cor_linha);
  // fim already leaves out the right arrow, so only the thumb's length is subtracted here, unlike
  // the vertical bar.
  if (const I64 livre = fim - v - d; e.maximo_h > 0 && livre >= 0) {
    const I64 s = polegar(v, e.rolagem_h, e.maximo_h, livre);
    encher(s, g.hy + 1, s + 1, g.iy1, m.cor_linha);
    botao(s + 1, g.hy + 1, s + d, g.iy1);
    encher(s + d, g.hy + 1, s + d + 1, g.iy1, m.cor_linha);
  }
  // 10. Size box.
  encher(g.vx, g.hy, g.ix1, g.iy1, m.cor_botao);
  // These lines go over the box's fill, which has just covered the corner where the two bars meet.
  encher(g.vx, g.hy, g.vx + 1, g.iy1, m.cor_linha);
  encher(g.vx, g.hy, g.ix1, g.hy + 1, m.cor_linha);

  // The client area starts below the line under the title and stops before the scroll bars' first
  // lines.
  return {r16(g.ix0, g.iy0, g.ix1, g.ty), r16(g.ix0, g.ty + 1, g.vx, g.hy)};
}

// The ranges repeat the button rectangles of desenhar_moldura and must change with them.
// Separators, trough and thumb give SEM_SETA. With ty 36 and d 17, the up arrow covers rows 37 to
// 52.
std::uint8_t TelaJogo::seta_no_ponto(const TelaJogo& tela, std::int32_t px, std::int32_t py) {
  const Geometria g = geometria(tela.configuracao.edicao.moldura);
  const I64 x = px;
  const I64 y = py;
  const I64 d = g.d;
  if (g.vx + 1 <= x && x < g.ix1 && g.ty + 1 <= y && y < g.ty + d) return SETA_CIMA;
  if (g.vx + 1 <= x && x < g.ix1 && g.hy - d + 1 <= y && y < g.hy) return SETA_BAIXO;
  if (g.ix0 <= x && x < g.ix0 + d - 1 && g.hy + 1 <= y && y < g.iy1) return SETA_ESQUERDA;
  if (g.vx - d + 1 <= x && x < g.vx && g.hy + 1 <= y && y < g.iy1) return SETA_DIREITA;
  return SEM_SETA;
}

}  // namespace engine::core::tela_jogo
