#pragma once
// The argument readers shared by the game API's methods and the sandbox's avancar_ticks: names
// to the game's codes, ranges, yard patches and proportion triples, each giving its value or the
// `lua.*` text the caller raises (erro_lua); the tables a call may read; the queue of actions.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include <lua.hpp>

#include "base/base.hpp"
#include "scripts/lua.hpp"
#include "scripts/scripts_mods.hpp"

namespace engine::scripts {

// "superficie" 0, "ninho_preto" 1, "ninho_vermelho" 2; exact, case-sensitive, untrimmed.
Resultado<std::uint8_t> ler_plano(std::string_view texto);
// "preta" Preta, "vermelha" Vermelha.
Resultado<Cor> ler_cor(std::string_view texto);
// Absent or "operaria" 0, "soldado" 1.
Resultado<std::uint8_t> ler_casta_adulta(std::optional<std::string_view> texto);
// Absent or "operaria" 2, "macho" 4, "soldado" 6, "rainha_nova" 8: the ant kinds.
Resultado<std::uint8_t> ler_casta(std::optional<std::string_view> texto);
// "ninho_preto" 0, "trilha_preta" 1, "ninho_vermelho" 2, "trilha_vermelha" 3, "alarme" 4.
Resultado<std::uint8_t> ler_cheiro(std::string_view texto);

// Three finite shares of at least 0 with a positive sum, as 16-bit parts of 65535: the outer two
// floored, the middle one the rest.
Resultado<std::array<std::uint16_t, 3>> ler_triangulo(std::string_view funcao, double a, double b,
                                                      double c);
// The value when min <= valor <= max.
Resultado<std::int64_t> verificar_faixa(std::string_view funcao, std::string_view nome,
                                        std::int64_t valor, std::int64_t min, std::int64_t max);

struct Patch {
  std::int16_t x = 0;
  std::int16_t y = 0;
  friend bool operator==(Patch, Patch) = default;
};
// A yard patch: x 0..11, y 0..15.
Resultado<Patch> ler_patch(std::string_view funcao, std::int64_t x, std::int64_t y);

// The session's tables held by the calling state; "no context" for a state the runtime did not
// make, or one that holds no tables.
Resultado<std::shared_ptr<const TabelasScripts>> tabelas_do_script(lua_State* L);
inline Resultado<std::shared_ptr<const TabelasScripts>> estado_da_chamada(lua_State* L) {
  return tabelas_do_script(L);
}

// Appends the action to the running call's queue: "no context", or the `lua.acoes_demais` text
// once 200 are waiting (nothing appended).
Resultado<void> enfileirar_acao(lua_State* L, AcaoMod acao);

}  // namespace engine::scripts
