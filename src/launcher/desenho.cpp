/*
 * Paints the launcher's window in software. The primitives for glyphs, outlines, buttons, boxes
 * and circles set their pixels through ponto and its bounds test. desenhar builds the picture on
 * them: background and title bar, then the scroll positions of the text fields, then the controls
 * from montar_widgets in list order, later ones over earlier ones. Scrolling has to come before
 * the controls, since desenhar_campo cuts its visible text from primeiro_visivel. The picture is
 * made anew on each call, while the scroll positions stay in the state.
 */
#include "launcher/desenho.hpp"

#include <algorithm>
#include <variant>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "launcher/entrada.hpp"
#include "launcher/widgets.hpp"

namespace programa::launcher::desenho {

namespace {

constexpr Rgb FUNDO{192, 192, 192};
constexpr Rgb PRETO{0, 0, 0};
constexpr Rgb BRANCO{255, 255, 255};
constexpr Rgb CINZA{128, 128, 128};

// The option circle as two 10 x 10 masks, the outline here and the white disc in INTERIOR. No cell
// is set in both, and cells blank in both keep what was drawn below.
constexpr std::array<std::string_view, 10> ANEL{
    "...####...", ".##....##.", ".#......#.", "#........#", "#........#",
    "#........#", "#........#", ".#......#.", ".##....##.", "...####...",
};
constexpr std::array<std::string_view, 10> INTERIOR{
    "..........", "...####...", "..######..", ".########.", ".########.",
    ".########.", ".########.", "..######..", "...####...", "..........",
};

}  // namespace

void ponto(ImagemRgb& imagem, std::int32_t x, std::int32_t y, Rgb cor) {
  if (x < 0 || y < 0 || x >= LARGURA_TELA || y >= ALTURA_TELA) return;
  // Rows follow each other with three bytes a pixel: (2, 1) lies at 3 * (1 * 640 + 2) = 1926. The
  // test above covers the coordinates only, so the buffer must already have its full size.
  auto* p = imagem.pixels.data() + 3 * (static_cast<std::size_t>(y) * LARGURA_TELA + x);
  p[0] = cor[0];
  p[1] = cor[1];
  p[2] = cor[2];
}

namespace {

// Both ends are painted, so a width w runs from x to x + w - 1, and x1 < x0 paints nothing.
// linha_v and encher follow the same rule.
void linha_h(ImagemRgb& i, std::int32_t x0, std::int32_t x1, std::int32_t y, Rgb cor) {
  for (std::int32_t x = x0; x <= x1; ++x) ponto(i, x, y, cor);
}
void linha_v(ImagemRgb& i, std::int32_t x, std::int32_t y0, std::int32_t y1, Rgb cor) {
  for (std::int32_t y = y0; y <= y1; ++y) ponto(i, x, y, cor);
}
void encher(ImagemRgb& i, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
            Rgb cor) {
  for (std::int32_t y = y0; y <= y1; ++y) linha_h(i, x0, x1, y, cor);
}

// Counts characters rather than bytes, so an accented letter still takes one 8-pixel cell.
std::int32_t largura_texto(std::string_view t) {
  return static_cast<std::int32_t>(8 * caracteres(t));
}

}  // namespace

const Glifo& glifo(char32_t c) {
  if (c < 0x80) return FONTE_BASICA[c];
  // The table starts at U+00A0, so U+00E9 is entry 0x49 = 73. U+0080 to U+009F lie between the two
  // tables and end up as "?".
  if (c >= 0xA0 && c <= 0xFF) return FONTE_LATINA[c - 0xA0];
  return FONTE_BASICA['?'];
}

std::int32_t texto(ImagemRgb& imagem, std::int32_t x, std::int32_t y, std::string_view t, Rgb cor,
                   std::int32_t escala) {
  std::int32_t k = 0;
  engine::utf8::para_cada(t, [&](char32_t c) {
    const Glifo& g = glifo(c);
    // k rises for each character, even one clipped away, so the advance returned does not depend
    // on what was visible.
    const std::int32_t gx = x + 8 * escala * k++;
    for (std::int32_t i = 0; i < 8; ++i) {
      for (std::int32_t j = 0; j < 8; ++j) {
        // With escala 2, a set bit j = 3 in row i = 1 fills the 2 x 2 block whose corner is (gx +
        // 6, y + 2).
        if ((g[static_cast<std::size_t>(i)] >> j & 1) == 0) continue;
        for (std::int32_t dy = 0; dy < escala; ++dy)
          for (std::int32_t dx = 0; dx < escala; ++dx)
            ponto(imagem, gx + escala * j + dx, y + escala * i + dy, cor);
      }
    }
  });
  return 8 * escala * k;
}

void contorno(ImagemRgb& i, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
              Rgb cor) {
  linha_h(i, x, x + w - 1, y, cor);
  linha_h(i, x, x + w - 1, y + h - 1, cor);
  linha_v(i, x, y, y + h - 1, cor);
  linha_v(i, x + w - 1, y, y + h - 1, cor);
}

// Works from the outside in: face, black frame without its four corner pixels, a second frame for
// destaque, then the bevel. bx, by, bw and bh shrink after the second frame so that the bevel
// starts inside it.
void botao(ImagemRgb& i, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
           std::string_view t, bool destaque, bool pressionado) {
  encher(i, x + 1, y + 1, x + w - 2, y + h - 2, FUNDO);
  linha_h(i, x + 1, x + w - 2, y, PRETO);
  linha_h(i, x + 1, x + w - 2, y + h - 1, PRETO);
  linha_v(i, x, y + 1, y + h - 2, PRETO);
  linha_v(i, x + w - 1, y + 1, y + h - 2, PRETO);
  std::int32_t bx = x + 1, by = y + 1, bw = w - 2, bh = h - 2;
  if (destaque) {
    contorno(i, bx, by, bw, bh, PRETO);
    bx += 1, by += 1, bw -= 2, bh -= 2;
  }
  if (pressionado) {
    linha_h(i, bx, bx + bw - 1, by, CINZA);
    linha_v(i, bx, by, by + bh - 1, CINZA);
  } else {
    // Two nested rings make the raised look. Grey comes after white and so takes the top-right and
    // bottom-left corners that both colours share.
    for (std::int32_t k = 0; k < 2; ++k) {
      const std::int32_t x0 = bx + k, y0 = by + k, x1 = bx + bw - 1 - k, y1 = by + bh - 1 - k;
      linha_h(i, x0, x1, y0, BRANCO);
      linha_v(i, x0, y0, y1, BRANCO);
      linha_h(i, x0, x1, y1, CINZA);
      linha_v(i, x1, y0, y1, CINZA);
    }
  }
  const std::int32_t p = pressionado ? 1 : 0;
  // Centred, then moved one pixel right and down while pressed. With w = 80 and five characters
  // the text starts at x + (80 - 40) / 2 = x + 20, or x + 21 when pressed. Nothing clips a label
  // that is wider than the button.
  texto(i, x + p + (w - largura_texto(t)) / 2, y + p + (h - 8) / 2, t, PRETO);
}

void caixa_marcar(ImagemRgb& i, std::int32_t x, std::int32_t y, bool marcada, bool ativa) {
  const Rgb cor = ativa ? PRETO : CINZA;
  encher(i, x, y, x + 9, y + 9, BRANCO);
  contorno(i, x, y, 10, 10, cor);
  if (!marcada) return;
  // Two diagonals over columns and rows 2 to 7, which leaves one white pixel between the cross and
  // the outline.
  for (std::int32_t k = 0; k < 6; ++k) {
    ponto(i, x + 2 + k, y + 2 + k, cor);
    ponto(i, x + 7 - k, y + 2 + k, cor);
  }
}

void forma(ImagemRgb& i, std::int32_t x, std::int32_t y, bool marcada, bool ativa) {
  const Rgb cor = ativa ? PRETO : CINZA;
  for (std::size_t r = 0; r < 10; ++r) {
    for (std::size_t c = 0; c < 10; ++c) {
      const auto px = x + static_cast<std::int32_t>(c);
      const auto py = y + static_cast<std::int32_t>(r);
      if (ANEL[r][c] == '#')
        ponto(i, px, py, cor);
      else if (INTERIOR[r][c] == '#')
        ponto(i, px, py, BRANCO);
    }
  }
  if (marcada) encher(i, x + 3, y + 3, x + 6, y + 6, cor);
}

std::string trecho(std::string_view t, std::uint64_t primeiro, std::uint64_t quantidade) {
  const auto a = byte_do_caractere(t, primeiro);
  // Counted from a, so b is a length in bytes, not a position. Both conversions are needed because
  // UTF-8 characters differ in size. substr throws if a lies past the end, so byte_do_caractere
  // has to stop at the text's length.
  const auto b = byte_do_caractere(t.substr(a), quantidade);
  return std::string(t.substr(a, b));
}

}  // namespace programa::launcher::desenho

