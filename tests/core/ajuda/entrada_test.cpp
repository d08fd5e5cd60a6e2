// Presses and keys on the help window: hotspots, pop-ups, buttons, drop-down menus, the text's
// scroll bar and keys, and the history window.

#include <gtest/gtest.h>

#include <functional>

#include "core/ajuda/ajuda_de_teste.hpp"

namespace {

using namespace teste_ajuda;
using aj::kFecharAjuda;
using aj::kNaoEDaAjuda;
using aj::kTratado;

const ListaFontes& fontes() {
  // Built at the first call and shared by the tests afterwards. It is const, so no test can change
  // the fonts another one measures with.
  static const ListaFontes f = fontes_de_teste();
  return f;
}

ConfigAjuda janela() {
  ConfigAjuda c = config_de_teste();
  // Right and bottom are exclusive, so the window covers x 100 to 419 and y 20 to 419. The click
  // positions below depend on these numbers.
  c.externo = {100, 20, 420, 420};
  return c;
}

// Topic 0's first line, from y 87: plain "x " at 112, a jump to 1 at 132-151, a space, a pop-up
// of 2 at 162-181, a jump to a number without a topic at 182-201. Topic 1 holds plain text where
// topic 0 has its jump; topic 3 is 1000 pixels long. One keyword, so that the search opens.
Ajuda ajuda(ConfigAjuda c = janela()) {
  // One hundred lines of 10 pixels, against 329 visible, give the scroll tests a maximum of 671.
  std::vector<hlp::ParagrafoHlp> longo(100, paragrafo({texto("ab")}));
  Ajuda a = ajuda_de(
      {topico("Contents", {paragrafo({texto("x "), texto("cd", 0, salto(1)), texto(" "),
                                      texto("pp", 0, popup(2)), texto("zz", 0, salto(9))})}),
       topico("One", {paragrafo({texto("plain words here")})}),
       topico("Pop", {paragrafo({texto("pop")})}), topico("Long", longo)},
      c);
  a.palavras.push_back({"ant", {}});
  return a;
}

TEST(EntradaAjuda, SaltosEPopups) {
  Ajuda a = ajuda();
  EXPECT_EQ(a.clique(fontes(), 140, 90, false), kTratado);
  EXPECT_EQ(a.topico, 1U);
  // The first press has already changed the topic, so the second is looked up in topic 1, where
  // this point is plain text. Acting on the old topic would jump twice and put a second entry on
  // the back stack.
  EXPECT_EQ(a.clique(fontes(), 140, 90, true), kTratado) << "the double click's second press";
  EXPECT_EQ(a.topico, 1U) << "lands on the new topic: one jump";
  // The back stack holds the topics left behind, while the history holds the ones visited, the
  // current one included.
  EXPECT_EQ(a.pilha_voltar, std::vector<std::size_t>{0});
  EXPECT_EQ(a.lista_historico, (std::deque<std::size_t>{0, 1}));

  Ajuda b = ajuda();
  b.clique(fontes(), 190, 90, false);
  EXPECT_EQ(b.topico, 0U) << "a number without a topic does nothing";
  b.clique(fontes(), 165, 90, false);
  ASSERT_TRUE(std::holds_alternative<aj::PopupAberto>(b.aberto));
  // Under the hotspot (162, 87)-(182, 97): centre 172 - (260 + 2) / 2, top 97 + 4; "pop" is one
  // line of 10 inside margins 4 and 4 and a border of 1.
  EXPECT_EQ(std::get<aj::PopupAberto>(b.aberto), (aj::PopupAberto{2, {41, 101, 301, 121}}));
  // With a pop-up open a press goes no further than closing it: the jump under this point is not
  // followed, and it takes a second click to use it.
  EXPECT_EQ(b.clique(fontes(), 140, 90, false), kTratado) << "a click on a jump";
  EXPECT_TRUE(std::holds_alternative<std::monostate>(b.aberto)) << "only closes the pop-up";
  EXPECT_EQ(b.topico, 0U);
  b.clique(fontes(), 165, 90, false);
  // This point would give kNaoEDaAjuda with nothing open; the pop-up claims the press first, so it
  // does not reach what lies behind the help.
  EXPECT_EQ(b.clique(fontes(), 5, 5, false), kTratado) << "even outside the help";
  EXPECT_TRUE(std::holds_alternative<std::monostate>(b.aberto));
  b.clique(fontes(), 165, 90, false);
  EXPECT_EQ(b.tecla(fontes(), "A", false, false), kTratado);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(b.aberto)) << "any key closes it";

