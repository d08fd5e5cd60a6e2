/*
 * Builds message boxes, works out their layout, finds the button meant by a key or a click and
 * draws them. A box is plain data; `dispor` derives its rectangles from the text width, the button
 * group and the window size each time they are needed. `clique` and `desenhar` both go through it
 * with the same font, which keeps the clickable areas under the drawn buttons. An answer is the
 * index of a button, so the order of `botoes` carries meaning.
 */
#include "core/dialogos/caixa.hpp"

#include <algorithm>
#include <array>

#include "core/dialogos/interno.hpp"
#include "core/dialogos/pecas.hpp"

namespace engine::core::dialogos {

using namespace interno;

namespace {

// Half rounded down. Plain division rounds toward zero: -3 / 2 gives -1, this gives -2, so a box
// larger than the window is placed by the same rule as a smaller one.
std::int64_t piso_metade(std::int64_t v) {
  return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

bool igual_sem_caixa(std::string_view a, std::string_view b) {
  const auto m = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return m(x) == m(y); });
}

// The character after the first "&" (a whole UTF-8 sequence); none without one.
std::optional<std::string_view> letra(std::string_view rotulo) {
  const std::size_t e = rotulo.find('&');
  // A "&" at the very end has no letter after it.
  if (e == std::string_view::npos || e + 1 >= rotulo.size()) return std::nullopt;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are taken along with the first.
  std::size_t fim = e + 2;
  while (fim < rotulo.size() && (static_cast<unsigned char>(rotulo[fim]) & 0xC0) == 0x80) ++fim;
  return rotulo.substr(e + 1, fim - e - 1);
}

bool dentro(const Retangulo& r, std::int64_t x, std::int64_t y) {
  // The right and bottom edges are outside: from 0 to 10, 9 is in and 10 is not.
  return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
}

// The centre of the 32 by 32 icon lies between pixels, at 15.5; doubled coordinates keep the test
// in whole numbers. At dx 0, 961 is used up and dy may run from 12 to 19.
bool no_disco(std::int64_t dx, std::int64_t dy) {
  const std::int64_t a = 2 * dx - 31;
  const std::int64_t b = 2 * dy - 31;
  return a * a + b * b <= 1010;
}

// The questions before loading and before quitting share text, buttons and default; only the title
// differs.
CaixaMensagem pergunta(const ConfigCaixaMensagem& c, std::string titulo) {
  return {.titulo = std::move(titulo),
          .linhas = {c.pergunta_load},
          .botoes = {c.sim, c.nao, c.cancelar},
          .padrao = c.padrao_load,
          .estilo = 0,
          .tipo_icone = IconeCaixa::Pergunta};
}

}  // namespace

CaixaMensagem CaixaMensagem::pergunta_carregar(const ConfigDialogos& config) {
  return pergunta(config.caixa_mensagem, config.caixa_mensagem.titulo_load);
}

CaixaMensagem CaixaMensagem::pergunta_sair(const ConfigDialogos& config) {
  const auto& c = config.caixa_mensagem;
  return pergunta(c, c.titulo_quit.value_or(c.titulo_load));
}

CaixaMensagem CaixaMensagem::salvo(const ConfigDialogos& config, std::string_view caminho) {
  const auto& c = config.caixa_mensagem;
  // One pass over the template: a path that itself holds "%s" stays as it is.
  std::string texto;
  for (std::size_t i = 0; i < c.salvo.size();) {
    // On the last character the comparison sees a single character, so a lone "%" there is copied
    // as it is.
    if (c.salvo.compare(i, 2, "%s") == 0) {
      texto += caminho;
      i += 2;
    } else {
      texto += c.salvo[i++];
    }
  }
  // Split after the path is in place. Two line breaks give three lines, and a text without one
  // gives a single line.
  std::vector<std::string> linhas;
  std::size_t inicio = 0;
  for (;;) {
    const std::size_t fim = texto.find('\n', inicio);
    if (fim == std::string::npos) break;
    linhas.push_back(texto.substr(inicio, fim - inicio));
    inicio = fim + 1;
  }
  linhas.push_back(texto.substr(inicio));
  return {.titulo = c.titulo_mensagem,
          .linhas = std::move(linhas),
          .botoes = {c.ok},
          .padrao = 0,
          .estilo = 1,
          .tipo_icone = IconeCaixa::Informacao};
}

std::optional<std::uint64_t> CaixaMensagem::tecla(std::string_view nome) const {
  if (nome == "Keypad Enter" || nome == "Return") return padrao;
  if (nome == "Escape") {
    if (botoes.empty()) return std::nullopt;
    // Escape means the last button: "cancel" in the load and quit questions, "no" when asked about
    // replacing a file, OK in a note. A new box must keep its harmless choice last.
    return botoes.size() - 1;
  }
  for (std::size_t i = 0; i < botoes.size(); ++i) {
    // The key's name is compared with the letter marked in the label; if two labels mark the same
    // letter, the first wins.
    const auto l = letra(botoes[i]);
    if (l && igual_sem_caixa(*l, nome)) return i;
  }
  return std::nullopt;
}

