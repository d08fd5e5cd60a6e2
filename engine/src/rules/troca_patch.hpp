#pragma once
// Moving the full game between yard patches: the swap that regenerates a patch from its seed with
// the per-patch colony sizes and installs it in the state, founding a colony with a stored queen,
// and the transfer that follows the yellow ant's death inside a replayed tick. Pure state
// transforms: what the player sees leaves as events. The yard map's click handler lives in core
// (core/troca_patch.hpp), since it drives the running game.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/base.hpp"
#include "rules/estado/estado.hpp"
#include "rules/geracao/geracao.hpp"
#include "rules/simulacao.hpp"
#include "util.hpp"

namespace engine::rules::troca_patch {

using estado::Estado;

// Game texts and sounds of the swap.
inline constexpr std::uint16_t MENSAGEM_SO_JOGO_COMPLETO = 10000;
inline constexpr std::uint16_t MENSAGEM_COLONIA_PEQUENA = 10002;
inline constexpr std::uint16_t MENSAGEM_SEM_COLONIA = 10004;
inline constexpr std::uint16_t MENSAGEM_QUINTAL = 10006;
inline constexpr std::uint16_t MENSAGEM_CASA = 10007;
inline constexpr std::uint16_t MUSICA_TROCA = 11002;
inline constexpr std::uint16_t MUSICA_COLONIA = 11003;
inline constexpr std::uint16_t SOM_RECUSA = 1;
inline constexpr std::uint16_t LISTA_FAIXA = 1010;
// Patches below this number are reported as house patches (the generator draws one more).
inline constexpr std::int32_t PATCHES_CASA_RELATADOS = 37;

// Codes of verificar_destino.
inline constexpr std::uint8_t DESTINO_VALIDO = 255;
inline constexpr std::uint8_t DESTINO_FORA = 3;
inline constexpr std::uint8_t DESTINO_SEM_COLONIA = 4;

// The request the running game puts into the state's patch-change slot before it replays a cut
// tick; the yellow ant's death inside that tick carries it out and stores the outcome here.
struct PedidoTrocaPatch {
  std::vector<std::int16_t> atrasos_velocidade;
  simulacao::ValoresIniciais inicial;
  // The rules' generation tables, shared for the replay only (the running game outlives it).
  const geracao::TabelasGeracao* tabelas = nullptr;
  std::int16_t x = 0;  // chosen column
  std::int16_t y = 0;  // chosen row
  // Empty until the transfer ran.
  std::optional<Resultado<ResultadoTrocaQuintal>> resultado;
};

// (c, r) lies in the yard's 12 × 16 patches.
constexpr bool dentro_do_quintal(std::int32_t c, std::int32_t r) {
  return c >= 0 && c < geracao::COLUNAS_PATCHES && r >= 0 && r < geracao::LINHAS_PATCHES;
}

// The swap to the patch at YMapPnt. Fails, with the state untouched, on a patch outside the yard
// and on the generator's errors; refusals push their message and are results.
Resultado<ResultadoTroca> trocar_patch(Estado& estado, const geracao::TabelasGeracao& tabelas,
                                       const simulacao::ValoresIniciais& inicial);

// Moves a generated patch into the state (the game-wide values stay). A grid of the wrong size is
// refused before anything changes.
Resultado<void> instalar_patch(Estado& estado, const geracao::MundoGerado& mundo,
                               const simulacao::ValoresIniciais& inicial);

// Places a stored queen in patch (c, r): SemRainhas, ForaDoAlcance (more than three patches away
// or outside the yard), or Colocada with the queens left.
ResultadoRainha fundar_colonia(Estado& estado, std::int32_t c, std::int32_t r);

// DESTINO_VALIDO when (c, r) holds a black colony, else DESTINO_FORA or DESTINO_SEM_COLONIA with
// a strip message.
std::uint8_t verificar_destino(Estado& estado, std::int32_t c, std::int32_t r);

// The checked transfer to (c, r): ForaDoQuintal, SemColonia, or Trocou with the swap's result.
Resultado<ResultadoTrocaQuintal> transferir_para(Estado& estado,
                                                 const geracao::TabelasGeracao& tabelas,
                                                 const simulacao::ValoresIniciais& inicial,
                                                 std::int32_t c, std::int32_t r);

// The yellow ant leaves its patch: the current patch loses its black colony, the swarm animates,
// and the transfer to the request's patch runs; a refused transfer is an error.
Resultado<ResultadoTrocaQuintal> transferir_amarela(Estado& estado, const PedidoTrocaPatch& pedido);

// The yellow ant's death asks for a transfer: carried out at once, with its outcome stored in the
// request, when the state's slot holds a request with no outcome yet; false otherwise.
bool transferir_no_tick(Estado& estado);

}  // namespace engine::rules::troca_patch
