// The mods' menus and panels on screen: menus_mods.json, the open menu's layout, keys and clicks,
// its drawing checked pixel by pixel and against a golden picture, the panels' stacking, and
// random looks and areas that must never draw outside the surface.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/menus_mods.hpp"
#include "core/paleta.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/dourados_png.hpp"
#include "fixture/fonte_de_teste.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/tela.hpp"
#include "formats/png.hpp"
#include "recursos/recursos.hpp"

namespace {

namespace mm = engine::core::menus_mods;
namespace sc = engine::scripts;
using engine::Tecla;
using engine::formats::fonte::Fonte;
using engine::formats::fonte::FonteCarregada;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;
using Json = nlohmann::json;
using Resposta = mm::RespostaMenuMod;

// Colours: one index per role, so every pixel tells what drew it.
enum Cor : std::uint8_t {
  kFora = 0,  // the surface before drawing
  kFundo = 1,
  kTexto = 2,
  kBorda = 3,
  kRealce = 4,
  kTextoRealce = 5,
  kSeparador = 6,
  kTitulo = 7,
  kTextoTitulo = 8,
  kDica = 9,
  kPainelFundo = 10,
  kPainelTexto = 11,
  kPainelTitulo = 12,
  kPainelBorda = 13,
};

// No fonts: 8 pixels a character and no text.
mm::ConfigMenu config_menu() {
  // Without a font a text of n characters takes 8n + 2 x margem_x pixels, so "hhhh" needs 36. With
  // largura_minima at 0, the widths come from the texts and the title alone.
  return {.fontes = {},
          .fontes_titulo = {},
          .topo = 5,
          .altura_titulo = 10,
          .altura_item = 10,
          .altura_separador = 8,
          .margem_x = 2,
          .largura_minima = 0,
          .cor_fundo = kFundo,
          .cor_texto = kTexto,
          .cor_borda = kBorda,
          .cor_realce = kRealce,
          .cor_texto_realce = kTextoRealce,
          .cor_separador = kSeparador,
          .cor_titulo = kTitulo,
          .cor_texto_titulo = kTextoTitulo,
          .cor_dica = kDica};
}

mm::ConfigMenusMods config(mm::Canto canto = mm::Canto::baixo_esquerda) {
  // A panel is as wide as its widest text plus twice folga, and its height is twice folga plus
  // altura_linha for the title and for each line: 6 + 10 = 16 with no lines, 26 with one.
  return {config_menu(),
          {.fontes = {},
           .canto = canto,
           .margem = 4,
           .folga = 3,
           .altura_linha = 10,
           .cor_fundo = kPainelFundo,
           .cor_texto = kPainelTexto,
           .cor_titulo = kPainelTitulo,
           .cor_borda = kPainelBorda}};
}

// 200 wide and 100 high, starting at y 20 and not at 0, so a layout that left out the area's own
// origin would give other numbers.
constexpr Retangulo kArea{0, 20, 200, 120};

// Opens a menu registered with the key F5, which becomes part of the title: "T" is measured as "T
// (F5)", and an empty title still leaves five characters, the space included. With the default
// empty font list, widths follow the 8 pixel rule.
mm::MenuMod abrir(std::vector<std::string> itens, std::string titulo = "T",
                  const mm::ConfigMenu& c = config_menu(), Retangulo area = kArea,
                  mm::Fontes fontes = {}) {
  return mm::MenuMod::abrir(
      c, fontes, sc::MenuRegistrado{"m", std::move(titulo), Tecla{"F5"}, std::move(itens)}, area);
}

// Seven items fill the first column (77 pixels of room), the eighth starts the second.
const std::vector<std::string> kOito{"aa", "b", "c", "d", "e", "f", "g", "hhhh"};

// ---------------------------------------------------------------------------------------------
// menus_mods.json

TEST(ConfigMenusMods, FormasEErros) {
  // The cases start from the distributed record and change one thing each. Taking menu and painel
  // out separately means that no other key of the file reaches ler_config here.
  const Json menu = Json::parse(fixture::dado_distribuido("menus_mods.json")).at("menu");
  const Json painel = Json::parse(fixture::dado_distribuido("menus_mods.json")).at("painel");
  const auto lido = mm::ler_config(Json{{"menu", menu}, {"painel", painel}});
  ASSERT_TRUE(lido) << lido.error();
  // The array form: the fields in order, exactly.
  Json arranjo_menu = Json::array();
  // The array carries no names, so this list states the record's field order. A field added or
  // moved in the record has to be placed here as well, or the two forms stop matching.
  for (const char* k :
       {"fontes", "fontes_titulo", "topo", "altura_titulo", "altura_item", "altura_separador",
        "margem_x", "largura_minima", "cor_fundo", "cor_texto", "cor_borda", "cor_realce",
        "cor_texto_realce", "cor_separador", "cor_titulo", "cor_texto_titulo", "cor_dica"})
    arranjo_menu.push_back(menu.at(k));
  Json arranjo_painel = Json::array();
  for (const char* k : {"fontes", "canto", "margem", "folga", "altura_linha", "cor_fundo",
                        "cor_texto", "cor_titulo", "cor_borda"})
    arranjo_painel.push_back(painel.at(k));
  const auto em_arranjo = mm::ler_config(Json::array({arranjo_menu, arranjo_painel}));
  ASSERT_TRUE(em_arranjo) << em_arranjo.error();
  EXPECT_EQ(*em_arranjo, *lido);
  auto com_objeto = painel;
  // An enum value may also be written as an object whose single key is the variant, with null
  // inside.
  com_objeto["canto"] = Json{{"baixo_esquerda", nullptr}};
  EXPECT_EQ(mm::ler_config(Json{{"menu", menu}, {"painel", com_objeto}})->painel.canto,
            mm::Canto::baixo_esquerda);

  const auto erro = [](const Json& v) {
    const auto r = mm::ler_config(v);
    return r ? std::string("ok") : r.error();
  };
  auto sem_dica = menu;
  sem_dica.erase("cor_dica");
  EXPECT_EQ(erro(Json{{"menu", sem_dica}, {"painel", painel}}), "missing field `cor_dica`");
  // The length of an array must match exactly: 16 values are refused where the menu has 17, and
  // further down 10 where the panel has 9.
  auto curto = arranjo_menu;
  curto.erase(curto.end() - 1);
  EXPECT_NE(erro(Json::array({curto, arranjo_painel})), "ok");
  auto longo = arranjo_painel;
  longo.push_back(0);
  EXPECT_NE(erro(Json::array({arranjo_menu, longo})), "ok");
  auto canto = painel;
  canto["canto"] = "meio";
  EXPECT_EQ(erro(Json{{"menu", menu}, {"painel", canto}}),
            "unknown variant `meio`, expected one of `cima_direita`, "
            "`cima_esquerda`, `baixo_direita`, `baixo_esquerda`");
  auto fora = menu;
  // One past the largest signed 16-bit value, so it must be refused and not wrapped to -32768. The
  // fraction tried next must not be cut to 1 either.
  fora["topo"] = 32768;
  EXPECT_NE(erro(Json{{"menu", fora}, {"painel", painel}}), "ok");
  fora["topo"] = 1.5;
  EXPECT_NE(erro(Json{{"menu", fora}, {"painel", painel}}), "ok");
}

TEST(ConfigMenusMods, SemCopiaEmbutida) {
  // Both folders handed to Recursos are the same empty one, so there is no menus_mods.json to
  // find. Setting up Recursos still succeeds; it is carregar that must fail, with the file's name
  // in its message, and not return default values.
  fixture::PastaTemporaria pasta;
  const auto hub =
      engine::recursos::Recursos::novo(pasta.caminho(), {}, pasta.caminho(), std::nullopt, {});
  ASSERT_TRUE(hub) << hub.error();
  const auto r = mm::ConfigMenusMods::carregar(*hub);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("menus_mods.json"), std::string::npos) << r.error();
}

