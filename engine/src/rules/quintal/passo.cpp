// The yard step and the boy: his house route, his walk and mowing on the lawn, his footprints
// that crush ants, the insecticide he sprays, then the animals and the colony update.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "rules/amarela/morte.hpp"
#include "rules/quintal/quintal.hpp"

namespace engine::rules::quintal {

namespace {

using estado::Estado;
using estado::mod_piso;
using estado::soma16;
using estado::sub16;

// A patch number is x * 16 + y, and 16 rows let one 16-bit GrassMap word hold a whole column, one
// bit per row.
constexpr std::int32_t COLUNAS = 12;
constexpr std::int32_t LINHAS = 16;
constexpr std::int16_t NO_GRAMADO = 38;  // the boy is out on the lawn from this node on

bool no_mapa(std::int32_t x, std::int32_t y) {
  return x >= 0 && x < COLUNAS && y >= 0 && y < LINHAS;
}

// A saved patch outside the map names no patch, so nothing equals it.
bool e_patch_atual(const Estado& e, std::int32_t px, std::int32_t py) {
  return no_mapa(e.CurYardPnt.x, e.CurYardPnt.y) && px == e.CurYardPnt.x && py == e.CurYardPnt.y;
}

// Keeps the low 16 bits, so 40000 becomes -25536 instead of being clamped.
std::int16_t i16(std::int64_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v)));
}

// Callers pass headings and cycles straight in and index four-entry tables with the result, so it
// has to be 0 to 3 for negative input too.
std::size_t indice4(std::int64_t v) {
  return static_cast<std::size_t>(mod_piso(v, 4));
}

// The yard-view point's patch (truncating division) and its offsets inside the patch.
struct PontoPatch {
  std::int32_t qx = 0;
  std::int32_t qy = 0;
  std::int32_t rx = 0;
  std::int32_t ry = 0;
};
// Point (125, 170) gives a = 95 and b = 132, so patch (3, 13) with offsets 11 and 2. Truncation
// puts slightly negative sums in column or row 0 with negative offsets: a = -5 gives qx 0 and rx
// -5.
PontoPatch patch_de(std::int32_t x, std::int32_t y) {
  const std::int32_t a = x + y - 200;
  const std::int32_t b = y - 38;
  return {.qx = a / 28, .qy = b / 10, .rx = a % 28, .ry = b % 10};
}