  ConfigAjuda sem = janela();
  // Without `janelas` there is no pop-up layout, so the hotspot falls back to an ordinary jump,
  // which also fills the back stack.
  sem.janelas.reset();
  Ajuda c = ajuda(sem);
  c.clique(fontes(), 165, 90, false);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(c.aberto));
  EXPECT_EQ(c.topico, 2U) << "without janelas a pop-up hotspot jumps";
  EXPECT_EQ(c.pilha_voltar, std::vector<std::size_t>{0});
}

TEST(EntradaAjuda, LugarDoPopup) {
  const struct {
    const char* nome;
    Retangulo sob;
    aj::Par tela;
    Retangulo esperado;
  } casos[] = {
      {"under the hotspot, centred", {162, 87, 182, 97}, {640, 480}, {41, 101, 301, 121}},
      {"near the right edge: shifted left with its shadow inside",
       {600, 100, 620, 110},
       {640, 480},
       {378, 114, 638, 134}},
      {"near the left edge: at 0", {10, 100, 30, 110}, {640, 480}, {0, 114, 260, 134}},
      {"near the bottom: lifted above the hotspot",
       {300, 465, 320, 475},
       {640, 480},
       {179, 458, 439, 478}},
      {"taller than the screen: never above 0", {300, 5, 320, 8}, {640, 10}, {179, 0, 439, 20}},
      {"a screen narrower than the pop-up: at 0",
       {162, 87, 182, 97},
       {100, 480},
       {0, 101, 260, 121}},
      {"the hotspot's edges summed in 16 bits",
       {30000, 0, 30000, 10},
       {640, 480},
       {0, 14, 260, 34}},
  };
  for (const auto& c : casos) {
    ConfigAjuda config = janela();
    // The screen limits come from the configuration. Left and top are first pulled back so that
    // pop-up and shadow fit, then raised to 0, so on a screen that is too small the top left
    // corner stays visible: 10 - 22 = -12 becomes 0.
    config.janelas->popup.tela = c.tela;
    Ajuda a = ajuda(config);
    a.abrir_popup(fontes(), 2, c.sob);
    ASSERT_TRUE(std::holds_alternative<aj::PopupAberto>(a.aberto)) << c.nome;
    // In the last case 30000 + 30000 wraps to -5536 in 16 bits; half of it less 131 is negative,
    // so the left edge is 0. A wider sum would have put the pop-up at the right edge, 378.
    EXPECT_EQ(std::get<aj::PopupAberto>(a.aberto).retangulo, c.esperado) << c.nome;
  }
}

