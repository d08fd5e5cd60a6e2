#pragma once
// The game's screens drawn from its window layouts (templates): loading a template, drawing it at
// a point or at a slot of the position table with the ring around it, finding a named element on
// the screen, the Windows 3.1 frame and title bar of the game windows, the bitmap provider that
// templates draw their pictures with, and the fonts of the screen description.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base.hpp"
#include "core/interface.hpp"
#include "formats/fonte.hpp"
#include "formats/janela.hpp"
#include "formats/quadro.hpp"
#include "recursos.hpp"

namespace engine::core::telas {

using formats::janela::LayoutJanela;
using formats::quadro::Quadro;
using formats::quadro::Retangulo;

// A provider of the bank's bitmaps (kind 2 objects), read and decoded anew on every call. A
// bitmap that cannot be had gives nothing and appends "bitmap {id}: {error}" to `avisos`. The
// hub and the list must outlive the provider.
formats::janela::ProvedorDeBitmaps bitmap_do_banco(const recursos::Recursos& recursos,
                                                   std::vector<std::string>& avisos);

// A FONT/NFNT file named by the whole text, or "FILE.FON#Face[@height][+negrito]".
Resultado<formats::fonte::Fonte> carregar_fonte(const recursos::Recursos& recursos,
                                                std::string_view spec);

// The geometry of a placed game window, screen coordinates.
struct GeometriaJanela {
  Retangulo externo;
  Retangulo barra_titulo;
  Retangulo cliente;
  std::int16_t origem_x = 0;  // a template coordinate plus the origin is a screen coordinate
  std::int16_t origem_y = 0;
  friend bool operator==(const GeometriaJanela&, const GeometriaJanela&) = default;
};

// The title-bar keys of the window configuration.
// pending: the window configuration file (janelas.json) embeds these keys in its own record.
struct ConfigTitulo {
  std::int16_t altura_titulo = 0;
  std::vector<std::uint64_t> fonte_titulo;
  std::pair<std::uint8_t, std::uint8_t> titulo_ativo{};    // bar, text
  std::pair<std::uint8_t, std::uint8_t> titulo_inativo{};  // bar, text
  std::uint8_t cor_linha = 0;
  std::uint8_t cor_fundo = 0;
  std::uint8_t cor_caixa_sistema = 0;
  std::uint8_t cor_traco = 0;
  std::uint8_t cor_sombra = 0;
  friend bool operator==(const ConfigTitulo&, const ConfigTitulo&) = default;
};

// Template `id` (kind 0) with its names (kind 1; a missing names object is no error).
Resultado<LayoutJanela> carregar_modelo(const recursos::Recursos& recursos, std::uint16_t id);

// Draws the template with element 0's top-left at (x, y), clipped to `recorte`; the surface is
// left without a clip. Returns the undrawn text elements' names, then the bitmap warnings.
std::vector<std::string> desenhar_modelo(Quadro& quadro, const recursos::Recursos& recursos,
                                         const interface::Interface& interface,
                                         const LayoutJanela& modelo, std::int16_t x, std::int16_t y,
                                         std::optional<Retangulo> recorte);

// The template at its slot, moved by (dx, dy), with the strip band or the ring.
Resultado<std::vector<std::string>> desenhar_janela(Quadro& quadro,
                                                    const recursos::Recursos& recursos,
                                                    const interface::Interface& interface,
                                                    std::uint16_t slot, const LayoutJanela& modelo,
                                                    std::int16_t dx, std::int16_t dy);

// Template `id` loaded and drawn at slot `id`.
Resultado<std::vector<std::string>> desenhar_janela_por_id(Quadro& quadro,
                                                           const recursos::Recursos& recursos,
                                                           const interface::Interface& interface,
                                                           std::uint16_t id);

// The first element named `nome` placed on the screen, with its first colour index.
Resultado<std::pair<Retangulo, std::uint8_t>> retangulo_do_objeto(
    const interface::Interface& interface, std::uint16_t slot, const LayoutJanela& modelo,
    std::string_view nome, std::int16_t dx, std::int16_t dy);

// The Windows 3.1 title bar in `geometria.barra_titulo`; each byte of `texto` is a font code.
void desenhar_titulo(Quadro& quadro, const interface::Interface& interface,
                     const ConfigTitulo& config, const GeometriaJanela& geometria,
                     formats::Span texto, bool ativo);
// The window's fill and outline, then its title bar.
void desenhar_moldura_janela(Quadro& quadro, const interface::Interface& interface,
                             const ConfigTitulo& config, const GeometriaJanela& geometria,
                             formats::Span texto, bool ativo);

}  // namespace engine::core::telas
