/*
 * Runs the antlions as a cycle of three states kept in parallel list arrays: an open pit throws
 * out food or catches prey, a busy one chews, and a reopening one returns to open.
 * passo_formigas_leao hands each listed slot to the function for its state, and fechar starts the
 * busy state after a catch or a throw. The type in LionListT selects the centre tile, so it
 * doubles as the animation frame. A busy antlion can die among occupied cells, which shortens the
 * list while it is being walked.
 */
#include "rules/inimigos/leao.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "rules/amarela/morte.hpp"
#include "rules/comum/regras.hpp"

namespace engine::rules::inimigos {

namespace {

using estado::Estado;
using estado::Evento;
using estado::soma16;
using estado::sub16;

constexpr std::int32_t VAGAS = 10;
constexpr std::int64_t ULTIMO_INDICE = 8191;  // last flat cell x·64 + y of the yard
constexpr std::uint8_t AMARELA = 255;
constexpr std::uint8_t CAUDA_AMARELA = 254;
constexpr std::int16_t TIPO_AMARELA_LONGA = 96;
constexpr std::uint8_t TERRA_RETIRADA = 63;  // left on the centre of a held antlion's pit

enum Estados : std::uint8_t { ABERTA = 0, OCUPADA = 1, REABRINDO = 2 };

// The yard occupant through the flat index x·64 + y, which runs into the next column at a
// column's end; 0 outside 0..8191.
std::uint8_t ocupante_plano(const Estado& e, std::int32_t x, std::int32_t y) {
  const std::int64_t i = std::int64_t{x} * 64 + y;
  if (i < 0 || i > ULTIMO_INDICE) return 0;
  return e.LifeMapA.dados()[static_cast<std::size_t>(i)];
}

bool comida(const Estado& e, std::uint8_t t) {
  return e.TERRAINset != 0 ? (t >= 24 && t <= 39) : (t >= 72 && t <= 75);
}

// Removes slot i (0..9) from the list: the later slots up to slot 9 move down by one.
void tirar_da_lista(estado::BlocoFormigasLeao& l, std::int32_t i) {
  // The clamp keeps the copying inside the ten slots. With three antlions, removing slot 0 moves
  // slots 1 and 2 down; the old slot 2 is not cleared but now lies beyond the count of 2.
  const std::int32_t fim = std::clamp<std::int32_t>(l.LionIndex, 0, VAGAS);
  for (std::int32_t j = i; j + 1 < fim; ++j) {
    const auto a = static_cast<std::size_t>(j);
    l.LionListM[a] = l.LionListM[a + 1];
    l.LionListS[a] = l.LionListS[a + 1];
    l.LionListT[a] = l.LionListT[a + 1];
    l.LionListX[a] = l.LionListX[a + 1];
    l.LionListY[a] = l.LionListY[a + 1];
  }
  l.LionIndex = sub16(l.LionIndex, 1);
}

void mostrar_centro(Estado& e, const TabelasInimigos& t, std::size_t i) {
  e.MapA.escrever(e.leoes.LionListX[i], e.leoes.LionListY[i],
                  static_cast<std::uint8_t>(t.regras.tile_leao_centro + e.leoes.LionListT[i]));
}

// A catch or a throw closes the pit for `tempo` ticks.
void fechar(Estado& e, const TabelasInimigos& t, std::size_t i, std::uint8_t tempo) {
  e.leoes.LionListS[i] = tempo;
  e.leoes.LionListM[i] = OCUPADA;
  e.leoes.LionListT[i] = 1;
  mostrar_centro(e, t, i);
}

void pegar_amarela(Estado& e, const amarela::TabelasAmarela& ta, std::int32_t x, std::int32_t y) {
  auto& a = e.amarela;
  // The old cell is cleared while MePlane, MeLocX and MeLocY still name it. The yellow ant is then
  // moved to the pit's centre, so the death is handled there and not on the cell where she was
  // caught.
  e.limpar_ocupante(ta, a.MePlane, a.MeLocX, a.MeLocY, a.MeType, a.MeDir);
  if (x < 128 && y < 64) {
    e.definir_ocupante(ta, 1, x, y, AMARELA);
    if (a.MeType == TIPO_AMARELA_LONGA) {
      // Her second cell lies opposite her facing: direction 6 gives (6 + 4) % 8 = 2.
      const auto d = static_cast<std::size_t>((estado::mod_piso(a.MeDir, 8) + 4) % 8);
      e.definir_ocupante(ta, 1, x + ta.dx8[d], y + ta.dy8[d], CAUDA_AMARELA);
    }
    a.MeLocX = static_cast<std::int16_t>(x);
    a.MeLocY = static_cast<std::int16_t>(y);
    a.MePlane = 1;
  }
  amarela::matar_amarela(e, ta, static_cast<std::int32_t>(amarela::CausaMorte::formiga_leao));
}

void pegar_formiga(Estado& e, std::int32_t cx, std::int32_t cy, std::uint8_t u) {
  // The value is discarded, but the draw still advances the random sequence, so dropping it would
  // shift the draws that follow.
  e.avancar_srand1();
  if (const auto k = comum::procurar_formiga_quintal(e, cx, cy)) {
    const auto lista = e.formigas(0);
    // The entry is copied because the shift below overwrites it; its own position, not the
    // searched cell, says which occupant to clear.
    const estado::EntradaFormiga f = lista[*k];
    const std::int64_t i = std::int64_t{f.X} * 64 + f.Y;
    if (i <= ULTIMO_INDICE) e.LifeMapA.dados()[static_cast<std::size_t>(i)] = 0;
    std::copy(lista.begin() + static_cast<std::ptrdiff_t>(*k) + 1, lista.end(),
              lista.begin() + static_cast<std::ptrdiff_t>(*k));
    e.ListIndexA = sub16(e.ListIndexA, 1);
  }
  // This count rises even when no list entry was found, and the occupant code alone decides which
  // colony it belongs to.
  auto& comidas = estado::e_vermelha(u) ? e.colonia_vermelha.AntsEaten : e.colonia_preta.AntsEaten;
  comidas = estado::soma32(comidas, 1);
}

// State 0: throw out what lies on the centre, or look for a prey.
void passo_aberta(Estado& e, const TabelasInimigos& t, const amarela::TabelasAmarela& ta,
                  std::size_t i) {
  const auto& r = t.regras;
  const std::int32_t x = e.leoes.LionListX[i];
  const std::int32_t y = e.leoes.LionListY[i];
  const std::uint8_t centro = e.MapA.ler(x, y).value_or(0);
  if (comida(e, centro) || (centro >= 81 && centro <= 83)) {
    if (e.SRand1(r.leao_chance_cuspir) != 0) return;
    // A random start avoids favouring one direction: k = 6 tries 6, 7, 0 and on to 5. The landing
    // cell is two steps out, past the ring beside the centre. The pit closes even when no cell is
    // free, and fechar then draws over what lay on the centre.
    const std::uint16_t k = e.SRand1(8);
    for (std::uint16_t j = 0; j < 8; ++j) {
      const auto d = static_cast<std::size_t>((k + j) % 8);
      const std::int32_t cx = x + 2 * t.dx8[d];
      const std::int32_t cy = y + 2 * t.dy8[d];
      if (e.celula_livre_quintal(cx, cy)) {
        e.MapA.escrever(cx, cy, centro);
        e.empurrar_som(t.sons.leao_cospe);
        break;
      }
    }
    fechar(e, t, i, r.leao_tempo_cuspir);
    return;
  }
  // Entry 0 is checked first, and only if it is empty does one random entry from 1 to 8 get a
  // look. An ant at another entry can therefore go unnoticed this tick.
  std::int32_t cx = x + t.dx9[0];
  std::int32_t cy = y + t.dy9[0];
  std::uint8_t u = ocupante_plano(e, cx, cy);
  if (u == 0) {
    const auto k = static_cast<std::size_t>(e.SRand1(8)) + 1;
    cx = x + t.dx9[k];
    cy = y + t.dy9[k];
    u = ocupante_plano(e, cx, cy);
    if (u == 0) {
      e.avancar_srand1();
      return;
    }
  }
  if (u == AMARELA || u == CAUDA_AMARELA) {
    pegar_amarela(e, ta, x, y);
  } else {
    pegar_formiga(e, cx, cy, u);
  }
  fechar(e, t, i, r.leao_tempo_comer);
}

// State 1: the antlion chews, or dies among crowding ants.
void passo_ocupada(Estado& e, const TabelasInimigos& t, std::size_t i) {
  auto& l = e.leoes;
  const std::int32_t x = l.LionListX[i];
  const std::int32_t y = l.LionListY[i];
  std::int32_t n = 0;
  for (std::size_t d = 0; d < 8; ++d)
    if (ocupante_plano(e, x + t.dx8[d], y + t.dy8[d]) != 0) ++n;
  if (n >= t.regras.leao_cerco) {
    e.empurrar_evento(Evento::mensagem(t.regras.mensagem_leao_morta));
    e.MapA.escrever(x, y, t.regras.tile_leao_morta);
    tirar_da_lista(l, static_cast<std::int32_t>(i));
    // Slot i no longer holds this antlion, so the chewing steps below must not run on it.
    return;
  }
  // The type climbs from 1 to 4 in three ticks, and only then does LionListS count down. An odd
  // count draws a type from 3 to 6; a 3 sends the next tick back through this climb, which holds
  // the countdown for one tick.
  if (l.LionListT[i] < 4) {
    ++l.LionListT[i];
  } else if (l.LionListS[i] == 0) {
    l.LionListM[i] = REABRINDO;
    l.LionListT[i] = 4;
  } else {
    --l.LionListS[i];
    if (l.LionListS[i] % 2 != 0) l.LionListT[i] = static_cast<std::uint8_t>(3 + e.SRand1(4));
  }
  mostrar_centro(e, t, i);
}

// State 2: the pit opens again; every sixteenth meal may bring a new pit.
void passo_reabrindo(Estado& e, const TabelasInimigos& t, std::size_t i) {
  auto& l = e.leoes;
  if (l.LionListT[i] > 0) --l.LionListT[i];
  if (l.LionListT[i] == 0) {
    l.LionListM[i] = ABERTA;
    // The count is kept in 16 bits and wraps from 32767 to -32768. The test below passes at 15,
    // 31, 47 and so on.
    const auto comidas =
        static_cast<std::uint16_t>(static_cast<std::uint16_t>(e.AntsEatenByLions) + 1);
    e.AntsEatenByLions = static_cast<std::int16_t>(comidas);
    if ((comidas & 15) == 15 && l.LionIndex < t.regras.leao_maximo) {
      // The new antlion joins the end of the list, so the loop in passo_formigas_leao can still
      // reach it in this same tick.
      if (const auto p = sortear_lugar_cova(e, t)) cavar_cova_leao(e, t, p->x, p->y);
    }
  }
  mostrar_centro(e, t, i);
}

}  // namespace

void passo_formigas_leao(Estado& e, const TabelasInimigos& t,
                         const amarela::TabelasAmarela& tabelas_amarela) {
  auto& l = e.leoes;
  // With nobody listed, a tick has one chance in leao_chance_nova of trying for a pit. The early
  // return means a pit dug here first acts on the next tick.
  if (l.LionIndex == 0 && l.InitialLions > 0) {
    if (e.SRand1(t.regras.leao_chance_nova) == 0) {
      if (const auto p = sortear_lugar_cova(e, t)) cavar_cova_leao(e, t, p->x, p->y);
    }
    return;
  }
  // LionIndex is read again after every antlion: a death or a new pit changes it. After a death
  // the antlion that moved into the slot waits for the next tick.
  for (std::int32_t i = 0; i < l.LionIndex && i < VAGAS; ++i) {
    const auto s = static_cast<std::size_t>(i);
    switch (l.LionListM[s]) {
      case ABERTA:
        passo_aberta(e, t, tabelas_amarela, s);
        break;
      case OCUPADA:
        passo_ocupada(e, t, s);
        break;
      case REABRINDO:
        passo_reabrindo(e, t, s);
        break;
      default:
        break;
    }
  }
}

std::int16_t cavar_cova_leao(Estado& e, const TabelasInimigos& t, std::int32_t x, std::int32_t y) {
  const auto& r = t.regras;
  e.MapA.escrever(x, y, r.tile_leao_centro);
  for (std::size_t d = 0; d < 8; ++d) {
    const std::int32_t bx = x + t.dx8[d];
    const std::int32_t by = y + t.dy8[d];
    // Ring pieces go only on free cells, so whatever already stands beside the centre is kept.
    if (e.celula_livre_quintal(bx, by))
      e.MapA.escrever(bx, by,
                      static_cast<std::uint8_t>(r.tile_leao_borda + t.borda_formiga_leao[d]));
  }
  auto& l = e.leoes;
  // The clamp stops a write past the arrays: a LionIndex of 10 reuses slot 9.
  const auto s = static_cast<std::size_t>(std::clamp<std::int32_t>(l.LionIndex, 0, VAGAS - 1));
  l.LionListX[s] = static_cast<std::uint8_t>(x);
  l.LionListY[s] = static_cast<std::uint8_t>(y);
  l.LionListM[s] = ABERTA;
  l.LionListS[s] = 0;
  l.LionListT[s] = 0;
  if (l.LionIndex < r.leao_maximo) l.LionIndex = soma16(l.LionIndex, 1);
  return l.LionIndex;
}

std::optional<estado::Ponto> sortear_lugar_cova(Estado& e, const TabelasInimigos& t) {
  const Estado::Vizinhanca viz(t);
  const auto& r = t.regras;
  for (std::int32_t a = 0; a < r.leao_tentativas; ++a) {
    // The sums span 0 to 127 and 0 to 63, exactly the yard, and favour its middle: x = 127 needs
    // both top draws, 63 + 64.
    const std::int32_t x = e.SRand1(64) + e.SRand1(65);
    const std::int32_t y = e.SRand1(32) + e.SRand1(33);
    // Early attempts insist on a free area; from attempt leao_tentativas_3x3 on, one free cell is
    // enough, so a crowded yard can still get a pit.
    if (e.area_livre_quintal(viz, x, y) ||
        (a >= r.leao_tentativas_3x3 && e.celula_livre_quintal(x, y)))
      return estado::Ponto{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  }
  return std::nullopt;
}

void remover_formiga_leao(Estado& e, std::uint8_t codigo, std::int32_t i) {
  if (i < 0 || i >= VAGAS) return;
  auto& l = e.leoes;
  const auto s = static_cast<std::size_t>(i);
  e.MapA.escrever(l.LionListX[s], l.LionListY[s], codigo);
  if (l.LionIndex > 0) tirar_da_lista(l, i);
}

void retirar_primeira_formiga_leao(Estado& e) {
  if (e.leao_preso) e.MapA.escrever(*e.leao_preso, e.linha_leao_preso(), TERRA_RETIRADA);
  auto& l = e.leoes;
  if (l.LionIndex <= 0) return;
  // These are copied first because the removal moves the next antlion into slot 0.
  const std::uint8_t x = l.LionListX[0];
  const std::uint8_t y = l.LionListY[0];
  const std::uint8_t tipo = l.LionListT[0];
  tirar_da_lista(l, 0);
  e.leao_preso = x;
  e.definir_linha_leao_preso(y);
  e.definir_tipo_leao_preso(tipo);
}

}  // namespace engine::rules::inimigos
