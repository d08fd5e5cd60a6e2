// The map's pop-up menus: menus.json and its errors, the placement within a limit, items by name
// with the first of overlapping ones winning, the highlight and the code under the pointer, the
// yellow ant's choice of menu and the icon menu's highlight, the drawing pixel by pixel and
// against golden pictures, and random menus, borders and pointers that never draw outside the
// pop-up nor answer past its items or codes.

#include "core/menus.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "apoio_popups.hpp"
#include "core/telas/telas.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/dourados_png.hpp"
#include "formats/png.hpp"
#include "rules/estado/estado.hpp"

namespace {

namespace mn = engine::core::menus;
using apoio_popups::Mesa;
using engine::formats::janela::ElementoJanela;
using engine::formats::janela::LayoutJanela;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;
using Json = nlohmann::json;

// Rectangles leave out their right and bottom edges, so this one covers columns 0 to 639 and rows
// 0 to 479.
constexpr Retangulo kTela{0, 0, 640, 480};

// Sets the name and the rectangle and leaves the element's other fields at their defaults, enough
// for tests that place items and never draw them.
ElementoJanela elemento(std::string nome, Retangulo r) {
  ElementoJanela e;
  e.nome = std::move(nome);
  e.retangulo = r;
  return e;
}

// Element 0 is the window and gives the pop-up its size; the items follow in the order given.
// Their rectangles share the window's coordinate space, they are not relative to its corner, so a
// window at (10, 20) has to be subtracted to place them.
LayoutJanela modelo(Retangulo janela, const std::vector<std::pair<std::string, Retangulo>>& itens) {
  LayoutJanela m;
  m.elementos.push_back(elemento("janela", janela));
  for (const auto& [nome, r] : itens) m.elementos.push_back(elemento(nome, r));
  return m;
}

// Parses afresh on each call, so a test may change its copy without touching another's.
Json menus_distribuido() {
  return Json::parse(fixture::dado_distribuido("menus.json"));
}

// ---------------------------------------------------------------------------------------------
// menus.json

TEST(ConfigMenus, ODistribuidoAbreCadaMenuNosModelos) {
  // Opening needs each item name to exist in the window's model, so a menu in menus.json that no
  // longer matches its model fails here. The ids in the loop say which one.
  Mesa m;
  const auto c = mn::ConfigMenus::carregar(m.hub());
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->formiga.deslocamento, std::nullopt);  // written null
  EXPECT_EQ(c->rainha.deslocamento, std::nullopt);   // left out
  EXPECT_EQ(c->aranha.deslocamento, (mn::Par16{-24, 4}));
  for (const mn::ConfigMenu* menu : {&c->formiga, &c->rainha, &c->aranha, &c->icones}) {
    const auto aberto = mn::MenuPopup::abrir(m.hub(), m.itf, *menu, 10, 10, kTela);
    ASSERT_TRUE(aberto) << menu->janela << ": " << aberto.error();
    EXPECT_EQ(aberto->itens.retangulos.size(), menu->itens.size());
    EXPECT_EQ(aberto->codigos, menu->codigos);
  }
}

// Both the menus and the whole configuration can be written as lists, read by position. In a menu
// only the trailing offset may be left out, and an explicit null reads the same as leaving it out.
TEST(ConfigMenus, FormaDeListaEDeslocamentoNulo) {
  Json j = menus_distribuido();
  j["formiga"] = Json::array({2001, {"TITULO"}, {0}});          // stops after codigos
  j["rainha"] = Json::array({2002, {"TITULO"}, {0}, nullptr});  // null: none
  const auto c = mn::ConfigMenus::ler_json(j);
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->formiga, (mn::ConfigMenu{2001, {"TITULO"}, {0}, std::nullopt}));
  EXPECT_EQ(c->rainha.deslocamento, std::nullopt);

  // The seven values in field order: the four menus, the two shared offsets, then the shift pair,
  // which is why {5, 6} must come back as codigo_com_shift.
  const Json lista =
      Json::array({j["formiga"], j["rainha"], j["aranha"], j["icones"], {1, 2}, {3, 4}, {5, 6}});
  const auto d = mn::ConfigMenus::ler_json(lista);
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(d->codigo_com_shift, (std::array<std::uint8_t, 2>{5, 6}));
}

