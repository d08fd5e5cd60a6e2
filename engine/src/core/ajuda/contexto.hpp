#pragma once
// ajuda_contexto.json: what ties the game screen to the help file. The help context of each object
// the player can point at in help mode, the help buttons of the game screen and of the game's
// windows, the keys of help mode, and the cursors taken from the game's executable.
//
// An object identifier is 16 bits: the high byte says where (a window's number, or `faixa_mapa` /
// `faixa_quintal` for the map and yard views), the low byte which element of its layout.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "atalhos/atalhos.hpp"
#include "base/base.hpp"
#include "base/json_tipos.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::core::ajuda_ui {

// A help-mode key: SDL's name of the key, compared exactly, and whether Shift is held.
struct Tecla {
  std::string tecla;
  bool shift = false;
  friend bool operator==(const Tecla&, const Tecla&) = default;

  // Neither Ctrl nor Alt held, the same name and the same Shift state.
  bool corresponde(const engine::Tecla& pressionada) const;
};

// A named layout element of the game screen that opens the help at a context.
struct BotaoAjuda {
  std::string objeto;
  std::uint32_t contexto = 0;
  bool licao = false;  // the click also sets the tutorial's lesson flag
  friend bool operator==(const BotaoAjuda&, const BotaoAjuda&) = default;
};

}  // namespace engine::core::ajuda_ui

namespace engine::core::ajuda {

inline constexpr std::string_view kArquivoContexto = "ajuda_contexto.json";

struct ConfigCursores {
  std::string executavel;                // the game's executable, whose cursors the game shows
  std::string ajuda;                     // the cursor of help mode
  std::vector<std::string> ferramentas;  // by edit-tool number
  friend bool operator==(const ConfigCursores&, const ConfigCursores&) = default;
};

// Object identifiers [first, last], both inclusive.
using FaixaObjetos = std::array<std::uint16_t, 2>;

struct ConfigAjudaContexto {
  std::uint16_t faixa_mapa = 0;
  std::uint16_t faixa_quintal = 0;
  ConfigCursores cursores;
  std::vector<ajuda_ui::BotaoAjuda> botoes_ajuda;
  std::vector<std::array<std::uint32_t, 2>> botoes_janela;  // [object identifier, context]
  std::map<std::uint16_t, std::uint32_t> janelas;           // window number -> context
  std::vector<FaixaObjetos> objetos_proprios;
  std::vector<std::pair<FaixaObjetos, std::int32_t>> deslocados;
  std::vector<FaixaObjetos> marcadores;
  std::uint32_t contexto_marcadores = 0;
  std::vector<FaixaObjetos> botoes_usuario;
  std::vector<std::uint32_t> contexto_funcao;  // by user-button function code
  std::uint32_t contexto_indice = 0;
  ajuda_ui::Tecla tecla_indice;
  std::vector<ajuda_ui::Tecla> teclas_alternar;
  std::vector<ajuda_ui::Tecla> teclas_sair;
  friend bool operator==(const ConfigAjudaContexto&, const ConfigAjudaContexto&) = default;

  static Resultado<ConfigAjudaContexto> ler_json(const json::Json& valor);
  // The data file `nome` through the hub (mods merged, a key repeated within a copy refused);
  // a reading error reads "{description}: {message}".
  static Resultado<ConfigAjudaContexto> carregar(const recursos::Recursos& recursos,
                                                 std::string_view nome);

  // The context of object `objeto`, the first rule that holds it deciding: its own number, a
  // shifted number, the bookmarks' context, a user button's function (`funcoes`, by button),
  // the context of its window. None when no rule gives one.
  static std::optional<std::uint32_t> contexto_do_objeto(const ConfigAjudaContexto& config,
                                                         std::uint16_t objeto,
                                                         std::span<const std::uint16_t> funcoes);
};

}  // namespace engine::core::ajuda