// ---------------------------------------------------------------------------------------------
// Layout

TEST(MenuMod, DuasColunasComDivisoria) {
  const auto m = abrir(kOito);
  // W = 20 + 36 + 1 (the title "T (F5)" needs 52); H = 10 + 70 + 3; centred; hanging 5 below.
  EXPECT_EQ(m.caixa, (Retangulo{70, 25, 129, 108}));
  // The frame takes one pixel on each side and the line under the title takes row 36, so the title
  // covers 26 to 35 and the items start at 37. The divider has a column of its own: 91 belongs to
  // neither list of items.
  EXPECT_EQ(m.area_titulo, (Retangulo{71, 26, 128, 36}));
  EXPECT_EQ(m.divisorias, (std::vector<std::int16_t>{91}));
  EXPECT_EQ(m.retangulos[0], (Retangulo{71, 37, 91, 47}));
  EXPECT_EQ(m.retangulos[6], (Retangulo{71, 97, 91, 107}));
  EXPECT_EQ(m.retangulos[7], (Retangulo{92, 37, 128, 47}));
  // Seven items stay one column.
  const auto sete = abrir({kOito.begin(), kOito.begin() + 7});
  EXPECT_TRUE(sete.divisorias.empty());
  // In a single column the title decides the width: 6 x 8 + 4 = 52 is more than the 20 of "aa".
  // The 2 is for the borders.
  EXPECT_EQ(sete.caixa.x1 - sete.caixa.x0, 52 + 2);
}

