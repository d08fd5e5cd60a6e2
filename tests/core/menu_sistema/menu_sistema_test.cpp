/*
 * Checks a window's system menu from opening to drawing: where it opens, which item lies under a
 * point, which commands the window's state allows, how mouse and keys act, and how its settings
 * are read from JSON. Many tests share one ten-item look and one window, so the expected
 * coordinates are sums of the same few metrics. Input scenarios run on one optional menu that the
 * calls change in place, so each step starts from what the step before left, and an empty optional
 * means the menu has closed. Drawing tests read single pixels back from a blank surface. The last
 * test feeds random looks, windows and input, and asserts general rules instead of fixed results.
 */
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/json.hpp"
#include "core/menu_sistema/menu_sistema.hpp"
#include "fixture/fonte_de_teste.hpp"
#include "formats/texto.hpp"

namespace {

namespace ms = engine::core::menu_sistema;
using ms::ComandoSistema;
using ms::ConfigMenuSistema;
using ms::JanelaMenu;
using ms::MenuAberto;
using ms::RespostaMenu;
using Tipo = RespostaMenu::Tipo;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;

// Each role has its own index and 0 is left for the untouched surface, so a pixel tells which part
// drew it. If two roles shared a value, a wrong colour could pass.
constexpr std::uint8_t kFundo = 1, kTexto = 2, kDesabilitado = 3, kRealce = 4, kTextoRealce = 5,
                       kBorda = 6, kSombra = 7;

// The coordinates in the tests below come from these metrics. Seven items of 18 rows and three
// separators of 8, after one border row, end at 1 + 126 + 24 = 151; two spare rows and the bottom
// border make 154, so a menu opened at y 71 ends at 225. A changed height or an added item moves
// those numbers.
ConfigMenuSistema config_padrao() {
  ConfigMenuSistema c;
  using C = ComandoSistema;
  // Separators stand at indices 3, 6 and 8. The long shortcut of item 7 is there to overrun the
  // menu: 22 characters of 4 pixels from x 200 would reach 288, while the menu ends at 250.
  c.itens = {{"&Restaurar", "", C::restaurar}, {"&Mover", "", C::mover},
             {"&Tamanho", "", C::tamanho},     {"", "", C::separador},
             {"Mi&nimizar", "", C::minimizar}, {"Ma&ximizar", "", C::maximizar},
             {"", "", C::separador},           {"&Fechar", "Alt+F4 and a long tail", C::fechar},
             {"", "", C::separador},           {"&Alternar para...", "Ctrl+Esc", C::alternar}};
  c.largura = 150;
  c.altura_item = 18;
  c.altura_separador = 8;
  c.linha_separador = 3;
  c.folga_base = 2;
  // Horizontal offsets count from the menu's left edge, border included: with the menu at x 100,
  // item text starts at 106 and shortcuts at 100 + coluna_atalho = 200.
  c.margem_texto = 6;
  c.topo_texto = 2;
  c.coluna_atalho = 100;
  c.fontes = {0};
  c.cor_fundo = kFundo;
  c.cor_texto = kTexto;
  c.cor_desabilitado = kDesabilitado;
  c.cor_realce = kRealce;
  c.cor_texto_realce = kTextoRealce;
  c.cor_borda = kBorda;
  c.sombra = kSombra;
  return c;
}

// The window (100, 50, 301, 200), border 3, title 18, every style: its menu opens at (100, 71).
JanelaMenu janela_normal() {
  JanelaMenu j;
  // These are edges, not sizes. The menu's y is 50 + 3 + 18 = 71, the first row under the title;
  // its x is the window's own 100, or 103 when it aligns with the box inside the border.
  j.retangulo = {100, 50, 301, 200};
  j.borda = 3;
  j.altura_titulo = 18;
  // All the flags start on, so a test that needs a command refused or a menu that cannot open
  // turns off just the flags it is about.
  j.tem_titulo = j.caixa_sistema = j.botao_minimizar = j.botao_maximizar = j.redimensionavel = true;
  return j;
}

// The rectangle stays that of janela_normal, so the same points hit the same items in both states
// and only availability differs.
JanelaMenu maximizada() {
  JanelaMenu j = janela_normal();
  j.maximizada = true;
  return j;
}

// The menu that abrir gives for the default look and window, but with a highlight of the caller's
// choice, even one on a separator. The last field is the window id, 42, which responses carry
// back.
MenuAberto menu_em(std::optional<std::size_t> destaque) {
  return {destaque, 100, 71, 42};
}

TEST(MenuSistema, OpensUnderTheTitleAndStacksItems) {
  ConfigMenuSistema c = config_padrao();
  // The highlight starts on item 0 even though restaurar is unavailable for this window: opening
  // does not search for an available item.
  EXPECT_EQ(ms::abrir(c, 42, janela_normal()), (MenuAberto{0, 100, 71, 42}));
  c.alinhar_na_caixa = true;
  EXPECT_EQ(ms::abrir(c, 42, janela_normal()), (MenuAberto{0, 103, 71, 42}));
  JanelaMenu sem_caixa = janela_normal();
  // The menu needs both the title bar and the system box; lacking either one, nothing opens.
  sem_caixa.caixa_sistema = false;
  EXPECT_EQ(ms::abrir(c, 42, sem_caixa), std::nullopt);
  JanelaMenu sem_titulo = janela_normal();
  sem_titulo.tem_titulo = false;
  EXPECT_EQ(ms::abrir(c, 42, sem_titulo), std::nullopt);

  c = config_padrao();
  // Offsets from the menu's top edge. They start at 1 for the border, and each index adds the
  // height of the one before: 18 for an item, 8 for a separator, as in the step from 55 to 63.
  const std::int32_t topos[] = {1, 19, 37, 55, 63, 81, 99, 107, 125, 133};
  for (std::size_t i = 0; i < std::size(topos); ++i) EXPECT_EQ(ms::topo_item(c, i), topos[i]) << i;
  EXPECT_EQ(ms::retangulo_menu(c, menu_em(0)), (Retangulo{100, 71, 250, 225}));
  // With no items just the frame is left: border, two spare rows, border, so 71 + 4 = 75.
  c.itens.clear();
  EXPECT_EQ(ms::retangulo_menu(c, menu_em(0)), (Retangulo{100, 71, 250, 75}));
}

// An entry shaped as the window manager keeps it.
struct Entrada {
  Retangulo retangulo{10, 20, 110, 220};
  std::uint16_t borda = 4;
  std::uint16_t altura_titulo = 18;
  // An optional rectangle here but a plain flag in JanelaMenu, so vista has to turn its presence
  // into true.
  std::optional<Retangulo> maximizada;
  bool tem_titulo = true, caixa_sistema = true, botao_minimizar = false, botao_maximizar = true,
       redimensionavel = true, minimizada = false;
};

TEST(MenuSistema, ViewOfAWindowEntry) {
  Entrada e;
  // Being set is what counts: a default rectangle still makes the view maximized.
  e.maximizada = Retangulo{};
  const JanelaMenu j = ms::vista(e);
  EXPECT_EQ(j.retangulo, e.retangulo);
  // The box is a square with the title's height, just inside the border: it starts at 10 + 4 and
  // 20 + 4 and runs 18 each way.
  EXPECT_EQ(ms::caixa_sistema(j), (Retangulo{14, 24, 32, 42}));
  EXPECT_TRUE(j.maximizada);
  EXPECT_TRUE(ms::habilitado(j, ComandoSistema::restaurar));
  EXPECT_FALSE(ms::habilitado(j, ComandoSistema::minimizar));
  // Refused for being maximized, although redimensionavel is true; minimizar above fails for its
  // missing button.
  EXPECT_FALSE(ms::habilitado(j, ComandoSistema::tamanho));
}

// A hit gives the index and whether the item can be selected, so a separator is found but marked
// false. Rows are 71 plus the item's top: item 0 covers 72 to 89 and item 1 starts at 90. The side
// borders belong to the rows, so x 100 and 249 hit, while 250 is already outside.
TEST(MenuSistema, ItemsUnderThePoint) {
  const ConfigMenuSistema c = config_padrao();
  const MenuAberto m = menu_em(std::nullopt);
  struct Caso {
    std::int32_t x, y;
    std::optional<ms::ItemNoPonto> item;
  };
  const Caso casos[] = {
      {150, 71, std::nullopt},  // top border
      {150, 72, ms::ItemNoPonto{0, true}},
      {100, 89, ms::ItemNoPonto{0, true}},
      {249, 90, ms::ItemNoPonto{1, true}},
      {150, 126, ms::ItemNoPonto{3, false}},
      {150, 133, ms::ItemNoPonto{3, false}},
      {150, 134, ms::ItemNoPonto{4, true}},
      {150, 221, ms::ItemNoPonto{9, true}},
      {150, 222, std::nullopt},  // the spare rows
      {150, 224, std::nullopt},  // bottom border
      {250, 100, std::nullopt},
      {99, 100, std::nullopt},
      {150, 225, std::nullopt},
  };
  for (const Caso& k : casos) {
    EXPECT_EQ(ms::item_no_ponto(c, m, k.x, k.y), k.item) << k.x << "," << k.y;
  }
  // The two numbers are a half-open range of list positions. From 3 to 6 gives 4 and 5, since 3 is
  // a separator and 6 is the excluded end; an end past the list, such as 99, is cut to its size.
  EXPECT_EQ(ms::itens_selecionaveis(c, 0, 10), (std::vector<std::size_t>{0, 1, 2, 4, 5, 7, 9}));
  EXPECT_EQ(ms::itens_selecionaveis(c, 3, 6), (std::vector<std::size_t>{4, 5}));
  EXPECT_EQ(ms::itens_selecionaveis(c, 8, 99), (std::vector<std::size_t>{9}));
}

TEST(MenuSistema, CommandsAvailableByWindowState) {
  using C = ComandoSistema;
  JanelaMenu minimizada = janela_normal();
  minimizada.minimizada = true;
  // With both flags set, being maximized refuses mover, tamanho and maximizar, and being minimized
  // refuses minimizar. What remains is restaurar and the three commands that are available in each
  // row of the table.
  JanelaMenu ambas = maximizada();
  ambas.minimizada = true;
  JanelaMenu fixa = janela_normal();
  fixa.redimensionavel = fixa.botao_minimizar = fixa.botao_maximizar = false;
  struct Caso {
    const char* nome;
    JanelaMenu janela;
    // restaurar, mover, tamanho, minimizar, maximizar, fechar, proxima, alternar, separador
    std::vector<bool> disponiveis;
  };
  const Caso casos[] = {
      {"normal", janela_normal(), {false, true, true, true, true, true, true, true, false}},
      {"maximized", maximizada(), {true, false, false, true, false, true, true, true, false}},
      {"minimized", minimizada, {true, true, false, false, true, true, true, true, false}},
      {"both", ambas, {true, false, false, false, false, true, true, true, false}},
      {"fixed", fixa, {false, true, false, false, false, true, true, true, false}},
  };
  for (const Caso& k : casos) {
    for (std::size_t i = 0; i < k.disponiveis.size(); ++i) {
      // The column number is cast straight to a command, so the table relies on the order of
      // ComandoSistema. A value inserted in the middle of the enum shifts the columns after it.
      EXPECT_EQ(ms::habilitado(k.janela, static_cast<C>(i)), k.disponiveis[i])
          << k.nome << " command " << i;
    }
  }
}

// The mnemonic is the character after an `&`, which for a doubled one is `&` itself. ASCII letters
// come back in lower case, while U+00C9 keeps its case. An `&` at the end of the text marks
// nothing.
TEST(MenuSistema, MnemonicLetters) {
  struct Caso {
    std::string_view texto;
    std::optional<char32_t> letra;
  };
  for (const Caso k :
       {Caso{"&Restaurar", U'r'}, Caso{"Mi&nimizar", U'n'}, Caso{"a&&b", U'&'}, Caso{"&&", U'&'},
        Caso{"Fechar&", std::nullopt}, Caso{"Fechar", std::nullopt}, Caso{"", std::nullopt},
        Caso{"x&\xC3\x89", U'\u00C9'}, Caso{"&1", U'1'}}) {
    EXPECT_EQ(engine::formats::texto::letra_mnemonica(k.texto), k.letra) << k.texto;
  }
}

// One step of input on the open menu and what must follow.
struct Passo {
  // The scenario tables fill these fields by position, so their order cannot change without
  // rewriting the tables. Fields a step does not use hold zeros, an empty key, kNada or false.
  enum class Acao { clique, duplo, mover, soltar, tecla } acao;
  std::int32_t x = 0, y = 0;
  std::string_view tecla;
  RespostaMenu resposta;           // for the press, release and key steps
  bool redesenho = false;          // for the move steps
  std::optional<MenuAberto> menu;  // the menu afterwards
};

// Runs one scenario on its own copy of the menu. The calls may move the highlight or empty the
// optional, and the whole menu is compared after each step, so a right answer with a wrong state
// still fails. Single and double presses share a branch and differ in the last argument alone.
void rodar(const char* cenario, const ConfigMenuSistema& c, std::optional<JanelaMenu> janela,
           std::optional<MenuAberto> menu, const std::vector<Passo>& passos) {
  for (std::size_t i = 0; i < passos.size(); ++i) {
    const Passo& p = passos[i];
    switch (p.acao) {
      case Passo::Acao::clique:
      case Passo::Acao::duplo:
        EXPECT_EQ(ms::clique(menu, c, janela, p.x, p.y, p.acao == Passo::Acao::duplo), p.resposta)
            << cenario << " step " << i;
        break;
      case Passo::Acao::mover:
        EXPECT_EQ(ms::mover_mouse(menu, c, p.x, p.y), p.redesenho) << cenario << " step " << i;
        break;
      case Passo::Acao::soltar:
        EXPECT_EQ(ms::soltar(menu, c, janela, p.x, p.y), p.resposta) << cenario << " step " << i;
        break;
      case Passo::Acao::tecla:
        EXPECT_EQ(ms::tecla(menu, c, janela, p.tecla), p.resposta) << cenario << " step " << i;
        break;
    }
    EXPECT_EQ(menu, p.menu) << cenario << " step " << i;
  }
}

using A = Passo::Acao;
// The default response, with nothing to carry out. A refused choice and a menu that merely closed
// both give it, so the menu field of the step has to tell them apart.
constexpr RespostaMenu kNada{};
RespostaMenu executar(ComandoSistema c) {
  return {Tipo::executar, c, 42};
}

TEST(MenuSistema, KeysHighlightAndChoose) {
  const ConfigMenuSistema c = config_padrao();
  using C = ComandoSistema;
  // Down goes 0, 1, 2, 4 because 3 is a separator, and up steps back over it. Key names match in
  // either case, and home changes nothing.
  rodar("arrows", c, janela_normal(), menu_em(0),
        {{A::tecla, 0, 0, "down", kNada, false, menu_em(1)},
         {A::tecla, 0, 0, "Down", kNada, false, menu_em(2)},
         {A::tecla, 0, 0, "down", kNada, false, menu_em(4)},
         {A::tecla, 0, 0, "UP", kNada, false, menu_em(2)},
         {A::tecla, 0, 0, "home", kNada, false, menu_em(2)},
         {A::tecla, 0, 0, "escape", kNada, false, std::nullopt}});
  rodar("wrap", c, janela_normal(), menu_em(9),
        {{A::tecla, 0, 0, "down", kNada, false, menu_em(0)},
         {A::tecla, 0, 0, "up", kNada, false, menu_em(9)}});
  // Without a highlight enter has nothing to choose, and up goes to the first item, not to the
  // last as it does from item 0.
  rodar("no highlight", c, janela_normal(), menu_em(std::nullopt),
        {{A::tecla, 0, 0, "enter", kNada, false, menu_em(std::nullopt)},
         {A::tecla, 0, 0, "up", kNada, false, menu_em(0)}});
  // Item 3 is not among the selectable ones, so there is no position to step from: down goes to
  // item 0 and not to 4.
  rodar("highlight on a separator", c, janela_normal(), menu_em(3),
        {{A::tecla, 0, 0, "down", kNada, false, menu_em(0)}});
  // An unavailable choice leaves the menu open; an available one closes it.
  rodar("enter", c, janela_normal(), menu_em(0),
        {{A::tecla, 0, 0, "return", kNada, false, menu_em(0)},
         {A::tecla, 0, 0, "down", kNada, false, menu_em(1)},
         {A::tecla, 0, 0, "enter", executar(C::mover), false, std::nullopt}});
  // A mnemonic runs its command at once, wherever the highlight is: X runs maximizar with item 4
  // lit. When the matching item is unavailable, as for r, not even the highlight moves.
  rodar("mnemonic unavailable", c, janela_normal(), menu_em(4),
        {{A::tecla, 0, 0, "r", kNada, false, menu_em(4)},
         {A::tecla, 0, 0, "q", kNada, false, menu_em(4)},
         {A::tecla, 0, 0, "X", executar(C::maximizar), false, std::nullopt}});
  rodar("mnemonic on a maximized window", c, maximizada(), menu_em(1),
        {{A::tecla, 0, 0, "x", kNada, false, menu_em(1)},
         {A::tecla, 0, 0, "R", executar(C::restaurar), false, std::nullopt}});
  // With no window to act on, enter on mover and the letter of fechar both do nothing, and the
  // menu stays open.
  rodar("window closed", c, std::nullopt, menu_em(1),
        {{A::tecla, 0, 0, "enter", kNada, false, menu_em(1)},
         {A::tecla, 0, 0, "f", kNada, false, menu_em(1)}});

  // The first item with the letter decides, even when it is unavailable.
  ConfigMenuSistema duas = c;
  // Item 7 is fechar, which is available here, yet r stops at item 0, which is not.
  duas.itens[7].texto = "&Rfechar";
  rodar("first mnemonic decides", duas, janela_normal(), menu_em(1),
        {{A::tecla, 0, 0, "r", kNada, false, menu_em(1)}});
  ConfigMenuSistema vazia = c;
  // The highlight of 0 now points past the end of the list, so enter must not use it as an index
  // and down has nowhere to go.
  vazia.itens.clear();
  rodar("empty", vazia, janela_normal(), menu_em(0),
        {{A::tecla, 0, 0, "down", kNada, false, menu_em(0)},
         {A::tecla, 0, 0, "enter", kNada, false, menu_em(0)}});
}

// Over an item, a press or a move just sets the highlight; the command runs on release. A press
// can therefore start on one item and end on another, and the last one is chosen.
TEST(MenuSistema, MouseHighlightsChoosesAndCloses) {
  // Moving outside the menu keeps the highlight, as at (400, 140), while a separator or the top
  // border within it clears it. The move returns true just when the highlight changed, which is
  // when a redraw is due.
  const ConfigMenuSistema c = config_padrao();
  using C = ComandoSistema;
  // Item rows: 0 at y 72, 1 at 90, 3 (separator) at 126, 4 at 134, 7 at 178, 9 at 204.
  rodar("moves", c, janela_normal(), menu_em(0),
        {{A::mover, 150, 136, "", kNada, true, menu_em(4)},
         {A::mover, 160, 140, "", kNada, false, menu_em(4)},
         {A::mover, 400, 140, "", kNada, false, menu_em(4)},
         {A::mover, 150, 128, "", kNada, true, menu_em(std::nullopt)},
         {A::mover, 400, 10, "", kNada, false, menu_em(std::nullopt)},
         {A::mover, 150, 92, "", kNada, true, menu_em(1)},
         {A::mover, 150, 71, "", kNada, true, menu_em(std::nullopt)}});
  // A release closes the menu when it runs a command. Over an unavailable item, over a separator
  // or outside, nothing changes, the highlight included.
  rodar("releases", c, janela_normal(), menu_em(0),
        {{A::soltar, 150, 74, "", kNada, false, menu_em(0)},
         {A::soltar, 150, 128, "", kNada, false, menu_em(0)},
         {A::soltar, 10, 10, "", kNada, false, menu_em(0)},
         {A::soltar, 150, 180, "", executar(C::fechar), false, std::nullopt}});
  rodar("release on switch", c, janela_normal(), menu_em(0),
        {{A::soltar, 150, 206, "", executar(C::alternar), false, std::nullopt}});
  // The three points fall on mover, tamanho and maximizar, all refused for a maximized window; 152
  // is 71 + 81, the first row of item 5.
  rodar("unavailable on maximized", c, maximizada(), menu_em(0),
        {{A::soltar, 150, 92, "", kNada, false, menu_em(0)},
         {A::soltar, 150, 110, "", kNada, false, menu_em(0)},
         {A::soltar, 150, 152, "", kNada, false, menu_em(0)}});
  // On an item a double press acts like a single one. It has a meaning of its own on the system
  // box.
  rodar("press on an item", c, janela_normal(), menu_em(0),
        {{A::clique, 150, 136, "", kNada, false, menu_em(4)},
         {A::duplo, 150, 92, "", kNada, false, menu_em(1)}});
  // A press here closes the menu, whereas a release on the same separator leaves it open.
  rodar("press on a separator", c, janela_normal(), menu_em(0),
        {{A::clique, 150, 128, "", kNada, false, std::nullopt}});
  // The system box is (103, 53)-(121, 71).
  rodar("double press on the box", c, janela_normal(), menu_em(0),
        {{A::duplo, 110, 60, "", {Tipo::fechar, C::fechar, 42}, false, std::nullopt}});
  rodar("single press on the box", c, janela_normal(), menu_em(0),
        {{A::clique, 110, 60, "", kNada, false, std::nullopt}});
  // 121 is the box's right edge, which is exclusive, so this counts as a press outside: the menu
  // closes and the window does not.
  rodar("double press beside the box", c, janela_normal(), menu_em(0),
        {{A::duplo, 121, 60, "", kNada, false, std::nullopt}});
  // Without a window there is no box to hit, so the point that closed the window above now closes
  // just the menu.
  rodar("double press, window closed", c, std::nullopt, menu_em(0),
        {{A::duplo, 110, 60, "", kNada, false, std::nullopt}});
}

struct Desenho {
  Quadro quadro;
  // The result of pixel is dereferenced without a check, so the points asked for must lie on the
  // 320 by 240 surface.
  std::uint8_t operator()(std::int64_t x, std::int64_t y) const { return *quadro.pixel(x, y); }
};

Desenho desenhar(std::optional<std::size_t> destaque, const JanelaMenu& janela,
                 const engine::formats::fonte::Fonte* fonte) {
  Desenho d{Quadro::novo(320, 240, 0)};
  ms::desenhar(d.quadro, config_padrao(), menu_em(destaque), janela, fonte);
  return d;
}

// The shadow is the menu's rectangle moved one pixel right and down, 101 to 250 by 72 to 225,
// which leaves (250, 71) and (100, 225) untouched. An item both highlighted and unavailable gets
// alternate text pixels: x 106 is inked and 107 shows the bar.
TEST(MenuSistema, DrawsBoxItemsAndTexts) {
  // Glyphs 4 wide, 10 high, ascent 8, inked on their first 8 rows.
  const auto fonte = teste_janelas::fonte_solida(10, 8, 8, [](char) { return 4; });
  // Menu (100, 71)-(250, 225); texts at x 106, 2 rows below each item's top.
  const Desenho d = desenhar(0, janela_normal(), &fonte);
  struct Ponto {
    std::int32_t x, y;
    std::uint8_t cor;
    const char* o_que;
  };
  // Item 1 starts at y 90 and its text at 92, so the ink covers 92 to 99. The underline is at 101,
  // one row under 92 + 8, and spans x 106 to 109, the width of the M; the `&` itself takes no
  // room. The separator line is at 126 + 3 = 129 and crosses both side borders.
  const Ponto pontos[] = {
      {103, 53, 15, "system box inverted"},
      {120, 70, 15, "system box inverted"},
      {121, 53, 0, "right of the box"},
      {100, 71, kBorda, "border"},
      {249, 224, kBorda, "border corner"},
      {150, 223, kFundo, "spare rows"},
      {250, 72, kSombra, "shadow right"},
      {250, 71, 0, "shadow starts a row down"},
      {101, 225, kSombra, "shadow below"},
      {100, 225, 0, "shadow starts a column in"},
      {250, 225, kSombra, "shadow corner"},
      {101, 72, kRealce, "highlight bar"},
      {248, 89, kRealce, "highlight bar"},
      {249, 80, kBorda, "border beside the bar"},
      {106, 74, kTextoRealce, "grayed text, even"},
      {107, 74, kRealce, "grayed text, odd"},
      {106, 92, kTexto, "available text"},
      {106, 100, kFundo, "below the ink"},
      {109, 101, kTexto, "mnemonic underline"},
      {110, 101, kFundo, "underline one glyph wide"},
      {106, 110, kTexto, "tamanho available"},
      {100, 129, kBorda, "separator line"},
      {249, 129, kBorda, "separator line"},
      {150, 128, kFundo, "separator row"},
      {200, 180, kTexto, "shortcut column"},
      {248, 180, kTexto, "shortcut clipped"},
      {249, 180, kBorda, "clip keeps the border"},
      {250, 180, kSombra, "clip keeps the shadow"},
      {251, 180, 0, "clip keeps the outside"},
  };
  for (const Ponto& p : pontos)
    EXPECT_EQ(d(p.x, p.y), p.cor) << p.o_que << " " << p.x << "," << p.y;
  // The shortcut is cut at the menu's edge, but the surface must not be left with a clip, or later
  // drawing would be cut too.
  EXPECT_EQ(d.quadro.recorte, std::nullopt);

  // Not highlighted, restaurar is plain text in the unavailable colour.
  EXPECT_EQ(desenhar(1, janela_normal(), &fonte)(106, 74), kDesabilitado);
  EXPECT_EQ(desenhar(1, janela_normal(), &fonte)(106, 92), kTextoRealce);
  // Maximized: mover is unavailable, restaurar is available.
  const Desenho m = desenhar(std::nullopt, maximizada(), &fonte);
  EXPECT_EQ(m(106, 74), kTexto);
  EXPECT_EQ(m(106, 92), kDesabilitado);
  EXPECT_EQ(m(101, 72), kFundo);
}

// Without a font the text alone is dropped. The points that were ink in the test above now show
// what lies under the text: the bar at (106, 74) and the background elsewhere.
TEST(MenuSistema, WithoutAFontOnlyBoxBarAndSeparators) {
  const Desenho d = desenhar(0, janela_normal(), nullptr);
  EXPECT_EQ(d(106, 74), kRealce);
  EXPECT_EQ(d(106, 92), kFundo);
  EXPECT_EQ(d(200, 180), kFundo);
  EXPECT_EQ(d(150, 129), kBorda);
  EXPECT_EQ(d(100, 71), kBorda);
  // A clip already set stays as it was; the menu's window closed: no box inverted.
  const auto fonte = teste_janelas::fonte_solida(10, 8, 8, [](char) { return 4; });
  Quadro q = Quadro::novo(320, 240, 0);
  // This clip is smaller than the menu and belongs to the caller, so it has to come back unchanged
  // and not be cleared.
  q.recorte = Retangulo{0, 0, 200, 200};
  ms::desenhar(q, config_padrao(), menu_em(0), std::nullopt, &fonte);
  EXPECT_EQ(q.recorte, (Retangulo{0, 0, 200, 200}));
  EXPECT_EQ(*q.pixel(103, 53), 0);
  EXPECT_EQ(*q.pixel(106, 92), kDesabilitado) << "no window: nothing is available";
}

// Records are read from objects by name or from arrays by position, and the two can be mixed, as
// in the item list here. In the object form topo_texto, alinhar_na_caixa and sombra may be left
// out, as may an item's texto and atalho. The key _nota is passed over.
TEST(MenuSistema, ReadsItsRecords) {
  using engine::json::Json;
  const auto objeto = ConfigMenuSistema::ler_json(Json::parse(R"({
      "itens": [{"texto": "&Restaurar", "comando": "restaurar"}, ["", "", "separador"],
                {"comando": "fechar", "atalho": "Alt+F4"}],
      "largura": 150, "altura_item": 18, "altura_separador": 8, "linha_separador": 3,
      "folga_base": 2, "margem_texto": 6, "coluna_atalho": 100, "fontes": [2, 0],
      "cor_fundo": 1, "cor_texto": 2, "cor_desabilitado": 3, "cor_realce": 4,
      "cor_texto_realce": 5, "cor_borda": 6, "_nota": "skipped"})"));
  ASSERT_TRUE(objeto.has_value()) << objeto.error();
  EXPECT_EQ(objeto->itens.size(), 3u);
  EXPECT_EQ(objeto->itens[0].texto, "&Restaurar");
  EXPECT_EQ(objeto->itens[1].comando, ComandoSistema::separador);
  EXPECT_EQ(objeto->itens[2].atalho, "Alt+F4");
  EXPECT_EQ(objeto->topo_texto, 0);
  EXPECT_FALSE(objeto->alinhar_na_caixa);
  EXPECT_EQ(objeto->sombra, std::nullopt);
  EXPECT_EQ(objeto->fontes, (std::vector<std::uint64_t>{2, 0}));

  // Sixteen values in field order, with topo_texto eighth. The bracket is left open so that each
  // case can close it there or first add the two trailing fields, alinhar_na_caixa and sombra.
  const std::string base = R"([[], 150, 18, 8, 3, 2, 6, 1, 100, [0], 1, 2, 3, 4, 5, 6)";
  const auto curta = ConfigMenuSistema::ler_json(Json::parse(base + "]"));
  ASSERT_TRUE(curta.has_value()) << curta.error();
  EXPECT_EQ(curta->topo_texto, 1);
  const auto longa = ConfigMenuSistema::ler_json(Json::parse(base + ", true, 7]"));
  ASSERT_TRUE(longa.has_value()) << longa.error();
  EXPECT_TRUE(longa->alinhar_na_caixa);
  EXPECT_EQ(longa->sombra, 7);

  // The error of reading `json` as an item (`item`) or as the whole record.
  auto erro = [](bool item, const std::string& json) -> std::string {
    // Success gives the text "read", so an input accepted by mistake shows up as a plain mismatch
    // in the comparison.
    const Json v = Json::parse(json);
    if (item) {
      const auto r = ms::ItemMenuSistema::ler_json(v);
      return r ? "read" : r.error();
    }
    const auto r = ConfigMenuSistema::ler_json(v);
    return r ? "read" : r.error();
  };
  // Several fields are missing here, and largura, the earliest in field order, is the one
  // reported.
  EXPECT_EQ(erro(false, R"({"itens": [], "altura_item": 18})"), "missing field `largura`");
  EXPECT_EQ(erro(false, R"([[], 150, 18, 8, 3, 2, 6, 1, 100, [0], 1, 2, 3, 4, 5])"),
            "invalid length 15, expected struct ConfigMenuSistema with 18 elements");
  EXPECT_EQ(erro(true, R"({"comando": "girar"})"),
            "unknown variant `girar`, expected one of `restaurar`, `mover`, `tamanho`, "
            "`minimizar`, `maximizar`, `fechar`, `proxima`, `alternar`, `separador`");
  EXPECT_EQ(erro(true, R"({"texto": "x"})"), "missing field `comando`");
  // An item written as an array needs all three values, even though its object form may omit two
  // of them.
  EXPECT_EQ(erro(true, R"(["x", "comando"])"),
            "invalid length 2, expected struct ItemMenuSistema with 3 elements");
  const auto sombra_nula = ConfigMenuSistema::ler_json(Json::parse(base + ", false, null]"));
  ASSERT_TRUE(sombra_nula.has_value()) << sombra_nula.error();
  EXPECT_EQ(sombra_nula->sombra, std::nullopt);
}

}  // namespace

