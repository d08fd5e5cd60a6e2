// The yard map window's actions: its display mode, the automatic-queens flag and the placing of a
// stored queen on the state, and the window's open and front flags on its record.

#include "rules/estado/mapa_quintal.hpp"

#include "rules/mensagem_faixa.hpp"

namespace engine::rules::estado {

namespace {

constexpr std::int16_t JOGO_COMPLETO = 2;

void trazer_para_frente(EstadoMapaQuintal& r) {
  r.aberto = 1;
  r.na_frente = 1;
}

}  // namespace

bool Estado::colocar_rainha(Estado& e) {
  if (e.colonia_preta.QueenStorage > 0) {
    if (e.castas.LayDownQueenMode == 1) e.castas.LayDownQueenMode = 0;
    e.empurrar_evento(
        Evento::mensagem_faixa(LISTA_RAINHA, mensagem_faixa::SEM_LIMITE, RAINHA_PRONTA, true));
    return true;
  }
  e.empurrar_evento(Evento::som(SOM_SEM_RAINHA));
  const std::uint8_t indice =
      e.CurGameType == JOGO_COMPLETO ? SEM_RAINHA_JOGO_COMPLETO : SEM_RAINHA_OUTROS;
  e.empurrar_evento(Evento::mensagem_faixa(LISTA_RAINHA, DURACAO_SEM_RAINHA, indice, true));
  return false;
}

void Estado::comando_de_menu(EstadoMapaQuintal& r, AcaoQuintal acao, Estado& e) {
  switch (acao) {
    case AcaoQuintal::Abrir:
      trazer_para_frente(r);
      break;
    case AcaoQuintal::Fechar:
    case AcaoQuintal::ParaMapa:
      r.modo_trocado = 0;
      r.aberto = 0;
      r.na_frente = 0;
      r.rainha_armada = 0;
      break;
    case AcaoQuintal::AlternarCasa:
      // 0 -> 1, a positive mode -> 0, a negative mode with its lowest bit flipped.
      e.vista_mapa.YardMode = e.vista_mapa.YardMode > 0
                                  ? std::int16_t{0}
                                  : static_cast<std::int16_t>(e.vista_mapa.YardMode ^ 1);
      trazer_para_frente(r);
      break;
    case AcaoQuintal::ModoQuintal:
    case AcaoQuintal::ModoCasa:
    case AcaoQuintal::ModoEstrategico:
    case AcaoQuintal::ModoGrafico:
      e.vista_mapa.YardMode = static_cast<std::int16_t>(
          static_cast<std::int16_t>(acao) - static_cast<std::int16_t>(AcaoQuintal::ModoQuintal));
      trazer_para_frente(r);
      break;
    case AcaoQuintal::ColocarRainha:
      r.rainha_armada = colocar_rainha(e) ? 1 : 0;
      trazer_para_frente(r);
      break;
    case AcaoQuintal::RainhasAutomatico:
      e.castas.LayDownQueenMode = 1;
      break;
    case AcaoQuintal::RainhasManual:
      e.castas.LayDownQueenMode = 0;
      break;
    case AcaoQuintal::Revoada:
      // The running game arms the mating flight itself.
      break;
  }
}

}  // namespace engine::rules::estado