// The separator is the eighth item and so falls at the top of the second column. It gets a
// rectangle of zero height instead of being left out, which keeps retangulos at one entry per item
// with the same indices.
TEST(MenuMod, SeparadorNoTopoDaColunaNaoOcupaLugar) {
  const auto m = abrir({"a", "a", "a", "a", "a", "a", "a", "-", "b"});
  EXPECT_EQ(m.retangulos[7].y0, m.retangulos[7].y1);
  EXPECT_EQ(m.retangulos[7].x0, m.retangulos[8].x0);
  EXPECT_EQ(m.retangulos[8].y0, m.retangulos[0].y0);
  EXPECT_EQ(m.divisorias.size(), 1u);
  // In the middle of a column it takes its height.
  const auto meio = abrir({"a", "-", "b"});
  EXPECT_EQ(meio.retangulos[1].y1 - meio.retangulos[1].y0, 8);
  EXPECT_EQ(meio.retangulos[2].y0, meio.retangulos[1].y1);
}

TEST(MenuMod, AreaBaixaUmItemPorColuna) {
  // Ten rows cannot hold even the title and one item, yet a column takes at least one, so three
  // items give three columns and two dividers. The height is then 10 + 10 + 3 = 23, more than the
  // area has.
  const auto m = abrir({"a", "b", "c"}, "", config_menu(), Retangulo{0, 0, 200, 10});
  EXPECT_EQ(m.divisorias.size(), 2u);
  // Pinned to the area's top even though it runs past the bottom.
  EXPECT_EQ(m.caixa.y0, 0);
  EXPECT_EQ(m.caixa.y1, 23);
  // Too wide for the area: pinned to its left edge.
  const auto largo = abrir({std::string(40, 'x')}, "", config_menu(), Retangulo{10, 0, 100, 200});
  // Forty characters need 40 x 8 + 4 = 324 pixels and the area has 90. Centring would put the box
  // left of the area, so the left edge takes precedence.
  EXPECT_EQ(largo.caixa.x0, 10);
  // Near the bottom it is pushed up, never above the area's top.
  const auto alto = abrir({"a"}, "", config_menu(), Retangulo{0, 20, 200, 45});
  // The title " (F5)" needs 5 x 8 + 4 = 44, so the box is 46 wide and starts at (200 - 46) / 2 =
  // 77. Hanging at 25 it would end at 48; it moves up by 3 to end at 45.
  EXPECT_EQ(alto.caixa, (Retangulo{77, 22, 123, 45}));
  const auto raso = abrir({"a"}, "", config_menu(), Retangulo{0, 20, 200, 30});
  // Ending at 30 would put the top of a box 23 high at 7. The area's top limit wins over the
  // bottom one, and the box stays at 20.
  EXPECT_EQ(raso.caixa.y0, 20);
}

// The box can be widened by the title or by largura_minima, and the extra room goes to the last
// column. The columns before it keep the width of their own texts.
TEST(MenuMod, TituloELarguraMinimaAlarganAUltimaColuna) {
  const auto m = abrir({"a"}, "Long title");
  // "Long title (F5)": 15 characters.
  EXPECT_EQ(m.retangulos[0].x1 - m.retangulos[0].x0, 15 * 8 + 4);
  auto c = config_menu();
  c.largura_minima = 200;
  // The area is 400 wide so that the minimum of 200 fits. The first column keeps its 20, the
  // divider takes 1, and the second column gets the remaining 179; the borders are not part of the
  // 200.
  const auto minima = abrir(kOito, "T", c, Retangulo{0, 20, 400, 120});
  EXPECT_EQ(minima.retangulos[0].x1 - minima.retangulos[0].x0, 20);
  EXPECT_EQ(minima.retangulos[7].x1 - minima.retangulos[7].x0, 200 - 20 - 1);
}