std::int32_t limitar(std::int32_t v, std::int32_t lo, std::int32_t hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

// A line number at or above the limit is dropped silently, though any random draw made by the
// caller to choose it has already been used. A new line replaces the one still showing.
void falar(Estado& e, const TabelasQuintal& t, std::uint32_t relogio, std::int32_t i) {
  if (i >= t.regras.msg_menino_limite) return;
  // The sum wraps into the 32-bit counter like the original's.
  const std::int64_t fim = std::int64_t{relogio} + t.regras.msg_menino_duracao;
  e.menino.BoyMsgCnt = static_cast<std::int32_t>(static_cast<std::uint32_t>(fim));
  e.menino.BoyMessOn = 1;
  e.menino.BoyMsgOffset = static_cast<std::int16_t>(i);
}

void matar_aranha(Estado& e, std::int16_t agonia_aranha) {
  e.aranha.SMode = 5;
  e.aranha.DeathCnt = agonia_aranha;
  e.aranha.Scycle = 0;
}

// Slot of the live yard ant at (x, y), searched from the last used slot down; -1 none.
std::int64_t formiga_em(const Estado& e, std::int32_t x, std::int32_t y) {
  // Going downwards means the highest slot wins when two live ants share a cell. Slots with T 0
  // are skipped, since their old X and Y may still match.
  const auto lista = estado::formigas_em_uso(e.ListA, e.ListIndexA);
  for (std::size_t i = lista.size(); i-- > 0;) {
    const auto& f = lista[i];
    if (f.T != 0 && f.X == x && f.Y == y) return static_cast<std::int64_t>(i);
  }
  return -1;
}

void matar_amarela(Estado& e, const amarela::TabelasAmarela& ta, amarela::CausaMorte causa) {
  amarela::matar_amarela(e, ta, static_cast<std::int32_t>(causa));
}

// FootHere is cleared here and set again by pegada, so this must run first. After the step it is 1
// just when he trod on the close-up patch, which passo_menino reads to slow him down.
void alternar_pe(Estado& e) {
  e.menino.FootHere = 0;
  e.menino.FootTog = e.menino.FootTog == 0 ? 1 : 0;
}

// Lays one footprint at the boy's position and crushes what lies under it; returns the
// footprint's origin before the foot offset.
struct Origem {
  std::int32_t x = 0;
  std::int32_t y = 0;
};
Origem pegada(Estado& e, const TabelasQuintal& t, const amarela::TabelasAmarela& ta,
              std::int16_t agonia_aranha) {
  auto& m = e.menino;
  const PontoPatch p = patch_de(m.BoyX, m.BoyY);
  m.FootHere = 1;
  // Scales the offsets up to the 128 by 64 cell map and masks them to even cells: offsets 11 and 2
  // give (50, 18). The mask also brings negative offsets into range, as rx -5 gives -14, which
  // becomes 114.
  const Origem o{.x = (4 * p.rx + 6) & 126, .y = (6 * p.ry + 6) & 62};
  // The feet land 6 cells to either side of the origin, along y for odd headings and along x for
  // even ones. The result can leave the map, as 60 + 6 = 66 does on y; pisar skips such cells.
  const std::int32_t pe = m.FootTog == 1 ? 6 : -6;
  const bool impar = (m.BoyDir & 1) != 0;
  m.FootX = static_cast<std::int16_t>(impar ? o.x : o.x + pe);
  m.FootY = static_cast<std::int16_t>(impar ? o.y + pe : o.y);
  e.empurrar_som(t.sons.pisada);
  pisar(e, ta, agonia_aranha, m.FootX, m.FootY);
  return o;
}

// The route node's advance on a timed node, with its speech.
void avancar_no(Estado& e, const TabelasQuintal& t, std::uint32_t relogio) {
  auto& m = e.menino;
  const auto n = static_cast<std::size_t>(m.NodeNum < 0 ? 0 : m.NodeNum);
  m.NodeCnt = soma16(m.NodeCnt, 1);
  // With a duration of 5 the counter passes through 0 to 5 and the sixth call leaves the node. A
  // node without a duration counts as 0 and is left on the first call.
  const std::int32_t d = n < t.casa.duracao.size() ? t.casa.duracao[n] : 0;
  if (m.NodeCnt <= d) return;
  m.NodeCnt = 0;
  // Picks one of the three successor lists with equal chance, so a node repeated in several lists
  // is more likely to follow.
  const auto k = static_cast<std::size_t>(e.avancar_srand1() % 3);
  // Loaded tables always hold three lists; tables built otherwise may not.
  const bool existe = k < t.casa.proximo.size() && n < t.casa.proximo[k].size();
  m.NodeNum = existe ? std::int16_t{t.casa.proximo[k][n]} : std::int16_t{0};
  // NodeNum is already the node just entered, so a line is spoken once on arrival and not on each
  // step spent there.
  switch (m.NodeNum) {
    case 6:
      falar(e, t, relogio, 21);
      break;
    case 7:
      falar(e, t, relogio, 22);
      break;
    case 14:
      falar(e, t, relogio, 15 + e.avancar_srand1() % 3);
      break;
    case 16:
      falar(e, t, relogio, 18 + (e.avancar_srand1() & 1));
      break;
    case 33:
      falar(e, t, relogio, 20);
      break;
    default:
      break;
  }
}

void rota_casa(Estado& e, const TabelasQuintal& t, const amarela::TabelasAmarela& ta,
               std::int16_t agonia_aranha, std::uint32_t relogio) {
  auto& m = e.menino;
  // Nodes up to 29 run on the timer. Nodes 30 to 38 have no timer here and are left by the chance
  // test below.
  if (m.NodeNum <= 29) avancar_no(e, t, relogio);

  struct Posicao {
    std::int16_t quadro;
    std::int16_t x;
    std::int16_t y;
  };
  std::optional<Posicao> dada;
  // The position is taken before the chance test, so the step that leaves a node still shows the
  // boy at the old one, while the tests further down already see the new NodeNum.
  if (m.NodeNum >= 30 && m.NodeNum <= NO_GRAMADO) {
    for (const NoFixo& f : t.casa.nos_fixos) {
      if (f.no != m.NodeNum) continue;
      dada = Posicao{f.quadro, f.x, f.y};
      // A chance of 0 means the node is not left this way; testing it first also avoids a division
      // by zero and an extra random draw.
      if (f.chance != 0 && e.avancar_srand1() % f.chance == 0) {
        m.NodeNum = f.proximo;
        m.NodeCnt = 0;
      }
      break;
    }
  } else {
    for (const Roteiro& r : t.casa.roteiros) {
      if (r.no != m.NodeNum) continue;
      // NodeCnt is the index into the script. Past the end of any of its three lists no position
      // is given, and the boy keeps his last place and frame.
      const auto i = static_cast<std::size_t>(m.NodeCnt < 0 ? 0 : m.NodeCnt);
      if (i < r.quadro.size() && i < r.x.size() && i < r.y.size())
        dada = Posicao{r.quadro[i], r.x[i], r.y[i]};
      break;
    }
  }

  // Arriving on the lawn sets up state 1 of estado_gramado; from the next step on passo_menino
  // calls gramado instead of this function.
  if (m.NodeNum == NO_GRAMADO) {
    m.BoyDir = 1;
    m.BoyHere = 1;
  } else {
    m.BoyHere = (m.NodeNum == 21 && m.NodeCnt < 3) || (m.NodeNum == 20 && m.NodeCnt >= 3) ? 1 : 0;
  }
  if (dada) {
    m.BoyX = dada->x;
    m.BoyY = dada->y;
    m.BoyFrame = dada->quadro;
  }

  // The view modes gate the sound alone. An entry must match count, node and frame together, and
  // the break allows one sound per step.
  if (e.vista_mapa.MapMode == 0 && e.vista_mapa.YardMode < 2) {
    for (const auto& [a, b, c] : t.sons.menino_casa_quando) {
      if (a == m.NodeCnt && b == m.NodeNum && c == m.BoyFrame) {
        e.empurrar_som(t.sons.menino_casa);
        break;
      }
    }
  }

  // The patch is not clamped here as it is in gramado. Positions outside the map are rejected by
  // e_patch_atual, whose saved patch must lie inside it.
  const PontoPatch p = patch_de(m.BoyX, m.BoyY);
  m.BoyPx = i16(p.qx);
  m.BoyPy = i16(p.qy);
  alternar_pe(e);

  if (!e_patch_atual(e, m.BoyPx, m.BoyPy)) return;
  const std::int32_t numero = m.BoyPx * LINHAS + m.BoyPy;
  // These are patches (0, 0), (0, 1), (1, 0) and (2, 0) in the top left corner, where he leaves
  // neither footprint nor spray.
  if (numero == 0 || numero == 1 || numero == 16 || numero == 32) return;
  // The heading must be set before pegada, because the foot's offset and shape depend on whether
  // it is odd. Frames outside 0 to 11 have no table entry and use heading 2.
  m.BoyDir = m.BoyFrame >= 0 && m.BoyFrame < 12
                 ? std::int16_t{t.menino.dir_do_quadro[static_cast<std::size_t>(m.BoyFrame)]}
                 : std::int16_t{2};
  pegada(e, t, ta, agonia_aranha);
  e.empurrar_som(t.sons.inseticida);
  borrifar_inseticida(e, t, ta, agonia_aranha);
}

bool tem_grama(const Estado& e, std::int32_t x, std::int32_t y) {
  // The caller must check x and y with no_mapa first. The unsigned cast keeps the sign bit, which
  // is row 15, from spreading in the shift.
  return ((static_cast<std::uint16_t>(e.GrassMap[static_cast<std::size_t>(x)]) >> y) & 1u) != 0;
}

void direcao_gramado(Estado& e, const TabelasQuintal& t, std::uint32_t relogio,
                     std::int64_t ciclo) {
  auto& m = e.menino;
  if (m.BoyIsMowing == 0) {
    // A reload of 4 counts down through 0 to -1, so he turns on every fifth call: one heading
    // back, none or one forward, with 0 and 3 adjacent.
    m.BoyTurnCnt = sub16(m.BoyTurnCnt, 1);
    if (m.BoyTurnCnt < 0) {
      const std::uint16_t r = e.avancar_srand1();
      m.BoyDir = static_cast<std::int16_t>(mod_piso(std::int64_t{m.BoyDir} + r % 3 - 1, 4));
      m.BoyTurnCnt = 4;
    }
    return;
  }
  // While mowing he keeps his heading until the last move has carried him into another patch.
  if (m.BoyPx == m.LastMowX && m.BoyPy == m.LastMowY) return;
  // The highest-numbered heading with grass wins. The bit is cleared when the neighbour is chosen,
  // not on arrival, so it is not picked twice; clearing row 13 of a full column turns -1 into
  // -8193.
  for (std::int32_t d = 3; d >= 0; --d) {
    const auto k = static_cast<std::size_t>(d);
    const std::int32_t x = m.BoyPx + t.menino.vizinho_dx[k];
    const std::int32_t y = m.BoyPy + t.menino.vizinho_dy[k];
    if (!no_mapa(x, y) || !tem_grama(e, x, y)) continue;
    auto& palavra = e.GrassMap[static_cast<std::size_t>(x)];
    palavra = static_cast<std::int16_t>(static_cast<std::uint16_t>(palavra) & ~(1u << y));
    m.BoyDir = static_cast<std::int16_t>(d);
    return;
  }
  // With no grass next to him he drifts towards the top row, using the cycle as a varying heading
  // in between. Reaching row 0 left of column 11 ends the mowing and starts state 4.
  if (m.BoyPx >= 11) {
    m.BoyDir = 0;
  } else if (m.BoyPy >= 15) {
    m.BoyDir = 1;
  } else if (m.BoyPy >= 1) {
    m.BoyDir = static_cast<std::int16_t>(mod_piso(ciclo, 4));
  } else {
    falar(e, t, relogio, 6);
    m.BoyHere = 4;
    m.BoyDir = 2;
  }
}

// Heading for row `linha` and then for the columns below 4; true once there.
bool rumo(Estado& e, std::int32_t linha, std::int32_t coluna_minima) {
  auto& m = e.menino;
  // The row is settled before the column. For row 12 and column 4, a boy at (9, 5) gets heading 2
  // until row 12, then 3 until column 3. On arrival BoyDir is left as it was.
  if (m.BoyPy < linha) {
    m.BoyDir = 2;
  } else if (m.BoyPy > linha) {
    m.BoyDir = 0;
  } else if (m.BoyPx >= coluna_minima) {
    m.BoyDir = 3;
  } else {
    return true;
  }
  return false;
}

// State 1 wanders, 2 goes to fetch the mower, 3 mows, 4 brings it back, and 5 walks to row 5 and
// then returns to 1. It runs after direcao_gramado, so a heading set by rumo overrides the random
// turn.
void estado_gramado(Estado& e, const TabelasQuintal& t, std::uint32_t relogio) {
  auto& m = e.menino;
  switch (m.BoyHere) {
    case 1:
      if (e.avancar_srand1() % 900 == 0) {
        falar(e, t, relogio, 1);
        m.BoyHere = 2;
      } else if (e.avancar_srand1() % 600 == 0 || e.CurGameType == 0 || e.CurGameType == 3) {
        falar(e, t, relogio, 2);
        m.BoyHere = 5;
      } else {
        if (e.avancar_srand1() % 200 == 0) falar(e, t, relogio, 7 + e.avancar_srand1() % 8);
        if (e.RainOn != 0) m.BoyHere = 5;
      }
      break;
    case 2:
      if (rumo(e, 12, 4)) {
        m.BoyHere = 3;
        // Patch (3, 13) is the one that the point (125, 170) set below falls in, so the two must
        // be changed together.
        m.LastMowX = 3;
        m.LastMowY = 13;
        m.BoyIsMowing = 1;
        // Columns 0 to 2 start with no grass; -1 sets all 16 row bits in the others.
        for (std::size_t c = 0; c < e.GrassMap.size(); ++c)
          e.GrassMap[c] = c < 3 ? std::int16_t{0} : std::int16_t{-1};
        m.BoyDir = 2;
        m.BoyX = 125;
        m.BoyY = 170;
      }
      break;
    case 3:
      if (e.avancar_srand1() % 100 == 0) falar(e, t, relogio, 3 + e.avancar_srand1() % 3);
      if (e.avancar_srand1() % 200 == 0) {
        falar(e, t, relogio, 6);
        m.BoyHere = 4;
      }
      // BoyPx and BoyPy still hold the patch from before this step's move, which lets
      // direcao_gramado notice next time that he has crossed into a new one.
      m.LastMowX = m.BoyPx;
      m.LastMowY = m.BoyPy;
      m.BoyIsMowing = 1;
      break;
    case 4:
      if (rumo(e, 12, 4)) {
        m.BoyHere = 5;
        m.BoyIsMowing = 0;
      }
      m.LastMowX = m.BoyPx;
      m.LastMowY = m.BoyPy;
      break;
    case 5:
      if (rumo(e, 5, 4)) m.BoyHere = 1;
      break;
    default:
      break;
  }
}

// Turns him inwards near the map's edge, after the move. For example (11, 0) gives 3, (6, 0) gives
// 2 and (2, 0) gives 1.
void bordas(Estado& e) {
  auto& m = e.menino;
  const std::int32_t x = m.BoyPx;
  const std::int32_t y = m.BoyPy;
  if (y == 0) {
    m.BoyDir = x > 10 ? 3 : (x < 4 ? 1 : 2);
  } else if (y == 15) {
    m.BoyDir = x > 10 ? 3 : 0;
  } else if (x > 10) {
    m.BoyDir = 3;
  } else if (y <= 4 && x < 4) {
    m.BoyDir = 1;
  } else if (y >= 5 && x < 3) {
    m.BoyDir = 0;
    // A node below NO_GRAMADO hands him back to rota_casa on the next step, so this is his way off
    // the lawn.
    if (y == 5) m.NodeNum = 21;
  }
}

// The running mower on the close-up patch: each live ant, the spider and the yellow ant die
// with chance 3 in 4, the ants without a corpse.
void cortar(Estado& e, const amarela::TabelasAmarela& ta, std::int16_t agonia_aranha) {
  // Position does not matter here: every ant in use on the patch is drawn for, wherever the mower
  // is. The map cell is cleared with the slot so that no cell points to a dead ant.
  auto lista = estado::formigas_em_uso(e.ListA, e.ListIndexA);
  for (std::size_t i = lista.size(); i-- > 0;) {
    auto& f = lista[i];
    if (f.T == 0) continue;
    if (e.avancar_srand1() % 4 == 0) continue;
    e.LifeMapA.escrever(f.X, f.Y, 0);
    f.T = 0;
  }
  if (e.aranha.SpidOn != 0 && e.avancar_srand1() % 4 != 0) matar_aranha(e, agonia_aranha);
  if (e.amarela.MeMode <= 1 && e.amarela.MePlane == 1 && e.avancar_srand1() % 4 != 0)
    matar_amarela(e, ta, amarela::CausaMorte::cortador);
}

void gramado(Estado& e, const TabelasQuintal& t, const amarela::TabelasAmarela& ta,
             std::int16_t agonia_aranha, std::int64_t ciclo, std::uint32_t relogio) {
  auto& m = e.menino;
  // Heading and state come before the frame and the move, which both use the final BoyDir.
  direcao_gramado(e, t, relogio, ciclo);
  estado_gramado(e, t, relogio);

  const std::size_t dir = indice4(m.BoyDir);
  m.BoyFrame = static_cast<std::int16_t>(t.menino.quadro_por_dir[dir] +
                                         t.menino.quadro_por_passo[indice4(ciclo)]);
  bool anda = true;
  // Mowing takes priority over standing still. Otherwise a 1 in 32 draw starts a 20-step pause,
  // though the step that draws it still walks.
  if (m.BoyIsMowing != 0) {
    m.BoyFrame = soma16(m.BoyFrame, 100);
  } else if (m.BoyStandCnt != 0) {
    m.BoyStandCnt = sub16(m.BoyStandCnt, 1);
    m.BoyFrame = soma16(m.BoyDir, 20);
    anda = false;
  } else if (e.avancar_srand1() % 32 == 0) {
    m.BoyStandCnt = 20;
  }
  if (anda) {
    const std::size_t d = indice4(m.BoyDir);
    m.BoyX = soma16(m.BoyX, t.menino.passo_x[d]);
    m.BoyY = soma16(m.BoyY, t.menino.passo_y[d]);
  }

  const PontoPatch p = patch_de(m.BoyX, m.BoyY);
  // The clamp keeps px * 16 + py within 0 to 191 for the population maps below. BoyX and BoyY
  // themselves are not clamped.
  m.BoyPx = static_cast<std::int16_t>(limitar(p.qx, 0, COLUNAS - 1));
  m.BoyPy = static_cast<std::int16_t>(limitar(p.qy, 0, LINHAS - 1));
  if (m.BoyIsMowing == 0) bordas(e);
  alternar_pe(e);

  if (e_patch_atual(e, m.BoyPx, m.BoyPy)) {
    // The mower is placed from the origin before the foot offset, so it does not sway with each
    // foot.
    const Origem o = pegada(e, t, ta, agonia_aranha);
    const std::size_t d = indice4(m.BoyDir);
    m.MowX = soma16(t.menino.corte_dx[d], o.x);
    m.MowY = soma16(t.menino.corte_dy[d], o.y);
    if (m.BoyIsMowing != 0 && e.CurGameType != 0) cortar(e, ta, agonia_aranha);
  } else if (m.BoyIsMowing != 0) {
    // Away from the close-up there are no single ants to kill, so both colonies lose a quarter of
    // their count on the patch. Integer division turns 100 into 75 but leaves 1 to 3 unchanged.
    const auto k = static_cast<std::size_t>(m.BoyPx * LINHAS + m.BoyPy);
    for (auto* pop : {&e.colonia_preta.YMapPop, &e.colonia_vermelha.YMapPop}) {
      std::uint8_t& v = (*pop)[k];
      v = static_cast<std::uint8_t>(v - v / 4);
    }
  }
}

}  // namespace

