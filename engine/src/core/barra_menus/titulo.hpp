#pragma once
// The main window's imitated title bar above the menu row: its zones under a point and its
// drawing (system box, caption, minimize and maximize buttons).

#include <cstdint>

#include "core/moldura_principal.hpp"
#include "formats/fonte.hpp"
#include "formats/quadro.hpp"

namespace engine::core::barra_menus {

// The part of the title bar under a point.
inline constexpr std::uint8_t kZonaCaixa = 0;
inline constexpr std::uint8_t kZonaMinimizar = 1;
inline constexpr std::uint8_t kZonaMaximizar = 2;
inline constexpr std::uint8_t kZonaLegenda = 3;
inline constexpr std::uint8_t kZonaFora = 255;

// What the drawing needs of the window.
struct MarcasTitulo {
  std::uint8_t ativa = 0;
  std::uint8_t caixa_realcada = 0;
  std::uint8_t pode_maximizar = 0;
  std::uint8_t botao_pressionado = kZonaFora;  // the held button while the pointer is over it
  friend bool operator==(const MarcasTitulo&, const MarcasTitulo&) = default;
};

// (x, y) in the bar surface's coordinates, row 0 the title bar's top; `largura` the bar's width.
std::uint8_t zona_titulo(const moldura::ConfigMolduraPrincipal& moldura, std::int64_t largura,
                         std::int64_t x, std::int64_t y);

// Rows 0 to `altura` of the surface; without a font no caption.
void desenhar_barra_titulo(const moldura::ConfigMolduraPrincipal& moldura,
                           formats::quadro::Quadro& quadro, const formats::fonte::Fonte* fonte,
                           const MarcasTitulo& marcas);

}  // namespace engine::core::barra_menus
