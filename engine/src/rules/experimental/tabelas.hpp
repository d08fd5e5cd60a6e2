#pragma once
// The experimental game's tables (experimental.json, no built-in copy): wall joins, the tools'
// starting sub-options and numbers, sounds, the closing song, strip messages and the inspection
// lists.

#include <array>
#include <cstdint>
#include <string_view>

#include "base/base.hpp"
#include "base/json_tipos.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::rules::experimental {

inline constexpr std::string_view ARQUIVO_EXPERIMENTAL = "experimental.json";

// Largest `inseticida_vezes` and `comida_espalhar_vezes` a file may give: one click repeats that
// many times.
inline constexpr std::uint32_t VEZES_MAXIMAS = 4096;

struct RegrasExperimental {
  std::uint8_t muro = 0;
  std::uint8_t muro_ultimo = 0;
  std::uint8_t barreira_abaixo_de = 0;
  std::uint8_t pedrinha = 0;
  std::uint16_t pedrinha_sorteio = 1;
  std::uint8_t apagar_acima_de = 0;
  std::uint8_t apagar_abaixo_de = 0;
  std::uint16_t apagar_chao_sorteio = 1;
  std::uint16_t som_pedra_sorteio = 1;
  std::int32_t som_pedra_base = 0;
  std::uint8_t terra_macica = 0;
  std::uint8_t cavar_formiga_acima_de = 0;
  std::int32_t comida_superficie = 0;
  std::int32_t comida_ninho = 0;
  std::int32_t comida_somar_ate = 0;
  std::int32_t comida_tirar_ate = 0;
  std::int32_t comida_chao_abaixo_de = 0;
  std::uint16_t comida_tirar_sorteio = 1;
  std::uint32_t comida_espalhar_vezes = 0;
  std::uint16_t espalhar_lado = 1;
  std::int32_t cheiro_somar = 0;
  std::int32_t cheiro_tirar = 0;
  std::uint32_t inseticida_vezes = 0;
  std::uint16_t inseticida_som_sorteio = 1;
  std::int32_t inseticida_som_base = 0;
  std::uint8_t leao_de = 0;
  std::uint8_t leao_ate = 0;
  std::uint8_t formiga_tipo = 0;
  std::uint16_t formiga_tipo_sorteio = 1;
  std::uint8_t formiga_vermelha = 0;
  std::uint8_t formiga_modo_superficie = 0;
  std::uint8_t formiga_modo_proprio_ninho = 0;
  std::uint8_t formiga_modo_ninho_alheio = 0;
  std::int16_t amarela_x = 0;
  std::int16_t amarela_y = 0;
  std::int16_t amarela_tipo = 0;
  std::int16_t amarela_tipo_alada = 0;
  std::int16_t amarela_modo_experimental = 0;
  std::int16_t amarela_ovo_carregado = 0;
  std::int32_t amarela_saude = 0;
  std::int16_t aranha_x = 0;
  std::int16_t aranha_y = 0;
  std::int16_t aranha_arrotos = 0;
  std::int16_t aranha_destino = 0;

  static Resultado<RegrasExperimental> ler_json(const json::Json& valor);
  friend bool operator==(const RegrasExperimental&, const RegrasExperimental&) = default;
};

// Sound-effect ids.
struct SonsExperimental {
  std::uint16_t erro = 0;
  std::uint16_t para_experimental = 0;
  std::uint16_t inseticida = 0;
  std::uint16_t pedra = 0;
  std::uint16_t encher = 0;
  std::uint16_t cavar = 0;
  std::uint16_t cheiro = 0;
  std::uint16_t formiga = 0;
  std::uint16_t comida = 0;
  std::uint16_t comida_espalhada = 0;
  std::uint16_t muro = 0;

  static Resultado<SonsExperimental> ler_json(const json::Json& valor);
  friend bool operator==(const SonsExperimental&, const SonsExperimental&) = default;
};

struct MusicasExperimental {
  std::uint16_t comecar_jogo = 0;

  static Resultado<MusicasExperimental> ler_json(const json::Json& valor);
  friend bool operator==(const MusicasExperimental&, const MusicasExperimental&) = default;
};

// `lista` is a string list; the other two are indices in it.
struct MensagensExperimental {
  std::uint16_t lista = 0;
  std::uint16_t encher_na_superficie = 0;
  std::uint16_t sem_lugar_para_buraco = 0;

  static Resultado<MensagensExperimental> ler_json(const json::Json& valor);
  friend bool operator==(const MensagensExperimental&, const MensagensExperimental&) = default;
};

// Read and kept; nothing in the rules uses them.
struct ListasExame {
  std::uint16_t estagios = 0;
  std::uint16_t grupos = 0;
  std::uint16_t modos = 0;
  std::uint16_t cargas = 0;

  static Resultado<ListasExame> ler_json(const json::Json& valor);
  friend bool operator==(const ListasExame&, const ListasExame&) = default;
};

struct TabelasExperimental {
  // Wall tile by neighbour pattern 8*L + 4*D + 2*R + U.
  std::array<std::uint8_t, 16> conexao_muro{};
  std::array<std::uint8_t, 8> subopcoes_iniciais{};  // by tool number 0..7
  RegrasExperimental regras;
  SonsExperimental sons;
  MusicasExperimental musicas;
  MensagensExperimental mensagens;
  ListasExame exame;

  // The record from an object or an array of its fields (no merge, no checks).
  static Resultado<TabelasExperimental> ler_json(const json::Json& valor);
  friend bool operator==(const TabelasExperimental&, const TabelasExperimental&) = default;
};

// Nothing when the tables pass, else "experimental.json: ..." of the first failing check.
Resultado<void> validar_tabelas(const TabelasExperimental& tabelas);

// The hub's strict loading of `nome` (mods merged, a repeated key refused), then the reader;
// a reading error becomes "{name}: {message}".
Resultado<TabelasExperimental> ler_arquivo(const recursos::Recursos& recursos,
                                           std::string_view nome);

// experimental.json read and checked.
Resultado<TabelasExperimental> carregar_tabelas(const recursos::Recursos& recursos);

}  // namespace engine::rules::experimental
