// The keyword search dialog over the synthetic installation's help: typing selects keywords,
// Show lists their topics, Go To jumps; its presses, keys and pixels.

#include <gtest/gtest.h>

#include <utility>

#include "core/ajuda/ajuda_de_teste.hpp"

namespace {

using namespace teste_ajuda;
using aj::kNaoEDaAjuda;
using aj::kTratado;

// Built on the first call and kept for the whole run, so the tests share one font list. A
// reference comes back, so passing `fontes()` with each key or press copies nothing.
const ListaFontes& fontes() {
  static const ListaFontes f = fontes_de_teste();
  return f;
}

// The shipped geometry at (320, 0): keywords "ant" (topics 1, 1, 2, 1), "Antlion", "géant",
// "mushroom" (no topics), "pheromone", "queen"; five rows show.
Ajuda com_busca(const fixture::AjudaDoJogo& opcoes = {}) {
  // Opens the dialog through the button's action, as a user would, and not by writing `aberto`. If
  // it did not open, the check here fails first, before `busca()` throws on the wrong alternative.
  Ajuda a = ajuda_do_jogo(config_de_teste(), opcoes);
  a.executar_botao(aj::AcaoBotao::busca);
  EXPECT_TRUE(std::holds_alternative<aj::EstadoBusca>(a.aberto));
  return a;
}

// The reference points into `a.aberto`, so it lasts only while the dialog is open. Once Go To,
// Cancel or Escape has put `std::monostate` there, the call throws `std::bad_variant_access`; the
// tests therefore ask `holds_alternative` after anything that may close it.
const aj::EstadoBusca& busca(const Ajuda& a) {
  return std::get<aj::EstadoBusca>(a.aberto);
}

TEST(BuscaAjuda, Digitar) {
  using Tecla = std::pair<const char*, bool>;  // name, Shift
  // A match becomes the first visible row, as far as the list allows: six keywords less five rows
  // leave 1 as the last `topo`. So "antl" (keyword 1) gives 1, while "g" (keyword 2) and "q"
  // (keyword 5) are held at 1 too.
  const struct {
    const char* nome;
    std::vector<Tecla> teclas;
    const char* texto;
    std::size_t palavra;
    std::size_t topo;
    // Follows the text and not the match: "qx" and "1" start no keyword and still enable Show,
    // while an empty text disables it.
    bool pode_mostrar;
  } casos[] = {
      {"\"ant\" selects the first keyword starting with it",
       {{"A", false}, {"N", false}, {"T", false}},
       "ant",
       0,
       0,
       true},
      {"a match near the end scrolls as far as the list goes", {{"q", false}}, "q", 5, 1, true},
      {"an unknown prefix keeps the selection and the scroll",
       {{"q", false}, {"x", false}},
       "qx",
       5,
       1,
       true},
      {"letter case is ignored",
       {{"a", false}, {"n", false}, {"t", false}, {"l", false}},
       "antl",
       1,
       1,
       true},
      {"a keyword with an accent", {{"g", false}}, "g", 2, 1, true},
      {"Backspace to empty selects keyword 0 and disables Show",
       {{"q", false}, {"Backspace", false}},
       "",
       0,
       0,
       false},
      {"Backspace on an empty text", {{"Backspace", false}}, "", 0, 0, false},
      {"Shift types upper case", {{"a", true}, {"N", true}}, "AN", 0, 0, true},
      {"digits are typed", {{"1", false}}, "1", 0, 0, true},
      {"punctuation and other keys are not", {{",", false}, {"F5", false}}, "", 0, 0, false},
      {"Space", {{"a", false}, {"Space", false}}, "a ", 0, 0, true},
  };
  for (const auto& c : casos) {
    Ajuda a = com_busca();
    // Each key must come back as `kTratado`, even F5, a comma or Backspace on an empty text, which
    // change nothing: the open dialog takes them all.
    for (const auto& [tecla, shift] : c.teclas)
      EXPECT_EQ(a.tecla(fontes(), tecla, false, shift), kTratado) << c.nome;
    const aj::EstadoBusca& b = busca(a);
    EXPECT_EQ(b.texto, c.texto) << c.nome;
    EXPECT_EQ(b.palavra, c.palavra) << c.nome;
    EXPECT_EQ(b.topo_palavras, c.topo) << c.nome;
    EXPECT_EQ(b.pode_mostrar, c.pode_mostrar) << c.nome;
    // No value at all, as opposed to an empty list: typing alone never lists topics.
    EXPECT_FALSE(b.topicos) << c.nome;
  }
}

// Lower-casing must reach beyond ASCII, or the typed accented capital would not match the small
// letter in keyword 2. The order of the steps counts: "ANTLI" moves the selection to 1, so that
// the last text, which starts no keyword, can be seen to leave it there.
TEST(BuscaAjuda, MinusculasDeUnicode) {
  Ajuda a = com_busca();
  a.busca_definir_texto("G\u00c9A");
  EXPECT_EQ(busca(a).palavra, 2U) << "\u00c9 lower-cased to \u00e9";
  a.busca_definir_texto("ANTLI");
  EXPECT_EQ(busca(a).palavra, 1U);
  a.busca_definir_texto("\u00c9");
  EXPECT_EQ(busca(a).palavra, 1U) << "no keyword starts with \u00e9";
}

TEST(BuscaAjuda, MostrarEIr) {
  Ajuda a = com_busca();
  // Return presses the default button, which is Show while no topics are listed; the same key
  // further down is Go To because the list is there by then.
  for (const char* t : {"a", "n", "t", "Return"}) a.tecla(fontes(), t, false, false);
  ASSERT_TRUE(busca(a).topicos);
  // Only neighbouring repeats are merged. The topics 1, 1, 2, 1 keep their last 1, so neither
  // sorting nor a set would give this result.
  EXPECT_EQ(*busca(a).topicos, (std::vector<std::size_t>{1, 2, 1})) << "A, A, B, A shows A, B, A";
  a.tecla(fontes(), "S", true, false);  // Alt + Show's mnemonic: again
  EXPECT_EQ(*busca(a).topicos, (std::vector<std::size_t>{1, 2, 1}));
  EXPECT_EQ(busca(a).texto, "ant");
  a.tecla(fontes(), "X", true, false);
  a.tecla(fontes(), "Up", true, false);
  EXPECT_TRUE(busca(a).topicos) << "other keys with Alt do nothing";
  a.tecla(fontes(), "Return", false, false);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(a.aberto)) << "Go To closes the dialog";
  // No row was picked, so Go To takes the first of the list 1, 2, 1. The topic being left, 0, goes
  // on the back stack.
  EXPECT_EQ(a.topico, 1U);
  EXPECT_EQ(a.pilha_voltar, std::vector<std::size_t>{0});

