// The tools menu: menu_ferramentas.json and its errors, the placement with and without a frame on
// the driver's grid, the pointer over items, submenus and the quick-game item in each form, the
// hit test of the whole menu, the drawing pixel by pixel and against a golden picture, and random
// settings and pointers that never draw off the menu nor report past its items.

#include "core/menu_ferramentas.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apoio_popups.hpp"
#include "core/telas/telas.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/dourados_png.hpp"
#include "formats/png.hpp"

namespace {

namespace mf = engine::core::menu_ferramentas;
using apoio_popups::Mesa;
using engine::formats::janela::ElementoJanela;
using engine::formats::janela::LayoutJanela;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;
using Item = mf::ItemNoPonto;
using Json = nlohmann::json;
using mf::MenuFerramentas;

// Stands for nothing in three places: no current item, no open submenu, and no hit in an Item's
// tipo.
constexpr std::uint8_t kNada = mf::kNenhum;

// Parsed anew at each call, so a test can change its copy without touching another's.
Json distribuido() {
  return Json::parse(fixture::dado_distribuido("menu_ferramentas.json"));
}

// Braces refuse the narrowing from a computed int, so coordinates pass through this cast; the
// tests' own values fit in 16 bits.
std::int16_t i16(int v) {
  return static_cast<std::int16_t>(v);
}

// Fills in only the rectangle, which is what placement and the hit test are checked against here.
ElementoJanela elemento(Retangulo r) {
  ElementoJanela e;
  e.retangulo = r;
  return e;
}

// Element 0 of w x h, then `linhas` rows of 10 from row `primeira`, as wide as the window.
LayoutJanela lista(int w, int h, int primeira, int linhas) {
  LayoutJanela m;
  // Element 0 is the window itself: its size is what the placement centres and what a frame
  // surrounds.
  m.elementos.push_back(elemento({0, 0, i16(w), i16(h)}));
  // The title takes an element of its own, so the rows start at element 2 with a title and at
  // element 1 without. The first-item indices in config_simples count on this.
  if (primeira > 0) m.elementos.push_back(elemento({0, 0, i16(w), i16(primeira)}));
  // Row i covers primeira + 10i up to, not including, primeira + 10i + 10. With (60, 90, 10, 8)
  // the last row is 80 to 90 and ends flush with the window.
  for (int i = 0; i < linhas; ++i)
    m.elementos.push_back(
        elemento({0, i16(primeira + 10 * i), i16(w), i16(primeira + 10 * i + 10)}));
  return m;
}

// Leaves moldura unset, so menus built from it open without a frame unless a test adds one.
mf::ConfigMenuFerramentas config_simples() {
  mf::ConfigMenuFerramentas c;
  c.botao = "FERRAMENTAS";
  c.janela = 1;
  c.primeiro_item = 2;
  // The entries that are not 0 must stay at 1 and 5, the places where menu_simples puts its two
  // submenu templates.
  c.submenus = {0, 11, 0, 0, 0, 12, 0, 0};
  c.primeiro_item_submenu = 1;
  return c;
}

// The main template: a title, then the eight tools at rows 10 + 10p (60 x 90); submenus of
// three and two options; the quick window's item is its element 2 at (0, 15, 80, 30).
MenuFerramentas menu_simples(mf::ConfigMenuFerramentas c = config_simples()) {
  std::array<std::optional<LayoutJanela>, mf::kItens> submenus;
  submenus[1] = lista(40, 30, 0, 3);
  submenus[5] = lista(40, 20, 0, 2);
  // With no rows, lista leaves elements 0 and 1, so the item pushed next becomes element 2, the
  // index that primeiro_item holds in config_simples.
  LayoutJanela quick = lista(80, 30, 15, 0);
  quick.elementos.push_back(elemento({0, 15, 80, 30}));
  // The full-game template has one row at 0 to 10, although nothing in that form may be reported;
  // FormasQuickECompleto passes the pointer over it.
  return MenuFerramentas::novo(std::move(c), lista(60, 90, 10, 8), std::move(submenus),
                               std::move(quick), lista(70, 20, 0, 1));
}

// ---------------------------------------------------------------------------------------------
// menu_ferramentas.json

TEST(ConfigMenuFerramentas, DistribuidoCarregaComOsModelos) {
  Mesa m;
  const auto menu = MenuFerramentas::carregar(m.hub());
  ASSERT_TRUE(menu) << menu.error();
  EXPECT_EQ(menu->config.botao, "FERRAMENTAS");
  ASSERT_TRUE(menu->config.moldura);
  for (std::size_t i = 0; i < mf::kItens; ++i)
    EXPECT_EQ(menu->submenus[i].has_value(), i == 1 || i == 5) << i;
  // Both are optional in the menu, and abrir_submenu refuses a form whose template is absent, so
  // loading has to fill them here.
  EXPECT_TRUE(menu->modelo_quick);
  EXPECT_TRUE(menu->modelo_completo);
  // The tools are the last elements of the shipped template: nothing comes before primeiro_item +
  // 8 ends but the title part and the tools, and nothing follows.
  EXPECT_EQ(menu->modelo.elementos.size(), menu->config.primeiro_item + mf::kItens);
  // The state after loading.
  EXPECT_EQ(menu->forma, MenuFerramentas::kExperimental);
  EXPECT_EQ(menu->item_atual, kNada);
  EXPECT_EQ(menu->submenu_aberto, kNada);
  EXPECT_FALSE(menu->moldura_posta);
}

TEST(ConfigMenuFerramentas, FormasQueSeLeem) {
  Json j = distribuido();
  // An unknown key does not make the reading fail.
  j["_comentario"] = {1, 2};
  // A null frame and, further down, a missing one must read the same: no frame.
  j["moldura"] = nullptr;
  auto c = mf::ConfigMenuFerramentas::ler_json(j);
  ASSERT_TRUE(c) << c.error();
  EXPECT_FALSE(c->moldura);
  EXPECT_EQ(c->janela_quick, 2013);
  j.erase("moldura");
  c = mf::ConfigMenuFerramentas::ler_json(j);
  ASSERT_TRUE(c) << c.error();
  EXPECT_FALSE(c->moldura);

  // The array form takes the fields by position. Seven is the shortest length accepted, ending
  // with deslocamento; the four after it (cor_item_atual, moldura, janela_quick, janela_completo)
  // then take 0 or no frame.
  const Json sete = Json::array({"B", {1, 2}, 3, 4, {0, 5, 0, 0, 0, 0, 0, 6}, 7, {-8, 9}});
  c = mf::ConfigMenuFerramentas::ler_json(sete);
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->botao, "B");
  EXPECT_EQ(c->submenus[7], 6);
  EXPECT_EQ(c->deslocamento, (std::array<std::int16_t, 2>{-8, 9}));
  EXPECT_EQ(c->cor_item_atual, 0);
  EXPECT_FALSE(c->moldura);
  EXPECT_EQ(c->janela_quick, 0);
  EXPECT_EQ(c->janela_completo, 0);

