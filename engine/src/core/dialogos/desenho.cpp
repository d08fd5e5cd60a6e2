// The file dialog's drawing over the composed screen.

#include <algorithm>
#include <string>

#include "base/utf8.hpp"
#include "core/dialogos/arquivo.hpp"
#include "core/dialogos/interno.hpp"
#include "core/dialogos/pecas.hpp"
#include "util.hpp"

namespace engine::core::dialogos {

using namespace interno;

namespace {

// The right edge is exclusive and wraps at 16 bits: x 10 with width 100 gives 110, the last column
// being 109. It is returned as 64 bits so that callers can add to it without overflow.
std::int64_t dir(const Area& a) {
  return s16(std::int64_t{a.x} + a.largura);
}

std::int64_t fim(const Area& a) {
  return s16(std::int64_t{a.y} + a.altura);
}

void preencher_area(Quadro& q, const Area& a, std::uint8_t cor) {
  encher(q, a.x, a.y, dir(a), fim(a), cor);
}

// `contorno` takes the last column and row themselves, while `encher` takes the ones after them,
// hence the -1 here and not in `preencher_area`.
void contornar_area(Quadro& q, const Area& a, std::uint8_t cor) {
  contorno(q, a.x, a.y, dir(a) - 1, fim(a) - 1, cor);
}

// Sets the clip, and gives the old one back when it goes.
class Recorte {
 public:
  // Intersects with the clip already in force, so a nested clip can only narrow it: 50 to 150
  // inside 0 to 100 leaves 50 to 100.
  Recorte(Quadro& q, Retangulo r) : q_(q), antes_(q.recorte) {
    if (antes_) {
      r = {std::max(r.x0, antes_->x0), std::max(r.y0, antes_->y0), std::min(r.x1, antes_->x1),
           std::min(r.y1, antes_->y1)};
    }
    q.recorte = r;
  }
  // The old clip returns at the end of the enclosing block, so the braces around each part of
  // `desenhar` decide how far its clip reaches.
  ~Recorte() { q_.recorte = antes_; }
  Recorte(const Recorte&) = delete;
  Recorte& operator=(const Recorte&) = delete;