TEST(ConfigMenus, ErrosNomeiamOArquivo) {
  struct Caso {
    const char* nome;
    void (*mudar)(Json&);
    const char* mensagem;
  };
  // Each case breaks one value. A pair that is too short and one that is too long get different
  // messages, and a short menu is told of 4 elements although a list of 3 is accepted, since the
  // offset counts as an element.
  const Caso casos[] = {
      {"missing key", [](Json& j) { j.erase("codigo_com_shift"); },
       "missing field `codigo_com_shift`"},
      {"pair of one", [](Json& j) { j["deslocamento_formiga"] = {1}; },
       "invalid length 1, expected an array of length 2"},
      {"pair of three",
       [](Json& j) {
         j["codigo_com_shift"] = {1, 2, 3};
       },
       "invalid length 3, expected fewer elements in array"},
      {"own offset of one", [](Json& j) { j["formiga"]["deslocamento"] = {1}; },
       "invalid length 1, expected an array of length 2"},
      {"code past 8 bits",
       [](Json& j) {
         j["aranha"]["codigos"] = {1, 256};
       },
       "invalid value: integer `256`, expected u8"},
      {"row past 16 bits",
       [](Json& j) {
         j["deslocamento_icones"] = {0, 40000};
       },
       "invalid value: integer `40000`, expected i16"},
      {"id as text", [](Json& j) { j["icones"]["janela"] = "x"; },
       "invalid type: string \"x\", expected u16"},
      {"menu short of codigos",
       [](Json& j) {
         j["rainha"] = Json::array({2002, {"TITULO"}});
       },
       "invalid length 2, expected struct ConfigMenu with 4 elements"},
  };
  // The changed text is put in place before m.abrir(), and only then does carregar read it through
  // the hub. The expected error is the file's full path, then the message.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Mesa m;
    Json j = menus_distribuido();
    c.mudar(j);
    m.inst.dado("menus.json", j.dump());
    m.abrir();
    const auto r = mn::ConfigMenus::carregar(m.hub());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), engine::recursos::texto_do_caminho(m.inst.pasta_dados() / "menus.json") +
                             ": " + c.mensagem);
  }
}

// ---------------------------------------------------------------------------------------------
// Opening

