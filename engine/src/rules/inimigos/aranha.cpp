/*
 * Advances the yard spider by one tick. passo_aranha is the entry: it hands over to the player's
 * steering when MeMode is 1 and no chase or meal is running, and otherwise lets an absent spider
 * arrive or runs the behaviour named by SMode. Positions are kept in sixteenths of a cell and
 * shifted down to cells for grid and list lookups. A search leaves its result in Starg, the chase
 * follows it and the meal consumes it, with StargLife revealing a slot that has changed since. The
 * random draws share the generator in Estado, so their number and order affect later results.
 */
#include "rules/inimigos/aranha.hpp"

#include <cstddef>
#include <cstdlib>
#include <optional>

#include "rules/amarela/celulas.hpp"
#include "rules/amarela/morte.hpp"
#include "rules/comida.hpp"
#include "rules/comum/regras.hpp"

namespace engine::rules::inimigos {

namespace {

using estado::Estado;
using estado::mod_piso;
using estado::soma16;
using estado::soma32;

// Scycle and Scycle2 both wrap here. 1024 is a multiple of 4, so the every-fourth-tick test on
// Scycle2 keeps its rhythm across the wrap.
constexpr std::int32_t CICLO = 1024;
constexpr std::int16_t POSE_PARADA = 2;
constexpr std::int32_t COLUNAS = 128;
constexpr std::int32_t LINHAS = 64;
// Both limits are inclusive: 128 × 16 − 1 = 2047 and 64 × 16 − 1 = 1023.
constexpr std::int32_t LIMITE_X = 2047;  // the yard in sixteenths of a cell
constexpr std::int32_t LIMITE_Y = 1023;
constexpr std::int32_t CELULAS_QUINTAL = COLUNAS * LINHAS;
constexpr std::int32_t ESCALA_SENO = 32767;
constexpr std::uint8_t BITS_ALTOS = 0xF0;
constexpr std::uint8_t BIT_VERMELHA = 0x80;

std::size_t indice(std::int32_t d) {
  return static_cast<std::size_t>(estado::direcao(d));
}

bool auto_track(const Estado& e) {
  return e.OptionStates[0] != 0;
}
bool silly(const Estado& e) {
  return e.OptionStates[5] == 1;
}

// The shift rounds down, also below zero: 520 is cell 32, and −1 is cell −1 rather than 0, so a
// spider just off the edge does not read as being in the first cell.
std::int32_t celula_x(const Estado& e) {
  return e.aranha.SpidX >> 4;
}
std::int32_t celula_y(const Estado& e) {
  return e.aranha.SpidY >> 4;
}

// The yard slots the spider may read: the list's count bounded to its length.
std::size_t escaneadas(const Estado& e) {
  return estado::em_uso(e.ListA.size(), e.ListIndexA);
}

// The yard slot Starg names, when it names one of the scanned slots.
std::optional<std::size_t> slot_da_presa(const Estado& e) {
  const std::int32_t k = e.aranha.Starg;
  if (k < 0 || static_cast<std::size_t>(k) >= escaneadas(e)) return std::nullopt;
  return static_cast<std::size_t>(k);
}

// Compares only the high four bits, so changes in the low four do not lose the prey: 0x23 and 0x2A
// match, 0x23 and 0xA3 do not.
bool mesma_formiga(std::uint8_t t, std::int16_t vida) {
  return (t & BITS_ALTOS) == (static_cast<std::uint8_t>(vida) & BITS_ALTOS);
}

// Steps the generator whatever the answer, so adding, dropping or reordering a call changes the
// draws that follow.
bool chance(Estado& e, std::uint16_t n) {
  return e.SRand1(n) == 0;
}

std::int64_t quadrado(std::int64_t v) {
  return v * v;
}

// The direction of the signs of (dx, dy); (0, 0) reads as north.
std::int32_t direcao_dos_sinais(std::int64_t dx, std::int64_t dy) {
  // Only the signs matter, and y grows downwards: (5, −2) gives signs 1 and −1, hence direction 1,
  // and a target 20 cells right and 1 down is already diagonal 3.
  const int sx = (dx > 0) - (dx < 0);
  const int sy = (dy > 0) - (dy < 0);
  if (sx == 0) return sy > 0 ? 4 : 0;
  if (sx > 0) return sy < 0 ? 1 : (sy == 0 ? 2 : 3);
  return sy > 0 ? 5 : (sy == 0 ? 6 : 7);
}

// The table decides the new facing from the current and the wanted one, so the result need not be
// para. Callers store it in SpidDir and move along that.
std::int16_t virar(const TabelasInimigos& t, std::int32_t de, std::int32_t para) {
  return static_cast<std::int16_t>(t.turn_tab[indice(de)][indice(para)]);
}

// Moves the spider `vezes` steps of facing h; positions wrap as 16-bit words.
void mover(Estado& e, const TabelasInimigos& t, std::int32_t h, std::int32_t vezes) {
  // A negative vezes walks backwards while the facing stays as it is.
  auto& a = e.aranha;
  a.SpidX = soma16(a.SpidX, t.passo_aranha_x[indice(h)] * vezes);
  a.SpidY = soma16(a.SpidY, t.passo_aranha_y[indice(h)] * vezes);
}

void avancar_ciclo(Estado& e, std::int32_t passo) {
  // The floor modulo keeps the counter in 0..1023 when the legs run backwards: 0 with passo −1
  // becomes 1023.
  e.aranha.Scycle =
      static_cast<std::int16_t>(mod_piso(std::int64_t{e.aranha.Scycle} + passo, CICLO));
}

// Running moves aranha_corrida steps and advances the legs twice as fast when that is not 1.
void correr(Estado& e, const TabelasInimigos& t, std::int32_t h, std::int32_t sentido) {
  const std::int32_t corrida = t.regras.aranha_corrida;
  // sentido carries the sign into both position and legs: with aranha_corrida 3 and sentido −1 the
  // spider moves −3 steps and the leg counter goes back 2.
  mover(e, t, h, corrida * sentido);
  avancar_ciclo(e, corrida != 1 ? 2 * sentido : sentido);
}

void anunciar_se_seguindo(Estado& e) {
  if (auto_track(e)) amarela::anunciar_posicao(e);
}

void soltar_presa_escolhida(Estado& e) {
  // Only mode 6 is dropped; modes 7 and 8 outlast the end of a chase or meal.
  if (e.amarela.MeSMode == 6) e.amarela.MeSMode = 0;
}

// A prey was found (Starg holds it): the chase begins and the tick ends.
void presa_achada(Estado& e) {
  auto& a = e.aranha;
  a.SMode = static_cast<std::int16_t>(ModoAranha::perseguindo);
  // StargLife keeps the type byte seen at the moment of choice. The chase and the meal compare it
  // with the slot later to notice an ant that died or a slot that was reused. When Starg names no
  // scanned slot, 255 is stored instead.
  const auto k = slot_da_presa(e);
  a.StargLife = k ? static_cast<std::int16_t>(e.ListA[*k].T) : std::int16_t{255};
}

// Runs the prey search; true when a prey was found and the tick ends.
bool procurar_e_perseguir(Estado& e, const TabelasInimigos& t) {
  // Starg is overwritten even when nothing is found, so a failed search also drops the previous
  // target.
  e.aranha.Starg = static_cast<std::int16_t>(procurar_presa_aranha(e, t));
  if (e.aranha.Starg == SEM_PRESA) return false;
  presa_achada(e);
  return true;
}

// The chased prey is gone: the spider stands, and the player's spider stays where it is.
void presa_sumiu(Estado& e, std::int32_t sx, std::int32_t sy) {
  auto& a = e.aranha;
  a.SMode = static_cast<std::int16_t>(ModoAranha::parada);
  a.Starg = SEM_PRESA;
  if (e.amarela.MeMode != 1) return;
  // Goal and player position become the same cell, which makes the distance in aranha_do_jogador
  // 0. Without this the steered spider would set off again towards its old goal.
  a.SuserX = static_cast<std::int16_t>(sx);
  a.SuserY = static_cast<std::int16_t>(sy);
  e.amarela.MeLocX = static_cast<std::int16_t>(sx);
  e.amarela.MeLocY = static_cast<std::int16_t>(sy);
  soltar_presa_escolhida(e);
  anunciar_se_seguindo(e);
}

// The chase; false when the tick ends here.
bool perseguir(Estado& e, const TabelasInimigos& t, const amarela::TabelasAmarela& ta,
               std::int32_t sx, std::int32_t sy, std::int32_t sentido) {
  // A negative Starg stands for the player's ant, followed through its current position and given
  // up once MePlane exceeds 1. Other values are yard slots, checked again on each call because the
  // ant may have died since the last tick. A false result makes passo_aranha skip the bounds
  // check.
  auto& a = e.aranha;
  std::int32_t tx = 0;
  std::int32_t ty = 0;
  if (a.Starg < 0) {
    if (e.amarela.MePlane > 1) {
      a.SMode = static_cast<std::int16_t>(ModoAranha::parada);
      a.Starg = SEM_PRESA;
      return false;
    }
    tx = e.amarela.MeLocX;
    ty = e.amarela.MeLocY;
  } else {
    const auto k = slot_da_presa(e);
    if (!k || !mesma_formiga(e.ListA[*k].T, a.StargLife)) {
      presa_sumiu(e, sx, sy);
      return false;
    }
    tx = e.ListA[*k].X;
    ty = e.ListA[*k].Y;
  }
  // Distance is the sum over both axes in cells: a prey 3 across and 2 down is 5 away. Being far
  // off does not end the chase of a steered spider.
  const std::int64_t distancia = std::abs(std::int64_t{tx} - sx) + std::abs(std::int64_t{ty} - sy);
  if (distancia > t.regras.aranha_desiste && e.amarela.MeMode != 1) {
    a.SMode = static_cast<std::int16_t>(ModoAranha::parada);
    a.Starg = SEM_PRESA;
    return false;
  }
  // Reaches the same cell or a side neighbour; a diagonal neighbour is at distance 2 and is still
  // chased.
  if (distancia <= 1) {
    a.SMode = static_cast<std::int16_t>(ModoAranha::comendo);
    // Clears the low four bits and sets them to 8, the middle of the cell: 523 becomes 512 + 8 =
    // 520. The cell itself does not change, so sx and sy stay valid for the meal.
    a.SpidX = static_cast<std::int16_t>((a.SpidX & ~15) | 8);
    a.SpidY = static_cast<std::int16_t>((a.SpidY & ~15) | 8);
    comer_aranha(e, t, ta, sx, sy);
    return true;
  }
  const std::int32_t g = direcao_dos_sinais(std::int64_t{tx} - sx, std::int64_t{ty} - sy);
  a.SpidDir = virar(t, a.SpidDir, g);
  e.empurrar_som(t.sons.aranha_corre);
  correr(e, t, a.SpidDir, sentido);
  // With MeMode 1 the player's position is the spider's cell, so it has to be copied after the
  // move.
  if (e.amarela.MeMode == 1) {
    e.amarela.MeLocX = static_cast<std::int16_t>(celula_x(e));
    e.amarela.MeLocY = static_cast<std::int16_t>(celula_y(e));
    anunciar_se_seguindo(e);
  }
  return true;
}

void chegada(Estado& e, const TabelasInimigos& t) {
  // Tested before the roll, so game type 0 spends no draw here.
  if (e.CurGameType == 0) return;
  if (!chance(e, t.regras.aranha_chance_aparecer)) return;
  chegar_aranha(e);
}

// Killed by the crowd around it; the tick ends here.
void morrer_cercada(Estado& e, const TabelasInimigos& t, const amarela::TabelasAmarela& ta) {
  auto& a = e.aranha;
  const auto& r = t.regras;
  a.SMode = static_cast<std::int16_t>(ModoAranha::agonia);
  a.DeathCnt = r.aranha_agonia;
  a.Scycle = 0;
  // A steered spider ends as the player's death and returns here, without the message or the
  // revenge count that follow for a spider acting on its own.
  if (e.amarela.MeMode == 1) {
    e.amarela.MeMode = 0;
    amarela::matar_amarela(e, ta, static_cast<std::int32_t>(amarela::CausaMorte::cercada));
    return;
  }
  e.empurrar_evento(estado::Evento::mensagem(r.mensagem_aranha_morta));
  // The count is capped first and then picks the mode. With thresholds of, say, 3 and 5, a count
  // of 4 gives mode 7, the wide prey search, and 5 gives mode 8, the laser.
  if (a.SpidRevenge < r.aranha_vinganca_maxima) a.SpidRevenge = soma16(a.SpidRevenge, 1);
  if (a.SpidRevenge >= r.aranha_vinganca_faro)
    e.amarela.MeSMode = a.SpidRevenge >= r.aranha_vinganca_laser ? 8 : 7;
}

void fugir(Estado& e, const TabelasInimigos& t, std::int32_t sentido) {
  auto& a = e.aranha;
  const std::int32_t f = a.SpidDir;
  // A random wanted direction is drawn on each fleeing tick, so the path is erratic and takes no
  // account of where the crowd stands.
  a.SpidDir = virar(t, f, e.SRand1(8));
  correr(e, t, a.SpidDir, sentido);
  if (chance(e, t.regras.aranha_chance_parar)) {
    a.SMode = static_cast<std::int16_t>(ModoAranha::parada);
    a.Scycle = POSE_PARADA;
  }
}

// The death throes; false when the spider is gone.
bool agonizar(Estado& e, const TabelasInimigos& t, std::int32_t sx, std::int32_t sy) {
  auto& a = e.aranha;
  a.DeathCnt = estado::sub16(a.DeathCnt, 1);
  if (a.DeathCnt == 0) {
    a.SpidOn = 0;
    a.SMode = static_cast<std::int16_t>(ModoAranha::parada);
    for (int i = 0; i < 3; ++i) e.depositar_comida(sx, sy);
    return false;
  }
  // Comparing the count with a fresh draw makes the twitching fade: at 500 about half the ticks
  // change the pose, near 0 hardly one does.
  const std::int32_t r = e.SRand1(1000);
  if (a.DeathCnt > r) {
    // While the count is above aranha_agonia_lenta the pose is SRand1(3) + 1, so 1..3; after that
    // it is SRand1(2) + 2, so 2 or 3.
    const std::int32_t k = a.DeathCnt > t.regras.aranha_agonia_lenta ? 1 : 0;
    a.Scycle = static_cast<std::int16_t>(e.SRand1(static_cast<std::uint16_t>(2 + k)) + 2 - k);
  }
  return true;
}

// Steps 8 and 9: off the yard, or over a house patch's high ground, the spider is gone.
void limites(Estado& e, const TabelasInimigos& t, const amarela::TabelasAmarela& ta) {
  auto& a = e.aranha;
  // The movement helpers do not clip, so this test is what ends a walk across the edge. MeMode can
  // be 1 here because a steered spider that is chasing or eating takes the ordinary path.
  if (a.SpidX < 0 || a.SpidX > LIMITE_X || a.SpidY < 0 || a.SpidY > LIMITE_Y) {
    a.SpidOn = 0;
    if (e.amarela.MeMode == 1) {
      e.amarela.MeMode = 0;
      amarela::matar_amarela(e, ta, static_cast<std::int32_t>(amarela::CausaMorte::fugiu));
    }
  }
  if (e.TERRAINset != 0) {
    // The spider may just have left the grid above, in which case the read yields nothing and the
    // height test is skipped.
    const auto v = e.MapA.ler(celula_x(e), celula_y(e));
    if (v && *v > t.regras.aranha_teto_casa) a.SpidOn = 0;
  }
}

// The spider the player steers (MeMode 1, not chasing or eating).
void aranha_do_jogador(Estado& e, const TabelasInimigos& t, std::span<const std::int16_t> senos) {
  auto& a = e.aranha;
  auto& me = e.amarela;
  // In mode 7 a found prey takes over and the goal is ignored this tick. In mode 8 the shot comes
  // first and the walk still follows.
  if (me.MeSMode == 7) {
    if (procurar_e_perseguir(e, t)) return;
  } else if (me.MeSMode == 8) {
    disparar_laser(e, t, senos);
  }
  const std::int64_t dx = std::int64_t{a.SuserX} - me.MeLocX;
  const std::int64_t dy = std::int64_t{a.SuserY} - me.MeLocY;
  const std::int64_t d2 = dx * dx + dy * dy;
  if (d2 == 0) {
    a.Scycle = POSE_PARADA;
    return;
  }
  std::int32_t g = e.melhor_direcao(t, 1, me.MeLocX, me.MeLocY, a.SuserX, a.SuserY);
  // Here −1 means staying put for this tick, while −2 falls back to the plain direction of the
  // signs.
  if (g == -1) return;
  if (g == -2) g = direcao_dos_sinais(dx, dy);
  a.SpidDir = virar(t, a.SpidDir, g);
  // A diagonal neighbour has d2 = 2 and is walked to even with MeCmd set; two cells straight gives
  // 4 and allows running. The last cell is thus taken at walking pace.
  if (d2 >= 3 && me.MeCmd != 0) {
    correr(e, t, a.SpidDir, 1);
  } else {
    mover(e, t, a.SpidDir, 1);
    avancar_ciclo(e, 1);
  }
  me.MeLocX = static_cast<std::int16_t>(celula_x(e));
  me.MeLocY = static_cast<std::int16_t>(celula_y(e));
  anunciar_se_seguindo(e);
}

}  // namespace

std::int32_t seno_laser(std::span<const std::int16_t> senos, std::int32_t a) {
  // Unfolds a quarter wave into a full circle of 256 units: the second quarter mirrors the first
  // and the lower half negates it. For a = −32 the angle is 224, b is 96 and j is 32, so the
  // result is minus the value at 32.
  const auto angulo = static_cast<std::int32_t>(mod_piso(a, 256));
  const std::int32_t b = angulo % 128;
  const std::int32_t j = b < 64 ? b : 128 - b;
  const std::int32_t v = regras::seno_comida(senos, j);
  return angulo >= 128 ? -v : v;
}

void chegar_aranha(Estado& e) {
  auto& a = e.aranha;
  // Gives 512..1535, cells 32..95, the middle half of the yard's width. The spider then enters
  // just inside the top edge facing down or at the bottom edge facing up, so its first steps lead
  // into the yard.
  a.SpidX = static_cast<std::int16_t>(512 + e.SRand1(1024));
  a.SpidOn = 1;
  a.SMode = static_cast<std::int16_t>(ModoAranha::andando);
  a.RevSpider = 0;
  if (e.SRand1(2) == 1) {
    a.SpidY = 1;
    a.SpidDir = 4;
  } else {
    a.SpidY = static_cast<std::int16_t>(LIMITE_Y);
    a.SpidDir = 0;
  }
}

std::int32_t contar_ocupados_3x3(const Estado& e, std::int32_t x, std::int32_t y) {
  // The centre cell counts too, so the result lies in 0..9. Cells outside the yard count as empty,
  // which limits a corner to 4.
  std::int32_t n = 0;
  for (std::int32_t dx = -1; dx <= 1; ++dx) {
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
      const auto o = e.LifeMapA.ler(soma32(x, dx), soma32(y, dy));
      if (o && *o != 0) ++n;
    }
  }
  return n;
}