namespace programa::launcher {

namespace {

namespace d = desenho;

constexpr Rgb FUNDO{192, 192, 192};
constexpr Rgb MARINHO{0, 0, 128};
constexpr Rgb PRETO{0, 0, 0};
constexpr Rgb BRANCO{255, 255, 255};
constexpr Rgb CINZA{128, 128, 128};

// Translation keys picked by indice(IdCampo), so their order has to follow the enum.
constexpr std::array<std::string_view, NUMERO_DE_CAMPOS> DICAS{
    "launcher.dica.jogo",
    "launcher.dica.save",
    "launcher.dica.janela",
    "launcher.dica.soundfont",
    "launcher.dica.mods",
    "launcher.dica.win_ini",
    "",
};

std::uint64_t colunas(std::int32_t largura) {
  // Takes off a 3-pixel margin on each side, then divides by the 8-pixel cell: 206 pixels give 200
  // / 8 = 25 characters. A very narrow control still gets 1.
  return static_cast<std::uint64_t>(std::max<std::int32_t>((largura - 6) / 8, 1));
}

void encher(ImagemRgb& i, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
            Rgb cor) {
  for (std::int32_t y = y0; y <= y1; ++y)
    for (std::int32_t x = x0; x <= x1; ++x) d::ponto(i, x, y, cor);
}

void desenhar_campo(ImagemRgb& img, const EstadoLauncher& e, const ControleLauncher& c,
                    const Campo& campo, bool cursor_visivel) {
  const CampoLauncher& f = e.campo(campo.campo);
  const bool editando = e.foco == campo.campo;
  encher(img, c.x, c.y, c.x + c.largura - 1, c.y + c.altura - 1, BRANCO);
  d::contorno(img, c.x, c.y, c.largura, c.altura, editando ? MARINHO : PRETO);
  // A second outline just outside the control thickens the focus border without moving the text.
  if (editando) d::contorno(img, c.x - 1, c.y - 1, c.largura + 2, c.altura + 2, MARINHO);
  const std::uint64_t C = colunas(c.largura);
  const auto dica = DICAS[indice(campo.campo)];
  if (!editando && f.texto.empty() && !dica.empty()) {
    d::texto(img, c.x + 3, c.y + 3, encurtar(e.lingua().traduzir(dica), C), CINZA);
  }
  for (std::uint8_t i = 0; i < campo.linhas; ++i) {
    // s is the first character of this row. A single-line field scrolls by characters, a taller
    // one by whole rows: with primeiro_visivel = 1 and C = 70, row i = 1 starts at 140. C has to
    // agree with LARGURA_DA_PAGINA, which desenhar and the mouse code use for the same rows.
    const std::uint64_t s = campo.linhas == 1 ? f.primeiro_visivel : (f.primeiro_visivel + i) * C;
    const std::int32_t y = c.y + 3 + 11 * i;
    d::texto(img, c.x + 3, y, d::trecho(f.texto, s, C), PRETO);
    // Skipping a caret before s also keeps the unsigned f.cursor - s below from wrapping.
    if (!editando || !cursor_visivel || f.cursor < s) continue;
    const bool ultima = campo.linhas == 1 || i + 1 == campo.linhas;
    // A caret exactly at a row's end belongs to the start of the next row. Only the last row draws
    // it behind its final column; otherwise it would appear twice.
    if (f.cursor < s + C || (f.cursor == s + C && ultima)) {
      const auto cx =
          static_cast<std::int64_t>(c.x) + 2 + 8 * static_cast<std::int64_t>(f.cursor - s);
      if (cx < LARGURA_TELA) {
        for (std::int32_t k = 0; k < 10; ++k)
          d::ponto(img, static_cast<std::int32_t>(cx), c.y + 2 + 11 * i + k, PRETO);
      }
    }
  }
}

}  // namespace

ImagemRgb desenhar(EstadoLauncher& e, bool cursor_visivel) {
  ImagemRgb img{LARGURA_TELA, ALTURA_TELA, {}};
  img.pixels.resize(static_cast<std::size_t>(LARGURA_TELA) * ALTURA_TELA * 3);
  for (std::size_t i = 0; i < img.pixels.size(); i += 3) {
    img.pixels[i] = FUNDO[0];
    img.pixels[i + 1] = FUNDO[1];
    img.pixels[i + 2] = FUNDO[2];
  }
  encher(img, 0, 0, LARGURA_TELA - 1, 27, MARINHO);
  d::texto(img, 12, 6, "Myrkol Vantel", BRANCO, 2);
  const std::string subtitulo =
      e.lingua().traduzir_com("launcher.subtitulo", {{"versao", "1.0.0"}});
  // Right-aligned to x = 628, which leaves the same 12 pixels at the right edge as the title has
  // at the left.
  d::texto(img, 628 - static_cast<std::int32_t>(8 * caracteres(subtitulo)), 4, subtitulo, BRANCO);
  encher(img, 0, 28, LARGURA_TELA - 1, 28, PRETO);

  for (std::size_t i = 0; i < NUMERO_DE_CAMPOS; ++i) {
    CampoLauncher& f = e.campos[i];
    if (static_cast<IdCampo>(i) == IdCampo::linha) {
      // For this field primeiro_visivel is a row number, and two rows are kept in view. With 70
      // characters a row, a caret at 150 is on row 2; if row 0 was first, row 1 becomes first.
      const std::uint64_t l = f.cursor / LARGURA_DA_PAGINA[i];
      if (l < f.primeiro_visivel)
        f.primeiro_visivel = l;
      else if (l >= f.primeiro_visivel + 2)
        f.primeiro_visivel = l - 1;
    } else {
      // Here primeiro_visivel is a character index, moved only as far as needed. With v = 30 and a
      // first character of 0, a caret at 45 gives 45 - 29 = 16, which puts it in the last column.
      const std::uint64_t v = LARGURA_DA_PAGINA[i];
      if (f.cursor < f.primeiro_visivel)
        f.primeiro_visivel = f.cursor;
      else if (f.cursor >= f.primeiro_visivel + v)
        f.primeiro_visivel = f.cursor - (v - 1);
    }
  }

  for (const auto& c : montar_widgets(e)) {
    std::visit(
        [&](const auto& t) {
          using T = std::decay_t<decltype(t)>;
          if constexpr (std::is_same_v<T, Rotulo>) {
            // Bold is the same text drawn twice, one pixel apart; only set bits paint, so the two
            // copies merge.
            if (t.negrito) d::texto(img, c.x + 1, c.y, t.texto, t.cor);
            d::texto(img, c.x, c.y, t.texto, t.cor);
          } else if constexpr (std::is_same_v<T, Secao>) {
            d::texto(img, c.x + 1, c.y, t.texto, PRETO);
            const std::int32_t w = d::texto(img, c.x, c.y, t.texto, PRETO);
            // The engraved line starts 7 pixels after the heading and is left out when the heading
            // leaves no room.
            if (c.x + w + 7 < c.x + c.largura) {
              for (std::int32_t x = c.x + w + 7; x <= c.x + c.largura - 1; ++x) {
                d::ponto(img, x, c.y + 4, CINZA);
                d::ponto(img, x, c.y + 5, BRANCO);
              }
            }
          } else if constexpr (std::is_same_v<T, Botao>) {
            d::botao(img, c.x, c.y, c.largura, c.altura, t.texto, t.destaque,
                     e.botao_pressionado == t.acao);
          } else if constexpr (std::is_same_v<T, Opcao>) {
            d::forma(img, c.x, c.y, t.marcada, t.ativa);
            d::texto(img, c.x + 14, c.y + 1, t.texto, t.ativa ? PRETO : CINZA);
          } else if constexpr (std::is_same_v<T, Caixa>) {
            d::caixa_marcar(img, c.x, c.y, t.marcada, t.ativa);
            d::texto(img, c.x + 14, c.y + 1, t.texto, t.ativa ? PRETO : CINZA);
          } else if constexpr (std::is_same_v<T, Campo>) {
            desenhar_campo(img, e, c, t, cursor_visivel);
          } else if constexpr (std::is_same_v<T, EscolhaIdioma>) {
            d::forma(img, c.x, c.y, t.marcada, true);
            d::texto(img, c.x + 14, c.y + 1, t.texto, BRANCO);
          }
        },
        c.tipo);
  }
  return img;
}

}  // namespace programa::launcher
