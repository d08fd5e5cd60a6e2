// Where the help window's parts lie: menu-bar titles and rows, drop-down menus, button rows, the
// text area with and without its scroll bar, scrolling, and which points belong to the help.

#include <gtest/gtest.h>

#include <functional>

#include "core/ajuda/ajuda_de_teste.hpp"

namespace {

using namespace teste_ajuda;

// The shipped configuration on the screen rectangle (100, 20)-(420, 420): frame 4, title 18,
// menu rows 18, buttons 24 high and 52 wide, text margin 8, scroll bar 16.
ConfigAjuda geometria() {
  // Hands out a fresh copy on every call, so each case below can change its own configuration
  // without touching the next one's.
  ConfigAjuda c = config_de_teste();
  // The parts stack down from the top edge: 20 + 4 + 18 + 1 puts the menu bar at 43, its row of 18
  // ends at 61, and the buttons start one pixel later at 62. The inner area runs from 104 to 416.
  c.externo = {100, 20, 420, 420};
  return c;
}

// Writes each title as "x0,y0,x1,y1 rROW +OFFSET; " and then the bar, so one string compares
// positions, row numbers and text offsets together. Without titles only the bar part remains.
std::string titulos(const Ajuda& a) {
  std::string s;
  for (const auto& t : a.titulos_do_menu()) {
    const Retangulo& r = t.retangulo;
    s +=
        fmt::format("{},{},{},{} r{} +{}; ", r.x0, r.y0, r.x1, r.y1, t.linha, t.deslocamento_texto);
  }
  // The bar is asked for separately from the titles: it spans the whole inner width, and its
  // height must grow with the rows the titles take.
  const Retangulo b = a.retangulo_barra_menu();
  return s + fmt::format("bar {},{},{},{}", b.x0, b.y0, b.x1, b.y1);
}

TEST(GeometriaAjuda, TitulosEBarraDoMenu) {
  const struct {
    const char* nome;
    // Changes the case's own copy of the configuration before the help is built from it; an empty
    // lambda keeps the shipped values.
    std::function<void(ConfigAjuda&)> mudar;
    const char* esperado;
  } casos[] = {
      {"the shipped titles on one row, widths and text offsets from their highlights",
       [](ConfigAjuda&) {},
       "104,43,144,61 r0 +8; 144,43,184,61 r0 +8; 184,43,268,61 r0 +8; 268,43,312,61 r0 +8; "
       "bar 104,43,416,61"},
      {"a title that does not fit starts the next row, one row and a line taller",
       [](ConfigAjuda& c) {
         // The inner area is now 4 to 196. The fourth title is 44 wide and would run from 168 to
         // 212, so it restarts at x 4 and y 42, one line below the first row's end at 41. The bar
         // is then 18 + 1 + 18 = 37 high.
         c.externo = {0, 0, 200, 400};
       },
       "4,23,44,41 r0 +8; 44,23,84,41 r0 +8; 84,23,168,41 r0 +8; 4,42,48,60 r1 +8; "
       "bar 4,23,196,60"},
      {"without janelas: the next title's x gives the width, the last 8 a byte plus 8",
       [](ConfigAjuda& c) {
         c.externo = {0, 0, 200, 400};
         c.janelas.reset();
         // The first title is 500 - 0 = 500 wide and the second 520 - 500 = 20; the last has one
         // byte, so 8 + 8 = 16. The first is wider than the bar but stays whole on row 0, since a
         // row takes at least one title, and the second moves to row 1.
         c.menu = {{"&A", 0}, {"&B", 500}, {"C", 520}};
       },
       "4,23,504,41 r0 +8; 4,42,24,60 r1 +8; 24,42,40,60 r1 +8; bar 4,23,196,60"},
      {"the last title without a menus entry", [](ConfigAjuda& c) { c.janelas->menus.pop_back(); },
       "104,43,144,61 r0 +8; 144,43,184,61 r0 +8; 184,43,268,61 r0 +8; 268,43,316,61 r0 +8; "
       "bar 104,43,416,61"},
      {"no titles: one row", [](ConfigAjuda& c) { c.menu.clear(); }, "bar 104,43,416,61"},
  };
  for (const auto& c : casos) {
    ConfigAjuda config = geometria();
    c.mudar(config);
    EXPECT_EQ(titulos(ajuda_de({}, config)), c.esperado) << c.nome;
  }
}

// A button row takes altura_botoes + 1 = 25 pixels from y 62, so the text starts at 62 + 25 x
// rows: 87 for one row, 137 for three. A window 120 wide leaves 112 inside its frame, room for two
// buttons of 52.
TEST(GeometriaAjuda, LinhasDeBotoesETopoDoTexto) {
  const struct {
    const char* nome;
    std::size_t botoes;
    aj::Quarteto externo;
    std::int16_t largura_botao;
    std::int64_t linhas;
    std::int64_t topo;
  } casos[] = {
      {"no buttons: one row of altura_botoes + 1 still", 0, {100, 20, 420, 420}, 52, 1, 87},
      {"five buttons, two a row: three rows", 5, {100, 20, 220, 420}, 52, 3, 137},
      {"a button width below 2 counts as 1", 5, {100, 20, 220, 420}, 0, 1, 87},
      {"the text never starts below the frame's inner bottom", 0, {100, 20, 420, 80}, 52, 1, 76},
  };
  for (const auto& c : casos) {
    ConfigAjuda config = geometria();
    // The menu bar keeps its one row even without titles, so the button rows still start at 62.
    config.menu.clear();
    config.botoes.assign(c.botoes, {"&X", aj::AcaoBotao::conteudo});
    config.externo = c.externo;
    config.largura_botao = c.largura_botao;
    const Ajuda a = ajuda_de({}, config);
    EXPECT_EQ(a.linhas_de_botoes(), c.linhas) << c.nome;
    EXPECT_EQ(a.topo_texto(), c.topo) << c.nome;
    // The visible height is what lies between the text top and the frame's inner bottom: 420 - 4 -
    // 87 = 329 with one row. In the window that ends at 80 the top is held at 76, which leaves 0
    // and not a negative height.
    EXPECT_EQ(a.altura_visivel(), c.externo[3] - 4 - c.topo) << c.nome;
  }
  // The last of five buttons two a row: row 2, column 0.
  ConfigAjuda config = geometria();
  config.menu.clear();
  config.externo = {100, 20, 220, 420};
  config.botoes.assign(5, {"&X", aj::AcaoBotao::conteudo});
  // Row 2 starts at 62 + 2 x 25 = 112. The cell is 25 high, one more than the button.
  EXPECT_EQ(ajuda_de({}, config).celula_botao(4), (Retangulo{104, 112, 156, 137}));
  // Button 1 is in row 0, column 1, so it starts at 104 + 52 = 156, exactly where button 0 ends.
  EXPECT_EQ(ajuda_de({}, config).celula_botao(1), (Retangulo{156, 62, 208, 87}));
}

TEST(GeometriaAjuda, MenuSuspenso) {
  const Ajuda a = ajuda_de({}, geometria());
  const auto arquivo = a.menu_suspenso(0);
  ASSERT_TRUE(arquivo);
  // Items from one pixel below the title, a separator 8 high; the menu one pixel past the last.
  EXPECT_EQ(
      arquivo->itens,
      (std::vector<Retangulo>{
          {105, 62, 243, 78}, {105, 78, 243, 94}, {105, 94, 243, 102}, {105, 102, 243, 118}}));
  // The menu hangs from the title's bottom left corner (104, 61) and keeps a border of one pixel
  // around its items: 1 + 16 + 16 + 8 + 16 + 1 = 58 high.
  EXPECT_EQ(arquivo->menu, (Retangulo{104, 61, 244, 119}));

  const struct {
    const char* nome;
    std::vector<aj::ItemMenu> itens;
    std::int16_t altura;
  } alturas[] = {
      {"\"-\" and one item: altura_separador + altura_item_menu + 2", {{"-"}, {"&X"}}, 8 + 16 + 2},
      {"no items: 2", {}, 2},
  };
  for (const auto& c : alturas) {
    ConfigAjuda config = geometria();
    // Only the height is compared, because new items may also change the menu's width. The 2 in
    // each expected value is the border above and below, which stays when there are no items.
    config.janelas->menus[1].itens = c.itens;
    const auto m = ajuda_de({}, config).menu_suspenso(1);
    ASSERT_TRUE(m) << c.nome;
    EXPECT_EQ(m->menu.y1 - m->menu.y0, c.altura) << c.nome;
  }

  ConfigAjuda tres_menus = geometria();
  // A drop-down needs both a title and a menus entry at the same index, and the two lists can
  // differ in length. Index 3 is tried with each list cut short in turn, and must give no menu.
  tres_menus.janelas->menus.pop_back();
  EXPECT_FALSE(ajuda_de({}, tres_menus).menu_suspenso(3)) << "a title without a menus entry";
  ConfigAjuda sem_titulo = geometria();
  sem_titulo.menu.pop_back();
  EXPECT_FALSE(ajuda_de({}, sem_titulo).menu_suspenso(3)) << "a menus entry without a title";
  ConfigAjuda sem_janelas = geometria();
  sem_janelas.janelas.reset();
  EXPECT_FALSE(ajuda_de({}, sem_janelas).menu_suspenso(0));
}

// 32 short paragraphs and one of 29 characters in two words (290 pixels): the text area is 296
// wide, 280 beside the scroll bar.
hlp::TopicoHlp topico_de_33_linhas() {
  // The long paragraph has 20 + 1 + 8 characters. Its 290 pixels fit in 296, but beside the scroll
  // bar its second word wraps, so the line count shows which width was used.
  std::vector<hlp::ParagrafoHlp> p(32, paragrafo({texto("ab")}));
  p.push_back(paragrafo({texto("aaaaaaaaaaaaaaaaaaaa bbbbbbbb")}));
  return topico("Long", p);
}

TEST(GeometriaAjuda, BarraDeRolagemERolar) {
  const ListaFontes fontes = fontes_de_teste();
  // The text top is 87; a bottom of 421 leaves 330 visible, exactly the text's height.
  ConfigAjuda exata = geometria();
  // 421 - 4 - 87 = 330 and 33 lines of 10 are 330 high. Text exactly as high as its area must not
  // bring up the bar.
  exata.externo[3] = 421;
  const Ajuda cabe = ajuda_de({topico_de_33_linhas()}, exata);
  const auto sem_barra = cabe.linhas_do_topico(fontes);
  EXPECT_FALSE(sem_barra.com_barra);
  EXPECT_EQ(sem_barra.linhas.size(), 33U);
  EXPECT_EQ(aj::altura_do_texto(sem_barra.linhas), 330);

  // One pixel less: the bar, and the long paragraph wrapped to the narrower width.
  Ajuda a = ajuda_de({topico_de_33_linhas()}, geometria());
  // Now 329 pixels are visible for 330 of text. The bar takes 16 from the width, the last
  // paragraph wraps, and the text grows to 340, so the scroll limit has to come from the second
  // layout.
  const auto com_barra = a.linhas_do_topico(fontes);
  EXPECT_TRUE(com_barra.com_barra);
  EXPECT_EQ(com_barra.linhas.size(), 34U);
  EXPECT_EQ(a.rolagem_maxima(com_barra.linhas), 340 - 329);
  EXPECT_EQ(a.retangulo_barra_rolagem(), (Retangulo{401, 87, 416, 416}));

  // The steps run in order on the same help, each from where the one before stopped: 0 + 1000 is
  // held at 11, then 11 - 5 = 6. The last amounts do not suit a 32-bit position, so the limit must
  // be applied before the result is narrowed.
  const struct {
    std::int64_t n;
    std::int32_t rolagem;
  } passos[] = {{1000, 11}, {-5, 6}, {-1000, 0}, {1073741823, 11}, {-(std::int64_t{1} << 62), 0}};
  for (const auto& p : passos) {
    a.rolar(fontes, p.n);
    EXPECT_EQ(a.rolagem, p.rolagem) << p.n;
  }
  Ajuda curto = ajuda_de({topico("Short", {paragrafo({texto("ab")})})}, geometria());
  curto.rolar(fontes, 50);
  EXPECT_EQ(curto.rolagem, 0) << "text that fits does not scroll";
}

// contem_ponto also counts the main window, while parte_no_ponto counts just what lies over or
// beside it. A point on the bare window therefore gives true and false.
TEST(GeometriaAjuda, PontosDaAjuda) {
  const auto com = [](std::function<void(Ajuda&)> f) {
    Ajuda a = ajuda_de({topico("T", {})}, geometria());
    f(a);
    return a;
  };
  const auto historico_aberto = [](Ajuda& a) {
    // An inactive history window is still open, so it can be hit.
    a.janela_historico.estado = aj::JanelaHistorico::kInativa;
  };
  const auto na_tela = [historico_aberto](Ajuda& a) {
    historico_aberto(a);
    // With a known screen size the history window is placed by divisor_tela: 640 / 4 = 160 to 320,
    // with its right edge outside. Without one, the configured rectangle applies, and its right
    // edge is inside.
    a.tamanho_tela = aj::Par{640, 480};
  };
  const struct {
    const char* nome;
    std::function<void(Ajuda&)> preparar;
    std::int32_t x;
    std::int32_t y;
    bool contem;
    bool parte;
  } casos[] = {
      {"the window's last column", [](Ajuda&) {}, 419, 100, true, false},
      {"x = the window's right edge is outside", [](Ajuda&) {}, 420, 100, false, false},
      {"y = its bottom edge is outside", [](Ajuda&) {}, 200, 420, false, false},
      {"the history window's configured right edge is inside", historico_aberto, 80, 100, true,
       true},
      {"one past it", historico_aberto, 81, 100, false, false},
      {"a closed history window is never hit", [](Ajuda&) {}, 80, 100, false, false},
      {"divisor_tela 4 on 640: the left edge at 160", na_tela, 160, 140, true, true},
      {"the right edge at 320", na_tela, 319, 259, true, true},
      {"past the right edge", na_tela, 320, 200, true, false},
      {"above it", na_tela, 200, 139, true, false},
      {"a saved WIN.INI position wins over divisor_tela",
       [na_tela](Ajuda& a) {
         na_tela(a);
         // The last two numbers are a width and a height: the window runs from x 10 to 10 + 50 =
         // 60, so x 60 in the next case is already outside.
         a.posicao_salva = aj::Quarteto{10, 30, 50, 100};
       },
       10, 50, true, true},
      {"the saved position's right edge",
       [na_tela](Ajuda& a) {
         na_tela(a);
         a.posicao_salva = aj::Quarteto{10, 30, 50, 100};
       },
       60, 50, false, false},
      {"topo_do_visor_na_tela is taken off a saved top",
       [na_tela](Ajuda& a) {
         na_tela(a);
         a.posicao_salva = aj::Quarteto{10, 30, 50, 100};
         a.config.janelas->historico.topo_do_visor_na_tela = 10;
       },
       10, 40, true, true},
      {"an open drop-down menu",
       [](Ajuda& a) {
         // Menu 0 with no item chosen covers (104, 61) to (244, 119), right and bottom edges
         // excluded, which makes (243, 118) its last pixel.
         a.aberto = aj::MenuAberto{0, std::nullopt};
       },
       243, 118, true, true},
      {"the search dialog's inclusive corner", [](Ajuda& a) { a.aberto = aj::EstadoBusca{}; }, 411,
       350, true, true},
      {"one past it", [](Ajuda& a) { a.aberto = aj::EstadoBusca{}; }, 412, 350, true, false},
      {"a pop-up outside the window",
       [](Ajuda& a) {
         // The main window ends at x 420, so this point belongs to the help just because of the
         // pop-up.
         a.aberto = aj::PopupAberto{0, {500, 10, 600, 50}};
       },
       599, 49, true, true},
      {"without janelas only the main window counts",
       [](Ajuda& a) {
         a.aberto = aj::PopupAberto{0, {500, 10, 600, 50}};
         a.janela_historico.estado = aj::JanelaHistorico::kAtiva;
         // The pop-up and the history window are both set as open, yet neither counts once their
         // configuration is gone.
         a.config.janelas.reset();
       },
       599, 49, false, false},
  };
  for (const auto& c : casos) {
    const Ajuda a = com(c.preparar);
    EXPECT_EQ(a.contem_ponto(c.x, c.y), c.contem) << c.nome;
    EXPECT_EQ(a.parte_no_ponto(c.x, c.y), c.parte) << c.nome;
  }
}

}  // namespace