// ---------------------------------------------------------------------------------------------
// Keys and the mouse

TEST(MenuMod, Teclas) {
  // Separators at both ends make each wrap pass over two of them. No item is highlighted on
  // opening, so the first Return has nothing to choose.
  auto m = abrir({"-", "a", "b", "-"});
  EXPECT_EQ(m.tecla("Return"), Resposta::nada());
  EXPECT_EQ(m.tecla("Down"), Resposta::nada());
  EXPECT_EQ(m.realce, 1u);
  EXPECT_EQ(m.tecla("Down"), Resposta::nada());
  EXPECT_EQ(m.realce, 2u);
  m.tecla("Down");  // wraps past the separators
  EXPECT_EQ(m.realce, 1u);
  m.tecla("Up");
  EXPECT_EQ(m.realce, 2u);
  // The choice is the item's position counted from 1 with separators included: "b" is at index 2
  // and gives 3. The menu does not close itself here; it just answers.
  EXPECT_EQ(m.tecla("Return"), Resposta::escolher(3));
  EXPECT_EQ(m.tecla("Keypad Enter"), Resposta::escolher(3));
  EXPECT_EQ(m.tecla("Escape"), Resposta::fechar());
  // A key the menu does not use changes nothing, the highlight included.
  EXPECT_EQ(m.tecla("Home"), Resposta::nada());
  EXPECT_EQ(m.realce, 2u);
  // With no highlight, Up starts from the end of the list and passes over the last separator,
  // while Down starts from the beginning.
  auto subir = abrir({"-", "a", "b", "-"});
  subir.tecla("Up");
  EXPECT_EQ(subir.realce, 2u);
  // Spaces around the dash still make a separator. With nothing to select, the search has to end
  // after one turn through the list and leave the highlight empty.
  auto separadores = abrir({"-", " - "});
  separadores.tecla("Down");
  separadores.tecla("Up");
  EXPECT_FALSE(separadores.realce);
}

TEST(MenuMod, MouseRealcaEEscolhe) {
  // Long enough for a second column: up to "f" the first one holds 6 x 10 + 8 = 68 rows, and "g"
  // would bring it to 78, over the 77 available.
  auto m = abrir({"a", "-", "b", "c", "d", "e", "f", "g", "h"});
  const Retangulo b = m.retangulos[2];
  // True means that the highlight changed. The second call hits the opposite corner of the same
  // item, so it returns false; the two corners also show that x0 and y0 are inside and that x1 - 1
  // and y1 - 1 are the last pixels.
  EXPECT_TRUE(m.realcar_em(b.x0, b.y0));
  EXPECT_FALSE(m.realcar_em(b.x1 - 1, b.y1 - 1));
  // A separator, the title bar or nothing leave the highlight.
  EXPECT_FALSE(m.realcar_em(m.retangulos[1].x0, m.retangulos[1].y0));
  EXPECT_FALSE(m.realcar_em(0, 0));
  EXPECT_EQ(m.realce, 2u);
  // The choice comes from the point alone: item 3 is chosen while the highlight is still on item
  // 2.
  EXPECT_EQ(m.clique(m.retangulos[3].x0, m.retangulos[3].y0), Resposta::escolher(4));
  // Within the box, a point on no selectable item does nothing; outside it, a click closes. The
  // frame's left column counts as inside, while x1 and y1 are exclusive and already outside.
  EXPECT_EQ(m.clique(m.retangulos[1].x0, m.retangulos[1].y0), Resposta::nada());
  EXPECT_EQ(m.clique(m.area_titulo.x0 + 3, m.area_titulo.y0 + 3), Resposta::nada());
  EXPECT_EQ(m.clique(m.caixa.x0, m.caixa.y0 + 20), Resposta::nada());
  EXPECT_EQ(m.clique(m.caixa.x0 - 1, m.caixa.y0 + 20), Resposta::fechar());
  EXPECT_EQ(m.clique(m.caixa.x1, m.caixa.y0 + 20), Resposta::fechar());
  EXPECT_EQ(m.clique(m.caixa.x0 + 3, m.caixa.y1), Resposta::fechar());
  // The empty part of the short second column.
  const auto dois = abrir(kOito);
  // The second column holds just "hhhh", at rows 37 to 46, so this point is inside the box but on
  // no item.
  EXPECT_EQ(dois.clique(100, 80), Resposta::nada());
}

