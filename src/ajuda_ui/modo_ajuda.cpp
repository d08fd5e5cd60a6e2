/*
 * Runs the help: its window, its pick mode, the buttons and keys that open it, and the conversion
 * of game cursors for SDL. abrir_ajuda loads the help on first use and gives it a window manager
 * of its own, apart from the game windows' manager. That manager holds the window's rectangle and
 * state while the Ajuda object holds the content, and seguir_janela must run after a change to
 * either the window or the focus to keep them alike. Most input handlers return true when they
 * used the input, so a caller can offer it elsewhere on false.
 */
#include "ajuda_ui/modo_ajuda.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/ajuda/fontes.hpp"
#include "core/barra_menus/barra.hpp"
#include "sessao/cliques.hpp"

namespace programa::ajuda_ui {

namespace {

namespace gr = engine::core::gerenciador;
namespace aj = engine::core::ajuda;
using T = gr::EventoGerenciador::Tipo;
using engine::formats::quadro::Retangulo;

void linha(const std::string& texto) {
  fmt::print(stdout, "{}\n", texto);
  std::fflush(stdout);
}

// Null when no manager exists yet or when it holds no help window; callers must test it.
const gr::EntradaJanela* entrada_ajuda(const Sessao& s) {
  return s.ajuda.gerenciador ? s.ajuda.gerenciador->entrada(sessao::ID_AJUDA) : nullptr;
}

// While a menu is open or a drag runs, the manager takes mouse moves, releases and keys before
// anything else in the help.
bool ocupado(const gr::Gerenciador& g) {
  return g.menu.has_value() || g.arrasto.modo != gr::ModoArrasto::nenhum;
}

// The help follows its window: rectangle, maximized state, focus.
void seguir_janela(Sessao& s) {
  auto& a = s.ajuda;
  if (!a.ajuda) return;
  // Without an entry the rectangle stays as it was, but the focus below is still copied.
  if (const auto* e = entrada_ajuda(s)) {
    const Retangulo& r = e->retangulo;
    a.ajuda->config.externo = {r.x0, r.y0, r.x1, r.y1};
    a.ajuda->maximizada = e->maximizada.has_value();
  }
  a.ajuda->ativa = a.foco;
}

// Hides the help but keeps it loaded, so the next abrir_ajuda needs no new load. The drag and menu
// must be dropped: soltar_na_ajuda and mover_na_ajuda test ocupado, not visibility, and would go
// on taking the mouse for a hidden window.
void fechar_ajuda(Sessao& s) {
  auto& a = s.ajuda;
  a.mostrada = false;
  a.foco = false;
  if (a.gerenciador) {
    a.gerenciador->arrasto = {};
    a.gerenciador->menu.reset();
  }
}

void evento_do_gerenciador(Sessao& s, const gr::EventoGerenciador& e) {
  tratar_evento_janela_ajuda(s, e.tipo);
}

// The new help window's manager: the game windows' frame settings, with the help's own minimum
// size and system menu when ajuda.json has them.
gr::Gerenciador gerenciador_da_ajuda(const Sessao& s, const aj::Ajuda& ajuda) {
  // A copy, so the help's own settings applied below do not reach the game windows.
  gr::ConfigGerenciador config = s.janelas.config.gerenciador;
  std::uint32_t fase = s.janelas.gerenciador.fase_contorno;
  if (ajuda.config.janela) {
    aj::ConfigJanelaAjuda::aplicar_na_janela(*ajuda.config.janela, config);
    fase = static_cast<std::uint32_t>(ajuda.config.janela->fase_pontilhado);
  }
  const auto& itf = s.interface;
  const Retangulo tela{0, 0, static_cast<std::int16_t>(itf.largura_cliente),
                       static_cast<std::int16_t>(itf.altura_cliente)};
  gr::Gerenciador g = gr::Gerenciador::novo(config, tela, fase);
  const auto& q = ajuda.config.externo;
  // The frame thickness and title height are raised to at least 0 before the unsigned cast, where
  // -1 would become 65535.
  g.abrir(sessao::ID_AJUDA, {q[0], q[1], q[2], q[3]},
          gr::EstiloJanela{.tem_titulo = true,
                           .caixa_sistema = true,
                           .botao_minimizar = true,
                           .botao_maximizar = true,
                           .redimensionavel = true},
          static_cast<std::uint16_t>(std::max<std::int16_t>(ajuda.config.espessura_moldura, 0)),
          static_cast<std::uint16_t>(std::max<std::int16_t>(ajuda.config.altura_titulo, 0)), 0);
  return g;
}

// The code of what a pick-mode press hit: a game window's object, else the big window's strip
// object; none on empty screen below the strip.
std::optional<std::uint16_t> objeto_escolhido(const Sessao& s, std::int32_t x, std::int32_t y) {
  const auto& j = s.janelas;
  if (const auto id = j.gerenciador.janela_no_ponto(x, y)) {
    // Window 0 is coded as a whole, without looking up an object in it.
    if (*id == 0) return std::uint16_t{0};
    const auto objeto = j.objeto_no_ponto(s.hub(), *id, x, y);
    const std::size_t indice = objeto ? objeto->first : 0;
    // The window goes in the high byte and the object in the low one: window 2, object 5 gives
    // 0x0205. A point on no object counts as object 0.
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(*id) * 256u + indice);
  }
  if (y >= s.interface.moldura.faixa.altura) return std::nullopt;
  const auto& c = s.ajuda.config;
  // The strip's high byte depends on which view is active, so the same position can lead to
  // different help.
  const std::uint16_t alto = s.quintal.ativa ? c.faixa_quintal : c.faixa_mapa;
  const auto faixa = sessao::faixa_na_tela(s);
  const std::size_t indice = engine::formats::janela::LayoutJanela::topo_no_ponto(faixa, x, y);
  return static_cast<std::uint16_t>((static_cast<std::uint32_t>(alto) << 8) + indice);
}

}  // namespace