TEST(EntradaAjuda, JanelaPrincipal) {
  const struct {
    const char* nome;
    std::int32_t x, y;
    bool duplo;
    std::uint8_t resultado;
    // Empty where the returned code is the whole expectation; the loop tests for that, because
    // calling an empty std::function throws.
    std::function<bool(const Ajuda&)> confere;
  } casos[] = {
      {"outside: not the help's", 50, 50, false, kNaoEDaAjuda, nullptr},
      {"the right edge is outside", 420, 200, false, kNaoEDaAjuda, nullptr},
      {"the system box", 110, 30, false, kTratado, nullptr},
      {"a double click on it closes the help", 110, 30, true, kFecharAjuda, nullptr},
      {"the frame", 102, 200, true, kTratado, nullptr},
      {"the title bar", 200, 30, true, kTratado, nullptr},
      {"a button: busca opens the search", 160, 70, false, kTratado,
       [](const Ajuda& a) { return std::holds_alternative<aj::EstadoBusca>(a.aberto); }},
      {"a button: historico opens the history window", 265, 70, false, kTratado,
       [](const Ajuda& a) { return a.janela_historico.estado == aj::JanelaHistorico::kAtiva; }},
      {"a menu title opens its menu", 150, 50, false, kTratado,
       [](const Ajuda& a) {
         // A menu opened with the mouse starts without a highlighted item, whereas one opened from
         // the keyboard starts on item 0.
         return a.aberto == aj::Aberto{aj::MenuAberto{1, std::nullopt}};
       }},
      {"the menu bar outside a title", 350, 50, false, kTratado,
       [](const Ajuda& a) { return std::holds_alternative<std::monostate>(a.aberto); }},
  };
  for (const auto& c : casos) {
    Ajuda a = ajuda();
    EXPECT_EQ(a.clique(fontes(), c.x, c.y, c.duplo), c.resultado) << c.nome;
    if (c.confere) {
      EXPECT_TRUE(c.confere(a)) << c.nome;
    }
    // None of these presses may act as a jump, whatever else they open or close.
    EXPECT_EQ(a.topico, 0U) << c.nome;
  }
}

TEST(EntradaAjuda, BarraDeRolagem) {
  // Topic 3: 1000 pixels in 329, at most 671; the bar (401, 87)-(416, 416), its arrows 16 pixels
  // with their lines, the thumb 17 pixels from 102 + 282 x rolagem / 671.
  const struct {
    const char* nome;
    std::int32_t antes;
    std::int32_t y;
    std::int32_t depois;
  } casos[] = {
      {"the up arrow", 50, 90, 37},
      {"the up arrow stops at 0", 5, 102, 0},
      {"the down arrow", 50, 410, 63},
      {"the down arrow stops at the end", 665, 400, 671},
      {"below the thumb: the visible height down", 0, 200, 329},
      {"above the thumb at the end: the visible height up", 671, 200, 342},
      {"above the thumb, from 144", 100, 130, 0},
      {"on the thumb: nothing", 100, 150, 100},
      {"on the thumb at the top", 0, 110, 0},
  };
  for (const auto& c : casos) {
    Ajuda a = ajuda();
    // The topic and the scroll are set directly, so the press starts from a known position with no
    // jump resetting it or adding to the history.
    a.topico = 3;
    a.rolagem = c.antes;
    EXPECT_EQ(a.clique(fontes(), 408, c.y, false), kTratado) << c.nome;
    // Beside the thumb a press moves by the visible height: 671 - 329 = 342. At scroll 100 the
    // thumb starts at 102 + 42 = 144, so y 130 is above it and 100 - 329 stops at 0, while y 150
    // is on it and moves nothing.
    EXPECT_EQ(a.rolagem, c.depois) << c.nome;
  }
  // Topic 0 is shorter than the text area, so x 408 is ordinary text area there and the press must
  // not change the scroll.
  Ajuda curto = ajuda();
  curto.clique(fontes(), 408, 300, false);
  EXPECT_EQ(curto.rolagem, 0) << "no bar on a topic that fits";
}

