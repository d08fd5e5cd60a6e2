// Where the parts of the help window lie: menu-bar titles and rows, drop-down menus, the button
// row, the text area with its scroll bar, the history window and the search dialog; scrolling;
// and which points belong to the help.

#include <algorithm>

#include "base/utf8.hpp"
#include "core/ajuda/ajuda.hpp"
#include "core/ajuda/interno.hpp"

namespace engine::core::ajuda {

using namespace interno;

// Places the titles from left to right and starts a new row when one does not fit. The bar's
// height, the drop-down menus, the buttons and the text area are all derived from these rows, so a
// change here moves everything below.
std::vector<Ajuda::TituloMenu> Ajuda::titulos_do_menu() const {
  const auto& ex = config.externo;
  const I64 e = config.espessura_moldura;
  const I64 largura_interna = (I64{ex[2]} - e) - (I64{ex[0]} + e);
  const I64 topo_barra = I64{ex[1]} + e + config.altura_titulo + 1;
  std::vector<TituloMenu> titulos;
  titulos.reserve(config.menu.size());
  I64 pos = 0;
  std::size_t linha = 0;
  for (std::size_t i = 0; i < config.menu.size(); ++i) {
    const ItemMenuAjuda& item = config.menu[i];
    I64 largura = 0;
    I64 deslocamento = 8;
    if (config.janelas && i < config.janelas->menus.size()) {
      // The highlight's two ends are inclusive: 2 to 40 is 39 pixels wide. The text keeps its
      // configured distance from the highlight's start, since wrapping may move the title away
      // from its configured x.
      const Par& d = config.janelas->menus[i].destaque;
      largura = I64{d[1]} - d[0] + 1;
      deslocamento = I64{item.x} - d[0] + e;
    } else if (i + 1 < config.menu.size()) {
      // Without a configured highlight a title reaches to where the next one starts.
      largura = I64{config.menu[i + 1].x} - item.x;
    } else {
      // 8 pixels a byte of the title as the game's fonts see it (one byte per character).
      I64 n = 0;
      utf8::para_cada(item.texto, [&n](char32_t) { ++n; });
      largura = 8 * n + 8;
    }
    // With 200 pixels inside, a title of 39 at 170 would end at 209 and goes to the next row. The
    // test on pos keeps a title wider than the window from leaving an empty row before it.
    if (pos + largura > largura_interna && pos > 0) {
      pos = 0;
      ++linha;
    }
    const I64 esquerda = I64{ex[0]} + e + pos;
    const I64 topo = topo_barra + static_cast<I64>(linha) * (I64{config.altura_menu} + 1);
    titulos.push_back({ret(esquerda, topo, esquerda + largura, topo + config.altura_menu), linha,
                       em_16(deslocamento)});
    pos += largura;
  }
  return titulos;
}

// Rows are separated by one pixel, so two rows of 18 make 37. The bottom is exclusive, and the
// line under the bar is drawn exactly there. Without titles the bar still has one row.
Retangulo Ajuda::retangulo_barra_menu() const {
  const auto& ex = config.externo;
  const I64 e = config.espessura_moldura;
  std::size_t ultima = 0;
  for (const auto& t : titulos_do_menu()) ultima = std::max(ultima, t.linha);
  const auto linhas = static_cast<I64>(ultima) + 1;
  const I64 topo = I64{ex[1]} + e + config.altura_titulo + 1;
  return ret(I64{ex[0]} + e, topo, I64{ex[2]} - e, topo + linhas * config.altura_menu + linhas - 1);
}

// The items lie one pixel inside the menu's outline, and the list has an entry for separators too,
// so its indices match the configured items. The menu's top edge falls on the line under its
// title's row.
std::optional<Ajuda::MenuSuspenso> Ajuda::menu_suspenso(std::size_t indice) const {
  if (!config.janelas || indice >= config.janelas->menus.size()) return std::nullopt;
  const auto titulos = titulos_do_menu();
  if (indice >= titulos.size()) return std::nullopt;
  const Retangulo& t = titulos[indice].retangulo;
  const MenuAjuda& menu = config.janelas->menus[indice];
  MenuSuspenso m;
  m.itens.reserve(menu.itens.size());
  I64 y = I64{t.y1} + 1;
  for (const ItemMenu& item : menu.itens) {
    const I64 altura =
        item.texto == "-" ? config.janelas->altura_separador : config.janelas->altura_item_menu;
    m.itens.push_back(ret(I64{t.x0} + 1, y, I64{t.x0} - 1 + menu.largura, y + altura));
    y += altura;
  }
  m.menu = ret(t.x0, t.y1, I64{t.x0} + menu.largura, menu.itens.empty() ? I64{t.y1} + 2 : y + 1);
  return m;
}

// The result is at least 1, because celula_botao and linhas_de_botoes divide by it.
std::int64_t Ajuda::botoes_por_linha() const {
  const auto& ex = config.externo;
  const I64 largura = config.largura_botao < 2 ? 1 : config.largura_botao;
  return std::max<I64>((I64{ex[2]} - ex[0] - 2 * I64{config.espessura_moldura}) / largura, 1);
}

// Rounds up, so 7 buttons at 3 to a row need 3 rows. One row is kept even without buttons.
std::int64_t Ajuda::linhas_de_botoes() const {
  const auto n = static_cast<I64>(config.botoes.size());
  const I64 por_linha = botoes_por_linha();
  return std::max<I64>(n / por_linha + (n % por_linha != 0 ? 1 : 0), 1);
}

// Cells touch one another and are one pixel taller than the configured button. The first row
// starts just after the line under the menu bar.
Retangulo Ajuda::celula_botao(std::size_t i) const {
  const Retangulo b = retangulo_barra_menu();
  const I64 por_linha = botoes_por_linha();
  const I64 linha = static_cast<I64>(i) / por_linha;
  const I64 coluna = static_cast<I64>(i) % por_linha;
  const I64 altura = I64{config.altura_botoes} + 1;
  const I64 esquerda = b.x0 + coluna * config.largura_botao;
  return ret(esquerda, I64{b.y1} + 1 + linha * altura, esquerda + config.largura_botao,
             I64{b.y1} + 1 + (linha + 1) * altura);
}

// Many rows in a low window could push the text below the frame; stopping at the inner bottom
// keeps altura_visivel from going negative.
std::int64_t Ajuda::topo_texto() const {
  const I64 fundo = I64{config.externo[3]} - config.espessura_moldura;
  const I64 topo =
      I64{retangulo_barra_menu().y1} + 1 + linhas_de_botoes() * (I64{config.altura_botoes} + 1);
  return std::min(topo, fundo);
}

std::int64_t Ajuda::altura_visivel() const {
  return I64{config.externo[3]} - config.espessura_moldura - topo_texto();
}

std::int64_t Ajuda::largura_texto() const {
  const auto& ex = config.externo;
  return (I64{ex[2]} - ex[0] - 2 * I64{config.espessura_moldura}) - 2 * I64{config.margem_texto};
}

// The text is wrapped at full width first, and a second time for a narrower column if it turns out
// too tall. Text exactly as high as the area needs no bar: 300 in 300 fits, 301 does not.
Ajuda::LinhasDoTopico Ajuda::linhas_do_topico(FontesJogo fontes_jogo) const {
  if (topico_atual() == nullptr) return {};
  const I64 largura = largura_texto();
  auto linhas = quebrar_linhas(*this, fontes_jogo, topico, config.margem_texto, em_32(largura));
  if (altura_visivel() >= altura_do_texto(linhas)) return {std::move(linhas), false};
  return {quebrar_linhas(*this, fontes_jogo, topico, config.margem_texto,
                         em_32(largura - config.largura_barra)),
          true};
}

std::int32_t Ajuda::rolagem_maxima(std::span<const LinhaAjuda> linhas) const {
  return em_32(std::max<I64>(altura_do_texto(linhas) - altura_visivel(), 0));
}

void Ajuda::rolar(FontesJogo fontes_jogo, std::int64_t n) {
  const LinhasDoTopico l = linhas_do_topico(fontes_jogo);
  const I64 limite = rolagem_maxima(l.linhas);
  // 64 bits: "End" scrolls by 1073741823.
  I64 r = I64{rolagem} + std::clamp<I64>(n, -(I64{1} << 40), I64{1} << 40);
  // The limit is zero or more, so the result lies between 0 and the limit, and text that fits
  // stays at 0.
  r = std::max<I64>(r, 0);
  rolagem = em_32(std::min(r, limite));
}

Retangulo Ajuda::retangulo_barra_rolagem() const {
  const auto& ex = config.externo;
  const I64 e = config.espessura_moldura;
  // The bar starts one pixel late because the column before it holds the line that divides it from
  // the text.
  return ret(I64{ex[2]} - e - config.largura_barra + 1, topo_texto(), I64{ex[2]} - e,
             I64{ex[3]} - e);
}

// A saved position comes first, then a share of the screen, then the configured rectangle. The
// first two also need the screen's size to be known.
Retangulo Ajuda::retangulo_historico() const {
  if (!config.janelas) return {};
  const GeometriaHistorico& h = config.janelas->historico;
  const I64 x0 = config.externo[0];
  const I64 y0 = config.externo[1];
  if (posicao_salva && tamanho_tela) {
    const auto& [px, py, pw, ph] = *posicao_salva;
    // Saved positions are in screen coordinates; the top is moved by the view's place on the
    // screen, while x is used as it is.
    const I64 topo = I64{py} - h.topo_do_visor_na_tela + y0;
    return ret(px, topo, I64{px} + pw, topo + ph);
  }
  if (h.divisor_tela && *h.divisor_tela > 0 && tamanho_tela) {
    // The quotients serve both as position and as size: a 640 by 480 screen with a divisor of 4
    // gives a window 160 wide and 120 high, from x 160 to 320.
    const auto a = static_cast<std::int16_t>((*tamanho_tela)[0] / *h.divisor_tela);
    const auto b = static_cast<std::int16_t>((*tamanho_tela)[1] / *h.divisor_tela);
    const I64 topo = I64{b} - h.topo_do_visor_na_tela + y0;
    return ret(a, topo, I64{a} + a, topo + b);
  }
  return ret_inclusivo(h.externo, x0, y0);
}

Retangulo Ajuda::retangulo_busca() const {
  if (!config.janelas) return {};
  return ret_inclusivo(config.janelas->busca.externo, config.externo[0], config.externo[1]);
}

bool Ajuda::contem_ponto(std::int32_t x, std::int32_t y) const {
  const auto& ex = config.externo;
  if (ex[0] <= x && x < ex[2] && ex[1] <= y && y < ex[3]) return true;
  return parte_no_ponto(x, y);
}

// Floating parts can reach beyond the help window, so they are tested apart from it. The history
// window is checked besides the others because it stays on screen while one of them is open.
bool Ajuda::parte_no_ponto(std::int32_t x, std::int32_t y) const {
  if (!config.janelas) return false;
  bool dentro_da_parte = false;
  if (const auto* m = std::get_if<MenuAberto>(&aberto)) {
    const auto menu = menu_suspenso(m->menu);
    dentro_da_parte = menu && dentro(menu->menu, x, y);
  } else if (std::holds_alternative<EstadoBusca>(aberto)) {
    dentro_da_parte = dentro(retangulo_busca(), x, y);
  } else if (const auto* p = std::get_if<PopupAberto>(&aberto)) {
    dentro_da_parte = dentro(p->retangulo, x, y);
  }
  if (dentro_da_parte) return true;
  return janela_historico.estado != JanelaHistorico::kFechada &&
         dentro(retangulo_historico(), x, y);
}

}  // namespace engine::core::ajuda
