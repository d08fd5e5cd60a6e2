// The file dialog's input: presses, releases, motion, the wheel, the held scroll arrow, keys and
// typed text.

#include <algorithm>
#include <limits>
#include <optional>

#include "base/utf8.hpp"
#include "core/dialogos/arquivo.hpp"
#include "core/dialogos/interno.hpp"
#include "core/dialogos/pecas.hpp"

namespace engine::core::dialogos {

using namespace interno;

namespace {

// Scroll positions are unsigned 64-bit while steps can be negative. A signed 128-bit type holds
// both, so a step above the first row gives a negative number for `limitar` to clamp instead of
// wrapping to a huge position. `__extension__` keeps pedantic builds quiet about the non-standard
// type.
__extension__ using I128 = __int128;

// The left and top edges belong to the area, the right and bottom edges do not, so two areas that
// share an edge never both claim a point.
bool dentro(const Area& r, std::int64_t x, std::int64_t y) {
  return x >= r.x && x < s16(std::int64_t{r.x} + r.largura) && y >= r.y &&
         y < s16(std::int64_t{r.y} + r.altura);
}

std::int16_t direita(const Area& r) {
  return s16(std::int64_t{r.x} + r.largura);
}

std::int16_t baixo(const Area& r) {
  return s16(std::int64_t{r.y} + r.altura);
}

// h × v of an open list, in the 16-bit arithmetic of coordinates.
std::int64_t altura_linhas(std::int16_t h, std::uint64_t v) {
  // The product is taken unsigned because a huge row count may then wrap, whereas overflow of a
  // signed product would be undefined behaviour.
  return s16(
      static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(h)) * v));
}

// The drop-down list open below the file-type or drive box: at least one row of `altura_item`,
// from the box's bottom edge (`topo`) to `fundo`, in 16-bit coordinates.
struct Suspensa {
  bool tipo = false;
  // Points into the configuration passed to `suspensa` and is not owned, so a Suspensa must not
  // outlive that configuration.
  const Area* caixa = nullptr;
  std::uint64_t linhas = 1;
  std::int16_t altura_item = 0;
  std::int16_t topo = 0;
  std::int16_t fundo = 0;
  bool contem(std::int64_t x, std::int64_t y) const {
    return x >= caixa->x && x < direita(*caixa) && y >= topo && y < fundo;
  }
};

// Rebuilds the open list's rectangle from the configuration on each call, so drawing limits are
// not cached anywhere. Returns nothing unless the type or drive list is open.
std::optional<Suspensa> suspensa(const ConfigDialogoArquivo& c, std::uint8_t lista_aberta) {
  if (lista_aberta != kListaTipo && lista_aberta != kListaUnidades) return std::nullopt;
  Suspensa s;
  s.tipo = lista_aberta == kListaTipo;
  s.caixa = s.tipo ? &c.tipo : &c.unidades;
  // A configured count of zero still gives one row, so the list has a body to click.
  s.linhas = std::max<std::uint64_t>(
      s.tipo ? c.controles.tipo_visiveis : c.controles.unidades_visiveis, 1);
  s.altura_item = s.tipo ? c.controles.tipo_altura_item : c.controles.unidades_altura_item;
  // The list overlaps the last pixel row of its box and has one extra pixel below its rows. With a
  // box at y 20, height 24, and 4 rows of 16, `topo` is 43 and `fundo` is 44 + 64 + 1 = 109.
  s.topo = s16(std::int64_t{baixo(*s.caixa)} - 1);
  s.fundo = s16(std::int64_t{baixo(*s.caixa)} + altura_linhas(s.altura_item, s.linhas) + 1);
  return s;
}

// Callers compute the new position freely in wide arithmetic and pass it here before storing it,
// since `guardar_posicao` does no range check.
std::uint64_t limitar(I128 v, std::uint64_t maximo) {
  if (v < 0) return 0;
  if (v > static_cast<I128>(maximo)) return maximo;
  return static_cast<std::uint64_t>(v);
}

}  // namespace

// First coordinate of the track, just past the upper arrow. The arrows are as tall as the bar is
// wide, less one pixel shared with the track.
std::int16_t GeometriaRolagem::a() const {
  return s16(std::int64_t{topo} + largura - 1);
}

// End of the track, exclusive: from here down a press counts as the lower arrow.
std::int16_t GeometriaRolagem::b() const {
  return s16(std::int64_t{fundo} - largura + 1);
}

