/*
 * Sets up the window, the frame texture, the cursors and the sound, then repeats one turn until a
 * route asks to quit, the time limit passes or a step fails. The set-up objects are locals of
 * laco_principal, shared with the turn's helpers through one ContextoLaco, so routing, cursor
 * choice and game steps see the same session and EstadoLaco. Code that changes the picture raises
 * estado.redesenhar, and the loop composes once, late in the turn. Events are routed first, so
 * their effects reach the game steps and the picture of the same turn.
 */
#include "ajuda_ui/laco.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "ajuda_ui/modo_ajuda.hpp"
#include "ajuda_ui/rotas.hpp"
#include "idiomas/idiomas.hpp"
#include "janela_principal.hpp"
#include "sessao/barra.hpp"
#include "sessao/cliques.hpp"
#include "sessao/comandos.hpp"
#include "sessao/dialogos.hpp"
#include "sessao/mods.hpp"
#include "sessao/pedidos.hpp"
#include "som/som.hpp"
#include "util.hpp"
#include "video/video.hpp"

namespace programa::ajuda_ui {

namespace {

using engine::falha;
using engine::Resultado;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;
namespace pt = engine::core::partida;
namespace av = engine::core::avisos;

// How long a minimized or hidden window waits for its events in one turn.
constexpr milliseconds ESPERA_MINIMIZADA{100};

// Copies the text at once: SDL_GetError points at a buffer that a later SDL error overwrites, and
// destructors still call SDL while the error travels out of the loop.
std::string erro_sdl() {
  return SDL_GetError();
}

// Whole milliseconds, rounded down: 16,900,000 ns gives 16. Zero or negative spans give 0, because
// the cast to unsigned would turn a negative one into a huge time step.
std::uint64_t em_ms(nanoseconds d) {
  return d.count() <= 0 ? 0 : static_cast<std::uint64_t>(d.count() / 1'000'000);
}

// Fills just the empty members, so a caller can replace the clock, say, and keep SDL for the rest.
// fim_do_turno gets no default; the loop tests it before calling.
void completar(AmbienteLaco& a) {
  if (!a.proximo_evento) a.proximo_evento = [](SDL_Event& e) { return SDL_PollEvent(&e) != 0; };
  if (!a.esperar_evento) {
    a.esperar_evento = [](SDL_Event& e, milliseconds d) {
      return SDL_WaitEventTimeout(&e, static_cast<int>(d.count())) != 0;
    };
  }
  if (!a.relogio) {
    a.relogio = [] {
      return std::chrono::duration_cast<nanoseconds>(
          std::chrono::steady_clock::now().time_since_epoch());
    };
  }
  if (!a.dormir) a.dormir = [](nanoseconds d) { std::this_thread::sleep_for(d); };
  if (!a.apresentar) a.apresentar = [](SDL_Renderer* r) { SDL_RenderPresent(r); };
  if (!a.tecla_abaixo) {
    a.tecla_abaixo = [](SDL_Scancode c) {
      int n = 0;
      const Uint8* estado = SDL_GetKeyboardState(&n);
      // SDL writes the length of its key table to n, so a scancode outside the table reads as not
      // pressed instead of reading past the end.
      return c >= 0 && c < n && estado[c] != 0;
    };
  }
  if (!a.botoes_mouse) a.botoes_mouse = [] { return SDL_GetMouseState(nullptr, nullptr); };
  if (!a.bandeiras_janela) a.bandeiras_janela = [](SDL_Window* j) { return SDL_GetWindowFlags(j); };
}

// Holds SDL's event subsystem for the life of the loop. SDL counts the starts of a subsystem, so
// the destructor quits only after a start that worked, and copying is forbidden to keep one quit
// per start.
struct SubsistemaEventos {
  bool iniciado = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
  SubsistemaEventos() = default;
  ~SubsistemaEventos() {
    if (iniciado) SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  SubsistemaEventos(const SubsistemaEventos&) = delete;
  SubsistemaEventos& operator=(const SubsistemaEventos&) = delete;
};

struct DestruirTextura {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

struct LiberarCursor {
  void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
};
using CursorSdl = std::unique_ptr<SDL_Cursor, LiberarCursor>;

// The SDL cursors the loop switches between: the game's, the system arrow and a blank one (shown
// while the loop paints the cursor into the frame). A cursor that could not be made is absent.
struct CursoresSdl {
  std::map<std::string, CursorSdl> jogo;
  CursorSdl seta;
  CursorSdl em_branco;
};

// Set-up step 5: every cursor of the session's map that SDL takes ("cursor {}: {}" for one it
// refuses), the arrow, the inverting cursors kept for painting, the blank cursor.
CursoresSdl criar_cursores(const Sessao& s, EstadoLaco& e) {
  CursoresSdl c;
  for (const auto& [nome, cursor] : s.ajuda.cursores) {
    auto criado = criar_cursor(cursor);
    // A refused cursor is left out of c.jogo and the others still load; escolher_cursor shows the
    // arrow when that name is wanted.
    if (!criado) {
      fmt::print(stderr, "cursor {}: {}\n", nome, criado.error());
      std::fflush(stderr);
      continue;
    }
    c.jogo[nome] = CursorSdl(*criado);
  }
  c.seta = CursorSdl(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW));
  // The SDL version made above cannot invert the screen: pixels_do_cursor turns inverting pixels
  // black. The masks are therefore kept for pintar_cursor to apply to the composed frame.
  for (const auto& [nome, cursor] : s.ajuda.cursores)
    if (cursor_inversor(cursor)) e.cursores_desenhados[nome] = cursor;
  engine::formats::ne::CursorNe branco;
  branco.largura = 32;
  branco.altura = 32;
  // AND 1 with XOR 0 is a transparent pixel, so filling both masks this way gives a cursor that
  // shows nothing.
  branco.mascara_and.assign(32 * 32, 1);
  branco.mascara_xor.assign(32 * 32, 0);
  if (auto b = criar_cursor(branco)) c.em_branco = CursorSdl(*b);
  return c;
}

// Turn step 3: the wanted cursor set when it changed.
void escolher_cursor(ContextoLaco& l, const CursoresSdl& c) {
  auto& e = l.estado;
  std::optional<std::string> quer = cursor_desejado(l.sessao, e.ponteiro);
  // A name without an SDL cursor becomes the arrow here, before the comparison, so c.jogo.at below
  // cannot fail and the arrow is not set again on later turns.
  if (quer && !c.jogo.contains(*quer)) quer.reset();
  if (quer == e.cursor_atual) return;
  SDL_Cursor* alvo = nullptr;
  const bool pintado = quer && e.cursores_desenhados.contains(*quer);
  if (pintado) {
    alvo = c.em_branco.get();
  } else if (quer) {
    alvo = c.jogo.at(*quer).get();
  } else {
    alvo = c.seta.get();
  }
  // cursor_atual stays unchanged when the cursor could not be made, so the old one remains on
  // screen and the next turn tries again.
  if (alvo == nullptr) return;
  SDL_SetCursor(alvo);
  // The SDL cursor is now blank, so the frame must be composed again for the painted one to
  // appear.
  if (pintado) e.redesenhar = true;
  e.cursor_atual = std::move(quer);
}

void linha(const std::string& texto) {
  fmt::print(stdout, "{}\n", texto);
  std::fflush(stdout);
}

// Turn step 4: the window is active when it has the focus and is not minimized.
void atividade(ContextoLaco& l) {
  const std::uint32_t f = l.ambiente.bandeiras_janela(l.janela);
  const bool ativa = (f & SDL_WINDOW_INPUT_FOCUS) != 0 && (f & SDL_WINDOW_MINIMIZED) == 0;
  // estado.ativa starts empty, which differs from both true and false, so the first turn always
  // reports the state and sets up the music.
  if (l.estado.ativa == ativa) return;
  l.estado.ativa = ativa;
  linha(fmt::format("window {}", ativa ? "active" : "inactive: sound off"));
  l.sessao.partida.sessao.foco = ativa;
  l.som.aplicar_pedidos(l.som.musica_ligada(ativa, l.som.agora_ms()));
  l.estado.redesenhar = true;
}

// Turn step 11: the game's clock stands while something of these is up.
bool simulacao_parada(const Sessao& s, const EstadoLaco& e) {
  // While one of these holds, passos_do_jogo skips p.avancar alone; dialog repeats, map scrolling,
  // requests and sound still run in that turn.
  return s.quintal.escolha_aberta || s.quintal.ferramentas_aberto ||
         s.dialogo != sessao::SEM_DIALOGO || s.marca_exame || s.quintal.popup_castas_mostrado ||
         sessao::barra_ativa(s) ||
         e.repeticao.botao != engine::core::controles::RepeticaoBotao::NENHUM;
}

// Turn steps 6 to 17: the timers, the game, its requests and the redraw request.
void passos_do_jogo(ContextoLaco& l, nanoseconds agora, std::uint64_t delta) {
  auto& s = l.sessao;
  auto& e = l.estado;
  auto& p = s.partida;
  if (s.clique_segurado) {
    // The wait is set in ticks and compared in milliseconds: with 50 ms per tick and a wait of 4
    // ticks, the press counts as held from 200 ms on.
    const std::uint64_t espera =
        p.avisos.config.ms_por_tickcount * p.config.espera_clique_simples_tickcount;
    if (em_ms(agora - s.clique_segurado->instante) >= espera) {
      // The button and Shift are read now, not as they were at the press, so a button released
      // meanwhile or a Shift held down passes false.
      const bool esquerdo = (l.ambiente.botoes_mouse() & SDL_BUTTON_LMASK) != 0;
      const bool shift = l.ambiente.tecla_abaixo(SDL_SCANCODE_LSHIFT) ||
                         l.ambiente.tecla_abaixo(SDL_SCANCODE_RSHIFT);
      sessao::botao_segurado(s, esquerdo && !shift);
      e.redesenhar = true;
    }
  }
  if (e.tecla_repetida) {
    const auto [codigo, com_ctrl] = *e.tecla_repetida;
    const bool ctrl =
        l.ambiente.tecla_abaixo(SDL_SCANCODE_LCTRL) || l.ambiente.tecla_abaixo(SDL_SCANCODE_RCTRL);
    // The repeat ends when the key goes up, or when Ctrl goes up if the scroll began with it.
    // Clearing e.repeticao before it advances below stops further scrolling this turn, and
    // simulacao_parada no longer holds the clock for it.
    if (!l.ambiente.tecla_abaixo(codigo) || (com_ctrl && !ctrl)) {
      e.repeticao = {};
      e.tecla_repetida.reset();
    }
  }
  if (sessao::dialogo_repetir(s, delta)) e.redesenhar = true;
  const auto repeticoes = e.repeticao.avancar(delta, s.navegacao.repeticao);
  if (repeticoes.botao != engine::core::controles::RepeticaoBotao::NENHUM) {
    // One long turn can owe several repeats, so the map scrolls once for each of them.
    for (std::uint32_t i = 0; i < repeticoes.quantidade; ++i)
      p.rolar_mapa(static_cast<engine::navegacao::Acao>(repeticoes.botao));
  }
  sessao::publicar_janelas(s, e.minimizada);
  if (!simulacao_parada(s, e)) p.avancar(delta);
  if (sessao::manter_quintal(s)) e.redesenhar = true;
  if (sessao::caixas_da_barra(s)) e.redesenhar = true;

  // Taken after p.avancar, so what the game asked for in this step reaches the victory check and
  // the sound in the same turn.
  const auto pedidos = sessao::drenar_pedidos(s);
  const bool vitoria = std::ranges::any_of(pedidos, [](const engine::rules::estado::Evento& ev) {
    return ev.de_tipo(engine::rules::estado::TipoEvento::animacao_vitoria);
  });
  if (vitoria) {
    sessao::aplicar_modo(s, engine::AcaoQuintal::ModoQuintal, true);
    s.quintal.ativacao = false;
    e.redesenhar = true;
  }
  l.som.tocar_pedidos_da_partida(pedidos, p.estado.OptionStates);

  const auto* aviso = p.avisos.atual();
  const auto* animacao = aviso ? aviso->como<av::Aviso::Animacao>() : nullptr;
  const bool vitoria_visivel = animacao != nullptr && animacao->animacao == 2;
  // Acts on the change from shown to gone, so quintal.ativa is cleared once as the animation's
  // notice leaves, not on each turn without one.
  if (e.vitoria_visivel && !vitoria_visivel) {
    s.quintal.ativa = false;
    e.redesenhar = true;
  }
  e.vitoria_visivel = vitoria_visivel;

  // Reads and clears the game's own redraw flag in one go; left set, it would force a new picture
  // every turn.
  if (std::exchange(p.tela.redesenhar, false)) e.redesenhar = true;
  // The strip's text depends on the tick count, so it can change without any event; comparing it
  // with the last one limits the redraw to real changes.
  const auto faixa = p.avisos.texto_faixa(p.contagem_ticks().first);
  if (faixa != e.faixa_anterior) {
    e.redesenhar = true;
    e.faixa_anterior = faixa;
  }
}

}  // namespace

// Compares the masks up to the shorter one's length, so an empty mask gives false.
bool cursor_inversor(const engine::formats::ne::CursorNe& c) {
  const std::size_t n = std::min(c.mascara_and.size(), c.mascara_xor.size());
  for (std::size_t i = 0; i < n; ++i)
    if (c.mascara_and[i] != 0 && c.mascara_xor[i] != 0) return true;
  return false;
}

void pintar_cursor(engine::Bytes& rgb, std::uint32_t largura, std::uint32_t altura,
                   const engine::formats::ne::CursorNe& c, Ponteiro p) {
  // Bounding the count by both masks keeps the indexing valid. A width of 0 makes it 0, so the
  // division and remainder by c.largura never run.
  const std::size_t n =
      std::min({c.largura * c.altura, c.mascara_and.size(), c.mascara_xor.size()});
  for (std::size_t i = 0; i < n; ++i) {
    // Worked in 64 bits, so subtracting the hot spot cannot overflow and may go negative. With the
    // pointer at (10, 10), hot spot (3, 4) and width 32, pixel 33 is column 1, row 1 and lands on
    // (8, 7).
    const std::int64_t x =
        std::int64_t{p.x} - c.ponto_quente_x + static_cast<std::int64_t>(i % c.largura);
    const std::int64_t y =
        std::int64_t{p.y} - c.ponto_quente_y + static_cast<std::int64_t>(i / c.largura);
    if (x < 0 || y < 0 || x >= largura || y >= altura) continue;
    const std::size_t o = (static_cast<std::size_t>(y) * largura + static_cast<std::size_t>(x)) * 3;
    // The picture may hold fewer bytes than its stated size needs; such pixels are skipped.
    if (o + 3 > rgb.size()) continue;
    std::uint8_t* px = &rgb[o];
    const bool e = c.mascara_and[i] != 0;
    const bool x_ = c.mascara_xor[i] != 0;
    if (!e) {
      px[0] = px[1] = px[2] = x_ ? 255 : 0;
    } else if (x_) {
      // Light and dark grey swap as the 16-colour palette's inversion does.
      if (px[0] == px[1] && px[1] == px[2] && (px[0] == 192 || px[0] == 128)) {
        // Plain inversion would give 63 for 192 and 127 for 128, and mid grey would hardly change.
        px[0] = px[1] = px[2] = px[0] == 192 ? 128 : 192;
      } else {
        for (int k = 0; k < 3; ++k) px[k] = static_cast<std::uint8_t>(255 - px[k]);
      }
    }
  }
}

std::optional<std::string> cursor_desejado(const Sessao& s, Ponteiro ponteiro) {
  const bool sobre_ajuda = ponto_na_ajuda(s, ponteiro.x, ponteiro.y);
  // The help and the overlays are tested before the pick mode, so the arrow shows over them even
  // while that mode is on.
  if (sobre_ajuda || s.dialogo != sessao::SEM_DIALOGO || !s.partida.avisos.fila.empty() ||
      sessao::caixa_da_barra_mostrada(s) || sessao::barra_ativa(s) || s.quintal.escolha_aberta ||
      s.mini_mapa.aberto || sessao::menu_mod_aberto(s))
    return std::nullopt;
  const auto& cursores = s.ajuda.config.cursores;
  if (s.ajuda.modo) return cursores.ajuda;
  if (s.partida.estado.CurGameType != 3) return std::nullopt;
  const auto& g = s.janelas.gerenciador;
  // The last window in the list is the front one. It must be window 0, and the next test also
  // requires it to be the one under the pointer.
  if (g.janelas.empty() || g.janelas.back().id != 0) return std::nullopt;
  if (g.janela_no_ponto(ponteiro.x, ponteiro.y) != std::optional<std::int16_t>{0})
    return std::nullopt;
  const auto z =
      engine::core::gerenciador::Gerenciador::zona(g.janelas.back(), ponteiro.x, ponteiro.y);
  if (!z || z->tipo != engine::core::gerenciador::Zona::Tipo::cliente) return std::nullopt;
  const std::int16_t ferramenta = s.partida.estado.CurExpTool;
  // The tool number comes from the game state and may be negative or past the configured list;
  // both give the arrow.
  if (ferramenta < 0 || static_cast<std::size_t>(ferramenta) >= cursores.ferramentas.size())
    return std::nullopt;
  return cursores.ferramentas[static_cast<std::size_t>(ferramenta)];
}

Resultado<Sessao> novo_jogo_do_tipo(Sessao& s, std::uint8_t tipo, const Opcoes& opcoes) {
  static constexpr std::array<std::string_view, 4> NOMES{"Tutorial", "Rapido", "Completo",
                                                         "Experimental"};
  // The mask keeps the index inside the four names, whatever the caller passes: 5 would print the
  // name of 1.
  linha(fmt::format("new game {} with R = {:#010x}", NOMES[tipo & 3],
                    s.partida.estado.semente_rrand));
  sessao::InicioSessao inicio;
  inicio.tipo = sessao::TipoInicio::NovoMantendo;
  inicio.tipo_jogo = tipo;
  inicio.existente = &s.partida.estado;
  auto nova = sessao::nova(s.hub(), opcoes.dados, inicio, s.paleta, opcoes.resolucao_validada);
  // A failed generation returns here, before anything is carried over, and the caller still has
  // the running session.
  if (!nova) return falha(std::move(nova.error()));
  nova->moldura_principal = s.moldura_principal;
  sessao::herdar_janelas(*nova, s);
  // The carried layout would undo the tutorial's maximized edit window: it is maximized again.
  if (tipo == 0) sessao::maximizar_na_amarela(*nova);
  sessao::herdar_opcoes(nova->partida, s.partida, false);
  return nova;
}

Resultado<void> laco_principal(Sessao& sessao, const std::string& titulo_base, const Opcoes& opcoes,
                               bool primeira_musica, AmbienteLaco ambiente) {
  completar(ambiente);
  const auto& recursos = sessao.hub();
  // Loaded before the window is made, because the frame is handed to criar_janela. A session that
  // already has one keeps it.
  if (!sessao.moldura_principal && opcoes.video.moldura_windows31) {
    auto m = engine::core::moldura::ConfigMolduraPrincipal::carregar(recursos);
    if (!m) return falha(std::move(m.error()));
    sessao.barra.montar_menu_sistema(*m);
    sessao.moldura_principal = std::move(*m);
  }
  const auto largura = static_cast<std::uint32_t>(sessao.tela_jogo.configuracao.largura);
  const auto altura_tela = static_cast<std::uint32_t>(sessao.tela_jogo.configuracao.altura);
  // The window and texture hold the game screen plus the bar: a 480-line screen with a 20-line bar
  // makes 500. A negative bar height counts as 0.
  const auto altura =
      altura_tela + static_cast<std::uint32_t>(std::max(sessao::altura_barra(sessao), 0));
  auto criada = main::criar_janela(titulo_base, largura, altura, opcoes.video,
                                   sessao.moldura_principal, sessao.paleta);
  if (!criada) return falha(std::move(criada.error()));
  SDL_Window* janela = criada->janela.janela();
  SDL_Renderer* r = criada->janela.renderizador();
  auto& video = criada->estado;
  auto textura_criada = main::criar_textura(r, largura, altura);
  if (!textura_criada) return falha(std::move(textura_criada.error()));
  // Declared after criada, so it is destroyed first; a texture must not outlive its renderer.
  const std::unique_ptr<SDL_Texture, DestruirTextura> textura(*textura_criada);
  const SubsistemaEventos eventos;
  if (!eventos.iniciado) return falha(erro_sdl());
  EstadoLaco estado;
  const CursoresSdl cursores = criar_cursores(sessao, estado);
  som::Som som = som::abrir_audio(recursos, opcoes.som, ambiente.relogio);
  if (primeira_musica) som.repetir_musica(true);

  estado.inicio = ambiente.relogio();
  estado.instante_anterior = estado.inicio;
  main::Marcapasso marcapasso(main::periodo_do_quadro(main::taxa_da_tela(janela)), ambiente.relogio,
                              ambiente.dormir);
  linha(engine::idiomas::atual()->traduzir_com("jogo.partida_iniciada",
                                               {{"situacao", sessao::titulo_janela(sessao)}}));

  ContextoLaco l{sessao, estado, opcoes, ambiente, video, janela, som};
  std::vector<SDL_Event> lista;
  for (;;) {
    lista.clear();
    SDL_Event ev;
    const std::uint32_t f = ambiente.bandeiras_janela(janela);
    // Both the routed state and SDL's own flags count, so either one is enough to make the turn
    // wait.
    const bool escondida =
        estado.minimizada || (f & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    // The wait takes at most one event off the queue, so it must join the list itself. The queue
    // is then emptied before routing starts.
    if (escondida && ambiente.esperar_evento(ev, ESPERA_MINIMIZADA)) lista.push_back(ev);
    while (ambiente.proximo_evento(ev)) lista.push_back(ev);
    estado.evento_janela = false;
    for (const SDL_Event& e : lista) {
      auto saida = rotear_evento(l, e);
      if (!saida) return falha(std::move(saida.error()));
      if (*saida == SaidaRota::sair) return {};
    }

    escolher_cursor(l, cursores);
    atividade(l);
    // Read once and shared, so the timers, the time step and the exit check agree on the turn's
    // instant.
    const nanoseconds agora = ambiente.relogio();
    const std::uint64_t delta = em_ms(agora - estado.instante_anterior);
    passos_do_jogo(l, agora, delta);

    video::atualizar_geometria(video, janela, r);
    const bool com_borda = video.moldura && video.geometria.borda > 0;
    if (estado.com_borda != com_borda) {
      estado.com_borda = com_borda;
      sessao::seguir_borda(sessao, com_borda);
      estado.redesenhar = true;
    }
    const bool sair = opcoes.sair_apos_ms && em_ms(agora - estado.inicio) >= *opcoes.sair_apos_ms;
    // The capture shows the game as it is now.
    if (sair) estado.redesenhar = true;
    // A window event alone presents the texture again without composing; it still holds the last
    // picture.
    const bool desenhar = estado.redesenhar || estado.evento_janela;
    if (estado.redesenhar) {
      auto imagem = sessao::compor_tela(sessao);
      if (!imagem) return falha(std::move(imagem.error()));
      // Painted before the bar is added, while the image is still altura_tela lines high and
      // matches the size passed to pintar_cursor.
      if (estado.cursor_atual) {
        const auto c = estado.cursores_desenhados.find(*estado.cursor_atual);
        if (c != estado.cursores_desenhados.end())
          pintar_cursor(imagem->pixels, largura, altura_tela, c->second, estado.ponteiro);
      }
      const engine::Bytes quadro = sessao::desenhar_barra(
          sessao, std::move(imagem->pixels), largura, altura_tela, estado.ativa.value_or(false));
      // The pitch is 3 bytes per pixel with no padding, so a row of 640 pixels takes 1920 bytes.
      if (SDL_UpdateTexture(textura.get(), nullptr, quadro.data(), static_cast<int>(3 * largura)) !=
          0)
        return falha(erro_sdl());
    }
    const std::string titulo = sessao::titulo_janela(sessao);
    if (titulo != estado.titulo_anterior) {
      SDL_SetWindowTitle(janela, fmt::format("{} [{}]", titulo_base, titulo).c_str());
      estado.titulo_anterior = titulo;
    }
    if (desenhar) {
      if (SDL_RenderClear(r) != 0) return falha(erro_sdl());
      if (auto a = video::apresentar(video, r, textura.get()); !a)
        return falha(std::move(a.error()));
    }
    if (sair) {
      // Captured before presenting, because SDL does not promise that the back buffer keeps its
      // content after SDL_RenderPresent.
      if (auto c = main::capturar_janela(r, opcoes.capturar_janela); !c)
        return falha(std::move(c.error()));
      linha(fmt::format("leaving: GameTime = {}, {}", sessao.partida.estado.GameTime, titulo));
      return {};
    }
    if (desenhar) ambiente.apresentar(r);
    if (ambiente.fim_do_turno) ambiente.fim_do_turno(janela, sessao);
    // Cleared at the end, so a request raised by any earlier step of the turn is seen by the
    // composing above.
    estado.redesenhar = false;
    // Uses the instant read before the game steps, so the time spent on composing and waiting
    // counts in the next delta.
    estado.instante_anterior = agora;
    marcapasso.esperar_proximo_quadro();
  }
}

}  // namespace programa::ajuda_ui
