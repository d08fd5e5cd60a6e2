/*
 * Chooses the yellow ant's next step and changes the map and ant state when it enters a nest,
 * drops earth or ends an order. escolher_direcao picks an aim in the current plane, tries
 * direcao_gulosa, and falls back on contornar_obstaculo while MeCrazyCnt allows it. The two share
 * the passability test, which reads the goal and command stored in the ant, so these must be set
 * before a direction is asked for. terminar_ordem restores the route state that the next order
 * starts from.
 */
#include "rules/amarela/rota.hpp"

#include <array>
#include <cstddef>

#include "rules/amarela/celulas.hpp"
#include "rules/amarela/entrada.hpp"

namespace engine::rules::amarela {

namespace {

// Widening comes before the subtraction because squares outgrow 32 bits early: a difference of
// 50000 already gives 2500000000.
std::int64_t distancia2(std::int32_t x, std::int32_t y, std::int32_t mx, std::int32_t my) {
  const std::int64_t dx = std::int64_t{mx} - x;
  const std::int64_t dy = std::int64_t{my} - y;
  return dx * dx + dy * dy;
}

// Passability follows the stored order's goal, not the aim of the current leg, which may be a hole
// or exit on the way. MeCmd 2 lets the route pass through diggable earth.
bool passavel_para_amarela(const Estado& e, std::int32_t plano, std::int32_t x, std::int32_t y) {
  const auto& a = e.amarela;
  return celula_passavel(e, plano, x, y, a.MeGoalPlane, a.MeGoalX, a.MeGoalY, a.MeCmd == 2);
}

bool terra_solida(std::int32_t t) {
  return t >= 32 && t <= 46;
}

}  // namespace

// In a nest, rows 0 and 1 are restricted while the goal lies in the same plane, so the route does
// not wander along the top. For a goal at (10, 0) without digging, row 1 is passable at column 10
// alone, and so is row 0. With a goal below row 0, open cells of row 1 are passable in any column.
bool celula_passavel(const Estado& estado, std::int32_t plano, std::int32_t x, std::int32_t y,
                     std::int32_t plano_alvo, std::int32_t alvo_x, std::int32_t alvo_y,
                     bool cavando) {
  const std::int32_t t = terreno_em(estado, plano, x, y);
  if (t < 0) return false;
  if (plano <= 1) return t <= (estado.TERRAINset != 0 ? 144 : 83);
  const bool livre_de_linha = y >= 2 || plano_alvo != plano;
  if (t < 25 || t == 48 || t == 49) {
    if (livre_de_linha) return true;
    if (cavando) return y == 1 || (x == alvo_x && y == alvo_y);
    if (y == 0) return alvo_y == 0 && x == alvo_x;
    return x == alvo_x || alvo_y != 0;
  }
  if (!cavando || t < 28 || t > 46) return false;
  if (livre_de_linha) return true;
  if (x != alvo_x) return false;
  // Earth in row 0 opens up after the cell below it: while (x, 1) still holds terrain 32..46, (x,
  // 0) is refused.
  return y == 1 || !terra_solida(terreno_em(estado, plano, x, 1));
}

std::int32_t direcao_gulosa(const Estado& estado, const TabelasAmarela& tabelas, std::int32_t plano,
                            std::int32_t x, std::int32_t y, std::int32_t mira_x,
                            std::int32_t mira_y) {
  std::int64_t e = distancia2(x, y, mira_x, mira_y);
  if (e == 0) return -1;
  std::int32_t livre = -1;
  std::int32_t ocupada = -1;
  for (std::int32_t i = 0; i < 8; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const std::int32_t nx = estado::soma32(x, tabelas.dx8[k]);
    const std::int32_t ny = estado::soma32(y, tabelas.dy8[k]);
    if (!passavel_para_amarela(estado, plano, nx, ny)) continue;
    const std::int64_t d = distancia2(nx, ny, mira_x, mira_y);
    // The bound starts at the current distance and tightens with each accepted neighbour, occupied
    // or free. Each step thus brings the ant strictly closer, and repeated greedy steps cannot
    // circle.
    if (d >= e) continue;
    e = d;
    const bool vazia =
        dentro_do_plano(plano, nx, ny) && estado.ocupantes(plano)->ler(nx, ny) == std::uint8_t{0};
    if (vazia && estado.celula_livre(plano, nx, ny))
      livre = i;
    else
      ocupada = i;
  }
  // A free cell wins even over a closer occupied one found after it: from squared distance 25, a
  // free cell at 18 followed by an occupied one at 16 returns the free one.
  if (livre >= 0) return livre;
  return ocupada >= 0 ? ocupada : -2;
}

std::int32_t contornar_obstaculo(Estado& estado, std::int32_t plano, std::int32_t x, std::int32_t y,
                                 std::int32_t mira_x, std::int32_t mira_y,
                                 const TabelasAmarela& tabelas) {
  const std::int64_t f = distancia2(x, y, mira_x, mira_y);
  if (f == 0) return -1;
  auto& a = estado.amarela;
  std::array<bool, 8> ok{};
  bool algum = false;
  for (std::size_t i = 0; i < 8; ++i) {
    const std::int32_t nx = estado::soma32(x, tabelas.dx8[i]);
    const std::int32_t ny = estado::soma32(y, tabelas.dy8[i]);
    // Excluding the last cell stops the ant from swinging between two cells. In a dead end whose
    // sole way out is that cell, the result is -2.
    ok[i] = !(nx == a.MeLastX && ny == a.MeLastY) && passavel_para_amarela(estado, plano, nx, ny);
    algum = algum || ok[i];
  }
  if (!algum) return -2;
  const std::int32_t Y = a.MeCrazyDir & 7;
  const std::int32_t W = a.MeCrazyRot;
  const auto D = static_cast<std::int16_t>(direcao_para(x, y, mira_x, mira_y));
  // Gives the index of the first usable turn from Y. The three turn lists below each cover all
  // eight directions, and algum is true here, so -1 does not occur and the result can index the
  // list.
  const auto primeira = [&](const std::array<std::int32_t, 8>& desvios) -> std::int32_t {
    for (std::size_t i = 0; i < 8; ++i)
      if (ok[static_cast<std::size_t>((Y + desvios[i]) & 7)]) return static_cast<std::int32_t>(i);
    return -1;
  };
  // No side is chosen yet, so the search fans out from Y and the sign of the turn fixes the side
  // to follow. With Y 2, cells 2 and 3 blocked and 1 open, the turn is -1: the ant steps to 1 and
  // MeCrazyRot becomes -1.
  if (W == 0) {
    constexpr std::array<std::int32_t, 8> ordem{0, 1, -1, 2, -2, 3, -3, 4};
    const std::int32_t i = primeira(ordem);
    const std::int32_t desvio = ordem[static_cast<std::size_t>(i)];
    a.MeCrazyDir = D;
    a.MeCrazyRot = static_cast<std::int16_t>(desvio < 0 ? -1 : 1);
    return (Y + desvio) & 7;
  }
  constexpr std::array<std::int32_t, 8> horario{0, 1, 2, 3, 4, 5, 6, 7};
  constexpr std::array<std::int32_t, 8> anti{0, -1, -2, -3, 4, 3, 2, 1};
  const auto& ordem = W > 0 ? horario : anti;
  const std::int32_t dir = (Y + ordem[static_cast<std::size_t>(primeira(ordem))]) & 7;
  const auto k = static_cast<std::size_t>(dir);
  const std::int64_t depois = distancia2(estado::soma32(x, tabelas.dx8[k]),
                                         estado::soma32(y, tabelas.dy8[k]), mira_x, mira_y);
  // A step that does not increase the distance ends this side, and the next call may pick either
  // side again, starting from the direction of the aim.
  if (depois <= f) {
    a.MeCrazyDir = D;
    a.MeCrazyRot = 0;
  }
  return dir;
}

std::int32_t escolher_direcao(Estado& estado, const TabelasAmarela& tabelas, std::int32_t plano,
                              std::int32_t x, std::int32_t y, std::int32_t plano_alvo,
                              std::int32_t alvo_x, std::int32_t alvo_y) {
  std::int32_t mx = alvo_x;
  std::int32_t my = alvo_y;
  // Coordinates of another plane mean nothing here, so the ant heads for the connecting hole or
  // exit instead.
  if ((plano == 0 || plano == 1) && (plano_alvo == 2 || plano_alvo == 3)) {
    const estado::Ponto p = estado.colonia(plano_alvo == 2 ? 0 : 1).LastNewHole;
    mx = p.x;
    my = p.y;
  } else if ((plano == 2 || plano == 3) && plano_alvo != plano) {
    const estado::Ponto p = estado.colonia(plano == 2 ? 0 : 1).LastNewExit;
    mx = p.x;
    my = p.y;
  }
  auto& a = estado.amarela;
  const std::int32_t r = direcao_gulosa(estado, tabelas, plano, x, y, mx, my);
  // MeCrazyCnt -2 means greedy walking with an edge walk still available. After a spent walk it is
  // -1, and the greedy result is returned as it is, even -2.
  if (a.MeCrazyCnt < 0) {
    if (a.MeCrazyCnt != -2 || r != -2) return r;
    a.MeCrazyDir = static_cast<std::int16_t>(direcao_para(x, y, mx, my));
    // This choice plus those made at counts 16 down to 0 give the 18 at most; the last one leaves
    // -1.
    a.MeCrazyCnt = 16;
    a.MeCrazyRot = 0;
    return contornar_obstaculo(estado, plano, x, y, mx, my, tabelas);
  }
  std::int32_t adiante = r;
  // One closer step is not enough to leave the edge, as it may lead back into the same pocket. The
  // greedy route is therefore played ahead on local coordinates, without moving the ant.
  if (r >= 0) {
    std::int32_t cx = x;
    std::int32_t cy = y;
    std::int32_t passo = r;
    for (std::int32_t i = 0; i < 64 && passo >= 0; ++i) {
      const auto k = static_cast<std::size_t>(passo);
      cx = estado::soma32(cx, tabelas.dx8[k]);
      cy = estado::soma32(cy, tabelas.dy8[k]);
      passo = direcao_gulosa(estado, tabelas, plano, cx, cy, mx, my);
    }
    adiante = passo;
  }
  if (adiante != -2) {  // 64 good steps, or the aim reached
    a.MeCrazyCnt = -2;
    return r;
  }
  const std::int32_t d = contornar_obstaculo(estado, plano, x, y, mx, my, tabelas);
  a.MeCrazyCnt = estado::sub16(a.MeCrazyCnt, 1);
  return d;
}

void entrar_no_ninho(Estado& estado, const TabelasAmarela& tabelas) {
  auto& a = estado.amarela;
  estado.empurrar_evento(estado::Evento::tema_do_ninho());
  if (a.MeDropAlarm != 0) {
    a.MeDropAlarm = 0;
    estado.CheiroVisivel = -1;
  }
  const Estado::Vizinhanca viz(tabelas);
  // The old mark must be cleared while plane, position and direction still describe the yard cell.
  estado.limpar_ocupante(viz, a.MePlane, a.MeLocX, a.MeLocY, a.MeType, a.MeDir);
  // Column 64's hole belongs to whichever colony recorded it for this row.
  std::int32_t colonia = a.MeLocX <= 64 ? 0 : 1;
  if (a.MeLocY >= 0 && a.MeLocY <= 63) {
    const auto linha = static_cast<std::size_t>(a.MeLocY);
    if (estado.colonia_preta.HoleMap[linha] == a.MeLocX)
      colonia = 0;
    else if (estado.colonia_vermelha.HoleMap[linha] == a.MeLocX)
      colonia = 1;
  }
  const bool rainha = a.MeType == TIPO_RAINHA;
  // The row has to be copied before MeLocY is overwritten. A hole at (80, 20) recorded by the red
  // colony leads to plane 3, cell (20, 1), or (20, 2) for a queen, whose tail takes row 1.
  a.MeLocX = a.MeLocY;
  a.MeLocY = rainha ? 2 : 1;
  a.MeDir = 4;
  a.MePlane = static_cast<std::int16_t>(colonia + 2);
  abrir_entrada(estado, viz, a.MePlane, a.MeLocX, a.MeLocY);
  estado::Grade* ocupantes = estado.ocupantes(a.MePlane);
  ocupantes->escrever(a.MeLocX, a.MeLocY, MARCA_AMARELA);
  if (rainha) ocupantes->escrever(a.MeLocX, a.MeLocY - 1, MARCA_CAUDA);
}

std::int32_t largar_terra(Estado& estado, const TabelasAmarela& tabelas, std::int32_t plano,
                          std::int32_t x, std::int32_t y, std::int32_t alvo_x,
                          std::int32_t alvo_y) {
  auto& a = estado.amarela;
  if (a.MeType != 40 && a.MeType != 72) return 0;
  const auto teste = [](const Estado& e, std::int32_t p, std::int32_t cx, std::int32_t cy) {
    return e.celula_para_carga(p, cx, cy);
  };
  const auto v = procurar_vizinha(estado, tabelas, plano, x, y, alvo_x, alvo_y, teste);
  if (!v) return 0;
  a.MeDir = static_cast<std::int16_t>(v->dir);
  if (plano <= 1) {
    // A hole joins two maps, so both ends are changed: yard row 20 matches nest column 20. The
    // hole test comes before the write that replaces the yard cell's terrain.
    if (celula_e_buraco(estado, plano, v->x, v->y)) {
      const auto linha = static_cast<std::size_t>(v->y);
      if (estado.colonia_preta.HoleMap[linha] == v->x)
        estado.ninho_preto.Map.escrever(v->y, 0, 49);
      else if (estado.colonia_vermelha.HoleMap[linha] == v->x)
        estado.ninho_vermelho.Map.escrever(v->y, 0, 49);
    }
    estado.MapA.escrever(v->x, v->y, 81);
  } else {
    estado::Grade& mapa = *estado.terreno(plano);
    if (celula_e_buraco(estado, plano, v->x, v->y)) {
      mapa.escrever(v->x, v->y, 49);
      // Bytes of 128 and more are no column (they are negative in the saved game).
      const std::uint8_t h =
          estado.colonia(plano == 3 ? 1 : 0).HoleMap[static_cast<std::size_t>(v->x)];
      estado.MapA.escrever(h, v->x, 81);
    } else {
      mapa.escrever(v->x, v->y, 48);
    }
  }
  // Subtracting 24 gives the type without the load: 40 becomes 16 and 72 becomes 48.
  a.MeType = estado::sub16(a.MeType, 24);
  estado.empurrar_som(tabelas.sons.pedrinha);
  return 1;
}

void terminar_ordem(Estado& estado) {
  auto& a = estado.amarela;
  a.MeGoalPlane = a.MePlane;
  a.MeGoalX = a.MeLastX = a.MeLocX;
  a.MeGoalY = a.MeLastY = a.MeLocY;
  a.MeSteps = a.MeDis = a.MePrevDis = 0;
  // Without this reset, an order after a spent edge walk would start at -1 and get no edge walk of
  // its own.
  a.MeCrazyCnt = -2;
  a.MeMoveMe = 0;
  a.MeCmd = 0;
}

}  // namespace engine::rules::amarela
