#include <string>

#include <fmt/format.h>

#include "idiomas/idiomas.hpp"
#include "sessao/sessao.hpp"

namespace programa::sessao {

std::string titulo_janela(const Sessao& s) {
  const auto idioma = engine::idiomas::atual();
  const auto& e = s.partida.estado;
  // No table names a speed past ultra; a negative one shows its key.
  std::string texto = e.GameSpeed >= 4
                          ? std::string("?")
                          : idioma->traduzir(fmt::format("jogo.titulo.velocidade.{}", e.GameSpeed));
  if (e.GamePaused != 0) texto += idioma->traduzir("jogo.titulo.pausado");
  if (e.OptionStates[0] != 0) texto += idioma->traduzir("jogo.titulo.autotrack");
  return texto;
}

}  // namespace programa::sessao