// Fails only when the context settings cannot be loaded. Cursor trouble is printed and leaves the
// cursor map empty, and the game then runs with the system arrow.
engine::Resultado<sessao::EstadoAjuda> carregar_contexto_ajuda(
    const engine::recursos::Recursos& recursos) {
  auto config = aj::ConfigAjudaContexto::carregar(recursos, aj::kArquivoContexto);
  if (!config) return engine::falha(std::move(config.error()));
  sessao::EstadoAjuda a;
  a.config = std::move(*config);
  const auto erro = [](const std::string& texto) {
    fmt::print(stderr, "cursores: {}\n", texto);
    std::fflush(stderr);
  };
  auto exe = recursos.ler_arquivo_do_jogo(a.config.cursores.executavel);
  if (!exe) {
    erro(exe.error());
  } else if (auto cursores = engine::formats::ne::cursores(*exe); !cursores) {
    erro(cursores.error());
  } else {
    for (auto& [nome, cursor] : *cursores) a.cursores.emplace(nome, std::move(cursor));
  }
  return a;
}

void abrir_ajuda(Sessao& s, std::uint32_t contexto) {
  auto& a = s.ajuda;
  // Stored before loading, so teclas_de_ajuda asks for this context again even if the load below
  // fails.
  a.contexto = contexto;
  if (!a.ajuda) {
    auto carregada = aj::Ajuda::carregar(s.hub(), s.paleta);
    if (!carregada) {
      fmt::print(stderr, "help: {}\n", carregada.error());
      std::fflush(stderr);
      // Nothing has been stored in a.ajuda, so a later call tries the load again.
      return;
    }
    carregada->definir_area(static_cast<std::int16_t>(s.interface.largura_cliente),
                            static_cast<std::int16_t>(s.interface.altura_cliente));
    carregada->tamanho_tela = aj::Par{static_cast<std::int16_t>(s.interface.largura_cliente),
                                      static_cast<std::int16_t>(s.interface.altura_cliente)};
    carregada->posicao_salva = a.posicao;
    // Must come before the move below, since the manager is built from the loaded help's settings.
    a.gerenciador = gerenciador_da_ajuda(s, *carregada);
    a.ajuda = std::move(*carregada);
  }
  auto& ajuda = *a.ajuda;
  if (!ajuda.ir_para_contexto(contexto)) {
    linha(fmt::format("help: context 0x{:X} is not in the file; index", contexto));
    ajuda.ir_para_indice();
  }
  const auto* topico = ajuda.topico_atual();
  linha(fmt::format("ajuda: contexto 0x{:X}: {}", contexto, topico ? topico->titulo : ""));
  // A window left minimized would still fail the test in ajuda_visivel, so it is restored before
  // being marked as shown.
  a.gerenciador->restaurar(sessao::ID_AJUDA);
  a.mostrada = true;
  a.foco = true;
  seguir_janela(s);
}