  Json com_moldura = sete;
  // Position eight is cor_item_atual, so it has to be filled before the frame can follow as
  // position nine. The frame is read by position too, with its content shift as a nested pair.
  com_moldura.push_back(9);
  com_moldura.push_back(Json::array({20, 0, 3, 7, 0, {1, 2}}));
  c = mf::ConfigMenuFerramentas::ler_json(com_moldura);
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->moldura, (mf::MolduraMenu{20, 0, 3, 7, 0, {1, 2}}));
}

TEST(ConfigMenuFerramentas, ErrosNomeiamOArquivo) {
  struct Caso {
    const char* nome;
    // A plain function pointer is enough, since none of the lambdas below captures anything.
    void (*mudar)(Json&);
    const char* mensagem;
  };
  // Too short and too long read differently: a short array names the length it should have, a long
  // one only says that fewer elements were expected.
  const Caso casos[] = {
      {"submenus of seven", [](Json& j) { j["submenus"] = {0, 0, 0, 0, 0, 0, 0}; },
       "invalid length 7, expected an array of length 8"},
      {"submenus of nine", [](Json& j) { j["submenus"] = {0, 0, 0, 0, 0, 0, 0, 0, 0}; },
       "invalid length 9, expected fewer elements in array"},
      {"offset of one", [](Json& j) { j["deslocamento"] = {1}; },
       "invalid length 1, expected an array of length 2"},
      {"missing required", [](Json& j) { j.erase("deslocamento"); },
       "missing field `deslocamento`"},
      {"negative index", [](Json& j) { j["primeiro_item"] = -1; },
       "invalid value: integer `-1`, expected u64"},
      {"frame of five",
       [](Json& j) {
         j["moldura"] = {20, 0, 3, 7, 0};
       },
       "invalid length 5, expected struct MolduraMenu with 6 elements"},
      {"frame as text", [](Json& j) { j["moldura"] = "x"; },
       "invalid type: string \"x\", expected struct MolduraMenu"},
      {"array of six",
       [](Json& j) {
         // Six values stop just before deslocamento, the last one required.
         j = Json::array({"B", {1, 2}, 3, 4, {0, 0, 0, 0, 0, 0, 0, 0}, 7});
       },
       "invalid length 6, expected struct ConfigMenuFerramentas with 11 elements"},
      {"array of twelve",
       [](Json& j) {
         // The eleven fields in order, with null for no frame, and one value too many.
         j = Json::array(
             {"B", {1, 2}, 2010, 4, {0, 0, 0, 0, 0, 0, 0, 0}, 7, {0, 0}, 0, nullptr, 0, 0, 0});
       },
       "invalid length 12, expected fewer elements in array"},
      {"not a record", [](Json& j) { j = 5; },
       "invalid type: integer `5`, expected struct ConfigMenuFerramentas"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case has its own installation, so one broken file cannot reach the next case.
    Mesa m;
    Json j = distribuido();
    c.mudar(j);
    // The changed file goes in before abrir and before the hub is used, so that carregar reads the
    // changed text.
    m.inst.dado("menu_ferramentas.json", j.dump());
    m.abrir();
    const auto r = MenuFerramentas::carregar(m.hub());
    ASSERT_FALSE(r);
    // The reader's message comes after the file's full path and a colon.
    EXPECT_EQ(r.error(),
              engine::recursos::texto_do_caminho(m.inst.pasta_dados() / "menu_ferramentas.json") +
                  ": " + c.mensagem);
  }
  // A template that cannot be loaded, main or submenu.
  for (const char* chave : {"janela", "janela_completo"}) {
    Mesa m;
    Json j = distribuido();
    j[chave] = 4321;
    m.inst.dado("menu_ferramentas.json", j.dump());
    m.abrir();
    const auto r = MenuFerramentas::carregar(m.hub());
    ASSERT_FALSE(r) << chave;
    // The expected text comes from carregar_modelo itself: its error must pass through unchanged,
    // with no menu_ferramentas.json path in front.
    EXPECT_EQ(r.error(), engine::core::telas::carregar_modelo(m.hub(), 4321).error());
  }
}

// ---------------------------------------------------------------------------------------------
// Placement

TEST(MenuFerramentas, Colocacao) {
  struct Caso {
    const char* nome;
    std::optional<mf::MolduraMenu> moldura;
    Retangulo ancora;
    std::int16_t passo;
    // Empty when no frame is expected; moldura_posta must then be false.
    std::optional<Retangulo> quadro;
    std::int16_t x, y;
  };
  // Worked for the first anchor with no grid: its centre is column 120, less half of the window's
  // 60 gives the frame's left, 90, and the window starts 3 further in, at 93. The frame measures
  // 60 + 2 * 3 by 40 + 2 * 3, from row 20.
  const mf::MolduraMenu m{20, 0, 3, 7, 0, {0, 0}};
  // The grid aligns the window, not the frame: with a step of 8 the window's 93 becomes 96 and the
  // frame follows to 93. Left of the screen, -57 becomes -56 with a step of 2. In "shifts" the 5
  // moves frame and window together, while {1, 2} moves the window alone: 95 + 3 + 1 = 99 and 20 +
  // 3 + 2 = 25.
  const Caso casos[] = {
      {"grid of 8", m, {100, 40, 140, 60}, 8, Retangulo{93, 20, 159, 66}, 96, 23},
      {"no grid", m, {100, 40, 140, 60}, 1, Retangulo{90, 20, 156, 66}, 93, 23},
      {"grid below 2", m, {100, 40, 140, 60}, -4, Retangulo{90, 20, 156, 66}, 93, 23},
      {"shifts",
       mf::MolduraMenu{20, 5, 3, 7, 0, {1, 2}},
       {100, 40, 140, 60},
       1,
       Retangulo{95, 20, 161, 66},
       99,
       25},
      {"left of the screen, grid of 2",
       m,
       {-40, 0, -20, 10},
       2,
       Retangulo{-59, 20, 7, 66},
       -56,
       23},
      {"no frame", std::nullopt, {100, 40, 140, 60}, 8, std::nullopt, 102, 59},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    auto cfg = config_simples();
    cfg.moldura = c.moldura;
    // Set for every case but seen only without a frame, where the origin is the anchor's left and
    // bottom plus this: 100 + 2 and 60 - 1. The step of 8 given there has no effect either.
    cfg.deslocamento = {2, -1};
    MenuFerramentas menu =
        MenuFerramentas::novo(cfg, lista(60, 40, 0, 0), {}, std::nullopt, std::nullopt);
    // The template holds only element 0, yet the 4 is kept as the current item: abrir does not
    // check it against the template.
    menu.abrir(c.ancora, 4, c.passo);
    EXPECT_EQ(menu.moldura_posta, c.quadro.has_value());
    if (c.quadro) {
      EXPECT_EQ(menu.retangulo_moldura, *c.quadro);
    }
    EXPECT_EQ(menu.origem_x, c.x);
    EXPECT_EQ(menu.origem_y, c.y);
    EXPECT_EQ(menu.item_atual, 4);
    EXPECT_EQ(menu.forma, MenuFerramentas::kExperimental);
  }
}

TEST(MenuFerramentas, FormasQuickECompleto) {
  MenuFerramentas menu = menu_simples();
  menu.abrir({100, 0, 120, 20}, 2, 1);
  // No template for the experimental form's number, nor without one: nothing changes.
  EXPECT_FALSE(menu.abrir_submenu(MenuFerramentas::kExperimental, {0, 0, 10, 10}, 1));
  MenuFerramentas sem =
      MenuFerramentas::novo(config_simples(), lista(60, 90, 10, 8), {}, std::nullopt, std::nullopt);
  sem.abrir({100, 0, 120, 20}, 2, 1);
  EXPECT_FALSE(sem.abrir_submenu(MenuFerramentas::kQuick, {0, 0, 10, 10}, 1));
  EXPECT_FALSE(sem.abrir_submenu(MenuFerramentas::kCompleto, {0, 0, 10, 10}, 1));
  // A refused form must leave the earlier opening whole. Had the menu been placed before the
  // refusal, its origin row would be 10, the second anchor's bottom, and not 20.
  EXPECT_EQ(sem.forma, MenuFerramentas::kExperimental);
  EXPECT_EQ(sem.item_atual, 2);
  EXPECT_EQ(sem.origem_y, 20);

  // Quick: its only item (100, 35, 180, 50), under the pointer or not.
  ASSERT_TRUE(menu.abrir_submenu(MenuFerramentas::kQuick, {100, 0, 120, 20}, 1));
  // Changing the form drops the current item 2 that abrir had set.
  EXPECT_EQ(menu.item_atual, kNada);
  EXPECT_EQ(menu.item_no_ponto(110, 40), (Item{Item::kItemQuick, 0}));
  // item_no_ponto does more than answer: it records whether the pointer is on the quick item, and
  // desenhar uses that for the highlight.
  EXPECT_TRUE(menu.item_quick_no_ponteiro);
  EXPECT_TRUE(menu.parte_no_ponto(170, 25));  // the quick window is 80 wide
  // The title is part of the window but no item, so asking there also clears the record.
  EXPECT_EQ(menu.item_no_ponto(110, 25), Item{});
  EXPECT_FALSE(menu.item_quick_no_ponteiro);

  // A full game reports nothing anywhere.
  ASSERT_TRUE(menu.abrir_submenu(MenuFerramentas::kCompleto, {100, 0, 120, 20}, 1));
  // The sweep covers the whole window, its one row and a margin around it.
  for (int y = 15; y < 130; y += 3)
    for (int x = 95; x < 200; x += 5) ASSERT_EQ(menu.item_no_ponto(x, y), Item{}) << x << "," << y;
  // The window is now the full-game one, columns 100 to 169; with the quick window's width of 80,
  // column 175 would still be inside.
  EXPECT_TRUE(menu.parte_no_ponto(165, 35));
  EXPECT_FALSE(menu.parte_no_ponto(175, 35));
}

// ---------------------------------------------------------------------------------------------
// The pointer

TEST(MenuFerramentas, PonteiroSobreItensESubmenus) {
  MenuFerramentas menu = menu_simples();
  menu.abrir({100, 0, 120, 20}, 3, 1);  // no frame: element 0 at (100, 20), tool p at 30 + 10p
  // The steps run in order on a single menu, so each expected state depends on the steps before
  // it.
  struct Passo {
    int x, y;
    Item item;
    std::uint8_t atual, submenu;
  };
  // Traced for (110, 45): 25 rows below the origin, less 10 of title, falls in tool 1. Its submenu
  // opens at the tool's right edge, 100 + 60, and at its top row, 20 + 10 + 10. Then (165, 55) is
  // 15 rows down in that submenu, which is option 1.
  const Passo passos[] = {
      {110, 45, {Item::kItem, 1}, 1, 1},  // opens tool 1's submenu at (160, 40)
      {165, 55, {1, 1}, 1, 1},            // its option 1 keeps the current item
      {195, 69, {1, 2}, 1, 1},
      {300, 300, {}, 1, 1},                   // off everything: nothing changes
      {110, 35, {Item::kItem, 0}, 0, kNada},  // tool 0 has no submenu: it closes
      {165, 55, {}, 0, kNada},
      {110, 85, {Item::kItem, 5}, 5, 5},  // tool 5's opens at (160, 80)
      {161, 99, {5, 1}, 5, 5},
      {110, 105, {Item::kItem, 7}, 7, kNada},
      {110, 25, {}, 7, kNada},  // the title: inside the window, no item
  };
  for (const Passo& p : passos) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    EXPECT_EQ(menu.item_no_ponto(p.x, p.y), p.item);
    EXPECT_EQ(menu.item_atual, p.atual);
    EXPECT_EQ(menu.submenu_aberto, p.submenu);
  }
  // The last step left no submenu open, so the pointer goes back to tool 1 before the submenu's
  // origin and area are checked.
  menu.item_no_ponto(110, 45);
  EXPECT_EQ(menu.origem_submenu_x, 160);
  EXPECT_EQ(menu.origem_submenu_y, 40);
  // Right and bottom edges are outside. (159, 109) is the last pixel of the 60 x 90 window and
  // (199, 69) the last of the 40 x 30 submenu; one column or row further no longer counts.
  const struct {
    int x, y;
    bool dentro;
  } partes[] = {{100, 20, true},  {159, 109, true}, {160, 40, true}, {199, 69, true},
                {200, 69, false}, {160, 70, false}, {99, 50, false}, {130, 110, false}};
  for (const auto& p : partes)
    EXPECT_EQ(menu.parte_no_ponto(p.x, p.y), p.dentro) << p.x << "," << p.y;
}

