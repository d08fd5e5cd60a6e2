/*
 * Runs the launcher's window from SDL start-up to shutdown. `executar` fills the gaps in its
 * environment, opens the window, renderer and texture under a `Sessao`, and then loops: it drains
 * the pending events through `tratar_evento`, presses an automatic Play when due, draws the state
 * into an image and presents it. The loop ends at the first result other than Continuar, or at a
 * failed drawing call. SDL failures come back as text, and `Sessao` releases what had been opened
 * by then.
 */
#include "launcher/janela.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <thread>

#include "janela_principal.hpp"
#include "launcher/desenho.hpp"
#include "launcher/widgets.hpp"

namespace programa::launcher {

namespace {

// The copy matters: SDL reuses its message buffer, and the clean-up that follows an error return
// makes more SDL calls.
std::string erro_sdl() {
  return SDL_GetError();
}

struct Codigo {
  SDL_Keycode codigo;
  TeclaLauncher tecla;
};
// Both Enter keys confirm. Modifiers play no part in the lookup, so Shift with an arrow acts as
// the arrow alone.
constexpr std::array<Codigo, 12> TECLAS{{
    {SDLK_LEFT, TeclaLauncher::Esquerda},
    {SDLK_RIGHT, TeclaLauncher::Direita},
    {SDLK_UP, TeclaLauncher::Acima},
    {SDLK_DOWN, TeclaLauncher::Abaixo},
    {SDLK_HOME, TeclaLauncher::Comeco},
    {SDLK_END, TeclaLauncher::Final},
    {SDLK_BACKSPACE, TeclaLauncher::Retroceder},
    {SDLK_DELETE, TeclaLauncher::Apagar},
    {SDLK_RETURN, TeclaLauncher::Confirmar},
    {SDLK_KP_ENTER, TeclaLauncher::Confirmar},
    {SDLK_ESCAPE, TeclaLauncher::Cancelar},
    {SDLK_TAB, TeclaLauncher::Tabulacao},
}};

// Everything the window opened, released in reverse order on every way out; SDL itself ends
// with its last user.
struct Sessao {
  SDL_Window* janela = nullptr;
  SDL_Renderer* renderizador = nullptr;
  SDL_Texture* textura = nullptr;
  // Set only after the video subsystem has started, so that each quit matches one successful
  // start.
  bool video = false;