TEST(MenuPopup, ColocacaoDentroDoLimite) {
  // janela is the model's element 0, (x, y) the requested corner and externo the expected outer
  // rectangle, border included.
  struct Caso {
    const char* nome;
    std::int16_t borda;
    Retangulo janela;
    int x, y;
    Retangulo limite;
    Retangulo externo;
  };
  // On each axis the pop-up opens at the point if it fits; otherwise it flips to end there, and is
  // then held at the limit's start. At x 600 a width of 100 would reach 700, past 640, so it takes
  // 500 to 600. At x 50 with a limit of 120 the flip gives -50, held at 0. A pop-up wider than the
  // limit also starts at 0 and sticks out on the right. A border of 4 adds 8 to each dimension:
  // 100 becomes 108.
  const Caso casos[] = {
      {"fits", 0, {0, 0, 100, 80}, 100, 50, kTela, {100, 50, 200, 130}},
      {"past the right edge", 0, {0, 0, 100, 80}, 600, 50, kTela, {500, 50, 600, 130}},
      {"left of a limit from 0", 0, {0, 0, 100, 80}, 50, 50, {0, 0, 120, 480}, {0, 50, 100, 130}},
      {"past the bottom edge", 0, {0, 0, 100, 80}, 100, 440, kTela, {100, 360, 200, 440}},
      {"above a limit from 0", 0, {0, 0, 100, 80}, 100, 50, {0, 0, 640, 120}, {100, 0, 200, 80}},
      {"larger than the limit", 0, {0, 0, 200, 80}, 10, 50, {0, 0, 120, 480}, {0, 50, 200, 130}},
      {"limit not at 0", 0, {0, 0, 100, 80}, 250, 50, {200, 0, 300, 480}, {200, 50, 300, 130}},
      {"border", 4, {10, 20, 110, 100}, 100, 50, kTela, {100, 50, 208, 138}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto m = mn::MenuPopup::abrir_no_modelo(
        modelo(c.janela, {}), c.borda, mn::ConfigMenu{7, {}, {}, {}}, c.x, c.y, c.limite);
    ASSERT_TRUE(m) << m.error();
    EXPECT_EQ(m->retangulo_externo, c.externo);
    const Retangulo& e = c.externo;
    // The inner rectangle is the outer one less the border on all four sides.
    EXPECT_EQ(m->retangulo_interno, (Retangulo{static_cast<std::int16_t>(e.x0 + c.borda),
                                               static_cast<std::int16_t>(e.y0 + c.borda),
                                               static_cast<std::int16_t>(e.x1 - c.borda),
                                               static_cast<std::int16_t>(e.y1 - c.borda)}));
    EXPECT_EQ(m->janela, 7);
    EXPECT_FALSE(m->itens.atual);
  }
}

// The rectangles come in the configuration's item order, not the model's, because codes and
// highlight use that index. For "a", x is 60 - 10 + 104 = 154 and y is 30 - 20 + 54 = 64.
TEST(MenuPopup, ItensPorNomeNaTela) {
  // Element 0 at (10, 20) and a border of 4: element 0's top-left lands at (104, 54).
  const auto m = mn::MenuPopup::abrir_no_modelo(
      modelo({10, 20, 110, 100}, {{"b", {20, 30, 40, 40}}, {"a", {60, 30, 100, 40}}}), 4,
      mn::ConfigMenu{1, {"a", "b"}, {3, 4}, {}}, 100, 50, kTela);
  ASSERT_TRUE(m) << m.error();
  EXPECT_EQ(m->itens.retangulos, (std::vector<Retangulo>{{154, 64, 194, 74}, {114, 64, 134, 74}}));
}

TEST(MenuPopup, PrimeiroDosSobrepostosECodigos) {
  // With the window at (0, 0), no border and the menu opened at (0, 0), model and screen
  // coordinates are the same. The two items share the square from 25 to 49.
  const LayoutJanela l = modelo({0, 0, 100, 100}, {{"a", {0, 0, 50, 50}}, {"b", {25, 25, 75, 75}}});
  struct Caso {
    std::vector<std::string> itens;
    std::vector<std::uint8_t> codigos;
    int x, y;
    std::optional<std::size_t> destaque;
    std::optional<std::uint8_t> codigo;
  };
  // The winner is the first in the configuration's list, whatever the model's order. Codes go by
  // item index, and a list of codes shorter than the items is allowed: the item is still
  // highlighted but answers no code.
  const Caso casos[] = {
      {{"a", "b"}, {7, 9}, 30, 30, 0, 7},          // on both: the first item
      {{"b", "a"}, {7, 9}, 30, 30, 0, 7},          // in the other order, b first
      {{"a", "b"}, {7, 9}, 60, 60, 1, 9},          // on b alone
      {{"a", "b"}, {7}, 60, 60, 1, std::nullopt},  // b has no code
      {{"a", "b"}, {7, 9}, 80, 80, std::nullopt, std::nullopt},
      {{"a", "b"}, {7, 9}, 50, 10, std::nullopt, std::nullopt},  // a's right edge is out
      {{}, {7, 9}, 30, 30, std::nullopt, std::nullopt},          // no items
  };
  for (const Caso& c : casos) {
    auto m = mn::MenuPopup::abrir_no_modelo(l, 0, mn::ConfigMenu{1, c.itens, c.codigos, {}}, 0, 0,
                                            kTela);
    ASSERT_TRUE(m) << m.error();
    SCOPED_TRACE(testing::Message() << c.itens.size() << " items at " << c.x << "," << c.y);
    // Asked before realcar, so the code cannot depend on a highlight set earlier. It must not move
    // the highlight either, or realcar would then report no change.
    EXPECT_EQ(m->codigo_no_ponto(c.x, c.y), c.codigo);
    // realcar returns whether the highlight changed, not whether an item is under the pointer. A
    // new menu has no highlight, so a first call off the items returns false.
    EXPECT_EQ(m->realcar(c.x, c.y), c.destaque.has_value());
    EXPECT_EQ(m->itens.atual, c.destaque);
    EXPECT_FALSE(m->realcar(c.x, c.y));  // no change the second time
  }
}

// An item name absent from the model stops the opening with an error that names the window, while
// a model that cannot be loaded passes on the loader's own error.
TEST(MenuPopup, ItemSemElementoEModeloAusente) {
  Mesa m;
  const auto c = mn::ConfigMenus::carregar(m.hub());
  ASSERT_TRUE(c) << c.error();
  mn::ConfigMenu sem = c->formiga;
  sem.janela = fixture::kMenuSemItem;
  const auto r = mn::MenuPopup::abrir(m.hub(), m.itf, sem, 10, 10, kTela);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "window 2005: menu item missing");

  sem.janela = 4321;
  const auto ausente = mn::MenuPopup::abrir(m.hub(), m.itf, sem, 10, 10, kTela);
  ASSERT_FALSE(ausente);
  EXPECT_EQ(ausente.error(), engine::core::telas::carregar_modelo(m.hub(), 4321).error());
  // desenhar loads the model again by janela, so even a pop-up that opened well needs its model at
  // drawing time. A default pop-up with only the id set is enough to reach that error.
  auto q = Quadro::novo(50, 50, 3);
  mn::MenuPopup sem_modelo;
  sem_modelo.janela = 4321;
  const auto d = sem_modelo.desenhar(q, m.hub(), m.itf);
  ASSERT_FALSE(d);
  EXPECT_EQ(d.error(), ausente.error());
}