// Works from the inside out: text width, button group, heights from top to bottom, total size,
// then the position on the screen and the rectangles. Sums are brought back to 16 bits along the
// way.
LayoutCaixa CaixaMensagem::dispor(const ConfigCaixaMensagem& c, const Fonte* fonte,
                                  const interface::Interface& interface) const {
  std::array<std::int64_t, 4> borda{1, 1, 1, 1};
  std::int64_t mt = 0;
  if (!c.estilos.empty()) {
    // An unknown style falls back to the first one; with no styles at all the border is 1 on each
    // side.
    const EstiloCaixa& e = estilo < c.estilos.size() ? c.estilos[estilo] : c.estilos.front();
    for (std::size_t i = 0; i < 4; ++i) borda[i] = e.borda[i];
    mt = e.margem_titulo;
  }
  const auto [esq, topo, dir, baixo] = borda;

  std::int64_t l_texto = 0;
  for (const std::string& linha_texto : linhas) {
    // Without a font each byte counts as 8 pixels, so the box still has a size and usable buttons.
    const std::int64_t w = fonte ? largura_sem_mnemonicos(*fonte, linha_texto)
                                 : 8 * static_cast<std::int64_t>(linha_texto.size());
    l_texto = std::max<std::int64_t>(l_texto, s16(w));
  }

  // Width of the button row and offset of each button, replaced by the group made for this number
  // of buttons. Without such a group there is one place only.
  std::int64_t g = c.botao[0];
  std::vector<std::int16_t> slots{0};
  for (const GrupoBotoes& grupo : c.grupos_botoes) {
    if (grupo.quantidade != botoes.size()) continue;
    g = grupo.largura;
    slots = grupo.deslocamentos;
    break;
  }

  const auto n = static_cast<std::int64_t>(std::max<std::size_t>(linhas.size(), 1));
  const std::int64_t ht = s16(n * c.altura_linha);
  const std::int64_t t = s16(c.altura_titulo + mt);
  const std::int64_t yi = s16(t + c.icone_abaixo_titulo);
  // Text lower than the icon is centred beside it: 32 against 16 starts 8 down. Taller text starts
  // level with the icon's top.
  const std::int64_t yt = s16(yi + std::max<std::int64_t>(0, s16(c.lado_icone - ht) / 2));
  const std::int64_t fundo_conteudo = std::max<std::int64_t>(s16(yt + ht), s16(yi + c.lado_icone));
  const std::int64_t yb = s16(fundo_conteudo + c.folga_botoes);

  // Wide enough for the longest line or for the button row with `texto_x` free on both sides,
  // whichever is more.
  const std::int64_t wi =
      std::max<std::int64_t>(s16(l_texto + c.texto_x + c.margem_direita), s16(g + 2 * c.texto_x));
  const std::int64_t largura = s16(esq + wi + dir);
  const std::int64_t altura = s16(topo + yb + c.botao[1] + c.margem_baixo + baixo);

  const std::int64_t linhas_acima = interface.linhas_acima_da_area_cliente;
  std::int64_t x0 = s16(piso_metade(s16(std::int64_t{interface.moldura.largura} - largura + 2)));
  if (interface.perfil.alinhamento_x >= 2) x0 = s16(interface.perfil.alinhar_x(s16(x0)));
  // Rows above the client area count for the centring and are then taken off, as y is measured
  // from the client area. With height 400, 40 rows above and a box of 100: 342 / 2 - 40 = 131.
  const std::int64_t y0 =
      s16(piso_metade(s16(std::int64_t{interface.moldura.altura} + linhas_acima - altura + 2)) -
          linhas_acima);

  LayoutCaixa l;
  l.caixa = ret(x0, y0, x0 + largura, y0 + altura);
  l.interior = ret(l.caixa.x0 + esq, l.caixa.y0 + topo, l.caixa.x1 - dir, l.caixa.y1 - baixo);
  const std::int64_t ix = l.interior.x0, iy = l.interior.y0;
  l.barra_titulo = ret(ix + mt, iy + mt, l.interior.x1 - mt, iy + t);
  l.pos_icone = {s16(ix + c.icone_x), s16(iy + yi)};
  l.pos_texto = {s16(ix + c.texto_x), s16(iy + yt)};
  // The spare pixel of an odd remainder goes to the left: width 201 and row 100 give 51.
  const std::int64_t xb = s16(ix + s16(wi - g + 1) / 2);
  l.retangulos_botoes.reserve(slots.size());
  for (const std::int16_t p : slots)
    l.retangulos_botoes.push_back(ret(xb + p, iy + yb, xb + p + c.botao[0], iy + yb + c.botao[1]));
  l.borda_grossa = esq >= 2;
  return l;
}

