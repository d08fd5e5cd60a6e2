// The yard box: its frame, the mode's backdrop and content, the footer, the cursor, the boy's
// balloon and the message line.

#include <algorithm>
#include <limits>
#include <string>

#include "core/baloes.hpp"
#include "core/quintal_mapa/quintal_mapa.hpp"

namespace engine::core::quintal_mapa {

namespace {

using I64 = std::int64_t;

// Patch indexes stay below this bound before they reach YMapPop, however large a grid the
// configuration describes.
constexpr std::size_t PATCHES_COM_DADOS = 192;

// Keeps the low 16 bits, so 40000 becomes -25536. The frame and message boxes wrap this way, as
// area_cliente does; saturado clamps instead, and the two are not interchangeable.
std::int16_t s16(I64 v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

// Clamps where s16 wraps: a 64-bit position far outside the surface stays far outside instead of
// coming back into view.
std::int32_t s32(I64 v) {
  return static_cast<std::int32_t>(std::clamp<I64>(v, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

// A rectangle of 64-bit edges held to the 16-bit range: the part that can reach a surface.
Retangulo saturado(I64 x0, I64 y0, I64 x1, I64 y1) {
  const auto s = [](I64 v) {
    return static_cast<std::int16_t>(std::clamp<I64>(v, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
  };
  return {s(x0), s(y0), s(x1), s(y1)};
}

// Frame f of the actor at (x, y) with its offset; a frame outside 0..ultimo_quadro has no
// picture of its own.
void ator(const QuintalMapa& q, Quadro& quadro, const SpriteQuadros& s, std::int16_t quadro_n,
          I64 x, I64 y) {
  // The test also has to come before the sum below, because a negative frame added to base would
  // name some other picture.
  if (quadro_n < 0 || quadro_n > s.ultimo_quadro) return;
  const auto [dx, dy] = QuintalMapa::deslocamento_sprite(s, quadro_n);
  q.desenhar_sprite(quadro, static_cast<std::uint16_t>(s.base + quadro_n), x + dx, y + dy);
}

// Draws one figure per swarming queen, limited by the queens in storage and by 16. With SwarmCnt
// 40 and QueenStorage 20 it draws 16; with QueenStorage 5 it draws 5; a zero or negative count
// draws nothing.
void enxame(const QuintalMapa& q, Quadro& quadro, const Estado& e,
            const rules::estado::BlocoColonia& c, std::uint16_t figura) {
  const I64 n = std::min<I64>(c.SwarmCnt, c.QueenStorage);
  if (n <= 0) return;
  const auto k = static_cast<std::size_t>(std::min<I64>(n, 16));
  for (std::size_t i = 0; i < k; ++i) {
    // The offsets are read as signed bytes around a centre that both colonies share, so a stored
    // 250 means 6 pixels to the left or up.
    q.desenhar_sprite(quadro, figura, I64{e.SwarmCentX} + static_cast<std::int8_t>(c.SwarmX[i]),
                      I64{e.SwarmCentY} + static_cast<std::int8_t>(c.SwarmY[i]));
  }
}

// Scatters the drops with a small xorshift generator seeded from GameTime. The state is read and
// not changed, so drawing the same tick again gives the same rain.
void chuva(const QuintalMapa& q, Quadro& quadro, const Estado& e) {
  const Chuva& c = q.config.sprites.chuva;
  if (e.RainOn == 0 || c.gotas == 0) return;
  // The drops stand still within one tick and jump when GameTime changes.
  std::uint32_t w = e.GameTime * 0x9E3779B1u;
  // Xorshift never leaves zero, and GameTime 0 gives a zero product. Without this bit all the
  // drops of that tick would land on one spot.
  w |= 1u;
  // A range below 2 becomes 1, which keeps the remainder below from dividing by zero and gives
  // each drop offset 0 on that axis.
  const std::uint32_t largura = c.x_faixa >= 2 ? static_cast<std::uint32_t>(c.x_faixa) : 1u;
  const std::uint32_t altura = c.y_faixa >= 2 ? static_cast<std::uint32_t>(c.y_faixa) : 1u;
  for (std::uint32_t i = 0; i < c.gotas; ++i) {
    w ^= w << 13;
    w ^= w >> 17;
    w ^= w << 5;
    // The column comes from the whole word and the row from its upper 16 bits, so a row offset
    // cannot exceed 65535. Only the column has a configured starting point; rows count from the
    // map origin.
    q.desenhar_sprite(quadro, c.id, I64{c.x_min} + w % largura, (w >> 16) % altura);
  }
}

// The order of the calls is the depth order: what is drawn later covers what came before, from the
// cat at the back to the rain in front of the balloon.
void bichos(const QuintalMapa& q, Quadro& quadro, const Estado& e, const ModoQuintal& modo,
            const formats::fonte::Fonte* fonte) {
  const Sprites& s = q.config.sprites;
  const auto& a = e.animais;
  const auto& m = e.menino;
  if (a.CatOn != 0) ator(q, quadro, s.gato, a.CatFrame, a.CatX, a.CatY);
  // The dog and the sign exclude each other: ForSaleState 0 shows the dog here, and another value
  // shows the sign further down.
  if (e.ForSaleState == 0) ator(q, quadro, s.cachorro, a.DogFrame, a.DogX, a.DogY);
  // A mode with mostra_menino_dentro draws the boy even when BoyHere is 0; the other modes need
  // him present. A negative frame hides him in both cases.
  if (m.BoyFrame >= 0 && (modo.mostra_menino_dentro || m.BoyHere != 0))
    ator(q, quadro, s.menino, m.BoyFrame, m.BoyX, m.BoyY);

  const Cortador& c = s.cortador;
  // With BoyHere 3 or 4 the mower follows the boy: frames 103 to 105 use picture base + 1 and
  // frames 109 to 111 use base + 2, each with its own offset from his position. His other frames,
  // such as 107, show no mower at all. With other BoyHere values the mower stands at its fixed
  // place.
  if (m.BoyHere == 3 || m.BoyHere == 4) {
    if (m.BoyFrame >= 103 && m.BoyFrame <= 105) {
      q.desenhar_sprite(quadro, static_cast<std::uint16_t>(c.base + 1), I64{m.BoyX} + c.direita[0],
                        I64{m.BoyY} + c.direita[1]);
    } else if (m.BoyFrame >= 109 && m.BoyFrame <= 111) {
      q.desenhar_sprite(quadro, static_cast<std::uint16_t>(c.base + 2), I64{m.BoyX} + c.esquerda[0],
                        I64{m.BoyY} + c.esquerda[1]);
    }
  } else {
    q.desenhar_sprite(quadro, c.base, c.parado[0], c.parado[1]);
  }

  // Swarms need both the optional picture numbers in the configuration and MapMode 0.
  if (s.enxame && e.vista_mapa.MapMode == 0) {
    enxame(q, quadro, e, e.colonia_preta, s.enxame->preta);
    enxame(q, quadro, e, e.colonia_vermelha, s.enxame->vermelha);
  }
  if (a.BirdOn != 0) ator(q, quadro, s.passaro, a.BirdFrame, a.BirdX, a.BirdY);
  if (e.ForSaleState != 0) q.desenhar_sprite(quadro, s.placa.id, s.placa.x, s.placa.y);
  // The balloon sets its own clip and puts the old one back, so the rain after it is still cut to
  // the client area.
  q.desenhar_balao_menino(quadro, e, fonte);
  chuva(q, quadro, e);
}

// f(k, column, row) for the patches that have data, in column order; the walk ends at the first
// patch past the state's 192, so a grid of any size costs at most 192 patches.
template <class F>
void patches_com_dados(const GeometriaPatch& g, F&& f) {
  for (I64 i = 0; i < g.colunas; ++i) {
    for (I64 j = 0; j < g.linhas; ++j) {
      // Patches are numbered down each column, the order in which YMapPop is indexed: with 12
      // rows, column 2, row 3 is 2 * 12 + 3 = 27. Numbering along the rows would show populations
      // on the wrong patches.
      const I64 k = i * g.linhas + j;
      if (k >= static_cast<I64>(PATCHES_COM_DADOS)) return;
      f(static_cast<std::size_t>(k), i, j);
    }
  }
}

// Shows presence, not size: a population of 1 colours a patch as strongly as 200, and a patch held
// by both colonies gets the colour ambas.
void colonias(const QuintalMapa& q, Quadro& quadro, const Estado& e) {
  const CoresColonia& cores = q.config.cores_colonia;
  patches_com_dados(q.config.patch, [&](std::size_t k, I64 i, I64 j) {
    const bool b = e.colonia_preta.YMapPop[k] != 0;
    const bool r = e.colonia_vermelha.YMapPop[k] != 0;
    if (!b && !r) return;
    const std::uint8_t cor = b && r ? cores.ambas : b ? cores.preta : cores.vermelha;
    const QuatroPontos p = q.no_patch(q.config.poligono_colonia, i, j);
    preencher_poligono(quadro, p, cor);
    // The fill leaves out its right and bottom edges, while the outline includes its end points.
    // Drawing both in one colour closes the shape.
    contorno_poligono(quadro, p, cor);
  });
}

// Draws two bars on each patch, one per colony, standing on a common base line measured from the
// patch corner.
void barras(const QuintalMapa& q, Quadro& quadro, const Estado& e) {
  const Barras& b = q.config.barras;
  patches_com_dados(q.config.patch, [&](std::size_t k, I64 i, I64 j) {
    const PontoPoligono c = q.canto_do_patch(i, j);
    const I64 base = c.y + b.base_y;
    const auto barra = [&](std::uint8_t populacao, I64 x, std::uint8_t cor) {
      // A quarter of the population, rounded up, so that a small colony still shows: 1 and 4 give
      // 1 pixel, 5 gives 2, 255 gives 64, and 0 gives no bar.
      const I64 h = (I64{populacao} + 3) / 4;
      // The bar grows upwards from base. Its edges are clamped because a wrapped edge could bring
      // the bar of a distant patch back into view.
      if (h > 0) quadro.preencher(saturado(x, base - h, x + b.largura, base), cor, cor);
    };
    barra(e.colonia_preta.YMapPop[k], c.x + b.x_preta, b.cor_preta);
    barra(e.colonia_vermelha.YMapPop[k], c.x + b.x_vermelha, b.cor_vermelha);
  });
}

}  // namespace

// Adds two optional table entries for the frame. A frame missing from either table counts as (0,
// 0) there, so a sprite without entries is drawn unshifted.
Par16 QuintalMapa::deslocamento_sprite(const SpriteQuadros& sprite, std::int16_t quadro) {
  const std::string chave = std::to_string(quadro);
  Par16 a{};
  Par16 c{};
  if (const auto i = sprite.deslocamentos.find(chave); i != sprite.deslocamentos.end())
    a = i->second;
  if (const auto i = sprite.ajuste_medido.find(chave); i != sprite.ajuste_medido.end())
    c = i->second;
  return {s16(I64{a[0]} + c[0]), s16(I64{a[1]} + c[1])};
}

// A picture that montar could not load is absent from imagens, and drawing it does nothing.
// Callers can therefore ask for a number without testing it first.
void QuintalMapa::desenhar_sprite(Quadro& quadro, std::uint16_t n, std::int64_t x,
                                  std::int64_t y) const {
  const auto i = imagens.find(n);
  if (i == imagens.end() || i->second.largura == 0 || i->second.altura == 0) return;
  const PontoPoligono m = origem_mapa();
  quadro.desenhar_transparente(i->second, s32(m.x + x), s32(m.y + y), config.transparente);
}

// Paints from back to front: frame, backdrop, content, footer, cursor. The clamped mode picks both
// the ModoQuintal and the cursor style.
void QuintalMapa::desenhar(Quadro& quadro, const Estado& estado,
                           const formats::fonte::Fonte* fonte_balao) const {
  const auto& c = config;
  const I64 ex = c.externo[0];
  const I64 ey = c.externo[1];
  const I64 ew = c.externo[2];
  const I64 eh = c.externo[3];
  const I64 t = c.altura_titulo;
  const auto caixa = [](I64 x0, I64 y0, I64 x1, I64 y1) {
    return Retangulo{s16(x0), s16(y0), s16(x1), s16(y1)};
  };
  quadro.preencher(caixa(ex, ey, ex + ew, ey + eh), c.cor_fundo, c.cor_fundo);
  // The outline is given the last pixel itself, while the fills take an exclusive far edge; hence
  // the extra minus 1 here.
  quadro.contorno(caixa(ex, ey, ex + ew - 1, ey + eh - 1), c.cor_linha);
  quadro.preencher(caixa(ex + 1, ey + 1, ex + ew - 1, ey + t + 1), c.cor_titulo, c.cor_titulo);
  quadro.preencher(caixa(ex + 1, ey + 1, ex + t + 1, ey + t + 1), c.cor_botao, c.cor_botao);
  // Worked from the box corner with a title height of 18: the button covers columns 1 to 18, this
  // divider is column 19, the title covers rows 1 to 18, the line below it is row 19, and the
  // client area starts at row 20. A change to one of these edges must be matched in area_cliente
  // and origem_mapa.
  quadro.preencher(caixa(ex + t + 1, ey + 1, ex + t + 2, ey + t + 1), c.cor_linha, c.cor_linha);
  quadro.preencher(caixa(ex + 1, ey + t + 1, ex + ew - 1, ey + t + 2), c.cor_linha, c.cor_linha);

  const Retangulo cliente = area_cliente();
  // The clip is set after the frame, which lies outside the client area and would otherwise be cut
  // away.
  quadro.recorte = cliente;
  const std::size_t m = modo(estado);
  // The mode is at most 3, but montar accepts a configuration that has not passed verificar, so
  // the list sizes are tested here and at the cursor.
  if (m < c.modos.size()) {
    const ModoQuintal& modo_atual = c.modos[m];
    for (const BitmapPosto& b : modo_atual.bitmaps) {
      // Backdrop and footer positions count from the client corner, whereas sprites and patches
      // count from the map origin.
      if (const auto i = imagens.find(b.id); i != imagens.end())
        quadro.desenhar(i->second, s32(I64{cliente.x0} + b.x), s32(I64{cliente.y0} + b.y));
    }
    switch (modo_atual.conteudo) {
      case Conteudo::bichos:
        bichos(*this, quadro, estado, modo_atual, fonte_balao);
        break;
      case Conteudo::colonias:
        colonias(*this, quadro, estado);
        break;
      case Conteudo::barras:
        barras(*this, quadro, estado);
        break;
    }
  }
  if (const auto i = imagens.find(c.rodape.id); i != imagens.end())
    quadro.desenhar(i->second, s32(I64{cliente.x0} + c.rodape.x),
                    s32(I64{cliente.y0} + c.rodape.y));

  if (m < c.cursor.size()) {
    const EstiloCursor& estilo = c.cursor[m];
    // The horizontal adjustment applies to modes 0 and 1; in modes 2 and 3 the cursor sits on the
    // patch unshifted.
    const I64 dx = estado.vista_mapa.YardMode < 2 ? c.ajuste_cursor_modos_0_1 : 0;
    const QuatroPontos p =
        no_patch(c.poligono_cursor, estado.CurYardPnt.x, estado.CurYardPnt.y, dx);
    if (estilo.preenchimento) preencher_poligono(quadro, p, *estilo.preenchimento);
    if (estilo.contorno) contorno_poligono(quadro, p, *estilo.contorno);
  }
  // Leaves the surface with no clip at all; a clip the caller had set before the call is not
  // restored.
  quadro.recorte.reset();
}

// Modes 2 and 3 have no balloon. Mode 0 also needs BoyHere to be non-zero, while mode 1 shows the
// sentence without it. The returned pointer refers to an element of textos_balao and lasts only as
// long as that list is unchanged.
const Bytes* QuintalMapa::frase_do_menino(const Estado& estado,
                                          const formats::fonte::Fonte* fonte) const {
  const std::int16_t modo_quintal = estado.vista_mapa.YardMode;
  const auto& m = estado.menino;
  if (modo_quintal > 1 || (modo_quintal == 0 && m.BoyHere == 0) || m.BoyFrame < 0 ||
      m.BoyMessOn == 0 || m.BoyMsgOffset < 0 || fonte == nullptr)
    return nullptr;
  const auto i = static_cast<std::size_t>(m.BoyMsgOffset);
  return i < textos_balao.size() ? &textos_balao[i] : nullptr;
}

void QuintalMapa::desenhar_balao_menino(Quadro& quadro, const Estado& estado,
                                        const formats::fonte::Fonte* fonte) const {
  const Bytes* frase = frase_do_menino(estado, fonte);
  // A sentence is returned only when the font is present, so this test also covers the dereference
  // of fonte below.
  if (frase == nullptr) return;
  const PontoPoligono mapa = origem_mapa();
  const auto& m = estado.menino;
  // Only the horizontal part of the frame's offset is used; the balloon's height follows BoyY
  // alone.
  const I64 dx = deslocamento_sprite(config.sprites.menino, m.BoyFrame)[0];
  const I64 x = mapa.x + m.BoyX + dx + config.balao_menino.dx;
  // This is the balloon's bottom edge. The measured height is subtracted when drawing, so longer
  // text grows upwards: base 100 and height 30 put the top at 70.
  const I64 y_base = mapa.y + m.BoyY + config.balao_menino.dy;
  const baloes::TextoBalao balao = baloes::medir_texto(*frase, *fonte);
  const auto& b = config.balao_menino;
  const auto antes = quadro.recorte;
  quadro.recorte = area_cliente();
  baloes::desenhar(quadro, balao, *fonte, b.pecas, b.cor_tinta, b.cor_fundo, s32(x),
                   s32(y_base - balao.altura_total));
  quadro.recorte = antes;
}

void QuintalMapa::desenhar_mensagem(Quadro& quadro, const interface::Interface& interface,
                                    std::optional<formats::Span> texto) const {
  if (!caixa_mensagem || !config.mensagem) return;
  const I64 ex = config.externo[0];
  const I64 ey = config.externo[1];
  // The stored box counts from the yard box's corner, so adding externo places it on the surface.
  const Retangulo& r = *caixa_mensagem;
  const Retangulo caixa{s16(r.x0 + ex), s16(r.y0 + ey), s16(r.x1 + ex), s16(r.y1 + ey)};
  // Ink 0 on paper 15 serves when the colour number lies past the interface's table.
  std::uint8_t tinta = 0;
  std::uint8_t papel = 15;
  if (cor_mensagem < interface.cores.size()) {
    tinta = interface.cores[cor_mensagem].tinta;
    papel = interface.cores[cor_mensagem].fundo;
  }
  // The paper is painted before the text and font are checked, so an old message is wiped even
  // when nothing new can be written.
  quadro.preencher(caixa, papel, papel);
  const std::uint64_t f = config.mensagem->fonte;
  if (!texto || f >= interface.fontes.size()) return;
  const auto& fonte = interface.fontes[f];
  if (!fonte) return;
  const auto antes = quadro.recorte;
  // Clipping to the box keeps a long message from spilling over its surroundings.
  quadro.recorte = caixa;
  quadro.escrever(caixa, *fonte, *texto, 0, tinta, papel);
  quadro.recorte = antes;
}

}  // namespace engine::core::quintal_mapa
