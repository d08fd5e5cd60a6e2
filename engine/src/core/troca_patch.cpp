// The yard map window's click: choice, swap, queen and transfer.

#include "core/troca_patch.hpp"

#include <string>
#include <utility>

#include "rules/troca_patch.hpp"

namespace engine::core::troca_patch {

namespace {

namespace tp = rules::troca_patch;
using rules::estado::Evento;

constexpr std::uint16_t SEM_PRAZO = 65534;
constexpr std::uint8_t FAIXA_CONTINUAR_RAINHA = 8;

// A swap call can succeed without a swap taking place, so callers test for `Trocou` before they
// move the window's selection to the state's current patch.
bool trocou_de_fato(const ResultadoTroca& t) {
  return std::holds_alternative<ResultadoTroca::Trocou>(t.variante);
}

// The transfer the rules asked for, to `patch`.
Resultado<ResultadoClique> transferir(EstadoClique& clique, JanelaQuintal& janela,
                                      partida::Partida& p, Ponto patch) {
  auto& e = p.estado;
  ResultadoTrocaQuintal resultado;
  // A pending choice means a tick stopped halfway and must be run again with the patch; otherwise
  // the transfer is applied directly to the state.
  if (p.andamento.escolha_pendente) {
    // The yellow ant died inside a tick: that tick is replayed with the chosen patch.
    const std::uint8_t v = tp::verificar_destino(e, patch.x, patch.y);
    // Only a valid destination replays the tick. A refused one leaves `transferencia_pendente` and
    // `escolha_pendente` set, so the next click on the grid tries again.
    if (v == tp::DESTINO_VALIDO) {
      auto r = p.repetir_tick_com_patch(patch.x, patch.y);
      if (std::holds_alternative<partida::SemEfeito>(r)) return falha("no stopped tick");
      if (auto* erro = std::get_if<std::string>(&r)) return falha(std::move(*erro));
      clique.transferencia_pendente = false;
      return ResultadoClique{ResultadoClique::Colonia{std::get<ResultadoTrocaQuintal>(r)}};
    }
    resultado.variante = v == tp::DESTINO_FORA
                             ? decltype(resultado.variante){ResultadoTrocaQuintal::ForaDoQuintal{}}
                             : decltype(resultado.variante){ResultadoTrocaQuintal::SemColonia{}};
  } else {
    if (!p.regras.geracao) return falha("generation tables not loaded (patch swap)");
    auto r =
        tp::transferir_para(e, *p.regras.geracao, p.config_simulacao.inicial, patch.x, patch.y);
    if (!r) return falha(std::move(r.error()));
    resultado = std::move(*r);
    // A `ResultadoTroca` ends the transfer even when nothing was swapped; the other results keep
    // both flags, so the transfer still waits for a patch.
    if (const auto* t = std::get_if<ResultadoTroca>(&resultado.variante)) {
      clique.transferencia_pendente = false;
      p.andamento.escolha_pendente = false;
      if (trocou_de_fato(*t)) {
        janela.selecionar_patch(e.CurYardPnt);
        e.avisar_troca_patch();
      }
    }
  }
  p.entregar_eventos();
  return ResultadoClique{ResultadoClique::Colonia{std::move(resultado)}};
}

}  // namespace

Resultado<ResultadoClique> executar_troca(EstadoClique& clique, JanelaQuintal& janela,
                                          partida::Partida& p, std::int32_t x, std::int32_t y,
                                          bool troca_permitida, bool continuar) {
  // Set before the grid test, so a click off the grid also counts as a click.
  clique.clicado = true;
  const std::optional<Ponto> patch = janela.patch_no_ponto(x, y);
  if (!patch) return ResultadoClique{ResultadoClique::Nada{}};
  auto& e = p.estado;
  janela.selecionar_patch(*patch);
  // `trocar_patch` is given no coordinates, so the clicked patch has to be in the state before
  // that call.
  e.vista_mapa.YMapPnt = *patch;

  // A pending transfer comes before queen placing and plain swapping: while it lasts, each click
  // on the grid goes to it, whatever `troca_permitida` says.
  if (clique.transferencia_pendente) return transferir(clique, janela, p, *patch);

  if (clique.colocando_rainha) {
    const ResultadoRainha r = tp::fundar_colonia(e, patch->x, patch->y);
    const auto* colocada = std::get_if<ResultadoRainha::Colocada>(&r.variante);
    const bool fora = std::holds_alternative<ResultadoRainha::ForaDoAlcance>(r.variante);
    // With `continuar`, a queen placed with 2 left, or a click out of reach, repeats the banner
    // message and keeps the mode on. With 0 left, on another refusal, or without `continuar`, the
    // mode ends.
    if (continuar && (fora || (colocada && colocada->restam > 0))) {
      e.empurrar_evento(
          Evento::mensagem_faixa(tp::LISTA_FAIXA, SEM_PRAZO, FAIXA_CONTINUAR_RAINHA, true));
    } else {
      clique.colocando_rainha = false;
    }
    p.entregar_eventos();
    return ResultadoClique{ResultadoClique::Rainha{r}};
  }

  if (troca_permitida) {
    if (!p.regras.geracao) return falha("generation tables not loaded (patch swap)");
    auto t = tp::trocar_patch(e, *p.regras.geracao, p.config_simulacao.inicial);
    if (!t) return falha(std::move(t.error()));
    // The selection was already moved to the clicked patch; after a real swap it is taken again
    // from the state, which has the final say on the current patch.
    if (trocou_de_fato(*t)) janela.selecionar_patch(e.CurYardPnt);
    p.entregar_eventos();
    return ResultadoClique{ResultadoClique::Troca{std::move(*t)}};
  }
  return ResultadoClique{ResultadoClique::Escolheu{*patch}};
}

}  // namespace engine::core::troca_patch