// Distance the thumb can move, which reduces to b - a - largura because the thumb is `largura`
// tall. With `topo` 0, `fundo` 100 and `largura` 16, a is 15, b is 85 and the result is 54. A
// short bar can make it zero or negative.
std::int16_t GeometriaRolagem::viagem() const {
  return s16(std::int64_t{topo} + 1 + b() - 2 * std::int64_t{a()} - 2);
}

// Top of the thumb: a() plus the scrolled fraction of the travel, rounded to nearest by adding
// half the divisor. With a 15, travel 54, maximum 4 and position 1, (4 + 108) / 8 = 14 puts it at
// 29. At position 4 it is 69, and 69 + 16 meets b at 85.
std::int64_t GeometriaRolagem::polegar() const {
  const I128 m = maximo();
  // Nothing to scroll: the thumb rests at the start of the track, and the division below is
  // avoided.
  if (m == 0) return a();
  const I128 p = std::min(posicao, maximo());
  // Sums in wide arithmetic: a list of any length keeps its thumb on the bar.
  return static_cast<std::int64_t>(a() + (m + 2 * p * viagem()) / (2 * m));
}

// Gathers one list's bar measurements and scroll state into a snapshot. `posicao` is a copy, so
// callers write changes back through `guardar_posicao` and ask again for a fresh thumb position.
std::optional<GeometriaRolagem> DialogoArquivo::geometria_rolagem(std::uint8_t lista) const {
  const ConfigDialogoArquivo& c = config.arquivo;
  GeometriaRolagem g;
  g.largura = c.largura_rolagem;
  switch (lista) {
    case kListaArquivos:
      g.topo = c.lista.y;
      g.fundo = baixo(c.lista);
      g.direita = direita(c.lista);
      g.linhas = linhas_visiveis(c.lista.altura, c.altura_item);
      g.posicao = topo_arquivos;
      g.contagem = arquivos.size();
      return g;
    case kListaPastas:
      g.topo = c.pastas.y;
      g.fundo = baixo(c.pastas);
      g.direita = direita(c.pastas);
      g.linhas = linhas_visiveis(c.pastas.altura, c.altura_item_pasta);
      g.posicao = topo_pastas;
      g.contagem = lista_pastas().size();
      return g;
    case kListaAberta: {
      const auto s = suspensa(c, lista_aberta);
      if (!s) return std::nullopt;
      g.topo = s->topo;
      g.fundo = s->fundo;
      g.direita = direita(*s->caixa);
      g.linhas = s->linhas;
      g.posicao = topo_lista;
      // The type list holds a single entry. The drive list counts as one row even when empty,
      // matching the row limit used for clicks and in `abrir_lista`.
      g.contagem = s->tipo ? 1 : std::max<std::uint64_t>(lista_unidades.size(), 1);
      return g;
    }
    default:
      return std::nullopt;
  }
}

// Takes dialog coordinates, with the window's displacement already removed. The open list is
// tested first because it covers whatever lies under it.
std::optional<std::uint8_t> DialogoArquivo::barra_no_ponto(std::int32_t x, std::int32_t y) const {
  const ConfigDialogoArquivo& c = config.arquivo;
  const std::int64_t w = c.largura_rolagem;
  if (const auto s = suspensa(c, lista_aberta)) {
    const std::int64_t dir = direita(*s->caixa);
    if (y >= s->topo && x >= s16(dir - w) && x < dir && y < s->fundo) return kListaAberta;
  }
  if (dentro(c.lista, x, y) && x >= s16(std::int64_t{direita(c.lista)} - w)) return kListaArquivos;
  const std::int64_t dir = direita(c.pastas);
  if (x >= s16(dir - w) && x < dir && y >= c.pastas.y && y < baixo(c.pastas)) return kListaPastas;
  return std::nullopt;
}

// Stores the position as given, so it must already be clamped. A position for the open list is
// dropped if no list is open.
void DialogoArquivo::guardar_posicao(std::uint8_t lista, std::uint64_t posicao) {
  if (lista == kListaArquivos)
    topo_arquivos = posicao;
  else if (lista == kListaPastas)
    topo_pastas = posicao;
  else if (lista_aberta != kNenhumaLista)
    topo_lista = posicao;
}

