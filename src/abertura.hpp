#pragma once
// The opening screens in their own game window: the screen sequence shown, timed and closed by
// the player's inputs, the "Select a Game" chooser on its screen, until a game type is picked,
// the player leaves or the sequence ends.

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <variant>

#include "base/base.hpp"
#include "core/interface.hpp"
#include "core/moldura_principal.hpp"
#include "core/paleta.hpp"
#include "core/telas/telas.hpp"
#include "escolha.hpp"
#include "opcoes/opcoes.hpp"
#include "recursos/recursos.hpp"

namespace programa::main {

// The player left, the sequence ran out or --sair-apos-ms passed.
struct AberturaTerminada {
  friend bool operator==(const AberturaTerminada&, const AberturaTerminada&) = default;
};

// Ended, a game type picked in the chooser, or a saved game's path.
using SaidaAbertura = std::variant<AberturaTerminada, engine::Escolha, std::filesystem::path>;

// What the title and menu bars made of one event.
struct RespostaBarras {
  bool tratado = false;
  bool redesenhar = false;
  std::optional<engine::core::moldura::ComandoPrincipal> comando;
};

// The loop's outside world; an empty member takes SDL's event queue, the steady clock, the
// thread's sleep and the loaded menu bar's title bar and system menu.
struct AmbienteAbertura {
  std::function<bool(SDL_Event&)> proximo_evento;
  std::function<std::chrono::nanoseconds()> relogio;
  std::function<void(std::chrono::nanoseconds)> dormir;
  // The event in virtual pixels and the picture width.
  std::function<RespostaBarras(const SDL_Event&, std::uint32_t)> barras;
};

// Runs the opening screens; `sequencia` has every screen's size set. The window and everything
// the loop opened are released when it returns.
engine::Resultado<SaidaAbertura> telas_de_abertura(
    const engine::core::telas::Sequencia& sequencia, const engine::recursos::Recursos& recursos,
    const engine::core::interface::Interface& interface,
    const engine::core::paleta::TabelaRgb& paleta, const Opcoes& opcoes,
    AmbienteAbertura ambiente = {});

// The start-up's opening: telas.json with every screen at the client size of the checked
// resolution, the screen description of its position table, then `telas_de_abertura`.
engine::Resultado<SaidaAbertura> telas_de_abertura_do_inicio(
    const Opcoes& opcoes, const engine::recursos::Recursos& recursos,
    const engine::core::paleta::TabelaRgb& paleta);

}  // namespace programa::main