  Ajuda vazio = com_busca();
  vazio.busca_definir_texto("mu");
  vazio.busca_mostrar();
  // The list now exists but is empty, which is a different state from the missing list before
  // Show; Go To needs at least one entry.
  ASSERT_TRUE(busca(vazio).topicos);
  EXPECT_TRUE(busca(vazio).topicos->empty()) << "a keyword without topics";
  vazio.tecla(fontes(), "G", true, false);
  vazio.tecla(fontes(), "Return", false, false);
  EXPECT_TRUE(std::holds_alternative<aj::EstadoBusca>(vazio.aberto)) << "Go To stays disabled";

  Ajuda sem_texto = com_busca();
  // Called directly, with no button in between, so the method itself has to refuse an empty text.
  sem_texto.busca_mostrar();
  EXPECT_FALSE(busca(sem_texto).topicos) << "Show is disabled without text";
  sem_texto.tecla(fontes(), "Escape", false, false);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(sem_texto.aberto));
  sem_texto.busca_definir_texto("ant");  // nothing open: nothing happens
  EXPECT_TRUE(std::holds_alternative<std::monostate>(sem_texto.aberto));

  // Up and Down take the keyword as the text, and the first row follows.
  Ajuda lista = com_busca();
  // The rows run in order on one dialog, each from the state the last one left. With `topo` 0,
  // keywords 0 to 4 show, so the list scrolls only at keyword 5; on the way up, 4 to 1 are still
  // visible and `topo` stays 1 until keyword 0. Both ends stop without wrapping.
  const struct {
    const char* tecla;
    std::size_t palavra;
    std::size_t topo;
  } teclas[] = {{"Up", 0, 0},   {"Down", 1, 0}, {"Down", 2, 0}, {"Down", 3, 0},
                {"Down", 4, 0}, {"Down", 5, 1}, {"Down", 5, 1}, {"Up", 4, 1},
                {"Up", 3, 1},   {"Up", 2, 1},   {"Up", 1, 1},   {"Up", 0, 0}};
  for (const auto& t : teclas) {
    lista.tecla(fontes(), t.tecla, false, false);
    EXPECT_EQ(busca(lista).palavra, t.palavra) << t.tecla;
    EXPECT_EQ(busca(lista).topo_palavras, t.topo) << t.tecla;
    // Holds from the first Up on, which cannot move above keyword 0 but still copies "ant" into
    // the text that was empty, and so enables Show.
    EXPECT_EQ(busca(lista).texto, lista.palavras[t.palavra].palavra);
    EXPECT_TRUE(busca(lista).pode_mostrar);
  }
}