// ---------------------------------------------------------------------------------------------
// Drawing

Quadro tela() {
  // Larger than the far corner of kArea by 20 columns and 10 rows, so the pixels just past a box
  // or panel exist and can be checked as untouched.
  return Quadro::novo(220, 130, kFora);
}

TEST(MenuMod, MolduraTituloDivisoriaERealcePelasFormulas) {
  auto m = abrir(kOito);
  // Row 50 lies in item 1, which covers rows 47 to 56 of the first column.
  m.realcar_em(75, 50);
  Quadro q = tela();
  m.desenhar(q, {}, config_menu());
  // The outline on the box's last row and column, the line under the title bar.
  for (int y = 25; y <= 107; ++y) {
    EXPECT_EQ(q.pixel(70, y), kBorda) << y;
    EXPECT_EQ(q.pixel(128, y), kBorda) << y;
    EXPECT_EQ(q.pixel(129, y), kFora) << y;
  }
  for (int x = 70; x <= 128; ++x) {
    EXPECT_EQ(q.pixel(x, 25), kBorda);
    EXPECT_EQ(q.pixel(x, 36), kBorda);
    EXPECT_EQ(q.pixel(x, 107), kBorda);
    EXPECT_EQ(q.pixel(x, 108), kFora);
  }
  EXPECT_EQ(q.pixel(71, 26), kTitulo);
  EXPECT_EQ(q.pixel(127, 35), kTitulo);
  // The divider from under the title line to two above the bottom.
  EXPECT_EQ(q.pixel(91, 37), kSeparador);
  EXPECT_EQ(q.pixel(91, 106), kSeparador);
  // The highlighted item filled, its neighbours not; no font, so no text.
  EXPECT_EQ(q.pixel(71, 47), kRealce);
  EXPECT_EQ(q.pixel(90, 56), kRealce);
  EXPECT_EQ(q.pixel(71, 57), kFundo);
  EXPECT_EQ(q.pixel(92, 47), kFundo);
}

TEST(MenuMod, SeparadorUmPixelMaisCurtoAEsquerdaEDoisADireita) {
  const auto m = abrir({"a", "-", "b"});
  Quadro q = tela();
  m.desenhar(q, {}, config_menu());
  const Retangulo s = m.retangulos[1];
  // The separator covers rows 47 to 54, so its line is at (47 + 55) / 2 = 51. It is one pixel
  // thick, and row 50 is still background.
  const int meio = (s.y0 + s.y1) / 2;
  EXPECT_EQ(q.pixel(s.x0, meio), kFundo);
  EXPECT_EQ(q.pixel(s.x0 + 1, meio), kSeparador);
  EXPECT_EQ(q.pixel(s.x1 - 2, meio), kSeparador);
  EXPECT_EQ(q.pixel(s.x1 - 1, meio), kFundo);
  EXPECT_EQ(q.pixel(s.x0 + 1, meio - 1), kFundo);
}

TEST(MenuMod, TextoNaFonte) {
  const std::vector<FonteCarregada> fontes{
      nullptr, fixture::fonte_carregada(teste_janelas::fonte_fixa(3, 6))};
  auto c = config_menu();
  // A font list is an order of preference: 7 is past the end of the loaded fonts and 0 holds no
  // font, so 1 is the one used. An entry that cannot be used is passed over and does not make the
  // text vanish.
  c.fontes = {7, 0, 1};
  c.fontes_titulo = {1};
  auto m = abrir({"ab", "c"}, "T", c, kArea, fontes);
  // Lights item 0, so one drawing shows both text colours: kTextoRealce on "ab" and kTexto on "c".
  m.tecla("Down");
  Quadro q = tela();
  m.desenhar(q, fontes, c);
  // "ab" is 6 pixels wide, from margem_x - 1 into its row, centred in its 10 rows.
  const Retangulo r = m.retangulos[0];
  EXPECT_EQ(q.pixel(r.x0 + 1, r.y0 + 2), kTextoRealce);
  // The last inked pixel. The text is 6 by 6 and starts at column 1 and row (10 - 6) / 2 = 2, so
  // it ends at column 6 and row 7; the next column shows the bar.
  EXPECT_EQ(q.pixel(r.x0 + 6, r.y0 + 7), kTextoRealce);
  EXPECT_EQ(q.pixel(r.x0 + 7, r.y0 + 2), kRealce);
  EXPECT_EQ(q.pixel(r.x0 + 1, r.y0 + 1), kRealce);
  const Retangulo s = m.retangulos[1];
  EXPECT_EQ(q.pixel(s.x0 + 1, s.y0 + 2), kTexto);
  EXPECT_EQ(q.pixel(m.area_titulo.x0 + 1, m.area_titulo.y0 + 2), kTextoTitulo);
}

