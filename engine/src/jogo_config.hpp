#pragma once
// jogo.json: the resource banks of the game to open, in search order.

#include <string>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "recursos/recursos.hpp"

namespace engine::jogo_config {

struct ConfigJogo {
  // Bank names, each opened as "<name>.NDX" and "<name>.DAT" of the game folder.
  std::vector<std::string> bancos;

  // The named data file (the start-up passes "jogo.json") through the data-file loader.
  static Resultado<ConfigJogo> carregar(const recursos::Recursos& recursos, std::string_view nome);
  static Resultado<ConfigJogo> ler_json(const json::Json& valor);
};

}  // namespace engine::jogo_config