TEST(MenuPopup, MenuDaAmarelaPeloEstado) {
  Mesa m;
  const auto c = mn::ConfigMenus::carregar(m.hub());
  ASSERT_TRUE(c) << c.error();
  struct Caso {
    std::int16_t modo, tipo, ninho;
    std::uint16_t janela;
    Retangulo externo;  // opened at (200, 100): 100 x 112 for the ant, 100 x 52 for the others
  };
  // MeMode is looked at first: the last row has the same type and nest as the queen's row, yet
  // mode 1 opens the spider menu. The queen menu needs type 64 and MeNestStarted 0. The ant and
  // queen menus have no offset of their own and take a shared (4, 4), so (200, 100) becomes (204,
  // 104); the spider's gives 200 - 24 = 176.
  const Caso casos[] = {
      {0, 1, 0, fixture::kMenuFormiga, {204, 104, 304, 216}},
      {0, 64, 0, fixture::kMenuRainha, {204, 104, 304, 156}},  // a young queen not settled
      {0, 64, 1, fixture::kMenuFormiga, {204, 104, 304, 216}},
      {1, 64, 0, fixture::kMenuAranha, {176, 104, 276, 156}},  // its own offset (-24, 4)
  };
  for (const Caso& k : casos) {
    auto estado = engine::rules::estado::Estado::novo();
    estado.amarela.MeMode = k.modo;
    estado.amarela.MeType = k.tipo;
    estado.amarela.MeNestStarted = k.ninho;
    const auto p = mn::MenuPopup::abrir_da_amarela(m.hub(), m.itf, *c, estado, 200, 100, kTela);
    ASSERT_TRUE(p) << p.error();
    EXPECT_EQ(p->janela, k.janela);
    EXPECT_EQ(p->retangulo_externo, k.externo);
  }
  // Shift turns codigo_com_shift's first value into its second, in the ant menus.
  EXPECT_EQ(c->codigo_da_amarela(4, true), 5);
  // Without shift the code stays as it is, and with shift a code other than the pair's first is
  // left alone.
  EXPECT_EQ(c->codigo_da_amarela(4, false), 4);
  EXPECT_EQ(c->codigo_da_amarela(3, true), 3);
}