 private:
  Quadro& q_;
  std::optional<Retangulo> antes_;
};

// Copies `r` of `de` (at its own place) to `para` moved by (dx, dy); pixels outside either are
// skipped.
void copiar(const Quadro& de, Quadro& para, std::int64_t x0, std::int64_t y0, std::int64_t x1,
            std::int64_t y1, std::int64_t dx, std::int64_t dy) {
  const Alcance a = alcance(para);
  const auto wd = static_cast<std::int64_t>(de.largura);
  // Counts the rows the buffer really holds, so that a short one is not read past its end: 32000
  // pixels at width 320 are 100 rows even if `altura` says 200. The test on the width avoids a
  // division by zero.
  const std::int64_t hd =
      de.largura ? std::min<std::int64_t>(static_cast<std::int64_t>(de.altura),
                                          static_cast<std::int64_t>(de.pixels.size() / de.largura))
                 : 0;
  // The limits of the target are brought back to source coordinates by subtracting the shift. With
  // dx 10 and a target starting at 0, the third bound is -10, and the source's own 0 wins.
  const std::int64_t xa = std::max({x0, std::int64_t{0}, a.x0 - dx});
  const std::int64_t xb = std::min({x1, wd, a.x1 - dx});
  const std::int64_t ya = std::max({y0, std::int64_t{0}, a.y0 - dy});
  const std::int64_t yb = std::min({y1, hd, a.y1 - dy});
  // The columns need this test because the count of `copy_n` is computed from them; an empty row
  // range simply never enters the loop.
  if (xa >= xb) return;
  for (std::int64_t y = ya; y < yb; ++y) {
    const auto* origem = de.pixels.data() + static_cast<std::size_t>(y * wd + xa);
    std::copy_n(origem, xb - xa, &pixel(para, xa + dx, y + dy));
  }
}

std::string texto_da_unidade(const Unidade& u) {
  // The braces select the initializer-list constructor, giving a text of two characters such as
  // "C:".
  return std::string{u.letra, ':'};
}

}  // namespace

// Each text row of the icon is a row of pixels and each character a column. A character outside
// the four known ones leaves the background showing but still takes up its column.
void desenhar_icone_unidade(Quadro& quadro, const Cores& cores, const ConfigDialogoArquivo& config,
                            bool fixa, std::int32_t x, std::int32_t y) {
  const auto it = config.controles.icones_unidade.find(fixa ? "disco" : "disquete");
  // The icons come from the configuration; a kind that is missing there draws nothing, and the
  // text beside it keeps its place.
  if (it == config.controles.icones_unidade.end()) return;
  const Alcance a = alcance(quadro);
  std::int64_t py = y;
  for (const std::string& linha_icone : it->second) {
    std::int64_t px = x;
    // Walks code points rather than bytes, so a multi-byte character still counts as one column.
    utf8::para_cada(linha_icone, [&](char32_t ch) {
      std::optional<std::uint8_t> cor;
      if (ch == '#') cor = cores.linha;
      if (ch == 'w') cor = cores.claro;
      if (ch == ':') cor = cores.escuro;
      if (ch == '.') cor = cores.botao;
      if (cor && a.contem(px, py)) pixel(quadro, px, py) = *cor;
      ++px;
    });
    ++py;
  }
}

// Gives the x of a position in the name field, measured from the first visible character. With the
// field at 100, two characters scrolled off and position 5, three characters of width 8 give 100 +
// 3 + 24 = 127. A position scrolled off to the left gives the start of the text, 103. The right
// side is not limited here; the clip in `desenhar` does that.
std::int64_t DialogoArquivo::x_do_cursor(std::size_t indice, const Fonte& fonte) const {
  const Area& c = config.arquivo.campo;
  const std::string& t = campo_nome.conteudo;
  // The 6 is the 3-pixel margin on both sides. Limiting to the text's size keeps the `substr`
  // below in range.
  const std::size_t s = std::min(
      campo_nome.inicio_visivel(static_cast<std::int32_t>(std::int64_t{c.largura} - 6), fonte),
      t.size());
  const std::size_t i = std::min(indice, t.size());
  const std::int64_t w =
      i > s ? largura_sem_mnemonicos(fonte, std::string_view(t).substr(s, i - s)) : 0;
  return std::int64_t{c.x} + 3 + w;
}

// Paints from back to front: frame and title, controls, open list, then the copy to the screen,
// and last the drag outline and the notice. `foco` picks the control with the focus mark: 0 name,
// 1 files, 2 folders, 3 type, 4 drives, 5 OK, 6 Cancel, 7 read-only box.
void DialogoArquivo::desenhar(Quadro& alvo, const interface::Interface& interface) const {
  const ConfigDialogoArquivo& c = config.arquivo;
  const Cores& cores = config.cores;
  const Area& e = c.externo;
  const auto [m0, m1, m2, m3] = c.moldura;
  const std::int64_t l_rol = c.largura_rolagem;
  const std::int64_t dx = deslocamento_x;
  const std::int64_t dy = deslocamento_y;

  // The dialog is drawn at its configured place on a copy of the screen moved by the drag
  // offset, and only its frame (and an open list) goes back.
  Quadro q = Quadro::novo(alvo.largura, alvo.altura, 0);
  // Afterwards pixel (x, y) of `q` holds screen pixel (x + dx, y + dy); with dx 20, screen column
  // 120 lands on 100. All drawing below can therefore ignore the drag, and the final copy adds the
  // offset back.
  copiar(alvo, q, dx, dy, static_cast<std::int64_t>(alvo.largura) + dx,
         static_cast<std::int64_t>(alvo.altura) + dy, -dx, -dy);

  preencher_area(q, e, cores.moldura);
  contornar_area(q, e, cores.linha);
  // Filling the inside after the whole frame leaves the frame colour showing only in the insets.
  encher(q, std::int64_t{e.x} + m0, std::int64_t{e.y} + m1, dir(e) - m2, fim(e) - m3, cores.fundo);
  const Fonte* fonte_titulo = fonte_da_lista(config.fontes_titulo, interface.fontes);
  desenhar_barra_titulo(q, fonte_titulo, cores,
                        ret(std::int64_t{e.x} + m0 + 1, std::int64_t{e.y} + m1 + 1, dir(e) - m2 - 1,
                            std::int64_t{e.y} + m1 + 1 + c.altura_titulo),
                        modo == kModoSalvar ? c.titulo_salvar : c.titulo_abrir);

  const Fonte* fonte = fonte_da_lista(c.fontes, interface.fontes);
  const bool lista_visivel = lista_aberta == kListaTipo || lista_aberta == kListaUnidades;
  const Area& combo_aberto = lista_aberta == kListaTipo ? c.tipo : c.unidades;
  const bool tipo_aberto = lista_aberta == kListaTipo;
  // At least one row, so that an open list never collapses to its border.
  const std::uint64_t v_aberta = std::max<std::uint64_t>(
      tipo_aberto ? c.controles.tipo_visiveis : c.controles.unidades_visiveis, 1);
  const std::int16_t h_aberta =
      tipo_aberto ? c.controles.tipo_altura_item : c.controles.unidades_altura_item;
  // Exclusive bottom of the open list: its rows start at the combo's bottom edge and one border
  // row follows. With that edge at 200 and 5 rows of 16, rows fill 200 to 279, the border is 280
  // and the result 281. The product is unsigned so that a huge row count wraps instead of
  // overflowing.
  const std::int64_t fim_aberta =
      s16(fim(combo_aberto) +
          s16(static_cast<std::int64_t>(static_cast<std::uint64_t>(std::int64_t{h_aberta}) *
                                        v_aberta)) +
          1);

  // Without a font the controls are left out altogether, but the frame and title bar still reach
  // the screen.
  if (fonte != nullptr) {
    const Fonte& f = *fonte;
    const std::int64_t hl = altura_texto(f);
    const std::int64_t ha = static_cast<std::int64_t>(f.altura_pixels());
    const std::int64_t mac = ajuste_mac(f);

    for (const Rotulo& r : modo == kModoSalvar ? c.rotulos_salvar : c.rotulos_abrir)
      escrever_mnemonico(q, f, r.ponto.x, r.ponto.y, r.texto, cores.texto);

    // The name field.
    {
      const Area& a = c.campo;
      preencher_area(q, a, cores.campo);
      contornar_area(q, a, cores.linha);
      // Lasts to the end of this block, so a long name, its highlight and the cursor all stop
      // short of the border.
      Recorte recorte(q, ret(std::int64_t{a.x} + 1, std::int64_t{a.y} + 1, dir(a) - 1, fim(a) - 1));
      const std::string& t = campo_nome.conteudo;
      // The same first visible character and 3-pixel margin as in `x_do_cursor`; change them
      // together or the cursor drifts from the text.
      const std::size_t s = std::min(
          campo_nome.inicio_visivel(static_cast<std::int32_t>(std::int64_t{a.largura} - 6), f),
          t.size());
      const std::int64_t ty = s16((std::int64_t{a.y} + fim(a) - hl) / 2);
      escrever_mnemonico(q, f, s16(std::int64_t{a.x} + 3), s16(ty), std::string_view(t).substr(s),
                         cores.texto);
      if (foco == 0) {
        // The anchor may lie on either side of the cursor, so the two are sorted. When they
        // coincide nothing is selected and a cursor line is drawn instead.
        const std::size_t lo = std::min({campo_nome.cursor, campo_nome.ancora, t.size()});
        const std::size_t hi = std::min(std::max(campo_nome.cursor, campo_nome.ancora), t.size());
        if (lo < hi) {
          const std::int64_t xa = x_do_cursor(lo, f);
          encher(q, xa, ty, x_do_cursor(hi, f), ty + hl + 1, cores.selecao);
          // A selection may begin before the visible part. With the text shown from 4 and 2 to 7
          // selected, only 4 to 7 is redrawn, starting at the left margin, where `x_do_cursor`
          // also puts position 2.
          const std::size_t de = std::max(lo, s);
          if (de < hi)
            escrever_mnemonico(q, f, s16(xa), s16(ty), std::string_view(t).substr(de, hi - de),
                               cores.texto_selecao);
        } else {
          const std::int64_t xc = x_do_cursor(campo_nome.cursor, f);
          linha(q, xc, ty, xc, ty + hl, cores.linha);
        }
      }
    }

    // A list box's field, border and scroll bar, with `r` of its `n` rows from `topo` shown.
    const auto caixa_de_lista = [&](const Area& a, std::uint64_t topo, std::uint64_t n,
                                    std::uint64_t r) {
      preencher_area(q, a, cores.campo);
      contornar_area(q, a, cores.linha);
      // The furthest scroll position is the number of rows that do not fit: 12 entries with 8
      // shown give 4. The comparison keeps the unsigned subtraction from wrapping.
      desenhar_barra_rolagem(q, cores, ret(a.x, a.y, dir(a), fim(a)), c.largura_rolagem,
                             EstadoRolagem{topo, n > r ? n - r : 0});
    };

    // The file list.
    {
      const Area& l = c.lista;
      const std::uint64_t r = linhas_visiveis(l.altura, c.altura_item);
      const std::uint64_t n = arquivos.size();
      caixa_de_lista(l, topo_arquivos, n, r);
      std::optional<std::int64_t> y_realce;
      // `topo_arquivos < n` is tested before the subtraction for the same reason. With 10 files,
      // the top at 7 and room for 5, three rows are drawn.
      for (std::uint64_t k = 0; k < r && topo_arquivos < n && k < n - topo_arquivos; ++k) {
        const std::size_t i = topo_arquivos + k;
        const std::int64_t yk =
            s16(std::int64_t{l.y} + 1 + s16(static_cast<std::int64_t>(k) * c.altura_item));
        // When saving, the existing names appear in the disabled colour, except the selected one.
        std::uint8_t cor = modo == kModoSalvar ? cores.desabilitado : cores.texto;
        if (selecao_arquivo == i) {
          encher(q, std::int64_t{l.x} + 1, yk, dir(l) - l_rol, yk + c.altura_item, cores.selecao);
          cor = cores.texto_selecao;
          y_realce = yk;
        }
        escrever_mnemonico(q, f, s16(std::int64_t{l.x} + 5), s16(yk), arquivos[i].minusculo, cor);
      }
      if (foco == 1) {
        // With no selected row in view, the focus mark falls on the first row.
        const std::int64_t yf = y_realce.value_or(std::int64_t{l.y} + 1);
        retangulo_foco(q, cores,
                       ret(std::int64_t{l.x} + 1, yf, dir(l) - l_rol, yf + c.altura_item));
      }
    }

    // The current folder's path, cut at the folder list.
    {
      // If the absolute path cannot be obtained, the folder is shown as it is stored.
      const auto a = plataforma->absoluto(pasta_atual);
      const std::string texto = util::minusculas(texto_de_caminho(a ? *a : pasta_atual));
      Recorte recorte(q, ret(c.caminho.x, c.caminho.y, dir(c.pastas), c.pastas.y));
      escrever_mnemonico(q, f, c.caminho.x, c.caminho.y, texto, cores.texto);
    }

    // The folder list.
    {
      const Area& p = c.pastas;
      const std::vector<EntradaPasta> linhas = lista_pastas();
      const std::uint64_t r = linhas_visiveis(p.altura, c.altura_item_pasta);
      const std::uint64_t n = linhas.size();
      caixa_de_lista(p, topo_pastas, n, r);
      {
        // Starts after the border and scroll bar are drawn, and shuts both out, so that deep
        // indents and long names cannot cover them.
        Recorte recorte(
            q, ret(std::int64_t{p.x} + 1, std::int64_t{p.y} + 1, dir(p) - l_rol, fim(p) - 1));
        const std::int64_t hp = c.altura_item_pasta;
        // Runs past the count of whole rows, unlike the file list, so that a partly visible last
        // row is drawn and cut by the clip. With height 100 and rows of 16, row 6 starts 96 down
        // and is drawn; row 7, at 112, ends the loop.
        for (std::uint64_t i = topo_pastas; i < n; ++i) {
          const std::int64_t k = static_cast<std::int64_t>(i - topo_pastas);
          // Rows below the list only meet the clip.
          if (hp >= 1 && k * hp > std::int64_t{p.altura}) break;
          const std::int64_t yk = s16(std::int64_t{p.y} + 1 + s16(k * hp));
          const EntradaPasta& e_p = linhas[i];
          const bool realce = selecao_pasta == i;
          if (realce) encher(q, std::int64_t{p.x} + 1, yk, dir(p) - l_rol, yk + hp, cores.selecao);
          // Each level adds one indent: level 2 with an indent of 8 in a list at 200 gives 200 + 5
          // + 16 = 221. The remainder keeps the product small without changing its low 16 bits.
          const std::int64_t xi =
              s16(std::int64_t{p.x} + 5 +
                  s16(static_cast<std::int64_t>(e_p.nivel % 65536) * c.recuo_pasta));
          encher(q, xi, yk + 3, xi + 16, yk + 13, cores.pasta);
          contorno(q, xi, yk + 3, xi + 15, yk + 12, cores.linha);
          if (e_p.aberta) linha(q, xi + 2, yk + 7, xi + 15, yk + 7, cores.linha);
          escrever_mnemonico(q, f, s16(xi + c.texto_pasta), s16(yk), e_p.nome,
                             realce ? cores.texto_selecao : cores.texto);
          if (realce && foco == 2)
            retangulo_foco(q, cores, ret(std::int64_t{p.x} + 1, yk, dir(p) - l_rol, yk + hp));
        }
        // With the focus here but no folder selected, the outline goes round the place of the
        // first row.
        if (foco == 2 && !selecao_pasta)
          q.contorno_xor(ret(std::int64_t{p.x} + 1, std::int64_t{p.y} + 1, dir(p) - l_rol - 1,
                             std::int64_t{p.y} + c.altura_item_pasta),
                         15, 1);
      }
    }

    // The type and drive boxes.
    for (const bool eh_tipo : {true, false}) {
      const Area& a = eh_tipo ? c.tipo : c.unidades;
      preencher_area(q, a, cores.campo);
      contornar_area(q, a, cores.linha);
      encher(q, dir(a) - l_rol, a.y, dir(a) - l_rol + 1, fim(a), cores.linha);
      face_botao(q, cores, ret(dir(a) - l_rol + 1, std::int64_t{a.y} + 1, dir(a) - 1, fim(a) - 1),
                 1);
      // Centres the arrow on the button face: a right edge of 300 and a button width of 17 give
      // (299 + 284) / 2 = 291.
      desenhar_seta(q, cores.linha, 0, s16(((dir(a) - 1) + (dir(a) - l_rol + 1)) / 2),
                    s16(std::int64_t{a.y} + 5), true, true);
      std::uint8_t cor = cores.texto;
      // While a list is open its own highlighted row marks the choice, so the closed box is not
      // highlighted as well.
      if (!lista_visivel && foco == (eh_tipo ? 3 : 4)) {
        encher(q, std::int64_t{a.x} + 2, std::int64_t{a.y} + 2, dir(a) - l_rol - 1, fim(a) - 2,
               cores.selecao);
        cor = cores.texto_selecao;
      }
      const std::int64_t ty = s16((mac + a.y + fim(a) - ha) / 2);
      if (eh_tipo) {
        escrever_mnemonico(q, f, s16(std::int64_t{a.x} + 3), s16(ty), c.texto_tipo, cor);
      } else {
        // With no valid current drive, the box falls back to the fixed-disk icon and the
        // configured text.
        const bool tem = unidade_atual < lista_unidades.size();
        const Ponto& pi = c.controles.unidade_icone_fechada;
        desenhar_icone_unidade(q, cores, c, tem ? lista_unidades[unidade_atual].fixa : true,
                               s16(std::int64_t{a.x} + pi.x), s16(std::int64_t{a.y} + pi.y));
        escrever_mnemonico(
            q, f, s16(std::int64_t{a.x} + c.controles.unidade_texto_fechada), s16(ty),
            tem ? texto_da_unidade(lista_unidades[unidade_atual]) : c.texto_unidade, cor);
      }
    }

    // OK and Cancel.
    desenhar_botao(q, &f, cores, ret(c.ok.x, c.ok.y, dir(c.ok), fim(c.ok)), c.texto_ok, foco != 6);
    // This last argument is the opposite of the one given for OK, so exactly one button gets it:
    // Cancel when focused, otherwise OK, even with the focus on a list.
    desenhar_botao(q, &f, cores, ret(c.cancelar.x, c.cancelar.y, dir(c.cancelar), fim(c.cancelar)),
                   c.texto_cancelar, foco == 6);
    if (foco == 5 || foco == 6) {
      const Area& b = foco == 5 ? c.ok : c.cancelar;
      // The mark lies 4 pixels inside the button on each side: a button from 400 to 459 gets one
      // from 404 to 455.
      q.contorno_xor(ret(std::int64_t{b.x} + 4, std::int64_t{b.y} + 4, dir(b) - 5, fim(b) - 5), 15,
                     1);
    }

    // The read-only box.
    {
      const std::int64_t bx = c.somente_leitura.ponto.x;
      const std::int64_t by = c.somente_leitura.ponto.y;
      encher(q, bx, by, bx + 13, by + 13, cores.campo);
      contorno(q, bx, by, bx + 12, by + 12, cores.linha);
      if (caixa_marcada) {
        // Eleven steps draw both diagonals of the cross over columns 1 to 11, leaving the border
        // at 0 and 12 untouched.
        for (std::int64_t k = 0; k <= 10; ++k) {
          encher(q, bx + 1 + k, by + 1 + k, bx + 2 + k, by + 2 + k, cores.linha);
          encher(q, bx + 11 - k, by + 1 + k, bx + 12 - k, by + 2 + k, cores.linha);
        }
      }
      escrever_mnemonico(q, f, s16(bx + 18), s16(by + 1), c.somente_leitura.texto, cores.texto);
      if (foco == 7) {
        const std::int64_t extra = f.tipo() == formats::fonte::TipoFonte::fnt ? f.negrito() : 0;
        const std::int64_t w = largura_sem_mnemonicos(f, c.somente_leitura.texto) + extra;
        q.contorno_xor(ret(bx + 18, by, bx + 19 + w, by + 2 + hl), 15, 1);
      }
    }

    // The open drop-down list.
    if (lista_visivel) {
      const Area& a = combo_aberto;
      // An empty drive list still counts as one row, which shows the same fallback as the closed
      // box.
      const std::uint64_t n = tipo_aberto ? 1 : std::max<std::uint64_t>(lista_unidades.size(), 1);
      // Starts one pixel up, so that the list shares the combo's bottom border.
      const std::int64_t y0 = s16(fim(a) - 1);
      encher(q, a.x, y0, dir(a), fim_aberta, cores.campo);
      contorno(q, a.x, y0, dir(a) - 1, fim_aberta - 1, cores.linha);
      // Highlights stop at the right border, or at the scroll bar when there are more rows than
      // fit.
      std::int64_t fim_linha = dir(a) - 1;
      if (v_aberta < n) {
        desenhar_barra_rolagem(q, cores, ret(a.x, y0, dir(a), fim_aberta), c.largura_rolagem,
                               EstadoRolagem{topo_lista, n - v_aberta});
        fim_linha = dir(a) - l_rol;
      }
      // Also guards the unsigned subtraction below; a top beyond the end leaves the list blank.
      if (topo_lista < n) {
        const std::uint64_t linhas = std::max<std::uint64_t>(std::min(n - topo_lista, v_aberta), 1);
        for (std::uint64_t j = 0; j < linhas; ++j) {
          const std::uint64_t i = topo_lista + j;
          const std::int64_t yj = s16(fim(a) + s16(static_cast<std::int64_t>(j) * h_aberta));
          std::uint8_t cor = cores.texto;
          if (i == destaque_lista) {
            encher(q, std::int64_t{a.x} + 1, yj, fim_linha, yj + h_aberta, cores.selecao);
            cor = cores.texto_selecao;
          }
          const std::int64_t ty = s16(yj + (mac + h_aberta - ha) / 2);
          if (tipo_aberto) {
            escrever_mnemonico(q, f, s16(std::int64_t{a.x} + 3), s16(ty), c.texto_tipo, cor);
          } else {
            const bool tem = i < lista_unidades.size();
            const Ponto& pi = c.controles.unidade_icone;
            desenhar_icone_unidade(q, cores, c, tem ? lista_unidades[i].fixa : true,
                                   s16(std::int64_t{a.x} + pi.x), s16(yj + pi.y));
            escrever_mnemonico(q, f, s16(std::int64_t{a.x} + c.controles.unidade_texto), s16(ty),
                               tem ? texto_da_unidade(lista_unidades[i]) : c.texto_unidade, cor);
          }
        }
      }
    }
  }

  // Adds the drag offset that the first copy took away.
  copiar(q, alvo, e.x, e.y, dir(e), fim(e), dx, dy);
  // An open list may reach below the frame, so its rectangle needs a copy of its own.
  if (lista_visivel)
    copiar(q, alvo, combo_aberto.x, s16(fim(combo_aberto) - 1), dir(combo_aberto), fim_aberta, dx,
           dy);
  // While dragging, the dialog stays at its old offset and only an outline follows the pointer: an
  // offset of 20, a start at 130 and the pointer at 150 put it at 40. It is drawn straight on the
  // screen because it may lie outside the copied frame.
  if (arrasto == kArrastoMover) {
    const std::int64_t mx = dx + std::int64_t{arrasto_x} - arrasto_a;
    const std::int64_t my = dy + std::int64_t{arrasto_y} - arrasto_b;
    alvo.contorno_xor(ret(e.x + mx, e.y + my, dir(e) - 1 + mx, fim(e) - 1 + my), 15, 1);
  }
  // Drawn last so that the notice covers the dialog and the drag outline; the drag offset is not
  // passed to it.
  if (aviso) aviso->caixa.desenhar(alvo, interface, config);
}

}  // namespace engine::core::dialogos
