#pragma once
// The game bootstrap: the game's files and mods opened, the data loaded in a fixed order, then
// one kind of run; a windowless run starts or loads a game, applies the automation options in
// their fixed order, prints one line per action and ends.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "base/base.hpp"
#include "core/partida/partida.hpp"
#include "escolha.hpp"
#include "opcoes/opcoes.hpp"
#include "recursos/recursos.hpp"
#include "rules/estado/estado.hpp"

namespace programa {

// How the session is to begin.
struct InicioCarregar {
  std::uint16_t palavra16 = 0;
  std::uint32_t palavra32 = 0;
  std::filesystem::path caminho;
};
struct InicioNovo {
  engine::Escolha tipo;
  std::uint32_t semente = 0;
};
struct InicioTutorial {
  std::uint16_t palavra16 = 0;
  engine::rules::estado::Estado estado;
};
using InicioPartida = std::variant<InicioCarregar, InicioNovo, InicioTutorial>;

// The game type as the run's lines print it: "Tutorial", "Rapido", "Completo", "Experimental"
// (and "Carregar", "Cancelar").
std::string_view nome_escolha(engine::Escolha escolha);

// The seed's two words: (palavra16, palavra32) from its low 16 bits.
std::pair<std::uint16_t, std::uint32_t> palavras_da_semente(std::uint32_t semente);

// N ticks of the game, the requests drained after each (`depois_do_tick` called before): GameTime
// before and after. Their log lines go to `registro` (none when null).
std::pair<std::uint32_t, std::uint32_t> rodar_ticks(
    engine::core::partida::Partida& partida, const engine::recursos::Recursos& recursos,
    std::uint64_t ticks, std::FILE* registro = stdout,
    const std::function<void()>& depois_do_tick = {});

// The error of a run that reaches a part not built yet: "{nome}: not built yet".
std::string nao_construido(std::string_view nome);

// The whole bootstrap over finished options; `agora` is the clock a seed is taken from when none
// was given. Lines go to standard output; the error text ends the run.
engine::Resultado<void> iniciar_jogo(Opcoes opcoes, std::chrono::system_clock::time_point agora);

}  // namespace programa