TEST(EntradaAjuda, TeclasDaJanela) {
  const struct {
    const char* nome;
    std::size_t topico;
    std::int32_t antes;
    const char* tecla;
    std::int32_t depois;
  } casos[] = {
      {"Down", 3, 0, "Down", 13},       {"Up", 3, 20, "Up", 7},
      {"Up at the top", 3, 5, "Up", 0}, {"PageDown: the visible height", 3, 0, "PageDown", 329},
      {"PageUp", 3, 250, "PageUp", 0},  {"Home", 3, 250, "Home", 0},
      {"End", 3, 0, "End", 671},        {"End on a topic that fits", 0, 0, "End", 0},
  };
  for (const auto& c : casos) {
    Ajuda a = ajuda();
    a.topico = c.topico;
    a.rolagem = c.antes;
    EXPECT_EQ(a.tecla(fontes(), c.tecla, false, false), kTratado) << c.nome;
    EXPECT_EQ(a.rolagem, c.depois) << c.nome;
  }

  Ajuda a = ajuda();
  // The code asks the caller to close the help; the object itself stays usable, and the steps
  // below go on with it.
  EXPECT_EQ(a.tecla(fontes(), "Escape", false, false), kFecharAjuda);
  a.saltar_para(1);
  EXPECT_EQ(a.tecla(fontes(), "Backspace", false, false), kTratado);
  EXPECT_EQ(a.topico, 0U) << "Backspace goes back";
  a.saltar_para(2);
  EXPECT_EQ(a.tecla(fontes(), "B", false, false), kTratado);
  EXPECT_EQ(a.topico, 0U) << "\"&Back\"'s letter presses it without Alt";
  // The search opens because the test's help has a keyword. From here on the dialog receives the
  // keys, which is why the next Escape closes it and not the help.
  EXPECT_EQ(a.tecla(fontes(), "s", false, false), kTratado);
  EXPECT_TRUE(std::holds_alternative<aj::EstadoBusca>(a.aberto)) << "any letter case";
  EXPECT_EQ(a.tecla(fontes(), "Escape", false, false), kTratado) << "Escape closes the dialog";
  // The first flag is Alt. Without it a letter goes to the buttons; with it the menu titles come
  // first, and the menu opens with item 0 highlighted.
  EXPECT_EQ(a.tecla(fontes(), "F", true, false), kTratado);
  EXPECT_EQ(a.aberto, (aj::Aberto{aj::MenuAberto{0, 0}})) << "Alt tries the menu titles first";
}

TEST(EntradaAjuda, TituloSemMenuPassaAosBotoes) {
  ConfigAjuda c = janela();
  // Now H belongs both to the fourth menu title and to the history button, so the result shows
  // which of the two is asked first.
  c.botoes[3].texto = "&Help";  // historico
  Ajuda com_menu = ajuda(c);
  com_menu.tecla(fontes(), "H", true, false);
  EXPECT_EQ(com_menu.aberto, (aj::Aberto{aj::MenuAberto{3, 0}}));
  // Titles and menus are paired by index, so dropping the last menu leaves the fourth title
  // without one. `ajuda` takes its configuration by value, so `com_menu` still has its four menus.
  c.janelas->menus.pop_back();
  Ajuda sem_menu = ajuda(c);
  sem_menu.tecla(fontes(), "H", true, false);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(sem_menu.aberto));
  EXPECT_EQ(sem_menu.janela_historico.estado, aj::JanelaHistorico::kAtiva)
      << "the fourth title has no menu: the key went to the buttons";
}

TEST(EntradaAjuda, MenusComORato) {
  // Menu 0's items: Open (62-77), Print (78-93), "-" (94-101), Exit (102-117), x 105-242.
  const struct {
    const char* nome;
    std::int32_t x, y;
    std::uint8_t resultado;
    aj::Aberto depois;
  } casos[] = {
      {"its own title closes it", 110, 50, kTratado, std::monostate{}},
      {"another title switches", 150, 50, kTratado, aj::MenuAberto{1, std::nullopt}},
      {"a separator keeps it open", 150, 98, kTratado, aj::MenuAberto{0, 1}},
      {"an item closes it", 150, 70, kTratado, std::monostate{}},
      {"a \"sair\" item closes the help", 150, 110, kFecharAjuda, std::monostate{}},
      {"anywhere else closes it", 300, 300, kTratado, std::monostate{}},
      {"outside the help too, the press taken", 5, 5, kTratado, std::monostate{}},
  };
  for (const auto& c : casos) {
    Ajuda a = ajuda();
    a.aberto = aj::MenuAberto{0, 1};
    EXPECT_EQ(a.clique(fontes(), c.x, c.y, false), c.resultado) << c.nome;
    EXPECT_EQ(a.aberto, c.depois) << c.nome;
  }
}