// The function number is used as the item index: 0 to 15 are items, while 16 and 300 open the menu
// with no highlight and no error.
TEST(MenuPopup, IconesRealcamAFuncaoSoQuandoEItem) {
  Mesa m;
  const auto c = mn::ConfigMenus::carregar(m.hub());
  ASSERT_TRUE(c) << c.error();
  const Retangulo botao{300, 2, 320, 18};
  for (const std::uint16_t funcao : std::array<std::uint16_t, 5>{0, 5, 15, 16, 300}) {
    const auto p = mn::MenuPopup::abrir_icones(m.hub(), m.itf, *c, botao, funcao, kTela);
    ASSERT_TRUE(p) << p.error();
    // At the button's left edge plus dx, the top at row 22 whatever the button.
    EXPECT_EQ(p->retangulo_externo, (Retangulo{300, 22, 416, 86}));
    EXPECT_EQ(p->itens.atual, funcao < 16 ? std::optional<std::size_t>(funcao) : std::nullopt);
  }
}

// ---------------------------------------------------------------------------------------------
// Drawing

TEST(MenuPopup, DesenhoMolduraModeloERealce) {
  Mesa m;
  const auto c = mn::ConfigMenus::carregar(m.hub());
  ASSERT_TRUE(c) << c.error();
  auto p = mn::MenuPopup::abrir(m.hub(), m.itf, c->formiga, 40, 30, kTela);
  ASSERT_TRUE(p) << p.error();
  ASSERT_EQ(p->retangulo_externo, (Retangulo{40, 30, 140, 142}));
  // The highlight has to be set before desenhar, which inverts the current item.
  EXPECT_TRUE(p->realcar(50, 50));  // RECRUIT 5, item 1 at (46, 46, 134, 56)
  auto q = Quadro::novo(200, 160, 6);
  // A clip smaller than the picture, so that a drawing that left its own clip behind, or reset it
  // to the whole picture, would be noticed below.
  q.recorte = Retangulo{0, 0, 190, 150};
  const auto textos = p->desenhar(q, m.hub(), m.itf);
  ASSERT_TRUE(textos) << textos.error();
  EXPECT_TRUE(textos->empty());
  EXPECT_EQ(q.recorte, (Retangulo{0, 0, 190, 150}));  // the caller's clip is kept
  // The picture starts filled with 6, so a 6 means untouched. The outer rectangle ends at (140,
  // 142) exclusive, which puts the last outline pixel at (139, 141). Item 1 shows 0 at two
  // opposite corners, where item 2, not highlighted, shows 15.
  const struct {
    int x, y;
    std::uint8_t cor;
  } pixels[] = {
      {39, 30, 6},  {40, 30, 0},  {139, 141, 0}, {140, 141, 6},  // the outline, inclusive
      {41, 31, 7},  {43, 33, 7},                                 // the border's fill
      {46, 36, 14},                                              // the title's cyan
      {46, 56, 15},                                              // item 2, white
      {46, 46, 0},  {133, 55, 0},                                // item 1 inverted
  };
  for (const auto& px : pixels) EXPECT_EQ(q.pixel(px.x, px.y), px.cor) << px.x << "," << px.y;
}

