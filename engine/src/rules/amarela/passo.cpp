/*
 * Applies hunger, egg laying, eating and starvation to the yellow ant, with one health rule shared
 * by them. passo_amarela takes this tick's losses and the egg's cost first and tests MeHealth
 * afterwards, so a loss can start the count toward matar_amarela in the same tick. Health changes
 * here go through definir_vida or encher_vida, which keep MeHealthCntDwn and the wish for food in
 * step with the new value.
 */
#include "rules/amarela/passo.hpp"

#include <algorithm>

#include "rules/amarela/celulas.hpp"
#include "rules/amarela/morte.hpp"
#include "rules/mensagem_faixa.hpp"

namespace engine::rules::amarela {

namespace {

using estado::Estado;
using estado::Evento;

constexpr std::int32_t PLANO_NINHO_PRETO = 2;
constexpr std::int32_t PLANO_NINHO_VERMELHO = 3;
constexpr std::int32_t AGUA = 77;  // nest terrain above this is water

// Health h limited to 0..vida_maxima; a result above 0 ends the count of ticks at health 0.
void definir_vida(Estado& e, const TabelasAmarela& t, std::int32_t h) {
  auto& a = e.amarela;
  if (h > 0) a.MeHealthCntDwn = 0;
  // std::clamp needs an upper bound no lower than its lower one, hence the floor of 0 for a
  // negative vida_maxima.
  const std::int32_t teto = std::max<std::int32_t>(t.regras.vida_maxima, 0);
  a.MeHealth = static_cast<std::int16_t>(std::clamp<std::int32_t>(h, 0, teto));
  atualizar_quer_comida(e, t);
}

void encher_vida(Estado& e, const TabelasAmarela& t) {
  e.amarela.MeHealth = t.regras.vida_maxima;
  e.amarela.MeHealthCntDwn = 0;
  atualizar_quer_comida(e, t);
}

// Terrain under the yellow ant in a nest; -1 outside the grid or outside a nest.
std::int32_t terreno_no_ninho(const Estado& e) {
  const auto& a = e.amarela;
  if (a.MePlane != PLANO_NINHO_PRETO && a.MePlane != PLANO_NINHO_VERMELHO) return -1;
  return terreno_em(e, a.MePlane, a.MeLocX, a.MeLocY);
}

// A queen lays two cells behind her head, inside nest columns 0..63 and rows 1..63.
void botar(Estado& e, const TabelasAmarela& t) {
  auto& a = e.amarela;
  // Flipping bit 2 turns the heading halfway round the eight directions: 1 becomes 5 and 6 becomes
  // 2.
  const std::int32_t atras = (a.MeDir & 7) ^ 4;
  const std::int32_t x = a.MeLocX + 2 * t.dx8[atras];
  const std::int32_t y = a.MeLocY + 2 * t.dy8[atras];
  if (x < 0 || x > 63 || y < 1 || y > 63) return;
  const std::uint16_t w = e.avancar_srand1();
  // Laying is likelier with more health: at health 100, rolls 0..100 out of 0..127 pass. The roll
  // comes after the range check, so a queen without room does not advance srand1.
  if (w % 128 > a.MeHealth) return;
  const bool vermelha = a.MeColor != 0;
  e.inserir_formiga_ninho(t, vermelha ? 1 : 0, x, y, 1);
  auto& c = e.colonia(vermelha ? 1 : 0);
  // EatCount spaces out the colony's health loss: restarted at 10 by a PopT of 320, it goes below
  // 0 on the eleventh further egg.
  if (--c.EatCount < 0) {
    c.EatCount = static_cast<std::int16_t>(c.PopT / 32);
    if (c.Health > 0 && (vermelha || e.AlwaysHealthy == 0)) --c.Health;
  }
  perder_vida(e, t, t.regras.custo_ovo);
}

}  // namespace

void perder_vida(Estado& e, const TabelasAmarela& t, std::int32_t k) {
  definir_vida(e, t, e.NeverHungry != 0 ? t.regras.vida_maxima : e.amarela.MeHealth - k);
}

void comer(Estado& e, const TabelasAmarela& t, std::int16_t tipo) {
  auto& a = e.amarela;
  switch (tipo) {
    case 1:
      receber_comida(e, t);
      return;
    case 2:
      e.empurrar_evento(mensagem_faixa::evento(t.mensagens.faixa_doacao));
      // The message is queued even when the gift is refused. With custo_doar 10, health 10 is
      // refused and health 11 drops to 1.
      if (a.MeHealth < t.regras.custo_doar + 1) return;
      perder_vida(e, t, t.regras.custo_doar);
      return;
    case 3:
      e.empurrar_evento(mensagem_faixa::evento(t.mensagens.faixa_canibalismo));
      break;
    default:
      break;
  }
  if (tipo == 0 || tipo == 3) {
    if (t.sons.comer) e.empurrar_evento(Evento::som(*t.sons.comer));
    if (tipo == 3 && t.sons.arroto) e.empurrar_evento(Evento::som(*t.sons.arroto));
  }
  auto& preta = e.colonia_preta;
  // This uses the health from before the meal, so it must precede encher_vida. PopT of at least 2
  // keeps the divisor above 0: health 60 with PopT 4 adds 60 / 3 = 20, with PopT 101 it adds 0.
  if (a.MeHealth > 0 && preta.PopT >= 2) {
    const auto parte = static_cast<std::uint16_t>(static_cast<std::uint16_t>(a.MeHealth) /
                                                  static_cast<std::uint16_t>(preta.PopT - 1));
    preta.Health = static_cast<std::int16_t>(std::min<std::int32_t>(preta.Health + parte, 100));
  }
  encher_vida(e, t);
}

void passo_amarela(Estado& e, const TabelasAmarela& t) {
  auto& a = e.amarela;
  if (a.MeMode != 0 || fora_de_jogo(e)) return;
  remarcar_amarela(e, t);
  if (e.Cycle % 64 == 0) perder_vida(e, t, 1);
  const bool no_ninho = a.MePlane == PLANO_NINHO_PRETO || a.MePlane == PLANO_NINHO_VERMELHO;
  if (terreno_no_ninho(e) > AGUA) perder_vida(e, t, 1);
  if (no_ninho && a.MeType == TIPO_RAINHA && e.Cycle % 16 == 0) botar(e, t);
  if (a.MeHealth > 0) return;
  // With tempo_sem_vida 10, the eleventh tick in a row at health 0 kills. The terrain under the
  // ant then picks the cause.
  if (++a.MeHealthCntDwn > t.regras.tempo_sem_vida)
    matar_amarela(e, t,
                  terreno_no_ninho(e) > AGUA ? static_cast<std::int32_t>(CausaMorte::afogada)
                                             : static_cast<std::int32_t>(CausaMorte::fome));
}

}  // namespace engine::rules::amarela