TEST(EntradaAjuda, MenusComTeclas) {
  using Destaque = std::optional<std::size_t>;
  // An empty highlight means that no item is chosen yet. Down then starts at the first item and Up
  // at the last; both pass over separators and wrap, so from item 1 of menu 0 Down lands on 3.
  const struct {
    const char* nome;
    aj::MenuAberto antes;
    const char* tecla;
    std::uint8_t resultado;
    aj::Aberto depois;
  } casos[] = {
      {"Down without a highlight: the first item", {0, {}}, "Down", kTratado, aj::MenuAberto{0, 0}},
      {"Up without a highlight: the last selectable",
       {0, {}},
       "Up",
       kTratado,
       aj::MenuAberto{0, 3}},
      {"Down skips the separator", {0, 1}, "Down", kTratado, aj::MenuAberto{0, 3}},
      {"Down wraps around", {0, 3}, "Down", kTratado, aj::MenuAberto{0, 0}},
      {"Up skips and wraps", {3, 0}, "Up", kTratado, aj::MenuAberto{3, 2}},
      {"Left from the first menu: the last, item 0",
       {0, 2},
       "Left",
       kTratado,
       aj::MenuAberto{3, 0}},
      {"Right", {3, Destaque{}}, "Right", kTratado, aj::MenuAberto{0, 0}},
      {"Escape", {0, 1}, "Escape", kTratado, std::monostate{}},
      {"Return on a \"sair\" item", {0, 3}, "Return", kFecharAjuda, std::monostate{}},
      {"Keypad Enter on another", {0, 0}, "Keypad Enter", kTratado, std::monostate{}},
      {"Return without a highlight", {0, {}}, "Return", kTratado, aj::MenuAberto{0, {}}},
      {"an item's letter", {0, {}}, "x", kFecharAjuda, std::monostate{}},
      {"another letter", {0, 1}, "q", kTratado, aj::MenuAberto{0, 1}},
  };
  for (const auto& c : casos) {
    Ajuda a = ajuda();
    // Keys that find nothing to do, such as Return without a highlight or a letter no item has,
    // leave the menu as it was but are still taken, so they do not reach the buttons behind it.
    a.aberto = c.antes;
    EXPECT_EQ(a.tecla(fontes(), c.tecla, false, false), c.resultado) << c.nome;
    EXPECT_EQ(a.aberto, c.depois) << c.nome;
  }
  ConfigAjuda separadores = janela();
  // With nothing selectable the search for a neighbour must end after one round and report no
  // item; otherwise wrapping would go on for ever.
  separadores.janelas->menus[1].itens = {{"-"}, {"-"}};
  EXPECT_EQ(ajuda(separadores).item_vizinho(1, std::nullopt, 1), std::nullopt);
  EXPECT_EQ(ajuda().item_vizinho(7, 0, 1), std::nullopt) << "no such menu";
}

// The history window at (160, 140)-(320, 260): its system box (164, 144)-(182, 162), rows of 14
// from 163; entries newest first.
Ajuda com_historico(std::size_t saltos) {
  Ajuda a = ajuda();
  a.tamanho_tela = aj::Par{640, 480};
  // Jumps go to 1, 2, 3 and round again, so no jump leads to the topic already shown. Nine of them
  // give ten entries: 0, 1, 2, 3, 1, 2, 3, 1, 2, 3.
  for (std::size_t i = 0; i < saltos; ++i) a.saltar_para(1 + i % 3);
  a.executar_botao(aj::AcaoBotao::historico);
  return a;
}

