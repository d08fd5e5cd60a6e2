#pragma once
// The surface tables (superficie.json with six shared tables of comum.json copied in): loads and
// fights by group, the mode draws, the strategy step's caste and task tables and rule numbers,
// and the food-drop sound.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "rules/comum/regras.hpp"
#include "rules/mensagem_faixa.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::rules::superficie {

inline constexpr std::string_view ARQUIVO_SUPERFICIE = "superficie.json";

struct RegrasSuperficieDados {
  std::uint8_t s_ao_pegar_comida = 0;
  std::uint8_t alarme_de_luta = 0;
  std::uint8_t cheiro_defender_ninho = 0;
  std::uint8_t cheiro_decolar = 0;
  std::int16_t revoada_pre_voo = 0;
  std::int16_t limite_enxame = 0;
  std::int16_t populacao_lider = 0;
  std::uint8_t tipo_lider = 0;
  std::int32_t raio_aranha_perseguida = 0;
  std::int16_t saude_desespero = 0;
  std::int16_t saude_fome = 0;
  std::int16_t saude_pouca = 0;
  std::int16_t populacao_grande = 0;
  std::int16_t revoada_vermelha_reprodutores = 0;
  std::int16_t revoada_vermelha_contagem = 0;
  std::int16_t malvadeza_minima_populacao = 0;
  std::int16_t malvadeza_base = 0;
  std::uint16_t malvadeza_sorteio = 1;
  std::uint16_t musica_ataque_vermelho = 0;
  mensagem_faixa::MensagemFaixa mensagem_ataque_vermelho;

  static Resultado<RegrasSuperficieDados> ler_json(const json::Json& valor);
  friend bool operator==(const RegrasSuperficieDados&, const RegrasSuperficieDados&) = default;
};

struct SonsSuperficie {
  std::optional<std::uint16_t> comida_nova;  // pushed when food is scattered with notice

  static Resultado<SonsSuperficie> ler_json(const json::Json& valor);
  friend bool operator==(const SonsSuperficie&, const SonsSuperficie&) = default;
};

struct TabelasSuperficie {
  std::array<std::int16_t, 16> carrega_carga{};   // 1: the group carries a load
  std::array<std::int8_t, 16> grupo_sem_carga{};  // the group after putting the load down
  std::array<std::int16_t, 4> casta_por_escolha{};
  std::array<std::int16_t, 3> modo_por_tarefa{};
  std::array<comum::LinhaModos, 6> modos_operaria{};  // row: strategic mode 0..5
  std::array<comum::LinhaModos, 6> modos_soldado{};
  std::array<std::uint8_t, 16> modo_por_grupo{};
  std::array<std::uint8_t, 16> classe_luta{};
  std::array<std::array<std::uint8_t, 4>, 4> matriz_luta{};  // [class a][class b], in ten
  RegrasSuperficieDados regras;
  SonsSuperficie sons;

  // The record from an object or an array of its fields (no merge, no checks).
  static Resultado<TabelasSuperficie> ler_json(const json::Json& valor);

  // The mode tables as the shared mode choice reads them.
  comum::TabelaModos modos() const;

  friend bool operator==(const TabelasSuperficie&, const TabelasSuperficie&) = default;
};

// Nothing when the tables pass, else "superficie.json: ..." of the first failing check.
Resultado<void> validar_tabelas(const TabelasSuperficie& tabelas);

// Loads superficie.json and comum.json through the hub (mods merged into both), copies in the six
// shared tables, reads and checks the record.
Resultado<TabelasSuperficie> carregar_tabelas(const recursos::Recursos& recursos);

}  // namespace engine::rules::superficie
