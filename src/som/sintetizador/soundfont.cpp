/*
 * Turns MIDI channel messages into FluidSynth calls and mixes the rendered frames into the
 * caller's buffers. The factory function sets up FluidSynth, registers a reader over the opened
 * file under a token, has FluidSynth load that token through the file callbacks, then closes the
 * file. The callbacks find the reader in a table guarded by a mutex, and also switch the
 * per-thread message collector on and off, so a failed load can be explained. After construction
 * the reader and its token are gone, and messages, rendering and reset touch only FluidSynth's
 * synthesizer and two scratch buffers.
 */
#include "som/sintetizador/soundfont.hpp"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "som/sintetizador/arquivo.hpp"

namespace programa::sintetizador {

namespace {

// Also the threshold in `ler`: a request with at least this much left to read skips the buffer.
constexpr std::size_t TAMANHO_BUFFER = 8192;

// FluidSynth's log is global: its messages are gathered only while a synthesizer is set up or a
// SoundFont loads on this thread, to form the error text, and dropped at every other time (the
// audio thread included). While loading, only the messages between our reader's opening and its
// closing count: the other loaders that FluidSynth tries afterwards cannot open the token and
// would only add noise.
class Coleta {
 public:
  explicit Coleta(bool ativa);
  ~Coleta();
  Coleta(const Coleta&) = delete;
  Coleta& operator=(const Coleta&) = delete;

  void ativar(bool ativa) { ativa_ = ativa; }
  void anotar(const char* mensagem) {
    if (ativa_) mensagens_.emplace_back(mensagem);
  }
  // The messages joined, or `padrao` when FluidSynth said nothing.
  std::string texto(std::string_view padrao) const {
    if (mensagens_.empty()) return std::string(padrao);
    std::string r;
    for (const auto& m : mensagens_) r += (r.empty() ? "" : "; ") + m;
    return r;
  }

