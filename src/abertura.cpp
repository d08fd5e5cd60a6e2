/*
 * Runs the opening screens as one blocking loop around a window, its renderer and a
 * `SequenciaEmCurso`. Each turn drains the event queue, sets the music by the window's focus,
 * passes the elapsed time to the sequence or to the open file dialog, recomposes the texture if
 * something visible changed, and presents it. An event goes down a fixed chain: title bar and
 * system menu, then quit, then the file dialog, then the current screen. The loop ends by
 * returning a `SaidaAbertura` or an error, and destructors release what it opened either way.
 */
#include "abertura.hpp"

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "ajuda_ui/teclas_sdl.hpp"
#include "arquivos.hpp"
#include "core/modos.hpp"
#include "exportar.hpp"
#include "formats/png.hpp"
#include "janela_principal.hpp"
#include "menus_ui/menus_ui.hpp"
#include "som/som.hpp"
#include "video/video.hpp"

namespace programa::main {

namespace {

using engine::Escolha;
using engine::falha;
using engine::Resultado;
using engine::core::moldura::ComandoPrincipal;
namespace telas = engine::core::telas;
namespace modos = engine::core::modos;

constexpr std::string_view TITULO = "Myrkol";

// What the title bar and the system pseudo-menu make of an event.
RespostaBarras das_barras(engine::core::barra_menus::BarraMenus& bar,
                          const engine::core::interface::Interface& interface, const SDL_Event& e,
                          std::uint32_t largura) {
  const auto r = menus_ui::evento_barra_menus(bar, interface.fontes, largura, e);
  RespostaBarras b;
  // No answer and `Devolvido` both leave `tratado` false, which lets the event go on to the dialog
  // or the screen.
  if (!r || std::holds_alternative<menus_ui::Devolvido>(*r)) return b;
  b.tratado = true;
  if (const auto* t = std::get_if<menus_ui::Tratado>(&*r)) b.redesenhar = t->redesenhar;
  if (const auto* a = std::get_if<menus_ui::AcaoPrincipal>(&*r)) b.comando = a->comando;
  return b;
}

// Holds one reference on SDL's event subsystem. SDL counts initialisations, so a successful start
// needs exactly one quit; copying is deleted because a copy would quit a second time.
struct SubsistemaEventos {
  bool iniciado = false;
  SubsistemaEventos() : iniciado(SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {}
  ~SubsistemaEventos() {
    if (iniciado) SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  SubsistemaEventos(const SubsistemaEventos&) = delete;
  SubsistemaEventos& operator=(const SubsistemaEventos&) = delete;
};

struct DestruirTextura {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using Textura = std::unique_ptr<SDL_Texture, DestruirTextura>;

// Copies the text at once, since SDL keeps it in a buffer of its own that a later SDL error
// overwrites.
std::string erro_sdl() {
  return SDL_GetError();
}

// Fills only the empty members, so a caller can replace one and keep the defaults of the others.
// `barras` is left out because its default needs the menu bar, which `telas_de_abertura` loads
// afterwards.
void completar(AmbienteAbertura& a) {
  if (!a.proximo_evento) a.proximo_evento = [](SDL_Event& e) { return SDL_PollEvent(&e) != 0; };
  if (!a.relogio) {
    a.relogio = [] { return std::chrono::steady_clock::now().time_since_epoch(); };
  }
  if (!a.dormir) a.dormir = [](std::chrono::nanoseconds d) { std::this_thread::sleep_for(d); };
}

}  // namespace

// Setup failures return before the loop starts. The order of the locals matters: `textura` is
// declared after `criada`, so it is destroyed before the renderer that made it.
Resultado<SaidaAbertura> telas_de_abertura(const telas::Sequencia& sequencia,
                                           const engine::recursos::Recursos& recursos,
                                           const engine::core::interface::Interface& interface,
                                           const engine::core::paleta::TabelaRgb& paleta,
                                           const Opcoes& opcoes, AmbienteAbertura ambiente) {
  completar(ambiente);
  avisar_captura_sem_fim(opcoes.capturar_janela, opcoes.sair_apos_ms);
  // The first screen sets the window's size; an empty sequence falls back to 640 by 480.
  const std::uint32_t largura = sequencia.telas.empty() ? 640 : sequencia.telas[0].largura;
  const std::uint32_t altura = sequencia.telas.empty() ? 480 : sequencia.telas[0].altura;

  auto bar = menus_ui::carregar_barra_menus(recursos);
  if (!bar) return falha(std::move(bar.error()));
  std::optional<engine::core::moldura::ConfigMolduraPrincipal> moldura;
  if (opcoes.video.moldura_windows31) {
    auto m = engine::core::moldura::ConfigMolduraPrincipal::carregar(recursos);
    if (!m) return falha(std::move(m.error()));
    moldura = std::move(*m);
    bar->montar_menu_sistema(*moldura);
  }
  // Rows taken by the bars above the picture. With 480 picture rows and a `faixa` of 40, the
  // window is asked for with 520 rows, and events are later shifted by the same 40.
  const auto faixa = static_cast<std::uint32_t>(bar->altura_bloco());
  if (!ambiente.barras) {
    ambiente.barras = [&bar, &interface](const SDL_Event& e, std::uint32_t w) {
      return das_barras(*bar, interface, e, w);
    };
  }
  auto criada = criar_janela(TITULO, largura, altura + faixa, opcoes.video, moldura, paleta);
  if (!criada) return falha(std::move(criada.error()));
  SDL_Window* janela = criada->janela.janela();
  SDL_Renderer* r = criada->janela.renderizador();
  auto& estado = criada->estado;

  const SubsistemaEventos eventos;
  // A constructor cannot return a `Resultado`, so the outcome is read from the flag here.
  if (!eventos.iniciado) return falha(erro_sdl());
  auto config = modos::ConfigModos::carregar(recursos);
  if (!config) return falha(std::move(config.error()));
  auto escolha = modos::JanelaModos::montar(std::move(*config), recursos, interface);
  if (!escolha) return falha(std::move(escolha.error()));
  // The opening song is asked for as soon as the device is open; the window's first activation
  // does not hold it back.
  som::Som som = som::abrir_audio(recursos, opcoes.som, ambiente.relogio);
  if (som.config() && som.config()->musica_abertura) {
    const som::PedidoSom pedido{som::PedidoSom::TOCAR_MUSICA, *som.config()->musica_abertura};
    som.aplicar_pedidos({&pedido, 1});
  }

  telas::SequenciaEmCurso seq{sequencia};
  const auto inicio = ambiente.relogio();
  auto anterior = inicio;
  Marcapasso marcapasso(periodo_do_quadro(taxa_da_tela(janela)), ambiente.relogio, ambiente.dormir);
  Textura textura;
  std::string nome_mostrado;
  bool ativo_mostrado = false;
  std::optional<bool> maximizavel_antes;

  // Needs both the drawn frame and a border wider than zero. It reads `estado` on every call, so
  // the answer can change while the loop runs.
  const auto maximizavel = [&] { return estado.moldura && estado.geometria.borda > 0; };
  // Load Game opens the file dialog over the screen; it takes every event while open.
  std::optional<engine::core::dialogos::DialogoArquivo> dialogo;
  engine::core::dialogos::Ponto ponteiro;
  // A chosen game type ends the loop; `carregar` opens the file dialog instead.
  const auto escolher = [&](Escolha e) -> Resultado<std::optional<SaidaAbertura>> {
    // A filled optional tells the caller to leave the loop with that choice; an empty one means
    // that the dialog is now open and the loop goes on. A dialog that fails to open ends the
    // opening with its error.
    if (e != Escolha::carregar) return SaidaAbertura{e};
    auto aberto = arquivos::abrir_dialogo_carregar(recursos);
    if (!aberto) return falha(std::move(aberto.error()));
    dialogo = std::move(*aberto);
    return std::nullopt;
  };

  while (!seq.terminada()) {
    // Taken once per turn: events drained together are judged by the screen that stood when the
    // turn began, even if one of them moves the sequence on.
    const bool tela_de_escolha = seq.tela_atual()->nome == escolha->config.tela;
    bool redesenhar = false;
    SDL_Event bruto;
    while (ambiente.proximo_evento(bruto)) {
      SDL_Event ev = video::coordenadas_do_evento(estado, bruto);
      const RespostaBarras barras = ambiente.barras(ev, largura);
      // An event the bars used stops here, so a click on the system menu never also triggers the
      // screen or the dialog below it.
      if (barras.tratado) {
        if (barras.redesenhar) redesenhar = true;
        if (!barras.comando) continue;
        fmt::print(stdout, "system menu: {}\n",
                   engine::core::moldura::nome_exibicao(*barras.comando));
        std::fflush(stdout);
        redesenhar = true;
        const bool maximizada = (SDL_GetWindowFlags(janela) & SDL_WINDOW_MAXIMIZED) != 0;
        switch (*barras.comando) {
          // Restore on a window that is not maximized falls through and acts as Maximize.
          case ComandoPrincipal::restaurar:
            if (maximizada) {
              SDL_RestoreWindow(janela);
              break;
            }
            [[fallthrough]];
          case ComandoPrincipal::maximizar:
            if (maximizavel()) SDL_MaximizeWindow(janela);
            break;
          case ComandoPrincipal::minimizar:
            SDL_MinimizeWindow(janela);
            break;
          case ComandoPrincipal::fechar:
            return SaidaAbertura{AberturaTerminada{}};
          case ComandoPrincipal::mover:
          case ComandoPrincipal::tamanho:
          case ComandoPrincipal::alternar:
            break;
        }
        continue;
      }
      ev = menus_ui::transladar_evento(ev, static_cast<std::int32_t>(faixa));
      const bool botao = ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP;
      // After the shift, y = 0 is the first picture row. With a `faixa` of 40, a click at y = 30
      // becomes -10 and belongs to the bars, so it must not close a screen.
      if (botao && ev.button.y < 0) continue;
      if (ev.type == SDL_QUIT) return SaidaAbertura{AberturaTerminada{}};
      if (ev.type == SDL_MOUSEMOTION) {
        ponteiro = {static_cast<std::int16_t>(ev.motion.x), static_cast<std::int16_t>(ev.motion.y)};
      }
      // Stands before the key handling, so Escape goes to the dialog instead of ending the
      // opening. Only the bars and SDL_QUIT come ahead of it.
      if (dialogo) {
        redesenhar = true;
        const auto resposta = arquivos::evento_dialogo(*dialogo, ev, interface, ponteiro);
        using T = engine::core::dialogos::RespostaArquivo::Tipo;
        if (resposta.tipo == T::Escolhido) return SaidaAbertura{resposta.caminho};
        // The screen's own picture is not altered by the dialog, so dropping the dialog and
        // redrawing brings the chooser back.
        if (resposta.tipo == T::Cancelar) dialogo.reset();
        continue;
      }
      if (ev.type == SDL_KEYDOWN) {
        const SDL_Keycode codigo = ev.key.keysym.sym;
        // Tested first, so a key without a keycode is a trigger on the chooser's screen too, while
        // known keys there only pick a game type or leave.
        if (codigo == SDLK_UNKNOWN) {
          seq.gatilho(telas::ENTRADA_OUTRA_TECLA);
        } else if (codigo == SDLK_ESCAPE) {
          return SaidaAbertura{AberturaTerminada{}};
        } else if (tela_de_escolha) {
          const auto tecla = ajuda_ui::tecla_do_evento(codigo, ev.key.keysym.mod);
          if (const auto e = escolha->config.escolha_da_tecla(tecla)) {
            auto feita = escolher(*e);
            if (!feita) return falha(std::move(feita.error()));
            if (*feita) return std::move(**feita);
            redesenhar = true;
          }
        } else {
          // The sequence tells just two kinds of key apart here: space, and whatever else has
          // reached this branch.
          seq.gatilho(codigo == SDLK_SPACE ? telas::ENTRADA_ESPACO : telas::ENTRADA_OUTRA_TECLA);
        }
      } else if (ev.type == SDL_MOUSEBUTTONDOWN) {
        if (tela_de_escolha) {
          if (const auto e = escolha->escolha_no_ponto(ev.button.x, ev.button.y)) {
            auto feita = escolher(*e);
            if (!feita) return falha(std::move(feita.error()));
            if (*feita) return std::move(**feita);
            redesenhar = true;
          }
        } else {
          seq.gatilho(telas::ENTRADA_CLIQUE);
        }
      }
    }

    // A minimized window counts as unfocused even if the input focus flag is still set. The result
    // steers both the music and the look of the title.
    const auto bandeiras = SDL_GetWindowFlags(janela);
    const bool focada =
        (bandeiras & SDL_WINDOW_INPUT_FOCUS) != 0 && (bandeiras & SDL_WINDOW_MINIMIZED) == 0;

    som.aplicar_pedidos(som.musica_ligada(focada, som.agora_ms()));

    // Whole milliseconds only; the fraction stays for the next turn.
    const auto agora = ambiente.relogio();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(agora - anterior);
    // Advances by the counted milliseconds, not to `agora`. Turns of 16.7 ms count as 16, 17 and
    // 17, so 50 of 50.1 ms are passed on, where a reset to `agora` would pass only 48.
    anterior += ms;
    // The screens stand while the dialog is open.
    if (dialogo) {
      // The time goes to the dialog's repeat instead of the sequence, so a screen cannot run out
      // beneath it.
      if (dialogo->repetir(static_cast<std::uint64_t>(ms.count()))) redesenhar = true;
    } else {
      seq.passar_tempo(ms);
    }
    // The triggers or the time may just have ended the sequence; `tela_atual()` is dereferenced
    // below and needs a current screen.
    if (seq.terminada()) break;

    video::atualizar_geometria(estado, janela, r);
    // The optional starts empty and differs from either answer, so the first turn always tells the
    // bar whether Maximize applies.
    if (maximizavel_antes != maximizavel()) {
      maximizavel_antes = maximizavel();
      bar->seguir_maximizar(maximizavel());
      redesenhar = true;
    }
    const telas::Tela& tela = *seq.tela_atual();
    // Composing a screen is done only on a change: a requested redraw, no texture yet, another
    // screen name, or a switch of focus, which alters the title.
    if (redesenhar || !textura || tela.nome != nome_mostrado || focada != ativo_mostrado) {
      const auto composta = [&]() -> Resultado<engine::formats::png::ImagemRgb> {
        if (!dialogo) return tela_em_rgb(tela, recursos, interface, paleta);
        // The dialog stands in for the chooser: the screen under it is drawn without that window.
        telas::Tela sob = tela;
        // Works on a copy, because `tela` refers to the sequence's own screen and must keep its
        // chooser window for when the dialog closes.
        std::erase_if(sob.janelas,
                      [&](const telas::JanelaNaTela& j) { return j.id == escolha->config.janela; });
        auto desenhada = telas::desenhar_tela(sob, recursos, interface);
        if (!desenhada) return falha(std::move(desenhada.error()));
        // The dialog is painted into the frame before the palette turns it into RGB, so it shares
        // the screen's colours.
        arquivos::desenhar_dialogo(*dialogo, desenhada->quadro, interface);
        return engine::formats::png::rgb_do_quadro(desenhada->quadro, paleta);
      };
      auto imagem = composta();
      if (!imagem) return falha(std::move(imagem.error()));
      const auto w = static_cast<std::uint32_t>(imagem->largura);
      const auto h = static_cast<std::uint32_t>(imagem->altura) + faixa;
      // The title is drawn inactive while the file dialog is open.
      const engine::Bytes pixels = menus_ui::renderizar_barra(
          *bar, interface.fontes, paleta, menus_ui::marcas_titulo(*bar, focada && !dialogo), {},
          imagem->pixels, w, static_cast<std::uint32_t>(imagem->altura));
      auto nova = criar_textura(r, w, h);
      if (!nova) return falha(std::move(nova.error()));
      // Takes ownership at once: if the upload or the logical size fails, the return frees the new
      // texture. The old one is replaced only after both have succeeded.
      Textura guardada(*nova);
      // The pitch is three bytes per pixel without row padding, so 1920 bytes for a width of 640.
      if (SDL_UpdateTexture(guardada.get(), nullptr, pixels.data(), static_cast<int>(3 * w)) != 0) {
        return falha(erro_sdl());
      }
      // Without the drawn frame, SDL scales the picture, bars included, to the window.
      if (!estado.moldura &&
          SDL_RenderSetLogicalSize(r, static_cast<int>(w), static_cast<int>(h)) != 0) {
        return falha(erro_sdl());
      }
      textura = std::move(guardada);
      nome_mostrado = tela.nome;
      ativo_mostrado = focada;
    }

    if (SDL_RenderClear(r) != 0) return falha(erro_sdl());
    if (textura) {
      if (auto a = video::apresentar(estado, r, textura.get()); !a)
        return falha(std::move(a.error()));
    }
    // Checked between drawing and presenting, because SDL leaves the back buffer's contents
    // undefined after a present and the capture reads from the renderer. A limit of 0 still draws
    // one frame before leaving.
    if (opcoes.sair_apos_ms &&
        std::chrono::duration_cast<std::chrono::milliseconds>(ambiente.relogio() - inicio)
                .count() >= static_cast<std::int64_t>(*opcoes.sair_apos_ms)) {
      if (auto c = capturar_janela(r, opcoes.capturar_janela); !c) {
        return falha(std::move(c.error()));
      }
      return SaidaAbertura{AberturaTerminada{}};
    }
    SDL_RenderPresent(r);
    marcapasso.esperar_proximo_quadro();
  }
  return SaidaAbertura{AberturaTerminada{}};
}

Resultado<SaidaAbertura> telas_de_abertura_do_inicio(
    const Opcoes& opcoes, const engine::recursos::Recursos& recursos,
    const engine::core::paleta::TabelaRgb& paleta) {
  // Must come before the dereference in the next call.
  if (!opcoes.resolucao_validada) return falha("telas_de_abertura: no checked resolution");
  auto inicio = carregar_telas_do_inicio(*opcoes.resolucao_validada, recursos);
  if (!inicio) return falha(std::move(inicio.error()));
  // `inicio` owns the sequence and the interface, and stays alive for the whole blocking call that
  // refers to them.
  return telas_de_abertura(inicio->sequencia, recursos, inicio->interface, paleta, opcoes);
}

}  // namespace programa::main
