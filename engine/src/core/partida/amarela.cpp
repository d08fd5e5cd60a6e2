// The player's inputs to the yellow ant: each writes the view to the state, runs the rule with
// the game's kept pause slot and delivers the events the rule pushed.

#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "core/partida/partida.hpp"
#include "rules/amarela/comandos.hpp"

namespace engine::core::partida {

namespace amarela = rules::amarela;

void Partida::depois_da_amarela(bool redesenhar) {
  mover_eventos_para_pendencias();
  processar_pendencias();
  if (redesenhar) tela.redesenhar = true;
}

bool Partida::comando_amarela(std::uint8_t codigo) {
  if (codigo == 0) return false;
  escrever_vista_no_estado();
  const bool aceito =
      amarela::executar_comando(estado, tabelas_amarela(), comandos.estado_comando_amarela, codigo);
  filas.linhas_registro.push_back(
      fmt::format("yellow ant menu: command {}{}", codigo, aceito ? "" : " (error)"));
  depois_da_amarela(true);
  return aceito;
}

std::string_view nome_resultado_tecla(ResultadoTecla r) {
  switch (r) {
    case ResultadoTecla::Ignorada:
      return "Ignorada";
    case ResultadoTecla::Tratada:
      return "Tratada";
    case ResultadoTecla::Centralizar:
      return "Centralizar";
  }
  return "Ignorada";
}

ResultadoTecla Partida::tecla_amarela(std::uint32_t tecla, std::uint32_t modificadores) {
  escrever_vista_no_estado();
  const std::uint8_t r = amarela::comando_da_tecla(
      estado, tabelas_amarela(), comandos.estado_comando_amarela, tecla, modificadores);
  depois_da_amarela(r != 0);
  // The rules answer 0, 1 or 2; anything else counts as used.
  return r == 0 ? ResultadoTecla::Ignorada
                : (r == 2 ? ResultadoTecla::Centralizar : ResultadoTecla::Tratada);
}

amarela::ResultadoClique Partida::clicar(std::int32_t x, std::int32_t y, bool duplo,
                                         bool segurado) {
  escrever_vista_no_estado();
  const std::int32_t plano = vista.plano;
  const amarela::ResultadoClique r = amarela::clique_no_mapa(
      estado, tabelas_amarela(), comandos.estado_comando_amarela, plano, x, y, duplo, segurado);
  // The session logs the click with its action: one line a click.
  depois_da_amarela(true);
  return r;
}

amarela::ResultadoClique Partida::clique_mapa(std::int32_t x, std::int32_t y, bool duplo) {
  // The wait lets a double click arrive before the single click's effects are seen.
  if (!duplo)
    ritmo.espera_ms = avisos.config.ms_por_tickcount * config.espera_clique_simples_tickcount;
  return clicar(x, y, duplo, false);
}

amarela::ResultadoClique Partida::segurar_clique_mapa(std::int32_t x, std::int32_t y,
                                                      bool segurando) {
  return clicar(x, y, false, segurando);
}

}  // namespace engine::core::partida