// On the screen: the keyword list (336, 114)-(521, 195) with its bar from x 505, rows from 115;
// Cancel (536, 62)-(621, 85), Show (536, 92)-(621, 115), Go To (536, 236)-(621, 259); the topic
// list (336, 230)-(521, 321); the dialog (328, 40)-(632, 331).
TEST(BuscaAjuda, RatoNoDialogo) {
  Ajuda a = com_busca();
  // The rows start at y 115, so 147 is 32 pixels down, in row 2. Nothing is scrolled yet, so row
  // and keyword number agree.
  EXPECT_EQ(a.clique(fontes(), 400, 147, false), kTratado);
  EXPECT_EQ(busca(a).palavra, 2U) << "row 2";
  EXPECT_EQ(busca(a).texto, "g\u00e9ant");
  EXPECT_TRUE(busca(a).pode_mostrar);
  a.clique(fontes(), 400, 147, true);
  EXPECT_EQ(*busca(a).topicos, std::vector<std::size_t>{1}) << "a double click shows";
  // Picking another keyword drops the list that belonged to the old one. It also puts "ant" in the
  // text, which is why the Show press that follows lists 1, 2, 1.
  a.clique(fontes(), 400, 120, false);
  EXPECT_FALSE(busca(a).topicos) << "another keyword: back before Show";
  a.clique(fontes(), 540, 100, false);
  EXPECT_EQ(*busca(a).topicos, (std::vector<std::size_t>{1, 2, 1})) << "the Show button";
  a.clique(fontes(), 400, 248, false);
  // This is a position in the list, not a topic number: row 1 of 1, 2, 1 holds topic 2, where the
  // double click further down arrives.
  EXPECT_EQ(busca(a).topico_escolhido, 1U) << "topic row 1";
  a.clique(fontes(), 400, 290, false);
  EXPECT_EQ(busca(a).topico_escolhido, 1U) << "below the topics";
  // While the dialog is open, a press elsewhere in the help window is taken and has no effect; one
  // outside the help is handed back to the caller. Neither closes the dialog.
  EXPECT_EQ(a.clique(fontes(), 400, 400, false), kTratado) << "the help window outside it";
  EXPECT_EQ(a.clique(fontes(), 100, 100, false), kNaoEDaAjuda) << "outside the help";
  EXPECT_TRUE(std::holds_alternative<aj::EstadoBusca>(a.aberto));
  a.clique(fontes(), 400, 248, true);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(a.aberto)) << "a double click goes there";
  EXPECT_EQ(a.topico, 2U);

  Ajuda b = com_busca();
  b.busca_definir_texto("ant");
  b.busca_mostrar();
  b.clique(fontes(), 540, 240, false);
  EXPECT_EQ(b.topico, 1U) << "the Go To button";
  Ajuda c = com_busca();
  c.clique(fontes(), 540, 70, false);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(c.aberto)) << "Cancel";
  Ajuda d = com_busca();
  // The same spot as the topic row above, but before Show there is no list to index, so the double
  // click must go nowhere.
  d.clique(fontes(), 400, 248, true);
  EXPECT_TRUE(std::holds_alternative<aj::EstadoBusca>(d.aberto)) << "no topics listed yet";
}