TEST(PaineisMods, EmpilhadosNoCanto) {
  // The first panel has no lines, which must still give a frame around its title. In the second
  // the line is wider than the title "[xy]", so the line sets the width.
  const std::vector<sc::PainelRegistrado> paineis{{"abc", {}}, {"xy", {"hello"}}};
  Quadro q = tela();
  // The first panel sits in the corner and later ones stack away from it: upwards from a bottom
  // corner, downwards from a top one.
  mm::desenhar_paineis(q, {}, config(), paineis, kArea);
  // "[abc]" counts 40 pixels without a font; no lines: 2 x 3 + 10 high, 4 above the bottom.
  EXPECT_EQ(q.pixel(4, 100), kPainelBorda);
  // The panel is 40 + 2 x 3 = 46 wide from x 4, so its last column is 49. Its last row is 120 - 4
  // - 1 = 115, and the column and row after them stay untouched.
  EXPECT_EQ(q.pixel(49, 115), kPainelBorda);
  EXPECT_EQ(q.pixel(50, 115), kFora);
  EXPECT_EQ(q.pixel(49, 116), kFora);
  EXPECT_EQ(q.pixel(3, 108), kFora);
  // No font: frames and fills only.
  for (int y = 101; y < 115; ++y)
    for (int x = 5; x < 49; ++x) ASSERT_EQ(q.pixel(x, y), kPainelFundo) << x << "," << y;
  // The second one margem above the first: "hello" is its widest text, 2 x 3 + 2 x 10 high.
  EXPECT_EQ(q.pixel(4, 70), kPainelBorda);
  // This panel ends one margem above the first, at 100 - 4 = 96, which is exclusive, and 26 rows
  // up is 70. Rows 96 to 99 are the gap between the two.
  EXPECT_EQ(q.pixel(49, 95), kPainelBorda);
  EXPECT_EQ(q.pixel(20, 96), kFora);
  EXPECT_EQ(q.pixel(20, 99), kFora);

  // From the top right, downwards, with a font.
  const std::vector<FonteCarregada> fontes{
      fixture::fonte_carregada(teste_janelas::fonte_fixa(2, 6))};
  // With a font the texts are measured by their glyphs, 2 pixels a character, and no longer by the
  // 8 pixel rule. The same panels therefore shrink from 46 to 16 wide.
  auto c = config(mm::Canto::cima_direita);
  c.painel.fontes = {0};
  Quadro t = tela();
  mm::desenhar_paineis(t, fontes, c, paineis, kArea);
  // "[abc]" is 10 pixels: 16 wide, its right edge margem from the area's.
  EXPECT_EQ(t.pixel(200 - 4 - 1, 24), kPainelBorda);
  EXPECT_EQ(t.pixel(200 - 4 - 16, 24), kPainelBorda);
  EXPECT_EQ(t.pixel(200 - 4 - 17, 24), kFora);
  EXPECT_EQ(t.pixel(200 - 4 - 16 + 3, 24 + 3), kPainelTitulo);
  // The second starts one margem below the first: at 24 + 16 + 4, its line one step down.
  EXPECT_EQ(t.pixel(200 - 4 - 1, 44), kPainelBorda);
  // The first line is one altura_linha under the title: 44 + 3 + 10 = 57.
  EXPECT_EQ(t.pixel(200 - 4 - 16 + 3, 44 + 3 + 10), kPainelTexto);
}

// ---------------------------------------------------------------------------------------------
// The golden picture

