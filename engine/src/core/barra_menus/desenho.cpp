// The bar's layout (title boxes, pull-downs) and its drawing.

#include <algorithm>
#include <array>

#include "base/utf8.hpp"
#include "core/barra_menus/barra.hpp"
#include "core/barra_menus/interno.hpp"
#include "core/barra_menus/texto.hpp"
#include "formats/texto.hpp"

namespace engine::core::barra_menus {

namespace {

// The label and the accelerator text: the parts before and after the first tab.
std::pair<std::string_view, std::string_view> dividir(std::string_view texto) {
  // "&Novo\tF2" gives "&Novo" and "F2". Without a tab the second part is empty, and a second tab
  // stays inside it.
  const auto t = texto.find('\t');
  if (t == std::string_view::npos) return {texto, {}};
  return {texto.substr(0, t), texto.substr(t + 1)};
}

// One pixel in the item's colour, within the clip and the surface.
void ponto(Quadro& q, std::int64_t x, std::int64_t y, std::uint8_t cor) {
  // Tested while the coordinates are still signed: a negative one cast to std::size_t would index
  // far outside the pixels.
  if (x < 0 || y < 0 || x >= static_cast<std::int64_t>(q.largura) ||
      y >= static_cast<std::int64_t>(q.altura))
    return;
  if (q.recorte && !dentro(*q.recorte, x, y)) return;
  q.pixels[static_cast<std::size_t>(y) * q.largura + static_cast<std::size_t>(x)] = cor;
}

// Works by ranges of command numbers, so AutoTrack to Silly and Lenta to Ultra must each stay
// contiguous and in the order of `opcoes` and of the speeds. The third command after AutoTrack,
// for example, reads opcoes[2]. An empty `marca` turns every check mark off.
bool com_marca(const BarraMenus& bar, std::uint8_t c, const MarcasMenu& marcas) {
  if (bar.config.marca.empty()) return false;
  const auto primeiro = static_cast<std::uint8_t>(ComandoMenu::AutoTrack);
  const auto ultimo_opcao = static_cast<std::uint8_t>(ComandoMenu::Silly);
  const auto lenta = static_cast<std::uint8_t>(ComandoMenu::Lenta);
  const auto ultra = static_cast<std::uint8_t>(ComandoMenu::Ultra);
  if (c >= primeiro && c <= ultimo_opcao) return marcas.opcoes[c - primeiro];
  if (c >= lenta && c <= ultra) return marcas.velocidade == c - lenta;
  return false;
}

// Only "#" paints. Any other character just advances the column, so what lies under it stays
// visible.
void desenhar_marca(Quadro& q, const BarraMenus& bar, std::int64_t x0, std::int64_t topo,
                    std::uint8_t cor) {
  const auto& c = bar.config;
  for (std::size_t n = 0; n < c.marca.size(); ++n) {
    std::int64_t i = 0;
    for (std::size_t k = 0; k < c.marca[n].size(); ++k) {
      const auto b = static_cast<unsigned char>(c.marca[n][k]);
      if ((b & 0xC0) == 0x80) continue;  // positions count characters, not bytes
      if (b == '#')
        ponto(q, x0 + c.marca_x + i, topo + c.marca_y + static_cast<std::int64_t>(n), cor);
      ++i;
    }
  }
}

}  // namespace

// Builds the Latin-1 bytes by hand, so it must keep agreeing with `sem_mnemonicos`, to which it
// hands over when the buffer is too small. Otherwise short and long texts would be measured by
// different rules.
std::int64_t largura_sem_mnemonicos(const Fonte& fonte, std::string_view texto) {
  std::array<std::uint8_t, 128> buffer;
  std::size_t n = 0;
  std::size_t pos = 0;
  while (pos < texto.size()) {
    // Checked before a character is stored, so the buffer cannot overflow. 128 kept characters
    // with nothing after them still fit; anything more restarts the whole text on the slower path.
    if (n == buffer.size())
      return static_cast<std::int64_t>(fonte.largura(formats::texto::sem_mnemonicos(texto)));
    const auto b = static_cast<unsigned char>(texto[pos]);
    if (b < 0x80) {  // ASCII, the common case, without the decoder
      ++pos;
      if (b != '&') buffer[n++] = b;
      continue;
    }
    // `proximo` moves `pos` past the whole sequence. A character beyond Latin-1 is measured as
    // "?".
    const char32_t c = utf8::proximo(texto, pos);
    buffer[n++] = c <= 0xFF ? static_cast<std::uint8_t>(c) : std::uint8_t{'?'};
  }
  return static_cast<std::int64_t>(fonte.largura(formats::Span(buffer.data(), n)));
}

// Boxes sit edge to edge, each starting at the previous one's x1. With a margin of 8, texts 30 and
// 40 wide give boxes 0 to 46 and 46 to 102. `dispor_menu` repeats this sum, so a change here must
// be made there too.
std::vector<Retangulo> BarraMenus::retangulos_titulos(const Fonte& fonte) const {
  std::vector<Retangulo> r;
  r.reserve(titulos.size());
  std::int16_t x = 0;
  for (const auto& t : titulos) {
    const std::int64_t w = largura_sem_mnemonicos(fonte, t);
    const Retangulo ret{x, topo, em_16(x + w + 2 * std::int64_t{config.margem_titulo}),
                        em_16(std::int64_t{topo} + config.altura_barra)};
    r.push_back(ret);
    x = ret.x1;
  }
  return r;
}

// Sizes two columns, labels and accelerators, each by its widest text. With label 60, accelerator
// 30, margem_texto 16, espaco_atalho 12 and margem_direita 8, the second column starts at 60 + 16
// + 12 = 88 and the width is 88 + 30 + 8 = 126. When no item has an accelerator, the gap is
// dropped and the width is 60 + 16 + 8 = 84.
LayoutMenu BarraMenus::dispor_menu(std::size_t m, const Fonte& fonte,
                                   const MarcasMenu& marcas) const {
  const auto textos = textos_do_menu(m);
  std::int64_t l = 0;
  std::int64_t a = 0;
  for (std::size_t j = 0; j < textos.size(); ++j) {
    if (textos[j] == kSeparador) continue;
    const auto [rotulo, atalho] = dividir(texto_do_item(*this, m, j, marcas));
    l = std::max(l, largura_sem_mnemonicos(fonte, rotulo));
    a = std::max(a, largura_sem_mnemonicos(fonte, atalho));
  }
  LayoutMenu r;
  r.coluna = em_16(l + config.margem_texto + config.espaco_atalho);
  const std::int16_t largura = a > 0 ? em_16(std::int64_t{r.coluna} + a + config.margem_direita)
                                     : em_16(l + config.margem_texto + config.margem_direita);
  // Row positions are relative to the menu's top. Starting at 1 keeps the top border row free, and
  // the extra 1 in the rectangle's height does the same at the bottom: two items of 20 end at y =
  // 41 and give a height of 42.
  std::int16_t y = 1;
  r.linhas.reserve(textos.size());
  for (const auto& t : textos) {
    const std::int16_t h = t == kSeparador ? config.altura_separador : config.altura_item;
    r.linhas.emplace_back(y, h);
    y = em_16(std::int64_t{y} + h);
  }
  std::int16_t esquerda = 0;
  std::int16_t topo_menu = em_16(std::int64_t{topo} + config.altura_barra);
  // The system menu hangs from its own box instead of a title. An index that is neither keeps the
  // left edge at 0.
  if (eh_sistema(m)) {
    esquerda = caixa_sistema.x0;
    topo_menu = caixa_sistema.y1;
  } else if (m < titulos.size()) {
    // The left edge of title m's box, summed as the title row sums it.
    for (std::size_t i = 0; i < m; ++i)
      esquerda = em_16(std::int64_t{esquerda} + largura_sem_mnemonicos(fonte, titulos[i]) +
                       2 * std::int64_t{config.margem_titulo});
  }
  r.retangulo = {esquerda, topo_menu, em_16(std::int64_t{esquerda} + largura),
                 em_16(std::int64_t{topo_menu} + y + 1)};
  return r;
}

// Paints the strip, then the titles, then the open menu over whatever is below. Positions come
// from the same layout methods that give the boxes. Without a font only the strip and its border
// line appear, since no text can be measured.
void desenhar_pull_down(const BarraMenus& bar, Quadro& quadro, const Fonte* fonte,
                        const MarcasMenu& marcas) {
  const auto& c = bar.config;
  const auto& cores = c.cores;
  const auto w = static_cast<std::int64_t>(quadro.largura);
  const std::int64_t fim_linha = std::int64_t{bar.topo} + c.altura_barra;
  encher(quadro, 0, bar.topo, w, fim_linha, cores.fundo);
  encher(quadro, 0, fim_linha, w, fim_linha + 1, cores.borda);
  if (fonte == nullptr) return;

  // While armed, `item` is read as a title's index; with a menu open, `menu` names the title and
  // takes precedence. Left empty, the optional equals no index and no title is highlighted.
  std::optional<std::size_t> realcado;
  if (bar.estado == kArmada) realcado = bar.item;
  if (bar.tem_menu_aberto()) realcado = bar.menu;
  const auto rets = bar.retangulos_titulos(*fonte);
  for (std::size_t i = 0; i < rets.size(); ++i) {
    const Retangulo& r = rets[i];
    const auto x = em_16(std::int64_t{r.x0} + c.margem_titulo);
    if (realcado == i) {
      quadro.preencher(r, cores.realce, cores.realce);
      desenhar_texto_com_atalho(quadro, *fonte, bar.titulos[i], x, r.y0, cores.texto_realce,
                                cores.realce);
    } else {
      desenhar_texto_com_atalho(quadro, *fonte, bar.titulos[i], x, r.y0, cores.texto, cores.fundo);
    }
  }
  if (!bar.tem_menu_aberto()) return;

  const LayoutMenu l = bar.dispor_menu(bar.menu, *fonte, marcas);
  const Retangulo& r = l.retangulo;
  const std::int64_t x0 = r.x0, y0 = r.y0, x1 = r.x1, y1 = r.y1;
  encher(quadro, x0, y0, x1, y1, cores.fundo);
  quadro.contorno({r.x0, r.y0, em_16(x1 - 1), em_16(y1 - 1)}, cores.borda);
  // The shadow is a column right of the box and a row below it, both shifted by one. For a box
  // from (10, 20) to (50, 60) they cover x = 50, rows 21 to 60, and y = 60, columns 11 to 50.
  if (cores.sombra) {
    encher(quadro, x1, y0 + 1, x1 + 1, y1 + 1, *cores.sombra);
    encher(quadro, x0 + 1, y1, x1 + 1, y1 + 1, *cores.sombra);
  }
  const bool sistema = bar.eh_sistema(bar.menu);
  const auto textos = bar.textos_do_menu(bar.menu);
  for (std::size_t j = 0; j < l.linhas.size() && j < textos.size(); ++j) {
    const auto [ry, h] = l.linhas[j];
    const std::int64_t topo = y0 + ry;
    if (textos[j] == kSeparador) {
      encher(quadro, x0, topo + c.linha_separador, x1, topo + c.linha_separador + 1, cores.borda);
      continue;
    }
    // Only the system menu carries enabled flags; a row past the end of that list counts as
    // disabled.
    const bool habilitado =
        !sistema || (j < bar.menu_sistema->habilitados.size() && bar.menu_sistema->habilitados[j]);
    const bool destacado = bar.estado == kRealcado && j == bar.item;
    std::uint8_t cor = habilitado ? cores.texto : cores.desabilitado;
    std::uint8_t fundo = cores.fundo;
    if (destacado) {
      encher(quadro, x0 + 1, topo, x1 - 1, topo + h, cores.realce);
      cor = cores.texto_realce;
      fundo = cores.realce;
    }
    // The clip is narrowed to this row, without the two border columns, so long texts and marks
    // cannot spill over. It must be put back before the next row.
    const auto recorte = quadro.recorte;
    quadro.recorte = Retangulo{em_16(x0 + 1), em_16(topo), em_16(x1 - 1), em_16(topo + h)};
    const auto [rotulo, atalho] = dividir(texto_do_item(bar, bar.menu, j, marcas));
    const auto escrever = [&](std::string_view t, std::int64_t x) {
      // Only a highlighted disabled row gets the checkerboard, mixing the highlight's text and
      // background colours. A disabled row without highlight is plain text in `desabilitado`.
      if (!habilitado && destacado) {
        desenhar_texto_desabilitado(quadro, *fonte, t, em_16(x), em_16(topo), cor, fundo);
      } else {
        desenhar_texto_com_atalho(quadro, *fonte, t, em_16(x), em_16(topo), cor, fundo);
      }
    };
    escrever(rotulo, x0 + c.margem_texto);
    if (!atalho.empty()) escrever(atalho, x0 + l.coluna);
    if (!sistema && com_marca(bar, bar.comando(bar.menu, j), marcas))
      desenhar_marca(quadro, bar, x0, topo, cor);
    quadro.recorte = recorte;
  }
}

}  // namespace engine::core::barra_menus
