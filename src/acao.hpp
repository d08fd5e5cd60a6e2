#pragma once
// The navigation actions of the map views, as the command line and the data files name them.

#include <array>
#include <cstdint>
#include <string_view>

#include "base.hpp"
#include "json_tipos.hpp"

namespace programa {

// The codes are those of the edit view's navigation (linha_acima = 0 .. ninho_vermelho = 10).
enum class Acao : std::uint8_t {
  linha_acima,
  linha_abaixo,
  linha_esquerda,
  linha_direita,
  pagina_acima,
  pagina_abaixo,
  pagina_esquerda,
  pagina_direita,
  superficie,
  ninho_preto,
  ninho_vermelho,
};

inline constexpr std::array<std::string_view, 11> NOMES_ACAO{
    "linha_acima",  "linha_abaixo",  "linha_esquerda",  "linha_direita",
    "pagina_acima", "pagina_abaixo", "pagina_esquerda", "pagina_direita",
    "superficie",   "ninho_preto",   "ninho_vermelho"};

// A JSON value holding an action's exact name.
engine::Resultado<Acao> ler_acao_json(const engine::json::Json& valor);

}  // namespace programa
