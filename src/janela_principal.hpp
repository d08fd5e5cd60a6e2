#pragma once
// The game window: its creation from the effective video settings (scale, size, flags, renderer,
// the emulated frame), the capture of what it shows, and the frame pacer both loops share.

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "core/apresentacao.hpp"
#include "core/moldura_principal.hpp"
#include "formats/png.hpp"
#include "video/config.hpp"

namespace programa::main {

using engine::core::moldura::ConfigMolduraPrincipal;
using engine::core::video::EstadoVideo;
using engine::core::video::Rgb;

// The primary display's usable area, or none when it cannot be read. Replaceable so that the
// automatic scale can be checked without a real display.
using LerAreaUtil = std::optional<SDL_Rect> (*)();
std::optional<SDL_Rect> area_util_do_sdl();

// The largest whole scale whose window of w by h fits the usable area, at least 1; 1 without one.
std::uint32_t escala_automatica(std::uint64_t w, std::uint64_t h,
                                const std::optional<SDL_Rect>& area_util);

// The window size in window units: `janela` when given, else scale times the picture, no larger
// than the usable area (LADO_SEM_AREA_UTIL a side when it is unknown), at least the picture on
// each axis; clamped to the signed 32-bit range SDL takes.
inline constexpr std::uint64_t LADO_SEM_AREA_UTIL = 4096;
std::pair<int, int> tamanho_da_janela(const ConfigVideo& video, std::uint32_t escala,
                                      std::uint64_t w, std::uint64_t h,
                                      const std::optional<SDL_Rect>& area_util);

// A window with its renderer; holds a reference on SDL's video subsystem.
class Janela {
 public:
  Janela() = default;
  // Takes over the window and renderer and one reference on the video subsystem.
  Janela(SDL_Window* janela, SDL_Renderer* renderizador) noexcept
      : janela_(janela), renderizador_(renderizador) {}
  Janela(Janela&& outra) noexcept;
  Janela& operator=(Janela&& outra) noexcept;
  Janela(const Janela&) = delete;
  Janela& operator=(const Janela&) = delete;
  ~Janela();

  SDL_Window* janela() const { return janela_; }
  SDL_Renderer* renderizador() const { return renderizador_; }
  void adotar_renderizador(SDL_Renderer* renderizador) noexcept { renderizador_ = renderizador; }

 private:
  void liberar() noexcept;
  SDL_Window* janela_ = nullptr;
  SDL_Renderer* renderizador_ = nullptr;
};

struct JanelaCriada {
  Janela janela;
  EstadoVideo estado;
  std::uint32_t escala = 1;
};

// Brings SDL's video up and creates the window for a virtual picture of largura_virtual by
// altura_virtual (the screen plus the title and menu strip). `moldura` only when the emulated
// frame is wanted. Writes "window: ..." on standard output. Any SDL failure is SDL's message.
engine::Resultado<JanelaCriada> criar_janela(std::string_view titulo, std::uint32_t largura_virtual,
                                             std::uint32_t altura_virtual, const ConfigVideo& video,
                                             const std::optional<ConfigMolduraPrincipal>& moldura,
                                             std::span<const Rgb> paleta,
                                             LerAreaUtil ler_area_util = area_util_do_sdl);

// An RGB24 static texture of the picture's size.
engine::Resultado<SDL_Texture*> criar_textura(SDL_Renderer* renderizador, std::uint32_t largura,
                                              std::uint32_t altura);

// What the renderer's target holds, at its output size.
engine::Resultado<engine::formats::png::ImagemRgb> ler_janela(SDL_Renderer* renderizador);

// The capture step, run when --sair-apos-ms has passed, after drawing and before presenting:
// without a file nothing happens; else the target is written as a PNG and "{file} ({w} × {h})"
// goes to standard output.
engine::Resultado<void> capturar_janela(SDL_Renderer* renderizador,
                                        const std::optional<std::filesystem::path>& arquivo);

// "warning: --capturar-janela needs --sair-apos-ms" when a capture is asked for a run that has no
// end time (it would never be taken). Returns whether it warned.
bool avisar_captura_sem_fim(const std::optional<std::filesystem::path>& capturar,
                            const std::optional<std::uint64_t>& sair_apos_ms);

// The frame period for a display refresh rate in Hz; 60 Hz when the rate is unknown (0 or less).
std::chrono::nanoseconds periodo_do_quadro(int hz);
// The refresh rate of the window's display, 0 when unknown.
int taxa_da_tela(SDL_Window* janela);

// Paces a loop to one turn per frame: after each present it sleeps until the next frame's
// deadline; a turn that overran its frame sleeps not at all and starts a new schedule from now
// (no catch-up burst). Never spins.
class Marcapasso {
 public:
  using Relogio = std::function<std::chrono::nanoseconds()>;
  using Dormir = std::function<void(std::chrono::nanoseconds)>;

  // The steady clock and the thread's sleep.
  explicit Marcapasso(std::chrono::nanoseconds periodo);
  Marcapasso(std::chrono::nanoseconds periodo, Relogio relogio, Dormir dormir);

  void esperar_proximo_quadro();
  std::chrono::nanoseconds periodo() const { return periodo_; }

 private:
  std::chrono::nanoseconds periodo_;
  Relogio relogio_;
  Dormir dormir_;
  std::chrono::nanoseconds prazo_;
};

}  // namespace programa::main