TEST(MenuFerramentas, IndicesForaDosModelosNaoDaoItens) {
  // The template's elements are 0 to 9, so 10 is the first index past the end. With the largest
  // value, adding a tool's number would wrap: tool 1 would land on element 0, the whole window,
  // and report a false hit.
  for (const std::uint64_t primeiro :
       {std::uint64_t{10}, std::uint64_t{500}, std::numeric_limits<std::uint64_t>::max()}) {
    auto c = config_simples();
    c.primeiro_item = primeiro;
    c.primeiro_item_submenu = primeiro;
    MenuFerramentas menu = menu_simples(c);
    menu.abrir({100, 0, 120, 20}, 3, 1);
    for (int y = 20; y < 110; y += 2) ASSERT_EQ(menu.item_no_ponto(110, y), Item{}) << y;
    // Since no tool was hit, the current item is still the one given to abrir.
    EXPECT_EQ(menu.item_atual, 3);
    ASSERT_TRUE(menu.abrir_submenu(MenuFerramentas::kQuick, {100, 0, 120, 20}, 1));
    EXPECT_EQ(menu.item_no_ponto(110, 40), Item{});
  }
  // Fewer than eight tools from primeiro_item: the template's end ends them.
  auto c = config_simples();
  // Elements 7, 8 and 9 become tools 0, 1 and 2, on screen rows 80 to 109; the rows above them are
  // no longer items.
  c.primeiro_item = 7;
  MenuFerramentas menu = menu_simples(c);
  menu.abrir({100, 0, 120, 20}, kNada, 1);
  EXPECT_EQ(menu.item_no_ponto(110, 105), (Item{Item::kItem, 2}));  // element 9
  EXPECT_EQ(menu.item_no_ponto(110, 85), (Item{Item::kItem, 0}));   // element 7
  EXPECT_EQ(menu.item_no_ponto(110, 75), Item{});                   // element 6
}