// A press on the thumb starts a drag; anywhere else on the bar it scrolls once at once and arms
// the repeat that `repetir` continues. Lists that fit entirely ignore the press.
void DialogoArquivo::clique_rolagem(std::uint8_t lista, std::int32_t y) {
  const auto g = geometria_rolagem(lista);
  if (!g || g->maximo() == 0) return;
  const std::int64_t polegar = g->polegar();
  if (y >= polegar && y < polegar + g->largura && y >= g->a() && y < g->b()) {
    arrasto = kArrastoPolegar;
    arrasto_lista = lista;
    // Remembers where the thumb was gripped, so that `mover_mouse` can keep that point under the
    // pointer and the thumb does not jump on the first motion.
    arrasto_a = static_cast<std::int32_t>(y - polegar);
    return;
  }
  I128 nova = g->posicao;
  if (y < g->a()) {
    nova -= 1;
  } else if (y < g->b()) {
    // A page keeps one row of the previous view: 10 visible rows move by 9. The floor of 2 makes a
    // one-row list still move by 1.
    const I128 pagina = std::max<std::uint64_t>(g->linhas, 2) - 1;
    nova += y < polegar ? -pagina : pagina;
  } else {
    nova += 1;
  }
  guardar_posicao(lista, limitar(nova, g->maximo()));
  arrasto = kArrastoRepetir;
  arrasto_lista = lista;
  // While repeating, `arrasto_a` is the pressed y and `arrasto_b` the milliseconds left until the
  // next step. The other drag modes give the same fields different meanings.
  arrasto_a = y;
  arrasto_b = config.arquivo.controles.repeticao_ms[0];
}

// Repeats the action chosen by the original press height, with geometry recomputed because the
// previous step moved the thumb. Returning false means nothing moved, which ends the catch-up loop
// in `repetir`.
bool DialogoArquivo::passo_repeticao() {
  const auto g = geometria_rolagem(arrasto_lista);
  if (!g || g->maximo() == 0) return false;
  const std::int64_t y = arrasto_a;
  const std::int64_t polegar = g->polegar();
  I128 nova = g->posicao;
  if (y < g->a()) {
    nova -= 1;
  } else if (y < g->b()) {
    // Paging stops once the thumb reaches the pointer.
    if (y >= polegar && y < polegar + g->largura) return false;
    const I128 pagina = std::max<std::uint64_t>(g->linhas, 2) - 1;
    nova += y < polegar ? -pagina : pagina;
  } else {
    nova += 1;
  }
  const std::uint64_t limitada = limitar(nova, g->maximo());
  if (limitada == g->posicao) return false;
  guardar_posicao(arrasto_lista, limitada);
  return true;
}

// Advances the held-press timer by the elapsed milliseconds. With 300 left, an interval of 50 and
// 420 elapsed, one step is due at 300 and two more in the remaining 120; the leftover 20 leaves 30
// until the next.
bool DialogoArquivo::repetir(std::uint64_t decorrido) {
  if (aviso || arrasto != kArrastoRepetir) return false;
  const auto falta = static_cast<std::uint64_t>(std::max<std::int64_t>(arrasto_b, 0));
  if (decorrido < falta) {
    arrasto_b = static_cast<std::int64_t>(falta - decorrido);
    return false;
  }
  // An interval of zero would divide by zero below, so one millisecond is the minimum.
  const std::uint64_t intervalo =
      std::max<std::uint32_t>(config.arquivo.controles.repeticao_ms[1], 1);
  std::uint64_t resto = decorrido - falta;
  const std::uint64_t mais = resto / intervalo;
  resto %= intervalo;
  arrasto_b = static_cast<std::int64_t>(intervalo - resto);
  // Only steps that move the list are taken; the rest of a long stall is counted, not walked.
  bool mudou = passo_repeticao();
  for (std::uint64_t k = 0; k < mais && mudou; ++k) {
    if (!passo_repeticao()) break;
  }
  return mudou;
}

// Maps a dialog x to a text index in the name field, allowing for text scrolled out on the left.
// Without a font there is nothing to measure, so the end of the text is returned.
std::size_t DialogoArquivo::indice_no_ponteiro(const interface::Interface& interface,
                                               std::int32_t x) const {
  const Fonte* fonte = fonte_da_lista(config.arquivo.fontes, interface.fontes);
  if (fonte == nullptr) return campo_nome.conteudo.size();
  const Area& c = config.arquivo.campo;
  const std::size_t s =
      campo_nome.inicio_visivel(static_cast<std::int32_t>(std::int64_t{c.largura} - 6), *fonte);
  const std::int64_t d = largura_sem_mnemonicos(
      *fonte,
      std::string_view(campo_nome.conteudo).substr(0, std::min(s, campo_nome.conteudo.size())));
  // Adds the width of the hidden prefix and removes the field's left edge and its 3-pixel inset;
  // the 6 subtracted from the width above covers both sides. The clamp that follows keeps the
  // narrowing to 32 bits in range.
  const std::int64_t px = std::int64_t{x} + d - c.x - 3;
  const auto limitado = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      px, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  return campo_nome.indice_no_x(limitado, *fonte);
}

