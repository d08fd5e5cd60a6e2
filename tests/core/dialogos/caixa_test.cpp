// Message boxes: the three boxes, the layout (the worked example, the x grid, styles, button rows,
// line counts), keys and presses, the drawing, and golden pictures of a question and of the
// saved-game notice.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dialogos/apoio.hpp"
#include "core/dialogos/caixa.hpp"
#include "core/dialogos/pecas.hpp"
#include "fixture/dourados_png.hpp"
#include "formats/png.hpp"

namespace {

namespace dg = engine::core::dialogos;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;

// The configuration of the worked example.
dg::ConfigDialogos exemplo() {
  // Starting from the shipped configuration and overriding the sizes means the rectangles expected
  // below can be summed from the numbers set here, whatever the data file holds for them.
  dg::ConfigDialogos c = apoio::config_distribuida();
  dg::ConfigCaixaMensagem& m = c.caixa_mensagem;
  // An index into the interface's font list, so the message font is the first one handed to
  // `interface_com`; a null pointer in that place means no message font.
  m.fontes = {0};
  // With a single style listed, index 0 is the only valid one. The saved-game notice carries style
  // 1 and so falls back to this entry whenever it is laid out with this configuration.
  m.estilos = {{.borda = {2, 2, 2, 2}, .margem_titulo = 3, .centro = std::nullopt}};
  m.altura_titulo = 18;
  m.icone_x = 16;
  m.icone_abaixo_titulo = 10;
  m.lado_icone = 32;
  m.texto_x = 60;
  m.margem_direita = 16;
  m.altura_linha = 14;
  m.folga_botoes = 12;
  m.margem_baixo = 10;
  m.botao = {72, 24};
  // Read as button count, row width and the left edge of each slot within the row. The row is
  // centred by its 230: in an interior 376 wide starting at x 130 it begins at 130 + (376 - 230) /
  // 2 = 203, which puts the slots at 203, 283 and 363.
  m.grupos_botoes = {{3, 230, {0, 80, 160}}};
  return c;
}

// Style and icon type are not set here and keep the struct's own defaults; a case that needs
// another style assigns it afterwards.
dg::CaixaMensagem caixa(std::vector<std::string> linhas, std::vector<std::string> botoes,
                        std::uint64_t padrao = 0) {
  return {
      .titulo = "T", .linhas = std::move(linhas), .botoes = std::move(botoes), .padrao = padrao};
}

TEST(CaixaMensagem, AsTresCaixas) {
  const dg::ConfigDialogos c = apoio::config_distribuida();
  // A reference into `c`, which stays const. The edits below go to the copies `q` and `s`, so `m`
  // keeps the shipped texts to compare against.
  const auto& m = c.caixa_mensagem;
  const auto carregar = dg::CaixaMensagem::pergunta_carregar(c);
  EXPECT_EQ(carregar.titulo, m.titulo_load);
  EXPECT_EQ(carregar.linhas, std::vector<std::string>{m.pergunta_load});
  EXPECT_EQ(carregar.botoes, (std::vector<std::string>{m.sim, m.nao, m.cancelar}));
  EXPECT_EQ(carregar.padrao, m.padrao_load);
  EXPECT_EQ(carregar.estilo, 0u);
  EXPECT_EQ(carregar.tipo_icone, dg::IconeCaixa::Pergunta);
  // The quit title is optional, so this dereference relies on the shipped file having one. Without
  // it the box takes `titulo_load`, which config_test.cpp checks.
  EXPECT_EQ(dg::CaixaMensagem::pergunta_sair(c).titulo, *m.titulo_quit);

  // A line feed inside the question is no line break.
  dg::ConfigDialogos q = c;
  q.caixa_mensagem.pergunta_load = "a\nb";
  EXPECT_EQ(dg::CaixaMensagem::pergunta_carregar(q).linhas.size(), 1u);

  struct Caso {
    const char* salvo;
    const char* caminho;
    std::vector<std::string> linhas;
  };
  // The notice breaks at "\n" alone: a "\r" stays in its line, two feeds in a row leave an empty
  // line between, and a final feed leaves an empty last line. Empty text still gives one line, and
  // each "%s" receives the path.
  const Caso casos[] = {
      {"Saved as\n%s",
       "C:\\Kelvo\\BRESKO\\QUICK1.MYK",
       {"Saved as", "C:\\Kelvo\\BRESKO\\QUICK1.MYK"}},
      {"%s and %s", "p", {"p and p"}},
      {"Saved.", "p", {"Saved."}},
      {"Saved %s\n", "p", {"Saved p", ""}},
      {"a\n\nb\r", "p", {"a", "", "b\r"}},
      {"", "p", {""}},
      // Filled in one pass: a path that holds "%s" is not expanded again.
      {"[%s]", "x%sy", {"[x%sy]"}},
  };
  for (const Caso& k : casos) {
    dg::ConfigDialogos s = c;
    s.caixa_mensagem.salvo = k.salvo;
    const auto b = dg::CaixaMensagem::salvo(s, k.caminho);
    EXPECT_EQ(b.linhas, k.linhas) << k.salvo;
    EXPECT_EQ(b.titulo, m.titulo_mensagem);
    EXPECT_EQ(b.botoes, std::vector<std::string>{m.ok});
    EXPECT_EQ(b.padrao, 0u);
    EXPECT_EQ(b.estilo, 1u);
    EXPECT_EQ(b.tipo_icone, dg::IconeCaixa::Informacao);
  }
}

TEST(CaixaMensagem, ExemploDaDisposicao) {
  const dg::ConfigDialogos c = exemplo();
  const auto fonte = apoio::fonte_fixa(10, 12);
  const auto itf = apoio::interface_com({fonte}, 8);
  const auto b = caixa({std::string(30, 'a')}, {"&Yes", "&No", "Cancel"});
  const dg::LayoutCaixa l = b.dispor(c.caixa_mensagem, fonte.get(), itf);
  // The width is border 2 + texto_x 60 + 30 glyphs of 10 + margem_direita 16 + border 2 = 380. The
  // left edge comes out at 131 before the grid of 8 pulls it to 128, the nearest multiple.
  EXPECT_EQ(l.caixa, (Retangulo{128, 146, 508, 259}));
  // The interior's 109 rows add up from the top: title margin 3, bar 18, gap 10, icon 32, gap 12,
  // button 24 and bottom margin 10.
  EXPECT_EQ(l.interior, (Retangulo{130, 148, 506, 257}));
  EXPECT_EQ(l.barra_titulo, (Retangulo{133, 151, 503, 169}));
  // The icon hangs from the bar's lower edge, 169 + 10 = 179, and sits icone_x 16 inside the
  // interior, 130 + 16 = 146.
  EXPECT_EQ(l.pos_icone, (dg::Ponto{146, 179}));
  // One line of 14 is shorter than the icon's 32, so it starts (32 - 14) / 2 = 9 below the icon's
  // top, at 188.
  EXPECT_EQ(l.pos_texto, (dg::Ponto{190, 188}));
  // The row starts folga_botoes below the taller of icon and text, here 179 + 32 + 12 = 223.
  EXPECT_EQ(
      l.retangulos_botoes,
      (std::vector<Retangulo>{{203, 223, 275, 247}, {283, 223, 355, 247}, {363, 223, 435, 247}}));
  EXPECT_TRUE(l.borda_grossa);
}

TEST(CaixaMensagem, DisposicaoEmCasos) {
  const auto fonte = apoio::fonte_fixa(10, 12);
  struct Caso {
    const char* nome;
    std::function<void(dg::ConfigDialogos&, dg::CaixaMensagem&)> mudar;
    bool com_fonte;
    std::int16_t passo;
    std::function<void(const dg::LayoutCaixa&)> conferir;
  };
  // The unchanged example, kept so that cases can state their result as a difference from it.
  // `base` and `fonte` are captured by reference in some of the checks below, so both must outlive
  // the table.
  const dg::LayoutCaixa base =
      caixa({std::string(30, 'a')}, {"&Yes", "&No", "Cancel"})
          .dispor(exemplo().caixa_mensagem, fonte.get(), apoio::interface_com({fonte}, 8));
  // Each case edits a fresh example and then checks the layout it gives. The snapping cases use no
  // font, so 71 bytes count 568 pixels, and changing the right margin moves the centred box. An x
  // of 36 lies halfway between 32 and 40 and goes up; 33 goes down.
  const Caso casos[] = {
      {"no group for three buttons: one centred slot as wide as a button",
       [](dg::ConfigDialogos& c, dg::CaixaMensagem&) { c.caixa_mensagem.grupos_botoes.clear(); },
       true, 8,
       [](const dg::LayoutCaixa& l) {
         ASSERT_EQ(l.retangulos_botoes.size(), 1u);
         const auto& r = l.retangulos_botoes[0];
         EXPECT_EQ(r.x1 - r.x0, 72);
         // The same gap on both sides means centred: (376 - 72) / 2 = 152 each.
         EXPECT_EQ((r.x0 - l.interior.x0) - (l.interior.x1 - r.x1), 0);
       }},
      {"a computed x of 33 snaps to 32",
       [](dg::ConfigDialogos& c, dg::CaixaMensagem& b) {
         c.caixa_mensagem.estilos.clear();
         c.caixa_mensagem.texto_x = 0;
         c.caixa_mensagem.margem_direita = 6;
         c.caixa_mensagem.grupos_botoes.clear();
         b.linhas = {std::string(71, 'x')};
       },
       false, 8, [](const dg::LayoutCaixa& l) { EXPECT_EQ(l.caixa.x0, 32); }},
      {"a computed x of 36 snaps to 40",
       [](dg::ConfigDialogos& c, dg::CaixaMensagem& b) {
         c.caixa_mensagem.estilos.clear();
         c.caixa_mensagem.texto_x = 0;
         c.caixa_mensagem.margem_direita = 0;
         c.caixa_mensagem.grupos_botoes.clear();
         b.linhas = {std::string(71, 'x')};
       },
       false, 8, [](const dg::LayoutCaixa& l) { EXPECT_EQ(l.caixa.x0, 40); }},
      {"no grid below 2", [](dg::ConfigDialogos& c, dg::CaixaMensagem&) { (void)c; }, true, 1,
       [](const dg::LayoutCaixa& l) { EXPECT_EQ(l.caixa.x0, 131); }},
      {"a style index past the list takes the first style",
       [](dg::ConfigDialogos&, dg::CaixaMensagem& b) { b.estilo = 1; }, true, 8,
       [&](const dg::LayoutCaixa& l) { EXPECT_EQ(l, base); }},
      {"no styles: a border of 1 and no title margin",
       [](dg::ConfigDialogos& c, dg::CaixaMensagem&) { c.caixa_mensagem.estilos.clear(); }, true, 8,
       [](const dg::LayoutCaixa& l) {
         EXPECT_EQ(l.interior.x0 - l.caixa.x0, 1);
         EXPECT_EQ(l.caixa.y1 - l.interior.y1, 1);
         EXPECT_EQ(l.barra_titulo.x0, l.interior.x0);
         EXPECT_EQ(l.barra_titulo.y1 - l.interior.y0, 18);
         EXPECT_FALSE(l.borda_grossa);
       }},
      {"no font: 8 pixels a byte, the & counted",
       [](dg::ConfigDialogos&, dg::CaixaMensagem& b) { b.linhas = {std::string(39, 'a') + "&"}; },
       false, 1,
       [&](const dg::LayoutCaixa& l) { EXPECT_EQ(l.caixa.x1 - l.caixa.x0, 2 + 320 + 76 + 2); }},
      {"a text shorter than the icon is centred against it",
       [](dg::ConfigDialogos&, dg::CaixaMensagem&) {}, true, 8,
       [](const dg::LayoutCaixa& l) { EXPECT_EQ(l.pos_texto.y - l.pos_icone.y, 9); }},
      {"a taller text pushes the buttons down",
       [](dg::ConfigDialogos&, dg::CaixaMensagem& b) {
         b.linhas = {"a", "b", "c", "d"};
       },
       true, 8,
       [&](const dg::LayoutCaixa& l) {
         EXPECT_EQ(l.pos_texto.y, l.pos_icone.y);
         EXPECT_EQ(l.retangulos_botoes[0].y0 - l.pos_texto.y, 4 * 14 + 12);
         // Four lines take 56 instead of the icon's 32, so the box grows by the 24 they add and by
         // nothing else.
         EXPECT_EQ(l.caixa.y1 - l.caixa.y0, (base.caixa.y1 - base.caixa.y0) + 4 * 14 - 32);
       }},
      {"no lines count as one", [](dg::ConfigDialogos&, dg::CaixaMensagem& b) { b.linhas.clear(); },
       true, 8,
       [&](const dg::LayoutCaixa& l) {
         EXPECT_EQ(l.caixa.y1 - l.caixa.y0, base.caixa.y1 - base.caixa.y0);
       }},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    dg::ConfigDialogos c = exemplo();
    dg::CaixaMensagem b = caixa({std::string(30, 'a')}, {"&Yes", "&No", "Cancel"});
    k.mudar(c, b);
    const auto itf = apoio::interface_com({fonte}, k.passo);
    k.conferir(b.dispor(c.caixa_mensagem, k.com_fonte ? fonte.get() : nullptr, itf));
  }

  // A notice ending in a line feed is one line taller.
  dg::ConfigDialogos s = exemplo();
  s.caixa_mensagem.salvo = "Saved %s";
  const auto itf = apoio::interface_com({fonte}, 8);
  const auto um =
      dg::CaixaMensagem::salvo(s, std::string(20, 'p')).dispor(s.caixa_mensagem, fonte.get(), itf);
  s.caixa_mensagem.salvo = "Saved %s\n";
  const auto dois =
      dg::CaixaMensagem::salvo(s, std::string(20, 'p')).dispor(s.caixa_mensagem, fonte.get(), itf);
  // One line and two lines both stay below the icon's side here; three would not.
  s.caixa_mensagem.salvo = "Saved %s\n\n";
  const auto tres =
      dg::CaixaMensagem::salvo(s, std::string(20, 'p')).dispor(s.caixa_mensagem, fonte.get(), itf);
  // Two lines take 28, still under the icon's 32, so the height does not change.
  EXPECT_EQ(dois.caixa.y1 - dois.caixa.y0, um.caixa.y1 - um.caixa.y0);
  // Two feeds after the path make three lines, 42 high, which is 10 more than the icon.
  EXPECT_EQ(tres.caixa.y1 - tres.caixa.y0, (um.caixa.y1 - um.caixa.y0) + 3 * 14 - 32);
}

TEST(CaixaMensagem, TeclasEmTabela) {
  struct Caso {
    std::vector<std::string> botoes;
    std::uint64_t padrao;
    const char* tecla;
    std::optional<std::uint64_t> resposta;
  };
  const std::vector<std::string> tres{"&Yes", "&No", "Cancel"};
  // Return and Keypad Enter give back `padrao` without checking it against the buttons, hence the
  // 7. Escape answers with the last button, or nothing when there is none. A mnemonic is the
  // character after the "&": a trailing "&" names none, and in "b&&c" it is "&" itself.
  const Caso casos[] = {
      {tres, 0, "Return", 0},
      {tres, 7, "Return", 7},  // whatever it holds
      {tres, 7, "Keypad Enter", 7},
      {tres, 0, "Escape", 2},
      {{}, 0, "Escape", std::nullopt},
      {{}, 3, "Return", 3},
      {tres, 0, "y", 0},
      {tres, 0, "Y", 0},
      {tres, 0, "N", 1},
      {tres, 0, "c", std::nullopt},  // no "&"
      {tres, 0, "Tab", std::nullopt},
      {tres, 0, "Up", std::nullopt},
      {tres, 0, "Yes", std::nullopt},
      {{"a&", "b&&c", "&x"}, 0, "&", 1},
      {{"a&", "&x"}, 0, "a", std::nullopt},
      {{"&\xc3\xa9t\xc3\xa9"}, 0, "\xc3\xa9", 0},
      {{"&\xc3\xa9t\xc3\xa9"}, 0, "\xc3\x89", std::nullopt},  // only ASCII letters fold
      {{"&Yes", "&yes"}, 0, "y", 0},                          // the first wins
  };
  for (const Caso& k : casos)
    EXPECT_EQ(caixa({"l"}, k.botoes, k.padrao).tecla(k.tecla), k.resposta) << k.tecla;
}

TEST(CaixaMensagem, CliqueNasFendasDosBotoes) {
  dg::ConfigDialogos c = exemplo();
  const auto itf = apoio::interface_com({apoio::fonte_fixa(10, 12)}, 8);
  const auto b = caixa({std::string(30, 'a')}, {"&Yes", "&No", "Cancel"});
  struct Caso {
    int x, y;
    std::optional<std::uint64_t> resposta;
  };
  // Slots include their left and top edges but not the right and bottom ones: 274 and 246 still
  // hit the first button (203 to 275, 223 to 247), while x 275 and y 247 miss it.
  const Caso casos[] = {
      {203, 223, 0}, {274, 246, 0}, {275, 230, std::nullopt}, {230, 247, std::nullopt},
      {283, 223, 1}, {434, 246, 2}, {202, 230, std::nullopt}, {300, 200, std::nullopt}};
  for (const Caso& k : casos)
    EXPECT_EQ(b.clique(itf, c, k.x, k.y), k.resposta) << k.x << "," << k.y;
  // Without a group for three, only the first slot answers.
  c.caixa_mensagem.grupos_botoes.clear();
  // `clique` receives no layout, so the same font and interface are used here to find where the
  // remaining slot lies.
  const auto l = b.dispor(c.caixa_mensagem, &*itf.fontes[0], itf);
  const auto& r = l.retangulos_botoes.at(0);
  EXPECT_EQ(b.clique(itf, c, r.x0, r.y0), 0u);
  EXPECT_EQ(b.clique(itf, c, r.x1, r.y0), std::nullopt);
}

TEST(CaixaMensagem, DesenhoPelosPassos) {
  dg::ConfigDialogos c = exemplo();
  // Title, message and captions share the one font here, and the colours below differ from one
  // another and from the 9 the picture starts with, so a pixel's value tells what painted it.
  c.fontes_titulo = {0};
  c.cores.moldura = 3;
  c.cores.fundo = 15;
  c.cores.linha = 0;
  c.cores.icone = 4;
  c.cores.claro = 14;
  c.cores.texto = 1;
  const auto fonte = apoio::fonte_fixa(10, 12);
  const auto itf = apoio::interface_com({fonte}, 8);
  auto b = caixa({std::string(30, 'a')}, {"&Yes", "&No", "Cancel"}, 1);
  Quadro q = Quadro::novo(640, 442, 9);
  b.desenhar(q, itf, c);
  // Outline, the thick border's band, the interior.
  EXPECT_EQ(q.pixel(128, 146), 0);
  EXPECT_EQ(q.pixel(507, 258), 0);
  // The right edge of the box is exclusive: 508 keeps the background's 9.
  EXPECT_EQ(q.pixel(508, 258), 9);
  EXPECT_EQ(q.pixel(129, 200), 3);
  EXPECT_EQ(q.pixel(131, 200), 15);
  // The disc: its rim, its inside, its corner untouched.
  EXPECT_EQ(q.pixel(146, 179 + 16), 0);
  EXPECT_EQ(q.pixel(146 + 4, 179 + 16), 4);
  EXPECT_EQ(q.pixel(146, 179), 15);
  // The "?" doubled: the solid glyph of 10 x 12 covers (146 + 6, 179 + 4) on.
  EXPECT_EQ(q.pixel(146 + 6, 179 + 4), 14);
  EXPECT_EQ(q.pixel(146 + 25, 179 + 27), 14);
  EXPECT_EQ(q.pixel(146 + 26, 179 + 16), 4);
  // The line in `texto`, solid glyphs.
  EXPECT_EQ(q.pixel(190, 188), 1);
  // The last text pixel: 30 glyphs of 10 from x 190 end at 489, and 12 rows from y 188 end at 199.
  EXPECT_EQ(q.pixel(489, 199), 1);
  // The default button (1) has its second ring, the others a face there; corners kept.
  EXPECT_EQ(q.pixel(284, 224), 0);
  EXPECT_NE(q.pixel(204, 224), 0);
  // The outline skips the button's corner pixel, so the box's `fundo` shows there, and starts one
  // pixel further in.
  EXPECT_EQ(q.pixel(203, 223), 15);
  EXPECT_EQ(q.pixel(204, 223), 0);

  // A border of 1 leaves the band in `fundo`.
  c.caixa_mensagem.estilos = {{.borda = {1, 2, 2, 2}, .margem_titulo = 3, .centro = std::nullopt}};
  Quadro fina = Quadro::novo(640, 442, 9);
  b.desenhar(fina, itf, c);
  const auto l = b.dispor(c.caixa_mensagem, fonte.get(), itf);
  EXPECT_EQ(fina.pixel(l.caixa.x1 - 2, 200), 15);

  // Without a message font: no glyph, no lines, no captions; disc, bar and frames stay.
  auto sem = apoio::interface_com({nullptr, fonte}, 8);
  c.fontes_titulo = {1};
  c.caixa_mensagem.estilos = {{.borda = {2, 2, 2, 2}, .margem_titulo = 3, .centro = std::nullopt}};
  Quadro s = Quadro::novo(640, 442, 9);
  b.desenhar(s, sem, c);
  const auto ls = b.dispor(c.caixa_mensagem, nullptr, sem);
  int tinta = 0;
  // Counts pixels in the `texto` colour over one line height, from the text's start to the
  // interior's right edge; a single glyph would leave some.
  for (int y = ls.pos_texto.y; y < ls.pos_texto.y + 14; ++y)
    for (int x = ls.pos_texto.x; x < ls.interior.x1; ++x) tinta += s.pixel(x, y) == 1;
  EXPECT_EQ(tinta, 0);
  // The centre of the disc reads `icone`, as no "?" was drawn over it.
  EXPECT_EQ(s.pixel(ls.pos_icone.x + 16, ls.pos_icone.y + 16), 4);
  EXPECT_EQ(s.pixel(ls.barra_titulo.x0, ls.barra_titulo.y1), 0);  // the line under the bar
  const auto& r = ls.retangulos_botoes[0];
  EXPECT_EQ(s.pixel(r.x0 + 1, r.y0), 0);

  // A clip is honoured by the disc as by the rest.
  Quadro recortado = Quadro::novo(640, 442, 9);
  // The clip ends at x 150, inside the disc, which spans 146 to 177. At x 160 neither disc nor box
  // fill may appear, so the background's 9 remains.
  recortado.recorte = Retangulo{0, 0, 150, 442};
  b.desenhar(recortado, itf, c);
  EXPECT_EQ(recortado.pixel(160, 195), 9);
}

struct Dourado {
  apoio::Tela tela;
  dg::ConfigDialogos config;
  Dourado() {
    auto c = dg::carregar_config(tela.hub());
    // gtest's fatal assertions cannot be used in a constructor, so a failed load is thrown and the
    // test that builds the fixture fails with the loader's message.
    if (!c) throw std::runtime_error(c.error());
    config = std::move(*c);
  }
  std::optional<std::string> comparar(const dg::CaixaMensagem& b, std::string_view nome) const {
    // The picture starts in the interface's own background colour, so the area around the box is
    // part of the comparison too.
    Quadro q = Quadro::novo(640, 442, tela.itf.moldura.fundo);
    b.desenhar(q, tela.itf, config);
    return fixture::diferenca_do_dourado(engine::formats::png::rgb_do_quadro(q, tela.paleta), nome);
  }
};

TEST(CaixaMensagem, DouradoDoAvisoDeJogoSalvo) {
  const Dourado d;
  const auto falta = d.comparar(dg::CaixaMensagem::salvo(d.config, "C:\\Kelvo\\BRESKO\\QUICK1.MYK"),
                                "caixa_salvo");
  // An empty result means the pictures match. gtest evaluates the streamed message only on
  // failure, so `falta` is dereferenced only when it holds a text.
  EXPECT_FALSE(falta) << *falta;
}

TEST(CaixaMensagem, DouradoDaPerguntaAntesDeCarregar) {
  const Dourado d;
  const auto falta = d.comparar(dg::CaixaMensagem::pergunta_carregar(d.config), "caixa_pergunta");
  EXPECT_FALSE(falta) << *falta;
}

}  // namespace
