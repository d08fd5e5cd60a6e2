#pragma once
// The loaded mod scripts as the running game sees them: each mod's Lua state with its enabled
// flag, hook flags and call budget, and the outputs the scripts queue (log lines, strip messages,
// actions) until the running game takes them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "rules/estado/estado.hpp"
#include "scripts/estado_lua.hpp"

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

// The Lua names of the 33 hooks in index order.
inline constexpr std::array<std::string_view, NUMERO_GANCHOS> NOMES_GANCHOS{
    "ao_iniciar",
    "antes_do_tick",
    "depois_do_tick",
    "ao_evento",
    "ao_menu",
    "ao_salvar",
    "ao_carregar",
    "antes_quintal",
    "depois_quintal",
    "antes_agua",
    "depois_agua",
    "antes_formigas_leao",
    "depois_formigas_leao",
    "antes_aranha",
    "depois_aranha",
    "antes_lagarta",
    "depois_lagarta",
    "antes_estrategia",
    "depois_estrategia",
    "antes_superficie",
    "depois_superficie",
    "antes_ninho_preto",
    "depois_ninho_preto",
    "antes_ninho_vermelho",
    "depois_ninho_vermelho",
    "antes_amarela",
    "depois_amarela",
    "antes_lider_vermelha",
    "depois_lider_vermelha",
    "antes_movimento_amarela",
    "depois_movimento_amarela",
    "antes_conselhos",
    "depois_conselhos",
};

constexpr std::string_view nome_gancho(Gancho g) {
  const auto i = static_cast<std::size_t>(g);
  return i < NUMERO_GANCHOS ? NOMES_GANCHOS[i] : std::string_view("?");
}

// ---------------------------------------------------------------------------------------------
// Mod actions

// The colony colour of the mod API: Preta (0) or Vermelha (1); written "Preta" or "Vermelha"
// (rules::estado::nome).
using Cor = rules::estado::CorColonia;

// One field of an action as its description shows it; an empty name marks the unnamed field.
template <class T>
struct Campo {
  std::string_view nome;
  T valor;
};

// The 21 actions, in tag order. Each declares its name and its fields in order, which the
// description walks.
#define MYRKOL_ACAO_SEM_CAMPOS(Tipo)                            \
  struct Tipo {                                                 \
    static constexpr std::string_view NOME = #Tipo;             \
    auto campos() const { return std::tuple<>{}; }              \
    friend bool operator==(const Tipo&, const Tipo&) = default; \
  }

MYRKOL_ACAO_SEM_CAMPOS(ComecarChuva);
MYRKOL_ACAO_SEM_CAMPOS(PararChuva);
MYRKOL_ACAO_SEM_CAMPOS(MeninoCortarGrama);
MYRKOL_ACAO_SEM_CAMPOS(MeninoInseticida);
struct CriarReprodutores {
  static constexpr std::string_view NOME = "CriarReprodutores";
  Cor cor = Cor::Preta;
  std::int32_t n = 0;
  auto campos() const { return std::tuple{Campo<Cor>{"cor", cor}, Campo<std::int32_t>{"n", n}}; }
  friend bool operator==(const CriarReprodutores&, const CriarReprodutores&) = default;
};
struct ArmarRevoada {
  static constexpr std::string_view NOME = "ArmarRevoada";
  Cor cor = Cor::Preta;
  auto campos() const { return std::tuple{Campo<Cor>{"", cor}}; }
  friend bool operator==(const ArmarRevoada&, const ArmarRevoada&) = default;
};
struct GuardarRainhas {
  static constexpr std::string_view NOME = "GuardarRainhas";
  Cor cor = Cor::Preta;
  std::int16_t n = 0;
  auto campos() const { return std::tuple{Campo<Cor>{"cor", cor}, Campo<std::int16_t>{"n", n}}; }
  friend bool operator==(const GuardarRainhas&, const GuardarRainhas&) = default;
};
struct PovoarPatch {
  static constexpr std::string_view NOME = "PovoarPatch";
  Cor cor = Cor::Preta;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint8_t n = 0;
  auto campos() const {
    return std::tuple{Campo<Cor>{"cor", cor}, Campo<std::int16_t>{"x", x},
                      Campo<std::int16_t>{"y", y}, Campo<std::uint8_t>{"n", n}};
  }
  friend bool operator==(const PovoarPatch&, const PovoarPatch&) = default;
};
// A move of the game to yard patch (x, y).
struct TrocarPatch {
  static constexpr std::string_view NOME = "TrocarPatch";
  std::int16_t x = 0;
  std::int16_t y = 0;
  auto campos() const {
    return std::tuple{Campo<std::int16_t>{"x", x}, Campo<std::int16_t>{"y", y}};
  }
  friend bool operator==(const TrocarPatch&, const TrocarPatch&) = default;
};
MYRKOL_ACAO_SEM_CAMPOS(TrazerGato);
MYRKOL_ACAO_SEM_CAMPOS(Latir);
MYRKOL_ACAO_SEM_CAMPOS(TrazerAranha);
struct PorFormigaLeao {
  static constexpr std::string_view NOME = "PorFormigaLeao";
  std::int32_t x = 0;
  std::int32_t y = 0;
  auto campos() const {
    return std::tuple{Campo<std::int32_t>{"x", x}, Campo<std::int32_t>{"y", y}};
  }
  friend bool operator==(const PorFormigaLeao&, const PorFormigaLeao&) = default;
};
struct SaudeAmarela {
  static constexpr std::string_view NOME = "SaudeAmarela";
  std::int32_t valor = 0;
  auto campos() const { return std::tuple{Campo<std::int32_t>{"", valor}}; }
  friend bool operator==(const SaudeAmarela&, const SaudeAmarela&) = default;
};
MYRKOL_ACAO_SEM_CAMPOS(MatarAmarela);
struct SaudeColonia {
  static constexpr std::string_view NOME = "SaudeColonia";
  Cor cor = Cor::Preta;
  std::int16_t v = 0;
  auto campos() const { return std::tuple{Campo<Cor>{"cor", cor}, Campo<std::int16_t>{"v", v}}; }
  friend bool operator==(const SaudeColonia&, const SaudeColonia&) = default;
};
MYRKOL_ACAO_SEM_CAMPOS(AvancarLicao);
struct TerminarJogo {
  static constexpr std::string_view NOME = "TerminarJogo";
  bool vitoria = false;
  auto campos() const { return std::tuple{Campo<bool>{"vitoria", vitoria}}; }
  friend bool operator==(const TerminarJogo&, const TerminarJogo&) = default;
};
MYRKOL_ACAO_SEM_CAMPOS(Misterio);
// Extra ticks a script asks for; the running game adds them, saturating.
struct AvancarTicks {
  static constexpr std::string_view NOME = "AvancarTicks";
  std::uint32_t n = 0;
  auto campos() const { return std::tuple{Campo<std::uint32_t>{"", n}}; }
  friend bool operator==(const AvancarTicks&, const AvancarTicks&) = default;
};
// Cancels the extra ticks still to run.
MYRKOL_ACAO_SEM_CAMPOS(PararAvanco);