TEST(MenuPopup, MenusDourados) {
  Mesa m;
  const auto c = mn::ConfigMenus::carregar(m.hub());
  ASSERT_TRUE(c) << c.error();

  // The limit is the size of the picture, so the whole pop-up lands inside it and the golden
  // picture shows all of it.
  auto formiga = mn::MenuPopup::abrir(m.hub(), m.itf, c->formiga, 40, 30, {0, 0, 200, 160});
  ASSERT_TRUE(formiga) << formiga.error();
  formiga->realcar(60, 70);  // RECRUIT ALL
  auto q = Quadro::novo(200, 160, 6);
  ASSERT_TRUE(formiga->desenhar(q, m.hub(), m.itf));
  // The palette indices are turned into RGB first, so a change in the palette shows up as a
  // difference too.
  auto falta = fixture::diferenca_do_dourado(engine::formats::png::rgb_do_quadro(q, m.paleta),
                                             "menu_formiga");
  EXPECT_FALSE(falta) << *falta;

  // The icon menu receives its highlight when it opens, here function 5, so no realcar is needed.
  const auto icones =
      mn::MenuPopup::abrir_icones(m.hub(), m.itf, *c, {20, 2, 40, 18}, 5, {0, 0, 200, 100});
  ASSERT_TRUE(icones) << icones.error();
  auto qi = Quadro::novo(200, 100, 6);
  ASSERT_TRUE(icones->desenhar(qi, m.hub(), m.itf));
  falta = fixture::diferenca_do_dourado(engine::formats::png::rgb_do_quadro(qi, m.paleta),
                                        "menu_icones");
  EXPECT_FALSE(falta) << *falta;
}

// ---------------------------------------------------------------------------------------------
// Random menus, borders, limits and pointers