namespace {

TEST(MenuSistema, RandomConfigsAndInputKeepTheMenuConsistent) {
  // A fixed seed repeats the same run with one standard library. The results of
  // uniform_int_distribution are not fixed by the standard, so another library may try other
  // cases.
  std::mt19937 sorteio(23);
  auto ate = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(sorteio); };
  auto i16 = [&](int a, int b) { return static_cast<std::int16_t>(ate(a, b)); };
  const auto fonte = teste_janelas::fonte_solida(10, 8, 8, [](char) { return 4; });
  const std::string_view teclas[] = {"up", "down", "enter", "return", "escape", "r",
                                     "M",  "x",    "&",     "f9",     "",       "n"};
  const char* textos[] = {"", "&Restaurar", "a&&b", "&", "x&\xC3\xA9", "&Mover", "Mi&nimizar"};
  for (int rodada = 0; rodada < 300; ++rodada) {
    ConfigMenuSistema c = config_padrao();
    c.itens.clear();
    for (int i = ate(0, 12); i > 0; --i) {
      // Commands run from 0 to 8, separador included, so a list may hold nothing selectable; the
      // loop can also leave it empty.
      c.itens.push_back(
          {textos[ate(0, 6)], textos[ate(0, 6)], static_cast<ComandoSistema>(ate(0, 8))});
    }
    c.largura = i16(-40, 400);
    c.altura_item = i16(-5, 40);
    c.altura_separador = i16(-5, 20);
    c.linha_separador = i16(-10, 30);
    c.folga_base = i16(-10, 10);
    c.margem_texto = i16(-50, 300);
    c.topo_texto = i16(-20, 20);
    c.coluna_atalho = i16(-50, 300);
    c.alinhar_na_caixa = ate(0, 1) == 1;
    JanelaMenu j = janela_normal();
    j.retangulo = {i16(-32768, 32767), i16(-32768, 32767), i16(-32768, 32767), i16(-32768, 32767)};
    // The line above spans the whole 16-bit range, inverted rectangles included. About half the
    // rounds replace it with a window near the origin, which the pointer positions below have a
    // fair chance of reaching.
    if (ate(0, 1) == 1) j.retangulo = {i16(-50, 300), i16(-50, 200), i16(0, 400), i16(0, 300)};
    j.borda = static_cast<std::uint16_t>(ate(0, 65535));
    j.altura_titulo = static_cast<std::uint16_t>(ate(0, 30));
    j.maximizada = ate(0, 1) == 1;
    j.minimizada = ate(0, 1) == 1;
    std::optional<MenuAberto> menu = ms::abrir(c, 5, j);
    // Opening must succeed whatever the rectangle, because title and box stay on from
    // janela_normal.
    ASSERT_TRUE(menu.has_value());
    for (int passo = 0; passo < 40 && menu; ++passo) {
      const std::int32_t x = ate(-100, 700);
      const std::int32_t y = ate(-100, 500);
      RespostaMenu r;
      const int acao = ate(0, 4);
      // Kept so that the check below covers a highlight this step moved, and leaves out the one
      // that abrir set.
      const std::optional<std::size_t> antes = menu->destaque;
      if (acao == 0) r = ms::clique(menu, c, j, x, y, ate(0, 1) == 1);
      if (acao == 1) ms::mover_mouse(menu, c, x, y);
      if (acao == 2) r = ms::soltar(menu, c, j, x, y);
      if (acao >= 3) r = ms::tecla(menu, c, j, teclas[ate(0, 11)]);
      if (r.tipo == Tipo::executar) {
        // A command may run only if the window's state allows it, and the same call must close the
        // menu. A fechar answer from the box is held just to the window id check below.
        ASSERT_TRUE(ms::habilitado(j, r.comando));
        ASSERT_FALSE(menu.has_value());
      }
      if (r.tipo != Tipo::nada) {
        ASSERT_EQ(r.janela, 5);
      }
      // A highlight that moved names a selectable item.
      if (menu && menu->destaque && menu->destaque != antes) {
        ASSERT_LT(*menu->destaque, c.itens.size());
        ASSERT_NE(c.itens[*menu->destaque].comando, ComandoSistema::separador);
      }
      if (menu && ate(0, 3) == 0) {
        Quadro q = Quadro::novo(160, 120, 0);
        ms::desenhar(q, c, *menu, j, ate(0, 1) == 1 ? &fonte : nullptr);
        ASSERT_EQ(q.recorte, std::nullopt);
      }
    }
  }
}

}  // namespace
