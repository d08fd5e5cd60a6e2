// The help window drawn into the screen surface: frame, title bar and its buttons, menu bar,
// button row, the topic's text with its hotspots and pictures, the scroll bar, and what floats
// over the window (a drop-down menu, the history window, a pop-up topic or the search dialog).
// Positions come from the same rules the input uses, so what is drawn is what is hit.

#include <algorithm>

#include "core/ajuda/ajuda.hpp"
#include "core/ajuda/desenho.hpp"
#include "core/ajuda/interno.hpp"
#include "core/ajuda_janelas.hpp"
#include "formats/texto.hpp"

namespace engine::core::ajuda {

using namespace interno;

namespace {

// The frame's outer and inner outlines and the marks at its corners.
void moldura(Quadro& q, I64 x0, I64 y0, I64 x1, I64 y1, I64 e, I64 t, std::uint8_t fundo,
             std::uint8_t cor) {
  preencher(q, x0, y0, x1, y1, fundo);
  // Filled areas exclude their right and bottom edges while outlines and lines include them, hence
  // the - 1 here and in most of the drawing below.
  contorno(q, x0, y0, x1 - 1, y1 - 1, cor);
  contorno(q, x0 + e - 1, y0 + e - 1, x1 - e, y1 - e, cor);
  // The marks stand one title height in from the inner edge of the frame, on all four sides.
  const I64 k = e + t;
  for (const I64 x : {x0 + k, x1 - 1 - k}) {
    linha(q, x, y0, x, y0 + e - 1, cor);
    linha(q, x, y1 - e, x, y1 - 1, cor);
  }
  for (const I64 y : {y0 + k, y1 - 1 - k}) {
    linha(q, x0, y, x0 + e - 1, y, cor);
    linha(q, x1 - e, y, x1 - 1, y, cor);
  }
}

// A glyph of rows (dy, first dx, last dx) from (x, y).
struct Fileira {
  int dy;
  int de;
  int ate;
};

template <std::size_t N>
void glifo(Quadro& q, I64 x, I64 y, const std::array<Fileira, N>& fileiras, std::uint8_t cor) {
  for (const Fileira& f : fileiras) linha(q, x + f.de, y + f.dy, x + f.ate, y + f.dy, cor);
}

// Two triangles in fixed pixels from the box's corner, one pointing down and one up: the rows are
// 7, 5, 3 and 1 pixels wide, or the reverse. They do not grow with the title's height.
constexpr std::array<Fileira, 4> kMinimizar{{{7, 5, 11}, {8, 6, 10}, {9, 7, 9}, {10, 8, 8}}};
constexpr std::array<Fileira, 4> kMaximizar{{{6, 8, 8}, {7, 7, 9}, {8, 6, 10}, {9, 5, 11}}};

}  // namespace

bool Ajuda::botao_habilitado(AcaoBotao acao) const {
  switch (acao) {
    case AcaoBotao::voltar:
      return !pilha_voltar.empty();
    case AcaoBotao::anterior:
    case AcaoBotao::seguinte: {
      const auto* t = topico_atual();
      if (t == nullptr) return false;
      const auto& n = acao == AcaoBotao::anterior ? t->anterior : t->seguinte;
      // Having a neighbour's number is not enough: it must also lead to a topic in the help file,
      // or the label is drawn as disabled.
      return n && arquivo_hlp.topico_do_numero(static_cast<std::uint32_t>(*n)).has_value();
    }
    default:
      return true;
  }
}

void Ajuda::face_botao(Quadro& quadro, Retangulo r) const {
  face_em_relevo(quadro, r, config.cores.botao, config.cores.relevo_claro,
                 config.cores.relevo_escuro);
}

// The area given here chooses which lines are drawn; the cutting itself is done by the clip the
// caller has set on the surface. Both are needed, since a line that is partly inside is drawn
// whole.
void Ajuda::desenhar_linhas(Quadro& quadro, FontesJogo fontes_jogo,
                            std::span<const LinhaAjuda> linhas, I64 dx, I64 dy,
                            Retangulo recorte) const {
  // Lines run down the text: the first one that reaches the area is found by halving.
  const auto primeira = std::ranges::partition_point(
      linhas, [&](const LinhaAjuda& l) { return I64{l.y} + dy + l.altura < recorte.y0; });
  for (auto it = primeira; it != linhas.end(); ++it) {
    const LinhaAjuda& l = *it;
    const I64 ly = I64{l.y} + dy;
    // Lines run downwards, so nothing after the first one below the area can be visible.
    if (ly > recorte.y1) break;
    for (const PedacoAjuda& p : l.pedacos) {
      const I64 x = I64{p.x} + dx;
      if (p.texto) {
        const Fonte* f = escolher_fonte(fontes_jogo, p.fonte, config.fonte_padrao.valor);
        if (f == nullptr) continue;
        const I64 asc = metricas(f).ascendente;
        // Pieces of one line share a baseline whatever their fonts: with the baseline 20 below the
        // line's top and an ascent of 13, the text starts at 7.
        const I64 y = ly + l.base - asc;
        const std::uint8_t cor =
            p.tipo_salto == kSemSalto ? config.cores.texto : config.cores.salto;
        desenhar_texto(quadro, *f, x, y, *p.texto, cor);
        // The underline lies just below the baseline and includes its last pixel. The width test
        // keeps an empty piece from drawing a line backwards.
        if (p.tipo_salto != kSemSalto && p.largura_texto >= 1)
          linha(quadro, x, y + asc + 1, x + p.largura_texto - 1, y + asc + 1, cor);
      } else if (const auto im = imagens.find(p.imagem); im != imagens.end()) {
        // A picture stands with its bottom on the baseline; one that is not among the loaded
        // images is passed over.
        desenhar_imagem(quadro, im->second, x, ly + l.base - I64{im->second.altura});
      }
    }
  }
}

// Paints from back to front: the window with its bars, buttons and text, then the menu, the
// history window, and last the pop-up or the search dialog. There is no other record of depth, so
// moving a block changes what covers what.
void Ajuda::desenhar(Quadro& quadro, FontesJogo fontes_jogo) const {
  RecorteSalvo salvo(quadro);
  quadro.recorte.reset();
  const CoresAjuda& cores = config.cores;
  const I64 x0 = config.externo[0];
  const I64 y0 = config.externo[1];
  const I64 x1 = config.externo[2];
  const I64 y1 = config.externo[3];
  const I64 e = config.espessura_moldura;
  const I64 t = config.altura_titulo;
  const std::uint64_t padrao = config.fonte_padrao.valor;

  moldura(quadro, x0, y0, x1, y1, e, t, cores.moldura, cores.linha);

  // The title is inactive while a pop-up, the search dialog or the active history window has the
  // focus. Without config.janelas it counts as active, and the two choices below rely on that:
  // they read config.janelas just when this is false.
  const bool titulo_ativo =
      !config.janelas || ((std::holds_alternative<std::monostate>(aberto) ||
                           std::holds_alternative<MenuAberto>(aberto)) &&
                          janela_historico.estado != JanelaHistorico::kAtiva && ativa);
  const std::uint8_t cor_titulo =
      titulo_ativo ? cores.titulo : config.janelas->cores.titulo_inativo;
  const std::uint8_t cor_texto_titulo =
      titulo_ativo ? cores.texto_titulo : config.janelas->cores.texto_titulo_inativo;

  const I64 tx = x0 + e;
  const I64 ty = y0 + e;
  preencher(quadro, tx, ty, x1 - e, ty + t, cor_titulo);
  // The system box; its bar's offsets are fixed pixels whatever the title's height.
  preencher(quadro, tx, ty, tx + t, ty + t, cores.botao);
  linha(quadro, tx + t, ty, tx + t, ty + t - 1, cores.linha);
  contorno(quadro, tx + 2, ty + 7, tx + 14, ty + 9, cores.linha);
  preencher(quadro, tx + 3, ty + 8, tx + 14, ty + 9, cores.menu);
  // Two square boxes end the title bar with a line before each. With the right edge at 400, a
  // frame of 4 and a title of 18, they start at 359 and 378, and the lines are at 358 and 377.
  const I64 bx = x1 - e - 2 * t - 1;
  face_botao(quadro, ret(bx, ty, x1 - e - t - 1, ty + t));
  glifo(quadro, bx, ty, kMinimizar, cores.linha);
  const I64 mx = x1 - e - t;
  face_botao(quadro, ret(mx, ty, x1 - e, ty + t));
  if (maximizada) {
    quadro.glifo_restaurar(em_16(mx), em_16(ty), cores.linha);
  } else {
    glifo(quadro, mx, ty, kMaximizar, cores.linha);
  }
  linha(quadro, bx - 1, ty, bx - 1, ty + t - 1, cores.linha);
  linha(quadro, mx - 1, ty, mx - 1, ty + t - 1, cores.linha);
  const Fonte* sistema = escolher_fonte(fontes_jogo, config.fonte_sistema.valor, padrao);
  if (sistema != nullptr) {
    const Bytes titulo = bytes(config.titulo);
    const auto w = static_cast<I64>(sistema->largura(titulo));
    recortar(quadro, tx + t + 1, ty, bx - 1, ty + t);
    // The title is centred between the system box and the minimise box. One too long for the space
    // starts two pixels after the system box and is cut by the clip at the other end.
    desenhar_texto(quadro, *sistema, std::max((bx + tx + t - w) / 2, tx + t + 2),
                   topo_centrado(ty, t, *sistema), titulo, cor_texto_titulo);
    quadro.recorte.reset();
  }
  linha(quadro, tx, ty + t, x1 - e - 1, ty + t, cores.linha);

  const Retangulo b = retangulo_barra_menu();
  preencher(quadro, b.x0, b.y0, b.x1, b.y1, cores.menu);
  // With no usable font the bars are still drawn, just without their texts.
  if (sistema != nullptr) {
    recortar(quadro, tx, b.y0, x1 - e, b.y1);
    const auto titulos = titulos_do_menu();
    for (std::size_t i = 0; i < titulos.size(); ++i) {
      // titulos_do_menu returns one title per entry of config.menu, so the index is valid in both.
      desenhar_texto_mnemonico(
          quadro, *sistema, I64{titulos[i].retangulo.x0} + titulos[i].deslocamento_texto,
          titulos[i].retangulo.y0, bytes(config.menu[i].texto), cores.texto_menu, false);
    }
    quadro.recorte.reset();
  }
  linha(quadro, tx, b.y1, x1 - e - 1, b.y1, cores.linha);

  // The button row, clipped to the client area.
  recortar(quadro, tx, ty, x1 - e, y1 - e);
  // This must agree with topo_texto, which adds the same height when it places the text for
  // presses and scrolling.
  const I64 h = linhas_de_botoes() * (I64{config.altura_botoes} + 1);
  preencher(quadro, b.x0, I64{b.y1} + 1, b.x1, I64{b.y1} + 1 + h, cores.fundo_botoes);
  linha(quadro, tx, I64{b.y1} + h, x1 - e - 1, I64{b.y1} + h, cores.linha);
  const Fonte* fonte_botoes = escolher_fonte(fontes_jogo, config.fonte_botoes.valor, padrao);
  for (std::size_t i = 0; i < config.botoes.size(); ++i) {
    const Retangulo c = celula_botao(i);
    const I64 bl = c.x0;
    const I64 bt = c.y0;
    const I64 br = c.x1;
    const I64 bb = c.y1;
    preencher(quadro, bl, bt, br, bb, cores.botao);
    // The four corner pixels take the strip's colour again, and the outline below leaves them out,
    // so the buttons look rounded.
    for (const auto& [px, py] : {std::pair{bl, bt}, std::pair{br - 1, bt}, std::pair{bl, bb - 1},
                                 std::pair{br - 1, bb - 1}})
      preencher(quadro, px, py, px + 1, py + 1, cores.fundo_botoes);
    linha(quadro, bl + 1, bt, br - 2, bt, cores.linha);
    linha(quadro, bl + 1, bb - 1, br - 2, bb - 1, cores.linha);
    linha(quadro, bl, bt + 1, bl, bb - 2, cores.linha);
    linha(quadro, br - 1, bt + 1, br - 1, bb - 2, cores.linha);
    // The relief is two pixels thick inside the outline, light at the top and left, dark at the
    // bottom and right. The light lines stop where the dark ones begin, so changing one length
    // leaves a gap or a wrong corner.
    linha(quadro, bl + 1, bt + 1, br - 3, bt + 1, cores.relevo_claro);
    linha(quadro, bl + 1, bt + 1, bl + 1, bb - 3, cores.relevo_claro);
    linha(quadro, bl + 1, bb - 2, br - 2, bb - 2, cores.relevo_escuro);
    linha(quadro, br - 2, bt + 1, br - 2, bb - 2, cores.relevo_escuro);
    linha(quadro, bl + 1, bt + 2, br - 4, bt + 2, cores.relevo_claro);
    linha(quadro, bl + 2, bt + 1, bl + 2, bb - 4, cores.relevo_claro);
    linha(quadro, bl + 2, bb - 3, br - 2, bb - 3, cores.relevo_escuro);
    linha(quadro, br - 3, bt + 2, br - 3, bb - 2, cores.relevo_escuro);
    if (fonte_botoes == nullptr) continue;
    const BotaoAjuda& botao = config.botoes[i];
    const Bytes rotulo = bytes(botao.texto);
    // The label is measured without its mnemonic marks, which take up no room when drawn. A .FNT
    // font also adds its extra spacing after the last character, so that is taken off to centre
    // what is visible.
    I64 w = static_cast<I64>(fonte_botoes->largura(formats::texto::sem_mnemonicos_bytes(rotulo)));
    if (fonte_botoes->fnt() != nullptr) w -= espaco_extra(*fonte_botoes);
    desenhar_texto_mnemonico(quadro, *fonte_botoes, (bl + br - 2 - w) / 2,
                             bt + config.topo_texto_botao, rotulo, cores.linha,
                             !botao_habilitado(botao.acao));
  }
  quadro.recorte.reset();

  // The text area.
  const I64 topo = std::min(y1 - e, I64{b.y1} + h + 1);
  preencher(quadro, tx, topo, x1 - e, y1 - e, cores.fundo);
  const LinhasDoTopico l = linhas_do_topico(fontes_jogo);
  const I64 lb = config.largura_barra;
  // With a scroll bar the clip ends before the dividing line, so a wide picture cannot run into
  // the bar.
  recortar(quadro, tx, topo, x1 - e - (l.com_barra ? lb : 0), y1 - e);
  // Scrolling moves the text up by rolagem; clique_janela adds the same amount back to find the
  // line pressed.
  desenhar_linhas(quadro, fontes_jogo, l.linhas, tx, topo - rolagem, ret(tx, topo, x1 - e, y1 - e));
  quadro.recorte.reset();

  if (l.com_barra) {
    const I64 sx = x1 - e - lb + 1;
    const I64 sy = topo;
    preencher(quadro, sx, sy, x1 - e, y1 - e, cores.trilho);
    linha(quadro, sx - 1, sy, sx - 1, y1 - e - 1, cores.linha);
    const Retangulo acima = ret(sx, sy, x1 - e, sy + lb - 1);
    face_botao(quadro, acima);
    quadro.seta_rolagem(acima, 0, cores.linha);
    const Retangulo abaixo = ret(sx, y1 - e - lb + 1, x1 - e, y1 - e);
    face_botao(quadro, abaixo);
    quadro.seta_rolagem(abaixo, 1, cores.linha);
    // The lines that close the two arrow buttons, and the ends of the thumb's way: at the top the
    // thumb's upper line falls on a, at the bottom its lower line falls on bb.
    const I64 a = sy + lb - 1;
    const I64 bb = y1 - e - lb;
    linha(quadro, sx, a, x1 - e - 1, a, cores.linha);
    linha(quadro, sx, bb, x1 - e - 1, bb, cores.linha);
    // How many pixels the text can scroll, against how many the thumb can travel.
    const I64 faixa = altura_do_texto(l.linhas) - (y1 - e - topo);
    const I64 curso = bb - a - lb;
    // Text that fits would make the division below divide by zero, and a bar too short for a thumb
    // is drawn without one.
    if (faixa > 0 && curso >= 0) {
      // The stored position is cut to the present range for drawing, without being changed.
      const I64 r = std::min<I64>(std::max<I64>(rolagem, 0), faixa);
      // Adding faixa before dividing by twice faixa rounds to the nearest pixel. At 50 of 200 with
      // a travel of 90, the exact 22.5 becomes (9000 + 200) / 400 = 23.
      const I64 yt = a + (2 * r * curso + faixa) / (2 * faixa);
      linha(quadro, sx, yt, x1 - e - 1, yt, cores.linha);
      linha(quadro, sx, yt + lb, x1 - e - 1, yt + lb, cores.linha);
      face_botao(quadro, ret(sx, yt + 1, x1 - e, yt + lb));
    }
  }

  if (!config.janelas) return;
  const ConfigJanelasAjuda& janelas = *config.janelas;
  const CoresJanelas& cj = janelas.cores;

  if (const auto* m = std::get_if<MenuAberto>(&aberto)) {
    const Fonte* fonte_menu = escolher_fonte(fontes_jogo, janelas.fonte_menu.valor, padrao);
    const auto titulos = titulos_do_menu();
    const auto menu = menu_suspenso(m->menu);
    // The menu's number indexes three lists whose lengths may differ, so it is checked against
    // each one before use.
    if (fonte_menu != nullptr && m->menu < config.menu.size() && m->menu < janelas.menus.size() &&
        m->menu < titulos.size() && menu) {
      const TituloMenu& ti = titulos[m->menu];
      // The open menu's title is painted again in the selection colours, over the one already
      // drawn with the bar.
      preencher(quadro, ti.retangulo.x0, ti.retangulo.y0, ti.retangulo.x1, ti.retangulo.y1,
                cj.selecao);
      desenhar_texto_mnemonico(quadro, sistema != nullptr ? *sistema : *fonte_menu,
                               I64{ti.retangulo.x0} + ti.deslocamento_texto, ti.retangulo.y0,
                               bytes(config.menu[m->menu].texto), cj.texto_selecao, false);
      const I64 mx0 = menu->menu.x0;
      const I64 my0 = menu->menu.y0;
      const I64 mx1 = menu->menu.x1;
      const I64 my1 = menu->menu.y1;
      preencher(quadro, mx0, my0, mx1, my1, cj.fundo);
      contorno(quadro, mx0, my0, mx1 - 1, my1 - 1, cj.linha);
      // The shadow lies one pixel outside the rectangle at the right and bottom, so it is not part
      // of what a press can hit.
      linha(quadro, mx1, my0 + 1, mx1, my1, cj.sombra_menu);
      linha(quadro, mx0 + 1, my1, mx1, my1, cj.sombra_menu);
      const auto& itens = janelas.menus[m->menu].itens;
      for (std::size_t k = 0; k < std::min(menu->itens.size(), itens.size()); ++k) {
        const Retangulo& r = menu->itens[k];
        if (itens[k].texto == "-") {
          const I64 y = I64{r.y0} + janelas.altura_separador / 2;
          linha(quadro, mx0, y, mx1 - 1, y, cj.linha);
          continue;
        }
        std::uint8_t cor = cj.texto;
        // An empty optional equals no number, so a menu opened by the mouse shows no highlighted
        // item.
        if (m->item_destacado == k) {
          preencher(quadro, r.x0, r.y0, r.x1, r.y1, cj.selecao);
          cor = cj.texto_selecao;
        }
        desenhar_texto_mnemonico(quadro, *fonte_menu, mx0 + janelas.x_texto_menu, r.y0,
                                 bytes(itens[k].texto), cor, false);
      }
    }
  }

  if (janela_historico.estado != JanelaHistorico::kFechada) {
    const Retangulo hr = retangulo_historico();
    const I64 hx0 = hr.x0;
    const I64 hy0 = hr.y0;
    const I64 hx1 = hr.x1;
    const I64 hy1 = hr.y1;
    const bool ativa_hist = janela_historico.estado == JanelaHistorico::kAtiva;
    // The history window uses the main window's frame and title sizes, as clique and
    // tecla_historico also assume when they look for its rows.
    moldura(quadro, hx0, hy0, hx1, hy1, e, t, cores.moldura, cj.linha);
    ajuda_janelas::desenhar_titulo_dialogo(
        quadro, sistema, janelas, ret(hx0 + e, hy0 + e, hx1 - e, hy0 + e + t),
        ret(hx0 + e, hy0 + e, hx0 + e + t, hy0 + e + t), bytes(janelas.historico.titulo),
        ativa_hist, cores.titulo, cores.texto_titulo);
    linha(quadro, hx0 + e, hy0 + e + t, hx1 - e - 1, hy0 + e + t, cj.linha);
    const I64 ct = hy0 + e + t + 1;
    preencher(quadro, hx0 + e, ct, hx1 - e, hy1 - e, cj.fundo);
    const Fonte* dialogo = escolher_fonte(fontes_jogo, janelas.fonte_dialogo.valor, padrao);
    if (dialogo != nullptr) {
      recortar(quadro, hx0 + e, ct, hx1 - e, hy1 - e);
      const I64 hl = std::max<I64>(janelas.altura_item_lista, 1);
      const std::size_t n = lista_historico.size();
      // Rows above the surface are skipped without being walked.
      const I64 acima = std::max<I64>(std::max<I64>(quadro.recorte->y0, 0) - ct, 0) / hl;
      const std::size_t inicio =
          janela_historico.topo + static_cast<std::size_t>(std::min<I64>(acima, I64{1} << 40));
      const I64 fundo =
          std::min<I64>({hy1 - e, quadro.recorte->y1, static_cast<I64>(quadro.altura)});
      // Starting at topo or later keeps i - topo from wrapping below zero. The loop ends at the
      // first row under the visible part, so a long list costs no more than the rows seen.
      for (std::size_t i = inicio; i < n; ++i) {
        const I64 rt = ct + static_cast<I64>(i - janela_historico.topo) * hl;
        if (rt >= fundo) break;
        std::uint8_t cor = cj.texto;
        if (i == janela_historico.selecionado) {
          preencher(quadro, hx0 + e, rt, hx1 - e, rt + hl, cj.selecao);
          // The dotted focus outline shows that keys go to this window, so it is left out while
          // the window is inactive.
          if (ativa_hist) quadro.contorno_pontilhado(ret(hx0 + e, rt, hx1 - e, rt + hl), cj.foco);
          cor = cj.texto_selecao;
        }
        // Row 0 shows the last entry of the list; historico_ir counts the same way, and the two
        // must change together.
        desenhar_texto(quadro, *dialogo, hx0 + e + 2, topo_centrado(rt, hl, *dialogo),
                       ajuda_janelas::titulo_do_topico(*this, lista_historico[n - 1 - i]), cor);
      }
      quadro.recorte.reset();
    }
  }

  if (const auto* p = std::get_if<PopupAberto>(&aberto)) {
    const GeometriaPopup& g = janelas.popup;
    const I64 px0 = p->retangulo.x0;
    const I64 py0 = p->retangulo.y0;
    const I64 px1 = p->retangulo.x1;
    const I64 py1 = p->retangulo.y1;
    const I64 s = g.sombra;
    const I64 bd = g.borda;
    // The shadow is two chequered strips, one at the right and one below, the lower one holding
    // the shared corner. They meet without overlapping and stay outside the pop-up.
    xadrez(quadro, std::max(px0 + s, px1), py0 + s, px1 + s, std::min(py1, py1 + s), cj.linha);
    xadrez(quadro, px0 + s, std::max(py0 + s, py1), px1 + s, py1 + s, cj.linha);
    // The border comes from filling the whole rectangle with the line colour and then the inside,
    // bd pixels in, with the background.
    preencher(quadro, px0, py0, px1, py1, cj.linha);
    preencher(quadro, px0 + bd, py0 + bd, px1 - bd, py1 - bd, cj.fundo);
    // Wrapped to the width abrir_popup used when it measured the height, so the lines end where
    // the rectangle does.
    const auto linhas =
        quebrar_linhas(*this, fontes_jogo, p->topico, 0,
                       em_32(I64{g.largura} - 2 * bd - I64{g.margem[2]} - I64{g.margem[0]}));
    const Retangulo interno = ret(px0 + bd, py0 + bd, px1 - bd, py1 - bd);
    quadro.recorte = interno;
    desenhar_linhas(quadro, fontes_jogo, linhas, px0 + bd + g.margem[0], py0 + bd + g.margem[1],
                    interno);
    quadro.recorte.reset();
  } else if (const auto* busca = std::get_if<EstadoBusca>(&aberto)) {
    desenhar_busca(quadro, fontes_jogo, *busca);
  }
}

}  // namespace engine::core::ajuda
