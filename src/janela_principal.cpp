/*
 * Creates the game window with SDL, reads back its pixels and paces the frame loop. Creation
 * brings up video, measures the display, derives scale and size, then makes the window, the
 * renderer and, if wanted, the emulated frame. The order matters: the display can be measured only
 * with video running, and the hints must be set before the objects that read them. Ownership
 * passes in steps from a local guard to the window object, so an early return releases what exists
 * by then. The size calculations and the pacer take their measurements and clock from outside,
 * which lets them run without a display.
 */
#include "janela_principal.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

#include "video/video.hpp"

namespace programa::main {

namespace {

namespace fs = std::filesystem;

std::string erro_sdl() {
  return SDL_GetError();
}

// Caps at 2147483647 instead of letting a large 64-bit value turn negative in the cast.
int saturar_int(std::uint64_t v) {
  return static_cast<int>(std::min<std::uint64_t>(v, std::numeric_limits<int>::max()));
}

}  // namespace

std::optional<SDL_Rect> area_util_do_sdl() {
  SDL_Rect r;
  if (SDL_GetDisplayUsableBounds(0, &r) != 0) return std::nullopt;
  return r;
}

std::uint32_t escala_automatica(std::uint64_t w, std::uint64_t h,
                                const std::optional<SDL_Rect>& area_util) {
  if (!area_util) return 1;
  const auto uw = static_cast<std::uint64_t>(std::max(area_util->w, 0));
  const auto uh = static_cast<std::uint64_t>(std::max(area_util->h, 0));
  // The smaller of the two whole quotients fits both axes: a 640 by 480 window in a usable area of
  // 1920 by 1040 gives 3 and 2, hence 2. A zero side is divided as 1, and an area smaller than the
  // window gives 0, which the clamp below raises to 1.
  const std::uint64_t a =
      std::min(uw / std::max<std::uint64_t>(w, 1), uh / std::max<std::uint64_t>(h, 1));
  return static_cast<std::uint32_t>(
      std::clamp<std::uint64_t>(a, 1, std::numeric_limits<std::uint32_t>::max()));
}

std::pair<int, int> tamanho_da_janela(const ConfigVideo& video, std::uint32_t escala,
                                      std::uint64_t w, std::uint64_t h,
                                      const std::optional<SDL_Rect>& area_util) {
  std::uint64_t jw = std::uint64_t{escala} * w, jh = std::uint64_t{escala} * h;
  // An explicit size replaces the scaled one but still goes through both limits below.
  if (video.janela) {
    jw = video.janela->first;
    jh = video.janela->second;
  }
  // A window beyond the display only costs memory: the renderer's target grows with it.
  const std::uint64_t uw =
      area_util ? static_cast<std::uint64_t>(std::max(area_util->w, 0)) : LADO_SEM_AREA_UTIL;
  const std::uint64_t uh =
      area_util ? static_cast<std::uint64_t>(std::max(area_util->h, 0)) : LADO_SEM_AREA_UTIL;
  jw = std::min(jw, uw);
  jh = std::min(jh, uh);
  // The lower limit is applied last and therefore wins over the usable area and over an explicit
  // size. At scale 3, 640 by 480 asks for 1920 by 1440 and is cut to 1920 by 1040 in such an area;
  // an 800 by 600 picture on a 640 by 480 area stays 800 by 600.
  return {saturar_int(std::max(jw, w)), saturar_int(std::max(jh, h))};
}

// The source is left with null pointers, so its destructor releases nothing and the video
// reference moves along with the window.
Janela::Janela(Janela&& outra) noexcept
    : janela_(std::exchange(outra.janela_, nullptr)),
      renderizador_(std::exchange(outra.renderizador_, nullptr)) {}

Janela& Janela::operator=(Janela&& outra) noexcept {
  // Without this test, assigning a window to itself would destroy it before taking it over.
  if (this != &outra) {
    liberar();
    janela_ = std::exchange(outra.janela_, nullptr);
    renderizador_ = std::exchange(outra.renderizador_, nullptr);
  }
  return *this;
}

Janela::~Janela() {
  liberar();
}

void Janela::liberar() noexcept {
  // The renderer goes before the window it draws to, and the video subsystem last. The pointers
  // are cleared on the way, so a second call does nothing.
  if (renderizador_) SDL_DestroyRenderer(std::exchange(renderizador_, nullptr));
  if (janela_) {
    SDL_DestroyWindow(std::exchange(janela_, nullptr));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);  // counted: video ends with its last user
  }
}