void passo_quintal(Estado& estado, const TabelasQuintal& tabelas,
                   const amarela::TabelasAmarela& tabelas_amarela, std::int16_t agonia_aranha,
                   std::uint32_t tempo, std::uint32_t relogio) {
  // A saved cycle out of range starts again at 0 too.
  const std::int16_t y = soma16(estado.YardCycle, 1);
  // The cycle is advanced before the boy moves, since he is given the new value; 1023 is followed
  // by 0.
  estado.YardCycle = y >= 1024 ? std::int16_t{0} : y;
  passo_menino(estado, tabelas, tabelas_amarela, agonia_aranha,
               static_cast<std::uint32_t>(std::int32_t{estado.YardCycle}), relogio);
  passo_passaro(estado, tabelas, tempo);
  passo_gato(estado, tabelas, relogio);
  passo_cachorro(estado, tabelas, relogio);
  controlar_chuva(estado, tabelas, relogio);
  atualizar_colonias(estado, tabelas);
}

void passo_menino(Estado& estado, const TabelasQuintal& tabelas,
                  const amarela::TabelasAmarela& tabelas_amarela, std::int16_t agonia_aranha,
                  std::uint32_t ciclo, std::uint32_t relogio) {
  // The cast recovers the sign of a negative cycle that passo_quintal passed as unsigned.
  const std::int64_t y = static_cast<std::int32_t>(ciclo);
  const auto& m = estado.menino;
  if (m.NodeNum >= NO_GRAMADO) {
    // On the close-up patch he moves at a quarter of the speed.
    if (mod_piso(y, 4) == 0 || m.FootHere == 0)
      gramado(estado, tabelas, tabelas_amarela, agonia_aranha, y, relogio);
  } else if (estado.ForSaleState != 1) {
    rota_casa(estado, tabelas, tabelas_amarela, agonia_aranha, relogio);
  }
}