// ---------------------------------------------------------------------------------------------
// Drawing

struct Aberto {
  // Must stay before menu: members are built in the order of declaration, and menu is loaded
  // through this one's hub.
  Mesa mesa;
  MenuFerramentas menu;

  Aberto() : menu(*MenuFerramentas::carregar(mesa.hub())) {
    // The button (300, 2, 318, 18): the 76 x 96 window centred, its frame 3 wide from row 22.
    menu.abrir({300, 2, 318, 18}, kNada, 1);
  }
};

TEST(MenuFerramentas, DesenhoMolduraRealceESubmenu) {
  Aberto a;
  // The button's centre is 309; less half of 76 that gives 271, and 271 + 76 + 2 * 3 is 353.
  ASSERT_EQ(a.menu.retangulo_moldura, (Retangulo{271, 22, 353, 124}));
  ASSERT_EQ(a.menu.origem_x, 274);
  ASSERT_EQ(a.menu.origem_y, 25);
  EXPECT_EQ(a.menu.item_no_ponto(280, 50),
            (Item{Item::kItem, 1}));  // BARRIER at (276, 49, 348, 59)
  // Filled with 6, a colour that the checked parts of the menu do not have, so an untouched pixel
  // can be told from a drawn one.
  auto q = Quadro::novo(480, 160, 6);
  const auto textos = a.menu.desenhar(q, a.mesa.hub(), a.mesa.itf);
  EXPECT_TRUE(textos.empty());
  EXPECT_FALSE(q.recorte);
  // Pairs on either side of an edge, such as 270 and 271 or 407 and 408, fix where a part starts
  // and ends. Of the frame's 3 pixels the outer one is the outline and the other two the border.
  // Inverting turns the white 15 of a tool into 0.
  const struct {
    int x, y;
    std::uint8_t cor;
  } pixels[] = {
      {270, 22, 6},  {271, 22, 0},  {352, 123, 0}, {353, 123, 6},  // the outline
      {272, 23, 7},  {273, 24, 7},                                 // the border
      {276, 27, 14},                                               // the title
      {276, 39, 15},                                               // tool 0, white
      {276, 49, 0},  {347, 58, 0},                                 // tool 1 inverted
      {348, 49, 7},  {350, 51, 15}, {407, 82, 7},  {408, 82, 6},   // the submenu beside it
  };
  for (const auto& p : pixels) EXPECT_EQ(q.pixel(p.x, p.y), p.cor) << p.x << "," << p.y;

  // cor_item_atual takes no part.
  auto outro = a.menu;
  outro.config.cor_item_atual = 200;
  auto q2 = Quadro::novo(480, 160, 6);
  outro.desenhar(q2, a.mesa.hub(), a.mesa.itf);
  EXPECT_EQ(q2.pixels, q.pixels);

  // A frame that would let the window out clips it, and the highlight with it.
  outro.config.moldura->ajuste_conteudo = {-30, 0};
  outro.abrir({300, 2, 318, 18}, 0, 1);
  auto q3 = Quadro::novo(480, 160, 6);
  // desenhar sets a clip of its own while it draws, so a clip the caller already had must be back
  // afterwards; the first picture showed the same for no clip.
  q3.recorte = Retangulo{0, 0, 480, 160};
  outro.desenhar(q3, a.mesa.hub(), a.mesa.itf);
  EXPECT_EQ(q3.recorte, (Retangulo{0, 0, 480, 160}));
  EXPECT_EQ(q3.pixel(272, 40), 7);  // the border, not the window
  EXPECT_EQ(q3.pixel(274, 40), 0);  // tool 0 inverted from the inner edge
}

