/*
 * Works on single map cells and on the switch between the quick game and the experiment. An ant is
 * recorded twice, as an occupant byte in a plane's grid and as a slot in a list, so the cell
 * operations read the byte first, then look for the slot, and a removal changes both. Both
 * switches set CurGameType before they call reiniciar_amarela, because that function picks the
 * yellow ant's start from it. Food edits and the winged start draw from the state's random
 * sequence, so added, dropped or reordered draws change what follows.
 */
#include "rules/experimental/celulas.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "rules/amarela/celulas.hpp"
#include "rules/rng.hpp"

namespace engine::rules::experimental {

namespace {

constexpr std::int32_t ALTURA = 64;

std::int32_t largura(std::int32_t plano) {
  return plano <= 1 ? 128 : 64;
}

// The width depends on the plane: (100, 10) is a cell of plane 1 but not of plane 2.
bool na_celula(std::int32_t plano, std::int32_t x, std::int32_t y) {
  return plano >= 0 && plano <= 3 && x >= 0 && y >= 0 && y < ALTURA && x < largura(plano);
}

// The slots in use: the first max(count, 0), at most the list's length.
std::size_t em_uso(std::int16_t contagem, const std::vector<estado::EntradaFormiga>& lista) {
  // A negative count must become 0 before the cast; -1 as a size_t would be huge and the minimum
  // would then select the whole list.
  return std::min<std::size_t>(static_cast<std::size_t>(std::max<std::int32_t>(contagem, 0)),
                               lista.size());
}

// The last slot in use at (x, y): on the yard any live type, in a nest the type must equal the
// occupant byte h.
std::optional<std::size_t> slot_na_celula(const std::vector<estado::EntradaFormiga>& lista,
                                          std::size_t n, std::int32_t x, std::int32_t y,
                                          std::optional<std::uint8_t> tipo) {
  // The test comes before the decrement, so n = 0 ends at once instead of wrapping below zero.
  for (std::size_t i = n; i-- > 0;) {
    const auto& f = lista[i];
    if (f.X != x || f.Y != y) continue;
    // T 0 marks a freed slot. In a nest the callers have already turned away an occupant byte of
    // 0, so a freed slot cannot match there either.
    if (tipo ? f.T == *tipo : f.T != 0) return i;
  }
  return std::nullopt;
}

// The list is reached by pointer, so its slots can be changed; the count is a copy, and writing to
// it would not reach the state.
struct Lista {
  std::vector<estado::EntradaFormiga>* lista;
  std::int16_t contagem;
};

// Planes 0 and 1 share ListA. Plane 2 leads to nest 0 and any higher plane to nest 1, so the plane
// must be checked before the call.
Lista lista_do_plano(Estado& e, std::int32_t plano) {
  if (plano <= 1) return {&e.ListA, e.ListIndexA};
  auto& n = e.ninho(plano == 2 ? 0 : 1);
  return {&n.List, n.ListIndex};
}

}  // namespace

std::optional<ExameCelula> examinar_celula(const Estado& estado, std::int32_t plano, std::int32_t x,
                                           std::int32_t y) {
  if (!na_celula(plano, x, y)) return std::nullopt;
  const grade::Grade* ocupantes = estado.ocupantes(plano);
  if (ocupantes == nullptr) return std::nullopt;
  const std::uint8_t h = ocupantes->ler(x, y).value_or(0);
  if (h == 0) return std::nullopt;
  std::uint8_t modo = 0;
  const auto& lista = plano <= 1 ? estado.ListA : estado.ninho(plano == 2 ? 0 : 1).List;
  const std::int16_t contagem =
      plano <= 1 ? estado.ListIndexA : estado.ninho(plano == 2 ? 0 : 1).ListIndex;
  const auto slot = slot_na_celula(lista, em_uso(contagem, lista), x, y,
                                   plano <= 1 ? std::nullopt : std::optional<std::uint8_t>(h));
  // A cell can carry an occupant byte with no list slot behind it, as the yellow ant's mark does;
  // the mode then stays 0.
  if (slot) modo = lista[*slot].M;
  // Bit 7 of the byte appears only in codigo: 91 and 219 both give group 11 and stage 3.
  return ExameCelula{static_cast<std::uint32_t>(plano),
                     static_cast<std::uint32_t>(x),
                     static_cast<std::uint32_t>(y),
                     h,
                     static_cast<std::uint8_t>((h >> 3) & 15),
                     static_cast<std::uint8_t>(h & 7),
                     modo};
}

bool remover_formiga(Estado& estado, std::int32_t plano, std::int32_t x, std::int32_t y) {
  if (!na_celula(plano, x, y)) return false;
  grade::Grade* ocupantes = estado.ocupantes(plano);
  if (ocupantes == nullptr) return false;
  const std::uint8_t h = ocupantes->ler(x, y).value_or(0);
  if (h == 0) return false;
  const bool quintal = plano <= 1;
  const Lista l = lista_do_plano(estado, plano);
  const std::size_t n = em_uso(l.contagem, *l.lista);
  if (quintal && n == 0) {
    estado.formiga_atual = -1;
    return false;
  }
  const auto slot =
      slot_na_celula(*l.lista, n, x, y, quintal ? std::nullopt : std::optional<std::uint8_t>(h));
  // With no matching slot the occupant byte is left as it is; only formiga_atual is reset.
  if (!slot) {
    estado.formiga_atual = -1;
    return false;
  }
  estado.formiga_atual = static_cast<std::int32_t>(*slot);
  auto& f = (*l.lista)[*slot];
  // Bit 7 of T is handed on, 1 for a T of 130 and 0 for 5, so this must run before T is cleared.
  if (quintal) estado.marcar_morta(x, y, (f.T >> 7) & 1);
  // The slot is freed in place and the list count stays, so the indices of the other ants do not
  // shift.
  f.T = 0;
  ocupantes->escrever(x, y, 0);
  return true;
}

// Works in place on the centre, its four side neighbours and the centre again, so each later cell
// already sees the smoothed values. A lone 100 among zeros becomes 50, the neighbours become 6
// each, and the last pass leaves 28 in the centre.
void suavizar_cheiro(grade::Grade& mapa, std::int32_t x, std::int32_t y) {
  const auto valor = [&](std::int32_t px, std::int32_t py) -> std::int32_t {
    const auto v = mapa.ler(px, py);
    return v ? static_cast<std::int32_t>(*v) : -1;
  };
  const std::array<std::array<std::int32_t, 2>, 6> pontos{
      {{x, y}, {x, y - 1}, {x + 1, y}, {x, y + 1}, {x - 1, y}, {x, y}}};
  for (const auto& [px, py] : pontos) {
    if (!mapa.dentro(px, py)) continue;
    const std::int32_t soma =
        valor(px, py - 1) + valor(px + 1, py) + valor(px, py + 1) + valor(px - 1, py);
    // Each cell becomes the mean of itself and its neighbours' mean, rounded down, so 255 all
    // round stays 255 and still fits the byte. A neighbour off the map counts as -1 in the sum.
    const std::int32_t v = (valor(px, py) + soma / 4) / 2;
    mapa.escrever(px, py, static_cast<std::uint8_t>(v));
  }
}

Resultados passar_para_experimental(Estado& estado, const TabelasFerramentas& tabelas) {
  if (estado.CurGameType != 1) return {};
  auto& a = estado.amarela;
  // The mark is cleared with the old position and type, so this has to come before
  // reiniciar_amarela overwrites them.
  estado.limpar_ocupante(tabelas.amarela, a.MePlane, a.MeLocX, a.MeLocY, a.MeType, a.MeDir);
  estado.CurGameType = 3;
  amarela::reiniciar_amarela(estado, tabelas.experimental, tabelas.amarela);
  const RegrasExperimental& r = tabelas.experimental.regras;
  a.MeMode = r.amarela_modo_experimental;
  // reiniciar_amarela does not touch MeSMode, so it is cleared here.
  a.MeSMode = 0;
  auto& s = estado.aranha;
  // The spider's position is in sixteenths of a cell; the insecticide tool shifts it right by 4 to
  // compare it with a cell. A value of 80 is column 5.
  s.SpidX = r.aranha_x;
  s.SpidY = r.aranha_y;
  s.SpidDir = 0;
  s.SpidOn = 1;
  s.SMode = 0;
  s.Starg = -2;
  s.StargLife = -1;
  s.Scycle = s.Scycle2 = s.EatCnt = s.SCorpseBase = 0;
  s.SpidBurpCnt = r.aranha_arrotos;
  s.SpidRevenge = s.RevSpider = 0;
  s.SuserX = s.SuserY = r.aranha_destino;
  return {Som{tabelas.experimental.sons.para_experimental, 0}};
}

Resultados comecar_jogo(Estado& estado, const TabelasFerramentas& tabelas,
                        std::int32_t plano_da_vista) {
  estado.CurGameType = 1;
  amarela::reiniciar_amarela(estado, tabelas.experimental, tabelas.amarela);
  auto& a = estado.amarela;
  // The check is needed because reiniciar_amarela keeps the old position when the rebirth cell
  // lies outside its plane.
  if (plano_da_vista == 1 && na_celula(a.MePlane, a.MeLocX, a.MeLocY)) {
    // The marks are written again; the yellow ant's own fields stay as they were.
    const auto antes = a;
    estado.definir_ocupante(tabelas.amarela, a.MePlane, a.MeLocX, a.MeLocY, amarela::MARCA_AMARELA);
    if (antes.MeType == amarela::TIPO_RAINHA) {
      // Flipping bit 2 turns one of the eight directions round, 2 into 6 and 7 into 3, which puts
      // the tail mark behind the ant.
      const auto d = static_cast<std::size_t>((antes.MeDir & 7) ^ 4);
      estado.definir_ocupante(tabelas.amarela, antes.MePlane, antes.MeLocX + tabelas.amarela.dx8[d],
                              antes.MeLocY + tabelas.amarela.dy8[d], amarela::MARCA_CAUDA);
    }
    a.MePlane = antes.MePlane;
    a.MeLocX = antes.MeLocX;
    a.MeLocY = antes.MeLocY;
    a.MeType = antes.MeType;
    a.MeDir = antes.MeDir;
  }
  estado.CurExpTool = 7;
  return {Musica{tabelas.experimental.musicas.comecar_jogo}};
}

bool editar_celula(Estado& estado, const TabelasExperimental& tabelas, std::int32_t plano,
                   std::int32_t x, std::int32_t y, bool remover) {
  const RegrasExperimental& r = tabelas.regras;
  grade::Grade* terreno = estado.terreno(plano);
  if (terreno == nullptr || !terreno->dentro(x, y)) return false;
  const bool quintal = plano <= 1;
  const std::int64_t base = quintal ? r.comida_superficie : r.comida_ninho;
  // The bounds check above guarantees a value here; 64 bits keep the sums with the table numbers
  // from overflowing.
  const std::int64_t e = *terreno->ler(x, y);
  std::int64_t novo = e;
  if (remover) {
    if (e < base || e > base + r.comida_tirar_ate) return false;
    // The food code is replaced by a drawn code, not lowered by one. A refused removal has
    // returned before this and uses no draw.
    novo = estado.SRand1(r.comida_tirar_sorteio);
    // On the yard FoodA loses one, or else the red colony's food; a nest's counters stay (mods
    // rely on it).
    if (quintal) {
      if (estado.FoodA > 0) {
        --estado.FoodA;
      } else if (estado.colonia_vermelha.Food > 0) {
        --estado.colonia_vermelha.Food;
      }
    }
  } else {
    // With a base of 40 and comida_somar_ate 3, codes 40 to 43 rise by one and 44 is refused.
    if (e > base + r.comida_somar_ate) return false;
    if (e >= base)
      novo = e + 1;
    else
      novo = e >= r.comida_chao_abaixo_de ? e : base;
    // A reference, so the increment lands in the state's own counter.
    std::int16_t& contador = quintal      ? estado.FoodA
                             : plano == 3 ? estado.colonia_vermelha.Food
                                          : estado.colonia_preta.Food;
    ++contador;
  }
  terreno->escrever(x, y, static_cast<std::uint8_t>(novo));
  return true;
}

}  // namespace engine::rules::experimental

