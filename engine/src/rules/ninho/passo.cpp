// The nest walk and one underground ant's step: census, ill-health death and the behaviour of
// its mode (nursing, food, digging, walking, eggs, the queen's two cells, resting, patrol,
// burial). Every random draw sits exactly where the original makes it: the order is behaviour.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/base.hpp"
#include "rules/comum/comum.hpp"
#include "rules/comum/regras.hpp"
#include "rules/ninho/ninho.hpp"

namespace engine::rules::ninho {

namespace {

using estado::grupo;
using estado::soma16;
using estado::soma32;
using estado::sub16;

constexpr std::uint16_t MENSAGEM_RAINHA_PRETA_MORREU = 10015;
constexpr std::uint16_t MENSAGEM_RAINHA_VERMELHA_MORREU = 10016;

// Sight kinds offered to the map's balloons.
constexpr std::int32_t VISTO_NUVEM_OVO = 3;
constexpr std::int32_t VISTO_RAINHA = 2;
constexpr std::int32_t VISTO_DESCANSO = 1;

// Every call moves the one generator kept in the shared state, so adding, dropping or reordering a
// draw shifts all later results. That includes draws skipped by a short-circuited && test.
std::uint16_t sorteio(FormigaNinho& f) {
  return f.estado.avancar_srand1();
}

// Reads the direction held when the step began; f.tipo is a snapshot, so after virar this still
// gives the old facing.
std::int32_t facing(const FormigaNinho& f) {
  return f.tipo & 7;
}

// Outside the map the result is -1, which is why callers test t >= 0 before comparing against an
// upper bound.
std::int32_t terreno(const FormigaNinho& f, std::int32_t x, std::int32_t y) {
  const auto v = f.o_ninho().Map.ler(x, y);
  return v ? *v : -1;
}

// A cell outside the map reads as 0, the same as an empty one.
std::uint8_t ocupante(const FormigaNinho& f, std::int32_t x, std::int32_t y) {
  return f.o_ninho().LifeMap.ler(x, y).value_or(0);
}

void escrever_ocupante(FormigaNinho& f, std::int32_t x, std::int32_t y, std::uint8_t v) {
  f.o_ninho().LifeMap.escrever(x, y, v);
}

// The mask accepts 16 to 19, the four heights that guardar_comida builds.
bool monte_de_comida(const FormigaNinho& f, std::int32_t x, std::int32_t y) {
  const std::int32_t t = terreno(f, x, y);
  return t >= 0 && (t & 0xFC) == 16;
}

// The colony's health against a draw: signed 16-bit health, unsigned draw.
std::int32_t saude(const FormigaNinho& f) {
  return f.colonia().Health;
}

void definir_modo(FormigaNinho& f, std::uint8_t m) {
  f.slot().M = m;
}

std::int32_t passo_x(const FormigaNinho& f, std::int32_t x, std::int32_t d) {
  return soma32(x, f.tabelas.dx8[static_cast<std::size_t>(d & 7)]);
}
std::int32_t passo_y(const FormigaNinho& f, std::int32_t y, std::int32_t d) {
  return soma32(y, f.tabelas.dy8[static_cast<std::size_t>(d & 7)]);
}

// Turns the slot (and its cell) to face d, keeping group and colour.
std::uint8_t virar(FormigaNinho& f, std::int32_t d) {
  auto& s = f.slot();
  // The low three bits of T are the direction, the next four the group and the top bit the red
  // colour. Turning 18 (group 2, facing 2) to direction 5 gives 21.
  const auto t = static_cast<std::uint8_t>((s.T & 0xF8) | (d & 7));
  s.T = t;
  escrever_ocupante(f, f.x, f.y, t);
  return t;
}

void visto(FormigaNinho& f, std::int32_t tipo_visto, std::int32_t x, std::int32_t y) {
  comum::marcar_visto_no_mapa(f.estado, tipo_visto, x, y, f.ninho + 2);
}

// The silly option is on when it reads 1, as everywhere else.
bool opcao_visto(const FormigaNinho& f) {
  return f.estado.OptionStates[5] == 1;
}

// List number as procurar_formiga_ninho expects it: 1 for the black nest, 2 for the red. The
// nursing code passes the same numbers as literals.
std::int32_t lista_do_ninho(const FormigaNinho& f) {
  return f.ninho + 1;
}

// The way out used by black nurses: up the exit grid, or a random direction when it knows none.
void saida_ou_sorteio(FormigaNinho& f) {
  // rumo_saida answers direction + 1 so that 0 can mean "none"; the extra draw happens only in
  // that case.
  const std::int32_t v = rumo_saida(f, f.x, f.y, facing(f));
  const std::int32_t d = v != 0 ? v - 1 : sorteio(f) % 8;
  mover_ou_sortear(f, d);
}

// ---------------------------------------------------------------------------------------------
// Nursing

void cuidar_vermelha(FormigaNinho& f) {
  // Two groups alternate here: group 2 looks for an egg, and picking one up makes it group 1,
  // which carries the egg until it finds a place for it.
  const std::int32_t g = grupo(f.tipo);
  if (g == 2) {
    bool sem_ovo = true;
    if (sorteio(f) % 4 == 0) {
      const std::uint8_t c = ocupante(f, f.x, f.y);
      if (c != 0 && grupo(c) == 0) {
        sem_ovo = false;
        if (const auto i = comum::procurar_formiga_ninho(f.estado, 2, f.x, f.y, c)) {
          // The egg's own slot is freed and the egg lives on only as the nurse's group: 146 (red,
          // group 2, facing 2) becomes 138 (group 1). Mode is left alone, so the next step takes
          // the carrying branch.
          f.o_ninho().List[*i].T = 0;
          auto& s = f.slot();
          s.T = static_cast<std::uint8_t>(s.T - 8);
          return;
        }
      }
    }
    if (sem_ovo) {
      // Health of 100 or more beats every draw, so such a colony's nurses change mode here instead
      // of eating.
      if (saude(f) >= sorteio(f) % 100)
        definir_modo(f, escolher_modo(f, 2));
      else if (monte_de_comida(f, f.x, f.y))
        comum::comer_no_ninho(f.estado, f.ninho, f.x, f.y);
    }
    // Only directions 0, 1, 4 and 5 come from this draw: nurses drift up and down.
    std::int32_t d = facing(f);
    if (sorteio(f) % 4 == 0) d = sorteio(f) & 5;
    mover_ou_sortear(f, d);
    return;
  }
  if (g == 1) {
    if (sorteio(f) % 4 == 0) {
      // Eggs go down only on terrain 0 to 15; elsewhere, or on the other three draws in four, the
      // carrier walks on.
      const std::int32_t t = terreno(f, f.x, f.y);
      if (t >= 0 && t <= 15) {
        auto& s = f.slot();
        // Adding 8 undoes the pickup and returns the nurse to group 2 before the egg takes a slot
        // of its own.
        s.T = static_cast<std::uint8_t>(s.T + 8);
        escrever_ocupante(f, f.x, f.y, s.T);
        f.estado.inserir_formiga_ninho(f.tabelas, 1, f.x, f.y, 130);
        // The slot is fetched again so that no reference is held across a call that adds to the
        // list.
        auto& s2 = f.slot();
        s2.S = 0;
        s2.M = f.tabelas.modo_por_grupo[1];
        return;
      }
    }
    // Three draws in four head deeper. When no deeper neighbour exists, the ant falls through to
    // the random direction below, at the cost of another draw.
    if (sorteio(f) % 4 != 0) {
      if (const std::int32_t d = rumo_fundo(f, f.x, f.y, facing(f)); d >= 0) {
        mover_ou_sortear(f, d);
        return;
      }
    }
    mover_ou_sortear(f, sorteio(f) % 8);
    return;
  }
  // Any other group has no nursing work, so it gets a new mode for its next step but still moves
  // in this one.
  definir_modo(f, escolher_modo(f, g));
  mover_ou_sortear(f, facing(f));
}

void cuidar_preta(FormigaNinho& f) {
  const std::int32_t g = grupo(f.tipo);
  // S carries the nursing state. For group 1 its low three bits hold the egg's stage and bit 8
  // means the descent is over; for group 2 a value of 8 or more means walking out before looking
  // for eggs again.
  const std::uint8_t s = f.slot().S;
  const std::uint8_t c = ocupante(f, f.x, f.y);
  if (g == 1 && s < 8) {
    const std::int32_t d = rumo_fundo(f, f.x, f.y, facing(f));
    // With no deeper cell left the descent ends. Bit 8 leaves the egg's stage intact: S = 3
    // becomes 11, and s & 7 gives 3 back when the egg is set down.
    if (d == -1) f.slot().S = static_cast<std::uint8_t>(s | 8);
    mover_ou_sortear(f, d);
    return;
  }
  if (g == 1) {
    // An occupant of 8 (a carrier like itself) keeps the egg in its jaws.
    if (c == 0 || c > 8) {
      auto& e = f.slot();
      e.T = static_cast<std::uint8_t>(e.T + 8);
      f.estado.inserir_formiga_ninho(f.tabelas, 0, f.x, f.y, static_cast<std::uint8_t>(s & 7));
      auto& e2 = f.slot();
      escrever_ocupante(f, f.x, f.y, e2.T);
      // S = 8 makes the freed nurse walk toward the exit in later nursing steps, instead of
      // picking the same egg up again at once.
      e2.S = 8;
      e2.M = f.tabelas.modo_por_grupo[1];
    }
    saida_ou_sorteio(f);
    return;
  }
  if (g == 2 && s < 8) {
    // Occupants 1 to 7 are black eggs by stage. Since c is below 8, storing it in S also starts
    // the descent branch on the next nursing step.
    if (c >= 1 && c <= 7) {
      if (const auto i = comum::procurar_formiga_ninho(f.estado, 1, f.x, f.y, c)) {
        f.o_ninho().List[*i].T = 0;
        auto& e = f.slot();
        e.T = static_cast<std::uint8_t>(e.T - 8);
        e.S = c;
        return;
      }
      // The cell shows an egg but no list entry matches it, so nothing is picked up and the nurse
      // walks on.
      mover_ou_sortear(f, facing(f));
      return;
    }
    // A healthy colony's nurse gets a second, 1 in 16 draw for a new mode. The pile is looked at
    // only when the health draw fails.
    if (saude(f) >= sorteio(f) % 100) {
      if (sorteio(f) % 16 == 0) definir_modo(f, escolher_modo(f, 2));
    } else if (monte_de_comida(f, f.x, f.y)) {
      comum::comer_no_ninho(f.estado, f.ninho, f.x, f.y);
    }
    mover_ou_sortear(f, facing(f));
    return;
  }
  if (g == 2) {
    // On average after eight such steps the nurse is ready to look for eggs again; it still walks
    // outward in this one.
    if (sorteio(f) % 8 == 0) f.slot().S = 0;
    saida_ou_sorteio(f);
    return;
  }
  if (saude(f) < sorteio(f) % 100 && monte_de_comida(f, f.x, f.y))
    comum::comer_no_ninho(f.estado, f.ninho, f.x, f.y);
  if (sorteio(f) % 8 == 0) definir_modo(f, escolher_modo(f, g));
  mover_ou_sortear(f, facing(f));
}

// ---------------------------------------------------------------------------------------------
// Food and digging

struct Celula {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// The cell one step from the ant in direction d. Nothing when its column leaves 0..63 or its row
// passes 63, and nothing when it lies above row 1: the ant then leaves through the entrance of
// its own column instead.
std::optional<Celula> alvo_ou_saida(FormigaNinho& f, std::int32_t d) {
  const std::int32_t nx = passo_x(f, f.x, d);
  const std::int32_t ny = passo_y(f, f.y, d);
  if (nx < 0 || nx > 63 || ny > 63) return std::nullopt;
  // The entrance is looked up by the ant's own column f.x, not by nx, so a diagonal step upward
  // leaves through the same column as a straight one.
  if (ny < 1) {
    sair_pela_entrada(f, f.x);
    // Callers get the same empty answer for a blocked step and for an attempt to leave, and must
    // end the step on either, since the ant may no longer be in this nest.
    return std::nullopt;
  }
  return Celula{nx, ny};
}

// After a guarded move to (nx, ny), a hungry ant eats from a food pile: the red nest's at the cell
// it left, the black nest's at the cell it reached.
void comer_depois_do_passo(FormigaNinho& f, std::int32_t nx, std::int32_t ny) {
  // The draw stays below 64, so a colony with health of 64 or more does not eat here.
  if (saude(f) >= sorteio(f) % 64) return;
  if (f.ninho == 1)
    f.estado.comer_se_houver_comida(f.ninho, f.x, f.y);
  else
    f.estado.comer_se_houver_comida(f.ninho, nx, ny);
}

void guardar_comida(FormigaNinho& f) {
  const std::int32_t d = rumo_fundo(f, f.x, f.y, facing(f));
  // The 1 in 16 draw is made only when a deeper cell exists, and lets some loads drop on the way
  // down.
  if (d >= 0 && sorteio(f) % 16 != 0) {
    const std::uint8_t novo = virar(f, d);
    const auto alvo = alvo_ou_saida(f, d);
    if (alvo && terreno(f, alvo->x, alvo->y) <= 47) avancar(f, alvo->x, alvo->y, d, novo);
    return;
  }
  // No deeper cell (or the odd draw): the load goes onto the pile here.
  if (const std::int32_t t = terreno(f, f.x, f.y); t >= 0 && t <= 18)
    f.o_ninho().Map.escrever(f.x, f.y, static_cast<std::uint8_t>(t < 16 ? 16 : t + 1));
  auto& b = f.colonia();
  b.Food = soma16(b.Food, 1);
  auto& s = f.slot();
  // Bit 8 is the load, so removing it turns an odd group into the even one below: 26 (group 3)
  // becomes 18 (group 2).
  if ((s.T & 8) != 0) s.T = static_cast<std::uint8_t>(s.T - 8);
  if (saude(f) < sorteio(f) % 100) comum::comer_no_ninho(f.estado, f.ninho, f.x, f.y);
  // The group here comes from the type read at the start of the step, before the load was taken
  // off.
  definir_modo(f, escolher_modo(f, grupo(f.tipo)));
}

void cavar(FormigaNinho& f) {
  const std::int32_t g = grupo(f.tipo);
  // Only groups 2 and 6 dig; any other group spends the step choosing a new mode.
  if (g != 2 && g != 6) {
    definir_modo(f, escolher_modo(f, g));
    return;
  }
  std::int32_t d = rumo_fundo(f, f.x, f.y, facing(f));
  if (d == -1) d = sorteio(f) % 8;
  const std::uint8_t novo = virar(f, d);
  // Row 63 is the last one, so digging ends there. The ant has already turned by then.
  if (f.y == 63) {
    definir_modo(f, escolher_modo(f, g));
    return;
  }
  const auto alvo = alvo_ou_saida(f, d);
  if (!alvo) return;
  const auto [nx, ny] = *alvo;
  const std::int32_t t = terreno(f, nx, ny);
  if (t < 0 || t > 47) return;
  // Terrain 32 to 46 must be dug before it can be entered; 47 and anything below 32 are entered
  // without digging.
  if (t >= 32 && t <= 46) {
    if (!f.estado.cavar_ninho_colonia(f.tabelas, f.tabelas.borda_buraco, f.ninho, nx, ny)) {
      // When the dig is refused, a red ant goes to mode 0 without a draw, while a black one picks
      // from its tables.
      definir_modo(f, f.ninho == 1 ? 0 : escolher_modo(f, g));
      return;
    }
    auto& s = f.slot();
    // Adding 24 moves group 2 to 5 and group 6 to 9, the digger carrying soil; 18 becomes 42. Mode
    // 5 then walks it toward the exits, and andar takes the 24 off again at a wall.
    s.T = static_cast<std::uint8_t>(s.T + 24);
    s.M = 5;
    f.estado.empurrar_som(f.ninho == 0 ? f.tabelas.sons.cavar_preta
                                       : f.tabelas.sons.cavar_vermelha);
  }
  if (!avancar(f, nx, ny, d, novo)) return;
  comer_depois_do_passo(f, nx, ny);
  // The exit grid is refreshed on one step in four, so its values may lag behind the tunnels.
  if (sorteio(f) % 4 == 0) f.estado.atualizar_saida_ninho(f.tabelas, f.ninho, nx, ny);
  if (f.ninho == 1 && terreno(f, nx, ny) == 20) passar_ao_ninho_preto(f, nx, ny);
}

// ---------------------------------------------------------------------------------------------
// Eggs and the queen

void ovo(FormigaNinho& f) {
  auto& b = f.colonia();
  const bool pequena = f.ninho == 0 ? b.PopT < 3 : b.PopT == 1;
  // An egg advances when these low bits of the tick counter are all zero: every 32 ticks in a tiny
  // colony, every 128 otherwise.
  const std::int32_t mascara = pequena ? 31 : 127;
  const bool na_vez = (f.estado.Cycle & mascara) == 0;
  std::uint8_t t = f.tipo;
  // The direction bits of an egg hold its stage. Laid at 1, it grows six times to 7 and hatches on
  // the seventh turn, about 896 ticks at the slow pace.
  if (na_vez && (t & 0x0F) == 7) {
    bool vivo = true;
    std::uint8_t m = 0;
    if (f.ninho == 1) {
      const std::uint16_t r = sorteio(f);
      const auto& castas = f.tabelas.castas_vermelhas;
      if (castas.empty()) erro_interno("castas_vermelhas without rows");
      // Adding 7 before the second remainder brings negative modes into 0 to 6, so -1 gives row 6;
      // the min then stays within a shorter table.
      const std::size_t linha = std::min<std::size_t>(
          static_cast<std::size_t>(((b.StrategicMode % 7) + 7) % 7), castas.size() - 1);
      // An unvalidated caste byte names a group only by its low four bits.
      const std::int32_t g = castas[linha][r % 8] & 15;
      m = escolher_modo(f, g);
      // Builds a red ant facing 2: 128 for the colour, 8 for each group and 2 for the direction.
      // Group 2 gives 146.
      t = static_cast<std::uint8_t>((g * 8 + 130) & 0xFF);
    } else {
      auto& e = f.estado;
      if (e.castas.ModeAuto == 0) {
        const std::uint16_t r1 = sorteio(f);
        const std::uint16_t r2 = sorteio(f);
        // The smaller of two draws must exceed the limit, so the egg dies only when both do. A
        // level of 12800 gives a limit of 100.
        if (std::min(r1 % 255, r2 % 255) > e.castas.modeLevels[2] / 128) {
          e.TotalEggsDiedB = soma32(e.TotalEggsDiedB, 1);
          t = 0;
          vivo = false;
        }
      }
      if (vivo) {
        // MakeMe comes from saved games, the caste window and scripts: only its group bits.
        const std::int32_t g = e.castas.MakeMe & 15;
        // Group 2 goes straight to nursing and costs no draw; other groups choose from the tables.
        m = g == 2 ? 1 : escolher_modo(f, g);
        t = static_cast<std::uint8_t>((g * 8 + 2) & 0xFF);
      }
    }
    if (vivo) {
      escrever_ocupante(f, f.x, f.y, t);
      auto& s = f.slot();
      s.T = t;
      s.S = 0;
      s.M = m;
      return;
    }
  } else if (na_vez) {
    // Stage 7 was handled above, so this increment cannot spill into the group bits.
    t = static_cast<std::uint8_t>(t + 1);
  }
  if (opcao_visto(f)) visto(f, VISTO_NUVEM_OVO, f.x, f.y);
  // Growing, waiting and dying eggs all end here. For a dead one t is 0, which empties the cell
  // and frees the slot together.
  escrever_ocupante(f, f.x, f.y, t);
  auto& s = f.slot();
  s.T = t;
  s.S = 0;
}

// The type of the queen's rear cell facing 0: group 13 times 8 is 104, plus 128 for red. The front
// cell is group 12, 8 less.
std::uint8_t base_rainha(const FormigaNinho& f) {
  return f.ninho == 0 ? 104 : 232;
}

// The front cell: lays nothing, walks now and then toward the middle of the dug tunnels and drags
// its rear along; dies when the rear is gone.
void rainha_frente(FormigaNinho& f) {
  // The queen is two list entries that look for each other. Whichever half finds its partner
  // missing removes itself and lowers Queens, so the loss is counted by the surviving half.
  if (sorteio(f) % 64 == 0) {
    auto& b = f.colonia();
    if (b.Health == 0) {
      // Queens is left untouched here; the rear lowers it when it finds this cell empty.
      f.slot().T = 0;
      escrever_ocupante(f, f.x, f.y, 0);
      f.estado.empurrar_evento(estado::Evento::mensagem(
          f.ninho == 0 ? MENSAGEM_RAINHA_PRETA_MORREU : MENSAGEM_RAINHA_VERMELHA_MORREU));
      return;
    }
    std::int32_t d =
        f.estado.melhor_direcao(f.tabelas, f.ninho + 2, f.x, f.y, b.TileMassX, b.TileMassY);
    if (d != -1) {
      // -1 keeps the queen in place, and any other negative answer asks for a random direction.
      if (d < 0) d = sorteio(f) % 8;
      // In rows 0 to 2 only directions 3 to 5 are accepted.
      if ((f.y > 2 || (d >= 3 && d <= 5)) && mover(f, f.x, f.y, d)) {
        // Flipping bit 4 gives the opposite direction, 1 to 5 or 6 to 2. The facing and f.x, f.y
        // are still those from before the move, so this finds the rear's old cell.
        const std::int32_t atras = facing(f) ^ 4;
        const std::int32_t rx = passo_x(f, f.x, atras);
        const std::int32_t ry = passo_y(f, f.y, atras);
        escrever_ocupante(f, rx, ry, 0);
        const auto tipo_traseira = static_cast<std::uint8_t>(facing(f) | base_rainha(f));
        if (const auto i =
                comum::procurar_formiga_ninho(f.estado, lista_do_ninho(f), rx, ry, tipo_traseira)) {
          auto& traseira = f.o_ninho().List[*i];
          if (traseira.T != 0) {
            // The rear takes the cell the front has just left and faces the new direction, which
            // keeps the halves adjacent and lets the next partner check succeed.
            traseira.X = static_cast<std::uint8_t>(f.x);
            traseira.Y = static_cast<std::uint8_t>(f.y);
            traseira.T = static_cast<std::uint8_t>(d | base_rainha(f));
            escrever_ocupante(f, f.x, f.y, traseira.T);
          }
        }
        return;
      }
    }
  }
  std::uint8_t t = f.tipo;
  const std::int32_t atras = (t & 7) ^ 4;
  const std::int32_t bx = passo_x(f, f.x, atras);
  const std::int32_t by = passo_y(f, f.y, atras);
  const auto traseira = static_cast<std::uint8_t>(t + 8);
  // The cell is tried first and the list second, because another ant's mark may cover the rear
  // while it is still alive.
  const bool vive =
      ocupante(f, bx, by) == traseira ||
      (t <= 247 && comum::procurar_formiga_ninho(f.estado, lista_do_ninho(f), bx, by, traseira));
  if (!vive) {
    f.slot().T = 0;
    auto& b = f.colonia();
    b.Queens = sub16(b.Queens, 1);
    t = 0;
  }
  escrever_ocupante(f, f.x, f.y, t);
  if (opcao_visto(f)) visto(f, VISTO_RAINHA, f.x, f.y);
}

// The rear cell: checks its front while the colony counts queens, and lays behind itself.
void rainha_traseira(FormigaNinho& f) {
  const std::uint8_t t = f.tipo;
  escrever_ocupante(f, f.x, f.y, t);
  auto& b = f.colonia();
  if (b.Queens > 0) {
    const std::int32_t fx = passo_x(f, f.x, t & 7);
    const std::int32_t fy = passo_y(f, f.y, t & 7);
    const auto frente = static_cast<std::uint8_t>(t - 8);
    // Same two-stage test as in the front half, with the partner one step ahead and its type 8
    // lower.
    if (ocupante(f, fx, fy) != frente &&
        !comum::procurar_formiga_ninho(f.estado, lista_do_ninho(f), fx, fy, frente)) {
      b.Queens = sub16(b.Queens, 1);
      f.slot().T = 0;
      escrever_ocupante(f, f.x, f.y, 0);
      return;
    }
  }
  const std::int32_t atras = (t & 7) ^ 4;
  const std::int32_t bx = passo_x(f, f.x, atras);
  const std::int32_t by = passo_y(f, f.y, atras);
  if (bx < 0 || bx > 63 || by < 1 || by > 63) return;
  // Recorded on every step with a valid cell behind, even when no egg is laid.
  b.LastEgg = {static_cast<std::int16_t>(bx), static_cast<std::int16_t>(by)};
  if (f.estado.Cycle % 16 != 0) return;
  // Laying is tried every 16 ticks and gets likelier with health: at 100, draws 0 to 100 out of 0
  // to 127 succeed.
  if (saude(f) < sorteio(f) % 128) return;
  // The new egg starts at stage 1, with 128 added for red.
  f.estado.inserir_formiga_ninho(f.tabelas, f.ninho, bx, by, f.ninho == 0 ? 1 : 129);
  f.estado.custo_do_ovo(f.ninho);
  if (f.ninho == 0) f.estado.TotalEggsLaidB = soma32(f.estado.TotalEggsLaidB, 1);
}

void rainha(FormigaNinho& f) {
  const std::int32_t g = grupo(f.tipo);
  if (g == 12)
    rainha_frente(f);
  else if (g == 13)
    rainha_traseira(f);
}

// ---------------------------------------------------------------------------------------------
// Resting, patrol, burial

void descansar(FormigaNinho& f) {
  // A fight that breaks out takes the whole step, so the cell is not rewritten over it.
  if (defender_celula(f, f.x, f.y, f.tipo)) return;
  escrever_ocupante(f, f.x, f.y, f.tipo);
  if (sorteio(f) % 20 == 0)
    definir_modo(f, escolher_modo(f, grupo(f.tipo)));
  else if (f.estado.OptionStates[5] == 1)
    visto(f, VISTO_DESCANSO, f.x, f.y);
}

void patrulhar(FormigaNinho& f) {
  if (sorteio(f) % 32 == 0) definir_modo(f, escolher_modo(f, grupo(f.tipo)));
  if (!defender_celula(f, f.x, f.y, f.tipo)) mover_ou_sortear(f, facing(f));
  // This comes last so that mode 15, a walk toward the exits, overrides a mode drawn above.
  if (f.colonia().FlyAway > 100) definir_modo(f, 15);
}

void enterrada(FormigaNinho& f) {
  // Terrain below 20 means the ant is no longer covered, so it returns to ordinary work.
  if (const std::int32_t t = terreno(f, f.x, f.y); t >= 0 && t < 20) {
    definir_modo(f, escolher_modo(f, grupo(f.tipo)));
    return;
  }
  // The draw turns the ant one direction back, none or one forward; the mask wraps the ends, so
  // facing 0 with draw 0 gives 7.
  const std::int32_t d = (facing(f) + sorteio(f) % 3 - 1) & 7;
  virar(f, d);
  if (sorteio(f) % 100 == 0) {
    escrever_ocupante(f, f.x, f.y, 0);
    f.slot().T = 0;
    auto& b = f.estado.colonia(estado::e_vermelha(f.tipo) ? 1 : 0);
    b.AntsExpired = soma32(b.AntsExpired, 1);
  }
}

}  // namespace

std::uint8_t escolher_modo(FormigaNinho& f, std::int32_t grupo_) {
  return comum::escolher_da_tabela(f.estado, f.tabelas.modos(), grupo_, f.tipo);
}

void andar(FormigaNinho& f) {
  const std::int32_t v = rumo_saida(f, f.x, f.y, facing(f));
  // Without a known way out, the row for the present facing picks the turn with one draw.
  const std::int32_t d =
      v == 0 ? f.tabelas.turn_tab[static_cast<std::size_t>(facing(f))][sorteio(f) % 8] & 7 : v - 1;
  const std::uint8_t novo = virar(f, d);
  const auto alvo = alvo_ou_saida(f, d);
  if (!alvo) return;
  const auto [nx, ny] = *alvo;
  if (const std::int32_t t = terreno(f, nx, ny); t >= 0 && t < 48) {
    // The ant has already turned toward the soil, but does not enter it; digging belongs to cavar.
    if (t >= 32 && t <= 46) return;
    if (avancar(f, nx, ny, d, novo)) comer_depois_do_passo(f, nx, ny);
    return;
  }
  // A wall: wear the exit value down (the black nest wraps 0 to 255) and start digging.
  auto& saida = f.o_ninho().ExitMap;
  if (const auto e = saida.ler(f.x, f.y); e && (f.ninho == 0 || *e != 0))
    saida.escrever(f.x, f.y, static_cast<std::uint8_t>(*e - 1));
  const std::int32_t g = grupo(f.tipo);
  auto& s = f.slot();
  if (g == 5 || g == 9) {
    // Reverses the 24 added in cavar, so groups 5 and 9 become the diggers 2 and 6 again and
    // return to mode 4.
    s.T = static_cast<std::uint8_t>(s.T - 24);
    s.M = 4;
  } else if (g == 2 || g == 6) {
    s.M = 4;
  }
}

void vagar(FormigaNinho& f, bool com_novo_modo) {
  if (com_novo_modo && sorteio(f) % 32 == 0) {
    const std::int32_t g = grupo(f.tipo);
    auto& e = f.estado;
    if (g != 2 && g != 6) {
      // Groups other than 2 and 6 have one fixed mode each, so this path makes no second draw.
      definir_modo(f, f.tabelas.modo_por_grupo[static_cast<std::size_t>(g)]);
    } else if (f.ninho == 0 && e.castas.ModeAuto != 1) {
      definir_modo(f, static_cast<std::uint8_t>(static_cast<std::uint16_t>(e.castas.ModeMe)));
    } else {
      const auto& linhas = g == 2 ? f.tabelas.modos_operaria : f.tabelas.modos_soldado;
      if (linhas.empty()) erro_interno("mode table without rows");
      // Unlike the caste row in ovo, an out-of-range strategic mode is clamped to the first or
      // last row, not wrapped.
      const auto linha = static_cast<std::size_t>(std::clamp<std::int32_t>(
          f.colonia().StrategicMode, 0, static_cast<std::int32_t>(linhas.size()) - 1));
      // Only columns 0, 1, 4 and 5 come from this draw.
      definir_modo(f, linhas[linha][sorteio(f) & 5]);
    }
  }
  // The wandering happens even after a new mode was set, because that mode first acts on the ant's
  // next step.
  if (!defender_celula(f, f.x, f.y, f.tipo)) mover_ou_sortear(f, facing(f));
}

void passo_formiga_ninho(FormigaNinho& f) {
  // Ants whose colour does not match the nest leave here, before the mode census and the
  // ill-health draw.
  if (estado::e_vermelha(f.tipo) != (f.ninho == 1)) {
    passo_invasor(f);
    return;
  }
  auto& e = f.estado;
  if (f.modo < estado::MODOS_CONTADOS) {
    auto& n = e.contagem_modos[f.ninho][f.modo];
    n = static_cast<std::uint16_t>(n + 1);
  }
  const std::uint16_t r1 = sorteio(f);
  // The first draw is made for every ant, the queen included; only the death it may lead to spares
  // mode 9.
  if (f.modo != 9 && (r1 & 0xFF) == 0) {
    const std::uint16_t r2 = sorteio(f);
    // The mask leaves only 0, 1, 4, 5, 16, 17, 20 or 21, so a colony with health of 21 or more
    // loses no ant this way.
    if (saude(f) < (r2 & 0x15)) {
      f.slot().T = 0;
      escrever_ocupante(f, f.x, f.y, 0);
      auto& b = f.colonia();
      b.AntsExpired = soma32(b.AntsExpired, 1);
      return;
    }
  }
  // Dispatch uses the mode read at the start of the step; changes made by a handler wait in the
  // slot for the next one.
  switch (f.modo) {
    case 1:
      if (f.ninho == 1)
        cuidar_vermelha(f);
      else
        cuidar_preta(f);
      break;
    case 2:
    case 5:
    case 7:
    case 11:
    case 12:
    case 15:
    case 16:
      andar(f);
      break;
    case 3:
      guardar_comida(f);
      break;
    case 4:
      cavar(f);
      break;
    case 6:
      // While MePlane is 2, black ants in this mode wander without drawing a new mode.
      if (f.ninho == 0 && e.amarela.MePlane == 2)
        vagar(f, false);
      else
        andar(f);
      break;
    case 8:
      ovo(f);
      break;
    case 9:
      rainha(f);
      break;
    case 10:
      passo_nuvem_luta(f);
      break;
    case 13:
      descansar(f);
      break;
    case 14:
      patrulhar(f);
      break;
    case 17:
      enterrada(f);
      break;
    default:  // 0 and 18..255
      vagar(f, true);
      break;
  }
}

void passo_ninho(estado::Estado& estado, const TabelasNinho& tabelas,
                 const amarela::TabelasAmarela& tabelas_amarela, std::uint8_t colonia) {
  const std::uint8_t n = colonia == 0 ? 0 : 1;
  estado::Ninho& ninho = estado.ninho(n);
  // Fixed before the walk: ants appended meanwhile first act next tick.
  const std::size_t total =
      estado::em_uso(std::min(ninho.List.size(), estado::CAPACIDADE_NINHO), ninho.ListIndex);
  for (std::size_t j = total; j-- > 0;) {
    estado.formiga_atual = static_cast<std::int32_t>(j);
    // A copy, read only when the walk reaches this slot: it sees what earlier ants did, such as an
    // egg already picked up, whose T is 0 and which is skipped.
    const estado::EntradaFormiga s = ninho.List[j];
    if (s.T == 0) continue;
    FormigaNinho f{j, estado, tabelas, tabelas_amarela, s.X, s.Y, s.T, s.M, n};
    passo_formiga_ninho(f);
  }
}

}  // namespace engine::rules::ninho