// Opens a list with its current entry highlighted and visible. Focus is left to the caller.
void DialogoArquivo::abrir_lista(std::uint8_t qual) {
  const ControlesArquivo& k = config.arquivo.controles;
  std::uint64_t n = 1;
  std::uint64_t v = 0;
  if (qual == kListaTipo) {
    lista_aberta = kListaTipo;
    destaque_lista = 0;
    v = k.tipo_visiveis;
  } else {
    lista_aberta = kListaUnidades;
    destaque_lista = unidade_atual;
    n = std::max<std::uint64_t>(lista_unidades.size(), 1);
    v = k.unidades_visiveis;
  }
  const std::uint64_t d = destaque_lista;
  const std::uint64_t a = n > std::max<std::uint64_t>(v, 1) ? n - std::max<std::uint64_t>(v, 1) : 0;
  // `a` is the furthest useful scroll and `b` the smallest that shows the highlight. With 10
  // entries, 4 visible and entry 6 highlighted, a is 6 and b is 3, so rows 3 to 6 show. With a
  // visible count of 0 the single row shown is the highlight itself.
  const std::uint64_t b = v >= 1 ? (d + 1 > v ? d + 1 - v : 0) : d;
  topo_lista = std::min(a, b);
}

// Scrolls the open list by the least amount that shows row r, then highlights it. With 4 rows
// starting at 3, row 7 moves the top to 4 and row 2 moves it to 2. Testing r < `topo_lista` first
// keeps the unsigned subtraction from wrapping.
void DialogoArquivo::manter_visivel(std::uint64_t r) {
  const ControlesArquivo& k = config.arquivo.controles;
  const std::uint64_t v = lista_aberta == kListaTipo ? k.tipo_visiveis : k.unidades_visiveis;
  if (r < topo_lista)
    topo_lista = r;
  else if (r - topo_lista >= std::max<std::uint64_t>(v, 1))
    topo_lista = v >= 1 ? r + 1 - v : r;
  destaque_lista = r;
}

