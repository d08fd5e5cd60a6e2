/*
 * Loads the menu bar, answers mouse and key events for its title bar and system menu, and paints
 * the bar block above a finished picture. An event passes through evento_barra_titulo first;
 * evento_barra_menus asks the system menu only if that gives no answer. An empty result means the
 * event is still free for the next taker, while Tratado uses it up. A press on a title button
 * lives in zona_pressionada and estado_pressao from button down to button up, and marcas_titulo
 * reads the same two fields to draw the button.
 */
#include "menus_ui/menus_ui.hpp"

#include <chrono>
#include <cstring>
#include <string>
#include <utility>

namespace programa::menus_ui {

namespace {

using engine::core::moldura::ComandoPrincipal;

// Has no answer for an event the bar didn't want, so callers deal with code 0 before they come
// here.
RespostaMenu de_saida(const bm::Saida& s) {
  switch (s.codigo) {
    case 2:
      return Comando{static_cast<bm::ComandoMenu>(s.comando)};
    case 3:
      return AcaoPrincipal{static_cast<ComandoPrincipal>(s.comando)};
    default:
      return Tratado{s.redesenhar};
  }
}

// The flag holds for one event only.
struct SoMenuSistema {
  bm::BarraMenus& bar;
  explicit SoMenuSistema(bm::BarraMenus& b) : bar(b) { bar.so_menu_sistema = true; }
  ~SoMenuSistema() { bar.so_menu_sistema = false; }
  // Copying is ruled out because the destruction of a copy would clear the flag while the first
  // guard still needs it.
  SoMenuSistema(const SoMenuSistema&) = delete;
  SoMenuSistema& operator=(const SoMenuSistema&) = delete;
};

}  // namespace

engine::Resultado<bm::BarraMenus> carregar_barra_menus(const engine::recursos::Recursos& recursos) {
  auto config = bm::ConfigBarraMenus::carregar(recursos);
  if (!config) return engine::falha(std::move(config.error()));
  // The configuration names the object to fetch, so it has to be loaded first; it is moved into
  // the bar only after that name has been used.
  auto bytes = recursos.objeto(config->objeto_menu, bm::kTipoObjetoMenu);
  if (!bytes) return engine::falha(std::move(bytes.error()));
  auto objeto = bm::ler_objeto_menu(*bytes);
  if (!objeto) return engine::falha(std::move(objeto.error()));
  return bm::BarraMenus::nova(std::move(*config), std::move(*objeto),
                              std::chrono::steady_clock::now());
}

// estado_pressao is 2 when no title button is held, 1 when one is held with the pointer over it,
// and 0 when it is held with the pointer elsewhere.
std::optional<RespostaMenu> evento_barra_titulo(bm::BarraMenus& bar, std::int64_t largura,
                                                const SDL_Event& evento) {
  if (!bar.barra_titulo) return std::nullopt;
  const auto& moldura = *bar.barra_titulo;
  switch (evento.type) {
    case SDL_MOUSEMOTION: {
      if (bar.estado_pressao == 2) return std::nullopt;
      const auto z = bm::zona_titulo(moldura, largura, evento.motion.x, evento.motion.y);
      const std::uint8_t novo = z == bar.zona_pressionada ? 1 : 0;
      // A redraw is asked for only when the pointer crosses the zone's edge: going from 1 to 0
      // redraws, moving about inside the zone doesn't.
      const bool mudou = novo != bar.estado_pressao;
      bar.estado_pressao = novo;
      return Tratado{mudou};
    }
    case SDL_MOUSEBUTTONDOWN: {
      const auto z = bm::zona_titulo(moldura, largura, evento.button.x, evento.button.y);
      if (z == bm::kZonaFora) return std::nullopt;
      if (evento.button.button != SDL_BUTTON_LEFT) return Tratado{false};
      const bool duplo = evento.button.clicks >= 2;
      if (z == bm::kZonaCaixa) {
        // A single click is the menu bar's: it opens the system menu.
        if (!duplo) return std::nullopt;
        bar.fechar();
        return AcaoPrincipal{ComandoPrincipal::fechar};
      }
      // A left press on the title bar closes any open menu before it takes effect.
      bar.fechar();
      if (z == bm::kZonaMinimizar || z == bm::kZonaMaximizar) {
        bar.zona_pressionada = z;
        bar.estado_pressao = 1;
        return Tratado{true};
      }
      // A double click on the rest of the title bar acts on the window; a single one is just used
      // up.
      if (duplo) return AcaoPrincipal{ComandoPrincipal::restaurar};
      return Tratado{true};
    }
    case SDL_MOUSEBUTTONUP: {
      // In state 2 the press didn't start on a title button, so the release is left for the menus.
      if (evento.button.button != SDL_BUTTON_LEFT || bar.estado_pressao == 2) return std::nullopt;
      // Reset before the zone is checked, so the press ends wherever the button is let go.
      bar.estado_pressao = 2;
      const auto z = bm::zona_titulo(moldura, largura, evento.button.x, evento.button.y);
      // Letting go outside the pressed zone cancels the action but still redraws, as the hold is
      // over.
      if (z != bar.zona_pressionada) return Tratado{true};
      return AcaoPrincipal{z == bm::kZonaMinimizar ? ComandoPrincipal::minimizar
                                                   : ComandoPrincipal::restaurar};
    }
    default:
      return std::nullopt;
  }
}

std::optional<RespostaMenu> evento_barra_menus(bm::BarraMenus& bar, Fontes fontes,
                                               std::int64_t largura, const SDL_Event& evento) {
  if (!bar.barra_titulo) return std::nullopt;
  if (auto r = evento_barra_titulo(bar, largura, evento)) return r;
  const auto* fonte = bm::BarraMenus::fonte_de(bar.config.fontes, fontes);
  // Without a menu font the bar takes no input.
  if (fonte == nullptr) return std::nullopt;
  // Set before the first call into the bar and cleared by the destructor on every return path, so
  // a later event finds all the titles again.
  const SoMenuSistema so(bar);
  const bm::MarcasMenu marcas;
  switch (evento.type) {
    case SDL_KEYDOWN: {
      if (evento.key.keysym.sym == SDLK_UNKNOWN || !bar.ativa()) return std::nullopt;
      const bool alt = (evento.key.keysym.mod & KMOD_ALT) != 0;
      const auto s = bar.tecla(SDL_GetKeyName(evento.key.keysym.sym), alt);
      // A key the active menu has no use for is still used up. Mouse presses and releases differ:
      // with code 0 they are handed back.
      if (s.codigo == 0) return Tratado{false};
      return de_saida(s);
    }
    case SDL_MOUSEMOTION:
      if (!bar.ativa()) return std::nullopt;
      return Tratado{bar.mover_mouse(*fonte, marcas, evento.motion.x, evento.motion.y)};
    case SDL_MOUSEBUTTONDOWN: {
      if (evento.button.button != SDL_BUTTON_LEFT) {
        if (!bar.ativa()) return std::nullopt;
        return Tratado{false};
      }
      const auto s = bar.botao_pressionado(*fonte, marcas, evento.button.x, evento.button.y);
      if (s.codigo == 0) return std::nullopt;
      return de_saida(s);
    }
    case SDL_MOUSEBUTTONUP: {
      if (evento.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      const auto s = bar.botao_solto(*fonte, marcas, evento.button.x, evento.button.y);
      if (s.codigo == 0) return std::nullopt;
      return de_saida(s);
    }
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      // Typed text and key releases are held back while the menu is active, so they don't reach
      // whatever lies behind it.
      if (!bar.ativa()) return std::nullopt;
      return Tratado{false};
    default:
      return std::nullopt;
  }
}

SDL_Event transladar_evento(const SDL_Event& evento, std::int32_t dy) {
  SDL_Event e = evento;
  // With a `dy` of 40, y 50 becomes 10 and y 30 becomes -10; nothing is clamped, so a point inside
  // the block comes out negative.
  if (e.type == SDL_MOUSEMOTION) e.motion.y -= dy;
  if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) e.button.y -= dy;
  return e;
}

bm::MarcasTitulo marcas_titulo(const bm::BarraMenus& bar, bool ativa) {
  bm::MarcasTitulo m;
  m.ativa = ativa ? 1 : 0;
  const bool armada_nela = bar.estado == bm::kArmada && bar.item == bar.indice_sistema();
  const bool aberta_nela = bar.tem_menu_aberto() && bar.menu == bar.indice_sistema();
  // The system box is lit when it is armed or when its menu is open, provided the bar has a system
  // menu at all.
  m.caixa_realcada = bar.menu_sistema && (armada_nela || aberta_nela) ? 1 : 0;
  m.pode_maximizar = bar.pode_maximizar ? 1 : 0;
  // Shown pressed only in state 1, so the button pops up when the pointer leaves it and goes down
  // again when it returns.
  m.botao_pressionado = bar.estado_pressao == 1 ? bar.zona_pressionada : bm::kZonaFora;
  return m;
}

engine::Bytes renderizar_barra(const bm::BarraMenus& bar, Fontes fontes,
                               const engine::core::paleta::TabelaRgb& paleta,
                               const bm::MarcasTitulo& marcas_titulo, const bm::MarcasMenu& marcas,
                               std::span<const std::uint8_t> fundo, std::uint32_t largura,
                               std::uint32_t altura) {
  // Widened to 64 bits so that the size products below aren't worked out in 32 bits. A 640 by 480
  // picture must bring 921600 bytes; with a block of 40 rows the result has 640 * 520 * 3 =
  // 998400.
  const std::uint64_t w = largura;
  if (fundo.size() != w * altura * 3) engine::erro_interno("renderizar_barra: picture size");
  const auto y_bloco = static_cast<std::uint64_t>(bar.altura_bloco());
  // Filled with index 255, which stands for "nothing drawn here" in the rows over the picture.
  auto q = bm::Quadro::novo(largura, altura + y_bloco, 255);
  if (bar.barra_titulo) {
    bm::desenhar_barra_titulo(*bar.barra_titulo, q,
                              bm::BarraMenus::fonte_de(bar.barra_titulo->fontes, fontes),
                              marcas_titulo);
  }
  // Drawn after the title bar, so where the two overlap the menu lies on top.
  bm::desenhar_pull_down(bar, q, bm::BarraMenus::fonte_de(bar.config.fontes, fontes), marcas);

  constexpr engine::core::paleta::Rgb kFora{255, 0, 255};
  std::array<engine::core::paleta::Rgb, 256> cores;
  // Indices past the end of the palette get a fixed magenta, which lets every byte value be looked
  // up without a range check.
  for (std::size_t i = 0; i < cores.size(); ++i) cores[i] = i < paleta.size() ? paleta[i] : kFora;
  engine::Bytes rgb(q.pixels.size() * 3);
  std::uint8_t* saida = rgb.data();
  for (std::uint64_t linha = 0; linha < q.altura; ++linha) {
    const std::uint8_t* p = q.pixels.data() + linha * w;
    // Block rows have no picture behind them, so index 255 there is painted as an ordinary colour.
    // Below, rows are shifted: with a block of 40, output row 45 shows picture row 5.
    const std::uint8_t* f = linha >= y_bloco ? fundo.data() + (linha - y_bloco) * w * 3 : nullptr;
    std::uint64_t x = 0;
    while (x < w) {
      if (p[x] == 255 && f != nullptr) {
        // A run of the picture showing through, copied whole.
        std::uint64_t fim = x + 1;
        while (fim < w && p[fim] == 255) ++fim;
        // Offsets are in bytes, three to a pixel: a run from x 10 up to 110 copies 300 bytes
        // starting at byte 30 of the row.
        std::memcpy(saida, f + 3 * x, 3 * (fim - x));
        saida += 3 * (fim - x);
        x = fim;
        continue;
      }
      const auto& c = cores[p[x]];
      saida[0] = c[0];
      saida[1] = c[1];
      saida[2] = c[2];
      saida += 3;
      ++x;
    }
  }
  return rgb;
}

}  // namespace programa::menus_ui