void pisar(Estado& estado, const amarela::TabelasAmarela& tabelas_amarela,
           std::int16_t agonia_aranha, std::int32_t foot_x, std::int32_t foot_y) {
  const bool impar = (estado.menino.BoyDir & 1) != 0;
  const std::int64_t x0 = foot_x;
  const std::int64_t y0 = foot_y;
  // Both ends are included, so a print covers 16 by 6 cells for odd headings and 6 by 16 for even
  // ones. The 64-bit sums cannot overflow for any foot position.
  const std::int64_t x1 = x0 + (impar ? 15 : 5);
  const std::int64_t y1 = y0 + (impar ? 5 : 15);
  for (std::int64_t x = x0; x <= x1; ++x) {
    for (std::int64_t y = y0; y <= y1; ++y) {
      if (x < 0 || x > 127 || y < 0 || y > 63) continue;
      const auto cx = static_cast<std::int32_t>(x);
      const auto cy = static_cast<std::int32_t>(y);
      const std::uint8_t v = estado.LifeMapA.ler(cx, cy).value_or(0);
      if (v == 0) continue;
      // Values from 254 up stand for the yellow ant, which is not looked up in ListA.
      if (v >= 254) {
        matar_amarela(estado, tabelas_amarela, amarela::CausaMorte::pisada);
        continue;
      }
      const std::int64_t i = formiga_em(estado, cx, cy);
      if (i < 0) continue;
      auto& f = estado.ListA[static_cast<std::size_t>(i)];
      // The high bit of T is passed on to the corpse, so this must come before T is cleared.
      estado.marcar_morta(cx, cy, f.T & 0x80);
      f.T = 0;
    }
  }
  const std::int64_t sx = estado.aranha.SuserX;
  const std::int64_t sy = estado.aranha.SuserY;
  // The spider is tested against the whole print, including any part outside the map. Crushing it
  // also kills the yellow ant while MeMode is 1.
  if (sx >= x0 && sx <= x1 && sy >= y0 && sy <= y1) {
    matar_aranha(estado, agonia_aranha);
    if (estado.amarela.MeMode == 1)
      matar_amarela(estado, tabelas_amarela, amarela::CausaMorte::pisada);
  }
}