void alternar_modo_ajuda(Sessao& s) {
  s.ajuda.modo = !s.ajuda.modo;
  linha(fmt::format("help mode {}", s.ajuda.modo ? "on" : "off"));
}

bool clique_modo_ajuda(Sessao& s, std::int32_t x, std::int32_t y) {
  auto& a = s.ajuda;
  if (!a.modo) return false;
  const auto objeto = objeto_escolhido(s, x, y);
  // A press on empty screen is used up but leaves the mode on, so the player can pick again. A
  // press on an object ends the mode, even if that object has no help.
  if (!objeto) return true;
  a.modo = false;
  // The button table has to match the view, just as the strip code in objeto_escolhido does.
  const auto contexto = aj::ConfigAjudaContexto::contexto_do_objeto(
      a.config, *objeto,
      s.quintal.ativa ? s.partida.comandos.funcoes_botoes_quintal
                      : s.partida.comandos.funcoes_botoes);
  if (contexto) {
    abrir_ajuda(s, *contexto);
  } else {
    linha(fmt::format("help: object 0x{:04X} has no help", *objeto));
  }
  return true;
}

bool botao_de_ajuda_no_ponto(Sessao& s, std::int32_t x, std::int32_t y) {
  const auto nomes = sessao::nomes_no_ponto(s, x, y);
  if (nomes.empty()) return false;
  // Goes through the configured buttons in order, so the first one whose object is under the point
  // wins.
  for (const auto& botao : s.ajuda.config.botoes_ajuda) {
    if (std::ranges::find(nomes, botao.objeto) == nomes.end()) continue;
    // The tutorial's lesson that waits for the help.
    if (botao.licao) s.partida.estado.tutorial.LessonTemp = 1;
    abrir_ajuda(s, botao.contexto);
    return true;
  }
  return false;
}

bool botao_de_janela_no_ponto(Sessao& s, std::int32_t x, std::int32_t y) {
  const auto& g = s.janelas.gerenciador;
  const auto id = g.janela_no_ponto(x, y);
  // Only the front window, last in the list, reacts; a press on a window behind it is left to the
  // caller.
  if (!id || g.janelas.empty() || g.janelas.back().id != *id) return false;
  const auto objeto = s.janelas.objeto_no_ponto(s.hub(), *id, x, y);
  if (!objeto) return false;
  // Passing through 16 unsigned bits avoids sign extension: an id of -1 counts as 0xFFFF. Window
  // 3, object 4 gives 772.
  const std::uint32_t codigo = static_cast<std::uint32_t>(static_cast<std::uint16_t>(*id)) * 256u +
                               static_cast<std::uint32_t>(objeto->first);
  for (const auto& [objeto_botao, contexto] : s.ajuda.config.botoes_janela) {
    if (objeto_botao != codigo) continue;
    abrir_ajuda(s, contexto);
    return true;
  }
  return false;
}

// A missing window entry does not hide the help; only an entry marked as minimized does.
bool ajuda_visivel(const Sessao& s) {
  const auto* e = entrada_ajuda(s);
  return s.ajuda.mostrada && (e == nullptr || !e->minimizada);
}

// Offers the click in a fixed order: a running move, resize or open system menu, then the window's
// frame, then the help's content. False means that the click belongs to something else.
bool clique_na_ajuda(Sessao& s, std::int32_t x, std::int32_t y, bool duplo) {
  auto& a = s.ajuda;
  if (!ajuda_visivel(s) || !a.ajuda || !a.gerenciador) return false;
  auto& g = *a.gerenciador;
  if (g.arrasto.modo == gr::ModoArrasto::mover ||
      g.arrasto.modo == gr::ModoArrasto::redimensionar || g.menu) {
    evento_do_gerenciador(s, g.clique(x, y, duplo));
    a.foco = true;
    seguir_janela(s);
    return true;
  }
  const bool aberto = std::holds_alternative<aj::MenuAberto>(a.ajuda->aberto);
  // An open help menu skips the frame test, so the click reaches the help itself even over the
  // frame. The help's own parts also come before the frame.
  if (!aberto && !a.ajuda->parte_no_ponto(x, y)) {
    if (const auto* e = entrada_ajuda(s)) {
      const auto z = gr::Gerenciador::zona(*e, x, y);
      if (z && z->tipo != gr::Zona::Tipo::cliente) {
        evento_do_gerenciador(s, g.clique(x, y, duplo));
        a.foco = true;
        seguir_janela(s);
        return true;
      }
    }
  }
  switch (a.ajuda->clique(s.interface.fontes, x, y, duplo)) {
    case aj::kNaoEDaAjuda:
      // A click outside takes the focus away, so later keys go to the game, and the false lets the
      // caller use the same click.
      a.foco = false;
      seguir_janela(s);
      return false;
    case aj::kFecharAjuda:
      fechar_ajuda(s);
      seguir_janela(s);
      return true;
    default:
      a.foco = true;
      seguir_janela(s);
      return true;
  }
}