std::int32_t procurar_presa_aranha(const Estado& e, const TabelasInimigos& t) {
  // Searches in one of two ways. Mode 7 looks in a circle on all sides; otherwise the spider looks
  // along its facing, cell by cell, and takes the first prey it can identify.
  const auto& r = t.regras;
  const std::int32_t sx = celula_x(e);
  const std::int32_t sy = celula_y(e);
  const auto lista = estado::formigas_em_uso(e.ListA, e.ListIndexA);

  if (e.amarela.MeSMode == 7) {
    // Walks from the last slot down and takes the first ant in range, so the highest index wins,
    // not the nearest ant.
    for (std::size_t i = lista.size(); i-- > 0;) {
      const auto& f = lista[i];
      if (f.T != 0 &&
          quadrado(std::int64_t{f.X} - sx) + quadrado(std::int64_t{f.Y} - sy) < r.aranha_faro)
        return static_cast<std::int32_t>(i);
    }
    const auto& me = e.amarela;
    // The player's ant is considered only after the listed ants have given no hit.
    if (me.MeMode == 0 && me.MePlane == 1 &&
        quadrado(std::int64_t{me.MeLocX} - sx) + quadrado(std::int64_t{me.MeLocY} - sy) <
            r.aranha_faro)
      return PRESA_AMARELA;
    return SEM_PRESA;
  }

  if (r.aranha_visao_celulas <= 0) return SEM_PRESA;
  const std::size_t f = indice(e.aranha.SpidDir);
  const std::int32_t dx = t.dx8[f];
  const std::int32_t dy = t.dy8[f];
  std::int32_t x = sx;
  std::int32_t y = sy;
  for (std::int32_t i = 0; i < r.aranha_visao_celulas; ++i) {
    x = soma32(x, dx);
    y = soma32(y, dy);
    if (x < 0 || x >= COLUNAS || y < 0 || y >= LINHAS) break;
    // aranha_visao is a squared distance, so its reach depends on direction: with a limit of 50 a
    // diagonal look gets 5 cells (25 + 25) and a straight one 7 (49).
    if (quadrado(std::int64_t{x} - sx) + quadrado(std::int64_t{y} - sy) > r.aranha_visao) break;
    const std::uint8_t u = e.LifeMapA.ler(x, y).value_or(0);
    if (u != 0) {
      // High occupant values mean the player's ant and need no list lookup. Another occupant must
      // match a list entry; if it does not, the look passes on to the next cell.
      if (u >= amarela::MARCA_CAUDA) return PRESA_AMARELA;
      if (const auto k = comum::procurar_formiga_ninho(e, 0, x, y, u))
        return static_cast<std::int32_t>(*k);
    }
    // A table without a step looks at the same cell again: nothing new to see.
    if (dx == 0 && dy == 0) break;
  }
  return SEM_PRESA;
}

