// The menu bar's model, its mouse and keyboard input, the pull-down layout and the drawing of the
// bar and of the title bar above it.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/barra_menus/barra.hpp"
#include "core/barra_menus/titulo.hpp"
#include "fixture/fonte_de_teste.hpp"

namespace {

namespace bm = engine::core::barra_menus;
using engine::core::moldura::ComandoPrincipal;
using engine::core::moldura::ConfigMolduraPrincipal;
using engine::core::moldura::ItemPrincipal;
using engine::formats::fonte::Fonte;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;

// Every character 4 pixels wide; height 10, ascent 8, ink on the top 8 rows.
const Fonte& fonte() {
  // A static local, built on the first call and shared afterwards, so its address can be handed to
  // the drawing functions that take a font pointer. The fixed width of 4 makes every expected
  // position plain arithmetic: "Game" is 16 pixels and "Options" 28.
  static const Fonte f = teste_janelas::fonte_solida(10, 8, 8, [](char) { return 4; });
  return f;
}

// The indices differ from one another and from the 200 that the surfaces of the bar tests are
// filled with, so a single pixel tells which colour was drawn there, or that nothing was.
constexpr std::uint8_t kFundo = 15, kTexto = 0, kRealce = 4, kTextoRealce = 14, kBorda = 1,
                       kDesab = 8, kSombra = 3;

// The expected rectangles and pixels below are computed from these measures, so changing one of
// them moves many expectations. A title takes its text plus margem_titulo on both sides: 5 + 16 +
// 5 = 26 for "Game".
bm::ConfigBarraMenus config() {
  bm::ConfigBarraMenus c;
  c.altura_barra = 12;
  c.margem_titulo = 5;
  c.altura_item = 10;
  c.altura_separador = 6;
  c.linha_separador = 2;
  c.margem_texto = 8;
  c.espaco_atalho = 6;
  c.margem_direita = 4;
  // Each string is one row of the check mark, with '#' for ink.
  c.marca = {"#.#", "###"};
  c.marca_x = 1;
  c.marca_y = 2;
  c.cores = {kFundo, kTexto, kRealce, kTextoRealce, kBorda, kDesab, kSombra};
  // The first text is shown while running and the second while paused. Their visible lengths
  // differ, 5 and 9 characters, so the pull-down's width depends on the pause state.
  c.texto_pausa = {"&Pause", "&Resume it"};
  // The digits of a key follow the menu and the item's place in it, counted from 1 with separators
  // included: FD02 is item 1 of menu 0, and FD04 is "E&xit" at index 3, after the separator.
  c.comandos = {{"FD01", bm::ComandoMenu::Novo},  {"FD02", bm::ComandoMenu::Salvar},
                {"FD04", bm::ComandoMenu::Sair},  {"FD11", bm::ComandoMenu::Musica},
                {"FD12", bm::ComandoMenu::Pausa}, {"FD13", bm::ComandoMenu::Rapida}};
  return c;
}

// Titles: "&Game" (0, 0)-(26, 12), "&Options" (26, 0)-(64, 12), "Help" (64, 0)-(90, 12).
bm::BarraMenus barra(bm::ConfigBarraMenus c = config()) {
  // The three menus cover different layouts: one with an accelerator text after a tab and a
  // separator inside, one of plain labels, and one of separators alone, where nothing can be
  // highlighted.
  bm::ObjetoMenu o;
  o.titulos = {"&Game", "&Options", "Help"};
  o.itens = {
      {"&New", "&Save\tCtrl+S", "---", "E&xit"}, {"&Music", "&Pause", "&Fast"}, {"---", "---"}};
  return bm::BarraMenus::nova(std::move(c), std::move(o), {});
}

// The active caption is colour 14 on 4 and the inactive one 0 on 15. The bar and its buttons are
// 18 pixels, which puts the system box at (0, 0)-(18, 18).
ConfigMolduraPrincipal moldura() {
  ConfigMolduraPrincipal m;
  m.texto = "Myrkol";
  m.altura = 18;
  m.lado_botao = 18;
  m.fontes = {0};
  m.cores.ativo = {4, 14};
  m.cores.inativo = {15, 0};
  m.cores.linha = 0;
  m.cores.botao = 7;
  m.cores.claro = 15;
  m.cores.escuro = 8;
  m.cores.glifo = 9;
  m.glifo_apertado = {1, 1};
  // The entries mix the cases the pseudo-menu must tell apart: enabled, disabled, a separator
  // flagged as enabled, and an enabled item with no command.
  m.itens = {{"&Restore", ComandoPrincipal::restaurar, true},
             {"&Move", ComandoPrincipal::mover, false},
             {std::nullopt, std::nullopt, true},
             {"Ma&ximize", ComandoPrincipal::maximizar, true},
             {"&Close", ComandoPrincipal::fechar, true},
             {"&Nothing", std::nullopt, true}};
  return m;
}

// Adding the system menu gives the bar a pseudo-menu with index 3, one past the last real title,
// and moves the menu row down below the title bar.
bm::BarraMenus com_sistema() {
  auto b = barra();
  b.montar_menu_sistema(moldura());
  return b;
}

const bm::MarcasMenu kMarcas{};

TEST(BarraMenus, NovaEMenuDoSistema) {
  auto b = barra();
  EXPECT_EQ(b.estado, bm::kInativa);
  // The 12 rows of the bar plus the line under it.
  EXPECT_EQ(b.altura_bloco(), 13);
  EXPECT_EQ(b.comando(0, 1), static_cast<std::uint8_t>(bm::ComandoMenu::Salvar));
  // A separator keeps its index in the menu, so "E&xit" stays item 3, but it carries no command
  // and is left out of the selectable items.
  EXPECT_EQ(b.comando(0, 2), bm::kSemComando);
  EXPECT_EQ(b.itens_selecionaveis(0), (std::vector<std::size_t>{0, 1, 3}));
  EXPECT_TRUE(b.itens_selecionaveis(2).empty());
  EXPECT_EQ(b.retangulos_titulos(fonte()),
            (std::vector<Retangulo>{{0, 0, 26, 12}, {26, 0, 64, 12}, {64, 0, 90, 12}}));

  b.montar_menu_sistema(moldura());
  const auto& p = *b.menu_sistema;
  // An entry without a text becomes the same "---" that marks a separator in the ordinary menus.
  EXPECT_EQ(p.textos[2], "---");
  // Both the separator and "&Nothing" get 255, the value for no command; what sets them apart is
  // the text and the enabled flag.
  EXPECT_EQ(p.comandos, (std::vector<std::uint8_t>{0, 1, 255, 3, 5, 255}));
  // A separator is never enabled, whatever `habilitado` says.
  EXPECT_EQ(p.habilitados, (std::vector<bool>{true, false, false, true, true, true}));
  EXPECT_EQ(b.caixa_sistema, (Retangulo{0, 0, 18, 18}));
  // The title bar's 18 rows and its line push the menu row down to 19, and the block then grows
  // from 13 to 19 + 13 = 32 rows.
  EXPECT_EQ(b.topo, 19);
  EXPECT_EQ(b.altura_bloco(), 32);
  EXPECT_EQ(b.retangulos_titulos(fonte())[0], (Retangulo{0, 19, 26, 31}));
  // The argument says whether the window can still be maximized. With false, Maximize is disabled
  // and Restore enabled; with true it is the reverse. The other entries keep their state, so Move
  // stays disabled in both.
  b.seguir_maximizar(false);
  EXPECT_EQ(b.menu_sistema->habilitados,
            (std::vector<bool>{true, false, false, false, true, true}));
  b.seguir_maximizar(true);
  EXPECT_EQ(b.menu_sistema->habilitados,
            (std::vector<bool>{false, false, false, true, true, true}));

  // The block is never below 0 rows.
  auto c = config();
  c.altura_barra = 0;
  auto n = barra(c);
  // Here topo + bar + line would be -5 + 0 + 1 = -4, which is held at 0.
  n.topo = -5;
  EXPECT_EQ(n.altura_bloco(), 0);
}

TEST(BarraMenus, TituloVizinhoETextos) {
  auto b = com_sistema();
  // The cycle is 0, 1, 2, 3 and back to 0, with the pseudo-menu in last place; stepping left from
  // 0 therefore reaches it as well.
  EXPECT_EQ(b.titulo_vizinho(2, 1), 3u);  // the pseudo-menu
  EXPECT_EQ(b.titulo_vizinho(3, 1), 0u);
  EXPECT_EQ(b.titulo_vizinho(0, -1), 3u);
  EXPECT_EQ(b.titulo_vizinho(7, 1), 1u);  // unknown: from position 0
  // With the ordinary titles out of reach the cycle has one member, so a step in either direction
  // ends on the pseudo-menu.
  b.so_menu_sistema = true;
  EXPECT_EQ(b.titulo_vizinho(0, 1), 3u);
  EXPECT_EQ(b.titulo_vizinho(3, -1), 3u);
  // Without a system menu the last title wraps straight to the first.
  EXPECT_EQ(barra().titulo_vizinho(2, 1), 0u);

  // The pause item reads by the pause state, and its pull-down's width follows.
  const auto s = barra();
  // The text follows the pause state at the time of the call, for item 1 of menu 1 alone; the same
  // item index in menu 0 is unaffected.
  bm::MarcasMenu pausado;
  pausado.pausado = true;
  EXPECT_EQ(bm::texto_do_item(s, 1, 1, kMarcas), "&Pause");
  EXPECT_EQ(bm::texto_do_item(s, 1, 1, pausado), "&Resume it");
  EXPECT_EQ(bm::texto_do_item(s, 0, 1, pausado), "&Save\tCtrl+S");
  // Width is left margin, widest label and right margin. "Music" and "Pause" are both 20 pixels,
  // giving 32; "Resume it" is 36, giving 48. Subtracting 26 removes the left edge of Options.
  EXPECT_EQ(s.dispor_menu(1, fonte(), kMarcas).retangulo.x1 - 26, 8 + 20 + 4);
  EXPECT_EQ(s.dispor_menu(1, fonte(), pausado).retangulo.x1 - 26, 8 + 36 + 4);
}

TEST(BarraMenus, Layout) {
  const auto b = barra();
  // L = 16, A = 24: column 30, width 58; rows 1, 11, 21 (separator), 27; 2 frame rows.
  const auto l = b.dispor_menu(0, fonte(), kMarcas);
  // The accelerator column is counted from the pull-down's left edge: margem_texto 8 + widest
  // label 16 + espaco_atalho 6 = 30. Adding the 24 pixels of "Ctrl+S" and the right margin 4 gives
  // 58.
  EXPECT_EQ(l.coluna, 30);
  EXPECT_EQ(l.retangulo, (Retangulo{0, 12, 58, 50}));
  EXPECT_EQ(l.linhas, (std::vector<std::pair<std::int16_t, std::int16_t>>{
                          {1, 10}, {11, 10}, {21, 6}, {27, 10}}));
  // Without accelerator texts: L + margem_texto + margem_direita.
  EXPECT_EQ(b.dispor_menu(1, fonte(), kMarcas).retangulo, (Retangulo{26, 12, 58, 44}));
  // Only separators: as wide as the margins, its rows plus 2 high.
  EXPECT_EQ(b.dispor_menu(2, fonte(), kMarcas).retangulo, (Retangulo{64, 12, 76, 26}));
  // The pseudo-menu hangs from the system box.
  const auto s = com_sistema();
  // It starts at the box's bottom edge, 18, and not at the menu row's top, 19, so it lies over the
  // title bar's line and the menu row.
  EXPECT_EQ(s.dispor_menu(3, fonte(), kMarcas).retangulo.x0, 0);
  EXPECT_EQ(s.dispor_menu(3, fonte(), kMarcas).retangulo.y0, 18);
  // A menu of no items is a 2-pixel box.
  bm::ObjetoMenu o{{"A"}, {{}}};
  // With no labels the width is just the two margins, 8 + 4 = 12, and the height just the two
  // frame rows.
  const auto v = bm::BarraMenus::nova(config(), o, {});
  EXPECT_EQ(v.dispor_menu(0, fonte(), kMarcas).retangulo, (Retangulo{0, 12, 12, 14}));
}

// Mouse scenarios: each step a press, move or release at a point, with the state after it.
TEST(BarraMenus, Mouse) {
  // P presses the button, M moves the mouse and S releases the button; the loop below maps each to
  // its call.
  enum Acao { P, M, S };
  struct Passo {
    Acao acao;
    std::int32_t x, y;
    bm::Saida saida;
    std::uint8_t estado;
    // Compared only while a menu is open: against the item when one is highlighted, otherwise
    // against the menu. In a step that ends inactive the number is not looked at.
    std::size_t menu_ou_item;  // the open menu, or in state 1 the item
  };
  // The first value is 0 when the event is not the bar's, 1 when the bar used it, and 2 when an
  // item of an ordinary menu was chosen; the second asks for a redraw. A third value, where given,
  // is the chosen command.
  const bm::Saida nada{}, redesenho{1, true}, sem_redesenho{1, false};
  const struct {
    const char* nome;
    std::vector<Passo> passos;
  } casos[] = {
      {"press and release on a closed title opens it at its first item",
       {{P, 5, 5, redesenho, bm::kAberto, 0}, {S, 5, 5, redesenho, bm::kRealcado, 0}}},
      {"press and release on the open title closes",
       {{P, 5, 5, redesenho, bm::kAberto, 0},
        {S, 5, 5, redesenho, bm::kRealcado, 0},
        {P, 6, 6, redesenho, bm::kAberto, 0},
        {S, 6, 6, redesenho, bm::kInativa, 0}}},
      {"drag to another title opens it with nothing highlighted; release chooses",
       {{P, 5, 5, redesenho, bm::kAberto, 0},
        {M, 30, 5, {1, true}, bm::kAberto, 1},
        {M, 30, 25, {1, true}, bm::kRealcado, 1},
        {S, 30, 35, {2, true, 30}, bm::kInativa, 1}}},
      {"off the pull-down the highlight goes, it stays open; release there closes",
       {{P, 5, 5, redesenho, bm::kAberto, 0},
        {M, 5, 25, {1, true}, bm::kRealcado, 1},
        {M, 200, 25, {1, true}, bm::kAberto, 0},
        {S, 200, 25, redesenho, bm::kInativa, 0}}},
      {"release on a separator or the frame keeps it open without a redraw",
       {{P, 5, 5, redesenho, bm::kAberto, 0},
        {S, 5, 35, sem_redesenho, bm::kAberto, 0},
        {P, 5, 12, redesenho, bm::kAberto, 0},
        {S, 5, 12, sem_redesenho, bm::kAberto, 0}}},
      {"an item without a command closes with a redraw only",
       {{P, 70, 5, redesenho, bm::kAberto, 2}, {S, 5, 45, redesenho, bm::kInativa, 2}}},
      {"a press elsewhere with the bar inactive is not the bar's",
       {{P, 200, 5, nada, bm::kInativa, 0}, {S, 200, 5, nada, bm::kInativa, 0}}},
      {"a press outside an open pull-down closes it",
       {{P, 5, 5, redesenho, bm::kAberto, 0},
        {S, 5, 5, redesenho, bm::kRealcado, 0},
        {P, 300, 100, redesenho, bm::kInativa, 0}}},
  };
  // A fresh bar for each scenario, while the steps inside one build on each other. The press must
  // be followed by its release to finish a click: opening happens on the press, and highlighting,
  // choosing or closing on the release. In the drag scenario the release at y 35 is 23 rows into
  // the pull-down, in row 21 to 31, so it chooses item 2 although item 1 was highlighted.
  for (const auto& c : casos) {
    auto b = barra();
    for (std::size_t i = 0; i < c.passos.size(); ++i) {
      const Passo& p = c.passos[i];
      bm::Saida s{};
      if (p.acao == P) s = b.botao_pressionado(fonte(), kMarcas, p.x, p.y);
      if (p.acao == S) s = b.botao_solto(fonte(), kMarcas, p.x, p.y);
      // A move reports just whether to redraw, so it is wrapped as a used event to be compared
      // like the other two.
      if (p.acao == M) s = {1, b.mover_mouse(fonte(), kMarcas, p.x, p.y)};
      EXPECT_EQ(s, p.saida) << c.nome << " step " << i;
      EXPECT_EQ(b.estado, p.estado) << c.nome << " step " << i;
      // The highlighted state must be tested first, because a menu is open in it too and the
      // second branch would then compare the item's number with the menu.
      if (b.estado == bm::kRealcado) {
        EXPECT_EQ(b.item, p.menu_ou_item) << c.nome << " step " << i;
      } else if (b.tem_menu_aberto()) {
        EXPECT_EQ(b.menu, p.menu_ou_item) << c.nome << " step " << i;
      }
    }
  }
  // Motion without a press changes nothing.
  auto b = barra();
  // The point is on the "Game" title, but no press came before, so hovering opens nothing.
  EXPECT_FALSE(b.mover_mouse(fonte(), kMarcas, 5, 5));
  // The first value is 2 for a point off the pull-down or with none open, 0 for its frame or a
  // separator, and 1 for an item; the second is the row's index, or 0 where no row applies.
  EXPECT_EQ(b.item_no_ponto(fonte(), kMarcas, 5, 20), (bm::ItemNoPonto{2, 0}));
  b.abrir_menu(0);
  // The pull-down spans y 12 to 50. Row 12 is its upper frame and 49 its lower one; y 33 is 21
  // rows down, the first row of the separator.
  EXPECT_EQ(b.item_no_ponto(fonte(), kMarcas, 5, 12), (bm::ItemNoPonto{0, 0}));
  EXPECT_EQ(b.item_no_ponto(fonte(), kMarcas, 5, 33), (bm::ItemNoPonto{0, 2}));
  // An item answers across the full width, the frame's right column 57 included; 58 is the first
  // column outside.
  EXPECT_EQ(b.item_no_ponto(fonte(), kMarcas, 57, 39), (bm::ItemNoPonto{1, 3}));
  EXPECT_EQ(b.item_no_ponto(fonte(), kMarcas, 58, 39), (bm::ItemNoPonto{2, 0}));
  EXPECT_EQ(b.item_no_ponto(fonte(), kMarcas, 5, 49), (bm::ItemNoPonto{0, 0}));
}

// Keyboard scenarios: each step a key (with Alt) and the state, item and menu after it.
TEST(BarraMenus, Teclado) {
  struct Passo {
    const char* tecla;
    bool alt;
    bm::Saida saida;
    std::uint8_t estado;
    // The title's index while the bar is armed and the item's index while one is highlighted. In
    // the other states it is not compared, so the 0 there means nothing.
    std::size_t item;
  };
  // Nothing means the key is left for others to handle; r means the bar used it and needs a
  // redraw, even where the state stayed the same.
  const bm::Saida nada{}, r{1, true};
  const struct {
    const char* nome;
    bool sistema;
    std::vector<Passo> passos;
  } casos[] = {
      {"F10 arms, Right wraps through the pseudo-menu, Down opens at the first item",
       true,
       {{"F10", false, r, bm::kArmada, 0},
        {"Right", false, r, bm::kArmada, 1},
        {"right", false, r, bm::kArmada, 2},
        {"Right", false, r, bm::kArmada, 3},
        {"Right", false, r, bm::kArmada, 0},
        {"Left", false, r, bm::kArmada, 3},
        {"Left", false, r, bm::kArmada, 2},
        {"Down", false, r, bm::kAberto, 0}}},
      {"Up and Down wrap and skip separators; Escape backs out one level at a time",
       false,
       {{"F10", false, r, bm::kArmada, 0},
        {"Return", false, r, bm::kRealcado, 0},
        {"Up", false, r, bm::kRealcado, 3},
        {"Down", false, r, bm::kRealcado, 0},
        {"Down", false, r, bm::kRealcado, 1},
        {"Down", false, r, bm::kRealcado, 3},
        {"Escape", false, r, bm::kArmada, 0},
        {"Escape", false, r, bm::kInativa, 0},
        {"Escape", false, nada, bm::kInativa, 0}}},
      {"Return chooses; keypad Enter too",
       false,
       {{"F10", false, r, bm::kArmada, 0},
        {"Keypad Enter", false, r, bm::kRealcado, 0},
        {"Down", false, r, bm::kRealcado, 1},
        {"Return", false, {2, true, 3}, bm::kInativa, 1}}},
      {"Alt+letter opens a title; a letter chooses its item",
       false,
       {{"o", true, r, bm::kRealcado, 0},
        {"P", false, {2, true, 27}, bm::kInativa, 0},
        {"G", true, r, bm::kRealcado, 0},
        {"x", false, {2, true, 5}, bm::kInativa, 0}}},
      {"Alt with no title's letter closes an active bar and passes on when inactive",
       false,
       {{"q", true, nada, bm::kInativa, 0},
        {"F10", false, r, bm::kArmada, 0},
        {"q", true, r, bm::kInativa, 0},
        {"Left Alt", true, nada, bm::kInativa, 0}}},
      {"only separators: Up, Down and Return do nothing",
       false,
       {{"F10", false, r, bm::kArmada, 0},
        {"Left", false, r, bm::kArmada, 2},
        {"Down", false, r, bm::kAberto, 0},
        {"Down", false, r, bm::kAberto, 0},
        {"Return", false, r, bm::kAberto, 0},
        {"Right", false, r, bm::kRealcado, 0},
        {"F10", false, r, bm::kInativa, 0}}},
      {"Alt+Space opens the pseudo-menu; Down; disabled items are never chosen",
       true,
       {{"Space", true, r, bm::kRealcado, 0},
        {"Down", false, r, bm::kRealcado, 1},
        {"Return", false, {1, false}, bm::kRealcado, 1},
        {"m", false, {1, false}, bm::kRealcado, 1},
        {"n", false, r, bm::kInativa, 1}}},
      {"the pseudo-menu's letters; Close gives its command",
       true,
       {{"Space", true, r, bm::kRealcado, 0}, {"C", false, {3, true, 5}, bm::kInativa, 0}}},
      {"Alt+Space without the frame is any other Alt key",
       false,
       {{"space", true, nada, bm::kInativa, 0}}},
      {"an armed bar opens a title by its letter, other keys do nothing",
       false,
       {{"F10", false, r, bm::kArmada, 0},
        {"z", false, r, bm::kArmada, 0},
        {"o", false, r, bm::kRealcado, 0}}},
  };
  // The scenarios with sistema set have four stops for Left and Right instead of three. In the
  // pseudo-menu, Down does reach the disabled Move, but Return and its letter leave the menu open
  // without a redraw; "&Nothing" is enabled without a command, so its letter closes the menu. A
  // first value of 3 marks a pseudo-menu command, as 2 marks an ordinary one.
  for (const auto& c : casos) {
    auto b = c.sistema ? com_sistema() : barra();
    for (std::size_t i = 0; i < c.passos.size(); ++i) {
      const Passo& p = c.passos[i];
      EXPECT_EQ(b.tecla(p.tecla, p.alt), p.saida) << c.nome << " step " << i;
      EXPECT_EQ(b.estado, p.estado) << c.nome << " step " << i;
      // Both states use the same member: for a title when armed and for an item when highlighted.
      if (b.estado == bm::kRealcado || b.estado == bm::kArmada) {
        EXPECT_EQ(b.item, p.item) << c.nome << " step " << i;
      }
      // A key must not leave a drag under way, or later mouse motion would act as if the button
      // were held.
      EXPECT_FALSE(b.arrastando);
    }
  }
  // No titles: no key is the bar's.
  auto v = bm::BarraMenus::nova(config(), {}, {});
  // Even F10 is passed on, since there is no title to arm.
  EXPECT_EQ(v.tecla("F10", false), nada);
  // Title letters only from one-byte names; "&&" is no mnemonic.
  auto b = barra();
  // The letter matches in either case, so "G" and "g" would find the same title.
  EXPECT_EQ(b.titulo_por_mnemonica("G"), 0u);
  EXPECT_EQ(b.titulo_por_mnemonica("go"), std::nullopt);
  EXPECT_EQ(b.titulo_por_mnemonica("h"), std::nullopt);  // "Help" has no "&"
  // Restricting the bar to the system menu also takes the titles' letters away.
  b.so_menu_sistema = true;
  EXPECT_EQ(b.titulo_por_mnemonica("g"), std::nullopt);
}

TEST(BarraMenus, SistemaPeloMouse) {
  auto b = com_sistema();
  // The system box is the pseudo-menu's title; its disabled item cannot be chosen by a click.
  EXPECT_EQ(b.titulo_no_ponto(fonte(), 17, 17), 3u);
  EXPECT_EQ(b.titulo_no_ponto(fonte(), 18, 5), std::nullopt);
  // A click on the box works as on any title: the press opens the menu and the release highlights
  // its first item, Restore.
  EXPECT_EQ(b.botao_pressionado(fonte(), kMarcas, 5, 5), (bm::Saida{1, true}));
  EXPECT_EQ(b.botao_solto(fonte(), kMarcas, 5, 5), (bm::Saida{1, true}));
  EXPECT_EQ(b.estado, bm::kRealcado);
  const auto l = b.dispor_menu(3, fonte(), kMarcas);
  // Below the menu row, which the pull-down covers and whose titles a press would reach first.
  const std::int32_t y_mover = l.retangulo.y0 + l.linhas[1].first + 5;
  // Here y is 18 + 11 + 5 = 34, inside Move's row of 29 to 39 and past the titles, which end at
  // 31. The release on the disabled item changes nothing, so no redraw is asked for.
  EXPECT_EQ(b.botao_pressionado(fonte(), kMarcas, 5, y_mover), (bm::Saida{1, true}));
  EXPECT_EQ(b.botao_solto(fonte(), kMarcas, 5, y_mover), (bm::Saida{1, false}));
  EXPECT_EQ(b.estado, bm::kRealcado);
  // Entry 5 starts 47 rows down, after four items of 10 and a separator of 6 plus the frame row,
  // so y is 66. It is enabled but has no command, so the release simply closes the menu.
  const std::int32_t y_nada = l.retangulo.y0 + l.linhas[5].first + 1;
  EXPECT_EQ(b.botao_pressionado(fonte(), kMarcas, 5, y_nada), (bm::Saida{1, true}));
  EXPECT_EQ(b.botao_solto(fonte(), kMarcas, 5, y_nada), (bm::Saida{1, true}));
  EXPECT_EQ(b.estado, bm::kInativa);
  // With the titles out of reach only the system box answers.
  b.so_menu_sistema = true;
  // This point is inside the "Game" title, which covers y 19 to 31, and would answer 0 without the
  // restriction.
  EXPECT_EQ(b.titulo_no_ponto(fonte(), 5, 25), std::nullopt);
}

// The result is dereferenced unchecked, so the point must lie on the surface.
std::uint8_t px(const Quadro& q, std::int64_t x, std::int64_t y) {
  return *q.pixel(x, y);
}

TEST(DesenhoBarra, LinhaTitulosEPullDown) {
  auto b = barra();
  // No font: the row and its line only.
  Quadro q = Quadro::novo(120, 80, 200);
  // Every column is checked because the row and its line cross the whole surface, well past the
  // last title's end at 90. Row 13 must keep the fill colour.
  bm::desenhar_pull_down(b, q, nullptr, kMarcas);
  for (std::int64_t x = 0; x < 120; ++x) {
    EXPECT_EQ(px(q, x, 0), kFundo);
    EXPECT_EQ(px(q, x, 11), kFundo);
    EXPECT_EQ(px(q, x, 12), kBorda);
    EXPECT_EQ(px(q, x, 13), 200);
  }
  // Armed on Options: its box in the highlight, its text in the highlight's text colour.
  b.estado = bm::kArmada;
  b.item = 1;
  q = Quadro::novo(120, 80, 200);
  bm::desenhar_pull_down(b, q, &fonte(), kMarcas);
  // The title's box is 26 to 64 and its text starts 5 further in, at 31. The pixels at 5 and 64
  // show that the neighbours on both sides keep their plain colours.
  EXPECT_EQ(px(q, 26, 0), kRealce);
  EXPECT_EQ(px(q, 31, 0), kTextoRealce);
  EXPECT_EQ(px(q, 63, 11), kRealce);
  EXPECT_EQ(px(q, 5, 0), kTexto);
  EXPECT_EQ(px(q, 64, 0), kFundo);
  EXPECT_EQ(px(q, 0, 9), kFundo);  // "&Game"'s underline row: y + 8 + 1
  // The underline is as wide as its letter: "G" takes columns 5 to 8, so column 9 is background
  // again.
  EXPECT_EQ(px(q, 5, 9), kTexto);
  EXPECT_EQ(px(q, 9, 9), kFundo);

  // Open Game with Save highlighted: (0, 12)-(58, 50), shadow on the right and below.
  b.abrir_menu(0);
  // Opening highlights the first item; overwriting the index moves the highlight to Save.
  b.item = 1;
  q = Quadro::novo(120, 80, 200);
  bm::desenhar_pull_down(b, q, &fonte(), kMarcas);
  EXPECT_EQ(px(q, 0, 12), kBorda);
  EXPECT_EQ(px(q, 57, 49), kBorda);
  EXPECT_EQ(px(q, 1, 13), kFundo);
  // The shadow is one pixel wide and shifted by one: column 58 from y 13 down, and row 50 from x 1
  // on. So (0, 50) and (59, 40) keep the fill colour.
  EXPECT_EQ(px(q, 58, 13), kSombra);
  EXPECT_EQ(px(q, 58, 50), kSombra);
  EXPECT_EQ(px(q, 0, 50), 200);
  EXPECT_EQ(px(q, 1, 50), kSombra);
  EXPECT_EQ(px(q, 59, 40), 200);
  // The separator's line spans the whole width, frame columns included.
  for (std::int64_t x = 0; x < 58; ++x) EXPECT_EQ(px(q, x, 12 + 21 + 2), kBorda) << x;
  // The highlighted row: (1, 23)-(57, 33) in the highlight; label at x 8, accelerator at x 30.
  EXPECT_EQ(px(q, 1, 23), kRealce);
  EXPECT_EQ(px(q, 56, 32), kRealce);
  EXPECT_EQ(px(q, 8, 23), kTextoRealce);
  EXPECT_EQ(px(q, 30, 23), kTextoRealce);
  EXPECT_EQ(px(q, 53, 23), kTextoRealce);
  EXPECT_EQ(px(q, 8, 13), kTexto);  // "New"
  // The title row shows Game highlighted.
  EXPECT_EQ(px(q, 0, 0), kRealce);

  // Without a shadow no pixel right of x1 or below y1 changes.
  auto c = config();
  c.cores.sombra.reset();
  auto s = barra(c);
  s.abrir_menu(0);
  q = Quadro::novo(120, 80, 200);
  bm::desenhar_pull_down(s, q, &fonte(), kMarcas);
  // The scan starts at 13 because the line under the bar, at row 12, runs across the whole surface
  // and so changes pixels right of the pull-down as well.
  for (std::int64_t y = 13; y < 80; ++y)
    for (std::int64_t x = 0; x < 120; ++x)
      if (x >= 58 || y >= 50) {
        EXPECT_EQ(px(q, x, y), 200) << x << ", " << y;
      }
}

TEST(DesenhoBarra, MarcasEItensDesabilitados) {
  // Music checked when its flag is set, Fast when the speed is 2; the mark is cut at the row.
  auto c = config();
  // The mark has 12 rows and an item 10. Its last row of five would land at y 13 + 11 = 24, inside
  // the Pause item, which is why (27, 24) must still be background.
  c.marca = {"###", "#", "", "", "", "", "", "", "", "", "", "#####"};
  c.marca_y = 0;
  auto b = barra(c);
  b.abrir_menu(1);
  bm::MarcasMenu m;
  // Flag 1 is what checks Music.
  m.opcoes[1] = true;
  m.velocidade = 2;
  Quadro q = Quadro::novo(120, 80, 200);
  bm::desenhar_pull_down(b, q, &fonte(), m);
  // Options' pull-down at x 26; rows at y 13, 23, 33. Music is highlighted (first item).
  EXPECT_EQ(px(q, 27, 13), kTextoRealce);
  EXPECT_EQ(px(q, 29, 13), kTextoRealce);
  EXPECT_EQ(px(q, 27, 14), kTextoRealce);
  EXPECT_EQ(px(q, 28, 14), kRealce);
  EXPECT_EQ(px(q, 27, 33), kTexto);  // Fast
  EXPECT_EQ(px(q, 27, 23), kFundo);  // Pause gets no mark
  EXPECT_EQ(px(q, 27, 24), kFundo);
  // The mark follows the speed on each drawing: with 1 instead of 2, the place where Fast had its
  // mark is plain.
  m.velocidade = 1;
  q = Quadro::novo(120, 80, 200);
  bm::desenhar_pull_down(b, q, &fonte(), m);
  EXPECT_EQ(px(q, 27, 33), kFundo);

  // The pseudo-menu: Move is disabled; plain it is in the disabled colour, highlighted a
  // checkerboard of the highlight's two colours.
  auto s = com_sistema();
  s.abrir_menu(3);
  q = Quadro::novo(120, 120, 200);
  bm::desenhar_pull_down(s, q, &fonte(), kMarcas);
  const auto l = s.dispor_menu(3, fonte(), kMarcas);
  // Move's row is 18 + 11 = 29. The pull-down is drawn over the menu row, which reaches down to
  // 31, so these pixels are the item's and not a title's.
  const std::int64_t y_mover = l.retangulo.y0 + l.linhas[1].first;
  EXPECT_EQ(px(q, 8, y_mover), kDesab);
  s.item = 1;
  q = Quadro::novo(120, 120, 200);
  bm::desenhar_pull_down(s, q, &fonte(), kMarcas);
  // Columns 8 to 11 are the first letter, solid ink. At y 29 the sum for x 8 is 37, odd, so the
  // background shows; for x 9 it is 38, so the text colour does.
  for (std::int64_t x = 8; x < 12; ++x)
    EXPECT_EQ(px(q, x, y_mover), (x + y_mover) % 2 == 0 ? kTextoRealce : kRealce) << x;
  // The title row draws no title highlighted for the pseudo-menu.
  EXPECT_EQ(px(q, 50, 20), kTexto);
}

TEST(BarraTitulo, Zonas) {
  const auto m = moldura();
  // Zone 0 is the system box, 1 minimize, 2 maximize, 3 the caption and 255 outside. Counting from
  // the right edge, maximize takes 622 to 639 and minimize 603 to 620; the dividing columns 602
  // and 621 count as caption.
  const struct {
    std::int64_t x, y;
    std::uint8_t zona;
  } casos[] = {
      {0, 0, 0},    {17, 17, 0},  {18, 0, 3},   {602, 5, 3},    {621, 5, 3},
      {603, 5, 1},  {620, 5, 1},  {622, 5, 2},  {639, 17, 2},   {640, 5, 255},
      {-1, 5, 255}, {5, -1, 255}, {5, 18, 255}, {300, 18, 255},
  };
  for (const auto& c : casos)
    EXPECT_EQ(bm::zona_titulo(m, 640, c.x, c.y), c.zona) << c.x << ", " << c.y;
}

TEST(BarraTitulo, Desenho) {
  auto m = moldura();
  m.texto = std::string(200, 'W');  // wider than the span: centred and cut at both ends
  // In order: active, system box inverted, can be maximized, and the zone of the button held down,
  // with 255 for none.
  const bm::MarcasTitulo ativa{1, 0, 1, 255};
  Quadro q = Quadro::novo(640, 30, 200);
  bm::desenhar_barra_titulo(m, q, &fonte(), ativa);
  for (std::int64_t y = 0; y < 18; ++y) {
    for (std::int64_t x = 0; x < 640; ++x) {
      const bool legenda = px(q, x, y) == 14;
      // The text is 800 pixels wide against a span of 583, from 19 to 601, so its solid ink must
      // fill the span and stop at both ends. Vertically it is centred: (18 - 10) / 2 = 4, then 8
      // rows of ink.
      if (x >= 19 && x <= 601 && y >= 4 && y < 12) {
        EXPECT_TRUE(legenda) << x << ", " << y;
      }
      if (x < 19 || x > 601) {
        EXPECT_FALSE(legenda) << x << ", " << y;
      }
    }
  }
  // The line lies just below the bar's 18 rows and spans the full width, buttons included.
  for (std::int64_t x = 0; x < 640; ++x) EXPECT_EQ(px(q, x, 18), 0) << x;
  EXPECT_EQ(px(q, 19, 29), 200);
  EXPECT_EQ(px(q, 18, 5), 0);  // line right of the system box
  EXPECT_EQ(px(q, 0, 0), 7);   // system box face
  EXPECT_EQ(px(q, 2, 7), 0);   // its bar's outline
  EXPECT_EQ(px(q, 5, 8), 15);  // and fill
  EXPECT_EQ(px(q, 15, 9), 8);  // and shadow
  // Raised buttons: light top-left, dark bottom-right; minimize's glyph points down.
  EXPECT_EQ(px(q, 602, 5), 0);
  EXPECT_EQ(px(q, 603, 0), 15);
  EXPECT_EQ(px(q, 619, 0), 15);
  EXPECT_EQ(px(q, 620, 0), 8);
  EXPECT_EQ(px(q, 603, 17), 8);
  // Minimize's glyph has its wide row at 7, starting at 608, and its tip at (611, 10). Maximize's
  // is turned over, with the tip at (630, 6) and the wide row at 9 starting at 627.
  EXPECT_EQ(px(q, 608, 7), 9);
  EXPECT_EQ(px(q, 611, 10), 9);
  EXPECT_EQ(px(q, 630, 6), 9);  // maximize points up
  EXPECT_EQ(px(q, 627, 9), 9);
  EXPECT_EQ(px(q, 626, 9), 7);

  // Inactive, no font, minimize held, not maximizable, system box inverted.
  const bm::MarcasTitulo outra{0, 1, 0, 1};
  q = Quadro::novo(640, 30, 200);
  bm::desenhar_barra_titulo(m, q, nullptr, outra);
  EXPECT_EQ(px(q, 300, 5), 15);
  // Inverting flips the low four bits of each index: the face 7 becomes 8, and the bar's fill 15
  // becomes 0.
  EXPECT_EQ(px(q, 0, 0), 7 ^ 15);
  EXPECT_EQ(px(q, 5, 8), 0);
  // A held button has the dark colour on its top and left edges and no light edge; (604, 17) is
  // plain face where a raised button would be dark.
  EXPECT_EQ(px(q, 603, 0), 8);  // sunken
  EXPECT_EQ(px(q, 603, 17), 8);
  EXPECT_EQ(px(q, 604, 17), 7);
  EXPECT_EQ(px(q, 609, 8), 9);  // glyph moved by (1, 1)
  EXPECT_EQ(px(q, 608, 7), 7);
  // The restore glyph has an upper and a lower part with the button's face between them, as the
  // pixel at y 8 shows.
  EXPECT_EQ(px(q, 630, 4), 9);  // restore glyph
  EXPECT_EQ(px(q, 630, 13), 9);
  EXPECT_EQ(px(q, 630, 8), 7);
}

// Random sizes and scripts of presses, moves, releases and keys: the state stays in 0..3, the
// item and menu name existing entries, and drawing stays inside the surface.
TEST(BarraMenus, RoteirosAleatorios) {
  // A fixed seed makes a failing run repeatable with the same standard library.
  std::mt19937 g(35);
  const auto num = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
  const char* teclas[] = {"F10",   "Left", "Right", "Up", "Down", "Return",      "Escape",
                          "Space", "a",    "m",     "x",  "G",    "Keypad Enter"};
  // The measures go negative or to 0 on purpose: rows may have no height, margins may overlap and
  // marks may fall off the item, and the checks below must still hold.
  for (int rodada = 0; rodada < 200; ++rodada) {
    auto c = config();
    c.altura_barra = static_cast<std::int16_t>(num(0, 30));
    c.margem_titulo = static_cast<std::int16_t>(num(-10, 20));
    c.altura_item = static_cast<std::int16_t>(num(-5, 30));
    c.altura_separador = static_cast<std::int16_t>(num(-5, 20));
    c.linha_separador = static_cast<std::int16_t>(num(-5, 20));
    c.margem_texto = static_cast<std::int16_t>(num(-20, 40));
    c.espaco_atalho = static_cast<std::int16_t>(num(-20, 40));
    c.margem_direita = static_cast<std::int16_t>(num(-20, 40));
    c.marca_x = static_cast<std::int16_t>(num(-40, 80));
    c.marca_y = static_cast<std::int16_t>(num(-40, 40));
    if (num(0, 1) == 0) c.cores.sombra.reset();
    auto b = barra(c);
    // About half of the rounds have the system menu, so both cycles of titles are exercised. It
    // has to be built before seguir_maximizar can change its entries.
    if (num(0, 1) == 0) {
      auto m = moldura();
      m.altura = static_cast<std::int16_t>(num(0, 40));
      m.lado_botao = static_cast<std::int16_t>(num(0, 40));
      b.montar_menu_sistema(m);
      b.seguir_maximizar(num(0, 1) == 0);
    }
    bm::MarcasMenu marcas;
    marcas.pausado = num(0, 1) == 0;
    marcas.opcoes[1] = true;
    marcas.velocidade = static_cast<std::int16_t>(num(0, 3));
    // The surface may be a single pixel or smaller than the bar itself, so the drawing has to clip
    // at its edges. It is reused through the round without being cleared.
    Quadro q = Quadro::novo(static_cast<std::size_t>(num(1, 200)),
                            static_cast<std::size_t>(num(1, 150)), 200);
    for (int passo = 0; passo < 60; ++passo) {
      // The points go past the surface on every side, as a drag can.
      const std::int32_t x = num(-20, 220), y = num(-20, 170);
      switch (num(0, 3)) {
        case 0:
          (void)b.botao_pressionado(fonte(), marcas, x, y);
          break;
        case 1:
          (void)b.mover_mouse(fonte(), marcas, x, y);
          break;
        case 2:
          (void)b.botao_solto(fonte(), marcas, x, y);
          break;
        default:
          (void)b.tecla(teclas[num(0, 12)], num(0, 3) == 0);
          break;
      }
      ASSERT_LE(b.estado, 3);
      const std::size_t n = b.titulos.size();
      // The menu's index has a meaning only while a menu is open, and the item's only while one is
      // highlighted, so each is checked just in those states.
      if (b.tem_menu_aberto()) {
        ASSERT_TRUE(b.menu < n || b.eh_sistema(b.menu)) << b.menu;
        if (b.estado == bm::kRealcado) {
          const auto textos = b.textos_do_menu(b.menu);
          ASSERT_LT(b.item, textos.size());
          // Neither mouse nor keyboard may leave the highlight on a separator.
          ASSERT_NE(textos[b.item], "---");
        }
      }
      if (b.estado == bm::kArmada) {
        // When armed, the item is a title's index, so it is held against the titles and the
        // pseudo-menu instead of a menu's entries.
        ASSERT_TRUE(b.item < n || b.eh_sistema(b.item)) << b.item;
      }
      bm::desenhar_pull_down(b, q, &fonte(), marcas);
      if (b.barra_titulo)
        bm::desenhar_barra_titulo(
            *b.barra_titulo, q, &fonte(),
            {static_cast<std::uint8_t>(num(0, 1)), 1, 0, static_cast<std::uint8_t>(num(1, 2))});
      // Drawing must not resize the surface, and a clip set while drawing must be gone afterwards,
      // or it would cut whatever is drawn next.
      ASSERT_EQ(q.pixels.size(), q.largura * q.altura);
      ASSERT_FALSE(q.recorte.has_value());
    }
  }
}

}  // namespace
