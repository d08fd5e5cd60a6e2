#pragma once
// The game's handle on sound for one run of a loop: the audio device with the mixer in its
// callback, the rules' sound requests turned into requests to the mixer (songs, effects, waits,
// the nest theme), the player's music and effects switches, and silence while the window is
// inactive. A `Som` that could not open the device is silent: every request does nothing.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/base.hpp"
#include "opcoes/opcoes.hpp"
#include "recursos/recursos.hpp"
#include "rules/estado/estado.hpp"
#include "som/config.hpp"
#include "som/mixer.hpp"

namespace programa::som {

// One request to the mixer.
struct PedidoSom {
  static constexpr std::uint16_t TOCAR_MUSICA = 0;
  static constexpr std::uint16_t PARAR_MUSICA = 1;
  static constexpr std::uint16_t TOCAR_EFEITO = 2;
  static constexpr std::uint16_t PARAR_EFEITO = 3;

  std::uint16_t tipo = 0;
  std::uint16_t valor = 0;  // the song or effect id; 0 for the stops
  friend bool operator==(const PedidoSom&, const PedidoSom&) = default;
};

// The monotonic clock a `Som` reads: any origin, only differences count.
using Relogio = std::function<std::chrono::nanoseconds()>;

// The most samples an effect may have at the output rate.
inline constexpr std::uint64_t MAXIMO_AMOSTRAS_EFEITO = 16'777'216;

// Effect `id` as it plays: decoded, cut to whole `bloco_efeitos` blocks, resampled from
// taxa_efeitos to `taxa_saida` (empty when either rate or the count is 0).
engine::Resultado<std::vector<float>> preparar_efeito(const engine::recursos::Recursos& recursos,
                                                      const ConfigSom& config,
                                                      std::uint32_t taxa_saida, std::uint16_t id);

// Whether taxa_saida can be asked of a device: the error text when not.
engine::Resultado<void> verificar_taxa_saida(const ConfigSom& config);

class Som {
 public:
  Som(Som&&) noexcept;
  Som& operator=(Som&&) noexcept;
  Som(const Som&) = delete;
  Som& operator=(const Som&) = delete;
  ~Som();

  // A sound without a device.
  static Som silencioso(const engine::recursos::Recursos& recursos, Relogio relogio = {});

  bool e_silencioso() const { return !dispositivo_; }
  // Present only while the device is open.
  const std::optional<ConfigSom>& config() const { return config_; }
  std::uint32_t taxa_saida() const { return taxa_saida_; }
  // Whole milliseconds since this `Som` was built, on its own clock.
  std::uint64_t agora_ms() const;

  // Each request in order, each under the device's lock by itself; reading, decoding and
  // resampling happen before the lock. Lines for songs not played and effects not read.
  void aplicar_pedidos(std::span<const PedidoSom> pedidos);

  // One turn of the game: the switches from `opcoes_jogo` (OptionStates: word 1 music, word 2
  // effects; missing words count as on), the turn's requests on the schedule, and the nest theme
  // once when any request asks for it.
  void tocar_pedidos_da_partida(std::span<const engine::rules::estado::Evento> turno,
                                std::span<const std::int16_t> opcoes_jogo);

  // The window's activity (focused and not minimised) at `agora` ms: the requests to apply.
  std::vector<PedidoSom> musica_ligada(bool ativa, std::uint64_t agora);

  // The new-game song: pending until the window's first activation when `primeira`, else asked
  // for now when music is on and the window active.
  void repetir_musica(bool primeira);

  // The two halves of tocar_pedidos_da_partida, and its nest theme step.
  std::vector<PedidoSom> aplicar_chaves(bool musica, bool efeitos);
  std::vector<PedidoSom> pedidos_do_turno(std::span<const engine::rules::estado::Evento> turno,
                                          std::uint64_t agora);
  std::vector<PedidoSom> tema_do_ninho();

  // What the mixer holds, read under the lock; none when silent.
  struct EstadoMixer {
    bool musica = false;
    std::size_t eventos = 0;
    bool efeito = false;
    std::size_t amostras_efeito = 0;
  };
  std::optional<EstadoMixer> estado_mixer() const;

  bool chave_musica() const { return musica_; }
  bool chave_efeitos() const { return efeitos_; }
  bool janela_ativa() const { return janela_ativa_; }
  std::optional<std::uint16_t> musica_pendente() const { return musica_pendente_; }
  const std::map<std::uint16_t, std::vector<float>>& cache_efeitos() const { return cache_; }
  std::size_t efeitos_adiados() const { return adiados_.size(); }

  // The open device: SDL's id, the cell its callback renders from, the subsystem held.
  struct Dispositivo;

 private:
  friend Som abrir_audio(const engine::recursos::Recursos& recursos, const OpcoesSom& opcoes,
                         Relogio relogio);
  Som(const engine::recursos::Recursos& recursos, Relogio relogio);

  // Runs `f` on the mixer under the device's lock; what `f` returns is released after the unlock.
  template <class F>
  void com_mixer(F&& f);

  const engine::recursos::Recursos* recursos_;
  Relogio relogio_;
  std::chrono::nanoseconds inicio_;
  std::optional<ConfigSom> config_;
  std::unique_ptr<Dispositivo> dispositivo_;
  std::uint32_t taxa_saida_ = 0;
  bool musica_ = true;
  bool efeitos_ = true;
  bool janela_ativa_ = false;
  bool ativada_uma_vez_ = false;
  std::optional<std::uint16_t> musica_pendente_;
  std::map<std::uint16_t, std::vector<float>> cache_;
  std::optional<std::uint64_t> ultimo_efeito_;
  std::deque<std::pair<std::uint64_t, std::uint16_t>> adiados_;
  std::uint64_t ponto_agenda_ = 0;
  std::optional<std::chrono::nanoseconds> tema_iniciado_;
  std::uint64_t contador_tema_ = 0;
};

// Reads som.json, opens the default output device with the mixer in its callback and starts it.
// Never fails: with --sem-som a silent `Som` and no line; on any failure "sound: off (...)" on
// standard error and a silent `Som`. An empty `relogio` is the steady clock.
Som abrir_audio(const engine::recursos::Recursos& recursos, const OpcoesSom& opcoes,
                Relogio relogio = {});

}  // namespace programa::som