void comer_aranha(Estado& e, const TabelasInimigos& t, const amarela::TabelasAmarela& ta,
                  std::int32_t sx, std::int32_t sy) {
  // Runs once per tick of a meal. The first call still has Starg set: it settles the kill and
  // loads EatCnt. Later calls find SEM_PRESA, skip that part and only chew until the count runs
  // out.
  auto& a = e.aranha;
  auto& me = e.amarela;
  const auto& r = t.regras;
  if (me.MeMode == 1) {
    me.MeLocX = static_cast<std::int16_t>(sx);
    me.MeLocY = static_cast<std::int16_t>(sy);
    soltar_presa_escolhida(e);
    anunciar_se_seguindo(e);
  }
  const std::size_t f = indice(a.SpidDir);
  // The mouth lies at an offset given by the facing, and wraps round the yard: sx 0 with an offset
  // of −1 gives column 127.
  const auto mx =
      static_cast<std::int32_t>(mod_piso(std::int64_t{sx} + t.boca_aranha_x[f], COLUNAS));
  const auto my =
      static_cast<std::int32_t>(mod_piso(std::int64_t{sy} + t.boca_aranha_y[f], LINHAS));

  if (a.Starg != SEM_PRESA) {
    if (a.Starg == PRESA_AMARELA) {
      amarela::posicionar_amarela(e, ta, me.MePlane, mx, my, me.MeType, me.MeDir);
      amarela::matar_amarela(e, ta, static_cast<std::int32_t>(amarela::CausaMorte::aranha));
      a.SCorpseBase = 0;
    } else {
      // A slot the list does not reach (a damaged save) is a prey gone as well.
      const auto k = slot_da_presa(e);
      if (!k || !mesma_formiga(e.ListA[*k].T, a.StargLife)) {
        a.SMode = static_cast<std::int16_t>(ModoAranha::parada);
        a.Starg = SEM_PRESA;
        if (me.MeMode == 1) {
          soltar_presa_escolhida(e);
          a.SuserX = static_cast<std::int16_t>(sx);
          a.SuserY = static_cast<std::int16_t>(sy);
        }
        return;
      }
      // SCorpseBase remembers the prey's colour for the rest of the meal, since Starg is cleared:
      // 4 for red, 0 for black or the player's ant. It picks the ground tiles and the value passed
      // to marcar_morta at the end.
      if ((static_cast<std::uint8_t>(a.StargLife) & BIT_VERMELHA) != 0) {
        e.colonia_vermelha.AntsEaten = soma32(e.colonia_vermelha.AntsEaten, 1);
        a.SCorpseBase = 4;
      } else {
        e.colonia_preta.AntsEaten = soma32(e.colonia_preta.AntsEaten, 1);
        a.SCorpseBase = 0;
      }
      auto& presa = e.ListA[*k];
      // The cell by its flat index, as stored; outside the grid nothing is cleared.
      const std::int32_t celula = presa.X * LINHAS + presa.Y;
      const auto celulas = e.LifeMapA.dados();
      if (celula < CELULAS_QUINTAL && static_cast<std::size_t>(celula) < celulas.size())
        celulas[static_cast<std::size_t>(celula)] = 0;
      // The slot stays in the list with T 0, so the indices of the other ants do not shift.
      presa.T = 0;
    }
    a.Starg = SEM_PRESA;
    a.EatCnt = me.MeSMode >= 7 ? r.aranha_mastigar_rapido : r.aranha_mastigar;
  }

  if (e.TERRAINset == 0) {
    const auto chao = e.MapA.ler(mx, my);
    // The tiles written are 16..19 or, for a red ant, 20..23. They pass this same test, so the
    // ground is redrawn with a random variant on each tick of the meal, while higher terrain is
    // left alone.
    if (chao && *chao <= 23)
      e.MapA.escrever(mx, my, static_cast<std::uint8_t>(16 + a.SCorpseBase + e.SRand1(4)));
  }

  if (a.EatCnt > 0) {
    a.EatCnt = static_cast<std::int16_t>(a.EatCnt - 1);
    // Tested after the decrement: a count of 25 gives the sound a chance at 20, 10 and 0, and the
    // meal ends one call later.
    if (a.EatCnt % 10 == 0 && e.SRand1(2) == 1) {
      // This extra step belongs to the random sequence; without it the draws that follow would
      // shift.
      e.avancar_srand1();
      e.empurrar_som(t.sons.aranha_mastiga);
    }
    return;
  }

  // Reached once per finished meal, so SpidBurpCnt counts meals and reloads at 0. The draw below
  // is spent only when the option is on.
  a.SpidBurpCnt = estado::sub16(a.SpidBurpCnt, 1);
  if (a.SpidBurpCnt == 0) {
    a.SpidBurpCnt = r.aranha_arroto;
    if (silly(e) && e.SRand1(2) == 0) e.empurrar_som(t.sons.aranha_arroto);
  }
  e.marcar_morta(mx, my, a.SCorpseBase != 0 ? 1 : 0);
  a.SMode = static_cast<std::int16_t>(ModoAranha::parada);
  if (me.MeMode == 1) {
    soltar_presa_escolhida(e);
    a.SuserX = static_cast<std::int16_t>(sx);
    a.SuserY = static_cast<std::int16_t>(sy);
  }
}