engine::core::paleta::TabelaRgb paleta_windows() {
  static constexpr std::array<std::array<std::uint8_t, 3>, 16> cores{{{0, 0, 0},
                                                                      {128, 0, 0},
                                                                      {0, 128, 0},
                                                                      {128, 128, 0},
                                                                      {0, 0, 128},
                                                                      {128, 0, 128},
                                                                      {0, 128, 128},
                                                                      {192, 192, 192},
                                                                      {128, 128, 128},
                                                                      {255, 0, 0},
                                                                      {0, 255, 0},
                                                                      {255, 255, 0},
                                                                      {0, 0, 255},
                                                                      {255, 0, 255},
                                                                      {0, 255, 255},
                                                                      {255, 255, 255}}};
  // One entry for each value a pixel can hold, of which the first sixteen get their colours here.
  // These entries decide the RGB values of the golden picture, so a changed one changes the
  // comparison.
  engine::core::paleta::TabelaRgb t(256);
  for (std::size_t i = 0; i < cores.size(); ++i) t[i] = {cores[i][0], cores[i][1], cores[i][2]};
  return t;
}

TEST(MenuMod, DouradoDuasColunasComRealceEDoisPaineis) {
  const auto fon = engine::formats::fonte::ler_fon(fixture::fon_da_tela());
  ASSERT_TRUE(fon) << fon.error();
  std::vector<FonteCarregada> fontes;
  for (const Fonte& f : *fon) fontes.push_back(fixture::fonte_carregada(f));
  const auto lido = mm::ler_config(Json::parse(fixture::dado_distribuido("menus_mods.json")));
  ASSERT_TRUE(lido) << lido.error();
  mm::ConfigMenusMods c = *lido;
  // The fonts are chosen by position in the fixture's list, so the glyphs do not depend on the
  // lists in menus_mods.json. Metrics and colours still come from that file, and editing them
  // there alters the picture.
  c.menu.fontes = {1};
  c.menu.fontes_titulo = {2};
  c.painel.fontes = {0};
  const Retangulo area{0, 20, 320, 200};
  auto m = mm::MenuMod::abrir(c.menu, fontes,
                              sc::MenuRegistrado{"clima",
                                                 "Weather",
                                                 *sc::ler_tecla("ctrl+w"),
                                                 {"Rain", "Stop rain", "-", "Mower", "Cat", "Dog",
                                                  "Spider", "Antlion", "Queens"}},
                              area);
  // Stops before the drawing if the metrics no longer split the nine items in two, since the
  // golden picture shows two columns.
  ASSERT_EQ(m.divisorias.size(), 1u);
  // With no highlight yet, Up lights the last item, "Queens", so the bar falls in the second
  // column.
  m.tecla("Up");
  Quadro q = Quadro::novo(320, 200, 7);
  // The panels go first so that the menu covers them wherever they meet. Swapping the two calls
  // would change the picture there.
  mm::desenhar_paineis(
      q, fontes, c,
      std::vector<sc::PainelRegistrado>{{"clima", {"Rain: on", "Day 12"}}, {"placar", {}}}, area);
  m.desenhar(q, fontes, c.menu);
  // The frame, and the separator a pixel short at the left and two at the right.
  const Retangulo& cx = m.caixa;
  // Frame and separator are compared with the colours of the loaded record and not with the Cor
  // constants, which belong to the look of config_menu.
  EXPECT_EQ(q.pixel(cx.x0, cx.y1 - 1), c.menu.cor_borda);
  EXPECT_EQ(q.pixel(cx.x1 - 1, cx.y0), c.menu.cor_borda);
  const Retangulo s = m.retangulos[2];
  const int meio = (s.y0 + s.y1) / 2;
  EXPECT_EQ(q.pixel(s.x0, meio), c.menu.cor_fundo);
  EXPECT_EQ(q.pixel(s.x0 + 1, meio), c.menu.cor_separador);
  EXPECT_EQ(q.pixel(s.x1 - 2, meio), c.menu.cor_separador);
  EXPECT_EQ(q.pixel(s.x1 - 1, meio), c.menu.cor_fundo);
  // The surface holds palette indices, so it becomes RGB before the comparison. An empty result
  // means that the pictures agree; otherwise it holds the text to print.
  const auto falta = fixture::diferenca_do_dourado(
      engine::formats::png::rgb_do_quadro(q, paleta_windows()), "menu_mod_duas_colunas");
  EXPECT_FALSE(falta) << *falta;
}

// ---------------------------------------------------------------------------------------------
// Hostile looks and areas

