#pragma once
// The loaded mod scripts as the running game sees them: each script's enabled flag and hook
// flags, and the outputs the scripts queue (log lines, strip messages, actions) until the running
// game takes them. The Lua side that fills them is the mod runtime's.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine::scripts {

inline constexpr std::size_t NUMERO_PASSOS = 13;
inline constexpr std::size_t NUMERO_GANCHOS = 7 + 2 * NUMERO_PASSOS;

// The hooks by index: seven fixed ones, then antes_<step> at 7 + 2s and depois_<step> at 8 + 2s
// for the thirteen rule steps s.
enum class Gancho : std::uint8_t {
  ao_iniciar = 0,
  antes_do_tick = 1,
  depois_do_tick = 2,
  ao_evento = 3,
  ao_menu = 4,
  ao_salvar = 5,
  ao_carregar = 6,
};

constexpr Gancho gancho_antes(std::size_t passo) {
  return static_cast<Gancho>(7 + 2 * passo);
}
constexpr Gancho gancho_depois(std::size_t passo) {
  return static_cast<Gancho>(8 + 2 * passo);
}

struct ScriptMod {
  std::string nome;
  bool ativo = true;
  std::array<bool, NUMERO_GANCHOS> ganchos{};

  bool tem(Gancho g) const {
    const auto i = static_cast<std::size_t>(g);
    return i < NUMERO_GANCHOS && ganchos[i];
  }
};

// Whether the script defines any antes_<step> or depois_<step> hook; `ativo` is not looked at.
bool tem_gancho_de_passo(const ScriptMod& script);

// A strip message of a script: shown for `duracao` when given, else for the advice duration.
struct MensagemMod {
  std::string texto;
  std::optional<std::uint32_t> duracao;
  friend bool operator==(const MensagemMod&, const MensagemMod&) = default;
};

// Extra ticks a script asks for; the running game adds them, saturating.
struct AvancarTicks {
  std::uint32_t n = 0;
  friend bool operator==(AvancarTicks, AvancarTicks) = default;
};
// Cancels the extra ticks still to run.
struct PararAvanco {
  friend bool operator==(PararAvanco, PararAvanco) = default;
};
// A move of the game to yard patch (x, y); carried out by the mod runtime.
struct TrocarPatch {
  std::int16_t x = 0;
  std::int16_t y = 0;
  friend bool operator==(TrocarPatch, TrocarPatch) = default;
};

// An action a script queued. The running game handles AvancarTicks and PararAvanco itself and
// hands every other one to the mod runtime.
// pending: the other eighteen actions (rain, the boy, breeders, the cat, ...), with the mod
// runtime.
using AcaoMod = std::variant<AvancarTicks, PararAvanco, TrocarPatch>;

// A queued action with the name of the mod that queued it.
struct AcaoDeMod {
  std::string mod;
  AcaoMod acao;
  friend bool operator==(const AcaoDeMod&, const AcaoDeMod&) = default;
};

struct ScriptsMods {
  std::vector<ScriptMod> scripts;  // in mod order
  std::vector<std::string> registros;
  std::vector<MensagemMod> mensagens;
  std::vector<AcaoDeMod> acoes;

  // Some enabled script has the hook: the callers ask this before calling into Lua, so a tick
  // costs nothing extra when no mod uses a hook.
  bool algum_ativo_com(Gancho g) const;
};

// The mods' state file of a saved game: its full path with ".mods.json" appended.
std::filesystem::path caminho_estado_mods(const std::filesystem::path& caminho_do_save);

}  // namespace engine::scripts