#undef MYRKOL_ACAO_SEM_CAMPOS

using VarianteAcao =
    std::variant<ComecarChuva, PararChuva, MeninoCortarGrama, MeninoInseticida, CriarReprodutores,
                 ArmarRevoada, GuardarRainhas, PovoarPatch, TrocarPatch, TrazerGato, Latir,
                 TrazerAranha, PorFormigaLeao, SaudeAmarela, MatarAmarela, SaudeColonia,
                 AvancarLicao, TerminarJogo, Misterio, AvancarTicks, PararAvanco>;

// An action a script queued; its tag is the variant's index. The running game handles
// AvancarTicks and PararAvanco itself and hands every other one to acoes_mods::executar.
struct AcaoMod : VarianteAcao {
  using VarianteAcao::VarianteAcao;

  std::uint8_t tag() const { return static_cast<std::uint8_t>(index()); }
  // "ComecarChuva", "ArmarRevoada(Vermelha)", "PovoarPatch { cor: Preta, x: 3, y: 4, n: 10 }".
  std::string descrever() const;
};

// A queued action with the name of the mod that queued it.
struct AcaoDeMod {
  std::string mod;
  AcaoMod acao;
  friend bool operator==(const AcaoDeMod&, const AcaoDeMod&) = default;
};

// ---------------------------------------------------------------------------------------------
// The loaded scripts

// A strip message of a script: shown for `duracao` when given, else for the advice duration.
struct MensagemMod {
  std::string texto;
  std::optional<std::uint32_t> duracao;
  friend bool operator==(const MensagemMod&, const MensagemMod&) = default;
};

// One mod's scripts: its Lua state (owned; dropping the script closes it), the budget of the call
// running in it, and its flags. A script made without a state (tests) queues nothing.
struct ScriptMod {
  std::string nome;
  EstadoLua estado_lua;
  std::shared_ptr<OrcamentoChamada> orcamento = std::make_shared<OrcamentoChamada>();
  bool ativo = true;
  std::array<bool, NUMERO_GANCHOS> ganchos{};

  bool tem(Gancho g) const {
    const auto i = static_cast<std::size_t>(g);
    return i < NUMERO_GANCHOS && ganchos[i];
  }
};

// Whether the script defines any antes_<step> or depois_<step> hook; `ativo` is not looked at.
bool tem_gancho_de_passo(const ScriptMod& script);

// The actions all mods together may hand the game in one tick: a hook that answers every event
// with event-raising actions would otherwise multiply the work from tick to tick.
inline constexpr std::size_t MAXIMO_ACOES_POR_TICK = 10'000;

struct ScriptsMods {
  std::vector<ScriptMod> scripts;  // in mod order
  std::vector<std::string> registros;
  std::vector<MensagemMod> mensagens;
  std::vector<AcaoDeMod> acoes;
  // The actions still taken before the running game opens the next window (a tick, a menu
  // choice); those beyond are dropped when collected, and counted.
  std::size_t vagas_acoes = MAXIMO_ACOES_POR_TICK;
  std::uint64_t acoes_descartadas = 0;

  void abrir_janela_de_acoes() { vagas_acoes = MAXIMO_ACOES_POR_TICK; }

  // Some enabled script has the hook: the callers ask this before calling into Lua, so a tick
  // costs nothing extra when no mod uses a hook.
  bool algum_ativo_com(Gancho g) const;
  // Some enabled script defines a step hook, asked in mod order.
  bool algum_ativo_com_passo() const;
};

// The mods' state file of a saved game: its full path with ".mods.json" appended.
std::filesystem::path caminho_estado_mods(const std::filesystem::path& caminho_do_save);

}  // namespace engine::scripts
