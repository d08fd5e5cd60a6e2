/*
 * Opens the audio device and turns the game's sound events into requests that reach the mixer
 * under the device's lock. Each turn first applies the player's switches, then walks the events
 * along a schedule in milliseconds, and finally considers the nest theme. Those steps only decide
 * and return lists of `PedidoSom`; `aplicar_pedidos` carries them out, preparing songs and effects
 * before it takes the lock. Window activity gates what is asked for and drops what was waiting.
 * Without a device the decisions still run, but applying them changes nothing.
 */
#include "som/som.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <type_traits>
#include <variant>

#include <fmt/format.h>

#include "formats/som.hpp"
#include "idiomas/idiomas.hpp"
#include "som/musica.hpp"
#include "som/sintetizador/sintetizador.hpp"

namespace programa::som {

namespace {

using engine::falha;
using engine::Resultado;
using engine::rules::estado::Evento;
using engine::rules::estado::TipoEvento;

constexpr std::uint8_t TIPO_EFEITO = 5;
constexpr std::uint32_t TAXA_MAXIMA = 384'000;
// Frames per callback, and so the granularity of the output: at 48,000 Hz, 1024 frames last about
// 21 ms.
constexpr Uint16 QUADROS_DO_DISPOSITIVO = 1024;

template <class... A>
void linha(std::FILE* f, fmt::format_string<A...> forma, A&&... args) {
  fmt::print(f, forma, std::forward<A>(args)...);
  std::fputc('\n', f);
  std::fflush(f);
}

// SDL's audio subsystem is shared by every open device: the first user starts it, the last one
// stops it.
std::mutex mutex_subsistema;
// Guarded by `mutex_subsistema`.
int usuarios_subsistema = 0;

// The count rises only after a successful start, so a failure leaves it at 0 and the next caller
// tries again. Each success must be matched by one `largar_subsistema`.
Resultado<void> tomar_subsistema() {
  const std::lock_guard trava(mutex_subsistema);
  if (usuarios_subsistema == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    return falha(std::string(SDL_GetError()));
  ++usuarios_subsistema;
  return {};
}

void largar_subsistema() {
  const std::lock_guard trava(mutex_subsistema);
  if (--usuarios_subsistema == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool tem_tipo(const Evento& e, TipoEvento t) {
  return static_cast<std::uint16_t>(e.tipo) == static_cast<std::uint16_t>(t);
}

// Guarantees that `relogio_` can be called, since calling an empty std::function throws and the
// constructor reads the clock at once.
Relogio ou_padrao(Relogio relogio) {
  if (relogio) return relogio;
  return [] {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
  };
}

}  // namespace

struct Som::Dispositivo {
  SDL_AudioDeviceID id = 0;
  SDL_AudioSpec obtido{};
  std::unique_ptr<mixer::CelulaAudio> celula;
  // Set only once `tomar_subsistema` has succeeded, so the destructor gives back exactly what was
  // taken. The subsystem goes last, after the device is closed.
  bool subsistema = false;

  Dispositivo() = default;
  Dispositivo(const Dispositivo&) = delete;
  Dispositivo& operator=(const Dispositivo&) = delete;
  // Closing waits for a running callback; only then are the cell and the mixer freed.
  ~Dispositivo() {
    if (id != 0) SDL_CloseAudioDevice(id);
    celula.reset();
    if (subsistema) largar_subsistema();
  }
};

// The upper limit also keeps the rate well inside the int that SDL takes for it.
Resultado<void> verificar_taxa_saida(const ConfigSom& config) {
  if (config.taxa_saida == 0 || config.taxa_saida > TAXA_MAXIMA)
    return falha("{}: taxa_saida {} outside 1..{}", ARQUIVO_SOM, config.taxa_saida, TAXA_MAXIMA);
  return {};
}

Resultado<std::vector<float>> preparar_efeito(const engine::recursos::Recursos& recursos,
                                              const ConfigSom& config, std::uint32_t taxa_saida,
                                              std::uint16_t id) {
  auto bytes = recursos.objeto(id, TIPO_EFEITO);
  if (!bytes) return falha(std::move(bytes.error()));
  auto amostras = engine::formats::som::decodificar_efeito(*bytes);
  if (!amostras) return falha(std::move(amostras.error()));
  std::size_t n = amostras->size();
  // An incomplete last block is dropped: 1,000 samples with blocks of 512 leave 512, and an effect
  // shorter than one block becomes empty.
  if (config.bloco_efeitos && *config.bloco_efeitos != 0) n -= n % *config.bloco_efeitos;
  if (n == 0 || config.taxa_efeitos == 0 || taxa_saida == 0) return std::vector<float>{};
  // The size is worked out and checked before the conversion, so an extreme pair of rates cannot
  // ask for a huge allocation.
  const std::uint64_t tamanho = mixer::tamanho_reamostrado(n, config.taxa_efeitos, taxa_saida);
  if (tamanho > MAXIMO_AMOSTRAS_EFEITO)
    return falha("{} samples after resampling (at most {})", tamanho, MAXIMO_AMOSTRAS_EFEITO);
  std::vector<float> convertidas(n);
  // Maps unsigned 8-bit samples around their midpoint: 0 becomes -1, 128 becomes 0 and 255 becomes
  // about 0.992.
  for (std::size_t i = 0; i < n; ++i)
    convertidas[i] = (static_cast<float>((*amostras)[i]) - 128.0F) / 128.0F;
  return mixer::reamostrar(convertidas, config.taxa_efeitos, taxa_saida);
}

// `inicio_` is read from `relogio_`, so `relogio_` must stay declared before it in the class.
Som::Som(const engine::recursos::Recursos& recursos, Relogio relogio)
    : recursos_(&recursos), relogio_(ou_padrao(std::move(relogio))), inicio_(relogio_()) {}

// The moves and the destructor are defaulted here, where `Dispositivo` is complete, as its
// unique_ptr requires.
Som::Som(Som&&) noexcept = default;
Som& Som::operator=(Som&&) noexcept = default;
Som::~Som() = default;

Som Som::silencioso(const engine::recursos::Recursos& recursos, Relogio relogio) {
  return Som(recursos, std::move(relogio));
}

// A clock that steps behind the start gives 0, not a huge unsigned number.
std::uint64_t Som::agora_ms() const {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(relogio_() - inicio_);
  return static_cast<std::uint64_t>(std::max<std::int64_t>(ms.count(), 0));
}

// SDL's device lock keeps the callback from running while `f` changes the mixer. `f` must return a
// value, and should only hand over finished data, because time spent inside it delays the audio.
// Without a mixer `f` is never called.
template <class F>
void Som::com_mixer(F&& f) {
  if (!dispositivo_ || !dispositivo_->celula->mixer) return;
  const SDL_AudioDeviceID id = dispositivo_->id;
  SDL_LockAudioDevice(id);
  // The song or effect handed back is freed here, after the unlock.
  auto velho = f(*dispositivo_->celula->mixer);
  SDL_UnlockAudioDevice(id);
}

void Som::aplicar_pedidos(std::span<const PedidoSom> pedidos) {
  for (const PedidoSom& p : pedidos) {
    switch (p.tipo) {
      case PedidoSom::TOCAR_MUSICA: {
        // Checked before any reading or decoding, so a silent `Som` does no work for a song.
        if (!config_ || !dispositivo_) break;
        auto musica = musica_para_eventos(*recursos_, *config_, p.valor);
        if (auto* eventos = std::get_if<std::vector<mixer::EventoMidi>>(&musica)) {
          com_mixer([&](mixer::Mixer& m) { return m.tocar_musica(std::move(*eventos)); });
        } else if (const auto* ausente = std::get_if<Ausente>(&musica)) {
          linha(stdout, "sound: {} (the original does not play it either)", ausente->texto);
        } else {
          linha(stderr, "sound: {}", std::get<Falha>(musica).texto);
        }
        break;
      }
      case PedidoSom::PARAR_MUSICA:
        com_mixer([](mixer::Mixer& m) { return m.parar_musica(); });
        break;
      case PedidoSom::TOCAR_EFEITO: {
        if (!config_ || !dispositivo_) break;
        // Effects are cached after resampling, keyed by id, at the rate of the open device. A
        // failed one is not cached, so each later request tries again and prints its line again.
        auto it = cache_.find(p.valor);
        if (it == cache_.end()) {
          auto preparado = preparar_efeito(*recursos_, *config_, taxa_saida_, p.valor);
          if (!preparado) {
            linha(stderr, "sound: effect {}: {}", p.valor, preparado.error());
            break;
          }
          it = cache_.insert_or_assign(p.valor, std::move(*preparado)).first;
        }
        // The mixer takes the samples over, while the cache must keep its own. The copy is made
        // here, before the lock, so the callback does not wait for it.
        std::vector<float> copia = it->second;
        com_mixer([&](mixer::Mixer& m) { return m.tocar_efeito(std::move(copia)); });
        break;
      }
      case PedidoSom::PARAR_EFEITO:
        com_mixer([](mixer::Mixer& m) { return m.parar_efeito(); });
        break;
      default:
        break;
    }
  }
}

// Only a change from on to off yields a stop; switching back on restarts nothing. Turning effects
// off also forgets the delayed ones, which would otherwise sound once effects returned.
std::vector<PedidoSom> Som::aplicar_chaves(bool musica, bool efeitos) {
  std::vector<PedidoSom> pedidos;
  if (!musica && musica_) pedidos.push_back({PedidoSom::PARAR_MUSICA, 0});
  if (!efeitos && efeitos_) {
    pedidos.push_back({PedidoSom::PARAR_EFEITO, 0});
    adiados_.clear();
    ultimo_efeito_.reset();
  }
  musica_ = musica;
  efeitos_ = efeitos;
  return pedidos;
}

// Walks the turn with a running time `t`. At 1000 ms with an idle schedule, effect 7, a wait of
// 200, effect 8 and effect 9 give: 7 at once, 8 held until 1200, and 9 dropped because 8 already
// has that point. Held effects leave only through a later call to this method, so it must be
// called even with an empty turn.
std::vector<PedidoSom> Som::pedidos_do_turno(std::span<const Evento> turno, std::uint64_t agora) {
  std::vector<PedidoSom> pedidos;
  std::uint64_t t = std::max(ponto_agenda_, agora);
  const bool audiveis = janela_ativa_ && efeitos_;
  for (const Evento& e : turno) {
    if (tem_tipo(e, TipoEvento::musica)) {
      if (janela_ativa_ && musica_) pedidos.push_back({PedidoSom::TOCAR_MUSICA, e.valor1});
    } else if (tem_tipo(e, TipoEvento::espera)) {
      // Waits count even while nothing is audible, so the schedule keeps its timing. The addition
      // saturates, since wrapping would send later effects back in time.
      t = engine::soma_saturada(t, e.valor1);
    } else if (tem_tipo(e, TipoEvento::som) && audiveis) {
      // At one point of the schedule only the first effect plays.
      if (ultimo_efeito_ == t) continue;
      ultimo_efeito_ = t;
      if (t <= agora) {
        pedidos.push_back({PedidoSom::TOCAR_EFEITO, e.valor1});
      } else {
        adiados_.emplace_back(t, e.valor1);
      }
    }
  }
  // Kept for the next turn: one arriving at 1100 after the schedule reached 1200 starts from 1200,
  // not from its own time.
  ponto_agenda_ = t;
  // `t` never goes back while effects are waiting, so the queue is in time order and checking its
  // front is enough.
  while (!adiados_.empty() && adiados_.front().first <= agora) {
    pedidos.push_back({PedidoSom::TOCAR_EFEITO, adiados_.front().second});
    adiados_.pop_front();
  }
  return pedidos;
}

// Songs rotate by the counter: with three songs, starts 0, 1, 2 and 3 pick indices 0, 1, 2 and 0.
// A request sooner than `intervalo_ms` after the last start is ignored.
std::vector<PedidoSom> Som::tema_do_ninho() {
  if (!config_ || !config_->tema_ninho || config_->tema_ninho->musicas.empty()) return {};
  const TemaNinho& tema = *config_->tema_ninho;
  const auto agora = relogio_();
  if (tema_iniciado_) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(agora - *tema_iniciado_);
    if (static_cast<std::uint64_t>(std::max<std::int64_t>(ms.count(), 0)) < tema.intervalo_ms)
      return {};
  }
  const std::uint16_t musica = tema.musicas[contador_tema_ % tema.musicas.size()];
  // Time and counter advance even when the song is not sent, so the rotation goes on with music
  // off or the window inactive.
  tema_iniciado_ = agora;
  ++contador_tema_;
  if (musica_ && janela_ativa_) return {{PedidoSom::TOCAR_MUSICA, musica}};
  return {};
}

// The switches go first, so that a turn which turns music or effects off also keeps its own
// requests quiet. The nest theme goes last, after any song the turn itself asked for.
void Som::tocar_pedidos_da_partida(std::span<const Evento> turno,
                                   std::span<const std::int16_t> opcoes_jogo) {
  const bool musica = opcoes_jogo.size() < 2 || opcoes_jogo[1] != 0;
  const bool efeitos = opcoes_jogo.size() < 3 || opcoes_jogo[2] != 0;
  aplicar_pedidos(aplicar_chaves(musica, efeitos));
  aplicar_pedidos(pedidos_do_turno(turno, agora_ms()));
  if (std::ranges::any_of(turno,
                          [](const Evento& e) { return tem_tipo(e, TipoEvento::tema_do_ninho); })) {
    aplicar_pedidos(tema_do_ninho());
  }
}

// Losing the window stops everything and brings the schedule back to `agora`, so old waits do not
// delay effects after the return. Regaining it later restarts no song; only the first activation
// can release the pending one. The caller must apply the returned requests.
std::vector<PedidoSom> Som::musica_ligada(bool ativa, std::uint64_t agora) {
  if (janela_ativa_ && !ativa) {
    adiados_.clear();
    ultimo_efeito_.reset();
    ponto_agenda_ = agora;
    janela_ativa_ = false;
    return {{PedidoSom::PARAR_MUSICA, 0}, {PedidoSom::PARAR_EFEITO, 0}};
  }
  if (!janela_ativa_) {
    janela_ativa_ = ativa;
    if (!ativa) return {};
  }
  if (ativada_uma_vez_) return {};
  ativada_uma_vez_ = true;
  // The pending song is cleared even when music is off, so switching music on later does not start
  // it.
  const auto pendente = std::exchange(musica_pendente_, std::nullopt);
  if (pendente && musica_) return {{PedidoSom::TOCAR_MUSICA, *pendente}};
  return {};
}

void Som::repetir_musica(bool primeira) {
  if (!config_ || !config_->musica_jogo_novo) return;
  const std::uint16_t musica = *config_->musica_jogo_novo;
  // With `primeira` set but the window already activated once, the song is not held back, as no
  // later activation would release it.
  if (primeira && !ativada_uma_vez_) {
    musica_pendente_ = musica;
    return;
  }
  if (musica_ && janela_ativa_) {
    const PedidoSom pedido{PedidoSom::TOCAR_MUSICA, musica};
    aplicar_pedidos({&pedido, 1});
  }
}

// All fields are read under a single lock, so they describe the same moment and the callback
// cannot finish a song between them.
std::optional<Som::EstadoMixer> Som::estado_mixer() const {
  if (!dispositivo_ || !dispositivo_->celula->mixer) return std::nullopt;
  const SDL_AudioDeviceID id = dispositivo_->id;
  SDL_LockAudioDevice(id);
  const mixer::Mixer& m = *dispositivo_->celula->mixer;
  const EstadoMixer estado{m.tem_musica(), m.tem_musica() ? m.eventos_na_musica() : 0,
                           m.tem_efeito(), m.tamanho_efeito()};
  SDL_UnlockAudioDevice(id);
  return estado;
}

// `som` receives its configuration and device only at the very end. Every earlier return therefore
// hands back a silent one, and `d`'s destructor releases whatever had been opened by then.
Som abrir_audio(const engine::recursos::Recursos& recursos, const OpcoesSom& opcoes,
                Relogio relogio) {
  Som som(recursos, std::move(relogio));
  if (opcoes.sem_som) return som;
  const auto desligado = [](const std::string& erro) {
    linha(stderr, "{}",
          engine::idiomas::atual()->traduzir_com("jogo.som.desligado", {{"erro", erro}}));
  };
  auto config = ConfigSom::carregar(recursos, ARQUIVO_SOM);
  if (!config) {
    desligado(config.error());
    return som;
  }
  if (auto taxa = verificar_taxa_saida(*config); !taxa) {
    desligado(taxa.error());
    return som;
  }
  auto d = std::make_unique<Som::Dispositivo>();
  if (auto uso = tomar_subsistema(); !uso) {
    desligado(uso.error());
    return som;
  }
  d->subsistema = true;
  d->celula = std::make_unique<mixer::CelulaAudio>();
  SDL_AudioSpec desejado{};
  desejado.freq = static_cast<int>(config->taxa_saida);
  desejado.format = AUDIO_F32LSB;
  desejado.channels = 2;
  desejado.samples = QUADROS_DO_DISPOSITIVO;
  desejado.callback = mixer::callback_audio;
  // SDL keeps this raw pointer for the life of the device. The cell has its own heap allocation,
  // so its address holds when `d` moves into `som`.
  desejado.userdata = d->celula.get();
  // The 0 for allowed changes makes SDL convert to the requested format itself if the hardware
  // differs, so the callback can count on stereo floats.
  d->id = SDL_OpenAudioDevice(nullptr, 0, &desejado, &d->obtido, 0);
  if (d->id == 0) {
    desligado(SDL_GetError());
    return som;
  }
  // The synthesizer, the mixer and the effects all use this one rate taken from the opened device,
  // so they agree on pitch and length.
  const auto taxa = static_cast<std::uint32_t>(d->obtido.freq);
  auto sintetizador = sintetizador::criar_sintetizador(recursos, *config, opcoes, taxa);
  d->celula->mixer = std::make_unique<mixer::Mixer>(mixer::Mixer::novo(
      taxa, std::move(sintetizador), config->volume_musica, config->volume_efeitos));
  // The mixer is in place before the first callback can run.
  SDL_PauseAudioDevice(d->id, 0);
  // Moved only now, because the volumes were still being read from it above. It is set together
  // with the device, so the two are either both present or both absent.
  som.config_ = std::move(*config);
  som.dispositivo_ = std::move(d);
  som.taxa_saida_ = taxa;
  return som;
}

}  // namespace programa::som
