/*
 * Draws the spider from tables and pictures that carregar loads beforehand. desenhar rejects a
 * spider out of view, narrows the surface's clip, finds the centre point and then draws either an
 * agony picture or the body with legs and palps on top. The limbs are three-point polylines in
 * table coordinates, which transformar_pontos mirrors, turns and shifts to the centre before
 * linha_dupla draws them. Screen positions are computed in 64 bits and clamped back, so extreme
 * values saturate instead of wrapping.
 */
#include "core/aranha_edicao/aranha_edicao.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/telas/telas.hpp"

namespace engine::core::aranha_edicao {

namespace {

using I64 = std::int64_t;
using rules::desenho::Palpos;
using rules::desenho::Pernas;

std::int16_t para16(I64 v) {
  return static_cast<std::int16_t>(std::clamp<I64>(v, std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
}

std::int32_t para32(I64 v) {
  return static_cast<std::int32_t>(std::clamp<I64>(v, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

// The view's visible cells on the screen, cut by the clip that was on.
Retangulo recorte_da_vista(const std::optional<Retangulo>& antes, const edicao::VistaEdicao& v,
                           I64 x0, I64 y0) {
  // A cell is 16 pixels: from x0 100, 20 columns reach to 420, and a previous clip ending at 400
  // cuts that to 400.
  I64 a = x0;
  I64 b = y0;
  I64 c = x0 + 16 * I64{v.colunas};
  I64 d = y0 + 16 * I64{v.linhas};
  if (antes) {
    a = std::max<I64>(a, antes->x0);
    b = std::max<I64>(b, antes->y0);
    c = std::min<I64>(c, antes->x1);
    d = std::min<I64>(d, antes->y1);
  }
  // An empty cut stays empty once held to 16 bits.
  c = std::max(c, a);
  d = std::max(d, b);
  return {para16(a), para16(b), para16(c), para16(d)};
}

void segmentos(Quadro& q, const std::array<PontoTela, 3>& p, std::uint8_t cor) {
  linha_dupla(q, p[0].x, p[0].y, p[1].x, p[1].y, cor);
  linha_dupla(q, p[1].x, p[1].y, p[2].x, p[2].y, cor);
}

void pernas(Quadro& q, const Pernas& t, std::int32_t d, std::int32_t ciclo, PontoTela centro,
            std::uint8_t cor) {
  // The mask keeps the index in 0 to 7 for negative cycles too.
  const auto s = static_cast<std::size_t>(ciclo & 7);
  for (const bool espelho : {false, true}) {
    // The mirrored side is half of the eight-step cycle apart, step 1 pairing with 5 and 6 with 2,
    // so the two sides do not move in unison.
    const std::size_t passo = espelho ? s ^ 4u : s;
    for (std::size_t l = 0; l < 4; ++l) {
      const std::array<PontoTabela, 3> pontos{
          PontoTabela{t.inicio_x[l], t.inicio_y[l]},
          PontoTabela{t.joelho_x[l][passo], t.joelho_y[l][passo]},
          PontoTabela{t.pe_x[l][passo], t.pe_y[l][passo]}};
      segmentos(q, transformar_pontos(pontos, d, espelho, centro), cor);
    }
  }
}

void palpos(Quadro& q, const Palpos& t, std::int32_t d, std::uint8_t passo, PontoTela centro,
            std::uint8_t cor) {
  const std::size_t k = passo & 3u;
  const std::array<PontoTabela, 3> pontos{PontoTabela{t.inicio[0], t.inicio[1]},
                                          PontoTabela{t.joelho_x[k], t.joelho_y[k]},
                                          PontoTabela{t.ponta_x[k], t.ponta_y[k]}};
  for (const bool espelho : {false, true})
    segmentos(q, transformar_pontos(pontos, d, espelho, centro), cor);
}

}  // namespace

Resultado<AranhaEdicao> AranhaEdicao::carregar(const recursos::Recursos& recursos) {
  auto tabelas = rules::desenho::carregar_tabelas_aranha(recursos);
  if (!tabelas) return falha(std::move(tabelas.error()));
  AranhaEdicao a;
  a.tabelas = *tabelas;
  const auto bitmap = [&](I64 id) -> std::optional<formats::bitmap::Bitmap> {
    // Ids are added in 64 bits and refused past 0xFFFF, where the cast would wrap round to another
    // id.
    if (id > 0xFFFF) return std::nullopt;
    return telas::carregar_bitmap(recursos, static_cast<std::uint16_t>(id));
  };
  for (std::size_t i = 0; i < a.corpos.size(); ++i)
    a.corpos[i] = bitmap(I64{a.tabelas.sprite_corpo} + static_cast<I64>(i));
  for (std::size_t i = 0; i < a.agonias.size(); ++i)
    a.agonias[i] = bitmap(I64{a.tabelas.sprite_agonia} + static_cast<I64>(i));
  return a;
}

void AranhaEdicao::desenhar(const AranhaEdicao& aranha, Quadro& q, const ValoresAranha& v,
                            const edicao::VistaEdicao& vista, std::int32_t x0, std::int32_t y0) {
  if (!v.ligada || vista.area != edicao::AreaMapa::Superficie) return;
  const I64 vx = vista.x;
  const I64 vy = vista.y;
  // The far edges count as visible: with vista.x 10 and 20 columns, SpidX from 160 to 480 passes.
  if (v.SpidX < 16 * vx || v.SpidX > 16 * (vx + vista.colunas)) return;
  if (v.SpidY < 16 * vy || v.SpidY > 16 * (vy + vista.linhas)) return;

  const std::optional<Retangulo> antes = q.recorte;
  // From here to the restore at the end there must be no early return, or the caller would be left
  // with the narrowed clip.
  q.recorte = recorte_da_vista(antes, vista, x0, y0);
  const PontoTela centro{para32(I64{x0} + v.SpidX - 16 * vx), para32(I64{y0} + v.SpidY - 16 * vy)};
  const auto& t = aranha.tabelas;
  if (v.SMode == 5) {
    const auto k = static_cast<std::size_t>(v.Scycle & 3);
    if (aranha.agonias[k])
      q.desenhar_transparente(*aranha.agonias[k], para32(I64{centro.x} + t.agonia_x[k]),
                              para32(I64{centro.y} + t.agonia_y[k]), t.cor_transparente);
  } else {
    const std::int32_t d = v.SpidDir & 7;
    const auto i = static_cast<std::size_t>(d);
    // The body goes first so that the limbs lie over it; without its picture they are still drawn.
    if (aranha.corpos[i])
      q.desenhar_transparente(*aranha.corpos[i], para32(I64{centro.x} + t.corpo_x[i]),
                              para32(I64{centro.y} + t.corpo_y[i]), t.cor_transparente);
    // Odd facings are the diagonals and have tables of their own, because the quarter turns and
    // flips of transformar_pontos cannot turn a straight pose by 45 degrees.
    const bool diagonal = (d & 1) != 0;
    pernas(q, diagonal ? t.pernas_diagonal : t.pernas_reto, d, v.Scycle, centro, t.cor_pernas);
    palpos(q, diagonal ? t.palpos_diagonal : t.palpos_reto, d, v.passo_palpos, centro,
           v.jogador ? t.cor_palpos_jogador : t.cor_palpos);
  }
  q.recorte = antes;
}

std::array<PontoTela, 3> transformar_pontos(const std::array<PontoTabela, 3>& pontos,
                                            std::int32_t direcao, bool espelho, PontoTela centro) {
  const std::int32_t d = direcao & 7;
  std::array<PontoTela, 3> r{};
  for (std::size_t i = 0; i < pontos.size(); ++i) {
    std::int32_t x = pontos[i][0];
    std::int32_t y = pontos[i][1];
    // Mirroring comes before the turn, in the table's own frame: across the vertical axis for the
    // straight tables, across a diagonal for the diagonal ones. So (5, -9) becomes (-5, -9) or (9,
    // -5).
    if (espelho) {
      if ((d & 1) == 0) {
        x = -x;
      } else {
        const std::int32_t ox = x;
        x = -y;
        y = -ox;
      }
    }
    std::int32_t tx = x;
    std::int32_t ty = y;
    // Facings 0 and 1 use the table as it stands; 2 and 6 are quarter turns, 4 and 5 half turns, 3
    // and 7 flips of one axis. For 3, (5, -9) gives (5, 9) and its mirrored partner (9, 5), the
    // same pair a quarter turn from 1 would give but with the sides swapped.
    switch (d) {
      case 2:
        tx = -y;
        ty = x;
        break;
      case 3:
        ty = -y;
        break;
      case 4:
      case 5:
        tx = -x;
        ty = -y;
        break;
      case 6:
        tx = y;
        ty = -x;
        break;
      case 7:
        tx = -x;
        break;
      default:
        break;
    }
    r[i] = {para32(I64{centro.x} + tx), para32(I64{centro.y} + ty)};
  }
  return r;
}

}  // namespace engine::core::aranha_edicao
