// Mod menus and panels as scripts declare them: definir_menu and definir_painel, the key specs,
// the key text, and the lists the main loop reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apoio_scripts.hpp"
#include "scripts/menus.hpp"

namespace {

using namespace apoio_scripts;
using engine::Tecla;

// The error text of `chamada` run in mod "m" (its traceback left out), or "ok".
std::string erro_de(const std::string& chamada) {
  // The call runs inside pcall within the script, so a refusal becomes a printed line instead of
  // turning the mod off.
  auto r = registros("local ok, e = pcall(function() " + chamada + " end) print(ok and 'ok' or e)");
  // Exactly one line is expected. A script that does not compile, or a call that prints for
  // itself, could give another shape, and "?" then matches no expected text.
  if (r.size() != 1) return "?";
  // Drops the four characters of the "[m] " prefix.
  const std::string texto = r[0].substr(4);
  // Without a traceback, find returns npos and substr keeps the whole text, so "ok" passes through
  // unchanged.
  return texto.substr(0, texto.find("\nstack traceback:"));
}

// Loads one mod and returns the menu it ends up with, after whatever sequence of calls the source
// makes; nullopt means no menu is declared at the end.
std::optional<sc::MenuRegistrado> menu_de(const std::string& fonte) {
  const auto menus = sc::menus_registrados(carregar({mod("m", fonte)}));
  if (menus.empty()) return std::nullopt;
  return menus.at(0);
}

// nullopt and an empty list are different answers: the first means no panel, the second a panel
// declared with no lines, as definir_painel('') gives.
std::optional<std::vector<std::string>> painel_de(const std::string& fonte) {
  const auto paineis = sc::paineis_registrados(carregar({mod("m", fonte)}));
  if (paineis.empty()) return std::nullopt;
  return paineis.at(0).linhas;
}

TEST(MenusMods, DefinirMenu) {
  // The spec has spaces around its parts, which are dropped, and the number 3 among the items is
  // turned into the text "3".
  const auto m = menu_de(
      "definir_menu{titulo = 'Clima', tecla = ' ctrl + m ', itens = {'Chuva', "
      "'-', 3}}");
  ASSERT_TRUE(m);
  // Tecla's three flags are Ctrl, Shift and Alt, in that order, after the key's name.
  EXPECT_EQ(
      *m, (sc::MenuRegistrado{"m", "Clima", Tecla{"m", true, false, false}, {"Chuva", "-", "3"}}));
  // Without a title the title is empty; the last declaration wins, across scripts.
  sc::ScriptsMods s = carregar(
      {mod("m", std::vector<sc::Script>{{"a.lua", "definir_menu{tecla = 'F1', itens = {'a'}}"},
                                        {"b.lua", "definir_menu{tecla = 'F2', itens = {'b'}}"}})});
  // The second declaration replaces the first whole: key F2 and item b remain, and nothing is
  // merged from a.lua.
  EXPECT_EQ(sc::menus_registrados(s),
            (std::vector<sc::MenuRegistrado>{{"m", "", Tecla{"F2"}, {"b"}}}));
  // A missing argument and an explicit nil both remove the menu declared just before.
  for (const char* limpar : {"definir_menu()", "definir_menu(nil)"}) {
    EXPECT_FALSE(menu_de(std::string("definir_menu{tecla = 'F1', itens = {'a'}} ") + limpar));
  }
}

TEST(MenusMods, TextosCortadosPorCaractere) {
  // The limit is 40 characters, not 40 bytes. The accented letters take two bytes each in UTF-8,
  // so a cut by bytes would come too early and could split a letter.
  const auto m = menu_de(
      "definir_menu{titulo = string.rep('é', 50), tecla = 'F3', itens = "
      "{string.rep('x', 50), string.rep('ção', 20)}}");
  ASSERT_TRUE(m);
  std::string acentos;
  for (int i = 0; i < 40; ++i) acentos += "é";
  EXPECT_EQ(m->titulo, acentos);
  EXPECT_EQ(m->itens[0], std::string(40, 'x'));
  // 'ção' is three characters in five bytes. Forty characters are 13 whole repeats plus one more
  // letter, so 13 x 5 + 2 = 67 bytes.
  EXPECT_EQ(m->itens[1].size(), 13u * 5u + 2u);  // 13 "ção" and a "ç"
  std::string itens;
  // Forty items is the highest count accepted; the refusal test takes one more.
  for (int i = 1; i <= 40; ++i) itens += "'" + std::to_string(i) + "',";
  EXPECT_EQ(menu_de("definir_menu{tecla = 'F3', itens = {" + itens + "}}")->itens.size(), 40u);
}

TEST(MenusMods, DefinirMenuRecusado) {
  std::string quarenta_e_um;
  for (int i = 0; i < 41; ++i) quarenta_e_um += "'i',";
  // Two kinds of text appear. A value of the wrong type fails while the argument is converted and
  // gives "bad argument #1", with the field and the element, counted from 1. A value of the right
  // type that breaks a rule gives "runtime error: definir_menu: ...". A missing itens is treated
  // as an empty list, hence "not 0".
  const std::pair<std::string, std::string> casos[] = {
      {"definir_menu{tecla = 'F5', itens = {}}",
       "runtime error: definir_menu: 1 to 40 items, not 0"},
      {"definir_menu{tecla = 'F5'}", "runtime error: definir_menu: 1 to 40 items, not 0"},
      {"definir_menu{tecla = 'F5', itens = {" + quarenta_e_um + "}}",
       "runtime error: definir_menu: 1 to 40 items, not 41"},
      {"definir_menu{itens = {'a'}}", "runtime error: definir_menu: missing tecla"},
      // The key is read before the items.
      {"definir_menu{tecla = 'x', itens = {}}",
       "runtime error: definir_menu: key \"x\": use a function key (F1–F24) or a combination "
       "with Ctrl or Alt"},
      {"definir_menu{tecla = '', itens = {'a'}}", "runtime error: definir_menu: empty key"},
      {"definir_menu{tecla = 'Win+F5', itens = {'a'}}",
       "runtime error: definir_menu: unknown modifier: win (use Ctrl, Shift or Alt)"},
      {"definir_menu('F5')",
       "bad argument #1 to `definir_menu`: error converting Lua string to table (expected a "
       "table)"},
      {"definir_menu{titulo = {}, tecla = 'F5', itens = {'a'}}",
       "bad argument #1 to `definir_menu`: field `titulo`: error converting Lua table to text "
       "(expected a string or a number)"},
      {"definir_menu{tecla = 'F5', itens = 'a'}",
       "bad argument #1 to `definir_menu`: field `itens`: error converting Lua string to table "
       "(expected a table)"},
      {"definir_menu{tecla = 'F5', itens = {'a', true}}",
       "bad argument #1 to `definir_menu`: field `itens`, element 2: error converting Lua "
       "boolean to text (expected a string or a number)"},
      {"definir_menu{tecla = 'F5', itens = {'\\xff'}}",
       "bad argument #1 to `definir_menu`: field `itens`, element 1: error converting Lua "
       "string to text (invalid UTF-8 at byte 0: \\xFF)"},
  };
  // erro_de returns "ok" for an accepted call, so a row that stops being refused fails here too.
  for (const auto& [chamada, erro] : casos) EXPECT_EQ(erro_de(chamada), erro) << chamada;
  // A refused call leaves the earlier menu.
  const auto m = menu_de(
      "definir_menu{tecla = 'F1', itens = {'a'}} pcall(definir_menu, {tecla = 'F2', itens = {}})");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->tecla, Tecla{"F1"});
}