  // A copy would destroy the same window, renderer and texture twice.
  Sessao() = default;
  Sessao(const Sessao&) = delete;
  Sessao& operator=(const Sessao&) = delete;
  // The texture belongs to the renderer and the renderer to the window, so they go in that order.
  // Null members are skipped, which lets this run after a start-up that failed halfway.
  ~Sessao() {
    if (janela) SDL_StopTextInput();
    if (textura) SDL_DestroyTexture(textura);
    if (renderizador) SDL_DestroyRenderer(renderizador);
    if (janela) SDL_DestroyWindow(janela);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Shuts SDL down only when no subsystem is still running, so another user of SDL in the
    // process keeps it.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
};

// Afterwards every member can be called without a check except `ao_desenhar`, which may stay
// empty.
void completar(AmbienteLauncher& a) {
  if (!a.proximo_evento) a.proximo_evento = [](SDL_Event& e) { return SDL_PollEvent(&e) != 0; };
  if (!a.relogio) {
    a.relogio = [] {
      return std::chrono::duration_cast<std::chrono::nanoseconds>(
          std::chrono::steady_clock::now().time_since_epoch());
    };
  }
  if (!a.dormir) a.dormir = [](std::chrono::nanoseconds d) { std::this_thread::sleep_for(d); };
  if (!a.area_util) a.area_util = main::area_util_do_sdl;
}

bool com_ctrl(const SDL_Event& e) {
  return (e.key.keysym.mod & (KMOD_LCTRL | KMOD_RCTRL)) != 0;
}

}  // namespace

// The largest whole multiple of 640 x 480 that fits: 1920 x 1080 gives min(3, 2) = 2. An area
// under 640 x 480 divides to 0 and is raised to 1.
std::uint32_t escala_da_tela(const std::optional<SDL_Rect>& area) {
  if (!area) return 1;
  const int s = std::min(area->w / 640, area->h / 480);
  return s > 0 ? static_cast<std::uint32_t>(s) : 1;
}

// Multiplies in 64 bits so that a huge scale cannot overflow before the cap. Scale 2 gives 1280 x
// 960, and so does 3.
std::pair<int, int> tamanho_da_janela(std::uint32_t escala) {
  const auto s = static_cast<std::int64_t>(escala);
  return {static_cast<int>(std::min<std::int64_t>(640 * s, 1280)),
          static_cast<int>(std::min<std::int64_t>(480 * s, 960))};
}

std::optional<TeclaLauncher> tecla_do_codigo(SDL_Keycode codigo) {
  for (const auto& t : TECLAS) {
    if (t.codigo == codigo) return t.tecla;
  }
  return std::nullopt;
}

ResultadoAcao tratar_evento(EstadoLauncher& e, const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_QUIT:
      return ResultadoAcao::sair();
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_CLOSE) return ResultadoAcao::sair();
      break;
    case SDL_KEYDOWN:
      // Editing keys come first and return their own result; Ctrl+C and Ctrl+V are tried only for
      // other keys. Ordinary characters arrive separately as text input events.
      if (const auto t = tecla_do_codigo(ev.key.keysym.sym)) return tecla(e, *t);
      if (ev.key.keysym.sym == SDLK_c && com_ctrl(ev)) {
        SDL_SetClipboardText(texto_para_copiar(e).c_str());
      } else if (ev.key.keysym.sym == SDLK_v && com_ctrl(ev)) {
        if (char* texto = SDL_GetClipboardText()) {
          // Line breaks are turned into spaces before insertion. SDL allocated the clipboard text,
          // so it has to be given back with SDL_free.
          inserir_texto(e, limpar_colagem(texto));
          SDL_free(texto);
        }
      }
      break;
    case SDL_TEXTINPUT:
      inserir_texto(e, ev.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
      return pressionar_mouse(e, ev.button.x, ev.button.y);
    case SDL_MOUSEBUTTONUP:
      return soltar_mouse(e, ev.button.x, ev.button.y);
    case SDL_DROPFILE:
      // The path is only read here; the caller that polled the event frees it.
      if (ev.drop.file) soltar_arquivo(e, ev.drop.file);
      break;
    default:
      break;
  }
  return ResultadoAcao::continuar();
}

engine::Resultado<ResultadoAcao> executar(EstadoLauncher& e,
                                          const std::optional<std::string>& mensagem_inicial,
                                          std::optional<std::uint64_t> jogar_apos_ms,
                                          AmbienteLauncher ambiente) {
  completar(ambiente);
  if (mensagem_inicial) e.status = {*mensagem_inicial, COR_ERRO};
  // Hints come before start-up: the DPI mode is read when video starts and the scale quality when
  // a texture is created. Quality "0" is nearest-pixel sampling, which keeps enlarged pixels
  // sharp.
  SDL_SetHint("SDL_WINDOWS_DPI_AWARENESS", "permonitorv2");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // Declared before the first SDL call that can fail, so each early return below also cleans up.
  Sessao s;
  if (SDL_Init(0) != 0) return engine::falha(erro_sdl());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return engine::falha(erro_sdl());
  s.video = true;

  // The display can be queried only once the video subsystem is running.
  const auto [w, h] = tamanho_da_janela(escala_da_tela(ambiente.area_util()));
  std::string titulo = e.lingua().traduzir("launcher.titulo_janela");
  s.janela = SDL_CreateWindow(titulo.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE);
  if (!s.janela) return engine::falha(erro_sdl());
  s.renderizador = SDL_CreateRenderer(s.janela, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!s.renderizador) return engine::falha(erro_sdl());
  // SDL enlarges the logical screen by whole factors and leaves bars around it. It also converts
  // mouse event positions to logical coordinates, which is what the mouse handlers are given.
  if (SDL_RenderSetLogicalSize(s.renderizador, LARGURA_TELA, ALTURA_TELA) != 0 ||
      SDL_RenderSetIntegerScale(s.renderizador, SDL_TRUE) != 0) {
    return engine::falha(erro_sdl());
  }
  s.textura = SDL_CreateTexture(s.renderizador, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                LARGURA_TELA, ALTURA_TELA);
  if (!s.textura) return engine::falha(erro_sdl());
  SDL_StartTextInput();

  const auto inicio = ambiente.relogio();
  // The renderer's vsync paces the loop where there is one; the pacer keeps a loop without it
  // (a refused automatic Play included) from spinning.
  main::Marcapasso marcapasso(main::periodo_do_quadro(main::taxa_da_tela(s.janela)),
                              ambiente.relogio, ambiente.dormir);
  while (true) {
    SDL_Event ev;
    // Empties the queue before drawing, so several events cost one frame.
    while (ambiente.proximo_evento(ev)) {
      auto r = tratar_evento(e, ev);
      // Freed after handling but before the return below, so a result that ends the loop does not
      // leak the path.
      if (ev.type == SDL_DROPFILE && ev.drop.file) SDL_free(ev.drop.file);
      if (r.tipo != ResultadoAcao::Tipo::Continuar) return r;
    }
    const auto decorrido =
        std::chrono::duration_cast<std::chrono::milliseconds>(ambiente.relogio() - inicio).count();
    // Held at zero in case the supplied clock runs backwards, since a negative value would become
    // a huge unsigned one and trigger Play.
    const auto ms = static_cast<std::uint64_t>(std::max<std::int64_t>(decorrido, 0));
    if (jogar_apos_ms && ms >= *jogar_apos_ms) {
      auto r = executar_acao(e, AcaoLauncher::de(AcaoLauncher::Tipo::Jogar));
      if (r.tipo != ResultadoAcao::Tipo::Continuar) return r;
    }
    // The language can change while the window is open; comparing first avoids setting the same
    // title on each frame.
    if (std::string agora = e.lingua().traduzir("launcher.titulo_janela"); agora != titulo) {
      titulo = std::move(agora);
      SDL_SetWindowTitle(s.janela, titulo.c_str());
    }
    // The flag flips every 500 ms: at 1250 ms, 1250 / 500 = 2 is even and gives true; at 1700 ms,
    // 3 gives false.
    const auto imagem = desenhar(e, (ms / 500) % 2 == 0);
    // A row is 3 bytes per pixel with no padding, matching the RGB24 texture.
    if (SDL_UpdateTexture(s.textura, nullptr, imagem.pixels.data(), 3 * LARGURA_TELA) != 0 ||
        SDL_RenderClear(s.renderizador) != 0 ||
        SDL_RenderCopy(s.renderizador, s.textura, nullptr, nullptr) != 0) {
      return engine::falha(erro_sdl());
    }
    // Called before presenting because the back buffer's content is undefined afterwards.
    if (ambiente.ao_desenhar) ambiente.ao_desenhar(s.janela, s.renderizador);
    SDL_RenderPresent(s.renderizador);
    marcapasso.esperar_proximo_quadro();
  }
}

}  // namespace programa::launcher
