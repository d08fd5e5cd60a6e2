/*
 * Turns a click into an order for the yellow ant and carries that order out, at most one walked
 * cell per call. alvo_do_clique writes command, goal and target into estado.amarela, and
 * passo_movimento_amarela later reads them from there. It lets andar choose and take the step,
 * then acts on the result: 0 goes on, -1 arrived, -2 failed. Commands 3 and 4 end beside another
 * ant in a fight or a meal, while command 1 hands its goal cell to agir_no_alvo. Both results
 * below zero close the order through terminar, which can still kill the ant on a shock cell.
 */
#include "rules/amarela/movimento.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <optional>

#include "rules/amarela/celulas.hpp"
#include "rules/amarela/luta.hpp"
#include "rules/amarela/morte.hpp"
#include "rules/amarela/passo.hpp"
#include "rules/amarela/rota.hpp"
#include "rules/baloes.hpp"
#include "rules/mensagem_faixa.hpp"

namespace engine::rules::amarela {

namespace {

using estado::EntradaFormiga;
using estado::Estado;

constexpr std::int32_t NINHO_PRETO = 2;
constexpr std::int32_t NINHO_VERMELHO = 3;
// Body types are multiples of 8, and bit 8 marks a load: 16 becomes 24 with food or 40 with earth,
// 48 becomes 56 or 72.
constexpr std::int16_t TIPO_OPERARIA = 16;
constexpr std::int16_t TIPO_SOLDADO = 48;
constexpr std::int16_t TIPO_ALADA = 64;
constexpr std::int32_t TERRA_SOLTA = 48;     // loose nest earth, carried away as a load
constexpr std::int32_t ENTRADA_TAPADA = 49;  // an entrance plugged with earth
// The two ends of one hole: 24 is written in the nest's grid, 80 in the yard's.
constexpr std::int32_t ENTRADA = 24;
constexpr std::int32_t BURACO = 80;
constexpr std::int32_t PASSAGEM = 20;   // nest cell leading into the other nest
constexpr std::int32_t CHOQUE_A = 118;  // house-patch cells where an order may not end alive
constexpr std::int32_t CHOQUE_B = 120;

// Plane 0 is the yard, like plane 1.
std::int32_t plano_real(std::int32_t plano) {
  return plano == 0 ? 1 : plano;
}
bool no_quintal(std::int32_t plano) {
  return plano == 0 || plano == 1;
}
bool no_ninho(std::int32_t plano) {
  return plano == NINHO_PRETO || plano == NINHO_VERMELHO;
}
// Any plane but the red nest gives colony 0, so callers check first that the plane is a nest.
std::int32_t colonia_do_ninho(std::int32_t plano) {
  return plano == NINHO_VERMELHO ? 1 : 0;
}
bool entre(std::int32_t v, std::int32_t a, std::int32_t b) {
  return v >= a && v <= b;
}
bool auto_track(const Estado& e) {
  return e.OptionStates[0] != 0;
}

// A queen turns with her tail; any other body only changes its facing.
void virar_para(Estado& e, const TabelasAmarela& t, std::int32_t x, std::int32_t y) {
  auto& a = e.amarela;
  const std::int32_t d = direcao_para(a.MeLocX, a.MeLocY, x, y);
  if (d < 0) return;
  // Her tail fills a cell of its own, so she is placed again with the new facing instead of having
  // MeDir changed alone.
  if (a.MeType == TIPO_RAINHA)
    posicionar_amarela(e, t, a.MePlane, a.MeLocX, a.MeLocY, a.MeType, d);
  else
    a.MeDir = static_cast<std::int16_t>(d);
}

// The slot of the order's target when it is still the ant that was chosen (only its facing and
// load bits may have changed).
std::optional<std::size_t> alvo_valido(const Estado& e) {
  // The target is stored as a slot number, and the slot may have been emptied or reused since the
  // click. The mask ~15 ignores the three facing bits and the load bit: 19 against 27 differs by 8
  // and still matches, 19 against 51 differs by 32 and does not.
  const auto& a = e.amarela;
  if (a.MeTargLifePlane < 0 || a.MeTargLifePlane > 3 || a.MeTargIndex < 0) return std::nullopt;
  const auto lista = e.formigas(a.MeTargLifePlane);
  const auto i = static_cast<std::size_t>(a.MeTargIndex);
  if (i >= lista.size()) return std::nullopt;
  if (((std::int32_t{lista[i].T} ^ std::int32_t{a.MeTargLife}) & ~15) != 0) return std::nullopt;
  return i;
}

// An arrival on a new plane: reported only where the map window shows another plane and the
// view does not already track the yellow ant.
std::int32_t chegada_em_outro_plano(Estado& e) {
  // The result is always -1, so andar can return it directly as "arrived".
  if (e.vista_mapa.MapPlane != e.amarela.MePlane && !auto_track(e)) anunciar_posicao(e);
  return -1;
}

// Out of a nest onto the yard beside the hole of the yellow ant's column.
void sair_do_ninho(Estado& e, const TabelasAmarela& t) {
  // Nest columns are yard rows: HoleMap[c] holds the yard x of the hole whose y is c. With
  // HoleMap[30] at 50, an ant leaving nest cell (30, 0) comes out beside yard cell (50, 30). The
  // old cell is cleared first, while MePlane and MeLoc still describe it.
  auto& a = e.amarela;
  const Estado::Vizinhanca viz(t);
  baloes::atualizar_baloes(e);
  e.empurrar_evento(estado::Evento::tema_do_ninho());
  e.limpar_ocupante(viz, a.MePlane, a.MeLocX, a.MeLocY, a.MeType, a.MeDir);

  const std::int32_t plano_antigo = a.MePlane;
  const std::int32_t colonia = colonia_do_ninho(plano_antigo);
  // The caller stands inside the nest, so the column indexes the hole map.
  const std::int32_t c = std::clamp<std::int32_t>(a.MeLocX, 0, 63);
  auto& bloco = e.colonia(colonia);
  // Zero means that this column has no hole yet, so one is opened and the map is read again below.
  if (bloco.HoleMap[static_cast<std::size_t>(c)] == 0)
    e.abrir_buraco(viz, viz.borda_buraco, colonia, c);
  const std::int32_t h = bloco.HoleMap[static_cast<std::size_t>(c)];
  a.MeLocX = static_cast<std::int16_t>(h);
  a.MeLocY = static_cast<std::int16_t>(c);

  // q is the preferred way out, toward the goal where there is one. A negative answer must not
  // survive, since q becomes the facing if the search below finds nothing.
  std::int32_t q = 0;
  if (no_quintal(a.MeGoalPlane)) {
    q = std::max(direcao_para(h, c, a.MeGoalX, a.MeGoalY), 0);
  } else if (no_ninho(a.MeGoalPlane) && a.MeGoalPlane != plano_antigo) {
    q = escolher_direcao(e, t, 1, h, c, a.MeGoalPlane, a.MeGoalX, a.MeGoalY);
    if (q < 0) q = e.avancar_srand1() % 8;
  } else {
    // The nest just left (or a goal plane that selects nothing): away from the yard's edge.
    q = h < 64 ? 2 : 6;
  }

  const bool rainha = a.MeType == TIPO_RAINHA;
  // A queen comes out two cells from the hole, which leaves the cell between for her tail.
  const std::int32_t s = rainha ? 2 : 1;
  const std::int32_t teto = e.TERRAINset != 0 ? 96 : 84;
  // Fallback when no direction passes the search: the next cell in x, or the second for a queen,
  // wrapped at the yard's width. A hole at x 127 gives 0, or 1 for a queen.
  std::int32_t nx = (h + 1 + (rainha ? 1 : 0)) % 128;
  std::int32_t ny = c;
  std::int32_t face = q;
  // Directions are tried as offsets from q in the table's order, and the first cell with ground
  // below the ceiling wins. The mask keeps them in 0..7, so q 0 with offset -1 becomes 7.
  for (const std::int8_t desvio : t.desvios_busca) {
    const std::int32_t d = (q + desvio) & 7;
    const auto k = static_cast<std::size_t>(d);
    const std::int32_t x = h + s * t.dx8[k];
    const std::int32_t y = c + s * t.dy8[k];
    if (!dentro_do_plano(1, x, y)) continue;
    if (const auto v = e.MapA.ler(x, y); v && *v < teto) {
      nx = x;
      ny = y;
      face = d;
      break;
    }
  }
  a.MePlane = 1;
  a.MeLocX = static_cast<std::int16_t>(nx);
  a.MeLocY = static_cast<std::int16_t>(ny);
  a.MeDir = static_cast<std::int16_t>(face);
  e.LifeMapA.escrever(nx, ny, MARCA_AMARELA);
  if (rainha) {
    // Flipping bit 4 gives the opposite of eight directions: facing 2 puts the tail toward 6.
    const auto atras = static_cast<std::size_t>(face ^ 4);
    e.LifeMapA.escrever(nx + t.dx8[atras], ny + t.dy8[atras], MARCA_CAUDA);
  }
}

// Steps 2..8 of the movement: a walked direction or 0 (go on), -1 arrived, -2 failed.
struct Andamento {
  std::int32_t r = 0;
  std::optional<std::size_t> alvo_ao_lado;  // the target's slot when it stood adjacent
};

// The order of the checks matters: a lost target or an impossible goal fails before anything
// moves, an action on the goal comes before the walk, and only then is a step taken. Holes, nest
// exits and passages are tested last, on the cell just reached.
Andamento andar(Estado& e, const TabelasAmarela& t) {
  auto& a = e.amarela;
  // Commands 3 and 4 chase a live ant, so its present position is copied into the goal on every
  // call. Being within one cell, diagonals included, counts as arrival.
  if (a.MeCmd >= 3) {
    const auto slot = alvo_valido(e);
    if (!slot) return {-2, {}};
    const EntradaFormiga alvo = e.formigas(a.MeTargLifePlane)[*slot];
    if (plano_real(a.MeTargLifePlane) == plano_real(a.MePlane) &&
        std::abs(alvo.X - a.MeLocX) <= 1 && std::abs(alvo.Y - a.MeLocY) <= 1) {
      virar_para(e, t, alvo.X, alvo.Y);
      baloes::atualizar_baloes(e);
      return {-1, slot};
    }
    a.MeTargLifeX = a.MeGoalX = alvo.X;
    a.MeTargLifeY = a.MeGoalY = alvo.Y;
  }
  // A goal plane that selects no grid can never be reached.
  if (a.MeGoalPlane < 0 || a.MeGoalPlane > 3) return {-2, {}};

  // Command 1 acts from the neighbouring cell, without stepping onto the goal. Adding 1 to the
  // direction lets "no direction" use entry 0 of the nine-entry tables, so an ant already on its
  // goal can act there too. A result of 0 means there was nothing to do, and the walk goes on.
  if (a.MeCmd == 1 && plano_real(a.MePlane) == plano_real(a.MeGoalPlane)) {
    const std::int32_t m = direcao_para(a.MeLocX, a.MeLocY, a.MeGoalX, a.MeGoalY) + 1;
    const auto k = static_cast<std::size_t>(m);
    std::int32_t nx = a.MeLocX + t.dx9[k];
    std::int32_t ny = a.MeLocY + t.dy9[k];
    if (!entre(nx, 0, 127)) nx = a.MeLocX;
    if (!entre(ny, 0, 63)) ny = a.MeLocY;
    if (nx == a.MeGoalX && ny == a.MeGoalY) {
      const std::int32_t feito = agir_no_alvo(e, t, a.MeGoalPlane, nx, ny);
      if (feito == 1) return {-1, {}};
      if (feito == -1) return {-2, {}};
    }
  }

  const std::int32_t d =
      escolher_direcao(e, t, a.MePlane, a.MeLocX, a.MeLocY, a.MeGoalPlane, a.MeGoalX, a.MeGoalY);
  // Here -1 means no step is left to take, and any lower value means no way was found.
  if (d < 0) return {d == -1 ? -1 : -2, {}};

  a.MeLastX = a.MeLocX;
  a.MeLastY = a.MeLocY;
  const auto k = static_cast<std::size_t>(d & 7);
  posicionar_amarela(e, t, a.MePlane, a.MeLocX + t.dx8[k], a.MeLocY + t.dy8[k], a.MeType, d);
  a.MeSteps = estado::soma16(a.MeSteps, 1);
  const std::int32_t x = a.MeLocX;
  const std::int32_t y = a.MeLocY;

  if (no_quintal(a.MePlane)) {
    // The scent grids have half the yard's resolution, so yard cell (127, 63) falls on scent cell
    // (63, 31).
    const std::int32_t u = x / 2;
    const std::int32_t v = y / 2;
    // Only bodies carrying food, 24 and 56, lay a trail. The stronger value stays: strength 30
    // over a cell of 40 leaves 40. The strength then drops by one per step until it reaches the
    // floor.
    if (a.MeScent > 0 && (a.MeType == 24 || a.MeType == 56)) {
      grade::Grade& trilha = a.MeColor == 0 ? e.PherMapBT : e.PherMapRT;
      const auto forca = static_cast<std::uint8_t>(a.MeScent & 0xFF);
      if (const auto c = trilha.ler(u, v)) trilha.escrever(u, v, std::max(*c, forca));
      if (a.MeScent > t.regras.rastro_minimo) --a.MeScent;
    }
    if (a.MeDropAlarm != 0) {
      if (const auto c = e.PherMapA.ler(u, v)) {
        const std::int32_t novo =
            std::min<std::int32_t>(*c + t.regras.alarme_por_passo, t.regras.teto_alarme);
        e.PherMapA.escrever(u, v, static_cast<std::uint8_t>(novo));
      }
    }
  } else {
    e.ajustar_vizinhos_ninho9(t, colonia_do_ninho(a.MePlane), x, y);
  }

  // Walking costs life on every second step, when the count turns odd. A winged ant that has
  // founded no nest also draws on the black colony's health, which is not taken below zero here.
  if ((a.MeSteps & 1) != 0) {
    if (a.MeType == TIPO_ALADA && a.MeNestStarted == 0 && e.colonia_preta.Health > 0 &&
        e.AlwaysHealthy == 0)
      --e.colonia_preta.Health;
    perder_vida(e, t, 1);
  }

  if (no_quintal(a.MePlane)) {
    if (!celula_e_buraco(e, a.MePlane, x, y)) return {0, {}};
    // Walking over a hole does not by itself lead down. The ant enters if its goal is in a nest or
    // is this very hole, and only the second case ends the order.
    const bool meta_no_ninho = no_ninho(a.MeGoalPlane);
    const bool meta_aqui = no_quintal(a.MeGoalPlane) && a.MeGoalX == x && a.MeGoalY == y;
    if (!meta_no_ninho && !meta_aqui) return {0, {}};
    baloes::atualizar_baloes(e);
    entrar_no_ninho(e, t);
    if (meta_no_ninho) return {0, {}};
    return {chegada_em_outro_plano(e), {}};
  }
  if (y == 0) {
    // Worked out before sair_do_ninho, which changes the plane and position being compared.
    const bool meta_aqui = a.MeGoalPlane == a.MePlane && a.MeGoalX == x && a.MeGoalY == 0;
    sair_do_ninho(e, t);
    return {meta_aqui ? chegada_em_outro_plano(e) : 0, {}};
  }
  // A passage joins the same coordinates of both nests: (20, 40) in plane 2 leads to (20, 40) in
  // plane 3. It is taken only when it is the goal itself, and a queen stays where she is.
  if (a.MeGoalPlane == a.MePlane && a.MeGoalX == x && a.MeGoalY == y &&
      terreno_em(e, a.MePlane, x, y) == PASSAGEM && a.MeType != TIPO_RAINHA) {
    const Estado::Vizinhanca viz(t);
    e.limpar_ocupante(viz, a.MePlane, x, y, a.MeType, a.MeDir);
    a.MePlane = static_cast<std::int16_t>(a.MePlane == NINHO_PRETO ? NINHO_VERMELHO : NINHO_PRETO);
    e.ocupantes(a.MePlane)->escrever(x, y, MARCA_AMARELA);
    e.empurrar_som(t.sons.passagem);
    anunciar_posicao(e);
    if (a.MePlane == NINHO_VERMELHO)
      e.empurrar_evento(mensagem_faixa::evento(t.mensagens.faixa_ninho_vermelho));
    return {-1, {}};
  }
  return {0, {}};
}

// The order is closed before the shock test, so matar_amarela runs with no order still open.
void terminar(Estado& e, const TabelasAmarela& t) {
  terminar_ordem(e);
  const auto& a = e.amarela;
  if (!no_quintal(a.MePlane) || e.TERRAINset == 0) return;
  const std::int32_t piso = terreno_em(e, a.MePlane, a.MeLocX, a.MeLocY);
  if (piso == CHOQUE_A || piso == CHOQUE_B)
    matar_amarela(e, t, static_cast<std::int32_t>(CausaMorte::choque));
}

}  // namespace

// An ant under the click is tried first, then the yard, then the nest. Clicks that give an order
// set MeMoveMe, except in mode 1, where a yard click goes to the spider.
std::int32_t alvo_do_clique(Estado& estado, std::int32_t plano, std::int32_t x, std::int32_t y) {
  auto& a = estado.amarela;
  std::uint8_t c = 0;
  if (dentro_do_plano(plano, x, y))
    if (const auto o = estado.ocupantes(plano)->ler(x, y)) c = *o;

  if (c != 0 && c < MARCA_CAUDA && a.MeMode == 0 && (c & 120) != 0) {
    const auto lista = estado.formigas(plano);
    std::optional<std::size_t> slot;
    // The grid holds only the ant's code, so its slot is found by matching position and code, from
    // the highest slot down.
    for (std::size_t i = lista.size(); i-- > 0;)
      if (lista[i].X == x && lista[i].Y == y && lista[i].T == c) {
        slot = i;
        break;
      }
    if (!slot) {
      // An order of 3 or 4 already under way loses its target here too, and the next step ends it
      // as failed.
      a.MeTargIndex = -1;
      return CLIQUE_NADA;
    }
    a.MeTargIndex = static_cast<std::int16_t>(*slot);
    // Bit 128 is the colony's side: the other side gives command 3, a fight, and the same side
    // gives 4, a request for food.
    a.MeCmd = static_cast<std::int16_t>((c & 128) != (a.MeColor & 128) ? 3 : 4);
    a.MeTargLife = c;
    a.MeTargLifePlane = a.MeGoalPlane = static_cast<std::int16_t>(plano_real(plano));
    a.MeTargLifeX = a.MeGoalX = static_cast<std::int16_t>(x);
    a.MeTargLifeY = a.MeGoalY = static_cast<std::int16_t>(y);
    a.MeCrazyCnt = -2;
    if (no_ninho(plano) && y < 2) a.MeGoalX = static_cast<std::int16_t>(std::clamp(x, 1, 62));
    a.MeMoveMe = 1;
    return CLIQUE_ORDEM;
  }

  if (no_quintal(plano)) {
    if (a.MeMode == 1) {
      mirar_aranha(estado, x, y, 1);
      return CLIQUE_ORDEM;
    }
    a.MeGoalPlane = 1;
    a.MeGoalX = static_cast<std::int16_t>(x);
    a.MeGoalY = static_cast<std::int16_t>(y);
    a.MeMoveMe = 1;
    a.MeCmd = 1;
    a.MeCrazyCnt = -2;
    return CLIQUE_ORDEM;
  }
  if (!no_ninho(plano) || a.MeMode != 0) return CLIQUE_NADA;

  // Earth is dug where clicked; on row 0 only from inside a nest or from the yard (the goal's
  // column is limited below either way).
  const std::int32_t t = terreno_em(estado, plano, x, y);
  const bool cavar = entre(t, 28, 46) && (y > 0 || no_ninho(a.MePlane) || no_quintal(a.MePlane));
  // Command 2 only walks to the cell, while command 1 also acts on it from beside. A loaded ant
  // sent to open floor thus gets 1 and puts its load down there, but a click on diggable earth
  // stays 2 even with a load.
  std::int32_t cmd = 2;
  if (!cavar && ((a.MeType & 8) != 0 || achar_item(estado, plano, x, y) || entre(t, 16, 19) ||
                 t == TERRA_SOLTA || t == ENTRADA_TAPADA))
    cmd = 1;
  a.MeCmd = static_cast<std::int16_t>(cmd);
  a.MeGoalPlane = static_cast<std::int16_t>(plano);
  a.MeGoalX = static_cast<std::int16_t>(y <= 1 ? std::clamp(x, 1, 62) : x);
  a.MeGoalY = static_cast<std::int16_t>(y);
  a.MeCrazyCnt = -2;
  a.MeMoveMe = 1;
  return CLIQUE_ORDEM;
}

// True means the spider was locked onto an ant. Aiming with the tool at a cell without one changes
// nothing and keeps the tool in hand; without the tool, the spider gets the bare point and MeCmd
// takes `valor`.
bool mirar_aranha(Estado& estado, std::int32_t x, std::int32_t y, std::int32_t valor) {
  constexpr std::int16_t FERRAMENTA_ALVO = 11;
  const bool tomando_alvo = estado.CurGameTool == FERRAMENTA_ALVO;
  auto& s = estado.aranha;
  if (tomando_alvo || valor != 0) {
    std::optional<std::size_t> slot;
    const std::uint8_t c =
        dentro_do_plano(1, x, y) ? estado.LifeMapA.ler(x, y).value_or(0) : std::uint8_t{0};
    if (c != 0) {
      const auto lista = estado.formigas(1);
      for (std::size_t i = lista.size(); i-- > 0;)
        if (lista[i].X == x && lista[i].Y == y && lista[i].T == c) {
          slot = i;
          break;
        }
    }
    if (slot) {
      s.StargLife = c;
      s.Starg = static_cast<std::int16_t>(*slot);
      s.SMode = 2;
      if (tomando_alvo) {
        estado.amarela.MeSMode = 6;
        estado.CurGameTool = -1;
      }
      return true;
    }
    if (tomando_alvo) return false;
  }
  s.StargLife = -1;
  s.SMode = 0;
  s.Starg = -2;
  s.SuserX = static_cast<std::int16_t>(x);
  s.SuserY = static_cast<std::int16_t>(y);
  estado.amarela.MeCmd = static_cast<std::int16_t>(valor);
  return false;
}

// Returns 1 when something was done, -1 when the action was refused and 0 when the goal offers
// nothing. A load is dealt with before all else, then brood, earth and food, and last the founding
// of a nest.
std::int32_t agir_no_alvo(Estado& estado, const TabelasAmarela& tabelas, std::int32_t plano,
                          std::int32_t gx, std::int32_t gy) {
  auto& a = estado.amarela;
  const std::int32_t x = a.MeLocX;
  const std::int32_t y = a.MeLocY;
  const bool celula_propria = plano_real(plano) == plano_real(a.MePlane) && gx == x && gy == y;

  // Facing the goal, then eating what the action left to eat.
  const auto concluir = [&]() -> std::int32_t {
    virar_para(estado, tabelas, gx, gy);
    baloes::atualizar_baloes(estado);
    // MeFoodInType is a pending meal: zero or more is eaten after the turn and reset to -1, so it
    // is not eaten twice.
    if (a.MeFoodInType >= 0) {
      comer(estado, tabelas, a.MeFoodInType);
      a.MeFoodInType = -1;
    }
    return 1;
  };
  // A winged breeder without a nest founds one on its own yard cell.
  const auto fundar = [&]() -> std::int32_t {
    if (a.MeType != TIPO_ALADA || a.MeNestStarted != 0 || !no_quintal(a.MePlane) ||
        !no_quintal(plano) || gx != x || gy != y)
      return 0;
    // At x 127 or y 63 the yard answers yes without making a hole: nothing to go down. The
    // house patch's hole code (89) is not one the hole test knows, so the edge is tested here.
    if (!estado.abrir_quintal(tabelas, x, y) || x >= 127 || y >= 63) return -1;
    entrar_no_ninho(estado, tabelas);
    anunciar_posicao(estado);
    return 1;
  };

  if ((a.MeType & 8) != 0) {
    if ((a.MeType & 7) != 0) return -1;
    bool largou = false;
    // Dividing by 8 names the load: 8 is brood, 24 and 56 are food, 40 and 72 are earth.
    switch (a.MeType / 8) {
      case 1:
        largou = largar_ovo(estado, tabelas, a.MePlane, x, y, gx, gy);
        break;
      case 3:
      case 7:
        largou = largar_comida(estado, tabelas, a.MePlane, x, y, gx, gy);
        break;
      case 5:
      case 9:
        largou = largar_terra(estado, tabelas, a.MePlane, x, y, gx, gy) == 1;
        break;
      default:
        break;
    }
    return largou ? 1 : -1;
  }

  if (a.MeType == TIPO_OPERARIA || a.MeHealth < tabelas.regras.vida_canibal) {
    a.MeEggCarried = 253;
    if (const auto item = achar_item(estado, plano, gx, gy)) {
      if (item->slot >= 0) estado.formigas(plano)[static_cast<std::size_t>(item->slot)] = {};
      // On the ant's own cell the grid holds her own mark, which must stay.
      if (!celula_propria) estado.ocupantes(plano)->escrever(gx, gy, 0);
      // Below this health any unloaded body eats the brood on the spot; otherwise the worker
      // becomes type 8 and carries it.
      if (a.MeHealth < tabelas.regras.vida_canibal) {
        a.MeFoodInType = 3;
      } else {
        estado.empurrar_som(tabelas.sons.ovo);
        a.MeEggCarried = item->tipo;
        a.MeType = 8;
      }
      return concluir();
    }
  }

  const std::int32_t t = terreno_em(estado, plano, gx, gy);
  if (a.MeType == TIPO_OPERARIA || a.MeType == TIPO_SOLDADO) {
    bool terra = false;
    if (no_quintal(plano) && entre(t, 81, 83)) {
      // The yard row indexes the hole map of the colony on that half. If that row's hole lies at
      // gx, the earth was plugging it, and both ends are reopened: with HoleMap[30] at 50,
      // clearing yard (50, 30) also opens nest cell (30, 0). Otherwise the cell turns into plain
      // ground.
      const auto linha = static_cast<std::size_t>(gy);
      const std::int32_t colonia = gx < 64 ? 0 : 1;
      if (estado.colonia(colonia).HoleMap[linha] != gx) {
        estado.MapA.escrever(gx, gy,
                             estado.TERRAINset != 0
                                 ? std::uint8_t{0}
                                 : static_cast<std::uint8_t>(estado.avancar_srand1() % 16));
      } else {
        estado.ninho(colonia).Map.escrever(gy, 0, ENTRADA);
        estado.MapA.escrever(gx, gy,
                             estado.TERRAINset != 0
                                 ? static_cast<std::uint8_t>(89 + estado.avancar_srand1() % 7)
                                 : std::uint8_t{BURACO});
      }
      terra = true;
    } else if (no_ninho(plano) && t == TERRA_SOLTA) {
      estado.terreno(plano)->escrever(gx, gy,
                                      static_cast<std::uint8_t>(estado.avancar_srand1() % 8));
      terra = true;
    } else if (no_ninho(plano) && t == ENTRADA_TAPADA) {
      estado.terreno(plano)->escrever(gx, gy, ENTRADA);
      // The cell lies inside the nest, so its column indexes the hole map; bytes of 128 and
      // more are no yard column.
      const std::uint8_t h =
          estado.colonia(colonia_do_ninho(plano)).HoleMap[static_cast<std::size_t>(gx)];
      if (h < 128) estado.MapA.escrever(h, gx, BURACO);
      terra = true;
    }
    if (terra) {
      a.MeType = a.MeType == TIPO_OPERARIA ? std::int16_t{40} : std::int16_t{72};
      estado.empurrar_som(tabelas.sons.pedrinha);
      return concluir();
    }
  }

  const bool comida_quintal =
      no_quintal(plano) && (estado.TERRAINset != 0 ? entre(t, 24, 39) : entre(t, 72, 75));
  const bool comida_ninho = no_ninho(plano) && entre(t, 16, 19);
  if (!comida_quintal && !comida_ninho) return a.MeType == TIPO_ALADA ? fundar() : 0;

  const bool com_fome = a.MeWantFood != 0;
  // A hungry ant eats whatever her body, but only an unloaded worker or soldier can carry food
  // away.
  if (!com_fome && a.MeType != TIPO_OPERARIA && a.MeType != TIPO_SOLDADO)
    return a.MeType == TIPO_ALADA ? fundar() : 0;
  if (comida_quintal) {
    // Each bite lowers the code by one. On the ordinary yard 75 goes down to 72 and then to random
    // ground 0..15; on the house patch each group of four ends in its own floor code, so 36
    // becomes (36 - 24) / 4 = 3.
    std::int32_t novo = t - 1;
    if (estado.TERRAINset != 0) {
      if ((t & 3) == 0) novo = (t - 24) / 4;
    } else if (t == 72) {
      novo = estado.avancar_srand1() % 16;
    }
    estado.MapA.escrever(gx, gy, static_cast<std::uint8_t>(novo));
    if (estado.FoodA > 0) --estado.FoodA;
    if (!com_fome) {
      // Carried food starts a trail at full strength. The squared distance to the last hole is
      // kept, and the previous distance starts one higher: 3 and 4 cells away give 25 and 26.
      a.MeScent = tabelas.regras.rastro_inicial;
      const estado::Ponto buraco = estado.colonia_preta.LastNewHole;
      const std::int64_t dx = std::int64_t{gx} - buraco.x;
      const std::int64_t dy = std::int64_t{gy} - buraco.y;
      a.MeDis = static_cast<std::int16_t>(static_cast<std::uint16_t>(dx * dx + dy * dy));
      a.MePrevDis = estado::soma16(a.MeDis, 1);
      const auto forca = static_cast<std::uint8_t>(a.MeScent & 0xFF);
      if (const auto c = estado.PherMapBT.ler(gx / 2, gy / 2))
        estado.PherMapBT.escrever(gx / 2, gy / 2, std::max(*c, forca));
    }
  } else {
    estado.consumir_celula_ninho(colonia_do_ninho(plano), gx, gy);
  }
  if (com_fome) {
    a.MeFoodInType = 0;
  } else {
    estado.empurrar_som(tabelas.sons.comida);
    // Adding 8 sets the load bit, 16 to 24 or 48 to 56, the types for which andar lays the trail.
    a.MeType = estado::soma16(a.MeType, 8);
  }
  return concluir();
}

void passo_movimento_amarela(Estado& estado, const TabelasAmarela& tabelas) {
  auto& a = estado.amarela;
  if (a.MeMoveMe == 0 || fora_de_jogo(estado)) return;
  const Andamento andamento = andar(estado, tabelas);
  const std::int32_t r = andamento.r;

  if (auto_track(estado)) anunciar_posicao(estado);
  if (r == -2) {
    estado.empurrar_som(tabelas.sons.erro);
    anunciar_posicao(estado);
    terminar(estado, tabelas);
    return;
  }
  if (r == -1) {
    if (a.MeCmd == 3) {
      // The flag is up only during this fight, marking it as begun by the yellow ant.
      a.MeStartedFight = 1;
      lutar_com_amarela(estado, tabelas, a.MeTargLifePlane, a.MeTargIndex);
      a.MeStartedFight = 0;
    } else if (a.MeCmd == 4) {
      // The target still stands where step 2 found it beside the yellow ant.
      if (andamento.alvo_ao_lado && alvo_valido(estado) == andamento.alvo_ao_lado) {
        EntradaFormiga& alvo = estado.formigas(a.MeTargLifePlane)[*andamento.alvo_ao_lado];
        // Bits 4 to 6 hold the kind, and 6 is a queen, who is not turned because only her own cell
        // is rewritten here.
        const bool rainha = ((alvo.T >> 4) & 7) == 6;
        const std::int32_t d = direcao_para(alvo.X, alvo.Y, a.MeLocX, a.MeLocY);
        if (!rainha && d >= 0) {
          // Only the facing bits change: 19 turned to direction 6 becomes 22. The grid gets the
          // same byte, since clicks find an ant by comparing the two.
          alvo.T = static_cast<std::uint8_t>((alvo.T & 0xF8) | d);
          estado.ocupantes(a.MeTargLifePlane)->escrever(alvo.X, alvo.Y, alvo.T);
          baloes::atualizar_baloes(estado);
        }
      }
      receber_comida(estado, tabelas);
    }
    terminar(estado, tabelas);
    return;
  }
  // Command 0 also ends in the call whose step reaches the goal; the other commands end only
  // through the -1 and -2 branches above.
  if (a.MeCmd == 0 && plano_real(a.MeGoalPlane) == plano_real(a.MePlane) && a.MeGoalX == a.MeLocX &&
      a.MeGoalY == a.MeLocY)
    terminar(estado, tabelas);
}

}  // namespace engine::rules::amarela