// The order of the tests is the stacking order: alert, open list, title bar, buttons, boxes,
// scroll bars, then list contents. Each handled press returns, so moving a test changes which
// control wins where areas overlap.
RespostaArquivo DialogoArquivo::botao_pressionado(const interface::Interface& interface,
                                                  std::int32_t sx, std::int32_t sy, bool duplo,
                                                  bool shift) {
  // The alert is modal and receives the raw position, without the dialog's displacement.
  if (aviso) return responder_aviso(aviso->caixa.clique(interface, config, sx, sy));
  const ConfigDialogoArquivo& c = config.arquivo;
  const std::string_view padrao = c.campo_inicial;
  const std::int64_t x = std::int64_t{sx} - deslocamento_x;
  const std::int64_t y = std::int64_t{sy} - deslocamento_y;
  const auto x32 = static_cast<std::int32_t>(x);
  const auto y32 = static_cast<std::int32_t>(y);

  if (const auto s = suspensa(c, lista_aberta)) {
    const Area& caixa = *s->caixa;
    if (s->contem(x, y)) {
      if (barra_no_ponto(x32, y32) == kListaAberta) {
        clique_rolagem(kListaAberta, y32);
      } else {
        // The one-pixel overlap with the box gives an offset of -1, which the clamp turns into row
        // 0. The divisor is kept at 1 or more in case the item height is zero.
        const std::int64_t linha = std::max<std::int64_t>(
            s16(y - caixa.y - caixa.altura) / std::max<std::int16_t>(s->altura_item, 1), 0);
        const std::uint64_t indice = topo_lista + static_cast<std::uint64_t>(linha);
        if (s->tipo) {
          if (indice == 0) lista_aberta = kNenhumaLista;
        } else if (indice < std::max<std::uint64_t>(lista_unidades.size(), 1)) {
          // The list is closed before the drive is selected, so the selection runs with no list
          // open.
          lista_aberta = kNenhumaLista;
          selecionar_unidade(indice, padrao);
        }
      }
      return RespostaArquivo::nada();
    }
    // A press outside closes the list. On the list's own box it stops there, otherwise the code
    // below would reopen it at once; elsewhere it goes on to act on the control underneath.
    lista_aberta = kNenhumaLista;
    if (dentro(caixa, x, y)) return RespostaArquivo::nada();
  }

  const Area& e = c.externo;
  const auto [m0, m1, m2, m3] = c.moldura;
  const std::int64_t bx0 = s16(std::int64_t{e.x} + m0 + 1);
  const std::int64_t by0 = s16(std::int64_t{e.y} + m1 + 1);
  if (x >= bx0 && x < s16(std::int64_t{direita(e)} - m2 - 1) && y >= by0 &&
      y < s16(by0 + c.altura_titulo)) {
    // The left end of the title bar, a square as wide as the bar is tall, cancels on a double
    // click. The rest starts a move, recording the start in `arrasto_a` and `arrasto_b` and the
    // current point in `arrasto_x` and `arrasto_y`.
    if (x >= s16(bx0 + c.altura_titulo)) {
      arrasto = kArrastoMover;
      arrasto_a = arrasto_x = x32;
      arrasto_b = arrasto_y = y32;
      return RespostaArquivo::nada();
    }
    return duplo ? RespostaArquivo::cancelar() : RespostaArquivo::nada();
  }
  if (dentro(c.ok, x, y)) {
    foco = 5;
    return verificar_escolha(aceitar_nome(padrao));
  }
  if (dentro(c.cancelar, x, y)) return RespostaArquivo::cancelar();

  const Fonte* fonte = fonte_da_lista(c.fontes, interface.fontes);
  const Ponto& sl = c.somente_leitura.ponto;
  // The label is clickable along with the box, so the width follows the measured text; 98 is used
  // when there is no font. Vertically the area runs from 2 pixels above the point to 14 below it.
  const std::int64_t l =
      fonte ? 38 + largura_sem_mnemonicos(*fonte, c.somente_leitura.texto) : std::int64_t{98};
  if (x >= sl.x && x < s16(sl.x + l) && y >= s16(std::int64_t{sl.y} - 2) &&
      y < s16(std::int64_t{sl.y} + 15)) {
    caixa_marcada = !caixa_marcada;
    foco = 7;
    return RespostaArquivo::nada();
  }
  if (dentro(c.tipo, x, y)) {
    abrir_lista(kListaTipo);
    foco = 3;
    return RespostaArquivo::nada();
  }
  if (dentro(c.unidades, x, y)) {
    abrir_lista(kListaUnidades);
    foco = 4;
    return RespostaArquivo::nada();
  }
  // Bars lie inside the list areas, so they must be tested before the rows. A press on one leaves
  // the focus where it was.
  if (const auto barra = barra_no_ponto(x32, y32)) {
    clique_rolagem(*barra, y32);
    return RespostaArquivo::nada();
  }
  if (dentro(c.campo, x, y)) {
    foco = 0;
    const std::size_t i = indice_no_ponteiro(interface, x32);
    // A double click selects the word without starting a drag, so later motion does not disturb
    // it. A single click moves the cursor, and Shift keeps the old anchor so the selection extends
    // to it.
    if (duplo) {
      const auto [inicio, fim] = campo_nome.limites_da_palavra(i);
      campo_nome.ancora = inicio;
      campo_nome.cursor = fim;
    } else {
      campo_nome.cursor = std::min(i, campo_nome.conteudo.size());
      if (!shift) campo_nome.ancora = campo_nome.cursor;
      arrasto = kArrastoTexto;
    }
    return RespostaArquivo::nada();
  }
  if (dentro(c.lista, x, y)) {
    foco = 1;
    const std::int64_t linha = std::max<std::int64_t>(
        s16(y - c.lista.y - 1) / std::max<std::int16_t>(c.altura_item, 1), 0);
    const std::uint64_t indice = topo_arquivos + static_cast<std::uint64_t>(linha);
    // The first test rejects blank space below the last file, the second a row beyond the visible
    // count at the bottom edge.
    if (indice < arquivos.size() &&
        static_cast<std::uint64_t>(linha) < linhas_visiveis(c.lista.altura, c.altura_item)) {
      selecionar_arquivo(indice, c.lista.altura, c.altura_item);
      if (duplo) return verificar_escolha(aceitar_nome(padrao));
    }
    return RespostaArquivo::nada();
  }
  if (dentro(c.pastas, x, y)) {
    foco = 2;
    const std::int64_t linha = std::max<std::int64_t>(
        s16(y - c.pastas.y - 1) / std::max<std::int16_t>(c.altura_item_pasta, 1), 0);
    const std::uint64_t indice = topo_pastas + static_cast<std::uint64_t>(linha);
    if (indice < lista_pastas().size() &&
        static_cast<std::uint64_t>(linha) < linhas_visiveis(c.pastas.altura, c.altura_item_pasta)) {
      selecao_pasta = indice;
      if (duplo) abrir_pasta(indice, padrao);
    }
  }
  return RespostaArquivo::nada();
}