TEST(BuscaAjuda, BarraDaListaPaginaPelaMetade) {
  // 26 keywords, five rows: the first row goes up to 21. Pages by half of the list, not by the
  // thumb.
  Ajuda a = com_busca({.palavras_extras = 20});
  ASSERT_EQ(a.palavras.size(), 26U);
  // Presses add up on one dialog: 0, 5, 10, 5, 6, 5, 4, 0. The bar runs from y 114 to 195, so its
  // middle is near 154; 160 and 178 page down, 140 and 131 page up, and the arrows take the two
  // ends. The last page up starts at 4, less than a page of 5, and must stop at 0 because the
  // unsigned row would wrap.
  const struct {
    const char* nome;
    std::int32_t y;
    std::size_t topo;
  } cliques[] = {
      {"the up arrow at the top", 120, 0},
      {"the lower half: a page down", 160, 5},
      {"again", 178, 10},
      {"the upper half: a page up", 140, 5},
      {"the down arrow", 185, 6},
      {"the up arrow", 129, 5},
      {"once more", 125, 4},
      {"a page up from less than a page: to 0", 131, 0},
  };
  for (const auto& c : cliques) {
    a.clique(fontes(), 510, c.y, false);
    EXPECT_EQ(busca(a).topo_palavras, c.topo) << c.nome;
  }
  // Set directly to start within a page of the end: 19 + 5 would be 24, and the last first row is
  // 26 - 5 = 21.
  std::get<aj::EstadoBusca>(a.aberto).topo_palavras = 19;
  a.clique(fontes(), 510, 160, false);
  EXPECT_EQ(busca(a).topo_palavras, 21U) << "not past the end";
  a.clique(fontes(), 510, 190, false);
  EXPECT_EQ(busca(a).topo_palavras, 21U);
}

TEST(BuscaAjuda, Desenho) {
  const aj::CoresJanelas cj = config_de_teste().janelas->cores;
  Ajuda a = com_busca();
  a.config.cores.titulo = 12;
  a.busca_definir_texto("ant");
  // Every call draws into a new frame, so `antes` stays as it was and can be compared with
  // `depois` at the end; the guard is checked each time.
  const auto desenhar = [&](const Ajuda& x) {
    Quadro q = quadro_com_guarda(640, 480, 9);
    x.desenhar(q, fontes());
    EXPECT_TRUE(guarda_intacta(q));
    return q;
  };
  const Quadro antes = desenhar(a);
  EXPECT_EQ(antes.pixel(350, 10), cj.titulo_inativo) << "the help window's title inactive";
  EXPECT_EQ(antes.pixel(329, 41), cj.borda_dialogo);
  EXPECT_EQ(antes.pixel(328, 40), cj.linha);
  EXPECT_EQ(antes.pixel(400, 46), a.config.cores.titulo) << "its own caption active";
  // The caret covers y 95 to 103 in this column: its first and last pixels are checked, then the
  // one just below.
  EXPECT_EQ(antes.pixel(369, 95), cj.linha) << "the caret after \"ant\"";
  EXPECT_EQ(antes.pixel(369, 103), cj.linha);
  EXPECT_EQ(antes.pixel(369, 104), cj.fundo);
  // One pixel inside the button's corner at (536, 92): the default button has a line there, the
  // others their light edge. After Show the two buttons swap these colours.
  EXPECT_EQ(antes.pixel(537, 93), cj.linha) << "Show is the default button";
  EXPECT_EQ(antes.pixel(537, 237), cj.luz) << "Go To is not";
  EXPECT_EQ(antes.pixel(400, 120), cj.selecao) << "keyword 0 selected";

  a.busca_mostrar();
  const Quadro depois = desenhar(a);
  EXPECT_EQ(depois.pixel(369, 95), cj.fundo) << "no caret after Show";
  EXPECT_EQ(depois.pixel(537, 93), cj.luz);
  EXPECT_EQ(depois.pixel(537, 237), cj.linha) << "Go To is the default";
  EXPECT_EQ(depois.pixel(400, 235), cj.selecao) << "topic 0 selected";
  EXPECT_EQ(depois.pixel(337, 231), cj.foco) << "with the focus outline";
  bool rotulo_mudou = false;
  // Scans one row through the inside of the button. A single differing pixel is enough, so the
  // test does not depend on the exact shape of the letters.
  for (int x = 537; x < 620; ++x)
    rotulo_mudou = rotulo_mudou || antes.pixel(x, 72) != depois.pixel(x, 72);
  EXPECT_TRUE(rotulo_mudou) << "Cancel becomes Close";
}

}  // namespace