std::optional<std::uint64_t> CaixaMensagem::clique(const interface::Interface& interface,
                                                   const ConfigDialogos& config, std::int32_t x,
                                                   std::int32_t y) const {
  // The text width decides the box width and with it the place of the buttons, so this must be the
  // font `desenhar` uses.
  const Fonte* fonte = fonte_da_lista(config.caixa_mensagem.fontes, interface.fontes);
  const LayoutCaixa l = dispor(config.caixa_mensagem, fonte, interface);
  for (std::size_t i = 0; i < l.retangulos_botoes.size(); ++i)
    if (dentro(l.retangulos_botoes[i], x, y)) return i;
  return std::nullopt;
}

void CaixaMensagem::desenhar(Quadro& quadro, const interface::Interface& interface,
                             const ConfigDialogos& config) const {
  const ConfigCaixaMensagem& c = config.caixa_mensagem;
  const Cores& cores = config.cores;
  const Fonte* fonte = fonte_da_lista(c.fontes, interface.fontes);
  const Fonte* fonte_titulo = fonte_da_lista(config.fontes_titulo, interface.fontes);
  const LayoutCaixa l = dispor(c, fonte, interface);

  // The whole box is filled first and the interior painted over it, which leaves a thick border in
  // the frame colour.
  const std::uint8_t corpo = l.borda_grossa ? cores.moldura : cores.fundo;
  quadro.preencher(l.caixa, corpo, corpo);
  // The rectangle's right and bottom are exclusive, the outline's are not, hence the - 1.
  contorno(quadro, l.caixa.x0, l.caixa.y0, l.caixa.x1 - 1, l.caixa.y1 - 1, cores.linha);
  quadro.preencher(l.interior, cores.fundo, cores.fundo);
  desenhar_barra_titulo(quadro, fonte_titulo, cores, l.barra_titulo, titulo);

  const bool pergunta = tipo_icone == IconeCaixa::Pergunta;
  const std::uint8_t disco = pergunta ? cores.icone : cores.icone_informacao;
  const Alcance a = alcance(quadro);
  for (std::int64_t dy = 0; dy < 32; ++dy) {
    for (std::int64_t dx = 0; dx < 32; ++dx) {
      if (!no_disco(dx, dy)) continue;
      const std::int64_t x = l.pos_icone.x + dx;
      const std::int64_t y = l.pos_icone.y + dy;
      if (!a.contem(x, y)) continue;
      // A disc pixel with a neighbour outside the disc belongs to the rim. Neighbours beyond the
      // icon need no special case: dx -1 gives 33 * 33 = 1089, already too far.
      const bool borda = !no_disco(dx - 1, dy) || !no_disco(dx + 1, dy) || !no_disco(dx, dy - 1) ||
                         !no_disco(dx, dy + 1);
      pixel(quadro, x, y) = borda ? cores.linha : disco;
    }
  }
  // Without a message font neither the glyph nor the lines; the buttons still are.
  if (fonte != nullptr) {
    const Bytes letra_icone{static_cast<std::uint8_t>(pergunta ? '?' : 'i')};
    const formats::fonte::Mascara m = fonte->renderizar(letra_icone);
    // The glyph is drawn at double size, so half its drawn width is the mask's full width: a mask
    // 7 wide starts at 9 and ends before 23, leaving 9 on each side.
    const std::int64_t gx = l.pos_icone.x + 16 - static_cast<std::int64_t>(m.largura);
    const std::int64_t gy =
        l.pos_icone.y + 16 - static_cast<std::int64_t>(fonte->altura_pixels()) + ajuste_mac(*fonte);
    for (std::size_t cy = 0; cy < m.altura; ++cy) {
      for (std::size_t cx = 0; cx < m.largura; ++cx) {
        if (m.pixels[cy * m.largura + cx] != 1) continue;
        const std::int64_t x = gx + 2 * static_cast<std::int64_t>(cx);
        const std::int64_t y = gy + 2 * static_cast<std::int64_t>(cy);
        encher(quadro, x, y, x + 2, y + 2, cores.claro);
      }
    }
    for (std::size_t i = 0; i < linhas.size(); ++i) {
      const std::int64_t y = l.pos_texto.y + static_cast<std::int64_t>(i) * c.altura_linha;
      // Past the 16-bit range no later line can reach the surface either.
      if (y > 32767 || y < -32768) break;
      escrever_mnemonico(quadro, *fonte, l.pos_texto.x, s16(y), linhas[i], cores.texto);
    }
  }
  // Places and labels may differ in number when no button group matches; only pairs are drawn.
  const std::size_t n = std::min(l.retangulos_botoes.size(), botoes.size());
  for (std::size_t i = 0; i < n; ++i)
    desenhar_botao(quadro, fonte, cores, l.retangulos_botoes[i], botoes[i], i == padrao);
}

}  // namespace engine::core::dialogos