void disparar_laser(Estado& e, const TabelasInimigos& t, std::span<const std::int16_t> senos) {
  const auto& a = e.aranha;
  if (a.SMode == static_cast<std::int16_t>(ModoAranha::agonia)) return;
  const std::int32_t sx = celula_x(e);
  const std::int32_t sy = celula_y(e);
  // Turns the facing into an angle of 256 units per circle, 32 per direction, with north at 192
  // because y grows downwards. Facing 2 gives (64 + 192) % 256 = 0, due east.
  const std::int32_t base = (32 * estado::direcao(a.SpidDir) + 192) % 256;
  const bool ha_formigas = escaneadas(e) > 0;
  for (int varredura = 0; varredura < 2; ++varredura) {
    // Each sweep covers 64 angles, a quarter circle centred on the facing. The angle may be
    // negative or pass 255, which seno_laser wraps.
    for (std::int32_t a_raio = base - 32; a_raio < base + 32; ++a_raio) {
      // Drawn before the skip tests below, so an empty ant list still spends the full 2 × 64 = 128
      // draws and the random sequence does not depend on it.
      const std::int64_t dist = std::int64_t{e.SRand1(t.regras.aranha_laser_raio)} + 1;
      // Adding 64, a quarter turn, makes the sine a cosine. Multiplying before dividing keeps the
      // precision: a value of 16384 at dist 5 gives 81920 / 32767, so 2 cells.
      const std::int64_t cx =
          sx + std::int64_t{seno_laser(senos, a_raio + 64)} * dist / ESCALA_SENO;
      const std::int64_t cy = sy + std::int64_t{seno_laser(senos, a_raio)} * dist / ESCALA_SENO;
      if (cx < 0 || cx >= COLUNAS || cy < 0 || cy >= LINHAS || !ha_formigas) continue;
      const auto x = static_cast<std::int32_t>(cx);
      const auto y = static_cast<std::int32_t>(cy);
      const std::uint8_t u = e.LifeMapA.ler(x, y).value_or(0);
      if (u == 0) continue;
      const auto k = comum::procurar_formiga_ninho(e, 0, x, y, u);
      if (!k) continue;
      // The first listed ant a ray lands on ends the call whether it is hit or spared, so one call
      // removes at most one ant.
      e.empurrar_som(t.sons.aranha_laser);
      if (e.SRand1(4) == 0) return;  // the ant escapes
      e.LifeMapA.escrever(x, y, 0);
      e.ListA[*k].T = 0;
      e.marcar_morta(x, y, estado::e_vermelha(u) ? 1 : 0);
      return;
    }
  }
}

