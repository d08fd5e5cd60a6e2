/*
 * Scrolls the edit view, keeps and restores view bookmarks, and removes the mod data beside a
 * save; both view operations write the resulting view into the state.
 */
#include "core/partida_fluxo_pendente.hpp"

#include <system_error>

#include "recursos.hpp"

namespace engine::core::partida::pendente {

bool rolar_mapa(Partida& partida, std::uint8_t acao) {
  const bool mudou = partida.vista.executar_acao(acao);
  partida.escrever_vista_no_estado();
  if (mudou) partida.tela.redesenhar = true;
  return mudou;
}

void usar_marcador(Partida& partida, std::uint64_t slot, bool guardar) {
  auto& marcadores = partida.comandos.marcadores;
  // An empty bookmark is a separate case, tested only when restoring, since saving may fill it.
  if (slot >= marcadores.size()) return;
  auto& m = marcadores[slot];
  auto& v = partida.vista;
  if (guardar) {
    m = Marcador{v.x, static_cast<std::uint16_t>(v.plano), v.y};
    return;
  }
  if (!m) return;
  v.mudar_plano(static_cast<std::int16_t>(m->plano));
  v.rolar_para(edicao::EIXO_X, m->x);
  v.rolar_para(edicao::EIXO_Y, m->y);
  partida.escrever_vista_no_estado();
  partida.tela.redesenhar = true;
}

Resultado<void> gravar_estado_mods(const Partida& /*partida*/,
                                   const std::filesystem::path& caminho) {
  std::filesystem::path mods = caminho;
  mods += ".mods.json";
  std::error_code erro;
  std::filesystem::remove(mods, erro);
  // Removing a file that does not exist sets no error, so a save without mod data succeeds.
  if (erro) return falha("{}: {}", recursos::texto_do_caminho(mods), erro.message());
  return {};
}

}  // namespace engine::core::partida::pendente
