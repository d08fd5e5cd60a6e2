#pragma once
// simulacao.json: the per-speed tick delays of the running game and the initial values of a new
// game's state; and the bands of `tabelas_posicoes` in resolucao.json.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::rules::simulacao {

inline constexpr std::string_view ARQUIVO_SIMULACAO = "simulacao.json";

// Tutorial, colony and caste switches of a new game; every field has its default.
struct EstaticosIniciais {
  std::int16_t proxima_casta = 2;       // MakeMe
  std::int16_t proximo_modo = 2;        // ModeMe
  std::int16_t atualizar_colonias = 1;  // ColonyUpdateFlag
  std::int16_t comeu_tipo = -1;         // the yellow ant's MeFoodInType
  std::int16_t licao = 1;               // TutLesson

  static Resultado<EstaticosIniciais> ler_json(const json::Json& valor);
  friend bool operator==(const EstaticosIniciais&, const EstaticosIniciais&) = default;
};

// The player-side settings of a new game's state.
struct ValoresIniciais {
  std::array<std::uint16_t, 3> castas{};
  std::array<std::uint16_t, 12> castas_memorizadas{};
  std::array<std::uint16_t, 3> tarefas{};
  std::array<std::uint16_t, 12> tarefas_memorizadas{};
  std::array<std::int16_t, 4> castas_ideais{};
  std::int16_t modo_automatico = 0;
  std::int16_t casta_automatica = 0;
  std::int16_t botao_controles = 0;
  std::int16_t mostrar_porcentagem = 0;
  std::int16_t velocidade = 0;
  std::int16_t aviso_saude = 0;
  std::int16_t proxima_comida = 0;
  std::array<std::int16_t, 6> opcoes{};
  std::array<std::int16_t, 10> botoes_historico{};
  std::int16_t barreira_quintal = 0;
  std::int16_t barreira_casa = 0;
  EstaticosIniciais estaticos;
  std::array<std::int16_t, 4> modo_edicao_por_plano{0, 0, 1, 2};  // CurEditMode by plane 0..3

  static Resultado<ValoresIniciais> ler_json(const json::Json& valor);
  friend bool operator==(const ValoresIniciais&, const ValoresIniciais&) = default;
};

struct ConfigSimulacao {
  // Timer periods from one tick to the next, by GameSpeed.
  std::vector<std::int16_t> atrasos_velocidade;
  ValoresIniciais inicial;

  // The periods per tick at `velocidade`: its entry, or 1 (a tick every pass) for an entry below
  // 1 and a speed without an entry.
  std::int16_t periodos_por_tick(std::int32_t velocidade) const;

  static Resultado<ConfigSimulacao> ler_json(const json::Json& valor);
  // The copy of the shipped simulacao.json built into the program. Loading never falls back on
  // it: a missing data file is an error.
  static const ConfigSimulacao& padrao();
  friend bool operator==(const ConfigSimulacao&, const ConfigSimulacao&) = default;
};

// `nome` of the data folder (the session set-up passes "simulacao.json") with the mods merged over
// it; a reading error reads "{file description}: {message}".
Resultado<ConfigSimulacao> carregar_config(const recursos::Recursos& recursos,
                                           std::string_view nome = ARQUIVO_SIMULACAO);

// One band of `tabelas_posicoes`: the position table to use up to a client-area height.
struct FaixaTabela {
  std::optional<std::uint32_t> ate_altura;  // none: no upper bound
  std::uint16_t tabela = 0;

  // A JSON array of bands, in order; the first failing element gives its error.
  static Resultado<std::vector<FaixaTabela>> ler_vetor(const json::Json& valor);
  friend bool operator==(const FaixaTabela&, const FaixaTabela&) = default;
};

}  // namespace engine::rules::simulacao