// Expects screen coordinates and returns whether the drag was handled. Motion during a held repeat
// is ignored, so the repeat keeps using the height of the original press.
bool DialogoArquivo::mover_mouse(const interface::Interface& interface, std::int32_t sx,
                                 std::int32_t sy) {
  if (aviso || arrasto == kSemArrasto || arrasto == kArrastoRepetir) return false;
  const auto x = static_cast<std::int32_t>(std::int64_t{sx} - deslocamento_x);
  const auto y = static_cast<std::int32_t>(std::int64_t{sy} - deslocamento_y);
  switch (arrasto) {
    case kArrastoMover:
      // A move only records the pointer here. The displacement stays fixed until `botao_solto`, so
      // start and current points share one origin and can be subtracted.
      arrasto_x = x;
      arrasto_y = y;
      return true;
    case kArrastoPolegar: {
      const auto g = geometria_rolagem(arrasto_lista);
      if (!g) return false;
      const I128 t = g->viagem();
      const I128 m = g->maximo();
      std::uint64_t nova = 0;
      if (t > 0 && m > 0) {
        // Inverse of `polegar`: the thumb's offset is clamped to its travel and scaled to a
        // position, rounded to nearest. With a 15, travel 54, maximum 4 and the thumb at 29, (112
        // + 54) / 108 gives position 1 again.
        const I128 p = std::min<I128>(std::max<I128>(I128{y} - arrasto_a - g->a(), 0), t);
        nova = limitar((2 * p * m + t) / (2 * t), g->maximo());
      }
      guardar_posicao(arrasto_lista, nova);
      return true;
    }
    case kArrastoTexto:
      // The anchor stays put, so moving the cursor is what extends the selection.
      campo_nome.cursor = std::min(campo_nome.conteudo.size(), indice_no_ponteiro(interface, x));
      return true;
    default:
      return false;
  }
}

// Ends whatever drag is active and returns whether there was one. For a window move it also
// commits the distance dragged to the displacement.
bool DialogoArquivo::botao_solto(const interface::Interface& interface) {
  const std::uint8_t k = arrasto;
  arrasto = kSemArrasto;
  if (k != kArrastoMover) return k != kSemArrasto;
  const std::int64_t x = config.arquivo.externo.x;
  std::int64_t esquerda = s16(x + deslocamento_x + (std::int64_t{arrasto_x} - arrasto_a));
  // Alignment applies to the window's final left edge, not to the distance dragged, so the
  // displacement is derived from the result. With a configured x of 100 and a drag of 13, an edge
  // aligned to 112 stores 12. The vertical position is not aligned.
  if (interface.perfil.alinhamento_x >= 2)
    esquerda = s16(interface.perfil.alinhar_x(static_cast<std::int32_t>(esquerda)));
  deslocamento_x = s16(esquerda - x);
  deslocamento_y = s16(std::int64_t{deslocamento_y} + (std::int64_t{arrasto_y} - arrasto_b));
  return true;
}

// Scrolls the list under the pointer, whichever control has the focus, and leaves selection and
// focus alone. Positive steps go towards the start: from position 10 with 3 rows per notch, one
// step gives 7.
bool DialogoArquivo::roda(std::int32_t sx, std::int32_t sy, std::int64_t passos) {
  if (aviso) return false;
  const ConfigDialogoArquivo& c = config.arquivo;
  const std::int64_t x = std::int64_t{sx} - deslocamento_x;
  const std::int64_t y = std::int64_t{sy} - deslocamento_y;
  std::optional<std::uint8_t> alvo;
  if (const auto s = suspensa(c, lista_aberta); s && s->contem(x, y)) alvo = kListaAberta;
  if (!alvo && dentro(c.lista, x, y)) alvo = kListaArquivos;
  if (!alvo && dentro(c.pastas, x, y)) alvo = kListaPastas;
  if (!alvo) return false;
  const auto g = geometria_rolagem(*alvo);
  if (!g) return false;
  // Wide enough for any position, step count and rows per notch.
  const I128 nova =
      static_cast<I128>(g->posicao) - I128{passos} * static_cast<I128>(c.controles.linhas_roda);
  guardar_posicao(*alvo, limitar(nova, g->maximo()));
  return true;
}

