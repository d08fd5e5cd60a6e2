// Mouse presses and keys on the help: hotspots followed as jumps or shown as pop-ups, the help
// buttons, the drop-down menus, the text's scroll bar and keys, and the history window. The
// search dialog's own handling is in busca.cpp.

#include <algorithm>

#include "base/utf8.hpp"
#include "core/ajuda/ajuda.hpp"
#include "core/ajuda/interno.hpp"
#include "core/ajuda_janelas.hpp"
#include "core/gerenciador/gerenciador.hpp"
#include "core/rolagem.hpp"
#include "util.hpp"

namespace engine::core::ajuda {

using namespace interno;

namespace {

std::string utf8_de(char32_t c) {
  std::string s;
  utf8::anexar(s, c);
  return s;
}

// A label's mnemonic, lower-cased by full Unicode case mapping; empty without one.
std::string mnemonica_minuscula(std::string_view texto) {
  const auto c = ajuda_janelas::mnemonica(texto);
  return c ? util::minusculas(utf8_de(*c)) : std::string();
}

bool eh_enter(std::string_view nome) {
  return nome == "Return" || nome == "Keypad Enter";
}

}  // namespace

// Presses go to whatever floats on top first: an open menu, a pop-up, the search dialog, then the
// history window, and the help window's own parts last. The order matters because these rectangles
// may overlap, and a press must act on the one drawn above.
std::uint8_t Ajuda::clique(FontesJogo fontes_jogo, std::int32_t x, std::int32_t y, bool duplo) {
  const auto& ex = config.externo;
  const bool na_janela = ex[0] <= x && x < ex[2] && ex[1] <= y && y < ex[3];
  // A press outside the window is given back to the caller when nothing is open, or when the
  // search dialog is, unless it hits a floating part. With a menu or a pop-up open it goes on
  // instead, since a press anywhere has to close those.
  if (!na_janela &&
      (std::holds_alternative<std::monostate>(aberto) ||
       std::holds_alternative<EstadoBusca>(aberto)) &&
      !parte_no_ponto(x, y)) {
    if (janela_historico.estado != JanelaHistorico::kFechada)
      janela_historico.estado = JanelaHistorico::kInativa;
    return kNaoEDaAjuda;
  }
  // Without the windows' configuration there are no menus, pop-ups, history or search, so the main
  // window is the one thing left to press.
  if (!config.janelas) return clique_janela(fontes_jogo, x, y, duplo);
  // The menu's number is passed by value, because clique_menu replaces the MenuAberto that m
  // points into.
  if (const auto* m = std::get_if<MenuAberto>(&aberto)) return clique_menu(m->menu, x, y);
  // The press that closes a pop-up is used up by it: a hotspot or button under the pointer is not
  // followed as well.
  if (std::holds_alternative<PopupAberto>(aberto)) {
    aberto = std::monostate{};
    return kTratado;
  }
  if (std::holds_alternative<EstadoBusca>(aberto)) {
    clique_busca(x, y, duplo);
    return kTratado;
  }

  if (janela_historico.estado != JanelaHistorico::kFechada) {
    const Retangulo h = retangulo_historico();
    if (dentro(h, x, y)) {
      const I64 e = config.espessura_moldura;
      const I64 t = config.altura_titulo;
      // The system box is a square as wide as the title is high. A double press on it closes the
      // history window, a single one just activates it.
      const Retangulo caixa = ret(h.x0 + e, h.y0 + e, h.x0 + e + t, h.y0 + e + t);
      if (dentro(caixa, x, y)) {
        janela_historico.estado = duplo ? JanelaHistorico::kFechada : JanelaHistorico::kAtiva;
        return kTratado;
      }
      janela_historico.estado = JanelaHistorico::kAtiva;
      // The rows start one pixel below the title, after the line that separates them.
      const I64 ct = h.y0 + e + t + 1;
      if (dentro(ret(h.x0 + e, ct, h.x1 - e, h.y1 - e), x, y)) {
        const I64 hl = std::max<I64>(config.janelas->altura_item_lista, 1);
        // The rectangle test above makes y - ct zero or more, so the conversion to unsigned cannot
        // wrap. With topo 3, rows of 16 pixels and a press 40 pixels down, 40 / 16 = 2 gives row
        // 5.
        const std::size_t linha =
            janela_historico.topo + static_cast<std::size_t>((I64{y} - ct) / hl);
        // A press on the empty space under the last row keeps the selection as it was.
        if (linha < lista_historico.size()) {
          janela_historico.selecionado = linha;
          // historico_ir reads the selected row, so the selection has to be stored before it runs.
          if (duplo) historico_ir();
        }
      }
      return kTratado;
    }
    // A press outside the history window takes its focus away but is not used up: it still reaches
    // the menu bar, the buttons or the text below.
    janela_historico.estado = JanelaHistorico::kInativa;
  }
  const auto titulos = titulos_do_menu();
  // Titles come from config.menu and their items from config.janelas->menus. The shorter of the
  // two lists bounds the loop, so a title without a menu cannot be opened.
  for (std::size_t i = 0; i < std::min(config.janelas->menus.size(), titulos.size()); ++i) {
    if (dentro(titulos[i].retangulo, x, y)) {
      aberto = MenuAberto{i, std::nullopt};
      return kTratado;
    }
  }
  return clique_janela(fontes_jogo, x, y, duplo);
}

std::uint8_t Ajuda::clique_janela(FontesJogo fontes_jogo, std::int32_t x, std::int32_t y,
                                  bool duplo) {
  const I64 x0 = config.externo[0];
  const I64 y0 = config.externo[1];
  const I64 x1 = config.externo[2];
  const I64 y1 = config.externo[3];
  const I64 e = config.espessura_moldura;
  const I64 t = config.altura_titulo;
  if (!(x0 <= x && x < x1 && y0 <= y && y < y1)) return kTratado;
  // A double press on the system box closes the help; a single one is taken without effect.
  if (dentro(ret(x0 + e, y0 + e, x0 + e + t, y0 + e + t), x, y))
    return duplo ? kFecharAjuda : kTratado;
  for (std::size_t i = 0; i < config.botoes.size(); ++i) {
    if (dentro(celula_botao(i), x, y)) {
      executar_botao(config.botoes[i].acao);
      return kTratado;
    }
  }
  const I64 topo = topo_texto();
  // What is left after the frame, the bars and the button rows is the text area, so the code below
  // can work in the text's own coordinates.
  if (y >= y1 - e || x < x0 + e || x >= x1 - e || y < topo) return kTratado;

  // The topic is wrapped again for the press by the same function desenhar uses, which keeps the
  // hotspots and the scroll bar where they were drawn.
  const LinhasDoTopico l = linhas_do_topico(fontes_jogo);
  const Retangulo barra = retangulo_barra_rolagem();
  if (l.com_barra && dentro(barra, x, y)) {
    const std::int32_t maximo = rolagem_maxima(l.linhas);
    const I64 visivel = altura_visivel();
    I64 passo = 0;
    // The arrow buttons are one pixel shorter than the bar's configured width, as they are drawn;
    // the remaining pixel is the line beside them.
    const auto botao = static_cast<std::int32_t>(config.largura_barra - 1);
    switch (rolagem::zona_barra(barra, false, botao, rolagem, maximo, y)) {
      case rolagem::ParteBarra::seta_inicio:
        passo = -I64{config.passo_rolagem};
        break;
      case rolagem::ParteBarra::pagina_antes:
        passo = -visivel;
        break;
      // A press on the thumb leaves the step at 0, so the text does not move.
      case rolagem::ParteBarra::polegar:
        break;
      case rolagem::ParteBarra::pagina_depois:
        passo = visivel;
        break;
      case rolagem::ParteBarra::seta_fim:
        passo = config.passo_rolagem;
        break;
    }
    // The sum is kept between 0 and the maximum: from 30, a page of 90 with a maximum of 100 stops
    // at 100 and not at 120.
    rolagem = em_32(gerenciador::limitar<I64>(I64{rolagem} + passo, 0, maximo));
    return kTratado;
  }

  // The press is turned into a height within the whole text by undoing the scroll: y 75 with the
  // text starting at 60 and scrolled by 100 is 115.
  const I64 yc = I64{y} + rolagem - topo;
  // Lines are ordered from top to bottom, so halving finds the first one whose bottom lies below
  // the press. The search depends on that order.
  const auto linha = std::ranges::partition_point(
      l.linhas, [yc](const LinhaAjuda& li) { return I64{li.y} + li.altura <= yc; });
  // The line found may start below the press, which means the press fell in a gap between two
  // lines.
  if (linha == l.linhas.end() || linha->y > yc) return kTratado;
  const SaltoNaLinha s = salto_na_linha(*linha, I64{x} - (x0 + e));
  if (s.tipo_salto == kSemSalto) return kTratado;
  // A hotspot whose target number belongs to no topic in the help file is ignored.
  const auto alvo = arquivo_hlp.topico_do_numero(s.alvo);
  if (!alvo) return kTratado;
  // A pop-up needs the geometry kept in config.janelas; without it the hotspot is followed as a
  // jump.
  if (s.tipo_salto == kSalto || !config.janelas) {
    saltar_para(*alvo);
  } else {
    // The hotspot's rectangle goes back to window coordinates, with the scroll taken off again, so
    // that abrir_popup can place the pop-up below it.
    const I64 esquerda = x0 + e + s.x;
    const I64 cima = topo + s.topo - rolagem;
    abrir_popup(fontes_jogo, *alvo, ret(esquerda, cima, esquerda + s.largura, cima + s.altura));
  }
  return kTratado;
}

// A press on an item closes the menu, and sair alone answers kFecharAjuda. A press on the menu's
// own title closes it, one on another title switches to that menu, and one elsewhere closes it
// without further effect.
std::uint8_t Ajuda::clique_menu(std::size_t m, std::int32_t x, std::int32_t y) {
  if (!config.janelas) return kTratado;
  if (const auto menu = menu_suspenso(m)) {
    for (std::size_t k = 0; k < menu->itens.size(); ++k) {
      if (!dentro(menu->itens[k], x, y)) continue;
      // menu_suspenso makes one rectangle per configured item, separators included, so the same
      // index k serves both lists.
      const ItemMenu& item = config.janelas->menus[m].itens[k];
      // A separator cannot be chosen, and a press on it leaves the menu open.
      if (item.texto == "-") return kTratado;
      const AcaoMenu acao = item.acao;
      aberto = std::monostate{};
      return acao == AcaoMenu::sair ? kFecharAjuda : kTratado;
    }
  }
  const auto titulos = titulos_do_menu();
  for (std::size_t i = 0; i < std::min(config.janelas->menus.size(), titulos.size()); ++i) {
    if (!dentro(titulos[i].retangulo, x, y)) continue;
    if (i == m) {
      aberto = std::monostate{};
    } else {
      aberto = MenuAberto{i, std::nullopt};
    }
    return kTratado;
  }
  aberto = std::monostate{};
  return kTratado;
}

// The keyboard asks for a highlight so that Enter has an item to work on; the mouse opens menus
// without one. An empty menu opens with nothing highlighted, which keeps index 0 from pointing
// past its items.
void Ajuda::abrir_menu(std::size_t menu, bool destacar) {
  if (!config.janelas || menu >= config.janelas->menus.size()) return;
  const bool tem_itens = !config.janelas->menus[menu].itens.empty();
  aberto = MenuAberto{menu, destacar && tem_itens ? std::optional<std::size_t>(0) : std::nullopt};
}

// Steps from the current item in the given direction, going round at the ends and passing over
// separators. With three items whose middle one is "-", down from 0 gives 2, and up from 0 also
// gives 2. A menu with nothing but separators gives none after n tries.
std::optional<std::size_t> Ajuda::item_vizinho(std::size_t menu, std::optional<std::size_t> atual,
                                               int direcao) const {
  if (!config.janelas || menu >= config.janelas->menus.size()) return std::nullopt;
  const auto& itens = config.janelas->menus[menu].itens;
  const auto n = static_cast<I64>(itens.size());
  if (n == 0) return std::nullopt;
  // Without a current item the start lies just outside the list, so the first step down lands on 0
  // and the first step up on n - 1.
  I64 inicio = atual ? static_cast<I64>(std::min<std::size_t>(*atual, itens.size()))
                     : (direcao > 0 ? -1 : n);
  for (I64 k = 0; k < n; ++k) {
    // The remainder of a negative number is negative in C++, hence the added n: -1 in a list of 3
    // becomes 2.
    inicio = ((inicio + (direcao > 0 ? 1 : -1)) % n + n) % n;
    if (itens[static_cast<std::size_t>(inicio)].texto != "-")
      return static_cast<std::size_t>(inicio);
  }
  return std::nullopt;
}

// The menu closes first, whatever the numbers are, and an index out of range then gives
// sem_efeito.
AcaoMenu Ajuda::escolher_item(std::size_t menu, std::size_t item) {
  aberto = std::monostate{};
  if (!config.janelas || menu >= config.janelas->menus.size()) return AcaoMenu::sem_efeito;
  const auto& itens = config.janelas->menus[menu].itens;
  return item < itens.size() ? itens[item].acao : AcaoMenu::sem_efeito;
}

void Ajuda::abrir_popup(FontesJogo fontes_jogo, std::size_t t, Retangulo sob) {
  if (!config.janelas) {
    saltar_para(t);
    return;
  }
  const GeometriaPopup& g = config.janelas->popup;
  const I64 borda = g.borda;
  // The margins are ordered left, top, right, bottom. desenhar wraps the pop-up to this same
  // width; if the two differed, the text would no longer fit the height worked out here.
  const auto linhas = quebrar_linhas(*this, fontes_jogo, t, 0,
                                     em_32(I64{g.largura} - g.margem[0] - g.margem[2] - 2 * borda));
  const I64 altura = altura_do_texto(linhas) + g.margem[1] + g.margem[3] + 2 * borda;
  // The window system works these two sums out in 16 bits.
  const I64 centro = soma_16(I64{sob.x0} + sob.x1) / 2;
  // The pop-up and its shadow are centred together under the hotspot. A sum above 32767 wraps to a
  // negative one: 20000 + 20000 becomes -25536, and the pop-up then goes to the left edge.
  const I64 metade = soma_16(I64{g.largura} + g.sombra) / 2;
  // The limit leaves room for the shadow at the right edge, and becomes 0 when the pop-up is as
  // wide as the screen or wider.
  I64 limite = I64{g.tela[0]} - g.largura - g.sombra;
  if (limite < 1) limite = 0;
  const I64 esquerda = centro - metade < 0 ? 0 : std::min(centro - metade, limite);
  I64 topo = I64{sob.y1} + g.abaixo_do_ponto;
  // A pop-up that would pass the bottom is moved up until its shadow ends there, even over the
  // hotspot. On a screen 480 high, a top of 410 with a height of 100 and a shadow of 6 reaches
  // 516, so the top becomes 374.
  if (topo + altura + g.sombra > g.tela[1]) {
    topo = I64{g.tela[1]} - altura - g.sombra;
    if (topo < 1) topo = 0;
  }
  aberto = PopupAberto{t, ret(esquerda, topo, esquerda + g.largura, topo + altura)};
}

// The window lists the newest entry first while the list keeps it last, so rows count from the
// end: with 5 entries, row 1 is entry 3. An empty list fails the range test and nothing happens.
void Ajuda::historico_ir() {
  if (janela_historico.estado == JanelaHistorico::kFechada) return;
  const std::size_t n = lista_historico.size();
  if (janela_historico.selecionado >= n) return;
  const std::size_t t = lista_historico[n - 1 - janela_historico.selecionado];
  // Going to the topic already shown adds nothing to the back stack, otherwise the back button
  // would lead to the same topic.
  if (t != topico) pilha_voltar.push_back(topico);
  topico = t;
  rolagem = 0;
  registrar_no_historico(t);
}

// Keys follow the same layering as presses: an open menu, pop-up or search dialog takes them, then
// an active history window, then the main window. An inactive history window lets them through.
std::uint8_t Ajuda::tecla(FontesJogo fontes_jogo, std::string_view nome, bool alt, bool shift) {
  if (!config.janelas) return tecla_janela(fontes_jogo, nome);
  if (std::holds_alternative<std::monostate>(aberto)) {
    if (janela_historico.estado == JanelaHistorico::kAtiva) {
      tecla_historico(nome);
      return kTratado;
    }
    if (alt) {
      const std::string minuscula = util::minusculas(nome);
      // Key names such as "Return" have several characters and so equal no mnemonic, which is a
      // single one. An Alt combination without a match goes on to tecla_janela as a plain key.
      const std::size_t n = std::min(config.janelas->menus.size(), config.menu.size());
      for (std::size_t i = 0; i < n; ++i) {
        const auto c = ajuda_janelas::mnemonica(config.menu[i].texto);
        if (c && utf8_de(*c) == minuscula) {
          abrir_menu(i, true);
          return kTratado;
        }
      }
    }
    return tecla_janela(fontes_jogo, nome);
  }
  if (const auto* m = std::get_if<MenuAberto>(&aberto)) return tecla_menu(m->menu, nome);
  if (std::holds_alternative<PopupAberto>(aberto)) {
    aberto = std::monostate{};
    return kTratado;
  }
  tecla_busca(nome, alt, shift);
  return kTratado;
}

// Button mnemonics are tried last, after the named keys, and work without Alt. The first button
// with a matching mnemonic wins.
std::uint8_t Ajuda::tecla_janela(FontesJogo fontes_jogo, std::string_view nome) {
  if (nome == "Up" || nome == "Down") {
    rolar(fontes_jogo, nome == "Up" ? -I64{config.passo_rolagem} : I64{config.passo_rolagem});
  } else if (nome == "PageUp" || nome == "PageDown") {
    rolar(fontes_jogo, nome == "PageUp" ? -altura_visivel() : altura_visivel());
  } else if (nome == "Home") {
    rolagem = 0;
  } else if (nome == "End") {
    // The step is far larger than a topic's text needs to be, and rolar cuts it to the furthest
    // position.
    rolar(fontes_jogo, 1073741823);
  } else if (nome == "Escape") {
    return kFecharAjuda;
  } else if (nome == "Backspace") {
    executar_botao(AcaoBotao::voltar);
  } else {
    const std::string minuscula = util::minusculas(nome);
    for (const BotaoAjuda& b : config.botoes) {
      const std::string m = mnemonica_minuscula(b.texto);
      if (!m.empty() && m == minuscula) {
        executar_botao(b.acao);
        break;
      }
    }
  }
  return kTratado;
}

std::uint8_t Ajuda::tecla_menu(std::size_t m, std::string_view nome) {
  if (!config.janelas) return kTratado;
  const std::size_t n = config.janelas->menus.size();
  // This refers into aberto, so it is no longer valid once the menu is closed or another one
  // opened. The caller must have checked that a menu is open, since std::get throws otherwise.
  MenuAberto& aberto_menu = std::get<MenuAberto>(aberto);
  if (nome == "Up" || nome == "Down") {
    aberto_menu.item_destacado = item_vizinho(m, aberto_menu.item_destacado, nome == "Up" ? -1 : 1);
  } else if (nome == "Left" || nome == "Right") {
    // Going round the bar: with 4 menus, Left from 0 gives (0 + 3) % 4 = 3 and Right from 3 gives
    // 0.
    if (n > 0) abrir_menu(nome == "Left" ? (m % n + n - 1) % n : (m % n + 1) % n, true);
  } else if (nome == "Escape") {
    aberto = std::monostate{};
  } else if (eh_enter(nome)) {
    // The item is copied out before escolher_item closes the menu and destroys the original. The
    // result is the action's number plus one; Enter without a highlighted item leaves the menu
    // open.
    if (const auto item = aberto_menu.item_destacado)
      return static_cast<std::uint8_t>(static_cast<std::uint8_t>(escolher_item(m, *item)) + 1);
  } else if (m < n) {
    const std::string minuscula = util::minusculas(nome);
    for (const ItemMenu& item : config.janelas->menus[m].itens) {
      const auto c = ajuda_janelas::mnemonica(item.texto);
      if (c && utf8_de(*c) == minuscula) {
        const AcaoMenu acao = item.acao;
        aberto = std::monostate{};
        return static_cast<std::uint8_t>(static_cast<std::uint8_t>(acao) + 1);
      }
    }
  }
  return kTratado;
}

void Ajuda::tecla_historico(std::string_view nome) {
  if (!config.janelas) return;
  JanelaHistorico& h = janela_historico;
  const std::size_t n = lista_historico.size();
  if (nome == "Up" || nome == "Down") {
    if (nome == "Up") {
      if (h.selecionado > 0) --h.selecionado;
    } else if (h.selecionado + 1 < n) {
      ++h.selecionado;
    }
    const Retangulo r = retangulo_historico();
    const I64 hl = std::max<I64>(config.janelas->altura_item_lista, 1);
    // The height left for rows excludes both frames, the title and the line below it: 200 - 2 * 4
    // - 18 - 1 = 173, which holds 10 whole rows of 16.
    const I64 altura =
        I64{r.y1} - r.y0 - 2 * I64{config.espessura_moldura} - config.altura_titulo - 1;
    const auto visiveis = static_cast<std::size_t>(std::max<I64>(altura / hl, 1));
    // The list moves just enough to show the selection: with 10 visible rows from 0, selecting row
    // 10 makes row 1 the first.
    if (h.selecionado < h.topo) {
      h.topo = h.selecionado;
    } else if (h.selecionado >= h.topo + visiveis) {
      h.topo = h.selecionado - visiveis + 1;
    }
  } else if (eh_enter(nome)) {
    historico_ir();
  }
}

}  // namespace engine::core::ajuda
