/*
 * Settles a fight between the yellow ant and one listed ant in a single call. The opponent's mark
 * comes off the map first, then the winner is decided and the loss counted, and only then does the
 * animation show a result already fixed. Afterwards either the opponent is put back and the yellow
 * ant dies, or the yellow ant is marked again and the opponent's entry is emptied.
 */
#include "rules/amarela/luta.hpp"

#include <cstddef>
#include <span>

#include <fmt/format.h>

#include "base/base.hpp"
#include "rules/amarela/celulas.hpp"
#include "rules/amarela/morte.hpp"
#include "rules/amarela/rota.hpp"

namespace engine::rules::amarela {

namespace {

std::uint8_t classe(const TabelasAmarela& tabelas, std::int32_t tipo) {
  const std::uint8_t c = tabelas.classe_luta[static_cast<std::size_t>(estado::grupo(tipo))];
  // validar_tabelas refuses classes of 4 or more.
  if (c > 3) erro_interno(fmt::format("fight class {} out of 0..3", c));
  return c;
}

std::span<estado::EntradaFormiga> lista_inteira(Estado& e, std::int32_t plano) {
  if (plano == 0 || plano == 1) return e.ListA;
  if (plano == 2 || plano == 3) return e.ninho(plano == 3 ? 1 : 0).List;
  return {};
}

}  // namespace

void lutar_com_amarela(Estado& estado, const TabelasAmarela& tabelas, std::int32_t plano,
                       std::int32_t slot, const DesfechoLuta& desfecho) {
  const auto lista = lista_inteira(estado, plano);
  if (fora_de_jogo(estado) || slot < 0 || static_cast<std::size_t>(slot) >= lista.size()) return;
  // This reference is still written after the animation, so nothing called in between may resize
  // the list.
  estado::EntradaFormiga& oponente = lista[static_cast<std::size_t>(slot)];
  const std::int32_t ox = oponente.X;
  const std::int32_t oy = oponente.Y;
  const std::uint8_t T = oponente.T;
  // The cell is cleared only while it still shows this ant's code, so another occupant's mark
  // survives.
  if (T != 0 && dentro_do_plano(plano, ox, oy) && estado.ocupantes(plano)->ler(ox, oy) == T)
    estado.ocupantes(plano)->escrever(ox, oy, 0);

  auto& a = estado.amarela;
  const bool amarela_vermelha = (a.MeType & 0x80) != 0;
  bool venceu = false;
  // No draw is made here: the yellow ant wins unless its type has the 0x80 bit.
  if (estado.Invincible == 1) {
    auto& vermelha = estado.colonia_vermelha;
    vermelha.AntsKilled = estado::soma32(vermelha.AntsKilled, 1);
    venceu = !amarela_vermelha;
  } else {
    const std::uint8_t ca = classe(tabelas, a.MeType);
    const std::uint8_t cb = classe(tabelas, T);
    venceu = estado.RRand(10) < tabelas.matriz_luta[ca][cb];
    const bool vencedor_vermelho = venceu ? amarela_vermelha : estado::e_vermelha(T);
    auto& perdedora = vencedor_vermelho ? estado.colonia_preta : estado.colonia_vermelha;
    perdedora.Lost = estado::soma16(perdedora.Lost, 1);
    perdedora.AntsKilled = estado::soma32(perdedora.AntsKilled, 1);
  }

  if (!venceu) anunciar_posicao(estado);
  desfecho.animar_quadros(estado, tabelas, a.MePlane, a.MeLocX, a.MeLocY, estado::direcao(a.MeDir),
                          CORPO_LUTA, ANIMACAO_LUTA);

  const bool no_quintal = plano == 0 || plano == 1;
  if (!venceu) {
    estado.definir_ocupante(Estado::Vizinhanca(tabelas), plano, ox, oy, T);
    if (no_quintal) estado.marcar_morta(a.MeLocX, a.MeLocY, a.MeColor != 0 ? 1 : 0);
    desfecho.matar_amarela(estado, tabelas, 0);
    return;
  }
  // The animation ends by clearing the yellow ant's cell, so a surviving ant has to be marked
  // again.
  remarcar_amarela(estado, tabelas);
  if (no_quintal) estado.marcar_morta(ox, oy, estado::e_vermelha(T) ? 1 : 0);
  oponente.T = 0;
  // An order aimed at this very slot has lost its target.
  if (a.MeTargIndex == slot && a.MeCmd == 3 && a.MePlane == a.MeTargLifePlane)
    terminar_ordem(estado);
}

void lutar_com_amarela(Estado& estado, const TabelasAmarela& tabelas, std::int32_t plano,
                       std::int32_t slot) {
  static constexpr DesfechoLuta reais{.animar_quadros = &animar_quadros,
                                      .matar_amarela = &matar_amarela};
  lutar_com_amarela(estado, tabelas, plano, slot, reais);
}

}  // namespace engine::rules::amarela