engine::Resultado<JanelaCriada> criar_janela(std::string_view titulo, std::uint32_t largura_virtual,
                                             std::uint32_t altura_virtual, const ConfigVideo& video,
                                             const std::optional<ConfigMolduraPrincipal>& moldura,
                                             std::span<const Rgb> paleta,
                                             LerAreaUtil ler_area_util) {
  SDL_SetHint("SDL_WINDOWS_DPI_AWARENESS", "permonitorv2");
  // "0" selects nearest-pixel scaling. SDL reads the hint when a texture is created, so it has to
  // be set before the textures are.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  if (SDL_Init(0) != 0) return engine::falha(erro_sdl());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return engine::falha(erro_sdl());
  }
  // From here the window's owner lets SDL go; until the window exists, this guard does.
  struct Guarda {
    // Covers the returns between starting video and handing the window over, such as a failed
    // window creation.
    bool ativa = true;
    ~Guarda() {
      if (ativa) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
  } guarda;

  const bool com_moldura = moldura.has_value() && video.substituir_moldura_do_sistema;
  // The border takes space on both sides: a thickness of 4 makes a 640 by 480 picture need 648 by
  // 488. A negative thickness counts as 0.
  const std::uint64_t extra =
      com_moldura
          ? 2 * static_cast<std::uint64_t>(std::max<std::int16_t>(moldura->borda.espessura, 0))
          : 0;
  const std::uint64_t w = std::uint64_t{largura_virtual} + extra;
  const std::uint64_t h = std::uint64_t{altura_virtual} + extra;
  // Asked only now because SDL cannot report display bounds before video is up.
  const std::optional<SDL_Rect> area_util = ler_area_util();
  // A scale of 0 in the settings means automatic.
  const std::uint32_t escala =
      video.escala != 0 ? video.escala : escala_automatica(w, h, area_util);
  const auto [jw, jh] = tamanho_da_janela(video, escala, w, h, area_util);

  Uint32 flags = 0;
  if (video.redimensionavel) flags |= SDL_WINDOW_RESIZABLE;
  if (com_moldura) {
    flags |= SDL_WINDOW_BORDERLESS;
    SDL_SetHint("SDL_BORDERLESS_RESIZABLE_STYLE", "1");
    SDL_SetHint("SDL_BORDERLESS_WINDOWED_STYLE", "1");
  }
  // SDL needs a terminated string, which a string view does not promise.
  const std::string titulo_c(titulo);
  SDL_Window* janela = SDL_CreateWindow(titulo_c.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, jw, jh, flags);
  if (janela == nullptr) return engine::falha(erro_sdl());
  // The window object below takes over the video reference; with the guard still active it would
  // be given back twice.
  guarda.ativa = false;
  JanelaCriada criada{Janela(janela, nullptr), {}, escala};
  // Keeps the user from shrinking the window below scale 1, where the logical size would no longer
  // fit.
  SDL_SetWindowMinimumSize(janela, saturar_int(w), saturar_int(h));
  SDL_Renderer* renderizador = SDL_CreateRenderer(janela, -1, SDL_RENDERER_PRESENTVSYNC);
  if (renderizador == nullptr) return engine::falha(erro_sdl());
  // Handed over at once, so that the error returns below destroy the renderer together with the
  // window.
  criada.janela.adotar_renderizador(renderizador);
  // Drawing coordinates stay those of the unscaled picture with its border; SDL does the scaling
  // to the window. With whole-number scaling on, space left over stays as margin.
  if (SDL_RenderSetLogicalSize(renderizador, saturar_int(w), saturar_int(h)) != 0 ||
      SDL_RenderSetIntegerScale(renderizador, video.escala_inteira ? SDL_TRUE : SDL_FALSE) != 0) {
    return engine::falha(erro_sdl());
  }
  if (com_moldura) {
    criada.estado = video::instalar_moldura(janela, renderizador, *moldura, largura_virtual,
                                            altura_virtual, video.redimensionavel,
                                            video.escala_inteira, {paleta.begin(), paleta.end()});
  }
  int ow = 0, oh = 0;
  // The output size is in pixels and can differ from the window size on a high-density display, so
  // it is asked for rather than computed.
  if (SDL_GetRendererOutputSize(renderizador, &ow, &oh) != 0) return engine::falha(erro_sdl());
  fmt::print("window: {}x{} at scale {} ({}x{} pixels{})\n", largura_virtual, altura_virtual,
             escala, ow, oh,
             criada.estado.moldura ? ", Windows 3.1 frame instead of the system's" : "");
  std::fflush(stdout);
  return criada;
}

engine::Resultado<SDL_Texture*> criar_textura(SDL_Renderer* renderizador, std::uint32_t largura,
                                              std::uint32_t altura) {
  // A static texture is meant for rare updates and is not lockable. The caller owns the raw
  // pointer, which is valid no longer than its renderer.
  SDL_Texture* t = SDL_CreateTexture(renderizador, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STATIC,
                                     saturar_int(largura), saturar_int(altura));
  if (t == nullptr) return engine::falha(erro_sdl());
  return t;
}