TEST(MenusMods, DefinirPainel) {
  using Linhas = std::vector<std::string>;
  // The doubled backslash leaves the escape for Lua to read. A real line break inside a quoted Lua
  // string would be a syntax error.
  std::string vinte;
  for (int i = 1; i <= 20; ++i) vinte += std::to_string(i) + "\\n";
  // Both "\n" and "\r\n" end a line, an ending at the very end adds no empty line, and a lone "\r"
  // stays in the text. Of twenty lines the first 16 are kept, and a line of 70 characters is cut
  // to 60.
  const std::pair<std::string, std::optional<Linhas>> casos[] = {
      {"definir_painel('a\\r\\nb\\n')", Linhas{"a", "b"}},
      {"definir_painel('a\\n\\nb\\r')", Linhas{"a", "", "b\r"}},
      {"definir_painel('')", Linhas{}},
      {"definir_painel(42)", Linhas{"42"}},
      {"definir_painel('" + vinte + "')", Linhas{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                                                 "11", "12", "13", "14", "15", "16"}},
      {"definir_painel(string.rep('y', 70))", Linhas{std::string(60, 'y')}},
      {"definir_painel('a') definir_painel()", std::nullopt},
      {"definir_painel('a') definir_painel(nil)", std::nullopt},
      // A table is refused and the earlier panel stays.
      {"definir_painel('antes') pcall(definir_painel, {})", Linhas{"antes"}},
  };
  for (const auto& [fonte, linhas] : casos) EXPECT_EQ(painel_de(fonte), linhas) << fonte;
  EXPECT_EQ(erro_de("definir_painel({})"),
            "bad argument #1 to `definir_painel`: error converting Lua table to text (expected a "
            "string or a number)");
}