TEST(MenuMod, ValoresAleatoriosNaoDesenhamForaDaSuperficie) {
  // The generator's numbers are used without a distribution, and the standard fixes their sequence
  // for a given seed, so the same numbers come with each standard library.
  std::mt19937 g(48);
  const auto i16 = [&] { return static_cast<std::int16_t>(g()); };
  // Gives -20 to 60. The remainder is unsigned and becomes an int before the subtraction, so that
  // 5 turns into -15 and does not wrap around.
  const auto pequeno = [&] { return static_cast<std::int16_t>(static_cast<int>(g() % 81) - 20); };
  // Colours lie between 20 and 219 and so never equal kFora, which means that a stray pixel cannot
  // pass for an untouched one.
  const auto u8 = [&] { return static_cast<std::uint8_t>(g() % 200 + 20); };
  const std::vector<FonteCarregada> fontes{
      nullptr, fixture::fonte_carregada(teste_janelas::fonte_fixa(9, 13))};
  // Leaves 8 pixels free on each side of the 64 by 48 surface. A write past the clip then lands on
  // a real pixel, where the loop at the end can see it.
  constexpr Retangulo kRecorte{8, 8, 56, 40};
  for (int rodada = 0; rodada < 300; ++rodada) {
    // One round in three draws from the whole 16-bit range, where the sum of an edge and a height
    // can pass 32767. The others stay small, so that boxes come near the surface and some drawing
    // can be expected.
    const bool extremo = rodada % 3 == 0;
    const auto valor = [&] { return extremo ? i16() : pequeno(); };
    mm::ConfigMenusMods c;
    // The three possible font indices cover an empty slot, a loaded font and a position past the
    // end. A braced list is evaluated in order, so each field gets the same draw on each run.
    c.menu = {.fontes = {g() % 3},
              .fontes_titulo = {g() % 3},
              .topo = valor(),
              .altura_titulo = valor(),
              .altura_item = valor(),
              .altura_separador = valor(),
              .margem_x = valor(),
              .largura_minima = valor(),
              .cor_fundo = u8(),
              .cor_texto = u8(),
              .cor_borda = u8(),
              .cor_realce = u8(),
              .cor_texto_realce = u8(),
              .cor_separador = u8(),
              .cor_titulo = u8(),
              .cor_texto_titulo = u8(),
              .cor_dica = u8()};
    c.painel = {.fontes = {g() % 3},
                .canto = static_cast<mm::Canto>(g() % 4),
                .margem = valor(),
                .folga = valor(),
                .altura_linha = valor(),
                .cor_fundo = u8(),
                .cor_texto = u8(),
                .cor_titulo = u8(),
                .cor_borda = u8()};
    // The four edges are drawn separately, so the area may be empty or inverted, with its right
    // edge left of its left one.
    const Retangulo area{valor(), valor(), valor(), valor()};
    std::vector<std::string> itens;
    const std::size_t n = g() % 40 + 1;
    for (std::size_t i = 0; i < n; ++i) {
      std::string item;
      for (int k = 0; k < 40; ++k) item += g() % 5 == 0 ? "-" : "W";
      // About one entry in six is a lone separator. The others are 40 characters that mix dashes
      // with letters, far wider than the surface at 9 pixels each.
      itens.push_back(g() % 6 == 0 ? "-" : item);
    }
    auto m = mm::MenuMod::abrir(
        c.menu, fontes, sc::MenuRegistrado{"m", std::string(40, 'W'), Tecla{"F1"}, itens}, area);
    // The answers are ignored. These calls are here to run on extreme layouts and to leave the
    // menu in whatever state they reach before it is drawn.
    m.tecla(g() % 2 ? "Down" : "Up");
    m.realcar_em(i16(), i16());
    (void)m.clique(i16(), i16());
    // Zero to four panels, with names that may be empty and up to 16 lines of 60 characters, which
    // is 540 pixels a line in this font.
    std::vector<sc::PainelRegistrado> paineis(g() % 5);
    for (auto& p : paineis) {
      p.nome_mod = std::string(g() % 40, 'W');
      p.linhas.assign(g() % 17, std::string(60, 'W'));
    }
    Quadro q = Quadro::novo(64, 48, kFora);
    // Set before both drawings, since the single check at the end covers panels and menu together.
    q.recorte = kRecorte;
    mm::desenhar_paineis(q, fontes, c, paineis, area);
    m.desenhar(q, fontes, c.menu);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        // Inside the clip each colour is accepted: the test is about where pixels land, not about
        // what they look like.
        if (x >= kRecorte.x0 && x < kRecorte.x1 && y >= kRecorte.y0 && y < kRecorte.y1) continue;
        ASSERT_EQ(q.pixel(x, y), kFora) << "round " << rodada << " at " << x << "," << y;
      }
  }
}

}  // namespace
