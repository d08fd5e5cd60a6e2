/*
 * Builds the fixed setup that window-manager tests share. The menu description goes into a new
 * manager together with the desktop area, and windows are then opened on that manager with one of
 * two style presets. The printers at the end make failed comparisons of rectangles and events
 * readable.
 */
#pragma once
// Managers and windows for the window-manager tests: the desktop (0, 20, 640, 460), the ten-item
// system menu, and a resizable framed window with every title button and both scroll bars.

#include <cstdint>
#include <ostream>

#include "core/gerenciador.hpp"

namespace teste_janelas {

namespace gr = engine::core::gerenciador;
namespace ms = engine::core::menu_sistema;

inline ms::ConfigMenuSistema menu_dez_itens() {
  using C = ms::ComandoSistema;
  ms::ConfigMenuSistema m;
  m.itens = {{"&Restaurar", "", C::restaurar}, {"&Mover", "", C::mover},
             {"&Tamanho", "", C::tamanho},     {"", "", C::separador},
             {"Mi&nimizar", "", C::minimizar}, {"Ma&ximizar", "", C::maximizar},
             {"", "", C::separador},           {"&Fechar", "Alt+F4", C::fechar},
             {"", "", C::separador},           {"&Alternar", "Ctrl+Esc", C::alternar}};
  // With the heights below, the seven commands and three separators add up to 7 * 18 + 3 * 8 =
  // 150, not counting folga_base.
  m.largura = 150;
  m.altura_item = 18;
  m.altura_separador = 8;
  m.linha_separador = 3;
  m.folga_base = 2;
  m.margem_texto = 6;
  m.coluna_atalho = 90;
  m.fontes = {0};
  m.cor_fundo = 15;
  m.cor_texto = 0;
  m.cor_desabilitado = 7;
  m.cor_realce = 4;
  m.cor_texto_realce = 15;
  m.cor_borda = 0;
  return m;
}

inline constexpr gr::Retangulo DESKTOP{0, 20, 640, 460};

inline gr::Gerenciador gerenciador(gr::Retangulo area = DESKTOP) {
  return gr::Gerenciador::novo(menu_dez_itens(), {100, 60}, 9, 1, area, 0);
}

inline constexpr gr::EstiloJanela COMPLETA{true, true, true, true, true, true, false};
// Keeps the first two flags of COMPLETA and clears the next four; the last is false in both.
inline constexpr gr::EstiloJanela SIMPLES{true, true, false, false, false, false, false};

// (100, 100, 300, 250), border 4, title 18, scroll bars 17 wide.
inline void abrir_completa(gr::Gerenciador& g, std::int16_t id,
                           gr::EstiloJanela estilo = COMPLETA) {
  g.abrir(id, {100, 100, 300, 250}, estilo, 4, 18, 17);
}

}  // namespace teste_janelas

namespace engine::formats::quadro {
// Declared in the namespace of the type because GoogleTest finds PrintTo by argument-dependent
// lookup.
inline void PrintTo(const Retangulo& r, std::ostream* os) {
  *os << "(" << r.x0 << ", " << r.y0 << ", " << r.x1 << ", " << r.y1 << ")";
}
}  // namespace engine::formats::quadro

namespace engine::core::gerenciador {
inline void PrintTo(const EventoGerenciador& e, std::ostream* os) {
  *os << "{tipo " << static_cast<int>(e.tipo) << ", janela " << e.janela << ", vertical "
      << e.vertical << ", valor " << e.valor << "}";
}
}  // namespace engine::core::gerenciador