RespostaArquivo DialogoArquivo::tecla(std::string_view nome, bool shift, bool ctrl, bool alt) {
  if (aviso) return responder_aviso(aviso->caixa.tecla(nome));
  const ConfigDialogoArquivo& c = config.arquivo;
  const std::string_view padrao = c.campo_inicial;

  // An open list takes all keys, including those it does not use, so none reaches the control
  // behind it.
  if (lista_aberta == kListaTipo || lista_aberta == kListaUnidades) {
    const bool unidades = lista_aberta == kListaUnidades;
    const std::uint64_t ultimo =
        unidades && !lista_unidades.empty() ? lista_unidades.size() - 1 : 0;
    // Plain Up moves the highlight, while Alt+Up falls to the next branch and accepts it like
    // Return. Moving the highlight does not change the drive, which is why Escape can simply close
    // the list.
    if (nome == "Up" && !alt) {
      manter_visivel(destaque_lista > 0 ? destaque_lista - 1 : 0);
    } else if (nome == "Up" || nome == "F4" || nome == "Return" || nome == "Keypad Enter") {
      lista_aberta = kNenhumaLista;
      if (unidades) selecionar_unidade(destaque_lista, padrao);
    } else if (nome == "Down") {
      manter_visivel(std::min(ultimo, destaque_lista + 1));
    } else if (nome == "Home") {
      manter_visivel(0);
    } else if (nome == "End") {
      manter_visivel(ultimo);
    } else if (nome == "Escape") {
      lista_aberta = kNenhumaLista;
    }
    return RespostaArquivo::nada();
  }

  if (alt) {
    std::size_t n = 0;
    char32_t letra = 0;
    // A mnemonic needs a key name of exactly one code point, so names such as "Down" are not
    // mistaken for letters. Only ASCII capitals are lowered.
    utf8::para_cada(nome, [&](char32_t ch) {
      ++n;
      letra = ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch;
    });
    if (n == 1) {
      const auto& rotulos = modo == kModoSalvar ? c.rotulos_salvar : c.rotulos_abrir;
      // Maps label order to focus numbers: name field, folders, type, drives. Further labels lead
      // to the name field. The file list, focus 1, has no entry of its own.
      static constexpr std::uint8_t focos[] = {0, 2, 3, 4};
      for (std::size_t i = 0; i < rotulos.size(); ++i) {
        if (letra_mnemonica(rotulos[i].texto) != letra) continue;
        foco = i < 4 ? focos[i] : 0;
        if (foco == 0) selecionar_tudo();
        return RespostaArquivo::nada();
      }
      if (letra_mnemonica(c.somente_leitura.texto) == letra) {
        caixa_marcada = !caixa_marcada;
        foco = 7;
      }
    } else if (nome == "Down") {
      if (foco == 4) abrir_lista(kListaUnidades);
      if (foco == 3) abrir_lista(kListaTipo);
    }
    return RespostaArquivo::nada();
  }

  if (nome == "Tab") {
    // Focus runs 0 name field, 1 files, 2 folders, 3 type, 4 drives, 5 OK, 6 cancel, 7 check box.
    // Adding 7 modulo 8 steps back by one without going negative, so Shift+Tab from 0 reaches 7.
    foco = static_cast<std::uint8_t>((foco + (shift ? 7 : 1)) % 8);
    if (foco == 0) selecionar_tudo();
    return RespostaArquivo::nada();
  }
  if (nome == "Escape") return RespostaArquivo::cancelar();
  if (nome == "Return" || nome == "Keypad Enter") {
    // Return opens the selected folder or cancels when those controls have the focus. From every
    // other one it accepts the name, as OK does.
    if (foco == 2) {
      if (selecao_pasta) abrir_pasta(*selecao_pasta, padrao);
      return RespostaArquivo::nada();
    }
    if (foco == 6) return RespostaArquivo::cancelar();
    return verificar_escolha(aceitar_nome(padrao));
  }
  switch (foco) {
    case 0:
      campo_nome.tecla(nome, shift, ctrl);
      break;
    case 1: {
      if (arquivos.empty()) break;
      const std::uint64_t ultimo = arquivos.size() - 1;
      const std::uint64_t linhas = linhas_visiveis(c.lista.altura, c.altura_item);
      // With no file selected, Up, Down and the page keys all go to the first file, and only End
      // goes elsewhere. Pages overlap by one row: from row 12 with 5 visible, PageUp gives 8 and
      // PageDown 16.
      const bool tem = selecao_arquivo.has_value();
      const std::uint64_t s = std::min<std::uint64_t>(selecao_arquivo.value_or(0), ultimo);
      std::optional<std::uint64_t> alvo;
      if (nome == "Up")
        alvo = tem && s > 0 ? s - 1 : 0;
      else if (nome == "Down")
        alvo = tem ? std::min(ultimo, s + 1) : 0;
      else if (nome == "Home")
        alvo = 0;
      else if (nome == "End")
        alvo = ultimo;
      else if (nome == "PageUp")
        alvo = tem && s > linhas - 1 ? s - (linhas - 1) : 0;
      else if (nome == "PageDown")
        alvo = tem ? std::min(ultimo, s + linhas - 1) : 0;
      if (alvo) selecionar_arquivo(*alvo, c.lista.altura, c.altura_item);
      break;
    }
    case 2: {
      const std::uint64_t total = lista_pastas().size();
      if (total == 0) break;
      const std::uint64_t ultimo = total - 1;
      const std::uint64_t linhas = linhas_visiveis(c.pastas.altura, c.altura_item_pasta);
      // Unlike in the file list, no selection counts as row 0, so the first Down goes to row 1
      // when there is one.
      const std::uint64_t s = std::min<std::uint64_t>(selecao_pasta.value_or(0), ultimo);
      std::optional<std::uint64_t> alvo;
      if (nome == "Up")
        alvo = s > 0 ? s - 1 : 0;
      else if (nome == "Down")
        alvo = std::min(ultimo, s + 1);
      else if (nome == "Home")
        alvo = 0;
      else if (nome == "End")
        alvo = ultimo;
      else if (nome == "PageUp")
        alvo = s > linhas - 1 ? s - (linhas - 1) : 0;
      else if (nome == "PageDown")
        alvo = std::min(ultimo, s + linhas - 1);
      if (alvo) selecionar_pasta(*alvo, c.pastas.altura, c.altura_item_pasta);
      break;
    }
    case 3:
    case 4:
      if (nome == "F4") {
        // With the list closed, Up and Down change the drive immediately, without a highlight to
        // confirm. In the type box they do nothing.
        abrir_lista(foco == 3 ? kListaTipo : kListaUnidades);
      } else if (foco == 4 && !lista_unidades.empty()) {
        if (nome == "Up")
          selecionar_unidade(unidade_atual > 0 ? unidade_atual - 1 : 0, padrao);
        else if (nome == "Down")
          selecionar_unidade(std::min<std::uint64_t>(lista_unidades.size() - 1, unidade_atual + 1),
                             padrao);
      }
      break;
    case 5:
      if (nome == "Space") return verificar_escolha(aceitar_nome(padrao));
      break;
    case 6:
      if (nome == "Space") return RespostaArquivo::cancelar();
      break;
    case 7:
      if (nome == "Space") caixa_marcada = !caixa_marcada;
      break;
    default:
      break;
  }
  return RespostaArquivo::nada();
}

// Typed text goes into the name field, or in the file list jumps to the next file starting with
// its first character. Other controls ignore it.
void DialogoArquivo::texto(std::string_view digitado) {
  if (aviso) return;
  if (foco == 0) {
    campo_nome.inserir(digitado);
    return;
  }
  if (foco != 1 || arquivos.empty() || digitado.empty()) return;
  std::size_t pos = 0;
  char32_t ch = utf8::proximo(digitado, pos);
  if (ch >= 'A' && ch <= 'Z') ch = ch - 'A' + 'a';
  std::string inicio;
  utf8::anexar(inicio, ch);
  const std::size_t n = arquivos.size();
  // The search starts after the selection and wraps round, so repeating a letter cycles through
  // its files. With 5 files and number 2 selected, the order is 3, 4, 0, 1, 2; the selected file
  // comes last and is kept if it is the sole match.
  const std::size_t de = selecao_arquivo ? (*selecao_arquivo + 1) % n : 0;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = (de + k) % n;
    if (arquivos[i].minusculo.starts_with(inicio)) {
      selecionar_arquivo(i, config.arquivo.lista.altura, config.arquivo.altura_item);
      return;
    }
  }
}

}  // namespace engine::core::dialogos