namespace engine::rules::amarela {

// Resets health and carried things first, then places the ant by CurGameType, and last points goal
// and previous cell at the final position. CurGameType must therefore be set before the call.
void reiniciar_amarela(estado::Estado& estado, const experimental::TabelasExperimental& exp,
                       const TabelasAmarela& tabelas) {
  const experimental::RegrasExperimental& r = exp.regras;
  auto& a = estado.amarela;
  a.MeBase = 0;
  a.MeEggCarried = r.amarela_ovo_carregado;
  if (a.MeDropAlarm != 0) {
    a.MeDropAlarm = 0;
    estado.CheiroVisivel = -1;
  }
  const std::int32_t maxima = tabelas.regras.vida_maxima;
  const std::int32_t h = estado.NeverHungry != 0 ? maxima : r.amarela_saude;
  if (h > 0) a.MeHealthCntDwn = 0;
  // std::clamp needs its lower bound not above the upper one, hence the floor of 0 on the maximum.
  // With a maximum of 100, 150 becomes 100 and -5 becomes 0.
  a.MeHealth = static_cast<std::int16_t>(std::clamp(h, 0, std::max(maxima, 0)));
  atualizar_quer_comida(estado, tabelas);

  if (estado.CurGameType == 3) {
    a.MePlane = 1;
    a.MeMode = r.amarela_modo_experimental;
    a.MeLocX = r.amarela_x;
    a.MeLocY = r.amarela_y;
    a.MeType = r.amarela_tipo;
  } else {
    a.MeMode = 0;
    std::int32_t plano = 2;
    std::int32_t x = a.RebornX;
    std::int32_t y = a.RebornY;
    std::int32_t tipo = r.amarela_tipo;
    if (estado.CurGameType == 2 && a.MeNestStarted == 0) {
      plano = 1;
      tipo = r.amarela_tipo_alada;
      x = r.amarela_x;
      y = r.amarela_y;
      // Up to 100 tries, each using four draws even when the cell is refused, so the number of
      // draws depends on the terrain. If all fail, the tables' cell set above remains.
      for (int k = 0; k < 100; ++k) {
        const std::int32_t pa = estado.avancar_srand1();
        const std::int32_t pb = estado.avancar_srand1();
        const std::int32_t pc = estado.avancar_srand1();
        const std::int32_t pd = estado.avancar_srand1();
        // The difference of two remainders favours the middle: draws 21 and 3 give 5 - 3 + 32 =
        // 34. Columns stay within 17 to 47 and rows within 25 to 39.
        const std::int32_t cx = pa % 16 - pb % 16 + 32;
        const std::int32_t cy = pc % 8 - pd % 8 + 32;
        const auto t = estado.MapA.ler(cx, cy);
        if (t && *t < 16) {
          x = cx;
          y = cy;
          break;
        }
      }
    }
    // When the start is outside the plane, no mark is written and the ant keeps its old plane,
    // cell, type and direction.
    if (dentro_do_plano(plano, x, y)) {
      grade::Grade* ocupantes = estado.ocupantes(plano);
      ocupantes->escrever(x, y, MARCA_AMARELA);
      if (tipo == TIPO_RAINHA) ocupantes->escrever(x - 1, y, MARCA_CAUDA);
      a.MeDir = 2;
      a.MeLocX = static_cast<std::int16_t>(x);
      a.MeLocY = static_cast<std::int16_t>(y);
      a.MeType = static_cast<std::int16_t>(tipo);
      a.MePlane = static_cast<std::int16_t>(plano);
    }
  }
  // Goal and last cell equal the current one, so no earlier destination survives the restart.
  a.MeGoalPlane = a.MePlane;
  a.MeGoalX = a.MeLastX = a.MeLocX;
  a.MeGoalY = a.MeLastY = a.MeLocY;
  a.MeMoveMe = 0;
  a.MeSteps = a.MeDis = a.MePrevDis = 0;
  a.MeCrazyCnt = -2;
}

}  // namespace engine::rules::amarela
