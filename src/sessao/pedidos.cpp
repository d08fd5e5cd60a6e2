/*
 * Empties the game's two log queues and its interface requests, writes them to a stream when there
 * is one, and returns the requests for the caller to carry out. The session overload does the same
 * with the session's own game and resources.
 */
#include "sessao/pedidos.hpp"

#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "formats/bytes.hpp"

namespace programa::sessao {

namespace pt = engine::core::partida;
using engine::rules::estado::Evento;

namespace {

// The lines of the game's string list `id`, from Latin-1, joined by " / "; empty when none.
std::string texto_da_mensagem(const engine::recursos::Recursos& recursos, std::uint16_t id) {
  std::string texto;
  for (const auto& linha : recursos.lista_de_textos(id)) {
    if (!texto.empty()) texto += " / ";
    texto += engine::formats::como_latin1(linha);
  }
  return texto;
}

}  // namespace

std::vector<Evento> drenar_pedidos(pt::Partida& partida, const engine::recursos::Recursos& recursos,
                                   std::FILE* registro) {
  if (registro != nullptr) {
    for (const std::string& linha : partida.filas.linhas_registro) {
      fmt::print(registro, "{}\n", linha);
    }
    for (const std::string& linha : partida.filas.linhas_mods) {
      fmt::print(registro, "[script] {}\n", linha);
    }
  }
  // Cleared even when there is no stream, so unprinted lines do not pile up or appear in a later
  // draining.
  partida.filas.linhas_registro.clear();
  partida.filas.linhas_mods.clear();
  std::vector<Evento> pedidos = partida.tirar_pedidos_interface();
  if (registro == nullptr) return pedidos;
  if (pedidos.empty()) {
    std::fflush(registro);
    return pedidos;
  }
  const std::uint32_t tempo = partida.estado.GameTime;
  for (const Evento& p : pedidos) {
    // Only a message request has its valor1 looked up as a string list id. A request for which
    // linha_pedido gives no line is still returned, just not logged.
    const bool mensagem = p.de_tipo(engine::rules::estado::TipoEvento::mensagem);
    const std::string texto = mensagem ? texto_da_mensagem(recursos, p.valor1) : std::string{};
    if (const auto linha = pt::linha_pedido(p, tempo, texto)) fmt::print(registro, "{}\n", *linha);
  }
  std::fflush(registro);
  return pedidos;
}

std::vector<Evento> drenar_pedidos(Sessao& sessao) {
  return drenar_pedidos(sessao.partida, sessao.hub(), stdout);
}

}  // namespace programa::sessao
