// The menu-object writer of the fixture: its byte layout, its malformed objects and the synthetic
// installation's menu.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fixture/menu.hpp"

namespace {

using engine::Bytes;

// Reads four bytes, lowest first. at() throws past the end, so a wrong offset fails the test and
// does not read stray memory.
std::uint32_t u32_em(const Bytes& b, std::size_t pos) {
  // The top byte is widened before its shift: as an int, a value of 0x80 or more shifted by 24
  // would not fit.
  return b.at(pos) | (b.at(pos + 1) << 8) | (b.at(pos + 2) << 16) |
         (static_cast<std::uint32_t>(b.at(pos + 3)) << 24);
}

// The entries of the offset list at `pos`, up to its 0.
std::vector<std::uint32_t> lista_em(const Bytes& b, std::size_t pos) {
  std::vector<std::uint32_t> v;
  // The 0 both ends the list and stays out of the result. A list cut short before it makes at()
  // throw.
  for (std::uint32_t o = u32_em(b, pos); o != 0; o = u32_em(b, pos)) {
    v.push_back(o);
    pos += 4;
  }
  return v;
}

std::string texto_em(const Bytes& b, std::size_t pos) {
  // The bytes come back as stored, without the closing 0 and with no change of encoding.
  std::string t;
  while (b.at(pos) != 0) t.push_back(static_cast<char>(b.at(pos++)));
  return t;
}

TEST(MenuFixture, ObjetoDispostoComoOFormato) {
  // The lists come first and the texts after them: 12 bytes of top list, 8 of titles and 12 of
  // items put the first text at 32. "&A" takes 3 bytes and the item 6, so the next ones start at
  // 35 and 41.
  const Bytes esperado{
      12,  0,   0,    0,   20,  0, 0, 0, 0, 0, 0, 0,  // top list: titles at 12, items at 20
      32,  0,   0,    0,   0,   0, 0, 0,              // titles list
      35,  0,   0,    0,   41,  0, 0, 0, 0, 0, 0, 0,  // item list of title 0
      '&', 'A', 0,                                    // title
      '&', 'B', '\t', 'F', '1', 0,                    // item with its accelerator text
      '-', '-', '-',  0,                              // separator
  };
  EXPECT_EQ(fixture::objeto_menu({{"&A", {"&B\tF1", "---"}}}), esperado);

  // Two titles: the top list and titles list grow by one entry each, the second item list is
  // empty, and the second title's text (Latin-1) follows the first.
  const Bytes dois = fixture::objeto_menu({{"&A", {"&B\tF1", "---"}}, {"Caf\u00e9", {}}});
  // Lists of 16, 12, 12 and 4 bytes end at 44; the texts of 3, 6, 4 and 5 bytes bring the object
  // to 62.
  EXPECT_EQ(dois.size(), 62u);
  EXPECT_EQ(lista_em(dois, 0), (std::vector<std::uint32_t>{16, 28, 40}));
  // A title without items still has its list, made of the closing 0 alone.
  EXPECT_TRUE(lista_em(dois, 40).empty());
  ASSERT_EQ(lista_em(dois, 16).size(), 2u);
  EXPECT_EQ(texto_em(dois, lista_em(dois, 16)[1]), "Caf\xE9");
}

// Each menu has 16 ids, counted from 0xFD01: menu 2, item 3 is 0xFD01 + 35 = 0xFD24. Menu 48 adds
// 0x300 and wraps to 1.
TEST(MenuFixture, IdsDosItens) {
  EXPECT_EQ(fixture::id_item_menu(0, 0), 0xFD01);
  EXPECT_EQ(fixture::id_item_menu(0, 1), 0xFD02);
  EXPECT_EQ(fixture::id_item_menu(2, 3), 0xFD24);
  EXPECT_EQ(fixture::id_item_menu(48, 0), 0x0001);  // modulo 65536
}

TEST(MenuFixture, TextosIguaisCompartilhados) {
  // The same text appears as a title three times and once as an item, to show that sharing crosses
  // from one list to another.
  const std::vector<fixture::MenuDescrito> menus{
      {"&Ant", {"&Ant"}}, {"&Ant", {}}, {"&Ant", {"---", "---"}}};
  const Bytes juntos = fixture::objeto_menu(menus);
  const auto titulos = lista_em(juntos, u32_em(juntos, 0));
  ASSERT_EQ(titulos.size(), 3u);
  EXPECT_EQ(std::set<std::uint32_t>(titulos.begin(), titulos.end()).size(), 1u);
  // The top list's entry 0 is the titles list, so byte 4 holds the first menu's item list and byte
  // 12 the third's.
  EXPECT_EQ(lista_em(juntos, u32_em(juntos, 4)), std::vector<std::uint32_t>{titulos[0]});
  const auto separadores = lista_em(juntos, u32_em(juntos, 12));
  ASSERT_EQ(separadores.size(), 2u);
  EXPECT_EQ(separadores[0], separadores[1]);

  // Without sharing, equal texts are written once per use: the offsets differ while the contents
  // agree.
  const Bytes separados = fixture::objeto_menu(menus, {.compartilhar_textos = false});
  const auto t = lista_em(separados, u32_em(separados, 0));
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(std::set<std::uint32_t>(t.begin(), t.end()).size(), 3u);
  for (const auto o : t) EXPECT_EQ(texto_em(separados, o), "&Ant");
}

TEST(MenuFixture, TopoComListasAMenosOuEntradasExtras) {
  const std::vector<fixture::MenuDescrito> menus{{"&A", {"&x"}}, {"&B", {"&y"}}};
  // Two titles but one item list: the top list ends early, which is the mismatch one malformed
  // object relies on.
  EXPECT_EQ(lista_em(fixture::objeto_menu(menus, {.listas_no_topo = 1}), 0).size(), 2u);
  const Bytes extra = fixture::objeto_menu(menus, {.topo_extra = {0xFFFF, 7}});
  const auto topo = lista_em(extra, 0);
  ASSERT_EQ(topo.size(), 5u);
  // The extra entries follow the titles list and the two item lists, and are written as given,
  // though they need not point into the object.
  EXPECT_EQ(topo[3], 0xFFFFu);
  EXPECT_EQ(topo[4], 7u);
}

TEST(MenuFixture, PecasApontamParaOndeSeDiz) {
  using fixture::RefMenu;
  // The list takes three entries and its 0, 16 bytes, so piece 1 starts at 16. The text has no
  // closing 0 and ends at 18, where the two loose bytes follow up to 20. do_fim(-2) therefore
  // becomes 18, while offset(3) stays 3.
  const auto m = fixture::escrever_pecas_menu(
      {fixture::ListaMenu{{RefMenu::peca(1), RefMenu::offset(3), RefMenu::do_fim(-2)}},
       fixture::TextoMenu{"ab", false}},
      Bytes{9, 9});
  EXPECT_EQ(m.posicoes, (std::vector<std::uint32_t>{0, 16}));
  ASSERT_EQ(m.bytes.size(), 20u);
  EXPECT_EQ(lista_em(m.bytes, 0), (std::vector<std::uint32_t>{16, 3, 18}));
  EXPECT_EQ(m.bytes[16], 'a');
  EXPECT_EQ(m.bytes[18], 9);
}

// Each malformed object shows its fault in its bytes.
TEST(MenuFixture, ObjetosMalformados) {
  // The expected error chooses the check, so each object is tied to the message it should cause.
  for (const auto& c : fixture::menus_malformados()) {
    SCOPED_TRACE(c.nome);
    const Bytes& b = c.bytes;
    ASSERT_GE(b.size(), 4u);
    if (c.erro == "empty menu") {
      EXPECT_EQ(u32_em(b, 0), 0u);
    } else if (c.erro.starts_with("menu: pointer outside the object at ")) {
      // The message ends with the position of the entry that could not be read: it starts inside
      // the object, but its four bytes run past the end.
      const auto pos = std::stoul(c.erro.substr(c.erro.rfind(' ') + 1));
      EXPECT_GT(pos + 4, b.size());
      EXPECT_LT(pos, b.size());
      EXPECT_NE(u32_em(b, pos - 4), 0u);  // the list's last entry, not its end
    } else if (c.erro == "menu: 2 titles and 1 item lists") {
      EXPECT_EQ(lista_em(b, 0).size(), 2u);
      EXPECT_EQ(lista_em(b, u32_em(b, 0)).size(), 2u);
    } else if (c.erro == "menu: unterminated text") {
      const auto titulo = lista_em(b, u32_em(b, 0)).at(0);
      const auto item = lista_em(b, u32_em(b, 4));
      // The faulty text is the title when that points exactly at the end, and otherwise the first
      // item.
      const auto o = titulo == b.size() ? titulo : item.at(0);
      EXPECT_TRUE(o == b.size() || b.back() != 0) << o;
    } else if (c.erro == "menu: text outside the object") {
      // One past the end counts as outside; an offset equal to the size is still the unterminated
      // case above.
      EXPECT_EQ(lista_em(b, u32_em(b, 0)).at(0), b.size() + 1);
    } else {
      // A malformed object with a new message fails here until it gets a branch of its own.
      ADD_FAILURE() << c.erro;
    }
  }
}

TEST(MenuFixture, MenuDoJogoTemOs32Comandos) {
  const auto& menu = fixture::menu_do_jogo();
  ASSERT_EQ(menu.size(), 5u);
  // A multiset keeps duplicates, so a command listed twice would show up as a difference.
  std::multiset<std::string> comandos;
  int sem_mnemonico = 0;
  int separadores = 0;
  int atalhos = 0;
  for (const auto& t : menu) {
    EXPECT_LE(t.itens.size(), 16u) << t.titulo;  // ids of one menu never reach the next menu's
    if (t.titulo.find('&') == std::string_view::npos) ++sem_mnemonico;
    for (const auto& i : t.itens) {
      // Separators carry no command and are left out of the comparison.
      if (i.texto == fixture::kSeparadorMenu) {
        EXPECT_TRUE(i.comando.empty());
        ++separadores;
        continue;
      }
      comandos.emplace(i.comando);
      if (i.texto.find('\t') != std::string_view::npos) ++atalhos;
    }
  }
  const std::multiset<std::string> todos{
      "sobre",      "novo",        "carregar",       "salvar",     "salvar_como", "sair",
      "edicao",     "mapa",        "comportamento",  "castas",     "historico",   "info",
      "status",     "ajuda",       "quintal",        "casa",       "estrategico", "grafico",
      "superficie", "ninho_preto", "ninho_vermelho", "auto_track", "musica",      "efeitos",
      "eventos",    "mensagens",   "silly",          "pausa",      "lenta",       "normal",
      "rapida",     "ultra"};
  EXPECT_EQ(comandos, todos);
  EXPECT_EQ(sem_mnemonico, 1);
  EXPECT_GE(separadores, 3);
  EXPECT_GE(atalhos, 5);

  const auto objeto = fixture::objeto_menu_do_jogo();
  EXPECT_EQ(objeto.tipo, 6);
  EXPECT_EQ(objeto.id, 1);
  const Bytes& b = objeto.dados;
  const auto topo = lista_em(b, 0);
  // The titles list and one item list for each of the five titles; this is why the loop below
  // reads topo[m + 1].
  ASSERT_EQ(topo.size(), 6u);
  const auto titulos = lista_em(b, topo[0]);
  ASSERT_EQ(titulos.size(), 5u);
  for (std::size_t m = 0; m < 5; ++m) {
    EXPECT_EQ(texto_em(b, titulos[m]), menu[m].titulo);
    const auto itens = lista_em(b, topo[m + 1]);
    ASSERT_EQ(itens.size(), menu[m].itens.size());
    for (std::size_t i = 0; i < itens.size(); ++i)
      EXPECT_EQ(texto_em(b, itens[i]), menu[m].itens[i].texto);
  }
}

}  // namespace