TEST(MenuFerramentas, QuickRealcaSoComOPonteiro) {
  Aberto a;
  ASSERT_TRUE(a.menu.abrir_submenu(MenuFerramentas::kQuick, {300, 2, 318, 18}, 1));
  // 112 x 34 centred: the frame (253, 22, 371, 62), the window at (256, 25), its item at (258, 43).
  ASSERT_EQ(a.menu.retangulo_moldura, (Retangulo{253, 22, 371, 62}));
  auto q = Quadro::novo(480, 100, 6);
  a.menu.desenhar(q, a.mesa.hub(), a.mesa.itf);
  // Opening the quick form highlights nothing, although it has a single item.
  EXPECT_EQ(q.pixel(258, 43), 15);
  EXPECT_EQ(a.menu.item_no_ponto(262, 45), (Item{Item::kItemQuick, 0}));
  // Drawn over the same picture: only the pointer query in between accounts for the inverted
  // pixel.
  a.menu.desenhar(q, a.mesa.hub(), a.mesa.itf);
  EXPECT_EQ(q.pixel(258, 43), 0);

  ASSERT_TRUE(a.menu.abrir_submenu(MenuFerramentas::kCompleto, {300, 2, 318, 18}, 1));
  auto qc = Quadro::novo(480, 100, 6);
  a.menu.desenhar(qc, a.mesa.hub(), a.mesa.itf);
  EXPECT_EQ(qc.pixel(258, 43), 15);  // informs only: nothing inverted
}