engine::Resultado<engine::formats::png::ImagemRgb> ler_janela(SDL_Renderer* renderizador) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderizador, &w, &h) != 0) return engine::falha(erro_sdl());
  engine::formats::png::ImagemRgb imagem{
      static_cast<std::size_t>(w), static_cast<std::size_t>(h), {}};
  // Three bytes per pixel and no padding between rows, matching the pitch of 3 * w given to the
  // read: 640 by 480 takes 921600 bytes.
  imagem.pixels.resize(imagem.largura * imagem.altura * 3);
  // The whole target, whatever logical size SDL is set to.
  const SDL_Rect tudo{0, 0, w, h};
  int ow = 0, oh = 0;
  SDL_RenderGetLogicalSize(renderizador, &ow, &oh);
  // The logical size is switched off and the viewport reset so that the rectangle is counted in
  // output pixels and the margins are included.
  SDL_RenderSetLogicalSize(renderizador, 0, 0);
  SDL_RenderSetViewport(renderizador, nullptr);
  const int r =
      SDL_RenderReadPixels(renderizador, &tudo, SDL_PIXELFORMAT_RGB24, imagem.pixels.data(), 3 * w);
  // The message is copied before the logical size is restored, since a further SDL call may
  // replace it.
  std::string erro = r != 0 ? erro_sdl() : std::string();
  // Restored on failure too, so the next frame is drawn at the usual scale. Both values 0 mean
  // that no logical size was set.
  if (ow != 0 || oh != 0) SDL_RenderSetLogicalSize(renderizador, ow, oh);
  if (r != 0) return engine::falha(std::move(erro));
  return imagem;
}

engine::Resultado<void> capturar_janela(SDL_Renderer* renderizador,
                                        const std::optional<std::filesystem::path>& arquivo) {
  if (!arquivo) return {};
  auto imagem = ler_janela(renderizador);
  if (!imagem) return engine::falha(std::move(imagem.error()));
  auto bytes = engine::formats::png::codificar(*imagem);
  if (!bytes) return engine::falha(std::move(bytes.error()));
  // An empty parent means the working folder, which needs no creating.
  if (const auto pai = arquivo->parent_path(); !pai.empty()) {
    std::error_code ec;
    fs::create_directories(pai, ec);
    if (ec) return engine::falha(fmt::format("{}: {}", arquivo->string(), ec.message()));
  }
  if (auto r = engine::gravar_atomico(*arquivo, *bytes); !r) return r;
  fmt::print("{} ({} \u00d7 {})\n", arquivo->string(), imagem->largura, imagem->altura);
  std::fflush(stdout);
  return {};
}

bool avisar_captura_sem_fim(const std::optional<std::filesystem::path>& capturar,
                            const std::optional<std::uint64_t>& sair_apos_ms) {
  if (!capturar || sair_apos_ms) return false;
  fmt::print(stderr, "warning: --capturar-janela needs --sair-apos-ms\n");
  std::fflush(stderr);
  return true;
}

std::chrono::nanoseconds periodo_do_quadro(int hz) {
  // Whole nanoseconds, rounded down: 60 Hz gives 16666666.
  return std::chrono::nanoseconds(1'000'000'000LL / (hz > 0 ? hz : 60));
}

int taxa_da_tela(SDL_Window* janela) {
  SDL_DisplayMode modo;
  // A display that cannot be read reports 0, the same value SDL uses for an unspecified rate, and
  // the period function turns it into 60 Hz.
  if (SDL_GetWindowDisplayMode(janela, &modo) != 0) return 0;
  return modo.refresh_rate;
}

Marcapasso::Marcapasso(std::chrono::nanoseconds periodo)
    : Marcapasso(
          periodo,
          [] {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
          },
          [](std::chrono::nanoseconds d) { std::this_thread::sleep_for(d); }) {}

// The first deadline needs the clock and the period, so those members must stay declared before
// `prazo_`: members are initialised in declaration order. A period of zero or less is replaced by
// the 60 Hz one.
Marcapasso::Marcapasso(std::chrono::nanoseconds periodo, Relogio relogio, Dormir dormir)
    : periodo_(periodo > std::chrono::nanoseconds::zero() ? periodo : periodo_do_quadro(0)),
      relogio_(std::move(relogio)),
      dormir_(std::move(dormir)),
      prazo_(relogio_() + periodo_) {}

void Marcapasso::esperar_proximo_quadro() {
  const auto agora = relogio_();
  if (agora < prazo_) {
    dormir_(prazo_ - agora);
    // Counted from the old deadline, not from the time of waking, so a sleep that lasts too long
    // does not push later frames back. With a period of 16 and a deadline of 16, a call at 10
    // sleeps 6 and sets 32; a call at 40 then does not sleep and sets 56.
    prazo_ += periodo_;
  } else {
    prazo_ = agora + periodo_;  // overran: a fresh schedule, no burst of turns to catch up
  }
}

}  // namespace programa::main