// Takes the release wherever the pointer is, because a drag may end outside the window.
bool soltar_na_ajuda(Sessao& s, std::int32_t x, std::int32_t y) {
  auto& a = s.ajuda;
  if (!a.gerenciador || !ocupado(*a.gerenciador)) return false;
  evento_do_gerenciador(s, a.gerenciador->soltar(x, y));
  seguir_janela(s);
  return true;
}

bool roda_na_ajuda(Sessao& s, std::int32_t x, std::int32_t y, std::int32_t passos) {
  auto& a = s.ajuda;
  if (!ajuda_visivel(s) || !a.ajuda || !a.ajuda->contem_ponto(x, y)) return false;
  // The sign is turned round: 2 steps scroll by -78 and -1 step by 39. The 64-bit factor keeps the
  // product from overflowing.
  a.ajuda->rolar(s.interface.fontes, std::int64_t{-39} * passos);
  return true;
}

bool ponto_na_ajuda(const Sessao& s, std::int32_t x, std::int32_t y) {
  return ajuda_visivel(s) && s.ajuda.ajuda && s.ajuda.ajuda->contem_ponto(x, y);
}

// Closing resets the same state as fechar_ajuda. Event types without a branch still reach
// seguir_janela, which is how a moved or resized window updates the content.
void tratar_evento_janela_ajuda(Sessao& s, gr::EventoGerenciador::Tipo tipo) {
  auto& a = s.ajuda;
  if (tipo == T::fechar) {
    a.mostrada = false;
    a.foco = false;
    if (a.gerenciador) {
      a.gerenciador->arrasto = {};
      a.gerenciador->menu.reset();
    }
  } else if (tipo == T::minimizada) {
    a.foco = false;
    linha("help minimized");
  }
  seguir_janela(s);
}

// The first match wins, so a key listed both for toggling and for leaving counts as toggling.
std::uint8_t tecla_de_ajuda(const Sessao& s, const engine::Tecla& t) {
  const auto& c = s.ajuda.config;
  if (c.tecla_indice.corresponde(t)) return TECLA_INDICE;
  const auto corresponde = [&](const engine::core::ajuda_ui::Tecla& k) { return k.corresponde(t); };
  if (std::ranges::any_of(c.teclas_alternar, corresponde)) return TECLA_ALTERNAR;
  if (std::ranges::any_of(c.teclas_sair, corresponde)) return TECLA_SAIR;
  return TECLA_NENHUMA;
}

bool ajuda_com_foco(const Sessao& s) {
  return ajuda_visivel(s) && s.ajuda.foco;
}

bool tecla_na_ajuda(Sessao& s, const engine::Tecla& t) {
  auto& a = s.ajuda;
  if (!ajuda_com_foco(s)) return false;
  // A menu or drag in progress takes every key, including those it makes no use of, so none
  // reaches the help text or the game meanwhile.
  if (a.gerenciador && ocupado(*a.gerenciador)) {
    if (const auto e = a.gerenciador->tecla(t.tecla)) {
      if (e->tipo == T::fechar) {
        fechar_ajuda(s);
      } else if (e->tipo == T::minimizada) {
        a.foco = false;
        linha("help minimized");
      }
    }
    seguir_janela(s);
    return true;
  }
  if (t.alt && t.tecla == "Space") {
    if (a.gerenciador) a.gerenciador->abrir_menu_sistema(sessao::ID_AJUDA);
    return true;
  }
  if (t.ctrl && !t.alt && t.tecla == "F4") {
    fechar_ajuda(s);
    seguir_janela(s);
    return true;
  }
  if (!a.ajuda) return false;
  if (a.ajuda->tecla(s.interface.fontes, t.tecla, t.alt, t.shift) == aj::kFecharAjuda) {
    fechar_ajuda(s);
    seguir_janela(s);
  }
  // With the focus in the help, the remaining keys count as used whether or not the help reacted
  // to them.
  return true;
}

