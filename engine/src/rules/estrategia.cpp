/*
 * Runs one strategy pass over the state: it updates the yellow ant's tracked position, picks a
 * mode for both colonies, then the black colony's next caste and task. The steps pass results only
 * through Estado, and thresholds and output codes come from ParametrosEstrategia. The tracking
 * step and the red mode draw from the same random generator, so reordering them, or adding or
 * dropping a draw, changes the numbers that later draws give.
 */
#include "rules/estrategia.hpp"

#include <algorithm>

namespace engine::rules::regras {

namespace {

using estado::BlocoColonia;
using estado::Estado;
using estado::soma16;
using estado::sub16;

constexpr std::int32_t ULTIMA_LINHA = 63;
// Five bits are set, so a draw passes only if all five are zero: 2 and 8 pass, 1 and 4 do not.
// That is 1 in 32 of the 16-bit values.
constexpr std::uint16_t MASCARA_MALVADEZA = 0x75;

// Step 1: the yellow ant's blurred position for the colonies and the spider-chase flag.
void seguir_amarela(Estado& e, const ParametrosEstrategia& t) {
  estado::BlocoAmarela& a = e.amarela;
  e.aranha.ChaseSpid = 0;
  if (a.MePlane == 1) {
    // This result is discarded, but the call still moves the generator on, so it must stay.
    e.avancar_srand1();
    const std::uint16_t w = e.avancar_srand1();
    // The offset runs from -2 to 2; at row 62 an offset of 2 gives 64, which the clamp brings back
    // to 63.
    const std::int16_t y = soma16(a.MeLocY, static_cast<std::int32_t>(w % 5) - 2);
    a.FuzLocY = static_cast<std::int16_t>(std::clamp<std::int32_t>(y, 0, ULTIMA_LINHA));
    if (e.aranha.SpidOn != 0) {
      // Squares and sum wrap at 16 bits, as the game's arithmetic does.
      const std::int16_t dx = sub16(a.MeLocX, e.aranha.SpidX >> 4);
      const std::int16_t dy = sub16(a.MeLocY, e.aranha.SpidY >> 4);
      const std::int16_t d2 = soma16(dx * dx, dy * dy);
      if (d2 < t.raio_aranha_perseguida) e.aranha.ChaseSpid = 1;
    }
  }
  // X gets no blur and is copied on every plane, while FuzLocY keeps its old value unless MePlane
  // is 1.
  a.FuzLocX = a.MeLocX;
}

// Step 2: the black colony's strategic mode.
std::int16_t modo_preto(const Estado& e, const ParametrosEstrategia& t) {
  const BlocoColonia& b = e.colonia_preta;
  const BlocoColonia& r = e.colonia_vermelha;
  const std::int16_t bp = b.PopT;
  const std::int16_t rp = r.PopT;
  // Tested before the hunger modes, so a starving colony attacks a much weaker rival instead of
  // returning 5 or 4. Halves round down: with bp 9, rp must be below 4.
  if (b.Health < t.saude_desespero && rp > 0 && rp < bp / 2 && r.Queens > 0) return 0;
  if (b.Health < t.saude_fome) return 5;
  if (b.Health < t.saude_pouca) return 4;
  if (b.TilesDug < bp) return 3;
  if (b.TilesDug < soma16(bp, bp)) return 2;
  if (bp < t.populacao_grande) return 1;
  if (rp <= 0 || r.Queens <= 0 || rp >= bp / 3) return 1;
  return 0;
}

// Step 4: the red colony's strategic mode; a new attack sets JustToBeMean and tells the player.
std::int16_t modo_vermelho(Estado& e, const ParametrosEstrategia& t) {
  std::int16_t& malvadeza = e.lider_vermelha.JustToBeMean;
  // While the countdown runs, the attack goes on whatever the colony's health, with no draw and no
  // new events.
  if (malvadeza != 0) {
    malvadeza = sub16(malvadeza, 1);
    return 0;
  }
  const BlocoColonia& b = e.colonia_preta;
  const BlocoColonia& r = e.colonia_vermelha;
  const std::int16_t bp = b.PopT;
  const std::int16_t rp = r.PopT;

  bool ataque = r.Health < t.saude_desespero && bp > 0 && bp < rp / 2 && b.Queens > 0;
  if (!ataque) {
    if (r.Health < t.saude_fome) return 5;
    if (r.Health < t.saude_pouca) return 4;
    if (r.TilesDug < rp) return 3;
    if (r.TilesDug < soma16(rp, rp)) return 2;
    ataque = rp >= t.populacao_grande && bp > 0 && bp < rp / 3 && b.Queens > 0;
  }
  if (!ataque) {
    // Drawn even when bp >= rp, since the population test comes after it.
    const std::uint16_t sorte = e.avancar_srand1();
    // The second number is drawn only when the first tests hold.
    ataque = bp < rp && (sorte & 31) == 0 && rp >= t.malvadeza_minima_populacao &&
             (e.avancar_srand1() & MASCARA_MALVADEZA) == 0;
  }
  if (!ataque) return 1;

  malvadeza = soma16(e.SRand1(t.malvadeza_sorteio), t.malvadeza_base);
  e.empurrar_evento(estado::Evento::musica(t.musica_ataque_vermelho));
  e.empurrar_evento(mensagem_faixa::evento(t.mensagem_ataque_vermelho));
  return 0;
}

// Step 5: the caste furthest below its ideal share, or the first.
std::int16_t proxima_casta(const Estado& e, const ParametrosEstrategia& t) {
  const auto& pop = e.colonia_preta.CastePop;
  const auto& ideal = e.castas.IdealCaste;
  std::int32_t p_total = 0;
  std::int32_t q_total = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    p_total += pop[k + 1];
    q_total += ideal[k];
  }
  std::size_t escolha = 0;
  std::int16_t menor = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const std::int32_t parte = p_total > 0 ? pop[k + 1] * 100 / p_total : 0;
    const std::int32_t alvo = q_total > 0 ? ideal[k] * 100 / q_total : 0;
    const std::int16_t desvio = sub16(parte, alvo);
    // The strict test keeps the first caste on a tie, and index 0 when none is below its target.
    // Shares of 60, 20, 20, 0 against 40, 20, 20, 20 give 20, 0, 0, -20, so index 3 wins.
    if (desvio < menor) {
      menor = desvio;
      escolha = k;
    }
  }
  return t.casta_por_escolha[escolha];
}

