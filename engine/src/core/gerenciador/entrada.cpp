// The window manager under the mouse and the keys: frame layout, hit test, the press, move and
// release state machine, and the drag outlines.

#include <algorithm>
#include <string>

#include "core/gerenciador/gerenciador.hpp"
#include "core/gerenciador/interno.hpp"

namespace engine::core::gerenciador {

namespace {

using T = EventoGerenciador::Tipo;

EventoGerenciador evento(T tipo, std::int16_t janela = 0) {
  return EventoGerenciador::de(tipo, janela);
}

// Arrow size the manager gives its bars: an arrow is as long as the bar is thick.
std::int32_t seta(const EntradaJanela& e) {
  return std::int32_t{e.largura_rolagem} - 1;
}

// The bar's start and exclusive end along its axis.
std::int32_t inicio_eixo(const Retangulo& r, bool vertical) {
  return vertical ? r.y0 : r.x0;
}
std::int32_t fim_eixo(const Retangulo& r, bool vertical) {
  return vertical ? r.y1 : r.x1;
}

}  // namespace

// Cuts the window from the outside in: border, title row, then bars and client area. For {0, 0,
// 200, 100} with border 4, title 18 and bars 16, the inside is {4, 4, 196, 96}, the title spans y
// 4 to 22, the vertical bar is {181, 23, 196, 80}, the horizontal one {4, 81, 180, 96} and the
// client {4, 23, 180, 80}. Ends are exclusive.
PartesMoldura EntradaJanela::partes() const {
  const Retangulo& r = retangulo;
  const std::int32_t b = borda;
  const std::int32_t t = altura_titulo;
  const std::int32_t w = largura_rolagem;
  PartesMoldura p;
  p.externo = r;
  p.interno = {w16(r.x0 + b), w16(r.y0 + b), w16(r.x1 - b), w16(r.y1 - b)};
  const auto [ix0, iy0, ix1, iy1] = p.interno;
  std::int16_t ct = iy0;
  if (tem_titulo) {
    const std::int16_t base = w16(iy0 + t);
    p.titulo = Retangulo{ix0, iy0, ix1, base};
    if (caixa_sistema) p.caixa = Retangulo{ix0, iy0, w16(ix0 + t), base};
    if (botao_maximizar) p.maximizar = Retangulo{w16(ix1 - t), iy0, ix1, base};
    // One pixel lies between the minimize and maximize buttons.
    const std::int16_t dir = botao_maximizar ? w16(ix1 - t - 1) : ix1;
    if (botao_minimizar) p.minimizar = Retangulo{w16(dir - t), iy0, dir, base};
    // The extra 1 leaves a separator row under the title, which zona reports as frame.
    ct = w16(iy0 + t + 1);
  }
  if (barras_rolagem) {
    const std::int16_t vx = w16(ix1 - w);
    const std::int16_t hy = w16(iy1 - w);
    // Column vx and row hy stay free as separators, so each bar is one pixel thinner than
    // largura_rolagem, matching the length seta returns.
    p.barra_v = Retangulo{w16(vx + 1), ct, ix1, hy};
    p.barra_h = Retangulo{ix0, w16(hy + 1), vx, iy1};
    p.cliente = {ix0, ct, vx, hy};
  } else {
    p.cliente = {ix0, ct, ix1, iy1};
  }
  return p;
}

// Tests run from the outside in and each relies on the ones before it having failed. Only a point
// outside the window gives no zone.
std::optional<Zona> Gerenciador::zona(const EntradaJanela& e, std::int32_t x, std::int32_t y) {
  using Z = Zona::Tipo;
  const PartesMoldura p = e.partes();
  if (!contem(p.externo, x, y)) return std::nullopt;
  const auto [x0, y0, x1, y1] = p.externo;
  const auto [ix0, iy0, ix1, iy1] = p.interno;
  if (!contem(p.interno, x, y)) {
    // A window of fixed size, or a maximized one, has an inert border.
    if (!e.redimensionavel || e.maximizada) return Zona::de(Z::moldura);
    // Within the corner grip length of an end, a side band also moves the adjacent edge.
    const std::int32_t tb = w16(e.altura_titulo + e.borda);
    const bool fora_v = y < iy0 || y >= iy1;
    const bool fora_h = x < ix0 || x >= ix1;
    Bordas b;
    // With a border of 4 and a title of 18 the grip is 22 long, so a point 10 pixels from the left
    // in the top band sets both cima and esquerda and drags the corner.
    b.esquerda = x < ix0 || (fora_v && x < w16(x0 + tb));
    b.direita = x >= ix1 || (fora_v && x >= w16(x1 - tb));
    b.cima = y < iy0 || (fora_h && y < w16(y0 + tb));
    b.baixo = y >= iy1 || (fora_h && y >= w16(y1 - tb));
    return Zona::da_borda(b);
  }
  if (e.tem_titulo) {
    const std::int16_t base = w16(iy0 + e.altura_titulo);
    if (y < base) {
      if (p.caixa && contem(*p.caixa, x, y)) return Zona::de(Z::caixa_sistema);
      if (p.maximizar && contem(*p.maximizar, x, y)) return Zona::de(Z::maximizar);
      if (p.minimizar && contem(*p.minimizar, x, y)) return Zona::de(Z::minimizar);
      return Zona::de(Z::titulo);
    }
    if (y == base) return Zona::de(Z::moldura);
  }
  if (!e.barras_rolagem) return Zona::de(Z::cliente);
  const std::int16_t vx = w16(ix1 - e.largura_rolagem);
  const std::int16_t hy = w16(iy1 - e.largura_rolagem);
  if (x < vx && y < hy) return Zona::de(Z::cliente);
  // The corner has to be tested before the separators, because its first column and row are vx and
  // hy themselves.
  if (x >= vx && y >= hy) return Zona::de(Z::caixa_tamanho);
  if (x == vx || y == hy) return Zona::de(Z::moldura);
  // Past the tests above, the point lies in exactly one of the bars. Both optionals are filled,
  // since partes sets them whenever barras_rolagem is true.
  if (x > vx) {
    const ParteBarra parte = rolagem::zona_barra(*p.barra_v, false, seta(e), e.pos_v, e.max_v, y);
    return Zona::da_barra(true, parte);
  }
  const ParteBarra parte = rolagem::zona_barra(*p.barra_h, true, seta(e), e.pos_h, e.max_h, x);
  return Zona::da_barra(false, parte);
}

// Handles a press. An open menu takes it first, then a move or resize begun by command, and only
// then the window under the point. Most presses that start something only record it in arrasto;
// mover_mouse updates that record and soltar carries it out.
EventoGerenciador Gerenciador::clique(std::int32_t x, std::int32_t y, bool duplo) {
  if (menu) {
    const auto vista = janela_do_menu();
    return resposta_do_menu(menu_sistema::clique(menu, menu_sistema, vista, x, y, duplo));
  }
  // A move or resize begun by command has no held button to release, so the next press ends it.
  if ((arrasto.modo == ModoArrasto::mover || arrasto.modo == ModoArrasto::redimensionar) &&
      arrasto.por_comando)
    return soltar(x, y);

  const auto alvo = janela_no_ponto(x, y);
  if (!alvo) return evento(T::fora);
  const std::int16_t id = *alvo;
  // A press on a lower window only raises it, and that window's buttons or bars need another
  // press. A modal top window blocks even the raising.
  if (janelas.back().id != id) {
    // The top window decides, minimized or not.
    if (janelas.back().modal) return evento(T::nada);
    trazer_para_frente(id);
    return evento(T::trazida, id);
  }

  const EntradaJanela& e = janelas.back();
  const auto z = zona(e, x, y);
  if (!z) return evento(T::nada);
  Arrasto a;
  a.janela = id;
  switch (z->tipo) {
    case Zona::Tipo::caixa_sistema:
      if (duplo) return evento(T::fechar, id);
      abrir_menu_sistema(id);
      return evento(T::nada);
    case Zona::Tipo::titulo:
      if (duplo && e.botao_maximizar) {
        alternar_maximizar(id);
        return evento(T::geometria, id);
      }
      // A maximized window cannot be dragged, but the double click above can still restore it.
      if (e.maximizada) return evento(T::nada);
      a.modo = ModoArrasto::mover;
      a.inicio_x = x;
      a.inicio_y = y;
      a.contorno = e.retangulo;
      arrasto = a;
      return evento(T::nada);
    case Zona::Tipo::maximizar:
    case Zona::Tipo::minimizar:
      // The buttons act on release, so the press keeps just the window and which button it was.
      a.modo = z->tipo == Zona::Tipo::maximizar ? ModoArrasto::botao_maximizar
                                                : ModoArrasto::botao_minimizar;
      arrasto = a;
      return evento(T::nada);
    case Zona::Tipo::borda:
      a.modo = ModoArrasto::redimensionar;
      a.inicio_x = x;
      a.inicio_y = y;
      // The starting rectangle is kept because each movement recomputes the size from it and the
      // total distance, without piling up earlier steps.
      a.retangulo_inicial = e.retangulo;
      a.contorno = e.retangulo;
      a.bordas = z->bordas;
      arrasto = a;
      return evento(T::nada);
    case Zona::Tipo::barra: {
      const bool v = z->vertical;
      switch (z->parte) {
        case ParteBarra::seta_inicio:
          return EventoGerenciador::de(T::linha_antes, id, v);
        case ParteBarra::seta_fim:
          return EventoGerenciador::de(T::linha_depois, id, v);
        case ParteBarra::pagina_antes:
          return EventoGerenciador::de(T::pagina_antes, id, v);
        case ParteBarra::pagina_depois:
          return EventoGerenciador::de(T::pagina_depois, id, v);
        case ParteBarra::polegar:
          // The thumb is the one part that starts a drag; it leaves the inner switch and goes on
          // below.
          break;
      }
      const PartesMoldura p = e.partes();
      const auto& barra = v ? p.barra_v : p.barra_h;
      if (!barra) return evento(T::nada);
      const std::int32_t pos = v ? e.pos_v : e.pos_h;
      const auto inicio = rolagem::posicao_polegar(*barra, !v, seta(e), pos, v ? e.max_v : e.max_h);
      if (!inicio) return evento(T::nada);
      a.modo = ModoArrasto::polegar;
      a.vertical = v;
      // Distance from the thumb's start to the pointer: a thumb at 50 pressed at 54 gives 4.
      // mover_mouse subtracts it, so the thumb does not jump to the pointer.
      a.pega = static_cast<std::int32_t>(std::int64_t{v ? y : x} - *inicio);
      a.inicio_polegar = *inicio;
      // Starting from the current position means no event is sent until the value really changes.
      a.valor = pos;
      arrasto = a;
      return evento(T::nada);
    }
    case Zona::Tipo::cliente:
      return evento(T::cliente, id);
    case Zona::Tipo::moldura:
    case Zona::Tipo::caixa_tamanho:
      break;
  }
  return evento(T::nada);
}

// Updates the drag record and leaves the window's own rectangle alone until soltar. Held buttons
// and an idle mouse give an empty result.
MovimentoMouse Gerenciador::mover_mouse(std::int32_t x, std::int32_t y) {
  if (menu) return {menu_sistema::mover_mouse(menu, menu_sistema, x, y), std::nullopt};
  if (arrasto.modo == ModoArrasto::nenhum || arrasto.modo == ModoArrasto::botao_maximizar ||
      arrasto.modo == ModoArrasto::botao_minimizar)
    return {};
  const EntradaJanela* e = entrada(arrasto.janela);
  // The dragged window may no longer be in the list.
  if (e == nullptr) return {};

  // The pointer is held to the desktop during a move or resize.
  const Retangulo& area = area_de_trabalho;
  // The far edge is exclusive, hence the -1: a desktop from 0 to 640 holds the pointer within
  // 0..639.
  const std::int32_t px = limitar<std::int32_t>(x, area.x0, std::int32_t{area.x1} - 1);
  const std::int32_t py = limitar<std::int32_t>(y, area.y0, std::int32_t{area.y1} - 1);
  const std::int16_t dx = w16(std::int64_t{px} - arrasto.inicio_x);
  const std::int16_t dy = w16(std::int64_t{py} - arrasto.inicio_y);

  switch (arrasto.modo) {
    case ModoArrasto::mover: {
      const Retangulo& r = e->retangulo;
      // Distances count from the press and the window has not moved yet, so the outline is its
      // rectangle plus the whole offset.
      arrasto.contorno = {w16(r.x0 + dx), w16(r.y0 + dy), w16(r.x1 + dx), w16(r.y1 + dy)};
      return {true, std::nullopt};
    }
    case ModoArrasto::redimensionar: {
      const Retangulo& r = arrasto.retangulo_inicial;
      const Bordas& b = arrasto.bordas;
      const std::int16_t nx0 = b.esquerda ? w16(r.x0 + dx) : r.x0;
      const std::int16_t nx1 = b.direita ? w16(r.x1 + dx) : r.x1;
      const std::int16_t ny0 = b.cima ? w16(r.y0 + dy) : r.y0;
      const std::int16_t ny1 = b.baixo ? w16(r.y1 + dy) : r.y1;
      // The minimum and maximum push the dragged edge; the other stays put.
      const auto medida = [&](std::int16_t n0, std::int16_t n1, std::int16_t atual,
                              std::int16_t desktop, std::int16_t minimo) {
        const std::int16_t m = w16(n1 - n0);
        // The upper limit is the desktop plus both borders, or the present size if that is larger,
        // so grabbing an oversized window does not shrink it. A desktop 640 wide and a border of 4
        // allow 648. If the minimum exceeds this limit, the minimum wins.
        const std::int16_t maior = std::max(atual, w16(desktop + 2 * std::int32_t{e->borda}));
        return m < minimo ? minimo : std::min(m, std::max(maior, minimo));
      };
      const std::int16_t largura = medida(nx0, nx1, w16(e->retangulo.x1 - e->retangulo.x0),
                                          w16(area.x1 - area.x0), tamanho_minimo[0]);
      const std::int16_t altura = medida(ny0, ny1, w16(e->retangulo.y1 - e->retangulo.y0),
                                         w16(area.y1 - area.y0), tamanho_minimo[1]);
      Retangulo c;
      // The edge opposite the dragged one is the anchor. With x from 100 to 300 and a minimum of
      // 80, dragging the left edge to 280 asks for 20, gets 80 and puts x0 at 220.
      if (b.esquerda) {
        c.x1 = nx1;
        c.x0 = w16(nx1 - largura);
      } else {
        c.x0 = r.x0;
        c.x1 = w16(r.x0 + largura);
      }
      if (b.cima) {
        c.y1 = ny1;
        c.y0 = w16(ny1 - altura);
      } else {
        c.y0 = r.y0;
        c.y1 = w16(r.y0 + altura);
      }
      arrasto.contorno = c;
      return {true, std::nullopt};
    }
    case ModoArrasto::polegar: {
      // Without bars the optionals read below would be empty.
      if (!e->barras_rolagem) return {};
      const bool v = arrasto.vertical;
      const PartesMoldura p = e->partes();
      const Retangulo barra = v ? *p.barra_v : *p.barra_h;
      const std::int32_t w = e->largura_rolagem;
      const std::int32_t s = inicio_eixo(barra, v);
      const std::int32_t fim = fim_eixo(barra, v);
      // The thumb's start runs from just after the first arrow to two thicknesses before the end:
      // a bar from 23 to 80 with w = 16 allows 38 to 48. On a bar too short for that, the maximum
      // is raised to the minimum so the range stays valid.
      const std::int16_t menor = w16(s + w - 1);
      const std::int16_t maior = std::max(w16(fim - 2 * w), menor);
      const std::int64_t c = v ? y : x;
      // Uses the raw pointer position, not the one held to the desktop, since the thumb has its
      // own limits.
      const auto f =
          static_cast<std::int32_t>(limitar<std::int64_t>(c - arrasto.pega, menor, maior));
      const std::int32_t valor =
          rolagem::valor_do_polegar(barra, !v, seta(*e), v ? e->max_v : e->max_h, f);
      // Stored before the comparison so that the outline follows the pointer even while the value
      // stays the same.
      arrasto.inicio_polegar = f;
      if (valor == arrasto.valor) return {true, std::nullopt};
      arrasto.valor = valor;
      return {true, EventoGerenciador::de(T::polegar_movido, e->id, v, valor)};
    }
    case ModoArrasto::nenhum:
    case ModoArrasto::botao_maximizar:
    case ModoArrasto::botao_minimizar:
      break;
  }
  return {};
}

EventoGerenciador Gerenciador::soltar(std::int32_t x, std::int32_t y) {
  if (menu) {
    const auto vista = janela_do_menu();
    return resposta_do_menu(menu_sistema::soltar(menu, menu_sistema, vista, x, y));
  }
  // The drag is copied and cleared first, so every way out of the switch leaves the manager idle.
  const Arrasto a = arrasto;
  arrasto = {};
  EntradaJanela* e = procurar(a.janela);
  switch (a.modo) {
    case ModoArrasto::mover:
    case ModoArrasto::redimensionar:
      // A release that changed nothing, or whose window is gone, reports no event.
      if (e == nullptr || a.contorno == e->retangulo) break;
      e->retangulo = a.contorno;
      return evento(a.modo == ModoArrasto::mover ? T::movida : T::geometria, a.janela);
    case ModoArrasto::polegar:
      // Sent even if the value never changed. The window's own pos_v and pos_h are not written
      // here; the value leaves in the event.
      return EventoGerenciador::de(T::polegar_solto, a.janela, a.vertical, a.valor);
    case ModoArrasto::botao_maximizar:
    case ModoArrasto::botao_minimizar: {
      // The window is checked again because it may have changed since the press. Releasing away
      // from the button cancels the action.
      if (e == nullptr || !e->tem_titulo) break;
      const bool max = a.modo == ModoArrasto::botao_maximizar;
      if (!(max ? e->botao_maximizar : e->botao_minimizar)) break;
      const PartesMoldura p = e->partes();
      const auto& botao = max ? p.maximizar : p.minimizar;
      if (!botao || !contem(*botao, x, y)) break;
      if (max)
        return alternar_maximizar(a.janela) ? evento(T::geometria, a.janela) : evento(T::nada);
      return minimizar(a.janela) ? evento(T::minimizada, a.janela) : evento(T::nada);
    }
    case ModoArrasto::nenhum:
      break;
  }
  return evento(T::nada);
}

// No value means the key was not used here. Apart from an open menu, keys count only during a move
// or resize begun by command, not during one held with the mouse.
std::optional<EventoGerenciador> Gerenciador::tecla(std::string_view nome) {
  if (menu) {
    const auto vista = janela_do_menu();
    return resposta_do_menu(menu_sistema::tecla(menu, menu_sistema, vista, nome));
  }
  if ((arrasto.modo != ModoArrasto::mover && arrasto.modo != ModoArrasto::redimensionar) ||
      !arrasto.por_comando)
    return std::nullopt;
  std::string chave(nome);
  for (char& ch : chave)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  if (chave == "escape") {
    // Dropping the record is enough to cancel, since the window still has its old rectangle.
    arrasto = {};
    return evento(T::nada);
  }
  // The point plays no part when a move or resize ends.
  if (chave == "enter" || chave == "return") return soltar(arrasto.inicio_x, arrasto.inicio_y);
  return std::nullopt;
}

void Gerenciador::desenhar(Quadro& quadro, const Fonte* fonte, bool esconder_polegar) const {
  const EntradaJanela* e = arrasto.modo == ModoArrasto::nenhum ? nullptr : entrada(arrasto.janela);
  if (arrasto.modo == ModoArrasto::mover || arrasto.modo == ModoArrasto::redimensionar) {
    const bool grosso = e != nullptr && e->redimensionavel && e->borda >= 3;
    // A thick border is shown as several nested one-pixel rings: a border of 4 draws 3, while a
    // thin or fixed one draws 1.
    const std::int64_t n = grosso ? e->borda - 1 : 1;
    const Retangulo& c = arrasto.contorno;
    for (std::int64_t j = 0; j < n; ++j) {
      const std::int64_t x0 = c.x0 + j, y0 = c.y0 + j;
      // Outlines take the last pixel, so the exclusive end loses 1 before each ring steps inward
      // by j.
      const std::int64_t x1 = c.x1 - 1 - j, y1 = c.y1 - 1 - j;
      // Once both sides have crossed, this ring and every later one draw nothing.
      if (x0 > x1 && y0 > y1) break;
      quadro.contorno_xor({w16(x0), w16(y0), w16(x1), w16(y1)}, cor_contorno_arrasto,
                          fase_contorno);
    }
  }
  if (arrasto.modo == ModoArrasto::polegar && !esconder_polegar && e != nullptr &&
      e->barras_rolagem) {
    const PartesMoldura p = e->partes();
    const std::int32_t t = arrasto.inicio_polegar;
    const std::int32_t w = e->largura_rolagem;
    const std::int16_t vx = w16(p.interno.x1 - w);
    const std::int16_t hy = w16(p.interno.y1 - w);
    // The ring is a square of side w that also covers the separator line beside the bar; t is the
    // thumb's start along the axis.
    const Retangulo anel = arrasto.vertical ? Retangulo{vx, w16(t), p.interno.x1, w16(t + w)}
                                            : Retangulo{w16(t), hy, w16(t + w), p.interno.y1};
    quadro.contorno_xor(anel, cor_contorno_arrasto, fase_contorno);
  }
  // The menu is drawn last so that it lies over the drag outlines.
  if (menu) menu_sistema::desenhar(quadro, menu_sistema, *menu, janela_do_menu(), fonte);
}

}  // namespace engine::core::gerenciador