void borrifar_inseticida(Estado& estado, const TabelasQuintal& tabelas,
                         const amarela::TabelasAmarela& tabelas_amarela,
                         std::int16_t agonia_aranha) {
  // The number of drops grows with both colonies: 30 and 20 ants at a factor of 2 give 100 drops,
  // and no ants give none.
  const std::int64_t n = (std::int64_t{estado.colonia_preta.PopT} + estado.colonia_vermelha.PopT) *
                         tabelas.regras.inseticida_por_formiga;
  for (std::int64_t k = 0; k < n; ++k) {
    // The masks choose a cell of the 128 by 64 map; x is drawn before y, and cells may be hit more
    // than once.
    const std::int32_t x = estado.avancar_srand1() & 127;
    const std::int32_t y = estado.avancar_srand1() & 63;
    if (estado.LifeMapA.ler(x, y).value_or(0) != 0) {
      const std::int64_t i = formiga_em(estado, x, y);
      if (i >= 0) {
        auto& f = estado.ListA[static_cast<std::size_t>(i)];
        // KilledSlot keeps the last occupied cell's result: the ant's slot, or -1 when the cell
        // held something not in ListA. Drops on empty cells leave it alone.
        estado.KilledSlot = static_cast<std::int32_t>(i);
        estado.marcar_morta(x, y, f.T & 0x80);
        f.T = 0;
        estado.LifeMapA.escrever(x, y, 0);
      } else {
        estado.KilledSlot = -1;
      }
    }
    const std::int32_t sx = estado.aranha.SpidX;
    const std::int32_t sy = estado.aranha.SpidY;
    // Spider coordinates are sixteenths of a cell, so 200 is cell 12. The sign tests are needed
    // because -5 / 16 truncates to 0 and would match cell 0.
    if (sx >= 0 && sy >= 0 && sx / 16 == x && sy / 16 == y) matar_aranha(estado, agonia_aranha);
  }
  // The yellow ant is drawn for once per spraying, not per drop, and its position plays no part.
  if (estado.CurGameType == 2 && estado.amarela.MePlane == 1 && estado.avancar_srand1() % 4 == 0)
    matar_amarela(estado, tabelas_amarela, amarela::CausaMorte::inseticida);
}

}  // namespace engine::rules::quintal