TEST(EntradaAjuda, JanelaDeHistorico) {
  Ajuda a = com_historico(2);  // [0, 1, 2], topic 2, entry 1 selected
  // Row 0 covers 163 to 176 and row 1 177 to 190. One press selects without changing the topic; it
  // takes a double click to go there.
  EXPECT_EQ(a.clique(fontes(), 200, 170, false), kTratado);
  EXPECT_EQ(a.janela_historico.selecionado, 0U);
  EXPECT_EQ(a.topico, 2U);
  EXPECT_EQ(a.clique(fontes(), 200, 185, true), kTratado) << "a double click goes there";
  EXPECT_EQ(a.topico, 1U);
  EXPECT_EQ(a.pilha_voltar, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(a.lista_historico, (std::deque<std::size_t>{0, 1, 2, 1}));
  // The row number is kept, not the entry: the jump has added topic 1 at the top, so row 1 now
  // stands for topic 2.
  EXPECT_EQ(a.janela_historico.selecionado, 1U) << "the window stays open, its row kept";
  // Four entries end at 163 + 4 x 14 = 219, so this press falls on the empty part of the window
  // and must not select a row that does not exist.
  EXPECT_EQ(a.clique(fontes(), 200, 250, false), kTratado) << "below the entries";
  EXPECT_EQ(a.janela_historico.selecionado, 1U);

  EXPECT_EQ(a.tecla(fontes(), "Escape", false, false), kTratado) << "Escape does nothing";
  EXPECT_EQ(a.janela_historico.estado, aj::JanelaHistorico::kAtiva);
  // The press is not the help's, but it still makes the history window inactive, so the returned
  // code does not mean that nothing changed.
  EXPECT_EQ(a.clique(fontes(), 10, 470, false), kNaoEDaAjuda) << "a press outside the help";
  EXPECT_EQ(a.janela_historico.estado, aj::JanelaHistorico::kInativa);
  a.clique(fontes(), 170, 150, false);
  EXPECT_EQ(a.janela_historico.estado, aj::JanelaHistorico::kAtiva) << "its system box";
  a.clique(fontes(), 300, 300, false);
  EXPECT_EQ(a.janela_historico.estado, aj::JanelaHistorico::kInativa) << "a press in the help";
  // An inactive history window no longer takes keys, so Escape reaches the help, unlike a few
  // lines above, where the active one swallowed it.
  EXPECT_EQ(a.tecla(fontes(), "Escape", false, false), kFecharAjuda) << "inactive: closes";
  a.clique(fontes(), 170, 150, true);
  EXPECT_EQ(a.janela_historico.estado, aj::JanelaHistorico::kFechada) << "a double click";
  // (200, 200) lies where the history window was; once closed it must not answer for points there.
  EXPECT_FALSE(a.parte_no_ponto(200, 200));

  // Six rows show ((120 - 8 - 18 - 1) / 14); keys move the selection and the first row follows.
  Ajuda b = com_historico(9);  // ten entries, entry 1 selected
  const struct {
    const char* tecla;
    std::size_t selecionado;
    std::size_t topo;
  } teclas[] = {{"Up", 0, 0},   {"Up", 0, 0},   {"Down", 1, 0}, {"Down", 2, 0}, {"Down", 3, 0},
                {"Down", 4, 0}, {"Down", 5, 0}, {"Down", 6, 1}, {"Down", 7, 2}, {"Down", 8, 3},
                {"Down", 9, 4}, {"Down", 9, 4}, {"Up", 8, 4},   {"A", 8, 4}};
  for (const auto& t : teclas) {
    EXPECT_EQ(b.tecla(fontes(), t.tecla, false, false), kTratado);
    EXPECT_EQ(b.janela_historico.selecionado, t.selecionado) << t.tecla;
    EXPECT_EQ(b.janela_historico.topo, t.topo) << t.tecla;
  }
  // The selection counts from the newest entry and the list is stored oldest first: entry 8 of ten
  // is at index 10 - 1 - 8 = 1, topic 1. It is read before Return, because the jump adds an entry
  // and shifts the count.
  const std::size_t t = b.lista_historico[b.lista_historico.size() - 1 - 8];
  EXPECT_EQ(b.tecla(fontes(), "Return", false, false), kTratado);
  EXPECT_EQ(b.topico, t) << "Return goes to the selected entry";
}

}  // namespace