void passo_aranha(Estado& e, const TabelasInimigos& t, const amarela::TabelasAmarela& ta,
                  std::span<const std::int16_t> senos) {
  auto& a = e.aranha;
  const auto& r = t.regras;
  // Steps on every tick, even with no spider on the yard or with the player steering.
  a.Scycle2 = static_cast<std::int16_t>(mod_piso(std::int64_t{a.Scycle2} + 1, CICLO));

  const auto modo = [&a] { return static_cast<ModoAranha>(a.SMode); };
  // A steered spider that is chasing or eating falls through to the shared code, so the goal is
  // not followed until that ends. Otherwise the player's branch takes the whole tick.
  if (e.amarela.MeMode == 1 && modo() != ModoAranha::perseguindo && modo() != ModoAranha::comendo) {
    aranha_do_jogador(e, t, senos);
    return;
  }
  if (a.SpidOn == 0) {
    chegada(e, t);
    return;
  }

  // The cell before any movement; the crowd count and the mode handlers work from this position
  // even after the spider has moved.
  const std::int32_t sx = celula_x(e);
  const std::int32_t sy = celula_y(e);
  bool fugir_ja = false;
  // The crowd is counted on every fourth tick. The comparison relies on the numeric order of
  // ModoAranha, as does the laser test below.
  if (a.Scycle2 % 4 == 0 && a.SMode < static_cast<std::int16_t>(ModoAranha::agonia)) {
    const std::int32_t n = contar_ocupados_3x3(e, sx, sy);
    // Death is tested before flight, since a count that meets both thresholds must kill.
    if (n >= r.aranha_cerco_morte) {
      morrer_cercada(e, t, ta);
      return;
    }
    if (n >= r.aranha_cerco_fuga) {
      a.SMode = static_cast<std::int16_t>(ModoAranha::fugindo);
      fugir_ja = true;
    }
  }

  const bool laser = e.amarela.MeSMode == 8;
  // Fires before the mode's own step. A standing spider in mode 8 fires again at the end of its
  // case unless the search finds prey first.
  if (!fugir_ja && a.SMode <= static_cast<std::int16_t>(ModoAranha::comendo) && laser)
    disparar_laser(e, t, senos);

  const std::int32_t sentido = a.RevSpider != 0 ? -1 : 1;
  const std::int32_t f = a.SpidDir;
  switch (a.SMode) {
    case static_cast<std::int16_t>(ModoAranha::parada):
      a.Scycle = POSE_PARADA;
      // Rolled before the search, so a prey found right afterwards replaces walking with the
      // chase.
      if (chance(e, r.aranha_chance_andar))
        a.SMode = static_cast<std::int16_t>(ModoAranha::andando);
      if (procurar_e_perseguir(e, t)) return;
      if (chance(e, r.aranha_chance_girar_parada)) a.SpidDir = virar(t, f, e.SRand1(8));
      if (e.amarela.MeSMode == 8) disparar_laser(e, t, senos);
      break;
    case static_cast<std::int16_t>(ModoAranha::andando):
      // Moves along the old facing first; a turn drawn below takes effect on the next tick.
      mover(e, t, f, sentido);
      avancar_ciclo(e, sentido);
      if (chance(e, r.aranha_chance_girar_andando)) a.SpidDir = virar(t, f, e.SRand1(8));
      if (procurar_e_perseguir(e, t)) return;
      if (chance(e, r.aranha_chance_parar)) {
        a.SMode = static_cast<std::int16_t>(ModoAranha::parada);
        a.Scycle = POSE_PARADA;
      }
      break;
    case static_cast<std::int16_t>(ModoAranha::perseguindo):
      if (!perseguir(e, t, ta, sx, sy, sentido)) return;
      break;
    case static_cast<std::int16_t>(ModoAranha::comendo):
      comer_aranha(e, t, ta, sx, sy);
      break;
    case static_cast<std::int16_t>(ModoAranha::fugindo):
      fugir(e, t, sentido);
      break;
    case static_cast<std::int16_t>(ModoAranha::agonia):
      if (!agonizar(e, t, sx, sy)) return;
      break;
    default:
      break;
  }
  // Comes after the movement so that a spider that has just crossed the edge is removed in the
  // same tick. Cases that return early skip it.
  limites(e, t, ta);
}

}  // namespace engine::rules::inimigos
