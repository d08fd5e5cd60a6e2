#pragma once
// The map view's navigation actions, shared by the navigation keys and strip buttons of the
// session's configuration and by the edit view that carries them out.

#include <array>
#include <cstdint>
#include <string_view>

#include "base/json_tipos.hpp"

namespace engine::navegacao {

// One navigation action, one byte; any other value (255 in the lookups) stands for none.
enum class Acao : std::uint8_t {
  linha_acima = 0,
  linha_abaixo = 1,
  linha_esquerda = 2,
  linha_direita = 3,
  pagina_acima = 4,
  pagina_abaixo = 5,
  pagina_esquerda = 6,
  pagina_direita = 7,
  superficie = 8,
  ninho_preto = 9,
  ninho_vermelho = 10,
};

// The value that stands for no action.
inline constexpr std::uint8_t ACAO_NENHUMA = 255;

// Where a loaded game's edit view starts: the view stored in the game, or on the yellow ant.
enum class PosicaoVista : std::uint8_t { salva = 0, ao_carregar = 1 };

}  // namespace engine::navegacao

template <>
struct engine::json::Enumeracao<engine::navegacao::Acao> {
  static constexpr std::array<std::string_view, 11> nomes{
      "linha_acima",  "linha_abaixo",  "linha_esquerda",  "linha_direita",
      "pagina_acima", "pagina_abaixo", "pagina_esquerda", "pagina_direita",
      "superficie",   "ninho_preto",   "ninho_vermelho",
  };
};

template <>
struct engine::json::Enumeracao<engine::navegacao::PosicaoVista> {
  static constexpr std::array<std::string_view, 2> nomes{"salva", "ao_carregar"};
};