TEST(MenuPopup, AleatoriosNaoDesenhamForaNemPassamDosItens) {
  Mesa m;
  // The seed is fixed, so the same build draws the same cases and a failure can be repeated.
  // Adding or removing a draw changes all the cases after it.
  std::mt19937 g(41);
  // Both ends are included, hence the - 1 when picking an index, and a must not be greater than b.
  const auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
  const std::uint16_t ids[] = {fixture::kMenuFormiga,     fixture::kMenuRainha,
                               fixture::kMenuAranha,      fixture::kMenuIcones,
                               fixture::kMenuSemItem,     fixture::kMenuFerramentas,
                               fixture::kSubmenuBarreira, fixture::kPopupCastas};
  constexpr std::uint8_t kAntes = 5;  // a colour the pop-ups never use, and one inversion turns
  int abertos = 0;
  for (int volta = 0; volta < 300; ++volta) {
    mn::ConfigMenu menu;
    menu.janela = ids[entre(0, static_cast<int>(std::size(ids)) - 1)];
    const auto l = engine::core::telas::carregar_modelo(m.hub(), menu.janela);
    ASSERT_TRUE(l) << l.error();
    // Names are drawn from the model itself, so repeats and element 0 can turn up as items. About
    // one in 31 is "nada", the only name that is not taken from the model and so the only way to a
    // missing item.
    for (int i = entre(0, 20); i > 0; --i)
      menu.itens.push_back(
          entre(0, 30) == 0
              ? "nada"
              : l->elementos[entre(0, static_cast<int>(l->elementos.size()) - 1)].nome);
    // The number of codes is drawn apart from the number of items, so some items have no code and
    // some codes no item.
    for (int i = entre(0, 20); i > 0; --i) menu.codigos.push_back(static_cast<std::uint8_t>(g()));
    // A copy, so that a round's border does not carry over to the next. Widths below zero are
    // tried as well.
    auto itf = m.itf;
    itf.moldura.borda.largura = static_cast<std::int16_t>(entre(-10, 10));
    itf.moldura.borda.cor = static_cast<std::uint8_t>(entre(0, 15));
    const int x0 = entre(-400, 500);
    const int y0 = entre(-400, 400);
    // The size can be negative, which gives limits whose right or bottom comes before their start.
    const Retangulo limite{static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0),
                           static_cast<std::int16_t>(x0 + entre(-50, 700)),
                           static_cast<std::int16_t>(y0 + entre(-50, 500))};
    const auto i16 = [&] { return static_cast<std::int16_t>(entre(-32768, 32767)); };
    // Half of the points go past the 16-bit range of the rectangles; the others are divided by 100
    // and fall within 700 of the origin.
    const int x = entre(-70000, 70000) / (entre(0, 1) ? 1 : 100);
    const int y = entre(-70000, 70000) / (entre(0, 1) ? 1 : 100);
    // Opened plainly, as the yellow ant's menu or as the icons, with random offsets.
    mn::ConfigMenus config{menu, menu, menu, menu, {i16(), i16()}, {i16(), i16()}, {1, 2}};
    if (entre(0, 1)) config.formiga.deslocamento = mn::Par16{i16(), i16()};
    const Retangulo botao{i16(), i16(), i16(), i16()};
    const auto estado = engine::rules::estado::Estado::novo();
    auto p = volta % 3 == 0 ? mn::MenuPopup::abrir(m.hub(), itf, menu, x, y, limite)
             : volta % 3 == 1
                 ? mn::MenuPopup::abrir_da_amarela(m.hub(), itf, config, estado, x, y, limite)
                 : mn::MenuPopup::abrir_icones(m.hub(), itf, config, botao,
                                               static_cast<std::uint16_t>(entre(0, 40)), limite);
    // A missing item is the only failure accepted: no border, limit, offset or point may stop a
    // menu from opening.
    if (!p) {
      EXPECT_EQ(p.error(), fmt::format("window {}: menu item missing", menu.janela));
      continue;
    }
    ++abertos;
    ASSERT_EQ(p->itens.retangulos.size(), menu.itens.size());
    const Retangulo& e = p->retangulo_externo;
    // Checked before any realcar, because the icon menu may open with a highlight, and its
    // function goes up to 40 while there are at most 20 items.
    if (p->itens.atual) {
      ASSERT_LT(*p->itens.atual, menu.itens.size());
    }
    for (int passo = 0; passo < 20; ++passo) {
      // The margin of 20 sends some pointers outside the pop-up, where there must be neither
      // highlight nor code.
      const int px = entre(e.x0 - 20, e.x1 + 20);
      const int py = entre(e.y0 - 20, e.y1 + 20);
      p->realcar(px, py);
      if (p->itens.atual) {
        ASSERT_LT(*p->itens.atual, menu.itens.size());
        EXPECT_TRUE(apoio_popups::em(p->itens.retangulos[*p->itens.atual], px, py));
      }
      // After realcar at the same point, a code implies a highlight, and it must be the code of
      // that very item.
      if (const auto codigo = p->codigo_no_ponto(px, py)) {
        ASSERT_TRUE(p->itens.atual);
        ASSERT_LT(*p->itens.atual, menu.codigos.size());
        EXPECT_EQ(*codigo, menu.codigos[*p->itens.atual]);
      }
    }
    // The drawing with the highlight on an item's top-left, when it is the first there.
    if (!p->itens.retangulos.empty()) {
      const Retangulo& r = p->itens.retangulos[entre(0, static_cast<int>(menu.itens.size()) - 1)];
      p->realcar(r.x0, r.y0);
    }
    // The menu may lie partly or wholly off this small picture, so the drawing is also tried
    // against the picture's edges.
    auto q = Quadro::novo(320, 240, kAntes);
    const Quadro antes = q;
    ASSERT_TRUE(p->desenhar(q, m.hub(), itf));
    // Compares the picture before and after, leaving out the outer rectangle; a single changed
    // pixel elsewhere is reported.
    const auto fora = apoio_popups::fora_da_regiao(
        antes, q, [&](int px, int py) { return apoio_popups::em(e, px, py); });
    EXPECT_FALSE(fora) << *fora;
  }
  // Keeps the test from passing with nearly every round skipped. With 0 to 20 names and one in 31
  // missing, about 220 of the 300 menus should open.
  EXPECT_GT(abertos, 100);
}

}  // namespace
