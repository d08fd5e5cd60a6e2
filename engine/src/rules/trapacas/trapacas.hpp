#pragma once
// The cheat codes: the table read from codigos_trapaca.json (with its built-in copy), the effects
// they apply to the state, and the ring of the last typed letters.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::rules::trapacas {

inline constexpr std::string_view ARQUIVO_TRAPACAS = "codigos_trapaca.json";

// One byte, its index; the JSON and log names below follow the same order.
enum class EfeitoTrapaca : std::uint8_t {
  rainhas_guardadas_vermelhas,
  saude_amarela_cheia,
  saude_amarela_minima,
  dinheiro,
  piada,
  buracos_pretos,
  buracos_vermelhos,
  rainha_preta,
  rainha_vermelha,
  ovos_pretos,
  ovos_vermelhos,
  saude_preta_cheia,
  saude_vermelha_cheia,
  saude_vermelha_zero,
  saude_preta_zero,
  rainhas_guardadas_pretas,
  invencivel,
  aranha_de_re,
  colonias_pretas_no_quintal,
  colonias_no_quintal,
  animacao_vitoria,
  nunca_com_fome,
  sempre_saudavel,
  banco_de_dados,
  rede_servidor,
  rede_cliente,
};

inline constexpr std::size_t NUM_EFEITOS = 26;

// Names as written in codigos_trapaca.json, by index.
inline constexpr std::array<std::string_view, NUM_EFEITOS> NOMES_EFEITOS{
    "rainhas_guardadas_vermelhas",
    "saude_amarela_cheia",
    "saude_amarela_minima",
    "dinheiro",
    "piada",
    "buracos_pretos",
    "buracos_vermelhos",
    "rainha_preta",
    "rainha_vermelha",
    "ovos_pretos",
    "ovos_vermelhos",
    "saude_preta_cheia",
    "saude_vermelha_cheia",
    "saude_vermelha_zero",
    "saude_preta_zero",
    "rainhas_guardadas_pretas",
    "invencivel",
    "aranha_de_re",
    "colonias_pretas_no_quintal",
    "colonias_no_quintal",
    "animacao_vitoria",
    "nunca_com_fome",
    "sempre_saudavel",
    "banco_de_dados",
    "rede_servidor",
    "rede_cliente",
};

// Names under which a hit is written to the run log, by index.
inline constexpr std::array<std::string_view, NUM_EFEITOS> NOMES_REGISTRO_EFEITOS{
    "RainhasGuardadasVermelhas",
    "SaudeAmarelaCheia",
    "SaudeAmarelaMinima",
    "Dinheiro",
    "Piada",
    "BuracosPretos",
    "BuracosVermelhos",
    "RainhaPreta",
    "RainhaVermelha",
    "OvosPretos",
    "OvosVermelhos",
    "SaudePretaCheia",
    "SaudeVermelhaCheia",
    "SaudeVermelhaZero",
    "SaudePretaZero",
    "RainhasGuardadasPretas",
    "Invencivel",
    "AranhaDeRe",
    "ColoniasPretasNoQuintal",
    "ColoniasNoQuintal",
    "AnimacaoVitoria",
    "NuncaComFome",
    "SempreSaudavel",
    "BancoDeDados",
    "RedeServidor",
    "RedeCliente",
};

constexpr std::string_view nome_json(EfeitoTrapaca e) {
  return NOMES_EFEITOS[static_cast<std::size_t>(e)];
}
constexpr std::string_view nome_registro(EfeitoTrapaca e) {
  return NOMES_REGISTRO_EFEITOS[static_cast<std::size_t>(e)];
}

// The effect from its JSON name (a string); any other value is a read error.
Resultado<EfeitoTrapaca> ler_efeito_json(const json::Json& valor);

struct Codigo {
  std::string codigo;  // four ASCII letters once validated; case counts
  EfeitoTrapaca efeito = EfeitoTrapaca::rainhas_guardadas_vermelhas;
  static Resultado<Codigo> ler_json(const json::Json& valor);
  friend bool operator==(const Codigo&, const Codigo&) = default;
};

struct ValoresTrapaca {
  std::int16_t rainhas_guardadas = 0;
  std::int32_t saude_amarela_cheia = 0;
  std::int32_t saude_amarela_minima = 0;
  std::int16_t saude_colonia = 0;
  std::uint32_t ovos = 0;
  std::int16_t ovos_sorteio = 1;  // at least 1
  std::uint8_t ovo_tipo_preto = 0;
  std::uint8_t ovo_tipo_vermelho = 0;
  std::int32_t buracos = 0;  // 0..64
  std::int32_t rainha_dx = 0;
  std::int32_t rainha_direcao = 0;  // unchecked: the queen's placement masks it
  std::uint8_t populacao_kave = 0;
  std::int16_t colonias_kave_por_coluna = 0;
  static Resultado<ValoresTrapaca> ler_json(const json::Json& valor);
  friend bool operator==(const ValoresTrapaca&, const ValoresTrapaca&) = default;
};

struct SonsTrapaca {
  std::uint16_t rainhas_vermelhas = 0;
  std::uint16_t rainhas_pretas = 0;
  std::uint16_t saude_amarela = 0;
  std::uint16_t kave = 0;
  std::uint16_t mipu = 0;
  std::uint16_t ligou = 0;
  std::uint16_t desligou = 0;
  static Resultado<SonsTrapaca> ler_json(const json::Json& valor);
  friend bool operator==(const SonsTrapaca&, const SonsTrapaca&) = default;
};

struct MensagensTrapaca {
  std::uint16_t dinheiro = 0;
  std::vector<std::uint16_t> piada;
  static Resultado<MensagensTrapaca> ler_json(const json::Json& valor);
  friend bool operator==(const MensagensTrapaca&, const MensagensTrapaca&) = default;
};

struct TabelasTrapaca {
  std::vector<Codigo> codigos;  // priority order: the earlier of two equal codes wins
  ValoresTrapaca valores;
  SonsTrapaca sons;
  MensagensTrapaca mensagens;
  static Resultado<TabelasTrapaca> ler_json(const json::Json& valor);
  friend bool operator==(const TabelasTrapaca&, const TabelasTrapaca&) = default;
};

// Nothing, or "codigos_trapaca.json: ..." of the first broken rule.
Resultado<void> validar_tabelas(const TabelasTrapaca& tabelas);

// A JSON text (a repeated key is an error) read and validated.
Resultado<TabelasTrapaca> tabelas_embutidas(std::string_view texto);

// The run's built-in table, made once on first use from the stored text; a failure there ends
// the program with an internal error.
const TabelasTrapaca& EMBUTIDAS();

// codigos_trapaca.json through the hub (mods merged, each copy read strictly), read and validated.
Resultado<TabelasTrapaca> carregar_tabelas(const recursos::Recursos& recursos);

// The last four typed letters.
struct AnelTrapaca {
  std::array<char, 4> letras{};
  std::uint8_t posicao = 0;     // slot of the next letter
  std::uint8_t quantidade = 0;  // letters since the ring was emptied, at most 4
  friend bool operator==(const AnelTrapaca&, const AnelTrapaca&) = default;
};

inline constexpr std::uint8_t SEM_EFEITO = 255;

// One key for the ring: Return or Keypad Enter empty it, a one-letter name enters the letter
// (upper case with Shift), anything else is ignored. The effect of the code the last four
// letters now spell, if any.
std::optional<EfeitoTrapaca> registrar_tecla(AnelTrapaca& anel, const TabelasTrapaca& tabelas,
                                             std::string_view nome_tecla, bool shift);

}  // namespace engine::rules::trapacas
