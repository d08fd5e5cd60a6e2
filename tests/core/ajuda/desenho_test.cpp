// The help windows' pixels: text with mnemonics and greying, push buttons, list boxes, dialog
// captions, and the help window with its frame, title bar, buttons, hotspots, scroll bar and what
// floats over it.

#include "core/ajuda/desenho.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "core/ajuda/ajuda_de_teste.hpp"
#include "core/ajuda_janelas.hpp"

namespace {

using namespace teste_ajuda;
namespace aw = engine::core::ajuda_janelas;

// Quadro::novo fills a frame with this index, so a pixel that still reads 9 was left undrawn. The
// ink needs a different index, or colunas could not tell letters from paper.
constexpr std::uint8_t kPapel = 9;
constexpr std::uint8_t kTinta = 1;

Bytes b(std::string_view s) {
  return Bytes(s.begin(), s.end());
}

// 'A' 5, 'B' 6, '&' 4, ' ' 3, 'F' 7, anything else 5 pixels wide; 10 high, ascent 7, ink over
// rows 0 to 6.
Fonte fonte_larguras() {
  // Solid glyphs leave no gap between letters, so a text's ink on a row is one run as long as its
  // widths together: "AB" at x 10 covers 5 + 6 pixels, "10-20". "&" and the space have widths no
  // letter shares, so an underline's length shows which character it was measured on.
  return teste_janelas::fonte_solida(10, 7, 7, [](char c) -> std::size_t {
    switch (c) {
      case 'A':
        return 5;
      case 'B':
        return 6;
      case '&':
        return 4;
      case ' ':
        return 3;
      case 'F':
        return 7;
      default:
        return 5;
    }
  });
}

// The columns of row `y` in [0, largura) holding `cor`, as "a-b" runs.
std::string colunas(const Quadro& q, std::int64_t y, std::uint8_t cor) {
  std::string s;
  // -1 means that no run is open; column 0 is a valid start, so 0 could not serve as the marker.
  std::int64_t inicio = -1;
  // The loop goes one step past the last column: there `sim` is false, which closes a run that
  // reaches the right edge. Without that step such a run would be missing from the result.
  for (std::int64_t x = 0; x <= static_cast<std::int64_t>(q.largura); ++x) {
    // The bound is tested before the pixel is read, so the extra step at x = largura does not read
    // outside the frame.
    const bool sim = x < static_cast<std::int64_t>(q.largura) && q.pixel(x, y) == cor;
    if (sim && inicio < 0) inicio = x;
    if (!sim && inicio >= 0) {
      // `x` is the first column after the run, hence x - 1. Two runs come out as "12-17 20-20",
      // and a row without the colour gives "", which the tests use to state that nothing was
      // drawn.
      s += fmt::format("{}{}-{}", s.empty() ? "" : " ", inicio, x - 1);
      inicio = -1;
    }
  }
  return s;
}

TEST(DesenhoAjuda, TextoComMnemonica) {
  Fonte negrito = fonte_larguras();
  // The mark makes each glyph one pixel wider, ink included: "&File" grows from 7 + 3 x 5 = 22
  // pixels to 26, "10-35". The underline takes F's widened 8 pixels and one more, "10-18".
  negrito.marcar_negrito();
  const struct {
    const char* nome;
    const Fonte fonte;
    const char* texto;
    const char* tinta;       // the ink on row 0
    const char* sublinhado;  // row 8, one below the baseline
  } casos[] = {
      {"a first \"&\" underlines the first letter", fonte_larguras(), "&File", "10-31", "10-16"},
      {"a last \"&\" underlines a space's width after the text", fonte_larguras(), "AB&", "10-20",
       "21-23"},
      {"no \"&\": no underline", fonte_larguras(), "AB", "10-20", ""},
      {"\"&&\" draws nothing of them and underlines an \"&\" after the first letter",
       fonte_larguras(), "A&&B", "10-20", "15-18"},
      {"a .FNT font's extra spacing lengthens the underline once more", negrito, "&File", "10-35",
       "10-18"},
  };
  for (const auto& c : casos) {
    Quadro q = Quadro::novo(60, 12, kPapel);
    // The text starts at (10, 1), so its rows sit one lower in the frame: row 1 holds the first
    // ink row, row 8 the baseline (1 + ascent 7) and row 9 the underline.
    aj::desenhar_texto_mnemonico(q, c.fonte, 10, 1, b(c.texto), kTinta, false);
    EXPECT_EQ(colunas(q, 1, kTinta), c.tinta) << c.nome;
    // The glyphs end on their row 6, so an empty row here shows that the underline is separated
    // from the letters and not drawn straight beneath them.
    EXPECT_EQ(colunas(q, 8, kTinta), "") << c.nome << ": the baseline row";
    EXPECT_EQ(colunas(q, 9, kTinta), c.sublinhado) << c.nome;
  }
}

TEST(DesenhoAjuda, CinzaCobreOsPixelsComplementares) {
  const Fonte f = fonte_larguras();
  // Greying drops every other pixel in a checkerboard fixed to the frame, not to the text. The
  // same label is drawn greyed at x 0 and at x 1, and once in full as the reference for which
  // pixels are ink.
  Quadro em0 = Quadro::novo(40, 12, kPapel);
  Quadro em1 = Quadro::novo(40, 12, kPapel);
  Quadro cheio = Quadro::novo(40, 12, kPapel);
  aj::desenhar_texto_mnemonico(em0, f, 0, 0, b("&AB"), kTinta, true);
  aj::desenhar_texto_mnemonico(em1, f, 1, 0, b("&AB"), kTinta, true);
  aj::desenhar_texto_mnemonico(cheio, f, 0, 0, b("&AB"), kTinta, false);
  int tinta = 0;
  for (int y = 0; y < 12; ++y) {
    // Stops at 38 because em1 is read at x + 1, which must stay inside its 40 columns.
    for (int x = 0; x < 39; ++x) {
      const bool a = em0.pixel(x, y) == kTinta;
      // Column x + 1 of em1 holds the same glyph pixel as column x of em0, but its coordinate sum
      // has the other parity.
      const bool d = em1.pixel(x + 1, y) == kTinta;
      if (cheio.pixel(x, y) != kTinta) {
        EXPECT_FALSE(a || d) << x << "," << y;
        continue;
      }
      ++tinta;
      // Of the two greyed copies exactly one inks each glyph pixel: (0, 0) is drawn in em0, while
      // in em1 the same pixel lies at (1, 0), an odd sum, and is left out.
      EXPECT_NE(a, d) << x << "," << y;
      EXPECT_EQ(a, (x + y) % 2 == 0) << x << "," << y;
    }
  }
  // (5 + 6) columns by 7 rows, plus 5 pixels under the A, make 82. The count keeps the loop from
  // passing on an empty reference picture, where no ink pixel would be compared.
  EXPECT_EQ(tinta, 11 * 7 + 5) << "the letters and the underline";
}

TEST(DesenhoAjuda, TextoCortadoNoRecorte) {
  Quadro q = Quadro::novo(40, 12, kPapel);
  // Left and top belong to the clip, right and bottom do not: columns 12 to 17 remain of a text
  // covering 10 to 29. The bottom of 40 lies below the 12-row frame, so a clip may be larger than
  // the frame.
  q.recorte = Retangulo{12, 2, 18, 40};
  aj::desenhar_texto(q, fonte_larguras(), 10, 0, b("AAAA"), kTinta);
  EXPECT_EQ(colunas(q, 1, kTinta), "") << "above the clip";
  EXPECT_EQ(colunas(q, 2, kTinta), "12-17");
  // Drawing must leave the caller's clip as it found it, since later drawing on the same frame
  // depends on it.
  EXPECT_EQ(q.recorte, (Retangulo{12, 2, 18, 40}));
}

TEST(DesenhoAjuda, BotaoDeDialogo) {
  aj::CoresJanelas cores = config_distribuida().janelas->cores;
  // The label gets an index of its own; if it shared the outline's colour, colunas on row 10 would
  // report the button's side lines along with the letters.
  cores.texto = 12;
  const Fonte f = fonte_larguras();
  for (const bool padrao : {false, true}) {
    Quadro q = Quadro::novo(50, 30, kPapel);
    // The rectangle's right and bottom are exclusive, so the button's last column is 44 and its
    // last row 24. The pixels below check that the four corners take the background colour, which
    // rounds the outline, and that columns 4 and 45 stay paper.
    aj::desenhar_botao(q, &f, cores, {5, 5, 45, 25}, b("&AB"), padrao, true);
    // The last two entries depend on `padrao`: a default button has a second line just inside the
    // outline, where an ordinary one has its light edge at the top left and its shadow at the
    // bottom right.
    const struct {
      int x, y;
      std::uint8_t cor;
    } pixels[] = {
        {5, 5, cores.fundo},
        {44, 5, cores.fundo},
        {5, 24, cores.fundo},
        {44, 24, cores.fundo},
        {6, 5, cores.linha},
        {43, 5, cores.linha},
        {5, 6, cores.linha},
        {5, 23, cores.linha},
        {44, 23, cores.linha},
        {6, 24, cores.linha},
        {4, 5, kPapel},
        {45, 5, kPapel},
        {6, 6, padrao ? cores.linha : cores.luz},
        {43, 23, padrao ? cores.linha : cores.sombra},
    };
    for (const auto& p : pixels)
      EXPECT_EQ(q.pixel(p.x, p.y), p.cor) << padrao << " " << p.x << "," << p.y;
    // The label "AB" (11 wide) centred: x = (5 + 45 - 11 - 1) / 2 - 1 = 18, y = (5 + 25 - 10) / 2.
    EXPECT_EQ(colunas(q, 10, cores.texto), "18-28") << padrao;
    // Row 18 is the label's top 10 plus the ascent 7 plus 1; the underline is as wide as the A, 5
    // pixels from 18.
    EXPECT_EQ(colunas(q, 18, cores.texto), "18-22") << padrao << ": the underline";
  }
  Quadro cinza = Quadro::novo(50, 30, kPapel);
  aj::desenhar_botao(cinza, &f, cores, {5, 5, 45, 25}, b("&AB"), false, false);
  // 18 + 10 is even, so the greyed label keeps this pixel; 19 + 10 is odd, so the button's face
  // shows through next to it.
  EXPECT_EQ(cinza.pixel(18, 10), cores.texto);
  EXPECT_EQ(cinza.pixel(19, 10), cores.face) << "greyed";
}

TEST(DesenhoAjuda, Lista) {
  const aj::ConfigJanelasAjuda janelas = *config_distribuida().janelas;  // rows 14, indent 3
  const aj::CoresJanelas& c = janelas.cores;
  const Fonte f = fonte_de(4, 10, 8);
  // Draws a list of `n` equal entries 100 wide and 60 high, its scroll bar over columns 84 to 99.
  // Pixels with x 90 below therefore test the bar, and those with a smaller x the rows.
  const auto lista = [&](std::size_t n, std::size_t topo, std::size_t selecionado) {
    Quadro q = Quadro::novo(110, 70, kPapel);
    std::vector<Bytes> itens(n, b("ab"));
    aw::desenhar_lista(q, &f, janelas, {0, 0, 100, 60}, true, {84, 0, 100, 60}, itens, topo, true,
                       selecionado, true);
    // The frame starts without a clip and must end without one, although the rows are cut at the
    // list's outline while they are drawn.
    EXPECT_FALSE(q.recorte);
    return q;
  };
  // Four rows show ((60 - 2) / 14); the bar's arrows end at 15 and start at 44.
  const Quadro curta = lista(3, 0, 1);
  // Three entries fit in the four rows, so there is nothing to scroll and the bar between its
  // arrows is plain face.
  EXPECT_EQ(curta.pixel(90, 30), c.face) << "a short list has no thumb";
  EXPECT_EQ(curta.pixel(50, 20), c.selecao) << "row 1 selected";
  EXPECT_EQ(curta.pixel(1, 15), c.foco) << "its dotted outline";
  // Row r starts at 1 + 14r. A font 10 high is centred in 14 with 2 pixels above it, so row 1's
  // text begins at 15 + 2 = 17; x is the outline's 1 plus the indent of 3.
  EXPECT_EQ(curta.pixel(4, 17), c.texto_selecao);
  EXPECT_EQ(curta.pixel(4, 3), c.texto) << "row 0's text, vertically centred";
  EXPECT_EQ(curta.pixel(2, 3), c.fundo);

  const Quadro no_topo = lista(10, 0, 9);
  // The thumb is 16 pixels high, 15 to 30, with a line at both ends; pixel 31 is already the bar's
  // face.
  EXPECT_EQ(no_topo.pixel(90, 15), c.linha) << "the thumb right after the arrow";
  EXPECT_EQ(no_topo.pixel(90, 30), c.linha);
  EXPECT_EQ(no_topo.pixel(90, 31), c.face);
  // Row 4 would start at 57 with its text from 59, the list's last row. The outline wins there, so
  // a partly visible row cannot write over it.
  EXPECT_EQ(no_topo.pixel(4, 59), c.linha) << "the fifth row is cut at the outline";
  const Quadro no_fim = lista(10, 6, 9);
  // The travel is 44 - 15 - 16 = 13 pixels over 10 - 4 = 6 first rows. Adding half the divisor
  // rounds to the nearest pixel; at the last position the result is 13 and the thumb ends at 43,
  // touching the lower arrow.
  EXPECT_EQ(no_fim.pixel(90, 28), c.linha) << "the thumb at the end: 15 + (6 + 6 x 13 x 2) / 12";
  EXPECT_EQ(no_fim.pixel(90, 43), c.linha);
  EXPECT_EQ(no_fim.pixel(90, 27), c.face);
  // Item 9 less the first shown, 6, is row 3, which covers 43 to 56. The selection is an index
  // into the entries, not into the visible rows.
  EXPECT_EQ(no_fim.pixel(50, 45), c.selecao) << "item 9 is the fourth row shown";
}

TEST(DesenhoAjuda, TituloDeDialogo) {
  aj::ConfigJanelasAjuda janelas = *config_distribuida().janelas;
  // A colour of its own for the inactive caption keeps the column run on row 5 free of pixels from
  // lines or background.
  janelas.cores.texto_titulo_inativo = 13;
  const Fonte f = fonte_de(4, 10, 8);
  for (const bool ativo : {true, false}) {
    Quadro q = Quadro::novo(120, 30, kPapel);
    // The active colours, 3 for the bar and 12 for the caption, are passed by the caller, while
    // the inactive ones come from `janelas`.
    aw::desenhar_titulo_dialogo(q, &f, janelas, {0, 0, 100, 18}, {0, 0, 18, 18}, b("abcdefghij"),
                                ativo, 3, 12);
    EXPECT_EQ(q.pixel(30, 1), ativo ? 3 : janelas.cores.titulo_inativo) << ativo;
    // 40 wide, centred in (18, 100): x = (18 + 100 - 40 + 1) / 2 = 39, rows from 4.
    EXPECT_EQ(colunas(q, 5, ativo ? 12 : janelas.cores.texto_titulo_inativo), "39-78") << ativo;
    // The system box ends before column 18, and its dividing line occupies the first column after
    // it; the caption is therefore centred in what remains to the right.
    EXPECT_EQ(q.pixel(18, 5), janelas.cores.linha) << "the box's right line";
    EXPECT_EQ(q.pixel(2, 7), janelas.cores.linha) << "its bar";
    EXPECT_EQ(q.pixel(5, 8), janelas.cores.fundo);
  }
}

// --- The help window on the shipped geometry at (100, 20)-(420, 420) ---------------------------

ConfigAjuda janela() {
  ConfigAjuda c = config_de_teste();
  // The pixel positions in the tests below are worked out from this rectangle, so moving it or
  // changing its size means recomputing them.
  c.externo = {100, 20, 420, 420};
  return c;
}

// Topic 0 with a plain word and a jump whose trailing spaces are not underlined; topic 1 the
// pop-up's; topic 2 browses back to 7, which has no topic.
Ajuda ajuda_desenhada(ConfigAjuda c = janela()) {
  return ajuda_de(
      {topico("Contents", {paragrafo({texto("x "), texto("cd  ", 0, salto(1))})}, std::nullopt, 1),
       topico("Pop", {paragrafo({texto("pop")})}, 0), topico("Lost", {paragrafo({texto("z")})}, 7)},
      c);
}

Quadro desenhada(const Ajuda& a, const ListaFontes& fontes = fontes_de_teste()) {
  Quadro q = quadro_com_guarda(640, 480, kPapel);
  // This clip covers 2 by 2 pixels far from the window, yet the tests find the window drawn. The
  // drawing must therefore set its own clip and put the caller's back at the end.
  q.recorte = Retangulo{1, 2, 3, 4};
  a.desenhar(q, fontes);
  EXPECT_EQ(q.recorte, (Retangulo{1, 2, 3, 4})) << "the clip is restored";
  EXPECT_TRUE(guarda_intacta(q));
  return q;
}

TEST(DesenhoAjuda, MolduraTituloMenuETexto) {
  const Ajuda a = ajuda_desenhada();
  const Quadro q = desenhada(a);
  const aj::CoresAjuda& c = a.config.cores;
  // From top to bottom: frame from 20, title bar 24 to 41, its line at 42, menu bar 43 to 60, its
  // line at 61, buttons 62 to 86, text from 87. With a frame of 4 and a title of 18, the corner
  // marks fall at 100 + 4 + 18 = 122 and 420 - 1 - 4 - 18 = 397.
  const struct {
    const char* nome;
    int x, y;
    std::uint8_t cor;
  } pixels[] = {
      {"outside", 99, 20, kPapel},
      {"the outer outline", 100, 20, c.linha},
      {"its far corner", 419, 419, c.linha},
      {"the frame", 101, 21, c.moldura},
      {"the inner outline", 103, 23, c.linha},
      {"a corner mark at x0 + E + T", 122, 21, c.linha},
      {"beside it", 121, 21, c.moldura},
      {"a corner mark at y1 - 1 - E - T", 101, 397, c.linha},
      {"the title bar", 130, 25, c.titulo},
      {"the system box", 105, 25, c.botao},
      {"its right line", 122, 25, c.linha},
      {"its bar's outline", 106, 31, c.linha},
      {"its bar", 110, 32, c.menu},
      {"the caption, centred", 195, 29, c.texto_titulo},
      {"left of it", 194, 29, c.titulo},
      {"the minimize glyph's point", 387, 34, c.linha},
      {"the separator left of the minimize button", 378, 30, c.linha},
      {"the maximize glyph's base", 403, 33, c.linha},
      {"the line under the title", 200, 42, c.linha},
      {"the menu bar", 110, 50, c.menu},
      {"the first title's text", 112, 43, c.texto_menu},
      {"its mnemonic underlined", 121, 52, c.texto_menu},
      {"past the underline", 122, 52, c.menu},
      {"the line under the menu bar", 200, 61, c.linha},
      {"a button's face", 110, 80, c.botao},
      {"its corner", 104, 62, c.fundo_botoes},
      {"the text area", 300, 300, c.fundo},
      {"plain text", 112, 87, c.texto},
      {"a hotspot", 132, 87, c.salto},
      {"the baseline row is empty", 132, 95, c.fundo},
      {"the underline one row below", 132, 96, c.salto},
      {"its last pixel", 151, 96, c.salto},
      {"trailing spaces are not underlined", 152, 96, c.fundo},
      {"nor plain text", 131, 96, c.fundo},
  };
  for (const auto& p : pixels) EXPECT_EQ(q.pixel(p.x, p.y), p.cor) << p.nome;
}

TEST(DesenhoAjuda, BotaoDeRestaurarECoresDoTitulo) {
  // mx = 420 - 4 - 18 = 398, ty = 24: the up triangle's base row 9 from mx + 5, the restore
  // glyph's last row 13 at mx + 8.
  Ajuda a = ajuda_desenhada();
  Quadro normal = desenhada(a);
  // The two pixels tell the glyphs apart: (403, 33) is ink in the maximize glyph alone, (406, 37)
  // in the restore glyph alone, so both must swap when `maximizada` changes.
  EXPECT_EQ(normal.pixel(403, 33), a.config.cores.linha);
  EXPECT_EQ(normal.pixel(406, 37), a.config.cores.botao);
  a.maximizada = true;
  Quadro max = desenhada(a);
  EXPECT_EQ(max.pixel(403, 33), a.config.cores.botao);
  EXPECT_EQ(max.pixel(406, 37), a.config.cores.linha);

  // The title turns inactive when a dialog, a pop-up or the active history window takes the input,
  // or when the help itself is not active. A drop-down menu belongs to the help window, so it
  // changes nothing.
  const struct {
    const char* nome;
    std::function<void(Ajuda&)> preparar;
    bool ativo;
  } casos[] = {
      {"nothing open", [](Ajuda&) {}, true},
      {"a drop-down menu keeps the active colours",
       [](Ajuda& x) {
         x.aberto = aj::MenuAberto{0, 1};
       },
       true},
      {"the search dialog", [](Ajuda& x) { x.aberto = aj::EstadoBusca{}; }, false},
      {"a pop-up",
       [](Ajuda& x) {
         x.aberto = aj::PopupAberto{1, {150, 100, 250, 150}};
       },
       false},
      {"the active history window",
       [](Ajuda& x) { x.janela_historico.estado = aj::JanelaHistorico::kAtiva; }, false},
      {"an inactive history window",
       [](Ajuda& x) { x.janela_historico.estado = aj::JanelaHistorico::kInativa; }, true},
      {"the help window not active", [](Ajuda& x) { x.ativa = false; }, false},
      {"without janelas, always active",
       [](Ajuda& x) {
         // Removing `janelas` takes away the inactive colours, so the title stays active even with
         // two other reasons for greying it set at once.
         x.config.janelas.reset();
         x.aberto = aj::EstadoBusca{};
         x.ativa = false;
       },
       true},
  };
  for (const auto& c : casos) {
    Ajuda x = ajuda_desenhada();
    c.preparar(x);
    const Quadro q = desenhada(x);
    // Taken from a fresh configuration, because the last case has reset the one in `x` and reading
    // it there would dereference an empty optional.
    const aj::CoresJanelas inativas = janela().janelas->cores;
    EXPECT_EQ(q.pixel(130, 25), c.ativo ? x.config.cores.titulo : inativas.titulo_inativo)
        << c.nome;
    EXPECT_EQ(q.pixel(195, 29),
              c.ativo ? x.config.cores.texto_titulo : inativas.texto_titulo_inativo)
        << c.nome;
  }
}

TEST(DesenhoAjuda, BotoesAcinzentados) {
  // Cells 52 wide from x 104, rows 62 to 86; a label's first ink column is even-summed with row
  // 67, so its right neighbour shows whether it is greyed.
  const struct {
    const char* nome;
    std::function<void(Ajuda&)> preparar;
    int x;  // the pixel right of a label's first column, row 67
    bool cinza;
  } casos[] = {
      {"voltar with an empty back stack", [](Ajuda&) {}, 214, true},
      {"voltar after a jump", [](Ajuda& a) { a.saltar_para(1); }, 214, false},
      {"anterior on a topic without a browse-previous number", [](Ajuda&) {}, 328, true},
      {"anterior with a topic for it", [](Ajuda& a) { a.topico = 1; }, 328, false},
      {"anterior whose number has no topic", [](Ajuda& a) { a.topico = 2; }, 328, true},
      {"seguinte with a topic for it", [](Ajuda&) {}, 380, false},
      {"conteudo always", [](Ajuda&) {}, 110, false},
  };
  for (const auto& c : casos) {
    Ajuda a = ajuda_desenhada();
    c.preparar(a);
    const Quadro q = desenhada(a);
    // This column has an even sum and is inked in both states, which proves that the label is
    // where the test expects it. The next one has an odd sum: 214 + 67 = 281 is inked only when
    // the button is enabled.
    EXPECT_EQ(q.pixel(c.x - 1, 67), a.config.cores.linha) << c.nome;
    EXPECT_EQ(q.pixel(c.x, 67), c.cinza ? a.config.cores.botao : a.config.cores.linha) << c.nome;
  }
}

TEST(DesenhoAjuda, BarraDeRolagemDoTexto) {
  // 60 lines of 10 in 329 visible pixels: the bar from x 401, the lines past its arrows at 102 and
  // 400; the thumb's travel 400 - 102 - 16 = 282 over 271 pixels of scrolling.
  std::vector<hlp::ParagrafoHlp> p(60, paragrafo({texto("ab")}));
  Ajuda a = ajuda_de({topico("Long", p)}, janela());
  const aj::CoresAjuda& c = a.config.cores;
  // The topic is 600 pixels high and 329 show, so the scroll ends at 271. The thumb's offset is
  // rounded down: at 100, 282 x 100 / 271 = 104.
  const struct {
    std::int32_t rolagem;
    int topo_polegar;
  } casos[] = {{0, 102}, {271, 102 + 282}, {100, 102 + 104}};
  for (const auto& caso : casos) {
    a.rolagem = caso.rolagem;
    const Quadro q = desenhada(a);
    EXPECT_EQ(q.pixel(400, 200), c.linha) << "the line left of the bar";
    EXPECT_EQ(q.pixel(401, 90), c.relevo_claro) << "the up arrow's face";
    EXPECT_EQ(q.pixel(408, 102), c.linha) << "the line under it";
    // The thumb is 17 pixels high with a line at both ends. At scroll 0 its top line coincides
    // with the one under the up arrow, 102, and at 271 its bottom line with the one above the down
    // arrow, 400.
    EXPECT_EQ(q.pixel(410, caso.topo_polegar), c.linha) << caso.rolagem;
    EXPECT_EQ(q.pixel(410, caso.topo_polegar + 16), c.linha) << caso.rolagem;
    EXPECT_EQ(q.pixel(410, caso.topo_polegar + 8), c.botao) << caso.rolagem;
  }
  a.rolagem = 0;
  const Quadro q = desenhada(a);
  EXPECT_EQ(q.pixel(112, 87), c.texto) << "the first line at the top";
  a.rolagem = 5;
  const Quadro rolada = desenhada(a);
  EXPECT_EQ(rolada.pixel(112, 87), c.texto) << "line 0's row 5";
  EXPECT_EQ(rolada.pixel(112, 89), c.texto) << "line 0 from 82: its last ink row";
  EXPECT_EQ(rolada.pixel(112, 90), c.fundo) << "the gap between lines 0 and 1";
}

TEST(DesenhoAjuda, MenuHistoricoEPopup) {
  const aj::CoresJanelas cj = janela().janelas->cores;
  Ajuda menu = ajuda_desenhada();
  menu.aberto = aj::MenuAberto{0, 1};
  const Quadro m = desenhada(menu);
  // Title 0 over (104, 43)-(144, 61), its menu (104, 61)-(244, 119), items from 62.
  EXPECT_EQ(m.pixel(106, 45), cj.selecao) << "the title highlighted";
  EXPECT_EQ(m.pixel(112, 43), cj.texto_selecao);
  EXPECT_EQ(m.pixel(104, 100), cj.linha) << "the menu's outline";
  // The menu's right and bottom are exclusive, so column 244 and row 119 are the first outside it
  // and carry the shadow.
  EXPECT_EQ(m.pixel(244, 100), cj.sombra_menu) << "its shadow";
  EXPECT_EQ(m.pixel(200, 119), cj.sombra_menu);
  EXPECT_EQ(m.pixel(200, 90), cj.selecao) << "item 1 highlighted";
  EXPECT_EQ(m.pixel(120, 78), cj.texto_selecao) << "its text at x_texto_menu";
  EXPECT_EQ(m.pixel(120, 62), cj.texto) << "item 0";
  // Two items of 16 from 62 put the separator at 94; it is 8 high, so its line falls at 94 + 4 =
  // 98.
  EXPECT_EQ(m.pixel(200, 98), cj.linha) << "the separator at half its height";
  EXPECT_EQ(m.pixel(200, 97), cj.fundo);

  Ajuda hist = ajuda_desenhada();
  // The history becomes 0, 1, 2, shown newest first. The entry selected on opening is topic 1,
  // "Pop", where the reader was before.
  hist.saltar_para(1);
  hist.saltar_para(2);
  hist.executar_botao(aj::AcaoBotao::historico);  // selects entry 1, the second newest
  hist.tamanho_tela = aj::Par{640, 480};          // divisor 4: (160, 140)-(320, 260)
  const Quadro h = desenhada(hist);
  EXPECT_EQ(h.pixel(160, 140), cj.linha);
  EXPECT_EQ(h.pixel(200, 146), hist.config.cores.titulo) << "active: the active caption";
  // Rows of 14 from 140 + 4 + 18 + 1 = 163: "Lost", then "Pop" selected, then "Contents".
  EXPECT_EQ(h.pixel(166, 165), cj.texto) << "the newest entry";
  EXPECT_EQ(h.pixel(300, 180), cj.selecao);
  EXPECT_EQ(h.pixel(164, 177), cj.foco) << "the dotted outline while active";
  EXPECT_EQ(h.pixel(166, 179), cj.texto_selecao);
  EXPECT_EQ(h.pixel(166, 193), cj.texto);

  Ajuda pop = ajuda_desenhada();
  pop.aberto = aj::PopupAberto{1, {150, 100, 250, 150}};
  const Quadro p = desenhada(pop);
  // The gaps in the pop-up's shadow show the help's own text area, so they are compared with that
  // window's background and not with the pop-up's.
  const std::uint8_t fundo = pop.config.cores.fundo;
  // The shadow inks pixels with an even coordinate sum, in two columns at the right and two rows
  // below, each starting two pixels in. (252, 104) and (154, 152) have even sums too, so a third
  // column or row would show there.
  const struct {
    const char* nome;
    int x, y;
    std::uint8_t cor;
  } pixels[] = {
      {"the border", 150, 100, cj.linha},
      {"inside", 151, 101, cj.fundo},
      {"the text from the margins", 157, 105, cj.texto},
      {"the shadow at the right, even pixels", 250, 102, cj.linha},
      {"odd pixels left alone", 251, 102, fundo},
      {"two columns wide", 251, 103, cj.linha},
      {"not three", 252, 104, fundo},
      {"from two rows down", 250, 101, fundo},
      {"below, from two columns in", 152, 150, cj.linha},
      {"not one", 151, 151, fundo},
      {"two rows deep", 153, 151, cj.linha},
      {"not three", 154, 152, fundo},
  };
  for (const auto& px : pixels) EXPECT_EQ(p.pixel(px.x, px.y), px.cor) << px.nome;
}

TEST(DesenhoAjuda, SemFontesELegendaCortada) {
  Ajuda a = ajuda_desenhada();
  // A menu is left open so that its absence from the picture comes from the missing fonts and not
  // from nothing being open.
  a.aberto = aj::MenuAberto{0, 0};
  const Quadro q = desenhada(a, ListaFontes(3));
  // Columns 124 to 377 are the whole space a caption may use, between the system box and the
  // minimize button's separator.
  for (int x = 124; x < 378; ++x) EXPECT_EQ(q.pixel(x, 29), a.config.cores.titulo) << "no caption";
  EXPECT_EQ(q.pixel(112, 43), a.config.cores.menu) << "no menu titles";
  EXPECT_EQ(q.pixel(104, 100), a.config.cores.fundo) << "no drop-down menu";
  EXPECT_EQ(q.pixel(112, 87), a.config.cores.fundo) << "no topic text";
  EXPECT_EQ(q.pixel(110, 80), a.config.cores.botao) << "the buttons' faces still";

  // A caption wider than the title bar stops before the minimize button's separator (378).
  ConfigAjuda c = janela();
  // Centring a text wider than its space would give a start left of the bar, so both ends are
  // checked: columns 124 and 377 hold ink, while 123, the separator and the minimize button keep
  // their own colours.
  c.titulo = std::string(40, 'W');
  const Quadro longa = desenhada(ajuda_desenhada(c));
  EXPECT_EQ(longa.pixel(377, 29), c.cores.texto_titulo);
  EXPECT_EQ(longa.pixel(378, 29), c.cores.linha);
  EXPECT_EQ(longa.pixel(381, 29), c.cores.botao);
  EXPECT_EQ(longa.pixel(123, 29), c.cores.titulo) << "and starts right of the system box";
  EXPECT_EQ(longa.pixel(124, 29), c.cores.texto_titulo);
}

}  // namespace