 private:
  std::vector<std::string> mensagens_;
  bool ativa_;
  // The collector that was current before this one. The destructor puts it back, so collectors
  // nest and must die in reverse order of construction.
  Coleta* anterior_;
};

// One per thread: a message logged on a thread with no live `Coleta` finds null here and is
// dropped.
thread_local Coleta* coletor = nullptr;

Coleta::Coleta(bool ativa) : ativa_(ativa), anterior_(std::exchange(coletor, this)) {}
Coleta::~Coleta() {
  coletor = anterior_;
}

// Only panics and errors are kept, since they explain a failure; the other levels end here
// silently.
void registrar(int nivel, const char* mensagem, void* /*dados*/) {
  if (coletor != nullptr && (nivel == FLUID_PANIC || nivel == FLUID_ERR) && mensagem != nullptr)
    coletor->anotar(mensagem);
}

// All five levels are routed to `registrar`, even those it drops, because a level left alone would
// keep FluidSynth's default handler, which prints. The once flag lets several threads create
// synthesizers.
void instalar_registro() {
  static std::once_flag uma_vez;
  std::call_once(uma_vez, [] {
    for (int nivel : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(nivel, registrar, nullptr);
  });
}

// The opened file behind FluidSynth's file callbacks, read through an 8,192-byte buffer.
class LeitorBufferizado {
 public:
  explicit LeitorBufferizado(const ArquivoRegular& arquivo) : arquivo_(arquivo) {}

  // Reads exactly `n` bytes or fails. The subtraction cannot wrap, because `procurar` and this
  // method both keep `posicao_` within the file size.
  int ler(void* destino, long long n) {
    if (n < 0 || static_cast<std::uint64_t>(n) > arquivo_.tamanho() - posicao_) return FLUID_FAILED;
    auto* p = static_cast<char*>(destino);
    auto resta = static_cast<std::uint64_t>(n);
    while (resta > 0) {
      // The buffer serves whatever part it holds, then the loop decides again. With bytes 0 to
      // 8,191 held, 500 bytes from position 8,000 take 192 here, then a refill at 8,192 supplies
      // the other 308.
      if (posicao_ >= inicio_ && posicao_ < inicio_ + cheio_) {
        const std::uint64_t de = posicao_ - inicio_;
        const std::uint64_t k = std::min(resta, cheio_ - de);
        std::memcpy(p, buffer_.data() + de, k);
        p += k;
        posicao_ += k;
        resta -= k;
      } else if (resta >= TAMANHO_BUFFER) {
        // Sample data: straight into the destination, past the buffer.
        const std::int64_t r = arquivo_.ler(posicao_, p, resta);
        // The buffer keeps its old window, which still matches its own file offsets, so a later
        // seek back can use it.
        if (r != static_cast<std::int64_t>(resta)) return FLUID_FAILED;
        posicao_ += resta;
        return FLUID_OK;
      } else {
        // Asks for a full buffer even near the end of the file, so a short count is normal and is
        // recorded in `cheio_`. Zero or an error must stop here, or the loop would never advance.
        const std::int64_t r = arquivo_.ler(posicao_, buffer_.data(), TAMANHO_BUFFER);
        if (r <= 0) return FLUID_FAILED;
        inicio_ = posicao_;
        cheio_ = static_cast<std::uint64_t>(r);
      }
    }
    return FLUID_OK;
  }

  int procurar(long long deslocamento, int origem) {
    long long base = 0;
    if (origem == SEEK_CUR) {
      base = static_cast<long long>(posicao_);
    } else if (origem == SEEK_END) {
      base = static_cast<long long>(arquivo_.tamanho());
    } else if (origem != SEEK_SET) {
      return FLUID_FAILED;
    }
    // Compared without forming `base + deslocamento` first, which could overflow. In a 100-byte
    // file at position 40, SEEK_CUR accepts -40 to 60; landing exactly on the end is allowed.
    if (deslocamento < -base || deslocamento > static_cast<long long>(arquivo_.tamanho()) - base)
      return FLUID_FAILED;
    posicao_ = static_cast<std::uint64_t>(base + deslocamento);
    return FLUID_OK;
  }

  long long posicao() const { return static_cast<long long>(posicao_); }
  // The buffer needs no clearing, because its contents are tied to file offsets and not to the
  // position.
  void voltar_ao_inicio() { posicao_ = 0; }

 private:
  const ArquivoRegular& arquivo_;
  std::array<char, TAMANHO_BUFFER> buffer_{};
  std::uint64_t inicio_ = 0;  // file offset of the buffer's first byte
  std::uint64_t cheio_ = 0;   // bytes held
  std::uint64_t posicao_ = 0;
};

// FluidSynth opens a SoundFont by name: the name handed to it is a token of the reader being
// loaded, which no other loader can open as a file.
std::mutex mutex_leitores;
// Guarded by `mutex_leitores`. The readers are borrowed, not owned; `std::less<>` allows a lookup
// by string_view without building a string.
std::map<std::string, LeitorBufferizado*, std::less<>> leitores;

void* abrir_cb(const char* nome) {
  std::lock_guard trava(mutex_leitores);
  const auto it = leitores.find(nome == nullptr ? std::string_view{} : std::string_view(nome));
  if (it == leitores.end()) return nullptr;
  // A reader may be opened more than once during a load, and each opening must start at byte 0.
  it->second->voltar_ao_inicio();
  if (coletor != nullptr) coletor->ativar(true);
  return it->second;
}
int ler_cb(void* destino, fluid_long_long_t n, void* leitor) {
  return static_cast<LeitorBufferizado*>(leitor)->ler(destino, n);
}
int procurar_cb(void* leitor, fluid_long_long_t deslocamento, int origem) {
  return static_cast<LeitorBufferizado*>(leitor)->procurar(deslocamento, origem);
}
fluid_long_long_t posicao_cb(void* leitor) {
  return static_cast<LeitorBufferizado*>(leitor)->posicao();
}
int fechar_cb(void* /*leitor*/) {
  if (coletor != nullptr) coletor->ativar(false);
  return FLUID_OK;  // the file is closed by its owner once loading is over
}

// Keeps a reader findable by its token for as long as this object lives. It cannot be copied,
// because the copy's destructor would remove the entry while the first still needs it.
class Registro {
 public:
  Registro(std::string token, LeitorBufferizado* leitor) : token_(std::move(token)) {
    std::lock_guard trava(mutex_leitores);
    leitores.emplace(token_, leitor);
  }
  ~Registro() {
    std::lock_guard trava(mutex_leitores);
    leitores.erase(token_);
  }
  Registro(const Registro&) = delete;
  Registro& operator=(const Registro&) = delete;
  const std::string& token() const { return token_; }

 private:
  std::string token_;
};

}  // namespace

// Owns both FluidSynth handles. The synthesizer goes first because it refers to the settings; the
// null checks cover a setup that stopped halfway.
struct SintetizadorSoundFont::Componente {
  fluid_settings_t* ajustes = nullptr;
  fluid_synth_t* sintetizador = nullptr;
  ~Componente() {
    if (sintetizador != nullptr) delete_fluid_synth(sintetizador);
    if (ajustes != nullptr) delete_fluid_settings(ajustes);
  }
};

engine::Resultado<std::unique_ptr<SintetizadorSoundFont>> SintetizadorSoundFont::criar(
    const std::string& caminho, std::uint32_t taxa) {
  instalar_registro();
  auto arquivo = ArquivoRegular::abrir(caminho);
  if (!arquivo) return engine::falha(std::move(arquivo.error()));

  auto c = std::make_unique<Componente>();
  {
    Coleta coleta(true);
    c->ajustes = new_fluid_settings();
    if (c->ajustes == nullptr)
      return engine::falha("FluidSynth: {}", coleta.texto("settings not created"));
    const auto num = [&](const char* nome, double v) {
      return fluid_settings_setnum(c->ajustes, nome, v) == FLUID_OK;
    };
    const auto inteiro = [&](const char* nome, int v) {
      return fluid_settings_setint(c->ajustes, nome, v) == FLUID_OK;
    };
    if (!num("synth.sample-rate", taxa))
      return engine::falha("FluidSynth: {}",
                           coleta.texto(fmt::format("sample rate {} refused", taxa)));
    // With dynamic loading off, the samples are read in full during the load, which is what lets
    // the file be closed afterwards. FluidSynth's own API lock is off, so callers must serialise
    // every call themselves.
    if (!inteiro("synth.polyphony", 64) || !inteiro("synth.reverb.active", 1) ||
        !inteiro("synth.chorus.active", 1) || !inteiro("synth.dynamic-sample-loading", 0) ||
        !inteiro("synth.lock-memory", 0) || !inteiro("synth.threadsafe-api", 0))
      return engine::falha("FluidSynth: {}", coleta.texto("settings refused"));
    c->sintetizador = new_fluid_synth(c->ajustes);
    if (c->sintetizador == nullptr)
      return engine::falha("FluidSynth: {}", coleta.texto("synthesizer not created"));
  }

  LeitorBufferizado leitor(*arquivo);
  // The reader's address makes the token unique among live readers. Declared after `leitor`, so
  // the entry is removed before the reader is destroyed.
  const Registro registro(fmt::format("myrkol-soundfont:{}", static_cast<void*>(&leitor)), &leitor);
  {
    // Starts switched off; `abrir_cb` and `fechar_cb` open and close the collecting window.
    Coleta coleta(false);
    fluid_sfloader_t* carregador = new_fluid_defsfloader(c->ajustes);
    if (carregador == nullptr)
      return engine::falha("{}: {}", caminho, coleta.texto("loader not created"));
    fluid_sfloader_set_callbacks(carregador, abrir_cb, ler_cb, procurar_cb, posicao_cb, fechar_cb);
    fluid_synth_add_sfloader(c->sintetizador, carregador);  // owned by the synthesizer
    // The final 1 makes FluidSynth reassign the channels' presets, so they take their instruments
    // from this SoundFont.
    if (fluid_synth_sfload(c->sintetizador, registro.token().c_str(), 1) == FLUID_FAILED)
      return engine::falha("{}: {}", caminho, coleta.texto("not a SoundFont"));
  }
  arquivo->fechar();
  // The constructor is private, so `make_unique` cannot reach it.
  return std::unique_ptr<SintetizadorSoundFont>(new SintetizadorSoundFont(std::move(c)));
}

SintetizadorSoundFont::SintetizadorSoundFont(std::unique_ptr<Componente> componente)
    : componente_(std::move(componente)) {
  // Room for the mixer's blocks of at most 64 frames, so the audio thread never allocates.
  constexpr std::size_t QUADROS_DO_BLOCO = 64;
  esquerda_.reserve(QUADROS_DO_BLOCO);
  direita_.reserve(QUADROS_DO_BLOCO);
}

// Defined here because destroying `componente_` needs the complete `Componente`.
SintetizadorSoundFont::~SintetizadorSoundFont() = default;

// The high nibble picks the call and the low one the channel. FluidSynth's results are ignored,
// and system messages (0xF0 and up) fall through to the default and do nothing.
void SintetizadorSoundFont::mensagem(std::uint8_t status, std::uint8_t dado1, std::uint8_t dado2) {
  fluid_synth_t* s = componente_->sintetizador;
  const int canal = status & 0x0F;
  switch (status & 0xF0) {
    case 0x80:
      fluid_synth_noteoff(s, canal, dado1);
      break;
    case 0x90:
      fluid_synth_noteon(s, canal, dado1, dado2);
      break;
    case 0xA0:
      fluid_synth_key_pressure(s, canal, dado1, dado2);
      break;
    case 0xB0:
      fluid_synth_cc(s, canal, dado1, dado2);
      break;
    case 0xC0:
      fluid_synth_program_change(s, canal, dado1);
      break;
    case 0xD0:
      fluid_synth_channel_pressure(s, canal, dado1);
      break;
    case 0xE0:
      // Joins two 7-bit halves into 14 bits, low half first: data bytes 0 and 64 give 64 * 128 + 0
      // = 8192, the centre.
      fluid_synth_pitch_bend(s, canal, dado2 * 128 + dado1);
      break;
    default:
      break;
  }
}

// FluidSynth overwrites its output, while this method must add to what the buffers already hold,
// so it renders into the scratch vectors first.
void SintetizadorSoundFont::renderizar(std::span<float> esquerda, std::span<float> direita) {
  // Within the capacity reserved at construction for the mixer's blocks.
  esquerda_.resize(esquerda.size());
  direita_.resize(direita.size());
  const std::size_t n = std::min(esquerda.size(), direita.size());
  constexpr std::size_t PEDACO = std::size_t{1} << 20;  // FluidSynth counts frames in an int
  // 2,500,000 frames, for example, go as two pieces of 1,048,576 and one of 402,848.
  for (std::size_t i = 0; i < n; i += PEDACO) {
    const std::size_t k = std::min(PEDACO, n - i);
    fluid_synth_write_float(componente_->sintetizador, static_cast<int>(k), esquerda_.data() + i, 0,
                            1, direita_.data() + i, 0, 1);
  }
  for (std::size_t i = 0; i < n; ++i) {
    esquerda[i] += esquerda_[i];
    direita[i] += direita_[i];
  }
}

void SintetizadorSoundFont::reiniciar() {
  fluid_synth_system_reset(componente_->sintetizador);
}

}  // namespace programa::sintetizador