TEST(MenusMods, EspecificacoesDeTecla) {
  // Modifiers are read in any letter case and any order, and repeating one changes nothing. The
  // key keeps the case it was typed in, so "shift + f12" gives "f12" and "F01" keeps its zero.
  const std::pair<std::string, Tecla> aceitas[] = {
      {"F5", {"F5"}},
      {"shift + f12", {"f12", false, true, false}},
      {"ctrl+m", {"m", true, false, false}},
      {"Alt+Home", {"Home", false, false, true}},
      {"F01", {"F01"}},
      {"F24", {"F24"}},
      {"CTRL+f", {"f", true, false, false}},
      {"ctrl+shift+F1", {"F1", true, true, false}},
      {"alt + ctrl + x", {"x", true, false, true}},
      {"Ctrl+Ctrl+é", {"é", true, false, false}},
  };
  for (const auto& [spec, tecla] : aceitas) {
    const auto r = sc::ler_tecla(spec);
    ASSERT_TRUE(r) << spec << ": " << r.error();
    EXPECT_EQ(*r, tecla) << spec;
  }
  // The message quotes the spec as typed, spaces included, rather than the part that was rejected.
  const auto invalida = [](const std::string& spec) {
    return "key \"" + spec + "\": use a function key (F1–F24) or a combination with Ctrl or Alt";
  };
  // What comes before the last '+' is read as modifiers and checked before the key, so "F+5"
  // complains of "f", in lower case, and "+" of an empty name. Shift alone does not make an
  // ordinary key acceptable, and function keys run from 1 to 24.
  const std::pair<std::string, std::string> recusadas[] = {
      {"Shift+Home", invalida("Shift+Home")},
      {"F25", invalida("F25")},
      {"F0", invalida("F0")},
      {"F", invalida("F")},
      {"F1x", invalida("F1x")},
      {"x", invalida("x")},
      {"Ctrl+", invalida("Ctrl+")},
      {"   ", invalida("   ")},
      {"", "empty key"},
      {"Win+F5", "unknown modifier: win (use Ctrl, Shift or Alt)"},
      {"+", "unknown modifier:  (use Ctrl, Shift or Alt)"},
      {"F+5", "unknown modifier: f (use Ctrl, Shift or Alt)"},
  };
  for (const auto& [spec, erro] : recusadas) {
    const auto r = sc::ler_tecla(spec);
    ASSERT_FALSE(r) << spec;
    EXPECT_EQ(r.error(), erro) << spec;
  }
  // The text puts modifiers in the fixed order Ctrl, Shift, Alt, whatever order the script used.
  EXPECT_EQ(sc::texto_da_tecla(*sc::ler_tecla("alt + ctrl + x")), "Ctrl+Alt+x");
  EXPECT_EQ(sc::texto_da_tecla(*sc::ler_tecla("shift+alt+ctrl+F2")), "Ctrl+Shift+Alt+F2");
  // Matching ignores the letter case of the key, but the modifiers must agree.
  EXPECT_TRUE(Tecla::igual(*sc::ler_tecla("F5"), *sc::ler_tecla("f5")));
  EXPECT_FALSE(Tecla::igual(*sc::ler_tecla("F5"), *sc::ler_tecla("Shift+F5")));
}

TEST(MenusMods, ListasDosModsAtivosEmOrdem) {
  // a and b declare the same key in different case, b also fails in its tick hook, and c has a
  // panel with no lines and no menu.
  Jogo j({mod("a", "definir_menu{titulo = 'A', tecla = 'F5', itens = {'x'}} definir_painel('pa')"),
          mod("b",
              "definir_menu{titulo = 'B', tecla = 'f5', itens = {'y'}} definir_painel('pb') "
              "function antes_do_tick() error('falhou') end"),
          mod("c", "definir_painel('')")});
  const auto menus = sc::menus_registrados(j.scripts);
  // Both menus are listed although they share a key; the clash is settled by whoever searches the
  // list.
  ASSERT_EQ(menus.size(), 2u);
  // The first mod wins a shared key.
  const Tecla pressionada{"F5"};
  // A search from the front stops at a's menu, since the list follows the order of the mods.
  const auto primeiro = std::find_if(menus.begin(), menus.end(), [&](const auto& m) {
    return Tecla::igual(m.tecla, pressionada);
  });
  EXPECT_EQ(primeiro->nome_mod, "a");
  // c's empty panel still has its entry, with no lines.
  EXPECT_EQ(sc::paineis_registrados(j.scripts),
            (std::vector<sc::PainelRegistrado>{{"a", {"pa"}}, {"b", {"pb"}}, {"c", {}}}));
  // A switched-off mod's menu and panel are gone.
  j.chamar(sc::Gancho::antes_do_tick);
  EXPECT_EQ(sc::menus_registrados(j.scripts).size(), 1u);
  EXPECT_EQ(sc::paineis_registrados(j.scripts),
            (std::vector<sc::PainelRegistrado>{{"a", {"pa"}}, {"c", {}}}));
}

// ao_menu gets the item's text from the menu the mod declares at that moment.
TEST(MenusMods, AoMenuRecebeOTextoDoItem) {
  Jogo j({mod("m",
              "definir_menu{tecla = 'F6', itens = {'um', 'dois'}} "
              "function ao_menu(n, texto, e) print(n, '[' .. texto .. ']', type(e)) end")});
  std::vector<std::string> linhas;
  // Items count from 1, so 2 gives 'dois'. For 3, past the end, and 0, before the start, the hook
  // still runs and gets an empty text.
  for (const std::uint64_t item : {2u, 3u, 0u}) {
    sc::ao_menu(j.scripts, "m", item, j.estado);
    // Taking the lines out empties the log, so the next round collects only its own.
    for (auto& l : std::exchange(j.scripts.registros, {})) linhas.push_back(l);
  }
  EXPECT_EQ(linhas, (std::vector<std::string>{"[m] 2\t[dois]\tuserdata", "[m] 3\t[]\tuserdata",
                                              "[m] 0\t[]\tuserdata"}));
}

}  // namespace