// Step 6: the task whose share lags furthest behind the player's levels.
std::int16_t proxima_tarefa(const Estado& e, const ParametrosEstrategia& t) {
  const auto& modos = e.colonia_preta.ModePop;
  const auto& niveis = e.castas.modeLevels;
  const auto l = static_cast<std::uint16_t>(soma16(soma16(modos[0], modos[1]), modos[2]));
  const auto falta = [&](std::size_t k) {
    // A level of 65535 means the whole total: with l 100 and level 32768 the target is 50, so 30
    // ants leave a lag of 20.
    const std::uint32_t alvo = std::uint32_t{l} * niveis[k] / 65535u;
    return sub16(static_cast<std::int32_t>(alvo), modos[k]);
  };
  // The floor of zero means tasks 1 and 2 need a real lag to displace task 0. Ties go to the lower
  // index: lags 5, 8, 8 choose 1.
  const std::int16_t a0 = std::max<std::int16_t>(falta(0), 0);
  const std::int16_t a1 = falta(1);
  const std::int16_t a2 = falta(2);
  std::size_t escolha = 0;
  if (a2 > a0 && a2 > a1)
    escolha = 2;
  else if (a0 < a1)
    escolha = 1;
  return t.modo_por_tarefa[escolha];
}

}  // namespace

void estrategia(Estado& e, const ParametrosEstrategia& t) {
  seguir_amarela(e, t);
  e.colonia_preta.StrategicMode = modo_preto(e, t);

  BlocoColonia& r = e.colonia_vermelha;
  // The zero test keeps a count already set from being restarted.
  if (r.FlyAway == 0 && soma16(r.CastePop[3], r.CastePop[4]) > t.revoada_vermelha_reprodutores)
    r.FlyAway = t.revoada_vermelha_contagem;

  r.StrategicMode = modo_vermelho(e, t);
  e.castas.MakeMe = proxima_casta(e, t);
  e.castas.ModeMe = proxima_tarefa(e, t);
}

}  // namespace engine::rules::regras