TEST(MenuFerramentas, Dourado) {
  Aberto a;
  a.menu.item_no_ponto(280, 50);  // onto BARRIER, whose submenu opens
  a.menu.item_no_ponto(360, 72);  // and onto its option 2
  auto q = Quadro::novo(440, 140, 6);
  a.menu.desenhar(q, a.mesa.hub(), a.mesa.itf);
  const auto falta = fixture::diferenca_do_dourado(
      engine::formats::png::rgb_do_quadro(q, a.mesa.paleta), "menu_ferramentas_submenu");
  // The text after << is evaluated only when the check fails, so falta is not dereferenced while
  // it is empty.
  EXPECT_FALSE(falta) << *falta;
}

// ---------------------------------------------------------------------------------------------
// Random settings and pointers

TEST(MenuFerramentas, AleatoriosNaoDesenhamForaNemPassamDosItens) {
  Mesa m;
  // The fixed seed makes a failing round come back on the next run, and the traces name that
  // round.
  std::mt19937 g(119);
  const auto entre = [&](std::int64_t a, std::int64_t b) {
    return std::uniform_int_distribution<std::int64_t>(a, b)(g);
  };
  const auto i16r = [&](int a, int b) { return static_cast<std::int16_t>(entre(a, b)); };
  // Any of these may serve as main menu, submenu, quick or full window, so the template's shape
  // need not suit the role it gets.
  const std::uint16_t ids[] = {fixture::kMenuFerramentas, fixture::kSubmenuBarreira,
                               fixture::kSubmenuCheiro,   fixture::kJanelaQuick,
                               fixture::kJanelaCompleto,  fixture::kMenuIcones,
                               fixture::kMenuFormiga};
  const auto modelo = [&]() {
    auto l = engine::core::telas::carregar_modelo(
        m.hub(), ids[entre(0, static_cast<std::int64_t>(std::size(ids)) - 1)]);
    // A lambda that returns a value cannot use ASSERT, so a failed load is thrown and ends the
    // test that way.
    if (!l) throw std::runtime_error(l.error());
    return std::move(*l);
  };
  constexpr std::uint8_t kAntes = 5;
  for (int volta = 0; volta < 300; ++volta) {
    mf::ConfigMenuFerramentas c;
    // One round in ten gets an index whose low 32 bits are all 0: cut to 32 bits it would pass for
    // element 0.
    c.primeiro_item =
        entre(0, 9) == 0 ? std::uint64_t{g()} << 32 : static_cast<std::uint64_t>(entre(0, 12));
    c.primeiro_item_submenu = entre(0, 9) == 0 ? std::numeric_limits<std::uint64_t>::max()
                                               : static_cast<std::uint64_t>(entre(0, 6));
    std::array<std::optional<LayoutJanela>, mf::kItens> submenus;
    for (std::size_t i = 0; i < mf::kItens; ++i) {
      // About one tool in three gets a submenu number, and one in six of those is left without a
      // template.
      if (entre(0, 2) != 0) continue;
      c.submenus[i] = static_cast<std::uint16_t>(entre(1, 65535));
      if (entre(0, 5) != 0) submenus[i] = modelo();  // else an id without its template
    }
    // Every fourth round keeps shifts from the full 16-bit range; the others are drawn again near
    // the picture, so that pointers and drawing meet the menu often enough.
    c.deslocamento = {i16r(-32768, 32767), i16r(-32768, 32767)};
    if (volta % 4 != 0) c.deslocamento = {i16r(-50, 300), i16r(-50, 200)};
    // One round in three has no frame. The others include negative widths and content shifts that
    // push the window past its frame.
    if (entre(0, 2) != 0)
      c.moldura = mf::MolduraMenu{i16r(-60, 200),
                                  i16r(-60, 60),
                                  i16r(-12, 12),
                                  static_cast<std::uint8_t>(entre(0, 15)),
                                  static_cast<std::uint8_t>(entre(0, 15)),
                                  {i16r(-40, 40), i16r(-40, 40)}};
    std::optional<LayoutJanela> quick;
    std::optional<LayoutJanela> completo;
    if (entre(0, 3) != 0) quick = modelo();
    if (entre(0, 3) != 0) completo = modelo();
    // c is copied, not moved, because the checks below still read its indices.
    MenuFerramentas menu = MenuFerramentas::novo(c, modelo(), std::move(submenus), std::move(quick),
                                                 std::move(completo));
    const std::int16_t ax = i16r(-100, 500);
    const std::int16_t ay = i16r(-50, 200);
    // The far edges may come before the near ones, so empty and reversed anchors are tried as
    // well.
    const Retangulo ancora{ax, ay, static_cast<std::int16_t>(ax + entre(-20, 60)),
                           static_cast<std::int16_t>(ay + entre(-20, 40))};
    const auto passo = i16r(-5, 16);
    const auto forma = static_cast<std::uint8_t>(entre(0, 3));
    // Form 0 goes straight to abrir, and so does a form that abrir_submenu refuses, so every round
    // ends with an open menu. Half of the items given to abrir are arbitrary bytes.
    if (forma == 0 || !menu.abrir_submenu(forma, ancora, passo))
      menu.abrir(ancora, static_cast<std::uint8_t>(entre(0, 1) ? g() : entre(0, 9)), passo);
    // May be outside the tools; it is kept so that the check after the pointers can allow for it.
    const std::uint8_t atual_aberto = menu.item_atual;

    for (int k = 0; k < 40; ++k) {
      const int x = static_cast<int>(entre(-50, 550));
      const int y = static_cast<int>(entre(-50, 350));
      const Item r = menu.item_no_ponto(x, y);
      SCOPED_TRACE(testing::Message() << "round " << volta << " at " << x << "," << y);
      if (r.tipo == kNada) continue;
      ASSERT_TRUE(menu.parte_no_ponto(x, y));
      // tipo is either one of the two markers or the number of the tool whose submenu was hit, and
      // then indice counts that submenu's options.
      if (r.tipo == Item::kItem) {
        ASSERT_EQ(menu.forma, MenuFerramentas::kExperimental);
        ASSERT_LT(r.indice, mf::kItens);
        ASSERT_LT(c.primeiro_item + r.indice, menu.modelo.elementos.size());
        ASSERT_EQ(menu.item_atual, r.indice);
      } else if (r.tipo < mf::kItens) {
        ASSERT_EQ(menu.forma, MenuFerramentas::kExperimental);
        ASSERT_EQ(r.tipo, menu.submenu_aberto);
        ASSERT_TRUE(menu.submenus[r.tipo]);
        ASSERT_LT(c.primeiro_item_submenu + r.indice, menu.submenus[r.tipo]->elementos.size());
      } else {
        ASSERT_EQ(r.tipo, Item::kItemQuick);
        ASSERT_EQ(menu.forma, MenuFerramentas::kQuick);
      }
    }
    // Hits may only put a real tool here; otherwise the value from the opening must have survived.
    ASSERT_TRUE(menu.item_atual < mf::kItens || menu.item_atual == atual_aberto);

    // Drawn after the pointers, so the picture includes whatever highlight and submenu they left.
    auto q = Quadro::novo(560, 360, kAntes);
    const Quadro antes = q;
    (void)menu.desenhar(q, m.hub(), m.itf);
    // The region is parte_no_ponto itself, so drawing and hit test are held to the same area,
    // frame and open submenu included.
    const auto fora = apoio_popups::fora_da_regiao(
        antes, q, [&](int x, int y) { return menu.parte_no_ponto(x, y); });
    ASSERT_FALSE(fora) << *fora << " in round " << volta;
  }
}

}  // namespace
