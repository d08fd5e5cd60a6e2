// The cheat effects on the state.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "rules/amarela/celulas.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"
#include "rules/rng.hpp"
#include "rules/trapacas/trapacas.hpp"

namespace engine::rules::estado {

namespace {

using trapacas::EfeitoTrapaca;

// Toggles a 16-bit flag (0 becomes 1, anything else 0); true when it is now on.
bool alternar(std::int16_t& flag) {
  // Going on always stores exactly 1, so a flag that held 5 becomes 0 and then 1, never 5 again.
  flag = flag == 0 ? 1 : 0;
  return flag != 0;
}

// Sets the yellow ant's health to v, kept within 0..vida_maxima, and posts the sound first
// whatever the outcome. With a maximum of 100, a request for 150 stores 100 and one for -5 stores
// 0.
void saude_amarela(Estado& e, const trapacas::TabelasTrapaca& t, const amarela::TabelasAmarela& a,
                   std::int32_t v) {
  e.empurrar_evento(Evento::som(t.sons.saude_amarela));
  auto& me = e.amarela;
  const std::int32_t maximo = a.regras.vida_maxima;
  // The never-hungry mode overrides the requested amount, so even the minimum-health cheat then
  // fills the bar.
  if (e.NeverHungry != 0) v = maximo;
  // Tested after the override above: a request of 0 leaves a running countdown alone unless
  // NeverHungry raised it.
  if (v > 0) me.MeHealthCntDwn = 0;
  // A negative maximum leaves no range: 0 then.
  me.MeHealth = static_cast<std::int16_t>(std::max(0, std::min(v, maximo)));
  // Recomputed here because it depends on the health just stored; reaching either threshold, not
  // only falling below it, sets it to 1.
  me.MeWantFood = (me.MeWarnHealth >= me.MeHealth || a.regras.fome_minima >= me.MeHealth) ? 1 : 0;
}

// Tries to lay t.valores.ovos eggs around the yellow ant. Each try makes the same three draws even
// if the insertion is refused, so the random sequence does not depend on free space.
void ovos(Estado& e, const trapacas::TabelasTrapaca& t, const amarela::TabelasAmarela& a,
          std::int32_t colonia, std::uint8_t base) {
  const Estado::Vizinhanca viz(a);
  const std::int32_t m = t.valores.ovos_sorteio;
  for (std::uint32_t i = 0; i < t.valores.ovos; ++i) {
    const std::int32_t r = e.RRand(m);
    // The type wraps in a byte: base 250 with a draw of 10 gives 260, stored as 4.
    const auto tipo = static_cast<std::uint8_t>((base + r) & 0xFF);
    // The first word picks the row offset and the second the column offset. Swapping the two calls
    // would move the eggs for a given seed.
    const std::uint16_t w1 = e.avancar_srand1();
    const std::uint16_t w2 = e.avancar_srand1();
    const std::int32_t x = e.amarela.MeLocX + a.dx8[w2 % 8u];
    const std::int32_t y = e.amarela.MeLocY + a.dy8[w1 % 8u];
    // Refused (nothing changed) outside the nest or with a full list.
    e.inserir_formiga_ninho(viz, colonia, x, y, tipo);
  }
}

}  // namespace

void Estado::aplicar_efeito_trapaca(const trapacas::TabelasTrapaca& t,
                                    const amarela::TabelasAmarela& a, std::uint8_t efeito) {
  // The effect arrives as a raw byte, so this check must come before the cast to the enum;
  // SEM_EFEITO (255) also ends here.
  if (efeito >= trapacas::NUM_EFEITOS) return;
  const auto& v = t.valores;
  const auto& s = t.sons;
  auto ligou_desligou = [&](bool ligado) {
    empurrar_evento(Evento::som(ligado ? s.ligou : s.desligou));
  };
  switch (static_cast<EfeitoTrapaca>(efeito)) {
    case EfeitoTrapaca::rainhas_guardadas_vermelhas:
      empurrar_evento(Evento::som(s.rainhas_vermelhas));
      colonia_vermelha.QueenStorage = soma16(colonia_vermelha.QueenStorage, v.rainhas_guardadas);
      break;
    case EfeitoTrapaca::saude_amarela_cheia:
      saude_amarela(*this, t, a, v.saude_amarela_cheia);
      break;
    case EfeitoTrapaca::saude_amarela_minima:
      saude_amarela(*this, t, a, v.saude_amarela_minima);
      break;
    case EfeitoTrapaca::dinheiro:
      empurrar_evento(Evento::mensagem(t.mensagens.dinheiro));
      break;
    case EfeitoTrapaca::piada:
      for (std::uint16_t id : t.mensagens.piada) empurrar_evento(Evento::mensagem(id));
      break;
    case EfeitoTrapaca::buracos_pretos:
    case EfeitoTrapaca::buracos_vermelhos: {
      const Vizinhanca viz(a);
      // 5 is the index of buracos_pretos, so 5 gives colony 0 and 6 gives colony 1. Reordering the
      // enum would break this test and the one against 7 below.
      const std::int32_t colonia = efeito == 5 ? 0 : 1;
      // Validation keeps buracos in 0..64; the clamp only guards an unvalidated table.
      const std::int32_t n = std::clamp(v.buracos, 0, 64);
      for (std::int32_t r = 0; r < n; ++r) abrir_buraco(viz, viz.borda_buraco, colonia, r);
      break;
    }
    case EfeitoTrapaca::rainha_preta:
    case EfeitoTrapaca::rainha_vermelha: {
      // Summed in 64 bits because rainha_dx may be any 32-bit value and the sum could overflow.
      const std::int64_t x = std::int64_t{amarela.MeLocX} + v.rainha_dx;
      // A column beyond 32 bits lies outside the nest as surely as any other.
      const auto xc = static_cast<std::int32_t>(std::clamp<std::int64_t>(x, -1, 64));
      amarela::instalar_rainha(*this, a, efeito == 7 ? 0 : 1, xc, amarela.MeLocY, v.rainha_direcao);
      break;
    }
    case EfeitoTrapaca::ovos_pretos:
      ovos(*this, t, a, 0, v.ovo_tipo_preto);
      break;
    case EfeitoTrapaca::ovos_vermelhos:
      ovos(*this, t, a, 1, v.ovo_tipo_vermelho);
      break;
    case EfeitoTrapaca::saude_preta_cheia:
      colonia_preta.Health = v.saude_colonia;
      break;
    case EfeitoTrapaca::saude_vermelha_cheia:
      colonia_vermelha.Health = v.saude_colonia;
      break;
    case EfeitoTrapaca::saude_vermelha_zero:
      colonia_vermelha.Health = 0;
      break;
    case EfeitoTrapaca::saude_preta_zero:
      // Also switches off the mode that sempre_saudavel toggles; the red case has no such flag to
      // clear.
      AlwaysHealthy = 0;
      colonia_preta.Health = 0;
      break;
    case EfeitoTrapaca::rainhas_guardadas_pretas:
      colonia_preta.QueenStorage = soma16(colonia_preta.QueenStorage, v.rainhas_guardadas);
      empurrar_evento(Evento::som(s.rainhas_pretas));
      break;
    case EfeitoTrapaca::invencivel:
      ligou_desligou(alternar(Invincible));
      break;
    case EfeitoTrapaca::aranha_de_re:
      ligou_desligou(alternar(aranha.RevSpider));
      break;
    case EfeitoTrapaca::colonias_pretas_no_quintal:
      empurrar_evento(Evento::som(s.kave));
      // Every patch gets the addition, empty ones included, and the byte wraps: 250 plus 10 leaves
      // 4.
      for (auto& p : colonia_preta.YMapPop) p = static_cast<std::uint8_t>(p + v.populacao_kave);
      colonia_preta.ColoniesStarted =
          soma16(colonia_preta.ColoniesStarted, 12 * std::int32_t{v.colonias_kave_por_coluna});
      break;
    case EfeitoTrapaca::colonias_no_quintal:
      empurrar_evento(Evento::som(s.mipu));
      for (std::size_t i = 0; i < PATCHES; ++i) {
        // One draw per patch: an odd word gives the patch to red, an even one to black, so the two
        // ColoniesStarted additions together number PATCHES.
        auto& bloco = (avancar_srand1() & 1u) != 0 ? colonia_vermelha : colonia_preta;
        bloco.YMapPop[i] = static_cast<std::uint8_t>(bloco.YMapPop[i] + 1);
        bloco.ColoniesStarted = soma16(bloco.ColoniesStarted, 1);
      }
      break;
    case EfeitoTrapaca::animacao_vitoria:
      empurrar_evento(Evento::animacao_vitoria());
      break;
    case EfeitoTrapaca::nunca_com_fome:
      // Only switching on touches the health; switching off leaves it as it stands.
      if (alternar(NeverHungry)) {
        // Not clamped: the table may set more than vida_maxima.
        amarela.MeHealth = static_cast<std::int16_t>(
            static_cast<std::uint16_t>(static_cast<std::uint32_t>(v.saude_amarela_cheia)));
        ligou_desligou(true);
      } else {
        ligou_desligou(false);
      }
      break;
    case EfeitoTrapaca::sempre_saudavel:
      if (alternar(AlwaysHealthy)) {
        colonia_preta.Health = v.saude_colonia;
        ligou_desligou(true);
      } else {
        ligou_desligou(false);
      }
      break;
    // Accepted effects that change nothing in the state and post no event.
    case EfeitoTrapaca::banco_de_dados:
    case EfeitoTrapaca::rede_servidor:
    case EfeitoTrapaca::rede_cliente:
      break;
  }
}

}  // namespace engine::rules::estado
