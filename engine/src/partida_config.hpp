#pragma once
// partida.json: the settings of a running game that are not rules (timer and pace, key bindings,
// the yellow ant's keys, click keys and timing, user buttons and map bookmarks). Read once when
// the session is set up; the program holds no copy of its own.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::partida {

inline constexpr std::string_view ARQUIVO_PARTIDA = "partida.json";

enum class ModoRitmo : std::uint8_t { original = 0, proporcional = 1 };

// Values 0..5 are carried out by the running game, 6..13 by the session.
enum class AcaoPartida : std::uint8_t {
  pausa = 0,
  velocidade_lenta = 1,
  velocidade_normal = 2,
  velocidade_rapida = 3,
  velocidade_ultra = 4,
  auto_track = 5,
  salvar = 6,
  salvar_como = 7,
  carregar = 8,
  janela_edicao = 9,
  janela_comportamento = 10,
  janela_castas = 11,
  janela_historico = 12,
  janela_info = 13,
};

enum class BotaoTeclado : std::uint8_t { esquerdo = 0, direito = 1 };

// The choice between the original and the proportional pace.
struct RitmoVelocidades {
  ModoRitmo modo = ModoRitmo::original;
  double ticks_por_segundo_normal = 0.0;
  // Per GameSpeed; none (or a speed past the end) follows the original rule.
  std::vector<std::optional<double>> multiplicadores;
  friend bool operator==(const RitmoVelocidades&, const RitmoVelocidades&) = default;
};

// Timer and pace of the simulation.
struct ConfigRelogio {
  std::uint32_t intervalo_mensagem_ms = 0;
  std::uint32_t intervalo_sem_foco_ms = 0;
  std::uint32_t resolucao_timer_ms = 0;
  std::vector<std::uint32_t> voltas_por_periodo;  // per GameSpeed
  std::uint32_t max_mensagens_por_avanco = 0;
  std::vector<std::uint32_t> redesenho_mapa_a_cada;  // per GameSpeed
  std::uint32_t redesenho_sem_foco_a_cada = 0;
  RitmoVelocidades ritmo_velocidades;
  std::optional<std::int16_t> sem_foco_velocidade;  // cap on GameSpeed without focus
  friend bool operator==(const ConfigRelogio&, const ConfigRelogio&) = default;
};

// One key binding; the modifier flags must match exactly.
struct AtalhoPartida {
  std::string tecla;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  AcaoPartida acao = AcaoPartida::pausa;
  friend bool operator==(const AtalhoPartida&, const AtalhoPartida&) = default;
};

// A set of user buttons: object names and, by position, their function codes.
struct BotoesUsuario {
  std::vector<std::string> objetos;
  std::vector<std::uint16_t> funcoes;
  std::uint16_t bitmap_selecionado = 0;
  std::uint16_t bitmap_normal = 0;
  friend bool operator==(const BotoesUsuario&, const BotoesUsuario&) = default;
};

// The map bookmarks; only the first 7 names are used.
struct ConfigMarcadores {
  std::vector<std::string> objetos;
  std::array<std::uint16_t, 2> bitmap_posto{};  // bookmark k draws (A + k, B + k)
  std::uint16_t som_vazio = 0;
  friend bool operator==(const ConfigMarcadores&, const ConfigMarcadores&) = default;
};

struct ConfigPartida {
  ConfigRelogio relogio;
  std::vector<AtalhoPartida> teclas;
  // Key name -> Windows virtual-key code as the original game received it.
  std::map<std::string, std::uint16_t> teclas_amarela;
  std::map<std::string, BotaoTeclado> teclas_clique;
  std::uint64_t duplo_clique_teclado_ms = 0;
  std::uint64_t espera_clique_simples_tickcount = 0;
  BotoesUsuario botoes_usuario;
  std::optional<BotoesUsuario> botoes_usuario_quintal;
  ConfigMarcadores marcadores;
  friend bool operator==(const ConfigPartida&, const ConfigPartida&) = default;

  // The record alone, as the loader reads it after the overlays.
  static Resultado<ConfigPartida> ler_json(const json::Json& valor);
};

// The data file `nome` ("partida.json") through the data-file loader, read as a ConfigPartida;
// a reading error reads "<description>: <message>".
Resultado<ConfigPartida> carregar_config(const recursos::Recursos& recursos, std::string_view nome);

}  // namespace engine::partida