bool teclas_de_ajuda(Sessao& s, const engine::Tecla& t) {
  switch (tecla_de_ajuda(s, t)) {
    case TECLA_INDICE:
      // Reopens the context asked for last in this session; before any request it goes to the
      // configured index.
      abrir_ajuda(s, s.ajuda.contexto.value_or(s.ajuda.config.contexto_indice));
      return true;
    case TECLA_ALTERNAR:
      alternar_modo_ajuda(s);
      return true;
    case TECLA_SAIR:
      // Outside the pick mode the key is not used up, so it keeps its other uses.
      if (!s.ajuda.modo) return false;
      alternar_modo_ajuda(s);
      return true;
    default:
      return false;
  }
}

bool mover_na_ajuda(Sessao& s, std::int32_t x, std::int32_t y) {
  auto& a = s.ajuda;
  if (!a.gerenciador || !ocupado(*a.gerenciador)) return false;
  // A move can itself produce a window event, which has to be handled before the content follows
  // the window.
  const auto m = a.gerenciador->mover_mouse(x, y);
  if (m.evento) evento_do_gerenciador(s, *m.evento);
  seguir_janela(s);
  return true;
}

void desenhar_ajuda(const Sessao& s, engine::formats::quadro::Quadro& q) {
  const auto& a = s.ajuda;
  if (!ajuda_visivel(s) || !a.ajuda) return;
  // The content is drawn first, so what the manager draws, such as its menu, lies on top of it.
  a.ajuda->desenhar(q, s.interface.fontes);
  if (!a.gerenciador) return;
  a.gerenciador->desenhar(q,
                          engine::core::barra_menus::BarraMenus::fonte_de(
                              a.gerenciador->menu_sistema.fontes, s.interface.fontes),
                          false);
}

// Turns the two masks into RGBA: AND 1 with XOR 0 stays transparent, AND 0 with XOR 1 is white,
// and the rest is opaque black, including the inverting pixels. Positions past the end of a mask
// read as 0.
engine::Bytes pixels_do_cursor(const engine::formats::ne::CursorNe& c) {
  const std::size_t n = c.largura * c.altura;
  engine::Bytes rgba(n * 4, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const bool e = i < c.mascara_and.size() && c.mascara_and[i] != 0;
    const bool x = i < c.mascara_xor.size() && c.mascara_xor[i] != 0;
    std::uint8_t* p = &rgba[i * 4];
    if (e && !x) continue;  // transparent
    const std::uint8_t v = !e && x ? 255 : 0;
    p[0] = p[1] = p[2] = v;
    p[3] = 255;
  }
  return rgba;
}

engine::Resultado<SDL_Cursor*> criar_cursor(const engine::formats::ne::CursorNe& c) {
  // Rejects empty sizes and keeps the numbers small: the largest cursor needs 1024 × 1024 × 4
  // bytes, or 4 MiB, which fits the int arithmetic below.
  if (c.largura == 0 || c.altura == 0 || c.largura > 1024 || c.altura > 1024)
    return engine::falha("cursor of {} × {} pixels", c.largura, c.altura);
  engine::Bytes rgba = pixels_do_cursor(c);
  const int w = static_cast<int>(c.largura), h = static_cast<int>(c.altura);
  // The surface uses the memory of rgba without copying it, so rgba has to live until
  // SDL_FreeSurface.
  SDL_Surface* sup =
      SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (sup == nullptr) return engine::falha(SDL_GetError());
  SDL_Cursor* cursor = SDL_CreateColorCursor(sup, c.ponto_quente_x, c.ponto_quente_y);
  SDL_FreeSurface(sup);
  if (cursor == nullptr) return engine::falha(SDL_GetError());
  // The caller owns the cursor and must release it with SDL_FreeCursor.
  return cursor;
}

}  // namespace programa::ajuda_ui
