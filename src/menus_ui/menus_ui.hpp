#pragma once
// The menu bar in the program: loading it, the title bar's and the system pseudo-menu's share of
// the input events, moving events below the bar block, and the bar block drawn above a picture.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "base/base.hpp"
#include "core/barra_menus/barra.hpp"
#include "core/barra_menus/titulo.hpp"
#include "core/moldura_principal.hpp"
#include "core/paleta.hpp"
#include "recursos/recursos.hpp"

namespace programa::menus_ui {

namespace bm = engine::core::barra_menus;

// The bar's answer to one input event.
struct Devolvido {  // not the bar's; the event goes on
  friend bool operator==(const Devolvido&, const Devolvido&) = default;
};
struct Tratado {
  bool redesenhar = false;
  friend bool operator==(const Tratado&, const Tratado&) = default;
};
struct Comando {
  bm::ComandoMenu comando{};
  friend bool operator==(const Comando&, const Comando&) = default;
};
struct AcaoPrincipal {
  engine::core::moldura::ComandoPrincipal comando{};
  friend bool operator==(const AcaoPrincipal&, const AcaoPrincipal&) = default;
};
using RespostaMenu = std::variant<Devolvido, Tratado, Comando, AcaoPrincipal>;

using Fontes = std::span<const engine::formats::fonte::FonteCarregada>;

// barra_menus.json, then the bank menu object it names, parsed into a new bar; the first failing
// step's text.
engine::Resultado<bm::BarraMenus> carregar_barra_menus(const engine::recursos::Recursos& recursos);

// The title bar's answer to a mouse event in bar-surface coordinates; none without a title bar or
// for other events.
std::optional<RespostaMenu> evento_barra_titulo(bm::BarraMenus& bar, std::int64_t largura,
                                                const SDL_Event& evento);

// The title bar, then the system pseudo-menu alone (the titles out of reach); none when neither
// takes the event. `largura` is the picture's width.
std::optional<RespostaMenu> evento_barra_menus(bm::BarraMenus& bar, Fontes fontes,
                                               std::int64_t largura, const SDL_Event& evento);

// A copy with the y of mouse motion and button events moved up by `dy`.
SDL_Event transladar_evento(const SDL_Event& evento, std::int32_t dy);

// The title-bar marks while a button is held over its zone.
bm::MarcasTitulo marcas_titulo(const bm::BarraMenus& bar, bool ativa);

// The RGB bytes of `largura` × (`altura` + the bar block's height): the title bar and the menu
// bar with any open pull-down over `fundo` (`largura` × `altura` RGB pixels), moved down by the
// block's height. `fundo` of another size is an internal error.
engine::Bytes renderizar_barra(const bm::BarraMenus& bar, Fontes fontes,
                               const engine::core::paleta::TabelaRgb& paleta,
                               const bm::MarcasTitulo& marcas_titulo, const bm::MarcasMenu& marcas,
                               std::span<const std::uint8_t> fundo, std::uint32_t largura,
                               std::uint32_t altura);

}  // namespace programa::menus_ui
