/*
 * Feeds one typed key to the cheat ring and, when that completes a code, applies its effect to the
 * state and runs the requests it raised before returning.
 */
#include "core/trapacas.hpp"

namespace engine::core::trapacas {

namespace rt = rules::trapacas;

std::uint8_t tecla_trapaca(partida::Partida& partida, std::string_view nome_tecla, bool shift) {
  auto& t = partida.trapacas;
  const auto efeito = rt::registrar_tecla(t.anel, t.tabelas, nome_tecla, shift);
  if (!efeito) return rt::SEM_EFEITO;
  const auto indice = static_cast<std::uint8_t>(*efeito);
  // The view is written into the state first, so the effect acts on the current one.
  partida.escrever_vista_no_estado();
  partida.estado.aplicar_efeito_trapaca(t.tabelas, partida.tabelas_amarela(), indice);
  partida.mover_eventos_para_pendencias();
  partida.processar_pendencias();
  partida.tela.redesenhar = true;
  return indice;
}

}  // namespace engine::core::trapacas
